#include "core/string/ustring.h"

#include "core/crypto/crypto_core.h"
#include "core/error/error_macros.h"
#include "core/string/char_utils.h"
#include "core/variant/variant.h"

#include <cstring>

// ---- Backslash escapes ----
// Each escape is a fixed sequence of whole-text replacements; a pass that
// finds nothing shares the buffer, so plain text costs no allocation.

namespace {

const char *const C_ESCAPES[][2] = {
	{ "\\", "\\\\" },
	{ "\a", "\\a" },
	{ "\b", "\\b" },
	{ "\f", "\\f" },
	{ "\n", "\\n" },
	{ "\r", "\\r" },
	{ "\t", "\\t" },
	{ "\v", "\\v" },
	{ "'", "\\'" },
	{ "\"", "\\\"" },
};

const char *const C_UNESCAPES[][2] = {
	{ "\\a", "\a" },
	{ "\\b", "\b" },
	{ "\\f", "\f" },
	{ "\\n", "\n" },
	{ "\\r", "\r" },
	{ "\\t", "\t" },
	{ "\\v", "\v" },
	{ "\\'", "'" },
	{ "\\\"", "\"" },
	{ "\\\\", "\\" },
};

const char *const C_ESCAPES_KEEP_LINES[][2] = {
	{ "\\", "\\\\" },
	{ "\"", "\\\"" },
};

const char *const JSON_ESCAPES[][2] = {
	{ "\\", "\\\\" },
	{ "\b", "\\b" },
	{ "\f", "\\f" },
	{ "\n", "\\n" },
	{ "\r", "\\r" },
	{ "\t", "\\t" },
	{ "\v", "\\v" },
	{ "\"", "\\\"" },
};

template <size_t N>
String _replace_in_order(const String &p_text, const char *const (&p_pairs)[N][2]) {
	String result = p_text;
	for (const auto &pair : p_pairs) {
		result = result.replace(pair[0], pair[1]);
	}
	return result;
}

} // namespace

String String::c_escape() const {
	return _replace_in_order(*this, C_ESCAPES);
}

// The backslash goes last, so an escaped backslash followed by a letter of
// the table still reads as a backslash plus that letter's escape.
String String::c_unescape() const {
	return _replace_in_order(*this, C_UNESCAPES);
}

String String::c_escape_keep_lines() const {
	return _replace_in_order(*this, C_ESCAPES_KEEP_LINES);
}

String String::json_escape() const {
	return _replace_in_order(*this, JSON_ESCAPES);
}

String String::quoted_property_name() const {
	const char32_t *s = get_data();
	const int len = length();
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (c < 33 || c > 126 || c == U'"' || c == U';' || c == U'=' || c == U'[' || c == U']') {
			return "\"" + c_escape_keep_lines() + "\"";
		}
	}
	return *this;
}

// ---- XML entities ----

String String::xml_escape(bool p_escape_quotes) const {
	String escaped = *this;
	escaped = escaped.replace("&", "&amp;");
	escaped = escaped.replace("<", "&lt;");
	escaped = escaped.replace(">", "&gt;");
	if (p_escape_quotes) {
		escaped = escaped.replace("'", "&apos;");
		escaped = escaped.replace("\"", "&quot;");
	}
	return escaped;
}

