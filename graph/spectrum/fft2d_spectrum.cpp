// The arithmetic of the FFT-2D pane: spectra of recorded frames, time-range averages, the
// monitor's newest samples, the real-time spectrum and the stored trigger waveforms, and the
// conversion of a result into the display unit.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/util/number_text.h"
#include "dsp/realtime_spectrum.h"
#include "dsp/spectrum_level.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_app_settings.h"
#include "manager/data_file_manager.h"

bool CFft2DGraph::LookUpChannel(Channel* out, bool analogOnly) const {
    CDataManager* dm = GetGraphDataManager();
    if (!dm) return false;
    const int k = dm->FindChanData(settings_.analysis.channel);
    if (k < 0) return false;
    ChanData* data = dm->GetChanData(k);
    if (!data) return false;
    ChanInfo* info = dm->GetChanInfo(data->chanInfoIndex);
    DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    if (!info || !channel) return false;
    if (analogOnly && (channel->signal != 0 || !data->dt)) return false;
    *out = Channel{dm, data, info, channel};
    return true;
}

bool CFft2DGraph::PrepareTransform(const Channel& channel) {
    if ((channel.manager->GetStateFlags() & kStateMonitoring) != 0 &&
        settings_.analysis.lines > kMonitorMaxLines)
        settings_.analysis.lines = kMonitorMaxLines;
    const int n = FrameSize();
    if (settings_.analysis.lines < 1 || !transform_.SetSize(n)) return false;
    const int kind = settings_.analysis.window;
    const double p = kind == kFftWindowExponential ? settings_.analysis.windowParam * 0.01 : 0.0;
    if (!transform_.SetWindow(kind, false, p)) return false;
    frame_.resize(static_cast<std::size_t>(n) + 1);
    return true;
}

void CFft2DGraph::ClearResult() {
    result.clear();
    resultLines_ = 0;
    frameSize = 0;
    sampleRate_ = 0.0;
    resultCount = 0;
    overall = 0.0f;
}

void CFft2DGraph::SetResultMembers(const Channel& channel, bool allocate) {
    const int lines = settings_.analysis.lines;
    resultLines_ = lines;
    frameSize = FrameSize();
    sampleRate_ = channel.channel->samplingRate;
    resultCount = lines + 1;
    lineSpacing = sampleRate_ * 0.390625 / lines;
    if (allocate) result.assign(static_cast<std::size_t>(lines) + 1, 0.0f);
}

double CFft2DGraph::FrameSpectrum(float frame[], float out[]) {
    const int lines = settings_.analysis.lines;
    const int n = transform_.GetSize();
    const int kind = settings_.analysis.window;
    const double power = transform_.PowerSpectrum(frame);
    if (settings_.analysis.density != 1) {
        std::copy(frame, frame + lines + 1, out);
        return power;
    }
    const auto rate = static_cast<float>(sampleRate_);
    PowerToDensity(out, kind, n, rate, lines, frame);
    return IntegrateDensity(kind, n, rate, lines + 1, out);
}

const float* CFft2DGraph::RecordedSamples(const Channel& channel) {
    const float* samples = channel.data->Values();
    if (settings_.acOff != 0) return samples;
    const SpectrumAppSettings& app = GetSpectrumAppSettings();
    const auto cut = static_cast<float>(app.dcCutFc / sampleRate_);
    if (!filter_.Design(1, 0.0f, cut, app.dcCutOrder)) return samples;
    dcCut_.resize(static_cast<std::size_t>(channel.data->dtCount));
    filter_.Filter(channel.data->dtCount, samples, dcCut_.data());
    return dcCut_.data();
}

void CFft2DGraph::ComputeFrameSpectrum(double t) {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return;
    ClearResult();
    Channel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) return;
    const int n = FrameSize();
    const double period = RateToPeriodMs(channel.channel->samplingRate);
    int start = RoundToInt(t / period);
    if (GetSpectrumAppSettings().analysisFramePos == 1) start -= n / 2;
    // A frame that would end on the channel's last sample is refused as well.
    if (start < 0 || static_cast<std::int64_t>(start) + n >= channel.data->dtCount) return;
    SetResultMembers(channel, true);
    const float* samples = RecordedSamples(channel);
    std::copy(samples + start, samples + start + n, frame_.data());
    overall = static_cast<float>(FrameSpectrum(frame_.data(), result.data()));
    dcCut_.clear();
}

