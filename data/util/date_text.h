// Date and time texts and the time unit of an axis. Pure, any thread.
#pragma once

// yyyy/mm/dd; a missing field gives 0.
void ParseDateText(int& year, int& month, int& day, const char* text);
// mm-dd-yyyy.
void ParseDashDateText(int& year, int& month, int& day, const char* text);
// hh:mm:ss.
void ParseTimeText(int& hour, int& minute, int& second, const char* text);
// The time in the unit the span selects: microseconds below 1 ms, milliseconds below 1000 ms,
// else seconds.
double ScaleMsecForDisplay(double timeMs, double spanMs);
// "usec", "msec" or "sec" (out holds 5 bytes).
char* GetTimeUnitText(char* out, double spanMs);
// "us", "ms" or "s".
char* GetTimeUnitShortText(char* out, double spanMs);
