#include <velmor_cpp/variant/variant.h>

#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/builtin_types.h>
#include <velmor_cpp/variant/value_type_bindings.h>

#include <cstring>
#include <utility>

namespace velmor {

namespace {

template <typename T>
T value_of(const Variant &p_variant, Variant::Type p_type) {
	T value{};
	internal::value_from_variant[p_type](&value, p_variant._native_ptr());
	return value;
}

// A value of a built-in class written into an empty (zeroed) block: the
// engine treats the destination as new storage, so a value made by the
// default constructor first (an Array's or Dictionary's own new record)
// would be overwritten without being released. The class's constructor
// from a Variant is this very conversion.
template <typename T>
T builtin_of(const Variant &p_variant) {
	return T(p_variant);
}

// The same comparison for ==, != and <: values of different types never
// reach the engine.
bool compare_same_type(Variant::Operator p_operator, const Variant &p_a, const Variant &p_b) {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_evaluate(p_operator, p_a._native_ptr(), p_b._native_ptr(), result._native_ptr(), &valid);
	uint8_t truth = 0;
	internal::value_from_variant[Variant::BOOL](&truth, result._native_ptr());
	return truth != 0;
}

} // namespace

void Variant::_zero() {
	std::memset(_opaque, 0, sizeof(_opaque));
}

Variant::Variant() {
	_zero();
	internal::variant_new_nil(_opaque);
}

Variant::Variant(const Variant &p_other) {
	_zero();
	internal::variant_new_copy(_opaque, p_other._opaque);
}

Variant::Variant(Variant &&p_other) noexcept {
	std::memcpy(_opaque, p_other._opaque, sizeof(_opaque));
	p_other._zero();
}

Variant::~Variant() {
	internal::variant_destroy(_opaque);
}

#define VELMOR_VARIANT_FROM_INTEGER(m_type) \
	Variant::Variant(m_type p_value) { \
		_zero(); \
		int64_t value = static_cast<int64_t>(p_value); \
		internal::variant_from_value[INT](_opaque, &value); \
	}
VELMOR_VARIANT_FROM_INTEGER(int8_t)
VELMOR_VARIANT_FROM_INTEGER(int16_t)
VELMOR_VARIANT_FROM_INTEGER(int32_t)
VELMOR_VARIANT_FROM_INTEGER(int64_t)
VELMOR_VARIANT_FROM_INTEGER(uint8_t)
VELMOR_VARIANT_FROM_INTEGER(uint16_t)
VELMOR_VARIANT_FROM_INTEGER(uint32_t)
VELMOR_VARIANT_FROM_INTEGER(uint64_t)
#undef VELMOR_VARIANT_FROM_INTEGER

Variant::Variant(bool p_value) {
	_zero();
	uint8_t value = p_value ? 1 : 0;
	internal::variant_from_value[BOOL](_opaque, &value);
}

Variant::Variant(float p_value) {
	_zero();
	double value = p_value;
	internal::variant_from_value[FLOAT](_opaque, &value);
}

Variant::Variant(double p_value) {
	_zero();
	double value = p_value;
	internal::variant_from_value[FLOAT](_opaque, &value);
}

Variant::Variant(const char *p_text) :
		Variant(String(p_text)) {}

Variant::Variant(const char32_t *p_text) :
		Variant(String(p_text)) {}

#define VELMOR_VARIANT_FROM_NATIVE(m_class, m_type) \
	Variant::Variant(const m_class &p_value) { \
		_zero(); \
		internal::variant_from_value[m_type](_opaque, const_cast<m_class *>(&p_value)); \
	}
VELMOR_VARIANT_FROM_NATIVE(Vector2, VECTOR2)
VELMOR_VARIANT_FROM_NATIVE(Vector2i, VECTOR2I)
VELMOR_VARIANT_FROM_NATIVE(Rect2, RECT2)
VELMOR_VARIANT_FROM_NATIVE(Rect2i, RECT2I)
VELMOR_VARIANT_FROM_NATIVE(Vector3, VECTOR3)
VELMOR_VARIANT_FROM_NATIVE(Vector3i, VECTOR3I)
VELMOR_VARIANT_FROM_NATIVE(Transform2D, TRANSFORM2D)
VELMOR_VARIANT_FROM_NATIVE(Vector4, VECTOR4)
VELMOR_VARIANT_FROM_NATIVE(Vector4i, VECTOR4I)
VELMOR_VARIANT_FROM_NATIVE(Plane, PLANE)
VELMOR_VARIANT_FROM_NATIVE(Quaternion, QUATERNION)
VELMOR_VARIANT_FROM_NATIVE(::velmor::AABB, AABB)
VELMOR_VARIANT_FROM_NATIVE(Basis, BASIS)
VELMOR_VARIANT_FROM_NATIVE(Transform3D, TRANSFORM3D)
VELMOR_VARIANT_FROM_NATIVE(Projection, PROJECTION)
VELMOR_VARIANT_FROM_NATIVE(Color, COLOR)
#undef VELMOR_VARIANT_FROM_NATIVE

#define VELMOR_VARIANT_FROM_BUILTIN(m_class, m_type) \
	Variant::Variant(const m_class &p_value) { \
		_zero(); \
		internal::variant_from_value[m_type](_opaque, p_value._native_ptr()); \
	}
VELMOR_VARIANT_FROM_BUILTIN(String, STRING)
VELMOR_VARIANT_FROM_BUILTIN(StringName, STRING_NAME)
VELMOR_VARIANT_FROM_BUILTIN(NodePath, NODE_PATH)
VELMOR_VARIANT_FROM_BUILTIN(::velmor::RID, RID)
VELMOR_VARIANT_FROM_BUILTIN(Callable, CALLABLE)
VELMOR_VARIANT_FROM_BUILTIN(Signal, SIGNAL)
VELMOR_VARIANT_FROM_BUILTIN(Dictionary, DICTIONARY)
VELMOR_VARIANT_FROM_BUILTIN(Array, ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedByteArray, PACKED_BYTE_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedInt32Array, PACKED_INT32_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedInt64Array, PACKED_INT64_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedStringArray, PACKED_STRING_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedVector2Array, PACKED_VECTOR2_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedVector3Array, PACKED_VECTOR3_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedColorArray, PACKED_COLOR_ARRAY)
VELMOR_VARIANT_FROM_BUILTIN(PackedVector4Array, PACKED_VECTOR4_ARRAY)
#undef VELMOR_VARIANT_FROM_BUILTIN

Variant::Variant(const Wrapped *p_object) {
	_zero();
	// Never a null pointer: no object is a pointer to a null object pointer.
	VLExtensionObjectPtr no_object = nullptr;
	const VLExtensionObjectPtr *owner = p_object != nullptr ? p_object->_get_owner_address() : &no_object;
	internal::variant_from_value[OBJECT](_opaque, const_cast<VLExtensionObjectPtr *>(owner));
}

Variant::Variant(const ObjectID &p_id) {
	_zero();
	int64_t id = static_cast<int64_t>(static_cast<uint64_t>(p_id));
	internal::variant_from_value[INT](_opaque, &id);
}

Variant &Variant::operator=(const Variant &p_other) {
	if (this == &p_other) {
		return *this;
	}
	if (internal::variant_owns_resources[get_type()]) {
		internal::variant_destroy(_opaque);
	}
	internal::variant_new_nil(_opaque);
	internal::variant_new_copy(_opaque, p_other._opaque);
	return *this;
}

Variant &Variant::operator=(Variant &&p_other) noexcept {
	if (this != &p_other) {
		uint8_t swap[sizeof(_opaque)];
		std::memcpy(swap, _opaque, sizeof(_opaque));
		std::memcpy(_opaque, p_other._opaque, sizeof(_opaque));
		std::memcpy(p_other._opaque, swap, sizeof(_opaque));
	}
	return *this;
}

Variant::operator bool() const {
	uint8_t value = 0;
	internal::value_from_variant[BOOL](&value, _native_ptr());
	return value != 0;
}

#define VELMOR_VARIANT_TO_INTEGER(m_type) \
	Variant::operator m_type() const { \
		return static_cast<m_type>(value_of<int64_t>(*this, INT)); \
	}
VELMOR_VARIANT_TO_INTEGER(int8_t)
VELMOR_VARIANT_TO_INTEGER(int16_t)
VELMOR_VARIANT_TO_INTEGER(int32_t)
VELMOR_VARIANT_TO_INTEGER(int64_t)
VELMOR_VARIANT_TO_INTEGER(uint8_t)
VELMOR_VARIANT_TO_INTEGER(uint16_t)
VELMOR_VARIANT_TO_INTEGER(uint32_t)
VELMOR_VARIANT_TO_INTEGER(uint64_t)
#undef VELMOR_VARIANT_TO_INTEGER

Variant::operator float() const {
	return static_cast<float>(value_of<double>(*this, FLOAT));
}

Variant::operator double() const {
	return value_of<double>(*this, FLOAT);
}

#define VELMOR_VARIANT_TO_NATIVE(m_class, m_type) \
	Variant::operator m_class() const { \
		return value_of<m_class>(*this, m_type); \
	}
VELMOR_VARIANT_TO_NATIVE(Vector2, VECTOR2)
VELMOR_VARIANT_TO_NATIVE(Vector2i, VECTOR2I)
VELMOR_VARIANT_TO_NATIVE(Rect2, RECT2)
VELMOR_VARIANT_TO_NATIVE(Rect2i, RECT2I)
VELMOR_VARIANT_TO_NATIVE(Vector3, VECTOR3)
VELMOR_VARIANT_TO_NATIVE(Vector3i, VECTOR3I)
VELMOR_VARIANT_TO_NATIVE(Transform2D, TRANSFORM2D)
VELMOR_VARIANT_TO_NATIVE(Vector4, VECTOR4)
VELMOR_VARIANT_TO_NATIVE(Vector4i, VECTOR4I)
VELMOR_VARIANT_TO_NATIVE(Plane, PLANE)
VELMOR_VARIANT_TO_NATIVE(Quaternion, QUATERNION)
VELMOR_VARIANT_TO_NATIVE(::velmor::AABB, AABB)
VELMOR_VARIANT_TO_NATIVE(Basis, BASIS)
VELMOR_VARIANT_TO_NATIVE(Transform3D, TRANSFORM3D)
VELMOR_VARIANT_TO_NATIVE(Projection, PROJECTION)
VELMOR_VARIANT_TO_NATIVE(Color, COLOR)
#undef VELMOR_VARIANT_TO_NATIVE

#define VELMOR_VARIANT_TO_BUILTIN(m_class) \
	Variant::operator m_class() const { \
		return builtin_of<m_class>(*this); \
	}
VELMOR_VARIANT_TO_BUILTIN(String)
VELMOR_VARIANT_TO_BUILTIN(StringName)
VELMOR_VARIANT_TO_BUILTIN(NodePath)
VELMOR_VARIANT_TO_BUILTIN(::velmor::RID)
VELMOR_VARIANT_TO_BUILTIN(Callable)
VELMOR_VARIANT_TO_BUILTIN(Signal)
VELMOR_VARIANT_TO_BUILTIN(Dictionary)
VELMOR_VARIANT_TO_BUILTIN(Array)
VELMOR_VARIANT_TO_BUILTIN(PackedByteArray)
VELMOR_VARIANT_TO_BUILTIN(PackedInt32Array)
VELMOR_VARIANT_TO_BUILTIN(PackedInt64Array)
VELMOR_VARIANT_TO_BUILTIN(PackedFloat32Array)
VELMOR_VARIANT_TO_BUILTIN(PackedFloat64Array)
VELMOR_VARIANT_TO_BUILTIN(PackedStringArray)
VELMOR_VARIANT_TO_BUILTIN(PackedVector2Array)
VELMOR_VARIANT_TO_BUILTIN(PackedVector3Array)
VELMOR_VARIANT_TO_BUILTIN(PackedColorArray)
VELMOR_VARIANT_TO_BUILTIN(PackedVector4Array)
#undef VELMOR_VARIANT_TO_BUILTIN

Variant::operator Wrapped *() const {
	const VLExtensionObjectPtr object = value_of<VLExtensionObjectPtr>(*this, OBJECT);
	return object != nullptr ? get_object_instance_binding(object) : nullptr;
}

Variant::operator ObjectID() const {
	switch (get_type()) {
		case INT:
			return ObjectID(static_cast<uint64_t>(value_of<int64_t>(*this, INT)));
		case OBJECT:
			return ObjectID(internal::variant_get_object_instance_id(_opaque));
		default:
			return ObjectID();
	}
}

Wrapped *Variant::get_validated_object() const {
	const ObjectID id = *this;
	return get_object_instance_binding(internal::object_get_instance_from_id(static_cast<uint64_t>(id)));
}

bool Variant::operator==(const Variant &p_other) const {
	if (get_type() != p_other.get_type()) {
		return false;
	}
	return compare_same_type(OP_EQUAL, *this, p_other);
}

bool Variant::operator!=(const Variant &p_other) const {
	if (get_type() != p_other.get_type()) {
		return true;
	}
	return compare_same_type(OP_NOT_EQUAL, *this, p_other);
}

bool Variant::operator<(const Variant &p_other) const {
	if (get_type() != p_other.get_type()) {
		return get_type() < p_other.get_type();
	}
	return compare_same_type(OP_LESS, *this, p_other);
}

void Variant::clear() {
	if (internal::variant_owns_resources[get_type()]) {
		internal::variant_destroy(_opaque);
	}
	internal::variant_new_nil(_opaque);
}

bool Variant::in(const Variant &p_container, bool *r_valid) const {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_evaluate(OP_IN, _opaque, p_container._opaque, result._opaque, &valid);
	if (r_valid != nullptr) {
		*r_valid = valid != 0;
	}
	return static_cast<bool>(result);
}

// The results below are written into a fresh value first and only then
// moved into the caller's: the caller's old value is released, and a result
// that is also an operand stays intact until the engine has read it.

void Variant::evaluate(Operator p_operator, const Variant &p_a, const Variant &p_b, Variant &r_result, bool &r_valid) {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_evaluate(p_operator, p_a._opaque, p_b._opaque, result._opaque, &valid);
	r_valid = valid != 0;
	r_result = std::move(result);
}

void Variant::call(const StringName &p_method, const Variant **p_arguments, int p_argument_count, Variant &r_result, VLExtensionCallError &r_error) {
	Variant result;
	internal::variant_call(_opaque, p_method._native_ptr(), reinterpret_cast<const VLExtensionConstVariantPtr *>(p_arguments), p_argument_count, result._opaque, &r_error);
	r_result = std::move(result);
}

void Variant::call_static(Type p_type, const StringName &p_method, const Variant **p_arguments, int p_argument_count, Variant &r_result, VLExtensionCallError &r_error) {
	Variant result;
	internal::variant_call_static(p_type, p_method._native_ptr(), reinterpret_cast<const VLExtensionConstVariantPtr *>(p_arguments), p_argument_count, result._opaque, &r_error);
	r_result = std::move(result);
}

void Variant::set(const Variant &p_key, const Variant &p_value, bool *r_valid) {
	VLExtensionBool valid = 0;
	internal::variant_set(_opaque, p_key._opaque, p_value._opaque, &valid);
	if (r_valid != nullptr) {
		*r_valid = valid != 0;
	}
}

void Variant::set_named(const StringName &p_name, const Variant &p_value, bool &r_valid) {
	VLExtensionBool valid = 0;
	internal::variant_set_named(_opaque, p_name._native_ptr(), p_value._opaque, &valid);
	r_valid = valid != 0;
}

void Variant::set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid) {
	VLExtensionBool valid = 0;
	internal::variant_set_keyed(_opaque, p_key._opaque, p_value._opaque, &valid);
	r_valid = valid != 0;
}

