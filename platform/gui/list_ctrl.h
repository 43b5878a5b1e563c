// The report list view. The list draws itself through a DC (owner-drawn lists through
// DrawItem, the others by default with custom-draw notifications to the owner); it tells its
// parent of changes with WM_NOTIFY (LVN_ITEMCHANGED also for changes the program makes, as the
// system's list does). The data of a list live in its window, so a member object that
// DDX_Control binds sees the template's items. The tree view and the image lists have headers
// of their own, included here for the callers that use them together. User-interface thread
// only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/image_list.h"
#include "platform/gui/tree_ctrl.h"

// Column formats.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
// Item states.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVIF_STATE = 0x0008;
// GetNextItem flags.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
// GetItemRect parts.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
// Extended styles.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
// Image-list kinds.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

// Custom draw.
constexpr int NM_CUSTOMDRAW = -12;
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
};
using NMITEMACTIVATE = NMLISTVIEW;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    CDC* hdc = nullptr;
    RECT rc{};
    DWORD_PTR dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};

class CListCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::ListView, "", style, rect, parent, id);
    }
    // Adds or removes styles (LVS_*) of the window.
    void ModifyStyle(DWORD remove, DWORD add);
    DWORD GetListStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;

    int InsertColumn(int column, std::string_view heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    int GetColumnFormat(int column) const;
    std::string GetColumnText(int column) const;
    BOOL SetColumnText(int column, std::string_view heading);

    int InsertItem(int item, std::string_view text, int image = -1);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int item, int subItem, std::string_view text);
    std::string GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetItemImage(int item) const;
    BOOL SetItemImage(int item, int image);
    // The next item after `start` (-1 from the beginning) with the flags, -1 when none.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int item);
    BOOL EnsureVisible(int item, BOOL partialOk = FALSE);
    int GetTopIndex() const;
    // Scrolls by `size.cx` pixels sideways and `size.cy` pixels (whole rows) down, as far as the
    // columns and rows reach.
    BOOL Scroll(SIZE size);
    int GetCountPerPage() const;
    // In client coordinates.
    BOOL GetItemRect(int item, RECT* rect, UINT part) const;
    int HitTest(POINT point) const;
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;
    void RedrawItems(int first, int last);
    // Puts the rows in the order of `compare` (called with two rows' item data and `data`; below
    // 0 puts the first before the second, a stable order). The rows keep their places until
    // every comparison is done, so a comparison may read rows by their numbers before the sort.
    using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

    // As a user's click on a row (with MK_CONTROL / MK_SHIFT) and double click.
    void ClickItem(int item, UINT keys = 0);
    void DoubleClickItem(int item);

    // Owner-drawn lists (LVS_OWNERDRAWFIXED): by default the parent draws (WM_DRAWITEM).
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) {}
    // Notifications the list gives itself first (custom draw); TRUE keeps them from the parent.
    virtual BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) { return FALSE; }
    // Asks MeasureItem for the row height again.
    void RemeasureItems();
    // An owner-drawn list asks for the row height again when its font or place changes.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};
