// The cross-spectrum and FRF panes' pick-ups on the host window's image: level lines in both
// plots, off-scale flags, the range bar, moves by mouse, keys and records of other panes, the
// pick-up table, the information panel and the peak placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_fixture.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_fixture.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"

namespace {

using crosstest::Mouse;
using crosstest::Notice;
using mvxtest::Has;
using mvxtest::Texts;

constexpr double kPi = 3.14159265358979323846;
constexpr RECT kView{0, 0, 800, 342};

// resize() pads a short text with blanks and would cut one longer than n, so n has to be at least
// the text's length for an expectation to keep all its characters.
std::string Padded(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

// A host window that keeps the cursor records its panes send.
class RecordingHost : public CWnd {
public:
    // The record is copied during the message, so a test can read it after the sender's own record
    // is gone. A kMsgCursorSync without a record falls through to CWnd and is not counted.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMsgCursorSync && wParam) {
            ++told;
            last = *reinterpret_cast<const CursorSyncRecord*>(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Counts from the window's creation and is not reset, so the tests compare it with running
    // totals: 1 after a drag, 4 after three more key strokes.
    int told = 0;
    CursorSyncRecord last{};
};

// Both plots of a pane over the fixture's channels in a real host window, 0 .. 1000 Hz and
// 0 .. 1 on its axes, pick-ups 1 and 2 at 100 and 250 Hz.
struct PickupPane : crosstest::LineChannels {
    // The host window is created in the initialiser list and the graph in the body, because the
    // graph is given the host's address. `created` keeps the outcome for a test to assert.
    explicit PickupPane(bool transfer = false, int layout = 0, int position = 0)
        : created(host.Create("host", 0, kView, nullptr)) {
        graph = std::make_unique<CCrossSpectrumGraph>(layout, position, &host, transfer);
        SpectrumGraphSettings& s = graph->settings();
        s.analysis.channel = 1;
        s.analysis.inputChannel = 2;
        s.analysis.lines = 400;
        s.analysis.window = 0;
        s.analysis.unit = 0;
        s.graphType = 2;
        // With automatic scaling on, the axis could follow the data, and the rows and columns the
        // tests work out from fixed axis ends would no longer hold.
        s.autoScaleOff = 1;
        s.cursorSyncOff = 0;
        s.pickup[0].position = 100.0;
        s.pickup[1].position = 250.0;
        // The time position, the rectangle and then the first draw: the tests read Result() and
        // the plot rectangles straight after construction, so all three have to be done here.
        graph->SetTimePosition(3000.0);
        graph->SetRect(kView);
        Show();
    }
    // Runs in the destructor's body, while both the graph and its host window still exist.
    ~PickupPane() { graph->DrawMarkers(nullptr, 1); }
    SpectrumGraphSettings& s() { return graph->settings(); }
    // Draws through the host window's own DC rather than a recording one, so that the pixels land
    // in the image Picture() copies.
    void Show() {
        CDC* dc = host.GetDC();
        graph->Draw(dc, 0);
        host.ReleaseDC(dc);
    }
    // A separate image of the view's size: a picture taken before an action stays as it was while
    // the window is drawn on, and the two can then be compared.
    std::unique_ptr<CImageDC> Picture() {
        auto image = std::make_unique<CImageDC>(kView.right, kView.bottom);
        plat::CopyWindowPicture(host, *image);
        return image;
    }
    RECT Plot() {
        RECT plot;
        graph->GetPlotRect(&plot);
        return plot;
    }
    // Truncates like a pixel count from the left edge and assumes an axis of 0 .. 1000 Hz. In a
    // plot 500 pixels wide a pixel is 2 Hz, so 301 Hz gives 150.5 and lands on left + 150.
    int Column(double f) {
        const RECT p = Plot();
        return p.left + static_cast<int>(std::trunc(f / (1000.0 / (p.right - p.left))));
    }
    // The order of these members matters: the graph holds a pointer to the host, so it is declared
    // last and destroyed first.
    RecordingHost host;
    bool created;
    std::unique_ptr<CCrossSpectrumGraph> graph;
};

// The horizontal not-XOR lines of a colour, by row.
std::vector<int> LevelRows(const CRecordingDC& dc, COLORREF colour) {
    std::vector<int> rows;
    // A level line is told from the curves and the frame by its not-XOR pen, and from the
    // pick-up's upright line by its two points having equal y. Rows come back in drawing order,
    // which the callers rely on.
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.rop2 == R2_NOTXORPEN && call.pen.lopnColor == colour &&
            call.points.size() == 2 && call.points[0].y == call.points[1].y)
            rows.push_back(call.points[0].y);
    return rows;
}

// The expected rows are worked out from the result and the axis ranges, then compared with the
// recorded lines to within a pixel, which allows for rounding or truncation in the pane.
TEST(CrossSpectrumPickups, LevelLinesSitOnTheLinesValuesInEachPlot) {
    PickupPane f;
    ASSERT_TRUE(f.created);
    const CrossChannelResult& r = f.graph->Result();
    ASSERT_GT(r.count, 40);
    ASSERT_NEAR(r.step, 2.5, 1e-12);
    ASSERT_NEAR(r.values[40], 0.5, 1e-3);
    ASSERT_NEAR(f.graph->PhaseValues()[40], 0.5 * 180 / kPi, 0.1);
    CRecordingDC dc;
    f.graph->Draw(&dc, 0);
    const RECT m = f.graph->GetMagnitudePlotRect(), p = f.graph->GetPhasePlotRect();
    const std::vector<int> rows = LevelRows(dc, f.s().pickup[0].colour);
    // 0.5 of the 0 .. 1 magnitude axis, +28.6 degrees of the -180 .. 180 phase axis.
    const int magnitudeRow = m.bottom - static_cast<int>(std::lround(0.5 * (m.bottom - m.top)));
    // (28.6 + 180) / 360 is about 0.58, so the line sits a little above the middle of the phase
    // plot.
    const int phaseRow = p.bottom - static_cast<int>((0.5 * 180 / kPi + 180.0) / 360.0 * (p.bottom - p.top));
    // Two lines of this colour, the magnitude plot's first and the phase plot's second.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0], magnitudeRow, 1);
    EXPECT_NEAR(rows[1], phaseRow, 1);
    // A value off the magnitude axis draws no line there; level lines switched off draw none.
    f.s().ampAxis.position = 0.6;
    // The axis now runs from 0.6 to 1.6, so 0.5 falls below it. The phase axis is unchanged, and
    // its line is the one that remains.
    f.s().ampAxis.end = 1.6;
    CRecordingDC above;
    f.graph->Draw(&above, 0);
    EXPECT_EQ(LevelRows(above, f.s().pickup[0].colour).size(), 1u);
    f.s().pickup[0].crossOff = 1;
    CRecordingDC off;
    f.graph->Draw(&off, 0);
    EXPECT_TRUE(LevelRows(off, f.s().pickup[0].colour).empty());
}

// Not-XOR drawing undoes itself: the pane has already drawn its overlays once, so the first extra
// pass erases them and the second puts them back. An overlay drawn differently from one pass to
// the next would leave stray pixels.
TEST(CrossSpectrumPickups, OverlaysTwiceLeaveTheImageAndTheLineRunsThroughBothPlots) {
    PickupPane f;
    f.s().pickup[4].hidden = 0;
    f.s().pickup[4].position = 2000.0;  // a flag at the right end
    f.graph->SetRect(kView);
    // Draws again after the change of pick-up 5, so that its flag is in the picture before the
    // first pass. Otherwise the passes would add it instead of erasing it.
    f.Show();
    const auto before = f.Picture();
    auto overlays = [&] {
        CDC* dc = f.host.GetDC();
        // Goes through all eight indices, hidden pick-ups included, and leaves it to the drawing
        // methods to pass over those not shown.
        for (int k = 0; k < 8; ++k) {
            f.graph->cursors().DrawLine(dc, k);
            f.graph->cursors().DrawCross(dc, k);
        }
        f.graph->cursors().DrawTabs(dc);
        f.host.ReleaseDC(dc);
    };
    overlays();
    const auto erased = f.Picture();
    EXPECT_GT(erased->CountDifferentPixels(*before, 0), 0);
    const RECT p = f.graph->GetPhasePlotRect(), m = f.graph->GetMagnitudePlotRect();
    const int x = f.Column(100.0);
    // One point in the phase plot, one in the gap between the plots and one in the magnitude plot
    // below: the pixel must change at all three for the line to be unbroken.
    for (int y : {p.top + 5, (p.bottom + m.top) / 2, m.bottom - 5})
        EXPECT_NE(before->GetPixel(x, y), erased->GetPixel(x, y)) << y;
    overlays();
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
}

TEST(CrossSpectrumPickups, OffscaleFlagsByPositionAndOrder) {
    PickupPane f;
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> pickups;   // shown pick-ups and their frequencies
        std::vector<std::pair<int, int>> left, right;  // pick-up and on-edge flag, in list order
    };
    // A pick-up exactly on an end of the axis is listed with the on-edge flag 1, one beyond it
    // with 0. The list follows the pick-up's index, not its frequency: 1500 Hz of index 1 comes
    // before 1200 Hz of index 4.
    const Case cases[] = {
        {"on Xmin", {{0, 0.0}}, {{0, 1}}, {}},
        {"just below Xmin", {{0, -0.001}}, {{0, 0}}, {}},
        {"on Xmax", {{0, 1000.0}}, {}, {{0, 1}}},
        {"2 and 5 above", {{0, 10.0}, {1, 1500.0}, {4, 1200.0}}, {}, {{1, 0}, {4, 0}}},
        {"inside", {{0, 10.0}, {1, 990.0}}, {}, {}},
    };
    for (const Case& c : cases) {
        // Hides all of them first, so that no pick-up of the case before shows up in this one's
        // lists.
        for (auto& pickup : f.s().pickup) pickup.hidden = 1;
        for (auto [k, at] : c.pickups) {
            f.s().pickup[k].hidden = 0;
            f.s().pickup[k].position = at;
        }
        // Nothing is drawn in this loop, so the lists have to be rebuilt by hand after the
        // positions change.
        f.graph->cursors().BuildOffscaleTabs();
        auto check = [&](const std::vector<OffscaleTab>& tabs, const std::vector<std::pair<int, int>>& want) {
            // Inside a lambda ASSERT_EQ returns from the lambda alone: a list of the wrong length
            // is not indexed below, and the remaining cases still run.
            ASSERT_EQ(tabs.size(), want.size()) << c.what;
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(tabs[i].cursor, want[i].first) << c.what;
                EXPECT_EQ(tabs[i].atEdge, want[i].second) << c.what;
            }
        };
        check(f.graph->cursors().leftTabs(), c.left);
        check(f.graph->cursors().rightTabs(), c.right);
    }
    // Pick-up 2 at the right end of the row, pick-up 5 two cells to its left.
    const RECT row = f.graph->layout().cursorRow;
    f.graph->cursors().BuildOffscaleTabs();
    // The other pick-ups are still hidden from the last case. Index 0 at 10 Hz lies inside the
    // axis and must not take up a place among the flags.
    for (auto [k, at] : {std::pair{0, 10.0}, {1, 1500.0}, {4, 1200.0}}) {
        f.s().pickup[k].hidden = 0;
        f.s().pickup[k].position = at;
    }
    f.graph->cursors().BuildOffscaleTabs();
    const auto& right = f.graph->cursors().rightTabs();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].rect.right, row.right);
    EXPECT_EQ(right[1].rect.right, row.right - 12);
    // On Xmin: no line in the plot, only the flag.
    f.s().pickup[0].position = 0.0;
    CRecordingDC dc;
    f.graph->Draw(&dc, 0);
    // Looks for an upright not-XOR line in pick-up 1's colour. The pick-up sits on Xmin, so the
    // flag stands for it and such a line would mark it twice.
    for (const auto& call : dc.calls())
        if (call.op == "Polyline" && call.rop2 == R2_NOTXORPEN &&
            call.pen.lopnColor == f.s().pickup[0].colour && call.points.size() == 2 &&
            call.points[0].x == call.points[1].x)
            ADD_FAILURE() << "a pick-up line at x " << call.points[0].x;
}