void CFft2DGraph::ComputeRangeFrames(double t0, double t1) {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return;
    frames.clear();
    resultLines_ = 0;
    frameSize = 0;
    sampleRate_ = 0.0;
    resultCount = 0;
    Channel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) return;
    const int n = FrameSize();
    const double period = RateToPeriodMs(channel.channel->samplingRate);
    const std::int64_t first = RoundToInt(t0 / period);
    const std::int64_t lastStart = static_cast<std::int64_t>(RoundToInt(t1 / period)) + 1 - n;
    const std::int64_t begin = std::max<std::int64_t>(std::min(first, lastStart), 0);
    const std::int64_t end = std::min<std::int64_t>(std::max(first, lastStart), channel.data->dtCount - n);
    // An overlap of 100 % or more would never advance: such a range has no frames.
    const int step = n - static_cast<int>(settings_.rangeAveraging.overlap * 0.01 * n);
    SetResultMembers(channel, false);
    if (step < 1 || begin > end) return;
    const int count = settings_.analysis.lines + 1;
    const auto frameCount = static_cast<std::size_t>((end - begin) / step + 1);
    // One store for all frames: a long range would otherwise allocate once per frame.
    frameStore_.resize(frameCount * static_cast<std::size_t>(count));
    frames.resize(frameCount);
    const float* samples = RecordedSamples(channel);
    std::size_t f = 0;
    for (std::int64_t start = begin; start <= end; start += step, ++f) {
        SpectrumFrame& record = frames[f];
        record.time = static_cast<float>(period * static_cast<double>(start));
        record.count = count;
        record.values = frameStore_.data() + f * static_cast<std::size_t>(count);
        std::copy(samples + start, samples + start + n, frame_.data());
        record.overall = static_cast<float>(FrameSpectrum(frame_.data(), record.values));
    }
    dcCut_.clear();
}

void CFft2DGraph::AverageFrames(int mode) {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return;
    result.clear();
    overall = 0.0f;
    averagedCount = 0;
    if (frames.empty() || mode < 0 || mode > 2) return;
    const int count = frames.front().count;
    result.assign(frames.front().values, frames.front().values + count);
    const auto F = static_cast<int>(frames.size());
    if (mode == 0) {
        for (int f = 1; f < F; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) result[k] = std::max(result[k], v[k]);
        }
    } else if (mode == 1) {
        std::vector<double> sum(result.begin(), result.end());
        for (int f = 1; f < F; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) sum[k] += v[k];
        }
        for (int k = 0; k < count; ++k) result[k] = static_cast<float>(sum[k] / F);
    } else {
        // Every frame after the first weighs 1/F, in frame order.
        const double keep = 1.0 - 1.0 / F, take = 1.0 / F;
        for (int f = 1; f < F; ++f) {
            const float* v = frames[f].values;
            for (int k = 0; k < count; ++k) result[k] = static_cast<float>(result[k] * keep + v[k] * take);
        }
    }
    averagedCount = F;
    overall = static_cast<float>(OverallPower(settings_.analysis.window, count, result.data()));
}

int CFft2DGraph::ComputeMonitorSpectrum() {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return 0;
    ClearResult();
    Channel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) return 0;
    auto* manager = dynamic_cast<CDataFileManager*>(channel.manager);
    const int n = FrameSize();
    if (!manager || channel.data->dtCount < n) return 0;
    double latest = 0.0;
    if (manager->GetMonitorLatestTime(&latest, settings_.analysis.channel) != 0) return 0;
    MonitorRangeCursor range;
    range.channelId = settings_.analysis.channel;
    range.valueKind = channel.channel->signal;
    range.startTime = latest - (n + 2) * channel.data->deltaTime;
    if (range.startTime < 0.0) return 0;
    if (manager->SeekMonitorLatest(&range) != 0) return 0;
    frame_[0] = range.value;
    int got = 1;
    while (got < n && manager->ReadMonitorRange(&range) == 0) frame_[got++] = range.value;
    // A ring that ends early gives no new spectrum rather than one of a partly empty frame.
    if (got < n) return 0;
    SetResultMembers(channel, true);
    overall = static_cast<float>(FrameSpectrum(frame_.data(), result.data()));
    return 1;
}

int CFft2DGraph::FetchRealtimeSpectrum() {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return 0;
    ClearResult();
    averagedCount = 0;
    Channel channel;
    if (!LookUpChannel(&channel, true) || settings_.analysis.lines < 1) return 0;
    SetResultMembers(channel, true);
    resultCount = 0;
    auto* manager = dynamic_cast<CDataFileManager*>(channel.manager);
    const int index =
        manager ? manager->FindRealtimeSpectrum(&settings_.analysis, &settings_.liveAveraging) : -1;
    const CRealtimeSpectrum* spectrum = manager ? manager->GetRealtimeSpectrum(index) : nullptr;
    if (spectrum) {
        const int count = std::clamp(spectrum->result.count, 0, static_cast<int>(result.size()));
        std::copy(spectrum->result.values, spectrum->result.values + count, result.begin());
        resultCount = count;
        overall = spectrum->result.overall;
        averagedCount = spectrum->averagedFrames;
    }
    return 1;
}

