/*
 * Checks how spectral lines become power, density and dB levels, and how the A and C weighting
 * tables are read. The power routines sum lines with fixed weights for the first and middle line
 * and scale the sum by a factor picked by the kind argument. Density is checked by a round trip
 * back to power, the tables by reading them between, at and beyond their entries and against
 * reference values, and the octave bands by known centres and edges.
 */
#include "dsp/spectrum_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/fft_reference.h"

namespace {

TEST(SpectrumLevelTest, OverallAndBandPower) {
    const float p[6] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    EXPECT_DOUBLE_EQ(OverallPower(0, 1, p), 2.0);
    EXPECT_DOUBLE_EQ(OverallPower(1, 1, p), 2.0 * 0.6666666666666666);
    EXPECT_DOUBLE_EQ(OverallPower(2, 3, p), (2 + 2 + 3) * 0.2652346466811191);
    EXPECT_DOUBLE_EQ(OverallPower(0, 0, p), 0.0);
    struct Case {
        int first, last;
        double sum;
    };
    // A last line of -1 stands for the end of the data, limits outside the data are clipped to it,
    // and a first line past the last one gives 0.
    for (const Case& c : {Case{-1, -1, 2 + 2 + 3 + 4 + 5 + 6}, Case{5, 3, 0}, Case{2, 4, 3 + 4 + 5},
                          Case{0, 0, 2}, Case{3, 99, 4 + 5 + 6}, Case{-7, 1, 2 + 2}}) {
        EXPECT_DOUBLE_EQ(BandPower(0, c.first, c.last, 6, p), c.sum) << c.first << ".." << c.last;
    }
    EXPECT_DOUBLE_EQ(BandPower(3, -1, -1, 6, p), OverallPower(3, 6, p));
    EXPECT_DOUBLE_EQ(BandPower(0, -1, -1, 0, p), 0.0);
}

TEST(SpectrumLevelTest, ComplexBandPowerCountsTheMiddleLineOnce) {
    std::vector<CComplex> X(8, CComplex{1.0, 1.0});  // |X|² = 2 everywhere
    // lines 0..4 of N = 8: 2·2 + 4·2·3 + 2 (line 4 = N/2 once)
    EXPECT_DOUBLE_EQ(BandPowerFromComplex(0, -1, -1, 5, X.data(), 8), 4 + 24 + 2);
    EXPECT_DOUBLE_EQ(BandPowerFromComplex(0, 4, 20, 5, X.data(), 8), 2);
    // a count beyond N never reads past the N bins
    EXPECT_DOUBLE_EQ(BandPowerFromComplex(0, 7, -1, 100, X.data(), 8), 8);
}

TEST(SpectrumLevelTest, DensityIntegratesBackToThePower) {
    std::vector<float> p = fftref::Noise(401, 5);
    for (float& v : p) v = std::abs(v);
    std::vector<float> density(401);
    for (int kind : {0, 1, 2}) {
        // PowerToDensity takes the index of the last line, 400, while IntegrateDensity takes the
        // count, 401. A last line of -1 therefore writes nothing, as checked below.
        PowerToDensity(density.data(), kind, 1024, 25600.0f, 400, p.data());
        EXPECT_NEAR(IntegrateDensity(kind, 1024, 25600.0f, 401, density.data()),
                    OverallPower(kind, 401, p.data()), 1e-5 * OverallPower(kind, 401, p.data()));
    }
    EXPECT_DOUBLE_EQ(IntegrateDensityBand(0, 5, 3, 1024, 100.0f, 401, density.data()), 0.0);
    float untouched = 9.0f;
    PowerToDensity(&untouched, 0, 1024, 100.0f, -1, p.data());
    EXPECT_EQ(untouched, 9.0f);
}

TEST(SpectrumLevelTest, PowerAndPhaseOfComplexLines) {
    std::vector<CComplex> X = {{1, 0}, {0, 1}, {1, 1}, {-1, 0}, {2, 0}, {9, 9}, {9, 9}, {9, 9}};
    std::vector<float> power(5, -1.0f), phase(5, -1.0f);
    ToPowerAndPhase(power.data(), phase.data(), 3, X.data(), 8);
    EXPECT_FLOAT_EQ(power[0], 1.0f);
    EXPECT_FLOAT_EQ(power[1], 4.0f);
    // Lines between the first and the middle one are quadrupled: 4 · (1² + 1²) = 8.
    EXPECT_FLOAT_EQ(power[2], 8.0f);
    EXPECT_EQ(power[3], -1.0f);  // lines from count on are not written
    EXPECT_FLOAT_EQ(phase[1], static_cast<float>(M_PI / 2));
    ToPowerAndPhase(power.data(), phase.data(), 0, X.data(), 8);  // line 0 always
    // A count of 99 is cut at line N/2 = 4, so the large bins 5 to 7 are left out and the
    // five-element outputs are not overrun.
    ToPowerAndPhase(power.data(), phase.data(), 99, X.data(), 8);
    EXPECT_FLOAT_EQ(power[4], 4.0f);  // N/2 not quadrupled

    std::vector<float> magnitude(5);
    ToCrossMagnitudeAndPhase(magnitude.data(), phase.data(), 8, X.data());
    EXPECT_FLOAT_EQ(magnitude[0], 1.0f);
    // The cross magnitude stays linear: 4 · |1 + i| = 4 · √2, with the first and middle lines
    // again taken once.
    EXPECT_FLOAT_EQ(magnitude[2], static_cast<float>(4 * std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(magnitude[4], 2.0f);
    EXPECT_FLOAT_EQ(phase[3], static_cast<float>(M_PI));
}

TEST(SpectrumLevelTest, OverallLevelInDb) {
    const float zero[1] = {0.0f};
    EXPECT_NEAR(CalcOverallLevel(zero, 1, 1.0, 0), 3.0103, 1e-4);
    EXPECT_NEAR(CalcOverallLevel(zero, 1, 1e-6, 0), 3.0103, 1e-4);  // the reference cancels
    const float two[2] = {-100.0f, 10.0f};
    EXPECT_NEAR(CalcOverallLevel(two, 2, 1.0, 1), 10 * std::log10((2e-10 + 10.0) * 2.0 / 3.0), 1e-9);
    EXPECT_EQ(CalcOverallLevel(zero, 0, 1.0, 0), 0.0);
    EXPECT_EQ(CalcOverallLevel(zero, 1, 0.0, 0), 0.0);
}

// The walk that goes on from the last pair gives the plain interpolation's values for rising
// frequencies, through the table's end and back down again.
TEST(SpectrumLevelTest, AWalkAlongTheTableKeepsThePlainValues) {
    const double xs[] = {0.0, 12.5, 14.0, 100.0, 100.0, 3000.0, 19999.0, 20000.0, 30000.0, 50.0, 0.0, 700.0};
    for (const double* table : {AWeightingTable, CWeightingTable}) {
        // The pair index carries over between calls, so it starts again at 0 for each table.
        int pair = 0;
        for (double x : xs) EXPECT_EQ(InterpolateTableFrom(table, x, &pair), InterpolateTable(table, x)) << x;
    }
}

TEST(SpectrumLevelTest, WeightingTablesInterpolate) {
    EXPECT_DOUBLE_EQ(InterpolateTable(AWeightingTable, 1000.0), 0.0);
    EXPECT_DOUBLE_EQ(InterpolateTable(AWeightingTable, 100.0), -19.1);
    // 90 Hz lies halfway between 80 and 100 Hz, so the value is the mean of -22.5 and -19.1.
    EXPECT_NEAR(InterpolateTable(AWeightingTable, 90.0), -20.8, 1e-12);
    EXPECT_NEAR(InterpolateTable(AWeightingTable, 0.0), -87.33, 0.01);          // along 12.5..16 Hz
    EXPECT_NEAR(InterpolateTable(AWeightingTable, 24000.0), -9.3 - 2.7, 1e-9);  // along 16..20 kHz
    EXPECT_DOUBLE_EQ(InterpolateTable(CWeightingTable, 700.0), 0.0);
    EXPECT_DOUBLE_EQ(InterpolateTable(AWeightingTable, 20000.0), -9.3);
    for (const double* table : {AWeightingTable, CWeightingTable}) {
        // Entries 0 to 65 hold 33 pairs of frequency and dB. A pair with a negative frequency ends
        // the table, as the -1 does in the short tables below.
        EXPECT_EQ(table[66], -9.9);
        EXPECT_EQ(table[67], 0.0);
    }
    const double empty[2] = {-1.0, 0.0};
    const double single[4] = {5.0, 7.0, -1.0, 0.0};
    EXPECT_EQ(InterpolateTable(empty, 3.0), 0.0);
    // One pair gives no slope, so its value holds at any frequency.
    EXPECT_EQ(InterpolateTable(single, 3.0), 7.0);
}

TEST(SpectrumLevelTest, WeightingTablesAgreeWithTheStandardsFormula) {
    const fftref::Blocks ref = fftref::Load("fft_weighting.txt");
    const std::vector<double>& a = ref.at("a");
    const std::vector<double>& c = ref.at("c");
    ASSERT_EQ(a.size(), 33u);
    for (int i = 0; i < 33; ++i) {
        // The tables are given to a tenth of a dB, so half of that is the rounding allowed.
        EXPECT_NEAR(AWeightingTable[2 * i + 1], a[i], 0.05 + 1e-9) << AWeightingTable[2 * i];
        EXPECT_NEAR(CWeightingTable[2 * i + 1], c[i], 0.05 + 1e-9) << CWeightingTable[2 * i];
        EXPECT_EQ(AWeightingTable[2 * i], CWeightingTable[2 * i]);
    }
}

TEST(SpectrumLevelTest, OctaveBands) {
    EXPECT_EQ(FrequencyToBand(1000.0f, 3), 0);
    EXPECT_EQ(FrequencyToBand(20.0f, 1), -6);
    EXPECT_EQ(FrequencyToBand(20000.0f, 1), 4);
    EXPECT_EQ(FrequencyToBand(1260.0f, 3), 1);
    EXPECT_EQ(FrequencyToBand(0.0f, 1), -1);
    EXPECT_EQ(FrequencyToBand(-5.0f, 1), -1);
    EXPECT_EQ(FrequencyToBand(100.0f, 0), -1);
    // Centres follow powers of ten, 1000 · 10^(-1.8) = 15.85; halving 1000 six times would give
    // 15.625 and fail.
    EXPECT_NEAR(BandCentre(-6, 1), 15.85, 0.01);
    float lower = 0, upper = 0;
    BandEdges(&lower, &upper, 0, 1);
    // The edges lie half an octave from the centre in powers of two; 10^0.15 would give an upper
    // edge near 1412.5 instead of 1414.2.
    EXPECT_NEAR(lower, 1000 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(upper, 1000 * std::sqrt(2.0), 1e-3);
}

}  // namespace
