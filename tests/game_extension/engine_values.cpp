#include "engine_values.h"

#include "signature_hash.h"

#include "core/error/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_destruct.h"
#include "tools/method_signatures/expected_builtin_methods.gen.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <type_traits>
#include <utility>

namespace velmor_test {

namespace {

using builtin_method_signatures::EXPECTED_BUILTIN_METHOD_COUNT;
using builtin_method_signatures::EXPECTED_BUILTIN_METHODS;

EngineRecords records;
std::set<std::pair<uint32_t, std::string>> withheld_methods;
EngineReportHook report_hook = nullptr;

std::string utf8_of(const String &p_text) {
	return p_text.utf8().get_data();
}

// ---- Reports of the core ----

void forward_error(void *, const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool, ErrorHandlerType p_type) {
	if (report_hook != nullptr) {
		report_hook(p_type == ERROR_TYPE_WARNING ? "WARNING" : "ERROR", p_error, p_message, p_function, p_file, p_line);
	}
}

void forward_print(void *, const String &p_text, bool p_error, bool) {
	if (p_error && report_hook != nullptr) {
		report_hook("ERROR", utf8_of(p_text).c_str(), "", "", "", 0);
	}
}

ErrorHandlerRecord error_forwarder;
PrintHandlerList print_forwarder;

bool names_set_up_here = false;

void stop_engine_core() {
	remove_error_handler(&error_forwarder);
	remove_print_handler(&print_forwarder);
	unregister_operator_table();
	unregister_destructor_table();
	if (names_set_up_here) {
		StringName::cleanup();
	}
	logging_ready = false;
}

// The runtime reports a type or operator code out of range as an index
// error and answers null.
bool code_in_range(uint32_t p_code, uint32_t p_count, const char *p_function, const char *p_name, const char *p_count_name) {
	if (p_code < p_count) {
		return true;
	}
	err_print_index_error(p_function, __FILE__, __LINE__, p_code, p_count, p_name, p_count_name);
	return false;
}

// ---- Types by code ----

template <uint32_t TYPE>
struct CoreType;

#define VELMOR_CORE_TYPE(m_code, m_type) \
	template <> \
	struct CoreType<m_code> { \
		typedef m_type Type; \
	};
VELMOR_CORE_TYPE(Variant::STRING, String)
VELMOR_CORE_TYPE(Variant::VECTOR2, Vector2)
VELMOR_CORE_TYPE(Variant::VECTOR2I, Vector2i)
VELMOR_CORE_TYPE(Variant::RECT2, Rect2)
VELMOR_CORE_TYPE(Variant::RECT2I, Rect2i)
VELMOR_CORE_TYPE(Variant::VECTOR3, Vector3)
VELMOR_CORE_TYPE(Variant::VECTOR3I, Vector3i)
VELMOR_CORE_TYPE(Variant::TRANSFORM2D, Transform2D)
VELMOR_CORE_TYPE(Variant::VECTOR4, Vector4)
VELMOR_CORE_TYPE(Variant::VECTOR4I, Vector4i)
VELMOR_CORE_TYPE(Variant::PLANE, Plane)
VELMOR_CORE_TYPE(Variant::QUATERNION, Quaternion)
VELMOR_CORE_TYPE(Variant::AABB, ::AABB)
VELMOR_CORE_TYPE(Variant::BASIS, Basis)
VELMOR_CORE_TYPE(Variant::TRANSFORM3D, Transform3D)
VELMOR_CORE_TYPE(Variant::PROJECTION, Projection)
VELMOR_CORE_TYPE(Variant::COLOR, Color)
VELMOR_CORE_TYPE(Variant::STRING_NAME, StringName)
VELMOR_CORE_TYPE(Variant::NODE_PATH, NodePath)
VELMOR_CORE_TYPE(Variant::RID, ::RID)
VELMOR_CORE_TYPE(Variant::CALLABLE, Callable)
VELMOR_CORE_TYPE(Variant::SIGNAL, Signal)
VELMOR_CORE_TYPE(Variant::DICTIONARY, Dictionary)
VELMOR_CORE_TYPE(Variant::ARRAY, Array)
VELMOR_CORE_TYPE(Variant::PACKED_BYTE_ARRAY, PackedByteArray)
VELMOR_CORE_TYPE(Variant::PACKED_INT32_ARRAY, PackedInt32Array)
VELMOR_CORE_TYPE(Variant::PACKED_INT64_ARRAY, PackedInt64Array)
VELMOR_CORE_TYPE(Variant::PACKED_FLOAT32_ARRAY, PackedFloat32Array)
VELMOR_CORE_TYPE(Variant::PACKED_FLOAT64_ARRAY, PackedFloat64Array)
VELMOR_CORE_TYPE(Variant::PACKED_STRING_ARRAY, PackedStringArray)
VELMOR_CORE_TYPE(Variant::PACKED_VECTOR2_ARRAY, PackedVector2Array)
VELMOR_CORE_TYPE(Variant::PACKED_VECTOR3_ARRAY, PackedVector3Array)
VELMOR_CORE_TYPE(Variant::PACKED_COLOR_ARRAY, PackedColorArray)
VELMOR_CORE_TYPE(Variant::PACKED_VECTOR4_ARRAY, PackedVector4Array)
#undef VELMOR_CORE_TYPE

// A value of a type crossing in the interface's layout: truth values as one
// byte, integers and reals at 64 bits, objects as their pointer, every other
// type as itself.
template <uint32_t TYPE>
void variant_from_type(VLExtensionUninitializedVariantPtr r_dest, VLExtensionTypePtr p_value) {
	if constexpr (TYPE == Variant::BOOL) {
		new (r_dest) Variant(*static_cast<const uint8_t *>(p_value) != 0);
	} else if constexpr (TYPE == Variant::INT) {
		new (r_dest) Variant(*static_cast<const int64_t *>(p_value));
	} else if constexpr (TYPE == Variant::FLOAT) {
		new (r_dest) Variant(*static_cast<const double *>(p_value));
	} else if constexpr (TYPE == Variant::OBJECT) {
		new (r_dest) Variant(*static_cast<Object *const *>(p_value));
	} else {
		new (r_dest) Variant(*static_cast<const typename CoreType<TYPE>::Type *>(p_value));
	}
}

template <uint32_t TYPE>
void type_from_variant(VLExtensionUninitializedTypePtr r_dest, VLExtensionVariantPtr p_variant) {
	const Variant &variant = *static_cast<const Variant *>(p_variant);
	if constexpr (TYPE == Variant::BOOL) {
		*static_cast<uint8_t *>(r_dest) = variant.operator bool() ? 1 : 0;
	} else if constexpr (TYPE == Variant::INT) {
		*static_cast<int64_t *>(r_dest) = variant.operator int64_t();
	} else if constexpr (TYPE == Variant::FLOAT) {
		*static_cast<double *>(r_dest) = variant.operator double();
	} else if constexpr (TYPE == Variant::OBJECT) {
		*static_cast<Object **>(r_dest) = variant.operator Object *();
	} else if constexpr (TYPE == Variant::NODE_PATH) {
		// The core's Variant reads a path only out of a path value.
		new (r_dest) NodePath(variant.get_type() == Variant::NODE_PATH ? *VariantInternal::get_node_path(&variant) : NodePath());
	} else {
		typedef typename CoreType<TYPE>::Type Value;
		new (r_dest) Value(variant.operator Value());
	}
}

template <size_t... I>
VLExtensionVariantFromTypeConstructorFunc variant_from_type_at(uint32_t p_type, std::index_sequence<I...>) {
	static const VLExtensionVariantFromTypeConstructorFunc table[] = { nullptr, &variant_from_type<I + 1>... };
	return table[p_type];
}

template <size_t... I>
VLExtensionTypeFromVariantConstructorFunc type_from_variant_at(uint32_t p_type, std::index_sequence<I...>) {
	static const VLExtensionTypeFromVariantConstructorFunc table[] = { nullptr, &type_from_variant<I + 1>... };
	return table[p_type];
}

typedef std::make_index_sequence<Variant::VARIANT_MAX - 1> EveryValueType;

VLExtensionVariantFromTypeConstructorFunc get_variant_from_type_constructor(VLExtensionVariantType p_type) {
	if (p_type == Variant::NIL || p_type >= Variant::VARIANT_MAX) {
		ERR_PRINT("Getting Variant conversion function with invalid type");
		return nullptr;
	}
	return variant_from_type_at(p_type, EveryValueType());
}

VLExtensionTypeFromVariantConstructorFunc get_variant_to_type_constructor(VLExtensionVariantType p_type) {
	if (p_type == Variant::NIL || p_type >= Variant::VARIANT_MAX) {
		ERR_PRINT("Getting Variant conversion function with invalid type");
		return nullptr;
	}
	return type_from_variant_at(p_type, EveryValueType());
}

// Extension code may read a Variant's payload through these; the library
// never does, so the core serves none.
void *unserved_internal_getter(VLExtensionVariantPtr) {
	records.unserved_builtin_calls.push_back("<internal getter>");
	return nullptr;
}

VLExtensionVariantGetInternalPtrFunc variant_get_ptr_internal_getter(VLExtensionVariantType p_type) {
	if (p_type == Variant::NIL || p_type >= Variant::VARIANT_MAX) {
		ERR_PRINT("Getting Variant get internal pointer function with invalid type.");
		return nullptr;
	}
	return unserved_internal_getter;
}

// ---- Constructors and destructors ----

template <typename T>
const T &arg(const VLExtensionConstTypePtr *p_args, int p_index) {
	return *static_cast<const T *>(p_args[p_index]);
}

template <typename T>
void construct_default(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *) {
	new (r_base) T();
}

template <typename T>
void construct_copy(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	new (r_base) T(arg<T>(p_args, 0));
}

// A value of one type made from another, as the core's Variant converts it.
template <typename T, typename From>
void construct_converted(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	if constexpr (std::is_same_v<T, NodePath>) {
		new (r_base) NodePath(arg<From>(p_args, 0));
	} else {
		new (r_base) T(Variant(arg<From>(p_args, 0)).operator T());
	}
}

// An object argument is the address of the engine object pointer, or null.
Object *object_arg(const VLExtensionConstTypePtr *p_args, int p_index) {
	return p_args[p_index] != nullptr ? arg<Object *>(p_args, p_index) : nullptr;
}

void construct_callable(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	new (r_base) Callable(object_arg(p_args, 0), arg<StringName>(p_args, 1));
}

void construct_signal(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	new (r_base) Signal(object_arg(p_args, 0), arg<StringName>(p_args, 1));
}

void construct_typed_array(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	new (r_base) Array(arg<Array>(p_args, 0), uint32_t(arg<int64_t>(p_args, 1)), arg<StringName>(p_args, 2), arg<Variant>(p_args, 3));
}

void construct_typed_dictionary(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	new (r_base) Dictionary(arg<Dictionary>(p_args, 0), uint32_t(arg<int64_t>(p_args, 1)), arg<StringName>(p_args, 2), arg<Variant>(p_args, 3),
			uint32_t(arg<int64_t>(p_args, 4)), arg<StringName>(p_args, 5), arg<Variant>(p_args, 6));
}

const std::map<uint32_t, std::vector<VLExtensionPtrConstructor>> &constructor_table() {
	static const std::map<uint32_t, std::vector<VLExtensionPtrConstructor>> table = {
		{ Variant::STRING, { construct_default<String>, construct_copy<String>, construct_converted<String, StringName>, construct_converted<String, NodePath> } },
		{ Variant::STRING_NAME, { construct_default<StringName>, construct_copy<StringName>, construct_converted<StringName, String> } },
		{ Variant::NODE_PATH, { construct_default<NodePath>, construct_copy<NodePath>, construct_converted<NodePath, String> } },
		{ Variant::RID, { construct_default<::RID>, construct_copy<::RID> } },
		{ Variant::CALLABLE, { construct_default<Callable>, construct_copy<Callable>, construct_callable } },
		{ Variant::SIGNAL, { construct_default<Signal>, construct_copy<Signal>, construct_signal } },
		{ Variant::DICTIONARY, { construct_default<Dictionary>, construct_copy<Dictionary>, construct_typed_dictionary } },
		{ Variant::ARRAY, { construct_default<Array>, construct_copy<Array>, construct_typed_array,
								  construct_converted<Array, PackedByteArray>, construct_converted<Array, PackedInt32Array>,
								  construct_converted<Array, PackedInt64Array>, construct_converted<Array, PackedFloat32Array>,
								  construct_converted<Array, PackedFloat64Array>, construct_converted<Array, PackedStringArray>,
								  construct_converted<Array, PackedVector2Array>, construct_converted<Array, PackedVector3Array>,
								  construct_converted<Array, PackedColorArray>, construct_converted<Array, PackedVector4Array> } },
#define VELMOR_PACKED_CONSTRUCTORS(m_code, m_type) \
	{ m_code, { construct_default<m_type>, construct_copy<m_type>, construct_converted<m_type, Array> } }
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_BYTE_ARRAY, PackedByteArray),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_INT32_ARRAY, PackedInt32Array),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_INT64_ARRAY, PackedInt64Array),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_FLOAT32_ARRAY, PackedFloat32Array),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_FLOAT64_ARRAY, PackedFloat64Array),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_STRING_ARRAY, PackedStringArray),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_VECTOR2_ARRAY, PackedVector2Array),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_VECTOR3_ARRAY, PackedVector3Array),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_COLOR_ARRAY, PackedColorArray),
		VELMOR_PACKED_CONSTRUCTORS(Variant::PACKED_VECTOR4_ARRAY, PackedVector4Array),
