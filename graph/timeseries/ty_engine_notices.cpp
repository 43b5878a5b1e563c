// CTyEngine's answers to its child controls, the mouse, the arrow keys and the frame's
// display notices.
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

namespace {

// A display limit as "%f" writes it: six decimals.
double SixDecimals(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return std::strtod(text, nullptr);
}

}  // namespace

void CTyEngine::ToggleCursors() {
    if (Monitoring()) return;
    WithHostDc([&](CDC* dc) { cursors_.ToggleCursors(dc); });
}

void CTyEngine::EraseLabelRects(CDC* dc) {
    const COLORREF back = dc->GetBkColor();
    for (const auto* list : {&layout_.cursorCells, &layout_.deltaCells, &layout_.rowCells})
        for (const RECT& r : *list) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    dc->SetBkColor(back);
}

void CTyEngine::RefillChannelCombo() {
    timeAxis_.FillChannelCombo();
    timeAxis_.SelectChannelItem();
}

void CTyEngine::Refresh(bool selectGroup) {
    ToggleCursors();
    WithHostDc([&](CDC* dc) { EraseLabelRects(dc); });
    if (selectGroup) SelectGroup(-1);
    RefillChannelCombo();
    WithHostDc([&](CDC* dc) { EraseTimeLabels(dc); });
    controlLayoutRect_ = RECT{};
    RedrawNow();
}

void CTyEngine::OnControl(int slot, const DisplayNotice& notice) {
    const int delta = static_cast<int>(notice.lParam);
    switch (slot) {
        case 0: {
            if (!timeDivCombo()) return;
            const int item = timeDivCombo()->GetCurSel();
            if (item < 0) return;
            ToggleCursors();
            settings_.msPerDiv = static_cast<double>(timeDivCombo()->GetItemData(item)) * 0.001;
            SetTimePosition(settings_.viewStart);
            cursors_.RebuildCursorIndicators();
            RedrawNow();
            return;
        }
        case 1:
            ToggleCursors();
            if (delta < 1) {
                settings_.viewStart += settings_.msPerDiv;
            } else {
                settings_.viewStart -= settings_.msPerDiv;
            }
            SetTimePosition(settings_.viewStart);
            cursors_.RebuildCursorIndicators();
            RedrawNow();
            return;
        default:
            break;
    }
    TYGroup* group = Group();
    if (!group) return;
    switch (slot) {
        case 2: {
            if (!channelCombo()) return;
            const int item = channelCombo()->GetCurSel();
            if (item < 0) return;
            WithHostDc([&](CDC* dc) {
                cursors_.DrawCursorCross(dc, 0);
                cursors_.DrawCursorCross(dc, 1);
                group->refIndexA = static_cast<int>(channelCombo()->GetItemData(item));
                cursors_.DrawCursorCross(dc, 0);
                cursors_.DrawCursorCross(dc, 1);
                readout_.DrawReadout(dc, Monitoring() ? 1 : 0, 0);
            });
            readout_.SendCursorMarkers();
            return;
        }
        case 3: {
            const int first = group->groupAux;
            if (delta < 1) {
                if (first > 0) --group->groupAux;
            } else if (first < group->numOfYChan - 1) {
                ++group->groupAux;
            }
            if (group->groupAux != first)
                WithHostDc([&](CDC* dc) { readout_.DrawReadout(dc, Monitoring() ? 1 : 0, 1); });
            return;
        }
        case 4: {
            const int row = group->refIndexA;
            if (row < 0 || row >= TyGroupRows(*group)) return;
            TYGroupChan& entry = group->yChan[row];
            ToggleCursors();
            const double upper = entry.dispRangeMax;
            const double lower = entry.dispRangeMin;
            const double step = std::abs(upper - lower) * 0.1;
            const double sign = (upper <= lower) == (delta > 0) ? -1.0 : 1.0;
            entry.dispRangeMax = SixDecimals(upper + sign * step);
            entry.dispRangeMin = SixDecimals(lower + sign * step);
            host_.EngineAfterRangeShift();
            return;
        }
        default:
            return;
    }
}

