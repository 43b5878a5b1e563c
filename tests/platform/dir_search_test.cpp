/*
 * Checks wildcard matching by itself and then directory searches that use it. A search starts with
 * FindFirst, which takes folder and pattern in one path, and goes on with FindNext until that
 * returns false; both fill a FindData with the entry's name and attributes. Names are handled as
 * CP932, so a double-byte character counts as one and entries without such a form are passed over.
 */
#include "platform/dir_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <set>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

TEST(DirSearch, WildcardMatching) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.MXD", "a.mxd", true},
        {"*.MXD", "a.MXC", false},
        {"T_*_M*.MXD", "T_0001_M000.MXD", true},
        {"T_????_M000.MXD", "T_0001_M000.MXD", true},
        {"T_????_M000.MXD", "T_00001_M000.MXD", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"*.*", "noext", true},
        {"*.*", "x.y", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"?", "表", true},  // one double-byte character is one "?"
        {"??", "表", false},
        {"表*", "表ﾃﾞｰﾀ.MXD", true},
        {"\x83\x41*", "\x83\x61.txt", false},  // second bytes are not case-folded
        {"ab?", "ABC", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

// Collects into a set because the order of directory entries is not fixed. A search that finds
// nothing fails at FindFirst and gives an empty set.
std::set<std::string> FindAll(const std::string& pattern) {
    std::set<std::string> names;
    plat::FileFinder finder;
    plat::FindData d;
    for (bool ok = finder.FindFirst(pattern, d); ok; ok = finder.FindNext(d)) names.insert(d.name);
    return names;
}

TEST(DirSearch, FindsMatchingEntriesWithTheirAttributes) {
    mvxtest::TempDir dir;
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("a.mxd"), "12345"));
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("B.MXD"), ""));
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("c.MXC"), ""));
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File(".hidden.mxd"), ""));
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("試験.MXD"), ""));
    ASSERT_TRUE(plat::CreateFolder(dir.File("sub.mxd")));
    // Sets access and modification time to a fixed second, so that the search's value can be
    // compared exactly.
    struct utimbuf times = {1000000000, 1000000000};
    ASSERT_EQ(utime(dir.File("a.mxd").c_str(), &times), 0);

    // Found names come without their folder. Hidden entries and folders are matched like plain
    // files; the caller has to sort them out by the flags.
    EXPECT_EQ(FindAll(dir.File("*.MXD")),
              (std::set<std::string>{"a.mxd", "B.MXD", ".hidden.mxd", "試験.MXD", "sub.mxd"}));
    // A backslash before the pattern separates the folder just as "/" does.
    EXPECT_EQ(FindAll(dir.path() + "\\*.mxc"), (std::set<std::string>{"c.MXC"}));
    EXPECT_TRUE(FindAll(dir.File("*.none")).empty());
    EXPECT_TRUE(FindAll(dir.File("missing/*")).empty());

    plat::FileFinder finder;
    plat::FindData d;
    for (bool ok = finder.FindFirst(dir.File("*"), d); ok; ok = finder.FindNext(d)) {
        if (d.name == "a.mxd") {
            EXPECT_EQ(d.size, 5u);
            EXPECT_EQ(d.modified, 1000000000);
            EXPECT_FALSE(d.isFolder);
            EXPECT_FALSE(d.isHidden);
        }
        if (d.name == "sub.mxd") {
            EXPECT_TRUE(d.isFolder);
        }
        if (d.name == ".hidden.mxd") {
            EXPECT_TRUE(d.isHidden);
        }
    }
    EXPECT_FALSE(finder.FindNext(d));  // ended searches stay ended
}

TEST(DirSearch, SkipsNamesWithoutCp932Form) {
    mvxtest::TempDir dir;
    // Written through the operating system's names directly: an emoji and a byte that is
    // not UTF-8 have no CP932 form.
    for (const char* os : {"\xF0\x9F\x98\x80.mxd", "bad\xFF.mxd", "ok.mxd"}) {
        std::string path = dir.path() + "/" + os;
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The search has to step over names it cannot convert; if it ended at one, "ok.mxd" could be
    // lost, depending on the order of entries.
    EXPECT_EQ(FindAll(dir.File("*")), (std::set<std::string>{"ok.mxd"}));
}

}  // namespace
