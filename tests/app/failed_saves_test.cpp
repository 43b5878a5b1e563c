// Saves that fail, through the real program window: each shows its error with the path, nothing
// is reported as done, and nothing is lost or left behind — the Data menu's CSV output, OK of the
// test-condition editor (also over a new or imported condition, the LX data copy's import
// included), the channels a calculation stores, the condition save at monitor start, the one
// every data command makes before it works on the record and the one every open makes before it
// asks what to open, the condition list's copy, the DOVErad import and every folder these make.
// A folder standing where a file is to be written, or a file where a folder is to be made, makes
// the write fail for any user, root included, whom file permissions do not stop.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cond_list_dlg.h"
#include "app/lx_data_copy_dlg.h"
#include "condition/field_edit.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "condition/resampling_page.h"
#include "condition/trigger_page.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "file_dialog_answers.h"
#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/chan_data.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/doc_view.h"
#include "platform/message_box.h"
#include "progress_presser.h"
#include "recorder/lx01.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "res/extract_dialogs.h"
#include "res/import_dialogs.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

// New, the list's New and both imports of a header under one obstacle to writing DEMO.MXC of
// `folder`: the editor's OK fails with `message` and keeps the editor open; once `lift` has
// removed the obstacle, OK stores the condition and ends the editor.
struct NewConditionBlock {
    std::string folder;
    std::function<void()> block;
    std::function<bool()> lift;
    std::string message;
    bool asks = false;  // something stands at DEMO.MXC: the user is first asked to replace it
};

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
    void EditorsOverNewStayOpenUntilStored(const NewConditionBlock& where);
};

// A header as the simulated recorder writes it.
std::string SimulatorHeader() {
    CLX01 recorder;
    std::string header(static_cast<std::size_t>(recorder.GetHeaderSize()) + 1, '\0');
    recorder.GetHeader(header.data(), static_cast<std::int32_t>(header.size()));
    header.resize(std::strlen(header.c_str()));
    return header;
}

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

void FailedSaves::EditorsOverNewStayOpenUntilStored(const NewConditionBlock& where) {
    mvxtest::TempDir source;
    const std::string header = source.File("rec.hdr");
    ASSERT_TRUE(mvxtest::WriteBytes(header, SimulatorHeader()));
    app.FindDataPath = where.folder;
    frame->realEditor = true;
    const std::string path = where.folder + "/DEMO.MXC";
    const auto pressInList = [](int button) {
        return [button](plat::ScopedDialogResponder& dialogs) {
            dialogs.On(kIdConditionListDlg, [button](CDialog& d) { plat::PressDialogButton(d, button); });
        };
    };
    struct Case {
        const char* name;
        UINT command;
        std::function<void(plat::ScopedDialogResponder&)> reach;  // the way to the editor
        const char* done;  // the box that says the stored condition is made, or nothing
    };
    // File > New comes last: it opens what it stored, and every command before it would first
    // write that back.
    const Case cases[] = {
        {"the LX data copy's header import", kCmdLxCopyMemoryToPc,
         [](plat::ScopedDialogResponder& dialogs) {
             dialogs.On(kIdLxDataCopyDlg, [](CDialog& d) {
                 auto& copy = dynamic_cast<CLxDataCopyDlg&>(d);
                 copy.list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                 plat::PressDialogButton(d, kIdLxImportHeader);
                 plat::PressDialogButton(d, kIdLxClose);
             });
         },
         "試験条件の作成が終了しました"},
        {"the list's New", kCmdOpenTestCondition, pressInList(kIdCondListNew), nullptr},
        {"the list's DOVErad import", kCmdOpenTestCondition, pressInList(kIdCondListImportDove), nullptr},
        {"File > New", kCmdNewTestCondition, nullptr, nullptr},
    };
    const std::size_t asked = where.asks ? 1 : 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        where.block();
        FileDialogs files;
        files.On("DOVEradを開く", {header});
        plat::ScopedMessageBoxResponder boxes;
        if (where.asks) boxes.Push(IDYES);  // replace what stands at the path
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdTestCodeDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        if (c.reach) c.reach(dialogs);
        bool stayedOpen = false;
        dialogs.On(kTestCondDlgId, [&](CDialog& dialog) {
            plat::PressDialogButton(dialog, IDOK);
            stayedOpen = !dialog.HasEnded();
            ASSERT_EQ(boxes.boxes().size(), asked + 1);
            EXPECT_EQ(boxes.boxes()[asked].text, where.message);
            ASSERT_TRUE(where.lift());
            plat::PressDialogButton(dialog, IDOK);
        });
        Command(c.command);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.boxes().size(), asked + (c.done != nullptr ? 2u : 1u));
        if (c.done != nullptr) {
            EXPECT_EQ(boxes.boxes().back().text, c.done);
        }
        ASSERT_FALSE(plat::FolderExists(path));
        EXPECT_TRUE(plat::FileExists(path));
        // File > New opens what it stored; the others only make it.
        EXPECT_EQ(Manager().GetCondFileNameString(), c.command == kCmdNewTestCondition ? "DEMO.MXC" : "");
    }
}

