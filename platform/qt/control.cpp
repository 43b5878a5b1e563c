// What every control shares: its creation by kind, its text, its notifications to the parent,
// and the handover of a template's control to a member object.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "platform/gui/controls.h"
#include "platform/gui/owner_drawn_static.h"
#include "platform/gui/win_app.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

// "&File" becomes "File" and "A && B" becomes "A & B". Each marker is consumed together with the
// character after it, which is why a doubled one leaves a single "&"; a lone "&" at the end
// disappears.
QString WithoutMnemonics(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&';
            ++i;
            if (i < text.size() && text[i] != '&') out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Tells the parent about a control's event as WM_COMMAND, with the control id in the low word, the
// code in the high word and the handle in lParam. A handle without a window, or a window without a
// parent, sends nothing.
void NotifyCommand(HWND self, UINT code) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (!wnd || !wnd->GetParent()) return;
    wnd->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(wnd->GetDlgCtrlID(), code),
                                  reinterpret_cast<LPARAM>(self));
}

namespace {

// Turns Qt focus events into messages. It keeps the handle, not the CWnd, and looks the object up
// at each event, so it still reaches the right one after SubclassDlgItem has changed the owner.
class FocusNotifier : public QObject {
public:
    FocusNotifier(HWND self, UINT setCode, UINT killCode, QObject* parent)
        : QObject(parent), self_(self), setCode_(setCode), killCode_(killCode) {}
    bool eventFilter(QObject*, QEvent* event) override {
        const bool in = event->type() == QEvent::FocusIn;
        if (!in && event->type() != QEvent::FocusOut) return false;
        // The control hears of the change before its parent does.
        if (CWnd* wnd = CWnd::FromHandle(self_)) wnd->SendMessage(in ? WM_SETFOCUS : WM_KILLFOCUS);
        const UINT code = in ? setCode_ : killCode_;
        // A code of 0 means that the parent gets no command for this direction.
        if (code != 0) NotifyCommand(self_, code);
        // The event is observed, not consumed; returning true would keep the widget from handling
        // its own focus change.
        return false;
    }

private:
    HWND self_;
    UINT setCode_;
    UINT killCode_;
};

}  // namespace

void NotifyFocus(QWidget* widget, HWND self, UINT setCode, UINT killCode) {
    // The widget is the filter's parent, so the filter is deleted with it.
    widget->installEventFilter(new FocusNotifier(self, setCode, killCode, widget));
}

// Fills in the sender fields itself, so callers set just the data that follows the header in their
// own structure. The result is the parent's reply, or 0 if there is no parent to ask.
LRESULT NotifyParent(HWND self, int code, NMHDR* header) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (!wnd || !wnd->GetParent()) return 0;
    header->hwndFrom = self;
    header->idFrom = static_cast<UINT_PTR>(wnd->GetDlgCtrlID());
    header->code = code;
    return wnd->GetParent()->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// The position travels in the high word beside the code, so 16 bits of it arrive. As in Windows,
// the handle in lParam tells a control's scrolling from a window's own.
void NotifyScroll(HWND self, bool vertical, UINT code, int pos) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (!wnd || !wnd->GetParent()) return;
    wnd->GetParent()->SendMessage(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                                  reinterpret_cast<LPARAM>(self));
}

// Translates a QAbstractSlider action, with -1 for one that has no scroll code. The left and right
// codes have the same values as the up and down ones, so one table serves both directions.
// `withEnds` decides whether jumps to the minimum and maximum are reported.
int ScrollCodeOfAction(int action, bool withEnds) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINERIGHT;
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINELEFT;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGERIGHT;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGELEFT;
        case QAbstractSlider::SliderToMinimum:
            return withEnds ? SB_TOP : -1;
        case QAbstractSlider::SliderToMaximum:
            return withEnds ? SB_BOTTOM : -1;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        default:
            return -1;
    }
}

