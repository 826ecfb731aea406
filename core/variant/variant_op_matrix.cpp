#include "core/variant/variant_op.h"

namespace {

// Every element of a transform, the origin included, times or divided by a
// number taken as a 32-bit float.
template <bool DIVIDE>
float scale(float p_value, float p_n) {
	return DIVIDE ? p_value / p_n : p_value * p_n;
}

template <bool DIVIDE>
Transform2D scaled(const Transform2D &p_t, float p_n) {
	Transform2D r;
	for (int i = 0; i < 3; i++) {
		r.columns[i] = Vector2(scale<DIVIDE>(p_t.columns[i].x, p_n), scale<DIVIDE>(p_t.columns[i].y, p_n));
	}
	return r;
}

template <bool DIVIDE>
Basis scaled(const Basis &p_b, float p_n) {
	Basis r;
	for (int i = 0; i < 3; i++) {
		r.rows[i] = Vector3(scale<DIVIDE>(p_b.rows[i].x, p_n), scale<DIVIDE>(p_b.rows[i].y, p_n), scale<DIVIDE>(p_b.rows[i].z, p_n));
	}
	return r;
}

template <bool DIVIDE>
Transform3D scaled(const Transform3D &p_t, float p_n) {
	Transform3D r;
	r.basis = scaled<DIVIDE>(p_t.basis, p_n);
	r.origin = Vector3(scale<DIVIDE>(p_t.origin.x, p_n), scale<DIVIDE>(p_t.origin.y, p_n), scale<DIVIDE>(p_t.origin.z, p_n));
	return r;
}

// Quaternion scaled by a number; divided, it is multiplied by the
// reciprocal.
template <bool DIVIDE>
Quaternion scaled(const Quaternion &p_q, float p_n) {
	const float n = DIVIDE ? 1.0f / p_n : p_n;
	return Quaternion(p_q.x * n, p_q.y * n, p_q.z * n, p_q.w * n);
}

template <typename M, typename N, bool DIVIDE>
struct EvalScale {
	static M calc(const M &p_m, N p_n) { return scaled<DIVIDE>(p_m, float(p_n)); }
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(read_operand<M>(p_left), read_operand<N>(p_right)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(calc(read_operand<M>(*p_left), read_operand<N>(*p_right)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<M *>(r_ret) = calc(*static_cast<const M *>(p_left), *static_cast<const N *>(p_right));
	}
	static Variant::Type get_return_type() { return type_of<M>(); }
};

// Products of two values of one matrix type, left × right.
template <typename M>
struct EvalProduct {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(read_operand<M>(p_left) * read_operand<M>(p_right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(read_operand<M>(*p_left) * read_operand<M>(*p_right));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<M *>(r_ret) = *static_cast<const M *>(p_left) * *static_cast<const M *>(p_right);
	}
	static Variant::Type get_return_type() { return type_of<M>(); }
};

template <typename M>
void register_scaling() {
	register_operator_evaluator<EvalScale<M, int64_t, false>>(Variant::OP_MULTIPLY, type_of<M>(), Variant::INT);
	register_operator_evaluator<EvalScale<M, double, false>>(Variant::OP_MULTIPLY, type_of<M>(), Variant::FLOAT);
	register_operator_evaluator<EvalScale<M, int64_t, true>>(Variant::OP_DIVIDE, type_of<M>(), Variant::INT);
	register_operator_evaluator<EvalScale<M, double, true>>(Variant::OP_DIVIDE, type_of<M>(), Variant::FLOAT);
}

} //namespace

void register_matrix_operators() {
	register_scaling<Transform2D>();
	register_scaling<Basis>();
	register_scaling<Transform3D>();
	// Quaternion scaling by numbers is registered with the vectors; its
	// division lives here.
	register_operator_evaluator<EvalScale<Quaternion, int64_t, true>>(Variant::OP_DIVIDE, Variant::QUATERNION, Variant::INT);
	register_operator_evaluator<EvalScale<Quaternion, double, true>>(Variant::OP_DIVIDE, Variant::QUATERNION, Variant::FLOAT);

	register_operator_evaluator<EvalProduct<Quaternion>>(Variant::OP_MULTIPLY, Variant::QUATERNION, Variant::QUATERNION);
	register_operator_evaluator<EvalProduct<Basis>>(Variant::OP_MULTIPLY, Variant::BASIS, Variant::BASIS);
	register_operator_evaluator<EvalProduct<Projection>>(Variant::OP_MULTIPLY, Variant::PROJECTION, Variant::PROJECTION);
	register_operator_evaluator<EvalProduct<Transform2D>>(Variant::OP_MULTIPLY, Variant::TRANSFORM2D, Variant::TRANSFORM2D);
	register_operator_evaluator<EvalProduct<Transform3D>>(Variant::OP_MULTIPLY, Variant::TRANSFORM3D, Variant::TRANSFORM3D);
}
