#include "core/os/time.h"

#include "core/object/class_db.h"
#include "core/os/os.h"
#include "core/variant/variant.h"

Time *Time::singleton = nullptr;

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;
// Days from 0000-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_DAY = 719528;
constexpr int64_t UNIX_EPOCH_YEAR = 1970;

const uint8_t MONTH_DAYS_TABLE[2][12] = {
	{ 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
	{ 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
};

// The remainders ignore the sign: -4 and -400 are leap years, -100 is not.
bool is_leap_year(int64_t p_year) {
	return p_year % 4 == 0 && (p_year % 100 != 0 || p_year % 400 == 0);
}

// The day number of 1 January of the year, counted from 0000-01-01 as day 0.
// False when it does not fit 64 bits.
bool year_start_day(int64_t p_year, int64_t &r_day) {
	int64_t days = 0;
	if (__builtin_mul_overflow(p_year, int64_t(365), &days)) {
		return false;
	}
	int64_t leap_days = 0;
	if (p_year > 0) {
		// Years 0 to p_year - 1: year 0 is a leap year.
		const int64_t before = p_year - 1;
		leap_days = before / 4 - before / 100 + before / 400 + 1;
	} else {
		leap_days = p_year / 4 - p_year / 100 + p_year / 400;
	}
	return !__builtin_add_overflow(days, leap_days, &r_day);
}

// Sunday 0 to Saturday 6 of a day counted from the Unix epoch (a Thursday).
int64_t weekday_of_day(int64_t p_unix_day) {
	return ((p_unix_day + Time::WEEKDAY_THURSDAY) % 7 + 7) % 7;
}

// The calendar date of a Unix time. Every value of the 64-bit range has
// one: its year lies within about ±3e11, far from any overflow.
void date_of_unix_time(int64_t p_unix_time, int64_t &r_year, uint8_t &r_month, uint8_t &r_day, uint8_t &r_weekday) {
	// The floor of the division, in integers: exact for every time.
	int64_t unix_day = p_unix_time / SECONDS_PER_DAY;
	if (p_unix_time % SECONDS_PER_DAY < 0) {
		unix_day--;
	}
	r_weekday = uint8_t(weekday_of_day(unix_day));

	const int64_t day_number = unix_day + UNIX_EPOCH_DAY;
	// 146097 days make 400 years; the estimate is at most two years off.
	int64_t year = day_number * 400 / 146097;
	int64_t start = 0;
	year_start_day(year, start);
	while (start > day_number) {
		year--;
		year_start_day(year, start);
	}
	int64_t next_start = 0;
	while (year_start_day(year + 1, next_start) && next_start <= day_number) {
		year++;
		start = next_start;
	}

	int64_t day_of_year = day_number - start;
	const uint8_t *lengths = MONTH_DAYS_TABLE[is_leap_year(year)];
	uint8_t month = 0;
	while (day_of_year >= lengths[month]) {
		day_of_year -= lengths[month];
		month++;
	}
	r_year = year;
	r_month = uint8_t(month + 1);
	r_day = uint8_t(day_of_year + 1);
}

void time_of_unix_time(int64_t p_unix_time, uint8_t &r_hour, uint8_t &r_minute, uint8_t &r_second) {
	int64_t second_of_day = p_unix_time % SECONDS_PER_DAY;
	if (second_of_day < 0) {
		second_of_day += SECONDS_PER_DAY;
	}
	r_hour = uint8_t(second_of_day / 3600);
	r_minute = uint8_t(second_of_day / 60 % 60);
	r_second = uint8_t(second_of_day % 60);
}

// A wall-clock reading; the defaults are the Unix epoch.
struct DateTimeFields {
	int64_t year = UNIX_EPOCH_YEAR;
	int32_t month = 1;
	int32_t day = 1;
	int32_t hour = 0;
	int32_t minute = 0;
	int32_t second = 0;
};

DateTimeFields fields_from_dict(const Dictionary &p_datetime) {
	DateTimeFields fields;
	if (p_datetime.has("year")) {
		fields.year = int64_t(p_datetime["year"]);
	}
	if (p_datetime.has("month")) {
		fields.month = int(p_datetime["month"]);
	}
	if (p_datetime.has("day")) {
		fields.day = int(p_datetime["day"]);
	}
	if (p_datetime.has("hour")) {
		fields.hour = int(p_datetime["hour"]);
	}
	if (p_datetime.has("minute")) {
		fields.minute = int(p_datetime["minute"]);
	}
	if (p_datetime.has("second")) {
		fields.second = int(p_datetime["second"]);
	}
	return fields;
}

// The Unix time of valid fields; false when it does not fit 64 bits (years
// beyond about ±2.9e11).
bool unix_time_of(const DateTimeFields &p_fields, int64_t &r_unix_time) {
	int64_t day_number = 0;
	if (!year_start_day(p_fields.year, day_number)) {
		return false;
	}
	const uint8_t *lengths = MONTH_DAYS_TABLE[is_leap_year(p_fields.year)];
	int64_t day_of_year = p_fields.day - 1;
	for (int32_t m = 1; m < p_fields.month; m++) {
		day_of_year += lengths[m - 1];
	}
	int64_t seconds = 0;
	if (__builtin_add_overflow(day_number, day_of_year - UNIX_EPOCH_DAY, &day_number) ||
			__builtin_mul_overflow(day_number, SECONDS_PER_DAY, &seconds)) {
		return false;
	}
	return !__builtin_add_overflow(seconds, int64_t(p_fields.hour) * 3600 + int64_t(p_fields.minute) * 60 + p_fields.second, &r_unix_time);
}

String datetime_text(int64_t p_year, int64_t p_month, int64_t p_day, int64_t p_hour, int64_t p_minute, int64_t p_second, bool p_use_space) {
	const char *format = p_use_space ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02dT%02d:%02d:%02d";
	return vformat(format, p_year, p_month, p_day, p_hour, p_minute, p_second);
}

} // namespace

// The fields under the names their range checks report.
#define UNPACK_DATETIME_FIELDS(m_fields)      \
	const int64_t year = (m_fields).year;     \
	const int32_t month = (m_fields).month;   \
	const int32_t day = (m_fields).day;       \
	const int32_t hour = (m_fields).hour;     \
	const int32_t minute = (m_fields).minute; \
	const int32_t second = (m_fields).second

// The range checks, in order; the first that fails reports from the calling
// operation and makes it return m_ret. The month's length is looked up only
// once the month is known to be valid.
#define VALIDATE_DATETIME_FIELDS(m_ret)                                                                                                                           \
	ERR_FAIL_COND_V_MSG(month == 0, m_ret, "Invalid month value of: " + itos(month) + ", months are 1-indexed and cannot be 0. See the Time.Month enum for valid values."); \
	ERR_FAIL_COND_V_MSG(month < 0, m_ret, "Invalid month value of: " + itos(month) + ".");                                                                        \
	ERR_FAIL_COND_V_MSG(month > 12, m_ret, "Invalid month value of: " + itos(month) + ". See the Time.Month enum for valid values.");                             \
	ERR_FAIL_COND_V_MSG(hour > 23, m_ret, "Invalid hour value of: " + itos(hour) + ".");                                                                          \
	ERR_FAIL_COND_V_MSG(hour < 0, m_ret, "Invalid hour value of: " + itos(hour) + ".");                                                                           \
	ERR_FAIL_COND_V_MSG(minute > 59, m_ret, "Invalid minute value of: " + itos(minute) + ".");                                                                    \
	ERR_FAIL_COND_V_MSG(minute < 0, m_ret, "Invalid minute value of: " + itos(minute) + ".");                                                                     \
	ERR_FAIL_COND_V_MSG(second > 59, m_ret, "Invalid second value of: " + itos(second) + " (leap seconds are not supported).");                                   \
	ERR_FAIL_COND_V_MSG(second < 0, m_ret, "Invalid second value of: " + itos(second) + ".");                                                                     \
	ERR_FAIL_COND_V_MSG(day == 0, m_ret, "Invalid day value of: " + itos(day) + ", days are 1-indexed and cannot be 0.");                                         \
	ERR_FAIL_COND_V_MSG(day < 0, m_ret, "Invalid day value of: " + itos(day) + ".");                                                                              \
	const uint8_t days_in_this_month = MONTH_DAYS_TABLE[is_leap_year(year)][month - 1];                                                                           \
	ERR_FAIL_COND_V_MSG(day > days_in_this_month, m_ret, "Invalid day value of: " + itos(day) + " which is larger than the maximum for this month, " + itos(days_in_this_month) + ".")

// Reads p_datetime, an ISO 8601 date and time ("YYYY-MM-DDTHH:MM:SS", a space
// instead of the T, or either part alone) into `fields`; an unreadable text
// reports from the calling operation and makes it return m_ret. Anything
// after the seconds (fractions, "Z", an offset) is ignored.
#define PARSE_ISO8601_STRING(m_ret)                                                                                          \
	DateTimeFields fields;                                                                                                   \
	{                                                                                                                        \
		String date_text;                                                                                                    \
		String time_text;                                                                                                    \
		bool has_date = false;                                                                                               \
		bool has_time = false;                                                                                               \
		const char *separator = p_datetime.find_char('T') > 0 ? "T" : (p_datetime.find_char(' ') > 0 ? " " : nullptr); \
		if (separator != nullptr) {                                                                                          \
			const Vector<String> array = p_datetime.split(separator, true, 0);                                               \
			ERR_FAIL_COND_V_MSG(array.size() < 2, m_ret, "Invalid ISO 8601 date/time string.");                              \
			date_text = array[0];                                                                                            \
			time_text = array[1];                                                                                            \
			has_date = true;                                                                                                 \
			has_time = true;                                                                                                 \
		} else if (p_datetime.find_char('-', 1) != -1) {                                                                     \
			date_text = p_datetime;                                                                                          \
			has_date = true;                                                                                                 \
		} else if (p_datetime.find_char(':') > 0) {                                                                          \
			time_text = p_datetime;                                                                                          \
			has_time = true;                                                                                                 \
		}                                                                                                                    \
		if (has_date) {                                                                                                      \
			const Vector<int32_t> array = date_text.split_ints("-", false);                                                  \
			ERR_FAIL_COND_V_MSG(array.size() < 3, m_ret, "Invalid ISO 8601 date string.");                                   \
			fields.year = array[0];                                                                                          \
			fields.month = array[1];                                                                                         \
			fields.day = array[2];                                                                                           \
			if (p_datetime.find_char('-') == 0) {                                                                            \
				fields.year = -fields.year;                                                                                  \
			}                                                                                                                \
		}                                                                                                                    \
		if (has_time) {                                                                                                      \
			const Vector<int32_t> array = time_text.split_ints(":", false);                                                  \
			ERR_FAIL_COND_V_MSG(array.size() < 3, m_ret, "Invalid ISO 8601 time string.");                                   \
			fields.hour = array[0];                                                                                          \
			fields.minute = array[1];                                                                                        \
			fields.second = array[2];                                                                                        \
		}                                                                                                                    \
	}                                                                                                                        \
	((void)0)

Dictionary Time::get_datetime_dict_from_unix_time(int64_t p_unix_time_val) const {
	int64_t year = 0;
	uint8_t month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
	date_of_unix_time(p_unix_time_val, year, month, day, weekday);
	time_of_unix_time(p_unix_time_val, hour, minute, second);
	Dictionary datetime;
	datetime["year"] = year;
	datetime["month"] = month;
	datetime["day"] = day;
	datetime["weekday"] = weekday;
	datetime["hour"] = hour;
	datetime["minute"] = minute;
	datetime["second"] = second;
	return datetime;
}

Dictionary Time::get_date_dict_from_unix_time(int64_t p_unix_time_val) const {
	int64_t year = 0;
	uint8_t month = 0, day = 0, weekday = 0;
	date_of_unix_time(p_unix_time_val, year, month, day, weekday);
	Dictionary date;
	date["year"] = year;
	date["month"] = month;
	date["day"] = day;
	date["weekday"] = weekday;
	return date;
}

Dictionary Time::get_time_dict_from_unix_time(int64_t p_unix_time_val) const {
	uint8_t hour = 0, minute = 0, second = 0;
	time_of_unix_time(p_unix_time_val, hour, minute, second);
	Dictionary time;
	time["hour"] = hour;
	time["minute"] = minute;
	time["second"] = second;
	return time;
}

String Time::get_datetime_string_from_unix_time(int64_t p_unix_time_val, bool p_use_space) const {
	int64_t year = 0;
	uint8_t month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
	date_of_unix_time(p_unix_time_val, year, month, day, weekday);
	time_of_unix_time(p_unix_time_val, hour, minute, second);
	return datetime_text(year, month, day, hour, minute, second, p_use_space);
}

String Time::get_date_string_from_unix_time(int64_t p_unix_time_val) const {
	int64_t year = 0;
	uint8_t month = 0, day = 0, weekday = 0;
	date_of_unix_time(p_unix_time_val, year, month, day, weekday);
	return vformat("%04d-%02d-%02d", year, int64_t(month), int64_t(day));
}

String Time::get_time_string_from_unix_time(int64_t p_unix_time_val) const {
	uint8_t hour = 0, minute = 0, second = 0;
	time_of_unix_time(p_unix_time_val, hour, minute, second);
	return vformat("%02d:%02d:%02d", int64_t(hour), int64_t(minute), int64_t(second));
}

Dictionary Time::get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const {
	PARSE_ISO8601_STRING(Dictionary());
	// The month is kept as a byte.
	const uint8_t month = uint8_t(fields.month);
	Dictionary datetime;
	datetime["year"] = fields.year;
	datetime["month"] = month;
	datetime["day"] = fields.day;
	if (p_weekday) {
		// From the fields as parsed, without checking them: at most twelve
		// months are counted.
		int64_t day_number = 0;
		year_start_day(fields.year, day_number);
		day_number += int64_t(fields.day) - 1;
		const uint8_t *lengths = MONTH_DAYS_TABLE[is_leap_year(fields.year)];
		for (uint8_t m = 1; m < month && m <= 12; m++) {
			day_number += lengths[m - 1];
		}
		datetime["weekday"] = weekday_of_day(day_number - UNIX_EPOCH_DAY);
	}
	datetime["hour"] = fields.hour;
	datetime["minute"] = fields.minute;
	datetime["second"] = fields.second;
	return datetime;
}

String Time::get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const {
	ERR_FAIL_COND_V_MSG(p_datetime.is_empty(), "", "Invalid datetime Dictionary: Dictionary is empty.");
	const DateTimeFields fields = fields_from_dict(p_datetime);
	UNPACK_DATETIME_FIELDS(fields);
	VALIDATE_DATETIME_FIELDS("");
	return datetime_text(year, month, day, hour, minute, second, p_use_space);
}

int64_t Time::get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const {
	ERR_FAIL_COND_V_MSG(p_datetime.is_empty(), 0, "Invalid datetime Dictionary: Dictionary is empty");
	const DateTimeFields fields = fields_from_dict(p_datetime);
	UNPACK_DATETIME_FIELDS(fields);
	VALIDATE_DATETIME_FIELDS(0);
	int64_t unix_time = 0;
	const bool year_out_of_range = !unix_time_of(fields, unix_time);
	ERR_FAIL_COND_V_MSG(year_out_of_range, 0, "Invalid year value of: " + itos(year) + ", which lies outside the range of Unix time.");
	return unix_time;
}

int64_t Time::get_unix_time_from_datetime_string(const String &p_datetime) const {
	PARSE_ISO8601_STRING(-1);
	UNPACK_DATETIME_FIELDS(fields);
	VALIDATE_DATETIME_FIELDS(0);
	// A year read from text is 32-bit: its Unix time always fits.
	int64_t unix_time = 0;
	unix_time_of(fields, unix_time);
	return unix_time;
}

String Time::get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const {
	// The magnitude in unsigned form: the most negative offset has no
	// positive counterpart.
	const uint64_t magnitude = p_offset_minutes < 0 ? uint64_t(0) - uint64_t(p_offset_minutes) : uint64_t(p_offset_minutes);
	const String sign = p_offset_minutes < 0 ? "-" : "+";
	return vformat("%s%02d:%02d", sign, int64_t(magnitude / 60), int64_t(magnitude % 60));
}

Dictionary Time::get_datetime_dict_from_system(bool p_utc) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), Dictionary());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Dictionary datetime;
	datetime["year"] = dt.year;
	datetime["month"] = int64_t(dt.month);
	datetime["day"] = dt.day;
	datetime["weekday"] = dt.weekday;
	datetime["hour"] = dt.hour;
	datetime["minute"] = dt.minute;
	datetime["second"] = dt.second;
	datetime["dst"] = dt.dst;
	return datetime;
}

