// Hash containers against the standard library's unordered containers on
// integer and text keys: insertion, hits, misses and erasure, for 10^3 and
// 10^6 keys.
//
// Keys are distinct pseudo-random 32-bit values (so the standard library's
// identity hash gets no help from key order); the miss keys are distinct
// from every stored key.

#include "core/string/ustring.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

template <typename K>
struct KeySets {
	std::vector<K> present;
	std::vector<K> absent;
};

// Text keys of typical identifier length, built from the same scattered
// numbers as the integer keys.
template <typename K>
K make_key(uint32_t p_value);

template <>
uint32_t make_key<uint32_t>(uint32_t p_value) {
	return p_value;
}

template <>
String make_key<String>(uint32_t p_value) {
	return String("key_") + String::num_int64(p_value, 16);
}

template <>
std::string make_key<std::string>(uint32_t p_value) {
	char buf[32];
	snprintf(buf, sizeof(buf), "key_%x", p_value);
	return buf;
}

// Odd keys are stored, even keys are missed: a bijective mix keeps them
// distinct while scattering them over the 32-bit range.
template <typename K>
const KeySets<K> &keys_for(int64_t p_count) {
	static KeySets<K> small;
	static KeySets<K> large;
	KeySets<K> &ks = p_count <= 1000 ? small : large;
	if (ks.present.size() != size_t(p_count)) {
		ks.present.clear();
		ks.absent.clear();
		for (uint32_t i = 0; i < uint32_t(p_count); i++) {
			ks.present.push_back(make_key<K>(hash_murmur3_finish(2 * i + 1)));
			ks.absent.push_back(make_key<K>(hash_murmur3_finish(2 * i + 2)));
		}
	}
	return ks;
}

// Adapters: one interface per container for the four operations.
template <typename K>
struct VelmorHashMap {
	using Key = K;
	HashMap<K, uint32_t> c;
	void insert(const K &k) { c.insert(k, 1); }
	bool has(const K &k) const { return c.get_or_null(k) != nullptr; }
	void erase(const K &k) { c.erase(k); }
};

template <typename K>
struct VelmorAHashMap {
	using Key = K;
	AHashMap<K, uint32_t> c;
	void insert(const K &k) { c.insert(k, 1); }
	bool has(const K &k) const { return c.get_or_null(k) != nullptr; }
	void erase(const K &k) { c.erase(k); }
};

template <typename K>
struct VelmorHashSet {
	using Key = K;
	HashSet<K> c;
	void insert(const K &k) { c.insert(k); }
	bool has(const K &k) const { return c.has(k); }
	void erase(const K &k) { c.erase(k); }
};

template <typename K>
struct StdUnorderedMap {
	using Key = K;
	std::unordered_map<K, uint32_t> c;
	void insert(const K &k) { c.insert_or_assign(k, 1); }
	bool has(const K &k) const { return c.find(k) != c.end(); }
	void erase(const K &k) { c.erase(k); }
};

template <typename K>
struct StdUnorderedSet {
	using Key = K;
	std::unordered_set<K> c;
	void insert(const K &k) { c.insert(k); }
	bool has(const K &k) const { return c.count(k) != 0; }
	void erase(const K &k) { c.erase(k); }
};

template <typename C>
void fill(C &p_container, const std::vector<typename C::Key> &p_keys) {
	for (const typename C::Key &k : p_keys) {
		p_container.insert(k);
	}
}

template <typename C>
void BM_Insert(benchmark::State &p_state) {
	const KeySets<typename C::Key> &ks = keys_for<typename C::Key>(p_state.range(0));
	for (auto _ : p_state) {
		C container;
		fill(container, ks.present);
		benchmark::DoNotOptimize(container);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

template <typename C>
void BM_Hit(benchmark::State &p_state) {
	const KeySets<typename C::Key> &ks = keys_for<typename C::Key>(p_state.range(0));
	C container;
	fill(container, ks.present);
	for (auto _ : p_state) {
		uint32_t found = 0;
		for (const typename C::Key &k : ks.present) {
			found += container.has(k);
		}
		benchmark::DoNotOptimize(found);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

template <typename C>
void BM_Miss(benchmark::State &p_state) {
	const KeySets<typename C::Key> &ks = keys_for<typename C::Key>(p_state.range(0));
	C container;
	fill(container, ks.present);
	for (auto _ : p_state) {
		uint32_t found = 0;
		for (const typename C::Key &k : ks.absent) {
			found += container.has(k);
		}
		benchmark::DoNotOptimize(found);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

// Erasing every key; filling the container again is not timed.
template <typename C>
void BM_Erase(benchmark::State &p_state) {
	const KeySets<typename C::Key> &ks = keys_for<typename C::Key>(p_state.range(0));
	for (auto _ : p_state) {
		p_state.PauseTiming();
		C *container = new C;
		fill(*container, ks.present);
		p_state.ResumeTiming();
		for (const typename C::Key &k : ks.present) {
			container->erase(k);
		}
		benchmark::DoNotOptimize(container);
		p_state.PauseTiming();
		delete container;
		p_state.ResumeTiming();
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}

} // namespace

#define HASH_CONTAINER_BENCH(m_op, m_container) \
	BENCHMARK_TEMPLATE(m_op, m_container)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

#define HASH_CONTAINER_BENCH_ALL(m_op)                           \
	HASH_CONTAINER_BENCH(m_op, VelmorHashMap<uint32_t>);         \
	HASH_CONTAINER_BENCH(m_op, VelmorAHashMap<uint32_t>);        \
	HASH_CONTAINER_BENCH(m_op, StdUnorderedMap<uint32_t>);       \
	HASH_CONTAINER_BENCH(m_op, VelmorHashSet<uint32_t>);         \
	HASH_CONTAINER_BENCH(m_op, StdUnorderedSet<uint32_t>);       \
	HASH_CONTAINER_BENCH(m_op, VelmorHashMap<String>);           \
	HASH_CONTAINER_BENCH(m_op, VelmorAHashMap<String>);          \
	HASH_CONTAINER_BENCH(m_op, StdUnorderedMap<std::string>);    \
	HASH_CONTAINER_BENCH(m_op, VelmorHashSet<String>);           \
	HASH_CONTAINER_BENCH(m_op, StdUnorderedSet<std::string>)

HASH_CONTAINER_BENCH_ALL(BM_Insert);
HASH_CONTAINER_BENCH_ALL(BM_Hit);
HASH_CONTAINER_BENCH_ALL(BM_Miss);
HASH_CONTAINER_BENCH_ALL(BM_Erase);
