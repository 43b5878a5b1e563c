#include "data/files/record_io.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

TEST(RecordIo, BlocksAndTextFiles) {
    mvxtest::TempDir dir;
    EXPECT_EQ(ReadBlock132(nullptr, nullptr), -1);
    EXPECT_EQ(WriteBlock(nullptr, 0, nullptr), -1);

    std::string path = dir.File("memo.CMT");
    std::string text = "old";
    EXPECT_EQ(ReadTextFile(path.c_str(), text), -1);  // missing: text unchanged
    EXPECT_EQ(text, "old");
    EXPECT_EQ(WriteTextFile(path.c_str(), ""), 0);  // an empty text creates nothing
    EXPECT_FALSE(plat::FileExists(path));

    EXPECT_EQ(WriteTextFile(path.c_str(), "一行目\n2\n"), 0);
    EXPECT_EQ(mvxtest::ReadBytes(path), "一行目\r\n2\r\n");
    EXPECT_EQ(WriteTextFile(path.c_str(), ""), 0);  // and leaves an existing file alone
    EXPECT_EQ(ReadTextFile(path.c_str(), text), 0);
    EXPECT_EQ(text, "一行目\n2\n");

    ASSERT_TRUE(mvxtest::WriteBytes(path, ""));
    EXPECT_EQ(ReadTextFile(path.c_str(), text), 0);
    EXPECT_EQ(text, "");
    ASSERT_TRUE(mvxtest::WriteBytes(path, std::string("ab\0cd", 5)));
    EXPECT_EQ(ReadTextFile(path.c_str(), text), 0);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(WriteTextFile(dir.File("missing/x.CMT").c_str(), "x"), -1);

    // A folder is no text file.
    text = "old";
    ASSERT_TRUE(plat::CreateFolder(dir.File("folder.CMT")));
    EXPECT_EQ(ReadTextFile(dir.File("folder.CMT").c_str(), text), -1);
    EXPECT_EQ(text, "old");
}

TEST(RecordIo, WholeTextWritesOfAnyNameLengthLeaveNothingHalfDone) {
    mvxtest::TempDir dir;
    // A name as long as the system takes minus a little: its temporary file must still fit.
    const std::string name = std::string(251, 'n').append(".CMT");
    const std::string path = dir.File(name);
    ASSERT_EQ(WriteTextFile(path.c_str(), "first\n"), 0);
    EXPECT_EQ(mvxtest::ReadBytes(path), "first\r\n");
    {
        mvxtest::FullDisk full;
        EXPECT_EQ(WriteTextFile(path.c_str(), "second\n"), -1);
    }
    EXPECT_EQ(mvxtest::ReadBytes(path), "first\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{name});
}

}  // namespace
