#include "core/object/method_info.h"

#include "core/templates/hashfuncs.h"

uint32_t MethodInfo::get_signature_hash() const {
	const bool has_return = return_value.type != Variant::NIL || (return_value.usage & PROPERTY_USAGE_NIL_IS_VARIANT);

	uint32_t hash = hash_murmur3_word(has_return ? 1 : 0, 0x7F07C65);
	hash = hash_murmur3_word(uint32_t(arguments.size()), hash);

	if (has_return) {
		hash = hash_murmur3_word(uint32_t(return_value.type), hash);
		if (!return_value.class_name.is_empty()) {
			hash = hash_murmur3_word(return_value.class_name.hash(), hash);
		}
	}

	for (int64_t i = 0; i < arguments.size(); i++) {
		const PropertyInfo &argument = arguments[i];
		hash = hash_murmur3_word(uint32_t(argument.type), hash);
		if (!argument.class_name.is_empty()) {
			hash = hash_murmur3_word(argument.class_name.hash(), hash);
		}
	}

	hash = hash_murmur3_word(uint32_t(default_arguments.size()), hash);
	for (int64_t i = 0; i < default_arguments.size(); i++) {
		hash = hash_murmur3_word(default_arguments[i].hash(), hash);
	}

	hash = hash_murmur3_word((flags & METHOD_FLAG_CONST) ? 1 : 0, hash);
	hash = hash_murmur3_word((flags & METHOD_FLAG_VARARG) ? 1 : 0, hash);

	return hash_murmur3_finish(hash);
}
