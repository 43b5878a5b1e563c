// What the graphs ask of the program around them while a cursor calibration dialog is open: the
// engineering-unit dialog beside a T-Y graph, the dB dialog beside an FFT-2D pane. The program
// sets a link while its dialog lives; null means closed. User-interface thread.
#pragma once

#include "platform/win_types.h"

// The pen a cursor is drawn with, shown as the sample line beside its field (red until a graph
// names it).
struct CursorPen {
    COLORREF colour = RGB(255, 0, 0);
    int style = 0;
    int width = 1;
};

// The open cursor engineering-unit dialog: the pens, the channel and the values at the cursors.
class CTyCursorEuLink {
public:
    virtual ~CTyCursorEuLink() = default;
    virtual void SetCursorMarker(int graphId, int index, const CursorPen& pen, int channel, const char* name,
                                 const char* unit) = 0;
    virtual void SetCursorValue(int graphId, int index, double value) = 0;
};
CTyCursorEuLink* GetTyCursorEuLink();
void SetTyCursorEuLink(CTyCursorEuLink* link);

// The open cursor dB-calibration dialog: the pen and channel of the first cursor, and the reading
// at that cursor.
class CFft2DDbCalLink {
public:
    virtual ~CFft2DDbCalLink() = default;
    virtual void SetCursorMarker(int graphId, const CursorPen& pen, int channel, const char* name,
                                 const char* unit) = 0;
    // `display` is the shown value at the cursor line, `power` the power of that line and
    // `band` the power of the eleven lines around it.
    virtual void SetCursorValue(int graphId, double position, double display, double power, double band) = 0;
};
CFft2DDbCalLink* GetFft2DDbCalLink();
void SetFft2DDbCalLink(CFft2DDbCalLink* link);
