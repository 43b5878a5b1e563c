// The plot kit's cursor set: which cursors get off-scale tabs and where, hits on tabs and on a
// cursor's line and handle, inverted tabs and figures that a second drawing removes, the drag
// and key cursor, moves by drag, arrow key and another pane's record through a small host, and
// the cursor-sync record's checks; a host whose cursors are the record's line records; and the
// side controls' relays.
#include "graph/core/cursor_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/core/host_messages.h"
#include "graph/core/line_cursor_host.h"
#include "graph/core/settings_page.h"
#include "graph/core/side_controls.h"
#include "graph/core/spectrum_graph_settings.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/recording_dc.h"
#include "tests/graph/core/fake_host.h"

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

// Three cursors on an axis from 100 to 200 drawn over x 100..500 (4 pixels a unit), snapped
// down onto multiples of 10 (none below 0), stepped 10 by the arrow keys; a cross line at
// y = 300 - position; handles in the row {100, 10, 500, 22}.
class FigureHost : public Host {
public:
    FigureHost() {
        positions = {120.0, 150.0, 250.0};
        shown = {true, true, true};
        view.Create("host", 0, RECT{0, 0, 520, 320}, nullptr);
    }
    RECT CursorTabRow() override { return RECT{100, 10, 500, 22}; }
    CursorLook CursorLookOf(int cursor) override {
        const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
        return CursorLook{colours[cursor], PS_SOLID, 1, false};
    }
    bool CursorToPixel(double position, int* pixel) override {
        *pixel = 100 + static_cast<int>((position - 100.0) * 4.0);
        return true;
    }
    bool PixelToCursor(int pixel, double* position) override {
        *position = 100.0 + (pixel - 100) / 4.0;
        return true;
    }
    RECT CursorPlot() override { return RECT{100, 30, 500, 300}; }
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override {
        lines[0] = CursorCrossLine{CursorPlot(),
                                   300 - static_cast<int>(positions[static_cast<std::size_t>(cursor)])};
        return 1;
    }
    bool SnapCursorPosition(int, double wanted, bool sync, double* snapped) override {
        snapSync = sync;
        if (wanted < 0.0) return false;
        *snapped = 10.0 * static_cast<int>(wanted / 10.0);
        return true;
    }
    void SetCursorPosition(int cursor, double position) override {
        positions[static_cast<std::size_t>(cursor)] = position;
    }
    bool CursorKeyTarget(int cursor, int key, double* target) override {
        if (key != VK_LEFT && key != VK_RIGHT) return false;
        *target = positions[static_cast<std::size_t>(cursor)] + (key == VK_LEFT ? -10.0 : 10.0);
        return true;
    }
    void ShowCursorReadouts(CDC*, const std::vector<int>& moved) override { readouts.push_back(moved); }
    CWnd* CursorView(bool sync) override { return sync && monitoring ? nullptr : &view; }
    int CursorSyncKind() override { return kCursorSyncFrequency; }
    bool CursorSyncSkipsUnmoved() override { return skipUnmoved; }

    // The records sent to the window (it gets its creation's messages too).
    std::vector<const CursorSyncRecord*> Announced() const {
        std::vector<const CursorSyncRecord*> records;
        for (const graphtest::HostMessage& m : view.received)
            if (m.message == kMsgCursorSync)
                records.push_back(reinterpret_cast<const CursorSyncRecord*>(m.wParam));
        return records;
    }

    graphtest::FakeHost view;
    std::vector<std::vector<int>> readouts;
    bool snapSync = false;
    bool monitoring = false;
    bool skipUnmoved = false;
};

