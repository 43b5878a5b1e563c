// What the FFT-2D pane asks of the program around it while the cursor dB-calibration dialog is
// open: the pen and channel of its first cursor, and the reading at that cursor. The program
// sets the link while the dialog lives; null means closed. User-interface thread.
#pragma once

#include "graph/spectrum/spectrum_graph_settings.h"

class CFft2DDbCalLink {
public:
    virtual ~CFft2DDbCalLink() = default;
    virtual void SetCursorMarker(int graphId, const SettingsLine& cursor, int channel, const char* name,
                                 const char* unit) = 0;
    // `display` is the shown value at the cursor line, `power` the power of that line and
    // `band` the power of the eleven lines around it.
    virtual void SetCursorValue(int graphId, double position, double display, double power, double band) = 0;
};
CFft2DDbCalLink* GetFft2DDbCalLink();
void SetFft2DDbCalLink(CFft2DDbCalLink* link);
