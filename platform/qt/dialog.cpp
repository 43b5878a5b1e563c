/*
 * Builds dialogs from registered templates as Qt widgets, runs them modally or modelessly, and
 * moves values between their controls and a program's variables. Both ways of opening go through
 * Build, then OnInitDialog, whose UpdateData(FALSE) loads the controls. A press of OK arrives as
 * WM_COMMAND, passes OnCommand and OnOK, is saved and checked by the DDX and DDV functions, and
 * reaches EndDialog only if nothing was refused. Two global pointers name the innermost test scope
 * of each kind, and DoModal asks them whether to answer the dialog unseen or to work it on the
 * screen.
 */
#include "platform/gui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/gui/as_user.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/qt/controls_impl.h"
#include "platform/qt/font_map.h"
#include "platform/qt/wnd_impl.h"

using namespace plat::gui_detail;

// ---- template registry

namespace {
// The table is a local static, so it exists as soon as the first registration needs it, even one
// made by a static initializer in another source file.
std::map<UINT, const DlgTemplate*>& Templates() {
    static std::map<UINT, const DlgTemplate*> table;
    return table;
}
plat::ScopedDialogResponder* g_dialogResponder = nullptr;
plat::ScopedShownDialogs* g_shownDialogs = nullptr;
}  // namespace

namespace plat {

// The table keeps pointers into the caller's array, so the array has to outlive every lookup.
// Registering an id again replaces the earlier template.
void RegisterDialogTemplates(const DlgTemplate* templates, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Templates()[templates[i].id] = &templates[i];
}

const DlgTemplate* FindDialogTemplate(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

// The map is ordered, so the templates come out by ascending id, whatever order they were
// registered in.
std::vector<const DlgTemplate*> RegisteredDialogTemplates() {
    std::vector<const DlgTemplate*> all;
    for (const auto& entry : Templates()) all.push_back(entry.second);
    return all;
}

// Scopes nest: each keeps the one it replaces and puts it back when it ends, so they have to end
// in the reverse order of their creation.
ScopedDialogResponder::ScopedDialogResponder() : previous_(g_dialogResponder) {
    g_dialogResponder = this;
}
ScopedDialogResponder::~ScopedDialogResponder() {
    g_dialogResponder = previous_;
}
ScopedDialogResponder* ScopedDialogResponder::Current() {
    return g_dialogResponder;
}

// The result points into answers_ and is good only as long as that entry stays there. Null means
// the test gave no answer for this template, which DoModal turns into a cancel.
const ScopedDialogResponder::Answer* ScopedDialogResponder::Find(UINT templateId) const {
    for (const auto& [id, answer] : answers_) {
        if (id == templateId) return &answer;
    }
    return nullptr;
}

ScopedShownDialogs::ScopedShownDialogs(Act act) : act_(std::move(act)), previous_(g_shownDialogs) {
    g_shownDialogs = this;
    // A main window closed earlier (by an earlier test) may have ended the application's loop, and
    // no modal loop runs after that until the application's loop has run again.
    EnsureGuiApplication();
    // The timer is queued before exec starts, so the loop finds it at once and ends instead of
    // waiting for a window to close.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
ScopedShownDialogs::~ScopedShownDialogs() {
    g_shownDialogs = previous_;
}
ScopedShownDialogs* ScopedShownDialogs::Current() {
    return g_shownDialogs;
}

// Called from DoModal's timer while the dialog is shown. A dialog the act left open is cancelled
// here, as otherwise the modal loop would go on waiting. The result is taken before that cancel,
// so it tells whether the act itself ended the dialog.
bool ScopedShownDialogs::Work(CDialog& dialog) const {
    if (act_) act_(dialog);
    const bool ended = dialog.HasEnded();
    if (!ended && dialog.GetSafeHwnd()) dialog.EndDialog(IDCANCEL);
    return ended;
}

// An id without a CButton behind it still gets its command: the dialog receives the same
// WM_COMMAND a click would send.
void PressDialogButton(CDialog& dialog, int id) {
    if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id))) {
        button->Click();
    } else {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
}

}  // namespace plat

