/*
 * Keeps each menu as a tree of nodes in one registry and uses a node's address as its HMENU. CMenu
 * methods turn the handle back into a node through NodeOf, which rejects handles whose node is
 * gone, and then edit the tree. Qt menus are views built from the tree: a popup is filled when it
 * opens, after the owner has handled WM_INITMENUPOPUP. A choice comes back as a posted WM_COMMAND
 * or as the result of RunPopup, where a ScopedMenuResponder can answer in place of the user.
 * Accelerator tables are looked up here too.
 */
#include "platform/gui/menu.h"

#include <QAction>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/qt/menu_impl.h"
#include "platform/qt/wnd_impl.h"

namespace plat::gui_detail {
namespace {

// Every live menu node; a handle is valid exactly while its node is here. Never destroyed:
// windows of global objects still free their menus while the process exits (a lost display
// ends the program through exit()).
std::map<MenuNode*, std::unique_ptr<MenuNode>>& Nodes() {
    static auto* nodes = new std::map<MenuNode*, std::unique_ptr<MenuNode>>;
    return *nodes;
}

// Empty until SetMenuBarChangedHandler fills it, so Touch tests it before the call.
std::function<void(HWND)>& BarChanged() {
    static std::function<void(HWND)> handler;
    return handler;
}

// The registry owns the node; the returned pointer stays valid until FreeNode erases it.
MenuNode* NewNode() {
    auto node = std::make_unique<MenuNode>();
    MenuNode* raw = node.get();
    Nodes()[raw] = std::move(node);
    return raw;
}

// Frees a node with all popups below it. The registry is asked by address before the node is read,
// so a node that is already gone is ignored. The CMenu wrapper made by FromHandle goes with its
// node, so pointers to it end here.
void FreeNode(MenuNode* node) {
    if (!node || !Nodes().count(node)) return;
    for (MenuItem& item : node->items) {
        if (item.popup) {
            item.popup->parent = nullptr;
            FreeNode(item.popup);
        }
    }
    Nodes().erase(node);
}

// Tells the handler that a menu shown on a bar has changed. The bar's owner is read from the root,
// so a change deep in a popup counts too, and menus that are on no bar cause no call.
void Touch(MenuNode* node) {
    MenuNode* root = RootOf(node);
    if (root && root->barOwner && BarChanged()) BarChanged()(root->barOwner);
}

void Build(MenuNode* node, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& t : items) {
        MenuItem item;
        item.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
        item.id = t.id;
        item.text = t.text;
        // A template entry with children becomes a popup even when it does not carry MF_POPUP.
        if ((t.flags & MF_POPUP) || !t.items.empty()) {
            item.flags |= MF_POPUP;
            item.popup = NewNode();
            item.popup->parent = node;
            Build(item.popup, t.items);
        }
        node->items.push_back(std::move(item));
    }
}

// The item named by command (searched depth first through the popups) or by position.
bool Locate(MenuNode* node, UINT item, UINT flags, MenuNode** owner, std::size_t* index) {
    if (!node) return false;
    // A position refers to this menu alone and does not descend into popups. On failure the two
    // output values are left as they were.
    if (flags & MF_BYPOSITION) {
        if (item >= node->items.size()) return false;
        *owner = node;
        *index = item;
        return true;
    }
    for (std::size_t i = 0; i < node->items.size(); ++i) {
        const MenuItem& it = node->items[i];
        if (it.popup) {
            // An entry that opens a popup is not found by command; only its contents are searched.
            // With duplicate ids the first in this order wins, so one inside the popup at position
            // 0 comes before one directly at position 1.
            if (Locate(it.popup, item, flags, owner, index)) return true;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            *owner = node;
            *index = i;
            return true;
        }
    }
    return false;
}

// Fills item from the caller's arguments and, for a popup, links it below into. When it returns
// false nothing in the tree has changed, so callers simply give up.
bool MakeItem(UINT flags, std::uintptr_t idOrPopup, std::string_view text, MenuNode* into, MenuItem* item) {
    item->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    item->text = std::string(text);
    if (flags & MF_POPUP) {
        MenuNode* popup = NodeOf(reinterpret_cast<HMENU>(idOrPopup));
        // A popup belongs to one menu only, and never to itself or its own items.
        if (!popup || popup->parent || popup->barOwner) return false;
        // A menu without a parent may still be the root above into. Hanging it there would close a
        // cycle, and the recursion in Locate and FreeNode would not end.
        for (MenuNode* at = into; at; at = at->parent) {
            if (at == popup) return false;
        }
        popup->parent = into;
        item->popup = popup;
    } else {
        item->id = static_cast<UINT>(idOrPopup);
    }
    return true;
}

QString MenuText(const MenuItem& item) {
    return ToQString(item.text);
}

// The innermost active responder. It is returned by reference so that the constructor and
// destructor of ScopedMenuResponder can replace it.
ScopedMenuResponder*& CurrentResponder() {
    static ScopedMenuResponder* current = nullptr;
    return current;
}

// Runs the owner's handler before returning. That handler may change or even destroy the menu, so
// callers have to look the node up again afterwards.
void SendInitPopup(HWND owner, MenuNode* node, int index) {
    if (CWnd* wnd = CWnd::FromHandle(owner)) {
        wnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(HandleOf(node)), MAKELPARAM(index, 0));
    }
}

