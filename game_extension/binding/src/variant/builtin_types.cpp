#include <velmor_cpp/variant/builtin_types.h>

#include "builtin_value_definitions.h"
#include "operator_lists.h"

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/interface_state.h>

#include <cstring>

namespace velmor {

VELMOR_BUILTIN_VALUE_DEFINITIONS(RID, rid_bindings, false)
VELMOR_BUILTIN_VALUE_DEFINITIONS(Callable, callable_bindings, true)
VELMOR_BUILTIN_VALUE_DEFINITIONS(Signal, signal_bindings, true)
VELMOR_BUILTIN_VALUE_DEFINITIONS(Dictionary, dictionary_bindings, true)
VELMOR_BUILTIN_VALUE_DEFINITIONS(Array, array_bindings, true)

namespace {

void construct(uint8_t *r_block, size_t p_size, VLExtensionPtrConstructor p_constructor, const VLExtensionConstTypePtr *p_arguments) {
	std::memset(r_block, 0, p_size);
	p_constructor(r_block, p_arguments);
}

// An element the engine's index function had no pointer for: reported, and
// a zero element of the type stands in.
void report_element_index(int64_t p_index, int64_t p_size) {
	err_print_index_error("operator[]", __FILE__, __LINE__, p_index, p_size, "p_index", "size()");
}

template <typename T>
const T &const_element_or_zero(const T *p_element, int64_t p_index, int64_t (*p_size)(const void *), const void *p_array) {
	if (p_element == nullptr) [[unlikely]] {
		report_element_index(p_index, p_size(p_array));
		alignas(T) static const uint8_t zero[sizeof(T)] = {};
		return *reinterpret_cast<const T *>(zero);
	}
	return *p_element;
}

template <typename T>
T &element_or_zero(T *p_element, int64_t p_index, int64_t (*p_size)(const void *), const void *p_array) {
	if (p_element == nullptr) [[unlikely]] {
		report_element_index(p_index, p_size(p_array));
		return internal::missing_element<T>();
	}
	return *p_element;
}

template <typename A>
int64_t size_of(const void *p_array) {
	return static_cast<const A *>(p_array)->size();
}

} // namespace

// RID.

bool RID::operator==(const RID &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_EQUAL, RID), _opaque, p_other._opaque);
}

bool RID::operator!=(const RID &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_NOT_EQUAL, RID), _opaque, p_other._opaque);
}

bool RID::operator<(const RID &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_LESS, RID), _opaque, p_other._opaque);
}

bool RID::operator<=(const RID &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_LESS_EQUAL, RID), _opaque, p_other._opaque);
}

bool RID::operator>(const RID &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_GREATER, RID), _opaque, p_other._opaque);
}

bool RID::operator>=(const RID &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_GREATER_EQUAL, RID), _opaque, p_other._opaque);
}

bool RID::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(rid_bindings, RID_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

// Callable and Signal: a missing object crosses as a null argument.

Callable::Callable(const Wrapped *p_object, const StringName &p_method) {
	const VLExtensionConstTypePtr arguments[2] = { p_object != nullptr ? p_object->_get_owner_address() : nullptr, p_method._native_ptr() };
	construct(_opaque, sizeof(_opaque), internal::callable_bindings.constructors[2], arguments);
}

bool Callable::operator==(const Callable &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(callable_bindings, CALLABLE_OPERATORS, OP_EQUAL, CALLABLE), _opaque, p_other._opaque);
}

bool Callable::operator!=(const Callable &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(callable_bindings, CALLABLE_OPERATORS, OP_NOT_EQUAL, CALLABLE), _opaque, p_other._opaque);
}

bool Callable::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(callable_bindings, CALLABLE_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

Signal::Signal(const Wrapped *p_object, const StringName &p_signal) {
	const VLExtensionConstTypePtr arguments[2] = { p_object != nullptr ? p_object->_get_owner_address() : nullptr, p_signal._native_ptr() };
	construct(_opaque, sizeof(_opaque), internal::signal_bindings.constructors[2], arguments);
}

bool Signal::operator==(const Signal &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(signal_bindings, SIGNAL_OPERATORS, OP_EQUAL, SIGNAL), _opaque, p_other._opaque);
}

