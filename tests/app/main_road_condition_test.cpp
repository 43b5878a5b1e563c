// Conditions and data from the File menu: the test-code dialog, the condition list, New, Save
// as template and Open data.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cond_list_dlg.h"
#include "app/data_file_list_dlg.h"
#include "app/test_code_dlg.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "data/files/data_file.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/list_ctrl.h"
#include "platform/gui/resources.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

using ConditionCommands = RoadTest;

// The code is set before the dialog runs and its field is disabled, so OK has to give back the
// same code. The kind changes nothing but the label.
TEST_F(ConditionCommands, TheTestCodeDialogShowsTheFixedCodeUnderItsKindsLabel) {
    for (const char* kind : {"MXT", "MXC"}) {
        CTestCodeDlg dialog("追加", kind, 0);
        dialog.SetCode("DEMO");
        std::string label;
        // It starts at true, the value the check below refuses, so a handler that never ran cannot
        // pass for a disabled field.
        bool editable = true;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdTestCodeDlg, [&](CDialog& d) {
            label = d.GetDlgItemText(kIdTestCodeLabel);
            editable = d.GetDlgItem(kIdTestCodeEdit)->IsWindowEnabled() != FALSE;
            EXPECT_EQ(d.GetWindowText(), "追加");
            plat::PressDialogButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(label, std::string(kind) == "MXT" ? "ﾃﾝﾌﾟﾚｰﾄ ｺｰﾄﾞ" : "試験ｺｰﾄﾞ");
        EXPECT_FALSE(editable);
        EXPECT_EQ(dialog.GetCode(), "DEMO");
        EXPECT_EQ(dialog.moduleRebuild, 0);
    }
}

// Of the four conditions written here, the MXC list may hold two: A from the data folder and C
// from its subfolder B. H lies in a folder whose name starts with a dot, and T is a template,
// which only the MXT list shows, from the template folder.
TEST_F(ConditionCommands, TheListHoldsTheFolderAndItsVisibleSubfoldersAndDeletesNoOpenCondition) {
    WriteCondition(dataDir.path(), "A");
    ASSERT_EQ(MakeFolderTree(dataDir.File("B")), 0);
    WriteCondition(dataDir.File("B"), "C");
    ASSERT_EQ(MakeFolderTree(dataDir.File(".hidden")), 0);
    WriteCondition(dataDir.File(".hidden"), "H");
    WriteCondition(templateDir.path(), "T", "MXT");
    OpenCondition("A");
    std::vector<std::pair<std::string, std::string>> rows;
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    dialogs.On(kIdConditionListDlg, [&](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        // The entries are copied because the dialog's own vector is compared only after the modal
        // run.
        rows = list.entries;
        EXPECT_EQ(list.list.GetItemCount(), 2);
        EXPECT_EQ(list.list.GetItemText(1, 0), "C");
        // OK without a row says so; deleting the open condition is refused.
        plat::PressDialogButton(d, IDOK);
        // Row 0 is A, the condition opened above. The refusal is checked twice, by the second box
        // and by A.MXC still being on disk.
        list.SelectRow(0);
        plat::PressDialogButton(d, kIdCondListDelete);
    });
    CConditionListDlg conditions("MXC");
    EXPECT_EQ(conditions.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"A", dataDir.path()},
                                                                      {"C", dataDir.File("B")}}));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "試験条件が選択されていません");
    EXPECT_EQ(boxes.boxes()[1].text, "試験条件は既に開かれています");
    EXPECT_TRUE(plat::FileExists(dataDir.File("A.MXC")));

    // The template list gets a responder of its own under the same dialog id. Its handler
    // overwrites the rows of the first list and presses nothing.
    plat::ScopedDialogResponder templateDialogs;
    templateDialogs.On(kIdConditionListDlg,
                       [&](CDialog& d) { rows = dynamic_cast<CConditionListDlg&>(d).entries; });
    CConditionListDlg templates("MXT");
    templates.DoModal();
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"T", templateDir.path()}}));
}