TEST(CrossSpectrumPickups, HitTestsOfAWidePickupAndTheRangeBar) {
    PickupPane f;
    f.s().pickup[0].width = 5;
    const RECT plot = f.Plot();
    const int x = f.Column(100.0), y = (plot.top + plot.bottom) / 2;
    struct Hit {
        int dx, expected;
    };
    // The grab zone of width 5 is lopsided: it reaches from 6 pixels left of the column to 5
    // pixels right of it, and a pixel further on either side gives -1, no pick-up.
    for (const Hit& h : {Hit{-7, -1}, {-6, 0}, {0, 0}, {5, 0}, {6, -1}})
        EXPECT_EQ(f.graph->cursors().HitTestLine(POINT{x + h.dx, y}), h.expected) << h.dx;
    const RECT row = f.graph->layout().cursorRow;
    EXPECT_EQ(f.graph->cursors().HitTestLine(POINT{x - 5, row.top}), 0);  // the triangle's box

    // The range bar over the whole data, over one time, and with ends closer than two cells.
    f.s().timeBarOff = 0;
    // The pane is laid out again because showing the range bar changes the layout. The bar's
    // rectangle is read after this.
    f.graph->SetRect(kView);
    f.Show();
    const RECT bar = f.graph->layout().rangeBar;
    // Comes after the layout because it needs the bar's width. A whole number of milliseconds a
    // pixel keeps rounding out of the positions below.
    f.dm.dataLength = 8.0 * (bar.right - bar.left);  // 8 ms a pixel, exactly
    const double length = f.dm.GetDataLength();
    // Sets the range, draws the bar alone and returns the number of black fills, with the number
    // of upright lines in `lines`. Any black fill must span the whole bar.
    auto blackFills = [&](double a, double b, int* lines) {
        f.s().rangeStart = a;
        f.s().rangeEnd = b;
        CRecordingDC dc;
        f.graph->overlays().DrawRangeBar(&dc);
        int fills = 0;
        *lines = 0;
        for (const auto& call : dc.calls()) {
            if (call.op == "FillSolidRect" && call.color == 0) {
                ++fills;
                EXPECT_EQ(call.rect.left, bar.left);
                EXPECT_EQ(call.rect.right, bar.right);
            }
            if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].x == call.points[1].x)
                ++*lines;
        }
        return fills;
    };
    int lines = 0;
    // A range over all the data is one solid fill with no edge lines.
    EXPECT_EQ(blackFills(0.0, length, &lines), 1);
    EXPECT_EQ(lines, 0);
    // Start and end at the same time leave no width to fill: a single upright line marks the
    // place.
    f.s().rangeStart = f.s().rangeEnd = 1000.0;
    CRecordingDC one;
    f.graph->overlays().DrawRangeBar(&one);
    int single = 0;
    for (const auto& call : one.calls())
        if (call.op == "Polyline" && call.points.size() == 2 && call.points[0].x == call.points[1].x)
            ++single;
    EXPECT_EQ(single, 1);
    // Ends 3 pixels apart: between them is the start edge.
    const double perPixel = length / (bar.right - bar.left);
    f.s().rangeStart = 1000.0;
    f.s().rangeEnd = 1000.0 + 3 * perPixel;
    // At 8 ms a pixel, 1000 ms is 125 pixels into the bar and the end lies at 128. The point
    // tested, 126, is between them, yet the answer is 0 for the start edge and not 2 for the
    // inside, so so narrow a range can still be resized.
    const int x0 = bar.left + static_cast<int>(std::trunc(1000.0 / perPixel));
    EXPECT_EQ(f.graph->overlays().HitTestRangeBar(POINT{x0 + 1, bar.top + 1}), 0);
}

