// File > import > text through the real frame: the condition chosen or made, the delimiter and
// grid dialogs answered as a user would, the trigger numbering and the old data files around it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/text_import_dlg.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "file_dialog_answers.h"
#include "manager/chan_data.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/import_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// The file dialogs are answered by title, so these two texts must match the ones the command uses.
constexpr const char* kConditionTitle = "試験条件の選択／新規作成";
constexpr const char* kTextTitle = "インポートするテキストファイルの選択";
constexpr const char* kQuestion =
    "インポートを継続します。よろしいですか？\n\n"
    "はい　：トリガ番号は [既存ファイルのトリガ番号＋１] から割り振られます\n"
    "いいえ：既存ファイルは削除され、トリガ番号は [ 0 ] から割り振られます";
// Row 0 holds names, row 1 units and rows 2 to 4 data. The blank line ends the data, so the row of
// 99s behind it must not turn up in the samples.
constexpr const char* kCsv = "x,y,z\nV,A,m/s\n1,2,3\n4,5,6\n7,8,9\n\n99,99,99\n";

// Clicks a cell of the grid where a user would.
void ClickCell(CCellSelectList& grid, int row, int column) {
    RECT bounds{};
    ASSERT_TRUE(grid.GetItemRect(row, &bounds, LVIR_BOUNDS));
    int x = bounds.left;
    // Adds the widths of the columns to the left: for column 2, those of columns 0 and 1. The
    // click then lands 2 pixels inside the cell, at half the row's height.
    for (int c = 0; c < column; ++c) x += grid.GetColumnWidth(c);
    grid.OnClick(POINT{x + 2, (bounds.top + bounds.bottom) / 2});
}

// The grid marked as in the import's first worked example: names in row 0, units in row 1, data
// from row 2 of the first three columns, the rate typed.
void MarkFirstExample(CDialog& d) {
    // A cast to a reference throws if another kind of dialog arrives, so a wrong dialog fails at
    // once.
    auto& dlg = dynamic_cast<CTextImportDlg&>(d);
    dlg.SetDlgItemText(kIdImportRateEdit, "1000");
    for (const auto& [radio, row] :
         {std::pair{kIdImportRadioName, 0}, {kIdImportRadioUnit, 1}, {kIdImportRadioData, 2}}) {
        // The radio button decides what the following clicks mark, so it has to be pressed before
        // the cells of its row.
        dynamic_cast<CButton*>(dlg.GetDlgItem(radio))->Click();
        for (int c = 0; c < 3; ++c) ClickCell(dlg.grid, row, c);
    }
    plat::PressDialogButton(dlg, IDOK);
}

// Import drives one whole command, from the file dialogs to the grid, and returns the message
// texts. The tests then look at those texts, the files in the data folder and the state of the
// data manager.
class TextImportCmds : public RoadTest {
protected:
    void SetUp() override {
        // The base class is set up first, and the text file is then written afresh for each test.
        RoadTest::SetUp();
        ASSERT_TRUE(mvxtest::WriteBytes(csvPath, kCsv));
    }
    // Runs the command with the condition file `conditionPath`, the grid answered by `grid`
    // and the Yes/No question (when it comes) by `answer`; the message boxes shown.
    std::vector<std::string> Import(const std::string& conditionPath,
                                    const plat::ScopedDialogResponder::Answer& grid = MarkFirstExample,
                                    int answer = IDYES) {
        // The responders live until Import returns, which covers the whole command with its
        // dialogs and message boxes.
        FileDialogs files;
        files.On(kConditionTitle, {conditionPath});
        files.On(kTextTitle, {csvPath});
        plat::ScopedDialogResponder dialogs;
        // The delimiter dialog is accepted as it comes up, without changing anything in it.
        dialogs.On(kIdTextImportDelimiterDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        dialogs.On(kIdTextImportDlg, grid);
        // Every box gets the same answer, not only the Yes/No question.
        plat::ScopedMessageBoxResponder boxes(
            [answer](const plat::ScopedMessageBoxResponder::Box&) { return answer; });
        Command(33172);
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes()) texts.push_back(box.text);
        // Counted anew in each call. Zero afterwards shows that the command was refused before the
        // grid opened.
        gridRuns = 0;
        for (const auto& asked : dialogs.asked()) gridRuns += asked.templateId == kIdTextImportDlg ? 1 : 0;
        return texts;
    }
    bool Exists(const std::string& name) { return plat::FileExists(dataDir.File(name)); }

