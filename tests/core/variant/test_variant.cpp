#include "core/variant/variant.h"

#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class VariantWithNames : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

// Made while the program's statics are still being built, with nothing
// ordering it after the value pools.
const Variant static_transform = Transform3D(Basis(), Vector3(1, 2, 3));

TEST(Variant, PooledValueMadeDuringStaticInitialisation) {
	ASSERT_EQ(static_transform.get_type(), Variant::TRANSFORM3D);
	EXPECT_EQ(Transform3D(static_transform).origin, Vector3(1, 2, 3));
	const Variant copy = static_transform;
	EXPECT_EQ(Transform3D(copy).origin, Vector3(1, 2, 3));
}

TEST(Variant, TypeNamesRoundTripInTheirFixedOrder) {
	const char *expected[] = {
		"Nil", "bool", "int", "float", "String", "Vector2", "Vector2i", "Rect2", "Rect2i", "Vector3",
		"Vector3i", "Transform2D", "Vector4", "Vector4i", "Plane", "Quaternion", "AABB", "Basis",
		"Transform3D", "Projection", "Color", "StringName", "NodePath", "RID", "Object", "Callable",
		"Signal", "Dictionary", "Array", "PackedByteArray", "PackedInt32Array", "PackedInt64Array",
		"PackedFloat32Array", "PackedFloat64Array", "PackedStringArray", "PackedVector2Array",
		"PackedVector3Array", "PackedColorArray", "PackedVector4Array"
	};
	static_assert(sizeof(expected) / sizeof(expected[0]) == Variant::VARIANT_MAX);
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		EXPECT_EQ(utf8(Variant::get_type_name(Variant::Type(i))), expected[i]) << i;
		EXPECT_EQ(Variant::get_type_by_name(String(expected[i])), Variant::Type(i)) << expected[i];
	}
	EXPECT_EQ(Variant::get_type_by_name("Object"), 24);
	EXPECT_EQ(Variant::get_type_by_name("PackedVector4Array"), 38);
	EXPECT_EQ(Variant::get_type_by_name("nil"), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_type_by_name(""), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_type_by_name("int "), Variant::VARIANT_MAX);
	EXPECT_TRUE(Variant::get_type_name(Variant::VARIANT_MAX).is_empty());
	EXPECT_TRUE(Variant::get_type_name(Variant::Type(1000)).is_empty());
}

TEST(Variant, IntegersWidenBySignedness) {
	struct Case {
		Variant value;
		int64_t expected;
	};
	const Case cases[] = {
		{ Variant(uint64_t(1) << 63), INT64_MIN },
		{ Variant(uint8_t(255)), 255 },
		{ Variant(int8_t(-1)), -1 },
		{ Variant(uint16_t(65535)), 65535 },
		{ Variant(int16_t(-2)), -2 },
		{ Variant(uint32_t(0xFFFFFFFF)), 4294967295LL },
		{ Variant(int32_t(-3)), -3 },
		{ Variant(INT64_MAX), INT64_MAX },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.value.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(c.value), c.expected);
	}
	EXPECT_EQ(Variant(1.5f).get_type(), Variant::FLOAT);
	EXPECT_EQ(double(Variant(1.5f)), 1.5);
	EXPECT_EQ(Variant(true).get_type(), Variant::BOOL);
}

TEST(Variant, ConstructorsZeroTheUnusedPayload) {
	const Variant values[] = { Variant(true), Variant(7), Variant(Vector2(1, 2)), Variant(Vector3i(1, 2, 3)), Variant(::RID::from_id(9)) };
	const size_t used[] = { 1, 8, 8, 12, 8 };
	for (size_t i = 0; i < sizeof(used) / sizeof(used[0]); i++) {
		const uint8_t *bytes = VariantTestAccess::payload_bytes(values[i]);
		for (size_t b = used[i]; b < 16; b++) {
			EXPECT_EQ(bytes[b], 0) << "value " << i << " byte " << b;
		}
	}
}

