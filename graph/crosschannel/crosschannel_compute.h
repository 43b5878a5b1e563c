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
#include "dsp/fft_transform.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/crosschannel/crosschannel_live.h"

class CDataManager;

struct ChanData;
struct TriggerWave;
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
// The newest n samples of a channel's monitor ring into out, the frame ending two samples
// before the newest; false while the ring has not received them all or cannot hold them.
bool ReadNewestFrame(const AnalysisChannel& channel, int n, float* out);
// The frame limit of a live average: the count clamped to 2 .. `most`, lowered to what fits into
// free memory with `columns` spectra of n values a frame.
int LiveFrameLimit(int count, int most, int columns, int n);

// What a live average of two channels takes from them while monitoring, the same for every
// cross-channel computation: the newest frame of both rings, or the stored trigger waves both
// channels hold whole that are newer than every kept frame.
// Both newest frames, n points each, into x and y (sized n); the second channel is read only
// with `both`. False unless each frame read is whole.
bool ReadNewestFrames(const AnalysisChannel& a, const AnalysisChannel& b, int n, std::vector<float>& x,
                      std::vector<float>& y, bool both = true);
// A stored wave of the first channel and the second channel's at the same place.
struct LiveWavePair {
    const TriggerWave* first;
    const TriggerWave* second;
};
// The pairs, in storage order, newer than the newest of `kept` (all while it keeps none) and at
// least n points long on both sides.
std::vector<LiveWavePair> NewLiveWavePairs(const ChanData& first, const ChanData& second,
                                           const CCrossChannelLiveFrames& kept, int n);

// The live store of the correlation and coherence computations, `columns` spectra a frame: room
// for the monitor's frame limit from its start, none kept after its end, and the newest frames.
class CTwoChannelLive {
public:
    explicit CTwoChannelLive(int columns) : columns_(columns) {}

    void Begin(int limit);
    void End();
    // Frames of another size than `bins` values start the store afresh.
    void Shape(int bins);
    // ReadNewestFrames into first() and second().
    bool ReadNewest(const AnalysisChannel& a, const AnalysisChannel& b, int n, bool both = true) {
        return ReadNewestFrames(a, b, n, first_, second_, both);
    }
    const float* first() const { return first_.data(); }
    const float* second() const { return second_.data(); }
    CCrossChannelLiveFrames& frames() { return frames_; }
    const CCrossChannelLiveFrames& frames() const { return frames_; }

private:
    int columns_;
    int limit_ = 1;
    CCrossChannelLiveFrames frames_;
    std::vector<float> first_, second_;
};

// What the correlation and coherence computations do alike while monitoring: the live store
// sized at the monitor's start and emptied at its end, and the first steps of a live result —
// the result's busy flag taken, the two channels looked up, the engine set to the frame size,
// then the newest frames of both rings or the stored waves both hold. Each kind says how it
// finds its channels and sets its engine, and computes from what was read.
class CTwoChannelMonitor {
public:
    // Monitoring: the kept frames sized for at most `limit` frames at monitor start, emptied at
    // its end. The live computations return 1 with a new result, else 0.
    void BeginMonitor(int limit) {
        live_.Begin(limit);
        result_.averagedFrameCount = 0;
    }
    void EndMonitor() { live_.End(); }
    const CCrossChannelLiveFrames& liveFrames() const { return live_.frames(); }

    CrossChannelResult& result() { return result_; }
    const CrossChannelResult& result() const { return result_; }

protected:
    explicit CTwoChannelMonitor(int columns) : live_(columns) {}
    ~CTwoChannelMonitor() = default;

    // The first and second channel; false when either cannot be analysed.
    virtual bool LookUpChannels(AnalysisChannel* a, AnalysisChannel* b) = 0;
    // The frame size N while monitoring, and the engine set to it.
    virtual int MonitorFrameSize() const = 0;
    virtual bool ConfigureMonitor(int n) = 0;
    // False when only the first channel's frame is read.
    virtual bool ReadsSecondChannel() const { return true; }

    // compute(first channel, n) over the newest frames of both rings (live_.first(), second()),
    // the result cleared first; 0 without the channels, the engine or whole frames.
    template <class Compute>
    int OnNewestFrames(Compute compute) {
        BusyGuard guard(result_.busy);
        if (!guard.Acquired()) return 0;
        result_.Clear();
        AnalysisChannel a, b;
        if (!LookUpChannels(&a, &b)) return 0;
        const int n = MonitorFrameSize();
        if (!ConfigureMonitor(n) || !live_.ReadNewest(a, b, n, ReadsSecondChannel())) return 0;
        return compute(a, n);
    }
    // compute(first channel, n, waves) over the stored waves newer than the kept frames, the
    // store shaped for N / 2 + 1 bins first; the result is cleared only without the channels and
    // kept without a new wave or the engine (0 then).
    template <class Compute>
    int OnNewWaves(Compute compute) {
        BusyGuard guard(result_.busy);
        if (!guard.Acquired()) return 0;
        AnalysisChannel a, b;
        if (!LookUpChannels(&a, &b)) {
            result_.Clear();
            return 0;
        }
        const int n = MonitorFrameSize();
        live_.Shape(n / 2 + 1);
        const std::vector<LiveWavePair> waves = NewLiveWavePairs(*a.data, *b.data, live_.frames(), n);
        if (waves.empty() || !ConfigureMonitor(n)) return 0;
        return compute(a, n, waves);
    }

