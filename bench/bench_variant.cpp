// Copying, assigning and converting Variants of a scalar, a string, an
// inline vector, a pooled transform and a packed array. Assignments
// alternate between two different sources of the same type so that none
// of them is a no-op.

#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

namespace {

template <typename T>
struct Samples;

template <>
struct Samples<int64_t> {
	static Variant first() { return Variant(int64_t(123456789)); }
	static Variant second() { return Variant(int64_t(-42)); }
};

template <>
struct Samples<String> {
	static Variant first() { return Variant(String("a string long enough to be interesting")); }
	static Variant second() { return Variant(String("another string")); }
};

template <>
struct Samples<Vector3> {
	static Variant first() { return Variant(Vector3(1, 2, 3)); }
	static Variant second() { return Variant(Vector3(-4, 5.5f, 6)); }
};

template <>
struct Samples<Transform3D> {
	static Variant first() { return Variant(Transform3D(Basis::from_scale(Vector3(2, 3, 4)), Vector3(1, 2, 3))); }
	static Variant second() { return Variant(Transform3D()); }
};

template <>
struct Samples<PackedFloat32Array> {
	static PackedFloat32Array make(int p_size) {
		PackedFloat32Array array;
		array.resize(p_size);
		for (int i = 0; i < p_size; i++) {
			array.set(i, float(i) * 0.5f);
		}
		return array;
	}
	static Variant first() { return Variant(make(1024)); }
	static Variant second() { return Variant(make(16)); }
};

template <typename T>
void BM_Variant_Copy(benchmark::State &p_state) {
	const Variant source = Samples<T>::first();
	for (auto _ : p_state) {
		Variant copy(source);
		benchmark::DoNotOptimize(copy);
	}
}

template <typename T>
void BM_Variant_Assign(benchmark::State &p_state) {
	const Variant sources[2] = { Samples<T>::first(), Samples<T>::second() };
	Variant target = sources[1];
	int i = 0;
	for (auto _ : p_state) {
		target = sources[i];
		i ^= 1;
		benchmark::DoNotOptimize(target);
	}
}

// Assignment that changes the type: releases the old payload and builds the
// new one.
template <typename T>
void BM_Variant_AssignAcrossTypes(benchmark::State &p_state) {
	const Variant sources[2] = { Samples<T>::first(), Variant() };
	Variant target;
	int i = 0;
	for (auto _ : p_state) {
		target = sources[i];
		i ^= 1;
		benchmark::DoNotOptimize(target);
	}
}

template <typename T>
void BM_Variant_Convert(benchmark::State &p_state) {
	const Variant source = Samples<T>::first();
	for (auto _ : p_state) {
		T value = source;
		benchmark::DoNotOptimize(value);
	}
}

BENCHMARK(BM_Variant_Copy<int64_t>);
BENCHMARK(BM_Variant_Copy<String>);
BENCHMARK(BM_Variant_Copy<Vector3>);
BENCHMARK(BM_Variant_Copy<Transform3D>);
BENCHMARK(BM_Variant_Copy<PackedFloat32Array>);

BENCHMARK(BM_Variant_Assign<int64_t>);
BENCHMARK(BM_Variant_Assign<String>);
BENCHMARK(BM_Variant_Assign<Vector3>);
BENCHMARK(BM_Variant_Assign<Transform3D>);
BENCHMARK(BM_Variant_Assign<PackedFloat32Array>);

BENCHMARK(BM_Variant_AssignAcrossTypes<int64_t>);
BENCHMARK(BM_Variant_AssignAcrossTypes<String>);
BENCHMARK(BM_Variant_AssignAcrossTypes<Vector3>);
BENCHMARK(BM_Variant_AssignAcrossTypes<Transform3D>);
BENCHMARK(BM_Variant_AssignAcrossTypes<PackedFloat32Array>);

BENCHMARK(BM_Variant_Convert<int64_t>);
BENCHMARK(BM_Variant_Convert<String>);
BENCHMARK(BM_Variant_Convert<Vector3>);
BENCHMARK(BM_Variant_Convert<Transform3D>);
BENCHMARK(BM_Variant_Convert<PackedFloat32Array>);

} // namespace
