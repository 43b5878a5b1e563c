// The bar graph: its settings block, pages and page records, the bars and marks it draws on the
// raster DC, its alarms and beep, recorded values at the time position, and its notices.
#include "graph/timeseries/bar_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bar_fixture.h"
#include "graph/core/graph_factory.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"
#include "support/temp_dir.h"

namespace {

using bartest::BarData;
using bartest::Channel;

// Win32 colours are 0x00BBGGRR. The default bar colour 0x00800000 looked for below is therefore a
// dark blue, 0xFF is red for alarms and 0x0000FF00 is green for the zero triangle.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr SIZE kCell{8, 16};
// The pixel numbers of the layout test hold only for this view and the cell size above; changing
// either means working those rectangles out again.
constexpr RECT kViewRect{0, 0, 1000, 700};

// A graph laid out in a view of kViewRect with the character cell kCell.
std::unique_ptr<CBarGraph> MakeGraph(CWnd* host = nullptr) {
    // A test that looks at the page combo passes a window as host. The others leave it null and
    // still get their bars and texts drawn.
    auto graph = std::make_unique<CBarGraph>(0, host);
    graph->SetRect(kViewRect);
    graph->SetCharSize(kCell);
    return graph;
}

// The row of value v in a frame for a range, as the graph maps it.
int Row(const RECT& f, double lower, double upper, double v) {
    // s is the number of units per pixel, so the frame must have height and the range a span. The
    // cast drops the fraction, which puts a value between two rows on the lower one. For a frame
    // from 478 to 668 and -5 .. 5, the value 2.5 is 142.5 pixels up, cut to 142, and lands on row
    // 526.
    const double s = (upper - lower) / (f.bottom - f.top);
    return f.bottom - static_cast<int>((v - lower) / s);
}

// Pixels of the colour in column x from row top to row bottom (exclusive).
int CountInColumn(const CImageDC& image, int x, int top, int bottom, COLORREF color) {
    // Callers start at the frame's top plus one, so that the top edge line of the frame is not
    // part of the count.
    int count = 0;
    for (int y = top; y < bottom; ++y) count += image.GetPixel(x, y) == color ? 1 : 0;
    return count;
}

int CountInRect(const CImageDC& image, const RECT& r, COLORREF color) {
    // Right and bottom are exclusive, as is usual for a RECT, so neighbouring rectangles that
    // share an edge count no pixel twice.
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) count += image.GetPixel(x, y) == color ? 1 : 0;
    }
    return count;
}

using mvxtest::HasText;
using mvxtest::Texts;

TEST(BarGraph, ConstructsWithItsNameTypeAndDefaults) {
    auto graph = NewBarGraph(0x03, nullptr);
    // This has to be an ASSERT: the static_cast further down is only valid if the factory really
    // made a CBarGraph.
    ASSERT_NE(dynamic_cast<CBarGraph*>(graph.get()), nullptr);
    char name[64];
    EXPECT_STREQ(graph->GetName(name), "ﾊﾞｰｸﾞﾗﾌ");
    EXPECT_EQ(graph->GetViewType(), kViewBarGraph);
    EXPECT_EQ(graph->GetFamily(), CViewGraph::kFamilyNone);
    // The unary plus, here and in the checks below, hands the macro a copy of the value, so that
    // it binds no reference to the field inside the record.
    EXPECT_EQ(+graph->GetRecord()->paneType[0], 1);
    const BarGraphSettings& s = static_cast<CBarGraph*>(graph.get())->GetSettings();
    EXPECT_EQ(+s.barColor, 0x00800000u);
    EXPECT_EQ(+s.alarmColor, 0x000000FFu);
    EXPECT_EQ(+s.zeroColor, 0x0000FF00u);
    EXPECT_EQ(+s.peakHoldOff, 1);
    EXPECT_EQ(+s.channelsPerPage, 16);
}

