// The Batch menu through the real program window: three recordings of one condition whose
// signals are scaled 1, 2 and 3, the first of them open in the foreground. The folder browser,
// the data-file list, the overwrite question and the progress window are answered as a user
// would.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "app/cursor_cal_dlgs.h"
#include "app/overwrite_confirm_dlg.h"
#include "condition/calc_dlg_helpers.h"
#include "condition/field_edit.h"
#include "condition/filter_dlg.h"
#include "condition/resampling_page.h"
#include "condition/trigger_page.h"
#include "data/files/data_file.h"
#include "data/files/data_file_list.h"
#include "data/files/record_file.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_printer.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/print_fakes.h"
#include "graph/core/view_set.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/data_file_fixture.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/as_user.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/printing.h"
#include "progress_presser.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "res/extract_dialogs.h"
#include "res/print_dialogs.h"
#include "road_fixture.h"
#include "run_up_record.h"
#include "support/temp_dir.h"

namespace {

constexpr double kRate = 1000.0;
constexpr int kRows = 4000;
constexpr double kRunUpRate = 5000.0;
constexpr int kRunUpRows = 20000;

class BatchFrame : public RoadTest {
protected:
    // Recordings 0, 1 and 2 of BAT, recording k with its signals times k + 1; 0 open. With
    // `runUp`, each is the run-up of the tracking tests at 5 kHz, its tacho unscaled.
    void OpenRecordings(bool runUp = false) {
        ASSERT_TRUE(RecordOneTrigger("BAT"));
        for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(WriteRecording(k, runUp));
        ASSERT_TRUE(frame->OpenDataFile(Recording(0).c_str()));
        ASSERT_EQ(app.currentViewSet->GetCurrentIndex(), 0);
    }
    std::string Name(int k) const {
        char name[32];
        std::snprintf(name, sizeof name, "BAT_%04d_M000.MXD", k);
        return name;
    }
    std::string Recording(int k) const { return dataDir.path() + "/" + Name(k); }
    // `rows` in place of the usual length when above 0.
    void WriteRecording(int trigger, bool runUp, int rows = 0) {
        const DataFileHeader* recorded = app.dataManagers[0].GetDataFileHeader(0);
        ASSERT_NE(recorded, nullptr);
        std::vector<mvxtest::ColumnSpec> columns;
        for (int c = 0; c < recorded->numOfChannel; ++c) {
            const DataChannel& d = recorded->pDataChannel[c];
            columns.push_back({d.chanIndex, d.signal, d.subType, 1e-4, 0.0, d.size});
        }
        tacho = columns[0].id;
        channel = columns[1].id;
        const double rate = runUp ? kRunUpRate : kRate;
        const int count = rows > 0 ? rows : runUp ? kRunUpRows : kRows;
        DataFileHeader header = mvxtest::MakeDataHeader(0, trigger, 0, rate, 1, columns, count);
        std::vector<std::vector<std::int16_t>> values(count, std::vector<std::int16_t>(columns.size(), 0));
        for (int r = 0; r < count; ++r) {
            const double t = r / rate;
            if (runUp) {
                const RunUpSample s = RunUpAt(t, count / rate);
                values[r][0] = static_cast<std::int16_t>(std::lround(s.tacho * 1e4));
                for (std::size_t c = 1; c < columns.size(); ++c)
                    values[r][c] =
                        static_cast<std::int16_t>(std::lround((trigger + 1) * s.signal * 1e4 / (c + 2)));
                continue;
            }
            const double v =
                0.4 * std::sin(2 * std::numbers::pi * 50 * t) + 0.2 * std::sin(2 * std::numbers::pi * 7 * t);
            for (std::size_t c = 1; c < columns.size(); ++c)
                values[r][c] = static_cast<std::int16_t>(std::lround((trigger + 1) * v * 1e4 / (c + 1)));
            // The first channel is a tacho: a pulse of 10 samples each 100 (10 turns a second),
            // as tall as the recording's scale.
            values[r][0] = static_cast<std::int16_t>(r % 100 < 10 ? 10000 * (trigger + 1) : 0);
        }
        mvxtest::WriteDataFile(Recording(trigger), header, mvxtest::CountRows(values));
    }

