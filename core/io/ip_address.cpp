// IPAddress: parsing, printing and the address tests.

#include "core/io/ip_address.h"

#include "core/error/error_macros.h"
#include "core/string/char_utils.h"

#include <cstring>

// Longest address texts: a full IPv6 text with a dotted tail is 39
// characters, a dotted quad with zero-padded octets 15.
static constexpr int MAX_ADDRESS_TEXT = 39;
static constexpr int MAX_IPV4_TEXT = 15;

static constexpr int IPV6_GROUPS = 8;
static constexpr int MAX_GROUP_DIGITS = 4;

static int _hex_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a') + 10;
	}
	return int(p_char - 'A') + 10;
}

// Reads a dotted quad from p_start to the end of the text into four bytes.
// Octets are written as they complete, so a failing parse may leave some of
// them changed. Leading zeros keep an octet decimal (010 is ten).
static bool _parse_ipv4(const char32_t *p_text, int p_length, int p_start, uint8_t *r_ip) {
	if (p_start >= p_length || p_text[p_start] == '.') {
		return false;
	}

	int field = 0;
	uint32_t value = 0;
	for (int i = p_start; i < p_length; i++) {
		const char32_t c = p_text[i];
		if (is_digit(c)) {
			value = value * 10 + uint32_t(c - '0');
			if (value > 255) {
				return false;
			}
		} else if (c == '.') {
			r_ip[field++] = uint8_t(value);
			value = 0;
			if (field == 4) {
				return false; // A fifth octet would follow.
			}
			// Rejects a trailing '.' and empty octets between dots.
			if (i + 1 >= p_length || !is_digit(p_text[i + 1])) {
				return false;
			}
		} else {
			return false;
		}
	}
	r_ip[field] = uint8_t(value);
	return field == 3;
}

// Reads IPv6 text into 16 bytes, zeroed first. "::" stands for a run of
// zero groups at most once; a dotted tail is only taken in the IPv4-mapped
// form (zero groups, then ffff, then a.b.c.d).
static bool _parse_ipv6(const char32_t *p_text, int p_length, uint8_t *r_ip) {
	memset(r_ip, 0, 16);
	if (p_length == 0) {
		return false;
	}

	uint16_t groups[IPV6_GROUPS] = {};
	int count = 0;
	// Number of groups before the zero run, -1 without "::".
	int marker = -1;
	int i = 0;

	if (p_text[0] == ':') {
		if (p_length < 2 || p_text[1] != ':') {
			return false;
		}
		// A leading "::" is a zero group of its own, so it always stands for
		// at least one zero group.
		groups[count++] = 0;
		marker = count;
		i = 2;
	}

	while (i < p_length) {
		// A group begins here.
		const int group_start = i;
		uint32_t value = 0;
		int digits = 0;
		while (i < p_length && is_hex_digit(p_text[i])) {
			if (digits == MAX_GROUP_DIGITS) {
				return false;
			}
			value = (value << 4) | uint32_t(_hex_value(p_text[i]));
			digits++;
			i++;
		}

		if (i < p_length && p_text[i] == '.') {
			// The characters before the '.' were read as a group, so the
			// first octet can take at most three of its four places.
			if (digits == MAX_GROUP_DIGITS) {
				return false;
			}
			const int dotted = count;
			if (dotted == 0 || groups[dotted - 1] != 0xFFFF) {
				return false;
			}
			for (int k = 0; k < dotted - 1; k++) {
				if (groups[k] != 0) {
					return false;
				}
			}
			// The tail fills groups 7 and 8, so the ffff group must end up as
			// group 6: that holds when a "::" comes before the ffff group and
			// the groups fit, and otherwise only when six groups precede the
			// tail. A "::" between ffff and the tail cannot be skipped over:
			// ffff::1.2.3.4 names a different address, not ::ffff:1.2.3.4.
			if (dotted > 6 || ((marker < 0 || marker == dotted) && dotted != 6)) {
				return false;
			}
			memset(r_ip, 0, 10);
			r_ip[10] = 0xFF;
			r_ip[11] = 0xFF;
			return _parse_ipv4(p_text, p_length, group_start, r_ip + 12);
		}

		// An empty group: a ':' where a group should begin (a third colon in
		// a row), or a character that is neither a digit nor a separator.
		if (digits == 0 || count == IPV6_GROUPS) {
			return false;
		}
		groups[count++] = uint16_t(value);

		if (i == p_length) {
			break;
		}
		if (p_text[i] != ':') {
			return false;
		}
		i++;
		if (i < p_length && p_text[i] == ':') {
			if (marker >= 0 || count == IPV6_GROUPS) {
				return false;
			}
			marker = count;
			i++;
			continue; // "::" may end the text.
		}
		if (i == p_length || count == IPV6_GROUPS) {
			return false; // A trailing ':', or a ninth group.
		}
	}

	if (marker < 0) {
		if (count != IPV6_GROUPS) {
			return false;
		}
		marker = count;
	}

	// The groups after the marker go to the end; the gap stays zero. With
	// eight groups already the marker stands for no group.
	uint16_t laid_out[IPV6_GROUPS] = {};
	for (int k = 0; k < marker; k++) {
		laid_out[k] = groups[k];
	}
	const int after = count - marker;
	for (int k = 0; k < after; k++) {
		laid_out[IPV6_GROUPS - after + k] = groups[marker + k];
	}
	for (int k = 0; k < IPV6_GROUPS; k++) {
		r_ip[k * 2] = uint8_t(laid_out[k] >> 8);
		r_ip[k * 2 + 1] = uint8_t(laid_out[k] & 0xFF);
	}
	return true;
}

