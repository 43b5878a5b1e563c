// Computation on demand: each node makes sure its inputs are computed, then computes its own
// array from theirs; the spectrum node drives the tracking step analyser; a result takes the
// counts and arrays of its spectrum node and of the node's inputs. A failed node stays
// uncomputed with what it held before; nodes computed on the way stay computed.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/analysis/node_list.h"
#include "dsp/pulse_edges.h"
#include "dsp/pulse_resampler.h"
#include "dsp/rotation_curve.h"
#include "dsp/tracking_analyzer.h"

namespace {

constexpr int kPulseSmoothing = 5;  // half-width of the pulse-time refinement

// The analyser and the curve helpers take int counts while nodes store 32-bit unsigned ones. A
// count above 2147483647 would turn into a wrong, typically negative, int, so callers test it here
// before they cast.
bool FitsInt(std::uint32_t count) {
    return count <= static_cast<std::uint32_t>(INT_MAX);
}

// Settings words of the packed blocks, taken by value (a packed field cannot bind a reference).
int ClampToInt(std::uint32_t value) {
    // Saturates instead of wrapping: a setting of 4000000000 reaches the analyser as 2147483647,
    // not as a negative number. Zero passes unchanged, and the line count the analyser returns
    // decides whether the setting is usable.
    return FitsInt(value) ? static_cast<int>(value) : INT_MAX;
}

// Lets a node read its input only when that input's array is ready; an unknown id and an
// uncomputed node both give null. The pointer goes into the list itself, so it must not be kept
// across anything that adds or removes nodes.
template <typename Node>
Node* Computed(std::vector<Node>& list, std::int32_t id) {
    const std::int32_t i = IndexOfId(list, id);
    return i >= 0 && list[i].computed ? &list[i] : nullptr;
}

}  // namespace

// Works up the chain by recursion: a scaled signal first needs the signal it scales, a rotation
// signal first needs its edge mask. A node already marked computed returns at once, so a chain
// shared by several analyses is worked out a single time.
bool CAnalysisManager::EnsureSignalNode(std::int32_t id) {
    const std::int32_t i = IndexOfId(signalNodes, id);
    if (i < 0) return false;
    if (signalNodes[i].computed) return true;
    if (!signalNodes[i].defined) return false;
    const SignalNode& n = signalNodes[i];
    bool ok;
    if (n.sourceSignal != -1) {
        // The short-circuit sets the order: the input is computed before the step that reads it,
        // and a failed input stops the chain. The node is looked up again by id instead of relying
        // on an earlier position.
        ok = EnsureSignalNode(n.sourceSignal) && ComputeScaledSignal(signalNodes[IndexOfId(signalNodes, id)]);
    } else if (n.sourceRate == -1) {
        ok = IndexOfId(edgeNodes, n.sourceEdge) >= 0 && EnsureEdgeNode(n.sourceEdge) &&
             ComputeRotationSignal(signalNodes[IndexOfId(signalNodes, id)]);
    } else {
        // A signal from rates at pulse times is not computable.
        ok = false;
    }
    // The flag is set here and not in the Compute steps, which clear it when they start. A failure
    // therefore leaves it false, and the next request tries again.
    if (ok) signalNodes[IndexOfId(signalNodes, id)].computed = true;
    return ok;
}

// An edge node has one of two origins, and a source signal takes precedence over source levels.
// The levels are themselves held in an edge node, which is why this method calls itself for them.
bool CAnalysisManager::EnsureEdgeNode(std::int32_t id) {
    const std::int32_t i = IndexOfId(edgeNodes, id);
    if (i < 0) return false;
    if (edgeNodes[i].computed) return true;
    if (!edgeNodes[i].defined) return false;
    const std::int32_t signal = edgeNodes[i].sourceSignal, levels = edgeNodes[i].sourceLevels;
    bool ok;
    if (signal != -1)
        ok = EnsureSignalNode(signal) && ComputeEdgesFromSignal(edgeNodes[IndexOfId(edgeNodes, id)]);
    else
        ok = IndexOfId(edgeNodes, levels) >= 0 && EnsureEdgeNode(levels) &&
             ComputeEdgesFromLevels(edgeNodes[IndexOfId(edgeNodes, id)]);
    if (ok) edgeNodes[IndexOfId(edgeNodes, id)].computed = true;
    return ok;
}

