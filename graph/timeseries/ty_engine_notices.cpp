// CTyEngine's answers to its child controls, the mouse, the arrow keys and the frame's
// display notices, and CTyEngineNotices' answers to the notices every pane shares.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/util/number_text.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_record.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/ty_csv_export.h"
#include "graph/timeseries/ty_engine.h"
#include "graph/timeseries/ty_graph_services.h"
#include "manager/data_manager.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

// The cursors must come off at the place where they were last drawn, so callers run this before
// they change the time window or the group. It does nothing while monitoring, so callers need no
// check of their own.
void CTyEngine::ToggleCursors() {
    if (IsGraphMonitoring()) return;
    WithHostDc([&](CDC* dc) { cursors_.ToggleCursors(dc); });
}

void CTyEngine::EraseLabelRects(CDC* dc) {
    // FillSolidRect leaves its colour behind as the DC's background colour, so the old one is read
    // here and put back after the loop.
    const COLORREF back = dc->GetBkColor();
    for (const auto* list : {&layout_.cursorCells, &layout_.deltaCells, &layout_.rowCells})
        for (const RECT& r : *list) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    dc->SetBkColor(back);
}

void CTyEngine::RefillChannelCombo() {
    timeAxis_.FillChannelCombo();
    timeAxis_.SelectChannelItem();
}

// The cursors and label cells are erased first, while the layout still describes what is on the
// screen. Pass false when the group needs no new selection, as after StepGroup.
void CTyEngine::Refresh(bool selectGroup) {
    ToggleCursors();
    WithHostDc([&](CDC* dc) { EraseLabelRects(dc); });
    if (selectGroup) SelectGroup(-1);
    RefillChannelCombo();
    WithHostDc([&](CDC* dc) { EraseTimeLabels(dc); });
    controls_.ForgetPlaces();
    RedrawNow();
}

// Notices from the engine's own child controls are taken out first; what is left is handled as
// mouse input. A mouse notice has two codes for each button event, and both run the same case.
int CTyEngine::OnMessage(const DisplayNotice& notice) {
    const int slot = host_.EngineControlSlot(notice);
    if (slot >= 0) {
        controls_.OnControl(slot, notice);
        return 0;
    }
    switch (notice.code) {
        // GetKeyState is negative while the key is down, so a press with Ctrl held starts no drag,
        // and neither does one during monitoring.
        case kMouseLeftDown:
        case kNoticeLeftDown:
            // The frame's magnify mode locks the input: the press draws the zoom rectangle instead.
            if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return 0;
            cursors_.BeginDrag(NoticePoint(notice));
            return 0;
        case kMouseLeftUp:
        case kNoticeLeftUp: {
            // The drag state is read before EndDrag ends it, so that a button release without a
            // drag does not reach the host.
            const bool dragged = cursors_.IsDragging();
            cursors_.EndDrag();
            if (dragged) host_.EngineAfterDragEnd();
            return 0;
        }
        case kMouseMove: {
            if (!cursors_.IsDragging()) return 0;
            // The -1 stands for no cursor moved. DragTo puts the moved cursor's index here, and
            // the host hears of it only after the drawing callback has returned.
            int moved = -1;
            WithHostDc([&](CDC* dc) {
                if (cursors_.DragTo(dc, NoticePoint(notice).x, &moved)) readout_.DrawReadout(dc, 0, 0);
            });
            if (moved >= 0) host_.EngineAfterCursorMove(moved);
            return 0;
        }
        default:
            return 0;
    }
}

// The shared group answer has the first chance at the notice. A time position arrives as the
// address of a double in wParam, and a null address is ignored.
void CTyEngine::OnDataEvent(const DisplayNotice& notice) {
    if (AnswerGroupDataNotice(*this, notice, kNoticeSelectTy)) return;
    if (notice.code == kNoticeTimePosition && notice.wParam)
        SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
}

// Passing in the view start it already has runs SetTimePosition's work again without asking for
// another place.
void CTyEngine::GroupDisplayChanged() {
    SetTimePosition(settings_.viewStart);
}

void CTyEngine::SetLivePaused(bool paused) {
    monitor_.SetPaused(paused);
}

void CTyEngine::OnArrowKey(int key) {
    if ((key != VK_LEFT && key != VK_RIGHT) || cursors_.selectedCursor() < 0) return;
    TYGroup* group = Group();
    if (!group) return;
    // The main view steps cursor 2 by the row the group keeps after its entries; a pane steps
    // both by the selected row.
    const int cursor = cursors_.selectedCursor();
    // The || binds tighter than the ?:, so cursor 0 takes refIndexA everywhere, while cursor 1
    // takes refIndexB in the main view and refIndexA in a pane.
    const int row = cursor == 0 || IsPane() ? group->refIndexA : group->refIndexB;
    // The stored index may be negative or past the group's rows, so both ends are checked before
    // yChan is indexed.
    if (row < 0 || row >= TyGroupRows(*group)) return;
    TyChannel channel;
    if (!FindTyChannel(GetGraphDataManager(), group->yChan[row].channel, &channel)) return;
    const double period = channel.data->deltaTime;
    const double ratePeriod = channel.Period();
    bool moved = false;
    WithHostDc([&](CDC* dc) {
        moved = cursors_.StepSelected(dc, key, period, ratePeriod, GetGraphDataManager()->GetDataLength());
        if (moved) readout_.DrawReadout(dc, 0, 0);
    });
    if (moved) host_.EngineAfterCursorMove(cursor);
}

