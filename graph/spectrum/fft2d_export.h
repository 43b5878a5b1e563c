// CFft2DFiles: the FFT-2D pane's text files: the pick-up and spectrum CSV files with their
// condition head, their default names, and the analysis-result file of batch analysis. Failures
// set the pane's error record. Owned by the pane. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"

class CFft2DGraph;
namespace plat {
class File;
}

class CFft2DFiles {
public:
    explicit CFft2DFiles(CFft2DGraph& pane) : pane_(pane) {}

    void WriteCsvConditions(const char* name, const char* unit, double rate, plat::File* file);
    // 0, or -1 with the error record set.
    int WritePeakCsv(const char* path) { return WriteCsv(path, false); }
    int WriteSpectrumCsv(const char* path) { return WriteCsv(path, true); }
    // A file name without folder for the open data file, for the export notice `code` (a
    // statistics export names a pick-up list). out holds at least 257 bytes.
    char* BuildCsvFileName(char* out, int code);
    char* BuildChannelCsvFileName(char* out, int channelId);
    // The result of the range (or the frame) into the data folder's analysis-result file.
    int WriteAnalysisResult();
    // An export notice: the file named by wParam (none: nothing written), after a new result
    // when asked; the error record as the reply.
    intptr_t ExportCsv(const DisplayNotice& notice, bool spectrum, bool recalculate);

private:
    int WriteCsv(const char* path, bool spectrum);

    CFft2DGraph& pane_;
};
