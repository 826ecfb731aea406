// Character strings and the text helpers of String, StringName and NodePath:
// construction, copy-on-write, element access, ordering, the conversions the
// engine performs and the text of numbers.

#include "value_fixture.h"

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/variant/value_type_bindings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using velmor::Char16String;
using velmor::Char32String;
using velmor::CharString;
using velmor::CharWideString;
using velmor::String;

using CharStringTest = ValueTest;

template <typename T>
std::vector<T> elements(const velmor::CharStringBase<T> &p_string) {
	std::vector<T> result;
	for (int64_t i = 0; i < p_string.size(); i++) {
		result.push_back(p_string.get(i));
	}
	return result;
}

template <typename T>
void expect_without_buffer(const velmor::CharStringBase<T> &p_string) {
	EXPECT_EQ(p_string.size(), 0);
	EXPECT_EQ(p_string.length(), 0);
	EXPECT_EQ(p_string.ptr(), nullptr);
	ASSERT_NE(p_string.get_data(), nullptr);
	EXPECT_EQ(p_string.get_data()[0], T(0));
}

TEST_F(CharStringTest, NullOrEmptyTextsGiveNoBuffer) {
	expect_without_buffer(CharString(static_cast<const char *>(nullptr)));
	expect_without_buffer(CharString(""));
	expect_without_buffer(Char16String(static_cast<const char16_t *>(nullptr)));
	expect_without_buffer(Char16String(u""));
	expect_without_buffer(Char32String(static_cast<const char32_t *>(nullptr)));
	expect_without_buffer(Char32String(U""));
	expect_without_buffer(CharWideString(static_cast<const wchar_t *>(nullptr)));
	expect_without_buffer(CharWideString(L""));
	expect_without_buffer(CharString());

	// Assigning an empty text releases the buffer.
	CharString text_value("abc");
	text_value = "";
	expect_without_buffer(text_value);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(CharStringTest, ATextIsCopiedWithItsTerminator) {
	const Char32String two(U"ab");
	EXPECT_EQ(two.size(), 3);
	EXPECT_EQ(two.length(), 2);
	EXPECT_THAT(elements(two), ElementsAre(U'a', U'b', U'\0'));

	const Char16String wide_units(u"\u00e9z");
	EXPECT_THAT(elements(wide_units), ElementsAre(u'\u00e9', u'z', u'\0'));

	CharString replaced("first");
	replaced.copy_from("xy");
	EXPECT_THAT(elements(replaced), ElementsAre('x', 'y', '\0'));
}

TEST_F(CharStringTest, AppendingMovesTheTerminator) {
	CharString appended;
	appended += 'x';
	EXPECT_EQ(appended.size(), 2);
	EXPECT_EQ(appended.length(), 1);
	EXPECT_THAT(elements(appended), ElementsAre('x', '\0'));
	appended += 'y';
	EXPECT_EQ(appended.size(), 3);
	EXPECT_STREQ(appended.get_data(), "xy");

	// A copy shares the buffer until one of them writes.
	CharString copy = appended;
	EXPECT_EQ(copy.ptr(), appended.ptr());
	copy += 'z';
	EXPECT_STREQ(copy.get_data(), "xyz");
	EXPECT_STREQ(appended.get_data(), "xy");
}

TEST_F(CharStringTest, ProxyWritesInsideTheStringOnly) {
	CharString word("ab");
	CharString shared = word;
	word[0] = 'c';
	EXPECT_STREQ(word.get_data(), "cb");
	EXPECT_STREQ(shared.get_data(), "ab");

	word[3] = 'd';
	EXPECT_STREQ(word.get_data(), "cb");
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].function, "set");
	EXPECT_EQ(library_reports()[0].description, "Index p_index = 3 is out of bounds (size() = 3).");
	EXPECT_EQ(char(word[1]), 'b');
}

