// The Data menu's print and CSV output commands with the batch progress and overwrite
// confirmation dialogs, answered through the platform's responders and a fake printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_progress_dlg.h"
#include "app/mvx_main_frame.h"
#include "app/overwrite_confirm_dlg.h"
#include "app_fixture.h"
#include "data/util/error_codes.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/output_notices.h"
#include "graph/core/view_record.h"
#include "manager/monitor_fixture.h"
#include "manager/state_flags.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "progress_presser.h"
#include "res/print_dialogs.h"

namespace {

// Three steps of a three-file run are driven by hand, with no command behind them. The dialog is a
// heap object because its destruction, not a button press, is what gives the owner window back at
// the end.
TEST_F(AppTest, BatchProgressListsFailuresInRunOrderAndFinishesOnlyWhenTheUserCloses) {
    CWnd owner;
    ASSERT_TRUE(owner.Create("owner", 0, RECT{0, 0, 400, 300}, nullptr));
    auto progress = std::make_unique<CBatchProgressDlg>();
    ASSERT_TRUE(progress->Create("ﾊﾞｯﾁ", &owner));
    EXPECT_FALSE(owner.IsWindowEnabled());
    // One step per file and a total of 3, so the three StepIt calls below take the count to its
    // end.
    progress->SetStep(1);
    progress->SetRange(0, 3);
    EXPECT_EQ(progress->GetWindowText(), "ﾊﾞｯﾁ");
    EXPECT_EQ(progress->GetDlgItemText(IDCANCEL), "ｷｬﾝｾﾙ(&C)");
    EXPECT_EQ(progress->StepIt(), 0);
    progress->AddError(2, "b.MXD", ErrorInfo{kErrorCsvWrite, "/d/b.CSV"});
    progress->AddError(2, "b.MXD", ErrorInfo{kErrorCsvWrite, ""});
    // The button while a file is worked on: seen at the next step, the window stays.
    plat::PressDialogButton(*progress, IDCANCEL);
    // The press is reported by one StepIt only: this call gives -1 and the next one does not, so a
    // caller has to act on the -1 when it gets it.
    EXPECT_EQ(progress->StepIt(), -1);
    EXPECT_NE(progress->m_hWnd, nullptr);
    // Enter does nothing.
    progress->OnOK();
    EXPECT_NE(progress->m_hWnd, nullptr);
    EXPECT_NE(progress->StepIt(), -1);
    // The step that returned -1 was counted as well, 1, 2 and 3 for the three calls. With the
    // count at the total the button reads finish instead of cancel.
    EXPECT_EQ(progress->GetDlgItemText(kBatchProgressCount), "3");
    EXPECT_EQ(progress->GetDlgItemText(kBatchProgressTotal), "3");
    EXPECT_EQ(progress->GetDlgItemText(IDCANCEL), "終了(&F)");
    CReportListCtrl& list = progress->GetErrorList();
    ASSERT_EQ(list.GetItemCount(), 2);
    char text[260] = {};
    // The program's report list, filled across whole rows; Ctrl+C copies it with its headings.
    EXPECT_EQ(list.GetFlags(), kReportFullRow);
    {
        plat::ScopedKeyState control(VK_CONTROL);
        // Emptied first, so that text left from an earlier copy cannot pass for this one.
        plat::SetClipboardText("");
        plat::DispatchQueuedMessage(list.m_hWnd, WM_KEYDOWN, 'C', 0);
        std::string copied;
        plat::GetClipboardText(&copied);
        const std::string error = GetErrorText(text, kErrorCsvWrite);
        // Each cell ends in a tab, the last of a row included, and an empty one keeps its tab:
        // hence the two tabs after the second row's error text.
        EXPECT_EQ(copied, "No.\tﾌｧｲﾙ名\tｴﾗｰ\tｺﾒﾝﾄ\t\n2\tb.MXD\t" + error + "\t/d/b.CSV\t\n2\tb.MXD\t" +
                              error + "\t\t\n");
    }
    EXPECT_EQ(list.GetItemText(0, 0), "2");
    EXPECT_EQ(list.GetItemText(0, 1), "b.MXD");
    EXPECT_EQ(list.GetItemText(0, 2), GetErrorText(text, kErrorCsvWrite));
    EXPECT_EQ(list.GetItemText(0, 3), "/d/b.CSV");
    EXPECT_EQ(list.GetItemText(1, 3), "");  // the later one, without a detail, below
    // CheckCancel gives 0 while the finished dialog waits and 1 after the press. The owner stays
    // disabled even then, until the dialog object is destroyed.
    EXPECT_EQ(progress->CheckCancel(), 0);
    plat::PressDialogButton(*progress, IDCANCEL);
    EXPECT_EQ(progress->CheckCancel(), 1);
    EXPECT_FALSE(owner.IsWindowEnabled());
    progress.reset();
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// DoModal blocks until a button is pressed, so the responder does both jobs from inside it: it
// reads the texts and presses. The loop covers the four-button form (first argument 1 of
// SetTexts), the part after it the two-button form (0).
TEST_F(AppTest, OverwriteConfirmationAnswersAndItsTwoButtonForm) {
    struct Case {
        int press;
        INT_PTR result;
    };
    // The results are 0 yes, 1 all, 2 no and 3 cancel. The standard ids map onto these: IDOK
    // counts as yes, while IDCANCEL counts as no, so it skips one file and does not ask to stop
    // the run.
    const Case cases[] = {{kOverwriteYes, 0},    {kOverwriteAll, 1}, {kOverwriteNo, 2},
                          {kOverwriteCancel, 3}, {IDOK, 0},          {IDCANCEL, 2}};
    for (const Case& c : cases) {
        plat::ScopedDialogResponder responder;
        std::string caption, message;
        responder.On(kOverwriteConfirmDlgId, [&](CDialog& dlg) {
            caption = dlg.GetWindowText();
            message = dlg.GetDlgItemText(kOverwriteMessage);
            plat::PressDialogButton(dlg, c.press);
        });
        COverwriteConfirmDlg dialog;
        dialog.SetTexts(1, "チャネル別CSV出力", "\"a.CSV\"\nを上書きします。よろしいですか？");
        EXPECT_EQ(dialog.DoModal(), c.result) << c.press;
        EXPECT_EQ(caption, "チャネル別CSV出力");
        EXPECT_EQ(message, "\"a.CSV\"\nを上書きします。よろしいですか？");
    }
    plat::ScopedDialogResponder responder;
    RECT yes{}, noPlace{}, cancelPlace{};
    // They start as true so that the checks for false fail if the responder never ran.
    bool allShown = true, cancelShown = true;
    responder.On(kOverwriteConfirmDlgId, [&](CDialog& dlg) {
        allShown = dlg.GetDlgItem(kOverwriteAll)->IsWindowVisible();
        cancelShown = dlg.GetDlgItem(kOverwriteCancel)->IsWindowVisible();
        // The places are read while the dialog is open, and GetWindowRect gives a place for the
        // invisible Cancel button too, which is what the No button is compared with.
        dlg.GetDlgItem(kOverwriteYes)->GetWindowRect(&yes);
        dlg.GetDlgItem(kOverwriteNo)->GetWindowRect(&noPlace);
        dlg.GetDlgItem(kOverwriteCancel)->GetWindowRect(&cancelPlace);
        plat::PressDialogButton(dlg, kOverwriteNo);
    });
    COverwriteConfirmDlg two;
    two.SetTexts(0, "ﾊﾞｯﾁ CSV出力", "x");
    EXPECT_EQ(two.DoModal(), 2);
    EXPECT_FALSE(allShown);
    EXPECT_FALSE(cancelShown);
    // Yes stands where No was, No where Cancel was.
    EXPECT_EQ(noPlace.left, cancelPlace.left);
    EXPECT_LT(yes.left, noPlace.left);
    EXPECT_GT(yes.left, 0);
}

// A main T-Y view as the commands see it: group 0 in its settings' first word, a file name
// per channel, and a CSV written per channel except for channel 1, which fails.
class CsvView : public CViewGraph, public CGraphSettingsBlocks {
public:
    CsvView() : CViewGraph("T-Y", 0, 0, 0, 0, nullptr) {}
    std::span<BYTE> GetSettingsRecord() override { return {settings, sizeof settings}; }
    // The commands reach a view through notices. For a name, wParam is the caller's 260-byte
    // buffer and lParam the channel; for a CSV, wParam points to the request and the result is the
    // address of an error record. Other notices get 0.
    intptr_t HandleNotice(const DisplayNotice& notice) override {
        if (notice.code == kNoticeChannelCsvName) {
            std::snprintf(reinterpret_cast<char*>(notice.wParam), 260, "ch%d.CSV",
                          static_cast<int>(notice.lParam));
        } else if (notice.code == kNoticeChannelCsvAll || notice.code == kNoticeChannelCsvRange) {
            const auto* request = reinterpret_cast<const ChannelCsvRequest*>(notice.wParam);
            // Noted before the outcome is set, so `written` lists the channels asked for, the
            // failing channel 1 included.
            written.push_back(request->channel);
            EXPECT_EQ(request->step, 0);
            error.code = request->channel == 1 ? kErrorCsvWrite : 0;
            // The record is a member because the caller reads it after the return; the next
            // request overwrites it.
            return reinterpret_cast<intptr_t>(&error);
        }
        return 0;
    }
    BYTE settings[8] = {};
    std::vector<int> written;
    GraphErrorRecord error;
};

// Workspace 0 with data for channels 0 to 2, a T-Y group of channels 0 to 3 and a CsvView as the
// current view, plus an empty output folder. A test puts files into that folder to decide which
// channels bring up the overwrite question.
class ChannelCsvTest : public AppTest {
protected:
    ChannelCsvTest() {
        CLxDataManager& dm = app.dataManagers[0];
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        // The run saves the open condition first, and stops when it cannot.
        dm.SetViewSet(&app.viewSets[0]);
        dm.SetDataFolder(program.dir.path().c_str());
        dm.SetCondFileName("CSV.MXC");
        mvxtest::BuildMonitorBlock(dm, {Channel(0), Channel(1), Channel(2)});
        TYGroup group;
        InitTYGroup(group);
        group.numOfYChan = 4;
        for (int i = 0; i < 4; ++i) group.yChan[i].channel = i;  // channel 3 has no data
        dm.AddTYGroup(group);
        auto view = std::make_unique<CsvView>();
        // The view set takes over the view below; this pointer only borrows it and is taken before
        // the move empties `view`.
        csv = view.get();
        app.viewSets[0].AddView(std::move(view));
        app.viewSets[0].SetCurrentView(app.viewSets[0].GetViewCount() - 1);
        folder = program.dir.File("out");
        plat::CreateFolder(folder);
    }
    static mvxtest::MonitorChannel Channel(int id) {
        mvxtest::MonitorChannel c;
        c.id = id;
        c.capacity = 10;
        return c;
    }

    CExtApp app;
    CMainFrame frame;
    CsvView* csv = nullptr;
    std::string folder;
};

// Files for channels 0 and 2 exist, channel 1's does not. All, answered for ch0.CSV, has to cover
// ch2.CSV too, so the question comes once.
TEST_F(ChannelCsvTest, OverwriteAllWritesEveryLaterFileAndFailuresAreListed) {
    ASSERT_TRUE(mvxtest::WriteBytes(folder + "/ch0.CSV", "old"));
    ASSERT_TRUE(mvxtest::WriteBytes(folder + "/ch2.CSV", "old"));
    plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
        request.paths = {folder};
        return true;
    });
    plat::ScopedDialogResponder dialogs;
    int asked = 0;
    dialogs.On(kOverwriteConfirmDlgId, [&](CDialog& dlg) {
        ++asked;
        EXPECT_NE(dlg.GetDlgItemText(kOverwriteMessage).find("ch0.CSV\"\nを上書きします。よろしいですか？"),
                  std::string::npos);
        plat::PressDialogButton(dlg, kOverwriteAll);
    });
    FinishPresser presser("チャネル別CSV出力");
    frame.OnDataCsvChannelsAll();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(csv->written, (std::vector<int>{0, 1, 2}));
    // The failure of channel 1 does not end the run. Its row carries 2, the file's place in the
    // run counted from one.
    EXPECT_EQ(presser.rows, (std::vector<std::string>{"2 ch1.CSV"}));
    EXPECT_EQ(app.CSVpath, folder);
}

