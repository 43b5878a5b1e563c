// How the host view hands the user's actions to the graphs: mouse buttons in and out of zoom
// mode, keys, the context menu, the graphs' own messages and their side-panel controls, and
// the clipboard and print-preview messages.
#include <memory>
#include <string>

#include "app/app_links.h"
#include "app/mvx_app.h"
#include "app/mvx_view.h"
#include "app/overwrite_confirm_dlg.h"
#include "app/print_commands.h"
#include "graph/core/display_notice.h"
#include "graph/core/host_messages.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/menu.h"
#include "platform/gui/printing.h"
#include "platform/message_box.h"
#include "res/command_ids.h"

namespace {

// The graphs' messages the view turns into notices for every pane of the current view.
struct NoticeMessage {
    UINT message;
    UINT code;
    // When false, the notice goes out with lParam 0 whatever the message carried.
    bool keepsLParam;
};
constexpr NoticeMessage kNoticeMessages[] = {
    {kMsgTyRangeMoved, kNoticeTyRangeMoved, false},  {kMsgPaneTimePosition, kNoticeFftFrame, true},
    {kMsgTimeRange, kNoticeFftWindow, true},         {kMsgContourTimeRange, kNoticeContourRange, false},
    {kMsgTyDragEnded, kNoticeTyDragEnded, false},    {kMsgContourDragEnded, kNoticeContourDragEnded, false},
    {kMsgTrackingRange, kNoticeTrackingRange, true}, {kMsgTrackingDragEnded, kNoticeTrackingDragEnded, true},
    {kMsgCursorSync, kNoticeCursorSync, true},       {kMsgAllViews, kNoticeAllViews, true},
};

// A group of side-panel controls: its first id, how many, whether they are spins and whether
// the frame redraws afterwards. The message is the group's side-control code.
struct PanelGroup {
    UINT first;
    int count;
    bool spin;
    bool redraw;
};
// The ranges must not overlap, because the lookup takes the first match. Ids between groups, such
// as 5104 or 5109, belong to none.
constexpr PanelGroup kPanelGroups[] = {
    {5100, 4, false, true},  {5105, 4, true, true},   {5110, 4, true, false},  {5115, 4, false, false},
    {5120, 4, false, false}, {5125, 4, true, false},  {5130, 4, false, false}, {5135, 4, false, false},
    {5140, 4, false, false}, {5145, 4, true, false},  {5150, 4, true, false},  {5155, 4, true, false},
    {5200, 1, false, true},  {5205, 1, true, true},   {5210, 1, false, false}, {5215, 1, true, false},
    {5220, 1, true, false},  {5300, 1, true, false},  {5305, 1, false, false}, {5310, 1, false, false},
    {5315, 1, true, false},  {5320, 1, false, false}, {5325, 1, false, false}, {5330, 1, true, true},
    {5335, 1, false, true},  {5340, 1, true, false},  {5400, 1, false, false}, {5500, 4, true, false},
    {5505, 4, false, false},
};

// The range is half open: first 5105 with count 4 covers 5105 to 5108, and 5109 gives null.
const PanelGroup* FindPanelGroup(UINT id) {
    for (const PanelGroup& group : kPanelGroups)
        if (id >= group.first && id < group.first + static_cast<UINT>(group.count)) return &group;
    return nullptr;
}

// Packs x into the low and y into the high 16 bits, so (10, 20) becomes 20 * 65536 + 10 = 1310730.
LPARAM PointParam(POINT point) {
    return MAKELPARAM(point.x, point.y);
}

// Needs both the application and its current data manager to exist; neither is checked here.
int State() {
    return GetMvxApp()->currentDataManager->GetStateFlags();
}

}  // namespace

