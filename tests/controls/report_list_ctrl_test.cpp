// The report list's cell kinds as drawn (on the recording DC), its cell-text conversions and
// its tab-separated copy.
#include "controls/report_list_ctrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/clipboard.h"
#include "platform/recording_dc.h"

namespace {

// The child id given to the list when the fixture creates it.
constexpr UINT kListId = 1277;

TEST(ReportListCellTexts, FormatAndParseKeepOnlyTheKnownValues) {
    struct Case {
        int value;
        const char* style;
        const char* width;
    };
    // The table crosses both kinds: 3 is a style but not a width, 6 a width but not a style, and 5
    // neither. Unknown values become style 0 and width 1.
    const Case cases[] = {{0, "0", "1"}, {1, "1", "1"}, {2, "2", "2"}, {3, "3", "1"},
                          {4, "4", "4"}, {5, "0", "1"}, {6, "0", "6"}, {-1, "0", "1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLineStyleCell(c.value), c.style) << c.value;
        EXPECT_EQ(FormatLineWidthCell(c.value), c.width) << c.value;
    }
    EXPECT_EQ(ParseLineStyleCell("3"), 3);
    EXPECT_EQ(ParseLineStyleCell("5"), 0);
    EXPECT_EQ(ParseLineStyleCell("x"), 0);
    EXPECT_EQ(ParseLineWidthCell("6"), 6);
    EXPECT_EQ(ParseLineWidthCell("3"), 1);
    // The whole text has to match: \"22\" is not taken as a 2.
    EXPECT_EQ(ParseLineWidthCell("22"), 1);
    // The cell holds the COLORREF as a decimal number: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(FormatColorCell(RGB(1, 2, 3)), "197121");
    EXPECT_EQ(ParseColorCell("197121"), RGB(1, 2, 3));
    // A text that is no number reads as 0, black.
    EXPECT_EQ(ParseColorCell("red"), 0u);
}

// Sets up a report list in a parent window and draws its first row into a recording DC. Columns
// and rows are left to the tests, because the kinds and styles under test are set before them.
class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 600, 300}, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 500, 200},
                                &parent, kListId));
    }
    // The line samples drawn for row 0.
    std::vector<CRecordingDC::Call> DrawRow(UINT state = 0) {
        CRecordingDC dc;
        // This colour is put on the DC before the row is drawn, so a test can tell it from the
        // colours the list sets itself.
        dc.SetTextColor(RGB(0, 0, 200));
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_LISTVIEW;
        draw.itemID = 0;
        draw.itemState = state;
        draw.hDC = &dc;
        // The row's rectangle comes from the list, as the real owner-draw message would bring it.
        list.GetItemRect(0, &draw.rcItem, LVIR_BOUNDS);
        list.DrawItem(&draw);
        // Only lines drawn with R2_COPYPEN count as samples; lines drawn in another raster mode
        // are left out.
        std::vector<CRecordingDC::Call> lines;
        for (const auto& call : dc.calls())
            if (call.op == "Polyline" && call.rop2 == R2_COPYPEN) lines.push_back(call);
        // The fills are those of the latest call alone, so DrawRow must run before a test looks at
        // them.
        fills = {};
        for (const auto& call : dc.calls())
            if (call.op == "FillSolidRect") fills.push_back(call);
        return lines;
    }
    CWnd parent;
    CReportListCtrl list;
    std::vector<CRecordingDC::Call> fills;
};

