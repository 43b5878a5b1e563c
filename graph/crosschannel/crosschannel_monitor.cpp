// The cross-channel computations while monitoring: the newest frame of the rings, the average
// over the newest frames (overlap basis) and the average over the stored trigger waves.
#include <algorithm>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/crosschannel_compute.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "manager/monitor_spans.h"

namespace {

// The frame ends two samples before the newest, as the other live panes read it.
constexpr int kNewestSkipped = 2;

// Real frames' spectra are Hermitian: the live store keeps bins 0 .. N/2 of each, half the
// memory and half the work of a tick; the rest is their mirror image.
int KeptBins(int n) {
    // Both end bins count: a frame of 8 values keeps bins 0 to 4, which is 5, and one of 1024
    // keeps 513.
    return n / 2 + 1;
}

}  // namespace

bool ReadNewestFrame(const AnalysisChannel& channel, int n, float* out) {
    MonitorValueSpans spans;
    // Nothing is written to out unless the spans for all n values were obtained, so a false return
    // leaves the buffer's contents meaningless for this tick.
    if (!GetMonitorLatestSpans(*channel.data, n, kNewestSkipped, &spans)) return false;
    CopyMonitorSpans(spans, out);
    return true;
}

int LiveFrameLimit(int count, int most, int columns, int n) {
    // The count is first brought into 2 to most, so most must be at least 2. Memory has the last
    // word and can still lower the result to 1. The n given here is the number of values kept per
    // column, not the frame length; BeginMonitor passes the half-spectrum size.
    return CCrossChannelLiveFrames::FitLimit(std::clamp(count, 2, most), columns, n);
}

bool ReadNewestFrames(const AnalysisChannel& a, const AnalysisChannel& b, int n, std::vector<float>& x,
                      std::vector<float>& y, bool both) {
    x.resize(static_cast<std::size_t>(n));
    y.resize(static_cast<std::size_t>(n));
    // With both false the second channel is not read and y keeps whatever it held, although it has
    // been resized; the caller must then use x alone.
    return ReadNewestFrame(a, n, x.data()) && (!both || ReadNewestFrame(b, n, y.data()));
}

// Pairs the stored waves of two channels by their position in the lists and keeps those not yet in
// the live store. The result holds pointers into both storedWaves lists, so it must be used before
// either list changes.
std::vector<LiveWavePair> NewLiveWavePairs(const ChanData& first, const ChanData& second,
                                           const CCrossChannelLiveFrames& kept, int n) {
    std::int32_t newest = -1;
    const bool haveNewest = kept.NewestNumber(&newest);
    std::vector<LiveWavePair> out;
    const std::size_t common = std::min(first.storedWaves.size(), second.storedWaves.size());
    // The declared count and the points really present are both checked, because the engine is
    // handed a bare pointer and the frame length is not taken from the wave.
    auto fits = [n](const TriggerWave& w) { return w.count >= n && static_cast<int>(w.points.size()) >= n; };
    for (std::size_t i = 0; i < common; ++i) {
        const TriggerWave& a = first.storedWaves[i];
        const TriggerWave& b = second.storedWaves[i];
        // Only the first channel's number is compared. If the store's newest is 7, waves 6 and 7
        // are passed over and 8 is taken; an empty store takes each pair that is long enough.
        // Frames added by the overlap average carry -1 and so hold back no trigger from 0 up.
        if ((!haveNewest || a.number > newest) && fits(a) && fits(b)) out.push_back({&a, &b});
    }
    return out;
}

void CTwoChannelLive::Begin(int limit) {
    limit_ = std::max(limit, 1);
    // The size starts at 0 because the frame length is not known yet; the first Shape with a real
    // bin count sets it. The limit is kept in limit_ as well, since each later Reset needs it
    // again.
    frames_.Reset(columns_, 0, limit_);
}

void CTwoChannelLive::End() {
    // Resetting to size 0 releases the kept frames, so a stopped monitor does not hold on to their
    // memory.
    frames_.Reset(columns_, 0, 1);
}

