// The constant-bandwidth tracking 3-D view through the real program window: a record whose first
// two channels are made a run-up, View > 定幅ﾄﾗｯｷﾝｸﾞ, the parameter dialog's OK, and the waterfall,
// the read-outs and the side panel that follow.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/mvx_view.h"
#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "dsp/analysis/analysis_manager.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/cr_track3d_graph.h"
#include "graph/tracking/freq_track3d_graph.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/tracking_print_job.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/printing.h"
#include "platform/gui/wnd.h"
#include "platform/profile.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "road_fixture.h"
#include "run_up_record.h"
#include "support/temp_dir.h"

namespace {

class Track3DFrameTest : public RoadTest {
protected:
    bool RecordRunUp(ChanData** tacho, ChanData** signal) {
        return RecordOneTrigger("T3", 3000) && (State() & kStateDataOpen) != 0 &&
               WriteRecordedRunUp(*CurrentManager(), tacho, signal);
    }
    // The view on the run-up, set up through the parameter dialog's OK.
    template <class View = CCbTrack3DGraph>
    View* ShowRunUp(ChanData* tacho, ChanData* signal, UINT command = kCmdViewCbTrack3D) {
        Command(command);
        PaintNow();
        auto* g = dynamic_cast<View*>(Views()->GetCurrentView());
        if (!g) return nullptr;
        TrackGraphSettings* s = g->GetSettings();
        SetRunUpAnalysis(s, tacho->chanIndex, signal->chanIndex);
        s->rangeStart = 1000.0;
        s->rangeStep = 200.0;
        s->orderCursors[0].position = 1.0;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        Command(kCmdParameterSettings);
        PaintNow();
        return g;
    }
};

// The analysis that the parameter dialog's OK starts begins with the window on the screen as its
// windows hold it, the dialog's area included.
TEST_F(Track3DFrameTest, TheWindowIsRepaintedBeforeTheAnalysisRuns) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    Command(kCmdViewCbTrack3D);
    PaintNow();
    auto* g = dynamic_cast<CCbTrack3DGraph*>(Views()->GetCurrentView());
    ASSERT_NE(g, nullptr);
    TrackGraphSettings* s = g->GetSettings();
    SetRunUpAnalysis(s, tacho->chanIndex, signal->chanIndex);
    s->rangeStart = 1000.0;
    s->rangeStep = 200.0;
    MarkView(*View());
    struct Seen {
        bool shown;
        int steps;
    };
    std::vector<Seen> seen;
    plat::ScopedRepaintWatch watch([&] {
        seen.push_back({ScreenShowsTheFrame(*frame), g->Steps().Count()});
    });
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    Command(kCmdParameterSettings);
    ASSERT_GT(g->Steps().Count(), 5);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen[0].shown);
    EXPECT_EQ(seen[0].steps, 0);
}

