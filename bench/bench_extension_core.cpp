// The engine core's side of the extension library's benchmarks
// (bench_extension_values.cpp): the same operations on the core's own
// Strings, Variants and math, called directly.

#include "bench_support.h"

#include "core/math/basis.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ExtensionString_Copy_Core(benchmark::State &p_state) {
	ensure_bench_setup();
	const String source("a string long enough to be interesting");
	for (auto _ : p_state) {
		String copy(source);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(BM_ExtensionString_Copy_Core);

void BM_ExtensionString_Compare_Core(benchmark::State &p_state) {
	ensure_bench_setup();
	const String a("a string long enough to be interesting");
	const String b("a string long enough to be interestinG");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(a == b);
	}
}
BENCHMARK(BM_ExtensionString_Compare_Core);

void BM_ExtensionString_BeginsWith_Core(benchmark::State &p_state) {
	ensure_bench_setup();
	const String text("a string long enough to be interesting");
	const String prefix("a string");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(text.begins_with(prefix));
	}
}
BENCHMARK(BM_ExtensionString_BeginsWith_Core);

void BM_ExtensionVariant_Copy_Core(benchmark::State &p_state, Variant (*p_make)()) {
	ensure_bench_setup();
	const Variant source = p_make();
	for (auto _ : p_state) {
		Variant copy(source);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK_CAPTURE(BM_ExtensionVariant_Copy_Core, Int, [] { return Variant(int64_t(123456789)); });
BENCHMARK_CAPTURE(BM_ExtensionVariant_Copy_Core, String, [] { return Variant(String("a string long enough to be interesting")); });
BENCHMARK_CAPTURE(BM_ExtensionVariant_Copy_Core, Array, [] {
	Array array;
	array.push_back(Variant(1));
	return Variant(array);
});

void BM_ExtensionMath_Vector2_Core(benchmark::State &p_state) {
	Vector2 v(3, 4);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(v);
		benchmark::DoNotOptimize(v.normalized().rotated(0.5f).snappedf(0.25f));
	}
}
BENCHMARK(BM_ExtensionMath_Vector2_Core);

void BM_ExtensionMath_Basis_Core(benchmark::State &p_state) {
	Basis b;
	b.set_euler(Vector3(0.1f, 0.2f, 0.3f), EulerOrder::XZY);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(b);
		benchmark::DoNotOptimize((b * b.inverse()).get_euler(EulerOrder::XZY));
	}
}
BENCHMARK(BM_ExtensionMath_Basis_Core);

void BM_ExtensionMath_Transform2D_Core(benchmark::State &p_state) {
	const Transform2D t(0.5f, Vector2(2, 3), 0.1f, Vector2(4, 5));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(t);
		benchmark::DoNotOptimize((t * t.affine_inverse()).interpolate_with(t, 0.5f));
	}
}
BENCHMARK(BM_ExtensionMath_Transform2D_Core);

void BM_ExtensionMath_Projection_Core(benchmark::State &p_state) {
	Projection p;
	p.set_perspective(70, 1.5f, 0.1f, 100);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(p);
		benchmark::DoNotOptimize(p * p.inverse());
	}
}
BENCHMARK(BM_ExtensionMath_Projection_Core);

} // namespace
