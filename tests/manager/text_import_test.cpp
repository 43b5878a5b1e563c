// The text import's splitting, grid, channel reading and templates.
#include "manager/text_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "support/temp_dir.h"

namespace {

// The fields arrive as views; copying them into strings gives a result that owns its text and can
// be compared with plain literals. Each character of the delimiters is a separator by itself, so
// the default splits at commas and at tabs.
std::vector<std::string> Split(std::string_view line, std::string_view delimiters = ",\t") {
    std::vector<std::string_view> fields;
    SplitImportLine(line, delimiters, fields);
    return {fields.begin(), fields.end()};
}

// A line with n separators gives n + 1 fields, so neighbouring, leading and trailing separators
// yield empty fields: "1,2," has two commas and three fields. An empty line is therefore one empty
// field, not none, and with no delimiters the whole line is one field.
TEST(TextImportSplit, EveryDelimiterSeparatesAField) {
    struct Case {
        const char* line;
        const char* delimiters;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"1,,2", ",", {"1", "", "2"}},
        {"1,2,", ",", {"1", "2", ""}},
        {"", ",", {""}},
        {",1", ",", {"", "1"}},
        {"a\tb,c", ",\t", {"a", "b", "c"}},
        {"a\tb,c", "\t", {"a", "b,c"}},
        {"a;b", "", {"a;b"}},
        // "表" is 0x95 0x5C: its second byte is no backslash delimiter.
        {"\x95\x5C\\x", "\\", {"\x95\x5C", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.line, c.delimiters), c.fields) << c.line;
}

// The long line holds 30000 characters and must come out in one piece. The text mixes both kinds
// of line end, has an empty line in the middle, which is kept, and ends without a line end, which
// must not lose "last".
TEST(TextImportReader, LinesAreWholeAndLoseTheirLineEnds) {
    const std::string longLine(30000, '7');
    CImportLineReader reader;
    const std::string bytes = "a\r\n\n" + longLine + "\nlast";
    reader.OpenMemory(bytes);
    std::vector<std::string> lines;
    // Each line is copied before the next call to Next, so the list does not rely on an earlier
    // view staying valid.
    for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", longLine, "last"}));
}

// A cell is given as column, then row: {2, 0} is the missing third field of "1,2" and reads as
// empty, whereas row 2, column 0 would be "3". The limit of 3 lines counts the empty one, so "6"
// is left out. Three columns make 2 the last valid column, hence {3, 0} lies outside.
TEST(TextImportGrid, ShowsAtMostMaxLinesAndTheWidestLine) {
    ImportGrid grid;
    ReadImportGridFromMemory("1,2\n\n3,4,5\n6\n", ",", 3, grid);
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows[1], std::vector<std::string>{""});
    EXPECT_EQ(grid.Cell({2, 2}), "5");
    EXPECT_EQ(grid.Cell({2, 0}), "");
    EXPECT_FALSE(grid.Contains({3, 0}));
}

class TextImportRead : public ::testing::Test {
protected:
    // The marks must be set before this call. The line limit goes to the grid alone; the channels
    // are read from the full text, with the grid supplying the marked cells.
    ImportOutcome Read(const std::string& bytes, int maxLines = 1000) {
        ReadImportGridFromMemory(bytes, ",", maxLines, grid);
        return ReadImportChannelsFromMemory(bytes, ",", grid, marks, channels);
    }
    void MarkData(std::vector<ImportCell> cells) { marks.cells[kImportMarkData] = std::move(cells); }

    ImportGrid grid;
    ImportMarks marks;
    std::vector<ImportChannel> channels;
};

// No count is typed, so the data run from row 2 until the empty line: three samples per channel,
// and "10,11,12" is not read. Channel k starts in column k, which gives 1 + k, 4 + k and 7 + k.
TEST_F(TextImportRead, NamesUnitsAndDataToTheFirstEmptyLine) {
    marks.typed[kImportMarkRate] = "1000";
    marks.cells[kImportMarkName] = {{0, 0}, {1, 0}, {2, 0}};
    marks.cells[kImportMarkUnit] = {{0, 1}, {1, 1}, {2, 1}};
    MarkData({{0, 2}, {1, 2}, {2, 2}});
    const ImportOutcome outcome = Read("x,y,z\nV,A,m/s\n1,2,3\n4,5,6\n7,8,9\n\n10,11,12\n");
    ASSERT_EQ(outcome.refusal, ImportRefusal::kNone);
    ASSERT_EQ(channels.size(), 3u);
    const char* names[] = {"x", "y", "z"};
    const char* units[] = {"V", "A", "m/s"};
    for (int k = 0; k < 3; ++k) {
        const ChanInfo& info = channels[k].chanInfo;
        // Virtual channel indices start at 1, not 0. The braces make a copy of the field, so the
        // check binds its reference to a temporary and not to the field itself.
        EXPECT_EQ(std::int32_t{info.chanIndex}, MakeChannelId(kChanKindVirtual, k + 1));
        EXPECT_STREQ(info.name, names[k]);
        EXPECT_STREQ(info.unit, units[k]);
        EXPECT_EQ(double{info.samplingRate}, 1000.0);
        EXPECT_EQ(std::int32_t{info.validFlag}, 2);
        EXPECT_EQ(std::int32_t{info.type}, kChanKindVirtual);
        EXPECT_EQ(channels[k].sampleCount, 3);
        EXPECT_EQ(channels[k].samples, (std::vector<float>{1.0f + k, 4.0f + k, 7.0f + k}));
    }
}

