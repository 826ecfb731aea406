#include "core/core_bind.h"

#include "core/crypto/crypto_core.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"

namespace CoreBind {

void Marshalls::_bind_methods() {
	ClassDB::bind_method("variant_to_base64", &Marshalls::variant_to_base64, false);
	ClassDB::bind_method("base64_to_variant", &Marshalls::base64_to_variant, false);
	ClassDB::bind_method("raw_to_base64", &Marshalls::raw_to_base64);
	ClassDB::bind_method("base64_to_raw", &Marshalls::base64_to_raw);
	ClassDB::bind_method("utf8_to_base64", &Marshalls::utf8_to_base64);
	ClassDB::bind_method("base64_to_utf8", &Marshalls::base64_to_utf8);
}

String Marshalls::variant_to_base64(const Variant &p_var, bool p_full_objects) {
	int len;
	Error err = encode_variant(p_var, nullptr, len, p_full_objects);
	ERR_FAIL_COND_V_MSG(err != OK, "", "Error when trying to encode Variant.");

	Vector<uint8_t> buff;
	ERR_FAIL_COND_V(buff.resize(len) != OK, "");
	uint8_t *w = buff.ptrw();
	err = encode_variant(p_var, &w[0], len, p_full_objects);
	ERR_FAIL_COND_V_MSG(err != OK, "", "Error when trying to encode Variant.");

	String ret = CryptoCore::b64_to_string(buff.ptr(), size_t(len));
	ERR_FAIL_COND_V(ret.is_empty(), ret);
	return ret;
}

Variant Marshalls::base64_to_variant(const String &p_str, bool p_allow_objects) {
	const int strlen = int(p_str.length());
	const CharString cstr = p_str.ascii();

	Vector<uint8_t> buf;
	ERR_FAIL_COND_V(buf.resize(strlen / 4 * 3 + 1) != OK, Variant());
	uint8_t *w = buf.ptrw();

	size_t len = 0;
	ERR_FAIL_COND_V(CryptoCore::b64_decode(&w[0], buf.size(), &len, (unsigned char *)cstr.get_data(), strlen) != OK, Variant());

	Variant v;
	const Error err = decode_variant(v, &w[0], int(len), nullptr, p_allow_objects);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return v;
}

String Marshalls::raw_to_base64(const Vector<uint8_t> &p_arr) {
	String ret = CryptoCore::b64_to_string(p_arr.ptr(), size_t(p_arr.size()));
	ERR_FAIL_COND_V(ret.is_empty(), ret);
	return ret;
}

Vector<uint8_t> Marshalls::base64_to_raw(const String &p_str) {
	const int strlen = int(p_str.length());
	const CharString cstr = p_str.ascii();

	size_t arr_len = 0;
	Vector<uint8_t> buf;
	{
		ERR_FAIL_COND_V(buf.resize(strlen / 4 * 3 + 1) != OK, Vector<uint8_t>());
		uint8_t *w = buf.ptrw();
		ERR_FAIL_COND_V(CryptoCore::b64_decode(&w[0], buf.size(), &arr_len, (unsigned char *)cstr.get_data(), strlen) != OK, Vector<uint8_t>());
	}
	buf.resize(int64_t(arr_len));
	return buf;
}

String Marshalls::utf8_to_base64(const String &p_str) {
	if (p_str.is_empty()) {
		return String();
	}
	const CharString cstr = p_str.utf8();
	String ret = CryptoCore::b64_to_string(reinterpret_cast<const uint8_t *>(cstr.get_data()), size_t(cstr.length()));
	ERR_FAIL_COND_V(ret.is_empty(), ret);
	return ret;
}

String Marshalls::base64_to_utf8(const String &p_str) {
	const int strlen = int(p_str.length());
	const CharString cstr = p_str.ascii();

	// One byte more than the other decoders, for the terminating zero.
	Vector<uint8_t> buf;
	ERR_FAIL_COND_V(buf.resize(strlen / 4 * 3 + 1 + 1) != OK, String());
	uint8_t *w = buf.ptrw();

	size_t len = 0;
	ERR_FAIL_COND_V(CryptoCore::b64_decode(&w[0], buf.size(), &len, (unsigned char *)cstr.get_data(), strlen) != OK, String());

	w[len] = 0;
	return String::from_utf8(reinterpret_cast<const char *>(&w[0]));
}

} // namespace CoreBind
