// The main menu after every command update: its popup submenus enabled or grayed by the
// command-enable table (addressed by position), the View menu's user views, and the check
// marks of the toolbar toggles and three display modes.
#include <algorithm>
#include <string>

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "manager/state_flags.h"
#include "platform/gui/cmd_target.h"
#include "platform/gui/menu.h"
#include "res/command_ids.h"

namespace {

constexpr int kMenuFile = 0;
constexpr int kMenuOutput = 2;
constexpr int kMenuView = 3;
constexpr int kMenuDisplay = 4;
constexpr int kMenuData = 5;
// The user views own the command ids kCmdFirstUserView to kCmdFirstUserView + 4; removal and
// comparison both cover exactly this range.
constexpr int kUserViewItems = 5;

// Here id is the key that also finds the row in the command table, menu still has to go through
// MapMenuPosition, and position is used as it stands.
struct PopupPlace {
    int id;
    int menu;
    int position;
};
// Positions count the items in front of a popup when the state is set, so adding an item ahead of
// one means changing its entry. AddMenuItems, for example, inserts at 12 in the data menu, in
// front of the 13 used here.
constexpr PopupPlace kPopups[] = {
    {kPopupLxDataCopy, kMenuFile, 6},     {kPopupImport, kMenuFile, 7},
    {kPopupExport, kMenuFile, 8},         {kPopupFileSwitch, kMenuFile, 10},
    {kPopupOutputEvent, kMenuOutput, 3},  {kPopupSplitPattern, kMenuView, 8},
    {kPopupGraphSwitch, kMenuDisplay, 0}, {kPopupGroupSwitch, kMenuDisplay, 6},
    {kPopupExtract, kMenuData, 3},        {kPopupCsvOutput, kMenuData, 4},
    {kPopupDataSplit, kMenuData, 13},
};

// The main menu as shown, or null (no frame, or its menu bar hidden).
CMenu* ShownMenu(CMvxApp& app) {
    CMvxMainFrame* frame = app.GetMainFrame();
    if (frame == nullptr || frame->IsMenuBarHidden()) return nullptr;
    return frame->GetMenu();
}

}  // namespace

// An id that is not in kPopups changes nothing. The exception for templates compares the whole
// state, so it stops applying as soon as a second state flag is set.
void CMvxApp::SetMenuItemState(int id, int enable) {
    CMenu* menu = ShownMenu(*this);
    if (menu == nullptr) return;
    for (const PopupPlace& place : kPopups) {
        if (place.id != id) continue;
        CMenu* top = menu->GetSubMenu(MapMenuPosition(place.menu));
        if (top == nullptr) return;
        // A template opened alone offers no import or export.
        if ((id == kPopupImport || id == kPopupExport) &&
            dataManagers[0].GetStateFlags() == kStateConditionOpen &&
            dataManagers[0].GetCondFileExtString() == "MXT")
            enable = 0;
        top->EnableMenuItem(static_cast<UINT>(place.position),
                            MF_BYPOSITION | (enable != 0 ? MF_ENABLED : MF_GRAYED));
        return;
    }
}

// A value still at -1 means that the pick gave no answer, and the item then keeps the state it
// had. The two methods below work the same way.
void CMvxApp::PickMenuStateForConditionOnly(int id, int row) {
    int value = -1;
    PickEnableForConditionOnly(&value, row);
    if (value != -1) SetMenuItemState(id, value);
}

void CMvxApp::PickMenuStateWhileMonitoring(int id, int row) {
    int value = -1;
    PickEnableWhileMonitoring(&value, row);
    if (value != -1) SetMenuItemState(id, value);
}

void CMvxApp::PickMenuStateForDataFile(int id, int row) {
    int value = -1;
    PickEnableForDataFile(&value, row);
    if (value != -1) SetMenuItemState(id, value);
}