TEST(Variant, TextConstructors) {
	EXPECT_EQ(utf8(String(Variant("abc"))), "abc");
	EXPECT_EQ(Variant(static_cast<const char *>(nullptr)).get_type(), Variant::STRING);
	EXPECT_TRUE(String(Variant(static_cast<const char *>(nullptr))).is_empty());
	EXPECT_EQ(String(Variant(U"\u00e9x")), String(U"\u00e9x"));
	// Latin-1: each byte is one character.
	EXPECT_EQ(String(Variant("\xe9")).length(), 1);
	EXPECT_EQ(String(Variant("\xe9"))[0], U'\u00e9');
}

TEST(Variant, PooledValuesGetTheirOwnBlocks) {
	Transform3D t;
	t.origin = Vector3(1, 2, 3);
	Variant a(t);
	Variant b = a;
	EXPECT_NE(VariantTestAccess::block(a), VariantTestAccess::block(b));
	b = Variant(Transform3D());
	EXPECT_EQ(Transform3D(a).origin, Vector3(1, 2, 3));
	EXPECT_EQ(Transform3D(b).origin, Vector3());
}

TEST(Variant, SameTypeAssignmentReusesTheBlock) {
	Variant a(Transform2D(1, 2, 3, 4, 5, 6));
	Variant b{ Transform2D() };
	const void *block = VariantTestAccess::block(b);
	b = a;
	EXPECT_EQ(VariantTestAccess::block(b), block);
	EXPECT_EQ(Transform2D(b), Transform2D(1, 2, 3, 4, 5, 6));

	// Assigning to another type takes a new block; giving it back makes it
	// the next one handed out.
	Variant c(5);
	c = a;
	const void *taken = VariantTestAccess::block(c);
	EXPECT_NE(taken, VariantTestAccess::block(a));
	c.clear();
	Variant d(::AABB(Vector3(1, 1, 1), Vector3(2, 2, 2)));
	EXPECT_EQ(VariantTestAccess::block(d), taken);
}

TEST(Variant, PoolsHandOutBlocksLastInFirstOut) {
	Variant first{ Basis() };
	Variant second{ Transform3D() };
	// Consecutive blocks of a fresh stack run downwards through a page.
	const void *p1 = VariantTestAccess::block(first);
	const void *p2 = VariantTestAccess::block(second);
	first.clear();
	second.clear();
	Variant again{ Projection() };
	Variant medium{ Basis() };
	EXPECT_EQ(VariantTestAccess::block(medium), p2);
	Variant medium2{ Basis() };
	EXPECT_EQ(VariantTestAccess::block(medium2), p1);
}

TEST(Variant, ManyLiveBlocksSpillIntoANewPage) {
	// More live values than one page holds, mixing the two types of the
	// small pool; each must keep its own value.
	Vector<Variant> values;
	for (int i = 0; i < 4100; i++) {
		if (i % 2) {
			values.push_back(Variant(Transform2D(0, Vector2(float(i), 0))));
		} else {
			values.push_back(Variant(::AABB(Vector3(float(i), 0, 0), Vector3())));
		}
	}
	for (int i = 0; i < 4100; i++) {
		const float x = i % 2 ? Transform2D(values[i]).columns[2].x : ::AABB(values[i]).position.x;
		ASSERT_EQ(x, float(i));
	}
}

