// The arithmetic of the FFT-2D pane: spectra of recorded frames, time-range averages and
// analysis-result files, the monitor's newest samples, the real-time spectrum and the stored
// trigger waveforms, and the conversion of a result into the display unit.
#include "graph/spectrum/fft2d_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/files/data_file_list.h"
#include "data/util/number_text.h"
#include "data/util/path.h"
#include "dsp/realtime_spectrum.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_context.h"
#include "graph/core/spectrum_graph_settings.h"
#include "manager/data_file_manager.h"
#include "manager/monitor_spans.h"

// The frame has 2.56 samples per line, so 800 lines need 2048 samples.
int CFft2DSpectrum::FrameSize() const {
    return static_cast<int>(settings_.analysis.lines * 2.56);
}

// Starts from an empty history each time. Peak hold (mode 0) needs only one entry, which carries
// the running maximum, while the other modes keep up to count spectra. The clamped count is
// written back to the settings, so a count of 40 in mode 2 becomes 16 there too.
void CFft2DSpectrum::BeginTriggerHistory() {
    EndTriggerHistory();
    SpectrumAveraging& live = settings_.liveAveraging;
    if (live.off == 0) {
        if (live.mode == 0) {
            triggerHistory_.resize(1);
            historyLimit_ = 1;
        } else {
            const std::int32_t count = live.count;  // a copy: the record is packed
            if (live.mode == 1) live.count = std::clamp(count, 2, 999);
            if (live.mode == 2) live.count = std::clamp(count, 2, 16);
            historyLimit_ = live.count;
        }
    }
    res_.averagedCount = 0;
}

void CFft2DSpectrum::EndTriggerHistory() {
    triggerHistory_.clear();
    historyLimit_ = 0;
}

bool CFft2DSpectrum::LookUpChannel(Fft2DChannel* out, bool analogOnly) const {
    return LookUpAnalysisChannel(settings_.analysis.channel, analogOnly, out);
}

// Has to run before a frame is cut or the result is sized, because it may lower
// settings_.analysis.lines itself, and the frame size and line count both follow from that value.
bool CFft2DSpectrum::PrepareTransform(const Fft2DChannel& channel) {
    if ((channel.manager->GetStateFlags() & kStateMonitoring) != 0 &&
        settings_.analysis.lines > kMonitorMaxLines)
        settings_.analysis.lines = kMonitorMaxLines;
    // Read after the limit above, so that the transform gets the size of the reduced resolution.
    const int n = FrameSize();
    if (settings_.analysis.lines < 1 || !transform_.SetSize(n)) return false;
    const int kind = settings_.analysis.window;
    // The parameter is a percentage, so 50 becomes 0.5; the other windows get 0.
    const double p = kind == kFftWindowExponential ? settings_.analysis.windowParam * 0.01 : 0.0;
    if (!transform_.SetWindow(kind, false, p)) return false;
    frame_.resize(static_cast<std::size_t>(n) + 1);
    return true;
}

// Leaves frames, display values, line spacing and averagedCount as they are; callers that need the
// count reset do it themselves.
void CFft2DSpectrum::ClearResult() {
    res_.result.clear();
    resultLines_ = 0;
    res_.frameSize = 0;
    sampleRate_ = 0.0;
    res_.resultCount = 0;
    res_.overall = 0.0f;
}

// Must come before FrameSpectrum, which takes the sampling rate from here for densities. A range
// passes allocate as false because its lines go into frameStore_ and not into the result.
void CFft2DSpectrum::SetResultMembers(const Fft2DChannel& channel, bool allocate) {
    const int lines = settings_.analysis.lines;
    resultLines_ = lines;
    res_.frameSize = FrameSize();
    sampleRate_ = channel.channel->samplingRate;
    res_.resultCount = lines + 1;
    // 0.390625 is 1 / 2.56, which makes this the rate divided by the frame size: 51200 Hz and 800
    // lines give 20000 / 800 = 25 Hz, the same as 51200 / 2048.
    res_.lineSpacing = sampleRate_ * 0.390625 / lines;
    if (allocate) res_.result.assign(static_cast<std::size_t>(lines) + 1, 0.0f);
}