// ---- the dialog window

namespace {

// Escape and the close box cancel through the dialog's own handler, as IDCANCEL.
// A page (a dialog inside another, not a window) is one more control of its dialog: it stays
// where its dialog puts it, and Enter and Escape typed into its fields go on to the dialog.
class DialogWidget : public QDialog {
public:
    DialogWidget(HWND hwnd, QWidget* parent) : QDialog(parent), hwnd_(hwnd) {}
    // The handle comes from Attach, which needs the widget first, so Build makes the widget with a
    // null handle and fills it in here.
    void SetHandle(HWND hwnd) { hwnd_ = hwnd; }

protected:
    // QDialog's own reject would hide the widget at once. Sending the command instead lets
    // OnCancel decide, and a dialog that doesn't end there stays open.
    void reject() override { SendMessage(hwnd_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
    // Left empty so that Qt can't close the dialog by itself; it ends through EndDialog, which
    // also stores the result.
    void accept() override {}
    // QDialog places itself over its parent on show, in screen coordinates: right for a window
    // (PlaceOverOwner has placed it before), wrong for a page.
    void showEvent(QShowEvent* e) override {
        if (isWindow()) {
            QDialog::showEvent(e);
        } else {
            QWidget::showEvent(e);
        }
    }
    // Enter presses the default button also while the dialog is not on the screen (a test's);
    // a dialog without one takes Enter as its OK, unless its OK button is disabled.
    void keyPressEvent(QKeyEvent* e) override {
        // An ignored key event travels on to the parent widget, which is how it reaches the dialog
        // around the page.
        if (!isWindow()) {
            e->ignore();
            return;
        }
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, so that bit is masked out. Enter with Shift,
        // Ctrl or Alt is left to QDialog.
        if (enter && (e->modifiers() & ~Qt::KeypadModifier) == 0) {
            // isVisibleTo asks whether the button would be seen if the dialog were shown, so it
            // also works on a hidden dialog. A disabled default button still uses up the key:
            // nothing is clicked and the fallback to OK is not tried.
            for (QPushButton* button : findChildren<QPushButton*>()) {
                if (!button->isDefault() || !button->isVisibleTo(this)) continue;
                if (button->isEnabled()) button->click();
                return;
            }
            CWnd* dialog = WindowOfWidget(this);
            CWnd* ok = dialog ? dialog->GetDlgItem(IDOK) : nullptr;
            if (!ok || ok->IsWindowEnabled()) SendMessage(hwnd_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        // Escape is handled in here: QDialog calls the virtual reject, which is the override
        // above.
        QDialog::keyPressEvent(e);
    }
    // The event is ignored first, so Qt leaves the window open, and closing it is left to the
    // cancel command.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        reject();
    }

private:
    HWND hwnd_;
};

// A key typed into a control of a dialog passes PreTranslateMessage from the control up to its
// dialog first, as a dialog's message loop hands it on; one taken there goes no further.
class DialogKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once, at the control itself, not again on the way up to the dialog.
        if (!widget || widget->isWindow() || !dynamic_cast<DialogWidget*>(widget->window())) return false;
        // Only the widget that is the control's own main widget passes; a key arriving at some
        // other widget is left to Qt.
        CWnd* control = WindowOfWidget(widget);
        if (!control || !control->impl() || control->impl()->widget != widget) return false;
        const UINT vk = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
        // A key without a virtual key code can't be put into a WM_KEYDOWN, so it goes on as an
        // ordinary Qt event.
        if (vk == 0) return false;
        CWnd* dialog = WindowOfWidget(widget->window());
        MSG msg{control->m_hWnd, WM_KEYDOWN, vk, 0, GetTickCount(), {}};
        // The walk includes the dialog and stops there, so its owner window is not asked. For a
        // control on a page the page comes before the dialog around it.
        for (CWnd* at = control; at;) {
            if (at->PreTranslateMessage(&msg)) return true;
            at = at == dialog ? nullptr : at->GetParent();
        }
        return false;
    }
};

// The filter sits on the application object and so sees the events of all dialogs. A second one
// would offer each key to PreTranslateMessage twice, hence the flag.
void InstallDialogKeyFilter() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    qApp->installEventFilter(new DialogKeyFilter);
}

// loop points at a local of DoModal and is set only while that loop runs. EndDialog takes null to
// mean there is no loop to quit.
struct DialogImpl : WndImpl {
    using WndImpl::WndImpl;
    QEventLoop* loop = nullptr;
};

// Dialog units: a horizontal unit is a quarter of the font's average character width, a
// vertical one an eighth of its height.
struct BaseUnits {
    int x = 6;
    int y = 12;
    // Adding half the divisor rounds to the nearest pixel: with x = 6, 7 units are 10.5 pixels,
    // and (42 + 2) / 4 gives 11.
    int X(int du) const { return (du * x + 2) / 4; }
    int Y(int du) const { return (du * y + 4) / 8; }
};

// The average is taken over the 52 letters, rounded in integers: a width of 338 pixels is 13 per
// pair of letters, and (13 + 1) / 2 gives 7 for the true 6.5. Both units are at least 1, so a font
// without usable metrics can't shrink a dialog to nothing.
BaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    BaseUnits units;
    const int width =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    units.x = std::max(1, (width / 26 + 1) / 2);
    units.y = std::max(1, fm.height());
    return units;
}

