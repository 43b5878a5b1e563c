// The division lists of the graph settings pages: the time, frequency, amplitude, decade and
// rotation divisions offered in every axis "1Div" combo, each item a text and its item data, and the
// value-combo conventions the pages share (select by item data, else the first item).
// Tables are constant; the combo helpers run on the user-interface thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graph/core/plot_axis.h"

class CComboBox;

struct DivisionItem {
    std::string text;  // CP932
    std::int32_t data = 0;
};

// 35 items "100 us" .. "800 s ", data the division in microseconds; records hold ms.
std::span<const DivisionItem> TimeDivisionList();
// 25 items "  1 Hz" .. "80k Hz", data the division in Hz, stored as is.
std::span<const DivisionItem> FrequencyDivisionList();
// 45 items "0.0001" .. "80000 ", data the value x 10000; records hold data x 0.0001.
std::span<const DivisionItem> AmplitudeDivisionList();
// "E1" .. "E6", data 1 .. 6 (decades of a logarithmic axis), stored as is.
std::span<const DivisionItem> DecadeDivisionList();
// 10 items " 1 ord" .. "80 ord", data the orders per division.
std::span<const DivisionItem> OrderDivisionList();
// 21 items "    1 rpm" .. "10000 rpm", data the rotation per division; the unit text by the
// tracking graphs' rotation unit (0 "rpm", 1 "km/h", otherwise "Hz").
std::span<const DivisionItem> RotationDivisionList(int rotationUnit);
// "rpm", "km/h" or "Hz" by the tracking graphs' rotation unit.
const char* RotationUnitText(int rotationUnit);

// The item data a record value is looked up by: the nearest integer to value x scale
// (scale 1000 for ms against microseconds, 10000 for amplitudes, 1 otherwise).
std::int32_t DivisionItemData(double value, double scale);
// The index of the item whose data is `data`; -1 when none is.
int FindDivisionItem(std::span<const DivisionItem> list, std::int32_t data);

// Empties the combo and adds the scale list's texts with their data.
void FillPlotScaleCombo(CComboBox& combo, PlotScaleList list);
// Empties the combo and adds the list's texts with their data.
void FillDivisionCombo(CComboBox& combo, std::span<const DivisionItem> list);
// Selects the item whose data is `data`, the first item when none is; the index (-1 when
// the combo is empty).
int SelectItemByData(CComboBox& combo, std::intptr_t data);
// The selected item's data; `fallback` without a selection.
std::intptr_t SelectedItemData(const CComboBox& combo, std::intptr_t fallback);
// The selected item's data, the first item's when none is selected; `fallback` when empty.
std::intptr_t SelectedOrFirstItemData(const CComboBox& combo, std::intptr_t fallback);
