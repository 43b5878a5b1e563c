/*
 * Turns a step curve, pulse times and a signal into one spectrum per step. The setters keep
 * settings and borrowed pointers; BuildStepTable then derives step times and values from curve
 * crossings, from pulses or from both, and marks a step without a time by exactly −1.0. The
 * Compute methods walk that table, locate a block of frameSize points at each step time, transform
 * it and write a row, an overall value and a status. The order is therefore settings and inputs,
 * BuildStepTable, then a Compute method, with the input arrays still alive.
 */
#include "dsp/tracking_analyzer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// v, or 0 for a value that is not finite, which is counted in `unfinite` by `step` instead.
double FiniteOrCounted(float v, int step, int& unfinite) {
    if (std::isfinite(v)) return v;
    // The caller passes 1 when the value enters the window and −1 when it leaves, so the count is
    // back at 0 once the window has passed it.
    unfinite += step;
    return 0.0;
}

}  // namespace

// With n = 5, half = 1 and first = 0 the windows are 0..1, 0..2, 1..3, 2..4 and 3..4, so the
// divisors are 2, 3, 3, 3, 2. The range first .. first + count − 1 must lie within the n values.
// out must not overlap in, because the value that leaves a window is read again after earlier
// means have been written.
void SmoothCentred(float out[], const float in[], int n, int first, int count, int half) {
    if (half <= 0) {
        std::copy(in + first, in + first + count, out);
        return;
    }
    // Neighbouring windows differ by at most one value at either end, so the sum runs along
    // instead of being taken afresh for every point (windows of a thousand values and more). In
    // double it stays closer to the exact sum than a fresh float sum. A value that is not finite
    // would spoil the running sum for good: it is kept out of it and counted, and windows that
    // hold one are summed afresh.
    double sum = 0.0;
    int unfinite = 0;
    for (int j = 0; j < count; ++j) {
        // 64-bit indices keep i + half from overflowing when half is close to the int limit.
        const std::int64_t i = std::int64_t{first} + j;
        const std::int64_t lo = std::max<std::int64_t>(0, i - half);
        const std::int64_t hi = std::min<std::int64_t>(n - 1, i + half);
        if (j == 0) {
            for (std::int64_t k = lo; k <= hi; ++k) sum += FiniteOrCounted(in[k], 1, unfinite);
        } else {
            // A value enters while the window still grows at the top, one leaves once the window
            // has left the first value; the change is formed apart, so that the running sum takes
            // one addition a point.
            const double enters = hi == i + half ? FiniteOrCounted(in[hi], 1, unfinite) : 0.0;
            const double leaves = lo > 0 ? FiniteOrCounted(in[lo - 1], -1, unfinite) : 0.0;
            sum += enters - leaves;
        }
        const double width = static_cast<double>(hi - lo + 1);
        if (unfinite == 0) {
            out[j] = static_cast<float>(sum / width);
        } else {
            // The fresh sum takes the value as it is, so the mean becomes infinite or NaN just for
            // the windows that hold it, while the running sum stays usable for the later ones.
            double fresh = 0.0;
            for (std::int64_t k = lo; k <= hi; ++k) fresh += in[k];
            out[j] = static_cast<float>(fresh / width);
        }
    }
}

// Since the grid times rise with k, the segment index s only moves forward and the curve is walked
// once; times must therefore ascend. s stops at m − 2, which is what extends the last segment
// beyond the final point, and t before times[0] extends the first one.
bool InterpolateCurveToGrid(std::vector<float>* out, float rate, int n, float divisor, int m,
                            const float values[], const double times[]) {
    // The negated comparison also refuses a NaN rate. On refusal *out keeps its former contents.
    if (out == nullptr || m < 2 || values == nullptr || times == nullptr || n < 0 || !(rate > 0.0f))
        return false;
    out->assign(n, 0.0f);
    int s = 0;  // segment times[s] .. times[s + 1]
    for (int k = 0; k < n; ++k) {
        const double t = k / static_cast<double>(rate);
        while (s < m - 2 && t > times[s + 1]) ++s;
        // Two points at the same time give a span of 0, where the slope would divide by zero; the
        // later value is taken instead.
        const double span = times[s + 1] - times[s];
        const double v =
            span != 0.0 ? values[s] + (values[s + 1] - values[s]) * (t - times[s]) / span : values[s + 1];
        (*out)[k] = static_cast<float>(v / divisor);
    }
    return true;
}