void ControlImpl::SetText(const QString& text) {
    if (!widget) return;
    if (auto* b = qobject_cast<QAbstractButton*>(widget.data())) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(widget.data())) {
        // Group boxes and labels lose their markers for good, so Text() returns "Name" after
        // "&Name" was set; a button keeps its marker.
        g->setTitle(WithoutMnemonics(text));
    } else if (auto* l = qobject_cast<QLabel*>(widget.data())) {
        l->setText(WithoutMnemonics(text));
    } else if (auto* e = qobject_cast<QLineEdit*>(widget.data())) {
        e->setText(text);
        lastGoodText = text;
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget.data())) {
        // The program's line ends are "\r\n" and Qt's are "\n". Text() converts back, so "a\r\nb"
        // reads back unchanged, but lastGoodText holds the Qt form.
        QString plain = text;
        plain.replace("\r\n", "\n");
        m->setPlainText(plain);
        lastGoodText = plain;
    } else if (auto* c = qobject_cast<QComboBox*>(widget.data())) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // A list without an edit field can only show one of its items, so the text selects the
            // match, ignoring case. No match gives -1, which clears the selection. Signals are
            // blocked to keep this from looking like a user's choice.
            const QSignalBlocker block(c);
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
        }
    } else {
        // A widget of another kind has no caption of its own here, so the window title stores the
        // text for Text() to return.
        widget->setWindowTitle(text);
    }
}

QString ControlImpl::Text() const {
    if (!widget) return {};
    if (auto* b = qobject_cast<QAbstractButton*>(widget.data())) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget.data())) return g->title();
    if (auto* l = qobject_cast<QLabel*>(widget.data())) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(widget.data())) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(widget.data())) {
        QString text = m->toPlainText();
        text.replace("\n", "\r\n");
        return text;
    }
    if (auto* c = qobject_cast<QComboBox*>(widget.data())) return c->currentText();
    return widget->windowTitle();
}

