/*
 * Drives the list, tree and combo box controls on the Qt platform layer through their
 * Windows-style interface and checks state, notifications and drawn pixels. In most tests a Parent
 * window is created first and the control as its child, because notifications travel from the
 * control to the parent's OnNotify, which records them for the test to read afterwards. Subclasses
 * of the controls record what reaches them instead: click points, or the arguments of DrawItem.
 * Clicks come either from a real Qt mouse event or from ClickItem, and the painting tests copy the
 * window into an image DC to look at single pixels.
 */
#include "platform/gui/list_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/gui/image_dc.h"
#include "platform/gui/resources.h"
#include "platform/gui/win_app.h"
#include "platform/qt/wnd_impl.h"

namespace {

constexpr UINT kListId = 1547;
constexpr UINT kTreeId = 1546;
constexpr UINT kBitmapId = 9198;

// Two 2 x 2 images: red with a transparent corner, then green.
const BitmapTemplate kBitmaps[] = {{kBitmapId,
                                    4,
                                    2,
                                    {"rrgg", "rmgg"},
                                    {{'r', RGB(255, 0, 0)}, {'g', RGB(0, 255, 0)}, {'m', RGB(0, 0, 128)}}}};
// Registers the templates from a constructor, so that the namespace-scope object below has done it
// before a test body runs. The tree test depends on this when it creates its image list from
// kBitmapId.
struct Registered {
    Registered() { plat::RegisterBitmapTemplates(kBitmaps, std::size(kBitmaps)); }
};
const Registered registered;

class Parent : public CWnd {
public:
    // The common header is read first, since its code tells which larger structure lParam really
    // points to; only then is the pointer cast. The fields are copied into the vectors, so nothing
    // here refers to the notification after the call returns.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        auto* h = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(h->code);
        if (h->code == LVN_ITEMCHANGED) {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
        }
        if (h->code == TVN_SELCHANGED) {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
            selections.push_back({nm->itemNew.hItem, nm->action});
        }
        *result = 0;
        return TRUE;
    }
    struct Change {
        int item;
        UINT oldState, newState;
    };
    std::vector<int> codes;
    std::vector<Change> changes;
    std::vector<std::pair<HTREEITEM, UINT>> selections;
};

// A list that keeps the point of the clicks it is told of, as a cell grid needs it.
class PointList : public CListCtrl {
public:
    // The return value FALSE leaves the notification to go on to the parent as well, which is why
    // the test below can count the same two clicks there.
    BOOL OnReflectedNotify(NMHDR* header, LRESULT*) override {
        if (header->code == NM_CLICK) points.push_back(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
        return FALSE;
    }
    std::vector<POINT> points;
};

TEST(ListCtrlTest, AMousePressTellsTheListWhereAndAProgramClickTellsNoPoint) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 400, 300}, nullptr));
    PointList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &parent, kListId));
    list.InsertColumn(0, "1", LVCFMT_LEFT, 50);
    list.InsertColumn(1, "2", LVCFMT_LEFT, 50);
    list.InsertItem(0, "a");
    RECT row{};
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    // The first column covers x from 0 to 50 and the second 50 to 100, so 70 is a point in the
    // second cell. The height is taken from the row's own rectangle, as it depends on the font and
    // the header.
    const QPointF at(70, (row.top + row.bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the press is recorded as points[0], ahead
    // of the ClickItem that follows.
    QApplication::sendEvent(list.impl()->widget, &press);
    list.ClickItem(0);
    ASSERT_EQ(list.points.size(), 2u);
    EXPECT_EQ(list.points[0].x, 70);
    EXPECT_EQ(list.points[0].y, (row.top + row.bottom) / 2);
    // ClickItem is given a row but no position, and an x of -1 marks that; a grid that looks up
    // the cell by the point must expect it.
    EXPECT_EQ(list.points[1].x, -1);
    EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), static_cast<UINT>(NM_CLICK)), 2);
}

