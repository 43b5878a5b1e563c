/*
 * Checks how CDoveHeader turns header text into entries of one key and its values, and back into a
 * file. The small helpers push the same bytes through LoadFile and ParseText, because the two
 * paths treat blanks, empty lines and an unended last line differently. The first tests pin the
 * line rules and the keys that stop reading; the later ones cover lookups, edits, saving and the
 * error record. Each test builds its own header, and files live in a temporary folder of that
 * test.
 */
#include "recorder/dove_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using Values = std::vector<std::string>;

// Leaving out the values gives an entry with none, which is not the same as one empty value: "B "
// reads as Entry("B"), "C ," as Entry("C", {""}).
KeyValuesEntry Entry(std::string key, Values values = {}) {
    return {std::move(key), std::move(values)};
}

// Takes the bytes through a real file. The checks are EXPECT, since the fatal ASSERT macros cannot
// be used in a function that returns a value; after a failure the helper still returns what the
// header holds. The entries are copied out before the header and the folder go away.
std::vector<KeyValuesEntry> LoadText(const std::string& bytes) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("h.hdr");
    EXPECT_TRUE(mvxtest::WriteBytes(path, bytes));
    CDoveHeader header;
    EXPECT_EQ(header.LoadFile(path), 0);
    return header.GetEntries();
}

// With lineFeedEndsLine 0 a carriage return ends a line and line feeds are dropped; with 1 only a
// line feed ends it.
std::vector<KeyValuesEntry> ParseLines(const std::string& text, int lineFeedEndsLine) {
    CDoveHeader header;
    EXPECT_EQ(header.ParseText(text, lineFeedEndsLine), 0);
    return header.GetEntries();
}

// One line, as read from a file (blanks before a value removed) and through ParseText (kept).
struct LineCase {
    // Held without a line end, because the loop adds the one that suits each reader.
    std::string line;
    KeyValuesEntry fromFile;
    KeyValuesEntry fromText;
};

TEST(DoveHeader, SplitsLinesIntoKeyAndValues) {
    // The first blank ends the key, even at position 0, so " lead" has an empty key. After that
    // each comma closes a value, and what follows the last comma counts only if it is not empty:
    // "D ,," gives two empty values, while the final blank of "LX10_VERSION  , , , " makes a
    // fourth. Blanks after a value stay in both readers.
    const LineCase cases[] = {
        {"CH1_1 ,RANGE=5V,FILTER=ON", Entry("CH1_1", {"", "RANGE=5V", "FILTER=ON"}),
         Entry("CH1_1", {"", "RANGE=5V", "FILTER=ON"})},
        {"SLOT2_AMP DA_AMP,8,V02.05  ,", Entry("SLOT2_AMP", {"DA_AMP", "8", "V02.05  "}),
         Entry("SLOT2_AMP", {"DA_AMP", "8", "V02.05  "})},
        {"DATA", Entry("DATA"), Entry("DATA")},
        {"A  x, y ,,z", Entry("A", {"x", "y ", "", "z"}), Entry("A", {" x", " y ", "", "z"})},
        {"B ", Entry("B"), Entry("B")},
        {"C ,", Entry("C", {""}), Entry("C", {""})},
        {"D ,,", Entry("D", {"", ""}), Entry("D", {"", ""})},
        {"LX10_VERSION  , , , ", Entry("LX10_VERSION", {"", "", "", ""}),
         Entry("LX10_VERSION", {" ", " ", " ", " "})},
        {" lead", Entry("", {"lead"}), Entry("", {"lead"})},
        {"MEMO 表示,能力 ,ﾃｽﾄ", Entry("MEMO", {"表示", "能力 ", "ﾃｽﾄ"}),
         Entry("MEMO", {"表示", "能力 ", "ﾃｽﾄ"})},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LoadText(c.line + "\r\n"), std::vector<KeyValuesEntry>{c.fromFile});
        EXPECT_EQ(ParseLines(c.line + "\r\n", 0), std::vector<KeyValuesEntry>{c.fromText});
        // The line feed stands alone here, because with flag 1 a carriage return would become part
        // of the last value.
        EXPECT_EQ(ParseLines(c.line + "\n", 1), std::vector<KeyValuesEntry>{c.fromText});
    }
}

