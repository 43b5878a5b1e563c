/*
 * Checks the rate lookup from two sides: by code, against hand-written rates under both base
 * clocks, and by table index, where the printed name must give back the numeric rate. Unknown
 * codes, clocks and indexes must yield an empty result.
 */
#include "recorder/ro1_sampling_rates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Codes below 17 are the old decade steps: 1-2-5 from 1 Hz to 200 kHz, wherever the newer
// codes were put between them.
TEST(Ro1SamplingRates, CodesBelowSeventeenAreTheOneTwoFiveSteps) {
    const double steps[] = {1,    2,    5,    10,    20,    50,    100,    200,   500,
                            1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
    for (int code = 0; code < 17; ++code) {
        SCOPED_TRACE(code);
        EXPECT_DOUBLE_EQ(Ro1SamplingRate(code, kRo1BaseClockDecimal), steps[code]);
        // The binary clock scales each step by 1.024, so code 0 gives 1.024 and code 16 gives
        // 204800.
        EXPECT_DOUBLE_EQ(Ro1SamplingRate(code, kRo1BaseClockBinary), steps[code] * 1.024);
    }
    EXPECT_DOUBLE_EQ(Ro1SamplingRate(20, kRo1BaseClockDecimal), 125.0);
    EXPECT_DOUBLE_EQ(Ro1SamplingRate(25, kRo1BaseClockBinary), 25600.0);
}

TEST(Ro1SamplingRates, NamesReadAsTheirRatesAndUnknownsGiveNothing) {
    for (int i = 0; i < Ro1SamplingRateCount(); ++i) {
        for (int clock : {kRo1BaseClockDecimal, kRo1BaseClockBinary}) {
            const std::string name = Ro1SamplingRateName(i, clock);
            // strtod stops at the unit text, so a k or M has to be applied by hand.
            double value = std::strtod(name.c_str(), nullptr);
            if (name.find('k') != std::string::npos) value *= 1e3;
            if (name.find('M') != std::string::npos) value *= 1e6;
            EXPECT_NEAR(value, Ro1SamplingRateAt(i, clock), 1e-9 * value) << name;
        }
    }
    EXPECT_EQ(Ro1SamplingRateIndexOfCode(26), -1);
    EXPECT_EQ(Ro1SamplingRate(26, kRo1BaseClockDecimal), 0.0);
    // Code 3 is valid, so the zero comes from the clock value 2.
    EXPECT_EQ(Ro1SamplingRate(3, 2), 0.0);
    // Here 26 is a table index, not a code.
    EXPECT_EQ(Ro1SamplingRateName(26, 0), nullptr);
}

}  // namespace
