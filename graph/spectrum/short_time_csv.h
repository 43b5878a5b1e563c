// The CSV files of a short-time spectrum list (spectra over time): the pick-up list (the eight
// largest peaks of distinct frequency over the frames of a time range) and the matrix of every
// line and overall value of those frames, with the file-information and condition lines at
// their head; and their default names. Written through a temporary file that replaces the
// target only when complete. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "graph/core/spectrum_graph_settings.h"
#include "graph/core/view_record.h"
#include "graph/spectrum/spectrum_lines.h"

struct ShortTimeCsvSource {
    const SpectrumGraphSettings* settings = nullptr;
    const std::vector<SpectrumFrame>* frames = nullptr;
    double lineSpacing = 0.0;
};

// Frame k of the list is exported when t0 <= its time <= t1 and, with thinning on (the
// application's ThinOutAnalysisFlag, fast3dOff 0, thinRatio above 1), k is a multiple of the
// ratio: counted over all frames, not the range.
std::vector<int> ShortTimeCsvFrames(const ShortTimeCsvSource& source, double t0, double t1);

// 0, or -1 with the error: a missing channel 0x101 (pick-ups) or 0x111 (matrix) and no file; a
// file that cannot be written 0x100 or 0x110 with the path, and an earlier file unchanged.
int WriteShortTimePickupCsv(const ShortTimeCsvSource& source, const char* path, double t0, double t1,
                            GraphErrorRecord* error);
int WriteShortTimeMatrixCsv(const ShortTimeCsvSource& source, const char* path, double t0, double t1,
                            GraphErrorRecord* error);

// The open data file's title + (".Pickup" for the pick-up codes 31 to 33) + "." + the kind
// word + "." + the channel + ".CSV"; the title alone + ".CSV" when that exceeds 256 bytes.
std::string ShortTimeCsvFileName(const SpectrumGraphSettings& settings, const char* kindWord, int code);