TEST(CursorSet, FiguresAtTheirPixelsAndDrawnTwiceGone) {
    FigureHost host;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    CImageDC image(520, 320), before(520, 320);
    for (CImageDC* dc : {&image, &before})
        dc->GetDC()->FillSolidRect(RECT{0, 0, 520, 320}, RGB(255, 255, 255));
    set.DrawAll(image.GetDC());
    // Lines at 180 and 300, the cross of the first at y 180, its handle in the row; the third
    // cursor is off the range: a tab at the row's right end, no line.
    EXPECT_NE(image.GetPixel(180, 100), RGB(255, 255, 255));
    EXPECT_NE(image.GetPixel(300, 250), RGB(255, 255, 255));
    EXPECT_NE(image.GetPixel(400, 180), RGB(255, 255, 255));
    EXPECT_NE(image.GetPixel(180, 12), RGB(255, 255, 255));
    EXPECT_NE(image.GetPixel(495, 16), RGB(255, 255, 255));
    EXPECT_EQ(image.GetPixel(240, 100), RGB(255, 255, 255));
    // The default clip leaves the plot's left and top border lines alone.
    EXPECT_EQ(image.GetPixel(180, 30), RGB(255, 255, 255));
    set.DrawAll(image.GetDC());
    EXPECT_EQ(image.CountDifferentPixels(before, 0), 0);

    // A cursor on an end of the range shows as its tab only.
    host.positions[0] = 100.0;
    set.BuildOffscaleTabs();
    set.DrawLine(image.GetDC(), 0);
    EXPECT_EQ(image.CountDifferentPixels(before, 0), 0);
}

TEST(CursorSet, HitsLinesHandlesAndTabs) {
    FigureHost host;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    struct Case {
        POINT point;
        int cursor;
    };
    const Case cases[] = {
        {{176, 100}, 0}, {{183, 100}, 0},  {{175, 100}, -1}, {{184, 100}, -1},  // the line's band
        {{175, 15}, 0},  {{185, 15}, 0},   {{186, 15}, -1},                     // the handle
        {{300, 299}, 1}, {{300, 300}, -1},                                      // the plot's bottom
        {{495, 15}, 2},                                                         // the tab
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.HitTestCursor(c.point), c.cursor) << c.point.x << "," << c.point.y;
    host.shown[0] = false;
    EXPECT_EQ(set.HitTestCursor(POINT{180, 100}), -1);

    // A host whose handles reach three pixels either side of the line.
    class NearHandles : public FigureHost {
        int CursorHandleReach() override { return 3; }
    } near;
    CCursorSet nearSet(near);
    for (const Case& c : {Case{{177, 15}, 0}, Case{{182, 15}, 0}, Case{{176, 15}, -1}, Case{{183, 15}, -1}})
        EXPECT_EQ(nearSet.HitTestLine(c.point), c.cursor) << c.point.x;
}

TEST(CursorSet, DragAndArrowKeysSnapRedrawAndAnnounce) {
    FigureHost host;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    EXPECT_FALSE(set.DragTo(POINT{262, 100}));  // nothing dragged
    set.BeginDrag(set.HitTestCursor(POINT{181, 100}));
    ASSERT_EQ(set.dragCursor(), 0);
    EXPECT_TRUE(set.DragTo(POINT{262, 100}));  // 140.5, snapped down
    EXPECT_EQ(host.positions[0], 140.0);
    EXPECT_FALSE(host.snapSync);
    ASSERT_EQ(host.Announced().size(), 1u);
    const CursorSyncRecord* sent = host.Announced()[0];
    EXPECT_EQ(sent, &set.syncRecord());
    EXPECT_EQ(sent->valid, kCursorSyncFrequency);
    EXPECT_EQ(sent->count, 1);
    EXPECT_EQ(sent->index[0], 0);
    EXPECT_EQ(sent->position[0], 140.0);
    set.EndDrag();
    EXPECT_FALSE(set.DragTo(POINT{300, 100}));

    // The key cursor stays the dragged one; only the host's keys move it.
    EXPECT_TRUE(set.StepByKey(VK_RIGHT));
    EXPECT_EQ(host.positions[0], 150.0);
    EXPECT_FALSE(set.StepByKey(VK_UP));
    EXPECT_EQ(host.Announced().size(), 2u);
    // Pushed past what the grid takes, it stays.
    host.positions[0] = 5.0;
    EXPECT_TRUE(set.StepByKey(VK_LEFT));
    EXPECT_EQ(host.positions[0], 5.0);
    set.SelectKeyCursor(-1);
    EXPECT_FALSE(set.StepByKey(VK_LEFT));
}

