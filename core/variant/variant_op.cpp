#include "core/variant/variant_op.h"

namespace {

constexpr int32_t OPERATOR_SLOTS = int32_t(Variant::OP_MAX) * int32_t(Variant::VARIANT_MAX) * int32_t(Variant::VARIANT_MAX);

// Filled once at start-up, read-only afterwards.
Variant::Type operator_result_types[OPERATOR_SLOTS] = {};
Variant::OperatorEvaluator operator_evaluators[OPERATOR_SLOTS] = {};
Variant::ValidatedOperatorEvaluator validated_operator_evaluators[OPERATOR_SLOTS] = {};
Variant::PtrOperatorEvaluator ptr_operator_evaluators[OPERATOR_SLOTS] = {};

inline int32_t slot_of(int32_t p_op, int32_t p_type_a, int32_t p_type_b) {
	return p_op * int32_t(Variant::VARIANT_MAX) * int32_t(Variant::VARIANT_MAX) + p_type_a * int32_t(Variant::VARIANT_MAX) + p_type_b;
}

const char *const operator_names[Variant::OP_MAX] = {
	"==",
	"!=",
	"<",
	"<=",
	">",
	">=",
	"+",
	"-",
	"*",
	"/",
	"unary-",
	"unary+",
	"%",
	"**",
	"<<",
	">>",
	"&",
	"|",
	"^",
	"~",
	"and",
	"or",
	"xor",
	"not",
	"in",
};

} //namespace

void register_operator_evaluator(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b,
		Variant::Type p_return_type, Variant::OperatorEvaluator p_evaluator,
		Variant::ValidatedOperatorEvaluator p_validated, Variant::PtrOperatorEvaluator p_ptr) {
	const int32_t slot = slot_of(p_op, p_type_a, p_type_b);
	operator_result_types[slot] = p_return_type;
	operator_evaluators[slot] = p_evaluator;
	validated_operator_evaluators[slot] = p_validated;
	ptr_operator_evaluators[slot] = p_ptr;
}

void register_operator_table() {
	for (int32_t i = 0; i < OPERATOR_SLOTS; i++) {
		operator_result_types[i] = Variant::NIL;
		operator_evaluators[i] = nullptr;
		validated_operator_evaluators[i] = nullptr;
		ptr_operator_evaluators[i] = nullptr;
	}
	register_number_operators();
	register_comparison_operators();
	register_vector_operators();
	register_matrix_operators();
	register_string_operators();
	register_container_operators();
	register_transform_operators();
}

void unregister_operator_table() {
	// The tables stay as they are until the process ends.
}

void Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	ERR_FAIL_INDEX(p_op, Variant::OP_MAX);
	const Type type_a = p_a.get_type();
	const Type type_b = p_b.get_type();
	ERR_FAIL_INDEX(type_a, Variant::VARIANT_MAX);
	ERR_FAIL_INDEX(type_b, Variant::VARIANT_MAX);

	const OperatorEvaluator evaluator = operator_evaluators[slot_of(p_op, type_a, type_b)];
	if (evaluator) {
		evaluator(p_a, p_b, r_ret, r_valid);
		return;
	}
	r_valid = false;
	r_ret.clear();
	r_ret.type = NIL;
	r_ret._zero_payload();
}

Variant::Type Variant::get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, Variant::NIL);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, Variant::NIL);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, Variant::NIL);
	return operator_result_types[slot_of(p_operator, p_type_a, p_type_b)];
}

Variant::ValidatedOperatorEvaluator Variant::get_validated_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, nullptr);
	return validated_operator_evaluators[slot_of(p_operator, p_type_a, p_type_b)];
}

Variant::PtrOperatorEvaluator Variant::get_ptr_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, nullptr);
	return ptr_operator_evaluators[slot_of(p_operator, p_type_a, p_type_b)];
}

String Variant::get_operator_name(Operator p_op) {
	ERR_FAIL_INDEX_V(p_op, OP_MAX, String());
	return String(operator_names[p_op]);
}

bool Variant::in(const Variant &p_value, bool *r_valid) const {
	if (r_valid) {
		*r_valid = false;
	}
	// The reports name the general evaluation entry.
	const Type type_a = p_value.get_type();
	const Type type_b = get_type();
	if (type_a < 0 || type_a >= VARIANT_MAX || type_b < 0 || type_b >= VARIANT_MAX) {
		const bool a_bad = type_a < 0 || type_a >= VARIANT_MAX;
		err_print_index_error("evaluate", __FILE__, __LINE__, a_bad ? type_a : type_b, VARIANT_MAX, a_bad ? "type_a" : "type_b", "Variant::VARIANT_MAX");
		return false;
	}
	const OperatorEvaluator evaluator = operator_evaluators[slot_of(OP_IN, type_a, type_b)];
	if (!evaluator) {
		return false;
	}
	Variant ret;
	bool valid = false;
	evaluator(p_value, *this, ret, valid);
	if (r_valid) {
		*r_valid = valid;
	}
	if (!valid) {
		return false;
	}
	ERR_FAIL_COND_V(ret.type != BOOL, false);
	return ret._data._bool;
}
