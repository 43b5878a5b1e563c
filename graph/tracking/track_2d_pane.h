// What every tracking 2D pane shares: the request and step list of its analysis, the draw entry
// (panel, plot background, grid, the curve clipped to the plot, labels, read-outs, information,
// title, the printed range) and the notice and data-event dispatch. The kinds add their pieces
// through the hooks; the order-spectrum panes are the first. The multi view owns the panes.
// User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Name, unit and decimals of the analysed channel as the texts show it.
struct TrackChannelTexts {
    std::string idName;  // "ch2"
    std::string name;
    std::string unit;
    int decimals = 3;
};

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
    const TrackRequestOutcome& Request() const { return request_; }
    bool StepMode() const { return displayOptions_.averagingOff == 1; }
    bool UpToDate() const { return upToDate_ != 0; }
    std::size_t PointCapacity() const { return pointBuffer_.size(); }

protected:
    CTrack2DPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);

    TrackFamily Family() const { return TrackFamilyOf(GetVariant()); }
    bool IsRatio() const { return Family() == TrackFamily::kConstantRatio; }
    // The step shown: the one at the Z position.
    int ShownStep() const { return FindStepByValue(settings_.zAxis.minimum); }
    bool Monitoring() const;
    // RedrawMarks, EraseReadouts, RedrawNow.
    void Refresh();

    // Per kind.
    virtual void LayoutPanel() = 0;
    virtual void CreateSideControls(CWnd* host) = 0;
    virtual void PlaceSideControls() = 0;
    virtual void DestroySideControls() = 0;
    // Refill (on settings) and reselect the combos after the axes changed.
    virtual void FillSideControls() = 0;
    virtual void SyncSideControls() = 0;
    virtual bool OnSideControl(const DisplayNotice& notice) = 0;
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
    // Notices 7 and 8: division counts and maxima as the settings say.
    virtual void NormalizeAxesForSettings() = 0;
    virtual void AutoScale() = 0;
    virtual int ZoomToRect(const RECT& rect) = 0;
    virtual void UndoZoom() = 0;
    virtual bool CanUndoZoom() const = 0;
    virtual void StepScale(UINT code) = 0;
    virtual const char* KindText() const = 0;
    // The analysed data are no longer all loaded (notice 40): the channel and the rotation
    // channel, or the resampled record and its source and pulse channels.
    bool DataGone();
    // The analysed channel's texts (a resampled record's source's, or the record's own when its
    // source is not loaded), and the rotation channel's label ("ch1") and name; false when the
    // channel is not there.
    bool AnalysisTexts(TrackChannelTexts* out);
    bool RotationChannelTexts(std::string* label, std::string* name);
    // The information column's cells from "ANA:" to the amplitude type; the kinds add theirs.
    bool InfoColumnTexts(std::vector<std::string>* texts);
    void SelectTextFont(CDC* dc, CFont& font);
    // Texts left-aligned into their boxes in the pane's text font.
    void DrawInfoCells(CDC* dc, const std::vector<RECT>& boxes, const std::vector<std::string>& texts);

    TrackRequestBuffers buffers_;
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
    void PreparePanel(CDC* dc);
    void RequestAnalysis();
    void BuildStepList();
    void ApplySettings();
    void FollowTimes(const void* record);
    // Notices 50 and 51: into range mode with the dialog's block, or back to single steps.
    void ApplyAveraging(const TrackAveraging* averaging);
    void EndAveraging();
    void SelectRangeByCount(double value);
    // The analysis and the shown spectrum anew, drawn, and the range told to the other panes.
    void ShowAveragingChange();
    void CollapseRangeForStepMode();
    // The time position and its unit to the host.
    void SendTimePosition();
    template <class Change>
    void ChangeScale(Change change);
};
