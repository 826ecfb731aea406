#include "core/math/math_funcs.h"
#include "core/math/random_pcg.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> draws(RandomPCG &p_rng, int p_count) {
	std::vector<uint32_t> out;
	for (int i = 0; i < p_count; i++) {
		out.push_back(p_rng.rand());
	}
	return out;
}

Vector<float> weights(std::initializer_list<float> p_list) {
	Vector<float> v;
	for (float w : p_list) {
		v.push_back(w);
	}
	return v;
}

} // namespace

// Known answers, hand-computed from the generator's recurrence and output
// permutation with exact integer arithmetic.
TEST(RandomPCG, KnownAnswerSequences) {
	pcg32_random_t raw;
	pcg32_srandom_r(&raw, 42u, 54u);
	const uint32_t expected_raw[] = { 0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e };
	for (uint32_t e : expected_raw) {
		EXPECT_EQ(pcg32_random_r(&raw), e);
	}

	RandomPCG def;
	EXPECT_EQ(def.get_seed(), 12047754176567800795U);
	EXPECT_EQ(draws(def, 5), (std::vector<uint32_t>{ 3161026589u, 2668139190u, 4134715227u, 4204663500u, 1099556929u }));
	EXPECT_EQ(def.get_state(), 0xfaf00ba2fa29fbd0U);

	RandomPCG seeded(12345);
	EXPECT_EQ(draws(seeded, 5), (std::vector<uint32_t>{ 1321476956u, 17539747u, 3348728241u, 2863338820u, 85463406u }));
}

TEST(RandomPCG, SeedStateAndDeterminism) {
	RandomPCG a(99), b(99);
	EXPECT_EQ(draws(a, 8), draws(b, 8));
	EXPECT_EQ(a.randf(), b.randf());
	EXPECT_EQ(a.randd(), b.randd());
	EXPECT_EQ(a.randfn(0, 1), b.randfn(0, 1));

	// Reseeding restarts the sequence on the same stream.
	RandomPCG c(5);
	const std::vector<uint32_t> first = draws(c, 4);
	c.seed(12345);
	EXPECT_EQ(c.get_seed(), 12345u);
	EXPECT_EQ(draws(c, 2), (std::vector<uint32_t>{ 1321476956u, 17539747u }));
	c.seed(5);
	EXPECT_EQ(draws(c, 4), first);

	// The state alone decides the sequence; the reported seed stays.
	RandomPCG d(12345);
	d.rand();
	const uint64_t state = d.get_state();
	d.rand();
	d.set_state(state);
	EXPECT_EQ(d.get_state(), state);
	EXPECT_EQ(d.get_seed(), 12345u);
	EXPECT_EQ(d.rand(), 17539747u);

	// Another increment is another stream.
	RandomPCG e(12345, 7);
	EXPECT_NE(draws(e, 5), (std::vector<uint32_t>{ 1321476956u, 17539747u, 3348728241u, 2863338820u, 85463406u }));
}

TEST(RandomPCG, UniformFloatAndDouble) {
	RandomPCG f(12345);
	EXPECT_EQ(f.randf(), std::ldexp(0x1.021746p0f, -2));
	EXPECT_EQ(f.randf(), 0x1.55562ap-1f);
	EXPECT_EQ(f.randf(), 0x1.7a2ca6p-6f);

	RandomPCG d(12345);
	EXPECT_EQ(d.randd(), 0x1.021745478f331p-2);
	EXPECT_EQ(d.randd(), 0x1.0a3022dc7a2cap-1);
	EXPECT_EQ(d.randd(), 0x1.7c0719f119b9bp-1);

	RandomPCG r(3);
	for (int i = 0; i < 2000; i++) {
		const float v = r.randf();
		ASSERT_GE(v, 0.0f);
		ASSERT_LE(v, 1.0f);
		const double w = r.randd();
		ASSERT_GE(w, 0.0);
		ASSERT_LE(w, 1.0);
	}

	// A first draw of 0 gives exactly 0 and consumes only that draw.
	RandomPCG z(1);
	pcg32_random_t probe;
	probe.state = 0;
	probe.inc = (RandomPCG::DEFAULT_INC << 1u) | 1u;
	// The output of state 0 is 0, so a generator parked there draws 0 first.
	EXPECT_EQ(pcg32_random_r(&probe), 0u);
	z.set_state(0);
	EXPECT_EQ(z.randf(), 0.0f);
	z.set_state(0);
	EXPECT_EQ(z.randd(), 0.0);
}