// The transform works in place: frame holds samples on entry and power lines afterwards, so
// callers pass a copy of the samples. out needs room for lines + 1 values. For a density the
// overall is integrated from the converted lines instead of taken from the transform.
double CFft2DSpectrum::FrameSpectrum(float frame[], float out[]) {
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

// The pointer may lead into dcCut_, so it is good only until that buffer is cleared or filled
// again.
const float* CFft2DSpectrum::RecordedSamples(const Fft2DChannel& channel) {
    return AnalysisSamples(channel, settings_.acOff == 0, filter_, dcCut_);
}

void CFft2DSpectrum::ComputeFrameSpectrum(double t) {
    BusyGuard guard(res_.busy);
    // When another computation holds the guard, the former result stays untouched; past this point
    // a failure leaves an empty one.
    if (!guard.Acquired()) return;
    ClearResult();
    Fft2DChannel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) return;
    const int n = FrameSize();
    const double period = RateToPeriodMs(channel.channel->samplingRate);
    int start = RoundToInt(t / period);
    // With this setting t marks the middle of the frame, otherwise its first sample. A time close
    // to the start can then give a negative start, which is refused below.
    if (GetGraphAppSettings().analysisFramePos == 1) start -= n / 2;
    // A frame that would end on the channel's last sample is refused as well.
    if (start < 0 || static_cast<std::int64_t>(start) + n >= channel.data->dtCount) return;
    SetResultMembers(channel, true);
    const float* samples = RecordedSamples(channel);
    std::copy(samples + start, samples + start + n, frame_.data());
    res_.overall = static_cast<float>(FrameSpectrum(frame_.data(), res_.result.data()));
    // Cleared only now, because samples may have pointed into this buffer.
    dcCut_.clear();
}

// Cuts the range into overlapping frames and stores a spectrum for each; AverageFrames then turns
// them into the result. The old frames are dropped before the channel is checked, so a failure
// leaves none behind.
void CFft2DSpectrum::ComputeRangeFrames(double t0, double t1) {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return;
    res_.frames.clear();
    resultLines_ = 0;
    res_.frameSize = 0;
    sampleRate_ = 0.0;
    res_.resultCount = 0;
    Fft2DChannel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) return;
    const int n = FrameSize();
    const double period = RateToPeriodMs(channel.channel->samplingRate);
    const std::int64_t first = RoundToInt(t0 / period);
    // The start of the frame whose last sample lies at t1.
    const std::int64_t lastStart = static_cast<std::int64_t>(RoundToInt(t1 / period)) + 1 - n;
    // A range shorter than one frame puts lastStart before first, and the min and max swap them.
    // With 2048 samples per frame and a range of samples 1000 to 2000, lastStart is -47, so the
    // starts run from 0 to 1000.
    const std::int64_t begin = std::max<std::int64_t>(std::min(first, lastStart), 0);
    const std::int64_t end = std::min<std::int64_t>(std::max(first, lastStart), channel.data->dtCount - n);
    // An overlap of 100 % or more would never advance: such a range has no frames.
    const int step = n - static_cast<int>(settings_.rangeAveraging.overlap * 0.01 * n);
    SetResultMembers(channel, false);
    if (step < 1 || begin > end) return;
    const int count = settings_.analysis.lines + 1;
    // Both ends count: starts from 0 to 1000 in steps of 512 give 1000 / 512 + 1 = 2 frames, at 0
    // and 512.
    const auto frameCount = static_cast<std::size_t>((end - begin) / step + 1);
    // One store for all frames: a long range would otherwise allocate once per frame.
    frameStore_.resize(frameCount * static_cast<std::size_t>(count));
    res_.frames.resize(frameCount);
    const float* samples = RecordedSamples(channel);
    std::size_t f = 0;
    for (std::int64_t start = begin; start <= end; start += step, ++f) {
        SpectrumFrame& record = res_.frames[f];
        record.time = static_cast<float>(period * static_cast<double>(start));
        record.count = count;
        // The frames do not own their lines. The store gets its full size before any pointer is
        // taken, since growing it later could move the lines and leave the pointers dangling.
        record.values = frameStore_.data() + f * static_cast<std::size_t>(count);
        std::copy(samples + start, samples + start + n, frame_.data());
        record.overall = static_cast<float>(FrameSpectrum(frame_.data(), record.values));
    }
    dcCut_.clear();
}

// Needs the frames of ComputeRangeFrames. When they cannot be averaged, the result stays empty
// with an averagedCount of 0.
void CFft2DSpectrum::AverageFrames(int mode) {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return;
    res_.result.clear();
    res_.overall = 0.0f;
    res_.averagedCount = 0;
    const auto F = static_cast<int>(res_.frames.size());
    if (!AverageSpectrumFrames(res_.frames.data(), F, mode, &res_.result)) return;
    const int count = static_cast<int>(res_.result.size());
    res_.averagedCount = F;
    // The overall is computed from the averaged lines, not averaged from the overalls of the
    // frames.
    res_.overall = static_cast<float>(OverallPower(settings_.analysis.window, count, res_.result.data()));
}