TEST(CrossSpectrumPickups, MovesSnapToLinesAndAreToldToFrequencyPanesOnly) {
    PickupPane f;
    const RECT plot = f.Plot();
    const int y = plot.top + 20;
    // A drag lands on a line; the arrows step one line each way.
    f.graph->OnMessage(Mouse(kMouseLeftDown, f.Column(100.0), y));
    f.graph->OnMessage(Mouse(kMouseMove, f.Column(301.0), y));
    f.graph->OnMessage(Mouse(kMouseLeftUp, f.Column(301.0), y));
    const double dragged = f.s().pickup[0].position;
    // The pixel's frequency is rounded down to a multiple of the 2.5 Hz step. The column was
    // itself truncated from 301 Hz, so the result may be a few hertz off, hence the wide tolerance
    // next.
    EXPECT_EQ(dragged, std::floor(f.graph->PixelToXValue(f.Column(301.0)) / 2.5) * 2.5);
    EXPECT_NEAR(dragged, 301.0, 5.0);
    // The whole drag, from button down to button up, sends one record.
    EXPECT_EQ(f.host.told, 1);
    EXPECT_EQ(f.host.last.valid, kCursorSyncFrequency);
    EXPECT_EQ(f.host.last.position[0], dragged);
    f.graph->HandleNotice(Notice(kKeyDown, VK_RIGHT));
    // The keys move the pick-up that was dragged last. The unary plus hands EXPECT_EQ a copy of
    // the value instead of a reference to the settings field.
    EXPECT_EQ(+f.s().pickup[0].position, dragged + 2.5);
    f.graph->HandleNotice(Notice(kKeyDown, VK_LEFT));
    f.graph->HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_EQ(+f.s().pickup[0].position, dragged - 2.5);
    // One record for the drag and one for each of the three key strokes.
    EXPECT_EQ(f.host.told, 4);

    // A received 123.4 Hz lands on 122.5 Hz; the coherence pane follows too, a correlation
    // pane does not.
    CursorSyncRecord moved = MakeCursorSyncRecord(kCursorSyncFrequency, 1, 123.4);
    f.graph->HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&moved)));
    EXPECT_EQ(+f.s().pickup[1].position, 122.5);
    CCoherenceGraph coherence(0, 0, nullptr);
    coherence.settings().cursorSyncOff = 0;
    coherence.settings().analysis.channel = 1;
    coherence.settings().analysis.inputChannel = 2;
    coherence.settings().analysis.lines = 400;
    coherence.SetTimePosition(3000.0);
    coherence.SetRect(kView);
    CRecordingDC coherent;
    // The coherence pane needs a result before the record arrives, for its line step comes from
    // there. With the same 2.5 Hz step, the position sent is already on one of its lines and is
    // taken over unchanged.
    coherence.Draw(&coherent, 0);
    ASSERT_NEAR(coherence.Result().step, 2.5, 1e-12);
    coherence.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&f.host.last)));
    EXPECT_EQ(+coherence.settings().pickup[0].position, f.host.last.position[0]);
    CCorrelationGraph correlation(0, 0, nullptr, false);
    correlation.settings().cursorSyncOff = 0;
    // The lag is noted before the record is sent. The record is marked as a frequency, which means
    // nothing on a correlation pane's lag axis, so the lag must come out equal.
    const double lag = correlation.settings().cursors[0].position;
    correlation.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&f.host.last)));
    EXPECT_EQ(+correlation.settings().cursors[0].position, lag);

    // Ctrl+click and the zoom mode grab nothing; the range bar is not grabbed while averaging.
    {
        // The braces bound the time Ctrl counts as held, so the clicks further down are plain
        // ones.
        plat::ScopedKeyState ctrl(VK_CONTROL);
        f.graph->OnMessage(Mouse(kMouseLeftDown, f.Column(f.s().pickup[0].position), y));
        EXPECT_EQ(f.graph->cursors().dragCursor(), -1);
    }
    GraphAppSettings locked;
    locked.inputLock = 1;
    // These settings are shared by the whole process: without the reset below, the input lock
    // would carry over into the tests that follow.
    SetGraphAppSettings(locked);
    f.graph->OnMessage(Mouse(kMouseLeftDown, f.Column(f.s().pickup[0].position), y));
    EXPECT_EQ(f.graph->cursors().dragCursor(), -1);
    SetGraphAppSettings(GraphAppSettings{});
    f.s().timeBarOff = 0;
    f.s().rangeStart = 0.0;
    f.s().rangeEnd = 4000.0;
    f.graph->SetRect(kView);
    f.Show();
    f.graph->options().singleFrame = 0;
    const RECT bar = f.graph->layout().rangeBar;
    // Shows first that the point is inside the range, where a drag would move both ends. Otherwise
    // the unchanged ends below could simply mean that the click had missed.
    ASSERT_EQ(f.graph->overlays().HitTestRangeBar(POINT{(bar.left + bar.right) / 3, bar.top + 1}), 2);
    f.graph->OnMessage(Mouse(kMouseLeftDown, (bar.left + bar.right) / 3, bar.top + 1));
    f.graph->OnMessage(Mouse(kMouseMove, bar.right - 5, bar.top + 1));
    EXPECT_EQ(+f.s().rangeStart, 0.0);
    EXPECT_EQ(+f.s().rangeEnd, 4000.0);
}

