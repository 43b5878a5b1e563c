// The FFT-3D view's answers to the notices every pane shares: the kit's hooks, each handed to
// the part of the view that does it (the axes, the cursors, the averaging, the files). Owned by
// CFft3DGraph, whose HandleNotice passes it every code that is not the view's own;
// user-interface thread.
#pragma once

#include "graph/core/graph_pane.h"

class CFft3DGraph;

class CFft3DNotices : public CPaneNotices {
public:
    explicit CFft3DNotices(CFft3DGraph& g) : g_(g) {}

private:
    void PaneApplySettings() override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneTimePosition(double ms) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneStepZScale(UINT code) override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneAutoscale() override;
    void PaneToggleRangeBar() override;
    void PaneToggleCursorAlways() override;
    void PaneReplay(const DisplayNotice& notice) override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    const void* PaneRangeRecord() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    // Unless monitoring: the data event, then the view drawn at once.
    void RedrawAfterDataEvent(const DisplayNotice& notice);

    CFft3DGraph& g_;
};
