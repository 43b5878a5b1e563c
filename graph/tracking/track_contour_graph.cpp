/*
 * Lays out and draws the tracking contour and rpm-track panes, which share one class and differ by
 * the kind row chosen from the analysis type. LayoutPanel places the axis controls, cursor rows
 * and colour bar that the drawing then uses. A contour is painted straight from the step list,
 * while an rpm-track pane works from curves that ExtractTrackedCurves takes out of the same list,
 * one for each shown cursor and one for the overall level. Those curves are copies, so they have
 * to be extracted again after the steps, the cursors or the smoothing change. The automatic
 * amplitude range and the trace values are read from them.
 */
#include "graph/tracking/track_contour_graph.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/series_routines.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "manager/view_types.h"

namespace {

// The contour: orders (or Hz) up the plot, the level as colour, a rotation zoom rounded to the
// nearest step. The rpm-track pane: the amplitude up the plot, the rotation step of a zoom
// truncated, cursors grabbed by line or pointer even when hidden. One row a kind; the frequency
// contour's vertical axis is in Hz.
constexpr RotationPaneKind kCbContour{"CB-T-Contour", false, PlotScaleList::kLinearOrder, 0.5, false};
constexpr RotationPaneKind kCrContour{"CR-T-Contour", false, PlotScaleList::kLinearOrder, 0.5, false,
                                      false,          true};
// The last value is the Hz flag that LayoutPanel tests as verticalHz; the frequency rpm-track row
// leaves it out because its vertical axis is the amplitude.
constexpr RotationPaneKind kFreqContour{"Freq-T-Contour", false, PlotScaleList::kLinearX, 0.5, false, true};
constexpr RotationPaneKind kCbRpmTrack{"CB-T-Track", true, PlotScaleList::kLinearY, 0.0, true};
constexpr RotationPaneKind kCrRpmTrack{"CR-T-Track", true, PlotScaleList::kLinearY, 0.0, true, false, true};
constexpr RotationPaneKind kFreqRpmTrack{"Freq-T-Track", true, PlotScaleList::kLinearY, 0.0, true};

// The rows have static storage, so the returned reference stays valid for the life of the pane. An
// unknown type gets the CB contour, the same fallback as in NewTrackContourRpmPane.
const RotationPaneKind& KindOf(int analysisType) {
    switch (analysisType) {
        case kAnalysisCrTrackContour:
            return kCrContour;
        case kAnalysisFreqTrackContour:
            return kFreqContour;
        case kAnalysisCbTrackRpm:
            return kCbRpmTrack;
        case kAnalysisCrTrackRpm:
            return kCrRpmTrack;
        case kAnalysisFreqTrackRpm:
            return kFreqRpmTrack;
        default:
            return kCbContour;
    }
}

// Cuts toward zero on both sides, so that printer coordinates with negative cells mirror the
// screen's: 17.5 gives 17 and -17.5 gives -17.
int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// A curve of `in` by the pane's smoothing: three-point passes (1) or dip filling (2), else a copy.
void SmoothCurve(const TrackGraphSettings& s, float* out, const float* in, int n) {
    if (s.smoothingType == 1 && s.smoothingCount >= 1) {
        SmoothThreePoint(out, in, n, s.smoothingCount);
    } else if (s.smoothingType == 2 && s.smoothingCount >= 1) {
        FillDips(out, in, n, s.smoothingCount);
    } else {
        // A smoothing count below 1 ends here too, whatever the type, so the output is filled in
        // that case as well.
        std::copy(in, in + n, out);
    }
}

}  // namespace

CTrackContourRpmGraph::CTrackContourRpmGraph(int paneLayout, int panePosition, int analysisType,
                                             CWnd* hostView)
    : CRotationPane(paneLayout, panePosition, analysisType, hostView, KindOf(analysisType)) {}

CCbTrackContourGraph::CCbTrackContourGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackContourRpmGraph(paneLayout, panePosition, kAnalysisCbTrackContour, hostView) {}

