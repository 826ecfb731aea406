#include "core/object/method_bind.h"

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

// MethodBind

MethodBind::MethodBind() {
	_method_id = _method_id_counter++;
}

MethodBind::~MethodBind() {
	if (_argument_types != nullptr) {
		memdelete_arr(_argument_types);
	}
}

void MethodBind::_generate_argument_types(int p_count) {
	_argument_count = p_count;
	Variant::Type *types = memnew_arr(Variant::Type, p_count + 1);
	// A bind without its table cannot be used; the allocator reported it.
	ERR_FAIL_NULL(types);
	types[0] = argument_type_of(-1);
	for (int i = 0; i < p_count; i++) {
		types[i + 1] = argument_type_of(i);
	}
	_argument_types = types;
}

PropertyInfo MethodBind::get_argument_info(int p_argument) const {
	ERR_FAIL_INDEX_V(p_argument, get_argument_count(), PropertyInfo());
	return argument_info_of(p_argument);
}

void MethodBind::set_default_arguments(const Vector<Variant> &p_defaults) {
	_default_arguments = p_defaults;
	_default_argument_count = int32_t(_default_arguments.size());
}

int MethodBind::_default_index(int p_argument) const {
	if (p_argument < 0) {
		return -1;
	}
	const int index = p_argument - (_argument_count - int(_default_arguments.size()));
	return index < int(_default_arguments.size()) ? index : -1;
}

bool MethodBind::has_default_argument(int p_argument) const {
	return _default_index(p_argument) >= 0;
}

Variant MethodBind::get_default_argument(int p_argument) const {
	const int index = _default_index(p_argument);
	return index >= 0 ? _default_arguments[index] : Variant();
}

uint32_t MethodBind::get_hint_flags() const {
	uint32_t flags = _hint_flags;
	if (_const_method) {
		flags |= METHOD_FLAG_CONST;
	}
	if (is_vararg()) {
		flags |= METHOD_FLAG_VARARG;
	}
	if (_static_method) {
		flags |= METHOD_FLAG_STATIC;
	}
	return flags;
}

uint32_t MethodBind::get_hash() const {
	MethodInfo info;
	info.return_value = get_return_info();
	info.flags = get_hint_flags();
	for (int i = 0; i < _argument_count; i++) {
		info.arguments.push_back(get_argument_info(i));
	}
	info.default_arguments = _default_arguments;
	return info.get_signature_hash();
}
