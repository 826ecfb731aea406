#include "core/variant/variant.h"

#include "core/templates/hashfuncs.h"

#include <cstring>

namespace {

// A chain of float components: each one block step on the running hash,
// then the final mix.
template <size_t N>
uint32_t hash_floats(const real_t (&p_values)[N]) {
	uint32_t h = MURMUR3_DEFAULT_SEED;
	for (size_t i = 0; i < N; i++) {
		h = hash_murmur3_one_float(p_values[i], h);
	}
	return hash_murmur3_finish(h);
}

template <size_t N>
uint32_t hash_ints(const int32_t (&p_values)[N]) {
	uint32_t h = MURMUR3_DEFAULT_SEED;
	for (size_t i = 0; i < N; i++) {
		h = hash_murmur3_word(static_cast<uint32_t>(p_values[i]), h);
	}
	return hash_murmur3_finish(h);
}

// Packed arrays of plain integers hash their bytes; an empty one gives the
// block step of a 64-bit zero on the seed.
template <typename T>
uint32_t hash_packed_bytes(const Vector<T> &p_array) {
	if (p_array.size() == 0) {
		return hash_murmur3_one_double(0.0, MURMUR3_DEFAULT_SEED);
	}
	const int64_t bytes = p_array.size() * int64_t(sizeof(T));
	// The buffer hash takes a 32-bit length; larger arrays than that cannot
	// be made by the engine's vectors, but never pass a truncated length.
	ERR_FAIL_COND_V(bytes > INT32_MAX, 0);
	return hash_murmur3_buffer(p_array.ptr(), int32_t(bytes), MURMUR3_DEFAULT_SEED);
}

// Chains over every component of every element of a packed math array.
template <typename T, typename F>
uint32_t hash_packed_components(const Vector<T> &p_array, F p_components) {
	uint32_t h = MURMUR3_DEFAULT_SEED;
	if (p_array.size() == 0) {
		return h;
	}
	const T *ptr = p_array.ptr();
	for (int64_t i = 0; i < p_array.size(); i++) {
		h = p_components(ptr[i], h);
	}
	return hash_murmur3_finish(h);
}

uint32_t chain(uint32_t p_h, const Vector2 &p_v) {
	p_h = hash_murmur3_one_float(p_v.x, p_h);
	return hash_murmur3_one_float(p_v.y, p_h);
}

uint32_t chain(uint32_t p_h, const Vector3 &p_v) {
	p_h = hash_murmur3_one_float(p_v.x, p_h);
	p_h = hash_murmur3_one_float(p_v.y, p_h);
	return hash_murmur3_one_float(p_v.z, p_h);
}

uint32_t chain(uint32_t p_h, const Vector4 &p_v) {
	p_h = hash_murmur3_one_float(p_v.x, p_h);
	p_h = hash_murmur3_one_float(p_v.y, p_h);
	p_h = hash_murmur3_one_float(p_v.z, p_h);
	return hash_murmur3_one_float(p_v.w, p_h);
}

uint32_t chain(uint32_t p_h, const Color &p_c) {
	p_h = hash_murmur3_one_float(p_c.r, p_h);
	p_h = hash_murmur3_one_float(p_c.g, p_h);
	p_h = hash_murmur3_one_float(p_c.b, p_h);
	return hash_murmur3_one_float(p_c.a, p_h);
}

template <typename T>
bool packed_same(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	const T *a = p_a.ptr();
	const T *b = p_b.ptr();
	for (int64_t i = 0; i < p_a.size(); i++) {
		if (!Math::is_same(a[i], b[i])) {
			return false;
		}
	}
	return true;
}

template <typename T>
bool packed_same_values(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	const T *a = p_a.ptr();
	const T *b = p_b.ptr();
	for (int64_t i = 0; i < p_a.size(); i++) {
		if (!a[i].is_same(b[i])) {
			return false;
		}
	}
	return true;
}

template <typename T>
bool packed_bytes_equal(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	return p_a.size() == 0 || memcmp(p_a.ptr(), p_b.ptr(), size_t(p_a.size()) * sizeof(T)) == 0;
}

template <typename T>
bool packed_equal(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	const T *a = p_a.ptr();
	const T *b = p_b.ptr();
	for (int64_t i = 0; i < p_a.size(); i++) {
		if (!(a[i] == b[i])) {
			return false;
		}
	}
	return true;
}

// Code point order with the shorter of two texts sharing a prefix first.
bool text_less(const String &p_a, const String &p_b) {
	const int len_a = p_a.length();
	const int len_b = p_b.length();
	const char32_t *a = p_a.get_data();
	const char32_t *b = p_b.get_data();
	const int len = len_a < len_b ? len_a : len_b;
	for (int i = 0; i < len; i++) {
		if (a[i] != b[i]) {
			return uint32_t(a[i]) < uint32_t(b[i]);
		}
	}
	return len_a < len_b;
}

bool is_text(Variant::Type p_type) {
	return p_type == Variant::STRING || p_type == Variant::STRING_NAME;
}

} //namespace

