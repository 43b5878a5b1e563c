// File > DOVErad export and import through the real frame on a recorded file, the choice of
// the condition an import goes into, the progress dialog as the file work sees it, and the
// condition list's import of a header.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/batch_progress_dlg.h"
#include "app/cond_list_dlg.h"
#include "app/dove_progress_link.h"
#include "app/test_code_dlg.h"
#include "condition/teds_dlg.h"
#include "data/files/data_file.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "file_dialog_answers.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "progress_presser.h"
#include "recorder/lx01.h"
#include "res/data_file_list_dialog.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// The channel count and the raw counts of a data file, frame by frame.
std::vector<std::uint16_t> RawCounts(const std::string& path, int& channels) {
    // Leaves channels at 0 and returns an empty vector when the file does not open, its header
    // cannot be read or the header names no channel. Two unreadable files would therefore compare
    // equal, so a caller has to rule out an empty result before comparing.
    CDataFile file;
    std::vector<std::uint16_t> rows;
    channels = 0;
    if (!file.Open(path.c_str(), "rb")) return rows;
    DataFileHeader header;
    if (file.ReadHeader(header) == 0 && header.numOfChannel > 0) {
        channels = header.numOfChannel;
        // One element per channel and row, in file order. The read length is in bytes, two per
        // count: 100 rows of 4 channels make 400 elements and an 800-byte read, which fits only
        // while every channel stores 16-bit samples.
        rows.resize(static_cast<std::size_t>(header.dataCount) * static_cast<std::size_t>(channels));
        file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()) * 2);
    }
    file.Close();
    return rows;
}

// The file dialogs are told apart by title alone, so these strings are the keys for the prepared
// answers and also what the tests compare to check the order of the questions.
constexpr const char* kConditionTitle = "試験条件の選択／新規作成";
constexpr const char* kNewFromHeaderTitle = "試験条件作成DOVEradを開く";
constexpr const char* kHeadersTitle = "インポートするDOVEradの選択";

using DoveCommands = RoadTest;

