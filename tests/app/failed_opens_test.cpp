// Opens that fail, through the real program window: each shows its error, and what was open
// stays open in its own folder under its own names — a monitor start that cannot prepare the
// recorder and the read back of an edited condition. A data file named on the command line that
// does not open is named by its whole path and stays out of the recent-file list; one that opens
// joins it by its whole path.
#include <memory>
#include <string>
#include <vector>

#include "data/util/path.h"
#include "manager/data_file_fixture.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/dialog.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// What the current data manager has open: folder, test code, condition file, kind, data file
// and state, in one line.
std::string OpenState(CDataManager& dm) {
    return dm.GetDataFolderString() + " | " + dm.GetTestCodeString() + " | " + dm.GetCondFileNameString() +
           " | " + dm.GetCondFileExtString() + " | " + dm.GetDataFileNameString() + " | " +
           std::to_string(dm.GetStateFlags());
}

class FailedOpens : public RoadTest {
protected:
    CLxDataManager& Manager() { return app.dataManagers[0]; }
    // A template of `code` whose channels are all switched off, so that no monitor can be
    // prepared from it, opened in workspace 0.
    void OpenSilentTemplate(const char* code) {
        CViewSet views;
        app.InitViewSet(&views);
        CLxDataManager dm;
        dm.SetViewSet(&views);
        dm.SetDataFolder(dataDir.path().c_str());
        ASSERT_EQ(dm.CreateCondition("MXT", code), 0);
        SwitchChannelsOff(dm);
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
        Manager().SetDataFolder(dataDir.path().c_str());
        Manager().SetCondFileName((std::string(code) + ".MXT").c_str());
        ASSERT_EQ(Manager().OpenCondition(), 0) << Manager().GetErrorInfo()->detail;
    }
    // In the condition and in its LX block, which a save stores from the condition.
    static void SwitchChannelsOff(CLxDataManager& dm) {
        LxMeasCond* lx = dm.GetLxMeasCond();
        for (int i = 0; i < lx->numOfMchannel; ++i) lx->pMchanInfo[i].validFlag = 1;
        MeasCond* cond = dm.GetMeasCond();
        for (int i = 0; i < cond->numOfMchannel; ++i) cond->pMchanInfo[i].validFlag = 1;
    }
};

// A monitor start whose recorder cannot be prepared (no channel is switched on) shows why and
// leaves open what was open: a template keeps its folder and names (not those of the test
// condition a start from it would make), a record stays open as data.
TEST_F(FailedOpens, AMonitorStartThatCannotPrepareLeavesWhatWasOpen) {
    app.FolderFlag = 1;
    for (const bool fromTemplate : {true, false}) {
        SCOPED_TRACE(fromTemplate ? "template" : "record");
        if (fromTemplate) {
            OpenSilentTemplate("TPL");
        } else {
            ASSERT_TRUE(RecordOneTrigger("REC"));
            SwitchChannelsOff(Manager());
        }
        const std::string before = OpenState(Manager());
        plat::ScopedDialogResponder dialogs;
        dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        // A record's code has data: the start asks whether to go on.
        if (!fromTemplate) boxes.Push(IDYES);
        Command(kCmdMonitorStart);
        ASSERT_EQ(boxes.boxes().size(), fromTemplate ? 1u : 2u);
        EXPECT_EQ(boxes.boxes().back().style & MB_ICONMASK, MB_ICONSTOP) << boxes.boxes().back().text;
        EXPECT_EQ(OpenState(Manager()), before);
        EXPECT_EQ(State() & (kStateMonitoring | kStateStartWaiting), 0);
    }
}

// The frame whose condition editor, once its OK has stored the edit, finds the file damaged by
// another program before the command reads it back.
class DamagedReloadFrame : public RoadFrame {
public:
    INT_PTR RunConditionEditor(CLxDataManager& manager, int mode, int group,
                               const CLxTestCondDlg::SaveStep& save) override {
        const INT_PTR answer = RoadFrame::RunConditionEditor(manager, mode, group, save);
        if (answer == IDOK) {
            char path[MAX_PATH];
            JoinPath(path, manager.GetDataFolderString(), manager.GetCondFileNameString());
            EXPECT_TRUE(mvxtest::WriteBytes(path, "damaged"));
        }
        return answer;
    }
};

class DamagedReloadApp : public CExtApp {
protected:
    std::unique_ptr<CFrameWnd> CreateMainFrame() override { return std::make_unique<DamagedReloadFrame>(); }
};