// Pulse times have a single origin, an edge mask, so a missing or failing edge node fails this
// node as well.
bool CAnalysisManager::EnsurePulseNode(std::int32_t id) {
    const std::int32_t i = IndexOfId(pulseNodes, id);
    if (i < 0) return false;
    if (pulseNodes[i].computed) return true;
    if (!pulseNodes[i].defined) return false;
    const std::int32_t edge = pulseNodes[i].sourceEdge;
    const bool ok = IndexOfId(edgeNodes, edge) >= 0 && EnsureEdgeNode(edge) &&
                    ComputePulseTimes(pulseNodes[IndexOfId(pulseNodes, id)]);
    if (ok) pulseNodes[IndexOfId(pulseNodes, id)].computed = true;
    return ok;
}

// Picks the origin in a fixed order: scaling another rate node, sampling a signal at pulse times,
// then deriving rates from pulse intervals. Besides the values it records in positions the pulse
// node whose times belong to them; the spectrum step finds the time axis through that id.
bool CAnalysisManager::EnsureRateNode(std::int32_t id) {
    std::int32_t i = IndexOfId(rateNodes, id);
    if (i < 0) return false;
    if (rateNodes[i].computed) return true;
    // Nodes with an external id are not computed on demand. They are usable only when their
    // computed flag is already set, which the line before has tested.
    if (!rateNodes[i].defined || rateNodes[i].externalId != -1) return false;
    const RateNode n = rateNodes[i];
    bool ok = false;
    std::int32_t positions = -1;
    if (n.sourceRate != -1) {
        ok = EnsureRateNode(n.sourceRate) && ComputeScaledRates(rateNodes[IndexOfId(rateNodes, id)]);
        // Scaling changes the values but not where they lie, so the pulse node is inherited from
        // the source rates. It can be read only after the source is computed, because that is when
        // its own positions are filled in.
        if (ok) positions = rateNodes[IndexOfId(rateNodes, n.sourceRate)].positions;
    } else if (n.samplePulses != -1 && n.sourceSignal != -1) {
        ok = EnsurePulseNode(n.samplePulses) && EnsureSignalNode(n.sourceSignal) &&
             ComputeRatesAtPulses(rateNodes[IndexOfId(rateNodes, id)]);
        positions = n.samplePulses;
    } else if (n.intervalPulses != -1 && n.fromIntervals) {
        ok = EnsurePulseNode(n.intervalPulses) &&
             ComputeRatesFromIntervals(rateNodes[IndexOfId(rateNodes, id)]);
        positions = n.intervalPulses;
    }
    if (!ok) return false;
    i = IndexOfId(rateNodes, id);
    // Positions are stored before the flag, so a node marked computed here also names its time
    // axis.
    rateNodes[i].positions = positions;
    rateNodes[i].computed = true;
    return true;
}

// Gathers the inputs and hands over to ComputeSpectrumNode, ignoring the inputs' return values. A
// failed input is thus not fatal at this stage: the analyser runs with what is ready, and
// ComputeResult later refuses a result for which an input it reports was named but not computed.
bool CAnalysisManager::EnsureSpectrumNode(std::int32_t id) {
    std::int32_t i = IndexOfId(spectrumNodes, id);
    if (i < 0) return false;
    if (spectrumNodes[i].computed) return true;
    if (!spectrumNodes[i].defined) return false;
    const SpectrumNode& n = spectrumNodes[i];
    // The input ids are copied out before the Ensure calls, so the calls do not depend on a
    // reference into the node list.
    const std::int32_t signalInputs[] = {n.rotationSpeed, n.stepCurve, n.analysis, n.analysis2};
    const std::int32_t edge = n.rotationEdges, aux = n.auxPulses,
                       rates[] = {n.stepRates, n.resampled, n.resampled2};
    // In the order of the inputs; a missing input simply stays uncomputed.
    EnsureSignalNode(signalInputs[0]);
    EnsureEdgeNode(edge);
    EnsurePulseNode(aux);
    EnsureSignalNode(signalInputs[1]);
    EnsureRateNode(rates[0]);
    EnsureSignalNode(signalInputs[2]);
    EnsureSignalNode(signalInputs[3]);
    EnsureRateNode(rates[1]);
    EnsureRateNode(rates[2]);
    i = IndexOfId(spectrumNodes, id);
    return ComputeSpectrumNode(spectrumNodes[i]);
}

