/*
 * Keeps tracking analyses by id: a condition holds the settings, a result refers to what was
 * calculated from them, and the node lists hold intermediate data. NewCondition must come first
 * for an id, because the setters do nothing and Calculate fails without a condition. Setters
 * change one group of settings and mark the condition out of date; Calculate then resolves it to
 * nodes, stores a result and runs the computation. A result counts as a use of its spectrum node,
 * so a single result is dropped through ReleaseResult, which gives that use back.
 */
#include "dsp/analysis/analysis_manager.h"

#include <algorithm>
#include <new>

#include "dsp/analysis/node_list.h"

CAnalysisManager::~CAnalysisManager() {
    RemoveAll();
}

void CAnalysisManager::RemoveAll() {
    // The size at the start bounds the passes, so the loop ends even if a removal should leave the
    // list as long as it was.
    for (std::size_t n = conditions.size(); n > 0 && !conditions.empty(); --n) {
        const std::int32_t id = conditions.front().id;
        if (id == -1) {
            // An id no operation can name stays first; take it out so the others are reached.
            conditions.erase(conditions.begin());
            continue;
        }
        RemoveAnalysis(id);
    }
    for (std::size_t n = secondConditions.size(); n > 0 && !secondConditions.empty(); --n) {
        const std::int32_t id = secondConditions.front().id;
        if (id == -1) {
            secondConditions.erase(secondConditions.begin());
            continue;
        }
        RemoveSecondKind(id);
    }
    // What is left has no user that a caller can reach (nodes of failed resolves, bit levels):
    // it goes with the data it was built from.
    results.clear();
    secondResults.clear();
    signalNodes.clear();
    edgeNodes.clear();
    pulseNodes.clear();
    rateNodes.clear();
    spectrumNodes.clear();
    bitPulseEntries.clear();
}

// Lookup for callers about to change the condition: it clears upToDate, so code that only reads
// uses FindCondition. The pointer leads into the list and must not be kept across adding or
// erasing conditions.
TrackingCondition* CAnalysisManager::ConditionFor(std::int32_t id) {
    const std::int32_t i = FindCondition(id);
    if (i < 0) return nullptr;
    conditions[i].upToDate = 0;
    return &conditions[i];
}

// Like the three finders below, returns a position, negative when the id is absent; it holds only
// until the list changes.
std::int32_t CAnalysisManager::FindResult(std::int32_t id) const {
    return IndexOfId(results, id);
}

std::int32_t CAnalysisManager::FindCondition(std::int32_t id) const {
    return IndexOfId(conditions, id);
}

std::int32_t CAnalysisManager::FindSecondCondition(std::int32_t id) const {
    return IndexOfId(secondConditions, id);
}

std::int32_t CAnalysisManager::FindSecondResult(std::int32_t id) const {
    return IndexOfId(secondResults, id);
}

void CAnalysisManager::ReleaseResult(std::int32_t id) {
    const std::int32_t i = FindResult(id);
    if (i < 0) return;
    // Copied because the erase destroys the element, while its spectrum node id is still needed.
    const TrackingResult result = results[i];
    results.erase(results.begin() + i);
    if (result.hasSpectrumNode) ReleaseSpectrumNode(result.spectrumNodeId);
}

void CAnalysisManager::EraseCondition(std::int32_t id) {
    const std::int32_t i = FindCondition(id);
    if (i >= 0) conditions.erase(conditions.begin() + i);
}

// Starts the id over: its old result and condition go first, so the id does not appear twice, and
// the new condition has default settings and stands last in the list.
bool CAnalysisManager::NewCondition(std::int32_t id) {
    ReleaseResult(id);
    EraseCondition(id);
    TrackingCondition c;
    c.id = id;
    conditions.push_back(c);
    return true;
}

// An unknown id is no error: both steps then do nothing and the answer is still true.
bool CAnalysisManager::RemoveAnalysis(std::int32_t id) {
    EraseCondition(id);
    ReleaseResult(id);
    return true;
}

// Clears every kind of rotation source, so the setter that calls this leaves exactly one in place.
// rotationSignalFactor is not reset; SetRotationSourceSignal writes it together with its signal.
void CAnalysisManager::ResetRotationSources(TrackingCondition& c) {
    c.rotationSignal = ChannelSource{};
    c.rotationPulses = ChannelSource{};
    c.rotationBits = ChannelSource{};
    c.rotationEdges = EdgeParams{};
    c.rotationBitEdges = BitEdgeParams{};
    c.rotationPulsesPerTurn = 1.0f;
}

// Also switches the scale off and sets its factor to 1, so SetRotationScale has to be called after
// the frequency source is chosen; a scale set earlier is lost.
void CAnalysisManager::ResetFreqSources(TrackingCondition& c) {
    c.freqSignal = ChannelSource{};
    c.freqResampled = ResampledSource{};
    c.freqPulseTimes = PulseTimesSource{};
    c.freqPulses = ChannelSource{};
    c.freqBits = ChannelSource{};
    c.freqEdges = EdgeParams{};
    c.freqBitEdges = BitEdgeParams{};
    c.freqPulsesPerTurn = 1.0f;
    c.scaleEnabled = 0;
    c.scaleFactor = 1.0f;
}

void CAnalysisManager::SetRotationSourceSignal(std::int32_t id, ChannelSource source, float factor) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    ResetRotationSources(*c);
    c->rotationSignal = source;
    c->rotationSignalFactor = factor;
}

void CAnalysisManager::SetRotationSourcePulses(std::int32_t id, ChannelSource source, EdgeParams edges,
                                               float pulsesPerTurn) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    ResetRotationSources(*c);
    c->rotationPulses = source;
    c->rotationEdges = edges;
    c->rotationPulsesPerTurn = pulsesPerTurn;
}

