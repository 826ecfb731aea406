#pragma once

#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "core/os/thread.h"
#include "core/variant/variant.h"
#include "../object/object_test_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Byte buffers written out as little-endian words or raw bytes, and back
// as text for readable failures.
inline Vector<uint8_t> words(std::initializer_list<uint32_t> p_words) {
	Vector<uint8_t> out;
	out.resize(int64_t(p_words.size() * 4));
	int i = 0;
	for (uint32_t w : p_words) {
		encode_uint32(w, out.ptrw() + i);
		i += 4;
	}
	return out;
}

inline Vector<uint8_t> raw(std::initializer_list<uint8_t> p_bytes) {
	Vector<uint8_t> out;
	for (uint8_t b : p_bytes) {
		out.push_back(b);
	}
	return out;
}

inline Vector<uint8_t> concat(const Vector<uint8_t> &p_a, const Vector<uint8_t> &p_b) {
	Vector<uint8_t> out = p_a;
	for (int64_t i = 0; i < p_b.size(); i++) {
		out.push_back(p_b[i]);
	}
	return out;
}

inline std::string hex(const Vector<uint8_t> &p_bytes) {
	std::string out;
	char buf[4];
	for (int64_t i = 0; i < p_bytes.size(); i++) {
		snprintf(buf, sizeof(buf), i ? " %02X" : "%02X", p_bytes[i]);
		out += buf;
	}
	return out;
}

// The encoding of a value (measured, then written); empty when either pass
// fails, with the error in r_err.
inline Vector<uint8_t> encode(const Variant &p_value, bool p_full_objects = false, Error *r_err = nullptr) {
	int len = -1;
	Error err = encode_variant(p_value, nullptr, len, p_full_objects);
	Vector<uint8_t> out;
	if (err == OK) {
		out.resize(len);
		int written = -1;
		err = encode_variant(p_value, out.ptrw(), written, p_full_objects);
		EXPECT_EQ(written, len);
	}
	if (r_err) {
		*r_err = err;
	}
	return err == OK ? out : Vector<uint8_t>();
}

// A string field as the encoding writes it: length, UTF-8 bytes, padding.
inline Vector<uint8_t> string_field(const char *p_text) {
	return encode(String::from_utf8(p_text)).slice(4);
}

struct Decoded {
	Error err = OK;
	Variant value;
	int used = -1;
};

inline Decoded decode(const Vector<uint8_t> &p_bytes, bool p_allow_objects = false, int p_depth = 0) {
	Decoded d;
	d.err = decode_variant(d.value, p_bytes.ptr(), int(p_bytes.size()), &d.used, p_allow_objects, p_depth);
	return d;
}

inline std::string text_of(const String &p_text) {
	return p_text.utf8().get_data();
}

// A value nested p_levels arrays deep around p_inner.
inline Variant nest_in_arrays(const Variant &p_inner, int p_levels) {
	Variant v = p_inner;
	for (int i = 0; i < p_levels; i++) {
		Array a;
		a.push_back(v);
		v = a;
	}
	return v;
}

// Runs p_fn on a fresh engine thread and waits for it: the deep-nesting
// checks run once on the main thread and once on a worker thread, whose
// stack is the platform's default for new threads.
inline void run_on_worker_thread(const std::function<void()> &p_fn) {
	Thread thread;
	std::function<void()> fn = p_fn;
	thread.start([](void *p_userdata) { (*static_cast<std::function<void()> *>(p_userdata))(); }, &fn);
	thread.wait_to_finish();
}

// A reference-counted class with stored properties of its own (through the
// property hooks) and one that is shown but not stored, registered so that
// it can be built by name.
class SerialThing : public RefCounted {
	VLCLASS(SerialThing, RefCounted);

public:
	int64_t count = 0;
	String label;
	Variant payload;
	int transient = 0;

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name == StringName("count")) {
			count = p_value;
		} else if (p_name == StringName("label")) {
			label = p_value.operator String();
		} else if (p_name == StringName("payload")) {
			payload = p_value;
		} else if (p_name == StringName("transient")) {
			transient = p_value;
		} else {
			return false;
		}
		return true;
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		if (p_name == StringName("count")) {
			r_ret = count;
		} else if (p_name == StringName("label")) {
			r_ret = label;
		} else if (p_name == StringName("payload")) {
			r_ret = payload;
		} else if (p_name == StringName("transient")) {
			r_ret = transient;
		} else {
			return false;
		}
		return true;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		p_list->push_back(PropertyInfo(Variant::INT, "count"));
		p_list->push_back(PropertyInfo(Variant::STRING, "label"));
		p_list->push_back(PropertyInfo(Variant::NIL, "payload", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
		p_list->push_back(PropertyInfo(Variant::INT, "transient", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR));
	}
};

// A plain object class that the class database knows but cannot create by
// name (never registered as creatable).
class SerialFixed : public Object {
	VLCLASS(SerialFixed, Object);
};

inline void register_serialization_test_classes() {
	ClassDB::register_class<SerialThing>();
	SerialFixed::initialize_class();
	EncodedObjectAsID::initialize_class();
}

// Each test gets a fresh object table, the test classes and a capture of
// the reports.
class SerializationTest : public ObjectTest {
protected:
	ReportCapture *_capture = nullptr;

	void SetUp() override {
		ObjectTest::SetUp();
		Object::initialize_class();
		register_serialization_test_classes();
		_capture = new ReportCapture;
	}
	void TearDown() override {
		delete _capture;
		ObjectTest::TearDown();
	}

	// Reports since the last call ("E:function|message or condition"), then
	// forgets them.
	std::vector<std::string> take_reports() {
		std::vector<std::string> out = _capture->errors;
		_capture->errors.clear();
		_capture->conditions.clear();
		return out;
	}
};

// Calls a bound method by name, as scripts do; the call must succeed.
inline Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_arguments = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Callable::CallError error;
	const Variant result = p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_method;
	return result;
}

inline bool has_text(const std::vector<std::string> &p_reports, const std::string &p_text) {
	for (const std::string &r : p_reports) {
		if (r.find(p_text) != std::string::npos) {
			return true;
		}
	}
	return false;
}

inline int count_text(const std::vector<std::string> &p_reports, const std::string &p_text) {
	int n = 0;
	for (const std::string &r : p_reports) {
		if (r.find(p_text) != std::string::npos) {
			n++;
		}
	}
	return n;
}
