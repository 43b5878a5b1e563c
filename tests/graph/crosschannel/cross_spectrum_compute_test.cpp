// The cross-spectrum and FRF computations against analytic cases and against spectra summed
// here, not by the engine.
#include "graph/crosschannel/cross_spectrum_compute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "graph/core/spectrum_graph_settings.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_fixture.h"

namespace {

using crosstest::Fixture;
using crosstest::Noise;

constexpr double kPi = 3.14159265358979323846;

// `first` goes to the analysis channel and `second` to the input channel, so for an FRF the first
// is the response and the second the input. What is not set here, the window and the unit among
// it, stays as InitCrossSpectrumSettings leaves it, and the range test below needs that window to
// be the Hanning one its reference uses.
struct Case {
    SpectrumGraphSettings settings{};
    SpectrumPaneOptions options{};
    Case(int first, int second, int lines = 400) {
        InitCrossSpectrumSettings(&settings, &options);
        settings.analysis.channel = first;
        settings.analysis.inputChannel = second;
        settings.analysis.lines = lines;
    }
};

// One frame's spectrum as the transform defines it: (1/N) sum w[i] c x[i] e^(-2 pi j k i / N),
// c the window's amplitude correction (2 for Hanning).
std::vector<std::complex<double>> Dft(const float* x, int n, bool hanning) {
    std::vector<std::complex<double>> out(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        std::complex<double> sum;
        for (int i = 0; i < n; ++i) {
            const double w = hanning ? 2.0 * (0.5 - 0.5 * std::cos(2 * kPi * i / n)) : 1.0;
            sum += w * x[i] * std::polar(1.0, -2 * kPi * double(k) * i / n);
        }
        // Dividing by N leaves a sine of amplitude A as A/2 on its line and A/2 on the mirrored
        // one. The caller has to allow for that when it compares with one-sided amplitudes.
        out[k] = sum / double(n);
    }
    return out;
}

// x = A sin and y = B sin(+phi) on line 64 (1 Hz lines at 1024 Hz).
TEST(CrossSpectrumComputation, SineOnALineGivesTheProductOfAmplitudesAndTheirPhase) {
    constexpr double kA = 1.5, kB = 0.8, kPhi = 0.6;
    Fixture f({{1, 4096, 1024.0}, {2, 4096, 1024.0}});
    for (int i = 0; i < 4096; ++i) {
        f.Samples(1)[i] = static_cast<float>(kA * std::sin(2 * kPi * 64 * i / 1024));
        f.Samples(2)[i] = static_cast<float>(kB * std::sin(2 * kPi * 64 * i / 1024 + kPhi));
    }
    // The amplitude product is 1.5 x 0.8 = 1.2. Units 2 and 5 expect half of it, 0.6, because each
    // sine brings its rms value, A/√2 and B/√2. Unit 4 expects 20 log10(1.2), about 1.58 dB.
    struct Row {
        int window, unit;
        bool swapped;
        double magnitude;
    } rows[] = {
        {0, 0, false, kA * kB},     {1, 0, false, kA * kB}, {0, 5, false, kA * kB / 2},
        {1, 2, false, kA * kB / 2}, {1, 0, true, kA * kB},  {1, 4, false, 20 * std::log10(kA * kB)},
    };
    for (const Row& row : rows) {
        // Swapping the channels conjugates the product: the magnitude stays at 1.2 and the phase
        // changes from +34.4 to -34.4 degrees, which is what fixes the sign convention.
        Case c(row.swapped ? 2 : 1, row.swapped ? 1 : 2);
        c.settings.analysis.window = row.window;
        c.settings.analysis.unit = row.unit;
        CCrossSpectrumComputation cs(c.settings, false);
        // 2000 ms is sample 2048 of 4096, so a 1024-sample frame fits whether it is centred there
        // or starts there.
        cs.ComputeFrame(2000.0);
        const CrossChannelResult& d = cs.display();
        ASSERT_EQ(d.count, 401);
        EXPECT_DOUBLE_EQ(d.step, 1.0);
        EXPECT_NEAR(d.values[64], row.magnitude, 1e-3) << row.window << " " << row.unit;
        EXPECT_NEAR(cs.displayPhase()[64], (row.swapped ? -kPhi : kPhi) * 180 / kPi, 0.01);
        // A line without signal is near 0 in the linear units. In dB the same tiny residue would
        // be a large negative number, so unit 4 is left out.
        if (row.window == 0 && row.unit != 4) {
            EXPECT_NEAR(d.values[100], 0.0, 1e-4);
        }
    }
}

TEST(CrossSpectrumComputation, RangeMeansAreTheMeansOfTheFramesSpectra) {
    // 25 lines need a 64-point transform (25 x 2.56). The 330 samples hold nine half-overlapping
    // frames, which use 320 samples, and the last 10 must not lead to a tenth, partial frame.
    constexpr int kLines = 25, kN = 64, kSamples = 64 * 5 + 10;
    Fixture f({{1, kSamples, 1000.0}, {2, kSamples, 1000.0}});
    Noise noise(5);
    for (int i = 0; i < kSamples; ++i) {
        f.Samples(1)[i] = noise.Next();
        // The shared 0.7 part keeps the mean cross spectrum away from zero, while the independent
        // 0.3 part makes the frames differ. With identical frames the two averaging modes could
        // not be told apart.
        f.Samples(2)[i] = 0.7f * f.Samples(1)[i] + 0.3f * noise.Next();
    }
    for (int mode : {1, 2}) {
        Case c(1, 2, kLines);
        c.settings.rangeAveraging.overlap = 50;
        CCrossSpectrumComputation cs(c.settings, false);
        // At 1000 Hz one millisecond is one sample, so the range ends exactly on the last sample,
        // index 329.
        cs.ComputeAveraged(mode, 0.0, kSamples - 1.0);
        const CrossChannelResult& d = cs.display();
        const int frames = (kSamples - kN) / 32 + 1;
        ASSERT_EQ(d.averagedFrameCount, frames);
        // The mean is taken over complex products. Averaging magnitudes instead would lose the
        // cancelling of uncorrelated parts and would give no phase to compare.
        std::vector<std::complex<double>> mean(kN);
        for (int j = 0; j < frames; ++j) {
            const auto x = Dft(f.Samples(1) + 32 * j, kN, true), y = Dft(f.Samples(2) + 32 * j, kN, true);
            for (int k = 0; k < kN; ++k) {
                const std::complex<double> g = std::conj(x[k]) * y[k];
                // Mode 1 weighs the frames equally. Mode 2 starts from the first frame and then
                // blends each new one in with weight 1/frames: with nine frames the first ends up
                // with (8/9)^8, about 0.39, and the last with 1/9. Starting from zero would make
                // the result too small.
                if (mode == 1)
                    mean[k] += g / double(frames);
                else
                    mean[k] = j == 0 ? g : mean[k] * (1.0 - 1.0 / frames) + g / double(frames);
            }
        }
        ASSERT_EQ(d.count, kLines + 1);
        for (int k = 0; k <= kLines; ++k) {
            const double scale = k == 0 ? 1.0 : 4.0;
            EXPECT_NEAR(d.values[k], scale * std::abs(mean[k]), 1e-4 + 1e-4 * d.values[k])
                << mode << " " << k;
            // The angle of a nearly vanishing sum is decided by rounding, so the phase is compared
            // where the magnitude is large enough to define it.
            if (std::abs(mean[k]) > 1e-3) {
                EXPECT_NEAR(cs.displayPhase()[k], std::arg(mean[k]) * 180 / kPi, 0.05) << mode << " " << k;
            }
        }
    }
}

TEST(CrossSpectrumComputation, TransferFunctionOfAScaledChannelIsItsGainOnEveryLine) {
    Fixture f({{1, 4096, 1024.0}, {2, 4096, 1024.0}, {3, 4096, 1024.0}});
    Noise noise(9);
    for (int i = 0; i < 4096; ++i) {
        // Noise puts energy on the whole spectrum, so the quotient is defined on each line. A sine
        // would leave most lines as zero over zero.
        f.Samples(2)[i] = noise.Next();            // input
        f.Samples(1)[i] = 2.5f * f.Samples(2)[i];  // response
        f.Samples(3)[i] = 0.0f;
    }
    struct Row {
        int response, input;
        double gain;
    } rows[] = {{1, 2, 2.5}, {2, 2, 1.0}, {1, 3, 0.0}};  // a zero input gives gain 0
    // A channel against itself must give exactly gain 1. With the silent channel 3 as input the
    // division has a zero denominator, and both gain and phase must then read 0, not infinity or
    // NaN.
    for (const Row& row : rows) {
        Case c(row.response, row.input);
        CCrossSpectrumComputation frf(c.settings, true);
        frf.ComputeFrame(2000.0);
        const CrossChannelResult& d = frf.display();
        ASSERT_EQ(d.count, 401);
        for (int k = 0; k <= 400; ++k) {
            EXPECT_NEAR(d.values[k], row.gain, 1e-4) << row.response << " " << k;
            EXPECT_NEAR(frf.displayPhase()[k], 0.0, 1e-3) << k;
        }
    }
}

TEST(CrossSpectrumComputation, AveragedTransferFunctionOfATwoPointMeanFollowsItsAnalyticResponse) {
    // With a frame of 1024 and a hop of 512 samples this length gives (102912 - 1024) / 512 + 1 =
    // 200 frames, the last one ending on the last sample.
    constexpr int kSamples = 512 * 200 + 512;
    Fixture f({{1, kSamples, 1024.0}, {2, kSamples, 1024.0}});
    Noise noise(21);
    for (int i = 0; i < kSamples; ++i) f.Samples(2)[i] = noise.Next();
    // The first sample has no predecessor, so the one before it counts as zero and the loop can
    // start at 1.
    f.Samples(1)[0] = f.Samples(2)[0] / 2;
    for (int i = 1; i < kSamples; ++i) f.Samples(1)[i] = (f.Samples(2)[i] + f.Samples(2)[i - 1]) / 2;
    Case c(1, 2);
    c.settings.rangeAveraging.overlap = 50;
    CCrossSpectrumComputation frf(c.settings, true);
    frf.ComputeAveraged(1, 0.0, (kSamples - 1) * 1000.0 / 1024.0);
    const CrossChannelResult& d = frf.display();
    ASSERT_EQ(d.averagedFrameCount, 200);
    for (int k = 1; k <= 400; ++k) {  // up to 0.39 fs
        const double f0 = k * d.step / 1024.0;
        EXPECT_NEAR(d.values[k], std::cos(kPi * f0), 0.01 * std::cos(kPi * f0)) << k;
        EXPECT_NEAR(frf.displayPhase()[k], -180.0 * f0, 1.0) << k;
    }
}

TEST(CrossSpectrumComputation, FramesAndRangesThatCannotBeAnalysedGiveNoResult) {
    // Channel 3 differs from channel 1 in its rate and channel 4 in its length; channel 9, used
    // below, does not exist. At 10 kHz one millisecond is 10 samples.
    Fixture f({{1, 10000, 10000.0}, {2, 10000, 10000.0}, {3, 10000, 5000.0}, {4, 3000, 10000.0}});
    Noise noise(3);
    for (int id : {1, 2, 3, 4})
        for (int i = 0; i < (id == 4 ? 3000 : 10000); ++i) f.Samples(id)[i] = noise.Next();
    // `centred` selects whether t is the middle or the start of the frame. At 50 ms, sample 500, a
    // centred frame would need 512 samples before it and fails, while one starting there fits. A
    // frame starting at sample 8976 would end on index 9999 and is refused; one sample earlier is
    // accepted. 500 lines would need 1280 points.
    struct Row {
        const char* what;
        int first, second, lines, centred;
        double t;
        int count;
    } rows[] = {
        {"400 lines at 10 kHz", 1, 2, 400, 1, 500.0, 401},
        {"centred in the first half frame", 1, 2, 400, 1, 50.0, 0},
        {"starting there", 1, 2, 400, 0, 50.0, 401},
        {"ending on the last sample", 1, 2, 400, 0, (10000 - 1024) * 0.1, 0},
        {"ending before it", 1, 2, 400, 0, (10000 - 1025) * 0.1, 401},
        {"unequal rates", 1, 3, 400, 1, 500.0, 0},
        {"no such channel", 1, 9, 400, 1, 500.0, 0},
        {"N not a power of two", 1, 2, 500, 1, 500.0, 0},
    };
    for (const Row& row : rows) {
        GraphAppSettings app;
        app.analysisFramePos = row.centred;
        // The frame position is an application-wide setting, so it outlives this loop unless it is
        // set back afterwards.
        SetGraphAppSettings(app);
        Case c(row.first, row.second, row.lines);
        CCrossSpectrumComputation cs(c.settings, false);
        cs.ComputeFrame(row.t);
        EXPECT_EQ(cs.display().count, row.count) << row.what;
        if (row.count) {
            EXPECT_EQ(cs.spectrum().frameSize, 1024) << row.what;
            EXPECT_DOUBLE_EQ(cs.display().step, 9.765625) << row.what;
        }
    }
    SetGraphAppSettings(GraphAppSettings{});

    // Ranges: overlap 50 %, N 1024.
    struct RangeRow {
        const char* what;
        int second, mode;
        double from, to;
        int frames;
    } ranges[] = {
        {"5120 samples", 2, 1, 0.0, 511.9, 9},      {"reversed", 2, 1, 511.9, 0.0, 9},
        {"exponential", 2, 2, 0.0, 511.9, 9},       {"peak hold is not an average here", 2, 0, 0.0, 511.9, 0},
        {"less than a frame", 2, 1, 0.0, 100.0, 0}, {"the second channel's end", 4, 1, 0.0, 999.9, 4},
    };
    // 511.9 ms is sample 5119, so the range holds 5120 samples and (5120 - 1024) / 512 + 1 = 9
    // frames, in either order of its ends. Against channel 4 the range is cut to 3000 samples,
    // which leaves 4 frames.
    for (const RangeRow& row : ranges) {
        Case c(1, row.second);
        c.settings.rangeAveraging.overlap = 50;
        for (bool transfer : {false, true}) {
            CCrossSpectrumComputation cs(c.settings, transfer);
            cs.ComputeAveraged(row.mode, row.from, row.to);
            EXPECT_EQ(cs.display().averagedFrameCount, row.frames) << row.what;
            EXPECT_EQ(cs.display().count, row.frames ? 401 : 0) << row.what;
        }
    }
}

TEST(CrossSpectrumComputation, AcCouplingCutsTheOffsetOfItsChannelOnly) {
    Fixture f({{1, 8192, 1024.0}, {2, 8192, 1024.0}});
    for (int i = 0; i < 8192; ++i) {
        f.Samples(1)[i] = static_cast<float>(5.0 + std::sin(2 * kPi * 64 * i / 1024));
        f.Samples(2)[i] = f.Samples(1)[i];
    }
    struct Row {
        int acOff, inputAcOff;
        double dcLow, dcHigh;
    } rows[] = {{1, 1, 24.0, 26.0}, {0, 0, 0.0, 0.05}, {0, 1, 0.0, 0.3}};
    for (const Row& row : rows) {
        Case c(1, 2);
        c.settings.acOff = row.acOff;
        c.settings.inputAcOff = row.inputAcOff;
        CCrossSpectrumComputation cs(c.settings, false);
        cs.ComputeFrame(6000.0);  // well after the filter settled
        ASSERT_EQ(cs.display().count, 401);
        EXPECT_GE(cs.display().values[0], row.dcLow) << row.acOff << row.inputAcOff;
        EXPECT_LE(cs.display().values[0], row.dcHigh) << row.acOff << row.inputAcOff;
        // The 64 Hz tone must pass the filter almost unchanged: 1 x 1 = 1 on its line, whichever
        // channels are coupled.
        EXPECT_NEAR(cs.display().values[64], 1.0, 0.02) << row.acOff << row.inputAcOff;
    }
}

TEST(CrossSpectrumComputation, DisplayUnitsOfEachKind) {
    // Line 64 of 1 Hz lines: magnitude 1.2 (cross spectrum) or 2.5 (FRF).
    Fixture f({{1, 4096, 1024.0}, {2, 4096, 1024.0}});
    for (int i = 0; i < 4096; ++i) {
        f.Samples(1)[i] = static_cast<float>(1.5 * std::sin(2 * kPi * 64 * i / 1024));
        f.Samples(2)[i] = static_cast<float>(0.8 * std::sin(2 * kPi * 64 * i / 1024));
    }
    // An FRF is a ratio, 1.5 / 0.8 = 1.875, so rms and power scalings cancel and units 0, 1, 2 and
    // 5 agree. In dB it reads about 5.46. The cross spectrum is a product and does change with the
    // unit.
    struct Row {
        bool transfer;
        int unit;
        double value;
    } rows[] = {
        {false, 0, 1.2},  {false, 1, 1.2},
        {false, 2, 0.6},  {false, 3, 1.2},
        {false, 5, 0.6},  {true, 0, 1.875},
        {true, 1, 1.875}, {true, 2, 1.875},
        {true, 5, 1.875}, {true, 4, 20 * std::log10(1.875)},
    };
    for (const Row& row : rows) {
        Case c(1, 2);
        c.settings.analysis.window = 0;
        c.settings.analysis.unit = row.unit;
        CCrossSpectrumComputation cs(c.settings, row.transfer);
        cs.ComputeFrame(2000.0);
        ASSERT_EQ(cs.display().count, 401);
        EXPECT_NEAR(cs.display().values[64], row.value, 1e-3) << row.transfer << " " << row.unit;
    }
    // dB of a zero spectrum reads 0: a silent channel.
    for (int i = 0; i < 4096; ++i) f.Samples(2)[i] = 0.0f;
    for (bool transfer : {false, true}) {
        Case c(1, 2);
        c.settings.analysis.unit = 4;
        CCrossSpectrumComputation cs(c.settings, transfer);
        cs.ComputeFrame(2000.0);
        ASSERT_EQ(cs.display().count, 401);
        // The comparison is exact because the logarithm of zero must be replaced by 0, not by some
        // very low floor value.
        for (int k = 0; k <= 400; ++k) EXPECT_EQ(cs.display().values[k], 0.0f) << k;
    }
}

}  // namespace
