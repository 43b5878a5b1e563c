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
    return n / 2 + 1;
}

// The stored waves of the first channel newer than `newest` (every wave without a kept one),
// each at least n points long, paired with the second channel's wave at the same place.
struct WavePair {
    const TriggerWave* first;
    const TriggerWave* second;
};
std::vector<WavePair> NewWaves(const ChanData& first, const ChanData& second, bool haveNewest,
                               std::int32_t newest, int n) {
    std::vector<WavePair> out;
    const std::size_t common = std::min(first.storedWaves.size(), second.storedWaves.size());
    auto fits = [n](const TriggerWave& w) { return w.count >= n && static_cast<int>(w.points.size()) >= n; };
    for (std::size_t i = 0; i < common; ++i) {
        const TriggerWave& a = first.storedWaves[i];
        const TriggerWave& b = second.storedWaves[i];
        if ((!haveNewest || a.number > newest) && fits(a) && fits(b)) out.push_back({&a, &b});
    }
    return out;
}

}  // namespace

bool ReadNewestFrame(const AnalysisChannel& channel, int n, float* out) {
    MonitorValueSpans spans;
    if (!GetMonitorLatestSpans(*channel.data, n, kNewestSkipped, &spans)) return false;
    CopyMonitorSpans(spans, out);
    return true;
}

int LiveFrameLimit(int count, int most, int columns, int n) {
    return CCrossChannelLiveFrames::FitLimit(std::clamp(count, 2, most), columns, n);
}

// ---- correlation

void CCorrelationComputation::ShapeResult(const AnalysisChannel& a, int n) {
    result_.values.assign(static_cast<std::size_t>(n), 0.0f);
    result_.count = n;
    result_.step = RateToPeriodMs(a.channel->samplingRate);
}

void CCorrelationComputation::SpectrumToLags(const CComplex* mean, int n) {
    if (!transform_.SetSize(n) || !transform_.SetWindow(kFftWindowRectangular, true, 0.0)) {
        result_.Clear();
        return;
    }
    // The mean of real frames' spectra is Hermitian: its lower half gives the lags through the
    // half-length transform.
    transform_.HermitianCentred(result_.values.data(), mean);
    ScaleToCoefficients();
}

bool CCorrelationComputation::ReadNewestFrames(const AnalysisChannel& a, const AnalysisChannel& b, int n) {
    frameA_.resize(static_cast<std::size_t>(n));
    frameB_.resize(static_cast<std::size_t>(n));
    return ReadNewestFrame(a, n, frameA_.data()) && (!cross_ || ReadNewestFrame(b, n, frameB_.data()));
}

void CCorrelationComputation::BeginMonitor(int limit) {
    liveLimit_ = std::max(limit, 1);
    live_.Reset(1, 0, liveLimit_);
    result_.averagedFrameCount = 0;
}

void CCorrelationComputation::EndMonitor() {
    live_.Reset(1, 0, 1);
}

int CCorrelationComputation::ComputeMonitorFrame() {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return 0;
    result_.Clear();
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return 0;
    const int n = settings_.frameLength;
    if (!Configure(n) || !ReadNewestFrames(a, b, n)) return 0;
    ShapeResult(a, n);
    engine_.CrossCorrelation(result_.values.data(), frameA_.data(), cross_ ? frameB_.data() : frameA_.data());
    ScaleToCoefficients();
    return 1;
}

int CCorrelationComputation::ComputeMonitorOverlapAverage() {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return 0;
    result_.Clear();
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return 0;
    const int n = settings_.frameLength;
    if (!Configure(n) || !ReadNewestFrames(a, b, n)) return 0;
    if (live_.Size() != KeptBins(n)) live_.Reset(1, KeptBins(n), liveLimit_);
    spectrum_.resize(static_cast<std::size_t>(n));  // the engine writes all N values
    engine_.NormalizedCrossSpectrum(spectrum_.data(), frameA_.data(),
                                    cross_ ? frameB_.data() : frameA_.data());
    const CComplex* columns[] = {spectrum_.data()};
    live_.Add(-1, columns);
    ShapeResult(a, n);
    AverageMonitorFrames();
    return 1;
}

int CCorrelationComputation::ComputeMonitorTriggerAverage() {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return 0;
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) {
        result_.Clear();
        return 0;
    }
    const int n = settings_.frameLength;
    if (live_.Size() != KeptBins(n)) live_.Reset(1, KeptBins(n), liveLimit_);
    std::int32_t newest = -1;
    const bool haveNewest = live_.NewestNumber(&newest);
    const std::vector<WavePair> waves = NewWaves(*a.data, *b.data, haveNewest, newest, n);
    if (waves.empty() || !Configure(n)) return 0;
    spectrum_.resize(static_cast<std::size_t>(n));
    for (const WavePair& w : waves) {
        engine_.NormalizedCrossSpectrum(spectrum_.data(), w.first->points.data(),
                                        cross_ ? w.second->points.data() : w.first->points.data());
        const CComplex* columns[] = {spectrum_.data()};
        live_.Add(w.first->number, columns);
    }
    ShapeResult(a, n);
    AverageMonitorFrames();
    return 1;
}