namespace {
enum class AddressParse {
	OK,
	TOO_LONG,
	BAD_IPV4,
	BAD_IPV6,
};
}

// The text rules shared by the constructor and the validity test; r_ip must
// start zeroed.
static AddressParse _parse_address(const String &p_text, uint8_t *r_ip) {
	const int length = p_text.length();
	if (length > MAX_ADDRESS_TEXT) {
		return AddressParse::TOO_LONG;
	}
	const char32_t *text = p_text.get_data();
	bool has_colon = false;
	for (int i = 0; i < length; i++) {
		if (text[i] == ':') {
			has_colon = true;
			break;
		}
	}
	if (!has_colon) {
		if (length > MAX_IPV4_TEXT) {
			return AddressParse::TOO_LONG;
		}
		r_ip[10] = 0xFF;
		r_ip[11] = 0xFF;
		return _parse_ipv4(text, length, 0, r_ip + 12) ? AddressParse::OK : AddressParse::BAD_IPV4;
	}
	return _parse_ipv6(text, length, r_ip) ? AddressParse::OK : AddressParse::BAD_IPV6;
}

IPAddress::IPAddress(const String &p_text) {
	if (p_text == "*") {
		wildcard = true;
		return;
	}
	switch (_parse_address(p_text, field8)) {
		case AddressParse::OK:
			valid = true;
			break;
		case AddressParse::TOO_LONG:
			ERR_PRINT("Invalid IP address.");
			break;
		case AddressParse::BAD_IPV4:
			ERR_PRINT("Invalid IPv4 address: " + p_text);
			break;
		case AddressParse::BAD_IPV6:
			ERR_PRINT("Invalid IPv6 address: " + p_text);
			break;
	}
}

IPAddress::IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, bool p_is_v6) {
	valid = true;
	if (!p_is_v6) {
		field8[10] = 0xFF;
		field8[11] = 0xFF;
		field8[12] = uint8_t(p_a & 0xFF);
		field8[13] = uint8_t(p_b & 0xFF);
		field8[14] = uint8_t(p_c & 0xFF);
		field8[15] = uint8_t(p_d & 0xFF);
		return;
	}
	const uint32_t words[4] = { p_a, p_b, p_c, p_d };
	for (int i = 0; i < 4; i++) {
		field8[i * 4 + 0] = uint8_t(words[i] >> 24);
		field8[i * 4 + 1] = uint8_t((words[i] >> 16) & 0xFF);
		field8[i * 4 + 2] = uint8_t((words[i] >> 8) & 0xFF);
		field8[i * 4 + 3] = uint8_t(words[i] & 0xFF);
	}
}

void IPAddress::clear() {
	memset(field8, 0, sizeof(field8));
	valid = false;
	wildcard = false;
}

void IPAddress::set_ipv4(const uint8_t *p_ip) {
	clear();
	valid = true;
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	memcpy(field8 + 12, p_ip, 4);
}

void IPAddress::set_ipv6(const uint8_t *p_buf) {
	clear();
	valid = true;
	memcpy(field8, p_buf, 16);
}

const uint8_t *IPAddress::get_ipv4() const {
	ERR_FAIL_COND_V_MSG(!is_ipv4(), field8 + 12, "IPv4 requested, but current IP is IPv6.");
	return field8 + 12;
}

bool IPAddress::is_ipv4() const {
	for (int i = 0; i < 10; i++) {
		if (field8[i] != 0) {
			return false;
		}
	}
	return field8[10] == 0xFF && field8[11] == 0xFF;
}

bool IPAddress::operator==(const IPAddress &p_other) const {
	if (!valid || !p_other.valid) {
		return false;
	}
	return memcmp(field8, p_other.field8, sizeof(field8)) == 0;
}

IPAddress::operator String() const {
	if (wildcard) {
		return "*";
	}
	if (!valid) {
		return String();
	}
	String text;
	if (is_ipv4()) {
		for (int i = 12; i < 16; i++) {
			if (i > 12) {
				text += ".";
			}
			text += itos(field8[i]);
		}
		return text;
	}
	for (int i = 0; i < IPV6_GROUPS; i++) {
		if (i > 0) {
			text += ":";
		}
		const uint32_t group = (uint32_t(field8[i * 2]) << 8) | field8[i * 2 + 1];
		text += String::num_int64(group, 16);
	}
	return text;
}

bool IPAddress::is_valid_ip_address(const String &p_text) {
	uint8_t scratch[16] = {};
	return _parse_address(p_text, scratch) == AddressParse::OK;
}
