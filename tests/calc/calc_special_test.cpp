#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc_executor.h"
#include "calc/special_text_forms.h"
#include "data/util/channel_id.h"
#include "support/temp_dir.h"

namespace {

const double kPi = 3.141592653589793;

struct Output {
    int status = -1;
    std::vector<float> samples;
    double rate = 0.0;
    int slotSize = 0;
};

// Runs the lines over measured channels ch1, ch2, ... (all at the rate) and gives the result of
// the last line.
Output RunLines(const std::vector<std::pair<std::string, std::string>>& lines,
                const std::vector<std::vector<float>>& channels, double rate = 1000.0) {
    mvxtest::TempDir dir;
    CCalcExecutor runner;
    runner.SetConstantsFile(dir.File("none.txt"));
    runner.Reset();
    for (std::size_t k = 0; k < channels.size(); ++k)
        runner.AddMeasuredChannel(MakeChannelId(0, static_cast<std::uint32_t>(k + 1)),
                                  static_cast<int>(channels[k].size()), rate, 4, channels[k].data());
    std::vector<ArithmeticInfo> infos;
    ErrorInfo error;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ArithmeticInfo info;
        std::snprintf(info.result, sizeof info.result, "vc%zu", i + 1);
        std::strcpy(info.assignOp, lines[i].first.c_str());
        std::strcpy(info.formula, lines[i].second.c_str());
        infos.push_back(info);
        if (runner.CheckLine(error, static_cast<int>(i), info.result, info.assignOp, info.formula, "", "") <
            0)
            return {};
    }
    runner.BindSymbols();
    Output out;
    out.status = 0;
    for (std::size_t i = 0; i < infos.size() && out.status == 0; ++i)
        out.status = runner.ExecuteLine(infos[i], static_cast<int>(i));
    const int last = runner.FindLineResult(MakeChannelId(1, static_cast<std::uint32_t>(lines.size())),
                                           static_cast<int>(lines.size()) - 1);
    if (last >= 0) {
        const CalcResultEntry& e = runner.GetResult(last);
        out.samples.assign(e.samples, e.samples + e.sampleCount);
        out.rate = e.samplingRate;
        out.slotSize = e.slotSize;
    }
    runner.ReleaseResults();
    return out;
}

Output RunOne(const char* function, const char* text, const std::vector<std::vector<float>>& channels,
              double rate = 1000.0) {
    return RunLines({{function, text}}, channels, rate);
}

std::vector<float> Sine(int n, double rate, double hz, double amplitude = 1.0) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / rate));
    return s;
}

