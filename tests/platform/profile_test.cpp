#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::ReadBytes;
using mvxtest::WriteBytes;

TEST(Profile, MissingFileOrKeyReadsAsDefault) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    EXPECT_EQ(plat::GetProfileString(ini, "File", "FindDataPath", "C:\\DATA"), "C:\\DATA");
    EXPECT_EQ(plat::GetProfileInt(ini, "Param", "RMSdetectCount", 10), 10);
}

TEST(Profile, WritesCreateFileAndSectionAndKeepTheRest) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    ASSERT_TRUE(plat::WriteProfileString(ini, "File", "FindDataPath", "D:\\試験"));
    ASSERT_TRUE(plat::WriteProfileString(ini, "Param", "CsvDecimalPoint", "3"));
    ASSERT_TRUE(plat::WriteProfileString(ini, "file", "TemplatePath", "T"));   // same section
    ASSERT_TRUE(plat::WriteProfileString(ini, "FILE", "finddatapath", "E:"));  // same key
    EXPECT_EQ(ReadBytes(ini),
              "[File]\r\nfinddatapath=E:\r\nTemplatePath=T\r\n[Param]\r\nCsvDecimalPoint=3\r\n");
    EXPECT_EQ(plat::GetProfileString(ini, "file", "FINDDATAPATH", ""), "E:");
    EXPECT_EQ(plat::GetProfileInt(ini, "param", "csvdecimalpoint", -1), 3);
    EXPECT_FALSE(plat::WriteProfileString(ini, "", "k", "v"));
}

TEST(Profile, AFileThatCannotBeReadFailsTheWriteAndStays) {
    mvxtest::TempDir dir;
    // A link to itself exists but cannot be opened; a folder opens but cannot be read.
    const std::string loop = dir.File("loop.ini");
    ASSERT_EQ(symlink("loop.ini", loop.c_str()), 0);
    const std::string folder = dir.File("folder.ini");
    ASSERT_TRUE(plat::CreateFolder(folder));
    for (const std::string& ini : {loop, folder}) {
        EXPECT_FALSE(plat::WriteProfileString(ini, "Param", "A", "1")) << ini;
        EXPECT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), "-") << ini;
    }
    char link[16] = {};
    EXPECT_EQ(readlink(loop.c_str(), link, sizeof link - 1), 8);  // still the link
    EXPECT_TRUE(plat::FolderExists(folder));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.ini", "loop.ini"}));  // no temporary left

    if (geteuid() != 0) {  // root reads every file
        const std::string locked = dir.File("locked.ini");
        ASSERT_TRUE(WriteBytes(locked, "[Param]\r\nB=2\r\n"));
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        EXPECT_FALSE(plat::WriteProfileString(locked, "Param", "A", "1"));
        ASSERT_EQ(chmod(locked.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(locked), "[Param]\r\nB=2\r\n");
    }
}

TEST(Profile, AFileNamedUpToTheSystemsLimitIsWritten) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File(std::string(251, 'n') + ".ini");
    ASSERT_TRUE(plat::WriteProfileString(ini, "Param", "A", "1"));
    EXPECT_EQ(ReadBytes(ini), "[Param]\r\nA=1\r\n");
}

TEST(Profile, ParsesHandWrittenFiles) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("hand.ini");
    ASSERT_TRUE(WriteBytes(ini,
                           "; comment\r\n[ Memo ]\r\n  Title1 = \"試験 1\" \r\nEmpty=\r\n"
                           "[Param]\nA=12abc\nB=-5\nC=0x1F\nD=xyz\nE=4294967295\n[Other]\nA=99\n"));
    EXPECT_EQ(plat::GetProfileString(ini, "Memo", "Title1", "-"), "試験 1");
    EXPECT_EQ(plat::GetProfileString(ini, "Memo", "Empty", "-"), "");
    EXPECT_EQ(plat::GetProfileString(ini, "Memo", "Missing", "-"), "-");
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"A", 12}, {"B", -5}, {"C", 31}, {"D", 0}, {"E", -1}, {"Z", 42}};
    for (const Case& c : cases) EXPECT_EQ(plat::GetProfileInt(ini, "Param", c.key, 42), c.value) << c.key;

    // Adding a key to a section in the middle keeps the next section's entries.
    ASSERT_TRUE(plat::WriteProfileString(ini, "Param", "F", "6"));
    EXPECT_EQ(plat::GetProfileInt(ini, "Param", "F", 0), 6);
    EXPECT_EQ(plat::GetProfileInt(ini, "Other", "A", 0), 99);
    EXPECT_EQ(plat::GetProfileInt(ini, "Param", "A", 0), 12);
    EXPECT_NE(ReadBytes(ini).find("E=4294967295\r\nF=6\r\n[Other]"), std::string::npos);
}

}  // namespace
