// The engine's ordered map against the standard library's, on integer keys:
// insertion, lookups that hit and that miss, erasure and in-order iteration,
// for a thousand and a million keys.

#include "core/templates/rb_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

struct EngineMap {
	RBMap<int, int> map;

	void insert(int p_key, int p_value) { map.insert(p_key, p_value); }
	bool has(int p_key) const { return map.find(p_key) != nullptr; }
	void erase(int p_key) { map.erase(p_key); }
	int64_t sum() const {
		int64_t s = 0;
		for (const KeyValue<int, int> &kv : map) {
			s += kv.value;
		}
		return s;
	}
};

struct StdMap {
	std::map<int, int> map;

	void insert(int p_key, int p_value) { map.insert_or_assign(p_key, p_value); }
	bool has(int p_key) const { return map.find(p_key) != map.end(); }
	void erase(int p_key) { map.erase(p_key); }
	int64_t sum() const {
		int64_t s = 0;
		for (const auto &kv : map) {
			s += kv.second;
		}
		return s;
	}
};

// Even keys 0, 2, ... in a fixed shuffled order; their odd neighbours are
// the keys that miss.
std::vector<int> shuffled_keys(int64_t p_count, int p_offset) {
	std::vector<int> keys(static_cast<size_t>(p_count));
	for (int64_t i = 0; i < p_count; i++) {
		keys[size_t(i)] = int(i * 2 + p_offset);
	}
	std::mt19937 rng(42);
	std::shuffle(keys.begin(), keys.end(), rng);
	return keys;
}

template <typename M>
void fill(M &r_map, const std::vector<int> &p_keys) {
	for (int k : p_keys) {
		r_map.insert(k, k);
	}
}

template <typename M>
void BM_OrderedMapInsert(benchmark::State &state) {
	const std::vector<int> keys = shuffled_keys(state.range(0), 0);
	for (auto _ : state) {
		M *m = new M;
		fill(*m, keys);
		benchmark::DoNotOptimize(m);
		state.PauseTiming();
		delete m;
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename M>
void lookups(benchmark::State &state, int p_offset) {
	M m;
	fill(m, shuffled_keys(state.range(0), 0));
	const std::vector<int> probes = shuffled_keys(state.range(0), p_offset);
	for (auto _ : state) {
		int found = 0;
		for (int k : probes) {
			found += m.has(k) ? 1 : 0;
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename M>
void BM_OrderedMapHit(benchmark::State &state) {
	lookups<M>(state, 0);
}

template <typename M>
void BM_OrderedMapMiss(benchmark::State &state) {
	lookups<M>(state, 1);
}

template <typename M>
void BM_OrderedMapErase(benchmark::State &state) {
	const std::vector<int> keys = shuffled_keys(state.range(0), 0);
	std::vector<int> erase_order = keys;
	std::mt19937 rng(7);
	std::shuffle(erase_order.begin(), erase_order.end(), rng);
	for (auto _ : state) {
		state.PauseTiming();
		M *m = new M;
		fill(*m, keys);
		state.ResumeTiming();
		for (int k : erase_order) {
			m->erase(k);
		}
		benchmark::DoNotOptimize(m);
		state.PauseTiming();
		delete m;
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename M>
void BM_OrderedMapIterate(benchmark::State &state) {
	M m;
	fill(m, shuffled_keys(state.range(0), 0));
	for (auto _ : state) {
		benchmark::DoNotOptimize(m.sum());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

#define ORDERED_MAP_BENCH(m_fn)                                                                 \
	BENCHMARK_TEMPLATE(m_fn, EngineMap)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
	BENCHMARK_TEMPLATE(m_fn, StdMap)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

ORDERED_MAP_BENCH(BM_OrderedMapInsert);
ORDERED_MAP_BENCH(BM_OrderedMapHit);
ORDERED_MAP_BENCH(BM_OrderedMapMiss);
ORDERED_MAP_BENCH(BM_OrderedMapErase);
ORDERED_MAP_BENCH(BM_OrderedMapIterate);
