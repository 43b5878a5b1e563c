// The T-Y engine as host of its time axis and of its cursors and read-out panel.
#include "graph/timeseries/ty_engine_links.h"

#include "graph/timeseries/ty_engine.h"

RECT CTyEngineAxisLink::AxisPlotRect() {
    // Worked out anew at each call, unlike CursorLayout, which hands out the last drawing's
    // layout.
    return engine_.PlotRect();
}

void CTyEngineAxisLink::AxisSetTimePosition(double time) {
    // Going through the engine snaps the time to a division and, while monitoring, restarts the
    // live display instead.
    engine_.SetTimePosition(time);
}

CComboBox* CTyEngineAxisLink::AxisTimeDivCombo() {
    return engine_.controls().timeDivCombo();
}

CComboBox* CTyEngineAxisLink::AxisChannelCombo() {
    return engine_.controls().channelCombo();
}

CWnd* CTyEngineAxisLink::AxisHostWindow() {
    return engine_.host().EngineHostWindow();
}

RECT CTyEngineCursorLink::CursorPlotRect() {
    return engine_.PlotRect();
}

const TyLayout& CTyEngineCursorLink::CursorLayout() {
    // A reference to the engine's own member, whose contents change with the next EnsureControls.
    return engine_.layout();
}

SIZE CTyEngineCursorLink::CursorCell() {
    return engine_.host().EngineCell();
}

TyLayoutKind CTyEngineCursorLink::CursorLayoutKind() {
    return engine_.host().EngineLayoutKind();
}

int CTyEngineCursorLink::CursorGraphId() {
    return engine_.host().EngineGraphId();
}

CWnd* CTyEngineCursorLink::CursorWindow() {
    return engine_.host().EngineHostWindow();
}

void CTyEngineCursorLink::RedrawCursorReadout(CDC* dc) {
    // The zeros are the arguments a whole drawing outside the live display passes.
    engine_.readout().DrawReadout(dc, 0, 0);
}
