// The data-file list dialog and the read-channel selection it runs, on their templates, over
// folders of data files written with the program's writers; answered as a user would.
#include "app/data_file_list_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ext_classes.h"
#include "app/read_channel_dlg.h"
#include "data/condition/condition_file.h"
#include "data/files/data_file.h"
#include "platform/file.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/common_dialogs.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "res/resources.h"
#include "support/temp_dir.h"

namespace {

// Checks which files the data-file list shows, what accepting one reads, and how channels are then
// chosen. The helpers write small condition and data files into a temporary folder, and scripted
// responders act as the user while DoModal runs; results are read from the dialog object and the
// application settings afterwards. Accepting a file in single mode reads the condition named after
// its test, gathers the channels of its trigger's files and, with the option on, runs the channel
// selection. Virtual channel ids carry bit 16 above their number, so Vc(1) is 65537 and sorts
// after the measured channels.
constexpr int Vc(int n) {
    return (1 << 16) | n;
}

// A data file of one row whose channels have the given ids.
void WriteDataFile(const std::string& path, const std::vector<int>& ids) {
    DataFileHeader header;
    // Four bytes, so the terminating zero is copied along with the three letters.
    std::memcpy(header.id, "MXD", 4);
    header.numOfChannel = static_cast<std::int32_t>(ids.size());
    // The header owns this array; its length must agree with numOfChannel above.
    header.pDataChannel.reset(new DataChannel[ids.size()]);
    for (std::size_t k = 0; k < ids.size(); ++k) header.pDataChannel[k].chanIndex = ids[k];
    header.dataCount = 1;
    CDataFile file;
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
    ASSERT_EQ(file.WriteHeader(header), 0);
    // A single row of zeros at two bytes a channel: three ids make 6 bytes. The tests look at the
    // ids and not at the values.
    const std::string row(ids.size() * 2, '\0');
    ASSERT_EQ(file.WriteData(row.data(), static_cast<std::int64_t>(row.size())),
              static_cast<std::int64_t>(row.size()));
    ASSERT_EQ(file.Close(), 0);
}

ChanInfo Channel(int id, const char* name, const char* unit) {
    ChanInfo info;
    // Fills in the defaults first, so the fields not set below are defined too.
    InitChanInfo(info);
    info.chanIndex = id;
    // Copied without a length check, so names and units passed here must be short enough for the
    // fixed fields.
    std::strcpy(info.name, name);
    std::strcpy(info.unit, unit);
    return info;
}

// An RO-1 condition with measured channels ch1 to ch3 and the virtual channel vc1.
void WriteCondition(const std::string& path) {
    CConditionFile file;
    GxMeasCond block;  // built from the condition when it is written
    // Attached by address, so the block has to live until the file has been written.
    file.AttachGxMeasCond(&block);
    MeasCond cond;
    const ChanInfo measured[] = {Channel(1, "加速度", "m/s2"), Channel(2, "速度", "mm/s"),
                                 Channel(3, "変位", "mm")};
    // Measured and virtual channels go into separate parts of the condition, which are written
    // together below.
    ReplaceMeasChannels(cond, measured, 3);
    AfterInfo after;
    const ChanInfo virtuals[] = {Channel(Vc(1), "計算", "V")};
    ReplaceVirtualChannels(after, virtuals, 1);
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
    ASSERT_EQ(file.Write(cond, after), 0);
    ASSERT_EQ(file.Close(), 0);
}

void PressButton(CDialog& dlg, int id) {
    plat::PressDialogButton(dlg, id);
}

std::vector<std::string> Column(CDialog& dlg, int column) {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(kDfFileList));
    std::vector<std::string> texts;
    // A dialog without the list gives an empty column, so the comparison in the test fails instead
    // of the access.
    for (int i = 0; list != nullptr && i < list->GetItemCount(); ++i)
        texts.push_back(list->GetItemText(i, column));
    return texts;
}