void Variant::set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_out_of_bounds) {
	VLExtensionBool valid = 0;
	VLExtensionBool out_of_bounds = 0;
	internal::variant_set_indexed(_opaque, p_index, p_value._opaque, &valid, &out_of_bounds);
	r_valid = valid != 0;
	r_out_of_bounds = out_of_bounds != 0;
}

Variant Variant::get(const Variant &p_key, bool *r_valid) const {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_get(_opaque, p_key._opaque, result._opaque, &valid);
	if (r_valid != nullptr) {
		*r_valid = valid != 0;
	}
	return result;
}

Variant Variant::get_named(const StringName &p_name, bool &r_valid) const {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_get_named(_opaque, p_name._native_ptr(), result._opaque, &valid);
	r_valid = valid != 0;
	return result;
}

Variant Variant::get_keyed(const Variant &p_key, bool &r_valid) const {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_get_keyed(_opaque, p_key._opaque, result._opaque, &valid);
	r_valid = valid != 0;
	return result;
}

Variant Variant::get_indexed(int64_t p_index, bool &r_valid, bool &r_out_of_bounds) const {
	Variant result;
	VLExtensionBool valid = 0;
	VLExtensionBool out_of_bounds = 0;
	internal::variant_get_indexed(_opaque, p_index, result._opaque, &valid, &out_of_bounds);
	r_valid = valid != 0;
	r_out_of_bounds = out_of_bounds != 0;
	return result;
}

