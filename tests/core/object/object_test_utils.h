#pragma once

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/os/thread.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Names are interned for the rest of the process: type records keep theirs.
// The test thread is the main thread, as start-up makes it.
inline void object_test_setup() {
	static bool done = false;
	if (!done) {
		StringName::setup();
		done = true;
	}
	Thread::make_main_thread();
}

// Reaches the object's fields that only other subsystems set (the script
// instance, the extension instance) and the table's state.
class ObjectTestAccess {
public:
	static void set_script_instance(Object *p_object, ScriptInstance *p_instance) { p_object->script_instance = p_instance; }
	static void set_extension(Object *p_object, ObjectVLExtension *p_extension, void *p_instance) {
		p_object->_extension = p_extension;
		p_object->_extension_instance = p_instance;
		p_object->_cache_vltype();
	}
	static uint32_t binding_count(const Object *p_object) { return p_object->_instance_binding_count; }
	static const Object::InstanceBinding *bindings(const Object *p_object) { return p_object->_instance_bindings; }
	static VLType *cached_vltype(const Object *p_object) { return p_object->_vltype_cache; }
};

class ObjectDBTestAccess {
public:
	struct State {
		ObjectDB::ObjectSlot *object_slots;
		uint32_t slot_count;
		uint32_t slot_max;
		uint64_t validator_counter;
	};

	// Swaps in an empty table (as at process start) and hands back the
	// previous one.
	static State take() {
		State state = { ObjectDB::object_slots, ObjectDB::slot_count, ObjectDB::slot_max, ObjectDB::validator_counter };
		ObjectDB::object_slots = nullptr;
		ObjectDB::slot_count = 0;
		ObjectDB::slot_max = 0;
		ObjectDB::validator_counter = 0;
		return state;
	}

	static void restore(const State &p_state) {
		Memory::free_static(ObjectDB::object_slots);
		ObjectDB::object_slots = p_state.object_slots;
		ObjectDB::slot_count = p_state.slot_count;
		ObjectDB::slot_max = p_state.slot_max;
		ObjectDB::validator_counter = p_state.validator_counter;
	}

	static uint32_t slot_max() { return ObjectDB::slot_max; }
	static uint32_t slot_count() { return ObjectDB::slot_count; }
	static uint32_t next_free(uint32_t p_slot) { return uint32_t(ObjectDB::object_slots[p_slot].next_free); }
	static uint64_t validator(uint32_t p_slot) { return ObjectDB::object_slots[p_slot].validator; }
	static void set_validator_counter(uint64_t p_value) { ObjectDB::validator_counter = p_value; }
	static void set_next_free(uint32_t p_entry, uint32_t p_slot) { ObjectDB::object_slots[p_entry].next_free = p_slot; }
	static void set_counts(uint32_t p_count, uint32_t p_max) {
		ObjectDB::slot_count = p_count;
		ObjectDB::slot_max = p_max;
	}
};

// Each test gets a fresh object table, as in a new process; the table that
// was there before comes back afterwards.
class ObjectTest : public testing::Test {
	ObjectDBTestAccess::State saved;

protected:
	void SetUp() override {
		object_test_setup();
		saved = ObjectDBTestAccess::take();
	}
	void TearDown() override {
		ObjectDBTestAccess::restore(saved);
	}
};

// Collects the reports of the error printer ("function|message or
// condition") and the printed lines while it lives.
class ReportCapture {
	static void _on_error(void *p_userdata, const char *p_function, const char *, int, const char *p_error, const char *p_message, bool, ErrorHandlerType p_type) {
		ReportCapture *self = static_cast<ReportCapture *>(p_userdata);
		const std::string text = (p_message && p_message[0]) ? p_message : p_error;
		self->errors.push_back(std::string(p_type == ERROR_TYPE_WARNING ? "W:" : "E:") + p_function + "|" + text);
		if (p_message && p_message[0]) {
			self->conditions.push_back(p_error);
		}
	}
	static void _on_print(void *p_userdata, const String &p_string, bool, bool) {
		static_cast<ReportCapture *>(p_userdata)->lines.push_back(p_string.utf8().get_data());
	}

	TestOS *os = nullptr;
	LoggingReadyScope *ready = nullptr;
	ErrorHandlerRecord error_record;
	PrintHandlerList print_record;

public:
	std::vector<std::string> errors;
	std::vector<std::string> conditions;
	std::vector<std::string> lines;

	ReportCapture() {
		if (OS::get_singleton() == nullptr) {
			os = new TestOS;
		}
		ready = new LoggingReadyScope;
		error_record.errfunc = _on_error;
		error_record.userdata = this;
		add_error_handler(&error_record);
		print_record.printfunc = _on_print;
		print_record.userdata = this;
		add_print_handler(&print_record);
	}
	~ReportCapture() {
		remove_print_handler(&print_record);
		remove_error_handler(&error_record);
		delete ready;
		delete os;
	}
};

// Class records a test adds by hand (for extension classes and classes
// without a C++ type); they leave the database when the scope ends, the
// most derived first, with the binds filed under them.
class TestClassRecords {
	std::vector<VLType *> _added;

public:
	VLType *add(const char *p_name, VLType *p_parent) {
		VLType *type = memnew(VLType(p_parent, p_name));
		ClassDB::_add_class(type, p_parent);
		type->initialize();
		_added.push_back(type);
		return type;
	}

	ClassDB::ClassRecord &record(const char *p_name) { return ClassDB::classes.get(StringName(p_name)); }

	~TestClassRecords() {
		for (auto it = _added.rbegin(); it != _added.rend(); ++it) {
			ClassDB::ClassRecord *record = ClassDB::classes.get_or_null((*it)->get_name());
			if (record != nullptr && record->vltype == *it) {
				for (auto &M : record->method_map) {
					memdelete(M.value);
				}
				for (auto &C : record->compat_method_map) {
					for (MethodBind *bind : C.value) {
						memdelete(bind);
					}
				}
				ClassDB::classes.erase((*it)->get_name());
			}
			memdelete(*it);
		}
	}
};

// The entries of a list of names or strings, as UTF-8 text.
template <typename T>
std::vector<std::string> list_texts(const List<T> &p_list) {
	std::vector<std::string> out;
	for (const T &entry : p_list) {
		out.push_back(String(entry).utf8().get_data());
	}
	return out;
}

template <typename T>
std::vector<T> std_vector(const Vector<T> &p_vector) {
	std::vector<T> out;
	for (int64_t i = 0; i < p_vector.size(); i++) {
		out.push_back(p_vector[i]);
	}
	return out;
}
