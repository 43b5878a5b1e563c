// The frequency-tracking 3-D view's input and output on the slow run-up: cursors snapped to the
// 4 Hz lines by drag and keys, flags of cursors at the axis ends, zoom on a logarithmic axis
// and back, the averaged dB(A) spectrum, the CSV files in Hz and the batch files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/csv_lines.h"
#include "graph/tracking/freq_track3d_graph.h"
#include "graph/tracking/run_up_fixture.h"
#include "platform/file.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "support/temp_dir.h"

namespace {

using namespace tracktest;
using spectrumtest::Fields;
using spectrumtest::IndexOf;
using spectrumtest::Lines;

DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

class FreqView : public CFreqTrack3DGraph {
public:
    FreqView() : CFreqTrack3DGraph("周波数ﾄﾗｯｷﾝｸﾞ", 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        SetId(9);
    }
};

// The slow run-up of 200 s (every order on a 4 Hz line at the steps of 240 rpm from 960 rpm),
// analysed once for the whole suite; ch3 as the analysed channel's name in the files.
struct FreqInput : ::testing::Test {
    FreqInput() : f(RunUp{4096.0, 200.0, 600.0, 6000.0}) {
        f.dm.fileName = "TEST_00001_M001.MXD";
        TrackGraphSettings s = RunUpFixture::FrequencySettings(960.0, 5760.0, 240.0);
        s.autoScaleOff = 1;
        for (int k = 0; k < 8; ++k) s.orderCursors[k].hidden = 1;
        *view.GetSettings() = s;
        view.HandleNotice(Notice(kNoticeParametersChanged));
    }
    void Draw() {
        CRecordingDC dc;
        view.Draw(&dc, 0);
    }
    void Press(POINT p) {
        view.OnMessage(Notice(kNoticeLeftDown, 1, static_cast<LPARAM>(MAKELPARAM(p.x, p.y))));
    }
    void MoveTo(POINT p) { view.OnMessage(Notice(kMouseMove, 1, static_cast<LPARAM>(MAKELPARAM(p.x, p.y)))); }
    void Release(POINT p) {
        view.OnMessage(Notice(kNoticeLeftUp, 0, static_cast<LPARAM>(MAKELPARAM(p.x, p.y))));
    }
    const GraphErrorRecord* Send(UINT code, const std::string& path) {
        return reinterpret_cast<const GraphErrorRecord*>(
            view.HandleNotice(Notice(code, reinterpret_cast<WPARAM>(path.c_str()))));
    }
    TrackGraphSettings& S() { return *view.GetSettings(); }

    RunUpFixture f;
    FreqView view;
    mvxtest::TempDir dir;
};

TEST_F(FreqInput, AFrequencyCursorSnapsToLinesByDragAndByKeys) {
    TrackGraphSettings& s = S();
    s.orderCursors[0].hidden = 0;
    s.orderCursors[0].position = 100.0;
    s.zCursors[0].position = 3120.0;
    Draw();
    const Track3DGeometry g = view.Geometry();
    const int y = (g.Front().top + g.Front().bottom) / 2;
    Press({g.OrderToPixel(100.0), y});
    ASSERT_EQ(view.Input().SelectedTrace(), 0);
    // Dragged to about 158 Hz: the line below it, 156 Hz (order 3 at 3120 rpm).
    MoveTo({g.OrderToPixel(158.5), y});
    Release({g.OrderToPixel(158.5), y});
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 156.0);
    view.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 160.0);
    view.HandleNotice(Notice(kKeyDown, VK_LEFT));
    view.HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 152.0);
    // On the last line a further step finds no line beyond and stays.
    s.orderCursors[0].position = 1600.0;
    view.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 1600.0);
    // The rotation keys of this orientation never move it.
    view.HandleNotice(Notice(kKeyDown, VK_UP));
    EXPECT_DOUBLE_EQ(+s.orderCursors[0].position, 1600.0);
}

