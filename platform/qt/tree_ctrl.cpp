/*
 * Implements the tree control on top of a QTreeWidget, where an HTREEITEM is simply the address of
 * a QTreeWidgetItem. A handle from a caller is looked up by walking the tree before it is
 * dereferenced, and one that is not found there is not followed. Application data and two image
 * indexes live in item roles, from which the icon is worked out again when the current item
 * changes. MakeTreeView builds the widget; ConnectTreeView then gives it its window handle and
 * turns Qt signals into WM_NOTIFY messages for the parent window.
 */
#include "platform/gui/tree_ctrl.h"

#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/qt/controls_impl.h"
#include "platform/qt/image_list_impl.h"
#include "platform/qt/wnd_impl.h"

using namespace plat::gui_detail;

namespace plat::gui_detail {
namespace {

// Stored on column 0 of each item. Custom roles start at Qt::UserRole because Qt keeps the lower
// numbers for itself.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

class TreeWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    HWND self = nullptr;
    // Borrowed, not owned: the list has to stay alive while it is set here, since each icon
    // refresh reads it.
    CImageList* images = nullptr;
    // True only while a press, real or from ClickItem, is being handled. The selection signal
    // fires inside that span and reads it to fill in the action.
    bool byMouse = false;
    // An index outside the list, such as a negative one, or a missing list gives an empty icon,
    // which clears whatever the item showed before.
    QIcon IconOf(int index) const {
        if (!images || !images->impl() || index < 0 || index >= images->GetImageCount()) return QIcon();
        return QIcon(QPixmap::fromImage(images->impl()->images[static_cast<std::size_t>(index)]));
    }
    // Picks the image by comparing with currentItem(), so it must run after the current item has
    // changed. Null is accepted because a selection change may have no old or no new item.
    void Refresh(QTreeWidgetItem* item) {
        if (!item) return;
        const bool selected = item == currentItem();
        item->setIcon(0, IconOf(item->data(0, selected ? kSelectedImageRole : kImageRole).toInt()));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        byMouse = true;
        QTreeWidget::mousePressEvent(e);
        byMouse = false;
    }
};

TreeWidget* TreeOf(const CWnd* wnd) {
    return wnd->impl() ? dynamic_cast<TreeWidget*>(wnd->impl()->widget.data()) : nullptr;
}
QTreeWidgetItem* ItemOf(HTREEITEM h) {
    return reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM HandleOf(QTreeWidgetItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}
bool IsSpecial(HTREEITEM h) {
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST;
}

// Handles name items of this tree only.
bool Owns(TreeWidget* tree, HTREEITEM h) {
    if (!tree || !h || IsSpecial(h)) return false;
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        if (*it == ItemOf(h)) return true;
    }
    return false;
}

}  // namespace

