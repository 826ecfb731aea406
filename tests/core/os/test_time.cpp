#include "core/os/time.h"

#include "core/io/file_test_support.h"
#include "core/object/object_test_utils.h"
#include "core/variant/variant_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A test OS with a fixed clock reading.
class ClockOS : public TestOS {
public:
	DateTime get_datetime(bool p_utc) const override {
		DateTime dt;
		dt.year = 2024;
		dt.month = 3;
		dt.day = 9;
		dt.weekday = 6;
		dt.hour = p_utc ? 4 : 5;
		dt.minute = 6;
		dt.second = 7;
		dt.dst = !p_utc;
		return dt;
	}
	TimeZoneInfo get_time_zone_info() const override {
		TimeZoneInfo info;
		info.bias = 60;
		info.name = "Central European";
		return info;
	}
	double get_unix_time() const override { return 1709956567.25; }
	uint64_t get_ticks_usec() const override { return 123456789; }
};

std::string value_text(const Variant &p_value) {
	return utf8(String(p_value));
}

// "key=value" pairs in the dictionary's order.
std::string entries(const Dictionary &p_dict) {
	std::string out;
	for (const auto &E : p_dict) {
		out += (out.empty() ? "" : " ") + value_text(E.key()) + "=" + value_text(E.value());
	}
	return out;
}

Dictionary dict(std::initializer_list<std::pair<const char *, Variant>> p_entries) {
	Dictionary d;
	for (const auto &[key, value] : p_entries) {
		d[key] = value;
	}
	return d;
}

class TimeTest : public testing::Test {
protected:
	Time *time = nullptr;

	void SetUp() override {
		object_test_setup();
		time = memnew(Time);
	}
	void TearDown() override { memdelete(time); }
};

TEST_F(TimeTest, UnixTimeToCalendar) {
	struct Case {
		int64_t unix_time;
		const char *datetime;
		int weekday;
	};
	const Case cases[] = {
		{ 0, "1970-01-01T00:00:00", 4 },
		{ -1, "1969-12-31T23:59:59", 3 },
		{ 11016 * 86400, "2000-02-29T00:00:00", 2 },
		{ 1234567890, "2009-02-13T23:31:30", 5 },
		{ 47540LL * 86400 + 86399, "2100-02-28T23:59:59", 0 },
		{ 47541LL * 86400, "2100-03-01T00:00:00", 1 },
		{ -719528LL * 86400, "0000-01-01T00:00:00", 6 },
		{ -719528LL * 86400 - 1, "-001-12-31T23:59:59", 5 },
		{ std::numeric_limits<int64_t>::max(), "292277026596-12-04T15:30:07", 0 },
		{ std::numeric_limits<int64_t>::min(), "-292277022657-01-27T08:29:52", 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.datetime);
		EXPECT_EQ(utf8(time->get_datetime_string_from_unix_time(c.unix_time)), c.datetime);
		const std::string datetime = c.datetime;
		const size_t t = datetime.find('T');
		EXPECT_EQ(utf8(time->get_datetime_string_from_unix_time(c.unix_time, true)), datetime.substr(0, t) + " " + datetime.substr(t + 1));
		EXPECT_EQ(utf8(time->get_date_string_from_unix_time(c.unix_time)), datetime.substr(0, t));
		EXPECT_EQ(utf8(time->get_time_string_from_unix_time(c.unix_time)), datetime.substr(t + 1));
		EXPECT_EQ(int(time->get_datetime_dict_from_unix_time(c.unix_time)["weekday"]), c.weekday);
	}

	EXPECT_EQ(entries(time->get_datetime_dict_from_unix_time(1234567890)), "year=2009 month=2 day=13 weekday=5 hour=23 minute=31 second=30");
	EXPECT_EQ(entries(time->get_date_dict_from_unix_time(-1)), "year=1969 month=12 day=31 weekday=3");
	EXPECT_EQ(entries(time->get_time_dict_from_unix_time(-1)), "hour=23 minute=59 second=59");
	EXPECT_EQ(time->get_datetime_dict_from_unix_time(0)["year"].get_type(), Variant::INT);
}