bool Signal::operator!=(const Signal &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(signal_bindings, SIGNAL_OPERATORS, OP_NOT_EQUAL, SIGNAL), _opaque, p_other._opaque);
}

bool Signal::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(signal_bindings, SIGNAL_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

// Dictionary.

Dictionary::Dictionary(const Dictionary &p_base, int64_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script, int64_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	const VLExtensionConstTypePtr arguments[7] = { p_base._opaque, &p_key_type, p_key_class_name._native_ptr(), p_key_script._native_ptr(), &p_value_type, p_value_class_name._native_ptr(), p_value_script._native_ptr() };
	construct(_opaque, sizeof(_opaque), internal::dictionary_bindings.constructors[2], arguments);
}

// The engine always answers a value for a key (a refused key gets a spare
// one); should it not, the miss is reported and a nil value stands in.
const Variant &Dictionary::operator[](const Variant &p_key) const {
	const Variant *element = static_cast<const Variant *>(internal::dictionary_operator_index_const(_opaque, p_key._native_ptr()));
	if (element == nullptr) [[unlikely]] {
		err_print_error("operator[]", __FILE__, __LINE__, "Parameter \"element\" is null.");
		alignas(Variant) static const uint8_t nil[sizeof(Variant)] = {};
		return *reinterpret_cast<const Variant *>(nil);
	}
	return *element;
}

Variant &Dictionary::operator[](const Variant &p_key) {
	Variant *element = static_cast<Variant *>(internal::dictionary_operator_index(_opaque, p_key._native_ptr()));
	if (element == nullptr) [[unlikely]] {
		err_print_error("operator[]", __FILE__, __LINE__, "Parameter \"element\" is null.");
		return internal::missing_element<Variant>();
	}
	return *element;
}

void Dictionary::set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script, uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	internal::dictionary_set_typed(_opaque, p_key_type, p_key_class_name._native_ptr(), p_key_script._native_ptr(), p_value_type, p_value_class_name._native_ptr(), p_value_script._native_ptr());
}

bool Dictionary::operator==(const Dictionary &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(dictionary_bindings, DICTIONARY_OPERATORS, OP_EQUAL, DICTIONARY), _opaque, p_other._opaque);
}

bool Dictionary::operator!=(const Dictionary &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(dictionary_bindings, DICTIONARY_OPERATORS, OP_NOT_EQUAL, DICTIONARY), _opaque, p_other._opaque);
}

