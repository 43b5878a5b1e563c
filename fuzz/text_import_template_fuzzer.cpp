// The text-import template reader on any text: a template it takes marks only cells inside the
// grid, and one whose typed texts hold no section name reads back the same after it is written.
#include <cstdint>
#include <string>
#include <string_view>

#include "manager/text_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ImportGrid grid;
    grid.rows.assign(20, std::vector<std::string>(10));
    grid.columns = 10;
    ImportMarks marks;
    if (!ParseImportTemplate(text, grid, marks)) return 0;
    for (const std::vector<ImportCell>& cells : marks.cells) {
        for (const ImportCell& cell : cells) {
            if (!grid.Contains(cell)) __builtin_trap();
        }
    }
    for (const std::string& typed : marks.typed) {
        if (typed.find("[TextImport_") != std::string::npos) return 0;
    }
    ImportMarks again;
    if (!ParseImportTemplate(FormatImportTemplate(marks), grid, again) || !(again == marks)) __builtin_trap();
    return 0;
}