Dictionary Time::get_date_dict_from_system(bool p_utc) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), Dictionary());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Dictionary date;
	date["year"] = dt.year;
	date["month"] = int64_t(dt.month);
	date["day"] = dt.day;
	date["weekday"] = dt.weekday;
	return date;
}

Dictionary Time::get_time_dict_from_system(bool p_utc) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), Dictionary());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	Dictionary time;
	time["hour"] = dt.hour;
	time["minute"] = dt.minute;
	time["second"] = dt.second;
	return time;
}

String Time::get_datetime_string_from_system(bool p_utc, bool p_use_space) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), String());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	return datetime_text(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, p_use_space);
}

String Time::get_date_string_from_system(bool p_utc) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), String());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	return vformat("%04d-%02d-%02d", dt.year, int64_t(dt.month), int64_t(dt.day));
}

String Time::get_time_string_from_system(bool p_utc) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), String());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	return vformat("%02d:%02d:%02d", int64_t(dt.hour), int64_t(dt.minute), int64_t(dt.second));
}

Dictionary Time::get_time_zone_from_system() const {
	ERR_FAIL_NULL_V(OS::get_singleton(), Dictionary());
	const OS::TimeZoneInfo info = OS::get_singleton()->get_time_zone_info();
	Dictionary time_zone;
	time_zone["bias"] = info.bias;
	time_zone["name"] = info.name;
	return time_zone;
}

