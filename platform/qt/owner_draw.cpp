// Owner-drawn combo boxes, list boxes and statics: each item (a combo's selection field, a
// static's whole area) is painted by the control's DrawItem through a raster DC on an image of
// the item's size.
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/gui/owner_drawn_static.h"
#include "platform/qt/raster_dc.h"
#include "platform/qt/wnd_impl.h"

namespace plat::gui_detail {
namespace {

// Dynamic properties on the Qt widget hold the heights: SetHeight writes them, GetHeight and the
// delegate's sizeHint read them back. An unset property converts to 0, so 0 means that no height
// was chosen.
constexpr char kItemHeight[] = "mvxItemHeight";
constexpr char kFieldHeight[] = "mvxFieldHeight";

// Paints one item of the control `self` at `area` of the painter.
void PaintItem(QPainter* painter, HWND self, const QRect& area, int index, bool selected, bool field) {
    // The handle is looked up again at each paint. If it gives no window, the three casts below
    // give null as well, so the one test after them covers that case too.
    CWnd* wnd = CWnd::FromHandle(self);
    auto* combo = dynamic_cast<CComboBox*>(wnd);
    auto* list = dynamic_cast<CListBox*>(wnd);
    auto* label = dynamic_cast<CStatic*>(wnd);
    if ((!combo && !list && !label) || area.isEmpty()) return;
    // The image has the item's size and its own origin, so DrawItem works from (0, 0) wherever the
    // item lies, and nothing it draws can spill over a neighbour.
    QImage image(area.size(), QImage::Format_RGB32);
    // A static lies on its dialog, so it starts from the dialog's background.
    const QWidget* widget = wnd->impl() ? wnd->impl()->widget.data() : nullptr;
    image.fill(label && widget ? widget->palette().color(QPalette::Window) : QColor(Qt::white));
    CRasterDC dc(&image);
    DRAWITEMSTRUCT item;
    item.CtlType = combo ? ODT_COMBOBOX : list ? ODT_LISTBOX : ODT_STATIC;
    item.CtlID = static_cast<UINT>(wnd->GetDlgCtrlID());
    // A combo with no selection has current index -1; DrawItem then sees item ID 0xFFFFFFFF and
    // must not use it as an index.
    item.itemID = index < 0 ? 0xFFFFFFFFu : static_cast<UINT>(index);
    item.itemState = (selected ? ODS_SELECTED : 0) | (field ? ODS_COMBOBOXEDIT : 0) |
                     (wnd->IsWindowEnabled() ? 0 : ODS_DISABLED);
    item.hwndItem = self;
    item.hDC = &dc;
    item.rcItem = RECT{0, 0, area.width(), area.height()};
    // Only a real row has item data. A static is painted with index 0 but has no rows, so it is
    // left out.
    if (index >= 0 && !label) item.itemData = combo ? combo->GetItemData(index) : list->GetItemData(index);
    if (combo) {
        combo->DrawItem(&item);
    } else if (list) {
        list->DrawItem(&item);
    } else if (CWnd* parent = label->GetParent()) {
        // A static has no drawing of its own: its parent paints it, as the system asks it to.
        parent->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
    // The item struct, the DC and the image are locals, so whoever draws must finish within the
    // call and keep no pointer to them. Only here does the result reach the widget.
    painter->drawImage(area.topLeft(), image);
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND self, QWidget* owner) : QStyledItemDelegate(owner), self_(self), owner_(owner) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        PaintItem(painter, self_, option.rect, index.row(), option.state & QStyle::State_Selected, false);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Read on every call, so a height set after the delegate was installed counts at the next
        // layout. Without one, the style's own height stays; the width is the style's in either
        // case.
        const int h = owner_->property(kItemHeight).toInt();
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (h > 0) size.setHeight(h);
        return size;
    }

private:
    HWND self_;
    QWidget* owner_;
};

// Paints a combo's selection field with DrawItem instead of the style's text.
class FieldPainter : public QObject {
public:
    // The delegate paints only the rows of the drop-down list; the closed combo paints itself, so
    // its field needs this event filter.
    explicit FieldPainter(HWND self, QObject* parent) : QObject(parent), self_(self) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || event->type() != QEvent::Paint) return false;
        QStylePainter painter(combo);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = true;
        // The style draws the frame and arrow first; the item then covers just the edit field
        // rectangle.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        PaintItem(&painter, self_, field, combo->currentIndex(), combo->hasFocus(), true);
        // True stops the event here; otherwise the combo's own painting would follow and cover the
        // item.
        return true;
    }

