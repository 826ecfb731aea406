// ISO 8601 date and time texts, which scripts pass in from outside data,
// through the dictionary and Unix forms of the parser. Fields that pass the
// range checks convert to a Unix time that reads back as the same date and
// time and the same weekday.

#include "core/object/class_db.h"
#include "core/os/thread.h"
#include "core/os/time.h"
#include "core/string/string_name.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

static const Time *fuzz_time() {
	static const Time *time = [] {
		StringName::setup();
		Thread::make_main_thread();
		// Shut down as the engine does, the class database first, so that
		// the leak checker sees the method binds released.
		std::atexit(StringName::cleanup);
		std::atexit(ClassDB::cleanup);
		return memnew(Time);
	}();
	return time;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	const Time *time = fuzz_time();
	const String text = String::from_utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	(void)time->get_unix_time_from_datetime_string(text);
	const Dictionary parsed = time->get_datetime_dict_from_datetime_string(text, true);
	if (parsed.is_empty()) {
		return 0;
	}
	const int64_t weekday = parsed["weekday"];
	if (parsed.size() != 7 || weekday < 0 || weekday > 6) {
		__builtin_trap();
	}

	const String written = time->get_datetime_string_from_datetime_dict(parsed, false);
	if (written.is_empty()) {
		return 0; // A field out of range.
	}
	const int64_t unix_time = time->get_unix_time_from_datetime_dict(parsed);
	if (time->get_datetime_string_from_unix_time(unix_time) != written) {
		__builtin_trap();
	}
	if (int64_t(time->get_date_dict_from_unix_time(unix_time)["weekday"]) != weekday) {
		__builtin_trap();
	}
	return 0;
}