// Sends the notification a real header click would produce; iSubItem tells the dialog which column
// to sort by.
void ClickHeader(CDialog& dlg, int column) {
    NMLISTVIEW click;
    click.hdr.idFrom = kDfFileList;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = column;
    dlg.SendMessage(WM_NOTIFY, kDfFileList, reinterpret_cast<LPARAM>(&click));
}

// The assertion leaves this helper only; the test goes on and then fails for want of a selected
// row.
void SelectRow(CDialog& dlg, int row) {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(kDfFileList));
    ASSERT_NE(list, nullptr);
    list->ClickItem(row);
}

// A fresh folder and application object for each test. Boxes are collected in `boxes`, so a test
// can require that none appeared or check the exact text.
class DataFileListTest : public ::testing::Test {
public:
    // The dialog templates must be registered before a dialog is created from them.
    DataFileListTest() { RegisterProgramResources(); }
    // File("") gives the folder with a separator at its end; the last character is cut off because
    // the dialog shows and returns folders without one.
    void SetUp() override { app.FindDataPath = dir.File("").substr(0, dir.File("").size() - 1); }
    std::string Folder() const { return app.FindDataPath; }
    std::string Path(const char* name) const { return dir.File(name); }
    // Runs a single-mode dialog as File > Open data does.
    INT_PTR RunOpen(CDataFileListDlg& dlg, const std::function<void(CDialog&)>& act) {
        plat::ScopedDialogResponder responder;
        responder.On(kIdDataFileListDlg, act);
        // The channel selection opens from inside the list dialog, so its responder has to be in
        // place beforehand. With no channelAnswer set, it does nothing.
        responder.On(kIdChannelSelectDlg, [this](CDialog& d) {
            if (channelAnswer) channelAnswer(d);
        });
        // Must be set before DoModal, where the dialog is built.
        dlg.showChannelOption = 1;
        return dlg.DoModal();
    }

    mvxtest::TempDir dir;
    CExtApp app;
    plat::ScopedMessageBoxResponder boxes;
    std::function<void(CDialog&)> channelAnswer;
};

// The four files belong to two triggers, and each trigger gets one row under its first file name:
// M000 stands for trigger 1, while trigger 2 has only V001. The contents need not be valid, since
// the list goes by names. The memo comes from the .CMT file of the same base name.
TEST_F(DataFileListTest, ListsOneRowPerTriggerWithItsMemoAndSortsByTheClickedColumn) {
    for (const char* name : {"A_00001_M000.MXD", "A_00001_M001.MXD", "A_00001_V001.MXD", "A_00002_V001.MXD"})
        ASSERT_TRUE(mvxtest::WriteBytes(Path(name), "x"));
    ASSERT_TRUE(mvxtest::WriteBytes(Path("A_00002_V001.CMT"), "二回目"));
    std::vector<std::vector<std::string>> seen;
    CDataFileListDlg dlg(0, 0, 0, 0, "", "", "");
    dlg.okText = "実行(&E)";
    plat::ScopedDialogResponder responder;
    responder.On(kIdDataFileListDlg, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kDfFolderEdit), Folder());
        EXPECT_EQ(d.GetDlgItemText(IDOK), "実行(&E)");
        EXPECT_TRUE(d.GetDlgItem(kDfSelectAllButton)->IsWindowVisible() || !d.IsWindowVisible());
        seen.push_back(Column(d, 0));
        seen.push_back(Column(d, 1));
        ClickHeader(d, 0);  // already ascending: the first click turns it round
        seen.push_back(Column(d, 0));
        // A newly clicked column starts ascending, so the empty memo comes first; the second click
        // turns it round and leaves trigger 2 on top, the order the copied text and the selection
        // show.
        ClickHeader(d, 1);
        seen.push_back(Column(d, 1));
        ClickHeader(d, 1);
        seen.push_back(Column(d, 1));
        {
            // Ctrl+C anywhere in the dialog copies the list.
            plat::ScopedKeyState control(VK_CONTROL);
            // Emptied first, so text left by something else cannot pass for the copy.
            plat::SetClipboardText("");
            // Sent to the folder edit rather than the list, to show that the shortcut works
            // wherever the focus is.
            plat::DispatchQueuedMessage(d.GetDlgItem(kDfFolderEdit)->m_hWnd, WM_KEYDOWN, 'C', 0);
            std::string copied;
            plat::GetClipboardText(&copied);
            EXPECT_EQ(copied, "ﾌｧｲﾙ名\tﾄﾘｶﾞﾒﾓ\t\nA_00002_V001.MXD\t二回目\t\nA_00001_M000.MXD\t\t\n");
        }
        // Refused with the one message box checked below, and the dialog stays open for the next
        // two presses.
        PressButton(d, IDOK);  // nothing selected
        PressButton(d, kDfSelectAllButton);
        PressButton(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    using Texts = std::vector<std::string>;
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (Texts{"A_00001_M000.MXD", "A_00002_V001.MXD"}));
    EXPECT_EQ(seen[1], (Texts{"", "二回目"}));
    EXPECT_EQ(seen[2], (Texts{"A_00002_V001.MXD", "A_00001_M000.MXD"}));
    EXPECT_EQ(seen[3], (Texts{"", "二回目"}));
    EXPECT_EQ(seen[4], (Texts{"二回目", ""}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "ファイルが選択されていません");
    EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    ASSERT_EQ(dlg.GetSelectedCount(), 2);
    EXPECT_EQ(dlg.GetSelectedName(0), "A_00002_V001.MXD");  // rows top to bottom after the sorts
    // An index past the two selected rows gives an empty name.
    EXPECT_EQ(dlg.GetSelectedName(2), "");
    EXPECT_EQ(dlg.folder, Folder());
}