#undef VELMOR_PACKED_CONSTRUCTORS
	};
	return table;
}

VLExtensionPtrConstructor variant_get_ptr_constructor(VLExtensionVariantType p_type, int32_t p_constructor) {
	if (!code_in_range(p_type, Variant::VARIANT_MAX, __FUNCTION__, "p_type", "Variant::VARIANT_MAX")) {
		return nullptr;
	}
	const auto found = constructor_table().find(p_type);
	const int count = found != constructor_table().end() ? int(found->second.size()) : 0;
	ERR_FAIL_INDEX_V(p_constructor, count, nullptr);
	return found->second[p_constructor];
}

// The interface's destructors accept the all-zero block (what a moved-from
// value of the library leaves) as the type's empty state; the core's own
// Array and Dictionary destructors report a missing record, so those two
// are served through a check.
template <typename T>
void destroy_accepting_empty(VLExtensionTypePtr p_base) {
	static const uint8_t zero[sizeof(T)] = {};
	if (std::memcmp(p_base, zero, sizeof(T)) != 0) {
		static_cast<T *>(p_base)->~T();
	}
}

VLExtensionPtrDestructor variant_get_ptr_destructor(VLExtensionVariantType p_type) {
	switch (p_type) {
		case Variant::ARRAY:
			return &destroy_accepting_empty<Array>;
		case Variant::DICTIONARY:
			return &destroy_accepting_empty<Dictionary>;
		default:
			return Variant::get_ptr_destructor(Variant::Type(p_type));
	}
}

