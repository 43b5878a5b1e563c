// What a tracking graph hands the analysis manager, written the way the graphs do it: channels
// as sources, the step range converted to rpm, the frame size from the line count, and the
// calling order of the three graph families.
#pragma once

#include <vector>

#include "dsp/analysis/analysis_manager.h"

struct TestChannel {
    int id;
    float rate;
    std::vector<float> samples;
};

inline ChannelSource SourceOf(const TestChannel& c) {
    ChannelSource s;
    s.isSet = 1;
    s.channelId = c.id;
    s.sampleRate = c.rate;
    s.sampleCount = static_cast<std::uint32_t>(c.samples.size());
    s.samples = c.samples.data();
    return s;
}

// The settings of a tracking graph in its own units.
struct GraphSettings {
    int unit = 0;  // 0 rpm, 2 Hz
    double start = 1000.0, end = 3000.0, step = 100.0;
    int lines = 400;
    int resolution = 1;
    float maxOrder = 10.0f;
    int width = 3;
    float pulsesPerTurn = 4.0f;
    int window = 1;
};

inline double ToRpm(const GraphSettings& g, double v) {
    return g.unit == 2 ? v * 60.0 : v;
}

inline StepParams GraphStepParams(const GraphSettings& g, double seconds, bool constantRatio) {
    StepParams p;
    p.isSet = 1;
    p.timeFrom = constantRatio ? -1.0 : 0.0;
    p.timeTo = constantRatio ? -1.0 : seconds;
    p.stepMode = g.start > g.end ? 1 : 0;
    p.start = ToRpm(g, g.start);
    p.end = ToRpm(g, g.end);
    p.step = ToRpm(g, g.step < 0 ? -g.step : g.step);
    p.stepSource = 1;
    p.stepAxis = 2;
    p.blockAlign = 0;
    p.smoothRotation = 1;
    p.resampledTiming = 3;
    return p;
}

inline FftParams GraphFftParams(const GraphSettings& g, bool constantRatio) {
    FftParams f;
    f.isSet = 1;
    f.frameSize = constantRatio ? static_cast<std::uint32_t>(g.resolution * g.maxOrder * 2.56)
                                : static_cast<std::uint32_t>(g.lines * 2.56);
    f.windowKind = static_cast<std::uint32_t>(g.window);
    return f;
}

inline EdgeParams RisingAt(float level) {
    return EdgeParams{1, level, 0, 0};
}

// A constant-bandwidth order tracking graph on an analog pulse channel.
inline bool CalculateOrders(CAnalysisManager& m, int id, const TestChannel& tacho, const TestChannel& signal,
                            const GraphSettings& g, double seconds) {
    m.NewCondition(id);
    m.SetRotationSourcePulses(id, SourceOf(tacho), RisingAt(0.5f), g.pulsesPerTurn);
    m.SetRotationScale(id, true, 60.0f);
    m.SetStepParams(id, GraphStepParams(g, seconds, false));
    m.SetFftParams(id, GraphFftParams(g, false));
    m.SetOrderParams(id, OrderParams{1, 0, static_cast<std::uint32_t>(g.resolution), g.maxOrder,
                                     static_cast<std::uint32_t>(g.width), 1});
    m.SetAnalysisSource(id, SourceOf(signal));
    return m.Calculate(id);
}

// A frequency tracking graph on an analog pulse channel.
inline bool CalculateFrequencies(CAnalysisManager& m, int id, const TestChannel& tacho,
                                 const TestChannel& signal, const GraphSettings& g, double seconds) {
    m.NewCondition(id);
    m.SetFreqSourcePulses(id, SourceOf(tacho), RisingAt(0.5f), g.pulsesPerTurn);
    m.SetRotationScale(id, false, 60.0f);
    m.SetStepParams(id, GraphStepParams(g, seconds, false));
    m.SetFftParams(id, GraphFftParams(g, false));
    m.SetAnalysisSource(id, SourceOf(signal));
    return m.Calculate(id);
}
