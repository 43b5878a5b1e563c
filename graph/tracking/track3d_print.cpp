// The long-paper strip print of a tracking 3-D view: the steps it shows, in its family's job.
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/tracking_print_job.h"

intptr_t CTrack3DGraph::HandleLongPaperNotice(const DisplayNotice& notice) {
    // A file switched in a batch run is analysed before it is printed, not printed stale.
    if (analysisDone_ == 0) {
        Recalculate();
        UpdateAverage();
        analysisDone_ = 1;
    }
    char name[64] = {};
    TrackingStripSource source;
    source.family = Family();
    source.settings = GetSettings();
    source.lineStep = OrderResolution();
    source.steps = &steps_;
    source.viewName = GetName(name);
    if (notice.code == kNoticeLongPaperPrint) {
        RunTrackingLongPaperPrint(source);
        return 0;
    }
    PrintTrackingLongPaper(source, reinterpret_cast<const double*>(notice.wParam), GetError());
    return reinterpret_cast<intptr_t>(GetError());
}
