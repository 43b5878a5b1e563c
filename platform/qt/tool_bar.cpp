// Tool bars: buttons by command id with their artwork, tool tips and fly-by texts, controls
// placed over wide separators, and the gripper that docks or floats the bar.
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "platform/gui/frame_wnd.h"
#include "platform/gui/resources.h"
#include "platform/qt/frame_wnd_impl.h"
#include "platform/text.h"

using namespace plat::gui_detail;

namespace {

// Keeps a tool bar's list of buttons, lays them out along the bar, and draws and operates them
// through a Qt widget. GetItemRect is the shared geometry: painting, hit testing and the bar's own
// size all come from it. Edits to the list end in Relayout, which lets the frame or the floating
// window adapt. A press and release on the same button goes through ClickButton to the frame as
// WM_COMMAND, while OnUpdateCmdUI brings enabled and checked states back as style bits. A drag
// that starts on the gripper ends in docking or floating instead.
constexpr int kGripper = 8;
constexpr int kSeparator = 8;
constexpr int kBorder = 2;

// A command's string holds the fly-by text, a newline, then the tool tip: "Save the file\nSave"
// gives "Save". Without a newline there is no tip. FlyBy uses the other half.
std::string TooltipOf(UINT id) {
    const std::string text = plat::LoadString(id);
    const std::size_t nl = text.find('\n');
    return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

// The widget of a toolbar: draws its buttons, turns presses into commands and a drag of the
// gripper into docking or floating.
class ToolBarWidget : public BarWidget {
public:
    // Without mouse tracking Qt reports moves only while a button is held, and hover_ would not
    // follow the mouse.
    explicit ToolBarWidget(CToolBar* bar) : bar_(bar) { setMouseTracking(true); }
    // After this the widget may still receive events; the handlers test bar_ and leave the bar
    // alone.
    void Detach() override { bar_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        if (!bar_) return;
        p.setFont(BarFont());
        // The widget's shape decides only how the gripper and the thin separators are drawn; item
        // positions come from GetItemRect, which goes by the dock bar.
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
                // A separator wider than kSeparator is the place of a control, so no line is drawn
                // there.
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
            // Checked and indeterminate look the same, and their colour wins over the pressed one.
            if (checked || i == pressed_) {
                p.fillRect(q.adjusted(1, 1, -1, -1), checked ? QColor(220, 230, 245) : QColor(200, 210, 230));
                p.setPen(QColor(105, 105, 105));
                p.drawRect(q.adjusted(0, 0, -1, -1));
            } else if (i == hover_ && !(b.style & TBBS_DISABLED)) {
                p.setPen(QColor(160, 160, 160));
                p.drawRect(q.adjusted(0, 0, -1, -1));
            }
            const BitmapTemplate* bitmap =
                bar_->GetBitmapId() ? plat::FindBitmapTemplate(bar_->GetBitmapId()) : nullptr;
            if (bitmap && b.image >= 0) {
                // The button face colour of the artwork is transparent; a disabled button is grey.
                const int w = q.width() - 7, h = q.height() - 7;
                // LoadToolBar makes a button 7 pixels larger than its picture both ways. A 16 by
                // 15 picture gets a 23 by 22 button, with 4 pixels left, 3 above, 3 right and 4
                // below.
                const int ox = q.left() + 4, oy = q.top() + 3;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // The pictures lie side by side in one bitmap: with w = 16, image 2 starts
                        // at column 32.
                        const COLORREF c = plat::BitmapPixel(*bitmap, b.image * w + x, y);
                        if (c == RGB(192, 192, 192)) continue;
                        const bool disabled = b.style & TBBS_DISABLED;
                        p.setPen(disabled ? QColor(160, 160, 160)
                                          : QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
                        // White pixels are left out of a disabled button; painted grey like the
                        // rest, they would blur the picture's outline.
                        if (!disabled || c != RGB(255, 255, 255)) p.drawPoint(ox + x, oy + y);
                    }
                }
                // A button with artwork does not show its label.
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
                // Over a gap, or a button without a tip, an earlier tip must not linger.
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
        // The gripper is the first 8 pixels along the bar. The press only sets a flag; where the
        // bar goes is settled on release.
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
        // Acting only when the item changes avoids a repaint and a new status text for every pixel
        // of movement.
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
        // With no button under the mouse the frame's idle message comes back.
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
        // Cleared before the click, because ClickButton sends the command synchronously and its
        // handler may change the bar.
        pressed_ = -1;
        update();
        // Releasing the mouse away from the pressed button cancels the click. The match with Hit
        // also proves the index still names a button.
        if (i >= 0 && i == Hit(e->position().toPoint())) bar_->ClickButton(bar_->GetItemID(i));
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        // A double click on a floating bar docks it again.
        if (bar_ && bar_->IsFloating() && bar_->GetDockingFrame())
            bar_->GetDockingFrame()->DockControlBar(bar_);
    }

private:
    // Separators and the gripper give -1, as does a detached bar, whose loop ends at once.
    int Hit(QPoint p) const {
        for (int i = 0; bar_ && i < bar_->GetCount(); ++i) {
            if (bar_->GetButton(i).style & TBBS_SEPARATOR) continue;
            RECT r;
            bar_->GetItemRect(i, &r);
            if (ToQRect(r).contains(p)) return i;
        }
        return -1;
    }
    // Tries the dock areas in the order top, left, bottom, right, and the first enabled one near
    // the drop point takes the bar. If none does, the bar floats at that point.
    void Drop(QPoint global) {
        CFrameWnd* frame = bar_->GetDockingFrame();
        if (!frame) return;
        const UINT ids[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_BOTTOM,
                             AFX_IDW_DOCKBAR_RIGHT};
        for (UINT id : ids) {
            const DWORD align = id == AFX_IDW_DOCKBAR_TOP      ? CBRS_ALIGN_TOP
                                : id == AFX_IDW_DOCKBAR_LEFT   ? CBRS_ALIGN_LEFT
                                : id == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM
                                                               : CBRS_ALIGN_RIGHT;
            if (!(bar_->GetEnabledAlignment() & align)) continue;
            RECT area;
            frame->GetDockAreaRect(id, &area);
            // An empty area still takes a bar dropped near its edge.
            QRect q = ToQRect(area).adjusted(-12, -12, 12, 12);
            if (q.contains(global)) {
                // The bar asks for a place with its top left corner at the mouse and its present
                // size.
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

}  // namespace

BarWidget* plat::gui_detail::MakeToolBarWidget(CToolBar* bar) {
    return new ToolBarWidget(bar);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateBar(parent, style, id, false);
}

// An unknown resource id returns before anything is changed, so the old buttons survive a failed
// load.
BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const ToolBarTemplate* t = plat::FindToolBarTemplate(resourceId);
    if (!t) return FALSE;
    // The paint code subtracts the same 7 to get the picture size back, so the two must change
    // together.
    buttonWidth_ = t->buttonWidth + 7;
    buttonHeight_ = t->buttonHeight + 7;
    buttons_.clear();
    bitmapId_ = t->bitmapId;
    int image = 0;
    for (std::size_t i = 0; i < t->buttons.size(); ++i) {
        const int at = AddButton(t->buttons[i], t->buttons[i] == 0 ? TBBS_SEPARATOR : TBBS_BUTTON,
                                 i < t->labels.size() ? std::string_view(t->labels[i]) : std::string_view());
        // Only real buttons use up a picture: ids 5, 0, 6 give image 0 to the first and image 1 to
        // the third.
        if (t->buttons[i] != 0 && bitmapId_) buttons_[static_cast<std::size_t>(at)].image = image++;
    }
    return TRUE;
}

// Null ids, or an id of 0, make thin separators. They serve as blank slots that SetButtonInfo can
// fill in later.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    buttons_.clear();
    for (int i = 0; i < count; ++i) AddButton(ids ? ids[i] : 0, ids && ids[i] ? TBBS_BUTTON : TBBS_SEPARATOR);
    return TRUE;
}

int CToolBar::AddButton(UINT id, UINT style, std::string_view label) {
    Button b;
    // A separator starts with id 0; only SetButtonInfo gives it one.
    b.id = (style & TBBS_SEPARATOR) ? 0 : id;
    b.style = style;
    b.width = (style & TBBS_SEPARATOR) ? kSeparator : 0;
    b.tooltip = TooltipOf(id);
    // With no label given, the first 4 bytes of the tool tip stand in.
    b.label =
        label.empty() ? b.tooltip.substr(0, std::min<std::size_t>(b.tooltip.size(), 4)) : std::string(label);
    // Never cut a double-byte character in two.
    while (!b.label.empty() && label.empty()) {
        // Walks the shortened label by whole characters. With lengths 1, 2, 2 cut to 4 bytes, i
        // runs 0, 1, 3, 5 and passes the end, so the label shrinks to last = 3. The next round
        // ends exactly and leaves the loop.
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

// Two passes let a real button win over a separator with the same id, even when the separator
// comes first.
int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons_[static_cast<std::size_t>(i)].id == id &&
            !(buttons_[static_cast<std::size_t>(i)].style & TBBS_SEPARATOR))
            return i;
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

// Adds up the sizes of the items before this one; a bad index leaves an empty rectangle. On a
// horizontal bar with 23 pixel buttons, a button, a thin separator and a button span 10 to 33, 33
// to 41 and 41 to 64.
void CToolBar::GetItemRect(int index, RECT* rect) const {
    *rect = RECT{};
    if (index < 0 || index >= GetCount()) return;
    const bool horizontal = GetDockBarId() != AFX_IDW_DOCKBAR_LEFT && GetDockBarId() != AFX_IDW_DOCKBAR_RIGHT;
    int at = kGripper + kBorder;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = buttons_[static_cast<std::size_t>(i)];
        const bool separator = b.style & TBBS_SEPARATOR;
        // A wide separator (a control's place) keeps its size; thin ones turn with the bar.
        const int along =
            separator ? (horizontal || b.width > kSeparator ? b.width : kSeparator) : buttonWidth_;
        // Down a vertical bar a wide separator takes one button height, and its own width counts
        // across the bar instead.
        const int size =
            horizontal ? along : (separator && b.width <= kSeparator ? kSeparator : buttonHeight_);
        if (i == index) {
            if (horizontal) {
                *rect = RECT{at, kBorder, at + along, kBorder + buttonHeight_};
            } else {
                *rect =
                    RECT{kBorder, at, kBorder + (separator && b.width > kSeparator ? b.width : buttonWidth_),
                         at + size};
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
    // The exclusive or leaves the separator bit set only if the old and new styles differ in it.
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
    // Only a separator uses the width: 100 reserves 100 pixels for a control, and a negative value
    // becomes 0. For a button the argument is ignored, since buttons share one width.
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

// Refuses an unknown id, a separator, a disabled button or a bar without a live frame window. TRUE
// means the command was sent, not that a handler acted on it.
BOOL CToolBar::ClickButton(UINT id) {
    const int i = CommandToIndex(id);
    if (i < 0 || (GetButtonStyle(i) & (TBBS_SEPARATOR | TBBS_DISABLED)) || !frame_ || !frame_->m_hWnd)
        return FALSE;
    frame_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
}

namespace {
// Passed to the command's update handler, whose Enable and SetCheck calls end up as style bits of
// the button at m_nIndex.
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
        // Both bits are set on each call, so going from 1 to 2 clears the checked bit as well.
        Apply(TBBS_INDETERMINATE, check == 2);
    }

private:
    void Apply(UINT flag, bool on) {
        const int i = static_cast<int>(m_nIndex);
        const UINT style = bar->GetButtonStyle(i);
        const UINT next = on ? (style | flag) : (style & ~flag);
        // Updates may run often; skipping an unchanged style avoids needless repaints.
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
        // Everything needed from b is copied before DoUpdate, since a handler that adds buttons
        // could move the vector's storage.
        ui.m_nID = b.id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

SIZE CToolBar::CalcFixedLayout(BOOL, BOOL) {
    // An empty bar still has its gripper and borders, 8 + 2 * 2 = 12 pixels, so it can be grabbed.
    if (GetCount() == 0) return SIZE{kGripper + 2 * kBorder, buttonHeight_ + 2 * kBorder};
    RECT last;
    GetItemRect(GetCount() - 1, &last);
    const bool horizontal = GetDockBarId() != AFX_IDW_DOCKBAR_LEFT && GetDockBarId() != AFX_IDW_DOCKBAR_RIGHT;
    // The last item's right edge already includes the gripper and the first border. Two 23 pixel
    // buttons end at 56 and make a bar 58 wide.
    if (horizontal) return SIZE{last.right + kBorder, buttonHeight_ + 2 * kBorder};
    // A control's wide separator can be broader than the buttons, so the widest item sets the
    // width of a vertical bar.
    int width = buttonWidth_;
    for (int i = 0; i < GetCount(); ++i) {
        RECT r;
        GetItemRect(i, &r);
        width = std::max(width, static_cast<int>(r.right - r.left));
    }
    return SIZE{width + 2 * kBorder, last.bottom + kBorder};
}

void CToolBar::Relayout() {
    // Before the widget exists there is nothing to size, so buttons may be added ahead of
    // creation.
    if (!impl() || !impl()->widget) return;
    // A docked bar shares its space with others, so the frame lays everything out; otherwise the
    // bar sizes itself.
    if (frame_ && !IsFloating()) {
        frame_->RecalcLayout();
    } else {
        const SIZE s = CalcFixedLayout(FALSE, TRUE);
        impl()->widget->resize(s.cx, s.cy);
        // When floating, the surrounding window must follow the bar. The IsFloating test keeps a
        // bar that merely has no frame from resizing the window it sits in.
        if (QWidget* w = impl()->widget->window(); w && w != impl()->widget && IsFloating())
            w->resize(s.cx, s.cy);
    }
    impl()->widget->update();
}