void CTwoChannelLive::Shape(int bins) {
    // A changed bin count drops the frames kept so far, because spectra of different lengths
    // cannot share a sum. An unchanged one leaves the average running.
    if (frames_.Size() != bins) frames_.Reset(columns_, bins, limit_);
}

// ---- correlation

void CCorrelationComputation::ShapeResult(const AnalysisChannel& a, int n) {
    // The values are zeroed and sized before the computation writes through a bare pointer.
    // AverageMonitorFrames also reads the frame length back from count, so this has to run before
    // it.
    result_.values.assign(static_cast<std::size_t>(n), 0.0f);
    result_.count = n;
    result_.step = RateToPeriodMs(a.channel->samplingRate);
}

void CCorrelationComputation::SpectrumToLags(const CComplex* mean, int n) {
    // result_.values must already hold n values and mean must hold bins 0 to n/2. If the transform
    // refuses the size or the window, the result is cleared, so lags of an earlier tick are not
    // shown.
    if (!transform_.SetSize(n) || !transform_.SetWindow(kFftWindowRectangular, true, 0.0)) {
        result_.Clear();
        return;
    }
    // The mean of real frames' spectra is Hermitian: its lower half gives the lags through the
    // half-length transform.
    transform_.HermitianCentred(result_.values.data(), mean);
    ScaleToCoefficients();
}

int CCorrelationComputation::MonitorFrameSize() const {
    return settings_.frameLength;
}

int CCorrelationComputation::ComputeMonitorFrame() {
    return OnNewestFrames([this](const AnalysisChannel& a, int n) {
        ShapeResult(a, n);
        // Without a second channel the first one is passed twice, which makes this an
        // autocorrelation.
        engine_.CrossCorrelation(result_.values.data(), live_.first(),
                                 cross_ ? live_.second() : live_.first());
        ScaleToCoefficients();
        return 1;
    });
}

int CCorrelationComputation::ComputeMonitorOverlapAverage() {
    return OnNewestFrames([this](const AnalysisChannel& a, int n) {
        // The store must have the right size before Add, which reads that many values from the
        // column; for a frame of 1024 it takes the first 513 of the 1024 the engine writes.
        live_.Shape(KeptBins(n));
        spectrum_.resize(static_cast<std::size_t>(n));  // the engine writes all N values
        engine_.NormalizedCrossSpectrum(spectrum_.data(), live_.first(),
                                        cross_ ? live_.second() : live_.first());
        const CComplex* columns[] = {spectrum_.data()};
        // Overlap frames belong to no trigger and get -1, so each tick simply appends one more and
        // the oldest falls out at the limit.
        live_.frames().Add(-1, columns);
        ShapeResult(a, n);
        AverageMonitorFrames();
        return 1;
    });
}

int CCorrelationComputation::ComputeMonitorTriggerAverage() {
    return OnNewWaves([this](const AnalysisChannel& a, int n, const std::vector<LiveWavePair>& waves) {
        spectrum_.resize(static_cast<std::size_t>(n));
        for (const LiveWavePair& w : waves) {
            engine_.NormalizedCrossSpectrum(spectrum_.data(), w.first->points.data(),
                                            cross_ ? w.second->points.data() : w.first->points.data());
            const CComplex* columns[] = {spectrum_.data()};
            // Storing the trigger number is what lets NewLiveWavePairs tell this wave from a new
            // one later. Without it the same wave would be averaged in again on the next tick.
            live_.frames().Add(w.first->number, columns);
        }
        ShapeResult(a, n);
        AverageMonitorFrames();
        return 1;
    });
}

