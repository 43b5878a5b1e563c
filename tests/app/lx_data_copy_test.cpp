// File > LX data copy and Analog output > start through the real frame: the recorder's listing in
// the dialog, copies to the PC and to the media, the header import with its temporary file, and
// the file choice that starts playing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/lx_data_copy_dlg.h"
#include "app/test_code_dlg.h"
#include "data/condition/amp_ids.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/as_user.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/import_dialogs.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// The items of a tree level, with the children of each.
std::vector<std::string> TreeTexts(CTreeCtrl& tree, HTREEITEM first) {
    // One call walks a single level through its siblings and calls itself for the first child of
    // each item. The texts that come back get two blanks in front, so the indentation grows with
    // depth. An item without children passes null, the loop does not run, and the empty vector
    // ends the recursion. A second root item with one folder gives "LX MO" and then "  DIR     ".
    std::vector<std::string> texts;
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        texts.push_back(tree.GetItemText(item));
        for (const std::string& child : TreeTexts(tree, tree.GetChildItem(item)))
            texts.push_back("  " + child);
    }
    return texts;
}

// The temporary header folders of this user that exist now.
int HeaderScratchFolders() {
    int count = 0;
    // With an error code, a temporary folder that cannot be opened gives the end iterator instead
    // of an exception, so the count is then 0.
    std::error_code error;
    // The user id in the prefix keeps the folders of other users out of the count. Below, rfind
    // with position 0 can match only at the start of the name, which makes it a starts-with test.
    const std::string prefix = "marovex-header-" + std::to_string(getuid()) + "-";
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error))
        count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// The cast is to a reference, so another kind of dialog under this id throws std::bad_cast instead
// of leaving a null pointer to be used.
CLxDataCopyDlg& CopyDialog(CDialog& d) {
    return dynamic_cast<CLxDataCopyDlg&>(d);
}