TEST(BarGraph, LoadsTheBlockWithOldVersionsAndPageSizesCorrected) {
    struct Case {
        const char* version;
        int peakHoldOff;
        int perPage;
        int expectedPeakHoldOff;
        int expectedPerPage;
    };
    // The first three cases fix the version border: a stored peakHoldOff of 0 becomes 1 for 1.05a
    // and 1.07c but is kept for 1.07d. The others fix the page size, which can only end as 16 or
    // 32: anything below 32, also 0 and -5, gives 16, and anything above gives 32.
    const Case cases[] = {
        {"1.07c", 0, 16, 1, 16}, {"1.05a", 0, 32, 1, 32}, {"1.07d", 0, 32, 0, 32}, {"2.00a", 0, 0, 0, 16},
        {"2.00a", 0, 31, 0, 16}, {"2.00a", 0, 33, 0, 32}, {"2.00a", 0, 64, 0, 32}, {"2.00a", 0, -5, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.perPage));
        BarGraphSettings block;
        block.pageIndex = 2;
        block.barColor = RGB(1, 2, 3);
        block.peakHoldOff = c.peakHoldOff;
        block.channelsPerPage = c.perPage;
        plat::File file;
        // The view points at the bytes of block itself. As block is declared before file, it
        // outlives the file whether or not OpenMemory copies them.
        ASSERT_TRUE(
            file.OpenMemory(std::string_view(reinterpret_cast<const char*>(&block), sizeof block), "rb"));
        CBarGraph graph(0, nullptr);
        ASSERT_EQ(graph.LoadSettings(&file, c.version, *graph.GetRecord()), 0);
        EXPECT_EQ(+graph.GetSettings().peakHoldOff, c.expectedPeakHoldOff);
        EXPECT_EQ(+graph.GetSettings().channelsPerPage, c.expectedPerPage);
        // Fields that need no correction must come through unchanged whatever the version, which
        // shows that the block was really read and not replaced by defaults.
        EXPECT_EQ(+graph.GetSettings().pageIndex, 2);
        EXPECT_EQ(+graph.GetSettings().barColor, RGB(1, 2, 3));
    }
    // A file that ends before the block is complete has to be reported with -1.
    plat::File shortFile;
    ASSERT_TRUE(shortFile.OpenMemory(std::string(1023, '\0'), "rb"));
    CBarGraph graph(0, nullptr);
    EXPECT_EQ(graph.LoadSettings(&shortFile, "2.00a", *graph.GetRecord()), -1);
}

TEST(BarGraph, SavesTheViewRecordThenTheBlock) {
    mvxtest::TempDir dir;
    CBarGraph graph(0, nullptr);
    graph.GetSettings().zeroColor = RGB(9, 8, 7);
    plat::File out;
    ASSERT_TRUE(out.Open(dir.File("views"), "wb"));
    ASSERT_EQ(graph.SaveSettings(&out), 0);
    // Closing first makes sure that everything written has reached the disk before the same path
    // is opened for reading.
    out.Close();
    plat::File in;
    ASSERT_TRUE(in.Open(dir.File("views"), "rb"));
    ViewRecord record;
    // Reading the record is also what moves the file on to the settings block. LoadSettings takes
    // the record as an argument and reads from where the file stands.
    ASSERT_TRUE(in.Read(&record, sizeof record));
    EXPECT_EQ(+record.viewType, kViewBarGraph);
    CBarGraph loaded(0, nullptr);
    ASSERT_EQ(loaded.LoadSettings(&in, "2.00a", record), 0);
    EXPECT_EQ(+loaded.GetSettings().zeroColor, RGB(9, 8, 7));
    EXPECT_EQ(graph.SaveSettings(nullptr), -1);
}

// RECT is a plain Win32 structure without operator==, so the sides are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The expected numbers follow from 8 columns and 2 or 4 rows. With 16 a page the plot is 968 x
// 620, so a cell is 121 x 310; slot 9 is row 1, column 1, starting at (137, 374), and its label is
// one character cell further in, at (145, 390). With 32 a page a cell is 121 x 165; slot 31 is row
// 3, column 7, starting at (863, 527), with the label at (871, 543).
TEST(BarGraph, LaysOutTheCellsFromTheCharacterCell) {
    struct Case {
        int perPage;
        int slot;
        RECT plot, combo, label, alarmText, upper, frame, lower, markers;
    };
    // View 1000 x 700, cell 8 x 16.
    const Case cases[] = {
        {16,
         9,
         {16, 64, 984, 684},
         {16, 16, 128, 32},
         {145, 390, 250, 406},
         {145, 422, 250, 438},
         {145, 462, 250, 478},
         {177, 478, 218, 668},
         {145, 668, 250, 684},
         {218, 478, 234, 668}},
        {32,
         31,
         {16, 32, 984, 692},
         {16, 8, 128, 24},
         {871, 543, 976, 559},
         {871, 575, 976, 591},
         {871, 599, 976, 615},
         {903, 615, 944, 676},
         {871, 676, 976, 692},
         {944, 615, 960, 676}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perPage);
        auto graph = MakeGraph();
        graph->GetSettings().channelsPerPage = c.perPage;
        CRecordingDC dc;
        // The page size was changed after MakeGraph had set the rectangle, so the rectangles are
        // asked for only after a Draw.
        graph->Draw(&dc, 0);
        RECT plot;
        graph->GetPlotRect(&plot);
        EXPECT_TRUE(SameRect(plot, c.plot));
        EXPECT_TRUE(SameRect(graph->GetComboRect(), c.combo));
        const BarCellLayout& cell = graph->GetCell(c.slot);
        EXPECT_TRUE(SameRect(cell.label, c.label));
        EXPECT_TRUE(SameRect(cell.alarmText, c.alarmText));
        EXPECT_TRUE(SameRect(cell.upperLimit, c.upper));
        EXPECT_TRUE(SameRect(cell.frame, c.frame));
        EXPECT_TRUE(SameRect(cell.lowerLimit, c.lower));
        EXPECT_TRUE(SameRect(cell.markers, c.markers));
    }
}

