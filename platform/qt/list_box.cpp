// List boxes with single, multiple or extended selection.
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

// Extended selection wins when both selection styles are set. With LBS_SORT the list places new
// items by their text, so a row number may change with later additions.
QWidget* MakeListBox(QWidget* parentWidget, DWORD style) {
    auto* l = new QListWidget(parentWidget);
    l->setSelectionMode(style & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                        : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                  : QAbstractItemView::SingleSelection);
    l->setSortingEnabled(style & LBS_SORT);
    return l;
}

// Tells the owner about selection changes and double clicks. The CListBox methods that change rows
// or selection block the list's signals meanwhile, so a change made by the program sends no
// LBN_SELCHANGE. The view still updates, because its model is an object of its own whose signals
// are not blocked.
void ConnectListBox(QWidget* widget, HWND self) {
    auto* l = qobject_cast<QListWidget*>(widget);
    if (!l) return;
    QObject::connect(l, &QListWidget::itemSelectionChanged, [self] { NotifyCommand(self, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, [self] { NotifyCommand(self, LBN_DBLCLK); });
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

int CListBox::AddString(std::string_view text) {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    const QSignalBlocker block(l);
    auto* item = new QListWidgetItem(ToQString(text));
    l->addItem(item);
    // The row is looked up after adding, since a sorted list may not put the item last: "B" added
    // to "A" and "C" returns 1.
    return l->row(item);
}

int CListBox::InsertString(int index, std::string_view text) {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    // An index outside the list appends: with 3 rows, both -1 and 9 become 3.
    if (index < 0 || index > l->count()) index = l->count();
    const QSignalBlocker block(l);
    l->insertItem(index, ToQString(text));
    return index;
}

int CListBox::DeleteString(int index) {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    const QSignalBlocker block(l);
    // takeItem hands the item over to the caller, so it must be deleted here. The rows below move
    // up by one, and the result is the number left.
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

// With single selection the selected item decides, not the current row, because clearSelection in
// SetCurSel leaves the current row in place. In the other modes the result is the current row,
// selected or not; Qt's -1 for no current row equals LB_ERR.
int CListBox::GetCurSel() const {
    auto* l = As<QListWidget>(this);
    if (!l) return LB_ERR;
    const QList<QListWidgetItem*> selected = l->selectedItems();
    if (l->selectionMode() == QAbstractItemView::SingleSelection)
        return selected.isEmpty() ? LB_ERR : l->row(selected.front());
    return l->currentRow();
}

// An index outside the list, such as -1, clears the selection and returns LB_ERR even though the
// clearing worked.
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

// A row whose data was never set gives 0, as an empty QVariant converts to 0. The error value has
// all bits set, so data of that same value looks like an error.
DWORD_PTR CListBox::GetItemData(int index) const {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    // Stored as 64 bits so that a pointer-sized value survives; GetItemData reads the same role
    // and type back.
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
    // Index -1 means all rows, so it must be handled before the range check, which would refuse
    // it.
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
    // Probes just inside the top left corner of the viewport. If no item lies there, row() gives
    // -1 and the result falls back to 0.
    const int row = l->row(l->itemAt(2, 2));
    return row < 0 ? 0 : row;
}

// Scrolling stops at the end of the list, so GetTopIndex may then return less than `index`: with
// 10 rows and 4 visible, asking for 9 shows row 6 at the top.
int CListBox::SetTopIndex(int index) {
    auto* l = As<QListWidget>(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}