// The tests are not exclusive: they run in order and the last one that sets a state decides. While
// monitoring with kStateEuDialog set, the monitoring pick comes first and the euDialog column then
// replaces it.
void CMvxApp::UpdateMenuItem(int id) {
    const int row = FindCommandRow(id);
    if (row < 0) return;
    const CommandRow& entry = commandTable[row];
    CLxDataManager& manager = dataManagers[0];
    if (manager.GetStateFlags() == 0) SetMenuItemState(id, entry.noState);
    if ((manager.GetStateFlags() & kStateStartWaiting) != 0) SetMenuItemState(id, entry.startWait);
    if ((manager.GetStateFlags() & kStateDbCalMonitor) != 0) SetMenuItemState(id, entry.dbMonitorStart);
    // This is an equality, not a bit test: with kStateStartWaiting set as well, the step is
    // skipped and the startWait value stands.
    if (manager.GetStateFlags() == kStateConditionOpen) PickMenuStateForConditionOnly(id, row);
    if ((manager.GetStateFlags() & kStateMonitoring) != 0 &&
        (manager.GetStateFlags() & kStateDbCalMonitor) == 0)
        PickMenuStateWhileMonitoring(id, row);
    if ((manager.GetStateFlags() & kStateMonitoring) == 0 && (manager.GetStateFlags() & kStateDataOpen) != 0)
        PickMenuStateForDataFile(id, row);
    if ((manager.GetStateFlags() & kStateEuDialog) != 0) SetMenuItemState(id, entry.euDialog);
    if ((manager.GetStateFlags() & kStateDbDialog) != 0) SetMenuItemState(id, entry.dbDialog);
}

void CMvxApp::UpdateAllMenuItems() {
    for (int id : {kPopupGraphSwitch, kPopupSplitPattern, kPopupExtract, kPopupGroupSwitch, kPopupFileSwitch,
                   kPopupImport, kPopupExport, kPopupCsvOutput, kPopupDataSplit})
        UpdateMenuItem(id);
    CLxDataManager& manager = dataManagers[0];
    // The output event popup bypasses the command table: it is enabled only while bit 0 of the
    // analog output state is set and the output mode is 0.
    SetMenuItemState(kPopupOutputEvent,
                     (manager.GetAnalogOutputState() & 0x1) != 0 && manager.GetOutputMode() == 0 ? 1 : 0);
    UpdateMenuItem(kPopupLxDataCopy);
}

void CMvxApp::RemoveUserViewItems() {
    CMenu* menu = ShownMenu(*this);
    CMenu* view = menu != nullptr ? menu->GetSubMenu(MapMenuPosition(kMenuView)) : nullptr;
    if (view == nullptr) return;
    // Deleting by command id works wherever the items stand in the menu, and an id without an item
    // is simply not found.
    for (int i = 0; i < kUserViewItems; ++i)
        view->DeleteMenu(kCmdFirstUserView + static_cast<UINT>(i), MF_BYCOMMAND);
}

void CMvxApp::RebuildUserViewItems() {
    CMenu* menu = ShownMenu(*this);
    CMenu* view = menu != nullptr ? menu->GetSubMenu(MapMenuPosition(kMenuView)) : nullptr;
    if (view == nullptr) return;
    CViewSet& viewSet = viewSets[0];
    const int count = viewSet.GetViewCount();
    // Picks the last five views but none below the built-in count. With 20 views, 9 of them built
    // in, max(15, 9) starts at view 15; with 11 views, max(6, 9) starts at 9 and gives two names.
    const int first = std::max(count - kUserViewItems, viewSet.CountBuiltInViews());
    std::vector<std::string> names;
    for (int i = first; i < count && static_cast<int>(names.size()) < kUserViewItems; ++i) {
        char name[kViewNameSize] = {};
        // A null view still adds an empty name, so places in the list stay in step with view
        // indexes.
        if (CViewGraph* graph = viewSet.GetView(i)) graph->GetName(name);
        names.emplace_back(name);
    }
    // The items are rebuilt after every command update; an unchanged list stays as it is.
    std::vector<std::string> shown;
    for (int i = 0; i < view->GetMenuItemCount(); ++i) {
        const UINT id = view->GetMenuItemID(i);
        // Popups are skipped here too: Win32 reports their id as (UINT)-1, which is above the
        // range.
        if (id < kCmdFirstUserView || id >= kCmdFirstUserView + kUserViewItems) continue;
        std::string text;
        view->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        shown.push_back(text);
    }
    if (shown == names) return;
    RemoveUserViewItems();
    // The id carries the place in the list, not the view index: when the list starts at view 15,
    // the first id stands for view 15.
    for (std::size_t i = 0; i < names.size(); ++i)
        view->AppendMenu(MF_STRING, kCmdFirstUserView + static_cast<UINT>(i), names[i]);
}

