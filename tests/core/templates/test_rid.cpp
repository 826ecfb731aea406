#include "core/templates/rid.h"

#include "core/templates/hash_map.h"

#include <gtest/gtest.h>

namespace {

TEST(RID, NullHandleAndValues) {
	const RID null;
	EXPECT_FALSE(null.is_valid());
	EXPECT_TRUE(null.is_null());
	EXPECT_EQ(null.get_id(), 0u);

	const RID handle = RID::from_id((uint64_t(7) << 32) | 3);
	EXPECT_TRUE(handle.is_valid());
	EXPECT_EQ(handle.get_id(), (uint64_t(7) << 32) | 3);
	EXPECT_EQ(handle, RID::from_id(handle.get_id()));
	EXPECT_NE(handle, null);
	EXPECT_LT(null, handle);
}

TEST(RID, KeysHashMapsByItsValue) {
	EXPECT_EQ(DefaultHasher::hash(RID::from_id(42)), hash_mix64(42));
	HashMap<RID, int> map;
	map.insert(RID::from_id(5), 1);
	map.insert(RID::from_id(uint64_t(1) << 40), 2);
	EXPECT_EQ(map[RID::from_id(5)], 1);
	EXPECT_EQ(map[RID::from_id(uint64_t(1) << 40)], 2);
	EXPECT_FALSE(map.has(RID()));
}

} // namespace