int CFft2DGraph::ComputeTriggerSpectra() {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return 0;
    Channel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) {
        ClearResult();
        return 0;
    }
    const int mode = settings_.liveAveraging.mode;
    if (mode < 0 || mode > 2) return 0;
    const int n = FrameSize();
    std::int32_t newest = -1;
    for (const TriggerSpectrum& entry : triggerHistory_) newest = std::max(newest, entry.id);
    std::vector<const TriggerWave*> pending;
    for (const TriggerWave& wave : channel.data->storedWaves) {
        if (wave.number > newest && wave.count >= n && static_cast<int>(wave.points.size()) >= n)
            pending.push_back(&wave);
    }
    if (pending.empty()) return 0;
    ClearResult();
    SetResultMembers(channel, true);
    const int count = resultCount;
    if (mode == 0 && triggerHistory_.empty()) triggerHistory_.resize(1);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (const TriggerWave* wave : pending) {
        std::copy(wave->points.begin(), wave->points.begin() + n, frame_.begin());
        FrameSpectrum(frame_.data(), values.data());
        if (mode == 0) {
            TriggerSpectrum& held = triggerHistory_.front();
            for (int k = 0; k < count; ++k) {
                result[k] = std::max(values[k], held.values[k]);
                held.values[k] = result[k];
            }
            held.id = wave->number;
        } else {
            TriggerSpectrum entry;
            entry.id = wave->number;
            std::copy(values.begin(), values.end(), entry.values.begin());
            triggerHistory_.push_back(std::move(entry));
        }
    }
    if (mode == 0) {
        ++averagedCount;
    } else {
        const auto limit = static_cast<std::size_t>(std::max(historyLimit_, 1));
        if (triggerHistory_.size() > limit)
            triggerHistory_.erase(triggerHistory_.begin(),
                                  triggerHistory_.end() - static_cast<std::ptrdiff_t>(limit));
        const auto E = static_cast<int>(triggerHistory_.size());
        if (mode == 1) {
            for (int k = 0; k < count; ++k) {
                double sum = 0.0;
                for (const TriggerSpectrum& entry : triggerHistory_) sum += entry.values[k];
                result[k] = static_cast<float>(sum / E);
            }
        } else {
            const double keep = 1.0 - 1.0 / E, take = 1.0 / E;
            std::copy(triggerHistory_.front().values.begin(), triggerHistory_.front().values.begin() + count,
                      result.begin());
            for (int e = 1; e < E; ++e) {
                const std::vector<float>& v = triggerHistory_[e].values;
                for (int k = 0; k < count; ++k)
                    result[k] = static_cast<float>(result[k] * keep + v[k] * take);
            }
        }
        averagedCount = E;
    }
    overall = static_cast<float>(OverallPower(settings_.analysis.window, count, result.data()));
    return 1;
}

int CFft2DGraph::UpdateMonitorSpectrum() {
    if (paused) return 0;
    const SpectrumAveraging& live = settings_.liveAveraging;
    CDataManager* dm = GetGraphDataManager();
    const bool recording = dm && (dm->GetStateFlags() & kStateTriggerRecording) != 0;
    int fresh = 0;
    if (live.off == 1)
        fresh = ComputeMonitorSpectrum();
    else if (live.direction == 0)
        fresh = recording ? FetchRealtimeSpectrum() : ComputeMonitorSpectrum();
    else if (live.direction == 1)
        fresh = ComputeTriggerSpectra();
    if (fresh != 1) return 0;
    ConvertToDisplay(result.data(), resultCount, overall);
    if (options_.dbAdjustReadoutOff == 0) UpdateDbAdjustReadout();
    if (options_.sensitivityReadoutOff == 0) UpdateSensitivityReadout();
    return 1;
}

