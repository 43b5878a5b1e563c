// The FFT-3D view's files: the pick-up list and the spectrum matrix of a time range, their
// default names, this data file's analysis-result file and the export notices that write them.
// Failures set the view's error record. Owned by CFft3DGraph; user-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"
#include "graph/core/graph_pane.h"

class CFft3DGraph;

class CFft3DFiles {
public:
    explicit CFft3DFiles(CFft3DGraph& g) : g_(g) {}

    // 0, or -1 with the error record set.
    int WritePickupCsv(const char* path, double from, double to);
    int WriteMatrixCsv(const char* path, double from, double to);
    int WriteAnalysisFile();
    char* BuildCsvFileName(char* out, int code);
    // The export notice: the list (statistics) or the matrix to the notice's path, over the
    // range or the whole data; the error record as the reply.
    intptr_t Export(const DisplayNotice& notice, PaneExportKind kind);

private:
    CFft3DGraph& g_;
};