private:
    HWND self_;
};

// Paints a static with DrawItem instead of its text.
class StaticPainter : public QObject {
public:
    explicit StaticPainter(HWND self, QObject* parent) : QObject(parent), self_(self) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || event->type() != QEvent::Paint) return false;
        QPainter painter(label);
        PaintItem(&painter, self_, label->rect(), 0, false, false);
        return true;
    }

private:
    HWND self_;
};

}  // namespace

// Each delegate and filter has the widget as its parent, so Qt deletes it along with the widget.
// Widgets of other kinds are left as they are.
void InstallOwnerDraw(QWidget* widget, HWND self) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->installEventFilter(new StaticPainter(self, label));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setItemDelegate(new OwnerDrawDelegate(self, combo));
        combo->installEventFilter(new FieldPainter(self, combo));
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setItemDelegate(new OwnerDrawDelegate(self, list));
        // Lets the view take one size for all rows, which holds because a single height is stored
        // per list.
        list->setUniformItemSizes(true);
    }
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

namespace {
// Index -1 on a combo means the selection field; any other index sets the one height shared by all
// rows. For example, (-1, 20) stores 20 as the field height and makes the combo at least 26 high,
// while (3, 18) makes every row 18. Returns -1 without a widget or for a height above 65535.
int SetHeight(CWnd* wnd, int index, UINT height, bool combo) {
    QWidget* w = wnd->impl() ? wnd->impl()->widget.data() : nullptr;
    if (!w || height > 0xFFFF) return -1;
    w->setProperty(index < 0 && combo ? kFieldHeight : kItemHeight, static_cast<int>(height));
    if (index < 0 && combo) {
        w->setMinimumHeight(static_cast<int>(height) + 6);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A repaint alone would keep the old row positions; a new layout asks the delegate for
        // sizes again.
        list->doItemsLayout();
    }
    w->update();
    return 0;
}

int GetHeight(const CWnd* wnd, int index, bool combo) {
    const QWidget* w = wnd->impl() ? wnd->impl()->widget.data() : nullptr;
    if (!w) return -1;
    const int h = w->property(index < 0 && combo ? kFieldHeight : kItemHeight).toInt();
    // With no height stored, or 0, the answer comes from the font: a font height of 16 gives 18.
    return h > 0 ? h : w->fontMetrics().height() + 2;
}

void ForwardDraw(CWnd* control, UINT type, DRAWITEMSTRUCT* item) {
    // Not drawn by the control itself: its parent draws it, as the system would ask it to.
    item->CtlType = type;
    // SendMessage returns after the parent has handled the message, so the caller's struct stays
    // valid throughout. With no parent, the item keeps its plain background.
    if (CWnd* parent = control->GetParent())
        parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(control->GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(item));
}
}  // namespace

int CComboBox::SetItemHeight(int index, UINT height) {
    return SetHeight(this, index, height, true);
}
int CComboBox::GetItemHeight(int index) const {
    return GetHeight(this, index, true);
}
void CComboBox::DrawItem(DRAWITEMSTRUCT* item) {
    ForwardDraw(this, ODT_COMBOBOX, item);
}
int CListBox::SetItemHeight(int index, UINT height) {
    return SetHeight(this, index, height, false);
}
int CListBox::GetItemHeight(int index) const {
    return GetHeight(this, index, false);
}
void CListBox::DrawItem(DRAWITEMSTRUCT* item) {
    ForwardDraw(this, ODT_LISTBOX, item);
}
