/*
 * Turns the toolbar controls' notifications into messages to the main window. The combo handlers
 * send, so the frame has finished its work when they continue and may set the combo to what really
 * became current. The slider posts instead, so scrolling does not wait for the frame. The time bar
 * shares its step, maxPosition, time and position with the scale functions of time_slider, which
 * set the limits that OnSliderScroll works within.
 */
#include "app/toolbars.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "app/mvx_app.h"
#include "app/time_slider.h"
#include "app/view_kind.h"
#include "graph/core/graph_family.h"
#include "res/command_ids.h"

// Stops the build for a 32-bit target, where WPARAM has 4 bytes and a double 8.
static_assert(sizeof(double) == sizeof(WPARAM), "the time travels in one pointer-sized word");

// The bits are copied, not the number converted: a conversion to an integer would turn 2.5 into 2.
WPARAM PackTime(double time) {
    return std::bit_cast<WPARAM>(time);
}

double UnpackTime(WPARAM wParam) {
    return std::bit_cast<double>(wParam);
}

namespace {

// Null while there is no application object; both the sending and the posting code test for it and
// then do nothing.
HWND MainWindow() {
    CMvxApp* app = GetMvxApp();
    return app != nullptr ? app->MainWindowHandle() : nullptr;
}

void SendToFrame(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    if (HWND frame = MainWindow()) ::SendMessage(frame, message, wParam, lParam);
}

// The selected item's position, or -1 when nothing is selected (then nothing is sent).
int Selected(const CComboBox& combo) {
    return combo.GetCurSel();
}

}  // namespace

CTimeToolBar::CTimeToolBar() {
    AddMessage(WM_HSCROLL, &CTimeToolBar::OnHScroll);
}

LRESULT CTimeToolBar::OnHScroll(WPARAM wParam, LPARAM lParam) {
    CWnd* sender = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    // Scroll messages from anything but a slider are dropped; a null sender fails the cast as
    // well.
    if (dynamic_cast<CSliderCtrl*>(sender) == nullptr) return 0;
    // The message carries the position in 16 bits, read here as signed. The scale's limit of 32000
    // positions stays below 32767.
    OnSliderScroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
    return 0;
}

bool CTimeToolBar::HoldsThumbTrack() {
    CMvxApp* app = GetMvxApp();
    // The flags are compared as a whole, so a state with any other flag set beside kStateDataOpen
    // does not hold the thumb.
    if (app == nullptr || app->currentDataManager->GetStateFlags() != kStateDataOpen) return false;
    const GraphKindDescriptor* kind = FindShownKind(app->currentViewSet->GetCurrentView());
    return kind != nullptr && kind->holdsThumbTrack;
}

void CTimeToolBar::OnSliderScroll(UINT code, int pos) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    double next = time;
    switch (code) {
        case SB_LINELEFT:
            next = time - (shift ? shiftLineStep : lineStep);
            break;
        case SB_LINERIGHT:
            next = time + (shift ? shiftLineStep : lineStep);
            break;
        case SB_PAGELEFT:
            next = time - pageStep;
            break;
        case SB_PAGERIGHT:
            next = time + pageStep;
            break;
        case SB_THUMBPOSITION:
            next = pos * step;
            break;
        case SB_THUMBTRACK:
            // While the view holds the thumb, next keeps the present time; the move takes effect
            // with SB_THUMBPOSITION, which arrives at the release.
            if (!HoldsThumbTrack()) next = pos * step;
            break;
        case SB_TOP:
            next = 0.0;
            break;
        case SB_BOTTOM:
            next = maxPosition * step;
            break;
        // Other codes, such as SB_ENDSCROLL, keep the present time.
        default:
            break;
    }
    const double end = maxPosition * step;
    if (next < 0.0) next = 0.0;
    if (next >= end) next = end;
    time = next;
    // Position is cut to whole steps, but time keeps its remainder, so small line steps add up.
    // With step 10 and lineStep 4, going from 30 to 34 stays at position 3 and posts nothing; two
    // more steps reach 42, position 4, and post.
    position = step != 0.0 ? static_cast<int>(std::trunc(time / step)) : 0;
    // StepFrame and PlaceAtSourcePosition change position without touching lastPosition, so this
    // compares with lastPosition and not with the position before the scroll.
    if (position != lastPosition) {
        if (slider.m_hWnd != nullptr) slider.SetPos(position);
        postedTime = SliderTimeToPosted(*this, time);
        if (HWND frame = MainWindow()) ::PostMessage(frame, kMsgTimePosition, PackTime(postedTime), position);
    }
    lastPosition = position;
}

void CTimeToolBar::SetTimeLabelStyle(bool highlight, CFont* font, COLORREF bkColor, COLORREF textColor) {
    if (bkColor == GetSysColor(COLOR_BTNFACE) && textColor == GetSysColor(COLOR_WINDOWTEXT)) return;
    if (timeText.m_hWnd != nullptr) timeText.SetFont(font, TRUE);
    // Without highlight the label returns to the system colours, although the font is set in both
    // cases.
    timeText.SetLabelBkColor(highlight ? bkColor : GetSysColor(COLOR_BTNFACE));
    timeText.SetLabelTextColor(highlight ? textColor : GetSysColor(COLOR_WINDOWTEXT));
}

