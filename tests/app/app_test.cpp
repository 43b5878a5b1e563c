/*
 * Drives the application object through start-up, workspace switching, exit and command handling
 * without a user. FakeFrameApp hands its own log to each FakeFrame it creates, so what the
 * application asks of its frame ends up as an ordered list of strings that a test compares whole.
 * Message boxes are answered by a scoped responder, either from queued answers or by a callback,
 * and their texts are checked afterwards. The exit tests put a frame on the stack in place of the
 * main window, while the start-up test lets InitInstance create a real one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "data/util/error_info.h"
#include "graph/core/graph_context.h"
#include "manager/state_flags.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "recorder/trigger_detector.h"

namespace {

// Records what the application asks of its main frame, and the order.
class FakeFrame : public CMainFrame {
public:
    explicit FakeFrame(std::vector<std::string>* log) : log_(log) {}
    void StopMonitor() override {
        CMvxApp* app = GetMvxApp();
        // The trigger recording was told to end before monitoring stops.
        log_->push_back(app->TriggerState().load() != kTriggerIdle ? "stop monitor after trigger"
                                                                   : "stop monitor");
    }
    // Records the request and reads nothing, so a test's data file may hold arbitrary bytes. The
    // suffix captures whether the window was already visible at the moment of the call.
    bool OpenDataFile(const char* path) override {
        log_->push_back(std::string("open ") + path + (IsWindowVisible() ? " shown" : " hidden"));
        return true;
    }
    // A frame that was never created has no window handle, and for it WM_CLOSE is logged and goes
    // no further. Every other message, and WM_CLOSE to a created window, takes the normal
    // CMainFrame route.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE && m_hWnd == nullptr) {
            log_->push_back("close");
            return 0;
        }
        return CMainFrame::WindowProc(message, wParam, lParam);
    }

private:
    // Not owned; for frames built here it points at FakeFrameApp::log.
    std::vector<std::string>* log_;
};

class FakeFrameApp : public CExtApp {
public:
    std::vector<std::string> log;

protected:
    std::unique_ptr<CFrameWnd> CreateMainFrame() override { return std::make_unique<FakeFrame>(&log); }
};

using AppObjectTest = AppTest;

TEST_F(AppObjectTest, SelectWorkspaceSwitchesTheThreePointersTogether) {
    // Construction alone must already select workspace 0, since nothing is initialised before the
    // first checks.
    CExtApp app;
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
    EXPECT_EQ(app.currentDataManager, &app.dataManagers[0]);
    EXPECT_EQ(app.currentAnalysisManager, app.analysisManagers[0].get());
    app.SelectWorkspace(1);
    EXPECT_EQ(app.workspaceIndex, 1);
    EXPECT_EQ(app.currentViewSet, &app.viewSets[1]);
    EXPECT_EQ(app.currentDataManager, &app.dataManagers[1]);
    EXPECT_EQ(app.currentAnalysisManager, app.analysisManagers[1].get());
    // The free function used by the graph code has to follow the switch as well as the
    // application's own pointers.
    EXPECT_EQ(GetGraphDataManager(), &app.dataManagers[1]);
    // Any other index selects workspace 0 but is kept as given.
    app.SelectWorkspace(2);
    EXPECT_EQ(app.workspaceIndex, 2);
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
    EXPECT_EQ(app.currentDataManager, &app.dataManagers[0]);
    EXPECT_EQ(app.currentAnalysisManager, app.analysisManagers[0].get());
    EXPECT_EQ(GetGraphDataManager(), &app.dataManagers[0]);
}

TEST_F(AppObjectTest, ExitWhileRecordingAsksOnceThenStopsTriggerThenMonitorThenCloses) {
    FakeFrameApp app;
    FakeFrame frame(&app.log);
    app.m_pMainWnd = &frame;
    // Only the flags claim that a triggered recording is running; no acquisition is started.
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateMonitoring | kStateTriggerRecording);

    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    app.ExitApplication(1);
    // Answering No must leave everything as it was: no stop, no close, and the trigger state still
    // idle.
    EXPECT_TRUE(app.log.empty());
    EXPECT_EQ(app.TriggerState().load(), kTriggerIdle);

    boxes.Push(IDYES);
    app.ExitApplication(1);
    // Two exits give two boxes in total, so each call asks exactly once even though it ends both
    // the trigger recording and the monitoring.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "Marovex LX Pelo を終了します。よろしいですか？");
    EXPECT_EQ(boxes.boxes()[1].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(app.log, (std::vector<std::string>{"stop monitor after trigger", "close"}));
    // The frame is declared after the application and so is destroyed first; clearing the pointer
    // keeps the application's destructor from seeing a dead window.
    app.m_pMainWnd = nullptr;
}

TEST_F(AppObjectTest, TheCloseBoxAsksAndOnYesStopsTheMeasurementBeforeClosing) {
    FakeFrameApp app;
    FakeFrame frame(&app.log);
    app.m_pMainWnd = &frame;
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateMonitoring | kStateTriggerRecording);
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    // FakeFrame::WindowProc passes this on to CMainFrame because it is not WM_CLOSE. The WM_CLOSE
    // that follows a Yes comes back to the fake and is logged.
    frame.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(app.log.empty());
    boxes.Push(IDYES);
    frame.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(app.log, (std::vector<std::string>{"stop monitor after trigger", "close"}));
    app.m_pMainWnd = nullptr;
}

TEST_F(AppObjectTest, ExitInstanceWritesTheConditionBackOnlyWhenItsFileExists) {
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        CExtApp app;
        app.InitPaths();
        app.SetDefaultToolBarLayout();
        CLxDataManager& manager = app.dataManagers[0];
        manager.SetViewSet(&app.viewSets[0]);
        ASSERT_EQ(manager.CreateEmptyCondition("DEMO"), 0);
        manager.SetDataFolder(program.dir.path().c_str());
        manager.SetCondFileName("A.MXC");
        manager.SetStateFlags(kStateConditionOpen);
        const std::string condition = program.dir.File("A.MXC");
        // Makes sure the first pass really starts without a condition file, whatever the set-up
        // above left in the folder.
        plat::DeleteFile(condition);
        if (exists) {
            ASSERT_TRUE(mvxtest::WriteBytes(condition, "old"));
        }
        // Both passes share one program folder, so settings left by the first would otherwise
        // satisfy the last check of the second.
        plat::DeleteFile(IniPath());

        plat::ScopedMessageBoxResponder boxes;
        app.ExitInstance();
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(plat::FileExists(condition), exists);
        if (exists) {
            // The explicit length 6 keeps the terminating zero in the expected string, so bytes 4
            // to 9 must be the five characters of the version and its terminator. The three bytes
            // of "old" could not match.
            EXPECT_EQ(mvxtest::ReadBytes(condition).compare(4, 6, std::string("2.00a\0", 6)), 0);
        }
        // The fallback is an empty string, so "2" proves that the settings were written, with or
        // without a condition file.
        EXPECT_EQ(plat::GetProfileString(IniPath(), "Param", "PeakDetectCoef", ""), "2");
    }
}

TEST_F(AppObjectTest, StartsWithWorkspaceZeroAndOpensTheFileArgumentAfterTheWindowIsShown) {
    const std::string data = program.dir.File("A_00001T001.MXD");
    // One byte is enough: the file has to exist, but FakeFrame::OpenDataFile does not read it.
    ASSERT_TRUE(mvxtest::WriteBytes(data, "x"));
    FakeFrameApp app;
    app.m_args = {"/RENEWAL_VIEW", data};
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.renewViews, 1);
    EXPECT_EQ(app.workspaceIndex, 0);
    EXPECT_EQ(app.currentDataManager, &app.dataManagers[0]);
    EXPECT_EQ(app.menuResourceId, 213);
    EXPECT_EQ(app.contextMenuResourceId, 183);
    ASSERT_EQ(app.dataToolButtons.size(), 1u);
    EXPECT_EQ(app.dataToolButtons[0].command, 33112);
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.GetMainFrame()->GetWindowText(), "Marovex LX Pelo 2.00a DEMO ");
    RECT window{};
    app.GetMainFrame()->GetWindowRect(&window);
    // The toolkit's frame decoration comes on top of the size asked for.
    EXPECT_GE(window.right - window.left, 1024);
    // Accepts widths from 1024 to 1039.
    EXPECT_LT(window.right - window.left, 1024 + 16);
    EXPECT_GE(window.bottom - window.top, 768);
    EXPECT_EQ(app.log, (std::vector<std::string>{"open " + data + " shown"}));
    app.GetMainFrame()->DestroyWindow();
    app.ExitInstance();
}

// A typo, a file that is gone, an option written without its "/": the program says which file
// it could not read, before any window is shown, and ends with a failure.
TEST_F(AppObjectTest, AFileArgumentThatCannotBeReadIsNamedAndTheRunEndsWithAFailure) {
    const std::string missing = program.dir.File("GONE_0000_M000.MXD");
    // Relative arguments are expected in the message as full paths from the current folder.
    const std::string here = plat::GetCurrentFolder() + "/";
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    // A path longer than a box shows is shown by its end behind "…", cut whole characters
    // before the name: here before the "表" (0x95 0x5C) that one more byte would split.
    const std::string name = "/GONE_0000_M000.MXD";
    // The slash, the filler and the name add up to kErrorDetailBytes - 3, which leaves exactly
    // three bytes for the "…" in front.
    const std::string kept = "/" + std::string(kErrorDetailBytes - 3 - 1 - name.size(), 'k') + name;
    const Case cases[] = {
        {{missing}, missing},
        {{"/RENEWAL_VIEW", "no_such_record.MXD"}, here + "no_such_record.MXD"},
        {{"RENEWAL_VIEW"}, here + "RENEWAL_VIEW"},
        {{program.dir.path() + "/表" + kept}, "…" + kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_FALSE(plat::FileExists(c.shown));
        CExtApp app;
        app.m_args = c.args;
        // Starts as true so that the final check also fails if no box ever appears. The callback
        // samples visibility while the box is up, as it could not be told after Run has returned.
        bool windowShown = true;
        plat::ScopedMessageBoxResponder boxes([&](const plat::ScopedMessageBoxResponder::Box&) {
            windowShown = app.GetMainFrame() != nullptr && app.GetMainFrame()->IsWindowVisible();
            return IDOK;
        });
        EXPECT_EQ(app.Run(), EXIT_FAILURE);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "データファイルの読込みに失敗しました\n[ " + c.shown + " ]");
        EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
        EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_ICONSTOP | MB_OK));
        EXPECT_FALSE(windowShown);
    }
}

TEST_F(AppObjectTest, LocalTimeIsJapanTimeWhateverZoneTheProgramStartedIn) {
    mvxtest::ScopedEnv zone("TZ", "America/New_York");
    // Changing the variable alone may not affect a running process, so the zone is also applied
    // explicitly.
    plat::SetTimeZone("America/New_York");
    CExtApp app;
    app.InitLocale();
    // Time 0 is midnight UTC on 1 January 1970, hence 9:00 on the 1st in Japan; in New York it
    // would still be 19:00 on 31 December.
    const plat::LocalTime t = plat::ToLocalTime(0);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.day, 1);
    // The zone is process-wide, so later tests get Japan time back. In this notation the minus
    // sign means east of UTC.
    plat::SetTimeZone("JST-9");
}

TEST_F(AppObjectTest, QtsOwnDialogsHaveTheirJapaneseTranslation) {
    EXPECT_TRUE(plat::LoadToolkitTranslation("ja"));
}

TEST_F(AppObjectTest, CommandsNotInThisBuildSayOnce) {
    CExtApp app;
    plat::ScopedMessageBoxResponder boxes;
    // The command must be reported as handled even though all it does is show the notice.
    EXPECT_TRUE(app.OnCmdMsg(32872, CN_COMMAND, nullptr));
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, kCommandNotBuiltText);
}

}  // namespace