    // Initialized from the base class's data folder, which is built before this member. It isn't
    // constant, because one test points it at a file that doesn't exist.
    std::string csvPath = dataDir.File("in.csv");
    int gridRuns = 0;
};

TEST_F(TextImportCmds, TheFirstExampleGivesThreeNamedChannelsAndTheFrameShowsThem) {
    EXPECT_TRUE(Import(dataDir.File("IMP.mxc")).empty());
    CLxDataManager& dm = app.dataManagers[0];
    EXPECT_EQ(State(), kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(dm.GetTestCodeString(), "IMP");
    EXPECT_EQ(dm.GetDataFileNameString(), "IMP_0000_V001.MXD");
    const char* names[] = {"x", "y", "z"};
    const char* units[] = {"V", "A", "m/s"};
    for (int k = 0; k < 3; ++k) {
        // The imported columns become virtual channels numbered from 1, in column order.
        const int id = MakeChannelId(kChanKindVirtual, k + 1);
        const int info = dm.FindChanInfo(id);
        ASSERT_GE(info, 0) << k;
        EXPECT_STREQ(dm.GetChanInfo(info)->name, names[k]);
        EXPECT_STREQ(dm.GetChanInfo(info)->unit, units[k]);
        EXPECT_EQ(double{dm.GetChanInfo(info)->samplingRate}, 1000.0);
        const ChanData* data = dm.GetChanData(dm.FindChanData(id));
        ASSERT_NE(data, nullptr);
        // Asserted before the copy below, which takes exactly three floats from the buffer.
        ASSERT_EQ(data->dtCount, 3);
        float samples[3];
        std::memcpy(samples, data->dt.get(), sizeof samples);
        // Column k starts at 1 + k and its third value is 7 + k. For k = 1 that is 2 and 8, from
        // the rows "1,2,3" and "7,8,9".
        EXPECT_EQ(samples[0], 1.0f + k);
        EXPECT_EQ(samples[2], 7.0f + k);
    }
    // The import goes to the first data manager alone; the second keeps no state flags.
    EXPECT_EQ(app.dataManagers[1].GetStateFlags(), 0);
}

TEST_F(TextImportCmds, AConditionWithoutModulesAsksYesContinuesAndNoReplacesTheOldFilesOnlyOnSuccess) {
    // Leaves the condition IMP with a data file for trigger 0, which is what makes the later
    // imports ask.
    ASSERT_TRUE(Import(dataDir.File("IMP.mxc")).empty());
    // Another condition opened, so that IMP is not the foreground one.
    OpenCondition("OTHER");
    // Yes keeps trigger 0 and gives the new data the next number, 1.
    EXPECT_EQ(Import(dataDir.File("IMP.MXC"), MarkFirstExample, IDYES), std::vector<std::string>{kQuestion});
    EXPECT_TRUE(Exists("IMP_0000_V001.MXD"));
    EXPECT_TRUE(Exists("IMP_0001_V001.MXD"));
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), "IMP_0001_V001.MXD");

    // No, then Cancel in the grid: every old file stays.
    OpenCondition("OTHER");
    const auto cancel = [](CDialog& d) { plat::PressDialogButton(d, IDCANCEL); };
    // The question is answered before the grid appears, so No has already been chosen when the
    // grid is cancelled. The old files must survive that, and the condition opened before must
    // still be the current one.
    EXPECT_EQ(Import(dataDir.File("IMP.MXC"), cancel, IDNO), std::vector<std::string>{kQuestion});
    EXPECT_TRUE(Exists("IMP_0000_V001.MXD"));
    EXPECT_TRUE(Exists("IMP_0001_V001.MXD"));
    EXPECT_EQ(app.dataManagers[0].GetTestCodeString(), "OTHER");

    // No and OK: trigger 0 anew, the old files gone, nothing left aside.
    EXPECT_EQ(Import(dataDir.File("IMP.MXC"), MarkFirstExample, IDNO), std::vector<std::string>{kQuestion});
    EXPECT_TRUE(Exists("IMP_0000_V001.MXD"));
    EXPECT_FALSE(Exists("IMP_0001_V001.MXD"));
    // No name with this mark may remain once the replacement has succeeded.
    for (const std::string& name : dataDir.Names()) EXPECT_EQ(name.find(".~old"), std::string::npos) << name;
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), "IMP_0000_V001.MXD");
}

