/*
 * Computes correlation and coherence on recorded channels, for one frame at a time or averaged
 * over a time range. Each computation takes the busy flag, clears the result, looks up the
 * channels, turns times into sample indices and sets the engine; only then does it shape and fill
 * the result, so a return at any step after the clear leaves count 0. The lookup must precede
 * reading the frame size, which it can lower in the settings while monitoring.
 */
#include "graph/crosschannel/crosschannel_compute.h"

#include <algorithm>
#include <cmath>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/corr_settings.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

namespace {

double PeriodOf(const AnalysisChannel& channel) {
    return RateToPeriodMs(channel.channel->samplingRate);
}

// Compared exactly: frames are counted in samples and the result has one step, so both channels
// must share one time grid.
bool SameRate(const AnalysisChannel& a, const AnalysisChannel& b) {
    return a.channel->samplingRate == b.channel->samplingRate;
}

bool FrameCentred() {
    return GetGraphAppSettings().analysisFramePos == 1;
}

}  // namespace

// With a period of 0.5 ms, t = 100 and n = 64 the frame starts at sample 200, or at 168 when
// centred. On false, start is left untouched.
bool AnalysisFrameStart(const AnalysisChannel& channel, double t, int n, bool centred, int* start) {
    const double p = PeriodOf(channel);
    // Written as a negated comparison so that a NaN period is refused too.
    if (!(p > 0.0) || n <= 0) return false;
    long long s = RoundToInt(t / p);
    if (centred) s -= n / 2;
    // At least one sample must follow the frame: a start of 200 with n = 64 needs 265 samples, and
    // 264 are refused.
    if (s < 0 || s + n >= channel.data->dtCount) return false;
    *start = static_cast<int>(s);
    return true;
}

// Both ends are rounded to samples, ordered, then clamped. With a period of 0.5 ms, 30 to 10 ms
// gives samples 60 and 20; a channel of 50 samples clamps that to 20 .. 49, so lo is 20 and count
// 30.
bool AnalysisRange(const AnalysisChannel& channel, double from, double to, int* lo, int* count) {
    const double p = PeriodOf(channel);
    if (!(p > 0.0)) return false;
    const int i1 = RoundToInt(from / p);
    const int i2 = RoundToInt(to / p);
    const int low = std::max(std::min(i1, i2), 0);
    const int high = std::min(std::max(i1, i2), channel.data->dtCount - 1);
    // Negative when the range lies wholly outside the data, zero when a single sample is left.
    if (high - low <= 0) return false;
    *lo = low;
    *count = high - low + 1;
    return true;
}

// ---- correlation

bool CCorrelationComputation::LookUpChannels(AnalysisChannel* a, AnalysisChannel* b) {
    if (!LookUpAnalysisChannel(settings_.channelA, true, a)) return false;
    if (cross_) {
        if (!LookUpAnalysisChannel(settings_.channelB, true, b) || !SameRate(*a, *b)) return false;
    } else {
        *b = *a;
    }
    // This writes to the settings themselves, so the lowered length stays in force after the call.
    if ((a->manager->GetStateFlags() & kStateMonitoring) != 0 && settings_.frameLength > kMonitorMaxFrame)
        settings_.frameLength = kMonitorMaxFrame;
    return true;
}

bool CCorrelationComputation::Configure(int n) {
    if (engine_.SetFrame(n, static_cast<float>(settings_.batchAveraging.overlap)) < 0) return false;
    return engine_.SetWindow(kFftWindowRectangular, 0.0f, 0.0f, 0.0f);
}

// Needs result_.count to hold the frame length already, and must run once per computed result,
// since it scales in place.
void CCorrelationComputation::ScaleToCoefficients() {
    // The engine divides by the frame length once more than a coefficient does.
    const auto n = static_cast<float>(result_.count);
    for (float& v : result_.values) v *= n;
}

void CCorrelationComputation::ComputeFrame(double t) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    result_.Clear();
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return;
    const int n = settings_.frameLength;
    int sa = 0, sb = 0;
    if (!AnalysisFrameStart(a, t, n, FrameCentred(), &sa) ||
        !AnalysisFrameStart(b, t, n, FrameCentred(), &sb))
        return;
    if (!Configure(n)) return;
    result_.values.assign(static_cast<std::size_t>(n), 0.0f);
    result_.count = n;
    result_.step = PeriodOf(a);
    const float* x = a.data->Values() + sa;
    if (cross_) {
        engine_.CrossCorrelation(result_.values.data(), x, b.data->Values() + sb);
    } else {
        engine_.AutoCorrelation(result_.values.data(), x);
    }
    ScaleToCoefficients();
}

