// The T-Y engine's answers to its time axis and to its cursors and read-out panel: where the
// plot lies, the combos the axis keeps in step, the layout, cell and window they draw by.
// Owned by the engine, whose state they read. User-interface thread.
#pragma once

#include "graph/timeseries/ty_cursors.h"
#include "graph/timeseries/ty_time_axis.h"

class CTyEngine;

class CTyEngineAxisLink : public CTyAxisHost {
public:
    explicit CTyEngineAxisLink(CTyEngine& engine) : engine_(engine) {}

private:
    RECT AxisPlotRect() override;
    void AxisSetTimePosition(double time) override;
    CComboBox* AxisTimeDivCombo() override;
    CComboBox* AxisChannelCombo() override;
    CWnd* AxisHostWindow() override;

    CTyEngine& engine_;
};

class CTyEngineCursorLink : public CTyCursorHost {
public:
    explicit CTyEngineCursorLink(CTyEngine& engine) : engine_(engine) {}

private:
    RECT CursorPlotRect() override;
    const TyLayout& CursorLayout() override;
    SIZE CursorCell() override;
    TyLayoutKind CursorLayoutKind() override;
    int CursorGraphId() override;
    CWnd* CursorWindow() override;
    void RedrawCursorReadout(CDC* dc) override;

    CTyEngine& engine_;
};