void CAnalysisManager::SetRotationSourceBits(std::int32_t id, ChannelSource levels, BitEdgeParams edges,
                                             float pulsesPerTurn) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    ResetRotationSources(*c);
    c->rotationBits = levels;
    c->rotationBitEdges = edges;
    c->rotationPulsesPerTurn = pulsesPerTurn;
}

void CAnalysisManager::SetDigitalRotationSource(std::int32_t id, DigitalChannelSource source,
                                                BitEdgeParams edges, float pulsesPerTurn) {
    // Checked before the entry is obtained, so an unknown id does not ask for bit levels that no
    // condition would refer to.
    if (FindCondition(id) < 0) return;
    // The digital channel is turned into a source of bit levels here; from then on it is handled
    // like one given to SetRotationSourceBits.
    SetRotationSourceBits(id, ObtainBitPulseEntry(source), edges, pulsesPerTurn);
}

void CAnalysisManager::SetFreqSourceSignal(std::int32_t id, ChannelSource source) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    ResetFreqSources(*c);
    c->freqSignal = source;
}

void CAnalysisManager::SetFreqSourcePulses(std::int32_t id, ChannelSource source, EdgeParams edges,
                                           float pulsesPerTurn) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    ResetFreqSources(*c);
    c->freqPulses = source;
    c->freqEdges = edges;
    c->freqPulsesPerTurn = pulsesPerTurn;
}

void CAnalysisManager::SetFreqSourceBits(std::int32_t id, ChannelSource levels, BitEdgeParams edges,
                                         float pulsesPerTurn) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    ResetFreqSources(*c);
    c->freqBits = levels;
    c->freqBitEdges = edges;
    c->freqPulsesPerTurn = pulsesPerTurn;
}

void CAnalysisManager::SetDigitalFreqSource(std::int32_t id, DigitalChannelSource source, BitEdgeParams edges,
                                            float pulsesPerTurn) {
    if (FindCondition(id) < 0) return;
    SetFreqSourceBits(id, ObtainBitPulseEntry(source), edges, pulsesPerTurn);
}

void CAnalysisManager::SetRotationScale(std::int32_t id, bool enabled, float factor) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    c->scaleEnabled = enabled ? 1 : 0;
    c->scaleFactor = factor;
}

// A direct signal and resampled data exclude each other, so the resampled sources are cleared.
// analysisSignal2 is left as it was.
void CAnalysisManager::SetAnalysisSource(std::int32_t id, ChannelSource source) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    c->resampledSignal = ResampledSource{};
    c->resampledSignal2 = ResampledSource{};
    c->resampledPulses = PulseTimesSource{};
    c->analysisSignal = source;
}

// Clears the direct signals but not resampledPulses, and SetResampledPulses in turn leaves
// resampledSignal alone: the two can be combined in either order.
void CAnalysisManager::SetResampledSource(std::int32_t id, ResampledSource source) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    c->analysisSignal = ChannelSource{};
    c->analysisSignal2 = ChannelSource{};
    c->resampledSignal = source;
}

void CAnalysisManager::SetResampledPulses(std::int32_t id, PulseTimesSource times) {
    TrackingCondition* c = ConditionFor(id);
    if (c == nullptr) return;
    c->analysisSignal = ChannelSource{};
    c->analysisSignal2 = ChannelSource{};
    c->resampledPulses = times;
}

// This and the next two setters replace one parameter group and leave the sources alone. A result
// already stored stays in the list until the next Calculate; upToDate at 0 tells that it is behind
// the settings.
void CAnalysisManager::SetStepParams(std::int32_t id, StepParams step) {
    if (TrackingCondition* c = ConditionFor(id)) c->step = step;
}

void CAnalysisManager::SetFftParams(std::int32_t id, FftParams fft) {
    if (TrackingCondition* c = ConditionFor(id)) c->fft = fft;
}

void CAnalysisManager::SetOrderParams(std::int32_t id, OrderParams order) {
    if (TrackingCondition* c = ConditionFor(id)) c->order = order;
}

bool CAnalysisManager::Calculate(std::int32_t id) {
    if (id < 0) return false;
    // The old result goes before anything can fail, so after a failed calculation no outdated
    // result is found under this id.
    ReleaseResult(id);
    const std::int32_t i = FindCondition(id);
    if (i < 0) return false;
    // Set before the outcome is known and not taken back below on failure: it tells that the
    // present settings have been tried, not that a result exists.
    conditions[i].upToDate = 1;
    TrackingResult result;
    if (!ResolveCondition(conditions[i], &result)) {
        // No result has been stored yet, so there is none to release; only nodes made before the
        // resolve failed may be left over.
        SweepUnused();
        return false;
    }
    result.id = id;
    // The result is stored and its use of the node counted before the computation, because
    // EnsureResult is given only the id.
    results.push_back(result);
    AddUse(spectrumNodes, result.spectrumNodeId);
    bool computed = false;
    try {
        computed = EnsureResult(id);
    } catch (const std::bad_alloc&) {
        // A node that could not get its memory stays uncomputed; the analysis fails.
    }
    if (computed) return true;
    // Released before the sweep, so the failed analysis no longer counts as a user of its spectrum
    // node when unused nodes are looked for.
    ReleaseResult(id);
    SweepUnused();
    return false;
}

// Divides the limit instead of multiplying the count, which could wrap: 2^61 elements of 8 bytes
// would come out as 0 and pass. With a limit of 1000 bytes and 8-byte elements, 125 fit and 126 do
// not. An element size of 0 is refused before the division.
bool CAnalysisManager::Affordable(std::uint64_t count, std::uint64_t elementSize) const {
    return elementSize > 0 && count <= memoryLimit / elementSize;
}
