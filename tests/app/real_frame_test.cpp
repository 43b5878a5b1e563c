// The graphs through the real program window: a file recorded by the frame's own commands, the
// main T-Y view's cursor dragged and its plot zoomed with the mouse as the message loop
// delivers it, cursors kept in step between T-Y panes, the default multi view's spectra of a
// recorded file and of the monitored sine table, the settings dialog opened from the frame,
// and the Data menu's print and CSV output. (The settings records are packed: their fields
// are read by value.)
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/mvx_view.h"
#include "app/toolbars.h"
#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "condition/resampling_page.h"
#include "data/files/data_file.h"
#include "data/util/error_codes.h"
#include "graph/core/draw_util.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/level_colours.h"
#include "graph/core/multi_view.h"
#include "graph/core/number_format.h"
#include "graph/core/settings_page.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_graph.h"
#include "graph/timeseries/ty_settings_pages.h"
#include "graph/tracking/campbell_graph.h"
#include "graph/tracking/track_contour_graph.h"
#include "graph/tracking/track_graph_base.h"
#include "graph/tracking/track_order_graph.h"
#include "graph/tracking/tracking_analysis_page.h"
#include "manager/view_types.h"
#include "pane_frames.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/printing.h"
#include "platform/gui/rect_tracker.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "road_fixture.h"
#include "run_up_record.h"
#include "support/temp_dir.h"

namespace {

constexpr UINT kNoticeZoomBack = 56;
constexpr UINT kNoticeZoomQuery = 57;

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class RealFrameTest : public PaneFrames<RoadTest> {
protected:
    // One MANUAL trigger of about `ms` recorded as RecordOneTrigger does, its record left open.
    bool RecordOneOpenTrigger(const char* code, int ms) {
        return RecordOneTrigger(code, ms) && (State() & kStateDataOpen) != 0;
    }
    // Chooses the analysed channel of the multi view's pane `pane` on the analysis tab of the
    // settings dialog opened by the frame's parameter command, as a user would.
    void ChooseSpectrumChannel(CMultiView* multi, int pane, const std::string& channelPrefix) {
        multi->SetSelectedIndex(pane);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
            auto& dlg = static_cast<CGraphSettingsDlg&>(d);
            auto* combo = dynamic_cast<CComboBox*>(dlg.GetPage(3)->GetDlgItem(kFftChannelCombo));
            ASSERT_NE(combo, nullptr);
            for (int i = 0; i < combo->GetCount(); ++i) {
                if (combo->GetLBText(i).rfind(channelPrefix + " ", 0) == 0) combo->Choose(i);
            }
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdParameterSettings);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        PaintNow();
    }
    // A record of the sine table opened again from File > "ﾃﾞｰﾀを開く", the multi view chosen from
    // the View menu and ch1 chosen for its first FFT-2D pane, as a user would; null when a step
    // fails.
    CFft2DGraph* ReopenedSpectrumPane(const char* code) {
        if (!RecordOneOpenTrigger(code, 1500)) return nullptr;
        frame->listAnswer = true;
        frame->listFolder = dataDir.path();
        frame->listName = std::string(code) + "_0000_M000.MXD";
        Command(ID_FILE_OPEN);
        if ((State() & kStateDataOpen) == 0 || CurrentManager()->GetDataFileNameString() != frame->listName)
            return nullptr;
        Command(kCmdViewMulti);
        PaintNow();
        auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
        if (multi == nullptr) return nullptr;
        ChooseSpectrumChannel(multi, 1, "ch1");
        return dynamic_cast<CFft2DGraph*>(multi->GetPane(1));
    }
    bool WriteRunUp(ChanData** tachoOut, ChanData** signalOut) {
        return WriteRecordedRunUp(*CurrentManager(), tachoOut, signalOut);
    }
    // The sample rate of channel `index`, from its data.
    double RateOf(int index) {
        const ChanData* data = CurrentManager()->GetChanData(CurrentManager()->FindChanData(index));
        return data != nullptr && data->deltaTime > 0.0 ? 1000.0 / data->deltaTime : 0.0;
    }
    // A recorded run-up in the multi view's second pane, switched to constant-bandwidth orders
    // (or another kind of the order-spectrum design) of ch2 against ch1 and analysed by the
    // parameter dialog's OK; null when a step fails.
    CTrackOrderGraph* RunUpOrderPane(const char* code, int kind = kAnalysisCbTrack2D) {
        return dynamic_cast<CTrackOrderGraph*>(RunUpPane(code, kind));
    }
    // "Frame" of a rotation pane dragged from the first step onto the third: the order pane
    // that follows the tracking panes shows that step.
    static void DragFrameToThirdStepAndCheck(CRotationPane* pane, CTrackOrderGraph* orders) {
        TrackGraphSettings* s = pane->GetSettings();
        RECT plot;
        pane->GetPlotRect(&plot);
        int from = 0, to = 0;
        ASSERT_TRUE(ZToPixel(s->zAxis, plot, pane->Steps().steps[0].value, &from));
        s->zCursors[0].position = pane->Steps().steps[0].value;
        s->zCursors[0].hidden = 0;
        const double target = pane->Steps().steps[2].value;
        // A column maps to the step whose interval holds its value: one past the step's own column.
        ASSERT_TRUE(ZToPixel(s->zAxis, plot, target, &to));
        ++to;
        const int y = (plot.top + plot.bottom) / 2;
        auto at = [](int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); };
        pane->OnMessage(DisplayNotice{nullptr, WM_LBUTTONDOWN, 0, at(from, y)});
        ASSERT_TRUE(pane->IsDragging());
        pane->OnMessage(DisplayNotice{nullptr, WM_MOUSEMOVE, 0, at(to, y)});
        pane->OnMessage(DisplayNotice{nullptr, WM_LBUTTONUP, 0, at(to, y)});
        EXPECT_FALSE(pane->IsDragging());
        EXPECT_EQ(+s->zCursors[0].position, target);
        const int shown = orders->FindStepByValue(orders->GetTimePosition());
        ASSERT_GE(shown, 0);
        EXPECT_NEAR(orders->Steps().steps[shown].value, target, 1.0);
    }
    // The frequency of the highest line of the pane's display spectrum; -1 without one.
    static double PeakFrequency(const CFft2DGraph& pane) {
        if (pane.ResultSet().displayCount <= 1 || pane.ResultSet().display.empty()) return -1.0;
        int best = 1;
        for (int i = 1; i < pane.ResultSet().displayCount; ++i)
            if (pane.ResultSet().display[static_cast<std::size_t>(i)] >
                pane.ResultSet().display[static_cast<std::size_t>(best)])
                best = i;
        return best * pane.ResultSet().lineSpacing;
    }
};