VLExtensionPtrOperatorEvaluator variant_get_ptr_operator_evaluator(VLExtensionVariantOperator p_operator, VLExtensionVariantType p_type_a, VLExtensionVariantType p_type_b) {
	if (!code_in_range(p_operator, Variant::OP_MAX, __FUNCTION__, "p_operator", "Variant::OP_MAX") ||
			!code_in_range(p_type_a, Variant::VARIANT_MAX, __FUNCTION__, "p_type_a", "Variant::VARIANT_MAX") ||
			!code_in_range(p_type_b, Variant::VARIANT_MAX, __FUNCTION__, "p_type_b", "Variant::VARIANT_MAX")) {
		return nullptr;
	}
	return Variant::get_ptr_operator_evaluator(Variant::Operator(p_operator), Variant::Type(p_type_a), Variant::Type(p_type_b));
}

// The element accessors of the containers serve extension code; the
// library never calls them.
void unserved_indexed_setter(VLExtensionTypePtr, VLExtensionInt, VLExtensionConstTypePtr) {
	records.unserved_builtin_calls.push_back("<indexed setter>");
}
void unserved_indexed_getter(VLExtensionConstTypePtr, VLExtensionInt, VLExtensionTypePtr) {
	records.unserved_builtin_calls.push_back("<indexed getter>");
}
void unserved_keyed_setter(VLExtensionTypePtr, VLExtensionConstTypePtr, VLExtensionConstTypePtr) {
	records.unserved_builtin_calls.push_back("<keyed setter>");
}
void unserved_keyed_getter(VLExtensionConstTypePtr, VLExtensionConstTypePtr, VLExtensionTypePtr) {
	records.unserved_builtin_calls.push_back("<keyed getter>");
}
uint32_t unserved_keyed_checker(VLExtensionConstVariantPtr, VLExtensionConstVariantPtr) {
	records.unserved_builtin_calls.push_back("<keyed checker>");
	return 0;
}

bool has_indexed_access(VLExtensionVariantType p_type) {
	return p_type == Variant::STRING || p_type == Variant::DICTIONARY || p_type == Variant::ARRAY || (p_type >= Variant::PACKED_BYTE_ARRAY && p_type < Variant::VARIANT_MAX);
}

VLExtensionPtrIndexedSetter variant_get_ptr_indexed_setter(VLExtensionVariantType p_type) {
	return has_indexed_access(p_type) ? unserved_indexed_setter : nullptr;
}
VLExtensionPtrIndexedGetter variant_get_ptr_indexed_getter(VLExtensionVariantType p_type) {
	return has_indexed_access(p_type) ? unserved_indexed_getter : nullptr;
}
VLExtensionPtrKeyedSetter variant_get_ptr_keyed_setter(VLExtensionVariantType p_type) {
	return p_type == Variant::DICTIONARY ? unserved_keyed_setter : nullptr;
}
VLExtensionPtrKeyedGetter variant_get_ptr_keyed_getter(VLExtensionVariantType p_type) {
	return p_type == Variant::DICTIONARY ? unserved_keyed_getter : nullptr;
}
VLExtensionPtrKeyedChecker variant_get_ptr_keyed_checker(VLExtensionVariantType p_type) {
	return p_type == Variant::DICTIONARY ? unserved_keyed_checker : nullptr;
}

// ---- Built-in methods ----

// A served method's own signature, written out here independently of the
// generated list, so that a wrong hash in the library's table shows.
struct ServedSignature {
	bool is_const;
	bool is_static;
	bool has_return;
	uint32_t return_type;
	std::vector<uint32_t> arguments;
};

uint32_t served_signature_hash(const ServedSignature &p_signature) {
	return signature_hash(p_signature.is_const, p_signature.is_static, false, p_signature.has_return, p_signature.return_type, p_signature.arguments);
}

struct ServedMethod {
	ServedSignature signature;
	VLExtensionPtrBuiltInMethod call;
};

template <typename T>
T &base(VLExtensionTypePtr p_base) {
	return *static_cast<T *>(p_base);
}

template <typename T>
void result(VLExtensionTypePtr r_return, const T &p_value) {
	*static_cast<T *>(r_return) = p_value;
}

void result_bool(VLExtensionTypePtr r_return, bool p_value) {
	*static_cast<uint8_t *>(r_return) = p_value ? 1 : 0;
}

constexpr uint32_t NIL = Variant::NIL;
constexpr uint32_t BOOL = Variant::BOOL;
constexpr uint32_t INT = Variant::INT;
constexpr uint32_t FLOAT = Variant::FLOAT;
constexpr uint32_t STRING = Variant::STRING;

typedef std::map<std::pair<uint32_t, std::string>, ServedMethod> ServedMethods;