CCbTrackRpmGraph::CCbTrackRpmGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackContourRpmGraph(paneLayout, panePosition, kAnalysisCbTrackRpm, hostView) {}

CCrTrackContourGraph::CCrTrackContourGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackContourRpmGraph(paneLayout, panePosition, kAnalysisCrTrackContour, hostView) {}

CCrTrackRpmGraph::CCrTrackRpmGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackContourRpmGraph(paneLayout, panePosition, kAnalysisCrTrackRpm, hostView) {}

CFreqTrackContourGraph::CFreqTrackContourGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackContourRpmGraph(paneLayout, panePosition, kAnalysisFreqTrackContour, hostView) {}

CFreqTrackRpmGraph::CFreqTrackRpmGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackContourRpmGraph(paneLayout, panePosition, kAnalysisFreqTrackRpm, hostView) {}

// Returns null when the memory for the pane cannot be had, so the caller has to test the result.
CGraph2D* NewTrackContourRpmPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView) {
    switch (analysisType) {
        case kAnalysisCbTrackRpm:
            return new (std::nothrow) CCbTrackRpmGraph(paneLayout, panePosition, hostView);
        case kAnalysisCrTrackContour:
            return new (std::nothrow) CCrTrackContourGraph(paneLayout, panePosition, hostView);
        case kAnalysisCrTrackRpm:
            return new (std::nothrow) CCrTrackRpmGraph(paneLayout, panePosition, hostView);
        case kAnalysisFreqTrackContour:
            return new (std::nothrow) CFreqTrackContourGraph(paneLayout, panePosition, hostView);
        case kAnalysisFreqTrackRpm:
            return new (std::nothrow) CFreqTrackRpmGraph(paneLayout, panePosition, hostView);
        default:
            return new (std::nothrow) CCbTrackContourGraph(paneLayout, panePosition, hostView);
    }
}

