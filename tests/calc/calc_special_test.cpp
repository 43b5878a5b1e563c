#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_executor.h"
#include "calc/line_text.h"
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

// Runs the lines over measured channels ch1, ch2, ... (all at the rate; signals[k] 1 makes
// channel k + 1 a digital one) and gives the result of the last line.
Output RunLines(const std::vector<std::pair<std::string, std::string>>& lines,
                const std::vector<std::vector<float>>& channels, double rate = 1000.0,
                const std::vector<int>& signals = {}) {
    mvxtest::TempDir dir;
    CCalcExecutor runner;
    runner.SetConstantsFile(dir.File("none.txt"));
    runner.Reset();
    for (std::size_t k = 0; k < channels.size(); ++k)
        runner.AddMeasuredChannel(MakeChannelId(0, static_cast<std::uint32_t>(k + 1)),
                                  static_cast<int>(channels[k].size()), rate, 4, channels[k].data(),
                                  k < signals.size() ? signals[k] : 0);
    std::vector<ArithmeticInfo> infos;
    ErrorInfo error;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ArithmeticInfo info;
        SetFieldText(info.result, ("vc" + std::to_string(i + 1)).c_str());
        SetFieldText(info.assignOp, lines[i].first.c_str());
        SetFieldText(info.formula, lines[i].second.c_str());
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

// A shaft running up from f0 at a constant acceleration: its angle in turns at time t.
struct RunUp {
    double f0 = 5.0;  // turns per second at t = 0
    double a = 5.0;   // turns per second squared
    double Turns(double t) const { return f0 * t + a * t * t / 2; }
    double Speed(double t) const { return f0 + a * t; }
    // A tacho of pulsesPerTurn pulses per turn: high for the first half of every pulse period.
    std::vector<float> Tacho(int n, double rate, double pulsesPerTurn, float high = 1.0f) const {
        std::vector<float> s(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double pulses = Turns(i / rate) * pulsesPerTurn;
            s[i] = pulses - std::floor(pulses) < 0.5 ? high : 0.0f;
        }
        return s;
    }
    // A sine of the given order of the shaft's rotation.
    std::vector<float> Order(int n, double rate, double order) const {
        std::vector<float> s(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) s[i] = static_cast<float>(std::sin(2 * kPi * order * Turns(i / rate)));
        return s;
    }
};

TEST(SpecialFunctions, RotationSpeedOfARunUpTacho) {
    const double rate = 10000.0;
    const int n = 20000;
    const RunUp shaft;
    const std::vector<float> tacho = shaft.Tacho(n, rate, 4.0);
    const Output rpm = RunOne("CVT_RPM", "Rpm,ch1,0.5,0,4", {tacho}, rate);
    ASSERT_EQ(rpm.status, 0);
    ASSERT_EQ(rpm.samples.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(rpm.rate, rate);
    // From the second pulse to the one before the last the curve follows the speed.
    const Output hz = RunOne("CVT_RPM", "Hz,ch1,0.5,1,4", {tacho}, rate);
    ASSERT_EQ(hz.status, 0);
    for (int i = 1000; i < n - 500; i += 10) {
        const double speed = shaft.Speed(i / rate);
        ASSERT_NEAR(rpm.samples[i], 60 * speed, 0.005 * 60 * speed) << i;
        ASSERT_NEAR(hz.samples[i], speed, 0.005 * speed) << i;  // falling edges, turns per second
    }

    // Pulses every 100 samples at 1000 Hz, two to a turn: 300 rpm throughout.
    std::vector<float> steady(2000, 0.0f);
    for (std::size_t i = 0; i < steady.size(); i += 100) steady[i] = 1.0f;
    const Output flat = RunOne("CVT_RPM", "Rpm,ch1,0.5,0,2", {steady});
    ASSERT_EQ(flat.status, 0);
    for (float v : flat.samples) ASSERT_NEAR(v, 300.0f, 1e-3f);

    EXPECT_EQ(RunOne("CVT_RPM", "Rpm,ch1,0.5,0,1", {{0, 1, 0, 0, 1, 0}}).status, -1);  // two pulses
    EXPECT_EQ(RunOne("CVT_RPM", "Rpm,ch1,0.5,0,0", {steady}).status, -1);              // no pulses per turn
    EXPECT_EQ(RunOne("CVT_RPM", "Rpm,ch9,0.5,0,1", {steady}).status, -1);              // no source
}

TEST(SpecialFunctions, PhaseShiftOfAnOrderByRotationAngle) {
    const double rate = 10000.0;
    const int n = 20000;
    const RunUp shaft;  // 20 turns, a pulse at the start of each from the first
    const std::vector<float> order2 = shaft.Order(n, rate, 2.0);
    const std::vector<float> tacho = shaft.Tacho(n, rate, 1.0);
    const Output same = RunOne("PHASE", "Phase,ch1,0,ch2,0,0.5,3,1", {order2, tacho}, rate);
    ASSERT_EQ(same.status, 0);
    EXPECT_EQ(same.samples, order2);

    // 90 degrees of a second order is half its period: the shifted channel is the negated one
    // wherever the angle 90 degrees back is known, and 0 elsewhere.
    const Output shifted = RunOne("PHASE", "Phase,ch1,90,ch2,0,0.5,3,1", {order2, tacho}, rate);
    ASSERT_EQ(shifted.status, 0);
    int compared = 0;
    for (int i = 0; i < n; ++i) {
        const double turns = shaft.Turns(i / rate);
        if (turns < 1.2 || turns > 19.9) {
            ASSERT_EQ(shifted.samples[i], 0.0f) << i;  // before the first pulse and a quarter turn
        } else if (turns > 1.3 && turns < 19.0) {
            ASSERT_NEAR(shifted.samples[i], -order2[i], 0.05) << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, n / 2);

    // The same pulses as bit 3 of a digital word channel (bit 0 always set, the top bit too, so
    // the word reads as negative) give the same result; a bit without edges gives none.
    std::vector<float> words = shaft.Tacho(n, rate, 1.0, 8.0f);
    for (float& w : words) w += 32768.0f + 1.0f;
    const std::vector<int> digital = {0, 1};
    const Output bits = RunLines({{"PHASE", "Phase,ch1,90,ch2,3,0,0,1"}}, {order2, words}, rate, digital);
    ASSERT_EQ(bits.status, 0);
    EXPECT_EQ(bits.samples, shifted.samples);
    EXPECT_EQ(RunLines({{"PHASE", "Phase,ch1,90,ch2,0,0,0,1"}}, {order2, words}, rate, digital).status, -1);
    // Falling edges of the analog tacho lie half a turn later: a second order does not notice.
    const Output falling = RunOne("PHASE", "Phase,ch1,90,ch2,0,0.5,4,1", {order2, tacho}, rate);
    ASSERT_EQ(falling.status, 0);
    for (int i = 0; i < n; ++i) {
        const double turns = shaft.Turns(i / rate);
        if (turns > 1.8 && turns < 19.0) {
            ASSERT_NEAR(falling.samples[i], -order2[i], 0.05) << i;
        }
    }

    for (const char* text :
         {"Phase,ch1,90,ch2,0,0.5,2,1", "Phase,ch1,90,ch2,0,0.5,5,1", "Phase,ch1,90,ch9,0,0.5,3,1",
          "Phase,ch1,360,ch2,0,0.5,3,1", "Phase,ch1,90,ch2,0,0.5,3,0"})
        EXPECT_EQ(RunOne("PHASE", text, {order2, tacho}, rate).status, -1) << text;
}

TEST(SpecialFunctions, PhaseAtConstantSpeedShiftsByTheAngleInSamples) {
    // Ten turns a second at 1 kHz, one pulse a turn rising at 50, 150, ...: 90 degrees are 25
    // samples (half a turn of two pulses, 100). A ramp shows how far each sample moved.
    const int n = 2000;
    std::vector<float> ramp(n), tacho(n);
    for (int i = 0; i < n; ++i) {
        ramp[i] = static_cast<float>(i);
        tacho[i] = i % 100 >= 50 && i % 100 < 75 ? 1.0f : 0.0f;
    }
    struct Case {
        const char* text;
        int shift;  // samples back in time
    };
    for (const Case& c : {Case{"Phase,ch1,90,ch2,0,0.5,3,1", 25}, Case{"Phase,ch1,-90,ch2,0,0.5,3,1", -25},
                          Case{"Phase,ch1,180,ch2,0,0.5,4,2", 100}}) {
        SCOPED_TRACE(c.text);
        const Output out = RunOne("PHASE", c.text, {ramp, tacho});
        ASSERT_EQ(out.status, 0);
        ASSERT_EQ(out.samples.size(), static_cast<std::size_t>(n));
        for (int i = 200; i < n - 200; ++i) ASSERT_NEAR(out.samples[i], i - c.shift, 0.5) << i;
        // Before the first pulse no angle is known.
        EXPECT_EQ(out.samples[10], 0.0f);
    }
}

}  // namespace
