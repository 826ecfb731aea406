#pragma once

#include <cstdint>

// Raw addresses of native data (a buffer, a plain structure) handed across
// bound methods and extension calls. Scripts see the address as an integer;
// its description names the pointee type as written ("const uint8_t").
//
// Plain values: the wrapper owns nothing, and whoever hands out the address
// keeps the data alive.
template <typename T>
struct VLExtensionConstPtr {
	const T *data = nullptr;

	operator const T *() const { return data; }

	VLExtensionConstPtr() = default;
	VLExtensionConstPtr(const T *p_data) :
			data(p_data) {}
};

template <typename T>
struct VLExtensionPtr {
	T *data = nullptr;

	operator T *() const { return data; }

	VLExtensionPtr() = default;
	VLExtensionPtr(T *p_data) :
			data(p_data) {}
};

// The text that names a pointee type in descriptions; declared once per
// type with VL_NATIVE_POINTEE.
template <typename T>
struct NativePointeeName;

#define VL_NATIVE_POINTEE(m_type)                      \
	template <>                                        \
	struct NativePointeeName<m_type> {                 \
		static const char *get() { return #m_type; } \
	}

VL_NATIVE_POINTEE(void);
VL_NATIVE_POINTEE(uint8_t);
VL_NATIVE_POINTEE(int32_t);
// A buffer handed back through an out argument (packet peers).
VL_NATIVE_POINTEE(const uint8_t *);
