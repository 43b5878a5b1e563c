/*
 * Draws a level pen sample and selects the font of a read-out panel's texts, each under a DcScope
 * that spans the DC changes.
 */
#include "graph/timeseries/panel_text.h"

#include "graph/core/draw_util.h"
#include "graph/core/readout_panel.h"
#include "platform/gui/wnd.h"

void DrawPenSample(CDC* dc, const RECT& cell, int style, int width, COLORREF color, int charHeight) {
    DcScope scope(dc);
    CPen pen(style, width, color);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(cell);
    // With a cell top of 100 and a charHeight of 16 the line lies at 108, however tall the cell
    // is.
    const int y = cell.top + charHeight / 2;
    dc->MoveTo(cell.left, y);
    dc->LineTo(cell.right, y);
}

PanelText::PanelText(CDC* dc, int charHeight, int escapement) : scope_(dc) {
    LOGFONT logFont = PaneTextFont(charHeight);
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = escapement;
    font_.CreateFontIndirect(logFont);
    dc->SelectObject(&font_);
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}
