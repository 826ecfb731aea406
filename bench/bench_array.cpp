// Array beside a bare Vector<Variant> on the same integer data: appending,
// indexed reading and iteration, at 10^3 and 10^6 elements. An Array adds
// the handle indirection, the read-only check and the element rule's check
// to each write; reads go straight to the shared buffer.

#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void array_sizes(benchmark::internal::Benchmark *p_bench) {
	p_bench->Arg(1000)->Arg(1000000);
}

Array filled_array(int64_t p_count) {
	Array a;
	a.resize(int(p_count));
	for (int64_t i = 0; i < p_count; i++) {
		a[int(i)] = i;
	}
	return a;
}

Vector<Variant> filled_vector(int64_t p_count) {
	Vector<Variant> v;
	v.resize(p_count);
	Variant *w = v.ptrw();
	for (int64_t i = 0; i < p_count; i++) {
		w[i] = i;
	}
	return v;
}

// ---- Appending one element at a time to an empty container ----

void BM_Array_PushBack(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	for (auto _ : p_state) {
		Array a;
		for (int64_t i = 0; i < n; i++) {
			a.push_back(i);
		}
		benchmark::DoNotOptimize(a.span().ptr());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_Array_PushBack)->Apply(array_sizes);

void BM_VectorVariant_PushBack(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	for (auto _ : p_state) {
		Vector<Variant> v;
		for (int64_t i = 0; i < n; i++) {
			v.push_back(i);
		}
		benchmark::DoNotOptimize(v.ptr());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_VectorVariant_PushBack)->Apply(array_sizes);

// ---- Indexed reads ----

void BM_Array_IndexRead(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	const Array a = filled_array(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (int i = 0; i < int(n); i++) {
			sum += *VariantInternal::get_int(&a[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_Array_IndexRead)->Apply(array_sizes);

void BM_VectorVariant_IndexRead(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	const Vector<Variant> v = filled_vector(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (int64_t i = 0; i < n; i++) {
			sum += *VariantInternal::get_int(&v[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_VectorVariant_IndexRead)->Apply(array_sizes);

// ---- Iteration ----

void BM_Array_Iterate(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	const Array a = filled_array(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (const Variant &v : a) {
			sum += *VariantInternal::get_int(&v);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_Array_Iterate)->Apply(array_sizes);

// The writable iterator: the buffer is already exclusive, so only the
// read-only slot test is added per element.
void BM_Array_IterateWritable(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	Array a = filled_array(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (Variant &v : a) {
			sum += *VariantInternal::get_int(&v);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_Array_IterateWritable)->Apply(array_sizes);

void BM_VectorVariant_Iterate(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	const Vector<Variant> v = filled_vector(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		const Variant *p = v.ptr();
		for (int64_t i = 0; i < n; i++) {
			sum += *VariantInternal::get_int(&p[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_VectorVariant_Iterate)->Apply(array_sizes);

} // namespace
