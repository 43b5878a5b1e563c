// Pulse-resampled channel analyses: one channel taken at the angle-point times of its rotation
// pulses, computed for several channels together; channels that share their pulse node and
// sample rate are resampled in one pass.
#include <climits>
#include <new>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/analysis/node_list.h"
#include "dsp/pulse_resampler.h"
#include "dsp/rotation_curve.h"

namespace {

// Says which node list an id belongs to. NewNodeId numbers each list on its own, so a signal and a
// rate can both be node 0, and an id means nothing without its kind.
enum NodeKind { kSignalKind, kEdgeKind, kPulseKind, kRateKind, kSpectrumKind };

}  // namespace

// Clears upToDate on the way, so call it only to change the condition; CalculateSecond sets the
// flag again. The pointer leads into secondConditions and dies when a condition is added or
// erased.
SecondCondition* CAnalysisManager::SecondConditionFor(std::int32_t id) {
    const std::int32_t i = FindSecondCondition(id);
    if (i < 0) return nullptr;
    secondConditions[i].upToDate = 0;
    return &secondConditions[i];
}

// Starts the id over: its old result and condition go first, so the list holds no second entry for
// the id and no earlier setting carries over.
bool CAnalysisManager::NewSecondCondition(std::int32_t id) {
    ReleaseSecondResult(id);
    const std::int32_t i = FindSecondCondition(id);
    if (i >= 0) secondConditions.erase(secondConditions.begin() + i);
    SecondCondition c;
    c.id = id;
    secondConditions.push_back(c);
    return true;
}

// A condition takes its pulses from one source at a time. The level and ready-time sources are
// reset to their unset defaults, otherwise ResolveSecondCondition, which tests the levels first,
// could still pick the old one.
void CAnalysisManager::SetSecondPulseChannel(std::int32_t id, ChannelSource channel, EdgeParams edges) {
    SecondCondition* c = SecondConditionFor(id);
    if (c == nullptr) return;
    c->pulseChannel = channel;
    c->pulseEdges = edges;
    c->pulseLevels = ChannelSource{};
    c->pulseBitEdges = BitEdgeParams{};
    c->pulseTimes = PulseTimesSource{};
}

// Counterpart of SetSecondPulseChannel for a source that is already 0/1 per sample: edges are bit
// changes, so no threshold is kept.
void CAnalysisManager::SetSecondLevelSource(std::int32_t id, ChannelSource levels, BitEdgeParams edges) {
    SecondCondition* c = SecondConditionFor(id);
    if (c == nullptr) return;
    c->pulseLevels = levels;
    c->pulseBitEdges = edges;
    c->pulseChannel = ChannelSource{};
    c->pulseEdges = EdgeParams{};
    c->pulseTimes = PulseTimesSource{};
}

// These values go into the pulse node built from edges; when the condition supplies ready pulse
// times, ResolveSecondCondition does not read them.
void CAnalysisManager::SetSecondPulseParams(std::int32_t id, std::uint8_t fromEdges, float pointsPerTurn,
                                            float pulsesPerTurn) {
    if (SecondCondition* c = SecondConditionFor(id))
        c->pulseParams = {fromEdges, pointsPerTurn, pulsesPerTurn};
}

void CAnalysisManager::SetSecondChannel(std::int32_t id, ChannelSource channel) {
    if (SecondCondition* c = SecondConditionFor(id)) c->channel = channel;
}

void CAnalysisManager::ReleaseSecondResult(std::int32_t id) {
    const std::int32_t i = FindSecondResult(id);
    if (i < 0) return;
    // Copied, not referenced: the record is erased before its node id is needed. The release gives
    // back the use that CalculateSecond added.
    const SecondResult result = secondResults[i];
    secondResults.erase(secondResults.begin() + i);
    if (result.hasRateNode) ReleaseRateNode(result.rateNodeId);
}

