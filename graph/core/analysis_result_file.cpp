/*
 * Writes spectrum results as text, reads them back and merges the files of one folder into a
 * single curve. The writer puts the count first, and the reader accepts a file only if that count
 * is the one its caller expects. Combining goes through the same reader twice, once to count the
 * usable files and once to merge them.
 */
#include "graph/core/analysis_result_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/files/data_file_list.h"
#include "data/files/record_stream.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "graph/core/view_record.h"
#include "manager/data_manager.h"

std::string AnalysisFolder(CDataManager* dm) {
    char folder[MAX_PATH] = {};
    char joined[MAX_PATH] = {};
    if (dm) dm->GetDataFolder(folder);
    JoinPath(joined, folder, "Analysis");
    return joined;
}

int WriteAnalysisResultFile(std::string_view path, const float* values, int count) {
    if (count < 1) return kAnalysisNoResult;
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (!file) return -1;
    char line[64];
    std::snprintf(line, sizeof line, "%d\n", count);
    bool ok = file->WriteText(line);
    for (int i = 0; ok && i < count; ++i) {
        // Six significant digits are kept, so 1234567 is written as 1.23457e+06 and does not read
        // back exactly.
        std::snprintf(line, sizeof line, "%g\n", static_cast<double>(values[i]));
        ok = file->WriteText(line);
    }
    // Must come before Close, so that the stream knows of the failed write when it finishes the
    // file.
    if (!ok) stream.MarkFailed();
    return stream.Close() && ok ? 0 : -1;
}

void SetAnalysisResultError(GraphErrorRecord& error, int written, std::string_view path) {
    error.code = written == kAnalysisNoResult ? kErrorNoAnalysisResult : kErrorMatrixCsvWrite;
    error.text = std::string(path);
}

int ReadAnalysisResultFile(std::string_view path, float* values, int expectedCount) {
    plat::File file;
    if (!file.Open(path, "rt")) return -1;
    std::string line;
    if (!file.ReadLine(line)) return -1;
    char* end = nullptr;
    const long count = std::strtol(line.c_str(), &end, 10);
    // An end still at the start of the line means that no number was found there.
    if (end == line.c_str() || count != expectedCount) return -1;
    for (int i = 0; i < expectedCount; ++i) {
        if (!file.ReadLine(line)) return -1;
        const float value = std::strtof(line.c_str(), &end);
        if (end == line.c_str()) return -1;
        // Stored as it is read, so a failure further down leaves the earlier values overwritten.
        values[i] = value;
    }
    return 0;
}

int CombineAnalysisResultFiles(CDataManager* dm, int count, int mode, std::vector<float>* out) {
    out->clear();
    if (count < 1 || mode < 0 || mode > 2) return 0;
    const std::string folder = AnalysisFolder(dm);
    char pattern[MAX_PATH] = {};
    JoinPath(pattern, folder, "*_Analysis.CSV");
    CDataFileList list;
    const int files = list.Find(pattern);
    std::vector<float> values(static_cast<std::size_t>(count));
    // Each call reuses the one values buffer, whose content counts only when the call gives true.
    auto read = [&](int i) {
        char path[MAX_PATH] = {};
        JoinPath(path, folder, list.GetAt(i));
        return ReadAnalysisResultFile(path, values.data(), count) == 0;
    };
    int readable = 0;
    // The exponential mean needs the number of readable files before it merges the first one.
    for (int i = 0; i < files; ++i) readable += read(i) ? 1 : 0;
    if (readable == 0) return 0;
    out->assign(static_cast<std::size_t>(count), 0.0f);
    std::vector<float>& r = *out;
    std::vector<double> sum(static_cast<std::size_t>(count), 0.0);
    int combined = 0;
    for (int i = 0; i < files; ++i) {
        if (!read(i)) continue;
        ++combined;
        for (int k = 0; k < count; ++k) {
            // The first file seeds the maximum and the exponential mean; the plain mean gathers in
            // sum instead. With 4 readable files, a running 8 and a new 4 give 8 x 0.75 + 4 x 0.25
            // = 7, so the file order matters in mode 2.
            if (combined == 1 && mode != 1)
                r[k] = values[k];
            else if (mode == 0)
                r[k] = std::max(r[k], values[k]);
            else if (mode == 1)
                sum[k] += values[k];
            else
                r[k] = static_cast<float>(r[k] * (1.0 - 1.0 / readable) + values[k] * (1.0 / readable));
        }
    }
    if (mode == 1)
        for (int k = 0; k < count; ++k) r[k] = static_cast<float>(sum[k] / combined);
    return combined;
}