bool Dictionary::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(dictionary_bindings, DICTIONARY_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

// Array.

Array::Array(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script) {
	const VLExtensionConstTypePtr arguments[4] = { p_base._opaque, &p_type, p_class_name._native_ptr(), p_script._native_ptr() };
	construct(_opaque, sizeof(_opaque), internal::array_bindings.constructors[2], arguments);
}

// Constructors 3 to 12 take the packed arrays in type-code order.
#define VELMOR_ARRAY_FROM_PACKED(m_class, m_index) \
	Array::Array(const m_class &p_from) { \
		const VLExtensionConstTypePtr arguments[1] = { p_from._native_ptr() }; \
		construct(_opaque, sizeof(_opaque), internal::array_bindings.constructors[m_index], arguments); \
	}
VELMOR_ARRAY_FROM_PACKED(PackedByteArray, 3)
VELMOR_ARRAY_FROM_PACKED(PackedInt32Array, 4)
VELMOR_ARRAY_FROM_PACKED(PackedInt64Array, 5)
VELMOR_ARRAY_FROM_PACKED(PackedFloat32Array, 6)
VELMOR_ARRAY_FROM_PACKED(PackedFloat64Array, 7)
VELMOR_ARRAY_FROM_PACKED(PackedStringArray, 8)
VELMOR_ARRAY_FROM_PACKED(PackedVector2Array, 9)
VELMOR_ARRAY_FROM_PACKED(PackedVector3Array, 10)
VELMOR_ARRAY_FROM_PACKED(PackedColorArray, 11)
VELMOR_ARRAY_FROM_PACKED(PackedVector4Array, 12)
#undef VELMOR_ARRAY_FROM_PACKED

const Variant &Array::operator[](int64_t p_index) const {
	const Variant *element = static_cast<const Variant *>(internal::array_operator_index_const(_opaque, p_index));
	return const_element_or_zero(element, p_index, size_of<Array>, this);
}

Variant &Array::operator[](int64_t p_index) {
	Variant *element = static_cast<Variant *>(internal::array_operator_index(_opaque, p_index));
	return element_or_zero(element, p_index, size_of<Array>, this);
}

const Variant *Array::ptr() const {
	return static_cast<const Variant *>(internal::array_operator_index_const(_opaque, 0));
}

Variant *Array::ptrw() {
	return static_cast<Variant *>(internal::array_operator_index(_opaque, 0));
}

void Array::set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script) {
	internal::array_set_typed(_opaque, p_type, p_class_name._native_ptr(), p_script._native_ptr());
}

bool Array::operator==(const Array &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_EQUAL, ARRAY), _opaque, p_other._opaque);
}

bool Array::operator!=(const Array &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_NOT_EQUAL, ARRAY), _opaque, p_other._opaque);
}

bool Array::operator<(const Array &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_LESS, ARRAY), _opaque, p_other._opaque);
}

bool Array::operator<=(const Array &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_LESS_EQUAL, ARRAY), _opaque, p_other._opaque);
}

bool Array::operator>(const Array &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_GREATER, ARRAY), _opaque, p_other._opaque);
}

bool Array::operator>=(const Array &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_GREATER_EQUAL, ARRAY), _opaque, p_other._opaque);
}

Array Array::operator+(const Array &p_other) const {
	return internal::evaluate_operator<Array>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_ADD, ARRAY), _opaque, p_other._opaque);
}

