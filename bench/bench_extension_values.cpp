// The extension library's values and math, each beside its peer in the
// engine core (bench_extension_core.cpp, same benchmark names with "Core"
// in place of "Library"): Strings and Variants operated through the
// interface's function pointers, packed-array reads three ways, and the
// library's native math.

#include "extension_runtime.h"

#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/builtin_types.h>
#include <velmor_cpp/variant/projection.h>
#include <velmor_cpp/variant/transform2d.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using velmor::String;
using velmor::Variant;

bool start(benchmark::State &p_state) {
	if (!ensure_extension_library()) {
		p_state.SkipWithError("the extension library did not start");
		return false;
	}
	return true;
}

void BM_ExtensionString_Copy_Library(benchmark::State &p_state) {
	if (!start(p_state)) {
		return;
	}
	const String source("a string long enough to be interesting");
	for (auto _ : p_state) {
		String copy(source);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(BM_ExtensionString_Copy_Library);

void BM_ExtensionString_Compare_Library(benchmark::State &p_state) {
	if (!start(p_state)) {
		return;
	}
	const String a("a string long enough to be interesting");
	const String b("a string long enough to be interestinG");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(a == b);
	}
}
BENCHMARK(BM_ExtensionString_Compare_Library);

// A built-in method through its fetched pointer.
void BM_ExtensionString_BeginsWith_Library(benchmark::State &p_state) {
	if (!start(p_state)) {
		return;
	}
	const String text("a string long enough to be interesting");
	const String prefix("a string");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(text.begins_with(prefix));
	}
}
BENCHMARK(BM_ExtensionString_BeginsWith_Library);

void BM_ExtensionVariant_Copy_Library(benchmark::State &p_state, Variant (*p_make)()) {
	if (!start(p_state)) {
		return;
	}
	const Variant source = p_make();
	for (auto _ : p_state) {
		Variant copy(source);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK_CAPTURE(BM_ExtensionVariant_Copy_Library, Int, [] { return Variant(int64_t(123456789)); });
BENCHMARK_CAPTURE(BM_ExtensionVariant_Copy_Library, String, [] { return Variant(String("a string long enough to be interesting")); });
BENCHMARK_CAPTURE(BM_ExtensionVariant_Copy_Library, Array, [] {
	velmor::Array array;
	array.push_back(Variant(1));
	return Variant(array);
});

constexpr int PACKED_SIZE = 4096;

velmor::PackedFloat32Array make_floats() {
	velmor::PackedFloat32Array floats;
	floats.resize(PACKED_SIZE);
	float *elements = floats.ptrw();
	for (int i = 0; i < PACKED_SIZE; i++) {
		elements[i] = float(i) * 0.5f;
	}
	return floats;
}

// The whole array read through the pointer to its first element.
void BM_ExtensionPackedRead_Ptr(benchmark::State &p_state) {
	if (!start(p_state)) {
		return;
	}
	const velmor::PackedFloat32Array floats = make_floats();
	for (auto _ : p_state) {
		const float *elements = floats.ptr();
		float sum = 0;
		for (int i = 0; i < PACKED_SIZE; i++) {
			sum += elements[i];
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * PACKED_SIZE);
}
BENCHMARK(BM_ExtensionPackedRead_Ptr);

// Each element through the engine's per-element index function.
void BM_ExtensionPackedRead_IndexFunction(benchmark::State &p_state) {
	if (!start(p_state)) {
		return;
	}
	const velmor::PackedFloat32Array floats = make_floats();
	for (auto _ : p_state) {
		float sum = 0;
		for (int i = 0; i < PACKED_SIZE; i++) {
			sum += floats[i];
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * PACKED_SIZE);
}
BENCHMARK(BM_ExtensionPackedRead_IndexFunction);

// The bound: a plain vector.
void BM_ExtensionPackedRead_StdVector(benchmark::State &p_state) {
	std::vector<float> floats(PACKED_SIZE);
	for (int i = 0; i < PACKED_SIZE; i++) {
		floats[i] = float(i) * 0.5f;
	}
	for (auto _ : p_state) {
		float sum = 0;
		for (int i = 0; i < PACKED_SIZE; i++) {
			sum += floats[i];
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * PACKED_SIZE);
}
BENCHMARK(BM_ExtensionPackedRead_StdVector);

void BM_ExtensionMath_Vector2_Library(benchmark::State &p_state) {
	velmor::Vector2 v(3, 4);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(v);
		benchmark::DoNotOptimize(v.normalized().rotated(0.5f).snappedf(0.25f));
	}
}
BENCHMARK(BM_ExtensionMath_Vector2_Library);

void BM_ExtensionMath_Basis_Library(benchmark::State &p_state) {
	velmor::Basis b;
	b.set_euler(velmor::Vector3(0.1f, 0.2f, 0.3f), velmor::EULER_ORDER_XZY);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(b);
		benchmark::DoNotOptimize((b * b.inverse()).get_euler(velmor::EULER_ORDER_XZY));
	}
}
BENCHMARK(BM_ExtensionMath_Basis_Library);

void BM_ExtensionMath_Transform2D_Library(benchmark::State &p_state) {
	const velmor::Transform2D t(0.5f, velmor::Vector2(2, 3), 0.1f, velmor::Vector2(4, 5));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(t);
		benchmark::DoNotOptimize((t * t.affine_inverse()).interpolate_with(t, 0.5f));
	}
}
BENCHMARK(BM_ExtensionMath_Transform2D_Library);

void BM_ExtensionMath_Projection_Library(benchmark::State &p_state) {
	velmor::Projection p;
	p.set_perspective(70, 1.5f, 0.1f, 100);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(p);
		benchmark::DoNotOptimize(p * p.inverse());
	}
}
BENCHMARK(BM_ExtensionMath_Projection_Library);

} // namespace
