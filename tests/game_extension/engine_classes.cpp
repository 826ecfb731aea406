#include "engine_classes.h"

#include "signature_hash.h"

#include "core/error/error_macros.h"
#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <set>

// Reaches the object's extension fields, which only the extension
// interface sets.
class ObjectTestAccess {
public:
	static void set_extension(Object *p_object, ObjectVLExtension *p_extension, void *p_instance) {
		p_object->_extension = p_extension;
		p_object->_extension_instance = p_instance;
		p_object->_cache_vltype();
	}
};

namespace velmor_test {

// The engine classes of the tree beyond the core's own.
namespace engine {

class Node : public Object {
	VLCLASS(Node, Object);
};

class CanvasItem : public Node {
	VLCLASS(CanvasItem, Node);
};

class Node2D : public CanvasItem {
	VLCLASS(Node2D, CanvasItem);
};

// A class the library has no wrapper for.
class Polygon2D : public Node2D {
	VLCLASS(Polygon2D, Node2D);
};

class Texture : public Resource {
	VLCLASS(Texture, Resource);
};

class Texture2D : public Texture {
	VLCLASS(Texture2D, Texture);
};

class ImageTexture : public Texture2D {
	VLCLASS(ImageTexture, Texture2D);
};

// The engine's class database singleton.
class ClassDB : public Object {
	VLCLASS(ClassDB, Object);
};

} // namespace engine

// The runtime's side of a registered class: the core's extension record
// that its objects point to.
struct ExtensionClass {
	ObjectVLExtension record;
	std::string name;
};

namespace {

std::vector<ExtensionClassCopy> classes;
std::vector<std::string> unregistered_names;
// The log of object calls; a vector that only grows while logging.
class CallLog {
	std::vector<std::string> _calls;

public:
	bool enabled = true;
	void push_back(const char *p_name) {
		if (enabled) {
			_calls.push_back(p_name);
		}
	}
	std::vector<std::string> &entries() { return _calls; }
	void clear() { _calls.clear(); }
};
CallLog calls;
// Ids of the objects made here; those still alive are destroyed at the end.
std::set<uint64_t> made_objects;
Object *class_db_singleton = nullptr;

std::string text(const String &p_text) {
	return p_text.utf8().get_data();
}

std::string name_text(const void *p_name) {
	return p_name != nullptr ? text(String(*static_cast<const StringName *>(p_name))) : std::string();
}

void report(const std::string &p_text) {
	ERR_PRINT(String::from_utf8(p_text.c_str()));
}

template <typename... A>
std::string format(const char *p_format, A... p_args) {
	char buffer[512];
	std::snprintf(buffer, sizeof(buffer), p_format, p_args...);
	return buffer;
}

Object *object(void *p_object) {
	return static_cast<Object *>(p_object);
}

PropertyCopy copy_property(const VLExtensionPropertyInfo &p_record) {
	PropertyCopy copy;
	copy.type = p_record.type;
	copy.name = name_text(p_record.name);
	copy.class_name = name_text(p_record.class_name);
	copy.hint = p_record.hint;
	copy.hint_string = p_record.hint_string != nullptr ? text(*static_cast<const String *>(p_record.hint_string)) : std::string();
	copy.usage = p_record.usage;
	return copy;
}

// ---- The class tree ----

struct EngineClassEntry {
	const char *name;
	const void *tag;
	std::function<Object *()> construct;
};

const std::vector<EngineClassEntry> &engine_class_table() {
	static const std::vector<EngineClassEntry> table = {
		{ "Object", ::Object::get_class_ptr_static(), [] { return memnew(::Object); } },
		{ "RefCounted", RefCounted::get_class_ptr_static(), [] { return memnew(RefCounted); } },
		{ "Resource", Resource::get_class_ptr_static(), [] { return memnew(Resource); } },
		{ "Node", engine::Node::get_class_ptr_static(), [] { return memnew(engine::Node); } },
		{ "CanvasItem", engine::CanvasItem::get_class_ptr_static(), [] { return memnew(engine::CanvasItem); } },
		{ "Node2D", engine::Node2D::get_class_ptr_static(), [] { return memnew(engine::Node2D); } },
		{ "Polygon2D", engine::Polygon2D::get_class_ptr_static(), [] { return memnew(engine::Polygon2D); } },
		{ "Texture", engine::Texture::get_class_ptr_static(), [] { return memnew(engine::Texture); } },
		{ "Texture2D", engine::Texture2D::get_class_ptr_static(), [] { return memnew(engine::Texture2D); } },
		{ "ImageTexture", engine::ImageTexture::get_class_ptr_static(), [] { return memnew(engine::ImageTexture); } },
		{ "ClassDB", engine::ClassDB::get_class_ptr_static(), [] { return memnew(engine::ClassDB); } },
	};
	return table;
}

// Every class of the tree registered with the core's class database, as
// the runtime has them from its start.
void ensure_class_tree() {
	static const bool registered = [] {
		engine::ImageTexture::initialize_class();
		engine::Polygon2D::initialize_class();
		engine::ClassDB::initialize_class();
		return true;
	}();
	(void)registered;
}

const EngineClassEntry *engine_class_entry(const std::string &p_name) {
	for (const EngineClassEntry &entry : engine_class_table()) {
		if (p_name == entry.name) {
			return &entry;
		}
	}
	return nullptr;
}

ExtensionClassCopy *live_extension_class(const std::string &p_name) {
	for (ExtensionClassCopy &copy : classes) {
		if (copy.name == p_name && !copy.unregistered) {
			return &copy;
		}
	}
	return nullptr;
}

bool class_known(const std::string &p_name) {
	return engine_class_entry(p_name) != nullptr || live_extension_class(p_name) != nullptr;
}

// The parent of a class of the tree or of an extension class; empty at the
// root and for an unknown class.
std::string parent_of(const std::string &p_name) {
	if (const ExtensionClassCopy *copy = live_extension_class(p_name)) {
		return copy->parent;
	}
	if (engine_class_entry(p_name) != nullptr) {
		return text(::ClassDB::get_parent_class(StringName(String::from_utf8(p_name.c_str()))));
	}
	return std::string();
}

bool is_identifier(const std::string &p_name) {
	if (p_name.empty() || (p_name[0] >= '0' && p_name[0] <= '9')) {
		return false;
	}
	for (char c : p_name) {
		const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || (static_cast<unsigned char>(c) >= 0x80);
		if (!letter) {
			return false;
		}
	}
	return true;
}

Object *track(Object *p_object) {
	if (p_object != nullptr) {
		made_objects.insert(uint64_t(p_object->get_instance_id()));
	}
	return p_object;
}

// ---- Objects ----

VLExtensionObjectPtr classdb_construct_object2(VLExtensionConstStringNamePtr p_class) {
	calls.push_back(__FUNCTION__);
	const std::string name = name_text(p_class);
	if (const ExtensionClassCopy *copy = live_extension_class(name)) {
		return copy->creation.create_instance_func(copy->creation.class_userdata, 0);
	}
	const EngineClassEntry *entry = engine_class_entry(name);
	if (entry == nullptr) {
		report(format("Cannot get class '%s'.", name.c_str()));
		return nullptr;
	}
	return track(entry->construct());
}

void *classdb_get_class_tag(VLExtensionConstStringNamePtr p_class) {
	calls.push_back(__FUNCTION__);
	const std::string name = name_text(p_class);
	if (ExtensionClassCopy *copy = live_extension_class(name)) {
		return copy->engine_side.get();
	}
	const EngineClassEntry *entry = engine_class_entry(name);
	return entry != nullptr ? const_cast<void *>(entry->tag) : nullptr;
}

VLExtensionObjectPtr object_cast_to(VLExtensionConstObjectPtr p_object, void *p_tag) {
	calls.push_back(__FUNCTION__);
	Object *target = const_cast<Object *>(static_cast<const Object *>(p_object));
	if (target == nullptr || p_tag == nullptr) {
		return nullptr;
	}
	for (const ExtensionClassCopy &copy : classes) {
		if (copy.engine_side.get() != p_tag) {
			continue;
		}
		// An extension class: the object's class or one of its ancestors.
		for (std::string name = engine_class_name(target); !name.empty(); name = parent_of(name)) {
			if (name == copy.name) {
				return target;
			}
		}
		return nullptr;
	}
	return target->is_class_type_record(p_tag) ? target : nullptr;
}

VLExtensionBool object_get_class_name(VLExtensionConstObjectPtr p_object, VLExtensionClassLibraryPtr p_library, VLExtensionUninitializedStringNamePtr r_class_name) {
	(void)p_library;
	calls.push_back(__FUNCTION__);
	if (p_object == nullptr) {
		report("Parameter \"p_object\" is null.");
		return 0;
	}
	new (r_class_name) StringName(static_cast<const Object *>(p_object)->get_class_name());
	return 1;
}

void object_set_instance(VLExtensionObjectPtr p_object, VLExtensionConstStringNamePtr p_class, VLExtensionClassInstancePtr p_instance) {
	calls.push_back(__FUNCTION__);
	if (p_object == nullptr) {
		report("Parameter \"p_object\" is null.");
		return;
	}
	const std::string name = name_text(p_class);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Cannot get class '%s'.", name.c_str()));
		return;
	}
	ObjectTestAccess::set_extension(object(p_object), &copy->engine_side->record, p_instance);
}

void *object_get_instance_binding(VLExtensionObjectPtr p_object, void *p_token, const VLExtensionInstanceBindingCallbacks *p_callbacks) {
	calls.push_back(__FUNCTION__);
	return object(p_object)->get_instance_binding(p_token, reinterpret_cast<const InstanceBindingCallbacks *>(p_callbacks));
}

void object_set_instance_binding(VLExtensionObjectPtr p_object, void *p_token, void *p_binding, const VLExtensionInstanceBindingCallbacks *p_callbacks) {
	calls.push_back(__FUNCTION__);
	object(p_object)->set_instance_binding(p_token, p_binding, reinterpret_cast<const InstanceBindingCallbacks *>(p_callbacks));
}

void object_free_instance_binding(VLExtensionObjectPtr p_object, void *p_token) {
	calls.push_back(__FUNCTION__);
	object(p_object)->free_instance_binding(p_token);
}

void object_destroy(VLExtensionObjectPtr p_object) {
	calls.push_back(__FUNCTION__);
	memdelete(object(p_object));
}

VLObjectInstanceID object_get_instance_id(VLExtensionConstObjectPtr p_object) {
	calls.push_back(__FUNCTION__);
	return uint64_t(static_cast<const Object *>(p_object)->get_instance_id());
}

VLExtensionObjectPtr object_get_instance_from_id(VLObjectInstanceID p_id) {
	calls.push_back(__FUNCTION__);
	return ObjectDB::get_instance(ObjectID(p_id));
}

VLExtensionObjectPtr ref_get_object(VLExtensionConstRefPtr p_reference) {
	calls.push_back(__FUNCTION__);
	return p_reference != nullptr ? static_cast<const Ref<RefCounted> *>(p_reference)->ptr() : nullptr;
}

VLExtensionObjectPtr global_get_singleton(VLExtensionConstStringNamePtr p_name) {
	calls.push_back(__FUNCTION__);
	const std::string name = name_text(p_name);
	if (name != "ClassDB") {
		report(format("Failed to retrieve non-existent singleton '%s'.", name.c_str()));
		return nullptr;
	}
	if (class_db_singleton == nullptr) {
		class_db_singleton = track(memnew(engine::ClassDB));
	}
	return class_db_singleton;
}

// ---- Engine methods ----

// The signature hash of a class method, written out here apart from the
// library's constants, over these blocks: whether there is a result, the
// argument count, the result's type, each argument's type, the default
// count and values, the const and vararg flags.
uint32_t method_hash(bool p_returns, uint32_t p_return_type, const std::vector<uint32_t> &p_arguments, const std::vector<uint32_t> &p_default_hashes, bool p_const) {
	std::vector<uint32_t> blocks = { p_returns ? 1u : 0u, uint32_t(p_arguments.size()) };
	if (p_returns) {
		blocks.push_back(p_return_type);
	}
	blocks.insert(blocks.end(), p_arguments.begin(), p_arguments.end());
	blocks.push_back(uint32_t(p_default_hashes.size()));
	blocks.insert(blocks.end(), p_default_hashes.begin(), p_default_hashes.end());
	blocks.push_back(p_const ? 1u : 0u);
	blocks.push_back(0);
	return murmur_signature(blocks);
}

typedef void (*EngineMethodCall)(Object *p_object, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret);

struct EngineMethod {
	const char *class_name;
	const char *name;
	uint32_t hash;
	EngineMethodCall call;
};

void write_bool(VLExtensionTypePtr r_ret, bool p_value) {
	*static_cast<uint8_t *>(r_ret) = p_value ? 1 : 0;
}

const std::vector<EngineMethod> &engine_methods() {
	static const std::vector<EngineMethod> methods = {
		{ "Object", "get_class", method_hash(true, Variant::STRING, {}, {}, true), [](Object *o, const VLExtensionConstTypePtr *, VLExtensionTypePtr r) {
			 *static_cast<String *>(r) = o->get_class();
		 } },
		{ "Object", "get_instance_id", method_hash(true, Variant::INT, {}, {}, true), [](Object *o, const VLExtensionConstTypePtr *, VLExtensionTypePtr r) {
			 *static_cast<int64_t *>(r) = int64_t(uint64_t(o->get_instance_id()));
		 } },
		// notification(what: int, reversed: bool = false)
		{ "Object", "notification", method_hash(false, 0, { Variant::INT, Variant::BOOL }, { 0 }, false), [](Object *o, const VLExtensionConstTypePtr *a, VLExtensionTypePtr) {
			 o->notification(int(*static_cast<const int64_t *>(a[0])), *static_cast<const uint8_t *>(a[1]) != 0);
		 } },
		{ "RefCounted", "init_ref", method_hash(true, Variant::BOOL, {}, {}, false), [](Object *o, const VLExtensionConstTypePtr *, VLExtensionTypePtr r) {
			 write_bool(r, static_cast<RefCounted *>(o)->init_ref());
		 } },
		{ "RefCounted", "reference", method_hash(true, Variant::BOOL, {}, {}, false), [](Object *o, const VLExtensionConstTypePtr *, VLExtensionTypePtr r) {
			 write_bool(r, static_cast<RefCounted *>(o)->reference());
		 } },
		{ "RefCounted", "unreference", method_hash(true, Variant::BOOL, {}, {}, false), [](Object *o, const VLExtensionConstTypePtr *, VLExtensionTypePtr r) {
			 write_bool(r, static_cast<RefCounted *>(o)->unreference());
		 } },
		{ "ClassDB", "get_parent_class", method_hash(true, Variant::STRING_NAME, { Variant::STRING_NAME }, {}, true), [](Object *, const VLExtensionConstTypePtr *a, VLExtensionTypePtr r) {
			 const std::string parent = parent_of(text(String(*static_cast<const StringName *>(a[0]))));
			 *static_cast<StringName *>(r) = StringName(String::from_utf8(parent.c_str()));
		 } },
	};
	return methods;
}

VLExtensionMethodBindPtr classdb_get_method_bind(VLExtensionConstStringNamePtr p_class, VLExtensionConstStringNamePtr p_method, VLExtensionInt p_hash) {
	calls.push_back(__FUNCTION__);
	const std::string class_name = name_text(p_class);
	const std::string method = name_text(p_method);
	bool exists = false;
	for (const EngineMethod &entry : engine_methods()) {
		if (class_name == entry.class_name && method == entry.name) {
			exists = true;
			if (entry.hash == uint32_t(uint64_t(p_hash))) {
				return &entry;
			}
		}
	}
	if (exists) {
		report(format("Method '%s.%s' has changed and no compatibility fallback has been provided. Please open an issue.", class_name.c_str(), method.c_str()));
	} else {
		report("Parameter \"mb\" is null.");
	}
	return nullptr;
}

void object_method_bind_ptrcall(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret) {
	calls.push_back(__FUNCTION__);
	static_cast<const EngineMethod *>(p_bind)->call(object(p_object), p_args, r_ret);
}

// ---- Registration ----

void classdb_register_extension_class5(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class, VLExtensionConstStringNamePtr p_parent, const VLExtensionClassCreationInfo4 *p_info) {
	(void)p_library;
	const std::string name = name_text(p_class);
	const std::string parent = name_text(p_parent);
	if (!is_identifier(name)) {
		report(format("Attempt to register extension class '%s', which is not a valid class identifier.", name.c_str()));
		return;
	}
	if (class_known(name)) {
		report(format("Attempt to register extension class '%s', which appears to be already registered.", name.c_str()));
		return;
	}
	if (!class_known(parent)) {
		report(format("Attempt to register an extension class '%s' using non-existing parent class '%s'.", name.c_str(), parent.c_str()));
		return;
	}
	ExtensionClassCopy copy;
	copy.name = name;
	copy.parent = parent;
	copy.creation = *p_info;
	// The icon path is the only pointer into the record; it is not kept.
	copy.creation.icon_path = nullptr;
	copy.engine_side = std::make_shared<ExtensionClass>();
	copy.engine_side->name = name;
	ObjectVLExtension &record = copy.engine_side->record;
	record.class_name = StringName(String::from_utf8(name.c_str()));
	record.parent_class_name = StringName(String::from_utf8(parent.c_str()));
	record.is_virtual = p_info->is_virtual != 0;
	record.is_abstract = p_info->is_abstract != 0;
	record.is_exposed = p_info->is_exposed != 0;
	record.class_userdata = p_info->class_userdata;
	record.free_instance = p_info->free_instance_func;
	record.notification2 = p_info->notification_func;
	record.to_string = reinterpret_cast<void (*)(void *, uint8_t *, String *)>(p_info->to_string_func);
	// Objects of the class report its name; its type record stands under
	// the native parent's.
	std::string native = parent;
	while (live_extension_class(native) != nullptr) {
		native = live_extension_class(native)->parent;
	}
	record.parent_class_name = StringName(String::from_utf8(native.c_str()));
	record.create_vltype();
	record.parent_class_name = StringName(String::from_utf8(parent.c_str()));
	classes.push_back(std::move(copy));
}

void classdb_register_extension_class_method(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class, const VLExtensionClassMethodInfo *p_info) {
	(void)p_library;
	const std::string name = name_text(p_class);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Attempt to register extension method '%s' for unexisting class '%s'.", name_text(p_info->name).c_str(), name.c_str()));
		return;
	}
	MethodCopy method;
	method.name = name_text(p_info->name);
	method.userdata = p_info->method_userdata;
	method.call = p_info->call_func;
	method.ptrcall = p_info->ptrcall_func;
	method.flags = p_info->method_flags;
	method.has_return = p_info->has_return_value != 0;
	if (method.has_return) {
		method.return_value = copy_property(*p_info->return_value_info);
	}
	method.return_metadata = p_info->return_value_metadata;
	for (uint32_t i = 0; i < p_info->argument_count; i++) {
		method.arguments.push_back(copy_property(p_info->arguments_info[i]));
		method.arguments_metadata.push_back(p_info->arguments_metadata[i]);
	}
	for (uint32_t i = 0; i < p_info->default_argument_count; i++) {
		method.defaults.push_back(text(static_cast<const Variant *>(p_info->default_arguments[i])->stringify()));
	}
	copy->methods.push_back(method);
}

