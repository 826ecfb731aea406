#pragma once

// The object and class-database functions of the runtime's interface
// table, served by the engine core's own objects: engine objects are the
// core's Object, RefCounted and Resource and a small class tree made here
// (Node > CanvasItem > Node2D > Polygon2D, Resource > Texture > Texture2D >
// ImageTexture, and the "ClassDB" singleton). Instance bindings are the
// core's own. The registration functions take the library's records as the
// runtime does, copying everything they keep (the records live only for the
// call), and the library's classes become real extension classes of the
// core's objects. The few engine methods the binding layer calls are served
// by signature hash, which is checked as the runtime checks it.
//
// Like engine_values.h, this file includes no header of the library or of
// the core, and no test framework.
//
// Process-wide state; one thread. Engine objects made through it are
// destroyed by destroy_engine_objects() (the library fixture does so before
// it forgets the library's interface).

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>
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
// logging is on (it is, unless a benchmark turns it off).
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

// Forgets the copies and the logs (not the engine objects).
void clear_engine_class_records();

} // namespace velmor_test
