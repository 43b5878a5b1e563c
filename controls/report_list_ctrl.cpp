/*
 * Draws the rows of a report list cell by cell and converts colours, pen styles and widths to and
 * from the decimal texts that the cells hold. Setup fixes the flags and the font, SetColumnKinds
 * says how each column is to be read, and DrawItem then turns a cell text into words, a swatch or
 * a line sample. Style and width texts that the parsers don't know fall back to a default, so such
 * a cell still draws. FormatContent reads the same cell texts, so a copied table carries numbers
 * in place of swatches and samples.
 */
#include "controls/report_list_ctrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/line_combo.h"
#include "platform/dc.h"
#include "platform/gui/clipboard.h"

namespace {

long DecimalValue(std::string_view text) {
    // strtol needs a terminating zero, which a string_view does not promise. Text that does not
    // start with a number gives 0.
    const std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, 10);
}

// A dotted frame that inverts what it covers, drawn twice to take it away again.
void DrawFocusFrame(CDC* dc, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // With a black pen this mode inverts the pixels under the dots, so a second pass over the same
    // rectangle restores them.
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    // Right and bottom lie just outside the rectangle, hence the -1; the fifth point repeats the
    // first to close the frame.
    const POINT frame[] = {{r.left, r.top},
                           {r.right - 1, r.top},
                           {r.right - 1, r.bottom - 1},
                           {r.left, r.bottom - 1},
                           {r.left, r.top}};
    dc->Polyline(frame, 5);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

void FillCell(CDC* dc, const RECT& r, COLORREF color) {
    CBrush brush(color);
    dc->FillRect(r, &brush);
}

void DrawGridEdges(CDC* dc, const RECT& cell, COLORREF color) {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    // One stroke along the bottom and up the right side. The left and top edges are left to the
    // neighbouring cells' lines.
    dc->MoveTo(cell.left, cell.bottom - 1);
    dc->LineTo(cell.right - 1, cell.bottom - 1);
    dc->LineTo(cell.right - 1, cell.top);
    dc->SelectObject(old);
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

// The number is the COLORREF value, red in the low byte: RGB(0, 0, 255) gives "16711680".
std::string FormatColorCell(COLORREF color) {
    return std::to_string(static_cast<long>(color));
}

COLORREF ParseColorCell(std::string_view text) {
    return static_cast<COLORREF>(DecimalValue(text));
}

std::string FormatLineStyleCell(int style) {
    return std::to_string(style >= 1 && style <= 4 ? style : 0);
}

int ParseLineStyleCell(std::string_view text) {
    const long style = DecimalValue(text);
    return style >= 1 && style <= 4 ? static_cast<int>(style) : 0;
}

std::string FormatLineWidthCell(int width) {
    return std::to_string(width == 2 || width == 4 || width == 6 ? width : 1);
}

// Compares the whole text, so "02" gives 1 here, while ParseLineStyleCell would read it as 2.
int ParseLineWidthCell(std::string_view text) {
    if (text == "2") return 2;
    if (text == "4") return 4;
    if (text == "6") return 6;
    return 1;
}

void CReportListCtrl::Setup(int flags) {
    flags_ = flags;
    ModifyStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED);
    CWnd* parent = GetParent();
    const auto* parentFont =
        parent != nullptr ? reinterpret_cast<const CFont*>(parent->SendMessage(WM_GETFONT)) : nullptr;
    if (parentFont != nullptr && parentFont->IsCreated()) {
        // font_ is built anew from the parent font's description, so it does not depend on that
        // font staying alive.
        font_.CreateFontIndirect(parentFont->GetLogFont());
    } else if (const auto* gui = dynamic_cast<const CFont*>(plat::GetStockObject(DEFAULT_GUI_FONT))) {
        font_.CreateFontIndirect(gui->GetLogFont());
    }
    // The message passes the address of font_, not a copy, so the font has to live as long as the
    // list uses it.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&font_), TRUE);
    Invalidate();
}

void CReportListCtrl::SetColumnKinds(int count, const int* kinds) {
    // Kinds beyond the limit are ignored, and columns past count keep the kind they had, text at
    // first.
    const int n = std::clamp(count, 0, kMaxReportColumns);
    for (int i = 0; i < n; ++i) columnKinds_[i] = kinds[i];
}

int CReportListCtrl::GetColumnKind(int column) const {
    return column >= 0 && column < kMaxReportColumns ? columnKinds_[column] : kCellText;
}

// The base version ignores row and column; a subclass can override it to colour single cells,
// since DrawItem asks once per cell.
COLORREF CReportListCtrl::GetCellTextColor(int, int, bool highlighted) {
    return GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

COLORREF CReportListCtrl::GetCellBkColor(int, int, bool highlighted) {
    return GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW);
}

COLORREF CReportListCtrl::GetGridColor(bool) {
    return GetSysColor(COLOR_GRAYTEXT);
}

void CReportListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
    const CFont* font = GetFont();
    // lfHeight is negative when it gives the character height: -12 yields rows of 12, or 13 with
    // the grid. A height of 0 leaves the row height as it came.
    const int height = font != nullptr && font->IsCreated() ? std::abs(font->GetLogFont().lfHeight) : 0;
    if (height > 0) item->itemHeight = static_cast<UINT>(height + ((flags_ & kReportGrid) ? 1 : 0));
}

