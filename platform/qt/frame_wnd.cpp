/*
 * Runs a top-level frame window on a Qt widget. FrameWidget turns Qt's close and resize events
 * into window messages for its CFrameWnd, whose WindowProc handles them and then renews the layout
 * or the command states. Create sets up the widget, the menu bar and a timer that refreshes the
 * bars, and it must finish attaching the window before the menu and WM_CREATE can use the handle.
 * Accelerators and menu items ask for a command's state through CCmdUI, and OnCmdMsg passes each
 * question or command along the view, the frame and the application. Deferred callbacks hold the
 * HWND and look the frame up again when they run.
 */
#include "platform/gui/frame_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "platform/gui/doc_view.h"
#include "platform/gui/resources.h"
#include "platform/gui/win_app.h"
#include "platform/qt/frame_wnd_impl.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/wnd_impl.h"

using namespace plat::gui_detail;

namespace {

// The close box of a frame is a system command, as for every top-level window.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(CFrameWnd* owner) : owner_(owner) { setAttribute(Qt::WA_DeleteOnClose, false); }
    // Afterwards the event handlers find no owner and send nothing, so the widget may outlive its
    // frame object.
    void Detach() { owner_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override {
        // Qt must not hide the window by itself: the event is refused, and whoever handles
        // SC_CLOSE decides whether the frame closes.
        e->ignore();
        if (owner_) owner_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void resizeEvent(QResizeEvent* e) override {
        if (!owner_) return;
        // A drag of the window's edge: the frame may insist on another size, as with WM_SIZING.
        if (e->spontaneous() && !adjusting_ && !isMaximized() && !isMinimized()) {
            RECT proposed{x(), y(), x() + width(), y() + height()};
            const RECT asked = proposed;
            // The handler may change `proposed` in place. If it turns a width of 503 into 500, the
            // comparison below notices the new right edge and applies the rectangle.
            owner_->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
            if (proposed.left != asked.left || proposed.top != asked.top || proposed.right != asked.right ||
                proposed.bottom != asked.bottom) {
                // setGeometry brings a new resize event while the flag is set. That one skips the
                // WM_SIZING question and sends WM_SIZE with the corrected size, so the outer call
                // returns without sending the old one.
                adjusting_ = true;
                setGeometry(proposed.left, proposed.top, proposed.right - proposed.left,
                            proposed.bottom - proposed.top);
                adjusting_ = false;
                return;
            }
        }
        owner_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width(), height()));
    }
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(240, 240, 240));
    }
    // The bars take their commands' states before the window's first paint, not at the first
    // idle turn after it, so that a shown window does not change its buttons a moment later.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // Spontaneous show events come from the window system, such as on restoring a minimized
        // window, and need no refresh here.
        if (owner_ && !e->spontaneous()) owner_->UpdateCmdUIs();
    }

private:
    CFrameWnd* owner_;
    bool adjusting_ = false;
};

// Keys in the frame's own controls (toolbar combos and edits) reach the accelerators too; the
// drawing windows pass theirs through PreTranslateMessage.
class AcceleratorFilter : public QObject {
public:
    // Returning true consumes the key press; each false lets it go on to the control as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once, at the widget that has the focus, not again on the way up to its parents.
        if (!widget || widget != QApplication::focusWidget() || !widget->window()) return false;
        CWnd* target = WindowOfWidget(widget);
        // Leaving these windows to their own path keeps one key press from being looked up twice.
        if (target && target->impl() && target->impl()->hasBacking) return false;
        // Only a frame has accelerators here, so a key in a dialog's control goes through
        // untouched.
        auto* frame = dynamic_cast<CFrameWnd*>(WindowOfWidget(widget->window()));
        if (!frame) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = VirtualKeyOf(key->key());
        if (vk == 0) return false;
        BYTE modifiers = 0;
        if (key->modifiers() & Qt::ShiftModifier) modifiers |= FSHIFT;
        if (key->modifiers() & Qt::ControlModifier) modifiers |= FCONTROL;
        if (key->modifiers() & Qt::AltModifier) modifiers |= FALT;
        return frame->TranslateAccelerator(vk, modifiers) != FALSE;
    }
};