// Push buttons, check boxes, radio buttons and group boxes share one class; the kind passed to
// CreateControl later tells them apart. Kinds not named here, custom ones among them, get a plain
// CControl.
std::unique_ptr<CControl> MakeControl(DlgItemKind kind) {
    switch (kind) {
        case DlgItemKind::Static:
            return std::make_unique<CStatic>();
        case DlgItemKind::Edit:
            return std::make_unique<CEdit>();
        case DlgItemKind::PushButton:
        case DlgItemKind::CheckBox:
        case DlgItemKind::RadioButton:
        case DlgItemKind::GroupBox:
            return std::make_unique<CButton>();
        case DlgItemKind::ComboBox:
            return std::make_unique<CComboBox>();
        case DlgItemKind::ListBox:
            return std::make_unique<CListBox>();
        case DlgItemKind::Spin:
            return std::make_unique<CSpinButtonCtrl>();
        case DlgItemKind::Slider:
            return std::make_unique<CSliderCtrl>();
        case DlgItemKind::Progress:
            return std::make_unique<CProgressCtrl>();
        case DlgItemKind::ScrollBar:
            return std::make_unique<CScrollBar>();
        case DlgItemKind::Tab:
            return std::make_unique<CTabCtrl>();
        default:
            return std::make_unique<CControl>();
    }
}

