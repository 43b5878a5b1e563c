// CFft2DSpectrum: the computation of the FFT-2D pane, apart from its drawing and layout. It
// yields the one-sided power spectrum, or power spectral density, of the pane's channel: of one
// frame, averaged over a time range or over the analysis-result files of the data folder, or live
// while monitoring (the newest samples, the data manager's real-time spectrum or the stored
// trigger waveforms), and converts a result into the display unit. The pane owns it and draws
// what it yields; it reads the pane's settings record (and holds its resolution to the monitor
// limit) and the channel through the current data manager (graph context). User-interface
// thread; the monitor routines run while the caller holds "dtAccessMutext".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "dsp/fft_transform.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/spectrum/spectrum_lines.h"

class CDataManager;
struct ChanData;
struct ChanInfo;
struct DataChannel;
struct SpectrumGraphSettings;

// One spectrum of the per-trigger monitor averaging.
struct TriggerSpectrum {
    std::int32_t id = -1;  // trigger number of its waveform, -1 for an empty entry
    std::vector<float> values = std::vector<float>(CFftTransform::kMinCapacity, 0.0f);
};

// The pane's result set, replaced by every computation.
struct Fft2DResult {
    std::int32_t computed = 0;  // 0: the next draw computes the result first
    std::int32_t paused = 0;
    std::int32_t busy = 0;  // a computation or trace draw is running
    std::int32_t frameSize = 0;
    std::int32_t resultCount = 0;
    std::vector<float> result;  // empty: no result
    float overall = 0.0f;
    double lineSpacing = 0.0;
    std::int32_t averagedCount = 0;
    std::int32_t displayCount = 0;
    std::vector<float> display;
    float displayOverall = 0.0f;
    std::vector<SpectrumFrame> frames;
};

using Fft2DChannel = AnalysisChannel;

class CFft2DSpectrum {
public:
    static constexpr int kMonitorMaxLines = 12800;
    // The newest samples of the ring that a monitor frame leaves out.
    static constexpr int kMonitorNewestSkipped = 2;

    using BusyGuard = ::BusyGuard;

    explicit CFft2DSpectrum(SpectrumGraphSettings& settings) : settings_(settings) {}

    const Fft2DResult& ResultSet() const { return res_; }
    // The owning pane marks the result for recomputation, pauses it and shows given spectra.
    Fft2DResult& ResultSet() { return res_; }

    // The channel, its record and its data-file channel; false when one is missing or, with
    // analogOnly, when the channel is digital.
    bool LookUpChannel(Fft2DChannel* out, bool analogOnly) const;
    int FrameSize() const;

    // The result of recorded data: one frame at t, or the frames of t0 .. t1 and their average
    // (0 peak hold, 1 arithmetic mean, 2 exponential mean).
    void ComputeFrameSpectrum(double t);
    void ComputeRangeFrames(double t0, double t1);
    void AverageFrames(int mode);
    // 0 maximum, 1 mean, 2 exponential over the readable analysis-result files.
    void CombineAnalysisFiles(int mode);
    // Monitoring; 1 when a new result exists.
    int ComputeMonitorSpectrum();
    // Its two halves: the newest frame copied out of the ring (under the data mutex; false when
    // none was taken), then that frame's spectrum, which needs no lock (1 when computed).
    bool CopyMonitorFrame();
    int FinishMonitorSpectrum();
    int FetchRealtimeSpectrum();
    int ComputeTriggerSpectra();
    // The per-trigger history of the monitor averaging: sized from the live averaging settings
    // (whose count is held to what the mode allows), emptied when monitoring ends.
    void BeginTriggerHistory();
    void EndTriggerHistory();
    // The per-trigger spectra of the monitor averaging, newest first.
    const std::vector<TriggerSpectrum>& triggerHistory() const { return triggerHistory_; }

    // The display values of a result; false when nothing was converted (busy, no values, or no
    // dB reference).
    bool ConvertToDisplay(const float* values, int count, double overallValue);
    double ConvertValue(double value, double frequency);
    // The dB reference of the channel; -1 when the channel or its record is missing.
    int GetDbReference(double* out);
    int FindMaxLine() const;
    int FrequencyToLine(double frequency) const;

    // The calibration read-outs of the result's peak line and the values they would set.
    void UpdateDbAdjustReadout();
    void ApplyDbAdjust();
    void UpdateSensitivityReadout();
    void ApplySensitivity();

private:
    // Line limit while monitoring, transform size and window; false when the frame does not
    // fit the transform.
    bool PrepareTransform(const Fft2DChannel& channel);
    void ClearResult();
    void SetResultMembers(const Fft2DChannel& channel, bool allocate);
    // The power or density lines of frame (N samples, overwritten) into out; the overall.
    double FrameSpectrum(float frame[], float out[]);
    // The samples to frame: the DC-cut copy when asked, else the channel's own.
    const float* RecordedSamples(const Fft2DChannel& channel);

    SpectrumGraphSettings& settings_;
    Fft2DResult res_;
    // Of the result set: the lines of every frame of a range, frame after frame; the
    // per-trigger spectra of the monitor averaging and how many it keeps.
    std::int32_t resultLines_ = 0;
    double sampleRate_ = 0.0;
    std::vector<float> frameStore_;
    std::vector<TriggerSpectrum> triggerHistory_;
    std::int32_t historyLimit_ = 0;
    // The calibration read-outs: the peak line and the new value they offer.
    std::int32_t dbPeakLine_ = -1;
    std::int32_t sensitivityPeakLine_ = -1;
    double newDbReference_ = 0.0;
    double newSensitivity_ = 0.0;

    CFftTransform transform_{CFftTransform::kMinCapacity};
    CButterworthFilter filter_;
    std::vector<float> dcCut_;  // the DC-cut copy of the channel during a computation
    std::vector<float> frame_;
};
