#pragma once

// The object and class-database functions of the runtime's interface
// table, served by the engine core's own objects: engine objects are the
// core's Object, RefCounted and Resource and a small class tree made here
// (Node > CanvasItem > Node2D > Polygon2D and Sprite2D, CanvasItem >
// Control, Resource > Texture > Texture2D > ImageTexture, and the "ClassDB"
// singleton). Instance bindings are the core's own. The registration
// functions take the library's records as the runtime does, copying
// everything they keep (the records live only for the call), and the
// library's classes become real extension classes of the core's objects.
// The engine methods the binding layer and the wrappers call are served by
// signature hash, which is checked as the runtime checks it.
//
// Like engine_values.h, this file includes no header of the library or of
// the core, and no test framework.
//
// Process-wide state; one thread. Engine objects made through it are
// destroyed by destroy_engine_objects() (the library fixture does so before
// it forgets the library's interface).

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmor_test {

VLExtensionInterfaceFunctionPtr engine_class_function(const char *p_name);
const std::vector<std::string> &engine_class_function_names();

// A property record as the runtime copies it.
struct PropertyCopy {
	uint32_t type = 0;
	std::string name;
	std::string class_name;
	uint32_t hint = 0;
	std::string hint_string;
	uint32_t usage = 0;
};

struct MethodCopy {
	std::string name;
	void *userdata = nullptr;
	VLExtensionClassMethodCall call = nullptr;
	VLExtensionClassMethodPtrCall ptrcall = nullptr;
	uint32_t flags = 0;
	bool has_return = false;
	PropertyCopy return_value;
	int32_t return_metadata = 0;
	std::vector<PropertyCopy> arguments;
	std::vector<int32_t> arguments_metadata;
	// The text form of each default value.
	std::vector<std::string> defaults;
};

struct VirtualMethodCopy {
	std::string name;
	uint32_t flags = 0;
	PropertyCopy return_value;
	int32_t return_metadata = 0;
	std::vector<PropertyCopy> arguments;
	std::vector<int32_t> arguments_metadata;
};

struct SignalCopy {
	std::string name;
	std::vector<PropertyCopy> arguments;
};

struct ConstantCopy {
	std::string enum_name;
	std::string name;
	int64_t value = 0;
	bool is_bitfield = false;
};

struct PropertyRegistrationCopy {
	PropertyCopy info;
	std::string setter;
	std::string getter;
	int64_t index = -1;
};

struct ExtensionClass;

// One class the library registered, with everything registered under it.
struct ExtensionClassCopy {
	std::string name;
	std::string parent;
	VLExtensionClassCreationInfo4 creation = {};
	std::vector<MethodCopy> methods;
	std::vector<VirtualMethodCopy> virtual_methods;
	std::vector<SignalCopy> signals;
	std::vector<ConstantCopy> constants;
	std::vector<PropertyRegistrationCopy> properties;
	// "group:name:prefix" and "subgroup:name:prefix".
	std::vector<std::string> groups;
	bool unregistered = false;
	std::shared_ptr<ExtensionClass> engine_side;

	const MethodCopy *method(const std::string &p_name) const;
};

// The classes registered since the last clear, in registration order
// (unregistered ones included, flagged).
std::vector<ExtensionClassCopy> &extension_classes();
ExtensionClassCopy *extension_class(const std::string &p_name);
// Names passed to classdb_unregister_extension_class, in order.
std::vector<std::string> &unregistered_class_names();

// Every call of the object functions (by interface name), in order, while
// logging is on (it is, unless a benchmark turns it off; the engine-method
// log below follows the same switch).
std::vector<std::string> &object_calls();
void log_object_calls(bool p_enabled);
size_t object_call_count(const std::string &p_name);

// A new engine object of a class of the tree (or an extension class,
// through its create-instance callback); a counted one holds one reference
// for the caller. Destroyed by destroy_engine_objects() unless
// destroy_engine_object() came first.
void *new_engine_object(const std::string &p_class);
void destroy_engine_object(void *p_object);
void destroy_engine_objects();
// The instance the library attached to the object, or null.
void *extension_instance(void *p_object);
std::string engine_class_name(void *p_object);
int reference_count(void *p_object);
uint64_t engine_instance_id(void *p_object);
bool engine_object_alive(uint64_t p_id);
// The library's binding of the object under the token, without making one.
void *instance_binding(void *p_object, void *p_token);

// Engine values holding an object: a Variant (24 bytes) and a reference
// (8 bytes), written into uninitialised storage; release them with the
// functions below.
void make_object_variant(void *r_variant, void *p_object);
void destroy_variant(void *p_variant);
void make_object_reference(void *r_reference, void *p_object);
void destroy_object_reference(void *p_reference);

// The engine-class methods that the library's wrappers call: every row of
// the engine-class signature list is served under the hash that the engine
// core computes for its signature, so a wrapper whose constant differs is
// refused with the runtime's message. Each call is logged; what it does is
// the handler set for it (by default nothing: no result is written).
typedef std::function<void(void *p_object, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret)> EngineMethodHandler;
// A call with values; the result is uninitialised storage.
typedef std::function<void(void *p_object, const VLExtensionConstVariantPtr *p_args, int64_t p_count, VLExtensionUninitializedVariantPtr r_ret)> EngineVarargHandler;

struct EngineMethodCallRecord {
	// "Class.method".
	std::string method;
	void *object = nullptr;
	// The argument array as passed (null when none was), and its entries.
	const void *const *argument_array = nullptr;
	std::vector<const void *> arguments;
	// For a bool, integer, float or object argument of a pointer call: the
	// slot's content (zero-extended), else 0.
	std::vector<uint64_t> words;
};

// p_method is "Class.method".
void set_engine_method_handler(const std::string &p_method, EngineMethodHandler p_handler);
void set_engine_vararg_handler(const std::string &p_method, EngineVarargHandler p_handler);
std::vector<EngineMethodCallRecord> &engine_method_calls();

// Forgets the copies, the logs and the method handlers (not the engine
// objects, nor the served methods, which the library may have cached).
void clear_engine_class_records();

} // namespace velmor_test
