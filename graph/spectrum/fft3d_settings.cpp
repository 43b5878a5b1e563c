#include "graph/spectrum/fft3d_settings.h"

#include <cstring>

#include "dsp/fft_transform.h"
#include "graph/core/cursor_colours.h"
#include "graph/spectrum/short_time_graph.h"

namespace {

constexpr ShortTimeAxisDefaults kAxes{{0.0, 1000.0, 100.0}, {0.0, 0.1, 0.01}, {0.0, 5000.0, 500.0}};

}  // namespace

void SetFft3DDefaults(SpectrumGraphSettings& s) {
    std::memset(&s, 0, sizeof s);
    SetAxisDefault(s.freqAxis, kAxes.freq);
    SetAxisDefault(s.ampAxis, kAxes.amp);
    SetAxisDefault(s.timeAxis, kAxes.time);
    s.tySyncOff = 1;
    s.contourSyncOff = 1;
    s.gridOff = 0;
    s.gridBehind = 1;
    SetSettingsLine(s.plotLine, 0, 0x000000, 1, 1, "");
    s.colour3dOff = 0;
    s.viewAngle = 63;
    for (int k = 0; k < 8; ++k)
        SetSettingsLine(s.pickup[k], k < 4 ? 0 : 1, kDefaultCursorColours[k], 2, 1, "");
    SetSettingsLine(s.frameMarker, 0, 0x0000FF, 2, 1, "FFT frame");
    s.cursorAlwaysOff = 0;
    s.reserved986 = 1;
    s.analysis.channel = 0;
    s.analysis.lines = 400;
    s.analysis.window = kFftWindowHanning;
    s.analysis.unit = 0;
    s.analysis.weighting = 0;
    s.analysis.overlap = 90;
    s.analysis.windowParam = 100.0f;
    s.analysis.inputChannel = 0;
    s.analysis.density = 0;
    SetSpectrumAveraging(s.liveAveraging);
    SetSpectrumAveraging(s.rangeAveraging);
    s.timeBarOff = 0;
    s.rangeStart = 0.0;
    s.rangeEnd = 0.0;
    SetSettingsLine(s.rangeMarker, 0, 0xFF0000, 2, 1, "Range");
    s.acOff = 1;
    s.inputAcOff = 1;
    s.fast3dOff = 1;
    s.thinRatio = 2;
    s.trackingSyncOff = 0;
    s.autoScaleOff = 0;
    s.cursorSyncOff = 1;
    s.peakDetectOff = 1;
    s.peakDetectMode = 0;
}

void HoldFft3DSettings(SpectrumGraphSettings& s) {
    HoldShortTimeSettings(s, SetFft3DDefaults, kAxes, false);
}
