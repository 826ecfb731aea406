// Buffer compression of a 16 MiB corpus with every method, beside the
// command-line tools of the same formats at the same levels: zstd -3
// against the engine's Zstandard (level 3), gzip -6 against its GZip and
// Deflate (zlib's default level is 6), brotli -d against its Brotli
// decoder, and zstd -1 as the fast peer of FastLZ. The tools run as child
// processes reading the corpus from a file in the temporary folder
// (cached by the system after the first run) and writing to /dev/null, so
// their figures include a process start and the file transfer, a few
// milliseconds against tens to hundreds per run. The "ratio" counter is the
// compressed size over the corpus size.

#include "core/io/compression.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t CORPUS_SIZE = 16 * 1024 * 1024;

// A mix like a game pack's: scene and script text (40%), vertex data as
// little-endian floats (40%) and already-compressed texture bytes (20%).
const std::vector<uint8_t> &corpus() {
	static std::vector<uint8_t> data;
	if (!data.empty()) {
		return data;
	}
	data.reserve(CORPUS_SIZE);
	uint32_t x = 0x2545F491u;
	const auto next = [&x]() {
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		return x;
	};
	const char *words[] = { "node", "transform", "position", "mesh", "material", "script", "signal", "connect", "visible", "layer" };
	std::string text;
	while (text.size() < CORPUS_SIZE * 4 / 10) {
		text += "[";
		text += words[next() % 10];
		text += " name=\"Item";
		text += std::to_string(next() % 5000);
		text += "\" value=";
		text += std::to_string(int(next() % 100000) - 50000);
		text += "]\n";
	}
	data.insert(data.end(), text.begin(), text.begin() + CORPUS_SIZE * 4 / 10);
	float angle = 0.0f;
	while (data.size() < CORPUS_SIZE * 8 / 10) {
		angle += 0.01f + float(next() % 100) * 0.0001f;
		const float value = 100.0f * angle;
		const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&value);
		data.insert(data.end(), bytes, bytes + 4);
	}
	while (data.size() < CORPUS_SIZE) {
		data.push_back(uint8_t(next() >> 24));
	}
	data.resize(CORPUS_SIZE);
	return data;
}

std::string temp_path(const char *p_name) {
	return (std::filesystem::temp_directory_path() / p_name).string();
}

void write_file(const std::string &p_path, const uint8_t *p_data, size_t p_size) {
	std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(p_data), std::streamsize(p_size));
}

std::vector<uint8_t> read_file(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool run(const std::string &p_command) {
	return std::system(p_command.c_str()) == 0;
}

bool have_tool(const char *p_tool) {
	return run(std::string("command -v ") + p_tool + " > /dev/null 2>&1");
}

// The corpus as a file for the tools, and each tool's compressed form of
// it, made once.
const std::string &corpus_file() {
	static std::string path;
	if (path.empty()) {
		path = temp_path("velmor_bench_corpus");
		write_file(path, corpus().data(), corpus().size());
		std::atexit([] {
			for (const char *suffix : { "", ".zst", ".gz", ".br" }) {
				std::remove((path + suffix).c_str());
			}
		});
	}
	return path;
}

const std::vector<uint8_t> &engine_compressed(Compression::Mode p_mode) {
	static std::vector<uint8_t> done[5];
	std::vector<uint8_t> &out = done[p_mode];
	if (out.empty()) {
		const std::vector<uint8_t> &src = corpus();
		out.resize(size_t(Compression::get_max_compressed_buffer_size(int64_t(src.size()), p_mode)));
		out.resize(size_t(Compression::compress(out.data(), src.data(), int64_t(src.size()), p_mode)));
	}
	return out;
}

void finish(benchmark::State &p_state, size_t p_compressed_size) {
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(CORPUS_SIZE));
	p_state.counters["ratio"] = double(p_compressed_size) / double(CORPUS_SIZE);
}

// ---- Engine ----

void BM_Engine_Compress(benchmark::State &p_state, Compression::Mode p_mode) {
	const std::vector<uint8_t> &src = corpus();
	std::vector<uint8_t> dst(size_t(Compression::get_max_compressed_buffer_size(int64_t(src.size()), p_mode)));
	int64_t size = 0;
	for (auto _ : p_state) {
		size = Compression::compress(dst.data(), src.data(), int64_t(src.size()), p_mode);
		benchmark::DoNotOptimize(dst.data());
	}
	finish(p_state, size_t(size));
}

void BM_Engine_Decompress(benchmark::State &p_state, Compression::Mode p_mode) {
	const std::vector<uint8_t> &packed = engine_compressed(p_mode);
	std::vector<uint8_t> dst(CORPUS_SIZE);
	for (auto _ : p_state) {
		if (Compression::decompress(dst.data(), int64_t(dst.size()), packed.data(), int64_t(packed.size()), p_mode) != int64_t(CORPUS_SIZE)) {
			p_state.SkipWithError("decoding failed");
			break;
		}
		benchmark::DoNotOptimize(dst.data());
	}
	finish(p_state, packed.size());
}

