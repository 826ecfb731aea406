// Handle pools beside what they stand in for: resolving a handle beside
// dereferencing a plain pointer, and creating and freeing handles beside
// new and delete, at 10^3 and 10^5 live objects.

#include "core/templates/rid_owner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Body {
	double position[3] = { 0, 0, 0 };
	double velocity[3] = { 1, 1, 1 };
	int64_t id = 0;
};

void pool_sizes(benchmark::internal::Benchmark *p_bench) {
	p_bench->Arg(1000)->Arg(100000);
}

// The same shuffled visiting order for both lookups.
std::vector<uint32_t> visiting_order(int64_t p_count) {
	std::vector<uint32_t> order(static_cast<size_t>(p_count));
	for (uint32_t i = 0; i < order.size(); i++) {
		order[i] = i;
	}
	std::shuffle(order.begin(), order.end(), std::mt19937(7));
	return order;
}

template <bool THREAD_SAFE>
void BM_RIDAlloc_GetOrNull(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	RID_Alloc<Body, THREAD_SAFE> pool;
	std::vector<RID> rids;
	for (int64_t i = 0; i < n; i++) {
		rids.push_back(pool.create_rid(Body{ {}, {}, i }));
	}
	const std::vector<uint32_t> order = visiting_order(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (uint32_t i : order) {
			sum += pool.get_or_null(rids[i])->id;
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
	for (const RID &rid : rids) {
		pool.free(rid);
	}
}
BENCHMARK(BM_RIDAlloc_GetOrNull<false>)->Apply(pool_sizes);
BENCHMARK(BM_RIDAlloc_GetOrNull<true>)->Apply(pool_sizes);

void BM_PointerDereference(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	std::vector<Body *> bodies;
	for (int64_t i = 0; i < n; i++) {
		bodies.push_back(new Body{ {}, {}, i });
	}
	const std::vector<uint32_t> order = visiting_order(n);
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (uint32_t i : order) {
			sum += bodies[i]->id;
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
	for (Body *body : bodies) {
		delete body;
	}
}
BENCHMARK(BM_PointerDereference)->Apply(pool_sizes);

// Filling the pool and emptying it again, in each iteration.

template <bool THREAD_SAFE>
void BM_RIDAlloc_CreateFree(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	RID_Alloc<Body, THREAD_SAFE> pool(65536, uint32_t(n));
	std::vector<RID> rids(static_cast<size_t>(n));
	for (auto _ : p_state) {
		for (int64_t i = 0; i < n; i++) {
			rids[size_t(i)] = pool.create_rid();
		}
		for (int64_t i = 0; i < n; i++) {
			pool.free(rids[size_t(i)]);
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_RIDAlloc_CreateFree<false>)->Apply(pool_sizes);
BENCHMARK(BM_RIDAlloc_CreateFree<true>)->Apply(pool_sizes);

void BM_NewDelete(benchmark::State &p_state) {
	const int64_t n = p_state.range(0);
	std::vector<Body *> bodies(static_cast<size_t>(n));
	for (auto _ : p_state) {
		for (int64_t i = 0; i < n; i++) {
			bodies[size_t(i)] = new Body();
		}
		benchmark::DoNotOptimize(bodies.data());
		for (int64_t i = 0; i < n; i++) {
			delete bodies[size_t(i)];
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * n);
}
BENCHMARK(BM_NewDelete)->Apply(pool_sizes);

} // namespace
