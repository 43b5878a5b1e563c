// The colour-contour panes ("定幅T", "定比T", "周波数T ｶﾗｰｺﾝﾀｰ", analysis types 33, 23, 43: the
// level of every order or frequency line over rotation, with a colour bar) and rpm-track panes
// (32, 22, 42: the levels of up to eight tracked orders or frequencies and of the overall value
// over rotation, with their table at the "Frame" cursor). One class; the kind's row of its table
// gives what differs: the vertical axis, the side panel, the layout, the rounding of a rotation
// zoom, how cursors are hit and snapped, the read-outs and the CSV tables; the frequency
// contour's vertical axis is in Hz, linear or logarithmic. User-interface thread; the multi view
// owns the panes.
//
// Members by file: track_contour_graph.cpp: layout, the plot, step snaps and key stride, the
// vertical auto scale, the rpm-track curves' extraction; track_contour_texts.cpp: axis labels,
// read-outs and the rpm-track table; track_rpm_curves.cpp: the rpm-track curves' drawing, the
// loaded record's amplitude axis and its scale item; track_rpm_csv.cpp: the rpm-track CSV files.
#pragma once

#include <array>
#include <vector>

#include "graph/tracking/rotation_pane.h"
#include "graph/tracking/track_contour_map.h"

struct TrackContourLayout {
    RECT zMinLabel{}, zMaxLabel{}, vMinLabel{}, vMaxLabel{};  // rotation below, vertical axis left
    RECT colourBar{}, yMinLabel{}, yMaxLabel{};               // the contour's level scale
    // The rpm-track table: the overall row (swatch, name, value, unit) and one row of five boxes
    // (swatch, order, "ord", value, unit) per trace that fits.
    std::vector<RECT> overallBoxes;
    std::vector<std::array<RECT, 5>> traceRows;
};

class CColumnThinner;

// One rpm-track curve's points into the thinner: the steps with a rotation above 0 inside the
// window (in the analysis range's direction), every thinning-rate-th step when thinning is on,
// and for a trace (line >= 0) only the steps that reach its line; values[i] belongs to step i.
// The number of points.
int ReduceTrackedCurve(const TrackGraphSettings& s, const TrackStep* steps, int count, const float* values,
                       int line, const RECT& plot, CColumnThinner& thinner);

// The constant-ratio rpm-track pane's amplitude axis from its step: 10 divisions from a whole
// multiple of the step (linear), or as many divisions as decades (log). A record already in that
// form stays as it is to the byte.
void ApplyRatioYScale(TrackAxis& y);

class CTrackContourRpmGraph : public CRotationPane {
public:
    CTrackContourRpmGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView);

    bool IsRpmTrack() const { return kind_.verticalIsAmplitude; }
    // The constant-ratio rpm-track pane refits its amplitude axis to its step after loading.
    int LoadSettings(plat::File* file, const char* version) override;
    const TrackContourLayout& layout() const { return layout_; }
    void LayoutPanel() override;

    // The rpm-track pane's smoothed curves of the shown traces and of the overall value, one
    // value a step; a trace's line (-1 for none) and its curve (empty for none).
    void ExtractTrackedCurves();
    void FreeTrackedCurves();
    int CurveLine(int trace) const { return curveLines_[trace]; }
    const std::vector<float>& TrackedCurve(int trace) const { return trackedCurves_[trace]; }
    const std::vector<float>& OverallCurve() const { return overallCurve_; }
    // The line of a step whose order is the last not above x (the longer of the first and last
    // steps for a negative step); -1 without steps or lines.
    int FindLineInStep(double x, int step) const;
    // The rpm-track pane's table texts at the "Frame" cursor's step: the overall value and each
    // trace's amplitude ("-" where there is none).
    std::string OverallReadout() const;
    std::string TraceReadout(int trace) const;

    // The rpm-track pane's statistics and trace matrix; the contour's are the rotation panes'.
    int WritePickupCsv(const char* path, double from, double to) override;
    int WriteMatrixCsv(const char* path, double from, double to) override;

protected:
    void DrawCurve(CDC* dc) override;
    void DrawAxisLabels(CDC* dc) override;
    void DrawReadouts(CDC* dc, int flag) override;
    void DrawMarkerReadouts(CDC* dc) override;
    void AfterStepList() override { ExtractTrackedCurves(); }
    void ApplyLevelScaleItem(CPlotAxis& level, int data) override;
    double VerticalAutoTop() override;
    void AmplitudeExtremes(double* low, double* high) override;
    // The rpm-track pane snaps its cursors to every thinning-rate-th step.
    int MarkerStepByValue(double value) override;
    // ... and its arrow keys move them by the rate, or a snapped cursor would never leave its step.
    int MarkerKeyStride() override;

private:
    // A contour's vertical end label: "10ord", or "999Hz" / "1kHz" on a frequency axis.
    std::string VerticalLabel(double v) const;
    // The frequency contour's information rows: unit and rate on consecutive rows, then three.
    void LayoutFrequencyInfoRows();
    // The rpm-track plot: the shown traces' curves above line 0, then the overall curve; one
    // curve (trace -1 the overall one).
    void DrawTrackedCurves(CDC* dc);
    void DrawTrackedCurve(CDC* dc, int trace);
    // A data value of the table: "%8.*f" with the channel's decimals.
    std::string TableValue(double v) const;
    void DrawTable(CDC* dc, int flag);
    bool TableStep(int* step) const;
    // The trace's value at a step by the smoothing switch; false where it has none.
    bool TraceValueAt(int trace, int line, int step, float* v) const;

    TrackContourLayout layout_;
    CTrackContourMap map_;
    std::array<std::vector<float>, 8> trackedCurves_;
    std::vector<float> overallCurve_;
    std::array<int, 8> curveLines_{-1, -1, -1, -1, -1, -1, -1, -1};
};

class CCbTrackContourGraph : public CTrackContourRpmGraph {
public:
    CCbTrackContourGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCbTrackRpmGraph : public CTrackContourRpmGraph {
public:
    CCbTrackRpmGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCrTrackContourGraph : public CTrackContourRpmGraph {
public:
    CCrTrackContourGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CCrTrackRpmGraph : public CTrackContourRpmGraph {
public:
    CCrTrackRpmGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CFreqTrackContourGraph : public CTrackContourRpmGraph {
public:
    CFreqTrackContourGraph(int paneLayout, int panePosition, CWnd* hostView);
};

class CFreqTrackRpmGraph : public CTrackContourRpmGraph {
public:
    CFreqTrackRpmGraph(int paneLayout, int panePosition, CWnd* hostView);
};

// The pane of analysis type 23, 33 or 43 (contour) or 22, 32 or 42 (rpm-track).
CGraph2D* NewTrackContourRpmPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView);