void InstallMenuBarHandler() {
    // Every Create comes through here, but the filter and the handler serve the whole application
    // and are set up once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    qApp->installEventFilter(new AcceleratorFilter);
    SetMenuBarChangedHandler([](HWND owner) {
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(owner));
        CFrameWnd::Impl* impl = FrameAccess::Of(frame);
        // A rebuild that is already queued will pick up this change as well.
        if (!impl || impl->menuQueued) return;
        impl->menuQueued = true;
        // Many changes in a row rebuild the bar once.
        QTimer::singleShot(0, [owner] {
            auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(owner));
            if (CFrameWnd::Impl* i = FrameAccess::Of(f)) {
                // Cleared before the rebuild, so that a menu change made during it can queue
                // another one.
                i->menuQueued = false;
                f->DrawMenuBar();
            }
        });
    });
}

// Menu item updates: they change the item by its position.
class CMenuCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        if (m_pMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(std::string_view text) override {
        CCmdUI::SetText(text);
        if (!m_pMenu) return;
        // ModifyMenu sets the item's flags anew, so the grayed and checked bits are read first and
        // passed back in; otherwise a new text would drop them.
        const UINT state =
            m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    }
};

}  // namespace

// ---- frame

CFrameWnd::CFrameWnd() : frame_(std::make_unique<Impl>()) {}

CFrameWnd::~CFrameWnd() {
    // The window goes first, while the bars, the view and the menu still exist.
    DestroyWindow();
    // Bars that outlive the frame no longer report to it.
    for (CControlBar* bar : frame_->bars) bar->frame_ = nullptr;
    frame_->bars.clear();
    ownedView_.reset();
    // Only a root menu is destroyed here, as a submenu goes with its parent. The handle is looked
    // up first, so one that is already gone is skipped. A menu put in its place by SetMenu is not
    // touched.
    if (plat::gui_detail::MenuNode* node = plat::gui_detail::NodeOf(m_hMenuDefault); node && !node->parent) {
        node->barOwner = nullptr;
        CMenu menu;
        menu.Attach(m_hMenuDefault);
        menu.DestroyMenu();
    }
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

// Loads title, menu and accelerators under one resource id. Only the title string up to its first
// newline is used: "Graph\nDoc" gives "Graph". A missing menu is no failure. The empty rectangle
// makes Create take its default size.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
    std::string title = plat::LoadString(resourceId);
    if (const std::size_t nl = title.find('\n'); nl != std::string::npos) title.resize(nl);
    CMenu menu;
    if (menu.LoadMenu(resourceId)) m_hMenuDefault = menu.Detach();
    m_hAccelTable = plat::LoadAccelerators(resourceId);
    return Create(title, style, RECT{0, 0, 0, 0}, parent, 0);
}