// Output of unknown size, grown in steps.
void BM_Engine_DecompressDynamic(benchmark::State &p_state, Compression::Mode p_mode) {
	const std::vector<uint8_t> &packed = engine_compressed(p_mode);
	for (auto _ : p_state) {
		Vector<uint8_t> out;
		if (Compression::decompress_dynamic(out, -1, packed.data(), int64_t(packed.size()), p_mode) != 0) {
			p_state.SkipWithError("decoding failed");
			break;
		}
		benchmark::DoNotOptimize(out.ptr());
	}
	finish(p_state, packed.size());
}

// Brotli is decoded only: the stream comes from the tool.
void BM_Engine_DecompressBrotli(benchmark::State &p_state) {
	if (!have_tool("brotli")) {
		p_state.SkipWithError("brotli is not installed");
		return;
	}
	const std::string packed_path = corpus_file() + ".br";
	run("brotli -q 9 -f -o " + packed_path + " " + corpus_file());
	const std::vector<uint8_t> packed = read_file(packed_path);
	std::vector<uint8_t> dst(CORPUS_SIZE);
	for (auto _ : p_state) {
		if (Compression::decompress(dst.data(), int64_t(dst.size()), packed.data(), int64_t(packed.size()), Compression::MODE_BROTLI) != int64_t(CORPUS_SIZE)) {
			p_state.SkipWithError("decoding failed");
			break;
		}
		benchmark::DoNotOptimize(dst.data());
	}
	finish(p_state, packed.size());
}

// ---- Command-line tools ----

// p_make_packed makes the compressed file the timed command reads, when it
// decompresses; p_packed names it for the ratio.
void BM_Tool(benchmark::State &p_state, const char *p_tool, const std::string &p_command, const std::string &p_make_packed, const std::string &p_packed) {
	if (!have_tool(p_tool)) {
		p_state.SkipWithError((std::string(p_tool) + " is not installed").c_str());
		return;
	}
	corpus_file();
	if (!run(p_make_packed)) {
		p_state.SkipWithError("making the compressed file failed");
		return;
	}
	for (auto _ : p_state) {
		if (!run(p_command)) {
			p_state.SkipWithError("the tool failed");
			break;
		}
	}
	finish(p_state, read_file(p_packed).size());
}

void BM_Tool_Compress(benchmark::State &p_state, const char *p_tool, const char *p_options, const char *p_suffix) {
	const std::string packed = corpus_file() + p_suffix;
	const std::string base = std::string(p_tool) + " " + p_options + " -c " + corpus_file();
	BM_Tool(p_state, p_tool, base + " > /dev/null", base + " > " + packed, packed);
}

void BM_Tool_Decompress(benchmark::State &p_state, const char *p_tool, const char *p_options, const char *p_suffix) {
	const std::string packed = corpus_file() + p_suffix;
	const std::string make = std::string(p_tool) + " " + p_options + " -c " + corpus_file() + " > " + packed;
	BM_Tool(p_state, p_tool, std::string(p_tool) + " -d -c " + packed + " > /dev/null", make, packed);
}

} // namespace

// Pairs side by side: engine, then the tool at the same level.
BENCHMARK_CAPTURE(BM_Engine_Compress, zstd_3, Compression::MODE_ZSTD)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Compress, zstd_3, "zstd", "-q -3 -T1", ".zst")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine_Decompress, zstd_3, Compression::MODE_ZSTD)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Decompress, zstd_3, "zstd", "-q -3 -T1", ".zst")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_Engine_Compress, gzip_6, Compression::MODE_GZIP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine_Compress, deflate_6, Compression::MODE_DEFLATE)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Compress, gzip_6, "gzip", "-6", ".gz")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine_Decompress, gzip_6, Compression::MODE_GZIP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine_DecompressDynamic, gzip_6, Compression::MODE_GZIP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine_Decompress, deflate_6, Compression::MODE_DEFLATE)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Decompress, gzip_6, "gzip", "-6", ".gz")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_Engine_DecompressBrotli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Decompress, brotli_9, "brotli", "-q 9", ".br")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_Engine_Compress, fastlz, Compression::MODE_FASTLZ)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Compress, zstd_1, "zstd", "-q -1 -T1", ".zst")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine_Decompress, fastlz, Compression::MODE_FASTLZ)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool_Decompress, zstd_1, "zstd", "-q -1 -T1", ".zst")->Unit(benchmark::kMillisecond)->UseRealTime();
