/*
 * Feeds the calibration dialog with the pane's first cursor, pickup[0], and does nothing while the
 * dialog is closed. Both updates pass the same gate, OpenLink, and then read the pane's settings
 * afresh, so nothing is cached between calls. The marker goes out with every drawing preparation
 * of the pane, while the value also needs an open condition and a valid spectrum line.
 */
#include "graph/spectrum/fft2d_db_cal_link.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dsp/spectrum_level.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"

namespace {

// A fixed field that a file may have left without its terminator.
std::string Field(const char* field, std::size_t size) {
    // The length stops at the field's size, so a field filled to its last byte is taken whole
    // without reading past it.
    return std::string(field, strnlen(field, size));
}

// The link when the dialog is open in the graphs' data manager, else null.
CFft2DDbCalLink* OpenLink(CDataManager* dm) {
    CFft2DDbCalLink* link = GetFft2DDbCalLink();
    // The null test on dm comes before its flags are read, and callers rely on it: a link that is
    // not null means dm is not null either.
    if (!link || !dm || (dm->GetStateFlags() & kStateCursorDbDialog) == 0) return nullptr;
    return link;
}

}  // namespace

void CFft2DCalFeed::UpdateMarker() {
    const SpectrumGraphSettings& settings = pane_.settings();
    CDataManager* dm = GetGraphDataManager();
    CFft2DDbCalLink* link = OpenLink(dm);
    if (!link) return;
    const int channel = settings.analysis.channel;
    const int index = dm->FindChanData(channel);
    const ChanData* data = index >= 0 ? dm->GetChanData(index) : nullptr;
    // Each lookup depends on the one before. If one fails, info is null and the marker is still
    // sent, with an empty name.
    const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    const std::string name = info ? Field(info->name, sizeof info->name) : std::string();
    // Unit setting 4 shows decibels whatever the channel's own unit is.
    const std::string unit = settings.analysis.unit == 4 ? std::string("dB")
                             : info                      ? Field(info->unit, sizeof info->unit)
                                                         : "";
    const SettingsLine& cursor = settings.pickup[0];
    link->SetCursorMarker(pane_.GetId(),
                          CursorPen{static_cast<COLORREF>(cursor.colour), cursor.style, cursor.width},
                          channel, name.c_str(), unit.c_str());
}

void CFft2DCalFeed::UpdateValue() {
    const SpectrumGraphSettings& settings = pane_.settings();
    CDataManager* dm = GetGraphDataManager();
    CFft2DDbCalLink* link = OpenLink(dm);
    if (!link || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    const Fft2DResult& r = pane_.ResultSet();
    const double position = settings.pickup[0].position;
    const int line = pane_.analysis().spectrum().FrequencyToLine(position);
    const int count = std::min<int>(r.resultCount, static_cast<int>(r.result.size()));
    // The line must exist in both vectors, since display and result are each read at it below.
    if (line < 0 || line >= count || line >= static_cast<int>(r.display.size())) return;
    const double band = BandPower(settings.analysis.window, std::max(line - 5, 0),
                                  std::min(line + 5, count - 1), count, r.result.data());
    link->SetCursorValue(pane_.GetId(), position, r.display[line], r.result[line], band);
}
