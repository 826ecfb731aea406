#include "core/variant/variant_destruct.h"

#include "core/variant/variant.h"

namespace {

// Zero-initialised: every entry is null until registration.
Variant::PtrDestructor ptr_destructors[Variant::VARIANT_MAX];

template <typename T>
void destruct(void *p_base) {
	static_cast<T *>(p_base)->~T();
}

} // namespace

void register_destructor_table() {
	ptr_destructors[Variant::STRING] = &destruct<String>;
	// A name is released only while the name table exists (its destructor
	// checks); a null name releases nothing.
	ptr_destructors[Variant::STRING_NAME] = &destruct<StringName>;
	ptr_destructors[Variant::NODE_PATH] = &destruct<NodePath>;
	ptr_destructors[Variant::CALLABLE] = &destruct<Callable>;
	// Releases the name as above; the object id is plain data.
	ptr_destructors[Variant::SIGNAL] = &destruct<Signal>;
	ptr_destructors[Variant::DICTIONARY] = &destruct<Dictionary>;
	ptr_destructors[Variant::ARRAY] = &destruct<Array>;
	ptr_destructors[Variant::PACKED_BYTE_ARRAY] = &destruct<PackedByteArray>;
	ptr_destructors[Variant::PACKED_INT32_ARRAY] = &destruct<PackedInt32Array>;
	ptr_destructors[Variant::PACKED_INT64_ARRAY] = &destruct<PackedInt64Array>;
	ptr_destructors[Variant::PACKED_FLOAT32_ARRAY] = &destruct<PackedFloat32Array>;
	ptr_destructors[Variant::PACKED_FLOAT64_ARRAY] = &destruct<PackedFloat64Array>;
	ptr_destructors[Variant::PACKED_STRING_ARRAY] = &destruct<PackedStringArray>;
	ptr_destructors[Variant::PACKED_VECTOR2_ARRAY] = &destruct<PackedVector2Array>;
	ptr_destructors[Variant::PACKED_VECTOR3_ARRAY] = &destruct<PackedVector3Array>;
	ptr_destructors[Variant::PACKED_COLOR_ARRAY] = &destruct<PackedColorArray>;
	ptr_destructors[Variant::PACKED_VECTOR4_ARRAY] = &destruct<PackedVector4Array>;
}

void unregister_destructor_table() {
	// The entries stay until the process exits.
}

Variant::PtrDestructor Variant::get_ptr_destructor(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return ptr_destructors[p_type];
}

bool Variant::has_destructor(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return ptr_destructors[p_type] != nullptr;
}
