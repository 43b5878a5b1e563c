// A continuously averaged power spectrum of one channel while the recorder monitors: pushed
// samples gather into frames of N (overlapping by the set percentage); each full frame gives
// a power (or density) spectrum that joins a history, and the history is averaged by peak
// hold, arithmetic or exponential mean into the result the FFT-2D graph shows.
// Owns its frame, spectra, history and transform; heap-allocated by its owner (the entries
// are large). Takes no lock: the data thread pushes and the user-interface thread reads under
// the data manager's "dtAccessMutext".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/fft_transform.h"
#include "dsp/spectrum_analysis_record.h"

struct SpectrumEntry {
    std::int32_t count = 0;  // valid values
    float values[32768] = {};
    float overall = 0.0f;
};

class CRealtimeSpectrum {
public:
    static constexpr int kMaxLines = 12800;
    static constexpr int kMaxFrame = 32768;

    CRealtimeSpectrum();
    ~CRealtimeSpectrum();
    CRealtimeSpectrum(const CRealtimeSpectrum&) = delete;
    CRealtimeSpectrum& operator=(const CRealtimeSpectrum&) = delete;

    // Copies both records (lines capped at 12800), sets N, the step, the rate and the history
    // limit, clears everything and sets the transform. False when the settings give no frame
    // the transform can take (N not a power of two from 4 up, overlap outside 0 .. 99, a
    // window kind outside 0 .. 4): the accumulator then ignores pushed samples.
    bool Setup(const SpectrumAnalysisRecord& params, const SpectrumAveraging& averagingRecord, double rate);
    // Empties the frame, the three entries, the frame counter and the history.
    void Reset();
    void PushSample(float value);
    // As n single pushes, a stretch at a time.
    void PushSamples(const float* values, int n);
    void Average();

    int GetFrameSize() const { return N; }
    int GetStep() const { return step; }
    int GetHistoryLimit() const { return historyLimit; }
    int GetHistorySize() const { return static_cast<int>(history.size()); }
    const SpectrumEntry& GetHistory(int i) const { return *history[i]; }

    SpectrumAnalysisRecord parameters = {};
    SpectrumAveraging averaging = {};
    std::int32_t N = 0;
    std::int32_t step = 0;
    double rate = 0.0;
    SpectrumEntry frame;
    SpectrumEntry current;
    SpectrumEntry result;
    std::int32_t averagedFrames = 0;
    std::int32_t historyLimit = 0;

private:
    void ClearEntries();
    // The full frame's spectrum joins the history; the frame moves on by the step.
    void CompleteFrame();

    // Oldest first. Entries leaving the history are kept in spare and reused, so that a
    // running accumulator does not allocate.
    std::vector<std::unique_ptr<SpectrumEntry>> history;
    std::vector<std::unique_ptr<SpectrumEntry>> spare;
    CFftTransform transform;
    std::unique_ptr<float[]> densityWork;
    std::unique_ptr<double[]> sumWork;
};
