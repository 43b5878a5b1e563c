/*
 * Backs Win32-style control classes with Qt widgets. CreateControl picks a widget by kind,
 * attaches it under a window handle and connects its signals, which then reach the parent window
 * as WM_COMMAND, WM_NOTIFY or scroll messages. The signal handlers hold the handle instead of the
 * object and look the object up on each call, so a control may be destroyed or replaced between
 * signals. The methods of the control classes fetch their widget through As and fall back to an
 * error or neutral value when it is absent or of another type. Many setters block the widget's
 * signals, so that selections and positions set by code are not reported as user actions.
 */
#include "platform/gui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/gui/win_app.h"
#include "platform/qt/wnd_impl.h"
#include "platform/text.h"

using namespace plat::gui_detail;

namespace {

// Window texts mark mnemonics with "&" and write a literal one as "&&"; labels show neither.
QString WithoutMnemonics(const QString& text) {
    // Traced: "Save && E&xit" becomes "Save & Exit". At an "&" the next character is consumed as
    // well: a second "&" yields one literal "&", another character is copied without its mark, and
    // a lone "&" at the end is dropped.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&';
            ++i;
            // The doubled "&" was already written above, so it is skipped here.
            if (i < text.size() && text[i] != '&') out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Sends WM_COMMAND with the control id in the low word, the notification code in the high word and
// the control's handle as lParam. A handle that no longer resolves, or a control without a parent,
// sends nothing.
void NotifyCommand(HWND self, UINT code) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (!wnd || !wnd->GetParent()) return;
    wnd->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(wnd->GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(self));
}

// Fills in the common header and returns the parent's answer. Without a control or parent the
// result is 0, which Step and Choose read as permission to go on. The header is passed by address,
// so it may be the first part of a larger structure that the parent can write to, as NMUPDOWN in
// Step.
LRESULT NotifyParent(HWND self, int code, NMHDR* header) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (!wnd || !wnd->GetParent()) return 0;
    header->hwndFrom = self;
    header->idFrom = static_cast<UINT_PTR>(wnd->GetDlgCtrlID());
    header->code = code;
    return wnd->GetParent()->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// MAKEWPARAM keeps 16 bits of the position. A handler that needs a larger or negative position has
// to ask the control for it.
void NotifyScroll(HWND self, bool vertical, UINT code, int pos) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (!wnd || !wnd->GetParent()) return;
    wnd->GetParent()->SendMessage(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(self));
}

struct ControlImpl : WndImpl {
    using WndImpl::WndImpl;
    DlgItemKind kind = DlgItemKind::Static;
    QString lastGoodText;  // an edit's text before an edit that broke its limit

    // Widgets that get their text here fall into two groups: buttons keep the "&" marks, since Qt
    // understands them there, while group boxes and labels have them removed first.
    void SetText(const QString& text) override {
        if (!widget) return;
        if (auto* b = qobject_cast<QAbstractButton*>(widget.data())) {
            b->setText(text);
        } else if (auto* g = qobject_cast<QGroupBox*>(widget.data())) {
            g->setTitle(WithoutMnemonics(text));
        } else if (auto* l = qobject_cast<QLabel*>(widget.data())) {
            l->setText(WithoutMnemonics(text));
        } else if (auto* e = qobject_cast<QLineEdit*>(widget.data())) {
            e->setText(text);
            // The limit check in CreateControl goes back to this text, so it has to follow what
            // code puts into the field. Otherwise a rejected keystroke would bring back an older
            // text.
            lastGoodText = text;
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget.data())) {
            QString plain = text;
            // The editor works with single "\n" breaks; Text turns them back into "\r\n" for the
            // program.
            plain.replace("\r\n", "\n");
            m->setPlainText(plain);
            lastGoodText = plain;
        } else if (auto* c = qobject_cast<QComboBox*>(widget.data())) {
            if (c->isEditable()) {
                c->setEditText(text);
            } else {
                // A fixed list can only show one of its items, so the text is looked up as a
                // whole, ignoring case. Without a match findText gives -1, which clears the
                // selection. The blocker keeps this silent.
                const QSignalBlocker block(c);
                c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
            }
        } else {
            widget->setWindowTitle(text);
        }
    }

    // Reads back what the widget holds, so a label set to "&Name" returns "Name", while a button
    // set to "&Name" returns "&Name".
    QString Text() const override {
        if (!widget) return {};
        if (auto* b = qobject_cast<QAbstractButton*>(widget.data())) return b->text();
        if (auto* g = qobject_cast<QGroupBox*>(widget.data())) return g->title();
        if (auto* l = qobject_cast<QLabel*>(widget.data())) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(widget.data())) return e->text();
        if (auto* m = qobject_cast<QPlainTextEdit*>(widget.data())) {
            QString text = m->toPlainText();
            // The editor's text contains bare "\n" only, so each break becomes exactly one pair:
            // "a\nb" is returned as "a\r\nb".
            text.replace("\n", "\r\n");
            return text;
        }
        if (auto* c = qobject_cast<QComboBox*>(widget.data())) return c->currentText();
        return widget->windowTitle();
    }
};

