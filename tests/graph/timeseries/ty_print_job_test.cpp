// The T-Y long-paper print on the recording DC of a printer (one device pixel per 0.1 mm):
// the strip's layout, its pages, the header, the scales and the traces of each page.
#include "graph/timeseries/ty_print_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "data/util/date_text.h"
#include "graph/core/print_fakes.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "platform/message_box.h"
#include "platform/recording_dc.h"
#include "ty_fixture.h"

namespace {

using tytest::Analog;
using tytest::Digital;

class TyPrintJobTest : public ::testing::Test {
protected:
    TyPrintJobTest() {
        settings.groupIndex = 0;
        settings.viewStart = 0.0;
        settings.viewEnd = 5000.0;
        settings.msPerDiv = 500.0;
        settings.divisionCount = 10;
        job.SetPrintParameters(&settings, 1.0, 1.0);
    }
    // Three analog channels with a scale column, 10 s at 1 kHz.
    void ThreeChannels() {
        data.AddChannels({Analog(0, 10000), Analog(1, 10000), Analog(2, 10000)});
        data.SetDataLength(10000.0);
        data.AddGroup({{0, 5.0, -5.0}, {1, 10.0, 0.0}, {2}});
    }
    BOOL Begin(int width = 2000, int height = 2870) {
        RECT page{0, 0, width, height};
        return job.BeginPrinting(kMainTyLongPrintDocName, &pd, &page);
    }
    std::vector<const CRecordingDC::Call*> Texts(const std::string& text) const {
        std::vector<const CRecordingDC::Call*> found;
        for (const auto& call : dc.calls())
            if (call.op == "TextOut" && call.text == text) found.push_back(&call);
        return found;
    }

    tytest::TyDataManager data;
    TyGraphSettings settings;
    CTyPrintJob job;
    PRINTDLG pd;
    CRecordingDC dc{DC_KIND_PRINTER, 2000, 2870, 254};
};

TEST_F(TyPrintJobTest, StripStartPagesAndTheLastPagesEnd) {
    ThreeChannels();
    ASSERT_TRUE(Begin());
    EXPECT_EQ(job.GetStripStart(), 794);
    EXPECT_EQ(pd.nFromPage, 1);
    EXPECT_EQ(pd.nToPage, 2);
    EXPECT_EQ(pd.nCopies, 1);
    RECT first, last, scale, header;
    job.GetPageRect(&first, 0, 2);
    job.GetPageRect(&last, 1, 2);
    job.GetScaleAreaRect(&scale, 0, 2);
    job.GetHeaderRect(&header);
    // Band: 10 divisions of 1 cm ending 10 mm above the page area's bottom.
    EXPECT_EQ(first.left, 794);
    EXPECT_EQ(first.right, 1999);
    EXPECT_EQ(first.bottom, 2869 - 100);
    EXPECT_EQ(first.top, 2769 - 1000);
    EXPECT_EQ(last.left, 0);
    EXPECT_EQ(last.right, 895);
    EXPECT_EQ(scale.left, 650);
    EXPECT_EQ(scale.right, 794);
    EXPECT_EQ(header.left, 100);
    EXPECT_EQ(header.right, 650);
    EXPECT_EQ(header.top, first.top);
}

TEST_F(TyPrintJobTest, ANoScaleChannelHasNoColumnAndADigitalOneTakesOneWithoutAScale) {
    data.AddChannels({Analog(0, 100), Analog(1, 100), Digital(2, 100)});
    data.SetDataLength(100.0);
    data.AddGroup({{0, 5.0, -5.0}, {1, 10.0, 0.0, 1}, {2, 50.0, 20.0, 0, 0x5}});
    EXPECT_EQ(job.CountScaleColumns(), 2);
    ASSERT_TRUE(Begin());
    job.DrawChannelScales(&dc, 0, pd.nToPage);
    // One scale line in the first channel's colour, 24 units left of the strip start; the
    // digital channel's column stays empty.
    int axes = 0;
    for (const auto& call : dc.calls()) {
        if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].x == call.points[1].x) {
            ++axes;
            EXPECT_EQ(call.points[0].x, 650 + 96 - 24);
        }
    }
    EXPECT_EQ(axes, 1);
    // -5 .. 5 has its zero tick and text in the band's middle; the turned font.
    const auto zero = Texts("0");
    ASSERT_EQ(zero.size(), 1u);
    RECT band;
    job.GetPageRect(&band, 0, pd.nToPage);
    EXPECT_EQ(zero[0]->points[0].y, band.bottom - 500);
    EXPECT_EQ(zero[0]->font.lfEscapement, 900);
    EXPECT_EQ(Texts("-5").size(), 1u);
    EXPECT_EQ(Texts("5").size(), 1u);
}

TEST_F(TyPrintJobTest, HeaderListsTheDataAndEachChannelsRangeAndScale) {
    data.AddChannels({Analog(0, 100)});
    data.SetDataLength(100.0);
    data.AddGroup({{0, 10.0, 0.0}});
    ASSERT_TRUE(Begin());
    job.DrawHeader(&dc);
    std::map<std::string, POINT> at;
    for (const auto& call : dc.calls())
        if (call.op == "TextOut") at[call.text] = call.points[0];
    ASSERT_TRUE(at.count("日付      "));
    RECT header;
    job.GetHeaderRect(&header);
    EXPECT_EQ(at["日付      "].x, 100);
    EXPECT_EQ(at["日付      "].y, header.top);
    ASSERT_TRUE(at.count("計測時間  "));
    EXPECT_EQ(at["計測時間  "].y, header.top + 2 * 24);
    // "%8g" of 0, "<->", "%-8g" of 10; the division value right-aligned with "/Div".
    ASSERT_TRUE(at.count("       0<->10      "));
    EXPECT_EQ(at["       0<->10      "].x, 100 + 6 * 12);
    ASSERT_TRUE(at.count("       1/Div"));
    EXPECT_EQ(at["       1/Div"].x, 100 + 26 * 12);
    ASSERT_TRUE(at.count("ch0"));
    EXPECT_EQ(at["ch0"].y, header.top + 11 * 24);
}