TEST(BarGraph, TwentyChannelsMakeTwoPagesAndTheSecondShowsFourBars) {
    // The data manager is declared before the graph, here and in the other tests, so that it is
    // current when the graph is made and is destroyed after it.
    BarData data;
    data.PutDcChannels(20);
    CWnd host;
    // WS_VISIBLE is needed because a child window counts as visible only while its parent is. The
    // next test does not look at visibility and creates its host without it.
    ASSERT_TRUE(host.Create("host", WS_VISIBLE, kViewRect, nullptr));
    auto graph = MakeGraph(&host);
    CImageDC image(1000, 700);
    graph->Draw(image.GetDC(), 0);
    CComboBox* combo = graph->GetPageCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetDlgCtrlID(), static_cast<int>(kBarPageComboId));
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetLBText(0), "1 - 16");
    EXPECT_EQ(combo->GetLBText(1), "17 - 32");
    EXPECT_EQ(combo->GetCurSel(), 0);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(graph->GetBar(k).channelId, MakeChannelId(0, k + 1));
    // Leaving the view hides the combo; the next drawing shows it again.
    EXPECT_TRUE(combo->IsWindowVisible());
    graph->DrawMarkers(image.GetDC(), 0);
    EXPECT_FALSE(combo->IsWindowVisible());
    graph->Draw(image.GetDC(), 0);
    EXPECT_TRUE(combo->IsWindowVisible());

    // The host view turns the combo's selection change into this notice.
    combo->SetCurSel(1);
    // SetCurSel changes the selection without sending a selection notification, as on Windows, so
    // the notice is built by hand.
    DisplayNotice notice;
    notice.code = kNoticeBarPageChanged;
    notice.wParam = kViewBarGraph;
    graph->OnMessage(notice);
    EXPECT_EQ(+graph->GetSettings().pageIndex, 1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(graph->GetBar(k).channelId, MakeChannelId(0, 17 + k));
        EXPECT_EQ(graph->GetBar(k).name, "name" + std::to_string(17 + k));
    }
    // Page 2 covers channels 17 to 32 but only 17 to 20 exist; the slots left over must be marked
    // with -1 and not keep the channels of the first page.
    for (int k = 4; k < 16; ++k) EXPECT_EQ(graph->GetBar(k).channelId, -1);

    // A notice of another view type is not the bar graph's.
    combo->SetCurSel(0);
    // The combo now stands on the first page while the settings say the second. If the notice were
    // taken by mistake, pageIndex would fall back to 0.
    notice.wParam = kViewMainTy;
    graph->OnMessage(notice);
    EXPECT_EQ(+graph->GetSettings().pageIndex, 1);
}

TEST(BarGraph, PageCountRoundsUpAndARefusedPageBecomesTheFirst) {
    BarData data;
    // Exactly one full page: 16 channels must give one entry and not a second, empty one. Page
    // index 3 set below is then outside the list and has to be replaced by 0, in the settings as
    // well as in the combo.
    data.PutDcChannels(16);
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, kViewRect, nullptr));
    auto graph = MakeGraph(&host);
    graph->GetSettings().pageIndex = 3;
    CImageDC image(1000, 700);
    graph->Draw(image.GetDC(), 0);
    ASSERT_EQ(graph->GetPageCombo()->GetCount(), 1);
    EXPECT_EQ(+graph->GetSettings().pageIndex, 0);
    EXPECT_EQ(graph->GetPageCombo()->GetCurSel(), 0);

    // 32 a page: 4 rows of 8, and the list counts in 32s.
    graph->GetSettings().channelsPerPage = 32;
    DisplayNotice rebuild;
    rebuild.code = 8;
    graph->HandleNotice(rebuild);
    // This is checked before the next Draw, so the notice alone has to refill the list with the
    // new page size.
    EXPECT_EQ(graph->GetPageCombo()->GetLBText(0), "1 - 32");
    graph->Draw(image.GetDC(), 0);
    // With 8 cells a row, slot 8 is under slot 0 in the same column, slot 16 begins the third row
    // and slot 31 ends the fourth.
    EXPECT_EQ(graph->GetCell(8).frame.left, graph->GetCell(0).frame.left);
    EXPECT_GT(graph->GetCell(31).frame.top, graph->GetCell(16).frame.top);
}