int CTyEngine::OnMessage(const DisplayNotice& notice) {
    const int slot = host_.EngineControlSlot(notice);
    if (slot >= 0) {
        OnControl(slot, notice);
        return 0;
    }
    switch (notice.code) {
        case kMouseLeftDown:
        case kNoticeLeftDown:
            // The frame's magnify mode locks the input: the press draws the zoom rectangle instead.
            if (Monitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0) return 0;
            cursors_.BeginDrag(NoticePoint(notice));
            return 0;
        case kMouseLeftUp:
        case kNoticeLeftUp: {
            const bool dragged = cursors_.IsDragging();
            cursors_.EndDrag();
            if (dragged) host_.EngineAfterDragEnd();
            return 0;
        }
        case kMouseMove: {
            if (!cursors_.IsDragging()) return 0;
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

void CTyEngine::OnDataEvent(const DisplayNotice& notice) {
    const int wParam = static_cast<int>(notice.wParam);
    switch (notice.code) {
        case kNoticeRefresh:
        case kNoticeDataSwitched:
            if (!Monitoring()) SelectGroup(-1);
            break;
        case kNoticeConditionChanged:
            SelectGroup(-1);
            RefillChannelCombo();
            break;
        case kNoticeGroupSelected:
        case kNoticeSelectTy:
            if (notice.lParam == 0 || wParam == settings_.groupIndex) SelectGroup(wParam);
            break;
        case kNoticeGroupStep:
            StepGroup(wParam);
            break;
        case kNoticeParametersChanged:
        case kNoticeDisplayChanged:
            SelectGroup(-1);
            SetTimePosition(settings_.viewStart);
            break;
        case kNoticeTimePosition:
            if (notice.wParam) SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            break;
        case kNoticePauseOn:
            paused_ = true;
            break;
        case kNoticePauseOff:
            paused_ = false;
            break;
        default:
            break;
    }
}

void CTyEngine::OnArrowKey(int key) {
    if ((key != VK_LEFT && key != VK_RIGHT) || cursors_.selectedCursor() < 0) return;
    TYGroup* group = Group();
    if (!group) return;
    // The main view steps cursor 2 by the row the group keeps after its entries; a pane steps
    // both by the selected row.
    const int cursor = cursors_.selectedCursor();
    const int row = cursor == 0 || IsPane() ? group->refIndexA : group->refIndexB;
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

intptr_t CTyEngine::HandleNotice(const DisplayNotice& notice) {
    const int wParam = static_cast<int>(notice.wParam);
    intptr_t reply = 0;
    if (exports_.HandleNotice(notice, &reply)) return reply;
    switch (notice.code) {
        case kNoticeGroupSelected:
        case kNoticeSelectTy:
        case kNoticeSelectTy2:
            if (notice.lParam != 0 && wParam != settings_.groupIndex) return 0;
            SelectGroup(wParam);
            RefillChannelCombo();
            if (notice.code == kNoticeSelectTy2) {
                Invalidate(0xC6, 0);
            } else {
                controlLayoutRect_ = RECT{};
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
            ToggleCursors();
            cursors_.RebuildCursorIndicators();
            std::memcpy(&settings_.rangeBar, reinterpret_cast<const void*>(notice.wParam),
                        sizeof(TimeRangeBar));
            cursors_.RangeToCursors();
            RedrawNow();
            return 0;
        default:
            return AnswerPaneNotice(notice);
    }
}

void CTyEngine::PaneDataSwitched(const DisplayNotice&) {
    if (!Monitoring()) Refresh(true);
}

void CTyEngine::PaneRefresh(const DisplayNotice&) {
    if (!Monitoring()) Refresh(true);
}

void CTyEngine::PaneChannelDeleted(const DisplayNotice&) {
    if (!Monitoring()) Refresh(false);
}

void CTyEngine::PaneViewChanged() {
    if (Monitoring()) monitorStarted_ = false;
    controlLayoutRect_ = RECT{};
}

void CTyEngine::PaneApplySettings() {
    SelectGroup(-1);
    timeAxis_.SelectTimeDivItem();
    RefillChannelCombo();
    SetTimePosition(settings_.viewStart);
    cursors_.RebuildCursorIndicators();
    controlLayoutRect_ = RECT{};
    Invalidate(kTyInvalidateAll, 1);
}

void CTyEngine::PaneTimePosition(double ms) {
    if (Monitoring()) return;
    ToggleCursors();
    SetTimePosition(ms);
    cursors_.RebuildCursorIndicators();
    RedrawNow();
}

void CTyEngine::PaneToggleRangeBar() {
    settings_.rangeBar.rangeBarOff = settings_.rangeBar.rangeBarOff != 1 ? 1 : 0;
    cursors_.StopRangeDrag();
    Invalidate(kTyInvalidateAll, 1);
}

// Sound playback: the marker drawn at the old place takes it off (XOR), then at the new one.
void CTyEngine::PaneReplay(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeReplayStart:
            WithHostDc([&](CDC* dc) { cursors_.DrawTimeMarker(dc, static_cast<double>(notice.wParam)); });
            replayStart_ = static_cast<unsigned>(notice.wParam);
            replayTime_ = replayStart_;
            return;
        case kNoticeReplayEnd:
            WithHostDc([&](CDC* dc) { cursors_.DrawTimeMarker(dc, replayTime_); });
            return;
        default: {
            const unsigned next = replayStart_ + static_cast<unsigned>(notice.wParam);
            WithHostDc([&](CDC* dc) {
                cursors_.DrawTimeMarker(dc, replayTime_);
                cursors_.DrawTimeMarker(dc, next);
            });
            replayTime_ = next;
            return;
        }
    }
}

void CTyEngine::PanePauseOn() {
    paused_ = true;
}

void CTyEngine::PanePauseOff() {
    traces_.ResyncMonitorChannels();
    paused_ = false;
    Invalidate(kTyInvalidateAll, 1);
}

const void* CTyEngine::PaneRangeRecord() {
    return &settings_.rangeBar;
}

// A time-scale change: cursors and labels off, the change, the combos, an immediate redraw.
template <class Change>
void CTyEngine::ChangeTimeScale(Change change) {
    ToggleCursors();
    WithHostDc([&](CDC* dc) { EraseLabelRects(dc); });
    change();
    timeAxis_.SelectTimeDivItem();
    RefillChannelCombo();
    WithHostDc([&](CDC* dc) { EraseTimeLabels(dc); });
    RedrawNow();
}

void CTyEngine::PaneZoomToRect(const RECT* rect) {
    if (rect) ChangeTimeScale([&] { timeAxis_.ZoomToRect(*rect); });
}

void CTyEngine::PaneUndoZoom() {
    ChangeTimeScale([&] { timeAxis_.UndoZoom(); });
}

void CTyEngine::PaneStepScale(UINT code) {
    ChangeTimeScale([&] { timeAxis_.StepAxisScale(static_cast<int>(code)); });
}

bool CTyEngine::PaneCanUndoZoom() {
    return timeAxis_.CanUndoZoom();
}

void CTyEngine::PaneZoomAt(UINT code, POINT point) {
    if (!PointInRect(AxisPlotRect(), point)) return;
    ToggleCursors();
    WithHostDc([&](CDC* dc) { EraseLabelRects(dc); });
    timeAxis_.ZoomAtPoint(static_cast<int>(code), point);
    timeAxis_.SelectTimeDivItem();
    WithHostDc([&](CDC* dc) { EraseTimeLabels(dc); });
    RedrawNow();
}

void CTyEngine::PaneAutoscale() {
    ToggleCursors();
    timeAxis_.FitTimeToData();
    timeAxis_.SelectTimeDivItem();
    cursors_.RebuildCursorIndicators();
    RedrawNow();
}

const char* CTyEngine::PaneKindName() {
    return "TY";
}

void CTyEngine::PaneKeyDown(int key) {
    OnArrowKey(key);
}
