#pragma once

// Raw AES-128 and AES-256 for scripts, in ECB or CBC mode over whole
// 16-byte blocks, with no padding of its own. start picks the mode, key and
// (for CBC) initialisation vector; update processes blocks, successive CBC
// updates forming one chain; finish makes the context idle again. Misuse is
// reported through the error macros with fixed messages and answered with
// an error code or an empty array.

#include "core/crypto/crypto_core.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

// Ownership: reference counted: made with new by scripts (memnew into a Ref
// in engine code) and freed by the last reference.
// Threads: one object is one script thread's.
class AESContext : public RefCounted {
	VLCLASS(AESContext, RefCounted);

public:
	enum Mode : int32_t {
		MODE_ECB_ENCRYPT,
		MODE_ECB_DECRYPT,
		MODE_CBC_ENCRYPT,
		MODE_CBC_DECRYPT,
		MODE_MAX, // not a mode: the idle state
	};

private:
	Mode _mode = MODE_MAX;
	// Kept for the object's life; the key stays until the next start.
	CryptoAESCipher _ctx;
	// The CBC chaining value while a CBC mode runs, else empty.
	PackedByteArray _iv;

public:
	Error start(Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_iv = PackedByteArray());
	PackedByteArray update(const PackedByteArray &p_src);
	PackedByteArray get_iv_state();
	void finish();

	AESContext() {}
};
