// AESContext: starting, updating and finishing an AES context.

#include "core/crypto/aes_context.h"

Error AESContext::start(Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_iv) {
	const Mode mode = _mode;
	ERR_FAIL_COND_V_MSG(mode != MODE_MAX, ERR_ALREADY_IN_USE, "AESContext already started. Call 'finish' before starting a new one.");
	ERR_FAIL_COND_V_MSG(p_mode < 0 || p_mode >= MODE_MAX, ERR_INVALID_PARAMETER, "Invalid mode requested.");
	// AES-192 exists, but only 128 and 256 bits are offered.
	const int64_t key_bits = p_key.size() * 8;
	ERR_FAIL_COND_V_MSG(key_bits != 128 && key_bits != 256, ERR_INVALID_PARAMETER, "AES key must be either 16 or 32 bytes");
	if (p_mode == MODE_CBC_ENCRYPT || p_mode == MODE_CBC_DECRYPT) {
		ERR_FAIL_COND_V_MSG(p_iv.size() != 16, ERR_INVALID_PARAMETER, "The initialization vector (IV) must be exactly 16 bytes.");
		_iv.clear();
		_iv = p_iv;
	}
	// The length was checked above, so the expansion cannot fail.
	if (p_mode == MODE_ECB_ENCRYPT || p_mode == MODE_CBC_ENCRYPT) {
		_ctx.set_encrypt_key(p_key.ptr(), int(key_bits));
	} else {
		_ctx.set_decrypt_key(p_key.ptr(), int(key_bits));
	}
	_mode = p_mode;
	return OK;
}

PackedByteArray AESContext::update(const PackedByteArray &p_src) {
	const Mode mode = _mode;
	ERR_FAIL_COND_V_MSG(mode < 0 || mode >= MODE_MAX, PackedByteArray(), "AESContext not started. Call 'start' before calling 'update'.");
	const int64_t len = p_src.size();
	ERR_FAIL_COND_V_MSG(len % 16, PackedByteArray(), "The number of bytes to be encrypted must be multiple of 16. Add padding if needed");

	PackedByteArray out;
	out.resize(len);
	const uint8_t *src = p_src.ptr();
	uint8_t *dst = out.ptrw();
	Error err = OK;
	switch (mode) {
		case MODE_ECB_ENCRYPT:
		case MODE_ECB_DECRYPT:
			for (int64_t i = 0; i < len && err == OK; i += 16) {
				err = mode == MODE_ECB_ENCRYPT ? _ctx.ecb_encrypt(src + i, dst + i) : _ctx.ecb_decrypt(src + i, dst + i);
			}
			break;
		case MODE_CBC_ENCRYPT:
			err = _ctx.cbc_encrypt(size_t(len), _iv.ptrw(), src, dst);
			break;
		case MODE_CBC_DECRYPT:
			err = _ctx.cbc_decrypt(size_t(len), _iv.ptrw(), src, dst);
			break;
		case MODE_MAX:
			break;
	}
	ERR_FAIL_COND_V(err != OK, PackedByteArray());
	return out;
}

PackedByteArray AESContext::get_iv_state() {
	const Mode mode = _mode;
	ERR_FAIL_COND_V_MSG(mode != MODE_CBC_ENCRYPT && mode != MODE_CBC_DECRYPT, PackedByteArray(), "Calling 'get_iv_state' only makes sense when the context is started in CBC mode.");
	return _iv;
}

void AESContext::finish() {
	_mode = MODE_MAX;
	_iv.clear();
}
