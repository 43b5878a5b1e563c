// The toolbar layout rows the application keeps for the main frame (one per toolbar, with its
// visibility, floating state and rectangle, as the settings file stores them) and the button
// entries of the data toolbar. Plain records; the application owns the lists.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

class CControlBar;

struct ToolBarLayoutRow {
    int toggleCommand = -1;  // -1: the bar has no toggle command
    int barResource = -1;    // -1: the bar has no resource
    int visible = 1;
    int floating = 0;
    RECT rect{};
    RECT defaultRect{};
    CControlBar* bar = nullptr;  // filled in by the main frame
    int placeholderCount = 0;    // buttons turned into control placeholders, kept by the frame
};

struct DataToolButton {
    int toggleCommand = 0;  // of the bar that holds the button
    int command = 0;
    int bitmapId = 0;
    int style = 0;
    int reserved1 = 0;
    int reserved2 = 0;
    int controlWidth = 50;
    int dropDownHeight = 100;
};

// The nine rows in the order the settings file's "EnableToolBar" and "FloatingToolBar" lists
// follow, each with its rectangle's key in section "File".
std::vector<ToolBarLayoutRow> DefaultToolBarLayout();
// The rectangle key of the row with the toggle command (or, for -1, the bar resource).
const char* ToolBarRectKey(const ToolBarLayoutRow& row);
// First row with the toggle command / bar resource; null when none.
ToolBarLayoutRow* FindLayoutRowByCommand(std::vector<ToolBarLayoutRow>& rows, int command);
ToolBarLayoutRow* FindLayoutRowByResource(std::vector<ToolBarLayoutRow>& rows, int resource);
