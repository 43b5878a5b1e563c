/*
 * Fits the shared T-Y engine into one pane of a multi view: the pane supplies the rectangle,
 * control ids and host window, and passes drawing, mouse, settings and monitor calls on. Notices
 * go through HandlePaneNotice first, and the engine gets what that leaves. When the engine reports
 * a cursor move, a finished drag or a range shift, the pane sends the host a message. Cursor
 * positions leave through BuildCursorSync and come in through ApplyCursorSync. Both sides work on
 * the one settings record that the engine gives out.
 */
#include "graph/timeseries/ty_graph.h"

#include <cstring>
#include <new>

#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/timeseries/ty_channel.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

// The bases are built before the members, so the inherited error_ already exists when the engine
// receives it. The sync record starts with cursor -1, meaning none.
CTyGraph::CTyGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CGraph2D(paneLayout, panePosition, kAnalysisTy, 0, hostView),
      engine_(*this, error_),
      cursorSync_(MakeCursorSyncRecord(0, -1, 0.0)) {}

CTyGraph::~CTyGraph() = default;

RECT CTyGraph::EngineArea() {
    RECT pane;
    GetPaneRect(&pane);
    return pane;
}

TyLayoutKind CTyGraph::EngineLayoutKind() {
    return IsHalfWidth() ? TyLayoutKind::kHalfPane : TyLayoutKind::kPane;
}

UINT CTyGraph::EngineControlId(int slot) {
    static constexpr UINT kIds[5] = {kTyPaneTimeDivCombo, kTyPaneTimeSpin, kTyPaneChannelCombo,
                                     kTyPaneChannelSpin, kTyPaneRangeSpin};
    // The slot must be 0 to 4, as it is not checked. Slot 3 in the pane at position 2 gives 5145 +
    // 2 = 5147. Some bases lie only 5 apart, so ids stay distinct just for positions 0 to 4.
    return kIds[slot] + static_cast<UINT>(GetPanePosition());
}

int CTyGraph::EngineControlSlot(const DisplayNotice& notice) {
    // The slots must stand in the same order as in EngineControlId, because the engine uses one
    // slot number for both.
    static constexpr UINT kCodes[5] = {SideControlCode(kTyPaneTimeDivCombo), SideControlCode(kTyPaneTimeSpin),
                                       SideControlCode(kTyPaneChannelCombo),
                                       SideControlCode(kTyPaneChannelSpin),
                                       SideControlCode(kTyPaneRangeSpin)};
    // The first matching code decides. The upper word of wParam holds the pane position, so a 2
    // there is meant for the pane at position 2; other panes answer -1, the same as for a code
    // that is no control's.
    for (int slot = 0; slot < 5; ++slot) {
        if (notice.code != kCodes[slot]) continue;
        // The host view forwards a pane's control notices with the multi view's type in the low byte.
        const bool ours = static_cast<int>(notice.wParam & 0xFF) == kViewMulti &&
                          static_cast<int>((notice.wParam >> 16) & 0xFFFF) == GetPanePosition();
        return ours ? slot : -1;
    }
    return -1;
}

// The sync record must be built before its address is sent. Both messages point at this pane's own
// records, not at copies.
void CTyGraph::EngineAfterCursorMove(int which) {
    SendToHost(kMsgTyRangeMoved, reinterpret_cast<WPARAM>(&engine_.settings().rangeBar));
    BuildCursorSync(which);
    SendToHost(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorSync_));
}

void CTyGraph::EngineAfterDragEnd() {
    SendToHost(kMsgTyDragEnded, reinterpret_cast<WPARAM>(&engine_.settings().rangeBar));
}

void CTyGraph::EngineAfterRangeShift() {
    // The pane names itself by position, with the same message that a zoom notice sends.
    SendToHost(kMsgTyPaneZoomed, GetPanePosition());
}

RECT* CTyGraph::GetPlotRect(RECT* rect) {
    *rect = engine_.PlotRect();
    return rect;
}

bool CTyGraph::IsDragging() {
    return engine_.IsDragging();
}

int CTyGraph::LoadSettings(plat::File* file, const char* version) {
    return ReadTySettings(file, version, engine_.settings());
}

