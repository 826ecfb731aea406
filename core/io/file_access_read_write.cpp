#include "core/io/file_access.h"

#include "core/io/marshalls.h"
#include "core/os/memory.h"

#include <cmath>
#include <cstring>

// The typed reads and writes every file kind inherits, built on the raw
// get_buffer and store_buffer. Multi-byte values are little-endian in the
// file unless the object is set to big-endian.

namespace {

template <typename T>
T _swap_bytes(T p_value) {
	if constexpr (sizeof(T) == 2) {
		return T(__builtin_bswap16(uint16_t(p_value)));
	} else if constexpr (sizeof(T) == 4) {
		return T(__builtin_bswap32(uint32_t(p_value)));
	} else {
		return T(__builtin_bswap64(uint64_t(p_value)));
	}
}

float _half_to_float(uint16_t p_half) {
	const uint32_t sign = uint32_t(p_half & 0x8000) << 16;
	const uint32_t exponent = (p_half >> 10) & 0x1F;
	const uint32_t mantissa = p_half & 0x3FF;
	uint32_t bits;
	if (exponent == 0) {
		// Zero and the subnormals: mantissa * 2^-24, exact in a float.
		float value = float(mantissa) * 0x1p-24f;
		return sign ? -value : value;
	} else if (exponent == 31) {
		bits = sign | 0x7F800000 | (mantissa << 13);
	} else {
		bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
	}
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

// Truncating, with no subnormal halves: magnitudes below 2^-14 become +0.
uint16_t _float_to_half(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	const uint16_t sign = uint16_t((bits >> 16) & 0x8000);
	const uint32_t exponent = (bits >> 23) & 0xFF;
	const uint32_t mantissa = bits & 0x7FFFFF;
	if (exponent >= 143) {
		const bool is_nan = exponent == 255 && mantissa != 0;
		return uint16_t(sign | 0x7C00 | (is_nan ? 0x3FF : 0));
	}
	if (exponent <= 112) {
		return 0;
	}
	return uint16_t(sign | ((exponent - 112) << 10) | (mantissa >> 13));
}

// The bytes of a line or token: 256 bytes in place, then heap storage of
// the next power of two above what it holds. It only ever holds bytes that
// were read from the file, so it never outgrows the file.
class LineBuffer {
	uint8_t _fixed[256];
	uint8_t *_data = _fixed;
	uint64_t _size = 0;
	uint64_t _capacity = sizeof(_fixed);

	bool grow() {
		uint64_t capacity = 1;
		while (capacity <= _size) {
			capacity <<= 1;
		}
		uint8_t *data = static_cast<uint8_t *>(Memory::alloc_static(capacity));
		if (!data) {
			return false;
		}
		memcpy(data, _data, _size);
		if (_data != _fixed) {
			Memory::free_static(_data);
		}
		_data = data;
		_capacity = capacity;
		return true;
	}

public:
	void push_back(uint8_t p_byte) {
		if (_size == _capacity) {
			ERR_FAIL_COND(!grow());
		}
		_data[_size++] = p_byte;
	}
	bool is_empty() const { return _size == 0; }
	String to_string() const { return String::from_utf8(reinterpret_cast<const char *>(_data), int(_size)); }

	LineBuffer() {}
	~LineBuffer() {
		if (_data != _fixed) {
			Memory::free_static(_data);
		}
	}
	LineBuffer(const LineBuffer &) = delete;
	LineBuffer &operator=(const LineBuffer &) = delete;
};

} // namespace

uint8_t FileAccess::get_8() {
	uint8_t data = 0;
	get_buffer(&data, sizeof(data));
	return data;
}

uint16_t FileAccess::get_16() {
	uint16_t data = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&data), sizeof(data));
	return _big_endian ? _swap_bytes(data) : data;
}

uint32_t FileAccess::get_32() {
	uint32_t data = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&data), sizeof(data));
	return _big_endian ? _swap_bytes(data) : data;
}

uint64_t FileAccess::get_64() {
	uint64_t data = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&data), sizeof(data));
	return _big_endian ? _swap_bytes(data) : data;
}

float FileAccess::get_half() {
	return _half_to_float(get_16());
}

