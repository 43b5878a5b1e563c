// The built program itself: started on the offscreen platform with the variable that makes it
// close its window once it has started, from a folder of its own so that its settings file
// lands there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace {

TEST(Program, StartsClosesByItselfAndWritesItsSettingsBesideItself) {
    mvxtest::TempDir dir;
    const std::string program = dir.File("marovex");
    ASSERT_TRUE(plat::CopyFile(mvxtest::ProgramPath(), program, true));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    mvxtest::ScopedEnv exitNow("MVX_EXIT_AFTER_START", "1");
    mvxtest::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    mvxtest::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    int exitCode = -1;
    ASSERT_TRUE(plat::StartProcess({program}, true, &exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string ini = dir.File("marovex.ini");
    ASSERT_TRUE(plat::FileExists(ini));
    // The bars are recorded where they stood: all docked, the main bar first at the top left,
    // the file bar, which does not fit beside the main and time bars at 1024 pixels, at the
    // start of the line below.
    EXPECT_EQ(plat::GetProfileString(ini, "File", "FloatingToolBar", ""), "0,0,0,0,0,0,0,0,0");
    int main[4] = {};
    int file[4] = {};
    ASSERT_EQ(std::sscanf(plat::GetProfileString(ini, "File", "MainToolBarRect", "").c_str(), "%d,%d,%d,%d",
                          &main[0], &main[1], &main[2], &main[3]),
              4);
    ASSERT_EQ(std::sscanf(plat::GetProfileString(ini, "File", "FileToolBarRect", "").c_str(), "%d,%d,%d,%d",
                          &file[0], &file[1], &file[2], &file[3]),
              4);
    EXPECT_LT(main[0], 10);
    EXPECT_GT(main[2], main[0]);
    EXPECT_EQ(file[1], main[3]);
    EXPECT_EQ(file[0], main[0]);
    EXPECT_EQ(plat::GetProfileString(ini, "Param", "RMSdetectCount", ""), "5000");
    EXPECT_EQ(plat::GetProfileString(ini, "TextImport", "MaxLine", ""), "1000");
    EXPECT_EQ(plat::GetProfileString(ini, "File", "MaxLogLine", "<missing>"), "<missing>");
}

// The standard error of the processes started while it lives goes into a file.
class StderrToFile {
public:
    explicit StderrToFile(const std::string& path)
        : saved_(::dup(STDERR_FILENO)), file_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
        std::fflush(stderr);
        if (file_ >= 0) ::dup2(file_, STDERR_FILENO);
    }
    ~StderrToFile() {
        std::fflush(stderr);
        if (saved_ >= 0) ::dup2(saved_, STDERR_FILENO);
        if (saved_ >= 0) ::close(saved_);
        if (file_ >= 0) ::close(file_);
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
    int saved_;
    int file_;
};

// A data file named on the command line that cannot be read: the box that names it (written to
// standard error, as every box of an unwatched run is) and a failing exit status.
TEST(Program, AFileArgumentThatCannotBeReadIsNamedAndTheExitStatusIsAFailure) {
    mvxtest::TempDir dir;
    const std::string program = dir.File("marovex");
    ASSERT_TRUE(plat::CopyFile(mvxtest::ProgramPath(), program, true));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    mvxtest::ScopedEnv exitNow("MVX_EXIT_AFTER_START", "1");
    mvxtest::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    mvxtest::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    const std::string missing = dir.File("missing.MXD");
    int exitCode = 0;
    {
        StderrToFile errors(dir.File("stderr.txt"));
        ASSERT_TRUE(plat::StartProcess({program, missing}, true, &exitCode));
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(
        mvxtest::ReadBytes(dir.File("stderr.txt"))
            .find(plat::ToUtf8("Marovex LX Pelo: データファイルの読込みに失敗しました\n[ " + missing + " ]")),
        std::string::npos)
        << mvxtest::ReadBytes(dir.File("stderr.txt"));
}

// Runs the program once in `dir` with the settings file as it stands.
void RunOnce(const mvxtest::TempDir& dir) {
    const std::string program = dir.File("marovex");
    if (!plat::FileExists(program)) {
        ASSERT_TRUE(plat::CopyFile(mvxtest::ProgramPath(), program, true));
        ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    }
    mvxtest::ScopedEnv exitNow("MVX_EXIT_AFTER_START", "1");
    mvxtest::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    mvxtest::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    int exitCode = -1;
    ASSERT_TRUE(plat::StartProcess({program}, true, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

int RectTop(const std::string& ini, const char* key) {
    int r[4] = {};
    std::sscanf(plat::GetProfileString(ini, "File", key, "").c_str(), "%d,%d,%d,%d", &r[0], &r[1], &r[2],
                &r[3]);
    return r[1];
}

TEST(Program, DockedRowsComeBackInSavedOrderAndAFloatingBarOffTheScreensDocks) {
    mvxtest::TempDir dir;
    const std::string ini = dir.File("marovex.ini");
    // The scale bar alone in the first row, main and file bars in the second (file left of
    // main), every other bar below; the group bar saved floating far off any screen.
    ASSERT_TRUE(plat::WriteProfileString(ini, "File", "MagnifyGraphToolBarRect", "2,21,200,47"));
    ASSERT_TRUE(plat::WriteProfileString(ini, "File", "MainToolBarRect", "400,45,600,71"));
    ASSERT_TRUE(plat::WriteProfileString(ini, "File", "FileToolBarRect", "2,45,200,71"));
    for (const char* key : {"TimeToolBarRect", "ViewToolBarRect", "ViewEditToolBarRect", "DataToolBarRect",
                            "OutputToolBarRect"})
        ASSERT_TRUE(plat::WriteProfileString(ini, "File", key, "2,69,100,95"));
    ASSERT_TRUE(plat::WriteProfileString(ini, "File", "GroupToolBarRect", "-30000,-30000,-29800,-29974"));
    ASSERT_TRUE(plat::WriteProfileString(ini, "File", "FloatingToolBar", "0,1,0,0,0,0,0,0,0"));
    RunOnce(dir);
    EXPECT_EQ(plat::GetProfileString(ini, "File", "FloatingToolBar", ""), "0,0,0,0,0,0,0,0,0");
    const int scale = RectTop(ini, "MagnifyGraphToolBarRect");
    EXPECT_LT(scale, RectTop(ini, "MainToolBarRect"));
    EXPECT_EQ(RectTop(ini, "FileToolBarRect"), RectTop(ini, "MainToolBarRect"));
    EXPECT_LT(RectTop(ini, "MainToolBarRect"), RectTop(ini, "TimeToolBarRect"));
    EXPECT_EQ(RectTop(ini, "TimeToolBarRect"), RectTop(ini, "ViewToolBarRect"));
    // Docked at the top left of the client area: above every other row.
    EXPECT_LE(RectTop(ini, "GroupToolBarRect"), scale);
    EXPECT_LT(RectTop(ini, "GroupToolBarRect"), RectTop(ini, "MainToolBarRect"));
}

}  // namespace
