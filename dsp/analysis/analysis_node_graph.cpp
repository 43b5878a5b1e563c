// The analysis manager's node graph: identity, find-or-create with the uses it adds to inputs,
// release in order, the nodes that wrap sources, and the translation of a condition into nodes.
#include <cmath>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/analysis/node_list.h"

// Turns a tracking condition into a graph of shared intermediate arrays and takes that graph apart
// again. ResolveCondition lets ObtainNodes wrap the sources and add derived nodes, inputs first,
// and then finds or creates the spectrum node on top. Each request goes through FindOrCreate,
// where the SameNode overloads compare parameters and input ids exactly, so conditions with equal
// needs meet in the same nodes. A new derived node adds a use to its inputs, and releasing its
// last use gives those uses back down the chain. An id of -1 means no node, and callers test for
// it before building further. Nodes left with zero uses stay in the lists until SweepUnused runs.
bool SameNode(const SignalNode& a, const SignalNode& b) {
    return a.externalId == b.externalId && a.sourceSignal == b.sourceSignal && a.factor == b.factor &&
           a.sourceRate == b.sourceRate && a.reserved == b.reserved && a.sourceEdge == b.sourceEdge &&
           a.fromEdges == b.fromEdges && a.pulsesPerTurn == b.pulsesPerTurn && a.smooth == b.smooth &&
           a.smoothTurns == b.smoothTurns;
}

// The mask, sample rate and sample count are left out, so a wrapped level array is recognised by
// its channel id and not by its contents.
bool SameNode(const EdgeNode& a, const EdgeNode& b) {
    return a.externalId == b.externalId && a.sourceSignal == b.sourceSignal && a.edges == b.edges &&
           a.sourceLevels == b.sourceLevels && a.bitEdges == b.bitEdges;
}

// Both per-turn values count: the same edges asked for with 25.6 and with 51.2 points per turn
// give two separate nodes.
bool SameNode(const PulseNode& a, const PulseNode& b) {
    return a.externalId == b.externalId && a.sourceEdge == b.sourceEdge && a.fromEdges == b.fromEdges &&
           a.pointsPerTurn == b.pointsPerTurn && a.pulsesPerTurn == b.pulsesPerTurn;
}

// Because positions is compared, one resampled channel wrapped with pulse times and again without
// them gives two nodes. Floats are compared exactly, so a NaN factor never matches, not even
// itself.
bool SameNode(const RateNode& a, const RateNode& b) {
    return a.externalId == b.externalId && a.sourceRate == b.sourceRate && a.factor == b.factor &&
           a.sourceSignal == b.sourceSignal && a.samplePulses == b.samplePulses &&
           a.intervalPulses == b.intervalPulses && a.positions == b.positions &&
           a.fromIntervals == b.fromIntervals && a.pointsPerTurn == b.pointsPerTurn && a.smooth == b.smooth &&
           a.smoothTurns == b.smoothTurns;
}

// The input ids stand for everything below them: two spectra can only be equal if they rest on the
// very same input nodes. Results such as spectra and step values take no part.
bool SameNode(const SpectrumNode& a, const SpectrumNode& b) {
    return a.rotationSpeed == b.rotationSpeed && a.rotationEdges == b.rotationEdges &&
           a.auxPulses == b.auxPulses && a.stepCurve == b.stepCurve && a.stepRates == b.stepRates &&
           a.analysis == b.analysis && a.analysis2 == b.analysis2 && a.resampled == b.resampled &&
           a.resampled2 == b.resampled2 && a.step == b.step && a.limits == b.limits && a.fft == b.fft &&
           a.order == b.order && a.averaging.enabled == b.averaging.enabled &&
           a.averaging.mode == b.averaging.mode && a.averaging.count == b.averaging.count &&
           a.band == b.band && a.complexOutput == b.complexOutput;
}

// An equal node is returned as it stands, without new uses on its inputs, because those were
// counted when it was created. Whoever refers to the returned id adds the use for that reference.
std::int32_t CAnalysisManager::FindOrCreate(const SignalNode& tmpl) {
    const std::int32_t found = FindEqualNode(signalNodes, tmpl);
    if (found >= 0) return signalNodes[found].id;
    const std::int32_t id = signalNodes[AppendNode(signalNodes, tmpl)].id;
    // A wrapped source has an external id and borrows its array, so it has no input to count.
    if (tmpl.externalId != -1) return id;
    // The chain stops at the first input that takes a use, so only one of the three is ever
    // counted. A template should therefore name a single input; a second one would be released
    // later without having been counted.
    if (AddUse(signalNodes, tmpl.sourceSignal) >= 0 || AddUse(rateNodes, tmpl.sourceRate) >= 0 ||
        AddUse(edgeNodes, tmpl.sourceEdge) >= 0)
        return id;
    return -1;
}