    CrossChannelResult result_;
    CTwoChannelLive live_;
};

class CCorrelationComputation : public CTwoChannelMonitor {
public:
    static constexpr int kMonitorMaxFrame = 32768;

    CCorrelationComputation(CorrGraphSettings& settings, bool cross)
        : CTwoChannelMonitor(1), settings_(settings), cross_(cross) {}

    // One frame at t (ms).
    void ComputeFrame(double t);
    // The mean over the frames of from .. to; only the arithmetic mean (kind 1) is defined.
    void ComputeAveraged(int kind, double from, double to);

    // The normalised cross spectrum of the frame from t (never centred), for the batch result
    // file; empty when the frame does not fit.
    void ComputeFileSpectrum(double t);
    const std::vector<CComplex>& fileSpectrum() const { return spectrum_; }
    // The mean of the open data's batch result files as the result; no result when no file
    // reads or for another kind than 1.
    void CombineFiles(CDataManager* dm, int kind);

    // The live results (see CTwoChannelMonitor).
    int ComputeMonitorFrame();
    int ComputeMonitorOverlapAverage();
    // Each stored trigger wave newer than the kept ones, once; no new wave keeps the result.
    int ComputeMonitorTriggerAverage();
    bool cross() const { return cross_; }

private:
    bool LookUpChannels(AnalysisChannel* a, AnalysisChannel* b) override;
    int MonitorFrameSize() const override;
    bool ConfigureMonitor(int n) override { return Configure(n); }
    // An auto-correlation reads its one channel.
    bool ReadsSecondChannel() const override { return cross_; }
    // The result shaped for n lags of channel a's period.
    void ShapeResult(const AnalysisChannel& a, int n);
    // The lags of a mean normalised cross spectrum: its centred transform, as coefficients.
    void SpectrumToLags(const CComplex* mean, int n);
    // The kept frames averaged into the result (arithmetic mean only).
    void AverageMonitorFrames();
    // The engine set to N samples and the overlap with a rectangular window; false for sizes
    // and overlaps it refuses.
    bool Configure(int n);
    void ScaleToCoefficients();

    CorrGraphSettings& settings_;
    bool cross_;
    CFftEngine engine_;
    CFftTransform transform_;
    std::vector<CComplex> spectrum_;
    std::vector<CComplex> mean_;
};

// The live store keeps the cross, input and response spectra of a frame.
class CCoherenceComputation : public CTwoChannelMonitor {
public:
    static constexpr int kMonitorMaxLines = 12800;

    explicit CCoherenceComputation(SpectrumGraphSettings& settings)
        : CTwoChannelMonitor(3), settings_(settings) {}

    void ComputeFrame(double t);
    // Kinds 1 (arithmetic mean) and 2 (exponential mean) are defined.
    void ComputeAveraged(int kind, double from, double to);

    // The cross spectrum (input to response) and the two auto spectra of the frame from t
    // (never centred), for the batch result file; empty when the frame does not fit.
    void ComputeFileSpectra(double t);
    const std::vector<CComplex>& crossSpectrum() const { return cross_; }
    const std::vector<CComplex>& inputSpectrum() const { return input_; }
    const std::vector<CComplex>& responseSpectrum() const { return response_; }
    // The batch result files combined by kind (1 arithmetic, 2 exponential mean).
    void CombineFiles(CDataManager* dm, int kind);

    int ComputeMonitorFrame();
    int ComputeMonitorOverlapAverage();
    int ComputeMonitorTriggerAverage();
    // N = trunc(lines x 2.56).
    int FrameSize() const;

private:
    // The three spectra sized n and zeroed.
    void ShapeSpectra(int n);
    // Coherence from the three spectra into the result's values.
    void SpectraToCoherence();
    void AverageMonitorFrames();
    // Response then input channel, with equal rates: the store's first frame is the response's.
    bool LookUpChannels(AnalysisChannel* response, AnalysisChannel* input) override;
    int MonitorFrameSize() const override { return FrameSize(); }
    bool ConfigureMonitor(int n) override;
    bool Configure(int n, int overlap);
    void SetResultShape(const AnalysisChannel& response, int n);

    SpectrumGraphSettings& settings_;
    CFftEngine engine_;
    CButterworthFilter dcCutFilter_;
    std::vector<float> inputFiltered_;
    std::vector<float> responseFiltered_;
    std::vector<CComplex> cross_, input_, response_;
};