TEST_F(FailedSaves, TheEditorOfANewOrImportedConditionStaysOpenOverOneItCouldNotStore) {
    const std::string path = dataDir.File("DEMO.MXC");
    EditorsOverNewStayOpenUntilStored({dataDir.path(),
                                       [&] {
                                           ASSERT_TRUE(!plat::FileExists(path) || plat::DeleteFile(path));
                                           ASSERT_TRUE(plat::CreateFolder(path));
                                       },
                                       [&] { return plat::RemoveFolder(path); },
                                       ComposeErrorMessage(kErrorConditionWrite, path), true});
}

TEST_F(FailedSaves, TheEditorOfANewOrImportedConditionNamesTheFolderItCouldNotMake) {
    // A file stands where the condition's folder is to be made.
    const std::string file = dataDir.File("file");
    const std::string folder = file + "/sub";
    EditorsOverNewStayOpenUntilStored({folder,
                                       [&] {
                                           plat::DeleteFile(folder + "/DEMO.MXC");
                                           plat::RemoveFolder(folder);
                                           plat::RemoveFolder(file);
                                           ASSERT_TRUE(mvxtest::WriteBytes(file, "x"));
                                       },
                                       [&] { return plat::DeleteFile(file); },
                                       ComposeErrorMessage(kErrorFolderCreate, folder)});
}

TEST_F(FailedSaves, AnOpenWhoseConditionCannotBeWrittenBackFirstStopsThereAndSaysSo) {
    OpenCondition("FST");
    const std::string path = BlockCondition("FST");
    // Opens that went on would fail on a file that is not there, and say so too.
    const std::string missing = dataDir.File("NONE_0000_M000.MXD");
    frame->listAnswer = true;
    frame->listFolder = dataDir.path();
    frame->listName = "NONE_0000_M000.MXD";
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"File > New", [&] { Command(kCmdNewTestCondition); }},
        {"File > Open", [&] { Command(kCmdOpenTestCondition); }},
        {"File > Open template", [&] { Command(kCmdOpenTemplate); }},
        {"File > Open data", [&] { Command(ID_FILE_OPEN); }},
        {"a recent file", [&] { app.OpenDocumentFile(missing.c_str()); }},
        {"Analog output > start", [&] { Command(kCmdOutputStart); }},
        {"File > LX data copy", [&] { Command(kCmdLxCopyMemoryToPc); }},
    };
    const auto answerAll = [](plat::ScopedDialogResponder& dialogs) {
        dialogs.On(kIdConditionListDlg, [](CDialog& d) { plat::PressDialogButton(d, IDCANCEL); });
        dialogs.On(kIdLxDataCopyDlg, [](CDialog& d) { plat::PressDialogButton(d, kIdLxClose); });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ScopedDialogResponder dialogs;
        answerAll(dialogs);
        plat::ScopedMessageBoxResponder boxes;
        c.run();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorConditionWrite, path));
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(frame->editorRuns, 0);
        EXPECT_EQ(State(), kStateConditionOpen);
        EXPECT_EQ(Manager().GetCondFileNameString(), "FST.MXC");
    }
    // A condition whose file is gone is not written back, and stops nothing.
    ASSERT_TRUE(plat::RemoveFolder(path));
    plat::ScopedDialogResponder dialogs;
    answerAll(dialogs);
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdLxCopyMemoryToPc);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_FALSE(plat::FileExists(path));
}