TEST_F(TimeTest, CalendarToUnixTime) {
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(dict({ { "year", 2024 }, { "month", 2 }, { "day", 29 } })), 19782 * 86400);
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(dict({ { "year", 2009 }, { "month", 2 }, { "day", 13 }, { "hour", 23 }, { "minute", 31 }, { "second", 30 } })), 1234567890);
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(dict({ { "year", 0 } })), -719528LL * 86400);
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(dict({ { "year", -1 }, { "month", 12 }, { "day", 31 }, { "hour", 23 }, { "minute", 59 }, { "second", 59 } })), -719528LL * 86400 - 1);
	// Keys that are not fields, and missing ones, give the epoch.
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(dict({ { "weekday", 3 }, { "dst", true }, { "color", "red" } })), 0);
	EXPECT_EQ(utf8(time->get_datetime_string_from_datetime_dict(dict({ { "minute", 5 } }), false)), "1970-01-01T00:05:00");
	// Values are read as integers: floats truncated, numeric text parsed.
	EXPECT_EQ(utf8(time->get_datetime_string_from_datetime_dict(dict({ { "year", 5.9 }, { "month", "3" }, { "day", 7 } }), true)), "0005-03-07 00:00:00");
	EXPECT_EQ(utf8(time->get_datetime_string_from_datetime_dict(dict({ { "year", 10000 } }), false)), "10000-01-01T00:00:00");
	EXPECT_EQ(utf8(time->get_datetime_string_from_datetime_dict(dict({ { "year", -5 } }), false)), "-005-01-01T00:00:00");
}

TEST_F(TimeTest, FieldsOutOfRangeAreRefused) {
	struct Case {
		Dictionary datetime;
		const char *condition;
		const char *message;
	};
	const Case cases[] = {
		{ dict({ { "month", 0 } }), "month == 0", "Invalid month value of: 0, months are 1-indexed and cannot be 0. See the Time.Month enum for valid values." },
		{ dict({ { "month", -3 } }), "month < 0", "Invalid month value of: -3." },
		{ dict({ { "month", 13 } }), "month > 12", "Invalid month value of: 13. See the Time.Month enum for valid values." },
		{ dict({ { "hour", 24 } }), "hour > 23", "Invalid hour value of: 24." },
		{ dict({ { "hour", -1 } }), "hour < 0", "Invalid hour value of: -1." },
		{ dict({ { "minute", 60 } }), "minute > 59", "Invalid minute value of: 60." },
		{ dict({ { "minute", -1 } }), "minute < 0", "Invalid minute value of: -1." },
		{ dict({ { "second", 60 } }), "second > 59", "Invalid second value of: 60 (leap seconds are not supported)." },
		{ dict({ { "second", -2 } }), "second < 0", "Invalid second value of: -2." },
		{ dict({ { "day", 0 } }), "day == 0", "Invalid day value of: 0, days are 1-indexed and cannot be 0." },
		{ dict({ { "day", -4 } }), "day < 0", "Invalid day value of: -4." },
		{ dict({ { "year", 2023 }, { "month", 2 }, { "day", 29 } }), "day > days_in_this_month", "Invalid day value of: 29 which is larger than the maximum for this month, 28." },
		{ dict({ { "year", 2100 }, { "month", 2 }, { "day", 29 } }), "day > days_in_this_month", "Invalid day value of: 29 which is larger than the maximum for this month, 28." },
		{ dict({ { "month", 4 }, { "day", 31 } }), "day > days_in_this_month", "Invalid day value of: 31 which is larger than the maximum for this month, 30." },
		// The month is checked before the day.
		{ dict({ { "month", 0 }, { "day", 0 } }), "month == 0", "Invalid month value of: 0, months are 1-indexed and cannot be 0. See the Time.Month enum for valid values." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.message);
		int64_t unix_time = -1;
		EXPECT_EQ(reports_of([&] { unix_time = time->get_unix_time_from_datetime_dict(c.datetime); }),
				std::vector<std::string>({ std::string("get_unix_time_from_datetime_dict|Condition \"") + c.condition + "\" is true. Returning: 0|" + c.message }));
		EXPECT_EQ(unix_time, 0);
		String formatted = "x";
		EXPECT_EQ(reports_of([&] { formatted = time->get_datetime_string_from_datetime_dict(c.datetime, false); }),
				std::vector<std::string>({ std::string("get_datetime_string_from_datetime_dict|Condition \"") + c.condition + "\" is true. Returning: \"\"|" + c.message }));
		EXPECT_TRUE(formatted.is_empty());
	}

	EXPECT_EQ(reports_of([&] { EXPECT_EQ(time->get_unix_time_from_datetime_dict(Dictionary()), 0); }),
			std::vector<std::string>({ "get_unix_time_from_datetime_dict|Condition \"p_datetime.is_empty()\" is true. Returning: 0|Invalid datetime Dictionary: Dictionary is empty" }));
	EXPECT_EQ(reports_of([&] { EXPECT_TRUE(time->get_datetime_string_from_datetime_dict(Dictionary(), true).is_empty()); }),
			std::vector<std::string>({ "get_datetime_string_from_datetime_dict|Condition \"p_datetime.is_empty()\" is true. Returning: \"\"|Invalid datetime Dictionary: Dictionary is empty." }));
}

