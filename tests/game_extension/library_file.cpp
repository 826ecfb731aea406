#include "library_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace velmor_test {

std::string built_library_path() {
	std::string path = ZENTHARO_FAST_LIBRARY_PATH;
#ifdef _WIN32
	// The build runs on Linux; wine shows its root file system as drive Z:.
	if (!path.empty() && path[0] == '/') {
		path = "Z:" + path;
	}
	for (char &c : path) {
		if (c == '/') {
			c = '\\';
		}
	}
#endif
	return path;
}

bool LoadedLibrary::open(const std::string &p_path) {
	close();
#ifdef _WIN32
	std::wstring wide(p_path.begin(), p_path.end()); // the build paths are ASCII
	handle = reinterpret_cast<void *>(LoadLibraryW(wide.c_str()));
#else
	handle = dlopen(p_path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
	return handle != nullptr;
}

void LoadedLibrary::close() {
	if (handle == nullptr) {
		return;
	}
#ifdef _WIN32
	FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
	dlclose(handle);
#endif
	handle = nullptr;
}

void *LoadedLibrary::symbol(const char *p_name) const {
#ifdef _WIN32
	return reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle), p_name));
#else
	return dlsym(handle, p_name);
#endif
}

std::string LoadedLibrary::last_error() const {
#ifdef _WIN32
	return "error " + std::to_string(GetLastError());
#else
	const char *error = dlerror();
	return error != nullptr ? error : "";
#endif
}

std::vector<unsigned char> read_file(const std::string &p_path) {
	std::vector<unsigned char> bytes;
	FILE *file = std::fopen(p_path.c_str(), "rb");
	if (file == nullptr) {
		return bytes;
	}
	unsigned char buffer[65536];
	size_t count = 0;
	while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
		bytes.insert(bytes.end(), buffer, buffer + count);
	}
	std::fclose(file);
	return bytes;
}

namespace {

// Bounds-checked little-endian reads from the file image.
class FileView {
	const std::vector<unsigned char> &bytes;

public:
	bool ok = true;

	explicit FileView(const std::vector<unsigned char> &p_bytes) :
			bytes(p_bytes) {}

	template <typename T>
	T read(uint64_t p_offset) {
		T value = 0;
		if (p_offset > bytes.size() || bytes.size() - p_offset < sizeof(T)) {
			ok = false;
			return value;
		}
		std::memcpy(&value, bytes.data() + p_offset, sizeof(T));
		return value;
	}

	std::string string_at(uint64_t p_offset) {
		std::string text;
		while (p_offset < bytes.size() && bytes[p_offset] != 0) {
			text.push_back(static_cast<char>(bytes[p_offset++]));
		}
		if (p_offset >= bytes.size()) {
			ok = false;
		}
		return text;
	}
};

} // namespace