// Goes round the whole way: record, export to .hdr and .dat, then import that pair under another
// test code into another folder. The two MXD files are compared count by count at the end.
TEST_F(DoveCommands, ARecordedFileExportedAndImportedIntoAFreshFolderKeepsEveryRawCount) {
    ASSERT_TRUE(RecordOneTrigger("EXP"));
    CLxDataManager& dm = app.dataManagers[0];
    ASSERT_EQ(dm.GetDataFileNameString(), "EXP_0000_M000.MXD");
    const std::string recorded = dataDir.File("EXP_0000_M000.MXD");

    {
        plat::ScopedDialogResponder dialogs;
        std::string listFolder;
        dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
            // The dialog's text is copied to a local here because the check on it runs after
            // Command has returned and the dialog is finished.
            listFolder = d.GetDlgItemText(kDfFolderEdit);
            EXPECT_EQ(d.GetDlgItemText(IDOK), "実行(&E)");
            plat::PressDialogButton(d, kDfSelectAllButton);
            plat::PressDialogButton(d, IDOK);
        });
        plat::ScopedMessageBoxResponder boxes;
        // The responders and the presser have to exist before Command, since the whole export, its
        // list dialog and its progress dialog run inside that one call.
        FinishPresser presser("DOVErad ｴｸｽﾎﾟｰﾄ");
        Command(32901);
        EXPECT_EQ(listFolder, dataDir.path());
        EXPECT_TRUE(presser.pressed);
        EXPECT_TRUE(presser.rows.empty());
        EXPECT_EQ(presser.finishText, "終了(&F)");
        EXPECT_TRUE(boxes.boxes().empty());
    }
    EXPECT_TRUE(plat::FileExists(dataDir.File("EXP_0000_M000.hdr")));
    EXPECT_TRUE(plat::FileExists(dataDir.File("EXP_0000_M000.dat")));
    // The foreground keeps its file; the background workspace is empty again.
    EXPECT_EQ(app.currentDataManager, &app.dataManagers[0]);
    EXPECT_EQ(dm.GetDataFileNameString(), "EXP_0000_M000.MXD");
    EXPECT_EQ(State(), kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(app.dataManagers[1].GetStateFlags(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());

    mvxtest::TempDir fresh;
    FileDialogs files;
    files.On(kConditionTitle, {fresh.File("IMP.MXC")});
    // The same header is answered twice for different purposes: here it supplies the new
    // condition, and in the next answer it is the recording to import.
    files.On(kNewFromHeaderTitle, {dataDir.File("EXP_0000_M000.hdr")});
    files.On(kHeadersTitle, {dataDir.File("EXP_0000_M000.hdr")});
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("DOVErad ｲﾝﾎﾟｰﾄ");
    Command(32888);
    EXPECT_EQ(files.titles, (std::vector<std::string>{kConditionTitle, kNewFromHeaderTitle, kHeadersTitle}));
    EXPECT_TRUE(presser.rows.empty());
    // The streamed text is evaluated only when the assertion fails, and then box 0 exists.
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_TRUE(plat::FileExists(fresh.File("IMP.MXC")));
    // Element 0 ends one past the last trigger number used: the single import took number 0, so it
    // is 1 here. The test with three headers ends at 3 although one of them fails.
    EXPECT_EQ(frame->m_doveImportFlags[0], 1);
    EXPECT_EQ(frame->m_doveImportFlags[1], 1);

    // The foreground opened the new condition with the imported file.
    EXPECT_EQ(State(), kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(dm.GetDataFolderString(), fresh.path());
    EXPECT_EQ(dm.GetTestCodeString(), "IMP");
    EXPECT_EQ(dm.GetDataFileNameString(), "IMP_0000_M000.MXD");
    int recordedChannels = 0;
    int importedChannels = 0;
    const std::vector<std::uint16_t> before = RawCounts(recorded, recordedChannels);
    const std::vector<std::uint16_t> after = RawCounts(fresh.File("IMP_0000_M000.MXD"), importedChannels);
    // Without this, two files that both failed to read would give equal empty vectors and the
    // comparison below would pass for nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(importedChannels, recordedChannels);
    EXPECT_EQ(after, before);
}

std::string SimulatorHeader() {
    CLX01 recorder;
    // One byte more than the stated header size leaves room for the terminating zero. The string
    // is then cut at the first zero, so the files written from it hold the header text without
    // padding.
    std::string header(static_cast<std::size_t>(recorder.GetHeaderSize()) + 1, '\0');
    recorder.GetHeader(header.data(), static_cast<std::int32_t>(header.size()));
    header.resize(std::strlen(header.c_str()));
    return header;
}

// Header b gets no data file and so must fail, while a and c succeed. The three headers take
// trigger numbers 0, 1 and 2 whatever their outcome, which leaves a gap at 0001 instead of moving
// the last file down.
TEST_F(DoveCommands, AFailedHeaderIsListedUsesUpItsNumberAndTheFirstImportedFileOpens) {
    mvxtest::TempDir source;
    mvxtest::TempDir fresh;
    for (const char* title : {"a", "b", "c"}) {
        ASSERT_TRUE(mvxtest::WriteBytes(source.File(std::string(title) + ".hdr"), SimulatorHeader()));
        if (std::string(title) != "b") {
            // The data file ends in .DAT here, whereas the export above wrote .dat. Both spellings
            // have to be found beside the header.
            ASSERT_TRUE(
                mvxtest::WriteBytes(source.File(std::string(title) + ".DAT"), std::string(160, '\x01')));
        }
    }
    FileDialogs files;
    files.On(kConditionTitle, {fresh.File("T5.MXC")});
    files.On(kNewFromHeaderTitle, {source.File("a.hdr")});
    files.On(kHeadersTitle, {source.File("c.hdr"), source.File("b.hdr"), source.File("a.hdr")});
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("DOVErad ｲﾝﾎﾟｰﾄ");
    Command(32888);
    EXPECT_TRUE(presser.pressed);
    // The number in the error row counts headers from 1, while trigger numbers count from 0: the
    // second header is listed as 2 and its missing file would have been T5_0001.
    EXPECT_EQ(presser.rows, (std::vector<std::string>{"2 " + source.File("b.hdr")}));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(plat::FileExists(fresh.File("T5_0000_M000.MXD")));
    EXPECT_FALSE(plat::FileExists(fresh.File("T5_0001_M000.MXD")));
    EXPECT_TRUE(plat::FileExists(fresh.File("T5_0002_M000.MXD")));
    EXPECT_EQ(frame->m_doveImportFlags[0], 3);
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), "T5_0000_M000.MXD");
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// The file written does not open in the foreground: the box says why, and the condition that
// was open stays open in its own folder. The import itself stands.
TEST_F(DoveCommands, AnImportedFileThatDoesNotOpenLeavesTheForegroundConditionInItsFolder) {
    OpenCondition("ORG");
    CLxDataManager& dm = app.dataManagers[0];
    mvxtest::TempDir source;
    mvxtest::TempDir fresh;
    ASSERT_TRUE(mvxtest::WriteBytes(source.File("a.hdr"), SimulatorHeader()));
    ASSERT_TRUE(mvxtest::WriteBytes(source.File("a.DAT"), std::string(160, '\x01')));
    const std::string imported = fresh.File("IMP_0000_M000.MXD");
    FileDialogs files;
    files.On(kConditionTitle, {fresh.File("IMP.MXC")});
    files.On(kNewFromHeaderTitle, {source.File("a.hdr")});
    files.On(kHeadersTitle, {source.File("a.hdr")});
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("DOVErad ｲﾝﾎﾟｰﾄ");
    // This runs after the import has written its file and before the progress dialog is finished,
    // so the import reports no error. Cutting the file to one byte then makes the frame's attempt
    // to open it fail.
    presser.beforeFinish = [&] { EXPECT_TRUE(mvxtest::WriteBytes(imported, "x")); };
    Command(32888);
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(presser.rows.empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The style also carries the button bits, so the icon is masked out before it is compared.
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_NE(boxes.boxes()[0].text.find(imported), std::string::npos) << boxes.boxes()[0].text;
    // The import had pointed at the other folder and code, so folder, test code and condition name
    // are each checked to be those of ORG again.
    EXPECT_EQ(dm.GetDataFolderString(), dataDir.path());
    EXPECT_EQ(dm.GetTestCodeString(), "ORG");
    EXPECT_EQ(dm.GetCondFileNameString(), "ORG.MXC");
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_TRUE(plat::FileExists(fresh.File("IMP.MXC")));
}

// Another copy of the program writes the number the import chose before the import gets to it:
// the header is listed as refused because the data file exists, and that file stays.
TEST_F(DoveCommands, AHeaderWhoseDataFileExistsMeanwhileIsListedAsSuchAndReplacesNothing) {
    mvxtest::TempDir source;
    mvxtest::TempDir fresh;
    ASSERT_TRUE(mvxtest::WriteBytes(source.File("a.hdr"), SimulatorHeader()));
    ASSERT_TRUE(mvxtest::WriteBytes(source.File("a.DAT"), std::string(160, '\x01')));
    const std::string taken = fresh.File("T6_0000_M000.MXD");
    // A function answers these dialogs, because the competing file has to appear at one exact
    // moment: while the headers are being chosen. The number 0 is settled by then, as the flag
    // shows; a file written earlier would have been counted when the number was picked.
    plat::ScopedCommonDialogResponder files([&](plat::CommonDialogRequest& request) {
        if (request.title == kConditionTitle) {
            request.paths = {fresh.File("T6.MXC")};
        } else if (request.title == kNewFromHeaderTitle) {
            request.paths = {source.File("a.hdr")};
        } else if (request.title == kHeadersTitle) {
            EXPECT_EQ(frame->m_doveImportFlags[0], 0);
            EXPECT_TRUE(mvxtest::WriteBytes(taken, "other copy"));
            request.paths = {source.File("a.hdr")};
        } else {
            // Any title not expected here is left unanswered.
            return false;
        }
        return true;
    });
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("DOVErad ｲﾝﾎﾟｰﾄ");
    Command(32888);
    EXPECT_TRUE(presser.pressed);
    EXPECT_EQ(presser.rows, (std::vector<std::string>{"1 " + source.File("a.hdr")}));
    EXPECT_EQ(presser.messages, (std::vector<std::string>{"データファイルが既に存在します " + taken}));
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(mvxtest::ReadBytes(taken), "other copy");
}

TEST_F(DoveCommands, ACodeThatNamesNoFileAndTheLastTriggerNumberEndTheImportBeforeTheHeaders) {
    mvxtest::TempDir fresh;
    {
        FileDialogs files;
        files.On(kConditionTitle, {fresh.File("A.B.MXC")});
        plat::ScopedMessageBoxResponder boxes;
        // Called directly instead of through the command so that the return value can be checked.
        // The dot in the code A.B is refused before the condition file is written and before a
        // second file dialog opens.
        EXPECT_EQ(frame->ChooseDoveImportCondition(), -1);
        EXPECT_EQ(files.titles.size(), 1u);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "試験コードに \".\" が含まれています。計測できません");
        EXPECT_FALSE(plat::FileExists(fresh.File("A.B.MXC")));
    }
    WriteCondition(fresh.path(), "LIM");
    // The file is a single byte, so only its name can supply the number. With 9998 taken the next
    // would be 9999, which the import refuses as the limit before it asks for headers.
    ASSERT_TRUE(mvxtest::WriteBytes(fresh.File("LIM_9998_M000.MXD"), "x"));
    FileDialogs files;
    files.On(kConditionTitle, {fresh.File("LIM.MXC")});
    plat::ScopedMessageBoxResponder boxes;
    Command(32888);
    EXPECT_EQ(files.titles, (std::vector<std::string>{kConditionTitle}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorDoveImport, "最大トリガ番号 = 9999"));
    EXPECT_EQ(State(), 0);
}

// Drives the link by hand against a real progress dialog, with no import running, so that each
// question and its answer can be checked separately.
TEST_F(DoveCommands, TheProgressLinkListsErrorsAsksBeforeStoppingAndBeforeReplacing) {
    CBatchProgressDlg dialog;
    ASSERT_TRUE(dialog.Create("DOVErad ｲﾝﾎﾟｰﾄ", frame));
    dialog.SetStep(1);
    dialog.SetRange(0, 3);
    CDoveProgressLink link(dialog, frame->m_hWnd, &app);
    // The header path lands in column 1 of the error list and the detail of the error, here the
    // data file's path, in column 3.
    link.AddError(2, "/d/b.hdr", ErrorInfo{kErrorDoveRead, "/d/b.DAT"});
    EXPECT_EQ(dialog.GetErrorList().GetItemText(0, 1), "/d/b.hdr");
    EXPECT_EQ(dialog.GetErrorList().GetItemText(0, 3), "/d/b.DAT");
    plat::ScopedMessageBoxResponder boxes;
    EXPECT_TRUE(link.StepIt());
    EXPECT_TRUE(boxes.boxes().empty());
    // Cancel pressed: No goes on, Yes stops.
    boxes.Push(IDNO);
    plat::PressDialogButton(dialog, IDCANCEL);
    EXPECT_TRUE(link.StepIt());
    // Answers are used up in the order they are pushed. Each press of Cancel brings one question:
    // No lets StepIt return true, and Yes makes it return false, which ends the work.
    boxes.Push(IDYES);
    plat::PressDialogButton(dialog, IDCANCEL);
    EXPECT_FALSE(link.StepIt());
    boxes.Push(IDNO);
    EXPECT_FALSE(link.ConfirmReplace("/d/a.hdr"));
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, "処理を中止します。よろしいですか？");
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes.boxes()[2].text, "\"/d/a.hdr\" を上書きします。よろしいですか？");
    // A condition is planted in the second workspace, the one the file work uses, so that its
    // absence after the reset, a negative index, shows that the analyses were cleared.
    app.analysisManagers[1]->NewCondition(8);
    link.ResetWorkspaceAnalyses();
    EXPECT_LT(app.analysisManagers[1]->FindCondition(8), 0);
}