TEST_F(TimeTest, ExtremeYears) {
	// The last and first years whose every second fits 64-bit Unix time.
	const int64_t top = 292277026595;
	const int64_t bottom = -292277022656;
	for (int64_t year : { top, bottom }) {
		const int64_t unix_time = time->get_unix_time_from_datetime_dict(dict({ { "year", year }, { "month", 12 }, { "day", 31 }, { "hour", 23 }, { "minute", 59 }, { "second", 59 } }));
		EXPECT_EQ(int64_t(time->get_datetime_dict_from_unix_time(unix_time)["year"]), year);
	}
	// Beyond them, and for every year whose day count overflows, the Unix
	// time cannot be represented: refused, not wrapped.
	for (int64_t year : { top + 2, bottom - 1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min() }) {
		SCOPED_TRACE(year);
		int64_t unix_time = -1;
		const std::vector<std::string> reports = reports_of([&] { unix_time = time->get_unix_time_from_datetime_dict(dict({ { "year", year } })); });
		EXPECT_EQ(reports, std::vector<std::string>({ "get_unix_time_from_datetime_dict|Condition \"year_out_of_range\" is true. Returning: 0|Invalid year value of: " + std::to_string(year) + ", which lies outside the range of Unix time." }));
		EXPECT_EQ(unix_time, 0);
	}
	// Formatting needs no Unix time.
	EXPECT_EQ(utf8(time->get_datetime_string_from_datetime_dict(dict({ { "year", std::numeric_limits<int64_t>::min() } }), false)), "-9223372036854775808-01-01T00:00:00");
}

// The two conversions are inverse for every valid date: sampled every 9973
// days, plus both sides of every February end, from year -1000000 to
// 1000000.
TEST_F(TimeTest, ConversionsAreInverse) {
	const int64_t first_day = -366000000LL;
	const int64_t last_day = 364500000LL;
	int checked = 0;
	auto check = [&](int64_t p_unix_time) {
		const Dictionary datetime = time->get_datetime_dict_from_unix_time(p_unix_time);
		const int64_t back = time->get_unix_time_from_datetime_dict(datetime);
		if (back != p_unix_time) {
			ADD_FAILURE() << p_unix_time << " came back as " << back << " via " << entries(datetime);
			return false;
		}
		checked++;
		return true;
	};
	for (int64_t day = first_day; day <= last_day; day += 9973) {
		if (!check(day * 86400 + (day % 86400 + 86400) % 86400)) {
			break;
		}
	}
	for (int64_t year = -1000000; year <= 1000000; year += 997) {
		const int64_t march_first = time->get_unix_time_from_datetime_dict(dict({ { "year", year }, { "month", 3 } }));
		if (!check(march_first) || !check(march_first - 1)) {
			break;
		}
		const bool leap = int(time->get_datetime_dict_from_unix_time(march_first - 1)["day"]) == 29;
		EXPECT_EQ(leap, year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) << year;
	}
	EXPECT_GT(checked, 70000);
}