// A dialog opens centred over its owner and wholly on the owner's screen: where centring would
// put it past the right or bottom edge it moves left and up, and it never starts above or left of
// the work area. Whatever a dialog did to its own position while it was set up, this is where it
// opens; its size stays.
void PlaceOverOwner(QWidget* dialog) {
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main && main->impl() && main->impl()->widget ? main->impl()->widget->window() : nullptr;
    }
    // The main window may be this very dialog, which can't be centred over itself; it then goes to
    // the middle of the primary screen's work area.
    if (owner == dialog) owner = nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect over = owner ? owner->frameGeometry() : area;
    const QSize size = dialog->frameGeometry().size();
    // QRect::right() is the last column inside the area, hence the + 1. With a work area from 0 to
    // 1919, an owner at 1700 that is 200 wide and a dialog 400 wide, centring gives 1600 and the
    // limit 1520, so it opens at 1520. The outer max comes last, so a dialog wider than the area
    // keeps its left edge visible.
    const int x = std::max(
        area.left(), std::min(over.x() + (over.width() - size.width()) / 2, area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(over.y() + (over.height() - size.height()) / 2,
                                                area.bottom() + 1 - size.height()));
    dialog->move(x, y);
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parentWnd_(parent) {}

CDialog::~CDialog() {
    // Done in the destructor's body, while controls_ and dialogFont_ still exist, as members are
    // destroyed only after it.
    DestroyWindow();
}

// Makes the window and its controls but shows nothing. It returns FALSE for an unregistered
// template, for a dialog that already has a window, and when a custom control can't be made.
BOOL CDialog::Build(CWnd* parent) {
    const DlgTemplate* tmpl = plat::FindDialogTemplate(templateId_);
    if (!tmpl || m_hWnd) return FALSE;
    plat::EnsureGuiApplication();
    InstallDialogKeyFilter();
    // A template with WS_CHILD becomes a page only if there is a parent to hold it; without one it
    // opens as a window.
    const bool child = (tmpl->style & WS_CHILD) != 0 && parent;
    QWidget* parentWidget = ParentWidget(parent);
    // A window is owned by the parent's top-level window, while a page stays inside the parent
    // itself.
    if (parentWidget && !child) parentWidget = parentWidget->window();
    auto impl = std::make_unique<DialogImpl>(this);
    auto* widget = new DialogWidget(nullptr, parentWidget);
    // QDialog makes itself a window even when it has a parent; the plain widget flag turns it into
    // a part of that parent.
    if (child) widget->setWindowFlags(Qt::Widget);
    impl->widget = widget;
    // Points become pixels at 96 to the inch, rounded: 8 points are (768 + 36) / 72 = 11. The font
    // has to be known before the size, as the dialog units are measured from it.
    const QFont font = MapFont(tmpl->fontFace, (tmpl->fontPoints * 96 + 36) / 72);
    widget->setFont(font);
    widget->setWindowTitle(ToQString(tmpl->caption));
    const BaseUnits units = BaseUnitsOf(font);
    widget->setFixedSize(units.X(tmpl->cx), units.Y(tmpl->cy));
    Attach(std::move(impl), parent, templateId_);
    widget->SetHandle(m_hWnd);
    // CreatePointFont counts in tenths of a point, hence the factor of 10.
    dialogFont_.CreatePointFont(tmpl->fontPoints * 10, tmpl->fontFace);
    SetFont(&dialogFont_, FALSE);

    // State left from an earlier run is cleared, so the same object can be opened again after its
    // window is gone.
    ended_ = false;
    result_ = 0;
    controls_.clear();
    CControl* previous = nullptr;
    for (const DlgItemTemplate& item : tmpl->items) {
        std::unique_ptr<CControl> control = MakeControl(item.kind);
        // The right and bottom edges are converted as positions, not as sizes, so controls that
        // touch in the template touch on the screen. With x = 6, an item at 1 with width 1 runs
        // from pixel 2 to pixel 3, although X(1) alone is 2.
        RECT rect{units.X(item.x), units.Y(item.y), units.X(item.x + item.cx), units.Y(item.y + item.cy)};
        if (item.kind == DlgItemKind::Custom) {
            // A control of an unregistered class makes the whole dialog fail, as the system's would.
            if (!control->CreateCustom(item.className, item.text, item.style | WS_CHILD | WS_VISIBLE, rect,
                                       this, static_cast<UINT>(item.id))) {
                controls_.clear();
                DestroyWindow();
                return FALSE;
            }
            previous = control.get();
            controls_.push_back(std::move(control));
            continue;
        }
        control->CreateControl(item.kind, item.text, item.style | WS_CHILD | WS_VISIBLE, rect, this,
                               static_cast<UINT>(item.id));
        if (item.kind == DlgItemKind::Edit) {
            // Without a limit of its own an edit takes what the control always took.
            static_cast<CEdit*>(control.get())->SetLimitText(0);
        }
        // An auto-buddy spin attaches to the item just before it in the template, so the order of
        // the items matters: an edit has to be listed right before its spin.
        if (item.kind == DlgItemKind::Spin && (item.style & UDS_AUTOBUDDY) && previous) {
            static_cast<CSpinButtonCtrl*>(control.get())->SetBuddy(previous);
        }
        previous = control.get();
        controls_.push_back(std::move(control));
    }
    return TRUE;
}

// Returns -1 if the dialog couldn't be built, otherwise the value given to EndDialog. The window
// is gone when it returns, but the object and its variables remain for the caller to read.
INT_PTR CDialog::DoModal() {
    if (!Build(parentWnd_)) return -1;
    // Set before OnInitDialog, so that an EndDialog called from there already counts as ending a
    // modal dialog.
    modal_ = true;
    auto* impl = static_cast<DialogImpl*>(this->impl());
    plat::ScopedDialogResponder* responder = plat::ScopedDialogResponder::Current();
    OnInitDialog();
    // A dialog that ended itself in OnInitDialog is neither placed nor shown.
    if (!ended_ && impl && impl->widget && impl->widget->isWindow()) PlaceOverOwner(impl->widget);
    if (responder) {
        // Answered by the test: the dialog is never shown.
        const auto* answer = responder->Find(templateId_);
        if (answer && !ended_) (*answer)(*this);
        if (!ended_) EndDialog(IDCANCEL);
        // The record reads the window's text, so it is made before DestroyWindow. Its last field
        // tells an answered dialog from one cancelled for want of an answer.
        responder->Record({templateId_, GetWindowText(), result_, answer != nullptr});
    } else if (!ended_) {
        // Qt takes a change of modality only while the window is hidden, so this comes before
        // show.
        impl->widget->setWindowModality(Qt::ApplicationModal);
        impl->widget->show();
        QEventLoop loop;
        impl->loop = &loop;
        plat::ScopedShownDialogs* shown = plat::ScopedShownDialogs::Current();
        bool endedByAct = false;
        // A test works the shown dialog from inside its loop, as a user would.
        QTimer work;
        if (shown) {
            work.setSingleShot(true);
            // The timer has no interval but fires only once the loop runs, so EndDialog called by
            // the act finds a loop to quit.
            QObject::connect(&work, &QTimer::timeout, [&] { endedByAct = shown->Work(*this); });
            work.start(0);
        }
        loop.exec();
        // The dialog's window may have been destroyed inside the loop, so impl is fetched again.
        // The pointer is cleared because the loop is a local that ends with this block.
        if (this->impl()) static_cast<DialogImpl*>(this->impl())->loop = nullptr;
        if (shown) shown->Record({templateId_, endedByAct, result_});
    }
    // Copied first, so nothing that runs while the window is torn down can change what the caller
    // gets.
    const int result = result_;
    DestroyWindow();
    modal_ = false;
    return result;
}

// The modeless form: it returns with the dialog open. As modal_ is false, EndDialog only stores
// the result here and neither hides nor destroys the window.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    templateId_ = templateId;
    parentWnd_ = parent;
    if (!Build(parent)) return FALSE;
    modal_ = false;
    OnInitDialog();
    // OnInitDialog may have destroyed the window, so it is looked up again. A page is shown where
    // its parent put it and is not centred.
    if (impl() && impl()->widget) {
        if (impl()->widget->isWindow()) PlaceOverOwner(impl()->widget);
        impl()->widget->show();
    }
    return TRUE;
}

