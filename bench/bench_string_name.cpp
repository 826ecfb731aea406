// Interned names: interning a text that is already in the table (hit) and
// one that is not (miss, which also pays for freeing the entry again),
// copying, and what identity buys in comparisons and hash-map lookups
// against the same work keyed by String.

#include "bench_support.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

// The table lives for the whole benchmark run.
void ensure_name_table() {
	ensure_bench_setup();
}

constexpr int KEY_COUNT = 1024;

// Property-like texts of 10 to 24 characters.
const Vector<String> &key_texts() {
	static Vector<String> texts;
	if (texts.is_empty()) {
		const char *stems[] = { "position", "rotation_degrees", "modulate", "theme_override_", "collision_mask" };
		for (int i = 0; i < KEY_COUNT; i++) {
			char buf[64];
			snprintf(buf, sizeof(buf), "%s_%d", stems[i % 5], i);
			texts.push_back(String(buf));
		}
	}
	return texts;
}

// ---- Interning ----

void BM_StringName_InternHit_ByteText(benchmark::State &p_state) {
	ensure_name_table();
	const StringName held("theme_override_constants");
	for (auto _ : p_state) {
		StringName n("theme_override_constants");
		benchmark::DoNotOptimize(n);
	}
}
BENCHMARK(BM_StringName_InternHit_ByteText);

void BM_StringName_InternHit_String(benchmark::State &p_state) {
	ensure_name_table();
	const String text("theme_override_constants");
	const StringName held(text);
	for (auto _ : p_state) {
		StringName n(text);
		benchmark::DoNotOptimize(n);
	}
}
BENCHMARK(BM_StringName_InternHit_String);

// Nobody holds the texts: every construction makes an entry and every
// destruction frees it.
void BM_StringName_InternMiss_String(benchmark::State &p_state) {
	ensure_name_table();
	const Vector<String> &texts = key_texts();
	int i = 0;
	for (auto _ : p_state) {
		StringName n(texts[i]);
		benchmark::DoNotOptimize(n);
		i = (i + 1) & (KEY_COUNT - 1);
	}
}
BENCHMARK(BM_StringName_InternMiss_String);

void BM_StringName_Copy(benchmark::State &p_state) {
	ensure_name_table();
	const StringName source("position");
	for (auto _ : p_state) {
		StringName copy(source);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(BM_StringName_Copy);

// ---- Comparison of equal texts ----

void BM_StringName_Equal(benchmark::State &p_state) {
	ensure_name_table();
	const StringName a("theme_override_constants/separation");
	const StringName b(String("theme_override_constants/separation"));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(a == b);
	}
}
BENCHMARK(BM_StringName_Equal);

void BM_String_Equal(benchmark::State &p_state) {
	const String a("theme_override_constants/separation");
	const String b("theme_override_constants/separation");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(a == b);
	}
}
BENCHMARK(BM_String_Equal);

// ---- Hash-map lookups of every key ----

void BM_HashMap_StringName_Lookup(benchmark::State &p_state) {
	ensure_name_table();
	const Vector<String> &texts = key_texts();
	Vector<StringName> keys;
	HashMap<StringName, int> map;
	for (int i = 0; i < KEY_COUNT; i++) {
		keys.push_back(StringName(texts[i]));
		map[keys[i]] = i;
	}
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (int i = 0; i < KEY_COUNT; i++) {
			sum += *map.get_or_null(keys[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * KEY_COUNT);
}
BENCHMARK(BM_HashMap_StringName_Lookup);

void BM_HashMap_String_Lookup(benchmark::State &p_state) {
	const Vector<String> &texts = key_texts();
	// Separate copies of the texts, as keys arriving from elsewhere would be.
	Vector<String> keys;
	HashMap<String, int> map;
	for (int i = 0; i < KEY_COUNT; i++) {
		keys.push_back(String(texts[i].get_data()));
		map[texts[i]] = i;
	}
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (int i = 0; i < KEY_COUNT; i++) {
			sum += *map.get_or_null(keys[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * KEY_COUNT);
}
BENCHMARK(BM_HashMap_String_Lookup);

// A lookup that must intern its key first, as code holding only a text
// does.
void BM_HashMap_StringName_LookupByText(benchmark::State &p_state) {
	ensure_name_table();
	const Vector<String> &texts = key_texts();
	Vector<StringName> held;
	HashMap<StringName, int> map;
	for (int i = 0; i < KEY_COUNT; i++) {
		held.push_back(StringName(texts[i]));
		map[held[i]] = i;
	}
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (int i = 0; i < KEY_COUNT; i++) {
			sum += *map.get_or_null(StringName(texts[i]));
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * KEY_COUNT);
}
BENCHMARK(BM_HashMap_StringName_LookupByText);

} // namespace