TEST_F(RealFrameTest, ARecordedTyViewTakesACursorDragTheRubberBandAndTheZoomBack) {
    ASSERT_TRUE(RecordOneOpenTrigger("RT", 800));
    ASSERT_NE(View(), nullptr);
    PaintNow();
    auto* ty = dynamic_cast<CMainTyGraph*>(Views()->GetCurrentView());
    ASSERT_NE(ty, nullptr);
    RECT plot{};
    ty->GetPlotRect(&plot);
    const double start = ty->settings().viewStart;
    const double end = ty->settings().viewEnd;
    ASSERT_LT(start, end);
    auto timeAt = [&](int x) { return start + (x - plot.left) * (end - start) / (plot.right - plot.left); };

    // A fresh record shows both cursors at its start, as indicators at the strip's left end.
    ASSERT_EQ(ty->cursors().leftIndicators().size(), 2u);
    const int toX = plot.left + (plot.right - plot.left) / 4;
    Drag(Centre(ty->cursors().leftIndicators()[0].rect), POINT{toX, plot.bottom - 20});
    const double dragged = ty->settings().cursors[0].position;
    EXPECT_NEAR(dragged, timeAt(toX), (end - start) / (plot.right - plot.left));
    EXPECT_EQ(ty->cursors().dragCursor(), -1);
    EXPECT_EQ(double{ty->settings().cursors[1].position}, 0.0);

    // Magnify mode: a press on that very cursor draws the rubber band and takes no cursor.
    GetMvxApp()->zoomMode = 1;
    const int bandRight = plot.left + (plot.right - plot.left) / 2;
    {
        plat::ScopedTrackerResponder band([&](POINT, POINT* release) {
            *release = POINT{bandRight, plot.bottom - 10};
            return true;
        });
        Deliver(WM_LBUTTONDOWN, POINT{toX, plot.top + 10}, MK_LBUTTON);
        Deliver(WM_MOUSEMOVE, POINT{bandRight + 40, plot.top + 10}, MK_LBUTTON);
        Deliver(WM_LBUTTONUP, POINT{bandRight + 40, plot.top + 10});
    }
    plat::PumpMessages();
    EXPECT_EQ(double{ty->settings().cursors[0].position}, dragged);
    const double zoomedStart = ty->settings().viewStart;
    const double zoomedEnd = ty->settings().viewEnd;
    EXPECT_GT(zoomedEnd - zoomedStart, 0.0);
    EXPECT_LT(zoomedEnd - zoomedStart, end - start);
    EXPECT_LE(zoomedStart, timeAt(toX));
    SaveScreenshot("real-frame-ty-zoomed.png");

    // "拡大 戻る" is offered while the graph keeps a zoom to go back to, and restores it.
    DisplayNotice query;
    query.code = kNoticeZoomQuery;
    EXPECT_EQ(Views()->SendNotice(query), 1);
    DisplayNotice back;
    back.hwnd = frame->m_hWnd;
    back.code = kNoticeZoomBack;
    Views()->SendNotice(back);
    EXPECT_EQ(double{ty->settings().viewStart}, start);
    EXPECT_EQ(double{ty->settings().viewEnd}, end);
    EXPECT_EQ(Views()->SendNotice(query), 0);
    GetMvxApp()->zoomMode = 0;
}

TEST_F(RealFrameTest, ACursorDraggedInOneTyPaneMovesTheOtherPanesCursor) {
    ASSERT_TRUE(RecordOneOpenTrigger("RC", 800));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    multi->ChangePaneType(kAnalysisTy, 1);
    PaintNow();
    auto* source = dynamic_cast<CTyGraph*>(multi->GetPane(0));
    auto* follower = dynamic_cast<CTyGraph*>(multi->GetPane(1));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(follower, nullptr);
    // The follower takes part in the cursor synchronisation, as its plot page's box would set.
    follower->settings().cursorSyncOff = 0;
    RECT plot{};
    source->GetPlotRect(&plot);
    ASSERT_FALSE(source->engine().cursors().leftIndicators().empty());
    Drag(Centre(source->engine().cursors().leftIndicators()[0].rect),
         POINT{(plot.left + plot.right) / 2, plot.bottom - 5});
    const double moved = source->settings().cursors[0].position;
    EXPECT_GT(moved, 0.0);
    EXPECT_EQ(double{follower->settings().cursors[0].position}, moved);
    SaveScreenshot("real-frame-ty-panes.png");
}

TEST_F(RealFrameTest, TheDefaultMultiViewShowsTheSpectrumOfEachChosenChannel) {
    ASSERT_TRUE(RecordOneOpenTrigger("RS", 1500));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->CountPanes(), 4);
    EXPECT_EQ(multi->GetPane(0)->GetAnalysisType(), kAnalysisTy);
    const double rate = RateOf(1);
    ASSERT_GT(rate, 0.0);
    for (int pane = 1; pane <= 3; ++pane) {
        SCOPED_TRACE(pane);
        auto* fft = dynamic_cast<CFft2DGraph*>(multi->GetPane(pane));
        ASSERT_NE(fft, nullptr);
        // A new condition's panes analyse channel id 0, which names no channel: nothing yet.
        EXPECT_TRUE(fft->ResultSet().result.empty());
        ChooseSpectrumChannel(multi, pane, "ch" + std::to_string(pane));
        // A frame centred on time 0 would begin before the data: the time bar moves the
        // selected pane to the middle of the record.
        EXPECT_TRUE(fft->ResultSet().result.empty());
        frame->SendMessage(kMsgTimePosition, PackTime(CurrentManager()->GetDataLength() / 2), 0);
        PaintNow();
        ASSERT_FALSE(fft->ResultSet().result.empty());
        // Channel n of the sine table turns n degrees a sample.
        EXPECT_NEAR(PeakFrequency(*fft), rate * pane / 360.0, fft->ResultSet().lineSpacing);
    }
    SaveScreenshot("real-frame-spectra.png");

    // The side controls are the view's children with the pane position in their ids: the
    // frequency scale type of the third pane and the amplitude spin of the second reach only
    // their own pane.
    auto* second = dynamic_cast<CFft2DGraph*>(multi->GetPane(2));
    auto* first = dynamic_cast<CFft2DGraph*>(multi->GetPane(1));
    auto* xType = dynamic_cast<CComboBox*>(View()->GetDlgItem(kSideControlBaseId + 5 * kSideXType + 3));
    ASSERT_NE(xType, nullptr);
    xType->Choose(xType->FindStringExact(-1, "ﾛｸﾞ"));
    EXPECT_EQ(std::int32_t{dynamic_cast<CFft2DGraph*>(multi->GetPane(3))->settings().freqAxis.scale}, 1);
    EXPECT_EQ(std::int32_t{second->settings().freqAxis.scale}, 0);
    const double before = second->settings().ampAxis.position;
    auto* ySpin = dynamic_cast<CSpinButtonCtrl*>(View()->GetDlgItem(kSideControlBaseId + 5 * kSideYSpin + 2));
    ASSERT_NE(ySpin, nullptr);
    ySpin->Step(1);
    EXPECT_NE(double{second->settings().ampAxis.position}, before);
    EXPECT_EQ(double{first->settings().ampAxis.position}, before);
}

// In either four-pane layout (four rows, two by two) an FFT-2D pane's Y spin and combos, left of
// its plot, stand clear of the information lines it writes down the same margin.
TEST_F(RealFrameTest, TheSpectrumPanesYControlsStayOffItsInformationLinesInTheFourPaneLayouts) {
    ASSERT_TRUE(RecordOneOpenTrigger("RY", 1500));
    ASSERT_NE(ShowMultiView(), nullptr);
    CComboBox& split = frame->m_wndViewEditBar.splitCombo;
    for (int layout : {3, 6}) {
        SCOPED_TRACE(layout);
        int item = -1;
        for (int i = 0; i < split.GetCount(); ++i)
            if (static_cast<int>(split.GetItemData(i)) == layout) item = i;
        ASSERT_GE(item, 0);
        split.Choose(item);
        auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
        ASSERT_NE(multi, nullptr);
        ASSERT_EQ(multi->GetPaneLayout(), layout);
        ASSERT_EQ(multi->CountPanes(), 4);
        // The information lines are written once the pane analyses a channel.
        for (int pane = 1; pane < 4; ++pane) ChooseSpectrumChannel(multi, pane, "ch" + std::to_string(pane));
        PaintNow();
        CRecordingDC dc;
        View()->OnDraw(&dc);
        for (int pane = 1; pane < 4; ++pane) {
            SCOPED_TRACE(pane);
            auto* fft = dynamic_cast<CFft2DGraph*>(multi->GetPane(pane));
            ASSERT_NE(fft, nullptr);
            RECT area{}, plot{};
            SIZE cell{};
            fft->GetPaneRect(&area);
            fft->GetPlotRect(&plot);
            fft->GetCharSize(&cell);
            // The lines stand one cell inside the pane's left edge, from the plot's top down;
            // every byte of the recording DC is half its font's height wide.
            std::vector<RECT> lines;
            for (const auto& call : dc.calls()) {
                if (call.op != "TextOut" || call.points.empty()) continue;
                const POINT at = call.points[0];
                if (at.x != area.left + cell.cx || at.y < plot.top || at.y >= area.bottom) continue;
                const int height = std::abs(call.fontHeight);
                lines.push_back(
                    RECT{at.x, at.y, at.x + static_cast<int>(call.text.size()) * height / 2, at.y + height});
            }
            ASSERT_EQ(lines.size(), 8u);
            for (UINT base : {5125u, 5130u, 5135u}) {
                SCOPED_TRACE(base);
                CWnd* control = View()->GetDlgItem(base + static_cast<UINT>(pane));
                ASSERT_NE(control, nullptr);
                RECT r{};
                control->GetWindowRect(&r);
                View()->ScreenToClient(&r);
                for (const RECT& line : lines)
                    EXPECT_FALSE(r.left < line.right && line.left < r.right && r.top < line.bottom &&
                                 line.top < r.bottom)
                        << "control {" << r.left << "," << r.top << "," << r.right << "," << r.bottom
                        << "} line {" << line.left << "," << line.top << "," << line.right << ","
                        << line.bottom << "}";
            }
        }
        SaveScreenshot("real-frame-four-panes-" + std::to_string(layout) + ".png");
    }
}