TEST_F(DoveCommands, TheConditionListImportsAHeaderOnlyWhenTheEditorAccepts) {
    mvxtest::TempDir source;
    ASSERT_TRUE(mvxtest::WriteBytes(source.File("rec.hdr"), SimulatorHeader()));

    FileDialogs files;
    files.On("DOVEradを開く", {source.File("rec.hdr")});
    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> captions;
    dialogs.On(kIdTestCodeDlg, [&](CDialog& d) {
        captions.push_back(d.GetWindowText());
        plat::PressDialogButton(d, IDOK);
    });
    std::vector<int> rows;
    dialogs.On(kIdConditionListDlg, [&](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        // Three imports of the same header in one list dialog. Cancel in the editor leaves 0 rows,
        // OK makes 1, and the third stops at the replace question, answered No, before the editor
        // runs. Hence three test code dialogs but only two editor runs.
        for (const INT_PTR answer : {IDCANCEL, IDOK, IDOK}) {
            frame->editorAnswer = answer;
            plat::PressDialogButton(d, kIdCondListImportDove);
            rows.push_back(list.GetRowCount());
        }
    });
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    Command(32791);
    // The editor's Cancel writes nothing; its OK writes DEMO; a third import asks first.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(frame->editorRuns, 2);
    EXPECT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "インポートDOVEradヘッダー");
    // No step here types DEMO: the code dialog is closed with its proposed text, which comes from
    // the simulator's header.
    EXPECT_TRUE(plat::FileExists(dataDir.File("DEMO.MXC")));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "\"" + dataDir.File("DEMO.MXC") + "\" を上書きします。よろしいですか？");
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_YESNO));
}

TEST_F(DoveCommands, TedsInformationOpensTheEmptyListOfThisEditionsRecorder) {
    plat::ScopedDialogResponder dialogs;
    // Starts at -1 so that a dialog that never opened cannot pass for an empty list.
    int rows = -1;
    dialogs.On(kTedsDlgId, [&](CDialog& d) {
        rows = dynamic_cast<CTedsDlg&>(d).GetList().GetItemCount();
        plat::PressDialogButton(d, IDCANCEL);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(33244);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].caption, "TEDS");
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
