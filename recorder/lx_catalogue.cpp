/*
 * Answers questions about amplifiers, their settings and sampling rates from constant tables of
 * names, codes and full scales. The free functions pick a table, some by strain unit, tacho mode
 * or clock series, and pass it to a few shared lookups. Failures come back as values: null for a
 * name, -1 for a position, 0 for a code. CLxAmp finds the row of its amplifier id, which says what
 * kind of ranges apply, and then uses the same lookups. The tables are constant and no state is
 * kept, so the calls need no order.
 */
#include "recorder/lx_catalogue.h"

#include <cmath>
#include <cstring>
#include <span>

#include "data/condition/amp_ids.h"
#include "recorder/lx_amp.h"

namespace {

// Raw count that stands for the full scale of a range. A 5 V range thus gives 5 / 25000 = 0.0002 V
// per count, and the 16-bit limit of 32767 lies about 31 percent above full scale.
constexpr double kFullScaleCounts = 25000.0;

// One table entry; fs is the full scale of a range (0 for tables without one).
struct Entry {
    const char* name;
    int code;
    // Serves as both limits of a voltage or strain range, negated for the lower one; a tacho range
    // uses it only as the upper limit. Prefixes in the name are resolved, so "1kHz" holds 1000.
    double fs;
};

struct RateEntry {
    const char* name;
    const char* band;
    int code;
    double hz;
};

using Table = std::span<const Entry>;

// --- tables (code = position unless written otherwise) ---

constexpr Entry kDcRanges[] = {{"50V", 0, 50}, {"20V", 1, 20}, {"10V", 2, 10},  {"5V", 3, 5},
                               {"2V", 4, 2},   {"1V", 5, 1},   {"0.5V", 6, 0.5}};
// A code has meaning only together with its table: code 1 is 3.16 V here, 10 V in the PA (H) and
// PA2 tables and 20 V in the DC table.
constexpr Entry kPaRanges[] = {{"10V", 0, 10},       {"3.16V", 1, 3.16}, {"1V", 2, 1},
                               {"0.316V", 3, 0.316}, {"0.1V", 4, 0.1},   {"0.0316V", 5, 0.0316},
                               {"0.01V", 6, 0.01}};
constexpr Entry kPaHRanges[] = {{"50V", 0, 50},       {"10V", 1, 10},   {"3.16V", 2, 3.16},    {"1V", 3, 1},
                                {"0.316V", 4, 0.316}, {"0.1V", 5, 0.1}, {"0.0316V", 6, 0.0316}};
constexpr Entry kPa2Ranges[] = {{"50V", 0, 50},         {"10V", 1, 10},       {"3.16V", 2, 3.16},
                                {"1V", 3, 1},           {"0.316V", 4, 0.316}, {"0.1V", 5, 0.1},
                                {"0.0316V", 6, 0.0316}, {"0.01V", 7, 0.01}};
// PA3 and DC2 carry the names and values of PA2 and DC.
constexpr Table kPa3Ranges{kPa2Ranges};
// A view, not a copy: a change to the DC table changes DC2 too, and PA3 follows PA2 in the same
// way.
constexpr Table kDc2Ranges{kDcRanges};

// Output and monitor: "5.0V" first, then 1.0 V to 5.0 V in 0.1 V steps.
constexpr Entry kOutRanges[] = {
    {"5.0V", 0, 0},  {"1.0V", 1, 0},  {"1.1V", 2, 0},  {"1.2V", 3, 0},  {"1.3V", 4, 0},  {"1.4V", 5, 0},
    {"1.5V", 6, 0},  {"1.6V", 7, 0},  {"1.7V", 8, 0},  {"1.8V", 9, 0},  {"1.9V", 10, 0}, {"2.0V", 11, 0},
    {"2.1V", 12, 0}, {"2.2V", 13, 0}, {"2.3V", 14, 0}, {"2.4V", 15, 0}, {"2.5V", 16, 0}, {"2.6V", 17, 0},
    {"2.7V", 18, 0}, {"2.8V", 19, 0}, {"2.9V", 20, 0}, {"3.0V", 21, 0}, {"3.1V", 22, 0}, {"3.2V", 23, 0},
    {"3.3V", 24, 0}, {"3.4V", 25, 0}, {"3.5V", 26, 0}, {"3.6V", 27, 0}, {"3.7V", 28, 0}, {"3.8V", 29, 0},
    {"3.9V", 30, 0}, {"4.0V", 31, 0}, {"4.1V", 32, 0}, {"4.2V", 33, 0}, {"4.3V", 34, 0}, {"4.4V", 35, 0},
    {"4.5V", 36, 0}, {"4.6V", 37, 0}, {"4.7V", 38, 0}, {"4.8V", 39, 0}, {"4.9V", 40, 0}, {"5.0V", 41, 0}};
// Catches a lost or doubled entry: one leading "5.0V" and 41 steps. After the leading entry the
// code is ten times the voltage less 9, so 2.5 V is 16.
static_assert(std::size(kOutRanges) == 42);

// The same code means another range under another strain unit: code 0 is 100000 uST, 50 mV/V or 10
// V. StrainTable chooses between the three tables.
constexpr Entry kStUstRanges[] = {{"100000uST", 0, 100000}, {"50000uST", 1, 50000}, {"20000uST", 2, 20000},
                                  {"10000uST", 3, 10000},   {"5000uST", 4, 5000},   {"2000uST", 5, 2000},
                                  {"1000uST", 6, 1000},     {"500uST", 7, 500}};
constexpr Entry kStMvvRanges[] = {{"50mV/V", 0, 50},   {"25mV/V", 1, 25},    {"10mV/V", 2, 10},
                                  {"5mV/V", 3, 5},     {"2.5mV/V", 4, 2.5},  {"1mV/V", 5, 1},
                                  {"0.5mV/V", 6, 0.5}, {"0.25mV/V", 7, 0.25}};
constexpr Entry kStVRanges[] = {{"10V", 0, 10}, {"5V", 1, 5}, {"2V", 2, 2}, {"1V", 3, 1}};

// Units offered by name and code. StrainTable also understands "V", which this list does not hold.
constexpr Entry kStrainUnits[] = {{"uST", 0, 0}, {"mV/V", 1, 0}};

// The names read, in order: pulses (gate), pulses (total), period, frequency, rotation speed.
// Their codes 0 to 4 are the modes that TachoTable switches on.
constexpr Entry kTachoModes[] = {
    {"ﾊﾟﾙｽ(ｹﾞｰﾄ)", 0, 0}, {"ﾊﾟﾙｽ(ﾄｰﾀﾙ)", 1, 0}, {"周期", 2, 0}, {"周波数", 3, 0}, {"回転数", 4, 0}};
// Indexed directly by mode, so its order has to follow kTachoModes.
constexpr const char* kTachoUnits[] = {"cnt", "cnt", "ms", "Hz", "rpm"};

constexpr Entry kTachoPeriodRanges[] = {{"1ms", 0, 1},      {"5ms", 1, 5},     {"10ms", 2, 10},
                                        {"50ms", 3, 50},    {"100ms", 4, 100}, {"500ms", 5, 500},
                                        {"1000ms", 6, 1000}};
// Full scales are in the unit that kTachoUnits gives for the mode, here Hz; the period table is in
// ms and the rotation table in rpm.
constexpr Entry kTachoFrequencyRanges[] = {{"10Hz", 0, 10},     {"20Hz", 1, 20},     {"50Hz", 2, 50},
                                           {"100Hz", 3, 100},   {"200Hz", 4, 200},   {"500Hz", 5, 500},
                                           {"1kHz", 6, 1000},   {"2kHz", 7, 2000},   {"5kHz", 8, 5000},
                                           {"10kHz", 9, 10000}, {"20kHz", 10, 20000}};
constexpr Entry kTachoRotationRanges[] = {{"1.5krpm", 0, 1500}, {"3krpm", 1, 3000},   {"6krpm", 2, 6000},
                                          {"9krpm", 3, 9000},   {"12krpm", 4, 12000}, {"15krpm", 5, 15000},
                                          {"18krpm", 6, 18000}, {"24krpm", 7, 24000}};

constexpr Entry kTachoLevels[] = {{"0.5V", 0, 0}, {"1V", 1, 0},  {"2.5V", 2, 0},
                                  {"5V", 3, 0},   {"10V", 4, 0}, {"20V", 5, 0}};
constexpr Entry kCouplings[] = {{"DC", 0, 0}, {"AC", 1, 0}};
constexpr Entry kPaCurrents[] = {{"OFF", 0, 0}, {"4mA", 1, 0}};
constexpr Entry kInputForms[] = {{"不平衡", 0, 0}, {"平衡", 1, 0}};
constexpr Entry kHighpasses[] = {{"OFF", 0, 0}, {"10Hz", 1, 0}, {"20Hz", 2, 0}};
constexpr Entry kWeightings[] = {{"FLAT", 0, 0}, {"A", 1, 0}, {"C", 2, 0}};
constexpr Entry kLowpasses[] = {{"OFF", 0, 0},   {"30kHz", 1, 0}, {"10kHz", 2, 0},
                                {"3kHz", 3, 0},  {"1kHz", 4, 0},  {"300Hz", 5, 0},
                                {"100Hz", 6, 0}, {"30Hz", 7, 0},  {"10Hz", 8, 0}};
constexpr Entry kExcitations[] = {{"OFF", 0, 0}, {"2V", 1, 0}, {"10V", 2, 0}};
// The code of a clock is the series number that RatesOf and the rate functions take.
constexpr Entry kClocks[] = {{"96k-1.5kHz", 0, 0},
                             {"100k-1kHz", 1, 0},
                             {"102.4k-1.28kHz", 2, 0},
                             {"65.536k-1.024kHz", 3, 0},
                             {"1k-1/60Hz", 4, 0}};

constexpr RateEntry kRates0[] = {{"1.5kHz", "0.59kHz", 0, 1500}, {"3kHz", "1.17kHz", 1, 3000},
                                 {"6kHz", "2.34kHz", 2, 6000},   {"12kHz", "4.69kHz", 3, 12000},
                                 {"24kHz", "9.38kHz", 4, 24000}, {"48kHz", "18.75kHz", 5, 48000},
                                 {"96kHz", "37.5kHz", 6, 96000}};
// Codes of series 0 to 3 do not overlap (0 to 6, 48 to 54, 80 to 86, 16 to 22), but 48 returns in
// the slow series, so a code must travel with its series.
constexpr RateEntry kRates1[] = {{"1kHz", "0.39kHz", 48, 1000},     {"2kHz", "0.78kHz", 49, 2000},
                                 {"5kHz", "1.95kHz", 50, 5000},     {"10kHz", "3.91kHz", 51, 10000},
                                 {"20kHz", "7.81kHz", 52, 20000},   {"50kHz", "19.53kHz", 53, 50000},
                                 {"100kHz", "39.06kHz", 54, 100000}};
constexpr RateEntry kRates2[] = {{"1.28kHz", "0.5kHz", 80, 1280},  {"2.56kHz", "1kHz", 81, 2560},
                                 {"5.12kHz", "2kHz", 82, 5120},    {"12.8kHz", "5kHz", 83, 12800},
                                 {"25.6kHz", "10kHz", 84, 25600},  {"51.2kHz", "20kHz", 85, 51200},
                                 {"102.4kHz", "40kHz", 86, 102400}};
constexpr RateEntry kRates3[] = {{"1.024kHz", "0.4kHz", 16, 1024},   {"2.048kHz", "0.8kHz", 17, 2048},
                                 {"4.096kHz", "1.6kHz", 18, 4096},   {"8.192kHz", "3.2kHz", 19, 8192},
                                 {"16.384kHz", "6.4kHz", 20, 16384}, {"32.768kHz", "12.8kHz", 21, 32768},
                                 {"65.536kHz", "25.6kHz", 22, 65536}};
// Has to stay ordered from slow to fast, because FindRate searches it from the end and takes the
// first rate that fits.
constexpr RateEntry kRates4[] = {
    {"1/60Hz", "0.01Hz", 34, 0.016667}, {"1/30Hz", "0.01Hz", 35, 0.033333}, {"1/10Hz", "0.04Hz", 36, 0.1},
    {"1/5Hz", "0.08Hz", 37, 0.2},       {"1/2Hz", "0.20Hz", 38, 0.5},       {"1Hz", "0.39Hz", 39, 1},
    {"2Hz", "0.78Hz", 40, 2},           {"5Hz", "1.95Hz", 41, 5},           {"10Hz", "3.91Hz", 42, 10},
    {"20Hz", "7.81Hz", 43, 20},         {"50Hz", "23.44Hz", 44, 50},        {"100Hz", "39.06Hz", 45, 100},
    {"200Hz", "78.13Hz", 46, 200},      {"500Hz", "195.31Hz", 47, 500},     {"1kHz", "390.63Hz", 48, 1000}};

// An unknown series gives an empty span, which the callers turn into count 0, null names and rate
// 0.0.
std::span<const RateEntry> RatesOf(int series) {
    switch (series) {
        case 0:
            return kRates0;
        case 1:
            return kRates1;
        case 2:
            return kRates2;
        case 3:
            return kRates3;
        case 4:
            return kRates4;
        default:
            return {};
    }
}

// --- lookups shared by every table ---

bool InTable(std::size_t size, int index) {
    // An index of -1 from a failed search is refused here, so passing it on to NameAt gives null
    // rather than a read before the table.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

int Count(Table t) {
    return static_cast<int>(t.size());
}
const char* NameAt(Table t, int index) {
    return InTable(t.size(), index) ? t[index].name : nullptr;
}
// 0 is also the code of the first entry in these tables, so the result alone does not reveal a bad
// index; the caller has to keep the index within the count.
int CodeAt(Table t, int index) {
    return InTable(t.size(), index) ? t[index].code : 0;
}

// Searches instead of using the code as a position, so a negative or unlisted code yields -1 and a
// table may number its entries freely.
int IndexOfCode(Table t, int code) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes into the constant table behind the view, not into the view, so it stays valid
// after the argument is gone.
const Entry* FindCode(Table t, int code) {
    int i = IndexOfCode(t, code);
    return i < 0 ? nullptr : &t[i];
}

const char* NameOfCode(Table t, int code) {
    const Entry* e = FindCode(t, code);
    return e ? e->name : nullptr;
}

// The match is exact, including case and spelling: "5V" does not find "5.0V". Of equal names the
// first one wins.
int IndexOfName(Table t, const char* name) {
    if (!name) return -1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (std::strcmp(t[i].name, name) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Voltage and strain ranges: -FS to FS; an absent code reads 1.0 per count and 0.0 limits.
double ValuePerCount(Table t, int code) {
    const Entry* e = FindCode(t, code);
    // Code 1 of the PA table gives 3.16 / 25000 = 0.0001264 V per count. The fallback of 1.0
    // leaves counts unscaled.
    return e ? e->fs / kFullScaleCounts : 1.0;
}
double Lower(Table t, int code) {
    const Entry* e = FindCode(t, code);
    return e ? -e->fs : 0.0;
}
double Upper(Table t, int code) {
    const Entry* e = FindCode(t, code);
    return e ? e->fs : 0.0;
}

// Only the exact texts "mV/V" and "V" select their tables. Null, "uST" and any other text get the
// uST table, so a misspelt unit does not show as a failure.
Table StrainTable(const char* unit) {
    if (unit && std::strcmp(unit, "mV/V") == 0) return kStMvvRanges;
    if (unit && std::strcmp(unit, "V") == 0) return kStVRanges;
    return kStUstRanges;
}

// Modes 0 and 1 count pulses and have no ranges.
Table TachoTable(int mode) {
    switch (mode) {
        case 2:
            return kTachoPeriodRanges;
        case 3:
            return kTachoFrequencyRanges;
        case 4:
            return kTachoRotationRanges;
        // An unknown mode is treated like the pulse modes. The empty table gives count 0, null
        // names and position -1, and sends the tacho scaling to its fallback values.
        default:
            return {};
    }
}

// Nearest whole number of Hz, kept in double so that no rate can overflow an integer.
double WholeHz(double rate) {
    // Adding a half and cutting rounds rates from 0 upwards: 1279.6 becomes 1280 and 0.4 becomes
    // 0.
    return std::trunc(rate + 0.5);
}

// Position of a rate in a series searched by whole Hz, -1 when absent.
int IndexOfWholeHz(std::span<const RateEntry> rates, double rate) {
    // Suits the series that start at 1 kHz or more. In the slow series 1/60 Hz to 1/5 Hz would all
    // round to 0, and 1/2 Hz would round to 1 like 1 Hz, so FindRate compares that series
    // unrounded.
    const double r = WholeHz(rate);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (WholeHz(rates[i].hz) == r) return static_cast<int>(i);
    }
    return -1;
}

// For models other than these four, FindRate skips series 1 to 3.
bool HasFastSeries(int modelId) {
    return modelId == kLxModelRa20 || modelId == kLxModelZi10r || modelId == kLxModelZu120 ||
           modelId == kLxModelVu110v;
}

// The series and position of a rate as both rate searches take them; false when none fits.
bool FindRate(double rate, int modelId, int& series, int& index) {
    // Tried first whatever the model, so 48000 Hz always gives series 0, index 5. The outputs
    // count only when the result is true: after a failure index is -1 and series is not set.
    index = IndexOfWholeHz(kRates0, rate);
    if (index >= 0) {
        series = 0;
        return true;
    }
    // The same rate can end in different series: 51200 Hz gives series 2, index 5 for these
    // models, while others fall through to the slow series' top entry, 1 kHz. Likewise 1000 Hz
    // gives series 1, index 0 here and series 4, index 14 otherwise.
    if (HasFastSeries(modelId)) {
        for (int s = 1; s <= 3; ++s) {
            index = IndexOfWholeHz(RatesOf(s), rate);
            if (index >= 0) {
                series = s;
                return true;
            }
        }
    }
    // The slow series takes the largest rate that does not exceed the rate, from 1 kHz down.
    for (int i = static_cast<int>(std::size(kRates4)) - 1; i >= 0; --i) {
        // 30 Hz stops at the 20 Hz entry, index 9. A rate of 0.01 lies below the lowest entry and
        // NaN fails each comparison, so both leave the loop without a match.
        if (rate >= kRates4[i].hz) {
            series = 4;
            index = i;
            return true;
        }
    }
    return false;
}

}  // namespace

// --- DC, PA, PA (H), PA2, PA3, DC2 ---

int LxDcRangeCount() {
    // In this and the following families an index is a position from 0 to the count less one, and
    // a code is the value the table assigns to it. They fail differently: a bad index gives code
    // 0, an unlisted code gives index -1.
    return Count(kDcRanges);
}
const char* LxDcRangeName(int index) {
    return NameAt(kDcRanges, index);
}
int LxDcRangeCode(int index) {
    return CodeAt(kDcRanges, index);
}
int LxDcRangeIndexOfCode(int code) {
    return IndexOfCode(kDcRanges, code);
}
const char* LxDcRangeNameOfCode(int code) {
    return NameOfCode(kDcRanges, code);
}
int LxDcRangeIndexOfName(const char* name) {
    return IndexOfName(kDcRanges, name);
}
// Takes a code, not an index. Code 3, the 5 V range, gives 0.0002; an unlisted code gives 1.0.
double LxDcRangeValuePerCount(int code) {
    return ValuePerCount(kDcRanges, code);
}
// The ranges lie symmetrically around 0, so the offset is 0 for any code, listed or not.
double LxDcRangeOffset(int) {
    return 0.0;
}
double LxDcRangeLower(int code) {
    return Lower(kDcRanges, code);
}
double LxDcRangeUpper(int code) {
    return Upper(kDcRanges, code);
}

const char* LxPaRangeName(int index) {
    return NameAt(kPaRanges, index);
}
int LxPaRangeCode(int index) {
    return CodeAt(kPaRanges, index);
}
int LxPaRangeIndexOfCode(int code) {
    return IndexOfCode(kPaRanges, code);
}
const char* LxPaRangeNameOfCode(int code) {
    return NameOfCode(kPaRanges, code);
}
// Names are matched as the table spells them: "3.16V" gives 1, "3.160V" gives -1.
int LxPaRangeIndexOfName(const char* name) {
    return IndexOfName(kPaRanges, name);
}
double LxPaRangeValuePerCount(int code) {
    return ValuePerCount(kPaRanges, code);
}
double LxPaRangeOffset(int) {
    return 0.0;
}
// Code 6 gives -0.01 here and 0.01 from LxPaRangeUpper. An unlisted code gives 0.0 from both, so
// equal limits mark a range that was not found.
double LxPaRangeLower(int code) {
    return Lower(kPaRanges, code);
}
double LxPaRangeUpper(int code) {
    return Upper(kPaRanges, code);
}

// This table starts with a 50 V range, so its codes are shifted by one against PA: 10 V is 1 here
// and 0 there.
const char* LxPaHRangeName(int index) {
    return NameAt(kPaHRanges, index);
}
int LxPaHRangeCode(int index) {
    return CodeAt(kPaHRanges, index);
}
int LxPaHRangeIndexOfCode(int code) {
    return IndexOfCode(kPaHRanges, code);
}
const char* LxPaHRangeNameOfCode(int code) {
    return NameOfCode(kPaHRanges, code);
}
int LxPaHRangeIndexOfName(const char* name) {
    return IndexOfName(kPaHRanges, name);
}
double LxPaHRangeValuePerCount(int code) {
    return ValuePerCount(kPaHRanges, code);
}
double LxPaHRangeOffset(int) {
    return 0.0;
}
double LxPaHRangeLower(int code) {
    return Lower(kPaHRanges, code);
}
double LxPaHRangeUpper(int code) {
    return Upper(kPaHRanges, code);
}

// Eight entries: those of PA (H) in the same order, then 0.01 V as code 7.
int LxPa2RangeCount() {
    return Count(kPa2Ranges);
}
const char* LxPa2RangeName(int index) {
    return NameAt(kPa2Ranges, index);
}
int LxPa2RangeCode(int index) {
    return CodeAt(kPa2Ranges, index);
}
int LxPa2RangeIndexOfCode(int code) {
    return IndexOfCode(kPa2Ranges, code);
}
const char* LxPa2RangeNameOfCode(int code) {
    return NameOfCode(kPa2Ranges, code);
}
int LxPa2RangeIndexOfName(const char* name) {
    return IndexOfName(kPa2Ranges, name);
}
// Code 7 gives 0.01 / 25000 = 0.0000004 V per count; in the PA table the same step belongs to code
// 6.
double LxPa2RangeValuePerCount(int code) {
    return ValuePerCount(kPa2Ranges, code);
}
double LxPa2RangeOffset(int) {
    return 0.0;
}
double LxPa2RangeLower(int code) {
    return Lower(kPa2Ranges, code);
}
double LxPa2RangeUpper(int code) {
    return Upper(kPa2Ranges, code);
}

// PA3 reads the PA2 entries through kPa3Ranges. Giving PA3 values of its own means changing that
// one constant; these functions and the PA3 row of kAmps would follow.
const char* LxPa3RangeName(int index) {
    return NameAt(kPa3Ranges, index);
}
int LxPa3RangeCode(int index) {
    return CodeAt(kPa3Ranges, index);
}
int LxPa3RangeIndexOfCode(int code) {
    return IndexOfCode(kPa3Ranges, code);
}
const char* LxPa3RangeNameOfCode(int code) {
    return NameOfCode(kPa3Ranges, code);
}
int LxPa3RangeIndexOfName(const char* name) {
    return IndexOfName(kPa3Ranges, name);
}
double LxPa3RangeValuePerCount(int code) {
    return ValuePerCount(kPa3Ranges, code);
}
double LxPa3RangeOffset(int) {
    return 0.0;
}
double LxPa3RangeLower(int code) {
    return Lower(kPa3Ranges, code);
}
double LxPa3RangeUpper(int code) {
    return Upper(kPa3Ranges, code);
}

// The results equal those of the LxDcRange functions as long as kDc2Ranges views the DC table.
const char* LxDc2RangeName(int index) {
    return NameAt(kDc2Ranges, index);
}
int LxDc2RangeCode(int index) {
    return CodeAt(kDc2Ranges, index);
}
int LxDc2RangeIndexOfCode(int code) {
    return IndexOfCode(kDc2Ranges, code);
}
const char* LxDc2RangeNameOfCode(int code) {
    return NameOfCode(kDc2Ranges, code);
}
int LxDc2RangeIndexOfName(const char* name) {
    return IndexOfName(kDc2Ranges, name);
}
double LxDc2RangeValuePerCount(int code) {
    return ValuePerCount(kDc2Ranges, code);
}
double LxDc2RangeOffset(int) {
    return 0.0;
}
double LxDc2RangeLower(int code) {
    return Lower(kDc2Ranges, code);
}
double LxDc2RangeUpper(int code) {
    return Upper(kDc2Ranges, code);
}

// --- output and monitor ---

int LxOutRangeCount() {
    // This family has no value per count and no limits, because the table holds 0 as full scale
    // and would read as a range of zero width.
    return Count(kOutRanges);
}
const char* LxOutRangeName(int index) {
    return NameAt(kOutRanges, index);
}
int LxOutRangeCode(int index) {
    return CodeAt(kOutRanges, index);
}
int LxOutRangeIndexOfCode(int code) {
    return IndexOfCode(kOutRanges, code);
}
// Codes 0 and 41 both read "5.0V", so the way back through LxOutRangeIndexOfName gives 0 for
// either.
const char* LxOutRangeNameOfCode(int code) {
    return NameOfCode(kOutRanges, code);
}
int LxOutRangeIndexOfName(const char* name) {
    return IndexOfName(kOutRanges, name);
}

// The monitor functions read the output table, so a change to kOutRanges moves both families.
const char* LxMonitorRangeName(int index) {
    return NameAt(kOutRanges, index);
}
int LxMonitorRangeCode(int index) {
    return CodeAt(kOutRanges, index);
}
int LxMonitorRangeIndexOfCode(int code) {
    return IndexOfCode(kOutRanges, code);
}

// --- strain ---

int LxStRangeCount(const char* unit) {
    // 8 for uST and mV/V, 4 for V. Related calls must pass the same unit, since an index or code
    // found in one table points to another range in the next.
    return Count(StrainTable(unit));
}
const char* LxStRangeName(int index, const char* unit) {
    return NameAt(StrainTable(unit), index);
}
int LxStRangeCode(int index, const char* unit) {
    return CodeAt(StrainTable(unit), index);
}
int LxStRangeIndexOfCode(int code, const char* unit) {
    return IndexOfCode(StrainTable(unit), code);
}
// The unit has to fit the name: "5V" with the unit "V" gives 1, but with a null unit it is sought
// in the uST table and gives -1.
int LxStRangeIndexOfName(const char* name, const char* unit) {
    return IndexOfName(StrainTable(unit), name);
}
// Code 5 gives 2000 / 25000 = 0.08 uST or 1 / 25000 = 0.00004 mV/V per count. Under "V" the codes
// end at 3, so it gives 1.0.
double LxStRangeValuePerCount(int code, const char* unit) {
    return ValuePerCount(StrainTable(unit), code);
}
double LxStRangeOffset(int, const char*) {
    return 0.0;
}
double LxStRangeLower(int code, const char* unit) {
    return Lower(StrainTable(unit), code);
}
double LxStRangeUpper(int code, const char* unit) {
    return Upper(StrainTable(unit), code);
}

// --- tacho ---

int LxClockCount() {
    return Count(kClocks);
}
const char* LxTachoModeName(int index) {
    return NameAt(kTachoModes, index);
}
int LxTachoModeCode(int index) {
    return CodeAt(kTachoModes, index);
}
int LxTachoModeIndexOfCode(int code) {
    return IndexOfCode(kTachoModes, code);
}
const char* LxTachoModeNameOfCode(int code) {
    return NameOfCode(kTachoModes, code);
}

int LxTachoRangeCount(int mode) {
    return Count(TachoTable(mode));
}
// The mode comes first here, unlike in the strain functions, where the unit comes last. Mode and
// index are both int, so swapped arguments still compile.
const char* LxTachoRangeName(int mode, int index) {
    return NameAt(TachoTable(mode), index);
}
int LxTachoRangeCode(int mode, int index) {
    return CodeAt(TachoTable(mode), index);
}
int LxTachoRangeIndexOfCode(int mode, int code) {
    return IndexOfCode(TachoTable(mode), code);
}
const char* LxTachoRangeNameOfCode(int mode, int code) {
    return NameOfCode(TachoTable(mode), code);
}
int LxTachoRangeIndexOfName(int mode, const char* name) {
    return IndexOfName(TachoTable(mode), name);
}

// A tacho range that cannot be found lets pulse counts span 0 to 25000.
double LxTachoRangeValuePerCount(int mode, int code) {
    // Code 5 in frequency mode gives 500 / 25000 = 0.02 Hz per count; the pulse modes find no
    // entry and leave counts as they are.
    const Entry* e = FindCode(TachoTable(mode), code);
    return e ? e->fs / kFullScaleCounts : 1.0;
}
double LxTachoRangeOffset(int, int) {
    return 0.0;
}
// Tacho ranges start at 0 instead of minus full scale, so the shared Lower is not used for them.
double LxTachoRangeLower(int, int) {
    return 0.0;
}
double LxTachoRangeUpper(int mode, int code) {
    const Entry* e = FindCode(TachoTable(mode), code);
    return e ? e->fs : kFullScaleCounts;
}

// The levels do not depend on the tacho mode, so one table serves all modes.
int LxTachoLevelCount() {
    return Count(kTachoLevels);
}
const char* LxTachoLevelName(int index) {
    return NameAt(kTachoLevels, index);
}
int LxTachoLevelCode(int index) {
    return CodeAt(kTachoLevels, index);
}
int LxTachoLevelIndexOfCode(int code) {
    return IndexOfCode(kTachoLevels, code);
}
const char* LxTachoLevelNameOfCode(int code) {
    return NameOfCode(kTachoLevels, code);
}
int LxTachoLevelIndexOfName(const char* name) {
    return IndexOfName(kTachoLevels, name);
}

// --- other settings ---

const char* LxCouplingName(int index) {
    // The settings from here on use only name and code; their tables hold 0 as full scale and are
    // not passed to the scaling or limit lookups.
    return NameAt(kCouplings, index);
}
int LxCouplingCode(int index) {
    return CodeAt(kCouplings, index);
}
int LxCouplingIndexOfCode(int code) {
    return IndexOfCode(kCouplings, code);
}

const char* LxPaCurrentName(int index) {
    return NameAt(kPaCurrents, index);
}
int LxPaCurrentCode(int index) {
    return CodeAt(kPaCurrents, index);
}
int LxPaCurrentIndexOfCode(int code) {
    return IndexOfCode(kPaCurrents, code);
}

// The names are Japanese for unbalanced (code 0) and balanced (code 1).
const char* LxInputFormName(int index) {
    return NameAt(kInputForms, index);
}
int LxInputFormCode(int index) {
    return CodeAt(kInputForms, index);
}

const char* LxHighpassName(int index) {
    return NameAt(kHighpasses, index);
}
int LxHighpassCode(int index) {
    return CodeAt(kHighpasses, index);
}

const char* LxWeightingName(int index) {
    return NameAt(kWeightings, index);
}
int LxWeightingCode(int index) {
    return CodeAt(kWeightings, index);
}
int LxWeightingIndexOfCode(int code) {
    return IndexOfCode(kWeightings, code);
}

int LxStrainUnitCount() {
    return Count(kStrainUnits);
}
const char* LxStrainUnitName(int index) {
    return NameAt(kStrainUnits, index);
}
int LxStrainUnitCode(int index) {
    return CodeAt(kStrainUnits, index);
}

int LxLowpassCount() {
    return Count(kLowpasses);
}
const char* LxLowpassName(int index) {
    return NameAt(kLowpasses, index);
}
int LxLowpassCode(int index) {
    return CodeAt(kLowpasses, index);
}
int LxLowpassIndexOfCode(int code) {
    return IndexOfCode(kLowpasses, code);
}
// "OFF" is an entry like the frequencies and gives 0; -1 means that the name is unknown.
int LxLowpassIndexOfName(const char* name) {
    return IndexOfName(kLowpasses, name);
}

int LxExcitationCount() {
    return Count(kExcitations);
}
const char* LxExcitationName(int index) {
    return NameAt(kExcitations, index);
}
int LxExcitationCode(int index) {
    return CodeAt(kExcitations, index);
}
int LxExcitationIndexOfCode(int code) {
    return IndexOfCode(kExcitations, code);
}

// The name shows the highest and lowest rate of the clock, and the code at the same index selects
// the series holding them.
const char* LxClockName(int index) {
    return NameAt(kClocks, index);
}
int LxClockCode(int index) {
    return CodeAt(kClocks, index);
}

// --- sampling rates ---

int LxSamplingRateCount(int series) {
    // 7 for each of series 0 to 3, 15 for the slow series and 0 for an unknown one.
    return static_cast<int>(RatesOf(series).size());
}

const char* LxSamplingRateName(int index, int series) {
    auto rates = RatesOf(series);
    return InTable(rates.size(), index) ? rates[index].name : nullptr;
}

// Reads the same entry as the rate name: index 4 of series 0 is "24kHz" with the band "9.38kHz".
const char* LxSamplingBandName(int index, int series) {
    auto rates = RatesOf(series);
    return InTable(rates.size(), index) ? rates[index].band : nullptr;
}

// Unlike in the range tables the code need not be the position: index 3 of series 1 gives 51. A
// bad index gives 0, which is also the code of 1.5 kHz in series 0.
int LxSamplingRateCode(int index, int series) {
    auto rates = RatesOf(series);
    return InTable(rates.size(), index) ? rates[index].code : 0;
}

// The position depends on the series: code 48 gives 0 in series 1 but 14 in series 4.
int LxSamplingRateIndexOfCode(int code, int series) {
    auto rates = RatesOf(series);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (rates[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

double LxSamplingRate(int code, int series) {
    auto rates = RatesOf(series);
    // An unknown series reads 0.0, while an unlisted code reads the first and slowest rate of its
    // series: code 99 in series 1 gives 1000 Hz. CLX01::GetBlockPace sizes its blocks from this
    // result.
    if (rates.empty()) return 0.0;
    int i = LxSamplingRateIndexOfCode(code, series);
    return rates[i < 0 ? 0 : i].hz;
}

// One half of a pair with LxSamplingRateIndexOfRate. Both run the same search, so with equal
// arguments the two results belong together: 25600 Hz on a model with the fast series gives series
// 2 and index 4.
int LxClockOfRate(double rate, int modelId) {
    int series, index;
    return FindRate(rate, modelId, series, index) ? series : -1;
}

// The index counts inside the series that LxClockOfRate names; on its own it does not identify a
// rate.
int LxSamplingRateIndexOfRate(double rate, int modelId) {
    int series, index;
    return FindRate(rate, modelId, series, index) ? index : -1;
}

// --- amplifier keywords ---

int LxAmpIdOfKeyword(const char* keyword) {
    struct Keyword {
        const char* text;
        int id;
    };
    // Search order matters where ids share a keyword: "AD_AMP" reads back as DC AMP (IN),
    // "PA2_AMP" as PA2 AMP.
    static constexpr Keyword kKeywords[] = {
        {"AD_AMP", kLxAmpDcIn},     {"PA_AMP", kLxAmpPa},         {"PA2_AMP", kLxAmpPa2},
        {"PA3_AMP", kLxAmpPa3},     {"ST1_AMP", kLxAmpSt},        {"DA_AMP", kLxAmpDcOut},
        {"TACHO", kLxAmpTacho},     {"DC100_AMP", kLxAmpDc100In}, {"PA100_AMP", kLxAmpPa100},
        {"ST100_AMP", kLxAmpSt100}, {"AO100_AMP", kLxAmpAo100Out}};
    // A null and an unknown keyword give the same 0, so the caller cannot tell them apart.
    if (!keyword) return 0;
    for (const Keyword& k : kKeywords) {
        if (std::strcmp(k.text, keyword) == 0) return k.id;
    }
    return 0;
}

// --- CLxAmp ---

namespace {

// Decides which range answers CLxAmp has: voltage has names and limits, output names without
// limits, and tacho goes by mode. Strain has none, as its table depends on a unit that CLxAmp does
// not take. kNone stands for an unknown id.
enum class RangeKind { kNone, kVoltage, kStrain, kOutput, kTacho };

struct AmpEntry {
    int id;
    const char* name;
    const char* keyword;
    RangeKind kind;
    Table ranges;  // voltage amplifiers only
};

// Strain and tacho rows hold an empty table, because theirs is picked by unit or mode at the call.
// Keywords are not unique: DC2 also gives "AD_AMP", so LxAmpIdOfKeyword does not lead back to it.
constexpr AmpEntry kAmps[] = {
    {kLxAmpDcIn, "DC AMP (IN)", "AD_AMP", RangeKind::kVoltage, kDcRanges},
    {kLxAmpDc100In, "DC100 AMP (IN)", "DC100_AMP", RangeKind::kVoltage, kDcRanges},
    {kLxAmpPa, "PA AMP", "PA_AMP", RangeKind::kVoltage, kPaRanges},
    {kLxAmpPaH, "PA AMP (H)", "PA2_AMP", RangeKind::kVoltage, kPaHRanges},
    {kLxAmpPa2, "PA2 AMP", "PA2_AMP", RangeKind::kVoltage, kPa2Ranges},
    {kLxAmpPa3, "PA3 AMP", "PA3_AMP", RangeKind::kVoltage, kPa3Ranges},
    {kLxAmpPa100, "PA100 AMP", "PA100_AMP", RangeKind::kVoltage, kPa2Ranges},
    {kLxAmpSt, "ST AMP", "ST1_AMP", RangeKind::kStrain, {}},
    {kLxAmpSt100, "ST100 AMP", "ST100_AMP", RangeKind::kStrain, {}},
    {kLxAmpDcOut, "DC AMP (OUT)", "DA_AMP", RangeKind::kOutput, kOutRanges},
    {kLxAmpAo100Out, "AO100 AMP (OUT)", "AO100_AMP", RangeKind::kOutput, kOutRanges},
    {kLxAmpDc2In, "DC2 AMP (IN)", "AD_AMP", RangeKind::kVoltage, kDc2Ranges},
    {kLxAmpTacho, "TACHO", "TACHO", RangeKind::kTacho, {}},
};

const AmpEntry* FindAmp(int id) {
    for (const AmpEntry& a : kAmps) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

// Accepts null so that the methods can switch on the kind without a test of their own. In the
// cases that use a->ranges the row is therefore known to exist.
RangeKind KindOf(const AmpEntry* a) {
    return a ? a->kind : RangeKind::kNone;
}

}  // namespace

const char* CLxAmp::GetName() const {
    const AmpEntry* a = FindAmp(ampId_);
    return a ? a->name : nullptr;
}

const char* CLxAmp::GetKeyword() const {
    const AmpEntry* a = FindAmp(ampId_);
    return a ? a->keyword : nullptr;
}

const char* CLxAmp::GetUnit(int tachoMode) const {
    switch (KindOf(FindAmp(ampId_))) {
        case RangeKind::kVoltage:
        case RangeKind::kOutput:
            return "V";
        case RangeKind::kTacho:
            // The mode is checked before it indexes the array: 3 gives "Hz", 5 gives null.
            return InTable(std::size(kTachoUnits), tachoMode) ? kTachoUnits[tachoMode] : nullptr;
        default:
            return nullptr;
    }
}

const char* CLxAmp::GetRangeNameOfCode(int code, int tachoMode) const {
    const AmpEntry* a = FindAmp(ampId_);
    switch (KindOf(a)) {
        case RangeKind::kVoltage:
        case RangeKind::kOutput:
            return NameOfCode(a->ranges, code);
        case RangeKind::kTacho:
            return LxTachoRangeNameOfCode(tachoMode, code);
        default:
            return nullptr;
    }
}

// Output amplifiers take the default, since their table holds no full scale. PA with code 0 gives
// -10.0, TACHO gives 0.0 in each mode.
double CLxAmp::GetRangeLower(int code, int tachoMode) const {
    const AmpEntry* a = FindAmp(ampId_);
    switch (KindOf(a)) {
        case RangeKind::kVoltage:
            return Lower(a->ranges, code);
        case RangeKind::kTacho:
            return LxTachoRangeLower(tachoMode, code);
        default:
            return 0.0;
    }
}

double CLxAmp::GetRangeUpper(int code, int tachoMode) const {
    const AmpEntry* a = FindAmp(ampId_);
    switch (KindOf(a)) {
        case RangeKind::kVoltage:
            return Upper(a->ranges, code);
        case RangeKind::kTacho:
            // In a pulse mode or with an unlisted code this gives 25000, whereas a voltage
            // amplifier with an unlisted code gives 0.0.
            return LxTachoRangeUpper(tachoMode, code);
        default:
            return 0.0;
    }
}

// The result 0 is ambiguous: it is the code of the first range as well as the answer for a missing
// name, a strain amplifier or an unknown id.
int CLxAmp::GetRangeCodeOfName(const char* name, int tachoMode) const {
    const AmpEntry* a = FindAmp(ampId_);
    Table t;
    switch (KindOf(a)) {
        case RangeKind::kVoltage:
        case RangeKind::kOutput:
            t = a->ranges;
            break;
        case RangeKind::kTacho:
            t = TachoTable(tachoMode);
            break;
        default:
            return 0;
    }
    // For TACHO in mode 3 "1kHz" is found at index 6 and gives code 6; in mode 2 the same name is
    // absent and gives 0.
    int i = IndexOfName(t, name);
    return i < 0 ? 0 : t[i].code;
}