// A typed rate of 0 is no usable rate, so the marked cell with 500 supplies it. Empty names in the
// typed list are skipped, and once the list is used up its last name repeats: a, b, b. The typed
// count of 2 stops the reading before "7,8,9".
TEST_F(TextImportRead, TypedValuesComeFirstAndNamesRunOutOnTheLast) {
    marks.typed[kImportMarkRate] = "0";
    marks.cells[kImportMarkRate] = {{0, 0}};
    marks.typed[kImportMarkName] = "a,,b";
    marks.typed[kImportMarkNumber] = "2";
    MarkData({{0, 1}, {1, 1}, {2, 1}});
    ASSERT_EQ(Read("500\n1,2,3\n4,5,6\n7,8,9\n").refusal, ImportRefusal::kNone);
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(double{channels[0].chanInfo.samplingRate}, 500.0);
    EXPECT_STREQ(channels[0].chanInfo.name, "a");
    EXPECT_STREQ(channels[1].chanInfo.name, "b");
    EXPECT_STREQ(channels[2].chanInfo.name, "b");
    EXPECT_EQ(channels[2].samples, (std::vector<float>{3, 6}));
}

// The first marked cell sets the row where all channels start; the second adds only its column. So
// channel 1 begins with the 1 of row 2 although its mark is in row 3. The empty middle fields keep
// their column, and the "x" there does no harm because no channel reads it.
TEST_F(TextImportRead, EachChannelReadsItsOwnColumnWithEmptyFieldsKeptInPlace) {
    marks.typed[kImportMarkRate] = "10";
    // Cells in grid order: column 2 of row 2 leads, column 0 of row 3 follows.
    MarkData({{2, 2}, {0, 3}});
    ASSERT_EQ(Read("h\nh\n1,,2\n3,,4\n5,x,6\n").refusal, ImportRefusal::kNone);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].samples, (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(channels[1].samples, (std::vector<float>{1, 3, 5}));
}