void classdb_register_extension_class_virtual_method(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class, const VLExtensionClassVirtualMethodInfo *p_info) {
	(void)p_library;
	const std::string name = name_text(p_class);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Request for nonexistent class '%s'.", name.c_str()));
		return;
	}
	// The runtime keeps nothing of the record; the copy is for the tests.
	VirtualMethodCopy method;
	method.name = name_text(p_info->name);
	method.flags = p_info->method_flags;
	method.return_value = copy_property(p_info->return_value);
	method.return_metadata = p_info->return_value_metadata;
	for (uint32_t i = 0; i < p_info->argument_count; i++) {
		method.arguments.push_back(copy_property(p_info->arguments[i]));
		method.arguments_metadata.push_back(p_info->arguments_metadata[i]);
	}
	copy->virtual_methods.push_back(method);
}

void classdb_register_extension_class_integer_constant(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class, VLExtensionConstStringNamePtr p_enum, VLExtensionConstStringNamePtr p_constant, VLExtensionInt p_value, VLExtensionBool p_is_bitfield) {
	(void)p_library;
	const std::string name = name_text(p_class);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Attempt to register extension constant '%s' for unexisting class '%s'.", name_text(p_constant).c_str(), name.c_str()));
		return;
	}
	copy->constants.push_back({ name_text(p_enum), name_text(p_constant), p_value, p_is_bitfield != 0 });
}