float FileAccess::get_float() {
	const uint32_t bits = get_32();
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

double FileAccess::get_double() {
	const uint64_t bits = get_64();
	double value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

float FileAccess::get_real() {
	return real_is_double ? float(get_double()) : get_float();
}

// Bytes are taken while a read yields one; the end-of-file state is asked
// only before a read. A file kind that reports the end as soon as its last
// byte was read (memory files) still delivers that byte, and a kind that
// is already at its end is not read past it.
bool FileAccess::_read_text_byte(uint8_t &r_byte) {
	if (eof_reached()) {
		return false;
	}
	r_byte = 0;
	return get_buffer(&r_byte, 1) == 1;
}

String FileAccess::get_line() {
	LineBuffer line;
	uint8_t c;
	while (_read_text_byte(c)) {
		if (c == '\n' || c == '\0') {
			break;
		}
		if (c == '\r') {
			// A lone carriage return ends the line too. Whatever follows it
			// other than a line feed is read again by the next call; going
			// back and reading the carriage return once more also clears an
			// end-of-file state the look-ahead may have caused.
			if (!eof_reached()) {
				const uint64_t position = get_position();
				uint8_t next = 0;
				get_buffer(&next, 1);
				if (next != '\n') {
					seek(position - 1);
					get_8();
				}
			}
			break;
		}
		line.push_back(c);
	}
	return line.to_string();
}

String FileAccess::get_token() {
	LineBuffer token;
	uint8_t c;
	while (_read_text_byte(c)) {
		if (c > ' ') {
			token.push_back(c);
		} else if (!token.is_empty()) {
			break;
		}
	}
	return token.to_string();
}

Vector<String> FileAccess::get_csv_line(const String &p_delim) {
	ERR_FAIL_COND_V_MSG(p_delim.length() != 1, Vector<String>(), "Only single character delimiters are supported to parse CSV lines.");
	ERR_FAIL_COND_V_MSG(p_delim[0] == '"', Vector<String>(), "The double quotation mark character (\") is not supported as a delimiter for CSV lines.");

	// Whole lines are gathered while a quoted field is open (an odd number
	// of double quotes so far).
	String line;
	int quotes = 0;
	do {
		if (eof_reached()) {
			break;
		}
		const String part = get_line();
		quotes += part.count("\"");
		line += part;
		line += "\n";
	} while (quotes % 2);
	line = line.substr(0, line.length() - 1);

	const char32_t delim = p_delim[0];
	Vector<String> values;
	String value;
	bool in_quote = false;
	const int length = line.length();
	for (int i = 0; i < length; i++) {
		const char32_t c = line[i];
		if (!in_quote && c == delim) {
			values.push_back(value);
			value = String();
		} else if (c == '"') {
			if (in_quote && i + 1 < length && line[i + 1] == '"') {
				value += U'"';
				i++;
			} else {
				in_quote = !in_quote;
			}
		} else {
			value += c;
		}
	}
	if (in_quote) {
		WARN_PRINT(vformat("Reached end of file before closing '\"' in CSV file '%s'.", get_path()));
	}
	values.push_back(value);
	return values;
}

String FileAccess::get_as_utf8_string() {
	const int64_t len = int64_t(get_length());
	Vector<uint8_t> data;
	ERR_FAIL_COND_V(data.resize(len + 1) != OK, String());
	const int64_t r = get_buffer(data.ptrw(), uint64_t(len));
	ERR_FAIL_COND_V(r != len, String());
	return String::from_utf8(reinterpret_cast<const char *>(data.ptr()), int(len));
}

String FileAccess::get_as_text() {
	const uint64_t original_position = get_position();
	seek(0);
	const String text = get_as_utf8_string();
	seek(original_position);
	return text;
}

String FileAccess::get_pascal_string() {
	// A count beyond what the file still holds gives the bytes that are
	// there, never more memory than the file has.
	const uint32_t count = get_32();
	const Vector<uint8_t> data = get_buffer(int64_t(count));
	return String::from_utf8(reinterpret_cast<const char *>(data.ptr()), int(data.size()));
}

Vector<uint8_t> FileAccess::get_buffer(int64_t p_length) {
	Vector<uint8_t> data;
	ERR_FAIL_COND_V_MSG(p_length < 0, data, "Length of buffer cannot be smaller than 0.");
	if (p_length == 0) {
		return data;
	}

	// A large request is sized by what the file still holds, so that a
	// length taken from damaged data cannot make the engine reserve more
	// memory than the file has. A file that cannot tell its length (0) is
	// read in growing steps instead.
	static constexpr int64_t SMALL_READ = 65536;
	int64_t capacity = p_length;
	bool grow = false;
	if (p_length > SMALL_READ) {
		const uint64_t length = get_length();
		if (length > 0) {
			const uint64_t position = get_position();
			const uint64_t left = length > position ? length - position : 0;
			capacity = left < uint64_t(p_length) ? int64_t(left) : p_length;
		} else {
			capacity = SMALL_READ;
			grow = true;
		}
	}

	int64_t total = 0;
	for (;;) {
		const Error err = data.resize(capacity);
		ERR_FAIL_COND_V_MSG(err != OK, data, vformat("Can't resize data to %d elements.", capacity));
		const int64_t read = capacity > total ? get_buffer(data.ptrw() + total, uint64_t(capacity - total)) : 0;
		if (read < 0) {
			data.clear();
			return data;
		}
		total += read;
		if (!grow || total < capacity || capacity == p_length) {
			break;
		}
		capacity = capacity < p_length / 2 ? capacity * 2 : p_length;
	}
	if (total < data.size()) {
		data.resize(total);
	}
	return data;
}

bool FileAccess::store_buffer(const Vector<uint8_t> &p_buffer) {
	const int64_t len = p_buffer.size();
	if (len == 0) {
		return true;
	}
	return store_buffer(p_buffer.ptr(), uint64_t(len));
}

bool FileAccess::store_8(uint8_t p_dest) {
	return store_buffer(&p_dest, sizeof(p_dest));
}

bool FileAccess::store_16(uint16_t p_dest) {
	if (_big_endian) {
		p_dest = _swap_bytes(p_dest);
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(&p_dest), sizeof(p_dest));
}

bool FileAccess::store_32(uint32_t p_dest) {
	if (_big_endian) {
		p_dest = _swap_bytes(p_dest);
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(&p_dest), sizeof(p_dest));
}

bool FileAccess::store_64(uint64_t p_dest) {
	if (_big_endian) {
		p_dest = _swap_bytes(p_dest);
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(&p_dest), sizeof(p_dest));
}

bool FileAccess::store_half(float p_dest) {
	return store_16(_float_to_half(p_dest));
}

bool FileAccess::store_float(float p_dest) {
	uint32_t bits;
	memcpy(&bits, &p_dest, sizeof(bits));
	return store_32(bits);
}

bool FileAccess::store_double(double p_dest) {
	uint64_t bits;
	memcpy(&bits, &p_dest, sizeof(bits));
	return store_64(bits);
}

bool FileAccess::store_real(float p_real) {
	return store_float(p_real);
}

bool FileAccess::store_string(const String &p_string) {
	if (p_string.is_empty()) {
		return true;
	}
	const CharString cs = p_string.utf8();
	return store_buffer(reinterpret_cast<const uint8_t *>(cs.get_data()), uint64_t(cs.length()));
}

bool FileAccess::store_line(const String &p_line) {
	return store_string(p_line) && store_8('\n');
}

bool FileAccess::store_csv_line(const Vector<String> &p_values, const String &p_delim) {
	ERR_FAIL_COND_V(p_delim.length() != 1, false);

	String line;
	const int64_t size = p_values.size();
	for (int64_t i = 0; i < size; i++) {
		String value = p_values[i];
		if (value.contains("\"") || value.contains(p_delim) || value.contains("\n")) {
			value = "\"" + value.replace("\"", "\"\"") + "\"";
		}
		line += value;
		if (i < size - 1) {
			line += p_delim;
		}
	}
	return store_line(line);
}

bool FileAccess::store_pascal_string(const String &p_string) {
	const CharString cs = p_string.utf8();
	return store_32(uint32_t(cs.length())) && store_buffer(reinterpret_cast<const uint8_t *>(cs.get_data()), uint64_t(cs.length()));
}

Variant FileAccess::get_var(bool p_allow_objects) {
	const uint32_t len = get_32();
	const Vector<uint8_t> buff = get_buffer(int64_t(len));
	ERR_FAIL_COND_V((uint32_t)buff.size() != len, Variant());

	Variant v;
	const Error err = decode_variant(v, buff.ptr(), int(len), nullptr, p_allow_objects);
	ERR_FAIL_COND_V(err != OK, Variant());
	return v;
}

bool FileAccess::store_var(const Variant &p_var, bool p_full_objects) {
	int len = 0;
	Error err = encode_variant(p_var, nullptr, len, p_full_objects);
	ERR_FAIL_COND_V_MSG(err != OK, false, "Error when trying to encode Variant.");

	Vector<uint8_t> buff;
	ERR_FAIL_COND_V(buff.resize(len) != OK, false);
	err = encode_variant(p_var, buff.ptrw(), len, p_full_objects);
	ERR_FAIL_COND_V_MSG(err != OK, false, "Error when trying to encode Variant.");

	const bool ok = store_32(uint32_t(len));
	if (ok && len > 0) {
		return store_buffer(buff);
	}
	return ok;
}