QWidget* MakeStatic(QWidget* parentWidget, const QString& label, DWORD style) {
    auto* l = new QLabel(WithoutMnemonics(label), parentWidget);
    // The two low style bits hold the alignment as a number, not as flags; a value other than
    // centre or right aligns left.
    const DWORD align = style & 3;
    l->setAlignment((align == SS_CENTER  ? Qt::AlignHCenter
                     : align == SS_RIGHT ? Qt::AlignRight
                                         : Qt::AlignLeft) |
                    Qt::AlignTop);
    return l;
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

// Creates the Qt widget for `kind` and binds it to this object. The order matters: the widget is
// sized and enabled first, Attach then supplies the handle, and owner drawing and notifications,
// which need that handle, follow. FALSE if the object already has a window.
BOOL CControl::CreateControl(DlgItemKind kind, std::string_view text, DWORD style, const RECT& rect,
                             CWnd* parent, UINT id) {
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
        case DlgItemKind::Static:
            widget = MakeStatic(parentWidget, label, style);
            break;
        case DlgItemKind::Edit:
            widget = MakeEdit(parentWidget, style);
            break;
        case DlgItemKind::PushButton:
            widget = MakePushButton(parentWidget, label, style);
            break;
        case DlgItemKind::CheckBox:
            widget = MakeCheckBox(parentWidget, label, style);
            break;
        case DlgItemKind::RadioButton:
            widget = MakeRadioButton(parentWidget, label, style);
            break;
        case DlgItemKind::GroupBox:
            widget = MakeGroupBox(parentWidget, label);
            break;
        case DlgItemKind::ComboBox:
            widget = MakeComboBox(parentWidget, style);
            break;
        case DlgItemKind::ListBox:
            widget = MakeListBox(parentWidget, style);
            break;
        case DlgItemKind::Spin:
            widget = MakeSpin(parentWidget, style);
            break;
        case DlgItemKind::Slider:
            widget = MakeSlider(parentWidget, style);
            break;
        case DlgItemKind::Progress:
            widget = MakeProgress(parentWidget);
            break;
        case DlgItemKind::ScrollBar:
            widget = MakeScrollBar(parentWidget, style);
            break;
        case DlgItemKind::Tab:
            widget = MakeTab(parentWidget);
            break;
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
    impl->widget = widget;
    QRect geometry = ToQRect(rect);
    int droppedHeight = -1;
    if (kind == DlgItemKind::ComboBox) {
        // A combo's given height is its dropped list's; the box itself is one line.
        const int line = widget->fontMetrics().height() + 8;
        // With a 16-pixel font the line is 24, so a given height of 100 makes a box of 24 and a
        // list of 76. A height of 24 or less is used as it is, and droppedHeight stays -1, meaning
        // none was given.
        if (geometry.height() > line) {
            droppedHeight = geometry.height() - line;
            geometry.setHeight(line);
        }
    }
    widget->setGeometry(geometry);
    widget->setEnabled(!(style & WS_DISABLED));
    Attach(std::move(impl), parent, id);
    // Read after Attach because m_hWnd is still null before it. The connections below capture this
    // handle rather than the object, which lets another object take the control over later.
    const HWND self = m_hWnd;
    if (droppedHeight >= 0) {
        // The dropped height lives in CComboBox, so an object of another class created with this
        // kind leaves it unset.
        if (auto* combo = dynamic_cast<CComboBox*>(this)) combo->SetDroppedHeight(droppedHeight);
    }
    // The kind is tested along with the style because the same bits mean different things for
    // different controls. For a static the type is a number within SS_TYPEMASK, so it is compared
    // whole instead of tested as a flag.
    if ((kind == DlgItemKind::ComboBox && (style & CBS_OWNERDRAWFIXED)) ||
        (kind == DlgItemKind::ListBox && (style & LBS_OWNERDRAWFIXED)) ||
        (kind == DlgItemKind::Static && (style & SS_TYPEMASK) == SS_OWNERDRAW)) {
        InstallOwnerDraw(widget, self);
    }

    // User actions become the parent's notifications; programmatic changes stay silent.
    switch (kind) {
        case DlgItemKind::PushButton:
        case DlgItemKind::CheckBox:
        case DlgItemKind::RadioButton:
            ConnectButton(widget, self);
            break;
        case DlgItemKind::Edit:
            ConnectEdit(widget, self);
            break;
        case DlgItemKind::ComboBox:
            ConnectComboBox(widget, self);
            break;
        case DlgItemKind::ListBox:
            ConnectListBox(widget, self);
            break;
        case DlgItemKind::Spin:
            ConnectSpin(widget, self);
            break;
        case DlgItemKind::Slider:
            ConnectSlider(widget, self);
            break;
        case DlgItemKind::ScrollBar:
            ConnectScrollBar(widget, self);
            break;
        case DlgItemKind::Tab:
            ConnectTab(widget, self);
            break;
        case DlgItemKind::ListView:
            ConnectListView(widget, self);
            break;
        case DlgItemKind::TreeView:
            ConnectTreeView(widget, self);
            break;
        // Statics, group boxes, progress bars and custom placeholders get no notifications wired
        // here.
        default:
            break;
    }
    // Shown last, once the size, drawing and notifications are in place.
    if (style & WS_VISIBLE) widget->show();
    return TRUE;
}

BOOL CControl::CreateCustom(std::string_view className, std::string_view text, DWORD style, const RECT& rect,
                            CWnd* parent, UINT id) {
    if (!CreateEx(className, text, style, rect, parent, id)) return FALSE;
    // Set after CreateEx has succeeded, so code that runs during the creation still sees the
    // earlier kind and style, and a failure leaves them unchanged.
    kind_ = DlgItemKind::Custom;
    style_ = style;
    return TRUE;
}

// Moves a control that already exists in `parent` to this object, for instance from a template's
// control to a dialog's member. This object must not have a window yet, and the id must belong to
// a different CControl; otherwise FALSE, with nothing changed.
BOOL CControl::SubclassDlgItem(UINT id, CWnd* parent) {
    auto* from = parent ? dynamic_cast<CControl*>(parent->GetDlgItem(static_cast<int>(id))) : nullptr;
    if (!from || from == this || m_hWnd) return FALSE;
    kind_ = from->kind_;
    style_ = from->style_;
    // The handle stays the same, so notifications already wired keep reaching the control.
    HWND hwnd = from->m_hWnd;
    // The widget and its state move over as they are, so text, items and selection survive. The
    // owner must be redirected before AdoptWindow, or the implementation would still point to the
    // old object.
    std::unique_ptr<WndImpl> impl = from->TakeOver();
    impl->owner = this;
    AdoptWindow(std::move(impl), hwnd, parent, id);
    return TRUE;
}