void CTrackContourRpmGraph::LayoutPanel() {
    const int w = charSize_.cx, h = charSize_.cy;
    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    const bool hw = IsHalfWidth();
    TrackContourLayout& l = layout_;
    RotationPanelRects& c = panel_;
    // Emptied first, so that a control this kind does not place keeps an empty rectangle. The
    // layout in `l` is not emptied as a whole, which is why each branch below clears what belongs
    // to the other kind.
    c = RotationPanelRects{};
    GetUnderPlotCell1(&l.zMinLabel);
    GetXMaxLabelRect(&l.zMaxLabel);
    GetUnderPlotCell2(&c.zSpin);
    GetUnderPlotCell3(&c.zScale);
    c.zScale.right = c.zScale.left + 14 * w;
    GetYMinLabelRect(&l.vMinLabel);
    GetYMaxLabelRect(&l.vMaxLabel);
    // The vertical axis's spin and step combo left of the plot; the rpm-track pane's lin/log
    // above them.
    RECT& vSpin = IsRpmTrack() ? c.ySpin : c.xSpin;
    RECT& vScale = IsRpmTrack() ? c.yScale : c.xScale;
    GetYSpinRect(&vSpin);
    GetYScaleComboRect(&vScale);
    if (IsRpmTrack()) GetYAxisTypeComboRect(&c.yType);
    if (kind_.verticalHz) GetYAxisTypeComboRect(&c.xType);

    RECT side{plot.right + w, pane.top + h / 2, pane.right - w, pane.bottom - h / 2};
    if (IsRpmTrack()) {
        side.bottom = plot.bottom;
        int y = LayoutCursorRows(side, 2.5, 3, hw ? 15 : 24, 3.5, hw ? 16 : 25);
        y += h / 2;
        const int L = side.left;
        // The third and fourth boxes go on a second row in a half-width pane, which needs 16
        // character widths instead of 28. The row position y moves on by as many rows as were
        // used.
        l.overallBoxes = {RECT{L, y, Trunc(L + 2.5 * w), y + h}, RECT{L + 3 * w, y, L + 5 * w, y + h}};
        if (hw) {
            l.overallBoxes.push_back({L + 3 * w, y + h, L + 11 * w, y + 2 * h});
            l.overallBoxes.push_back({L + 11 * w, y + h, L + 16 * w, y + 2 * h});
            y += 2 * h;
        } else {
            l.overallBoxes.push_back({L + 15 * w, y, L + 23 * w, y + h});
            l.overallBoxes.push_back({L + 23 * w, y, L + 28 * w, y + h});
            y += h;
        }
        l.traceRows.clear();
        const int rowHeight = hw ? 2 * h : h;
        // A printer's cell height is negative: the rows then run the other way.
        auto fits = [&](int top) {
            // With h = 16 and the bottom at 400, a one-row entry at 384 ends at 400 and still
            // fits, while one at 385 does not. With h = -40 and the bottom at -400, an entry at
            // -360 ends at -400 and fits.
            return h > 0 ? top + rowHeight <= side.bottom : top + rowHeight >= side.bottom;
        };
        // Fills the rest of the column down to the plot's bottom, so the number of trace rows
        // depends on the pane's height and can be 0.
        while (fits(y)) {
            std::array<RECT, 5> row{RECT{L, y, Trunc(L + 2.5 * w), y + h},
                                    RECT{L + 3 * w, y, L + 11 * w, y + h},
                                    RECT{L + 11 * w, y, L + 14 * w, y + h}, RECT{}, RECT{}};
            if (hw) {
                row[3] = {L + 3 * w, y + h, L + 11 * w, y + 2 * h};
                row[4] = {L + 11 * w, y + h, L + 16 * w, y + 2 * h};
            } else {
                row[3] = {L + 15 * w, y, L + 23 * w, y + h};
                row[4] = {L + 23 * w, y, L + 28 * w, y + h};
            }
            l.traceRows.push_back(row);
            y += rowHeight;
        }
        l.colourBar = l.yMinLabel = l.yMaxLabel = RECT{};
    } else {
        LayoutCursorRows(side, 3.5, 4, hw ? 16 : 25, 3.5, hw ? 16 : 25);
        // The bar starts a row lower in a half-width pane.
        const int barTop = pane.top + h / 2 + 4 * h + (hw ? h : 0);
        l.colourBar = {plot.right + w, barTop, plot.right + 3 * w, plot.bottom};
        const RECT& C = l.colourBar;
        // Measured up from the bar's bottom. With the bottom at 400 and h = 16 the spin starts at
        // 345, the scale combo at 355 beside it and the type combo at 326 above both.
        const int spinTop = Trunc(C.bottom - (2.4 * h + h));
        c.ySpin = {C.right + 3, spinTop, C.right + 3 + 2 * w, spinTop + 2 * h};
        const int typeTop = Trunc(C.bottom - (3.6 * h + h)), scaleTop = Trunc(C.bottom - (1.8 * h + h));
        c.yType = {C.right + 2 * w + 6, typeTop, C.right + 12 * w + 6, typeTop + h};
        c.yScale = {C.right + 2 * w + 6, scaleTop, C.right + 12 * w + 6, scaleTop + h};
        l.yMinLabel = {C.right + 2, C.bottom - h, C.right + 2 + 10 * w, C.bottom};
        l.yMaxLabel = {C.right + 2, C.top, C.right + 2 + 10 * w, C.top + h};
        l.overallBoxes.clear();
        l.traceRows.clear();
    }
    LayoutInfoRows();
    // Has to follow LayoutInfoRows, because it keeps the first five boxes made there and replaces
    // the others.
    if (kind_.verticalHz) LayoutFrequencyInfoRows();
    markers_.RefreshFlags();
    markers_.CopyMarkersToRange();
}