// The same two bits serve as the new state and as the mask: the row becomes both selected and
// focused, and its other state bits stay as they are.
void SelectRow(CLxDataCopyDlg& dlg, int row) {
    dlg.list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

using LxDataCopy = RoadTest;

// The responder runs inside Command, while the dialog is modal. What it reads from the controls is
// therefore copied into locals of the test, which can still be compared once the dialog is gone.
TEST_F(LxDataCopy, TheTreeAndListShowTheRecordersFilesAndACopyMakesTheMissingPcFolder) {
    const std::string target = dataDir.File("new/sub");
    std::vector<std::string> tree;
    std::vector<std::string> row;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        CLxDataCopyDlg& dlg = CopyDialog(d);
        EXPECT_EQ(dlg.GetWindowText(), "LXデータコピー");
        EXPECT_FALSE(dlg.GetDlgItem(kIdLxStart)->IsWindowVisible());
        EXPECT_EQ(dlg.GetDlgItemText(kIdLxMediaGroup), "MO");
        tree = TreeTexts(dlg.tree, dlg.tree.GetRootItem());
        EXPECT_EQ(dlg.tree.GetItemText(dlg.tree.GetSelectedItem()), "LX MEMORY");
        // A fatal assertion in here leaves only the lambda. The test goes on after Command, and
        // the comparisons below then fail on the empty row as well.
        ASSERT_EQ(dlg.list.GetItemCount(), 1);
        for (int c = 0; c < 3; ++c) row.push_back(dlg.list.GetItemText(0, c));
        EXPECT_EQ(dlg.list.GetColumnText(2), "size");
        // The blank after the path has to be dropped by the copy, because the file is looked for
        // below under the path without it.
        dlg.SetDlgItemText(kIdLxPcFolder, target + " ");
        SelectRow(dlg, 0);
        plat::PressDialogButton(dlg, kIdLxCopy);
        EXPECT_FALSE(dlg.HasEnded());
        plat::PressDialogButton(dlg, kIdLxClose);
    });
    plat::ScopedMessageBoxResponder boxes;
    // The answer is queued before the command, since the question about the missing folder comes
    // up while Command is still running.
    boxes.Push(IDYES);
    Command(32910);
    // Names from the recorder keep their padding to eight characters, in the tree, in the list and
    // in the copied file: "TEST" with four blanks becomes "TEST    .hdr".
    EXPECT_EQ(tree, (std::vector<std::string>{"LX MEMORY", "LX MO", "  DIR     "}));
    EXPECT_EQ(row, (std::vector<std::string>{"TEST    ", "2001/01/01 00:00:00", "240000"}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "指定されたフォルダは存在しません。作成しますか？");
    EXPECT_TRUE(plat::FileExists(target + "/TEST    .hdr"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(LxDataCopy, EnterInTheFolderEditOrTheListStartsNoCopy) {
    const std::string target = dataDir.File("copy");
    // Starting at true means that a dialog that never opens fails the check below, instead of
    // passing because nothing was recorded.
    bool ended = true;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        CLxDataCopyDlg& dlg = CopyDialog(d);
        dlg.SetDlgItemText(kIdLxPcFolder, target);
        SelectRow(dlg, 0);
        // Folder and row are set first, so a copy started by Enter would have what it needs. It
        // would then show itself by the question about the missing folder or by the folder itself.
        plat::TypeKey(*dlg.GetDlgItem(kIdLxPcFolder), VK_RETURN);
        plat::TypeKey(dlg.list, VK_RETURN);
        ended = dlg.HasEnded();
        plat::PressDialogButton(dlg, kIdLxClose);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(32910);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_FALSE(ended);
    // No copy asked to make its folder, and nothing was written.
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_FALSE(plat::FileExists(target));
}

TEST_F(LxDataCopy, TheMediaFolderIsCheckedAndACopyOntoTheMediaWritesNothingHere) {
    // The listing is taken before the dialog opens, so that comparing it afterwards reveals a file
    // written here under whatever name.
    const std::vector<std::string> before = dataDir.Names();
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        CLxDataCopyDlg& dlg = CopyDialog(d);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kIdLxRadioMedia), BST_CHECKED);
        EXPECT_FALSE(dlg.GetDlgItem(kIdLxPcFolder)->IsWindowEnabled());
        SelectRow(dlg, 0);
        // The underscore, the blank and the empty name are refused with one box each, in this
        // order, and "ABC" passes without one. Four presses therefore leave three texts.
        for (const char* folder : {"A_B", "A B", "", "ABC"}) {
            dlg.SetDlgItemText(kIdLxMediaFolder, folder);
            plat::PressDialogButton(dlg, kIdLxCopy);
        }
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(32911);
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"フォルダ名は英数字8文字までです", "フォルダ名は英数字8文字までです",
                                        "コピー先が指定されていません"}));
    EXPECT_EQ(dataDir.Names(), before);
    // This path is relative, so it is looked up from the working directory, which the comparison
    // of the data folder's names does not cover.
    EXPECT_FALSE(plat::FileExists("ABC        TEST    .hdr"));
}

