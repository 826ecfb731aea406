#pragma once

// Shared set-up of the serialization fuzz targets: the value decoder, JSON
// text and its native form, base64 and the packed data container, each fed
// outside data the way a peer, a file or a loaded resource would feed it.

#include "core/io/json.h"
#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The name table and the main thread, once per process.
inline void fuzz_serialization_setup() {
	static const bool ready = [] {
		StringName::setup();
		Thread::make_main_thread();
		// Classes register as the targets first use them, and the class
		// database owns their binds: it shuts down at exit as the engine's
		// does, before the name table.
		std::atexit([] {
			ClassDB::cleanup();
			StringName::cleanup();
		});
		return true;
	}();
	(void)ready;
}

// Whether the value holds no object anywhere: objects read by id become
// new holders, which compare and encode by their own identity.
inline bool fuzz_has_no_objects(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::OBJECT:
			return false;
		case Variant::ARRAY: {
			const Array a = p_value;
			for (int i = 0; i < a.size(); i++) {
				if (!fuzz_has_no_objects(a[i])) {
					return false;
				}
			}
			return true;
		}
		case Variant::DICTIONARY: {
			const Dictionary d = p_value;
			for (const Dictionary::ConstIterator &kv : d) {
				if (!fuzz_has_no_objects(kv.key()) || !fuzz_has_no_objects(kv.value())) {
					return false;
				}
			}
			return true;
		}
		default:
			return true;
	}
}

// The value of JSON text given as UTF-8 bytes; false when it does not parse.
inline bool fuzz_parse_json(const uint8_t *p_data, size_t p_size, Variant &r_value) {
	if (p_size > size_t(INT32_MAX)) {
		return false;
	}
	const String text = String::from_utf8(reinterpret_cast<const char *>(p_data), int(p_size));
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(text) != OK) {
		return false;
	}
	r_value = json->get_data();
	return true;
}
