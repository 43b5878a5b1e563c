// The one tracking request and step-list conversion: the blocks the engine receives, the orders
// of a recorded run-up read back in every amplitude type, and the conversion's rules on small
// hand-made results.
#include "graph/tracking/track_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "dsp/spectrum_level.h"
#include "graph/tracking/run_up_fixture.h"
#include "manager/chan_data.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tracktest;

constexpr int kGraphId = 5;

struct TrackRequestTest : ::testing::Test {
    TrackRequestOutcome Request(const TrackGraphSettings& s,
                                TrackFamily family = TrackFamily::kConstantBandwidth) {
        return RequestTrackingAnalysis(f.dm, f.analysis, kGraphId, s, family, env, buffers);
    }
    const TrackingCondition& Condition() {
        const int index = f.analysis.FindCondition(kGraphId);
        EXPECT_GE(index, 0);
        return f.analysis.GetCondition(std::max(index, 0));
    }
    TrackStepList Steps(const TrackGraphSettings& s, TrackFamily family = TrackFamily::kConstantBandwidth) {
        TrackStepList list;
        const int index = f.analysis.FindResult(kGraphId);
        double ref = 0.0;
        if (index >= 0 && GetTrackDbReference(f.dm, s, family, 0, &ref))
            ConvertTrackingResult(f.analysis.GetResult(index), s, family, ref, 0.3, 1.0 / s.orderResolution,
                                  &list);
        return list;
    }

    RunUpFixture f;
    TrackRequestEnvironment env;
    TrackRequestBuffers buffers;
};

TEST_F(TrackRequestTest, BlocksCarryTheRangeInRpmAndTheFixedFields) {
    struct Case {
        int unit;
        double start, end, step;
        double rpmStart, rpmEnd, rpmStep;
        std::uint32_t mode;
    };
    const Case cases[] = {
        {0, 3000.0, 1000.0, -100.0, 3000.0, 1000.0, 100.0, 1},
        {0, 1000.0, 1000.0, 50.0, 1000.0, 1000.0, 50.0, 0},
        {1, 100.0, 36.0, 1.0, 884.19, 318.31, 8.8419, 1},
        {2, 50.0, 100.0, 1.0, 3000.0, 6000.0, 60.0, 0},
    };
    for (const Case& c : cases) {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.rotationUnit = c.unit;
        s.rangeStart = c.start;
        s.rangeEnd = c.end;
        s.rangeStep = c.step;
        const StepParams p = TrackStepParamsOf(s, TrackFamily::kConstantBandwidth, 0.3, 20.0, 1, 1);
        EXPECT_NEAR(p.start, c.rpmStart, 0.01) << c.unit;
        EXPECT_NEAR(p.end, c.rpmEnd, 0.01) << c.unit;
        EXPECT_NEAR(p.step, c.rpmStep, 0.001) << c.unit;
        EXPECT_EQ(+p.stepMode, c.mode) << c.unit;
    }
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.windowKind = 2;
    s.windowParam = 40.0f;
    s.orderPeakWidth = 0;
    const FftParams fft = TrackFftParamsOf(s, TrackFamily::kConstantBandwidth, 0.0f);
    EXPECT_EQ(+fft.frameSize, 1024u);
    EXPECT_EQ(+fft.windowParam1, 0.0f);
    EXPECT_EQ(TrackOrderParamsOf(s, TrackFamily::kConstantBandwidth, 0.0f).orderWidth, 1u);
    s.orderResolution = 4;
    EXPECT_EQ(TrackFftParamsOf(s, TrackFamily::kConstantRatio, 12.5f).frameSize, 128u);
    const OrderParams ratio = TrackOrderParamsOf(s, TrackFamily::kConstantRatio, 12.5f);
    EXPECT_EQ(+ratio.orderKind, 1u);
    EXPECT_EQ(+ratio.maxOrder, 12.5f);
    EXPECT_EQ(+ratio.orderWidth, 3u);
    const StepParams whole = TrackStepParamsOf(s, TrackFamily::kConstantRatio, 0.3, 20.0, 0, 0);
    EXPECT_EQ(+whole.timeFrom, -1.0);
    EXPECT_EQ(+whole.timeTo, -1.0);
    EXPECT_EQ(+whole.blockAlign, 1u);
    // Byte 78 is the rotation-smoothing setting, any value but 0 sent as 1.
    EXPECT_EQ(+whole.smoothRotation, 0);
    EXPECT_EQ(+TrackStepParamsOf(s, TrackFamily::kFrequency, 0.3, 20.0, 1, 7).smoothRotation, 1);
    // Weighting reaches the engine only for levels in dB.
    s.weighting = 1;
    s.amplitudeType = 1;
    EXPECT_EQ(TrackFftParamsOf(s, TrackFamily::kConstantBandwidth, 0.0f).weighting, 0u);
    s.amplitudeType = 4;
    EXPECT_EQ(TrackFftParamsOf(s, TrackFamily::kConstantBandwidth, 0.0f).weighting, 1u);
}

