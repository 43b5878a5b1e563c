// The Campbell panes' layout and texts: the boxes in character cells, the end labels of the
// three axes, the cursor read-outs and the amplitude caption; and the scene the painter draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/campbell_graph.h"
#include "graph/tracking/track_range_caption.h"
#include "graph/tracking/tracking_family.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

// Places the panel in character cells measured from the plot and pane rectangles. The amplitude
// controls, their end labels and the caption all hang on yAnchor, so it has to be set before them.
void CTrackCampbellGraph::LayoutPanel() {
    const int w = charSize_.cx, h = charSize_.cy;
    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    CampbellLayout& l = layout_;
    RotationPanelRects& c = panel_;
    GetUnderPlotCell1(&l.zMinLabel);
    GetUnderPlotCell2(&c.zSpin);
    GetUnderPlotCell3(&c.zScale);
    // The helper's cell is kept except for its width, which is fixed at 14 characters.
    c.zScale.right = c.zScale.left + 14 * w;
    GetYSpinRect(&c.xSpin);
    GetYScaleComboRect(&c.xScale);
    // Starts one character right of the plot and is four wide, the width the painter fits its
    // order labels to.
    l.orderStrip = {plot.right + w, plot.top, plot.right + 5 * w, plot.bottom};
    // Subtracting multiples of h moves up the page for either sign of h, and the last term follows
    // that sign. For h = 20 the anchor starts 72 + 40 + 1 = 113 above the plot bottom.
    const int anchorTop = plot.bottom - static_cast<int>(3.6 * h) - 2 * h + (h < 0 ? 1 : -1);
    l.yAnchor = {l.orderStrip.right, anchorTop, l.orderStrip.right + 3, plot.bottom};
    const RECT& R = l.yAnchor;
    const int spinTop = R.bottom - static_cast<int>(3.4 * h);
    c.ySpin = {R.right + 1, spinTop, R.right + 1 + 2 * w, spinTop + 2 * h};
    // The type box starts 1.8 rows above the scale box, and each is one row high, which leaves 0.8
    // of a row between them.
    const int typeTop = R.bottom - static_cast<int>(4.6 * h), scaleTop = R.bottom - static_cast<int>(2.8 * h);
    c.yType = {R.right + 2 * w + 3, typeTop, R.right + 12 * w + 3, typeTop + h};
    c.yScale = {R.right + 2 * w + 3, scaleTop, R.right + 12 * w + 3, scaleTop + h};

    const bool hw = IsHalfWidth();
    const RECT side{plot.right + 5 * w, pane.top + h / 2, pane.right - w, pane.bottom - h / 2};
    LayoutCursorRows(side, 3.5, 4, hw ? 13 : 22, 4.5, hw ? 13 : 25);
    GetXMaxLabelRect(&l.zMaxLabel);
    GetYMinLabelRect(&l.xMinLabel);
    GetYMaxLabelRect(&l.xMaxLabel);
    // These two labels sit level with the bottom and top of the anchor, so they read as the ends
    // of the amplitude scale drawn there.
    l.yBottomLabel = {R.right + 2, R.bottom - h, R.right + 2 + 10 * w, R.bottom};
    l.yTopLabel = {R.right + 2, R.top, R.right + 2 + 10 * w, R.top + h};
    l.yCaption = {R.left, R.top - h, R.left + 8 * w, R.top};
    LayoutInfoRows();

    markers_.RefreshFlags();
    markers_.CopyMarkersToRange();
}