TEST_F(FreqInput, CursorsAtTheEndsShowFlagsAndHiddenOnesAreNeverHit) {
    TrackGraphSettings& s = S();
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    s.orderCursors[0].hidden = 0;
    s.orderCursors[0].position = 1000.0;  // on the maximum: the flag alone
    s.orderCursors[1].hidden = 0;
    s.orderCursors[1].position = 0.0;  // below a logarithmic axis
    s.orderCursors[2].hidden = 1;
    s.orderCursors[2].position = 100.0;
    s.zCursors[0].position = 100.0;
    s.zCursors[1].position = 200.0;
    s.zAxis = TrackAxis{0, 1000.0, 6000.0, 500.0, 10, 0, {}};
    Draw();
    ASSERT_EQ(view.Marks().OrderFlags(true).size(), 1u);
    EXPECT_EQ(view.Marks().OrderFlags(true)[0].cursor, 0);
    EXPECT_EQ(view.Marks().OrderFlags(true)[0].atEnd, 1);
    ASSERT_EQ(view.Marks().OrderFlags(false).size(), 1u);
    EXPECT_EQ(view.Marks().OrderFlags(false)[0].atEnd, 0);
    // Both Z cursors below the axis stack upwards, Frame nearest the end.
    ASSERT_EQ(view.Marks().RotationFlags(false).size(), 2u);
    EXPECT_EQ(view.Marks().RotationFlags(false)[0].cursor, 0);
    EXPECT_LT(view.Marks().RotationFlags(false)[1].rect.bottom,
              view.Marks().RotationFlags(false)[0].rect.bottom + 1);
    const Track3DGeometry g = view.Geometry();
    const int y = (g.Front().top + g.Front().bottom) / 2;
    EXPECT_EQ(view.Input().HitTestOrderCursors({g.OrderToPixel(100.0), y}), -1);
    // A hidden Z cursor is still found.
    s.zCursors[0].hidden = 1;
    s.zCursors[0].position = 3000.0;
    EXPECT_EQ(view.Input().HitTestRotationCursors(
                  {(g.Side().left + g.Side().right) / 2, g.RotationToPixel(3000.0)}),
              0);
}

// On a logarithmic axis, with a frequency cursor on a line and one on the axis end (its arrow
// flag), the Z cursors, their step curves and the range bar.
TEST_F(FreqInput, MarksDrawnTwiceOnALogarithmicAxisLeaveTheImageAsItWas) {
    TrackGraphSettings& s = S();
    const TrackStepList& list = view.Steps();
    ASSERT_GE(list.Count(), 10);
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    s.orderCursors[0].hidden = 0;
    s.orderCursors[0].position = 100.0;
    s.orderCursors[1].hidden = 0;
    s.orderCursors[1].position = 1000.0;
    s.zCursors[0].position = list.steps[4].value;
    s.zCursors[1].position = list.steps[8].value;
    CImageDC plain(1000, 700), once(1000, 700), twice(1000, 700);
    for (CImageDC* image : {&plain, &once, &twice}) view.Draw(image->GetDC(), 0);
    ASSERT_EQ(view.Marks().OrderFlags(true).size(), 1u);
    view.DrawMarkers(once.GetDC(), 0);
    view.DrawMarkers(twice.GetDC(), 0);
    view.DrawMarkers(twice.GetDC(), 0);
    EXPECT_GT(once.CountDifferentPixels(plain, 0), 100);
    // The strips, the box and the bands; the opaque range bar is painted again on every draw.
    const Track3DGeometry g = view.Geometry();
    const RECT area{g.Side().left - 20, g.Depth().top, g.Depth().right + 1,
                    view.Layout().orderBand.bottom + 1};
    long differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            differing += twice.GetPixel(x, y) != plain.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}

// The "Frame" cursor, chosen by a press on its handle, steps along the rotation keys and stays
// on the first and the last step.
TEST_F(FreqInput, TheRotationKeysStopAtTheFirstAndLastStep) {
    TrackGraphSettings& s = S();
    const TrackStepList& list = view.Steps();
    const int n = list.Count();
    ASSERT_GE(n, 3);
    s.zCursors[0].position = list.steps[0].value;
    Draw();
    const Track3DGeometry g = view.Geometry();
    const RECT band = view.Layout().rotationBand;
    const POINT handle{(band.left + band.right) / 2, g.RotationToPixel(list.steps[0].value)};
    Press(handle);
    Release(handle);
    ASSERT_EQ(view.Input().SelectedMarker(), 0);
    struct Case {
        double from;
        UINT key;
        double to;
    };
    const Case cases[] = {
        {list.steps[0].value, VK_DOWN, list.steps[0].value},
        {list.steps[0].value, VK_UP, list.steps[1].value},
        {list.steps[n - 1].value, VK_UP, list.steps[n - 1].value},
        {list.steps[n - 1].value, VK_DOWN, list.steps[n - 2].value},
    };
    for (const Case& c : cases) {
        s.zCursors[0].position = c.from;
        view.HandleNotice(Notice(kKeyDown, c.key));
        EXPECT_EQ(+s.zCursors[0].position, c.to) << c.from << " key " << c.key;
    }
}

