// What the T-Y graphs draw around the traces: time labels, channel scales, grid, level and
// peak-hold marks, on the recording DC; the inverting peak-hold marks on a raster image.
#include "graph/timeseries/ty_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/core/graph_context.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;
using tytest::V;

// Builds the font on the first call and hands out the same object afterwards, so a test may pass
// its address to several drawings. The expected label positions below rest on its height of 12 and
// fixed pitch: they count 6 pixels for each character.
CFont& LabelFont() {
    static CFont font;
    // A height of 0 means that the font has not been created yet.
    if (!font.GetLogFont().lfHeight) {
        LOGFONT lf;
        lf.lfHeight = 12;
        lf.lfPitchAndFamily = FIXED_PITCH;
        lf.lfFaceName = "ＭＳ ゴシック";
        font.CreateFontIndirect(lf);
    }
    return font;
}

using mvxtest::CallsOf;
using mvxtest::Texts;

// Compares the label texts for three window widths first, then the places and colours for the
// default settings, and last what a printer DC gets in addition.
TEST(TyTimeLabels, ElevenLabelsInTheUnitOfTheDivision) {
    struct Case {
        double start, end, ms;
        std::vector<std::string> texts;
    };
    // The time per division picks the unit: 500 ms labels in milliseconds, 5000 ms in seconds
    // (5000 ms reads "5"), and 0.1 ms in microseconds (a start of 0.2 ms reads "200"). Ten
    // divisions give eleven labels, both ends included.
    const Case cases[] = {
        {0, 5000, 500, {"0", "500", "1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5000"}},
        {0, 50000, 5000, {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}},
        {0.2, 1.2, 0.1, {"200", "300", "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"}},
    };
    const RECT strip{60, 566, 608, 578};
    for (const Case& c : cases) {
        TyGraphSettings s = DefaultTySettings();
        s.viewStart = c.start;
        s.viewEnd = c.end;
        s.msPerDiv = c.ms;
        CRecordingDC dc;
        DrawMainTyTimeLabels(&dc, s, strip, &LabelFont());
        EXPECT_EQ(Texts(dc), c.texts);
    }
    TyGraphSettings s = DefaultTySettings();
    CRecordingDC dc;
    DrawMainTyTimeLabels(&dc, s, strip, &LabelFont());
    const auto texts = CallsOf(dc, "TextOut");
    ASSERT_EQ(texts.size(), 11u);
    // The strip is 548 pixels wide and a tenth of it is cut to 54. The first label starts at the
    // left edge, while "500" is 18 pixels wide and is moved back by half of that.
    EXPECT_EQ(texts[0]->points[0].x, 60);
    EXPECT_EQ(texts[1]->points[0].x, 60 + 54 - 9);  // "500" centred on a tenth of the strip
    EXPECT_EQ(texts[10]->points[0].x, 608 - 24);    // "5000" ends at the strip's right edge
    EXPECT_EQ(texts[0]->points[0].y, 566);
    EXPECT_EQ(texts[0]->bkColor, GetSysColor(COLOR_WINDOW));
    const auto fills = CallsOf(dc, "FillSolidRect");
    ASSERT_EQ(fills.size(), 1u);
    // The fill reaches one pixel past the strip's right edge of 608. A fill leaves out its right
    // edge, so column 608 is covered as well.
    EXPECT_EQ(fills[0]->rect.right, 609);

    // A printer gets a twelfth text, the unit, on the row below the strip and ending at its right
    // edge (six characters, 36 pixels). The colour set beforehand must still be there at the first
    // label, since on paper neither the background colour is changed nor the strip filled.
    CRecordingDC printer(DC_KIND_PRINTER, 800, 600, 96);
    printer.SetBkColor(RGB(9, 9, 9));
    DrawMainTyTimeLabels(&printer, s, strip, &LabelFont());
    const auto printed = CallsOf(printer, "TextOut");
    ASSERT_EQ(printed.size(), 12u);
    EXPECT_EQ(printed.back()->text, "[msec]");
    EXPECT_EQ(printed.back()->points[0].y, 578);
    EXPECT_EQ(printed.back()->points[0].x, 608 - 36);
    EXPECT_EQ(printed[0]->bkColor, RGB(9, 9, 9));
    EXPECT_TRUE(CallsOf(printer, "FillSolidRect").empty());
}

