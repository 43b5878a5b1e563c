// The order-spectrum panes: a channel's amplitude over order at one rotation step of a run-up or
// run-down, or combined over the selected range of steps. CCbTrack2DGraph ("定幅T 回転次数比",
// analysis type 31) analyses a loaded channel against a rotation channel with a constant-bandwidth
// FFT; CCrTrack2DGraph ("定比T 回転次数比", 21) a resampled-data record with a constant-ratio FFT.
// The twins run one class; the family of their variant picks the request's rows and the few
// texts that differ. The side panel scales the order and amplitude axes on the kit's axes.
// User-interface thread; the multi view owns the panes.
#pragma once

#include <string>
#include <vector>

#include "graph/core/plot_axis.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/track_2d_pane.h"

// The pane's rectangles, laid out before every draw.
struct TrackOrderLayout {
    RECT xSpin{}, xScaleCombo{}, ySpin{}, yTypeCombo{}, yScaleCombo{};
    RECT xMinLabel{}, xMaxLabel{}, yMinLabel{}, yMaxLabel{}, markerRow{}, rangeBar{}, title{};
    std::vector<RECT> rangeBox, deltaZBoxes, zBoxes, overallBoxes, cursorTableBoxes, infoBoxes;
    int cursorRowCount = 0;
};

// Name, unit and decimals of the analysed channel as the texts show it.
struct TrackChannelTexts {
    std::string idName;  // "ch2"
    std::string name;
    std::string unit;
    int decimals = 3;
};

class CTrackOrderGraph : public CTrack2DPane, protected CPlotAxisHost {
public:
    CTrackOrderGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
    ~CTrackOrderGraph() override;

    int LoadSettings(plat::File* file, const char* version) override;
    void Invalidate(int flags, int erase) override;

    const TrackOrderLayout& layout() const { return layout_; }
    double LineSpacing() const { return request_.lineSpacing; }
    // The line of an order in the step (-1: whichever of the first and last step has more lines)
    // or in the shown range spectrum; -1 when there is none.
    int FindLineByOrder(double order, int step) const;
    // The order at an x pixel, limited to the axis.
    double PixelToOrder(int x);
    const std::vector<float>& ShownSpectrum() const { return shown_; }
    float ShownOverall() const { return shownOverall_; }
    int AveragedCount() const { return averagedCount_; }
    bool IsRatio() const { return Family() == TrackFamily::kConstantRatio; }

    // The axis commands, public for the frame's notices and the tests.
    int ZoomToRect(const RECT& rect) override;
    void UndoZoom() override;
    bool CanUndoZoom() const override { return xAxis_.CanUndo() || yAxis_.CanUndo(); }
    void StepScale(UINT code) override;
    void AutoScale() override;
    void LayoutPanel() override;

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
    void ComputeDisplaySpectrum() override;
    void NormalizeAxesForSettings() override;
    const char* KindText() const override { return IsRatio() ? "CR-T-2D" : "CB-T-2D"; }
    bool DataGone() override;

    PlotAxisRange PlotAxisOf(bool vertical) override;
    void SetPlotAxis(bool vertical, const PlotAxisRange& range) override;
    RECT PlotAxisRect() override;

private:
    // Division counts and ends from the steps; `reanchor` also moves a linear Y start onto its
    // step, `comboStep` takes the Y step from the Y scale combo first.
    void NormalizeAxes(bool reanchor, bool comboStep);
    // The spectrum the pane draws: the shown step's or the range spectrum.
    const float* DrawnSpectrum(int* count) const;
    bool AnalysisTexts(TrackChannelTexts* out);
    bool RotationName(std::string* out);
    void SelectTextFont(CDC* dc, CFont& font);
    void BuildRangeSpectrum(int type);
    void ConvertRangeSpectrum();

    CPlotAxis xAxis_{*this, false, PlotScaleList::kLinearOrder};
    CPlotAxis yAxis_{*this, true};
    CSideControls side_;
    TrackOrderLayout layout_;
    std::vector<float> averaged_;  // power
    double averagedOverall_ = 0.0;
    int averagedCount_ = 0;
    std::vector<float> shown_;  // in the amplitude type
    float shownOverall_ = 0.0f;
};

class CCbTrack2DGraph : public CTrackOrderGraph {
public:
    CCbTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCrTrack2DGraph : public CTrackOrderGraph {
public:
    CCrTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView);
};

// The pane of analysis type 31 or 21.
CGraph2D* NewTrackOrderPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
