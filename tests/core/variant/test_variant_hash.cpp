#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

class VariantHash : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const float NaNf = std::numeric_limits<float>::quiet_NaN();

TEST_F(VariantHash, ZerosAndNaNsOfFloats) {
	EXPECT_EQ(Variant(0.0).hash(), Variant(-0.0).hash());
	EXPECT_TRUE(Variant(0.0).hash_compare(Variant(-0.0)));
	// Two NaNs with different bit patterns.
	const double other_nan = -std::nan("0x123");
	EXPECT_EQ(Variant(NaN).hash(), Variant(other_nan).hash());
	EXPECT_TRUE(Variant(NaN).hash_compare(Variant(other_nan)));
	EXPECT_FALSE(Variant(NaN).hash_compare(Variant(NaN), 0, false));
	EXPECT_TRUE(Variant(NaN) == Variant(NaN));
	EXPECT_FALSE(Variant(NaN) != Variant(NaN));

	// Float math values treat NaNs as the same either way.
	const Variant a(Vector2(NaNf, 1));
	const Variant b(Vector2(NaNf, 1));
	EXPECT_TRUE(a.hash_compare(b, 0, true));
	EXPECT_TRUE(a.hash_compare(b, 0, false));
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_EQ(Variant(Vector3(0, -0.0f, 1)).hash(), Variant(Vector3(-0.0f, 0, 1)).hash());
	EXPECT_TRUE(Variant(PackedFloat32Array({ NaNf })).hash_compare(Variant(PackedFloat32Array({ -NaNf })), 0, false));
	EXPECT_TRUE(Variant(PackedVector2Array({ Vector2(NaNf, 0) })).hash_compare(Variant(PackedVector2Array({ Vector2(NaNf, 0) }))));
	EXPECT_EQ(Variant(PackedFloat64Array({ NaN })).hash(), Variant(PackedFloat64Array({ -NaN })).hash());
}

TEST_F(VariantHash, ScalarHashes) {
	EXPECT_EQ(Variant().hash(), 0u);
	EXPECT_EQ(Variant(true).hash(), 1u);
	EXPECT_EQ(Variant(false).hash(), 0u);
	EXPECT_EQ(Variant(int64_t(-5)).hash(), hash_mix64(uint64_t(-5)));
	EXPECT_EQ(Variant(1.5).hash(), hash_murmur3_one_double(1.5, 0x7F07C65));
	EXPECT_EQ(Variant(String("abc")).hash(), String("abc").hash());
	// A name hashes as its text, so strings and names meet in one bucket.
	EXPECT_EQ(Variant(StringName("abc")).hash(), Variant(String("abc")).hash());
	EXPECT_EQ(Variant(StringName()).hash(), String().hash());
	EXPECT_EQ(Variant(NodePath()).hash(), 0u);
	EXPECT_EQ(Variant(NodePath("a/b")).hash(), NodePath("a/b").hash());
	EXPECT_EQ(Variant(RID::from_id(77)).hash(), hash_mix64(77));
}

TEST_F(VariantHash, EmptyPackedArrays) {
	struct Case {
		Variant value;
		uint32_t hash;
	};
	const Case cases[] = {
		{ Variant(PackedByteArray()), 0x208CCBEE },
		{ Variant(PackedInt32Array()), 0x208CCBEE },
		{ Variant(PackedInt64Array()), 0x208CCBEE },
		{ Variant(PackedFloat64Array()), 0x208CCBEE },
		{ Variant(PackedFloat32Array()), hash_murmur3_one_float(0.0f, 0x7F07C65) },
		{ Variant(PackedStringArray()), 0x7F07C65 },
		{ Variant(PackedVector2Array()), 0x7F07C65 },
		{ Variant(PackedVector3Array()), 0x7F07C65 },
		{ Variant(PackedColorArray()), 0x7F07C65 },
		{ Variant(PackedVector4Array()), 0x7F07C65 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(Variant::get_type_name(c.value.get_type())));
		EXPECT_EQ(c.value.hash(), c.hash);
		Variant other = c.value;
		other.zero();
		EXPECT_TRUE(c.value.hash_compare(other));
	}
}