// Takes no guard itself, because each half acquires its own.
int CFft2DSpectrum::ComputeMonitorSpectrum() {
    return CopyMonitorFrame() ? FinishMonitorSpectrum() : 0;
}

bool CFft2DSpectrum::CopyMonitorFrame() {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return false;
    ClearResult();
    Fft2DChannel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) return false;
    const int n = FrameSize();
    // The frame ends two samples before the newest; a ring that has not received them all yet
    // (or cannot hold them) gives no new spectrum rather than one of a partly empty frame.
    MonitorValueSpans spans;
    if (!GetMonitorLatestSpans(*channel.data, n, kMonitorNewestSkipped, &spans)) return false;
    CopyMonitorSpans(spans, frame_.data());
    // The result is sized only once the samples are in frame_, so a ring without enough data
    // leaves the result empty.
    SetResultMembers(channel, true);
    return true;
}

// Call it once after each CopyMonitorFrame that returned true: that call fills frame_ and sizes
// the result, and the transform overwrites frame_, so a second call would transform spectrum lines
// instead of samples.
int CFft2DSpectrum::FinishMonitorSpectrum() {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return 0;
    res_.overall = static_cast<float>(FrameSpectrum(frame_.data(), res_.result.data()));
    return 1;
}

int CFft2DSpectrum::FetchRealtimeSpectrum() {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return 0;
    ClearResult();
    res_.averagedCount = 0;
    Fft2DChannel channel;
    if (!LookUpChannel(&channel, true) || settings_.analysis.lines < 1) return 0;
    SetResultMembers(channel, true);
    // The buffer keeps its lines + 1 values, but no line counts as valid until a matching spectrum
    // has been copied.
    res_.resultCount = 0;
    // Only a CDataFileManager is asked for real-time spectra; with any other manager the lookup
    // ends in a null spectrum.
    auto* manager = dynamic_cast<CDataFileManager*>(channel.manager);
    const int index =
        manager ? manager->FindRealtimeSpectrum(&settings_.analysis, &settings_.liveAveraging) : -1;
    const CRealtimeSpectrum* spectrum = manager ? manager->GetRealtimeSpectrum(index) : nullptr;
    if (spectrum) {
        // Held to the buffer's size, so a spectrum with more lines than the current resolution
        // cannot write past its end.
        const int count = std::clamp(spectrum->result.count, 0, static_cast<int>(res_.result.size()));
        std::copy(spectrum->result.values, spectrum->result.values + count, res_.result.begin());
        res_.resultCount = count;
        res_.overall = spectrum->result.overall;
        res_.averagedCount = spectrum->averagedFrames;
    }
    return 1;
}

