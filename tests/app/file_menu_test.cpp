// The File menu of the real program window: the recent-file entries filled by opening records
// and opening them again, the print commands offered only with something to print, and what a
// print into a file tells.
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/menu.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

class FileMenuTest : public RoadTest {
protected:
    CMenu* FileMenu() { return frame->GetMenu()->GetSubMenu(0); }
    // The File menu as it drops down.
    void DropFileMenu() {
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(FileMenu()->m_hMenu), 0);
    }
    // The recent-file entries' texts, in menu order, each with "+" when enabled.
    std::vector<std::string> RecentEntries() {
        DropFileMenu();
        std::vector<std::string> entries;
        CMenu* file = FileMenu();
        for (int i = 0; i < file->GetMenuItemCount(); ++i) {
            const UINT id = file->GetMenuItemID(i);
            if (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_LAST) continue;
            std::string text;
            file->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            const bool enabled = (file->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0;
            entries.push_back(text + (enabled ? "+" : ""));
        }
        return entries;
    }
    bool Grayed(UINT id) { return (FileMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
    // Records one trigger of `code` and returns its data file's name.
    std::string Record(const char* code) {
        EXPECT_TRUE(RecordOneTrigger(code));
        return app.dataManagers[0].GetDataFileNameString();
    }
};

TEST_F(FileMenuTest, ARecordOpenedByTheMonitorStopIsARecentEntry) {
    // Nothing was opened yet: the one placeholder entry stays grayed.
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{"最近使ったﾌｧｲﾙ"});
    const std::string first = Record("RA");
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{"&1 " + dataDir.File(first) + "+"});
    const std::string second = Record("RB");
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 " + dataDir.File(second) + "+",
                                                         "&2 " + dataDir.File(first) + "+"}));
}

TEST_F(FileMenuTest, PrintIntoAFileTellsWhereTheFileWentOrThatItFailed) {
    ASSERT_FALSE(Record("PF").empty());
    PaintNow();
    const std::string pdf = dataDir.File("file-print.pdf");
    const std::string unwritable = dataDir.File("missing/file-print.pdf");
    plat::ScopedMessageBoxResponder boxes;
    {
        ScopedPdfPrinter printer(pdf);
        Command(ID_FILE_PRINT_DIRECT);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "PDFファイルに印刷しました。 " + pdf);
    EXPECT_EQ(mvxtest::ReadBytes(pdf).rfind("%PDF", 0), 0u);
    {
        ScopedPdfPrinter printer(unwritable);
        Command(ID_FILE_PRINT_DIRECT);
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "印刷できませんでした。\n[ " + unwritable + " ]");
    EXPECT_FALSE(plat::FileExists(unwritable));
}

// The print dialog (the preview's print) into a PDF file that exists asks first; the prints
// without a dialog into that remembered file later keep it and take the next free names.
TEST_F(FileMenuTest, AnExistingFileChosenInThePrintDialogIsAskedAboutAndKeptByLaterPrints) {
    ASSERT_FALSE(Record("PO").empty());
    PaintNow();
    const std::string chosen = dataDir.File("chosen.pdf");
    ASSERT_TRUE(mvxtest::WriteBytes(chosen, "old"));
    ScopedPdfPrinter earlier(dataDir.File("earlier.pdf"));
    plat::ScopedCommonDialogResponder printDialog([&](plat::CommonDialogRequest& request) {
        if (request.kind == plat::CommonDialogKind::kPrint) request.paths = {chosen};
        return true;
    });
    const std::string question = "\"" + chosen + "\" を上書きします。よろしいですか？";
    {
        plat::ScopedMessageBoxResponder boxes(
            [](const plat::ScopedMessageBoxResponder::Box&) { return IDNO; });
        Command(ID_FILE_PRINT);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, question);
        EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
        EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(mvxtest::ReadBytes(chosen), "old");
    }
    plat::ScopedMessageBoxResponder boxes(
        [&](const plat::ScopedMessageBoxResponder::Box& box) { return box.text == question ? IDYES : IDOK; });
    Command(ID_FILE_PRINT);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "PDFファイルに印刷しました。\n[ " + chosen + " ]");
    const std::string printed = mvxtest::ReadBytes(chosen);
    EXPECT_EQ(printed.rfind("%PDF", 0), 0u);

    // Data > 印刷 and File > 印刷 print into the remembered file without a dialog.
    Command(kCmdDataPrint);
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(printDialog.asked().size(), 2u);
    ASSERT_EQ(boxes.boxes().size(), 4u);
    const std::string second = dataDir.File("chosen (2).pdf");
    const std::string third = dataDir.File("chosen (3).pdf");
    EXPECT_EQ(boxes.boxes()[2].text, "PDFファイルに印刷しました。\n[ " + second + " ]");
    EXPECT_EQ(boxes.boxes()[3].text, "PDFファイルに印刷しました。\n[ " + third + " ]");
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "PDFファイルに印刷しました。 " + third);
    EXPECT_EQ(mvxtest::ReadBytes(chosen), printed);
    EXPECT_EQ(mvxtest::ReadBytes(second).rfind("%PDF", 0), 0u);
    EXPECT_EQ(mvxtest::ReadBytes(third).rfind("%PDF", 0), 0u);
}

TEST_F(FileMenuTest, OpenedRecordsFillTheRecentEntriesWhichOpenThemAgain) {
    const std::string first = Record("RA");
    const std::string second = Record("RB");
    ASSERT_NE(first, second);

    frame->listAnswer = true;
    frame->listFolder = dataDir.path();
    frame->listName = first;
    Command(ID_FILE_OPEN);
    ASSERT_EQ(app.dataManagers[0].GetDataFileNameString(), first);
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File(second).c_str()));
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 " + dataDir.File(second) + "+",
                                                         "&2 " + dataDir.File(first) + "+"}));

    // The second entry opens its record as data and moves to the head of the list.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), first);
    EXPECT_EQ(app.GetRecentFiles(), (std::vector<std::string>{dataDir.File(first), dataDir.File(second)}));

    // An entry whose file is gone says so and leaves the list.
    plat::ScopedMessageBoxResponder boxes;
    ASSERT_TRUE(plat::DeleteFile(dataDir.File(second)));
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(app.GetRecentFiles(), std::vector<std::string>{dataDir.File(first)});

    // While monitoring no data file opens: the entries are grayed as File > Open data is.
    plat::ScopedDialogResponder dialogs;
    dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    Command(32872);
    ASSERT_NE(State() & kStateMonitoring, 0);
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{"&1 " + dataDir.File(first)});
}

TEST_F(FileMenuTest, ThePrintCommandsAreGrayedWithNothingOpen) {
    DropFileMenu();
    for (UINT id : {ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        EXPECT_TRUE(Grayed(id)) << id;
    EXPECT_FALSE(Grayed(ID_FILE_OPEN));
    OpenCondition("PR");
    DropFileMenu();
    for (UINT id : {ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        EXPECT_FALSE(Grayed(id)) << id;
}

}  // namespace
