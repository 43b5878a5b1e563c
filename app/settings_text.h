// The text forms of the settings file's composite values: comma lists of integers (a run of
// commas is one separator, missing parts leave the target as it was, extra parts are ignored)
// and colours "red,green,blue".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// The non-empty parts of a comma list.
std::vector<std::string> SplitSettingList(std::string_view text);
// Parses up to `count` integers into `values`; a part that is not a number reads as its
// leading digits' value (0 when it has none).
void ParseIntList(std::string_view text, int* values, int count);
// A colour: each part cut to 8 bits, a missing part 0.
COLORREF ParseColorText(std::string_view text);
std::string FormatColorText(COLORREF color);
// `values` joined by commas, each "%d".
std::string FormatIntList(const int* values, int count);
