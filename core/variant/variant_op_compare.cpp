#include "core/variant/variant_op.h"

#include "core/object/object.h"

#include <cstring>

namespace {

// Values read out of a Variant whose type is known, and written back.
template <typename T>
struct OpValue;

#define VL_OP_VALUE(m_type, m_code)                                                       \
	template <>                                                                           \
	struct OpValue<m_type> {                                                              \
		static constexpr Variant::Type type = Variant::m_code;                            \
		static m_type get(const Variant &p_v) { return p_v.operator m_type(); }           \
	};

VL_OP_VALUE(String, STRING)
VL_OP_VALUE(Vector2, VECTOR2)
VL_OP_VALUE(Vector2i, VECTOR2I)
VL_OP_VALUE(Rect2, RECT2)
VL_OP_VALUE(Rect2i, RECT2I)
VL_OP_VALUE(Vector3, VECTOR3)
VL_OP_VALUE(Vector3i, VECTOR3I)
VL_OP_VALUE(Transform2D, TRANSFORM2D)
VL_OP_VALUE(Vector4, VECTOR4)
VL_OP_VALUE(Vector4i, VECTOR4I)
VL_OP_VALUE(Plane, PLANE)
VL_OP_VALUE(Quaternion, QUATERNION)
VL_OP_VALUE(::AABB, AABB)
VL_OP_VALUE(Basis, BASIS)
VL_OP_VALUE(Transform3D, TRANSFORM3D)
VL_OP_VALUE(Projection, PROJECTION)
VL_OP_VALUE(Color, COLOR)
VL_OP_VALUE(StringName, STRING_NAME)
VL_OP_VALUE(::RID, RID)
VL_OP_VALUE(PackedByteArray, PACKED_BYTE_ARRAY)
VL_OP_VALUE(PackedInt32Array, PACKED_INT32_ARRAY)
VL_OP_VALUE(PackedInt64Array, PACKED_INT64_ARRAY)
VL_OP_VALUE(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
VL_OP_VALUE(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
VL_OP_VALUE(PackedStringArray, PACKED_STRING_ARRAY)
VL_OP_VALUE(PackedVector2Array, PACKED_VECTOR2_ARRAY)
VL_OP_VALUE(PackedVector3Array, PACKED_VECTOR3_ARRAY)
VL_OP_VALUE(PackedColorArray, PACKED_COLOR_ARRAY)
VL_OP_VALUE(PackedVector4Array, PACKED_VECTOR4_ARRAY)

#undef VL_OP_VALUE

template <>
struct OpValue<NodePath> {
	static constexpr Variant::Type type = Variant::NODE_PATH;
	static const NodePath &get(const Variant &p_v) { return *VariantInternal::get_node_path(&p_v); }
};

// Containers and callables are read in place.
#define VL_OP_VALUE_REF(m_type, m_code, m_get)                                            \
	template <>                                                                           \
	struct OpValue<m_type> {                                                              \
		static constexpr Variant::Type type = Variant::m_code;                            \
		static const m_type &get(const Variant &p_v) { return *VariantInternal::m_get(&p_v); } \
	};

VL_OP_VALUE_REF(Callable, CALLABLE, get_callable)
VL_OP_VALUE_REF(Signal, SIGNAL, get_signal)
VL_OP_VALUE_REF(Dictionary, DICTIONARY, get_dictionary)
VL_OP_VALUE_REF(Array, ARRAY, get_array)

#undef VL_OP_VALUE_REF

// Equality of values of one type. Packed arrays of plain numbers compare
// their bytes (a NaN element equals one with the same bits); the others
// compare element by element.
template <typename T>
bool values_equal(const T &p_a, const T &p_b) {
	return p_a == p_b;
}

template <typename T>
bool values_equal(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	if constexpr (std::is_arithmetic_v<T>) {
		return p_a.size() == 0 || memcmp(p_a.ptr(), p_b.ptr(), size_t(p_a.size()) * sizeof(T)) == 0;
	} else {
		for (int64_t i = 0; i < p_a.size(); i++) {
			if (!(p_a[i] == p_b[i])) {
				return false;
			}
		}
		return true;
	}
}

// A String meets a StringName: equal texts.
inline bool values_equal(const String &p_a, const StringName &p_b) {
	return p_b == p_a;
}

inline bool values_equal(const StringName &p_a, const String &p_b) {
	return p_a == p_b;
}

template <typename T, bool NOT, typename U = T>
struct EvalEqual {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(values_equal(OpValue<T>::get(p_left), OpValue<U>::get(p_right)) != NOT);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = values_equal(OpValue<T>::get(*p_left), OpValue<U>::get(*p_right)) != NOT;
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = values_equal(*static_cast<const T *>(p_left), *static_cast<const U *>(p_right)) != NOT;
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

template <bool VALUE>
struct EvalConstant {
	static void evaluate(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(VALUE);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *, const Variant *, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = VALUE;
	}
	static void ptr_evaluate(const void *, const void *, void *r_ret) {
		*static_cast<bool *>(r_ret) = VALUE;
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};
typedef EvalConstant<true> EvalAlwaysTrue;
typedef EvalConstant<false> EvalAlwaysFalse;

// Objects compare by the live object each value names now: freed objects
// compare as null. Bare values are the raw object pointers.
template <bool NOT>
struct EvalObjectCompare {
	static bool calc(const Variant &p_left, const Variant &p_right) {
		return (p_left.get_validated_object() == p_right.get_validated_object()) != NOT;
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(p_left, p_right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = calc(*p_left, *p_right);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = (*static_cast<Object *const *>(p_left) == *static_cast<Object *const *>(p_right)) != NOT;
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

// Object with Nil in either order: whether the object value holds no live
// object.
template <bool OBJECT_LEFT, bool NOT>
struct EvalObjectIsNull {
	static bool calc(const Variant &p_left, const Variant &p_right) {
		const Variant &object = OBJECT_LEFT ? p_left : p_right;
		return (object.get_validated_object() == nullptr) != NOT;
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(p_left, p_right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = calc(*p_left, *p_right);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		const void *object = OBJECT_LEFT ? p_left : p_right;
		*static_cast<bool *>(r_ret) = (*static_cast<Object *const *>(object) == nullptr) != NOT;
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

// Truth values of the operands of the logic operators, from values and
// from bare values.
bool bare_truth(Variant::Type p_type, const void *p_value) {
	switch (p_type) {
		case Variant::BOOL:
			return *static_cast<const bool *>(p_value);
		case Variant::INT:
			return *static_cast<const int64_t *>(p_value) != 0;
		case Variant::FLOAT:
			return *static_cast<const double *>(p_value) != 0.0;
		case Variant::OBJECT:
			return *static_cast<Object *const *>(p_value) != nullptr;
		default:
			return false;
	}
}

template <Variant::Operator OP, Variant::Type A, Variant::Type B>
struct EvalLogic {
	static bool calc(bool p_a, bool p_b) {
		if constexpr (OP == Variant::OP_AND) {
			return p_a && p_b;
		} else if constexpr (OP == Variant::OP_OR) {
			return p_a || p_b;
		} else {
			return p_a != p_b;
		}
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(p_left.to_bool(), p_right.to_bool()));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = calc(p_left->to_bool(), p_right->to_bool());
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = calc(bare_truth(A, p_left), bare_truth(B, p_right));
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

// not: whether the operand is its type's zero value.
template <Variant::Type T>
struct EvalNot {
	static void evaluate(const Variant &p_left, const Variant &, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(!p_left.to_bool());
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = !p_left->to_bool();
	}
	static void ptr_evaluate(const void *p_left, const void *, void *r_ret);
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

template <typename T>
bool bare_is_zero(const void *p_value) {
	return !Variant(*static_cast<const T *>(p_value)).to_bool();
}

template <Variant::Type T>
void EvalNot<T>::ptr_evaluate(const void *p_left, const void *, void *r_ret) {
	bool zero = false;
	switch (T) {
		case Variant::BOOL:
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::OBJECT:
			zero = !bare_truth(T, p_left);
			break;
#define VL_NOT_CASE(m_type, m_code) \
	case Variant::m_code:          \
		zero = bare_is_zero<m_type>(p_left); \
		break;
			VL_NOT_CASE(String, STRING)
			VL_NOT_CASE(Vector2, VECTOR2)
			VL_NOT_CASE(Vector2i, VECTOR2I)
			VL_NOT_CASE(Rect2, RECT2)
			VL_NOT_CASE(Rect2i, RECT2I)
			VL_NOT_CASE(Vector3, VECTOR3)
			VL_NOT_CASE(Vector3i, VECTOR3I)
			VL_NOT_CASE(Transform2D, TRANSFORM2D)
			VL_NOT_CASE(Vector4, VECTOR4)
			VL_NOT_CASE(Vector4i, VECTOR4I)
			VL_NOT_CASE(Plane, PLANE)
			VL_NOT_CASE(Quaternion, QUATERNION)
			VL_NOT_CASE(::AABB, AABB)
			VL_NOT_CASE(Basis, BASIS)
			VL_NOT_CASE(Transform3D, TRANSFORM3D)
			VL_NOT_CASE(Projection, PROJECTION)
			VL_NOT_CASE(Color, COLOR)
			VL_NOT_CASE(StringName, STRING_NAME)
			VL_NOT_CASE(NodePath, NODE_PATH)
			VL_NOT_CASE(::RID, RID)
			VL_NOT_CASE(Callable, CALLABLE)
			VL_NOT_CASE(Signal, SIGNAL)
			VL_NOT_CASE(Dictionary, DICTIONARY)
			VL_NOT_CASE(Array, ARRAY)
			VL_NOT_CASE(PackedByteArray, PACKED_BYTE_ARRAY)
			VL_NOT_CASE(PackedInt32Array, PACKED_INT32_ARRAY)
			VL_NOT_CASE(PackedInt64Array, PACKED_INT64_ARRAY)
			VL_NOT_CASE(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
			VL_NOT_CASE(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
			VL_NOT_CASE(PackedStringArray, PACKED_STRING_ARRAY)
			VL_NOT_CASE(PackedVector2Array, PACKED_VECTOR2_ARRAY)
			VL_NOT_CASE(PackedVector3Array, PACKED_VECTOR3_ARRAY)
			VL_NOT_CASE(PackedColorArray, PACKED_COLOR_ARRAY)
			VL_NOT_CASE(PackedVector4Array, PACKED_VECTOR4_ARRAY)
#undef VL_NOT_CASE
		default:
			break;
	}
	*static_cast<bool *>(r_ret) = zero;
}

// Ordering. Vectors compare component by component: the first pair that is
// not equal decides with the strict comparison (false for a NaN pair); when
// all earlier pairs are equal the last pair decides with the operator
// itself.
template <Variant::Operator OP>
struct OrderOp {
	template <typename C>
	static bool strict(C p_a, C p_b) {
		if constexpr (OP == Variant::OP_LESS || OP == Variant::OP_LESS_EQUAL) {
			return p_a < p_b;
		} else {
			return p_a > p_b;
		}
	}
	template <typename C>
	static bool full(C p_a, C p_b) {
		if constexpr (OP == Variant::OP_LESS) {
			return p_a < p_b;
		} else if constexpr (OP == Variant::OP_LESS_EQUAL) {
			return p_a <= p_b;
		} else if constexpr (OP == Variant::OP_GREATER) {
			return p_a > p_b;
		} else {
			return p_a >= p_b;
		}
	}
	static bool calc(const String &p_a, const String &p_b) { return full(p_a, p_b); }
	static bool calc(const ::RID &p_a, const ::RID &p_b) { return full(p_a.get_id(), p_b.get_id()); }
	// Names and Arrays have only a less-than; the other three follow from
	// it with swapped or negated operands.
	template <typename T>
	static bool derived(const T &p_a, const T &p_b) {
		if constexpr (OP == Variant::OP_LESS) {
			return p_a < p_b;
		} else if constexpr (OP == Variant::OP_LESS_EQUAL) {
			return !(p_b < p_a);
		} else if constexpr (OP == Variant::OP_GREATER) {
			return p_b < p_a;
		} else {
			return !(p_a < p_b);
		}
	}
	static bool calc(const StringName &p_a, const StringName &p_b) { return derived(p_a, p_b); }
	static bool calc(const Array &p_a, const Array &p_b) { return derived(p_a, p_b); }
	template <typename V>
	static bool calc(const V &p_a, const V &p_b) {
		constexpr int count = sizeof(V) / sizeof(p_a[0]);
		for (int i = 0; i < count - 1; i++) {
			if (!(p_a[i] == p_b[i])) {
				return strict(p_a[i], p_b[i]);
			}
		}
		return full(p_a[count - 1], p_b[count - 1]);
	}
};

template <typename T, Variant::Operator OP>
struct EvalOrder {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(OrderOp<OP>::calc(OpValue<T>::get(p_left), OpValue<T>::get(p_right)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = OrderOp<OP>::calc(OpValue<T>::get(*p_left), OpValue<T>::get(*p_right));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = OrderOp<OP>::calc(*static_cast<const T *>(p_left), *static_cast<const T *>(p_right));
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

template <typename T>
void register_order() {
	register_operator_evaluator<EvalOrder<T, Variant::OP_LESS>>(Variant::OP_LESS, OpValue<T>::type, OpValue<T>::type);
	register_operator_evaluator<EvalOrder<T, Variant::OP_LESS_EQUAL>>(Variant::OP_LESS_EQUAL, OpValue<T>::type, OpValue<T>::type);
	register_operator_evaluator<EvalOrder<T, Variant::OP_GREATER>>(Variant::OP_GREATER, OpValue<T>::type, OpValue<T>::type);
	register_operator_evaluator<EvalOrder<T, Variant::OP_GREATER_EQUAL>>(Variant::OP_GREATER_EQUAL, OpValue<T>::type, OpValue<T>::type);
}

template <typename T>
void register_equality() {
	register_operator_evaluator<EvalEqual<T, false>>(Variant::OP_EQUAL, OpValue<T>::type, OpValue<T>::type);
	register_operator_evaluator<EvalEqual<T, true>>(Variant::OP_NOT_EQUAL, OpValue<T>::type, OpValue<T>::type);
}

template <Variant::Type A, Variant::Type B>
void register_logic_pair() {
	register_operator_evaluator<EvalLogic<Variant::OP_AND, A, B>>(Variant::OP_AND, A, B);
	register_operator_evaluator<EvalLogic<Variant::OP_OR, A, B>>(Variant::OP_OR, A, B);
	register_operator_evaluator<EvalLogic<Variant::OP_XOR, A, B>>(Variant::OP_XOR, A, B);
}

template <Variant::Type A>
void register_logic_row() {
	register_logic_pair<A, Variant::NIL>();
	register_logic_pair<A, Variant::BOOL>();
	register_logic_pair<A, Variant::INT>();
	register_logic_pair<A, Variant::FLOAT>();
	register_logic_pair<A, Variant::OBJECT>();
}

template <int T>
void register_not() {
	if constexpr (T < Variant::VARIANT_MAX) {
		register_operator_evaluator<EvalNot<Variant::Type(T)>>(Variant::OP_NOT, Variant::Type(T), Variant::NIL);
		register_not<T + 1>();
	}
}

} //namespace

void register_comparison_operators() {
	register_equality<String>();
	register_equality<Vector2>();
	register_equality<Vector2i>();
	register_equality<Rect2>();
	register_equality<Rect2i>();
	register_equality<Vector3>();
	register_equality<Vector3i>();
	register_equality<Transform2D>();
	register_equality<Vector4>();
	register_equality<Vector4i>();
	register_equality<Plane>();
	register_equality<Quaternion>();
	register_equality<::AABB>();
	register_equality<Basis>();
	register_equality<Transform3D>();
	register_equality<Projection>();
	register_equality<Color>();
	register_equality<StringName>();
	register_equality<NodePath>();
	register_equality<::RID>();
	register_equality<Callable>();
	register_equality<Signal>();
	register_equality<Dictionary>();
	register_equality<Array>();
	register_equality<PackedByteArray>();
	register_equality<PackedInt32Array>();
	register_equality<PackedInt64Array>();
	register_equality<PackedFloat32Array>();
	register_equality<PackedFloat64Array>();
	register_equality<PackedStringArray>();
	register_equality<PackedVector2Array>();
	register_equality<PackedVector3Array>();
	register_equality<PackedColorArray>();
	register_equality<PackedVector4Array>();
	register_operator_evaluator<EvalEqual<String, false, StringName>>(Variant::OP_EQUAL, Variant::STRING, Variant::STRING_NAME);
	register_operator_evaluator<EvalEqual<String, true, StringName>>(Variant::OP_NOT_EQUAL, Variant::STRING, Variant::STRING_NAME);
	register_operator_evaluator<EvalEqual<StringName, false, String>>(Variant::OP_EQUAL, Variant::STRING_NAME, Variant::STRING);
	register_operator_evaluator<EvalEqual<StringName, true, String>>(Variant::OP_NOT_EQUAL, Variant::STRING_NAME, Variant::STRING);

	register_order<String>();
	register_order<::RID>();
	register_order<StringName>();
	register_order<Array>();
	register_order<Vector2>();
	register_order<Vector2i>();
	register_order<Vector3>();
	register_order<Vector3i>();
	register_order<Vector4>();
	register_order<Vector4i>();

	register_operator_evaluator<EvalObjectCompare<false>>(Variant::OP_EQUAL, Variant::OBJECT, Variant::OBJECT);
	register_operator_evaluator<EvalObjectCompare<true>>(Variant::OP_NOT_EQUAL, Variant::OBJECT, Variant::OBJECT);
	register_operator_evaluator<EvalObjectIsNull<true, false>>(Variant::OP_EQUAL, Variant::OBJECT, Variant::NIL);
	register_operator_evaluator<EvalObjectIsNull<false, false>>(Variant::OP_EQUAL, Variant::NIL, Variant::OBJECT);
	register_operator_evaluator<EvalObjectIsNull<true, true>>(Variant::OP_NOT_EQUAL, Variant::OBJECT, Variant::NIL);
	register_operator_evaluator<EvalObjectIsNull<false, true>>(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::OBJECT);

	// Nil equals only Nil.
	register_operator_evaluator<EvalAlwaysTrue>(Variant::OP_EQUAL, Variant::NIL, Variant::NIL);
	register_operator_evaluator<EvalAlwaysFalse>(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::NIL);
	for (int32_t i = Variant::BOOL; i < Variant::VARIANT_MAX; i++) {
		const Variant::Type type = Variant::Type(i);
		if (type == Variant::OBJECT) {
			continue;
		}
		register_operator_evaluator<EvalAlwaysFalse>(Variant::OP_EQUAL, Variant::NIL, type);
		register_operator_evaluator<EvalAlwaysFalse>(Variant::OP_EQUAL, type, Variant::NIL);
		register_operator_evaluator<EvalAlwaysTrue>(Variant::OP_NOT_EQUAL, Variant::NIL, type);
		register_operator_evaluator<EvalAlwaysTrue>(Variant::OP_NOT_EQUAL, type, Variant::NIL);
	}

	register_logic_row<Variant::NIL>();
	register_logic_row<Variant::BOOL>();
	register_logic_row<Variant::INT>();
	register_logic_row<Variant::FLOAT>();
	register_logic_row<Variant::OBJECT>();
	// Nil with Nil exists for "or" alone, and is always false.
	register_operator_evaluator(Variant::OP_AND, Variant::NIL, Variant::NIL, Variant::NIL, nullptr, nullptr, nullptr);
	register_operator_evaluator(Variant::OP_XOR, Variant::NIL, Variant::NIL, Variant::NIL, nullptr, nullptr, nullptr);
	register_operator_evaluator<EvalAlwaysFalse>(Variant::OP_OR, Variant::NIL, Variant::NIL);

	register_operator_evaluator<EvalAlwaysTrue>(Variant::OP_NOT, Variant::NIL, Variant::NIL);
	register_not<Variant::BOOL>();
}
