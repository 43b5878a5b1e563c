// The FFT-2D pane's spectra against reference numbers computed outside the program: one frame
// for every window and display unit, densities, time-range averages, the monitor's newest
// samples and the stored trigger waveforms; the frame position rules and the quiet failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graph/spectrum/spectrum_fixture.h"
#include "graph/spectrum/spectrum_reference.h"

namespace spectrumtest {
namespace {

// dB values within what the float lines allow: the tolerance of a line follows its power
// among the Hanning lines it was made from.
void ExpectDb(const std::vector<float>& actual, const Reference& expected) {
    // A fatal assertion leaves only this helper, not the calling test. It guards the indexing
    // below, since a result with too few lines would be read past its end.
    ASSERT_GE(actual.size(), expected.lines.size());
    // The peak comes from the linear Hanning powers whatever reference is compared, so the helper
    // suits only dB spectra computed from that same Hanning frame.
    const double peak = *std::max_element(kHanning.lines.begin(), kHanning.lines.end());
    for (std::size_t k = 0; k < expected.lines.size(); ++k) {
        // An absolute power error of 2e-5 of the peak, turned into dB at this line. The peak line
        // gets about 0.0002 dB, while a line at 1e-5 of the peak gets 10*log10(1 + 2), nearly 4.8
        // dB. A fixed dB limit would be too strict for the weak lines or too loose for the strong
        // ones.
        const double tolerance = 10.0 * std::log10(1.0 + 2e-5 * peak / kHanning.lines[k]) + 1e-4;
        EXPECT_NEAR(actual[k], expected.lines[k], tolerance) << "line " << k;
    }
}

TEST(Fft2DSpectrum, OneFrameForEachWindow) {
    Fixture f(200);
    f.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    struct Case {
        int window;
        const Reference* expected;
    };
    // Each number is the stored window setting and must stay paired with its reference.
    const Case cases[] = {{0, &kRectangular}, {1, &kHanning}, {2, &kFlatTop}, {3, &kExponential}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        f.graph.settings().analysis.window = c.window;
        f.graph.settings().analysis.windowParam = 37.6f;  // the exponential window's end value in percent
        // With analysisFramePos 0 the position is the frame's first sample, so at 1 ms a sample
        // this frame covers samples 40 to 103.
        f.graph.analysis().Recalculate(40.0, 0.0);
        // 25 lines plus the DC line make 26. The frame is 25 * 2.56 = 64 samples, and 1000 Hz / 64
        // gives the spacing of 15.625 Hz.
        ASSERT_EQ(f.graph.ResultSet().resultCount, 26);
        EXPECT_EQ(f.graph.ResultSet().frameSize, 64);
        EXPECT_DOUBLE_EQ(f.graph.ResultSet().lineSpacing, 15.625);
        ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount, c.expected->lines);
        // The limit is relative, because the overall differs in size from window to window.
        EXPECT_NEAR(f.graph.ResultSet().overall, c.expected->overall, 2e-5 * c.expected->overall);
        // PWR shows the lines as they are.
        ExpectSpectrum(f.graph.ResultSet().display.data(), f.graph.ResultSet().displayCount,
                       c.expected->lines);
    }
}

TEST(Fft2DSpectrum, DensityLinesAndIntegratedOverall) {
    Fixture f(200);
    f.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    f.graph.settings().analysis.density = 1;
    f.graph.analysis().Recalculate(40.0, 0.0);
    ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount, kHanningDensity.lines);
    EXPECT_NEAR(f.graph.ResultSet().overall, kHanningDensity.overall, 2e-5 * kHanningDensity.overall);
}

