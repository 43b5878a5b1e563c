// CTyEngineNotices: the T-Y engine's answers to the display notices every pane answers, through
// the shared hook set: settings, data and window changes, zoom and its undo, the range bar, the
// pause, sound playback's position marker, the kind's name and the arrow keys. Owned by the
// engine, whose state they change. User-interface thread.
#pragma once

#include "graph/core/graph_pane.h"

class CTyEngine;

class CTyEngineNotices : public CPaneNotices {
public:
    explicit CTyEngineNotices(CTyEngine& engine) : engine_(engine) {}

    // The playback position the marker was last drawn at (ms).
    unsigned replayTime() const { return replayTime_; }

private:
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneToggleRangeBar() override;
    void PanePauseOn() override;
    void PanePauseOff() override;
    const void* PaneRangeRecord() override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneAutoscale() override;
    void PaneReplay(const DisplayNotice& notice) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    // A time-scale change: cursors and labels off, the change, the combos, an immediate redraw.
    template <class Change>
    void ChangeTimeScale(Change change);

    CTyEngine& engine_;
    unsigned replayStart_ = 0;
    unsigned replayTime_ = 0;
};