// The scene points into settings_, the Campbell settings and steps_ instead of copying them, so it
// is good only while those stay unchanged, in practice for one draw.
CampbellScene CTrackCampbellGraph::Scene(CDC* dc) {
    CampbellScene scene;
    scene.settings = &settings_;
    scene.campbell = GetCampbell();
    scene.steps = steps_.steps.data();
    scene.stepCount = steps_.Count();
    scene.lineSpacing = request_.lineSpacing;
    scene.maxOrder = settings_.maxOrder;
    CDataManager* data = GetGraphDataManager();
    scene.wheelRadius = TrackWheelRadius(data);
    GetPlotRect(&scene.plot);
    const RECT& p = scene.plot;
    // Left and top move in by one pixel to spare the plot's frame. Right and bottom stay, because
    // a clip rectangle already leaves out those two edges.
    scene.clip = {p.left + 1, p.top + 1, p.right, p.bottom};
    scene.orderStrip = layout_.orderStrip;
    scene.cellHeight = charSize_.cy;
    scene.dcKind = GetDcKind(dc);
    scene.background = GetGraphAppSettings().graphBackColor;
    std::string id, name, unit, rotation, rotationId;
    if (data && IsRatio()) {
        // The record's highest order caps every order drawn; no record, no plot.
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        scene.maxOrder = record && record->pointCount > 0 ? record->header.resampledChan.maxOrder : 0.0f;
    }
    TrackChannel c;
    if (data && !IsRatio()) {
        // DrawCurve takes a false legend on this variant as the sign that the channel is gone and
        // removes the analysis.
        scene.legend = FindTrackChannel(*data, settings_.analysisChannel, &c);
        if (scene.legend) unit = c.info->unit;
    } else if (data && scene.maxOrder > 0.0f) {
        // The record is used without a null test: on a ratio pane maxOrder is above 0 only if the
        // same lookup succeeded a few lines up. That condition must stay in front of this branch.
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        const std::int32_t source = record->header.resampledChan.srcChanIndex;
        // If the source channel is no longer loaded, the unit stored with the record stands in for
        // the channel's own, and the legend still appears.
        if (data->FindChanData(source) < 0) {
            scene.legend = true;
            unit = record->header.desc.unit;
        } else {
            scene.legend = FindTrackChannel(*data, source, &c);
            if (scene.legend) unit = c.info->unit;
        }
    }
    // Amplitude type 4 replaces the channel's unit by "dB".
    scene.legendUnit = settings_.amplitudeType == 4 ? "dB" : unit;
    return scene;
}

void CTrackCampbellGraph::DrawAxisLabels(CDC* dc) {
    DcScope scope(dc);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    // On a screen the six cells are cleared first, one pixel beyond their edges, so that no
    // earlier text shows around the new labels.
    if (screen)
        for (const RECT& cell : {layout_.zMinLabel, layout_.zMaxLabel, layout_.xMinLabel, layout_.xMaxLabel,
                                 layout_.yBottomLabel, layout_.yTopLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    CFont font;
    texts_.SelectTextFont(dc, font);
    const TrackAxis& z = settings_.zAxis;
    const std::string unit = RotationUnitText(settings_.rotationUnit);
    // A reversed axis swaps the two end labels, just as the painter's map swaps the values at the
    // plot edges.
    DrawCellLabel(dc, layout_.zMinLabel,
                  (TrackFormat("%g", z.reversed ? z.maximum : z.minimum) + unit).c_str(), TA_LEFT);
    DrawCellLabel(dc, layout_.zMaxLabel,
                  (TrackFormat("%g", z.reversed ? z.minimum : z.maximum) + unit).c_str(), TA_RIGHT);
    char text[64] = {};
    // Both frequency labels are formatted in the same buffer, so the first has to be drawn before
    // the second is formatted.
    DrawCellLabel(dc, layout_.xMinLabel, FormatFrequencyText(text, settings_.xAxis.minimum, 1, 1), TA_RIGHT);
    DrawCellLabel(dc, layout_.xMaxLabel, FormatFrequencyText(text, settings_.xAxis.maximum, 1, 1), TA_RIGHT);
    {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        dc->SelectObject(&pen);
        const RECT& a = layout_.yAnchor;
        // The anchor is 3 pixels wide, so the upright stands at left + 1 with a short bar across
        // each end.
        const int middle = a.left + (a.right - a.left) / 2;
        DrawLine(dc, middle, a.top, middle, a.bottom);
        DrawLine(dc, a.left, a.top, a.right, a.top);
        DrawLine(dc, a.left, a.bottom, a.right, a.bottom);
    }
    const TrackAxis& y = settings_.yAxis;
    DrawCellLabel(dc, layout_.yBottomLabel, TrackAmplitudeLabel(y, y.minimum).c_str(), TA_LEFT);
    DrawCellLabel(dc, layout_.yTopLabel, TrackAmplitudeLabel(y, y.maximum).c_str(), TA_LEFT);
}

void CTrackCampbellGraph::DrawReadouts(CDC* dc, int flag) {
    // The inverted figures come after everything under them.
    if (flag == 0) DrawOverlay(dc);
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    CDataManager* data = GetGraphDataManager();
    // The cursor figures need flag 0 and open data; the amplitude caption below is drawn in any
    // case.
    if (flag == 0 && data && (data->GetStateFlags() & kStateDataOpen) != 0) DrawMarkerReadouts(dc);
    DrawFittedLabel(dc, layout_.yCaption, "振幅円", 8);
}