TEST(Fft2DSpectrum, DisplayUnits) {
    Fixture f(200);
    f.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    f.Channel().dBadjust = 4e-10;  // the data file's reference, chosen while dBadjustSelctor is 0
    struct Case {
        int unit;
        const Reference* expected;
    };
    // Unit 4 is left out because dB values need the tolerance of ExpectDb and have their own loop
    // below. Unit 9 expects the unconverted power lines.
    const Case cases[] = {
        {1, &kHanning0P}, {2, &kHanningRms}, {3, &kHanningPP}, {5, &kHanningPwrRms}, {9, &kHanning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        f.graph.settings().analysis.unit = c.unit;
        f.graph.analysis().Recalculate(40.0, 0.0);
        ExpectSpectrum(f.graph.ResultSet().display.data(), f.graph.ResultSet().displayCount,
                       c.expected->lines);
        EXPECT_NEAR(f.graph.ResultSet().displayOverall, c.expected->overall, 2e-5 * c.expected->overall);
    }
    struct DbCase {
        int weighting;
        const Reference* expected;
    };
    // Weighting 7 expects the same values as weighting 0, so a number without a curve of its own
    // reads as unweighted.
    const DbCase dbCases[] = {{0, &kHanningDb}, {1, &kHanningDbA}, {2, &kHanningDbC}, {7, &kHanningDb}};
    // The loop above left the unit at 9. It has to be 4 before the first weighting is computed.
    f.graph.settings().analysis.unit = 4;
    for (const DbCase& c : dbCases) {
        SCOPED_TRACE(c.weighting);
        f.graph.settings().analysis.weighting = c.weighting;
        f.graph.analysis().Recalculate(40.0, 0.0);
        // ExpectDb accepts a display longer than the reference, so the exact count is checked
        // here.
        ASSERT_EQ(f.graph.ResultSet().displayCount, 26);
        ExpectDb(f.graph.ResultSet().display, *c.expected);
        EXPECT_NEAR(f.graph.ResultSet().displayOverall, c.expected->overall, 1e-3);
    }
}

TEST(Fft2DSpectrum, DbReferenceFromTheConditionWhenSelectedAndZeroPowerReadsZero) {
    Fixture f(200);
    f.SetApp([](GraphAppSettings& s) {
        s.analysisFramePos = 0;
        s.dbAdjustSelector = 1;
    });
    // With the selector at 1 the reference is read from the condition's channel record, reached
    // through chanInfoIndex. It has the value the previous test put in the data file's channel, so
    // kHanningDb holds here too.
    f.dm.GetChanInfo(f.Data().chanInfoIndex)->dBadjust = 4e-10;
    f.graph.settings().analysis.unit = 4;
    f.graph.analysis().Recalculate(40.0, 0.0);
    ExpectDb(f.graph.ResultSet().display, kHanningDb);
    // Zero power has no logarithm. The conversion returns exactly 0 instead of minus infinity.
    EXPECT_EQ(f.graph.analysis().spectrum().ConvertValue(0.0, 100.0), 0.0);
    // 4e-8 is 100 times the reference of 4e-10, and 10*log10(100) is 20 dB.
    EXPECT_NEAR(f.graph.analysis().spectrum().ConvertValue(4e-8, 0.0), 20.0, 1e-9);
    // The outer values read 0 through the zero rule and are compared exactly. The middle one
    // equals the reference, so it reaches 0 dB through the logarithm and needs a tolerance for
    // float rounding.
    float zero[3] = {0.0f, 4e-10f, 0.0f};
    f.graph.analysis().ConvertToDisplay(zero, 3, 0.0);
    EXPECT_EQ(f.graph.ResultSet().display[0], 0.0f);
    EXPECT_NEAR(f.graph.ResultSet().display[1], 0.0f, 1e-5);
    EXPECT_EQ(f.graph.ResultSet().displayOverall, 0.0f);
}

// A ramp frame's mean is its centre sample: the DC line (rectangular window) tells where the
// frame started.
TEST(Fft2DSpectrum, FramePositionRules) {
    Fixture f(200);
    float* values = f.Data().Values();
    // Each sample holds its own index, which lets a frame's mean be turned back into the index
    // where it started.
    for (int i = 0; i < 200; ++i) values[i] = static_cast<float>(i);
    f.graph.settings().analysis.window = 0;
    auto startOf = [&](double t) {
        f.graph.analysis().spectrum().ComputeFrameSpectrum(t);
        // A refused position must leave the result empty, not holding the previous frame's lines.
        // Since refused cases follow accepted ones in the table, a stale result would show up as a
        // start other than -1.
        if (f.graph.ResultSet().result.empty()) return -1.0;
        return std::sqrt(f.graph.ResultSet().result[0]) - 31.5;
    };
    struct Case {
        int centred;
        double t;
        double start;  // -1: no result
    };
    // Centred frames start at the rounded position less 32: 100.4 goes to 100 and starts at 68,
    // 100.6 goes to 101 and starts at 69. A start of 135 ends on sample 198 and is taken; 136
    // would end on 199, the last sample, and is refused.
    const Case cases[] = {
        {1, 32.0, 0.0},    {1, 31.0, -1.0},   {1, 100.4, 68.0}, {1, 100.6, 69.0},
        {1, 167.0, 135.0}, {1, 168.0, -1.0},  // the frame may not end on the last sample
        {0, 0.0, 0.0},     {0, 135.0, 135.0}, {0, 136.0, -1.0}, {0, -1.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // Neither lambda may capture. They have different types and meet in the conditional only
        // through their conversion to a plain function pointer.
        f.SetApp(c.centred ? [](GraphAppSettings& s) { s.analysisFramePos = 1; }
                           : [](GraphAppSettings& s) { s.analysisFramePos = 0; });
        EXPECT_NEAR(startOf(c.t), c.start, 1e-3);
    }
    // The time range of a frame at a position: one frame long.
    f.graph.analysis().SetFrameTimeRange(10.0);
    // The unary plus hands the macro a plain value, as gtest would otherwise bind a reference to
    // the settings field itself.
    EXPECT_EQ(+f.graph.settings().rangeStart, 10.0);
    EXPECT_EQ(+f.graph.settings().rangeEnd, 74.0);
}

TEST(Fft2DSpectrum, TimeRangeAveraging) {
    Fixture f(300);
    // With singleFrame at 0, Recalculate takes its two arguments as the ends of a time range
    // instead of a single position.
    f.graph.options().singleFrame = 0;
    f.graph.settings().rangeAveraging.overlap = 50;
    // Indexed by the averaging mode: 0 peak hold, 1 mean, 2 exponential.
    const Reference* expected[3] = {&kRangePeak, &kRangeMean, &kRangeExponential};
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        f.graph.settings().rangeAveraging.mode = mode;
        f.graph.analysis().Recalculate(0.0, 299.0);
        // Half overlap moves each frame on by 32 samples, giving starts 0, 32, up to 224. A ninth
        // frame at 256 would run to sample 319, beyond the 300 recorded.
        ASSERT_EQ(f.graph.ResultSet().frames.size(), 8u);
        EXPECT_FLOAT_EQ(f.graph.ResultSet().frames[7].time, 224.0f);
        EXPECT_EQ(f.graph.ResultSet().averagedCount, 8);
        ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount,
                       expected[mode]->lines);
        EXPECT_NEAR(f.graph.ResultSet().overall, expected[mode]->overall, 2e-5 * expected[mode]->overall);
    }
    // Backwards and shorter than a frame: frames start between t1 + 1 - N and t0.
    f.graph.analysis().spectrum().ComputeRangeFrames(100.0, 90.0);
    // 90 + 1 - 64 = 27 is the first start, then 59 and 91 in steps of 32. The next, 123, lies past
    // 100.
    ASSERT_EQ(f.graph.ResultSet().frames.size(), 3u);
    EXPECT_FLOAT_EQ(f.graph.ResultSet().frames[0].time, 27.0f);
    EXPECT_FLOAT_EQ(f.graph.ResultSet().frames[2].time, 91.0f);
    // Clipped to the data.
    f.graph.settings().rangeAveraging.overlap = 0;
    f.graph.analysis().spectrum().ComputeRangeFrames(-500.0, 5000.0);
    // Without overlap the step is a whole frame, so the starts are 0, 64, 128 and 192. A frame at
    // 256 would not fit.
    ASSERT_EQ(f.graph.ResultSet().frames.size(), 4u);
    EXPECT_FLOAT_EQ(f.graph.ResultSet().frames[3].time, 192.0f);
    // An overlap that never advances gives no frames, and so no result.
    f.graph.settings().rangeAveraging.overlap = 100;
    f.graph.analysis().spectrum().ComputeRangeFrames(0.0, 299.0);
    EXPECT_TRUE(f.graph.ResultSet().frames.empty());
    f.graph.analysis().spectrum().AverageFrames(0);
    EXPECT_TRUE(f.graph.ResultSet().result.empty());
    EXPECT_EQ(f.graph.analysis().spectrum().FindMaxLine(), -1);
}

