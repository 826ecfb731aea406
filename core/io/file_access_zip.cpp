#include "core/io/file_access_zip.h"

#include "core/io/zip_io.h"

// The reports name the fields without their underscore, as the messages of
// this file kind have always read.

ZipArchive *ZipArchive::instance = nullptr;

ZipArchive *ZipArchive::get_singleton() {
	if (!instance) {
		instance = memnew(ZipArchive);
	}
	return instance;
}

// Entries are found by the registry's normalised path, so any spelling the
// registry accepts ("a.txt", "res://d/../a.txt") opens the entry.
String ZipArchive::normalised_path(const String &p_path) {
	return "res://" + p_path.simplify_path().trim_prefix("res://");
}

bool ZipArchive::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V_MSG(p_offset != 0, false, "Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
	const String extension = p_path.get_extension();
	if (extension.nocasecmp_to("zip") != 0 && extension.nocasecmp_to("pcz") != 0) {
		return false;
	}

	Ref<FileAccess> archive_file;
	zlib_filefunc_def io = zipio_make_funcs(&archive_file);
	unzFile zfile = unzOpen2(p_path.utf8().get_data(), &io);
	ERR_FAIL_NULL_V(zfile, false);

	unz_global_info64 gi;
	const int err = unzGetGlobalInfo64(zfile, &gi);
	if (err != UNZ_OK) {
		unzClose(zfile);
		ERR_FAIL_COND_V(err != (0), false);
	}

	PackRegistry *registry = PackRegistry::get_singleton();
	if (!registry) {
		unzClose(zfile);
		ERR_FAIL_NULL_V(registry, false);
	}

	int package = 0;
	{
		_lock.write_lock();
		package = int(_packages.size());
		_packages.push_back(Package{ p_path });
		_lock.write_unlock();
	}

	// The count comes from the archive: each step reads one more entry from
	// the central directory, and the walk ends at the first that cannot be
	// read, so a damaged count costs no more than the entries that are there.
	const uint8_t md5[16] = {};
	for (uint64_t i = 0; i < gi.number_entry; i++) {
		unz_file_info64 info;
		String name;
		ERR_BREAK(zipio_get_current_file_info(zfile, info, name) != (0));

		File file;
		file.package = package;
		unzGetFilePos(zfile, &file.file_pos);
		const String path = "res://" + name;
		if (registry->add_path(p_path, path, 1, 0, md5, this, p_replace_files)) {
			_lock.write_lock();
			_files[normalised_path(path)] = file;
			_lock.write_unlock();
		}

		if (i + 1 < gi.number_entry) {
			unzGoToNextFile(zfile);
		}
	}

	unzClose(zfile);
	return true;
}

Ref<FileAccess> ZipArchive::get_file(const String &p_path, PackEntry *p_file, Error *r_error) {
	(void)p_file;
	Ref<FileAccessZip> f = memnew(FileAccessZip);
	const Error err = f->open_internal(p_path, FileAccess::READ);
	if (r_error) {
		*r_error = err;
	}
	return f;
}

bool ZipArchive::file_exists(const String &p_name) const {
	_lock.read_lock();
	const bool exists = _files.has(normalised_path(p_name));
	_lock.read_unlock();
	return exists;
}

unzFile ZipArchive::get_file_handle(const String &p_file, Ref<FileAccess> *p_slot) const {
	const String key = normalised_path(p_file);
	String filename;
	File file;
	{
		_lock.read_lock();
		const File *found = _files.get_or_null(key);
		if (found) {
			file = *found;
			filename = _packages[file.package].filename;
		}
		_lock.read_unlock();
		ERR_FAIL_COND_V_MSG(!found, nullptr, vformat("File '%s' doesn't exist.", p_file));
	}

	zlib_filefunc_def io = zipio_make_funcs(p_slot);
	unzFile pkg = unzOpen2(filename.utf8().get_data(), &io);
	ERR_FAIL_NULL_V_MSG(pkg, nullptr, vformat("Cannot open file '%s'.", filename));

	if (unzGoToFilePos(pkg, &file.file_pos) != UNZ_OK || unzOpenCurrentFile(pkg) != UNZ_OK) {
		unzClose(pkg);
		ERR_FAIL_V(nullptr);
	}
	return pkg;
}

