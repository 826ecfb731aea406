#pragma once

#include "core/object/object.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"

#include <cstdint>

// Calendar arithmetic and clock queries for engine code and scripts.
// Converts between Unix time, date and time dictionaries and ISO 8601 texts
// in the proleptic Gregorian calendar (year 0 exists and is a leap year),
// and reads the OS object's clock, time zone and tick counters. It keeps no
// state and converts between no time zones: a dictionary or text is read as
// a wall-clock reading, and its Unix time is computed as if it were UTC.
//
// Made once with memnew by the core type registration and freed with
// memdelete at shut-down. Threads: any thread may call it.
class Time : public Object {
	VLCLASS(Time, Object);

	static Time *singleton;

protected:
	static void _bind_methods();

public:
	enum Month : int32_t {
		MONTH_JANUARY = 1,
		MONTH_FEBRUARY,
		MONTH_MARCH,
		MONTH_APRIL,
		MONTH_MAY,
		MONTH_JUNE,
		MONTH_JULY,
		MONTH_AUGUST,
		MONTH_SEPTEMBER,
		MONTH_OCTOBER,
		MONTH_NOVEMBER,
		MONTH_DECEMBER,
	};

	enum Weekday : int32_t {
		WEEKDAY_SUNDAY,
		WEEKDAY_MONDAY,
		WEEKDAY_TUESDAY,
		WEEKDAY_WEDNESDAY,
		WEEKDAY_THURSDAY,
		WEEKDAY_FRIDAY,
		WEEKDAY_SATURDAY,
	};

	static Time *get_singleton() { return singleton; }

	// Unix time to calendar: "year", "month", "day", "weekday", "hour",
	// "minute", "second" (the date and time forms hold their part).
	Dictionary get_datetime_dict_from_unix_time(int64_t p_unix_time_val) const;
	Dictionary get_date_dict_from_unix_time(int64_t p_unix_time_val) const;
	Dictionary get_time_dict_from_unix_time(int64_t p_unix_time_val) const;
	// "YYYY-MM-DDTHH:MM:SS" (a space instead of the T with p_use_space),
	// "YYYY-MM-DD" and "HH:MM:SS".
	String get_datetime_string_from_unix_time(int64_t p_unix_time_val, bool p_use_space = false) const;
	String get_date_string_from_unix_time(int64_t p_unix_time_val) const;
	String get_time_string_from_unix_time(int64_t p_unix_time_val) const;

	// The fields of an ISO 8601 text, unvalidated; the weekday only when
	// asked for. An unreadable text reports and gives an empty Dictionary.
	Dictionary get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const;
	// A date and time dictionary (missing keys read as 1970-01-01 00:00:00)
	// as text, or an empty String when a field is out of range.
	String get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const;
	// The Unix time of a dictionary or text; 0 when a field is out of range,
	// and -1 for an unreadable text.
	int64_t get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const;
	int64_t get_unix_time_from_datetime_string(const String &p_datetime) const;
	// "+05:30", "-01:30".
	String get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const;

	// The OS clock, local time unless p_utc.
	Dictionary get_datetime_dict_from_system(bool p_utc = false) const;
	Dictionary get_date_dict_from_system(bool p_utc = false) const;
	Dictionary get_time_dict_from_system(bool p_utc = false) const;
	String get_datetime_string_from_system(bool p_utc = false, bool p_use_space = false) const;
	String get_date_string_from_system(bool p_utc = false) const;
	String get_time_string_from_system(bool p_utc = false) const;
	// "bias" (minutes to add to UTC for local time) and "name".
	Dictionary get_time_zone_from_system() const;
	double get_unix_time_from_system() const;
	// The OS object's monotonic counters.
	uint64_t get_ticks_msec() const;
	uint64_t get_ticks_usec() const;

	Time();
	~Time() override;
};
