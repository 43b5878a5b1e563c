/*
 * Checks the memory query, the program path and folder, and the choice of settings folder against
 * the running test binary and temporary folders. The program path is state shared by the whole
 * process: once a test overrides it, the folder and settings queries follow the new value.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

TEST(SystemInfo, AvailableMemoryIsPlausible) {
    std::uint64_t available = plat::GetAvailablePhysicalMemory();
    // Both factors are widened before the multiplication, so the byte count cannot overflow a
    // 32-bit long.
    std::uint64_t total = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                          static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);
}

TEST(SystemInfo, ProgramPathAndFolder) {
    std::string path = plat::GetProgramPath();
    std::string folder = plat::GetProgramFolder();
    EXPECT_NE(path.find("test_platform"), std::string::npos);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // Searching backwards from position 0 can match only there, so this tests that the folder is a
    // prefix of the path.
    EXPECT_EQ(path.rfind(folder, 0), 0u);

    plat::SetProgramPathForTesting("/opt/表/marovex");  // 0x5C inside "表" is no separator
    EXPECT_EQ(plat::GetProgramFolder(), "/opt/表/");
    // A backslash separates too, but the result ends in "/" whatever the path used; the inner
    // backslash stays.
    plat::SetProgramPathForTesting("C:\\Marovex\\marovex.exe");
    EXPECT_EQ(plat::GetProgramFolder(), "C:\\Marovex/");
    plat::SetProgramPathForTesting("");
    EXPECT_EQ(plat::GetProgramPath(), path);
}

TEST(SystemInfo, SettingsLieInTheProgramFolderWhenWritableElseInTheUsersConfiguration) {
    mvxtest::ProgramFolder program;
    EXPECT_EQ(plat::GetSettingsFolder(), program.dir.path() + "/");

    mvxtest::TempDir config;
    mvxtest::ScopedEnv home("XDG_CONFIG_HOME", config.File("cfg"));
    // The folder "missing" is never created, so nothing can be written there and the configuration
    // folder has to serve.
    plat::SetProgramPathForTesting(program.dir.File("missing/marovex"));
    EXPECT_EQ(plat::GetSettingsFolder(), config.File("cfg/marovex/"));
    EXPECT_TRUE(plat::FolderExists(config.File("cfg/marovex")));

    // A relative configuration home counts as unset.
    mvxtest::ScopedEnv relative("XDG_CONFIG_HOME", "cfg");
    mvxtest::ScopedEnv user("HOME", config.File("home"));
    ASSERT_TRUE(plat::CreateFolder(config.File("home")));
    EXPECT_EQ(plat::GetSettingsFolder(), config.File("home/.config/marovex/"));
}

}  // namespace