TEST(Fft2DSpectrum, MonitorSpectrumOfTheNewestSamples) {
    Fixture f(200);  // the channel's ring: 200 samples, 150 of them pushed
    CDataFileManager& dm = f.dm;
    std::vector<std::uint16_t> words;
    // Test values from -50 to 50 that repeat only after 101 samples, so a shifted frame gives
    // other data. The cast through int16 keeps the two's complement bits of negative values in the
    // unsigned word.
    for (int i = 0; i < 150; ++i)
        words.push_back(static_cast<std::uint16_t>(static_cast<std::int16_t>((37 * i) % 101 - 50)));
    mvxtest::Put(dm, kAnalog, words);
    dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    f.graph.settings().analysis.lines = 12801;  // replaced by 12800 while monitoring
    // 12800 lines need 32768 samples, far more than the ring holds, so the call returns 0. The
    // corrected line count is still written back to the settings.
    EXPECT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 0);
    EXPECT_EQ(+f.graph.settings().analysis.lines, 12800);
    f.graph.settings().analysis.lines = 25;
    // The two newest samples are left out, so the frame covers samples 84 to 147 of the 150
    // pushed.
    ASSERT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 1);
    ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount, kMonitor.lines);
    EXPECT_NEAR(f.graph.ResultSet().overall, kMonitor.overall, 2e-5 * kMonitor.overall);
    // The redraw step converts it; recorded-data recalculation is ignored while monitoring.
    f.graph.BeginMonitor();
    f.graph.analysis().UpdateMonitorSpectrum();
    ExpectSpectrum(f.graph.ResultSet().display.data(), f.graph.ResultSet().displayCount, kMonitor.lines);
    f.graph.analysis().Recalculate(0.0, 0.0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);
    // Fewer samples received than a frame and its two newest: no spectrum.
    f.graph.settings().analysis.lines = 100;  // 256 samples: more than the ring
    EXPECT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 0);
    f.graph.settings().analysis.lines = 50;  // 128 samples, 150 received
    EXPECT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 1);
}