bool Variant::iter_init(Variant &r_iterator, bool &r_valid) const {
	Variant iterator;
	VLExtensionBool valid = 0;
	const bool more = internal::variant_iter_init(_opaque, iterator._opaque, &valid) != 0;
	r_valid = valid != 0;
	r_iterator = std::move(iterator);
	return more;
}

bool Variant::iter_next(Variant &r_iterator, bool &r_valid) const {
	VLExtensionBool valid = 0;
	const bool more = internal::variant_iter_next(_opaque, r_iterator._opaque, &valid) != 0;
	r_valid = valid != 0;
	return more;
}

Variant Variant::iter_get(const Variant &r_iterator, bool &r_valid) const {
	Variant result;
	VLExtensionBool valid = 0;
	internal::variant_iter_get(_opaque, r_iterator._native_ptr(), result._opaque, &valid);
	r_valid = valid != 0;
	return result;
}

bool Variant::has_method(const StringName &p_method) const {
	return internal::variant_has_method(_opaque, p_method._native_ptr()) != 0;
}

bool Variant::has_key(const Variant &p_key, bool *r_valid) const {
	VLExtensionBool valid = 0;
	const bool has = internal::variant_has_key(_opaque, p_key._opaque, &valid) != 0;
	if (r_valid != nullptr) {
		*r_valid = valid != 0;
	}
	return has;
}

