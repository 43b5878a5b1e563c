/*
 * Paints a one-line label whose text and background colours each come with a flag that says
 * whether they follow the system. The setters and the UseSystem calls change flag and colour
 * together and invalidate, so the next OnDraw picks them up through CtlColor. A system colour
 * change reruns the UseSystem calls for whichever flags are still set.
 */
#include "controls/color_label.h"

#include "platform/dc.h"

CColorLabel::CColorLabel() : textColor(GetSysColor(COLOR_WINDOWTEXT)), bkColor(GetSysColor(COLOR_BTNFACE)) {
    AddMessage(WM_SYSCOLORCHANGE, &CColorLabel::OnSysColorChange);
}

BOOL CColorLabel::Create(std::string_view text, const RECT& rect, CWnd* parent, UINT id) {
    text_ = std::string(text);
    return CWnd::Create(text, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CColorLabel::SetLabelTextColor(COLORREF color) {
    // With the flag cleared, OnSysColorChange leaves the chosen colour alone.
    systemTextColor = 0;
    textColor = color;
    Invalidate();
}

void CColorLabel::SetLabelBkColor(COLORREF color) {
    systemBkColor = 0;
    bkColor = color;
    bkBrush.CreateSolidBrush(color);
    Invalidate();
}

void CColorLabel::UseSystemTextColor() {
    systemTextColor = 1;
    textColor = GetSysColor(COLOR_WINDOWTEXT);
    Invalidate();
}

void CColorLabel::UseSystemBkColor() {
    systemBkColor = 1;
    bkColor = GetSysColor(COLOR_BTNFACE);
    bkBrush.CreateSolidBrush(bkColor);
    Invalidate();
}

CBrush* CColorLabel::CtlColor(CDC* dc) {
    // One own colour is enough to get past this test; the other field then holds the stored system
    // colour. With only the text colour set, bkBrush may come back not yet created, which is why
    // OnDraw also tests IsCreated.
    if (systemTextColor != 0 && systemBkColor != 0) return nullptr;
    dc->SetTextColor(textColor);
    dc->SetBkColor(bkColor);
    return &bkBrush;
}

void CColorLabel::SetText(std::string_view text) {
    text_ = std::string(text);
    SetWindowText(text);
    Invalidate();
}

LRESULT CColorLabel::OnSysColorChange(WPARAM, LPARAM) {
    if (systemTextColor != 0) UseSystemTextColor();
    if (systemBkColor != 0) UseSystemBkColor();
    return 0;
}

void CColorLabel::OnDraw(CDC* dc) {
    RECT rect{};
    GetClientRect(&rect);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    const CBrush* brush = CtlColor(dc);
    // Without a brush of its own the label has the parent's face colour.
    if (brush != nullptr && brush->IsCreated())
        dc->FillRect(rect, brush);
    else
        dc->FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    RECT edge = rect;
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text_, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old != nullptr) dc->SelectObject(old);
}
