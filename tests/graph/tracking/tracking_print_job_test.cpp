// The strip prints of the tracking 3-D views on the recording DC of a printer (one device pixel
// per 0.1 mm), over hand-made step lists: the layout and its pages, base lines on their marks
// across pages, run-downs, the frame, level colours, the amplitude scale, the X labels and the
// condition headers of the three variants.
#include "graph/tracking/tracking_print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "graph/core/level_colours.h"
#include "graph/tracking/run_up_fixture.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using namespace tracktest;

// Steps at `values`, each of `lines` lines of amplitude 0 but line `peak` at `amplitude`.
struct Steps {
    Steps(std::vector<float> values, int lines, int peak = -1, float amplitude = 0.0f) {
        store.assign(values.size() * lines, 0.0f);
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (peak >= 0) store[k * lines + peak] = amplitude;
            TrackStep s;
            s.value = values[k];
            s.lineCount = lines;
            list.push_back(s);
        }
        for (std::size_t k = 0; k < values.size(); ++k) list[k].spectrum = store.data() + k * lines;
    }
    std::vector<float> store;
    std::vector<TrackStep> list;
};

std::vector<float> Every500(bool down = false) {
    std::vector<float> v;
    for (int k = 1; k <= 10; ++k) v.push_back(500.0f * k);
    if (down) std::reverse(v.begin(), v.end());
    return v;
}

// Orders 0 .. 10 in 10 divisions, amplitude 0 .. 1 in 10, rotation 0 .. 5000 rpm in 10.
TrackGraphSettings StripSettings() {
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    s.xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10};
    s.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10};
    s.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10};
    s.colour3dOff = 1;
    s.plotLine.color = RGB(0, 0, 255);
    s.plotLine.lineWidth = 1;
    s.plotLine.lineStyle = PS_SOLID;
    return s;
}

class TrackingPrintJobTest : public ::testing::Test {
protected:
    template <class Job>
    int Begin(Job& job, const Steps& steps, int width, double xScale = 1.0) {
        job.SetViewName("定幅ﾄﾗｯｷﾝｸﾞ");
        job.SetPrintParameters(&settings, 1.0, static_cast<int>(steps.list.size()), steps.list.data(), xScale,
                               1.0, 1.0);
        RECT page{0, 0, width, 2870};
        if (!job.BeginPrinting("定幅T 長尺紙印刷", &pd, &page)) return 0;
        return pd.nToPage;
    }
    // The base lines of the traces drawn (where line 0, of amplitude 0, lies), in drawing order.
    static std::vector<int> BaseLines(const CRecordingDC& dc) {
        std::vector<int> x;
        for (const auto& c : dc.calls())
            if (c.op == "Polyline" && c.points.size() > 2) x.push_back(c.points[0].x);
        return x;
    }
    // The mark labels under the strip: text and the x they are centred on.
    static std::map<std::string, int> MarkLabels(const CRecordingDC& dc, int below) {
        std::map<std::string, int> at;
        for (const auto& c : dc.calls())
            if (c.op == "TextOut" && c.points[0].y == below)
                at[c.text] = c.points[0].x + 6 * int(c.text.size());
        return at;
    }
    static std::map<std::string, POINT> Texts(const CRecordingDC& dc) { return mvxtest::TextOrigins(dc); }

    RunUpFixture f;
    TrackGraphSettings settings = StripSettings();
    PRINTDLG pd;
};

TEST_F(TrackingPrintJobTest, LayoutAndPageCount) {
    Steps steps(Every500(), 11);
    CCbTrackingPrintJob job;
    ASSERT_EQ(Begin(job, steps, 2000), 2);
    EXPECT_EQ(job.GetStripStart(), 770);
    EXPECT_EQ(pd.nFromPage, 1);
    EXPECT_EQ(pd.nCopies, 1);
    RECT first, last, axis, header;
    job.GetPageRect(&first, 0, 2);
    job.GetPageRect(&last, 1, 2);
    job.GetAxisAreaRect(&axis);
    job.GetHeaderAreaRect(&header);
    // 10 divisions of 1 cm across, ending 10 mm above the page area's bottom.
    EXPECT_EQ(first.left, 770);
    EXPECT_EQ(first.right, 1999);
    EXPECT_EQ(first.bottom, 2769);
    EXPECT_EQ(first.top, 1769);
    // 1000 units of rotation and 1000 of amplitude behind the start, less one page.
    EXPECT_EQ(last.left, 0);
    EXPECT_EQ(last.right, 1000 + 1000 + 770 - 1999);
    EXPECT_EQ(axis.left, 650);
    EXPECT_EQ(axis.right, 770);
    EXPECT_EQ(header.left, 0);
    EXPECT_EQ(header.right, 650);
    EXPECT_EQ(header.top, first.top);
    EXPECT_EQ(header.bottom, first.bottom);

    // L = 1000 + 1000 + 650 = 2650: an exact multiple of the width gets one page more.
    struct Case {
        int width, pages;
    } cases[] = {{1325, 3}, {1326, 2}, {2650, 2}, {2651, 1}};
    for (const Case& c : cases) {
        CCbTrackingPrintJob other;
        EXPECT_EQ(Begin(other, steps, c.width), c.pages) << c.width;
    }
}

