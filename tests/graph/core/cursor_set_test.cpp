// The plot kit's cursor set: which cursors get off-scale tabs and where, hits on tabs and on a
// cursor's line and handle, inverted tabs that a second drawing removes, the drag and key
// cursor, and the cursor-sync record's checks; and the side controls' relays.
#include "graph/core/cursor_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "graph/core/side_controls.h"
#include "platform/gui/image_dc.h"

namespace {

// Cursors on an axis from 100 to 200; tabs in the row {50, 10, 450, 22} with 6 x 12 cells.
class Host : public CCursorSetHost {
public:
    int CursorCount() override { return static_cast<int>(positions.size()); }
    bool CursorShown(int cursor) override { return shown[static_cast<std::size_t>(cursor)]; }
    double CursorPosition(int cursor) override { return positions[static_cast<std::size_t>(cursor)]; }
    int CompareWithCursorRange(double p) override { return p < 100.0 ? -1 : p > 200.0 ? 1 : 0; }
    void CursorRangeEnds(double* start, double* end) override {
        *start = 100.0;
        *end = 200.0;
    }
    RECT CursorTabRow() override { return RECT{50, 10, 450, 22}; }
    SIZE CursorTabCell() override { return SIZE{6, 12}; }
    std::vector<double> positions{50.0, 150.0, 100.0, 250.0, 200.0, 20.0};
    std::vector<bool> shown{true, true, true, true, true, false};
};

TEST(CursorSet, OffscaleTabsAtTheRowEnds) {
    Host host;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    // Before the range or on its start: left, in cursor order; after it or on its end: right.
    // A hidden cursor (5) and one inside (1) get none.
    ASSERT_EQ(set.leftTabs().size(), 2u);
    ASSERT_EQ(set.rightTabs().size(), 2u);
    EXPECT_EQ(set.leftTabs()[0].cursor, 0);
    EXPECT_EQ(set.leftTabs()[0].atEdge, 0);
    EXPECT_EQ(set.leftTabs()[1].cursor, 2);
    EXPECT_EQ(set.leftTabs()[1].atEdge, 1);
    const RECT second = set.leftTabs()[1].rect;
    EXPECT_EQ(second.left, 62);
    EXPECT_EQ(second.right, 74);
    EXPECT_EQ(second.bottom, 22);
    EXPECT_EQ(set.rightTabs()[0].cursor, 3);
    EXPECT_EQ(set.rightTabs()[0].rect.right, 450);
    EXPECT_EQ(set.rightTabs()[1].cursor, 4);
    EXPECT_EQ(set.rightTabs()[1].rect.right, 438);
    // Hits: a tab's right and bottom edges lie outside it.
    EXPECT_EQ(set.HitTestTab(POINT{62, 10}), 2);
    EXPECT_EQ(set.HitTestTab(POINT{61, 21}), 0);
    EXPECT_EQ(set.HitTestTab(POINT{449, 15}), 3);
    EXPECT_EQ(set.HitTestTab(POINT{100, 15}), -1);
    EXPECT_EQ(set.HitTestTab(POINT{62, 22}), -1);
    // Rebuilt when the cursors move: none off scale, no tabs.
    host.positions = {150.0, 150.0, 150.0, 150.0, 150.0, 150.0};
    set.BuildOffscaleTabs();
    EXPECT_TRUE(set.leftTabs().empty());
    EXPECT_TRUE(set.rightTabs().empty());
}

TEST(CursorSet, CursorHitsLineOrHandle) {
    const RECT plot{100, 30, 500, 300};
    const RECT row{100, 10, 500, 22};
    struct Case {
        POINT point;
        int width;
        bool hit;
    };
    // A line of width w hits from x - (w / 2 + 4) to before x + (w / 2 + 4); the handle two
    // cells either side of x in the row.
    const Case cases[] = {
        {{196, 100}, 1, true}, {{203, 100}, 1, true},  {{195, 100}, 1, false}, {{204, 100}, 1, false},
        {{207, 100}, 9, true}, {{208, 100}, 9, false}, {{194, 15}, 1, true},   {{205, 15}, 1, true},
        {{206, 15}, 1, false}, {{200, 300}, 1, false},  // the plot's bottom edge
        {{200, 25}, 1, false},                          // between the row and the plot
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitsCursor(c.point, 200, c.width, plot, row, 6), c.hit) << c.point.x << "," << c.point.y;
}

TEST(CursorSet, TabsDrawnTwiceLeaveThePicture) {
    Host host;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    CImageDC image(500, 40), before(500, 40);
    image.GetDC()->FillSolidRect(RECT{0, 0, 500, 40}, RGB(200, 220, 240));
    before.GetDC()->FillSolidRect(RECT{0, 0, 500, 40}, RGB(200, 220, 240));
    const COLORREF colours[6] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                 RGB(255, 0, 255), RGB(0, 128, 128), RGB(0, 0, 0)};
    set.DrawTabs(image.GetDC(), colours);
    EXPECT_GT(image.CountDifferentPixels(before, 0), 0);
    set.DrawTabs(image.GetDC(), colours);
    EXPECT_EQ(image.CountDifferentPixels(before, 0), 0);
}

