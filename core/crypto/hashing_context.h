#pragma once

// Incremental MD5, SHA-1 and SHA-256 for scripts: start with a type, feed
// chunks with update, read the digest with finish, which makes the context
// idle again. Misuse is reported through the error macros with fixed
// messages and answered with an error code or an empty array.

#include "core/crypto/crypto_core.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

// Ownership: reference counted: made with new by scripts (memnew into a Ref
// in engine code) and freed by the last reference.
// Threads: one object is one script thread's.
class HashingContext : public RefCounted {
	VLCLASS(HashingContext, RefCounted);

public:
	enum HashType : int32_t {
		HASH_MD5,
		HASH_SHA1,
		HASH_SHA256,
	};

private:
	CryptoHasher *_ctx = nullptr; // null while idle
	HashType _type = HASH_MD5; // the type given to the last start

public:
	Error start(HashType p_type);
	Error update(const PackedByteArray &p_chunk);
	PackedByteArray finish();

	HashingContext() {}
	~HashingContext() override;
};