std::int32_t CAnalysisManager::FindOrCreate(const EdgeNode& tmpl) {
    const std::int32_t found = FindEqualNode(edgeNodes, tmpl);
    if (found >= 0) return edgeNodes[found].id;
    const std::int32_t id = edgeNodes[AppendNode(edgeNodes, tmpl)].id;
    if (tmpl.externalId != -1) return id;
    // Detected edges rest on a signal, marked bit edges on another edge node that holds the
    // levels; the first one present takes the use.
    if (AddUse(signalNodes, tmpl.sourceSignal) >= 0 || AddUse(edgeNodes, tmpl.sourceLevels) >= 0) return id;
    return -1;
}

std::int32_t CAnalysisManager::FindOrCreate(const PulseNode& tmpl) {
    const std::int32_t found = FindEqualNode(pulseNodes, tmpl);
    if (found >= 0) return pulseNodes[found].id;
    const std::int32_t id = pulseNodes[AppendNode(pulseNodes, tmpl)].id;
    if (tmpl.externalId != -1) return id;
    if (AddUse(edgeNodes, tmpl.sourceEdge) >= 0) return id;
    return -1;
}

// The three ways to derive rates are tried in order: scaling other rates, sampling a signal at
// pulse times, and measuring the intervals between pulses.
std::int32_t CAnalysisManager::FindOrCreate(const RateNode& tmpl) {
    const std::int32_t found = FindEqualNode(rateNodes, tmpl);
    if (found >= 0) return rateNodes[found].id;
    const std::int32_t id = rateNodes[AppendNode(rateNodes, tmpl)].id;
    if (tmpl.externalId != -1) return id;
    if (AddUse(rateNodes, tmpl.sourceRate) >= 0) return id;
    // Both inputs are looked up before either is counted, so a missing one does not leave a stray
    // use on the other.
    if (IndexOfId(signalNodes, tmpl.sourceSignal) >= 0 && IndexOfId(pulseNodes, tmpl.samplePulses) >= 0) {
        AddUse(signalNodes, tmpl.sourceSignal);
        AddUse(pulseNodes, tmpl.samplePulses);
        return id;
    }
    if (AddUse(pulseNodes, tmpl.intervalPulses) >= 0) return id;
    return -1;
}

// Unlike the other overloads, this one counts all inputs and ignores the results of AddUse, since
// a spectrum normally leaves several of them at -1. If rotationSpeed and stepCurve are both node
// 7, that node gets two uses, and ReleaseSpectrumNode drops two.
std::int32_t CAnalysisManager::FindOrCreate(const SpectrumNode& tmpl) {
    const std::int32_t found = FindEqualNode(spectrumNodes, tmpl);
    if (found >= 0) return spectrumNodes[found].id;
    const std::int32_t id = spectrumNodes[AppendNode(spectrumNodes, tmpl)].id;
    AddUse(signalNodes, tmpl.rotationSpeed);
    AddUse(edgeNodes, tmpl.rotationEdges);
    AddUse(pulseNodes, tmpl.auxPulses);
    AddUse(signalNodes, tmpl.stepCurve);
    AddUse(rateNodes, tmpl.stepRates);
    AddUse(signalNodes, tmpl.analysis);
    AddUse(signalNodes, tmpl.analysis2);
    AddUse(rateNodes, tmpl.resampled);
    AddUse(rateNodes, tmpl.resampled2);
    return id;
}

// Only the call for which DropUse returns true goes on to dismantle the node. Absent inputs arrive
// here as -1 and must end at this test, because the index lookup that follows is used unchecked.
void CAnalysisManager::ReleaseSignalNode(std::int32_t id) {
    if (!DropUse(signalNodes, id)) return;
    SignalNode& node = signalNodes[IndexOfId(signalNodes, id)];
    // Emptied before the node is copied below, so that the copy does not duplicate the samples.
    node.owned = {};
    node.samples = nullptr;
    // Releasing an input can erase another element of signalNodes and shift this one, which would
    // leave the reference pointing at the wrong node. The ids are therefore read from a copy, and
    // the node is erased by id at the end.
    const SignalNode inputs = node;
    ReleaseSignalNode(inputs.sourceSignal);
    ReleaseRateNode(inputs.sourceRate);
    ReleaseEdgeNode(inputs.sourceEdge);
    EraseNode(signalNodes, id);
}