// Turns the condition into a chain of nodes, from pulse source through edges and pulses to the
// rate node, and leaves the resampling to the batch step. It adds no use to the rate node; the
// caller does that once the result is stored.
bool CAnalysisManager::ResolveSecondCondition(const SecondCondition& c, SecondResult* result) {
    RateNode tmpl;
    std::int32_t pulses = -1;
    if (c.pulseLevels.isSet || c.pulseChannel.isSet) {
        EdgeNode edges;
        // FindEqualNode never matches a template without this flag, so equal edges could not be
        // shared if it were left out.
        edges.defined = true;
        if (c.pulseLevels.isSet) {
            edges.sourceLevels = ObtainLevelEdges(c.pulseLevels);
            edges.bitEdges = c.pulseBitEdges;
        } else {
            edges.sourceSignal = ObtainChannelSignal(c.pulseChannel);
            edges.edges = c.pulseEdges;
        }
        PulseNode p;
        p.defined = true;
        p.sourceEdge = FindOrCreate(edges);
        p.fromEdges = c.pulseParams.fromEdges != 0;
        p.pointsPerTurn = c.pulseParams.pointsPerTurn;
        p.pulsesPerTurn = c.pulseParams.pulsesPerTurn;
        pulses = FindOrCreate(p);
    } else {
        // Ready pulse times need no edge detection and enter the chain directly as a pulse node.
        pulses = ObtainPulseTimes(c.pulseTimes);
    }
    if (pulses == -1) return false;
    tmpl.samplePulses = pulses;
    if (c.channel.isSet) tmpl.sourceSignal = ObtainChannelSignal(c.channel);
    if (tmpl.sourceSignal == -1) return false;
    tmpl.defined = true;
    result->rateNodeId = FindOrCreate(tmpl);
    result->hasRateNode = 1;
    return result->rateNodeId != -1;
}

// Works in two stages: first every id gets its nodes, then all the missing values are computed
// together. Resolving everything first is what lets analyses with common pulses share a resampling
// pass.
bool CAnalysisManager::CalculateSecond(std::int32_t count, const std::int32_t ids[]) {
    if (count < 0 || (count > 0 && ids == nullptr)) return false;
    // All or nothing for the listed ids: one failure drops the results of every id in the list,
    // including those not reached yet. The sweep comes after the releases, when the uses they held
    // are gone.
    auto fail = [&] {
        for (std::int32_t k = 0; k < count; ++k) ReleaseSecondResult(ids[k]);
        SweepUnused();
        return false;
    };
    for (std::int32_t k = 0; k < count; ++k) {
        // Also covers an id listed twice: the second round replaces the result of the first
        // instead of adding another.
        ReleaseSecondResult(ids[k]);
        const std::int32_t i = FindSecondCondition(ids[k]);
        if (i < 0) return fail();
        secondConditions[i].upToDate = 1;
        SecondResult result;
        if (!ResolveSecondCondition(secondConditions[i], &result)) return fail();
        result.id = ids[k];
        secondResults.push_back(result);
        // The use belongs to the stored result and is given back by ReleaseSecondResult, so
        // storing and counting must stay paired.
        AddUse(rateNodes, result.rateNodeId);
    }
    // Collects from all stored results, not just the listed ids, so any other result still without
    // values is computed in the same batch.
    std::vector<std::int32_t> pending;
    for (const SecondResult& r : secondResults)
        if (!r.computed && r.hasRateNode && r.rateNodeId != -1) pending.push_back(r.rateNodeId);
    try {
        if (!EnsureRatesAtPulsesBatch(pending)) return fail();
        for (SecondResult& r : secondResults)
            if (!r.computed && !ComputeSecondResult(r)) return fail();
    } catch (const std::bad_alloc&) {
        return fail();
    }
    return true;
}

bool CAnalysisManager::EnsureRatesAtPulsesBatch(const std::vector<std::int32_t>& rateIds) {
    std::vector<std::int32_t> collected;
    for (const std::int32_t id : rateIds) {
        const std::int32_t i = IndexOfId(rateNodes, id);
        if (i < 0) return false;
        if (rateNodes[i].computed) continue;
        const RateNode& n = rateNodes[i];
        if (!n.defined || n.samplePulses == -1 || n.sourceSignal == -1) return false;
        // The input ids are copied out because n refers into rateNodes and would dangle if
        // preparing the inputs changed that list.
        const std::int32_t pulses = n.samplePulses, signal = n.sourceSignal;
        if (!EnsurePulseNode(pulses) || !EnsureSignalNode(signal)) return false;
        // Two results may name the same rate node, so pending can hold an id twice; a repeat would
        // be resampled again for nothing.
        bool seen = false;
        for (const std::int32_t c : collected) seen = seen || c == id;
        if (!seen) collected.push_back(id);
    }
    if (!ComputeResampledSecond(collected)) return false;
    for (const std::int32_t id : collected) {
        RateNode& n = rateNodes[IndexOfId(rateNodes, id)];
        n.positions = n.samplePulses;
        n.computed = true;
    }
    return true;
}

