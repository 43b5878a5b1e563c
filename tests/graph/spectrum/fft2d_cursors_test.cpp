// The FFT-2D pane's cursors: inverted drawing on the host window's image, drags and arrow keys
// snapped to lines, off-scale tabs, the range bar, the read-out and cursor synchronisation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/spectrum/spectrum_fixture.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace spectrumtest {
namespace {

constexpr RECT kPlot{132, 18, 620, 276};

float Ramp(int k) {
    return static_cast<float>(0.05 + 0.04 * std::sin(k * 0.37));
}

DisplayNotice Mouse(UINT code, int x, int y) {
    DisplayNotice notice;
    notice.code = code;
    notice.wParam = code == 0x411 ? 1 : 0;
    notice.lParam =
        static_cast<LPARAM>((static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint16_t>(x));
    return notice;
}

DisplayNotice Key(UINT key) {
    DisplayNotice notice;
    notice.code = 256;
    notice.wParam = key;
    return notice;
}

// A pane in a real host window, 200 lines of 5 Hz (0 .. 1000 Hz on the axis).
struct CursorFixture : Fixture {
    CursorFixture() : Fixture(2000), created(host.Create("host", 0, RECT{0, 0, 800, 300}, nullptr)) {
        graph.settings().analysis.channel = kAnalog;
        UseDisplay(graph, 200, 5.0, Ramp);
        graph.settings().pickup[0].position = 250.0;
        graph.settings().pickup[1].position = 500.0;
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        Show();
    }
    ~CursorFixture() { graph.DrawMarkers(nullptr, 1); }
    void Show() {
        CDC* dc = host.GetDC();
        graph.Draw(dc, 0);
        host.ReleaseDC(dc);
    }
    std::unique_ptr<CImageDC> Picture() {
        auto image = std::make_unique<CImageDC>(800, 300);
        plat::CopyWindowPicture(host, *image);
        return image;
    }
    std::vector<std::string> Texts(int live) {
        CRecordingDC dc;
        graph.panel().DrawCursorReadout(&dc, live);
        return mvxtest::Texts(dc);
    }
    // The fixture's own pane has a host without a window; this one draws into a real one.
    CWnd host;
    bool created;
    CFft2DGraph graph{0, 0, &host};
};

TEST(Fft2DCursors, InvertedFiguresTwiceLeaveTheImage) {
    CursorFixture f;
    f.graph.settings().timeBarOff = 0;
    f.graph.settings().pickup[2].hidden = 0;
    f.graph.settings().pickup[2].position = 2000.0;  // beyond the axis: a right tab
    f.Show();
    const auto before = f.Picture();
    ASSERT_EQ(f.graph.cursors().rightTabs().size(), 1u);
    CDC* dc = f.host.GetDC();
    f.graph.cursors().DrawCursors(dc);
    f.graph.cursors().DrawOffscaleTabs(dc);
    f.host.ReleaseDC(dc);
    const auto erased = f.Picture();
    EXPECT_GT(erased->CountDifferentPixels(*before, 0), 0);
    int x = 0;
    ASSERT_TRUE(f.graph.axes().XValueToPixel(250.0, &x));
    RECT plot;
    f.graph.GetPlotRect(&plot);
    EXPECT_EQ(plot.top, kPlot.top + 12);  // a row for the range bar
    EXPECT_EQ(erased->GetPixel(x, plot.top + 2), RGB(255, 255, 255));
    EXPECT_NE(before->GetPixel(x, plot.top + 2), RGB(255, 255, 255));
    dc = f.host.GetDC();
    f.graph.cursors().DrawCursors(dc);
    f.graph.cursors().DrawOffscaleTabs(dc);
    f.host.ReleaseDC(dc);
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);

    // A cursor stepped away and back leaves the picture as it was, read-out included.
    f.graph.OnMessage(Mouse(0x411, x, 100));
    EXPECT_EQ(f.graph.cursors().KeyCursor(), 0);
    f.graph.HandleNotice(Key(VK_RIGHT));
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 255.0);
    EXPECT_GT(f.Picture()->CountDifferentPixels(*before, 0), 0);
    f.graph.HandleNotice(Key(VK_LEFT));
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 250.0);
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
}

