// What the FFT-3D view's spectrum panel shows: the frame under the "FFT frame" cursor, or, while
// averaging is on, the average of the frames in the time range (or of this data file's
// analysis-result files) in power and display units; the averaging notices, the searches that
// depend on the shown spectrum and the peak search that places the pick-ups on it. Owned by
// CFft3DGraph; user-interface thread.
#pragma once

#include <vector>

#include "graph/core/display_notice.h"

class CFft3DGraph;

class CFft3DAveraging {
public:
    explicit CFft3DAveraging(CFft3DGraph& g) : g_(g) {}

    // 1: the spectrum panel shows the frame under the "FFT frame" cursor; 0: a range average.
    int perFrameMode() const { return perFrameMode_; }
    void SetPerFrame(bool perFrame) { perFrameMode_ = perFrame ? 1 : 0; }
    int averagedCount() const { return averagedCount_; }
    const std::vector<float>& rangeAverage() const { return rangeAverage_; }
    const std::vector<float>& displayAverage() const { return displayAverage_; }

    // The line of a pick-up at f in frame `frame` (or in the range average while it is shown);
    // -1 for none.
    int FindLineIndex(double f, int frame) const;
    // The spectrum the spectrum panel shows; false when there is none.
    bool ShownSpectrum(const float** values, int* count, double* overall) const;

    // The average again, from the frames or the files as the range averaging says (averaging
    // on only).
    void Update();
    void AverageFramesInRange(int mode);
    void CombineAnalysisFiles(int mode);
    // The averaging notices: its settings handed over, and its end.
    void Apply(const DisplayNotice& notice);
    void End();
    // The shown pick-ups onto the peaks of the shown spectrum (by level or by frequency).
    void DetectPickupPeaks(int code);

private:
    void ConvertRangeAverage();
    void SetRangeFromFrameCount(double start);

    CFft3DGraph& g_;
    int perFrameMode_ = 1;
    int averagedCount_ = 0;
    std::vector<float> rangeAverage_;
    double rangeAverageOverall_ = 0.0;
    std::vector<float> displayAverage_;
    double displayAverageOverall_ = 0.0;
};
