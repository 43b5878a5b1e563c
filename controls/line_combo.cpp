/*
 * Fills owner-drawn combos from a fixed table and paints each row as a sample line with an
 * optional name. The base class does the filling, selecting and drawing, and the subclasses supply
 * the table and the pen through Table and DrawSample. FillItems keeps a copy of the table in
 * items, and list positions index that copy, so Init or FillItems has to run before a value can be
 * selected or read.
 */
#include "controls/line_combo.h"

#include "platform/dc.h"
#include "platform/gdi_object.h"

namespace {

// Solid, dot, dash: the list's order differs from the pen codes in its second and third entries.
const std::vector<LineComboItem> kStyleItems = {{PS_SOLID, "実線"},
                                                {PS_DOT, "点線"},
                                                {PS_DASH, "破線"},
                                                {PS_DASHDOT, "一点破線"},
                                                {PS_DASHDOTDOT, "二点破線"}};
const std::vector<LineComboItem> kWidthItems = {{1, "極細"}, {2, "細"}, {4, "中太"}, {6, "太"}};

}  // namespace

void DrawPenSample(CDC* dc, int style, int width, COLORREF color, int left, int right, int y) {
    CPen pen(style, width, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
    // The old pen goes back before the local one is destroyed, as a GDI pen must not be deleted
    // while selected.
    dc->SelectObject(old);
}

void CLineCombo::Init(bool show, int itemHeight) {
    const UINT height = static_cast<UINT>(itemHeight) & 0xFFFF;
    // Position -1 is the selection field, 0 the rows of the list.
    SetItemHeight(-1, height);
    SetItemHeight(0, height);
    FillItems(show);
}

void CLineCombo::FillItems(bool show) {
    showText = show ? 1 : 0;
    ResetContent();
    items = Table();
    // Strings go in table order, so the list must not sort them. ResetContent has dropped the
    // selection; callers select again after a refill.
    for (const LineComboItem& item : items) AddString(item.text);
}

// Searches by value, not position: PS_DASH is 1 but stands third, so SelectStyle(PS_DASH) selects
// position 2.
void CLineCombo::SelectValue(int value) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].value == value) {
            SetCurSel(static_cast<int>(i));
            return;
        }
    }
}

int CLineCombo::GetSelectedItem(LineComboItem& out) {
    const int selection = GetCurSel();
    if (selection < 0 || selection >= static_cast<int>(items.size())) return -1;
    out = items[static_cast<std::size_t>(selection)];
    return selection;
}

int CLineCombo::GetSelectedValue(int& out) {
    const int selection = GetCurSel();
    if (selection < 0 || selection >= static_cast<int>(items.size())) return -1;
    out = items[static_cast<std::size_t>(selection)].value;
    return selection;
}

int CLineCombo::SampleEnd(const RECT& rc, const LineComboItem&) const {
    return rc.left + (rc.right - rc.left) / 3;
}

void CLineCombo::DrawItem(DRAWITEMSTRUCT* draw) {
    CDC* dc = draw->hDC;
    if (dc == nullptr) return;
    const RECT& rc = draw->rcItem;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const int saved = dc->SaveDC();
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    COLORREF line = RGB(0, 0, 0);
    CBrush brush(dc->GetBkColor());
    if (selected) {
        brush.CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        line = RGB(255, 255, 255);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->FillRect(rc, &brush);
    // An empty selection field names no item: the background alone.
    const UINT position = draw->itemID & 0xFFFF;
    // The full itemID is tested, because the masked one turns the no-item value into 65535, an
    // ordinary-looking number.
    if (draw->itemID != 0xFFFFFFFFu && position < items.size()) {
        const LineComboItem& item = items[position];
        if (showText != 0) {
            CFont font;
            font.CreateFont(h, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "ＭＳ ゴシック");
            CFont* old = dc->SelectObject(&font);
            // The name starts where the base SampleEnd stops: in a row 300 wide from 0, both give
            // 100.
            RECT text{rc.left + w / 3, rc.top, rc.right, rc.bottom};
            dc->DrawText(item.text, &text, DT_VCENTER);
            dc->SelectObject(old);
        }
        // Without names the sample takes the whole row width.
        DrawSample(dc, item, line, rc.left, showText != 0 ? SampleEnd(rc, item) : rc.right, rc.top + h / 2);
    }
    dc->RestoreDC(saved);
}

const std::vector<LineComboItem>& CLineStyleCombo::Table() const {
    return kStyleItems;
}

void CLineStyleCombo::DrawSample(CDC* dc, const LineComboItem& item, COLORREF color, int left, int right,
                                 int y) {
    DrawPenSample(dc, item.value, 1, color, left, right, y);
}

const std::vector<LineComboItem>& CLineWidthCombo::Table() const {
    return kWidthItems;
}

void CLineWidthCombo::DrawSample(CDC* dc, const LineComboItem& item, COLORREF color, int left, int right,
                                 int y) {
    DrawPenSample(dc, PS_SOLID, item.value, color, left, right, y);
}

// With width 6 in a row 300 wide from 0, the sample ends at 94 and the name starts at 100.
int CLineWidthCombo::SampleEnd(const RECT& rc, const LineComboItem& item) const {
    // A wide pen's round end would reach into the name.
    return CLineCombo::SampleEnd(rc, item) - item.value;
}
