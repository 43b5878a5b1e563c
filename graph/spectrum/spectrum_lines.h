// The arithmetic that the spectrum graphs share on finished power spectra: one frame of a
// frame list, the conversion of power lines into the display unit and the averages over
// frames. Plain functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One frame of a frame list; its values live in the list's one block.
struct SpectrumFrame {
    float time = 0.0f;  // frame position, ms
    float overall = 0.0f;
    std::int32_t count = 0;   // lines + 1
    float* values = nullptr;  // the frame's lines, in the list's store
};

// Frames of one count of lines with their values in one block. Laying out a list keeps the block
// when it is large enough and leaves the values unset: whoever lays the frames out writes every
// value, so a list of a record's length is written once, not cleared first.
class CSpectrumFrameBlock {
public:
    void Lay(std::size_t frames, int lineCount);
    void Clear() { frames_.clear(); }  // the block stays for the next list
    void Release();
    std::vector<SpectrumFrame>& Frames() { return frames_; }
    const std::vector<SpectrumFrame>& Frames() const { return frames_; }

private:
    std::unique_ptr<float[]> values_;
    std::size_t capacity_ = 0;
    std::vector<SpectrumFrame> frames_;
};

// What a conversion into the display unit needs: `SpectrumAnalysisRecord`'s unit (0 PWR, 1 0-P,
// 2 0-P rms, 3 P-P, 4 dB, 5 PWR rms), the weighting (1 A, 2 C, with dB only), the window kind
// (for a weighted overall), the dB reference power and the line spacing in Hz.
struct SpectrumUnit {
    int unit = 0;
    int weighting = 0;
    int window = 0;
    double dbReference = 1.0;
    double lineSpacing = 1.0;
};

// One power value in the display unit at the given frequency (weighting only with dB).
double ConvertPowerValue(double power, double frequency, const SpectrumUnit& u);
// Converts count power lines into out (count floats) and returns the overall in the unit: the
// weighted dB overall is summed from the weighted lines, every other from overallPower.
double ConvertPowerLines(const float* power, int count, double overallPower, const SpectrumUnit& u,
                         float* out);

// ConvertPowerLines for many frames of the same count of lines: the unit is looked at and the
// lines' weighting worked out once, and each unit converts in a loop of its own.
class CPowerLineConversion {
public:
    CPowerLineConversion(const SpectrumUnit& u, int count);
    // The unit shows the power as it is (PWR): every line and the overall keep their values.
    bool KeepsPower() const;
    double Convert(const float* power, double overallPower, float* out) const;

private:
    SpectrumUnit u_;
    int count_;
    std::vector<double> weights_;  // dB with a weighting: each line's, else empty
};

// The average of frames[0 .. n) line by line into out (the first frame's count of values):
// 0 peak hold, 1 arithmetic mean (summed in double), 2 exponential mean (the first frame, then
// every later one weighing 1/n). False, out empty, for no frames or another mode.
bool AverageSpectrumFrames(const SpectrumFrame* frames, int n, int mode, std::vector<float>* out);
