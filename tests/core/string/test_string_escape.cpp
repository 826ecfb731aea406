#include "core/crypto/crypto_core.h"
#include "core/string/ustring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

String from_utf8(const char *p_text) {
	return String::from_utf8(p_text);
}

std::vector<uint8_t> bytes(const Vector<uint8_t> &p_vector) {
	return std::vector<uint8_t>(p_vector.ptr(), p_vector.ptr() + p_vector.size());
}

struct Case {
	const char *input;
	const char *expected;
};

} // namespace

// ---- Backslash escapes ----

TEST(StringEscape, CEscape) {
	const Case cases[] = {
		{ "a\tb\"c", "a\\tb\\\"c" },
		{ "\a\b\f\n\r\t\v", "\\a\\b\\f\\n\\r\\t\\v" },
		{ "it's", "it\\'s" },
		{ "back\\slash", "back\\\\slash" },
		{ "\x01", "\x01" }, // Other control characters stay.
		{ "", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String(c.input).c_escape()), c.expected) << c.input;
	}
}

TEST(StringEscape, CUnescape) {
	const Case cases[] = {
		{ "\\t", "\t" },
		{ "\\q", "\\q" }, // Unknown escapes stay as they are.
		{ "\\a\\b\\f\\n\\r\\v", "\a\b\f\n\r\v" },
		{ "\\'\\\"", "'\"" },
		{ "a\\\\z", "a\\z" },
		// The backslash pass runs last: an escaped backslash before "n"
		// becomes a backslash and a line feed.
		{ "\\\\n", "\\\n" },
		{ "\\0\\x41\\u0041", "\\0\\x41\\u0041" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String(c.input).c_unescape()), c.expected) << c.input;
	}
	// Escaping and unescaping give the text back when it holds no escape
	// sequence that the backslash pass would re-read.
	const String plain = "tab\there \"quoted\" 'single' bell\a";
	EXPECT_TRUE(plain.c_escape().c_unescape() == plain);
}

TEST(StringEscape, CEscapeKeepLinesAndJson) {
	EXPECT_EQ(text(String("a\n\"b\"\\").c_escape_keep_lines()), "a\n\\\"b\\\"\\\\");
	const Case json[] = {
		{ "a\"b", "a\\\"b" },
		{ "it's", "it's" },
		{ "\b\f\n\r\t\v\\", "\\b\\f\\n\\r\\t\\v\\\\" },
		{ "\a\x01", "\a\x01" }, // No escape for other control characters.
	};
	for (const Case &c : json) {
		EXPECT_EQ(text(String(c.input).json_escape()), c.expected) << c.input;
	}
}

TEST(StringEscape, PlainTextSharesItsBuffer) {
	const String plain = "nothing to escape";
	EXPECT_EQ(plain.c_escape().get_data(), plain.get_data());
	EXPECT_EQ(plain.json_escape().get_data(), plain.get_data());
	EXPECT_EQ(plain.xml_escape(true).get_data(), plain.get_data());
	EXPECT_EQ(plain.xml_unescape().get_data(), plain.get_data());
}

TEST(StringEscape, QuotedPropertyName) {
	const Case cases[] = {
		{ "size", "size" },
		{ "", "" },
		{ "a b", "\"a b\"" },
		{ "x=\"1\"", "\"x=\\\"1\\\"\"" },
		{ "a;b", "\"a;b\"" },
		{ "arr[0]", "\"arr[0]\"" },
		{ "line\nbreak", "\"line\nbreak\"" },
		{ "back\\slash", "back\\slash" }, // A plain token: unchanged.
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String(c.input).quoted_property_name()), c.expected) << c.input;
	}
	EXPECT_EQ(text(from_utf8("é").quoted_property_name()), "\"é\"");
}

// ---- XML entities ----

TEST(StringEscape, XmlEscape) {
	EXPECT_EQ(text(String("<a & 'b'>").xml_escape(false)), "&lt;a &amp; 'b'&gt;");
	EXPECT_EQ(text(String("<a & 'b'>").xml_escape(true)), "&lt;a &amp; &apos;b&apos;&gt;");
	EXPECT_EQ(text(String("\"q\"").xml_escape(true)), "&quot;q&quot;");
	EXPECT_EQ(text(String("\"q\"").xml_escape()), "\"q\"");
}