// "size" of every packed array, and "push_back" of those whose element
// crosses as itself.
template <typename T>
void add_packed_methods(ServedMethods &r_table, uint32_t p_type, uint32_t p_element_type) {
	r_table[{ p_type, "size" }] = { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
									   result<int64_t>(r, base<Vector<T>>(b).size());
								   } };
	if (p_element_type != NIL) {
		r_table[{ p_type, "push_back" }] = { { false, false, true, BOOL, { p_element_type } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
												result_bool(r, base<Vector<T>>(b).push_back(arg<T>(a, 0)));
											} };
	}
}

const ServedMethods &served_methods() {
	static const ServedMethods table = [] {
		ServedMethods methods = {
		{ { Variant::STRING, "length" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<String>(b).length());
		 } } },
		{ { Variant::STRING, "is_empty" }, { { true, false, true, BOOL, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result_bool(r, base<String>(b).is_empty());
		 } } },
		{ { Variant::STRING, "substr" }, { { true, false, true, STRING, { INT, INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<String>(r, base<String>(b).substr(int(arg<int64_t>(a, 0)), int(arg<int64_t>(a, 1))));
		 } } },
		{ { Variant::STRING, "begins_with" }, { { true, false, true, BOOL, { STRING } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result_bool(r, base<String>(b).begins_with(arg<String>(a, 0)));
		 } } },
		{ { Variant::STRING, "find" }, { { true, false, true, INT, { STRING, INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<String>(b).find(arg<String>(a, 0), int(arg<int64_t>(a, 1))));
		 } } },
		{ { Variant::STRING, "to_upper" }, { { true, false, true, STRING, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<String>(r, base<String>(b).to_upper());
		 } } },
		{ { Variant::STRING, "hash" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<String>(b).hash()));
		 } } },
		{ { Variant::STRING, "num" }, { { false, true, true, STRING, { FLOAT, INT } }, [](VLExtensionTypePtr, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<String>(r, String::num(arg<double>(a, 0), int(arg<int64_t>(a, 1))));
		 } } },
		{ { Variant::STRING, "num_scientific" }, { { false, true, true, STRING, { FLOAT } }, [](VLExtensionTypePtr, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<String>(r, String::num_scientific(arg<double>(a, 0)));
		 } } },
		{ { Variant::STRING, "num_int64" }, { { false, true, true, STRING, { INT, INT, BOOL } }, [](VLExtensionTypePtr, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<String>(r, String::num_int64(arg<int64_t>(a, 0), int(arg<int64_t>(a, 1)), arg<uint8_t>(a, 2) != 0));
		 } } },
		{ { Variant::STRING, "num_uint64" }, { { false, true, true, STRING, { INT, INT, BOOL } }, [](VLExtensionTypePtr, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<String>(r, String::num_uint64(uint64_t(arg<int64_t>(a, 0)), int(arg<int64_t>(a, 1)), arg<uint8_t>(a, 2) != 0));
		 } } },
		{ { Variant::STRING, "chr" }, { { false, true, true, STRING, { INT } }, [](VLExtensionTypePtr, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 String text;
			 const char32_t code = char32_t(uint32_t(arg<int64_t>(a, 0)));
			 text.append_utf32(Span<char32_t>(&code, 1));
			 result<String>(r, text);
		 } } },
		{ { Variant::STRING, "format" }, { { true, false, true, STRING, { NIL, STRING } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<String>(r, base<String>(b).format(arg<Variant>(a, 0), arg<String>(a, 1)));
		 } } },
		{ { Variant::STRING_NAME, "hash" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<StringName>(b).hash()));
		 } } },
		{ { Variant::DICTIONARY, "has" }, { { true, false, true, BOOL, { NIL } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result_bool(r, base<Dictionary>(b).has(arg<Variant>(a, 0)));
		 } } },
		{ { Variant::STRING_NAME, "length" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, String(base<StringName>(b)).length());
		 } } },
		{ { Variant::ARRAY, "size" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<Array>(b).size());
		 } } },
		{ { Variant::ARRAY, "get_typed_builtin" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<Array>(b).get_typed_builtin()));
		 } } },
		{ { Variant::ARRAY, "push_back" }, { { false, false, false, NIL, { NIL } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr, int) {
			 base<Array>(b).push_back(arg<Variant>(a, 0));
		 } } },
		{ { Variant::ARRAY, "resize" }, { { false, false, true, INT, { INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<Array>(b).resize(int(arg<int64_t>(a, 0)))));
		 } } },
		{ { Variant::DICTIONARY, "size" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<Dictionary>(b).size());
		 } } },
		{ { Variant::DICTIONARY, "set" }, { { false, false, true, BOOL, { NIL, NIL } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result_bool(r, base<Dictionary>(b).set(arg<Variant>(a, 0), arg<Variant>(a, 1)));
		 } } },
		{ { Variant::PACKED_BYTE_ARRAY, "size" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<PackedByteArray>(b).size());
		 } } },
		{ { Variant::PACKED_BYTE_ARRAY, "resize" }, { { false, false, true, INT, { INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<PackedByteArray>(b).resize(arg<int64_t>(a, 0))));
		 } } },
		{ { Variant::PACKED_INT32_ARRAY, "size" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<PackedInt32Array>(b).size());
		 } } },
		{ { Variant::PACKED_INT32_ARRAY, "push_back" }, { { false, false, true, BOOL, { INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result_bool(r, base<PackedInt32Array>(b).push_back(int32_t(arg<int64_t>(a, 0))));
		 } } },
		{ { Variant::PACKED_FLOAT32_ARRAY, "size" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<PackedFloat32Array>(b).size());
		 } } },
		{ { Variant::PACKED_FLOAT32_ARRAY, "push_back" }, { { false, false, true, BOOL, { FLOAT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result_bool(r, base<PackedFloat32Array>(b).push_back(float(arg<double>(a, 0))));
		 } } },
		{ { Variant::PACKED_FLOAT32_ARRAY, "resize" }, { { false, false, true, INT, { INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<PackedFloat32Array>(b).resize(arg<int64_t>(a, 0))));
		 } } },
		{ { Variant::PACKED_FLOAT32_ARRAY, "get" }, { { true, false, true, FLOAT, { INT } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 const PackedFloat32Array &array = base<PackedFloat32Array>(b);
			 const int64_t index = arg<int64_t>(a, 0);
			 result<double>(r, index >= 0 && index < array.size() ? double(array[index]) : 0.0);
		 } } },
		{ { Variant::PACKED_STRING_ARRAY, "size" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, base<PackedStringArray>(b).size());
		 } } },
		{ { Variant::PACKED_STRING_ARRAY, "push_back" }, { { false, false, true, BOOL, { STRING } }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r, int) {
			 result_bool(r, base<PackedStringArray>(b).push_back(arg<String>(a, 0)));
		 } } },
		{ { Variant::RID, "get_id" }, { { true, false, true, INT, {} }, [](VLExtensionTypePtr b, const VLExtensionConstTypePtr *, VLExtensionTypePtr r, int) {
			 result<int64_t>(r, int64_t(base<::RID>(b).get_id()));
		 } } },
		};
		add_packed_methods<int64_t>(methods, Variant::PACKED_INT64_ARRAY, Variant::INT);
		add_packed_methods<double>(methods, Variant::PACKED_FLOAT64_ARRAY, Variant::FLOAT);
		add_packed_methods<Vector2>(methods, Variant::PACKED_VECTOR2_ARRAY, Variant::VECTOR2);
		add_packed_methods<Vector3>(methods, Variant::PACKED_VECTOR3_ARRAY, Variant::VECTOR3);
		add_packed_methods<Color>(methods, Variant::PACKED_COLOR_ARRAY, Variant::COLOR);
		add_packed_methods<Vector4>(methods, Variant::PACKED_VECTOR4_ARRAY, Variant::VECTOR4);
		return methods;
	}();
	return table;
}