// Loads the variables into the controls, so a derived dialog sets its variables before calling
// this one.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// A refused field leaves the dialog open, with the focus where Fail put it.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// Ends without UpdateData, so what was typed is not stored in the variables.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// TRUE moves the controls into the variables, FALSE the other way. The exchange is not undone on
// failure: fields handled before the refused one already hold their new values.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

// Only marks the end and wakes the loop; DoModal destroys the window afterwards, so a handler may
// still use its controls after this call.
void CDialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
    if (auto* impl = static_cast<DialogImpl*>(this->impl())) {
        if (impl->loop) impl->loop->quit();
        if (modal_ && impl->widget) impl->widget->hide();
    }
}

// The low word holds the control's id and the high word the notification. OK and Cancel are taken
// here, before CWnd::OnCommand gets to see them.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// ---- data exchange

CWnd* CDataExchange::PrepareCtrl(int id) {
    // Remembered for Fail and DDV_MaxChars, which act on the last control prepared. A check
    // therefore has to follow the exchange of its own field directly.
    m_idLastControl = id;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

void CDataExchange::Fail(std::string_view message) {
    // Only the first refusal shows a message. The exchanges and checks after it see m_bFailed and
    // return, so the focus stays on the first bad field.
    if (m_bFailed) return;
    m_bFailed = true;
    const std::string caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : std::string();
    plat::MessageBox(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, message, caption, MB_OK | MB_ICONEXCLAMATION);
    // The user goes back to the field that was refused, its text selected.
    if (CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
        control->SetFocus();
        if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetSel(0, -1);
    }
}

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool ParseLong(const std::string& text, long long& value) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    value = std::strtoll(t.c_str(), &end, 10);
    // The whole text has to be used up: "12a" stops at the "a" and is refused.
    return errno == 0 && end && *end == '\0';
}

