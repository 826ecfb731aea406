#pragma once

#include "core/io/zip_io.h"

#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

struct ZipEntry {
	std::string name;
	std::string data;
	// Stored entries are positioned directly; deflated ones decode.
	bool deflate = true;
};

// Writes an archive through the engine's files with the zip library's
// writer, so the write half of the I/O record is exercised too.
inline bool make_zip(const String &p_path, const std::vector<ZipEntry> &p_entries) {
	Ref<FileAccess> slot;
	zlib_filefunc_def io = zipio_make_funcs(&slot);
	zipFile z = zipOpen2(p_path.utf8().get_data(), APPEND_STATUS_CREATE, nullptr, &io);
	if (!z) {
		return false;
	}
	for (const ZipEntry &e : p_entries) {
		zip_fileinfo zi = {};
		if (zipOpenNewFileInZip(z, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, e.deflate ? Z_DEFLATED : 0, e.deflate ? Z_DEFAULT_COMPRESSION : 0) != ZIP_OK) {
			zipClose(z, nullptr);
			return false;
		}
		zipWriteInFileInZip(z, e.data.data(), unsigned(e.data.size()));
		zipCloseFileInZip(z);
	}
	return zipClose(z, nullptr) == ZIP_OK;
}
