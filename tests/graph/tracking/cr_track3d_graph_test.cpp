// The constant-ratio tracking 3-D view on a resampled run-up added through the data manager:
// the quarter-order lines of its angle spectra in 0-P, dB and dB(A), the dB reference through
// the record, short steps, range and file averages, the information texts, its CSV and batch
// files and the channel check of notice 40.
#include "graph/tracking/cr_track3d_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/tracking/run_up_fixture.h"
#include "platform/file.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"
#include "support/temp_dir.h"

namespace {

using namespace tracktest;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

// The view is given this id, and the helpers look up its analysis condition and result under the
// same number.
constexpr int kId = 9;

// Size, character size and id are set before any notice arrives, so the tests can draw straight
// into a recording DC and read texts back by rectangle.
class View : public CCrTrack3DGraph {
public:
    View() : CCrTrack3DGraph("定比ﾄﾗｯｷﾝｸﾞ", 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        SetId(kId);
    }
};

// The returned string is a copy, so it outlives the local buffer the name is formatted in.
std::string Label(std::int32_t id) {
    char text[32] = {};
    return FormatChannelName(text, id);
}

using mvxtest::Trimmed;

// Each test starts from a freshly built fixture whose constructor has already run one analysis.
// Tests change settings or record headers from there and call Apply again.
struct CrTrack3DTest : ::testing::Test {
    CrTrack3DTest() {
        // 32 angle points a turn: the record's highest order 12.5 at 2.56 points an order.
        resampled = AddResampledRunUp(f, 12.5f, 32);
        // A dB reference of 1 makes a peak amplitude of 1 read 0 dB. The source, pulse channel and
        // record get three different names, so a text shows which of them it was taken from: the
        // text tests expect "Vib" for the resampled channel, not "Stored".
        TrackChannel source, tacho;
        if (FindTrackChannel(f.dm, kSignal, &source)) {
            source.file->dBadjust = 1.0;
            std::strcpy(source.info->name, "Vib");
        }
        if (FindTrackChannel(f.dm, kTacho, &tacho)) std::strcpy(tacho.info->name, "Pulse");
        std::strcpy(Record().header.desc.name, "Stored");
        // The reference reaches into the view's own settings, so the assignments below change the
        // view directly. Apply then starts the analysis with them.
        TrackGraphSettings& s = *view.GetSettings();
        s.analysisChannel = resampled;
        // 1000 to 5000 rpm in steps of 100 gives (5000 - 1000) / 100 + 1 = 41 steps.
        s.rangeStart = 1000.0;
        s.rangeEnd = 5000.0;
        s.rangeStep = 100.0;
        s.orderResolution = 4;
        s.windowKind = 1;
        s.amplitudeType = 1;
        s.weighting = 0;
        Apply();
    }
    // Editing the settings or the record does nothing to the steps by itself; this notice brings
    // the change in. Tests fetch their steps anew after calling it.
    void Apply() { view.HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0}); }
    // The record is looked up on each call and dereferenced unchecked, so this must not be called
    // after ClearResampledData.
    ResampledData& Record() { return *f.dm.GetResampledData(f.dm.FindResampledData(resampled)); }
    // Looked up by id on each call, so the result read is the one from the latest analysis.
    const TrackingResult& Result() { return f.analysis.GetResult(f.analysis.FindResult(kId)); }
    // Steps carry measured speeds that can lie a little off the round value, hence the search for
    // the nearest. On a tie the earlier step wins. An empty list gives 0, so callers must make
    // sure there are steps before indexing with it.
    int StepNear(double rpm) {
        const TrackStepList& list = view.Steps();
        int best = 0;
        for (int k = 0; k < list.Count(); ++k)
            if (std::fabs(list.steps[k].value - rpm) < std::fabs(list.steps[best].value - rpm)) best = k;
        return best;
    }
    // The result's power row of step k weighted at its own rpm (A: 1, C: 2) against ref 1.
    std::vector<double> WeightedRow(int k, int weighting) {
        const TrackingResult& r = Result();
        // Step k of the view need not be row k of the result; resultSteps translates between the
        // two.
        const std::uint32_t i = static_cast<std::uint32_t>(view.Steps().resultSteps[k]);
        std::vector<double> out(r.lineCount);
        for (std::uint32_t j = 0; j < r.lineCount; ++j) {
            // The spectra lie in one flat array, lineCount values to a step.
            const double p = r.spectra[i * r.lineCount + j];
            const double f = j * 0.25 * r.stepValues[i] / 60.0;
            const double a = InterpolateTable(weighting == 1 ? AWeightingTable : CWeightingTable, f);
            // The weighting is added in dB and the sum turned back into power: 0.5 is -3.01 dB,
            // with -30.2 dB it becomes -33.21 dB, or about 0.00048. A power of 0 counts as 0 dB
            // before weighting, which keeps log10 away from zero.
            out[j] = std::pow(10.0, ((p > 0.0 ? 10.0 * std::log10(p) : 0.0) + a) / 10.0);
        }
        return out;
    }
    // The texts drawn inside a rectangle.
    std::vector<std::string> TextsIn(const CRecordingDC& dc, const RECT& r) {
        // The qualifier is needed: the plain name would find this method itself and recurse
        // without end.
        std::vector<std::string> out = mvxtest::TextsIn(dc, r);
        for (std::string& text : out) text = Trimmed(text);
        return out;
    }
    // Starts from the view's present averaging settings and replaces three of them. In these tests
    // source 0 takes steps of the view and source 1 takes result files, while type 1 gives the
    // mean. The notice carries a pointer to the local copy, which is valid only until HandleNotice
    // returns.
    void Average(int source, int type, int count) {
        TrackAveraging a = view.GetSettings()->averaging;
        a.source = source;
        a.type = type;
        a.count = count;
        view.HandleNotice(DisplayNotice{nullptr, kNoticeAveragingApply, reinterpret_cast<WPARAM>(&a), 0});
    }

    // Declared before the view, so the data and analysis objects exist when the view is built and
    // are destroyed after it.
    RunUpFixture f;
    std::int32_t resampled = -1;
    View view;
};

