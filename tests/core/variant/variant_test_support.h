#pragma once

#include "core/error/error_macros.h"
#include "core/variant/variant.h"
#include "test_os.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Reads what a Variant keeps in its payload.
struct VariantTestAccess {
	// The pooled block or packed-array holder the value points to.
	static const void *block(const Variant &p_value) { return p_value._data._ptr; }
	static uint32_t holder_refcount(const Variant &p_value) { return p_value._data.packed_array->refcount.get(); }
	// Stands in for another thread that is destroying the holder.
	static void set_holder_refcount(const Variant &p_value, uint32_t p_count) { p_value._data.packed_array->refcount.set(p_count); }
	static const uint8_t *payload_bytes(const Variant &p_value) { return p_value._data._mem; }
};

// Reports raised while p_fn runs, as "function|condition|message", with
// logging ready so that the texts reach the handlers.
inline std::vector<std::string> reports_of(const std::function<void()> &p_fn) {
	std::vector<std::string> out;
	ErrorHandlerRecord record;
	record.userdata = &out;
	record.errfunc = [](void *p_userdata, const char *p_function, const char *, int, const char *p_error, const char *p_message, bool, ErrorHandlerType) {
		static_cast<std::vector<std::string> *>(p_userdata)->push_back(std::string(p_function) + "|" + p_error + "|" + p_message);
	};
	{
		LoggingReadyScope ready;
		add_error_handler(&record);
		p_fn();
		remove_error_handler(&record);
	}
	return out;
}

inline std::string utf8(const String &p_text) {
	return p_text.utf8().get_data();
}

// Tests that evaluate operators: the name table and the operator table are
// set up for each test.
class VariantOperatorTest : public testing::Test {
protected:
	void SetUp() override {
		StringName::setup();
		register_operator_table();
	}
	void TearDown() override {
		unregister_operator_table();
		StringName::cleanup();
	}
};

// The full form of an operator; r_valid receives its validity flag.
inline Variant eval(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, bool *r_valid = nullptr) {
	Variant ret;
	bool valid = false;
	Variant::evaluate(p_op, p_a, p_b, ret, valid);
	if (r_valid) {
		*r_valid = valid;
	}
	return ret;
}

// MurmurHash3 written out step by step, independent of the engine's hash
// helpers: the block mix of each 32-bit block over p_seed, then the
// finaliser. Tests compare the engine's hashes against it.
inline uint32_t reference_murmur3(uint32_t p_seed, std::initializer_list<uint32_t> p_blocks) {
	const auto rotl = [](uint32_t p_x, int p_r) { return (p_x << p_r) | (p_x >> (32 - p_r)); };
	uint32_t h = p_seed;
	for (const uint32_t block : p_blocks) {
		uint32_t k = block * 0xCC9E2D51u;
		k = rotl(k, 15);
		k *= 0x1B873593u;
		h ^= k;
		h = rotl(h, 13);
		h = h * 5 + 0xE6546B64u;
	}
	h ^= h >> 16;
	h *= 0x85EBCA6Bu;
	h ^= h >> 13;
	h *= 0xC2B2AE35u;
	h ^= h >> 16;
	return h;
}
