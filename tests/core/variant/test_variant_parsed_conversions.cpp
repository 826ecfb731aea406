#include "core/variant/variant.h"

#include "core/io/ip_address.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class ParsedConversions : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

TEST_F(ParsedConversions, NodePathsParseTextOnly) {
	const NodePath parsed = Variant(String("/root/player:position:x"));
	EXPECT_TRUE(parsed.is_absolute());
	EXPECT_EQ(parsed.get_name_count(), 2);
	EXPECT_EQ(parsed.get_subname_count(), 2);
	EXPECT_EQ(parsed.get_name(1), StringName("player"));

	const NodePath original("a/b");
	EXPECT_EQ(NodePath(Variant(original)), original);

	// A name is not a path: it converts to the empty path, like any other
	// value.
	struct Case {
		const char *what;
		Variant value;
	};
	const Case cases[] = {
		{ "StringName", StringName("a/b") },
		{ "int", 12 },
		{ "Array", Array{ "a", "b" } },
		{ "Nil", Variant() },
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(NodePath(c.value).is_empty()) << c.what;
	}
}

TEST_F(ParsedConversions, AddressesFromFourNumbersOrText) {
	struct Case {
		const char *what;
		Variant value;
		const char *text; // "" for an address that is not valid
		bool reported;
	};
	const Case cases[] = {
		{ "four 32-bit integers", PackedInt32Array{ 192, 168, 0, 1 }, "192.168.0.1", false },
		{ "four bytes", PackedByteArray{ 10, 0, 0, 7 }, "10.0.0.7", false },
		{ "only the low 8 bits", PackedInt64Array{ 256 + 10, 0, 0, 1 }, "10.0.0.1", false },
		{ "floats truncated", PackedFloat64Array{ 127.9, 0, 0, 1 }, "127.0.0.1", false },
		{ "three numbers parsed as text", PackedInt32Array{ 1, 2, 3 }, "", true },
		{ "an Array goes through its text", Array{ 1, 2, 3, 4 }, "", true },
		{ "IPv4 text", "8.8.4.4", "8.8.4.4", false },
		{ "IPv6 text", "::1", "0:0:0:0:0:0:0:1", false },
		{ "not an address", "localhost", "", true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		IPAddress address;
		const std::vector<std::string> reports = reports_of([&] { address = c.value.operator IPAddress(); });
		EXPECT_EQ(address.is_valid(), c.text[0] != 0);
		EXPECT_EQ(utf8(String(address)), c.text);
		EXPECT_EQ(!reports.empty(), c.reported);
	}
	const IPAddress mapped = Variant(PackedInt32Array{ 192, 168, 0, 1 });
	EXPECT_TRUE(mapped.is_ipv4());
	const IPAddress wildcard = Variant("*");
	EXPECT_TRUE(wildcard.is_wildcard());
}

TEST_F(ParsedConversions, StringVectorsShareTheBuffer) {
	const PackedStringArray strings{ "a", "b" };
	const Variant value(strings);
	const PackedStringArray back = value;
	EXPECT_EQ(back.ptr(), strings.ptr());

	const Vector<StringName> names = value;
	ASSERT_EQ(names.size(), 2);
	EXPECT_EQ(names[0], StringName("a"));
	EXPECT_EQ(names[1], StringName("b"));
}

} // namespace
