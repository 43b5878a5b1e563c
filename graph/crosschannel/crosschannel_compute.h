// The computations of the cross-channel panes on recorded data: the auto- or cross-correlation
// of one frame or averaged over a time range, and the coherence of an input and a response
// channel likewise. The numerical work is the FFT engine's; these classes pick the frames,
// check the channels and sizes first, and keep the result until the next computation replaces
// it. A computation that cannot run leaves no result (count 0), never zeros. The correlation
// values are coefficients: 1 at zero lag of a frame with itself. User-interface thread; the
// busy flag keeps a redraw that runs inside a computation away from the result, and the reverse.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "dsp/fft_engine.h"

struct AnalysisChannel;
struct CorrGraphSettings;
struct SpectrumGraphSettings;

// A result: `count` values at `step` apart (ms of lag, or Hz), the frames averaged into it.
struct CrossChannelResult {
    std::vector<float> values;
    int count = 0;
    double step = 0.0;
    int averagedFrameCount = 0;
    std::int32_t busy = 0;

    void Clear() {
        values.clear();
        count = 0;
    }
};

// The first sample of the frame analysed at t (centred on t with `centred`); false when the
// frame does not end before the channel's last sample.
bool AnalysisFrameStart(const AnalysisChannel& channel, double t, int n, bool centred, int* start);
// The samples of from .. to (either order) clamped to the channel: the first and the count;
// false when fewer than two remain.
bool AnalysisRange(const AnalysisChannel& channel, double from, double to, int* lo, int* count);

class CCorrelationComputation {
public:
    static constexpr int kMonitorMaxFrame = 32768;

    CCorrelationComputation(CorrGraphSettings& settings, bool cross) : settings_(settings), cross_(cross) {}

    // One frame at t (ms).
    void ComputeFrame(double t);
    // The mean over the frames of from .. to; only the arithmetic mean (kind 1) is defined.
    void ComputeAveraged(int kind, double from, double to);

    CrossChannelResult& result() { return result_; }
    const CrossChannelResult& result() const { return result_; }
    bool cross() const { return cross_; }

private:
    bool LookUpChannels(AnalysisChannel* a, AnalysisChannel* b);
    // The engine set to N samples and the overlap with a rectangular window; false for sizes
    // and overlaps it refuses.
    bool Configure(int n);
    void ScaleToCoefficients();

    CorrGraphSettings& settings_;
    bool cross_;
    CrossChannelResult result_;
    CFftEngine engine_;
};

class CCoherenceComputation {
public:
    static constexpr int kMonitorMaxLines = 12800;

    explicit CCoherenceComputation(SpectrumGraphSettings& settings) : settings_(settings) {}

    void ComputeFrame(double t);
    // Kinds 1 (arithmetic mean) and 2 (exponential mean) are defined.
    void ComputeAveraged(int kind, double from, double to);

    CrossChannelResult& result() { return result_; }
    const CrossChannelResult& result() const { return result_; }
    // N = trunc(lines x 2.56).
    int FrameSize() const;

private:
    // Response then input channel, with equal rates.
    bool LookUpChannels(AnalysisChannel* response, AnalysisChannel* input);
    bool Configure(int n, int overlap);
    void SetResultShape(const AnalysisChannel& response, int n);

    SpectrumGraphSettings& settings_;
    CrossChannelResult result_;
    CFftEngine engine_;
    CButterworthFilter dcCutFilter_;
    std::vector<float> inputFiltered_;
    std::vector<float> responseFiltered_;
};