void CCorrelationComputation::AverageMonitorFrames() {
    const int n = result_.count;
    result_.averagedFrameCount = 0;
    // Only the arithmetic mean is defined for a correlation: other kinds show nothing.
    if (settings_.realtimeAveraging.mode != 1 || live_.Count() == 0 || live_.Size() != KeptBins(n)) {
        result_.Clear();
        return;
    }
    mean_.resize(static_cast<std::size_t>(KeptBins(n)));
    live_.Mean(0, mean_.data());
    SpectrumToLags(mean_.data(), n);
    result_.averagedFrameCount = live_.Count();
}

// ---- coherence

bool CCoherenceComputation::ReadNewestFrames(const AnalysisChannel& response, const AnalysisChannel& input,
                                             int n) {
    frameR_.resize(static_cast<std::size_t>(n));
    frameI_.resize(static_cast<std::size_t>(n));
    return ReadNewestFrame(response, n, frameR_.data()) && ReadNewestFrame(input, n, frameI_.data());
}

void CCoherenceComputation::BeginMonitor(int limit) {
    liveLimit_ = std::max(limit, 1);
    live_.Reset(3, 0, liveLimit_);
    result_.averagedFrameCount = 0;
}

void CCoherenceComputation::EndMonitor() {
    live_.Reset(3, 0, 1);
}

int CCoherenceComputation::ComputeMonitorFrame() {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return 0;
    result_.Clear();
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) return 0;
    const int n = FrameSize();
    if (!Configure(n, settings_.rangeAveraging.overlap) || !ReadNewestFrames(response, input, n)) return 0;
    SetResultShape(response, n);
    engine_.Coherence(result_.values.data(), frameI_.data(), frameR_.data());
    return 1;
}

int CCoherenceComputation::ComputeMonitorOverlapAverage() {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return 0;
    result_.Clear();
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) return 0;
    const int n = FrameSize();
    if (!Configure(n, settings_.rangeAveraging.overlap) || !ReadNewestFrames(response, input, n)) return 0;
    if (live_.Size() != KeptBins(n)) live_.Reset(3, KeptBins(n), liveLimit_);
    // The halves are all the engine writes and the average keeps: at that size from tick to
    // tick, the arrays are not filled afresh.
    ShapeSpectra(KeptBins(n));
    engine_.CrossAndAutoHalves(cross_.data(), input_.data(), response_.data(), frameI_.data(),
                               frameR_.data());
    const CComplex* columns[] = {cross_.data(), input_.data(), response_.data()};
    live_.Add(-1, columns);
    SetResultShape(response, n);
    AverageMonitorFrames();
    return 1;
}

int CCoherenceComputation::ComputeMonitorTriggerAverage() {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return 0;
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) {
        result_.Clear();
        return 0;
    }
    const int n = FrameSize();
    if (live_.Size() != KeptBins(n)) live_.Reset(3, KeptBins(n), liveLimit_);
    std::int32_t newest = -1;
    const bool haveNewest = live_.NewestNumber(&newest);
    const std::vector<WavePair> waves = NewWaves(*response.data, *input.data, haveNewest, newest, n);
    if (waves.empty() || !Configure(n, settings_.rangeAveraging.overlap)) return 0;
    ShapeSpectra(KeptBins(n));
    for (const WavePair& w : waves) {
        const float* r = w.first->points.data();
        const float* i = w.second->points.data();
        engine_.CrossAndAutoHalves(cross_.data(), input_.data(), response_.data(), i, r);
        const CComplex* columns[] = {cross_.data(), input_.data(), response_.data()};
        live_.Add(w.first->number, columns);
    }
    SetResultShape(response, n);
    AverageMonitorFrames();
    return 1;
}

void CCoherenceComputation::AverageMonitorFrames() {
    result_.averagedFrameCount = 0;
    const int kind = settings_.liveAveraging.mode;
    const int bins = live_.Size();
    // Peak hold has no coherence: no result rather than 0 / 0.
    if ((kind != 1 && kind != 2) || live_.Count() == 0 ||
        KeptBins(static_cast<int>(result_.values.size())) != bins) {
        result_.Clear();
        return;
    }
    ShapeSpectra(bins);
    std::vector<CComplex>* spectra[] = {&cross_, &input_, &response_};
    for (int c = 0; c < 3; ++c) {
        if (kind == 1)
            live_.Mean(c, spectra[c]->data());
        else
            live_.ExponentialMean(c, spectra[c]->data());
    }
    SpectraToCoherence();
    result_.averagedFrameCount = live_.Count();
}