// The refusal is tested twice with the same command: with nothing open, where the state has to
// stay 0, and with a record open, where names, samples and title have to stay.
TEST_F(ConditionCommands, AConditionWhoseCodeNamesNoFileIsRefusedAndWhatWasOpenStays) {
    WriteCondition(dataDir.path(), "A_B");
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdConditionListDlg, [](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        // The row is searched by name because the second run of this handler finds OPEN in the
        // list next to A_B.
        for (int i = 0; i < static_cast<int>(list.entries.size()); ++i)
            if (list.entries[static_cast<std::size_t>(i)].first == "A_B") list.SelectRow(i);
        plat::PressDialogButton(d, IDOK);
    });
    {
        // The block ends this responder before the second half makes its own, so each half counts
        // its boxes from zero.
        plat::ScopedMessageBoxResponder boxes;
        Command(32791);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "試験コードに \"_\" が含まれています。計測できません");
        EXPECT_EQ(State(), 0);
        EXPECT_EQ(app.FindDataPath, dataDir.path());
    }

    // With a record open, the refusal changes nothing of it.
    ASSERT_TRUE(RecordOneTrigger("OPEN"));
    CLxDataManager& dm = app.dataManagers[0];
    const int state = State();
    const std::string title = frame->GetWindowText();
    ASSERT_GT(dm.GetChanDataCount(), 0);
    // The sample count is kept as a number, since the channel data could be loaded anew by the
    // command. Comparing it afterwards shows that the record in memory was not dropped.
    const int samples = dm.GetChanData(0)->dtCount;
    ASSERT_GT(samples, 0);
    plat::ScopedMessageBoxResponder boxes;
    Command(32791);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "試験コードに \"_\" が含まれています。計測できません");
    EXPECT_EQ(State(), state);
    EXPECT_EQ(dm.GetTestCodeString(), "OPEN");
    EXPECT_EQ(dm.GetCondFileNameString(), "OPEN.MXC");
    EXPECT_EQ(dm.GetDataFolderString(), dataDir.path());
    EXPECT_EQ(dm.GetDataFileNameString(), "OPEN_0000_M000.MXD");
    ASSERT_GT(dm.GetChanDataCount(), 0);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, samples);
    EXPECT_EQ(frame->GetWindowText(), title);
}

// Rows of a data file: its header (the count cut to the rows it holds) and its bytes.
std::string RecordBytes(const std::string& path, DataFileHeader& header) {
    // The header is read through CDataFile and the bytes separately by path, after the file is
    // closed. An empty string stands for both failures, an open that fails and a header that does
    // not read, so callers only test for empty.
    CDataFile file;
    if (file.Open(path.c_str(), "rb") == nullptr) return {};
    const int read = file.ReadHeader(header);
    file.Close();
    return read == 0 ? mvxtest::ReadBytes(path) : std::string{};
}