TEST_F(VariantHash, PackedArraysHashTheirContents) {
	const uint8_t bytes[] = { 1, 2, 3, 4, 5 };
	EXPECT_EQ(Variant(PackedByteArray({ 1, 2, 3, 4, 5 })).hash(), hash_murmur3_buffer(bytes, 5, 0x7F07C65));
	const int64_t longs[] = { -1, 1LL << 40 };
	EXPECT_EQ(Variant(PackedInt64Array({ -1, 1LL << 40 })).hash(), hash_murmur3_buffer(longs, 16, 0x7F07C65));
	const uint32_t strings = hash_murmur3_finish(hash_murmur3_word(String("b").hash(), hash_murmur3_word(String("a").hash(), 0x7F07C65)));
	EXPECT_EQ(Variant(PackedStringArray({ "a", "b" })).hash(), strings);
	// The order of components and elements matters.
	EXPECT_NE(Variant(PackedVector2Array({ Vector2(1, 2) })).hash(), Variant(PackedVector2Array({ Vector2(2, 1) })).hash());
	EXPECT_EQ(Variant(PackedVector2Array({ Vector2(1, 2) })).hash(), Variant(Vector2(1, 2)).hash());
	EXPECT_FALSE(Variant(PackedInt32Array({ 1, 2 })).hash_compare(Variant(PackedInt32Array({ 1 }))));
	EXPECT_TRUE(Variant(PackedStringArray({ "x" })).hash_compare(Variant(PackedStringArray({ "x" }))));
}

TEST_F(VariantHash, MathValuesChainTheirComponents) {
	// A Vector2's chain: two float steps from the seed, then the final mix.
	const uint32_t v2 = hash_murmur3_finish(hash_murmur3_one_float(2.0f, hash_murmur3_one_float(1.0f, 0x7F07C65)));
	EXPECT_EQ(Variant(Vector2(1, 2)).hash(), v2);
	EXPECT_EQ(Variant(Rect2(1, 2, 3, 4)).hash(), Variant(Quaternion(1, 2, 3, 4)).hash());
	EXPECT_EQ(Variant(Color(1, 2, 3, 4)).hash(), Variant(Vector4(1, 2, 3, 4)).hash());
	EXPECT_EQ(Variant(Plane(1, 2, 3, 4)).hash(), Variant(Vector4(1, 2, 3, 4)).hash());
	EXPECT_EQ(Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))).hash(),
			Variant(PackedVector3Array({ Vector3(1, 2, 3), Vector3(4, 5, 6) })).hash());
	EXPECT_EQ(Variant(Rect2i(1, 2, 3, 4)).hash(), Variant(Vector4i(1, 2, 3, 4)).hash());
	const uint32_t v2i = hash_murmur3_finish(hash_murmur3_word(uint32_t(-2), hash_murmur3_word(1, 0x7F07C65)));
	EXPECT_EQ(Variant(Vector2i(1, -2)).hash(), v2i);
	EXPECT_NE(Variant(Basis()).hash(), Variant(Transform3D()).hash());
	EXPECT_EQ(Variant(Transform2D()).hash(), Variant(PackedVector2Array({ Vector2(1, 0), Vector2(0, 1), Vector2() })).hash());
	EXPECT_EQ(Variant(Projection()).hash(), Variant(PackedVector4Array({ Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1) })).hash());
}

TEST_F(VariantHash, DifferentTypesNeverMatch) {
	EXPECT_FALSE(Variant(1).hash_compare(Variant(1.0)));
	EXPECT_FALSE(Variant(1) == Variant(1.0));
	EXPECT_TRUE(Variant(1) != Variant(true));
	EXPECT_FALSE(Variant(Vector2(1, 2)).hash_compare(Variant(Vector2i(1, 2))));
	EXPECT_FALSE(Variant(String("a")).hash_compare(Variant(StringName("a"))));
	EXPECT_TRUE(Variant(StringName("a")).hash_compare(Variant(StringName("a"))));
	EXPECT_TRUE(Variant().hash_compare(Variant()));
	EXPECT_TRUE(Variant(Transform3D()).hash_compare(Variant(Transform3D())));
	EXPECT_FALSE(Variant(Transform3D()).hash_compare(Variant(Transform3D(Basis(), Vector3(0, 0, 1)))));
}

TEST_F(VariantHash, ObjectsCompareByObject) {
	Object *object = memnew(Object);
	Object *other = memnew(Object);
	const Variant a(object);
	const Variant b(object);
	const Variant c(other);
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_EQ(a.hash(), hash_mix64(uint64_t(reinterpret_cast<uintptr_t>(object))));
	EXPECT_TRUE(a.hash_compare(b));
	EXPECT_TRUE(a.identity_compare(b));
	EXPECT_FALSE(a.hash_compare(c));
	EXPECT_FALSE(a.identity_compare(c));
	memdelete(object);
	memdelete(other);
	// Both freed: both resolve to no object.
	EXPECT_TRUE(a.hash_compare(c));
	EXPECT_FALSE(a.identity_compare(c));
}