TEST_F(TrackRequestTest, RotationSourcesAsTheEngineReceivesThem) {
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.rotationSource.edge = 4;
    s.dcIncluded = 0;
    ASSERT_TRUE(Request(s).requested);
    {
        const TrackingCondition& c = Condition();
        EXPECT_EQ(+c.rotationPulses.channelId, kTacho);
        EXPECT_EQ(+c.rotationEdges.edge, 1u);
        EXPECT_FLOAT_EQ(c.rotationEdges.level, 0.5f);
        EXPECT_FLOAT_EQ(c.rotationPulsesPerTurn, 4.0f);
        EXPECT_EQ(+c.scaleEnabled, 1);
        EXPECT_FLOAT_EQ(c.scaleFactor, 60.0f);
        // The DC-cut copy has an id of its own.
        EXPECT_EQ(+c.analysisSignal.channelId, kPrivateChannelBase + kGraphId);
        EXPECT_EQ(+c.analysisSignal.samples, buffers.acSamples.data());
        EXPECT_NEAR(c.step.timeTo, 20.0, 1e-9);
    }
    s.dcIncluded = 1;
    s.rotationSource.channel = kRpm;
    s.rotationSource.inputKind = 2;
    ASSERT_TRUE(Request(s).requested);
    EXPECT_EQ(+Condition().analysisSignal.channelId, kSignal);
    EXPECT_FLOAT_EQ(Condition().rotationSignalFactor, 0.016666668f);
    s.rotationSource.channel = kMarker;
    s.rotationSource.inputKind = 3;
    ASSERT_TRUE(Request(s).requested);
    EXPECT_EQ(+Condition().rotationBits.isSet, 1);
    // An unknown input and a rotation channel that is not loaded remove the analysis.
    s.rotationSource.inputKind = 7;
    EXPECT_FALSE(Request(s).requested);
    EXPECT_LT(f.analysis.FindCondition(kGraphId), 0);
    s.rotationSource.inputKind = 0;
    s.rotationSource.channel = 99;
    EXPECT_FALSE(Request(s).requested);
    EXPECT_LT(f.analysis.FindResult(kGraphId), 0);
}

// The engine's run-up band: at most 2 % above, at least -1.6 dB below the true level.
void ExpectOrder(double got, double want, const char* what, int step) {
    EXPECT_LE(got, want * 1.02 + 1e-6) << what << " step " << step;
    EXPECT_GE(got, want * std::pow(10.0, -1.6 / 20.0) - 1e-6) << what << " step " << step;
}

TEST_F(TrackRequestTest, RunUpOrdersInEveryAmplitudeTypeAndRotationSource) {
    const double amplitude[] = {1.0, 0.5, 0.25};
    struct Source {
        int channel, kind;
    };
    for (const Source src : {Source{kTacho, 0}, Source{kMarker, 3}, Source{kRpm, 2}}) {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.rotationSource.channel = src.channel;
        s.rotationSource.inputKind = src.kind;
        ASSERT_TRUE(Request(s).requested) << src.kind;
        for (int type : {0, 1, 3, 4}) {
            s.amplitudeType = type;
            const TrackStepList list = Steps(s);
            ASSERT_EQ(list.Count(), 21) << src.kind << " type " << type;
            for (int k = 0; k < list.Count(); ++k) {
                const TrackStep& step = list.steps[k];
                const double rpm = 1000.0 + 100.0 * k;
                EXPECT_NEAR(step.value, rpm, 2.0);
                EXPECT_NEAR(step.timeMs, f.run.TimeAtRpm(rpm) * 1000.0, 0.003 * rpm / 270.0 * 1000.0 + 2.0);
                for (int order = 1; order <= 3; ++order) {
                    const double a = amplitude[order - 1];
                    const double v = step.spectrum[order];
                    if (type == 0) ExpectOrder(std::sqrt(v), a, "PWR", k);
                    if (type == 1) ExpectOrder(v, a, "0-P", k);
                    if (type == 3) ExpectOrder(v / 2.0, a, "P-P", k);
                    if (type == 4) ExpectOrder(std::pow(10.0, v / 20.0), a, "dB", k);
                }
            }
        }
    }
}

