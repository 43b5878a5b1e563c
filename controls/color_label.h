// CColorLabel: a sunken, centred text whose text and background colours can be set; while
// they are not set it follows the system colours. It draws itself, so the colours hold on
// every backend. User-interface thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi_object.h"
#include "platform/gui/wnd.h"

class CColorLabel : public CWnd {
public:
    CColorLabel();

    BOOL Create(std::string_view text, const RECT& rect, CWnd* parent, UINT id);
    void SetLabelTextColor(COLORREF color);
    void SetLabelBkColor(COLORREF color);
    void UseSystemTextColor();
    void UseSystemBkColor();
    // The colours a paint uses: null while both follow the system (the default look),
    // otherwise the DC gets the text and background colours and the background brush returns.
    CBrush* CtlColor(CDC* dc);
    // The shown text; the label repaints.
    void SetText(std::string_view text);
    std::string GetText() const { return text_; }

    int systemTextColor = 1;
    int systemBkColor = 1;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    // Empty until a background is chosen; then the own colour's brush or the system's.
    CBrush bkBrush;

    void OnDraw(CDC* dc) override;

private:
    LRESULT OnSysColorChange(WPARAM, LPARAM);
    std::string text_;

    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};
