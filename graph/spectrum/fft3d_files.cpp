// The FFT-3D view's files: the pick-up list and the spectrum matrix of a time range, their
// default names, this data file's analysis-result file and the combination of all of them.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/short_time_graph.h"
#include "graph/spectrum/spectrum_csv.h"
#include "manager/data_manager.h"

namespace {

constexpr const char* kKind = "FFT-3D";

}  // namespace

int CFft3DGraph::WritePickupCsv(const char* path, double from, double to) {
    return WriteShortTimePickupCsv(path, settings_, list_, ShortTimeCsvRange{from, to}, &error_);
}

int CFft3DGraph::WriteMatrixCsv(const char* path, double from, double to) {
    return WriteShortTimeMatrixCsv(path, settings_, list_, ShortTimeCsvRange{from, to}, &error_);
}

char* CFft3DGraph::BuildCsvFileName(char* out, int code) {
    const std::string name = SpectrumCsvFileName(kKind, settings_.analysis.channel, code);
    const std::size_t n = std::min<std::size_t>(name.size(), 256);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

int CFft3DGraph::WriteAnalysisFile() {
    CDataManager* dm = GetGraphDataManager();
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    char path[MAX_PATH] = {};
    JoinPathExt(path, AnalysisFolder(dm), SplitPath(name).name + "_Analysis", ".CSV");
    Recalculate();
    const float* values = nullptr;
    int count = 0;
    if (perFrameMode_ == 1) {
        const int k = FindRawFrameIndex(settings_.frameMarker.position);
        if (k >= 0) {
            values = list_.PowerFrames()[k].values;
            count = list_.PowerFrames()[k].count;
        }
    } else {
        AverageFramesInRange(settings_.rangeAveraging.mode);
        values = rangeAverage_.data();
        count = static_cast<int>(rangeAverage_.size());
    }
    if (const int written = WriteAnalysisResultFile(path, values, count); written != 0) {
        SetAnalysisResultError(error_, written, path);
        return -1;
    }
    return 0;
}

void CFft3DGraph::CombineAnalysisFiles(int mode) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    rangeAverage_.clear();
    rangeAverageOverall_ = 0.0;
    averagedCount_ =
        CombineAnalysisResultFiles(GetGraphDataManager(), settings_.analysis.lines + 1, mode, &rangeAverage_);
    if (averagedCount_ > 0)
        rangeAverageOverall_ = OverallPower(settings_.analysis.window, static_cast<int>(rangeAverage_.size()),
                                            rangeAverage_.data());
}