TEST(DoveHeader, LineEndsOfFilesAndTexts) {
    // A file: an empty line is an entry with an empty key, the last line needs no line end.
    EXPECT_EQ(LoadText("A 1\r\n\r\nB 2"),
              (std::vector<KeyValuesEntry>{Entry("A", {"1"}), Entry(""), Entry("B", {"2"})}));
    // No bytes at all give no entry, unlike an empty line inside a file.
    EXPECT_EQ(LoadText(""), std::vector<KeyValuesEntry>{});

    // A text: empty lines are skipped, a last line without its end is dropped.
    EXPECT_EQ(ParseLines("A 1\r\n\r\nB 2\r\nC 3", 0),
              (std::vector<KeyValuesEntry>{Entry("A", {"1"}), Entry("B", {"2"})}));
    // Flag 0: line feeds vanish even inside a line; flag 1: a carriage return is a character.
    EXPECT_EQ(ParseLines("A 1\n2\r", 0), std::vector<KeyValuesEntry>{Entry("A", {"12"})});
    // The second line feed closes an empty line, which adds nothing.
    EXPECT_EQ(ParseLines("A 1\r2\n\n", 1), std::vector<KeyValuesEntry>{Entry("A", {"1\r2"})});
    // Flag 0 finds no carriage return, so no line is ever completed; the call still returns 0.
    EXPECT_EQ(ParseLines("A 1\n", 0), std::vector<KeyValuesEntry>{});
}

// "ID_END" and "RO-1_SYS" both end the reading, whichever comes first, and the end line itself is
// kept as the last entry. Values after the key make no difference, as "ID_END 1" shows.
TEST(DoveHeader, ReadingStopsAfterAnEndKey) {
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"DEVICE DE-10\r\nID_END\r\nLX10_VERSION 1,2\r\nMEMO x\r\n", {"DEVICE", "ID_END"}},
        {"DEVICE DE-10\r\nRO-1_SYS a,b\r\nID_END\r\n", {"DEVICE", "RO-1_SYS"}},
        {"ID_END 1\r\nX\r\n", {"ID_END"}},
        // Case counts, and a key is the whole text before the blank.
        {"id_end\r\nID_END,1\r\nID_ENDX\r\nZ\r\n", {"id_end", "ID_END,1", "ID_ENDX", "Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const auto& entries : {LoadText(c.text), ParseLines(c.text, 0)}) {
            // Only keys are compared, so file and text may differ in the blanks of their values.
            std::vector<std::string> keys;
            for (const KeyValuesEntry& e : entries) keys.push_back(e.key);
            EXPECT_EQ(keys, c.keys);
        }
    }
}

// A header as the export writes it, with a "SERIES" line of 2000 characters.
TEST(DoveHeader, HandWrittenHeaderWithALongLine) {
    std::string series = "SERIES ";
    Values seriesValues;
    // The 7 characters of "SERIES " count towards the 2000. After 161 names the line has 1991
    // characters, and name 162 with its comma brings it to 2004, so the loop overshoots by 4.
    for (int n = 1; series.size() < 2000; ++n) {
        std::string v = "CH" + std::to_string(n) + "_AD_AMP";
        if (n > 1) series += ',';
        series += v;
        seriesValues.push_back(v);
    }
    // Pad the last value so that the line is exactly 2000 characters.
    while (series.size() > 2000) {
        // Both copies lose the same character, which keeps the expected values in step with the
        // line: "CH162_AD_AMP" ends as "CH162_AD".
        series.pop_back();
        seriesValues.back().pop_back();
    }
    ASSERT_EQ(series.size(), 2000u);
    const std::string text =
        "DATASET TEST_00001_A_001\r\n"
        "VERSION 1\r\n" +
        series +
        "\r\n"
        "DATE 04-01-2024\r\n"
        "TIME 10:20:30.00\r\n"
        "RATE 24000\r\n"
        "NUM_SERIES 2\r\n"
        "SLOPE 0.000200000,0.000400000\r\n"
        "Y_OFFSET 0,0\r\n"
        "NUM_SAMPS 48000\r\n"
        "DATA\r\n"
        "DEVICE DE-10\r\n"
        "SLOT1_AMP AD_AMP,8, , \r\n"
        "CH1_1 AD_AMP,RANGE=5V,FILTER=OFF\r\n"
        "ID_NO 1\r\n"
        "TIME 20240104102030,20240104102032\r\n"
        "REC_MODE MO     \r\n"
        "ID_END\r\n"
        "LX10_VERSION  , , , \r\n"
        "MEMO_LENGTH 4,0,0,0,0,0,0,0\r\n"
        "MEMO memo\r\n";

    for (const auto& entries : {LoadText(text), ParseLines(text, 0)}) {
        // Index 17 is "ID_END", so the 18 entries include both "TIME" lines and nothing from
        // "LX10_VERSION" on. The check is fatal because the indexes below rely on the size.
        ASSERT_EQ(entries.size(), 18u);
        EXPECT_EQ(entries[2], Entry("SERIES", seriesValues));
        EXPECT_EQ(entries[3], Entry("DATE", {"04-01-2024"}));
        EXPECT_EQ(entries[17].key, "ID_END");
    }

    mvxtest::TempDir dir;
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("a.hdr"), text));
    CDoveHeader header;
    ASSERT_EQ(header.LoadFile(dir.File("a.hdr")), 0);
    std::string v;
    EXPECT_EQ(header.GetValue(v, "TIME", 0), 0);
    EXPECT_EQ(v, "10:20:30.00");  // the first of the two "TIME" lines
    // The line holds a single blank as value 2; reading from a file strips it to an empty text,
    // yet the value keeps its place.
    EXPECT_EQ(header.GetValue(v, "SLOT1_AMP", 2), 0);
    EXPECT_EQ(v, "");
    EXPECT_EQ(header.GetValue(v, "REC_MODE", 0), 0);
    EXPECT_EQ(v, "MO     ");
    EXPECT_EQ(header.GetValue(v, "SERIES", static_cast<int>(seriesValues.size()) - 1), 0);
    EXPECT_EQ(v, seriesValues.back());
    EXPECT_EQ(header.GetValue(v, "MEMO", 0), -1);  // after "ID_END": unread
}

