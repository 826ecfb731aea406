#include "core/variant/variant_op.h"

#include "core/object/object.h"
#include "core/variant/container_type_validate.h"

namespace {

// ---- Concatenation ----

// A new Array: typed like the left one only when both share one typing.
// Elements are value copies, so contained containers stay shared.
Array concat_arrays(const Array &p_left, const Array &p_right) {
	Array result;
	if (p_left.is_typed() && p_left.is_same_typed(p_right)) {
		result.set_typed(p_left.get_typed_builtin(), p_left.get_typed_class_name(), p_left.get_typed_script());
	}
	const int left_size = p_left.size();
	const int right_size = p_right.size();
	result.resize(left_size + right_size);
	for (int i = 0; i < left_size; i++) {
		result[i] = p_left[i];
	}
	for (int i = 0; i < right_size; i++) {
		result[left_size + i] = p_right[i];
	}
	return result;
}

struct EvalConcatArray {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(concat_arrays(*VariantInternal::get_array(&p_left), *VariantInternal::get_array(&p_right)));
		r_valid = true;
	}
	// Replaces the whole result, whatever it held.
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(concat_arrays(*VariantInternal::get_array(p_left), *VariantInternal::get_array(p_right)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<Array *>(r_ret) = concat_arrays(*static_cast<const Array *>(p_left), *static_cast<const Array *>(p_right));
	}
	static Variant::Type get_return_type() { return Variant::ARRAY; }
};

// The result starts as the left array, sharing its buffer; the append
// copies it, so neither operand changes.
template <typename T>
Vector<T> concat_packed(const Vector<T> &p_left, const Vector<T> &p_right) {
	Vector<T> result = p_left;
	result.append_array(p_right);
	return result;
}

template <typename T>
struct EvalConcatPacked {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(concat_packed(p_left.operator Vector<T>(), p_right.operator Vector<T>()));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(concat_packed(p_left->operator Vector<T>(), p_right->operator Vector<T>()));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<Vector<T> *>(r_ret) = concat_packed(*static_cast<const Vector<T> *>(p_left), *static_cast<const Vector<T> *>(p_right));
	}
	static Variant::Type get_return_type() { return type_of<Vector<T>>(); }
};

// ---- Containment in Dictionary and Array ----

// Whether an Array holds a value: a typed Array first checks (and may
// convert) the value as its element rule says; elements match when deeply
// equal, or when a String and a StringName have one text.
bool array_has(const Array &p_array, const Variant &p_value) {
	if (p_array.is_empty()) {
		return false;
	}
	Variant value = p_value;
	if (p_array.is_typed()) {
		ERR_FAIL_COND_V(!p_array.get_validator().validate(value, "find"), false);
	}
	const Variant::Type type = value.get_type();
	const bool is_text = type == Variant::STRING || type == Variant::STRING_NAME;
	const int size = p_array.size();
	for (int i = 0; i < size; i++) {
		const Variant &element = p_array[i];
		if (element.hash_compare(value)) {
			return true;
		}
		const Variant::Type element_type = element.get_type();
		if (is_text && element_type != type && (element_type == Variant::STRING || element_type == Variant::STRING_NAME)) {
			if (element.operator String() == value.operator String()) {
				return true;
			}
		}
	}
	return false;
}

struct InDictionary {
	typedef Dictionary Container;
	static bool calc(const Dictionary &p_dictionary, const Variant &p_key) { return p_dictionary.has(p_key); }
	static const Dictionary &get(const Variant *p_v) { return *VariantInternal::get_dictionary(p_v); }
	static constexpr Variant::Type type = Variant::DICTIONARY;
};

struct InArray {
	typedef Array Container;
	static bool calc(const Array &p_array, const Variant &p_value) { return array_has(p_array, p_value); }
	static const Array &get(const Variant *p_v) { return *VariantInternal::get_array(p_v); }
	static constexpr Variant::Type type = Variant::ARRAY;
};

