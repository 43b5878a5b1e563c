/*
 * Runs the constants file through a full cycle in a temporary folder: lists are written, the raw
 * bytes compared, and the file read back into a list that already holds an entry. Malformed input
 * goes through the fixture's Read, which shows how text without a proper name and value still
 * turns into entries. The last test covers failures, where a read must clear the list and a write
 * must leave the disk as it was.
 */
#include "calc/constant_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

struct ConstantsFileTest : ::testing::Test {
    mvxtest::TempDir dir;
    std::string path = dir.File("MvxConstVal.txt");
    // Seeded with an entry so that a read which appended, or left the list alone on failure, would
    // show up as an extra "stale".
    ConstantList list{{"stale", 1.0}};

    ConstantList Read(const std::string& bytes) {
        EXPECT_TRUE(mvxtest::WriteBytes(path, bytes));
        EXPECT_EQ(ReadConstantsFile(path, list), 0);
        return list;
    }
};

MATCHER_P2(Entry, name, value, "") {
    return arg.name == name && arg.value == value;
}

TEST_F(ConstantsFileTest, WritesNameCommaValueLinesAndReadsThemBack) {
    // "%g" keeps six digits, so 2.718281828 would come back as 2.71828 and needs the long form;
    // 1.5e20 and -0.25 survive the short one.
    ASSERT_EQ(WriteConstantsFile(path, {{"e", 2.718281828}, {"big", 1.5e20}, {"温度", -0.25}}), 0);
    // "%g" where it reads back exactly; 17 digits where it would lose some.
    EXPECT_EQ(mvxtest::ReadBytes(path), "e,2.7182818279999998\r\nbig,1.5e+20\r\n温度,-0.25\r\n");
    ASSERT_EQ(ReadConstantsFile(path, list), 0);
    EXPECT_THAT(list,
                ::testing::ElementsAre(Entry("e", 2.718281828), Entry("big", 1.5e20), Entry("温度", -0.25)));
    EXPECT_THAT(BuiltinConstants(), ::testing::ElementsAre(Entry("pi", 3.141592653589793)));
}

TEST_F(ConstantsFileTest, MalformedLinesStillMakeEntries) {
    // Without a comma the whole line is the name, its newline included, and the value is carried
    // over from the line before: "b" gets 1.0 from "a,1".
    EXPECT_THAT(Read("a,1\nb\n"), ::testing::ElementsAre(Entry("a", 1.0), Entry("b\n", 1.0)));
    // A leading comma is skipped instead of giving an empty name, so ",5" makes an entry named
    // "5\n" with the previous value 2.0.
    EXPECT_THAT(Read("a,2\r\n\r\n,5\r\n"),
                ::testing::ElementsAre(Entry("a", 2.0), Entry("\n", 2.0), Entry("5\n", 2.0)));
    EXPECT_THAT(Read(" sp,x\na,1\na,2"),
                ::testing::ElementsAre(Entry(" sp", 0.0), Entry("a", 1.0), Entry("a", 2.0)));
    // A line longer than a reading piece is read as several.
    const ConstantList pieces = Read(std::string(1030, 'n').append(",3\n"));
    // The first piece takes 1022 of the 1030 characters; the other 8 start the second piece, which
    // also holds ",3".
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].name, std::string(1022, 'n'));
    EXPECT_EQ(pieces[1].name, std::string(8, 'n'));
    EXPECT_EQ(pieces[1].value, 3.0);

    ConstantList merged = BuiltinConstants();
    // SetConstant replaces by name and appends what is new: "pi" becomes 3 in place, "a" is added
    // with 1 and then overwritten with 2.
    for (const ConstantEntry& entry : Read("a,1\npi,3\na,2\n")) SetConstant(merged, entry);
    EXPECT_THAT(merged, ::testing::ElementsAre(Entry("pi", 3.0), Entry("a", 2.0)));
    EXPECT_EQ(FindConstant(merged, " a"), -1);
}

TEST_F(ConstantsFileTest, MissingFileReadsNothingAndAFailedWriteLosesNothing) {
    EXPECT_EQ(ReadConstantsFile(dir.File("none.txt"), list), -1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(WriteConstantsFile(dir.File("no/such/folder.txt"), {{"a", 1.0}}), -1);

    // The target cannot be replaced (a folder stands in its place): the old contents stay and
    // no temporary file is left behind.
    const std::string blocked = dir.File("blocked");
    ASSERT_TRUE(plat::CreateFolder(blocked));
    ASSERT_TRUE(mvxtest::WriteBytes(blocked + "/inside", "kept"));
    EXPECT_EQ(WriteConstantsFile(blocked, {{"a", 1.0}}), -1);
    EXPECT_EQ(mvxtest::ReadBytes(blocked + "/inside"), "kept");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename());
    // The iterator does not descend into "blocked", so a leftover temporary file beside it would
    // appear here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"blocked"});
}

}  // namespace
