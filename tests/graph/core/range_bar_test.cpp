// The range bar: its parts hit-tested (handles before the band, either order of the ends,
// the host's narrowed hit columns), a drag of each part, and its picture on the recording DC.
#include "graph/core/range_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/recording_dc.h"

namespace {

// A bar from x = 100 to 500 over 0 .. 4000 ms: 10 ms a column; times outside at the ends.
class BarHost : public CRangeBarHost {
public:
    RECT RangeBarRect() override { return RECT{100, 20, 500, 30}; }
    int RangeBarColumn(double t) override {
        return 100 + static_cast<int>(std::clamp(t, 0.0, 4000.0) / 10.0);
    }
    int RangeBarHitColumn(double t) override { return std::clamp(RangeBarColumn(t), hitLeft, 500); }
    bool RangeBarTime(int x, double* t) override {
        if (!mapped) return false;
        *t = (x - 100) * 10.0;
        return true;
    }
    int RangeBarHandleHalfWidth() override { return 6; }
    int hitLeft = 100;
    bool mapped = true;
};

TEST(RangeBar, HitTestsHandlesBeforeTheBand) {
    BarHost host;
    CRangeBar bar(host);
    struct Case {
        BarRange range;
        POINT point;
        int part;
    };
    const Case cases[] = {
        {{1000, 2000}, {200, 25}, CRangeBar::kStart},  // on the start handle
        {{1000, 2000}, {305, 25}, CRangeBar::kEnd},    // inside the end handle's half width
        {{1000, 2000}, {250, 25}, CRangeBar::kBand},
        {{1000, 2000}, {450, 25}, CRangeBar::kNone},
        {{1000, 2000}, {250, 30}, CRangeBar::kNone},  // the bottom edge lies outside
        {{2000, 1000}, {250, 25}, CRangeBar::kBand},  // ends in either order
        {{2000, 1000}, {200, 25}, CRangeBar::kEnd},
        {{1000, 1040}, {202, 25}, CRangeBar::kStart},  // overlapping handles: the start wins
        {{-500, 2000}, {100, 25}, CRangeBar::kStart},  // a time before the bar: its left end
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.HitTest(c.point, c.range), c.part) << c.range.start << " " << c.point.x;
    // Hit columns narrowed by the host: the start handle is looked for at x = 150.
    host.hitLeft = 150;
    EXPECT_EQ(bar.HitTest(POINT{150, 25}, BarRange{-500, 2000}), CRangeBar::kStart);
    EXPECT_EQ(bar.HitTest(POINT{100, 25}, BarRange{-500, 2000}), CRangeBar::kNone);
}

TEST(RangeBar, DragMovesOneEndOrTheWholeRange) {
    BarHost host;
    CRangeBar bar(host);
    BarRange range{1000, 2000};
    EXPECT_FALSE(bar.DragTo(300, &range));  // nothing dragged
    struct Case {
        int part;
        int x;
        double start, end;
    };
    const Case cases[] = {
        {CRangeBar::kStart, 150, 500, 2000},
        {CRangeBar::kEnd, 400, 1000, 3000},
        {CRangeBar::kBand, 400, 2500, 3500},  // centred on the mouse at its length
    };
    for (const Case& c : cases) {
        range = BarRange{1000, 2000};
        bar.BeginDrag(c.part);
        EXPECT_TRUE(bar.IsDragging());
        EXPECT_TRUE(bar.DragTo(c.x, &range));
        EXPECT_EQ(range.start, c.start) << c.part;
        EXPECT_EQ(range.end, c.end) << c.part;
    }
    // A column without a time leaves the range as it was; the drag goes on.
    host.mapped = false;
    range = BarRange{1000, 2000};
    EXPECT_FALSE(bar.DragTo(400, &range));
    EXPECT_EQ(range.start, 1000);
    EXPECT_TRUE(bar.IsDragging());
    bar.EndDrag();
    EXPECT_EQ(bar.dragPart(), CRangeBar::kNone);
}

TEST(RangeBar, DrawsTheRangeBlackOnGreyAndLeavesTheDc) {
    BarHost host;
    CRangeBar bar(host);
    CRecordingDC dc;
    const COLORREF back = dc.GetBkColor();
    bar.Draw(&dc, BarRange{2000, 1000});
    const CRecordingDC::Call* fill = nullptr;
    for (const auto& call : dc.calls())
        if (call.op == "FillSolidRect") fill = &call;
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->rect.left, 200);
    EXPECT_EQ(fill->rect.right, 300);
    EXPECT_EQ(dc.GetBkColor(), back);
    // An empty range is one line.
    CRecordingDC line;
    bar.Draw(&line, BarRange{1000, 1000});
    int lines = 0;
    for (const auto& call : line.calls()) {
        EXPECT_NE(call.op, "FillSolidRect");
        if (call.op == "Polyline") ++lines;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
