// The nodes of the analysis graph: each one intermediate array with the parameters that define
// it, referring to its inputs by id within their lists. A node either owns its array (external
// id −1) or borrows the array of a source (the source's channel id); `data` points at whichever
// it is. Owned arrays live in vectors, so a node keeps its array when its list moves it.
// Records of CAnalysisManager; its thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/analysis/tracking_condition.h"

struct SignalNode {
    std::int32_t id = -1;
    std::uint32_t uses = 0;
    bool computed = false;
    float sampleRate = 0.0f;
    std::uint32_t sampleCount = 0;
    const float* samples = nullptr;
    bool defined = false;
    std::int32_t externalId = -1;
    std::int32_t sourceSignal = -1;  // scaled by factor
    float factor = 1.0f;
    std::int32_t sourceRate = -1;  // never computable
    std::uint8_t reserved = 0;
    std::int32_t sourceEdge = -1;  // rotation speed curve of an edge node
    bool fromEdges = false;
    float pulsesPerTurn = 1.0f;
    bool smooth = false;
    std::uint32_t smoothTurns = 1;
    std::vector<float> owned;
};

struct EdgeNode {
    std::int32_t id = -1;
    std::uint32_t uses = 0;
    bool computed = false;
    float sampleRate = 0.0f;
    std::uint32_t sampleCount = 0;
    const std::uint8_t* mask = nullptr;
    bool defined = false;
    std::int32_t externalId = -1;
    std::int32_t sourceSignal = -1;  // detected by threshold with edges
    EdgeParams edges;
    std::int32_t sourceLevels = -1;  // a level array whose edges are marked
    BitEdgeParams bitEdges;
    std::vector<std::uint8_t> owned;
};

struct PulseNode {
    std::int32_t id = -1;
    std::uint32_t uses = 0;
    bool computed = false;
    std::uint32_t timeCount = 0;
    const double* times = nullptr;
    bool defined = false;
    std::int32_t externalId = -1;
    std::int32_t sourceEdge = -1;
    bool fromEdges = false;  // angle-point times of an edge node
    float pointsPerTurn = 1.0f;
    float pulsesPerTurn = 1.0f;
    std::vector<double> owned;
};

struct RateNode {
    std::int32_t id = -1;
    std::uint32_t uses = 0;
    bool computed = false;
    std::uint32_t valueCount = 0;
    const float* values = nullptr;
    float sampleRate = -1.0f;     // of a wrapped resampled channel before resampling
    std::int32_t positions = -1;  // the pulse node whose times go with the values
    bool defined = false;
    std::int32_t externalId = -1;
    std::int32_t sourceRate = -1;  // scaled by factor
    float factor = 1.0f;
    std::int32_t sourceSignal = -1;  // sampled at the times of samplePulses
    std::int32_t samplePulses = -1;
    std::int32_t intervalPulses = -1;  // turns per second from the intervals
    bool fromIntervals = false;
    float pointsPerTurn = 1.0f;
    bool smooth = false;
    std::uint32_t smoothTurns = 1;
    std::vector<float> owned;
};

struct SpectrumNode {
    std::int32_t id = -1;
    std::uint32_t uses = 0;
    bool computed = false;
    float scale = -1.0f;  // step curve to turns per second in the resampled domain
    std::uint32_t lineCount = 0;
    std::uint32_t stepCount = 0;
    std::vector<float> spectra;
    std::vector<CComplex> complexSpectra;
    std::vector<double> stepTimes;
    std::vector<float> stepValues;
    std::vector<float> stepOveralls;
    std::vector<std::uint32_t> stepStatus;
    std::vector<std::uint32_t> stepValidLines;
    std::uint32_t curveCount = 0;  // the step curve used, borrowed from an input node
    float curveRate = 0.0f;
    const double* curveTimes = nullptr;
    const float* curveValues = nullptr;
    bool defined = false;
    std::int32_t rotationSpeed = -1;
    std::int32_t rotationEdges = -1;
    std::int32_t auxPulses = -1;
    std::int32_t stepCurve = -1;
    std::int32_t stepRates = -1;
    std::int32_t analysis = -1;
    std::int32_t analysis2 = -1;
    std::int32_t resampled = -1;
    std::int32_t resampled2 = -1;
    StepParams step;
    FrequencyLimits limits;
    FftParams fft;
    OrderParams order;
    BandLimits band;
    AveragingParams averaging = {0, 0, 1};
    std::uint32_t complexOutput = 0;
};

// The 0/1 levels of one bit of a digital channel.
struct BitPulseEntry {
    std::int32_t id = -1;
    bool computed = false;
    float sampleRate = 0.0f;
    std::uint32_t sampleCount = 0;
    std::vector<std::uint8_t> levels;
    std::uint32_t uses = 0;  // requests
    std::uint8_t isSet = 0;
    std::int32_t channelId = -1;
    std::int32_t bitNumber = 0;
};

// Node identity: the parameters that define a node (computed data, uses and id aside). The
// template must be defined, otherwise nothing equals it.
bool SameNode(const SignalNode& a, const SignalNode& b);
bool SameNode(const EdgeNode& a, const EdgeNode& b);
bool SameNode(const PulseNode& a, const PulseNode& b);
bool SameNode(const RateNode& a, const RateNode& b);
bool SameNode(const SpectrumNode& a, const SpectrumNode& b);