TEST(SpecialFunctions, DiffAndIntegralOfSmallSeries) {
    EXPECT_EQ(RunOne("DIFF", "Differential,ch1,0", {{1, 3, 6}}).samples, (std::vector<float>{0, 2, 3}));
    EXPECT_EQ(RunOne("INTEGRAL", "Trapezoidal rule,ch1,5,0", {{1, 1, 1}}).samples,
              (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(RunOne("DIFF", "Other,ch1,0", {{1, 3, 6}}).status, 0);  // an unknown word keeps method 0
    EXPECT_EQ(RunOne("PHASE", "Phase,ch1,0,ch2,0,0,3,1", {{1, 2}, {0, 1}}).status, -1);
    EXPECT_EQ(RunOne("CVT_RPM", "Rpm,ch1,0.5,0,1", {{0, 1, 0, 1, 0, 1}}).status, -1);
}

TEST(SpecialFunctions, DiffAndIntegralOfASinePerSecond) {
    const double rate = 1000.0, hz = 5.0;
    const int n = 2000;
    const std::vector<float> s = Sine(n, rate, hz);
    // A derivative per second, a central-difference estimate of 2πf·cos lagging half a sample.
    const Output d = RunOne("DIFF", "Differential,ch1,2", {s}, rate);
    ASSERT_EQ(d.status, 0);
    for (int i = 1; i < n; ++i)
        ASSERT_NEAR(d.samples[i], 2 * kPi * hz * std::cos(2 * kPi * hz * (i - 0.5) / rate), 0.05) << i;
    const Output in = RunOne("INTEGRAL", "Trapezoidal rule,ch1,0,2", {s}, rate);
    ASSERT_EQ(in.status, 0);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(in.samples[i], (1 - std::cos(2 * kPi * hz * i / rate)) / (2 * kPi * hz), 1e-4) << i;
    // Milliseconds: the step is the period in ms.
    EXPECT_EQ(RunOne("DIFF", "Differential,ch1,1", {{0, 4}}, 500.0).samples, (std::vector<float>{0, 2}));
    EXPECT_EQ(RunOne("INTEGRAL", "Trapezoidal rule,ch1,0,1", {{1, 1}}, 500.0).samples,
              (std::vector<float>{0, 2}));
}

TEST(SpecialFunctions, TimeAverages) {
    EXPECT_EQ(RunOne("TIME_AVG", "Move,ch1,3,0", {{3, 6, 9, 12}}).samples,
              (std::vector<float>{4.5f, 6, 9, 10.5f}));
    EXPECT_EQ(RunOne("TIME_AVG", "Move,ch1,4,0", {{3, 6, 9, 12, 15}}).samples[2], 9.0f);  // a window of 5
    EXPECT_EQ(RunOne("TIME_AVG", "Exponential,ch1,1,0", {{1, 2}}).status, -1);
    EXPECT_EQ(RunOne("TIME_AVG", "Move,ch1,0.5,0", {{1, 2}}).status, -1);
    EXPECT_EQ(RunOne("TIME_AVG", "Exponential,ch1,2,0", {{2, 4}}).samples, (std::vector<float>{2, 3}));
    // 10 ms at 1000 Hz: a window of 10 samples (11 centred).
    std::vector<float> step(40, 0.0f);
    for (int i = 20; i < 40; ++i) step[i] = 11.0f;
    const Output avg = RunOne("TIME_AVG", "Move,ch1,10,1", {step});
    EXPECT_FLOAT_EQ(avg.samples[20], 66.0f / 11.0f);
}

TEST(SpecialFunctions, EnvelopesOfBlocksReferenceAndModulation) {
    EXPECT_EQ(RunOne("ENVELOPE", "Sample,ch1,Non,2,1", {{1, 5, 2, 8, 3, 0}}).samples,
              (std::vector<float>{1, 1, 1, 5, 5, 8}));
    EXPECT_EQ(RunOne("ENVELOPE", "Sample,ch1,Non,0,1", {{1, 5, 2}}).samples, (std::vector<float>{1, 5, 2}));
    EXPECT_EQ(RunOne("ENVELOPE", "Sample,ch1,Non,2.7,1", {{1, 5, 2, 8, 3, 0}}).samples,
              (std::vector<float>{1, 1, 1, 5, 5, 8}));
    EXPECT_EQ(RunOne("ENVELOPE", "Channel,ch1,ch9,10,1", {{1, 2}}).status, -1);
    EXPECT_EQ(RunOne("ENVELOPE", "Channel,ch1,ch2,1,1", {{4, 2, 3}, {0, 0.5f, 1}}).samples[0], 4.0f);

    // A 200 Hz carrier modulated at 2 Hz: the upper envelope over 10 ms blocks follows the
    // modulation within what a block can miss of the peak.
    const double rate = 10000.0;
    const int n = 10000;
    std::vector<float> am(n);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        am[i] = static_cast<float>((1.0 + 0.5 * std::sin(2 * kPi * 2 * t)) * std::sin(2 * kPi * 200 * t));
    }
    const Output env = RunOne("ENVELOPE", "Time,ch1,Non,10,1", {am}, rate);
    ASSERT_EQ(env.status, 0);
    for (int i = 500; i < n - 500; i += 50)
        ASSERT_NEAR(env.samples[i], 1.0 + 0.5 * std::sin(2 * kPi * 2 * i / rate), 0.06) << i;
}

// The Butterworth low-pass of order 2 at fc as one biquad, from the bilinear transform with
// pre-warping, run from a zero state.
std::vector<float> Biquad(const std::vector<float>& x, double fc) {
    const double k = std::tan(kPi * fc);
    const double q = std::sqrt(2.0);
    const double norm = 1.0 / (1.0 + q * k + k * k);
    const double b0 = k * k * norm, b1 = 2 * b0, b2 = b0;
    const double a1 = 2 * (k * k - 1) * norm, a2 = (1 - q * k + k * k) * norm;
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double out = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = out;
        y[i] = static_cast<float>(out);
    }
    return y;
}

