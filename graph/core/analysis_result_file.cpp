#include "graph/core/analysis_result_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/files/record_stream.h"
#include "data/util/path.h"
#include "manager/data_manager.h"

std::string AnalysisFolder(CDataManager* dm) {
    char folder[MAX_PATH] = {};
    char joined[MAX_PATH] = {};
    if (dm) dm->GetDataFolder(folder);
    JoinPath(joined, folder, "Analysis");
    return joined;
}

int WriteAnalysisResultFile(std::string_view path, const float* values, int count) {
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (!file) return -1;
    char line[64];
    std::snprintf(line, sizeof line, "%d\n", count);
    bool ok = file->WriteText(line);
    for (int i = 0; ok && i < count; ++i) {
        std::snprintf(line, sizeof line, "%g\n", static_cast<double>(values[i]));
        ok = file->WriteText(line);
    }
    if (!ok) stream.MarkFailed();
    return stream.Close() && ok ? 0 : -1;
}

int ReadAnalysisResultFile(std::string_view path, float* values, int expectedCount) {
    plat::File file;
    if (!file.Open(path, "rt")) return -1;
    std::string line;
    if (!file.ReadLine(line)) return -1;
    char* end = nullptr;
    const long count = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str() || count != expectedCount) return -1;
    for (int i = 0; i < expectedCount; ++i) {
        if (!file.ReadLine(line)) return -1;
        const float value = std::strtof(line.c_str(), &end);
        if (end == line.c_str()) return -1;
        values[i] = value;
    }
    return 0;
}