    // The resampling dialogs answered: the second channel at the tacho's pulses crossing `level`,
    // `perTurn` pulses a turn, highest order 25, DC kept.
    void AnswerResampling(plat::ScopedDialogResponder& dialogs, double level, int perTurn = 1) {
        dialogs.On(kResamplingDlgId, [this, level, perTurn](CDialog& d) {
            CResamplingPage& page = static_cast<CResamplingDlg&>(d).GetPage();
            SelectComboData(DlgItem<CComboBox>(&page, kResampPulseCombo), tacho, 0);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampPulseCombo, CBN_SELCHANGE), 0);
            page.SetDlgItemText(kResampLevelEdit, FormatText("%g", level));
            page.SetDlgItemText(kResampPerRevEdit, FormatText("%d", perTurn));
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampAdd, BN_CLICKED), 0);
            plat::PressDialogButton(d, IDOK);
        });
        dialogs.On(kResamplingChanDlgId, [this](CDialog& d) {
            SelectComboData(DlgItem<CComboBox>(&d, kResampChanCombo), channel, 0);
            SelectComboData(DlgItem<CComboBox>(&d, kResampOrderCombo), 2500, 0);
            DlgItem<CButton>(&d, kResampAcCheck)->SetCheck(BST_UNCHECKED);
            plat::PressDialogButton(d, IDOK);
        });
    }

    // The multi view with its FFT-2D pane selected on the second channel.
    void SelectFftPane() {
        CFft2DGraph* fft = SelectedFftPane();
        ASSERT_NE(fft, nullptr);
        fft->settings().analysis.channel = channel;
        fft->settings().analysis.lines = 400;
        fft->SetComputed(false);
    }

    // What the selected graph writes as its CSV for the open data, under its own name.
    std::string ForegroundCsv(const std::string& folder) {
        char name[260] = {};
        Send(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 37);
        char path[260] = {};
        JoinPath(path, folder, name);
        std::int32_t zero = 0;
        Send(kNoticeGroupCsvBatch, reinterpret_cast<WPARAM>(path), reinterpret_cast<LPARAM>(&zero));
        return path;
    }
    std::string CsvName() {
        char name[260] = {};
        Send(kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), 37);
        return name;
    }
    intptr_t Send(UINT code, WPARAM wParam, LPARAM lParam = 0) {
        return app.currentViewSet->SendNotice(DisplayNotice{frame->m_hWnd, code, wParam, lParam});
    }

    // Runs Batch > CSV出力 over every recording into `folder`; `beforeOk` runs in the list.
    void BatchCsv(plat::ScopedDialogResponder& dialogs, const std::string& folder,
                  const std::function<void()>& beforeOk = {}) {
        plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
            request.paths = {folder};
            return true;
        });
        dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDOK), "実行(&E)");
            plat::PressDialogButton(d, kDfSelectAllButton);
            if (beforeOk) beforeOk();
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdBatchCsv);
    }

    // Batch > CSV出力 over every recording into `folder`, without a box or a failed file. The run
    // saves the open condition first, as it stands: its bytes then, which nothing else may change.
    std::string CleanBatchCsv(const std::string& folder) {
        app.dataManagers[0].UpdateVirtualChannels();
        EXPECT_EQ(app.dataManagers[0].SaveOpenCondition(), 0);
        const std::string condition = mvxtest::ReadBytes(dataDir.File("BAT.MXC"));
        plat::ScopedMessageBoxResponder boxes;
        FinishPresser presser("ﾊﾞｯﾁ CSV出力");
        plat::ScopedDialogResponder dialogs;
        BatchCsv(dialogs, folder);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        EXPECT_TRUE(presser.pressed);
        EXPECT_TRUE(presser.rows.empty());
        EXPECT_EQ(presser.finishText, "終了(&F)");
        return condition;
    }

    // Answers the data-file list with every recording.
    static void AllFiles(plat::ScopedDialogResponder& dialogs) {
        dialogs.On(kIdDataFileListDlg, [](CDialog& d) {
            plat::PressDialogButton(d, kDfSelectAllButton);
            plat::PressDialogButton(d, IDOK);
        });
    }
    // OK in a cursor calibration dialog opened for a batch: the run it posts goes over every
    // recording without a box or a failed file.
    static void RunFromCalibrationDialog(CDialog& dialog, const char* caption) {
        plat::ScopedDialogResponder dialogs;
        AllFiles(dialogs);
        plat::ScopedMessageBoxResponder boxes;
        FinishPresser presser(caption);
        plat::PressDialogButton(dialog, IDOK);
        plat::PumpMessages();  // the run is posted by the dialog's OK
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        EXPECT_TRUE(presser.pressed);
        EXPECT_TRUE(presser.rows.empty());
    }
    // The samples of `id` in the open data; empty without the channel.
    std::vector<float> Values(int id) {
        CLxDataManager& dm = app.dataManagers[0];
        const int index = dm.FindChanData(id);
        const ChanData* data = index >= 0 ? dm.GetChanData(index) : nullptr;
        return data ? std::vector<float>(data->Values(), data->Values() + data->dtCount)
                    : std::vector<float>{};
    }
    // After a batch that writes channel `result` into the recordings: the foreground file was read
    // again and shows it, and each recording holds what `step` gives on it in the foreground,
    // value by value, in the ratio of the recordings' signals.
    void ExpectEachRecordingAsForeground(int result, const std::function<int(ErrorInfo&)>& step) {
        CLxDataManager& dm = app.dataManagers[0];
        EXPECT_EQ(dm.GetDataFileNameString(), Name(0));
        EXPECT_GE(dm.FindChanData(result), 0);
        std::vector<float> first;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
            const std::vector<float> batch = Values(result);
            ASSERT_EQ(batch.size(), static_cast<std::size_t>(kRows));
            ErrorInfo error;
            ASSERT_EQ(step(error), 0) << error.detail;
            ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
            const std::vector<float> foreground = Values(result);
            ASSERT_EQ(foreground.size(), batch.size());
            for (int r = 0; r < kRows; r += 37) ASSERT_FLOAT_EQ(batch[r], foreground[r]) << r;
            if (k > 0) {
                EXPECT_NEAR(batch[kRows / 2], (k + 1) * first[kRows / 2], 1e-3);
            }
            if (k == 0) first = batch;
        }
    }
    // The open condition's one formula: `result` = the second channel times 2.
    void SetFormula(const char* result) {
        AfterInfo* after = app.dataManagers[0].GetAfterInfo();
        char name[16];
        ArithmeticInfo line;
        std::snprintf(line.result, sizeof line.result, "%s", result);
        std::snprintf(line.assignOp, sizeof line.assignOp, "=");
        std::snprintf(line.formula, sizeof line.formula, "%s * 2", FormatChannelName(name, channel));
        delete[] after->pArithmeticInfo;
        after->pArithmeticInfo = new ArithmeticInfo[1]{line};
        after->numOfArithmetic = 1;
    }

    int channel = -1;
    int tacho = -1;
};

// The values of the first data column after the time header of a T-Y CSV file.
std::vector<double> TyColumn(const std::string& path) {
    const std::string text = mvxtest::ReadBytes(path);
    std::vector<double> values;
    std::size_t at = text.find("\n時間(ms)");
    if (at == std::string::npos) return values;
    at = text.find('\n', at + 1);
    while (at != std::string::npos && at + 1 < text.size()) {
        const std::size_t comma = text.find(',', at + 1);
        if (comma == std::string::npos) break;
        values.push_back(std::strtod(text.c_str() + comma + 1, nullptr));
        at = text.find('\n', at + 1);
    }
    return values;
}

