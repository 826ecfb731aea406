#pragma once

// Stand-ins for what an overridable virtual call reaches before the
// engine's own code: a script instance that defines the functions it is
// given, and a native extension class's lookup and call callbacks; and a
// fixture that makes objects with them attached.

#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/object/vlvirtual.h"
#include "object_test_utils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A script instance with the functions it is given, each with its number
// of arguments and its result. It records the calls that ran and their
// arguments, also in *outliving_calls when set. The object it is attached
// to owns and deletes it; *destroyed (when set) turns true then.
class ScriptDouble : public ScriptInstance {
public:
	struct Function {
		int arguments = 0;
		Variant result;
	};
	std::map<std::string, Function> functions;
	std::vector<std::string> calls;
	std::vector<Variant> received;
	std::vector<std::string> *outliving_calls = nullptr;
	bool *destroyed = nullptr;

	bool has_method(const StringName &p_method) const override { return functions.count(String(p_method).utf8().get_data()) > 0; }
	Variant call_method(const StringName &p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error) override {
		const auto found = functions.find(String(p_method).utf8().get_data());
		if (found == functions.end()) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		if (p_argcount != found->second.arguments) {
			r_error.error = p_argcount < found->second.arguments ? Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS : Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
			r_error.expected = found->second.arguments;
			return Variant();
		}
		calls.push_back(found->first);
		if (outliving_calls != nullptr) {
			outliving_calls->push_back(found->first);
		}
		for (int i = 0; i < p_argcount; i++) {
			received.push_back(*p_args[i]);
		}
		r_error.error = Callable::CallError::CALL_OK;
		return found->second.result;
	}
	void deliver_notification(int, bool) override {}

	~ScriptDouble() override {
		if (destroyed != nullptr) {
			*destroyed = true;
		}
	}
};

// An extension class's virtual lookups (by name and hash, or by name) and
// its call-with-data callback, over a table of implementations by name.
// Lookups record "name#hash" (or the name), the call callback "data:name";
// implementations record their own calls and arguments in calls and
// received. The state is process-wide: a fixture resets it.
struct ExtensionClassDouble {
	static inline std::vector<std::string> lookups;
	static inline std::vector<std::string> calls;
	static inline std::vector<Variant> received;
	static inline std::map<std::string, void *> implementations;

	static void reset(std::map<std::string, void *> p_implementations) {
		lookups.clear();
		calls.clear();
		received.clear();
		implementations = std::move(p_implementations);
	}

	static void *find(const StringName *p_name) {
		const auto found = implementations.find(String(*p_name).utf8().get_data());
		return found == implementations.end() ? nullptr : found->second;
	}
	static void *lookup_hashed(void *, const StringName *p_name, uint32_t p_hash) {
		lookups.push_back(std::string(String(*p_name).utf8().get_data()) + "#" + std::to_string(p_hash));
		return find(p_name);
	}
	static void *lookup_named(void *, const StringName *p_name) {
		lookups.push_back(String(*p_name).utf8().get_data());
		return find(p_name);
	}
	static void call_with_data(void *p_instance, const StringName *p_name, void *p_data, const void *const *p_args, void *r_ret) {
		calls.push_back(std::string("data:") + String(*p_name).utf8().get_data());
		reinterpret_cast<VLVirtualPtrCall>(p_data)(p_instance, p_args, r_ret);
	}
};

// Makes objects of T with a script double, the extension class, both or
// neither. SetUp of the derived fixture names the extension class and its
// implementations with set_up_extension.
template <typename T>
class VirtualCallTest : public testing::Test {
protected:
	ObjectVLExtension extension;
	int extension_instance = 0;

	// The extension class answers lookups by name and signature hash.
	void set_up_extension(const char *p_class, std::map<std::string, void *> p_implementations) {
		object_test_setup();
		T::initialize_class();
		ExtensionClassDouble::reset(std::move(p_implementations));
		extension.class_name = p_class;
		extension.get_virtual2 = &ExtensionClassDouble::lookup_hashed;
	}

	// The object owns p_script from here on.
	T *make(ScriptDouble *p_script, bool p_extension) {
		T *object = memnew(T);
		if (p_script != nullptr) {
			ObjectTestAccess::set_script_instance(object, p_script);
		}
		if (p_extension) {
			ObjectTestAccess::set_extension(object, &extension, &extension_instance);
		}
		return object;
	}
};
