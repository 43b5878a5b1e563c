#include "graph/spectrum/fft3d_settings.h"

#include <cmath>
#include <cstring>

#include "dsp/fft_transform.h"
#include "graph/spectrum/short_time_spectrum_list.h"

namespace {

void SetFreqAxis(SpectrumAxis& a) {
    SetSpectrumAxis(a, 0.0, 1000.0, 100.0);
}
void SetAmpAxis(SpectrumAxis& a) {
    SetSpectrumAxis(a, 0.0, 0.1, 0.01);
}
void SetTimeAxis(SpectrumAxis& a) {
    SetSpectrumAxis(a, 0.0, 5000.0, 500.0);
}

bool Drawable(const SpectrumAxis& a) {
    const double perDiv = a.perDiv;  // copies: the record is packed
    return a.divisions >= 1 && perDiv > 0.0 && std::isfinite(perDiv);
}

// The axis words beside the first axis's fields are the graph kind and group: kept.
void Repair(SpectrumAxis& a, void (*setDefault)(SpectrumAxis&)) {
    if (!Drawable(a)) setDefault(a);
}

}  // namespace

void SetFft3DDefaults(SpectrumGraphSettings& s) {
    std::memset(&s, 0, sizeof s);
    SetFreqAxis(s.freqAxis);
    SetAmpAxis(s.ampAxis);
    SetTimeAxis(s.timeAxis);
    s.tySyncOff = 1;
    s.contourSyncOff = 1;
    s.gridOff = 0;
    s.gridBehind = 1;
    SetSettingsLine(s.plotLine, 0, 0x000000, 1, 1, "");
    s.colour3dOff = 0;
    s.viewAngle = 63;
    static constexpr std::uint32_t kPickupColours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                                        0xFF00FF, 0xFFFF00, 0x800000, 0x008000};
    for (int k = 0; k < 8; ++k) SetSettingsLine(s.pickup[k], k < 4 ? 0 : 1, kPickupColours[k], 2, 1, "");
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
    static const SpectrumGraphSettings kZero{};
    if (std::memcmp(&s, &kZero, sizeof s) == 0) {
        SetFft3DDefaults(s);
        return;
    }
    if (s.analysis.lines > CShortTimeSpectrumList::kMaxLines)
        s.analysis.lines = CShortTimeSpectrumList::kMaxLines;
    Repair(s.freqAxis, SetFreqAxis);
    Repair(s.ampAxis, SetAmpAxis);
    Repair(s.timeAxis, SetTimeAxis);
}