bool Variant::has_member(Type p_type, const StringName &p_member) {
	return internal::variant_has_member(p_type, p_member._native_ptr()) != 0;
}

int64_t Variant::hash() const {
	return internal::variant_hash(_opaque);
}

int64_t Variant::recursive_hash(int64_t p_recursion_count) const {
	return internal::variant_recursive_hash(_opaque, p_recursion_count);
}

bool Variant::hash_compare(const Variant &p_other) const {
	return internal::variant_hash_compare(_opaque, p_other._opaque) != 0;
}

bool Variant::booleanize() const {
	return internal::variant_booleanize(_opaque) != 0;
}

Variant::Type Variant::get_type() const {
	return static_cast<Type>(internal::variant_get_type(_opaque));
}

bool Variant::can_convert(Type p_from, Type p_to) {
	return internal::variant_can_convert(p_from, p_to) != 0;
}

bool Variant::can_convert_strict(Type p_from, Type p_to) {
	return internal::variant_can_convert_strict(p_from, p_to) != 0;
}

String Variant::stringify() const {
	String result;
	internal::variant_stringify(_opaque, result._native_ptr());
	return result;
}

Variant Variant::duplicate(bool p_deep) const {
	Variant result;
	internal::variant_duplicate(_opaque, result._opaque, p_deep ? 1 : 0);
	return result;
}

String Variant::get_type_name(Type p_type) {
	String result;
	internal::variant_get_type_name(p_type, result._native_ptr());
	return result;
}

} // namespace velmor