// Declared early because MakePopup and FillMenu call each other.
void FillMenu(QMenu* menu, MenuNode* node, HWND owner, std::function<void(UINT)> chosen);

// The status bar of the owner frame tells what the item under the mouse does.
void ShowMenuHelp(HWND owner, UINT id) {
    auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(owner));
    if (!frame) return;
    std::string text = plat::LoadString(id);
    // Keeps the part before the first line break: "Open a file\nOpen" shows as "Open a file".
    if (const std::size_t nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
    frame->SetMessageText(text);
}

// The string shown in the status bar again when a menu closes.
constexpr UINT kIdleMessage = 57345;

QMenu* MakePopup(MenuNode* node, int index, HWND owner, QWidget* parent, std::function<void(UINT)> chosen) {
    auto* menu = new QMenu(parent);
    // Rebuilt each time it opens: the owner's updates may change the tree first.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, node, index, owner, chosen] {
        // The Qt menu can outlive the node, so the captured pointer is checked against the
        // registry before use, and once more after the owner's handler has run.
        if (!Nodes().count(node)) return;
        SendInitPopup(owner, node, index);
        if (Nodes().count(node)) FillMenu(menu, node, owner, chosen);
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [owner] { ShowMenuHelp(owner, kIdleMessage); });
    return menu;
}

void FillMenu(QMenu* menu, MenuNode* node, HWND owner, std::function<void(UINT)> chosen) {
    menu->clear();
    for (std::size_t i = 0; i < node->items.size(); ++i) {
        const MenuItem& item = node->items[i];
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            // The submenu starts empty and fills itself when it opens. Its index counts separators
            // too, since it is the position in the tree that WM_INITMENUPOPUP reports.
            QMenu* sub = MakePopup(item.popup, static_cast<int>(i), owner, menu, chosen);
            sub->setTitle(MenuText(item));
            sub->setEnabled(enabled);
            menu->addMenu(sub);
            continue;
        }
        QAction* action = menu->addAction(MenuText(item));
        action->setEnabled(enabled);
        if (item.flags & MF_CHECKED) {
            // Qt shows a check mark only on a checkable action. Picking the action may flip the
            // mark in Qt, but the tree keeps its own flag and the next fill shows that again.
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Copied, because the item may move or vanish when the tree changes while the connected
        // action still exists.
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, menu, [chosen, id] { chosen(id); });
        QObject::connect(action, &QAction::hovered, menu, [owner, id] { ShowMenuHelp(owner, id); });
    }
}

}  // namespace

// The handle is looked up as an address and not read through, so a stale or foreign value gives
// null instead of a bad access.
MenuNode* NodeOf(HMENU menu) {
    auto* node = reinterpret_cast<MenuNode*>(menu);
    return node && Nodes().count(node) ? node : nullptr;
}

HMENU HandleOf(MenuNode* node) {
    return reinterpret_cast<HMENU>(node);
}

MenuNode* RootOf(MenuNode* node) {
    while (node && node->parent) node = node->parent;
    return node;
}

