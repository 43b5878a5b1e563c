// The FFT-3D view's files: the pick-up list and the spectrum matrix of a time range, their
// default names and this data file's analysis-result file.
#include "graph/spectrum/fft3d_files.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/short_time_graph.h"
#include "graph/spectrum/spectrum_csv.h"
#include "manager/data_manager.h"

namespace {

// Passed to SpectrumCsvFileName, so it becomes part of the default names BuildCsvFileName returns.
constexpr const char* kFft3DKind = "FFT-3D";

}  // namespace

int CFft3DFiles::WritePickupCsv(const char* path, double from, double to) {
    return WriteShortTimePickupCsv(path, g_.settings_, g_.list_, ShortTimeCsvRange{from, to}, &g_.error_);
}

int CFft3DFiles::WriteMatrixCsv(const char* path, double from, double to) {
    return WriteShortTimeMatrixCsv(path, g_.settings_, g_.list_, ShortTimeCsvRange{from, to}, &g_.error_);
}

// Copies at most 256 characters and then adds the terminator, so `out` must have room for 257
// bytes. A longer name is cut without notice.
char* CFft3DFiles::BuildCsvFileName(char* out, int code) {
    const std::string name = SpectrumCsvFileName(kFft3DKind, g_.settings_.analysis.channel, code);
    const std::size_t n = std::min<std::size_t>(name.size(), 256);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

// Writes one spectrum to a file named after the data file, with "_Analysis" appended. `values`
// points into the spectrum list or the averaging's buffer, so nothing may recompute between
// choosing it and the write.
int CFft3DFiles::WriteAnalysisFile() {
    CDataManager* dm = GetGraphDataManager();
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    char path[MAX_PATH] = {};
    JoinPathExt(path, AnalysisFolder(dm), SplitPath(name).name + "_Analysis", ".CSV");
    g_.Recalculate();
    const float* values = nullptr;
    int count = 0;
    CFft3DAveraging& averaging = g_.averaging_;
    // In mode 1 the spectrum is the raw power frame at the frame marker. Without such a frame
    // `values` stays null and `count` 0, and the writer gets them like that.
    if (averaging.perFrameMode() == 1) {
        const int k = g_.FindRawFrameIndex(g_.settings_.frameMarker.position);
        if (k >= 0) {
            values = g_.list_.PowerFrames()[k].values;
            count = g_.list_.PowerFrames()[k].count;
        }
    } else {
        averaging.AverageFramesInRange(g_.settings_.rangeAveraging.mode);
        values = averaging.rangeAverage().data();
        count = static_cast<int>(averaging.rangeAverage().size());
    }
    if (const int written = WriteAnalysisResultFile(path, values, count); written != 0) {
        SetAnalysisResultError(g_.error_, written, path);
        return -1;
    }
    return 0;
}

intptr_t CFft3DFiles::Export(const DisplayNotice& notice, PaneExportKind kind) {
    CDataManager* dm = GetGraphDataManager();
    const double length = dm ? dm->GetDataLength() : 0.0;
    if (kind.batch) {
        // A batch export computes the spectra and then the averages built on them; other exports
        // write what the view already holds.
        g_.Recalculate();
        g_.averaging_.Update();
    }
    // Cleared after the recomputation and before the write, so an earlier failure does not turn up
    // in the reply.
    g_.ClearError();
    const SpectrumGraphSettings& s = g_.settings_;
    const double from = kind.range ? double{s.rangeStart} : 0.0;
    const double to = kind.range ? double{s.rangeEnd} : length;
    const auto* path = reinterpret_cast<const char*>(notice.wParam);
    if (kind.statistics)
        WritePickupCsv(path, from, to);
    else
        WriteMatrixCsv(path, from, to);
    // The writers' return codes are dropped because the error record already carries the outcome.
    return reinterpret_cast<intptr_t>(g_.GetError());
}