// At 1000 samples a second with 400 lines a frame lasts 1.024 s, four times the 4096-Hz frame:
// the orders keep their levels when the run-up is slow enough that a frame sees the same sweep
// in lines (16.8 times slower), and a step's lines end where the analysed band (rate / 2.56)
// ends, below the highest order when the rotation is fast. The rotation comes as an rpm signal:
// a tacho of 4 pulses a turn has only 3 samples a pulse at 5000 rpm here.
// The request of a fixture's analysis and its steps converted with the reference 1 and the
// default wheel; false when nothing was requested.
bool RequestAndConvert(RunUpFixture& f, const TrackGraphSettings& s, TrackFamily family, double lineSpacing,
                       TrackStepList* list) {
    TrackRequestEnvironment env;
    TrackRequestBuffers buffers;
    if (!RequestTrackingAnalysis(f.dm, f.analysis, kGraphId, s, family, env, buffers).requested) return false;
    ConvertTrackingResult(f.analysis.GetResult(f.analysis.FindResult(kGraphId)), s, family, 1.0, 0.3,
                          lineSpacing, list);
    return true;
}

TEST(TrackRequestLowRate, OrdersAndTheirReachAtAThousandSamplesASecond) {
    const double amplitude[] = {1.0, 0.5, 0.25};
    RunUpFixture f(RunUp{1000.0, 336.0, 600.0, 6000.0});
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.rotationSource.channel = kRpm;
    s.rotationSource.inputKind = 2;
    s.rangeStart = 1000.0;
    s.rangeEnd = 5000.0;
    s.rangeStep = 500.0;
    s.maxOrder = 6.25f;
    TrackStepList list;
    ASSERT_TRUE(RequestAndConvert(f, s, TrackFamily::kConstantBandwidth, 1.0, &list));
    ASSERT_EQ(list.Count(), 9);
    for (int k = 0; k < list.Count(); ++k) {
        const TrackStep& step = list.steps[k];
        const double rpm = 1000.0 + 500.0 * k;
        ASSERT_NEAR(step.value, rpm, 2.0);
        // Orders 0 .. 6 while 6.25 orders fit into 390.625 Hz, else those below its end.
        const double band = 1000.0 / 2.56, hz = step.value / 60.0;
        const int lines = band >= hz * 6.25 ? 7 : static_cast<int>(band / hz) + 1;
        EXPECT_EQ(step.lineCount, lines) << rpm;
        for (int order = 1; order <= 3 && order < step.lineCount; ++order)
            ExpectOrder(step.spectrum[order], amplitude[order - 1], "0-P", k);
    }
    EXPECT_EQ(list.steps[list.Count() - 1].lineCount, 5);  // orders 0 .. 4 at 5000 rpm
}

TEST_F(TrackRequestTest, ARefusedDcCutOrAWheelWithoutRadiusUnderKmhAnalysesNothing) {
    struct Case {
        const char* what;
        int dcIncluded;
        double cut;
        int unit;
        double radius;
        bool requested;
    } cases[] = {
        {"AC, a usable cut", 0, 0.5, 0, 0.3, true},
        {"AC, a cut above half the rate", 0, 5000.0, 0, 0.3, false},
        {"km/h, radius 0", 1, 0.5, 1, 0.0, false},
        {"km/h, negative radius", 1, 0.5, 1, -0.3, false},
        {"rpm, radius 0", 1, 0.5, 0, 0.0, true},
    };
    for (const Case& c : cases) {
        TrackGraphSettings s = RunUpFixture::OrderSettings();
        s.dcIncluded = c.dcIncluded;
        s.rotationUnit = c.unit;
        env.dcCutFc = c.cut;
        env.radius = c.radius;
        EXPECT_EQ(Request(s).requested, c.requested) << c.what;
        if (!c.requested) {
            EXPECT_LT(f.analysis.FindCondition(kGraphId), 0) << c.what;
        }
    }
}

