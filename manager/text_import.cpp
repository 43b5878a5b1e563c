/*
 * Turns delimited text into a grid of fields for marking, then into one float channel per marked
 * data cell, and keeps the marks as template text. Both passes take lines from CImportLineReader
 * and cut them with CSplitter, so a marked column names the same field in both as long as the
 * caller gives the same delimiters. The grid must be read first: rate, names, units and number of
 * data are looked up in its cells, while the samples come from a second pass that starts again at
 * the first line. File and memory input differ just in how the reader is opened.
 */
#include "manager/text_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/text_fit.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {

// This is the step by which the reader's buffer grows, not a limit on line length: a longer line
// makes Fill append further blocks.
constexpr std::size_t kReadBlock = 1 << 20;
// Section names by marking kind.
constexpr const char* kSectionNames[kImportMarkKinds] = {
    "[TextImport_Rate]", "[TextImport_Name]", "[TextImport_Unit]", "[TextImport_Data]", "[TextImport_Num]"};
// The order in which a template holds its sections.
constexpr int kTemplateOrder[kImportMarkKinds] = {kImportMarkRate, kImportMarkName, kImportMarkUnit,
                                                  kImportMarkNumber, kImportMarkData};

// Holds one flag per byte value, so that testing a byte costs one lookup however many delimiters
// there are. Build it once and use it for a whole file.
class CSplitter {
public:
    explicit CSplitter(std::string_view delimiters) {
        // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
        for (const char c : delimiters) isDelimiter_[static_cast<unsigned char>(c)] = true;
    }
    void Split(std::string_view line, std::vector<std::string_view>& fields) const {
        fields.clear();
        std::size_t start = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            // Steps over both bytes of a double-byte character, since the second may have the
            // value of a delimiter. A lead byte that ends the line has no partner and is tested
            // like a single byte.
            if (plat::IsLeadByte(c) && i + 1 < line.size()) {
                ++i;
                continue;
            }
            if (isDelimiter_[c]) {
                fields.push_back(line.substr(start, i - start));
                start = i + 1;
            }
        }
        // The tail is a field even when empty. For "1," start is 2, the line's size, where substr
        // is still valid, so the result is "1" and "".
        fields.push_back(line.substr(start));
    }

private:
    std::array<bool, 256> isDelimiter_{};
};

// The C library's conversions over a field that is not zero-terminated: text that is no number
// gives 0, as they do.
template <typename Convert>
auto WithTerminatedText(std::string_view text, Convert convert) {
    // Ordinary numbers are converted without a heap allocation. 63 bytes still fit with their
    // terminator; 64 or more go through the string copy.
    char small[64];
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
        return convert(small);
    }
    const std::string copy(text);
    return convert(copy.c_str());
}

// strtod reads the longest numeric start, so "12.5V" gives 12.5. It also accepts "nan" and "inf",
// which is why the rate is tested for both below.
double TextToDouble(std::string_view text) {
    return WithTerminatedText(text, [](const char* s) { return std::strtod(s, nullptr); });
}

// strtoll stops at the first non-digit, so "2.9" gives 2, and it clamps on overflow, so a huge
// number still fails the callers' upper limits.
long long TextToInteger(std::string_view text) {
    return WithTerminatedText(text, [](const char* s) { return std::strtoll(s, nullptr, 10); });
}

// The fields view the reader's buffer, which the next call of Next may move, so the rows store
// copies as strings. Rows keep their own lengths; columns is the widest one.
void FillGrid(CImportLineReader& reader, std::string_view delimiters, int maxLines, ImportGrid& grid) {
    grid.rows.clear();
    grid.columns = 0;
    const CSplitter splitter(delimiters);
    std::vector<std::string_view> fields;
    std::string_view line;
    while (static_cast<int>(grid.rows.size()) < maxLines && reader.Next(line)) {
        splitter.Split(line, fields);
        grid.rows.emplace_back(fields.begin(), fields.end());
        grid.columns = std::max(grid.columns, static_cast<int>(fields.size()));
    }
}

