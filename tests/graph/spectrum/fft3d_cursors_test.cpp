// The FFT-3D view's cursors in a real host window: inverted figures drawn twice leave the image,
// off-range marks and hit tests, the time-range bar, the read-out panel, drags and arrow keys,
// averaging over a time range and peak detection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/core/kept_picture.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/spectrum_fixture.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace spectrumtest {
namespace {

DisplayNotice Notice(UINT code, WPARAM wParam = 0, LPARAM lParam = 0) {
    DisplayNotice n;
    n.code = code;
    n.wParam = wParam;
    n.lParam = lParam;
    return n;
}

DisplayNotice Mouse(UINT code, POINT p) {
    return Notice(
        code, 0,
        static_cast<LPARAM>((static_cast<std::uint32_t>(p.y) << 16) | static_cast<std::uint16_t>(p.x)));
}

// An FFT-3D view of 4 s of the fixture signal (1000 Hz, frames of 64 samples 7 samples apart)
// in a real host window, auto-scaled; the frame cursor on frame 100, the range cursor on 200.
struct ViewFixture : Fixture {
    ViewFixture() : Fixture(4000), created(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr)) {
        g.SetRect(RECT{0, 0, 1000, 700});
        g.SetCharSize(SIZE{8, 16});
        g.settings().analysis.channel = kAnalog;
        g.settings().analysis.lines = 25;
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        Show();
        g.axes().AutoScale();
        g.settings().frameMarker.position = Frame(100).time;
        g.settings().rangeMarker.position = Frame(200).time;
        g.CopyMarkersToTimeBar();
        g.settings().pickup[0].position = 5 * Spacing();
        g.settings().pickup[1].position = 12 * Spacing();
        for (SettingsLine& p : g.settings().pickup) p.crossOff = 0;
        Show();
    }
    ~ViewFixture() { g.DrawMarkers(nullptr, 1); }
    void Show() {
        CDC* dc = host.GetDC();
        g.Draw(dc, 0);
        host.ReleaseDC(dc);
    }
    const SpectrumFrame& Frame(int k) { return g.spectra().DisplayFrames()[k]; }
    int Frames() { return static_cast<int>(g.spectra().DisplayFrames().size()); }
    double Spacing() { return g.spectra().LineSpacing(); }
    std::vector<std::uint8_t> Bytes() {
        CImageDC image(1000, 700);
        plat::CopyWindowPicture(host, image);
        std::vector<std::uint8_t> out;
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 1000; ++x) {
                const COLORREF c = image.GetPixel(x, y);
                out.push_back(static_cast<std::uint8_t>(c));
                out.push_back(static_cast<std::uint8_t>(c >> 8));
                out.push_back(static_cast<std::uint8_t>(c >> 16));
            }
        return out;
    }
    void OnHost(const std::function<void(CDC*)>& draw) {
        CDC* dc = host.GetDC();
        draw(dc);
        host.ReleaseDC(dc);
    }
    std::vector<std::string> Texts() {
        CRecordingDC dc;
        g.readouts().DrawReadouts(&dc);
        // Cells are fitted to their width: the texts without the padding.
        std::vector<std::string> out = mvxtest::Texts(dc);
        for (std::string& text : out) text.erase(text.find_last_not_of(' ') + 1);
        return out;
    }
    int MarkerRow(int marker) {
        return g.TimeToPixel(marker == 0 ? g.settings().frameMarker.position
                                         : g.settings().rangeMarker.position);
    }

    CWnd host;
    bool created;
    CFft3DGraph g{"FFT-3D", 0, &host};
};

