// The tracking 3-D views' averaged display: the power spectra of the steps inside the range bar
// combined by peak hold, mean or exponential average (or every recording's result file
// combined), converted into the amplitude type. Owned by a CTrack3DGraph. User-interface thread.
#pragma once

#include <vector>

class CTrack3DGraph;

class CTrack3DAverage {
public:
    explicit CTrack3DAverage(CTrack3DGraph& graph) : graph_(graph) {}

    // The shown spectrum anew under the wait cursor; none while the view follows the frame.
    void Update();
    // The range's steps combined by `mode` (0 peak hold, 1 mean, 2 exponential).
    void AverageRange(int mode);
    // Every recording's result file combined into the averaged spectrum.
    void CombineBatchResults(int mode);
    // The range bar from the step at `value` over the averaging's step count; false without one.
    bool SetRangeFromSteps(double value);

    const std::vector<float>& Averaged() const { return averaged_; }
    const std::vector<float>& Shown() const { return shown_; }
    float ShownOverall() const { return shownOverall_; }
    int StepCount() const { return stepCount_; }

private:
    // The window whose correction an averaged overall takes.
    int OverallWindow();
    void Convert(const float* values, int count, double overall);

    CTrack3DGraph& graph_;
    std::vector<float> averaged_;  // the range's combined power spectrum
    float averagedOverall_ = 0.0f;
    std::vector<float> shown_;  // the averaged spectrum in the amplitude type
    float shownOverall_ = 0.0f;
    int stepCount_ = 0;
};