TEST_F(RealFrameTest, ANewSpectrumPaneOnAReopenedRecordShowsItsDefaultAxes) {
    CFft2DGraph* fft = ReopenedSpectrumPane("FA");
    ASSERT_NE(fft, nullptr);
    // Centred on time 0 the frame would begin before the data: no spectrum to fit yet.
    EXPECT_TRUE(fft->ResultSet().result.empty());
    const SpectrumAxis x = fft->settings().freqAxis;
    const SpectrumAxis y = fft->settings().ampAxis;
    EXPECT_EQ(std::int32_t{x.scale}, 0);
    EXPECT_EQ(double{x.position}, 0.0);
    EXPECT_EQ(double{x.end}, 1000.0);
    EXPECT_EQ(double{x.perDiv}, 100.0);
    EXPECT_EQ(double{y.position}, 0.0);
    EXPECT_DOUBLE_EQ(double{y.end}, 0.1);
    EXPECT_DOUBLE_EQ(double{y.perDiv}, 0.01);
    CComboBox* xScale = fft->scaleControls().Combo(kSideXScale);
    ASSERT_NE(xScale, nullptr);
    EXPECT_EQ(xScale->GetLBText(xScale->GetCurSel()), "100 Hz");
    SaveScreenshot("real-frame-new-spectrum-pane.png");
}

TEST_F(RealFrameTest, AReopenedRecordsSpectrumPaneStepsByFramesAndShowsTheSineLine) {
    CFft2DGraph* fft = ReopenedSpectrumPane("FR");
    ASSERT_NE(fft, nullptr);
    const double rate = RateOf(1);
    ASSERT_GT(rate, 0.0);
    // The next-frame command moves by one frame less its 10 % overlap: 1024 - 102 samples.
    const int n = fft->analysis().spectrum().FrameSize();
    ASSERT_EQ(n, 1024);
    const double step = (n - n / 10) * 1000.0 / rate;
    EXPECT_NEAR(frame->m_wndTimeBar.lineStep, step, 1e-9);
    Command(kCmdNextFrame);
    plat::PumpMessages();
    PaintNow();
    const double t = fft->GetTimePosition();
    EXPECT_NEAR(t, step, 1.0);
    ASSERT_FALSE(fft->ResultSet().result.empty());
    EXPECT_GT(double{fft->ResultSet().displayOverall}, 0.0);
    // Channel 1 of the sine table turns one degree a sample.
    const double peak = PeakFrequency(*fft);
    EXPECT_NEAR(peak, rate / 360.0, fft->ResultSet().lineSpacing);

    // The levels of a plain DFT of the same frame (centred on the time position), Hanning
    // windowed with its gain of 2: |X0|², then 4|Xk|², X divided by N.
    const ChanData* data = CurrentManager()->GetChanData(CurrentManager()->FindChanData(1));
    ASSERT_NE(data, nullptr);
    const int start = static_cast<int>(std::lround(t * rate / 1000.0)) - n / 2;
    ASSERT_GE(start, 0);
    ASSERT_LT(start + n, data->dtCount);
    const double pi = std::acos(-1.0);
    auto dftPower = [&](int k) {
        std::complex<double> sum = 0.0;
        for (int i = 0; i < n; ++i) {
            const double window = 2.0 * (0.5 - 0.5 * std::cos(2.0 * pi * i / n));
            sum += window * data->Values()[start + i] * std::polar(1.0, -2.0 * pi * k * i / n);
        }
        sum /= n;
        return (k == 0 ? 1.0 : 4.0) * std::norm(sum);
    };
    const int line = static_cast<int>(std::lround(peak / fft->ResultSet().lineSpacing));
    const double top = dftPower(line);
    ASSERT_GT(top, 0.0);
    for (int k = std::max(0, line - 2); k <= line + 2; ++k)
        EXPECT_NEAR(fft->ResultSet().display[static_cast<std::size_t>(k)], dftPower(k), top * 1e-4)
            << "line " << k;
    SaveScreenshot("real-frame-reopened-spectrum.png");
}

// The read-out and the CSV file of a spectrum pane say the range of the frame it analyses: centred
// on the time position ("ﾌﾚｰﾑ解析位置" 中心) t - N/2 .. t + N/2 samples, starting there (先頭)
// t .. t + N; on a record of half the rate, the frame of that record.
TEST_F(RealFrameTest, ASpectrumPaneSaysTheRangeOfTheFrameItAnalyses) {
    CFft2DGraph* fft = ReopenedSpectrumPane("FW");
    ASSERT_NE(fft, nullptr);
    const int n = fft->analysis().spectrum().FrameSize();
    // The slider's time: the middle of the record.
    const double t = CurrentManager()->GetDataLength() / 2;
    Views()->BroadcastNotice(DisplayNotice{nullptr, kNoticeTimePosition, reinterpret_cast<WPARAM>(&t), 0});
    // A copy of the record at half its rate, as another recording of the test.
    const std::string slow = dataDir.File("FW_0001_M000.MXD");
    {
        DataFileHeader header;
        CDataFile file;
        ASSERT_NE(file.Open(dataDir.File("FW_0000_M000.MXD").c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(header), 0);
        std::string rows(static_cast<std::size_t>(header.RowSize() * header.dataCount), '\0');
        ASSERT_EQ(file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size())),
                  static_cast<std::int64_t>(rows.size()));
        file.Close();
        header.triggerNumber = 1;
        header.samplingRate /= 2;
        for (int k = 0; k < header.numOfChannel; ++k) header.pDataChannel[k].samplingRate /= 2;
        ASSERT_NE(file.Open(slow.c_str(), "wb"), nullptr);
        ASSERT_EQ(file.WriteHeader(header), 0);
        ASSERT_EQ(file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size())),
                  static_cast<std::int64_t>(rows.size()));
        ASSERT_EQ(file.Close(), 0);
    }
    const double rate = RateOf(1);
    // File > 環境設定's "ﾌﾚｰﾑ解析位置": item 0 先頭, 1 中心.
    auto chooseFramePos = [&](int item) {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdEnvSettingsDlg, [&](CDialog& d) {
            dynamic_cast<CComboBox*>(d.GetDlgItem(kIdEnvFramePos))->Choose(item);
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdEnvironment);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        plat::PumpMessages();
    };
    const struct {
        int framePos;
        bool slowRecord;
        int first, last;  // in periods of the record from t
    } cases[] = {{1, false, -n / 2, n / 2}, {0, false, 0, n}, {1, true, -n / 2, n / 2}, {0, true, 0, n}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "AnalysisFramePos " << c.framePos << (c.slowRecord ? ", slow" : ""));
        ASSERT_NO_FATAL_FAILURE(chooseFramePos(c.framePos));
        ASSERT_EQ(app.AnalysisFramePos, c.framePos);
        if (c.slowRecord && CurrentManager()->GetDataFileNameString() != "FW_0001_M000.MXD") {
            ASSERT_TRUE(frame->OpenDataFile(slow.c_str()));
            Command(kCmdViewMulti);
            auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
            ASSERT_NE(multi, nullptr);
            multi->SetSelectedIndex(1);
            fft = dynamic_cast<CFft2DGraph*>(multi->GetPane(1));
            ASSERT_NE(fft, nullptr);
            ASSERT_DOUBLE_EQ(RateOf(1), rate / 2);
        }
        PaintNow();
        ASSERT_DOUBLE_EQ(fft->GetTimePosition(), t);
        ASSERT_FALSE(fft->ResultSet().result.empty());
        const double period = 1000.0 / RateOf(1);
        const double from = t + c.first * period, to = t + c.last * period;
        EXPECT_EQ(ReadOutRange(*fft), FormatText("%.3f<->%.3fms", from, to));
        const std::string csv = dataDir.File("range.csv");
        EXPECT_TRUE(WriteCsvOfAllData(csv).empty());
        EXPECT_EQ(CsvRangeLine(csv), FormatText("時間範囲(ms),%.3f,<->,%.3f", from, to));
    }
}