TEST_F(LxDataCopy, AMediaFolderListsItsFilesAndCopiesOnlyToThePc) {
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        CLxDataCopyDlg& dlg = CopyDialog(d);
        // The media item moves the selection on to its first folder, whose files follow it.
        EXPECT_EQ(dlg.tree.GetItemText(dlg.tree.GetSelectedItem()), "DIR     ");
        EXPECT_EQ(dlg.list.GetItemCount(), 1);
        EXPECT_FALSE(dlg.GetDlgItem(kIdLxRadioMedia)->IsWindowEnabled());
        EXPECT_EQ(dlg.IsDlgButtonChecked(kIdLxRadioPc), BST_CHECKED);
        // Going back to the first root item, the recorder's memory, allows the media as a target
        // again. The radio button follows the selected item, not the command that opened the
        // dialog.
        dlg.tree.ClickItem(dlg.tree.GetRootItem());
        EXPECT_EQ(dlg.list.GetItemCount(), 1);
        EXPECT_TRUE(dlg.GetDlgItem(kIdLxRadioMedia)->IsWindowEnabled());
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    Command(32912);
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(LxDataCopy, TheHeaderImportWritesDemoAfterTheEditorAndLeavesNoTemporaryFile) {
    // A temporary folder of this test's own: other programs' scratch folders do not count.
    mvxtest::TempDir temp;
    // The standard library takes the temporary folder from TMPDIR, so the variable is set before
    // the first count. Both counts then look into the same folder.
    mvxtest::ScopedEnv tmpdir("TMPDIR", temp.path());
    const int scratchBefore = HeaderScratchFolders();
    // The cancelled round has to come first: it checks that DEMO.MXC does not exist, and the
    // second round creates that file.
    for (const INT_PTR codeAnswer : {IDCANCEL, IDOK}) {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdTestCodeDlg,
                   [&](CDialog& d) { plat::PressDialogButton(d, static_cast<int>(codeAnswer)); });
        dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
            CLxDataCopyDlg& dlg = CopyDialog(d);
            // The first press has no row selected and gives the first box of both rounds. Only the
            // second press, with a row, gets as far as the test-code dialog.
            plat::PressDialogButton(dlg, kIdLxImportHeader);
            SelectRow(dlg, 0);
            plat::PressDialogButton(dlg, kIdLxImportHeader);
            // The count is compared while the dialog is still open, so the temporary folder has to
            // go with the import itself and not just when the dialog closes.
            EXPECT_EQ(HeaderScratchFolders(), scratchBefore);
            plat::PressDialogButton(dlg, kIdLxClose);
        });
        plat::ScopedMessageBoxResponder boxes;
        Command(32910);
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes()) texts.push_back(box.text);
        if (codeAnswer == IDCANCEL) {
            EXPECT_EQ(texts, std::vector<std::string>{"ファイルが選択されていません"});
            EXPECT_FALSE(plat::FileExists(dataDir.File("DEMO.MXC")));
        } else {
            EXPECT_EQ(texts, (std::vector<std::string>{"ファイルが選択されていません",
                                                       "試験条件の作成が終了しました"}));
            EXPECT_TRUE(plat::FileExists(dataDir.File("DEMO.MXC")));
        }
    }
    // The count covers both rounds: the cancelled code dialog never reached the editor, the
    // accepted one reached it once.
    EXPECT_EQ(frame->editorRuns, 1);
    EXPECT_EQ(State(), 0);

    // Data files of DEMO refuse a second import: the condition they belong to stays.
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("DEMO_0000_M000.MXD"), "x"));
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdTestCodeDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        SelectRow(CopyDialog(d), 0);
        plat::PressDialogButton(d, kIdLxImportHeader);
        plat::PressDialogButton(d, kIdLxClose);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(32910);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "既存の試験コードは指定できません");
    EXPECT_EQ(frame->editorRuns, 1);
    EXPECT_EQ(HeaderScratchFolders(), scratchBefore);
}

// Tests of the analog output on the frame's first data manager. OpenPlayable puts a condition
// there, the dialog chooses a recording, and Output tells how far the output got.
class OutputStartTest : public RoadTest {
protected:
    void TearDown() override {
        // An output still open is ended before the base class takes the frame down. The null check
        // comes first because the end goes through the frame.
        if (frame != nullptr && app.dataManagers[0].GetAnalogOutputState() != 0) frame->OnOutputEnd();
        RoadTest::TearDown();
    }
    // In these tests 0 means no output, 1 an opened one, and bit 0x2 is set in addition while it
    // plays.
    int Output() { return app.dataManagers[0].GetAnalogOutputState(); }
    // A condition the simulated recording plays on (an input and an output amplifier).
    void OpenPlayable(const char* kind) {
        // The condition is built and saved by a data manager of its own, then read from disk by
        // the frame's manager. The view set is declared first, so it outlives the manager that was
        // given its address.
        CViewSet views;
        app.InitViewSet(&views);
        CLxDataManager dm;
        dm.SetViewSet(&views);
        dm.SetDataFolder(dataDir.path().c_str());
        ASSERT_EQ(dm.CreateCondition(kind, "OUT"), 0);
        LxMeasCond* cond = dm.GetLxMeasCond();
        cond->hardware = 1;
        cond->pModInfo[0].AmpID = kLxAmpDcIn;
        cond->pModInfo[1].AmpID = kLxAmpDcOut;
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0);
        CLxDataManager& fg = app.dataManagers[0];
        fg.SetDataFolder(dataDir.path().c_str());
        fg.SetCondFileName(std::string(kind) == "MXT" ? "OUT.MXT" : "OUT.MXC");
        ASSERT_EQ(fg.OpenCondition(), 0);
    }
};