TEST_F(TextImportCmds, TheOpenConditionOrOneWithModulesNeverAsks) {
    ASSERT_TRUE(Import(dataDir.File("IMP.mxc")).empty());
    // IMP is open in the foreground now.
    EXPECT_TRUE(Import(dataDir.File("IMP.MXC")).empty());
    // Without a question the numbering goes on from the existing file, just as after Yes.
    EXPECT_TRUE(Exists("IMP_0001_V001.MXD"));

    WriteCondition(dataDir.path(), "MOD");
    EXPECT_TRUE(Import(dataDir.File("MOD.MXC")).empty());
    EXPECT_TRUE(Exists("MOD_0000_V001.MXD"));
    EXPECT_EQ(frame->m_doveImportFlags[1], 1);
}

TEST_F(TextImportCmds, ARefusedTitleIsSaidBeforeAnythingIsWritten) {
    // In data file names such as IMP_0000_V001.MXD the underscore stands between the test code and
    // the trigger number.
    const std::vector<std::string> boxes = Import(dataDir.File("A_B.mxc"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "試験コードに \"_\" が含まれています。計測できません");
    EXPECT_EQ(gridRuns, 0);
    EXPECT_FALSE(Exists("A_B.MXC"));
}

TEST_F(TextImportCmds, AConditionInAFolderThatIsAFileIsRefusedNamingTheFolder) {
    // A plain file takes the place of the parent folder, so the folder for the condition can't be
    // made.
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("plain"), "x"));
    const std::vector<std::string> boxes = Import(dataDir.File("plain/IMP.mxc"));
    EXPECT_EQ(boxes,
              std::vector<std::string>{ComposeErrorMessage(kErrorFolderCreate, dataDir.File("plain"))});
    EXPECT_EQ(gridRuns, 0);
    EXPECT_EQ(mvxtest::ReadBytes(dataDir.File("plain")), "x");
}

TEST_F(TextImportCmds, OkSaysWhatIsMissingAndTheDialogStaysOpen) {
    struct Case {
        const char* rate;
        const char* count;
        bool data;
        std::string box;
    };
    // Each case leaves one thing wrong: no rate, no data column, or too many rows. The text has
    // seven lines, and data from row 2 leaves 7 - 2 = 5, with the blank line counted in, so 9 is
    // refused.
    const Case cases[] = {
        {"", "", true, "サンプリング周波数を 0 より大きい値で指定してください"},
        {"100", "", false, "データの列が指定されていません"},
        {"100", "9", true, "データ数がファイルの行数を超えています\n読み込めるデータ数は 5 です"},
    };
    for (const Case& c : cases) {
        bool openAfterOk = false;
        const std::vector<std::string> boxes = Import(dataDir.File("IMP.mxc"), [&](CDialog& d) {
            auto& dlg = dynamic_cast<CTextImportDlg&>(d);
            dlg.SetDlgItemText(kIdImportRateEdit, c.rate);
            dlg.SetDlgItemText(kIdImportNumberEdit, c.count);
            if (c.data) {
                dynamic_cast<CButton*>(dlg.GetDlgItem(kIdImportRadioData))->Click();
                ClickCell(dlg.grid, 2, 0);
            }
            plat::PressDialogButton(dlg, IDOK);
            // Taken right after OK, inside the handler, because a refused OK must leave the dialog
            // open for correction.
            openAfterOk = !dlg.HasEnded();
        });
        ASSERT_EQ(boxes.size(), 1u) << c.box;
        EXPECT_EQ(boxes[0], c.box);
        EXPECT_TRUE(openAfterOk);
        // The cases share one condition name, so a data file written by mistake would show up here
        // at once.
        EXPECT_FALSE(Exists("IMP_0000_V001.MXD"));
    }
}

