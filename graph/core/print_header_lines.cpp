/*
 * Builds the header as title and value pairs in print order: five about the data, then five memos,
 * so the result has ten entries whatever is missing.
 */
#include "graph/core/print_header_lines.h"

#include "data/util/data_file_name.h"
#include "graph/core/number_format.h"
#include "manager/app_services.h"
#include "manager/data_manager.h"

std::vector<std::pair<std::string, std::string>> DataHeaderLines(CDataManager& manager) {
    std::vector<std::pair<std::string, std::string>> lines;
    // Shared by the calls below: each text is stored in its pair as a std::string before the next
    // call writes the buffer again.
    char buffer[1024] = {};
    lines.emplace_back("日付", manager.GetDataDateText(buffer));
    lines.emplace_back("時刻", manager.GetDataTimeText(buffer));
    lines.emplace_back("計測時間", FormatText("%gms", manager.GetDataLength()));
    lines.emplace_back("試験コード", manager.GetTestCodeString());
    lines.emplace_back("トリガNo", GetTriggerNoTextOfDataFile(buffer, manager.GetDataFileNameString()));
    CAppServices* services = manager.GetAppServices();
    MeasCond* cond = manager.GetMeasCond();
    const char* memos[5] = {};
    if (cond) {
        const char* fields[5] = {cond->memo1, cond->memo2, cond->memo3, cond->memo4, cond->memo5};
        for (int i = 0; i < 5; ++i) memos[i] = fields[i];
    }
    for (int i = 0; i < 5; ++i) {
        const char* title = services ? services->GetMemoTitle(i + 1) : nullptr;
        // A std::string cannot be built from a null pointer, so a missing title or memo becomes an
        // empty text and its line stays.
        lines.emplace_back(title ? title : "", memos[i] ? memos[i] : "");
    }
    return lines;
}