// Data > CSV出力 on a spectrum pane whose frame does not fit the record (centred on 0 ms) says
// that there is no result, with the path, and writes nothing: an earlier file of the name stays.
TEST_F(RealFrameTest, TheCsvCommandOfASpectrumPaneWithoutASpectrumSaysSoAndWritesNothing) {
    CFft2DGraph* fft = ReopenedSpectrumPane("FN");
    ASSERT_NE(fft, nullptr);
    ASSERT_TRUE(fft->ResultSet().result.empty());
    const std::string kept = dataDir.File("kept.csv");
    ASSERT_TRUE(mvxtest::WriteBytes(kept, "an earlier file\r\n"));
    const std::string fresh = dataDir.File("fresh.csv");
    for (const std::string& csv : {kept, fresh})
        EXPECT_EQ(WriteCsvOfAllData(csv),
                  std::vector<std::string>{ComposeErrorMessage(kErrorNoAnalysisResult, csv)});
    EXPECT_EQ(mvxtest::ReadBytes(kept), "an earlier file\r\n");
    EXPECT_FALSE(plat::FileExists(fresh));
}

TEST_F(RealFrameTest, WhileMonitoringTheSineTableTheSpectrumShowsItsLine) {
    OpenCondition("RM");
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    auto* fft = dynamic_cast<CFft2DGraph*>(multi->GetPane(1));
    ASSERT_NE(fft, nullptr);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdMonitorStart);
    ASSERT_NE(State() & kStateMonitoring, 0);
    // The channels of a condition are listed once the monitor has built them.
    ChooseSpectrumChannel(multi, 1, "ch1");
    // Until a whole frame has arrived and a redraw has analysed it.
    EXPECT_TRUE(PumpUntil([&] { return PeakFrequency(*fft) > 0.0; }, 10));
    plat::PumpMessagesFor(500);
    const double rate = RateOf(1);
    ASSERT_GT(rate, 0.0);
    EXPECT_NEAR(PeakFrequency(*fft), rate / 360.0, fft->ResultSet().lineSpacing);
    SaveScreenshot("real-frame-monitor-spectrum.png");
    boxes.Push(IDYES);
    Command(kCmdMonitorStop);
    EXPECT_EQ(State() & kStateMonitoring, 0);
}

TEST_F(RealFrameTest, CtrlRAndTheParameterCommandOpenTheSettingsOnATyViewAndATyPane) {
    ASSERT_TRUE(RecordOneOpenTrigger("RD", 300));
    std::vector<int> tabs;
    std::vector<int> families;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        tabs.push_back(dlg.GetCurrentTab());
        families.push_back(dlg.GetFamily());
        plat::PressDialogButton(d, IDCANCEL);
    });
    {
        // Ctrl+R pressed over the view reaches the frame's accelerator.
        plat::ScopedKeyState ctrl(VK_CONTROL);
        Deliver(WM_KEYDOWN, POINT{}, 'R');
    }
    ShowMultiView();
    auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    multi->SetSelectedIndex(0);
    Command(kCmdParameterSettings);
    EXPECT_EQ(tabs, (std::vector<int>{0, 0}));
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[0], families[1]);
}

TEST_F(RealFrameTest, F6AndTheViewComboRedrawTheViewAtOnce) {
    OpenCondition("RV");
    frame->RefreshViewCombos(1);
    ASSERT_NE(View(), nullptr);
    PaintNow();
    RECT client{};
    View()->GetClientRect(&client);
    // The view's picture after the message loop has run, with no resize in between.
    auto picture = [&] {
        plat::PumpMessages();
        auto image = std::make_unique<CImageDC>(client.right, client.bottom);
        EXPECT_TRUE(plat::CopyWindowPicture(*View(), *image));
        return image;
    };
    std::unique_ptr<CImageDC> before = picture();
    plat::ScopedMessageBoxResponder boxes;
    // F6 over the view: the bar graph, the FFT-3D view, the three tracking views, the multi view.
    for (int expected :
         {kViewBarGraph, kViewFft3D, kViewCrTrack3D, kViewCbTrack3D, kViewFreqTrack3D, kViewMulti}) {
        Deliver(WM_KEYDOWN, POINT{}, VK_F6);
        ASSERT_EQ(Views()->GetCurrentView()->GetViewType(), expected);
        std::unique_ptr<CImageDC> after = picture();
        EXPECT_GT(after->CountDifferentPixels(*before, 0), 0) << expected;
        before = std::move(after);
    }
    EXPECT_TRUE(boxes.boxes().empty());

    // The view combo: the FFT-3D view is shown in place of the multi view.
    CComboBox& combo = frame->m_wndViewBar.viewCombo;
    auto itemOf = [&](const char* text) {
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetLBText(i) == text) return i;
        return -1;
    };
    ASSERT_GE(itemOf("FFT-3D"), 0);
    combo.Choose(itemOf("FFT-3D"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(Views()->GetCurrentView()->GetViewType(), kViewFft3D);
    std::unique_ptr<CImageDC> shown = picture();
    EXPECT_GT(shown->CountDifferentPixels(*before, 0), 0);
    before = std::move(shown);
    combo.Choose(itemOf("ﾒｲﾝTY"));
    EXPECT_EQ(Views()->GetCurrentView()->GetViewType(), kViewMainTy);
    EXPECT_GT(picture()->CountDifferentPixels(*before, 0), 0);
}

TEST_F(RealFrameTest, ATrackingViewKeepsItsAnalysisParametersWithTheCondition) {
    ASSERT_TRUE(RecordOneOpenTrigger("RK", 300));
    frame->RefreshViewCombos(1);
    CComboBox& combo = frame->m_wndViewBar.viewCombo;
    int item = -1;
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetLBText(i) == "定幅ﾄﾗｯｷﾝｸﾞ") item = i;
    ASSERT_GE(item, 0);
    plat::ScopedMessageBoxResponder boxes;
    combo.Choose(item);
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(Views()->GetCurrentView()->GetViewType(), kViewCbTrack3D);

    plat::ScopedDialogResponder dialogs;
    int tab = -1;
    int chosen = -1;
    std::vector<std::string> channels;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        tab = dlg.GetCurrentTab();
        auto* list = dynamic_cast<CComboBox*>(dlg.GetPage(3)->GetDlgItem(kTrackChannelCombo));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetCount(); ++i) channels.push_back(list->GetLBText(i));
        ASSERT_GE(list->GetCount(), 2);
        list->Choose(1);
        chosen = static_cast<int>(static_cast<std::intptr_t>(list->GetItemData(1)));
        dlg.GetPage(3)->GetDlgItem(kTrackRangeEndEdit)->SetWindowText("250");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdParameterSettings);
    EXPECT_EQ(tab, 3);
    ASSERT_GE(channels.size(), 2u);
    EXPECT_EQ(channels[0], "Non");

    // Saved with the condition and read back from it.
    CLxDataManager& dm = app.dataManagers[0];
    ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
    ASSERT_EQ(dm.OpenCondition(), 0) << dm.GetErrorInfo()->detail;
    auto* view =
        dynamic_cast<CTrackViewGraph*>(Views()->GetView(Views()->FindView(kViewCbTrack3D, nullptr, 0)));
    ASSERT_NE(view, nullptr);
    const int channel = view->GetSettings()->analysisChannel;
    const double end = view->GetSettings()->rangeEnd;
    EXPECT_EQ(channel, chosen);
    EXPECT_EQ(end, 250.0);
}

