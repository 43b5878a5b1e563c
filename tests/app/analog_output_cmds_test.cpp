// The Analog-output menu in the real program window: opening a recording of the simulated
// recorder, play, pause, stop and the event steps with the output bar following them, the
// end of a played part, the command states, and the exclusion of monitoring.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/toolbar_layout.h"
#include "app_fixture.h"
#include "data/condition/amp_ids.h"
#include "data/util/error_codes.h"
#include "graph/core/host_messages.h"
#include "manager/analog_output.h"
#include "manager/state_flags.h"
#include "platform/gui/dialog.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "res/import_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// The frame with the data-copy dialog answered by the test.
class OutputFrame : public RoadFrame {
public:
    int RunOutputSourceDialog(OutputSourceRecord& source, std::string& folder,
                              std::string& condFile) override {
        ++sourceRuns;
        for (int w = 0; w < 5; ++w) source.words[w] = static_cast<std::uint32_t>(w + 1);
        folder = sourceFolder;
        condFile = sourceCondFile;
        return sourceAnswer;
    }
    int sourceAnswer = 0;
    int sourceRuns = 0;
    std::string sourceFolder;
    std::string sourceCondFile;
};

class OutputApp : public CExtApp {
protected:
    std::unique_ptr<CFrameWnd> CreateMainFrame() override { return std::make_unique<OutputFrame>(); }
};

class AnalogOutputCmds : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<OutputFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        app.FindDataPath = dataDir.path();
    }
    void TearDown() override {
        if (frame != nullptr && frame->m_hWnd != nullptr) {
            if (Manager().GetAnalogOutputState() != 0) frame->OnOutputEnd();
            if ((State() & kStateMonitoring) != 0) frame->StopMonitor();
            frame->DestroyWindow();
        }
        plat::PumpMessages();
        app.ExitInstance();
    }

    CLxDataManager& Manager() { return app.dataManagers[0]; }
    int State() { return Manager().GetStateFlags(); }
    int Output() { return Manager().GetAnalogOutputState(); }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The command's state after its update: 1 enabled, 0 disabled, -1 untouched.
    int Enabled(int id) {
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        app.OnUpdateCommandUI(&ui);
        return ui.m_bEnableChanged ? (ui.m_bEnabled ? 1 : 0) : -1;
    }
    static bool PumpUntil(const std::function<bool()>& done, int seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // A test condition of the simulated recording's recorder (an eight-channel AD_AMP and an
    // eight-channel DA_AMP, 1.5 kHz) written as `code` and opened in workspace 0; `kind` "MXT"
    // makes it a template.
    void OpenPlayableCondition(const char* code, const char* kind = "MXC") {
        CViewSet views;
        app.InitViewSet(&views);
        CLxDataManager dm;
        dm.SetViewSet(&views);
        dm.SetDataFolder(dataDir.path().c_str());
        ASSERT_EQ(dm.CreateCondition(kind, code), 0);
        LxMeasCond* cond = dm.GetLxMeasCond();
        cond->hardware = 1;
        cond->pModInfo[0].AmpID = kLxAmpDcIn;
        cond->pModInfo[1].AmpID = kLxAmpDcOut;
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
        Manager().SetDataFolder(dataDir.path().c_str());
        Manager().SetCondFileName(
            (std::string(code) + (std::string(kind) == "MXT" ? ".MXT" : ".MXC")).c_str());
        ASSERT_EQ(Manager().OpenCondition(), 0) << Manager().GetErrorInfo()->detail;
    }
    bool Shown(CWnd& control) { return control.IsWindowVisible() != FALSE; }

    mvxtest::TempDir dataDir;
    OutputApp app;
    OutputFrame* frame = nullptr;
};