TEST(Fft2DCursors, DragsSnapToLinesAndAreSent) {
    CursorFixture f;
    int x = 0;
    ASSERT_TRUE(f.graph.axes().XValueToPixel(500.0, &x));
    f.graph.OnMessage(Mouse(0x411, x + 3, 150));  // within 4 pixels of the line
    EXPECT_EQ(f.graph.cursors().DragCursor(), 1);
    EXPECT_TRUE(f.graph.IsDragging());
    f.graph.OnMessage(Mouse(0x200, kPlot.left + 100, 150));
    // 100 px of 488 over 1000 Hz is 204.9 Hz: the line at 200 Hz.
    EXPECT_EQ(+f.graph.settings().pickup[1].position, 200.0);
    EXPECT_EQ(f.graph.cursors().cursorSync().count, 1);
    EXPECT_EQ(f.graph.cursors().cursorSync().index[0], 1);
    EXPECT_EQ(f.graph.cursors().cursorSync().position[0], 200.0);
    // Beyond the plot's right edge: the last line not above the axis end; the display's last
    // line when the axis reaches beyond it.
    f.graph.OnMessage(Mouse(0x200, kPlot.right + 50, 150));
    EXPECT_EQ(+f.graph.settings().pickup[1].position, 995.0);
    f.graph.settings().freqAxis.end = 900.0;
    f.graph.OnMessage(Mouse(0x200, kPlot.right + 50, 150));
    EXPECT_EQ(+f.graph.settings().pickup[1].position, 900.0);
    f.graph.OnMessage(Mouse(0x41b, 0, 0));
    EXPECT_FALSE(f.graph.IsDragging());

    // With Ctrl held, or while monitoring, a click takes nothing.
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        f.graph.OnMessage(Mouse(0x411, x, 150));
        EXPECT_EQ(f.graph.cursors().DragCursor(), -1);
    }
    f.SetApp([](GraphAppSettings& s) { s.inputLock = 1; });
    f.graph.OnMessage(Mouse(0x411, x, 150));
    EXPECT_EQ(f.graph.cursors().DragCursor(), -1);
}

TEST(Fft2DCursors, CursorOnTheAxisStartIsATab) {
    CursorFixture f;
    f.graph.settings().pickup[0].position = 0.0;  // exactly the axis start
    f.graph.cursors().BuildOffscaleTabs();
    ASSERT_EQ(f.graph.cursors().leftTabs().size(), 1u);
    EXPECT_EQ(f.graph.cursors().leftTabs()[0].cursor, 0);
    EXPECT_EQ(f.graph.cursors().leftTabs()[0].atEdge, 1);
    const RECT tab = f.graph.cursors().leftTabs()[0].rect;
    EXPECT_EQ(tab.left, kPlot.left);
    EXPECT_EQ(tab.right, kPlot.left + 12);
    // Clicking the tab and one right arrow bring it one line into the plot.
    f.graph.OnMessage(Mouse(0x411, tab.left + 2, tab.top + 2));
    EXPECT_EQ(f.graph.cursors().KeyCursor(), 0);
    f.graph.OnMessage(Mouse(0x41b, 0, 0));
    f.graph.HandleNotice(Key(VK_RIGHT));
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 5.0);
    EXPECT_TRUE(f.graph.cursors().leftTabs().empty());
    // Another key does nothing; a click elsewhere forgets the key cursor.
    f.graph.HandleNotice(Key(VK_UP));
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 5.0);
    f.graph.OnMessage(Mouse(0x411, 700, 290));
    EXPECT_EQ(f.graph.cursors().KeyCursor(), -1);
}

