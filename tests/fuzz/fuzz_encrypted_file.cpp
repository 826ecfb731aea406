// Encrypted files from outside, with a fixed key: the first input byte
// says whether the header carries the magic, the rest is the file. With a
// fixed key the fuzzer can only reach the digest check by chance; the
// header's length and the ciphertext's size are the outside data here.

#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"
#include "fuzz_file_text.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_file_setup();
	if (p_size < 1) {
		return 0;
	}
	static const Vector<uint8_t> key = [] {
		Vector<uint8_t> k;
		k.resize(32);
		for (int i = 0; i < 32; i++) {
			k.ptrw()[i] = uint8_t(i * 7 + 1);
		}
		return k;
	}();
	std::vector<uint8_t> content(p_data + 1, p_data + p_size);
	Ref<FileAccessMemory> base;
	base.instantiate();
	base->open_buffer(content.data(), content.size());

	Ref<FileAccessEncrypted> f;
	f.instantiate();
	if (f->open_and_parse(base, key, FileAccessEncrypted::MODE_READ_DECRYPT, p_data[0] & 1) == OK) {
		uint8_t buffer[256];
		f->get_buffer(buffer, sizeof(buffer));
		f->seek_end(-1);
		f->get_buffer(buffer, 2);
	}
	return 0;
}