TEST_F(FreqInput, ARectangleOnTheLogarithmicAxisZoomsToWholeDecadesAndBackExactly) {
    TrackGraphSettings& s = S();
    s.xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10, 0, {}};
    s.zAxis = TrackAxis{0, 0.0, 6000.0, 600.0, 10, 0, {}};
    const TrackGraphSettings before = s;
    const Track3DGeometry g = view.Geometry();
    const RECT front = g.Front(), side = g.Side();
    // 20 .. 70 Hz and 0.2 .. 0.55 in the front strip: one decade, 0.04 a division.
    const int h = front.bottom - front.top;
    RECT r{g.OrderToPixel(20.0), front.bottom - h * 55 / 100, g.OrderToPixel(70.0),
           front.bottom - h * 2 / 10};
    view.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&r)));
    EXPECT_DOUBLE_EQ(+s.xAxis.minimum, 10.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 100.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 1.0);
    EXPECT_DOUBLE_EQ(+s.yAxis.perDivision, 0.04);
    view.HandleNotice(Notice(kNoticeZoomBack));
    EXPECT_EQ(view.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    // One rectangle over both strips zooms all three axes; zoom back restores them exactly.
    RECT both{side.left + 2, g.RotationToPixel(3600.0), g.OrderToPixel(70.0), front.bottom - 2};
    view.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&both)));
    EXPECT_DOUBLE_EQ(+s.xAxis.minimum, 1.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 100.0);
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 2.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, 400.0);  // 0 .. 3600 rpm over ten divisions
    view.HandleNotice(Notice(kNoticeZoomBack));
    EXPECT_EQ(std::memcmp(&s.xAxis, &before.xAxis, sizeof s.xAxis), 0);
    EXPECT_EQ(std::memcmp(&s.yAxis, &before.yAxis, sizeof s.yAxis), 0);
    EXPECT_EQ(std::memcmp(&s.zAxis, &before.zAxis, sizeof s.zAxis), 0);
    // "X軸 x2" on the logarithmic axis: one decade fewer from the same start.
    view.HandleNotice(Notice(kNoticeTimeAxisIn));
    EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 2.0);
    EXPECT_NEAR(+s.xAxis.maximum, 100.0, 1e-9);
}

TEST_F(FreqInput, FiveAveragedStepsInDbAAreTheWeightedCombinedPowers) {
    TrackGraphSettings& s = S();
    s.amplitudeType = 4;
    s.weighting = 1;
    view.HandleNotice(Notice(kNoticeParametersChanged));
    const TrackStepList& list = view.Steps();
    ASSERT_EQ(list.Count(), 21);
    const int first = 8;
    CAnalysisManager& analysis = f.analysis;
    const TrackingResult& r = analysis.GetResult(analysis.FindResult(view.GetId()));
    s.rangeSelStart = list.steps[first].value;
    TrackAveraging averaging = s.averaging;
    averaging.type = 1;
    averaging.count = 5;
    view.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    ASSERT_EQ(view.Average().StepCount(), 5);
    ASSERT_EQ(view.Average().Shown().size(), 401u);
    double ref = 0.0;
    ASSERT_TRUE(GetTrackDbReference(f.dm, s, TrackFamily::kFrequency, 0, &ref));
    for (int line : {4, 25, 100, 300}) {
        double sum = 0.0;
        for (int k = first; k < first + 5; ++k)
            sum += r.spectra[static_cast<std::size_t>(list.resultSteps[k]) * r.lineCount + line];
        const double want = TrackAmplitude(sum / 5.0, 4, ref) + TrackWeighting(1, line * 4.0);
        EXPECT_NEAR(view.Average().Shown()[line], want, 1e-3) << line;
    }
    // A count of 5 from the last-but-two step ends at the last.
    s.rangeSelStart = list.steps[18].value;
    view.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&averaging)));
    EXPECT_FLOAT_EQ(+s.rangeSelEnd, list.steps[20].value);
    EXPECT_EQ(view.Average().StepCount(), 3);
}

TEST_F(FreqInput, ThePickupListHoldsOrderOneOfEightStepsInHzEachFrequencyOnce) {
    char name[MAX_PATH] = {};
    S().analysisChannel = kSignal;
    view.HandleNotice(Notice(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), kNoticeStatisticsAll));
    EXPECT_STREQ(name, "TEST_00001_M001.Pickup.Freq-T-3D.ch2.CSV");
    const std::string path = dir.File(name);
    const GraphErrorRecord* error = Send(kNoticeStatisticsAll, path);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 0);
    const std::vector<std::string> lines = Lines(path);
    EXPECT_GE(IndexOf(lines, "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),4096"), 0);
    EXPECT_GE(IndexOf(lines, "FFT分解能,400"), 0);
    EXPECT_LT(IndexOf(lines, "最大解析次数,10"), 0);
    const int header = IndexOf(lines, "No,rpm,周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_GE(header, 0);
    ASSERT_EQ(static_cast<int>(lines.size()), header + 9);
    std::vector<double> frequencies;
    for (int row = 1; row <= 8; ++row) {
        const std::vector<std::string> cells = Fields(lines[header + row]);
        ASSERT_EQ(cells.size(), 5u);
        const double rpm = std::atof(cells[1].c_str()), hz = std::atof(cells[2].c_str());
        EXPECT_NEAR(hz, rpm / 60.0, 2.0) << row;  // order 1 of its step
        EXPECT_NEAR(std::atof(cells[3].c_str()), 1.0, 0.01) << row;
        frequencies.push_back(hz);
    }
    std::sort(frequencies.begin(), frequencies.end());
    EXPECT_EQ(std::unique(frequencies.begin(), frequencies.end()), frequencies.end());
}

