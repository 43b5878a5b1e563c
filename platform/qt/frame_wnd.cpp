#include "platform/gui/frame_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <map>

#include "platform/gui/doc_view.h"
#include "platform/gui/resources.h"
#include "platform/gui/win_app.h"
#include "platform/qt/font_map.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/wnd_impl.h"
#include "platform/text.h"

using namespace plat::gui_detail;

namespace {

constexpr UINT kIdleMessage = 57345;
constexpr int kGripper = 8;
constexpr int kSeparator = 8;
constexpr int kBorder = 2;

QFont BarFont() { return MapFont("ＭＳ Ｐゴシック", 12); }

// The close box of a frame is a system command, as for every top-level window.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(CFrameWnd* owner) : owner_(owner) { setAttribute(Qt::WA_DeleteOnClose, false); }
    void Detach() { owner_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (owner_) owner_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void resizeEvent(QResizeEvent* e) override {
        if (!owner_) return;
        // A drag of the window's edge: the frame may insist on another size, as with WM_SIZING.
        if (e->spontaneous() && !adjusting_ && !isMaximized() && !isMinimized()) {
            RECT proposed{x(), y(), x() + width(), y() + height()};
            const RECT asked = proposed;
            owner_->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
            if (proposed.left != asked.left || proposed.top != asked.top || proposed.right != asked.right || proposed.bottom != asked.bottom) {
                adjusting_ = true;
                setGeometry(proposed.left, proposed.top, proposed.right - proposed.left, proposed.bottom - proposed.top);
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

private:
    CFrameWnd* owner_;
    bool adjusting_ = false;
};

struct FrameWndImpl : WndImpl {
    using WndImpl::WndImpl;
    QPointer<QWidget> client;
    QWidget* ChildHost() const override { return client ? client.data() : widget.data(); }
};

}  // namespace

// ---- frame state

struct CFrameWnd::Impl {
    struct Row {
        std::vector<CControlBar*> bars;
    };
    struct Area {
        UINT id = 0;
        bool horizontal = true;
        std::vector<Row> rows;
        RECT rect{};  // frame client coordinates, from the last layout
    };
    QPointer<QMenuBar> menuBar;
    HMENU menu = nullptr;
    Area areas[4];  // top, bottom, left, right
    std::vector<CControlBar*> bars;
    std::map<CControlBar*, int> offsets;  // position along the row
    std::map<CControlBar*, QPointer<QWidget>> floating;
    CStatusBar* statusBar = nullptr;
    std::unique_ptr<QTimer> idle;
    bool menuQueued = false;
    RECT viewRect{};

    Impl() {
        const UINT ids[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
        for (int i = 0; i < 4; ++i) {
            areas[i].id = ids[i];
            areas[i].horizontal = i < 2;
        }
    }
    Area* AreaOf(UINT id) {
        for (Area& a : areas) {
            if (a.id == id) return &a;
        }
        return nullptr;
    }
    void Remove(CControlBar* bar) {
        for (Area& a : areas) {
            for (auto r = a.rows.begin(); r != a.rows.end(); ++r) {
                auto it = std::find(r->bars.begin(), r->bars.end(), bar);
                if (it == r->bars.end()) continue;
                r->bars.erase(it);
                if (r->bars.empty()) a.rows.erase(r);
                return;
            }
        }
    }
};

struct FrameAccess {
    static CFrameWnd::Impl* Of(CFrameWnd* f) { return f ? f->frameImpl() : nullptr; }
};

namespace {

// Keys in the frame's own controls (toolbar combos and edits) reach the accelerators too; the
// drawing windows pass theirs through PreTranslateMessage.
class AcceleratorFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once, at the widget that has the focus, not again on the way up to its parents.
        if (!widget || widget != QApplication::focusWidget() || !widget->window()) return false;
        CWnd* target = WindowOfWidget(widget);
        if (target && target->impl() && target->impl()->hasBacking) return false;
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
    static bool installed = false;
    if (installed) return;
    installed = true;
    qApp->installEventFilter(new AcceleratorFilter);
    SetMenuBarChangedHandler([](HWND owner) {
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(owner));
        CFrameWnd::Impl* impl = FrameAccess::Of(frame);
        if (!impl || impl->menuQueued) return;
        impl->menuQueued = true;
        // Many changes in a row rebuild the bar once.
        QTimer::singleShot(0, [owner] {
            auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(owner));
            if (CFrameWnd::Impl* i = FrameAccess::Of(f)) {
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
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    }
};

std::string TooltipOf(UINT id) {
    const std::string text = plat::LoadString(id);
    const std::size_t nl = text.find('\n');
    return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

// The widget of a toolbar: draws its buttons, turns presses into commands and a drag of the
// gripper into docking or floating.
class ToolBarWidget : public QWidget {
public:
    explicit ToolBarWidget(CToolBar* bar) : bar_(bar) { setMouseTracking(true); }
    void Detach() { bar_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        if (!bar_) return;
        p.setFont(BarFont());
        const bool horizontal = width() >= height();
        p.setPen(QColor(160, 160, 160));
        if (horizontal) {
            p.drawLine(3, 3, 3, height() - 4);
            p.drawLine(5, 3, 5, height() - 4);
        } else {
            p.drawLine(3, 3, width() - 4, 3);
            p.drawLine(3, 5, width() - 4, 5);
        }
        for (int i = 0; i < bar_->GetCount(); ++i) {
            const CToolBar::Button& b = bar_->GetButton(i);
            RECT r;
            bar_->GetItemRect(i, &r);
            const QRect q = ToQRect(r);
            if (b.style & TBBS_SEPARATOR) {
                if (b.width <= kSeparator) {
                    p.setPen(QColor(160, 160, 160));
                    if (horizontal) {
                        p.drawLine(q.center().x(), q.top() + 1, q.center().x(), q.bottom() - 1);
                    } else {
                        p.drawLine(q.left() + 1, q.center().y(), q.right() - 1, q.center().y());
                    }
                }
                continue;
            }
            const bool checked = b.style & (TBBS_CHECKED | TBBS_INDETERMINATE);
            if (checked || i == pressed_) {
                p.fillRect(q.adjusted(1, 1, -1, -1), checked ? QColor(220, 230, 245) : QColor(200, 210, 230));
                p.setPen(QColor(105, 105, 105));
                p.drawRect(q.adjusted(0, 0, -1, -1));
            } else if (i == hover_ && !(b.style & TBBS_DISABLED)) {
                p.setPen(QColor(160, 160, 160));
                p.drawRect(q.adjusted(0, 0, -1, -1));
            }
            const BitmapTemplate* bitmap = bar_->GetBitmapId() ? plat::FindBitmapTemplate(bar_->GetBitmapId()) : nullptr;
            if (bitmap && b.image >= 0) {
                // The button face colour of the artwork is transparent; a disabled button is grey.
                const int w = q.width() - 7, h = q.height() - 7;
                const int ox = q.left() + 4, oy = q.top() + 3;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const COLORREF c = plat::BitmapPixel(*bitmap, b.image * w + x, y);
                        if (c == RGB(192, 192, 192)) continue;
                        const bool disabled = b.style & TBBS_DISABLED;
                        p.setPen(disabled ? QColor(160, 160, 160) : QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
                        if (!disabled || c != RGB(255, 255, 255)) p.drawPoint(ox + x, oy + y);
                    }
                }
                continue;
            }
            p.setPen((b.style & TBBS_DISABLED) ? QColor(160, 160, 160) : QColor(0, 0, 0));
            p.drawText(q, Qt::AlignCenter, ToQString(b.label));
        }
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip && bar_ && (bar_->GetBarStyle() & CBRS_TOOLTIPS)) {
            auto* help = static_cast<QHelpEvent*>(e);
            const int i = Hit(help->pos());
            if (i >= 0 && !bar_->GetButton(i).tooltip.empty()) {
                QToolTip::showText(help->globalPos(), ToQString(bar_->GetButton(i).tooltip), this);
            } else {
                QToolTip::hideText();
            }
            return true;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!bar_ || e->button() != Qt::LeftButton) return;
        const QPoint p = e->position().toPoint();
        const bool horizontal = width() >= height();
        if ((horizontal ? p.x() : p.y()) < kGripper) {
            dragging_ = true;
            return;
        }
        pressed_ = Hit(p);
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!bar_) return;
        const int h = Hit(e->position().toPoint());
        if (h != hover_) {
            hover_ = h;
            FlyBy();
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        hover_ = -1;
        FlyBy();
        update();
    }
    // The status bar tells what the button under the mouse does.
    void FlyBy() {
        if (!bar_ || !(bar_->GetBarStyle() & CBRS_FLYBY) || !bar_->GetDockingFrame()) return;
        std::string text = plat::LoadString(hover_ >= 0 ? bar_->GetItemID(hover_) : kIdleMessage);
        if (const std::size_t nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
        bar_->GetDockingFrame()->SetMessageText(text);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!bar_) return;
        if (dragging_) {
            dragging_ = false;
            Drop(e->globalPosition().toPoint());
            return;
        }
        const int i = pressed_;
        pressed_ = -1;
        update();
        if (i >= 0 && i == Hit(e->position().toPoint())) bar_->ClickButton(bar_->GetItemID(i));
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        // A double click on a floating bar docks it again.
        if (bar_ && bar_->IsFloating() && bar_->GetDockingFrame()) bar_->GetDockingFrame()->DockControlBar(bar_);
    }

private:
    int Hit(QPoint p) const {
        for (int i = 0; bar_ && i < bar_->GetCount(); ++i) {
            if (bar_->GetButton(i).style & TBBS_SEPARATOR) continue;
            RECT r;
            bar_->GetItemRect(i, &r);
            if (ToQRect(r).contains(p)) return i;
        }
        return -1;
    }
    void Drop(QPoint global) {
        CFrameWnd* frame = bar_->GetDockingFrame();
        if (!frame) return;
        const UINT ids[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_RIGHT};
        for (UINT id : ids) {
            const DWORD align = id == AFX_IDW_DOCKBAR_TOP ? CBRS_ALIGN_TOP : id == AFX_IDW_DOCKBAR_LEFT ? CBRS_ALIGN_LEFT : id == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
            if (!(bar_->GetEnabledAlignment() & align)) continue;
            RECT area;
            frame->GetDockAreaRect(id, &area);
            // An empty area still takes a bar dropped near its edge.
            QRect q = ToQRect(area).adjusted(-12, -12, 12, 12);
            if (q.contains(global)) {
                RECT r{global.x(), global.y(), global.x() + width(), global.y() + height()};
                frame->DockControlBar(bar_, id, &r);
                return;
            }
        }
        frame->FloatControlBar(bar_, POINT{global.x(), global.y()});
    }
    CToolBar* bar_;
    int pressed_ = -1;
    int hover_ = -1;
    bool dragging_ = false;
};

class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(CStatusBar* bar) : bar_(bar) {}
    void Detach() { bar_ = nullptr; }
    std::vector<QRect> PaneRects() const;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        if (!bar_) return;
        p.setFont(BarFont());
        const std::vector<QRect> rects = PaneRects();
        for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
            UINT id, style;
            int w;
            bar_->GetPaneInfo(i, id, style, w);
            if (!(style & SBPS_NOBORDERS)) {
                p.setPen(QColor(160, 160, 160));
                p.drawLine(rects[i].topLeft(), rects[i].topRight());
                p.drawLine(rects[i].topLeft(), rects[i].bottomLeft());
                p.setPen(Qt::white);
                p.drawLine(rects[i].bottomLeft(), rects[i].bottomRight());
                p.drawLine(rects[i].topRight(), rects[i].bottomRight());
            }
            if (style & SBPS_DISABLED) continue;
            p.setPen(Qt::black);
            p.drawText(rects[i].adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQString(bar_->GetPaneText(i)));
        }
    }

private:
    CStatusBar* bar_;
};

std::vector<QRect> StatusBarWidget::PaneRects() const {
    std::vector<QRect> rects(static_cast<std::size_t>(bar_ ? bar_->GetCount() : 0));
    if (rects.empty()) return rects;
    // Fixed panes from the right; the stretching pane (pane 0 by default) takes what is left.
    int right = width() - 14;
    for (int i = static_cast<int>(rects.size()) - 1; i >= 1; --i) {
        UINT id, style;
        int w;
        bar_->GetPaneInfo(i, id, style, w);
        rects[static_cast<std::size_t>(i)] = QRect(right - w - 6, 3, w + 6, height() - 5);
        right -= w + 6 + 2;
    }
    rects[0] = QRect(2, 3, std::max(0, right - 2), height() - 5);
    return rects;
}

struct BarImpl : WndImpl {
    using WndImpl::WndImpl;
    ~BarImpl() override {
        if (auto* t = dynamic_cast<ToolBarWidget*>(widget.data())) t->Detach();
        if (auto* s = dynamic_cast<StatusBarWidget*>(widget.data())) s->Detach();
    }
};

}  // namespace

// ---- control bars

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, bool statusBar) {
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    if (m_hWnd || !frame || !frame->impl()) return FALSE;
    plat::EnsureGuiApplication();
    auto impl = std::make_unique<BarImpl>(this);
    QWidget* widget = statusBar ? static_cast<QWidget*>(new StatusBarWidget(static_cast<CStatusBar*>(this)))
                                : static_cast<QWidget*>(new ToolBarWidget(static_cast<CToolBar*>(this)));
    widget->setParent(frame->impl()->widget);
    widget->setFont(BarFont());
    impl->widget = widget;
    barStyle_ = style & ~(WS_CHILD | WS_VISIBLE);
    Attach(std::move(impl), parent, id);
    frame_ = frame;
    frame->AttachBar(this, statusBar);
    if (style & WS_VISIBLE) widget->show();
    frame->RecalcLayout();
    return TRUE;
}