// For times 0, 1, 2 and hint 0, t = 1.6 stops at i = 1 and returns 2, since 0.4 < 0.6; t = 1.5 is
// a tie and returns 1. t = 0 returns −1, as the first point is not before it. The times must
// ascend from the hint on.
int NearestTimeIndex(int count, const double times[], double t, int hint) {
    if (hint < 0 || hint >= count || !(times[hint] < t)) return -1;
    int i = hint;
    while (i + 1 < count && times[i + 1] < t) ++i;
    if (i + 1 >= count) return -1;
    return times[i + 1] - t < t - times[i] ? i + 1 : i;
}

void CTrackingAnalyzer::SetStepOptions(int align, int offsetUnit, double offset) {
    blockAlign = align;
    blockOffsetUnit = offsetUnit;
    blockOffset = offset;
}

void CTrackingAnalyzer::SetRotationSpeed(float rate, int count, const float samples[]) {
    rotationRate = rate;
    rotationCount = count;
    rotationSamples = samples;
    rotationSet = true;
}

void CTrackingAnalyzer::SetPulseTimes(int count, const double times[], float factor) {
    pulseCount = count;
    pulseTimes = times;
    pulseFactor = factor;
    pulsesSet = true;
}

// A null curveTimes is the mark of an evenly sampled curve: the readers then compute times and
// indices from curveRate.
void CTrackingAnalyzer::SetStepCurve(float rate, int count, const float values[]) {
    curveRate = rate;
    curveCount = count;
    curveTimes = nullptr;
    curveValues = values;
    curveSet = true;
}

// The rate of −1 is not used for times here; a non-null times array makes the readers take the
// time of each point from it.
void CTrackingAnalyzer::SetStepCurveFromRates(int count, const double times[], const float values[]) {
    curveRate = -1.0f;
    curveCount = count;
    curveTimes = times;
    curveValues = values;
    curveSet = true;
}

void CTrackingAnalyzer::SetAnalysisSignal(float rate, int count, const float samples[]) {
    analysis = SignalInput{true, rate, count, nullptr, samples, 1.0f, -1.0f};
}

void CTrackingAnalyzer::SetResampledAnalysisSignal(int count, const double pointTimes[],
                                                   const float samples[], float perTurn, float sourceRate) {
    analysis = SignalInput{true, -1.0f, count, pointTimes, samples, perTurn, sourceRate};
}

void CTrackingAnalyzer::SetSecondSignal(float rate, int count, const float samples[]) {
    second = SignalInput{true, rate, count, nullptr, samples, 1.0f, -1.0f};
}

void CTrackingAnalyzer::SetSecondResampledSignal(int count, const double pointTimes[], const float samples[],
                                                 float perTurn, float sourceRate) {
    second = SignalInput{true, -1.0f, count, pointTimes, samples, perTurn, sourceRate};
}

namespace {

// trunc(floor(|span / step|)) + 1 steps, −1 when that is not a positive int.
int StepsIn(double span, double step, bool absolute) {
    // With absolute false a negative step gives a negative quotient: span 5000 and step −50 give
    // −100, which is refused below, while step 50 gives 100 and so 101 steps, both ends included.
    const double q = std::floor(absolute ? std::fabs(span / step) : std::fabs(span) / step);
    // Written as negated comparisons so that NaN is refused too, and tested before the cast, which
    // is undefined for values outside int. The upper limit is half the int range so that
    // SetStepRange can double the count.
    if (!(q > -2.0) || !(q < INT_MAX / 2 - 1)) return -1;
    const int n = static_cast<int>(q) + 1;
    return n > 0 ? n : -1;
}

}  // namespace

// 1000 to 6000 by 50 gives 101 steps, or 202 in mode 2. The fields are stored after the checks, so
// a refused range leaves the previous one in force.
int CTrackingAnalyzer::SetStepRange(float start, float end, float step, int mode) {
    if (step == 0.0f) return -1;
    int n = StepsIn(static_cast<double>(end) - start, step, false);
    if (n <= 0) return -1;
    if (mode == 2) {
        n *= 2;
        step = std::fabs(step);
    }
    stepStart = start;
    stepEnd = end;
    stepSize = step;
    stepMode = mode;
    return n;
}

