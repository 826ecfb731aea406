#pragma once

// An interned name of the engine as the library holds it: one opaque 8-byte
// handle. Names compare by identity inside the engine; the library only
// makes, copies and passes them.
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/string.h>

namespace velmor {

class StringName {
	VELMOR_BUILTIN_VALUE_MEMBERS(StringName, 8)

public:
	StringName(const String &p_text);
	// The interned name of the Latin-1 text; a static name lives until the
	// engine shuts down.
	StringName(const char *p_latin1, bool p_static = false);
	StringName(const wchar_t *p_text);
	StringName(const char16_t *p_utf16);
	StringName(const char32_t *p_text);

	bool operator==(const StringName &p_other) const;
	bool operator!=(const StringName &p_other) const;
	bool operator<(const StringName &p_other) const;
	bool operator<=(const StringName &p_other) const;
	bool operator>(const StringName &p_other) const;
	bool operator>=(const StringName &p_other) const;
	bool operator==(const String &p_other) const;
	bool operator!=(const String &p_other) const;
	String operator+(const String &p_other) const;
	String operator+(const StringName &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/string_name.gen.inc>
};

} // namespace velmor