void ZipArchive::close_handle(unzFile p_file) {
	ERR_FAIL_NULL_MSG(p_file, "Cannot close a file if none is open.");
	unzCloseCurrentFile(p_file);
	unzClose(p_file);
}

ZipArchive::ZipArchive() {
	instance = this;
}

ZipArchive::~ZipArchive() {
	if (instance == this) {
		instance = nullptr;
	}
}

// ---- FileAccessZip ----

void FileAccessZip::_close() {
	if (!_zfile) {
		return;
	}
	ZipArchive::close_handle(_zfile);
	_zfile = nullptr;
	_archive.unref();
}

Error FileAccessZip::open_internal(const String &p_path, int p_mode_flags) {
	_close();
	ERR_FAIL_COND_V(p_mode_flags & FileAccess::WRITE, FAILED);

	_zfile = ZipArchive::get_singleton()->get_file_handle(p_path, &_archive);
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL_V(zfile, FAILED);

	const int err = unzGetCurrentFileInfo64(_zfile, &_file_info, nullptr, 0, nullptr, 0, nullptr, 0);
	ERR_FAIL_COND_V(err != (0), FAILED);
	_at_eof = false;
	return OK;
}

// The zip library offers no seek inside an entry: a target behind the
// current position reopens the entry (decoding restarts at its start), and
// the bytes up to the target are read and dropped.
void FileAccessZip::_seek_entry(uint64_t p_position) {
	uint64_t position = unztell64(_zfile);
	if (p_position < position) {
		unzCloseCurrentFile(_zfile);
		if (unzOpenCurrentFile(_zfile) != UNZ_OK) {
			return;
		}
		position = 0;
	}
	uint8_t scratch[4096];
	while (position < p_position) {
		const uint64_t step = p_position - position < sizeof(scratch) ? p_position - position : sizeof(scratch);
		const int read = unzReadCurrentFile(_zfile, scratch, unsigned(step));
		if (read <= 0) {
			break;
		}
		position += uint64_t(read);
	}
}

void FileAccessZip::seek(uint64_t p_position) {
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL(zfile);
	_seek_entry(p_position);
}

void FileAccessZip::seek_end(int64_t p_position) {
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL(zfile);
	_seek_entry(get_length() + uint64_t(p_position));
}

uint64_t FileAccessZip::get_position() const {
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL_V(zfile, 0);
	return unztell64(_zfile);
}

uint64_t FileAccessZip::get_length() const {
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL_V(zfile, 0);
	return _file_info.uncompressed_size;
}

bool FileAccessZip::eof_reached() const {
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL_V(zfile, true);
	return _at_eof;
}

int64_t FileAccessZip::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	const unzFile zfile = _zfile;
	ERR_FAIL_NULL_V(zfile, -1);

	_at_eof = unzeof(_zfile);
	if (_at_eof) {
		return 0;
	}
	// The library counts a read in 32 bits.
	uint64_t done = 0;
	while (done < p_length) {
		const uint64_t step = p_length - done < (1u << 30) ? p_length - done : (1u << 30);
		const int read = unzReadCurrentFile(_zfile, p_dst + done, unsigned(step));
		ERR_FAIL_COND_V(read < 0, read);
		done += uint64_t(read);
		if (uint64_t(read) < step) {
			_at_eof = true;
			break;
		}
	}
	return int64_t(done);
}

Error FileAccessZip::get_error() const {
	if (!_zfile) {
		return ERR_UNCONFIGURED;
	}
	return eof_reached() ? ERR_FILE_EOF : OK;
}

void FileAccessZip::flush() {
	ERR_FAIL();
}

bool FileAccessZip::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	(void)p_src;
	(void)p_length;
	ERR_FAIL_V(false);
}

void FileAccessZip::close() {
	_close();
}

bool FileAccessZip::file_exists(const String &p_name) {
	(void)p_name;
	return false;
}

FileAccessZip::~FileAccessZip() {
	_close();
}