TEST_F(RealFrameTest, ACampbellPaneWithoutAnAnalysisOpensSixTabs) {
    ASSERT_TRUE(RecordOneOpenTrigger("RC", 300));
    Views()->SetCurrentView(Views()->FindView(kViewMulti, nullptr, 0));
    auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    // As a views section with the pane would read it.
    multi->ChangePaneType(kAnalysisCbTrackCampbell, 0);
    multi->SetSelectedIndex(0);
    CRecordingDC dc;
    multi->GetPane(0)->Draw(&dc, 0);
    bool said = false;
    for (const auto& call : dc.calls()) said = said || call.text == kTrackNotAvailableText;
    EXPECT_FALSE(said);
    plat::ScopedDialogResponder dialogs;
    int tabs = 0;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        tabs = static_cast<CGraphSettingsDlg&>(d).GetTabCtrl()->GetItemCount();
        plat::PressDialogButton(d, IDCANCEL);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDisplaySettings);
    EXPECT_EQ(tabs, 6);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RealFrameTest, ThePlotPagesGroupButtonOpensTheEditorsTyGroupDialog) {
    ASSERT_TRUE(RecordOneOpenTrigger("RG", 300));
    int groupDialogs = 0;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kTyGroupDlgId, [&](CDialog& d) {
        ++groupDialogs;
        plat::PressDialogButton(d, IDCANCEL);
    });
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        dlg.GetTabCtrl()->Choose(1);
        auto* button = dynamic_cast<CButton*>(dlg.GetPage(1)->GetDlgItem(kTyGroupButton));
        ASSERT_NE(button, nullptr);
        button->Click();
        plat::PressDialogButton(d, IDCANCEL);
    });
    Command(kCmdDisplaySettings);
    EXPECT_EQ(groupDialogs, 1);
}

TEST_F(RealFrameTest, AClickAfterAPagePrintSelectsThePaneTheScreenShowsThere) {
    // The page is drawn by the view in 0.1 mm: afterwards the panes must stand where the
    // screen shows them again, before any repaint, or a click picks the pane whose printed
    // rectangle covers the point.
    ASSERT_TRUE(RecordOneOpenTrigger("RQ", 300));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    ASSERT_GE(multi->CountPanes(), 3);
    multi->SelectPane(1);
    std::vector<RECT> shown(static_cast<std::size_t>(multi->CountPanes()));
    for (int i = 0; i < multi->CountPanes(); ++i) multi->GetPane(i)->GetPaneRect(&shown[i]);
    PRINTDLG defaults;
    plat::GetPrinterDeviceDefaults(&defaults);
    const DEVNAMES savedNames = *defaults.hDevNames;
    const DEVMODE savedMode = *defaults.hDevMode;
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", dataDir.File("view.pdf")}, DEVMODE{});
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataPrint);
    plat::SelectPrinter(savedNames, savedMode);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    for (int i = 0; i < multi->CountPanes(); ++i) {
        RECT now;
        multi->GetPane(i)->GetPaneRect(&now);
        EXPECT_TRUE(IsSameRect(now, shown[i])) << i;
    }
    const POINT centre = Centre(shown[2]);
    DisplayNotice press;
    press.code = kNoticeLeftDown;
    press.lParam = static_cast<LPARAM>((centre.y << 16) | (centre.x & 0xFFFF));
    multi->OnMessage(press);
    EXPECT_EQ(multi->GetSelectedIndex(), 2);
}

TEST_F(RealFrameTest, DataPrintWritesAOnePagePdfAndTheCsvCommandItsFile) {
    ASSERT_TRUE(RecordOneOpenTrigger("RP", 300));
    PaintNow();
    PRINTDLG defaults;
    plat::GetPrinterDeviceDefaults(&defaults);
    const DEVNAMES savedNames = *defaults.hDevNames;
    const DEVMODE savedMode = *defaults.hDevMode;
    const std::string pdf = dataDir.File("view.pdf");
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", pdf}, DEVMODE{});
    const std::string csv = dataDir.File("view.csv");
    plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
        if (request.kind == plat::CommonDialogKind::kFileSave) request.paths = {csv};
        return true;
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataPrint);
    Command(kCmdDataCsvAll);
    plat::SelectPrinter(savedNames, savedMode);
    // The print into a file says where the file went; the CSV output shows nothing.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "PDFファイルに印刷しました。 " + pdf);
    const std::string pdfBytes = mvxtest::ReadBytes(pdf);
    EXPECT_EQ(pdfBytes.rfind("%PDF", 0), 0u);
    if (const char* folder = std::getenv("MVX_SCREENSHOTS"); folder != nullptr && *folder != '\0')
        mvxtest::WriteBytes(std::string(folder) + "/real-frame-print.pdf", pdfBytes);
    const std::string csvBytes = mvxtest::ReadBytes(csv);
    EXPECT_NE(csvBytes.find(','), std::string::npos);

    // The page carries the traces the screen shows, not only the frame and the texts.
    auto polylines = [this](CRecordingDC& dc) {
        View()->OnDraw(&dc);
        int count = 0;
        for (const auto& call : dc.calls()) count += call.op == "Polyline" ? 1 : 0;
        return count;
    };
    CRecordingDC screen(DC_KIND_SCREEN);
    CRecordingDC page(DC_KIND_PRINTER, 2100, 2970, 254);
    const int shown = polylines(screen);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(polylines(page), shown);

    // At 0.1 mm per unit every text of the page, time labels and channel scales included, has
    // the print's character height of 2.4 mm, not the screen's 12 units.
    int texts = 0;
    for (const auto& call : page.calls()) {
        if (call.op != "TextOut") continue;
        ++texts;
        EXPECT_GE(std::abs(call.font.lfHeight), 24) << call.text;
    }
    EXPECT_GT(texts, 10);
}

TEST_F(RealFrameTest, APaneSwitchedToConstantBandwidthOrdersDrawsTheRunUpsOrders) {
    CTrackOrderGraph* pane = RunUpOrderPane("RO");
    ASSERT_NE(pane, nullptr);
    ASSERT_GT(pane->Steps().Count(), 3);
    CRecordingDC dc;
    pane->Draw(&dc, 0);
    std::size_t points = 0;
    bool notAvailable = false;
    for (const auto& call : dc.calls()) {
        if (call.op == "Polyline") points = std::max(points, call.points.size());
        notAvailable = notAvailable || call.text == kTrackNotAvailableText;
    }
    EXPECT_GT(points, 20u);
    EXPECT_FALSE(notAvailable);
    // Order 1 is the highest line of the shown step.
    const TrackStep& step = pane->Steps().steps[pane->FindStepByValue(pane->GetTimePosition())];
    int best = 1;
    for (int k = 1; k < step.lineCount; ++k)
        if (step.spectrum[k] > step.spectrum[best]) best = k;
    EXPECT_EQ(best, 1);
    SaveScreenshot("real-frame-order-spectrum.png");
}