TEST_F(BatchFrame, CsvOfEachRecordingIsWhatTheGraphWritesForItInTheForegroundAndLeavesWorkspaceZero) {
    OpenRecordings();
    // The pane's frame at 2 s, where the recordings hold it whole: centred on 0 ms there is none.
    const double at = 2000.0;
    auto selectFftPane = [&] {
        ASSERT_NO_FATAL_FAILURE(SelectFftPane());
        app.currentViewSet->SendNotice(
            DisplayNotice{frame->m_hWnd, kNoticeTimePosition, reinterpret_cast<WPARAM>(&at)});
    };
    for (const bool fft : {false, true}) {
        SCOPED_TRACE(fft ? "FFT-2D pane" : "main T-Y view");
        if (fft) {
            ASSERT_NO_FATAL_FAILURE(selectFftPane());
        }
        const int viewIndex = app.currentViewSet->GetCurrentIndex();
        mvxtest::TempDir out;
        mvxtest::TempDir reference;
        const std::string condition = CleanBatchCsv(out.path());
        // Workspace 0 as it was: its file, view and condition; workspace 1 empty.
        EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
        EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
        EXPECT_EQ(app.currentViewSet->GetCurrentIndex(), viewIndex);
        EXPECT_EQ(app.dataManagers[1].GetStateFlags() & kStateDataOpen, 0);
        EXPECT_EQ(mvxtest::ReadBytes(dataDir.File("BAT.MXC")), condition);

        std::vector<std::string> names;
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
            if (fft) {
                ASSERT_NO_FATAL_FAILURE(selectFftPane());
            }
            const std::string name = CsvName();
            names.push_back(name);
            const std::string expected = mvxtest::ReadBytes(ForegroundCsv(reference.path()));
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(mvxtest::ReadBytes(out.path() + "/" + name), expected) << name;
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(out.Names(), names);
        if (!fft) {
            const std::vector<double> one = TyColumn(out.path() + "/" + names[0]);
            const std::vector<double> three = TyColumn(out.path() + "/" + names[2]);
            ASSERT_EQ(one.size(), static_cast<std::size_t>(kRows));
            ASSERT_EQ(three.size(), one.size());
            for (int r = 1; r < kRows; r += 97) EXPECT_NEAR(three[r], 3 * one[r], 1e-3) << r;
        }
        ASSERT_TRUE(frame->OpenDataFile(Recording(0).c_str()));
    }
}

// The level table of a tracking pane's matrix CSV: the rows under its "rpm," heading, each cell
// a number or NaN where the cell is empty.
std::vector<std::vector<double>> TrackingMatrix(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::size_t at = text.find("\r\nrpm,");
    if (at == std::string::npos) return rows;
    at = text.find("\r\n", at + 2);
    while (at != std::string::npos && at + 2 < text.size()) {
        const std::size_t end = text.find("\r\n", at + 2);
        const std::string line = text.substr(at + 2, end == std::string::npos ? end : end - at - 2);
        std::vector<double> cells;
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = line.find(',', from);
            const std::string cell = line.substr(from, comma == std::string::npos ? comma : comma - from);
            cells.push_back(cell.empty() ? std::nan("") : std::strtod(cell.c_str(), nullptr));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        rows.push_back(cells);
        at = end;
    }
    return rows;
}

// A frequency contour pane and a constant-ratio rpm-track pane over each recording's run-up,
// the second analysing the resampled record that Batch > ﾘｻﾝﾌﾟﾘﾝｸﾞ wrote beside every recording.
TEST_F(BatchFrame, CsvOfTrackingPanesIsWhatEachPaneWritesForItInTheForeground) {
    ASSERT_NO_FATAL_FAILURE(OpenRecordings(true));
    {
        plat::ScopedDialogResponder dialogs;
        AnswerResampling(dialogs, 0.5, 4);
        AllFiles(dialogs);
        plat::ScopedMessageBoxResponder boxes;
        FinishPresser presser("ﾊﾞｯﾁ ﾘｻﾝﾌﾟﾘﾝｸﾞ");
        Command(kCmdBatchResampling);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        ASSERT_TRUE(presser.rows.empty());
    }
    // Opening a recording reads its condition's views again: the multi view is looked up anew.
    auto shownMulti = [this] {
        Command(kCmdViewMulti);
        return dynamic_cast<CMultiView*>(Views()->GetCurrentView());
    };
    CMultiView* multi = shownMulti();
    ASSERT_NE(multi, nullptr);
    struct Kind {
        int type;
        const char* suffix;  // of the default name
        int analysed;
        const char* analysedLine;
        const char* heading;  // of the level table
    };
    char signalName[16], resampledName[16];
    FormatChannelName(signalName, channel);
    FormatChannelName(resampledName, MakeResampledChannelId(channel));
    const std::string signalLabel = signalName;
    const Kind kinds[] = {
        {kAnalysisFreqTrackContour, ".Freq-T-Contour.", channel, signalName, "\r\n,周波数(Hz)\r\nrpm,0,"},
        {kAnalysisCrTrackRpm, ".CR-T-Track.", MakeResampledChannelId(channel), resampledName,
         "\r\n,次数\r\nrpm,1,2,3,"},
    };
    {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        for (int i = 0; i < 2; ++i) {
            multi->SetSelectedIndex(i);
            multi->ChangePaneType(kinds[i].type, i);
            auto* pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(i));
            ASSERT_NE(pane, nullptr) << kinds[i].type;
            SetRunUpAnalysis(pane->GetSettings(), tacho, kinds[i].analysed);
            // The rpm-track follows orders 1, 2 and 3.
            for (int k = 0; k < 3; ++k) pane->GetSettings()->orderCursors[k].position = k + 1.0;
            Command(kCmdParameterSettings);
        }
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kinds[i].suffix);
        multi = shownMulti();
        ASSERT_NE(multi, nullptr);
        multi->SetSelectedIndex(i);
        mvxtest::TempDir out;
        mvxtest::TempDir reference;
        const std::string condition = CleanBatchCsv(out.path());
        EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
        EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
        EXPECT_EQ(app.currentViewSet->GetCurrentView(), multi);
        EXPECT_EQ(multi->GetSelectedIndex(), i);
        EXPECT_EQ(mvxtest::ReadBytes(dataDir.File("BAT.MXC")), condition);
        std::vector<std::string> written;
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
            multi = shownMulti();
            ASSERT_NE(multi, nullptr);
            ASSERT_EQ(multi->GetPane(i)->GetAnalysisType(), kinds[i].type);
            multi->SetSelectedIndex(i);
            // The pane's default name: the recording's title, the kind and the source channel.
            const std::string name = CsvName();
            EXPECT_EQ(name, Name(k).substr(0, 13) + kinds[i].suffix + signalLabel + ".CSV");
            written.push_back(mvxtest::ReadBytes(out.path() + "/" + name));
            EXPECT_EQ(written.back(), mvxtest::ReadBytes(ForegroundCsv(reference.path())));
        }
        ASSERT_FALSE(written[0].empty());
        // The file's information and analysis lines come first, with the recording's own trigger.
        const std::string& text = written[2];
        EXPECT_EQ(text.rfind("日付,", 0), 0u);
        EXPECT_NE(text.find("\r\n試験コード,BAT\r\nトリガNo,0002\r\n"), std::string::npos);
        EXPECT_NE(text.find(std::string("\r\n解析ﾁｬﾈﾙ,") + kinds[i].analysedLine + ","), std::string::npos);
        EXPECT_NE(text.find("\r\n範囲(rpm),2000,<->,5000\r\n"), std::string::npos);
        EXPECT_NE(text.find(kinds[i].heading), std::string::npos);
        // The third recording's levels are three times the first's, step by step.
        const auto one = TrackingMatrix(written[0]);
        const auto three = TrackingMatrix(text);
        ASSERT_EQ(three.size(), one.size());
        ASSERT_GE(one.size(), 5u);
        int compared = 0;
        for (std::size_t r = 0; r < one.size(); ++r) {
            ASSERT_EQ(three[r].size(), one[r].size()) << r;
            EXPECT_EQ(three[r][0], one[r][0]) << r;
            for (std::size_t c = 1; c < one[r].size(); ++c) {
                if (std::isnan(one[r][c]) || std::fabs(one[r][c]) < 1e-2) continue;
                EXPECT_NEAR(three[r][c], 3 * one[r][c], 3e-3 + 1e-4 * std::fabs(three[r][c]))
                    << r << " " << c;
                ++compared;
            }
        }
        EXPECT_GT(compared, 8);
        ASSERT_TRUE(frame->OpenDataFile(Recording(0).c_str()));
    }
}