TEST_F(ConditionCommands, ARecordCutShortOpensWithItsRowsAndTheStatusBarSaysSoOnce) {
    ASSERT_TRUE(RecordOneTrigger("CUT"));
    const std::string path = dataDir.File("CUT_0000_M000.MXD");
    DataFileHeader header;
    const std::string whole = RecordBytes(path, header);
    ASSERT_FALSE(whole.empty());
    // Half of the rows stay. With 100 rows, 50 are kept and the file is cut to the offset of the
    // first row plus 50 row sizes plus 1 byte. The extra byte belongs to an incomplete row, which
    // must not be counted.
    const int kept = header.dataCount / 2;
    ASSERT_GT(kept, 0);
    // The offset depends on the number of channels, so it is computed from the header that was
    // read and not written as a constant.
    const std::int64_t firstRow = CDataFile::FirstRowOffset(header.numOfChannel);
    // Half the rows and a byte of the next.
    ASSERT_TRUE(mvxtest::WriteBytes(
        path, whole.substr(0, static_cast<std::size_t>(firstRow + kept * header.RowSize() + 1))));

    // These fields are the answer of the data-file list for command 57601. They stay set, so the
    // later commands of this test open the same path again with changed contents.
    frame->listAnswer = true;
    frame->listFolder = dataDir.path();
    frame->listName = "CUT_0000_M000.MXD";
    plat::ScopedMessageBoxResponder boxes;
    Command(57601);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    CLxDataManager& dm = app.dataManagers[0];
    ASSERT_NE(State() & kStateDataOpen, 0);
    ASSERT_GT(dm.GetChanDataCount(), 0);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, kept);
    const std::string note = "データファイルがヘッダーより短いため、" + std::to_string(header.dataCount) +
                             "行のうち" + std::to_string(kept) + "行を読み込みました";
    // The note names both counts, the rows promised by the header and the rows read, and goes to
    // the first pane of the status bar. No box is shown for it.
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), note);

    // The whole record again: the note of the cut one goes.
    ASSERT_TRUE(mvxtest::WriteBytes(path, whole));
    // Opening the whole record has to put the standing text back into the pane, or the note would
    // be taken to speak of this record too.
    Command(57601);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dm.GetChanData(0)->dtCount, header.dataCount);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), plat::LoadString(57345));

    // A header cut short is still refused with the open error.
    ASSERT_TRUE(mvxtest::WriteBytes(path, whole.substr(0, static_cast<std::size_t>(firstRow - 1))));
    // The file now ends one byte before the first row. Not even the part in front of the rows is
    // complete, so this is an error and not a shortened record.
    Command(57601);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("データファイルの読込みに失敗しました"), std::string::npos)
        << boxes.boxes()[0].text;
}

// A resampled-data file of the record that does not read is passed over by the open, which
// says so with its path once: painting the window again says nothing more, the next open of the
// record says it again.
TEST_F(ConditionCommands, ADamagedResampledFileIsNamedOnceByTheOpen) {
    // The bad file carries the record's code and number, so the open finds it as belonging to the
    // record. The data file itself is intact, which is why the data have to be open in spite of
    // the box.
    ASSERT_TRUE(RecordOneTrigger("RSM"));
    const std::string damaged = dataDir.File("RSM_0000_R001.MXR");
    ASSERT_TRUE(mvxtest::WriteBytes(damaged, "not a record"));
    frame->listAnswer = true;
    frame->listFolder = dataDir.path();
    frame->listName = "RSM_0000_M000.MXD";
    const std::string said = "リサンプリングファイルの読込みに失敗しました\n[ " + damaged + " ]";
    plat::ScopedMessageBoxResponder boxes;
    Command(57601);
    ASSERT_NE(State() & kStateDataOpen, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, said);
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    // Painting twice would bring further boxes if the drawing tried the bad file again, so the
    // count has to stay at 1.
    PaintNow();
    PaintNow();
    EXPECT_EQ(boxes.boxes().size(), 1u);
    Command(57601);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, said);
}

// The record `gone` deleted, and the delete notice beside the settings naming it, as another
// copy of the program leaves them.
void DeleteRecordElsewhere(const CMvxApp& app, RoadFrame& frame, const std::string& gone) {
    // A failed assertion in this helper ends only the helper. The tests therefore call it inside
    // ASSERT_NO_FATAL_FAILURE, which ends the test as well.
    ASSERT_TRUE(plat::DeleteFile(gone.c_str()));
    char folder[MAX_PATH] = {};
    GetFolderOfPath(folder, app.iniPath);
    ASSERT_TRUE(mvxtest::WriteBytes(std::string(folder) + "/TrigDelete.txt", gone + "\n"));
    // With the remembered time at zero, the notice just written is not taken for one the frame has
    // already dealt with.
    frame.m_tTrigFileTime = 0;
}

