// The FFT-3D view's strip print on the recording DC of a printer over hand-made frames: frames
// placed by their time on the time marks, the strip's end at the data length, frequency labels
// in one form, the header's FFT-3D block; and notices 38 and 39 on the view itself.
#include "graph/spectrum/fft3d_print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/core/print_fakes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "platform/gui/dialog.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"
#include "support/recording_dc_query.h"

namespace {

using spectrumtest::Fixture;

// Frames every 500 ms of 11 lines, line 2 at 0.5.
struct Frames {
    explicit Frames(int count) {
        store.assign(static_cast<std::size_t>(count) * 11, 0.0f);
        for (int k = 0; k < count; ++k) {
            store[k * 11 + 2] = 0.5f;
            SpectrumFrame f;
            f.time = 500.0f * k;
            f.count = 11;
            list.push_back(f);
        }
        for (int k = 0; k < count; ++k) list[k].values = store.data() + k * 11;
    }
    std::vector<float> store;
    std::vector<SpectrumFrame> list;
};

class Fft3DPrintJobTest : public ::testing::Test {
protected:
    Fft3DPrintJobTest() : fx(100) {
        s.freqAxis = SpectrumAxis{{0, 0}, 0, 0.0, 10000.0, 1000.0, 10, 0, {}};
        s.ampAxis = SpectrumAxis{{0, 0}, 0, 0.0, 1.0, 0.1, 10, 0, {}};
        s.timeAxis = SpectrumAxis{{0, 0}, 0, 0.0, 5000.0, 500.0, 10, 0, {}};
        s.colour3dOff = 1;
        s.plotLine.colour = RGB(0, 0, 255);
        s.plotLine.style = PS_SOLID;
        s.plotLine.width = 1;
        s.analysis.channel = spectrumtest::kAnalog;
        s.analysis.lines = 400;
        s.analysis.window = 2;
        s.analysis.unit = 2;
        s.analysis.overlap = 75;
        s.acOff = 1;
        fx.dm.dataLength = 5000.0;
    }
    int Begin(int width) {
        job.SetViewName("FFT-3D");
        job.SetPrintParameters(&s, 1000.0, static_cast<int>(frames.list.size()), frames.list.data(), 1.0, 1.0,
                               1.0);
        RECT page{0, 0, width, 2870};
        return job.BeginPrinting(kFft3DLongPrintDocName, &pd, &page) ? pd.nToPage : 0;
    }
    static std::map<std::string, POINT> Texts(const CRecordingDC& dc) { return mvxtest::TextOrigins(dc); }