// One recording stub per expected method, so that a call names what it
// reached.
template <size_t I>
void unserved_builtin_method(VLExtensionTypePtr, const VLExtensionConstTypePtr *, VLExtensionTypePtr, int) {
	records.unserved_builtin_calls.push_back(EXPECTED_BUILTIN_METHODS[I].name);
}

template <size_t... I>
VLExtensionPtrBuiltInMethod unserved_builtin_method_at(size_t p_index, std::index_sequence<I...>) {
	static const VLExtensionPtrBuiltInMethod table[] = { &unserved_builtin_method<I>... };
	return table[p_index];
}

VLExtensionPtrBuiltInMethod variant_get_ptr_builtin_method(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_method, VLExtensionInt p_hash) {
	if (!code_in_range(p_type, Variant::VARIANT_MAX, __FUNCTION__, "p_type", "Variant::VARIANT_MAX")) {
		return nullptr;
	}
	const std::string name = utf8_of(String(*static_cast<const StringName *>(p_method)));
	const uint32_t hash = uint32_t(uint64_t(p_hash));

	BuiltinMethodFetch fetch;
	fetch.type = p_type;
	fetch.name = name;
	fetch.hash = hash;

	int expected_index = -1;
	for (int i = 0; i < EXPECTED_BUILTIN_METHOD_COUNT; i++) {
		if (EXPECTED_BUILTIN_METHODS[i].type == p_type && name == EXPECTED_BUILTIN_METHODS[i].name && EXPECTED_BUILTIN_METHODS[i].hash == hash) {
			expected_index = i;
			break;
		}
	}
	fetch.expected = expected_index >= 0;

	if (expected_index < 0 || withheld_methods.count({ p_type, name }) != 0) {
		records.builtin_method_fetches.push_back(fetch);
		ERR_PRINT(String("Error getting method ") + String::from_utf8(name.c_str()) + ", missing or hash mismatch.");
		return nullptr;
	}

	const auto served = served_methods().find({ p_type, name });
	if (served != served_methods().end()) {
		fetch.served = true;
		if (served_signature_hash(served->second.signature) != hash) {
			records.signature_mismatches.push_back(name);
		}
		records.builtin_method_fetches.push_back(fetch);
		return served->second.call;
	}
	records.builtin_method_fetches.push_back(fetch);
	return unserved_builtin_method_at(size_t(expected_index), std::make_index_sequence<EXPECTED_BUILTIN_METHOD_COUNT>());
}

// ---- Variants ----

Variant &variant(VLExtensionVariantPtr p_value) {
	return *static_cast<Variant *>(p_value);
}

const Variant &variant(VLExtensionConstVariantPtr p_value) {
	return *static_cast<const Variant *>(p_value);
}

void variant_new_copy(VLExtensionUninitializedVariantPtr r_dest, VLExtensionConstVariantPtr p_src) {
	new (r_dest) Variant(variant(p_src));
}

void variant_new_nil(VLExtensionUninitializedVariantPtr r_dest) {
	new (r_dest) Variant();
}

void variant_destroy(VLExtensionVariantPtr p_self) {
	variant(p_self).~Variant();
}

void variant_evaluate(VLExtensionVariantOperator p_op, VLExtensionConstVariantPtr p_a, VLExtensionConstVariantPtr p_b, VLExtensionUninitializedVariantPtr r_return, VLExtensionBool *r_valid) {
	Variant *ret = new (r_return) Variant();
	if (!code_in_range(p_op, Variant::OP_MAX, __FUNCTION__, "p_op", "Variant::OP_MAX")) {
		*r_valid = 0;
		return;
	}
	bool valid = false;
	Variant::evaluate(Variant::Operator(p_op), variant(p_a), variant(p_b), *ret, valid);
	*r_valid = valid ? 1 : 0;
}

VLExtensionInt variant_hash(VLExtensionConstVariantPtr p_self) {
	return variant(p_self).hash();
}

VLExtensionInt variant_recursive_hash(VLExtensionConstVariantPtr p_self, VLExtensionInt p_recursion_count) {
	return variant(p_self).recursive_hash(int32_t(p_recursion_count));
}

VLExtensionBool variant_hash_compare(VLExtensionConstVariantPtr p_self, VLExtensionConstVariantPtr p_other) {
	return variant(p_self).hash_compare(variant(p_other)) ? 1 : 0;
}

VLExtensionBool variant_booleanize(VLExtensionConstVariantPtr p_self) {
	return variant(p_self).booleanize() ? 1 : 0;
}

void variant_duplicate(VLExtensionConstVariantPtr p_self, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool p_deep) {
	new (r_ret) Variant(variant(p_self).duplicate(p_deep != 0));
}

void variant_stringify(VLExtensionConstVariantPtr p_self, VLExtensionUninitializedStringPtr r_ret) {
	new (r_ret) String(variant(p_self).stringify());
}

VLExtensionVariantType variant_get_type(VLExtensionConstVariantPtr p_self) {
	return VLExtensionVariantType(variant(p_self).get_type());
}

VLObjectInstanceID variant_get_object_instance_id(VLExtensionConstVariantPtr p_self) {
	const Variant &value = variant(p_self);
	return value.get_type() == Variant::OBJECT ? uint64_t(value.operator ObjectID()) : 0;
}

void variant_get_type_name(VLExtensionVariantType p_type, VLExtensionUninitializedStringPtr r_name) {
	new (r_name) String(Variant::get_type_name(Variant::Type(p_type)));
}

VLExtensionBool variant_can_convert(VLExtensionVariantType p_from, VLExtensionVariantType p_to) {
	return Variant::can_convert(Variant::Type(p_from), Variant::Type(p_to)) ? 1 : 0;
}

VLExtensionBool variant_can_convert_strict(VLExtensionVariantType p_from, VLExtensionVariantType p_to) {
	return Variant::can_convert_strict(Variant::Type(p_from), Variant::Type(p_to)) ? 1 : 0;
}