void classdb_register_extension_class_property_indexed(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class, const VLExtensionPropertyInfo *p_info, VLExtensionConstStringNamePtr p_setter, VLExtensionConstStringNamePtr p_getter, VLExtensionInt p_index) {
	(void)p_library;
	const std::string name = name_text(p_class);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Attempt to register extension class property '%s' for unexisting class '%s'.", name_text(p_info->name).c_str(), name.c_str()));
		return;
	}
	copy->properties.push_back({ copy_property(*p_info), name_text(p_setter), name_text(p_getter), p_index });
}

void register_group(const char *p_kind, VLExtensionConstStringNamePtr p_class, VLExtensionConstStringPtr p_name, VLExtensionConstStringPtr p_prefix) {
	const std::string name = name_text(p_class);
	const std::string group = text(*static_cast<const String *>(p_name));
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Attempt to register extension class property %s '%s' for unexisting class '%s'.", p_kind, group.c_str(), name.c_str()));
		return;
	}
	copy->groups.push_back(std::string(p_kind) + ":" + group + ":" + text(*static_cast<const String *>(p_prefix)));
}

void classdb_register_extension_class_property_group(VLExtensionClassLibraryPtr, VLExtensionConstStringNamePtr p_class, VLExtensionConstStringPtr p_name, VLExtensionConstStringPtr p_prefix) {
	register_group("group", p_class, p_name, p_prefix);
}

