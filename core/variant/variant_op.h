#pragma once

#include "core/variant/variant.h"

// Records one (operator, left type, right type) combination in the operator
// tables. Only the table registration calls it.
void register_operator_evaluator(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b,
		Variant::Type p_return_type, Variant::OperatorEvaluator p_evaluator,
		Variant::ValidatedOperatorEvaluator p_validated, Variant::PtrOperatorEvaluator p_ptr);

template <typename T>
void register_operator_evaluator(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b) {
	register_operator_evaluator(p_op, p_type_a, p_type_b, T::get_return_type(), &T::evaluate, &T::validated_evaluate, &T::ptr_evaluate);
}

// The registration of each group of operator families.
void register_number_operators();
void register_comparison_operators();
void register_vector_operators();
void register_matrix_operators();

// Bare-value and payload access by C++ type, for the evaluator families.
template <typename T>
struct VariantOpType;

template <>
struct VariantOpType<bool> {
	static constexpr Variant::Type type = Variant::BOOL;
	static bool get(const Variant &p_v) { return *VariantInternal::get_bool(&p_v); }
	static bool *payload(Variant *p_v) { return VariantInternal::get_bool(p_v); }
};

template <>
struct VariantOpType<int64_t> {
	static constexpr Variant::Type type = Variant::INT;
	static int64_t get(const Variant &p_v) { return *VariantInternal::get_int(&p_v); }
	static int64_t *payload(Variant *p_v) { return VariantInternal::get_int(p_v); }
};

template <>
struct VariantOpType<double> {
	static constexpr Variant::Type type = Variant::FLOAT;
	static double get(const Variant &p_v) { return *VariantInternal::get_float(&p_v); }
	static double *payload(Variant *p_v) { return VariantInternal::get_float(p_v); }
};

// An operand of the math families: numbers read straight from the payload,
// other values through their conversion.
template <typename T>
T read_operand(const Variant &p_v) {
	if constexpr (std::is_same_v<T, int64_t>) {
		return *VariantInternal::get_int(&p_v);
	} else if constexpr (std::is_same_v<T, double>) {
		return *VariantInternal::get_float(&p_v);
	} else {
		return p_v.operator T();
	}
}

// The type code that values of T take.
template <typename T>
Variant::Type type_of() {
	return Variant(T()).get_type();
}