// Ends a program the test started: its window goes, then the program.
void EndProgram(CMvxApp& app) {
    if (app.GetMainFrame() != nullptr && app.GetMainFrame()->m_hWnd != nullptr)
        app.GetMainFrame()->DestroyWindow();
    plat::PumpMessages();
    app.ExitInstance();
}

// The program `App` with a data folder of its own, started by each test itself; its window
// goes at the end.
template <class App>
class OwnStartTest : public AppTest {
protected:
    void TearDown() override { EndProgram(app); }
    mvxtest::TempDir dataDir;
    App app;
};

class ConditionReload : public OwnStartTest<DamagedReloadApp> {
protected:
    void SetUp() override { ASSERT_TRUE(app.InitInstance()); }
};

// Measurement > 試験条件 stores the edit and reads the condition back; a read back that fails
// says why and leaves the edited condition open under its names.
TEST_F(ConditionReload, AReadBackThatFailsLeavesTheEditedConditionOpen) {
    CLxDataManager& dm = app.dataManagers[0];
    dm.SetDataFolder(dataDir.path().c_str());
    ASSERT_EQ(dm.CreateCondition("MXC", "EDT"), 0);
    ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
    ASSERT_EQ(dm.OpenCondition(), 0) << dm.GetErrorInfo()->detail;
    const std::string before = OpenState(dm);
    plat::ScopedMessageBoxResponder boxes;
    app.GetMainFrame()->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdTestCondition, 0), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(dataDir.File("EDT.MXC")), std::string::npos)
        << boxes.boxes()[0].text;
    EXPECT_EQ(OpenState(dm), before);
    // The exit would write the condition back over the damaged file after asking.
    EXPECT_TRUE(plat::DeleteFile(dataDir.File("EDT.MXC")));
}

// The program started on a file that exists but is no data file: the open fails with its box,
// and the recent-file list is as it was before.
using CommandLineOpen = OwnStartTest<RoadApp>;

TEST_F(CommandLineOpen, AFileThatDoesNotOpenStaysOutOfTheRecentFileList) {
    const std::string earlier = dataDir.File("OLD_0000_M000.MXD");
    app.SetRegistryKey("Local AppWizard-Generated Applications");
    plat::WriteProfileString(app.GetProfileFile(), "Recent File List", "File1", earlier);
    const std::string damaged = dataDir.File("BAD_0000_M000.MXD");
    ASSERT_TRUE(mvxtest::WriteBytes(damaged, "not a record"));
    app.m_args = {damaged};
    plat::ScopedMessageBoxResponder boxes;
    ASSERT_TRUE(app.InitInstance());
    // The record's condition is looked for first: the box names it.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(dataDir.File("BAD.MXC")), std::string::npos)
        << boxes.boxes()[0].text;
    EXPECT_EQ(app.GetRecentFiles(), std::vector<std::string>{earlier});
    EXPECT_EQ(plat::GetProfileString(app.GetProfileFile(), "Recent File List", "File1", ""), earlier);
    EXPECT_EQ(app.dataManagers[0].GetStateFlags() & kStateDataOpen, 0);
}

// The record `code` in `folder`: its condition and its first data file, that one damaged when
// `damaged`. The condition is made where its path fits and copied, so that a record may lie
// deeper than the program reads.
void WriteRecord(CMvxApp& app, const std::string& folder, const std::string& code, bool damaged) {
    mvxtest::TempDir staging;
    CViewSet views;
    app.InitViewSet(&views);
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(staging.path().c_str());
    ASSERT_EQ(dm.CreateCondition("MXC", code.c_str()), 0);
    ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
    const std::string condition = code + ".MXC";
    ASSERT_TRUE(mvxtest::WriteBytes(folder + "/" + condition, mvxtest::ReadBytes(staging.File(condition))));
    const std::string data = folder + "/" + code + "_0000_M000.MXD";
    if (damaged)
        ASSERT_TRUE(mvxtest::WriteBytes(data, "not a record"));
    else
        mvxtest::WriteCountFile(data, 0, 0, 1000.0, 10, {{mvxtest::Ch(1)}});
}

class CommandLineRecords : public AppTest {
protected:
    mvxtest::ScopedWorkingFolder working;
    mvxtest::TempDir dataDir;
};

