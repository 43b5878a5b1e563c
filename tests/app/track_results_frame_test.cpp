// Tracking results through the real program window on a run-up file of known content (the
// run-up of the tracking tests written over a recorded trigger): how many steps a range of five
// steps averages in the 3-D view, what order the frequency contour's pick-up list (Data > 抽出)
// keeps, and how many line columns the frequency contour's matrix of a batch holds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/core/display_notice.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/data_file_fixture.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "progress_presser.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "res/data_file_list_dialog.h"
#include "res/extract_dialogs.h"
#include "road_fixture.h"
#include "run_up_record.h"
#include "support/temp_dir.h"

namespace {

// The cells of a CSV text's lines below the first line that starts with `heading`, up to the
// first empty line; an empty cell is NaN.
std::vector<std::vector<double>> CsvTable(const std::string& text, const std::string& heading) {
    std::vector<std::vector<double>> rows;
    std::size_t at = text.find("\r\n" + heading);
    if (at == std::string::npos) return rows;
    for (at = text.find("\r\n", at + 2); at != std::string::npos && at + 2 < text.size();) {
        const std::size_t end = text.find("\r\n", at + 2);
        const std::string line = text.substr(at + 2, end - at - 2);
        if (line.empty()) break;
        std::vector<double> cells;
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            const std::string cell = line.substr(from, comma - from);
            cells.push_back(cell.empty() ? std::nan("") : std::strtod(cell.c_str(), nullptr));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        rows.push_back(cells);
        at = end;
    }
    return rows;
}

class TrackResultsFrame : public RoadTest {
protected:
    // The run-up written over the recorded trigger of "TR" at `rate` for `seconds` (ch1 the
    // tacho, ch2 the orders), then opened.
    void OpenRunUp(double rate, double seconds) {
        ASSERT_TRUE(RecordOneTrigger("TR"));
        const DataFileHeader* recorded = app.dataManagers[0].GetDataFileHeader(0);
        ASSERT_NE(recorded, nullptr);
        std::vector<mvxtest::ColumnSpec> columns;
        for (int c = 0; c < recorded->numOfChannel; ++c) {
            const DataChannel& d = recorded->pDataChannel[c];
            columns.push_back({d.chanIndex, d.signal, d.subType, 1e-4, 0.0, d.size});
        }
        ASSERT_GE(columns.size(), 2u);
        tacho = columns[0].id;
        signal = columns[1].id;
        const int count = static_cast<int>(rate * seconds);
        DataFileHeader header = mvxtest::MakeDataHeader(0, 0, 0, rate, 1, columns, count);
        std::vector<std::vector<std::int16_t>> rows(count, std::vector<std::int16_t>(columns.size(), 0));
        for (int r = 0; r < count; ++r) {
            const RunUpSample s = RunUpAt(r / rate, seconds);
            rows[r][0] = static_cast<std::int16_t>(std::lround(s.tacho * 1e4));
            rows[r][1] = static_cast<std::int16_t>(std::lround(s.signal * 1e4));
        }
        const std::string path = dataDir.File("TR_0000_M000.MXD");
        mvxtest::WriteDataFile(path, header, mvxtest::CountRows(rows));
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
    }
    // The parameter dialog's OK on the current graph, without a box.
    void ApplySettings() {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdParameterSettings);
        PaintNow();
        EXPECT_EQ(dialogs.asked().size(), 1u);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    }
    // The multi view's first pane switched to the frequency contour over the run-up, `lines`
    // FFT lines, set up through the parameter dialog.
    CTrack2DPane* FrequencyContour(double start, double end, double step, int lines) {
        CMultiView* multi = ShowMultiView();
        if (multi == nullptr) return nullptr;
        multi->SetSelectedIndex(0);
        multi->ChangePaneType(kAnalysisFreqTrackContour, 0);
        auto* pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(0));
        if (pane == nullptr) return nullptr;
        SetRecordedRunUpAnalysis(pane->GetSettings(), signal, tacho, start, end, step, 10.0f);
        pane->GetSettings()->fftLines = lines;
        ApplySettings();
        return dynamic_cast<CTrack2DPane*>(multi->GetPane(0));
    }
    // Data > CSV出力 > 全ﾃﾞｰﾀ, or Data > 抽出 > 全ﾃﾞｰﾀ saved from its table, into `name`.
    std::string Export(UINT command, const std::string& name) {
        const std::string target = dataDir.File(name);
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            request.paths = {target};
            return true;
        });
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdTextTableDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        Command(command);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        return mvxtest::ReadBytes(target);
    }

    int tacho = -1;
    int signal = -1;
};

// Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ with five steps a range: the range starts on the step its start finds and
// ends four steps later, and the average takes those five steps, also where the start lies a
// hair either side of halfway between two steps. Near the end of the run fewer steps remain:
// the range ends on the last step and the average takes those there are (4 from the fourth
// step from the end).
TEST_F(TrackResultsFrame, AFiveStepAverageTakesFiveStepsWhereverItsStartLiesAndWhatRemainsAtTheEnd) {
    ASSERT_NO_FATAL_FAILURE(OpenRunUp(1500.0, 20.0));
    Command(kCmdViewCbTrack3D);
    PaintNow();
    auto* view = dynamic_cast<CCbTrack3DGraph*>(Views()->GetCurrentView());
    ASSERT_NE(view, nullptr);
    TrackGraphSettings* s = view->GetSettings();
    SetRunUpAnalysis(s, tacho, signal);
    ASSERT_NO_FATAL_FAILURE(ApplySettings());
    std::vector<double> steps;
    for (const TrackStep& step : view->Steps().steps) steps.push_back(step.value);
    ASSERT_EQ(steps.size(), 7u);
    const int n = static_cast<int>(steps.size());
    for (int i = 0; i + 1 < n; ++i) {
        const double midway = (steps[i] + steps[i + 1]) / 2.0;
        for (const double start : {midway - 0.01, midway + 0.01}) {
            SCOPED_TRACE(testing::Message() << "start " << start);
            const int first = start < midway ? i : i + 1;
            const int last = std::min(first + 4, n - 1);
            s->rangeSelStart = start;
            plat::ScopedDialogResponder dialogs;
            dialogs.On(kIdAveragingDlg, [](CDialog& d) {
                dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgDirection))->Choose(0);
                dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgMode))->Choose(1);  // 加算平均
                d.SetDlgItemText(kIdAvgFrames, "5");
                plat::PressDialogButton(d, IDOK);
            });
            Command(kCmdAveraging);
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(+s->rangeSelStart, steps[first]);
            EXPECT_EQ(+s->rangeSelEnd, steps[last]);
            EXPECT_EQ(view->Average().StepCount(), last - first + 1);
            Command(kCmdAveragingEnd);
        }
    }
}