// Multiplies in double and rounds once to float. The output has the rate and length of its source,
// so sample i of both belongs to the same instant.
bool CAnalysisManager::ComputeScaledSignal(SignalNode& node) {
    node.computed = false;
    const SignalNode* in = Computed(signalNodes, node.sourceSignal);
    if (in == nullptr || !Affordable(in->sampleCount, sizeof(float))) return false;
    std::vector<float> out(in->sampleCount);
    for (std::uint32_t i = 0; i < in->sampleCount; ++i)
        out[i] = static_cast<float>(static_cast<double>(in->samples[i]) * node.factor);
    node.sampleRate = in->sampleRate;
    node.sampleCount = in->sampleCount;
    // The pointer is taken after the move, because only then does owned hold the new array.
    // Reversing the two lines would leave samples pointing at the replaced buffer.
    node.owned = std::move(out);
    node.samples = node.owned.data();
    return true;
}

// Turns an edge mask into a speed signal in three steps: a rate at each curve point, optional
// smoothing over turns, then interpolation onto the mask's own sample grid. The result has the
// mask's rate and length and can be read side by side with the channel the edges came from.
bool CAnalysisManager::ComputeRotationSignal(SignalNode& node) {
    node.computed = false;
    const EdgeNode* edges = Computed(edgeNodes, node.sourceEdge);
    if (!node.fromEdges || edges == nullptr || !FitsInt(edges->sampleCount) ||
        !Affordable(edges->sampleCount, sizeof(float)))
        return false;
    const int count = static_cast<int>(edges->sampleCount);
    std::vector<double> times;
    std::vector<float> rates;
    // The pulses per turn are passed for the points per turn as well, so the curve gets one point
    // per pulse; ComputePulseTimes passes two separate numbers to the same function.
    const int n = CalcRotationCurve(&times, &rates, node.pulsesPerTurn, node.pulsesPerTurn, edges->sampleRate,
                                    count, edges->mask, true, kPulseSmoothing);
    if (n < 0) return false;
    std::vector<float> smoothed(n);
    // The smoothing width is given in turns and converted to curve points: 0.5 turns at 60 pulses
    // per turn is 30 points. The cast drops fractions, and with smoothing off the width is 0.
    SmoothCentred(smoothed.data(), rates.data(), n, 0, n,
                  node.smooth ? static_cast<int>(node.smoothTurns * node.pulsesPerTurn) : 0);
    std::vector<float> grid;
    if (!InterpolateCurveToGrid(&grid, edges->sampleRate, count, node.pulsesPerTurn, n, smoothed.data(),
                                times.data()))
        return false;
    node.sampleRate = edges->sampleRate;
    node.sampleCount = edges->sampleCount;
    node.owned = std::move(grid);
    node.samples = node.owned.data();
    ++counts.rotationCurves;
    return true;
}