TEST_F(TrackingPrintJobTest, BadScalesAndAxesAreRefused) {
    Steps steps(Every500(), 11);
    for (double scale : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        CCbTrackingPrintJob job;
        job.SetPrintParameters(&settings, 1.0, 10, steps.list.data(), 1.0, scale, 1.0);
        RECT page{0, 0, 2000, 2870};
        EXPECT_FALSE(job.BeginPrinting("x", &pd, &page)) << scale;
    }
    // A rotation axis of no span gives no strip; an enormous one too many pages.
    for (double end : {0.0, 1e-9}) {
        settings.zAxis.maximum = end;
        CCbTrackingPrintJob job;
        EXPECT_EQ(Begin(job, steps, 2000), 0) << end;
    }
    settings.zAxis.maximum = 5000.0;
    Steps far({5e9f}, 11);
    CCbTrackingPrintJob job;
    EXPECT_EQ(Begin(job, far, 2000), 0);
}

TEST_F(TrackingPrintJobTest, BaseLinesStandOnTheMarksOfTheirRotationOnEveryPage) {
    Steps steps(Every500(), 11, 1, 0.5f);
    CCbTrackingPrintJob job;
    const int count = Begin(job, steps, 1000);
    ASSERT_EQ(count, 3);
    std::set<std::string> labelled;
    for (int page = 0; page < count; ++page) {
        CRecordingDC dc{DC_KIND_PRINTER, 1000, 2870, 254};
        job.PrintPageBody(&dc, page, count);
        RECT r;
        job.GetPageRect(&r, page, count);
        const auto marks = MarkLabels(dc, r.bottom + 10);
        for (const auto& [text, x] : marks) labelled.insert(text);
        int drawn = 0;
        for (int x0 : BaseLines(dc)) {
            if (x0 < r.left) continue;  // the part of a trace begun on the page before
            // Z at 1 cm a division over 0 .. 5000 rpm: 5 rpm per 0.1 mm from the strip start.
            const int strip = page == 0 ? x0 - 770 : x0 + 999 * page - 770;
            const std::string value = std::to_string(strip * 5);
            ASSERT_TRUE(marks.count(value)) << "page " << page << " at " << x0;
            EXPECT_EQ(marks.at(value), x0);
            ++drawn;
        }
        if (page < 2) {
            EXPECT_GT(drawn, 0) << page;
        }
    }
    // The 1000 rpm step 2 cm after the start, marks every 500 rpm, continued over the pages.
    CRecordingDC first{DC_KIND_PRINTER, 1000, 2870, 254};
    job.PrintPageBody(&first, 0, count);
    EXPECT_EQ(MarkLabels(first, 2779).at("1000"), 970);
    for (const char* text : {"0", "500", "1000", "1500", "2500", "5000", "6000"})
        EXPECT_TRUE(labelled.count(text)) << text;
    EXPECT_TRUE(Texts(first).count("[rpm]"));
}