TEST_F(CharStringTest, ReadingAtTheSizeGivesTheZeroElementAndPastItStops) {
	const CharString word("ab");
	EXPECT_EQ(word[3], '\0');
	const CharString empty;
	EXPECT_EQ(empty[0], '\0');
	EXPECT_DEATH((void)word[4], HasSubstr("FATAL: Index p_index = 4 is out of bounds (size() = 3)."));
	EXPECT_DEATH((void)word.get(3), HasSubstr("FATAL: Index p_index = 3 is out of bounds (size() = 3)."));
}

TEST_F(CharStringTest, OrderingByUnsignedUnitsWithPrefixesFirst) {
	// A converted empty String has the terminator alone: size 1.
	const CharString terminator_only = String().utf8();
	ASSERT_EQ(terminator_only.size(), 1);
	struct Case {
		CharString a;
		CharString b;
		bool less;
	};
	const Case cases[] = {
		{ CharString(), CharString(), false },
		{ CharString(), CharString("a"), true },
		{ CharString("a"), CharString(), false },
		{ CharString("ab"), CharString("abc"), true },
		{ CharString("abc"), CharString("ab"), false },
		{ CharString("ab"), CharString("ab"), false },
		{ CharString("z"), CharString("\xE9"), true },
		{ CharString("\xE9"), CharString("z"), false },
		{ terminator_only, CharString(), false },
		{ CharString(), terminator_only, false },
		{ terminator_only, CharString("a"), true },
		{ CharString("a"), terminator_only, false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.a < c.b, c.less) << "\"" << c.a.get_data() << "\" < \"" << c.b.get_data() << "\"";
	}
	const char16_t surrogate[] = { 0xD800, 0 };
	EXPECT_TRUE(Char16String(u"z") < Char16String(surrogate));
	EXPECT_TRUE(Char32String(U"z") < Char32String(U"\U0001F600"));
}

TEST_F(CharStringTest, StringsConvertToEveryCharacterString) {
	const CharString empty = String().utf8();
	EXPECT_THAT(elements(empty), ElementsAre('\0'));

	const String text_value = String::from_utf8("\xC3\xA9\xF0\x9F\x98\x80");
	EXPECT_EQ(text_value.length(), 2);
	EXPECT_STREQ(text_value.utf8().get_data(), "\xC3\xA9\xF0\x9F\x98\x80");
	EXPECT_THAT(elements(text_value.utf16()), ElementsAre(u'\u00e9', char16_t(0xD83D), char16_t(0xDE00), u'\0'));
	EXPECT_THAT(elements(text_value.utf32()), ElementsAre(U'\u00e9', U'\U0001F600', U'\0'));
	const CharWideString wide_text = text_value.wide();
	EXPECT_EQ(wide_text.length(), sizeof(wchar_t) == 2 ? 3 : 2);
	EXPECT_EQ(wide_text.get(0), wchar_t(0xE9));
	EXPECT_TRUE(library_reports().empty());
}

TEST_F(CharStringTest, LatinOneTurnsWhatItCannotHoldIntoSpaces) {
	const String text_value(U"\u00e9\u4e2d");
	const CharString bytes = text_value.ascii();
	ASSERT_EQ(bytes.size(), 3);
	EXPECT_EQ(uint8_t(bytes.get(0)), 0xE9);
	EXPECT_EQ(uint8_t(bytes.get(1)), 0x20);
	// The engine converts twice (the length, then the units) and reports the
	// code point each time.
	ASSERT_FALSE(engine_reports().empty());
	for (const Report &report : engine_reports()) {
		EXPECT_THAT(report.description, HasSubstr("Invalid unicode codepoint (4e2d), cannot represent as ASCII/Latin-1"));
	}
	EXPECT_TRUE(library_reports().empty());
}

TEST_F(CharStringTest, EightBitTextIsLatinOne) {
	const String latin(String("\xE9"));
	EXPECT_EQ(latin.length(), 1);
	EXPECT_EQ(latin[0], U'\u00e9');
	EXPECT_TRUE(String::from_utf8("\xC3\xA9") == "\xE9");
	EXPECT_TRUE("\xE9" == String::from_utf8("\xC3\xA9"));
	EXPECT_TRUE(String("\xC3\xA9") != "\xE9");
	EXPECT_TRUE(engine_reports().empty());
}