TEST_F(FreqInput, TheMatrixInBothLayoutsHasEveryStepInHz) {
    S().analysisChannel = kSignal;
    const std::string path = dir.File("matrix.CSV");
    for (int axis : {0, 1}) {
        GraphAppSettings app = GetGraphAppSettings();
        app.csvAxis3D = axis;
        SetGraphAppSettings(app);
        ASSERT_EQ(Send(kNoticeCsvAll, path)->code, 0);
        const std::vector<std::string> lines = Lines(path);
        if (axis == 0) {
            const int at = IndexOf(lines, ",周波数(Hz)");
            ASSERT_GE(at, 0);
            const std::vector<std::string> head = Fields(lines[at + 1]);
            ASSERT_EQ(head.size(), 1u + 401u + 1u);
            EXPECT_EQ(head[2], "4");
            EXPECT_EQ(head.back(), "OA");
            EXPECT_EQ(static_cast<int>(lines.size()), at + 2 + 21);
            const std::vector<std::string> step = Fields(lines[at + 2 + 10]);  // 3360 rpm
            EXPECT_NEAR(std::atof(step[1 + 14].c_str()), 1.0, 0.01);           // 56 Hz
        } else {
            const int at = IndexOf(lines, ",rpm");
            ASSERT_GE(at, 0);
            EXPECT_EQ(Fields(lines[at + 1]).size(), 22u);
            EXPECT_EQ(Fields(lines[at + 1])[0], "周波数(Hz)");
            EXPECT_EQ(static_cast<int>(lines.size()), at + 2 + 401 + 1);
            EXPECT_EQ(Fields(lines[at + 2 + 14])[0], "56");
        }
    }
}

TEST_F(FreqInput, BatchFilesHoldTheFrameStepsPowersAndCombineOverRecordings) {
    f.dm.SetDataFolder(dir.path().c_str());
    ASSERT_TRUE(plat::CreateFolder(dir.File("Analysis")));
    const std::string own = dir.File("Analysis/TEST_00001_M001_Analysis.CSV");
    TrackGraphSettings& s = S();
    s.zCursors[0].position = 3120.0;
    TrackAveraging batch = s.averaging;
    auto send53 = [&] {
        return reinterpret_cast<const GraphErrorRecord*>(
            view.HandleNotice(Notice(kNoticeAveragingBatch, reinterpret_cast<WPARAM>(&batch), 1)));
    };
    ASSERT_EQ(send53()->code, 0);
    // The step's own count (fftLines + 1) of unweighted powers; order 1 of 3120 rpm at 52 Hz.
    std::vector<float> values(401);
    ASSERT_EQ(ReadAnalysisResultFile(own, values.data(), 401), 0);
    EXPECT_NEAR(std::sqrt(values[13]), 1.0, 0.01);
    // Two more recordings' files: 1, 2 and 6 times those powers by max, mean and exponential.
    std::vector<float> twice(values), six(values);
    for (float& v : twice) v *= 2.0f;
    for (float& v : six) v *= 6.0f;
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/TEST_00002_M001_Analysis.CSV"), twice.data(), 401),
              0);
    ASSERT_EQ(WriteAnalysisResultFile(dir.File("Analysis/TEST_00003_M001_Analysis.CSV"), six.data(), 401), 0);
    s.amplitudeType = 0;  // PWR: the shown values are the combined powers
    struct Case {
        int type;
        double factor;
    } cases[] = {{0, 6.0}, {1, 3.0}, {2, (1.0 * 2.0 / 3.0 + 2.0 / 3.0) * 2.0 / 3.0 + 6.0 / 3.0}};
    for (const Case& c : cases) {
        TrackAveraging combine = s.averaging;
        combine.source = 1;
        combine.type = c.type;
        view.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&combine)));
        EXPECT_EQ(view.Average().StepCount(), 3) << c.type;
        ASSERT_EQ(view.Average().Shown().size(), 401u);
        EXPECT_NEAR(view.Average().Shown()[13], values[13] * c.factor, 1e-4 * c.factor) << c.type;
    }
    // A Frame cursor beyond every step has no result: the file is not written.
    view.HandleNotice(Notice(kNoticeAveragingEnd));
    s.zCursors[0].position = 9000.0;
    ASSERT_TRUE(plat::DeleteFile(own));
    EXPECT_EQ(send53()->code, kErrorNoAnalysisResult);
    EXPECT_EQ(send53()->text, own);
    EXPECT_FALSE(plat::FileExists(own));
}

}  // namespace
