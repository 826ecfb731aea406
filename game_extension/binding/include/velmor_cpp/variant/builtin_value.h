#pragma once

// The members that every built-in value class shares: the opaque block of
// the engine's size for the type (no dispatch table, no other field) and
// its construction, copy, move and destruction through the type's table.
// A block of zero bytes is the empty state that a move leaves behind; the
// engine's destructor accepts it.

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>
#include <type_traits>

namespace velmor {

class Variant;

} // namespace velmor

// Declarations, inside the class body. Construction from a Variant takes
// exactly a Variant (no conversion to one), so that values that convert to
// both a Variant and the class stay unambiguous.
#define VELMOR_BUILTIN_VALUE_MEMBERS(m_class, m_size) \
private: \
	alignas(8) uint8_t _opaque[m_size]; \
	void _construct_from_variant(const Variant &p_value); \
\
public: \
	m_class(); \
	m_class(const m_class &p_other); \
	m_class(m_class &&p_other) noexcept; \
	template <typename V, std::enable_if_t<std::is_same_v<V, Variant>, int> = 0> \
	explicit m_class(const V &p_value) { _construct_from_variant(p_value); } \
	~m_class(); \
	m_class &operator=(const m_class &p_other); \
	m_class &operator=(m_class &&p_other) noexcept; \
	VLExtensionTypePtr _native_ptr() const { return const_cast<uint8_t *>(_opaque); }