TEST_F(TyPrintJobTest, PagesDrawHeaderAndScalesFirstThenGridTracesFrameAndAxisInsideTheClip) {
    ThreeChannels();
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(job.PrintPage(&dc, 1, &pd));
    EXPECT_FALSE(Texts("日付      ").empty());
    bool traced = false;
    RECT band;
    job.GetPageRect(&band, 0, 2);
    for (const auto& call : dc.calls()) {
        if (call.op == "Polyline" && call.points.size() > 2) {
            traced = true;
            EXPECT_EQ(call.clip.left, band.left);
            EXPECT_EQ(call.clip.right, band.right + 1);
        }
    }
    EXPECT_TRUE(traced);
    // The time axis: labels under the band at each division, the unit after the last.
    EXPECT_FALSE(Texts("0").empty());
    char unit[32] = {};
    EXPECT_FALSE(Texts(std::string("[") + GetTimeUnitText(unit, 500.0) + "]").empty());
    dc.ClearCalls();
    ASSERT_TRUE(job.PrintPage(&dc, 2, &pd));
    EXPECT_TRUE(Texts("日付      ").empty());

    // A group that went away: the page loop stops.
    settings.groupIndex = 5;
    EXPECT_FALSE(job.PrintPage(&dc, 2, &pd));
}

TEST_F(TyPrintJobTest, AnalogTracesKeepAtMostFourPointsPerColumn) {
    // 10 kHz for 10 s: 50 samples per 0.1 mm column at 500 ms per division of 1 cm.
    mvxtest::MonitorChannel c = Analog(0, 100000, 10000.0);
    data.AddChannels({c});
    float* v = data.Values(0);
    for (int i = 0; i < 100000; ++i) v[i] = static_cast<float>(std::sin(i * 0.37) * 9.0);
    data.SetDataLength(10000.0);
    data.AddGroup({{0}});
    ASSERT_TRUE(Begin());
    for (int page = 0; page < pd.nToPage; ++page) {
        SCOPED_TRACE(page);
        dc.ClearCalls();
        job.DrawAnalogTrace(&dc, v, 100000, 0.1, 10.0, -10.0, RGB(0, 0, 255), page, pd.nToPage);
        ASSERT_EQ(dc.calls().size(), 1u);
        std::map<int, int> perColumn;
        for (const POINT& p : dc.calls()[0].points) ++perColumn[p.x];
        for (const auto& [x, n] : perColumn) ASSERT_LE(n, 4) << x;
        RECT r;
        job.GetPageRect(&r, page, pd.nToPage);
        // The extremes are kept: the band's both ends are reached.
        int lowest = 1 << 30, highest = -(1 << 30);
        for (const POINT& p : dc.calls()[0].points) {
            lowest = std::min<int>(lowest, p.y);
            highest = std::max<int>(highest, p.y);
        }
        EXPECT_LE(lowest, r.top + 60);
        EXPECT_GE(highest, r.bottom - 60);
    }
}

TEST_F(TyPrintJobTest, DigitalLanesStandOnTheirBaseLinesAPulseApart) {
    data.AddChannels({Digital(0, 1000)});
    std::uint16_t* w = data.Words(0);
    for (int i = 0; i < 1000; ++i) w[i] = (i / 100) % 2 ? 0x5 : 0x0;
    data.SetDataLength(1000.0);
    data.AddGroup({{0, 50.0, 30.0, 0, 0x5}});
    ASSERT_TRUE(Begin());
    job.DrawDigitalTrace(&dc, w, 1000, 1.0, 50.0, 30.0, 0x5, RGB(255, 0, 0), 0, pd.nToPage);
    ASSERT_EQ(dc.calls().size(), 2u);
    RECT r;
    job.GetPageRect(&r, 0, pd.nToPage);
    // Band 1000 high: base 500 above the bottom; pulse 1000 x 0.3 / 3 = 100.
    const int base = r.bottom - 500;
    for (int lane = 0; lane < 2; ++lane) {
        int lo = 1 << 30, hi = -(1 << 30);
        for (const POINT& p : dc.calls()[lane].points) {
            lo = std::min<int>(lo, p.y);
            hi = std::max<int>(hi, p.y);
        }
        EXPECT_EQ(hi, base - lane * 200) << lane;
        EXPECT_EQ(lo, base - lane * 200 - 100) << lane;
    }
}

TEST_F(TyPrintJobTest, AStripOfMoreThanFiveHundredPagesAsksFirst) {
    data.AddChannels({Analog(0, 10)});
    data.SetDataLength(600000.0);
    data.AddGroup({{0}});
    job.SetPrintParameters(&settings, 20.0, 1.0);
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    EXPECT_FALSE(Begin());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(g_bPrintCancel, 1);
    boxes.Push(IDYES);
    EXPECT_TRUE(Begin());
    EXPECT_GT(pd.nToPage, 500);

    // Through the frame: No prints nothing and the print ends cancelled.
    printtest::FakePrinter printer;
    boxes.Push(IDNO);
    EXPECT_EQ(PrintTyLongPaper(&settings, kMainTyLongPrintDocName, 20.0, 1.0), PrintOutcome::kCancelled);
    EXPECT_EQ(printer.log.pagesEnded, 0);
}

}  // namespace
