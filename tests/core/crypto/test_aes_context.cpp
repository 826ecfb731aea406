#include "core/crypto/aes_context.h"

#include "core/object/object_test_utils.h"
#include "core/variant/variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::ElementsAre;

namespace {

PackedByteArray filled(int64_t p_size, uint8_t p_first) {
	PackedByteArray out;
	out.resize(p_size);
	for (int64_t i = 0; i < p_size; i++) {
		out.write[i] = uint8_t(p_first + i);
	}
	return out;
}

PackedByteArray slice(const PackedByteArray &p_bytes, int64_t p_from, int64_t p_to) {
	PackedByteArray out;
	for (int64_t i = p_from; i < p_to; i++) {
		out.push_back(p_bytes[i]);
	}
	return out;
}

bool same(const PackedByteArray &p_a, const PackedByteArray &p_b) {
	return p_a.size() == p_b.size() && memcmp(p_a.ptr(), p_b.ptr(), size_t(p_a.size())) == 0;
}

class AESContextTest : public ObjectTest {
protected:
	Ref<AESContext> aes;
	const PackedByteArray key16 = filled(16, 1);
	const PackedByteArray key32 = filled(32, 1);
	const PackedByteArray iv = filled(16, 100);
	const PackedByteArray plain = filled(48, 7);

	void SetUp() override {
		ObjectTest::SetUp();
		aes.instantiate();
	}
	void TearDown() override {
		aes.unref();
		ObjectTest::TearDown();
	}

	PackedByteArray run(AESContext::Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_src) {
		EXPECT_EQ(aes->start(p_mode, p_key, iv), OK);
		const PackedByteArray out = aes->update(p_src);
		aes->finish();
		return out;
	}
};

} // namespace

// Every mode and key size decrypts what it encrypts; ECB treats blocks
// alone, CBC chains them.
TEST_F(AESContextTest, RoundTrips) {
	for (const PackedByteArray &key : { key16, key32 }) {
		SCOPED_TRACE(key.size());
		const PackedByteArray ecb = run(AESContext::MODE_ECB_ENCRYPT, key, plain);
		const PackedByteArray cbc = run(AESContext::MODE_CBC_ENCRYPT, key, plain);
		ASSERT_EQ(ecb.size(), 48);
		EXPECT_TRUE(same(run(AESContext::MODE_ECB_DECRYPT, key, ecb), plain));
		EXPECT_TRUE(same(run(AESContext::MODE_CBC_DECRYPT, key, cbc), plain));
		EXPECT_TRUE(same(run(AESContext::MODE_ECB_ENCRYPT, key, slice(plain, 16, 32)), slice(ecb, 16, 32)));
		EXPECT_FALSE(same(ecb, cbc));
	}
	EXPECT_FALSE(same(run(AESContext::MODE_ECB_ENCRYPT, key16, plain), run(AESContext::MODE_ECB_ENCRYPT, key32, plain)));
}

TEST_F(AESContextTest, CBCUpdatesFormOneChain) {
	const PackedByteArray whole = run(AESContext::MODE_CBC_ENCRYPT, key32, slice(plain, 0, 32));

	ASSERT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, key32, iv), OK);
	EXPECT_TRUE(same(aes->get_iv_state(), iv));
	PackedByteArray parts = aes->update(slice(plain, 0, 16));
	parts.append_array(aes->update(slice(plain, 16, 32)));
	EXPECT_TRUE(same(parts, whole));
	EXPECT_TRUE(same(aes->get_iv_state(), slice(whole, 16, 32)));
}

TEST_F(AESContextTest, StartRefusals) {
	struct Case {
		const char *name;
		AESContext::Mode mode;
		PackedByteArray key;
		PackedByteArray iv;
		Error error;
		std::string report;
	};
	const Case cases[] = {
		{ "mode -1", AESContext::Mode(-1), key16, iv, ERR_INVALID_PARAMETER,
				"start|Condition \"p_mode < 0 || p_mode >= MODE_MAX\" is true. Returning: ERR_INVALID_PARAMETER|Invalid mode requested." },
		{ "MODE_MAX", AESContext::MODE_MAX, key16, iv, ERR_INVALID_PARAMETER, "start|Condition \"p_mode < 0 || p_mode >= MODE_MAX\" is true. Returning: ERR_INVALID_PARAMETER|Invalid mode requested." },
		{ "24-byte key", AESContext::MODE_ECB_ENCRYPT, filled(24, 0), iv, ERR_INVALID_PARAMETER,
				"start|Condition \"key_bits != 128 && key_bits != 256\" is true. Returning: ERR_INVALID_PARAMETER|AES key must be either 16 or 32 bytes" },
		{ "empty key", AESContext::MODE_CBC_DECRYPT, PackedByteArray(), iv, ERR_INVALID_PARAMETER,
				"start|Condition \"key_bits != 128 && key_bits != 256\" is true. Returning: ERR_INVALID_PARAMETER|AES key must be either 16 or 32 bytes" },
		{ "15-byte IV", AESContext::MODE_CBC_ENCRYPT, key16, filled(15, 0), ERR_INVALID_PARAMETER,
				"start|Condition \"p_iv.size() != 16\" is true. Returning: ERR_INVALID_PARAMETER|The initialization vector (IV) must be exactly 16 bytes." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Error err = OK;
		EXPECT_THAT(reports_of([&] { err = aes->start(c.mode, c.key, c.iv); }), ElementsAre(c.report));
		EXPECT_EQ(err, c.error);
		// Still idle.
		EXPECT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key16), OK);
		aes->finish();
	}

	// ECB takes an IV of any length and ignores it.
	const PackedByteArray expected = run(AESContext::MODE_ECB_ENCRYPT, key16, plain);
	ASSERT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key16, filled(3, 0)), OK);
	EXPECT_TRUE(same(aes->update(plain), expected));
}

TEST_F(AESContextTest, StateMachine) {
	std::vector<std::string> reports = reports_of([&] {
		EXPECT_TRUE(aes->update(plain).is_empty());
		EXPECT_TRUE(aes->get_iv_state().is_empty());
		aes->finish(); // silent while idle
	});
	EXPECT_THAT(reports, ElementsAre("update|Condition \"mode < 0 || mode >= MODE_MAX\" is true. Returning: PackedByteArray()|AESContext not started. Call 'start' before calling 'update'.",
								 "get_iv_state|Condition \"mode != MODE_CBC_ENCRYPT && mode != MODE_CBC_DECRYPT\" is true. Returning: PackedByteArray()|Calling 'get_iv_state' only makes sense when the context is started in CBC mode."));

	ASSERT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, key16, iv), OK);
	reports = reports_of([&] {
		EXPECT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key16), ERR_ALREADY_IN_USE);
		EXPECT_TRUE(aes->update(slice(plain, 0, 15)).is_empty());
		// An empty source is a whole number of blocks: no message.
		EXPECT_TRUE(aes->update(PackedByteArray()).is_empty());
	});
	EXPECT_THAT(reports, ElementsAre("start|Condition \"mode != MODE_MAX\" is true. Returning: ERR_ALREADY_IN_USE|AESContext already started. Call 'finish' before starting a new one.",
								 "update|Condition \"len % 16\" is true. Returning: PackedByteArray()|The number of bytes to be encrypted must be multiple of 16. Add padding if needed"));
	// Still started in CBC, with the IV untouched by the refused calls.
	EXPECT_TRUE(same(aes->get_iv_state(), iv));
	aes->finish();
	EXPECT_EQ(aes->start(AESContext::MODE_ECB_DECRYPT, key32), OK);
}
