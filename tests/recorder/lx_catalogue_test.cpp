/*
 * Compares the catalogue's lookup functions with lists written out here by hand. Each list is
 * walked by index through name, code and, where there is one, scale and limits, then probed
 * outside its ends for the neutral answers. Tables of function pointers let one loop serve many
 * lists of the same shape. Sampling rates need a series besides the code, and the rate search goes
 * the other way, from a frequency and a model to a series and a position. The CLxAmp tests show
 * which of these lists an amplifier id leads to.
 */
#include "recorder/lx_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "recorder/lx_amp.h"

namespace {

using Names = std::vector<std::string>;

// Full scale of each name as its number; "k" multiplies by 1000.
double FullScaleOfName(const std::string& name) {
    // std::stod stops at the first character that cannot belong to the number, so "3.16V" gives
    // 3.16. A name that does not begin with a number would throw.
    double v = std::stod(name);
    return name.find('k') != std::string::npos ? v * 1000.0 : v;
}

// One voltage, strain or tacho range family, walked through its accessors.
struct RangeFamily {
    // Names the family in the trace of a failed check, since all families run through the same
    // lines.
    const char* label;
    // In index order; the position in this list is the index expected from the functions.
    Names names;
    // Families of equal length share a count function: DC, DC2, PA and PA(H) all use
    // LxDcRangeCount.
    int (*count)();
    const char* (*name)(int);
    // Gives 0 outside the table, which is also the code of the first entry, so the result alone
    // does not tell a bad index from index 0.
    int (*code)(int);
    // Gives -1 for an unknown code and so can be used to test whether a code exists.
    int (*indexOfCode)(int);
    const char* (*nameOfCode)(int);
    int (*indexOfName)(const char*);
    // The value of one count, which is the full scale divided by 25000.
    double (*perCount)(int);
    double (*offset)(int);
    double (*lower)(int);
    double (*upper)(int);
};

// The order is part of the contract, because index and code are equal in these families. Moving a
// name would give its code to another range.
const Names kDc = {"50V", "20V", "10V", "5V", "2V", "1V", "0.5V"};
const Names kPa = {"10V", "3.16V", "1V", "0.316V", "0.1V", "0.0316V", "0.01V"};
// As long as kPa but shifted by one place: it starts at 50V and lacks 0.01V. Code 3 is therefore
// 1V here and 0.316V in kPa.
const Names kPaH = {"50V", "10V", "3.16V", "1V", "0.316V", "0.1V", "0.0316V"};
const Names kPa2 = {"50V", "10V", "3.16V", "1V", "0.316V", "0.1V", "0.0316V", "0.01V"};

TEST(LxCatalogue, VoltageRangeTablesWalkEveryEntry) {
    // PA2 and PA3 expect the same names from separate functions, and so do DC and DC2, so each
    // function is checked even where the tables agree.
    const RangeFamily families[] = {
        {"DC", kDc, LxDcRangeCount, LxDcRangeName, LxDcRangeCode, LxDcRangeIndexOfCode, LxDcRangeNameOfCode,
         LxDcRangeIndexOfName, LxDcRangeValuePerCount, LxDcRangeOffset, LxDcRangeLower, LxDcRangeUpper},
        {"PA", kPa, LxDcRangeCount, LxPaRangeName, LxPaRangeCode, LxPaRangeIndexOfCode, LxPaRangeNameOfCode,
         LxPaRangeIndexOfName, LxPaRangeValuePerCount, LxPaRangeOffset, LxPaRangeLower, LxPaRangeUpper},
        {"PA(H)", kPaH, LxDcRangeCount, LxPaHRangeName, LxPaHRangeCode, LxPaHRangeIndexOfCode,
         LxPaHRangeNameOfCode, LxPaHRangeIndexOfName, LxPaHRangeValuePerCount, LxPaHRangeOffset,
         LxPaHRangeLower, LxPaHRangeUpper},
        {"PA2", kPa2, LxPa2RangeCount, LxPa2RangeName, LxPa2RangeCode, LxPa2RangeIndexOfCode,
         LxPa2RangeNameOfCode, LxPa2RangeIndexOfName, LxPa2RangeValuePerCount, LxPa2RangeOffset,
         LxPa2RangeLower, LxPa2RangeUpper},
        {"PA3", kPa2, LxPa2RangeCount, LxPa3RangeName, LxPa3RangeCode, LxPa3RangeIndexOfCode,
         LxPa3RangeNameOfCode, LxPa3RangeIndexOfName, LxPa3RangeValuePerCount, LxPa3RangeOffset,
         LxPa3RangeLower, LxPa3RangeUpper},
        {"DC2", kDc, LxDcRangeCount, LxDc2RangeName, LxDc2RangeCode, LxDc2RangeIndexOfCode,
         LxDc2RangeNameOfCode, LxDc2RangeIndexOfName, LxDc2RangeValuePerCount, LxDc2RangeOffset,
         LxDc2RangeLower, LxDc2RangeUpper},
    };
    for (const RangeFamily& f : families) {
        SCOPED_TRACE(f.label);
        const int n = static_cast<int>(f.names.size());
        // Fatal, because the walk below compares names, and a name past the end would come back as
        // null.
        ASSERT_EQ(f.count(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const double fs = FullScaleOfName(f.names[i]);
            // The left side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(f.names[i], f.name(i));
            EXPECT_EQ(f.code(i), i);
            EXPECT_EQ(f.indexOfCode(i), i);
            EXPECT_EQ(f.names[i], f.nameOfCode(i));
            EXPECT_EQ(f.indexOfName(f.names[i].c_str()), i);
            // For 5V this is 5 / 25000 = 0.0002.
            EXPECT_DOUBLE_EQ(f.perCount(i), fs / 25000.0);
            EXPECT_EQ(f.offset(i), 0.0);
            // Voltage ranges are symmetric around zero, so 25000 counts reach the upper limit and
            // -25000 the lower one.
            EXPECT_DOUBLE_EQ(f.lower(i), -fs);
            EXPECT_DOUBLE_EQ(f.upper(i), fs);
        }
        // Outside the table: the neutral answers, never a read past it.
        for (int bad : {-1, n, 255, 100000}) {
            EXPECT_EQ(f.name(bad), nullptr);
            EXPECT_EQ(f.code(bad), 0);
            EXPECT_EQ(f.indexOfCode(bad), -1);
            EXPECT_EQ(f.nameOfCode(bad), nullptr);
            // A factor of 1.0 leaves counts unscaled, while both limits become 0.
            EXPECT_EQ(f.perCount(bad), 1.0);
            EXPECT_EQ(f.offset(bad), 0.0);
            EXPECT_EQ(f.lower(bad), 0.0);
            EXPECT_EQ(f.upper(bad), 0.0);
        }
        // Names must match exactly: the lower-case "v" is enough to miss "5V". Empty and null
        // texts are answered with -1 as well.
        EXPECT_EQ(f.indexOfName("5v"), -1);
        EXPECT_EQ(f.indexOfName(""), -1);
        EXPECT_EQ(f.indexOfName(nullptr), -1);
    }
}

TEST(LxCatalogue, RangeValuesAndUnknownRangeCodes) {
    EXPECT_DOUBLE_EQ(LxDcRangeValuePerCount(3), 0.0002);
    // Entry 1 of the PA list is 3.16V, and 3.16 / 25000 = 0.0001264.
    EXPECT_DOUBLE_EQ(LxPaRangeValuePerCount(1), 0.0001264);
    // The DC list has seven entries, so 7 is the first unknown code. In the eight-entry PA2 list
    // the same code is valid.
    EXPECT_EQ(LxDcRangeNameOfCode(7), nullptr);
    EXPECT_EQ(LxDcRangeValuePerCount(7), 1.0);
    EXPECT_EQ(LxDcRangeUpper(7), 0.0);
}

TEST(LxCatalogue, OutputAndMonitorRanges) {
    Names names = {"5.0V"};
    // Counts in tenths of a volt: i = 12 gives "1.2V" at index 3. The list holds "5.0V" twice, at
    // index 0 and at index 41.
    for (int i = 10; i <= 50; ++i)
        names.push_back(std::to_string(i / 10) + "." + std::to_string(i % 10) + "V");
    ASSERT_EQ(names.size(), 42u);
    ASSERT_EQ(LxOutRangeCount(), 42);
    for (int i = 0; i < 42; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i], LxOutRangeName(i));
        EXPECT_EQ(names[i], LxMonitorRangeName(i));
        EXPECT_EQ(LxOutRangeCode(i), i);
        EXPECT_EQ(LxMonitorRangeCode(i), i);
        EXPECT_EQ(LxOutRangeIndexOfCode(i), i);
        EXPECT_EQ(LxMonitorRangeIndexOfCode(i), i);
        EXPECT_EQ(names[i], LxOutRangeNameOfCode(i));
    }
    // Going from index to name and back does not return to the start here: 41 gives "5.0V", which
    // is found at 0.
    EXPECT_EQ(LxOutRangeName(41), std::string("5.0V"));
    EXPECT_EQ(LxOutRangeIndexOfName("5.0V"), 0);  // the first of the two, not 41
    EXPECT_EQ(LxOutRangeIndexOfName("1.0V"), 1);
    // One step above the largest name, so it is not in the list.
    EXPECT_EQ(LxOutRangeIndexOfName("5.1V"), -1);
    // Codes run from 0 to 41, which makes 42 the first one outside.
    EXPECT_EQ(LxOutRangeNameOfCode(42), nullptr);
    EXPECT_EQ(LxOutRangeIndexOfCode(-1), -1);
    EXPECT_EQ(LxMonitorRangeName(42), nullptr);
    EXPECT_EQ(LxMonitorRangeCode(-1), 0);
    EXPECT_EQ(LxMonitorRangeIndexOfCode(42), -1);
}

