// The Campbell diagrams: the steps of a run-up or run-down as circles at (rotation, order x
// rotation speed) whose radius grows with the amplitude, over straight order lines through the
// origin, with the two Z cursors "Frame" and "Range", the range bar and a side panel that scales
// the three axes. CCbTrackCampbellGraph ("定幅T ｷｬﾝﾍﾞﾙ", analysis type 34) analyses a loaded
// channel against a rotation channel; CCrTrackCampbellGraph ("定比T ｷｬﾝﾍﾞﾙ", 24) a
// resampled-data record. The twins run one class; the family of their variant picks the
// request's rows and the few texts that differ. User-interface thread; the multi view owns them.
#pragma once

#include <string>
#include <vector>

#include "graph/core/cursor_sync_record.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/campbell_painter.h"
#include "graph/tracking/rotation_markers.h"
#include "graph/tracking/track_2d_pane.h"

struct CampbellLayout {
    RECT zSpin{}, zScaleCombo{}, xSpin{}, xScaleCombo{}, ySpin{}, yTypeCombo{}, yScaleCombo{};
    RECT yAnchor{}, zMinLabel{}, zMaxLabel{}, xMinLabel{}, xMaxLabel{}, yBottomLabel{}, yTopLabel{};
    RECT yCaption{}, orderStrip{}, markerRow{}, rangeBar{}, title{};
    std::vector<RECT> cursorBoxes, deltaZBoxes, infoBoxes;
};

class CTrackCampbellGraph : public CTrackCampbellBase<CTrack2DPane>, protected CRotationMarkersHost {
public:
    CTrackCampbellGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
    ~CTrackCampbellGraph() override;

    void DrawMarkers(CDC* dc, int flag) override;
    void Invalidate(int flags, int erase) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    int OnMessage(const DisplayNotice& notice) override;
    bool IsDragging() override { return markers_.dragCursor >= 0 || markers_.dragPart >= 0; }
    // The window snapped to a whole division at the value.
    void SetTimePosition(double value) override;
    double GetTimePosition() override { return settings_.zAxis.minimum; }

    const CampbellLayout& layout() const { return layout_; }
    CRotationMarkers& markers() { return markers_; }
    double LineSpacing() const { return request_.lineSpacing; }
    // What the painter draws with: the highest order and the amplitude unit.
    CampbellScene Scene(CDC* dc);

    // The axis commands, public for the frame's notices and the tests.
    int ZoomToRect(const RECT& rect) override;
    void UndoZoom() override;
    bool CanUndoZoom() const override { return zZoomed_ != 0 || xZoomed_ != 0; }
    void StepScale(UINT code) override;
    void ZoomAtPoint(UINT code, POINT point);
    void AutoScale() override;
    void LayoutPanel() override;

    // The CSV files over from .. to (both 0: the analysis range): 0, or -1 with the error set.
    int WritePickupCsv(const char* path, double from, double to);
    int WriteMatrixCsv(const char* path, double from, double to);
    std::string GetDefaultCsvName(int command);

protected:
    void CreateSideControls(CWnd* host) override;
    void PlaceSideControls() override;
    void DestroySideControls() override;
    void FillSideControls() override;
    void SyncSideControls() override;
    bool OnSideControl(const DisplayNotice& notice) override;
    void DrawGrid(CDC* dc) override;
    void DrawCurve(CDC* dc) override;
    void DrawAxisLabels(CDC* dc) override;
    void DrawReadouts(CDC* dc, int flag) override;
    void DrawInfoColumn(CDC* dc, int flag) override;
    void DrawTitle(CDC* dc) override;
    void PrintRangeText(CDC* dc) override;
    void EraseReadouts() override;
    void NormalizeAxesForSettings() override;
    const char* KindText() const override { return IsRatio() ? "CR-T-Cambell" : "CB-T-Cambell"; }

    TrackGraphSettings& MarkerSettings() override { return settings_; }
    RECT MarkerPlot() override;
    RECT MarkerStrip() override { return layout_.markerRow; }
    RECT MarkerRangeBar() override { return layout_.rangeBar; }
    SIZE MarkerCell() override { return charSize_; }
    int MarkerStepCount() override { return steps_.Count(); }
    double MarkerStepValue(int step) override { return steps_.steps[step].value; }
    double MarkerStepTime(int step) override { return steps_.steps[step].timeMs; }
    int MarkerStepByValue(double value) override { return FindStepByValue(value); }
    int MarkerStepByTime(double timeMs) override { return FindStepByTime(timeMs); }

private:
    // The pointers, lines and flags of the cursors once more (removing them) and the range bar.
    void RedrawOverlay();
    void DrawOverlay(CDC* dc);
    // After a cursor moved on a host DC: flags, selected range, bar and read-outs, then the
    // range record and the cursor record of `which` to the host.
    void AfterCursorMove(CDC* dc, int which, bool send);
    void SendRangeRecord(UINT message);
    void OnKey(UINT key);
    void OnMouse(const DisplayNotice& notice);
    void FollowCursors(const CursorSyncRecord* record);
    void OnTimeLine(const DisplayNotice& notice);
    intptr_t ExportCsv(UINT code, const char* path);

    CSideControls side_;
    CampbellLayout layout_;
    CRotationMarkers markers_{*this};
    std::int32_t lineStart_ = 0, lineNow_ = 0;
    std::int32_t zZoomed_ = 0, xZoomed_ = 0;
    TrackAxis savedZAxis_{}, savedXAxis_{};
    CursorSyncRecord cursorRecord_;
};

class CCbTrackCampbellGraph : public CTrackCampbellGraph {
public:
    CCbTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCrTrackCampbellGraph : public CTrackCampbellGraph {
public:
    CCrTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView);
};

// The pane of analysis type 34 or 24.
CGraph2D* NewTrackCampbellPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