// A host whose tab drawing takes every figure off and back (it repaints panels under them): a
// move draws its tabs, repaints under the moved cursors, draws its tabs again and no figure.
TEST(CursorSet, AHostCarryingTheFiguresRepaintsBetweenItsTabs) {
    class CarryingHost : public FigureHost {
    public:
        bool CursorTabsCarryFigures() override { return true; }
        void DrawCursorTabs(CDC*, CCursorSet&) override { steps.push_back("tabs"); }
        void RepaintUnderCursors(CDC*, const std::vector<int>& moved) override {
            steps.push_back("repaint " + std::to_string(moved.size()));
        }
        std::vector<std::string> steps;
    } host;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    CImageDC image(520, 320), before(520, 320);
    for (CImageDC* dc : {&image, &before})
        dc->GetDC()->FillSolidRect(RECT{0, 0, 520, 320}, RGB(255, 255, 255));
    set.MoveOnDc(image.GetDC(), {0, 1}, {133.0, 167.0}, false);
    EXPECT_EQ(host.positions[0], 130.0);
    EXPECT_EQ(host.positions[1], 160.0);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"tabs", "repaint 2", "tabs"}));
    EXPECT_EQ(image.CountDifferentPixels(before, 0), 0);
    // Without a DC only the positions change.
    host.steps.clear();
    set.MoveOnDc(nullptr, {0}, {177.0}, false);
    EXPECT_EQ(host.positions[0], 170.0);
    EXPECT_TRUE(host.steps.empty());
}

TEST(CursorSet, SyncRecordsMoveTheirCursors) {
    FigureHost host;
    CCursorSet set(host);
    CursorSyncRecord record = MakeCursorSyncRecord(kCursorSyncFrequency, 1, 177.0);
    AddCursorSyncEntry(record, 7, 130.0);  // not one of ours
    set.ApplySync(record);
    EXPECT_EQ(host.positions[1], 170.0);
    EXPECT_TRUE(host.snapSync);
    ASSERT_EQ(host.readouts.size(), 1u);
    EXPECT_EQ(host.readouts[0], std::vector<int>{1});
    EXPECT_TRUE(host.Announced().empty());  // applying announces nothing

    set.ApplySync(MakeCursorSyncRecord(kCursorSyncTime, 0, 190.0));  // another kind's
    EXPECT_EQ(host.positions[0], 120.0);
    // Monitoring: moved without drawing, so no read-out either.
    host.monitoring = true;
    set.ApplySync(MakeCursorSyncRecord(kCursorSyncFrequency, 0, 190.0));
    EXPECT_EQ(host.positions[0], 190.0);
    EXPECT_EQ(host.readouts.size(), 1u);
    // A host that leaves cursors in place alone redraws nothing for them.
    host.monitoring = false;
    host.skipUnmoved = true;
    set.ApplySync(MakeCursorSyncRecord(kCursorSyncFrequency, 0, 195.0));
    EXPECT_EQ(host.readouts.size(), 1u);
    set.ApplySync(MakeCursorSyncRecord(kCursorSyncFrequency, 0, 160.0));
    ASSERT_EQ(host.readouts.size(), 2u);
    EXPECT_EQ(host.positions[0], 160.0);
}

// Cursors that are a record's lines, on a range that runs either way: the spectrum panes'
// SettingsLine and the tracking panes' CursorRecord alike.
template <class Record>
class LineHost : public CLineCursorHost<Record> {
public:
    int CursorCount() override { return 3; }
    void CursorRangeEnds(double* s, double* e) override {
        *s = start;
        *e = end;
    }
    RECT CursorTabRow() override { return RECT{0, 0, 300, 12}; }
    SIZE CursorTabCell() override { return SIZE{6, 12}; }
    Record& Line(int cursor) override { return lines[cursor]; }

    Record lines[3] = {};
    double start = 100.0, end = 200.0;
};