// Transforms the stored waveforms that are newer than the history, adds them to it and forms the
// result from the history by the live averaging mode: 0 peak hold, 1 mean, 2 exponential.
int CFft2DSpectrum::ComputeTriggerSpectra() {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return 0;
    Fft2DChannel channel;
    if (!LookUpChannel(&channel, true) || !PrepareTransform(channel)) {
        ClearResult();
        return 0;
    }
    const int mode = settings_.liveAveraging.mode;
    if (mode < 0 || mode > 2) return 0;
    const int n = FrameSize();
    // The highest trigger number already in the history decides what is new. Empty entries hold
    // -1, so a fresh history accepts every number from 0 up.
    std::int32_t newest = -1;
    for (const TriggerSpectrum& entry : triggerHistory_) newest = std::max(newest, entry.id);
    std::vector<const TriggerWave*> pending;
    for (const TriggerWave& wave : channel.data->storedWaves) {
        // Waveforms shorter than a frame are passed over, by their recorded count as well as by
        // the points present, because n points are copied below.
        if (wave.number > newest && wave.count >= n && static_cast<int>(wave.points.size()) >= n)
            pending.push_back(&wave);
    }
    // Returns before ClearResult, so the previous result stays on show until a new trigger
    // arrives.
    if (pending.empty()) return 0;
    ClearResult();
    SetResultMembers(channel, true);
    const int count = res_.resultCount;
    // Peak hold writes to the front entry, which must exist even if the history was never begun.
    if (mode == 0 && triggerHistory_.empty()) triggerHistory_.resize(1);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (const TriggerWave* wave : pending) {
        std::copy(wave->points.begin(), wave->points.begin() + n, frame_.begin());
        FrameSpectrum(frame_.data(), values.data());
        if (mode == 0) {
            TriggerSpectrum& held = triggerHistory_.front();
            for (int k = 0; k < count; ++k) {
                // The held values start at zero and take over each new maximum, so they carry the
                // peak from call to call and from waveform to waveform.
                res_.result[k] = std::max(values[k], held.values[k]);
                held.values[k] = res_.result[k];
            }
            held.id = wave->number;
        } else {
            TriggerSpectrum entry;
            entry.id = wave->number;
            std::copy(values.begin(), values.end(), entry.values.begin());
            // New entries go to the back, so the ones at the front were added first.
            triggerHistory_.push_back(std::move(entry));
        }
    }
    if (mode == 0) {
        ++res_.averagedCount;
    } else {
        // The limit is 0 while no averaging history is set up; at least one entry is kept, so E
        // below cannot be zero.
        const auto limit = static_cast<std::size_t>(std::max(historyLimit_, 1));
        // Surplus entries are dropped from the front, which keeps those added last.
        if (triggerHistory_.size() > limit)
            triggerHistory_.erase(triggerHistory_.begin(),
                                  triggerHistory_.end() - static_cast<std::ptrdiff_t>(limit));
        const auto E = static_cast<int>(triggerHistory_.size());
        if (mode == 1) {
            for (int k = 0; k < count; ++k) {
                double sum = 0.0;
                for (const TriggerSpectrum& entry : triggerHistory_) sum += entry.values[k];
                res_.result[k] = static_cast<float>(sum / E);
            }
        } else {
            // The weights follow from the number of spectra held: with 4 entries each step keeps
            // 0.75 of the running value and adds 0.25 of the next spectrum. The front entry seeds
            // the sum, so later entries weigh more than those between them and the front.
            const double keep = 1.0 - 1.0 / E, take = 1.0 / E;
            std::copy(triggerHistory_.front().values.begin(), triggerHistory_.front().values.begin() + count,
                      res_.result.begin());
            for (int e = 1; e < E; ++e) {
                const std::vector<float>& v = triggerHistory_[e].values;
                for (int k = 0; k < count; ++k)
                    res_.result[k] = static_cast<float>(res_.result[k] * keep + v[k] * take);
            }
        }
        res_.averagedCount = E;
    }
    res_.overall = static_cast<float>(OverallPower(settings_.analysis.window, count, res_.result.data()));
    return 1;
}

// The former display values are dropped first, so values must not point into res_.display, and
// every failure past the guard leaves displayCount at 0.
bool CFft2DSpectrum::ConvertToDisplay(const float* values, int count, double overallValue) {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return false;
    res_.display.clear();
    res_.displayCount = 0;
    res_.displayOverall = 0.0f;
    if (!values || count < 0) return false;
    double ref = 0.0;
    // The reference is required whatever the unit, unlike in ConvertValue.
    if (GetDbReference(&ref) != 0) return false;
    res_.display.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    res_.displayCount = count;
    const SpectrumUnit u{settings_.analysis.unit, settings_.analysis.weighting, settings_.analysis.window,
                         ref, res_.lineSpacing};
    res_.displayOverall =
        static_cast<float>(ConvertPowerLines(values, count, overallValue, u, res_.display.data()));
    return true;
}

double CFft2DSpectrum::ConvertValue(double value, double frequency) {
    SpectrumUnit u{settings_.analysis.unit, settings_.analysis.weighting, settings_.analysis.window, 1.0,
                   0.0};
    // Only dB needs the channel's reference; other units keep 1.0 and so work without a channel. A
    // missing reference gives 0.0.
    if (u.unit == 4 && GetDbReference(&u.dbReference) != 0) return 0.0;
    return ConvertPowerValue(value, frequency, u);
}

int CFft2DSpectrum::GetDbReference(double* out) {
    return AnalysisDbReference(settings_.analysis.channel, out);
}

// Of several equal maxima the lowest line wins. The count is held to the buffer, so the two may
// differ without a read past the end.
int CFft2DSpectrum::FindMaxLine() const {
    const int count = std::min(res_.resultCount, static_cast<int>(res_.result.size()));
    if (count < 1) return -1;
    return static_cast<int>(std::max_element(res_.result.begin(), res_.result.begin() + count) -
                            res_.result.begin());
}