TEST(CrossSpectrumPickups, WithoutAResultAPickupIsRedrawnAndToldButStays) {
    PickupPane f;
    f.s().analysis.inputChannel = 9;  // no such channel: no result
    // Makes the pane compute again with the missing channel, so that the earlier result is gone
    // before the pick-up is moved.
    f.graph->HandleNotice(Notice(kNoticeRefresh, 0));
    ASSERT_EQ(f.graph->Result().count, 0);
    const auto before = f.Picture();
    const RECT plot = f.Plot();
    f.graph->OnMessage(Mouse(kMouseLeftDown, f.Column(100.0), plot.top + 20));
    f.graph->OnMessage(Mouse(kMouseMove, f.Column(400.0), plot.top + 20));
    f.graph->HandleNotice(Notice(kKeyDown, VK_RIGHT));
    // Without a result there is no line step to snap to, so neither the drag nor the key changes
    // the position.
    EXPECT_EQ(+f.s().pickup[0].position, 100.0);
    // One record for the mouse move and one for the key, both sent although nothing moved.
    EXPECT_EQ(f.host.told, 2);
    EXPECT_EQ(f.host.last.position[0], 100.0);
    // Erased and drawn again at the same place: the same picture but for the read-outs.
    const auto after = f.Picture();
    // White here would mean that the line had been erased and not drawn again.
    EXPECT_NE(after->GetPixel(f.Column(100.0), plot.bottom - 3), RGB(255, 255, 255));
}

