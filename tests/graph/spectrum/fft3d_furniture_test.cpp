// The FFT-3D view's grids, labels, information boxes and title on the recording DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/spectrum/fft3d_graph.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"

namespace {

using Call = CRecordingDC::Call;

// Each test builds its own graph from this fixed state: a 1000 by 700 rectangle with y downwards,
// cells of 8 by 16, 25 analysis lines. Expected counts, labels and box texts further down depend
// on these values, so changing one here shifts them.
struct Graph : CFft3DGraph {
    Graph() : CFft3DGraph("FFT-3D", 0, nullptr) {
        SetRect(RECT{0, 0, 1000, 700});
        SetCharSize(SIZE{8, 16});
        settings().analysis.channel = spectrumtest::kAnalog;
        settings().analysis.lines = 25;
    }
    // The recorder lives only for this call, so the calls are returned by value and can be
    // searched after it is gone. The qualified name pins the draw to CFft3DGraph's own Draw. The
    // recorder's size matches the rectangle set in the constructor.
    std::vector<Call> DrawCalls(int kind = DC_KIND_SCREEN) {
        CRecordingDC dc(kind, 1000, 700);
        CFft3DGraph::Draw(&dc, 0);
        return dc.calls();
    }
};

// Counts of dotted grid lines by the panel they were drawn in.
struct GridCount {
    int time = 0, spectrum = 0, waterfall = 0;
};

// A grid line is a dotted polyline of exactly two points, sorted by position alone. The time panel
// is tested first, by the line's right end; of the rest, a line wholly at or below the top of the
// spectrum panel belongs there, and what remains is in the box. This needs y running downwards and
// the layout of the same graph at the same view angle.
GridCount CountGrid(const std::vector<Call>& calls, const CFft3DGraph::Layout& l) {
    GridCount n;
    for (const Call& c : calls) {
        if (c.op != "Polyline" || c.penStyle != PS_DOT || c.points.size() != 2) continue;
        const int maxX = std::max(c.points[0].x, c.points[1].x);
        const int minY = std::min(c.points[0].y, c.points[1].y);
        if (maxX <= l.time.right)
            ++n.time;
        else if (minY >= l.spectrum.top)
            ++n.spectrum;
        else
            ++n.waterfall;
    }
    return n;
}

// Takes a text by its anchor point, not its extent, with 20 units of slack above and below but
// none sideways. The min and max let a rectangle with top and bottom swapped work too. Texts come
// back in drawing order.
std::vector<std::string> TextsIn(const std::vector<Call>& calls, const RECT& r) {
    std::vector<std::string> texts;
    for (const Call& c : calls) {
        if (c.op != "TextOut") continue;
        const POINT p = c.points[0];
        if (p.x >= std::min(r.left, r.right) && p.x <= std::max(r.left, r.right) &&
            p.y >= std::min(r.top, r.bottom) - 20 && p.y <= std::max(r.top, r.bottom) + 20)
            texts.push_back(c.text);
    }
    return texts;
}

TEST(Fft3DFurnitureTest, GridsFollowTheViewAngle) {
    struct Case {
        int angle;
        int ampScale;
        int ampDivisions;
        // With ten divisions the box holds 9 frequency, 9 level and 9 time lines, each drawn on
        // two faces: 3 x 9 x 2 = 54. Four divisions leave 3 level lines, so 18 + 6 + 18 = 42 there
        // and 9 + 3 = 12 in the spectrum panel.
        GridCount expected;
    } cases[] = {
        {63, 0, 10, {18, 18, 54}},  // nine time and nine level lines; three of each pair in the box
        {63, 0, 4, {18, 12, 42}},   // the time panel keeps tenths of its width
        {63, 1, 3, {9 + 26, 9 + 26, 18 + 52 + 18}},  // decade lines 2 .. 9, 10, 20 .. 900
        {0, 0, 10, {0, 18, 45}},                     // no time panel, no floor time lines
        {90, 0, 10, {18, 18, 36}},                   // no left wall: neither level nor time lines on it
    };
    for (const Case& c : cases) {
        // A fresh graph for each case keeps the logarithmic axis values of one from reaching the
        // next.
        Graph g;
        g.settings().viewAngle = c.angle;
        SpectrumAxis& a = g.settings().ampAxis;
        a.scale = c.ampScale;
        a.divisions = c.ampDivisions;
        if (c.ampScale == 1) {
            a.position = 0.001;
            a.perDiv = 3.0;
            a.end = 1.0;
        }
        const auto calls = g.DrawCalls();
        const GridCount n = CountGrid(calls, g.GetLayout());
        EXPECT_EQ(n.time, c.expected.time) << c.angle << " " << c.ampScale << " " << c.ampDivisions;
        EXPECT_EQ(n.spectrum, c.expected.spectrum) << c.angle << " " << c.ampScale << " " << c.ampDivisions;
        EXPECT_EQ(n.waterfall, c.expected.waterfall) << c.angle << " " << c.ampScale << " " << c.ampDivisions;
    }
    // Straight above the front: the floor time lines keep to the box's width.
    Graph g;
    g.settings().viewAngle = 90;
    const auto calls = g.DrawCalls();
    const auto l = g.GetLayout();
    for (const Call& c : calls) {
        if (c.op != "Polyline" || c.penStyle != PS_DOT || c.points[0].x <= l.time.right) continue;
        if (std::min(c.points[0].y, c.points[1].y) >= l.spectrum.top) continue;
        EXPECT_GE(std::min(c.points[0].x, c.points[1].x), l.back.left);
        EXPECT_LE(std::max(c.points[0].x, c.points[1].x), l.back.right);
    }
    g.settings().gridOff = 1;
    // Every dotted two-point line falls into one of the three counts, so a sum of zero means none
    // was drawn, whichever layout sorts them.
    const GridCount none = CountGrid(g.DrawCalls(), l);
    EXPECT_EQ(none.time + none.spectrum + none.waterfall, 0);
}

TEST(Fft3DFurnitureTest, AxisLabels) {
    struct Case {
        const char* what;
        // Changes the settings of a new graph before it is drawn; an empty body tests the
        // defaults.
        void (*set)(SpectrumGraphSettings&);
        int strip;  // 0 frequency, 1 level, 2 time
        std::vector<std::string> expected;
    } cases[] = {
        {"linear frequency",
         [](SpectrumGraphSettings&) {},
         0,
         {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
        {"division of 1000 Hz: k throughout",
         [](SpectrumGraphSettings& s) { SetSpectrumAxis(s.freqAxis, 0.0, 10000.0, 1000.0); },
         0,
         {"0k", "1k", "2k", "3k", "4k", "5k", "6k", "7k", "8k", "9k", "10k"}},
        {"division of 999 Hz: no k form",
         [](SpectrumGraphSettings& s) { SetSpectrumAxis(s.freqAxis, 0.0, 9990.0, 999.0); },
         0,
         {"0", "999", "1998", "2997", "3996", "4995", "5994", "6993", "7992", "8991", "9990"}},
        {"three decades from 1 Hz",
         [](SpectrumGraphSettings& s) {
             s.freqAxis.scale = 1;
             s.freqAxis.position = 1.0;
             s.freqAxis.perDiv = 3.0;
             s.freqAxis.end = 1000.0;
         },
         0,
         {"1", "10", "100", "1000"}},
        {"level of 10 divisions",
         [](SpectrumGraphSettings&) {},
         1,
         {"0.0000", "0.0200", "0.0400", "0.0600", "0.0800", "0.1000"}},
        {"level of 5 divisions",
         [](SpectrumGraphSettings& s) {
             // Five divisions of 0.02 keep the end at 0.1. Every second division is labelled, 0,
             // 0.04 and 0.08, but 0.08 gives way to the end label 0.1 one division further.
             s.ampAxis.divisions = 5;
             s.ampAxis.perDiv = 0.02;
         },
         1,
         {"0.0000", "0.0400", "0.1000"}},
        {"logarithmic level",
         [](SpectrumGraphSettings& s) {
             s.ampAxis.scale = 1;
             s.ampAxis.position = 0.001;
             s.ampAxis.perDiv = 3.0;
             s.ampAxis.end = 1.0;
         },
         1,
         {"1E-3", "1E-2", "1E-1", "1E+0"}},
        {"time in ms", [](SpectrumGraphSettings&) {}, 2, {"0", "1000", "2000", "3000", "4000", "5000"}},
    };
    for (const Case& c : cases) {
        Graph g;
        c.set(g.settings());
        const auto calls = g.DrawCalls();
        const auto l = g.GetLayout();
        const RECT strip = c.strip == 0 ? l.freqLabels : c.strip == 1 ? l.ampLabels : l.timeLabels;
        auto texts = TextsIn(calls, strip);
        // Only as many frequency texts as expected are compared, the first in drawing order, so
        // later texts caught by the slack do not count. The min keeps resize from padding a short
        // list with empty strings, which leaves a missing label visible as a mismatch.
        if (c.strip == 0) texts.resize(std::min(texts.size(), c.expected.size()));
        // Both lists are sorted, so the comparison ignores drawing order but still notices
        // duplicates.
        std::vector<std::string> sorted = texts, want = c.expected;
        std::sort(sorted.begin(), sorted.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(sorted, want) << c.what;
    }
}

TEST(Fft3DFurnitureTest, UnitsOnlyOnPaperAndInformationBoxes) {
    spectrumtest::Fixture fx(2000);
    Graph g;
    // Compares the whole text, so the padding counts: box texts are filled to 8 characters and the
    // title to 20.
    auto has = [](const std::vector<Call>& calls, const std::string& text) {
        return std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.text == text; });
    };
    const auto screen = g.DrawCalls(DC_KIND_SCREEN);
    EXPECT_FALSE(has(screen, "[Hz]"));
    EXPECT_FALSE(has(screen, "[msec]"));
    // The information boxes: rate, resolution, window, unit, averaging and overlap.
    for (const char* text : {"1kHz    ", "1/25    ", "han     ", "PWR     ", "Avg.OFF ", "90%     "})
        EXPECT_TRUE(has(screen, text)) << text;
    EXPECT_TRUE(has(screen, "FFT-3D              "));
    g.settings().analysis.density = 1;
    g.settings().analysis.unit = 4;
    g.settings().analysis.weighting = 1;
    const auto paper = g.DrawCalls(DC_KIND_PRINTER);
    EXPECT_TRUE(has(paper, "[Hz]"));
    EXPECT_TRUE(has(paper, "[msec]"));
    EXPECT_TRUE(has(paper, "dB(A)   "));
    EXPECT_TRUE(has(paper, "FFT-3D(PSD          "));
    // No window-colour fills on paper.
    EXPECT_FALSE(std::any_of(paper.begin(), paper.end(), [](const Call& c) {
        return c.op == "FillSolidRect" && c.color == GetSysColor(COLOR_WINDOW);
    }));
}

TEST(Fft3DFurnitureTest, APageWithYUpwardsDrawsInsideTheSamePanels) {
    // The page print hands the graph a rectangle and cell height whose y runs upwards.
    Graph g;
    g.SetRect(RECT{0, 0, 1000, -700});
    // The cell height is negative like the rectangle's bottom, so both run the same way.
    g.SetCharSize(SIZE{8, -16});
    const auto l = g.GetLayout();
    auto normal = [](const RECT& r) {
        return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
    };
    const RECT s = normal(l.spectrum), t = normal(l.time), f = normal(l.front), b = normal(l.back);
    // The spectrum panel at the bottom of the page, the box above it, the back up and right.
    EXPECT_EQ(s.top, -636);
    // With y upwards the larger value is higher on the page, so after normalising, bottom is the
    // upper edge and top the lower one.
    EXPECT_GT(f.bottom, s.bottom);
    EXPECT_GT(b.top, f.top);
    EXPECT_GT(b.left, f.left);
    const RECT box{f.left, std::min(f.top, b.top), b.right, std::max(f.bottom, b.bottom)};
    int waterfallLines = 0;
    for (const Call& c : g.DrawCalls(DC_KIND_PRINTER)) {
        if (c.op != "Polyline" || c.penStyle != PS_DOT) continue;
        // The conditional yields one of the three rectangles itself, not a copy, which is what
        // lets the address test below tell box lines apart. The first point picks the panel, then
        // every point must lie inside it.
        const RECT& area = c.points[0].x <= t.right ? t : c.points[0].y <= s.bottom ? s : box;
        if (&area == &box) ++waterfallLines;
        for (const POINT& p : c.points) {
            EXPECT_GE(p.x, area.left);
            EXPECT_LE(p.x, area.right);
            EXPECT_GE(p.y, area.top);
            EXPECT_LE(p.y, area.bottom);
        }
    }
    // The same 54 as in the ten-division case at angle 63, so turning the page over loses no line;
    // it also shows that the bounds above were really tested on box lines.
    EXPECT_EQ(waterfallLines, 54);
}

// An upright A4 page (0.1 mm units, 12 x 24 cells) leaves the spectrum panel 26 mm wide: of
// the frequency labels every second division is printed, the one that would touch the end
// label left out; the level and time columns are tall enough for all of theirs.
TEST(Fft3DFurnitureTest, ANarrowStripLeavesOutTheLabelsThatWouldRunTogether) {
    Graph g;
    g.SetRect(RECT{100, 100, 1800, 2670});
    g.SetCharSize(SIZE{12, 24});
    // At 254 units to the inch one unit is 0.1 mm. DrawCalls is not used because its recorder has
    // a fixed size.
    CRecordingDC dc(DC_KIND_PRINTER, 2000, 2870, 254);
    g.CFft3DGraph::Draw(&dc, 0);
    const auto l = g.GetLayout();
    ASSERT_EQ(l.spectrum.right - l.spectrum.left, 264);
    std::vector<std::string> frequency = TextsIn(dc.calls(), l.freqLabels);
    frequency.erase(std::remove(frequency.begin(), frequency.end(), "[Hz]"), frequency.end());
    // One division is 26.4 units wide, less than the 36 that three characters of 12 take, so
    // labels stand 52.8 apart. The list is not sorted, so drawing order matters here.
    EXPECT_EQ(frequency, (std::vector<std::string>{"0", "200", "400", "600", "1000"}));
    EXPECT_EQ(TextsIn(dc.calls(), l.ampLabels).size(), 6u);
    EXPECT_EQ(TextsIn(dc.calls(), l.timeLabels).size(), 6u + 1u);  // and the unit below
}

}  // namespace