int CTyGraph::SaveSettings(plat::File* file) {
    return WriteTySettings(file, engine_.settings());
}

std::span<BYTE> CTyGraph::GetSettingsRecord() {
    return engine_.GetSettingsRecord();
}

// The remembered selection frame goes first, the pane and plot frames come last.
void CTyGraph::Draw(CDC* dc, int live) {
    if (selectionFrame_.IsShown()) EraseSelectionFrame(dc);
    engine_.Draw(dc, live);
    engine_.readout().DrawKindLabel(dc);
    CGraph2D::Draw(dc, live);
}

void CTyGraph::SendToHost(UINT message, WPARAM wParam) {
    // SendMessage returns only after the host has handled the message, so the addresses passed in
    // wParam stay valid while the host reads them.
    if (CWnd* host = GetHostView()) host->SendMessage(message, wParam, 0);
}

void CTyGraph::DrawMarkers(CDC* dc, int flag) {
    engine_.DrawMarkers(dc, flag);
}

void CTyGraph::Invalidate(int flags, int erase) {
    engine_.Invalidate(flags, erase);
}

int CTyGraph::OnMessage(const DisplayNotice& notice) {
    return engine_.OnMessage(notice);
}

void CTyGraph::OnDataEvent(const DisplayNotice& notice) {
    engine_.OnDataEvent(notice);
}

intptr_t CTyGraph::HandleNotice(const DisplayNotice& notice) {
    if (HandlePaneNotice(notice)) return 0;
    return engine_.HandleNotice(notice);
}

// True ends the notice even when nothing was done, for example an FFT notice with following
// switched off, so the engine does not see it.
bool CTyGraph::HandlePaneNotice(const DisplayNotice& notice) {
    TyGraphSettings& settings = engine_.settings();
    switch (notice.code) {
        case kNoticeParametersChanged:
        case kNoticeDisplayChanged:
            // The engine is called directly, because this class's own HandleNotice would lead
            // straight back here. The selection frame is refreshed after the engine has answered.
            engine_.HandleNotice(notice);
            engine_.WithHostDc([&](CDC* dc) { selectionFrame_.Refresh(dc); });
            return true;
        case kNoticeFftFrame:
        case kNoticeFftWindow:
            // The flag is an off flag: 0 means that the pane follows. Monitoring keeps its own
            // time window, so nothing is followed then.
            if (settings.fftSyncOff == 0 && !IsGraphMonitoring() && notice.wParam != 0) FollowFft(notice);
            return true;
        case kNoticePaneSelected:
            // Without a visible second cursor there is no range to report, so the host gets no
            // message.
            if (settings.cursors[1].hidden == 0)
                SendToHost(kMsgTyRangeMoved, reinterpret_cast<WPARAM>(&settings.rangeBar));
            return true;
        case kNoticePaneReplaced:
            engine_.controls().ForgetPlaces();
            engine_.Invalidate(kTyInvalidateAll, 1);
            return true;
        case kNoticePaneReplacing:
            engine_.WithHostDc([&](CDC* dc) { engine_.DrawMarkers(dc, 0); });
            return true;
        case kNoticeZoomToRect:
        case kNoticeZoomBack:
        case kNoticeValueAxisIn:
        case kNoticeValueAxisOut:
            // The pane changes its axis here and reports its position to the host, instead of
            // running the engine notices' erase and redraw steps.
            if (notice.code == kNoticeZoomToRect) {
                if (notice.wParam == 0) return true;
                engine_.timeAxis().ZoomToRect(*reinterpret_cast<const RECT*>(notice.wParam));
            } else if (notice.code == kNoticeZoomBack) {
                engine_.timeAxis().UndoZoom();
            } else {
                engine_.timeAxis().StepAxisScale(static_cast<int>(notice.code));
            }
            SendToHost(kMsgTyPaneZoomed, GetPanePosition());
            return true;
        case kNoticeCursorSync:
            if (settings.cursorSyncOff == 0 && notice.wParam != 0)
                ApplyCursorSync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return true;
        default:
            return false;
    }
}

