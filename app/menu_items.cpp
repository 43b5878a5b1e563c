// The items the main menu resource lacks, added once after the main window is shown, and the
// items of the graph context menu, added each time it opens.
#include "app/mvx_app.h"
#include "platform/gui/menu.h"
#include "platform/gui/resources.h"
#include "res/command_ids.h"

namespace {

// Top-level menus of the main menu.
constexpr int kMenuFile = 0;
// These constants pass through MapMenuPosition before use, while positions inside a top-level
// menu, such as the 23 below, are used as they stand.
constexpr int kMenuMeasurement = 1;
constexpr int kMenuView = 3;
constexpr int kMenuDisplay = 4;
constexpr int kMenuData = 5;
constexpr int kMenuBatch = 6;

struct MenuAddition {
    UINT command;
    UINT text;  // string resource
};

// A null menu drops the item, so callers need not test whether a submenu was found.
void Append(CMenu* menu, const MenuAddition& item, UINT flags = MF_STRING) {
    if (menu != nullptr) menu->AppendMenu(flags, item.command, plat::LoadString(item.text));
}

// The position counts the items present at the time of the call, and what stood there moves down
// by one. Without MF_BYPOSITION, InsertMenu would read the number as a command id.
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
    // The flag is set only once there is a menu, so a call with null leaves a later call free to
    // add the items. Without the flag a second call would add them again.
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
        hasDataButton = hasDataButton || button.toggleCommand == kCmdToggleDataBar;
    // The toggle starts out checked; UpdateToolBarToggleChecks later sets the mark from the row's
    // visible field. With no button for the bar, the row is hidden and gets no menu item.
    if (ToolBarLayoutRow* row = FindLayoutRowByCommand(toolBarLayout, kCmdToggleDataBar)) {
        if (hasDataButton)
            Append(Sub(display, 23), {kCmdToggleDataBar, 40124}, MF_STRING | MF_CHECKED);
        else
            row->visible = 0;
    }
    for (const MenuAddition& item : {MenuAddition{kCmdAnalysisTransferFunction, 40002},
                                     {kCmdAnalysisCoherence, 40003},
                                     {kCmdAnalysisCrossSpectrum, 40081},
                                     {kCmdAnalysisAutoCorrelation, 40214},
                                     {kCmdAnalysisCrossCorrelation, 40215}})
        Append(graphSwitch, item);
    Insert(data, 12, {kCmdDataIntegral, 40004});
    Append(data, {kCmdDataEuConversion, 40091});
    Append(batch, {kCmdBatchEuConversion, 40092});
    Append(data, {kCmdDataDbCalibration, 40086});
    Append(batch, {kCmdBatchDbCalibration, 40087});
    // Ascending positions keep the three in this order: each lands right behind the one before it,
    // and the item that stood at 3 ends up at 6.
    Insert(view, 3, {kCmdViewCrTrack3D, 40051});
    Insert(view, 4, {kCmdViewCbTrack3D, 40048});
    Insert(view, 5, {kCmdViewFreqTrack3D, 40052});
    for (const MenuAddition& item : {MenuAddition{kCmdAnalysisCrTrack2D, 40053},
                                     {kCmdAnalysisCrTrackRpm, 40056},
                                     {kCmdAnalysisCrTrackContour, 40059},
                                     {kCmdAnalysisCrTrackCampbell, 40065},
                                     {kCmdAnalysisCbTrack2D, 40054},
                                     {kCmdAnalysisCbTrackRpm, 40057},
                                     {kCmdAnalysisCbTrackContour, 40060},
                                     {kCmdAnalysisCbTrackCampbell, 40066},
                                     {kCmdAnalysisFreqTrack2D, 40055},
                                     {kCmdAnalysisFreqTrackRpm, 40058},
                                     {kCmdAnalysisFreqTrackContour, 40061}})
        Append(graphSwitch, item);
    Append(data, {kCmdResampling, 40049});
    Append(batch, {kCmdBatchResampling, 40050});
    Append(data, {kCmdCursorPeak, 40123});
    if (CMenu* csv = Sub(data, 4)) {
        csv->AppendMenu(MF_SEPARATOR);
        Append(csv, {kCmdDataCsvChannelsAll, 40152});
        Append(csv, {kCmdDataCsvChannelsRange, 40153});
    }
    Append(Sub(file, 7), {kCmdImportText, 40165});
    // This has to follow the lookup of the submenu at 23 above, because an insertion at 22 pushes
    // that submenu to 24.
    Insert(display, 22, {kCmdTriggerMemo, 40216});
    Insert(measurement, 9, {kCmdReadTeds, 40219});
}

void CMvxApp::AddPopupItems(CMenu* menu) {
    if (menu == nullptr) return;
    // The positions build on each other: the separator and the item at 13 shift the rest by two,
    // so the insertion at 16 goes in front of what was at 14 when the menu opened.
    menu->InsertMenu(12, MF_BYPOSITION | MF_SEPARATOR);
    Insert(menu, 13, {kCmdCursorPeak, 40123});
    Insert(menu, 16, {kCmdTriggerMemo, 40216});
}
