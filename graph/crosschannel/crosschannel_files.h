// The text files of the cross-channel panes (correlation, coherence and the cross-spectrum
// family): the CSV lists of a result and the batch result files of one frame per data file,
// which hold 1, 2 or 3 complex values a line ("%g,%g" each). Writers go through a temporary
// file that replaces the target only when complete; a write error late in the file is reported
// too. User-interface thread.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/complex.h"
#include "dsp/spectrum_analysis_record.h"
#include "graph/core/graph_csv.h"
#include "graph/core/view_record.h"
#include "platform/file.h"

class CDataManager;

// ---- CSV

// A result list: `count` values, point i at origin + i x step.
struct CrossChannelCsvList {
    const float* values = nullptr;
    int count = 0;
    double origin = 0.0;
    double step = 0.0;
    const char* pickupHeader = "";  // "No,..." without the line end
    const char* fullHeader = "";
};

// The channel of a CSV file: its data, channel record and data channel must all exist. False,
// with `code` and "ﾁｬﾈﾙ:<label>" in the error record, when one is missing.
bool FindCrossChannelCsvChannel(int channelId, int code, CsvChannel* out, GraphErrorRecord* error);

// The file information, `conditions`, the list header and the rows: the peaks (at most 8,
// highest first, numbered) or every point. 0, or -1 with the error record set: pickCode /
// fullCode's file error and the path when the file cannot be written.
int WriteCrossChannelCsv(const char* path, bool pickup, const std::string& conditions,
                         const CrossChannelCsvList& list, GraphErrorRecord* error);

// ---- batch result files

// The batch result file of the open data: <data folder>/Analysis/<title>_Analysis.CSV.
std::string BatchResultFilePath(CDataManager* dm);
// Calls `read` with the path of every batch result file of the open data's folder, by name.
void ForEachBatchResultFile(CDataManager* dm, const std::function<void(const std::string&)>& read);

// The count line, then one line per value k with the columns' k-th values (1 to 3 columns).
// 0; kAnalysisNoResult, and no file, for a count below 1; -1 when the file cannot be written
// (an earlier file then stays).
int WriteComplexResultFile(std::string_view path, std::span<const CComplex* const> columns, int count);
// Reads `count` lines into the columns. -1 when the file cannot be opened, its count line is not
// `count`, it holds fewer value lines or a line longer than 1023 bytes; a missing number reads 0.
// *numbers (when given) is the most numbers a value line carried, up to those the columns take.
int ReadComplexResultFile(std::string_view path, std::span<CComplex* const> columns, int count,
                          int* numbers = nullptr);
int ReadComplexResult(plat::File* file, std::span<CComplex* const> columns, int count,
                      int* numbers = nullptr);

// The batch result files of the open data combined value by value in name order, one output per
// column of `count` values: mode 1 the mean, mode 2 the exponential mean weighing each later
// file 1 / (the files read). Files that cannot be read, or whose lines carry fewer than
// `leastNumbers` numbers, are left out. The number of files combined; 0 (every output empty)
// when none qualifies or the mode is another.
int CombineComplexResultFiles(CDataManager* dm, int count, int mode,
                              std::span<std::vector<CComplex>* const> outputs, int leastNumbers = 0);
