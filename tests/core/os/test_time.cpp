#include "core/io/file_test_support.h"
#include "core/os/time.h"

// The clock queries of the Time object, and what the OS base answers
// without a platform behind it.

class TimeTest : public FileTest {};

TEST_F(TimeTest, DateTimeTextOfTheSystemClock) {
	os->clock_stopped = true;
	EXPECT_EQ(text(time->get_datetime_string_from_system()), "2024-05-06T07:08:09");
	EXPECT_EQ(text(time->get_datetime_string_from_system(false, true)), "2024-05-06 07:08:09");
	EXPECT_EQ(time->get_ticks_usec(), 1234567u);
	EXPECT_EQ(time->get_ticks_msec(), 1234u);
	EXPECT_EQ(Time::get_singleton(), time);
}

TEST_F(TimeTest, OneTimeObjectIsTheSingleton) {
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
	EXPECT_EQ(text(os.get_user_data_dir()), "");
	const auto start = std::chrono::steady_clock::now();
	os.delay_usec(2000);
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(2000));
}
