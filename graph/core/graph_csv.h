// What the graphs' CSV files share: the file-information block of the open data at their head
// and the form of a measured value by the CsvDecimalPoint setting. User-interface thread.
#pragma once

#include <string>

#include "platform/file.h"

// Eleven lines: date, time, data length, test code, trigger number, the five memos (titles of
// the settings), and an empty line. Nothing without a data manager.
void WriteGraphCsvFileInfo(plat::File* file);
// "%g" for negative digits, else "%.*f" with that many digits.
std::string CsvValueText(double value, int digits);
// The same text after a comma, appended: a large file's rows without a string per value.
void AppendCsvValue(std::string& text, double value, int digits);
