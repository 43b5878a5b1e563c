// The computation of the cross-spectrum and transfer-function (FRF) panes on recorded data: one
// frame at the analysis time or the average over a time range, then the conversion into the
// unit the pane shows. The cross spectrum is conj(FFT(A))·FFT(B), shown single-sided; the FRF
// is the H1 estimate from the input (second channel) to the response (first channel). The
// numerical work is the FFT engine's; this class checks the channels and sizes first and keeps
// its result until the next computation replaces it. A computation that cannot run leaves no
// result (count 0), never zeros. User-interface thread; the busy flag of the display result
// keeps a redraw that runs inside a computation away from the arrays, and the reverse.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "dsp/complex.h"
#include "dsp/fft_engine.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "graph/crosschannel/crosschannel_live.h"

struct AnalysisChannel;
struct SpectrumGraphSettings;

// The spectrum as computed: N complex values, the modulus and phase (radians) of lines 0 .. L
// (room for 0 .. N/2), the lines; no result while frameSize is 0.
struct CrossSpectrumSpectrum {
    std::vector<CComplex> complex;
    std::vector<float> magnitude;
    std::vector<float> phase;
    int frameSize = 0;
    int lineCount = 0;  // L + 1: DC to line L
    double lineSpacing = 0.0;
};

class CCrossSpectrumComputation {
public:
    static constexpr int kMonitorMaxLines = 12800;

    CCrossSpectrumComputation(SpectrumGraphSettings& settings, bool transfer)
        : settings_(settings), transfer_(transfer) {}

    // One frame at t (ms), then the display conversion.
    void ComputeFrame(double t);
    // The mean over the frames of from .. to (either order); modes 1 (arithmetic) and 2
    // (exponential) are defined, any other gives no result.
    void ComputeAveraged(int mode, double from, double to);
    // The batch spectra of one frame at t: the cross spectrum (the FRF: of input and response,
    // and the input's auto spectrum in second), N values each; false (both empty) without a
    // frame. The display result is left alone.
    bool ComputeBatchSpectrum(double t, std::vector<CComplex>* first, std::vector<CComplex>* second);
    // The result from the open data's batch files, combined by mode (1 mean, 2 exponential):
    // the mean cross spectrum, or the FRF's mean cross spectrum over the mean input spectrum
    // (gain 0 where that is 0). No result without an analog first channel or a file.
    void CombineBatch(int mode);
    // Live spectra while monitoring. BeginMonitor keeps the monitor count of frames (a mean
    // 2 .. 999, an exponential mean 2 .. 16, fewer when half the free memory holds fewer);
    // CopyMonitor takes, under the data mutex, the newest frame of both channels (or, over
    // triggers, the new stored waveforms both hold whole); FinishMonitor turns what was taken into the
    // result: that frame alone, or the average of the kept frames. True when there is a new result to show.
    void BeginMonitor();
    void EndMonitor();
    bool CopyMonitor();
    bool FinishMonitor();
    const CCrossChannelLiveFrames& liveFrames() const { return live_; }
    // The display arrays from the computed spectrum: the magnitude in the amplitude kind's unit,
    // the phase in degrees.
    void ConvertForDisplay();

    bool transfer() const { return transfer_; }
    const CrossSpectrumSpectrum& spectrum() const { return spectrum_; }
    // The display magnitude (values, count = L + 1, step = line spacing, averaged frames).
    CrossChannelResult& display() { return display_; }
    const CrossChannelResult& display() const { return display_; }
    const std::vector<float>& displayPhase() const { return displayPhase_; }
    // N = trunc(lines x 2.56).
    int FrameSize() const;

private:
    // First then second channel, analog, with equal rates.
    bool LookUpChannels(AnalysisChannel* first, AnalysisChannel* second);
    bool Configure(int n);
    void Clear();
    void Shape(const AnalysisChannel& first, int n);
    void ToMagnitudePhase();
    // The channel's samples, DC-cut when its coupling asks for it; the copies go afterwards.
    const float* Samples(const AnalysisChannel& channel, bool first);
    void ReleaseSamples();

    SpectrumGraphSettings& settings_;
    bool transfer_;
    // The live spectra of the frame pair x, y as the store keeps them.
    void LiveSpectra(const float* x, const float* y, std::vector<CComplex>* first,
                     std::vector<CComplex>* second);
    // The result from an averaged cross spectrum (and the FRF's input spectrum).
    void SetAveragedResult(const AnalysisChannel& first, int n, const std::vector<CComplex>& cross,
                           const std::vector<CComplex>& input, int frames);

    CrossSpectrumSpectrum spectrum_;
    // One column for the cross spectrum; the FRF's cross and input spectra as two.
    int LiveColumns() const { return transfer_ ? 2 : 1; }
    CCrossChannelLiveFrames live_;
    int liveLimit_ = 1;
    // What CopyMonitor took: the newest frame, or the stored waveforms' frames by trigger.
    struct LiveCopy {
        std::int32_t key = -1;
        std::vector<float> x, y;
    };
    std::vector<LiveCopy> copied_;
    // Empties copied_, keeping the first copy's storage for the next tick's newest frame, so that
    // a tick allocates nothing.
    void DropCopies();
    LiveCopy spareCopy_;
    std::vector<CComplex> liveCross_, liveInput_;  // a tick's spectra, then their means
    CrossChannelResult display_;
    std::vector<float> displayPhase_;
    CFftEngine engine_;
    CButterworthFilter dcCutFilter_;
    std::vector<float> firstFiltered_;
    std::vector<float> secondFiltered_;
};