namespace {

bool starts_with_ascii(const char32_t *p_text, int p_len, const char *p_prefix) {
	int i = 0;
	for (; p_prefix[i]; i++) {
		if (i >= p_len || p_text[i] != char32_t(uint8_t(p_prefix[i]))) {
			return false;
		}
	}
	return true;
}

// The entity starting at the "&" of p_text (p_len code points to the end of
// the text): returns the code points it takes up and its value in r_char, or
// 0 when the text there is no entity. p_report: a decimal value too large
// for 64 bits is reported (only by the counting pass, which always runs, so
// each overflow is reported once).
int read_xml_entity(const char32_t *p_text, int p_len, bool p_report, char32_t &r_char) {
	if (p_len < 4) {
		return 0;
	}
	if (p_text[1] == U'#' && p_text[2] == U'x') {
		uint32_t value = 0;
		int i = 3;
		for (;; i++) {
			if (i >= p_len) {
				return 0;
			}
			const char32_t c = p_text[i];
			if (c == U';') {
				break;
			}
			if (!is_hex_digit(c) || value > 0xFFFFFFF) {
				return 0;
			}
			const uint32_t d = is_digit(c) ? c - U'0' : (c >= U'a' ? c - U'a' : c - U'A') + 10;
			value = (value << 4) | d;
		}
		if (value == 0) {
			return 0;
		}
		r_char = char32_t(value);
		return i + 1;
	}
	if (p_text[1] == U'#' && is_digit(p_text[2])) {
		int end = 2;
		while (end < p_len && is_digit(p_text[end])) {
			end++;
		}
		if (end >= p_len || p_text[end] != U';') {
			return 0;
		}
		const int64_t value = String::to_int(p_text + 2, end - 2, !p_report);
		if (value < 1 || value > 4294967295LL) {
			return 0;
		}
		r_char = char32_t(value);
		return end + 1;
	}
	static const struct {
		const char *name;
		char32_t value;
	} named[] = {
		{ "&lt;", U'<' },
		{ "&gt;", U'>' },
		{ "&amp;", U'&' },
		{ "&apos;", U'\'' },
		{ "&quot;", U'"' },
	};
	for (const auto &entity : named) {
		if (starts_with_ascii(p_text, p_len, entity.name)) {
			r_char = entity.value;
			return int(strlen(entity.name));
		}
	}
	return 0;
}

} // namespace

String String::xml_unescape() const {
	const char32_t *s = get_data();
	const int len = length();

	// Count first, then write into one allocation.
	int64_t out_len = 0;
	for (int i = 0; i < len;) {
		char32_t c;
		const int taken = s[i] == U'&' ? read_xml_entity(s + i, len - i, true, c) : 0;
		i += taken ? taken : 1;
		out_len++;
	}
	if (out_len == len) {
		return *this;
	}

	String res;
	if (res._resize_uninit(out_len + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	for (int i = 0; i < len;) {
		char32_t c = s[i];
		const int taken = c == U'&' ? read_xml_entity(s + i, len - i, false, c) : 0;
		i += taken ? taken : 1;
		*dst++ = c;
	}
	*dst = 0;
	return res;
}

// ---- Percent-encoding ----

String String::uri_encode() const {
	static const char hex[] = "0123456789ABCDEF";
	const CharString utf = utf8();
	const int len = utf.length();
	const uint8_t *src = reinterpret_cast<const uint8_t *>(utf.get_data());

	CharString encoded;
	// At most three bytes per byte.
	if (encoded.resize(int64_t(len) * 3 + 1) != OK) {
		return String();
	}
	char *dst = encoded.ptrw();
	int64_t at = 0;
	for (int i = 0; i < len; i++) {
		const uint8_t c = src[i];
		if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' || c == '~') {
			dst[at++] = char(c);
		} else {
			dst[at++] = '%';
			dst[at++] = hex[c >> 4];
			dst[at++] = hex[c & 15];
		}
	}
	String res;
	res.append_ascii(Span<char>(dst, uint64_t(at)));
	return res;
}

namespace {

bool uri_escape_char_ok(uint8_t p_char) {
	return (p_char >= '0' && p_char <= '9') || (p_char >= 'A' && p_char <= 'Z');
}

int uri_hex_value(uint8_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return p_char - '0';
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return p_char - 'A' + 10;
	}
	return -1;
}

String uri_decode_common(const String &p_text, bool p_plus_is_space) {
	const CharString utf = p_text.utf8();
	const int len = utf.length();
	const uint8_t *src = reinterpret_cast<const uint8_t *>(utf.get_data());

	CharString decoded;
	if (len == 0 || decoded.resize(int64_t(len) + 1) != OK) {
		return String();
	}
	char *dst = decoded.ptrw();
	int at = 0;
	for (int i = 0; i < len; i++) {
		const uint8_t c = src[i];
		if (c == '%' && i + 2 < len) {
			if (!uri_escape_char_ok(src[i + 1])) {
				dst[at++] = '%';
			} else if (!uri_escape_char_ok(src[i + 2])) {
				// The "%" goes; the next byte is read as an ordinary one.
			} else {
				// Read as a hexadecimal number that ends at the first
				// character that is not a hex digit.
				int value = 0;
				for (int k = 1; k <= 2; k++) {
					const int d = uri_hex_value(src[i + k]);
					if (d < 0) {
						break;
					}
					value = value * 16 + d;
				}
				dst[at++] = char(value);
				i += 2;
			}
		} else if (c == '+' && p_plus_is_space) {
			dst[at++] = ' ';
		} else {
			dst[at++] = char(c);
		}
	}
	return String::from_utf8(dst, at);
}

} // namespace