TEST_F(TrackingPrintJobTest, ARunDownPrintsEveryStepBackToFront) {
    Steps steps(Every500(true), 11, 1, 0.5f);
    CCbTrackingPrintJob job;
    const int count = Begin(job, steps, 1000);
    ASSERT_EQ(count, 3);
    std::set<int> positions;
    for (int page = 0; page < count; ++page) {
        CRecordingDC dc{DC_KIND_PRINTER, 1000, 2870, 254};
        job.DrawPlot(&dc, page, count);
        const std::vector<int> x = BaseLines(dc);
        // Drawn from the last step (500 rpm) to the first: left to right on a run-down.
        EXPECT_TRUE(std::is_sorted(x.begin(), x.end())) << page;
        for (int x0 : x) positions.insert(page == 0 ? x0 - 770 : x0 + 999 * page - 770);
        // The last page still gets the later steps that reach into it.
        if (page == 2) {
            EXPECT_EQ(x.size(), 8u);
        }
    }
    for (float v : Every500()) EXPECT_TRUE(positions.count(static_cast<int>(v / 5))) << v;
}

TEST_F(TrackingPrintJobTest, TheFrameIsOpenBetweenPages) {
    Steps steps(Every500(), 11);
    struct Case {
        int width, page;
        bool left, right;
    } cases[] = {
        {1000, 0, true, false}, {1000, 1, false, false}, {1000, 2, false, true}, {4000, 0, true, true}};
    for (const Case& c : cases) {
        CCbTrackingPrintJob job;
        const int count = Begin(job, steps, c.width);
        CRecordingDC dc{DC_KIND_PRINTER, c.width, 2870, 254};
        job.DrawPageFrame(&dc, c.page, count);
        RECT r;
        job.GetPageRect(&r, c.page, count);
        bool left = false, right = false;
        int horizontal = 0;
        for (const auto& call : dc.calls()) {
            const POINT a = call.points[0], b = call.points[1];
            if (a.y == b.y) ++horizontal;
            if (a.x == b.x && a.x == r.left) left = true;
            if (a.x == b.x && a.x == r.right) right = true;
        }
        EXPECT_EQ(horizontal, 2) << c.width << " " << c.page;
        EXPECT_EQ(left, c.left) << c.width << " " << c.page;
        EXPECT_EQ(right, c.right) << c.width << " " << c.page;
    }
}

TEST_F(TrackingPrintJobTest, LevelColoursRunFromTheBaseLineToTheFarEdgeInPieces) {
    settings.colour3dOff = 0;
    // One step at 500 rpm whose line 1 reaches the amplitude axis's end.
    Steps steps({500.0f}, 11, 1, 1.0f);
    CCbTrackingPrintJob job;
    const int count = Begin(job, steps, 4000);
    CRecordingDC dc{DC_KIND_PRINTER, 4000, 2870, 254};
    job.DrawPlot(&dc, 0, count);
    const int x0 = 770 + 100;
    std::vector<const CRecordingDC::Call*> pieces;
    for (const auto& c : dc.calls())
        if (c.op == "Polyline" && c.points.size() == 2 && c.clip.left == x0) pieces.push_back(&c);
    // 0 -> 1 spans the trace's whole width (1000): 20 pieces up, 20 down, then flat on the base.
    ASSERT_GE(pieces.size(), 40u);
    EXPECT_EQ(pieces[0]->points[0].x, x0);
    EXPECT_EQ(pieces[0]->points[0].y, 1769);
    EXPECT_EQ(pieces[19]->points[1].x, x0 + 1000);
    EXPECT_EQ(pieces[19]->points[1].y, 1769 + 100);
    EXPECT_EQ(pieces[19]->pen.lopnColor, LevelColourTable(207));
    EXPECT_EQ(pieces[0]->pen.lopnColor, LevelColourTable(50 * 208 / 1000));
    EXPECT_EQ(pieces[39]->points[1].x, x0);
    EXPECT_EQ(pieces[39]->pen.lopnColor, LevelColourTable(0));
    // The white fill behind the curve came first, without a pen.
    EXPECT_TRUE(std::any_of(dc.calls().begin(), dc.calls().end(), [&](const auto& c) {
        return c.op == "Polygon" && c.pen.lopnStyle == PS_NULL && c.brush.lbColor == RGB(255, 255, 255) &&
               c.clip.left == x0;
    }));
}