// The exports get each notice first, then the cases below, and the remaining codes go to notices_,
// which answers them through its Pane hooks.
intptr_t CTyEngine::HandleNotice(const DisplayNotice& notice) {
    const int wParam = static_cast<int>(notice.wParam);
    intptr_t reply = 0;
    if (exports_.HandleNotice(notice, &reply)) return reply;
    switch (notice.code) {
        case kNoticeGroupSelected:
        case kNoticeSelectTy:
        case kNoticeSelectTy2:
            // A nonzero lParam limits the notice to graphs already showing group wParam. With
            // groupIndex 2 and wParam 3, lParam 1 changes nothing, while lParam 0 selects group 3.
            if (notice.lParam != 0 && wParam != settings_.groupIndex) return 0;
            SelectGroup(wParam);
            RefillChannelCombo();
            if (notice.code == kNoticeSelectTy2) {
                Invalidate(0xC6, 0);
            } else {
                controls_.ForgetPlaces();
                Invalidate(kTyInvalidateAll, 1);
            }
            return 0;
        case kNoticeGroupStep:
            StepGroup(wParam);
            Refresh(false);
            return 0;
        case kNoticeLongPaperPrint:
            if (CTyLongPaperPrinter* printer = GetTyLongPaperPrinter())
                printer->PrintWithDialog(settings_, host_.EnginePrintTitle());
            return 0;
        case kNoticeBatchLongPaperPrint: {
            // The record's address is the reply in every case, so it is cleared first: without a
            // printer or scales the caller gets an empty record, not the last job's error. The
            // next batch print overwrites it.
            error_ = GraphErrorRecord{};
            CTyLongPaperPrinter* printer = GetTyLongPaperPrinter();
            const auto* scales = reinterpret_cast<const TyPrintScales*>(notice.wParam);
            if (printer && scales)
                printer->PrintWithScales(settings_, scales->xScale, scales->yScale, host_.EnginePrintTitle(),
                                         &error_);
            return reinterpret_cast<intptr_t>(&error_);
        }
        case kNoticeRangeSet:
            if (notice.wParam == 0) return 0;
            // The cursors come off before the range is overwritten, and RangeToCursors must follow
            // the copy because it works from the new range.
            ToggleCursors();
            cursors_.RebuildCursorIndicators();
            std::memcpy(&settings_.rangeBar, reinterpret_cast<const void*>(notice.wParam),
                        sizeof(TimeRangeBar));
            cursors_.RangeToCursors();
            RedrawNow();
            return 0;
        default:
            return notices_.AnswerPaneNotice(notice);
    }
}

void CTyEngineNotices::PaneDataSwitched(const DisplayNotice&) {
    if (!IsGraphMonitoring()) engine_.Refresh(true);
}

void CTyEngineNotices::PaneRefresh(const DisplayNotice&) {
    if (!IsGraphMonitoring()) engine_.Refresh(true);
}

// Unlike a data switch or a refresh, a deleted channel does not run SelectGroup.
void CTyEngineNotices::PaneChannelDeleted(const DisplayNotice&) {
    if (!IsGraphMonitoring()) engine_.Refresh(false);
}

void CTyEngineNotices::PaneViewChanged() {
    if (IsGraphMonitoring()) engine_.monitor().Restart();
    engine_.controls().ForgetPlaces();
}

// Brings what depends on the settings record back in line with it: group, combos, time position
// and cursor indicators. It ends in a full invalidation with erase instead of taking the cursors
// off first.
void CTyEngineNotices::PaneApplySettings() {
    engine_.SelectGroup(-1);
    engine_.timeAxis().SelectTimeDivItem();
    engine_.RefillChannelCombo();
    engine_.SetTimePosition(engine_.settings().viewStart);
    engine_.cursors().RebuildCursorIndicators();
    engine_.controls().ForgetPlaces();
    engine_.Invalidate(kTyInvalidateAll, 1);
}

void CTyEngineNotices::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    engine_.ToggleCursors();
    engine_.SetTimePosition(ms);
    engine_.cursors().RebuildCursorIndicators();
    engine_.RedrawNow();
}

