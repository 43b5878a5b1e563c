// The long-paper strip print of the FFT-3D view: its display frames in the FFT-3D job.
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/fft3d_print_job.h"

intptr_t CFft3DGraph::HandleLongPaperNotice(const DisplayNotice& notice) {
    // A file switched in a batch run is computed before it is printed, as a drawing would.
    if (computed_ == 0) Compute();
    char name[64] = {};
    Fft3DStripSource source;
    source.settings = &settings_;
    source.lineStep = list_.LineSpacing();
    source.frames = &list_.DisplayFrames();
    source.viewName = GetName(name);
    if (notice.code == kNoticeLongPaperPrint) {
        RunFft3DLongPaperPrint(source);
        return 0;
    }
    PrintFft3DLongPaper(source, reinterpret_cast<const double*>(notice.wParam), GetError());
    return reinterpret_cast<intptr_t>(GetError());
}