TEST_F(TrackingPrintJobTest, TheAmplitudeScaleHasAMarkADivisionAndTwoLabels) {
    struct Case {
        TrackAxis y;
        const char *low, *high;
    } cases[] = {{TrackAxis{0, 0.0, 1.0, 0.1, 10}, "0.0000", "1.0000"},
                 {TrackAxis{1, 0.001, 10.0, 4.0, 4}, "1E-3", "1E+1"}};
    for (const Case& c : cases) {
        settings.yAxis = c.y;
        // The first step at the axis start, with an amplitude of 0 on the logarithmic axis.
        Steps steps({1.0f, 2500.0f}, 11, 3, 0.0f);
        CCbTrackingPrintJob job;
        const int count = Begin(job, steps, 4000);
        CRecordingDC dc{DC_KIND_PRINTER, 4000, 2870, 254};
        job.DrawPlot(&dc, 0, count);
        int ticks = 0;
        std::vector<std::string> labels;
        for (const auto& call : dc.calls()) {
            if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].y == 1769 &&
                call.points[1].y == 1759)
                ++ticks;
            if (call.op == "TextOut") labels.push_back(call.text);
        }
        EXPECT_EQ(ticks, c.y.divisions + 1) << c.low;
        EXPECT_EQ(labels, (std::vector<std::string>{c.low, c.high}));
        // Every point of the first step sits on its base line (770).
        for (const auto& call : dc.calls())
            if (call.op == "Polyline" && call.points.size() > 2 && call.clip.left == 770) {
                for (POINT p : call.points) EXPECT_EQ(p.x, 770) << c.low;
            }
    }
}

TEST_F(TrackingPrintJobTest, OrderAndFrequencyLabels) {
    Steps steps(Every500(), 11);
    CCbTrackingPrintJob orders;
    Begin(orders, steps, 2000);
    CRecordingDC dc{DC_KIND_PRINTER, 2000, 2870, 254};
    orders.DrawSecondAxis(&dc);
    const auto at = Texts(dc);
    for (int k = 0; k <= 10; ++k) EXPECT_TRUE(at.count(std::to_string(k) + "ord")) << k;
    // Right-aligned 10 units left of the axis; the first label from the top, the last to the bottom.
    EXPECT_EQ(at.at("0ord").y, 1769);
    EXPECT_EQ(at.at("0ord").x, 760 - 4 * 12);
    EXPECT_EQ(at.at("10ord").y, 2769 - 24);
    EXPECT_EQ(at.at("5ord").y, 1769 + 500 - 12);

    settings.xAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10};
    CFreqTrackingPrintJob hertz;
    Begin(hertz, steps, 2000);
    CRecordingDC freq{DC_KIND_PRINTER, 2000, 2870, 254};
    hertz.DrawSecondAxis(&freq);
    const auto texts = Texts(freq);
    for (const char* text : {"0Hz", "500Hz", "1kHz", "1.5kHz", "5kHz"})
        EXPECT_TRUE(texts.count(text)) << text;
}

class TrackingHeaderTest : public TrackingPrintJobTest {
protected:
    TrackingHeaderTest() {
        Name(kSignal, "Accel", "m/s2");
        Name(kTacho, "Pulse", "V");
        settings.rangeStart = 500.0;
        settings.rangeEnd = 6000.0;
        settings.rangeStep = 100.0;
        settings.amplitudeType = 4;
        settings.weighting = 1;
        settings.maxOrder = 12.5f;
        settings.orderResolution = 4;
        settings.fftLines = 400;
        settings.windowKind = 1;
    }
    void Name(int id, const char* name, const char* unit) {
        ChanInfo* info = f.dm.GetChanInfo(f.dm.GetChanData(f.dm.FindChanData(id))->chanInfoIndex);
        std::strcpy(info->name, name);
        std::strcpy(info->unit, unit);
    }
    // The header's texts by their row (0 = the title) and column (label 0 or value 156).
    template <class Job>
    std::map<std::pair<int, int>, std::string> Header(Job& job, double xScale = 1.0) {
        Steps steps(Every500(), 11);
        Begin(job, steps, 2000, xScale);
        CRecordingDC dc{DC_KIND_PRINTER, 2000, 2870, 254};
        job.DrawHeader(&dc);
        RECT area;
        job.GetHeaderAreaRect(&area);
        return mvxtest::TextsByRow(dc, area.top, 24);
    }
    static bool Has(const std::map<std::pair<int, int>, std::string>& rows, const std::string& text) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const auto& r) { return r.second.find(text) != std::string::npos; });
    }
};