// Trigger 1 supplies ids 3 and 1 from one file and Vc(1), 1 and 9 from the other. Sorted, and
// without 9, that makes the rows 1, 1, 3 and 65537; channel 1 stays in twice because two files
// hold it. Channel 2 belongs to trigger 2 and must not appear.
TEST_F(DataFileListTest, AcceptingAFileReadsItsConditionAndTheChannelsOfItsTrigger) {
    WriteCondition(Path("TEST.MXC"));
    WriteDataFile(Path("TEST_00001_M000.MXD"), {3, 1});
    WriteDataFile(Path("TEST_00001_V001.MXD"), {Vc(1), 1, 9});                // ch9 has no record
    ASSERT_TRUE(mvxtest::WriteBytes(Path("TEST_00001_M001.MXD"), "broken"));  // skipped
    WriteDataFile(Path("TEST_00002_M000.MXD"), {2});
    std::vector<std::string> rows;
    std::vector<UINT> shown;
    channelAnswer = [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "読込みチャネル選択");
        auto* list = dynamic_cast<CListCtrl*>(d.GetDlgItem(kCsChannelList));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetItemCount(); ++i) {
            rows.push_back(list->GetItemText(i, 0) + " " + list->GetItemText(i, 1) + " " +
                           list->GetItemText(i, 2));
            // Keeps the selection as the dialog opened, before the click below changes it.
            shown.push_back(list->GetItemState(i, LVIS_SELECTED));
        }
        // A click with Ctrl toggles row 2 alone and keeps the others selected; a plain click would
        // leave only that row.
        list->ClickItem(2, MK_CONTROL);  // ch3 off
        PressButton(d, IDOK);
    };
    CDataFileListDlg dlg(1, 0, 0, 0, "", "", "");
    dlg.SetFolder(dir.File("").substr(0, dir.File("").size() - 1) + "/");
    const INT_PTR result = RunOpen(dlg, [&](CDialog& d) {
        // The first constructor argument, 1, allows a single file, so there is nothing to select
        // at once.
        EXPECT_FALSE(d.GetDlgItem(kDfSelectAllButton)->IsWindowVisible());
        // The checked option is what brings up the channel selection, and it is remembered in the
        // application setting checked below.
        d.CheckDlgButton(kDfChannelOption, BST_CHECKED);
        SelectRow(d, 0);
        PressButton(d, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dlg.selectedName, "TEST_00001_M000.MXD");
    EXPECT_EQ(rows,
              (std::vector<std::string>{"ch1 加速度 m/s2", "ch1 加速度 m/s2", "ch3 変位 mm", "vc1 計算 V"}));
    EXPECT_EQ(shown, std::vector<UINT>(4, LVIS_SELECTED));
    EXPECT_EQ(dlg.readChannels, (std::vector<int>{1, 1, Vc(1)}));
    EXPECT_EQ(app.DataFileRead_ChFlag, 1);
    EXPECT_EQ(app.DataFileRead_TimeFlag, 0);
}

TEST_F(DataFileListTest, AFileThatCannotBeAcceptedKeepsTheDialogOpenWithItsMessage) {
    struct Case {
        const char* what;
        std::function<void(DataFileListTest&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"no condition", [](DataFileListTest&) {}, "試験条件の読込みに失敗しました"},
        {"newer condition",
         [](DataFileListTest& t) {
             WriteCondition(t.Path("TEST.MXC"));
             std::string bytes = mvxtest::ReadBytes(t.Path("TEST.MXC"));
             // Overwrites the five bytes after the first four with a version of the same length,
             // so the rest of the file stays where it was and the version is all that differs.
             bytes.replace(4, 5, "9.99z");
             ASSERT_TRUE(mvxtest::WriteBytes(t.Path("TEST.MXC"), bytes));
         },
         "試験条件のバージョンが不正です"},
        {"no readable data file",
         [](DataFileListTest& t) {
             WriteCondition(t.Path("TEST.MXC"));
             ASSERT_TRUE(mvxtest::WriteBytes(t.Path("TEST_00001_M000.MXD"), "broken"));
         },
         "データファイルの読込みに失敗しました"},
        {"no channel with a record",
         [](DataFileListTest& t) {
             WriteCondition(t.Path("TEST.MXC"));
             // This file can be read, but channel 7 is not in the condition, which leaves no
             // channel to offer and gives the same message as an unreadable file.
             WriteDataFile(t.Path("TEST_00001_M000.MXD"), {7});
         },
         "データファイルの読込みに失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote, as the cases share one folder.
        for (const char* name : {"TEST.MXC", "TEST_00001_M000.MXD"}) std::remove(Path(name).c_str());
        c.prepare(*this);
        // The list needs a row to select, so a good data file is added unless the case prepared
        // its own.
        if (!plat::FileExists(Path("TEST_00001_M000.MXD"))) WriteDataFile(Path("TEST_00001_M000.MXD"), {1});
        // A responder of its own for each case, so the count of one box does not include those of
        // earlier cases.
        plat::ScopedMessageBoxResponder local;
        CDataFileListDlg dlg(1, 0, 0, 0, "", "", "");
        bool stayed = false;
        RunOpen(dlg, [&](CDialog& d) {
            SelectRow(d, 0);
            PressButton(d, IDOK);
            stayed = !static_cast<CDataFileListDlg&>(d).HasEnded();
            // The name is set on acceptance only, so it must still be empty after the refusal.
            EXPECT_EQ(static_cast<CDataFileListDlg&>(d).selectedName, "");
        });
        EXPECT_TRUE(stayed);
        ASSERT_EQ(local.boxes().size(), 1u);
        EXPECT_EQ(local.boxes()[0].text, c.message);
    }
}

TEST_F(DataFileListTest, CancellingTheChannelChoiceKeepsTheListOpenWithNothingAccepted) {
    WriteCondition(Path("TEST.MXC"));
    WriteDataFile(Path("TEST_00001_M000.MXD"), {1, 2});
    int channelRuns = 0;
    channelAnswer = [&](CDialog& d) {
        ++channelRuns;
        // Nothing selected: the choice stays open with its message; then cancelled.
        dynamic_cast<CListCtrl*>(d.GetDlgItem(kCsChannelList))->SetItemState(-1, 0, LVIS_SELECTED);
        // Refused with a message, and the selection dialog stays open; Cancel then closes it and
        // returns to the file list.
        PressButton(d, IDOK);
        EXPECT_FALSE(static_cast<CChannelSelectDlg&>(d).HasEnded());
        PressButton(d, IDCANCEL);
    };
    // Set beforehand instead of checking the box, to show that the list dialog takes over the
    // stored choice.
    app.DataFileRead_ChFlag = 1;
    CDataFileListDlg dlg(1, 0, 0, 0, "", "", "");
    bool stayed = false;
    RunOpen(dlg, [&](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(kDfChannelOption), BST_CHECKED);  // shows the setting
        SelectRow(d, 0);
        PressButton(d, IDOK);
        stayed = !static_cast<CDataFileListDlg&>(d).HasEnded();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(channelRuns, 1);
    EXPECT_EQ(dlg.selectedName, "");
    // The one box comes from the empty selection; cancelling adds none.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "チャネルが選択されていません");
}

TEST_F(DataFileListTest, ABrowsedOrTypedFolderIsListedWithoutItsTrailingSeparator) {
    mvxtest::TempDir other;
    ASSERT_TRUE(mvxtest::WriteBytes(other.File("B_00001_M000.MXD"), "x"));
    const std::string otherFolder = other.File("").substr(0, other.File("").size() - 1);
    std::vector<plat::CommonDialogRequest> asked;
    // Stands in for the folder chooser: it keeps a copy of the request for the checks below, then
    // returns the other folder as the user's choice.
    plat::ScopedCommonDialogResponder chooser([&](plat::CommonDialogRequest& request) {
        asked.push_back(request);
        request.paths = {otherFolder};
        return true;
    });
    CDataFileListDlg dlg(0, 0, 0, 0, "", "", "");
    std::vector<std::vector<std::string>> seen;
    plat::ScopedDialogResponder responder;
    responder.On(kIdDataFileListDlg, [&](CDialog& d) {
        seen.push_back(Column(d, 0));
        PressButton(d, kDfBrowseButton);
        seen.push_back(Column(d, 0));
        // The typed folder goes back to the first one with a separator added, so the listing and
        // the stored folder show that it was removed.
        d.SetDlgItemText(kDfFolderEdit, Folder() + "/");
        // Setting the text alone is not enough here; the dialog takes over a typed folder when the
        // edit loses the focus.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kDfFolderEdit, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(d.GetDlgItem(kDfFolderEdit)->m_hWnd));
        seen.push_back(Column(d, 0));
        PressButton(d, IDCANCEL);
    });
    // Written after the dialog object was made but before it runs, since the folder is read when
    // the dialog opens.
    ASSERT_TRUE(mvxtest::WriteBytes(Path("A_00001_M000.MXD"), "x"));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "データフォルダ選択");
    EXPECT_EQ(asked[0].initialFolder, Folder());
    using Texts = std::vector<std::string>;
    EXPECT_EQ(seen, (std::vector<Texts>{{"A_00001_M000.MXD"}, {"B_00001_M000.MXD"}, {"A_00001_M000.MXD"}}));
    // The folder follows the last one listed even though the dialog was cancelled.
    EXPECT_EQ(dlg.folder, Folder());
}

// Without a data folder and a FindDataPath the working folder is listed: the edit names it (it
// showed nothing), also when the user empties it, and the batch commands get it back.
TEST_F(DataFileListTest, WithoutAFolderTheWorkingFolderIsNamedAndListed) {
    // Copied before the next line, because Folder() returns the very setting that is cleared
    // there.
    const std::string folder = Folder();
    app.FindDataPath.clear();
    ASSERT_TRUE(mvxtest::WriteBytes(Path("A_00001_M000.MXD"), "x"));
    // Puts the working folder back from its destructor, so this also happens when an assertion
    // leaves the test early. The folder belongs to the whole process and would otherwise affect
    // later tests.
    struct WorkingFolder {
        std::string previous = plat::GetCurrentFolder();
        ~WorkingFolder() { EXPECT_EQ(chdir(plat::ToOsPath(previous).c_str()), 0); }
    } restore;
    ASSERT_FALSE(restore.previous.empty());
    ASSERT_EQ(chdir(plat::ToOsPath(folder).c_str()), 0);
    // Asked from the system instead of reusing `folder`, since the same place may be spelled
    // differently, for example through a symbolic link.
    const std::string working = plat::GetCurrentFolder();
    CDataFileListDlg dlg(0, 0, 0, 0, "", "", "");
    std::vector<std::string> edits;
    std::vector<std::vector<std::string>> seen;
    plat::ScopedDialogResponder responder;
    responder.On(kIdDataFileListDlg, [&](CDialog& d) {
        edits.push_back(d.GetDlgItemText(kDfFolderEdit));
        seen.push_back(Column(d, 0));
        // Emptying the edit and leaving it must bring the working folder back, so both entries in
        // `edits` are expected to be the same.
        d.SetDlgItemText(kDfFolderEdit, "");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kDfFolderEdit, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(d.GetDlgItem(kDfFolderEdit)->m_hWnd));
        edits.push_back(d.GetDlgItemText(kDfFolderEdit));
        seen.push_back(Column(d, 0));
        PressButton(d, kDfSelectAllButton);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(edits, (std::vector<std::string>{working, working}));
    using Texts = std::vector<std::string>;
    EXPECT_EQ(seen, (std::vector<Texts>{{"A_00001_M000.MXD"}, {"A_00001_M000.MXD"}}));
    EXPECT_EQ(dlg.folder, working);
    EXPECT_EQ(dlg.GetSelectedName(0), "A_00001_M000.MXD");
}

// The ids come back in row order, and an index outside 0 to 2 gives -1 instead of failing. The
// second dialog starts with everything selected as well but is cancelled, and then reports no
// selection.
TEST(ChannelSelectDlg, OpensWithEveryRowSelectedAndGivesTheChosenIdsInRowOrder) {
    RegisterProgramResources();
    const ChanInfo records[] = {Channel(1, "a", "V"), Channel(4, "b", "V"), Channel(Vc(2), "c", "m")};
    CChannelSelectDlg dlg(kChannelSourceGiven, 0, "読込みチャネル選択", "OK(&O)", "ｷｬﾝｾﾙ(&C)", "全選択(&A)",
                          "", 0, "");
    dlg.SetChannels(records, 3);
    // Set before DoModal, as the rows are selected when the dialog is built.
    dlg.preselectAll = 1;
    plat::ScopedDialogResponder responder;
    responder.On(kIdChannelSelectDlg, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "ｷｬﾝｾﾙ(&C)");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "OK(&O)");
        EXPECT_EQ(d.GetWindowText(), "読込みチャネル選択");
        // The two buttons are compared by their screen rectangles; the hidden one still has its
        // place from the template.
        RECT set{};
        RECT all{};
        d.GetDlgItem(kCsSetButton)->GetWindowRect(&set);
        d.GetDlgItem(kCsSelectAllButton)->GetWindowRect(&all);
        EXPECT_FALSE(d.GetDlgItem(kCsSetButton)->IsWindowVisible());
        EXPECT_EQ(all.left, set.left);  // in the hidden button's place
        EXPECT_EQ(all.top, set.top);
        PressButton(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.GetSelectedCount(), 3);
    EXPECT_EQ(dlg.GetSelectedId(0), 1);
    EXPECT_EQ(dlg.GetSelectedId(2), Vc(2));
    EXPECT_EQ(dlg.GetSelectedId(-1), -1);
    EXPECT_EQ(dlg.GetSelectedId(3), -1);

    // A newer responder takes over the same dialog id while the first one still exists.
    plat::ScopedDialogResponder cancelling;
    cancelling.On(kIdChannelSelectDlg, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "チャネル選択");  // the template's caption
        PressButton(d, IDCANCEL);
    });
    CChannelSelectDlg cancelled(kChannelSourceGiven, 0, "", "", "", "", "", 0, "");
    cancelled.SetChannels(records, 3);
    cancelled.preselectAll = 1;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Preselected rows do not count as chosen; the selection is taken over on OK.
    EXPECT_EQ(cancelled.GetSelectedCount(), 0);
}

}  // namespace
