// The cells both channel lists fill alike, over either family's channel record: engineering
// units, zero correction, dB calibration and alarm, ten cells from column `first`. In every
// flag 0 means on. Pure.
#pragma once

#include <string>
#include <vector>

#include "condition/field_edit.h"

// A row of a channel list: the channel id and the cell texts in column order.
struct ChanListRow {
    int channelId = -1;
    std::vector<std::string> cells;
};

inline const char* OnOffText(int flag) {
    return flag == 0 ? "ON" : "OFF";
}

template <class Chan>
void FillCalibrationCells(std::vector<std::string>& cells, int first, const Chan& chan) {
    const bool eu = chan.euConvFlag == 0, db = chan.dBadjustFlag == 0, alarm = chan.alarmFlag == 0;
    std::string* c = &cells[static_cast<std::size_t>(first)];
    c[0] = OnOffText(chan.euConvFlag);
    c[1] = eu ? FormatText("%g", +chan.euConvA) : "-";
    c[2] = eu ? FormatText("%g", +chan.euConvB) : "-";
    c[3] = OnOffText(chan.zeroPointFlag);
    c[4] = OnOffText(chan.dBadjustFlag);
    c[5] = db ? FormatText("%gdB", +chan.dBstandard) : "-";
    c[6] = db ? FormatText("%g", +chan.dBadjust) : "-";
    c[7] = OnOffText(chan.alarmFlag);
    c[8] = alarm ? (chan.alarmHighLow == -1 ? "以下" : "以上") : "-";
    c[9] = alarm ? FormatText("%g", +chan.alarmLevel) : "-";
}
