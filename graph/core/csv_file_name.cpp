#include "graph/core/csv_file_name.h"

#include "data/util/path.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"

std::string GraphCsvFileName(const std::string& middle, const std::string& extension) {
    char name[MAX_PATH] = {};
    if (CDataManager* dm = GetGraphDataManager()) dm->GetDataFileName(name);
    const std::string title = SplitPath(name).name;
    if (title.size() + middle.size() + extension.size() > 256) return title + extension;
    return title + middle + extension;
}
