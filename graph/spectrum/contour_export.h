// CContourExport: the colour-contour pane's CSV files: its pick-up list and its spectrum matrix
// over the whole record or the marked time range, under the default name with the kind word
// "FFT-Contour"; a failure is left in the pane's error record. Owned by the pane.
// User-interface thread.
#pragma once

#include "platform/win_types.h"

class CFftContourGraph;

class CContourExport {
public:
    explicit CContourExport(CFftContourGraph& pane) : pane_(pane) {}

    // The CSV files of the spectra of [t0, t1] (either order): 0, or -1 with the error set.
    int WritePickupCsv(const char* path, double t0, double t1);
    int WriteMatrixCsv(const char* path, double t0, double t1);
    // The matrix or the pick-up list of the range or the whole record; nothing without a path.
    void Write(const char* path, bool matrix, bool range);
    // The default file name of an export code, without a folder.
    char* BuildCsvFileName(char* out, int code);

private:
    CFftContourGraph& pane_;
};