// A ring that has wrapped: the newest frame runs across its end and is the spectrum of the
// same samples as a recorded frame.
TEST(Fft2DSpectrum, MonitorFrameAcrossTheRingsEnd) {
    std::vector<float> frame;
    std::vector<float> live;
    {
        // The scope ends this fixture before the second one is made. Only the two vectors carry
        // over, which is why the result is copied out.
        Fixture f(200);
        std::vector<std::uint16_t> words;
        // 240 samples in a ring of 200 overwrite the oldest 40. The frame takes 26 samples from
        // 174 to the ring's end and the other 38 from its beginning.
        for (int i = 0; i < 240; ++i)  // write position 40: the frame starts at 174
            words.push_back(static_cast<std::uint16_t>(static_cast<std::int16_t>((37 * i) % 101 - 50)));
        mvxtest::Put(f.dm, kAnalog, words);
        f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        ASSERT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 1);
        live.assign(f.graph.ResultSet().result.begin(), f.graph.ResultSet().result.end());
        for (int i = 240 - 66; i < 240 - 2; ++i) frame.push_back(static_cast<float>((37 * i) % 101 - 50));
    }
    // One sample more than the frame, because a recorded frame may not end on the last sample.
    Fixture g(65);
    g.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    std::copy(frame.begin(), frame.end(), g.Data().Values());
    g.graph.analysis().spectrum().ComputeFrameSpectrum(0.0);
    // Compared without tolerance: equal samples in the same order must give identical floats,
    // wherever they lay in memory.
    EXPECT_EQ(live, g.graph.ResultSet().result);
}