// Checks the assignment of channels to columns first, then the lines and texts drawn from it. The
// lines are recognised by colour and position because the recording holds them as plain polylines.
TEST(TyScales, ColumnsTicksAndLabels) {
    TyDataManager dm;
    dm.AddChannels({Analog(0, 4), Analog(1, 4), Analog(2, 4), Analog(3, 4), Digital(4, 4)});
    // The five entries cover a range around 0, one that starts at 0, a reversed one, one whose
    // fourth value 1 takes its scale away, and a digital channel. The skipped entry uses up no
    // column, so the digital channel gets column 3 and not 4.
    TYGroup& group =
        dm.AddGroup({{0, 10, -10}, {1, 10, 0}, {2, -10, 10}, {3, 10, -10, 1}, {4, 50, 20, 0, 1}});
    const SIZE cell{6, 12};
    const RECT area{0, 100, 108, 500};
    const RECT plot{108, 100, 600, 500};
    const TyScaleColumns columns = FindTyScaleColumns(group);
    EXPECT_EQ(columns.count, 4);
    EXPECT_EQ(columns.column[2], 2);
    EXPECT_EQ(columns.column[3], -1);  // no scale of its own
    EXPECT_EQ(columns.column[4], 3);   // digital: a column, drawn empty
    EXPECT_TRUE(columns.digital[4]);

    CRecordingDC dc;
    DrawTyScales(&dc, &group, area, plot, cell, &LabelFont());
    struct Column {
        int x;
        int blackTicks;
    };
    // Columns run from right to left, 24 pixels apart, the first one 12 pixels inside the area's
    // right edge. The range 0 to 10 has two ticks because its zero is also its lower end; the
    // digital column has none.
    const Column expected[] = {{96, 3}, {72, 2}, {48, 3}, {24, 0}};
    const auto lines = CallsOf(dc, "Polyline");
    for (const Column& c : expected) {
        SCOPED_TRACE(c.x);
        int scaleLines = 0, ticks = 0;
        for (const auto* line : lines) {
            const POINT a = line->points[0], b = line->points[1];
            // A scale is one vertical blue line at the column's x; a tick is a black horizontal
            // line reaching 3 pixels to each side of it.
            if (a.x == c.x && b.x == c.x && line->pen.lopnColor == RGB(0, 0, 255)) ++scaleLines;
            if (a.y == b.y && a.x == c.x - 3 && b.x == c.x + 3 && line->pen.lopnColor == 0) ++ticks;
        }
        EXPECT_EQ(scaleLines, c.blackTicks ? 1 : 0);
        EXPECT_EQ(ticks, c.blackTicks);
    }
    // The zero ticks of the two ranges that hold 0 inside lie in the middle.
    int middle = 0;
    // The area runs from 100 to 500, so 0 in the range 10 to -10 lies at 300, in either direction.
    // The loop looks at the lines of all columns together, so a third line at that height would
    // fail the count.
    for (const auto* line : lines)
        if (line->points[0].y == 300 && line->points[1].y == 300) ++middle;
    EXPECT_EQ(middle, 2);
    const std::vector<std::string> texts = Texts(dc);
    // Within a column the zero inside the range comes first, then the lower end, then the upper
    // one. The reversed third column therefore gives "0", "10", "-10".
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "-10", "10", "0", "10", "0", "10", "-10"}));
    // The escapement is in tenths of a degree: the labels stand upright at 90 degrees, and the
    // printer check below expects them turned the other way.
    for (const auto* text : CallsOf(dc, "TextOut")) EXPECT_EQ(text->font.lfEscapement, 900);

    CRecordingDC printer(DC_KIND_PRINTER);
    DrawTyScales(&printer, &group, area, plot, cell, &LabelFont());
    EXPECT_EQ(CallsOf(printer, "TextOut").at(0)->font.lfEscapement, -900);
}

