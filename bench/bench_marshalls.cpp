// The binary value encoding of a 10^5-element Array of mixed values and of
// a 16 MiB PackedByteArray, encoded (measured, then written) and decoded.
//
// Peers, on the same data in one run: for the mixed Array, nlohmann-json's
// MessagePack writer and reader over the same elements held as its own
// values (a compact self-describing binary form like the engine's); for the
// byte array, one std::memcpy of its bytes, the floor any encoding of it
// stands on. Each benchmark reports the bytes of its encoded form as
// "bytes" and the processing rate over them.

#include "bench_support.h"
#include "core/io/marshalls.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int MIXED_COUNT = 100000;
constexpr int64_t BYTES_SIZE = 16 * 1024 * 1024;

// Element i of the mixed array, by kind: small and large ints, floats that
// need single and double precision, short strings, bools, 3D vectors and
// small dictionaries.
Variant mixed_element(int p_i) {
	switch (p_i % 8) {
		case 0:
			return p_i;
		case 1:
			return int64_t(p_i) * 100000007LL;
		case 2:
			return double(p_i) * 0.5;
		case 3:
			return double(p_i) * 0.1;
		case 4:
			return String("item_") + itos(p_i);
		case 5:
			return (p_i & 16) != 0;
		case 6:
			return Vector3(float(p_i), 0.5f, -1.0f);
		default: {
			Dictionary d;
			d["id"] = p_i;
			d["name"] = "entry";
			return d;
		}
	}
}

const Array &mixed_array() {
	static Array array;
	if (array.is_empty()) {
		ensure_bench_setup();
		array.resize(MIXED_COUNT);
		for (int i = 0; i < MIXED_COUNT; i++) {
			array[i] = mixed_element(i);
		}
	}
	return array;
}

// The same elements as the peer's values (a vector as a 3-element list).
const nlohmann::json &mixed_json() {
	static nlohmann::json json;
	if (json.is_null()) {
		json = nlohmann::json::array();
		for (int i = 0; i < MIXED_COUNT; i++) {
			switch (i % 8) {
				case 0:
					json.push_back(i);
					break;
				case 1:
					json.push_back(int64_t(i) * 100000007LL);
					break;
				case 2:
					json.push_back(double(i) * 0.5);
					break;
				case 3:
					json.push_back(double(i) * 0.1);
					break;
				case 4:
					json.push_back("item_" + std::to_string(i));
					break;
				case 5:
					json.push_back((i & 16) != 0);
					break;
				case 6:
					json.push_back({ float(i), 0.5f, -1.0f });
					break;
				default:
					json.push_back({ { "id", i }, { "name", "entry" } });
					break;
			}
		}
	}
	return json;
}

const Variant &byte_array() {
	static Variant value;
	if (value.get_type() == Variant::NIL) {
		ensure_bench_setup();
		PackedByteArray bytes;
		bytes.resize(BYTES_SIZE);
		uint8_t *w = bytes.ptrw();
		for (int64_t i = 0; i < BYTES_SIZE; i++) {
			w[i] = uint8_t(i * 131 + (i >> 9));
		}
		value = bytes;
	}
	return value;
}

Vector<uint8_t> encoded(const Variant &p_value) {
	int len = 0;
	encode_variant(p_value, nullptr, len);
	Vector<uint8_t> out;
	out.resize(len);
	encode_variant(p_value, out.ptrw(), len);
	return out;
}

void finish(benchmark::State &p_state, size_t p_bytes) {
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(p_bytes));
	p_state.counters["bytes"] = double(p_bytes);
}

// Measures, then writes the encoding, as every caller of the encoder does.
void bench_encode(benchmark::State &p_state, const Variant &p_value) {
	Vector<uint8_t> out;
	for (auto _ : p_state) {
		int len = 0;
		encode_variant(p_value, nullptr, len);
		out.resize(len);
		encode_variant(p_value, out.ptrw(), len);
		benchmark::DoNotOptimize(out.ptr());
	}
	finish(p_state, size_t(out.size()));
}

void bench_decode(benchmark::State &p_state, const Variant &p_value) {
	const Vector<uint8_t> bytes = encoded(p_value);
	for (auto _ : p_state) {
		Variant v;
		if (decode_variant(v, bytes.ptr(), int(bytes.size())) != OK) {
			p_state.SkipWithError("decode failed");
			break;
		}
		benchmark::DoNotOptimize(v);
	}
	finish(p_state, size_t(bytes.size()));
}

// ---- Mixed Array ----

void BM_Encode_MixedArray_Engine(benchmark::State &p_state) {
	bench_encode(p_state, mixed_array());
}

void BM_Encode_MixedArray_MessagePack(benchmark::State &p_state) {
	const nlohmann::json &json = mixed_json();
	std::vector<uint8_t> out;
	for (auto _ : p_state) {
		out.clear();
		nlohmann::json::to_msgpack(json, out);
		benchmark::DoNotOptimize(out.data());
	}
	finish(p_state, out.size());
}

void BM_Decode_MixedArray_Engine(benchmark::State &p_state) {
	bench_decode(p_state, mixed_array());
}

void BM_Decode_MixedArray_MessagePack(benchmark::State &p_state) {
	std::vector<uint8_t> bytes;
	nlohmann::json::to_msgpack(mixed_json(), bytes);
	for (auto _ : p_state) {
		nlohmann::json v = nlohmann::json::from_msgpack(bytes);
		benchmark::DoNotOptimize(v);
	}
	finish(p_state, bytes.size());
}

// ---- 16 MiB PackedByteArray ----

void BM_Encode_ByteArray_Engine(benchmark::State &p_state) {
	bench_encode(p_state, byte_array());
}

void BM_Decode_ByteArray_Engine(benchmark::State &p_state) {
	bench_decode(p_state, byte_array());
}

void BM_Copy_ByteArray_Memcpy(benchmark::State &p_state) {
	const PackedByteArray src = byte_array();
	std::vector<uint8_t> dst(size_t(src.size()));
	for (auto _ : p_state) {
		memcpy(dst.data(), src.ptr(), dst.size());
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
	finish(p_state, dst.size());
}

} // namespace

BENCHMARK(BM_Encode_MixedArray_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_MixedArray_MessagePack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_MixedArray_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_MixedArray_MessagePack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_ByteArray_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_ByteArray_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy_ByteArray_Memcpy)->Unit(benchmark::kMillisecond);
