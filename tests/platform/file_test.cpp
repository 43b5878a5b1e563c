#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::ReadBytes;
using mvxtest::TempDir;
using mvxtest::WriteBytes;

TEST(File, BinaryReadWriteSeekAndShortRead) {
    TempDir dir;
    const std::string path = dir.File("a.bin");
    plat::File f;
    ASSERT_TRUE(f.Open(path, "w+b"));
    ASSERT_TRUE(f.Write("abcdef", 6));
    EXPECT_EQ(f.Tell(), 6);
    EXPECT_EQ(f.Size(), 6);
    ASSERT_TRUE(f.Seek(2));
    char buf[8] = {};
    ASSERT_TRUE(f.Read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_FALSE(f.Eof());
    EXPECT_FALSE(f.Read(buf, 2));  // only one byte left: a short read fails
    EXPECT_TRUE(f.Eof());
    ASSERT_TRUE(f.Seek(-1, plat::File::kEnd));
    EXPECT_EQ(f.ReadSome(buf, 8), 1u);
    EXPECT_TRUE(f.Close());

    ASSERT_TRUE(f.Open(path, "r+b"));
    ASSERT_TRUE(f.Seek(1));
    ASSERT_TRUE(f.Write("XY", 2));
    f.Close();
    EXPECT_EQ(ReadBytes(path), "aXYdef");

    ASSERT_TRUE(f.Open(path, "ab"));
    ASSERT_TRUE(f.Write("\n", 1));
    f.Close();
    EXPECT_EQ(ReadBytes(path), "aXYdef\n");
}

TEST(File, TextModesUseCrLfOnDisk) {
    TempDir dir;
    const std::string path = dir.File("t.txt");
    plat::File f;
    ASSERT_TRUE(f.Open(path, "wt"));
    ASSERT_TRUE(f.WriteText("one\ntwo\n"));
    f.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");

    ASSERT_TRUE(f.Open(path, "a"));  // no "b": text
    ASSERT_TRUE(f.WriteText("three"));
    f.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\nthree");

    ASSERT_TRUE(f.Open(path, "rt"));
    char buf[32] = {};
    std::size_t n = f.ReadSome(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), "one\ntwo\nthree");
    f.Close();

    // ReadLine takes "\n", "\r\n" and a last line without an end, in either mode.
    ASSERT_TRUE(WriteBytes(path, "a\r\nb\nc"));
    ASSERT_TRUE(f.Open(path, "rb"));
    std::string line;
    std::vector<std::string> lines;
    while (f.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

// A stream over bytes in memory reads as the same bytes in a file would, size and text
// translation included, and takes no writes.
TEST(File, MemoryStreamsReadLikeFiles) {
    const std::string bytes = "ab\r\ncd\r\n";
    plat::File f;
    ASSERT_TRUE(f.OpenMemory(bytes, "rb"));
    EXPECT_EQ(f.Size(), 8);
    char buf[16] = {};
    ASSERT_TRUE(f.Seek(4));
    ASSERT_TRUE(f.Read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), "cd\r\n");
    EXPECT_EQ(f.Tell(), 8);
    EXPECT_FALSE(f.Eof());
    EXPECT_FALSE(f.Read(buf, 1));
    EXPECT_TRUE(f.Eof());
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(f.Size(), -1);

    ASSERT_TRUE(f.OpenMemory(bytes, "rt"));
    EXPECT_EQ(f.Size(), 8) << "the size is that of the bytes, as a file's is on disk";
    std::string line;
    std::vector<std::string> lines;
    while (f.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd"}));

    ASSERT_TRUE(f.OpenMemory("", "rb"));
    EXPECT_EQ(f.Size(), 0);
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(f.ReadSome(buf, sizeof buf), 0u);
    EXPECT_FALSE(f.OpenMemory(bytes, "wb"));
    EXPECT_FALSE(f.OpenMemory(bytes, "r+b"));
    EXPECT_FALSE(f.IsOpen());
}

TEST(File, BackslashAndJapanesePaths) {
    TempDir dir;
    ASSERT_TRUE(plat::CreateFolder(dir.File("表")));  // second byte 0x5C must not split the name
    const std::string slash = dir.path() + "/表/試験.MXC";
    const std::string back = dir.path() + "\\表\\試験.MXC";
    ASSERT_TRUE(WriteBytes(slash, "x"));
    EXPECT_TRUE(plat::FileExists(back));
    EXPECT_EQ(ReadBytes(back), "x");
    EXPECT_EQ(plat::ToOsPath("a\\表"), reinterpret_cast<const char*>(u8"a/表"));
}

TEST(File, OpenFailuresSayWhy) {
    TempDir dir;
    plat::File f;
    EXPECT_FALSE(f.Open(dir.File("missing.bin"), "rb"));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kNotFound);
    EXPECT_FALSE(f.Open(dir.File("nodir/x.bin"), "wb"));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kPathNotFound);
    EXPECT_FALSE(f.Open(dir.File("x.bin"), "q"));
    EXPECT_FALSE(f.IsOpen());
    // An exclusive creation leaves a file of that name as it is.
    ASSERT_TRUE(WriteBytes(dir.File("taken.bin"), "kept"));
    EXPECT_FALSE(f.Open(dir.File("taken.bin"), "w+bx"));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kExists);
    EXPECT_EQ(ReadBytes(dir.File("taken.bin")), "kept");
    EXPECT_TRUE(f.Open(dir.File("fresh.bin"), "w+bx"));
}