BOOL CFrameWnd::Create(std::string_view title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (m_hWnd) return FALSE;
    // Qt needs its application object before any widget, and InstallMenuBarHandler uses it at
    // once.
    plat::EnsureGuiApplication();
    InstallMenuBarHandler();
    CREATESTRUCT cs;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    // A width or height that is not positive replaces both: 300 by 0 becomes 800 by 600, not 300
    // by 600.
    if (cs.cx <= 0 || cs.cy <= 0) {
        cs.cx = 800;
        cs.cy = 600;
    }
    cs.style = style;
    cs.lpszName = std::string(title);
    // The frame may change position, size, style and title here, so `cs` is read only after this
    // call.
    if (!PreCreateWindow(cs)) return FALSE;
    auto impl = std::make_unique<FrameWndImpl>(this);
    auto* widget = new FrameWidget(this);
    impl->widget = widget;
    impl->client = new QWidget(widget);
    widget->setWindowTitle(ToQString(cs.lpszName));
    widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    // From here on m_hWnd and impl() are set, which SetMenu, the timer and SendMessage below rely
    // on.
    Attach(std::move(impl), parent, id);
    if (m_hMenuDefault) SetMenu(m_hMenuDefault);
    frame_->idle = std::make_unique<QTimer>();
    frame_->idle->setInterval(200);
    HWND self = m_hWnd;
    QObject::connect(frame_->idle.get(), &QTimer::timeout, [self] {
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(self));
        // The timer keeps running for a hidden frame, but the update is skipped.
        if (frame && frame->IsWindowVisible()) frame->UpdateCmdUIs();
    });
    frame_->idle->start();
    // A handler refuses the window by returning -1, and what was built so far is taken down again.
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // Laying out before show() lets the window appear with its bars and view in place.
    RecalcLayout();
    if (cs.style & WS_VISIBLE) widget->show();
    return TRUE;
}

void CFrameWnd::OnDestroy() {
    if (frame_->idle) frame_->idle->stop();
    for (auto& [bar, window] : frame_->floating) {
        if (window) window->hide();
    }
    if (plat::gui_detail::MenuNode* node = plat::gui_detail::NodeOf(frame_->menu)) node->barOwner = nullptr;
}

CMenu* CFrameWnd::GetMenu() const {
    return CMenu::FromHandle(frame_->menu);
}

BOOL CFrameWnd::SetMenu(CMenu* menu) {
    return SetMenu(menu ? menu->m_hMenu : nullptr);
}

// Accepts null to remove the menu, but refuses an unknown handle or a submenu, since the bar needs
// a root.
BOOL CFrameWnd::SetMenu(HMENU menu) {
    if (!impl() || !impl()->widget) return FALSE;
    plat::gui_detail::MenuNode* node = plat::gui_detail::NodeOf(menu);
    if (menu && (!node || node->parent)) return FALSE;
    // The old menu lets go of the frame before the new one takes it. In the other order, setting
    // the same menu again would leave it without an owner.
    if (plat::gui_detail::MenuNode* old = plat::gui_detail::NodeOf(frame_->menu)) old->barOwner = nullptr;
    frame_->menu = menu;
    if (node) node->barOwner = m_hWnd;
    if (!frame_->menuBar) frame_->menuBar = new QMenuBar(impl()->widget);
    DrawMenuBar();
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::DrawMenuBar() {
    if (!frame_->menuBar) return;
    plat::gui_detail::FillMenuBar(frame_->menuBar, frame_->menu, m_hWnd);
    // Without a menu the bar is hidden, not deleted, and a later SetMenu fills it again.
    frame_->menuBar->setVisible(frame_->menu != nullptr);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return activeView_ ? activeView_->GetDocument() : nullptr;
}

void CFrameWnd::SetMessageText(std::string_view text) {
    if (frame_->statusBar && frame_->statusBar->GetCount() > 0) frame_->statusBar->SetPaneText(0, text);
}

void CFrameWnd::UpdateCmdUIs() {
    // An update handler may remove bars, so the loop runs over a copy and checks that each bar is
    // still listed before touching it.
    const std::vector<CControlBar*> bars = frame_->bars;
    for (CControlBar* bar : bars) {
        if (std::find(frame_->bars.begin(), frame_->bars.end(), bar) != frame_->bars.end())
            bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    // The view (and through it the document) first, then the frame, then the application.
    if (activeView_ && activeView_->OnCmdMsg(id, code, ui)) return TRUE;
    if (CWnd::OnCmdMsg(id, code, ui)) return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, code, ui)) return TRUE;
    return FALSE;
}

