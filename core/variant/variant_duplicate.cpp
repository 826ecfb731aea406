#include "core/variant/variant.h"

#include "core/io/resource.h"

// Copies of values. Containers are new records (deep copies copy their
// contents too); packed arrays get a holder of their own whose buffer stays
// shared copy-on-write; everything else is copied as a value.

Variant Variant::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, Resource::DEEP_DUPLICATE_NONE, 0);
}

Variant Variant::duplicate_deep(int p_deep_subresources_mode) const {
	// Compared unsigned, so negative modes are refused too.
	if (uint32_t(p_deep_subresources_mode) >= uint32_t(Resource::RESOURCE_DEEP_DUPLICATE_MAX)) [[unlikely]] {
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, p_deep_subresources_mode, Resource::RESOURCE_DEEP_DUPLICATE_MAX, "p_deep_subresources_mode", "RESOURCE_DEEP_DUPLICATE_MAX");
		return Variant();
	}
	return recursive_duplicate(true, p_deep_subresources_mode, 0);
}

Variant Variant::recursive_duplicate(bool p_deep, int p_deep_subresources_mode, int p_recursion_count) const {
	switch (type) {
		case OBJECT:
			// Resources cannot be duplicated yet: every object, resources
			// included, stays shared with the copy.
			return *this;
		case DICTIONARY:
			return VariantInternal::get_dictionary(this)->recursive_duplicate(p_deep, p_deep_subresources_mode, p_recursion_count);
		case ARRAY:
			return VariantInternal::get_array(this)->recursive_duplicate(p_deep, p_deep_subresources_mode, p_recursion_count);
		case PACKED_BYTE_ARRAY:
			return Variant(_packed<uint8_t>());
		case PACKED_INT32_ARRAY:
			return Variant(_packed<int32_t>());
		case PACKED_INT64_ARRAY:
			return Variant(_packed<int64_t>());
		case PACKED_FLOAT32_ARRAY:
			return Variant(_packed<float>());
		case PACKED_FLOAT64_ARRAY:
			return Variant(_packed<double>());
		case PACKED_STRING_ARRAY:
			return Variant(_packed<String>());
		case PACKED_VECTOR2_ARRAY:
			return Variant(_packed<Vector2>());
		case PACKED_VECTOR3_ARRAY:
			return Variant(_packed<Vector3>());
		case PACKED_COLOR_ARRAY:
			return Variant(_packed<Color>());
		case PACKED_VECTOR4_ARRAY:
			return Variant(_packed<Vector4>());
		default:
			return *this;
	}
}