TEST(DoveHeader, LookupsLeaveTheirOutputUntouchedWhenMissing) {
    CDoveHeader header;
    // Carriage returns alone are enough to end lines under flag 0. "DATA" is present but has no
    // values, so index 0 fails for it just as for a missing key.
    header.ParseText("DATA\rRATE 24000,x\rTIME a\rTIME b\r", 0);

    struct Case {
        const char* key;
        int index;
        int result;
        const char* value;
    };
    const Case cases[] = {
        {"RATE", 0, 0, "24000"},       {"RATE", 1, 0, "x"},          {"RATE", 2, -1, "unchanged"},
        {"RATE", -1, -1, "unchanged"}, {"DATA", 0, -1, "unchanged"}, {"rate", 0, -1, "unchanged"},
        {"NONE", 0, -1, "unchanged"},  {"TIME", 0, 0, "a"},          {"", 0, -1, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.index);
        // Set afresh for each case, so that a value written by an earlier lookup cannot pass as
        // "unchanged".
        std::string out = "unchanged";
        EXPECT_EQ(header.GetValue(out, c.key, c.index), c.result);
        EXPECT_EQ(out, c.value);
    }

    KeyValuesEntry found = Entry("kept", {"v"});
    EXPECT_EQ(header.FindEntry(found, "NONE"), -1);
    EXPECT_EQ(found, Entry("kept", {"v"}));
    EXPECT_EQ(header.FindEntry(found, "TIME"), 0);
    EXPECT_EQ(found, Entry("TIME", {"a"}));
    std::string out = "unchanged";
    // Looks into the entry handed over, not into the header's own list.
    EXPECT_EQ(header.GetEntryValue(out, Entry("DATA"), 0), -1);
    EXPECT_EQ(out, "unchanged");
}

// With flag 1 SetEntry removes the entry of the same key and appends the new one, so order
// changes; ReplaceEntry keeps the position and refuses an unknown key instead of adding it.
TEST(DoveHeader, SetAndReplaceEntries) {
    CDoveHeader header;
    header.SetEntry(Entry("A", {"1"}), 1);
    header.SetEntry(Entry("B", {"2"}), 1);
    header.SetEntry(Entry("A", {"3"}), 1);  // the first "A" moves to the end
    EXPECT_EQ(header.GetEntries(), (std::vector<KeyValuesEntry>{Entry("B", {"2"}), Entry("A", {"3"})}));
    header.SetEntry(Entry("B", {"4"}), 0);  // flag 0 only appends
    EXPECT_EQ(header.GetEntries(),
              (std::vector<KeyValuesEntry>{Entry("B", {"2"}), Entry("A", {"3"}), Entry("B", {"4"})}));

    EXPECT_EQ(header.ReplaceEntry(Entry("B", {"5"})), 0);  // in place of the first "B"
    EXPECT_EQ(header.GetEntries(),
              (std::vector<KeyValuesEntry>{Entry("B", {"5"}), Entry("A", {"3"}), Entry("B", {"4"})}));
    EXPECT_EQ(header.ReplaceEntry(Entry("C", {"6"})), -1);
    EXPECT_EQ(header.GetEntries().size(), 3u);

    header.Clear();
    EXPECT_TRUE(header.GetEntries().empty());
}

