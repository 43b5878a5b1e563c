/*
 * Places texts in read-out cells and prepares their numbers and font; DrawFittedLabel shortens its
 * own copy of the text and leaves the drawing to DrawCellLabel.
 */
#include "graph/core/readout_panel.h"

#include "data/util/text_fit.h"
#include "graph/core/number_format.h"
#include "platform/dc.h"

void DrawCellLabel(CDC* dc, const RECT& cell, const char* text, UINT align) {
    dc->SetTextAlign(align | TA_TOP);
    dc->TextOut(align == TA_RIGHT ? cell.right : cell.left, cell.top, text);
}

void DrawFittedLabel(CDC* dc, const RECT& cell, std::string text, int width, UINT align) {
    FitToWidth(text, width);
    DrawCellLabel(dc, cell, text.c_str(), align);
}

std::string FormatReading(double value, int decimals, int width) {
    // Width and decimals are both arguments of the format: 3.14159 with 2 decimals in 8 columns is
    // four spaces and 3.14.
    return FormatText("%*.*f", width, ClampDecimals(decimals), value);
}

LOGFONT PaneTextFont(int height) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    font.lfFaceName = "ＭＳ ゴシック";
    return font;
}