TEST_F(TrackRequestTest, SmoothedRotationGoesIntoAFreeChannelOrAnEarlierSmoothingOnly) {
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.rotationSource.channel = kRpm;
    s.rotationSource.inputKind = 2;
    s.rotationSource.smoothing = 1;
    env.smoothingWidth = 9;
    const std::int32_t vc100 = MakeChannelId(1, 100);
    ASSERT_TRUE(Request(s).requested);
    ASSERT_GE(f.dm.FindChanInfo(vc100), 0);
    EXPECT_STREQ(f.dm.GetChanInfo(f.dm.FindChanInfo(vc100))->name, "Smoothing");
    ASSERT_GE(f.dm.FindChanData(vc100), 0);
    EXPECT_EQ(+Condition().rotationSignal.samples, buffers.smoothedRotation.data());
    ASSERT_EQ(Steps(s).Count(), 21);
    // A user's channel of that number is left alone.
    ChanInfo* info = f.dm.GetChanInfo(f.dm.FindChanInfo(vc100));
    std::strcpy(info->name, "Mine");
    float* mine = f.dm.GetChanData(f.dm.FindChanData(vc100))->Values();
    mine[0] = 12345.0f;
    env.smoothingWidth = 15;
    ASSERT_TRUE(Request(s).requested);
    EXPECT_EQ(f.dm.GetChanData(f.dm.FindChanData(vc100))->Values()[0], 12345.0f);
    // Pulses are never smoothed.
    s.rotationSource.channel = kTacho;
    s.rotationSource.inputKind = 0;
    buffers.smoothedRotation.clear();
    ASSERT_TRUE(Request(s).requested);
    EXPECT_TRUE(buffers.smoothedRotation.empty());
}

TEST_F(TrackRequestTest, AFailedSaveOfTheSmoothedRotationComesBackWithItsPath) {
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.rotationSource.channel = kRpm;
    s.rotationSource.inputKind = 2;
    s.rotationSource.smoothing = 1;
    env.smoothingWidth = 9;
    f.dm.SetDataFolder("/nonexistent-walk-folder");
    const TrackRequestOutcome out = Request(s);
    // The analysis runs on the smoothed values all the same; the save's failure is told.
    EXPECT_TRUE(out.requested);
    EXPECT_NE(out.storeError.code, 0);
    EXPECT_NE(out.storeError.detail.find("/nonexistent-walk-folder"), std::string::npos)
        << out.storeError.detail;
    // Unchanged values are not stored again, so the failure is told once.
    EXPECT_EQ(Request(s).storeError.code, 0);
}

TEST_F(TrackRequestTest, ConstantRatioOrdersOfAResampledRecord) {
    // 64 analytic angle points a turn (maximum order 25 at 2.56 points an order).
    const double amplitude[] = {1.0, 0.5, 0.25};
    const std::int32_t resampled = AddResampledRunUp(f);

    TrackGraphSettings s = RunUpFixture::RatioSettings(resampled);
    const TrackRequestOutcome out = Request(s, TrackFamily::kConstantRatio);
    ASSERT_TRUE(out.requested);
    EXPECT_EQ(out.orderLineCount, 51);
    EXPECT_EQ(out.orderFrameSize, 128);
    const TrackStepList list = Steps(s, TrackFamily::kConstantRatio);
    ASSERT_EQ(list.Count(), 21);
    for (int k = 0; k < list.Count(); ++k)
        for (int order = 1; order <= 3; ++order)
            EXPECT_NEAR(list.steps[k].spectrum[2 * order], amplitude[order - 1], 0.01)
                << k << " order " << order;
    // dB(A): the level plus the A weighting at order x rpm / 60.
    s.amplitudeType = 4;
    s.weighting = 1;
    const TrackStepList weighted = Steps(s, TrackFamily::kConstantRatio);
    ASSERT_EQ(weighted.Count(), 21);
    for (int k = 0; k < weighted.Count(); k += 5) {
        const float rpm =
            f.analysis.GetResult(f.analysis.FindResult(kGraphId)).stepValues[weighted.resultSteps[k]];
        for (int order = 1; order <= 3; ++order) {
            const double level = 20.0 * std::log10(list.steps[k].spectrum[2 * order]);
            const double a =
                InterpolateTable(AWeightingTable, static_cast<float>(2 * order * 0.5 * rpm * 0.016666668f));
            EXPECT_NEAR(weighted.steps[k].spectrum[2 * order], level + a, 1e-3) << k << " order " << order;
        }
    }
}