CControlBar::~CControlBar() {
    // Bars are members of the frame's class: they go before the frame does.
    if (frame_) frame_->DetachBar(this);
}

BOOL CControlBar::IsFloating() const { return frame_ && FrameAccess::Of(frame_)->floating.count(const_cast<CControlBar*>(this)) != 0; }

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    // What the bar does not handle itself is the frame's.
    return frame_ && frame_->m_hWnd ? static_cast<BOOL>(frame_->SendMessage(WM_COMMAND, wParam, lParam)) : FALSE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    if (!frame_ || !frame_->m_hWnd) return FALSE;
    *result = frame_->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // Scroll messages of the controls inside reach the frame when the bar leaves them.
    if (message == WM_DESTROY && frame_) frame_->DetachBar(this);
    return result;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateBar(parent, style, id, false); }

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const ToolBarTemplate* t = plat::FindToolBarTemplate(resourceId);
    if (!t) return FALSE;
    buttonWidth_ = t->buttonWidth + 7;
    buttonHeight_ = t->buttonHeight + 7;
    buttons_.clear();
    bitmapId_ = t->bitmapId;
    int image = 0;
    for (std::size_t i = 0; i < t->buttons.size(); ++i) {
        const int at = AddButton(t->buttons[i], t->buttons[i] == 0 ? TBBS_SEPARATOR : TBBS_BUTTON, i < t->labels.size() ? std::string_view(t->labels[i]) : std::string_view());
        if (t->buttons[i] != 0 && bitmapId_) buttons_[static_cast<std::size_t>(at)].image = image++;
    }
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    buttons_.clear();
    for (int i = 0; i < count; ++i) AddButton(ids ? ids[i] : 0, ids && ids[i] ? TBBS_BUTTON : TBBS_SEPARATOR);
    return TRUE;
}