BOOL CFrameWnd::TranslateAccelerator(UINT virtualKey, BYTE modifiers) {
    // An id of 0 means the key has no accelerator, and the key stays available to the focused
    // window.
    const UINT id = plat::FindAccelerator(m_hAccelTable, virtualKey, modifiers);
    if (id == 0) return FALSE;
    // An accelerator of an unavailable command is swallowed, as for a grayed menu item.
    CCmdUI ui;
    ui.m_nID = id;
    // The state is asked for at the moment of the key press, not taken from the last timer turn,
    // which may be out of date. The 1 in the high word of WM_COMMAND marks an accelerator.
    ui.DoUpdate(this, m_bAutoMenuEnable);
    if (ui.m_bEnabled) SendMessage(WM_COMMAND, MAKEWPARAM(id, 1), 0);
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    BYTE modifiers = 0;
    // GetKeyState is negative while the key is down. Alt is also assumed from WM_SYSKEYDOWN
    // itself.
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0 || msg->message == WM_SYSKEYDOWN) modifiers |= FALT;
    // F10 arrives as a system key without Alt.
    if (msg->wParam == VK_F10 && GetKeyState(VK_MENU) >= 0) modifiers &= static_cast<BYTE>(~FALT);
    return TranslateAccelerator(static_cast<UINT>(msg->wParam), modifiers);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The low word of lParam is the popup's position and the high word tells whether it is the
    // system menu.
    if (message == WM_INITMENUPOPUP) {
        if (CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)))
            OnInitMenuPopup(popup, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    // The handlers run first. One of them may destroy the window, which is why m_hWnd is tested
    // before the bars are updated.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) RecalcLayout();
    // The bars follow a command at once rather than at the next idle turn.
    if (message == WM_COMMAND && m_hWnd) UpdateCmdUIs();
    return result;
}

namespace {
// The recent-file items of a menu: one per file of the application's list in place of the
// first one, "&1 path", "&2 path", ...
void FillRecentFiles(CMenu* popup) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    int first = -1;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
            first = i;
            break;
        }
    }
    if (first < 0) return;
    // Going backwards keeps the positions of the items still to be visited valid. The first item
    // stays as a marker of where the list belongs.
    for (int i = popup->GetMenuItemCount() - 1; i > first; --i) {
        const UINT id = popup->GetMenuItemID(i);
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST)
            popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
    }
    // An empty list leaves the first item as it stands. Doubling each ampersand keeps it from
    // becoming a shortcut: the file "a&b.txt" in first place reads "&1 a&&b.txt".
    const std::vector<std::string>& files = app->GetRecentFiles();
    for (std::size_t n = 0; n < files.size(); ++n) {
        std::string text = std::string("&").append(std::to_string(n + 1)).append(" ");
        for (char c : files[n]) text += c == '&' ? std::string("&&") : std::string(1, c);
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(n);
        if (n == 0) {
            popup->ModifyMenu(static_cast<UINT>(first), MF_BYPOSITION | MF_STRING, id, text);
        } else {
            popup->InsertMenu(static_cast<UINT>(first) + static_cast<UINT>(n), MF_BYPOSITION | MF_STRING, id,
                              text);
        }
    }
}
}  // namespace

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    if (sysMenu || !popup) return;
    FillRecentFiles(popup);
    // An update handler may even destroy the popup, so its handle is looked up again before every
    // item.
    const HMENU handle = popup->m_hMenu;
    // The updates may change the menu (items added or removed): count again each time.
    for (int i = 0; CMenu::FromHandle(handle) && i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        // Entries that have no command id of their own have no state to ask for.
        if (id == 0 || id == kMenuError) continue;
        CMenuCmdUI ui;
        ui.m_pMenu = popup;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(this, m_bAutoMenuEnable);
    }
}

void CFrameWnd::AdoptView(std::unique_ptr<CView> view) {
    // The assignment destroys the view held before, so activeView_ is pointed at the new one
    // before RecalcLayout uses it.
    ownedView_ = std::move(view);
    activeView_ = ownedView_.get();
    RecalcLayout();
}