TEST(BarGraph, ChannelsAreFoundByModuleAndPositionWithinIt) {
    BarData data;
    // An output module in front does not count its channels; ch1 sits on module 1.
    data.Put(
        {kLxAmpDcOut, kLxAmpDcIn, kLxAmpDcIn},
        {Channel{.slot = 1, .index = 1}, Channel{.slot = 2, .index = 9}, Channel{.slot = 5, .index = 10}});
    // The fixture gives the output module 8 channels. If they were counted, ch1 would move from
    // bar 0 to bar 8.
    auto graph = MakeGraph();
    CRecordingDC dc;
    graph->Draw(&dc, 0);
    EXPECT_EQ(graph->GetBar(0).channelId, MakeChannelId(0, 1));
    EXPECT_EQ(graph->GetBar(1).channelId, MakeChannelId(0, 9));
    // A slot naming no module of the condition stays empty.
    EXPECT_EQ(graph->GetBar(2).channelId, -1);
    EXPECT_DOUBLE_EQ(graph->GetBar(0).lower, -5.0);
    EXPECT_DOUBLE_EQ(graph->GetBar(0).upper, 5.0);
    EXPECT_EQ(graph->GetBar(0).zeroFlag, 1);
}

TEST(BarGraph, RangesFollowTheAmplifierAndTheEngineeringUnits) {
    BarData data;
    data.Put({kLxAmpDcIn, kLxAmpSt},
             {Channel{.slot = 0, .index = 1, .rangeID = 2},
              Channel{.slot = 0, .index = 2, .rangeID = 3, .euConvFlag = 0, .euConvA = 2.0, .euConvB = 10.0},
              Channel{.slot = 1, .index = 9, .rangeID = 6}});
    // An euConvFlag of 0 means that the conversion is on. Only the second channel has it, so the
    // other two must show the plain limits of their ranges.
    auto graph = MakeGraph();
    CRecordingDC dc;
    graph->Draw(&dc, 0);
    EXPECT_DOUBLE_EQ(graph->GetBar(0).upper, 10.0);
    EXPECT_DOUBLE_EQ(graph->GetBar(0).lower, -10.0);
    // -5 .. 5 V times 2 plus 10.
    EXPECT_DOUBLE_EQ(graph->GetBar(1).lower, 0.0);
    EXPECT_DOUBLE_EQ(graph->GetBar(1).upper, 20.0);
    // Zero is the lower limit of 0 .. 20 and not inside the range, so there is no zero row to
    // mark.
    EXPECT_EQ(graph->GetBar(1).zeroFlag, 0);
    // Strain in uST: the 1000uST range.
    EXPECT_DOUBLE_EQ(graph->GetBar(2).upper, 1000.0);
    EXPECT_TRUE(HasText(dc, "ch1 name1"));
    EXPECT_TRUE(HasText(dc, "20"));
}

// A graph on a DC module's ch1 in -5 .. 5 (offset 5: 0 .. 10), drawn live with value v.
struct LiveBar {
    // With the flag at 0 the limits become -5 * 1 + 5 and 5 * 1 + 5, that is 0 .. 10. The first
    // Draw must come before the frame and markers are copied, and its argument 1 selects the live
    // display.
    explicit LiveBar(double offset, int euConvFlag = 0) {
        data.Put({kLxAmpDcIn}, {Channel{.euConvFlag = euConvFlag, .euConvB = offset}});
        graph = MakeGraph();
        graph->Draw(image.GetDC(), 1);
        frame = graph->GetCell(0).frame;
        markers = graph->GetCell(0).markers;
    }
    void Show(float v) {
        // lastValue is taken in the units of the scale and is not converted again: with an offset
        // of 5, the value 5 stands in the middle of 0 .. 10.
        data.Data(0)->lastValue = v;
        graph->DrawMonitor(image.GetDC());
    }
    int Column() const { return (frame.left + frame.right) / 2; }
    // The frame's top and bottom edges are both left out, so a full bar counts as the frame's
    // height minus one.
    int BarPixels() const { return CountInColumn(image, Column(), frame.top + 1, frame.bottom, 0x00800000); }
    BarData data;
    std::unique_ptr<CBarGraph> graph;
    CImageDC image{1000, 700};
    RECT frame{};
    RECT markers{};
};

