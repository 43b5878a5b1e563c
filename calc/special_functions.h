// Numerical steps shared by the special functions of calculation lines and the frame's own
// filter and integral runs. Pure apart from the filter objects they design; any thread that
// owns the objects.
#pragma once

#include "calc/special_params.h"
#include "dsp/butterworth_filter.h"
#include "dsp/fir_filter.h"

// The sample period in a time unit: 1 for samples (and any unknown unit), else the period of
// the rate in ms, s, min or h.
double TimeUnitFactor(int timeUnit, double samplingRate);

// Filters n samples of source into out (n floats) as the record says, at the given sampling
// rate; with reverse set the signal is filtered backwards in time and returned in forward
// order. False, out untouched, for an unknown filter type or a design the filter refuses
// (a cut-off outside the band, a bad order or tap count).
bool ApplyFilter(CFirFilter& fir, CButterworthFilter& iir, const FilterParams& params, double samplingRate,
                 int n, const float* source, float* out);