void CReportListCtrl::DrawItem(DRAWITEMSTRUCT* draw) {
    CDC* dc = draw->hDC;
    const RECT& rcItem = draw->rcItem;
    if (dc == nullptr) return;
    if (draw->itemAction == ODA_FOCUS) {
        if (draw->itemState & ODS_FOCUS) DrawFocusFrame(dc, rcItem);
        return;
    }
    const int item = static_cast<int>(draw->itemID);
    const UINT state = GetItemState(item, 0xFFFF);
    const bool focused = CWnd::GetFocus() == this;
    // A drop target is highlighted in any case, a selected row only while the list has the focus
    // or the style keeps selections visible.
    const bool highlighted =
        (state & LVIS_DROPHILITED) != 0 ||
        ((state & LVIS_SELECTED) != 0 && (focused || (GetListStyle() & LVS_SHOWSELALWAYS)));
    const bool grid = (flags_ & kReportGrid) != 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = font_.IsCreated() ? dc->SelectObject(&font_) : nullptr;
    const int columns = GetColumnCount();
    RECT focus{};
    RECT cell{rcItem.left, rcItem.top, rcItem.left, rcItem.bottom};
    if (columns > 0) {
        cell.right = rcItem.left + GetColumnWidth(0);
        RECT icon{};
        RECT label{};
        GetItemRect(item, &icon, LVIR_ICON);
        GetItemRect(item, &label, LVIR_LABEL);
        // Line samples keep the text colour the row started with, also on a highlighted row.
        const COLORREF oldText = dc->SetTextColor(GetCellTextColor(item, 0, highlighted));
        const COLORREF oldBk = dc->SetBkColor(GetCellBkColor(item, 0, highlighted));
        // The fill begins at the label, so the strip with the state and small icons is not painted
        // over.
        focus = RECT{label.left, cell.top, cell.right, cell.bottom};
        FillCell(dc, focus, dc->GetBkColor());
        if (grid) DrawGridEdges(dc, cell, GetGridColor(highlighted));
        const POINT at{icon.left, icon.top};
        // The state image number sits in bits 12 to 15 and counts from one: 0x2000 gives 2, so
        // image 1 is drawn. Number 0 means no image.
        if (CImageList* states = GetImageList(LVSIL_STATE);
            states != nullptr && (state & LVIS_STATEIMAGEMASK))
            states->Draw(dc, static_cast<int>(((state & LVIS_STATEIMAGEMASK) >> 12) - 1), at,
                         ILD_TRANSPARENT);
        if (CImageList* small = GetImageList(LVSIL_SMALL))
            small->Draw(dc, GetItemImage(item), at,
                        ILD_TRANSPARENT | (highlighted ? ILD_BLEND50 : 0) | (state & LVIS_OVERLAYMASK));
        const std::string text = GetItemText(item, 0);
        const int y = label.top + (label.bottom - label.top) / 2;
        switch (columnKinds_[0]) {
            case kCellText: {
                RECT r{cell.left + 3, cell.top, cell.right - 3, cell.bottom};
                dc->DrawText(text, &r,
                             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);
                break;
            }
            case kCellColor:
                FillCell(dc, RECT{label.left + 1, cell.top + 1, label.right - 3, cell.bottom - 1},
                         ParseColorCell(text));
                break;
            case kCellLineStyle:
                DrawPenSample(dc, ParseLineStyleCell(text), 1, oldText, label.left + 3, label.right - 3, y);
                break;
            case kCellLineWidth:
                DrawPenSample(dc, PS_SOLID, ParseLineWidthCell(text), oldText, label.left + 3,
                              label.right - 3, y);
                break;
            default:
                break;
        }
        // The next column takes its line colour from the DC, so the row's starting colours have to
        // be back by then.
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBk);
    }
    for (int column = 1; column < columns; ++column) {
        // Each cell begins where the last one ended: widths 100 and 60 put column 1 at 100 to 160,
        // counted from the row's left edge.
        cell = RECT{cell.right, rcItem.top, cell.right + GetColumnWidth(column), rcItem.bottom};
        const COLORREF lineColor = dc->GetTextColor();
        const COLORREF oldText = dc->SetTextColor(GetCellTextColor(item, column, highlighted));
        const COLORREF oldBk = dc->SetBkColor(GetCellBkColor(item, column, highlighted));
        if (flags_ & kReportFullRow) {
            FillCell(dc, cell, dc->GetBkColor());
            focus = Union(focus, cell);
        }
        if (grid) DrawGridEdges(dc, cell, GetGridColor(highlighted));
        const std::string text = GetItemText(item, column);
        const int y = cell.top + (cell.bottom - cell.top) / 2;
        switch (columnKinds_[column]) {
            case kCellText: {
                const int format = GetColumnFormat(column);
                const UINT align = format == LVCFMT_RIGHT    ? DT_RIGHT
                                   : format == LVCFMT_CENTER ? DT_CENTER
                                                             : DT_LEFT;
                RECT r{cell.left + 3, cell.top, cell.right - 3, cell.bottom};
                dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
                break;
            }
            case kCellColor: {
                const RECT swatch{cell.left + 3, cell.top + 1, cell.right - 3, cell.bottom - 1};
                FillCell(dc, swatch, ParseColorCell(text));
                // Without the full-row flag, the focus frame still grows to take in the swatch.
                focus = Union(focus, swatch);
                break;
            }
            case kCellLineStyle:
                DrawPenSample(dc, ParseLineStyleCell(text), 1, lineColor, cell.left + 3, cell.right - 3, y);
                break;
            case kCellLineWidth:
                DrawPenSample(dc, PS_SOLID, ParseLineWidthCell(text), lineColor, cell.left + 3,
                              cell.right - 3, y);
                break;
            default:
                break;
        }
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBk);
    }
    // Comes last, as the cell fills would paint over the frame.
    if (draw->itemState & ODS_FOCUS) DrawFocusFrame(dc, focus);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

std::string CReportListCtrl::FormatContent() {
    const int columns = GetColumnCount();
    std::string text;
    // Two columns A and B give "A\tB\t\n": the last cell has its tab too.
    for (int column = 0; column < columns; ++column) text += GetColumnText(column) + "\t";
    text += "\n";
    for (int item = 0; item < GetItemCount(); ++item) {
        for (int column = 0; column < columns; ++column) text += GetItemText(item, column) + "\t";
        text += "\n";
    }
    return text;
}

bool CReportListCtrl::CopyToClipboard() {
    return plat::SetClipboardText(FormatContent());
}