TEST_F(CrTrack3DTest, TheResampledRunUpReadsItsOrdersOnQuarterOrderLinesAtEveryStep) {
    const int condition = f.analysis.FindCondition(kId);
    ASSERT_GE(condition, 0);
    // 32 points a turn times 4 lines an order is 128 points: a frame spans four turns, which is
    // what resolves a quarter order.
    EXPECT_EQ(f.analysis.GetCondition(condition).fft.frameSize, 128u);
    EXPECT_DOUBLE_EQ(view.OrderResolution(), 0.25);
    const TrackStepList& list = view.Steps();
    ASSERT_EQ(list.Count(), 41);
    const double amplitude[] = {1.0, 0.5, 0.25};
    for (const TrackStep& step : list.steps) {
        ASSERT_EQ(step.lineCount, 51) << step.value;
        for (int order = 1; order <= 3; ++order)
            EXPECT_NEAR(step.spectrum[4 * order], amplitude[order - 1], 0.005 * amplitude[order - 1])
                << step.value << " order " << order;
    }

    // dB against 1, then dB(A): at 3000 rpm order 1 lies at 50 Hz, order 2 at 100 Hz.
    view.GetSettings()->amplitudeType = 4;
    Apply();
    const TrackStep& mid = view.Steps().steps[StepNear(3000.0)];
    // Amplitudes 1, 0.5 and 0.25 against 1 are 20 * log10 of each: 0, -6.02 and -12.04 dB.
    EXPECT_NEAR(mid.spectrum[4], 0.0, 0.05);
    EXPECT_NEAR(mid.spectrum[8], -6.02, 0.05);
    EXPECT_NEAR(mid.spectrum[12], -12.04, 0.05);
    view.GetSettings()->weighting = 1;
    Apply();
    const TrackStep& weighted = view.Steps().steps[StepNear(3000.0)];
    // Order 1 is 0 dB plus the A weighting of -30.2 dB at 50 Hz. Order 2 is -6.02 dB plus -19.1 dB
    // at 100 Hz, about -25.1 dB.
    EXPECT_NEAR(weighted.spectrum[4], -30.2, 0.1);
    EXPECT_NEAR(weighted.spectrum[8], -25.1, 0.1);
    // The overall must agree with the level summed from the lines as shown, weighting already
    // included.
    EXPECT_NEAR(weighted.overall, CalcOverallLevel(weighted.spectrum, 51, 1.0, 1), 1e-3);
}

