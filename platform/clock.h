// Local time and the process-wide time and locale set-up done once at start-up.
#pragma once

#include <cstdint>
#include <ctime>

namespace plat {

struct LocalTime {
    int year = 0;       // e.g. 2026
    int month = 0;      // 1-12
    int dayOfWeek = 0;  // 0 Sunday - 6 Saturday
    int day = 0;        // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

LocalTime GetLocalTime();
// Broken-down local time of a time stamp (milliseconds 0).
LocalTime ToLocalTime(std::time_t t);

// Sets TZ (e.g. "JST-9") and reloads the runtime's zone data. Call before threads start.
void SetTimeZone(const char* tz);
// Sets the runtime locale for start-up: everything "C" (numbers keep "." and no grouping);
// program texts are CP932 bytes handled by our own code, not by the runtime locale.
void SetRuntimeLocale();

}  // namespace plat