TEST(Variant, PackedArraysShareOneHolder) {
	PackedInt32Array array;
	array.push_back(1);
	array.push_back(2);
	Variant a(array);
	EXPECT_EQ(VariantTestAccess::holder_refcount(a), 1u);
	{
		Variant b = a;
		EXPECT_EQ(VariantTestAccess::block(b), VariantTestAccess::block(a));
		EXPECT_EQ(VariantTestAccess::holder_refcount(a), 2u);
		b.clear();
		EXPECT_EQ(VariantTestAccess::holder_refcount(a), 1u);
	}

	// Writing to an array taken out of the value never changes the holder.
	PackedInt32Array out = a;
	out.set(0, 100);
	EXPECT_EQ(PackedInt32Array(a)[0], 1);

	// Assignment between two holders moves the reference.
	Variant c(PackedInt32Array{ 7 });
	const void *old_holder = VariantTestAccess::block(c);
	c = a;
	EXPECT_EQ(VariantTestAccess::block(c), VariantTestAccess::block(a));
	EXPECT_NE(VariantTestAccess::block(c), old_holder);
	EXPECT_EQ(VariantTestAccess::holder_refcount(a), 2u);
	c = a;
	EXPECT_EQ(VariantTestAccess::holder_refcount(a), 2u);
}

TEST(Variant, ADyingHolderIsNeverShared) {
	Variant dying(PackedByteArray{ 1, 2, 3 });
	VariantTestAccess::set_holder_refcount(dying, 0);

	// A copy starts from a new empty holder of the same type.
	Variant copy = dying;
	EXPECT_EQ(copy.get_type(), Variant::PACKED_BYTE_ARRAY);
	EXPECT_NE(VariantTestAccess::block(copy), VariantTestAccess::block(dying));
	EXPECT_TRUE(PackedByteArray(copy).is_empty());
	EXPECT_EQ(VariantTestAccess::holder_refcount(copy), 1u);

	// An assignment keeps the target's own holder and value.
	Variant target(PackedByteArray{ 9 });
	const void *own = VariantTestAccess::block(target);
	target = dying;
	EXPECT_EQ(VariantTestAccess::block(target), own);
	EXPECT_EQ(PackedByteArray(target)[0], 9);

	VariantTestAccess::set_holder_refcount(dying, 1);
}

TEST(Variant, PackedStringArrayReleasesItsStringsWithTheLastHolder) {
	const String text = String("shared text ") + "built at run time";
	{
		Variant v(PackedStringArray{ text, text });
		Variant w = v;
		EXPECT_EQ(PackedStringArray(w)[1], text);
	}
	// Only the local handle is left; ASan reports any leak of the holder.
	EXPECT_EQ(text, String("shared text built at run time"));
}

TEST_F(VariantWithNames, CopyAssignmentAndClearOfSharedHandles) {
	const StringName name("variant_test_name");
	Variant v(name);
	EXPECT_EQ(v.get_type(), Variant::STRING_NAME);
	Variant w = v;
	EXPECT_EQ(StringName(w), name);
	w = Variant(NodePath("a/b:c"));
	EXPECT_EQ(w.get_type(), Variant::NODE_PATH);
	Variant x(String("abc"));
	x = w;
	EXPECT_EQ(x.get_type(), Variant::NODE_PATH);
	x.clear();
	EXPECT_EQ(x.get_type(), Variant::NIL);
	v = Variant(StringName("other_name"));
	EXPECT_EQ(utf8(String(v)), "other_name");
}

TEST(Variant, SelfAssignmentKeepsTheValue) {
	Variant values[] = { Variant(String("text")), Variant(Transform3D()), Variant(PackedByteArray{ 1, 2 }), Variant(3) };
	for (Variant &v : values) {
		const Variant before = v;
		Variant &self = v;
		v = self;
		EXPECT_EQ(v.get_type(), before.get_type());
		EXPECT_EQ(utf8(v.stringify()), utf8(before.stringify()));
	}
}

