// The tracking 3-D views' notices: the view's own codes (analysis range, fast drawing, the
// long-paper print) and the shared ones through the panes' hooks, each handed to the view's
// component that does the work. Owned by a CTrack3DGraph. User-interface thread.
// track3d_notices.cpp: the codes and the hooks; track3d_print.cpp: the long-paper print.
#pragma once

#include <cstdint>

#include "graph/core/graph_pane.h"
#include "graph/tracking/track_graph_base.h"

class CTrack3DGraph;

class CTrack3DNotices : public CPaneNotices {
public:
    explicit CTrack3DNotices(CTrack3DGraph& graph) : graph_(graph) {}

    // The view's own codes, then the shared ones.
    intptr_t Answer(const DisplayNotice& notice);

protected:
    // Data and names (track3d_notices.cpp).
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    const void* PaneRangeRecord() override;
    void PaneRefresh(const DisplayNotice& notice) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;
    // Scales and cursors.
    void PaneToggleRangeBar() override;
    bool PaneCanUndoZoom() override;
    void PaneToggleCursorAlways() override;
    void PaneZoomAt(UINT code, POINT point) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    void PaneAutoscale() override;
    void PaneStepScale(UINT code) override;
    void PaneStepZScale(UINT code) override;
    // Averaging, playback and files.
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    void PaneReplay(const DisplayNotice& notice) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;

private:
    // Notices 38 and 39: the strip print of the view's steps (track3d_print.cpp).
    intptr_t AnswerLongPaper(const DisplayNotice& notice);
    // A scale change: cursors and read-outs off, the change, the panel and the cursor flags, an
    // immediate redraw.
    template <class Change>
    void ChangeScale(Change change);

    CTrack3DGraph& graph_;
    TrackTimeRangeAnswer rangeInfo_;
    double playbackStart_ = 0.0, playbackLast_ = 0.0;
};
