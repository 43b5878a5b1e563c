// The FFT window kinds' names: one table for the settings pages' window combos, the CSV files'
// "窓関数" line and the printed headers; and the short text of the panes' information blocks.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "graph/core/division_lists.h"

// The window combo's items in the pages' order, data the kind as the settings store it.
std::span<const DivisionItem> FftWindowItems();
// "ﾚｸﾀﾝｷﾞｭﾗ", "ﾊﾆﾝｸﾞ", "ﾌﾗｯﾄﾄｯﾌﾟ"; any other kind is the exponential window, "指数".
const char* FftWindowName(int kind);
// "rct", "han", "flt"; any other kind "exp", followed by " <parameter>%" (no decimals) when the
// exponential parameter is given.
std::string FftWindowShortName(int kind, std::optional<double> exponentialParam);