void SetMenuBarChangedHandler(std::function<void(HWND)> handler) {
    BarChanged() = std::move(handler);
}

// Rebuilds the top level of the bar. A handle that is not valid leaves the bar empty, and
// separators are left out.
void FillMenuBar(QMenuBar* bar, HMENU menu, HWND owner) {
    bar->clear();
    MenuNode* node = NodeOf(menu);
    if (!node) return;
    // Posted rather than sent, so the command runs later from the message queue and not inside
    // Qt's signal, where it might rebuild the bar that is still handling the click.
    auto chosen = [owner](UINT id) { ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    for (std::size_t i = 0; i < node->items.size(); ++i) {
        const MenuItem& item = node->items[i];
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            QMenu* sub = MakePopup(item.popup, static_cast<int>(i), owner, bar, chosen);
            sub->setTitle(MenuText(item));
            sub->setEnabled(enabled);
            bar->addMenu(sub);
        } else if (!(item.flags & MF_SEPARATOR)) {
            QAction* action = bar->addAction(MenuText(item));
            action->setEnabled(enabled);
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, bar, [chosen, id] { chosen(id); });
        }
    }
}

// Shows the menu and returns the chosen command, or 0 when nothing was chosen or the menu is gone.
UINT RunPopup(HMENU menu, QPoint at, HWND owner) {
    MenuNode* node = NodeOf(menu);
    if (!node) return 0;
    SendInitPopup(owner, node, 0);
    // The owner may have destroyed the menu while handling WM_INITMENUPOPUP, so the handle is
    // resolved again.
    node = NodeOf(menu);
    if (!node) return 0;
    if (ScopedMenuResponder* responder = CurrentResponder()) {
        responder->points.push_back(POINT{at.x(), at.y()});
        CMenu* shown = CMenu::FromHandle(menu);
        const UINT id = responder->Choose(*shown);
        // Only what a user could pick: an enabled command of this menu or its popups.
        if (id == 0 || !NodeOf(menu)) return 0;
        const UINT state = shown->GetMenuState(id, MF_BYCOMMAND);
        return state == kMenuError || (state & (MF_GRAYED | MF_DISABLED)) ? 0 : id;
    }
    UINT result = 0;
    QMenu popup;
    // Only the top level is filled here, as its WM_INITMENUPOPUP has already been sent; submenus
    // do both when they open. The reference to result holds because exec returns only after the
    // menu has closed.
    FillMenu(&popup, node, owner, [&result](UINT id) { result = id; });
    popup.exec(at);
    return result;
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

CMenu::~CMenu() {
    // CreateMenu, LoadMenu and Attach set owns_, while a wrapper made by FromHandle merely refers
    // to its node.
    if (owns_) {
        MenuNode* node = NodeOf(m_hMenu);
        // A menu that a frame or another menu took over stays with its new owner.
        if (node && !node->parent && !node->barOwner) FreeNode(node);
    }
}

CMenu* CMenu::FromHandle(HMENU menu) {
    MenuNode* node = NodeOf(menu);
    if (!node) return nullptr;
    // One wrapper per node is made on first use and kept there, so repeated calls give the same
    // pointer. The caller must not delete it.
    if (!node->wrapper) {
        node->wrapper = std::make_unique<CMenu>();
        node->wrapper->m_hMenu = menu;
    }
    return node->wrapper.get();
}

BOOL CMenu::CreateMenu() {
    if (m_hMenu) return FALSE;
    m_hMenu = HandleOf(NewNode());
    owns_ = true;
    return TRUE;
}

// Bars and popups use the same kind of node; what a menu is depends on where it gets attached.
BOOL CMenu::CreatePopupMenu() {
    return CreateMenu();
}

BOOL CMenu::LoadMenu(UINT resourceId) {
    const MenuTemplate* t = plat::FindMenuTemplate(resourceId);
    if (!t || m_hMenu) return FALSE;
    MenuNode* node = NewNode();
    // The template is copied into nodes, so later edits affect this menu alone and the template
    // can be loaded again.
    Build(node, t->items);
    m_hMenu = HandleOf(node);
    owns_ = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    MenuNode* node = NodeOf(m_hMenu);
    if (!node) return FALSE;
    // The entry is taken out of the parent before the node is freed, so the tree keeps no pointer
    // to a freed popup and a bar rebuilt by Touch no longer shows it.
    if (MenuNode* parent = node->parent) {
        for (auto it = parent->items.begin(); it != parent->items.end(); ++it) {
            if (it->popup == node) {
                parent->items.erase(it);
                break;
            }
        }
        Touch(parent);
    }
    FreeNode(node);
    m_hMenu = nullptr;
    owns_ = false;
    return TRUE;
}

// Gives up the handle without freeing the node. It stays in the registry until another CMenu
// attaches it, a menu takes it in or it is destroyed.
HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    owns_ = false;
    return menu;
}

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !NodeOf(menu)) return FALSE;
    m_hMenu = menu;
    owns_ = true;
    return TRUE;
}