// Gives the control's widget as type W, or null when the control has no window yet, the widget is
// gone or it is of another type. Callers rely on this null for their error results.
template <typename W>
W* As(const CWnd* wnd) {
    return wnd->impl() ? qobject_cast<W*>(wnd->impl()->widget.data()) : nullptr;
}

// Radio buttons exclude each other within their group: from a button with WS_GROUP (or the
// first radio after another control) to the next such start, in creation order.
void UncheckGroupSiblings(CControl* radio) {
    CWnd* parent = radio->GetParent();
    auto* self = As<QRadioButton>(radio);
    if (!parent || !self || !self->parentWidget()) return;
    // Direct children come in creation order, which is what defines the groups.
    const QList<QWidget*> siblings = self->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const int at = static_cast<int>(siblings.indexOf(self));
    auto startsGroup = [](QWidget* w) { return w->property("mvxGroupStart").toBool(); };
    // Walk back to the group's start, then forward to its end. With children Label, R1 (start),
    // R2, R3 (start), R4 and a click on R2, the walk goes from 2 back to 1 and stops at R1. The
    // loop below then unchecks R1, skips R2 and ends at R3.
    int first = at;
    while (first > 0 && qobject_cast<QRadioButton*>(siblings[first]) && !startsGroup(siblings[first]) &&
           qobject_cast<QRadioButton*>(siblings[first - 1])) {
        --first;
    }
    for (int i = first; i < siblings.size(); ++i) {
        auto* r = qobject_cast<QRadioButton*>(siblings[i]);
        if (!r || (i > first && startsGroup(r))) break;
        // setChecked does not emit clicked, so the siblings send no BN_CLICKED of their own.
        if (r != self) r->setChecked(false);
    }
}

}  // namespace

namespace plat::gui_detail {

// Collects windows from the given button forwards, up to the next group start or the first widget
// that is not a radio button. It doesn't walk back, so a button from the middle of a group gives
// only the rest of that group. A null or non-radio argument gives an empty list.
std::vector<CWnd*> RadioGroup(CWnd* first) {
    std::vector<CWnd*> group;
    auto* self = first ? As<QRadioButton>(first) : nullptr;
    if (!self || !self->parentWidget()) return group;
    const QList<QWidget*> siblings = self->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = static_cast<int>(siblings.indexOf(self)); i < siblings.size(); ++i) {
        auto* r = qobject_cast<QRadioButton*>(siblings[i]);
        // The given button is normally a group start itself, so its own mark must not end the
        // loop.
        if (!r || (r != self && r->property("mvxGroupStart").toBool())) break;
        if (CWnd* wnd = WindowOfWidget(r)) group.push_back(wnd);
    }
    return group;
}

}  // namespace plat::gui_detail

