/*
 * Checks the shift of a signal by an angle, where the angle comes from pulses on a rotating shaft.
 * Pulse times become a running angle for each sample, and an output sample is then taken from
 * where the shaft stood the offset earlier. Most signals here are ramps whose value is their own
 * index, so an output value names the source sample it came from. Steady speed, a run-up and the
 * analog and digital pulse inputs are covered in turn.
 */
#include "dsp/phase_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/run_up.h"

namespace {

// Rising edges every 0.1 s from 0.05 s on, as a 0/1 signal at 1000 samples per second.
std::vector<float> PulseTrain(int n) {
    std::vector<float> x(n, 0.0f);
    // A pulse is 20 samples high and is cut at n; n = 3000 gives 30 edges, the last at 2950.
    for (int i = 50; i < n; i += 100)
        for (int k = 0; k < 20 && i + k < n; ++k) x[i + k] = 1.0f;
    return x;
}

// Value equals index, so out[100] = 75 after a shift means a delay of 25 samples. Floats hold
// these whole numbers exactly.
std::vector<float> Ramp(int n) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(i);
    return x;
}

TEST(PhaseCorrection, AnglesOfTheSamples) {
    std::vector<double> pulses;
    for (int i = 0; i < 20; ++i) pulses.push_back(0.05 + 0.1 * i);
    std::vector<double> angles;
    // One pulse per turn: 3.6° per sample, points every third of a degree.
    ASSERT_TRUE(SampleAngles(&angles, 1000.0f, 2100, 1.0f, 20, pulses.data()));
    // -1 marks a sample outside the pulses; the first pulse at 0.05 s is sample 50 and has angle
    // 0.
    EXPECT_EQ(angles[49], -1.0);
    EXPECT_NEAR(angles[50], 0.0, 1e-9);
    // The angle runs on over the turns instead of wrapping at 360: sample 1949 has 3.6 * 1899 =
    // 6836.4. The tolerance is half the point spacing, as a sample takes an angle from the points.
    for (int j = 50; j < 1950; ++j) ASSERT_NEAR(angles[j], 3.6 * (j - 50), 1.0 / 6 + 1e-9) << j;
    EXPECT_EQ(angles[1951], -1.0);  // the last pulse ends the points
    EXPECT_EQ(angles[2099], -1.0);
    // Four pulses per turn: 90° per pulse, 0.9° per sample.
    ASSERT_TRUE(SampleAngles(&angles, 1000.0f, 2100, 4.0f, 20, pulses.data()));
    // The tolerance shrinks with the angle per pulse: 1/24 is half of a twelfth of a degree.
    for (int j = 50; j < 1950; ++j) ASSERT_NEAR(angles[j], 0.9 * (j - 50), 1.0 / 24 + 1e-9) << j;
    // Two pulses: the straight line between them.
    ASSERT_TRUE(SampleAngles(&angles, 1000.0f, 300, 1.0f, 2, pulses.data()));
    EXPECT_NEAR(angles[100], 180.0, 1.0 / 6 + 1e-9);
    EXPECT_FALSE(SampleAngles(&angles, 0.0f, 300, 1.0f, 2, pulses.data()));
}

TEST(PhaseCorrection, OffsetLimitsAndZeroShift) {
    const std::vector<float> pulses = PulseTrain(3000);
    const std::vector<float> x = Ramp(3000);
    std::vector<float> out;
    // A full turn in either direction is already outside the allowed range.
    for (const float offset : {360.0f, -360.0f})
        EXPECT_FALSE(CalcPhaseFromAnalogPulses(&out, offset, 1.0f, 1000.0f, 3000, pulses.data(), 0.5f, 0, 0,
                                               1000.0f, 3000, x.data()));
    ASSERT_TRUE(CalcPhaseFromAnalogPulses(&out, 0.0f, 1.0f, 1000.0f, 3000, pulses.data(), 0.5f, 0, 0, 1000.0f,
                                          3000, x.data()));
    // Exact equality, samples before the first pulse included, where the 90° shift in the next
    // test leaves zeros.
    EXPECT_EQ(out, x);
    // Too few pulses for the refinement.
    const std::vector<float> few(600, 0.0f);
    EXPECT_FALSE(CalcPhaseFromAnalogPulses(&out, 10.0f, 1.0f, 1000.0f, 600, few.data(), 0.5f, 0, 0, 1000.0f,
                                           600, x.data()));
}