void CAnalysisManager::ReleaseEdgeNode(std::int32_t id) {
    if (!DropUse(edgeNodes, id)) return;
    EdgeNode& node = edgeNodes[IndexOfId(edgeNodes, id)];
    node.owned = {};
    node.mask = nullptr;
    // Taken out before the releases, since a level array lives in this same list and erasing it
    // may move the node.
    const std::int32_t signal = node.sourceSignal, levels = node.sourceLevels;
    ReleaseSignalNode(signal);
    ReleaseEdgeNode(levels);
    EraseNode(edgeNodes, id);
}

void CAnalysisManager::ReleasePulseNode(std::int32_t id) {
    if (!DropUse(pulseNodes, id)) return;
    PulseNode& node = pulseNodes[IndexOfId(pulseNodes, id)];
    node.owned = {};
    node.times = nullptr;
    const std::int32_t edge = node.sourceEdge;
    ReleaseEdgeNode(edge);
    EraseNode(pulseNodes, id);
}

void CAnalysisManager::ReleaseRateNode(std::int32_t id) {
    if (!DropUse(rateNodes, id)) return;
    RateNode& node = rateNodes[IndexOfId(rateNodes, id)];
    node.owned = {};
    node.values = nullptr;
    // All input ids are saved first, because releasing sourceRate can erase from rateNodes and
    // make the reference stale.
    const std::int32_t rate = node.sourceRate, signal = node.sourceSignal, samplePulses = node.samplePulses,
                       intervalPulses = node.intervalPulses;
    ReleaseRateNode(rate);
    ReleaseSignalNode(signal);
    ReleasePulseNode(samplePulses);
    ReleasePulseNode(intervalPulses);
    EraseNode(rateNodes, id);
}

void CAnalysisManager::ReleaseSpectrumNode(std::int32_t id) {
    if (!DropUse(spectrumNodes, id)) return;
    // The record is moved out and erased before its inputs are released; the local copy keeps
    // their ids and holds the result arrays until the function ends.
    SpectrumNode inputs = std::move(spectrumNodes[IndexOfId(spectrumNodes, id)]);
    EraseNode(spectrumNodes, id);
    ReleaseSignalNode(inputs.rotationSpeed);
    ReleaseEdgeNode(inputs.rotationEdges);
    ReleasePulseNode(inputs.auxPulses);
    ReleaseSignalNode(inputs.stepCurve);
    ReleaseRateNode(inputs.stepRates);
    ReleaseSignalNode(inputs.analysis);
    ReleaseSignalNode(inputs.analysis2);
    ReleaseRateNode(inputs.resampled);
    ReleaseRateNode(inputs.resampled2);
}

// Removes every node that nothing uses, including inputs that lose their last use on the way.
void CAnalysisManager::SweepUnused() {
    // Releasing from one use frees the node's arrays, releases its inputs and erases it.
    auto sweep = [this](auto& list, void (CAnalysisManager::*release)(std::int32_t)) {
        for (auto& node : list) {
            if (node.uses != 0) continue;
            // The release functions work by dropping a use, so the node is given one to drop.
            node.uses = 1;
            (this->*release)(node.id);
            // The release has erased an element of the list being walked, so the loop must not
            // continue; the caller starts a new pass instead.
            return true;
        }
        return false;
    };
    // Each success restarts from the spectra, and the loop ends only when one pass finds no unused
    // node in any of the five lists.
    while (sweep(spectrumNodes, &CAnalysisManager::ReleaseSpectrumNode) ||
           sweep(rateNodes, &CAnalysisManager::ReleaseRateNode) ||
           sweep(signalNodes, &CAnalysisManager::ReleaseSignalNode) ||
           sweep(pulseNodes, &CAnalysisManager::ReleasePulseNode) ||
           sweep(edgeNodes, &CAnalysisManager::ReleaseEdgeNode)) {
    }
}

// Only the channel id identifies the wrapper. If the channel already has a node, that node is
// returned and the rate, count and pointer filled in here are dropped.
std::int32_t CAnalysisManager::ObtainChannelSignal(const ChannelSource& source) {
    SignalNode n;
    n.computed = source.isSet != 0;
    n.defined = source.isSet != 0;
    n.sampleRate = source.sampleRate;
    n.sampleCount = source.sampleCount;
    n.samples = source.Floats();
    n.externalId = source.channelId;
    return FindOrCreate(n);
}

