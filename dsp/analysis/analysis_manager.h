// The store of the order- and frequency-tracking analyses of one workspace. Each analysis is
// known by its graph's id: the graph fills a TrackingCondition through the setters, asks for
// Calculate and reads the TrackingResult of its id in place (FindResult, GetResult). A condition
// becomes a chain of shared, use-counted nodes (channel signals, edge masks, pulse times,
// rotation curves, rates, one spectrum node), found by equal parameters and computed once, on
// demand. A second kind of analysis takes channels at the angle points of their rotation pulses
// for the resampled-data builder.
//
// Nodes borrow the channel arrays of the sources they wrap: whoever rebuilds the data model calls
// RemoveAll first, so that no node outlives the data it borrows; the nodes a failed calculation
// leaves without users go at once. Counts that come from settings are checked against the
// memory limit before they size anything.
// Owns its lists and the nodes' arrays. User-interface thread only; no locks.
//
// Where its members live: analysis_manager.cpp: the conditions and their setters, Calculate,
// the result lists, RemoveAnalysis, RemoveAll and the memory limit (Affordable);
// analysis_node_graph.cpp: the node graph, found or created by equal parameters (FindOrCreate,
// the Obtain... steps, ResolveCondition), released by kind and swept (SweepUnused);
// analysis_node_compute.cpp: the nodes' computations (the Ensure... and Compute... steps,
// RunSpectrumNode, ComputeResult); analysis_second_kind.cpp: the pulse-resampled channel
// analyses (the ...Second... members, EnsureRatesAtPulsesBatch, and RemoveSecondKind with
// PurgeUsers and RemoveNodeForced).
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/analysis/analysis_nodes.h"
#include "dsp/analysis/tracking_condition.h"

class CTrackingAnalyzer;

class CAnalysisManager {
public:
    // How many arrays of each kind were computed (not found ready in a shared node).
    struct ComputationCounts {
        int edgeMasks = 0;
        int rotationCurves = 0;
        int pulseTimes = 0;
        int rates = 0;
        int spectra = 0;
        int resamplingPasses = 0;  // passes over channels that share pulse times and rate
    };

    CAnalysisManager() = default;
    ~CAnalysisManager();
    CAnalysisManager(const CAnalysisManager&) = delete;
    CAnalysisManager& operator=(const CAnalysisManager&) = delete;

    // Removes every analysis with its result and every pulse-resampled channel analysis, then
    // every node and bit-level entry that is left (unused nodes of failed resolves included).
    void RemoveAll();
    // Drops the id's result and condition, then appends a default condition for it. Always true.
    bool NewCondition(std::int32_t id);

    // Setters; each needs a condition of its id (nothing happens without one) and clears its
    // upToDate. The rotation and frequency setters first reset their group.
    void SetRotationSourceSignal(std::int32_t id, ChannelSource source, float factor);
    void SetRotationSourcePulses(std::int32_t id, ChannelSource source, EdgeParams edges,
                                 float pulsesPerTurn);
    void SetRotationSourceBits(std::int32_t id, ChannelSource levels, BitEdgeParams edges,
                               float pulsesPerTurn);
    void SetDigitalRotationSource(std::int32_t id, DigitalChannelSource source, BitEdgeParams edges,
                                  float pulsesPerTurn);
    void SetFreqSourceSignal(std::int32_t id, ChannelSource source);
    void SetFreqSourcePulses(std::int32_t id, ChannelSource source, EdgeParams edges, float pulsesPerTurn);
    void SetFreqSourceBits(std::int32_t id, ChannelSource levels, BitEdgeParams edges, float pulsesPerTurn);
    void SetDigitalFreqSource(std::int32_t id, DigitalChannelSource source, BitEdgeParams edges,
                              float pulsesPerTurn);
    void SetRotationScale(std::int32_t id, bool enabled, float factor);
    void SetAnalysisSource(std::int32_t id, ChannelSource source);
    void SetResampledSource(std::int32_t id, ResampledSource source);
    void SetResampledPulses(std::int32_t id, PulseTimesSource times);
    void SetStepParams(std::int32_t id, StepParams step);
    void SetFftParams(std::int32_t id, FftParams fft);
    void SetOrderParams(std::int32_t id, OrderParams order);

    // Builds and computes the id's result. False, with no result left, for a negative id, an id
    // without condition, a condition that does not resolve into nodes or a failed computation.
    bool Calculate(std::int32_t id);
    // Erases the id's condition and releases its result. Always true.
    bool RemoveAnalysis(std::int32_t id);
    std::int32_t FindResult(std::int32_t id) const;
    std::int32_t FindCondition(std::int32_t id) const;
    std::int32_t GetResultCount() const { return static_cast<std::int32_t>(results.size()); }
    const TrackingResult& GetResult(int index) const { return results[index]; }
    const TrackingCondition& GetCondition(int index) const { return conditions[index]; }

    // Pulse-resampled channel analyses.
    bool NewSecondCondition(std::int32_t id);
    void SetSecondPulseChannel(std::int32_t id, ChannelSource channel, EdgeParams edges);
    void SetSecondLevelSource(std::int32_t id, ChannelSource levels, BitEdgeParams edges);
    void SetSecondPulseParams(std::int32_t id, std::uint8_t fromEdges, float pointsPerTurn,
                              float pulsesPerTurn);
    void SetSecondChannel(std::int32_t id, ChannelSource channel);
    // Builds and computes the results of the ids together; on failure none of them has one.
    bool CalculateSecond(std::int32_t count, const std::int32_t ids[]);
    std::int32_t FindSecondCondition(std::int32_t id) const;
    std::int32_t FindSecondResult(std::int32_t id) const;
    std::int32_t GetSecondResultCount() const { return static_cast<std::int32_t>(secondResults.size()); }
    const SecondResult& GetSecondResult(int index) const { return secondResults[index]; }
    // Erases the condition; with a result, also removes the nodes that use its values and
    // releases the result (true). False without a result.
    bool RemoveSecondKind(std::int32_t id);