TEST(CrossSpectrumPickups, ReadoutsOfTheRangeAndThePickupTable) {
    struct Case {
        const char* what;
        int layout, position, mode;
        double start, end;
        std::vector<std::string> expected;
    };
    // The range is printed with the lower time first, whichever end was chosen first, and its
    // length is 1200.5 - 300 = 900.5 ms. In a half-width pane the text is split into two pieces of
    // 16 characters, and the first carries its own "ms" when the range is reversed.
    const Case cases[] = {
        {"full width",
         0,
         0,
         2,
         1200.5,
         300.0,
         {Padded("300.000<->1200.500ms", 27), Padded("900.500ms", 23), "Hz", "", "deg"}},
        {"half width, reversed",
         4,
         1,
         2,
         1200.5,
         300.0,
         {Padded("300.000ms", 16), Padded(" <->1200.500ms", 16), Padded("900.500ms", 12)}},
        {"half width, in order",
         4,
         1,
         2,
         300.0,
         1200.5,
         {Padded("300.000", 16), Padded(" <->1200.500ms", 16)}},
        {"phase only", 0, 0, 1, 0.0, 1.0, {"Hz", "deg", " 100.000", "     29"}},
    };
    for (const Case& c : cases) {
        PickupPane f(false, c.layout, c.position);
        f.s().graphType = c.mode;
        f.graph->SetChosenRange(c.start, c.end);
        // The table's columns depend on the graph type, so the layout has to follow the change of
        // mode before the read-outs are drawn.
        f.graph->LayoutPane();
        CRecordingDC dc;
        f.graph->readouts().DrawReadouts(&dc, 0);
        const std::vector<std::string> texts = Texts(dc);
        for (const std::string& t : c.expected) EXPECT_TRUE(Has(texts, t)) << c.what << ": '" << t << "'";
        if (c.mode == 1) {
            EXPECT_FALSE(Has(texts, "   0.500")) << "a magnitude column in phase-only";
        }
    }

    // Pick-ups 1, 3 and 4 shown: three rows in their order with the values of their lines.
    PickupPane f;
    for (auto& pickup : f.s().pickup) pickup.hidden = 1;
    // The frequencies are deliberately out of order, 100, 250 and 102.5 Hz: a table sorted by
    // frequency would fail the comparison below.
    for (auto [k, at] : {std::pair{0, 100.0}, {2, 250.0}, {3, 102.5}}) {
        f.s().pickup[k].hidden = 0;
        f.s().pickup[k].position = at;
    }
    f.graph->LayoutPane();
    CRecordingDC dc;
    f.graph->readouts().DrawReadouts(&dc, 0);
    const std::vector<std::string> texts = Texts(dc);
    std::vector<std::string> frequencies;
    for (const std::string& t : texts)
        if (t == " 100.000" || t == " 250.000" || t == " 102.500") frequencies.push_back(t);
    EXPECT_EQ(frequencies, (std::vector<std::string>{" 100.000", " 250.000", " 102.500"}));
    EXPECT_TRUE(Has(texts, "   0.500"));  // line 40 with the channel's 3 decimals
    EXPECT_TRUE(Has(texts, "     29"));   // +28.6 degrees without decimals
    // Monitoring: no table.
    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    CRecordingDC live;
    f.graph->readouts().DrawReadouts(&live, 1);
    EXPECT_FALSE(Has(Texts(live), " 100.000"));
}