// Runs in a fixed order: build the widget, store it in the impl, attach to get a handle, then
// connect signals that capture that handle, and show last. An object that already has a window is
// refused, so one object never owns two widgets.
BOOL CControl::CreateControl(DlgItemKind kind, std::string_view text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (m_hWnd) return FALSE;
    plat::EnsureGuiApplication();
    auto impl = std::make_unique<ControlImpl>(this);
    impl->kind = kind;
    kind_ = kind;
    style_ = style;
    QWidget* parentWidget = ParentWidget(parent);
    QWidget* widget = nullptr;
    const QString label = ToQString(text);
    switch (kind) {
        case DlgItemKind::Static: {
            auto* l = new QLabel(WithoutMnemonics(label), parentWidget);
            const DWORD align = style & 3;
            l->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            widget = l;
            break;
        }
        case DlgItemKind::Edit:
            if (style & ES_MULTILINE) {
                auto* m = new QPlainTextEdit(parentWidget);
                m->setReadOnly(style & ES_READONLY);
                widget = m;
            } else {
                auto* e = new QLineEdit(parentWidget);
                e->setReadOnly(style & ES_READONLY);
                const DWORD align = style & 3;
                e->setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
                if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
                widget = e;
            }
            break;
        case DlgItemKind::PushButton: {
            auto* b = new QPushButton(label, parentWidget);
            // Inside a dialog Qt would otherwise let Enter press a focused or first button; only
            // BS_DEFPUSHBUTTON may choose the default one.
            b->setAutoDefault(false);
            b->setDefault(style & BS_DEFPUSHBUTTON);
            widget = b;
            break;
        }
        case DlgItemKind::CheckBox: {
            auto* b = new QCheckBox(label, parentWidget);
            b->setTristate((style & 0xF) == BS_AUTO3STATE);
            widget = b;
            break;
        }
        case DlgItemKind::RadioButton: {
            auto* b = new QRadioButton(label, parentWidget);
            // Qt's own exclusion spans all radio buttons of one parent. Here several groups can
            // share a parent, so UncheckGroupSiblings does the work on each click.
            b->setAutoExclusive(false);
            const QList<QWidget*> siblings =
                parentWidget ? parentWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : QList<QWidget*>();
            // The new button is already the last child, so the one before it sits at size - 2.
            // After a label the button starts a group; after another radio button it joins that
            // one's group unless WS_GROUP is set. Without a parent widget the list is empty and
            // the button counts as a start.
            const bool afterRadio = siblings.size() >= 2 && qobject_cast<QRadioButton*>(siblings[siblings.size() - 2]);
            b->setProperty("mvxGroupStart", (style & WS_GROUP) != 0 || !afterRadio);
            widget = b;
            break;
        }
        case DlgItemKind::GroupBox:
            widget = new QGroupBox(WithoutMnemonics(label), parentWidget);
            // The box may cover controls that are its siblings, so mouse events have to pass
            // through it to reach them.
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case DlgItemKind::ComboBox: {
            auto* c = new QComboBox(parentWidget);
            // The low two bits hold the combo type as a number, not as separate flags, so they are
            // compared as a whole. The remaining type, the drop-down list, can't be typed into.
            c->setEditable((style & 3) == CBS_DROPDOWN || (style & 3) == CBS_SIMPLE);
            // Otherwise pressing Enter in an editable combo would add the typed text to the list
            // and shift the program's indexes.
            c->setInsertPolicy(QComboBox::NoInsert);
            widget = c;
            break;
        }
        case DlgItemKind::ListBox: {
            auto* l = new QListWidget(parentWidget);
            l->setSelectionMode(style & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                                : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
            l->setSortingEnabled(style & LBS_SORT);
            widget = l;
            break;
        }
        case DlgItemKind::Spin: {
            // Qt has no bare pair of arrows, so the spin control is a plain widget with two tool
            // buttons. Range and position live in CSpinButtonCtrl, not in the widget.
            auto* box = new QWidget(parentWidget);
            const bool horizontal = style & UDS_HORZ;
            QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* up = new QToolButton(box);
            auto* down = new QToolButton(box);
            up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
            down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
            // A held arrow keeps emitting clicked, so it keeps stepping.
            up->setAutoRepeat(true);
            down->setAutoRepeat(true);
            if (horizontal) {
                layout->addWidget(down);
                layout->addWidget(up);
            } else {
                layout->addWidget(up);
                layout->addWidget(down);
            }
            for (QToolButton* b : {up, down}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // The names are how the wiring at the end of this method finds the two buttons and
            // tells their directions apart.
            up->setObjectName("up");
            down->setObjectName("down");
            widget = box;
            break;
        }
        case DlgItemKind::Slider:
            widget = new QSlider(style & TBS_VERT ? Qt::Vertical : Qt::Horizontal, parentWidget);
            break;
        case DlgItemKind::Progress: {
            auto* p = new QProgressBar(parentWidget);
            p->setTextVisible(false);
            p->setRange(0, 100);
            // A new QProgressBar has the value -1 until one is set. GetPos and StepIt would
            // otherwise start from there.
            p->setValue(0);
            widget = p;
            break;
        }
        case DlgItemKind::ScrollBar:
            widget = new QScrollBar(style & SBS_VERT ? Qt::Vertical : Qt::Horizontal, parentWidget);
            break;
        case DlgItemKind::Tab: {
            auto* t = new QTabBar(parentWidget);
            t->setExpanding(false);
            t->setDrawBase(true);
            widget = t;
            break;
        }
        case DlgItemKind::Custom:
            // Made by CreateCustom; a bare placeholder when asked for here.
            widget = new QWidget(parentWidget);
            break;
        case DlgItemKind::ListView:
            widget = MakeListView(parentWidget, style);
            break;
        case DlgItemKind::TreeView:
            widget = MakeTreeView(parentWidget, style);
            break;
    }
    // Set before Attach, which takes the impl over; from then on only the local widget pointer is
    // used here.
    impl->widget = widget;
    widget->setGeometry(ToQRect(rect));
    widget->setEnabled(!(style & WS_DISABLED));
    Attach(std::move(impl), parent, id);
    // The handlers below capture this handle instead of the object. After SubclassDlgItem the same
    // handle leads to the new owner, and once the control is gone the lookup gives null.
    const HWND self = m_hWnd;
    // Owner drawing and the two view connections need the handle, so they can't be done before
    // Attach.
    if ((kind == DlgItemKind::ComboBox && (style & CBS_OWNERDRAWFIXED)) || (kind == DlgItemKind::ListBox && (style & LBS_OWNERDRAWFIXED))) {
        InstallOwnerDraw(widget, self);
    }
    if (kind == DlgItemKind::ListView) ConnectListView(widget, self);
    if (kind == DlgItemKind::TreeView) ConnectTreeView(widget, self);

    // User actions become the parent's notifications; programmatic changes stay silent.
    if (auto* b = qobject_cast<QAbstractButton*>(widget); b && !qobject_cast<QToolButton*>(widget)) {
        // Emitted for a user's click and for CButton::Click, but not for SetCheck.
        QObject::connect(b, &QAbstractButton::clicked, [self] {
            auto* c = static_cast<CControl*>(CWnd::FromHandle(self));
            // Done before the parent is told, so that its handler already finds the other buttons
            // of the group unchecked.
            if (c && c->GetKind() == DlgItemKind::RadioButton) UncheckGroupSiblings(c);
            NotifyCommand(self, BN_CLICKED);
        });
    } else if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(e, &QLineEdit::textEdited, [self, e](const QString& text) {
            auto* edit = static_cast<CEdit*>(CWnd::FromHandle(self));
            if (!edit) return;
            auto* impl = static_cast<ControlImpl*>(edit->impl());
            // The limit counts the bytes the text will have in the program.
            if (edit->GetLimitText() > 0 && FromQString(text).size() > edit->GetLimitText()) {
                // With a limit of 3 and "abc" in the field, typing "d" gives 4 bytes, so "abc" is
                // put back with a beep. A limit of 0 means no limit. Blocking keeps the restore
                // from sending a change of its own.
                const QSignalBlocker block(e);
                e->setText(impl->lastGoodText);
                MessageBeep(0);
                return;
            }
            impl->lastGoodText = text;
        });
        // Unlike textEdited, textChanged also fires for setText, so text set by code sends
        // EN_CHANGE as well. Handlers that write back to the same field must allow for that.
        QObject::connect(e, &QLineEdit::textChanged, [self] { NotifyCommand(self, EN_CHANGE); });
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(m, &QPlainTextEdit::textChanged, [self] { NotifyCommand(self, EN_CHANGE); });
    } else if (auto* c = qobject_cast<QComboBox*>(widget)) {
        // Qt emits activated only when the user picks an item, including the one already chosen.
        QObject::connect(c, &QComboBox::activated, [self] { NotifyCommand(self, CBN_SELCHANGE); });
        if (c->isEditable()) {
            QObject::connect(c, &QComboBox::editTextChanged, [self] { NotifyCommand(self, CBN_EDITCHANGE); });
        }
    } else if (auto* l = qobject_cast<QListWidget*>(widget)) {
        // This signal also fires when code changes the selection, which is why the CListBox
        // methods block the list's signals.
        QObject::connect(l, &QListWidget::itemSelectionChanged, [self] { NotifyCommand(self, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, [self] { NotifyCommand(self, LBN_DBLCLK); });
    } else if (auto* s = qobject_cast<QSlider*>(widget)) {
        const bool vertical = s->orientation() == Qt::Vertical;
        // Each change of value is reported, whether by mouse or keyboard; the release of the thumb
        // then adds SB_ENDSCROLL with the final value. CSliderCtrl blocks signals to keep its own
        // changes out of this.
        QObject::connect(s, &QSlider::valueChanged, [self, vertical](int v) { NotifyScroll(self, vertical, SB_THUMBPOSITION, v); });
        QObject::connect(s, &QSlider::sliderReleased, [self, vertical, s] { NotifyScroll(self, vertical, SB_ENDSCROLL, s->value()); });
    } else if (auto* sb = qobject_cast<QScrollBar*>(widget)) {
        const bool vertical = sb->orientation() == Qt::Vertical;
        // Qt emits this before the new value is taken over, so sliderPosition holds the target
        // while value still holds the old position. The left and right codes have the same numbers
        // as up and down, so they serve vertical bars too.
        QObject::connect(sb, &QScrollBar::actionTriggered, [self, vertical, sb](int action) {
            UINT code = SB_ENDSCROLL;
            switch (action) {
                case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
                case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
                case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
                case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
                case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
                default: return;
            }
            NotifyScroll(self, vertical, code, sb->sliderPosition());
        });
    } else if (auto* t = qobject_cast<QTabBar*>(widget)) {
        QObject::connect(t, &QTabBar::currentChanged, [self] {
            NMHDR header;
            NotifyParent(self, TCN_SELCHANGE, &header);
        });
    }
    if (kind == DlgItemKind::Spin) {
        for (const char* name : {"up", "down"}) {
            // "up" gives +1 and "down" gives -1; Step turns the sign when the range is inverted.
            const int delta = name[0] == 'u' ? 1 : -1;
            QObject::connect(widget->findChild<QToolButton*>(name), &QToolButton::clicked, [self, delta] {
                if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(self))) spin->Step(delta);
            });
        }
    }
    if (style & WS_VISIBLE) widget->show();
    return TRUE;
}

// The window is made by CreateEx from its class name. Kind and style are recorded only after that
// succeeds.
BOOL CControl::CreateCustom(std::string_view className, std::string_view text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(className, text, style, rect, parent, id)) return FALSE;
    kind_ = DlgItemKind::Custom;
    style_ = style;
    return TRUE;
}

