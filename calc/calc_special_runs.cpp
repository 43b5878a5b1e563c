// The special functions of calculation lines: each reads its source (a measured channel or an
// earlier result) and writes the result entry of its line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/calc_executor.h"
#include "calc/special_functions.h"
#include "data/util/number_text.h"
#include "dsp/phase_correction.h"
#include "dsp/pulse_edges.h"
#include "dsp/rotation_curve.h"
#include "dsp/sample_rate_converter.h"
#include "dsp/series_routines.h"
#include "dsp/tracking_analyzer.h"

int CCalcExecutor::RunFilter(const FilterParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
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

int CCalcExecutor::RunIntegral(const IntegralParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    if (params.method != 0 || source.count < result->evalCount) return -1;
    IntegrateTrapezoid(result->samples, source.samples, result->evalCount,
                       TimeUnitFactor(params.timeUnit, result->samplingRate), params.initialValue, 0);
    return 0;
}

namespace {

// The 16-bit word of a digital channel's sample: its value rounded to an integer, so a word
// stored signed (-1) or unsigned (65535) gives the same bits. Anything else reads as 0.
std::int16_t SampleWord(float value) {
    if (!std::isfinite(value)) return 0;
    const double word = std::clamp(std::round(static_cast<double>(value)), -32768.0, 65535.0);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(word)));
}

}  // namespace

int CCalcExecutor::RunPhase(const PhaseParams& params, int line) {
    Source source, pulses;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    if (!FindSource(params.pulseChannel, line, pulses)) return -1;
    // The dialog offers 0-2 for a digital pulse channel and 3-4 for an analog one; both edges
    // give no single pulse time.
    int edge;
    switch (params.edge) {
        case 0:
        case 3:
            edge = 0;
            break;
        case 1:
        case 4:
            edge = 1;
            break;
        default:
            return -1;
    }
    if (params.method != 0) return 0;
    const int n = result->evalCount;
    if (source.count < n) return -1;
    std::vector<float> shifted;
    bool computed;
    if (pulses.signal == 1) {
        std::vector<std::int16_t> words(static_cast<std::size_t>(std::max(pulses.count, 0)));
        for (std::size_t i = 0; i < words.size(); ++i) words[i] = SampleWord(pulses.samples[i]);
        std::vector<std::uint8_t> levels;
        computed = ExtractBitLevels(words.data(), pulses.count, params.bit, &levels) &&
                   CalcPhaseFromDigitalPulses(&shifted, static_cast<float>(params.correctionAngle),
                                              static_cast<float>(params.pulsesPerRev),
                                              static_cast<float>(pulses.rate), pulses.count, levels.data(),
                                              edge, 0, static_cast<float>(source.rate), n, source.samples);
    } else {
        computed = CalcPhaseFromAnalogPulses(&shifted, static_cast<float>(params.correctionAngle),
                                             static_cast<float>(params.pulsesPerRev),
                                             static_cast<float>(pulses.rate), pulses.count, pulses.samples,
                                             static_cast<float>(params.threshold), edge, 0,
                                             static_cast<float>(source.rate), n, source.samples);
    }
    if (!computed || shifted.size() < static_cast<std::size_t>(n)) return -1;
    std::copy(shifted.begin(), shifted.begin() + n, result->samples);
    return 0;
}

int CCalcExecutor::RunCvtRpm(const RpmParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    if (n < 1 || source.count < n) return -1;
    // The speed divides by the pulses per turn: none (or NaN) would fill the channel with inf.
    if (!(params.pulsesPerRev > 0.0)) return -1;
    std::vector<std::uint8_t> mask;
    if (MakeEdgeMaskFromSignal(&mask, static_cast<float>(params.threshold), params.edge == 1 ? 1 : 0, 0, n,
                               source.samples) < 0)
        return -1;
    // Times in samples and rates in pulses per sample: one point per pulse.
    std::vector<double> times;
    std::vector<float> rates;
    const int points = CalcRotationCurve(&times, &rates, 1.0f, 1.0f, 1.0f, n, mask.data(), true, 5);
    if (points < 0) return -1;
    std::vector<float> curve;
    if (!InterpolateCurveToGrid(&curve, 1.0f, n, 1.0f, points, rates.data(), times.data())) return -1;
    const double perTurn = result->samplingRate / params.pulsesPerRev * (params.mode == 0 ? 60.0 : 1.0);
    for (int i = 0; i < n; ++i) result->samples[i] = static_cast<float>(curve[i] * perTurn);
    return 0;
}

int CCalcExecutor::RunEnvelope(const EnvelopeParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    if (source.count < n) return -1;
    switch (params.mode) {
        case 0: {
            const int width = RoundToInt(params.width / RateToPeriodMs(source.rate));
            BlockEnvelope(result->samples, source.samples, n, width, params.direction);
            return 0;
        }
        case 1:
            BlockEnvelope(result->samples, source.samples, n, params.width, params.direction);
            return 0;
        case 2: {
            Source reference;
            if (!FindSource(params.reference, line, reference) || reference.count < n) return -1;
            EnvelopeByReference(result->samples, source.samples, reference.samples, n, params.width,
                                params.direction);
            return 0;
        }
        default:
            return -1;
    }
}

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
            window = RoundToInt(params.length * 1000.0 / periodMs);
            break;
        case kTimeUnitMinute:
            window = RoundToInt(params.length * 60.0 * 1000.0 / periodMs);
            break;
        case kTimeUnitHour:
            window = RoundToInt(params.length * 3600.0 * 1000.0 / periodMs);
            break;
        default:
            // A whole number of samples, the fraction dropped.
            window =
                std::isnan(params.length) ? 0 : static_cast<int>(std::clamp(params.length, -2.0e9, 2.0e9));
            break;
    }
    if (window < 1) return -1;
    if (params.mode == 0) {
        MovingAverage(result->samples, source.samples, n, window);
        return 0;
    }
    return ExponentialAverage(result->samples, source.samples, n, window) < 0 ? -1 : 0;
}

int CCalcExecutor::RunResFreq(const ResFreqParams& params, int line) {
    Source source;
    CalcResultEntry* result = LineResult(params.result, line);
    if (!FindSource(params.source, line, source) || result == nullptr) return -1;
    const int n = result->evalCount;
    if (n < 1 || source.count < n) return -1;
    const double rate = result->samplingRate;
    if (static_cast<double>(params.rate) == rate) {
        std::copy(source.samples, source.samples + n, result->samples);
        return 0;
    }
    CSampleRateConverter converter;
    const int m = converter.Setup(source.samples, n, static_cast<int>(rate), params.rate);
    if (m < 0) return -1;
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
    for (CalcResultEntry& entry : results_) {
        const bool from = entry.rootSource == id || entry.directSource == id ||
                          std::find(derived.begin(), derived.end(), entry.directSource) != derived.end();
        if (!from && &entry != result) continue;
        if (entry.external != 0) continue;
        entry.samplingRate = newRate;
        entry.sampleCount = m;
        entry.evalCount = m;
        entry.slotSize = 1;
        if (entry.buffer.size() < static_cast<std::size_t>(m)) {
            entry.buffer.resize(static_cast<std::size_t>(m), 0.0f);
            entry.samples = entry.buffer.data();
        }
        derived.push_back(entry.id);
    }
    return 0;
}
