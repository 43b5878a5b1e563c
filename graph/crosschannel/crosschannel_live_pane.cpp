// The cross-channel panes while monitoring: the kept frames sized at monitor start, the newest
// result computed and drawn at every tick.
#include <algorithm>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "platform/dc.h"

namespace {

SpectrumAveraging& AveragingIn(std::span<BYTE> record, std::size_t offset) {
    return *reinterpret_cast<SpectrumAveraging*>(record.data() + offset);
}

}  // namespace

void CCrossChannelGraph::BeginMonitor() {
    EndMonitor();
    layoutPlotRect_ = RECT{};
    SpectrumAveraging& live = AveragingIn(GetSettingsRecord(), fields_.realtimeAveraging);
    int limit = 1;
    if (live.off == 0) {
        const int most = LiveAverageMost(live.mode);
        // Every kept frame holds bins 0 .. N/2 of its spectra; a count that would not fit into
        // free memory is lowered here, so the info line shows the count really averaged over.
        live.count = LiveFrameLimit(live.count, most, LiveColumns(), std::min(FrameSamples(), 32768) / 2 + 1);
        limit = live.count;
    }
    BeginLiveAverage(limit);
    monitorStarted_ = 1;
}

void CCrossChannelGraph::EndMonitor() {
    EndLiveAverage();
    monitorStarted_ = 0;
}

int CCrossChannelGraph::TickMonitor() {
    const SpectrumAveraging& live = AveragingIn(GetSettingsRecord(), fields_.realtimeAveraging);
    if (live.off == 1) return ComputeMonitor(0);
    if (live.off != 0) return 0;
    if (live.direction == 0) return ComputeMonitor(1);
    if (live.direction == 1) return ComputeMonitor(2);
    return 0;
}

void CCrossChannelGraph::DrawMonitor(CDC* dc) {
    if (!dc) return;
    RECT plot;
    BeginDraw(dc, &plot);
    if (!monitorStarted_) BeginMonitor();
    if (suspended_) return;
    if (TickMonitor() == 1) {
        painter_.FillPlot(dc, plot);
        if (Field(fields_.gridOff) == 0) painter_.DrawGrid(dc);
        DcScope clip(dc);
        dc->IntersectClipRect(GrownByOne(plot));
        painter_.DrawTrace(dc);
    }
    readouts_.DrawReadouts(dc, 1);
    readouts_.DrawInfoLine(dc, 1);
    painter_.DrawTitle(dc);
    DrawPlotFrame(dc);
    DrawDemoMark(dc);
}

namespace {

// The newest frame (0), the overlap average (1) or the trigger average (2) of a computation.
template <class Computation>
int RunMonitorComputation(Computation& c, int which) {
    if (which == 0) return c.ComputeMonitorFrame();
    return which == 1 ? c.ComputeMonitorOverlapAverage() : c.ComputeMonitorTriggerAverage();
}

}  // namespace

int CCorrelationGraph::ComputeMonitor(int which) {
    return RunMonitorComputation(computation_, which);
}

int CCoherenceGraph::ComputeMonitor(int which) {
    return RunMonitorComputation(computation_, which);
}