TEST(Fft2DCursors, RangeBarHandles) {
    CursorFixture f;
    f.graph.settings().timeBarOff = 0;
    f.graph.settings().rangeStart = 500.0;
    f.graph.settings().rangeEnd = 1000.0;
    f.Show();
    const RECT bar = f.graph.panel().layout().rangeBar;
    const int width = bar.right - bar.left;
    const int middle = (bar.top + bar.bottom) / 2;
    const int x0 = bar.left + width / 4, x1 = bar.left + width / 2;
    EXPECT_EQ(f.graph.cursors().HitTestTimeBar(POINT{x0, middle}), 0);
    EXPECT_EQ(f.graph.cursors().HitTestTimeBar(POINT{x1 + 2, middle}), 1);
    EXPECT_EQ(f.graph.cursors().HitTestTimeBar(POINT{(x0 + x1) / 2, middle}), 2);
    EXPECT_EQ(f.graph.cursors().HitTestTimeBar(POINT{bar.right - 2, middle}), -1);
    // Dragging the band keeps the range's length and centres it on the pointer.
    f.graph.OnMessage(Mouse(0x411, (x0 + x1) / 2, middle));
    EXPECT_EQ(f.graph.cursors().DraggedTimeBarPart(), 2);
    f.graph.OnMessage(Mouse(0x200, bar.left + width / 2, middle));
    EXPECT_DOUBLE_EQ(f.graph.settings().rangeEnd - f.graph.settings().rangeStart, 500.0);
    EXPECT_NEAR((f.graph.settings().rangeEnd + f.graph.settings().rangeStart) / 2, 1000.0, 5.0);
    f.graph.OnMessage(Mouse(0x41b, 0, 0));
    // In time-range mode the bar cannot be dragged.
    f.graph.options().singleFrame = 0;
    f.graph.OnMessage(Mouse(0x411, (x0 + x1) / 2, middle));
    EXPECT_EQ(f.graph.cursors().DraggedTimeBarPart(), -1);
}

TEST(Fft2DCursors, ReadOut) {
    CursorFixture f;
    f.graph.analysis().SetChosenRange(12.5, 2.5);
    const Fft2DResult& shown = f.graph.ResultSet();
    f.graph.analysis().ShowSpectrum(shown.display, shown.displayCount, shown.lineSpacing, 0.25f);
    ChanInfo& info = *f.dm.GetChanInfo(f.Data().chanInfoIndex);
    std::strcpy(info.unit, "V");
    info.decimalPoint = 2;
    std::vector<std::string> texts = f.Texts(0);
    const std::vector<std::string> head = {
        "2.500<->12.500ms           ", "⊿T", "10.000ms               ", "OA", "    0.25", "V     "};
    ASSERT_GE(texts.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6), head);
    // One row for each of the two shown cursors: frequency, "Hz", value, unit.
    ASSERT_EQ(texts.size(), head.size() + 8);
    EXPECT_EQ(texts[6], " 250.000");
    EXPECT_EQ(texts[7], "Hz");
    char value[16];
    std::snprintf(value, sizeof value, "%8.2f", f.graph.ResultSet().display[50]);
    EXPECT_EQ(texts[8], value);
    EXPECT_EQ(texts[9], "V");
    // All cursors hidden: the time range, its length and the overall value only.
    for (SettingsLine& cursor : f.graph.settings().pickup) cursor.hidden = 1;
    EXPECT_EQ(f.Texts(0), head);
    // While monitoring only the overall value, and the rows when peaks are followed.
    f.graph.settings().pickup[0].hidden = 0;
    f.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    EXPECT_EQ(f.Texts(1).size(), 3u);
    f.graph.settings().peakDetectOff = 0;
    EXPECT_EQ(f.Texts(1).size(), 7u);
    // Nothing without an open condition.
    f.dm.SetStateFlags(kStateDataOpen);
    EXPECT_TRUE(f.Texts(0).empty());
}

TEST(Fft2DCursors, SynchronisationFromOtherGraphs) {
    CursorFixture f;
    f.graph.settings().cursorSyncOff = 0;
    CursorSyncRecord record;
    record.valid = 1;
    record.count = 1;
    record.index[0] = 3;  // hidden here: moved, not drawn
    record.position[0] = 333.0;
    DisplayNotice notice;
    notice.code = 76;
    notice.wParam = reinterpret_cast<WPARAM>(&record);
    const auto before = f.Picture();
    f.graph.HandleNotice(notice);
    EXPECT_EQ(+f.graph.settings().pickup[3].position, 330.0);  // this graph's line
    EXPECT_EQ(f.Picture()->CountDifferentPixels(*before, 0), 0);
    // A record claiming more entries than it has, or one naming no cursor of ours, is safe.
    record.count = 1000;
    for (std::int32_t& index : record.index) index = 9;
    record.index[7] = 0;
    record.position[7] = 10.0;
    f.graph.HandleNotice(notice);
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 10.0);
    record.valid = 0;
    record.position[7] = 20.0;
    f.graph.HandleNotice(notice);
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 10.0);
    // Switched off, the pane keeps its cursors.
    record.valid = 1;
    f.graph.settings().cursorSyncOff = 1;
    f.graph.HandleNotice(notice);
    EXPECT_EQ(+f.graph.settings().pickup[0].position, 10.0);
}

}  // namespace
}  // namespace spectrumtest