void CFft2DGraph::ConvertToDisplay(const float* values, int count, double overallValue) {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return;
    display.clear();
    displayCount = 0;
    displayOverall = 0.0f;
    if (!values || count < 0) return;
    double ref = 0.0;
    if (GetDbReference(&ref) != 0) return;
    display.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    displayCount = count;
    const int unit = settings_.analysis.unit;
    const int weighting = unit == 4 ? settings_.analysis.weighting : 0;
    const double* table = weighting == 1 ? AWeightingTable : weighting == 2 ? CWeightingTable : nullptr;
    auto level = [&](double p) { return p > 0.0 ? 10.0 * std::log10(p / ref) : 0.0; };
    for (int k = 0; k < count; ++k) {
        const double p = values[k];
        double v;
        switch (unit) {
            case 4:
                v = level(p);
                if (table) v += InterpolateTable(table, k * lineSpacing);
                break;
            default:
                v = ConvertValue(p, k * lineSpacing);
                break;
        }
        display[k] = static_cast<float>(v);
    }
    if (unit == 4)
        displayOverall =
            static_cast<float>(table ? CalcOverallLevel(display.data(), count, ref, settings_.analysis.window)
                                     : level(overallValue));
    else
        displayOverall = static_cast<float>(ConvertValue(overallValue, 0.0));
    if (settings_.peakDetectOff == 0) PlacePeakCursors(settings_.peakDetectMode == 0 ? 89 : 90);
}

double CFft2DGraph::ConvertValue(double value, double frequency) {
    const double root = value > 0.0 ? std::sqrt(value) : 0.0;
    switch (settings_.analysis.unit) {
        case 1:
            return root;
        case 2:
            return root / std::sqrt(2.0);
        case 3:
            return 2.0 * root;
        case 4: {
            double ref = 0.0;
            if (GetDbReference(&ref) != 0 || value <= 0.0) return 0.0;
            double v = 10.0 * std::log10(value / ref);
            if (settings_.analysis.weighting == 1) v += InterpolateTable(AWeightingTable, frequency);
            if (settings_.analysis.weighting == 2) v += InterpolateTable(CWeightingTable, frequency);
            return v;
        }
        case 5:
            return value * 0.5;
        default:
            return value;
    }
}

int CFft2DGraph::GetDbReference(double* out) {
    Channel channel;
    if (!out || !LookUpChannel(&channel, false)) return -1;
    *out =
        GetSpectrumAppSettings().dbAdjustSelector != 0 ? channel.info->dBadjust : channel.channel->dBadjust;
    return 0;
}

int CFft2DGraph::FindMaxLine() const {
    const int count = std::min(resultCount, static_cast<int>(result.size()));
    if (count < 1) return -1;
    return static_cast<int>(std::max_element(result.begin(), result.begin() + count) - result.begin());
}

int CFft2DGraph::FrequencyToLine(double frequency) const {
    if (displayCount < 1) return -1;
    if (frequency < lineSpacing) return 0;
    if (frequency >= (displayCount - 1) * lineSpacing) return displayCount - 1;
    // The last line whose frequency is not above f.
    int low = 0, high = displayCount - 1;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (mid * lineSpacing <= frequency)
            low = mid;
        else
            high = mid;
    }
    return low;
}

void CFft2DGraph::SetFrameTimeRange(double t) {
    Channel channel;
    if (!LookUpChannel(&channel, true)) return;
    settings_.rangeStart = t;
    settings_.rangeEnd = t + FrameSize() * RateToPeriodMs(channel.channel->samplingRate);
}

void CFft2DGraph::UpdateDbAdjustReadout() {
    dbPeakLine_ = FindMaxLine();
    if (dbPeakLine_ < 0) return;
    Channel channel;
    const double standard = LookUpChannel(&channel, false) ? channel.info->dBstandard : 0.0;
    // The power that makes the peak read exactly the channel's dB standard.
    newDbReference_ = result[dbPeakLine_] / std::pow(10.0, standard * 0.1);
}

void CFft2DGraph::ApplyDbAdjust() {
    Channel channel;
    if (dbPeakLine_ < 0 || !LookUpChannel(&channel, false)) return;
    channel.info->dBadjust = newDbReference_;
    channel.channel->dBadjust = newDbReference_;
}

void CFft2DGraph::UpdateSensitivityReadout() {
    sensitivityPeakLine_ = FindMaxLine();
    newSensitivity_ = 0.0;
    Channel channel;
    if (sensitivityPeakLine_ < 0 || !LookUpChannel(&channel, false)) return;
    const double p = result[sensitivityPeakLine_];
    const double root = p > 0.0 ? std::sqrt(p) : 0.0;
    // The channel's sensitivity, reference level and reference kind (1 peak, 2 rms).
    const ChanInfo& info = *channel.info;
    const double amplitude = info.auxKind == 1 ? root : info.auxKind == 2 ? root / std::sqrt(2.0) : -1.0;
    if (amplitude < 0.0 || info.auxFactor == 0.0) return;
    newSensitivity_ = amplitude * info.calCoef / info.auxFactor;
}

void CFft2DGraph::ApplySensitivity() {
    Channel channel;
    if (sensitivityPeakLine_ < 0 || !LookUpChannel(&channel, false)) return;
    channel.info->calCoef = newSensitivity_;
}