// The walk a user makes: the pane kind picked in the tool bar's graph combo and every analysis
// field typed or chosen on the parameter dialog's analysis page, nothing written into the pane.
TEST_F(RealFrameTest, AnOrderPaneSetUpThroughTheParameterDialogDrawsTheRunUp) {
    ASSERT_TRUE(RecordOneOpenTrigger("EP", 3000));
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(WriteRunUp(&tacho, &signal));
    // The multi view from the View menu and its second pane clicked, which fills the combo.
    Command(kCmdViewMulti);
    PaintNow();
    auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    multi->SelectPane(1);
    PaintNow();
    CComboBox& kinds = frame->m_wndViewEditBar.graphCombo;
    auto choose = [](CComboBox* combo, auto match) {
        for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i)
            if (match(i)) {
                combo->Choose(i);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(choose(&kinds, [&](int i) { return kinds.GetLBText(i) == "定幅T 回転次数比"; }));
    auto* pane = dynamic_cast<CTrackOrderGraph*>(multi->GetPane(1));
    ASSERT_NE(pane, nullptr);

    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        CWnd* page = static_cast<CGraphSettingsDlg&>(d).GetPage(3);
        auto combo = [&](int id) { return dynamic_cast<CComboBox*>(page->GetDlgItem(id)); };
        auto byData = [&](int id, std::intptr_t data) {
            CComboBox* c = combo(id);
            return choose(c, [&](int i) { return static_cast<std::intptr_t>(c->GetItemData(i)) == data; });
        };
        auto byText = [&](int id, const char* text) {
            CComboBox* c = combo(id);
            return choose(c, [&](int i) { return c->GetLBText(i) == text; });
        };
        EXPECT_TRUE(byData(kTrackChannelCombo, signal->chanIndex));
        EXPECT_TRUE(byData(kTrackRotationChannelCombo, tacho->chanIndex));
        EXPECT_TRUE(byText(kTrackSourceUnitCombo, "ﾊﾟﾙｽ"));
        EXPECT_TRUE(byText(kTrackEdgeCombo, "立上り"));
        EXPECT_TRUE(byText(kTrackAmplitudeCombo, "0-P"));
        for (const auto& [id, text] :
             {std::pair{kTrackThresholdEdit, "0.5"}, std::pair{kTrackPulsesEdit, "4"},
              std::pair{kTrackRangeStartEdit, "1000"}, std::pair{kTrackRangeEndEdit, "5000"},
              std::pair{kTrackRangeStepEdit, "50"}})
            page->GetDlgItem(id)->SetWindowText(text);
        // Then the order cursors on their own tab: leaving the analysis tab stores it.
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        dlg.GetTabCtrl()->Choose(2);
        EXPECT_EQ(dlg.GetCurrentTab(), 2);
        const char* orders[] = {"1", "4", "3", "5"};
        for (int row = 0; row < 4; ++row)
            dlg.GetPage(2)->GetDlgItem(kTrackCursorRows[row].position)->SetWindowText(orders[row]);
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdParameterSettings);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(boxes.boxes().empty());
    PaintNow();

    ASSERT_GT(pane->Steps().Count(), 10);
    const int shown = pane->FindStepByValue(pane->GetTimePosition());
    ASSERT_GE(shown, 0);
    EXPECT_GT(pane->Steps().steps[shown].lineCount, 1);
    CRecordingDC dc;
    pane->Draw(&dc, 0);
    std::size_t points = 0;
    for (const auto& call : dc.calls())
        if (call.op == "Polyline") points = std::max(points, call.points.size());
    EXPECT_GT(points, 5u);
    EXPECT_EQ(double{pane->GetSettings()->orderCursors[1].position}, 4.0);

    // The other kinds of the same family take the same tab the same way.
    for (const char* kind : {"定幅T rpmﾄﾗｯｷﾝｸﾞ", "定幅T ｶﾗｰｺﾝﾀｰ", "定幅T ｷｬﾝﾍﾞﾙ"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(choose(&kinds, [&](int i) { return kinds.GetLBText(i) == kind; }));
        auto* other = dynamic_cast<CTrack2DPane*>(multi->GetPane(1));
        ASSERT_NE(other, nullptr);
        Command(kCmdParameterSettings);
        PaintNow();
        EXPECT_GT(other->Steps().Count(), 10);
        EXPECT_EQ(double{other->GetSettings()->rangeStep}, 50.0);
    }
    EXPECT_EQ(dialogs.asked().size(), 4u);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RealFrameTest, TheTimeSliderReachesTheFirstAndLastStepOfATrackingRange) {
    // 2000 to 5000 rpm by 500: the slider's two ends show the range's two ends.
    CTrackOrderGraph* pane = RunUpOrderPane("SL");
    ASSERT_NE(pane, nullptr);
    ASSERT_GE(pane->Steps().Count(), 7);
    CTimeToolBar& bar = frame->m_wndTimeBar;
    const TrackStepList& steps = pane->Steps();
    auto shown = [&] { return steps.steps[pane->FindStepByValue(pane->GetTimePosition())].value; };
    bar.OnSliderScroll(SB_BOTTOM, 0);
    plat::PumpMessages();
    EXPECT_NEAR(shown(), steps.steps[steps.Count() - 1].value, 1.0);
    bar.OnSliderScroll(SB_TOP, 0);
    plat::PumpMessages();
    EXPECT_NEAR(shown(), steps.steps[0].value, 1.0);
    bar.OnSliderScroll(SB_LINERIGHT, 0);
    plat::PumpMessages();
    EXPECT_NEAR(shown(), steps.steps[1].value, 1.0);
}

TEST_F(RealFrameTest, ACampbellPaneOnARecordedRunUpDrawsCirclesAndItsFrameMovesAnOrderPane) {
    ASSERT_TRUE(RecordOneOpenTrigger("RK", 3000));
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(WriteRunUp(&tacho, &signal));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    // An order pane that follows the tracking range in pane 0, the Campbell pane in pane 1.
    multi->SetSelectedIndex(0);
    multi->ChangePaneType(kAnalysisCbTrack2D, 0);
    auto* orders = dynamic_cast<CTrackOrderGraph*>(multi->GetPane(0));
    ASSERT_NE(orders, nullptr);
    SetRunUpAnalysis(orders->GetSettings(), tacho->chanIndex, signal->chanIndex);
    orders->GetSettings()->trackSyncOff = 0;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdParameterSettings);
    multi->SetSelectedIndex(1);
    multi->ChangePaneType(kAnalysisCbTrackCampbell, 1);
    auto* pane = dynamic_cast<CTrackCampbellGraph*>(multi->GetPane(1));
    ASSERT_NE(pane, nullptr);
    SetRunUpAnalysis(pane->GetSettings(), tacho->chanIndex, signal->chanIndex);
    Command(kCmdParameterSettings);
    EXPECT_TRUE(boxes.boxes().empty());
    PaintNow();
    ASSERT_GT(pane->Steps().Count(), 3);
    CRecordingDC dc;
    pane->Draw(&dc, 0);
    int circles = 0;
    bool notAvailable = false;
    for (const auto& call : dc.calls()) {
        circles += call.op == "Ellipse" && call.brush.lbStyle == BS_NULL;
        notAvailable = notAvailable || call.text == kTrackNotAvailableText;
    }
    // Orders 1 to 3 at every step at least.
    EXPECT_GE(circles, 3 * pane->Steps().Count());
    EXPECT_FALSE(notAvailable);
    SaveScreenshot("real-frame-campbell.png");

    // "Frame" dragged onto the third step: the order pane shows that step.
    DragFrameToThirdStepAndCheck(pane, orders);
}