TEST(BarGraph, ARangeAroundZeroDrawsFromTheZeroRowWithAZeroTriangle) {
    LiveBar bar(0.0, 1);
    const int y0 = Row(bar.frame, -5, 5, 0);
    EXPECT_GT(CountInRect(bar.image, bar.markers, 0x0000FF00), 0);
    // The marker strip is 16 pixels wide and starts at the frame's right edge; this is its middle
    // column, where the triangle must cover the zero row.
    EXPECT_EQ(bar.image.GetPixel(bar.markers.left + 8, y0), 0x0000FF00u);

    bar.Show(2.5f);
    const int y = Row(bar.frame, -5, 5, 2.5);
    // The bar fills the rows strictly between the value's row and the zero row, hence the minus
    // one. The same holds below zero, with the two rows exchanged.
    EXPECT_EQ(bar.BarPixels(), y0 - y - 1);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), y + 1), 0x00800000u);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), y0 + 1), kWhite);

    bar.Show(-2.5f);
    const int yn = Row(bar.frame, -5, 5, -2.5);
    EXPECT_EQ(bar.BarPixels(), yn - y0 - 1);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), y0 + 1), 0x00800000u);
    // This row belonged to the bar of 2.5, so a tick has to clear the old bar before it draws the
    // new one.
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), y + 1), kWhite);
}

TEST(BarGraph, ARangeFromZeroDrawsFromTheBottomAndClampsAboveTheRange) {
    LiveBar bar(5.0);
    EXPECT_EQ(CountInRect(bar.image, bar.markers, 0x0000FF00), 0);
    const int height = bar.frame.bottom - bar.frame.top;

    bar.Show(5.0f);
    EXPECT_EQ(bar.BarPixels(), bar.frame.bottom - Row(bar.frame, 0, 10, 5) - 1);
    bar.Show(25.0f);
    // 25 lies above the upper limit of 10, so the bar stops at the top and fills the inside of the
    // frame without crossing its edge.
    EXPECT_EQ(bar.BarPixels(), height - 1);
    bar.Show(0.0f);
    EXPECT_EQ(bar.BarPixels(), 0);
    // The bar's foot is the frame's bottom edge, which stays black.
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), bar.frame.bottom), black);
    // One pixel row above zero: a line of one pixel, inside the frame.
    bar.Show(static_cast<float>(10.0 / height * 1.5));
    // The value stands 1.5 pixels high, cut to 1, so its row is directly above the bottom edge and
    // no row lies between the two. A single line is drawn instead. The count goes one row further
    // than BarPixels does, so that a line on the edge itself would be noticed.
    EXPECT_EQ(CountInColumn(bar.image, bar.Column(), bar.frame.top + 1, bar.frame.bottom + 1, 0x00800000), 1);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), bar.frame.bottom - 1), 0x00800000u);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), bar.frame.bottom), black);
}

TEST(BarGraph, AScaleWithoutSpanOrAFrameWithoutHeightDrawsNoBarAndNoTriangle) {
    struct Case {
        const char* what;
        int amp;
        int rangeID;
        double euConvA;
        RECT view;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"unknown strain range", kLxAmpSt, 99, 1.0, kViewRect},
        {"non-finite scale", kLxAmpDcIn, 3, nan, kViewRect},
        {"no height", kLxAmpDcIn, 3, 1.0, RECT{0, 0, 1000, 100}},
    };
    // In each case the mapping from value to row would divide by zero or give a result that is no
    // row. For the low view, the plot has only 20 pixels for two rows of cells, while the texts
    // around a frame need 104 pixels above it and 16 below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarData data;
        data.Put({c.amp}, {Channel{.rangeID = c.rangeID, .euConvFlag = 0, .euConvA = c.euConvA}});
        auto graph = MakeGraph();
        graph->SetRect(c.view);
        CRecordingDC dc;
        graph->Draw(&dc, 1);
        data.Data(0)->lastValue = 3.0f;
        graph->DrawMonitor(&dc);
        int polygons = 0;
        int barFills = 0;
        for (const auto& call : dc.calls()) {
            polygons += call.op == "Polygon" ? 1 : 0;
            barFills += call.op == "FillSolidRect" && call.color == 0x00800000 ? 1 : 0;
        }
        EXPECT_EQ(polygons, 0);
        EXPECT_EQ(barFills, 0);
        EXPECT_TRUE(HasText(dc, "ch1 name1"));
        // The value text does not depend on the scale, so it still appears, padded to ten
        // characters, even where the conversion factor is not a number.
        EXPECT_TRUE(HasText(dc, "     3.000"));
    }
}

