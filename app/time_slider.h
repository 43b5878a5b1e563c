// The time slider's scale: how many positions it has and how many milliseconds each stands
// for, over the whole data or over a view's analysis range, and the frame stepping within it.
// Pure arithmetic on the time bar's fields; the frame applies it to the control.
#pragma once

class CTimeToolBar;

struct SliderSource {
    double position = 0.0;  // P: the view's time position (ms)
    double step = 1.0;      // S: the view's step (ms)
    bool analysisRange = false;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    int frameCount = 0;
};

// A step that can divide a range into positions: positive and finite.
bool IsUsableStep(double step);
// The frames of a range stepped by `step`: trunc(|end - start| / step) + 1 (0 for an unusable step).
int SliderFrameCount(double start, double end, double step);
// Whole data of `length` ms sampled at `rate` Hz (0: no rate).
void ApplyWholeDataScale(CTimeToolBar& bar, double length, double rate, double viewStep);
// The view's analysis range.
void ApplyRangeScale(CTimeToolBar& bar, const SliderSource& source);
// The time to post for a slider time: counted from rangeFrom in the range's direction.
double SliderTimeToPosted(const CTimeToolBar& bar, double time);
// Position and time from the source's time position (a range counts from its start).
void PlaceAtSourcePosition(CTimeToolBar& bar, double sourcePosition);
// One line step back (-1) or forward (+1), kept inside 0 .. maxPosition x step; returns the
// time to post.
double StepFrame(CTimeToolBar& bar, int direction);
