/*
 * Checks three controls on real child windows: a label that picks its own colours, a list whose
 * cells are marked by clicks, and a tab control that shows one page window at a time. The tests
 * share a hidden parent window, and those that ask about visibility show it first. The list tests
 * add a grid of known size and turn cells into click points, then drive the list through direct
 * clicks and through reflected notices. Colours are read back from a recording DC or from the
 * custom-draw structure, so no pixels are compared.
 */
#include <gtest/gtest.h>

#include "controls/cell_select_list.h"
#include "controls/color_label.h"
#include "controls/page_tab_ctrl.h"
#include "platform/recording_dc.h"

namespace {

class OwnControlsTest : public ::testing::Test {
protected:
    // The parent is made here but not shown. A child counts as visible only when its parents are
    // too, so the page tests call ShowWindow before they look.
    OwnControlsTest() { parent.Create("parent", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}, nullptr); }
    CWnd parent;
};

TEST_F(OwnControlsTest, ALabelFollowsTheSystemColoursUntilItsOwnAreSet) {
    CColorLabel label;
    CRecordingDC dc;
    // A null brush means the label leaves the colours to the parent's default handling.
    EXPECT_EQ(label.CtlColor(&dc), nullptr);
    // The text colour alone: no brush of its own, so the parent's face shows behind the text.
    label.SetLabelTextColor(RGB(255, 0, 0));
    CBrush* brush = label.CtlColor(&dc);
    ASSERT_NE(brush, nullptr);
    // The brush returned is an object without a GDI brush in it, which is how a set text colour
    // differs from a set background.
    EXPECT_FALSE(brush->IsCreated());
    EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));
    label.SetLabelBkColor(RGB(0, 0, 255));
    EXPECT_TRUE(label.CtlColor(&dc)->IsCreated());
    EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));
    // Both colours must go back to the system's before the result is null again, as either one
    // alone makes the label answer with a brush.
    label.UseSystemTextColor();
    label.UseSystemBkColor();
    EXPECT_EQ(label.CtlColor(&dc), nullptr);
}

class CellSelectListTest : public OwnControlsTest {
protected:
    CellSelectListTest() {
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &parent, 100);
        // The columns come before the rows and are 50 pixels wide; CellPoint relies on that width.
        for (int c = 0; c < 4; ++c) list.InsertColumn(c, "c", LVCFMT_LEFT, 50);
        for (int r = 0; r < 4; ++r) list.InsertItem(r, "r");
        // The list is told its grid size separately from the columns and rows, and the marks are
        // kept within that size.
        list.SetGridSize(4, 4);
    }
    // Gives a point 10 pixels into a cell and halfway down its row. Column 3 lies at 3 * 50 + 10 =
    // 160 pixels from the row's left edge.
    POINT CellPoint(int row, int column) {
        RECT bounds{};
        list.GetItemRect(row, &bounds, LVIR_BOUNDS);
        return POINT{bounds.left + column * 50 + 10, (bounds.top + bounds.bottom) / 2};
    }
    CCellSelectList list;
};

TEST_F(CellSelectListTest, ClicksToggleCellsAndShiftExtendsAlongTheAnchorsRowOrColumn) {
    list.OnClick(CellPoint(1, 1));
    EXPECT_TRUE(list.IsCellSelected(1, 1));
    {
        // Shift counts as held until this block ends, so the click after it is a plain one.
        plat::ScopedKeyState shift(VK_SHIFT);
        list.OnClick(CellPoint(1, 3));  // along the row
        EXPECT_TRUE(list.IsCellSelected(1, 2));
        EXPECT_TRUE(list.IsCellSelected(1, 3));
        // The range from column 1 to 3 moves the anchor to its far end, cell (1, 3), and the next
        // Shift+click is measured from there.
        EXPECT_EQ(list.anchorColumn, 3);
        list.OnClick(CellPoint(3, 0));  // another row and column: only that cell
        EXPECT_TRUE(list.IsCellSelected(3, 0));
        // Had the click at (3, 0) been extended from the anchor in row 1, a cell between them such
        // as (2, 0) might be marked.
        EXPECT_FALSE(list.IsCellSelected(2, 0));
    }
    // The anchor cell again: unmarked, and a following Shift+click toggles instead.
    list.OnClick(CellPoint(3, 0));
    EXPECT_FALSE(list.IsCellSelected(3, 0));
    // A row of -1 stands for no anchor.
    EXPECT_EQ(list.anchorRow, -1);
    plat::ScopedKeyState shift(VK_SHIFT);
    list.OnClick(CellPoint(3, 2));
    // Without an anchor there is nothing to extend from: (3, 2) alone is marked, and (3, 1) stays
    // clear although it lies between the last two clicks.
    EXPECT_TRUE(list.IsCellSelected(3, 2));
    EXPECT_FALSE(list.IsCellSelected(3, 1));
    // Asking about a cell outside the 4 x 4 grid is allowed and answers false, here for row -1 and
    // for column 4, one past the last.
    EXPECT_FALSE(list.IsCellSelected(-1, 0));
    EXPECT_FALSE(list.IsCellSelected(0, 4));
    list.ClearAll();
    // Cell (1, 1) was marked by the first click and had stayed so through all the later ones.
    EXPECT_FALSE(list.IsCellSelected(1, 1));
}