TEST_F(BatchFrame, AnUnreadableRecordingIsListedAndTheOthersAreWritten) {
    OpenRecordings();
    mvxtest::TempDir out;
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ CSV出力");
    plat::ScopedDialogResponder dialogs;
    // Chosen while it was readable, broken before the run reaches it.
    BatchCsv(dialogs, out.path(), [&] { ASSERT_TRUE(mvxtest::WriteBytes(Recording(1), "broken")); });
    EXPECT_TRUE(presser.pressed);
    ASSERT_EQ(presser.rows.size(), 1u);
    EXPECT_EQ(presser.rows[0], "2 " + Name(1));
    EXPECT_EQ(presser.finishText, "終了(&F)");
    EXPECT_EQ(out.Names().size(), 2u);
}

TEST_F(BatchFrame, TheProgressWindowListsFailuresInRunOrderAndShowsTheCountItsBarShows) {
    OpenRecordings();
    ASSERT_TRUE(frame->OpenDataFile(Recording(1).c_str()));
    const std::string middle = CsvName();
    ASSERT_TRUE(frame->OpenDataFile(Recording(0).c_str()));
    mvxtest::TempDir out;
    // The middle recording's question comes while its file is worked on, one file counted.
    ASSERT_TRUE(mvxtest::WriteBytes(out.path() + "/" + middle, "old"));
    std::vector<std::string> shownAsHeld;
    std::string count;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kOverwriteConfirmDlgId, [&](CDialog& d) {
        // The question bears the run's caption too: renamed, the progress window alone has it.
        d.SetWindowText("?");
        auto* progress = dynamic_cast<CBatchProgressDlg*>(CWnd::FindWindow("ﾊﾞｯﾁ CSV出力"));
        if (progress != nullptr) {
            count = progress->GetDlgItemText(kBatchProgressCount);
            for (const int id : {kBatchProgressCount, kBatchProgressBar}) {
                CWnd* control = progress->GetDlgItem(id);
                CImageDC shown(1, 1), held(1, 1);
                if (control != nullptr && plat::CopyShownPicture(*control, shown) &&
                    plat::CopyWindowPicture(*control, held) && shown == held)
                    shownAsHeld.push_back(std::to_string(id));
            }
        }
        plat::PressDialogButton(d, kOverwriteYes);
    });
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ CSV出力");
    BatchCsv(dialogs, out.path(), [&] {
        ASSERT_TRUE(mvxtest::WriteBytes(Recording(0), "broken"));
        ASSERT_TRUE(mvxtest::WriteBytes(Recording(2), "broken"));
    });
    EXPECT_TRUE(presser.pressed);
    EXPECT_EQ(presser.rows, (std::vector<std::string>{"1 " + Name(0), "3 " + Name(2)}));
    // What the window holds is on the screen while the next file is worked on.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(shownAsHeld, (std::vector<std::string>{std::to_string(kBatchProgressCount),
                                                     std::to_string(kBatchProgressBar)}));
}

TEST_F(BatchFrame, OverwriteAnswersHoldSkipOrStopTheRun) {
    OpenRecordings();
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
        names.push_back(CsvName());
    }
    ASSERT_TRUE(frame->OpenDataFile(Recording(0).c_str()));
    struct Case {
        const char* what;
        std::vector<int> buttons;      // pressed in the overwrite questions, in turn
        std::vector<int> stopAnswers;  // to "処理を中止します。よろしいですか？"
        int questions;
        std::vector<bool> rewritten;
        bool waited;  // the finished window waited for 終了(&F)
    };
    const Case cases[] = {
        {"all", {kOverwriteAll}, {}, 1, {true, true, true}, true},
        {"no, then yes", {kOverwriteNo, kOverwriteYes, kOverwriteYes}, {}, 3, {false, true, true}, true},
        {"cancel, go on",
         {kOverwriteCancel, kOverwriteNo, kOverwriteAll},
         {IDNO},
         3,
         {false, true, true},
         true},
        {"cancel, stop", {kOverwriteYes, kOverwriteCancel}, {IDYES}, 2, {true, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mvxtest::TempDir out;
        for (const std::string& name : names)
            ASSERT_TRUE(mvxtest::WriteBytes(out.path() + "/" + name, "old"));
        std::size_t pressed = 0;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kOverwriteConfirmDlgId, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "ﾊﾞｯﾁ CSV出力");
            plat::PressDialogButton(d, pressed < c.buttons.size() ? c.buttons[pressed] : kOverwriteNo);
            ++pressed;
        });
        plat::ScopedMessageBoxResponder boxes;
        for (int answer : c.stopAnswers) boxes.Push(answer);
        FinishPresser presser("ﾊﾞｯﾁ CSV出力");
        BatchCsv(dialogs, out.path());
        EXPECT_EQ(pressed, static_cast<std::size_t>(c.questions));
        EXPECT_EQ(boxes.boxes().size(), c.stopAnswers.size());
        for (const auto& box : boxes.boxes()) EXPECT_EQ(box.text, "処理を中止します。よろしいですか？");
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(mvxtest::ReadBytes(out.path() + "/" + names[k]) != "old", c.rewritten[k]) << k;
        EXPECT_EQ(presser.pressed, c.waited);
        EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
        EXPECT_EQ(app.dataManagers[1].GetStateFlags() & kStateDataOpen, 0);
    }
}