CFileToolBar::CFileToolBar() {
    AddControlNotify(kCtlFileCombo, CBN_SELCHANGE, &CFileToolBar::OnFileSelChange);
}

void CFileToolBar::OnFileSelChange() {
    const int index = Selected(fileCombo);
    if (index < 0) return;
    // The text is read whole; no item is cut to a buffer.
    const std::string name = fileCombo.GetLBText(index);
    // wParam points into the local string. SendMessage returns only after the frame has handled
    // the message, so the name lives long enough; a posted message would arrive with a dangling
    // pointer.
    SendToFrame(kMsgOpenTriggerFile, reinterpret_cast<WPARAM>(name.c_str()), index);
}

CGroupToolBar::CGroupToolBar() {
    AddControlNotify(kCtlGroupCombo, CBN_SELCHANGE, &CGroupToolBar::OnGroupSelChange);
}

void CGroupToolBar::OnGroupSelChange() {
    const int index = Selected(groupCombo);
    if (index >= 0) SendToFrame(kMsgSelectGroup, static_cast<WPARAM>(index));
}

COutputToolBar::COutputToolBar() {
    AddControlNotify(kCtlModeCombo, CBN_SELCHANGE, &COutputToolBar::OnModeSelChange);
    AddControlNotify(kCtlOutputEventCombo, CBN_SELCHANGE, &COutputToolBar::OnEventSelChange);
}

void COutputToolBar::OnModeSelChange() {
    const int index = Selected(modeCombo);
    if (index >= 0) SendToFrame(kMsgOutputMode, static_cast<WPARAM>(index));
}

void COutputToolBar::OnEventSelChange() {
    const int index = Selected(eventCombo);
    if (index >= 0) SendToFrame(kMsgOutputEvent, static_cast<WPARAM>(index));
}

CViewToolBar::CViewToolBar() {
    AddControlNotify(kCtlViewCombo, CBN_SELCHANGE, &CViewToolBar::OnViewSelChange);
}

void CViewToolBar::OnViewSelChange() {
    const int index = Selected(viewCombo);
    if (index < 0) return;
    // The item data holds the view's index in the view set, which need not equal the item's place
    // in the combo. SelectCurrentView compares the same value.
    SendToFrame(kMsgSwitchView, viewCombo.GetItemData(index));
    // A view the frame refused leaves the current one selected.
    SelectCurrentView();
}

void CViewToolBar::SelectCurrentView() {
    if (viewCombo.m_hWnd == nullptr) return;
    if (viewCombo.GetCount() == 0) {
        viewCombo.SetCurSel(0);
        return;
    }
    const int current = GetMvxApp()->currentViewSet->GetCurrentIndex();
    int match = -1;
    for (int i = 0; i < viewCombo.GetCount() && match < 0; ++i)
        if (static_cast<int>(viewCombo.GetItemData(i)) == current) match = i;
    // The loop ends at the first match. If there is none, match is still -1, and SetCurSel(-1)
    // clears the selection.
    viewCombo.SetCurSel(match);
}

CViewEditToolBar::CViewEditToolBar() {
    AddControlNotify(kCtlSplitCombo, CBN_SELCHANGE, &CViewEditToolBar::OnSplitSelChange);
    AddControlNotify(kCtlGraphCombo, CBN_SELCHANGE, &CViewEditToolBar::OnGraphSelChange);
}

void CViewEditToolBar::OnSplitSelChange() {
    const int index = Selected(splitCombo);
    if (index < 0) return;
    SendToFrame(kMsgSplitPattern, splitCombo.GetItemData(index));
    // Reads the layout back from the view, so a pattern that the frame did not apply does not stay
    // selected.
    SyncPaneLayout();
}

void CViewEditToolBar::OnGraphSelChange() {
    const int index = Selected(graphCombo);
    if (index < 0) return;
    SendToFrame(kMsgPaneKind, graphCombo.GetItemData(index));
    SyncPaneKind();
}

void CViewEditToolBar::SyncPaneLayout() {
    CViewGraph* view = GetMvxApp()->currentViewSet->GetCurrentView();
    // The layout code serves directly as the item index, so the combo's items must stand in the
    // order of the codes from 0. SyncPaneKind searches the item data instead and has no such rule.
    if (view != nullptr && splitCombo.m_hWnd != nullptr) splitCombo.SetCurSel(view->GetPaneLayout());
}

void CViewEditToolBar::SyncPaneKind() {
    CGraph2D* pane = SelectedPaneOf(GetMvxApp()->currentViewSet->GetCurrentView());
    if (pane == nullptr || graphCombo.m_hWnd == nullptr) return;
    // If no item carries the pane's analysis type, the selection stays as it was, unlike in
    // SelectCurrentView, which clears it.
    for (int i = 0; i < graphCombo.GetCount(); ++i) {
        if (static_cast<int>(graphCombo.GetItemData(i)) == pane->GetAnalysisType()) {
            graphCombo.SetCurSel(i);
            return;
        }
    }
}

CEventToolBar::CEventToolBar() {
    AddControlNotify(kCtlEventCombo, CBN_SELCHANGE, &CEventToolBar::OnEventSelChange);
}

void CEventToolBar::OnEventSelChange() {
    const int index = Selected(eventCombo);
    if (index >= 0) SendToFrame(kMsgEventBar, static_cast<WPARAM>(index));
}