void CTyEngineNotices::PaneToggleRangeBar() {
    TimeRangeBar& bar = engine_.settings().rangeBar;
    // Any value other than 1 becomes 1, so 0 turns to 1 and 1 to 0, and a stray 2 from a file also
    // ends as 1.
    bar.rangeBarOff = bar.rangeBarOff != 1 ? 1 : 0;
    engine_.cursors().StopRangeDrag();
    engine_.Invalidate(kTyInvalidateAll, 1);
}

// Sound playback: the marker drawn at the old place takes it off (XOR), then at the new one.
void CTyEngineNotices::PaneReplay(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeReplayStart:
            engine_.WithHostDc(
                [&](CDC* dc) { engine_.cursors().DrawTimeMarker(dc, static_cast<double>(notice.wParam)); });
            // The start is kept because later progress notices carry only the time since it.
            replayStart_ = static_cast<unsigned>(notice.wParam);
            replayTime_ = replayStart_;
            return;
        case kNoticeReplayEnd:
            engine_.WithHostDc([&](CDC* dc) { engine_.cursors().DrawTimeMarker(dc, replayTime_); });
            return;
        default: {
            // With a start of 2000 and a wParam of 150 the marker moves to 2150. replayTime_ may
            // change only after both draws, or the old marker would not be taken off where it
            // stands.
            const unsigned next = replayStart_ + static_cast<unsigned>(notice.wParam);
            engine_.WithHostDc([&](CDC* dc) {
                engine_.cursors().DrawTimeMarker(dc, replayTime_);
                engine_.cursors().DrawTimeMarker(dc, next);
            });
            replayTime_ = next;
            return;
        }
    }
}

void CTyEngineNotices::PanePauseOn() {
    engine_.monitor().SetPaused(true);
}

void CTyEngineNotices::PanePauseOff() {
    // The channels are brought up to date before the monitor resumes, and everything is repainted
    // afterwards.
    engine_.traces().ResyncMonitorChannels();
    engine_.monitor().SetPaused(false);
    engine_.Invalidate(kTyInvalidateAll, 1);
}

// The caller gets the address of the live range bar, not a copy, so it sees later changes and must
// not keep the pointer longer than the engine lives.
const void* CTyEngineNotices::PaneRangeRecord() {
    return &engine_.settings().rangeBar;
}

// The old cursors and labels must be erased before change() runs, since it alters the scale they
// were drawn for; the combos are then set from the new scale. The template can live here because
// its callers are in the same file.
template <class Change>
void CTyEngineNotices::ChangeTimeScale(Change change) {
    engine_.ToggleCursors();
    engine_.WithHostDc([&](CDC* dc) { engine_.EraseLabelRects(dc); });
    change();
    engine_.timeAxis().SelectTimeDivItem();
    engine_.RefillChannelCombo();
    engine_.WithHostDc([&](CDC* dc) { engine_.EraseTimeLabels(dc); });
    engine_.RedrawNow();
}

void CTyEngineNotices::PaneZoomToRect(const RECT* rect) {
    // A null rectangle is dropped before anything is erased, so the picture stays whole.
    if (rect) ChangeTimeScale([&] { engine_.timeAxis().ZoomToRect(*rect); });
}

void CTyEngineNotices::PaneUndoZoom() {
    ChangeTimeScale([&] { engine_.timeAxis().UndoZoom(); });
}

void CTyEngineNotices::PaneStepScale(UINT code) {
    ChangeTimeScale([&] { engine_.timeAxis().StepAxisScale(static_cast<int>(code)); });
}

bool CTyEngineNotices::PaneCanUndoZoom() {
    return engine_.timeAxis().CanUndoZoom();
}

// Follows the order of ChangeTimeScale but leaves the channel combo as it is. A point outside the
// plot changes nothing.
void CTyEngineNotices::PaneZoomAt(UINT code, POINT point) {
    if (!PointInRect(engine_.PlotRect(), point)) return;
    CTyTimeAxis& axis = engine_.timeAxis();
    engine_.ToggleCursors();
    engine_.WithHostDc([&](CDC* dc) { engine_.EraseLabelRects(dc); });
    axis.ZoomAtPoint(static_cast<int>(code), point);
    axis.SelectTimeDivItem();
    engine_.WithHostDc([&](CDC* dc) { engine_.EraseTimeLabels(dc); });
    engine_.RedrawNow();
}

void CTyEngineNotices::PaneAutoscale() {
    CTyTimeAxis& axis = engine_.timeAxis();
    engine_.ToggleCursors();
    axis.FitTimeToData();
    axis.SelectTimeDivItem();
    // The indicators are rebuilt after the fit, so that they follow the new time window, and
    // before the redraw.
    engine_.cursors().RebuildCursorIndicators();
    engine_.RedrawNow();
}

const char* CTyEngineNotices::PaneKindName() {
    return "TY";
}

void CTyEngineNotices::PaneKeyDown(int key) {
    engine_.OnArrowKey(key);
}
