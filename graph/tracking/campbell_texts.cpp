// The Campbell panes' layout and texts: the boxes in character cells, the end labels of the
// three axes, the cursor read-outs and the amplitude caption, the ten information lines, the
// title and the printed analysis range; and the scene the painter draws.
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

void CTrackCampbellGraph::LayoutPanel() {
    const int w = charSize_.cx, h = charSize_.cy;
    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    CampbellLayout& l = layout_;
    GetUnderPlotCell1(&l.zMinLabel);
    GetUnderPlotCell2(&l.zSpin);
    GetUnderPlotCell3(&l.zScaleCombo);
    l.zScaleCombo.right = l.zScaleCombo.left + 14 * w;
    GetYSpinRect(&l.xSpin);
    GetYScaleComboRect(&l.xScaleCombo);
    l.orderStrip = {plot.right + w, plot.top, plot.right + 5 * w, plot.bottom};
    const int anchorTop = plot.bottom - static_cast<int>(3.6 * h) - 2 * h + (h < 0 ? 1 : -1);
    l.yAnchor = {l.orderStrip.right, anchorTop, l.orderStrip.right + 3, plot.bottom};
    const RECT& R = l.yAnchor;
    const int spinTop = R.bottom - static_cast<int>(3.4 * h);
    l.ySpin = {R.right + 1, spinTop, R.right + 1 + 2 * w, spinTop + 2 * h};
    const int typeTop = R.bottom - static_cast<int>(4.6 * h), scaleTop = R.bottom - static_cast<int>(2.8 * h);
    l.yTypeCombo = {R.right + 2 * w + 3, typeTop, R.right + 12 * w + 3, typeTop + h};
    l.yScaleCombo = {R.right + 2 * w + 3, scaleTop, R.right + 12 * w + 3, scaleTop + h};

    const bool hw = IsHalfWidth();
    const RECT side{plot.right + 5 * w, pane.top + h / 2, pane.right - w, pane.bottom - h / 2};
    l.cursorBoxes.clear();
    l.deltaZBoxes.clear();
    int y = side.top, shown = 0;
    for (const TrackLineStyle& c : settings_.zCursors) {
        if (c.hidden != 0) continue;
        l.cursorBoxes.push_back({side.left, y, side.left + static_cast<int>(3.5 * w), y + h});
        l.cursorBoxes.push_back({side.left + 4 * w, y, side.left + (hw ? 13 : 22) * w, y + h});
        y += h;
        ++shown;
    }
    if (shown == 2) {
        l.deltaZBoxes.push_back({side.left, y, side.left + static_cast<int>(4.5 * w), y + h});
        l.deltaZBoxes.push_back({side.left + 4 * w, y, side.left + (hw ? 13 : 25) * w, y + h});
    }
    GetXMaxLabelRect(&l.zMaxLabel);
    GetYMinLabelRect(&l.xMinLabel);
    GetYMaxLabelRect(&l.xMaxLabel);
    l.yBottomLabel = {R.right + 2, R.bottom - h, R.right + 2 + 10 * w, R.bottom};
    l.yTopLabel = {R.right + 2, R.top, R.right + 2 + 10 * w, R.top + h};
    l.yCaption = {R.left, R.top - h, R.left + 8 * w, R.top};
    GetMarkerRowRect(&l.markerRow);

    l.infoBoxes.clear();
    const int L = pane.left;
    int r = plot.top + h;
    auto box = [&](int top, int a, int b) {
        l.infoBoxes.push_back(RECT{L + a * w, top, L + b * w, top + h});
    };
    auto pair = [&] {
        box(r, 1, 5);
        if (hw) {
            r += h;
            box(r, 2, 14);
        } else {
            box(r, 5, 17);
        }
    };
    pair();
    r += h;
    pair();
    r += h;
    box(r, 1, 9);
    int t = r + static_cast<int>(1.5 * h);
    box(t, 1, 9);
    box(t + h, 1, 9);
    t += 2 * h + h / 2;
    for (int i = 0; i < 3; ++i) box(t + i * h, 1, 9);
    GetRangeBarRect(&l.rangeBar);
    GetTitleRect(&l.title);

    markers_.RefreshFlags();
    markers_.CopyMarkersToRange();
}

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
        scene.legend = FindTrackChannel(*data, settings_.analysisChannel, &c);
        if (scene.legend) unit = c.info->unit;
    } else if (data && scene.maxOrder > 0.0f) {
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        const std::int32_t source = record->header.resampledChan.srcChanIndex;
        if (data->FindChanData(source) < 0) {
            scene.legend = true;
            unit = record->header.desc.unit;
        } else {
            scene.legend = FindTrackChannel(*data, source, &c);
            if (scene.legend) unit = c.info->unit;
        }
    }
    scene.legendUnit = settings_.amplitudeType == 4 ? "dB" : unit;
    return scene;
}

