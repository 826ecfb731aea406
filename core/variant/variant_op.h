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
void register_string_operators();
void register_container_operators();
void register_transform_operators();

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

// The bare value of each type as the pointer forms see it.
template <Variant::Type T>
struct BareOf;

#define VL_BARE_OF(m_code, m_type) \
	template <>                    \
	struct BareOf<Variant::m_code> { \
		typedef m_type type;       \
	};

VL_BARE_OF(NIL, Variant)
VL_BARE_OF(BOOL, bool)
VL_BARE_OF(INT, int64_t)
VL_BARE_OF(FLOAT, double)
VL_BARE_OF(STRING, String)
VL_BARE_OF(VECTOR2, Vector2)
VL_BARE_OF(VECTOR2I, Vector2i)
VL_BARE_OF(RECT2, Rect2)
VL_BARE_OF(RECT2I, Rect2i)
VL_BARE_OF(VECTOR3, Vector3)
VL_BARE_OF(VECTOR3I, Vector3i)
VL_BARE_OF(TRANSFORM2D, Transform2D)
VL_BARE_OF(VECTOR4, Vector4)
VL_BARE_OF(VECTOR4I, Vector4i)
VL_BARE_OF(PLANE, Plane)
VL_BARE_OF(QUATERNION, Quaternion)
VL_BARE_OF(AABB, ::AABB)
VL_BARE_OF(BASIS, Basis)
VL_BARE_OF(TRANSFORM3D, Transform3D)
VL_BARE_OF(PROJECTION, Projection)
VL_BARE_OF(COLOR, Color)
VL_BARE_OF(STRING_NAME, StringName)
VL_BARE_OF(NODE_PATH, NodePath)
VL_BARE_OF(RID, ::RID)
VL_BARE_OF(OBJECT, Object *)
VL_BARE_OF(CALLABLE, Callable)
VL_BARE_OF(SIGNAL, Signal)
VL_BARE_OF(DICTIONARY, Dictionary)
VL_BARE_OF(ARRAY, Array)
VL_BARE_OF(PACKED_BYTE_ARRAY, PackedByteArray)
VL_BARE_OF(PACKED_INT32_ARRAY, PackedInt32Array)
VL_BARE_OF(PACKED_INT64_ARRAY, PackedInt64Array)
VL_BARE_OF(PACKED_FLOAT32_ARRAY, PackedFloat32Array)
VL_BARE_OF(PACKED_FLOAT64_ARRAY, PackedFloat64Array)
VL_BARE_OF(PACKED_STRING_ARRAY, PackedStringArray)
VL_BARE_OF(PACKED_VECTOR2_ARRAY, PackedVector2Array)
VL_BARE_OF(PACKED_VECTOR3_ARRAY, PackedVector3Array)
VL_BARE_OF(PACKED_COLOR_ARRAY, PackedColorArray)
VL_BARE_OF(PACKED_VECTOR4_ARRAY, PackedVector4Array)

#undef VL_BARE_OF

// A value made from a bare value of type T. An object pointer is taken as
// it is, without a liveness test; Nil has no bare value to read.
template <Variant::Type T>
Variant variant_from_bare(const void *p_bare) {
	if constexpr (T == Variant::NIL) {
		(void)p_bare;
		return Variant();
	} else if constexpr (T == Variant::OBJECT) {
		return Variant(*static_cast<Object *const *>(p_bare));
	} else {
		return Variant(*static_cast<const typename BareOf<T>::type *>(p_bare));
	}
}

// Calls F<T>::run() for every type code T from FROM on.
template <template <Variant::Type> class F, int FROM = 0>
void for_each_type() {
	if constexpr (FROM < Variant::VARIANT_MAX) {
		F<Variant::Type(FROM)>::run();
		for_each_type<F, FROM + 1>();
	}
}
