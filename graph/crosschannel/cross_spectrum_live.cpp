// The live spectra of the cross-spectrum and FRF panes while monitoring: the newest frame, or
// the average of the frames kept over redraws or stored triggers, drawn at each redraw tick.
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "platform/dc.h"

void CCrossSpectrumGraph::BeginMonitor() {
    EndMonitor();
    layoutPlotRect_ = RECT{};
    computation_.BeginMonitor();
    monitorStarted_ = 1;
}

void CCrossSpectrumGraph::EndMonitor() {
    computation_.EndMonitor();
    monitorCopied_ = monitorFresh_ = false;
    monitorStarted_ = 0;  // the next monitoring begins afresh
}

bool CCrossSpectrumGraph::CopyMonitor(CDC* dc) {
    if (!monitorStarted_) BeginMonitor();
    monitorCopied_ = true;
    monitorFresh_ = !Suspended() && computation_.CopyMonitor();
    return true;
}

void CCrossSpectrumGraph::DrawMonitor(CDC* dc) {
    if (!monitorCopied_) CopyMonitor(dc);
    monitorCopied_ = false;
    if (!dc || Suspended()) return;
    const bool fresh = monitorFresh_ && computation_.FinishMonitor();
    monitorFresh_ = false;
    RECT plot;
    BeginDraw(dc, &plot);
    if (fresh) {
        const RECT magnitude = GetMagnitudePlotRect(), phase = GetPhasePlotRect();
        if (ShowsMagnitude()) painter_.FillPlot(dc, magnitude);
        if (ShowsPhase()) painter_.FillPlot(dc, phase);
        if (settings_.gridOff == 0) DrawSpectrumGrid(dc);
        DrawTraces(dc);
    }
    readouts_.DrawReadouts(dc, 1);
    readouts_.DrawInfoLine(dc, 1);
    DrawSpectrumTitle(dc);
    DrawPlotFrame(dc);
    DrawDemoMark(dc);
}

void CCrossSpectrumGraph::OnDataEvent(const DisplayNotice& notice) {
    CCrossChannelGraph::OnDataEvent(notice);
    if (notice.code != kNoticeDataEvent || !Monitoring()) return;
    if (!monitorStarted_) BeginMonitor();
    const SpectrumAveraging& a = settings_.liveAveraging;
    // Over triggers a new stored waveform is taken as soon as it is there.
    if (a.off == 0 && a.direction == 1 && !Suspended() && computation_.CopyMonitor())
        computation_.FinishMonitor();
}