void CTrackCampbellGraph::DrawAxisLabels(CDC* dc) {
    DcScope scope(dc);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (screen)
        for (const RECT& cell : {layout_.zMinLabel, layout_.zMaxLabel, layout_.xMinLabel, layout_.xMaxLabel,
                                 layout_.yBottomLabel, layout_.yTopLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    CFont font;
    SelectTextFont(dc, font);
    const TrackAxis& z = settings_.zAxis;
    const std::string unit = RotationUnitText(settings_.rotationUnit);
    DrawCellLabel(dc, layout_.zMinLabel,
                  (TrackFormat("%g", z.reversed ? z.maximum : z.minimum) + unit).c_str(), TA_LEFT);
    DrawCellLabel(dc, layout_.zMaxLabel,
                  (TrackFormat("%g", z.reversed ? z.minimum : z.maximum) + unit).c_str(), TA_RIGHT);
    char text[64] = {};
    DrawCellLabel(dc, layout_.xMinLabel, FormatFrequencyText(text, settings_.xAxis.minimum, 1, 1), TA_RIGHT);
    DrawCellLabel(dc, layout_.xMaxLabel, FormatFrequencyText(text, settings_.xAxis.maximum, 1, 1), TA_RIGHT);
    {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        dc->SelectObject(&pen);
        const RECT& a = layout_.yAnchor;
        const int middle = a.left + (a.right - a.left) / 2;
        DrawLine(dc, middle, a.top, middle, a.bottom);
        DrawLine(dc, a.left, a.top, a.right, a.top);
        DrawLine(dc, a.left, a.bottom, a.right, a.bottom);
    }
    const TrackAxis& y = settings_.yAxis;
    auto label = [&](double v) {
        if (y.scale == 0) return TrackFormat("%.4f", v);
        const double e = std::log10(v);
        return TrackFormat(e >= 0.0 ? "1E+%g" : "1E%g", e);
    };
    DrawCellLabel(dc, layout_.yBottomLabel, label(y.minimum).c_str(), TA_LEFT);
    DrawCellLabel(dc, layout_.yTopLabel, label(y.maximum).c_str(), TA_LEFT);
}

void CTrackCampbellGraph::DrawReadouts(CDC* dc, int flag) {
    // The inverted figures come after everything under them.
    if (flag == 0) DrawOverlay(dc);
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    CDataManager* data = GetGraphDataManager();
    if (flag == 0 && data && (data->GetStateFlags() & kStateDataOpen) != 0)
        markers_.DrawReadouts(dc, layout_.cursorBoxes, layout_.deltaZBoxes, IsHalfWidth() ? 12 : 21);
    DrawFittedLabel(dc, layout_.yCaption, "振幅円", 8);
}

void CTrackCampbellGraph::DrawInfoColumn(CDC* dc, int) {
    std::vector<std::string> texts;
    if (InfoColumnTexts(&texts)) DrawInfoCells(dc, layout_.infoBoxes, texts);
}

void CTrackCampbellGraph::DrawTitle(CDC* dc) {
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    DrawCellLabel(dc, layout_.title,
                  TrackFitted(TrackKindTitle(analysisType_), IsHalfWidth() ? 14 : 20).c_str(), TA_LEFT);
}

void CTrackCampbellGraph::PrintRangeText(CDC* dc) {
    if (layout_.infoBoxes.empty()) return;
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    DrawTrackRangeCaption(dc, layout_.infoBoxes.back(), charSize_.cy, settings_);
}
