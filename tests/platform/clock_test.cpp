/*
 * Checks the conversion of epoch seconds to local time, and the number format once the runtime
 * locale is set. The zone of one SetTimeZone call holds for later conversions, so JST-9 is put
 * back after UTC0.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace {

TEST(Clock, TimeZoneAndBrokenDownTime) {
    // POSIX zone strings count westwards: "-9" is nine hours ahead of UTC, so second 0 falls at
    // 09:00.
    plat::SetTimeZone("JST-9");
    plat::LocalTime t = plat::ToLocalTime(0);
    EXPECT_EQ(t.year, 1970);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.dayOfWeek, 4);  // a Thursday

    plat::SetTimeZone("UTC0");
    EXPECT_EQ(plat::ToLocalTime(0).hour, 0);
    plat::SetTimeZone("JST-9");

    std::time_t before = std::time(nullptr);
    plat::LocalTime now = plat::GetLocalTime();
    plat::LocalTime ref = plat::ToLocalTime(before);
    EXPECT_EQ(now.year, ref.year);
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LT(now.milliseconds, 1000);
    EXPECT_TRUE(now.minute == ref.minute || now.minute == (ref.minute + 1) % 60);
}

TEST(Clock, NumbersKeepTheCLocale) {
    plat::SetRuntimeLocale();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", 1234.5);
    EXPECT_STREQ(buf, "1234.50");
    EXPECT_DOUBLE_EQ(std::strtod("2.5", nullptr), 2.5);
}

}  // namespace
