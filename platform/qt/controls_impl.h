// What the standard controls share inside the backend: a control's backend state and text,
// its notifications to the parent, and one creator per control kind: Make... builds the
// kind's widget, Connect... turns the user's actions on it into the parent's notifications
// once the control has its handle. Private to platform/qt. User-interface thread only.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/qt/wnd_impl.h"

namespace plat::gui_detail {

struct ControlImpl : WndImpl {
    using WndImpl::WndImpl;
    DlgItemKind kind = DlgItemKind::Static;
    QString lastGoodText;  // an edit's text before an edit that broke its limit

    void SetText(const QString& text) override;
    QString Text() const override;
};

template <typename W>
W* As(const CWnd* wnd) {
    return wnd->impl() ? qobject_cast<W*>(wnd->impl()->widget.data()) : nullptr;
}

// Window texts mark mnemonics with "&" and write a literal one as "&&"; labels show neither.
QString WithoutMnemonics(const QString& text);
// WM_COMMAND, WM_NOTIFY and WM_HSCROLL / WM_VSCROLL of the control `self` to its parent.
void NotifyCommand(HWND self, UINT code);
LRESULT NotifyParent(HWND self, int code, NMHDR* header);
void NotifyScroll(HWND self, bool vertical, UINT code, int pos);
// The scroll code of a Qt slider action, or -1 for actions that send none. Track bars also
// know the jumps to either end; scroll bars do not.
int ScrollCodeOfAction(int action, bool withEnds);

// The keyboard focus arriving at and leaving the control `self`'s widget: WM_COMMAND with
// `setCode` and `killCode` to its parent (0: none), and WM_SETFOCUS / WM_KILLFOCUS to the
// control's own object.
void NotifyFocus(QWidget* widget, HWND self, UINT setCode, UINT killCode);

// The radio buttons of the group that starts at `first`, in order.
std::vector<CWnd*> RadioGroup(CWnd* first);

QWidget* MakeStatic(QWidget* parentWidget, const QString& label, DWORD style);
QWidget* MakePushButton(QWidget* parentWidget, const QString& label, DWORD style);
QWidget* MakeCheckBox(QWidget* parentWidget, const QString& label, DWORD style);
QWidget* MakeRadioButton(QWidget* parentWidget, const QString& label, DWORD style);
QWidget* MakeGroupBox(QWidget* parentWidget, const QString& label);
// Push buttons, check boxes and radio buttons.
void ConnectButton(QWidget* widget, HWND self);
QWidget* MakeEdit(QWidget* parentWidget, DWORD style);
void ConnectEdit(QWidget* widget, HWND self);
QWidget* MakeComboBox(QWidget* parentWidget, DWORD style);
void ConnectComboBox(QWidget* widget, HWND self);
QWidget* MakeListBox(QWidget* parentWidget, DWORD style);
void ConnectListBox(QWidget* widget, HWND self);
QWidget* MakeSpin(QWidget* parentWidget, DWORD style);
void ConnectSpin(QWidget* widget, HWND self);
QWidget* MakeSlider(QWidget* parentWidget, DWORD style);
void ConnectSlider(QWidget* widget, HWND self);
QWidget* MakeProgress(QWidget* parentWidget);
QWidget* MakeScrollBar(QWidget* parentWidget, DWORD style);
void ConnectScrollBar(QWidget* widget, HWND self);
QWidget* MakeTab(QWidget* parentWidget);
void ConnectTab(QWidget* widget, HWND self);
// The report list and tree widgets of the template kinds ListView and TreeView.
QWidget* MakeListView(QWidget* parent, DWORD style);
QWidget* MakeTreeView(QWidget* parent, DWORD style);
void ConnectListView(QWidget* widget, HWND self);
void ConnectTreeView(QWidget* widget, HWND self);

}  // namespace plat::gui_detail
