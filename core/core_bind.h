#pragma once

#include "core/object/object.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

// The script-visible core singletons: wrappers that scripts reach under
// their plain class names and that forward to the engine's own services.
namespace CoreBind {

// Base64 text for scripts: any value (through the binary value encoding),
// a byte array or a text turned into base64 and back. Values decoded from
// text build objects only when the caller allows it, which text from
// outside the program must never do.
//
// One instance, made by the core type registration at start-up and freed
// at shut-down. Threads: keeps no state; any thread may call it.
class Marshalls : public Object {
	VLCLASS(Marshalls, Object);

	static inline Marshalls *_singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Marshalls *get_singleton() { return _singleton; }

	// Every failure is reported and gives the empty result: the empty
	// String, nil or an empty array.
	String variant_to_base64(const Variant &p_var, bool p_full_objects = false);
	Variant base64_to_variant(const String &p_str, bool p_allow_objects = false);

	String raw_to_base64(const Vector<uint8_t> &p_arr);
	Vector<uint8_t> base64_to_raw(const String &p_str);

	String utf8_to_base64(const String &p_str);
	// Decoded bytes are read as UTF-8 up to the first zero byte.
	String base64_to_utf8(const String &p_str);

	Marshalls() { _singleton = this; }
	~Marshalls() override { _singleton = nullptr; }
};

} // namespace CoreBind