ExportTable read_pe_exports(const std::vector<unsigned char> &p_file) {
	ExportTable table;
	FileView view(p_file);
	if (view.read<uint16_t>(0) != 0x5a4d) { // "MZ"
		table.error = "no DOS header";
		return table;
	}
	const uint32_t pe = view.read<uint32_t>(0x3c);
	if (view.read<uint32_t>(pe) != 0x00004550) { // "PE\0\0"
		table.error = "no PE signature";
		return table;
	}
	const uint64_t coff = pe + 4;
	const uint16_t section_count = view.read<uint16_t>(coff + 2);
	const uint16_t optional_size = view.read<uint16_t>(coff + 16);
	const uint64_t optional = coff + 20;
	if (view.read<uint16_t>(optional) != 0x20b) {
		table.error = "not a PE32+ image";
		return table;
	}
	if (view.read<uint32_t>(optional + 108) < 1) {
		table.error = "no data directories";
		return table;
	}
	const uint32_t export_rva = view.read<uint32_t>(optional + 112);
	const uint64_t sections = optional + optional_size;

	auto rva_to_offset = [&](uint32_t p_rva, uint64_t &r_offset) {
		for (uint16_t i = 0; i < section_count; i++) {
			const uint64_t header = sections + uint64_t(i) * 40;
			const uint32_t virtual_size = view.read<uint32_t>(header + 8);
			const uint32_t virtual_address = view.read<uint32_t>(header + 12);
			const uint32_t raw_size = view.read<uint32_t>(header + 16);
			const uint32_t raw_pointer = view.read<uint32_t>(header + 20);
			const uint32_t extent = virtual_size > raw_size ? virtual_size : raw_size;
			if (p_rva >= virtual_address && p_rva - virtual_address < extent) {
				r_offset = uint64_t(p_rva - virtual_address) + raw_pointer;
				return true;
			}
		}
		return false;
	};

	table.valid = true;
	if (export_rva == 0) {
		return table; // exports nothing
	}
	uint64_t directory = 0;
	if (!rva_to_offset(export_rva, directory)) {
		table.valid = false;
		table.error = "export directory outside every section";
		return table;
	}
	table.function_count = view.read<uint32_t>(directory + 20);
	const uint32_t name_count = view.read<uint32_t>(directory + 24);
	const uint32_t names_rva = view.read<uint32_t>(directory + 32);
	uint64_t names = 0;
	if (name_count > 0 && !rva_to_offset(names_rva, names)) {
		table.valid = false;
		table.error = "name table outside every section";
		return table;
	}
	for (uint32_t i = 0; i < name_count && view.ok; i++) {
		uint64_t name = 0;
		if (!rva_to_offset(view.read<uint32_t>(names + uint64_t(i) * 4), name)) {
			table.valid = false;
			table.error = "name outside every section";
			return table;
		}
		table.names.push_back(view.string_at(name));
	}
	if (!view.ok) {
		table.valid = false;
		table.error = "truncated file";
	}
	return table;
}

ExportTable read_elf_exports(const std::vector<unsigned char> &p_file) {
	ExportTable table;
	FileView view(p_file);
	if (view.read<uint32_t>(0) != 0x464c457f || view.read<uint8_t>(4) != 2) { // "\x7fELF", 64-bit
		table.error = "not a 64-bit ELF file";
		return table;
	}
	const uint64_t section_headers = view.read<uint64_t>(0x28);
	const uint16_t section_header_size = view.read<uint16_t>(0x3a);
	const uint16_t section_count = view.read<uint16_t>(0x3c);

	constexpr uint32_t SHT_DYNSYM_TYPE = 11;
	for (uint16_t i = 0; i < section_count; i++) {
		const uint64_t header = section_headers + uint64_t(i) * section_header_size;
		if (view.read<uint32_t>(header + 4) != SHT_DYNSYM_TYPE) {
			continue;
		}
		const uint64_t symbols = view.read<uint64_t>(header + 0x18);
		const uint64_t size = view.read<uint64_t>(header + 0x20);
		const uint32_t link = view.read<uint32_t>(header + 0x28);
		const uint64_t entry_size = view.read<uint64_t>(header + 0x38);
		const uint64_t strings = view.read<uint64_t>(section_headers + uint64_t(link) * section_header_size + 0x18);
		if (entry_size == 0) {
			break;
		}
		for (uint64_t offset = 0; offset + entry_size <= size && view.ok; offset += entry_size) {
			const uint64_t symbol = symbols + offset;
			const uint32_t name = view.read<uint32_t>(symbol);
			const uint8_t info = view.read<uint8_t>(symbol + 4);
			const uint8_t other = view.read<uint8_t>(symbol + 5);
			const uint16_t section = view.read<uint16_t>(symbol + 6);
			const uint8_t binding = info >> 4;
			const bool visible_binding = binding == 1 || binding == 2 || binding == 10; // global, weak, unique
			if (section != 0 && visible_binding && (other & 3) == 0) {
				table.names.push_back(view.string_at(strings + name));
			}
		}
		table.function_count = table.names.size();
		table.valid = view.ok;
		if (!view.ok) {
			table.error = "truncated file";
		}
		return table;
	}
	table.error = "no dynamic symbol table";
	return table;
}

} // namespace velmor_test