// Gives each step the curve sample nearest to its target within half a step. The index i runs on
// across the steps, so a sample is looked at for one step only and the times found ascend when the
// curve's times do. With start 1000, step 50 and samples 980, 1010, 1040, 1060, step 0 takes 1010
// and step 1 takes 1040: 1060 is equally far from 1050, but a tie keeps the earlier sample.
int CTrackingAnalyzer::FindStepCrossings(std::vector<double>* times, std::vector<float>* values) const {
    times->clear();
    values->clear();
    const double s = stepStart, d = stepSize;
    if (d == 0.0 || stepMode == 2 || (stepMode != 0 && stepMode != 1)) return -1;
    // Half a step on either side makes the ranges of neighbouring targets meet without
    // overlapping.
    const double tol = std::fabs(d * 0.5);
    const int n = StepsIn(static_cast<double>(stepEnd) - s, d, true);
    if (n < 1) return -1;
    const int count = curveCount;
    auto timeOf = [&](int i) {
        return curveTimes != nullptr ? curveTimes[i] : i / static_cast<double>(curveRate);
    };
    const bool up = stepMode == 0;
    int i = 0;
    while (i < count && (up ? curveValues[i] < s - tol : curveValues[i] > s + tol)) ++i;
    // Steps that no sample comes near keep the time −1.0, which the later stages test for.
    times->assign(n, -1.0);
    values->assign(n, 0.0f);
    const int scanEnd = up ? count : count - 1;
    for (int k = 0; k < n; ++k) {
        // The direction comes from the mode and not from the sign of the step, hence the absolute
        // value.
        const double target = up ? s + k * std::fabs(d) : s - k * std::fabs(d);
        int best = -1;
        double bestDistance = tol;
        for (; i < scanEnd && (up ? curveValues[i] <= target + tol : curveValues[i] >= target - tol); ++i) {
            const double distance = std::fabs(curveValues[i] - target);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        if (best >= 0) {
            (*times)[k] = timeOf(best);
            (*values)[k] = curveValues[best];
        }
    }
    // Steps without a time are trimmed at both ends but kept in between, so the remaining rows
    // stay one step size apart. When no step was found, first is n and last is n − 1; both ranges
    // are then empty and the result is 0, which BuildStepTable treats as failure.
    int first = 0, last = n - 1;
    while (first < n && (*times)[first] < 0.0) ++first;
    while (last >= first && (*times)[last] < 0.0) --last;
    times->assign(times->begin() + first, times->begin() + last + 1);
    values->assign(values->begin() + first, values->begin() + last + 1);
    return static_cast<int>(times->size());
}

// Gives 0 when there is no curve, when t is negative, as for a step without a time, and when t
// lies outside the curve. The hint moves only when a point was found.
float CTrackingAnalyzer::CurveValueAt(double t, int* hint) const {
    if (!curveSet || curveValues == nullptr || t < 0.0) return 0.0f;
    if (curveTimes == nullptr) {
        const double index = std::floor(curveRate * t + 0.5);
        if (!(index >= 0.0) || index >= curveCount) return 0.0f;
        return curveValues[static_cast<int>(index)];
    }
    const int i = NearestTimeIndex(curveCount, curveTimes, t, *hint);
    if (i < 0) return 0.0f;
    *hint = i;
    return curveValues[i];
}

// Clears the old table first, so a failure leaves it empty and not ready. Source 1 takes times
// from curve crossings, source 2 makes a single step without a time, and source 0 has no times of
// its own and gets them from the pulses. Axis 1 requires pulses and aligns the steps to them; axis
// 2 keeps the times as they are, so source 0 with axis 2 gives a ready table of 0 steps.
int CTrackingAnalyzer::BuildStepTable() {
    tableReady = false;
    stepCount = 0;
    stepTimes.clear();
    stepValues.clear();
    std::vector<double> times;
    std::vector<float> values;
    if (stepSource == 1) {
        if (!curveSet || curveValues == nullptr || curveCount < 1) return -1;
        if (curveTimes == nullptr && !(curveRate > 0.0f)) return -1;
        if (FindStepCrossings(&times, &values) < 1) return -1;
    } else if (stepSource == 2) {
        // Equal time steps need a time range, which the analyser does not have: one step
        // without a time.
        times.assign(1, -1.0);
        values.assign(1, 0.0f);
    }
    if (stepAxis == 1 && pulsesSet && pulseTimes != nullptr && pulseCount > 0) {
        // A factor of 2.7 keeps every second pulse; factors below 1 keep them all. The step is at
        // least 1, otherwise the loop below would not advance.
        const int k = std::max(1, static_cast<int>(std::floor(pulseFactor)));
        std::vector<double> pulses;
        for (int i = 0; i < pulseCount; i += k) pulses.push_back(pulseTimes[i]);
        const int m = static_cast<int>(pulses.size());
        if (stepSource == 0) {
            times = pulses;
        } else {
            // Moves each step back to the last kept pulse at or before it, and lets a pulse serve
            // one step only. For pulses 0, 0.5, 1.0, 1.5 and steps at 0.7, 0.9, 1.2 the result is
            // 0.5, −1, 1.0: the second step would reuse pulse 0.5 and loses its time. The search
            // resumes at the last pulse used, which relies on ascending step times.
            int used = -1, from = 0;
            for (double& t : times) {
                if (t < 0.0 || from >= m || pulses[from] > t) {
                    t = -1.0;
                    continue;
                }
                int j = from;
                while (j + 1 < m && pulses[j + 1] <= t) ++j;
                if (j == used) {
                    t = -1.0;
                    continue;
                }
                used = j;
                from = j;
                t = pulses[j];
            }
        }
        // The times have moved to the pulses, so the crossing values no longer match and the curve
        // is read anew at each pulse time.
        values.assign(times.size(), 0.0f);
        int hint = 0;
        for (std::size_t i = 0; i < times.size(); ++i) values[i] = CurveValueAt(times[i], &hint);
    } else if (stepAxis != 2) {
        return -1;
    }
    stepTimes = std::move(times);
    stepValues = std::move(values);
    stepCount = static_cast<int>(stepTimes.size());
    tableReady = true;
    return stepCount;
}

// A failed BuildStepTable leaves stepCount at 0, so nothing is written in that case. Otherwise
// both arrays need room for GetStepCount() entries.
int CTrackingAnalyzer::GetStepTable(double times[], float values[]) const {
    if (!tableReady) {
        std::fill(times, times + stepCount, 0.0);
        std::fill(values, values + stepCount, 0.0f);
        return -1;
    }
    std::copy(stepTimes.begin(), stepTimes.end(), times);
    std::copy(stepValues.begin(), stepValues.end(), values);
    return stepCount;
}

// Number of points by which the block starts before the step's point; the locate methods subtract
// it. Alignment 0 centres the block (N = 1024 gives 512), alignment 2 uses the set offset, and
// other values start the block at the step.
double CTrackingAnalyzer::BlockStartOffset(double rate) const {
    const int N = frameSize;
    if (blockAlign == 0) return std::floor((N + 1) * 0.5);
    if (blockAlign != 2) return 0.0;
    double o;
    // The offset is in seconds, percent of the block length, degrees of a turn or points, in this
    // order. For N = 2000 an offset of 25 percent is 500 points; at 64 points per turn, 90 degrees
    // are 16 points.
    switch (blockOffsetUnit) {
        case 0:
            o = rate * blockOffset;
            break;
        case 1:
            o = N * blockOffset * 0.01;
            break;
        case 2:
            o = pointsPerTurn * blockOffset / 360.0;
            break;
        case 3:
            o = blockOffset;
            break;
        default:
            return 0.0;
    }
    return std::floor(o + 0.5);
}

namespace {

// start ≥ 0 and start + N < count, else −1.
int FittingStart(double start, int N, int count) {
    // The test runs in double before the cast, so neither a huge start nor the addition of N can
    // overflow an int. With N = 1024, start 0 needs a count of at least 1025.
    if (!(start >= 0.0) || start + N >= count) return -1;
    return static_cast<int>(start);
}

}  // namespace

// Rounds t to the nearest sample and goes back by the offset: at rate 1000, t = 0.5123 is sample
// 512, and a centred block of 512 starts at 256. An offset in degrees is refused, because a signal
// sampled in time has no fixed number of points per turn.
int CTrackingAnalyzer::LocateTimeBlock(double t) const {
    if (blockAlign == 2 && blockOffsetUnit == 2) return -1;
    const double c = std::floor(static_cast<double>(analysis.rate) * t + 0.5);
    if (!(c >= 0.0) || c >= analysis.count) return -1;
    return FittingStart(c - BlockStartOffset(analysis.rate), frameSize, analysis.count);
}

// The counterpart for equal angle points, where the step's point is searched in pointTimes. An
// offset in seconds is refused since there is no constant rate to convert it, which is also why
// 0.0 can be passed as the rate.
int CTrackingAnalyzer::LocateResampledBlock(double t, int hint) const {
    if (blockAlign == 2 && blockOffsetUnit == 0) return -1;
    const int c = NearestTimeIndex(analysis.count, analysis.pointTimes, t, hint);
    if (c < 0) return -1;
    return FittingStart(c - BlockStartOffset(0.0), frameSize, analysis.count);
}

void CTrackingAnalyzer::ComputeStepSpectraComplex(CComplex out[], float overall[], std::uint32_t status[]) {
    Prepare();
    const int lines = outputCount;
    const int N = frameSize;
    block.resize(N);
    for (int i = 0; i < stepCount; ++i) {
        // The row offset is formed in size_t, because steps times lines can exceed an int.
        CComplex* row = out + static_cast<std::size_t>(i) * lines;
        std::fill(row, row + lines, CComplex{});
        overall[i] = 0.0f;
        const double t = stepTimes[i];
        // The exact comparison holds because −1.0 is assigned as a mark and never computed.
        if (t == -1.0) {
            status[i] = kStepNoTime;
            continue;
        }
        const int start = analysis.samples != nullptr ? LocateTimeBlock(t) : -1;
        if (start < 0) {
            status[i] = kStepBlockOutside;
            continue;
        }
        overall[i] = static_cast<float>(TransformWithBandPower(block.data(), analysis.samples + start));
        // Copies no more than the transform holds; lines beyond N stay zero from the fill above.
        std::copy(block.begin(), block.begin() + std::min(lines, N), row);
        status[i] = kStepComputed;
    }
}

double CTrackingAnalyzer::BlockPowerLines(float row[], int rowLines, const float x[]) {
    // The power lines come from the half-length transform of the real block: the same lines and
    // band power as the complex transform's, to float precision, at half the cost and with no
    // phase computed only to be dropped.
    const int N = frameSize;
    power.resize(N / 2 + 1);
    transform.PowerSpectrumFull(power.data(), x);
    std::copy(power.begin(), power.begin() + std::min(rowLines, N / 2 + 1), row);
    // The band power is summed over the full set of power lines and not over the row, so a short
    // row does not reduce it. The engine's line count must not exceed N / 2 + 1, the size of the
    // buffer.
    return BandPower(windowKind, firstLine, lastLine, this->lines, power.data());
}

void CTrackingAnalyzer::ComputeStepSpectra(float out[], float overall[], std::uint32_t status[]) {
    Prepare();
    const int lines = outputCount;
    for (int i = 0; i < stepCount; ++i) {
        float* row = out + static_cast<std::size_t>(i) * lines;
        std::fill(row, row + lines, 0.0f);
        overall[i] = 0.0f;
        const double t = stepTimes[i];
        if (t == -1.0) {
            status[i] = kStepNoTime;
            continue;
        }
        const int start = analysis.samples != nullptr ? LocateTimeBlock(t) : -1;
        if (start < 0) {
            status[i] = kStepBlockOutside;
            continue;
        }
        overall[i] = static_cast<float>(BlockPowerLines(row, lines, analysis.samples + start));
        status[i] = kStepComputed;
    }
}

// Each block is analysed with one rotation speed, the sample nearest to the step time. Without a
// finite speed there the step is reported as outside, even if its block fits.
void CTrackingAnalyzer::ComputeStepOrders(float out[], float overall[], std::uint32_t status[],
                                          std::uint32_t lineCount[]) {
    Prepare();
    const int lines = outputCount;
    const int N = frameSize;
    const double rate = analysis.rate;
    for (int i = 0; i < stepCount; ++i) {
        float* row = out + static_cast<std::size_t>(i) * lines;
        std::fill(row, row + lines, 0.0f);
        overall[i] = 0.0f;
        lineCount[i] = 0;
        const double t = stepTimes[i];
        if (t == -1.0) {
            status[i] = kStepNoTime;
            continue;
        }
        const int start = analysis.samples != nullptr ? LocateTimeBlock(t) : -1;
        const double at = std::floor(static_cast<double>(rotationRate) * t + 0.5);
        const bool speedKnown = rotationSet && rotationSamples != nullptr && at >= 0.0 && at < rotationCount;
        const float rotationHz = speedKnown ? rotationSamples[static_cast<int>(at)] : 0.0f;
        if (start < 0 || !speedKnown || !std::isfinite(rotationHz)) {
            status[i] = kStepBlockOutside;
            continue;
        }
        overall[i] = OrderSpectrum(row, rotationHz, static_cast<float>(rate), N, analysis.samples + start);
        // 0.390625 is 1 / 2.56, so the usable band at rate 1024 ends at 400 Hz. At 10 Hz rotation
        // and maxOrder 32 the top order is at 320 Hz and resolution 4 gives 129 lines. At 21 Hz it
        // would be at 672 Hz: the status is then kStepBeyondBand and lineCount is 4 · 400 / 21 +
        // 1, cut to 77. The row is computed either way; lineCount tells how much of it lies within
        // the band.
        if (rate * 0.390625 >= rotationHz * static_cast<double>(maxOrder)) {
            status[i] = kStepComputed;
            lineCount[i] = static_cast<std::uint32_t>(orderResolution * static_cast<double>(maxOrder) + 1.0);
        } else {
            status[i] = kStepBeyondBand;
            lineCount[i] = static_cast<std::uint32_t>(orderResolution * rate * maxOrder /
                                                      (rotationHz * static_cast<double>(maxOrder) * 2.56)) +
                           1;
        }
    }
}

// Shared loop of the two resampled computations, which differ only in how a row is cleared and
// filled. It sizes block before the first call of row, so the callbacks may write to it.
template <typename Row>
void CTrackingAnalyzer::ResampledSteps(float overall[], std::uint32_t status[], std::uint32_t lineCount[],
                                       Row&& row) {
    Prepare();
    const int N = frameSize;
    block.resize(N);
    int hint = 0;
    for (int i = 0; i < stepCount; ++i) {
        overall[i] = 0.0f;
        lineCount[i] = 0;
        // Clears the row before any of the exits below, so skipped steps leave zeros.
        row(i, -1);
        const double t = stepTimes[i];
        if (t == -1.0) {
            status[i] = kStepNoTime;
            continue;
        }
        const int start = analysis.samples != nullptr && analysis.pointTimes != nullptr
                              ? LocateResampledBlock(t, hint)
                              : -1;
        // The curve is indexed by point number here, whatever its times, so it must run parallel
        // to the resampled signal. A block whose middle lies beyond the curve is refused even if
        // the signal covers it.
        const int middle = start + N / 2;
        if (start < 0 || !curveSet || curveValues == nullptr || middle >= curveCount) {
            status[i] = kStepBlockOutside;
            continue;
        }
        // The next search starts at this block's start instead of at the beginning of the signal;
        // skipped steps leave the hint alone.
        hint = start;
        overall[i] = static_cast<float>(row(i, start));
        // The source rate needed for maxOrder at the block's middle. A curve value of 3200 at 64
        // points per turn is 50 turns per second; with maxOrder 20 the need is 2560. If the source
        // had 2000, N = 1024 gives 400 · 2000 / 2560 = 312.5, so 313 lines instead of 401. Without
        // a known source rate the full count is reported.
        const double need = curveValues[middle] / static_cast<double>(pointsPerTurn) * maxOrder * 2.56;
        if (analysis.sourceRate > 0.0f && need >= analysis.sourceRate) {
            status[i] = kStepBeyondBand;
            lineCount[i] = static_cast<std::uint32_t>(N * 0.390625 * analysis.sourceRate / need) + 1;
        } else {
            status[i] = kStepComputed;
            lineCount[i] = static_cast<std::uint32_t>(N * 0.390625) + 1;
        }
    }
}

void CTrackingAnalyzer::ComputeStepOrderSpectraComplex(CComplex out[], float overall[],
                                                       std::uint32_t status[], std::uint32_t lineCount[]) {
    const int lines = outputCount;
    ResampledSteps(overall, status, lineCount, [&](int i, int start) {
        CComplex* row = out + static_cast<std::size_t>(i) * lines;
        std::fill(row, row + lines, CComplex{});
        // A negative start only asks for the cleared row; the 0.0 is a double like the band power
        // below, as both returns of the lambda must have one type.
        if (start < 0) return 0.0;
        const double band = TransformWithBandPower(block.data(), analysis.samples + start);
        std::copy(block.begin(), block.begin() + std::min(lines, frameSize), row);
        return band;
    });
}

// Same steps as the complex variant, but the rows hold real power lines from BlockPowerLines,
// which uses its own power buffer and not block.
void CTrackingAnalyzer::ComputeStepOrderSpectra(float out[], float overall[], std::uint32_t status[],
                                                std::uint32_t lineCount[]) {
    const int lines = outputCount;
    ResampledSteps(overall, status, lineCount, [&](int i, int start) {
        float* row = out + static_cast<std::size_t>(i) * lines;
        std::fill(row, row + lines, 0.0f);
        return start < 0 ? 0.0 : BlockPowerLines(row, lines, analysis.samples + start);
    });
}