TEST_F(RealFrameTest, TheContourAndRpmPanesLeadAnOrderPaneAndWriteTheirMatrices) {
    ASSERT_TRUE(RecordOneOpenTrigger("RK", 3000));
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(WriteRunUp(&tacho, &signal));
    if (ChanInfo* info = CurrentManager()->GetChanInfo(signal->chanInfoIndex)) info->decimalPoint = 3;
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    // The order pane follows the tracking range in pane 0; the contour and the rpm-track pane.
    const int kinds[] = {kAnalysisCbTrack2D, kAnalysisCbTrackContour, kAnalysisCbTrackRpm};
    for (int i = 0; i < 3; ++i) {
        multi->SetSelectedIndex(i);
        multi->ChangePaneType(kinds[i], i);
        auto* pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << kinds[i];
        SetRunUpAnalysis(pane->GetSettings(), tacho->chanIndex, signal->chanIndex);
        pane->GetSettings()->trackSyncOff = 0;
        for (int k = 0; k < 3; ++k) pane->GetSettings()->orderCursors[k].position = k + 1.0;
        Command(kCmdParameterSettings);
    }
    EXPECT_TRUE(boxes.boxes().empty());
    PaintNow();
    SaveScreenshot("real-frame-contour-rpm.png");
    auto* orders = dynamic_cast<CTrackOrderGraph*>(multi->GetPane(0));
    ASSERT_NE(orders, nullptr);
    const char* names[] = {"RK_0000_M000.CB-T-Contour.ch2.CSV", "RK_0000_M000.CB-T-Track.ch2.CSV"};
    for (int i = 1; i < 3; ++i) {
        auto* pane = dynamic_cast<CTrackContourRpmGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->Steps().Count(), 3);
        // The contour paints its map in level colours inside the plot, the rpm-track pane its
        // curves; neither says it cannot be drawn. The cursors stand over both.
        CRecordingDC dc;
        pane->Draw(&dc, 0);
        RECT plot;
        pane->GetPlotRect(&plot);
        const bool said = std::any_of(dc.calls().begin(), dc.calls().end(),
                                      [](const auto& call) { return call.text == kTrackNotAvailableText; });
        auto levelColour = [](COLORREF c) {
            for (int k = 0; k < kLevelColourCount; ++k)
                if (LevelColourTable(k) == c) return true;
            return false;
        };
        const bool painted = std::any_of(dc.calls().begin(), dc.calls().end(), [&](const auto& call) {
            return call.op == "FillSolidRect" && levelColour(call.color) && call.rect.right > plot.left &&
                   call.rect.left < plot.right && call.rect.top < plot.bottom && call.rect.bottom > plot.top;
        });
        const bool curves = std::any_of(dc.calls().begin(), dc.calls().end(), [&](const auto& call) {
            return call.op == "Polyline" && call.points.size() > 8 && call.points.front().x >= plot.left &&
                   call.points.back().x <= plot.right;
        });
        EXPECT_FALSE(said);
        EXPECT_EQ(painted, !pane->IsRpmTrack());
        EXPECT_TRUE(curves || !pane->IsRpmTrack());
        DragFrameToThirdStepAndCheck(pane, orders);
        if (pane->IsRpmTrack()) {
            // Order 1 at the cursor's step, within the engine's run-up band.
            const double v = std::strtod(pane->TraceReadout(0).c_str(), nullptr);
            EXPECT_GT(v, 1.0 * std::pow(10.0, -1.6 / 20.0));
            EXPECT_LT(v, 1.02);
        }
        // Data > CSV > all data writes the matrix under the name the pane proposes.
        multi->SetSelectedIndex(i);
        const std::string csv = dataDir.File(i == 1 ? "contour.csv" : "rpm.csv");
        std::string proposed;
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            proposed = request.initialName;
            if (request.kind == plat::CommonDialogKind::kFileSave) request.paths = {csv};
            return true;
        });
        Command(kCmdDataCsvAll);
        EXPECT_EQ(proposed, names[i - 1]);
        const std::string text = mvxtest::ReadBytes(csv);
        EXPECT_NE(text.find(",次数\r\nrpm,"), std::string::npos) << names[i - 1];
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ of a recorded run-up answered as a user answers its dialogs (ch1's pulses, 4 a
// turn, ch2 at highest order 12.5), then a constant-ratio contour pane and a constant-ratio
// rpm-track pane on the resampled channel, set up by the parameter dialog: the map paints the
// bands of orders 1 to 3 in the colours of 1.0, 0.5 and 0.25 at every step and nothing at
// order 5; the rpm-track pane reads the same levels at "Frame".
TEST_F(RealFrameTest, ConstantRatioPanesOnAResampledRecordingShowItsOrderBandsAndLevels) {
    ASSERT_TRUE(RecordOneOpenTrigger("RC", 3000));
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(WriteRunUp(&tacho, &signal));
    if (ChanInfo* info = CurrentManager()->GetChanInfo(signal->chanInfoIndex)) info->decimalPoint = 3;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kResamplingDlgId, [&](CDialog& d) {
        CResamplingPage& page = static_cast<CResamplingDlg&>(d).GetPage();
        SelectComboData(DlgItem<CComboBox>(&page, kResampPulseCombo), tacho->chanIndex, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampPulseCombo, CBN_SELCHANGE), 0);
        page.SetDlgItemText(kResampLevelEdit, "0.5");
        page.SetDlgItemText(kResampPerRevEdit, "4");
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampAdd, BN_CLICKED), 0);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kResamplingChanDlgId, [&](CDialog& d) {
        SelectComboData(DlgItem<CComboBox>(&d, kResampChanCombo), signal->chanIndex, 0);
        SelectComboData(DlgItem<CComboBox>(&d, kResampOrderCombo), 1250, 0);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdResampling);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    const std::int32_t record = MakeResampledChannelId(signal->chanIndex);
    ASSERT_GE(CurrentManager()->FindResampledData(record), 0);
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    const int kinds[] = {kAnalysisCrTrackContour, kAnalysisCrTrackRpm};
    CTrackContourRpmGraph* panes[2] = {};
    for (int i = 0; i < 2; ++i) {
        multi->SetSelectedIndex(i);
        multi->ChangePaneType(kinds[i], i);
        panes[i] = dynamic_cast<CTrackContourRpmGraph*>(multi->GetPane(i));
        ASSERT_NE(panes[i], nullptr) << kinds[i];
        TrackGraphSettings* s = panes[i]->GetSettings();
        s->analysisChannel = record;
        s->rangeStart = 1000.0;
        s->rangeEnd = 5000.0;
        s->rangeStep = 250.0;
        s->orderResolution = 2;
        s->amplitudeType = 1;
        for (int k = 0; k < 3; ++k) s->orderCursors[k].position = k + 1.0;
        Command(kCmdParameterSettings);
    }
    EXPECT_TRUE(boxes.boxes().empty());
    // The map on fixed axes: rotation 1000 .. 5000, orders 0 .. 10, level 0 .. 2 linear.
    TrackGraphSettings* s = panes[0]->GetSettings();
    s->zAxis = TrackAxis{0, 1000.0, 5000.0, 400.0, 10, 0, {}};
    s->xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
    s->yAxis = TrackAxis{0, 0.0, 2.0, 0.2, 10, 0, {}};
    s->gridHidden = 1;
    PaintNow();
    SaveScreenshot("real-frame-cr-contour.png");
    const TrackStepList& steps = panes[0]->Steps();
    ASSERT_EQ(steps.Count(), 17);
    RECT client{};
    View()->GetClientRect(&client);
    CImageDC image(client.right, client.bottom);
    ASSERT_NO_FATAL_FAILURE(Picture(image));
    RECT plot;
    panes[0]->GetPlotRect(&plot);
    auto nearColour = [](COLORREF got, int index) {
        for (int k = index - 1; k <= index + 1; ++k)
            if (got == LevelColourTable(std::clamp(k, 0, kLevelColourCount - 1))) return true;
        return false;
    };
    const struct {
        double order;
        int colour;
    } rows[] = {{1.0, 104}, {2.0, 52}, {3.0, 26}, {5.0, 0}};
    for (int k = 0; k + 1 < steps.Count(); ++k) {
        int x = 0;
        ASSERT_TRUE(ZToPixel(s->zAxis, plot, steps.steps[k].value, &x));
        for (const auto& r : rows) {
            const int y = plot.bottom - static_cast<int>(r.order * (plot.bottom - plot.top) / 10.0);
            EXPECT_TRUE(nearColour(image.GetPixel(x + 1, y), r.colour))
                << steps.steps[k].value << " rpm, order " << r.order;
        }
    }
    // "Frame" on a middle step: orders 1 to 3 at their levels.
    CTrackContourRpmGraph* rpm = panes[1];
    ASSERT_EQ(rpm->Steps().Count(), 17);
    rpm->GetSettings()->zCursors[0].position = rpm->Steps().steps[8].value;
    const double levels[] = {1.0, 0.5, 0.25};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::strtod(rpm->TraceReadout(k).c_str(), nullptr), levels[k], 0.01 * levels[k]) << k;
}