void classdb_register_extension_class_property_subgroup(VLExtensionClassLibraryPtr, VLExtensionConstStringNamePtr p_class, VLExtensionConstStringPtr p_name, VLExtensionConstStringPtr p_prefix) {
	register_group("subgroup", p_class, p_name, p_prefix);
}

void classdb_register_extension_class_signal(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class, VLExtensionConstStringNamePtr p_signal, const VLExtensionPropertyInfo *p_arguments, VLExtensionInt p_argument_count) {
	(void)p_library;
	const std::string name = name_text(p_class);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Attempt to register extension class signal '%s' for unexisting class '%s'.", name_text(p_signal).c_str(), name.c_str()));
		return;
	}
	SignalCopy signal;
	signal.name = name_text(p_signal);
	for (VLExtensionInt i = 0; i < p_argument_count; i++) {
		signal.arguments.push_back(copy_property(p_arguments[i]));
	}
	copy->signals.push_back(signal);
}

void classdb_unregister_extension_class(VLExtensionClassLibraryPtr p_library, VLExtensionConstStringNamePtr p_class) {
	(void)p_library;
	const std::string name = name_text(p_class);
	unregistered_names.push_back(name);
	ExtensionClassCopy *copy = live_extension_class(name);
	if (copy == nullptr) {
		report(format("Attempt to unregister unexisting extension class '%s'.", name.c_str()));
		return;
	}
	for (const ExtensionClassCopy &other : classes) {
		if (!other.unregistered && other.parent == name) {
			report(format("Attempt to unregister class '%s' while other extension classes inherit from it.", name.c_str()));
			return;
		}
	}
	copy->unregistered = true;
}

