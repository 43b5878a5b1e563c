/*
 * Takes CTrackingAnalyzer from its settings to the spectra and orders at each step. The settings
 * name a signal, a step curve or pulse times, and a range of steps; BuildStepTable turns them into
 * stepTimes and stepValues, and the Compute calls then analyse one block of signal per step and
 * report a status for it. The table must be built before a Compute call, which works from its
 * times. Signals of known amplitude give the expected powers, and the smoothing and grid helpers
 * are checked by themselves against direct means and hand-worked values.
 */
#include "dsp/tracking_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "dsp/run_up.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(TrackingAnalyzer, StepRangeCounts) {
    CTrackingAnalyzer a;
    // Both ends count: (6000 - 1000) / 50 + 1 = 101 steps. Mode 2 gives twice as many, and mode 1
    // takes a start above the end.
    EXPECT_EQ(a.SetStepRange(1000, 6000, 50, 0), 101);
    EXPECT_EQ(a.SetStepRange(1000, 6000, 50, 2), 202);
    EXPECT_EQ(a.SetStepRange(1000, 6000, 0, 0), -1);
    EXPECT_EQ(a.SetStepRange(6000, 1000, 50, 1), 101);
    EXPECT_EQ(a.SetStepRange(1000, 6000, -50, 0), -1);
    // A count from settings beyond the int range is refused.
    EXPECT_EQ(a.SetStepRange(0, 3e38f, 1e-30f, 0), -1);
}

TEST(TrackingAnalyzer, SmoothingAndGridHelpers) {
    const float in[] = {1, 2, 3, 4, 5, 6};
    float out[6];
    // The arguments after the length are the first point, the number of points and the half width.
    // Output 0 is the mean of 1, 2, 3 because the window is clipped at the start.
    SmoothCentred(out, in, 6, 0, 6, 2);
    const float expected[] = {2, 2.5f, 3, 4, 4.5f, 5};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    // A half width of 0 copies the values, and output 0 belongs to input 2, so a part is written
    // from the start of the output.
    SmoothCentred(out, in, 6, 2, 3, 0);
    EXPECT_FLOAT_EQ(out[0], 3);
    EXPECT_FLOAT_EQ(out[2], 5);

    const float values[] = {10, 20};
    const double times[] = {1.0, 2.0};
    std::vector<float> grid;
    ASSERT_TRUE(InterpolateCurveToGrid(&grid, 2.0f, 6, 1.0f, 2, values, times));
    // At 2 points per second the grid runs from 0 to 2.5 s. Outside the two given times the line
    // is carried on, back to 0 and up to 25, which is why a single point is refused below.
    EXPECT_EQ(grid, (std::vector<float>{0, 5, 10, 15, 20, 25}));
    EXPECT_FALSE(InterpolateCurveToGrid(&grid, 2.0f, 6, 1.0f, 1, values, times));
}

// The mean of in[lo .. hi] summed afresh in double.
double DirectMean(const std::vector<float>& in, long long lo, long long hi) {
    double sum = 0.0;
    for (long long k = lo; k <= hi; ++k) sum += in[k];
    return sum / static_cast<double>(hi - lo + 1);
}

// Rotation rates as the analysis smooths them: a steady or rising rate with a little jitter.
std::vector<float> Rates(int n, double from, double to, double jitter) {
    std::vector<float> r(n);
    // The divisor is kept at 1 or more so that a single value does not divide by zero.
    for (int i = 0; i < n; ++i)
        r[i] =
            static_cast<float>(from + (to - from) * i / std::max(n - 1, 1) + jitter * std::sin(0.7 * i * i));
    return r;
}

