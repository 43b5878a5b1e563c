/*
 * Turns an export request into a time range and a file name and leaves the writing to the shared
 * short-time CSV functions, which get the pane's settings, spectra and error record. Write drops
 * the result codes, so a caller that wants them calls the two CSV methods directly.
 */
#include "graph/spectrum/contour_export.h"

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

int CContourExport::WritePickupCsv(const char* path, double t0, double t1) {
    return WriteShortTimePickupCsv(path, pane_.settings(), pane_.spectra(), ShortTimeCsvRange{t0, t1},
                                   pane_.GetError());
}

int CContourExport::WriteMatrixCsv(const char* path, double t0, double t1) {
    return WriteShortTimeMatrixCsv(path, pane_.settings(), pane_.spectra(), ShortTimeCsvRange{t0, t1},
                                   pane_.GetError());
}

char* CContourExport::BuildCsvFileName(char* out, int code) {
    const std::string name = SpectrumCsvFileName(kContourKindWord, pane_.settings().analysis.channel, code);
    // The name is cut to 259 bytes and a terminator follows, so `out` needs room for up to 260
    // bytes.
    const std::size_t n = std::min(name.size(), kNameBufferBytes);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

void CContourExport::Write(const char* path, bool matrix, bool range) {
    if (!path) return;
    const SpectrumGraphSettings& s = pane_.settings();
    CDataManager* dm = GetGraphDataManager();
    const double t0 = range ? static_cast<double>(s.rangeStart) : 0.0;
    // Without a data manager the whole record shrinks to 0 to 0.
    const double t1 = range ? static_cast<double>(s.rangeEnd) : (dm ? dm->GetDataLength() : 0.0);
    if (matrix)
        WriteMatrixCsv(path, t0, t1);
    else
        WritePickupCsv(path, t0, t1);
}