// The reference divides power, not amplitude: order 1 with amplitude 1 against 4 reads -10 *
// log10(4) = -6.02 dB, and against 0.25 it reads +6.02 dB.
TEST_F(CrTrack3DTest, TheDbReferenceComesThroughTheRecord) {
    view.GetSettings()->amplitudeType = 4;
    struct Case {
        const char* what;
        bool sourceLoaded;
        double reference;
        double order1;
    } cases[] = {
        {"the source channel's", true, 4.0, -6.02},
        {"the record's own", false, 0.25, 6.02},
        {"none", false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        TrackChannel source;
        ASSERT_TRUE(FindTrackChannel(f.dm, kSignal, &source));
        // The place that should not be consulted holds 1, so taking the reference from there would
        // read 0 dB and fail the first two cases.
        source.file->dBadjust = c.sourceLoaded ? c.reference : 1.0;
        // Channel 99 stands for a source that is not loaded, which leaves the reference stored in
        // the record's own header.
        Record().header.resampledChan.srcChanIndex = c.sourceLoaded ? kSignal : 99;
        Record().header.desc.dBadjust = c.sourceLoaded ? 1.0 : c.reference;
        Apply();
        ASSERT_GT(view.Steps().Count(), 0) << c.what;
        const TrackStep& step = view.Steps().steps[StepNear(3000.0)];
        EXPECT_NEAR(step.spectrum[4], c.order1, 0.05) << c.what;
        // Order 1 would read 0 dB against a reference of 1 as well, so that line alone proves
        // nothing here. Against 1, order 2 would read -6.02 dB; with no reference the whole row
        // must be zero.
        if (c.reference <= 0.0) {
            EXPECT_TRUE(std::all_of(step.spectrum, step.spectrum + step.lineCount,
                                    [](float v) { return v == 0.0f; }));
        }
    }
}

TEST_F(CrTrack3DTest, AStepBeyondTheRecordsBandKeepsItsFewerLines) {
    // Taken at 2560 samples/s the record cannot carry order 12.5 above 4800 rpm.
    Record().header.resampledChan.srcChanIndex = 99;
    // At 2.56 samples per Hz, 2560 samples/s carry 1000 Hz, and order 12.5 reaches that at 1000 *
    // 60 / 12.5 = 4800 rpm. The source index above names no loaded channel, so the record's own
    // rate counts.
    Record().header.desc.samplingRate = 2560.0;
    view.GetSettings()->rangeEnd = 6000.0;
    // With the other order cursors hidden, the one at order 12 is the cursor behind the first
    // trace row read below.
    for (TrackLineStyle& c : view.GetSettings()->orderCursors) c.hidden = 1;
    view.GetSettings()->orderCursors[0].hidden = 0;
    view.GetSettings()->orderCursors[0].position = 12.0;
    Apply();
    const TrackStepList& list = view.Steps();
    ASSERT_GT(list.Count(), 0);
    int shortSteps = 0;
    for (int k = 0; k < list.Count(); ++k) {
        const std::uint32_t status = Result().stepStatus[list.resultSteps[k]];
        EXPECT_TRUE(status == 0 || status == 3) << k;
        // Checked in both directions: a step has fewer than 51 lines exactly when its status is 3.
        EXPECT_EQ(list.steps[k].lineCount < 51, status == 3) << list.steps[k].value;
        // The row length stays at the full 51 even for short steps, so a row's length does not
        // tell how many of its lines are valid; the step's lineCount does.
        EXPECT_EQ(list.rowLength, 51);
        if (status == 3) {
            ++shortSteps;
            EXPECT_GT(list.steps[k].value, 4750.0);
            // Losing the top orders must not disturb the low ones: order 1 still reads its
            // amplitude.
            EXPECT_NEAR(list.steps[k].spectrum[4], 1.0, 0.005);
        }
    }
    // Without this count the test would pass even if no step had come out short.
    EXPECT_GT(shortSteps, 5);
    // The Frame cursor on the last step: order 12 lies past its lines and reads "-".
    view.GetSettings()->zCursors[0].position = list.steps[list.Count() - 1].value;
    CRecordingDC dc;
    view.Draw(&dc, 0);
    // Taken after Draw, from the layout that drawing used.
    const RECT* row = &view.Layout().traceRows[0];
    EXPECT_EQ(TextsIn(dc, row[3]), std::vector<std::string>{"-"});
}

TEST_F(CrTrack3DTest, ARecordTheAnalysisCannotTakeLeavesTheViewEmpty) {
    // Kept aside because the cases below overwrite pointCount and the last one goes one past this
    // number.
    const int stored = Record().header.storedCount;
    struct Case {
        const char* what;
        float maxOrder;
        int points;
    } cases[] = {
        {"highest order 0", 0.0f, stored},
        {"negative highest order", -12.5f, stored},
        {"a frame past any transform", 1e7f, stored},
        {"more points than its arrays", 12.5f, stored + 1},
    };
    for (const Case& c : cases) {
        Record().header.resampledChan.maxOrder = c.maxOrder;
        Record().pointCount = c.points;
        Apply();
        EXPECT_EQ(view.Steps().Count(), 0) << c.what;
        CRecordingDC dc;
        // Drawing must also get through with no steps to show.
        view.Draw(&dc, 0);
    }
    // With valid values back, the next analysis yields its 41 steps again, so a refused record
    // leaves no lasting state behind.
    Record().header.resampledChan.maxOrder = 12.5f;
    Record().pointCount = stored;
    Apply();
    EXPECT_EQ(view.Steps().Count(), 41);
}

// An order moves in frequency with speed: order 1 lies at 33.3 Hz at 2000 rpm and at 40 Hz at 2400
// rpm. One weighting applied after averaging could not match both, so each step is weighted at its
// own rpm first.
TEST_F(CrTrack3DTest, TheRangeAverageInDbAWeightsEachStepsPowerBeforeCombining) {
    TrackGraphSettings& s = *view.GetSettings();
    s.amplitudeType = 4;
    s.weighting = 1;
    Apply();
    // Five steps from the one whose interval holds 2050 rpm (measured a little above 2000).
    s.rangeSelStart = 2050.0;
    Average(0, 1, 5);
    ASSERT_EQ(view.Average().StepCount(), 5);
    const int first = StepNear(2000.0);
    std::vector<double> mean(51, 0.0);
    for (int k = first; k < first + 5; ++k) {
        const std::vector<double> row = WeightedRow(k, 1);
        // The mean is taken over powers and turned into dB afterwards. Powers 1 and 3 average to
        // 2, or 3.01 dB, whereas averaging their levels 0 and 4.77 dB would give 2.39 dB.
        for (int j = 0; j < 51; ++j) mean[j] += row[j] / 5.0;
    }
    const std::vector<float>& shown = view.Average().Shown();
    ASSERT_EQ(shown.size(), 51u);
    for (int j = 0; j < 51; ++j) EXPECT_NEAR(shown[j], 10.0 * std::log10(mean[j]), 1e-3) << j;
    EXPECT_NEAR(view.Average().ShownOverall(), CalcOverallLevel(shown.data(), 51, 1.0, 1), 1e-4);

    // The texts: eleven information items, the averaged overall as a plain level.
    CRecordingDC dc;
    view.Draw(&dc, 0);
    const std::vector<RECT>& info = view.Layout().infoRects;
    // Asserted before the items are indexed and the tail from item 5 is compared.
    ASSERT_EQ(info.size(), 11u);
    const std::vector<std::string> items = FirstTextsIn(dc, info);
    // The resampled channel with its source's name, and the record's pulse channel.
    EXPECT_EQ(items[0], "ANA:");
    EXPECT_EQ(items[1], Label(resampled) + " Vib");
    EXPECT_EQ(items[3], Label(kTacho) + " Pulse");
    EXPECT_EQ(std::vector<std::string>(items.begin() + 5, items.end()),
              (std::vector<std::string>{"12.5", "1/4", "han", "dB(A)", "Avg.SUM", "n5"}));
    const std::vector<std::string> oa = TextsIn(dc, view.Layout().overallRow[1]);
    ASSERT_EQ(oa.size(), 1u);
    // An opening bracket in the text would mean something was appended to the plain level.
    EXPECT_EQ(oa[0].find('('), std::string::npos) << oa[0];
    EXPECT_NEAR(std::atof(oa[0].c_str()), view.Average().ShownOverall(), 0.01);
}

TEST_F(CrTrack3DTest, FilesCombinedOverRecordingsTakeTheWindowIntoTheOverall) {
    mvxtest::TempDir dir;
    f.dm.SetDataFolder(dir.path().c_str());
    // The folder has to exist before the two result files can be written into it.
    ASSERT_TRUE(plat::CreateFolder(dir.File("Analysis")));
    // The files get as many lines as the view's own result.
    const int n = static_cast<int>(Result().lineCount);
    std::vector<float> a(static_cast<std::size_t>(n), 1.0f), b(static_cast<std::size_t>(n), 3.0f);
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/A_Analysis.CSV"), a.data(), n), 0);
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/B_Analysis.CSV"), b.data(), n), 0);
    view.GetSettings()->amplitudeType = 0;  // PWR: the shown overall is the combined power
    Average(1, 1, 0);
    // Both files were found and combined; their values 1 and 3 average to the 2 used below.
    ASSERT_EQ(view.Average().StepCount(), 2);
    const std::vector<float> combined(static_cast<std::size_t>(n), 2.0f);
    // Hanning: 2/3 of the sum a constant-bandwidth view takes of the same values.
    EXPECT_NEAR(view.Average().ShownOverall(), OverallPower(0, n, combined.data()) * 2.0 / 3.0, 1e-3);
}

TEST_F(CrTrack3DTest, CsvFilesNameTheRecordsChannelsAndRefuseAMissingRecord) {
    mvxtest::TempDir dir;
    char name[MAX_PATH] = {};
    // The two values passed last select two forms of the name; 31 also puts "Pickup" into it.
    view.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
    EXPECT_STREQ(name, "T001_00003_M001.CR-T-3D.ch2.CSV");
    view.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 31});
    EXPECT_STREQ(name, "T001_00003_M001.Pickup.CR-T-3D.ch2.CSV");

    Record().header.resampledChan.acFlag = 0;
    const std::string path = dir.File("matrix.CSV");
    // The notice's return value is a pointer to an error record, cast back here. The path is
    // passed as a raw pointer and needs to live only for the call.
    auto send = [&](UINT code, const std::string& p) {
        return reinterpret_cast<const GraphErrorRecord*>(
            view.HandleNotice(DisplayNotice{nullptr, code, reinterpret_cast<WPARAM>(p.c_str()), 0}));
    };
    // Code 0 means the file was written, so its lines can be read back.
    ASSERT_EQ(send(kNoticeCsvAll, path)->code, 0);
    const std::vector<std::string> lines = Lines(path);
    EXPECT_GE(IndexOf(lines, "解析ﾁｬﾈﾙ," + Label(resampled) + ",Vib,AC"), 0);
    EXPECT_GE(IndexOf(lines, "回転ﾁｬﾈﾙ," + Label(kTacho) + ",Pulse"), 0);
    EXPECT_GE(IndexOf(lines, "最大解析次数,12.5"), 0);
    EXPECT_GE(IndexOf(lines, "次数分解能,4"), 0);
    // rfind with position 0 matches only at the start of a line, so this asserts that no line
    // begins with the FFT resolution heading; an order analysis states its resolution in orders.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("FFT分解能", 0) == 0; }));
    EXPECT_GE(IndexOf(lines, "窓関数,ﾊﾆﾝｸﾞ"), 0);

    // Without the record nothing is written and the resampled channel is named.
    f.dm.ClearResampledData();
    // The same missing channel is reported under a different error code by each of the two
    // notices.
    for (auto [code, error] : {std::pair{kNoticeStatisticsAll, kErrorBadSelectedChannel},
                               std::pair{kNoticeCsvAll, kErrorMatrixBadChannel}}) {
        const std::string missing = dir.File("none.CSV");
        const GraphErrorRecord* e = send(code, missing);
        EXPECT_EQ(e->code, error);
        EXPECT_EQ(e->text, "ﾁｬﾈﾙ:" + Label(resampled));
        // The refusal must come before the file is opened, so not even an empty one is left.
        EXPECT_FALSE(plat::FileExists(missing));
    }
    // With the record gone the name loses its ".ch2" part but is still produced.
    view.HandleNotice(DisplayNotice{nullptr, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 34});
    EXPECT_STREQ(name, "T001_00003_M001.CR-T-3D.CSV");
}