TEST(StringEscape, XmlUnescape) {
	const Case cases[] = {
		{ "&lt;&#65;&#x42;&amp;amp;", "<AB&amp;" },
		{ "&gt;&apos;&quot;", ">'\"" },
		{ "&#x0;", "&#x0;" }, // Zero is not a character.
		{ "&#0;", "&#0;" },
		{ "&#X41;", "&#X41;" }, // Only a lower-case x.
		{ "&foo;", "&foo;" },
		{ "&lt", "&lt" }, // Fewer than four characters from the "&".
		{ "&LT;", "&LT;" },
		{ "&#x41", "&#x41" }, // No ";" before the end.
		{ "&#x4g;", "&#x4g;" },
		{ "&#4a;", "&#4a;" },
		{ "&#;", "&#;" },
		{ "&#x;", "&#x;" },
		{ "a&&lt;b", "a&<b" },
		{ "&#x00000041;", "A" }, // Leading zeros are digits like any other.
		{ "&#xfFfFfFfF;", nullptr }, // Eight digits: the largest value.
		{ "&#x100000000;", "&#x100000000;" }, // A ninth significant digit.
		{ "&#4294967295;", nullptr },
		{ "&#4294967296;", "&#4294967296;" },
	};
	for (const Case &c : cases) {
		const String result = String(c.input).xml_unescape();
		if (c.expected) {
			EXPECT_EQ(text(result), c.expected) << c.input;
		} else {
			// A numeric value becomes the code point unaltered.
			ASSERT_EQ(result.length(), 1) << c.input;
			EXPECT_EQ(uint32_t(result[0]), 0xFFFFFFFFu) << c.input;
		}
	}
	EXPECT_EQ(text(String("&#233;&#x20AC;").xml_unescape()), "é€");
}

TEST(StringEscape, XmlUnescapeDecimalOverflowIsReportedOnce) {
	testing::internal::CaptureStderr();
	const String result = String("&#99999999999999999999;").xml_unescape();
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(text(result), "&#99999999999999999999;");
	EXPECT_THAT(err, StartsWith("ERROR: Cannot represent 99999999999999999999 as a 64-bit signed integer, since the value is too large."));
	EXPECT_EQ(err.find("ERROR:"), err.rfind("ERROR:"));
}

// ---- Percent-encoding ----

TEST(StringEscape, UriEncode) {
	EXPECT_EQ(text(from_utf8("a b/é").uri_encode()), "a%20b%2F%C3%A9");
	EXPECT_EQ(text(String("AZaz09-._~").uri_encode()), "AZaz09-._~");
	EXPECT_EQ(text(String("+%?&=#").uri_encode()), "%2B%25%3F%26%3D%23");
	EXPECT_EQ(text(String().uri_encode()), "");
	const String round = from_utf8("päth/with spaces+€?");
	EXPECT_TRUE(round.uri_encode().uri_file_decode() == round);
}

TEST(StringEscape, UriDecode) {
	struct UriCase {
		const char *input;
		const char *decoded;
		const char *file_decoded;
	};
	const UriCase cases[] = {
		{ "a%20b+c", "a b c", "a b+c" },
		{ "%2f", "2f", "2f" }, // A lower-case second digit: the "%" goes.
		{ "%zz", "%zz", "%zz" }, // A lower-case first digit: the "%" stays.
		{ "%2F", "/", "/" },
		{ "%C3%A9", "é", "é" },
		{ "%2", "%2", "%2" }, // Fewer than two bytes after "%".
		{ "50%", "50%", "50%" },
		{ "%2g", "2g", "2g" }, // First passes, second does not: "%" dropped.
		{ "%4Z", "\x04", "\x04" }, // "Z" ends the number early.
		{ "", "", "" },
	};
	for (const UriCase &c : cases) {
		EXPECT_EQ(text(String(c.input).uri_decode()), c.decoded) << c.input;
		EXPECT_EQ(text(String(c.input).uri_file_decode()), c.file_decoded) << c.input;
	}
}