// The mask of this node holds levels, not edges; it serves as the sourceLevels input of another
// edge node.
std::int32_t CAnalysisManager::ObtainLevelEdges(const ChannelSource& levels) {
    EdgeNode n;
    n.computed = levels.isSet != 0;
    n.defined = levels.isSet != 0;
    n.sampleRate = levels.sampleRate;
    n.sampleCount = levels.sampleCount;
    n.mask = levels.Bytes();
    n.externalId = levels.channelId;
    return FindOrCreate(n);
}

std::int32_t CAnalysisManager::ObtainPulseTimes(const PulseTimesSource& times) {
    PulseNode n;
    n.computed = times.isSet != 0;
    n.defined = times.isSet != 0;
    n.timeCount = times.timeCount;
    n.times = times.times;
    n.externalId = times.channelId;
    return FindOrCreate(n);
}

std::int32_t CAnalysisManager::ObtainResampledRates(const ResampledSource& source) {
    RateNode n;
    n.computed = source.isSet != 0;
    n.defined = source.isSet != 0;
    n.valueCount = source.valueCount;
    n.values = source.values;
    n.externalId = source.channelId;
    return FindOrCreate(n);
}

// A pulse signal takes precedence over bits when both are set. Only the parameters of the chosen
// kind are copied, so settings of the other kind cannot split otherwise equal nodes. With neither
// set the result is -1.
std::int32_t CAnalysisManager::ObtainEdges(const ChannelSource& pulses, const EdgeParams& edges,
                                           const ChannelSource& bits, const BitEdgeParams& bitEdges) {
    EdgeNode tmpl;
    tmpl.defined = true;
    if (pulses.isSet) {
        tmpl.sourceSignal = ObtainChannelSignal(pulses);
        tmpl.edges = edges;
    } else if (bits.isSet) {
        tmpl.sourceLevels = ObtainLevelEdges(bits);
        tmpl.bitEdges = bitEdges;
    } else {
        return -1;
    }
    return FindOrCreate(tmpl);
}

