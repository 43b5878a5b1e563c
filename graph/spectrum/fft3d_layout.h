// The FFT-3D view's areas: the eight controls' slots and the rectangles of the three panels, the
// waterfall box, the label strips, the controls, the information boxes, the read-out rows and
// the title, as CFft3DGraph::GetLayout works them out from the graph rectangle.
#pragma once

#include "platform/win_types.h"

// The eight controls, in the order of their ids 5300, 5305, ... 5335.
enum Fft3DControl {
    kFft3DFreqSpin,
    kFft3DFreqType,
    kFft3DFreqStep,
    kFft3DAmpSpin,
    kFft3DAmpType,
    kFft3DAmpStep,
    kFft3DTimeSpin,
    kFft3DTimeStep,
    kFft3DControlCount
};
constexpr UINT kFft3DControlBaseId = 5300;

struct Fft3DLayout {
    RECT base, time, spectrum, waterfall, front, back;
    RECT freqLabels, ampLabels, timeLabels;
    RECT controls[kFft3DControlCount];
    RECT info[8];
    RECT title;
    // The side panel right of the spectrum panel: a row for each shown time cursor (line
    // sample, time), the difference row, the overall row (label, value, unit) and the
    // pick-up rows that fit (sample, frequency, "Hz", value, unit).
    RECT markerRows[2][2];
    int markerRowCount;
    RECT deltaRow[2];
    bool hasDeltaRow;
    RECT overallRow[3];
    RECT pickupRows[8][5];
    int pickupRowCount;
    RECT timeFlag, pickupFlag, timeBar;
};