TEST_F(CharStringTest, TextsOfEveryWidthBuildCompareAndJoin) {
	EXPECT_EQ(text(String(u"\u00e9t\u00e9")), "\xC3\xA9t\xC3\xA9");
	EXPECT_EQ(text(String(U"\U0001F600")), "\xF0\x9F\x98\x80");
	EXPECT_EQ(text(String(L"wide")), "wide");
	EXPECT_TRUE(String("a") == u"a");
	EXPECT_TRUE(String("a") == U"a");
	EXPECT_TRUE(String("a") == L"a");
	EXPECT_TRUE(String("a") != L"b");

	EXPECT_EQ(text(String("a") + "b"), "ab");
	EXPECT_EQ(text("a" + String("b")), "ab");
	EXPECT_EQ(text(U"x" + String("y") + u"z" + L"!"), "xyz!");
	EXPECT_EQ(text(String("n") + U'\u00f1'), "n\xC3\xB1");
	EXPECT_EQ(text(U'\u00f1' + String("n")), "\xC3\xB1n");

	String built("a");
	built += String("b");
	built += U'c';
	built += "d";
	built += L"e";
	built += U"f";
	EXPECT_EQ(text(built), "abcdef");

	built = "reset";
	EXPECT_EQ(text(built), "reset");
	built = U"\u00e9";
	EXPECT_EQ(text(built), "\xC3\xA9");

	EXPECT_EQ(text(String(velmor::StringName(L"name"))), "name");
	EXPECT_EQ(text(String(velmor::StringName(u"name"))), "name");
	EXPECT_EQ(text(String(velmor::NodePath(U"a/b"))), "a/b");
}

TEST_F(CharStringTest, DecodingWithLengthsAndResultCodes) {
	EXPECT_EQ(text(String::from_utf8("abcdef", 3)), "abc");
	EXPECT_EQ(text(String::from_utf16(u"abc", 2)), "ab");
	// A leading byte-order mark picks big-endian units.
	const char16_t big_endian[] = { 0xFFFE, 0x6100, 0 };
	EXPECT_EQ(text(String::from_utf16(big_endian)), "a");

	String parsed("released before parsing");
	EXPECT_EQ(parsed.parse_utf8("ok"), velmor::OK);
	EXPECT_EQ(text(parsed), "ok");
	EXPECT_EQ(parsed.parse_utf8("\xFF"), velmor::ERR_INVALID_DATA);
	const char16_t unpaired[] = { 0xD800, 0 };
	EXPECT_EQ(parsed.parse_utf16(unpaired), velmor::ERR_PARSE_ERROR);
	EXPECT_FALSE(engine_reports().empty());
	harness.clear_records();

	String sized("abc");
	EXPECT_EQ(sized.resize(-1), velmor::ERR_INVALID_PARAMETER);
	EXPECT_EQ(text(sized), "abc");
	EXPECT_EQ(sized.resize(3), velmor::OK);
	sized[2] = U'\0';
	EXPECT_EQ(text(sized), "ab");
}

// The static flag of names made from 8-bit text reaches the engine.
std::vector<VLExtensionBool> static_flags;

void record_static_flag(VLExtensionUninitializedStringNamePtr r_dest, const char *p_contents, VLExtensionBool p_is_static) {
	static_flags.push_back(p_is_static);
	// The name itself is made releasable: these tests free what they make.
	engine_function<VLExtensionInterfaceStringNameNewWithLatin1Chars>("string_name_new_with_latin1_chars")(r_dest, p_contents, 0);
}

TEST_F(CharStringTest, NamesFromEightBitTextPassTheStaticFlag) {
	harness.set_function("string_name_new_with_latin1_chars", record_static_flag);
	reset_library_state();
	ASSERT_TRUE(load_interface(this));
	static_flags.clear();
	EXPECT_EQ(text(String(velmor::StringName("static name", true))), "static name");
	EXPECT_EQ(text(String(velmor::StringName("name"))), "name");
	EXPECT_THAT(static_flags, ElementsAre(1, 0));
}

// String::num as the library calls it, recorded.
struct NumCall {
	double value;
	int64_t decimals;
};
std::vector<NumCall> num_calls;
VLExtensionPtrBuiltInMethod engine_num = nullptr;

