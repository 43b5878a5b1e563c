// Stored traces on the recording DC: analog rows thinned to four points per column with the
// samples just outside the window, digital rows as one step line per selected bit; on the
// raster DC, the rows drawn together leave what their calls drawn one by one leave.
#include "graph/timeseries/ty_traces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;

const RECT kPlot{10, 20, 110, 120};  // 100 x 100 pixels

std::vector<const mvxtest::DcCall*> Polylines(const CRecordingDC& dc) {
    return mvxtest::CallsOf(dc, "Polyline");
}

struct Traces : ::testing::Test {
    Traces() { traces.SetPlot(kPlot); }
    TyGraphSettings settings = DefaultTySettings();
    CTyTraces traces{settings};
};

TEST_F(Traces, AnalogRowsAreThinnedPerColumnWithTheEdgeSamples) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> v(3000);
    for (float& s : v) s = value(random);
    struct Case {
        double start, end;
    };
    for (const Case& c : {Case{0, 1000}, Case{500.5, 1500.5}, Case{2000, 2995}}) {
        SCOPED_TRACE(c.start);
        settings.viewStart = c.start;
        settings.viewEnd = c.end;
        CRecordingDC dc;
        traces.DrawAnalogTrace(&dc, v.data(), nullptr, 3000, 1.0, 1.0, -1.0, LineInfo{RGB(1, 2, 3), 0, 2},
                               0.0);
        const auto lines = Polylines(dc);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->pen.lopnColor, RGB(1, 2, 3));
        EXPECT_EQ(lines[0]->penWidth, 2);
        const std::vector<POINT>& p = lines[0]->points;
        // The reference: every sample from one before the window to one after it, by hand.
        const int i0 = std::max(static_cast<int>(c.start) - 1, 0);
        const int i1 = std::min(static_cast<int>(c.end) + 1, 2999);
        std::vector<std::vector<int>> columns;
        std::vector<int> xs;
        for (int i = i0; i <= i1; ++i) {
            const int x = kPlot.left + static_cast<int>((i - c.start) / ((c.end - c.start) / 100));
            const int y = kPlot.bottom - static_cast<int>((v[i] + 1.0) / (2.0 / 100));
            if (xs.empty() || xs.back() != x) {
                xs.push_back(x);
                columns.emplace_back();
            }
            columns.back().push_back(y);
        }
        ASSERT_EQ(p.size(), 4 * columns.size());
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const auto& ys = columns[k];
            EXPECT_EQ(p[4 * k].x, xs[k]);
            EXPECT_EQ(p[4 * k].y, ys.front());
            EXPECT_EQ(p[4 * k + 1].y, *std::min_element(ys.begin(), ys.end()));
            EXPECT_EQ(p[4 * k + 2].y, *std::max_element(ys.begin(), ys.end()));
            EXPECT_EQ(p[4 * k + 3].y, ys.back());
        }
        EXPECT_EQ(p.front().x, kPlot.left);
        EXPECT_GE(p.back().x, c.start < 2000 ? kPlot.right : kPlot.right - 1);
    }
}

TEST_F(Traces, NothingBeyondTheDataOrForASingleSample) {
    std::vector<float> v(100, 0.5f);
    for (auto [start, n] : {std::pair{200.0, 100}, std::pair{0.0, 1}}) {
        settings.viewStart = start;
        settings.viewEnd = start + 50;
        CRecordingDC dc;
        traces.DrawAnalogTrace(&dc, v.data(), nullptr, n, 1.0, 1.0, -1.0, LineInfo{}, 0.0);
        EXPECT_TRUE(Polylines(dc).empty());
    }
    // A range of no span or a plot of no height divides nothing and draws nothing.
    settings.viewStart = 0;
    settings.viewEnd = 50;
    CRecordingDC dc;
    traces.DrawAnalogTrace(&dc, v.data(), nullptr, 100, 1.0, 1.0, 1.0, LineInfo{}, 0.0);
    CTyTraces flat(settings);
    flat.SetPlot(RECT{10, 20, 110, 20});
    flat.DrawAnalogTrace(&dc, v.data(), nullptr, 100, 1.0, 1.0, -1.0, LineInfo{}, 0.0);
    EXPECT_TRUE(Polylines(dc).empty());
}