// ---- Strings and names ----

String &string(VLExtensionStringPtr p_self) {
	return *static_cast<String *>(p_self);
}

const String &string(VLExtensionConstStringPtr p_self) {
	return *static_cast<const String *>(p_self);
}

template <typename T>
int64_t text_length(const T *p_text) {
	int64_t length = 0;
	while (p_text[length] != 0) {
		length++;
	}
	return length;
}

// A length in the text's units; negative (or past a zero unit) means up to
// the terminator.
template <typename T>
int64_t bounded_length(const T *p_text, int64_t p_length) {
	if (p_length < 0) {
		return text_length(p_text);
	}
	int64_t length = 0;
	while (length < p_length && p_text[length] != 0) {
		length++;
	}
	return length;
}

String latin1(const char *p_text, int64_t p_length) {
	String text;
	if (p_text != nullptr) {
		text.append_latin1(Span<char>(p_text, bounded_length(p_text, p_length)));
	}
	return text;
}

String utf32(const char32_t *p_text, int64_t p_length) {
	String text;
	if (p_text != nullptr) {
		text.append_utf32(Span<char32_t>(p_text, bounded_length(p_text, p_length)));
	}
	return text;
}

Error utf8_into(String &r_text, const char *p_text, int64_t p_length) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	return r_text.append_utf8(p_text, int(bounded_length(p_text, p_length)));
}

Error utf16_into(String &r_text, const char16_t *p_text, int64_t p_length, bool p_little_endian) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	return r_text.append_utf16(p_text, int(bounded_length(p_text, p_length)), p_little_endian);
}

// Wide characters are UTF-16 units where wchar_t has 16 bits, code points
// elsewhere.
String wide(const wchar_t *p_text, int64_t p_length) {
	if constexpr (sizeof(wchar_t) == 2) {
		String text;
		utf16_into(text, reinterpret_cast<const char16_t *>(p_text), p_length, true);
		return text;
	} else {
		return utf32(reinterpret_cast<const char32_t *>(p_text), p_length);
	}
}

void string_new_with_latin1_chars(VLExtensionUninitializedStringPtr r_dest, const char *p_contents) {
	new (r_dest) String(latin1(p_contents, -1));
}

void string_new_with_utf8_chars(VLExtensionUninitializedStringPtr r_dest, const char *p_contents) {
	String *text = new (r_dest) String();
	if (p_contents != nullptr) {
		utf8_into(*text, p_contents, -1);
	}
}

void string_new_with_utf16_chars(VLExtensionUninitializedStringPtr r_dest, const char16_t *p_contents) {
	String *text = new (r_dest) String();
	if (p_contents != nullptr) {
		utf16_into(*text, p_contents, -1, true);
	}
}

void string_new_with_utf32_chars(VLExtensionUninitializedStringPtr r_dest, const char32_t *p_contents) {
	new (r_dest) String(utf32(p_contents, -1));
}

void string_new_with_wide_chars(VLExtensionUninitializedStringPtr r_dest, const wchar_t *p_contents) {
	new (r_dest) String(p_contents != nullptr ? wide(p_contents, -1) : String());
}

void string_new_with_latin1_chars_and_len(VLExtensionUninitializedStringPtr r_dest, const char *p_contents, VLExtensionInt p_size) {
	new (r_dest) String(latin1(p_contents, p_size));
}

void string_new_with_utf8_chars_and_len(VLExtensionUninitializedStringPtr r_dest, const char *p_contents, VLExtensionInt p_size) {
	String *text = new (r_dest) String();
	utf8_into(*text, p_contents, p_size);
}

VLExtensionInt string_new_with_utf8_chars_and_len2(VLExtensionUninitializedStringPtr r_dest, const char *p_contents, VLExtensionInt p_size) {
	String *text = new (r_dest) String();
	return utf8_into(*text, p_contents, p_size);
}

void string_new_with_utf16_chars_and_len(VLExtensionUninitializedStringPtr r_dest, const char16_t *p_contents, VLExtensionInt p_char_count) {
	String *text = new (r_dest) String();
	utf16_into(*text, p_contents, p_char_count, true);
}

VLExtensionInt string_new_with_utf16_chars_and_len2(VLExtensionUninitializedStringPtr r_dest, const char16_t *p_contents, VLExtensionInt p_char_count, VLExtensionBool p_default_little_endian) {
	String *text = new (r_dest) String();
	return utf16_into(*text, p_contents, p_char_count, p_default_little_endian != 0);
}

void string_new_with_utf32_chars_and_len(VLExtensionUninitializedStringPtr r_dest, const char32_t *p_contents, VLExtensionInt p_char_count) {
	new (r_dest) String(utf32(p_contents, p_char_count));
}

void string_new_with_wide_chars_and_len(VLExtensionUninitializedStringPtr r_dest, const wchar_t *p_contents, VLExtensionInt p_char_count) {
	new (r_dest) String(p_contents != nullptr ? wide(p_contents, p_char_count) : String());
}

// The converted units without a terminator; at most p_max of them copied.
template <typename T>
VLExtensionInt copy_units(const T *p_units, int64_t p_length, T *r_text, VLExtensionInt p_max) {
	if (r_text != nullptr && p_max > 0) {
		std::memcpy(r_text, p_units, size_t(p_length < p_max ? p_length : p_max) * sizeof(T));
	}
	return p_length;
}

VLExtensionInt string_to_latin1_chars(VLExtensionConstStringPtr p_self, char *r_text, VLExtensionInt p_max) {
	const CharString units = string(p_self).ascii(true);
	return copy_units(units.get_data(), units.length(), r_text, p_max);
}

VLExtensionInt string_to_utf8_chars(VLExtensionConstStringPtr p_self, char *r_text, VLExtensionInt p_max) {
	const CharString units = string(p_self).utf8();
	return copy_units(units.get_data(), units.length(), r_text, p_max);
}

VLExtensionInt string_to_utf16_chars(VLExtensionConstStringPtr p_self, char16_t *r_text, VLExtensionInt p_max) {
	const Char16String units = string(p_self).utf16();
	return copy_units(units.get_data(), units.length(), r_text, p_max);
}

VLExtensionInt string_to_utf32_chars(VLExtensionConstStringPtr p_self, char32_t *r_text, VLExtensionInt p_max) {
	const String &text = string(p_self);
	return copy_units(text.get_data(), text.length(), r_text, p_max);
}

VLExtensionInt string_to_wide_chars(VLExtensionConstStringPtr p_self, wchar_t *r_text, VLExtensionInt p_max) {
	if constexpr (sizeof(wchar_t) == 2) {
		return string_to_utf16_chars(p_self, reinterpret_cast<char16_t *>(r_text), p_max);
	} else {
		return string_to_utf32_chars(p_self, reinterpret_cast<char32_t *>(r_text), p_max);
	}
}

