// The long-paper strip print of a tracking 3-D view: the steps it shows, in its family's job.
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/tracking_print_job.h"

intptr_t CTrack3DNotices::AnswerLongPaper(const DisplayNotice& notice) {
    // A file switched in a batch run is analysed before it is printed, not printed stale.
    graph_.EnsureAnalysed();
    char name[64] = {};
    TrackingStripSource source;
    source.family = graph_.Family();
    source.settings = graph_.GetSettings();
    source.lineStep = graph_.OrderResolution();
    source.steps = &graph_.steps_;
    source.viewName = graph_.GetName(name);
    if (notice.code == kNoticeLongPaperPrint) {
        RunTrackingLongPaperPrint(source);
        return 0;
    }
    PrintTrackingLongPaper(source, reinterpret_cast<const double*>(notice.wParam), graph_.GetError());
    return reinterpret_cast<intptr_t>(graph_.GetError());
}
