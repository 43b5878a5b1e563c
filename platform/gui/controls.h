// The standard controls. Each is a child window of a dialog or a view; it tells its parent of
// user actions with WM_COMMAND (LOWORD id, HIWORD notification, lParam the control's handle),
// WM_NOTIFY (lParam an NMHDR) or WM_HSCROLL / WM_VSCROLL, sent synchronously. Texts are CP932.
// A control is made by its dialog's template or by Create; DDX_Control hands a template's
// control to a member object. User-interface thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/wnd.h"

constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// Owner drawing: the control asks its DrawItem (by default its parent, with WM_DRAWITEM) to
// paint each item with a DC on the item's rectangle.
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;  // 0xFFFFFFFF for an empty selection field
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* hDC = nullptr;
    RECT rcItem{};
    DWORD_PTR itemData = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};

// A control of any kind; Create builds one from a template item with a rectangle in pixels.
class CControl : public CWnd {
public:
    DlgItemKind GetKind() const { return kind_; }
    DWORD GetStyle() const { return style_; }
    BOOL CreateControl(DlgItemKind kind, std::string_view text, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id);
    // A window of a registered class (kind Custom); FALSE when the class is unknown.
    BOOL CreateCustom(std::string_view className, std::string_view text, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id);
    // Takes over the template-made control `id` of `parent` (same handle and widget).
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

protected:
    DlgItemKind kind_ = DlgItemKind::Static;
    DWORD style_ = 0;
};

class CStatic : public CControl {
public:
    BOOL Create(std::string_view text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CreateControl(DlgItemKind::Static, text, style, rect, parent, id);
    }
};

class CButton : public CControl {
public:
    // Kind PushButton, CheckBox, RadioButton or GroupBox.
    BOOL Create(std::string_view text, DlgItemKind kind, DWORD style, const RECT& rect, CWnd* parent,
                UINT id) {
        return CreateControl(kind, text, style, rect, parent, id);
    }
    UINT GetCheck() const;
    void SetCheck(UINT check);
    // As a user's click: toggles a check box, selects a radio button, notifies BN_CLICKED.
    void Click();

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CEdit : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::Edit, "", style, rect, parent, id);
    }
    // Limit in CP932 bytes; 0 removes it.
    void SetLimitText(UINT maxBytes);
    UINT GetLimitText() const { return limit_; }
    void SetSel(int start, int end);
    void SetReadOnly(BOOL readOnly = TRUE);
    void ReplaceSel(std::string_view text);

private:
    UINT limit_ = 0;

    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CComboBox : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::ComboBox, "", style, rect, parent, id);
    }
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; CB_ERR for an index out of range.
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
    int FindStringExact(int startAfter, std::string_view text) const;
    int SelectString(int startAfter, std::string_view text);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void SetDroppedWidth(int width);
    // The height of the dropped list in pixels: as many items show as fit in it. A template's
    // combo gets the height of its item below the selection field.
    void SetDroppedHeight(int height);
    int GetDroppedHeight() const;
    // As a user's choice: selects and notifies CBN_SELCHANGE.
    void Choose(int index);
    // Owner-drawn combos (CBS_OWNERDRAWFIXED): index -1 is the selection field, 0 the items.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) {}

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CListBox : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::ListBox, "", style, rect, parent, id);
    }
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    std::string GetText(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // Multiple-selection lists.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // Owner-drawn lists (LBS_OWNERDRAWFIXED).
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) {}

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CSpinButtonCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::Spin, "", style, rect, parent, id);
    }
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
    // As a user's press of the up (+1) or down (-1) arrow: UDN_DELTAPOS to the parent, which
    // may refuse the change by answering non-zero, then the new position.
    void Step(int delta);
    // The range, position and buddy are the window's: an object DDX_Control binds keeps them.

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CSliderCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::Slider, "", style, rect, parent, id);
    }
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetPageSize(int size);
    void SetLineSize(int size);

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CProgressCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::Progress, "", style, rect, parent, id);
    }
    void SetRange32(int lower, int upper);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    int SetPos(int pos);
    int GetPos() const;
    int StepIt();
    int SetStep(int step);

private:
    int step_ = 10;

    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

struct SCROLLINFO {
    int nMin = 0, nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
};

class CScrollBar : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::ScrollBar, "", style, rect, parent, id);
    }
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    int GetScrollPos() const;
    void SetScrollInfo(const SCROLLINFO& info);

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CTabCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateControl(DlgItemKind::Tab, "", style, rect, parent, id);
    }
    int InsertItem(int index, std::string_view text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    // The area below the tabs, in the control's client coordinates.
    void AdjustRect(BOOL larger, RECT* rect) const;
    // As a user's click on a tab: TCN_SELCHANGING (non-zero refuses), select, TCN_SELCHANGE.
    void Choose(int index);
    // Notifications the tab control gives itself first; TRUE keeps them from the parent.
    virtual BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) { return FALSE; }

private:
    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};