TEST(CursorSet, DragKeyCursorAndSyncRecords) {
    Host host;
    CCursorSet set(host);
    set.BeginDrag(3);
    EXPECT_EQ(set.dragCursor(), 3);
    EXPECT_EQ(set.keyCursor(), 3);
    set.EndDrag();
    EXPECT_EQ(set.dragCursor(), -1);
    EXPECT_EQ(set.keyCursor(), 3);  // the arrow keys still move it

    const CursorSyncRecord moved = MakeCursorSyncRecord(1, 2, 125.0);
    EXPECT_EQ(moved.valid, 1);
    EXPECT_EQ(moved.count, 1);
    EXPECT_EQ(moved.index[0], 2);
    EXPECT_EQ(moved.index[1], -1);
    EXPECT_EQ(moved.position[0], 125.0);
    EXPECT_EQ(MakeCursorSyncRecord(0, -1, 0.0).count, 0);

    struct Case {
        const char* what;
        CursorSyncRecord record;
        int kind, cursors, usable;
    };
    CursorSyncRecord overlong = moved;
    overlong.count = 1000;  // claims more than it holds
    CursorSyncRecord foreign = moved;
    foreign.index[0] = 5;
    const Case cases[] = {
        {"own kind", moved, 1, 8, 1},
        {"another kind", moved, 0, 8, 0},
        {"none of its cursors", foreign, 1, 2, 0},
        {"more entries than held", overlong, 1, 8, 8},
        {"empty", MakeCursorSyncRecord(1, -1, 0.0), 1, 8, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(UsableSyncEntries(c.record, c.kind, c.cursors), c.usable) << c.what;
}

TEST(SideControls, IdsAndRelaysByPanePosition) {
    const CSideControls side(5110, {0x46e, 0x473, 0x478});
    EXPECT_EQ(side.ControlId(0, 0), 5110u);
    EXPECT_EQ(side.ControlId(2, 3), 5123u);
    bool mine = true;
    DisplayNotice notice;
    notice.code = 0x473;
    notice.wParam = 3 | (2 << 16);
    EXPECT_EQ(side.RelayedSlot(notice, 3, 2, &mine), 1);
    EXPECT_TRUE(mine);
    EXPECT_EQ(side.RelayedSlot(notice, 3, 1, &mine), 1);  // another pane's
    EXPECT_FALSE(mine);
    notice.wParam = 0 | (2 << 16);  // from another view type
    EXPECT_EQ(side.RelayedSlot(notice, 3, 2, &mine), 1);
    EXPECT_FALSE(mine);
    notice.code = 0x474;
    EXPECT_EQ(side.RelayedSlot(notice, 3, 2, &mine), -1);
    EXPECT_EQ(side.Combo(1), nullptr);  // nothing made without a host
    EXPECT_EQ(side.Spin(7), nullptr);
}

}  // namespace
