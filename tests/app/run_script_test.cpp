// The start script ./run: the program runs in the user's data folder, made on first use, and
// still gets its arguments, a data file named relative to where the user was made absolute.
// The script runs on a copy of itself beside stand-ins for the package check, the build and the
// program, so nothing is built.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace {

const std::string kScript = mvxtest::FixturePath("../../run");

bool WriteScript(const std::string& path, const std::string& text) {
    return mvxtest::WriteBytes(path, "#!/usr/bin/env bash\n" + text) && chmod(path.c_str(), 0755) == 0;
}

class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system(("mkdir -p '" + tree.File("tools") + "' '" + tree.File("build/release") +
                               "' '" + tree.File("bin") + "' '" + tree.File("user") + "'")
                                  .c_str()),
                  0);
        ASSERT_TRUE(mvxtest::WriteBytes(tree.File("run"), mvxtest::ReadBytes(kScript)));
        ASSERT_EQ(chmod(tree.File("run").c_str(), 0755), 0);
        ASSERT_TRUE(mvxtest::WriteBytes(tree.File("tools/ensure_packages.sh"),
                                        "ensure_packages() { :; }\nMVX_BUILD_PACKAGES=()\n"));
        ASSERT_TRUE(WriteScript(tree.File("bin/cmake"), "exit 0\n"));
        // The program's stand-in writes where it runs and each argument on a line.
        ASSERT_TRUE(WriteScript(
            tree.File("build/release/marovex"),
            "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + tree.File("seen.txt") + "'\n"));
        ASSERT_TRUE(mvxtest::WriteBytes(tree.File("user/rec.MXD"), "x"));
    }
    // Runs the script from the folder "user" with the environment and arguments given.
    int Run(const std::string& environment, const std::string& arguments) {
        const std::string command = "cd '" + tree.File("user") + "' && env " + environment + " PATH='" +
                                    tree.File("bin") + "':\"$PATH\" HOME='" + tree.File("home") +
                                    "' QT_QPA_PLATFORM=offscreen '" + tree.File("run") + "' " + arguments +
                                    " >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    std::string Seen() { return mvxtest::ReadBytes(tree.File("seen.txt")); }

    mvxtest::TempDir tree;
};

TEST_F(RunScriptTest, TheProgramRunsInTheDataFolderWithItsArgumentsAndAbsoluteFileNames) {
    ASSERT_EQ(Run("-u XDG_DATA_HOME", "/RENEWAL_VIEW rec.MXD missing.MXD"), 0);
    const std::string data = tree.File("home/.local/share/marovex/data");
    EXPECT_EQ(Seen(), data + "\n/RENEWAL_VIEW\n" + tree.File("user") + "/rec.MXD\nmissing.MXD\n");

    ASSERT_EQ(Run("XDG_DATA_HOME='" + tree.File("xdg") + "'", ""), 0);
    EXPECT_EQ(Seen(), tree.File("xdg/marovex/data") + "\n");
}

}  // namespace