TEST(Fft3DCursors, EachInvertedFigureDrawnTwiceLeavesTheImage) {
    ViewFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_GT(f.Frames(), 500);
    // Marks too: the range cursor below the axis, a pick-up above it.
    f.g.settings().rangeMarker.position = -10.0;
    f.g.settings().pickup[2].position = 1e6;
    f.g.cursors().BuildMarks();
    const std::vector<std::uint8_t> before = f.Bytes();
    const struct {
        const char* name;
        std::function<void(CDC*)> draw;
    } figures[] = {
        {"time cursor", [&](CDC* dc) { f.g.cursors().DrawTimeCursor(dc, 0); }},
        {"cursor frame", [&](CDC* dc) { f.g.cursors().DrawCursorFrame(dc, 0); }},
        {"pick-up", [&](CDC* dc) { f.g.cursors().DrawPickupCursor(dc, 1); }},
        {"level line", [&](CDC* dc) { f.g.cursors().DrawPickupLevelLine(dc, 1); }},
        {"track", [&](CDC* dc) { f.g.cursors().DrawPickupTrack(dc, 1); }},
        {"time marks", [&](CDC* dc) { f.g.cursors().DrawTimeCursorMarks(dc); }},
        {"pick-up marks", [&](CDC* dc) { f.g.cursors().DrawPickupMarks(dc); }},
        {"playback", [&](CDC* dc) { f.g.cursors().DrawPlaybackCursor(dc, f.Frame(50).time); }},
        {"all", [&](CDC* dc) { f.g.cursors().DrawOverlays(dc); }},
    };
    for (const auto& figure : figures) {
        f.OnHost(figure.draw);
        EXPECT_NE(f.Bytes(), before) << figure.name << " drew nothing";
        f.OnHost(figure.draw);
        EXPECT_EQ(f.Bytes(), before) << figure.name;
    }
    // A whole drawing over cursors already shown leaves one of each, not none.
    f.Show();
    const std::vector<std::uint8_t> once = f.Bytes();
    f.Show();
    const std::vector<std::uint8_t> twice = f.Bytes();
    RECT changed{1000, 700, -1, -1};
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i] == twice[i]) continue;
        const int x = static_cast<int>(i / 3 % 1000), y = static_cast<int>(i / 3 / 1000);
        changed = RECT{std::min<int>(changed.left, x), std::min<int>(changed.top, y),
                       std::max<int>(changed.right, x), std::max<int>(changed.bottom, y)};
    }
    EXPECT_EQ(changed.right, -1) << "changed " << changed.left << "," << changed.top << " .. "
                                 << changed.right << "," << changed.bottom;
}

TEST(Fft3DCursors, OffRangeMarksStackFromTheEndsAndStillHit) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    const CFft3DGraph::Layout l = g.GetLayout();
    SpectrumGraphSettings& s = g.settings();
    // On the axis start: no line, a downward mark at the strip's bottom, and still a hit.
    s.frameMarker.position = s.timeAxis.position;
    s.rangeMarker.position = s.timeAxis.position - 100.0;
    g.cursors().BuildMarks();
    const auto& below = g.cursors().timeMarks().leftTabs();
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(below[0].cursor, 0);
    EXPECT_EQ(below[0].atEdge, 1);
    EXPECT_EQ(below[0].rect.bottom, l.timeFlag.bottom);  // the frame cursor's mark lowest
    EXPECT_EQ(below[1].atEdge, 0);
    EXPECT_EQ(below[1].rect.bottom, l.timeFlag.bottom - 16);
    EXPECT_EQ(below[1].rect.right - below[1].rect.left, 16);
    EXPECT_EQ(g.cursors().HitTestTimeCursor(
                  POINT{(l.time.left + l.time.right) / 2, g.TimeToPixel(s.timeAxis.position)}),
              0);
    EXPECT_EQ(g.cursors().HitTestTimeCursorMarks(POINT{below[1].rect.left + 2, below[1].rect.top + 2}), 1);
    {
        CRecordingDC dc;
        g.cursors().DrawTimeCursor(&dc, 0);
        EXPECT_TRUE(dc.calls().empty());
    }
    // Three pick-ups above the frequency axis: right-pointing marks, the lowest index outermost.
    for (int k : {1, 2, 3}) s.pickup[k].position = s.freqAxis.end + k;
    g.cursors().BuildMarks();
    const auto& above = g.cursors().pickupMarks().rightTabs();
    ASSERT_EQ(above.size(), 3u);
    EXPECT_EQ(above[0].cursor, 1);
    EXPECT_EQ(above[0].rect.right, l.pickupFlag.right);
    EXPECT_EQ(above[2].rect.right, l.pickupFlag.right - 32);
    EXPECT_EQ(g.cursors().HitTestPickupMarks(POINT{above[2].rect.left + 1, above[2].rect.top + 1}), 3);
}

