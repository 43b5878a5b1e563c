// The colour-contour pane's CSV files: its pick-up list and its spectrum matrix over the whole
// record or the marked time range, under the default name with the kind word "FFT-Contour".
#include <algorithm>
#include <cstring>

#include "graph/core/graph_context.h"
#include "graph/spectrum/contour_graph.h"
#include "graph/spectrum/spectrum_csv.h"
#include "manager/data_manager.h"

namespace {

constexpr const char* kContourKindWord = "FFT-Contour";
// The frame's name buffers hold a path.
constexpr std::size_t kNameBufferBytes = 259;

}  // namespace

int CFftContourGraph::WritePickupCsv(const char* path, double t0, double t1) {
    return WriteShortTimePickupCsv(path, settings_, list_, ShortTimeCsvRange{t0, t1}, &error_);
}

int CFftContourGraph::WriteMatrixCsv(const char* path, double t0, double t1) {
    return WriteShortTimeMatrixCsv(path, settings_, list_, ShortTimeCsvRange{t0, t1}, &error_);
}

char* CFftContourGraph::BuildCsvFileName(char* out, int code) {
    const std::string name = SpectrumCsvFileName(kContourKindWord, settings_.analysis.channel, code);
    const std::size_t n = std::min(name.size(), kNameBufferBytes);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

intptr_t CFftContourGraph::ExportCsv(const DisplayNotice& notice, bool matrix, bool range, bool recalculate) {
    if (recalculate) {
        Recalculate();
        computed_ = 1;
    }
    ClearError();
    const char* path = reinterpret_cast<const char*>(notice.wParam);
    if (path) {
        CDataManager* dm = GetGraphDataManager();
        const double t0 = range ? static_cast<double>(settings_.rangeStart) : 0.0;
        const double t1 = range ? static_cast<double>(settings_.rangeEnd) : (dm ? dm->GetDataLength() : 0.0);
        if (matrix)
            WriteMatrixCsv(path, t0, t1);
        else
            WritePickupCsv(path, t0, t1);
    }
    return reinterpret_cast<intptr_t>(GetError());
}