bool ParseDouble(const std::string& text, double& value) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    // strtod also takes "inf" and "nan" and returns infinity on overflow; isfinite refuses all of
    // these.
    return end && *end == '\0' && std::isfinite(value);
}

std::string FormatDouble(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

// The pattern must contain %1, as replace throws without it; %2 may be missing, as in kStringSize.
std::string Replace12(std::string pattern, const std::string& a, const std::string& b) {
    pattern.replace(pattern.find("%1"), 2, a);
    if (auto at = pattern.find("%2"); at != std::string::npos) pattern.replace(at, 2, b);
    return pattern;
}

const char kParseInt[] = "整数を入力してください。";
const char kParseReal[] = "数値を入力してください。";
const char kIntRange[] = "%1 から %2 までの整数を入力してください。";
const char kRealRange[] = "%1 から %2 までの数値を入力してください。";
const char kStringSize[] = "%1 文字以内で入力してください。";

template <typename T>
void ExchangeInteger(CDataExchange* pDX, int id, T& value, long long minimum, long long maximum) {
    if (pDX->m_bFailed) return;
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(std::to_string(value));
        return;
    }
    long long parsed = 0;
    // The text is read as long long and compared before it is narrowed, so it can't wrap:
    // 4294967296 or -1 typed for a UINT is refused. The variable keeps its old value then.
    if (!ParseLong(control->GetWindowText(), parsed) || parsed < minimum || parsed > maximum) {
        pDX->Fail(kParseInt);
        return;
    }
    value = static_cast<T>(parsed);
}

template <typename T>
void ExchangeReal(CDataExchange* pDX, int id, T& value, int digits) {
    if (pDX->m_bFailed) return;
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(FormatDouble(value, digits));
        return;
    }
    double parsed = 0;
    if (!ParseDouble(control->GetWindowText(), parsed)) {
        pDX->Fail(kParseReal);
        return;
    }
    value = static_cast<T>(parsed);
}

