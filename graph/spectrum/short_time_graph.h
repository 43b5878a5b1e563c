// What the FFT-3D view and the colour-contour pane do alike around their short-time spectrum
// lists: the list of the record's channel computed again, the data notices that make it stale,
// the start of the time axis, and the hold of a record that enters the graph. Where the two
// graphs differ (the last frame position, the time axis's scale word, the defaults) the caller
// says so. Plain functions; user-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/display_notice.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/short_time_spectrum_list.h"

// How far a computation came: no power list (no channel, too few samples, monitoring, ...),
// a power list without a dB reference, or a power list converted to the display unit.
enum class ShortTimeOutcome { kNoList, kNoReference, kConverted };

// The list emptied, then computed from the channel, resolution, window and unit of s (the AC
// filter unless acOff, the frame position of the application settings); `filtered` is the
// filter's work buffer and is released afterwards. lastGap and memoryLimit go to the list.
ShortTimeOutcome ComputeShortTimeSpectra(const SpectrumGraphSettings& s, int lastGap,
                                         std::uint64_t memoryLimit, CButterworthFilter& acFilter,
                                         std::vector<float>& filtered, CShortTimeSpectrumList& list);

// The data notices of such a graph (not while monitoring): a refresh sets `computed` from its
// flag, a data switch or the deletion of the graph's channel clears it. True with *time for a
// time-position notice that carries one.
bool ShortTimeDataEvent(const DisplayNotice& notice, std::int32_t channel, std::int32_t& computed,
                        double* time);

// The time axis starts on a whole division at or toward zero from t; an axis without a usable
// division or a t that is not finite is left as it is.
void StartTimeAxisAt(SpectrumAxis& axis, double t);

// One frame step of the list in ms; 1 without a list.
double ShortTimeFrameStepMs(const CShortTimeSpectrumList& list);

// One linear axis's defaults: start, end and division.
struct AxisDefault {
    double position, end, perDiv;
};
struct ShortTimeAxisDefaults {
    AxisDefault freq, amp, time;
};
// The FFT-3D view's and the colour contour's: those of every spectrum kind, the time axis 0 .. 5 s.
inline constexpr ShortTimeAxisDefaults kShortTimeAxisDefaults{
    {0.0, 1000.0, 100.0}, {0.0, 0.1, 0.01}, {0.0, 5000.0, 500.0}};
void SetAxisDefault(SpectrumAxis& axis, const AxisDefault& d);
// What the FFT-3D view and the colour contour start with alike: the spectrum defaults, the time
// axis above, the view angle 63 and 90 % overlap.
void SetShortTimeDefaults(SpectrumGraphSettings& s);

// A record saved all zero (by the placeholder graphs of earlier builds) becomes the defaults;
// otherwise the resolution is held to what the list takes and an axis that cannot be drawn gets
// its default (the time axis keeps its scale word when keepTimeScale). Any other record is left
// byte for byte.
void HoldShortTimeSettings(SpectrumGraphSettings& s, void (*setDefaults)(SpectrumGraphSettings&),
                           const ShortTimeAxisDefaults& axes, bool keepTimeScale);