TEST_F(Track3DFrameTest, TheViewMenuShowsTheRunUpAsAWaterfallWithItsPanel) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    plat::ScopedMessageBoxResponder boxes;
    CCbTrack3DGraph* g = ShowRunUp(tacho, signal);
    ASSERT_NE(g, nullptr);
    TrackGraphSettings* s = g->GetSettings();
    EXPECT_TRUE(boxes.boxes().empty());
    PaintNow();
    ASSERT_GT(g->Steps().Count(), 5);
    EXPECT_EQ(+s->autoScaleOff, 1);

    // Every step inside the rotation axis stands in the box as one trace (the side strip's
    // curves, left of the box, are not counted); order 1 is the highest line of each. How many
    // steps the axis holds depends on the measured speeds, so the test counts them.
    s->colour3dOff = 1;
    CRecordingDC dc;
    g->Draw(&dc, 0);
    const Track3DGeometry geometry = g->Geometry();
    int traces = 0;
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.rop2 == R2_COPYPEN && call.points.size() > 5 &&
            call.clip.bottom <= geometry.Near().bottom + 2 && call.clip.top >= geometry.Depth().top - 1 &&
            call.clip.left >= geometry.Depth().left - 1)
            ++traces;
    const double zFrom = s->zAxis.minimum, zTo = s->zAxis.maximum;  // packed: copied first
    const double low = std::min(zFrom, zTo), high = std::max(zFrom, zTo);
    const auto shown =
        std::count_if(g->Steps().steps.begin(), g->Steps().steps.end(),
                      [&](const TrackStep& step) { return step.value >= low && step.value <= high; });
    EXPECT_GT(shown, 5);
    EXPECT_EQ(traces, shown);
    for (const TrackStep& step : g->Steps().steps) {
        int best = 1;
        for (int k = 1; k < step.lineCount; ++k)
            if (step.spectrum[k] > step.spectrum[best]) best = k;
        EXPECT_EQ(best, 1) << step.value;
    }

    // The seven controls of the panel, filled; an order step chosen from its list rescales.
    for (UINT id : {5300u, 5310u, 5315u, 5320u, 5325u, 5330u, 5335u})
        EXPECT_NE(View()->GetDlgItem(static_cast<int>(id)), nullptr) << id;
    auto* orderStep = dynamic_cast<CComboBox*>(View()->GetDlgItem(5310));
    ASSERT_NE(orderStep, nullptr);
    ASSERT_EQ(orderStep->GetCount(), 10);
    orderStep->Choose(0);
    plat::PumpMessages();
    EXPECT_DOUBLE_EQ(+s->xAxis.perDivision, 1.0);
    EXPECT_DOUBLE_EQ(+s->xAxis.maximum, s->xAxis.minimum + 10.0);
    auto* rotationSpin = dynamic_cast<CSpinButtonCtrl*>(View()->GetDlgItem(5330));
    ASSERT_NE(rotationSpin, nullptr);
    const double z = s->zAxis.minimum;
    rotationSpin->Step(1);
    EXPECT_DOUBLE_EQ(+s->zAxis.minimum, z + s->zAxis.perDivision);
    SaveScreenshot("track3d-view.png");

    // Leaving the view removes the panel.
    Command(kCmdViewMulti);
    PaintNow();
    EXPECT_EQ(View()->GetDlgItem(5310), nullptr);
}

TEST_F(Track3DFrameTest, TheConstantRatioViewShowsAResampledRunUpWithItsOrdersOnStraightLines) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    // The run-up's ch2 taken at 16 angle points a turn (highest order 6.25), its pulses ch1.
    const double rate = 1000.0 / tacho->deltaTime, seconds = tacho->dtCount / rate;
    const double a = 45.0 / seconds;
    std::vector<double> x;
    std::vector<float> y;
    for (int j = 0; j < 16 * 2000; ++j) {
        const double turn = j / 16.0;
        const double t = (-10.0 + std::sqrt(100.0 + 4.0 * a * turn)) / (2.0 * a);
        if (t >= seconds) break;
        x.push_back(t);
        y.push_back(static_cast<float>(std::sin(2.0 * M_PI * turn) + 0.5 * std::sin(4.0 * M_PI * turn) +
                                       0.25 * std::sin(6.0 * M_PI * turn)));
    }
    RotationPulseInfo pulse;
    pulse.pulseChannel = tacho->chanIndex;
    ResampledChanInfo chan;
    chan.resampChannel = MakeChannelId(2, 0);
    chan.srcChanIndex = signal->chanIndex;
    chan.maxOrder = 6.25f;
    ResampledChanDesc desc;
    desc.samplingRate = rate;
    CurrentManager()->AddResampledPoints(x.data(), y.data(), static_cast<int>(x.size()), chan.resampChannel,
                                         pulse, chan, desc);

    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdViewCrTrack3D);
    PaintNow();
    auto* g = dynamic_cast<CCrTrack3DGraph*>(Views()->GetCurrentView());
    ASSERT_NE(g, nullptr);
    TrackGraphSettings* s = g->GetSettings();
    s->analysisChannel = chan.resampChannel;
    s->rangeStart = 1000.0;
    s->rangeEnd = 5000.0;
    s->rangeStep = 200.0;
    s->orderResolution = 2;
    s->amplitudeType = 1;
    for (int k = 0; k < 3; ++k) s->orderCursors[k].position = k + 1.0;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    Command(kCmdParameterSettings);
    PaintNow();
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_GT(g->Steps().Count(), 10);
    // Order 1 is the highest line of every step, wherever the run-up is.
    for (const TrackStep& step : g->Steps().steps) {
        ASSERT_GT(step.lineCount, 6) << step.value;
        EXPECT_EQ(std::max_element(step.spectrum + 1, step.spectrum + step.lineCount) - step.spectrum, 2)
            << step.value;
        EXPECT_NEAR(step.spectrum[2], 1.0, 0.01) << step.value;
    }
    ASSERT_EQ(g->Layout().infoRects.size(), 11u);
    for (UINT id : {5300u, 5310u, 5315u, 5320u, 5325u, 5330u, 5335u})
        EXPECT_NE(View()->GetDlgItem(static_cast<int>(id)), nullptr) << id;
    SaveScreenshot("cr-track3d-view.png");
}

