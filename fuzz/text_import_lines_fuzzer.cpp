// The text import's line splitter, grid and channel reader on a file's bytes. The first input
// byte gives the number of delimiter bytes (0 to 3) that follow it; the rest is the file. Every
// line split at one delimiter must join back to itself, and every channel read holds exactly
// its number of data.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "manager/text_import.h"
#include "platform/text.h"

namespace {

std::size_t CountDelimiters(std::string_view line, char delimiter) {
    std::size_t count = 0;
    // A byte that starts a double-byte character is part of it, never a delimiter.
    for (std::size_t i = 0, length = 0; i < line.size(); i += length) {
        length = plat::CharLength(line, i);
        count += length == 1 && line[i] == delimiter;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(data[0] % 4, size - 1);
    const std::string delimiters(reinterpret_cast<const char*>(data + 1), n);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);

    CImportLineReader reader;
    reader.OpenMemory(bytes);
    std::vector<std::string_view> fields;
    for (std::string_view line; reader.Next(line);) {
        if (!line.empty() && line.back() == '\r') __builtin_trap();
        if (n != 1) continue;
        SplitImportLine(line, delimiters, fields);
        if (fields.size() != CountDelimiters(line, delimiters[0]) + 1) __builtin_trap();
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i)
            joined += (i > 0 ? delimiters : "") + std::string(fields[i]);
        if (joined != line) __builtin_trap();
    }

    ImportGrid grid;
    ReadImportGridFromMemory(bytes, delimiters, 64, grid);
    if (grid.rows.size() > 64) __builtin_trap();
    ImportMarks marks;
    marks.typed[kImportMarkRate] = "100";
    marks.cells[kImportMarkName] = {{0, 0}, {1, 0}};
    for (int c = 0; c < std::min(grid.columns, 4); ++c)
        marks.cells[kImportMarkData].push_back(ImportCell{c, grid.rows.size() > 1 ? 1 : 0});
    std::vector<ImportChannel> channels;
    const ImportOutcome outcome = ReadImportChannelsFromMemory(bytes, delimiters, grid, marks, channels);
    if (outcome.refusal == ImportRefusal::kNone) {
        if (channels.size() != marks.cells[kImportMarkData].size()) __builtin_trap();
        for (const ImportChannel& channel : channels) {
            if (channel.sampleCount <= 0 ||
                channel.samples.size() != static_cast<std::size_t>(channel.sampleCount))
                __builtin_trap();
        }
    } else if (!channels.empty()) {
        __builtin_trap();
    }
    return 0;
}