// The typed names or units split at ",", empty pieces left out; else the marked cells' texts.
std::vector<std::string> TextsOf(const ImportGrid& grid, const ImportMarks& marks, int kind) {
    std::vector<std::string> texts;
    const std::string& typed = marks.typed[kind];
    // Typed text takes precedence over marked cells. Text made of commas alone gives an empty list
    // and does not fall back to the cells.
    if (!typed.empty()) {
        std::size_t start = 0;
        // For "A,,B" the pieces end at 1, 2 and 4: "A" is kept, the empty one is skipped, "B" is
        // kept, and start becomes 5, past the size, which ends the loop.
        while (start <= typed.size()) {
            std::size_t end = typed.find(',', start);
            if (end == std::string::npos) end = typed.size();
            if (end > start) texts.emplace_back(typed.substr(start, end - start));
            start = end + 1;
        }
        return texts;
    }
    // A cell outside the grid adds an empty text rather than being skipped, so the texts after it
    // stay with their channels.
    for (const ImportCell& cell : marks.cells[kind]) texts.emplace_back(grid.Cell(cell));
    return texts;
}

template <std::size_t N>
void CopyCut(char (&field)[N], const std::string& text) {
    std::string cut = text;
    // The limit of N - 1 leaves room for the terminator, which the copy of size() + 1 bytes
    // includes. The copy relies on the text being cut to that length.
    TruncateDbcs(cut, static_cast<int>(N - 1));
    std::memcpy(field, cut.c_str(), cut.size() + 1);
}

ChanInfo ChannelRecord(int k, double rate, const std::vector<std::string>& names,
                       const std::vector<std::string>& units) {
    ChanInfo info;
    InitChanInfo(info);
    info.chanIndex = MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(k + 1));
    info.validFlag = 2;
    // Fewer names than channels: the last one names the rest.
    if (!names.empty()) CopyCut(info.name, names[std::min<std::size_t>(k, names.size() - 1)]);
    // Units follow the same rule as names: with "V" and "A" for three channels, k = 2 takes index
    // min(2, 1) = 1, so the third is also "A". With no units the field keeps what InitChanInfo
    // gave it.
    if (!units.empty()) CopyCut(info.unit, units[std::min<std::size_t>(k, units.size() - 1)]);
    info.decimalPoint = 3;
    info.type = kChanKindVirtual;
    info.signal = 0;
    info.samplingRate = rate;
    return info;
}

