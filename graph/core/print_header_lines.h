// The lines every long-paper print's condition header starts with: the open data's date, time,
// length, test code and trigger number, and the five memo lines of the measurement condition
// under the application's memo titles. User-interface thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CDataManager;

std::vector<std::pair<std::string, std::string>> DataHeaderLines(CDataManager& manager);
