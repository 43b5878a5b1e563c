/*
 * Narrows the result of ComputeRms to float, over a whole series or a window.
 */
#include "dsp/calc_rms.h"

#include "dsp/series_routines.h"

float CalcRms(const float* samples, int count) {
    return static_cast<float>(ComputeRms(samples, count));
}

float CalcRmsAround(const float* samples, int n, int w, int centre) {
    if (n < w || w < 1) return 0.0f;
    int start;
    // With n = 10 and w = 4, centres 1, 5 and 9 start at 0, 3 and 6.
    if (centre < w / 2)
        start = 0;
    else if (w / 2 + centre < n)
        start = centre - w / 2;
    else
        start = n - w;
    return static_cast<float>(ComputeRms(samples + start, w));
}