// The unit text picks the table, so the same index means different ranges: 0 is 100000uST, 50mV/V
// or 10V. The caller has to pass the same unit to every function of this family.
TEST(LxCatalogue, StrainRangesByUnit) {
    const Names ust = {"100000uST", "50000uST", "20000uST", "10000uST",
                       "5000uST",   "2000uST",  "1000uST",  "500uST"};
    const Names mvv = {"50mV/V", "25mV/V", "10mV/V", "5mV/V", "2.5mV/V", "1mV/V", "0.5mV/V", "0.25mV/V"};
    const Names volt = {"10V", "5V", "2V", "1V"};
    struct Case {
        const char* unit;
        // Points at the lists above, as several units expect the same one.
        const Names* names;
    };
    // Any text other than "mV/V" and "V" (null and empty included) selects micro-strain.
    const Case cases[] = {{"uST", &ust},  {"", &ust},   {"mv/v", &ust}, {nullptr, &ust},
                          {"mV/V", &mvv}, {"V", &volt}, {"V ", &ust}};
    for (const Case& c : cases) {
        // Gives the null unit a readable name in the trace.
        SCOPED_TRACE(c.unit ? c.unit : "(null)");
        const int n = static_cast<int>(c.names->size());
        ASSERT_EQ(LxStRangeCount(c.unit), n);
        for (int i = 0; i < n; ++i) {
            const std::string& name = (*c.names)[i];
            // The number is taken in the unit of the name, so "2.5mV/V" has a full scale of 2.5
            // and not 0.0025.
            const double fs = std::stod(name);
            EXPECT_EQ(name, LxStRangeName(i, c.unit));
            EXPECT_EQ(LxStRangeCode(i, c.unit), i);
            EXPECT_EQ(LxStRangeIndexOfCode(i, c.unit), i);
            EXPECT_EQ(LxStRangeIndexOfName(name.c_str(), c.unit), i);
            EXPECT_DOUBLE_EQ(LxStRangeValuePerCount(i, c.unit), fs / 25000.0);
            EXPECT_EQ(LxStRangeOffset(i, c.unit), 0.0);
            EXPECT_DOUBLE_EQ(LxStRangeLower(i, c.unit), -fs);
            EXPECT_DOUBLE_EQ(LxStRangeUpper(i, c.unit), fs);
        }
        // Outside the table the answers are the same as for the voltage families.
        EXPECT_EQ(LxStRangeName(n, c.unit), nullptr);
        EXPECT_EQ(LxStRangeCode(-1, c.unit), 0);
        EXPECT_EQ(LxStRangeIndexOfCode(n, c.unit), -1);
        EXPECT_EQ(LxStRangeValuePerCount(n, c.unit), 1.0);
        EXPECT_EQ(LxStRangeLower(n, c.unit), 0.0);
        EXPECT_EQ(LxStRangeUpper(n, c.unit), 0.0);
    }
    // "10V" exists, but only in the table for "V"; a search does not cross over to another unit.
    EXPECT_EQ(LxStRangeIndexOfName("10V", "uST"), -1);

    // Only two units are listed for choice, although "V" selects a table of its own above.
    ASSERT_EQ(LxStrainUnitCount(), 2);
    EXPECT_STREQ(LxStrainUnitName(0), "uST");
    EXPECT_STREQ(LxStrainUnitName(1), "mV/V");
    EXPECT_EQ(LxStrainUnitCode(1), 1);
    EXPECT_EQ(LxStrainUnitName(2), nullptr);
}