TEST(Fft2DSpectrum, AverageOverStoredTriggerWaveforms) {
    Fixture f(64);
    ChanData& data = f.Data();
    auto addWave = [&](int number, int j, int count) {
        TriggerWave wave;
        wave.number = number;
        wave.count = count;
        for (int i = 0; i < 64; ++i)
            wave.points[i] = static_cast<float>(
                std::sin(2 * 3.14159265358979323846 * (4 + j) * i / 64) * (1 + j) + 0.1 * j);
        data.storedWaves.push_back(wave);
    };
    addWave(3, 0, 64);
    addWave(4, 1, 64);
    addWave(5, 2, 64);
    addWave(6, 2, 63);  // shorter than a frame: never taken
    SpectrumAveraging& live = f.graph.settings().liveAveraging;
    live.off = 0;
    live.direction = 1;
    live.mode = 1;
    live.count = 1;  // raised to 2 at monitor start
    f.graph.BeginMonitor();
    EXPECT_EQ(+live.count, 2);
    ASSERT_EQ(f.graph.analysis().spectrum().ComputeTriggerSpectra(), 1);
    EXPECT_EQ(f.graph.ResultSet().averagedCount, 2);
    ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount, kTriggerMean.lines);
    EXPECT_NEAR(f.graph.ResultSet().overall, kTriggerMean.overall, 2e-5 * kTriggerMean.overall);
    // Nothing new: the previous result stays.
    EXPECT_EQ(f.graph.analysis().spectrum().ComputeTriggerSpectra(), 0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);

    live.mode = 0;
    // Starting the monitor again clears the history, so the same stored waves count as new. Peak
    // hold keeps a single entry although the count is still 2.
    f.graph.BeginMonitor();
    ASSERT_EQ(f.graph.analysis().spectrum().triggerHistory().size(), 1u);
    ASSERT_EQ(f.graph.analysis().spectrum().ComputeTriggerSpectra(), 1);
    EXPECT_EQ(f.graph.ResultSet().averagedCount, 1);
    ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount, kTriggerPeak.lines);
    // The newest wave of full length is 5; number 6 was passed over.
    EXPECT_EQ(f.graph.analysis().spectrum().triggerHistory()[0].id, 5);

    live.mode = 2;
    live.count = 3;
    f.graph.BeginMonitor();
    ASSERT_EQ(f.graph.analysis().spectrum().ComputeTriggerSpectra(), 1);
    EXPECT_EQ(f.graph.ResultSet().averagedCount, 3);
    ExpectSpectrum(f.graph.ResultSet().result.data(), f.graph.ResultSet().resultCount,
                   kTriggerExponential.lines);
    EXPECT_NEAR(f.graph.ResultSet().overall, kTriggerExponential.overall, 2e-5 * kTriggerExponential.overall);

    live.count = 20;
    f.graph.BeginMonitor();
    // Counts are held between 2 and 16 when the monitor starts.
    EXPECT_EQ(+live.count, 16);
    f.graph.EndMonitor();
    EXPECT_TRUE(f.graph.analysis().spectrum().triggerHistory().empty());
}

