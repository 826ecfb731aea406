#pragma once

// Definitions of the members that VELMOR_BUILTIN_VALUE_MEMBERS declares, for
// one class and its table. Constructor 0 makes the empty value, constructor 1
// copies; a class without a destructor (RID) releases nothing.

#include <velmor_cpp/variant/value_type_bindings.h>

#include <cstring>

#define VELMOR_BUILTIN_VALUE_DEFINITIONS(m_class, m_bindings, m_has_destructor) \
	m_class::m_class() { \
		std::memset(_opaque, 0, sizeof(_opaque)); \
		internal::m_bindings.constructors[0](_opaque, nullptr); \
	} \
	m_class::m_class(const m_class &p_other) { \
		std::memset(_opaque, 0, sizeof(_opaque)); \
		const VLExtensionConstTypePtr arguments[1] = { p_other._opaque }; \
		internal::m_bindings.constructors[1](_opaque, arguments); \
	} \
	m_class::m_class(m_class &&p_other) noexcept { \
		std::memcpy(_opaque, p_other._opaque, sizeof(_opaque)); \
		std::memset(p_other._opaque, 0, sizeof(_opaque)); \
	} \
	void m_class::_construct_from_variant(const Variant &p_value) { \
		std::memset(_opaque, 0, sizeof(_opaque)); \
		internal::m_bindings.from_variant_constructor(_opaque, p_value._native_ptr()); \
	} \
	m_class::~m_class() { \
		if constexpr (m_has_destructor) { \
			internal::m_bindings.destructor(_opaque); \
		} \
	} \
	m_class &m_class::operator=(const m_class &p_other) { \
		if (this == &p_other) { \
			return *this; \
		} \
		if constexpr (m_has_destructor) { \
			internal::m_bindings.destructor(_opaque); \
		} \
		std::memset(_opaque, 0, sizeof(_opaque)); \
		const VLExtensionConstTypePtr arguments[1] = { p_other._opaque }; \
		internal::m_bindings.constructors[1](_opaque, arguments); \
		return *this; \
	} \
	m_class &m_class::operator=(m_class &&p_other) noexcept { \
		if (this == &p_other) { \
			return *this; \
		} \
		uint8_t swap[sizeof(_opaque)]; \
		std::memcpy(swap, _opaque, sizeof(_opaque)); \
		std::memcpy(_opaque, p_other._opaque, sizeof(_opaque)); \
		std::memcpy(p_other._opaque, swap, sizeof(_opaque)); \
		return *this; \
	}
