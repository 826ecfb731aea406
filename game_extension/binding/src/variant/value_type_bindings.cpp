#include <velmor_cpp/variant/value_type_bindings.h>

#include "operator_lists.h"

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/string_name.h>

#include <cstdio>
#include <tuple>

namespace velmor {

namespace internal {

TypeBindingTable<4, STRING_METHOD_COUNT, TEXT_OPERATOR_COUNT> string_bindings;
TypeBindingTable<3, STRING_NAME_METHOD_COUNT, TEXT_OPERATOR_COUNT> string_name_bindings;
TypeBindingTable<3, NODE_PATH_METHOD_COUNT, HANDLE_OPERATOR_COUNT> node_path_bindings;
TypeBindingTable<2, RID_METHOD_COUNT, RID_OPERATOR_COUNT> rid_bindings;
TypeBindingTable<3, CALLABLE_METHOD_COUNT, HANDLE_OPERATOR_COUNT> callable_bindings;
TypeBindingTable<3, SIGNAL_METHOD_COUNT, HANDLE_OPERATOR_COUNT> signal_bindings;
TypeBindingTable<3, DICTIONARY_METHOD_COUNT, HANDLE_OPERATOR_COUNT> dictionary_bindings;
TypeBindingTable<13, ARRAY_METHOD_COUNT, ARRAY_OPERATOR_COUNT> array_bindings;
TypeBindingTable<3, PACKED_BYTE_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_byte_array_bindings;
TypeBindingTable<3, PACKED_INT32_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_int32_array_bindings;
TypeBindingTable<3, PACKED_INT64_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_int64_array_bindings;
TypeBindingTable<3, PACKED_FLOAT32_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_float32_array_bindings;
TypeBindingTable<3, PACKED_FLOAT64_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_float64_array_bindings;
TypeBindingTable<3, PACKED_STRING_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_string_array_bindings;
TypeBindingTable<3, PACKED_VECTOR2_ARRAY_METHOD_COUNT, TRANSFORMED_PACKED_OPERATOR_COUNT> packed_vector2_array_bindings;
TypeBindingTable<3, PACKED_VECTOR3_ARRAY_METHOD_COUNT, TRANSFORMED_PACKED_OPERATOR_COUNT> packed_vector3_array_bindings;
TypeBindingTable<3, PACKED_COLOR_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_color_array_bindings;
TypeBindingTable<3, PACKED_VECTOR4_ARRAY_METHOD_COUNT, PACKED_OPERATOR_COUNT> packed_vector4_array_bindings;

VLExtensionVariantFromTypeConstructorFunc variant_from_value[Variant::VARIANT_MAX];
VLExtensionTypeFromVariantConstructorFunc value_from_variant[Variant::VARIANT_MAX];
VLExtensionVariantGetInternalPtrFunc variant_internal_getter[Variant::VARIANT_MAX];

const bool variant_owns_resources[Variant::VARIANT_MAX] = {
	false, // NIL
	false, // BOOL
	false, // INT
	false, // FLOAT
	true, // STRING
	false, // VECTOR2
	false, // VECTOR2I
	false, // RECT2
	false, // RECT2I
	false, // VECTOR3
	false, // VECTOR3I
	true, // TRANSFORM2D
	false, // VECTOR4
	false, // VECTOR4I
	false, // PLANE
	false, // QUATERNION
	true, // AABB
	true, // BASIS
	true, // TRANSFORM3D
	true, // PROJECTION
	false, // COLOR
	true, // STRING_NAME
	true, // NODE_PATH
	false, // RID
	true, // OBJECT
	true, // CALLABLE
	true, // SIGNAL
	true, // DICTIONARY
	true, // ARRAY
	true, // PACKED_BYTE_ARRAY
	true, // PACKED_INT32_ARRAY
	true, // PACKED_INT64_ARRAY
	true, // PACKED_FLOAT32_ARRAY
	true, // PACKED_FLOAT64_ARRAY
	true, // PACKED_STRING_ARRAY
	true, // PACKED_VECTOR2_ARRAY
	true, // PACKED_VECTOR3_ARRAY
	true, // PACKED_COLOR_ARRAY
	true, // PACKED_VECTOR4_ARRAY
};

void report_missing_builtin_method(const char *p_type, const char *p_method) {
	char message[256];
	std::snprintf(message, sizeof(message), "Built-in method '%s.%s' is unavailable: the engine has no method of that name and signature.", p_type, p_method);
	err_print_error(p_method, __FILE__, __LINE__, "Parameter \"method\" is null.", message);
}

namespace {

// Which element accessors a class fetches.
enum AccessKind {
	ACCESS_NONE,
	ACCESS_INDEXED,
	ACCESS_INDEXED_AND_KEYED,
};

template <typename Table>
void fetch_constructors_and_destructor(Table &r_table, Variant::Type p_type, bool p_has_destructor) {
	for (int i = 0; i < Table::CONSTRUCTOR_COUNT; i++) {
		r_table.constructors[i] = variant_get_ptr_constructor(p_type, i);
	}
	if (p_has_destructor) {
		r_table.destructor = variant_get_ptr_destructor(p_type);
	}
}

// One class's step: from-variant constructor, constructors, destructor,
// methods in list order, element accessors, operators in list order.
template <typename Table, typename Operators>
void fetch_type_bindings(Table &r_table, Variant::Type p_type, const BuiltinMethodSignature *p_methods, const Operators &p_operators, AccessKind p_access, bool p_has_destructor = true) {
	static_assert(Table::OPERATOR_COUNT == static_cast<int>(std::tuple_size_v<decltype(p_operators.entries)>));

	r_table.from_variant_constructor = get_variant_to_type_constructor(p_type);
	fetch_constructors_and_destructor(r_table, p_type, p_has_destructor);

	for (int i = 0; i < Table::METHOD_COUNT; i++) {
		// A method the engine does not hand out stays null; its wrapper
		// reports when it is called.
		const StringName method_name(p_methods[i].name);
		r_table.methods[i] = variant_get_ptr_builtin_method(p_type, method_name._native_ptr(), p_methods[i].hash);
	}

	if (p_access != ACCESS_NONE) {
		r_table.indexed_setter = variant_get_ptr_indexed_setter(p_type);
		r_table.indexed_getter = variant_get_ptr_indexed_getter(p_type);
	}
	if (p_access == ACCESS_INDEXED_AND_KEYED) {
		r_table.keyed_setter = variant_get_ptr_keyed_setter(p_type);
		r_table.keyed_getter = variant_get_ptr_keyed_getter(p_type);
		r_table.keyed_checker = variant_get_ptr_keyed_checker(p_type);
	}

	for (int i = 0; i < Table::OPERATOR_COUNT; i++) {
		r_table.operators[i] = variant_get_ptr_operator_evaluator(p_operators.entries[i].op, p_type, p_operators.entries[i].right);
	}
}

} // namespace

} // namespace internal

void setup_value_type_bindings() {
	using namespace internal;

	for (uint32_t type = 1; type < Variant::VARIANT_MAX; type++) {
		variant_from_value[type] = get_variant_from_type_constructor(type);
		value_from_variant[type] = get_variant_to_type_constructor(type);
	}
	for (uint32_t type = 1; type < Variant::VARIANT_MAX; type++) {
		variant_internal_getter[type] = variant_get_ptr_internal_getter(type);
	}

	// Every method name below is made as a StringName, so StringName comes
	// first, and its step needs String's constructors and destructor.
	fetch_constructors_and_destructor(string_bindings, Variant::STRING, true);
	fetch_type_bindings(string_name_bindings, Variant::STRING_NAME, STRING_NAME_METHODS, STRING_NAME_OPERATORS, ACCESS_NONE);
	fetch_type_bindings(string_bindings, Variant::STRING, STRING_METHODS, STRING_OPERATORS, ACCESS_INDEXED);
	fetch_type_bindings(node_path_bindings, Variant::NODE_PATH, NODE_PATH_METHODS, NODE_PATH_OPERATORS, ACCESS_NONE);
	fetch_type_bindings(rid_bindings, Variant::RID, RID_METHODS, RID_OPERATORS, ACCESS_NONE, false);
	fetch_type_bindings(callable_bindings, Variant::CALLABLE, CALLABLE_METHODS, CALLABLE_OPERATORS, ACCESS_NONE);
	fetch_type_bindings(signal_bindings, Variant::SIGNAL, SIGNAL_METHODS, SIGNAL_OPERATORS, ACCESS_NONE);
	fetch_type_bindings(dictionary_bindings, Variant::DICTIONARY, DICTIONARY_METHODS, DICTIONARY_OPERATORS, ACCESS_INDEXED_AND_KEYED);
	fetch_type_bindings(array_bindings, Variant::ARRAY, ARRAY_METHODS, ARRAY_OPERATORS, ACCESS_INDEXED);
	fetch_type_bindings(packed_byte_array_bindings, Variant::PACKED_BYTE_ARRAY, PACKED_BYTE_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_BYTE_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_int32_array_bindings, Variant::PACKED_INT32_ARRAY, PACKED_INT32_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_INT32_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_int64_array_bindings, Variant::PACKED_INT64_ARRAY, PACKED_INT64_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_INT64_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_float32_array_bindings, Variant::PACKED_FLOAT32_ARRAY, PACKED_FLOAT32_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_FLOAT32_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_float64_array_bindings, Variant::PACKED_FLOAT64_ARRAY, PACKED_FLOAT64_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_FLOAT64_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_string_array_bindings, Variant::PACKED_STRING_ARRAY, PACKED_STRING_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_STRING_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_vector2_array_bindings, Variant::PACKED_VECTOR2_ARRAY, PACKED_VECTOR2_ARRAY_METHODS, PACKED_VECTOR2_ARRAY_OPERATORS, ACCESS_INDEXED);
	fetch_type_bindings(packed_vector3_array_bindings, Variant::PACKED_VECTOR3_ARRAY, PACKED_VECTOR3_ARRAY_METHODS, PACKED_VECTOR3_ARRAY_OPERATORS, ACCESS_INDEXED);
	fetch_type_bindings(packed_vector4_array_bindings, Variant::PACKED_VECTOR4_ARRAY, PACKED_VECTOR4_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_VECTOR4_ARRAY>, ACCESS_INDEXED);
	fetch_type_bindings(packed_color_array_bindings, Variant::PACKED_COLOR_ARRAY, PACKED_COLOR_ARRAY_METHODS, PACKED_OPERATORS<Variant::PACKED_COLOR_ARRAY>, ACCESS_INDEXED);
}

} // namespace velmor