// Fills the view's message map. Handlers built in the loops capture their table entry or member
// pointer by value, because the loop variables and the helper lambda are gone when a message
// arrives.
CMvxView::CMvxView() {
    // Wraps a mouse handler so that it gets its point as signed coordinates, which stay right when
    // the mouse is left of or above the client area. Default processing follows the handler.
    auto mouse = [this](void (CMvxView::*handler)(UINT, POINT)) {
        return [this, handler](UINT message, WPARAM wParam, LPARAM lParam) {
            (this->*handler)(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return DefWindowProc(message, wParam, lParam);
        };
    };
    AddMessageFunction(WM_LBUTTONDOWN, WM_LBUTTONDOWN, mouse(&CMvxView::OnLButtonDown));
    AddMessageFunction(WM_RBUTTONDOWN, WM_RBUTTONDOWN, mouse(&CMvxView::OnRButtonDown));
    AddMessageFunction(WM_LBUTTONUP, WM_LBUTTONUP, mouse(&CMvxView::OnLButtonUp));
    AddMessageFunction(WM_CONTEXTMENU, WM_CONTEXTMENU, [this](UINT, WPARAM, LPARAM lParam) {
        OnContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return LRESULT{0};
    });
    AddCursorHandlers();
    // These messages concern the frame and are passed on unchanged.
    for (UINT message : {kMsgPaneSelected, kMsgTyPaneZoomed, kMsgPaneDropped}) {
        AddMessageFunction(message, message, [this](UINT m, WPARAM w, LPARAM l) {
            SendToFrame(m, w, l);
            return LRESULT{0};
        });
    }
    for (const NoticeMessage& entry : kNoticeMessages) {
        AddMessageFunction(entry.message, entry.message, [this, entry](UINT, WPARAM w, LPARAM l) {
            DisplayNotice notice;
            notice.hwnd = m_hWnd;
            notice.code = entry.code;
            notice.wParam = w;
            notice.lParam = entry.keepsLParam ? l : 0;
            CViewSet* viewSet = GetMvxApp()->currentViewSet;
            viewSet->BroadcastNotice(notice);
            // This one message also goes to the view set as a data event, after the broadcast.
            if (entry.message == kMsgAllViews) viewSet->PostDataEvent(notice);
            return LRESULT{0};
        });
    }
    for (const PanelGroup& group : kPanelGroups) {
        // The registered range includes its last id: first 5100 with count 4 ends at 5103.
        const UINT last = group.first + static_cast<UINT>(group.count) - 1;
        if (group.spin)
            AddNotifyRange(group.first, last, UDN_DELTAPOS, &CMvxView::OnPanelSpin);
        else
            AddControlNotifyRange(group.first, last, LBN_SELCHANGE, &CMvxView::OnPanelSelChange);
    }
    AddCommand(kCmdCopyPicture, &CMvxView::OnCopyPicture);
    AddCommand(kCmdCopyBitmap, &CMvxView::OnCopyBitmap);
    AddCommand(kCmdCopyBoth, &CMvxView::OnCopyBoth);
}

// Returns only after the frame has handled the message; without a main window the message is
// dropped.
void CMvxView::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND frame = GetMvxApp()->MainWindowHandle()) ::SendMessage(frame, message, wParam, lParam);
}

// Sends a made-up message down the same path as real input, so PreTranslateMessage hands it to the
// view set only while the state flags are nonzero. Broadcast has no such condition.
void CMvxView::Forward(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    PreTranslateMessage(&msg);
}

void CMvxView::Broadcast(UINT code, WPARAM wParam, LPARAM lParam) {
    DisplayNotice notice;
    notice.hwnd = m_hWnd;
    notice.code = code;
    notice.wParam = wParam;
    notice.lParam = lParam;
    GetMvxApp()->currentViewSet->BroadcastNotice(notice);
}