TEST_F(ConditionCommands, ARecordDeletedElsewhereIsFollowedAndTheWorkspaceForgetsItsAnalyses) {
    ASSERT_TRUE(RecordOneTrigger("DEL"));
    // An analysis is entered under 7 so that there is something to forget; a negative result of
    // FindCondition below means it is no longer there.
    app.currentAnalysisManager->NewCondition(7);
    ASSERT_NO_FATAL_FAILURE(DeleteRecordElsewhere(app, *frame, dataDir.File("DEL_0000_M000.MXD")));
    plat::ScopedMessageBoxResponder boxes;
    // SendMessage returns only after the handler has run, so the state can be checked on the next
    // line without pumping messages.
    frame->SendMessage(0x42C);
    // No record of the code is left: the condition is open again, and no analysis survives.
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_LT(app.currentAnalysisManager->FindCondition(7), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

// When that open fails too, the box says why and the record stays open as it was.
TEST_F(ConditionCommands, FollowingADeletedRecordIntoAConditionThatDoesNotOpenSaysSo) {
    ASSERT_TRUE(RecordOneTrigger("DEL"));
    CLxDataManager& dm = app.dataManagers[0];
    const std::string folder = dm.GetDataFolderString();
    // The condition file is damaged while the record is open. Following the deletion leads to an
    // open of this file, which then fails.
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("DEL.MXC"), "damaged"));
    ASSERT_NO_FATAL_FAILURE(DeleteRecordElsewhere(app, *frame, dataDir.File("DEL_0000_M000.MXD")));
    plat::ScopedMessageBoxResponder boxes;
    frame->SendMessage(0x42C);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(dataDir.File("DEL.MXC")), std::string::npos)
        << boxes.boxes()[0].text;
    // Both bits still stand although the data file is gone from disk. The names checked below have
    // to match too, so a failed open must not leave the manager half changed.
    EXPECT_EQ(State(), kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(dm.GetDataFolderString(), folder);
    EXPECT_EQ(dm.GetCondFileNameString(), "DEL.MXC");
    EXPECT_EQ(dm.GetDataFileNameString(), "DEL_0000_M000.MXD");
}

// Three ways lead to the same refusal: New from the menu, and Copy and New in the condition list.
// None of them may reach the editor or touch DEMO.MXC, which is compared byte for byte.
TEST_F(ConditionCommands, NewAndCopyNeverReplaceAConditionWhoseDataExist) {
    WriteCondition(dataDir.path(), "DEMO");
    WriteCondition(dataDir.path(), "A");
    const std::string before = mvxtest::ReadBytes(dataDir.File("DEMO.MXC"));
    // One byte is enough, as the refusal goes by the existence of a data file under the code and
    // not by its contents. Its number is 0001, so a check for the first record alone would miss
    // it.
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("DEMO_0001_M000.MXD"), "x"));
    plat::ScopedMessageBoxResponder boxes;
    Command(32913);
    EXPECT_EQ(frame->editorRuns, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "既存の試験コードは指定できません");
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));

    // OK is pressed without typing a code, so the code the dialog offers is used, and it is
    // refused each time.
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdTestCodeDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kIdConditionListDlg, [](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        // Copy needs a selected row as its source. It is A, whose own code has no data, so the
        // refusal must come from the target code.
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (list.entries[row].first == "A") list.SelectRow(row);
        plat::PressDialogButton(d, kIdCondListCopy);
        plat::PressDialogButton(d, kIdCondListNew);
    });
    CConditionListDlg list("MXC");
    list.DoModal();
    // The responder has been counting since the menu command: one box from there, and one each for
    // Copy and New.
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[1].text, "既存の試験コードは指定できません");
    EXPECT_EQ(boxes.boxes()[2].text, "既存の試験コードは指定できません");
    EXPECT_EQ(frame->editorRuns, 0);
    EXPECT_EQ(mvxtest::ReadBytes(dataDir.File("DEMO.MXC")), before);
}