// Any value in a Dictionary (a key test) or an Array (an element test). The
// pointer form wraps the bare left value into a value of its type first.
template <typename In, Variant::Type A>
struct EvalInContainer {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(In::calc(In::get(&p_right), p_left));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = In::calc(In::get(p_right), *p_left);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = In::calc(*static_cast<const typename In::Container *>(p_right), variant_from_bare<A>(p_left));
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

template <Variant::Type A>
struct RegisterInContainers {
	static void run() {
		register_operator_evaluator<EvalInContainer<InDictionary, A>>(Variant::OP_IN, A, Variant::DICTIONARY);
		register_operator_evaluator<EvalInContainer<InArray, A>>(Variant::OP_IN, A, Variant::ARRAY);
	}
};

// ---- Containment in packed arrays ----

// The left value converted to the element type.
template <typename E>
E to_element(int64_t p_value) {
	if constexpr (std::is_same_v<E, uint8_t>) {
		return uint8_t(uint64_t(p_value));
	} else if constexpr (std::is_same_v<E, int32_t>) {
		return int32_t(uint32_t(uint64_t(p_value)));
	} else {
		return E(p_value);
	}
}

// Floats truncate toward zero; outside the target range (or NaN) they give
// the most negative value of the 32- or 64-bit int.
inline int32_t truncate_to_int32(double p_value) {
	if (!(p_value > -2147483649.0 && p_value < 2147483648.0)) {
		return INT32_MIN;
	}
	return int32_t(p_value);
}

template <typename E>
E to_element(double p_value) {
	if constexpr (std::is_same_v<E, uint8_t>) {
		return uint8_t(uint32_t(truncate_to_int32(p_value)));
	} else if constexpr (std::is_same_v<E, int32_t>) {
		return truncate_to_int32(p_value);
	} else if constexpr (std::is_same_v<E, int64_t>) {
		if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
			return INT64_MIN;
		}
		return int64_t(p_value);
	} else {
		return E(p_value);
	}
}

template <typename E>
E to_element(const String &p_value) {
	return p_value;
}

template <typename E>
E to_element(const StringName &p_value) {
	return String(p_value);
}

template <typename E, typename V>
E to_element(const V &p_value) {
	return p_value;
}

// A scan of the raw elements, from the start: integers exactly, floats and
// vectors by IEEE equality (so NaN is never found).
template <typename E>
bool packed_has(const Vector<E> &p_array, const E &p_value) {
	const int64_t size = p_array.size();
	const E *elements = p_array.ptr();
	for (int64_t i = 0; i < size; i++) {
		if (elements[i] == p_value) {
			return true;
		}
	}
	return false;
}

template <typename A, typename E>
struct EvalInPacked {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(packed_has(p_right.operator Vector<E>(), to_element<E>(read_operand<A>(p_left))));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = packed_has(p_right->operator Vector<E>(), to_element<E>(read_operand<A>(*p_left)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = packed_has(*static_cast<const Vector<E> *>(p_right), to_element<E>(*static_cast<const A *>(p_left)));
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

template <typename A, typename E>
void register_in_packed() {
	register_operator_evaluator<EvalInPacked<A, E>>(Variant::OP_IN, type_of<A>(), type_of<Vector<E>>());
}

template <typename E>
void register_numbers_in_packed() {
	register_in_packed<int64_t, E>();
	register_in_packed<double, E>();
}

template <typename T>
void register_packed_concat() {
	register_operator_evaluator<EvalConcatPacked<T>>(Variant::OP_ADD, type_of<Vector<T>>(), type_of<Vector<T>>());
}

} //namespace

void register_container_operators() {
	register_operator_evaluator<EvalConcatArray>(Variant::OP_ADD, Variant::ARRAY, Variant::ARRAY);
	register_packed_concat<uint8_t>();
	register_packed_concat<int32_t>();
	register_packed_concat<int64_t>();
	register_packed_concat<float>();
	register_packed_concat<double>();
	register_packed_concat<String>();
	register_packed_concat<Vector2>();
	register_packed_concat<Vector3>();
	register_packed_concat<Color>();
	register_packed_concat<Vector4>();

	for_each_type<RegisterInContainers>();

	register_numbers_in_packed<uint8_t>();
	register_numbers_in_packed<int32_t>();
	register_numbers_in_packed<int64_t>();
	register_numbers_in_packed<float>();
	register_numbers_in_packed<double>();
	register_in_packed<String, String>();
	register_in_packed<StringName, String>();
	register_in_packed<Vector2, Vector2>();
	register_in_packed<Vector3, Vector3>();
	register_in_packed<Vector4, Vector4>();
	register_in_packed<Color, Color>();
}
