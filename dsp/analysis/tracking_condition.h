// The records through which the tracking graphs describe an analysis to the analysis manager
// and read its result: the parameter blocks passed by value to the setters, the condition of
// one analysis id and its result. Plain aligned records (no file holds them); the setters copy
// the blocks and the identity tests compare them field by field. Pointers in sources are borrowed from the
// data manager or a graph; pointers in results refer to arrays of the nodes and stay valid
// until the result is released. Plain records; the manager's thread (the user interface).
#pragma once

#include <cstdint>

#include "dsp/fft_engine.h"

// Identity of a graph's private copy of a channel: never shared with another analysis.
constexpr std::int32_t kPrivateChannelBase = 0x10000000;

// A sampled channel; for a bit-level source one byte 0/1 per sample.
struct ChannelSource {
    std::uint8_t isSet = 0;
    std::int32_t channelId = -1;  // two sources with one id carry the same data
    float sampleRate = 0.0f;
    std::uint32_t sampleCount = 0;
    const void* samples = nullptr;

    const float* Floats() const { return static_cast<const float*>(samples); }
    const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(samples); }
    bool operator==(const ChannelSource&) const = default;
};

// One bit of a 16-bit digital channel.
struct DigitalChannelSource {
    std::uint8_t isSet = 0;
    std::int32_t channelId = -1;
    std::int32_t bitNumber = 0;
    float sampleRate = 0.0f;
    std::uint32_t sampleCount = 0;
    const std::int16_t* words = nullptr;
};

struct EdgeParams {
    std::uint8_t isSet = 0;
    float level = 0.0f;          // threshold in channel units
    std::uint32_t edge = 0;      // 0 rising, 1 falling
    std::uint32_t polarity = 0;  // the graphs pass 0
    bool operator==(const EdgeParams&) const = default;
};

struct BitEdgeParams {
    std::uint8_t isSet = 0;
    std::uint32_t edgeMode = 0;  // 1 falling edges, otherwise rising
    std::uint32_t reserved = 0;
    bool operator==(const BitEdgeParams&) const = default;
};

// A channel resampled at angle points by the data manager.
struct ResampledSource {
    std::uint8_t isSet = 0;
    std::int32_t channelId = -1;
    std::int32_t secondId = -1;
    std::uint32_t valueCount = 0;
    const float* values = nullptr;
    float sampleRate = -1.0f;  // of the channel before resampling
    bool operator==(const ResampledSource&) const = default;
};

struct PulseTimesSource {
    std::uint8_t isSet = 0;
    std::int32_t channelId = -1;
    std::uint32_t timeCount = 0;
    const double* times = nullptr;  // s
    bool operator==(const PulseTimesSource&) const = default;
};

struct StepParams {
    std::uint8_t isSet = 0;
    double timeFrom = 0.0;       // recorded only
    double timeTo = 0.0;         // recorded only
    std::uint32_t stepMode = 0;  // 0 upward, 1 downward, 2 up and down
    std::uint32_t reserved1 = 1;
    double start = 0.0;  // rpm
    double end = 0.0;
    double step = 1.0;
    std::uint8_t reserved2 = 0;
    float reserved3 = 1.0f;
    std::uint32_t stepSource = 0;  // 1 crossings on the step curve
    std::uint32_t stepAxis = 0;    // 2 the steps as found
    std::uint32_t blockAlign = 0;  // 0 centred on the step, 1 starting at it
    std::uint32_t blockOffsetUnit = 1;
    double blockOffset = 0.0;
    std::uint8_t smoothRotation = 0;
    std::uint32_t reserved4 = 1;
    std::uint32_t resampledTiming = 0;  // 1 or 3: the resampled channel is tied to its pulse times
    bool operator==(const StepParams&) const = default;
};

struct FrequencyLimits {
    std::uint8_t reserved = 0;
    float low = -1.0f;  // −1 open; Hz, or orders for order analysis
    float high = -1.0f;
    std::uint8_t limitToMaxOrder = 1;
    bool operator==(const FrequencyLimits&) const = default;
};

struct FftParams {
    std::uint8_t isSet = 0;
    std::uint32_t reserved = 0;
    std::uint32_t frameSize = 1024;
    float overlap = 0.0f;
    std::uint32_t windowKind = 1;
    float windowParam1 = 0.0f;
    float windowParam2 = 0.0f;
    float windowParam3 = 0.0f;
    std::uint32_t weighting = 0;
    std::uint32_t lineMode = 0;
    bool operator==(const FftParams&) const = default;
};

struct OrderParams {
    std::uint8_t orderAnalysis = 0;
    std::uint32_t orderKind = 0;  // 0 order lines of each step's FFT, 1 spectra of the resampled signal
    std::uint32_t orderResolution = 1;
    float maxOrder = 50.0f;
    std::uint32_t orderWidth = 3;
    std::uint32_t reserved = 1;
    bool operator==(const OrderParams&) const = default;
};

