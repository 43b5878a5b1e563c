// Combo boxes: drop-down lists, editable or not, sorted or in insertion order.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionComplex>
#include <algorithm>

#include "platform/gui/combo_drop_down.h"
#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

namespace {

// The graphs lay their combos out in character cells for a drop-down list whose arrow is a
// scroll bar wide and whose text starts next to the frame; the desktop styles' wider arrow and
// margins would clip an item such as " 1 ord" in a ten-cell combo.
class CompactComboStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control == CC_ComboBox && option != nullptr) {
            const QRect r = option->rect;
            const int arrow = std::clamp(r.height(), 10, 17);
            if (sub == SC_ComboBoxArrow) return QRect(r.right() - arrow, r.top() + 1, arrow, r.height() - 2);
            if (sub == SC_ComboBoxEditField)
                return QRect(r.left() + 2, r.top() + 1, std::max(0, r.width() - arrow - 4), r.height() - 2);
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
    // The list drops below the field (above it where the screen has no room), as a drop-down
    // list does on Windows. A list laid over the field to line its selection up with the field
    // is pushed off that line near the screen's top, and the item then under the pointer that
    // opened it, not the selection, is highlighted.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* ComboStyle() {
    static QStyle* style = [] {
        auto* s = new CompactComboStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

}  // namespace

QWidget* MakeComboBox(QWidget* parentWidget, DWORD style) {
    auto* c = new QComboBox(parentWidget);
    c->setStyle(ComboStyle());
    c->setEditable((style & 3) == CBS_DROPDOWN || (style & 3) == CBS_SIMPLE);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void ConnectComboBox(QWidget* widget, HWND self) {
    auto* c = qobject_cast<QComboBox*>(widget);
    if (!c) return;
    QObject::connect(c, &QComboBox::activated, [self] { NotifyCommand(self, CBN_SELCHANGE); });
    NotifyFocus(c, self, CBN_SETFOCUS, CBN_KILLFOCUS);
    if (c->isEditable()) {
        QObject::connect(c, &QComboBox::editTextChanged, [self] { NotifyCommand(self, CBN_EDITCHANGE); });
    }
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

int CComboBox::AddString(std::string_view text) {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    const QSignalBlocker block(c);
    const QString item = ToQString(text);
    if (style_ & CBS_SORT) {
        int at = 0;
        while (at < c->count() && QString::compare(c->itemText(at), item, Qt::CaseInsensitive) <= 0) ++at;
        c->insertItem(at, item);
        if (c->currentIndex() >= 0 && !c->isEditable() && c->count() == 1) c->setCurrentIndex(-1);
        return at;
    }
    c->addItem(item);
    // A new list has no selection until one is made.
    if (c->count() == 1) c->setCurrentIndex(-1);
    return c->count() - 1;
}

int CComboBox::InsertString(int index, std::string_view text) {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    if (index < 0 || index > c->count()) index = c->count();
    const QSignalBlocker block(c);
    const bool wasEmpty = c->count() == 0;
    c->insertItem(index, ToQString(text));
    if (wasEmpty) c->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(int index) {
    auto* c = As<QComboBox>(this);
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    const QSignalBlocker block(c);
    c->removeItem(index);
    return c->count();
}

void CComboBox::ResetContent() {
    if (auto* c = As<QComboBox>(this)) {
        const QSignalBlocker block(c);
        c->clear();
    }
}

int CComboBox::GetCount() const {
    auto* c = As<QComboBox>(this);
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    const int i = c->currentIndex();
    // An edited text that matches no item is no selection.
    if (i >= 0 && c->isEditable() && c->currentText() != c->itemText(i)) return CB_ERR;
    return i;
}

int CComboBox::SetCurSel(int index) {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    const QSignalBlocker block(c);
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

std::string CComboBox::GetLBText(int index) const {
    auto* c = As<QComboBox>(this);
    return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : std::string();
}

int CComboBox::FindStringExact(int startAfter, std::string_view text) const {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    const QString wanted = ToQString(text);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (QString::compare(c->itemText(i), wanted, Qt::CaseInsensitive) == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int startAfter, std::string_view text) {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    const QString prefix = ToQString(text);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (c->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) return SetCurSel(i);
    }
    return CB_ERR;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    auto* c = As<QComboBox>(this);
    if (!c || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(index).toULongLong());
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    auto* c = As<QComboBox>(this);
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    c->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

void CComboBox::SetDroppedWidth(int width) {
    if (auto* c = As<QComboBox>(this)) c->view()->setMinimumWidth(width);
}

namespace {
constexpr char kDroppedHeight[] = "mvxDroppedHeight";
}  // namespace

void CComboBox::SetDroppedHeight(int height) {
    auto* c = As<QComboBox>(this);
    if (!c) return;
    height = std::max(0, height);
    c->setProperty(kDroppedHeight, height);
    const int item = std::max(1, GetItemHeight(0) > 0 ? GetItemHeight(0) : c->fontMetrics().height() + 4);
    c->setMaxVisibleItems(std::max(1, height / item));
}

int CComboBox::GetDroppedHeight() const {
    auto* c = As<QComboBox>(this);
    return c ? c->property(kDroppedHeight).toInt() : 0;
}

int plat::DropDownAsUser(CComboBox& combo) {
    auto* c = As<QComboBox>(&combo);
    if (!c) return CB_ERR;
    c->showPopup();
    QAbstractItemView* list = c->view();
    // The pointer stays where it pressed the field, and the list highlights what it is over.
    const QPoint pressed = c->mapToGlobal(c->rect().center());
    const QPoint over = list->viewport()->mapFromGlobal(pressed);
    if (list->viewport()->rect().contains(over)) {
        QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(pressed), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    const int highlighted = list->currentIndex().isValid() ? list->currentIndex().row() : CB_ERR;
    c->hidePopup();
    return highlighted;
}

void CComboBox::Choose(int index) {
    if (SetCurSel(index) != CB_ERR) NotifyCommand(m_hWnd, CBN_SELCHANGE);
}
