#include "graph/core/graph_csv.h"

#include <cstdio>
#include <cstring>

#include "data/util/data_file_name.h"
#include "graph/core/graph_context.h"
#include "manager/app_services.h"
#include "manager/data_manager.h"

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace

void WriteGraphCsvFileInfo(plat::File* file) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || !file) return;
    char date[MAX_PATH] = {}, time[MAX_PATH] = {}, name[MAX_PATH] = {}, trigger[MAX_PATH] = {};
    dm->GetDataDateText(date);
    dm->GetDataTimeText(time);
    dm->GetDataFileName(name);
    GetTriggerNoTextOfDataFile(trigger, name);
    std::string text;
    text += Format("%s,%s\n", "日付", date);
    text += Format("%s,%s\n", "時刻", time);
    text += Format("%s,%g\n", "計測時間(ms)", dm->GetDataLength());
    text += Format("%s,%s\n", "試験コード", dm->GetTestCodeString().c_str());
    text += Format("%s,%s\n", "トリガNo", trigger);
    const MeasCond* cond = dm->GetMeasCond();
    // A memo that fills its field has no terminator.
    std::string memos[5];
    if (cond) {
        const char* fields[5] = {cond->memo1, cond->memo2, cond->memo3, cond->memo4, cond->memo5};
        for (int i = 0; i < 5; ++i) memos[i].assign(fields[i], strnlen(fields[i], sizeof cond->memo1));
    }
    CAppServices* app = dm->GetAppServices();
    for (int i = 1; i <= 5; ++i) {
        const std::string fallback = Format("Memo%d", i);
        const char* title = app ? app->GetMemoTitle(i) : nullptr;
        text += Format("%s,%s\n", title ? title : fallback.c_str(), memos[i - 1].c_str());
    }
    text += "\n";
    file->WriteText(text);
}

std::string CsvValueText(double value, int digits) {
    return digits >= 0 ? Format("%.*f", digits, value) : Format("%g", value);
}