TEST(ListCtrlTest, ReportRowsSelectionAndItsNotifications) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 400, 300}, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 300, 200},
                            &parent, kListId));
    EXPECT_EQ(list.InsertColumn(0, "file", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "size", LVCFMT_RIGHT, 100), 1);
    for (int i = 0; i < 4; ++i) {
        const int row = list.InsertItem(i, "DEMO0000" + std::to_string(i));
        list.SetItemText(row, 1, std::to_string(100 * i));
        // The data stays with its row while the row's index changes, so 10 + i tells later which
        // row is which.
        list.SetItemData(row, 10 + i);
    }
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(2, 1), "200");
    EXPECT_EQ(list.GetColumnFormat(1), LVCFMT_RIGHT);
    // Row 9 does not exist: the text is empty and the call does not fail.
    EXPECT_EQ(list.GetItemText(9, 0), "");

    // Programmatic selection notifies, as the system's list does; unchanged states do not.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(parent.changes.size(), 1u);
    EXPECT_EQ(parent.changes[0].item, 1);
    EXPECT_EQ(parent.changes[0].newState & LVIS_SELECTED, LVIS_SELECTED);

    // A click with Ctrl adds row 3 to the selected row 1 and also sets the mark from which the
    // next Shift click counts.
    list.ClickItem(3, MK_CONTROL);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    std::vector<int> selected;
    // GetNextItem looks after the index it is given, so -1 starts at row 0, and its result -1 ends
    // the loop.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));
    list.ClickItem(0, MK_SHIFT);  // from the mark (3) to 0
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    // Without a modifier key the click drops the other three rows and takes the focus too.
    list.ClickItem(2);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_NE(std::find(parent.codes.begin(), parent.codes.end(), NM_CLICK), parent.codes.end());

    // Every later row moves up by one. The row inserted third, with data 10 + 2 = 12, is now row 1
    // and is still the selected one.
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemData(1), 12u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_ALL), -1);
}

TEST(ListCtrlTest, SingleSelectionListKeepsOneRow) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 400, 300}, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, 300, 200}, &parent, kListId));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 50);
    list.InsertItem(0, "x");
    list.InsertItem(1, "y");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting a second row by program must take the selection from the first, and the Ctrl click
    // after it must move the selection rather than add to it. Row 0 alone is left at the end.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.ClickItem(0, MK_CONTROL);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
}

// Compares the rows whose numbers the item data hold by their text, read while sorting.
int CompareRowTexts(LPARAM a, LPARAM b, LPARAM data) {
    const auto* list = reinterpret_cast<const CListCtrl*>(data);
    // a and b are item data, here the row numbers from before the sort. Looking them up works only
    // as long as the list leaves its rows in place until the last comparison is done.
    const std::string x = list->GetItemText(static_cast<int>(a), 0);
    const std::string y = list->GetItemText(static_cast<int>(b), 0);
    // With x = "b" and y = "d" the result is positive, which puts the row of "d" first.
    return y.compare(x);  // descending
}

TEST(ListCtrlTest, SortItemsReadsRowsByTheirNumbersBeforeTheSortAndMovesStatesWithThem) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 400, 300}, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, RECT{0, 0, 300, 200}, &parent, kListId));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 50);
    // "b" stands at rows 0 and 5, so the result also shows whether the sort is stable. The old
    // rows come out in the order 4, 1, 3, 0, 5, 2.
    const char* names[] = {"b", "d", "a", "c", "e", "b"};
    for (int i = 0; i < 6; ++i) {
        list.InsertItem(i, names[i]);
        list.SetItemData(i, static_cast<DWORD_PTR>(i));
    }
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.SortItems(CompareRowTexts, reinterpret_cast<DWORD_PTR>(&list)));
    std::string order;
    for (int i = 0; i < 6; ++i) order += list.GetItemText(i, 0);
    EXPECT_EQ(order, "edcbba");
    EXPECT_EQ(list.GetItemData(3), 0u);  // equal rows keep their order
    EXPECT_EQ(list.GetItemData(4), 5u);
    // The selected row was row 2, "a", which sorts last; its state has to travel with it.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5);
    EXPECT_FALSE(list.SortItems(nullptr, 0));
}

