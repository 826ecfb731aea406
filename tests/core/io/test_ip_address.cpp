#include "core/io/ip_address.h"

#include "../variant/variant_test_support.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The text a report shows: its message, or the error text when it has none.
std::string shown(const std::string &p_report) {
	const size_t last = p_report.rfind('|');
	const std::string message = p_report.substr(last + 1);
	if (!message.empty()) {
		return message;
	}
	const size_t first = p_report.find('|');
	return p_report.substr(first + 1, last - first - 1);
}

std::string hex_of(const uint8_t *p_bytes) {
	std::string out;
	char digits[3];
	for (int i = 0; i < 16; i++) {
		snprintf(digits, sizeof(digits), "%02x", p_bytes[i]);
		out += digits;
	}
	return out;
}

constexpr const char *MAPPED_1234 = "00000000000000000000ffff01020304";

} // namespace

TEST(IPAddress, ParsesPrintsAndReportsText) {
	struct Case {
		const char *text;
		bool valid;
		bool ipv4; // Checked for valid addresses only.
		const char *bytes; // Hex of the 16 bytes; checked for valid addresses only.
		const char *printed;
		const char *report; // Empty when nothing is reported.
	};
	const char *too_long = "Invalid IP address.";
	const Case cases[] = {
		// IPv4 dotted quads; leading zeros keep octets decimal.
		{ "1.2.3.4", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "01.02.03.004", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "001.002.003.004", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "010.0.0.255", true, true, "00000000000000000000ffff0a0000ff", "10.0.0.255", "" },
		{ "0.0.0.0", true, true, "00000000000000000000ffff00000000", "0.0.0.0", "" },
		{ "", false, false, nullptr, "", "Invalid IPv4 address: " },
		{ "256.1.1.1", false, false, nullptr, "", "Invalid IPv4 address: 256.1.1.1" },
		{ "1.2.3", false, false, nullptr, "", "Invalid IPv4 address: 1.2.3" },
		{ "1.2.3.4.", false, false, nullptr, "", "Invalid IPv4 address: 1.2.3.4." },
		{ "1..2.3", false, false, nullptr, "", "Invalid IPv4 address: 1..2.3" },
		{ "1.2.3.4.5", false, false, nullptr, "", "Invalid IPv4 address: 1.2.3.4.5" },
		{ ".1.2.3", false, false, nullptr, "", "Invalid IPv4 address: .1.2.3" },
		{ " 1.2.3.4", false, false, nullptr, "", "Invalid IPv4 address:  1.2.3.4" },
		{ "1.2.3.-4", false, false, nullptr, "", "Invalid IPv4 address: 1.2.3.-4" },
		{ "1.2.3.4x", false, false, nullptr, "", "Invalid IPv4 address: 1.2.3.4x" },
		{ "0001.002.003.004", false, false, nullptr, "", too_long },

		// IPv6: groups are printed in full, without leading zeros.
		{ "::", true, false, "00000000000000000000000000000000", "0:0:0:0:0:0:0:0", "" },
		{ "::1", true, false, "00000000000000000000000000000001", "0:0:0:0:0:0:0:1", "" },
		{ "FE80::0001", true, false, "fe800000000000000000000000000001", "fe80:0:0:0:0:0:0:1", "" },
		{ "1::", true, false, "00010000000000000000000000000000", "1:0:0:0:0:0:0:0", "" },
		{ "1:2::3", true, false, "00010002000000000000000000000003", "1:2:0:0:0:0:0:3", "" },
		{ "1:2:3:4:5:6:7::", true, false, "00010002000300040005000600070000", "1:2:3:4:5:6:7:0", "" },
		{ "::1:2:3:4:5:6:7", true, false, "00000001000200030004000500060007", "0:1:2:3:4:5:6:7", "" },
		{ "1::2:3:4:5:6:7:8", true, false, "00010002000300040005000600070008", "1:2:3:4:5:6:7:8", "" },
		{ "abcd:EF01:2345:6789:abcd:ef01:2345:6789", true, false, "abcdef0123456789abcdef0123456789", "abcd:ef01:2345:6789:abcd:ef01:2345:6789", "" },
		{ "::1:2:3:4:5:6:7:8", false, false, nullptr, "", "Invalid IPv6 address: ::1:2:3:4:5:6:7:8" },
		{ "1:2:3:4:5:6:7:8::", false, false, nullptr, "", "Invalid IPv6 address: 1:2:3:4:5:6:7:8::" },
		{ "1:2:3:4:5:6:7:8:9", false, false, nullptr, "", "Invalid IPv6 address: 1:2:3:4:5:6:7:8:9" },
		{ "1:2", false, false, nullptr, "", "Invalid IPv6 address: 1:2" },
		{ "1::2::3", false, false, nullptr, "", "Invalid IPv6 address: 1::2::3" },
		{ ":1::2", false, false, nullptr, "", "Invalid IPv6 address: :1::2" },
		{ ":", false, false, nullptr, "", "Invalid IPv6 address: :" },
		{ ":::", false, false, nullptr, "", "Invalid IPv6 address: :::" },
		{ "1:::2", false, false, nullptr, "", "Invalid IPv6 address: 1:::2" },
		{ "1:", false, false, nullptr, "", "Invalid IPv6 address: 1:" },
		{ "12345::", false, false, nullptr, "", "Invalid IPv6 address: 12345::" },
		{ "fe80::1%3", false, false, nullptr, "", "Invalid IPv6 address: fe80::1%3" },
		{ "fe80::1 ", false, false, nullptr, "", "Invalid IPv6 address: fe80::1 " },
		{ "abcd:ef01:2345:6789:abcd:ef01:2345:67890", false, false, nullptr, "", too_long },

		// A dotted tail only in the IPv4-mapped form.
		{ "::ffff:1.2.3.4", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "0::ffff:1.2.3.4", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "0:0:0:0:0:ffff:1.2.3.4", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "0:0:0:0:0:ffff::1.2.3.4", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "::FFFF:255.255.255.255", true, true, "00000000000000000000ffffffffffff", "255.255.255.255", "" },
		{ "0:0:0:0:0:ffff:102:304", true, true, MAPPED_1234, "1.2.3.4", "" },
		{ "0:0:0:0:0:0:ffff:1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: 0:0:0:0:0:0:ffff:1.2.3.4" },
		{ "::ffff:ffff:1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: ::ffff:ffff:1.2.3.4" },
		{ "ffff:1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: ffff:1.2.3.4" },
		{ "::ffff:1.2.3", false, false, nullptr, "", "Invalid IPv6 address: ::ffff:1.2.3" },
		{ "::ffff:1.2.3.256", false, false, nullptr, "", "Invalid IPv6 address: ::ffff:1.2.3.256" },
		{ "::1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: ::1.2.3.4" },
		{ "1::ffff:1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: 1::ffff:1.2.3.4" },
		{ "::ffff:0255.1.2.3", false, false, nullptr, "", "Invalid IPv6 address: ::ffff:0255.1.2.3" },
		{ "::ffff:1.2.3.4:5", false, false, nullptr, "", "Invalid IPv6 address: ::ffff:1.2.3.4:5" },
		// A "::" between ffff and the tail would have to stand for zero
		// groups; these name other addresses, not ::ffff:1.2.3.4.
		{ "ffff::1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: ffff::1.2.3.4" },
		{ "0:0:0:0:0:0::ffff:1.2.3.4", false, false, nullptr, "", "Invalid IPv6 address: 0:0:0:0:0:0::ffff:1.2.3.4" },

		// Too long, whatever the text.
		{ "1111111111111111111111111111111111111111", false, false, nullptr, "", too_long },
		{ "::ffff:1.2.3.4                          ", false, false, nullptr, "", too_long },
	};

	for (const Case &c : cases) {
		SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
		IPAddress address;
		const std::vector<std::string> reports = reports_of([&] { address = IPAddress(String(c.text)); });

		EXPECT_EQ(address.is_valid(), c.valid);
		EXPECT_FALSE(address.is_wildcard());
		EXPECT_EQ(utf8(String(address)), c.printed);
		if (c.valid) {
			EXPECT_EQ(address.is_ipv4(), c.ipv4);
			EXPECT_EQ(hex_of(address.get_ipv6()), c.bytes);
		}
		if (c.report[0] == '\0') {
			EXPECT_TRUE(reports.empty());
		} else {
			ASSERT_EQ(reports.size(), 1u);
			EXPECT_EQ(shown(reports[0]), c.report);
		}

		// The validity test follows the same rules and stays silent.
		bool is_address = false;
		EXPECT_TRUE(reports_of([&] { is_address = IPAddress::is_valid_ip_address(String(c.text)); }).empty());
		EXPECT_EQ(is_address, c.valid);
	}
}

