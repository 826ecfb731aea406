// JSON parse and stringify of a 10 MiB document beside RapidJSON and
// nlohmann-json on the same text, in one run.
//
// The document is a list of records like a game's data tables: integers,
// floats, short strings with an escape now and then, booleans, nulls, small
// nested objects and arrays. The engine parses the text as a String (its
// input type; the UTF-8 decoding is measured on its own) into Variants; the
// peers parse the UTF-8 bytes into their own document types. Writing runs
// from each one's parsed document, keys in their stored order, floats in
// their shortest exact form (the engine's full precision). Every benchmark
// reports its rate over the 10 MiB of text.

#include "bench_support.h"
#include "core/io/json.h"
#include "core/object/class_db.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t DOCUMENT_SIZE = 10 * 1024 * 1024;

const std::string &document() {
	static std::string text;
	if (!text.empty()) {
		return text;
	}
	uint32_t x = 0x9E3779B9u;
	const auto next = [&x]() {
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		return x;
	};
	const char *names[] = { "sword", "shield", "potion \\\"large\\\"", "scroll", "gem", "key\\nring" };
	text = "[";
	for (int i = 0; text.size() < DOCUMENT_SIZE; i++) {
		if (i > 0) {
			text += ",";
		}
		text += "{\"id\":" + std::to_string(i);
		text += ",\"name\":\"" + std::string(names[next() % 6]) + "\"";
		text += ",\"price\":" + std::to_string(int(next() % 10000) - 500) + "." + std::to_string(next() % 100);
		text += ",\"weight\":" + std::to_string(double(next() % 1000000) / 1024.0);
		text += ",\"stack\":" + std::string((next() & 1) ? "true" : "false");
		text += ",\"owner\":null";
		text += ",\"pos\":{\"x\":" + std::to_string(int(next() % 2000) - 1000) + ",\"y\":" + std::to_string(next() % 500) + "}";
		text += ",\"tags\":[\"loot\",\"tier" + std::to_string(next() % 5) + "\"]}";
	}
	text += "]";
	return text;
}

// JSON objects register their class, whose binds the class database owns:
// it shuts down at exit as the engine's does, before the name table.
void ensure_json_bench_setup() {
	static const bool ready = [] {
		ensure_bench_setup();
		std::atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
}

const String &document_string() {
	static String text;
	if (text.is_empty()) {
		ensure_json_bench_setup();
		text = String::from_utf8(document().c_str(), int(document().size()));
	}
	return text;
}

void finish(benchmark::State &p_state) {
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(document().size()));
}

// ---- Parsing ----

void BM_JSON_Parse_Engine(benchmark::State &p_state) {
	const String &text = document_string();
	for (auto _ : p_state) {
		Ref<JSON> json;
		json.instantiate();
		if (json->parse(text) != OK) {
			p_state.SkipWithError("parse failed");
			break;
		}
		benchmark::DoNotOptimize(json->get_data());
	}
	finish(p_state);
}

// The engine's text input is a String: the UTF-8 decoding it starts from.
void BM_JSON_DecodeUTF8_Engine(benchmark::State &p_state) {
	const std::string &text = document();
	ensure_json_bench_setup();
	for (auto _ : p_state) {
		String s = String::from_utf8(text.c_str(), int(text.size()));
		benchmark::DoNotOptimize(s.get_data());
	}
	finish(p_state);
}

void BM_JSON_Parse_RapidJSON(benchmark::State &p_state) {
	const std::string &text = document();
	for (auto _ : p_state) {
		rapidjson::Document d;
		d.Parse(text.c_str(), text.size());
		if (d.HasParseError()) {
			p_state.SkipWithError("parse failed");
			break;
		}
		benchmark::DoNotOptimize(d);
	}
	finish(p_state);
}

void BM_JSON_Parse_Nlohmann(benchmark::State &p_state) {
	const std::string &text = document();
	for (auto _ : p_state) {
		nlohmann::json j = nlohmann::json::parse(text);
		benchmark::DoNotOptimize(j);
	}
	finish(p_state);
}

// ---- Writing ----

void BM_JSON_Stringify_Engine(benchmark::State &p_state) {
	const Variant data = JSON::parse_string(document_string());
	for (auto _ : p_state) {
		String out = JSON::stringify(data, String(), false, true);
		benchmark::DoNotOptimize(out.get_data());
	}
	finish(p_state);
}

void BM_JSON_Stringify_RapidJSON(benchmark::State &p_state) {
	const std::string &text = document();
	rapidjson::Document d;
	d.Parse(text.c_str(), text.size());
	for (auto _ : p_state) {
		rapidjson::StringBuffer buffer;
		rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
		d.Accept(writer);
		benchmark::DoNotOptimize(buffer.GetString());
	}
	finish(p_state);
}

void BM_JSON_Stringify_Nlohmann(benchmark::State &p_state) {
	const nlohmann::json j = nlohmann::json::parse(document());
	for (auto _ : p_state) {
		std::string out = j.dump();
		benchmark::DoNotOptimize(out.data());
	}
	finish(p_state);
}

} // namespace

BENCHMARK(BM_JSON_Parse_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSON_DecodeUTF8_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSON_Parse_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSON_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSON_Stringify_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSON_Stringify_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSON_Stringify_Nlohmann)->Unit(benchmark::kMillisecond);
