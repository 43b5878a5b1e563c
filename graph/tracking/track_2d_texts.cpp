// The analysed channels of a tracking 2-D pane: whether they are still loaded, the analysed and
// rotation channels' names and the information column's common cells, in the pane's text font.
#include <string>

#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/track_2d_pane.h"
#include "graph/tracking/track_range_caption.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

bool CTrack2DTexts::DataGone() const {
    CDataManager* data = GetGraphDataManager();
    // Without a data manager nothing can be looked up, which counts as the data being gone.
    if (!data) return true;
    const TrackGraphSettings& s = pane_.settings_;
    if (!pane_.IsRatio())
        return data->FindChanData(s.analysisChannel) < 0 || data->FindChanData(s.rotationSource.channel) < 0;
    // In the ratio family analysisChannel identifies a resampled record, not a loaded channel, so
    // the two channels to check come from that record's header. The null test has to stay first in
    // the condition below.
    const ResampledData* record = FindTrackResampled(*data, s.analysisChannel);
    return !record || data->FindChanData(record->header.resampledChan.srcChanIndex) < 0 ||
           data->FindChanData(record->header.pulse.pulseChannel) < 0;
}

void CTrack2DTexts::SelectTextFont(CDC* dc, CFont& font) const {
    font.CreateFontIndirect(PaneTextFont(pane_.charSize_.cy));
    dc->SelectObject(&font);
    // On a screen the text background takes the window colour; another kind of device context
    // keeps the colour it has.
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

bool CTrack2DTexts::AnalysisTexts(TrackChannelTexts* out) const {
    const TrackGraphSettings& settings = pane_.settings_;
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    // Filled before the lookups, so idName is set even when the function then returns false; in
    // the ratio family it is formatted from the record's identifier, not from its source channel.
    out->idName = FormatChannelName(settings.analysisChannel);
    TrackChannel c;
    if (!pane_.IsRatio()) {
        if (!FindTrackChannel(*data, settings.analysisChannel, &c)) return false;
    } else {
        const ResampledData* record = FindTrackResampled(*data, settings.analysisChannel);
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

bool CTrack2DTexts::RotationChannelTexts(std::string* label, std::string* name) const {
    const TrackGraphSettings& settings = pane_.settings_;
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    std::int32_t channel = settings.rotationSource.channel;
    if (pane_.IsRatio()) {
        const ResampledData* record = FindTrackResampled(*data, settings.analysisChannel);
        if (!record) return false;
        // The record was resampled from its own pulse channel, so that one is named here, whatever
        // rotationSource says in the settings.
        channel = record->header.pulse.pulseChannel;
    }
    TrackChannel c;
    if (!FindTrackChannel(*data, channel, &c)) return false;
    *label = FormatChannelName(channel);
    *name = c.info->name;
    return true;
}

// Appends the cells in a fixed order that the layout matches by index. The first five are common;
// a frequency pane adds four (rate, lines, window, amplitude type), a ratio pane four (maximum
// order, order resolution, window, amplitude type) and the remaining family five, the ratio set
// plus the lines.
bool CTrack2DTexts::InfoColumnTexts(std::vector<std::string>* texts) const {
    const TrackGraphSettings& settings = pane_.settings_;
    TrackChannelTexts channel;
    std::string rotationLabel, rotationName;
    // Both lookups come before the first push_back, so a failure leaves the caller's list
    // unchanged.
    if (!AnalysisTexts(&channel) || !RotationChannelTexts(&rotationLabel, &rotationName)) return false;
    // Needs no null test: AnalysisTexts has just returned true, which it cannot do without a data
    // manager.
    CDataManager* data = GetGraphDataManager();
    const bool hw = pane_.IsHalfWidth();
    texts->push_back("ANA:");
    std::string name = channel.idName + " " + channel.name;
    const ResampledData* record =
        pane_.IsRatio() ? FindTrackResampled(*data, settings.analysisChannel) : nullptr;
    // Two flags with the same sense, 0 for AC only: the ratio family takes the one stored in the
    // record, the others the current setting.
    const bool acOnly =
        pane_.IsRatio() ? record && record->header.resampledChan.acFlag == 0 : settings.dcIncluded == 0;
    // The AC mark is left out while monitoring. A half-width pane gives the name 14 characters
    // instead of 20.
    if (!IsGraphMonitoring() && acOnly)
        FitToWidthWithSuffix(name, hw ? 14 : 20, "(AC");
    else
        FitToWidth(name, hw ? 14 : 20);
    texts->push_back(name);
    texts->push_back("REV:");
    texts->push_back(TrackFitted(rotationLabel + " " + rotationName, 16));
    texts->push_back(TrackFitted(channel.unit, 8));
    if (pane_.Family() == TrackFamily::kFrequency) {
        // The analysed channel's sampling rate; "-" without its file record.
        TrackChannel c;
        char rate[64] = "-";
        if (FindTrackChannel(*data, settings.analysisChannel, &c) && c.file)
            FormatFrequencyText(rate, c.file->samplingRate, 1, 1);
        texts->push_back(TrackFitted(rate, 8));
    } else {
        // The record is null outside the ratio family, and then the maximum order comes from the
        // settings.
        texts->push_back(TrackFitted(
            TrackFormat("%g", record ? +record->header.resampledChan.maxOrder : +settings.maxOrder), 8));
        texts->push_back(TrackFitted(TrackFormat("1/%.0f", settings.orderResolution), 8));
    }
    if (!pane_.IsRatio()) texts->push_back(TrackFitted(TrackFormat("1/%.0f", settings.fftLines), 8));
    texts->push_back(
        TrackFitted(FftWindowShortName(settings.windowKind, static_cast<double>(settings.windowParam)), 8));
    texts->push_back(TrackFitted(TrackAmplitudeTypeText(settings.amplitudeType, settings.weighting), 8));
    return true;
}

void CTrack2DTexts::DrawInfoCells(CDC* dc, const std::vector<RECT>& boxes,
                                  const std::vector<std::string>& texts) const {
    DcScope scope(dc);
    CFont font;
    SelectTextFont(dc, font);
    // Stops at the shorter list, so a text without a box is dropped and a box without a text stays
    // empty.
    for (std::size_t i = 0; i < texts.size() && i < boxes.size(); ++i)
        DrawCellLabel(dc, boxes[i], texts[i].c_str(), TA_LEFT);
}