int CFft2DSpectrum::FrequencyToLine(double frequency) const {
    if (res_.displayCount < 1) return -1;
    if (frequency < res_.lineSpacing) return 0;
    if (frequency >= (res_.displayCount - 1) * res_.lineSpacing) return res_.displayCount - 1;
    // The last line whose frequency is not above f.
    int low = 0, high = res_.displayCount - 1;
    // The returns above ensure that low starts at or below the frequency and high above it, and
    // each step keeps that. With 5 lines at 25 Hz and 60 Hz sought, mid 2 raises low to 2, mid 3
    // lowers high to 3, and the loop ends with 2.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (mid * res_.lineSpacing <= frequency)
            low = mid;
        else
            high = mid;
    }
    return low;
}

void CFft2DSpectrum::UpdateDbAdjustReadout() {
    dbPeakLine_ = FindMaxLine();
    // The negative line also makes ApplyDbAdjust do nothing, so an older reference is not written.
    if (dbPeakLine_ < 0) return;
    Fft2DChannel channel;
    const double standard = LookUpChannel(&channel, false) ? channel.info->dBstandard : 0.0;
    // The power that makes the peak read exactly the channel's dB standard.
    newDbReference_ = res_.result[dbPeakLine_] / std::pow(10.0, standard * 0.1);
}

// Writes the value of the last UpdateDbAdjustReadout, without looking at the result again. The
// channel's record and its data-file channel each hold the reference, so both are set to stay
// equal.
void CFft2DSpectrum::ApplyDbAdjust() {
    Fft2DChannel channel;
    if (dbPeakLine_ < 0 || !LookUpChannel(&channel, false)) return;
    channel.info->dBadjust = newDbReference_;
    channel.channel->dBadjust = newDbReference_;
}

void CFft2DSpectrum::UpdateSensitivityReadout() {
    sensitivityPeakLine_ = FindMaxLine();
    newSensitivity_ = 0.0;
    Fft2DChannel channel;
    if (sensitivityPeakLine_ < 0 || !LookUpChannel(&channel, false)) return;
    const double p = res_.result[sensitivityPeakLine_];
    const double root = p > 0.0 ? std::sqrt(p) : 0.0;
    // The channel's sensitivity, reference level and reference kind (1 peak, 2 rms).
    const ChanInfo& info = *channel.info;
    // The root of the peak power is taken as a peak amplitude, and dividing by the root of 2 makes
    // it rms. A power of 4 gives 2 for kind 1 and about 1.414 for kind 2; -1 marks any other kind.
    const double amplitude = info.auxKind == 1 ? root : info.auxKind == 2 ? root / std::sqrt(2.0) : -1.0;
    if (amplitude < 0.0 || info.auxFactor == 0.0) return;
    // Scales the present sensitivity by measured over reference level: amplitude 2, calCoef 10 and
    // auxFactor 4 give 5.
    newSensitivity_ = amplitude * info.calCoef / info.auxFactor;
}

void CFft2DSpectrum::ApplySensitivity() {
    Fft2DChannel channel;
    if (sensitivityPeakLine_ < 0 || !LookUpChannel(&channel, false)) return;
    channel.info->calCoef = newSensitivity_;
}

// Needs no transform, so it skips PrepareTransform and applies the monitoring line limit itself,
// before the result is sized from the line count.
void CFft2DSpectrum::CombineAnalysisFiles(int mode) {
    BusyGuard guard(res_.busy);
    if (!guard.Acquired()) return;
    ClearResult();
    res_.averagedCount = 0;
    Fft2DChannel channel;
    if (!LookUpChannel(&channel, true)) return;
    if ((channel.manager->GetStateFlags() & kStateMonitoring) != 0 &&
        settings_.analysis.lines > kMonitorMaxLines)
        settings_.analysis.lines = kMonitorMaxLines;
    if (settings_.analysis.lines < 1) return;
    SetResultMembers(channel, true);
    const int count = res_.resultCount;
    std::vector<float> combined;
    res_.averagedCount = CombineAnalysisResultFiles(channel.manager, count, mode, &combined);
    // Nothing readable, or a mode the settings do not offer: an empty result.
    if (res_.averagedCount == 0) {
        ClearResult();
        return;
    }
    std::copy(combined.begin(), combined.end(), res_.result.begin());
    // The overall comes from the combined lines, as it does for averaged frames.
    res_.overall = static_cast<float>(OverallPower(settings_.analysis.window, count, res_.result.data()));
}