// Files named on the command line that are there but do not open as records: the window stays
// open with nothing open, and one box names the file that could not be read by its whole path.
// A name of no test code is no record's: its data file is named, not the condition ".MXC" it
// has not. A relative name is named from the folder the program runs in. A record deeper than
// the program reads is named by the condition it looked for.
TEST_F(CommandLineRecords, AFileThatDoesNotOpenIsNamedByItsWholePathAndTheWindowStays) {
    const std::string here = plat::GetCurrentFolder();
    ASSERT_FALSE(here.empty());
    // The condition's path one byte too long for a path buffer, and a folder too long itself.
    const std::string deep = dataDir.path() + "/" + std::string(251 - dataDir.path().size(), 'd');
    const std::string deeper = deep + "/" + std::string(40, 'e');
    ASSERT_TRUE(plat::CreateFolder(deep));
    ASSERT_TRUE(plat::CreateFolder(deeper));
    ASSERT_EQ((deep + "/LNG.MXC").size(), static_cast<std::size_t>(MAX_PATH));
    const std::string dataRead = "データファイルの読込みに失敗しました\n[ ";
    const std::string conditionRead = "試験条件の読込みに失敗しました\n[ ";
    struct Case {
        const char* what;
        std::string folder;  // where the file lies
        std::string code;    // of the record written there; none: a damaged file alone
        std::string argument;
        std::string box;
    };
    const Case cases[] = {
        {"no test code", dataDir.path(), "", dataDir.File("damaged.MXD"),
         dataRead + dataDir.File("damaged.MXD") + " ]"},
        {"relative name", here, "REL", "REL_0000_M000.MXD", dataRead + here + "/REL_0000_M000.MXD ]"},
        {"deep record", deep, "LNG", deep + "/LNG_0000_M000.MXD", conditionRead + deep + "/LNG.MXC ]"},
        {"deeper folder", deeper, "LNG", deeper + "/LNG_0000_M000.MXD",
         conditionRead + deeper + "/LNG.MXC ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadApp app;
        if (c.code.empty())
            ASSERT_TRUE(mvxtest::WriteBytes(c.argument, "not a record"));
        else
            ASSERT_NO_FATAL_FAILURE(WriteRecord(app, c.folder, c.code, c.code == "REL"));
        app.m_args = {c.argument};
        plat::ScopedMessageBoxResponder boxes;
        const bool started = app.InitInstance() != FALSE;
        EXPECT_TRUE(started);
        EXPECT_TRUE(app.GetMainFrame() != nullptr && app.GetMainFrame()->IsWindowVisible());
        EXPECT_EQ(app.dataManagers[0].GetStateFlags() & kStateDataOpen, 0);
        EXPECT_EQ(boxes.boxes().size(), 1u);
        if (!boxes.boxes().empty()) {
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
        }
        EndProgram(app);
    }
}

// A record named by its relative name opens, and joins the recent-file list by its whole path
// alone.
TEST_F(CommandLineRecords, ARelativeNameJoinsTheRecentFileListByItsWholePath) {
    const std::string here = plat::GetCurrentFolder();
    const std::string earlier = dataDir.File("OLD_0000_M000.MXD");
    RoadApp app;
    ASSERT_NO_FATAL_FAILURE(WriteRecord(app, here, "REC", false));
    app.SetRegistryKey("Local AppWizard-Generated Applications");
    plat::WriteProfileString(app.GetProfileFile(), "Recent File List", "File1", earlier);
    app.m_args = {"REC_0000_M000.MXD"};
    plat::ScopedMessageBoxResponder boxes;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    EXPECT_NE(app.dataManagers[0].GetStateFlags() & kStateDataOpen, 0);
    EXPECT_EQ(app.GetRecentFiles(), (std::vector<std::string>{here + "/REC_0000_M000.MXD", earlier}));
    EndProgram(app);
}

// The window of a record named on the command line is on the screen, drawn, before the record
// is read: not a black area for as long as the read takes.
TEST_F(CommandLineRecords, TheWindowIsOnTheScreenBeforeTheRecordIsRead) {
    RoadApp app;
    ASSERT_NO_FATAL_FAILURE(WriteRecord(app, dataDir.path(), "SCR", false));
    app.m_args = {dataDir.File("SCR_0000_M000.MXD")};
    struct Seen {
        bool shown;
        int dataOpen;
    };
    std::vector<Seen> seen;
    plat::ScopedRepaintWatch watch([&] {
        CFrameWnd* frame = app.GetMainFrame();
        seen.push_back({frame != nullptr && ScreenShowsTheFrame(*frame),
                        app.dataManagers[0].GetStateFlags() & kStateDataOpen});
    });
    plat::ScopedMessageBoxResponder boxes;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    EXPECT_NE(app.dataManagers[0].GetStateFlags() & kStateDataOpen, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen[0].shown);
    EXPECT_EQ(seen[0].dataOpen, 0);
    EndProgram(app);
}

}  // namespace
