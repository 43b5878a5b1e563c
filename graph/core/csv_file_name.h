// The default names the graphs propose for their CSV files. User-interface thread.
#pragma once

#include <cstddef>
#include <string>

// The open data file's title, ".Pickup" for the pick-up requests (31 to 33), "." kind and, when
// `label` is not empty, "." label, then ".CSV"; the title and ".CSV" alone when the whole name
// would pass 256 characters.
std::string GraphCsvFileName(const char* kind, const std::string& label, int code);
// Copies a name into a buffer of `size` bytes (the frame's is 260), cut so that no double-byte
// character is split; the buffer, always terminated.
char* CopyCsvFileName(const std::string& name, char* out, std::size_t size);
