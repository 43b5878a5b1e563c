// The named constants of formulas and their file "MvxConstVal.txt" (one "name,value" line per
// constant, the value as "%g" where that reads back exactly, else with 17 digits). The list is held by value;
// names are compared byte by byte. Reading and writing run on the user-interface thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ConstantEntry {
    std::string name;
    double value = 0.0;
};

using ConstantList = std::vector<ConstantEntry>;

inline constexpr const char* kConstantsFileName = "MvxConstVal.txt";

// The constants every list starts with: pi.
const ConstantList& BuiltinConstants();

// The file's path: in the folder of the settings file.
std::string GetConstantsFilePath();

// Empties the list, then reads one entry per line (lines longer than 1022 bytes are read as
// several). A line's first field names the working entry (a line without a comma keeps its line
// break in the name), its second sets the value (0 for no number); a missing field keeps the
// entry's earlier value; every line appends a copy. 0, or -1 when the file cannot be opened.
int ReadConstantsFile(std::string_view path, ConstantList& list);
// Rewrites the whole file, "name,value" and CR LF per entry, through a temporary file beside it, so
// a failed write leaves the old file as it was. 0, or -1 when it cannot be written.
int WriteConstantsFile(std::string_view path, const ConstantList& list);

// Index of the first entry of exactly that name, or -1.
int FindConstant(const ConstantList& list, std::string_view name);
// The entry of that name takes the value (keeping its place), else the entry is appended.
void SetConstant(ConstantList& list, const ConstantEntry& entry);