TEST_F(ConditionCommands, NewAsksBeforeOverwritingAndOpensWhatItSaved) {
    WriteCondition(dataDir.path(), "DEMO");
    const std::string before = mvxtest::ReadBytes(dataDir.File("DEMO.MXC"));
    plat::ScopedMessageBoxResponder boxes;
    // The answer no has to stop the command before the editor, so the run count and the state stay
    // at 0.
    boxes.Push(IDNO);
    Command(32913);
    EXPECT_EQ(frame->editorRuns, 0);
    EXPECT_EQ(State(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "\"" + dataDir.File("DEMO.MXC") + "\" を上書きします。よろしいですか？");

    // The same responder goes on, so the box count rises from 1 to 2 with the second question.
    boxes.Push(IDYES);
    Command(32913);
    EXPECT_EQ(frame->editorRuns, 1);
    EXPECT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(app.dataManagers[0].GetCondFileNameString(), "DEMO.MXC");
    EXPECT_EQ(app.dataManagers[0].GetDataFolderString(), dataDir.path());
    // The bytes have to differ now, which shows that the yes really replaced the file and did not
    // just open the old one.
    EXPECT_NE(mvxtest::ReadBytes(dataDir.File("DEMO.MXC")), before);
}

// Both lists read the folder in FindDataPath. A folder that does not exist counts as empty, while
// a plain file in its place is a read failure that each list reports with its own box.
TEST_F(ConditionCommands, AFolderTheListsCannotReadIsNamedAMissingOneGivesAnEmptyList) {
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("file"), "x"));
    struct Case {
        std::string folder;
        bool told;
    };
    const Case cases[] = {{dataDir.File("missing"), false}, {dataDir.File("file"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        app.FindDataPath = c.folder;
        // Both counts start at -1, so the 0 expected below also proves that each dialog opened.
        int conditionRows = -1;
        int dataRows = -1;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdConditionListDlg,
                   [&](CDialog& d) { conditionRows = dynamic_cast<CConditionListDlg&>(d).GetRowCount(); });
        dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
            dataRows = dynamic_cast<CListCtrl*>(d.GetDlgItem(kDfFileList))->GetItemCount();
        });
        plat::ScopedMessageBoxResponder boxes;
        CConditionListDlg conditions("MXC");
        conditions.DoModal();
        CDataFileListDlg files(1, 0, 0, 0, "", "", "", nullptr);
        files.DoModal();
        EXPECT_EQ(conditionRows, 0);
        EXPECT_EQ(dataRows, 0);
        if (!c.told) {
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        // The condition list runs before the data-file list, so box 0 belongs to the first and box
        // 1 to the second. The style checks below rely on this order.
        ASSERT_EQ(boxes.boxes().size(), 2u);
        for (const auto& box : boxes.boxes()) {
            EXPECT_EQ(box.text, "フォルダの読込みに失敗しました\n[ " + c.folder + " ]");
            EXPECT_EQ(box.caption, "Marovex LX Pelo");
        }
        // A failure in the condition list, a warning in the data-file list, as their other texts.
        EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(boxes.boxes()[1].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    }
}

TEST_F(ConditionCommands, AFailedWriteBackOfTheConditionAtExitIsShownWhileTheWindowStands) {
    OpenCondition("EX");
    // A folder in the condition file's place: it exists, and no file can replace it.
    const std::string path = dataDir.File("EX.MXC");
    // The file is removed and a folder made under its name, so the write-back at exit fails
    // although the path exists.
    ASSERT_TRUE(plat::DeleteFile(path));
    ASSERT_EQ(MakeFolderTree(path), 0);
    std::vector<bool> windowStood;
    // The callback answers the boxes for which no answer is queued. The exit question takes the
    // pushed yes, so only the failure box gets here and windowStood ends up with a single entry.
    plat::ScopedMessageBoxResponder boxes([&](const plat::ScopedMessageBoxResponder::Box&) {
        windowStood.push_back(frame->m_hWnd != nullptr && frame->IsWindowVisible());
        return IDOK;
    });
    boxes.Push(IDYES);  // the exit question
    Command(57665);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "試験条件の書込みに失敗しました\n[ " + path + " ]");
    EXPECT_EQ(windowStood, std::vector<bool>{true});
    // The failed write-back is reported but does not hold up the exit: the window is gone after
    // the command.
    EXPECT_EQ(frame->m_hWnd, nullptr);
    // The exit's own write-back does not run it again.
    app.WriteBackConditionAtExit(nullptr);
    // The count is still 2, so the write-back called directly above neither tried again nor showed
    // another box.
    EXPECT_EQ(boxes.boxes().size(), 2u);
    EXPECT_TRUE(plat::FolderExists(path));
}

