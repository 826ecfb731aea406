#pragma once

// The function tables through which every value of the built-in types is
// operated: filled once by setup_value_type_bindings at start-up, read-only
// for the rest of the process (from any thread). Nothing is looked up by
// name afterwards: every operation is one call through a pointer held here.

#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/vlextension_interface.h>
#include <velmor_cpp/variant/builtin_method_signatures.gen.h>
#include <velmor_cpp/variant/variant.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace velmor {

// Fetches every table entry, in the order the engine expects. Start-up runs
// it once, after every interface function has been loaded.
void setup_value_type_bindings();

namespace internal {

// One class's functions: from-variant constructor, constructors, destructor,
// built-in methods (fetch order), element accessors and operator
// evaluators (fetch order). Entries are stored as the engine answers them;
// a method entry may be null (missing or of another signature), which its
// wrapper reports when called.
template <int CONSTRUCTORS, int METHODS, int OPERATORS>
struct TypeBindingTable {
	static constexpr int CONSTRUCTOR_COUNT = CONSTRUCTORS;
	static constexpr int METHOD_COUNT = METHODS;
	static constexpr int OPERATOR_COUNT = OPERATORS;

	VLExtensionTypeFromVariantConstructorFunc from_variant_constructor;
	VLExtensionPtrConstructor constructors[CONSTRUCTORS];
	VLExtensionPtrDestructor destructor;
	VLExtensionPtrBuiltInMethod methods[METHODS];
	VLExtensionPtrIndexedSetter indexed_setter;
	VLExtensionPtrIndexedGetter indexed_getter;
	VLExtensionPtrKeyedSetter keyed_setter;
	VLExtensionPtrKeyedGetter keyed_getter;
	VLExtensionPtrKeyedChecker keyed_checker;
	VLExtensionPtrOperatorEvaluator operators[OPERATORS];
};

// An entry of a class's operator list: the operator and the right-hand type
// (NIL for none).
struct OperatorSignature {
	Variant::Operator op;
	Variant::Type right;
};

inline constexpr int TEXT_OPERATOR_COUNT = 58;
inline constexpr int HANDLE_OPERATOR_COUNT = 7;
inline constexpr int RID_OPERATOR_COUNT = 11;
inline constexpr int ARRAY_OPERATOR_COUNT = 12;
inline constexpr int PACKED_OPERATOR_COUNT = 8;
inline constexpr int TRANSFORMED_PACKED_OPERATOR_COUNT = 9;

extern TypeBindingTable<4, STRING_METHOD_COUNT, TEXT_OPERATOR_COUNT> string_bindings;
extern TypeBindingTable<3, STRING_NAME_METHOD_COUNT, TEXT_OPERATOR_COUNT> string_name_bindings;
extern TypeBindingTable<3, NODE_PATH_METHOD_COUNT, HANDLE_OPERATOR_COUNT> node_path_bindings;
extern TypeBindingTable<2, RID_METHOD_COUNT, RID_OPERATOR_COUNT> rid_bindings;
extern TypeBindingTable<3, CALLABLE_METHOD_COUNT, HANDLE_OPERATOR_COUNT> callable_bindings;
extern TypeBindingTable<3, SIGNAL_METHOD_COUNT, HANDLE_OPERATOR_COUNT> signal_bindings;
extern TypeBindingTable<3, DICTIONARY_METHOD_COUNT, HANDLE_OPERATOR_COUNT> dictionary_bindings;
extern TypeBindingTable<13, ARRAY_METHOD_COUNT, ARRAY_OPERATOR_COUNT> array_bindings;
extern TypeBindingTable<3, PACKED_BYTE_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_byte_array_bindings;
extern TypeBindingTable<3, PACKED_INT32_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_int32_array_bindings;
extern TypeBindingTable<3, PACKED_INT64_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_int64_array_bindings;
extern TypeBindingTable<3, PACKED_FLOAT32_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_float32_array_bindings;
extern TypeBindingTable<3, PACKED_FLOAT64_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_float64_array_bindings;
extern TypeBindingTable<3, PACKED_STRING_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_string_array_bindings;
extern TypeBindingTable<3, PACKED_VECTOR2_ARRAY_METHOD_COUNT, TRANSFORMED_PACKED_OPERATOR_COUNT> packed_vector2_array_bindings;
extern TypeBindingTable<3, PACKED_VECTOR3_ARRAY_METHOD_COUNT, TRANSFORMED_PACKED_OPERATOR_COUNT> packed_vector3_array_bindings;
extern TypeBindingTable<3, PACKED_COLOR_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_color_array_bindings;
extern TypeBindingTable<3, PACKED_VECTOR4_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_vector4_array_bindings;

// The Variant tables, by type code (entry 0 never filled).
extern VLExtensionVariantFromTypeConstructorFunc variant_from_value[Variant::VARIANT_MAX];
extern VLExtensionTypeFromVariantConstructorFunc value_from_variant[Variant::VARIANT_MAX];
// For extension code; the library itself never reads it.
extern VLExtensionVariantGetInternalPtrFunc variant_internal_getter[Variant::VARIANT_MAX];

// Whether a Variant of the type must be destroyed before it is overwritten.
extern const bool variant_owns_resources[Variant::VARIANT_MAX];

// Reports a call of a built-in method that the engine did not hand out.
void report_missing_builtin_method(const char *p_type, const char *p_method);

// A result slot as the engine writes it: a value of the result type made
// empty first; a truth value as one byte; an object as its engine pointer.
template <typename R>
struct BuiltinResult {
	R value{};
	void *slot() { return &value; }
	R get() { return static_cast<R &&>(value); }
};

template <>
struct BuiltinResult<bool> {
	uint8_t value = 0;
	void *slot() { return &value; }
	bool get() const { return value != 0; }
};

template <>
struct BuiltinResult<Wrapped *> {
	VLExtensionObjectPtr value = nullptr;
	void *slot() { return &value; }
	Wrapped *get() const { return get_object_instance_binding(value); }
};

// One call of a built-in method's pointer entry. A null entry (the engine
// did not hand it out) is reported and gives the result type's empty value.
template <typename R>
R call_builtin_method(VLExtensionPtrBuiltInMethod p_method, const char *p_type, const char *p_name, VLExtensionTypePtr p_base, const VLExtensionConstTypePtr *p_arguments, int p_argument_count) {
	if (p_method == nullptr) [[unlikely]] {
		report_missing_builtin_method(p_type, p_name);
		if constexpr (!std::is_void_v<R>) {
			return R();
		} else {
			return;
		}
	}
	if constexpr (std::is_void_v<R>) {
		p_method(p_base, p_arguments, nullptr, p_argument_count);
	} else {
		BuiltinResult<R> result;
		p_method(p_base, p_arguments, result.slot(), p_argument_count);
		return result.get();
	}
}

// A vararg method: every argument, the declared ones included, travels as a
// pointer to a Variant. p_arguments holds one spare element at its end.
template <typename R, size_t N>
R call_builtin_vararg(VLExtensionPtrBuiltInMethod p_method, const char *p_type, const char *p_name, VLExtensionTypePtr p_base, const Variant (&p_arguments)[N], size_t p_argument_count) {
	VLExtensionConstTypePtr pointers[N];
	for (size_t i = 0; i < N; i++) {
		pointers[i] = p_arguments[i]._native_ptr();
	}
	return call_builtin_method<R>(p_method, p_type, p_name, p_base, pointers, static_cast<int>(p_argument_count));
}

// Evaluates one operator entry into a result of type R (a truth value as
// one byte).
template <typename R>
R evaluate_operator(VLExtensionPtrOperatorEvaluator p_evaluator, VLExtensionConstTypePtr p_left, VLExtensionConstTypePtr p_right) {
	BuiltinResult<R> result;
	p_evaluator(p_left, p_right, result.slot());
	return result.get();
}

// A zeroed block for an element that the engine could not point to: the
// empty state of every built-in type. A value written through it is dropped
// at the next miss on the same thread.
template <typename T>
T &missing_element() {
	alignas(T) static thread_local uint8_t block[sizeof(T)];
	if constexpr (!std::is_trivially_destructible_v<T>) {
		static const uint8_t zeros[sizeof(T)] = {};
		if (std::memcmp(block, zeros, sizeof(T)) != 0) {
			reinterpret_cast<T *>(block)->~T();
		}
	}
	std::memset(block, 0, sizeof(T));
	return *reinterpret_cast<T *>(block);
}

} // namespace internal

} // namespace velmor