void CMvxApp::UpdateToolBarToggleChecks(CCmdUI* cmdUI) {
    const int id = static_cast<int>(cmdUI->m_nID);
    switch (id) {
        case kCmdToggleFileBar:
        case kCmdToggleGroupBar:
        case kCmdToggleMainBar:
        case kCmdToggleTimeBar:
        case kCmdToggleViewBar:
        case kCmdToggleViewEditBar:
        case kCmdToggleScaleBar:
        case kCmdToggleDataBar:
            // Without a layout row the check mark is left as it was.
            if (const ToolBarLayoutRow* row = FindLayoutRowByCommand(toolBarLayout, id))
                cmdUI->SetCheck(row->visible != 0 ? 1 : 0);
            break;
        case kCmdZoom:
            cmdUI->SetCheck(zoomMode != 0 ? 1 : 0);
            break;
        case kCmdSyncAllGraphs:
            cmdUI->SetCheck(syncAllGraphs != 0 ? 1 : 0);
            break;
        case kCmdPause:
            cmdUI->SetCheck(displayPaused != 0 ? 1 : 0);
            break;
        default:
            break;
    }
}

// The popups and user views are refreshed whatever command is being updated; only the check marks
// depend on cmdUI. During dB-calibration monitoring the user view list is left as it stands, and
// with no state at all it is removed.
void CMvxApp::AfterCommandUpdate(CCmdUI* cmdUI, int) {
    if (menuResourceOverride != 0) return;
    const int state = dataManagers[0].GetStateFlags();
    if (state != 0 && (state & kStateDbCalMonitor) == 0) RebuildUserViewItems();
    if (state == 0) RemoveUserViewItems();
    UpdateAllMenuItems();
    UpdateToolBarToggleChecks(cmdUI);
}

// These counts are fixed and do not follow the live menu, whose items FindMenuItem counts. An
// index outside 0 to 6 gives 0.
int CMvxApp::GetPopupItemCount(int index) {
    constexpr int kCounts[] = {21, 11, 8, 14, 23, 18, 11};
    return index >= 0 && index < 7 ? kCounts[index] : 0;
}

int CMvxApp::FindMenuItem(int index) {
    CMenu* menu = ShownMenu(*this);
    CMenu* top = menu != nullptr ? menu->GetSubMenu(MapMenuPosition(index)) : nullptr;
    return top != nullptr ? top->GetMenuItemCount() : 0;
}

// Returns the zero-based position of the command directly inside that top-level menu, without
// searching its submenus. A hidden menu bar, a missing menu and an unknown id all give -1.
int CMvxApp::FindSubMenu(int index, int id) {
    CMenu* menu = ShownMenu(*this);
    CMenu* top = menu != nullptr ? menu->GetSubMenu(MapMenuPosition(index)) : nullptr;
    if (top == nullptr) return -1;
    for (int i = 0; i < top->GetMenuItemCount(); ++i)
        if (static_cast<int>(top->GetMenuItemID(i)) == id) return i;
    return -1;
}
