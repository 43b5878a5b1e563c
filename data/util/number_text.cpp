/*
 * Formats numbers for display and converts them between texts, integers and periods. The functions
 * are independent of each other except for thin wrappers over a shared worker, and results depend
 * on the arguments alone. Values outside a range are mostly saturated or clamped instead of being
 * reported.
 */
#include "data/util/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

char* FormatFrequencyTextByRef(char* out, double value, double reference, int kForm, int addHz) {
    // The reference decides, not the value: 500 on an axis with reference 2000 gives "0.5k", in
    // line with its neighbours.
    if (kForm && (reference >= 1000.0 || reference <= -1000.0))
        std::sprintf(out, "%gk", value * 0.001);
    else
        std::sprintf(out, "%g", value);
    if (addHz) std::strcat(out, "Hz");
    return out;
}

char* FormatFrequencyText(char* out, double value, int kForm, int addHz) {
    return FormatFrequencyTextByRef(out, value, value, kForm, addHz);
}

char* FormatWithUnitPrefix(char* out, double value, char prefix) {
    // There is no step down to a smaller prefix: 2000 with 'M' gives "2000". Negative values stay
    // unscaled.
    if (prefix == 'k' && value >= 1e3)
        std::sprintf(out, "%g%c", value / 1e3, prefix);
    else if (prefix == 'M' && value >= 1e6)
        std::sprintf(out, "%g%c", value / 1e6, prefix);
    else
        std::sprintf(out, "%g", value);
    return out;
}

char* FormatDottedQuad(char* out, std::uint32_t value) {
    std::sprintf(out, "%d.%d.%d.%d", static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                 static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
    return out;
}

std::uint32_t HexTextToInt(const char* text) {
    std::uint32_t result = 0;
    std::uint32_t place = 1;
    // Each character takes up a place, even one that adds nothing: "1A" gives 26, but "1 2" gives
    // 258. After eight characters place has wrapped to 0, so only the last eight count.
    for (std::size_t i = std::strlen(text); i-- > 0; place *= 16) {
        char c = text[i];
        std::uint32_t digit = 0;
        if (c >= '1' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        result += digit * place;
    }
    return result;
}

int GetMagnitudeOrder(double value) {
    double magnitude = std::fabs(std::trunc(value));
    // Written as a negation so that NaN enters this branch too; what passes fits a long long.
    if (!(magnitude < 9.2e18)) {
        if (std::isnan(magnitude)) return 0;
        if (std::isinf(magnitude)) return 308;
        return static_cast<int>(std::floor(std::log10(magnitude)));
    }
    char text[32];
    // Counting printed digits avoids the rounding of log10 near powers of ten: 1000 gives 4
    // digits, so 3; 0.5 gives "0", so 0.
    int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(magnitude));
    return n - 1;
}

namespace {
template <class Int>
Int RoundTruncating(double value) {
    // Must come first: NaN fails both range comparisons below and would reach the undefined
    // conversion.
    if (std::isnan(value)) return 0;
    // Saturate instead of converting a value that the integer cannot hold.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    Int whole = static_cast<Int>(value);
    // 2.5 leaves 0.5 and stays 2, 2.6 becomes 3.
    if (value - static_cast<double>(whole) > 0.5) ++whole;
    return whole;
}
}  // namespace

int RoundToInt(double value) {
    return RoundTruncating<int>(value);
}

std::int64_t RoundToInt64(double value) {
    return RoundTruncating<std::int64_t>(value);
}

int CountBits16(std::uint32_t value) {
    int n = 0;
    for (int bit = 0; bit < 16; ++bit) n += (value >> bit) & 1u;
    return n;
}

double RateToPeriodMs(double rate) {
    if (rate >= 1.0) return 1000.0 / rate;
    static constexpr struct {
        double rate, period;
    } kSlowRates[] = {{0.016667, 60000.0}, {0.033333, 30000.0}, {0.1, 10000.0},
                      {0.2, 5000.0},       {0.5, 2000.0},       {1.0, 1000.0}};
    // Runs from the fastest rate down, so the table must stay ascending: 0.3 passes over 0.5 and
    // takes 0.2, giving 5000. Zero and negative rates match no row.
    for (std::size_t i = std::size(kSlowRates); i-- > 0;) {
        if (kSlowRates[i].rate <= rate) return kSlowRates[i].period;
    }
    return 60000.0;
}

int ClampChannelDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxChannelDecimals);
}

int ClampCsvDecimals(int decimals) {
    // Negative input keeps its meaning as a marker and is not raised to 0: -5 gives -1, 25 gives
    // 20.
    return decimals < 0 ? -1 : std::min(decimals, kMaxCsvDecimals);
}
