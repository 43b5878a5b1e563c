// What every tracking 2D pane shares: the request and step list of its analysis, the draw entry
// (panel, plot background, grid, the curve clipped to the plot, labels, read-outs, information,
// title, the printed range) and the notice and data-event dispatch. The kinds add their pieces
// through the hooks; the order-spectrum panes are the first. The multi view owns the panes.
// User-interface thread.
//
// The pane owns the components of track_2d_parts.h: CTrack2DTexts (track_2d_texts.cpp: the
// analysed channels and the information column's texts), CTrackStepSource (track_2d_steps.cpp:
// the analysis request and step list) and CTrackStepSelection (track_2d_selection.cpp: the shown
// step, the selected range and the averaging over it); each kind supplies its side panel
// (CTrackSidePanel) and axis commands (CTrackScales). CTrack2DPane itself: track_2d_pane.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/tracking/track_2d_parts.h"
#include "graph/tracking/track_graph_base.h"
#include "graph/tracking/track_request.h"
#include "platform/gdi_object.h"

#pragma pack(push, 1)
// kNoticeTrackRangeSet: the rotation unit and range another part of the program sets.
struct TrackRangeRecord {
    std::int32_t rotationUnit;
    double rangeStart;
    double rangeEnd;
    double rangeStep;
};
static_assert(sizeof(TrackRangeRecord) == 28);
#pragma pack(pop)

// The unit and range of the record at `record` into the settings; nothing for a null record.
void TakeTrackRangeRecord(TrackGraphSettings& s, WPARAM record);

class CTrack2DPane : public CTrackGraphBase {
public:
    void Draw(CDC* dc, int live) override;
    void DrawMarkers(CDC* dc, int flag) override;
    void OnDataEvent(const DisplayNotice& notice) override;
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    int OnMessage(const DisplayNotice& notice) override;
    // The step found for the rotation value becomes the shown step.
    void SetTimePosition(double value) override;
    double GetTimePosition() override { return settings_.zAxis.minimum; }
    double GetTimeStep() override;
    bool GetAnalysisRange(double* start, double* end, int* frameCount) override;

    // Request and step list under the wait cursor.
    void Recalculate();
    // The step at a rotation value (bracketing in the range's direction, clamped at both ends)
    // or at a time in ms; -1 without steps.
    int FindStepByValue(double value) const;
    int FindStepByTime(double timeMs) const;
    const TrackStepList& Steps() const { return steps_; }
    bool StepMode() const { return displayOptions_.averagingOff == 1; }
    bool UpToDate() const { return upToDate_ != 0; }
    // The kind's axis commands (the scale notices go through them).
    virtual CTrackScales& Scales() = 0;

protected:
    CTrack2DPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);

    TrackFamily Family() const { return TrackFamilyOf(GetVariant()); }
    bool IsRatio() const { return Family() == TrackFamily::kConstantRatio; }
    // The step shown: the one at the Z position.
    int ShownStep() const { return FindStepByValue(settings_.zAxis.minimum); }
    // RedrawMarks, EraseReadouts, RedrawNow.
    void Refresh();

    // Per kind.
    virtual void LayoutPanel() = 0;
    virtual CTrackSidePanel& SidePanel() = 0;
    virtual void DrawGrid(CDC* dc) = 0;
    virtual void DrawCurve(CDC* dc) = 0;
    virtual void DrawAxisLabels(CDC* dc) = 0;
    virtual void DrawReadouts(CDC* dc, int flag) = 0;
    virtual void DrawInfoColumn(CDC* dc, int flag) = 0;
    virtual void DrawTitle(CDC* dc) = 0;
    virtual void PrintRangeText(CDC* dc) = 0;
    virtual void EraseReadouts() = 0;
    // The averaged spectrum of the selected range (range mode).
    virtual void ComputeDisplaySpectrum() {}
    // What a kind derives from a new step list (the rpm-track pane's curves).
    virtual void AfterStepList() {}
    // The inverted marks over the painted plot (cursor lines and crosses), and those of the rows
    // above it with the range bar; drawn once by every full draw, again to remove them.
    virtual void DrawPlotMarks(CDC* dc) {}
    virtual void DrawRowMarks(CDC* dc) {}
    virtual const char* KindText() const = 0;
    CTrack2DTexts texts_{*this};
    TrackRequestOutcome request_;
    TrackStepList steps_;
    std::int32_t busy_ = 0;
    std::int32_t upToDate_ = 0;
    CFont panelFont_;
    bool panelFontReady_ = false;
    RECT lastPlotRect_{};
    RECT lastBufferRect_{};
    std::vector<POINT> pointBuffer_;
    // The time of the step found for a rotation value.
    bool StepTimeOfValue(double value, double* timeMs) override;

    // A scale change: the read-outs off, the change, the side controls, an immediate redraw.
    template <class Change>
    void ChangeScale(Change change) {
        EraseReadouts();
        change();
        SidePanel().Sync();
        Scales().AfterChange();
        RedrawNow();
    }

    // The shared notices (track_2d_pane.cpp); the kinds answer their own over them.
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneSelected() override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneToggleRangeBar() override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneAutoscale() override;
    const char* PaneKindName() override;
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;

private:
    friend class CTrack2DTexts;
    friend class CTrackStepSource;
    friend class CTrackStepSelection;

    void PreparePanel(CDC* dc);
    void ApplySettings();

    CTrackStepSource stepSource_{*this};
    CTrackStepSelection selection_{*this};
};