// Sees real queued messages as well as those made by Forward. With nonzero state flags each one
// goes to the view set first; the shortcut keys are examined afterwards, and the base class
// decides the result.
BOOL CMvxView::PreTranslateMessage(MSG* msg) {
    CMvxApp* app = GetMvxApp();
    const int state = app->currentDataManager->GetStateFlags();
    if (state != 0) {
        ShareMagnifyMode();
        DisplayNotice notice;
        notice.hwnd = msg->hwnd;
        notice.code = msg->message;
        notice.wParam = msg->wParam;
        notice.lParam = msg->lParam;
        notice.time = msg->time;
        notice.pt = msg->pt;
        app->currentViewSet->ForwardMessage(notice);
    }
    // Windows reports F10 as a system key, so both key-down messages have to count.
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (keyDown && shift && msg->wParam == VK_F10) {
        // The keyboard gives no mouse position, so the menu opens near the view's top left corner,
        // converted to the screen coordinates that OnContextMenu expects.
        POINT corner{5, 5};
        ClientToScreen(&corner);
        OnContextMenu(corner);
    }
    if (keyDown && shift && msg->wParam == VK_F9) SendToFrame(kMsgToggleBars);
    // Arrow keys reach the view set a second time, through SendNotice: an open condition makes the
    // state nonzero, so ForwardMessage has already carried them. Only WM_KEYDOWN counts here,
    // which leaves out arrows pressed with Alt.
    if (msg->message == WM_KEYDOWN && (state & kStateConditionOpen) != 0 &&
        (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT || msg->wParam == VK_UP ||
         msg->wParam == VK_DOWN)) {
        DisplayNotice notice;
        notice.hwnd = msg->hwnd;
        notice.code = msg->message;
        notice.wParam = msg->wParam;
        notice.lParam = msg->lParam;
        app->currentViewSet->SendNotice(notice);
    }
    return CView::PreTranslateMessage(msg);
}

// Zoom mode comes first and ignores Ctrl. Outside it, Ctrl with an open condition zooms in at the
// point, and any other click goes to the graphs with wParam 1 instead of zoom mode's 0.
void CMvxView::OnLButtonDown(UINT, POINT point) {
    CMvxApp* app = GetMvxApp();
    const int state = State();
    if (app->zoomMode != 0) {
        Forward(kNoticeLeftDown, 0, PointParam(point));
        // Tracking runs its own mouse loop until the button is released, and an empty rectangle
        // gives no zoom.
        if (m_tracker.TrackRubberBand(this, point, TRUE)) {
            // The notice carries only the rectangle's address, so the rectangle is copied to a
            // member that outlives this call.
            m_zoomRect = m_tracker.m_rect;
            Broadcast(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&m_zoomRect), 0);
            SendToFrame(kMsgRefresh);
        }
    } else if ((state & kStateConditionOpen) != 0 && GetKeyState(VK_CONTROL) < 0) {
        Broadcast(kNoticeZoomInAt, 0, PointParam(point));
        SendToFrame(kMsgRefresh);
    } else {
        Forward(kNoticeLeftDown, 1, PointParam(point));
    }
    // The flags are read again, so a change made while the click was handled counts. During
    // monitoring the focus stays where it is.
    if ((State() & kStateMonitoring) == 0) SetFocus();
}

// Counterpart of the left button: Ctrl zooms out only outside zoom mode and with a condition open;
// otherwise the graphs get the click.
void CMvxView::OnRButtonDown(UINT, POINT point) {
    const int state = State();
    if (GetMvxApp()->zoomMode == 0 && (state & kStateConditionOpen) != 0 && GetKeyState(VK_CONTROL) < 0) {
        Broadcast(kNoticeZoomOutAt, 0, PointParam(point));
        SendToFrame(kMsgRefresh);
    } else {
        Forward(kNoticeRightDown, 1, PointParam(point));
    }
    if ((State() & kStateMonitoring) == 0) SetFocus();
}

void CMvxView::OnLButtonUp(UINT, POINT point) {
    Forward(kNoticeLeftUp, 0, PointParam(point));
    if ((State() & kStateMonitoring) == 0) SetFocus();
}

// Takes screen coordinates, as WM_CONTEXTMENU delivers them and TrackPopupMenu needs them.
void CMvxView::OnContextMenu(POINT point) {
    // Ctrl with the right button is the graphs' own action.
    if (GetKeyState(VK_CONTROL) < 0) return;
    CMvxApp* app = GetMvxApp();
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(app->contextMenuResourceId))) return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        // The application's own items must be in place before the menu is shown, since tracking
        // blocks until the user chooses or cancels. The main window owns the popup, so its
        // commands arrive there.
        app->AddPopupItems(popup);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, app->m_pMainWnd);
    }
    menu.DestroyMenu();
}

