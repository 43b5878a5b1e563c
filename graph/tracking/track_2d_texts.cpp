// The texts every tracking 2-D pane shows of its analysis: the analysed and rotation channels'
// names and the information column's common cells, in the pane's text font.
#include <string>

#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/track_2d_pane.h"
#include "graph/tracking/track_range_caption.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

void CTrack2DPane::SelectTextFont(CDC* dc, CFont& font) {
    font.CreateFontIndirect(PaneTextFont(charSize_.cy));
    dc->SelectObject(&font);
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

bool CTrack2DPane::AnalysisTexts(TrackChannelTexts* out) {
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    char id[32] = {};
    FormatChannelName(id, settings_.analysisChannel);
    out->idName = id;
    TrackChannel c;
    if (!IsRatio()) {
        if (!FindTrackChannel(*data, settings_.analysisChannel, &c)) return false;
    } else {
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        TrackSourceTexts source;
        if (!record || !FindTrackRecordSource(*data, *record, &source)) return false;
        out->name = source.name;
        out->unit = source.unit;
        out->decimals = source.decimals;
        return true;
    }
    out->name = c.info->name;
    out->unit = c.info->unit;
    out->decimals = c.info->decimalPoint;
    return true;
}

bool CTrack2DPane::RotationChannelTexts(std::string* label, std::string* name) {
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    std::int32_t channel = settings_.rotationSource.channel;
    if (IsRatio()) {
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        if (!record) return false;
        channel = record->header.pulse.pulseChannel;
    }
    TrackChannel c;
    if (!FindTrackChannel(*data, channel, &c)) return false;
    char id[32] = {};
    FormatChannelName(id, channel);
    *label = id;
    *name = c.info->name;
    return true;
}

bool CTrack2DPane::InfoColumnTexts(std::vector<std::string>* texts) {
    TrackChannelTexts channel;
    std::string rotationLabel, rotationName;
    if (!AnalysisTexts(&channel) || !RotationChannelTexts(&rotationLabel, &rotationName)) return false;
    CDataManager* data = GetGraphDataManager();
    const bool hw = IsHalfWidth();
    texts->push_back("ANA:");
    std::string name = channel.idName + " " + channel.name;
    const ResampledData* record = IsRatio() ? FindTrackResampled(*data, settings_.analysisChannel) : nullptr;
    const bool acOnly =
        IsRatio() ? record && record->header.resampledChan.acFlag == 0 : settings_.dcIncluded == 0;
    if (!IsGraphMonitoring() && acOnly)
        FitToWidthWithSuffix(name, hw ? 14 : 20, "(AC");
    else
        FitToWidth(name, hw ? 14 : 20);
    texts->push_back(name);
    texts->push_back("REV:");
    texts->push_back(TrackFitted(rotationLabel + " " + rotationName, 16));
    texts->push_back(TrackFitted(channel.unit, 8));
    if (Family() == TrackFamily::kFrequency) {
        // The analysed channel's sampling rate; "-" without its file record.
        TrackChannel c;
        char rate[64] = "-";
        if (FindTrackChannel(*data, settings_.analysisChannel, &c) && c.file)
            FormatFrequencyText(rate, c.file->samplingRate, 1, 1);
        texts->push_back(TrackFitted(rate, 8));
    } else {
        texts->push_back(TrackFitted(
            TrackFormat("%g", record ? +record->header.resampledChan.maxOrder : +settings_.maxOrder), 8));
        texts->push_back(TrackFitted(TrackFormat("1/%.0f", settings_.orderResolution), 8));
    }
    if (!IsRatio()) texts->push_back(TrackFitted(TrackFormat("1/%.0f", settings_.fftLines), 8));
    const int w = settings_.windowKind;
    texts->push_back(TrackFitted(w == 0   ? "rct"
                                 : w == 1 ? "han"
                                 : w == 2 ? "flt"
                                          : "exp " + TrackFormat("%.0f%%", settings_.windowParam),
                                 8));
    texts->push_back(TrackFitted(TrackAmplitudeTypeText(settings_.amplitudeType, settings_.weighting), 8));
    return true;
}

void CTrack2DPane::DrawInfoCells(CDC* dc, const std::vector<RECT>& boxes,
                                 const std::vector<std::string>& texts) {
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    for (std::size_t i = 0; i < texts.size() && i < boxes.size(); ++i)
        DrawCellLabel(dc, boxes[i], texts[i].c_str(), TA_LEFT);
}
