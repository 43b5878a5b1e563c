// The rotation panes' cursor moves: the mouse drags of the "Frame" and "Range" cursors and of
// the range bar, the arrow keys, another pane's cursor record, the replay's time line, and what
// follows every move (flags, range, bar, read-outs, the range and cursor records to the host).
#include <vector>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/rotation_pane.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

// The cursor record is a member because its address goes to the host with the sync message; each
// move that is sent overwrites this starting value.
CRotationCursorMoves::CRotationCursorMoves(CRotationPane& pane)
    : pane_(pane), cursorRecord_(MakeCursorSyncRecord(kCursorSyncTime, -1, 0.0)) {}

void CRotationCursorMoves::DrawOverlay(CDC* dc) {
    for (int cursor : {CRotationMarkers::kFrame, CRotationMarkers::kRange})
        pane_.markers_.DrawCursor(dc, cursor);
    pane_.markers_.DrawFlags(dc);
    pane_.markers_.DrawRangeBar(dc);
}

// PaneTimePosition calls this before it shifts the window, while the stored positions still match
// what is on the screen; called after the shift, it would leave the old marks behind.
void CRotationCursorMoves::RedrawOverlay() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(pane_.GetHostView());
    if (CDC* dc = host.get()) DrawOverlay(dc);
}

// Both message parameters are addresses: the range bar's off setting and the answer just filled.
// SendMessage returns only once the host has handled them.
void CRotationCursorMoves::SendRangeRecord(UINT message) {
    const TrackTimeRangeAnswer& answer = pane_.FillTimeRangeAnswer();
    if (CWnd* host = pane_.GetHostView())
        host->SendMessage(message, reinterpret_cast<WPARAM>(&pane_.settings_.zRangeBarOff),
                          reinterpret_cast<LPARAM>(&answer));
}

// The callers have already inverted the flags at their old places, so one draw here puts them at
// the new ones. The markers are copied to the selected range before the range record is filled and
// sent. A null DC skips the drawing only: range and records still follow.
void CRotationCursorMoves::AfterCursorMove(CDC* dc, int which, bool send) {
    pane_.markers_.RefreshFlags();
    pane_.markers_.CopyMarkersToRange();
    if (dc) {
        pane_.markers_.DrawFlags(dc);
        pane_.markers_.DrawRangeBar(dc);
        DcScope scope(dc);
        CFont font;
        pane_.texts_.SelectTextFont(dc, font);
        pane_.DrawMarkerReadouts(dc);
    }
    if (!send) return;
    SendRangeRecord(kMsgTrackingRange);
    cursorRecord_ = pane_.markers_.BuildCursorRecord(which);
    if (CWnd* host = pane_.GetHostView())
        host->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorRecord_), 0);
}

void CRotationCursorMoves::OnKey(UINT key) {
    const int c = pane_.markers_.keyCursor();
    // Leaves before anything is drawn unless a left or right arrow meets key cursor 0 or 1; a lone
    // inversion would otherwise wipe the cursor off.
    if ((key != VK_LEFT && key != VK_RIGHT) || c < 0 || c > 1) return;
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    if (dc) {
        pane_.markers_.DrawCursor(dc, c);
        pane_.markers_.DrawFlags(dc);
    }
    pane_.markers_.StepByKey(static_cast<int>(key));
    if (dc) pane_.markers_.DrawCursor(dc, c);
    AfterCursorMove(dc, c, true);
}

void CRotationCursorMoves::FollowCursors(const CursorSyncRecord* record) {
    if (!record || pane_.settings_.cursorSyncOff != 0) return;
    // These checks come before the first inversion, so a refused record leaves the marks as they
    // are.
    if (UsableSyncEntries(*record, kCursorSyncTime, 2) == 0) return;
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    if (dc) {
        pane_.markers_.DrawFlags(dc);
        for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) pane_.markers_.DrawCursor(dc, c);
    }
    pane_.markers_.ApplySync(*record);
    if (dc)
        for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) pane_.markers_.DrawCursor(dc, c);
    // Nothing goes back, so two panes never echo each other.
    AfterCursorMove(dc, 2, false);
}

// A step's wParam is the distance from the start, not from the last step: start 100, then 30 and
// 45, draws at 100, 130 and 145. Without a DC nothing is stored, so lineNow_ stays the place where
// the line was last drawn, which the next draw must hit to erase it.
void CRotationCursorMoves::OnTimeLine(const DisplayNotice& notice) {
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    switch (notice.code) {
        case kNoticeReplayStart:
            lineStart_ = lineNow_ = static_cast<std::int32_t>(notice.wParam);
            pane_.markers_.DrawTimeLine(dc, lineNow_);
            break;
        case kNoticeReplayEnd:
            pane_.markers_.DrawTimeLine(dc, lineNow_);
            break;
        default:
            pane_.markers_.DrawTimeLine(dc, lineNow_);
            lineNow_ = lineStart_ + static_cast<std::int32_t>(notice.wParam);
            pane_.markers_.DrawTimeLine(dc, lineNow_);
            break;
    }
}