TEST_F(BatchFrame, CalibrationBatchesOpenTheirDialogOnlyOnTheirGraphs) {
    OpenRecordings();
    // The main T-Y view: no dB dialog, the request reset for a batch all the same.
    app.m_dbCalRequest.channelId = 7;
    Command(kCmdBatchDbCalibration);
    EXPECT_EQ(frame->m_pCursorDbCalDlg, nullptr);
    const int dbChannel = app.m_dbCalRequest.channelId, dbBatch = app.m_dbCalRequest.flag;
    EXPECT_EQ(dbChannel, -1);
    EXPECT_EQ(dbBatch, 1);
    Command(kCmdBatchEuConversion);
    ASSERT_NE(frame->m_pCursorEuCoefDlg, nullptr);
    const int euBatch = app.m_euConvRequest.option;
    EXPECT_EQ(euBatch, 1);
    frame->CloseCursorEuCoefDlg(2);
    ASSERT_NO_FATAL_FAILURE(SelectFftPane());
    Command(kCmdBatchEuConversion);
    EXPECT_EQ(frame->m_pCursorEuCoefDlg, nullptr);
    Command(kCmdBatchDbCalibration);
    EXPECT_NE(frame->m_pCursorDbCalDlg, nullptr);
    frame->CloseCursorDbCalDlg(2);
}

TEST_F(BatchFrame, FilterWritesIntoEachRecordingWhatTheForegroundStepGivesAndReopensTheForeground) {
    OpenRecordings();
    const int result = MakeChannelId(kChanKindVirtual, 4);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kFilterDlgId, [&](CDialog& d) {
        SelectComboByData(DlgItem<CComboBox>(&d, kFilterChannelList), channel);
        SelectComboData(DlgItem<CComboBox>(&d, kFilterTypeCombo), 3, -1);
        d.SetDlgItemText(kFilterHighEdit, "100");
        d.SetDlgItemText(kFilterOrderEdit, "5");
        d.SetDlgItemText(kFilterResultCombo, "vc4");
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
        plat::PressDialogButton(d, kDfSelectAllButton);
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ ﾌｨﾙﾀｰ");
    Command(kCmdBatchFilter);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(presser.rows.empty());
    ExpectEachRecordingAsForeground(
        result, [this](ErrorInfo& error) { return frame->RunFilterDefinition(error, frame->m_filterDef); });
}

TEST_F(BatchFrame, CalculationWritesIntoEachRecordingWhatTheForegroundStepGivesAndReopensTheForeground) {
    OpenRecordings();
    SetFormula("vc4");
    frame->calcList = [] { return IDOK; };
    plat::ScopedDialogResponder dialogs;
    AllFiles(dialogs);
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ 演算");
    Command(kCmdBatchCalc);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(presser.rows.empty());
    ExpectEachRecordingAsForeground(MakeChannelId(kChanKindVirtual, 4),
                                    [this](ErrorInfo& error) { return frame->RunCalcDefinitions(error, 0); });
    // Twice the source, in the recording itself.
    const std::vector<float> source = Values(channel);
    const std::vector<float> twice = Values(MakeChannelId(kChanKindVirtual, 4));
    ASSERT_EQ(twice.size(), source.size());
    for (std::size_t r = 0; r < source.size(); r += 101) EXPECT_FLOAT_EQ(twice[r], 2 * source[r]) << r;
}

// Resampling at the tacho's pulses: each recording's resampled-data file is the file the same
// step writes for it in the foreground, and its points follow the recording's scale.
TEST_F(BatchFrame, ResamplingWritesForEachRecordingTheFileTheForegroundStepWrites) {
    OpenRecordings();
    const ChanData* pulses = app.dataManagers[0].GetChanData(app.dataManagers[0].FindChanData(tacho));
    ASSERT_NE(pulses, nullptr);
    const float peak = *std::max_element(pulses->Values(), pulses->Values() + pulses->dtCount);
    ASSERT_GT(peak, 0.0f);
    plat::ScopedDialogResponder dialogs;
    // Between the pulse levels of every recording.
    AnswerResampling(dialogs, peak / 2.0);
    AllFiles(dialogs);
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ ﾘｻﾝﾌﾟﾘﾝｸﾞ");
    Command(kCmdBatchResampling);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(presser.rows.empty());
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);

    const std::int32_t id = MakeResampledChannelId(channel);
    auto resampled = [&](int k) {
        return dataDir.File(FormatText("BAT_%04d_%c%03d%s", k, GetChannelKindLetter(GetChannelKind(id)),
                                       GetChannelIndex(id), GetChannelKindExtension(GetChannelKind(id))));
    };
    auto points = [](const std::string& path) {
        CResampledDataFile file;
        ResampledFileHeader header;
        std::vector<float> y;
        if (file.Open(path.c_str(), "rb") == nullptr || file.ReadHeader(header) != 0) return y;
        std::vector<double> x(header.storedCount);
        y.resize(header.storedCount);
        if (file.ReadPoints(x.data(), y.data(), header.storedCount) != header.storedCount) y.clear();
        return y;
    };
    std::vector<float> first;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::string batch = mvxtest::ReadBytes(resampled(k));
        ASSERT_FALSE(batch.empty());
        const std::vector<float> y = points(resampled(k));
        ASSERT_GT(y.size(), 64u * 30);
        ASSERT_TRUE(plat::DeleteFile(resampled(k)));
        ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
        ErrorInfo error;
        ASSERT_EQ(frame->RunResampling(error), 0) << error.detail;
        EXPECT_EQ(mvxtest::ReadBytes(resampled(k)), batch);
        if (k == 0) first = y;
        ASSERT_EQ(y.size(), first.size());
        for (std::size_t p = 0; p < y.size(); p += 29) EXPECT_NEAR(y[p], (k + 1) * first[p], 1e-3) << p;
    }
}