TEST(StringEscape, UriDecodeReportsBadUtf8) {
	testing::internal::CaptureStdout();
	const String result = String("a%FFb").uri_decode();
	const std::string err = testing::internal::GetCapturedStdout();
	EXPECT_TRUE(result == U"a\uFFFDb");
	EXPECT_THAT(err, HasSubstr("Unicode parsing error"));
}

// ---- Hexadecimal text ----

TEST(StringEscape, HexEncodeBuffer) {
	const uint8_t data[] = { 0x00, 0x0a, 0xff, 0x7f, 0x80 };
	EXPECT_EQ(text(String::hex_encode_buffer(data, 5)), "000aff7f80");
	EXPECT_EQ(String::hex_encode_buffer(data, 0).size(), 0);
	const uint8_t md5[16] = { 0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04, 0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e };
	EXPECT_EQ(text(String::md5_hex(md5)), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(StringEscape, HexDecode) {
	EXPECT_EQ(bytes(String("0aFF").hex_decode()), (std::vector<uint8_t>{ 10, 255 }));
	EXPECT_EQ(bytes(String("").hex_decode()), std::vector<uint8_t>{});
	EXPECT_EQ(bytes(String("00abCDef").hex_decode()), (std::vector<uint8_t>{ 0x00, 0xab, 0xcd, 0xef }));

	struct BadCase {
		const char *input;
		std::string message;
	};
	const BadCase bad[] = {
		{ "abc", "ERROR: Hexadecimal string of uneven length.\n   at: hex_decode (" },
		{ "0g", "ERROR: Invalid hexadecimal character \"g\" at index 1.\n   at: hex_decode (" },
		{ "0 11", "ERROR: Invalid hexadecimal character \" \" at index 1.\n   at: hex_decode (" },
		{ "ffx0", "ERROR: Invalid hexadecimal character \"x\" at index 2.\n   at: hex_decode (" },
	};
	for (const BadCase &c : bad) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String(c.input).hex_decode().size(), 0) << c.input;
		EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(c.message)) << c.input;
	}
}

// ---- Digests ----

TEST(StringEscape, Digests) {
	struct DigestCase {
		const char *utf8;
		const char *md5;
		const char *sha1;
		const char *sha256;
	};
	const DigestCase cases[] = {
		{ "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
				"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
		{ "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
				"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
		// Hashed as UTF-8: the two bytes C3 A9.
		{ "é", nullptr, nullptr, nullptr },
	};
	for (const DigestCase &c : cases) {
		const String s = from_utf8(c.utf8);
		const String md5 = s.md5_text();
		const String sha1 = s.sha1_text();
		const String sha256 = s.sha256_text();
		EXPECT_EQ(md5.length(), 32);
		EXPECT_EQ(sha1.length(), 40);
		EXPECT_EQ(sha256.length(), 64);
		if (c.md5) {
			EXPECT_EQ(text(md5), c.md5) << c.utf8;
			EXPECT_EQ(text(sha1), c.sha1) << c.utf8;
			EXPECT_EQ(text(sha256), c.sha256) << c.utf8;
		}
		// The buffer forms hold the same digests as bytes.
		EXPECT_EQ(bytes(s.md5_buffer()), bytes(md5.hex_decode())) << c.utf8;
		EXPECT_EQ(bytes(s.sha1_buffer()), bytes(sha1.hex_decode())) << c.utf8;
		EXPECT_EQ(bytes(s.sha256_buffer()), bytes(sha256.hex_decode())) << c.utf8;
	}
	// U+00E9 is hashed as its two UTF-8 bytes, not as the byte E9.
	uint8_t expected[16];
	const uint8_t utf8_bytes[] = { 0xC3, 0xA9 };
	CryptoCore::md5_digest(utf8_bytes, 2, expected);
	EXPECT_EQ(text(String("\xE9").md5_text()), text(String::md5_hex(expected)));
}