// Moves an existing control's window into this object, which must not have one yet. It fails when
// the id names no control or names this object itself.
BOOL CControl::SubclassDlgItem(UINT id, CWnd* parent) {
    auto* from = parent ? dynamic_cast<CControl*>(parent->GetDlgItem(static_cast<int>(id))) : nullptr;
    if (!from || from == this || m_hWnd) return FALSE;
    kind_ = from->kind_;
    style_ = from->style_;
    // The handle stays the same, so notifications already wired keep reaching the control.
    HWND hwnd = from->m_hWnd;
    // The handle is read before this call because TakeOver takes the window away from the old
    // object. The impl has to point to its new owner before AdoptWindow takes it in.
    std::unique_ptr<WndImpl> impl = from->TakeOver();
    impl->owner = this;
    AdoptWindow(std::move(impl), hwnd, parent, id);
    return TRUE;
}

// ---- buttons

UINT CButton::GetCheck() const {
    auto* b = As<QAbstractButton>(this);
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        // isChecked alone can't tell a partly checked box from a checked one.
        const Qt::CheckState s = c->checkState();
        return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Changes this button only and sends no notification. The others of a radio group keep their
// state; CheckRadioButton handles a whole id range.
void CButton::SetCheck(UINT check) {
    auto* b = As<QAbstractButton>(this);
    if (!b) return;
    const QSignalBlocker block(b);
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        c->setCheckState(check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
    } else {
        b->setChecked(check == BST_CHECKED);
    }
}

// Takes the same route as a mouse click: the state toggles, radio siblings are cleared and the
// parent gets BN_CLICKED. A disabled button does nothing.
void CButton::Click() {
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

// Both ends are included. With ids 10 to 12 and 11 to check, 10 and 12 are cleared and 11 is set.
// A checkId outside the range clears them all, and ids that aren't buttons are passed over.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

// ---- edit

void CEdit::SetLimitText(UINT maxBytes) { limit_ = maxBytes; }

void CEdit::SetSel(int start, int end) {
    if (auto* e = As<QLineEdit>(this)) {
        if (start == 0 && end == -1) {
            e->selectAll();
        } else if (start == -1) {
            e->deselect();
        } else {
            // Qt takes a length instead of an end: (2, 5) selects three characters from position
            // 2. An end before the start gives length 0.
            e->setSelection(start, std::max(0, end - start));
        }
    }
}

void CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* e = As<QLineEdit>(this)) e->setReadOnly(readOnly);
    if (auto* m = As<QPlainTextEdit>(this)) m->setReadOnly(readOnly);
}

