#pragma once

#include "core/error/error_list.h"
#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstring>

// The engine's binary value encoding: the one wire and storage form of a
// Variant, used by stored values in files, stream and packet peers, the
// remote debugger, the compact project settings and base64 marshalling.
//
// Every value starts with a 32-bit header word (the type code in bits 0-7,
// a few flag bits above), then a payload whose layout depends on the type.
// All numbers are little-endian and every value, nested ones included, is a
// whole number of 4-byte words.
//
// Objects travel at one of two trust levels that each caller chooses: by
// default an object is sent as its instance id only and a reader refuses to
// build objects (an id arrives as an EncodedObjectAsID); sending objects in
// full (class name and stored properties) and building them when reading
// are separate opt-ins. Data from peers, sockets and files outside the
// program's own pack must be decoded with objects off.
//
// Both functions keep no state and may run on any thread.

// Writes p_variant at r_buffer, or with a null buffer only measures. r_len
// receives the number of bytes the value takes. The buffer must hold that
// many bytes: callers measure first, then encode into a buffer of that size.
// p_depth is the nesting level (0 at the top); values nested deeper than
// Variant::MAX_RECURSION_DEPTH fail with ERR_OUT_OF_MEMORY.
Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects = false, int p_depth = 0);

// Reads one value from the p_len bytes at p_buffer into r_variant, which is
// assigned only on success. r_len, when given, receives the bytes used
// (never more than p_len). p_allow_objects lets the data build objects of
// any class and set their properties: only for the program's own data.
Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len = nullptr, bool p_allow_objects = false, int p_depth = 0);

// An object that arrived as an instance id only: the decoder builds one for
// every non-zero id it reads, without looking for a live object.
//
// Made by the decoder (or by scripts) and held through Ref; freed with its
// last reference. Threads: one instance is one thread's at a time.
class EncodedObjectAsID : public RefCounted {
	VLCLASS(EncodedObjectAsID, RefCounted);

	ObjectID _object_id;

protected:
	static void _bind_methods();

public:
	void set_object_id(ObjectID p_id) { _object_id = p_id; }
	ObjectID get_object_id() const { return _object_id; }

	EncodedObjectAsID() {}
};

// An object that a reader built by class name while its properties are
// still being read from the data: the value that will hold it, a
// reference for a reference-counted object. A plain object is freed when
// the read fails before take() hands it out, since nobody else could.
//
// Lives on the reader's stack; one thread's.
class BuiltObjectHolder {
	Variant _holder;
	Object *_plain = nullptr;

public:
	explicit BuiltObjectHolder(Object *p_object);
	~BuiltObjectHolder();
	BuiltObjectHolder(const BuiltObjectHolder &) = delete;
	BuiltObjectHolder &operator=(const BuiltObjectHolder &) = delete;

	// The value holding the object; from then on the caller owns it.
	Variant take();
};

// Little-endian reads and writes of fixed-size numbers at unaligned
// positions. The encoders return the number of bytes written.

inline unsigned int encode_uint16(uint16_t p_value, uint8_t *p_arr) {
	p_arr[0] = uint8_t(p_value);
	p_arr[1] = uint8_t(p_value >> 8);
	return sizeof(uint16_t);
}

inline unsigned int encode_uint32(uint32_t p_value, uint8_t *p_arr) {
	for (int i = 0; i < 4; i++) {
		p_arr[i] = uint8_t(p_value >> (8 * i));
	}
	return sizeof(uint32_t);
}

inline unsigned int encode_uint64(uint64_t p_value, uint8_t *p_arr) {
	for (int i = 0; i < 8; i++) {
		p_arr[i] = uint8_t(p_value >> (8 * i));
	}
	return sizeof(uint64_t);
}

inline unsigned int encode_float(float p_value, uint8_t *p_arr) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return encode_uint32(bits, p_arr);
}

inline unsigned int encode_double(double p_value, uint8_t *p_arr) {
	uint64_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return encode_uint64(bits, p_arr);
}

inline uint16_t decode_uint16(const uint8_t *p_arr) {
	return uint16_t(p_arr[0] | (p_arr[1] << 8));
}

inline uint32_t decode_uint32(const uint8_t *p_arr) {
	return uint32_t(p_arr[0]) | (uint32_t(p_arr[1]) << 8) | (uint32_t(p_arr[2]) << 16) | (uint32_t(p_arr[3]) << 24);
}

inline uint64_t decode_uint64(const uint8_t *p_arr) {
	return uint64_t(decode_uint32(p_arr)) | (uint64_t(decode_uint32(p_arr + 4)) << 32);
}

inline float decode_float(const uint8_t *p_arr) {
	const uint32_t bits = decode_uint32(p_arr);
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

inline double decode_double(const uint8_t *p_arr) {
	const uint64_t bits = decode_uint64(p_arr);
	double value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}