TEST(IPAddress, WildcardIsNeverValidNorEqual) {
	IPAddress first;
	IPAddress second;
	const std::vector<std::string> reports = reports_of([&] {
		first = IPAddress(String("*"));
		second = IPAddress(String("*"));
	});
	EXPECT_TRUE(reports.empty());

	EXPECT_TRUE(first.is_wildcard());
	EXPECT_FALSE(first.is_valid());
	EXPECT_EQ(utf8(String(first)), "*");
	EXPECT_FALSE(first == second);
	EXPECT_FALSE(first == first);
	EXPECT_TRUE(first != second);
	EXPECT_EQ(hex_of(first.get_ipv6()), "00000000000000000000000000000000");

	// Not an address text for the validity test.
	EXPECT_FALSE(IPAddress::is_valid_ip_address(String("*")));
}

TEST(IPAddress, FourNumberConstructor) {
	// IPv4 takes only the low byte of each number.
	const IPAddress v4(0x1FF, 2, 0x103, 0xFFFFFF04);
	EXPECT_TRUE(v4.is_valid());
	EXPECT_TRUE(v4.is_ipv4());
	EXPECT_EQ(hex_of(v4.get_ipv6()), "00000000000000000000ffffff020304");
	EXPECT_EQ(utf8(String(v4)), "255.2.3.4");

	// IPv6 stores each number as a big-endian word.
	const IPAddress v6(0x20010DB8, 0, 0x00010002, 0xFFFF0001, true);
	EXPECT_TRUE(v6.is_valid());
	EXPECT_FALSE(v6.is_ipv4());
	EXPECT_EQ(hex_of(v6.get_ipv6()), "20010db80000000000010002ffff0001");
	EXPECT_EQ(utf8(String(v6)), "2001:db8:0:0:1:2:ffff:1");

	// Words that spell the mapped prefix make an IPv4 address.
	const IPAddress mapped(0, 0, 0xFFFF, 0x01020304, true);
	EXPECT_TRUE(mapped.is_ipv4());
	EXPECT_TRUE(mapped == IPAddress(1, 2, 3, 4));
}

