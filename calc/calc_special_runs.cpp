// The special functions of calculation lines: each reads its source (a measured channel or an
// earlier result) and writes the result entry of its line.
#include <algorithm>
#include <cmath>

#include "calc/calc_executor.h"
#include "calc/special_functions.h"
#include "data/util/number_text.h"
#include "dsp/sample_rate_converter.h"
#include "dsp/series_routines.h"

// Filters as many samples as the result entry evaluates, at the result's rate.
int CCalcExecutor::RunFilter(const FilterParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    // A longer source is fine, only its start is used: a result of 800 samples reads the first 800
    // of 1000. A shorter one would be read past its end, so the line fails.
    if (source.count < n) return -1;
    return ApplyFilter(fir_, iir_, params, result->samplingRate, n, source.samples, result->samples) ? 0 : -1;
}

int CCalcExecutor::RunDiff(const DiffParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    if (params.method != 0 || source.count < result->evalCount) return -1;
    // A derivative per time unit: the difference divided by the sample period in that unit.
    DifferentiateSeries(result->samples, source.samples, result->evalCount,
                        1.0 / TimeUnitFactor(params.timeUnit, result->samplingRate));
    return 0;
}

// The final 0 is the reference sample: a calculation line has its initial value at the first
// sample, while RunIntegralDefinition puts it at the reference time.
int CCalcExecutor::RunIntegral(const IntegralParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    if (params.method != 0 || source.count < result->evalCount) return -1;
    IntegrateTrapezoid(result->samples, source.samples, result->evalCount,
                       TimeUnitFactor(params.timeUnit, result->samplingRate), params.initialValue, 0);
    return 0;
}

int CCalcExecutor::RunPhase(const PhaseParams& params, int line) {
    // The angle table behind the phase shift belongs to the tracking engine, which this build
    // does not have yet: the line fails rather than store something else.
    (void)params;
    (void)line;
    return -1;
}

int CCalcExecutor::RunCvtRpm(const RpmParams& params, int line) {
    // Needs the tracking engine's pulse-time and rotation-curve routines, not in this build.
    (void)params;
    (void)line;
    return -1;
}

// The modes differ in what sets the blocks: mode 0 takes a width in milliseconds, mode 1 a width
// in samples, and mode 2 a second channel as reference. Another mode fails the line.
int CCalcExecutor::RunEnvelope(const EnvelopeParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    if (source.count < n) return -1;
    switch (params.mode) {
        case 0: {
            // A width of 20 ms at a period of 0.5 ms gives blocks of 40 samples.
            const int width = RoundToInt(params.width / RateToPeriodMs(source.rate));
            BlockEnvelope(result->samples, source.samples, n, width, params.direction);
            return 0;
        }
        case 1:
            BlockEnvelope(result->samples, source.samples, n, params.width, params.direction);
            return 0;
        case 2: {
            Source reference;
            // The reference is read alongside the source, so it needs n samples too.
            if (!FindSource(params.reference, line, reference) || reference.count < n) return -1;
            EnvelopeByReference(result->samples, source.samples, reference.samples, n, params.width,
                                params.direction);
            return 0;
        }
        default:
            return -1;
    }
}

// Brings the length to a window in samples first, so both kinds of average work the same for every
// time unit.
int CCalcExecutor::RunTimeAvg(const TimeAvgParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    if (n < 1 || source.count < n) return -1;
    const double periodMs = RateToPeriodMs(result->samplingRate);
    int window;
    switch (params.timeUnit) {
        case kTimeUnitMsec:
            window = RoundToInt(params.length / periodMs);
            break;
        case kTimeUnitSec:
            // 2 s at a period of 0.5 ms is 2 * 1000 / 0.5 = 4000 samples.
            window = RoundToInt(params.length * 1000.0 / periodMs);
            break;
        case kTimeUnitMinute:
            window = RoundToInt(params.length * 60.0 * 1000.0 / periodMs);
            break;
        case kTimeUnitHour:
            window = RoundToInt(params.length * 3600.0 * 1000.0 / periodMs);
            break;
        // Casting NaN or a double outside the range of int is undefined, hence the test and the
        // limits. 12.9 gives 12; NaN gives 0 and is refused below.
        default:
            // A whole number of samples, the fraction dropped.
            window =
                std::isnan(params.length) ? 0 : static_cast<int>(std::clamp(params.length, -2.0e9, 2.0e9));
            break;
    }
    // Also catches a time shorter than half a sample, which rounds to 0.
    if (window < 1) return -1;
    if (params.mode == 0) {
        MovingAverage(result->samples, source.samples, n, window);
        return 0;
    }
    return ExponentialAverage(result->samples, source.samples, n, window) < 0 ? -1 : 0;
}

// Changes the rate and length of its result, and then of the entries derived from it, so it has to
// run before the lines that read that result.
int CCalcExecutor::RunResFreq(const ResFreqParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    if (n < 1 || source.count < n) return -1;
    const double rate = result->samplingRate;
    // At equal rates a copy is enough, and no entry needs a new rate or length.
    if (static_cast<double>(params.rate) == rate) {
        std::copy(source.samples, source.samples + n, result->samples);
        return 0;
    }
    CSampleRateConverter converter;
    const int m = converter.Setup(source.samples, n, static_cast<int>(rate), params.rate);
    if (m < 0) return -1;
    // Room must exist before Convert writes. Growing the vector can move its storage, so samples
    // is pointed at it again.
    if (result->external == 0 && static_cast<std::size_t>(m) > result->buffer.size()) {
        result->buffer.resize(static_cast<std::size_t>(m), 0.0f);
        result->samples = result->buffer.data();
    }
    if (!converter.Convert(result->samples)) return -1;
    const std::int32_t id = result->id;
    const double newRate = params.rate;
    // Every line derived from the resampled channel, directly or through other lines, works at
    // the new rate and length. Existing channels keep theirs: their samples are not ours.
    std::vector<std::int32_t> derived;
    // One pass follows a chain because derived grows on the way: if 11 is made from the resampled
    // 10 and 12 from 11, then 11 is added first and 12 is found through it. This relies on a
    // line's direct source standing earlier in the list.
    for (CalcResultEntry& entry : results_) {
        const bool from = entry.rootSource == id || entry.directSource == id ||
                          std::find(derived.begin(), derived.end(), entry.directSource) != derived.end();
        // The resampled entry itself is let through, although its own sources are other channels.
        if (!from && &entry != result) continue;
        if (entry.external != 0) continue;
        entry.samplingRate = newRate;
        entry.sampleCount = m;
        entry.evalCount = m;
        entry.slotSize = 1;
        // Buffers only grow: going from 1000 to 2500 samples resizes, going to 400 keeps the
        // buffer and lowers the counts. The converted samples stay intact, since their buffer was
        // enlarged before Convert.
        if (entry.buffer.size() < static_cast<std::size_t>(m)) {
            entry.buffer.resize(static_cast<std::size_t>(m), 0.0f);
            entry.samples = entry.buffer.data();
        }
        derived.push_back(entry.id);
    }
    return 0;
}