double Time::get_unix_time_from_system() const {
	ERR_FAIL_NULL_V(OS::get_singleton(), 0);
	return OS::get_singleton()->get_unix_time();
}

uint64_t Time::get_ticks_msec() const {
	ERR_FAIL_NULL_V(OS::get_singleton(), 0);
	return OS::get_singleton()->get_ticks_msec();
}

uint64_t Time::get_ticks_usec() const {
	ERR_FAIL_NULL_V(OS::get_singleton(), 0);
	return OS::get_singleton()->get_ticks_usec();
}

void Time::_bind_methods() {
	ClassDB::bind_method("get_datetime_dict_from_unix_time", &Time::get_datetime_dict_from_unix_time);
	ClassDB::bind_method("get_date_dict_from_unix_time", &Time::get_date_dict_from_unix_time);
	ClassDB::bind_method("get_time_dict_from_unix_time", &Time::get_time_dict_from_unix_time);
	ClassDB::bind_method("get_datetime_string_from_unix_time", &Time::get_datetime_string_from_unix_time, false);
	ClassDB::bind_method("get_date_string_from_unix_time", &Time::get_date_string_from_unix_time);
	ClassDB::bind_method("get_time_string_from_unix_time", &Time::get_time_string_from_unix_time);
	ClassDB::bind_method("get_datetime_dict_from_datetime_string", &Time::get_datetime_dict_from_datetime_string);
	ClassDB::bind_method("get_datetime_string_from_datetime_dict", &Time::get_datetime_string_from_datetime_dict);
	ClassDB::bind_method("get_unix_time_from_datetime_dict", &Time::get_unix_time_from_datetime_dict);
	ClassDB::bind_method("get_unix_time_from_datetime_string", &Time::get_unix_time_from_datetime_string);
	ClassDB::bind_method("get_offset_string_from_offset_minutes", &Time::get_offset_string_from_offset_minutes);

	ClassDB::bind_method("get_datetime_dict_from_system", &Time::get_datetime_dict_from_system, false);
	ClassDB::bind_method("get_date_dict_from_system", &Time::get_date_dict_from_system, false);
	ClassDB::bind_method("get_time_dict_from_system", &Time::get_time_dict_from_system, false);
	ClassDB::bind_method("get_datetime_string_from_system", &Time::get_datetime_string_from_system, false, false);
	ClassDB::bind_method("get_date_string_from_system", &Time::get_date_string_from_system, false);
	ClassDB::bind_method("get_time_string_from_system", &Time::get_time_string_from_system, false);
	ClassDB::bind_method("get_time_zone_from_system", &Time::get_time_zone_from_system);
	ClassDB::bind_method("get_unix_time_from_system", &Time::get_unix_time_from_system);
	ClassDB::bind_method("get_ticks_msec", &Time::get_ticks_msec);
	ClassDB::bind_method("get_ticks_usec", &Time::get_ticks_usec);

	VLType *type = get_vltype_static();
	static const char *const months[] = { "MONTH_JANUARY", "MONTH_FEBRUARY", "MONTH_MARCH", "MONTH_APRIL", "MONTH_MAY", "MONTH_JUNE", "MONTH_JULY", "MONTH_AUGUST", "MONTH_SEPTEMBER", "MONTH_OCTOBER", "MONTH_NOVEMBER", "MONTH_DECEMBER" };
	for (int i = 0; i < 12; i++) {
		type->bind_integer_constant("Month", months[i], MONTH_JANUARY + i);
	}
	static const char *const weekdays[] = { "WEEKDAY_SUNDAY", "WEEKDAY_MONDAY", "WEEKDAY_TUESDAY", "WEEKDAY_WEDNESDAY", "WEEKDAY_THURSDAY", "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY" };
	for (int i = 0; i < 7; i++) {
		type->bind_integer_constant("Weekday", weekdays[i], WEEKDAY_SUNDAY + i);
	}
}

Time::Time() {
	ERR_FAIL_COND_MSG(singleton, "Singleton for Time already exists.");
	singleton = this;
}

Time::~Time() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
