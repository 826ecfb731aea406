#include "core/math/random_number_generator.h"

#include "core/object/class_db.h"
#include "core/object/object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using testing::ElementsAre;

namespace {

class RandomNumberGeneratorTest : public testing::Test {
protected:
	Ref<RandomNumberGenerator> rng;

	void SetUp() override {
		object_test_setup();
		ClassDB::register_class<RandomNumberGenerator>();
		rng = Ref<RandomNumberGenerator>(Object::cast_to<RandomNumberGenerator>(ClassDB::instantiate("RandomNumberGenerator")));
		ASSERT_TRUE(rng.is_valid());
	}

	// Calls a bound method by name, as scripts do.
	Variant call(const char *p_method, std::vector<Variant> p_arguments = {}) {
		std::vector<const Variant *> pointers;
		for (const Variant &argument : p_arguments) {
			pointers.push_back(&argument);
		}
		Callable::CallError error;
		const Variant result = rng->callp(p_method, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_method;
		return result;
	}
};

TEST_F(RandomNumberGeneratorTest, ASeededGeneratorGivesTheGeneratorsKnownSequence) {
	call("set_seed", { 12345 });
	std::vector<int64_t> draws;
	for (int i = 0; i < 5; i++) {
		draws.push_back(int64_t(call("randi")));
	}
	EXPECT_THAT(draws, ElementsAre(1321476956, 17539747, 3348728241, 2863338820, 85463406));

	// The other draws follow the same generator.
	RandomPCG reference(777);
	call("set_seed", { 777 });
	EXPECT_EQ(float(call("randf")), reference.randf());
	EXPECT_EQ(float(call("randfn")), reference.randfn(0.0f, 1.0f)) << "defaults 0 and 1";
	EXPECT_EQ(float(call("randfn", { 2.0, 0.5 })), reference.randfn(2.0f, 0.5f));
	EXPECT_EQ(float(call("randf_range", { -1.0, 1.0 })), reference.random(-1.0f, 1.0f));
	EXPECT_EQ(int(call("randi_range", { 10, 1 })), reference.random(10, 1));
	Vector<float> weights;
	weights.push_back(1);
	weights.push_back(3);
	EXPECT_EQ(int64_t(call("rand_weighted", { weights })), reference.rand_weighted(weights));
	EXPECT_EQ(int64_t(call("get_state")), int64_t(reference.get_state()));
}

TEST_F(RandomNumberGeneratorTest, SeedsAndStatesAreSixtyFourBitsBitForBit) {
	call("set_seed", { int64_t(-1) });
	EXPECT_EQ(int64_t(call("get_seed")), -1);
	EXPECT_EQ(rng->get_seed(), UINT64_MAX);

	call("set_state", { int64_t(0x1234) });
	EXPECT_EQ(int64_t(call("get_state")), 0x1234);
	EXPECT_EQ(int64_t(call("get_seed")), -1) << "the state alone changes";

	const Variant state = call("get_state");
	EXPECT_EQ(int(call("randi_range", { 5, 5 })), 5);
	EXPECT_EQ(call("get_state"), state) << "equal bounds draw nothing";

	ReportCapture capture;
	EXPECT_EQ(int64_t(call("rand_weighted", { Vector<float>() })), -1);
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST_F(RandomNumberGeneratorTest, PropertiesAndNewGenerators) {
	bool valid = false;
	EXPECT_TRUE(ClassDB::set_property(rng.ptr(), "seed", 99, &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(rng->get("seed")), 99);
	EXPECT_TRUE(ClassDB::set_property(rng.ptr(), "state", 5, &valid));
	EXPECT_EQ(rng->get_state(), 5u);

	EXPECT_EQ(ClassDB::get_property_default_value("RandomNumberGenerator", "seed", &valid), Variant(0));
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_property_default_value("RandomNumberGenerator", "state"), Variant(0));

	// A new generator starts from the clock, not from the fixed seed.
	Ref<RandomNumberGenerator> fresh;
	fresh.instantiate();
	EXPECT_NE(fresh->get_seed(), RandomPCG::DEFAULT_SEED);

	EXPECT_EQ(ClassDB::get_method_argument_count("RandomNumberGenerator", "randfn"), 2);
	MethodInfo randi;
	ASSERT_TRUE(ClassDB::get_method_info("RandomNumberGenerator", "randi", &randi));
	EXPECT_EQ(randi.return_value.type, Variant::INT);
}

} // namespace
