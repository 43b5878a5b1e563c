// What the FFT settings pages share: the code of the "dB" amplitude unit, and filling a combo
// from a page's own short item list.
#pragma once

#include <initializer_list>
#include <span>

#include "graph/core/division_lists.h"

// The analysis record's amplitude unit "dB" (the unit that takes a weighting and no log scale).
inline constexpr int kAmplitudeUnitDb = 4;

// Empties the combo and adds the items' texts with their data.
inline void FillComboItems(CComboBox& combo, std::initializer_list<DivisionItem> items) {
    FillDivisionCombo(combo, std::span<const DivisionItem>(items.begin(), items.size()));
}