TEST_F(TextImportCmds, MoreDataColumnsThanVirtualChannelsAreRefusedBeforeAnyDataFileIsWritten) {
    // A grid of 256 x 256 numbers, every cell marked as data by a template: one cell too many.
    std::string csv;
    // 256 times 256 gives 65536 cells, one more than the 65535 the message allows.
    for (int r = 0; r < 256; ++r) {
        for (int c = 0; c < 256; ++c) csv += c == 0 ? "1" : ",1";
        csv += "\n";
    }
    ASSERT_TRUE(mvxtest::WriteBytes(csvPath, csv));
    ImportMarks many;
    // A valid rate and a count of one row keep the other checks from refusing first, so the number
    // of columns is the only thing left to object to.
    many.typed[kImportMarkRate] = "1000";
    many.typed[kImportMarkNumber] = "1";
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) many.cells[kImportMarkData].push_back({c, r});
    // Marking this many cells by clicks isn't needed: the marks are written to a template, which
    // the dialog then loads.
    const std::string titPath = dataDir.File("many.tit");
    ASSERT_TRUE(WriteImportTemplate(titPath, many));
    bool openAfterOk = false;
    const std::vector<std::string> boxes = Import(dataDir.File("IMP.mxc"), [&](CDialog& d) {
        auto& dlg = dynamic_cast<CTextImportDlg&>(d);
        // Opened inside the handler, to answer the template dialog that comes up while the grid is
        // still open.
        FileDialogs files;
        files.On("ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄを開く", {titPath});
        plat::PressDialogButton(dlg, kIdImportLoadTemplate);
        // Makes sure that the whole template was loaded; with fewer marks the refusal below would
        // prove nothing.
        ASSERT_EQ(dlg.marks.cells[kImportMarkData].size(), 65536u);
        plat::PressDialogButton(dlg, IDOK);
        openAfterOk = !dlg.HasEnded();
        // The refused OK leaves the dialog open, so Cancel is needed to finish the import.
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(boxes,
              std::vector<std::string>{"データの列が多すぎます\n指定できるデータの列は 65535 までです"});
    EXPECT_TRUE(openAfterOk);
    for (const std::string& name : dataDir.Names()) EXPECT_EQ(name.find(".MXD"), std::string::npos) << name;
}

TEST_F(TextImportCmds, AnUnreadableFileIsSaidWhenTheGridOpens) {
    // Import hands this path to the file dialog as if it had been chosen, though no such file was
    // written.
    csvPath = dataDir.File("missing.csv");
    const std::vector<std::string> boxes =
        Import(dataDir.File("IMP.mxc"), [](CDialog& d) { plat::PressDialogButton(d, IDCANCEL); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], WithErrorDetail("テキストファイルの読込みに失敗しました", csvPath));
}

TEST_F(TextImportCmds, ATemplateSavedFromTheGridMarksTheNextGridAlike) {
    const std::string titPath = dataDir.File("marks.tit");
    FileDialogs files;
    // Saving and opening are answered with the same path, so the second dialog reads exactly what
    // the first one wrote.
    files.On("ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄを保存", {titPath});
    files.On("ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄを開く", {titPath});
    ImportMarks saved;
    {
        // The inner block ends this dialog and its responder before the second pair is created, so
        // the marks can reach the second dialog only through the template.
        CTextImportDlg dlg(csvPath.c_str(), ",");
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdTextImportDlg, [&](CDialog&) {
            dlg.SetDlgItemText(kIdImportRateEdit, "1000");
            dlg.SelectKind(kImportMarkData);
            ClickCell(dlg.grid, 2, 1);
            ClickCell(dlg.grid, 2, 2);
            plat::PressDialogButton(dlg, kIdImportSaveTemplate);
            // Copied while the dialog is still open, for the comparison with the marks of the
            // second dialog at the end.
            saved = dlg.marks;
        });
        dlg.DoModal();
    }
    // The application remembers the folder of the template, not the file itself.
    EXPECT_EQ(app.TextImportTemplatePath, dataDir.path());
    CTextImportDlg dlg(csvPath.c_str(), ",");
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    dialogs.On(kIdTextImportDlg, [&](CDialog&) {
        plat::PressDialogButton(dlg, kIdImportLoadTemplate);
        EXPECT_EQ(dlg.GetDlgItemText(kIdImportRateEdit), "1000");
        EXPECT_EQ(dlg.GetKind(), kImportMarkRate);
        // After loading, the rate is the current kind, so the data kind is selected before the
        // grid is asked for its marked cells.
        dlg.SelectKind(kImportMarkData);
        EXPECT_TRUE(dlg.grid.IsCellSelected(2, 1));
        EXPECT_TRUE(dlg.grid.IsCellSelected(2, 2));
        EXPECT_FALSE(dlg.grid.IsCellSelected(2, 0));
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), CTextImportDlg::kRead);
    EXPECT_TRUE(boxes.boxes().empty());
    // Compares the complete marks, including the typed rate, not only the cells checked in the
    // handler.
    EXPECT_EQ(dlg.marks, saved);
    ASSERT_EQ(dlg.channels.size(), 2u);
    // The second channel is column 2 of the text, whose values from row 2 down to the blank line
    // are 3, 6 and 9.
    EXPECT_EQ(dlg.channels[1].samples, (std::vector<float>{3, 6, 9}));
}

}  // namespace
