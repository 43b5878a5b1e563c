// The contour and rpm-track panes' texts: the end labels of the rotation axis and of the
// vertical axis, the contour's colour bar with its level labels, the cursor read-outs, and the
// rpm-track pane's table of the overall value and the traces' amplitudes at the "Frame" cursor.
#include <cstdio>
#include <string>

#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/level_colours.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/track_contour_graph.h"
#include "graph/tracking/track_range_caption.h"
#include "graph/tracking/track_request.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Blanks in front up to n columns, so a short text ("-") stands at the right of its column.
std::string RightFitted(const std::string& text, int n) {
    const int pad = n - static_cast<int>(text.size());
    return TrackFitted(std::string(pad > 0 ? pad : 0, ' ') + text, n);
}

void DrawSwatch(CDC* dc, const RECT& box, const TrackLineStyle& style, int cellHeight) {
    DcScope clip(dc);
    dc->IntersectClipRect(box);
    CPen pen(style.lineStyle, style.lineWidth, style.color);
    dc->SelectObject(&pen);
    const int y = box.top + cellHeight / 2;
    DrawLine(dc, box.left, y, box.right, y);
}

}  // namespace

void CTrackContourRpmGraph::DrawAxisLabels(CDC* dc) {
    const TrackContourLayout& l = layout_;
    if (!IsRpmTrack()) DrawLevelColourBar(dc, l.colourBar);
    DcScope scope(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        std::vector<RECT> cells{l.zMinLabel, l.zMaxLabel, l.vMinLabel, l.vMaxLabel};
        if (!IsRpmTrack()) cells.insert(cells.end(), {l.yMinLabel, l.yMaxLabel});
        for (const RECT& cell : cells) dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    CFont font;
    texts_.SelectTextFont(dc, font);
    const TrackAxis& z = settings_.zAxis;
    const std::string unit = RotationUnitText(settings_.rotationUnit);
    DrawCellLabel(dc, l.zMinLabel, (TrackFormat("%g", z.minimum) + unit).c_str(), TA_LEFT);
    DrawCellLabel(dc, l.zMaxLabel, (TrackFormat("%g", z.maximum) + unit).c_str(), TA_RIGHT);
    const TrackAxis& y = settings_.yAxis;
    if (IsRpmTrack()) {
        DrawCellLabel(dc, l.vMinLabel, TrackAmplitudeLabel(y, y.minimum).c_str(), TA_RIGHT);
        DrawCellLabel(dc, l.vMaxLabel, TrackAmplitudeLabel(y, y.maximum).c_str(), TA_RIGHT);
        return;
    }
    const TrackAxis& x = settings_.xAxis;
    DrawCellLabel(dc, l.vMinLabel, VerticalLabel(x.minimum).c_str(), TA_RIGHT);
    DrawCellLabel(dc, l.vMaxLabel, VerticalLabel(x.maximum).c_str(), TA_RIGHT);
    DrawCellLabel(dc, l.yMinLabel, TrackAmplitudeLabel(y, y.minimum).c_str(), TA_LEFT);
    DrawCellLabel(dc, l.yMaxLabel, TrackAmplitudeLabel(y, y.maximum).c_str(), TA_LEFT);
}

std::string CTrackContourRpmGraph::VerticalLabel(double v) const {
    if (!kind_.verticalHz) return TrackFormat("%g", v) + "ord";
    char text[64];
    FormatFrequencyText(text, v, 1, 1);
    return text;
}

void CTrackContourRpmGraph::DrawReadouts(CDC* dc, int flag) {
    // The inverted figures come after everything under them.
    if (flag == 0) DrawOverlay(dc);
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    CDataManager* data = GetGraphDataManager();
    if (!data || (data->GetStateFlags() & kStateConditionOpen) == 0) return;
    if (flag == 0) CRotationPane::DrawMarkerReadouts(dc);
    DrawTable(dc, flag);
}

void CTrackContourRpmGraph::DrawMarkerReadouts(CDC* dc) {
    CRotationPane::DrawMarkerReadouts(dc);
    DrawTable(dc, 0);
}

bool CTrackContourRpmGraph::TableStep(int* step) const {
    // The table stands at the "Frame" cursor, shown or not.
    *step = const_cast<CTrackContourRpmGraph*>(this)->MarkerStepByValue(
        settings_.zCursors[CRotationMarkers::kFrame].position);
    return *step >= 0;
}

std::string CTrackContourRpmGraph::TableValue(double v) const {
    // The analysed channel's decimals: a resampled record's source's for the constant-ratio pane.
    TrackChannelTexts c;
    const int digits = texts_.AnalysisTexts(&c) ? c.decimals : 3;
    return FormatReading(v, digits, 8);
}

std::string CTrackContourRpmGraph::OverallReadout() const {
    int k = -1;
    if (!TableStep(&k)) return "-";
    if (GetGraphAppSettings().csvSmoothingData != 0)
        return std::size_t(k) < overallCurve_.size() ? TableValue(overallCurve_[k]) : std::string("-");
    return TableValue(steps_.steps[k].overall);
}

std::string CTrackContourRpmGraph::TraceReadout(int trace) const {
    int k = -1;
    if (!TableStep(&k)) return "-";
    const TrackLineStyle& t = settings_.orderCursors[trace];
    // An order beyond the step's last line has no value.
    if (!(t.position < steps_.steps[k].lineCount * request_.lineSpacing)) return "-";
    const int line = FindLineInStep(t.position, k);
    float v = 0.0f;
    if (line < 0 || !TraceValueAt(trace, line, k, &v)) return "-";
    return TableValue(v);
}

void CTrackContourRpmGraph::DrawTable(CDC* dc, int flag) {
    if (!IsRpmTrack() || layout_.overallBoxes.size() < 4) return;
    CDataManager* data = GetGraphDataManager();
    TrackChannelTexts c;
    if (!data || (data->GetStateFlags() & kStateConditionOpen) == 0 || !texts_.AnalysisTexts(&c)) return;
    const std::string unit = settings_.amplitudeType == 4 ? "dB" : c.unit;
    const int h = charSize_.cy;
    const std::vector<RECT>& oa = layout_.overallBoxes;
    DrawSwatch(dc, oa[0], settings_.plotLine, h);
    DrawCellLabel(dc, oa[1], "OA", TA_RIGHT);
    DrawCellLabel(dc, oa[2], RightFitted(OverallReadout(), 8).c_str(), TA_RIGHT);
    DrawCellLabel(dc, oa[3], TrackFitted(unit, 5).c_str(), TA_LEFT);
    if (flag != 0 || IsGraphMonitoring()) return;
    const std::size_t rows = std::min<std::size_t>(layout_.traceRows.size(), 8);
    for (std::size_t i = 0; i < rows; ++i) {
        const TrackLineStyle& t = settings_.orderCursors[i];
        if (t.hidden == 1) continue;
        const std::array<RECT, 5>& row = layout_.traceRows[i];
        DrawSwatch(dc, row[0], t, h);
        DrawCellLabel(dc, row[1], TrackFitted(TrackFormat("%8.3f", t.position), 8).c_str(), TA_RIGHT);
        // A frequency trace is in Hz, with a wider unit cell on a full-width pane.
        const bool hz = GetVariant() == TrackVariant::kFrequency;
        DrawCellLabel(dc, row[2], hz ? "Hz" : "ord", TA_LEFT);
        DrawCellLabel(dc, row[3], RightFitted(TraceReadout(static_cast<int>(i)), 8).c_str(), TA_RIGHT);
        DrawCellLabel(dc, row[4], TrackFitted(unit, hz && !IsHalfWidth() ? 6 : 5).c_str(), TA_LEFT);
    }
}
