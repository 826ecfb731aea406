#pragma once

#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// Collects pieces of text and joins them once, with a single allocation of
// the final String, instead of growing a String piece by piece.
//
// Appending copies no text: a String piece is held as a shared copy, and of
// a byte-text piece only the pointer is kept. Byte text must therefore stay
// valid and unchanged until the last as_string() (literals and other texts
// that outlive the builder). Byte text is read as Latin-1.
class StringBuilder {
	// Code points of all pieces appended so far.
	int32_t _string_length = 0;
	LocalVector<String> _strings;
	LocalVector<const char *> _c_strings;
	// One entry per piece in append order: -1 for a String piece, else the
	// byte length of a byte-text piece.
	LocalVector<int32_t> _appended_strings;

	// False (and reported) when p_length more code points would make the
	// joined text longer than a String can be.
	bool _fits(int64_t p_length) const;

public:
	// An empty String is ignored.
	void append(const String &p_string);
	// An empty text is recorded (with length 0).
	void append(const char *p_cstring);

	// The pieces joined in append order; the builder is left unchanged.
	String as_string() const;
};