TEST_F(CrTrack3DTest, TheFrameStepsBatchFileIsWeightedAtItsOwnSpeed) {
    mvxtest::TempDir dir;
    f.dm.SetDataFolder(dir.path().c_str());
    ASSERT_TRUE(plat::CreateFolder(dir.File("Analysis")));
    TrackGraphSettings& s = *view.GetSettings();
    s.amplitudeType = 4;
    s.weighting = 2;
    // The first Z cursor picks the step that is written. No Apply follows these settings, so the
    // notice has to work from them as they now stand.
    s.zCursors[0].position = 3000.0;
    TrackAveraging batch = s.averaging;
    const GraphErrorRecord* e = reinterpret_cast<const GraphErrorRecord*>(view.HandleNotice(
        DisplayNotice{nullptr, kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&batch), 1}));
    ASSERT_EQ(e->code, 0);
    const std::vector<std::string> lines = Lines(dir.File("Analysis/T001_00003_M001_Analysis.CSV"));
    // One line holding the count, then 51 values.
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "51");
    const std::vector<double> want = WeightedRow(StepNear(3000.0), 2);
    for (int j = 0; j < 51; ++j) EXPECT_NEAR(std::atof(lines[j + 1].c_str()), want[j], want[j] * 1e-4) << j;
}

