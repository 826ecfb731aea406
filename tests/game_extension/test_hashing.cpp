// Key hashes and the bucket index shared by the hash containers.

#include <velmor_cpp/templates/hashfuncs.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace velmor_test {
namespace {

using velmor::HashMapHasherDefault;

TEST(HashingTest, IntegerKeysHashByTheirWidth) {
	struct Case {
		uint32_t hash;
		uint32_t expected;
	};
	const Case cases[] = {
		// 32-bit keys: the 32-bit finalizer mix.
		{ HashMapHasherDefault::hash(uint32_t(0)), 0x00000000u },
		{ HashMapHasherDefault::hash(uint32_t(1)), 0x514e28b7u },
		{ HashMapHasherDefault::hash(int32_t(1)), 0x514e28b7u },
		{ HashMapHasherDefault::hash(uint32_t(0xdeadbeef)), 0x0de5c6a9u },
		// 64-bit keys: the 64-bit mix, low 32 bits.
		{ HashMapHasherDefault::hash(uint64_t(0)), 0x2aeaa2abu },
		{ HashMapHasherDefault::hash(uint64_t(1)), 0x15515fbcu },
		{ HashMapHasherDefault::hash(int64_t(1)), 0x15515fbcu },
		{ HashMapHasherDefault::hash(uint64_t(0x123456789abcdef0)), 0x025e6125u },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.hash, c.expected);
	}
}

TEST(HashingTest, PrimeInversesGiveTheRemainder) {
	const uint32_t values[] = { 0, 1, 4, 5, 6, 22, 23, 1000003, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff };
	for (uint32_t i = 0; i < velmor::HASH_TABLE_SIZE_MAX; i++) {
		const uint32_t prime = velmor::hash_table_size_primes[i];
		const uint64_t inverse = velmor::hash_table_size_primes_inv.values[i];
		EXPECT_EQ(inverse, UINT64_MAX / prime + 1);
		for (uint32_t value : values) {
			EXPECT_EQ(velmor::fastmod(value, inverse, prime), value % prime) << value << " mod " << prime;
		}
	}
	EXPECT_EQ(velmor::hash_table_size_primes[velmor::HASH_TABLE_SIZE_MAX - 1], 1610612741u);
}

} // namespace
} // namespace velmor_test
