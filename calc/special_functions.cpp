/*
 * Converts sample periods to time units and runs one FIR or Butterworth filter over a signal. A
 * filter run brings the cut-offs to fractions of the sampling rate, designs the one filter object
 * its type calls for, and only then touches the samples. The caller's filter object keeps the new
 * design afterwards.
 */
#include "calc/special_functions.h"

#include <algorithm>
#include <vector>

#include "data/util/number_text.h"

double TimeUnitFactor(int timeUnit, double samplingRate) {
    // With a period of 2 ms the factor is 2 for ms, 0.002 for seconds and 2/60000 for minutes.
    const double periodMs = RateToPeriodMs(samplingRate);
    switch (timeUnit) {
        case kTimeUnitMsec:
            return periodMs;
        case kTimeUnitSec:
            return periodMs * 0.001;
        case kTimeUnitMinute:
            return periodMs * (1.0 / 60000.0);
        case kTimeUnitHour:
            return periodMs * (1.0 / 3600000.0);
        default:
            return 1.0;
    }
}

bool ApplyFilter(CFirFilter& fir, CButterworthFilter& iir, const FilterParams& params, double samplingRate,
                 int n, const float* source, float* out) {
    if (n < 0) return false;
    float high = params.highCutoff;
    float low = params.lowCutoff;
    if (params.normalized == 0) {
        // At 1000 Hz a cut-off of 100 Hz becomes 0.1; cut-offs marked as normalized are passed on
        // as they are.
        high = static_cast<float>(static_cast<double>(params.highCutoff) / samplingRate);
        low = static_cast<float>(static_cast<double>(params.lowCutoff) / samplingRate);
    }
    bool designed = false;
    bool useFir = true;
    switch (params.filterType) {
        case 0:
            // A low-pass is set by the high cut-off and a high-pass by the low one; the unused
            // cut-off is passed as 0.
            designed = fir.Design(kFilterLowPass, high, 0.0f, params.order);
            break;
        case 1:
            designed = fir.Design(kFilterHighPass, 0.0f, low, params.order);
            break;
        case 2:
            designed = fir.Design(kFilterBandPass, high, low, params.order);
            break;
        case 3:
            designed = iir.Design(kFilterLowPass, high, 0.0f, params.order);
            useFir = false;
            break;
        case 4:
            designed = iir.Design(kFilterHighPass, 0.0f, low, params.order);
            useFir = false;
            break;
        default:
            return false;
    }
    // A refused design would leave the previous one (or none) in place: filtering with it
    // would pass off some other signal as the result.
    if (!designed) return false;

    std::vector<float> reversed;
    const float* input = source;
    if (params.reverse != 0) {
        // The source is read-only, so the reversal works on a copy.
        reversed.assign(source, source + n);
        std::reverse(reversed.begin(), reversed.end());
        input = reversed.data();
    }
    if (useFir) {
        if (fir.Filter(n, input, out) < 0) return false;
    } else {
        iir.Filter(n, input, out);
    }
    // Turns the result back into forward order, so that out[i] again belongs to source[i].
    if (params.reverse != 0) std::reverse(out, out + n);
    return true;
}