TEST_F(CrTrack3DTest, NoticeFortyRecomputesWhenTheRecordOrOneOfItsChannelsIsGone) {
    struct Case {
        const char* what;
        std::int32_t source, pulse;
        bool clear;
        bool kept;
    } cases[] = {
        {"all there", kSignal, kTacho, false, true},
        {"source gone", 77, kTacho, false, false},
        {"pulse channel gone", kSignal, 78, false, false},
        {"record gone", kSignal, kTacho, true, false},
    };
    for (const Case& c : cases) {
        // The previous case may have left the analysis undone; this runs it again with the
        // channels restored, so each case starts from a finished one.
        Apply();
        ASSERT_TRUE(view.AnalysisDone()) << c.what;
        Record().header.resampledChan.srcChanIndex = c.source;
        Record().header.pulse.pulseChannel = c.pulse;
        if (c.clear) f.dm.ClearResampledData();
        // The event names no channel; the view has to find out for itself whether the record, its
        // source and its pulse channel still exist.
        view.OnDataEvent(DisplayNotice{nullptr, kNoticeVirtualChannelDeleted, 0, 0});
        EXPECT_EQ(view.AnalysisDone(), c.kept) << c.what;
        // There is no record left to restore, and Record() would dereference a missing one. The
        // case that clears the record must therefore stay last in the table.
        if (c.clear) break;
        Record().header.resampledChan.srcChanIndex = kSignal;
        Record().header.pulse.pulseChannel = kTacho;
    }
}