TEST(LxCatalogue, TachoModesAndRanges) {
    const Names modes = {"ﾊﾟﾙｽ(ｹﾞｰﾄ)", "ﾊﾟﾙｽ(ﾄｰﾀﾙ)", "周期", "周波数", "回転数"};
    // The length comes from LxClockCount, the count of the sampling series, which is also five.
    ASSERT_EQ(LxClockCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(modes[i], LxTachoModeName(i));
        EXPECT_EQ(modes[i], LxTachoModeNameOfCode(i));
        EXPECT_EQ(LxTachoModeCode(i), i);
        EXPECT_EQ(LxTachoModeIndexOfCode(i), i);
    }
    EXPECT_EQ(LxTachoModeName(5), nullptr);
    EXPECT_EQ(LxTachoModeNameOfCode(-1), nullptr);
    EXPECT_EQ(LxTachoModeIndexOfCode(5), -1);

    // The expected ranges of one mode; names and fs run in parallel.
    struct ModeRanges {
        int mode;
        Names names;
        // Written out instead of read from the names, because "1.5krpm" stands for 1500. The unit
        // follows the mode: ms, Hz or rpm.
        std::vector<double> fs;
    };
    // Modes 0 and 1 have no ranges and 5 and -1 are not modes at all, yet all four answer alike,
    // with a count of 0.
    const ModeRanges table[] = {
        {0, {}, {}},
        {1, {}, {}},
        {2, {"1ms", "5ms", "10ms", "50ms", "100ms", "500ms", "1000ms"}, {1, 5, 10, 50, 100, 500, 1000}},
        {3,
         {"10Hz", "20Hz", "50Hz", "100Hz", "200Hz", "500Hz", "1kHz", "2kHz", "5kHz", "10kHz", "20kHz"},
         {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}},
        {4,
         {"1.5krpm", "3krpm", "6krpm", "9krpm", "12krpm", "15krpm", "18krpm", "24krpm"},
         {1500, 3000, 6000, 9000, 12000, 15000, 18000, 24000}},
        {5, {}, {}},
        {-1, {}, {}},
    };
    for (const ModeRanges& m : table) {
        SCOPED_TRACE(m.mode);
        const int n = static_cast<int>(m.names.size());
        ASSERT_EQ(LxTachoRangeCount(m.mode), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(m.names[i], LxTachoRangeName(m.mode, i));
            EXPECT_EQ(m.names[i], LxTachoRangeNameOfCode(m.mode, i));
            EXPECT_EQ(LxTachoRangeCode(m.mode, i), i);
            EXPECT_EQ(LxTachoRangeIndexOfCode(m.mode, i), i);
            EXPECT_EQ(LxTachoRangeIndexOfName(m.mode, m.names[i].c_str()), i);
            // For "1.5krpm" this is 1500 / 25000 = 0.06 per count.
            EXPECT_DOUBLE_EQ(LxTachoRangeValuePerCount(m.mode, i), m.fs[i] / 25000.0);
            EXPECT_EQ(LxTachoRangeOffset(m.mode, i), 0.0);
            // Tacho ranges start at 0 and not at minus full scale.
            EXPECT_EQ(LxTachoRangeLower(m.mode, i), 0.0);
            EXPECT_DOUBLE_EQ(LxTachoRangeUpper(m.mode, i), m.fs[i]);
        }
        // A range that cannot be found spans 0 to 25000 counts.
        for (int bad : {-1, n, 200}) {
            EXPECT_EQ(LxTachoRangeName(m.mode, bad), nullptr);
            EXPECT_EQ(LxTachoRangeCode(m.mode, bad), 0);
            EXPECT_EQ(LxTachoRangeIndexOfCode(m.mode, bad), -1);
            EXPECT_EQ(LxTachoRangeNameOfCode(m.mode, bad), nullptr);
            EXPECT_EQ(LxTachoRangeValuePerCount(m.mode, bad), 1.0);
            EXPECT_EQ(LxTachoRangeOffset(m.mode, bad), 0.0);
            EXPECT_EQ(LxTachoRangeLower(m.mode, bad), 0.0);
            // Matches the factor of 1.0 above: 25000 counts at 1.0 each. The voltage and strain
            // families answer 0 here instead.
            EXPECT_EQ(LxTachoRangeUpper(m.mode, bad), 25000.0);
        }
        EXPECT_EQ(LxTachoRangeIndexOfName(m.mode, "nothing"), -1);
    }
    // Mode 2 has seven ranges, so index 9 misses in a valid mode; the next line misses because
    // mode 0 has none.
    EXPECT_EQ(LxTachoRangeUpper(2, 9), 25000.0);
    EXPECT_EQ(LxTachoRangeUpper(0, 0), 25000.0);
}