// A line is the key, one blank and the values joined by commas; a key without values gets no
// blank. Saving does not stop at "ID_END", although loading does.
TEST(DoveHeader, SaveWritesLinesAndReadsBack) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("out.hdr");
    CDoveHeader header;
    header.SetEntry(Entry("DATASET", {"T_00001_A_001"}), 1);
    header.SetEntry(Entry("DATA"), 1);
    header.SetEntry(Entry("SLOT1_AMP", {"AD_AMP", "8", " ", " "}), 1);
    header.SetEntry(Entry("ID_END"), 1);
    header.SetEntry(Entry("LX10_VERSION", {" ", " ", " ", " "}), 1);
    ASSERT_EQ(header.SaveFile(path), 0);
    EXPECT_EQ(
        mvxtest::ReadBytes(path),
        "DATASET T_00001_A_001\r\nDATA\r\nSLOT1_AMP AD_AMP,8, , \r\nID_END\r\nLX10_VERSION  , , , \r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.hdr"});  // no temporary file left

    // Saving again replaces the file as a whole.
    header.Clear();
    header.SetEntry(Entry("A"), 1);
    ASSERT_EQ(header.SaveFile(path), 0);
    EXPECT_EQ(mvxtest::ReadBytes(path), "A\r\n");

    // Saved alone, since after "ID_END" the line would not be read back. The blank values return
    // empty: saving and loading does not preserve leading blanks.
    header.Clear();
    header.SetEntry(Entry("LX10_VERSION", {" ", " ", " ", " "}), 1);
    ASSERT_EQ(header.SaveFile(path), 0);
    CDoveHeader back;
    ASSERT_EQ(back.LoadFile(path), 0);
    EXPECT_EQ(back.GetEntries(), std::vector<KeyValuesEntry>{Entry("LX10_VERSION", {"", "", "", ""})});
    EXPECT_EQ(back.GetErrorInfo().code, 0);
}

TEST(DoveHeader, FileFailuresKeepCodeAndPath) {
    mvxtest::TempDir dir;
    CDoveHeader header;
    header.SetEntry(Entry("A", {"1"}), 1);
    const std::string missing = dir.File("none.hdr");
    EXPECT_EQ(header.LoadFile(missing), -1);
    // The entry set before the call is gone: a failed load leaves the header empty, whereas the
    // failed save below keeps its entries.
    EXPECT_TRUE(header.GetEntries().empty());
    EXPECT_EQ(header.GetErrorInfo().code, kErrorDoveRead);
    EXPECT_EQ(header.GetErrorInfo().detail, missing);

    const std::string unwritable = dir.File("no folder/out.hdr");
    header.SetEntry(Entry("A", {"1"}), 1);
    EXPECT_EQ(header.SaveFile(unwritable), -1);
    EXPECT_EQ(header.GetErrorInfo().code, kErrorDoveWrite);
    EXPECT_EQ(header.GetErrorInfo().detail, unwritable);
    EXPECT_EQ(header.GetEntries().size(), 1u);

    // The file cannot be put in place (a folder has the name): nothing is left behind.
    const std::string folder = dir.File("sub");
    ASSERT_TRUE(plat::CreateFolder(folder));
    // A fresh object also has a fresh error record, so the write error checked next must come from
    // this save and not from the one before.
    header = CDoveHeader();
    header.SetEntry(Entry("A", {"1"}), 1);
    EXPECT_EQ(header.SaveFile(folder), -1);
    EXPECT_EQ(header.GetErrorInfo().code, kErrorDoveWrite);
    EXPECT_TRUE(plat::FolderExists(folder));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sub"});

    // A later success does not clear the record.
    EXPECT_EQ(header.SaveFile(dir.File("ok.hdr")), 0);
    EXPECT_EQ(header.GetErrorInfo().code, kErrorDoveWrite);
}

}  // namespace