TEST_F(FailedSaves, ACommandWhoseConditionCannotBeSavedFirstStopsThereAndSaysSo) {
    ASSERT_TRUE(RecordOneTrigger("SAV"));
    const std::string path = BlockCondition("SAV");
    const std::string record = Manager().GetDataFileNameString();
    ASSERT_GE(Manager().GetChanDataCount(), 2);
    const std::int32_t first = Manager().GetChanData(0)->chanIndex;
    const std::int32_t second = Manager().GetChanData(1)->chanIndex;
    mvxtest::TempDir out;
    frame->calcList = [] { return IDOK; };

    struct Case {
        const char* name;
        UINT command;
        std::function<void(plat::ScopedDialogResponder&)> answer;  // the command's own dialogs
        int questions = 0;                                         // boxes answered Yes before the save
        const char* progress = "";                                 // the caption of a run's progress window
    };
    const Case cases[] = {
        {"Data > ﾁｬﾈﾙ別CSV", kCmdDataCsvChannelsAll, nullptr, 0, "チャネル別CSV出力"},
        {"Data > 演算", kCmdDataCalculation,
         [&](plat::ScopedDialogResponder&) {
             // A line that names no channel: a run that went on would stop on it instead.
             AfterInfo* after = Manager().GetAfterInfo();
             ArithmeticInfo line;
             std::strcpy(line.result, "vc1");
             std::strcpy(line.assignOp, "=");
             std::strcpy(line.formula, "ch99 * 2");
             delete[] after->pArithmeticInfo;
             after->pArithmeticInfo = new ArithmeticInfo[1]{line};
             after->numOfArithmetic = 1;
         }},
        {"Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ", kCmdResampling,
         [&](plat::ScopedDialogResponder& dialogs) {
             dialogs.On(kResamplingDlgId, [&](CDialog& d) {
                 CResamplingPage& page = static_cast<CResamplingDlg&>(d).GetPage();
                 SelectComboData(DlgItem<CComboBox>(&page, kResampPulseCombo), first, 0);
                 page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampPulseCombo, CBN_SELCHANGE), 0);
                 page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampAdd, BN_CLICKED), 0);
                 plat::PressDialogButton(d, IDOK);
             });
             dialogs.On(kResamplingChanDlgId, [&](CDialog& d) {
                 SelectComboData(DlgItem<CComboBox>(&d, kResampChanCombo), second, 0);
                 plat::PressDialogButton(d, IDOK);
             });
         }},
        {"Data > 分割 > 指定範囲", kCmdDataSplitRange,
         [&](plat::ScopedDialogResponder&) {
             TimeRangeBar bar;
             bar.rangeBarOff = 0;
             bar.rangeStart = 100.0;
             bar.rangeEnd = 200.0;
             app.currentViewSet->SendNotice(
                 DisplayNotice{frame->m_hWnd, kNoticeRangeSet, reinterpret_cast<WPARAM>(&bar)});
         },
         1},
        {"Data > 分割 > ﾄﾘｶﾞｰ", kCmdDataSplitTrigger,
         [&](plat::ScopedDialogResponder& dialogs) {
             // Repeated triggers, on when the first channel rises through 0, off when it falls.
             dialogs.On(kLxTriggerDlgId, [&](CDialog& d) {
                 CLxTriggerPage& page = static_cast<CLxTriggerDlg&>(d).GetPage();
                 SelectComboData(DlgItem<CComboBox>(&page, kTrigModeCombo), 2, 0);
                 page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigModeCombo, CBN_SELCHANGE), 0);
                 for (int row : {0, 3}) {
                     DlgItem<CComboBox>(&page, row == 0 ? kTrigOnCombination : kTrigOffCombination)
                         ->SetCurSel(2);
                     SelectComboData(DlgItem<CComboBox>(&page, kTrigChannelCombos[row]), first, 0);
                     page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigChannelCombos[row], CBN_SELCHANGE), 0);
                     page.SetDlgItemText(kTrigLevelEdits[row], "0");
                     DlgItem<CComboBox>(&page, kTrigTypeCombos[row])->SetCurSel(row == 0 ? 0 : 1);
                 }
                 page.SetDlgItemText(kTrigPreEdit, "100");
                 page.SetDlgItemText(kTrigPostEdit, "50");
                 page.SetDlgItemText(kTrigUndetectedEdit, "0");
                 page.SetDlgItemText(kTrigSecondsEdit, "10");
                 plat::PressDialogButton(d, IDOK);
             });
         }},
        {"File > 環境設定, max/min display", kCmdEnvironment,
         [](plat::ScopedDialogResponder& dialogs) {
             dialogs.On(kIdEnvSettingsDlg, [](CDialog& d) {
                 dynamic_cast<CButton*>(d.GetDlgItem(kIdEnvMaxMin))->Click();
                 plat::PressDialogButton(d, IDOK);
             });
         }},
        {"File > DOVErad export", kCmdExportDove, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = dataDir.Names();
        plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
            request.paths = {out.path()};
            return true;
        });
        plat::ScopedDialogResponder dialogs;
        if (c.answer) c.answer(dialogs);
        // A list of files to work on would mean the command went on past the save.
        bool listed = false;
        dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
            listed = true;
            plat::PressDialogButton(d, IDCANCEL);
        });
        plat::ScopedMessageBoxResponder boxes;
        for (int i = 0; i < c.questions; ++i) boxes.Push(IDYES);
        std::unique_ptr<FinishPresser> presser;
        if (*c.progress != '\0') presser = std::make_unique<FinishPresser>(c.progress);
        Command(c.command);
        EXPECT_EQ(boxes.boxes().size(), c.questions + 1u);
        if (boxes.boxes().empty()) continue;
        EXPECT_EQ(boxes.boxes().back().text, ComposeErrorMessage(kErrorConditionWrite, path));
        EXPECT_FALSE(listed);
        if (presser) {
            EXPECT_FALSE(presser->pressed);
        }
        EXPECT_EQ(dataDir.Names(), before);
        EXPECT_TRUE(out.Names().empty());
        EXPECT_EQ(State() & kStateDataOpen, kStateDataOpen);
        EXPECT_EQ(Manager().GetDataFileNameString(), record);
    }
}

