// The date and time texts: the three field parsers on any text, each giving back the same
// numbers from the text its numbers make; the time unit of an axis for any span.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/util/date_text.h"
#include "fuzz/fuzz_support.h"

namespace {

using Parser = void (*)(int&, int&, int&, const char*);

// Parses text, writes the three numbers with the delimiter in the order the parser reads
// them, and parses that; the numbers must stay.
void RoundTrip(Parser parse, const char* text, char delimiter, bool dash) {
    int a = 0, b = 0, c = 0;
    parse(a, b, c, text);
    // The dash form reads month, day, year; a minus sign would read as its delimiter.
    const int first = dash ? b : a, second = dash ? c : b, third = dash ? a : c;
    if (dash && (first < 0 || second < 0 || third < 0)) return;
    char again[64];
    std::snprintf(again, sizeof again, "%d%c%d%c%d", first, delimiter, second, delimiter, third);
    int a2 = -1, b2 = -1, c2 = -1;
    parse(a2, b2, c2, again);
    if (a2 != a || b2 != b || c2 != c) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = mvxfuzz::Bytes(data, size);
    const std::string text(input.substr(0, input.find('\0')));
    RoundTrip(ParseDateText, text.c_str(), '/', false);
    RoundTrip(ParseTimeText, text.c_str(), ':', false);
    RoundTrip(ParseDashDateText, text.c_str(), '-', true);

    if (size >= 16) {
        double time, span;
        std::memcpy(&time, data, 8);
        std::memcpy(&span, data + 8, 8);
        (void)ScaleMsecForDisplay(time, span);
        // Out buffers of exactly the sizes the longest units need.
        std::unique_ptr<char[]> unit(new char[5]);
        GetTimeUnitText(unit.get(), span);
        mvxfuzz::CheckTerminated(unit.get(), 5);
        std::unique_ptr<char[]> shortUnit(new char[3]);
        GetTimeUnitShortText(shortUnit.get(), span);
        mvxfuzz::CheckTerminated(shortUnit.get(), 3);
    }
    return 0;
}