TEST(Variant, ZeroKeepsTheTypeAndRebuildsTheValue) {
	Variant q(Quaternion(1, 2, 3, 4));
	q.zero();
	EXPECT_EQ(q.get_type(), Variant::QUATERNION);
	EXPECT_EQ(Quaternion(q), Quaternion());

	Variant c(Color(1, 1, 1, 0));
	c.zero();
	EXPECT_EQ(Color(c), Color(0, 0, 0, 1));

	Variant s(String("abc"));
	s.zero();
	EXPECT_EQ(s.get_type(), Variant::STRING);
	EXPECT_TRUE(String(s).is_empty());

	Variant t(Transform3D(Basis::from_scale(Vector3(2, 2, 2)), Vector3(1, 1, 1)));
	t.zero();
	EXPECT_EQ(t.get_type(), Variant::TRANSFORM3D);
	EXPECT_EQ(Transform3D(t), Transform3D());

	Variant i(42);
	i.zero();
	EXPECT_EQ(i.get_type(), Variant::INT);
	EXPECT_EQ(int(i), 0);

	// Other values that shared the packed array keep it.
	Variant p(PackedFloat64Array{ 1.0 });
	Variant keep = p;
	p.zero();
	EXPECT_EQ(p.get_type(), Variant::PACKED_FLOAT64_ARRAY);
	EXPECT_TRUE(PackedFloat64Array(p).is_empty());
	EXPECT_EQ(PackedFloat64Array(keep).size(), 1);

	Variant nil;
	nil.zero();
	EXPECT_EQ(nil.get_type(), Variant::NIL);
}

TEST(Variant, ZeroAndOneTests) {
	struct Case {
		Variant value;
		bool zero;
		bool one;
	};
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Case cases[] = {
		{ Variant(), true, true },
		{ Variant(false), true, false },
		{ Variant(true), false, true },
		{ Variant(0), true, false },
		{ Variant(1), false, true },
		{ Variant(-0.0), true, false },
		{ Variant(nan), false, false },
		{ Variant(1.0), false, true },
		{ Variant(String()), true, false },
		{ Variant(String("x")), false, true },
		{ Variant(Vector2(1, 1)), false, true },
		{ Variant(Vector3i()), true, false },
		{ Variant(Rect2i(1, 1, 1, 1)), false, true },
		{ Variant(Plane()), true, false },
		{ Variant(Quaternion()), true, false },
		{ Variant(Color(0, 0, 0, 1)), true, false },
		{ Variant(Color(0, 0, 0, 0)), false, false },
		{ Variant(Color(1, 1, 1, 1)), false, true },
		{ Variant(Transform2D()), true, false },
		{ Variant(Transform2D(0, Vector2(1, 0))), false, true },
		{ Variant(Projection()), true, false },
		{ Variant(::RID()), true, false },
		{ Variant(PackedByteArray()), true, false },
		{ Variant(PackedByteArray{ 0 }), false, true },
	};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		EXPECT_EQ(cases[i].value.is_zero(), cases[i].zero) << i;
		EXPECT_EQ(cases[i].value.is_one(), cases[i].one) << i;
		EXPECT_EQ(bool(cases[i].value), !cases[i].zero) << i;
	}
}

TEST(Variant, SharedTypesAndNullTests) {
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		const bool shared = i == Variant::OBJECT || i >= Variant::DICTIONARY;
		EXPECT_EQ(Variant::is_type_shared(Variant::Type(i)), shared) << i;
	}
	EXPECT_TRUE(Variant(PackedColorArray()).is_shared());
	EXPECT_FALSE(Variant(String()).is_shared());
	// is_null asks whether an object is held, not whether the type is NIL.
	EXPECT_TRUE(Variant(5).is_null());
	EXPECT_TRUE(Variant().is_null());
	EXPECT_FALSE(Variant(5).is_ref_counted());
	EXPECT_FALSE(Variant(5).is_read_only());
	EXPECT_EQ(static_cast<Object *>(Variant(5)), nullptr);
	EXPECT_EQ(Variant(5).get_validated_object(), nullptr);
	bool was_freed = true;
	EXPECT_EQ(Variant(5).get_validated_object_with_check(was_freed), nullptr);
	EXPECT_FALSE(was_freed);
}

