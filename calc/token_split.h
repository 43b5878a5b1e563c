// Splitting a text into fields the way the runtime's token splitter does: a run of delimiters
// is one separator and leading or trailing delimiters give no field, so no field is ever empty.
// The calculation lines, the special-function texts and the constants file are read this way.
// Pure, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitTokens(std::string_view text, std::string_view delimiters);
