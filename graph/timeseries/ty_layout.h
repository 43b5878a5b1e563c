// The rectangles of the T-Y graphs, all computed from the character cell (cw x ch, ch negative
// on a printed page): the plot, the strips around it, the read-out panel's cells and the places
// of the five child controls. One layout serves the main T-Y view and the T-Y pane (full or
// half width); the figures differ by kind as the tables here say. Pure functions.
#pragma once

#include <vector>

#include "platform/win_types.h"

enum class TyLayoutKind { kMain, kPane, kHalfPane };

struct TyLayoutInput {
    TyLayoutKind kind = TyLayoutKind::kMain;
    RECT area{};           // the graph's (pane's) rectangle
    SIZE cell{6, 12};      // character cell
    int scaleColumns = 0;  // loaded channels of the group with a scale of their own
    bool monitoring = false;
    bool rangeBarShown = false;  // rangeBarOff == 0
    bool cursorShown[2] = {true, true};
};

struct TyLayout {
    RECT timeSpin{};      // 5205 (pane: its own id)
    RECT timeDivCombo{};  // 5200
    RECT channelCombo{};  // 5210; on paper the selected channel's title goes here
    RECT rangeSpin{};     // 5220
    RECT channelSpin{};   // 5215
    RECT sidePanel{};
    RECT title{};
    std::vector<RECT> cursorCells;  // two per shown cursor
    std::vector<RECT> deltaCells;   // when both cursors are shown
    std::vector<RECT> rowCells;     // six (pane: four) per visible row
    int visibleRows = 0;
    RECT timeLabels{};    // main: the strip under the plot; pane: the left cell
    RECT timeLabelEnd{};  // pane only: the right cell
    RECT scaleArea{};
    RECT cursorStrip{};
    RECT rangeBar{};
    RECT kindLabel{};  // pane only
};

// The plot rectangle; it starts a row lower when the time-range bar is shown outside monitoring.
RECT TyPlotRect(const TyLayoutInput& input);
TyLayout CalcTyLayout(const TyLayoutInput& input);