TEST_F(VariantWithNames, ZeroAndOneOfContainersCallablesAndSignals) {
	struct Case {
		const char *what;
		Variant value;
		bool zero;
	};
	const Case cases[] = {
		{ "empty array", Array(), true },
		{ "array", Array{ 0 }, false },
		{ "empty dictionary", Dictionary(), true },
		{ "dictionary", Dictionary{ { 0, 0 } }, false },
		{ "null callable", Callable(), true },
		{ "callable", Callable(ObjectID(uint64_t(3)), StringName("run")), false },
		{ "empty signal", Signal(), true },
		{ "signal without object", Signal(ObjectID(), StringName("hit")), false },
		{ "signal without name", Signal(ObjectID(uint64_t(3)), StringName()), false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.value.is_zero(), c.zero);
		// These types count as one whenever they are not zero.
		EXPECT_EQ(c.value.is_one(), !c.zero);
		EXPECT_EQ(c.value.booleanize(), !c.zero);
	}
}

TEST_F(VariantWithNames, ReadOnlyStateAndSharingOfContainers) {
	Array array{ 1 };
	Dictionary dict{ { 1, 2 } };
	const Variant va(array);
	const Variant vd(dict);
	EXPECT_FALSE(va.is_read_only());
	EXPECT_FALSE(vd.is_read_only());
	// The value shares the record, so it sees the change.
	array.make_read_only();
	dict.make_read_only();
	EXPECT_TRUE(va.is_read_only());
	EXPECT_TRUE(vd.is_read_only());
	EXPECT_TRUE(va.is_shared());
	EXPECT_TRUE(vd.is_shared());
	EXPECT_FALSE(Variant(Callable()).is_shared());
	EXPECT_FALSE(Variant(Signal()).is_shared());
	EXPECT_FALSE(Variant(Callable()).is_read_only());
}

TEST_F(VariantWithNames, ZeroOfAContainerLeavesOtherHoldersTheirRecord) {
	Variant v(Array{ 1, 2 });
	const Variant keep = v;
	v.zero();
	EXPECT_EQ(v.get_type(), Variant::ARRAY);
	EXPECT_TRUE(v.is_zero());
	EXPECT_FALSE(v.identity_compare(keep));
	EXPECT_EQ(VariantInternal::get_array(&keep)->size(), 2);

	Variant d(Dictionary{ { 1, 2 } });
	d.zero();
	EXPECT_EQ(d.get_type(), Variant::DICTIONARY);
	EXPECT_TRUE(d.is_zero());

	Variant c(Callable(ObjectID(uint64_t(3)), StringName("run")));
	c.zero();
	EXPECT_EQ(c.get_type(), Variant::CALLABLE);
	EXPECT_TRUE(VariantInternal::get_callable(&c)->is_null());
}

// The source of an assignment may be owned by the container the target
// holds; replacing the target's value must not free it first (the sanitizer
// build reports the use after free).
TEST_F(VariantWithNames, AssigningAnElementOfTheHeldContainer) {
	Variant v(Array{ String("only element") });
	v = (*VariantInternal::get_array(&v))[0];
	ASSERT_EQ(v.get_type(), Variant::STRING);
	EXPECT_EQ(utf8(String(v)), "only element");

	Variant d(Dictionary{ { 1, PackedInt32Array{ 7 } } });
	d = *VariantInternal::get_dictionary(&d)->getptr(1);
	ASSERT_EQ(d.get_type(), Variant::PACKED_INT32_ARRAY);
	EXPECT_EQ(PackedInt32Array(d)[0], 7);

	Variant nested(Array{ Array{ 5 } });
	nested = (*VariantInternal::get_array(&nested))[0];
	ASSERT_EQ(nested.get_type(), Variant::ARRAY);
	EXPECT_EQ(int((*VariantInternal::get_array(&nested))[0]), 5);
}

} // namespace
