#include "core/variant/variant_op.h"

namespace {

// A plane's normal after a basis change: normalised while that is
// meaningful, else the zero vector.
Plane plane_from(const Vector3 &p_normal, const Vector3 &p_point) {
	const Vector3 normal = p_normal.normalized();
	return Plane(normal, normal.dot(p_point));
}

// A new array of p_f applied to each element in order.
template <typename T, typename F>
Vector<T> map_elements(const Vector<T> &p_array, F p_f) {
	Vector<T> result;
	result.resize(p_array.size());
	T *out = result.ptrw();
	const T *in = p_array.ptr();
	for (int64_t i = 0; i < p_array.size(); i++) {
		out[i] = p_f(in[i]);
	}
	return result;
}

// The transform on the left applies it to the value.
struct Xform {
	static Vector2 calc(const Transform2D &p_t, const Vector2 &p_v) { return p_t.xform(p_v); }
	static Rect2 calc(const Transform2D &p_t, const Rect2 &p_r) { return p_t.xform(p_r); }
	static PackedVector2Array calc(const Transform2D &p_t, const PackedVector2Array &p_array) {
		return map_elements(p_array, [&p_t](const auto &p_point) { return p_t.xform(p_point); });
	}
	static Vector3 calc(const Basis &p_b, const Vector3 &p_v) { return p_b.xform(p_v); }
	static Vector3 calc(const Transform3D &p_t, const Vector3 &p_v) { return p_t.xform(p_v); }
	static Plane calc(const Transform3D &p_t, const Plane &p_plane) {
		// Normals follow the inverse transpose of the basis, which keeps
		// them perpendicular under non-uniform scale.
		const Vector3 point = p_t.xform(p_plane.normal * p_plane.d);
		return plane_from(p_t.basis.inverse().transposed().xform(p_plane.normal), point);
	}
	static ::AABB calc(const Transform3D &p_t, const ::AABB &p_box) { return p_t.xform(p_box); }
	static PackedVector3Array calc(const Transform3D &p_t, const PackedVector3Array &p_array) {
		return map_elements(p_array, [&p_t](const auto &p_point) { return p_t.xform(p_point); });
	}
	// The quaternion is used as it is, not normalised first.
	static Vector3 calc(const Quaternion &p_q, const Vector3 &p_v) { return p_q.xform(p_v); }
	static Vector4 calc(const Projection &p_p, const Vector4 &p_v) { return p_p.xform(p_v); }
};

// The value on the left applies the inverse through the transposed basis:
// the true inverse only for orthonormal transforms.
struct XformInverse {
	static Vector2 calc(const Transform2D &p_t, const Vector2 &p_v) { return p_t.xform_inv(p_v); }
	static Rect2 calc(const Transform2D &p_t, const Rect2 &p_r) { return p_t.xform_inv(p_r); }
	static PackedVector2Array calc(const Transform2D &p_t, const PackedVector2Array &p_array) {
		return map_elements(p_array, [&p_t](const auto &p_point) { return p_t.xform_inv(p_point); });
	}
	static Vector3 calc(const Basis &p_b, const Vector3 &p_v) { return p_b.xform_inv(p_v); }
	static Vector3 calc(const Transform3D &p_t, const Vector3 &p_v) { return p_t.xform_inv(p_v); }
	// A plane goes through the true inverse; the inverse's inverse
	// transpose is the transform's own transposed basis.
	static Plane calc(const Transform3D &p_t, const Plane &p_plane) {
		const Vector3 point = p_t.affine_inverse().xform(p_plane.normal * p_plane.d);
		return plane_from(p_t.basis.transposed().xform(p_plane.normal), point);
	}
	static ::AABB calc(const Transform3D &p_t, const ::AABB &p_box) { return p_t.xform_inv(p_box); }
	static PackedVector3Array calc(const Transform3D &p_t, const PackedVector3Array &p_array) {
		return map_elements(p_array, [&p_t](const auto &p_point) { return p_t.xform_inv(p_point); });
	}
	static Vector3 calc(const Quaternion &p_q, const Vector3 &p_v) { return p_q.inverse().xform(p_v); }
	static Vector4 calc(const Projection &p_p, const Vector4 &p_v) { return p_p.xform_transposed(p_v); }
};

// M × V applies the transform; V × M its inverse. The result has the
// value's type.
template <typename M, typename V, bool INVERSE>
struct EvalXform {
	static V calc_bare(const void *p_left, const void *p_right) {
		if constexpr (INVERSE) {
			return XformInverse::calc(*static_cast<const M *>(p_right), *static_cast<const V *>(p_left));
		} else {
			return Xform::calc(*static_cast<const M *>(p_left), *static_cast<const V *>(p_right));
		}
	}
	static V calc(const Variant &p_left, const Variant &p_right) {
		if constexpr (INVERSE) {
			return XformInverse::calc(read_operand<M>(p_right), read_operand<V>(p_left));
		} else {
			return Xform::calc(read_operand<M>(p_left), read_operand<V>(p_right));
		}
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(p_left, p_right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(calc(*p_left, *p_right));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<V *>(r_ret) = calc_bare(p_left, p_right);
	}
	static Variant::Type get_return_type() { return type_of<V>(); }
};

template <typename M, typename V>
void register_xform() {
	register_operator_evaluator<EvalXform<M, V, false>>(Variant::OP_MULTIPLY, type_of<M>(), type_of<V>());
	register_operator_evaluator<EvalXform<M, V, true>>(Variant::OP_MULTIPLY, type_of<V>(), type_of<M>());
}

} //namespace

void register_transform_operators() {
	register_xform<Transform2D, Vector2>();
	register_xform<Transform2D, Rect2>();
	register_xform<Transform2D, PackedVector2Array>();
	register_xform<Basis, Vector3>();
	register_xform<Transform3D, Vector3>();
	register_xform<Transform3D, Plane>();
	register_xform<Transform3D, ::AABB>();
	register_xform<Transform3D, PackedVector3Array>();
	register_xform<Quaternion, Vector3>();
	register_xform<Projection, Vector4>();
}