TEST_F(ReportListTest, LineCellsDrawTheirPenAcrossTheCellInTheRowsStartingTextColour) {
    list.Setup(kReportFullRow);
    const int kinds[] = {kCellText, kCellLineStyle, kCellLineWidth, kCellColor};
    list.SetColumnKinds(4, kinds);
    // The widths put the columns at 0, 50, 110 and 180, which the expected line ends below rely
    // on.
    list.InsertColumn(0, "ch", LVCFMT_LEFT, 50);
    list.InsertColumn(1, "style", LVCFMT_LEFT, 60);
    list.InsertColumn(2, "width", LVCFMT_LEFT, 70);
    list.InsertColumn(3, "colour", LVCFMT_LEFT, 40);
    list.InsertItem(0, "ch1");
    list.SetItemText(0, 1, "5");  // unknown: solid
    list.SetItemText(0, 2, "3");  // unknown: 1 pixel
    list.SetItemText(0, 3, FormatColorCell(RGB(0, 128, 0)));
    // The row is selected both in the list and in the draw state passed to DrawRow.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

    std::vector<CRecordingDC::Call> lines = DrawRow(ODS_SELECTED);
    ASSERT_EQ(lines.size(), 2u);
    RECT row{};
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    const int y = row.top + (row.bottom - row.top) / 2;
    EXPECT_EQ(lines[0].penStyle, PS_SOLID);
    EXPECT_EQ(lines[0].penWidth, 1);
    // The sample keeps 3 pixels from each side of its cell: the style cell from 50 to 110 gives 53
    // to 107, and the width cell starts at 113.
    EXPECT_EQ(lines[0].points.front().x, 50 + 3);
    EXPECT_EQ(lines[0].points.back().x, 110 - 3);
    EXPECT_EQ(lines[0].points.front().y, y);
    EXPECT_EQ(lines[1].penWidth, 1);
    EXPECT_EQ(lines[1].points.front().x, 110 + 3);
    // The selected row's own text colour is the highlight text; the samples keep the DC's.
    EXPECT_EQ(lines[0].pen.lopnColor, RGB(0, 0, 200));
    EXPECT_EQ(lines[1].pen.lopnColor, RGB(0, 0, 200));
    bool swatch = false;
    // The row's background is filled as well, so it is enough that one of the fills has the swatch
    // colour.
    for (const auto& fill : fills) swatch = swatch || fill.color == RGB(0, 128, 0);
    EXPECT_TRUE(swatch);

    // Known values now replace the unknown ones, and the same cells must draw a dashed and a
    // 6-pixel line.
    list.SetItemText(0, 1, "1");
    list.SetItemText(0, 2, "6");
    lines = DrawRow();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].penStyle, PS_DASH);
    EXPECT_EQ(lines[1].penWidth, 6);
}

TEST_F(ReportListTest, GridRowsAreOnePixelTallerThanTheFont) {
    list.Setup(kReportGrid);
    list.InsertColumn(0, "a", LVCFMT_LEFT, 50);
    list.InsertItem(0, "x");
    MEASUREITEMSTRUCT measure;
    list.MeasureItem(&measure);
    ASSERT_NE(list.GetFont(), nullptr);
    // A negative lfHeight gives the character height, so the sign is dropped: a font of -12 makes
    // rows of 13 pixels.
    EXPECT_EQ(static_cast<int>(measure.itemHeight), std::abs(list.GetFont()->GetLogFont().lfHeight) + 1);
    // Setup itself must turn on the fixed owner-draw style, which the window was created without.
    EXPECT_EQ(list.GetListStyle() & LVS_OWNERDRAWFIXED, LVS_OWNERDRAWFIXED);
}

TEST_F(ReportListTest, TheCopyIsTheHeaderAndEachRowWithATabAfterEveryCellAndALineFeed) {
    list.Setup(kReportFullRow);
    list.InsertColumn(0, "ﾌｧｲﾙ名", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "ﾄﾘｶﾞﾒﾓ", LVCFMT_LEFT, 100);
    list.InsertItem(0, "A_00001_M000.MXD");
    list.SetItemText(0, 1, "メモ");
    ASSERT_TRUE(list.CopyToClipboard());
    std::string text;
    ASSERT_TRUE(plat::GetClipboardText(&text));
    // The last cell of a line has its tab too, so a line of two cells carries two tabs, and the
    // line ends with a line feed without a carriage return.
    EXPECT_EQ(text, "ﾌｧｲﾙ名\tﾄﾘｶﾞﾒﾓ\t\nA_00001_M000.MXD\tメモ\t\n");
}

TEST_F(ReportListTest, AListWithoutColumnsDrawsNothingForItsRows) {
    list.Setup(kReportFullRow);
    list.InsertItem(0, "x");
    // An item can exist before any column does; drawing it then must yield no line and no fill.
    EXPECT_TRUE(DrawRow().empty());
    EXPECT_TRUE(fills.empty());
}

}  // namespace