TEST_F(OutputStartTest, AFileChosenWithAPlayableConditionPlays) {
    OpenPlayable("MXC");
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        CLxDataCopyDlg& dlg = CopyDialog(d);
        EXPECT_EQ(dlg.GetWindowText(), "アナログ出力ファイル選択");
        EXPECT_FALSE(dlg.GetDlgItem(kIdLxCopy)->IsWindowVisible());
        EXPECT_TRUE(dlg.GetDlgItem(kIdLxStart)->IsWindowEnabled());
        dlg.list.DoubleClickItem(0);
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(32931);
    // The text after << is evaluated only when the assertion fails, so the first box is read only
    // if there is one.
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(Output(), 1);
    EXPECT_TRUE(frame->m_wndOutputBar.IsWindowVisible());
}

TEST_F(OutputStartTest, EnterChoosesNoFile) {
    OpenPlayable("MXC");
    bool ended = true;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        CLxDataCopyDlg& dlg = CopyDialog(d);
        SelectRow(dlg, 0);
        plat::TypeKey(dlg.list, VK_RETURN);
        ended = dlg.HasEnded();
    });
    plat::ScopedMessageBoxResponder boxes;
    Command(32931);
    EXPECT_FALSE(ended);
    EXPECT_EQ(Output(), 0);
}

TEST_F(OutputStartTest, WithATemplateOrNothingOpenStartIsDisabledAndADoubleClickChoosesNothing) {
    // The case with nothing open has to run first, because the template opened in the second round
    // stays open.
    for (const bool templateOpen : {false, true}) {
        if (templateOpen) OpenPlayable("MXT");
        bool disabled = false;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
            CLxDataCopyDlg& dlg = CopyDialog(d);
            disabled = !dlg.GetDlgItem(kIdLxStart)->IsWindowEnabled();
            dlg.list.DoubleClickItem(0);
            EXPECT_FALSE(dlg.HasEnded());
        });
        Command(32931);
        EXPECT_TRUE(disabled) << templateOpen;
        EXPECT_EQ(Output(), 0);
    }
}

// The import writes DEMO and the frame opens it; after the yes to the question the output is
// opened but not yet playing. Command 32938 then starts it, and 32935 closes it after the end.
TEST_F(OutputStartTest, AHeaderImportOpensItsConditionAndContinuePlaysToTheEnd) {
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdTestCodeDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kIdLxDataCopyDlg, [&](CDialog& d) {
        SelectRow(CopyDialog(d), 0);
        plat::PressDialogButton(d, kIdLxImportHeader);
    });
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(32931);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "アナログ出力を継続します。よろしいですか？");
    EXPECT_EQ(app.dataManagers[0].GetTestCodeString(), "DEMO");
    ASSERT_EQ(Output(), 1);
    EXPECT_TRUE(frame->m_wndOutputBar.IsWindowVisible());
    Command(32938);
    EXPECT_NE(Output() & 0x2, 0);
    // The simulated recording ends by itself; the frame then takes the output back to opened.
    EXPECT_TRUE(PumpUntil([&] { return Output() == 1; }, 60));
    Command(32935);
    EXPECT_EQ(Output(), 0);
    // Only these two bits are compared: the condition stays open, and monitoring must not be left
    // on after the output.
    EXPECT_EQ(State() & (kStateConditionOpen | kStateMonitoring), kStateConditionOpen);
    EXPECT_FALSE(frame->m_wndOutputBar.IsWindowVisible());
}

}  // namespace
