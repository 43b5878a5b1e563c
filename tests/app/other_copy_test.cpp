// What other copies of the program do to this one, through the real program window: the
// notices another process posts over the per-user local channel, and a trigger number another
// copy takes while this one records.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/util/path.h"
#include "platform/file.h"
#include "road_fixture.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr UINT kMsgTriggerDeleted = 0x42C;
constexpr UINT kMsgTriggerDisplay = 0x42D;
constexpr UINT kMsgAcquisitionError = 0x406;
constexpr UINT kMsgRefresh = 0x402;

// The program window's channel listens in a folder of this test alone, which the second
// process finds the same way (the user's runtime folder).
class OtherCopyTest : public RoadTest {
protected:
    // Starts the second process, serves its requests while it runs, and gives back what it
    // printed: 1 or 0 a line for each message, as this window took or refused it.
    std::string PostFromAnotherProcess(const std::vector<UINT>& messages, int* status) {
        int out[2];
        if (pipe(out) != 0) return "no pipe";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {mvxtest::CopyNoticeHelperPath(), "Marovex LX Pelo"};
        for (UINT message : messages) args.push_back(std::to_string(message));
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            return "not started";
        }
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        std::string printed;
        auto drain = [&] {
            char buffer[256];
            for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
                printed.append(buffer, static_cast<std::size_t>(n));
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        *status = -1;
        for (;;) {
            plat::PumpMessages();
            drain();
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid) {
                *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        drain();
        close(out[0]);
        return printed;
    }

    std::string TrigDeletePath() {
        char folder[MAX_PATH] = {};
        GetFolderOfPath(folder, app.iniPath);
        return std::string(folder) + "/TrigDelete.txt";
    }

    mvxtest::TempDir runtime;
    mvxtest::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
};

TEST_F(OtherCopyTest, ASecondProcessesDeleteNoticeIsFollowedAndItsTriggerDisplayIgnored) {
    ASSERT_FALSE(mvxtest::CopyNoticeHelperPath().empty());
    ASSERT_TRUE(RecordOneTrigger("DEL"));
    ASSERT_EQ(State(), kStateConditionOpen | kStateDataOpen);
    // The other copy deleted the record and says so.
    const std::string gone = dataDir.File("DEL_0000_M000.MXD");
    ASSERT_TRUE(plat::DeleteFile(gone.c_str()));
    ASSERT_TRUE(mvxtest::WriteBytes(TrigDeletePath(), gone + "\n"));
    plat::ScopedMessageBoxResponder boxes;

    // The trigger display is taken and ignored; nothing but the two notices is taken at all,
    // e.g. an acquisition error that would stop a measurement, or a refresh.
    int status = -1;
    EXPECT_EQ(PostFromAnotherProcess({kMsgTriggerDisplay, kMsgAcquisitionError, kMsgRefresh}, &status),
              "1\n0\n0\n");
    EXPECT_EQ(status, 0);
    plat::PumpMessagesFor(200);
    EXPECT_EQ(State(), kStateConditionOpen | kStateDataOpen);
    EXPECT_TRUE(plat::FileExists(TrigDeletePath())) << "only the delete notice reads it";

    // The delete notice is followed: the notice file is read and taken away, and with no
    // record of the code left the condition is open again.
    EXPECT_EQ(PostFromAnotherProcess({kMsgTriggerDeleted}, &status), "1\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(PumpUntil([&] { return State() == kStateConditionOpen; }, 10)) << State();
    EXPECT_FALSE(plat::FileExists(TrigDeletePath()));
    EXPECT_TRUE(boxes.boxes().empty());
}

// A record refused because its file exists: another copy took the number this one was about
// to use, or all five kept numbers are used and the next one would replace the first.
TEST_F(OtherCopyTest, ARefusedRecordSaysWhetherAnotherCopyTookItsNumberOrTheNumbersAreUsedUp) {
    struct Case {
        const char* code;
        int recordsBefore;  // records of the code before the monitor starts
        const char* text;
    };
    const Case cases[] = {
        {"TAKEN", 0, "データファイルが既に存在します"},
        {"FULL", 5, "トリガ番号がオーバーフローしました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        OpenCondition(c.code);
        const std::string code = c.code;
        auto recordPath = [&](int n) {
            return dataDir.File(code + "_000" + std::to_string(n) + "_M000.MXD");
        };
        for (int n = 0; n < c.recordsBefore; ++n) ASSERT_TRUE(mvxtest::WriteBytes(recordPath(n), "earlier"));
        plat::ScopedDialogResponder dialogs;
        dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        if (c.recordsBefore > 0) boxes.Push(IDYES);  // go on with the code's records
        Command(32872);
        ASSERT_NE(State() & kStateMonitoring, 0);
        // The other copy takes number 0 after this one looked for its next number.
        if (c.recordsBefore == 0) {
            ASSERT_TRUE(mvxtest::WriteBytes(recordPath(0), "other copy"));
        }
        Command(32799);
        ASSERT_TRUE(PumpUntil([&] { return (State() & kStateMonitoring) == 0; }));
        std::vector<std::string> errors;
        for (const auto& box : boxes.boxes())
            if (box.style == static_cast<UINT>(MB_ICONSTOP | MB_OK)) errors.push_back(box.text);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::string(c.text) + "\n[ " + recordPath(0) + " ]");
        EXPECT_EQ(mvxtest::ReadBytes(recordPath(0)), c.recordsBefore == 0 ? "other copy" : "earlier");
    }
}

}  // namespace
