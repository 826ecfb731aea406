// File and directory access beside the same work through the standard
// library: sequential reads and writes of 1 MiB and 100 MiB files in 1 MiB
// blocks, reading a text of 10^6 lines line by line, and listing a folder
// of 10^4 entries.

#include "bench_support.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t BLOCK = 1 << 20;
constexpr int LINE_COUNT = 1000000;
constexpr int ENTRY_COUNT = 10000;

// One folder for the whole run, filled on first use and removed at exit.
const std::filesystem::path &bench_dir() {
	static const std::filesystem::path dir = [] {
		ensure_bench_setup();
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
		DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
		const std::filesystem::path d = std::filesystem::temp_directory_path() / ("velmor-bench-files-" + std::to_string(getpid()));
		std::filesystem::create_directories(d);
		std::atexit([] {
			std::error_code ec;
			std::filesystem::remove_all(bench_dir(), ec);
		});
		return d;
	}();
	return dir;
}

std::string data_file(int64_t p_size) {
	const std::filesystem::path p = bench_dir() / ("data-" + std::to_string(p_size) + ".bin");
	if (!std::filesystem::exists(p)) {
		std::ofstream out(p, std::ios::binary);
		const std::vector<char> block(BLOCK, 'x');
		for (int64_t written = 0; written < p_size; written += BLOCK) {
			out.write(block.data(), std::streamsize(std::min<int64_t>(BLOCK, p_size - written)));
		}
	}
	return p.string();
}

std::string lines_file() {
	const std::filesystem::path p = bench_dir() / "lines.txt";
	if (!std::filesystem::exists(p)) {
		std::ofstream out(p, std::ios::binary);
		for (int i = 0; i < LINE_COUNT; i++) {
			out << "line " << i << " of the text, with some words after it\n";
		}
	}
	return p.string();
}

std::string listing_dir() {
	const std::filesystem::path p = bench_dir() / "listing";
	if (!std::filesystem::exists(p)) {
		std::filesystem::create_directories(p);
		for (int i = 0; i < ENTRY_COUNT; i++) {
			std::ofstream(p / ("entry-" + std::to_string(i) + ".dat"));
		}
	}
	return p.string();
}

void BM_FileAccess_SequentialRead(benchmark::State &p_state) {
	const int64_t size = p_state.range(0);
	const String path = String::from_utf8(data_file(size).c_str());
	std::vector<uint8_t> buffer(BLOCK);
	for (auto _ : p_state) {
		Ref<FileAccess> f = FileAccess::open(path, FileAccess::READ);
		int64_t total = 0;
		int64_t read;
		while ((read = f->get_buffer(buffer.data(), BLOCK)) > 0) {
			total += read;
		}
		benchmark::DoNotOptimize(total);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * size);
}
BENCHMARK(BM_FileAccess_SequentialRead)->Arg(1 << 20)->Arg(100 << 20);

void BM_Std_SequentialRead(benchmark::State &p_state) {
	const int64_t size = p_state.range(0);
	const std::string path = data_file(size);
	std::vector<char> buffer(BLOCK);
	for (auto _ : p_state) {
		std::ifstream in(path, std::ios::binary);
		int64_t total = 0;
		while (in.read(buffer.data(), BLOCK) || in.gcount() > 0) {
			total += in.gcount();
		}
		benchmark::DoNotOptimize(total);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * size);
}
BENCHMARK(BM_Std_SequentialRead)->Arg(1 << 20)->Arg(100 << 20);

void BM_FileAccess_SequentialWrite(benchmark::State &p_state) {
	const int64_t size = p_state.range(0);
	const String path = String::from_utf8((bench_dir() / "written.bin").string().c_str());
	const std::vector<uint8_t> block(BLOCK, 'w');
	for (auto _ : p_state) {
		Ref<FileAccess> f = FileAccess::open(path, FileAccess::WRITE);
		for (int64_t written = 0; written < size; written += BLOCK) {
			f->store_buffer(block.data(), BLOCK);
		}
		f->close();
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * size);
}
BENCHMARK(BM_FileAccess_SequentialWrite)->Arg(1 << 20)->Arg(100 << 20);

void BM_Std_SequentialWrite(benchmark::State &p_state) {
	const int64_t size = p_state.range(0);
	const std::string path = (bench_dir() / "written.bin").string();
	const std::vector<char> block(BLOCK, 'w');
	for (auto _ : p_state) {
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		for (int64_t written = 0; written < size; written += BLOCK) {
			out.write(block.data(), BLOCK);
		}
		out.close();
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * size);
}
BENCHMARK(BM_Std_SequentialWrite)->Arg(1 << 20)->Arg(100 << 20);

void BM_FileAccess_GetLine(benchmark::State &p_state) {
	const String path = String::from_utf8(lines_file().c_str());
	for (auto _ : p_state) {
		Ref<FileAccess> f = FileAccess::open(path, FileAccess::READ);
		int64_t lines = 0;
		while (!f->eof_reached()) {
			benchmark::DoNotOptimize(f->get_line());
			lines++;
		}
		benchmark::DoNotOptimize(lines);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * LINE_COUNT);
}
BENCHMARK(BM_FileAccess_GetLine)->Unit(benchmark::kMillisecond);

void BM_Std_GetLine(benchmark::State &p_state) {
	const std::string path = lines_file();
	for (auto _ : p_state) {
		std::ifstream in(path, std::ios::binary);
		std::string line;
		int64_t lines = 0;
		while (std::getline(in, line)) {
			benchmark::DoNotOptimize(line);
			lines++;
		}
		benchmark::DoNotOptimize(lines);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * LINE_COUNT);
}
BENCHMARK(BM_Std_GetLine)->Unit(benchmark::kMillisecond);

void BM_DirAccess_ListSorted(benchmark::State &p_state) {
	const String path = String::from_utf8(listing_dir().c_str());
	for (auto _ : p_state) {
		Ref<DirAccess> da = DirAccess::open(path);
		benchmark::DoNotOptimize(da->get_files());
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * ENTRY_COUNT);
}
BENCHMARK(BM_DirAccess_ListSorted)->Unit(benchmark::kMillisecond);

void BM_Std_ListSorted(benchmark::State &p_state) {
	const std::string path = listing_dir();
	for (auto _ : p_state) {
		std::vector<std::string> names;
		for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator(path)) {
			if (!e.is_directory()) {
				names.push_back(e.path().filename().string());
			}
		}
		std::sort(names.begin(), names.end());
		benchmark::DoNotOptimize(names);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * ENTRY_COUNT);
}
BENCHMARK(BM_Std_ListSorted)->Unit(benchmark::kMillisecond);

} // namespace