TEST_F(RealFrameTest, AFrequencyContourPaneShowsRisingRidgesLeadsAnOrderPaneAndWritesItsMatrix) {
    ASSERT_TRUE(RecordOneOpenTrigger("RK", 3000));
    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
    ASSERT_TRUE(WriteRunUp(&tacho, &signal));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    const int kinds[] = {kAnalysisCbTrack2D, kAnalysisFreqTrackContour};
    for (int i = 0; i < 2; ++i) {
        multi->SetSelectedIndex(i);
        multi->ChangePaneType(kinds[i], i);
        auto* pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << kinds[i];
        SetRunUpAnalysis(pane->GetSettings(), tacho->chanIndex, signal->chanIndex);
        pane->GetSettings()->trackSyncOff = 0;
        Command(kCmdParameterSettings);
    }
    EXPECT_TRUE(boxes.boxes().empty());
    auto* contour = dynamic_cast<CTrackContourRpmGraph*>(multi->GetPane(1));
    ASSERT_NE(contour, nullptr);
    // A logarithmic frequency axis from the pane's own lin/log combo.
    TrackGraphSettings* s = contour->GetSettings();
    ASSERT_GT(contour->Steps().Count(), 3);
    s->xAxis = TrackAxis{1, 1.0, 1000.0, 3.0, 3, 0, {}};
    PaintNow();
    SaveScreenshot("real-frame-freq-contour.png");
    // Order 1's ridge rises with the rotation: its line at the last step lies above the first's.
    const TrackStepList& steps = contour->Steps();
    auto peakLine = [](const TrackStep& step) {
        return static_cast<int>(std::max_element(step.spectrum + 1, step.spectrum + step.lineCount) -
                                step.spectrum);
    };
    EXPECT_GT(peakLine(steps.steps[steps.Count() - 1]), peakLine(steps.steps[0]) + 3);
    auto* orders = dynamic_cast<CTrackOrderGraph*>(multi->GetPane(0));
    ASSERT_NE(orders, nullptr);
    DragFrameToThirdStepAndCheck(contour, orders);
    // Data > CSV > all data: the matrix in Hz under the proposed name.
    multi->SetSelectedIndex(1);
    const std::string csv = dataDir.File("freq-contour.csv");
    std::string proposed;
    plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
        proposed = request.initialName;
        if (request.kind == plat::CommonDialogKind::kFileSave) request.paths = {csv};
        return true;
    });
    Command(kCmdDataCsvAll);
    EXPECT_EQ(proposed, "RK_0000_M000.Freq-T-Contour.ch2.CSV");
    const std::string text = mvxtest::ReadBytes(csv);
    EXPECT_NE(text.find(",周波数(Hz)\r\nrpm,0,"), std::string::npos);
    EXPECT_NE(text.find("ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),"), std::string::npos);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RealFrameTest, AnOrderPaneTakesACursorDragTheCsvCommandAndARangeBarDrag) {
    CTrackOrderGraph* pane = RunUpOrderPane("RK");
    ASSERT_NE(pane, nullptr);
    TrackGraphSettings* s = pane->GetSettings();
    s->orderCursors[2].hidden = 0;
    s->orderCursors[2].position = 4.0;
    PaintNow();
    RECT plot{};
    pane->GetPlotRect(&plot);
    const double x0 = s->xAxis.minimum, x1 = s->xAxis.maximum;
    auto column = [&](double order) {
        return plot.left +
               static_cast<int>(std::trunc((order - x0) / ((x1 - x0) / (plot.right - plot.left))));
    };
    const int mid = (plot.top + plot.bottom) / 2;
    Drag(POINT{column(4.0), mid}, POINT{column(2.0) + 1, mid});
    EXPECT_EQ(double{s->orderCursors[2].position}, 2.0);
    // The cursor table's level of order 2 is its amplitude.
    auto textsIn = [&](const RECT& cell) {
        CRecordingDC dc;
        pane->Draw(&dc, 0);
        std::vector<std::string> out;
        for (const auto& call : dc.calls())
            if (call.op == "TextOut" && !call.points.empty() && call.points[0].y == cell.top &&
                call.points[0].x >= cell.left && call.points[0].x <= cell.right)
                out.push_back(call.text);
        return out;
    };
    ASSERT_GT(pane->layout().cursorTableBoxes.size(), 2u * 5 + 3);
    const std::vector<std::string> row = textsIn(pane->layout().cursorTableBoxes[2 * 5 + 3]);
    std::string shown;
    for (const std::string& text : row) shown += "[" + text + "]";
    // 0.5 within the engine's run-up band (-1.6 dB .. +2 %).
    EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const std::string& text) {
        const double v = std::strtod(text.c_str(), nullptr);
        return v >= 0.5 * std::pow(10.0, -1.6 / 20.0) && v <= 0.51;
    })) << shown;

    // Data > CSV > all data: the file named in the save dialog, proposed by the pane.
    const std::string csv = dataDir.File("orders.csv");
    std::string proposed;
    {
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            proposed = request.initialName;
            if (request.kind == plat::CommonDialogKind::kFileSave) request.paths = {csv};
            return true;
        });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdDataCsvAll);
        EXPECT_TRUE(boxes.boxes().empty());
    }
    EXPECT_EQ(proposed, "RK_0000_M000.CB-T-2D.ch2.CSV");
    EXPECT_NE(mvxtest::ReadBytes(csv).find("次数,ﾃﾞｰﾀ,単位\r\n"), std::string::npos);

    // The range bar shown by its command, its start handle dragged from 2000 to about 3000 rpm:
    // the read-out shows the range in the analysis direction.
    Command(kCmdTimeRangeBar);
    ASSERT_EQ(+s->zRangeBarOff, 0);
    s->rangeSelStart = s->rangeSelEnd = 2000.0;
    PaintNow();
    const RECT bar = pane->layout().rangeBar;
    const int y = (bar.top + bar.bottom) / 2;
    const double first = s->rangeSelStart;
    Drag(POINT{pane->RotationToPixel(first), y}, POINT{pane->RotationToPixel(3000.0), y});
    EXPECT_NEAR(double{s->rangeSelStart}, 3000.0, 3000.0 / (plot.right - plot.left) + 1e-9);
    EXPECT_EQ(double{s->rangeSelEnd}, first);
    const std::vector<std::string> range = textsIn(pane->layout().rangeBox[0]);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0].rfind("2000<->", 0), 0u) << range[0];
    EXPECT_NE(range[0].find("rpm"), std::string::npos) << range[0];
    SaveScreenshot("real-frame-order-cursors.png");
}

TEST_F(RealFrameTest, AFrequencyTrackingPaneFollowsAndLeadsTheSpectrumPanesCursor) {
    CTrackOrderGraph* pane = RunUpOrderPane("RF", kAnalysisFreqTrack2D);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsFrequency());
    ASSERT_GT(pane->Steps().Count(), 3);
    auto* multi = dynamic_cast<CMultiView*>(Views()->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    // The third pane, an FFT-2D graph, analyses ch2 as well.
    ChooseSpectrumChannel(multi, 2, "ch2");
    auto* fft = dynamic_cast<CFft2DGraph*>(multi->GetPane(2));
    ASSERT_NE(fft, nullptr);
    // Its frame at one second into the record.
    double second = 1000.0;
    fft->HandleNotice(DisplayNotice{nullptr, kNoticeTimePosition, reinterpret_cast<WPARAM>(&second), 0});
    PaintNow();
    ASSERT_GT(fft->ResultSet().displayCount, 1);
    TrackGraphSettings* s = pane->GetSettings();
    s->cursorSyncOff = 0;
    s->orderCursors[0].hidden = 0;
    s->orderCursors[0].position = 100.0;
    fft->settings().cursorSyncOff = 0;
    fft->settings().pickup[0].hidden = 0;
    fft->settings().pickup[0].position = 1.0e7;  // beyond its axis: a tab to grab
    PaintNow();

    // Dragged in the tracking pane, the spectrum pane's cursor follows in Hz.
    RECT plot{};
    pane->GetPlotRect(&plot);
    const double x0 = s->xAxis.minimum, x1 = s->xAxis.maximum;
    auto column = [&](double hz) {
        return plot.left + static_cast<int>(std::trunc((hz - x0) / ((x1 - x0) / (plot.right - plot.left))));
    };
    const int mid = (plot.top + plot.bottom) / 2;
    Drag(POINT{column(100.0), mid}, POINT{column(300.0) + 1, mid});
    const double moved = s->orderCursors[0].position;
    EXPECT_NEAR(moved, 300.0, pane->LineSpacing());
    EXPECT_NEAR(double{fft->settings().pickup[0].position}, moved, 0.5 * moved);
    EXPECT_LT(double{fft->settings().pickup[0].position}, 1.0e6);

    // Dragged in the spectrum pane, the tracking pane's cursor follows onto its own lines.
    fft->settings().pickup[0].position = 1.0e7;
    PaintNow();
    ASSERT_FALSE(fft->cursors().rightTabs().empty());
    RECT fftPlot{};
    fft->GetPlotRect(&fftPlot);
    Drag(Centre(fft->cursors().rightTabs()[0].rect),
         POINT{(fftPlot.left + fftPlot.right) / 2, fftPlot.bottom - 5});
    const double led = fft->settings().pickup[0].position;
    ASSERT_LT(led, 1.0e6);
    EXPECT_NEAR(double{s->orderCursors[0].position}, led, pane->LineSpacing());
    EXPECT_NE(double{s->orderCursors[0].position}, moved);
    SaveScreenshot("real-frame-freq-track.png");
}

}  // namespace
