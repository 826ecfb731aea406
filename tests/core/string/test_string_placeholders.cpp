#include "core/string/ustring.h"

#include "../variant/variant_test_support.h"
#include "core/object/object.h"
#include "core/variant/variant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class StringPlaceholders : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

TEST_F(StringPlaceholders, SubstitutesFromArraysAndDictionaries) {
	struct Case {
		const char *text;
		Variant values;
		const char *placeholder;
		const char *expected;
	};
	const Case cases[] = {
		{ "{0} and {1}", Array{ String("a"), String("b") }, "{_}", "a and b" },
		{ "{1}{0}{1}", Array{ 1, 2.5 }, "{_}", "2.512.5" },
		// Without a key, elements fill successive occurrences.
		{ "{} {}", Array{ String("a"), String("b") }, "{}", "a b" },
		{ "{} {}", Array{ String("a") }, "{}", "a {}" },
		// [key, value] pairs, keys and values by their text forms.
		{ "{x}", Array{ Array{ String("x"), 1 } }, "{_}", "1" },
		{ "{1.5} {1}", Array{ Array{ 1.5, String("one") }, String("zero") }, "{_}", "one zero" },
		{ "$name$", Array{ Array{ String("name"), Vector2i(1, 2) } }, "$_$", "(1, 2)" },
		{ "{a}", Dictionary{ { String("a"), 1 } }, "{_}", "1" },
		{ "{a}{a} {b}", Dictionary{ { String("a"), String("x") }, { String("b"), Array{ 1 } } }, "{_}", "xx [1]" },
		{ "{a}", Dictionary(), "{_}", "{a}" },
		// Substitutions apply in turn: a value holding a later placeholder
		// is replaced again.
		{ "{0}", Array{ String("{1}"), String("done") }, "{_}", "done" },
		{ "{b}", Dictionary{ { String("a"), String("x") }, { String("b"), String("{a}") } }, "{_}", "{a}" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		std::vector<std::string> reports = reports_of([&] {
			EXPECT_EQ(utf8(String(c.text).format(c.values, c.placeholder)), c.expected);
		});
		EXPECT_TRUE(reports.empty());
	}
	EXPECT_EQ(utf8(String("{0}").format(Array{ 7 })), "7");
}

TEST_F(StringPlaceholders, RefusedValuesReportAndKeepTheText) {
	// An inner array that is not a pair is skipped with a report.
	String out;
	std::vector<std::string> reports = reports_of([&] {
		out = String("{0} {1}").format(Array{ Array{ 1, 2, 3 }, String("b") });
	});
	EXPECT_EQ(utf8(out), "{0} b");
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "format|Invalid format: the inner Array at index 0 needs to contain only 2 elements, as a key-value pair.|");

	reports = reports_of([&] { out = String("{0}").format(Variant(5)); });
	EXPECT_EQ(utf8(out), "{0}");
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "format|Invalid type: use Array, Dictionary or Object.|");

	// A freed object is no object.
	Object *object = memnew(Object);
	const Variant stale(object);
	memdelete(object);
	reports = reports_of([&] { out = String("{0}").format(stale); });
	EXPECT_EQ(utf8(out), "{0}");
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "format|Parameter \"obj\" is null.|");
}

} // namespace
