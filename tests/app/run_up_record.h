// The run-up of the tracking tests: ch1 a tacho of 4 pulses a turn, ch2 orders 1 to 3 (1.0, 0.5,
// 0.25), 600 to 6000 rpm over the record; written over a recorded trigger's first two channels or
// sampled into a recording of one's own, and the analysis of the signal against the tacho.
#pragma once

#include <cmath>
#include <cstdint>

#include "graph/tracking/track_graph_settings.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

struct RunUpSample {
    float tacho = 0.0f;  // 0 or 1
    float signal = 0.0f;
};

// The run-up at `t` seconds of a record `seconds` long.
inline RunUpSample RunUpAt(double t, double seconds) {
    const double turns = 10.0 * t + 90.0 * t * t / (2.0 * seconds);
    const double p = turns * 4.0;
    return RunUpSample{p - std::floor(p) < 0.5 ? 1.0f : 0.0f,
                       static_cast<float>(std::sin(2.0 * M_PI * turns) + 0.5 * std::sin(4.0 * M_PI * turns) +
                                          0.25 * std::sin(6.0 * M_PI * turns))};
}

inline bool WriteRecordedRunUp(CDataManager& dm, ChanData** tachoOut, ChanData** signalOut) {
    ChanData* tacho = dm.GetChanData(0);
    ChanData* signal = dm.GetChanData(1);
    if (tacho == nullptr || signal == nullptr || !(tacho->deltaTime > 0.0)) return false;
    const double rate = 1000.0 / tacho->deltaTime;
    const double seconds = tacho->dtCount / rate;
    for (int i = 0; i < tacho->dtCount && i < signal->dtCount; ++i) {
        const RunUpSample s = RunUpAt(i / rate, seconds);
        tacho->Values()[i] = s.tacho;
        signal->Values()[i] = s.signal;
    }
    *tachoOut = tacho;
    *signalOut = signal;
    return true;
}

// The run-up's analysis in a tracking record: channel `analysed` against the pulses of channel
// `tacho` (0.5, rising, 4 a turn), start .. end by step, 100 lines, highest order `maxOrder`,
// levels 0-P.
inline void SetRecordedRunUpAnalysis(TrackGraphSettings* s, std::int32_t analysed, std::int32_t tacho,
                                     double start, double end, double step, float maxOrder) {
    s->analysisChannel = analysed;
    s->rotationSource.channel = tacho;
    s->rotationSource.inputKind = 0;
    s->rotationSource.threshold = 0.5;
    s->rotationSource.edge = 3;
    s->rotationSource.pulsesPerRev = 4.0;
    s->rangeStart = start;
    s->rangeEnd = end;
    s->rangeStep = step;
    s->fftLines = 100;
    s->maxOrder = maxOrder;
    s->amplitudeType = 1;
}

// The usual run-up analysis: 2000 .. 5000 rpm by 500, highest order 10.
inline void SetRunUpAnalysis(TrackGraphSettings* s, std::int32_t tacho, std::int32_t signal) {
    SetRecordedRunUpAnalysis(s, signal, tacho, 2000.0, 5000.0, 500.0, 10.0f);
}
