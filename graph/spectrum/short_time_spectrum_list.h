// CShortTimeSpectrumList: the short-time spectra of one channel, a frame of N samples sliding
// along it, one power spectrum per frame position, and the same frames in the display unit.
// The FFT-3D and colour-contour graphs own one each; where the two graphs differ (the last
// frame position, the direction of the time search) the parameters say so. The power and the
// display list keep their values in one block each; in a unit that shows the power as it is
// (PWR) the display list is the power list, which nothing writes once computed.
// User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/fft_transform.h"
#include "graph/spectrum/spectrum_lines.h"

struct ShortTimeSpectrumParams {
    int lines = 400;
    int window = 1;
    float windowParam = 100.0f;  // exponential window, percent
    int overlap = 90;            // percent
    int density = 0;             // 1: power spectral density
    bool centred = false;        // a frame is centred on its position (else it starts there)
    // Positions end at S - N - lastGap: 0 for the FFT-3D, 1 for the contour.
    int lastGap = 0;
    bool monitoring = false;  // live data gives no list
    // Bytes the two lists may take together; a larger list is not computed.
    std::uint64_t memoryLimit = std::uint64_t{1} << 31;
};

class CShortTimeSpectrumList {
public:
    // Lines of a new list when the settings ask for more.
    static constexpr int kMaxLines = 12800;

    CShortTimeSpectrumList() : transform_(CFftTransform::kMinCapacity) {}

    // The power list of samples[0 .. count) sampled at rate Hz. Any earlier list (both) is
    // dropped first; false with an empty list for a size the transform cannot take, an overlap
    // that would never advance, too few samples, a list above the memory limit or monitoring.
    bool Compute(const float* samples, std::int64_t count, double rate, const ShortTimeSpectrumParams& p);
    // The display list from the power list; false with it empty for no power list or a dB
    // reference that is not positive and finite.
    bool Convert(const SpectrumUnit& unit);
    void Clear();

    const std::vector<SpectrumFrame>& PowerFrames() const { return power_.Frames(); }
    const std::vector<SpectrumFrame>& DisplayFrames() const {
        return displayIsPower_ ? power_.Frames() : display_.Frames();
    }
    int FrameSize() const { return frameSize_; }
    int Lines() const { return lines_; }
    double SampleRate() const { return rate_; }
    double LineSpacing() const { return lineSpacing_; }
    int Step() const { return step_; }
    // The sample position of frame k (its centre when the frames are centred).
    std::int64_t Position(int k) const { return first_ + static_cast<std::int64_t>(k) * step_; }

    // The frame of frames at time t, -1 for no frames: with atOrAfter false the last frame at or
    // before t, else the first at or after it; clamped to the list. With thinRatio above 1 the
    // index is rounded down to a multiple of it (the frames the fast display draws).
    static int FindFrame(const std::vector<SpectrumFrame>& frames, double t, bool atOrAfter,
                         int thinRatio = 1);
    // The last line of lineCount lines at or below f, clamped; -1 for no lines.
    static int FindLine(double f, double lineSpacing, int lineCount);

private:
    CFftTransform transform_;
    CSpectrumFrameBlock power_, display_;
    bool displayIsPower_ = false;
    std::vector<float> work_;
    int frameSize_ = 0;
    int lines_ = 0;
    int step_ = 0;
    std::int64_t first_ = 0;
    double rate_ = 0.0;
    double lineSpacing_ = 0.0;
};