template <class Record>
void CheckLineHost(void (*pen)(Record&, COLORREF, int, int)) {
    LineHost<Record> host;
    CCursorSetHost& h = host;
    host.lines[1].hidden = 1;
    host.lines[0].position = 150.0;
    host.lines[2].crossOff = 1;
    pen(host.lines[0], 0x123456, 2, 3);
    EXPECT_TRUE(h.CursorShown(0));
    EXPECT_FALSE(h.CursorShown(1));
    EXPECT_EQ(h.CursorPosition(0), 150.0);
    h.SetCursorPosition(2, 175.5);
    EXPECT_EQ(+host.lines[2].position, 175.5);
    const CursorLook look = h.CursorLookOf(0);
    EXPECT_EQ(look.colour, 0x123456u);
    EXPECT_EQ(look.style, 2);
    EXPECT_EQ(look.width, 3);
    EXPECT_FALSE(look.crossOff);
    EXPECT_TRUE(h.CursorLookOf(2).crossOff);
    for (const bool reversed : {false, true}) {
        host.start = reversed ? 200.0 : 100.0;
        host.end = reversed ? 100.0 : 200.0;
        const double below = 99.0, above = 201.0;
        EXPECT_EQ(h.CompareWithCursorRange(100.0), 0) << reversed;
        EXPECT_EQ(h.CompareWithCursorRange(200.0), 0) << reversed;
        EXPECT_EQ(h.CompareWithCursorRange(below), reversed ? 1 : -1) << reversed;
        EXPECT_EQ(h.CompareWithCursorRange(above), reversed ? -1 : 1) << reversed;
    }
    // The set reads the lines through the host: the hidden one has no tab, the others off the
    // range get theirs.
    host.start = 100.0;
    host.end = 200.0;
    host.lines[0].position = 50.0;
    host.lines[2].position = 250.0;
    CCursorSet set(host);
    set.BuildOffscaleTabs();
    ASSERT_EQ(set.leftTabs().size(), 1u);
    ASSERT_EQ(set.rightTabs().size(), 1u);
    EXPECT_EQ(set.leftTabs()[0].cursor, 0);
    EXPECT_EQ(set.rightTabs()[0].cursor, 2);
}

TEST(CursorSet, ALineRecordHostReadsAndWritesTheRecordsLines) {
    CheckLineHost<SettingsLine>([](SettingsLine& l, COLORREF c, int style, int width) {
        l.colour = c;
        l.style = style;
        l.width = width;
    });
    CheckLineHost<CursorRecord>([](CursorRecord& l, COLORREF c, int style, int width) {
        l.color = c;
        l.lineStyle = style;
        l.lineWidth = width;
    });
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

// The playback marker's triangle takes the fill its pane asks for: the closed outline (four
// points) by default, the three corners alone with kOutlinedCorners; either way it is outlined
// and a second drawing removes it.
TEST(CursorSet, PlaybackMarkerFillsAsAskedAndDrawnTwiceIsGone) {
    const POINT mark[3] = {{100, 2}, {93, 14}, {107, 14}};
    for (const auto& [fill, points] :
         {std::pair{PlaybackMark::kOutlined, 4u}, std::pair{PlaybackMark::kOutlinedCorners, 3u}}) {
        CRecordingDC rec;
        DrawPlaybackMarker(&rec, {100, 16}, {100, 40}, mark, fill);
        std::vector<std::size_t> polygons, polylines;
        for (const auto& call : rec.calls()) {
            if (call.op == "Polygon") polygons.push_back(call.points.size());
            if (call.op == "Polyline" && call.points.size() == 4) polylines.push_back(call.points.size());
        }
        EXPECT_EQ(polygons, std::vector<std::size_t>{points});
        EXPECT_EQ(polylines.size(), 1u);
        CImageDC image(200, 40), before(200, 40);
        DrawPlaybackMarker(image.GetDC(), {100, 16}, {100, 40}, mark, fill);
        EXPECT_GT(image.CountDifferentPixels(before, 0), 0);
        DrawPlaybackMarker(image.GetDC(), {100, 16}, {100, 40}, mark, fill);
        EXPECT_EQ(image.CountDifferentPixels(before, 0), 0);
    }
}

}  // namespace
