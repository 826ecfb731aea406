#pragma once

// The built extension library as a file and as a loaded module: opening it
// the way the runtime does, finding its entry point, and listing the symbols
// its file exports.

#include <string>
#include <vector>

namespace velmor_test {

// The path of the built library, in the form the platform's loader takes
// (under wine a Linux path becomes Z: plus backslashes).
std::string built_library_path();

class LoadedLibrary {
	void *handle = nullptr;

public:
	LoadedLibrary() = default;
	~LoadedLibrary() { close(); }
	LoadedLibrary(const LoadedLibrary &) = delete;
	LoadedLibrary &operator=(const LoadedLibrary &) = delete;

	bool open(const std::string &p_path);
	void close();
	bool is_open() const { return handle != nullptr; }
	void *symbol(const char *p_name) const;
	std::string last_error() const;
};

struct ExportTable {
	bool valid = false;
	std::string error;
	std::vector<std::string> names;
	// Every exported function, named or by ordinal only (PE files).
	size_t function_count = 0;
};

// Reads the export directory of a PE file.
ExportTable read_pe_exports(const std::vector<unsigned char> &p_file);
// Reads the defined, visible symbols of an ELF file's dynamic symbol table.
ExportTable read_elf_exports(const std::vector<unsigned char> &p_file);

std::vector<unsigned char> read_file(const std::string &p_path);

} // namespace velmor_test