int CMenu::GetMenuItemCount() const {
    MenuNode* node = NodeOf(m_hMenu);
    return node ? static_cast<int>(node->items.size()) : -1;
}

// A popup entry has no command and gives kMenuError, the same as a bad position; a separator gives
// 0.
UINT CMenu::GetMenuItemID(int position) const {
    MenuNode* node = NodeOf(m_hMenu);
    if (!node || position < 0 || static_cast<std::size_t>(position) >= node->items.size()) return kMenuError;
    const MenuItem& item = node->items[static_cast<std::size_t>(position)];
    if (item.popup) return kMenuError;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

CMenu* CMenu::GetSubMenu(int position) const {
    MenuNode* node = NodeOf(m_hMenu);
    if (!node || position < 0 || static_cast<std::size_t>(position) >= node->items.size()) return nullptr;
    MenuNode* popup = node->items[static_cast<std::size_t>(position)].popup;
    return popup ? FromHandle(HandleOf(popup)) : nullptr;
}

// Clears text even when the item is not found. A result of 0 can therefore mean either a missing
// item or an empty text.
int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    text.clear();
    if (!Locate(NodeOf(m_hMenu), item, flags, &owner, &index)) return 0;
    text = owner->items[index].text;
    return static_cast<int>(text.size());
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    if (!Locate(NodeOf(m_hMenu), item, flags, &owner, &index)) return kMenuError;
    return owner->items[index].flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

BOOL CMenu::AppendMenu(UINT flags, std::uintptr_t idOrPopup, std::string_view text) {
    MenuNode* node = NodeOf(m_hMenu);
    if (!node) return FALSE;
    MenuItem item;
    if (!MakeItem(flags, idOrPopup, text, node, &item)) return FALSE;
    node->items.push_back(std::move(item));
    Touch(node);
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, std::uintptr_t idOrPopup, std::string_view text) {
    MenuNode* node = NodeOf(m_hMenu);
    if (!node) return FALSE;
    MenuNode* owner = node;
    std::size_t index = node->items.size();
    // By command, the item may be found inside a popup. The new item then goes in front of it in
    // that popup, which is why owner and not node is used from here on. Position 1 of three items
    // puts the new one between the first and the second.
    if (position != kMenuError && !Locate(node, position, flags, &owner, &index)) {
        // By position beyond the end appends; by an unknown command fails.
        if (!(flags & MF_BYPOSITION)) return FALSE;
        owner = node;
        index = node->items.size();
    }
    MenuItem item;
    if (!MakeItem(flags, idOrPopup, text, owner, &item)) return FALSE;
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    Touch(owner);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, std::uintptr_t idOrPopup, std::string_view text) {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    if (!Locate(NodeOf(m_hMenu), position, flags, &owner, &index)) return FALSE;
    MenuItem item;
    MenuNode* old = owner->items[index].popup;
    // The entry may keep its popup and change only its text or flags. The link is cleared first,
    // because MakeItem refuses a popup that already has a parent.
    if (old && (flags & MF_POPUP) && reinterpret_cast<HMENU>(idOrPopup) == HandleOf(old))
        old->parent = nullptr;
    if (!MakeItem(flags, idOrPopup, text, owner, &item)) return FALSE;
    // A popup that is replaced is freed with everything below it, and its handles stop being
    // valid.
    if (old && old != item.popup) FreeNode(old);
    owner->items[index] = std::move(item);
    Touch(owner);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    if (!Locate(NodeOf(m_hMenu), position, flags, &owner, &index)) return FALSE;
    // The popup is unlinked but stays alive, so its handle can be used again or added to another
    // menu. DeleteMenu frees it instead.
    if (MenuNode* popup = owner->items[index].popup) popup->parent = nullptr;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    Touch(owner);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    if (!Locate(NodeOf(m_hMenu), position, flags, &owner, &index)) return FALSE;
    MenuNode* popup = owner->items[index].popup;
    // The entry goes first, so that the tree no longer refers to the popup when it is freed.
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (popup) {
        popup->parent = nullptr;
        FreeNode(popup);
    }
    Touch(owner);
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    if (!Locate(NodeOf(m_hMenu), item, flags, &owner, &index)) return kMenuError;
    UINT& state = owner->items[index].flags;
    const UINT previous = state & (MF_GRAYED | MF_DISABLED);
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    // The bar is rebuilt only when the state really changed, which keeps repeated updates with the
    // same value cheap.
    if (previous != (state & (MF_GRAYED | MF_DISABLED))) Touch(owner);
    return previous;
}

// Does not call Touch: the bar's top level shows no check marks, and popups read the flag afresh
// each time they open.
UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
    MenuNode* owner = nullptr;
    std::size_t index = 0;
    if (!Locate(NodeOf(m_hMenu), item, flags, &owner, &index)) return kMenuError;
    UINT& state = owner->items[index].flags;
    const UINT previous = state & MF_CHECKED;
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*) {
    plat::EnsureGuiApplication();
    if (!NodeOf(m_hMenu)) return FALSE;
    const HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
    const UINT id = RunPopup(m_hMenu, QPoint(x, y), ownerHandle);
    // With TPM_RETURNCMD the caller gets the command itself, 0 for none, and nothing is posted.
    // Otherwise the command goes to the owner, and the result is TRUE even when the user chose
    // nothing.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (id != 0 && ownerHandle) ::PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return TRUE;
}