#define VELMOR_TEST_CLASS_FUNCTION(m_name) { #m_name, reinterpret_cast<VLExtensionInterfaceFunctionPtr>(&m_name) }

const std::map<std::string, VLExtensionInterfaceFunctionPtr> &function_table() {
	static const std::map<std::string, VLExtensionInterfaceFunctionPtr> table = {
		VELMOR_TEST_CLASS_FUNCTION(classdb_construct_object2),
		VELMOR_TEST_CLASS_FUNCTION(classdb_get_class_tag),
		VELMOR_TEST_CLASS_FUNCTION(object_cast_to),
		VELMOR_TEST_CLASS_FUNCTION(object_get_class_name),
		VELMOR_TEST_CLASS_FUNCTION(object_set_instance),
		VELMOR_TEST_CLASS_FUNCTION(object_get_instance_binding),
		VELMOR_TEST_CLASS_FUNCTION(object_set_instance_binding),
		VELMOR_TEST_CLASS_FUNCTION(object_free_instance_binding),
		VELMOR_TEST_CLASS_FUNCTION(object_destroy),
		VELMOR_TEST_CLASS_FUNCTION(object_get_instance_id),
		VELMOR_TEST_CLASS_FUNCTION(object_get_instance_from_id),
		VELMOR_TEST_CLASS_FUNCTION(ref_get_object),
		VELMOR_TEST_CLASS_FUNCTION(global_get_singleton),
		VELMOR_TEST_CLASS_FUNCTION(classdb_get_method_bind),
		VELMOR_TEST_CLASS_FUNCTION(object_method_bind_ptrcall),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class5),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_method),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_virtual_method),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_integer_constant),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_property_indexed),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_property_group),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_property_subgroup),
		VELMOR_TEST_CLASS_FUNCTION(classdb_register_extension_class_signal),
		VELMOR_TEST_CLASS_FUNCTION(classdb_unregister_extension_class),
	};
	return table;
}

