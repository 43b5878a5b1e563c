/*
 * Builds the proposed CSV name from the open data file's title and copies names into fixed-size
 * buffers.
 */
#include "graph/core/csv_file_name.h"

#include "data/util/path.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "platform/text.h"

std::string GraphCsvFileName(const char* kind, const std::string& label, int code) {
    char name[MAX_PATH] = {};
    if (CDataManager* dm = GetGraphDataManager()) dm->GetDataFileName(name);
    const std::string title = SplitPath(name).name;
    std::string parts = code == 31 || code == 32 || code == 33 ? ".Pickup" : "";
    parts += std::string(".") + kind;
    if (!label.empty()) parts += "." + label;
    // The 4 counts ".CSV": 252 characters of title and parts still fit, 253 drop the parts.
    return (title.size() + parts.size() + 4 <= 256 ? title + parts : title) + ".CSV";
}

char* CopyCsvFileName(const std::string& name, char* out, std::size_t size) {
    if (!out || size == 0) return out;
    std::size_t n = 0;
    while (n < name.size()) {
        const std::size_t step = plat::CharLength(name, n);
        // One byte stays free for the terminator: with size 4, two double-byte characters are cut
        // to one, as 2 + 2 > 3.
        if (n + step > size - 1) break;
        n += step;
    }
    name.copy(out, n);
    out[n] = '\0';
    return out;
}