TEST(TrackingAnalyzer, SmoothedMeansMatchTheWindowsSummedInDouble) {
    struct Case {
        const char* name;
        int n, first, count, half;
        double from, to, jitter;
    };
    const Case cases[] = {
        // Wide windows of a steady high rate: a float sum drifts by more than the bound here.
        {"steady, one turn of 1024 points either side", 20000, 0, 20000, 1024, 100.3, 100.3, 0.0},
        {"steady with jitter, wider window", 30000, 0, 30000, 4096, 1000.7, 1000.7, 0.01},
        {"run-up", 12000, 0, 12000, 512, 10.0, 200.0, 0.05},
        {"run-down", 12000, 0, 12000, 512, 200.0, 10.0, 0.05},
        {"part in the middle", 5000, 1000, 300, 700, 50.0, 60.0, 0.1},
        {"part from the start", 5000, 0, 40, 700, 50.0, 60.0, 0.1},
        {"part up to the end", 5000, 4990, 10, 700, 50.0, 60.0, 0.1},
        {"window wider than the data", 50, 0, 50, 100, 5.0, 9.0, 0.0},
        {"half of one", 7, 0, 7, 1, 1.0, 7.0, 0.0},
        {"one value", 1, 0, 1, 3, 42.0, 42.0, 0.0},
        {"largest half", 10, 0, 10, INT_MAX, 1.0, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> in = Rates(c.n, c.from, c.to, c.jitter);
        std::vector<float> out(c.count, -1.0f);
        SmoothCentred(out.data(), in.data(), c.n, c.first, c.count, c.half);
        int outside = 0;
        for (int j = 0; j < c.count; ++j) {
            // The limits are worked out in long long, because a half width of INT_MAX added to an
            // index would overflow an int.
            const long long i = c.first + j;
            const double mean =
                DirectMean(in, std::max(0LL, i - c.half), std::min<long long>(c.n - 1, i + c.half));
            // The bound is relative, 1e-5 of the mean. Every point outside it is counted, but only
            // the first three are printed, so a drifting sum does not flood the log.
            if (std::abs(out[j] - mean) > 1e-5 * std::abs(mean) && outside++ < 3)
                ADD_FAILURE() << "point " << i << ": " << out[j] << " against " << mean;
        }
        EXPECT_EQ(outside, 0);
    }
}

TEST(TrackingAnalyzer, ANonFiniteRateSpoilsOnlyTheWindowsHoldingIt) {
    for (const float bad : {INFINITY, NAN}) {
        std::vector<float> in = Rates(200, 20.0, 30.0, 0.1);
        in[50] = bad;
        std::vector<float> out(200);
        SmoothCentred(out.data(), in.data(), 200, 0, 200, 10);
        for (int i = 0; i < 200; ++i) {
            // A half width of 10 puts sample 50 into the windows of points 40 to 60. Taking an
            // infinity or NaN out of a running sum leaves NaN behind, so the points from 61 on
            // show that the sum recovers.
            if (i >= 40 && i <= 60) {
                EXPECT_FALSE(std::isfinite(out[i])) << i;
            } else {
                EXPECT_NEAR(out[i], DirectMean(in, std::max(0, i - 10), std::min(199, i + 10)), 1e-4) << i;
            }
        }
    }
}

// A step curve of rpm sampled at the given rate.
struct Curve {
    float rate;
    std::vector<float> rpm;
};

// The last sample lands exactly on the end value, which needs at least two samples, since one
// would divide 0 by 0.
Curve RampCurve(double from, double to, double seconds, float rate) {
    Curve c{rate, {}};
    const int n = static_cast<int>(seconds * rate);
    for (int i = 0; i < n; ++i) c.rpm.push_back(static_cast<float>(from + (to - from) * i / (n - 1.0)));
    return c;
}

// Sets up steps along an rpm curve and returns the number of steps in the finished table, which
// can be lower than the count from SetStepRange when the curve does not reach all of them.
int Table(CTrackingAnalyzer& a, const Curve& c, float start, float end, float step, int mode) {
    a.SetStepCurve(c.rate, static_cast<int>(c.rpm.size()), c.rpm.data());
    a.SetStepSource(1);
    a.SetStepAxis(2);
    a.SetStepRange(start, end, step, mode);
    return a.BuildStepTable();
}

TEST(TrackingAnalyzer, StepTimesAreTheCrossingsOfTheCurve) {
    const Curve c = RampCurve(800, 6100, 10.0, 100.0f);
    CTrackingAnalyzer a;
    ASSERT_EQ(Table(a, c, 1000, 6000, 50, 0), 101);
    std::vector<double> times(101);
    std::vector<float> values(101);
    ASSERT_EQ(a.GetStepTable(times.data(), values.data()), 101);
    const double slope = (6100.0 - 800.0) / (c.rpm.size() - 1.0);  // rpm per curve sample
    for (int k = 0; k < 101; ++k) {
        const double target = 1000.0 + 50.0 * k;
        // A step falls on the nearest curve sample. The slope is 5300 / 999 = 5.3 rpm per sample,
        // so the time may be off by half a sample, 0.005 s, and the value by about 2.65 rpm.
        EXPECT_NEAR(times[k], (target - 800.0) / slope / c.rate, 0.5 / c.rate) << k;
        EXPECT_NEAR(values[k], target, slope / 2) << k;
    }

    // A curve that stops at 3000 rpm: the steps above it are dropped.
    const Curve stop = RampCurve(800, 3000, 5.0, 100.0f);
    CTrackingAnalyzer b;
    // From 1000 to 3000 in steps of 50 there are 41 steps.
    EXPECT_EQ(Table(b, stop, 1000, 6000, 50, 0), 41);

    // Run-down, searched downward.
    const Curve down = RampCurve(6100, 800, 10.0, 100.0f);
    CTrackingAnalyzer d;
    ASSERT_EQ(Table(d, down, 6000, 1000, 50, 1), 101);
    // 6000 rpm lies 100 rpm below the start, about 18.8 samples or 0.19 s into the run-down.
    EXPECT_NEAR(d.stepTimes[0], (6100.0 - 6000.0) / slope / 100.0, 0.005);

    // No curve, or no crossing: no table.
    CTrackingAnalyzer e;
    e.SetStepSource(1);
    e.SetStepAxis(2);
    e.SetStepRange(1000, 2000, 50, 0);
    EXPECT_EQ(e.BuildStepTable(), -1);
    std::vector<double> none(1, 7.0);
    std::vector<float> noneValues(1, 7.0f);
    // After a failed build there is no table to hand out, and the getter says so with -1.
    EXPECT_EQ(e.GetStepTable(none.data(), noneValues.data()), -1);
    EXPECT_EQ(Table(e, RampCurve(100, 200, 1.0, 100.0f), 1000, 2000, 50, 0), -1);
}

TEST(TrackingAnalyzer, AJumpedStepHasNoTimeAndAZeroRow) {
    // The curve jumps from 1520 to 1680 rpm: 1550, 1600 and 1650 find no point within 25 rpm.
    Curve c{1000.0f, {}};
    for (int i = 0; i < 4000; ++i)
        c.rpm.push_back(i < 2000 ? 1000.0f + 0.26f * i : 1680.0f + 0.1f * (i - 2000));
    CTrackingAnalyzer a;
    const int n = Table(a, c, 1000, 1800, 50, 0);
    // The steps lost in the jump keep their rows, because later steps are found; only steps past
    // the curve's reach are dropped from the count. Rows 11 to 13 are 1550, 1600 and 1650 rpm,
    // each at least 30 rpm from the nearest sample.
    ASSERT_EQ(n, 17);
    EXPECT_EQ(a.stepTimes[11], -1.0);
    EXPECT_EQ(a.stepTimes[12], -1.0);
    EXPECT_EQ(a.stepTimes[13], -1.0);
    EXPECT_GE(a.stepTimes[14], 0.0);

    std::vector<float> x(4000);
    for (int i = 0; i < 4000; ++i) x[i] = static_cast<float>(std::sin(2 * kPi * 50.0 * i / 1000.0));
    a.SetAnalysisSignal(1000.0f, 4000, x.data());
    a.SetFrame(256, 0.0f);
    // With the first option at 1 a block starts at its step's time. Step 0 lies at time 0, where a
    // centred block would begin before the data.
    a.SetStepOptions(1, 1, 0.0);
    const int lines = a.outputCount;
    // The -1 and 99 presets tell a row that was written as zero from one that was skipped.
    std::vector<float> out(n * lines, -1.0f), overall(n, -1.0f);
    std::vector<std::uint32_t> status(n, 99);
    a.ComputeStepSpectra(out.data(), overall.data(), status.data());
    EXPECT_EQ(status[11], kStepNoTime);
    EXPECT_EQ(overall[11], 0.0f);
    for (int k = 0; k < lines; ++k) ASSERT_EQ(out[11 * lines + k], 0.0f);
    EXPECT_EQ(status[0], kStepComputed);
    EXPECT_GT(overall[0], 0.4f);
}

TEST(TrackingAnalyzer, BlockPlacement) {
    std::vector<float> x(10000, 0.0f);
    CTrackingAnalyzer a;
    a.SetAnalysisSignal(1000.0f, 10000, x.data());
    a.SetFrame(1024, 0.0f);
    a.SetStepOptions(0, 1, 0.0);
    // Option 0 centres the block of 1024 on the time, so it starts 512 samples earlier.
    EXPECT_EQ(a.LocateTimeBlock(2.0), 2000 - 512);
    EXPECT_EQ(a.LocateTimeBlock(0.511), -1);  // the block would start before the data
    EXPECT_EQ(a.LocateTimeBlock(0.512), 0);
    EXPECT_EQ(a.LocateTimeBlock(9.488), -1);  // start + N must stay below the count
    EXPECT_EQ(a.LocateTimeBlock(9.487), 9487 - 512);
    a.SetStepOptions(1, 1, 0.0);
    EXPECT_EQ(a.LocateTimeBlock(2.0), 2000);
    a.SetStepOptions(2, 1, 25.0);
    // With option 2 the block starts ahead of the time by a given amount, here 25 percent of 1024
    // = 256 samples.
    EXPECT_EQ(a.LocateTimeBlock(2.0), 2000 - 256);
    a.SetStepOptions(2, 0, 0.1);
    // With unit 0 the lead is in seconds: 0.1 s is 100 samples.
    EXPECT_EQ(a.LocateTimeBlock(2.0), 1900);
    a.SetStepOptions(2, 2, 90.0);  // degrees have no meaning in the time domain
    EXPECT_EQ(a.LocateTimeBlock(2.0), -1);
}

TEST(TrackingAnalyzer, StepsMovedToThePulses) {
    const Curve c = RampCurve(1000, 2000, 10.0, 100.0f);
    std::vector<double> pulses;
    for (int i = 0; i < 40; ++i) pulses.push_back(0.25 * i);
    CTrackingAnalyzer a;
    a.SetPulseTimes(40, pulses.data(), 2.0f);  // every second pulse: 0, 0.5, 1.0, …
    a.SetStepCurve(c.rate, static_cast<int>(c.rpm.size()), c.rpm.data());
    a.SetStepSource(1);
    a.SetStepAxis(1);
    a.SetStepRange(1000, 2000, 10, 0);
    // The curve rises about 10 rpm every 0.1 s, but a kept pulse comes only every 0.5 s. The table
    // still has a row for steps that get no pulse, and their time is negative.
    const int n = a.BuildStepTable();
    ASSERT_GT(n, 50);
    double previous = -1.0;
    for (int k = 0; k < n; ++k) {
        const double t = a.stepTimes[k];
        if (t < 0.0) continue;
        // Each time is a kept pulse, used once, and the value the curve's there.
        EXPECT_NEAR(std::fmod(t, 0.5), 0.0, 1e-12) << k;
        // Strictly rising times prove that no pulse serves two steps.
        EXPECT_GT(t, previous);
        previous = t;
        // The value is read from the curve sample nearest to the pulse, not from the step that was
        // asked for.
        EXPECT_FLOAT_EQ(a.stepValues[k], c.rpm[static_cast<int>(std::floor(t * 100.0 + 0.5))]);
    }
    // Steps from the pulses alone.
    CTrackingAnalyzer b;
    b.SetPulseTimes(40, pulses.data(), 4.0f);
    b.SetStepSource(0);
    b.SetStepAxis(1);
    // Every fourth of 40 pulses makes 10 steps, and no curve or range is needed.
    EXPECT_EQ(b.BuildStepTable(), 10);
    b.SetStepAxis(0);
    EXPECT_EQ(b.BuildStepTable(), -1);
}

// Order analysis at constant speed with the orders on spectral lines.
TEST(TrackingAnalyzer, OrderAmplitudesAtConstantSpeed) {
    const float rate = 2048.0f;
    const int n = 8192;
    const double rotationHz = 20.0;  // 1200 rpm; df = 2 Hz, order k on line 10k
    const double amplitude[] = {1.0, 0.5, 0.25};
    std::vector<float> x(n), speed(n, static_cast<float>(rotationHz)), rpm(n);
    for (int i = 0; i < n; ++i) {
        // The step curve passes 1200 rpm in the middle of the data, where the block fits.
        rpm[i] = 1190.0f + 20.0f * i / n;
        double v = 0.0;
        for (int k = 0; k < 3; ++k) v += amplitude[k] * std::sin(2 * kPi * (k + 1) * rotationHz * i / rate);
        x[i] = static_cast<float>(v);
    }
    // Ten orders reach 200 Hz and stay inside the band, while fifty would reach 1000 Hz and run
    // past it.
    for (const float maxOrder : {10.0f, 50.0f}) {
        auto a = std::make_unique<CTrackingAnalyzer>();
        a->SetFrame(1024, 0.0f);
        // There is one line for each order from 0 to the highest, so one more than the highest
        // order.
        ASSERT_EQ(a->SetOrderAnalysis(1, maxOrder, 3), static_cast<int>(maxOrder) + 1);
        a->SetRotationSpeed(rate, n, speed.data());
        a->SetStepCurve(rate, n, rpm.data());
        a->SetAnalysisSignal(rate, n, x.data());
        a->SetStepSource(1);
        a->SetStepAxis(2);
        // An equal start and end ask for a single step.
        a->SetStepRange(1200, 1200, 50, 0);
        ASSERT_EQ(a->BuildStepTable(), 1);
        const int lines = a->outputCount;
        std::vector<float> out(lines);
        float overall;
        std::uint32_t status, valid;
        a->ComputeStepOrders(out.data(), &overall, &status, &valid);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k + 1], amplitude[k] * amplitude[k], 1e-5) << k;
        EXPECT_NEAR(out[5], 0.0, 1e-6);
        EXPECT_NEAR(overall, 1.0 + 0.25 + 0.0625, 1e-3);
        if (maxOrder == 10.0f) {
            EXPECT_EQ(status, kStepComputed);
            EXPECT_EQ(valid, 11u);
        } else {
            // 50 orders of 20 Hz reach beyond the 800 Hz band: the orders up to 40 are valid.
            EXPECT_EQ(status, kStepBeyondBand);
            // Orders 0 to 40 make 41 valid lines, as 40 · 20 Hz = 800 Hz.
            EXPECT_EQ(valid, 41u);
        }
    }
}