TEST(BarGraph, AlarmsFireAtTheLevelInBothDirectionsWithOneBeepAPass) {
    struct Case {
        int direction;
        float value;
        bool fires;
    };
    // Direction -1 fires at or below the level of 2.0 and direction 1 at or above it, so the level
    // itself fires in both.
    const Case cases[] = {{-1, 2.0f, true}, {-1, 1.0f, true}, {-1, 2.5f, false},
                          {1, 2.0f, true},  {1, 3.0f, true},  {1, 1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.value));
        BarData data;
        data.Put({kLxAmpDcIn},
                 {Channel{.index = 1, .alarmFlag = 0, .alarmHighLow = c.direction, .alarmLevel = 2.0},
                  Channel{.index = 2, .alarmFlag = 0, .alarmHighLow = c.direction, .alarmLevel = 2.0}});
        auto graph = MakeGraph();
        CRecordingDC dc;
        graph->Draw(&dc, 1);
        data.Data(0)->lastValue = c.value;
        data.Data(1)->lastValue = c.value;
        // The calls of the first Draw are dropped, and the beep counter starts only now, so that
        // the checks see nothing but the one tick.
        dc.ClearCalls();
        plat::ScopedBeepCounter beeps;
        graph->DrawMonitor(&dc);
        EXPECT_EQ(beeps.count(), c.fires ? 1 : 0);
        int alarmFills = 0;
        for (const auto& call : dc.calls())
            alarmFills += call.op == "FillSolidRect" && call.color == 0xFF ? 1 : 0;
        // Both channels are in alarm and each gets its own red fill, although the pass beeps once.
        EXPECT_EQ(alarmFills, c.fires ? 2 : 0);
        for (const auto& call : dc.calls()) {
            // Texts of blanks only are skipped, since their colour cannot be seen.
            if (call.op == "TextOut" && call.text.find_first_not_of(' ') != std::string::npos) {
                EXPECT_EQ(call.textColor, c.fires ? 0xFFu : 0u);
            }
        }
    }
}

TEST(BarGraph, DigitalChannelsShowTheWordAndAlarmOnTheWatchedBit) {
    BarData data;
    data.Put({kLxAmpDcIn},
             {Channel{.index = 1, .signal = 1, .alarmFlag = 0, .alarmHighLow = 1, .alarmBit = 2},
              Channel{.index = 2, .signal = 1, .alarmFlag = 0, .alarmHighLow = -1, .alarmBit = 40}});
    auto graph = MakeGraph();
    CRecordingDC dc;
    graph->Draw(&dc, 1);
    EXPECT_TRUE(HasText(dc, "(2 Bit High)"));
    EXPECT_TRUE(HasText(dc, "(40 Bit Low)"));
    // 0x0004 has just bit 2 set, which is the bit that the first channel watches for high. 0xFFFF
    // has all 16 bits set, so no real bit of the second word could give a low alarm.
    data.Data(0)->lastDigitalWord = 0x0004;
    data.Data(1)->lastDigitalWord = 0xFFFF;
    dc.ClearCalls();
    plat::ScopedBeepCounter beeps;
    graph->DrawMonitor(&dc);
    // Bit 40 is outside the word: it reads as 0, a low bit.
    EXPECT_EQ(beeps.count(), 1);
    std::vector<std::pair<std::string, COLORREF>> shown;
    for (const auto& call : dc.calls()) {
        // rfind with position 0 only matches at the start of the text, so this picks the two value
        // texts and leaves out the labels and alarm conditions.
        if (call.op == "TextOut" && call.text.rfind("0x", 0) == 0)
            shown.emplace_back(call.text, call.textColor);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("0x0004"), COLORREF{0xFF}));
    EXPECT_EQ(shown[1], std::make_pair(std::string("0xffff"), COLORREF{0xFF}));
}

TEST(BarGraph, PeakHoldLinesFollowTheExtremesAndRestartOnRebuild) {
    LiveBar bar(0.0, 1);
    // The setting is an off switch: 0 turns the peak lines on.
    bar.graph->GetSettings().peakHoldOff = 0;
    bar.Show(4.0f);
    bar.Show(-3.0f);
    bar.Show(1.0f);
    EXPECT_EQ(bar.graph->GetBar(0).peakStarted, 1);
    EXPECT_FLOAT_EQ(bar.graph->GetBar(0).peakMax, 4.0f);
    EXPECT_FLOAT_EQ(bar.graph->GetBar(0).peakMin, -3.0f);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), Row(bar.frame, -5, 5, 4.0)), 0x00800000u);
    // The bar now stands at 1.0, above the zero row, so blue at -3 can only be the held line. In
    // the same way, white at 3.0 shows that 4.0 is held as a line and not as a filled bar.
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), Row(bar.frame, -5, 5, -3.0)), 0x00800000u);
    EXPECT_EQ(bar.image.GetPixel(bar.Column(), Row(bar.frame, -5, 5, 3.0)), kWhite);
    DisplayNotice rebuild;
    rebuild.code = 8;
    bar.graph->HandleNotice(rebuild);
    EXPECT_EQ(bar.graph->GetBar(0).peakStarted, 0);
}