int CToolBar::AddButton(UINT id, UINT style, std::string_view label) {
    Button b;
    b.id = (style & TBBS_SEPARATOR) ? 0 : id;
    b.style = style;
    b.width = (style & TBBS_SEPARATOR) ? kSeparator : 0;
    b.tooltip = TooltipOf(id);
    b.label = label.empty() ? b.tooltip.substr(0, std::min<std::size_t>(b.tooltip.size(), 4)) : std::string(label);
    // Never cut a double-byte character in two.
    while (!b.label.empty() && label.empty()) {
        std::size_t i = 0, last = 0;
        while (i < b.label.size()) {
            last = i;
            i += plat::CharLength(b.label, i);
        }
        if (i == b.label.size()) break;
        b.label.resize(last);
    }
    buttons_.push_back(std::move(b));
    Relayout();
    return GetCount() - 1;
}

int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons_[static_cast<std::size_t>(i)].id == id && !(buttons_[static_cast<std::size_t>(i)].style & TBBS_SEPARATOR)) return i;
    }
    // A separator keeps the id it was given (a control's placeholder).
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons_[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

UINT CToolBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].id : 0;
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
    *rect = RECT{};
    if (index < 0 || index >= GetCount()) return;
    const bool horizontal = GetDockBarId() != AFX_IDW_DOCKBAR_LEFT && GetDockBarId() != AFX_IDW_DOCKBAR_RIGHT;
    int at = kGripper + kBorder;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = buttons_[static_cast<std::size_t>(i)];
        const bool separator = b.style & TBBS_SEPARATOR;
        // A wide separator (a control's place) keeps its size; thin ones turn with the bar.
        const int along = separator ? (horizontal || b.width > kSeparator ? b.width : kSeparator) : buttonWidth_;
        const int size = horizontal ? along : (separator && b.width <= kSeparator ? kSeparator : buttonHeight_);
        if (i == index) {
            if (horizontal) {
                *rect = RECT{at, kBorder, at + along, kBorder + buttonHeight_};
            } else {
                *rect = RECT{kBorder, at, kBorder + (separator && b.width > kSeparator ? b.width : buttonWidth_), at + size};
            }
            return;
        }
        at += horizontal ? along : size;
    }
}