// The small setting lists, walked through the accessors each one has.
TEST(LxCatalogue, SettingLists) {
    // Describes lists that do not all offer the same functions. A null pointer marks one that does
    // not exist, and the loop skips the check.
    struct List {
        const char* label;
        Names names;
        const char* (*name)(int);
        // Expected to equal the index in each of these lists.
        int (*code)(int);
        int (*count)();           // null: the list has no count function
        int (*indexOfCode)(int);  // null: none
        const char* (*nameOfCode)(int);
        int (*indexOfName)(const char*);
    };
    const List lists[] = {
        {"level",
         {"0.5V", "1V", "2.5V", "5V", "10V", "20V"},
         LxTachoLevelName,
         LxTachoLevelCode,
         LxTachoLevelCount,
         LxTachoLevelIndexOfCode,
         LxTachoLevelNameOfCode,
         LxTachoLevelIndexOfName},
        {"coupling",
         {"DC", "AC"},
         LxCouplingName,
         LxCouplingCode,
         nullptr,
         LxCouplingIndexOfCode,
         nullptr,
         nullptr},
        {"current",
         {"OFF", "4mA"},
         LxPaCurrentName,
         LxPaCurrentCode,
         nullptr,
         LxPaCurrentIndexOfCode,
         nullptr,
         nullptr},
        {"input form",
         {"不平衡", "平衡"},
         LxInputFormName,
         LxInputFormCode,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        {"high-pass",
         {"OFF", "10Hz", "20Hz"},
         LxHighpassName,
         LxHighpassCode,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        {"weighting",
         {"FLAT", "A", "C"},
         LxWeightingName,
         LxWeightingCode,
         nullptr,
         LxWeightingIndexOfCode,
         nullptr,
         nullptr},
        {"low-pass",
         {"OFF", "30kHz", "10kHz", "3kHz", "1kHz", "300Hz", "100Hz", "30Hz", "10Hz"},
         LxLowpassName,
         LxLowpassCode,
         LxLowpassCount,
         LxLowpassIndexOfCode,
         nullptr,
         LxLowpassIndexOfName},
        {"excitation",
         {"OFF", "2V", "10V"},
         LxExcitationName,
         LxExcitationCode,
         LxExcitationCount,
         LxExcitationIndexOfCode,
         nullptr,
         nullptr},
        {"clock",
         {"96k-1.5kHz", "100k-1kHz", "102.4k-1.28kHz", "65.536k-1.024kHz", "1k-1/60Hz"},
         LxClockName,
         LxClockCode,
         LxClockCount,
         nullptr,
         nullptr,
         nullptr},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.label);
        const int n = static_cast<int>(l.names.size());
        // Lists without a count function are still checked for their length, because name(n) has
        // to be null below.
        if (l.count) {
            EXPECT_EQ(l.count(), n);
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(l.names[i], l.name(i));
            EXPECT_EQ(l.code(i), i);
            if (l.indexOfCode) {
                EXPECT_EQ(l.indexOfCode(i), i);
            }
            if (l.nameOfCode) {
                EXPECT_EQ(l.names[i], l.nameOfCode(i));
            }
            if (l.indexOfName) {
                EXPECT_EQ(l.indexOfName(l.names[i].c_str()), i);
            }
        }
        EXPECT_EQ(l.name(n), nullptr);
        EXPECT_EQ(l.name(-1), nullptr);
        // Again 0 for a bad index, the same as the code of the first entry.
        EXPECT_EQ(l.code(-1), 0);
        if (l.indexOfCode) {
            EXPECT_EQ(l.indexOfCode(n), -1);
        }
        if (l.nameOfCode) {
            EXPECT_EQ(l.nameOfCode(n), nullptr);
        }
        if (l.indexOfName) {
            // Lower case on purpose: the low-pass list holds "OFF", and the search must not take
            // "off" for it.
            EXPECT_EQ(l.indexOfName("off"), -1);
        }
    }
}

// One sampling rate as the catalogue lists it.
struct RateRow {
    const char* name;
    const char* band;
    // Belongs to the series and is not the index, unlike in the lists above: index 0 of series 1
    // has code 48.
    int code;
    // Compared exactly, so a slow rate has to be given with the catalogue's own digits, such as
    // 0.016667 for 1/60 Hz.
    double hz;
};

// The outer index is the series number and follows the order of the "clock" names, from
// "96k-1.5kHz" to "1k-1/60Hz". Code 48 occurs in series 1 and in series 4, so a code should be
// kept together with its series.
const std::vector<std::vector<RateRow>> kRateSeries = {
    {{"1.5kHz", "0.59kHz", 0, 1500},
     {"3kHz", "1.17kHz", 1, 3000},
     {"6kHz", "2.34kHz", 2, 6000},
     {"12kHz", "4.69kHz", 3, 12000},
     {"24kHz", "9.38kHz", 4, 24000},
     {"48kHz", "18.75kHz", 5, 48000},
     {"96kHz", "37.5kHz", 6, 96000}},
    {{"1kHz", "0.39kHz", 48, 1000},
     {"2kHz", "0.78kHz", 49, 2000},
     {"5kHz", "1.95kHz", 50, 5000},
     {"10kHz", "3.91kHz", 51, 10000},
     {"20kHz", "7.81kHz", 52, 20000},
     {"50kHz", "19.53kHz", 53, 50000},
     {"100kHz", "39.06kHz", 54, 100000}},
    {{"1.28kHz", "0.5kHz", 80, 1280},
     {"2.56kHz", "1kHz", 81, 2560},
     {"5.12kHz", "2kHz", 82, 5120},
     {"12.8kHz", "5kHz", 83, 12800},
     {"25.6kHz", "10kHz", 84, 25600},
     {"51.2kHz", "20kHz", 85, 51200},
     {"102.4kHz", "40kHz", 86, 102400}},
    {{"1.024kHz", "0.4kHz", 16, 1024},
     {"2.048kHz", "0.8kHz", 17, 2048},
     {"4.096kHz", "1.6kHz", 18, 4096},
     {"8.192kHz", "3.2kHz", 19, 8192},
     {"16.384kHz", "6.4kHz", 20, 16384},
     {"32.768kHz", "12.8kHz", 21, 32768},
     {"65.536kHz", "25.6kHz", 22, 65536}},
    {{"1/60Hz", "0.01Hz", 34, 0.016667},
     {"1/30Hz", "0.01Hz", 35, 0.033333},
     {"1/10Hz", "0.04Hz", 36, 0.1},
     {"1/5Hz", "0.08Hz", 37, 0.2},
     {"1/2Hz", "0.20Hz", 38, 0.5},
     {"1Hz", "0.39Hz", 39, 1},
     {"2Hz", "0.78Hz", 40, 2},
     {"5Hz", "1.95Hz", 41, 5},
     {"10Hz", "3.91Hz", 42, 10},
     {"20Hz", "7.81Hz", 43, 20},
     {"50Hz", "23.44Hz", 44, 50},
     {"100Hz", "39.06Hz", 45, 100},
     {"200Hz", "78.13Hz", 46, 200},
     {"500Hz", "195.31Hz", 47, 500},
     {"1kHz", "390.63Hz", 48, 1000}},
};

TEST(LxCatalogue, EverySamplingRateRow) {
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        const auto& rows = kRateSeries[s];
        const int n = static_cast<int>(rows.size());
        // Fatal, since the rows are read by the same index as the catalogue.
        ASSERT_EQ(LxSamplingRateCount(s), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(LxSamplingRateName(i, s), rows[i].name);
            EXPECT_STREQ(LxSamplingBandName(i, s), rows[i].band);
            EXPECT_EQ(LxSamplingRateCode(i, s), rows[i].code);
            EXPECT_EQ(LxSamplingRateIndexOfCode(rows[i].code, s), i);
            // Takes the code and not the index. For series 1 and index 2 that is code 50, which
            // gives 5000 Hz.
            EXPECT_EQ(LxSamplingRate(rows[i].code, s), rows[i].hz);
        }
        // A code absent from its series: no position, the series' first rate.
        EXPECT_EQ(LxSamplingRateIndexOfCode(99, s), -1);
        // An unknown code still yields a usable rate, the first of its series, so the rate does
        // not reveal the miss. LxSamplingRateIndexOfCode does, with -1.
        EXPECT_EQ(LxSamplingRate(99, s), rows[0].hz);
        EXPECT_EQ(LxSamplingRateName(n, s), nullptr);
        EXPECT_EQ(LxSamplingBandName(-1, s), nullptr);
        EXPECT_EQ(LxSamplingRateCode(-1, s), 0);
    }
    EXPECT_EQ(LxSamplingRate(99, 0), 1500.0);
    EXPECT_EQ(LxSamplingRate(44, 4), 50.0);
    // Code 48 is 1 kHz in both series that hold it; 6 is not a code of series 1.
    EXPECT_EQ(LxSamplingRate(48, 1), 1000.0);
    EXPECT_EQ(LxSamplingRate(48, 4), 1000.0);
    EXPECT_EQ(LxSamplingRate(6, 1), 1000.0);
    // With an unknown series there is no first rate to fall back on, so the rate is 0.0. A caller
    // that divides by it has to check first.
    for (int bad : {-1, 5, 255}) {
        EXPECT_EQ(LxSamplingRateCount(bad), 0);
        EXPECT_EQ(LxSamplingRateName(0, bad), nullptr);
        EXPECT_EQ(LxSamplingBandName(0, bad), nullptr);
        EXPECT_EQ(LxSamplingRateCode(0, bad), 0);
        EXPECT_EQ(LxSamplingRateIndexOfCode(0, bad), -1);
        EXPECT_EQ(LxSamplingRate(0, bad), 0.0);
    }
}

