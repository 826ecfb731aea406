// Container templates beside their standard library counterparts, on the
// same data: appending, copying a shared array and sorting, at 10^3 and
// 10^6 elements.

#include "core/templates/local_vector.h"
#include "core/templates/sort_array.h"
#include "core/templates/vector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

void container_sizes(benchmark::internal::Benchmark *p_bench) {
	p_bench->Arg(1000)->Arg(1000000);
}

const std::vector<int32_t> &random_data(int64_t p_count) {
	static std::vector<int32_t> data;
	if (int64_t(data.size()) != p_count) {
		std::mt19937 rng(12345);
		data.resize(size_t(p_count));
		for (int32_t &x : data) {
			x = int32_t(rng());
		}
	}
	return data;
}

// Appending one element at a time to an empty array.

void BM_Vector_PushBack(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	for (auto _ : p_state) {
		Vector<int32_t> v;
		for (int64_t i = 0; i < n; i++) {
			v.push_back(int32_t(i));
		}
		benchmark::DoNotOptimize(v.ptr());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_Vector_PushBack)->Apply(container_sizes);

void BM_LocalVector_PushBack(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	for (auto _ : p_state) {
		LocalVector<int32_t> v;
		for (int64_t i = 0; i < n; i++) {
			v.push_back(int32_t(i));
		}
		benchmark::DoNotOptimize(v.ptr());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_LocalVector_PushBack)->Apply(container_sizes);

void BM_StdVector_PushBack(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	for (auto _ : p_state) {
		std::vector<int32_t> v;
		for (int64_t i = 0; i < n; i++) {
			v.push_back(int32_t(i));
		}
		benchmark::DoNotOptimize(v.data());
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_StdVector_PushBack)->Apply(container_sizes);

// Copying: a Vector copy shares the block (one atomic increment); the
// first write through the copy pays for the element copy. A std::vector
// copies at once.

void BM_Vector_CopyShared(benchmark::State &p_state) {
	const std::vector<int32_t> &data = random_data(p_state.range(0));
	Vector<int32_t> source;
	source.resize(int64_t(data.size()));
	memcpy(source.ptrw(), data.data(), data.size() * sizeof(int32_t));
	for (auto _ : p_state) {
		Vector<int32_t> copy = source;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(BM_Vector_CopyShared)->Apply(container_sizes);

void BM_Vector_CopyThenWrite(benchmark::State &p_state) {
	const std::vector<int32_t> &data = random_data(p_state.range(0));
	Vector<int32_t> source;
	source.resize(int64_t(data.size()));
	memcpy(source.ptrw(), data.data(), data.size() * sizeof(int32_t));
	for (auto _ : p_state) {
		Vector<int32_t> copy = source;
		copy.write[0] = 1;
		benchmark::DoNotOptimize(copy.ptr());
	}
	p_state.SetBytesProcessed(p_state.iterations() * int64_t(data.size() * sizeof(int32_t)));
}
BENCHMARK(BM_Vector_CopyThenWrite)->Apply(container_sizes);

void BM_StdVector_Copy(benchmark::State &p_state) {
	const std::vector<int32_t> &data = random_data(p_state.range(0));
	const std::vector<int32_t> source = data;
	for (auto _ : p_state) {
		std::vector<int32_t> copy = source;
		benchmark::DoNotOptimize(copy.data());
	}
	p_state.SetBytesProcessed(p_state.iterations() * int64_t(data.size() * sizeof(int32_t)));
}
BENCHMARK(BM_StdVector_Copy)->Apply(container_sizes);

// Sorting the same random integers; each iteration restores the unsorted
// data first (the same cost for both).

void BM_SortArray(benchmark::State &p_state) {
	const std::vector<int32_t> &data = random_data(p_state.range(0));
	std::vector<int32_t> work(data.size());
	SortArray<int32_t> sorter;
	for (auto _ : p_state) {
		memcpy(work.data(), data.data(), data.size() * sizeof(int32_t));
		sorter.sort(work.data(), int64_t(work.size()));
		benchmark::DoNotOptimize(work.data());
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_SortArray)->Apply(container_sizes);

void BM_StdSort(benchmark::State &p_state) {
	const std::vector<int32_t> &data = random_data(p_state.range(0));
	std::vector<int32_t> work(data.size());
	for (auto _ : p_state) {
		memcpy(work.data(), data.data(), data.size() * sizeof(int32_t));
		std::sort(work.begin(), work.end());
		benchmark::DoNotOptimize(work.data());
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_StdSort)->Apply(container_sizes);

} // namespace