TEST_F(ConditionCommands, AFailedDataOpenLeavesTheRecordOpenAndQuittingLeavesTheConditionFile) {
    ASSERT_TRUE(RecordOneTrigger("DEMO"));
    CLxDataManager& dm = app.dataManagers[0];
    ASSERT_EQ(dm.GetDataFileNameString(), "DEMO_0000_M000.MXD");
    const std::string condition = dataDir.File("DEMO.MXC");
    const std::string before = mvxtest::ReadBytes(condition);
    // A record of the same condition whose only data file is damaged.
    const std::string damaged = dataDir.File("DEMO_0001_M000.MXD");
    // The first 100 bytes of a good record make a file that exists but does not read. The failure
    // thus comes from the contents and not from a missing file.
    ASSERT_TRUE(
        mvxtest::WriteBytes(damaged, mvxtest::ReadBytes(dataDir.File("DEMO_0000_M000.MXD")).substr(0, 100)));
    // Views, current view and channels are noted before the attempt. The failed open has to leave
    // all three as they were, along with the names and the data-open bit.
    const int views = app.currentViewSet->GetViewCount();
    const int current = app.currentViewSet->GetCurrentIndex();
    const int channels = dm.GetChanDataCount();

    plat::ScopedMessageBoxResponder boxes;
    EXPECT_FALSE(frame->OpenDataFile(damaged.c_str()));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileRead);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorDataFileRead, dm.GetErrorInfo()->detail));
    EXPECT_EQ(dm.GetDataFileNameString(), "DEMO_0000_M000.MXD");
    EXPECT_EQ(dm.GetDataFolderString(), app.dataManagers[0].GetDataFolderString());
    EXPECT_NE(State() & kStateDataOpen, 0);
    EXPECT_EQ(dm.GetChanDataCount(), channels);
    EXPECT_EQ(app.currentViewSet->GetViewCount(), views);
    EXPECT_EQ(app.currentViewSet->GetCurrentIndex(), current);

    // Nothing changed, so quitting writes nothing back.
    boxes.Push(IDYES);
    Command(57665);
    EXPECT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(frame->m_hWnd, nullptr);
    EXPECT_EQ(mvxtest::ReadBytes(condition), before);
}

// The other copy of the program on the same folder is a second data manager with a view set
// of its own in this process: it changes DEMO.MXC and saves while this one runs.
class TwoCopies : public RoadTest {
protected:
    // DEMO.MXC read by a data manager and view set of their own.
    bool ReadDemo(CLxDataManager& dm, CViewSet& views) {
        // The caller's view set is prepared and handed over before the open. It has to outlive the
        // manager, which is why the caller declares it first.
        app.InitViewSet(&views);
        dm.SetViewSet(&views);
        dm.SetDataFolder(dataDir.path().c_str());
        dm.SetCondFileName("DEMO.MXC");
        return dm.OpenCondition() == 0;
    }
    void SaveChangeFromOtherCopy(const char* name) {
        CViewSet views;
        CLxDataManager other;
        ASSERT_TRUE(ReadDemo(other, views));
        // Renaming its T-Y group stands for any change of the other copy: it lands in the file.
        ASSERT_NE(other.GetTYGroup(0), nullptr);
        // The size limits the copy to the name field, so a longer name is cut and still ends with
        // a zero.
        std::snprintf(other.GetTYGroup(0)->name, sizeof other.GetTYGroup(0)->name, "%s", name);
        ASSERT_EQ(other.SaveOpenCondition(), 0);
    }
    // Looked up in the file's bytes, which hold the group names as they are.
    bool FileHas(const char* name) {
        return mvxtest::ReadBytes(dataDir.File("DEMO.MXC")).find(name) != std::string::npos;
    }
};

// The condition is opened before the other copy saves, so memory holds the older version. Writing
// it back without a change of its own would wipe out OTHER.
TEST_F(TwoCopies, QuittingWithoutChangesKeepsWhatTheOtherCopySaved) {
    OpenCondition("DEMO");
    SaveChangeFromOtherCopy("OTHER");
    ASSERT_TRUE(FileHas("OTHER"));
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(57665);
    EXPECT_EQ(boxes.boxes().size(), 1u);  // the exit question only
    EXPECT_TRUE(FileHas("OTHER"));
}

