/*
 * Reads the clock and converts time stamps to LocalTime through localtime_r, using the
 * process-wide zone that SetTimeZone sets.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace plat {
namespace {

LocalTime FromTm(const std::tm& tm, int ms) {
    LocalTime t;
    // std::tm counts years from 1900 and months from 0.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.dayOfWeek = tm.tm_wday;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.milliseconds = ms;
    return t;
}

}  // namespace

LocalTime GetLocalTime() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    std::time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    return FromTm(tm, static_cast<int>(tv.tv_usec / 1000));
}

LocalTime ToLocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, 0);
}

void SetTimeZone(const char* tz) {
    // The 1 replaces an existing TZ; tzset is needed because localtime_r need not reread it.
    setenv("TZ", tz, 1);
    tzset();
}

void SetRuntimeLocale() {
    std::setlocale(LC_ALL, "C");
}

}  // namespace plat
