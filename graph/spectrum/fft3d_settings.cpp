/*
 * Derives the FFT-3D settings from the short-time graph's. The short-time defaults must be set
 * first, since the lines after them overwrite some; the hold passes SetFft3DDefaults along for a
 * record that needs defaults.
 */
#include "graph/spectrum/fft3d_settings.h"

#include "graph/core/cursor_colours.h"
#include "graph/spectrum/short_time_graph.h"

void SetFft3DDefaults(SpectrumGraphSettings& s) {
    SetShortTimeDefaults(s);
    s.tySyncOff = 1;
    SetSettingsLine(s.plotLine, 0, 0x000000, 1, 1, "");
    s.colour3dOff = 0;
    for (int k = 0; k < 8; ++k)
        SetSettingsLine(s.pickup[k], k < 4 ? 0 : 1, kDefaultCursorColours[k], 2, 1, "");
    s.cursorAlwaysOff = 0;
    s.timeBarOff = 0;
}

void HoldFft3DSettings(SpectrumGraphSettings& s) {
    HoldShortTimeSettings(s, SetFft3DDefaults, kShortTimeAxisDefaults, false);
}
