// Hash containers against the standard library's unordered containers on
// integer keys: insertion, hits, misses and erasure, for 10^3 and 10^6 keys.
//
// Keys are distinct pseudo-random 32-bit values (so the standard library's
// identity hash gets no help from key order); the miss keys are distinct
// from every stored key.

#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct KeySets {
	std::vector<uint32_t> present;
	std::vector<uint32_t> absent;
};

// Odd keys are stored, even keys are missed: a bijective mix keeps them
// distinct while scattering them over the 32-bit range.
const KeySets &keys_for(int64_t p_count) {
	static KeySets small;
	static KeySets large;
	KeySets &ks = p_count <= 1000 ? small : large;
	if (ks.present.size() != size_t(p_count)) {
		ks.present.clear();
		ks.absent.clear();
		for (uint32_t i = 0; i < uint32_t(p_count); i++) {
			ks.present.push_back(hash_murmur3_finish(2 * i + 1));
			ks.absent.push_back(hash_murmur3_finish(2 * i + 2));
		}
	}
	return ks;
}

// Adapters: one interface per container for the four operations.
struct VelmorHashMap {
	HashMap<uint32_t, uint32_t> c;
	void insert(uint32_t k) { c.insert(k, k); }
	bool has(uint32_t k) const { return c.get_or_null(k) != nullptr; }
	void erase(uint32_t k) { c.erase(k); }
};

struct VelmorAHashMap {
	AHashMap<uint32_t, uint32_t> c;
	void insert(uint32_t k) { c.insert(k, k); }
	bool has(uint32_t k) const { return c.get_or_null(k) != nullptr; }
	void erase(uint32_t k) { c.erase(k); }
};

struct VelmorHashSet {
	HashSet<uint32_t> c;
	void insert(uint32_t k) { c.insert(k); }
	bool has(uint32_t k) const { return c.has(k); }
	void erase(uint32_t k) { c.erase(k); }
};

struct StdUnorderedMap {
	std::unordered_map<uint32_t, uint32_t> c;
	void insert(uint32_t k) { c.insert_or_assign(k, k); }
	bool has(uint32_t k) const { return c.find(k) != c.end(); }
	void erase(uint32_t k) { c.erase(k); }
};

struct StdUnorderedSet {
	std::unordered_set<uint32_t> c;
	void insert(uint32_t k) { c.insert(k); }
	bool has(uint32_t k) const { return c.count(k) != 0; }
	void erase(uint32_t k) { c.erase(k); }
};

template <typename C>
void fill(C &p_container, const std::vector<uint32_t> &p_keys) {
	for (uint32_t k : p_keys) {
		p_container.insert(k);
	}
}

template <typename C>
void BM_Insert(benchmark::State &p_state) {
	const KeySets &ks = keys_for(p_state.range(0));
	for (auto _ : p_state) {
		C container;
		fill(container, ks.present);
		benchmark::DoNotOptimize(container);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

template <typename C>
void BM_Hit(benchmark::State &p_state) {
	const KeySets &ks = keys_for(p_state.range(0));
	C container;
	fill(container, ks.present);
	for (auto _ : p_state) {
		uint32_t found = 0;
		for (uint32_t k : ks.present) {
			found += container.has(k);
		}
		benchmark::DoNotOptimize(found);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

template <typename C>
void BM_Miss(benchmark::State &p_state) {
	const KeySets &ks = keys_for(p_state.range(0));
	C container;
	fill(container, ks.present);
	for (auto _ : p_state) {
		uint32_t found = 0;
		for (uint32_t k : ks.absent) {
			found += container.has(k);
		}
		benchmark::DoNotOptimize(found);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

// Erasing every key; filling the container again is not timed.
template <typename C>
void BM_Erase(benchmark::State &p_state) {
	const KeySets &ks = keys_for(p_state.range(0));
	for (auto _ : p_state) {
		p_state.PauseTiming();
		C *container = new C;
		fill(*container, ks.present);
		p_state.ResumeTiming();
		for (uint32_t k : ks.present) {
			container->erase(k);
		}
		benchmark::DoNotOptimize(container);
		p_state.PauseTiming();
		delete container;
		p_state.ResumeTiming();
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

#define HASH_CONTAINER_BENCH(m_op, m_container) \
	BENCHMARK_TEMPLATE(m_op, m_container)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

HASH_CONTAINER_BENCH(BM_Insert, VelmorHashMap);
HASH_CONTAINER_BENCH(BM_Insert, VelmorAHashMap);
HASH_CONTAINER_BENCH(BM_Insert, StdUnorderedMap);
HASH_CONTAINER_BENCH(BM_Insert, VelmorHashSet);
HASH_CONTAINER_BENCH(BM_Insert, StdUnorderedSet);

HASH_CONTAINER_BENCH(BM_Hit, VelmorHashMap);
HASH_CONTAINER_BENCH(BM_Hit, VelmorAHashMap);
HASH_CONTAINER_BENCH(BM_Hit, StdUnorderedMap);
HASH_CONTAINER_BENCH(BM_Hit, VelmorHashSet);
HASH_CONTAINER_BENCH(BM_Hit, StdUnorderedSet);

HASH_CONTAINER_BENCH(BM_Miss, VelmorHashMap);
HASH_CONTAINER_BENCH(BM_Miss, VelmorAHashMap);
HASH_CONTAINER_BENCH(BM_Miss, StdUnorderedMap);
HASH_CONTAINER_BENCH(BM_Miss, VelmorHashSet);
HASH_CONTAINER_BENCH(BM_Miss, StdUnorderedSet);

HASH_CONTAINER_BENCH(BM_Erase, VelmorHashMap);
HASH_CONTAINER_BENCH(BM_Erase, VelmorAHashMap);
HASH_CONTAINER_BENCH(BM_Erase, StdUnorderedMap);
HASH_CONTAINER_BENCH(BM_Erase, VelmorHashSet);
HASH_CONTAINER_BENCH(BM_Erase, StdUnorderedSet);

} // namespace