#undef VELMOR_TEST_CLASS_FUNCTION

} // namespace

const MethodCopy *ExtensionClassCopy::method(const std::string &p_name) const {
	for (const MethodCopy &entry : methods) {
		if (entry.name == p_name) {
			return &entry;
		}
	}
	return nullptr;
}

VLExtensionInterfaceFunctionPtr engine_class_function(const char *p_name) {
	ensure_class_tree();
	const auto found = function_table().find(p_name);
	return found != function_table().end() ? found->second : nullptr;
}

const std::vector<std::string> &engine_class_function_names() {
	static const std::vector<std::string> names = [] {
		std::vector<std::string> list;
		for (const auto &entry : function_table()) {
			list.push_back(entry.first);
		}
		return list;
	}();
	return names;
}

std::vector<ExtensionClassCopy> &extension_classes() {
	return classes;
}

ExtensionClassCopy *extension_class(const std::string &p_name) {
	ExtensionClassCopy *found = nullptr;
	for (ExtensionClassCopy &copy : classes) {
		if (copy.name == p_name) {
			found = &copy;
		}
	}
	return found;
}

std::vector<std::string> &unregistered_class_names() {
	return unregistered_names;
}

std::vector<std::string> &object_calls() {
	return calls.entries();
}

void log_object_calls(bool p_enabled) {
	calls.enabled = p_enabled;
}