// A recording at 1500 samples a second resampled by the program's own run (edges on whole
// samples, 32 points a turn for the highest order 12.5, so the source's band ends near 2800 rpm):
// every step from 1000 to 5500 rpm by 50 reads orders 1 to 3 on their levels. With four turns a
// frame the overall level holds too; with two, Hanning's neighbour lines of orders 1 and 2 (and 2
// and 3) share the half orders between them, and what they add up to there follows the angle at
// which each step's frame begins, so the overall is not held there.
TEST(TrackRequestRecorded, AResampledRecordingKeepsItsLevelsFromStepToStep) {
    const double amplitude[] = {1.0, 0.5, 0.25};
    RunUpFixture f(RunUp{1500.0, 20.0, 600.0, 6000.0});
    mvxtest::TempDir dir;
    const std::int32_t record = ResampleRecordedRunUp(f, dir.path().c_str(), 12.5f);
    ASSERT_NE(record, -1);
    for (const int resolution : {2, 4}) {
        TrackGraphSettings s = RunUpFixture::RatioSettings(record);
        s.rangeStart = 1000.0;
        s.rangeEnd = 5500.0;
        s.rangeStep = 50.0;
        s.orderResolution = resolution;
        TrackStepList list;
        ASSERT_TRUE(RequestAndConvert(f, s, TrackFamily::kConstantRatio, 1.0 / resolution, &list));
        ASSERT_EQ(list.Count(), 91) << resolution;
        const double overall = std::sqrt(1.0 + 0.25 + 0.0625);
        for (int k = 0; k < list.Count(); ++k) {
            const TrackStep& step = list.steps[k];
            EXPECT_NEAR(step.value, 1000.0 + 50.0 * k, 25.0) << k;
            for (int order = 1; order <= 3; ++order)
                EXPECT_NEAR(step.spectrum[resolution * order], amplitude[order - 1],
                            0.03 * amplitude[order - 1])
                    << step.value << " rpm, order " << order << ", resolution " << resolution;
            if (resolution == 4) {
                EXPECT_NEAR(step.overall, overall, 0.01 * overall) << step.value << " rpm";
            }
        }
    }
}

// A result of five steps over two lines, made in the test.
struct SmallResult {
    std::vector<float> spectra{4.0f, 100.0f, 2.0f, 3.0f, 0.0f, 0.0f, 1.0f, 1.0f, 9.0f, 9.0f};
    std::vector<float> overalls{4.0f, 1.0f, 100.0f, 0.0f, 1.0f};
    std::vector<std::uint32_t> status{0, 1, 3, 0, 2};
    std::vector<std::uint32_t> valid{2, 2, 1, 2, 2};
    std::vector<double> times{1.0, 2.0, 3.0, 4.0, 5.0};
    std::vector<float> rpm{3000.0f, 1000.0f, 1000.0f, 1200.0f, 500.0f};
    TrackingResult Result() {
        TrackingResult r;
        r.computed = 1;
        r.stepCount = static_cast<std::uint32_t>(status.size());
        r.lineCount = static_cast<std::uint32_t>(spectra.size()) / r.stepCount;
        r.spectra = spectra.data();
        r.stepOveralls = overalls.data();
        r.stepStatus = status.data();
        r.stepValidLines = valid.data();
        r.stepTimes = times.data();
        r.stepValues = rpm.data();
        return r;
    }
};

