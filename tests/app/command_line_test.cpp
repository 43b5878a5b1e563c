#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line_info.h"
#include "app_fixture.h"

namespace {

struct CommandLineCase {
    std::vector<std::string> args;
    int renewViews;
    int rpmSmoothingLog;
    int shellCommand;
    std::string fileName;
};

class CommandLineTest : public AppTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, SetsOptionsAndTheFileArgument) {
    const CommandLineCase& c = GetParam();
    CExtApp app;
    app.m_args = c.args;
    CExtCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(app.renewViews, c.renewViews);
    EXPECT_EQ(app.rpmSmoothingLog, c.rpmSmoothingLog);
    EXPECT_EQ(info.m_nShellCommand, c.shellCommand);
    EXPECT_EQ(info.m_strFileName, c.fileName);
}

constexpr int kNew = CCommandLineInfo::FileNew;
constexpr int kOpen = CCommandLineInfo::FileOpen;

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(CommandLineCase{{}, 0, 0, kNew, ""},
                      CommandLineCase{{"/RENEWAL_VIEW", "-RPM_SMOOTHING_LOG", "data/A_00001T001.MXD"},
                                      1,
                                      1,
                                      kOpen,
                                      "data/A_00001T001.MXD"},
                      // Lower case or a near miss changes nothing.
                      CommandLineCase{
                          {"/renewal_view", "-Rpm_Smoothing_Log", "/RENEWAL_VIEWS"}, 0, 0, kNew, ""},
                      // Without a flag character the option is the file argument too.
                      CommandLineCase{{"RENEWAL_VIEW"}, 1, 0, kOpen, "RENEWAL_VIEW"},
                      // Unknown flags, the trigger display's among them, are ignored; the first
                      // plain token is the file.
                      CommandLineCase{{"-TRIGDISP", "first.MXD", "second.MXD"}, 0, 0, kOpen, "first.MXD"},
                      // An absolute path that exists is the file, not a flag.
                      CommandLineCase{{"/tmp"}, 0, 0, kOpen, "/tmp"}));

// So is one that does not exist: no option holds a "/" of its own, and the file that is not
// there is then reported instead of passed over.
INSTANTIATE_TEST_SUITE_P(
    MissingPath, CommandLineTest,
    ::testing::Values(CommandLineCase{
        {"/RENEWAL_VIEW", "/no/such/A_0000_M000.MXD"}, 1, 0, kOpen, "/no/such/A_0000_M000.MXD"}));

}  // namespace