UINT CToolBar::GetButtonStyle(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
    if (index < 0 || index >= GetCount()) return;
    UINT& current = buttons_[static_cast<std::size_t>(index)].style;
    const bool shape = (current ^ style) & TBBS_SEPARATOR;
    current = style;
    // A state change only repaints; the bar's size stays.
    if (shape) {
        Relayout();
    } else if (impl() && impl()->widget) {
        impl()->widget->update();
    }
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    Button& b = buttons_[static_cast<std::size_t>(index)];
    b.id = id;
    b.style = style;
    if (style & TBBS_SEPARATOR) b.width = std::max(0, width);
    Relayout();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& width) const {
    id = GetItemID(index);
    style = GetButtonStyle(index);
    width = index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].width : 0;
}

void CToolBar::SetButtonText(int index, std::string_view text) {
    if (index < 0 || index >= GetCount()) return;
    buttons_[static_cast<std::size_t>(index)].label = std::string(text);
    if (impl() && impl()->widget) impl()->widget->update();
}

BOOL CToolBar::ClickButton(UINT id) {
    const int i = CommandToIndex(id);
    if (i < 0 || (GetButtonStyle(i) & (TBBS_SEPARATOR | TBBS_DISABLED)) || !frame_ || !frame_->m_hWnd) return FALSE;
    frame_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
}