// Settles rate, data cells and count before touching the reader, so a bad mark is refused without
// reading the data. The reader must stand at the first line, because rows are counted from there.
ImportOutcome ReadChannels(CImportLineReader& reader, std::string_view delimiters, const ImportGrid& grid,
                           const ImportMarks& marks, std::vector<ImportChannel>& channels) {
    ImportOutcome outcome;
    channels.clear();
    // Captures outcome by reference, so linesFound or error set before the call is returned along
    // with the reason. A refusal leaves no channels behind.
    auto refuse = [&](ImportRefusal why) {
        channels.clear();
        outcome.refusal = why;
        return outcome;
    };

    double rate = marks.typed[kImportMarkRate].empty() ? 0.0 : TextToDouble(marks.typed[kImportMarkRate]);
    // A typed rate that is zero, negative or no number gives way to the first marked cell. The
    // negated comparison also catches NaN, which rate <= 0.0 would let through.
    if (!(rate > 0.0) && !marks.cells[kImportMarkRate].empty())
        rate = TextToDouble(grid.Cell(marks.cells[kImportMarkRate].front()));
    if (!(rate > 0.0) || !std::isfinite(rate)) return refuse(ImportRefusal::kNoRate);
    const std::vector<ImportCell>& dataCells = marks.cells[kImportMarkData];
    if (dataCells.empty()) return refuse(ImportRefusal::kNoData);
    if (dataCells.size() > static_cast<std::size_t>(kMaxImportChannels))
        return refuse(ImportRefusal::kTooManyData);

    long long count =
        marks.typed[kImportMarkNumber].empty() ? 0 : TextToInteger(marks.typed[kImportMarkNumber]);
    // A typed 0 or text that is no number falls back to the marked cell. A negative typed number
    // does not, and is refused below.
    if (count == 0 && !marks.cells[kImportMarkNumber].empty())
        count = TextToInteger(grid.Cell(marks.cells[kImportMarkNumber].front()));
    // Without a number the data run to the first empty line.
    const bool toEmptyLine = count == 0;
    // The upper limit is there because the count is stored in a 32-bit sampleCount.
    if (count < 0 || count > std::numeric_limits<std::int32_t>::max()) return refuse(ImportRefusal::kNoCount);

    const std::vector<std::string> names = TextsOf(grid, marks, kImportMarkName);
    const std::vector<std::string> units = TextsOf(grid, marks, kImportMarkUnit);
    // The first data cell alone sets the starting row; the others supply just their columns. Cells
    // at rows 2 and 5 are both read from row 2.
    const std::int32_t firstRow = dataCells.front().row;
    std::vector<std::size_t> columns;
    // Declared outside the try block so that the handler can name the channel that was being
    // worked on.
    std::size_t building = 0;
    try {
        channels.reserve(dataCells.size());
        for (std::size_t k = 0; k < dataCells.size(); ++k) {
            building = k;
            channels.push_back(ImportChannel{ChannelRecord(static_cast<int>(k), rate, names, units), 0, {}});
            // Pushed together with the channel so that columns[k] belongs to channels[k]. A
            // negative column is raised to 0, as the cast would turn it into a huge index.
            columns.push_back(static_cast<std::size_t>(std::max(dataCells[k].column, 0)));
        }
        const CSplitter splitter(delimiters);
        std::vector<std::string_view> fields;
        std::string_view line;
        long long row = 0;
        // If the text ends before the first data row, the loop below reads nothing and the import
        // is refused for its count or its lines.
        for (; row < firstRow && reader.Next(line); ++row) {
        }
        long long read = 0;
        while ((toEmptyLine || read < count) && reader.Next(line)) {
            // Next has removed any CR, so a blank CR LF line counts as empty, but one holding
            // spaces or delimiters does not. With a given number, empty lines are data rows and
            // read as 0.
            if (toEmptyLine && line.empty()) break;
            splitter.Split(line, fields);
            for (std::size_t k = 0; k < channels.size(); ++k) {
                building = k;
                const std::size_t column = columns[k];
                // A line too short for the column gives 0 instead of nothing, which keeps the
                // channels equally long and their samples aligned by line.
                channels[k].samples.push_back(
                    column < fields.size() ? static_cast<float>(TextToDouble(fields[column])) : 0.0f);
            }
            ++read;
        }
        // Must come before the count tests: a failed read ends the loop just like the end of the
        // file, and partial data would pass as complete or be reported as too few lines.
        if (reader.Failed()) return refuse(ImportRefusal::kUnreadable);
        if (toEmptyLine) count = read;
        if (count == 0) return refuse(ImportRefusal::kNoCount);
        // Reached just with a given number, since otherwise count was set to read. With 100 asked
        // for and 40 lines present, linesFound is 40.
        if (read < count) {
            // Lines past the read ones that the typed number still asked for.
            outcome.linesFound = read;
            return refuse(ImportRefusal::kTooFewLines);
        }
    } catch (const std::bad_alloc&) {
        char name[16];
        outcome.error.code = kErrorMemory;
        // building counts from 0 and channel numbers from 1, as in ChannelRecord. An allocation
        // that fails outside the per-channel steps is reported under the last channel worked on.
        outcome.error.detail = FormatChannelName(
            name, MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(building + 1)));
        return refuse(ImportRefusal::kMemory);
    }
    // One number serves every channel because each accepted line added one sample to each of them.
    for (ImportChannel& channel : channels) channel.sampleCount = static_cast<std::int32_t>(count);
    return outcome;
}

}  // namespace

void SplitImportLine(std::string_view line, std::string_view delimiters,
                     std::vector<std::string_view>& fields) {
    // Builds the delimiter table on each call, so for many lines a kept CSplitter is cheaper.
    CSplitter(delimiters).Split(line, fields);
}

// Resets all reading state and closes an earlier file, so one reader can be opened again after
// use.
bool CImportLineReader::Open(const std::string& path) {
    buffer_.clear();
    start_ = 0;
    memoryMode_ = false;
    atEnd_ = false;
    failed_ = false;
    if (file_.IsOpen()) file_.Close();
    return file_.Open(path, "rb");
}