TEST_F(Track3DFrameTest, TheFrequencyViewShowsTheSpectraInHzWithItsScaleList) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    plat::ScopedMessageBoxResponder boxes;
    auto* g = ShowRunUp<CFreqTrack3DGraph>(tacho, signal, kCmdViewFreqTrack3D);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    PaintNow();
    ASSERT_GT(g->Steps().Count(), 5);
    EXPECT_GT(g->LineSpacing(), 0.0);
    // Order 1 is the highest line of each step, at rpm / 60 Hz.
    for (const TrackStep& step : g->Steps().steps) {
        int best = 1;
        for (int k = 1; k < step.lineCount; ++k)
            if (step.spectrum[k] > step.spectrum[best]) best = k;
        EXPECT_NEAR(best * g->LineSpacing(), step.value / 60.0, 1.5 * g->LineSpacing()) << step.value;
    }
    // Eight controls; the scale list makes the frequency axis logarithmic.
    for (UINT id : {5300u, 5305u, 5310u, 5315u, 5320u, 5325u, 5330u, 5335u})
        EXPECT_NE(View()->GetDlgItem(static_cast<int>(id)), nullptr) << id;
    auto* scale = dynamic_cast<CComboBox*>(View()->GetDlgItem(5305));
    ASSERT_NE(scale, nullptr);
    scale->Choose(1);
    plat::PumpMessages();
    EXPECT_EQ(+g->GetSettings()->xAxis.scale, 1);
    EXPECT_DOUBLE_EQ(+g->GetSettings()->xAxis.maximum, 1000.0);
    auto* step = dynamic_cast<CComboBox*>(View()->GetDlgItem(5310));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetCount(), 6);
    SaveScreenshot("freq-track3d-view.png");
    // The view combo and the next-view command reach it again without a box.
    Command(kCmdViewMulti);
    PaintNow();
    EXPECT_EQ(View()->GetDlgItem(5305), nullptr);
    Command(kCmdViewFreqTrack3D);
    PaintNow();
    EXPECT_EQ(Views()->GetCurrentView(), g);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Track3DFrameTest, AClickedFrameCursorTakesTheArrowKeysAndACtrlClickKeepsThePointerOnItsRotation) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    CCbTrack3DGraph* g = ShowRunUp(tacho, signal);
    ASSERT_NE(g, nullptr);
    PaintNow();
    const TrackStepList& steps = g->Steps();
    ASSERT_GT(steps.Count(), 5);
    TrackGraphSettings* s = g->GetSettings();
    ASSERT_EQ(+s->swapXZOff, 1);
    s->zCursors[0].position = steps.steps[2].value;
    s->zCursors[0].hidden = 0;
    PaintNow();

    // A click on "Frame" in the rotation strip chooses it; Up and Down step it along the steps.
    const Track3DGeometry geometry = g->Geometry();
    const RECT strip = geometry.RotationStrip();
    const POINT onFrame{(strip.left + strip.right) / 2, geometry.RotationToPixel(steps.steps[2].value)};
    Deliver(WM_LBUTTONDOWN, onFrame, MK_LBUTTON);
    Deliver(WM_LBUTTONUP, onFrame);
    EXPECT_EQ(g->Input().SelectedMarker(), 0);
    Deliver(WM_KEYDOWN, POINT{}, VK_UP);
    EXPECT_EQ(+s->zCursors[0].position, steps.steps[3].value);
    Deliver(WM_KEYDOWN, POINT{}, VK_DOWN);
    Deliver(WM_KEYDOWN, POINT{}, VK_DOWN);
    EXPECT_EQ(+s->zCursors[0].position, steps.steps[1].value);

    // Ctrl+click in the rotation strip: a finer rotation step, the pointer on the same rotation.
    const POINT at{(strip.left + strip.right) / 2, (strip.top + 2 * strip.bottom) / 3};
    const double v = geometry.PixelToRotation(at.y);
    const double before = s->zAxis.perDivision;
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        Deliver(WM_LBUTTONDOWN, at, MK_LBUTTON | MK_CONTROL);
        Deliver(WM_LBUTTONUP, at, MK_CONTROL);
    }
    EXPECT_LT(+s->zAxis.perDivision, before);
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT expected{at.x, g->Geometry().RotationToPixel(v)};
    View()->ClientToScreen(&expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
}