String String::uri_decode() const {
	return uri_decode_common(*this, true);
}

String String::uri_file_decode() const {
	return uri_decode_common(*this, false);
}

// ---- Hexadecimal text of bytes ----

String String::hex_encode_buffer(const uint8_t *p_buffer, int p_len) {
	static const char hex[] = "0123456789abcdef";
	if (p_len <= 0) {
		return String();
	}
	String res;
	if (res._resize_uninit(int64_t(p_len) * 2 + 1) != OK) {
		return String();
	}
	char32_t *dst = res.ptrw();
	for (int i = 0; i < p_len; i++) {
		*dst++ = char32_t(hex[p_buffer[i] >> 4]);
		*dst++ = char32_t(hex[p_buffer[i] & 15]);
	}
	*dst = 0;
	return res;
}

String String::md5_hex(const uint8_t *p_md5) {
	return hex_encode_buffer(p_md5, 16);
}

Vector<uint8_t> String::hex_decode() const {
	ERR_FAIL_COND_V_MSG(length() % 2 != 0, Vector<uint8_t>(), "Hexadecimal string of uneven length.");

	const char32_t *s = get_data();
	const int len = length();
	Vector<uint8_t> out;
	if (out.resize(len / 2) != OK) {
		return Vector<uint8_t>();
	}
	uint8_t *dst = out.ptrw();
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (!is_hex_digit(c)) {
			ERR_FAIL_V_MSG(Vector<uint8_t>(), vformat("Invalid hexadecimal character \"%s\" at index %d.", String(c), i));
		}
		const uint8_t d = uint8_t(is_digit(c) ? c - U'0' : (c >= U'a' ? c - U'a' : c - U'A') + 10);
		if (i % 2 == 0) {
			dst[i / 2] = uint8_t(d << 4);
		} else {
			dst[i / 2] |= d;
		}
	}
	return out;
}

// ---- Digests of the UTF-8 text ----
// The hashing result is not checked: the digests cannot fail on valid
// memory.

namespace {

typedef Error (*DigestFunction)(const uint8_t *p_src, size_t p_src_len, unsigned char *r_hash);

template <int N>
String _digest_text(const String &p_text, DigestFunction p_digest) {
	const CharString cs = p_text.utf8();
	uint8_t hash[N];
	p_digest(reinterpret_cast<const uint8_t *>(cs.get_data()), size_t(cs.length()), hash);
	return String::hex_encode_buffer(hash, N);
}

template <int N>
Vector<uint8_t> _digest_buffer(const String &p_text, DigestFunction p_digest) {
	const CharString cs = p_text.utf8();
	Vector<uint8_t> out;
	if (out.resize(N) != OK) {
		return out;
	}
	p_digest(reinterpret_cast<const uint8_t *>(cs.get_data()), size_t(cs.length()), out.ptrw());
	return out;
}

} // namespace

String String::md5_text() const {
	return _digest_text<16>(*this, CryptoCore::md5_digest);
}

String String::sha1_text() const {
	return _digest_text<20>(*this, CryptoCore::sha1_digest);
}

String String::sha256_text() const {
	return _digest_text<32>(*this, CryptoCore::sha256_digest);
}

Vector<uint8_t> String::md5_buffer() const {
	return _digest_buffer<16>(*this, CryptoCore::md5_digest);
}

Vector<uint8_t> String::sha1_buffer() const {
	return _digest_buffer<20>(*this, CryptoCore::sha1_digest);
}

Vector<uint8_t> String::sha256_buffer() const {
	return _digest_buffer<32>(*this, CryptoCore::sha256_digest);
}