    // The most bytes one computation may ask for; the application sets it from the machine's
    // free memory.
    void SetMemoryLimit(std::uint64_t bytes) { memoryLimit = bytes; }
    std::uint64_t GetMemoryLimit() const { return memoryLimit; }

    const std::vector<SignalNode>& GetSignalNodes() const { return signalNodes; }
    const std::vector<EdgeNode>& GetEdgeNodes() const { return edgeNodes; }
    const std::vector<PulseNode>& GetPulseNodes() const { return pulseNodes; }
    const std::vector<RateNode>& GetRateNodes() const { return rateNodes; }
    const std::vector<SpectrumNode>& GetSpectrumNodes() const { return spectrumNodes; }
    const std::vector<BitPulseEntry>& GetBitPulseEntries() const { return bitPulseEntries; }
    const ComputationCounts& GetComputationCounts() const { return counts; }

private:
    TrackingCondition* ConditionFor(std::int32_t id);
    SecondCondition* SecondConditionFor(std::int32_t id);
    void ResetRotationSources(TrackingCondition& c);
    void ResetFreqSources(TrackingCondition& c);
    void ReleaseResult(std::int32_t id);
    void EraseCondition(std::int32_t id);
    bool Affordable(std::uint64_t count, std::uint64_t elementSize) const;

    // Node graph (find-or-create and release by kind).
    std::int32_t FindOrCreate(const SignalNode& tmpl);
    std::int32_t FindOrCreate(const EdgeNode& tmpl);
    std::int32_t FindOrCreate(const PulseNode& tmpl);
    std::int32_t FindOrCreate(const RateNode& tmpl);
    std::int32_t FindOrCreate(const SpectrumNode& tmpl);
    void ReleaseSignalNode(std::int32_t id);
    void ReleaseEdgeNode(std::int32_t id);
    void ReleasePulseNode(std::int32_t id);
    void ReleaseRateNode(std::int32_t id);
    void ReleaseSpectrumNode(std::int32_t id);
    std::int32_t ObtainChannelSignal(const ChannelSource& source);
    std::int32_t ObtainLevelEdges(const ChannelSource& levels);
    std::int32_t ObtainPulseTimes(const PulseTimesSource& times);
    std::int32_t ObtainResampledRates(const ResampledSource& source);
    std::int32_t ObtainEdges(const ChannelSource& pulses, const EdgeParams& edges, const ChannelSource& bits,
                             const BitEdgeParams& bitEdges);
    bool ObtainNodes(const TrackingCondition& c, SpectrumNode* s);
    // Removes the nodes that no result and no other node uses: what a failed resolve created.
    // A wrapper of such a chain would otherwise be found again by its channel id alone and hand
    // out the array of an earlier request, which may no longer exist.
    void SweepUnused();
    bool ResolveCondition(const TrackingCondition& c, TrackingResult* result);
    ChannelSource ObtainBitPulseEntry(const DigitalChannelSource& source);

    // Computation on demand.
    bool EnsureResult(std::int32_t id);
    bool EnsureSpectrumNode(std::int32_t id);
    bool EnsureSignalNode(std::int32_t id);
    bool EnsureEdgeNode(std::int32_t id);
    bool EnsurePulseNode(std::int32_t id);
    bool EnsureRateNode(std::int32_t id);
    bool ComputeSpectrumNode(SpectrumNode& node);
    bool RunSpectrumNode(SpectrumNode& node, CTrackingAnalyzer& analyzer);
    bool ComputeScaledSignal(SignalNode& node);
    bool ComputeRotationSignal(SignalNode& node);
    bool ComputePulseTimes(PulseNode& node);
    bool ComputeScaledRates(RateNode& node);
    bool ComputeRatesAtPulses(RateNode& node);
    bool ComputeRatesFromIntervals(RateNode& node);
    bool ComputeEdgesFromSignal(EdgeNode& node);
    bool ComputeEdgesFromLevels(EdgeNode& node);
    bool ComputeResult(TrackingResult& result);

    // Second kind.
    void ReleaseSecondResult(std::int32_t id);
    bool ResolveSecondCondition(const SecondCondition& c, SecondResult* result);
    bool EnsureRatesAtPulsesBatch(const std::vector<std::int32_t>& rateIds);
    bool ComputeResampledSecond(const std::vector<std::int32_t>& rateIds);
    bool ComputeSecondResult(SecondResult& result);
    void PurgeUsers(int kind, std::int32_t id);
    void RemoveNodeForced(int kind, std::int32_t id);

    std::vector<EdgeNode> edgeNodes;
    std::vector<SignalNode> signalNodes;
    std::vector<PulseNode> pulseNodes;
    std::vector<RateNode> rateNodes;
    std::vector<BitPulseEntry> bitPulseEntries;
    std::vector<TrackingResult> results;
    std::vector<TrackingCondition> conditions;
    std::vector<SpectrumNode> spectrumNodes;
    std::vector<SecondResult> secondResults;
    std::vector<SecondCondition> secondConditions;
    std::uint64_t memoryLimit = std::uint64_t{2} << 30;
    ComputationCounts counts;
};
