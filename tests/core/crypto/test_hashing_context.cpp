#include "core/crypto/hashing_context.h"

#include "core/object/object_test_utils.h"
#include "core/variant/variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::ElementsAre;

namespace {

PackedByteArray bytes_of(const std::string &p_text) {
	PackedByteArray out;
	out.resize(int64_t(p_text.size()));
	memcpy(out.ptrw(), p_text.data(), p_text.size());
	return out;
}

std::string hex(const PackedByteArray &p_bytes) {
	std::string s;
	char buf[3];
	for (int64_t i = 0; i < p_bytes.size(); i++) {
		snprintf(buf, sizeof(buf), "%02x", p_bytes[i]);
		s += buf;
	}
	return s;
}

using HashingContextTest = ObjectTest;

} // namespace

// Standard digests of "abc" fed whole or one byte at a time, and of nothing.
TEST_F(HashingContextTest, Digests) {
	struct Case {
		HashingContext::HashType type;
		const char *abc;
		const char *empty;
	};
	const Case cases[] = {
		{ HashingContext::HASH_MD5, "900150983cd24fb0d6963f7d28e17f72", "d41d8cd98f00b204e9800998ecf8427e" },
		{ HashingContext::HASH_SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
		{ HashingContext::HASH_SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
	};
	Ref<HashingContext> ctx;
	ctx.instantiate();
	for (const Case &c : cases) {
		SCOPED_TRACE(c.type);
		ASSERT_EQ(ctx->start(c.type), OK);
		ASSERT_EQ(ctx->update(bytes_of("abc")), OK);
		EXPECT_EQ(hex(ctx->finish()), c.abc);

		ASSERT_EQ(ctx->start(c.type), OK);
		for (const char *piece : { "a", "b", "c" }) {
			ASSERT_EQ(ctx->update(bytes_of(piece)), OK);
		}
		EXPECT_EQ(hex(ctx->finish()), c.abc);

		ASSERT_EQ(ctx->start(c.type), OK);
		EXPECT_EQ(hex(ctx->finish()), c.empty);
	}
}

TEST_F(HashingContextTest, Misuse) {
	Ref<HashingContext> ctx;
	ctx.instantiate();
	std::vector<std::string> reports = reports_of([&] {
		EXPECT_EQ(ctx->update(bytes_of("abc")), ERR_UNCONFIGURED);
		EXPECT_TRUE(ctx->finish().is_empty());
		EXPECT_EQ(ctx->start(HashingContext::HashType(3)), ERR_UNAVAILABLE);
	});
	EXPECT_THAT(reports, ElementsAre("update|Parameter \"ctx\" is null.|", "finish|Parameter \"ctx\" is null.|", "start|Parameter \"ctx\" is null.|"));

	// After the refused type, a valid one starts; a second start is refused
	// and an empty chunk leaves the digest as it was.
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA256), OK);
	reports = reports_of([&] {
		EXPECT_EQ(ctx->start(HashingContext::HASH_MD5), ERR_ALREADY_IN_USE);
		EXPECT_EQ(ctx->update(PackedByteArray()), FAILED);
	});
	EXPECT_THAT(reports, ElementsAre("start|Condition \"ctx != nullptr\" is true. Returning: ERR_ALREADY_IN_USE|", "update|Condition \"len == 0\" is true. Returning: FAILED|"));
	ctx->update(bytes_of("abc"));
	EXPECT_EQ(hex(ctx->finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
	reports = reports_of([&] { EXPECT_TRUE(ctx->finish().is_empty()); });
	EXPECT_THAT(reports, ElementsAre("finish|Parameter \"ctx\" is null.|"));

	// A running context is released with the object.
	ASSERT_EQ(ctx->start(HashingContext::HASH_MD5), OK);
	ctx.unref();
}