bool CAnalysisManager::ComputeResampledSecond(const std::vector<std::int32_t>& rateIds) {
    // Checks every node before any resampling starts, so the lookups further down can index the
    // lists without testing for −1.
    for (const std::int32_t id : rateIds) {
        const std::int32_t i = IndexOfId(rateNodes, id);
        if (i < 0) return false;
        rateNodes[i].computed = false;
        const std::int32_t p = IndexOfId(pulseNodes, rateNodes[i].samplePulses);
        const std::int32_t s = IndexOfId(signalNodes, rateNodes[i].sourceSignal);
        if (p < 0 || s < 0 || !pulseNodes[p].computed || !signalNodes[s].computed) return false;
    }
    std::vector<bool> done(rateIds.size(), false);
    for (std::size_t a = 0; a < rateIds.size(); ++a) {
        if (done[a]) continue;
        const RateNode& lead = rateNodes[IndexOfId(rateNodes, rateIds[a])];
        const PulseNode& pulses = pulseNodes[IndexOfId(pulseNodes, lead.samplePulses)];
        const SignalNode& firstSignal = signalNodes[IndexOfId(signalNodes, lead.sourceSignal)];
        std::vector<std::size_t> group;
        std::vector<const float*> signals;
        // Starts at the lead itself, which thus joins its own group. For example, with equal rates
        // and counts, nodes on pulses 2, 5, 2 give a first group of the first and third and a
        // second group of the middle one.
        for (std::size_t b = a; b < rateIds.size(); ++b) {
            if (done[b]) continue;
            const RateNode& n = rateNodes[IndexOfId(rateNodes, rateIds[b])];
            const SignalNode& signal = signalNodes[IndexOfId(signalNodes, n.sourceSignal)];
            if (n.samplePulses != lead.samplePulses || signal.sampleRate != firstSignal.sampleRate) continue;
            // One pass reads every signal over the first one's count: a shorter one would be read
            // past its end and a longer one cut short, so only equal counts share a pass.
            if (signal.sampleCount != firstSignal.sampleCount) continue;
            group.push_back(b);
            signals.push_back(signal.samples);
        }
        const std::uint32_t n = pulses.timeCount;
        // The counts are cast to int below, hence the INT_MAX limits. The memory estimate is one
        // output per channel plus the shared rates: 3 channels at 1000 points ask for 4000 floats,
        // multiplied in 64 bits so the product cannot wrap early.
        if (n < 2 || n > static_cast<std::uint32_t>(INT_MAX) ||
            firstSignal.sampleCount > static_cast<std::uint32_t>(INT_MAX) ||
            !Affordable(static_cast<std::uint64_t>(n) * (group.size() + 1), sizeof(float)))
            return false;
        std::vector<float> rates;
        // The rates depend on the pulse times alone, so one array serves the whole group.
        PointRates(&rates, static_cast<int>(n), pulses.times);
        std::vector<std::vector<float>> outs(group.size());
        std::vector<std::vector<float>*> outPointers;
        // Taken only after outs has its final size; growing it later would leave these pointers
        // dangling.
        for (auto& out : outs) outPointers.push_back(&out);
        if (ResampleChannelsAtTimes(outPointers.data(), -1.0, -1.0, static_cast<int>(n), pulses.times,
                                    rates.data(), static_cast<int>(group.size()), firstSignal.sampleRate,
                                    static_cast<int>(firstSignal.sampleCount),
                                    signals.data()) != static_cast<int>(n))
            return false;
        ++counts.resamplingPasses;
        const std::int32_t positions = lead.samplePulses;
        for (std::size_t g = 0; g < group.size(); ++g) {
            RateNode& node = rateNodes[IndexOfId(rateNodes, rateIds[group[g]])];
            node.owned = std::move(outs[g]);
            // Set after the move, when the node owns the buffer that values points to.
            node.values = node.owned.data();
            node.valueCount = n;
            node.positions = positions;
            node.computed = true;
            done[group[g]] = true;
            ++counts.rates;
        }
    }
    return true;
}

// Copies no samples, only pointers into the rate, pulse and signal nodes. The value count came
// from the same pulse node's time count, so values[k] belongs to pulseTimesRef[k].
bool CAnalysisManager::ComputeSecondResult(SecondResult& r) {
    const std::int32_t i = IndexOfId(rateNodes, r.rateNodeId);
    if (i < 0 || !rateNodes[i].computed) return false;
    const RateNode& node = rateNodes[i];
    const std::int32_t p = IndexOfId(pulseNodes, node.positions);
    const std::int32_t s = IndexOfId(signalNodes, node.sourceSignal);
    if (p < 0 || s < 0 || !pulseNodes[p].computed || !signalNodes[s].computed) return false;
    r.valueCount = static_cast<std::int32_t>(node.valueCount);
    r.values = node.values;
    r.pulseTimesRef = pulseNodes[p].times;
    r.pulseCount = static_cast<std::int32_t>(pulseNodes[p].timeCount);
    r.pulseTimesPtr = pulseNodes[p].times;
    r.channelCount = static_cast<std::int32_t>(signalNodes[s].sampleCount);
    r.channelRate = signalNodes[s].sampleRate;
    r.channelSamples = signalNodes[s].samples;
    r.computed = 1;
    return true;
}

