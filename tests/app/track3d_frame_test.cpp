// The constant-bandwidth tracking 3-D view through the real program window: a record whose first
// two channels are made a run-up, View > 定幅ﾄﾗｯｷﾝｸﾞ, the parameter dialog's OK, and the waterfall,
// the read-outs and the side panel that follow.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/mvx_view.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/tracking_print_job.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/printing.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

class Track3DFrameTest : public RoadTest {
protected:
    // The record's ch1 becomes a tacho of 4 pulses a turn and ch2 orders 1 to 3 (1.0, 0.5,
    // 0.25), 600 to 6000 rpm over the record.
    bool RecordRunUp(ChanData** tacho, ChanData** signal) {
        if (!RecordOneTrigger("T3", 3000) || (State() & kStateDataOpen) == 0) return false;
        *tacho = CurrentManager()->GetChanData(0);
        *signal = CurrentManager()->GetChanData(1);
        if (!*tacho || !*signal) return false;
        const double rate = 1000.0 / (*tacho)->deltaTime;
        const double seconds = (*tacho)->dtCount / rate;
        for (int i = 0; i < (*tacho)->dtCount && i < (*signal)->dtCount; ++i) {
            const double t = i / rate;
            const double turns = 10.0 * t + 90.0 * t * t / (2.0 * seconds);
            const double p = turns * 4.0;
            (*tacho)->Values()[i] = p - std::floor(p) < 0.5 ? 1.0f : 0.0f;
            (*signal)->Values()[i] =
                static_cast<float>(std::sin(2.0 * M_PI * turns) + 0.5 * std::sin(4.0 * M_PI * turns) +
                                   0.25 * std::sin(6.0 * M_PI * turns));
        }
        return true;
    }
    // The view on the run-up, set up through the parameter dialog's OK.
    CCbTrack3DGraph* ShowRunUp(ChanData* tacho, ChanData* signal) {
        Command(kCmdViewCbTrack3D);
        PaintNow();
        auto* g = dynamic_cast<CCbTrack3DGraph*>(Views()->GetCurrentView());
        if (!g) return nullptr;
        TrackGraphSettings* s = g->GetSettings();
        s->analysisChannel = signal->chanIndex;
        s->rotationSource.channel = tacho->chanIndex;
        s->rotationSource.inputKind = 0;
        s->rotationSource.threshold = 0.5;
        s->rotationSource.edge = 3;
        s->rotationSource.pulsesPerRev = 4.0;
        s->rangeStart = 1000.0;
        s->rangeEnd = 5000.0;
        s->rangeStep = 200.0;
        s->fftLines = 100;
        s->maxOrder = 10.0f;
        s->amplitudeType = 1;
        s->orderCursors[0].position = 1.0;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        Command(kCmdParameterSettings);
        PaintNow();
        return g;
    }
};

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

    // Every step stands in the box as one trace; order 1 is the highest line of each.
    s->colour3dOff = 1;
    CRecordingDC dc;
    g->Draw(&dc, 0);
    const Track3DGeometry geometry = g->Geometry();
    int traces = 0;
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.rop2 == R2_COPYPEN && call.points.size() > 5 &&
            call.clip.bottom <= geometry.Near().bottom + 2 && call.clip.top >= geometry.Depth().top - 1)
            ++traces;
    EXPECT_EQ(traces, g->Steps().Count());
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

TEST_F(Track3DFrameTest, TheLongPaperPrintOfTheViewsWithoutAJobSaysItIsNotAvailable) {
    ASSERT_TRUE(RecordOneTrigger("T4", 1000));
    plat::ScopedMessageBoxResponder boxes;
    for (UINT view : {kCmdViewCrTrack3D, kCmdViewFreqTrack3D}) {
        Command(view);
        PaintNow();
        Command(kCmdDataLongPrint);
        Command(kCmdBatchLongPrint);
    }
    ASSERT_EQ(boxes.boxes().size(), 4u);
    for (const auto& box : boxes.boxes()) EXPECT_EQ(box.text, kCommandNotBuiltText);
}

}  // namespace
