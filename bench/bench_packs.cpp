// Reading every file of a mounted pack of 10^4 files, beside reading the
// same files from a folder through the engine's platform files and through
// the standard library. Each file is opened, read whole and closed.

#include "bench_support.h"
#include "core/io/file_access.h"
#include "core/io/pack_registry.h"
#include "core/io/pck_packer.h"
#include "core/object/class_db.h"
#include "drivers/unix/file_access_unix.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FILE_COUNT = 10000;

std::string file_name(int p_index) {
	return "assets/" + std::to_string(p_index % 100) + "/file-" + std::to_string(p_index) + ".bin";
}

// Sizes between 200 bytes and 4 KiB, like small resources.
std::string file_content(int p_index) {
	const size_t size = 200 + size_t(p_index * 7919) % 3900;
	std::string content(size, '\0');
	uint32_t x = uint32_t(p_index) * 2654435761u | 1;
	for (char &c : content) {
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		c = char(x);
	}
	return content;
}

struct Fixture {
	std::filesystem::path dir;
	std::vector<String> folder_paths;
	std::vector<std::string> std_paths;
	std::vector<String> pack_paths;
	int64_t total_bytes = 0;
};

// The folder, the pack made from it and the registry with the pack
// mounted: made once for the run, removed at exit.
const Fixture &fixture() {
	static const Fixture *made = [] {
		ensure_bench_setup();
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
		Fixture *f = new Fixture;
		f->dir = std::filesystem::temp_directory_path() / ("velmor-bench-packs-" + std::to_string(getpid()));
		std::atexit([] {
			std::error_code ec;
			std::filesystem::remove_all(fixture().dir, ec);
			// The packer registered its class: shut the class database down
			// as the engine does, before the name table goes.
			ClassDB::cleanup();
		});

		const String pack_path = String::from_utf8((f->dir / "files.pck").string().c_str());
		std::filesystem::create_directories(f->dir);
		Ref<PCKPacker> packer;
		packer.instantiate();
		packer->pck_start(pack_path);
		for (int i = 0; i < FILE_COUNT; i++) {
			const std::filesystem::path p = f->dir / file_name(i);
			std::filesystem::create_directories(p.parent_path());
			const std::string content = file_content(i);
			std::ofstream(p, std::ios::binary).write(content.data(), std::streamsize(content.size()));
			f->total_bytes += int64_t(content.size());
			f->std_paths.push_back(p.string());
			f->folder_paths.push_back(String::from_utf8(p.string().c_str()));
			f->pack_paths.push_back(String::from_utf8(("res://" + file_name(i)).c_str()));

			Vector<uint8_t> bytes;
			bytes.resize(int64_t(content.size()));
			memcpy(bytes.ptrw(), content.data(), content.size());
			packer->add_file_from_buffer(f->pack_paths.back(), bytes);
		}
		packer->flush();

		PackRegistry *registry = new PackRegistry;
		registry->add_pack(pack_path, false, 0);
		return f;
	}();
	return *made;
}

void read_all(benchmark::State &p_state, const std::vector<String> &p_paths) {
	std::vector<uint8_t> buffer(8192);
	for (auto _ : p_state) {
		int64_t total = 0;
		for (const String &path : p_paths) {
			Ref<FileAccess> f = FileAccess::open(path, FileAccess::READ);
			total += f->get_buffer(buffer.data(), buffer.size());
		}
		benchmark::DoNotOptimize(total);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * FILE_COUNT);
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * fixture().total_bytes);
}

void BM_Pack_ReadEveryFile(benchmark::State &p_state) {
	read_all(p_state, fixture().pack_paths);
}
BENCHMARK(BM_Pack_ReadEveryFile)->Unit(benchmark::kMillisecond);

void BM_Folder_ReadEveryFile(benchmark::State &p_state) {
	read_all(p_state, fixture().folder_paths);
}
BENCHMARK(BM_Folder_ReadEveryFile)->Unit(benchmark::kMillisecond);

void BM_Std_ReadEveryFile(benchmark::State &p_state) {
	std::vector<char> buffer(8192);
	for (auto _ : p_state) {
		int64_t total = 0;
		for (const std::string &path : fixture().std_paths) {
			std::ifstream in(path, std::ios::binary);
			in.read(buffer.data(), std::streamsize(buffer.size()));
			total += in.gcount();
		}
		benchmark::DoNotOptimize(total);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * FILE_COUNT);
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * fixture().total_bytes);
}
BENCHMARK(BM_Std_ReadEveryFile)->Unit(benchmark::kMillisecond);

} // namespace