// Every move of the cursors and the range bar takes its inverted figures off and puts them back:
// in both orientations, with the cursor curves kept in the box and without them, the window after
// drags of the "Frame" cursor, the range bar and an order cursor, and after the arrow keys, shows
// what a fresh paint of the same settings shows.
TEST_F(Track3DFrameTest, DraggedAndSteppedCursorsLeaveThePictureAFreshPaintGives) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    CCbTrack3DGraph* g = ShowRunUp(tacho, signal);
    ASSERT_NE(g, nullptr);
    RECT client{};
    View()->GetClientRect(&client);
    TrackGraphSettings* s = g->GetSettings();
    const TrackStepList& steps = g->Steps();
    ASSERT_GT(steps.Count(), 8);
    auto sameAsFreshPaint = [&](const char* what) {
        CImageDC moved(client.right, client.bottom), fresh(client.right, client.bottom);
        ASSERT_NO_FATAL_FAILURE(Picture(moved));
        PaintNow();
        ASSERT_NO_FATAL_FAILURE(Picture(fresh));
        EXPECT_EQ(moved.CountDifferentPixels(fresh, 0), 0) << what;
    };
    for (const int swap : {1, 0}) {
        for (const int curvesOff : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "swapXZOff " << swap << " cursorAlwaysOff " << curvesOff);
            s->swapXZOff = swap;
            s->cursorAlwaysOff = curvesOff;
            s->zRangeBarOff = 0;
            s->zCursors[0].hidden = s->zCursors[1].hidden = 0;
            s->zCursors[0].position = steps.steps[2].value;
            s->zCursors[1].position = steps.steps[6].value;
            s->rangeSelStart = steps.steps[2].value;
            s->rangeSelEnd = steps.steps[6].value;
            s->orderCursors[0].hidden = s->orderCursors[1].hidden = 0;
            s->orderCursors[0].position = 1.0;
            s->orderCursors[1].position = 2.0;
            g->Panel().Layout();
            PaintNow();
            const Track3DGeometry geometry = g->Geometry();
            const bool normal = geometry.Normal();
            const RECT rotation = geometry.RotationStrip();
            const RECT bar = g->Layout().rangeBar;
            // A point at a rotation across the rotation strip or the bar, and at an order across
            // the section strip or the order cursors' handles.
            auto atRotation = [&](const RECT& across, double v) {
                const int p = geometry.RotationToPixel(v);
                return normal ? POINT{(across.left + across.right) / 2, p}
                              : POINT{p, (across.top + across.bottom) / 2};
            };
            const RECT handles = g->Layout().orderBand, section = geometry.SectionStrip();
            auto atOrder = [&](const RECT& across, double order) {
                const int p = geometry.OrderToPixel(order);
                return normal ? POINT{p, (across.top + across.bottom) / 2}
                              : POINT{(across.left + across.right) / 2, p};
            };
            Drag(atRotation(rotation, steps.steps[2].value), atRotation(rotation, steps.steps[4].value));
            EXPECT_EQ(+s->zCursors[0].position, steps.steps[4].value);
            sameAsFreshPaint("the frame cursor dragged");
            Drag(atRotation(bar, steps.steps[5].value), atRotation(bar, steps.steps[3].value));
            EXPECT_NE(+s->zCursors[1].position, steps.steps[6].value);
            sameAsFreshPaint("the range bar dragged");
            Drag(atRotation(bar, s->rangeSelEnd), atRotation(bar, steps.steps[7].value));
            EXPECT_EQ(+s->zCursors[1].position, steps.steps[7].value);
            sameAsFreshPaint("the range bar's end dragged");
            Drag(atOrder(handles, 2.0), atOrder(section, 3.4));
            EXPECT_DOUBLE_EQ(+s->orderCursors[1].position, 3.0);
            sameAsFreshPaint("an order cursor dragged");
            Deliver(WM_KEYDOWN, POINT{}, normal ? VK_RIGHT : VK_UP);
            EXPECT_DOUBLE_EQ(+s->orderCursors[1].position, 4.0);
            sameAsFreshPaint("an order cursor stepped");
            const double from = s->zCursors[0].position;
            const POINT frame = atRotation(rotation, from);
            Deliver(WM_LBUTTONDOWN, frame, MK_LBUTTON);
            Deliver(WM_LBUTTONUP, frame);
            Deliver(WM_KEYDOWN, POINT{}, normal ? VK_UP : VK_RIGHT);
            EXPECT_GT(+s->zCursors[0].position, from);
            sameAsFreshPaint("the frame cursor stepped");
        }
    }
}

