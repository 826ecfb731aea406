#include "core/variant/variant_op.h"

namespace {

// Component access shared by the vector types, Quaternion and Color.
template <typename V>
struct Components {
	static constexpr int count = int(sizeof(V) / sizeof(int32_t));
	static auto get(const V &p_v, int p_i) { return p_v[p_i]; }
	template <typename C>
	static void set(V &r_v, int p_i, C p_c) { r_v[p_i] = p_c; }
};

template <>
struct Components<Color> {
	static constexpr int count = 4;
	static float get(const Color &p_c, int p_i) { return p_i == 0 ? p_c.r : p_i == 1 ? p_c.g : p_i == 2 ? p_c.b : p_c.a; }
	static void set(Color &r_c, int p_i, float p_value) {
		(p_i == 0 ? r_c.r : p_i == 1 ? r_c.g : p_i == 2 ? r_c.b : r_c.a) = p_value;
	}
};

// The float vector of the same size as an integer vector.
template <typename V>
struct FloatForm {
	typedef V type;
};
template <>
struct FloatForm<Vector2i> {
	typedef Vector2 type;
};
template <>
struct FloatForm<Vector3i> {
	typedef Vector3 type;
};
template <>
struct FloatForm<Vector4i> {
	typedef Vector4 type;
};

template <typename V>
constexpr bool is_int_vector = std::is_same_v<V, Vector2i> || std::is_same_v<V, Vector3i> || std::is_same_v<V, Vector4i>;

// 32-bit integer components wrap around; float components use 32-bit IEEE
// arithmetic.
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
// Quotient and remainder truncated toward zero; a zero divisor (only
// reachable through the untested typed forms) gives 0, and the most
// negative value divided by -1 wraps to itself.
inline int32_t div(int32_t a, int32_t b) { return b == 0 ? 0 : b == -1 ? sub(0, a) : a / b; }
inline int32_t mod(int32_t a, int32_t b) { return (b == 0 || b == -1) ? 0 : a % b; }
inline float add(float a, float b) { return a + b; }
inline float sub(float a, float b) { return a - b; }
inline float mul(float a, float b) { return a * b; }
inline float div(float a, float b) { return a / b; }

enum class VecOp {
	ADD,
	SUB,
	MUL,
	DIV,
	MOD,
};

template <VecOp OP, typename C>
C apply(C a, C b) {
	if constexpr (OP == VecOp::ADD) {
		return add(a, b);
	} else if constexpr (OP == VecOp::SUB) {
		return sub(a, b);
	} else if constexpr (OP == VecOp::MUL) {
		return mul(a, b);
	} else if constexpr (OP == VecOp::DIV) {
		return div(a, b);
	} else {
		return mod(a, b);
	}
}

// One vector operation: V op V, V op number, or number op V (scaling).
template <VecOp OP, typename R, typename A, typename B>
struct VecCalc {
	static R calc(const A &p_a, const B &p_b) {
		R r;
		if constexpr (std::is_same_v<A, B>) {
			for (int i = 0; i < Components<R>::count; i++) {
				Components<R>::set(r, i, apply<OP>(Components<A>::get(p_a, i), Components<B>::get(p_b, i)));
			}
		} else if constexpr (std::is_arithmetic_v<B>) {
			scale(r, p_a, p_b);
		} else {
			static_assert(OP == VecOp::MUL);
			scale(r, p_b, p_a);
		}
		return r;
	}
	template <typename V, typename N>
	static void scale(R &r, const V &p_v, N p_n) {
		if constexpr (is_int_vector<R>) {
			// Times or by an int: the int narrowed to its low 32 bits.
			const int32_t n = int32_t(uint32_t(uint64_t(p_n)));
			for (int i = 0; i < Components<R>::count; i++) {
				Components<R>::set(r, i, apply<OP>(Components<V>::get(p_v, i), n));
			}
		} else {
			const float n = float(p_n);
			for (int i = 0; i < Components<R>::count; i++) {
				Components<R>::set(r, i, apply<OP>(float(Components<V>::get(p_v, i)), n));
			}
		}
	}
	// Whether the divisor holds a zero (the checked forms fail on it).
	static bool has_zero(const B &p_b) {
		if constexpr (std::is_arithmetic_v<B>) {
			if constexpr (std::is_same_v<B, int64_t>) {
				return int32_t(uint32_t(uint64_t(p_b))) == 0;
			} else {
				return p_b == 0;
			}
		} else {
			for (int i = 0; i < Components<B>::count; i++) {
				if (Components<B>::get(p_b, i) == 0) {
					return true;
				}
			}
			return false;
		}
	}
};

template <VecOp OP, typename R, typename A, typename B, bool CHECKED = false>
struct EvalVector {
	typedef VecCalc<OP, R, A, B> Calc;
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		const B right = read_operand<B>(p_right);
		if constexpr (CHECKED) {
			if (Calc::has_zero(right)) {
				r_ret = Variant(String(OP == VecOp::MOD ? "Modulo by zero error" : "Division by zero error"));
				r_valid = false;
				return;
			}
		}
		r_ret = Variant(Calc::calc(read_operand<A>(p_left), right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(Calc::calc(read_operand<A>(*p_left), read_operand<B>(*p_right)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<R *>(r_ret) = Calc::calc(*static_cast<const A *>(p_left), *static_cast<const B *>(p_right));
	}
	static Variant::Type get_return_type() { return type_of<R>(); }
};

// Unary minus flips signs (integer components wrap); Color inverts.
template <typename V, bool NEGATE>
struct EvalSign {
	static V calc(const V &p_v) {
		if constexpr (!NEGATE) {
			return p_v;
		} else {
			V r;
			for (int i = 0; i < Components<V>::count; i++) {
				const auto c = Components<V>::get(p_v, i);
				if constexpr (std::is_same_v<V, Color>) {
					Components<V>::set(r, i, 1.0f - c);
				} else if constexpr (is_int_vector<V>) {
					Components<V>::set(r, i, sub(0, c));
				} else {
					Components<V>::set(r, i, -c);
				}
			}
			return r;
		}
	}
	static void evaluate(const Variant &p_left, const Variant &, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(read_operand<V>(p_left)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *, Variant *r_ret) {
		*r_ret = Variant(calc(read_operand<V>(*p_left)));
	}
	static void ptr_evaluate(const void *p_left, const void *, void *r_ret) {
		*static_cast<V *>(r_ret) = calc(*static_cast<const V *>(p_left));
	}
	static Variant::Type get_return_type() { return type_of<V>(); }
};

template <>
Plane EvalSign<Plane, true>::calc(const Plane &p_v) {
	return Plane(-p_v.normal, -p_v.d);
}

template <typename V, VecOp OP, typename B, bool CHECKED = false>
void reg(Variant::Operator p_op) {
	typedef std::conditional_t<is_int_vector<V> && std::is_same_v<B, double>, typename FloatForm<V>::type, V> R;
	register_operator_evaluator<EvalVector<OP, R, V, B, CHECKED>>(p_op, type_of<V>(), type_of<B>());
}

// The same, number on the left (multiplication only).
template <typename V, typename N>
void reg_left_scale() {
	typedef std::conditional_t<is_int_vector<V> && std::is_same_v<N, double>, typename FloatForm<V>::type, V> R;
	register_operator_evaluator<EvalVector<VecOp::MUL, R, N, V>>(Variant::OP_MULTIPLY, type_of<N>(), type_of<V>());
}

template <typename V>
void register_sign() {
	register_operator_evaluator<EvalSign<V, true>>(Variant::OP_NEGATE, type_of<V>(), Variant::NIL);
	register_operator_evaluator<EvalSign<V, false>>(Variant::OP_POSITIVE, type_of<V>(), Variant::NIL);
}

template <typename V>
void register_float_vector() {
	reg<V, VecOp::ADD, V>(Variant::OP_ADD);
	reg<V, VecOp::SUB, V>(Variant::OP_SUBTRACT);
	reg<V, VecOp::MUL, V>(Variant::OP_MULTIPLY);
	reg<V, VecOp::MUL, int64_t>(Variant::OP_MULTIPLY);
	reg<V, VecOp::MUL, double>(Variant::OP_MULTIPLY);
	reg_left_scale<V, int64_t>();
	reg_left_scale<V, double>();
	reg<V, VecOp::DIV, V>(Variant::OP_DIVIDE);
	reg<V, VecOp::DIV, int64_t>(Variant::OP_DIVIDE);
	reg<V, VecOp::DIV, double>(Variant::OP_DIVIDE);
	register_sign<V>();
}

template <typename V>
void register_int_vector() {
	reg<V, VecOp::ADD, V>(Variant::OP_ADD);
	reg<V, VecOp::SUB, V>(Variant::OP_SUBTRACT);
	reg<V, VecOp::MUL, V>(Variant::OP_MULTIPLY);
	reg<V, VecOp::MUL, int64_t>(Variant::OP_MULTIPLY);
	reg<V, VecOp::MUL, double>(Variant::OP_MULTIPLY);
	reg_left_scale<V, int64_t>();
	reg_left_scale<V, double>();
	reg<V, VecOp::DIV, V, true>(Variant::OP_DIVIDE);
	reg<V, VecOp::DIV, int64_t, true>(Variant::OP_DIVIDE);
	reg<V, VecOp::DIV, double, true>(Variant::OP_DIVIDE);
	reg<V, VecOp::MOD, V, true>(Variant::OP_MODULE);
	reg<V, VecOp::MOD, int64_t, true>(Variant::OP_MODULE);
	register_sign<V>();
}

} //namespace

void register_vector_operators() {
	register_float_vector<Vector2>();
	register_float_vector<Vector3>();
	register_float_vector<Vector4>();
	register_int_vector<Vector2i>();
	register_int_vector<Vector3i>();
	register_int_vector<Vector4i>();

	// Color: component-wise with itself, scaled by numbers, divided by
	// numbers or colours, exactly like the float vectors.
	register_float_vector<Color>();

	// Quaternion: sums, differences and scaling (its product with itself
	// and its division are with the transforms).
	reg<Quaternion, VecOp::ADD, Quaternion>(Variant::OP_ADD);
	reg<Quaternion, VecOp::SUB, Quaternion>(Variant::OP_SUBTRACT);
	reg<Quaternion, VecOp::MUL, int64_t>(Variant::OP_MULTIPLY);
	reg<Quaternion, VecOp::MUL, double>(Variant::OP_MULTIPLY);
	reg_left_scale<Quaternion, int64_t>();
	reg_left_scale<Quaternion, double>();
	register_sign<Quaternion>();
	register_sign<Plane>();
}
