#pragma once

#include <cstdint>
#include <type_traits>

// A set of flags of one enumeration E: the flags' bits OR-ed into one 64-bit
// value. Bound methods take and return flag sets in this form, so that
// scripts see an integer tagged as a bit field of E rather than one value of
// E.
//
// A plain value; copy it freely, on any thread.
template <typename E>
class BitField {
	static_assert(std::is_enum_v<E>, "A BitField holds flags of an enumeration.");

	int64_t _value = 0;

public:
	constexpr bool has_flag(E p_flag) const { return (_value & int64_t(p_flag)) != 0; }
	constexpr BitField &set_flag(E p_flag) {
		_value |= int64_t(p_flag);
		return *this;
	}
	constexpr bool is_empty() const { return _value == 0; }

	constexpr operator int64_t() const { return _value; }

	constexpr BitField() = default;
	constexpr BitField(int64_t p_value) :
			_value(p_value) {}
	constexpr BitField(E p_flag) :
			_value(int64_t(p_flag)) {}
};