TEST(File, TemporaryFilesAreShortUniqueAndBesideTheirTarget) {
    TempDir dir;
    const std::string target = dir.File(std::string(255, 'n'));  // the longest name the system takes
    plat::File a, b;
    std::string pathA, pathB;
    ASSERT_TRUE(a.OpenTemporaryBeside(target, "wb", pathA));
    ASSERT_TRUE(b.OpenTemporaryBeside(target, "wt", pathB));
    EXPECT_NE(pathA, pathB);
    const std::string stem = "~" + std::to_string(getpid()) + "-";
    for (const std::string& path : {pathA, pathB}) {
        EXPECT_EQ(path.substr(0, plat::FolderPartLength(path)), dir.path() + "/") << path;
        EXPECT_EQ(path.size() - plat::FolderPartLength(path), stem.size() + 13) << path;
        EXPECT_EQ(path.substr(plat::FolderPartLength(path), stem.size()), stem) << path;
        EXPECT_EQ(path.substr(path.size() - 5), ".~tmp") << path;
    }
    ASSERT_TRUE(a.WriteText("a\n") && a.Close());
    ASSERT_TRUE(b.WriteText("b\n") && b.Close());
    EXPECT_EQ(ReadBytes(pathB), "b\r\n");  // the mode's text rules hold
    ASSERT_TRUE(plat::ReplaceFile(pathA, target));
    EXPECT_EQ(ReadBytes(target), "a\n");

    std::string untouched = "kept";
    EXPECT_FALSE(a.OpenTemporaryBeside(target, "rb", untouched));
    EXPECT_FALSE(a.OpenTemporaryBeside(dir.File("none/x.MXD"), "wb", untouched));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kPathNotFound);
    EXPECT_EQ(untouched, "kept");

    // The folder part ends at the last separator of either kind, never inside a double-byte
    // character ("表" ends in the byte of "\\").
    EXPECT_EQ(plat::FolderPartLength("C:\\d\\x/y.MXD"), 7u);
    EXPECT_EQ(plat::FolderPartLength("/data/表"), 6u);
    EXPECT_EQ(plat::FolderPartLength("a.MXD"), 0u);
}

// A process that opens a temporary for `target`, writes part of it and waits to be killed, as a
// copy does that is killed in the middle of an export. The temporary's path goes to `temporary`.
pid_t StartHalfWriter(const std::string& target, std::string& temporary) {
    return mvxtest::StartReportingChild(
        [&](int out) {
            plat::File file;
            std::string path;
            if (file.OpenTemporaryBeside(target, "wb", path) && file.WriteText("half") && file.Flush())
                (void)!write(out, path.data(), path.size());
        },
        temporary);
}