template <typename T>
void CheckRange(CDataExchange* pDX, T value, T minimum, T maximum, bool real) {
    // Checks apply only while saving; a value out of range can still be loaded and shown. Both
    // limits belong to the range.
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
    if (value >= minimum && value <= maximum) return;
    if (real) {
        pDX->Fail(Replace12(kRealRange, FormatDouble(minimum, 15), FormatDouble(maximum, 15)));
    } else {
        pDX->Fail(Replace12(kIntRange, std::to_string(minimum), std::to_string(maximum)));
    }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->m_bFailed) return;
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        value = control->GetWindowText();
    } else {
        control->SetWindowText(value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeInteger(pDX, id, value, INT32_MIN, INT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    ExchangeInteger(pDX, id, value, 0, UINT32_MAX);
}
void DDX_Text(CDataExchange* pDX, int id, long& value) {
    ExchangeInteger(pDX, id, value, LONG_MIN, LONG_MAX);
}
void DDX_Text(CDataExchange* pDX, int id, double& value) {
    // Only as many digits are written as the type surely holds, so 0.1 shows as 0.1. The float
    // form uses 6 digits where this one uses 15, which keeps the float's rounding error out of the
    // field.
    ExchangeReal(pDX, id, value, DBL_DIG);
}
void DDX_Text(CDataExchange* pDX, int id, float& value) {
    ExchangeReal(pDX, id, value, FLT_DIG);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    if (pDX->m_bFailed) return;
    auto* button = dynamic_cast<CButton*>(pDX->PrepareCtrl(id));
    if (!button) return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(button->GetCheck());
    } else {
        button->SetCheck(static_cast<UINT>(value));
    }
}

// id names a button of the group, and value is the position in it: the third button checked gives
// 2, none gives -1. Loading -1 unchecks them all. A member that is no CButton is skipped but still
// takes up a position.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    if (pDX->m_bFailed) return;
    const std::vector<CWnd*> group = RadioGroup(pDX->PrepareCtrl(id));
    if (pDX->m_bSaveAndValidate) value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        auto* button = dynamic_cast<CButton*>(group[i]);
        if (!button) continue;
        if (pDX->m_bSaveAndValidate) {
            if (button->GetCheck() == BST_CHECKED) value = static_cast<int>(i);
        } else {
            button->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    if (pDX->m_bFailed) return;
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo) return;
    if (pDX->m_bSaveAndValidate) {
        index = combo->GetCurSel();
    } else {
        combo->SetCurSel(index);
    }
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->m_bFailed) return;
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo) return;
    if (pDX->m_bSaveAndValidate) {
        // The text is taken, not the selection, so an entry typed by the user that is not in the
        // list is saved too.
        value = combo->GetWindowText();
    } else if (combo->SelectString(-1, value) == CB_ERR) {
        combo->SetWindowText(value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    if (pDX->m_bFailed) return;
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(id));
    if (!list) return;
    if (pDX->m_bSaveAndValidate) {
        index = list->GetCurSel();
    } else {
        list->SetCurSel(index);
    }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value) {
    if (pDX->m_bFailed) return;
    auto* slider = dynamic_cast<CSliderCtrl*>(pDX->PrepareCtrl(id));
    if (!slider) return;
    if (pDX->m_bSaveAndValidate) {
        value = slider->GetPos();
    } else {
        slider->SetPos(value);
    }
}

void DDX_Control(CDataExchange* pDX, int id, CControl& control) {
    // Binds the member variable to the control once; on later exchanges it already has a handle
    // and is left as it is.
    if (!control.m_hWnd && pDX->m_pDlgWnd) control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxBytes) {
    if (pDX->m_bFailed) return;
    if (!pDX->m_bSaveAndValidate) {
        // Loading sets the limit of the edit, so the user cannot type past it.
        if (auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))) {
            edit->SetLimitText(static_cast<UINT>(maxBytes));
        }
        return;
    }
    // The limit counts bytes, not characters: a character stored as three bytes uses up three of
    // maxBytes.
    if (static_cast<int>(value.size()) > maxBytes)
        pDX->Fail(Replace12(kStringSize, std::to_string(maxBytes), ""));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
    CheckRange(pDX, value, minimum, maximum, false);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum) {
    CheckRange(pDX, value, minimum, maximum, false);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum) {
    CheckRange(pDX, value, minimum, maximum, false);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum) {
    CheckRange(pDX, value, minimum, maximum, true);
}
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum) {
    CheckRange<double>(pDX, value, minimum, maximum, true);
}