void CTrackContourRpmGraph::LayoutFrequencyInfoRows() {
    // After the two labelled pairs: the unit and the sampling rate on consecutive rows, then the
    // lines, window and amplitude type a row and a half lower.
    std::vector<RECT>& boxes = rows_.infoBoxes;
    if (boxes.size() < 5) return;
    const int w = charSize_.cx, h = charSize_.cy;
    RECT pane;
    GetPaneRect(&pane);
    const int left = pane.left + w, right = pane.left + 9 * w;
    const int top = boxes[4].top;
    // Cut to five so that the boxes added next get indexes 5 to 8, where InfoColumnTexts puts a
    // frequency pane's rate, lines, window and amplitude type.
    boxes.resize(5);
    boxes.push_back(RECT{left, top + h, right, top + 2 * h});
    // With the unit cell at 100 and h = 16, the rate is at 116 and the three rows start at 140,
    // 156 and 172.
    const int rest = Trunc(top + h + 1.5 * h);
    for (int i = 0; i < 3; ++i) boxes.push_back(RECT{left, rest + i * h, right, rest + (i + 1) * h});
}

void CTrackContourRpmGraph::DrawCurve(CDC* dc) {
    // The step source uses the same busy_ flag: a paint that arrives while an analysis runs draws
    // nothing, and the step list handed to the map is not rebuilt during the paint.
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    if (IsRpmTrack()) {
        DrawTrackedCurves(dc);
        return;
    }
    RECT plot;
    GetPlotRect(&plot);
    map_.Paint(dc, steps_.steps.data(), steps_.Count(), LineSpacing(), settings_, plot);
    // The grid in front of the map when it is not kept behind it.
    if (settings_.gridHidden == 0 && settings_.gridBehind == 0) DrawGrid(dc);
}

int CTrackContourRpmGraph::MarkerStepByValue(double value) {
    int i = FindStepByValue(value);
    // Moves back to a multiple of the thinning rate: step 10 at rate 4 becomes 8. Step 0 and the
    // -1 of an empty list pass unchanged.
    if (IsRpmTrack() && i > 0 && settings_.fast3dOff == 0 && settings_.thinningRate > 1)
        i -= i % settings_.thinningRate;
    return i;
}

int CTrackContourRpmGraph::MarkerKeyStride() {
    // The same conditions as in MarkerStepByValue, so a key press takes a marker from one multiple
    // of the rate to the next.
    return IsRpmTrack() && settings_.fast3dOff == 0 && settings_.thinningRate > 1 ? settings_.thinningRate
                                                                                  : 1;
}

int CTrackContourRpmGraph::FindLineInStep(double x, int step) const {
    const int n = steps_.Count();
    if (n == 0 || step >= n) return -1;
    // A negative step asks for the longer of the two end steps, the first one on a tie, so that a
    // line present at just one end of the run can still be found.
    if (step < 0) step = steps_.steps[0].lineCount < steps_.steps[n - 1].lineCount ? n - 1 : 0;
    const TrackStep& s = steps_.steps[step];
    if (s.lineCount < 1) return -1;
    const double spacing = request_.lineSpacing;
    // Written as a negation so that a NaN spacing is caught along with 0 and negative ones, before
    // the division.
    if (!(spacing > 0.0)) return 0;
    // A position taken from a line finds that line again.
    const double k = std::floor(x / spacing + 1e-9);
    if (!(k >= 0.0)) return 0;
    return k >= s.lineCount - 1 ? s.lineCount - 1 : static_cast<int>(k);
}

double CTrackContourRpmGraph::VerticalAutoTop() {
    const int n = steps_.Count();
    // Without steps there is no line count to go by, so the axis gets a fixed top of 10.
    if (n == 0) return 10.0;
    const TrackStep& a = steps_.steps[0];
    const TrackStep& b = steps_.steps[n - 1];
    // A frequency axis reaches the first step's top; an order axis the longer end step's.
    if (kind_.verticalHz) return a.lineCount * request_.lineSpacing;
    // The top is one spacing above the last line: 400 lines spaced 0.25 give 100, while the last
    // line is at 99.75.
    return (b.lineCount > a.lineCount ? b : a).lineCount * request_.lineSpacing;
}

