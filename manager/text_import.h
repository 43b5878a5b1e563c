// The text import: a CSV or text file of numbers becomes virtual channels. The file is shown
// as a grid of fields; the user marks cells of five kinds (rate, names, units, data columns,
// number of data) or types the values; ReadImportChannels then reads every data column. The
// marks can be kept in a text-import template (".tit"). Pure functions of their inputs and the
// files they name; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/condition/condition_records.h"
#include "data/util/error_info.h"
#include "manager/imported_channel.h"
#include "platform/file.h"

// Marking kinds, in the order of the dialog's radio buttons.
inline constexpr int kImportMarkRate = 0;
inline constexpr int kImportMarkName = 1;
inline constexpr int kImportMarkUnit = 2;
inline constexpr int kImportMarkData = 3;
inline constexpr int kImportMarkNumber = 4;
inline constexpr int kImportMarkKinds = 5;

// A cell of the grid: field `column` of line `row`, both from 0.
struct ImportCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const ImportCell&) const = default;
};

// What the user marked and typed. The data kind has no typed value.
struct ImportMarks {
    std::string typed[kImportMarkKinds];
    std::vector<ImportCell> cells[kImportMarkKinds];
    bool operator==(const ImportMarks&) const = default;
};

// Splits one line, its line end removed, at every delimiter byte: n delimiters give n + 1
// fields, so "1,,2" has three fields and an empty line one empty field. The second byte of a
// double-byte character never splits. `fields` is replaced; its views point into `line`.
void SplitImportLine(std::string_view line, std::string_view delimiters,
                     std::vector<std::string_view>& fields);

// Reads a file line by line in large blocks; lines are whole whatever their length, their
// CR LF or LF end removed (a file's last line may lack it).
class CImportLineReader {
public:
    bool Open(const std::string& path);
    // Reads the stream of `bytes` (kept by the caller while it reads).
    void OpenMemory(std::string_view bytes);
    // The next line, valid until the next call; false at the end.
    bool Next(std::string_view& line);
    // False when a read failed before the end.
    bool Failed() const { return failed_; }

private:
    bool Fill();

    plat::File file_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::string_view memory_;
    bool memoryMode_ = false;
    bool atEnd_ = false;
    bool failed_ = false;
};

// The first `maxLines` lines of a file, split into fields, as the grid shows them.
struct ImportGrid {
    std::vector<std::vector<std::string>> rows;
    int columns = 0;
    // The text of a cell; empty outside the grid.
    std::string_view Cell(const ImportCell& cell) const;
    bool Contains(const ImportCell& cell) const;
};
// False when the file cannot be opened or read.
bool ReadImportGrid(const std::string& path, std::string_view delimiters, int maxLines, ImportGrid& grid);
void ReadImportGridFromMemory(std::string_view bytes, std::string_view delimiters, int maxLines,
                              ImportGrid& grid);

// One channel read by the import: its record and its samples.
struct ImportChannel {
    ChanInfo chanInfo;
    std::int32_t sampleCount = 0;
    std::vector<float> samples;
};

// Why OK cannot read the channels; the dialog tells the user.
enum class ImportRefusal {
    kNone,
    kNoRate,
    kNoData,
    kTooManyData,
    kNoCount,
    kTooFewLines,
    kUnreadable,
    kMemory
};

// The most data cells an import takes: channel k is vc(k + 1), and a virtual channel's index
// has 16 bits.
inline constexpr int kMaxImportChannels = 65535;

struct ImportOutcome {
    ImportRefusal refusal = ImportRefusal::kNone;
    // kTooFewLines: the lines the file holds from the first data line on.
    std::int64_t linesFound = 0;
    // kMemory: the error record (0x33 with the channel's name).
    ErrorInfo error;
};

// The rate, names, units and number of data as the marks and typed values give them, then one
// channel per data cell, each reading its own column from the first data cell's row on.
ImportOutcome ReadImportChannels(const std::string& path, std::string_view delimiters, const ImportGrid& grid,
                                 const ImportMarks& marks, std::vector<ImportChannel>& channels);
// The same over bytes in memory.
ImportOutcome ReadImportChannelsFromMemory(std::string_view bytes, std::string_view delimiters,
                                           const ImportGrid& grid, const ImportMarks& marks,
                                           std::vector<ImportChannel>& channels);

// The records as the data manager stores them; they borrow the samples of `channels`.
std::vector<ImportedChannel> ToImportedChannels(const std::vector<ImportChannel>& channels);

// The ".tit" template: its text, CR LF line ends.
std::string FormatImportTemplate(const ImportMarks& marks);
// Written through a temporary file beside it; false when it cannot be written.
bool WriteImportTemplate(const std::string& path, const ImportMarks& marks);
// Reads a template into `marks` for a grid of `grid`'s size. Numbers read leniently (text that
// is no number gives 0); a negative count or one beyond the lines that follow refuses the whole
// template (false, `marks` unchanged). Cells outside the grid are dropped. Every cell list is
// replaced; sections the template lacks keep their typed texts.
bool ParseImportTemplate(std::string_view text, const ImportGrid& grid, ImportMarks& marks);
// False when the file cannot be read or is refused.
bool ReadImportTemplate(const std::string& path, const ImportGrid& grid, ImportMarks& marks);