namespace {
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* bar = nullptr;
    bool changed = false;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        Apply(TBBS_DISABLED, !on);
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        Apply(TBBS_CHECKED, check == 1);
        Apply(TBBS_INDETERMINATE, check == 2);
    }

private:
    void Apply(UINT flag, bool on) {
        const int i = static_cast<int>(m_nIndex);
        const UINT style = bar->GetButtonStyle(i);
        const UINT next = on ? (style | flag) : (style & ~flag);
        if (next != style) {
            bar->SetButtonStyle(i, next);
            changed = true;
        }
    }
};
}  // namespace

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = buttons_[static_cast<std::size_t>(i)];
        if (b.style & TBBS_SEPARATOR) continue;
        CToolCmdUI ui;
        ui.bar = this;
        ui.m_pOther = this;
        ui.m_nID = b.id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

SIZE CToolBar::CalcFixedLayout(BOOL, BOOL) {
    if (GetCount() == 0) return SIZE{kGripper + 2 * kBorder, buttonHeight_ + 2 * kBorder};
    RECT last;
    GetItemRect(GetCount() - 1, &last);
    const bool horizontal = GetDockBarId() != AFX_IDW_DOCKBAR_LEFT && GetDockBarId() != AFX_IDW_DOCKBAR_RIGHT;
    if (horizontal) return SIZE{last.right + kBorder, buttonHeight_ + 2 * kBorder};
    int width = buttonWidth_;
    for (int i = 0; i < GetCount(); ++i) {
        RECT r;
        GetItemRect(i, &r);
        width = std::max(width, static_cast<int>(r.right - r.left));
    }
    return SIZE{width + 2 * kBorder, last.bottom + kBorder};
}

void CToolBar::Relayout() {
    if (!impl() || !impl()->widget) return;
    if (frame_ && !IsFloating()) {
        frame_->RecalcLayout();
    } else {
        const SIZE s = CalcFixedLayout(FALSE, TRUE);
        impl()->widget->resize(s.cx, s.cy);
        if (QWidget* w = impl()->widget->window(); w && w != impl()->widget && IsFloating()) w->resize(s.cx, s.cy);
    }
    impl()->widget->update();
}