// The rate is first matched in whole Hz against the fast series the model offers. If none fits,
// the slow series 4 gives its largest rate that is not above the one asked for. Below its smallest
// rate there is no answer, and both functions return -1.
TEST(LxCatalogue, RateSearchFindsSeriesAndPosition) {
    struct Case {
        double rate;
        int model;
        int series;
        int index;
    };
    // For 50000 Hz the RA-20 finds series 1, index 5, while the DE-10 lacks that series and ends
    // at index 14, the 1 kHz top of the slow one. NAN fails every comparison and so finds nothing,
    // and 1e300 ends at the top as well.
    const Case cases[] = {
        {24000, kLxModelDe10, 0, 4},
        {23999.6, kLxModelDe10, 0, 4},  // nearest whole Hz
        {96000, kLxModelVu110v, 0, 6},
        {1024, kLxModelDe10, 4, 14},  // series 1 to 3 are skipped: slow series, 1 kHz
        {1024, kLxModelRa20, 3, 0},
        {1000, kLxModelRa20, 1, 0},
        {1000, kLxModelDe10, 4, 14},
        {102400, kLxModelZi10r, 2, 6},
        {65536, kLxModelZu120, 3, 6},
        {65536, kLxModelDa110, 4, 14},  // DA-110 has no fast series
        {50000, kLxModelDe10, 4, 14},
        {50000, kLxModelRa20, 1, 5},
        {60, kLxModelDe10, 4, 10},  // largest slow rate not above: 50 Hz
        {0.016667, kLxModelDe10, 4, 0},
        {0.1, kLxModelDe10, 4, 2},
        {0.5, kLxModelDe10, 4, 4},  // whole Hz 1 matches no fast rate; slow 1/2 Hz
        {0.01, kLxModelDe10, -1, -1},
        {0.0, kLxModelDe10, -1, -1},
        {-5.0, kLxModelRa20, -1, -1},
        {NAN, kLxModelRa20, -1, -1},
        {1e300, kLxModelDe10, 4, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " model " << c.model);
        // The two results belong together, because an index has a meaning only within its series.
        EXPECT_EQ(LxClockOfRate(c.rate, c.model), c.series);
        EXPECT_EQ(LxSamplingRateIndexOfRate(c.rate, c.model), c.index);
    }
    // Every rate of every series finds itself on a model that has all series.
    for (int s = 0; s < 4; ++s) {
        // Series 4 is not walked here, because its 1 kHz row would be found in series 1 on this
        // model, as the case of 1000 Hz on the RA-20 shows.
        for (std::size_t i = 0; i < kRateSeries[s].size(); ++i) {
            EXPECT_EQ(LxClockOfRate(kRateSeries[s][i].hz, kLxModelRa20), s);
            EXPECT_EQ(LxSamplingRateIndexOfRate(kRateSeries[s][i].hz, kLxModelRa20), static_cast<int>(i));
        }
    }
}