TEST_F(TwoCopies, QuittingWithChangesAsksAndNoKeepsTheOtherCopysFile) {
    OpenCondition("DEMO");
    SaveChangeFromOtherCopy("OTHER");
    // The name is changed in memory only, after the other copy has saved. Now both sides have a
    // change, which is the case that needs the second question.
    std::snprintf(app.dataManagers[0].GetTYGroup(0)->name, 61, "%s", "MINE");
    plat::ScopedMessageBoxResponder boxes;
    // The answers are used in the order they were pushed: yes to the exit, then no to overwriting.
    boxes.Push(IDYES);
    boxes.Push(IDNO);
    Command(57665);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text,
              dataDir.File("DEMO.MXC") + " は他のプログラムで変更されています。上書きしますか?");
    EXPECT_EQ(boxes.boxes()[1].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(FileHas("OTHER"));
    EXPECT_FALSE(FileHas("MINE"));
}

// The editor of an existing condition, from the condition list and from the Measurement menu,
// while the other copy saves DEMO.MXC: the answer that keeps the other copy's file closes the
// editor with nothing written and no box, as File > New does.
TEST_F(TwoCopies, KeepingTheOtherCopysFileClosesTheEditorWithNothingWritten) {
    // This test has to reach the editor dialog itself, since its handler below changes a field and
    // presses OK there.
    frame->realEditor = true;
    WriteCondition(dataDir.path(), "DEMO");
    std::string saved;
    bool ended = false;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kTestCondDlgId, [&](CDialog& editor) {
        // The other copy saves while the editor is open, after the condition was read for editing.
        // The bytes are noted right afterwards, as the state that the answer no has to keep.
        SaveChangeFromOtherCopy("OTHER");
        saved = mvxtest::ReadBytes(dataDir.File("DEMO.MXC"));
        // The changed field gives OK something to write. The 250 is also looked for at the end,
        // where it must not be in the open condition.
        static_cast<CLxTestCondDlg&>(editor).GetPage(kTabMeasurement)->SetDlgItemText(kMeasRedrawEdit, "250");
        plat::PressDialogButton(editor, IDOK);
        ended = editor.HasEnded();
    });
    dialogs.On(kIdConditionListDlg, [](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (list.entries[static_cast<std::size_t>(row)].first == "DEMO") list.SelectRow(row);
        plat::PressDialogButton(d, kIdCondListEdit);
    });
    // Each way gets a fresh responder and ended set back to false, so a result of the first run
    // cannot stand in for the second. The trace names the way in a failure message.
    const auto run = [&](const char* way, UINT command) {
        SCOPED_TRACE(way);
        ended = false;
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDNO);
        Command(command);
        EXPECT_TRUE(ended);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text,
                  dataDir.File("DEMO.MXC") + " は他のプログラムで変更されています。上書きしますか?");
        EXPECT_TRUE(mvxtest::ReadBytes(dataDir.File("DEMO.MXC")) == saved);
    };
    // The first way starts with nothing open and reaches DEMO through its row in the list. The
    // second needs DEMO open, hence the call between them.
    run("the list's 編集", kCmdOpenTestCondition);
    OpenCondition("DEMO");
    run("計測 > 試験条件", kCmdTestCondition);
    // What is open is read back from the file that was kept.
    EXPECT_STREQ(app.dataManagers[0].GetTYGroup(0)->name, "OTHER");
    // The unary plus passes the member's value instead of a reference to the member.
    EXPECT_NE(+app.dataManagers[0].GetLxMeasCond()->redrawCycle, 250);
}

TEST_F(TwoCopies, KeepingTheOtherCopysFileAtMonitorStartStartsNothingAndSaysNothingMore) {
    OpenCondition("DEMO");
    SaveChangeFromOtherCopy("OTHER");
    std::snprintf(app.dataManagers[0].GetTYGroup(0)->name, 61, "%s", "MINE");
    // An error of an earlier command still stands in the record.
    app.dataManagers[0].SetError(kErrorDataFileRead, "earlier");
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    Command(kCmdMonitorStart);
    ASSERT_EQ(boxes.boxes().size(), 1u);  // the question only, no error box after it
    EXPECT_EQ(boxes.boxes()[0].text,
              dataDir.File("DEMO.MXC") + " は他のプログラムで変更されています。上書きしますか?");
    EXPECT_EQ(app.dataManagers[0].GetStateFlags() & kStateMonitoring, 0);
    EXPECT_TRUE(FileHas("OTHER"));
    EXPECT_FALSE(FileHas("MINE"));
}