// ---- status bar

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateBar(parent, style, id, true); }

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids[i];
        if (p.id == ID_SEPARATOR) {
            p.style = SBPS_NOBORDERS | SBPS_STRETCH;
            p.text = plat::LoadString(kIdleMessage);
        } else {
            // An indicator without a string is not made.
            if (!plat::LoadString(p.id, &p.text)) return FALSE;
            p.width = GetTextExtent(p.text).cx;
        }
        panes_.push_back(std::move(p));
    }
    Relayout();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (panes_[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].id : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    Pane& p = panes_[static_cast<std::size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = std::max(0, width);
    Relayout();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    id = 0;
    style = 0;
    width = 0;
    if (index < 0 || index >= GetCount()) return;
    const Pane& p = panes_[static_cast<std::size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (index < 0 || index >= GetCount()) return;
    panes_[static_cast<std::size_t>(index)].style = style;
    Relayout();
}

BOOL CStatusBar::SetPaneText(int index, std::string_view text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    panes_[static_cast<std::size_t>(index)].text = std::string(text);
    if (update && impl() && impl()->widget) impl()->widget->update();
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].text : std::string();
}

SIZE CStatusBar::GetTextExtent(std::string_view text) const {
    const QFontMetrics metrics(BarFont());
    return SIZE{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

namespace {
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        const int i = static_cast<int>(m_nIndex);
        const UINT style = bar->GetPaneStyle(i);
        const UINT next = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        if (next != style) bar->SetPaneStyle(i, next);
    }
    void SetText(std::string_view text) override {
        CCmdUI::SetText(text);
        bar->SetPaneText(static_cast<int>(m_nIndex), text);
    }
};
}  // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    for (int i = 0; i < GetCount(); ++i) {
        if (panes_[static_cast<std::size_t>(i)].id == ID_SEPARATOR) continue;
        CStatusCmdUI ui;
        ui.bar = this;
        ui.m_pOther = this;
        ui.m_nID = panes_[static_cast<std::size_t>(i)].id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

void CStatusBar::Relayout() {
    if (impl() && impl()->widget) impl()->widget->update();
}

// ---- frame

CFrameWnd::CFrameWnd() : frame_(std::make_unique<Impl>()) {}

CFrameWnd::~CFrameWnd() {
    DestroyWindow();
    // Bars that outlive the frame no longer report to it.
    for (CControlBar* bar : frame_->bars) bar->frame_ = nullptr;
    frame_->bars.clear();
    ownedView_.reset();
    if (plat::gui_detail::MenuNode* node = plat::gui_detail::NodeOf(m_hMenuDefault); node && !node->parent) {
        node->barOwner = nullptr;
        CMenu menu;
        menu.Attach(m_hMenuDefault);
        menu.DestroyMenu();
    }
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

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
    plat::EnsureGuiApplication();
    InstallMenuBarHandler();
    CREATESTRUCT cs;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    if (cs.cx <= 0 || cs.cy <= 0) {
        cs.cx = 800;
        cs.cy = 600;
    }
    cs.style = style;
    cs.lpszName = std::string(title);
    if (!PreCreateWindow(cs)) return FALSE;
    auto impl = std::make_unique<FrameWndImpl>(this);
    auto* widget = new FrameWidget(this);
    impl->widget = widget;
    impl->client = new QWidget(widget);
    widget->setWindowTitle(ToQString(cs.lpszName));
    widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    Attach(std::move(impl), parent, id);
    if (m_hMenuDefault) SetMenu(m_hMenuDefault);
    frame_->idle = std::make_unique<QTimer>();
    frame_->idle->setInterval(200);
    HWND self = m_hWnd;
    QObject::connect(frame_->idle.get(), &QTimer::timeout, [self] {
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(self));
        if (frame && frame->IsWindowVisible()) frame->UpdateCmdUIs();
    });
    frame_->idle->start();
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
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

CMenu* CFrameWnd::GetMenu() const { return CMenu::FromHandle(frame_->menu); }

BOOL CFrameWnd::SetMenu(CMenu* menu) { return SetMenu(menu ? menu->m_hMenu : nullptr); }

BOOL CFrameWnd::SetMenu(HMENU menu) {
    if (!impl() || !impl()->widget) return FALSE;
    plat::gui_detail::MenuNode* node = plat::gui_detail::NodeOf(menu);
    if (menu && (!node || node->parent)) return FALSE;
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
    frame_->menuBar->setVisible(frame_->menu != nullptr);
}

CDocument* CFrameWnd::GetActiveDocument() const { return activeView_ ? activeView_->GetDocument() : nullptr; }

void CFrameWnd::AttachBar(CControlBar* bar, bool statusBar) {
    frame_->bars.push_back(bar);
    if (statusBar) {
        frame_->statusBar = static_cast<CStatusBar*>(bar);
        return;
    }
    // A new bar stands at its side in a row of its own until it is docked.
    const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    const UINT area = (align & CBRS_ALIGN_LEFT) ? AFX_IDW_DOCKBAR_LEFT
                      : (align & CBRS_ALIGN_RIGHT) ? AFX_IDW_DOCKBAR_RIGHT
                      : (align & CBRS_ALIGN_BOTTOM) && !(align & CBRS_ALIGN_TOP) ? AFX_IDW_DOCKBAR_BOTTOM
                                                                                  : AFX_IDW_DOCKBAR_TOP;
    bar->dockBarId_ = area;
    frame_->AreaOf(area)->rows.push_back(Impl::Row{{bar}});
    frame_->offsets[bar] = 0;
}

void CFrameWnd::DetachBar(CControlBar* bar) {
    frame_->Remove(bar);
    frame_->bars.erase(std::remove(frame_->bars.begin(), frame_->bars.end(), bar), frame_->bars.end());
    frame_->offsets.erase(bar);
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end()) {
        if (QWidget* w = it->second.data()) {
            w->hide();
            w->deleteLater();
        }
        frame_->floating.erase(it);
    }
    if (frame_->statusBar == bar) frame_->statusBar = nullptr;
    bar->frame_ = nullptr;
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    for (CControlBar* bar : frame_->bars) {
        if (bar->GetDlgCtrlID() == static_cast<int>(id)) return bar;
    }
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
    if (!bar || bar->frame_ != this || bar == frame_->statusBar || !impl() || !impl()->widget) return;
    if (dockBarId == 0) {
        const DWORD allowed = bar->GetEnabledAlignment() & (dockStyle_ ? dockStyle_ : CBRS_ALIGN_ANY);
        dockBarId = (allowed & CBRS_ALIGN_TOP) ? AFX_IDW_DOCKBAR_TOP
                    : (allowed & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                    : (allowed & CBRS_ALIGN_LEFT) ? AFX_IDW_DOCKBAR_LEFT
                    : (allowed & CBRS_ALIGN_RIGHT) ? AFX_IDW_DOCKBAR_RIGHT
                                                   : AFX_IDW_DOCKBAR_TOP;
    }
    Impl::Area* area = frame_->AreaOf(dockBarId);
    if (!area) return;
    RecalcLayout();
    // Leave the floating window or the old place.
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end()) {
        QWidget* window = it->second.data();
        frame_->floating.erase(it);
        bar->impl()->widget->setParent(impl()->widget);
        if (window) window->deleteLater();
    }
    frame_->Remove(bar);
    bar->dockBarId_ = dockBarId;
    // The bar's alignment style follows the side it stands on.
    const DWORD side = dockBarId == AFX_IDW_DOCKBAR_TOP ? CBRS_ALIGN_TOP
                       : dockBarId == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM
                       : dockBarId == AFX_IDW_DOCKBAR_LEFT ? CBRS_ALIGN_LEFT
                                                           : CBRS_ALIGN_RIGHT;
    bar->barStyle_ = (bar->barStyle_ & ~CBRS_ALIGN_ANY) | side;
    const bool visible = bar->impl()->widget && !bar->impl()->widget->isHidden();
    if (bar->impl()->widget) bar->impl()->widget->setVisible(visible || true);
    if (!rect) {
        area->rows.push_back(Impl::Row{{bar}});
        frame_->offsets[bar] = 0;
        RecalcLayout();
        return;
    }
    // The rectangle is in screen coordinates: find the row by its top, the place by its left.
    QPoint origin = impl()->widget->mapToGlobal(QPoint(area->rect.left, area->rect.top));
    const int across = area->horizontal ? rect->top - origin.y() : rect->left - origin.x();
    const int along = std::max(0, area->horizontal ? rect->left - origin.x() : rect->top - origin.y());
    int start = 0;
    std::size_t rowIndex = area->rows.size();
    bool inRow = false;
    for (std::size_t r = 0; r < area->rows.size(); ++r) {
        int thickness = 0;
        for (CControlBar* b : area->rows[r].bars) {
            const SIZE s = b->CalcFixedLayout(FALSE, area->horizontal);
            thickness = std::max(thickness, static_cast<int>(area->horizontal ? s.cy : s.cx));
        }
        if (across < start) {
            rowIndex = r;
            break;
        }
        if (across < start + thickness) {
            rowIndex = r;
            inRow = true;
            break;
        }
        start += thickness;
    }
    if (!inRow) area->rows.insert(area->rows.begin() + static_cast<std::ptrdiff_t>(rowIndex), Impl::Row{});
    area->rows[rowIndex].bars.push_back(bar);
    frame_->offsets[bar] = along;
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, POINT point, DWORD) {
    if (!bar || bar->frame_ != this || bar == frame_->statusBar || !bar->impl() || !bar->impl()->widget) return;
    frame_->Remove(bar);
    bar->dockBarId_ = 0;
    QWidget* window = nullptr;
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end() && it->second) {
        window = it->second.data();
    } else {
        window = new QWidget(impl()->widget, Qt::Tool);
        frame_->floating[bar] = window;
        bar->impl()->widget->setParent(window);
    }
    window->setWindowTitle(ToQString(bar->GetWindowText()));
    const SIZE s = bar->CalcFixedLayout(FALSE, TRUE);
    bar->impl()->widget->setGeometry(0, 0, s.cx, s.cy);
    bar->impl()->widget->show();
    window->resize(s.cx, s.cy);
    window->move(point.x, point.y);
    if (IsWindowVisible()) window->show();
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->impl() || !bar->impl()->widget) return;
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end()) {
        if (QWidget* window = it->second.data()) window->setVisible(show != FALSE);
    }
    bar->impl()->widget->setVisible(show != FALSE);
    RecalcLayout();
}

