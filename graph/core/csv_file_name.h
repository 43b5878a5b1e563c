// The default name the graphs propose for their CSV files: the open data file's title, the
// graph's middle part (".Pickup", the kind, the channel) and the extension. User-interface thread.
#pragma once

#include <string>

// Title + middle + extension; the middle part is dropped when the whole would exceed 256 bytes.
std::string GraphCsvFileName(const std::string& middle, const std::string& extension);
