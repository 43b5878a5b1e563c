// What the cross-spectrum panes' files share: the default CSV name built from the open data
// file's title, and the per-file batch results of complex spectra ("Analysis" in the data
// folder, one "<title>_Analysis.CSV" per data file) with their combination over the folder.
// User-interface thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dsp/complex.h"

class CDataManager;

// The data file's title, ".Pickup" for the pick-up requests (31 to 33), "." kind and "." the
// channel, ".CSV"; the title alone with ".CSV" when all would not fit 256 bytes.
std::string CrossChannelCsvFileName(const char* kind, int channelId, int code);

// The batch result file of the open data file.
std::string BatchResultPath(CDataManager* dm);
// The count line, then a line of real and imaginary part a value ("%g,%g"), or with `second`
// two such pairs; written whole or not at all. 0, or -1 when it cannot be written.
int WriteComplexBatchFile(std::string_view path, const CComplex* first, const CComplex* second, int count);
// Reads `count` values into first (and second); missing numbers of a line read 0. -1 when the
// file cannot be opened, its count differs or it holds fewer lines than its count. *numbers
// (when given) is the most numbers a value line carried.
int ReadComplexBatchFile(std::string_view path, CComplex* first, CComplex* second, int count,
                         int* numbers = nullptr);

// The batch files of the open data combined value by value in name order: mode 1 the mean,
// mode 2 the exponential mean weighing each later file 1 / (the files read). With `pair` the
// second spectra too, and files of single spectra (two numbers a line) are left out. The
// number of files combined; 0 (both outputs empty) when none qualifies or the mode is another.
int CombineComplexBatchFiles(CDataManager* dm, int count, int mode, bool pair, std::vector<CComplex>* first,
                             std::vector<CComplex>* second);