TEST(Fft3DCursors, LevelLineOnlyInsideThePanelAndWithTheCross) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    auto lines = [&] {
        CRecordingDC dc;
        g.cursors().DrawPickupLevelLine(&dc, 0);
        return dc.calls().size();
    };
    EXPECT_EQ(lines(), 1u);
    g.settings().pickup[0].crossOff = 1;
    EXPECT_EQ(lines(), 0u);
    g.settings().pickup[0].crossOff = 0;
    g.settings().ampAxis.end = g.settings().ampAxis.position + 1e-9;  // the level far above the panel
    EXPECT_EQ(lines(), 0u);
}

TEST(Fft3DCursors, TimeBarDrawsTheRangeAndHitsItsParts) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    SpectrumGraphSettings& s = g.settings();
    const RECT bar = g.GetLayout().timeBar;
    const int x = (bar.left + bar.right) / 2;
    const int y0 = g.TimeToPixel(s.rangeStart), y1 = g.TimeToPixel(s.rangeEnd);
    EXPECT_EQ(g.cursors().HitTestTimeBar(POINT{x, y0}), 0);
    EXPECT_EQ(g.cursors().HitTestTimeBar(POINT{x, y1}), 1);
    EXPECT_EQ(g.cursors().HitTestTimeBar(POINT{x, (y0 + y1) / 2}), 2);
    // A zero-length range is one black line; beyond the axis end the edge sits at the top.
    s.rangeStart = s.rangeEnd = s.timeAxis.end + 100.0;
    CRecordingDC dc;
    g.cursors().DrawTimeBar(&dc);
    ASSERT_EQ(dc.calls().size(), 2u);
    EXPECT_EQ(dc.calls()[1].op, "Polyline");
    EXPECT_EQ(dc.calls()[1].points[0].y, bar.top);
    s.timeBarOff = 1;
    EXPECT_EQ(g.cursors().HitTestTimeBar(POINT{x, bar.top}), -1);
    CRecordingDC erased;
    g.cursors().DrawTimeBar(&erased);
    ASSERT_EQ(erased.calls().size(), 1u);
    EXPECT_EQ(erased.calls()[0].op, "FillSolidRect");
    // The copies there and back leave both cursors.
    s.frameMarker.position = 120.0;
    s.rangeMarker.position = 80.0;
    g.CopyMarkersToTimeBar();
    g.cursors().CopyTimeBarToMarkers();
    EXPECT_EQ(double{s.frameMarker.position}, 120.0);
    EXPECT_EQ(double{s.rangeMarker.position}, 80.0);
}

TEST(Fft3DCursors, ReadoutsShowTimesDifferenceOverallAndPickups) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    SpectrumGraphSettings& s = g.settings();
    struct Case {
        double frame, range;
        const char* delta;
    } cases[] = {{300.0, 400.0, "100.000ms : 10.00Hz"},
                 {400.0, 300.0, "100.000ms : 10.00Hz"},
                 {300.0, 300.0, "0.000ms : 0.00Hz"}};
    for (const Case& c : cases) {
        s.frameMarker.position = c.frame;
        s.rangeMarker.position = c.range;
        const std::vector<std::string> t = f.Texts();
        ASSERT_GE(t.size(), 4u);
        EXPECT_EQ(t[3], c.delta) << c.frame << " " << c.range;
    }
    std::vector<std::string> t = f.Texts();
    EXPECT_EQ(t[0], "300.000ms");
    EXPECT_EQ(t[2], "⊿T");
    EXPECT_EQ(t[4], "OA");
    // Pick-ups 0 .. 3 shown: frequency, "Hz", level and unit each.
    ASSERT_EQ(t.size(), 7u + 4u * 4u);
    EXPECT_EQ(t[8], "Hz");
    // A hidden frame cursor: the range cursor's row first, no difference row.
    s.frameMarker.hidden = 1;
    t = f.Texts();
    EXPECT_EQ(t[0], "300.000ms");
    EXPECT_EQ(t[1], "OA");
    s.frameMarker.hidden = 0;
    // dB: every unit text.
    s.analysis.unit = 4;
    t = f.Texts();
    EXPECT_EQ(t[6], "dB");
    // No frame under the frame cursor: nothing at all in the frame mode.
    CFft3DGraph empty{"FFT-3D", 0, nullptr};
    empty.SetRect(RECT{0, 0, 1000, 700});
    empty.SetCharSize(SIZE{8, 16});
    empty.settings().analysis.channel = kAnalog;
    CRecordingDC dc;
    empty.readouts().DrawReadouts(&dc);  // no list computed yet: no frame under the cursor
    EXPECT_TRUE(dc.calls().empty());
}