size_t object_call_count(const std::string &p_name) {
	size_t count = 0;
	for (const std::string &call : calls.entries()) {
		count += call == p_name ? 1 : 0;
	}
	return count;
}

void *new_engine_object(const std::string &p_class) {
	Object *made = nullptr;
	if (const ExtensionClassCopy *copy = live_extension_class(p_class)) {
		made = static_cast<Object *>(copy->creation.create_instance_func(copy->creation.class_userdata, 1));
	} else if (const EngineClassEntry *entry = engine_class_entry(p_class)) {
		made = entry->construct();
	}
	// The caller's object stays alive until it is destroyed: the initial
	// reference of a counted object is claimed for it.
	if (made != nullptr && made->is_ref_counted()) {
		static_cast<RefCounted *>(made)->init_ref();
	}
	return track(made);
}

void destroy_engine_object(void *p_object) {
	memdelete(object(p_object));
}

void destroy_engine_objects() {
	// Newest first: an object made for another (the engine object of a
	// library instance) goes before the ones made earlier.
	while (!made_objects.empty()) {
		const uint64_t id = *made_objects.rbegin();
		made_objects.erase(id);
		if (Object *alive = ObjectDB::get_instance(ObjectID(id))) {
			memdelete(alive);
		}
	}
	class_db_singleton = nullptr;
}

void *extension_instance(void *p_object) {
	return object(p_object)->_get_extension_instance();
}

std::string engine_class_name(void *p_object) {
	return text(String(object(p_object)->get_class_name()));
}

int reference_count(void *p_object) {
	return static_cast<RefCounted *>(object(p_object))->get_reference_count();
}

uint64_t engine_instance_id(void *p_object) {
	return uint64_t(object(p_object)->get_instance_id());
}

bool engine_object_alive(uint64_t p_id) {
	return ObjectDB::get_instance(ObjectID(p_id)) != nullptr;
}

void *instance_binding(void *p_object, void *p_token) {
	return object(p_object)->get_instance_binding(p_token, nullptr);
}

void make_object_variant(void *r_variant, void *p_object) {
	new (r_variant) Variant(object(p_object));
}

void destroy_variant(void *p_variant) {
	static_cast<Variant *>(p_variant)->~Variant();
}

void make_object_reference(void *r_reference, void *p_object) {
	new (r_reference) Ref<RefCounted>(static_cast<RefCounted *>(object(p_object)));
}

void destroy_object_reference(void *p_reference) {
	static_cast<Ref<RefCounted> *>(p_reference)->~Ref<RefCounted>();
}

void clear_engine_class_records() {
	calls.clear();
	unregistered_names.clear();
	// Classes whose objects are gone can be forgotten; the others keep
	// their records alive.
	classes.clear();
}

} // namespace velmor_test