void CEdit::ReplaceSel(std::string_view text) {
    // insert replaces the selected text, or adds at the cursor when nothing is selected.
    if (auto* e = As<QLineEdit>(this)) e->insert(ToQString(text));
    if (auto* m = As<QPlainTextEdit>(this)) {
        QString plain = ToQString(text);
        plain.replace("\r\n", "\n");
        m->insertPlainText(plain);
    }
}

// ---- combo box

int CComboBox::AddString(std::string_view text) {
    auto* c = As<QComboBox>(this);
    if (!c) return CB_ERR;
    const QSignalBlocker block(c);
    const QString item = ToQString(text);
    if (style_ & CBS_SORT) {
        // Looks for the first item that sorts after the new one, ignoring case. Equal items are
        // passed, so adding "Pear" to "apple", "pear" returns 2.
        int at = 0;
        while (at < c->count() && QString::compare(c->itemText(at), item, Qt::CaseInsensitive) <= 0) ++at;
        c->insertItem(at, item);
        // Qt makes the first item of an empty list current by itself; this takes that back.
        if (c->currentIndex() >= 0 && !c->isEditable() && c->count() == 1) c->setCurrentIndex(-1);
        return at;
    }
    c->addItem(item);
    // A new list has no selection until one is made.
    if (c->count() == 1) c->setCurrentIndex(-1);
    return c->count() - 1;
}