uint32_t Variant::recursive_hash(int32_t p_recursion_count) const {
	// Only containers use the count: they raise it for their elements and
	// stop at their limit, so a value containing itself still hashes.
	switch (type) {
		case NIL:
			return 0;
		case BOOL:
			return _data._bool ? 1 : 0;
		case INT:
			return hash_mix64(static_cast<uint64_t>(_data._int));
		case FLOAT:
			return hash_murmur3_one_double(_data._float, MURMUR3_DEFAULT_SEED);
		case STRING:
			return reinterpret_cast<const String *>(_data._mem)->hash();
		case VECTOR2:
			return hash_murmur3_finish(chain(MURMUR3_DEFAULT_SEED, *reinterpret_cast<const Vector2 *>(_data._mem)));
		case VECTOR3:
			return hash_murmur3_finish(chain(MURMUR3_DEFAULT_SEED, *reinterpret_cast<const Vector3 *>(_data._mem)));
		case VECTOR4:
			return hash_murmur3_finish(chain(MURMUR3_DEFAULT_SEED, *reinterpret_cast<const Vector4 *>(_data._mem)));
		case VECTOR2I: {
			const Vector2i &v = *reinterpret_cast<const Vector2i *>(_data._mem);
			return hash_ints({ v.x, v.y });
		}
		case VECTOR3I: {
			const Vector3i &v = *reinterpret_cast<const Vector3i *>(_data._mem);
			return hash_ints({ v.x, v.y, v.z });
		}
		case VECTOR4I: {
			const Vector4i &v = *reinterpret_cast<const Vector4i *>(_data._mem);
			return hash_ints({ v.x, v.y, v.z, v.w });
		}
		case RECT2: {
			const Rect2 &r = *reinterpret_cast<const Rect2 *>(_data._mem);
			return hash_floats({ r.position.x, r.position.y, r.size.x, r.size.y });
		}
		case RECT2I: {
			const Rect2i &r = *reinterpret_cast<const Rect2i *>(_data._mem);
			return hash_ints({ r.position.x, r.position.y, r.size.x, r.size.y });
		}
		case TRANSFORM2D: {
			const Transform2D &t = *_data._transform2d;
			uint32_t h = MURMUR3_DEFAULT_SEED;
			for (int i = 0; i < 3; i++) {
				h = chain(h, t.columns[i]);
			}
			return hash_murmur3_finish(h);
		}
		case PLANE: {
			const Plane &p = *reinterpret_cast<const Plane *>(_data._mem);
			return hash_floats({ p.normal.x, p.normal.y, p.normal.z, p.d });
		}
		case QUATERNION: {
			const Quaternion &q = *reinterpret_cast<const Quaternion *>(_data._mem);
			return hash_floats({ q.x, q.y, q.z, q.w });
		}
		case AABB: {
			const ::AABB &b = *_data._aabb;
			return hash_murmur3_finish(chain(chain(MURMUR3_DEFAULT_SEED, b.position), b.size));
		}
		case BASIS: {
			const Basis &b = *_data._basis;
			uint32_t h = MURMUR3_DEFAULT_SEED;
			for (int i = 0; i < 3; i++) {
				h = chain(h, b.rows[i]);
			}
			return hash_murmur3_finish(h);
		}
		case TRANSFORM3D: {
			const Transform3D &t = *_data._transform3d;
			uint32_t h = MURMUR3_DEFAULT_SEED;
			for (int i = 0; i < 3; i++) {
				h = chain(h, t.basis.rows[i]);
			}
			return hash_murmur3_finish(chain(h, t.origin));
		}
		case PROJECTION: {
			const Projection &p = *_data._projection;
			uint32_t h = MURMUR3_DEFAULT_SEED;
			for (int i = 0; i < 4; i++) {
				h = chain(h, p.columns[i]);
			}
			return hash_murmur3_finish(h);
		}
		case COLOR:
			return hash_murmur3_finish(chain(MURMUR3_DEFAULT_SEED, *reinterpret_cast<const Color *>(_data._mem)));
		case STRING_NAME:
			return reinterpret_cast<const StringName *>(_data._mem)->hash();
		case NODE_PATH:
			return reinterpret_cast<const NodePath *>(_data._mem)->hash();
		case RID:
			return hash_mix64(reinterpret_cast<const ::RID *>(_data._mem)->get_id());
		case OBJECT:
			return hash_mix64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(_get_obj().obj)));
		case CALLABLE:
			return VariantInternal::get_callable(this)->hash();
		case SIGNAL: {
			// The name's hash, then both halves of the object id; no final
			// mix.
			const Signal &s = *VariantInternal::get_signal(this);
			const uint64_t id = uint64_t(s.get_object_id());
			uint32_t h = s.get_name().hash();
			h = hash_murmur3_word(uint32_t(id), h);
			return hash_murmur3_word(uint32_t(id >> 32), h);
		}
		case DICTIONARY:
			return VariantInternal::get_dictionary(this)->recursive_hash(p_recursion_count);
		case ARRAY:
			return VariantInternal::get_array(this)->recursive_hash(p_recursion_count);
		case PACKED_BYTE_ARRAY:
			return hash_packed_bytes(_packed<uint8_t>());
		case PACKED_INT32_ARRAY:
			return hash_packed_bytes(_packed<int32_t>());
		case PACKED_INT64_ARRAY:
			return hash_packed_bytes(_packed<int64_t>());
		case PACKED_FLOAT32_ARRAY: {
			const Vector<float> &a = _packed<float>();
			if (a.size() == 0) {
				return hash_murmur3_one_float(0.0f, MURMUR3_DEFAULT_SEED);
			}
			return hash_packed_components(a, [](float p_v, uint32_t p_h) { return hash_murmur3_one_float(p_v, p_h); });
		}
		case PACKED_FLOAT64_ARRAY: {
			const Vector<double> &a = _packed<double>();
			if (a.size() == 0) {
				return hash_murmur3_one_double(0.0, MURMUR3_DEFAULT_SEED);
			}
			return hash_packed_components(a, [](double p_v, uint32_t p_h) { return hash_murmur3_one_double(p_v, p_h); });
		}
		case PACKED_STRING_ARRAY:
			return hash_packed_components(_packed<String>(), [](const String &p_v, uint32_t p_h) { return hash_murmur3_word(p_v.hash(), p_h); });
		case PACKED_VECTOR2_ARRAY:
			return hash_packed_components(_packed<Vector2>(), [](const Vector2 &p_v, uint32_t p_h) { return chain(p_h, p_v); });
		case PACKED_VECTOR3_ARRAY:
			return hash_packed_components(_packed<Vector3>(), [](const Vector3 &p_v, uint32_t p_h) { return chain(p_h, p_v); });
		case PACKED_COLOR_ARRAY:
			return hash_packed_components(_packed<Color>(), [](const Color &p_v, uint32_t p_h) { return chain(p_h, p_v); });
		case PACKED_VECTOR4_ARRAY:
			return hash_packed_components(_packed<Vector4>(), [](const Vector4 &p_v, uint32_t p_h) { return chain(p_h, p_v); });
		default:
			return 0;
	}
}

