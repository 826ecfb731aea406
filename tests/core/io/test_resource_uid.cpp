#include "core/io/file_test_support.h"
#include "core/io/resource_uid.h"

// The text form of resource identifiers and the lookups of an empty table.

class ResourceUIDTest : public FileTest {};

TEST_F(ResourceUIDTest, TextToId) {
	ResourceUID uids;
	struct Case {
		const char *text;
		int64_t id;
	};
	const Case cases[] = {
		{ "uid://", 0 },
		{ "uid://a", 0 },
		{ "uid://0", 25 },
		{ "uid://8", 33 },
		{ "uid://ba", 34 },
		{ "uid://d4n4ub6itg400", INT64_MAX },
		{ "uid://A", ResourceUID::INVALID_ID },
		{ "uid://a b", ResourceUID::INVALID_ID },
		{ "uid://<invalid>", ResourceUID::INVALID_ID },
		{ "res://a.png", ResourceUID::INVALID_ID },
		{ "", ResourceUID::INVALID_ID },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(uids.text_to_id(c.text), c.id) << c.text;
	}
	// Too many digits wrap at 64 bits; the top bit is always cleared.
	uint64_t wrapped = 0;
	for (int i = 0; i < 20; i++) {
		wrapped = wrapped * 34 + 33;
	}
	EXPECT_EQ(uids.text_to_id("uid://88888888888888888888"), int64_t(wrapped & 0x7FFFFFFFFFFFFFFFULL));
}

// Until identifiers are registered, a valid one finds nothing silently and
// an invalid one is reported.
TEST_F(ResourceUIDTest, EmptyTableLookups) {
	ResourceUID uids;
	EXPECT_EQ(ResourceUID::get_singleton(), &uids);
	EXPECT_FALSE(uids.has_id(34));
	EXPECT_EQ(text(ResourceUID::uid_to_path("uid://ba")), "");
	EXPECT_TRUE(take_errors().empty());
	EXPECT_EQ(text(ResourceUID::uid_to_path("uid://A")), "");
	EXPECT_EQ(take_errors(), std::vector<std::string>{ "E:get_id_path|Invalid UID." });
	EXPECT_EQ(text(ResourceUID::ensure_path("res://x")), "res://x");
	EXPECT_EQ(text(ResourceUID::ensure_path("uid://ba")), "");
}
