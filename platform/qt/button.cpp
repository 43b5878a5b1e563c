// Push buttons, check boxes, radio buttons and group boxes.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

using namespace plat::gui_detail;

namespace {

// Radio buttons exclude each other within their group: from a button with WS_GROUP (or the
// first radio after another control) to the next such start, in creation order.
void UncheckGroupSiblings(CControl* radio) {
    // Both walks below rely on the order of the parent's direct children. With children label, A
    // (marked), B, C (marked), D and a click on D at index 4, the walk back stops at C, index 3,
    // and only C is unchecked.
    CWnd* parent = radio->GetParent();
    auto* self = As<QRadioButton>(radio);
    if (!parent || !self || !self->parentWidget()) return;
    const QList<QWidget*> siblings =
        self->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const int at = static_cast<int>(siblings.indexOf(self));
    auto startsGroup = [](QWidget* w) { return w->property("mvxGroupStart").toBool(); };
    int first = at;
    while (first > 0 && qobject_cast<QRadioButton*>(siblings[first]) && !startsGroup(siblings[first]) &&
           qobject_cast<QRadioButton*>(siblings[first - 1])) {
        --first;
    }
    // The first radio may carry the start mark itself, so the mark ends the walk only from the
    // second one on.
    for (int i = first; i < siblings.size(); ++i) {
        auto* r = qobject_cast<QRadioButton*>(siblings[i]);
        if (!r || (i > first && startsGroup(r))) break;
        // setChecked does not emit clicked, so the handler of ConnectButton is not entered again
        // for the siblings.
        if (r != self) r->setChecked(false);
    }
}

}  // namespace

namespace plat::gui_detail {

// Walks forward only, so the whole group comes back just when `first` is its start. Empty when
// `first` is null or no radio button.
std::vector<CWnd*> RadioGroup(CWnd* first) {
    std::vector<CWnd*> group;
    auto* self = first ? As<QRadioButton>(first) : nullptr;
    if (!self || !self->parentWidget()) return group;
    const QList<QWidget*> siblings =
        self->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = static_cast<int>(siblings.indexOf(self)); i < siblings.size(); ++i) {
        auto* r = qobject_cast<QRadioButton*>(siblings[i]);
        if (!r || (r != self && r->property("mvxGroupStart").toBool())) break;
        if (CWnd* wnd = WindowOfWidget(r)) group.push_back(wnd);
    }
    return group;
}

QWidget* MakePushButton(QWidget* parentWidget, const QString& label, DWORD style) {
    auto* b = new QPushButton(label, parentWidget);
    // Qt makes buttons in a dialog auto-default, which would let the default move to whichever
    // button has the focus.
    b->setAutoDefault(false);
    b->setDefault(style & BS_DEFPUSHBUTTON);
    return b;
}

QWidget* MakeCheckBox(QWidget* parentWidget, const QString& label, DWORD style) {
    auto* b = new QCheckBox(label, parentWidget);
    // The low four bits hold the button type as a number, not as flags, hence the test for
    // equality.
    b->setTristate((style & 0xF) == BS_AUTO3STATE);
    return b;
}

QWidget* MakeRadioButton(QWidget* parentWidget, const QString& label, DWORD style) {
    auto* b = new QRadioButton(label, parentWidget);
    // Qt's own exclusion would join the radio buttons of one parent into a single group, whatever
    // their WS_GROUP marks.
    b->setAutoExclusive(false);
    const QList<QWidget*> siblings =
        parentWidget ? parentWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                     : QList<QWidget*>();
    // The new button is already the last child here, so the control before it is at size - 2.
    const bool afterRadio =
        siblings.size() >= 2 && qobject_cast<QRadioButton*>(siblings[siblings.size() - 2]);
    b->setProperty("mvxGroupStart", (style & WS_GROUP) != 0 || !afterRadio);
    return b;
}

QWidget* MakeGroupBox(QWidget* parentWidget, const QString& label) {
    QWidget* widget = new QGroupBox(WithoutMnemonics(label), parentWidget);
    // A group box made after the controls it surrounds lies above them and would otherwise take
    // their clicks.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

void ConnectButton(QWidget* widget, HWND self) {
    auto* b = qobject_cast<QAbstractButton*>(widget);
    if (!b) return;
    // The siblings are unchecked before BN_CLICKED goes out, so its receiver reads the group's
    // final state. The handle is looked up at each click instead of keeping a window pointer.
    QObject::connect(b, &QAbstractButton::clicked, [self] {
        auto* c = static_cast<CControl*>(CWnd::FromHandle(self));
        if (c && c->GetKind() == DlgItemKind::RadioButton) UncheckGroupSiblings(c);
        NotifyCommand(self, BN_CLICKED);
    });
}

}  // namespace plat::gui_detail

UINT CButton::GetCheck() const {
    auto* b = As<QAbstractButton>(this);
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        const Qt::CheckState s = c->checkState();
        return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(UINT check) {
    auto* b = As<QAbstractButton>(this);
    if (!b) return;
    // A check set by the program is silent: the widget's signals are held back until the return.
    const QSignalBlocker block(b);
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        c->setCheckState(check == BST_CHECKED         ? Qt::Checked
                         : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    } else {
        // Touches this button alone; clearing the other radios of a group is left to the caller,
        // as CheckRadioButton does.
        b->setChecked(check == BST_CHECKED);
    }
}

void CButton::Click() {
    // click() emits clicked, so the program's click takes the same path through ConnectButton as
    // the user's.
    if (auto* b = As<QAbstractButton>(this)) {
        if (b->isEnabled()) b->click();
    }
}

void CWnd::CheckDlgButton(int id, UINT check) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id))) b->SetCheck(check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
    return b ? b->GetCheck() : BST_UNCHECKED;
}

// Ignores group marks and goes by ids alone: 10 to 12 with 11 checked gives off, on, off. A
// `checkId` outside the range clears them all, and ids without a button are passed over.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}