// Finds the times of evenly spaced angle points from the edge mask. Only the times are kept; the
// rates that come with them are dropped, and ComputeRatesAtPulses derives its own from the times.
bool CAnalysisManager::ComputePulseTimes(PulseNode& node) {
    node.computed = false;
    const EdgeNode* edges = Computed(edgeNodes, node.sourceEdge);
    // Written as negated comparisons so that a NaN setting is refused along with zero and negative
    // ones. The pulses per turn are a divisor below.
    if (edges == nullptr || !FitsInt(edges->sampleCount) || !(node.pointsPerTurn > 0.0f) ||
        !(node.pulsesPerTurn > 0.0f))
        return false;
    // The angle points per turn come from settings: their number is checked before it sizes
    // anything.
    std::uint64_t marks = 0;
    for (std::uint32_t i = 0; i < edges->sampleCount; ++i) marks += edges->mask[i] != 0;
    // With 601 marks, 60 pulses and 360 points per turn this is 600 * 360 / 60 + 1 = 3601 points.
    // The count becomes a double before 1 is subtracted, so a mask without marks gives -1 and not
    // a huge unsigned number.
    const double points = (static_cast<double>(marks) - 1.0) * node.pointsPerTurn / node.pulsesPerTurn + 1.0;
    // The bound of 1e18 is tested before the cast, since converting a double too large for 64 bits
    // is undefined. Each point is budgeted at 20 bytes, two doubles and a float: the 3601 points
    // above ask for 72020 bytes.
    if (points > 0.0 && !(points < 1e18 &&
                          Affordable(static_cast<std::uint64_t>(points), 2 * sizeof(double) + sizeof(float))))
        return false;
    std::vector<double> times;
    std::vector<float> rates;
    const int n = CalcRotationCurve(&times, &rates, node.pointsPerTurn, node.pulsesPerTurn, edges->sampleRate,
                                    static_cast<int>(edges->sampleCount), edges->mask, true, kPulseSmoothing);
    if (n < 0) return false;
    node.owned = std::move(times);
    node.times = node.owned.data();
    node.timeCount = static_cast<std::uint32_t>(n);
    ++counts.pulseTimes;
    return true;
}

// Sets values and count only; EnsureRateNode adds the positions from the source node.
bool CAnalysisManager::ComputeScaledRates(RateNode& node) {
    node.computed = false;
    const RateNode* in = Computed(rateNodes, node.sourceRate);
    if (in == nullptr) return false;
    std::vector<float> out(in->valueCount);
    for (std::uint32_t i = 0; i < in->valueCount; ++i)
        out[i] = static_cast<float>(static_cast<double>(in->values[i]) * node.factor);
    node.valueCount = in->valueCount;
    node.owned = std::move(out);
    node.values = node.owned.data();
    return true;
}

// Reads a signal at the times of a pulse node, giving one value per time. Both inputs must be
// computed, which EnsureRateNode sees to before it calls this.
bool CAnalysisManager::ComputeRatesAtPulses(RateNode& node) {
    node.computed = false;
    const PulseNode* pulses = Computed(pulseNodes, node.samplePulses);
    const SignalNode* signal = Computed(signalNodes, node.sourceSignal);
    // At least two times are needed, as a single time has no interval from which a rate could
    // follow.
    if (pulses == nullptr || signal == nullptr || pulses->timeCount < 2 || !FitsInt(pulses->timeCount) ||
        !FitsInt(signal->sampleCount))
        return false;
    const int n = static_cast<int>(pulses->timeCount);
    std::vector<float> rates;
    // These local rates serve the resampler only; what the node keeps are the signal's values at
    // the pulse times.
    PointRates(&rates, n, pulses->times);
    CPulseResampler resampler;
    resampler.SetSignal(signal->sampleRate, static_cast<int>(signal->sampleCount), signal->samples);
    resampler.SetPulseTimes(n, pulses->times, rates.data());
    std::vector<float> values;
    // Any other count fails the node: value i is later paired with time i of the pulse node, so a
    // shorter or longer array would shift or lose that pairing.
    if (resampler.Resample(&values) != n) return false;
    node.owned = std::move(values);
    node.values = node.owned.data();
    node.valueCount = static_cast<std::uint32_t>(n);
    ++counts.rates;
    return true;
}

// Derives rates from the spacing of the pulse times alone, without a signal. The output has as
// many values as the pulse node has times, so both can be read with one index.
bool CAnalysisManager::ComputeRatesFromIntervals(RateNode& node) {
    node.computed = false;
    const PulseNode* pulses = Computed(pulseNodes, node.intervalPulses);
    if (!node.fromIntervals || pulses == nullptr || !FitsInt(pulses->timeCount)) return false;
    const int n = static_cast<int>(pulses->timeCount);
    std::vector<float> rates;
    if (PulseIntervalsToRates(&rates, node.pointsPerTurn, n, pulses->times) < 0) return false;
    std::vector<float> out(n);
    // The width follows the points per turn of the time axis, so the same number of turns is
    // smoothed at any angular resolution: 0.25 turns at 360 points per turn is 90 points.
    SmoothCentred(out.data(), rates.data(), n, 0, n,
                  node.smooth ? static_cast<int>(node.smoothTurns * node.pointsPerTurn) : 0);
    node.owned = std::move(out);
    node.values = node.owned.data();
    node.valueCount = static_cast<std::uint32_t>(n);
    ++counts.rates;
    return true;
}