TEST(BarGraph, ChannelPeakLinesAreDottedAndClippedToTheFrame) {
    BarData data;
    // The graph's own peak lines stay off by default, so the two dotted lines expected below, for
    // 4 and -4, come from the peaks kept in the channel data.
    data.app.channelPHflag = 1;
    data.Put({kLxAmpDcIn}, {Channel{}});
    data.Data(0)->peakMaxInput = 4.0f;
    data.Data(0)->peakMinInput = -4.0f;
    auto graph = MakeGraph();
    CRecordingDC dc;
    graph->Draw(&dc, 1);
    dc.ClearCalls();
    graph->DrawMonitor(&dc);
    const RECT f = graph->GetCell(0).frame;
    int dotted = 0;
    for (const auto& call : dc.calls()) {
        if (call.op != "Polyline" || call.penStyle != PS_DOT) continue;
        ++dotted;
        EXPECT_EQ(call.clip.left, f.left);
        EXPECT_EQ(call.clip.bottom, f.bottom);
    }
    EXPECT_EQ(dotted, 2);
}

TEST(BarGraph, RecordedValuesAtTheTimePosition) {
    BarData data;
    data.Put({kLxAmpDcIn}, {Channel{.index = 1, .values = {0.5f, 1.25f, 3.0f}, .deltaTime = 2.0},
                            Channel{.index = 2, .signal = 1, .words = {0x12, 0xAB}, .deltaTime = 2.0},
                            Channel{.index = 3, .deltaTime = 2.0},
                            Channel{.index = 4, .values = {1.0f}, .deltaTime = 0.0}});
    auto graph = MakeGraph();
    // The index is the time divided by the sample period, rounded to the nearest: 3.1 / 2 = 1.55
    // gives sample 2, and 6.0 gives 3, past the three analog samples. -0.4 would round to sample
    // 0, so a negative time has to be refused before the rounding.
    struct Case {
        double t;
        const char* analog;
        const char* digital;
    };
    // 2.9 ms is sample 1 (1.45 rounds down), 3.1 ms sample 2 for the analog channel and beyond
    // the digital one's two samples.
    const Case cases[] = {{0.0, "0.500", "0x0012"},
                          {2.9, "1.250", "0x00ab"},
                          {3.1, "3.000", "-"},
                          {6.0, "-", "-"},
                          {-0.4, "-", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        DisplayNotice notice;
        notice.code = 9;
        // The notice carries the address of the time and not the time itself, so the double must
        // stay alive during the call.
        notice.wParam = reinterpret_cast<WPARAM>(&c.t);
        graph->OnDataEvent(notice);
        EXPECT_DOUBLE_EQ(+graph->GetSettings().timePosition, c.t);
        CRecordingDC dc;
        graph->Draw(&dc, 0);
        std::vector<std::string> values;
        for (const auto& call : dc.calls()) {
            for (int k = 0; k < 4; ++k) {
                const RECT& v = graph->GetCell(k).value;
                // A text belongs to a cell if its starting point lies in the cell's value
                // rectangle. This keeps labels, limits and alarm texts out of the list.
                if (call.op == "TextOut" && call.points[0].y >= v.top && call.points[0].y < v.bottom &&
                    call.points[0].x >= v.left && call.points[0].x < v.right)
                    values.push_back(call.text);
            }
        }
        // No samples, and no sample period: "-" whatever the time.
        ASSERT_EQ(values.size(), 4u);
        EXPECT_EQ(values[0], c.analog);
        EXPECT_EQ(values[1], c.digital);
        EXPECT_EQ(values[2], "-");
        EXPECT_EQ(values[3], "-");
    }
}

TEST(BarGraph, RecordedValueBeyondTheDataLeavesTheBarWhite) {
    BarData data;
    data.Put({kLxAmpDcIn}, {Channel{.values = {4.0f}}});
    auto graph = MakeGraph();
    CImageDC image(1000, 700);
    graph->Draw(image.GetDC(), 0);
    const RECT f = graph->GetCell(0).frame;
    const int column = (f.left + f.right) / 2;
    EXPECT_GT(CountInColumn(image, column, f.top + 1, f.bottom, 0x00800000), 0);
    graph->SetTimePosition(10.0);
    // The same image is drawn on again, so the bar of 4.0 is still there, and the graph has to
    // paint the frame white and not merely leave the bar out.
    graph->Draw(image.GetDC(), 0);
    EXPECT_EQ(CountInColumn(image, column, f.top + 1, f.bottom, 0x00800000), 0);
    EXPECT_EQ(CountInColumn(image, column, f.top + 1, f.bottom, kWhite), f.bottom - f.top - 1);
}

TEST(BarGraph, ASampleOfTheOtherKindThanTheChannelRecordSaysIsNotRead) {
    BarData data;
    // The records say analog, the file holds 16-bit words for the second channel.
    data.Put({kLxAmpDcIn}, {Channel{.index = 1, .values = {1.0f, 2.0f, 3.0f, 4.0f}},
                            Channel{.index = 2, .values = {1.0f, 2.0f, 3.0f, 4.0f}}});
    data.Data(1)->FreeBuffers();
    // The buffer now has 4 samples of 2 bytes, 8 bytes in all. The last sample, taken as a float,
    // would lie at bytes 12 to 15, beyond the end.
    data.Data(1)->AllocateSamples(4, 2);
    data.PutFileChannels({0, 1});
    auto graph = MakeGraph();
    // At 1 ms per sample this is sample 3, the last one of both channels.
    graph->SetTimePosition(3.0);
    CRecordingDC dc;
    graph->Draw(&dc, 0);
    EXPECT_TRUE(HasText(dc, "4.000"));
    EXPECT_TRUE(HasText(dc, "-"));
}

TEST(BarGraph, TimeNoticesAreIgnoredWhileMonitoring) {
    BarData data;
    data.PutDcChannels(1);
    auto graph = MakeGraph();
    data.SetMonitoring(true);
    const double t = 5.0;
    DisplayNotice notice;
    notice.code = 9;
    notice.wParam = reinterpret_cast<WPARAM>(&t);
    // The time can arrive by either of two entry points, and both must ignore it while the monitor
    // runs.
    graph->HandleNotice(notice);
    graph->OnDataEvent(notice);
    EXPECT_DOUBLE_EQ(+graph->GetSettings().timePosition, 0.0);
    data.SetMonitoring(false);
    graph->HandleNotice(notice);
    EXPECT_DOUBLE_EQ(+graph->GetSettings().timePosition, 5.0);
}

TEST(BarGraph, DrawingLeavesTheDcAsItWas) {
    BarData data;
    // The alarm, the graph's own peak lines and the channel's dotted ones are all turned on, so
    // that the drawing uses many different pens and colours that it has to put back.
    data.Put({kLxAmpDcIn}, {Channel{.alarmFlag = 0, .values = {1.0f}}});
    data.app.channelPHflag = 1;
    auto graph = MakeGraph();
    graph->GetSettings().peakHoldOff = 0;
    CRecordingDC dc;
    dc.SetTextColor(RGB(4, 5, 6));
    dc.SetBkColor(RGB(1, 2, 3));
    graph->Draw(&dc, 0);
    graph->DrawMonitor(&dc);
    EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetCurrentPen().lopnColor, 0u);
    // A newly made DC gives the font height to compare with, so the test does not depend on what
    // the default is.
    EXPECT_EQ(dc.GetCurrentFont().lfHeight, CRecordingDC().GetCurrentFont().lfHeight);
}

}  // namespace

// A live tick copies the bars' values while the frame holds the data mutex and draws after it:
// a value stored in between is the next tick's.
TEST(BarGraphLive, TheTickDrawsTheValuesCopiedUnderTheLock) {
    BarData data;
    data.Put({kLxAmpDcIn}, {Channel{.rangeID = 3, .euConvFlag = 0, .euConvA = 1.0}});
    auto graph = MakeGraph();
    CRecordingDC dc;
    graph->Draw(&dc, 1);
    data.Data(0)->lastValue = 3.0f;
    // The copy made here is used up by the next DrawMonitor. The 7.0 stored in between must
    // therefore not show until the tick after it.
    ASSERT_TRUE(graph->CopyMonitor(&dc));
    data.Data(0)->lastValue = 7.0f;
    graph->DrawMonitor(&dc);
    EXPECT_TRUE(HasText(dc, "     3.000"));
    EXPECT_FALSE(HasText(dc, "     7.000"));
    // A separate DC holds only the texts of the second tick, so the 7.000 found there cannot come
    // from the first.
    CRecordingDC next;
    graph->DrawMonitor(&next);  // alone, it copies as well
    EXPECT_TRUE(HasText(next, "     7.000"));
}
