// The rows every pane over the rotation axis lays out (cursor read-outs, the ten information
// boxes, the cursor row, the range bar and the title), its text font, the names of the analysed
// and rotation channels, the information lines, the title and the printed analysis range.
#include <cstdio>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/rotation_pane.h"
#include "graph/tracking/track_range_caption.h"
#include "graph/tracking/tracking_family.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

std::string Format(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string Fitted(std::string text, int n) {
    FitToWidth(text, n);
    return text;
}

}  // namespace

int CRotationPane::LayoutCursorRows(const RECT& side, double sample, int textFrom, int textTo,
                                    double deltaSample, int deltaTo) {
    const int w = charSize_.cx, h = charSize_.cy;
    rows_.cursorBoxes.clear();
    rows_.deltaZBoxes.clear();
    int y = side.top, shown = 0;
    for (const TrackLineStyle& c : settings_.zCursors) {
        if (c.hidden != 0) continue;
        rows_.cursorBoxes.push_back({side.left, y, side.left + static_cast<int>(sample * w), y + h});
        rows_.cursorBoxes.push_back({side.left + textFrom * w, y, side.left + textTo * w, y + h});
        y += h;
        ++shown;
    }
    if (shown == 2) {
        rows_.deltaZBoxes.push_back({side.left, y, side.left + static_cast<int>(deltaSample * w), y + h});
        rows_.deltaZBoxes.push_back({side.left + 4 * w, y, side.left + deltaTo * w, y + h});
        y += h;
    }
    return y;
}

void CRotationPane::LayoutInfoRows() {
    const int w = charSize_.cx, h = charSize_.cy;
    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    const bool hw = IsHalfWidth();
    GetMarkerRowRect(&rows_.markerRow);
    rows_.infoBoxes.clear();
    const int L = pane.left;
    int r = plot.top + h;
    auto box = [&](int top, int a, int b) {
        rows_.infoBoxes.push_back(RECT{L + a * w, top, L + b * w, top + h});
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
    GetRangeBarRect(&rows_.rangeBar);
    GetTitleRect(&rows_.title);
}

void CRotationPane::SelectTextFont(CDC* dc, CFont& font) {
    font.CreateFontIndirect(PaneTextFont(charSize_.cy));
    dc->SelectObject(&font);
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

bool CRotationPane::AnalysisNames(std::string* channelId, std::string* name, std::string* unit,
                                  std::string* rotation, std::string* rotationId) {
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    char id[32] = {};
    FormatChannelName(id, settings_.analysisChannel);
    *channelId = id;
    std::int32_t rotationChannel = settings_.rotationSource.channel;
    TrackChannel c;
    if (!IsRatio()) {
        if (!FindTrackChannel(*data, settings_.analysisChannel, &c)) return false;
        *name = c.info->name;
        *unit = c.info->unit;
    } else {
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        if (!record || record->pointCount <= 0) return false;
        rotationChannel = record->header.pulse.pulseChannel;
        if (data->FindChanData(record->header.resampledChan.srcChanIndex) < 0) {
            *name = record->header.desc.name;
            *unit = record->header.desc.unit;
        } else {
            if (!FindTrackChannel(*data, record->header.resampledChan.srcChanIndex, &c)) return false;
            *name = c.info->name;
            *unit = c.info->unit;
        }
    }
    TrackChannel r;
    if (!FindTrackChannel(*data, rotationChannel, &r)) return false;
    FormatChannelName(id, rotationChannel);
    *rotationId = id;
    *rotation = r.info->name;
    return true;
}

void CRotationPane::DrawInfoColumn(CDC* dc, int) {
    std::string id, name, unit, rotation, rotationId;
    if (!AnalysisNames(&id, &name, &unit, &rotation, &rotationId)) return;
    CDataManager* data = GetGraphDataManager();
    const bool hw = IsHalfWidth();
    std::vector<std::string> texts;
    texts.push_back("ANA:");
    std::string channel = id + " " + name;
    const ResampledData* record = IsRatio() ? FindTrackResampled(*data, settings_.analysisChannel) : nullptr;
    const bool acOnly =
        IsRatio() ? record && record->header.resampledChan.acFlag == 0 : settings_.dcIncluded == 0;
    if (!IsGraphMonitoring() && acOnly)
        FitToWidthWithSuffix(channel, hw ? 14 : 20, "(AC");
    else
        FitToWidth(channel, hw ? 14 : 20);
    texts.push_back(channel);
    texts.push_back("REV:");
    texts.push_back(Fitted(rotationId + " " + rotation, 16));
    texts.push_back(Fitted(unit, 8));
    texts.push_back(
        Fitted(Format("%g", record ? +record->header.resampledChan.maxOrder : +settings_.maxOrder), 8));
    texts.push_back(Fitted(Format("1/%.0f", settings_.orderResolution), 8));
    if (!IsRatio()) texts.push_back(Fitted(Format("1/%.0f", settings_.fftLines), 8));
    const int k = settings_.windowKind;
    texts.push_back(Fitted(k == 0   ? "rct"
                           : k == 1 ? "han"
                           : k == 2 ? "flt"
                                    : "exp " + Format("%.0f%%", settings_.windowParam),
                           8));
    texts.push_back(Fitted(TrackAmplitudeTypeText(settings_.amplitudeType, settings_.weighting), 8));
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    for (std::size_t i = 0; i < texts.size() && i < rows_.infoBoxes.size(); ++i)
        DrawCellLabel(dc, rows_.infoBoxes[i], texts[i].c_str(), TA_LEFT);
}

void CRotationPane::DrawTitle(CDC* dc) {
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    DrawCellLabel(dc, rows_.title, Fitted(TrackKindTitle(analysisType_), IsHalfWidth() ? 14 : 20).c_str(),
                  TA_LEFT);
}

void CRotationPane::PrintRangeText(CDC* dc) {
    if (rows_.infoBoxes.empty()) return;
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    DrawTrackRangeCaption(dc, rows_.infoBoxes.back(), charSize_.cy, settings_);
}