TEST_F(CellSelectListTest, TheListsClickNoticeMarksTheCellUnderItsPoint) {
    NMITEMACTIVATE click;
    click.hdr.code = NM_CLICK;
    click.ptAction = CellPoint(2, 1);
    LRESULT result = 0;
    // The parent hears of the click as well.
    EXPECT_FALSE(list.OnReflectedNotify(&click.hdr, &result));
    EXPECT_TRUE(list.IsCellSelected(2, 1));
    // This point is on no cell. Were the earlier cell toggled again it would lose its mark, and
    // were the point taken as the first cell, (0, 0) would gain one.
    click.ptAction = POINT{-1, -1};
    list.OnReflectedNotify(&click.hdr, &result);
    EXPECT_TRUE(list.IsCellSelected(2, 1));
    EXPECT_FALSE(list.IsCellSelected(0, 0));
}

TEST_F(CellSelectListTest, CustomDrawPaintsMarkedCellsCyanAndOthersWhite) {
    list.OnClick(CellPoint(0, 2));
    NMLVCUSTOMDRAW draw;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    LRESULT result = 0;
    // Custom draw goes in stages: the list control first asks for the whole list, and only this
    // answer makes it send notices for the items.
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_TRUE(list.OnReflectedNotify(&draw.nmcd.hdr, &result));
    EXPECT_EQ(result, CDRF_NOTIFYITEMDRAW);
    // The subitem stage names the cell by dwItemSpec for the row and iSubItem for the column, here
    // the marked cell (0, 2).
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.nmcd.dwItemSpec = 0;
    draw.iSubItem = 2;
    list.OnReflectedNotify(&draw.nmcd.hdr, &result);
    EXPECT_EQ(result, 18);
    // A COLORREF holds blue, green and red from the high byte down, so 0xFFFF00 is full blue and
    // green without red, which is cyan.
    EXPECT_EQ(draw.clrTextBk, 0xFFFF00u);
    draw.nmcd.dwItemSpec = 9;  // outside the table
    list.OnReflectedNotify(&draw.nmcd.hdr, &result);
    EXPECT_EQ(draw.clrTextBk, 0xFFFFFFu);
}

TEST_F(OwnControlsTest, OnlyTheSelectedTabsPageShows) {
    parent.ShowWindow(SW_SHOW);
    CPageTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 30}, &parent, 200));
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, "t");
    tabs.SetCurSel(0);
    CWnd first, second, unmade;
    first.Create("1", WS_CHILD | WS_VISIBLE, RECT{0, 30, 300, 200}, &parent);
    second.Create("2", WS_CHILD | WS_VISIBLE, RECT{0, 30, 300, 200}, &parent);
    // A window object that was never created has no window to show or hide, so it is refused as a
    // page.
    EXPECT_FALSE(tabs.SetPage(0, &unmade));
    EXPECT_TRUE(tabs.SetPage(0, &first));
    EXPECT_TRUE(tabs.SetPage(1, &second));
    EXPECT_TRUE(first.IsWindowVisible());
    // The page was created visible; giving it to a tab that is not selected hides it.
    EXPECT_FALSE(second.IsWindowVisible());
    tabs.Choose(1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    // The chosen page is enabled as well as shown.
    EXPECT_TRUE(second.IsWindowEnabled());
    // A tab without a page hides the previous page and shows nothing.
    tabs.Choose(2);
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_TRUE(tabs.DeleteItem(0));
    // Two tabs are left but one page entry, since the last tab never had a page.
    EXPECT_EQ(tabs.pages.size(), 1u);
    // The pages move down with their tabs: the one set for tab 1 now belongs to tab 0.
    EXPECT_EQ(tabs.GetPage(0), &second);
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_TRUE(tabs.pages.empty());
}

TEST_F(OwnControlsTest, APageMadeElsewhereMovesBesideTheTabsAtItsOwnPlace) {
    parent.ShowWindow(SW_SHOW);
    CWnd elsewhere;
    elsewhere.Create("elsewhere", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 200}, nullptr);
    CPageTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 30}, &parent, 200));
    for (int i = 0; i < 2; ++i) tabs.InsertItem(i, "t");
    // Tab 1 is current before the pages are set, so SetPage itself must show one page and hide the
    // other.
    tabs.SetCurSel(1);
    CWnd shown, hidden;
    // The styles are the reverse of what is expected in the end: shown starts invisible and hidden
    // starts visible, so the result can't come from the creation styles.
    shown.Create("shown", WS_CHILD, RECT{10, 40, 210, 140}, &elsewhere);
    hidden.Create("hidden", WS_CHILD | WS_VISIBLE, RECT{10, 40, 210, 140}, &elsewhere);
    EXPECT_TRUE(tabs.SetPage(1, &shown));
    EXPECT_TRUE(tabs.SetPage(0, &hidden));
    for (CWnd* page : {&shown, &hidden}) {
        EXPECT_EQ(page->GetParent(), &parent);
        RECT at{};
        // GetWindowRect gives screen coordinates, so they are turned into the new parent's before
        // the comparison. The place 10, 40 and the width 210 - 10 = 200 must survive the move.
        page->GetWindowRect(&at);
        parent.ScreenToClient(&at);
        EXPECT_EQ(at.left, 10);
        EXPECT_EQ(at.top, 40);
        EXPECT_EQ(at.right - at.left, 200);
    }
    EXPECT_TRUE(shown.IsWindowVisible());
    EXPECT_FALSE(hidden.IsWindowVisible());
    // A page behind another tab is disabled too, so it can't take input while hidden.
    EXPECT_FALSE(hidden.IsWindowEnabled());
    tabs.Choose(0);
    EXPECT_TRUE(hidden.IsWindowVisible());
    EXPECT_FALSE(shown.IsWindowVisible());
}

}  // namespace