TEST(TrackConversionTest, StepsKeptAndConvertedByFamily) {
    SmallResult small;
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantBandwidth);
    s.amplitudeType = 2;
    s.rotationUnit = 2;
    TrackStepList list;
    ConvertTrackingResult(small.Result(), s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 1.0, &list);
    ASSERT_EQ(list.Count(), 3);  // statuses 0, 3 and 0
    EXPECT_EQ(list.resultSteps, (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_FLOAT_EQ(list.steps[0].value, 50.0f);
    EXPECT_DOUBLE_EQ(list.steps[0].timeMs, 1000.0);
    EXPECT_FLOAT_EQ(list.steps[0].spectrum[0], static_cast<float>(2.0 / std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(list.steps[0].overall, static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(list.steps[1].lineCount, 1);  // the short step keeps its smaller count
    EXPECT_FLOAT_EQ(list.steps[2].spectrum[1], static_cast<float>(1.0 / std::sqrt(2.0)));
    // Frequency: status 3 is not kept, the rows never run past the result's lines.
    s.fftLines = 400;
    ConvertTrackingResult(small.Result(), s, TrackFamily::kFrequency, 1.0, 0.3, 2.5, &list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.rowLength, 2);
    EXPECT_EQ(list.steps[0].lineCount, 2);
    // A rotation of 0 drops the step whatever its status.
    small.rpm[0] = 0.0f;
    ConvertTrackingResult(small.Result(), s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 1.0, &list);
    EXPECT_EQ(list.Count(), 2);
    // km/h at a radius of 0.3 m.
    small.rpm[0] = 1000.0f;
    s.rotationUnit = 1;
    ConvertTrackingResult(small.Result(), s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 1.0, &list);
    EXPECT_NEAR(list.steps[0].value, 113.10, 0.01);
}

TEST(TrackConversionTest, AmplitudeTypes) {
    struct Case {
        int type;
        double p, ref, want;
    };
    const Case cases[] = {
        {0, 3.0, 1.0, 3.0},    {1, 4.0, 1.0, 2.0},    {1, -1.0, 1.0, 0.0}, {2, 2.0, 1.0, 1.0},
        {3, 4.0, 1.0, 4.0},    {4, 100.0, 1.0, 20.0}, {4, 0.0, 1.0, 0.0},  {4, 100.0, 0.0, 0.0},
        {4, 100.0, -2.0, 0.0}, {5, 3.0, 1.0, 1.5},    {9, 3.0, 1.0, 3.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TrackAmplitude(c.p, c.type, c.ref), c.want, 1e-12)
            << c.type << " " << c.p << " " << c.ref;
}

TEST(TrackConversionTest, WeightingAddedWhereTheFamilyAddsIt) {
    // Eleven lines of power 1 (0 dB) at 1200 rpm.
    SmallResult one;
    one.spectra.assign(11, 1.0f);
    one.overalls = {1.0f};
    one.status = {0};
    one.valid = {11};
    one.times = {1.0};
    one.rpm = {1200.0f};
    const TrackingResult r = one.Result();
    TrackGraphSettings s;
    InitTrackGraphSettings(s, TrackVariant::kConstantRatio);
    s.amplitudeType = 4;
    s.weighting = 2;
    s.windowKind = 1;
    TrackStepList list;
    ConvertTrackingResult(r, s, TrackFamily::kConstantRatio, 1.0, 0.3, 0.5, &list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_NEAR(list.steps[0].spectrum[4], -2.0, 0.05);  // C at 40 Hz
    EXPECT_NEAR(list.steps[0].overall, CalcOverallLevel(list.steps[0].spectrum, 11, 1.0, 1), 1e-4);
    s.weighting = 1;
    s.fftLines = 10;
    ConvertTrackingResult(r, s, TrackFamily::kFrequency, 1.0, 0.3, 2.5, &list);
    EXPECT_NEAR(list.steps[0].spectrum[10], -44.7, 0.05);  // A at 25 Hz
    ConvertTrackingResult(r, s, TrackFamily::kConstantBandwidth, 1.0, 0.3, 2.5, &list);
    EXPECT_EQ(list.steps[0].spectrum[10], 0.0f);  // weighted by the engine
}

}  // namespace
