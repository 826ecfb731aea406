#include "core/variant/variant_op.h"

#include "core/object/object.h"

#include <cmath>

namespace {

// A binary operation on numbers: the full form writes a new value and sets
// the flag; the validated form writes the payload only; the pointer form
// works on bare values.
template <typename Op, typename R, typename A, typename B>
struct EvalBinary {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(Op::calc(VariantOpType<A>::get(p_left), VariantOpType<B>::get(p_right)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantOpType<R>::payload(r_ret) = Op::calc(VariantOpType<A>::get(*p_left), VariantOpType<B>::get(*p_right));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<R *>(r_ret) = Op::calc(*static_cast<const A *>(p_left), *static_cast<const B *>(p_right));
	}
	static Variant::Type get_return_type() { return VariantOpType<R>::type; }
};

// The same for operations that can fail on a zero divisor: the full form
// tests first and leaves the message in the result.
template <typename Op, typename R, typename A, typename B>
struct EvalChecked : EvalBinary<Op, R, A, B> {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		const B divisor = VariantOpType<B>::get(p_right);
		if (divisor == 0) {
			r_ret = Variant(String(Op::error_message));
			r_valid = false;
			return;
		}
		r_ret = Variant(Op::calc(VariantOpType<A>::get(p_left), divisor));
		r_valid = true;
	}
};

template <typename Op, typename R, typename A>
struct EvalUnary {
	static void evaluate(const Variant &p_left, const Variant &, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(Op::calc(VariantOpType<A>::get(p_left)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *, Variant *r_ret) {
		*VariantOpType<R>::payload(r_ret) = Op::calc(VariantOpType<A>::get(*p_left));
	}
	static void ptr_evaluate(const void *p_left, const void *, void *r_ret) {
		*static_cast<R *>(r_ret) = Op::calc(*static_cast<const A *>(p_left));
	}
	static Variant::Type get_return_type() { return VariantOpType<R>::type; }
};

// 64-bit integer arithmetic wraps around on overflow.
inline int64_t wrap(uint64_t p_value) {
	return static_cast<int64_t>(p_value);
}

struct OpAdd {
	static int64_t calc(int64_t a, int64_t b) { return wrap(uint64_t(a) + uint64_t(b)); }
	template <typename A, typename B>
	static double calc(A a, B b) { return double(a) + double(b); }
};
struct OpSubtract {
	static int64_t calc(int64_t a, int64_t b) { return wrap(uint64_t(a) - uint64_t(b)); }
	template <typename A, typename B>
	static double calc(A a, B b) { return double(a) - double(b); }
};
struct OpMultiply {
	static int64_t calc(int64_t a, int64_t b) { return wrap(uint64_t(a) * uint64_t(b)); }
	template <typename A, typename B>
	static double calc(A a, B b) { return double(a) * double(b); }
};
struct OpDivide {
	static constexpr const char *error_message = "Division by zero error";
	// The most negative int divided by -1 wraps to itself instead of
	// overflowing.
	static int64_t calc(int64_t a, int64_t b) {
		if (b == 0) {
			return 0;
		}
		if (b == -1) {
			return wrap(0 - uint64_t(a));
		}
		return a / b;
	}
	template <typename A, typename B>
	static double calc(A a, B b) { return double(a) / double(b); }
};
struct OpModule {
	static constexpr const char *error_message = "Modulo by zero error";
	static int64_t calc(int64_t a, int64_t b) {
		if (b == 0 || b == -1) {
			return 0;
		}
		return a % b;
	}
};
struct OpPower {
	static int64_t calc(int64_t a, int64_t b) {
		const double result = std::pow(double(a), double(b));
		// Outside the 64-bit range (or NaN): the most negative int.
		if (!(result >= -9223372036854775808.0 && result < 9223372036854775808.0)) {
			return INT64_MIN;
		}
		return int64_t(result);
	}
	template <typename A, typename B>
	static double calc(A a, B b) { return std::pow(double(a), double(b)); }
};
struct OpNegate {
	static int64_t calc(int64_t a) { return wrap(0 - uint64_t(a)); }
	static double calc(double a) { return -a; }
};
struct OpPositive {
	template <typename A>
	static A calc(A a) { return a; }
};
struct OpBitAnd {
	static int64_t calc(int64_t a, int64_t b) { return a & b; }
};
struct OpBitOr {
	static int64_t calc(int64_t a, int64_t b) { return a | b; }
};
struct OpBitXor {
	static int64_t calc(int64_t a, int64_t b) { return a ^ b; }
};
struct OpBitNegate {
	static int64_t calc(int64_t a) { return ~a; }
};
// Only the low six bits of the count take part.
struct OpShiftLeft {
	static int64_t calc(int64_t a, int64_t b) { return wrap(uint64_t(a) << (uint64_t(b) & 63)); }
};
struct OpShiftRight {
	static int64_t calc(int64_t a, int64_t b) { return a >> (uint64_t(b) & 63); }
};

// Comparisons; an int meeting a float is converted to double.
struct OpEqual {
	template <typename A, typename B>
	static bool calc(A a, B b) { return a == b; }
	static bool calc(int64_t a, double b) { return double(a) == b; }
	static bool calc(double a, int64_t b) { return a == double(b); }
};
struct OpNotEqual {
	template <typename A, typename B>
	static bool calc(A a, B b) { return !OpEqual::calc(a, b); }
};
struct OpLess {
	template <typename A, typename B>
	static bool calc(A a, B b) { return static_cast<double>(a) < static_cast<double>(b); }
	static bool calc(int64_t a, int64_t b) { return a < b; }
	static bool calc(bool a, bool b) { return !a && b; }
};
struct OpLessEqual {
	template <typename A, typename B>
	static bool calc(A a, B b) { return static_cast<double>(a) <= static_cast<double>(b); }
	static bool calc(int64_t a, int64_t b) { return a <= b; }
};
struct OpGreater {
	template <typename A, typename B>
	static bool calc(A a, B b) { return static_cast<double>(a) > static_cast<double>(b); }
	static bool calc(int64_t a, int64_t b) { return a > b; }
	static bool calc(bool a, bool b) { return a && !b; }
};
struct OpGreaterEqual {
	template <typename A, typename B>
	static bool calc(A a, B b) { return static_cast<double>(a) >= static_cast<double>(b); }
	static bool calc(int64_t a, int64_t b) { return a >= b; }
};

template <typename Op>
void register_int_float(Variant::Operator p_op) {
	register_operator_evaluator<EvalBinary<Op, int64_t, int64_t, int64_t>>(p_op, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<Op, double, int64_t, double>>(p_op, Variant::INT, Variant::FLOAT);
	register_operator_evaluator<EvalBinary<Op, double, double, int64_t>>(p_op, Variant::FLOAT, Variant::INT);
	register_operator_evaluator<EvalBinary<Op, double, double, double>>(p_op, Variant::FLOAT, Variant::FLOAT);
}

template <typename Op>
void register_comparison(Variant::Operator p_op) {
	register_operator_evaluator<EvalBinary<Op, bool, int64_t, int64_t>>(p_op, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<Op, bool, int64_t, double>>(p_op, Variant::INT, Variant::FLOAT);
	register_operator_evaluator<EvalBinary<Op, bool, double, int64_t>>(p_op, Variant::FLOAT, Variant::INT);
	register_operator_evaluator<EvalBinary<Op, bool, double, double>>(p_op, Variant::FLOAT, Variant::FLOAT);
}

} //namespace

void register_number_operators() {
	register_int_float<OpAdd>(Variant::OP_ADD);
	register_int_float<OpSubtract>(Variant::OP_SUBTRACT);
	register_int_float<OpMultiply>(Variant::OP_MULTIPLY);
	register_int_float<OpPower>(Variant::OP_POWER);

	register_operator_evaluator<EvalChecked<OpDivide, int64_t, int64_t, int64_t>>(Variant::OP_DIVIDE, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<OpDivide, double, int64_t, double>>(Variant::OP_DIVIDE, Variant::INT, Variant::FLOAT);
	register_operator_evaluator<EvalBinary<OpDivide, double, double, int64_t>>(Variant::OP_DIVIDE, Variant::FLOAT, Variant::INT);
	register_operator_evaluator<EvalBinary<OpDivide, double, double, double>>(Variant::OP_DIVIDE, Variant::FLOAT, Variant::FLOAT);
	register_operator_evaluator<EvalChecked<OpModule, int64_t, int64_t, int64_t>>(Variant::OP_MODULE, Variant::INT, Variant::INT);

	register_operator_evaluator<EvalUnary<OpNegate, int64_t, int64_t>>(Variant::OP_NEGATE, Variant::INT, Variant::NIL);
	register_operator_evaluator<EvalUnary<OpNegate, double, double>>(Variant::OP_NEGATE, Variant::FLOAT, Variant::NIL);
	register_operator_evaluator<EvalUnary<OpPositive, int64_t, int64_t>>(Variant::OP_POSITIVE, Variant::INT, Variant::NIL);
	register_operator_evaluator<EvalUnary<OpPositive, double, double>>(Variant::OP_POSITIVE, Variant::FLOAT, Variant::NIL);

	register_operator_evaluator<EvalBinary<OpShiftLeft, int64_t, int64_t, int64_t>>(Variant::OP_SHIFT_LEFT, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<OpShiftRight, int64_t, int64_t, int64_t>>(Variant::OP_SHIFT_RIGHT, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<OpBitAnd, int64_t, int64_t, int64_t>>(Variant::OP_BIT_AND, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<OpBitOr, int64_t, int64_t, int64_t>>(Variant::OP_BIT_OR, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalBinary<OpBitXor, int64_t, int64_t, int64_t>>(Variant::OP_BIT_XOR, Variant::INT, Variant::INT);
	register_operator_evaluator<EvalUnary<OpBitNegate, int64_t, int64_t>>(Variant::OP_BIT_NEGATE, Variant::INT, Variant::NIL);

	register_comparison<OpEqual>(Variant::OP_EQUAL);
	register_comparison<OpNotEqual>(Variant::OP_NOT_EQUAL);
	register_comparison<OpLess>(Variant::OP_LESS);
	register_comparison<OpLessEqual>(Variant::OP_LESS_EQUAL);
	register_comparison<OpGreater>(Variant::OP_GREATER);
	register_comparison<OpGreaterEqual>(Variant::OP_GREATER_EQUAL);
	register_operator_evaluator<EvalBinary<OpEqual, bool, bool, bool>>(Variant::OP_EQUAL, Variant::BOOL, Variant::BOOL);
	register_operator_evaluator<EvalBinary<OpNotEqual, bool, bool, bool>>(Variant::OP_NOT_EQUAL, Variant::BOOL, Variant::BOOL);
	register_operator_evaluator<EvalBinary<OpLess, bool, bool, bool>>(Variant::OP_LESS, Variant::BOOL, Variant::BOOL);
	register_operator_evaluator<EvalBinary<OpGreater, bool, bool, bool>>(Variant::OP_GREATER, Variant::BOOL, Variant::BOOL);
}
