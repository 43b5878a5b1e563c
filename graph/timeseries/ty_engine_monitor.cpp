// The T-Y engine's live display: started from the newest samples, each tick read under the data
// mutex and drawn after it, and the held peaks beside the scales.
#include "graph/timeseries/ty_engine_monitor.h"

#include <cmath>

#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "graph/timeseries/ty_engine.h"
#include "platform/dc.h"

void CTyEngineMonitor::BeginMonitor() {
    EndMonitor();
    if (!engine_.Group()) return;
    CTyTraces& traces = engine_.traces();
    traces.AllocMonitorBuffer();
    fastMode_ = std::trunc(engine_.settings().msPerDiv + 0.5) < 100.0;
    traces.StartReaders();
    engine_.controls().ForgetPlaces();
    traces.SetBusy(false);
    started_ = true;
}

void CTyEngineMonitor::EndMonitor() {
    engine_.traces().FreeMonitorBuffer();
    TyGraphSettings& settings = engine_.settings();
    settings.viewStart = 0.0;
    settings.viewEnd = settings.divisionCount * settings.msPerDiv;
}

void CTyEngineMonitor::DrawHeldPeaks(CDC* dc, int mode, const std::vector<TyHeldPeak>* held) {
    if (GetGraphAppSettings().channelPeakHold == 0) return;
    DrawTyPeakHoldMarks(dc, mode, engine_.Group(), engine_.layout().scaleArea, engine_.host().EngineCell(),
                        peakMax_, peakMin_, held);
}

void CTyEngineMonitor::ForgetHeldPeaks() {
    peakMax_.clear();
    peakMin_.clear();
}

void CTyEngineMonitor::CopyMonitor(CDC* dc) {
    TyGraphSettings& settings = engine_.settings();
    CTyTraces& traces = engine_.traces();
    live_.copied = true;
    live_.plot = engine_.LayOut(dc);
    live_.started = !started_;
    if (live_.started) {
        BeginMonitor();
        live_.startedFrom = settings.viewStart;
        live_.startedTo = settings.viewEnd;
    }
    live_.draw = !paused_;
    if (!live_.draw) return;
    live_.labels = fastMode_;
    if (fastMode_) {
        traces.GatherMonitorFastMode();
    } else {
        const int steps = traces.AdvanceMonitorPage();
        live_.labels = steps >= 1;
        traces.GatherMonitorTraces(steps >= 2 ? 1 : (steps == 1 ? 2 : 0));
    }
    live_.peaks.clear();
    if (GetGraphAppSettings().channelPeakHold != 0) CopyTyHeldPeaks(engine_.Group(), live_.peaks);
    engine_.readout().CopyMonitorTexts();
}

void CTyEngineMonitor::DrawMonitor(CDC* dc) {
    TyGraphSettings& settings = engine_.settings();
    if (!live_.copied) CopyMonitor(dc);
    live_.copied = false;
    const RECT plot = live_.plot;
    if (live_.started) {
        // The labels of the window the display began with, before this tick moved it.
        const double from = settings.viewStart, to = settings.viewEnd;
        settings.viewStart = live_.startedFrom;
        settings.viewEnd = live_.startedTo;
        engine_.DrawTimeLabels(dc);
        settings.viewStart = from;
        settings.viewEnd = to;
    }
    if (!live_.draw) return;
    // The labels lie under the plot, outside its clip: they are drawn once the window is known.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(plot));
    engine_.traces().DrawGatheredMonitor(dc);
    dc->RestoreDC(saved);
    if (live_.labels) engine_.DrawTimeLabels(dc);
    DrawHeldPeaks(dc, 1, &live_.peaks);
    engine_.readout().DrawReadout(dc, 1, 0);
    DrawOutline(dc, plot);
}