    Fixture fx;
    SpectrumGraphSettings s{};
    Frames frames{11};
    CFft3DPrintJob job;
    PRINTDLG pd;
};

TEST_F(Fft3DPrintJobTest, FramesStandOnTheirTimesAndTheStripEndsAtTheDataLength) {
    // 1000 units of time (the last frame at 5000 ms, 5 ms a unit) and 1000 of amplitude: 2650.
    ASSERT_EQ(Begin(1000), 3);
    RECT last;
    job.GetPageRect(&last, 2, 3);
    EXPECT_EQ(last.right, 1000 + 1000 + 770 - 999 * 2);
    CRecordingDC dc{DC_KIND_PRINTER, 1000, 2870, 254};
    job.PrintPageBody(&dc, 0, 3);
    const auto at = Texts(dc);
    // Marks every 500 ms: the 1000 ms frame's base line on the mark "1000".
    ASSERT_TRUE(at.count("1000"));
    EXPECT_EQ(at.at("1000").x + 24, 970);
    EXPECT_TRUE(at.count("[msec]"));
    std::vector<int> bases;
    for (const auto& c : dc.calls())
        if (c.op == "Polyline" && c.points.size() > 2) bases.push_back(c.points[0].x);
    EXPECT_EQ(bases, (std::vector<int>{970, 870, 770}));  // last to first, those on the page
    // Frequencies by the axis's division: every label in kHz.
    for (const char* text : {"0kHz", "1kHz", "5kHz", "10kHz"}) EXPECT_TRUE(at.count(text)) << text;
}

TEST_F(Fft3DPrintJobTest, HeaderListsTheChannelResolutionWindowUnitAndOverlap) {
    ChanInfo* info = fx.dm.GetChanInfo(fx.Data().chanInfoIndex);
    std::strcpy(info->name, "A channel name of thirty-one b");  // 30 bytes
    std::strcpy(info->unit, "Pa");
    s.acOff = 0;
    s.analysis.density = 1;
    ASSERT_GT(Begin(2000), 0);
    CRecordingDC dc{DC_KIND_PRINTER, 2000, 2870, 254};
    job.DrawHeader(&dc);
    RECT area;
    job.GetHeaderAreaRect(&area);
    const std::map<std::pair<int, int>, std::string> rows = mvxtest::TextsByRow(dc, area.top, 24);
    EXPECT_EQ(rows.at({0, 0}).substr(0, 10), "FFT-3D(PSD");
    EXPECT_TRUE(rows.count({2, 132}));
    EXPECT_EQ(rows.at({13, 0}), "ch1");
    EXPECT_EQ(rows.at({13, 72}), "A channel name of thirty-one (AC");  // cut to 29, then "(AC"
    EXPECT_EQ(rows.at({14, 72}).substr(0, 3), "Pa ");
    EXPECT_EQ(rows.at({15, 72}).substr(0, 6), "1kHz  ");
    EXPECT_EQ(rows.at({17, 0}), "分解能    ");
    EXPECT_EQ(rows.at({17, 132}), "1/400      ");
    EXPECT_EQ(rows.at({18, 132}), "ﾌﾗｯﾄﾄｯﾌﾟ   ");
    EXPECT_EQ(rows.at({19, 132}), "rms        ");
    EXPECT_EQ(rows.at({20, 0}), "ｵｰﾊﾞｰﾗｯﾌﾟ ");
    EXPECT_EQ(rows.at({20, 132}), "75%        ");
}

// The view on a hand-built channel, printing into a file through the fake printer.
class Fft3DPrintNoticeTest : public ::testing::Test {
protected:
    Fft3DPrintNoticeTest() : fx(4000) {
        g.SetRect(RECT{0, 0, 1000, 700});
        g.SetCharSize(SIZE{8, 16});
        g.settings().analysis.channel = spectrumtest::kAnalog;
        g.settings().analysis.lines = 25;
        fx.dm.dataLength = 4000.0;
        CRecordingDC dc;
        g.Draw(&dc, 0);
    }
    Fixture fx;
    CFft3DGraph g{"FFT-3D", 0, nullptr};
    printtest::FakePrinter printer;
};

TEST_F(Fft3DPrintNoticeTest, TheBatchNoticePrintsWithoutADialogAndABadScaleReturnsTheError) {
    ASSERT_FALSE(g.spectra().DisplayFrames().empty());
    plat::ScopedDialogResponder dialogs;
    int asked = 0, mode = -1;
    dialogs.On(kLongPrintDlgId, [&](CDialog& d) {
        ++asked;
        mode = dynamic_cast<CLongPrintDlg&>(d).GetMode();
        plat::PressDialogButton(d, IDCANCEL);
    });
    double scales[3] = {1.0, 1.0, 1.0};
    auto reply = reinterpret_cast<const GraphErrorRecord*>(g.HandleNotice(
        DisplayNotice{nullptr, kNoticeBatchLongPaperPrint, reinterpret_cast<WPARAM>(scales), 0}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->code, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(printer.log.events.front(), std::string("StartDoc ") + kFft3DLongPrintDocName);
    EXPECT_GT(printer.log.pagesEnded, 0);

    printer.log.events.clear();
    scales[1] = 0.0;
    reply = reinterpret_cast<const GraphErrorRecord*>(g.HandleNotice(
        DisplayNotice{nullptr, kNoticeBatchLongPaperPrint, reinterpret_cast<WPARAM>(scales), 0}));
    EXPECT_EQ(reply->code, kErrorLongPaperPrint);
    EXPECT_TRUE(printer.log.events.empty());

    // Notice 38 asks in mode 0; cancelled, it prints nothing.
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, kNoticeLongPaperPrint, 0, 0}), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(mode, kLongPrintFft3D);
    EXPECT_TRUE(printer.log.events.empty());
}

}  // namespace