TEST(CrossSpectrumPickups, InformationPanelOfBothKinds) {
    {
        PickupPane f;
        ChanInfo* info = f.dm.GetChanInfo(f.dm.GetChanData(f.dm.FindChanData(1))->chanInfoIndex);
        std::strcpy(info->name, "VeryLongName");
        f.s().acOff = 0;  // channel 1 passes the DC cut
        f.s().inputAcOff = 1;
        f.s().analysis.window = 3;
        f.s().analysis.windowParam = 33.3f;
        f.s().analysis.unit = 5;
        f.graph->options().singleFrame = 0;
        f.s().rangeAveraging.direction = 1;
        f.s().rangeAveraging.mode = 1;
        // Written straight into the displayed result, which is why the panel shows n7 without any
        // averaging having run. A new computation here would overwrite it.
        f.graph->computation().display().averagedFrameCount = 7;
        f.graph->LayoutPane();
        CRecordingDC dc;
        f.graph->readouts().DrawInfoLine(&dc, 0);
        const std::vector<std::string> texts = Texts(dc);
        // Stops the test if a text is missing, since the checks below go by index.
        ASSERT_EQ(texts.size(), 11u);
        EXPECT_EQ(texts[0], "Ach:");
        // Four characters of "ch1 ", five of the name and three of the mark fill the 12
        // characters: the name is cut to make room for the mark.
        EXPECT_EQ(texts[1], "ch1 VeryL(AC");
        EXPECT_EQ(texts[1].size(), 12u);
        EXPECT_EQ(texts[2], "Bch:");
        EXPECT_EQ(texts[3].find("(AC"), std::string::npos);
        EXPECT_EQ(texts[6], "1/400   ");
        // The window's parameter of 33.3 is shown without decimals.
        EXPECT_EQ(texts[7], "exp 33% ");
        EXPECT_EQ(texts[8], "PWRrms  ");
        EXPECT_EQ(texts[9], "Avg.SUM ");
        EXPECT_EQ(texts[10], "n7      ");
        // Monitoring drops the mark.
        f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        CRecordingDC live;
        f.graph->readouts().DrawInfoLine(&live, 1);
        EXPECT_EQ(Texts(live)[1].find("(AC"), std::string::npos);
    }
    // The FRF names its input first; every kind but dB is the linear gain; its title in a
    // half-width pane in mode 0.
    PickupPane f(true, 4, 1);
    f.s().graphType = 0;
    f.s().analysis.unit = 0;
    f.graph->LayoutPane();
    CRecordingDC dc;
    f.graph->readouts().DrawInfoLine(&dc, 0);
    f.graph->DrawSpectrumTitle(&dc);
    const std::vector<std::string> texts = Texts(dc);
    // The panel's eleven texts and, as the last one, the title.
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], "IN: ");
    EXPECT_EQ(texts[1].rfind("ch2", 0), 0u);
    EXPECT_EQ(texts[2], "RES:");
    EXPECT_EQ(texts[3].rfind("ch1", 0), 0u);
    EXPECT_EQ(texts[8], "LIN     ");
    EXPECT_EQ(texts[11], Padded("FRF(Gain", 14));
}