void CCorrelationComputation::AverageMonitorFrames() {
    const int n = result_.count;
    result_.averagedFrameCount = 0;
    // Only the arithmetic mean is defined for a correlation: other kinds show nothing.
    const CCrossChannelLiveFrames& kept = live_.frames();
    // The size test guards the transform below: after a change of frame length the kept spectra
    // would not match the n values being filled.
    if (settings_.realtimeAveraging.mode != 1 || kept.Count() == 0 || kept.Size() != KeptBins(n)) {
        result_.Clear();
        return;
    }
    mean_.resize(static_cast<std::size_t>(KeptBins(n)));
    // Averaging is done on the spectra and a single inverse transform follows, so the cost of a
    // tick does not grow with the number of kept frames.
    kept.Mean(0, mean_.data());
    SpectrumToLags(mean_.data(), n);
    result_.averagedFrameCount = kept.Count();
}

// ---- coherence

bool CCoherenceComputation::ConfigureMonitor(int n) {
    return Configure(n, settings_.rangeAveraging.overlap);
}

int CCoherenceComputation::ComputeMonitorFrame() {
    return OnNewestFrames([this](const AnalysisChannel& response, int n) {
        SetResultShape(response, n);
        // The second channel is the input and the first the response, here and in both averages
        // below; swapping them would change the sense of the cross spectrum.
        engine_.Coherence(result_.values.data(), live_.second(), live_.first());
        return 1;
    });
}

int CCoherenceComputation::ComputeMonitorOverlapAverage() {
    return OnNewestFrames([this](const AnalysisChannel& response, int n) {
        live_.Shape(KeptBins(n));
        // The halves are all the engine writes and the average keeps: at that size from tick to
        // tick, the arrays are not filled afresh.
        ShapeSpectra(KeptBins(n));
        engine_.CrossAndAutoHalves(cross_.data(), input_.data(), response_.data(), live_.second(),
                                   live_.first());
        // The column order cross, input, response must be the same here, in the trigger average
        // and in AverageMonitorFrames, which fetches the means by index.
        const CComplex* columns[] = {cross_.data(), input_.data(), response_.data()};
        live_.frames().Add(-1, columns);
        SetResultShape(response, n);
        AverageMonitorFrames();
        return 1;
    });
}

int CCoherenceComputation::ComputeMonitorTriggerAverage() {
    return OnNewWaves([this](const AnalysisChannel& response, int n, const std::vector<LiveWavePair>& waves) {
        ShapeSpectra(KeptBins(n));
        // The three work arrays are overwritten for each wave, so Add has to take a wave's spectra
        // into the store before the next wave is computed.
        for (const LiveWavePair& w : waves) {
            const float* r = w.first->points.data();
            const float* i = w.second->points.data();
            engine_.CrossAndAutoHalves(cross_.data(), input_.data(), response_.data(), i, r);
            const CComplex* columns[] = {cross_.data(), input_.data(), response_.data()};
            live_.frames().Add(w.first->number, columns);
        }
        SetResultShape(response, n);
        AverageMonitorFrames();
        return 1;
    });
}

void CCoherenceComputation::AverageMonitorFrames() {
    result_.averagedFrameCount = 0;
    const int kind = settings_.liveAveraging.mode;
    const CCrossChannelLiveFrames& kept = live_.frames();
    // The store's own size decides how many bins are averaged; the result must have been shaped
    // before this call, since its length is checked against that size.
    const int bins = kept.Size();
    // Peak hold has no coherence: no result rather than 0 / 0.
    if ((kind != 1 && kind != 2) || kept.Count() == 0 ||
        KeptBins(static_cast<int>(result_.values.size())) != bins) {
        result_.Clear();
        return;
    }
    // The work arrays that held the newest frame's spectra now receive the means; the frame itself
    // is already in the store.
    ShapeSpectra(bins);
    std::vector<CComplex>* spectra[] = {&cross_, &input_, &response_};
    for (int c = 0; c < 3; ++c) {
        if (kind == 1)
            kept.Mean(c, spectra[c]->data());
        else
            kept.ExponentialMean(c, spectra[c]->data());
    }
    // The spectra are averaged first and the ratio is formed afterwards. A ratio formed from the
    // spectra of one frame alone is 1 at every bin that has power, so averaging ratios would tell
    // nothing about the channels.
    SpectraToCoherence();
    result_.averagedFrameCount = kept.Count();
}