// The frequency contour's pick-up list is ordered by level, highest first, each frequency line
// once at the step where it peaks highest: on this run-up (1.5 kHz, 20 s, 3750 to 6000 rpm by
// 250, 400 lines) it starts at 4500 rpm, where order 1 comes out highest, while the matrix
// starts at the first step, 3750. Every row's level is the matrix's own cell.
TEST_F(TrackResultsFrame, TheFrequencyContoursPickupListRunsByLevelNotByRotation) {
    ASSERT_NO_FATAL_FAILURE(OpenRunUp(1500.0, 20.0));
    CTrack2DPane* pane = FrequencyContour(3750.0, 6000.0, 250.0, 400);
    ASSERT_NE(pane, nullptr);
    const auto matrix = CsvTable(Export(kCmdDataCsvAll, "matrix.CSV"), "rpm,");
    const auto list = CsvTable(Export(kCmdExtractAll, "pickup.CSV"), "No,");
    // 3750 to 5750: the run reaches 6000 only at the record's end, where no frame fits.
    ASSERT_EQ(matrix.size(), 9u);
    EXPECT_NEAR(matrix.front()[0], 3750.0, 1.0);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_NEAR(list.front()[1], 4500.0, 1.0);
    const double spacing = 1500.0 * 0.390625 / 400;
    std::vector<double> lines;
    for (std::size_t r = 0; r < list.size(); ++r) {
        SCOPED_TRACE(r);
        const std::vector<double>& row = list[r];
        ASSERT_GE(row.size(), 4u);
        EXPECT_EQ(row[0], r + 1.0);
        if (r > 0) {
            EXPECT_LE(row[3], list[r - 1][3]);
        }
        // Order 1 of the step: its line lies within two lines of rpm / 60.
        EXPECT_NEAR(row[2], row[1] / 60.0, 2 * spacing);
        const auto step = std::find_if(matrix.begin(), matrix.end(), [&](const std::vector<double>& m) {
            return std::fabs(m[0] - row[1]) < 0.01;
        });
        ASSERT_NE(step, matrix.end());
        const auto line = static_cast<std::size_t>(std::lround(row[2] / spacing));
        ASSERT_LT(line + 1, step->size());
        EXPECT_NEAR((*step)[line + 1], row[3], 1e-5 * row[3]);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), row[2]), 0);
        lines.push_back(row[2]);
    }
    // The first row is the highest order-1 level of any step.
    double highest = 0.0;
    for (const auto& m : matrix)
        for (std::size_t k = 1; k + 1 < m.size(); ++k) highest = std::max(highest, m[k]);
    EXPECT_NEAR(list.front()[3], highest, 1e-5 * highest);
}

// Batch > CSV出力 of a frequency contour over a 5 kHz recording: the matrix holds every line of
// the FFT, fftLines + 1 columns from 0 to 5000 × 0.390625 = 1953.125 Hz, as the foreground's
// does; 25 lines give 26 columns 78.125 Hz apart, 100 lines 101.
TEST_F(TrackResultsFrame, AFrequencyContourBatchMatrixHoldsTheLinesOfItsFftLineCount) {
    ASSERT_NO_FATAL_FAILURE(OpenRunUp(5000.0, 4.0));
    for (const int lines : {25, 100}) {
        SCOPED_TRACE(lines);
        CTrack2DPane* pane = FrequencyContour(2000.0, 5000.0, 500.0, lines);
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->Steps().Count(), 0);
        const std::string foreground = Export(kCmdDataCsvAll, "foreground.CSV");
        char name[260] = {};
        app.currentViewSet->SendNotice(DisplayNotice{frame->m_hWnd, kNoticeCsvFileName,
                                                     reinterpret_cast<WPARAM>(name), kNoticeGroupCsvBatch});
        mvxtest::TempDir out;
        {
            plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
                request.paths = {out.path()};
                return true;
            });
            plat::ScopedDialogResponder dialogs;
            dialogs.On(kIdDataFileListDlg, [](CDialog& d) {
                plat::PressDialogButton(d, kDfSelectAllButton);
                plat::PressDialogButton(d, IDOK);
            });
            plat::ScopedMessageBoxResponder boxes;
            FinishPresser presser("ﾊﾞｯﾁ CSV出力");
            Command(kCmdBatchCsv);
            for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
            EXPECT_TRUE(presser.pressed);
            EXPECT_TRUE(presser.rows.empty());
        }
        const std::string batch = mvxtest::ReadBytes(out.File(name));
        EXPECT_EQ(batch, foreground);
        const std::size_t head = batch.find("\r\nrpm,");
        ASSERT_NE(head, std::string::npos);
        const std::string columns = batch.substr(head + 2, batch.find("\r\n", head + 2) - head - 2);
        const std::size_t cells = std::count(columns.begin(), columns.end(), ',');
        EXPECT_EQ(cells, static_cast<std::size_t>(lines) + 2);  // the lines and "OA"
        char last[32];
        std::snprintf(last, sizeof last, ",%g,OA", 1953.125);
        EXPECT_EQ(columns.substr(columns.size() - std::string(last).size()), last);
    }
}

}  // namespace
