/*
 * Keeps the named constants as a plain list and moves them to and from a comma-separated text
 * file. Reading takes the whole file into memory and cuts it into lines, while writing sends each
 * entry through a record stream that replaces the old file only on success. Lookup is a linear
 * search, which the setter uses to choose between changing an entry and appending one.
 */
#include "calc/constant_list.h"

#include <cstdio>
#include <cstdlib>

#include "calc/token_split.h"
#include "data/files/record_stream.h"
#include "platform/file.h"
#include "platform/system_info.h"

namespace {

// The longest piece of a line read at once (a reading buffer of 1023 bytes with its terminator).
constexpr std::size_t kPieceMax = 1022;

}  // namespace

const ConstantList& BuiltinConstants() {
    static const ConstantList builtins = {{"pi", 3.141592653589793}};
    return builtins;
}

std::string GetConstantsFilePath() {
    return plat::GetSettingsFolder() + kConstantsFileName;
}

int ReadConstantsFile(std::string_view path, ConstantList& list) {
    // Emptied before the file is opened, so a failed open also leaves an empty list.
    list.clear();
    plat::File file;
    if (!file.Open(path, "rt")) return -1;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = file.ReadSome(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    file.Close();

    // Lives outside the loop so that a line with a missing field inherits that field from the line
    // before.
    ConstantEntry working;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        // A line of 2500 bytes, break included, is read as pieces of 1022, 1022 and 456 bytes and
        // so gives three entries.
        if (end - at > kPieceMax) end = at + kPieceMax;
        const std::vector<std::string> fields = SplitTokens(std::string_view(text).substr(at, end - at), ",");
        if (!fields.empty()) working.name = fields[0];
        if (fields.size() > 1) working.value = std::strtod(fields[1].c_str(), nullptr);
        list.push_back(working);
        at = end;
    }
    return 0;
}

int WriteConstantsFile(std::string_view path, const ConstantList& list) {
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (file == nullptr) return -1;
    bool ok = true;
    for (const ConstantEntry& entry : list) {
        // "%g" loses digits ("3.14159265" would read back as 3.14159): the shortest of the two
        // forms that reads back exactly.
        char value[64];
        std::snprintf(value, sizeof value, "%g", entry.value);
        // 0.5 passes as "0.5", but pi gives "3.14159", which reads back as another number and so
        // gets 17 digits.
        if (std::strtod(value, nullptr) != entry.value)
            std::snprintf(value, sizeof value, "%.17g", entry.value);
        ok = ok && file->WriteText(entry.name + "," + value + "\n");
    }
    // Must come before Close, which otherwise would not know that a write failed.
    if (!ok) stream.MarkFailed();
    return stream.Close() && ok ? 0 : -1;
}

int FindConstant(const ConstantList& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// Where a name occurs twice, as it can after reading a file, only the first entry changes.
void SetConstant(ConstantList& list, const ConstantEntry& entry) {
    const int i = FindConstant(list, entry.name);
    if (i >= 0) {
        list[static_cast<std::size_t>(i)].value = entry.value;
    } else {
        list.push_back(entry);
    }
}