// The index is used as given, without regard to CBS_SORT; an index outside the list, such as -1,
// appends.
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

// An index outside the list clears the selection, and the edit text if there is one. It still
// returns CB_ERR, so a deliberate -1 does too.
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

// A bad index gives an empty string, the same as an item with no text.
std::string CComboBox::GetLBText(int index) const {
    auto* c = As<QComboBox>(this);
    return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : std::string();
}

// Searches in a circle beginning after startAfter. With 4 items and startAfter 1 the order is 2,
// 3, 0, 1; with -1 it is 0 to 3. An empty list never enters the loop, so the modulo has no zero
// divisor.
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

// Same circular order as FindStringExact, but the item only has to begin with the text. The hit is
// selected without a notification.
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

// An item whose data was never set gives 0. The error value has all bits set, so it can't be told
// from stored data of -1.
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
    // This is a minimum for the popup, so the open list can be wider than the closed box.
    if (auto* c = As<QComboBox>(this)) c->view()->setMinimumWidth(width);
}

// Acts as a user's choice: SetCurSel is silent, so the notification is sent here. An index outside
// the list clears the selection but sends nothing.
void CComboBox::Choose(int index) {
    if (SetCurSel(index) != CB_ERR) NotifyCommand(m_hWnd, CBN_SELCHANGE);
}

// ---- list box

int CListBox::AddString(std::string_view text) {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    const QSignalBlocker block(l);
    auto* item = new QListWidgetItem(ToQString(text));
    l->addItem(item);
    // In a sorted list the item may not land at the end, so its row is asked for after insertion:
    // adding "apple" to a list holding "pear" returns 0.
    return l->row(item);
}

int CListBox::InsertString(int index, std::string_view text) {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    if (index < 0 || index > l->count()) index = l->count();
    const QSignalBlocker block(l);
    l->insertItem(index, ToQString(text));
    return index;
}

int CListBox::DeleteString(int index) {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    const QSignalBlocker block(l);
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete l->takeItem(index);
    return l->count();
}