// 工学値変換 with a virtual channel under the T-Y cursors: the dialog's OK runs the conversion over
// the recordings, each virtual channel's own file rewritten with the converted samples.
TEST_F(BatchFrame, EngineeringUnitRunConvertsTheVirtualChannelOfEveryRecording) {
    OpenRecordings();
    const int vc = MakeChannelId(kChanKindVirtual, 4);
    SetFormula("vc4");
    std::vector<std::vector<float>> before;
    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
        ErrorInfo error;
        ASSERT_EQ(frame->RunCalcDefinitions(error, 0), 0) << error.detail;
        ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
        before.insert(before.begin(), Values(vc));
        ASSERT_EQ(before.front().size(), static_cast<std::size_t>(kRows));
    }
    TYGroup* group = app.dataManagers[0].GetTYGroup(0);
    ASSERT_NE(group, nullptr);
    group->refIndexA = 0;
    group->yChan[0].channel = vc;
    Command(kCmdBatchEuConversion);
    CCursorEuCoefDlg* eu = frame->m_pCursorEuCoefDlg.get();
    ASSERT_NE(eu, nullptr);
    EuConvRequest asked;
    eu->GetRequest(&asked);
    const int asking = asked.channelId;  // by value: the record is packed
    ASSERT_EQ(asking, vc);
    eu->SetDlgItemText(kIdEuInput1, "0.1");
    eu->SetDlgItemText(kIdEuInput2, "0.2");
    eu->SetDlgItemText(kIdEuOutput1, "0");
    eu->SetDlgItemText(kIdEuOutput2, "100");
    ASSERT_NO_FATAL_FAILURE(RunFromCalibrationDialog(*eu, "ﾊﾞｯﾁ 工学値変換"));
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
        const std::vector<float> after = Values(vc);
        ASSERT_EQ(after.size(), before[k].size());
        for (int r = 0; r < kRows; r += 41)
            EXPECT_NEAR(after[r], (before[k][r] - 0.1) * 1000.0, 1e-2 + std::fabs(after[r]) * 1e-5) << r;
    }
}

// The steps read the condition from the recordings' folder: a condition that cannot be saved
// first ends the command with its error, before a file is opened or written.
TEST_F(BatchFrame, AConditionThatCannotBeSavedEndsTheRunBeforeAnyFile) {
    OpenRecordings();
    SetFormula("vc4");
    frame->calcList = [] { return IDOK; };
    std::vector<std::string> before;
    for (int k = 0; k < 3; ++k) before.push_back(mvxtest::ReadBytes(Recording(k)));
    const std::vector<std::string> names = dataDir.Names();
    const std::string path = dataDir.File("BAT.MXC");
    ASSERT_TRUE(plat::DeleteFile(path));
    ASSERT_TRUE(plat::CreateFolder(path));
    plat::ScopedDialogResponder dialogs;
    AllFiles(dialogs);
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ 演算");
    Command(kCmdBatchCalc);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorConditionWrite, path));
    EXPECT_FALSE(presser.pressed);
    EXPECT_EQ(dataDir.Names(), names);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(mvxtest::ReadBytes(Recording(k)), before[k]) << k;
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
    EXPECT_EQ(app.dataManagers[1].GetStateFlags() & kStateDataOpen, 0);
}

// The cursor dialog's conversion of the open data is the batch file's step: a condition that
// cannot be written back afterwards is reported with its path, not passed over.
TEST_F(BatchFrame, AConversionWhoseConditionCannotBeSavedIsReportedWithItsPath) {
    OpenRecordings();
    Command(kCmdDataEuConversion);
    CCursorEuCoefDlg* eu = frame->m_pCursorEuCoefDlg.get();
    ASSERT_NE(eu, nullptr);
    eu->SetDlgItemText(kIdEuInput1, "0.1");
    eu->SetDlgItemText(kIdEuInput2, "0.2");
    eu->SetDlgItemText(kIdEuOutput1, "0");
    eu->SetDlgItemText(kIdEuOutput2, "100");
    const std::string path = dataDir.File("BAT.MXC");
    ASSERT_TRUE(plat::DeleteFile(path));
    ASSERT_TRUE(plat::CreateFolder(path));
    plat::ScopedMessageBoxResponder boxes;
    plat::PressDialogButton(*eu, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorConditionWrite, path));
}

// dB校正 on an FFT-2D pane: the dialog's adjustment goes into the header of every recording,
// and the foreground file is read again.
TEST_F(BatchFrame, DbCalibrationRunWritesTheAdjustmentIntoEveryRecording) {
    OpenRecordings();
    ASSERT_NO_FATAL_FAILURE(SelectFftPane());
    Command(kCmdBatchDbCalibration);
    CCursorDbCalDlg* db = frame->m_pCursorDbCalDlg.get();
    ASSERT_NE(db, nullptr);
    db->SendMessage(WM_COMMAND, MAKEWPARAM(kIdDbManual, BN_CLICKED), 0);
    db->SetDlgItemText(kIdDbValue, "1.0");
    db->SetDlgItemText(kIdDbStandard, "94");
    ASSERT_NO_FATAL_FAILURE(RunFromCalibrationDialog(*db, "ﾊﾞｯﾁ dB校正"));
    const double adjust = app.m_dbCalRequest.dBadjust;
    EXPECT_GT(adjust, 0.0);
    EXPECT_NE(adjust, 1.0);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        CDataFile file;
        DataFileHeader header;
        ASSERT_NE(file.Open(Recording(k).c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(header), 0);
        file.Close();
        int found = 0;
        for (int c = 0; c < header.numOfChannel; ++c) {
            if (header.pDataChannel[c].chanIndex != channel) continue;
            ++found;
            EXPECT_DOUBLE_EQ(+header.pDataChannel[c].dBadjust, adjust);
        }
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
}

// The dB values live in the recording's header: a header that cannot be written back is
// reported with the recording's path (the same step a batch file takes), and nothing else is
// saved after it.
TEST_F(BatchFrame, ADbCalibrationWhoseHeaderCannotBeWrittenIsReportedWithItsPath) {
    OpenRecordings();
    ASSERT_NO_FATAL_FAILURE(SelectFftPane());
    Command(kCmdDataDbCalibration);
    CCursorDbCalDlg* db = frame->m_pCursorDbCalDlg.get();
    ASSERT_NE(db, nullptr);
    db->SendMessage(WM_COMMAND, MAKEWPARAM(kIdDbManual, BN_CLICKED), 0);
    db->SetDlgItemText(kIdDbValue, "1.0");
    db->SetDlgItemText(kIdDbStandard, "94");
    const std::string recording = mvxtest::ReadBytes(Recording(0));
    const std::string condition = mvxtest::ReadBytes(dataDir.File("BAT.MXC"));
    plat::ScopedMessageBoxResponder boxes;
    {
        mvxtest::FullDisk full;
        plat::PressDialogButton(*db, IDOK);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, ComposeErrorMessage(kErrorDataFileWrite, Recording(0)));
    EXPECT_EQ(mvxtest::ReadBytes(Recording(0)), recording);
    EXPECT_EQ(mvxtest::ReadBytes(dataDir.File("BAT.MXC")), condition);
}

// Split in time slices of a minute: each 4-s recording becomes one trigger file in the folder
// named after its own test code and number, and the foreground file is not read again.
TEST_F(BatchFrame, SplitWritesEachRecordingsTriggerFilesBesideIt) {
    OpenRecordings();
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kLxTriggerDlgId, [](CDialog& d) {
        CLxTriggerPage& page = static_cast<CLxTriggerDlg&>(d).GetPage();
        SelectComboData(DlgItem<CComboBox>(&page, kTrigModeCombo), 3, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigModeCombo, CBN_SELCHANGE), 0);
        page.SetDlgItemText(kTrigIntervalEdit, "1");
        plat::PressDialogButton(d, IDOK);
    });
    AllFiles(dialogs);
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ﾊﾞｯﾁ 分割");
    const int opened = app.dataManagers[0].GetStateFlags();
    Command(kCmdBatchSplit);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(presser.rows.empty());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        char code[16], cut[32];
        std::snprintf(code, sizeof code, "BAT%04d", k);
        std::snprintf(cut, sizeof cut, "%s_0000_M000.MXD", code);
        CDataFile file;
        DataFileHeader header;
        ASSERT_NE(file.Open(dataDir.File(std::string(code) + "/" + cut).c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(header), 0);
        file.Close();
        EXPECT_EQ(header.dataCount, kRows);
        EXPECT_FALSE(plat::FileExists(dataDir.File(std::string(code) + "/" + code + "_0001_M000.MXD")));
    }
    EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
    EXPECT_EQ(app.dataManagers[0].GetStateFlags(), opened);
    EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
}

