// What the T-Y and X-Y read-out panels draw their texts and pen samples with. The DC's thread.
#pragma once

#include "graph/core/dc_scope.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"

// The pen sample of a row or a cursor: a level line through the middle of the cell.
void DrawPenSample(CDC* dc, const RECT& cell, int style, int width, COLORREF color, int charHeight);

// The panel's font (turned by `escapement` tenths of a degree), and on the screen the window
// colour behind the texts, for the scope's life.
class PanelText {
public:
    PanelText(CDC* dc, int charHeight, int escapement = 0);

private:
    DcScope scope_;
    CFont font_;
};
