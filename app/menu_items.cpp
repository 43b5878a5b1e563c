// The items the main menu resource lacks, added once after the main window is shown, and the
// items of the graph context menu, added each time it opens.
#include "app/mvx_app.h"
#include "platform/gui/menu.h"
#include "platform/gui/resources.h"

namespace {

// Top-level menus of the main menu.
constexpr int kMenuFile = 0;
constexpr int kMenuMeasurement = 1;
constexpr int kMenuView = 3;
constexpr int kMenuDisplay = 4;
constexpr int kMenuData = 5;
constexpr int kMenuBatch = 6;

struct MenuAddition {
    UINT command;
    UINT text;  // string resource
};

void Append(CMenu* menu, const MenuAddition& item, UINT flags = MF_STRING) {
    if (menu != nullptr) menu->AppendMenu(flags, item.command, plat::LoadString(item.text));
}

void Insert(CMenu* menu, int position, const MenuAddition& item) {
    if (menu != nullptr)
        menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, item.command,
                         plat::LoadString(item.text));
}

CMenu* Sub(CMenu* menu, int position) {
    return menu != nullptr ? menu->GetSubMenu(position) : nullptr;
}

}  // namespace

void CMvxApp::AddMenuItems(CMenu* menu) {
    if (menuItemsAdded != 0 || menu == nullptr) return;
    menuItemsAdded = 1;
    CMenu* file = menu->GetSubMenu(MapMenuPosition(kMenuFile));
    CMenu* measurement = menu->GetSubMenu(MapMenuPosition(kMenuMeasurement));
    CMenu* view = menu->GetSubMenu(MapMenuPosition(kMenuView));
    CMenu* display = menu->GetSubMenu(MapMenuPosition(kMenuDisplay));
    CMenu* data = menu->GetSubMenu(MapMenuPosition(kMenuData));
    CMenu* batch = menu->GetSubMenu(MapMenuPosition(kMenuBatch));
    CMenu* graphSwitch = Sub(display, 0);

    // The data toolbar's toggle exists only with a button for that bar.
    bool hasDataButton = false;
    for (const DataToolButton& button : dataToolButtons)
        hasDataButton = hasDataButton || button.toggleCommand == 33113;
    if (ToolBarLayoutRow* row = FindLayoutRowByCommand(toolBarLayout, 33113)) {
        if (hasDataButton)
            Append(Sub(display, 23), {33113, 40124}, MF_STRING | MF_CHECKED);
        else
            row->visible = 0;
    }
    for (const MenuAddition& item :
         {MenuAddition{32946, 40002}, {32947, 40003}, {33051, 40081}, {33240, 40214}, {33241, 40215}})
        Append(graphSwitch, item);
    Insert(data, 12, {32978, 40004});
    Append(data, {33060, 40091});
    Append(batch, {33061, 40092});
    Append(data, {33055, 40086});
    Append(batch, {33056, 40087});
    Insert(view, 3, {33022, 40051});
    Insert(view, 4, {33017, 40048});
    Insert(view, 5, {33023, 40052});
    for (const MenuAddition& item : {MenuAddition{33024, 40053},
                                     {33027, 40056},
                                     {33030, 40059},
                                     {33036, 40065},
                                     {33025, 40054},
                                     {33028, 40057},
                                     {33031, 40060},
                                     {33038, 40066},
                                     {33026, 40055},
                                     {33029, 40058},
                                     {33032, 40061}})
        Append(graphSwitch, item);
    Append(data, {33020, 40049});
    Append(batch, {33021, 40050});
    Append(data, {33112, 40123});
    if (CMenu* csv = Sub(data, 4)) {
        csv->AppendMenu(MF_SEPARATOR);
        Append(csv, {33154, 40152});
        Append(csv, {33155, 40153});
    }
    Append(Sub(file, 7), {33172, 40165});
    Insert(display, 22, {33242, 40216});
    Insert(measurement, 9, {33244, 40219});
}

void CMvxApp::AddPopupItems(CMenu* menu) {
    if (menu == nullptr) return;
    menu->InsertMenu(12, MF_BYPOSITION | MF_SEPARATOR);
    Insert(menu, 13, {33112, 40123});
    Insert(menu, 16, {33242, 40216});
}