TEST_F(Traces, DigitalLanesOnePolylinePerBit) {
    // Bit 2 set from sample 505 on, bit 0 always set.
    std::vector<std::uint16_t> w(1000, 0x1);
    for (int i = 505; i < 1000; ++i) w[i] |= 0x4;
    settings.viewStart = 0;
    settings.viewEnd = 1000;
    CRecordingDC dc;
    // Block base at 50 %, block height 20 % of the plot; one bit: the lane is the whole block.
    traces.DrawDigitalTrace(&dc, w.data(), 1000, 1.0, 50.0, 20.0, 0x4, LineInfo{}, 0.0);
    auto lines = Polylines(dc);
    ASSERT_EQ(lines.size(), 1u);
    int edgeColumn = -1;
    for (std::size_t k = 0; k < lines[0]->points.size(); k += 4) {
        const auto& p = lines[0]->points;
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(p[k + j].y == 70 || p[k + j].y == 50) << p[k + j].y;
        if (p[k + 1].y != p[k + 2].y) edgeColumn = p[k].x;
    }
    EXPECT_EQ(edgeColumn, kPlot.left + 50);     // the vertical edge in the column of the change
    EXPECT_EQ(lines[0]->points.front().y, 50);  // clear: one lane height above the base
    EXPECT_EQ(lines[0]->points.back().y, 70);   // set: on the base line

    dc.ClearCalls();
    traces.DrawDigitalTrace(&dc, w.data(), 1000, 1.0, 50.0, 20.0, 0x5, LineInfo{}, 0.0);
    lines = Polylines(dc);
    ASSERT_EQ(lines.size(), 2u);
    // Three lane heights share the block: 20 / 3 % of 100 pixels, the next bit 13 pixels up.
    EXPECT_EQ(lines[0]->points.front().y, 70);  // bit 0 set throughout
    EXPECT_EQ(lines[1]->points.front().y, 57 - 6);
    EXPECT_EQ(lines[1]->points.back().y, 57);
    dc.ClearCalls();
    traces.DrawDigitalTrace(&dc, w.data(), 1000, 1.0, 50.0, 20.0, 0, LineInfo{}, 0.0);
    EXPECT_TRUE(Polylines(dc).empty());
}

TEST_F(Traces, DrawTracesTakesEveryRowOfTheGroup) {
    TyDataManager dm;
    dm.AddChannels({Analog(0, 500), Digital(1, 500), Analog(2, 500)});
    dm.AddGroup({{0}, {1, 50, 20, 0, 0x3}, {2}, {9}});  // channel 9 is not loaded
    CRecordingDC dc;
    const int mode = dc.GetBkMode();
    traces.DrawTraces(&dc);
    const auto lines = Polylines(dc);
    ASSERT_EQ(lines.size(), 4u);  // two analog rows, two bits
    for (const auto* line : lines) EXPECT_EQ(line->bkMode, TRANSPARENT);
    EXPECT_EQ(dc.GetBkMode(), mode);
}

// Dense rows over one another, with values past the display range, 1- to 3-pixel and dashed
// pens, and a digital and a marked row between them: what the raster DC shows is what the
// recorded calls drawn one after another on it show.
TEST_F(Traces, RowsDrawnTogetherLeaveWhatTheirCallsDrawnInOrderLeave) {
    constexpr int kSamples = 2000;
    TyDataManager dm;
    mvxtest::MonitorChannel marked = Analog(3, kSamples);
    marked.subType = 1;
    dm.AddChannels(
        {Analog(0, kSamples), Analog(1, kSamples), Digital(2, kSamples), marked, Analog(4, kSamples)});
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-12.0f, 12.0f);
    for (int id : {0, 1, 3, 4})
        for (int i = 0; i < kSamples; ++i) dm.Values(id)[i] = value(random);
    for (int i = 0; i < kSamples; ++i) dm.Words(2)[i] = static_cast<std::uint16_t>(random() & 3);
    ChanData* marks = dm.GetChanData(dm.FindChanData(3));
    for (int i = 0; i < kSamples; i += 97) marks->markBits[i] = 1;
    TYGroup& group = dm.AddGroup({{0}, {1, 5, -5}, {2, 50, 20, 0, 0x3}, {3}, {4}, {0, 20, -3}});
    settings.viewStart = 0;
    settings.viewEnd = kSamples;
    const RECT clip{kPlot.left - 1, kPlot.top - 1, kPlot.right + 1, kPlot.bottom + 1};
    struct Case {
        const char* name;
        int widths[6];
        int dashedRow;
    };
    for (const Case& c :
         {Case{"thin", {1, 1, 1, 1, 1, 1}, -1}, Case{"two pixels", {2, 2, 2, 2, 2, 2}, -1},
          Case{"mixed", {3, 1, 2, 2, 1, 2}, 4}, Case{"thin, dashed", {1, 1, 1, 1, 1, 1}, 1}}) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 6; ++i) {
            group.yChan[i].line =
                LineInfo{RGB(40 * i, 200 - 30 * i, 100), i == c.dashedRow ? PS_DASH : PS_SOLID, c.widths[i]};
        }
        for (int markOff : {0, 1}) {
            settings.markOff = markOff;
            CImageDC together(130, 140), inOrder(130, 140), blank(130, 140);
            together.GetDC()->IntersectClipRect(clip);
            traces.DrawTraces(together.GetDC());
            CRecordingDC calls;
            traces.DrawTraces(&calls);
            CDC* dc = inOrder.GetDC();
            dc->IntersectClipRect(clip);
            for (const auto* call : mvxtest::CallsOf(calls, "Polyline")) {
                CPen pen;
                pen.CreatePenIndirect(call->pen);
                CPen* old = dc->SelectObject(&pen);
                dc->SetBkMode(call->bkMode);
                dc->Polyline(call->points.data(), static_cast<int>(call->points.size()));
                dc->SelectObject(old);
            }
            EXPECT_GT(inOrder.CountDifferentPixels(blank, 0), 5000);
            EXPECT_EQ(together.CountDifferentPixels(inOrder, 0), 0);
        }
    }
}

}  // namespace