TEST(IPAddress, GetIpv4) {
	IPAddress v4(String("10.20.30.40"));
	const uint8_t *bytes = nullptr;
	EXPECT_TRUE(reports_of([&] { bytes = v4.get_ipv4(); }).empty());
	EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{ 10, 20, 30, 40 }));

	// An IPv6 address reports and still hands back its last four bytes.
	IPAddress v6(String("fe80::a0b:c0d"));
	const std::vector<std::string> reports = reports_of([&] { bytes = v6.get_ipv4(); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(shown(reports[0]), "IPv4 requested, but current IP is IPv6.");
	EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{ 10, 11, 12, 13 }));
}

TEST(IPAddress, EqualityNeedsTwoValidAddresses) {
	EXPECT_TRUE(IPAddress(String("1.2.3.4")) == IPAddress(String("::ffff:1.2.3.4")));
	EXPECT_TRUE(IPAddress(String("::1")) == IPAddress(0, 0, 0, 1, true));
	EXPECT_FALSE(IPAddress(String("1.2.3.4")) == IPAddress(String("1.2.3.5")));
	EXPECT_FALSE(IPAddress(String("::1")) == IPAddress(String("1::")));

	// Same bytes, but only one side is valid.
	const IPAddress zero_v6(0, 0, 0, 0, true);
	EXPECT_FALSE(IPAddress() == zero_v6);
	EXPECT_FALSE(zero_v6 == IPAddress());
	EXPECT_TRUE(zero_v6 == IPAddress(String("::")));
	EXPECT_FALSE(IPAddress() == IPAddress());
}

TEST(IPAddress, SettersStartFromAClearAddress) {
	uint8_t v6_bytes[16];
	for (int i = 0; i < 16; i++) {
		v6_bytes[i] = uint8_t(0xA0 + i);
	}
	const uint8_t v4_bytes[4] = { 1, 2, 3, 4 };

	// set_ipv4 must not keep the upper bytes of a previous IPv6 address.
	IPAddress address;
	address.set_ipv6(v6_bytes);
	EXPECT_TRUE(address.is_valid());
	EXPECT_EQ(hex_of(address.get_ipv6()), "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
	address.set_ipv4(v4_bytes);
	EXPECT_TRUE(address.is_valid());
	EXPECT_TRUE(address.is_ipv4());
	EXPECT_EQ(hex_of(address.get_ipv6()), MAPPED_1234);

	// Both setters drop the wildcard flag.
	IPAddress any(String("*"));
	any.set_ipv6(v6_bytes);
	EXPECT_FALSE(any.is_wildcard());
	EXPECT_EQ(utf8(String(any)), "a0a1:a2a3:a4a5:a6a7:a8a9:aaab:acad:aeaf");

	address.clear();
	EXPECT_FALSE(address.is_valid());
	EXPECT_FALSE(address.is_wildcard());
	EXPECT_EQ(hex_of(address.get_ipv6()), "00000000000000000000000000000000");
	EXPECT_EQ(utf8(String(address)), "");
}

TEST(IPAddress, VariantHoldsTheText) {
	const struct {
		IPAddress address;
		const char *text;
	} cases[] = {
		{ IPAddress(String("::1")), "0:0:0:0:0:0:0:1" },
		{ IPAddress(192, 168, 0, 1), "192.168.0.1" },
		{ IPAddress(String("*")), "*" },
		{ IPAddress(), "" },
	};
	for (const auto &c : cases) {
		const Variant value(c.address);
		EXPECT_EQ(value.get_type(), Variant::STRING);
		EXPECT_EQ(utf8(String(value)), c.text);
	}
}