QWidget* MakeTreeView(QWidget* parent, DWORD style) {
    auto* tree = new TreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(style & TVS_LINESATROOT);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// The tree is also the context object of both connections, so they end when it is destroyed and
// the captured pointer cannot dangle.
void ConnectTreeView(QWidget* widget, HWND self) {
    auto* tree = dynamic_cast<TreeWidget*>(widget);
    if (!tree) return;
    tree->self = self;
    QObject::connect(
        tree, &QTreeWidget::currentItemChanged, tree, [tree](QTreeWidgetItem* now, QTreeWidgetItem* before) {
            // Both icons are redone before the parent is looked up, so they stay right even when
            // there is nobody to notify.
            tree->Refresh(before);
            tree->Refresh(now);
            CWnd* wnd = CWnd::FromHandle(tree->self);
            CWnd* parent = wnd ? wnd->GetParent() : nullptr;
            if (!parent) return;
            NMTREEVIEW nm;
            nm.hdr.hwndFrom = tree->self;
            nm.hdr.idFrom = static_cast<UINT_PTR>(wnd->GetDlgCtrlID());
            nm.hdr.code = TVN_SELCHANGED;
            nm.action = tree->byMouse ? TVC_BYMOUSE : TVC_UNKNOWN;
            // Either side may be null, for instance on the first selection; its handle is then
            // null and its data 0.
            nm.itemOld = TVITEM{HandleOf(before),
                                before ? static_cast<LPARAM>(before->data(0, kDataRole).toULongLong()) : 0};
            nm.itemNew =
                TVITEM{HandleOf(now), now ? static_cast<LPARAM>(now->data(0, kDataRole).toULongLong()) : 0};
            // The message carries the address of a local structure, so a handler must copy what it
            // wants to keep.
            parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [tree] {
        CWnd* wnd = CWnd::FromHandle(tree->self);
        if (!wnd || !wnd->GetParent()) return;
        NMHDR nm{tree->self, static_cast<UINT_PTR>(wnd->GetDlgCtrlID()), NM_DBLCLK};
        wnd->GetParent()->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
    });
}

}  // namespace plat::gui_detail

HTREEITEM CTreeCtrl::InsertItem(std::string_view text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    TreeWidget* tree = TreeOf(this);
    if (!tree) return nullptr;
    QTreeWidgetItem* under = nullptr;
    if (parent && parent != TVI_ROOT) {
        // The other special handles, TVI_FIRST and TVI_LAST, are no parents and fail here, before
        // any item is allocated.
        if (!Owns(tree, parent)) return nullptr;
        under = ItemOf(parent);
    }
    auto* item = new QTreeWidgetItem(QStringList{ToQString(text)});
    // Held as 64 bits so that a pointer-sized value survives the trip through QVariant; the
    // readers use toULongLong to match.
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    const int count = under ? under->childCount() : tree->topLevelItemCount();
    // Appending is the default: it covers TVI_LAST, a null handle and an unknown one. With three
    // siblings and the second as "after", indexOfChild gives 1 and the new item goes in at 2. An
    // "after" that sits under another parent gives -1 and leaves the position at the end.
    int at = count;
    if (after == TVI_FIRST) {
        at = 0;
    } else if (after && !IsSpecial(after) && Owns(tree, after)) {
        const int i = under ? under->indexOfChild(ItemOf(after)) : tree->indexOfTopLevelItem(ItemOf(after));
        if (i >= 0) at = i + 1;
    }
    if (under) {
        under->insertChild(at, item);
    } else {
        tree->insertTopLevelItem(at, item);
    }
    tree->Refresh(item);
    return HandleOf(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    TreeWidget* tree = TreeOf(this);
    if (item == TVI_ROOT) return DeleteAllItems();
    if (!Owns(tree, item)) return FALSE;
    // Deleting a QTreeWidgetItem takes it out of its tree and deletes its children too, so the
    // handles of the whole branch become invalid.
    delete ItemOf(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    TreeWidget* tree = TreeOf(this);
    if (!tree) return FALSE;
    tree->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    TreeWidget* tree = TreeOf(this);
    UINT n = 0;
    if (!tree) return 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++n;
    return n;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    return Owns(TreeOf(this), item) ? FromQString(ItemOf(item)->text(0)) : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, std::string_view text) {
    if (!Owns(TreeOf(this), item)) return FALSE;
    ItemOf(item)->setText(0, ToQString(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    return Owns(TreeOf(this), item) ? static_cast<DWORD_PTR>(ItemOf(item)->data(0, kDataRole).toULongLong())
                                    : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    if (!Owns(TreeOf(this), item)) return FALSE;
    ItemOf(item)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    if (!Owns(TreeOf(this), item)) return FALSE;
    image = ItemOf(item)->data(0, kImageRole).toInt();
    selectedImage = ItemOf(item)->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    TreeWidget* tree = TreeOf(this);
    return tree && tree->topLevelItemCount() > 0 ? HandleOf(tree->topLevelItem(0)) : nullptr;
}

// A top-level item has no parent item, so the result is null there, just as for an unknown handle.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return Owns(TreeOf(this), item) ? HandleOf(ItemOf(item)->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    TreeWidget* tree = TreeOf(this);
    // Null and TVI_ROOT both mean the invisible root, whose first child is the first top-level
    // item.
    if (item == TVI_ROOT || !item) return GetRootItem();
    if (!Owns(tree, item)) return nullptr;
    return ItemOf(item)->childCount() > 0 ? HandleOf(ItemOf(item)->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    TreeWidget* tree = TreeOf(this);
    if (!Owns(tree, item)) return nullptr;
    QTreeWidgetItem* it = ItemOf(item);
    // Top-level items have no parent to ask, so their position comes from the widget instead. In
    // both cases the last sibling yields null.
    if (QTreeWidgetItem* parent = it->parent()) {
        const int i = parent->indexOfChild(it);
        return i + 1 < parent->childCount() ? HandleOf(parent->child(i + 1)) : nullptr;
    }
    const int i = tree->indexOfTopLevelItem(it);
    return i + 1 < tree->topLevelItemCount() ? HandleOf(tree->topLevelItem(i + 1)) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    return Owns(TreeOf(this), item) && ItemOf(item)->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    TreeWidget* tree = TreeOf(this);
    return tree ? HandleOf(tree->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    TreeWidget* tree = TreeOf(this);
    // Null is a valid request to select nothing; only a non-null handle has to belong to the tree.
    if (!tree || (item && !Owns(tree, item))) return FALSE;
    tree->setCurrentItem(item ? ItemOf(item) : nullptr);
    if (!item) tree->clearSelection();
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    if (!Owns(TreeOf(this), item)) return FALSE;
    QTreeWidgetItem* it = ItemOf(item);
    // Any code other than TVE_EXPAND and TVE_TOGGLE collapses. A toggle on an open item also gives
    // false here and closes it.
    const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
    it->setExpanded(expand);
    return TRUE;
}

BOOL CTreeCtrl::IsExpanded(HTREEITEM item) const {
    return Owns(TreeOf(this), item) && ItemOf(item)->isExpanded();
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    TreeWidget* tree = TreeOf(this);
    if (!Owns(tree, item)) return FALSE;
    tree->scrollToItem(ItemOf(item));
    return TRUE;
}

// Hands back the previous list without deleting it. The second argument is ignored: one list
// serves both the normal and the selected images.
CImageList* CTreeCtrl::SetImageList(CImageList* images, int) {
    TreeWidget* tree = TreeOf(this);
    if (!tree) return nullptr;
    CImageList* old = tree->images;
    tree->images = images;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) tree->Refresh(*it);
    return old;
}

void CTreeCtrl::ClickItem(HTREEITEM item) {
    TreeWidget* tree = TreeOf(this);
    if (!Owns(tree, item)) return;
    // Takes the same route as a real press, so the parent sees TVC_BYMOUSE. Choosing the item that
    // is already current emits no signal and therefore sends nothing.
    tree->byMouse = true;
    tree->setCurrentItem(ItemOf(item));
    tree->byMouse = false;
}
