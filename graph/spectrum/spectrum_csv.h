// What the spectrum graphs' CSV files share: the analysed channel's name, unit and rate, the
// head of the condition block (channel to unit line), the default file name; and the pick-up
// list and the spectrum matrix of a short-time spectrum list (FFT-3D and colour contour, the
// kind word naming the file). Writers go through a temporary file that replaces the target
// only when complete. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "graph/core/graph_csv.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/core/view_record.h"
#include "graph/spectrum/short_time_spectrum_list.h"
#include "platform/file.h"

// Channel, unit, rate, an empty line, resolution, window and display unit, each ending "\n".
std::string SpectrumCsvConditionHead(const SpectrumGraphSettings& s, const CsvChannel& channel);
// "PWR", "0-P", "rms", "P-P", "dB", "PWRrms" by the analysis unit.
const char* SpectrumUnitText(int unit);

// The frames a short-time file takes: from .. to in either order and, with the application's
// ThinOutAnalysisFlag and the fast display on, every thinRatio-th frame counted over the list.
struct ShortTimeCsvRange {
    double from = 0.0;
    double to = 0.0;
};
// The eight highest peaks of the frames in the range (one row per frequency, highest level
// first, equal levels in frame order): 0, or -1 with the error record set (0x101 without the
// channel, no file then; 0x100 with the path when it cannot be written).
int WriteShortTimePickupCsv(const char* path, const SpectrumGraphSettings& s,
                            const CShortTimeSpectrumList& list, ShortTimeCsvRange range,
                            GraphErrorRecord* error);
// Every level of every frame in the range and its overall, a row per frame (or with CSVaxis3D a
// row per line): 0, or -1 with 0x111 / 0x110 set as above.
int WriteShortTimeMatrixCsv(const char* path, const SpectrumGraphSettings& s,
                            const CShortTimeSpectrumList& list, ShortTimeCsvRange range,
                            GraphErrorRecord* error);
// The same over frames held elsewhere (the list's displayed frames and line spacing).
struct ShortTimeCsvFrames {
    const std::vector<SpectrumFrame>* frames = nullptr;
    double lineSpacing = 0.0;
};
int WriteShortTimePickupCsv(const char* path, const SpectrumGraphSettings& s, ShortTimeCsvFrames frames,
                            ShortTimeCsvRange range, GraphErrorRecord* error);
int WriteShortTimeMatrixCsv(const char* path, const SpectrumGraphSettings& s, ShortTimeCsvFrames frames,
                            ShortTimeCsvRange range, GraphErrorRecord* error);