void CCorrelationComputation::ComputeAveraged(int kind, double from, double to) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    result_.Clear();
    result_.averagedFrameCount = 0;
    AnalysisChannel a, b;
    if (!LookUpChannels(&a, &b)) return;
    int loA = 0, countA = 0, loB = 0, countB = 0;
    if (!AnalysisRange(a, from, to, &loA, &countA) || !AnalysisRange(b, from, to, &loB, &countB)) return;
    const int n = settings_.frameLength;
    if (kind != 1 || !Configure(n)) return;
    // Channel B is read no further than it holds.
    const int count = std::min(countA, countB);
    // Counted with the frame size and overlap that Configure has just set; a range too short for
    // one frame ends here without a result.
    const int frames = engine_.CountFrames(count);
    if (frames == 0) return;
    result_.values.assign(static_cast<std::size_t>(n), 0.0f);
    result_.count = n;
    result_.step = PeriodOf(a);
    result_.averagedFrameCount = frames;
    const float* x = a.data->Values() + loA;
    if (cross_) {
        engine_.AveragedCrossCorrelation(result_.values.data(), count, x, b.data->Values() + loB, kind, -1);
    } else {
        engine_.AveragedAutoCorrelation(result_.values.data(), count, x, kind, -1);
    }
    ScaleToCoefficients();
}

// ---- coherence

int CCoherenceComputation::FrameSize() const {
    // 400 lines give 1024 samples; 401 give 1026.56, cut to 1026.
    return static_cast<int>(settings_.analysis.lines * 2.56);
}

bool CCoherenceComputation::LookUpChannels(AnalysisChannel* response, AnalysisChannel* input) {
    if (!LookUpAnalysisChannel(settings_.analysis.channel, true, response) ||
        !LookUpAnalysisChannel(settings_.analysis.inputChannel, true, input) || !SameRate(*response, *input))
        return false;
    if ((response->manager->GetStateFlags() & kStateMonitoring) != 0 &&
        settings_.analysis.lines > kMonitorMaxLines)
        settings_.analysis.lines = kMonitorMaxLines;
    // Zero lines would give an empty frame and a division by zero in SetResultShape.
    return settings_.analysis.lines > 0;
}

bool CCoherenceComputation::Configure(int n, int overlap) {
    if (engine_.SetFrame(n, static_cast<float>(overlap)) < 0) return false;
    const int kind = settings_.analysis.window;
    // The parameter is a percentage, 5 becoming 0.05, and is passed on for the exponential window
    // only.
    const float c = kind == kFftWindowExponential ? settings_.analysis.windowParam * 0.01f : 0.0f;
    return engine_.SetWindow(kind, c, 0.0f, 0.0f);
}

// The values have room for all n bins the engine writes, while count covers only the lines and the
// zero bin. The factor 0.390625 is 1 / 2.56, so the step is rate / N: 2560 Hz and 400 lines give
// 2.5 Hz, and the last of the 401 points lies at 1000 Hz.
void CCoherenceComputation::SetResultShape(const AnalysisChannel& response, int n) {
    const int lines = settings_.analysis.lines;
    result_.values.assign(static_cast<std::size_t>(n), 0.0f);
    result_.count = lines + 1;
    result_.step = response.channel->samplingRate * 0.390625 / lines;
}

void CCoherenceComputation::ComputeFrame(double t) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    result_.Clear();
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) return;
    const int n = FrameSize();
    int sr = 0, si = 0;
    if (!AnalysisFrameStart(response, t, n, FrameCentred(), &sr) ||
        !AnalysisFrameStart(input, t, n, FrameCentred(), &si))
        return;
    if (!Configure(n, settings_.rangeAveraging.overlap)) return;
    SetResultShape(response, n);
    const float* r = AnalysisSamples(response, settings_.acOff == 0, dcCutFilter_, responseFiltered_);
    const float* i = AnalysisSamples(input, settings_.inputAcOff == 0, dcCutFilter_, inputFiltered_);
    // The engine takes the input before the response, the reverse of the lookup order.
    engine_.Coherence(result_.values.data(), i + si, r + sr);
    // The sample pointers may refer to these buffers, so they are emptied only after the engine
    // has read them.
    responseFiltered_ = {};
    inputFiltered_ = {};
}

void CCoherenceComputation::ComputeAveraged(int kind, double from, double to) {
    BusyGuard guard(result_.busy);
    if (!guard.Acquired()) return;
    result_.Clear();
    result_.averagedFrameCount = 0;
    AnalysisChannel response, input;
    if (!LookUpChannels(&response, &input)) return;
    int loR = 0, countR = 0, loI = 0, countI = 0;
    if (!AnalysisRange(response, from, to, &loR, &countR) || !AnalysisRange(input, from, to, &loI, &countI))
        return;
    const int n = FrameSize();
    if ((kind != 1 && kind != 2) || !Configure(n, settings_.rangeAveraging.overlap)) return;
    // Equal rates give both channels the same first sample, but their lengths may differ, so the
    // shorter count bounds both reads.
    const int count = std::min(countR, countI);
    const int frames = engine_.CountFrames(count);
    if (frames == 0) return;
    SetResultShape(response, n);
    result_.averagedFrameCount = frames;
    const float* r = AnalysisSamples(response, settings_.acOff == 0, dcCutFilter_, responseFiltered_);
    const float* i = AnalysisSamples(input, settings_.inputAcOff == 0, dcCutFilter_, inputFiltered_);
    engine_.AveragedCoherence(result_.values.data(), count, i + loI, r + loR, kind, -1);
    responseFiltered_ = {};
    inputFiltered_ = {};
}