// Marks the edges of an analogue channel by level, edge and polarity. The mask has one byte per
// sample and keeps the channel's rate and length, on which the rotation curve and the pulse times
// rely.
bool CAnalysisManager::ComputeEdgesFromSignal(EdgeNode& node) {
    node.computed = false;
    const SignalNode* in = Computed(signalNodes, node.sourceSignal);
    if (in == nullptr || !FitsInt(in->sampleCount) || !Affordable(in->sampleCount, 2)) return false;
    std::vector<std::uint8_t> mask;
    if (MakeEdgeMaskFromSignal(&mask, node.edges.level, static_cast<int>(node.edges.edge),
                               static_cast<int>(node.edges.polarity), static_cast<int>(in->sampleCount),
                               in->samples) < 0)
        return false;
    node.sampleRate = in->sampleRate;
    node.sampleCount = in->sampleCount;
    node.owned = std::move(mask);
    node.mask = node.owned.data();
    ++counts.edgeMasks;
    return true;
}

// Here the input's mask array holds the sampled digital levels and the output's holds the edges
// found in them, so one node type serves both stages. Which of the two an array contains depends
// on the node's place in the chain.
bool CAnalysisManager::ComputeEdgesFromLevels(EdgeNode& node) {
    node.computed = false;
    const EdgeNode* in = Computed(edgeNodes, node.sourceLevels);
    if (in == nullptr || !FitsInt(in->sampleCount) || !Affordable(in->sampleCount, 1)) return false;
    // Falling edges when the graph asked for them, rising edges otherwise.
    const int edge = node.bitEdges.edgeMode == 1 ? 1 : 0;
    std::vector<std::uint8_t> mask;
    if (MarkPulseEdges(&mask, edge, 0, static_cast<int>(in->sampleCount), in->mask) < 0) return false;
    node.sampleRate = in->sampleRate;
    node.sampleCount = in->sampleCount;
    node.owned = std::move(mask);
    node.mask = node.owned.data();
    ++counts.edgeMasks;
    return true;
}