// Turns a control id into its group's code plus a packed wParam: view type in the low word,
// position within the group in the high word. Id 5107 belongs to group 5105, so its position is 2
// and 2 * 65536 is added to the view type. Single controls add nothing, and an id outside the
// groups is ignored.
void CMvxView::ForwardPanel(UINT id, LPARAM lParam) {
    const PanelGroup* group = FindPanelGroup(id);
    if (group == nullptr) return;
    CViewGraph* view = GetMvxApp()->currentViewSet->GetCurrentView();
    const WPARAM viewType = view != nullptr ? static_cast<WPARAM>(view->GetViewType()) : 0;
    const WPARAM index = group->count > 1 ? static_cast<WPARAM>(id - group->first) << 16 : 0;
    Forward(SideControlCode(group->first), viewType + index, lParam);
    if (group->redraw) SendToFrame(kMsgRefresh);
}

void CMvxView::OnPanelSelChange(UINT id) {
    ForwardPanel(id, 0);
}

// The spin's step travels as lParam, sign included; a selection change sends 0 there.
void CMvxView::OnPanelSpin(UINT id, NMHDR* header, LRESULT*) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    ForwardPanel(id, change != nullptr ? change->iDelta : 0);
}

// Returning FALSE cancels the print. The replace question is asked only when output goes to a
// named file that exists and the dialog has not already had the replacement confirmed.
BOOL CMvxView::OnPreparePrinting(CPrintInfo* info) {
    if (!DoPreparePrinting(info)) return FALSE;
    // Without the dialog the print never replaces a file, so there is nothing to ask.
    if (info->m_bPreview || info->m_bDirect) return TRUE;
    PRINTDLG& pd = info->m_pPD->m_pd;
    const std::string file = pd.hDevNames ? pd.hDevNames->output : std::string();
    if (file.empty() || !plat::FileExists(file) || info->m_pPD->ReplaceConfirmed() ||
        AskReplaceFile(m_hWnd, file))
        return TRUE;
    // The print ends here before it has begun, so the printer DC is deleted now and its pointer
    // cleared to keep anyone from using it afterwards.
    delete pd.hDC;
    pd.hDC = nullptr;
    return FALSE;
}

void CMvxView::OnBeginPrinting(CDC*, CPrintInfo* info) {
    if (info != nullptr && info->m_bPreview) SendToFrame(kMsgPrintPreviewBegin);
}

// A preview only tells the frame that it is over. A real print is reported with whether its
// documents ended, provided the DC is a printer DC.
void CMvxView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (info == nullptr) return;
    if (info->m_bPreview) {
        SendToFrame(kMsgPrintPreviewEnd);
    } else if (const auto* printer = dynamic_cast<const CPrinterDC*>(dc)) {
        ReportViewPrint(*printer, info->m_bDocumentsEnded != 0);
    }
}

// Builds the requested formats and puts them on the clipboard in a single call, so that copying
// both does not let one replace the other. Does nothing while the state flags are zero.
void CMvxView::CopyToClipboard(bool bitmap, bool picture) {
    if (State() == 0) return;
    std::unique_ptr<CImageDC> image;
    if (bitmap) {
        // The window rectangle is in screen coordinates, so only its differences give the image
        // size: 100 to 500 across makes 400 pixels.
        RECT rect{};
        GetWindowRect(&rect);
        image = std::make_unique<CImageDC>(rect.right - rect.left, rect.bottom - rect.top);
        plat::CopyWindowPicture(*this, *image);
    }
    std::string svg;
    if (picture) {
        // The window's DC serves only as the reference for creating the metafile and is released
        // before the view draws into it.
        CDC* reference = GetDC();
        std::unique_ptr<CMetaFileDC> meta =
            CMetaFileDC::CreateEnhanced(reference, nullptr, "Marovex LX Pelo");
        if (reference != nullptr) ReleaseDC(reference);
        // If no metafile could be created, the text stays empty and the clipboard call still runs
        // with whatever else was made.
        if (meta) {
            OnDraw(meta.get());
            svg = meta->CloseEnhanced();
        }
    }
    if (!plat::SetClipboardPicture(image.get(), svg))
        plat::MessageBox(m_hWnd, "クリップボードが使用できません", "Marovex LX Pelo", MB_OK | MB_ICONSTOP);
}

void CMvxView::OnCopyPicture() {
    CopyToClipboard(false, true);
}

void CMvxView::OnCopyBitmap() {
    CopyToClipboard(true, false);
}

void CMvxView::OnCopyBoth() {
    CopyToClipboard(true, true);
}