// ---- accelerators

struct HACCEL__ {};

namespace plat {

HACCEL LoadAccelerators(UINT resourceId) {
    // The handle names the registered table itself.
    const AcceleratorTemplate* t = FindAcceleratorTemplate(resourceId);
    // The const is cast away only to fit the handle type; FindAccelerator casts back to a const
    // table.
    return t ? reinterpret_cast<HACCEL>(const_cast<AcceleratorTemplate*>(t)) : nullptr;
}

UINT FindAccelerator(HACCEL table, UINT virtualKey, BYTE modifiers) {
    const auto* t = reinterpret_cast<const AcceleratorTemplate*>(table);
    if (!t) return 0;
    const BYTE mask = FSHIFT | FCONTROL | FALT;
    for (const ACCEL& a : t->entries) {
        // The modifiers must match exactly: an entry for Ctrl+S does not answer to Ctrl+Shift+S.
        // Other bits in fVirt are ignored, and the first matching entry wins.
        if (a.key == virtualKey && (a.fVirt & mask) == (modifiers & mask)) return a.cmd;
    }
    return 0;
}

// Responders nest: the new one takes over and remembers the one before it. They must be destroyed
// in reverse order, as local objects are, for the destructor to restore the right one.
ScopedMenuResponder::ScopedMenuResponder(Answer answer)
    : answer_(std::move(answer)), previous_(CurrentResponder()) {
    CurrentResponder() = this;
}

ScopedMenuResponder::~ScopedMenuResponder() {
    CurrentResponder() = previous_;
}

ScopedMenuResponder* ScopedMenuResponder::Current() {
    return CurrentResponder();
}

// Records the texts of the menu's top level before asking for an answer, so the record shows the
// menu as it was opened. Without an answer function it chooses nothing; RunPopup checks the
// returned command.
UINT ScopedMenuResponder::Choose(CMenu& menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        texts.push_back(text);
    }
    shown_.push_back(std::move(texts));
    return answer_ ? answer_(menu) : 0;
}

}  // namespace plat