// The plot of 500 by 300 pixels gives divisions of 50 and 30 pixels. Lines are wanted only between
// divisions, not on the plot's edges, hence nine and not eleven in each direction.
TEST(TyGrid, NineDottedLinesEachWayForTenDivisions) {
    TyGraphSettings s = DefaultTySettings();
    const RECT plot{100, 100, 600, 400};
    CRecordingDC dc;
    // The mode is kept for comparison after the drawing: the grid needs a transparent background
    // and a dotted pen, and both must be put back or later drawing on the DC would inherit them.
    const int mode = dc.GetBkMode();
    DrawTyGrid(&dc, s, plot, nullptr, 0.0, 0);
    int vertical = 0, horizontal = 0;
    for (const auto* line : CallsOf(dc, "Polyline")) {
        EXPECT_EQ(line->pen.lopnStyle, static_cast<UINT>(PS_DOT));
        EXPECT_EQ(line->pen.lopnColor, RGB(128, 128, 128));
        // In opaque mode the gaps of a dotted line would be painted with the background colour.
        EXPECT_EQ(line->bkMode, TRANSPARENT);
        const POINT a = line->points[0], b = line->points[1];
        if (a.x == b.x) {
            ++vertical;
            EXPECT_EQ((a.x - 100) % 50, 0);
            EXPECT_EQ(a.y, 100);
            EXPECT_EQ(b.y, 400);
        } else {
            ++horizontal;
            // Horizontal lines are measured from the bottom edge at 400 upwards.
            EXPECT_EQ((400 - a.y) % 30, 0);
        }
    }
    EXPECT_EQ(vertical, 9);
    EXPECT_EQ(horizontal, 9);
    EXPECT_EQ(dc.GetBkMode(), mode);
    EXPECT_EQ(dc.GetCurrentPen().lopnStyle, static_cast<UINT>(PS_SOLID));

    // A part of the plot: `count` lines from its left edge, one division apart.
    dc.ClearCalls();
    // The right half of the plot begins at x 350, which is 2500 ms in a window of 5000 ms, and its
    // 250 pixels hold five divisions. The horizontal lines have to start at 350 too, so that the
    // left half stays untouched.
    const RECT right{350, 100, 600, 400};
    DrawTyGrid(&dc, s, plot, &right, 2500.0, 5);
    int inPart = 0;
    for (const auto* line : CallsOf(dc, "Polyline")) {
        if (line->points[0].x == line->points[1].x) {
            EXPECT_EQ((line->points[0].x - 350) % 50, 0);
            ++inPart;
        } else {
            EXPECT_EQ(line->points[0].x, 350);
        }
    }
    EXPECT_EQ(inPart, 5);
}

TEST(TyLevelMarks, InsideAboveAndBelow) {
    const RECT area{0, 100, 108, 500};
    const SIZE cell{8, 16};
    struct Case {
        double value;
        std::vector<POINT> triangle;
    };
    // A value inside the range gives a triangle pointing right at the value's height, here 0 at
    // the middle, 300. A value beyond an end gives one whose tip touches that end of the area, 100
    // or 500. The first point is repeated to close the outline.
    const Case cases[] = {
        {0.0, {{92, 300}, {80, 294}, {80, 306}, {92, 300}}},
        {20.0, {{86, 100}, {80, 112}, {92, 112}, {86, 100}}},
        {-20.0, {{86, 500}, {80, 488}, {92, 488}, {86, 500}}},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            CRecordingDC dc;
            // A reversed range keeps "beyond the upper end" pointing up.
            const double upper = reversed ? -10 : 10;
            // The value is negated together with the range, so the same triangle is expected. For
            // 20 the reversed call passes -20 with an upper end of -10 and a lower end of 10,
            // which is again beyond the upper end.
            const double value = reversed ? -c.value : c.value;
            DrawTyLevelMark(&dc, value, upper, -upper, 0, RGB(1, 2, 3), false, area, cell);
            const auto lines = CallsOf(dc, "Polyline");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->points.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(lines[0]->points[i].x, c.triangle[i].x) << c.value << " " << reversed;
                EXPECT_EQ(lines[0]->points[i].y, c.triangle[i].y) << c.value << " " << reversed;
            }
        }
    }
    CRecordingDC dc;
    // The flag before the area switches from an outline to a polygon filled with the mark's
    // colour.
    DrawTyLevelMark(&dc, 0.0, 10, -10, 0, RGB(1, 2, 3), true, area, cell);
    const auto filled = CallsOf(dc, "Polygon");
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0]->brush.lbColor, RGB(1, 2, 3));
}

