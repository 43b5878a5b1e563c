/*
 * Collects pushed samples into overlapping frames, turns each full frame into a spectrum and
 * averages the recent spectra into result. Setup must succeed first: until then N is 0 and pushed
 * samples are dropped. PushSamples fills the frame and calls CompleteFrame whenever it is full;
 * that stores the spectrum in the history, keeps the overlapping tail as the start of the next
 * frame and calls Average. The history limit set by Setup decides how many spectra an average can
 * span.
 */
#include "dsp/realtime_spectrum.h"

#include <algorithm>

#include "dsp/spectrum_level.h"

// The work arrays have the largest frame size from the start, so a later Setup does not have to
// resize them.
CRealtimeSpectrum::CRealtimeSpectrum()
    : transform(kMaxFrame),
      densityWork(std::make_unique<float[]>(kMaxFrame)),
      sumWork(std::make_unique<double[]>(kMaxFrame)) {}

CRealtimeSpectrum::~CRealtimeSpectrum() = default;

bool CRealtimeSpectrum::Setup(const SpectrumAnalysisRecord& params, const SpectrumAveraging& averagingRecord,
                              double samplingRate) {
    parameters = params;
    averaging = averagingRecord;
    if (parameters.lines > kMaxLines) parameters.lines = kMaxLines;
    rate = samplingRate;
    // Mean modes keep the averaging count; peak hold needs only the newest spectrum.
    historyLimit = averaging.mode == 0 ? 1 : std::max(averaging.count, 1);
    // Done before the settings are checked, so a refused Setup also leaves no old spectra behind.
    history.clear();
    spare.clear();
    ClearEntries();

    // 400 lines give a frame of 1024 samples; the largest line count, 12800, gives exactly
    // kMaxFrame.
    const int size = std::min(static_cast<int>(parameters.lines * 2.56), kMaxFrame);
    const int overlap = parameters.overlap;
    const int kind = parameters.window;
    const bool valid = parameters.lines > 0 && transform.IsValidSize(size) && overlap >= 0 && overlap < 100 &&
                       kind >= kFftWindowRectangular && kind <= kFftWindowGaussian;
    if (!valid) {
        N = 0;
        step = 0;
        return false;
    }
    N = size;
    // N = 1024 with 50 % overlap gives a step of 512. An overlap below 100 keeps the step at 1 or
    // more, on which the loop in PushSamples relies.
    step = N - static_cast<int>(overlap * 0.01 * N);
    transform.SetSize(N);
    const double param = kind == kFftWindowExponential ? parameters.windowParam * 0.01 : 0.0;
    transform.SetWindow(kind, false, param);
    return true;
}

// Zeroing result matters for peak hold, which takes its maximum against the values already there.
// The history is left to the callers.
void CRealtimeSpectrum::ClearEntries() {
    frame.count = 0;
    current = SpectrumEntry{};
    result = SpectrumEntry{};
    averagedFrames = 0;
}

// N, step and the settings stay, so pushing can go on at once. The kept spectra move to spare for
// reuse.
void CRealtimeSpectrum::Reset() {
    ClearEntries();
    std::fill(frame.values, frame.values + kMaxFrame, 0.0f);
    for (auto& entry : history) spare.push_back(std::move(entry));
    history.clear();
}

void CRealtimeSpectrum::PushSample(float value) {
    PushSamples(&value, 1);
}

void CRealtimeSpectrum::PushSamples(const float* values, int n) {
    if (N == 0 || !values) return;
    // Whole stretches up to the end of the frame at a time; the frame is never written past N.
    while (n > 0) {
        // With N = 1024, step 512, 900 samples waiting and 300 pushed, 124 complete the frame, 512
        // remain after it and the other 176 are appended. CompleteFrame always lowers the count
        // below N, so take is at least 1.
        const int take = std::min(n, N - frame.count);
        std::copy_n(values, take, frame.values + frame.count);
        frame.count += take;
        values += take;
        n -= take;
        if (frame.count == N) CompleteFrame();
    }
}