void CTyGraph::FollowFft(const DisplayNotice& notice) {
    TyGraphSettings& settings = engine_.settings();
    // The cursors come off while the old window still holds; the indicators are rebuilt once the
    // new one is set.
    engine_.ToggleCursors();
    if (notice.code == kNoticeFftFrame) {
        // The senders hand out addresses inside their packed records: read unaligned.
        double time = 0.0;
        std::memcpy(&time, reinterpret_cast<const void*>(notice.wParam), sizeof time);
        FftFrameRequest request;
        if (notice.lParam != 0)
            std::memcpy(&request, reinterpret_cast<const void*>(notice.lParam), sizeof request);
        // Without a request SetFftFrame leaves the window alone, but the redraw below still runs
        // after the cursors were toggled.
        SetFftFrame(time, notice.lParam != 0 ? &request : nullptr);
    } else {
        double start = 0.0;
        double end = 0.0;
        ReadPaneRange(reinterpret_cast<const void*>(notice.wParam), &start, &end);
        settings.viewStart = start;
        settings.viewEnd = end;
    }
    engine_.cursors().RebuildCursorIndicators();
    engine_.RedrawNow();
}

void CTyGraph::SetTimePosition(double time) {
    engine_.SetTimePosition(time);
}

double CTyGraph::GetTimePosition() {
    return engine_.GetTimePosition();
}

double CTyGraph::GetTimeStep() {
    return engine_.GetTimeStep();
}

void CTyGraph::BeginMonitor() {
    engine_.monitor().BeginMonitor();
}

void CTyGraph::EndMonitor() {
    engine_.monitor().EndMonitor();
}

bool CTyGraph::CopyMonitor(CDC* dc) {
    engine_.monitor().CopyMonitor(dc);
    // The result is fixed and says nothing about what the engine copied.
    return true;
}

void CTyGraph::DrawMonitor(CDC* dc) {
    engine_.monitor().DrawMonitor(dc);
    // The label goes on after the monitor picture, as in Draw, so that the picture cannot cover
    // it.
    engine_.readout().DrawKindLabel(dc);
}

void CTyGraph::SetFftFrame(double time, const FftFrameRequest* request) {
    if (!request) return;
    TyGraphSettings& settings = engine_.settings();
    // The line count times 2.56 gives the samples in a frame: 400 lines make 1024. With
    // fftFrameCount 3, half is 1024 samples too. At 0.5 ms a sample and time 1000, the window runs
    // from 488 to 2024 ms, three frames with the requested one in the middle. With a count of 1,
    // half is 0 and the window is just the frame.
    const int n = static_cast<int>(request->lineCount * 2.56);
    const int half = ((settings.fftFrameCount - 1) * n) / 2;
    double period = 1.0;
    TyChannel channel;
    // The order matters: info is tested before the channel is asked for its kind and period. A
    // channel that fails any test keeps the 1 ms period, so the window never gets a zero or
    // negative length from the period.
    if (FindTyChannel(GetGraphDataManager(), request->channel, &channel) && channel.info &&
        channel.IsAnalog() && channel.Period() > 0.0)
        period = channel.Period();
    settings.viewStart = time - half * period;
    settings.viewEnd = time + (half + n) * period;
}

void CTyGraph::SelectGroup(int index) {
    engine_.SelectGroup(index);
}

void CTyGraph::StepGroup(int step) {
    engine_.StepGroup(step);
}

void CTyGraph::BuildCursorSync(int which) {
    // T-Y positions are in ms (kind 0); 2 or more stands for both cursors moved together.
    const TyGraphSettings& s = engine_.settings();
    // With which 2 the record starts with cursor 0 and cursor 1 is added below. With -1 the test
    // on first keeps the cursors array from being indexed and the position is 0.
    const int first = which >= 2 ? 0 : which;
    cursorSync_ = MakeCursorSyncRecord(0, first, first >= 0 ? s.cursors[first].position : 0.0);
    if (which >= 2) AddCursorSyncEntry(cursorSync_, 1, s.cursors[1].position);
}

void CTyGraph::ApplyCursorSync(const CursorSyncRecord& record) {
    // A record of another kind of pane (an FFT pane marks its own with 1) is not ours.
    engine_.cursors().ApplySync(record);
}

// Returns null when the memory cannot be had, so the caller must check; otherwise the caller owns
// the pane.
CGraph2D* CreateTyGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CTyGraph(paneLayout, panePosition, hostView);
}