// The grid holds only the first 2 lines here, yet the typed count of 5 is met, so the samples come
// from the text and not from the grid.
TEST_F(TextImportRead, DataAreReadPastTheGridsLines) {
    marks.typed[kImportMarkRate] = "1";
    marks.typed[kImportMarkNumber] = "5";
    MarkData({{0, 0}});
    ASSERT_EQ(Read("1\n2\n3\n4\n5\n6\n", 2).refusal, ImportRefusal::kNone);
    EXPECT_EQ(channels[0].samples, (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST_F(TextImportRead, WhatIsMissingIsSaid) {
    struct Case {
        const char* rate;
        const char* count;
        bool data;
        ImportRefusal refusal;
    };
    const Case cases[] = {
        {"", "", true, ImportRefusal::kNoRate},      {"-5", "2", true, ImportRefusal::kNoRate},
        {"abc", "2", true, ImportRefusal::kNoRate},  {"10", "2", false, ImportRefusal::kNoData},
        {"10", "-1", true, ImportRefusal::kNoCount}, {"10", "4", true, ImportRefusal::kTooFewLines},
    };
    for (const Case& c : cases) {
        // The marks outlast a call of Read. Without this reset the case without data would still
        // carry the data cell of the case before it.
        marks = ImportMarks{};
        marks.typed[kImportMarkRate] = c.rate;
        marks.typed[kImportMarkNumber] = c.count;
        if (c.data) MarkData({{0, 1}});
        const ImportOutcome outcome = Read("h\n1\n2\n3\n");
        EXPECT_EQ(outcome.refusal, c.refusal) << c.rate << " " << c.count;
        EXPECT_TRUE(channels.empty());
        if (c.refusal == ImportRefusal::kTooFewLines) {
            EXPECT_EQ(outcome.linesFound, 3);
        }
    }
    // A first data line that is empty gives no number of data.
    marks = ImportMarks{};
    marks.typed[kImportMarkRate] = "10";
    MarkData({{0, 1}});
    // Row 1 is empty, so the data end before they begin; the "1" in the row below does not count.
    EXPECT_EQ(Read("h\n\n1\n").refusal, ImportRefusal::kNoCount);
}

TEST_F(TextImportRead, MoreDataCellsThanVirtualChannelIndicesAreRefusedBeforeAnyChannelIsBuilt) {
    marks.typed[kImportMarkRate] = "10";
    marks.typed[kImportMarkNumber] = "1";
    // The same cell may be marked many times, and each mark makes a channel of its own. That lets
    // a one-line text reach the limit.
    std::vector<ImportCell> cells(kMaxImportChannels + 1, ImportCell{0, 0});
    MarkData(cells);
    EXPECT_EQ(Read("1\n").refusal, ImportRefusal::kTooManyData);
    EXPECT_TRUE(channels.empty());
    // The last one that fits is vc65535, still a virtual channel.
    cells.pop_back();
    MarkData(cells);
    ASSERT_EQ(Read("1\n").refusal, ImportRefusal::kNone);
    ASSERT_EQ(channels.size(), static_cast<std::size_t>(kMaxImportChannels));
    EXPECT_EQ(GetChannelKind(channels.back().chanInfo.chanIndex), kChanKindVirtual);
    EXPECT_EQ(GetChannelIndex(channels.back().chanInfo.chanIndex), 65535);
}

TEST_F(TextImportRead, AFileThatCannotBeOpenedIsUnreadable) {
    mvxtest::TempDir dir;
    // The marks are complete, so the refusal can only come from the file.
    marks.typed[kImportMarkRate] = "10";
    marks.typed[kImportMarkNumber] = "1";
    MarkData({{0, 0}});
    EXPECT_FALSE(ReadImportGrid(dir.File("missing.csv"), ",", 10, grid));
    EXPECT_EQ(ReadImportChannels(dir.File("missing.csv"), ",", grid, marks, channels).refusal,
              ImportRefusal::kUnreadable);
}

// Builds a grid of empty cells. Templates are checked against its size, not its content, and the
// column count has to be set by hand to match the rows.
ImportGrid GridOf(int rows, int columns) {
    ImportGrid grid;
    grid.rows.assign(rows, std::vector<std::string>(columns));
    grid.columns = columns;
    return grid;
}

// A grid of 5 rows and 4 columns has {3, 4} as its last corner, so no cell is dropped on reading.
// The data cells must return in their marked order, since the first one leads.
TEST(TextImportTemplate, RoundTripRestoresEveryListAndTypedText) {
    mvxtest::TempDir dir;
    ImportMarks marks;
    marks.typed[kImportMarkRate] = "1000";
    marks.typed[kImportMarkName] = "a,b";
    marks.typed[kImportMarkUnit] = "V";
    marks.typed[kImportMarkNumber] = "";
    marks.cells[kImportMarkRate] = {{1, 0}};
    marks.cells[kImportMarkName] = {{0, 0}, {1, 0}};
    marks.cells[kImportMarkUnit] = {{0, 1}};
    marks.cells[kImportMarkData] = {{2, 2}, {0, 3}};
    marks.cells[kImportMarkNumber] = {{3, 4}};
    const std::string path = dir.File("marks.tit");
    ASSERT_TRUE(WriteImportTemplate(path, marks));
    const std::string bytes = mvxtest::ReadBytes(path);
    // A section is its title, the typed text, the number of cells and then the cells, each on its
    // own line ending in CR LF. The 28 bytes are 17 + 2 for the title, 4 + 2 for "1000" and 1 + 2
    // for the count.
    EXPECT_EQ(bytes.substr(0, 28), "[TextImport_Rate]\r\n1000\r\n1\r\n");
    ImportMarks read;
    ASSERT_TRUE(ReadImportTemplate(path, GridOf(5, 4), read));
    EXPECT_EQ(read, marks);
}

TEST(TextImportTemplate, CountsAndCellsAreCheckedBeforeUse) {
    ImportMarks marks;
    marks.typed[kImportMarkRate] = "kept";
    marks.cells[kImportMarkData] = {{0, 0}};
    const ImportMarks before = marks;
    // A count beyond the lines present, or negative, refuses the template whole.
    EXPECT_FALSE(
        ParseImportTemplate("[TextImport_Rate]\r\n5\r\n99999999999\r\n0,0\r\n", GridOf(2, 2), marks));
    EXPECT_FALSE(ParseImportTemplate("[TextImport_Data]\r\n-1\r\n", GridOf(2, 2), marks));
    EXPECT_FALSE(ParseImportTemplate("[TextImport_Name]\r\n", GridOf(2, 2), marks));
    EXPECT_EQ(marks, before);
    // Cells outside the grid are dropped; a missing section keeps its typed text.
    ASSERT_TRUE(
        ParseImportTemplate("junk\r\n[TextImport_Data]\r\n3\r\n1,1\r\n2,0\r\n0,-1\r\n", GridOf(2, 2), marks));
    EXPECT_EQ(marks.cells[kImportMarkData], (std::vector<ImportCell>{{1, 1}}));
    EXPECT_EQ(marks.typed[kImportMarkRate], "kept");
}

}  // namespace