class OwnerList : public CListCtrl {
public:
    void DrawItem(DRAWITEMSTRUCT* item) override {
        drawn.push_back(item->itemID);
        states.push_back(item->itemState);
        rects.push_back(item->rcItem);
        // The fill colour carries the selection state into the picture, where the test reads it
        // back: red for selected, blue for not.
        item->hDC->FillSolidRect(item->rcItem,
                                 (item->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }
    // Answers with the height of the moment, so a changed height takes effect only once the list
    // asks again.
    void MeasureItem(MEASUREITEMSTRUCT* item) override { item->itemHeight = static_cast<UINT>(height); }
    int height = 13;
    std::vector<UINT> drawn;
    std::vector<UINT> states;
    std::vector<RECT> rects;
};

TEST(ListCtrlTest, OwnerDrawnRowsAreDrawnThroughDrawItemWithADc) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 400, 300}, nullptr));
    OwnerList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 200, 120},
                            &parent, kListId));
    // Owner drawing is switched on after the window exists, so the list has to notice the style
    // change and still use the measured height of 13 for its rows.
    list.ModifyStyle(0, LVS_OWNERDRAWFIXED);
    list.InsertColumn(0, "a", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "b", LVCFMT_LEFT, 70);
    list.InsertItem(0, "x");
    list.InsertItem(1, "y");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // The size of 1 x 1 is only a start: pixels as far as x = 150 are read after the copy, so the
    // copy has to enlarge the picture.
    CImageDC picture(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(list, picture));
    // Painting may happen more than once, so only a lower bound holds. The first two entries are
    // rows 0 and 1.
    ASSERT_GE(list.drawn.size(), 2u);
    EXPECT_EQ(list.drawn[0], 0u);
    EXPECT_EQ(list.states[1] & ODS_SELECTED, ODS_SELECTED);
    // The row spans the columns and is as high as MeasureItem said.
    EXPECT_EQ(list.rects[0].right - list.rects[0].left, 130);
    EXPECT_EQ(list.rects[1].top - list.rects[0].top, 13);
    RECT label;
    list.GetItemRect(1, &label, LVIR_LABEL);
    EXPECT_EQ(label.right, 60);
    EXPECT_EQ(picture.GetPixel(10, list.rects[1].top + 5), RGB(255, 0, 0));
    EXPECT_EQ(picture.GetPixel(10, list.rects[0].top + 5), RGB(0, 0, 255));
    // The columns end at 60 + 70 = 130 while the list is 200 wide, so x = 150 shows the list's own
    // background, which DrawItem does not paint.
    EXPECT_EQ(picture.GetPixel(150, list.rects[0].top + 5), RGB(255, 255, 255));

    // A new font makes the list ask for the row height again.
    list.height = 20;
    CFont font;
    font.CreatePointFont(120, "ＭＳ Ｐゴシック");
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&font), TRUE);
    RECT first, second;
    list.GetItemRect(0, &first, LVIR_BOUNDS);
    list.GetItemRect(1, &second, LVIR_BOUNDS);
    EXPECT_EQ(second.top - first.top, 20);
}