void CRealtimeSpectrum::CompleteFrame() {
    const int lines = parameters.lines;
    current.count = N;
    // The transform overwrites its argument, so it gets a copy: the frame's tail is still needed
    // for the next frame.
    std::copy(frame.values, frame.values + N, current.values);
    current.overall = static_cast<float>(transform.PowerSpectrum(current.values));
    // The conversion writes to a separate array and is copied back; the overall value is then
    // integrated anew from the density.
    if (parameters.density == 1) {
        const float r = static_cast<float>(rate);
        PowerToDensity(densityWork.get(), parameters.window, N, r, lines, current.values);
        std::copy(densityWork.get(), densityWork.get() + lines + 1, current.values);
        current.overall =
            static_cast<float>(IntegrateDensity(parameters.window, N, r, lines + 1, current.values));
    }
    current.count = lines + 1;

    std::unique_ptr<SpectrumEntry> kept;
    // A full history gives up its oldest entry to hold the new spectrum, so its size does not pass
    // historyLimit. Memory is allocated only while neither the history nor spare can supply an
    // entry.
    if (static_cast<int>(history.size()) >= historyLimit) {
        kept = std::move(history.front());
        history.erase(history.begin());
    } else if (!spare.empty()) {
        kept = std::move(spare.back());
        spare.pop_back();
    } else {
        kept = std::make_unique<SpectrumEntry>();
    }
    kept->count = current.count;
    std::copy(current.values, current.values + current.count, kept->values);
    kept->overall = current.overall;
    history.push_back(std::move(kept));

    // Moves the last N − step samples to the front. A forward copy is valid for this overlap
    // because the target lies before the source.
    std::copy(frame.values + step, frame.values + N, frame.values);
    frame.count -= step;
    Average();
}

void CRealtimeSpectrum::Average() {
    if (history.empty()) return;
    const SpectrumEntry& oldest = *history.front();
    const int count = oldest.count;
    const int K = static_cast<int>(history.size());
    result.count = count;
    switch (averaging.mode) {
        case 0:
            // The limit of 1 makes the oldest entry also the newest; result itself carries the
            // peaks. An extra call of Average leaves them unchanged but still raises
            // averagedFrames.
            for (int k = 0; k < count; ++k) result.values[k] = std::max(result.values[k], oldest.values[k]);
            ++averagedFrames;
            break;
        case 1: {
            // Entry by entry, oldest first, so the kept spectra are each read in sequence.
            double* sum = sumWork.get();
            std::fill(sum, sum + count, 0.0);
            for (const auto& entry : history)
                for (int k = 0; k < count; ++k) sum[k] += entry->values[k];
            for (int k = 0; k < count; ++k) result.values[k] = static_cast<float>(sum[k] / K);
            averagedFrames = K;
            break;
        }
        case 2: {
            // K is the number of spectra present, not the set count, and the mean is recomputed
            // from the oldest on each call. Values 3, 6, 9 give 3, then 3 · 2/3 + 6/3 = 4, then 4
            // · 2/3 + 9/3 ≈ 5.67.
            const double keep = 1.0 - 1.0 / K;
            const double take = 1.0 / K;
            double* r = sumWork.get();
            std::copy(oldest.values, oldest.values + count, r);
            for (int j = 1; j < K; ++j) {
                const float* v = history[j]->values;
                for (int k = 0; k < count; ++k) r[k] = r[k] * keep + v[k] * take;
            }
            for (int k = 0; k < count; ++k) result.values[k] = static_cast<float>(r[k]);
            averagedFrames = K;
            break;
        }
        default:
            return;
    }
    // Computed from the averaged lines rather than from the entries' own overall values; under
    // peak hold it therefore belongs to the held peaks.
    result.overall = static_cast<float>(OverallPower(parameters.window, parameters.lines + 1, result.values));
}
