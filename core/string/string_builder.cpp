#include "core/string/string_builder.h"

#include <cstring>

// A String's size counts its terminator and must fit in 32 bits.
static constexpr int64_t MAX_JOINED_LENGTH = INT32_MAX - 1;

bool StringBuilder::_fits(int64_t p_length) const {
	ERR_FAIL_COND_V_MSG(p_length > MAX_JOINED_LENGTH - _string_length, false, "The joined text would be too long for a String; the piece was not appended.");
	return true;
}

void StringBuilder::append(const String &p_string) {
	const int len = p_string.length();
	if (len == 0) {
		return;
	}
	if (!_fits(len)) {
		return;
	}
	_strings.push_back(p_string);
	_appended_strings.push_back(-1);
	_string_length += len;
}

void StringBuilder::append(const char *p_cstring) {
	ERR_FAIL_NULL(p_cstring);
	const size_t len = strlen(p_cstring);
	if (!_fits(int64_t(len))) {
		return;
	}
	_c_strings.push_back(p_cstring);
	_appended_strings.push_back(int32_t(len));
	_string_length += int32_t(len);
}

String StringBuilder::as_string() const {
	if (_string_length == 0) {
		return String();
	}

	String result;
	ERR_FAIL_COND_V(result.resize(int64_t(_string_length) + 1) != OK, String());
	char32_t *out = result.ptrw();

	uint32_t string_cursor = 0;
	uint32_t c_string_cursor = 0;
	for (const int32_t piece : _appended_strings) {
		if (piece == -1) {
			const String &s = _strings[string_cursor++];
			const int len = s.length();
			memcpy(out, s.get_data(), size_t(len) * sizeof(char32_t));
			out += len;
		} else {
			const unsigned char *bytes = reinterpret_cast<const unsigned char *>(_c_strings[c_string_cursor++]);
			for (int32_t i = 0; i < piece; i++) {
				*out++ = char32_t(bytes[i]);
			}
		}
	}
	*out = 0;
	return result;
}