// What a killed writer left goes with the next write into the folder; a running writer's
// temporary, a handle still held and every file that is no temporary of this program stay.
TEST(File, TemporariesOfKilledWritersGoWithTheNextWrite) {
    TempDir dir;
    const std::string target = dir.File("A.CSV");
    std::string killedPath, runningPath;
    const pid_t killed = StartHalfWriter(target, killedPath);
    const pid_t running = StartHalfWriter(target, runningPath);
    ASSERT_GT(killed, 0);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(plat::FileExists(killedPath)) << killedPath;
    ASSERT_TRUE(plat::FileExists(runningPath)) << runningPath;
    plat::File own;
    std::string ownPath;
    ASSERT_TRUE(own.OpenTemporaryBeside(target, "wb", ownPath));
    EXPECT_TRUE(plat::FileExists(killedPath)) << "its writer still runs";

    const std::string ended = std::to_string(mvxtest::EndedProcessId());
    // Held as a writer's handle passed on to a child holds it.
    const std::string held = dir.File("~" + ended + "-0000beef.~tmp");
    ASSERT_TRUE(WriteBytes(held, "x"));
    const int heldFd = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(heldFd, 0);
    ASSERT_EQ(flock(heldFd, LOCK_EX), 0);
    // Names this program's temporaries do not have, or that are no plain file.
    const std::vector<std::string> others = {"A.CSV",
                                             "~12345678.~tmp",
                                             "A.hdr.~tmp",
                                             "~0-0000beef.~tmp",
                                             "~-1-0000beef.~tmp",
                                             "~0" + ended + "-0000beef.~tmp",
                                             "~" + ended + "-0000BEEF.~tmp",
                                             "~" + ended + "-000beef.~tmp",
                                             "~" + ended + "-0000beef.tmp",
                                             "~" + ended + "0000beef.~tmp"};
    for (const std::string& name : others) ASSERT_TRUE(WriteBytes(dir.File(name), "x")) << name;
    const std::string folder = dir.File("~" + ended + "-0000f00d.~tmp");
    ASSERT_TRUE(plat::CreateFolder(folder));
    const std::string link = dir.File("~" + ended + "-0000abcd.~tmp");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    mvxtest::KillChild(killed);
    plat::File next;
    std::string nextPath;
    ASSERT_TRUE(next.OpenTemporaryBeside(target, "wt", nextPath));
    EXPECT_FALSE(plat::FileExists(killedPath)) << "left by a killed writer";
    for (const std::string& path : {runningPath, ownPath, held, folder, link})
        EXPECT_TRUE(plat::FileExists(path)) << path;
    for (const std::string& name : others) EXPECT_EQ(ReadBytes(dir.File(name)), "x") << name;

    // Once nobody holds them, the next write takes them too.
    close(heldFd);
    mvxtest::KillChild(running);
    ASSERT_TRUE(next.Close());
    ASSERT_TRUE(plat::ReplaceFile(nextPath, target));
    ASSERT_TRUE(next.OpenTemporaryBeside(target, "wb", nextPath));
    EXPECT_FALSE(plat::FileExists(held));
    EXPECT_FALSE(plat::FileExists(runningPath));
    EXPECT_TRUE(plat::FileExists(ownPath)) << "this process still runs";
    EXPECT_TRUE(plat::FileExists(nextPath));
    EXPECT_EQ(ReadBytes(target), "");
    own.Close();
    next.Close();
}

TEST(File, CopyMoveDeleteAndFolders) {
    TempDir dir;
    const std::string a = dir.File("a"), b = dir.File("b"), c = dir.File("c");
    ASSERT_TRUE(WriteBytes(a, "first"));
    ASSERT_TRUE(WriteBytes(b, "second"));

    EXPECT_FALSE(plat::CopyFile(a, b, true));  // target kept
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kExists);
    EXPECT_EQ(ReadBytes(b), "second");
    EXPECT_TRUE(plat::CopyFile(a, b, false));
    EXPECT_EQ(ReadBytes(b), "first");
    EXPECT_FALSE(plat::CopyFile(dir.File("none"), c, false));

    EXPECT_FALSE(plat::MoveFile(a, b));  // target exists
    EXPECT_TRUE(plat::MoveFile(a, c));
    EXPECT_FALSE(plat::FileExists(a));
    EXPECT_EQ(ReadBytes(c), "first");
    EXPECT_EQ(plat::GetFileSize(c), 5);
    EXPECT_EQ(plat::GetFileSize(a), -1);

    EXPECT_TRUE(plat::ReplaceFile(c, b));
    EXPECT_FALSE(plat::FileExists(c));
    EXPECT_EQ(ReadBytes(b), "first");

    EXPECT_TRUE(plat::DeleteFile(b));
    EXPECT_FALSE(plat::DeleteFile(b));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kNotFound);

    EXPECT_TRUE(plat::CreateFolder(dir.File("sub/")));
    EXPECT_TRUE(plat::FolderExists(dir.File("sub")));
    EXPECT_FALSE(plat::FolderExists(dir.File("none")));
    EXPECT_FALSE(plat::CreateFolder(dir.File("sub")));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kExists);
    EXPECT_FALSE(plat::CreateFolder(dir.File("x/y")));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::kPathNotFound);
    EXPECT_TRUE(plat::RemoveFolder(dir.File("sub")));
}

}  // namespace