TEST(TrackingAnalyzer, OrderAmplitudesDuringARunUp) {
    const RunUp run{4096.0, 20.0, 600.0, 3600.0};
    const std::vector<double> amplitude = {1.0, 0.5, 0.0, 0.3};
    const std::vector<float> x = run.Orders(amplitude);
    const int n = run.Count();
    std::vector<float> speed(n), rpm(n);
    for (int i = 0; i < n; ++i) {
        rpm[i] = static_cast<float>(run.Rpm(i / run.rate));
        // The rotation speed is given in turns per second while the step curve stays in rpm, hence
        // the division by 60.
        speed[i] = rpm[i] / 60.0f;
    }
    auto a = std::make_unique<CTrackingAnalyzer>();
    a->SetFrame(1024, 0.0f);
    ASSERT_EQ(a->SetOrderAnalysis(1, 10.0f, 3), 11);
    a->SetRotationSpeed(4096.0f, n, speed.data());
    a->SetStepCurve(4096.0f, n, rpm.data());
    a->SetAnalysisSignal(4096.0f, n, x.data());
    a->SetStepSource(1);
    a->SetStepAxis(2);
    a->SetStepRange(1000, 3000, 100, 0);
    ASSERT_EQ(a->BuildStepTable(), 21);
    // The output has one row per step and 11 lines per row, for orders 0 to 10.
    std::vector<float> out(21 * 11), overall(21);
    std::vector<std::uint32_t> status(21), valid(21);
    a->ComputeStepOrders(out.data(), overall.data(), status.data(), valid.data());
    for (int s = 0; s < 21; ++s) {
        // The rpm rises by 150 per second, so 1000 rpm comes at 400 / 150 = 2.67 s; the time may
        // be off by one sample.
        EXPECT_NEAR(a->stepTimes[s], run.TimeAtRpm(1000.0 + 100.0 * s), 1.0 / run.rate) << s;
        ASSERT_EQ(status[s], kStepComputed) << s;
        for (int k = 0; k < 4; ++k) {
            // Order 3 has amplitude 0, so its bounds close to within 1e-4 of zero and also catch
            // leakage from its neighbours.
            const double power = amplitude[k] * amplitude[k];
            const float got = out[s * 11 + k + 1];
            // The orders sweep through a line during the block and fall between lines
            // (Hanning scalloping): within 1.6 dB below and a little above.
            EXPECT_GE(got, power * 0.69 - 1e-4) << s << " order " << k + 1;
            EXPECT_LE(got, power * 1.02 + 1e-4) << s << " order " << k + 1;
        }
    }
}