void CTrackContourRpmGraph::AmplitudeExtremes(double* low, double* high) {
    if (!IsRpmTrack()) {
        CRotationPane::AmplitudeExtremes(low, high);
        return;
    }
    // Leaves both outputs as they were, so the caller has to set them beforehand.
    if (steps_.Count() == 0 || overallCurve_.empty()) return;
    *low = *high = overallCurve_[0];
    auto take = [&](float v) {
        if (v <= *low) *low = v;
        if (v >= *high) *high = v;
    };
    for (int k = 0; k < 8; ++k) {
        const TrackLineStyle& trace = settings_.orderCursors[k];
        // The hidden flag is tested again here because a cursor hidden after the extraction still
        // has its stored curve, which must not widen the range.
        if (trace.hidden == 1 || FindLineInStep(trace.position, -1) < 0) continue;
        for (float v : trackedCurves_[k]) take(v);
    }
    for (float v : overallCurve_) take(v);
}

void CTrackContourRpmGraph::FreeTrackedCurves() {
    for (int k = 0; k < 8; ++k) {
        // -1 stands for no line, which TraceValueAt rejects; the index and its curve are reset
        // together.
        curveLines_[k] = -1;
        trackedCurves_[k].clear();
    }
    overallCurve_.clear();
}

void CTrackContourRpmGraph::ExtractTrackedCurves() {
    // Comes before the early return, so that an empty step list leaves no curves of the previous
    // one.
    FreeTrackedCurves();
    const int n = steps_.Count();
    if (!IsRpmTrack() || n == 0) return;
    std::vector<float> work(static_cast<std::size_t>(n));
    for (int k = 0; k < 8; ++k) {
        const TrackLineStyle& trace = settings_.orderCursors[k];
        if (trace.hidden == 1) continue;
        // One line index, found in the longer end step, serves for all steps, so the curve follows
        // the same order or frequency through the whole run.
        const int line = FindLineInStep(trace.position, -1);
        curveLines_[k] = line;
        if (line < 0) continue;
        // A step with fewer lines has no value at the line: it counts as 0.
        for (int i = 0; i < n; ++i) {
            const TrackStep& s = steps_.steps[i];
            work[i] = line < s.lineCount ? s.spectrum[line] : 0.0f;
        }
        trackedCurves_[k].assign(static_cast<std::size_t>(n), 0.0f);
        // Smoothing reads the work buffer and writes to the curve's own storage, so `work` can be
        // filled again for the next cursor.
        SmoothCurve(settings_, trackedCurves_[k].data(), work.data(), n);
    }
    for (int i = 0; i < n; ++i) work[i] = steps_.steps[i].overall;
    overallCurve_.assign(static_cast<std::size_t>(n), 0.0f);
    SmoothCurve(settings_, overallCurve_.data(), work.data(), n);
}

// Gives the stored smoothed curve or the step's raw spectrum, as the CSV setting says. `step` has
// to be a valid index into the step list; on false *v is not written.
bool CTrackContourRpmGraph::TraceValueAt(int trace, int line, int step, float* v) const {
    const TrackStep& s = steps_.steps[step];
    if (GetGraphAppSettings().csvSmoothingData != 0) {
        const int curveLine = curveLines_[trace];
        // The line is the one kept at extraction and the `line` argument is not used. A step too
        // short for it is refused, although the curve has a value there, because that value
        // started from the filler 0.
        if (curveLine < 0 || curveLine >= s.lineCount || trackedCurves_[trace].size() <= std::size_t(step))
            return false;
        *v = trackedCurves_[trace][step];
        return true;
    }
    if (line < 0 || line >= s.lineCount) return false;
    *v = s.spectrum[line];
    return true;
}
