// Link and run check for the cross-built dependency prefix: one real call
// into each library, results compared with known values. Built and run
// under wine by `tools/deps/build.sh --check`; prints "ALL OK" and exits 0
// when every library works.

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/sha256.h>
#include <mbedtls/version.h>
#include <unzip.h>
#include <zip.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

int failures = 0;

void report(const char *p_name, bool p_ok, const std::string &p_detail) {
	std::printf("%-8s %s  %s\n", p_name, p_ok ? "OK  " : "FAIL", p_detail.c_str());
	if (!p_ok) {
		failures++;
	}
}

std::string sample_text() {
	std::string text;
	for (int i = 0; i < 500; i++) {
		text += "velmor dependency check line " + std::to_string(i % 7) + "\n";
	}
	return text;
}

std::string hex(const unsigned char *p_data, size_t p_size) {
	static const char digits[] = "0123456789abcdef";
	std::string out;
	for (size_t i = 0; i < p_size; i++) {
		out += digits[p_data[i] >> 4];
		out += digits[p_data[i] & 15];
	}
	return out;
}

void check_zlib() {
	const char *input = "123456789";
	const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(input), 9);
	char detail[64];
	std::snprintf(detail, sizeof(detail), "%s crc32(\"123456789\") = %08lx", zlibVersion(), static_cast<unsigned long>(crc));
	report("zlib", crc == 0xcbf43926UL, detail);
}

void check_zstd() {
	const std::string text = sample_text();
	std::vector<char> packed(ZSTD_compressBound(text.size()));
	const size_t packed_size = ZSTD_compress(packed.data(), packed.size(), text.data(), text.size(), 19);
	if (ZSTD_isError(packed_size)) {
		report("zstd", false, ZSTD_getErrorName(packed_size));
		return;
	}
	std::string unpacked(text.size(), '\0');
	const size_t unpacked_size = ZSTD_decompress(unpacked.data(), unpacked.size(), packed.data(), packed_size);
	const bool ok = !ZSTD_isError(unpacked_size) && unpacked_size == text.size() && unpacked == text;
	report("zstd", ok, std::string(ZSTD_versionString()) + " " + std::to_string(text.size()) + " -> " + std::to_string(packed_size) + " bytes, round trip");
}

void check_brotli() {
	const std::string text = sample_text();
	std::vector<uint8_t> packed(BrotliEncoderMaxCompressedSize(text.size()));
	size_t packed_size = packed.size();
	if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
				reinterpret_cast<const uint8_t *>(text.data()), &packed_size, packed.data())) {
		report("brotli", false, "encoding failed");
		return;
	}
	std::string unpacked(text.size(), '\0');
	size_t unpacked_size = unpacked.size();
	const BrotliDecoderResult result = BrotliDecoderDecompress(packed_size, packed.data(), &unpacked_size,
			reinterpret_cast<uint8_t *>(unpacked.data()));
	const bool ok = result == BROTLI_DECODER_RESULT_SUCCESS && unpacked_size == text.size() && unpacked == text;
	const uint32_t v = BrotliDecoderVersion();
	report("brotli", ok, std::to_string(v >> 24) + "." + std::to_string((v >> 12) & 0xfff) + "." + std::to_string(v & 0xfff) + " decoded " + std::to_string(packed_size) + " -> " + std::to_string(unpacked_size) + " bytes");
}

void check_mbedtls() {
	char version[32] = {};
	mbedtls_version_get_string(version);
	unsigned char digest[32];
	const unsigned char abc[] = { 'a', 'b', 'c' };
	const bool hashed = mbedtls_sha256_ret(abc, sizeof(abc), digest, 0) == 0;
	const std::string digest_hex = hex(digest, sizeof(digest));
	report("mbedtls", hashed && digest_hex == "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
			std::string(version) + " sha256(\"abc\") = " + digest_hex);

	// Seeding from the OS entropy source exercises the Windows crypto
	// libraries and the threading layer.
	mbedtls_entropy_context entropy;
	mbedtls_ctr_drbg_context drbg;
	mbedtls_entropy_init(&entropy);
	mbedtls_ctr_drbg_init(&drbg);
	const unsigned char personal[] = "velmor";
	unsigned char random[16];
	const bool seeded = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, personal, sizeof(personal)) == 0 &&
			mbedtls_ctr_drbg_random(&drbg, random, sizeof(random)) == 0;
	mbedtls_ctr_drbg_free(&drbg);
	mbedtls_entropy_free(&entropy);
	report("mbedtls", seeded, "ctr_drbg seeded from OS entropy");
}

void check_minizip() {
	std::error_code ec;
	const std::filesystem::path path = std::filesystem::temp_directory_path(ec) / "velmor-deps-check.zip";
	if (ec) {
		report("minizip", false, "no temp directory: " + ec.message());
		return;
	}
	const std::string file = path.string();
	const std::string text = sample_text();
	const char *entry = "dir/entry.txt";

	bool written = false;
	if (zipFile zf = zipOpen64(file.c_str(), APPEND_STATUS_CREATE)) {
		zip_fileinfo info = {};
		written = zipOpenNewFileInZip64(zf, entry, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 0) == ZIP_OK &&
				zipWriteInFileInZip(zf, text.data(), static_cast<unsigned>(text.size())) == ZIP_OK &&
				zipCloseFileInZip(zf) == ZIP_OK;
		written = zipClose(zf, nullptr) == ZIP_OK && written;
	}
	if (!written) {
		report("minizip", false, "writing " + file + " failed");
		std::filesystem::remove(path, ec);
		return;
	}

	bool read_back = false;
	unz_file_info64 info = {};
	if (unzFile uf = unzOpen64(file.c_str())) {
		std::string data(text.size() + 16, '\0');
		if (unzLocateFile(uf, entry, 0) == UNZ_OK &&
				unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
				unzOpenCurrentFile(uf) == UNZ_OK) {
			const int got = unzReadCurrentFile(uf, data.data(), static_cast<unsigned>(data.size()));
			read_back = unzCloseCurrentFile(uf) == UNZ_OK && got == static_cast<int>(text.size()) &&
					data.compare(0, text.size(), text) == 0;
		}
		unzClose(uf);
	}
	std::filesystem::remove(path, ec);
	report("minizip", read_back, "zip entry written and read back, " + std::to_string(info.uncompressed_size) + " -> " + std::to_string(info.compressed_size) + " bytes");
}

} // namespace

int main() {
	check_zlib();
	check_zstd();
	check_brotli();
	check_mbedtls();
	check_minizip();
	std::printf(failures == 0 ? "ALL OK\n" : "%d FAILED\n", failures);
	return failures == 0 ? 0 : 1;
}
