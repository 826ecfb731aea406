#pragma once

// The operator lists of the built-in classes: which (operator, right-hand
// type) pairs each class fetches an evaluator for, in fetch order, and the
// position of a pair in its list for the operator wrappers.

#include <velmor_cpp/variant/value_type_bindings.h>

#include <array>
#include <cstddef>

namespace velmor {

namespace internal {

template <size_t N>
struct OperatorList {
	std::array<OperatorSignature, N> entries{};
	size_t count = 0;

	constexpr void add(Variant::Operator p_operator, Variant::Type p_right) {
		entries[count++] = OperatorSignature{ p_operator, p_right };
	}

	// The position of the pair; -1 when the list has none.
	constexpr int index_of(Variant::Operator p_operator, Variant::Type p_right) const {
		for (size_t i = 0; i < count; i++) {
			if (entries[i].op == p_operator && entries[i].right == p_right) {
				return static_cast<int>(i);
			}
		}
		return -1;
	}
};

// String and StringName: equality against nil and both text types, the
// formatting operator against every type, logical not, ordering against the
// class's own type, concatenation with both text types, and containment.
constexpr OperatorList<TEXT_OPERATOR_COUNT> text_operators(Variant::Type p_ordered_against) {
	OperatorList<TEXT_OPERATOR_COUNT> list;
	for (Variant::Operator op : { Variant::OP_EQUAL, Variant::OP_NOT_EQUAL }) {
		list.add(op, Variant::NIL);
		list.add(op, Variant::STRING);
		list.add(op, Variant::STRING_NAME);
	}
	for (uint32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		list.add(Variant::OP_MODULE, static_cast<Variant::Type>(type));
	}
	list.add(Variant::OP_NOT, Variant::NIL);
	for (Variant::Operator op : { Variant::OP_LESS, Variant::OP_LESS_EQUAL, Variant::OP_GREATER, Variant::OP_GREATER_EQUAL }) {
		list.add(op, p_ordered_against);
	}
	list.add(Variant::OP_ADD, Variant::STRING);
	list.add(Variant::OP_ADD, Variant::STRING_NAME);
	for (Variant::Type right : { Variant::STRING, Variant::STRING_NAME, Variant::OBJECT, Variant::DICTIONARY, Variant::ARRAY, Variant::PACKED_STRING_ARRAY }) {
		list.add(Variant::OP_IN, right);
	}
	return list;
}

// The seven entries every handle and container class has, then the extras
// of its kind against its own type (ordering, concatenation) or a transform.
template <size_t N>
constexpr OperatorList<N> handle_operators(Variant::Type p_own, bool p_ordering, bool p_add, Variant::Type p_multiplied_by = Variant::NIL) {
	OperatorList<N> list;
	list.add(Variant::OP_EQUAL, Variant::NIL);
	list.add(Variant::OP_EQUAL, p_own);
	list.add(Variant::OP_NOT_EQUAL, Variant::NIL);
	list.add(Variant::OP_NOT_EQUAL, p_own);
	list.add(Variant::OP_NOT, Variant::NIL);
	list.add(Variant::OP_IN, Variant::DICTIONARY);
	list.add(Variant::OP_IN, Variant::ARRAY);
	if (p_ordering) {
		for (Variant::Operator op : { Variant::OP_LESS, Variant::OP_LESS_EQUAL, Variant::OP_GREATER, Variant::OP_GREATER_EQUAL }) {
			list.add(op, p_own);
		}
	}
	if (p_add) {
		list.add(Variant::OP_ADD, p_own);
	}
	if (p_multiplied_by != Variant::NIL) {
		list.add(Variant::OP_MULTIPLY, p_multiplied_by);
	}
	return list;
}

inline constexpr auto STRING_OPERATORS = text_operators(Variant::STRING);
inline constexpr auto STRING_NAME_OPERATORS = text_operators(Variant::STRING_NAME);
inline constexpr auto NODE_PATH_OPERATORS = handle_operators<HANDLE_OPERATOR_COUNT>(Variant::NODE_PATH, false, false);
inline constexpr auto RID_OPERATORS = handle_operators<RID_OPERATOR_COUNT>(Variant::RID, true, false);
inline constexpr auto CALLABLE_OPERATORS = handle_operators<HANDLE_OPERATOR_COUNT>(Variant::CALLABLE, false, false);
inline constexpr auto SIGNAL_OPERATORS = handle_operators<HANDLE_OPERATOR_COUNT>(Variant::SIGNAL, false, false);
inline constexpr auto DICTIONARY_OPERATORS = handle_operators<HANDLE_OPERATOR_COUNT>(Variant::DICTIONARY, false, false);
inline constexpr auto ARRAY_OPERATORS = handle_operators<ARRAY_OPERATOR_COUNT>(Variant::ARRAY, true, true);

template <Variant::Type TYPE>
inline constexpr auto PACKED_OPERATORS = handle_operators<PACKED_OPERATOR_COUNT>(TYPE, false, true);
inline constexpr auto PACKED_VECTOR2_ARRAY_OPERATORS = handle_operators<TRANSFORMED_PACKED_OPERATOR_COUNT>(Variant::PACKED_VECTOR2_ARRAY, false, true, Variant::TRANSFORM2D);
inline constexpr auto PACKED_VECTOR3_ARRAY_OPERATORS = handle_operators<TRANSFORMED_PACKED_OPERATOR_COUNT>(Variant::PACKED_VECTOR3_ARRAY, false, true, Variant::TRANSFORM3D);

static_assert(STRING_OPERATORS.count == TEXT_OPERATOR_COUNT);
static_assert(RID_OPERATORS.count == RID_OPERATOR_COUNT);
static_assert(ARRAY_OPERATORS.count == ARRAY_OPERATOR_COUNT);
static_assert(PACKED_VECTOR3_ARRAY_OPERATORS.count == TRANSFORMED_PACKED_OPERATOR_COUNT);

// Fails the build for a pair that the list does not have.
consteval int require_operator(int p_index) {
	if (p_index < 0) {
		throw "the operator list has no such entry";
	}
	return p_index;
}

// The evaluator of the pair, found at compile time.
#define VELMOR_OPERATOR(m_bindings, m_list, m_operator, m_right) \
	internal::m_bindings.operators[internal::require_operator(internal::m_list.index_of(Variant::m_operator, Variant::m_right))]

} // namespace internal

} // namespace velmor