// The pages of a PDF file: its page objects.
int PdfPages(const std::string& bytes) {
    int pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

// Data > 長尺紙印刷 on the view asks for the scales in its mode and writes the strip into a PDF
// file with the job's pages; the batch notice prints without asking, or refuses a zero scale.
TEST_F(Track3DFrameTest, TheLongPaperPrintAsksForTheScalesAndWritesTheStripIntoAPdf) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    plat::ScopedMessageBoxResponder boxes;
    CCbTrack3DGraph* g = ShowRunUp(tacho, signal);
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->Steps().Count(), 5);
    const std::string pdf = PdfPath("track3d-strip.pdf");
    plat::DeleteFile(pdf);
    ScopedPdfPrinter printer(pdf);
    plat::ScopedDialogResponder dialogs;
    int mode = -1;
    std::string z;
    dialogs.On(kLongPrintDlgId, [&](CDialog& d) {
        mode = dynamic_cast<CLongPrintDlg&>(d).GetMode();
        z = d.GetDlgItemText(kLongPrintZEdit);
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedCommonDialogResponder setup([](plat::CommonDialogRequest&) { return true; });
    Command(kCmdDataLongPrint);
    EXPECT_EQ(mode, kLongPrintCbTracking);
    EXPECT_EQ(z, "1.0");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");

    // As many pages as the job lays out on this printer's page.
    PRINTDLG pd;
    ASSERT_TRUE(plat::GetPrinterDeviceDefaults(&pd));
    std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
    ASSERT_NE(dc, nullptr);
    CCbTrackingPrintJob job;
    job.PrepareDC(dc.get());
    RECT page{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
    dc->DPtoLP(&page);
    job.SetPrintParameters(g->GetSettings(), g->OrderResolution(), g->Steps().Count(),
                           g->Steps().steps.data(), 1.0, 1.0, 1.0);
    PRINTDLG layout;
    ASSERT_TRUE(job.BeginPrinting("", &layout, &page));
    EXPECT_EQ(PdfPages(mvxtest::ReadBytes(pdf)), layout.nToPage);

    DisplayNotice notice;
    notice.code = kNoticeBatchLongPaperPrint;
    double scales[3] = {1.0, 1.0, 1.0};
    notice.wParam = reinterpret_cast<WPARAM>(scales);
    plat::DeleteFile(pdf);
    auto* error = reinterpret_cast<const GraphErrorRecord*>(g->HandleNotice(notice));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 0);
    EXPECT_EQ(PdfPages(mvxtest::ReadBytes(pdf)), layout.nToPage);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    // A zero scale prints nothing: the file written before stays as it was.
    const std::string written = mvxtest::ReadBytes(pdf);
    scales[2] = 0.0;
    error = reinterpret_cast<const GraphErrorRecord*>(g->HandleNotice(notice));
    EXPECT_EQ(error->code, kErrorLongPaperPrint);
    EXPECT_EQ(mvxtest::ReadBytes(pdf), written);
    if (!std::getenv("MVX_SCREENSHOTS")) plat::DeleteFile(pdf);
}

// Data > 長尺紙印刷 asks for the scales in each view's own tracking mode; Batch > 長尺紙印刷 is
// not in this build and says so.
TEST_F(Track3DFrameTest, EachTrackingViewAsksInItsOwnModeAndTheBatchLongPrintIsNotAvailable) {
    ASSERT_TRUE(RecordOneTrigger("T4", 1000));
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    int mode = -1;
    dialogs.On(kLongPrintDlgId, [&](CDialog& d) {
        mode = dynamic_cast<CLongPrintDlg&>(d).GetMode();
        plat::PressDialogButton(d, IDCANCEL);
    });
    const struct {
        UINT view;
        int mode;
    } views[] = {{kCmdViewCbTrack3D, kLongPrintCbTracking},
                 {kCmdViewCrTrack3D, kLongPrintCrTracking},
                 {kCmdViewFreqTrack3D, kLongPrintFreqTracking}};
    for (const auto& v : views) {
        Command(v.view);
        PaintNow();
        mode = -1;
        Command(kCmdDataLongPrint);
        EXPECT_EQ(mode, v.mode) << v.view;
        Command(kCmdBatchLongPrint);
    }
    ASSERT_EQ(boxes.boxes().size(), 3u);
    for (const auto& box : boxes.boxes()) EXPECT_EQ(box.text, kCommandNotBuiltText);
}

// The program started with "/RPM_SMOOTHING_LOG" and a settings file that asks for every 7th point
// of the rotation log and no rotation smoothing, in a working folder of its own.
class Track3DRotationLogTest : public Track3DFrameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::WriteProfileString(IniPath(), "Param", "RpmSmoothingLogThinningOutVal", "7"));
        ASSERT_TRUE(plat::WriteProfileString(IniPath(), "Param", "RpmSmoothingFlag", "0"));
        app.m_args = {"/RPM_SMOOTHING_LOG"};
        Track3DFrameTest::SetUp();
    }
    mvxtest::ScopedWorkingFolder working;
};