// The keyword has to match as a whole, in case and without added blanks. Anything else, null
// included, gives 0, which is not the id of an amplifier.
TEST(LxCatalogue, AmplifierKeywords) {
    const std::pair<const char*, int> table[] = {
        {"AD_AMP", kLxAmpDcIn},
        {"PA_AMP", kLxAmpPa},
        {"PA2_AMP", kLxAmpPa2},
        {"PA3_AMP", kLxAmpPa3},
        {"ST1_AMP", kLxAmpSt},
        {"DA_AMP", kLxAmpDcOut},
        {"TACHO", kLxAmpTacho},
        {"DC100_AMP", kLxAmpDc100In},
        {"PA100_AMP", kLxAmpPa100},
        {"ST100_AMP", kLxAmpSt100},
        {"AO100_AMP", kLxAmpAo100Out},
        {"ad_amp", 0},
        {"AD_AMP ", 0},
        {"", 0},
        {nullptr, 0},
    };
    // The message replaces a null keyword with a readable text, since null must not be streamed as
    // a string.
    for (const auto& [text, id] : table) EXPECT_EQ(LxAmpIdOfKeyword(text), id) << (text ? text : "(null)");
}

// Walks range code 3 because it tells the tables apart: PA has 0.316V there, PA(H) 1V and the
// outputs 1.2V. Keywords are not unique, as "AD_AMP" belongs to two ids and "PA2_AMP" to two
// others. Looking one up therefore need not lead back to the id it came from.
TEST(LxAmp, EveryAmplifierId) {
    struct Row {
        int id;
        const char* name;
        const char* keyword;
        const char* unit;
        const char* range3;  // name of range code 3, null for strain
        double upper3;
        double lower3;
    };
    // Strain amplifiers give neither unit nor range here, and output amplifiers have range names
    // but limits of 0. The ids 0, 17 and 255 are unknown, so every text is null.
    const Row rows[] = {
        {kLxAmpDcIn, "DC AMP (IN)", "AD_AMP", "V", "5V", 5, -5},
        {kLxAmpDc100In, "DC100 AMP (IN)", "DC100_AMP", "V", "5V", 5, -5},
        {kLxAmpPa, "PA AMP", "PA_AMP", "V", "0.316V", 0.316, -0.316},
        {kLxAmpPaH, "PA AMP (H)", "PA2_AMP", "V", "1V", 1, -1},
        {kLxAmpPa2, "PA2 AMP", "PA2_AMP", "V", "1V", 1, -1},
        {kLxAmpPa3, "PA3 AMP", "PA3_AMP", "V", "1V", 1, -1},
        {kLxAmpPa100, "PA100 AMP", "PA100_AMP", "V", "1V", 1, -1},
        {kLxAmpSt, "ST AMP", "ST1_AMP", nullptr, nullptr, 0, 0},
        {kLxAmpSt100, "ST100 AMP", "ST100_AMP", nullptr, nullptr, 0, 0},
        {kLxAmpDcOut, "DC AMP (OUT)", "DA_AMP", "V", "1.2V", 0, 0},
        {kLxAmpAo100Out, "AO100 AMP (OUT)", "AO100_AMP", "V", "1.2V", 0, 0},
        {kLxAmpDc2In, "DC2 AMP (IN)", "AD_AMP", "V", "5V", 5, -5},
        {0, nullptr, nullptr, nullptr, nullptr, 0, 0},
        {17, nullptr, nullptr, nullptr, nullptr, 0, 0},
        {255, nullptr, nullptr, nullptr, nullptr, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // A new object for each row, so no row depends on the id set before it.
        CLxAmp amp;
        amp.SetAmpId(static_cast<unsigned char>(r.id));
        // EXPECT_STREQ takes two null pointers as equal, which lets the rows of unknown ids use
        // the same checks.
        EXPECT_STREQ(amp.GetName(), r.name);
        EXPECT_STREQ(amp.GetKeyword(), r.keyword);
        EXPECT_STREQ(amp.GetUnit(0), r.unit);
        EXPECT_STREQ(amp.GetRangeNameOfCode(3, 0), r.range3);
        EXPECT_DOUBLE_EQ(amp.GetRangeUpper(3, 0), r.upper3);
        EXPECT_DOUBLE_EQ(amp.GetRangeLower(3, 0), r.lower3);
        // Rows without a range name ask for "5V" and expect 0. That is also a valid code, so a
        // caller cannot tell a miss from the first range.
        EXPECT_EQ(amp.GetRangeCodeOfName(r.range3 ? r.range3 : "5V", 0), r.range3 ? 3 : 0);
        // 42 is outside even the output list, the longest one, whose codes end at 41.
        EXPECT_EQ(amp.GetRangeNameOfCode(42, 0), nullptr);
        EXPECT_EQ(amp.GetRangeUpper(42, 0), 0.0);
        EXPECT_EQ(amp.GetRangeCodeOfName("nothing", 0), 0);
        EXPECT_EQ(amp.GetRangeCodeOfName(nullptr, 0), 0);
    }
    CLxAmp fresh;
    // Before any id is set, the object answers as the DC input amplifier.
    EXPECT_STREQ(fresh.GetName(), "DC AMP (IN)");
    CLxAmp out;
    out.SetAmpId(kLxAmpDcOut);
    // The name stands at codes 0 and 41; the first one counts.
    EXPECT_EQ(out.GetRangeCodeOfName("5.0V", 0), 0);
    // The low byte of a condition's AmpID word is the id.
    CLxAmp wide;
    // The cast keeps the low byte, so the added 0x100 disappears before SetAmpId sees it.
    wide.SetAmpId(static_cast<unsigned char>(0x100 | kLxAmpSt));
    EXPECT_STREQ(wide.GetName(), "ST AMP");
}

// For a tacho the second argument is the mode, and it decides unit, range names and limits. The
// other amplifiers are asked with 0 in that place.
TEST(LxAmp, TachoAnswersByMode) {
    CLxAmp tacho;
    tacho.SetAmpId(kLxAmpTacho);
    EXPECT_STREQ(tacho.GetName(), "TACHO");
    EXPECT_STREQ(tacho.GetKeyword(), "TACHO");
    // Indexed by mode; both pulse modes count and share "cnt".
    const char* units[] = {"cnt", "cnt", "ms", "Hz", "rpm"};
    for (int mode = 0; mode < 5; ++mode) EXPECT_STREQ(tacho.GetUnit(mode), units[mode]);
    EXPECT_EQ(tacho.GetUnit(7), nullptr);
    EXPECT_EQ(tacho.GetUnit(-1), nullptr);
    // The code comes first and the mode second, the reverse of LxTachoRangeName. Swapped, 3 would
    // be the code and 6 an unknown mode.
    EXPECT_STREQ(tacho.GetRangeNameOfCode(6, 3), "1kHz");
    EXPECT_EQ(tacho.GetRangeUpper(6, 3), 1000.0);
    EXPECT_EQ(tacho.GetRangeLower(6, 3), 0.0);
    // The last of the eight ranges of mode 4. Asked in mode 3, the same name is not found and
    // gives 0.
    EXPECT_EQ(tacho.GetRangeCodeOfName("24krpm", 4), 7);
    EXPECT_EQ(tacho.GetRangeCodeOfName("24krpm", 3), 0);
    // Pulse modes have no ranges: the unfound range spans 0 to 25000.
    EXPECT_EQ(tacho.GetRangeNameOfCode(0, 0), nullptr);
    EXPECT_EQ(tacho.GetRangeUpper(0, 0), 25000.0);
    // Code 1 of mode 4 is "3krpm", so the limit is 3000.
    EXPECT_EQ(tacho.GetRangeUpper(1, 4), 3000.0);
}

}  // namespace

namespace {

// Writes each byte as two digits up to the closing null. The bytes are read as unsigned, because a
// plain char may be signed, and a value above 0x7F would then give a negative index into digits.
std::string Hex(const char* text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        hex += digits[*p >> 4];
        hex += digits[*p & 15];
    }
    return hex;
}

// The names are CP932 bytes (half-width katakana single bytes), as an independent encoder gives.
TEST(LxCatalogue, JapaneseNamesAreCp932) {
    // Comparing digits makes the check independent of how the compiler encodes Japanese literals
    // in this source. The ten half-width and ASCII characters take one byte each, hence 20 digits.
    EXPECT_EQ(Hex(LxTachoModeName(0)), "cadfd9bd28b9deb0c429");
    // Three full-width characters of two bytes each, 12 digits in all.
    EXPECT_EQ(Hex(LxInputFormName(0)), "957395bd8d74");
}

}  // namespace
