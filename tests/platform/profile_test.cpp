/*
 * Checks INI-style settings files through both the profile functions and the raw bytes on disk, so
 * that what is read back and what is stored are tested apart. Reads fall back to the caller's
 * default, and names are matched without regard to case. A write changes one entry and keeps the
 * other lines, turning their line ends into CRLF. A ProfileWriteScope holds writes back, visible
 * to reads, until its commit or end, and changes made by others in the meantime are picked up.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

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
    // The replaced key keeps its place but takes the spelling of the last write, while the section
    // keeps the spelling it was created with.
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
    // The target is relative to the link's own folder, so the link leads to itself and opening it
    // fails, although the name exists. Treating that failure as a missing file would let a write
    // replace the link.
    ASSERT_EQ(symlink("loop.ini", loop.c_str()), 0);
    const std::string folder = dir.File("folder.ini");
    ASSERT_TRUE(plat::CreateFolder(folder));
    for (const std::string& ini : {loop, folder}) {
        EXPECT_FALSE(plat::WriteProfileString(ini, "Param", "A", "1")) << ini;
        EXPECT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), "-") << ini;
    }
    // readlink adds no terminator, hence the zeroed buffer and the byte held back. The 8 is the
    // length of "loop.ini".
    char link[16] = {};
    EXPECT_EQ(readlink(loop.c_str(), link, sizeof link - 1), 8);  // still the link
    EXPECT_TRUE(plat::FolderExists(folder));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.ini", "loop.ini"}));  // no temporary left

    if (geteuid() != 0) {  // root reads every file
        const std::string locked = dir.File("locked.ini");
        ASSERT_TRUE(WriteBytes(locked, "[Param]\r\nB=2\r\n"));
        // With mode 0 the file cannot be read, yet its folder would still allow it to be replaced.
        // A write that took it for empty would lose B=2. The mode is restored afterwards so that
        // the test can read the bytes.
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        EXPECT_FALSE(plat::WriteProfileString(locked, "Param", "A", "1"));
        ASSERT_EQ(chmod(locked.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(locked), "[Param]\r\nB=2\r\n");
    }
}

TEST(Profile, AFileNamedUpToTheSystemsLimitIsWritten) {
    mvxtest::TempDir dir;
    // 251 + 4 = 255 bytes, the longest file name common Linux file systems take. A temporary named
    // by adding to the full name would be too long to create.
    const std::string ini = dir.File(std::string(251, 'n').append(".ini"));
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
    // The new key lands after the last entry of [Param], and the bare LF that ended the E line has
    // become CRLF.
    EXPECT_NE(ReadBytes(ini).find("E=4294967295\r\nF=6\r\n[Other]"), std::string::npos);
}

// Hand-written layout: a comment and a blank line before the first section, LF-only lines, a
// section that appears twice, blank lines at a section's end and no line end at the end.
constexpr const char* kHandLayout =
    "; settings\n\n[ Param ]\r\nA=1\r\n; note\r\nB = 2\r\n\r\n\r\n[Other]\nA=99\n[param]\nC=3\n"
    "[Last]\nX=\"q\"";

// One write; the table's entries are applied in order, and the expected bytes below depend on that
// order.
struct LayoutWrite {
    const char* section;
    const char* key;
    const char* value;
};
// Replaces a key, adds keys before the section's trailing blank lines (a key of the section's
// second appearance goes into its first), adds a section, replaces the last line, and writes a
// value with line ends in it (the file then holds what it reads back as more lines).
constexpr LayoutWrite kLayoutWrites[] = {
    {"Param", "b", "20"}, {"Param", "D", "4"}, {"PARAM", "C", "30"},
    {"New", "K", "v"},    {"Last", "X", "y"},  {"Odd", "k", "1\n[Other]\nZ=5"},
};
// "B = 2" becomes "b=20" in place, and D and C follow it ahead of the two blank lines. C=3 in the
// later [param] stays. [New] goes to the end, after the last line has gained its line end. The
// value with line ends is written last and shows its bare LFs as given.
constexpr const char* kLayoutAfterWrites =
    "; settings\r\n\r\n[ Param ]\r\nA=1\r\n; note\r\nb=20\r\nD=4\r\nC=30\r\n\r\n\r\n[Other]\r\nA=99\r\n"
    "[param]\r\nC=3\r\n[Last]\r\nX=y\r\n[New]\r\nK=v\r\n[Odd]\r\nk=1\n[Other]\nZ=5\r\n";

// Runs both while writes are held back and after they reach the file, so pending values must read
// exactly as stored ones. C gives 30 because the first [Param] wins over the later one, and Z is
// found in the second [Other], as the first has only A.
void ExpectLayoutReads(const std::string& ini) {
    EXPECT_EQ(plat::GetProfileString(ini, "Param", "B", "-"), "20");
    EXPECT_EQ(plat::GetProfileString(ini, "param", "C", "-"), "30");
    EXPECT_EQ(plat::GetProfileString(ini, "Last", "X", "-"), "y");
    EXPECT_EQ(plat::GetProfileString(ini, "Other", "A", "-"), "99");
    EXPECT_EQ(plat::GetProfileString(ini, "Other", "Z", "-"), "5");  // from the written line ends
    EXPECT_EQ(plat::GetProfileString(ini, "Odd", "k", "-"), "1");
}

TEST(Profile, WritesKeepTheLayoutOfAHandWrittenFile) {
    // Both passes must end with the same bytes, whether each key is written at once or all of them
    // in one commit.
    for (const bool inOneScope : {false, true}) {
        SCOPED_TRACE(inOneScope ? "one scope" : "key by key");
        mvxtest::TempDir dir;
        const std::string ini = dir.File("hand.ini");
        ASSERT_TRUE(WriteBytes(ini, kHandLayout));
        ASSERT_EQ(plat::GetProfileString(ini, "Last", "X", "-"), "q");  // the copy is read first
        {
            std::optional<plat::ProfileWriteScope> once;
            if (inOneScope) once.emplace(ini);
            for (const LayoutWrite& w : kLayoutWrites)
                ASSERT_TRUE(plat::WriteProfileString(ini, w.section, w.key, w.value));
            if (inOneScope) {
                EXPECT_EQ(ReadBytes(ini), kHandLayout);  // held back, but read at once
                ExpectLayoutReads(ini);
                EXPECT_TRUE(once->Commit());
            }
        }
        EXPECT_EQ(ReadBytes(ini), kLayoutAfterWrites);
        ExpectLayoutReads(ini);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"hand.ini"});
    }
}

TEST(Profile, ReadsSeeAnotherWritersChange) {
    struct Change {
        const char* what;
        // The second argument receives the folder's path, as the call in the loop below passes it.
        // False means that the change could not be made.
        std::function<bool(const std::string& ini, const std::string& bytes)> make;
    } changes[] = {
        {"rewritten with another size",
         [](const std::string& ini, const std::string&) { return WriteBytes(ini, "[Param]\r\nA=22\r\n"); }},
        {"rewritten with the same size at another time",
         [](const std::string& ini, const std::string&) {
             // "A=7" is as long as the "A=1" it replaces, so the size tells nothing; the time is
             // set far into the past so that it surely differs from the first write's.
             const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
             return WriteBytes(ini, "[Param]\r\nA=7\r\n") && utimensat(AT_FDCWD, ini.c_str(), times, 0) == 0;
         }},
        {"replaced by a file of the same size and time",
         [](const std::string& ini, const std::string& dir) {
             struct stat st;
             const std::string other = dir + "/other.ini";
             if (stat(ini.c_str(), &st) != 0 || !WriteBytes(other, "[Param]\r\nA=7\r\n")) return false;
             // The second file gets the size and both times of the first before it is renamed over
             // it, so comparing only size and modification time would miss the change. The file's
             // identity, such as its inode number, still differs.
             const timespec times[2] = {st.st_atim, st.st_mtim};
             return utimensat(AT_FDCWD, other.c_str(), times, 0) == 0 &&
                    rename(other.c_str(), ini.c_str()) == 0;
         }},
        {"deleted", [](const std::string& ini, const std::string&) { return unlink(ini.c_str()) == 0; }},
    };
    // The values expected after each change, matched to the table above by index; "-" is the
    // default, read once the file is deleted.
    const char* const seen[] = {"22", "7", "7", "-"};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].what);
        mvxtest::TempDir dir;
        const std::string ini = dir.File("marovex.ini");
        ASSERT_TRUE(plat::WriteProfileString(ini, "Param", "A", "1"));
        // This read comes before the change so that a remembered copy, if used without looking at
        // the file again, would answer "1" and fail the check.
        ASSERT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), "1");
        ASSERT_TRUE(changes[i].make(ini, dir.path()));
        EXPECT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), seen[i]);
    }

    // A change made while a save is held back is read before the save and kept.
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    ASSERT_TRUE(WriteBytes(ini, "[Param]\r\nA=1\r\n"));
    {
        plat::ProfileWriteScope once(ini);
        ASSERT_TRUE(plat::WriteProfileString(ini, "Param", "B", "2"));
        ASSERT_TRUE(WriteBytes(ini, "[Param]\r\nA=11\r\n[Memo]\r\nM=m\r\n"));
        EXPECT_EQ(plat::GetProfileString(ini, "Param", "B", "-"), "2");
        EXPECT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), "11");
    }
    // The held-back B=2 is applied to the bytes the other writer left, not to those seen when the
    // scope began: A=11 and [Memo] survive, and B goes in at the end of [Param].
    EXPECT_EQ(ReadBytes(ini), "[Param]\r\nA=11\r\nB=2\r\n[Memo]\r\nM=m\r\n");
}

TEST(Profile, AFailedWriteKeepsTheOldFileAndItsValues) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    const std::string before = "; kept\r\n[Param]\r\nA=1\r\n";
    ASSERT_TRUE(WriteBytes(ini, before));
    ASSERT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), "1");
    {
        mvxtest::FullDisk full;
        EXPECT_FALSE(plat::WriteProfileString(ini, "Param", "A", "2"));
        plat::ProfileWriteScope once(ini);
        // Inside a scope, true means only that the write was accepted. The failure to store it
        // shows in Commit().
        for (const char* key : {"A", "B", "C"}) ASSERT_TRUE(plat::WriteProfileString(ini, "Param", key, "3"));
        EXPECT_FALSE(once.Commit());
        // Writes after the commit go at once.
        EXPECT_FALSE(plat::WriteProfileString(ini, "Param", "A", "4"));
    }
    EXPECT_EQ(ReadBytes(ini), before);
    // The values of the failed commit are dropped, not kept for reading: A is back to 1 and B is
    // missing again.
    EXPECT_EQ(plat::GetProfileString(ini, "Param", "A", "-"), "1");
    EXPECT_EQ(plat::GetProfileString(ini, "Param", "B", "-"), "-");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"marovex.ini"});  // no temporary left
}

TEST(Profile, NestedScopesWriteOnceAtTheOutermost) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    {
        plat::ProfileWriteScope outer(ini);
        {
            plat::ProfileWriteScope inner(ini);
            ASSERT_TRUE(plat::WriteProfileString(ini, "File", "A", "1"));
            // An inner commit reports success without writing, as the missing file shows below;
            // the outer scope still holds the entry.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_FALSE(plat::FileExists(ini));
        ASSERT_TRUE(plat::WriteProfileString(ini, "File", "B", "2"));
    }  // the end of the scope commits
    EXPECT_EQ(ReadBytes(ini), "[File]\r\nA=1\r\nB=2\r\n");
}

TEST(Profile, ThreadsWritingAtOnceLoseNothing) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it, while ini may be a reference since
        // the threads are joined before it goes. All 4 x 25 = 100 keys share one file that each
        // write rewrites, so two overlapping writes could each drop the other's key.
        threads.emplace_back([&ini, t] {
            const std::string section = "T" + std::to_string(t);
            for (int k = 0; k < 25; ++k) {
                plat::WriteProfileString(ini, section, "K" + std::to_string(k), std::to_string(k));
                (void)plat::GetProfileInt(ini, "T0", "K0", 0);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 25; ++k)
            EXPECT_EQ(plat::GetProfileInt(ini, "T" + std::to_string(t), "K" + std::to_string(k), -1), k);
}

}  // namespace