TEST_F(VariantHash, IdentityOfSharedValues) {
	const Variant a(PackedInt32Array({ 1, 2 }));
	const Variant shared = a;
	const Variant equal(PackedInt32Array({ 1, 2 }));
	EXPECT_TRUE(a.hash_compare(equal));
	EXPECT_FALSE(a.identity_compare(equal));
	EXPECT_TRUE(a.identity_compare(shared));
	EXPECT_TRUE(Variant(5).identity_compare(Variant(5)));
	EXPECT_FALSE(Variant(5).identity_compare(Variant(5.0)));
	EXPECT_TRUE(Variant(NaN).identity_compare(Variant(NaN)));
}

TEST_F(VariantHash, StringAwareKeys) {
	const Variant s(String("key"));
	const Variant n(StringName("key"));
	EXPECT_FALSE(s.hash_compare(n));
	EXPECT_TRUE(VariantStringAwareComparator::compare(s, n));
	EXPECT_TRUE(VariantStringAwareComparator::compare(n, s));
	EXPECT_FALSE(VariantStringAwareComparator::compare(s, Variant(StringName("other"))));
	EXPECT_TRUE(VariantStringAwareComparator::compare(Variant(String()), Variant(StringName())));
	EXPECT_FALSE(VariantStringAwareComparator::compare(Variant(1), Variant(String("1"))));

	HashMap<Variant, int, VariantHasher, VariantStringAwareComparator> map;
	map.insert(s, 1);
	ASSERT_TRUE(map.has(n));
	EXPECT_EQ(map[n], 1);

	HashMap<Variant, int, VariantHasher, VariantComparator> strict;
	strict.insert(s, 1);
	strict.insert(n, 2);
	strict.insert(Variant(1), 3);
	strict.insert(Variant(1.0), 4);
	strict.insert(Variant(NaN), 5);
	EXPECT_EQ(strict.size(), 5u);
	EXPECT_EQ(strict[Variant(NaN)], 5);
	strict.insert(Variant(0.0), 6);
	EXPECT_EQ(strict.size(), 6u);
	ASSERT_TRUE(strict.has(Variant(-0.0)));
	EXPECT_EQ(strict[Variant(-0.0)], 6);
}

TEST_F(VariantHash, Ordering) {
	EXPECT_TRUE(Variant(5) < Variant(String("a")));
	EXPECT_FALSE(Variant(String("a")) < Variant(5));
	EXPECT_TRUE(Variant(1) < Variant(2));
	EXPECT_TRUE(Variant(1.5) < Variant(2.5));
	EXPECT_TRUE(Variant(false) < Variant(true));
	EXPECT_FALSE(Variant() < Variant());
	EXPECT_TRUE(Variant(Vector2(1, 5)) < Variant(Vector2(2, 0)));

	// Texts sort together whatever their type.
	using O = VariantStringAwareOrder;
	const Variant texts[][2] = {
		{ Variant(String("a")), Variant(String("ab")) },
		{ Variant(StringName("a")), Variant(String("ab")) },
		{ Variant(String("a")), Variant(StringName("ab")) },
		{ Variant(StringName("ab")), Variant(StringName("b")) },
		{ Variant(String("ab")), Variant(StringName("b")) },
		{ Variant(StringName()), Variant(String("a")) },
		{ Variant(String("z")), Variant(String(U"\u00e9")) },
	};
	for (const auto &pair : texts) {
		SCOPED_TRACE(utf8(pair[0].stringify()) + " < " + utf8(pair[1].stringify()));
		EXPECT_TRUE(O::compare(pair[0], pair[1]));
		EXPECT_FALSE(O::compare(pair[1], pair[0]));
	}
	EXPECT_FALSE(O::compare(Variant(String("a")), Variant(StringName("a"))));
	EXPECT_FALSE(O::compare(Variant(StringName("a")), Variant(String("a"))));
	EXPECT_TRUE(O::compare(Variant(2), Variant(StringName("a"))));

	std::vector<Variant> keys = { Variant(String("b")), Variant(3), Variant(StringName("ab")), Variant(String("a")) };
	std::sort(keys.begin(), keys.end(), O());
	EXPECT_EQ(keys[0].get_type(), Variant::INT);
	EXPECT_EQ(utf8(keys[1]), "a");
	EXPECT_EQ(utf8(keys[2]), "ab");
	EXPECT_EQ(utf8(keys[3]), "b");
}