void record_num(VLExtensionTypePtr p_base, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_return, int p_count) {
	num_calls.push_back({ *static_cast<const double *>(p_args[0]), *static_cast<const int64_t *>(p_args[1]) });
	engine_num(p_base, p_args, r_return, p_count);
}

class NumRealTest : public ValueTest {
	int num_index = -1;

protected:
	void SetUp() override {
		ValueTest::SetUp();
		for (int i = 0; i < velmor::internal::STRING_METHOD_COUNT; i++) {
			if (std::strcmp(velmor::internal::STRING_METHODS[i].name, "num") == 0) {
				num_index = i;
			}
		}
		ASSERT_GE(num_index, 0);
		engine_num = velmor::internal::string_bindings.methods[num_index];
		velmor::internal::string_bindings.methods[num_index] = record_num;
		num_calls.clear();
	}
	void TearDown() override {
		velmor::internal::string_bindings.methods[num_index] = engine_num;
		ValueTest::TearDown();
	}
};

TEST_F(NumRealTest, WholeNumbersPrintAsIntegersAndOthersWithComputedDecimals) {
	struct Case {
		double value;
		bool keep_trailing;
		const char *text;
		int64_t decimals; // of the String::num call; -2 for none
	};
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Case cases[] = {
		{ 3.0, true, "3.0", -2 },
		{ 3.0, false, "3", -2 },
		{ -0.0, true, "0.0", -2 },
		{ -7.0, false, "-7", -2 },
		{ 10.0, true, "10.0", -2 },
		{ 123.456, true, "123.456", 4 },
		{ -123.456, true, "-123.456", 6 },
		{ 0.5, true, "0.5", 6 },
		{ 10.5, true, "10.5", 5 },
		{ nan, true, nullptr, 6 },
		{ 1e19, true, nullptr, 6 - 19 },
	};
	for (const Case &c : cases) {
		num_calls.clear();
		const String printed = String::num_real(c.value, c.keep_trailing);
		if (c.text != nullptr) {
			EXPECT_EQ(text(printed), c.text) << c.value;
		}
		if (c.decimals == -2) {
			EXPECT_TRUE(num_calls.empty()) << c.value;
		} else {
			ASSERT_EQ(num_calls.size(), 1u) << c.value;
			EXPECT_EQ(num_calls[0].decimals, c.decimals) << c.value;
		}
	}
}

TEST_F(NumRealTest, NumberHelpersUseTheEnginesNumberTexts) {
	EXPECT_EQ(text(velmor::itos(-5)), text(String::num_int64(-5, 10, false)));
	num_calls.clear();
	EXPECT_EQ(text(velmor::rtos(1.25)), "1.25");
	ASSERT_EQ(num_calls.size(), 1u);
	EXPECT_EQ(num_calls[0].decimals, -1);
	EXPECT_EQ(text(velmor::rtoss(1.5e10)), text(String::num_scientific(1.5e10)));
}

TEST_F(CharStringTest, ReportsGivenAsStringsReachTheEngineAsUtf8) {
	velmor::err_print_error("function", "file", 3, String(U"\u00e9rror"), String(U"m\u00e9ssage"));
	velmor::err_print_error("function", "file", 4, String(U"warn\u00efng"), false, true);
	velmor::err_print_index_error("function", "file", 5, 7, 2, "p_index", "size", String(U"\u00e9"));
	ASSERT_EQ(library_reports().size(), 3u);
	EXPECT_EQ(library_reports()[0].description, "\xC3\xA9rror");
	EXPECT_EQ(library_reports()[0].message, "m\xC3\xA9ssage");
	EXPECT_EQ(library_reports()[1].kind, "WARNING");
	EXPECT_EQ(library_reports()[1].description, "warn\xC3\xAFng");
	EXPECT_EQ(library_reports()[2].description, "Index p_index = 7 is out of bounds (size = 2).");
	EXPECT_EQ(library_reports()[2].message, "\xC3\xA9");
}

} // namespace
} // namespace velmor_test