void CListBox::ResetContent() {
    if (auto* l = As<QListWidget>(this)) {
        const QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::GetCount() const {
    auto* l = As<QListWidget>(this);
    return l ? l->count() : 0;
}

int CListBox::GetCurSel() const {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    const QList<QListWidgetItem*> selected = l->selectedItems();
    // Clearing the selection leaves Qt's current row in place, so a single-selection list is
    // judged by what is selected. With multiple selection the result is the row that has the
    // focus, selected or not.
    if (l->selectionMode() == QAbstractItemView::SingleSelection) return selected.isEmpty() ? LB_ERR : l->row(selected.front());
    return l->currentRow();
}

// An index outside the list clears the selection and returns LB_ERR.
int CListBox::SetCurSel(int index) {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    const QSignalBlocker block(l);
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        return LB_ERR;
    }
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

std::string CListBox::GetText(int index) const {
    auto* l = As<QListWidget>(this);
    return l && index >= 0 && index < l->count() ? FromQString(l->item(index)->text()) : std::string();
}

DWORD_PTR CListBox::GetItemData(int index) const {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

int CListBox::GetSel(int index) const {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    return l->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    const QSignalBlocker block(l);
    // An index of -1 applies to every item.
    if (index == -1) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
        return 0;
    }
    if (index < 0 || index >= l->count()) return LB_ERR;
    l->item(index)->setSelected(select);
    return 0;
}

int CListBox::GetSelCount() const {
    auto* l = As<QListWidget>(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetTopIndex() const {
    auto* l = As<QListWidget>(this);
    if (!l || l->count() == 0) return 0;
    // Finds the item just inside the view's top left corner. When there is none there, row gives
    // -1 and the result is 0.
    const int row = l->row(l->itemAt(2, 2));
    return row < 0 ? 0 : row;
}

int CListBox::SetTopIndex(int index) {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    // Near the end the list can't scroll far enough, so a smaller index may stay on top.
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

// ---- spin button

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    // The range may be inverted, such as 100 to 0, while clamp needs its bounds in order; hence
    // min and max. A position of 150 becomes 100. The buddy's text is left alone.
    pos_ = std::clamp(pos_, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    lower = lower_;
    upper = upper_;
}

int CSpinButtonCtrl::SetPos(int pos) {
    const int previous = pos_;
    pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
    if ((style_ & UDS_SETBUDDYINT) && buddy_) {
        // The buddy is kept as a handle, so one destroyed in the meantime is simply not found. It
        // gets the clamped position, not the requested one.
        if (CWnd* buddy = CWnd::FromHandle(buddy_)) buddy->SetWindowText(std::to_string(pos_));
    }
    return previous;
}

int CSpinButtonCtrl::GetPos() const { return pos_; }

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* previous = CWnd::FromHandle(buddy_);
    buddy_ = buddy ? buddy->m_hWnd : nullptr;
    return previous;
}

void CSpinButtonCtrl::Step(int delta) {
    // With an inverted range the up arrow still moves towards `upper`.
    const int signedDelta = upper_ >= lower_ ? delta : -delta;
    // The parent sees the current position and the planned step first. A nonzero answer cancels
    // the step, and a changed iDelta is used: at 8 in a range of 0 to 10, a step altered to 5 ends
    // at 10.
    NMUPDOWN change;
    change.iPos = pos_;
    change.iDelta = signedDelta;
    // Copied because the parent's handler may destroy this object; reading m_hWnd afterwards would
    // then touch freed memory.
    const HWND self = m_hWnd;
    if (NotifyParent(self, UDN_DELTAPOS, &change.hdr) != 0) return;
    if (!CWnd::FromHandle(self)) return;  // the parent's handler removed the control
    SetPos(pos_ + change.iDelta);
    // Sent after SetPos so that the handler reads the new position. It is sent even when clamping
    // left the position where it was.
    NotifyScroll(self, !(style_ & UDS_HORZ), SB_THUMBPOSITION, pos_);
}

// ---- slider

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
    if (auto* s = As<QSlider>(this)) {
        // A narrower range can move the value, and that must not look like a user's scroll.
        const QSignalBlocker block(s);
        s->setRange(minimum, maximum);
    }
}

int CSliderCtrl::GetRangeMin() const {
    auto* s = As<QSlider>(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    auto* s = As<QSlider>(this);
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos) {
    if (auto* s = As<QSlider>(this)) {
        const QSignalBlocker block(s);
        s->setValue(pos);
    }
}

int CSliderCtrl::GetPos() const {
    auto* s = As<QSlider>(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetPageSize(int size) {
    if (auto* s = As<QSlider>(this)) s->setPageStep(size);
}

void CSliderCtrl::SetLineSize(int size) {
    if (auto* s = As<QSlider>(this)) s->setSingleStep(size);
}

// ---- progress bar

void CProgressCtrl::SetRange32(int lower, int upper) {
    // An upper bound below the lower one is raised to it, which leaves a range of a single value.
    if (auto* p = As<QProgressBar>(this)) p->setRange(lower, std::max(lower, upper));
}

int CProgressCtrl::SetPos(int pos) {
    auto* p = As<QProgressBar>(this);
    if (!p) return 0;
    const int previous = p->value();
    // QProgressBar ignores values outside its range, so without the clamp 120 on a bar of 0 to 100
    // would leave the old position instead of filling it.
    p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const {
    auto* p = As<QProgressBar>(this);
    return p ? p->value() : 0;
}

int CProgressCtrl::StepIt() {
    auto* p = As<QProgressBar>(this);
    if (!p) return 0;
    const int previous = p->value();
    int next = previous + step_;
    // Past the end the bar starts again, as the common control does.
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::SetStep(int step) {
    const int previous = step_;
    step_ = step;
    return previous;
}

// ---- scroll bar

void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL) {
    if (auto* s = As<QScrollBar>(this)) {
        const QSignalBlocker block(s);
        s->setRange(minimum, maximum);
    }
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
    auto* s = As<QScrollBar>(this);
    if (!s) return 0;
    const QSignalBlocker block(s);
    const int previous = s->value();
    s->setValue(pos);
    return previous;
}

int CScrollBar::GetScrollPos() const {
    auto* s = As<QScrollBar>(this);
    return s ? s->value() : 0;
}

// Range, page and position are all taken from info, so the caller has to fill in each of them.
void CScrollBar::SetScrollInfo(const SCROLLINFO& info) {
    auto* s = As<QScrollBar>(this);
    if (!s) return;
    const QSignalBlocker block(s);
    // A page covers part of the range: the thumb's last position is max - page + 1.
    const int page = static_cast<int>(info.nPage);
    // With 0 to 99 and a page of 10 the last position is 99 - 9 = 90. A page of 0 takes nothing
    // off, and a page larger than the range leaves only nMin.
    s->setRange(info.nMin, std::max(info.nMin, info.nMax - std::max(0, page - 1)));
    s->setPageStep(std::max(1, page));
    // Comes after setRange, since Qt clamps the value to the range in force at that moment.
    s->setValue(info.nPos);
}

// ---- tab control

int CTabCtrl::InsertItem(int index, std::string_view text) {
    auto* t = As<QTabBar>(this);
    if (!t) return -1;
    // Qt makes the first tab of an empty bar current; blocked, this sends no TCN_SELCHANGE. An
    // index outside the bar appends the tab.
    const QSignalBlocker block(t);
    return t->insertTab(index, WithoutMnemonics(ToQString(text)));
}

BOOL CTabCtrl::DeleteItem(int index) {
    auto* t = As<QTabBar>(this);
    if (!t || index < 0 || index >= t->count()) return FALSE;
    const QSignalBlocker block(t);
    t->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    auto* t = As<QTabBar>(this);
    if (!t) return FALSE;
    // Each removal of the current tab makes Qt choose another one, which would reach the parent as
    // a selection change per tab.
    const QSignalBlocker block(t);
    while (t->count() > 0) t->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const {
    auto* t = As<QTabBar>(this);
    return t ? t->count() : 0;
}

int CTabCtrl::GetCurSel() const {
    auto* t = As<QTabBar>(this);
    return t ? t->currentIndex() : -1;
}

// Returns the tab that was current before. An index outside the bar returns -1 and, unlike in the
// combo and list boxes, leaves the selection as it is.
int CTabCtrl::SetCurSel(int index) {
    auto* t = As<QTabBar>(this);
    if (!t || index < 0 || index >= t->count()) return -1;
    const QSignalBlocker block(t);
    const int previous = t->currentIndex();
    t->setCurrentIndex(index);
    return previous;
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
    auto* t = As<QTabBar>(this);
    // The height comes from the tab bar itself; 20 stands in as long as there is no widget.
    const int tabHeight = t ? t->sizeHint().height() : 20;
    if (larger) {
        rect->top -= tabHeight;
    } else {
        // Turns the control's outer rectangle into the area for the page: with tabs 24 high, (0,
        // 0, 200, 100) becomes (2, 24, 198, 98).
        rect->top += tabHeight;
        rect->left += 2;
        rect->right -= 2;
        rect->bottom -= 2;
    }
}

// Acts as a user's tab change: the parent is asked first and a nonzero answer keeps the old tab.
// The handle is copied because either handler may destroy the control. SetCurSel is silent, so
// TCN_SELCHANGE goes out once, after the new tab is current.
void CTabCtrl::Choose(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    NMHDR header;
    const HWND self = m_hWnd;
    if (NotifyParent(self, TCN_SELCHANGING, &header) != 0) return;
    if (!CWnd::FromHandle(self)) return;
    SetCurSel(index);
    NotifyParent(self, TCN_SELCHANGE, &header);
}
