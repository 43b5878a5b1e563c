// Tab controls: the row of tabs over the pages a dialog shows.
#include <QSignalBlocker>
#include <QTabBar>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

// Backs the tab control with a QTabBar and turns a change of tab into notification codes. A change
// made in the widget arrives through currentChanged and goes out as TCN_SELCHANGE. Calls that edit
// or select from code block the bar's signals first, so they notify nobody. Choose stands between
// the two: it selects from code but sends the notifications itself.
QWidget* MakeTab(QWidget* parentWidget) {
    auto* t = new QTabBar(parentWidget);
    t->setExpanding(false);
    t->setDrawBase(true);
    return t;
}

// The tab control sees its own notifications first; what it takes does not reach the parent.
LRESULT NotifyTab(HWND self, int code, NMHDR* header) {
    if (auto* tab = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(self))) {
        header->hwndFrom = self;
        header->idFrom = static_cast<UINT_PTR>(tab->GetDlgCtrlID());
        header->code = code;
        LRESULT result = 0;
        if (tab->OnReflectedNotify(header, &result)) return result;
    }
    return NotifyParent(self, code, header);
}

void ConnectTab(QWidget* widget, HWND self) {
    auto* t = qobject_cast<QTabBar*>(widget);
    if (!t) return;
    // The lambda holds the handle rather than the object, so NotifyTab looks the control up afresh
    // on each signal.
    QObject::connect(t, &QTabBar::currentChanged, [self] {
        NMHDR header;
        NotifyTab(self, TCN_SELCHANGE, &header);
    });
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

int CTabCtrl::InsertItem(int index, std::string_view text) {
    auto* t = As<QTabBar>(this);
    if (!t) return -1;
    // Qt makes the first inserted tab current and emits currentChanged; unblocked, filling the bar
    // would look like a user's choice.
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

int CTabCtrl::SetCurSel(int index) {
    auto* t = As<QTabBar>(this);
    if (!t || index < 0 || index >= t->count()) return -1;
    const QSignalBlocker block(t);
    const int previous = t->currentIndex();
    t->setCurrentIndex(index);
    // The earlier index goes back to the caller; -1 can mean a bad index or that nothing was
    // selected.
    return previous;
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
    auto* t = As<QTabBar>(this);
    // With the fallback height of 20, shrinking 0,0,200,100 gives 2,20,198,98.
    const int tabHeight = t ? t->sizeHint().height() : 20;
    if (larger) {
        rect->top -= tabHeight;
    } else {
        rect->top += tabHeight;
        rect->left += 2;
        rect->right -= 2;
        rect->bottom -= 2;
    }
}

void CTabCtrl::Choose(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    NMHDR header;
    const HWND self = m_hWnd;
    // A nonzero answer vetoes the change, and the old tab stays current.
    if (NotifyTab(self, TCN_SELCHANGING, &header) != 0) return;
    // The handler may have destroyed the window, so the saved handle is looked up again before any
    // member is touched.
    if (!CWnd::FromHandle(self)) return;
    SetCurSel(index);
    NotifyTab(self, TCN_SELCHANGE, &header);
}