int CRotationCursorMoves::HitCursor(POINT p) {
    if (pane_.kind_.hitHiddenCursors) {
        // Line first, then pointer, hidden cursors and cursorAlwaysOff 1 included; flags after.
        const int hit = pane_.markers_.HitLineOrPointer(p);
        return hit >= 0 ? hit : pane_.markers_.HitFlag(p);
    }
    // A line counts only while the cursors are shown permanently; pointers and flags can be
    // grabbed either way.
    int hit = pane_.markers_.HitPointer(p);
    if (hit < 0) hit = pane_.markers_.HitFlag(p);
    if (hit < 0 && pane_.settings_.cursorAlwaysOff == 0) hit = pane_.markers_.HitLine(p);
    return hit;
}

void CRotationCursorMoves::OnMouse(const DisplayNotice& notice) {
    // The casts to short keep the sign of a position left of or above the host: 0xFFFB becomes -5,
    // not 65531.
    const POINT p{static_cast<short>(notice.lParam & 0xFFFF),
                  static_cast<short>((notice.lParam >> 16) & 0xFFFF)};
    auto drawGrabbedLines = [&](int part) {
        HostDcScope host(pane_.GetHostView());
        if (CDC* dc = host.get()) {
            if (part == 0 || part == 2) pane_.markers_.DrawLine(dc, CRotationMarkers::kFrame);
            if (part == 1 || part == 2) pane_.markers_.DrawLine(dc, CRotationMarkers::kRange);
        }
    };
    if (notice.code == WM_LBUTTONDOWN) {
        if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
            return;
        const int hit = HitCursor(p);
        pane_.markers_.BeginDrag(hit);
        // The bar is tried only when no cursor was hit, so a drag holds either a cursor or a bar
        // part, not both.
        pane_.markers_.dragPart = hit < 0 ? pane_.markers_.HitRangeBar(p) : -1;
        // Hidden lines are drawn once here, so that the first move's erasing draw finds them; the
        // button's release draws them again to hide them.
        if ((hit >= 0 || pane_.markers_.dragPart >= 0) && pane_.settings_.cursorAlwaysOff == 1)
            drawGrabbedLines(hit >= 0 ? hit : pane_.markers_.dragPart);
        return;
    }
    if (notice.code == WM_LBUTTONUP) {
        if (pane_.markers_.dragCursor() >= 0 || pane_.markers_.dragPart >= 0) {
            if (pane_.settings_.cursorAlwaysOff == 1)
                drawGrabbedLines(pane_.markers_.dragCursor() >= 0 ? pane_.markers_.dragCursor()
                                                                  : pane_.markers_.dragPart);
            SendRangeRecord(kMsgTrackingDragEnded);
        }
        // Comes last, since the lines and the end message above depend on what is still held.
        pane_.markers_.EndDrag();
        pane_.markers_.dragPart = -1;
        return;
    }
    if (notice.code != WM_MOUSEMOVE) return;
    const int cursor = pane_.markers_.dragCursor(), part = pane_.markers_.dragPart;
    if (cursor < 0 && part < 0) return;
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    // While dragged, a cursor's line shows even when the cursors are otherwise hidden.
    auto drawMoving = [&](int c) {
        pane_.markers_.DrawPointer(dc, c);
        pane_.markers_.DrawLine(dc, c);
    };
    // Part 2 moves both cursors, part 0 or 1 just one. The list is fixed before the move, so the
    // same figures are erased and redrawn.
    std::vector<int> moving;
    if (cursor >= 0) moving.push_back(cursor);
    if (part == 0 || part == 2) moving.push_back(CRotationMarkers::kFrame);
    if (part == 1 || part == 2) moving.push_back(CRotationMarkers::kRange);
    if (dc) {
        for (int c : moving) drawMoving(c);
        pane_.markers_.DrawFlags(dc);
        if (part >= 0) pane_.markers_.DrawRangeBar(dc);
    }
    if (cursor >= 0)
        pane_.markers_.DragTo(p);
    else
        pane_.markers_.DragRangeTo(part, p.x);
    if (dc)
        for (int c : moving) drawMoving(c);
    AfterCursorMove(dc, cursor >= 0 ? cursor : part, true);
}
