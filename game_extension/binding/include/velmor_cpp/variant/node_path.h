#pragma once

// A path of node names and property subnames of the engine, as the library
// holds it: one opaque 8-byte handle.
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/string.h>

namespace velmor {

class NodePath {
	VELMOR_BUILTIN_VALUE_MEMBERS(NodePath, 8)

public:
	NodePath(const String &p_text);
	NodePath(const char *p_latin1);
	NodePath(const wchar_t *p_text);
	NodePath(const char16_t *p_utf16);
	NodePath(const char32_t *p_text);

	bool operator==(const NodePath &p_other) const;
	bool operator!=(const NodePath &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/node_path.gen.inc>
};

} // namespace velmor