// The record's angle points have their own times: the log's lines are those times and the rpm
// at them.
TEST_F(CrTrack3DTest, StartedWithTheRotationLogTheConversionAppendsEveryNthPointOfTheRecordsCurve) {
    // The log is written under a relative name, so the working folder is switched to a temporary
    // one before the log is turned on.
    mvxtest::ScopedWorkingFolder folder;
    GraphAppSettings app;
    app.rpmSmoothingLog = 1;
    app.rpmLogEvery = 50;
    // The fixture's first analysis ran before this, with the log still off. The Apply below is
    // thus the single run that appends, and the file can be compared as a whole.
    SetGraphAppSettings(app);
    Apply();
    const TrackingResult& r = Result();
    // The times are asserted to exist because the loop below reads them for each point.
    ASSERT_NE(r.curveTimes, nullptr);
    ASSERT_GT(r.curveCount, 500u);
    std::string want;
    char line[64];
    for (std::uint32_t p = 0; p < r.curveCount; p += 50) {
        // The expected text is built from the result's own curve, one line for each 50th point
        // starting at point 0, with the %g format and CR LF line ends.
        std::snprintf(line, sizeof line, "%g,%g\r\n", r.curveTimes[p], static_cast<double>(r.curveValues[p]));
        want += line;
        if (r.curveTimes[p] > 0.5) {
            // The comparison with the log alone would accept a wrong curve, so the speeds are also
            // held to within 1 percent of the run-up's own rpm after the first half second.
            EXPECT_NEAR(r.curveValues[p], f.run.Rpm(r.curveTimes[p]), 0.01 * f.run.Rpm(r.curveTimes[p])) << p;
        }
    }
    // Compared as bytes, so number format, line ends and the number of lines must match exactly.
    EXPECT_EQ(mvxtest::ReadBytes(folder.dir.File("Log.txt")), want);
}

}  // namespace