TEST_F(TrackingHeaderTest, ConstantBandwidthListsBothChannelsBothOrderLinesAndTheFftResolution) {
    settings.dcIncluded = 0;
    Name(kSignal, "Accelerometer front left", "m/s2");  // 29 bytes with "ch2 "
    CCbTrackingPrintJob job;
    const auto rows = Header(job);
    std::string title = "定幅ﾄﾗｯｷﾝｸﾞ";
    title.resize(38, ' ');
    EXPECT_EQ(rows.at({0, 0}), title);
    EXPECT_EQ(rows.at({2, 0}), "日付      ");
    EXPECT_TRUE(rows.count({2, 156}));
    EXPECT_EQ(rows.at({4, 0}), "計測時間  ");
    EXPECT_EQ(rows.at({4, 156}).substr(0, 4), "0ms ");
    EXPECT_EQ(rows.at({6, 0}), "トリガNo  ");
    // The analysis block after the five memo lines and a blank one.
    EXPECT_EQ(rows.at({13, 0}), "解析ﾁｬﾈﾙ  ");
    EXPECT_EQ(rows.at({13, 156}), "ch2 Accelerometer front (AC");
    EXPECT_EQ(rows.at({14, 156}).substr(0, 9), "ch1 Pulse");
    EXPECT_EQ(rows.at({15, 156}).substr(0, 4), "m/s2");
    EXPECT_EQ(rows.at({17, 0}), "最大解析次数");
    EXPECT_EQ(rows.at({17, 156}).substr(0, 4), "12.5");
    EXPECT_EQ(rows.at({18, 156}).substr(0, 3), "1/4");
    EXPECT_EQ(rows.at({20, 0}), "FFT分解能   ");
    EXPECT_EQ(rows.at({20, 156}).substr(0, 5), "1/400");
    EXPECT_EQ(rows.at({21, 156}).substr(0, 10), "ﾊﾆﾝｸﾞ     ");
    EXPECT_EQ(rows.at({22, 156}).substr(0, 5), "dB(A)");
    EXPECT_EQ(rows.at({24, 156}).substr(0, 21), "500～6000rpm ⊿100rpm");
}

TEST_F(TrackingHeaderTest, ConstantRatioHasTheOrderLinesButNoFftResolution) {
    settings.analysisChannel = AddResampledRunUp(f, 25.0f);
    CCrTrackingPrintJob job;
    const auto rows = Header(job);
    EXPECT_EQ(rows.at({13, 156}).substr(0, 9), "rc0 Accel");
    EXPECT_EQ(rows.at({14, 156}).substr(0, 9), "ch1 Pulse");
    EXPECT_EQ(rows.at({17, 156}).substr(0, 2), "25");
    EXPECT_TRUE(Has(rows, "次数分解能"));
    EXPECT_FALSE(Has(rows, "FFT分解能"));
    EXPECT_TRUE(Has(rows, "解析範囲"));

    // Without a resampled record the common block stands alone.
    settings.analysisChannel = MakeChannelId(2, 7);
    CCrTrackingPrintJob none;
    const auto common = Header(none);
    EXPECT_TRUE(Has(common, "トリガNo"));
    EXPECT_FALSE(Has(common, "解析ﾁｬﾈﾙ"));
}

TEST_F(TrackingHeaderTest, FrequencyHasTheSamplingFrequencyAndNoOrderLines) {
    CFreqTrackingPrintJob job;
    const auto rows = Header(job);
    EXPECT_EQ(rows.at({13, 156}).substr(0, 9), "ch2 Accel");
    EXPECT_EQ(rows.at({16, 156}).substr(0, 9), "4.096kHz ");
    EXPECT_EQ(rows.at({18, 0}), "FFT分解能   ");
    EXPECT_FALSE(Has(rows, "次数"));
    EXPECT_TRUE(Has(rows, "解析範囲"));
}

TEST_F(TrackingHeaderTest, AShortStripCutsTheHeaderAndAMissingChannelEndsItAfterTheCommonBlock) {
    // 0.1 cm a division: a band of 100 units holds the title, a blank line and three more.
    CCbTrackingPrintJob job;
    const auto rows = Header(job, 0.1);
    EXPECT_TRUE(rows.count({4, 0}));
    EXPECT_FALSE(rows.count({5, 0}));

    settings.rotationSource.channel = 99;
    CCbTrackingPrintJob missing;
    const auto common = Header(missing);
    EXPECT_TRUE(Has(common, "トリガNo"));
    EXPECT_FALSE(Has(common, "解析ﾁｬﾈﾙ"));
}

}  // namespace