TEST_F(BatchFrame, ExtractionAsksItsSettingsOnlyForATimeGraphAndWritesEachRecording) {
    OpenRecordings();
    for (const bool fft : {false, true}) {
        SCOPED_TRACE(fft ? "FFT-2D pane" : "main T-Y view");
        if (fft) {
            ASSERT_NO_FATAL_FAILURE(SelectFftPane());
        }
        mvxtest::TempDir out;
        plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
            request.paths = {out.path()};
            return true;
        });
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdDataFileListDlg, [&](CDialog& d) {
            plat::PressDialogButton(d, kDfSelectAllButton);
            plat::PressDialogButton(d, IDOK);
        });
        dialogs.On(kIdExtractionDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        FinishPresser presser("ﾊﾞｯﾁ 抽出");
        Command(kCmdBatchExtract);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        EXPECT_EQ(dialogs.asked().size(), fft ? 1u : 2u);
        EXPECT_TRUE(presser.pressed);
        EXPECT_TRUE(presser.rows.empty());
        EXPECT_EQ(out.Names().size(), 3u);
        EXPECT_EQ(app.PickupPath, out.path());
    }
}

// A printer of the system that keeps each document's drawing as text, so that pages compare.
class DrawingPrinterDC : public printtest::FakePrinterDC {
public:
    DrawingPrinterDC(printtest::SpoolLog* log, std::vector<std::string>* documents)
        : FakePrinterDC(log), documents_(documents) {}
    int StartDoc(const DOCINFO& info) override {
        documents_->emplace_back();
        return FakePrinterDC::StartDoc(info);
    }

protected:
    void DevPolyline(const POINT* points, int count) override { Points("L", points, count); }
    void DevPolygon(const POINT* points, int count) override { Points("G", points, count); }
    void DevRectangle(const RECT& r) override { Rect("R", r); }
    void DevFillSolidRect(const RECT& r, COLORREF color) override { Rect("F" + std::to_string(color), r); }
    void DevTextOut(int x, int y, std::string_view text) override {
        Add("T" + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
    }

private:
    void Add(const std::string& call) {
        if (!documents_->empty()) documents_->back() += call + "\n";
    }
    void Points(const char* op, const POINT* points, int count) {
        std::string call = op;
        for (int i = 0; i < count; ++i)
            call += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
        Add(call);
    }
    void Rect(const std::string& op, const RECT& r) {
        Add(op + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
            "," + std::to_string(r.bottom));
    }

    std::vector<std::string>* documents_;
};

// The first line where two recorded pages differ, both forms; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t from = 0;
    while (from < a.size() || from < b.size()) {
        const std::size_t endA = std::min(a.find('\n', from), a.size());
        const std::size_t endB = std::min(b.find('\n', from), b.size());
        const std::string lineA = from < a.size() ? a.substr(from, endA - from) : "(end)";
        const std::string lineB = from < b.size() ? b.substr(from, endB - from) : "(end)";
        if (lineA != lineB) return lineA.substr(0, 120) + " | " + lineB.substr(0, 120);
        from = endA + 1;
    }
    return {};
}

// Notes whether the main window was still disabled once the run had printed every file.
class PrintRunPresser : public FinishPresser {
public:
    explicit PrintRunPresser(CWnd* frame) : FinishPresser("ﾊﾞｯﾁ 印刷"), frame_(frame) {}
    void OnTimer(UINT_PTR id) override {
        const bool enabled = frame_->IsWindowEnabled();
        const bool before = pressed;
        FinishPresser::OnTimer(id);
        if (pressed && !before) frameEnabledAtEnd = enabled;
    }
    bool frameEnabledAtEnd = true;

private:
    CWnd* frame_;
};

