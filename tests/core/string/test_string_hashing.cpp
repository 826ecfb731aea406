#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"

#include <gtest/gtest.h>

TEST(StringHashing, TextKeysHashByContent) {
	EXPECT_EQ(DefaultHasher::hash(String()), 5381u);
	EXPECT_EQ(DefaultHasher::hash(String("abc")), String("abc").hash());
	// 8-bit text uses the byte-wise xor form, not the code point sum.
	EXPECT_EQ(DefaultHasher::hash(CharString("abc")), hash_cstring("abc"));
	EXPECT_EQ(DefaultHasher::hash(CharString()), 5381u);
}

TEST(StringHashing, StringKeyedContainers) {
	HashMap<String, int> map;
	map.insert(String("one"), 1);
	map.insert(String::from_utf8("t\xc3\xa9l\xc3\xa9"), 2);
	map[String("three")] = 3;

	ASSERT_TRUE(map.has(String("one")));
	EXPECT_EQ(map[String::from_utf8("t\xc3\xa9l\xc3\xa9")], 2);
	EXPECT_FALSE(map.has(String("two")));
	// Equal text from a different buffer finds the same key.
	String built = String("thr") + String("ee");
	EXPECT_EQ(map[built], 3);

	HashSet<CharString> set;
	set.insert(CharString("x"));
	set.insert(CharString("x"));
	EXPECT_EQ(set.size(), 1u);
	EXPECT_TRUE(set.has(CharString("x")));
}