// Fills the spectrum template and returns false when a required input is missing. Nodes created
// before such a return stay in the lists with no spectrum referring to them.
bool CAnalysisManager::ObtainNodes(const TrackingCondition& c, SpectrumNode* s) {
    const bool smooth = c.step.smoothRotation != 0;
    auto curve = [&](std::int32_t edge, float pulsesPerTurn) {
        SignalNode n;
        n.defined = true;
        n.sourceEdge = edge;
        n.fromEdges = true;
        n.pulsesPerTurn = pulsesPerTurn;
        n.smooth = smooth;
        return FindOrCreate(n);
    };
    auto scaled = [&](std::int32_t signal, float factor) {
        SignalNode n;
        n.defined = true;
        n.sourceSignal = signal;
        n.factor = factor;
        return FindOrCreate(n);
    };
    auto anglePoints = [&](std::int32_t edge, float pointsPerTurn, float pulsesPerTurn) {
        PulseNode n;
        n.defined = true;
        n.sourceEdge = edge;
        n.fromEdges = true;
        n.pointsPerTurn = pointsPerTurn;
        n.pulsesPerTurn = pulsesPerTurn;
        return FindOrCreate(n);
    };
    auto turnRates = [&](std::int32_t pulses, float pointsPerTurn) {
        RateNode n;
        n.defined = true;
        n.intervalPulses = pulses;
        n.fromIntervals = true;
        n.pointsPerTurn = pointsPerTurn;
        n.smooth = smooth;
        return FindOrCreate(n);
    };
    auto scaledRates = [&](std::int32_t rate, float factor) {
        RateNode n;
        n.defined = true;
        n.sourceRate = rate;
        n.factor = factor;
        return FindOrCreate(n);
    };
    auto rotationEdges = [&] {
        return ObtainEdges(c.rotationPulses, c.rotationEdges, c.rotationBits, c.rotationBitEdges);
    };
    auto freqEdges = [&] { return ObtainEdges(c.freqPulses, c.freqEdges, c.freqBits, c.freqBitEdges); };
    const bool hasFreqPulses = c.freqPulses.isSet || c.freqBits.isSet;

    if (!c.fft.isSet) return false;
    const bool orders = c.order.orderAnalysis != 0;
    const std::uint32_t kind = c.order.orderKind;
    // Used as points per turn for the angle points and the turn rates: a maximum order of 10 gives
    // 25.6. Both must receive the same value, as the rates are worked out from the intervals
    // between those points.
    const float K = c.order.maxOrder * 2.56f;
    const bool resampled = c.resampledSignal.isSet != 0;

    // Order rotation.
    if (orders) {
        // Kind 1 works from edges, or from data that is already resampled, in which case no
        // rotation input is needed and neither branch runs. Kind 0 needs a speed curve, and other
        // kinds are refused.
        if (kind == 1 && !resampled) {
            s->rotationEdges = rotationEdges();
            if (s->rotationEdges == -1) return false;
        } else if (kind == 0) {
            if (c.rotationSignal.isSet) {
                const std::int32_t x = ObtainChannelSignal(c.rotationSignal);
                // With a factor of 1 the channel's own node serves directly, which saves a scaled
                // copy.
                s->rotationSpeed =
                    c.rotationSignalFactor == 1.0f || x == -1 ? x : scaled(x, c.rotationSignalFactor);
            } else if (c.rotationPulses.isSet || c.rotationBits.isSet) {
                const std::int32_t edges = rotationEdges();
                s->rotationSpeed = edges == -1 ? -1 : curve(edges, c.rotationPulsesPerTurn);
            }
            if (s->rotationSpeed == -1) return false;
        } else if (kind != 1) {
            return false;
        }
    }

    // Step curve.
    s->scale = -1.0f;
    // With scaling enabled the steps follow the rotation itself. Kind 1 goes from pulse times to
    // turn rates to scaled rates, each stage passing -1 on, while kind 0 scales the speed curve or
    // shares it when the factor is 1.
    if (orders && c.scaleEnabled) {
        if (kind == 1) {
            const std::int32_t p = resampled ? ObtainPulseTimes(c.resampledPulses)
                                             : anglePoints(s->rotationEdges, K, c.rotationPulsesPerTurn);
            const std::int32_t rates = p == -1 ? -1 : turnRates(p, K);
            s->stepRates = rates == -1 ? -1 : scaledRates(rates, c.scaleFactor);
        } else {
            s->stepCurve = c.scaleFactor == 1.0f ? s->rotationSpeed : scaled(s->rotationSpeed, c.scaleFactor);
        }
        s->scale = c.scaleFactor;
    } else if (!orders) {
        // Without order analysis the step curve is optional: if no frequency source is set,
        // stepCurve stays -1 and the condition still resolves.
        if (c.freqSignal.isSet) {
            const std::int32_t x = ObtainChannelSignal(c.freqSignal);
            s->stepCurve = x == -1 ? -1 : scaled(x, c.scaleFactor);
        } else if (hasFreqPulses) {
            const std::int32_t edges = freqEdges();
            const std::int32_t rotation = edges == -1 ? -1 : curve(edges, c.freqPulsesPerTurn);
            s->stepCurve = rotation == -1 ? -1 : scaled(rotation, c.scaleFactor);
        }
    } else if (c.freqSignal.isSet) {
        const std::int32_t x = ObtainChannelSignal(c.freqSignal);
        s->stepCurve = x == -1 ? -1 : scaled(x, c.scaleFactor);
    } else if (hasFreqPulses && kind == 0) {
        const std::int32_t edges = freqEdges();
        s->stepCurve = edges == -1 ? -1 : curve(edges, c.freqPulsesPerTurn);
    } else {
        // Order analysis without scaling needs a frequency source, and for kind 1 that must be a
        // signal, as pulses alone end here.
        return false;
    }

    // Auxiliary pulses (no setter fills this group).
    if (c.auxPulses.isSet || c.auxBits.isSet) {
        const std::int32_t edges = ObtainEdges(c.auxPulses, c.auxEdges, c.auxBits, c.auxBitEdges);
        // Passing the same number for points and pulses asks for as many angle points per turn as
        // there are pulses. A result of -1 does not fail the condition.
        s->auxPulses = edges == -1 ? -1 : anglePoints(edges, c.auxPulsesPerTurn, c.auxPulsesPerTurn);
    }

    // Analysed channel.
    auto wrapResampled = [&](const ResampledSource& source) -> std::int32_t {
        // Only timings 1 and 3 attach the pulse times and the original sample rate; otherwise the
        // plain wrapper is enough and positions stays -1.
        if (c.step.resampledTiming != 1 && c.step.resampledTiming != 3) return ObtainResampledRates(source);
        const std::int32_t p = ObtainPulseTimes(c.resampledPulses);
        if (p == -1) return -1;
        RateNode n;
        n.computed = source.isSet != 0;
        n.defined = source.isSet != 0;
        n.valueCount = source.valueCount;
        n.values = source.values;
        n.sampleRate = source.sampleRate;
        n.externalId = source.channelId;
        n.positions = p;
        return FindOrCreate(n);
    };
    // This test must agree with the rotation step above, where the same combination skipped the
    // edges. In every other case the analysis signal is required, even if a resampled one is set.
    // The second channel is optional either way.
    if (orders && kind == 1 && resampled) {
        s->resampled = wrapResampled(c.resampledSignal);
        if (s->resampled == -1) return false;
        if (c.resampledSignal2.isSet) s->resampled2 = wrapResampled(c.resampledSignal2);
    } else {
        if (!c.analysisSignal.isSet) return false;
        s->analysis = ObtainChannelSignal(c.analysisSignal);
        if (s->analysis == -1) return false;
        if (c.analysisSignal2.isSet) s->analysis2 = ObtainChannelSignal(c.analysisSignal2);
    }

    // The condition's parameter blocks; averaging stays off.
    s->step = c.step;
    s->limits = c.limits;
    s->fft = c.fft;
    s->order = c.order;
    s->band = c.band;
    s->complexOutput = c.complexOutput;
    s->defined = true;
    return true;
}