struct BandLimits {
    std::uint8_t enabled = 0;
    std::uint32_t mode = 1;
    float lowLimit = 20.0f;
    float highLimit = 15000.0f;
    bool operator==(const BandLimits&) const = default;
};

// The description of one analysis, filled by the graph through the setters.
struct TrackingCondition {
    std::int32_t id = -1;
    std::uint8_t upToDate = 0;
    ChannelSource rotationSignal;
    float rotationSignalFactor = 1.0f;
    ChannelSource rotationPulses;
    EdgeParams rotationEdges;
    ChannelSource rotationBits;
    BitEdgeParams rotationBitEdges;
    float rotationPulsesPerTurn = 1.0f;
    ChannelSource freqSignal;
    ResampledSource freqResampled;
    PulseTimesSource freqPulseTimes;
    ChannelSource freqPulses;
    EdgeParams freqEdges;
    ChannelSource freqBits;
    BitEdgeParams freqBitEdges;
    float freqPulsesPerTurn = 1.0f;
    std::uint8_t scaleEnabled = 0;
    float scaleFactor = 1.0f;
    ChannelSource auxPulses;
    EdgeParams auxEdges;
    ChannelSource auxBits;
    BitEdgeParams auxBitEdges;
    float auxPulsesPerTurn = 1.0f;
    ChannelSource analysisSignal;
    ChannelSource analysisSignal2;
    ResampledSource resampledSignal;
    ResampledSource resampledSignal2;
    PulseTimesSource resampledPulses;
    StepParams step;
    FrequencyLimits limits;
    FftParams fft;
    OrderParams order;
    BandLimits band;
    AveragingParams averaging = {0, 0, 1};
    std::uint32_t complexOutput = 0;
    bool operator==(const TrackingCondition&) const = default;
};

// The computed analysis of one id, read in place by its graph.
struct TrackingResult {
    std::uint8_t computed = 0;
    std::int32_t id = -1;
    std::uint32_t lineCount = 0;
    std::uint32_t stepCount = 0;
    const float* spectra = nullptr;  // stepCount rows of lineCount power values
    std::uint8_t complexOutput = 0;
    const CComplex* complexSpectra = nullptr;
    const float* stepOveralls = nullptr;
    const std::uint32_t* stepStatus = nullptr;      // TrackingStepStatus per step
    const std::uint32_t* stepValidLines = nullptr;  // order analysis only
    std::int32_t reserved1 = -1;
    std::uint32_t reserved2 = 0;
    std::int32_t stepTableCount = -1;
    const double* stepTimes = nullptr;  // s, −1.0 for a step without time
    const float* stepValues = nullptr;  // the step-curve value found for each step (rpm)
    std::int32_t rotationCount = -1;
    float rotationRate = -1.0f;
    const float* rotationSpeed = nullptr;  // turns per second on the rotation channel's grid
    std::int32_t rotationEdgeCount = -1;
    float rotationEdgeRate = -1.0f;
    const std::uint8_t* rotationEdges = nullptr;
    std::uint32_t curveCount = 0;
    float curveRate = 0.0f;  // 0 when the curve has its own times
    const double* curveTimes = nullptr;
    const float* curveValues = nullptr;
    std::int32_t analysisCount = -1;
    float analysisRate = -1.0f;
    const float* analysisSamples = nullptr;
    const float* analysisSamples2 = nullptr;
    std::int32_t resampledCount = -1;
    std::uint32_t reserved3 = 0;
    const float* resampledValues = nullptr;
    const float* resampledValues2 = nullptr;
    StepParams stepCopy;
    FftParams fftCopy;
    OrderParams orderCopy;
    BandLimits bandCopy;
    AveragingParams averagingCopy = {0, 0, 1};
    std::uint8_t hasSpectrumNode = 0;
    std::int32_t spectrumNodeId = -1;
};

// One channel taken at the angle points of its rotation pulses, for resampled data.
struct SecondPulseParams {
    std::uint8_t fromEdges = 0;
    float pointsPerTurn = 1.0f;
    float pulsesPerTurn = 1.0f;
};

struct SecondCondition {
    std::int32_t id = -1;
    std::uint8_t upToDate = 0;
    ChannelSource pulseLevels;
    BitEdgeParams pulseBitEdges;
    ChannelSource pulseChannel;
    EdgeParams pulseEdges;
    PulseTimesSource pulseTimes;
    SecondPulseParams pulseParams;
    ChannelSource channel;
};

struct SecondResult {
    std::uint8_t computed = 0;
    std::int32_t id = -1;
    std::int32_t valueCount = -1;
    const double* pulseTimesRef = nullptr;  // the angle-point times of the values
    const float* values = nullptr;
    std::int32_t pulseCount = -1;
    const double* pulseTimesPtr = nullptr;  // the same array as pulseTimesRef
    std::int32_t channelCount = -1;
    float channelRate = -1.0f;
    const float* channelSamples = nullptr;
    std::uint8_t hasRateNode = 0;
    std::int32_t rateNodeId = -1;
};
