// Enter in the folder edits of the real program window's list dialogs: it lists that folder and
// accepts nothing; elsewhere it still presses the default button. The template list opens on
// the folder File > save as template writes into.
#include <string>
#include <utility>
#include <vector>

#include "app/cond_list_dlg.h"
#include "platform/file.h"
#include "platform/gui/as_user.h"
#include "platform/gui/list_ctrl.h"
#include "res/data_file_list_dialog.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

using FolderEditEnter = RoadTest;

TEST_F(FolderEditEnter, InTheDataFileListItListsTheTypedFolderAndAcceptsNothing) {
    ASSERT_TRUE(RecordOneTrigger("EN"));
    mvxtest::TempDir empty;
    std::vector<int> rows;
    bool endedByEdit = true;
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    std::size_t boxesAfterEdit = 0;
    dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
        CWnd* edit = d.GetDlgItem(kDfFolderEdit);
        auto* list = dynamic_cast<CListCtrl*>(d.GetDlgItem(kDfFileList));
        ASSERT_TRUE(edit != nullptr && list != nullptr);
        rows.push_back(list->GetItemCount());
        d.SetDlgItemText(kDfFolderEdit, empty.path());
        plat::TypeKey(*edit, VK_RETURN);
        rows.push_back(list->GetItemCount());
        d.SetDlgItemText(kDfFolderEdit, dataDir.path());
        plat::TypeKey(*edit, VK_RETURN);
        rows.push_back(list->GetItemCount());
        endedByEdit = d.HasEnded();
        boxesAfterEdit = boxes.boxes().size();
        // In the list, Enter is the default button's: "実行(&E)" without a chosen file.
        plat::TypeKey(*list, VK_RETURN);
        EXPECT_FALSE(d.HasEnded());
    });
    Command(kCmdBatchCsv);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(rows, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(endedByEdit);
    EXPECT_EQ(boxesAfterEdit, 0u);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "ファイルが選択されていません");
}

TEST_F(FolderEditEnter, TheTemplateListShowsATemplateSavedWithoutATemplateFolderAndEnterListsOnly) {
    app.FindTemplatePath.clear();
    OpenCondition("TP");
    {
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdSaveAsTemplate);
        EXPECT_TRUE(boxes.boxes().empty());
    }
    // Saved into the data folder, which the list then opens on.
    ASSERT_TRUE(plat::FileExists(dataDir.File("DEMO.MXT")));
    std::string shownFolder;
    std::vector<std::pair<std::string, std::string>> first, afterEnter;
    bool ended = true;
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    dialogs.On(kIdConditionListDlg, [&](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        shownFolder = d.GetDlgItemText(kIdCondListFolder);
        first = list.entries;
        d.SetDlgItemText(kIdCondListFolder, templateDir.path());
        plat::TypeKey(*d.GetDlgItem(kIdCondListFolder), VK_RETURN);
        afterEnter = list.entries;
        ended = d.HasEnded();
    });
    Command(kCmdOpenTemplate);
    EXPECT_EQ(shownFolder, dataDir.path());
    EXPECT_EQ(first, (std::vector<std::pair<std::string, std::string>>{{"DEMO", dataDir.path()}}));
    EXPECT_TRUE(afterEnter.empty());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

}  // namespace