TEST(RandomPCG, NormalDistribution) {
	RandomPCG n(12345);
	EXPECT_NEAR(n.randfn(0, 1), -0.8300506472587585, 1e-5);
	EXPECT_NEAR(n.randfn(0, 1), -0.13377884030342102, 1e-5);
	EXPECT_NEAR(n.randfn(0, 1), 0.5152363181114197, 1e-5);

	RandomPCG m(12345);
	EXPECT_NEAR(m.randfn(10, 2), 8.339899063110352, 1e-5);
	EXPECT_NEAR(m.randfn(10, 2), 9.732441902160645, 1e-5);

	// A zero first draw is nudged so that the logarithm stays finite.
	RandomPCG z(1);
	z.set_state(0);
	const float v = z.randfn(0, 1);
	EXPECT_TRUE(std::isfinite(v));

	RandomPCG s(8);
	EXPECT_EQ(s.randfn(5, 0), 5.0f);
}

TEST(RandomPCG, RangeDraws) {
	RandomPCG a(12345);
	std::vector<int> got;
	for (int i = 0; i < 8; i++) {
		got.push_back(a.random(1, 10));
	}
	EXPECT_EQ(got, (std::vector<int>{ 7, 8, 2, 1, 7, 10, 2, 9 }));

	// Bounds in either order draw the same values.
	RandomPCG b(12345);
	got.clear();
	for (int i = 0; i < 8; i++) {
		got.push_back(b.random(3, -3));
	}
	EXPECT_EQ(got, (std::vector<int>{ -1, -2, 2, 3, -3, -3, 0, -2 }));

	// Equal bounds draw nothing.
	RandomPCG c(12345);
	EXPECT_EQ(c.random(5, 5), 5);
	EXPECT_EQ(c.rand(), 1321476956u);

	// The full 32-bit range takes the raw output, offset by the low bound.
	RandomPCG d(12345);
	got.clear();
	for (int i = 0; i < 4; i++) {
		got.push_back(d.random(INT32_MIN, INT32_MAX));
	}
	EXPECT_EQ(got, (std::vector<int>{ -826006692, -2129943901, 1201244593, 715855172 }));

	// Outputs below 2^32 mod bound are rejected: the seventh raw output of
	// this stream (732610967) is skipped.
	pcg32_random_t raw;
	pcg32_srandom_r(&raw, 7, RandomPCG::DEFAULT_INC);
	std::vector<uint32_t> bounded;
	for (int i = 0; i < 8; i++) {
		bounded.push_back(pcg32_boundedrand_r(&raw, 3000000000u));
	}
	EXPECT_EQ(bounded, (std::vector<uint32_t>{ 1352667803u, 706616521u, 2188350268u, 36842621u, 167402247u, 1719717077u, 828598626u, 1243207045u }));

	// Near the ends of the int range the wrapping sums stay exact.
	RandomPCG e(4);
	for (int i = 0; i < 200; i++) {
		const int v = e.random(INT32_MAX - 2, INT32_MAX);
		ASSERT_GE(v, INT32_MAX - 2);
		const int w = e.random(INT32_MIN, INT32_MIN + 1);
		ASSERT_LE(w, INT32_MIN + 1);
	}

	RandomPCG f(12345);
	EXPECT_FLOAT_EQ(f.random(10.0f, 20.0f), 10.0f + 0x1.021746p-2f * 10.0f);
	RandomPCG g(12345);
	EXPECT_DOUBLE_EQ(g.random(-1.0, 1.0), 0x1.021745478f331p-2 * 2.0 - 1.0);
}

TEST(RandomPCG, WeightedChoice) {
	// randf() of seed 12345 gives 0.2520419, 0.6666730, 0.0230819...
	RandomPCG a(12345);
	const Vector<float> four = weights({ 1, 1, 1, 1 });
	EXPECT_EQ(a.rand_weighted(four), 1);
	EXPECT_EQ(a.rand_weighted(four), 2);
	EXPECT_EQ(a.rand_weighted(four), 0);

	struct Case {
		std::initializer_list<float> w;
		int64_t expected;
	};
	const Case cases[] = {
		{ { 0, 0 }, -1 },
		{ { 0, 1 }, 1 },
		{ { 1, 0 }, 0 },
		{ { 2, -1 }, 0 },
	};
	RandomPCG r(77);
	for (const Case &c : cases) {
		const Vector<float> w = weights(c.w);
		for (int i = 0; i < 50; i++) {
			testing::internal::CaptureStderr();
			const int64_t got = r.rand_weighted(w);
			EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
			ASSERT_EQ(got, c.expected);
		}
	}

	testing::internal::CaptureStderr();
	EXPECT_EQ(r.rand_weighted(Vector<float>()), -1);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, testing::StartsWith("ERROR: Weights array is empty.\n   at: rand_weighted (core/math/random_pcg.cpp:"));
}

namespace {

// A platform layer with a fixed clock.
class ClockOS : public TestOS {
public:
	double unix_time = 0;
	uint64_t ticks = 0;
	double get_unix_time() const override { return unix_time; }
	uint64_t get_ticks_usec() const override { return ticks; }
};

} // namespace