TEST(SpecialFunctions, FilterFollowsAnIndependentBiquadAndRunsBackwards) {
    std::vector<float> x = Sine(2000, 1000.0, 30.0);
    const std::vector<float> noise = Sine(2000, 1000.0, 170.0, 0.5);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += noise[i];
    const Output y = RunOne("FILTER", "Butterworth Lowpass,ch1,0,10,50,2,0", {x});
    ASSERT_EQ(y.status, 0);
    const std::vector<float> expected = Biquad(x, 50.0 / 1000.0);
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y.samples[i], expected[i], 1e-4) << i;

    // Backwards: the filter of the reversed signal, returned in forward order.
    const Output back = RunOne("FILTER", "Butterworth Lowpass,ch1,1,10,0.05,2,1", {x});
    ASSERT_EQ(back.status, 0);
    const std::vector<float> reversed(x.rbegin(), x.rend());
    const std::vector<float> filtered = Biquad(reversed, 0.05);
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(back.samples[i], filtered[x.size() - 1 - i], 1e-4) << i;

    EXPECT_EQ(RunOne("FILTER", ",ch1,0,10,100,3,0", {x}).status, -1);  // fields read one place early
    EXPECT_EQ(RunOne("FILTER", "FIR Lowpass,ch1,0,10,600,3,0", {x}).status, -1);  // beyond Nyquist
    const Output fir = RunOne("FILTER", "FIR Bandpass,ch1,0,10,60,201,0", {x});
    ASSERT_EQ(fir.status, 0);
    double power = 0;
    for (int i = 500; i < 1500; ++i) power += fir.samples[i] * fir.samples[i];
    EXPECT_NEAR(std::sqrt(power / 1000), std::sqrt(0.5), 0.1);  // the 30 Hz sine passes, 170 Hz does not
}

TEST(SpecialFunctions, ResamplingKeepsFrequencyAndAmplitudeAndCarriesOn) {
    const Output r = RunOne("RES_FREQ", "ch1,500", {Sine(1000, 1000.0, 20.0, 3.0)});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.samples.size(), 500u);
    EXPECT_EQ(r.rate, 500.0);
    EXPECT_EQ(r.slotSize, 1);
    for (int i = 100; i < 400; ++i)
        ASSERT_NEAR(r.samples[i], 3.0 * std::sin(2 * kPi * 20 * i / 500.0), 0.05) << i;

    const Output later = RunLines({{"RES_FREQ", "ch1,500"}, {"=", "vc1 * 2"}}, {Sine(1000, 1000.0, 20.0)});
    ASSERT_EQ(later.status, 0);
    EXPECT_EQ(later.samples.size(), 500u);
    EXPECT_EQ(later.rate, 500.0);
    EXPECT_EQ(RunOne("RES_FREQ", "ch1,1000", {{1, 2, 3}}).samples, (std::vector<float>{1, 2, 3}));

    // Upward: the later line gets a buffer of the new length.
    const Output up =
        RunLines({{"RES_FREQ", "ch1,2000"}, {"DIFF", "Differential,vc1,0"}}, {Sine(100, 1000.0, 5.0)});
    ASSERT_EQ(up.status, 0);
    EXPECT_EQ(up.samples.size(), 200u);
}

}  // namespace
