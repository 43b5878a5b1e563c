// The built program itself: started on the offscreen platform with the variable that makes it
// close its window once it has started, from a folder of its own so that its settings file
// lands there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "support/temp_dir.h"

namespace {

TEST(Program, StartsClosesByItselfAndWritesItsSettingsBesideItself) {
    mvxtest::TempDir dir;
    const std::string program = dir.File("marovex");
    ASSERT_TRUE(plat::CopyFile(MVX_PROGRAM, program, true));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    mvxtest::ScopedEnv exitNow("MVX_EXIT_AFTER_START", "1");
    mvxtest::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    mvxtest::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    int exitCode = -1;
    ASSERT_TRUE(plat::StartProcess({program}, true, &exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string ini = dir.File("marovex.ini");
    ASSERT_TRUE(plat::FileExists(ini));
    EXPECT_EQ(plat::GetProfileString(ini, "File", "MainToolBarRect", ""), "2,42,267,68");
    EXPECT_EQ(plat::GetProfileString(ini, "Param", "RMSdetectCount", ""), "5000");
    EXPECT_EQ(plat::GetProfileString(ini, "TextImport", "MaxLine", ""), "1000");
    EXPECT_EQ(plat::GetProfileString(ini, "File", "MaxLogLine", "<missing>"), "<missing>");
}

}  // namespace
