// Saves that fail, through the real program window: each shows its error with the path, nothing
// is reported as done, and nothing is lost or left behind — the Data menu's CSV output, OK of the
// test-condition editor, the channels a calculation stores, and the condition save at monitor
// start. A folder standing where a file is to be written makes the write fail for any user,
// root included, whom file permissions do not stop.
#include <cstring>
#include <string>
#include <vector>

#include "condition/lx_meas_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

class FailedSaves : public RoadTest {
protected:
    // The open condition's file replaced by a folder of its name; its path.
    std::string BlockCondition(const char* code) {
        const std::string path = dataDir.File(std::string(code) + ".MXC");
        EXPECT_TRUE(plat::DeleteFile(path));
        EXPECT_TRUE(plat::CreateFolder(path));
        return path;
    }
    CLxDataManager& Manager() { return app.dataManagers[0]; }
};

TEST_F(FailedSaves, AFailedCsvWriteShowsItsPathAndLeavesNoFile) {
    ASSERT_TRUE(RecordOneTrigger("CSV"));
    mvxtest::TempDir out;
    const std::string path = out.File("view.csv");
    ASSERT_TRUE(plat::CreateFolder(path));
    plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
        if (request.kind == plat::CommonDialogKind::kFileSave) request.paths = {path};
        return true;
    });
    for (const UINT command : {kCmdDataCsvAll, kCmdDataCsvRange}) {
        SCOPED_TRACE(command);
        plat::ScopedMessageBoxResponder boxes;
        Command(command);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorMatrixCsvWrite, path));
        EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONSTOP);
        // No temporary file stays beside the target.
        EXPECT_EQ(out.Names(), std::vector<std::string>{"view.csv"});
        EXPECT_TRUE(plat::FolderExists(path));
    }
}

TEST_F(FailedSaves, TheEditorStaysOpenOverAnEditItCouldNotStore) {
    OpenCondition("EDIT");
    frame->realEditor = true;
    const std::string path = BlockCondition("EDIT");
    const int redraw = Manager().GetLxMeasCond()->redrawCycle;
    ASSERT_NE(redraw, 250);
    // First the user gives up after the failed OK, then retries once the file can be written.
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry);
        plat::ScopedMessageBoxResponder boxes;
        bool stayedOpen = false;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kTestCondDlgId, [&](CDialog& dialog) {
            auto& editor = static_cast<CLxTestCondDlg&>(dialog);
            editor.GetPage(kTabMeasurement)->SetDlgItemText(kMeasRedrawEdit, "250");
            plat::PressDialogButton(dialog, IDOK);
            stayedOpen = !dialog.HasEnded();
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorConditionWrite, path));
            // Nothing of the edit has reached the data manager yet.
            EXPECT_EQ(+Manager().GetLxMeasCond()->redrawCycle, redraw);
            if (!retry) {
                plat::PressDialogButton(dialog, IDCANCEL);
                return;
            }
            ASSERT_TRUE(plat::RemoveFolder(path));
            plat::PressDialogButton(dialog, IDOK);
        });
        Command(kCmdTestCondition);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(boxes.boxes().size(), 1u);
        // The condition is read back from its file after a stored edit.
        EXPECT_EQ(+Manager().GetLxMeasCond()->redrawCycle, retry ? 250 : redraw);
        EXPECT_EQ(plat::FolderExists(path), !retry);
    }
}

TEST_F(FailedSaves, ACalculationWhoseConditionCannotBeSavedKeepsNoChannelOrFile) {
    ASSERT_TRUE(RecordOneTrigger("CALC"));
    AfterInfo* after = Manager().GetAfterInfo();
    ArithmeticInfo line;
    std::strcpy(line.result, "vc1");
    std::strcpy(line.assignOp, "=");
    std::strcpy(line.formula, "ch1 * 2");
    ReplaceVirtualChannels(*after, nullptr, 0);
    delete[] after->pArithmeticInfo;
    after->pArithmeticInfo = new ArithmeticInfo[1]{line};
    after->numOfArithmetic = 1;
    const std::vector<std::string> before = dataDir.Names();
    const std::string path = BlockCondition("CALC");
    frame->calcList = [] { return IDOK; };
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataCalculation);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorConditionWrite, path));
    // The virtual channel's data file is gone again, and so is the channel.
    EXPECT_EQ(dataDir.Names(), before);
    EXPECT_EQ(Manager().GetAfterInfo()->numOfVchannel, 0);
    for (int i = 0; i < Manager().GetChanInfoCount(); ++i)
        EXPECT_NE(+Manager().GetChanInfo(i)->type, kChanKindVirtual) << i;
}

TEST_F(FailedSaves, MonitoringDoesNotStartOnAConditionThatCouldNotBeSaved) {
    OpenCondition("MON");
    const std::string path = BlockCondition("MON");
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdMonitorStart);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorConditionWrite, path));
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(State(), kStateConditionOpen);

    ASSERT_TRUE(plat::RemoveFolder(path));
    Command(kCmdMonitorStart);
    EXPECT_EQ(State(), kStateConditionOpen | kStateMonitoring);
    EXPECT_TRUE(plat::FileExists(path));
}

}  // namespace