void CImportLineReader::OpenMemory(std::string_view bytes) {
    memory_ = bytes;
    start_ = 0;
    memoryMode_ = true;
    // With the end already set, Next does not call Fill, which would look for an open file.
    atEnd_ = true;
    failed_ = false;
}

// Drops the bytes already handed out, moves the unfinished line to the front and appends one block
// behind it. This can move the buffer, which is why a line is valid just until the next call.
bool CImportLineReader::Fill() {
    buffer_.erase(0, start_);
    start_ = 0;
    if (!file_.IsOpen()) {
        atEnd_ = true;
        return false;
    }
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kReadBlock);
    const std::size_t got = file_.ReadSome(buffer_.data() + kept, kReadBlock);
    buffer_.resize(kept + got);
    // A short read counts as the end of the file; the error flag then tells a failure from a true
    // end.
    if (got < kReadBlock) {
        atEnd_ = true;
        if (file_.Error()) failed_ = true;
    }
    return got > 0;
}

bool CImportLineReader::Next(std::string_view& line) {
    for (;;) {
        const std::string_view data = memoryMode_ ? memory_ : std::string_view(buffer_);
        const std::size_t end = data.find('\n', start_);
        // Without a line feed the rest is taken as a line just at the end of the data; before that
        // the line may go on in the next block.
        if (end != std::string_view::npos || atEnd_) {
            // Text ending in a line feed gives no extra empty line: after "a\n" start_ is 2, the
            // size, and Next returns false.
            if (start_ >= data.size()) return false;
            const std::size_t stop = end == std::string_view::npos ? data.size() : end;
            line = data.substr(start_, stop - start_);
            // After a last line without a line feed this is one past the size, which the >= test
            // above also takes as the end.
            start_ = stop + 1;
            // Text-mode reading: CR LF arrives as LF, and no field keeps a CR.
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        // The result can be ignored: when nothing more comes, Fill sets atEnd_ and the next round
        // finishes.
        Fill();
    }
}

// Checks against the row's own length, as rows differ. The view points into the grid and lasts
// while that row is unchanged.
std::string_view ImportGrid::Cell(const ImportCell& cell) const {
    if (cell.row < 0 || cell.column < 0 || static_cast<std::size_t>(cell.row) >= rows.size()) return {};
    const std::vector<std::string>& fields = rows[static_cast<std::size_t>(cell.row)];
    if (static_cast<std::size_t>(cell.column) >= fields.size()) return {};
    return fields[static_cast<std::size_t>(cell.column)];
}

// Tests against the widest row, so a cell to the right of a short row is contained although Cell
// gives an empty text for it.
bool ImportGrid::Contains(const ImportCell& cell) const {
    return cell.row >= 0 && cell.column >= 0 && static_cast<std::size_t>(cell.row) < rows.size() &&
           cell.column < columns;
}

bool ReadImportGrid(const std::string& path, std::string_view delimiters, int maxLines, ImportGrid& grid) {
    CImportLineReader reader;
    // Emptied before opening, so a file that cannot be opened leaves no old grid. After a failed
    // read the rows read so far remain.
    grid = ImportGrid{};
    if (!reader.Open(path)) return false;
    FillGrid(reader, delimiters, maxLines, grid);
    return !reader.Failed();
}

void ReadImportGridFromMemory(std::string_view bytes, std::string_view delimiters, int maxLines,
                              ImportGrid& grid) {
    CImportLineReader reader;
    reader.OpenMemory(bytes);
    FillGrid(reader, delimiters, maxLines, grid);
}

ImportOutcome ReadImportChannels(const std::string& path, std::string_view delimiters, const ImportGrid& grid,
                                 const ImportMarks& marks, std::vector<ImportChannel>& channels) {
    CImportLineReader reader;
    if (!reader.Open(path)) {
        channels.clear();
        ImportOutcome outcome;
        outcome.refusal = ImportRefusal::kUnreadable;
        return outcome;
    }
    return ReadChannels(reader, delimiters, grid, marks, channels);
}

ImportOutcome ReadImportChannelsFromMemory(std::string_view bytes, std::string_view delimiters,
                                           const ImportGrid& grid, const ImportMarks& marks,
                                           std::vector<ImportChannel>& channels) {
    CImportLineReader reader;
    reader.OpenMemory(bytes);
    return ReadChannels(reader, delimiters, grid, marks, channels);
}

// The records hold raw sample pointers, so resizing or destroying the channels while the records
// are in use leaves them dangling.
std::vector<ImportedChannel> ToImportedChannels(const std::vector<ImportChannel>& channels) {
    std::vector<ImportedChannel> records;
    records.reserve(channels.size());
    for (const ImportChannel& channel : channels)
        records.push_back(ImportedChannel{channel.chanInfo, channel.samples.data(), channel.sampleCount});
    return records;
}

std::string FormatImportTemplate(const ImportMarks& marks) {
    std::string text;
    for (const int kind : kTemplateOrder) {
        text += kSectionNames[kind];
        text += "\r\n";
        // The data section has no typed line, and ParseImportTemplate skips it for the same kind,
        // so both must change together. A typed rate of 100 without cells gives the section name,
        // "100" and "0".
        if (kind != kImportMarkData) text += marks.typed[kind] + "\r\n";
        text += std::to_string(marks.cells[kind].size()) + "\r\n";
        for (const ImportCell& cell : marks.cells[kind])
            text += std::to_string(cell.column) + "," + std::to_string(cell.row) + "\r\n";
    }
    return text;
}

bool WriteImportTemplate(const std::string& path, const ImportMarks& marks) {
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wb");
    if (file == nullptr) return false;
    // The failure is marked before Close, whose result is what the caller gets.
    if (!file->WriteText(FormatImportTemplate(marks))) stream.MarkFailed();
    return stream.Close();
}

bool ParseImportTemplate(std::string_view text, const ImportGrid& grid, ImportMarks& marks) {
    std::vector<std::string_view> lines;
    CImportLineReader reader;
    reader.OpenMemory(text);
    for (std::string_view line; reader.Next(line);) lines.push_back(line);

    // Everything is collected here and moved to marks at the very end, so each early return leaves
    // the caller's marks as they were.
    ImportMarks read;
    for (int kind = 0; kind < kImportMarkKinds; ++kind) read.typed[kind] = marks.typed[kind];
    for (std::size_t i = 0; i < lines.size();) {
        int kind = -1;
        for (const int k : kTemplateOrder) {
            // The name may stand anywhere in the line, so text around it does no harm. Lines
            // outside a section that hold no name are skipped.
            if (kind < 0 && lines[i].find(kSectionNames[k]) != std::string_view::npos) kind = k;
        }
        ++i;
        if (kind < 0) continue;
        if (kind != kImportMarkData) {
            if (i >= lines.size()) return false;
            // Taken even when empty; otherwise this line would be read as the cell count.
            read.typed[kind] = std::string(lines[i++]);
        }
        if (i >= lines.size()) return false;
        const long long count = TextToInteger(lines[i++]);
        // Checked against the lines present before anything is sized.
        if (count < 0 || count > static_cast<long long>(lines.size() - i)) return false;
        std::vector<ImportCell>& cells = read.cells[kind];
        // If a section appears twice, the later one replaces the earlier.
        cells.clear();
        for (long long n = 0; n < count; ++n) {
            const std::string_view line = lines[i++];
            const std::size_t comma = line.find(',');
            // "2,5" is column 2, row 5. Without a comma the whole line is the column and the row
            // is 0.
            const long long column = TextToInteger(line.substr(0, comma));
            const long long row = comma == std::string_view::npos ? 0 : TextToInteger(line.substr(comma + 1));
            // Compared as 64-bit numbers before narrowing, so a huge value cannot wrap into the
            // grid.
            if (column < 0 || row < 0 || column >= grid.columns ||
                row >= static_cast<long long>(grid.rows.size()))
                continue;
            cells.push_back(ImportCell{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)});
        }
    }
    marks = std::move(read);
    return true;
}

bool ReadImportTemplate(const std::string& path, const ImportGrid& grid, ImportMarks& marks) {
    plat::File file;
    if (!file.Open(path, "rb")) return false;
    std::string text;
    for (char block[4096];;) {
        const std::size_t got = file.ReadSome(block, sizeof block);
        // ReadSome gives 0 both at the end and on failure, so Error is asked after the loop.
        if (got == 0) break;
        text.append(block, got);
    }
    if (file.Error()) return false;
    return ParseImportTemplate(text, grid, marks);
}
