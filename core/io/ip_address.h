#pragma once

// IPAddress: an IPv4 or IPv6 host address value.

#include "core/string/ustring.h"

#include <cstdint>

// A host address as every network layer names it: IPv4 and IPv6 share one
// 16-byte form in network byte order, an IPv4 address being kept as the
// IPv4-mapped IPv6 address ::ffff:a.b.c.d. An address may instead stand for
// any address (the wildcard, text "*"); the wildcard is never valid.
//
// A plain value: copying is a byte copy, and failures to parse are printed
// and leave the address not valid.
class IPAddress {
	// The address in network byte order; the eight 16-bit groups of the
	// text form are read from it big-endian.
	uint8_t field8[16] = {};

	bool valid = false;
	bool wildcard = false;

public:
	// The default address: 16 zero bytes, neither valid nor a wildcard.
	IPAddress() = default;
	// Parses IPv4 dotted-quad or IPv6 text, or "*" for the wildcard. Text
	// that is not an address is reported and gives an address that is not
	// valid.
	IPAddress(const String &p_text);
	// Without p_is_v6, the IPv4 address made of the low bytes of the four
	// numbers; with it, the four numbers are the address's 32-bit words,
	// each most significant byte first.
	IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, bool p_is_v6 = false);

	void clear();

	// Both clear the address first and leave it valid.
	void set_ipv4(const uint8_t *p_ip);
	void set_ipv6(const uint8_t *p_buf);

	// The last four bytes; asking a non-IPv4 address reports it and still
	// returns them.
	const uint8_t *get_ipv4() const;
	const uint8_t *get_ipv6() const { return field8; }

	// Looks only at the bytes: an invalid address with the mapped prefix
	// still counts as IPv4.
	bool is_ipv4() const;
	bool is_valid() const { return valid; }
	bool is_wildcard() const { return wildcard; }

	// Equal only when both are valid and hold the same bytes, so two
	// wildcards (or two invalid addresses) are never equal.
	bool operator==(const IPAddress &p_other) const;
	bool operator!=(const IPAddress &p_other) const { return !(*this == p_other); }

	// "*" for the wildcard, empty when not valid, a.b.c.d for IPv4, and
	// otherwise all eight groups in lowercase hexadecimal.
	operator String() const;

	// Whether p_text is an IPv4 or IPv6 address text, without reporting
	// anything. "*" is not an address text here.
	static bool is_valid_ip_address(const String &p_text);
};