TEST(PhaseCorrection, AShiftIsADelayOfThatAngleAtConstantSpeed) {
    // 10 turns per second: 90° are 25 ms, 25 samples.
    const std::vector<float> pulses = PulseTrain(3000);
    const std::vector<float> x = Ramp(3000);
    std::vector<float> out;
    ASSERT_TRUE(CalcPhaseFromAnalogPulses(&out, 90.0f, 1.0f, 1000.0f, 3000, pulses.data(), 0.5f, 0, 0,
                                          1000.0f, 3000, x.data()));
    // The first pulse is at 50, so the first output with a source is 50 + 25 = 75.
    for (int j = 0; j < 75; ++j) ASSERT_EQ(out[j], 0.0f) << j;  // before the pulses, or no source
    for (int j = 80; j < 2950; ++j) ASSERT_NEAR(out[j], j - 25.0, 1.0) << j;
    for (int j = 2952; j < 3000; ++j) ASSERT_EQ(out[j], 0.0f) << j;  // after the last pulse
    // A negative offset advances the signal.
    ASSERT_TRUE(CalcPhaseFromAnalogPulses(&out, -90.0f, 1.0f, 1000.0f, 3000, pulses.data(), 0.5f, 0, 0,
                                          1000.0f, 3000, x.data()));
    for (int j = 50; j <= 2920; ++j) ASSERT_NEAR(out[j], j + 25.0, 1.0) << j;
    // Its source would be sample 2965, past the last pulse at 2950.
    EXPECT_EQ(out[2940], 0.0f);
}

TEST(PhaseCorrection, ShiftFollowsTheSpeedDuringARunUp) {
    // The speed rises evenly from 300 to 1200 rpm in 4 s, with four tacho pulses per turn.
    const RunUp run{2000.0, 4.0, 300.0, 1200.0};
    const std::vector<float> tacho = run.Tacho(4.0);
    const std::vector<float> x = Ramp(run.Count());
    std::vector<float> out;
    ASSERT_TRUE(CalcPhaseFromAnalogPulses(&out, 180.0f, 4.0f, 2000.0f, run.Count(), tacho.data(), 0.5f, 0, 0,
                                          2000.0f, run.Count(), x.data()));
    for (int j = 1000; j < 7500; j += 250) {
        // The source sample lies half a turn earlier.
        const double turns = run.Turns(j / run.rate) - 0.5;
        // Solves turns = 5t + 3.75t²/2 for t, with 5 turns per second at the start and 15 / 4 =
        // 3.75 gained each second. For j = 2000 the shaft has made 6.875 turns; 6.375 turns were
        // reached at 0.942 s, sample 1884. The same half turn is about 116 samples there but only
        // 55 at j = 7000, so a fixed delay would fail.
        const double t =
            (-run.rpm0 / 60.0 + std::sqrt(std::pow(run.rpm0 / 60.0, 2) +
                                          2.0 * (run.rpm1 - run.rpm0) / 60.0 / run.seconds * turns)) /
            ((run.rpm1 - run.rpm0) / 60.0 / run.seconds);
        EXPECT_NEAR(out[j], t * run.rate, 2.0) << j;
    }
}

TEST(PhaseCorrection, DigitalPulsesAndBitLevels) {
    const std::vector<std::int16_t> words = {0, -1, 4, 5, -32768, 32767};
    std::vector<std::uint8_t> levels;
    // Bits count from 0, so bit 15 is the sign: only -1 and -32768 have it set.
    ASSERT_TRUE(ExtractBitLevels(words.data(), 6, 15, &levels));
    EXPECT_EQ(levels, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0}));
    ASSERT_TRUE(ExtractBitLevels(words.data(), 6, 2, &levels));
    EXPECT_EQ(levels, (std::vector<std::uint8_t>{0, 1, 1, 1, 0, 1}));
    EXPECT_FALSE(ExtractBitLevels(words.data(), 0, 2, &levels));

    const std::vector<float> pulses = PulseTrain(3000);
    std::vector<std::uint8_t> bits(3000);
    // The same threshold as in the analog call gives both paths the same edges, which is why the
    // outputs can be compared exactly.
    for (int i = 0; i < 3000; ++i) bits[i] = pulses[i] > 0.5f ? 1 : 0;
    const std::vector<float> x = Ramp(3000);
    std::vector<float> analog, digital;
    ASSERT_TRUE(CalcPhaseFromAnalogPulses(&analog, 45.0f, 1.0f, 1000.0f, 3000, pulses.data(), 0.5f, 0, 0,
                                          1000.0f, 3000, x.data()));
    ASSERT_TRUE(CalcPhaseFromDigitalPulses(&digital, 45.0f, 1.0f, 1000.0f, 3000, bits.data(), 0, 0, 1000.0f,
                                           3000, x.data()));
    EXPECT_EQ(analog, digital);
    // A mode value of 3 is refused although the same pulses worked just above.
    EXPECT_FALSE(CalcPhaseFromDigitalPulses(&digital, 45.0f, 1.0f, 1000.0f, 3000, bits.data(), 3, 0, 1000.0f,
                                            3000, x.data()));
}

}  // namespace
