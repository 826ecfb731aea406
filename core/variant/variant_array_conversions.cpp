#include "core/variant/variant.h"

// Conversions between the list kinds a value can hold: Array and the ten
// packed arrays. A list read as its own kind shares its record or buffer;
// read as any other kind it is converted element by element into a fresh
// container of the same size. Nothing here fails: an element the target
// cannot take becomes the target's zero element, and a value that is not a
// list gives an empty container.

namespace {

template <typename T>
struct ListOf;

template <typename E>
struct ListOf<Vector<E>> {
	typedef E Element;
};

template <>
struct ListOf<Array> {
	typedef Variant Element;
};

// One element, given as a Variant (an Array element, or a packed element
// wrapped in a Variant of its own type), converted to the target's element
// type by the value's single-value conversion.
template <typename E>
E convert_element(const Variant &p_element);

template <>
Variant convert_element<Variant>(const Variant &p_element) {
	return p_element;
}

template <>
uint8_t convert_element<uint8_t>(const Variant &p_element) {
	return p_element.operator unsigned char();
}

template <>
int32_t convert_element<int32_t>(const Variant &p_element) {
	return p_element.operator int();
}

template <>
int64_t convert_element<int64_t>(const Variant &p_element) {
	return int64_t(p_element.operator long long());
}

template <>
float convert_element<float>(const Variant &p_element) {
	return p_element.operator float();
}

template <>
double convert_element<double>(const Variant &p_element) {
	return p_element.operator double();
}

template <>
String convert_element<String>(const Variant &p_element) {
	return p_element.stringify(0);
}

template <>
Vector2 convert_element<Vector2>(const Variant &p_element) {
	return p_element.operator Vector2();
}

template <>
Vector3 convert_element<Vector3>(const Variant &p_element) {
	return p_element.operator Vector3();
}

template <>
Vector4 convert_element<Vector4>(const Variant &p_element) {
	return p_element.operator Vector4();
}

template <>
Color convert_element<Color>(const Variant &p_element) {
	return p_element.operator Color();
}

// Writes the elements of a converted list. The list is sized once, before
// the first write. When its buffer cannot be allocated (the allocator has
// reported) it stays empty, and every write is then refused as out of range
// by the container's own set.
template <typename T>
class ListWriter;

template <typename E>
class ListWriter<Vector<E>> {
	Vector<E> &list;
	E *slots = nullptr;
	int64_t allocated = 0;

public:
	ListWriter(Vector<E> &r_list, int64_t p_size) :
			list(r_list) {
		if (p_size > 0) {
			list.resize(p_size);
			allocated = list.size();
			if (allocated > 0) {
				slots = list.ptrw();
			}
		}
	}

	void write(int64_t p_index, const E &p_value) {
		if (p_index < allocated) {
			slots[p_index] = p_value;
		} else {
			list.set(p_index, p_value);
		}
	}
};

template <>
class ListWriter<Array> {
	Array &list;

public:
	ListWriter(Array &r_list, int64_t p_size) :
			list(r_list) {
		if (p_size > 0) {
			list.resize(int(p_size));
		}
	}

	void write(int64_t p_index, const Variant &p_value) {
		list.set(int(p_index), p_value);
	}
};

template <typename T, typename S>
T convert_packed_elements(const Vector<S> &p_source) {
	typedef typename ListOf<T>::Element E;
	T result;
	const int64_t size = p_source.size();
	ListWriter<T> out(result, size);
	const S *elements = p_source.ptr();
	for (int64_t i = 0; i < size; i++) {
		const Variant element(elements[i]);
		out.write(i, convert_element<E>(element));
	}
	return result;
}

template <typename T>
T convert_array_elements(const Array &p_source) {
	typedef typename ListOf<T>::Element E;
	T result;
	const int size = p_source.size();
	ListWriter<T> out(result, size);
	for (int i = 0; i < size; i++) {
		out.write(i, convert_element<E>(p_source.get(i)));
	}
	return result;
}

// Any list value read as the list kind T, element by element; any other
// value gives an empty T. Packed sources are read through their own
// operators, which share the buffer instead of copying it.
template <typename T>
T convert_array_form(const Variant &p_source) {
	switch (p_source.get_type()) {
		case Variant::ARRAY: {
			const Array source = *VariantInternal::get_array(&p_source);
			return convert_array_elements<T>(source);
		}
		case Variant::PACKED_BYTE_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedByteArray());
		case Variant::PACKED_INT32_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedInt32Array());
		case Variant::PACKED_INT64_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedInt64Array());
		case Variant::PACKED_FLOAT32_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedFloat32Array());
		case Variant::PACKED_FLOAT64_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedFloat64Array());
		case Variant::PACKED_STRING_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedStringArray());
		case Variant::PACKED_VECTOR2_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedVector2Array());
		case Variant::PACKED_VECTOR3_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedVector3Array());
		case Variant::PACKED_COLOR_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedColorArray());
		case Variant::PACKED_VECTOR4_ARRAY:
			return convert_packed_elements<T>(p_source.operator PackedVector4Array());
		default:
			return T();
	}
}

// A vector built from the value read as an Array. A result that cannot be
// allocated stays empty and nothing is written.
template <typename E, typename F>
Vector<E> vector_from_array(const Array &p_array, F p_convert) {
	Vector<E> result;
	const int size = p_array.size();
	if (size == 0 || result.resize(size) != OK) {
		return Vector<E>();
	}
	E *slots = result.ptrw();
	for (int i = 0; i < size; i++) {
		slots[i] = p_convert(p_array.get(i));
	}
	return result;
}