TEST_F(FailedSaves, FailuresNameTheWholePathOfAFileInTheFolderTheProgramRunsIn) {
    mvxtest::ScopedWorkingFolder working;
    // Empty folder settings: templates and new conditions go where the program runs.
    app.FindTemplatePath.clear();
    app.FindDataPath.clear();
    OpenCondition("TPL");
    const std::string templatePath = working.dir.File("DEMO.MXT");
    ASSERT_TRUE(plat::CreateFolder(templatePath));
    {
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDYES);  // replace what stands there
        Command(kCmdSaveAsTemplate);
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes()[1].text, ComposeErrorMessage(kErrorTemplateWrite, templatePath));
    }
    // A header the import cannot read names the condition it was to become.
    mvxtest::TempDir source;
    const std::string header = source.File("bad.hdr");
    ASSERT_TRUE(mvxtest::WriteBytes(header, "DEVICE none\n"));
    FileDialogs files;
    files.On("DOVEradを開く", {header});
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdTestCodeDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kIdConditionListDlg, [](CDialog& d) { plat::PressDialogButton(d, kIdCondListImportDove); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdOpenTestCondition);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "試験条件作成に失敗しました\n[ " + working.dir.File("DEMO.MXC") + " ]");
}

TEST_F(FailedSaves, TheListsCopySaysWhatItCouldNotMakeAndCopiesOnceItCan) {
    WriteCondition(dataDir.path(), "A");
    WriteCondition(templateDir.path(), "T", "MXT");
    // A file where a folder is to be made, a folder where the copy is to be written.
    const auto fileAt = [](std::string path) {
        return [path] { ASSERT_TRUE(mvxtest::WriteBytes(path, "x")); };
    };
    const auto folderAt = [](std::string path) { return [path] { ASSERT_TRUE(plat::CreateFolder(path)); }; };
    const std::string typed = dataDir.File("file/sub");
    struct Case {
        const char* name;
        UINT command;
        const char* code;  // of the copied file
        std::string source;
        std::string typed;  // typed into the list's folder edit before the copy; empty: as shown
        int folderFlag;
        std::string target;
        std::function<void()> block;
        std::function<bool()> lift;
        std::string message;
        bool asks;  // the copy first asks to replace what stands at the target
    };
    const Case cases[] = {
        {"a typed folder", kCmdOpenTestCondition, "A", dataDir.File("A.MXC"), typed, 0, typed + "/DEMO.MXC",
         fileAt(dataDir.File("file")), [&] { return plat::DeleteFile(dataDir.File("file")); },
         ComposeErrorMessage(kErrorFolderCreate, typed), false},
        {"the code's folder", kCmdOpenTestCondition, "A", dataDir.File("A.MXC"), "", 1,
         dataDir.File("DEMO/DEMO.MXC"), fileAt(dataDir.File("DEMO")),
         [&] { return plat::DeleteFile(dataDir.File("DEMO")); },
         ComposeErrorMessage(kErrorFolderCreate, dataDir.File("DEMO")), false},
        {"a condition", kCmdOpenTestCondition, "A", dataDir.File("A.MXC"), "", 0, dataDir.File("DEMO.MXC"),
         folderAt(dataDir.File("DEMO.MXC")), [&] { return plat::RemoveFolder(dataDir.File("DEMO.MXC")); },
         ComposeErrorMessage(kErrorConditionWrite, dataDir.File("DEMO.MXC")), true},
        {"a template", kCmdOpenTemplate, "T", templateDir.File("T.MXT"), "", 0, templateDir.File("DEMO.MXT"),
         folderAt(templateDir.File("DEMO.MXT")),
         [&] { return plat::RemoveFolder(templateDir.File("DEMO.MXT")); },
         ComposeErrorMessage(kErrorTemplateWrite, templateDir.File("DEMO.MXT")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        app.FolderFlag = c.folderFlag;
        plat::ScopedMessageBoxResponder boxes;
        if (c.asks) boxes.Push(IDYES);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdTestCodeDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        dialogs.On(kIdConditionListDlg, [&](CDialog& d) {
            auto& list = dynamic_cast<CConditionListDlg&>(d);
            const auto copy = [&] {
                for (int row = 0; row < list.GetRowCount(); ++row)
                    if (list.entries[static_cast<std::size_t>(row)].first == c.code) list.SelectRow(row);
                plat::PressDialogButton(d, kIdCondListCopy);
            };
            if (!c.typed.empty()) d.SetDlgItemText(kIdCondListFolder, c.typed);
            copy();
            ASSERT_EQ(boxes.boxes().size(), c.asks ? 2u : 1u);
            EXPECT_EQ(boxes.boxes().back().text, c.message);
            EXPECT_EQ(boxes.boxes().back().style & MB_ICONMASK, MB_ICONSTOP);
            EXPECT_EQ(plat::FileExists(c.target), c.asks);
            // Once the obstacle is gone, the same copy writes the file.
            ASSERT_TRUE(c.lift());
            copy();
            EXPECT_EQ(boxes.boxes().size(), c.asks ? 2u : 1u);
        });
        Command(c.command);
        EXPECT_TRUE(mvxtest::ReadBytes(c.target) == mvxtest::ReadBytes(c.source));
    }
    app.FolderFlag = 0;

    // The folder chosen with the list's browse button is made after a question.
    const std::string chosen = dataDir.File("other/sub");
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("other"), "x"));
    plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
        request.paths = {chosen};
        return true;
    });
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdConditionListDlg, [](CDialog& d) { plat::PressDialogButton(d, kIdCondListBrowse); });
    Command(kCmdOpenTestCondition);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, ComposeErrorMessage(kErrorFolderCreate, chosen));
}