TEST(TrackingAnalyzer, SpectraOfTheResampledDomain) {
    // 20 turns per second at 128 points per turn: order 2 lies on line 2 of a frame of 128.
    const int n = 4096;
    std::vector<double> times(n);
    std::vector<float> x(n), rpm(n, 1200.0f);
    for (int i = 0; i < n; ++i) {
        // The points are even in angle; at constant speed that makes them even in time too, 2560
        // per second.
        times[i] = i / (20.0 * 128.0);
        x[i] = static_cast<float>(0.5 * std::sin(2 * kPi * 2.0 * i / 128.0));
    }
    auto a = std::make_unique<CTrackingAnalyzer>();
    ASSERT_EQ(a->SetOrderFrame(1, 50.0f), 51);
    // A frame of 128 points at 128 points per turn spans one turn, so its lines lie one order
    // apart.
    EXPECT_EQ(a->frameSize, 128);
    a->pointsPerTurn = 60.0f;  // the step curve is in rpm
    a->SetResampledAnalysisSignal(n, times.data(), x.data(), 128.0f, 2048.0f);
    a->SetStepCurveFromRates(n, times.data(), rpm.data());
    a->SetStepSource(1);
    a->SetStepAxis(2);
    a->SetStepRange(1200, 1200, 50, 0);
    ASSERT_EQ(a->BuildStepTable(), 1);
    // Every point is equally near: the first one, at time 0, which leaves no room for the block.
    std::vector<float> out(51);
    float overall;
    std::uint32_t status, valid;
    a->ComputeStepOrderSpectra(out.data(), &overall, &status, &valid);
    EXPECT_EQ(status, kStepBlockOutside);

    // Moves the step by hand to point 1000, where the block fits. The extra 1e-7 s is far below
    // the spacing of 1 / 2560 s, so the nearest point is still 1000.
    a->stepTimes[0] = times[1000] + 1e-7;
    a->ComputeStepOrderSpectra(out.data(), &overall, &status, &valid);
    // Order 2 has amplitude 0.5, and its square is 0.25.
    EXPECT_NEAR(out[2], 0.25, 1e-6);
    EXPECT_NEAR(overall, 0.25, 1e-4);
    // 1200 rpm × 128 points per turn needs 2560 Hz: the 2048 Hz source holds 40 of 50 orders.
    EXPECT_EQ(status, kStepBeyondBand);
    EXPECT_EQ(valid, 41u);
    std::vector<CComplex> complexOut(51);
    a->ComputeStepOrderSpectraComplex(complexOut.data(), &overall, &status, &valid);
    // The complex line carries half the amplitude, 0.25, so its squared size of 0.0625 is
    // multiplied by 4 to match the power above.
    EXPECT_NEAR(4 * ComplexNorm(complexOut[2]), 0.25, 1e-6);
}

}  // namespace
