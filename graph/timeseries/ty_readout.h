// The read-out panel beside a T-Y graph's plot: the group's name, one row per channel with a
// sample of its pen, its label and name, its value at cursor 1 (or its live value while
// monitoring) and its unit, and outside monitoring the cursor times with the delta time,
// frequency and value between the cursors. Also the selected channel's title on paper, the
// pane's kind label "TY" and what the open cursor engineering-unit dialog is told. Texts are
// padded to fixed widths so that a redraw overwrites the old text. Owned by a T-Y graph.
// User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/timeseries/ty_cursors.h"
#include "graph/timeseries/ty_graph_settings.h"

class CDC;
struct TYGroup;

class CTyReadout {
public:
    CTyReadout(TyGraphSettings& settings, CTyCursorHost& host) : settings_(settings), host_(host) {}

    // monitor 1: live values and no cursor rows; erase 1: the row cells are cleared first.
    void DrawReadout(CDC* dc, int monitor, int erase);
    void DrawSelectedChannelTitle(CDC* dc);
    void DrawKindLabel(CDC* dc);
    void SendCursorMarkers();
    void SendCursorValues();

    // The value text of a group row at cursor 1 (" - " when there is none), as the panel shows it.
    std::string ValueText(const TYGroup& group, int row, bool monitor);
    // The live value texts of the group's rows, read while the data mutex is held; the next
    // DrawReadout shows them, and reads the channels itself again after that.
    void CopyMonitorTexts();
    // How many running RMS values were computed (each cursor position once per row).
    int RmsComputations() const { return rmsComputations_; }

private:
    struct RmsMemo {
        const void* samples = nullptr;
        int count = -1;
        int window = -1;
        int index = -1;
        float value = 0.0f;
    };
    float RmsAt(int row, const float* samples, int count, int window, int index);

    TyGraphSettings& settings_;
    CTyCursorHost& host_;
    std::vector<RmsMemo> rms_;
    int rmsComputations_ = 0;
    std::vector<std::string> liveTexts_;
    bool liveTextsCopied_ = false;
};