TEST_F(FailedSaves, ADoveImportWhoseFolderOrConditionCannotBeWrittenSaysSoAndOpensNothing) {
    mvxtest::TempDir source;
    const std::string header = source.File("a.hdr");
    ASSERT_TRUE(mvxtest::WriteBytes(header, SimulatorHeader()));
    ASSERT_TRUE(mvxtest::WriteBytes(source.File("a.DAT"), std::string(160, '\x01')));
    mvxtest::TempDir target;
    ASSERT_TRUE(mvxtest::WriteBytes(target.File("file"), "x"));
    const std::string blocked = target.File("file/sub");
    const std::string condition = target.File("IMP.MXC");
    struct Case {
        const char* name;
        std::string chosen;           // the condition chosen to import into
        std::function<void()> block;  // run when the headers to import are chosen
        std::string message;
        bool imported;  // the header became a data file before the failure
    };
    const Case cases[] = {
        {"the condition's folder", blocked + "/IMP.MXC", nullptr,
         ComposeErrorMessage(kErrorFolderCreate, blocked), false},
        {"the condition, written at the end", condition,
         [&] { ASSERT_TRUE(plat::DeleteFile(condition) && plat::CreateFolder(condition)); },
         ComposeErrorMessage(kErrorConditionWrite, condition), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> titles;
        plat::ScopedCommonDialogResponder files([&](plat::CommonDialogRequest& request) {
            titles.push_back(request.title);
            if (request.title == "インポートするDOVEradの選択" && c.block) c.block();
            request.paths = {request.title == "試験条件の選択／新規作成" ? c.chosen : header};
            return true;
        });
        plat::ScopedMessageBoxResponder boxes;
        FinishPresser presser("DOVErad ｲﾝﾎﾟｰﾄ");
        Command(kCmdImportDove);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        EXPECT_EQ(titles.size(), c.imported ? 3u : 2u);
        EXPECT_TRUE(presser.rows.empty());
        EXPECT_EQ(plat::FileExists(target.File("IMP_0000_M000.MXD")), c.imported);
        // Nothing was taken over as imported.
        EXPECT_EQ(State(), 0);
    }
}

TEST_F(FailedSaves, ATemplateFolderOrDataFolderThatCannotBeMadeIsNamedAndNothingFollows) {
    // A file stands where the folders are to be made.
    ASSERT_TRUE(mvxtest::WriteBytes(dataDir.File("file"), "x"));
    const std::string blocked = dataDir.File("file/sub");
    OpenCondition("SRC");
    {
        app.FindTemplatePath = blocked;
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdSaveAsTemplate);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorFolderCreate, blocked));
        EXPECT_EQ(Manager().GetCondFileNameString(), "SRC.MXC");
    }
    // Monitoring from a template makes a condition of its code in the data folder.
    app.FindTemplatePath = templateDir.path();
    WriteCondition(templateDir.path(), "TPL", "MXT");
    Manager().SetDataFolder(templateDir.path().c_str());
    Manager().SetCondFileName("TPL.MXT");
    ASSERT_EQ(Manager().OpenCondition(), 0);
    app.FindDataPath = blocked;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdMonitorStart);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorFolderCreate, blocked));
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(Manager().GetCondFileNameString(), "TPL.MXT");
    EXPECT_EQ(Manager().GetDataFolderString(), templateDir.path());
}

}  // namespace
