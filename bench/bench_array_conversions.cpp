// Reading an Array value as a PackedFloat32Array, beside building and
// reading the packed array directly, at 10^3 and 10^6 elements. The
// conversion pays one element conversion per element on top of the build;
// reading a packed value as its own kind costs one reference and no copy.

#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void conversion_sizes(benchmark::internal::Benchmark *p_bench) {
	p_bench->Arg(1000)->Arg(1000000);
}

float sample(int64_t p_index) {
	return float(p_index) * 0.5f;
}

Array float_array(int64_t p_count) {
	Array array;
	for (int64_t i = 0; i < p_count; i++) {
		array.push_back(double(sample(i)));
	}
	return array;
}

PackedFloat32Array packed_floats(int64_t p_count) {
	PackedFloat32Array packed;
	packed.resize(p_count);
	float *w = packed.ptrw();
	for (int64_t i = 0; i < p_count; i++) {
		w[i] = sample(i);
	}
	return packed;
}

void BM_ArrayToPackedFloat32(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	const Variant source(float_array(n));
	for (auto _ : p_state) {
		const PackedFloat32Array packed = source;
		benchmark::DoNotOptimize(packed.ptr());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_ArrayToPackedFloat32)->Apply(conversion_sizes);

// The same-kind reading: shares the holder's buffer.
void BM_PackedFloat32FromItsOwnValue(benchmark::State &p_state) {
	const Variant source(packed_floats(p_state.range(0)));
	for (auto _ : p_state) {
		const PackedFloat32Array packed = source;
		benchmark::DoNotOptimize(packed.ptr());
	}
}
BENCHMARK(BM_PackedFloat32FromItsOwnValue)->Apply(conversion_sizes);

void BM_PackedFloat32Build(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	for (auto _ : p_state) {
		const PackedFloat32Array packed = packed_floats(n);
		benchmark::DoNotOptimize(packed.ptr());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_PackedFloat32Build)->Apply(conversion_sizes);

void BM_PackedFloat32Read(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	const PackedFloat32Array packed = packed_floats(n);
	for (auto _ : p_state) {
		float sum = 0;
		for (int64_t i = 0; i < n; i++) {
			sum += packed[i];
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_PackedFloat32Read)->Apply(conversion_sizes);

} // namespace