TEST_F(ConditionCommands, AFailedSaveOfNewIsReportedAndTheOpenConditionStays) {
    OpenCondition("A");
    // The data folder lies below a file: nothing can be made there.
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("file"), "x"));
    // The folder now points below a plain file, so saving DEMO there has to fail, while A stays
    // open under its name.
    app.dataManagers[0].SetDataFolder(dataDir.File("file/sub").c_str());
    app.dataManagers[0].SetCondFileName("A.MXC");
    plat::ScopedMessageBoxResponder boxes;
    Command(32913);
    // The editor did run, so the one box comes from the save after it and not from a refusal
    // before it.
    EXPECT_EQ(frame->editorRuns, 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(app.dataManagers[0].GetCondFileNameString(), "A.MXC");
    EXPECT_EQ(State(), kStateConditionOpen);
}

TEST_F(ConditionCommands, SaveAsTemplateWritesDemoAndReopensItAsTheTemplate) {
    plat::ScopedMessageBoxResponder boxes;
    // With nothing open the command writes no template and shows no box. The empty check after the
    // second run covers both runs.
    Command(32795);
    EXPECT_FALSE(plat::FileExists(templateDir.File("DEMO.MXT")));
    OpenCondition("A");
    Command(32795);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_TRUE(plat::FileExists(templateDir.File("DEMO.MXT")));
    CLxDataManager& dm = app.dataManagers[0];
    // After saving, the open condition is the template: extension, name and folder all have to
    // point to it, or later saves would still go to A.
    EXPECT_EQ(dm.GetCondFileExtString(), "MXT");
    EXPECT_EQ(dm.GetCondFileNameString(), "DEMO.MXT");
    EXPECT_EQ(dm.GetDataFolderString(), templateDir.path());
    EXPECT_EQ(State(), kStateConditionOpen);
    const int channels = dm.GetLxMeasCond()->numOfMchannel;
    // The channel count shows that the template was read back with its contents and not just
    // named.
    EXPECT_EQ(channels, 8);
}

TEST_F(ConditionCommands, OpenDataCancelledChangesNothingAFailureShowsTheErrorAndOkShowsTheFirstView) {
    OpenCondition("A");
    plat::ScopedMessageBoxResponder boxes;
    // The list's answer has not been set yet, which counts as cancelled: no box, and the state
    // stays as it was.
    Command(57601);
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_TRUE(boxes.boxes().empty());

    frame->listAnswer = true;
    frame->listFolder = dataDir.path();
    // No such file exists yet, so this open fails. The same answer serves again at the end, once
    // the recording has created a file of that name.
    frame->listName = "A_0000_M000.MXD";
    Command(57601);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // Only an error being present is checked, and not a particular code.
    ErrorInfo error = *app.dataManagers[0].GetErrorInfo();
    EXPECT_NE(error.code, 0);
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(State() & kStateDataOpen, 0);

    ASSERT_TRUE(RecordOneTrigger("A"));
    ASSERT_TRUE(plat::FileExists(dataDir.File("A_0000_M000.MXD")));
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File("A_0000_M000.MXD").c_str()));
    CViewSet& views = app.viewSets[0];
    ASSERT_GT(views.GetViewCount(), 1);
    // The second view is made current first. Otherwise index 0 after the open would prove nothing,
    // as it could have been 0 all along.
    views.SetCurrentView(1);
    Command(57601);
    // The one box is still that of the failed open, so the successful one added none.
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(State() & kStateDataOpen, 0);
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), "A_0000_M000.MXD");
    EXPECT_EQ(views.GetCurrentIndex(), 0);
}

}  // namespace
