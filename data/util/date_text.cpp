/*
 * Reads dates and times out of delimited texts and picks the unit in which a time axis is shown.
 * The three parsers share one splitter and differ only in the delimiter and the order of their
 * output pointers. Scaling and both unit texts ask the same span classification, so numbers and
 * labels agree as long as callers pass the same span.
 */
#include "data/util/date_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Three integer fields split at the delimiter the way the runtime's tokenizer does (runs of
// delimiters count as one); the text is taken up to 127 bytes and each field up to 11 bytes.
void ParseThreeFields(int* fields[3], const char* text, char delimiter) {
    std::string_view rest(text, std::min<std::size_t>(std::strlen(text), 127));
    for (int i = 0; i < 3; ++i) {
        std::size_t start = rest.find_first_not_of(delimiter);
        if (start == std::string_view::npos) {
            *fields[i] = 0;
            rest = {};
            continue;
        }
        // Dropping leading delimiters first is what merges runs: "2024//5" gives 2024, 5 and 0.
        rest.remove_prefix(start);
        std::size_t end = rest.find(delimiter);
        std::string field(rest.substr(0, std::min<std::size_t>(end, 11)));
        *fields[i] = std::atoi(field.c_str());
        // Skips the whole field, even the part beyond 11 bytes, so that an overlong field does not
        // spill into the next.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

enum class TimeUnit { kMicro, kMilli, kSecond };

TimeUnit UnitOfSpan(double spanMs) {
    // Compares whole tenths of a millisecond: 0.99 becomes 9 and selects microseconds, 999.95
    // becomes 9999 and stays in milliseconds, 1000 becomes 10000 and selects seconds.
    double k = std::trunc(spanMs * 10.0);
    if (k < 10.0) return TimeUnit::kMicro;
    if (k < 10000.0) return TimeUnit::kMilli;
    return TimeUnit::kSecond;
}

}  // namespace

void ParseDateText(int& year, int& month, int& day, const char* text) {
    int* fields[3] = {&year, &month, &day};
    ParseThreeFields(fields, text, '/');
}

void ParseDashDateText(int& year, int& month, int& day, const char* text) {
    // The pointers follow the order in the text: "05-17-2024" fills month, day, year.
    int* fields[3] = {&month, &day, &year};
    ParseThreeFields(fields, text, '-');
}

void ParseTimeText(int& hour, int& minute, int& second, const char* text) {
    int* fields[3] = {&hour, &minute, &second};
    ParseThreeFields(fields, text, ':');
}

double ScaleMsecForDisplay(double timeMs, double spanMs) {
    switch (UnitOfSpan(spanMs)) {
        case TimeUnit::kMicro:
            return timeMs * 1000.0;
        case TimeUnit::kMilli:
            return timeMs;
        default:
            return timeMs * 0.001;
    }
}

char* GetTimeUnitText(char* out, double spanMs) {
    static const char* const kTexts[] = {"usec", "msec", "sec"};
    // The enum value is the index, so the texts must keep the order of TimeUnit.
    std::strcpy(out, kTexts[static_cast<int>(UnitOfSpan(spanMs))]);
    return out;
}

char* GetTimeUnitShortText(char* out, double spanMs) {
    static const char* const kTexts[] = {"us", "ms", "s"};
    std::strcpy(out, kTexts[static_cast<int>(UnitOfSpan(spanMs))]);
    return out;
}