TEST(Fft3DCursors, DraggingTheFrameCursorMovesTheRangeStartAndTheBarKeepsItsWidth) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    SpectrumGraphSettings& s = g.settings();
    const RECT t = g.GetLayout().time;
    const int x = (t.left + t.right) / 2;
    g.OnMessage(Mouse(kNoticeLeftDown, POINT{x, f.MarkerRow(0)}));
    EXPECT_EQ(g.cursors().dragMarker(), 0);
    g.OnMessage(Mouse(kMouseMove, POINT{x, f.MarkerRow(0) - 20}));
    g.OnMessage(Mouse(kNoticeLeftUp, POINT{x, f.MarkerRow(0)}));
    EXPECT_EQ(g.cursors().dragMarker(), -1);
    const double moved = s.frameMarker.position;
    EXPECT_GT(moved, f.Frame(100).time);
    EXPECT_EQ(double{s.rangeStart}, moved);
    EXPECT_EQ(f.Frame(g.FindFrameIndex(moved)).time, static_cast<float>(moved));  // on a frame

    // The whole bar: both cursors move, the width stays.
    const RECT bar = g.GetLayout().timeBar;
    const double width = s.rangeEnd - s.rangeStart;
    const int middle = (g.TimeToPixel(s.rangeStart) + g.TimeToPixel(s.rangeEnd)) / 2;
    g.OnMessage(Mouse(kNoticeLeftDown, POINT{(bar.left + bar.right) / 2, middle}));
    EXPECT_EQ(g.cursors().dragTimeBar(), 2);
    g.OnMessage(Mouse(kMouseMove, POINT{(bar.left + bar.right) / 2, middle - 30}));
    g.OnMessage(Mouse(kNoticeLeftUp, POINT{0, 0}));
    EXPECT_DOUBLE_EQ(double{s.rangeEnd} - s.rangeStart, width);
    EXPECT_GT(double{s.rangeStart}, moved);
    EXPECT_EQ(double{s.frameMarker.position}, double{s.rangeStart});
    EXPECT_EQ(double{s.rangeMarker.position}, double{s.rangeEnd});

    // A pick-up snaps down to a line.
    const RECT sp = g.GetLayout().spectrum;
    const int px = g.FrequencyToPixel(s.pickup[1].position);
    g.OnMessage(Mouse(kNoticeLeftDown, POINT{px, (sp.top + sp.bottom) / 2}));
    EXPECT_EQ(g.cursors().dragPickup(), 1);
    g.OnMessage(Mouse(kMouseMove, POINT{px + 37, (sp.top + sp.bottom) / 2}));
    g.OnMessage(Mouse(kNoticeLeftUp, POINT{0, 0}));
    const double f1 = s.pickup[1].position;
    EXPECT_GT(f1, 12 * f.Spacing());
    EXPECT_DOUBLE_EQ(std::fmod(f1, f.Spacing()), 0.0);
    EXPECT_LE(f1, g.PixelToFrequency(px + 37));

    // Ctrl held, or the zoom mode's input lock: a press picks nothing.
    {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        g.OnMessage(Mouse(kNoticeLeftDown, POINT{x, f.MarkerRow(0)}));
        EXPECT_EQ(g.cursors().dragMarker(), -1);
    }
    f.SetApp([](GraphAppSettings& a) { a.inputLock = 1; });
    g.OnMessage(Mouse(kNoticeLeftDown, POINT{px, (sp.top + sp.bottom) / 2}));
    EXPECT_EQ(g.cursors().dragPickup(), -1);
}