bool CAnalysisManager::ComputeSpectrumNode(SpectrumNode& node) {
    if (node.computed) return true;
    if (!node.defined) return false;
    // The analyser embeds a transform of 32768 points: it lives on the heap, not the stack.
    auto analyzer = std::make_unique<CTrackingAnalyzer>();
    // The memory limit checks are estimates made beforehand, and an allocation during the run can
    // still fail. That is turned into an ordinary failure; the node is not marked computed,
    // because the flag is the last thing the run sets on it.
    try {
        return RunSpectrumNode(node, *analyzer);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Sets up the analyser from the node's settings, feeds it the inputs that are computed, sizes the
// output from its line and step counts, and moves the finished arrays into the node. Line and step
// counts are known only after settings and inputs are in, so the order of the sections matters.
bool CAnalysisManager::RunSpectrumNode(SpectrumNode& node, CTrackingAnalyzer& a) {
    const FftParams& fft = node.fft;
    const OrderParams& order = node.order;
    const bool orders = order.orderAnalysis != 0;
    const bool angleDomain = orders && order.orderKind == 1;
    a.pointsPerTurn = node.scale;
    // The line mode takes effect at the next frame setting, so it goes first.
    a.SetLineMode(static_cast<int>(fft.lineMode));
    const int frameLines = a.SetFrame(ClampToInt(fft.frameSize), fft.overlap);
    // In the angle domain a frame without lines is accepted, because the line count then comes
    // from SetOrderFrame below.
    if (frameLines < 1 && !angleDomain) return false;
    if (!a.SetWindow(static_cast<int>(fft.windowKind), fft.windowParam1, fft.windowParam2, fft.windowParam3))
        return false;
    a.SetAveraging(node.averaging);
    a.SetWeighting(static_cast<int>(fft.weighting));
    // The resampled inputs are handed over with this factor; a maximum order of 50 gives 128.
    const float K = angleDomain ? order.maxOrder * 2.56f : 1.0f;

    const SignalNode* analysis = Computed(signalNodes, node.analysis);
    const RateNode* resampled = Computed(rateNodes, node.resampled);
    int first = -1, last = -1;
    const FrequencyLimits& limits = node.limits;
    if (analysis != nullptr && analysis->sampleRate > 0.0f) {
        const double fs = analysis->sampleRate;
        if (limits.low >= 0.0f) first = static_cast<int>(std::ceil(limits.low / fs * fft.frameSize));
        if (limits.high >= 0.0f) last = static_cast<int>(std::floor(limits.high / fs * fft.frameSize));
    }
    if (resampled != nullptr || (orders && order.orderKind == 0)) {
        first = limits.low >= 0.0f ? static_cast<int>(std::ceil(order.orderResolution * limits.low)) : -1;
        last = limits.high >= 0.0f ? static_cast<int>(std::floor(order.orderResolution * limits.high)) : -1;
    }
    a.SetLineRange(first, last, limits.limitToMaxOrder != 0);

    const StepParams& step = node.step;
    a.SetStepSource(static_cast<int>(step.stepSource));
    a.SetStepAxis(static_cast<int>(step.stepAxis));
    a.SetStepOptions(static_cast<int>(step.blockAlign), static_cast<int>(step.blockOffsetUnit),
                     step.blockOffset);
    a.SetStepRange(static_cast<float>(step.start), static_cast<float>(step.end),
                   static_cast<float>(step.step), static_cast<int>(step.stepMode));

    // From here on an input that is absent, uncomputed or too long for an int is left out without
    // an error. Whether the rest suffices shows in the line and step counts further down.
    if (const SignalNode* s = Computed(signalNodes, node.rotationSpeed); s && FitsInt(s->sampleCount))
        a.SetRotationSpeed(s->sampleRate, static_cast<int>(s->sampleCount), s->samples);
    if (const PulseNode* p = Computed(pulseNodes, node.auxPulses); p && FitsInt(p->timeCount))
        a.SetPulseTimes(static_cast<int>(p->timeCount), p->times, p->pulsesPerTurn);
    // Cleared first so that a run without a step curve does not keep pointers of an earlier one.
    // The pointers set below borrow the input nodes' arrays and are good only as long as those
    // nodes live.
    node.curveCount = 0;
    node.curveRate = 0.0f;
    node.curveTimes = nullptr;
    node.curveValues = nullptr;
    // An evenly sampled curve is described by its rate and has no times. A curve from rates is the
    // opposite, with times and a rate of 0. If both inputs are ready, the rates come second and
    // replace the signal.
    if (const SignalNode* s = Computed(signalNodes, node.stepCurve); s && FitsInt(s->sampleCount)) {
        a.SetStepCurve(s->sampleRate, static_cast<int>(s->sampleCount), s->samples);
        node.curveCount = s->sampleCount;
        node.curveRate = s->sampleRate;
        node.curveValues = s->samples;
    }
    if (const RateNode* r = Computed(rateNodes, node.stepRates); r && FitsInt(r->valueCount)) {
        // The values carry no times of their own, so they are used only when the pulse node they
        // refer to is ready and has a time for each of them.
        if (const PulseNode* p = Computed(pulseNodes, r->positions); p && p->timeCount >= r->valueCount) {
            a.SetStepCurveFromRates(static_cast<int>(r->valueCount), p->times, r->values);
            node.curveCount = r->valueCount;
            node.curveRate = 0.0f;
            node.curveTimes = p->times;
            node.curveValues = r->values;
        }
    }
    if (analysis != nullptr && FitsInt(analysis->sampleCount))
        a.SetAnalysisSignal(analysis->sampleRate, static_cast<int>(analysis->sampleCount), analysis->samples);
    if (const SignalNode* s = Computed(signalNodes, node.analysis2); s && FitsInt(s->sampleCount))
        a.SetSecondSignal(s->sampleRate, static_cast<int>(s->sampleCount), s->samples);
    auto resampledInput = [&](const RateNode* r, bool second) {
        if (r == nullptr || !FitsInt(r->valueCount)) return;
        const PulseNode* p = Computed(pulseNodes, r->positions);
        // The values go with the pulse node's times: never more values than times.
        if (p == nullptr || p->timeCount < r->valueCount) return;
        if (second)
            a.SetSecondResampledSignal(static_cast<int>(r->valueCount), p->times, r->values, K,
                                       r->sampleRate);
        else
            a.SetResampledAnalysisSignal(static_cast<int>(r->valueCount), p->times, r->values, K,
                                         r->sampleRate);
    };
    resampledInput(resampled, false);
    resampledInput(Computed(rateNodes, node.resampled2), true);

    int lineCount;
    if (!orders)
        lineCount = frameLines;
    else if (order.orderKind == 0)
        lineCount = a.SetOrderAnalysis(ClampToInt(order.orderResolution), order.maxOrder,
                                       ClampToInt(order.orderWidth), static_cast<int>(order.reserved));
    else
        lineCount = a.SetOrderFrame(ClampToInt(order.orderResolution), order.maxOrder);
    // Steps can be built only for a valid analysis, so the line count is tested first; both counts
    // must be at least 1 before they are multiplied as unsigned numbers.
    if (lineCount < 1) return false;
    const int stepCount = a.BuildStepTable();
    if (stepCount < 1) return false;
    // Widened before multiplying: 16385 lines by 200000 steps are 3277000000 cells, more than an
    // int holds. As floats they need about 13.1 GB, which the default limit of 2 GiB refuses.
    const std::uint64_t cells = static_cast<std::uint64_t>(lineCount) * static_cast<std::uint64_t>(stepCount);
    // Order kind 0 is computed by ComputeStepOrders, which fills a float array, so its output is
    // real even if complex output was asked for.
    const bool complex = node.complexOutput != 0 && !(orders && order.orderKind == 0);
    // The second test covers the per-step arrays at 24 bytes a step: a double for the time and
    // four 4-byte entries for value, overall, status and valid lines.
    if (!Affordable(cells, complex ? sizeof(CComplex) : sizeof(float)) ||
        !Affordable(stepCount, sizeof(double) + 4 * sizeof(std::uint32_t)))
        return false;

    std::vector<double> stepTimes(stepCount);
    std::vector<float> stepValues(stepCount), overalls(stepCount);
    std::vector<std::uint32_t> status(stepCount), validLines;
    std::vector<float> spectra;
    std::vector<CComplex> complexSpectra;
    if (orders) validLines.resize(stepCount);
    // Just one of the two arrays is sized, and it must match the call chosen below, as the
    // analyser writes through bare pointers. The other stays empty and reaches the result as null.
    if (complex)
        complexSpectra.resize(cells);
    else
        spectra.resize(cells);
    if (!orders) {
        if (complex)
            a.ComputeStepSpectraComplex(complexSpectra.data(), overalls.data(), status.data());
        else
            a.ComputeStepSpectra(spectra.data(), overalls.data(), status.data());
    } else if (order.orderKind == 0) {
        a.ComputeStepOrders(spectra.data(), overalls.data(), status.data(), validLines.data());
    } else if (complex) {
        a.ComputeStepOrderSpectraComplex(complexSpectra.data(), overalls.data(), status.data(),
                                         validLines.data());
    } else {
        a.ComputeStepOrderSpectra(spectra.data(), overalls.data(), status.data(), validLines.data());
    }
    a.GetStepTable(stepTimes.data(), stepValues.data());

    // No step after this point can fail, so the node takes over all arrays together and is marked
    // computed last.
    node.lineCount = static_cast<std::uint32_t>(lineCount);
    node.stepCount = static_cast<std::uint32_t>(stepCount);
    node.spectra = std::move(spectra);
    node.complexSpectra = std::move(complexSpectra);
    node.stepTimes = std::move(stepTimes);
    node.stepValues = std::move(stepValues);
    node.stepOveralls = std::move(overalls);
    node.stepStatus = std::move(status);
    node.stepValidLines = std::move(validLines);
    node.computed = true;
    ++counts.spectra;
    return true;
}

namespace {

// An empty vector may return a non-null data pointer; this makes an absent array plainly null for
// whoever reads the result.
template <typename T>
const T* DataOrNull(const std::vector<T>& v) {
    return v.empty() ? nullptr : v.data();
}

}  // namespace

// Copies counts and pointers, not arrays: the result borrows from the spectrum node and its inputs
// and must not be read after they are released. An input that is named but not computed fails the
// result, even though the spectrum itself was computed without it.
bool CAnalysisManager::ComputeResult(TrackingResult& r) {
    r.computed = 0;
    const SpectrumNode* s = Computed(spectrumNodes, r.spectrumNodeId);
    if (s == nullptr) return false;
    r.lineCount = s->lineCount;
    r.stepCount = s->stepCount;
    r.spectra = DataOrNull(s->spectra);
    r.complexSpectra = DataOrNull(s->complexSpectra);
    r.stepOveralls = DataOrNull(s->stepOveralls);
    r.stepStatus = DataOrNull(s->stepStatus);
    r.stepValidLines = DataOrNull(s->stepValidLines);
    r.complexOutput = s->complexOutput != 0 ? 1 : 0;
    // The rotation signal takes precedence; the edge mask is reported only when no speed signal is
    // named.
    if (s->rotationSpeed != -1) {
        const SignalNode* n = Computed(signalNodes, s->rotationSpeed);
        if (n == nullptr) return false;
        r.rotationCount = static_cast<std::int32_t>(n->sampleCount);
        r.rotationRate = n->sampleRate;
        r.rotationSpeed = n->samples;
    } else if (s->rotationEdges != -1) {
        const EdgeNode* n = Computed(edgeNodes, s->rotationEdges);
        if (n == nullptr) return false;
        r.rotationEdgeCount = static_cast<std::int32_t>(n->sampleCount);
        r.rotationEdgeRate = n->sampleRate;
        r.rotationEdges = n->mask;
    }
    // The curve comes from what the spectrum run recorded, not from the input nodes, so it is the
    // curve the steps were really built on. Without one the count is 0 and the pointers are null.
    r.curveCount = s->curveCount;
    r.curveRate = s->curveRate;
    r.curveTimes = s->curveTimes;
    r.curveValues = s->curveValues;
    r.stepTableCount = static_cast<std::int32_t>(s->stepCount);
    r.stepTimes = DataOrNull(s->stepTimes);
    r.stepValues = DataOrNull(s->stepValues);
    if (s->analysis != -1) {
        const SignalNode* n = Computed(signalNodes, s->analysis);
        if (n == nullptr) return false;
        r.analysisCount = static_cast<std::int32_t>(n->sampleCount);
        r.analysisRate = n->sampleRate;
        r.analysisSamples = n->samples;
    }
    if (s->analysis2 != -1) {
        const SignalNode* n = Computed(signalNodes, s->analysis2);
        if (n == nullptr) return false;
        r.analysisCount = static_cast<std::int32_t>(n->sampleCount);
        r.analysisRate = n->sampleRate;
        r.analysisSamples2 = n->samples;
    }
    if (s->resampled != -1) {
        const RateNode* n = Computed(rateNodes, s->resampled);
        if (n == nullptr) return false;
        r.resampledCount = static_cast<std::int32_t>(n->valueCount);
        r.resampledValues = n->values;
    }
    if (s->resampled2 != -1) {
        const RateNode* n = Computed(rateNodes, s->resampled2);
        if (n == nullptr) return false;
        r.resampledCount = static_cast<std::int32_t>(n->valueCount);
        r.resampledValues2 = n->values;
    }
    return true;
}

// The top of the chain: computes the spectrum node with everything below it, then fills the result
// from it. The flag is set only after both succeed, so a partly filled result is never marked
// computed.
bool CAnalysisManager::EnsureResult(std::int32_t id) {
    const std::int32_t i = FindResult(id);
    if (i < 0) return false;
    if (results[i].computed) return true;
    if (!results[i].hasSpectrumNode || results[i].spectrumNodeId == -1) return false;
    if (!EnsureSpectrumNode(results[i].spectrumNodeId)) return false;
    if (!ComputeResult(results[i])) return false;
    results[i].computed = 1;
    return true;
}