TEST(Fft2DSpectrum, ChannelsWithoutAResultReadNothing) {
    Fixture f(100, 1000.0, true);
    f.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    struct Case {
        int channel;
        int lines;
    };
    // Missing channel, digital channel, a frame longer than the data, a frame the transform
    // cannot take.
    const Case cases[] = {{kMissing, 25}, {kDigital, 25}, {kAnalog, 50}, {kAnalog, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel * 1000 + c.lines);
        f.graph.settings().analysis.channel = c.channel;
        f.graph.settings().analysis.lines = c.lines;
        // Set again in each pass, because the previous case ended in range mode.
        f.graph.options().singleFrame = 1;
        f.graph.analysis().Recalculate(0.0, 0.0);
        EXPECT_TRUE(f.graph.ResultSet().result.empty());
        EXPECT_EQ(f.graph.ResultSet().resultCount, 0);
        EXPECT_EQ(f.graph.ResultSet().displayCount, 0);
        f.graph.options().singleFrame = 0;
        f.graph.analysis().Recalculate(0.0, 1000.0);
        EXPECT_TRUE(f.graph.ResultSet().frames.empty());
        EXPECT_TRUE(f.graph.ResultSet().result.empty());
        EXPECT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 0);
        EXPECT_EQ(f.graph.analysis().spectrum().ComputeTriggerSpectra(), 0);
    }
    // A record without lines gives no spectrum in any routine.
    f.graph.settings().analysis.channel = kAnalog;
    for (int lines : {0, -3}) {
        f.graph.settings().analysis.lines = lines;
        EXPECT_EQ(f.graph.analysis().spectrum().FetchRealtimeSpectrum(), 0);
        EXPECT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 0);
        f.graph.analysis().spectrum().CombineAnalysisFiles(1);
        EXPECT_TRUE(f.graph.ResultSet().result.empty());
    }
    double ref = 0.0;
    f.graph.settings().analysis.channel = kMissing;
    // The return value is a status, -1 for a missing channel and 0 for success; the reference
    // itself goes through the pointer.
    EXPECT_EQ(f.graph.analysis().spectrum().GetDbReference(&ref), -1);
    f.graph.settings().analysis.channel = kDigital;
    EXPECT_EQ(f.graph.analysis().spectrum().GetDbReference(&ref),
              0);  // the reference needs no analog channel
}

TEST(Fft2DSpectrum, LineLookups) {
    Fixture f(200);
    f.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    // This has to come before Recalculate, since without a result there is no line spacing to
    // divide by.
    EXPECT_EQ(f.graph.analysis().spectrum().FrequencyToLine(10.0), -1);
    f.graph.analysis().Recalculate(40.0, 0.0);
    EXPECT_EQ(f.graph.analysis().spectrum().FindMaxLine(), 5);
    struct Case {
        double f;
        int line;
    };
    const Case cases[] = {{-3.0, 0},   {15.0, 0},     {15.625, 1}, {100.0, 6},
                          {390.0, 24}, {390.625, 25}, {1e6, 25}};
    for (const Case& c : cases) EXPECT_EQ(f.graph.analysis().spectrum().FrequencyToLine(c.f), c.line) << c.f;
}

// A computation that finds another one running leaves the result alone.
TEST(Fft2DSpectrum, BusyFlagStopsReentry) {
    Fixture f(200);
    f.graph.analysis().SetBusy(true);
    f.graph.analysis().spectrum().ComputeFrameSpectrum(50.0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 0);
    EXPECT_EQ(f.graph.analysis().spectrum().ComputeMonitorSpectrum(), 0);
    // The refused calls must not clear the flag, which belongs to the computation that set it.
    EXPECT_EQ(f.graph.ResultSet().busy, 1);
    f.graph.analysis().SetBusy(false);
    f.graph.analysis().spectrum().ComputeFrameSpectrum(50.0);
    EXPECT_EQ(f.graph.ResultSet().resultCount, 26);
    EXPECT_EQ(f.graph.ResultSet().busy, 0);
}

TEST(Fft2DSpectrum, DcCutRemovesTheOffsetOfRecordedData) {
    Fixture f(4096);
    f.SetApp([](GraphAppSettings& s) {
        s.analysisFramePos = 0;
        s.dcCutFc = 5.0;
    });
    float* values = f.Data().Values();
    for (int i = 0; i < 4096; ++i) values[i] = 3.0f + std::sin(2 * 3.14159265358979323846 * 8 * i / 64);
    // The switch is inverted: 1 leaves the offset in, 0 turns the cut on.
    f.graph.settings().acOff = 1;
    f.graph.analysis().Recalculate(3000.0, 0.0);
    // Copied now, because the next Recalculate replaces the result.
    const float withDc = f.graph.ResultSet().result[0];
    f.graph.settings().acOff = 0;
    f.graph.analysis().Recalculate(3000.0, 0.0);
    EXPECT_NEAR(withDc, 9.0f, 1e-3);
    EXPECT_LT(f.graph.ResultSet().result[0], 1e-3f);
    EXPECT_NEAR(f.graph.ResultSet().result[8], 1.0f, 0.02f);  // the tone passes
}

}  // namespace
}  // namespace spectrumtest