TEST(Fft3DCursors, ArrowKeysStepFramesAndLinesAndStopAtTheEnds) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    SpectrumGraphSettings& s = g.settings();
    const RECT t = g.GetLayout().time;
    g.OnMessage(Mouse(kNoticeLeftDown, POINT{(t.left + t.right) / 2, f.MarkerRow(0)}));
    g.OnMessage(Mouse(kNoticeLeftUp, POINT{0, 0}));
    g.HandleNotice(Notice(kKeyDown, VK_UP));
    EXPECT_EQ(double{s.frameMarker.position}, f.Frame(101).time);
    EXPECT_EQ(double{s.rangeStart}, f.Frame(101).time);
    g.HandleNotice(Notice(kKeyDown, VK_DOWN));
    EXPECT_EQ(double{s.frameMarker.position}, f.Frame(100).time);
    const int last = f.Frames() - 1;
    struct Case {
        int fast3dOff, thinRatio, from;
        UINT key;
        int to;
    } cases[] = {
        {1, 2, last, VK_UP, last},  // the last frame stays
        {1, 2, 0, VK_DOWN, 0},      // the first too
        {0, 3, 30, VK_UP, 33},      // the fast display steps by its shown frames
        {0, 3, 33, VK_DOWN, 30},
    };
    for (const Case& c : cases) {
        s.fast3dOff = c.fast3dOff;
        s.thinRatio = c.thinRatio;
        s.frameMarker.position = f.Frame(c.from).time;
        g.HandleNotice(Notice(kKeyDown, c.key));
        EXPECT_EQ(double{s.frameMarker.position}, f.Frame(c.to).time) << c.from << " " << c.key;
    }
    // The last shown frame with thinning: Up stays rather than landing on a frame rounded back.
    s.fast3dOff = 0;
    s.thinRatio = 3;
    const int lastShown = last / 3 * 3;
    s.frameMarker.position = f.Frame(lastShown).time;
    g.HandleNotice(Notice(kKeyDown, VK_UP));
    EXPECT_EQ(double{s.frameMarker.position}, f.Frame(lastShown).time);

    // Pick-ups by line: Right on the top line stays there.
    const RECT sp = g.GetLayout().spectrum;
    g.OnMessage(
        Mouse(kNoticeLeftDown, POINT{g.FrequencyToPixel(s.pickup[0].position), (sp.top + sp.bottom) / 2}));
    g.OnMessage(Mouse(kNoticeLeftUp, POINT{0, 0}));
    g.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    EXPECT_DOUBLE_EQ(double{s.pickup[0].position}, 6 * f.Spacing());
    g.HandleNotice(Notice(kKeyDown, VK_LEFT));
    EXPECT_DOUBLE_EQ(double{s.pickup[0].position}, 5 * f.Spacing());
    const int top = f.Frame(0).count - 1;
    s.pickup[0].position = top * f.Spacing();
    g.HandleNotice(Notice(kKeyDown, VK_RIGHT));
    EXPECT_DOUBLE_EQ(double{s.pickup[0].position}, top * f.Spacing());
}

TEST(Fft3DCursors, AveragingNoticesSetTheRangeAndShowTheAverage) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    SpectrumGraphSettings& s = g.settings();
    SpectrumAveraging avg{};
    avg.direction = 0;
    avg.mode = 0;
    avg.frameCount = 5;
    s.rangeStart = f.Frame(100).time;
    g.HandleNotice(Notice(kNoticeAveragingApply, reinterpret_cast<WPARAM>(&avg)));
    EXPECT_EQ(g.averaging().perFrameMode(), 0);
    EXPECT_EQ(std::int32_t{s.rangeAveraging.off}, 0);
    // Five frames 7 samples apart: 4 steps and one sample, 1 ms each.
    EXPECT_DOUBLE_EQ(double{s.rangeEnd}, f.Frame(100).time + 29.0);
    EXPECT_EQ(double{s.rangeMarker.position}, double{s.rangeEnd});
    EXPECT_EQ(g.averaging().averagedCount(), 5);
    ASSERT_FALSE(g.averaging().displayAverage().empty());
    // Peak hold over the five frames.
    for (int k = 0; k < f.Frame(0).count; ++k) {
        float peak = 0.0f;
        for (int i = 100; i < 105; ++i) peak = std::max(peak, f.Frame(i).values[k]);
        EXPECT_NEAR(g.averaging().displayAverage()[k], peak, 1e-5 * (1.0 + peak)) << k;
    }
    CRecordingDC dc;
    g.Draw(&dc, 0);
    std::vector<std::string> texts;
    for (const auto& call : dc.calls())
        if (call.op == "TextOut") texts.push_back(call.text.substr(0, call.text.find_last_not_of(' ') + 1));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Avg.PH"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "90%n5"), texts.end());
    // Notice 52: the range averaging while it is on, the live one asked with 0 while it is off.
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeAveragingQuery, 0)),
              reinterpret_cast<intptr_t>(&s.rangeAveraging));
    g.HandleNotice(Notice(kNoticeAveragingEnd));
    EXPECT_EQ(g.averaging().perFrameMode(), 1);
    EXPECT_EQ(std::int32_t{s.rangeAveraging.off}, 1);
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeAveragingQuery, 0)), reinterpret_cast<intptr_t>(&s.liveAveraging));
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeAveragingQuery, 1)),
              reinterpret_cast<intptr_t>(&s.rangeAveraging));
    // Notice 43: the packed record of the bar and the range.
    EXPECT_EQ(g.HandleNotice(Notice(kNoticeRangeGet)), reinterpret_cast<intptr_t>(&s.timeBarOff));
}