TEST_F(AnalogOutputCmds, StartPlayPauseStopAndEndFollowTheOutputState) {
    OpenPlayableCondition("OUT");
    EXPECT_EQ(Enabled(32931), 1);
    EXPECT_EQ(Enabled(32935), 0);
    EXPECT_EQ(Enabled(32938), 0);
    plat::ScopedMessageBoxResponder boxes;
    Command(32931);
    ASSERT_EQ(Output(), 1) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
    EXPECT_EQ(State() & (kStateMonitoring | kStateAnalogOutput), kStateMonitoring | kStateAnalogOutput);
    EXPECT_NE(frame->GetWindowText().find("ｱﾅﾛｸﾞ出力 モニタ中"), std::string::npos);
    COutputToolBar& bar = frame->m_wndOutputBar;
    ASSERT_TRUE(Shown(bar));
    EXPECT_NE(frame->m_nMonitorTimer, 0u);
    // The recording's marks at 1.5 kHz, the first chosen; the settings controls shown.
    ASSERT_EQ(bar.eventCombo.GetCount(), 3);
    EXPECT_EQ(bar.eventCombo.GetLBText(2), "0:01:04");
    EXPECT_EQ(bar.eventCombo.GetCurSel(), 0);
    EXPECT_TRUE(Shown(bar.eventCombo) && Shown(bar.modeCombo));
    EXPECT_FALSE(Shown(bar.modeLabel) || Shown(bar.secondLabel) || Shown(bar.timeEdit));
    const int opened[] = {32931, 32935, 32936, 32937, 32938, 32945, 32940, 32872, 32873, 32801};
    const int whenOpened[] = {0, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Enabled(opened[i]), whenOpened[i]) << opened[i];

    Command(32938);
    ASSERT_EQ(Output(), 3);
    EXPECT_TRUE(Shown(bar.modeLabel) && Shown(bar.secondLabel));
    EXPECT_FALSE(Shown(bar.eventCombo) || Shown(bar.modeCombo));
    EXPECT_EQ(bar.modeLabel.GetWindowText(), "ｲﾍﾞﾝﾄ");
    EXPECT_EQ(bar.secondLabel.GetWindowText(), "0:00:00");
    EXPECT_EQ(Enabled(32938), 0);
    EXPECT_EQ(Enabled(32945), 1);
    EXPECT_EQ(Enabled(32937), 0);  // no event steps while playing
    // What plays is drawn on the output timer.
    const int redraws = frame->redraws;
    ASSERT_TRUE(PumpUntil([&] { return frame->redraws > redraws + 1; }));

    Command(32945);
    EXPECT_EQ(Output(), 7);
    // A resume goes on with what was playing: the read-out stays.
    EXPECT_TRUE(Shown(bar.secondLabel));
    EXPECT_FALSE(Shown(bar.eventCombo));
    EXPECT_EQ(Enabled(32938), 1);
    EXPECT_EQ(Enabled(32945), 0);
    EXPECT_EQ(Enabled(32940), 1);
    Command(32938);
    EXPECT_EQ(Output(), 3);
    Command(32940);
    EXPECT_EQ(Output(), 1);
    EXPECT_TRUE(Shown(bar.eventCombo));
    EXPECT_EQ(Enabled(32940), 0);
    EXPECT_TRUE(boxes.boxes().empty());

    // The end reopens the condition and notes where the bar stood.
    ToolBarLayoutRow* row = FindLayoutRowByResource(app.toolBarLayout, 156);
    ASSERT_NE(row, nullptr);
    row->rect = RECT{-1, -1, -1, -1};
    Command(32935);
    EXPECT_EQ(Output(), 0);
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(Manager().GetDeviceThread(), nullptr);
    EXPECT_EQ(frame->m_nMonitorTimer, 0u);
    EXPECT_FALSE(Shown(bar));
    EXPECT_NE(row->rect.right, -1);
    EXPECT_EQ(Enabled(32931), 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(AnalogOutputCmds, EventStepsStopAtTheEndsAndTheComboFollows) {
    OpenPlayableCondition("OUT");
    Command(32931);
    ASSERT_EQ(Output(), 1);
    CComboBox& combo = frame->m_wndOutputBar.eventCombo;
    EXPECT_EQ(Enabled(32936), 0);
    Command(32937);
    Command(32937);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(Enabled(32937), 0);
    Command(32937);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(Manager().GetOutputEventIndex(), 2);
    Command(32936);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(Enabled(32936), 1);
    // Choosing in the combo chooses the event to play.
    frame->SendMessage(kMsgOutputEvent, 0, 0);
    EXPECT_EQ(Manager().GetOutputEventIndex(), 0);
}

TEST_F(AnalogOutputCmds, TimeModePlaysFromTheTypedTimeAndTheEndOfTheRecordingEndsThePlay) {
    OpenPlayableCondition("OUT");
    Command(32931);
    ASSERT_EQ(Output(), 1);
    COutputToolBar& bar = frame->m_wndOutputBar;
    frame->SendMessage(kMsgOutputMode, 1, 0);
    EXPECT_EQ(Manager().GetOutputMode(), 1);
    EXPECT_TRUE(Shown(bar.timeEdit));
    EXPECT_FALSE(Shown(bar.eventCombo) || Shown(bar.secondLabel));
    EXPECT_EQ(Enabled(32937), 0);
    // Two tenths of a second before the end of the 160 s recording.
    bar.timeEdit.SetWindowText("0:02:39");
    Command(32938);
    ASSERT_EQ(Output(), 3);
    EXPECT_EQ(Manager().GetOutputTimeRange()->startSample, 238500);
    EXPECT_EQ(bar.modeLabel.GetWindowText(), "時間");
    EXPECT_EQ(bar.secondLabel.GetWindowText(), "0:02:39");
    ASSERT_TRUE(PumpUntil([&] { return Output() == 1; }));
    EXPECT_TRUE(Shown(bar.timeEdit));
    EXPECT_EQ(Manager().GetRecordingTime(), 0.0);
    // Back to event mode: the events again, the first chosen.
    frame->SendMessage(kMsgOutputMode, 0, 0);
    EXPECT_TRUE(Shown(bar.eventCombo));
    EXPECT_EQ(bar.eventCombo.GetCount(), 3);
    EXPECT_EQ(bar.eventCombo.GetCurSel(), 0);
}

TEST_F(AnalogOutputCmds, OutputAndMonitoringExcludeEachOther) {
    OpenPlayableCondition("OUT");
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    Command(32931);
    ASSERT_EQ(Output(), 1);
    // A monitor start while playing is refused before its dialog.
    Command(32872);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(Output(), 1);
    EXPECT_EQ(State() & (kStateMonitoring | kStateAnalogOutput), kStateMonitoring | kStateAnalogOutput);
    EXPECT_EQ(Manager().PrepareMonitor(0), -1);
    Command(32935);
    ASSERT_EQ(Output(), 0);

    // An output start while monitoring is refused before the recording is chosen.
    dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    Command(32872);
    ASSERT_NE(State() & kStateMonitoring, 0);
    Command(32931);
    EXPECT_EQ(frame->sourceRuns, 1);  // only the first start chose one
    EXPECT_EQ(Output(), 0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(Manager().OpenAnalogOutput(nullptr), -1);
    EXPECT_EQ(Manager().GetErrorInfo()->code, kErrorAnalogOutput);
}

TEST_F(AnalogOutputCmds, StartWithoutPlayingWhenCancelledForATemplateOrAnsweredNo) {
    plat::ScopedMessageBoxResponder boxes;
    // Cancelled: nothing else happens.
    OpenPlayableCondition("OUT");
    frame->sourceAnswer = -1;
    Command(32931);
    EXPECT_EQ(frame->sourceRuns, 1);
    EXPECT_EQ(Output(), 0);
    // A recording chosen for an open template is not played.
    OpenPlayableCondition("TPL", "MXT");
    frame->sourceAnswer = 0;
    Command(32931);
    EXPECT_EQ(Output(), 0);
    EXPECT_TRUE(boxes.boxes().empty());
    // The dialog named a condition for the recording: it is opened; No plays nothing.
    OpenPlayableCondition("REC");
    OpenPlayableCondition("TPL", "MXT");
    frame->sourceAnswer = 1;
    frame->sourceFolder = dataDir.path();
    frame->sourceCondFile = "REC.MXC";
    boxes.Push(IDNO);
    Command(32931);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "アナログ出力を継続します。よろしいですか？");
    EXPECT_EQ(Manager().GetCondFileNameString(), "REC.MXC");
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(Output(), 0);
    // Yes goes on to play it.
    boxes.Push(IDYES);
    Command(32931);
    EXPECT_EQ(Output(), 1);
    // The frame's own choice, the data-copy dialog, closed by the user chooses nothing.
    OutputSourceRecord source;
    std::string folder, name;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [](CDialog& d) { plat::PressDialogButton(d, kIdLxClose); });
    EXPECT_EQ(frame->CMvxMainFrame::RunOutputSourceDialog(source, folder, name), -1);
    EXPECT_EQ(boxes.boxes().size(), 2u);
    ASSERT_EQ(dialogs.asked().size(), 1u);
}

// The condition the dialog names for the recording does not open: its error shows, and the
// condition that was open stays open in its own folder, nothing played.
TEST_F(AnalogOutputCmds, AConditionForTheRecordingThatDoesNotOpenLeavesTheOpenOneAsItWas) {
    OpenPlayableCondition("OUT");
    mvxtest::TempDir other;
    ASSERT_TRUE(mvxtest::WriteBytes(other.File("BAD.MXC"), "not a condition"));
    frame->sourceAnswer = 1;
    frame->sourceFolder = other.path();
    frame->sourceCondFile = "BAD.MXC";
    plat::ScopedMessageBoxResponder boxes;
    Command(32931);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_NE(boxes.boxes()[0].text.find(other.File("BAD.MXC")), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_EQ(Manager().GetDataFolderString(), dataDir.path());
    EXPECT_EQ(Manager().GetCondFileNameString(), "OUT.MXC");
    EXPECT_EQ(Manager().GetTestCodeString(), "OUT");
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(Output(), 0);
}

TEST_F(AnalogOutputCmds, TheExitQuestionEndsARunningOutputFirst) {
    OpenPlayableCondition("OUT");
    Command(32931);
    Command(32938);
    ASSERT_EQ(Output(), 3);
    EXPECT_NE(frame->m_nPeriodicTimer, 0u);
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(Output(), 0);
    EXPECT_EQ(State() & (kStateMonitoring | kStateAnalogOutput), 0);
    EXPECT_EQ(Manager().GetDeviceThread(), nullptr);
}

TEST_F(AnalogOutputCmds, TheOutputMonitorsThreadsEndingEndTheOutput) {
    OpenPlayableCondition("OUT");
    Command(32931);
    Command(32938);
    ASSERT_EQ(Output(), 3);
    // The measurement thread ends: the thread check's end of acquisition ends the output and
    // reopens the condition, as the output's own end does.
    Manager().SetAbortFlag(1);
    ASSERT_TRUE(PumpUntil([&] { return Output() == 0; }));
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(Manager().GetDeviceThread(), nullptr);
    EXPECT_FALSE(Shown(frame->m_wndOutputBar));
}

// One registration takes the ends of acquisition: while the output plays they end the output,
// otherwise they stop the monitor.
TEST_F(AnalogOutputCmds, TheEndsOfAcquisitionEndTheOutputWhileItPlaysElseTheMonitor) {
    OpenPlayableCondition("OUT");
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    for (UINT message : {kMsgAcquisitionEnd, kMsgAcquisitionError}) {
        SCOPED_TRACE(message);
        Command(32872);
        ASSERT_NE(State() & kStateMonitoring, 0);
        frame->SendMessage(message);
        EXPECT_EQ(State() & kStateMonitoring, 0);
        EXPECT_EQ(Output(), 0);

        Command(32931);
        ASSERT_EQ(Output(), 1);
        frame->SendMessage(message);
        EXPECT_EQ(Output(), 0);
        EXPECT_EQ(State() & (kStateMonitoring | kStateAnalogOutput), 0);
        EXPECT_FALSE(Shown(frame->m_wndOutputBar));
    }
}

TEST_F(AnalogOutputCmds, FileExitEndsARunningOutputFirst) {
    OpenPlayableCondition("OUT");
    Command(32931);
    ASSERT_EQ(Output(), 1);
    app.ExitApplication(0);
    EXPECT_EQ(Output(), 0);
    EXPECT_EQ(State() & (kStateMonitoring | kStateAnalogOutput), 0);
    EXPECT_EQ(Manager().GetDeviceThread(), nullptr);
}

}  // namespace
