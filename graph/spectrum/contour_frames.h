// CContourFrames: the colour-contour pane's display frames: the channel's short-time spectra
// (the power list and the display list), computed when the pane asks, never from live data; the
// map of frame columns the painter reads, rebuilt after every computation; and its painting. A
// busy flag keeps a computation and a painting from running into each other. Owned by the pane,
// on its settings record. User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/butterworth_filter.h"
#include "graph/core/contour_painter.h"
#include "graph/core/kept_picture.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/short_time_spectrum_list.h"

class CDC;

class CContourFrames {
public:
    explicit CContourFrames(SpectrumGraphSettings& settings) : settings_(settings) {}

    // The spectra of the channel computed again.
    void Compute();
    // The map over the view's plot (and one pixel past its right and bottom edges); nothing
    // while busy or without frames. Put back as kept while the view and the spectra stay.
    void Paint(CDC* dc, const ContourView& view);
    // Test access: the kept map.
    const CKeptPicture& picture() const { return picture_; }

    // The frame at or after t (the last for a later t), -1 without frames; the line at or below
    // f; a frame's time.
    int FindFrame(double t) const;
    int FindLine(double f, int frame) const;
    double FrameTime(int index) const;
    // One frame step in ms.
    double StepMs() const;

    const CShortTimeSpectrumList& list() const { return list_; }
    // Marks a computation or painting as running, so another keeps out.
    void SetBusy(bool busy) { busy_ = busy ? 1 : 0; }
    // Test access: the memory limit of the spectrum lists.
    void SetMemoryLimit(std::uint64_t bytes) { memoryLimit_ = bytes; }

private:
    void BuildMap();

    SpectrumGraphSettings& settings_;
    CShortTimeSpectrumList list_;
    CButterworthFilter acFilter_;
    std::vector<float> filtered_;
    std::vector<double> mapPositions_;
    std::vector<const float*> mapColumns_;
    CContourPainter painter_;
    std::int32_t busy_ = 0;
    std::uint32_t generation_ = 0;  // counts the computations, for the kept map
    CKeptPicture picture_;
    std::uint64_t memoryLimit_ = ShortTimeSpectrumParams{}.memoryLimit;
};
