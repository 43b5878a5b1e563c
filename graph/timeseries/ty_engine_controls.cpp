// The T-Y engine's child controls: the label font, the controls made, placed and destroyed,
// and what each of them does when the host relays its notification.
#include "graph/timeseries/ty_engine_controls.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/condition/ty_group_rows.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/ty_engine.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// The ids the form gives its controls, pane position included.
std::vector<UINT> EngineControlIds(CTyEngineHost& host, int slots) {
    std::vector<UINT> ids;
    // The ids stand in slot order, so that a slot number is also the index of its id.
    for (int slot = 0; slot < slots; ++slot) ids.push_back(host.EngineControlId(slot));
    return ids;
}

// A display limit as "%f" writes it: six decimals.
double SixDecimals(double value) {
    // The longest double in "%f" has 309 digits before the point, so 512 characters hold it.
    // 0.12345678 comes back as 0.123457, and anything nearer 0 than half a millionth as 0.
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return std::strtod(text, nullptr);
}

}  // namespace

CTyEngineControls::CTyEngineControls(CTyEngine& engine, CTyEngineHost& host)
    : engine_(engine), host_(host), side_(EngineControlIds(host, kSlotCount), {}) {}

void CTyEngineControls::EnsureFont(SIZE cell) {
    // The labels follow the character cell: a page print lays the graph out with a cell of its
    // own in 0.1 mm, where the screen's font would print at a fraction of its size.
    if (fontCreated_ && fontHeight_ == cell.cy) return;
    LOGFONT font;
    font.lfHeight = cell.cy;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    font.lfFaceName = "ＭＳ ゴシック";
    // The old font must be released before the object can take a new one.
    font_.DeleteObject();
    // After a failure fontCreated_ stays false, so the next drawing tries again even at the same
    // height.
    fontCreated_ = font_.CreateFontIndirect(font) != FALSE;
    fontHeight_ = cell.cy;
}

void CTyEngineControls::Create(CWnd* host, const TyLayout& layout, bool monitoring) {
    // While monitoring the window follows the live display, so the time scroll is removed; a later
    // screen drawing without monitoring makes it again.
    if (!monitoring)
        side_.CreateSpin(kTimeSpinSlot, host, layout.timeSpin, UDS_HORZ, 0);
    else
        side_.Destroy(kTimeSpinSlot);
    CTyTimeAxis& axis = engine_.timeAxis();
    // This runs at each screen drawing, so the list is filled and its item selected only when the
    // call reports a combo made.
    if (side_.CreateCombo(kTimeDivSlot, host, layout.timeDivCombo, &font_, 0)) {
        axis.FillTimeDivCombo();
        axis.SelectTimeDivItem();
    }
    if (side_.CreateCombo(kChannelSlot, host, layout.channelCombo, &font_, 0)) {
        axis.FillChannelCombo();
        axis.SelectChannelItem();
    }
    side_.CreateSpin(kChannelSpinSlot, host, layout.channelSpin, 0, 0);
    side_.CreateSpin(kRangeSpinSlot, host, layout.rangeSpin, 0, 0);
}

void CTyEngineControls::Place(const TyLayout& layout) {
    // The rectangles must stand in the order of the slot enum.
    side_.Place(
        {layout.timeDivCombo, layout.timeSpin, layout.channelCombo, layout.channelSpin, layout.rangeSpin});
}

void CTyEngineControls::PlaceFor(const RECT& plot, const TyLayout& layout) {
    // ForgetPlaces empties placedPlot_, which makes this test fail and forces a placement even
    // where the plot has not moved.
    if (IsSameRect(plot, placedPlot_)) return;
    placedPlot_ = plot;
    Place(layout);
}

void CTyEngineControls::OnControl(int slot, const DisplayNotice& notice) {
    const int delta = static_cast<int>(notice.lParam);
    switch (slot) {
        case kTimeDivSlot:
            OnTimeDiv();
            return;
        case kTimeSpinSlot:
            OnTimeScroll(delta);
            return;
        default:
            break;
    }
    // The channel controls act on the group.
    if (!engine_.Group()) return;
    switch (slot) {
        case kChannelSlot:
            OnChannel();
            return;
        case kChannelSpinSlot:
            OnChannelScroll(delta);
            return;
        case kRangeSpinSlot:
            OnRangeShift(delta);
            return;
        default:
            return;
    }
}