bool Array::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(array_bindings, ARRAY_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

// The packed arrays: the members every one has, with its element type, its
// table, its operator list and its two index functions.
#define VELMOR_PACKED_ARRAY_DEFINITIONS(m_class, m_element, m_bindings, m_operators, m_type, m_index, m_index_const) \
	VELMOR_BUILTIN_VALUE_DEFINITIONS(m_class, m_bindings, true) \
	m_class::m_class(const Array &p_from) { \
		const VLExtensionConstTypePtr arguments[1] = { p_from._native_ptr() }; \
		construct(_opaque, sizeof(_opaque), internal::m_bindings.constructors[2], arguments); \
	} \
	const m_element &m_class::operator[](int64_t p_index) const { \
		const m_element *element = static_cast<const m_element *>(internal::m_index_const(_opaque, p_index)); \
		return const_element_or_zero(element, p_index, size_of<m_class>, this); \
	} \
	m_element &m_class::operator[](int64_t p_index) { \
		m_element *element = static_cast<m_element *>(internal::m_index(_opaque, p_index)); \
		return element_or_zero(element, p_index, size_of<m_class>, this); \
	} \
	const m_element *m_class::ptr() const { \
		return static_cast<const m_element *>(internal::m_index_const(_opaque, 0)); \
	} \
	m_element *m_class::ptrw() { \
		return static_cast<m_element *>(internal::m_index(_opaque, 0)); \
	} \
	bool m_class::operator==(const m_class &p_other) const { \
		return internal::evaluate_operator<bool>(VELMOR_OPERATOR(m_bindings, m_operators, OP_EQUAL, m_type), _opaque, p_other._opaque); \
	} \
	bool m_class::operator!=(const m_class &p_other) const { \
		return internal::evaluate_operator<bool>(VELMOR_OPERATOR(m_bindings, m_operators, OP_NOT_EQUAL, m_type), _opaque, p_other._opaque); \
	} \
	m_class m_class::operator+(const m_class &p_other) const { \
		return internal::evaluate_operator<m_class>(VELMOR_OPERATOR(m_bindings, m_operators, OP_ADD, m_type), _opaque, p_other._opaque); \
	} \
	bool m_class::operator!() const { \
		return internal::evaluate_operator<bool>(VELMOR_OPERATOR(m_bindings, m_operators, OP_NOT, NIL), _opaque, nullptr); \
	}

VELMOR_PACKED_ARRAY_DEFINITIONS(PackedByteArray, uint8_t, packed_byte_array_bindings, PACKED_OPERATORS<Variant::PACKED_BYTE_ARRAY>, PACKED_BYTE_ARRAY, packed_byte_array_operator_index, packed_byte_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedInt32Array, int32_t, packed_int32_array_bindings, PACKED_OPERATORS<Variant::PACKED_INT32_ARRAY>, PACKED_INT32_ARRAY, packed_int32_array_operator_index, packed_int32_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedInt64Array, int64_t, packed_int64_array_bindings, PACKED_OPERATORS<Variant::PACKED_INT64_ARRAY>, PACKED_INT64_ARRAY, packed_int64_array_operator_index, packed_int64_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedFloat32Array, float, packed_float32_array_bindings, PACKED_OPERATORS<Variant::PACKED_FLOAT32_ARRAY>, PACKED_FLOAT32_ARRAY, packed_float32_array_operator_index, packed_float32_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedFloat64Array, double, packed_float64_array_bindings, PACKED_OPERATORS<Variant::PACKED_FLOAT64_ARRAY>, PACKED_FLOAT64_ARRAY, packed_float64_array_operator_index, packed_float64_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedStringArray, String, packed_string_array_bindings, PACKED_OPERATORS<Variant::PACKED_STRING_ARRAY>, PACKED_STRING_ARRAY, packed_string_array_operator_index, packed_string_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedVector2Array, Vector2, packed_vector2_array_bindings, PACKED_VECTOR2_ARRAY_OPERATORS, PACKED_VECTOR2_ARRAY, packed_vector2_array_operator_index, packed_vector2_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedVector3Array, Vector3, packed_vector3_array_bindings, PACKED_VECTOR3_ARRAY_OPERATORS, PACKED_VECTOR3_ARRAY, packed_vector3_array_operator_index, packed_vector3_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedColorArray, Color, packed_color_array_bindings, PACKED_OPERATORS<Variant::PACKED_COLOR_ARRAY>, PACKED_COLOR_ARRAY, packed_color_array_operator_index, packed_color_array_operator_index_const)
VELMOR_PACKED_ARRAY_DEFINITIONS(PackedVector4Array, Vector4, packed_vector4_array_bindings, PACKED_OPERATORS<Variant::PACKED_VECTOR4_ARRAY>, PACKED_VECTOR4_ARRAY, packed_vector4_array_operator_index, packed_vector4_array_operator_index_const)
#undef VELMOR_PACKED_ARRAY_DEFINITIONS

PackedVector2Array PackedVector2Array::operator*(const Transform2D &p_transform) const {
	return internal::evaluate_operator<PackedVector2Array>(VELMOR_OPERATOR(packed_vector2_array_bindings, PACKED_VECTOR2_ARRAY_OPERATORS, OP_MULTIPLY, TRANSFORM2D), _opaque, &p_transform);
}

PackedVector3Array PackedVector3Array::operator*(const Transform3D &p_transform) const {
	return internal::evaluate_operator<PackedVector3Array>(VELMOR_OPERATOR(packed_vector3_array_bindings, PACKED_VECTOR3_ARRAY_OPERATORS, OP_MULTIPLY, TRANSFORM3D), _opaque, &p_transform);
}

} // namespace velmor
