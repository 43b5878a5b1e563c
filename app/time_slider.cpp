/*
 * Turns a data length or an analysis range into a slider scale and moves a time along it. One of
 * the two Apply functions has to set the range, the step and maxPosition first;
 * PlaceAtSourcePosition and StepFrame then derive position and time from them. Slider time starts
 * at 0 and grows in the range's direction: SliderTimeToPosted maps it to data time, and
 * PlaceAtSourcePosition maps data time back.
 */
#include "app/time_slider.h"

#include <cmath>
#include <limits>

#include "app/toolbars.h"
#include "data/util/number_text.h"

namespace {

constexpr int kMaxSliderPositions = 32000;

// Toward zero, kept inside the int range (a position far outside the data stays a number).
int Trunc(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    // Converting a double outside the int range is undefined in C++, so both limits are tested
    // before the cast. NaN compares false with everything and would slip through, hence its own
    // test above.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}  // namespace

bool IsUsableStep(double step) {
    return std::isfinite(step) && step > 0.0;
}

int SliderFrameCount(double start, double end, double step) {
    if (!IsUsableStep(step)) return 0;
    // From 0 to 100 by 30 gives trunc(3.33) + 1 = 4 frames, at 0, 30, 60 and 90.
    return Trunc(std::fabs(end - start) / step) + 1;
}

void ApplyWholeDataScale(CTimeToolBar& bar, double length, double rate, double viewStep) {
    bar.rangeFrom = 0.0;
    bar.rangeTo = 0.0;
    const double period = rate == 0.0 ? 1.0 : RateToPeriodMs(rate);
    const double n = std::trunc(length / period);
    if (n <= kMaxSliderPositions) {
        bar.maxPosition = static_cast<int>(n) + 1;
        bar.step = period;
    } else {
        bar.maxPosition = kMaxSliderPositions;
        // The factor is 1 / 32000, which spreads the length over kMaxSliderPositions. With a
        // period of 1 and a length of 64000, each position stands for 2 ms.
        bar.step = length * 3.125e-05;
    }
    bar.lineStep = viewStep;
    bar.pageStep = 5.0 * viewStep;
    bar.shiftLineStep = period;
}

void ApplyRangeScale(CTimeToolBar& bar, const SliderSource& source) {
    // Everything below divides by this step, so the caller must pass one that IsUsableStep
    // accepts.
    const double s = source.step;
    bar.rangeFrom = std::trunc(source.rangeStart / s) * s;
    // The start is cut to a whole step, and the end goes one whole step further in the range's
    // direction. With s = 10, a range of 25 to 47 becomes 20 to 50, and 47 to 25 becomes 40 to 10.
    bar.rangeTo = bar.rangeFrom <= source.rangeEnd ? (std::trunc(source.rangeEnd / s) + 1.0) * s
                                                   : (std::trunc(source.rangeEnd / s) - 1.0) * s;
    const double span = std::fabs(bar.rangeTo - bar.rangeFrom);
    const double m = std::trunc(span / s);
    if (m <= kMaxSliderPositions) {
        bar.maxPosition = static_cast<int>(m) + 1;
        bar.step = s;
    } else {
        bar.maxPosition = kMaxSliderPositions;
        bar.step = span / kMaxSliderPositions;
    }
    bar.lineStep = bar.step;
    // The halving is an integer division: 7 frames page by 3 steps.
    bar.pageStep = (source.frameCount / 2) * bar.step;
    bar.shiftLineStep = bar.step;
}

// The slider's time counts from the range's start in the range's direction, so that its
// positions cover the range whichever way it runs (the whole-data scale starts at 0).
double SliderTimeToPosted(const CTimeToolBar& bar, double time) {
    return bar.rangeFrom <= bar.rangeTo ? bar.rangeFrom + time : bar.rangeFrom - time;
}

void PlaceAtSourcePosition(CTimeToolBar& bar, double sourcePosition) {
    const double x =
        bar.rangeFrom <= bar.rangeTo ? sourcePosition - bar.rangeFrom : bar.rangeFrom - sourcePosition;
    // A zero step gives position 0 instead of a division by zero.
    bar.position = bar.step != 0.0 ? Trunc(x / bar.step) : 0;
    bar.time = bar.position * bar.step;
}

double StepFrame(CTimeToolBar& bar, int direction) {
    const double end = bar.maxPosition * bar.step;
    bar.time += direction * bar.lineStep;
    if (bar.time < 0.0) bar.time = 0.0;
    if (bar.time >= end) bar.time = end;
    bar.position = bar.step != 0.0 ? Trunc(bar.time / bar.step) : 0;
    bar.postedTime = SliderTimeToPosted(bar, bar.time);
    return bar.postedTime;
}