// Each recording is printed from its own data, page for page as Data > 印刷 prints it with the
// recording open in the foreground, while the frame stays disabled for the whole run.
TEST_F(BatchFrame, PrintDrawsEachRecordingsOwnPageAsTheForegroundPrintDrawsIt) {
    OpenRecordings();
    std::vector<std::string> documents;
    printtest::SpoolLog log;
    plat::ScopedPrinterBackend printer(true, [&](const DEVNAMES&, const DEVMODE*) {
        return std::unique_ptr<CPrinterDC>(std::make_unique<DrawingPrinterDC>(&log, &documents));
    });
    for (const bool fft : {false, true}) {
        SCOPED_TRACE(fft ? "FFT-2D pane" : "main T-Y view");
        ASSERT_TRUE(frame->OpenDataFile(Recording(0).c_str()));
        if (fft) {
            ASSERT_NO_FATAL_FAILURE(SelectFftPane());
        }
        documents.clear();
        plat::ScopedMessageBoxResponder boxes;
        {
            plat::ScopedDialogResponder dialogs;
            AllFiles(dialogs);
            PrintRunPresser presser(frame);
            Command(kCmdBatchPrint);
            EXPECT_TRUE(presser.pressed);
            EXPECT_TRUE(presser.rows.empty());
            EXPECT_FALSE(presser.frameEnabledAtEnd);
        }
        EXPECT_TRUE(frame->IsWindowEnabled());
        EXPECT_EQ(app.currentViewSet, &app.viewSets[0]);
        EXPECT_EQ(app.dataManagers[0].GetDataFileNameString(), Name(0));
        ASSERT_EQ(documents.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(documents[k].empty());
            for (int j = 0; j < k; ++j) EXPECT_NE(FirstDifference(documents[k], documents[j]), "") << j;
            ASSERT_TRUE(frame->OpenDataFile(Recording(k).c_str()));
            if (fft) {
                ASSERT_NO_FATAL_FAILURE(SelectFftPane());
            }
            Command(kCmdDataPrint);
            ASSERT_EQ(documents.size(), 4u + k);
            EXPECT_EQ(FirstDifference(documents[k], documents.back()), "");
        }
        // A printer of the system tells nothing.
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    }
}

// Into a named PDF file each recording's page goes into a file of its own beside it, and one box
// at the end tells them all; a folder that cannot be written lists every recording instead.
TEST_F(BatchFrame, PrintIntoANamedPdfWritesAFilePerRecordingAndTellsThemOnceAtTheEnd) {
    OpenRecordings();
    mvxtest::TempDir out;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "unwritable folder" : "folder");
        const std::string folder = out.path() + (failing ? "/missing" : "");
        ScopedPdfPrinter pdf(folder + "/page.pdf");
        plat::ScopedDialogResponder dialogs;
        AllFiles(dialogs);
        bool progressShownAtBox = true;
        plat::ScopedMessageBoxResponder boxes([&](const plat::ScopedMessageBoxResponder::Box&) {
            progressShownAtBox = CWnd::FindWindow("ﾊﾞｯﾁ 印刷") != nullptr;
            return IDOK;
        });
        FinishPresser presser("ﾊﾞｯﾁ 印刷");
        Command(kCmdBatchPrint);
        EXPECT_TRUE(presser.pressed);
        PRINTDLG pd;
        ASSERT_TRUE(plat::GetPrinterDeviceDefaults(&pd));
        EXPECT_EQ(pd.hDevNames->output, folder + "/page.pdf");
        if (failing) {
            EXPECT_EQ(presser.rows,
                      (std::vector<std::string>{"1 " + Name(0), "2 " + Name(1), "3 " + Name(2)}));
            for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
            continue;
        }
        EXPECT_TRUE(presser.rows.empty());
        std::string expected = "PDFファイルに印刷しました。";
        for (int k = 0; k < 3; ++k) {
            const std::string path = folder + "/page_" + Name(k).substr(0, Name(k).size() - 4) + ".pdf";
            expected += "\n" + Name(k) + " [ " + path + " ]";
            const std::string page = mvxtest::ReadBytes(path);
            EXPECT_NE(page.find("/Type /Page"), std::string::npos) << path;
            // The pages to look at, into the folder MVX_SCREENSHOTS names, when it names one.
            if (const char* shots = std::getenv("MVX_SCREENSHOTS"); shots && *shots)
                mvxtest::WriteBytes(std::string(shots) + "/batch_print_" + Name(k) + ".pdf", page);
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, expected);
        EXPECT_FALSE(progressShownAtBox);
        EXPECT_FALSE(plat::FileExists(folder + "/page.pdf"));
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0).rfind("PDFファイルに印刷しました。", 0), 0u);
    }
}

TEST_F(BatchFrame, AveragingOverTriggersListsARecordingWithoutAWholeFrameAndCombinesTheOthers) {
    OpenRecordings();
    // Recording 1 holds less than one frame of the pane (1024 samples).
    ASSERT_NO_FATAL_FAILURE(WriteRecording(1, false, 500));
    ASSERT_NO_FATAL_FAILURE(SelectFftPane());
    CFft2DGraph* fft = SelectedFftPane();
    // The frame is centred at 1 s, where the 4-s recordings hold it whole.
    const double at = 1000.0;
    app.currentViewSet->SendNotice(
        DisplayNotice{frame->m_hWnd, kNoticeTimePosition, reinterpret_cast<WPARAM>(&at)});
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdAveragingDlg, [](CDialog& d) {
        dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgDirection))->Choose(1);  // ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)
        dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgMode))->Choose(1);       // 加算平均
        plat::PressDialogButton(d, IDOK);
    });
    AllFiles(dialogs);
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("ｱﾍﾞﾚｰｼﾞﾝｸﾞ(ﾄﾘｶﾞ) 加算平均");
    Command(kCmdAveraging);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    // The window waits with the recording listed; no result file holds nothing for it.
    EXPECT_TRUE(presser.pressed);
    const std::string analysis = dataDir.File("Analysis");
    EXPECT_EQ(presser.rows, std::vector<std::string>{"2 " + Name(1)});
    EXPECT_EQ(presser.messages,
              std::vector<std::string>{"解析結果がありません " + analysis + "/BAT_0001_M000_Analysis.CSV"});
    CDataFileList files;
    ASSERT_EQ(files.Find((analysis + "/*_Analysis.CSV").c_str()), 2);
    EXPECT_EQ(files.GetAt(0), "BAT_0000_M000_Analysis.CSV");
    EXPECT_EQ(files.GetAt(1), "BAT_0002_M000_Analysis.CSV");
    // The pane shows the mean of the two results.
    const int count = fft->ResultSet().resultCount;
    ASSERT_GT(count, 390);
    std::vector<float> first(count), third(count);
    ASSERT_EQ(ReadAnalysisResultFile(analysis + "/" + files.GetAt(0), first.data(), count), 0);
    ASSERT_EQ(ReadAnalysisResultFile(analysis + "/" + files.GetAt(1), third.data(), count), 0);
    for (int k = 10; k <= 390; k += 20) {
        const double mean = (double{first[k]} + third[k]) / 2.0;
        EXPECT_NEAR(fft->ResultSet().result[k], mean, 1e-6 * mean + 1e-12) << k;
    }
    Command(kCmdAveragingEnd);
}

}  // namespace