TEST(RandomPCG, RandomizeMixesClockAndState) {
	ClockOS os;
	os.unix_time = 1000.9; // Truncated to whole seconds.
	os.ticks = 234;
	RandomPCG a(12345);
	a.rand();
	const uint64_t state = a.get_state();
	a.randomize();
	const uint64_t expected_seed = (1000u + 234u) * state + 1442695040888963407ULL;
	EXPECT_EQ(a.get_seed(), expected_seed);
	RandomPCG b(expected_seed);
	EXPECT_EQ(draws(a, 4), draws(b, 4));

	// The same clock with another state gives another seed.
	RandomPCG c(54321);
	c.randomize();
	EXPECT_NE(c.get_seed(), expected_seed);

	// A clock reading outside the 64-bit range adds nothing.
	os.unix_time = -5;
	os.ticks = 0;
	RandomPCG d(12345);
	const uint64_t d_state = d.get_state();
	d.randomize();
	EXPECT_EQ(d.get_seed(), 0 * d_state + 1442695040888963407ULL);

	// The base platform layer has no clock and answers 0.
	TestOS plain;
	EXPECT_EQ(plain.get_unix_time(), 0.0);
	EXPECT_EQ(plain.get_ticks_usec(), 0u);
}

// Read during static initialisation, in whatever order the translation units
// happen to be initialised: the generator must already be seeded then.
static const uint64_t global_state_at_static_init = Math::global_generator.get_state();
static const uint64_t global_seed_at_static_init = Math::global_generator.get_seed();

TEST(MathRandom, GlobalGeneratorIsReadyBeforeMain) {
	EXPECT_EQ(global_seed_at_static_init, RandomPCG::DEFAULT_SEED);
	EXPECT_EQ(global_state_at_static_init, RandomPCG().get_state());
}

TEST(MathRandom, SeededGlobalSequences) {
	Math::seed(12345);
	EXPECT_EQ(Math::global_generator.get_seed(), 12345u);
	std::vector<uint32_t> got;
	for (int i = 0; i < 5; i++) {
		got.push_back(Math::rand());
	}
	EXPECT_EQ(got, (std::vector<uint32_t>{ 1321476956u, 17539747u, 3348728241u, 2863338820u, 85463406u }));

	// The range draws come from the same generator.
	Math::seed(12345);
	std::vector<int> ints;
	for (int i = 0; i < 8; i++) {
		ints.push_back(Math::random(10, 1));
	}
	EXPECT_EQ(ints, (std::vector<int>{ 7, 8, 2, 1, 7, 10, 2, 9 }));
	Math::seed(12345);
	EXPECT_EQ(Math::random(-1.0, 1.0), 0x1.021745478f331p-2 * 2.0 - 1.0);
	Math::seed(12345);
	EXPECT_EQ(Math::random(10.0f, 20.0f), std::ldexp(0x1.021746p0f, -2) * 10.0f + 10.0f);
	// Equal bounds draw nothing.
	Math::seed(12345);
	EXPECT_EQ(Math::random(5, 5), 5);
	EXPECT_EQ(Math::rand(), 1321476956u);

	// Box-Muller on two double draws, in double precision.
	Math::seed(12345);
	const double u1 = 0x1.021745478f331p-2;
	const double u2 = 0x1.0a3022dc7a2cap-1;
	EXPECT_NEAR(Math::randfn(3, 2), std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2) * 2 + 3, 1e-12);
	EXPECT_EQ(Math::randfn(5, 0), 5.0);

	// A zero first draw stays finite.
	Math::global_generator.set_state(0);
	EXPECT_TRUE(std::isfinite(Math::randfn(0, 1)));
}

TEST(MathRandom, RandFromSeedLeavesTheGlobalGeneratorAlone) {
	Math::seed(777);
	const uint64_t global_state = Math::global_generator.get_state();
	uint64_t seed = 12345;
	EXPECT_EQ(Math::rand_from_seed(&seed), 1321476956u);
	EXPECT_EQ(seed, 12345u);
	EXPECT_EQ(Math::rand_from_seed(&seed), 1321476956u);
	EXPECT_EQ(seed, 12345u);
	EXPECT_EQ(Math::global_generator.get_state(), global_state);
}

TEST(MathRandom, RandomizeReseedsTheGlobalGenerator) {
	ClockOS os;
	os.unix_time = 1700000000.25;
	os.ticks = 99;
	Math::seed(1);
	const uint64_t state = Math::global_generator.get_state();
	Math::randomize();
	EXPECT_EQ(Math::global_generator.get_seed(), (1700000000u + 99u) * state + 1442695040888963407ULL);
}