void CFrameWnd::GetDockAreaRect(UINT dockBarId, RECT* rect) const {
    *rect = RECT{};
    Impl::Area* area = frame_->AreaOf(dockBarId);
    if (!area || !impl() || !impl()->widget) return;
    const QPoint origin = impl()->widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{area->rect.left + origin.x(), area->rect.top + origin.y(), area->rect.right + origin.x(), area->rect.bottom + origin.y()};
}

void CFrameWnd::GetViewRect(RECT* rect) const { *rect = frame_->viewRect; }

void CFrameWnd::RecalcLayout(BOOL) {
    if (!impl() || !impl()->widget) return;
    QWidget* window = impl()->widget;
    const int width = window->width(), height = window->height();
    int top = 0, bottom = height, left = 0, right = width;
    if (frame_->menuBar && frame_->menu) {
        const int h = frame_->menuBar->sizeHint().height();
        frame_->menuBar->setGeometry(0, 0, width, h);
        top = h;
    }
    if (CStatusBar* status = frame_->statusBar; status && status->impl() && status->impl()->widget && !status->impl()->widget->isHidden()) {
        const int h = QFontMetrics(BarFont()).height() + 8;
        status->impl()->widget->setGeometry(0, height - h, width, h);
        bottom -= h;
    }
    auto isShown = [](CControlBar* b) { return b->impl() && b->impl()->widget && !b->impl()->widget->isHidden(); };
    // Rows of one area: each row as thick as its thickest bar; bars at their places, pushed
    // along when they would overlap.
    auto place = [&](Impl::Area& area, int from, int extent, bool reverse) -> int {
        int used = 0;
        for (Impl::Row& row : area.rows) {
            std::vector<CControlBar*> bars;
            for (CControlBar* b : row.bars) {
                if (isShown(b)) bars.push_back(b);
            }
            std::stable_sort(bars.begin(), bars.end(), [&](CControlBar* a, CControlBar* b) { return frame_->offsets[a] < frame_->offsets[b]; });
            int thickness = 0;
            for (CControlBar* b : bars) {
                const SIZE s = b->CalcFixedLayout(FALSE, area.horizontal);
                thickness = std::max(thickness, static_cast<int>(area.horizontal ? s.cy : s.cx));
            }
            int at = 0;
            for (CControlBar* b : bars) {
                const SIZE s = b->CalcFixedLayout(FALSE, area.horizontal);
                at = std::max(at, frame_->offsets[b]);
                const int a = reverse ? from - used - thickness : from + used;
                if (area.horizontal) {
                    b->impl()->widget->setGeometry(at, a, s.cx, s.cy);
                } else {
                    b->impl()->widget->setGeometry(a, extent + at, s.cx, s.cy);
                }
                at += area.horizontal ? s.cx : s.cy;
            }
            used += thickness;
        }
        return used;
    };
    Impl::Area& topArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_TOP);
    const int topUsed = place(topArea, top, 0, false);
    topArea.rect = RECT{0, top, width, top + topUsed};
    top += topUsed;
    Impl::Area& bottomArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_BOTTOM);
    const int bottomUsed = place(bottomArea, bottom, 0, true);
    bottomArea.rect = RECT{0, bottom - bottomUsed, width, bottom};
    bottom -= bottomUsed;
    Impl::Area& leftArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_LEFT);
    const int leftUsed = place(leftArea, left, top, false);
    leftArea.rect = RECT{left, top, left + leftUsed, bottom};
    left += leftUsed;
    Impl::Area& rightArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_RIGHT);
    const int rightUsed = place(rightArea, right, top, true);
    rightArea.rect = RECT{right - rightUsed, top, right, bottom};
    right -= rightUsed;
    frame_->viewRect = RECT{left, top, std::max(left, right), std::max(top, bottom)};
    auto* fimpl = static_cast<FrameWndImpl*>(impl());
    if (fimpl->client) {
        fimpl->client->setGeometry(ToQRect(frame_->viewRect));
        if (activeView_ && activeView_->impl()) activeView_->MoveWindow(0, 0, right - left, bottom - top, TRUE);
    }
}

