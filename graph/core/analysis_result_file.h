// The analysis result files of the spectrum graphs: a text file with the value count on its
// first line and one value per line. The caller's thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CDataManager;
struct GraphErrorRecord;

// The folder of the analysis-result files of the open data ("Analysis" in its data folder).
std::string AnalysisFolder(CDataManager* dm);

// A result of no values (no whole frame, an average the graph does not define) is no result:
// the result writers give this and write no file.
inline constexpr int kAnalysisNoResult = 1;

// Writes the count and the values ("%d", then "%g" per line); the file appears only when
// complete. 0; kAnalysisNoResult for a count below 1; -1 when it cannot be written (an earlier
// file then stays as it was).
int WriteAnalysisResultFile(std::string_view path, const float* values, int count);
// The graph's error record for a result file a writer did not write (`written` not 0): no
// result, or the failed write (0x110); either with the path.
void SetAnalysisResultError(GraphErrorRecord& error, int written, std::string_view path);
// Reads `expectedCount` values; -1 when the file cannot be opened, its count differs from the
// expected one, or it holds fewer readable values than its count.
int ReadAnalysisResultFile(std::string_view path, float* values, int expectedCount);

// The analysis-result files of the open data combined line by line into out (`count` values):
// 0 the maximum, 1 the mean (summed in double), 2 the exponential mean weighing each later file
// 1 / (the files read). A file that cannot be read or holds another count is left out. The
// number of files combined; 0 (out empty) when none is readable or the mode is another.
int CombineAnalysisResultFiles(CDataManager* dm, int count, int mode, std::vector<float>* out);