TEST(ListCtrlTest, TreeItemsDataImagesAndSelectionNotices) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 400, 300}, nullptr));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            RECT{0, 0, 150, 200}, &parent, kTreeId));
    CImageList images;
    // Each image is 2 pixels wide, which cuts the 4-pixel template into two. The colour given last
    // is the template's 'm'.
    ASSERT_TRUE(images.Create(kBitmapId, 2, 5, RGB(0, 0, 128)));
    ASSERT_EQ(images.GetImageCount(), 2);
    EXPECT_EQ(images.GetPixel(0, 1, 1), 0xFFFFFFFFu);  // the mask colour is transparent
    // Pixel 0 of image 1 is column 2 of the template, a 'g'.
    EXPECT_EQ(images.GetPixel(1, 0, 0), RGB(0, 255, 0));
    tree.SetImageList(&images, TVSIL_NORMAL);

    HTREEITEM memory = tree.InsertItem("LX MEMORY", 0, 0);
    tree.SetItemData(memory, 0);
    HTREEITEM media = tree.InsertItem("LX MO", 1, 1);
    tree.SetItemData(media, 1);
    // The image numbers 2 and 3 lie beyond the two images of the list. The tree stores and returns
    // them as given, without checking them.
    HTREEITEM second = tree.InsertItem("FOLDER02", 2, 3, media);
    // TVI_FIRST puts this item before its sibling although it is inserted later, so the order
    // below is first, then second.
    HTREEITEM first = tree.InsertItem("FOLDER01", 2, 3, media, TVI_FIRST);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetChildItem(media), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetParentItem(second), media);
    EXPECT_EQ(tree.GetParentItem(media), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(media));
    EXPECT_EQ(tree.GetItemData(media), 1u);
    int image = 0, selectedImage = 0;
    ASSERT_TRUE(tree.GetItemImage(second, image, selectedImage));
    EXPECT_EQ(selectedImage, 3);
    tree.Expand(media, TVE_EXPAND);
    EXPECT_TRUE(tree.IsExpanded(media));

    tree.SelectItem(first);
    // Selecting nothing is a change as well and sends a notice with a null item, hence three
    // notices for three calls.
    tree.SelectItem(nullptr);
    tree.ClickItem(memory);
    ASSERT_EQ(parent.selections.size(), 3u);
    EXPECT_EQ(parent.selections[0], std::make_pair(first, TVC_UNKNOWN));
    EXPECT_EQ(parent.selections[1].first, nullptr);
    EXPECT_EQ(parent.selections[2], std::make_pair(memory, TVC_BYMOUSE));
    EXPECT_EQ(tree.GetSelectedItem(), memory);

    // A handle of a deleted item names nothing any more.
    tree.DeleteItem(media);
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetItemText(first), "");
    EXPECT_FALSE(tree.SetItemData(first, 5));
}

// Draws each item as a horizontal line at half its height and keeps the item numbers it was asked
// for, including the number that stands for no item.
class LineCombo : public CComboBox {
public:
    void DrawItem(DRAWITEMSTRUCT* item) override {
        items.push_back(item->itemID);
        if (item->itemID == 0xFFFFFFFFu) return;
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        item->hDC->SelectObject(&pen);
        const int y = item->rcItem.top + (item->rcItem.bottom - item->rcItem.top) / 2;
        item->hDC->MoveTo(item->rcItem.left, y);
        item->hDC->LineTo(item->rcItem.right, y);
    }
    std::vector<UINT> items;
};

TEST(ListCtrlTest, OwnerDrawnComboDrawsItsSelectionFieldThroughDrawItem) {
    Parent parent;
    ASSERT_TRUE(parent.Create("p", 0, RECT{0, 0, 300, 200}, nullptr));
    LineCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                             RECT{0, 0, 120, 200}, &parent, 1200));
    // Index -1 means the selection field and index 0 the rows of the list; the two heights are set
    // separately.
    combo.SetItemHeight(-1, 14);
    combo.SetItemHeight(0, 14);
    EXPECT_EQ(combo.GetItemHeight(0), 14);
    combo.AddString("");
    combo.SetItemData(0, 2);
    CImageDC empty(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(combo, empty));
    ASSERT_FALSE(combo.items.empty());
    // The last entry counts, since the field may have been painted several times before.
    EXPECT_EQ(combo.items.back(), 0xFFFFFFFFu);  // nothing selected: the field has no item
    combo.SetCurSel(0);
    CImageDC shown(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(combo, shown));
    EXPECT_EQ(combo.items.back(), 0u);
    // The sample line crosses the field.
    bool black = false;
    // Looks down the whole column x = 40, because the row of the line depends on where the field
    // lies within the control.
    for (int y = 0; y < shown.GetHeight(); ++y) black = black || shown.GetPixel(40, y) == RGB(0, 0, 0);
    EXPECT_TRUE(black);
}

}  // namespace
