// Products and inverses of 3×3 bases and 3D transforms, and quaternion
// slerp, over a small ring of varied inputs so that nothing folds into a
// constant.

#include "core/math/basis.h"
#include "core/math/quaternion.h"
#include "core/math/transform_3d.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

const int RING = 64;

float random_unit(std::mt19937 &p_rng) {
	return std::uniform_real_distribution<float>(-1.0f, 1.0f)(p_rng);
}

// Rotations with a non-uniform scale: invertible, not orthonormal.
const std::vector<Basis> &bases() {
	static std::vector<Basis> ring;
	if (ring.empty()) {
		std::mt19937 rng(4242);
		for (int i = 0; i < RING; i++) {
			const Vector3 axis = Vector3(random_unit(rng), random_unit(rng), random_unit(rng) + 2.0f).normalized();
			const Vector3 scale(1.5f + random_unit(rng), 1.5f + random_unit(rng), 1.5f + random_unit(rng));
			ring.push_back(Basis(axis, 3.0f * random_unit(rng)).scaled_local(scale));
		}
	}
	return ring;
}

const std::vector<Transform3D> &transforms() {
	static std::vector<Transform3D> ring;
	if (ring.empty()) {
		std::mt19937 rng(777);
		for (const Basis &b : bases()) {
			ring.push_back(Transform3D(b, Vector3(10 * random_unit(rng), 10 * random_unit(rng), 10 * random_unit(rng))));
		}
	}
	return ring;
}

const std::vector<Quaternion> &rotations() {
	static std::vector<Quaternion> ring;
	if (ring.empty()) {
		std::mt19937 rng(99);
		for (int i = 0; i < RING; i++) {
			const Vector3 axis = Vector3(random_unit(rng), random_unit(rng), random_unit(rng) + 2.0f).normalized();
			ring.push_back(Quaternion(axis, 3.0f * random_unit(rng)));
		}
	}
	return ring;
}

void BM_Basis_Multiply(benchmark::State &p_state) {
	const std::vector<Basis> &ring = bases();
	int i = 0;
	for (auto _ : p_state) {
		Basis r = ring[i] * ring[(i + 1) % RING];
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Basis_Multiply);

void BM_Basis_Inverse(benchmark::State &p_state) {
	const std::vector<Basis> &ring = bases();
	int i = 0;
	for (auto _ : p_state) {
		Basis r = ring[i].inverse();
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Basis_Inverse);

// The transpose: the inverse of an orthonormal basis.
void BM_Basis_Transposed(benchmark::State &p_state) {
	const std::vector<Basis> &ring = bases();
	int i = 0;
	for (auto _ : p_state) {
		Basis r = ring[i].transposed();
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Basis_Transposed);

void BM_Transform3D_Multiply(benchmark::State &p_state) {
	const std::vector<Transform3D> &ring = transforms();
	int i = 0;
	for (auto _ : p_state) {
		Transform3D r = ring[i] * ring[(i + 1) % RING];
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Transform3D_Multiply);

void BM_Transform3D_AffineInverse(benchmark::State &p_state) {
	const std::vector<Transform3D> &ring = transforms();
	int i = 0;
	for (auto _ : p_state) {
		Transform3D r = ring[i].affine_inverse();
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Transform3D_AffineInverse);

void BM_Transform3D_Inverse(benchmark::State &p_state) {
	const std::vector<Transform3D> &ring = transforms();
	int i = 0;
	for (auto _ : p_state) {
		Transform3D r = ring[i].inverse();
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Transform3D_Inverse);

void BM_Transform3D_XformPoint(benchmark::State &p_state) {
	const std::vector<Transform3D> &ring = transforms();
	Vector3 p(1, 2, 3);
	int i = 0;
	for (auto _ : p_state) {
		p = ring[i].xform(p) * 0.01f;
		benchmark::DoNotOptimize(p);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Transform3D_XformPoint);

// Weights across [0, 1] on pairs at varied angles: the spherical path.
void BM_Quaternion_Slerp(benchmark::State &p_state) {
	const std::vector<Quaternion> &ring = rotations();
	int i = 0;
	float w = 0;
	for (auto _ : p_state) {
		Quaternion r = ring[i].slerp(ring[(i + 7) % RING], w);
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
		w = (w >= 1.0f) ? 0.0f : w + 0.0625f;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Quaternion_Slerp);

// Nearly equal rotations: the linear blend.
void BM_Quaternion_SlerpNearlyEqual(benchmark::State &p_state) {
	const std::vector<Quaternion> &ring = rotations();
	std::vector<Quaternion> close;
	for (const Quaternion &q : ring) {
		close.push_back((q + Quaternion(0.000001f, 0, 0, 0)).normalized());
	}
	int i = 0;
	for (auto _ : p_state) {
		Quaternion r = ring[i].slerp(close[i], 0.5f);
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Quaternion_SlerpNearlyEqual);

void BM_Transform3D_InterpolateWith(benchmark::State &p_state) {
	const std::vector<Transform3D> &ring = transforms();
	int i = 0;
	for (auto _ : p_state) {
		Transform3D r = ring[i].interpolate_with(ring[(i + 1) % RING], 0.3f);
		benchmark::DoNotOptimize(r);
		i = (i + 1) % RING;
	}
	p_state.SetItemsProcessed(p_state.iterations());
}
BENCHMARK(BM_Transform3D_InterpolateWith);

} // namespace