// The result is written only on success. No use is added to the spectrum node in this function, so
// a caller that keeps the id has to account for that before SweepUnused runs.
bool CAnalysisManager::ResolveCondition(const TrackingCondition& c, TrackingResult* result) {
    SpectrumNode tmpl;
    if (!ObtainNodes(c, &tmpl)) return false;
    result->spectrumNodeId = FindOrCreate(tmpl);
    result->hasSpectrumNode = 1;
    return true;
}

namespace {

// Identity of the level array of one bit: the bit joins the channel's id, so two bits of one
// digital channel are never taken for the same data.
std::int32_t BitLevelsId(std::int32_t channelId, std::int32_t bit) {
    // Channel 5, bit 3 gives 0x20000000 | 0x300000 | 5 = 0x20300005. Only the low 20 bits of the
    // channel id are kept, so ids must stay below 0x100000 to remain distinct.
    return 0x20000000 | ((bit & 0x1F) << 20) | (channelId & 0xFFFFF);
}

}  // namespace

// Returns the levels of one bit as a channel source, decoding them on the first successful request
// and reusing them afterwards. Each request that finds an entry adds a use to it.
ChannelSource CAnalysisManager::ObtainBitPulseEntry(const DigitalChannelSource& d) {
    std::int32_t index = -1;
    for (std::size_t i = 0; i < bitPulseEntries.size(); ++i) {
        const BitPulseEntry& e = bitPulseEntries[i];
        if (d.isSet && e.isSet && e.channelId == d.channelId && e.bitNumber == d.bitNumber) {
            index = static_cast<std::int32_t>(i);
            ++bitPulseEntries[i].uses;
            break;
        }
    }
    if (index < 0) {
        BitPulseEntry e;
        e.id = NewNodeId(bitPulseEntries);
        e.uses = 1;
        e.isSet = d.isSet;
        e.channelId = d.channelId;
        e.bitNumber = d.bitNumber;
        bitPulseEntries.push_back(std::move(e));
        index = static_cast<std::int32_t>(bitPulseEntries.size() - 1);
    }
    // Bound only after the push_back, which may move all entries to new storage.
    BitPulseEntry& e = bitPulseEntries[index];
    if (!e.computed) {
        // A refused source leaves its entry uncomputed, so a later request for the same channel
        // and bit tries again. The bit range is checked before the shift below, and missing words
        // are accepted only when there are no samples.
        if (!d.isSet || (d.sampleCount > 0 && d.words == nullptr) || d.bitNumber < 0 || d.bitNumber > 15 ||
            !Affordable(d.sampleCount, 1))
            return ChannelSource{};
        e.sampleRate = d.sampleRate;
        e.sampleCount = d.sampleCount;
        e.levels.resize(d.sampleCount);
        const unsigned mask = 1u << d.bitNumber;
        for (std::uint32_t i = 0; i < d.sampleCount; ++i)
            e.levels[i] = (static_cast<std::uint16_t>(d.words[i]) & mask) != 0 ? 1 : 0;
        e.computed = true;
    }
    ChannelSource source;
    source.isSet = 1;
    source.channelId = BitLevelsId(e.channelId, e.bitNumber);
    source.sampleRate = e.sampleRate;
    source.sampleCount = e.sampleCount;
    source.samples = e.levels.data();
    return source;
}