bool Variant::hash_compare(const Variant &p_variant, int32_t p_recursion_count, bool p_semantic_comparison) const {
	if (type != p_variant.type) {
		return false;
	}
#define VL_SAME(m_type) reinterpret_cast<const m_type *>(_data._mem)->is_same(*reinterpret_cast<const m_type *>(p_variant._data._mem))
#define VL_EQUAL(m_type) (*reinterpret_cast<const m_type *>(_data._mem) == *reinterpret_cast<const m_type *>(p_variant._data._mem))
	switch (type) {
		case NIL:
			return true;
		case BOOL:
			return _data._bool == p_variant._data._bool;
		case INT:
			return _data._int == p_variant._data._int;
		case FLOAT:
			if (p_semantic_comparison) {
				return Math::is_same(_data._float, p_variant._data._float);
			}
			return _data._float == p_variant._data._float;
		case STRING:
			return VL_EQUAL(String);
		case VECTOR2:
			return VL_SAME(Vector2);
		case VECTOR3:
			return VL_SAME(Vector3);
		case VECTOR4:
			return VL_SAME(Vector4);
		case RECT2:
			return VL_SAME(Rect2);
		case PLANE:
			return VL_SAME(Plane);
		case QUATERNION:
			return VL_SAME(Quaternion);
		case COLOR:
			return VL_SAME(Color);
		case TRANSFORM2D:
			return _data._transform2d->is_same(*p_variant._data._transform2d);
		case AABB:
			return _data._aabb->is_same(*p_variant._data._aabb);
		case BASIS:
			return _data._basis->is_same(*p_variant._data._basis);
		case TRANSFORM3D:
			return _data._transform3d->is_same(*p_variant._data._transform3d);
		case PROJECTION:
			return _data._projection->is_same(*p_variant._data._projection);
		case VECTOR2I:
			return VL_EQUAL(Vector2i);
		case VECTOR3I:
			return VL_EQUAL(Vector3i);
		case VECTOR4I:
			return VL_EQUAL(Vector4i);
		case RECT2I:
			return VL_EQUAL(Rect2i);
		case STRING_NAME:
			return VL_EQUAL(StringName);
		case NODE_PATH:
			return VL_EQUAL(NodePath);
		case RID:
			return VL_EQUAL(::RID);
		case OBJECT:
			// Freed objects resolve to null, so two freed values are equal.
			return get_validated_object() == p_variant.get_validated_object();
		case CALLABLE:
			return *VariantInternal::get_callable(this) == *VariantInternal::get_callable(&p_variant);
		case SIGNAL:
			return *VariantInternal::get_signal(this) == *VariantInternal::get_signal(&p_variant);
		// Containers compare their elements one level deeper.
		case DICTIONARY:
			return VariantInternal::get_dictionary(this)->recursive_equal(*VariantInternal::get_dictionary(&p_variant), p_recursion_count + 1);
		case ARRAY:
			return VariantInternal::get_array(this)->recursive_equal(*VariantInternal::get_array(&p_variant), p_recursion_count + 1);
		case PACKED_BYTE_ARRAY:
			return packed_bytes_equal(_packed<uint8_t>(), p_variant._packed<uint8_t>());
		case PACKED_INT32_ARRAY:
			return packed_bytes_equal(_packed<int32_t>(), p_variant._packed<int32_t>());
		case PACKED_INT64_ARRAY:
			return packed_bytes_equal(_packed<int64_t>(), p_variant._packed<int64_t>());
		case PACKED_FLOAT32_ARRAY:
			return packed_same(_packed<float>(), p_variant._packed<float>());
		case PACKED_FLOAT64_ARRAY:
			return packed_same(_packed<double>(), p_variant._packed<double>());
		case PACKED_STRING_ARRAY:
			return packed_equal(_packed<String>(), p_variant._packed<String>());
		case PACKED_VECTOR2_ARRAY:
			return packed_same_values(_packed<Vector2>(), p_variant._packed<Vector2>());
		case PACKED_VECTOR3_ARRAY:
			return packed_same_values(_packed<Vector3>(), p_variant._packed<Vector3>());
		case PACKED_COLOR_ARRAY:
			return packed_same_values(_packed<Color>(), p_variant._packed<Color>());
		case PACKED_VECTOR4_ARRAY:
			return packed_same_values(_packed<Vector4>(), p_variant._packed<Vector4>());
		default:
			return false;
	}
#undef VL_SAME
#undef VL_EQUAL
}