TEST_F(Track3DRotationLogTest, TheViewLogsEverySeventhPointOfItsPulseCurveAndAnalysesUnsmoothed) {
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(RecordRunUp(&tacho, &signal));
    plat::ScopedMessageBoxResponder boxes;
    CCbTrack3DGraph* g = ShowRunUp(tacho, signal);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_GT(g->Steps().Count(), 5);
    CAnalysisManager* analysis = GetMvxApp()->currentAnalysisManager;
    const int condition = analysis->FindCondition(g->GetId());
    const int result = analysis->FindResult(g->GetId());
    ASSERT_GE(condition, 0);
    ASSERT_GE(result, 0);
    EXPECT_EQ(+analysis->GetCondition(condition).step.smoothRotation, 0);

    // The last conversion's lines close the log: points 0, 7, 14 ... of the pulse curve, which
    // lies on the tacho's sample grid.
    const TrackingResult& r = analysis->GetResult(result);
    ASSERT_EQ(r.curveTimes, nullptr);
    ASSERT_GT(r.curveRate, 0.0f);
    ASSERT_GT(r.curveCount, 70u);
    std::string lines;
    char line[64];
    for (std::uint32_t p = 0; p < r.curveCount; p += 7) {
        std::snprintf(line, sizeof line, "%g,%g\r\n", p / static_cast<double>(r.curveRate),
                      static_cast<double>(r.curveValues[p]));
        lines += line;
    }
    const std::string log = mvxtest::ReadBytes(working.dir.File("Log.txt"));
    ASSERT_GE(log.size(), lines.size());
    EXPECT_EQ(log.substr(log.size() - lines.size()), lines);
}

}  // namespace