TEST_F(ChannelCsvTest, NoSkipsOnlyThatFileAndCancelThenYesStopsTheRun) {
    ASSERT_TRUE(mvxtest::WriteBytes(folder + "/ch0.CSV", "old"));
    ASSERT_TRUE(mvxtest::WriteBytes(folder + "/ch2.CSV", "old"));
    plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
        request.paths = {folder};
        return true;
    });
    {
        // The block ends this responder before the second part sets another one for the same
        // dialog.
        plat::ScopedDialogResponder dialogs;
        int asked = 0;
        dialogs.On(kOverwriteConfirmDlgId, [&](CDialog& dlg) {
            ++asked;
            plat::PressDialogButton(dlg, kOverwriteNo);
        });
        FinishPresser presser("チャネル別CSV出力");
        frame.OnDataCsvChannelsRange();
        // Asked for channels 0 and 2, whose files exist, and both are left out. Channel 1 has no
        // file to overwrite, so it is requested without a question.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(csv->written, (std::vector<int>{1}));
    }
    csv->written.clear();
    plat::ScopedDialogResponder dialogs;
    int asked = 0;
    // Cancel does not stop the run by itself: it leads to a message box, and No there brings the
    // overwrite question for the same file back.
    dialogs.On(kOverwriteConfirmDlgId, [&](CDialog& dlg) {
        ++asked;
        plat::PressDialogButton(dlg, kOverwriteCancel);
    });
    // Cancel, No (back to the same question), Cancel, Yes (stop).
    int questions = 0;
    plat::ScopedMessageBoxResponder boxes([&](const plat::ScopedMessageBoxResponder::Box& box) {
        // Boxes with another text get OK and are not counted, so `questions` holds the stop
        // question alone.
        if (box.text != "処理を中止します。よろしいですか？") return IDOK;
        EXPECT_EQ(box.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        return ++questions == 1 ? IDNO : IDYES;
    });
    frame.OnDataCsvChannelsAll();
    // Two rounds, both for ch0.CSV: Cancel and No, then Cancel and Yes. The run stops before the
    // first file, so nothing is written.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(csv->written.empty());
}

TEST_F(ChannelCsvTest, ANonTyViewOrAGroupWithoutDataEndsBeforeTheFolderBrowser) {
    plat::ScopedCommonDialogResponder browse([](plat::CommonDialogRequest&) { return false; });
    csv->settings[0] = 7;  // no such group
    frame.OnDataCsvChannelsAll();
    // Back to the existing group, so that the view type alone is what ends the second run.
    csv->settings[0] = 0;
    csv->SetViewType(1);
    frame.OnDataCsvChannelsAll();
    // The responder keeps the requests it was given; none means that both runs ended before asking
    // for a folder.
    EXPECT_TRUE(browse.asked().empty());
}

}  // namespace
