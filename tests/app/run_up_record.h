// A recorded trigger's first two channels rewritten as a run-up for the tracking graphs: ch1 a
// tacho of 4 pulses a turn, ch2 orders 1 to 3 (1.0, 0.5, 0.25), 600 to 6000 rpm over the record.
#pragma once

#include <cmath>

#include "graph/tracking/track_graph_settings.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

inline bool WriteRecordedRunUp(CDataManager& dm, ChanData** tachoOut, ChanData** signalOut) {
    ChanData* tacho = dm.GetChanData(0);
    ChanData* signal = dm.GetChanData(1);
    if (tacho == nullptr || signal == nullptr || !(tacho->deltaTime > 0.0)) return false;
    const double rate = 1000.0 / tacho->deltaTime;
    const double seconds = tacho->dtCount / rate;
    for (int i = 0; i < tacho->dtCount && i < signal->dtCount; ++i) {
        const double t = i / rate;
        const double turns = 10.0 * t + 90.0 * t * t / (2.0 * seconds);
        const double p = turns * 4.0;
        tacho->Values()[i] = p - std::floor(p) < 0.5 ? 1.0f : 0.0f;
        signal->Values()[i] =
            static_cast<float>(std::sin(2.0 * M_PI * turns) + 0.5 * std::sin(4.0 * M_PI * turns) +
                               0.25 * std::sin(6.0 * M_PI * turns));
    }
    *tachoOut = tacho;
    *signalOut = signal;
    return true;
}

// The run-up's analysis in a tracking record: `analysed` against the tacho's pulses (0.5, rising,
// 4 a turn), start .. end by step, 100 lines, highest order `maxOrder`, levels 0-P.
inline void SetRecordedRunUpAnalysis(TrackGraphSettings* s, std::int32_t analysed, const ChanData* tacho,
                                     double start, double end, double step, float maxOrder) {
    s->analysisChannel = analysed;
    s->rotationSource.channel = tacho->chanIndex;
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