// The first half counts the marks and checks the remembered values on a recording DC; the second
// half runs a draw, a move and a removal on pixels.
TEST(TyPeakHold, OneMarkForBothBeyondOneEndAndXorLeavesNoTrace) {
    TyDataManager dm;
    dm.AddChannels({Analog(0, 4), Analog(1, 4)});
    TYGroup& group = dm.AddGroup({{0, 10, -10}, {1, 10, -10}});
    ChanData* a = dm.GetChanData(dm.FindChanData(0));
    ChanData* b = dm.GetChanData(dm.FindChanData(1));
    a->peakMaxInput = 15.0f;
    a->peakMinInput = 12.0f;  // both above: one mark
    b->peakMaxInput = 5.0f;
    b->peakMinInput = -5.0f;  // inside: two marks
    const RECT area{0, 100, 108, 500};
    const SIZE cell{6, 12};
    // These hold the values the marks were last drawn at, one entry for each channel of the group.
    // The caller keeps them between calls, because the next call has to remove the marks at the
    // old values, not at the current ones.
    std::vector<float> lastMax, lastMin;
    CRecordingDC dc;
    DrawTyPeakHoldMarks(&dc, 0, &group, area, cell, lastMax, lastMin);
    const auto marks = CallsOf(dc, "Polyline");
    ASSERT_EQ(marks.size(), 3u);
    // Drawing the same figure twice in this mode restores the pixels beneath it.
    for (const auto* mark : marks) EXPECT_EQ(mark->rop2, R2_NOTXORPEN);
    EXPECT_EQ(lastMax, (std::vector<float>{15.0f, 5.0f}));
    EXPECT_EQ(lastMin, (std::vector<float>{12.0f, -5.0f}));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);

    CImageDC image(200, 600);
    CImageDC before(200, 600);
    image.GetDC()->FillSolidRect(RECT{0, 0, 200, 600}, RGB(240, 240, 240));
    before.GetDC()->FillSolidRect(RECT{0, 0, 200, 600}, RGB(240, 240, 240));
    // The raster image has no marks yet, so the values remembered from the recording DC must not
    // be taken for marks to remove.
    lastMax.clear();
    lastMin.clear();
    DrawTyPeakHoldMarks(image.GetDC(), 0, &group, area, cell, lastMax, lastMin);
    // Makes sure that marks were visible at all; otherwise the final comparison would also hold
    // for a function that draws nothing.
    EXPECT_GT(image.CountDifferentPixels(before, 0), 0);
    // The maximum moves from 5 to 7, that is from y 200 to y 160. The call with 1 has to remove
    // the mark at the remembered 5 before it draws at 7, and the call with 2 removes what is left.
    // Using the current value for the removal would leave pixels at both heights.
    b->peakMaxInput = 7.0f;
    DrawTyPeakHoldMarks(image.GetDC(), 1, &group, area, cell, lastMax, lastMin);
    DrawTyPeakHoldMarks(image.GetDC(), 2, &group, area, cell, lastMax, lastMin);
    EXPECT_TRUE(image == before);
}

// Draws the same graph into two images and adds the markers to one of them, so a difference
// between the two comes from DrawMarkers.
TEST(TyPeakHold, MainViewRemovesItsMarksWhenItStopsBeingCurrent) {
    TyDataManager dm;
    dm.AddChannels({Analog(0, 4)});
    dm.AddGroup({{0, 10, -10}});
    dm.GetChanData(0)->peakMaxInput = 3.0f;
    GraphAppSettings app = GetGraphAppSettings();
    // The setting is shared by the whole program and not owned by the graph. It is switched on
    // before the graph is made and set to 0 at the end, so that tests running later do not see it
    // on.
    app.channelPeakHold = 1;
    SetGraphAppSettings(app);
    CMainTyGraph graph(0, nullptr);
    graph.SetRect(RECT{0, 0, 800, 600});
    graph.SetCharSize(SIZE{6, 12});
    CImageDC image(800, 600);
    graph.Draw(image.GetDC(), 0);
    CImageDC drawn(800, 600);
    graph.Draw(drawn.GetDC(), 0);
    graph.DrawMarkers(image.GetDC(), 1);
    EXPECT_GT(image.CountDifferentPixels(drawn, 0), 0);
    app.channelPeakHold = 0;
    SetGraphAppSettings(app);
}

}  // namespace