// The return value tells whether a result existed; a condition without one is still erased, yet
// gives false.
bool CAnalysisManager::RemoveSecondKind(std::int32_t id) {
    const std::int32_t c = FindSecondCondition(id);
    if (c >= 0) secondConditions.erase(secondConditions.begin() + c);
    const std::int32_t i = FindSecondResult(id);
    if (i < 0) return false;
    // The users go while this result still holds its use of the rate node; only then is that use
    // given back.
    if (secondResults[i].hasRateNode) PurgeUsers(kRateKind, secondResults[i].rateNodeId);
    ReleaseSecondResult(id);
    return true;
}

// Removes every node that uses the node (kind, id), and their users first. Removing only the
// first user would leave any further user naming an erased id that a new node may take again.
void CAnalysisManager::PurgeUsers(int kind, std::int32_t id) {
    // Each removal changes the lists being walked, so the scan stops at the first user found and
    // starts over, ending when a full pass finds none. Every removal must therefore really erase
    // its node, or the loop would not end. If rate 3 feeds signal 5 and that feeds edge 2, edge 2
    // goes first, then signal 5; rate 3 itself is left to the caller.
    for (bool found = true; found;) {
        found = false;
        auto take = [&](int userKind, std::int32_t userId) {
            RemoveNodeForced(userKind, userId);
            found = true;
        };
        for (const SignalNode& n : signalNodes) {
            if ((kind == kRateKind && n.sourceRate == id) || (kind == kSignalKind && n.sourceSignal == id) ||
                (kind == kEdgeKind && n.sourceEdge == id)) {
                take(kSignalKind, n.id);
                break;
            }
        }
        if (found) continue;
        for (const RateNode& n : rateNodes) {
            if ((kind == kRateKind && n.sourceRate == id) || (kind == kSignalKind && n.sourceSignal == id) ||
                (kind == kPulseKind && (n.samplePulses == id || n.intervalPulses == id))) {
                take(kRateKind, n.id);
                break;
            }
        }
        if (found) continue;
        for (const EdgeNode& n : edgeNodes) {
            if ((kind == kSignalKind && n.sourceSignal == id) ||
                (kind == kEdgeKind && n.sourceLevels == id)) {
                take(kEdgeKind, n.id);
                break;
            }
        }
        if (found) continue;
        for (const PulseNode& n : pulseNodes) {
            if (kind == kEdgeKind && n.sourceEdge == id) {
                take(kPulseKind, n.id);
                break;
            }
        }
        if (found) continue;
        // A spectrum has several inputs, and a match on any one is enough. Nothing is tested for
        // the spectrum kind itself, because no node takes a spectrum as input.
        for (const SpectrumNode& n : spectrumNodes) {
            if ((kind == kRateKind && (n.resampled == id || n.resampled2 == id)) ||
                (kind == kSignalKind && (n.analysis == id || n.analysis2 == id || n.rotationSpeed == id)) ||
                (kind == kEdgeKind && n.rotationEdges == id)) {
                take(kSpectrumKind, n.id);
                break;
            }
        }
    }
}

void CAnalysisManager::RemoveNodeForced(int kind, std::int32_t id) {
    PurgeUsers(kind, id);
    // Set the uses to one, so that the ordinary release frees the node, releases its inputs
    // and erases it.
    auto last = [&](auto& list) {
        // Looked up after the purge, since releasing the last user may already have released and
        // erased this node as its input; the release is then skipped.
        const std::int32_t i = IndexOfId(list, id);
        if (i < 0) return false;
        list[i].uses = 1;
        return true;
    };
    switch (kind) {
        case kSignalKind:
            if (last(signalNodes)) ReleaseSignalNode(id);
            break;
        case kEdgeKind:
            if (last(edgeNodes)) ReleaseEdgeNode(id);
            break;
        case kPulseKind:
            if (last(pulseNodes)) ReleasePulseNode(id);
            break;
        case kRateKind:
            if (last(rateNodes)) ReleaseRateNode(id);
            break;
        case kSpectrumKind:
            // The results that point at it go with it.
            for (std::size_t r = results.size(); r-- > 0;)
                if (results[r].hasSpectrumNode && results[r].spectrumNodeId == id)
                    results.erase(results.begin() + r);
            // The results above were erased without giving back their uses; forcing the count to
            // one makes up for that.
            if (last(spectrumNodes)) ReleaseSpectrumNode(id);
            break;
        default:
            break;
    }
}