void CTyEngineControls::OnTimeDiv() {
    if (!timeDivCombo()) return;
    const int item = timeDivCombo()->GetCurSel();
    if (item < 0) return;
    TyGraphSettings& settings = engine_.settings();
    // The cursors come off while the old scale still tells where they were drawn.
    engine_.ToggleCursors();
    // Item data counts thousandths of the msPerDiv unit: 500 gives 0.5.
    settings.msPerDiv = static_cast<double>(timeDivCombo()->GetItemData(item)) * 0.001;
    // The start is passed back unchanged so that it snaps to the new division and viewEnd is
    // derived again.
    engine_.SetTimePosition(settings.viewStart);
    engine_.cursors().RebuildCursorIndicators();
    engine_.RedrawNow();
}

void CTyEngineControls::OnTimeScroll(int delta) {
    TyGraphSettings& settings = engine_.settings();
    engine_.ToggleCursors();
    // Only the sign of delta counts: 0 or less moves one division later, more than 0 one earlier.
    // From 200 at 100 per division, -1 gives 300.
    if (delta < 1) {
        settings.viewStart += settings.msPerDiv;
    } else {
        settings.viewStart -= settings.msPerDiv;
    }
    engine_.SetTimePosition(settings.viewStart);
    engine_.cursors().RebuildCursorIndicators();
    engine_.RedrawNow();
}

void CTyEngineControls::OnChannel() {
    if (!channelCombo()) return;
    const int item = channelCombo()->GetCurSel();
    if (item < 0) return;
    TYGroup* group = engine_.Group();
    CTyCursors& cursors = engine_.cursors();
    engine_.WithHostDc([&](CDC* dc) {
        // The first pair of crosses takes the old ones off and must run before refIndexA changes;
        // the second pair puts them on the new channel.
        cursors.DrawCursorCross(dc, 0);
        cursors.DrawCursorCross(dc, 1);
        group->refIndexA = static_cast<int>(channelCombo()->GetItemData(item));
        cursors.DrawCursorCross(dc, 0);
        cursors.DrawCursorCross(dc, 1);
        engine_.readout().DrawReadout(dc, IsGraphMonitoring() ? 1 : 0, 0);
    });
    engine_.readout().SendCursorMarkers();
}

void CTyEngineControls::OnChannelScroll(int delta) {
    TYGroup* group = engine_.Group();
    const int first = group->groupAux;
    // groupAux moves one row at a time and stays within 0 and numOfYChan - 1: with 4 channels it
    // stops at 3. The panel is redrawn only if it moved.
    if (delta < 1) {
        if (first > 0) --group->groupAux;
    } else if (first < group->numOfYChan - 1) {
        ++group->groupAux;
    }
    if (group->groupAux != first)
        engine_.WithHostDc(
            [&](CDC* dc) { engine_.readout().DrawReadout(dc, IsGraphMonitoring() ? 1 : 0, 1); });
}

void CTyEngineControls::OnRangeShift(int delta) {
    TYGroup* group = engine_.Group();
    const int row = group->refIndexA;
    // refIndexA may name no row of the group, and then nothing is shifted.
    if (row < 0 || row >= TyGroupRows(*group)) return;
    TYGroupChan& entry = group->yChan[row];
    engine_.ToggleCursors();
    const double upper = entry.dispRangeMax;
    const double lower = entry.dispRangeMin;
    // Both limits move by a tenth of the span, which keeps its width; equal limits give a step of
    // 0.
    const double step = std::abs(upper - lower) * 0.1;
    // A positive delta shifts towards the upper limit's side, whichever way the scale runs: 0 to
    // 100 becomes 10 to 110, while upper 0 and lower 100 become -10 and 90. Other deltas go the
    // opposite way.
    const double sign = (upper <= lower) == (delta > 0) ? -1.0 : 1.0;
    // Rounding at each step keeps binary remainders from piling up over repeated shifts.
    entry.dispRangeMax = SixDecimals(upper + sign * step);
    entry.dispRangeMin = SixDecimals(lower + sign * step);
    host_.EngineAfterRangeShift();
}
