#include "data/util/path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

TEST(Path, SplitAcceptsBothSeparatorsAndADrive) {
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/data/x/a.txt", "", "/data/x/", "a", ".txt"},
        {"C:\\data\\a.b.txt", "C:", "\\data\\", "a.b", ".txt"},
        {"C:a", "C:", "", "a", ""},
        {"dir.x/name", "", "dir.x/", "name", ""},
        {"表\\a.txt", "", "表\\", "a", ".txt"},  // the separator behind the double-byte character
        {"/data/表", "", "/data/", "表", ""},    // "表" ends in the byte of "\": no split inside it
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        PathParts p = SplitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.folder, c.folder) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
    EXPECT_EQ(MakePath("Cx", "/data", "a", "txt"), "C:/data/a.txt");
    EXPECT_EQ(MakePath("", "/data/", "a", ".txt"), "/data/a.txt");
}

TEST(Path, Joins) {
    char out[260];
    struct Case {
        const char* folder;
        const char* file;
        const char* joined;
    } joins[] = {
        {"/data", "/x/a.txt", "/data/a.txt"},
        {"/data/", "a.txt", "/data/a.txt"},
        {"", "/x/a.txt", "/x/a.txt"},
        {"C:\\data", "D:\\x\\a.txt", "C:\\data/a.txt"},  // a folder written elsewhere still splits
        {"/data/表", "a.txt", "/data/表/a.txt"},         // the trailing "表" is no separator
        {"/data", "/x/v1.2_0001_M000.MXD", "/data/v1.2_0001_M000.MXD"},  // every dot of the name stays
    };
    for (const Case& c : joins) EXPECT_STREQ(JoinPath(out, c.folder, c.file), c.joined) << c.folder;

    // The name is a title: only its drive and folder are dropped.
    EXPECT_STREQ(JoinPathExt(out, "/data/", "a", ".MXD"), "/data/a.MXD");
    EXPECT_STREQ(JoinPathExt(out, "/data", "D:\\y\\a", "MXD"), "/data/a.MXD");
    EXPECT_STREQ(JoinPathExt(out, "/data", "v1.2_0001_M000", ".MXD"), "/data/v1.2_0001_M000.MXD");
    EXPECT_STREQ(JoinPathExt(out, "", "a.txt", ".MXD"), "a.txt.MXD");
    EXPECT_STREQ(JoinSplitPathExt(out, "", "/data/", "/in/rec", ".hdr"), "/data/rec.hdr");
    EXPECT_STREQ(JoinSplitPathExt(out, "C:", "\\out", "rec", ".dat"), "C:\\out/rec.dat");

    // Results that would not fit 260 bytes are refused.
    std::string folder = "/" + std::string(250, 'f');
    EXPECT_STREQ(JoinPath(out, folder, "abcdefgh.txt"), "");
    EXPECT_STREQ(JoinPath(out, folder, "ab.txt"), (folder + "/ab.txt").c_str());  // 258 bytes
    EXPECT_STREQ(JoinPath(out, "", std::string(300, 'x')), "");
    // The same joins as texts of any length, to name such a path.
    EXPECT_EQ(JoinedPath(folder, "/x/abcdefgh.txt"), folder + "/abcdefgh.txt");
    EXPECT_EQ(JoinedPathExt(folder, "D:\\y\\abcdefgh", ".MXC"), folder + "/abcdefgh.MXC");
}

TEST(Path, PartsOfAPath) {
    char out[260];
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
        const char* title;
    } cases[] = {
        {"/data/x/a.txt", "/data/x", "a.txt", "a"},
        {"C:\\a.txt", "C:", "a.txt", "a"},
        {"a.txt", "", "a.txt", "a"},
        {"/a.txt", "/", "a.txt", "a"},
        {"C:\\data\\表\\T.MXC", "C:\\data\\表", "T.MXC", "T"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetFolderOfPath(out, c.path), c.folder) << c.path;
        EXPECT_STREQ(GetFileNameOfPath(out, c.path), c.file) << c.path;
        GetFileTitleOfPath(out, c.path);
        EXPECT_STREQ(out, c.title) << c.path;
    }
    // A folder too long for the buffer is refused there, and given whole as a text.
    const std::string deep = "/" + std::string(300, 'f');
    EXPECT_STREQ(GetFolderOfPath(out, deep + "/a.txt"), "");
    EXPECT_EQ(FolderOfPath(deep + "/a.txt"), deep);
    EXPECT_EQ(FolderOfPath("/a.txt"), "/");
}

TEST(Path, MakeFolderTree) {
    mvxtest::TempDir dir;
    std::string deep = dir.path() + "/a/表/c";
    EXPECT_EQ(MakeFolderTree(deep), 0);
    EXPECT_TRUE(plat::FolderExists(deep));
    EXPECT_EQ(MakeFolderTree(deep + "/"), 0);  // exists already
    EXPECT_EQ(MakeFolderTree(deep), 0);

    mvxtest::WriteBytes(dir.path() + "/file", "x");
    EXPECT_EQ(MakeFolderTree(dir.path() + "/file/sub/x"), -1);  // a part that cannot be a folder
    // A file of the folder's name is no folder: refused, and the file stays.
    EXPECT_EQ(MakeFolderTree(dir.path() + "/file"), -1);
    EXPECT_EQ(MakeFolderTree(dir.path() + "/file/"), -1);
    EXPECT_EQ(mvxtest::ReadBytes(dir.path() + "/file"), "x");

    std::string tooLong = dir.path() + "/" + std::string(300 - dir.path().size(), 'z');
    EXPECT_EQ(MakeFolderTree(tooLong), -1);
    EXPECT_FALSE(plat::FolderExists(dir.path() + "/" + std::string(10, 'z')));
    EXPECT_EQ(MakeFolderTree(dir.path() + "/new\\win"), 0);  // "\" separates too
    EXPECT_TRUE(plat::FolderExists(dir.path() + "/new/win"));
}

TEST(Path, Abbreviate) {
    struct Case {
        const char* path;
        int n;
        const char* result;
    } cases[] = {
        {"C:\\data\\2009\\test\\TEST_0012_M001.MXD", 30, "C:\\...\\test\\TEST_0012_M001.MXD"},
        {"/home/user/data/2009/test/TEST_0012_M001.MXD", 34, "/home/.../test/TEST_0012_M001.MXD"},
        {"C:\\data\\x", 9, "C:\\data\\x"},  // exactly n bytes: unchanged
        {"C:\\aaaaaaaaaa\\bbbbbbbbbb", 12, "C:\\...\\bbbbb"},
        {"C:\\a\\日本語", 8, "C:\\...\\"},  // never cut inside a double-byte character
    };
    for (const Case& c : cases) {
        char buffer[260];
        std::snprintf(buffer, sizeof buffer, "%s", c.path);
        EXPECT_STREQ(AbbreviatePath(buffer, c.n), c.result) << c.path;
        EXPECT_LE(std::strlen(buffer), static_cast<std::size_t>(c.n));
    }
}

}  // namespace
