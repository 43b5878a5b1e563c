/*
 * Checks number formatting and parsing, rounding and rate conversion with tables of inputs and
 * expected results, among them values on either side of the point where a rule changes.
 */
#include "data/util/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(NumberText, FrequencyAndPrefixTexts) {
    char out[32];
    struct Case {
        double value;
        int kForm, hz;
        const char* text;
    } cases[] = {{12500, 1, 1, "12.5kHz"}, {500, 1, 1, "500Hz"}, {-1000, 1, 0, "-1k"},
                 {999.9, 1, 0, "999.9"},   {1000, 0, 0, "1000"}, {1000, 1, 0, "1k"}};
    for (const Case& c : cases)
        EXPECT_STREQ(FormatFrequencyText(out, c.value, c.kForm, c.hz), c.text) << c.value;
    // The second number decides the form: with 2000 even 500 is shown in k, and with 500 the 5000
    // stays as it is.
    EXPECT_STREQ(FormatFrequencyTextByRef(out, 500, 2000, 1, 1), "0.5kHz");
    EXPECT_STREQ(FormatFrequencyTextByRef(out, 5000, 500, 1, 0), "5000");

    EXPECT_STREQ(FormatWithUnitPrefix(out, 2.5e6, 'M'), "2.5M");
    EXPECT_STREQ(FormatWithUnitPrefix(out, 999, 'k'), "999");
    EXPECT_STREQ(FormatWithUnitPrefix(out, 1500, 'k'), "1.5k");
    EXPECT_STREQ(FormatWithUnitPrefix(out, 1500, 'M'), "1500");
    // A large negative value gets no prefix here, unlike -1000 in FormatFrequencyText above, which
    // becomes "-1k".
    EXPECT_STREQ(FormatWithUnitPrefix(out, -5e6, 'M'), "-5e+06");
    EXPECT_STREQ(FormatDottedQuad(out, 0xC0A80001u), "192.168.0.1");
}

TEST(NumberText, HexAndMagnitude) {
    struct Case {
        const char* text;
        std::uint32_t value;
    } hex[] = {{"1F", 31},
               {"0x10", 16},
               {"", 0},
               {"ff", 255},
               {"G1", 1},
               {"100000001", 1},
               {"FFFFFFFF", 0xFFFFFFFFu}};
    for (const Case& c : hex) EXPECT_EQ(HexTextToInt(c.text), c.value) << c.text;

    struct Mag {
        double value;
        int order;
    } mags[] = {{0, 0}, {9.99, 0}, {-9.99, 0}, {10, 1}, {1234.5, 3}, {-99999, 4}};
    for (const Mag& m : mags) EXPECT_EQ(GetMagnitudeOrder(m.value), m.order) << m.value;
    EXPECT_EQ(GetMagnitudeOrder(1e20), 20);
}

TEST(NumberText, RoundingKeepsItsRule) {
    // Positive halves go down, negative values lose their fraction, values beyond int stop at its
    // limits, and NaN gives 0.
    struct Case {
        double value;
        int result;
    } cases[] = {{0.5, 0},
                 {1.5000001, 2},
                 {-0.9, 0},
                 {-2.7, -2},
                 {2.5, 2},
                 {2.51, 3},
                 {0.0, 0},
                 {7.0, 7},
                 {1e12, std::numeric_limits<int>::max()},
                 {-1e12, std::numeric_limits<int>::min()},
                 {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.result) << c.value;
    EXPECT_EQ(RoundToInt64(5e9 + 0.7), 5000000001LL);
    EXPECT_EQ(RoundToInt64(-5e9 - 0.7), -5000000000LL);
    // 0x1FFFF has 17 bits set; the one above bit 15 is not counted.
    EXPECT_EQ(CountBits16(0x1FFFF), 16);
    EXPECT_EQ(CountBits16(0x8001), 2);
}

TEST(NumberText, RateToPeriod) {
    // From 1 up the period is 1000 / rate. Slower rates go up to a coarser step: 1 / 0.034 is 29.4
    // s and gives 30 s, while 1 / 0.0333 is just over 30 s and gives 60 s. Zero and negative rates
    // give 60 s too.
    struct Case {
        double rate, period;
    } cases[] = {{0.7, 2000}, {0.5, 2000},   {0.03, 60000}, {0.0333, 60000}, {0.034, 30000}, {1.0, 1000},
                 {25.0, 40},  {0.15, 10000}, {0.0, 60000},  {-3.0, 60000},   {0.99, 2000},   {1000.0, 1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RateToPeriodMs(c.rate), c.period) << c.rate;
    EXPECT_DOUBLE_EQ(RateToPeriodMs(std::nan("")), 60000.0);
}

}  // namespace