// The terminator's place is an index; an empty String has none.
bool string_index_in_range(const String &p_text, VLExtensionInt p_index) {
	return p_text.size() > 0 && p_index >= 0 && p_index < p_text.size();
}

char32_t *string_operator_index(VLExtensionStringPtr p_self, VLExtensionInt p_index) {
	String &text = string(p_self);
	return string_index_in_range(text, p_index) ? text.ptrw() + p_index : nullptr;
}

const char32_t *string_operator_index_const(VLExtensionConstStringPtr p_self, VLExtensionInt p_index) {
	const String &text = string(p_self);
	return string_index_in_range(text, p_index) ? text.get_data() + p_index : nullptr;
}

void string_operator_plus_eq_string(VLExtensionStringPtr p_self, VLExtensionConstStringPtr p_b) {
	string(p_self) += string(p_b);
}

void string_operator_plus_eq_char(VLExtensionStringPtr p_self, char32_t p_b) {
	string(p_self).append_utf32(Span<char32_t>(&p_b, 1));
}

void string_operator_plus_eq_cstr(VLExtensionStringPtr p_self, const char *p_b) {
	string(p_self) += latin1(p_b, -1);
}

void string_operator_plus_eq_wcstr(VLExtensionStringPtr p_self, const wchar_t *p_b) {
	string(p_self) += wide(p_b, -1);
}

void string_operator_plus_eq_c32str(VLExtensionStringPtr p_self, const char32_t *p_b) {
	string(p_self) += utf32(p_b, -1);
}

VLExtensionInt string_resize(VLExtensionStringPtr p_self, VLExtensionInt p_resize) {
	return string(p_self).resize(p_resize);
}

void string_name_new_with_latin1_chars(VLExtensionUninitializedStringNamePtr r_dest, const char *p_contents, VLExtensionBool p_is_static) {
	new (r_dest) StringName(latin1(p_contents, -1), p_is_static != 0);
}

// ---- Element access ----

template <typename T>
bool element_in_range(const Vector<T> &p_array, VLExtensionInt p_index) {
	return p_index >= 0 && p_index < p_array.size();
}

template <typename T, typename R = T *>
R packed_index(VLExtensionTypePtr p_self, VLExtensionInt p_index) {
	Vector<T> &array = *static_cast<Vector<T> *>(p_self);
	return element_in_range(array, p_index) ? static_cast<R>(array.ptrw() + p_index) : nullptr;
}

template <typename T, typename R = const T *>
R packed_index_const(VLExtensionConstTypePtr p_self, VLExtensionInt p_index) {
	const Vector<T> &array = *static_cast<const Vector<T> *>(p_self);
	return element_in_range(array, p_index) ? static_cast<R>(array.ptr() + p_index) : nullptr;
}

VLExtensionVariantPtr array_operator_index(VLExtensionTypePtr p_self, VLExtensionInt p_index) {
	Array &array = *static_cast<Array *>(p_self);
	return p_index >= 0 && p_index < array.size() ? &array[int(p_index)] : nullptr;
}

VLExtensionConstVariantPtr array_operator_index_const(VLExtensionConstTypePtr p_self, VLExtensionInt p_index) {
	const Array &array = *static_cast<const Array *>(p_self);
	return p_index >= 0 && p_index < array.size() ? &array[int(p_index)] : nullptr;
}

void array_set_typed(VLExtensionTypePtr p_self, VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_class_name, VLExtensionConstVariantPtr p_script) {
	static_cast<Array *>(p_self)->set_typed(p_type, *static_cast<const StringName *>(p_class_name), variant(p_script));
}

VLExtensionVariantPtr dictionary_operator_index(VLExtensionTypePtr p_self, VLExtensionConstVariantPtr p_key) {
	return &(*static_cast<Dictionary *>(p_self))[variant(p_key)];
}

VLExtensionConstVariantPtr dictionary_operator_index_const(VLExtensionConstTypePtr p_self, VLExtensionConstVariantPtr p_key) {
	return &(*static_cast<const Dictionary *>(p_self))[variant(p_key)];
}

void dictionary_set_typed(VLExtensionTypePtr p_self, VLExtensionVariantType p_key_type, VLExtensionConstStringNamePtr p_key_class_name, VLExtensionConstVariantPtr p_key_script, VLExtensionVariantType p_value_type, VLExtensionConstStringNamePtr p_value_class_name, VLExtensionConstVariantPtr p_value_script) {
	static_cast<Dictionary *>(p_self)->set_typed(p_key_type, *static_cast<const StringName *>(p_key_class_name), variant(p_key_script), p_value_type, *static_cast<const StringName *>(p_value_class_name), variant(p_value_script));
}

// ---- The table ----

template <typename F>
VLExtensionInterfaceFunctionPtr entry(F p_function) {
	return reinterpret_cast<VLExtensionInterfaceFunctionPtr>(p_function);
}