TEST(Fft3DCursors, PeakDetectionPlacesTheShownPickups) {
    ViewFixture f;
    CFft3DGraph& g = f.g;
    SpectrumGraphSettings& s = g.settings();
    for (int k = 0; k < 8; ++k) s.pickup[k].hidden = k == 2 || k == 5 ? 0 : 1;
    s.pickup[0].position = 7.0;
    // The fixture's tones lie near lines 5.25 and 12 (of 64 samples): 82 Hz and 187.5 Hz.
    g.HandleNotice(Notice(kNoticePeakByFrequency));
    EXPECT_DOUBLE_EQ(double{s.pickup[2].position}, 5 * f.Spacing());
    EXPECT_DOUBLE_EQ(double{s.pickup[5].position}, 12 * f.Spacing());
    EXPECT_EQ(double{s.pickup[0].position}, 7.0);  // hidden: kept
    g.HandleNotice(Notice(kNoticePeakByOrder));
    EXPECT_DOUBLE_EQ(double{s.pickup[2].position}, 5 * f.Spacing());  // the higher tone first
    // No frame under the cursor: nothing.
    s.pickup[2].position = 1.0;
    s.analysis.channel = kMissing;
    g.Recalculate();
    g.HandleNotice(Notice(kNoticePeakByOrder));
    EXPECT_EQ(double{s.pickup[2].position}, 1.0);
}

}  // namespace
}  // namespace spectrumtest

namespace spectrumtest {
namespace {

TEST(Fft3DCursors, ACursorMovePutsBackTheKeptWaterfallAndASettingsChangeDrawsItAgain) {
    ViewFixture f;
    ASSERT_TRUE(f.created);
    CFft3DGraph& g = f.g;
    const CKeptPicture& picture = g.waterfallPicture();
    // The arrow keys move the frame cursor and the peak search the pick-ups; the next whole
    // drawing puts the waterfall back.
    const int drawn = picture.drawings();
    const RECT t = g.GetLayout().time;
    g.OnMessage(Mouse(kNoticeLeftDown, POINT{(t.left + t.right) / 2, f.MarkerRow(0)}));
    g.OnMessage(Mouse(kNoticeLeftUp, POINT{0, 0}));
    g.HandleNotice(Notice(kKeyDown, VK_UP));
    ASSERT_EQ(double{g.settings().frameMarker.position}, f.Frame(101).time);
    g.HandleNotice(Notice(kNoticePeakByFrequency));
    f.Show();
    EXPECT_EQ(picture.drawings(), drawn);
    EXPECT_GE(picture.reuses(), 2);
    const std::vector<std::uint8_t> kept = f.Bytes();
    CKeptPicture::EnableKeeping(false);
    f.Show();
    CKeptPicture::EnableKeeping(true);
    EXPECT_EQ(f.Bytes(), kept) << "the kept waterfall differs from one drawn afresh";
    // Anything the waterfall shows draws it again.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"view angle", [&] { g.settings().viewAngle = 40; }},
        {"level colours", [&] { g.settings().colour3dOff = 1; }},
        {"fast display", [&] { g.HandleNotice(Notice(kNoticeFast3D)); }},
        {"time axis", [&] { g.SetTimePosition(f.Frame(f.Frames() - 1).time); }},
        {"data", [&] { g.Recalculate(); }},
        {"size",
         [&] {
             g.SetRect(RECT{0, 0, 990, 700});
         }},
    };
    for (const auto& c : changes) {
        const int before = picture.drawings();
        c.change();
        f.Show();
        EXPECT_EQ(picture.drawings(), before + 1) << c.what;
    }
}

}  // namespace
}  // namespace spectrumtest
