/*
 * Shared ground of the tracking panes and of the tracking view: each owns a settings record and a
 * block of display options. The analysis or view type fixes the variant, which selects the
 * defaults at construction and steers every later load. Saving writes the record as raw bytes, and
 * the byte spans expose the same memory to generic callers.
 */
#include "graph/tracking/track_graph_base.h"

#include <cstdlib>
#include <cstring>

#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/file.h"
#include "platform/gui/wnd.h"

namespace {

// The span owns nothing: a write through it changes the record in place, and it is valid only
// while the object lives.
std::span<BYTE> BytesOf(void* record, std::size_t size) {
    return {static_cast<BYTE*>(record), size};
}

}  // namespace

CTrackGraphBase::CTrackGraphBase(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CGraphPane(paneLayout, panePosition, analysisType, CViewGraph::kFamilyTracking, hostView),
      variant_(TrackVariantOf(analysisType)) {
    InitTrackGraphSettings(settings_, variant_);
}

int CTrackGraphBase::LoadSettings(plat::File* file, const char* version) {
    return LoadTrackGraphSettings(file, version, variant_, settings_);
}

// The struct's memory layout is the file layout, so a changed member changes what is stored. A
// null file or a failed write gives -1.
int CTrackGraphBase::SaveSettings(plat::File* file) {
    return file && file->Write(&settings_, sizeof settings_) ? 0 : -1;
}

// The range bar takes one text line off the top; abs() allows for a negative font height, so top
// 20 with a height of -12 becomes 32.
RECT* CTrackGraphBase::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    // The range bar takes no room while monitoring: it is neither drawn nor dragged then.
    if (settings_.zRangeBarOff == 0 && !IsGraphMonitoring()) rect->top += std::abs(charSize_.cy);
    return rect;
}

// Starts from the whole record and narrows each end on its own: with a length of 8000, a start
// found at 2000 and an end not found, the answer is 2000 to 8000. The reference is to a member
// that the next call overwrites.
const TrackTimeRangeAnswer& CTrackGraphBase::FillTimeRangeAnswer() {
    timeRangeAnswer_ = {};
    CDataManager* data = GetGraphDataManager();
    timeRangeAnswer_.endMs = data ? data->GetDataLength() : 0.0;
    double t = 0.0;
    if (StepTimeOfValue(settings_.rangeSelStart, &t)) timeRangeAnswer_.startMs = t;
    if (StepTimeOfValue(settings_.rangeSelEnd, &t)) timeRangeAnswer_.endMs = t;
    return timeRangeAnswer_;
}

// Null leaves the current settings as they are.
void CTrackGraphBase::SetSettings(const TrackGraphSettings* settings) {
    if (settings) std::memcpy(static_cast<void*>(&settings_), settings, sizeof settings_);
}

void CTrackGraphBase::SetDisplayOptions(const TrackDisplayOptions* options) {
    if (options) std::memcpy(static_cast<void*>(&displayOptions_), options, sizeof displayOptions_);
}

void CTrackGraphBase::DrawNotAvailable(CDC* dc) {
    CFont font;
    font.CreateFont(charSize_.cy, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                    "ＭＳ ゴシック");
    CFont* oldFont = dc->SelectObject(&font);
    // A printout or a picture keeps the background it was given.
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    const COLORREF oldBk = screen ? dc->SetBkColor(GetSysColor(COLOR_WINDOW)) : dc->GetBkColor();
    RECT plot;
    GetPlotRect(&plot);
    dc->DrawText(kTrackNotAvailableText, &plot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (screen) dc->SetBkColor(oldBk);
    // The old font must be back in the DC before the local font is destroyed on return.
    dc->SelectObject(oldFont);
}

std::span<BYTE> CTrackGraphBase::GetSettingsRecord() {
    return BytesOf(&settings_, sizeof settings_);
}

std::span<BYTE> CTrackGraphBase::GetOptionsBlock() {
    return BytesOf(&displayOptions_, sizeof displayOptions_);
}

CTrackViewGraph::CTrackViewGraph(const char* name, int viewType, BYTE flags, CWnd* hostView)
    : CViewGraph(name, viewType, kFamilyTracking, 0, flags, hostView), variant_(TrackVariantOf(viewType)) {
    InitTrackGraphSettings(settings_, variant_);
    // The settings pages know a 3-D view by its graph kind in the first pane type.
    SetPaneType(Track3DGraphKind(variant_), 0);
}

int CTrackViewGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    return LoadTrackGraphSettings(file, version, variant_, settings_);
}

// The base view's data comes first in the file, then the settings record; if the base fails, the
// record is not written.
int CTrackViewGraph::SaveSettings(plat::File* file) {
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    return file->Write(&settings_, sizeof settings_) ? 0 : -1;
}

std::span<BYTE> CTrackViewGraph::GetSettingsRecord() {
    return BytesOf(&settings_, sizeof settings_);
}

std::span<BYTE> CTrackViewGraph::GetOptionsBlock() {
    return BytesOf(&displayOptions_, sizeof displayOptions_);
}
