#pragma once

#include "core/object/object.h"
#include "core/string/ustring.h"

// Calendar texts and clock queries for engine code and scripts: one object
// per process, reached through get_singleton(). It keeps no state: every
// answer comes from the OS object's clocks.
//
// Only the clock queries that engine code needs are here so far; the
// calendar conversions and the script-facing methods arrive with the rest
// of the class.
//
// Made once with memnew by the core type registration and freed with
// memdelete at shut-down. Threads: any thread may call it.
class Time : public Object {
	VLCLASS(Time, Object);

	static Time *singleton;

public:
	static Time *get_singleton() { return singleton; }

	// The system's date and time as "YYYY-MM-DDTHH:MM:SS" (a space instead
	// of the T with p_use_space), local time unless p_utc.
	String get_datetime_string_from_system(bool p_utc = false, bool p_use_space = false) const;
	// The OS object's monotonic counters.
	uint64_t get_ticks_msec() const;
	uint64_t get_ticks_usec() const;

	Time();
	~Time() override;
};