void CFrameWnd::SetMessageText(std::string_view text) {
    if (frame_->statusBar && frame_->statusBar->GetCount() > 0) frame_->statusBar->SetPaneText(0, text);
}

void CFrameWnd::UpdateCmdUIs() {
    const std::vector<CControlBar*> bars = frame_->bars;
    for (CControlBar* bar : bars) {
        if (std::find(frame_->bars.begin(), frame_->bars.end(), bar) != frame_->bars.end()) bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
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
    const UINT id = plat::FindAccelerator(m_hAccelTable, virtualKey, modifiers);
    if (id == 0) return FALSE;
    // An accelerator of an unavailable command is swallowed, as for a grayed menu item.
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(this, m_bAutoMenuEnable);
    if (ui.m_bEnabled) SendMessage(WM_COMMAND, MAKEWPARAM(id, 1), 0);
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    BYTE modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0 || msg->message == WM_SYSKEYDOWN) modifiers |= FALT;
    // F10 arrives as a system key without Alt.
    if (msg->wParam == VK_F10 && GetKeyState(VK_MENU) >= 0) modifiers &= static_cast<BYTE>(~FALT);
    return TranslateAccelerator(static_cast<UINT>(msg->wParam), modifiers);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP) {
        if (CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam))) OnInitMenuPopup(popup, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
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
    for (int i = popup->GetMenuItemCount() - 1; i > first; --i) {
        const UINT id = popup->GetMenuItemID(i);
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
    }
    const std::vector<std::string>& files = app->GetRecentFiles();
    for (std::size_t n = 0; n < files.size(); ++n) {
        std::string text = "&" + std::to_string(n + 1) + " ";
        for (char c : files[n]) text += c == '&' ? std::string("&&") : std::string(1, c);
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(n);
        if (n == 0) {
            popup->ModifyMenu(static_cast<UINT>(first), MF_BYPOSITION | MF_STRING, id, text);
        } else {
            popup->InsertMenu(static_cast<UINT>(first) + static_cast<UINT>(n), MF_BYPOSITION | MF_STRING, id, text);
        }
    }
}
}  // namespace

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    if (sysMenu || !popup) return;
    FillRecentFiles(popup);
    const HMENU handle = popup->m_hMenu;
    // The updates may change the menu (items added or removed): count again each time.
    for (int i = 0; CMenu::FromHandle(handle) && i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        if (id == 0 || id == kMenuError) continue;
        CMenuCmdUI ui;
        ui.m_pMenu = popup;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(this, m_bAutoMenuEnable);
    }
}

void CFrameWnd::AdoptView(std::unique_ptr<CView> view) {
    ownedView_ = std::move(view);
    activeView_ = ownedView_.get();
    RecalcLayout();
}