TEST_F(TimeTest, ParsesISO8601Texts) {
	struct Case {
		const char *text;
		const char *fields;
		int64_t unix_time;
	};
	const Case cases[] = {
		{ "2024-05-13T07:08:09", "year=2024 month=5 day=13 weekday=1 hour=7 minute=8 second=9", 1715584089 },
		{ "2024-05-13 07:08:09", "year=2024 month=5 day=13 weekday=1 hour=7 minute=8 second=9", 1715584089 },
		// Fractions, "Z" and offsets after the seconds are ignored.
		{ "2024-05-13T07:08:09.750+02:00", "year=2024 month=5 day=13 weekday=1 hour=7 minute=8 second=9", 1715584089 },
		{ "07:08:09+02:00", "year=1970 month=1 day=1 weekday=4 hour=7 minute=8 second=9", 25689 },
		{ "2024-05-13", "year=2024 month=5 day=13 weekday=1 hour=0 minute=0 second=0", 1715558400 },
		{ "-0044-03-15", "year=-44 month=3 day=15 weekday=4 hour=0 minute=0 second=0", -63549360000 },
		// Nothing to find after the first character: the epoch, no error.
		{ "hello", "year=1970 month=1 day=1 weekday=4 hour=0 minute=0 second=0", 0 },
		{ "", "year=1970 month=1 day=1 weekday=4 hour=0 minute=0 second=0", 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		std::vector<std::string> reports = reports_of([&] {
			EXPECT_EQ(entries(time->get_datetime_dict_from_datetime_string(c.text, true)), c.fields);
			EXPECT_EQ(time->get_unix_time_from_datetime_string(c.text), c.unix_time);
		});
		EXPECT_TRUE(reports.empty());
	}
	EXPECT_EQ(entries(time->get_datetime_dict_from_datetime_string("2024-05-13T07:08:09", false)), "year=2024 month=5 day=13 hour=7 minute=8 second=9");
}

TEST_F(TimeTest, ParsedFieldsAreNotCheckedUntilConverted) {
	// The weekday counts the whole of 2024 for month 13, then 44 days.
	EXPECT_EQ(entries(time->get_datetime_dict_from_datetime_string("2024-13-45T25:61:61", true)), "year=2024 month=13 day=45 weekday=5 hour=25 minute=61 second=61");
	// The month is kept as a byte.
	EXPECT_EQ(entries(time->get_datetime_dict_from_datetime_string("2024-300-01", true)), "year=2024 month=44 day=1 weekday=3 hour=0 minute=0 second=0");
	EXPECT_EQ(reports_of([&] { EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-13-45T25:61:61"), 0); }),
			std::vector<std::string>({ "get_unix_time_from_datetime_string|Condition \"month > 12\" is true. Returning: 0|Invalid month value of: 13. See the Time.Month enum for valid values." }));
	// The most negative 32-bit year is negated without overflow.
	EXPECT_EQ(int64_t(time->get_datetime_dict_from_datetime_string("-2147483648-01-01", false)["year"]), 2147483648LL);
}

TEST_F(TimeTest, UnreadableTextsAreReported) {
	struct Case {
		const char *text;
		const char *size_check;
		const char *message;
	};
	const Case cases[] = {
		{ "12:30", "array.size() < 3", "Invalid ISO 8601 time string." },
		{ "2024-05", "array.size() < 3", "Invalid ISO 8601 date string." },
		{ "2024-05-13T12", "array.size() < 3", "Invalid ISO 8601 time string." },
		{ "xT07:08:09", "array.size() < 3", "Invalid ISO 8601 date string." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(reports_of([&] { EXPECT_TRUE(time->get_datetime_dict_from_datetime_string(c.text, true).is_empty()); }),
				std::vector<std::string>({ std::string("get_datetime_dict_from_datetime_string|Condition \"") + c.size_check + "\" is true. Returning: Dictionary()|" + c.message }));
		EXPECT_EQ(reports_of([&] { EXPECT_EQ(time->get_unix_time_from_datetime_string(c.text), -1); }),
				std::vector<std::string>({ std::string("get_unix_time_from_datetime_string|Condition \"") + c.size_check + "\" is true. Returning: -1|" + c.message }));
	}
}

TEST_F(TimeTest, OffsetStrings) {
	const std::pair<int64_t, const char *> cases[] = {
		{ 0, "+00:00" },
		{ -90, "-01:30" },
		{ 330, "+05:30" },
		{ 6000, "+100:00" },
		{ std::numeric_limits<int64_t>::min(), "-153722867280912930:08" },
	};
	for (const auto &[minutes, expected] : cases) {
		EXPECT_EQ(utf8(time->get_offset_string_from_offset_minutes(minutes)), expected);
	}
}

TEST_F(TimeTest, SystemClockForms) {
	ClockOS os;
	EXPECT_EQ(entries(time->get_datetime_dict_from_system()), "year=2024 month=3 day=9 weekday=6 hour=5 minute=6 second=7 dst=true");
	EXPECT_EQ(entries(time->get_datetime_dict_from_system(true)), "year=2024 month=3 day=9 weekday=6 hour=4 minute=6 second=7 dst=false");
	EXPECT_EQ(entries(time->get_date_dict_from_system()), "year=2024 month=3 day=9 weekday=6");
	EXPECT_EQ(entries(time->get_time_dict_from_system(true)), "hour=4 minute=6 second=7");
	EXPECT_EQ(utf8(time->get_datetime_string_from_system()), "2024-03-09T05:06:07");
	EXPECT_EQ(utf8(time->get_datetime_string_from_system(true, true)), "2024-03-09 04:06:07");
	EXPECT_EQ(utf8(time->get_date_string_from_system()), "2024-03-09");
	EXPECT_EQ(utf8(time->get_time_string_from_system(true)), "04:06:07");
	EXPECT_EQ(entries(time->get_time_zone_from_system()), "bias=60 name=Central European");
	EXPECT_EQ(time->get_unix_time_from_system(), 1709956567.25);
	EXPECT_EQ(time->get_ticks_usec(), 123456789u);
	EXPECT_EQ(time->get_ticks_msec(), 123456u);
}

TEST_F(TimeTest, RegistersItsEnumerations) {
	Time::initialize_class();
	const VLType *type = Time::get_vltype_static();
	const VLType::EnumInfo *const *month = type->get_enum_map(true).get_or_null(StringName("Month"));
	const VLType::EnumInfo *const *weekday = type->get_enum_map(true).get_or_null(StringName("Weekday"));
	ASSERT_NE(month, nullptr);
	ASSERT_NE(weekday, nullptr);
	EXPECT_EQ((*month)->constants.size(), 12u);
	EXPECT_EQ((*weekday)->constants.size(), 7u);
	EXPECT_FALSE((*month)->is_bitfield);
	EXPECT_EQ(type->get_constant_map(true)[StringName("MONTH_JANUARY")], 1);
	EXPECT_EQ(type->get_constant_map(true)[StringName("MONTH_DECEMBER")], 12);
	EXPECT_EQ(type->get_constant_map(true)[StringName("WEEKDAY_SUNDAY")], 0);
	EXPECT_EQ(type->get_constant_map(true)[StringName("WEEKDAY_SATURDAY")], 6);
}

// The script surface: every method bound in order, const, with its
// argument and result types and its trailing defaults.
TEST_F(TimeTest, BindsItsMethodsForScripts) {
	ClassDB::register_class<Time>();
	const Variant::Type I = Variant::INT, B = Variant::BOOL, S = Variant::STRING, D = Variant::DICTIONARY, F = Variant::FLOAT;
	struct Case {
		const char *name;
		std::vector<Variant::Type> arguments;
		Variant::Type result;
		std::vector<Variant> defaults;
	};
	const Case cases[] = {
		{ "get_datetime_dict_from_unix_time", { I }, D, {} },
		{ "get_date_dict_from_unix_time", { I }, D, {} },
		{ "get_time_dict_from_unix_time", { I }, D, {} },
		{ "get_datetime_string_from_unix_time", { I, B }, S, { false } },
		{ "get_date_string_from_unix_time", { I }, S, {} },
		{ "get_time_string_from_unix_time", { I }, S, {} },
		{ "get_datetime_dict_from_datetime_string", { S, B }, D, {} },
		{ "get_datetime_string_from_datetime_dict", { D, B }, S, {} },
		{ "get_unix_time_from_datetime_dict", { D }, I, {} },
		{ "get_unix_time_from_datetime_string", { S }, I, {} },
		{ "get_offset_string_from_offset_minutes", { I }, S, {} },
		{ "get_datetime_dict_from_system", { B }, D, { false } },
		{ "get_date_dict_from_system", { B }, D, { false } },
		{ "get_time_dict_from_system", { B }, D, { false } },
		{ "get_datetime_string_from_system", { B, B }, S, { false, false } },
		{ "get_date_string_from_system", { B }, S, { false } },
		{ "get_time_string_from_system", { B }, S, { false } },
		{ "get_time_zone_from_system", {}, D, {} },
		{ "get_unix_time_from_system", {}, F, {} },
		{ "get_ticks_msec", {}, I, {} },
		{ "get_ticks_usec", {}, I, {} },
	};

	List<MethodInfo> methods;
	ClassDB::get_method_list("Time", &methods, true);
	ASSERT_EQ(methods.size(), std::size(cases));
	auto method = methods.begin();
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(utf8(method->name), c.name) << "bound in order";
		EXPECT_TRUE(method->flags & METHOD_FLAG_CONST);
		EXPECT_EQ(method->return_value.type, c.result);
		std::vector<Variant::Type> arguments;
		for (int64_t i = 0; i < method->arguments.size(); i++) {
			arguments.push_back(method->arguments[i].type);
		}
		EXPECT_EQ(arguments, c.arguments);
		EXPECT_EQ(std_vector(method->default_arguments), c.defaults);
		++method;
	}
}

// Calls by name, as scripts make them: omitted trailing arguments take
// their defaults; an argument without a default must be given.
TEST_F(TimeTest, CallsByName) {
	ClassDB::register_class<Time>();
	ClockOS os;
	struct Case {
		const char *name;
		std::vector<Variant> arguments;
		const char *result;
	};
	const Case cases[] = {
		{ "get_datetime_dict_from_unix_time", { -1 }, "{ \"year\": 1969, \"month\": 12, \"day\": 31, \"weekday\": 3, \"hour\": 23, \"minute\": 59, \"second\": 59 }" },
		{ "get_date_dict_from_unix_time", { 0 }, "{ \"year\": 1970, \"month\": 1, \"day\": 1, \"weekday\": 4 }" },
		{ "get_time_dict_from_unix_time", { 3661 }, "{ \"hour\": 1, \"minute\": 1, \"second\": 1 }" },
		{ "get_datetime_string_from_unix_time", { 951782400 }, "2000-02-29T00:00:00" },
		{ "get_datetime_string_from_unix_time", { 951782400, true }, "2000-02-29 00:00:00" },
		{ "get_date_string_from_unix_time", { 951782400 }, "2000-02-29" },
		{ "get_time_string_from_unix_time", { 45296 }, "12:34:56" },
		{ "get_datetime_dict_from_datetime_string", { "2024-02-29T07:08:09", true }, "{ \"year\": 2024, \"month\": 2, \"day\": 29, \"weekday\": 4, \"hour\": 7, \"minute\": 8, \"second\": 9 }" },
		{ "get_datetime_dict_from_datetime_string", { "2024-02-29T07:08:09", false }, "{ \"year\": 2024, \"month\": 2, \"day\": 29, \"hour\": 7, \"minute\": 8, \"second\": 9 }" },
		{ "get_datetime_string_from_datetime_dict", { dict({ { "year", 2024 }, { "month", 2 }, { "day", 29 } }), true }, "2024-02-29 00:00:00" },
		{ "get_unix_time_from_datetime_dict", { dict({ { "year", 2024 }, { "month", 2 }, { "day", 29 } }) }, "1709164800" },
		{ "get_unix_time_from_datetime_string", { "1970-01-02" }, "86400" },
		{ "get_offset_string_from_offset_minutes", { -90 }, "-01:30" },
		{ "get_datetime_dict_from_system", {}, "{ \"year\": 2024, \"month\": 3, \"day\": 9, \"weekday\": 6, \"hour\": 5, \"minute\": 6, \"second\": 7, \"dst\": true }" },
		{ "get_date_dict_from_system", { true }, "{ \"year\": 2024, \"month\": 3, \"day\": 9, \"weekday\": 6 }" },
		{ "get_time_dict_from_system", { true }, "{ \"hour\": 4, \"minute\": 6, \"second\": 7 }" },
		{ "get_datetime_string_from_system", {}, "2024-03-09T05:06:07" },
		{ "get_datetime_string_from_system", { true }, "2024-03-09T04:06:07" },
		{ "get_datetime_string_from_system", { true, true }, "2024-03-09 04:06:07" },
		{ "get_date_string_from_system", {}, "2024-03-09" },
		{ "get_time_string_from_system", {}, "05:06:07" },
		{ "get_time_string_from_system", { true }, "04:06:07" },
		{ "get_time_zone_from_system", {}, "{ \"bias\": 60, \"name\": \"Central European\" }" },
		{ "get_unix_time_from_system", {}, "1709956567.25" },
		{ "get_ticks_msec", {}, "123456" },
		{ "get_ticks_usec", {}, "123456789" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<const Variant *> pointers;
		for (const Variant &argument : c.arguments) {
			pointers.push_back(&argument);
		}
		Callable::CallError error;
		const Variant result = time->callp(c.name, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		EXPECT_EQ(value_text(result), c.result);
	}

	const Variant text = "2024-02-29T07:08:09";
	const Variant *only_text[] = { &text };
	Callable::CallError error;
	EXPECT_EQ(time->callp("get_datetime_dict_from_datetime_string", only_text, 1, error), Variant());
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);
	time->callp("get_unix_time_from_datetime_string", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
}

} // namespace

// The clock queries of the Time object, and what the OS base answers
// without a platform behind it.

class TimeClockTest : public FileTest {};

TEST_F(TimeClockTest, DateTimeTextOfTheSystemClock) {
	os->clock_stopped = true;
	EXPECT_EQ(text(time->get_datetime_string_from_system()), "2024-05-06T07:08:09");
	EXPECT_EQ(text(time->get_datetime_string_from_system(false, true)), "2024-05-06 07:08:09");
	EXPECT_EQ(time->get_ticks_usec(), 1234567u);
	EXPECT_EQ(time->get_ticks_msec(), 1234u);
	EXPECT_EQ(Time::get_singleton(), time);
}

TEST_F(TimeClockTest, OneTimeObjectIsTheSingleton) {
	Time *second = memnew(Time);
	EXPECT_EQ(Time::get_singleton(), time);
	EXPECT_TRUE(has_report(take_errors(), "Singleton for Time already exists."));
	memdelete(second);
	EXPECT_EQ(Time::get_singleton(), time);
}

TEST(OSBase, DefaultsWithoutAPlatform) {
	TestOS os;
	const OS::DateTime dt = os.get_datetime();
	EXPECT_EQ(dt.year, 0);
	EXPECT_EQ(dt.month, 0);
	EXPECT_EQ(text(os.get_temp_dir()), ".");
	// No project settings: the unnamed project's folder, which the base
	// puts in the current folder.
	EXPECT_EQ(text(os.get_user_data_dir()), ".");
	const auto start = std::chrono::steady_clock::now();
	os.delay_usec(2000);
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(2000));
}