template <typename E>
Array array_from_vector(const Vector<E> &p_vector) {
	Array result;
	const int64_t size = p_vector.size();
	ListWriter<Array> out(result, size);
	const E *elements = p_vector.ptr();
	for (int64_t i = 0; i < size; i++) {
		out.write(i, Variant(elements[i]));
	}
	return result;
}

PackedStringArray strings_from_names(const Vector<StringName> &p_names) {
	PackedStringArray result;
	const int64_t size = p_names.size();
	ListWriter<PackedStringArray> out(result, size);
	const StringName *names = p_names.ptr();
	for (int64_t i = 0; i < size; i++) {
		out.write(i, String(names[i]));
	}
	return result;
}

PackedVector3Array vertices_from_faces(const Vector<Face3> &p_faces) {
	PackedVector3Array result;
	const int64_t count = p_faces.size();
	if (count == 0 || result.resize(count * 3) != OK) {
		return PackedVector3Array();
	}
	Vector3 *vertices = result.ptrw();
	const Face3 *faces = p_faces.ptr();
	for (int64_t i = 0; i < count; i++) {
		vertices[i * 3 + 0] = faces[i].vertex[0];
		vertices[i * 3 + 1] = faces[i].vertex[1];
		vertices[i * 3 + 2] = faces[i].vertex[2];
	}
	return result;
}

} // namespace

// ---- Arrays ----

Variant::operator Array() const {
	if (type == ARRAY) {
		return *reinterpret_cast<const Array *>(_data._mem);
	}
	return convert_array_form<Array>(*this);
}

// ---- Packed arrays ----

#define VARIANT_PACKED_CONVERSION(m_type, m_code, m_elem)  \
	Variant::operator m_type() const {                     \
		if (type == m_code) {                              \
			return _packed<m_elem>();                      \
		}                                                  \
		return convert_array_form<m_type>(*this);          \
	}
VARIANT_PACKED_CONVERSION(PackedByteArray, PACKED_BYTE_ARRAY, uint8_t)
VARIANT_PACKED_CONVERSION(PackedInt32Array, PACKED_INT32_ARRAY, int32_t)
VARIANT_PACKED_CONVERSION(PackedInt64Array, PACKED_INT64_ARRAY, int64_t)
VARIANT_PACKED_CONVERSION(PackedFloat32Array, PACKED_FLOAT32_ARRAY, float)
VARIANT_PACKED_CONVERSION(PackedFloat64Array, PACKED_FLOAT64_ARRAY, double)
VARIANT_PACKED_CONVERSION(PackedStringArray, PACKED_STRING_ARRAY, String)
VARIANT_PACKED_CONVERSION(PackedVector2Array, PACKED_VECTOR2_ARRAY, Vector2)
VARIANT_PACKED_CONVERSION(PackedVector3Array, PACKED_VECTOR3_ARRAY, Vector3)
VARIANT_PACKED_CONVERSION(PackedColorArray, PACKED_COLOR_ARRAY, Color)
VARIANT_PACKED_CONVERSION(PackedVector4Array, PACKED_VECTOR4_ARRAY, Vector4)
#undef VARIANT_PACKED_CONVERSION

// ---- Other vectors read out of a value ----

Variant::operator Vector<Plane>() const {
	// Only planes are taken; every other element is the zero plane.
	return vector_from_array<Plane>(operator Array(), [](const Variant &p_element) { return p_element.operator Plane(); });
}

Variant::operator Vector<::RID>() const {
	return vector_from_array<::RID>(operator Array(), [](const Variant &p_element) { return p_element.operator ::RID(); });
}

Variant::operator Vector<Variant>() const {
	return vector_from_array<Variant>(operator Array(), [](const Variant &p_element) { return p_element; });
}

Variant::operator Vector<StringName>() const {
	const PackedStringArray strings = operator PackedStringArray();
	Vector<StringName> result;
	const int64_t size = strings.size();
	if (size == 0 || result.resize(size) != OK) {
		return Vector<StringName>();
	}
	StringName *names = result.ptrw();
	const String *texts = strings.ptr();
	for (int64_t i = 0; i < size; i++) {
		names[i] = StringName(texts[i]);
	}
	return result;
}

Variant::operator Vector<Face3>() const {
	// Whole triangles only: one or two vertices left over are dropped.
	const PackedVector3Array vertices = operator PackedVector3Array();
	const int64_t count = vertices.size() / 3;
	Vector<Face3> result;
	if (count == 0 || result.resize(count) != OK) {
		return Vector<Face3>();
	}
	Face3 *faces = result.ptrw();
	const Vector3 *points = vertices.ptr();
	for (int64_t i = 0; i < count; i++) {
		faces[i].vertex[0] = points[i * 3 + 0];
		faces[i].vertex[1] = points[i * 3 + 1];
		faces[i].vertex[2] = points[i * 3 + 2];
	}
	return result;
}

// ---- Values made from other vectors ----

Variant::Variant(const Vector<::RID> &p_array) :
		Variant(array_from_vector(p_array)) {}

Variant::Variant(const Vector<Plane> &p_array) :
		Variant(array_from_vector(p_array)) {}

Variant::Variant(const Vector<Variant> &p_array) :
		Variant(array_from_vector(p_array)) {}

Variant::Variant(const Vector<StringName> &p_array) :
		Variant(strings_from_names(p_array)) {}

// Three vertices per triangle, triangles in order. No triangles still give a
// (empty) packed array, never Nil.
Variant::Variant(const Vector<Face3> &p_face_array) :
		Variant(vertices_from_faces(p_face_array)) {}