TEST(CrossSpectrumPickups, PeaksInAmplitudeOrFrequencyOrder) {
    PickupPane f;
    for (auto& pickup : f.s().pickup) pickup.hidden = 1;
    f.s().pickup[0].hidden = f.s().pickup[1].hidden = 0;
    f.s().pickup[5].position = 33.0;  // off: never moved
    // A reference to the displayed result: the values are replaced in place, and the peak notices
    // then search these instead of the fixture's spectrum.
    CrossChannelResult& r = f.graph->computation().display();
    std::fill(r.values.begin(), r.values.begin() + r.count, 0.0f);
    // Three peaks for two shown pick-ups: 3 at 300 Hz, 2 at 100 Hz and 1 at 750 Hz. The smallest
    // gets no pick-up in either order.
    r.values[120] = 3.0f;
    r.values[40] = 2.0f;
    r.values[300] = 1.0f;
    f.graph->HandleNotice(Notice(kNoticePeakByOrder));
    EXPECT_EQ(+f.s().pickup[0].position, 120 * 2.5);
    EXPECT_EQ(+f.s().pickup[1].position, 40 * 2.5);
    // The same two highest peaks are chosen by amplitude and then handed out by rising frequency,
    // so the pick-ups change places: 100 Hz first, 300 Hz second.
    f.graph->HandleNotice(Notice(kNoticePeakByFrequency));
    EXPECT_EQ(+f.s().pickup[0].position, 40 * 2.5);
    EXPECT_EQ(+f.s().pickup[1].position, 120 * 2.5);
    EXPECT_EQ(+f.s().pickup[5].position, 33.0);
}

}  // namespace