bool Variant::identity_compare(const Variant &p_variant) const {
	if (type != p_variant.type) {
		return false;
	}
	if (type == OBJECT) {
		return _get_obj().id == p_variant._get_obj().id;
	}
	// Containers are identical only when they share one record.
	if (type == DICTIONARY) {
		return VariantInternal::get_dictionary(this)->id() == VariantInternal::get_dictionary(&p_variant)->id();
	}
	if (type == ARRAY) {
		return VariantInternal::get_array(this)->id() == VariantInternal::get_array(&p_variant)->id();
	}
	if (type >= PACKED_BYTE_ARRAY && type < VARIANT_MAX) {
		return _data.packed_array == p_variant._data.packed_array;
	}
	return hash_compare(p_variant);
}

bool Variant::operator<(const Variant &p_variant) const {
	if (type != p_variant.type) {
		return type < p_variant.type;
	}
	switch (type) {
		case NIL:
			return false;
		case BOOL:
			return !_data._bool && p_variant._data._bool;
		case INT:
			return _data._int < p_variant._data._int;
		case FLOAT:
			return _data._float < p_variant._data._float;
		case STRING:
			return *reinterpret_cast<const String *>(_data._mem) < *reinterpret_cast<const String *>(p_variant._data._mem);
		case STRING_NAME:
			return String(*reinterpret_cast<const StringName *>(_data._mem)) < String(*reinterpret_cast<const StringName *>(p_variant._data._mem));
		case VECTOR2:
			return *reinterpret_cast<const Vector2 *>(_data._mem) < *reinterpret_cast<const Vector2 *>(p_variant._data._mem);
		case VECTOR2I:
			return *reinterpret_cast<const Vector2i *>(_data._mem) < *reinterpret_cast<const Vector2i *>(p_variant._data._mem);
		case VECTOR3:
			return *reinterpret_cast<const Vector3 *>(_data._mem) < *reinterpret_cast<const Vector3 *>(p_variant._data._mem);
		case VECTOR3I:
			return *reinterpret_cast<const Vector3i *>(_data._mem) < *reinterpret_cast<const Vector3i *>(p_variant._data._mem);
		case VECTOR4:
			return *reinterpret_cast<const Vector4 *>(_data._mem) < *reinterpret_cast<const Vector4 *>(p_variant._data._mem);
		case VECTOR4I:
			return *reinterpret_cast<const Vector4i *>(_data._mem) < *reinterpret_cast<const Vector4i *>(p_variant._data._mem);
		case RID:
			return reinterpret_cast<const ::RID *>(_data._mem)->get_id() < reinterpret_cast<const ::RID *>(p_variant._data._mem)->get_id();
		case ARRAY:
			return *VariantInternal::get_array(this) < *VariantInternal::get_array(&p_variant);
		default:
			// Types without an ordering (dictionaries, callables and signals
			// among them) are never less than each other.
			return false;
	}
}

bool VariantStringAwareComparator::compare(const Variant &p_lhs, const Variant &p_rhs) {
	if (p_lhs.hash_compare(p_rhs)) {
		return true;
	}
	const Variant::Type lt = p_lhs.get_type();
	const Variant::Type rt = p_rhs.get_type();
	if (lt == Variant::STRING && rt == Variant::STRING_NAME) {
		return StringName(p_rhs) == String(p_lhs);
	}
	if (lt == Variant::STRING_NAME && rt == Variant::STRING) {
		return StringName(p_lhs) == String(p_rhs);
	}
	return false;
}

bool VariantStringAwareOrder::compare(const Variant &p_lhs, const Variant &p_rhs) {
	if (is_text(p_lhs.get_type()) && is_text(p_rhs.get_type())) {
		return text_less(String(p_lhs), String(p_rhs));
	}
	return p_lhs < p_rhs;
}