const std::map<std::string, VLExtensionInterfaceFunctionPtr> &function_table() {
	static const std::map<std::string, VLExtensionInterfaceFunctionPtr> table = {
		{ "variant_new_copy", entry(variant_new_copy) },
		{ "variant_new_nil", entry(variant_new_nil) },
		{ "variant_destroy", entry(variant_destroy) },
		{ "variant_evaluate", entry(variant_evaluate) },
		{ "variant_hash", entry(variant_hash) },
		{ "variant_recursive_hash", entry(variant_recursive_hash) },
		{ "variant_hash_compare", entry(variant_hash_compare) },
		{ "variant_booleanize", entry(variant_booleanize) },
		{ "variant_duplicate", entry(variant_duplicate) },
		{ "variant_stringify", entry(variant_stringify) },
		{ "variant_get_type", entry(variant_get_type) },
		{ "variant_get_object_instance_id", entry(variant_get_object_instance_id) },
		{ "variant_get_type_name", entry(variant_get_type_name) },
		{ "variant_can_convert", entry(variant_can_convert) },
		{ "variant_can_convert_strict", entry(variant_can_convert_strict) },
		{ "get_variant_from_type_constructor", entry(get_variant_from_type_constructor) },
		{ "get_variant_to_type_constructor", entry(get_variant_to_type_constructor) },
		{ "variant_get_ptr_internal_getter", entry(variant_get_ptr_internal_getter) },
		{ "variant_get_ptr_operator_evaluator", entry(variant_get_ptr_operator_evaluator) },
		{ "variant_get_ptr_builtin_method", entry(variant_get_ptr_builtin_method) },
		{ "variant_get_ptr_constructor", entry(variant_get_ptr_constructor) },
		{ "variant_get_ptr_destructor", entry(variant_get_ptr_destructor) },
		{ "variant_get_ptr_indexed_setter", entry(variant_get_ptr_indexed_setter) },
		{ "variant_get_ptr_indexed_getter", entry(variant_get_ptr_indexed_getter) },
		{ "variant_get_ptr_keyed_setter", entry(variant_get_ptr_keyed_setter) },
		{ "variant_get_ptr_keyed_getter", entry(variant_get_ptr_keyed_getter) },
		{ "variant_get_ptr_keyed_checker", entry(variant_get_ptr_keyed_checker) },
		{ "string_new_with_latin1_chars", entry(string_new_with_latin1_chars) },
		{ "string_new_with_utf8_chars", entry(string_new_with_utf8_chars) },
		{ "string_new_with_utf16_chars", entry(string_new_with_utf16_chars) },
		{ "string_new_with_utf32_chars", entry(string_new_with_utf32_chars) },
		{ "string_new_with_wide_chars", entry(string_new_with_wide_chars) },
		{ "string_new_with_latin1_chars_and_len", entry(string_new_with_latin1_chars_and_len) },
		{ "string_new_with_utf8_chars_and_len", entry(string_new_with_utf8_chars_and_len) },
		{ "string_new_with_utf8_chars_and_len2", entry(string_new_with_utf8_chars_and_len2) },
		{ "string_new_with_utf16_chars_and_len", entry(string_new_with_utf16_chars_and_len) },
		{ "string_new_with_utf16_chars_and_len2", entry(string_new_with_utf16_chars_and_len2) },
		{ "string_new_with_utf32_chars_and_len", entry(string_new_with_utf32_chars_and_len) },
		{ "string_new_with_wide_chars_and_len", entry(string_new_with_wide_chars_and_len) },
		{ "string_to_latin1_chars", entry(string_to_latin1_chars) },
		{ "string_to_utf8_chars", entry(string_to_utf8_chars) },
		{ "string_to_utf16_chars", entry(string_to_utf16_chars) },
		{ "string_to_utf32_chars", entry(string_to_utf32_chars) },
		{ "string_to_wide_chars", entry(string_to_wide_chars) },
		{ "string_operator_index", entry(string_operator_index) },
		{ "string_operator_index_const", entry(string_operator_index_const) },
		{ "string_operator_plus_eq_string", entry(string_operator_plus_eq_string) },
		{ "string_operator_plus_eq_char", entry(string_operator_plus_eq_char) },
		{ "string_operator_plus_eq_cstr", entry(string_operator_plus_eq_cstr) },
		{ "string_operator_plus_eq_wcstr", entry(string_operator_plus_eq_wcstr) },
		{ "string_operator_plus_eq_c32str", entry(string_operator_plus_eq_c32str) },
		{ "string_resize", entry(string_resize) },
		{ "string_name_new_with_latin1_chars", entry(string_name_new_with_latin1_chars) },
		{ "packed_byte_array_operator_index", entry(packed_index<uint8_t>) },
		{ "packed_byte_array_operator_index_const", entry(packed_index_const<uint8_t>) },
		{ "packed_int32_array_operator_index", entry(packed_index<int32_t>) },
		{ "packed_int32_array_operator_index_const", entry(packed_index_const<int32_t>) },
		{ "packed_int64_array_operator_index", entry(packed_index<int64_t>) },
		{ "packed_int64_array_operator_index_const", entry(packed_index_const<int64_t>) },
		{ "packed_float32_array_operator_index", entry(packed_index<float>) },
		{ "packed_float32_array_operator_index_const", entry(packed_index_const<float>) },
		{ "packed_float64_array_operator_index", entry(packed_index<double>) },
		{ "packed_float64_array_operator_index_const", entry(packed_index_const<double>) },
		{ "packed_string_array_operator_index", entry(packed_index<String, VLExtensionStringPtr>) },
		{ "packed_string_array_operator_index_const", entry(packed_index_const<String, VLExtensionConstStringPtr>) },
		{ "packed_vector2_array_operator_index", entry(packed_index<Vector2, VLExtensionTypePtr>) },
		{ "packed_vector2_array_operator_index_const", entry(packed_index_const<Vector2, VLExtensionConstTypePtr>) },
		{ "packed_vector3_array_operator_index", entry(packed_index<Vector3, VLExtensionTypePtr>) },
		{ "packed_vector3_array_operator_index_const", entry(packed_index_const<Vector3, VLExtensionConstTypePtr>) },
		{ "packed_vector4_array_operator_index", entry(packed_index<Vector4, VLExtensionTypePtr>) },
		{ "packed_vector4_array_operator_index_const", entry(packed_index_const<Vector4, VLExtensionConstTypePtr>) },
		{ "packed_color_array_operator_index", entry(packed_index<Color, VLExtensionTypePtr>) },
		{ "packed_color_array_operator_index_const", entry(packed_index_const<Color, VLExtensionConstTypePtr>) },
		{ "array_operator_index", entry(array_operator_index) },
		{ "array_operator_index_const", entry(array_operator_index_const) },
		{ "array_set_typed", entry(array_set_typed) },
		{ "dictionary_operator_index", entry(dictionary_operator_index) },
		{ "dictionary_operator_index_const", entry(dictionary_operator_index_const) },
		{ "dictionary_set_typed", entry(dictionary_set_typed) },
	};
	return table;
}

} // namespace

void ensure_engine_core(bool p_set_up_names) {
	static bool started = false;
	if (started) {
		return;
	}
	started = true;
	if (p_set_up_names) {
		StringName::setup();
		names_set_up_here = true;
	}
	register_destructor_table();
	register_operator_table();
	// The core's reports reach its handlers only once logging is ready.
	logging_ready = true;
	error_forwarder.errfunc = forward_error;
	add_error_handler(&error_forwarder);
	print_forwarder.printfunc = forward_print;
	add_print_handler(&print_forwarder);
	std::atexit(stop_engine_core);
}

VLExtensionInterfaceFunctionPtr engine_value_function(const char *p_name) {
	const auto found = function_table().find(p_name);
	return found != function_table().end() ? found->second : nullptr;
}

const std::vector<std::string> &engine_value_function_names() {
	static const std::vector<std::string> names = [] {
		std::vector<std::string> list;
		for (const auto &function : function_table()) {
			list.push_back(function.first);
		}
		return list;
	}();
	return names;
}

EngineRecords &engine_records() {
	return records;
}

void clear_engine_records() {
	records = EngineRecords();
	withheld_methods.clear();
}

void withhold_builtin_method(uint32_t p_type, const std::string &p_name) {
	withheld_methods.insert({ p_type, p_name });
}

void set_engine_report_hook(EngineReportHook p_hook) {
	report_hook = p_hook;
}

} // namespace velmor_test
