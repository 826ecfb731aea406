#include "core/os/time.h"

#include "core/os/os.h"
#include "core/variant/variant.h"

Time *Time::singleton = nullptr;

String Time::get_datetime_string_from_system(bool p_utc, bool p_use_space) const {
	ERR_FAIL_NULL_V(OS::get_singleton(), String());
	const OS::DateTime dt = OS::get_singleton()->get_datetime(p_utc);
	const char *format = p_use_space ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02dT%02d:%02d:%02d";
	return vformat(format, dt.year, int64_t(dt.month), int64_t(dt.day), int64_t(dt.hour), int64_t(dt.minute), int64_t(dt.second));
}

uint64_t Time::get_ticks_msec() const {
	return get_ticks_usec() / 1000;
}

uint64_t Time::get_ticks_usec() const {
	ERR_FAIL_NULL_V(OS::get_singleton(), 0);
	return OS::get_singleton()->get_ticks_usec();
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