// Containers, callables and signals: equality by content through the
// element types' own rules, identity by shared record.
TEST_F(VariantHash, ContainersCompareByContentAndIdentityByRecord) {
	struct Case {
		const char *what;
		Variant a;
		Variant equal;
		Variant different;
	};
	const Case cases[] = {
		{ "array", Array{ 1, String("x") }, Array{ 1, String("x") }, Array{ 1, String("y") } },
		{ "nested array", Array{ Array{ 2.5 } }, Array{ Array{ 2.5 } }, Array{ Array{ 2 } } },
		{ "dictionary", Dictionary{ { 1, String("x") } }, Dictionary{ { 1, String("x") } }, Dictionary{ { 2, String("x") } } },
		{ "callable", Callable(ObjectID(uint64_t(7)), StringName("run")), Callable(ObjectID(uint64_t(7)), StringName("run")), Callable(ObjectID(uint64_t(8)), StringName("run")) },
		{ "signal", Signal(ObjectID(uint64_t(7)), StringName("hit")), Signal(ObjectID(uint64_t(7)), StringName("hit")), Signal(ObjectID(uint64_t(7)), StringName("miss")) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_TRUE(c.a.hash_compare(c.equal));
		EXPECT_TRUE(c.a == c.equal);
		EXPECT_EQ(c.a.hash(), c.equal.hash());
		EXPECT_FALSE(c.a.hash_compare(c.different));
		EXPECT_NE(c.a.hash(), c.different.hash());
		const Variant shared = c.a;
		EXPECT_TRUE(c.a.identity_compare(shared));
	}
	// Distinct records with equal contents are equal but not identical.
	EXPECT_FALSE(cases[0].a.identity_compare(cases[0].equal));
	EXPECT_FALSE(cases[2].a.identity_compare(cases[2].equal));
	// Callables and signals are plain values: identity is equality.
	EXPECT_TRUE(cases[3].a.identity_compare(cases[3].equal));
	EXPECT_TRUE(cases[4].a.identity_compare(cases[4].equal));
	// A vector with a NaN inside an array still matches its copy.
	EXPECT_TRUE(Variant(Array{ Vector2(NaNf, 1) }).hash_compare(Variant(Array{ Vector2(NaNf, 1) })));
}

TEST_F(VariantHash, ValueHashesOfCallablesSignalsAndContainers) {
	const Callable callable(ObjectID(uint64_t(0x1234567890ull)), StringName("run"));
	EXPECT_EQ(Variant(callable).hash(), callable.hash());

	// The name's hash, then the low and the high half of the id, unmixed.
	const StringName name("hit");
	const uint64_t id = 0x1234567890ull;
	const uint32_t expected = hash_murmur3_word(uint32_t(id >> 32), hash_murmur3_word(uint32_t(id), name.hash()));
	EXPECT_EQ(Variant(Signal(ObjectID(id), name)).hash(), expected);

	const Array array{ 1, String("x") };
	EXPECT_EQ(Variant(array).hash(), array.recursive_hash(0));
	EXPECT_EQ(Variant(array).recursive_hash(5), array.recursive_hash(5));
	const Dictionary dict{ { 1, String("x") } };
	EXPECT_EQ(Variant(dict).hash(), dict.recursive_hash(0));
}

TEST_F(VariantHash, SelfContainingArrayHashesAndComparesFinitely) {
	Array a;
	a.push_back(1);
	a.push_back(a);
	Array b;
	b.push_back(1);
	b.push_back(b);
	const Variant va(a);
	const Variant vb(b);
	// The recursion count reaches the containers, which stop at their
	// limit: both calls return.
	uint32_t hash_a = 0;
	uint32_t hash_b = 0;
	const std::vector<std::string> reports = reports_of([&] {
		hash_a = va.hash();
		hash_b = vb.hash();
		(void)va.hash_compare(vb);
	});
	EXPECT_EQ(hash_a, hash_b);
	EXPECT_FALSE(reports.empty());
	// Break the cycles so the records can be freed.
	a.clear();
	b.clear();
}

TEST_F(VariantHash, OrderingOfContainersCallablesAndSignals) {
	EXPECT_TRUE(Variant(Array{ 1, 2 }) < Variant(Array{ 1, 3 }));
	EXPECT_FALSE(Variant(Array{ 1, 3 }) < Variant(Array{ 1, 2 }));
	EXPECT_TRUE(Variant(Array{ 1 }) < Variant(Array{ 1, 0 }));
	// No ordering is defined between two dictionaries, callables or signals.
	const Variant unordered[][2] = {
		{ Dictionary{ { 1, 1 } }, Dictionary{ { 2, 2 } } },
		{ Callable(ObjectID(uint64_t(1)), StringName("a")), Callable(ObjectID(uint64_t(2)), StringName("b")) },
		{ Signal(ObjectID(uint64_t(1)), StringName("a")), Signal(ObjectID(uint64_t(2)), StringName("b")) },
	};
	for (const auto &pair : unordered) {
		EXPECT_FALSE(pair[0] < pair[1]) << pair[0].get_type();
		EXPECT_FALSE(pair[1] < pair[0]) << pair[0].get_type();
	}
	// Across types the type code decides.
	EXPECT_TRUE(Variant(Callable()) < Variant(Array()));
	EXPECT_TRUE(Variant(Dictionary()) < Variant(Array()));
}

} //namespace
