// The calculation dialogs through the real window, on a record of 2 kHz whose first channel is
// a 10 Hz sine with half as much 400 Hz on it: Data > 演算 with a formula and a constant added
// through its dialogs, Data > ﾌｨﾙﾀｰ with the Butterworth low-pass, Data > 積分, the editor's
// tab 演算 (File > New), and File > 仮想ﾁｬﾈﾙ削除.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "condition/calc_dlg_helpers.h"
#include "condition/calc_expr_dlg.h"
#include "condition/calc_func_dlgs.h"
#include "condition/calc_list_page.h"
#include "condition/const_dlgs.h"
#include "condition/field_edit.h"
#include "condition/filter_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "data/util/channel_id.h"
#include "graph/timeseries/main_ty_graph.h"
#include "manager/data_file_fixture.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "res/calc_dialogs.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

// Drives the calculation dialogs through the frame's menu commands. A test first registers
// handlers that fill in and close each modal dialog, then issues the command, which returns once
// the nested dialogs have been answered. Most tests start from a two-tone record that OpenTones
// writes and reopens, and read results back as virtual channels through the data manager. Message
// boxes are captured as well, so an unexpected one shows up as a failed check. Handlers must be
// registered before the command, because they run inside it.
constexpr double kRate = 2000.0;
// The middle half is rows 1000 to 2999, exactly 1 s, so it holds 10 periods of the 10 Hz tone and
// 400 of the 400 Hz tone.
constexpr int kRows = 4000;  // 2 s: whole periods of both tones in the middle half

class CalcDialogsFrame : public RoadTest {
protected:
    // A recorded trigger of CALC whose data file is then rewritten with the two tones on its
    // first channel, and opened again.
    void OpenTones() {
        // Recording first gives a condition and a file with the channel layout the program
        // expects; only the samples are replaced afterwards.
        ASSERT_TRUE(RecordOneTrigger("CALC"));
        const DataFileHeader* recorded = Dm().GetDataFileHeader(0);
        ASSERT_NE(recorded, nullptr);
        std::vector<mvxtest::ColumnSpec> columns;
        // The columns copy ids, signal, conversion factors and sample size from the recorded
        // header, so the rewritten file still matches the condition it belongs to.
        for (int k = 0; k < recorded->numOfChannel; ++k) {
            const DataChannel& c = recorded->pDataChannel[k];
            columns.push_back({c.chanIndex, c.signal, c.subType, c.inputConvA, c.inputConvB, c.size});
        }
        source = columns[0].id;
        DataFileHeader header = mvxtest::MakeDataHeader(0, 0, 0, kRate, 1, columns, kRows);
        // Every channel starts at zero counts; the loop below fills only column 0, the source
        // channel.
        std::vector<std::vector<std::int16_t>> rows(kRows, std::vector<std::int16_t>(columns.size(), 0));
        for (int r = 0; r < kRows; ++r) {
            const double t = r / kRate;
            // The two tones together stay within 20000 * 1.5 = 30000 counts, inside the 16-bit
            // limit of 32767, so the cast cannot wrap and add harmonics.
            rows[r][0] = static_cast<std::int16_t>(
                std::lround(20000.0 * (std::sin(2 * M_PI * 10 * t) + 0.5 * std::sin(2 * M_PI * 400 * t))));
        }
        const std::string path = dataDir.File("CALC_0000_M000.MXD");
        mvxtest::WriteDataFile(path, header, mvxtest::CountRows(rows));
        // The file was overwritten on disk, so it has to be opened again before the data manager
        // holds the tones; the size check below confirms that the new rows were read.
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
        ASSERT_EQ(Values(source).size(), static_cast<std::size_t>(kRows));
    }
    CLxDataManager& Dm() { return app.dataManagers[0]; }
    // Gives a copy of the channel's samples, which stays valid when a later command reopens the
    // data. An unknown channel gives an empty vector, so callers compare sizes before they index.
    std::vector<float> Values(std::int32_t id) {
        const int i = Dm().FindChanData(id);
        if (i < 0) return {};
        const ChanData* data = Dm().GetChanData(i);
        return std::vector<float>(data->Values(), data->Values() + data->dtCount);
    }
    // The amplitude of `f` Hz over the middle half.
    static double Amplitude(const std::vector<float>& x, double f) {
        // Correlates the samples with a sine and a cosine of the wanted frequency; hypot makes the
        // result independent of phase, so a filter's delay does not matter. A tone of amplitude A
        // sums to A * 1000 over the 2000 samples, and the factor 2 / 2000 brings back A. The other
        // tone cancels because the window holds whole periods of both.
        double s = 0.0, c = 0.0;
        const int first = kRows / 4, last = 3 * kRows / 4;
        for (int i = first; i < last; ++i) {
            s += x[i] * std::sin(2 * M_PI * f * i / kRate);
            c += x[i] * std::cos(2 * M_PI * f * i / kRate);
        }
        return 2.0 * std::hypot(s, c) / (last - first);
    }
    std::string SourceName() {
        char name[16];
        return FormatChannelName(name, source);
    }
    // Answers the expression dialogs with the formula lines in turn.
    void Formulas(plat::ScopedDialogResponder& dialogs,
                  std::vector<std::pair<std::string, std::string>> lines) {
        // The lines are kept in the fixture because the handler runs later, when a dialog opens. A
        // new call replaces whatever lines were left over.
        formulas = std::move(lines);
        dialogs.On(kCalcExprDlgId, [this](CDialog& d) {
            // Runs once per opened expression dialog and uses up one pair. More dialogs than lines
            // fail here instead of reading the front of an empty vector.
            ASSERT_FALSE(formulas.empty());
            d.SetDlgItemText(kExprResultEdit, formulas.front().first);
            d.SetDlgItemText(kExprFormulaEdit, formulas.front().second);
            d.SetDlgItemText(kExprNameEdit, "計算");
            formulas.erase(formulas.begin());
            plat::PressDialogButton(d, IDOK);
        });
    }
    std::vector<std::pair<std::string, std::string>> formulas;
    // Sends the notification a button click would give, with the control id in the low word.
    // SendMessage returns only after the handler has finished, so any dialog the click opened is
    // already answered when Click returns.
    static void Click(CWnd& page, int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    std::int32_t source = -1;
};

TEST_F(CalcDialogsFrame, TheCalculationListAddsAFormulaAndAConstantAndRunsThem) {
    OpenTones();
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    // The second formula uses the constant g, which does not exist yet; the clicks in the list
    // handler create it between the two formulas.
    Formulas(dialogs, {{"vc1", SourceName() + " * 2"}, {"vc2", SourceName() + " * g"}});
    std::string caption, button;
    dialogs.On(kCalcListDlgId, [&](CDialog& d) {
        // The caption and button text are copied while the dialog is open and checked after the
        // command has returned.
        caption = d.GetWindowText();
        button = d.GetDlgItemText(IDOK);
        CCalcListPage& page = static_cast<CCalcListDlg&>(d).GetPage();
        Click(page, kCalcAddFormula);
        // Opens the constant list, whose handler in turn opens the dialog for a single constant.
        // This must come before the second formula, since an unknown identifier is refused when
        // its line is entered.
        Click(page, kCalcConstants);
        Click(page, kCalcAddFormula);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kConstListDlgId, [](CDialog& d) {
        Click(d, kConstAdd);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kConstDlgId, [](CDialog& d) {
        d.SetDlgItemText(kConstNameEdit, "g");
        d.SetDlgItemText(kConstValueEdit, "9.80665");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdDataCalculation);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(caption, "演算式一覧");
    EXPECT_EQ(button, "実行");
    EXPECT_EQ(mvxtest::ReadBytes(program.dir.File("MvxConstVal.txt")), "g,9.80665\r\n");
    EXPECT_TRUE(plat::FileExists(dataDir.File("CALC_0000_V001.MXD")));
    const std::vector<float> input = Values(source);
    const std::vector<float> twice = Values(MakeChannelId(kChanKindVirtual, 1));
    const std::vector<float> scaled = Values(MakeChannelId(kChanKindVirtual, 2));
    ASSERT_EQ(twice.size(), input.size());
    ASSERT_EQ(scaled.size(), input.size());
    // Checks every 97th sample, 42 of the 4000, which spreads the checks over the record without
    // comparing each row.
    for (std::size_t i = 0; i < input.size(); i += 97) {
        ASSERT_FLOAT_EQ(twice[i], input[i] * 2) << i;
        // The expected value is computed in double and the stored one is float, so the tolerance
        // grows with the sample; the 1e-6 keeps it above zero where the sample is 0.
        ASSERT_NEAR(scaled[i], input[i] * 9.80665, 1e-4 * std::fabs(input[i]) + 1e-6) << i;
    }
    // The condition lists both channels with their names, as the views read them.
    const AfterInfo* after = Dm().GetAfterInfo();
    ASSERT_EQ(after->numOfVchannel, 2);
    EXPECT_STREQ(after->pVchanInfo[0].name, "計算");
}

TEST_F(CalcDialogsFrame, TheFilterKeepsTenHertzAndTakesFourHundredDown) {
    OpenTones();
    plat::ScopedMessageBoxResponder boxes;
    // Runs the filter command once and returns the floor the dialog showed on opening, before the
    // handler changes it. The return value therefore tells what the previous run left behind.
    auto filter = [&](int floorData, bool ok) {
        plat::ScopedDialogResponder dialogs;
        int shownFloor = 0;
        dialogs.On(kFilterDlgId, [&](CDialog& d) {
            auto* floors = DlgItem<CComboBox>(&d, kFilterFloorCombo);
            shownFloor = static_cast<int>(SelectedComboData(floors, 0));
            SelectComboByData(DlgItem<CComboBox>(&d, kFilterChannelList), source);
            // The type is chosen by its item data, not by its position in the combo box.
            SelectComboData(DlgItem<CComboBox>(&d, kFilterTypeCombo), 3, -1);
            d.SetDlgItemText(kFilterHighEdit, "100");
            d.SetDlgItemText(kFilterOrderEdit, "5");
            d.SetDlgItemText(kFilterResultCombo, "vc4");
            floors->Choose(SelectComboData(floors, floorData, -1));
            plat::PressDialogButton(d, ok ? IDOK : IDCANCEL);
        });
        Command(kCmdDataFilter);
        return shownFloor;
    };
    EXPECT_EQ(filter(-60, true), -90);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    const std::vector<float> input = Values(source);
    const std::vector<float> output = Values(MakeChannelId(kChanKindVirtual, 4));
    ASSERT_EQ(output.size(), input.size());
    // Both checks use the ratio of output to input, so the size of the tones drops out. A
    // fifth-order Butterworth low-pass at 100 Hz leaves 10 Hz practically unchanged and lowers 400
    // Hz, four times the cutoff, by 10 * log10(1 + 4^10), about 60 dB; the limit of -55 leaves
    // some margin.
    EXPECT_NEAR(Amplitude(output, 10) / Amplitude(input, 10), 1.0, 0.01);
    EXPECT_LT(20 * std::log10(Amplitude(output, 400) / Amplitude(input, 400)), -55.0);
    // The plot settings come back after OK only.
    EXPECT_EQ(app.FilterGraphScale.dbFloor, -60);
    // Picks -30 and cancels. The dialog shows the -60 stored by the earlier OK, and the next call
    // must show -60 again, not -30.
    EXPECT_EQ(filter(-30, false), -60);
    EXPECT_EQ(app.FilterGraphScale.dbFloor, -60);
    EXPECT_EQ(filter(-10, false), -60);
}

TEST_F(CalcDialogsFrame, TheIntegralHoldsItsConstantAtTheCursorsSample) {
    OpenTones();
    auto* ty = dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(ty, nullptr);
    // The range bar is in milliseconds: 40 * 1000 / 2000 = 20 ms, which is the time of sample 40
    // at 0.5 ms per sample.
    ty->settings().rangeBar.rangeStart = 40 * 1000.0 / kRate;
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIntegralDlgId, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDOK), "実行");
        SelectComboByData(DlgItem<CComboBox>(&d, kIntegralSourceList), source);
        d.SetDlgItemText(kIntegralCoefficient, "7");
        d.SetDlgItemText(kIntegralResult.combo, "vc3");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdDataIntegral);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    const std::vector<float> result = Values(MakeChannelId(kChanKindVirtual, 3));
    ASSERT_EQ(result.size(), static_cast<std::size_t>(kRows));
    // The integral is shifted so that it equals the entered constant at sample 40, not at the
    // first sample.
    EXPECT_FLOAT_EQ(result[40], 7.0f);
}

TEST_F(CalcDialogsFrame, TheEditorsCalculationTabReachesTheConditionOnOkOnly) {
    frame->realEditor = true;
    plat::ScopedMessageBoxResponder boxes;
    // Cancel has to come first: after OK the condition file exists and the line is stored, so the
    // checks that nothing changed would no longer hold.
    for (const int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        plat::ScopedDialogResponder dialogs;
        Formulas(dialogs, {{"vc7", "ch1 + ch2"}});
        dialogs.On(kTestCondDlgId, [&](CDialog& d) {
            auto& editor = static_cast<CLxTestCondDlg&>(d);
            // The tab is chosen as a user would before its page is fetched and clicked.
            DlgItem<CTabCtrl>(&d, kTestCondTabCtrl)->Choose(kTabCalculation);
            Click(*editor.GetPage(kTabCalculation), kCalcAddFormula);
            EXPECT_EQ(editor.GetWorkingAfterInfo().numOfArithmetic, 0);  // not yet stored
            plat::PressDialogButton(d, button);
        });
        auto records = [this] {
            const AfterInfo* after = Dm().GetAfterInfo();
            // Compares the raw bytes of the record, including its pointers, so a replaced line
            // array shows up even when the counts are equal. Contents behind the pointers are not
            // compared. A missing record gives an empty string.
            return after ? std::string(reinterpret_cast<const char*>(after), sizeof(AfterInfo))
                         : std::string();
        };
        const std::string before = records();
        Command(kCmdNewTestCondition);
        // Two dialogs per pass: the editor itself and the expression dialog opened from its tab.
        EXPECT_EQ(dialogs.asked().size(), 2u);
        if (button == IDCANCEL) {
            EXPECT_EQ(records(), before);
            EXPECT_FALSE(plat::FileExists(dataDir.File("DEMO.MXC")));
            continue;
        }
        EXPECT_TRUE(plat::FileExists(dataDir.File("DEMO.MXC")));
        const AfterInfo* after = Dm().GetAfterInfo();
        ASSERT_EQ(after->numOfArithmetic, 1);
        EXPECT_STREQ(after->pArithmeticInfo[0].result, "vc7");
        EXPECT_STREQ(after->pArithmeticInfo[0].formula, "ch1 + ch2");
    }
}

// vc1 and vc3 computed on the open record by its lines: Data > ﾌｨﾙﾀｰ and Data > 積分 propose vc2;
// in the calculation list, with vc2 added and not yet stored, every function dialog proposes vc4.
TEST_F(CalcDialogsFrame, NewFunctionLinesProposeTheFirstVirtualChannelNotYetTaken) {
    OpenTones();
    std::vector<ArithmeticInfo> lines(2);
    for (int k = 0; k < 2; ++k) {
        // 2 * k + 1 gives vc1 and vc3, leaving vc2 as a gap, so a proposal of the highest number
        // plus one would be told apart from the first free one.
        std::snprintf(lines[k].result, sizeof lines[k].result, "vc%d", 2 * k + 1);
        std::strcpy(lines[k].assignOp, "=");
        std::snprintf(lines[k].formula, sizeof lines[k].formula, "%s * %d", SourceName().c_str(), k + 1);
    }
    ReplaceArithmeticLines(*Dm().GetAfterInfo(), lines.data(), 2);
    // Stands in for the list dialog and answers OK at once, so the command runs the lines already
    // stored in the condition.
    frame->calcList = [] { return INT_PTR{IDOK}; };
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataCalculation);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    ASSERT_GE(Dm().FindChanData(MakeChannelId(kChanKindVirtual, 3)), 0);
    // With the hook removed, the command opens the actual list dialog again, which the handlers
    // below answer.
    frame->calcList = nullptr;

    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> shown;
    const std::pair<UINT, int> results[] = {
        {kFilterDlgId, kFilterResultCombo},      {kDiffDlgId, kDiffResult.combo},
        {kIntegralDlgId, kIntegralResult.combo}, {kRpmConvDlgId, kRpmResult.combo},
        {kTimeAvgDlgId, kTimeAvgResult.combo},   {kResFreqDlgId, kResFreqResult.combo}};
    for (const auto& [dialog, combo] : results) {
        // The init-capture copies combo because a plain capture of a structured binding is not
        // allowed before C++20. The handler notes the proposed channel and cancels, so no proposal
        // is ever taken and the next dialog sees the same channels in use.
        dialogs.On(dialog, [&shown, combo = combo](CDialog& d) {
            shown.push_back(d.GetWindowText() + " " + d.GetDlgItemText(combo));
            plat::PressDialogButton(d, IDCANCEL);
        });
    }
    Command(kCmdDataFilter);
    Command(kCmdDataIntegral);
    EXPECT_EQ(shown, (std::vector<std::string>{"フィルター設定 vc2", "積分設定 vc2"}));

    shown.clear();
    // vc1 and vc3 are stored and vc2 is only in the open list, so vc4 can be proposed only if the
    // unsaved lines are counted too.
    Formulas(dialogs, {{"vc2", SourceName() + " * 2"}});
    int code = -1;
    // Picks whichever function the list handler last put in code, which is why code is set before
    // each click and captured by reference.
    dialogs.On(kCalcFuncDlgId, [&code](CDialog& d) {
        SelectComboByData(DlgItem<CComboBox>(&d, kCalcFuncList), code);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kCalcListDlgId, [&](CDialog& d) {
        CCalcListPage& page = static_cast<CCalcListDlg&>(d).GetPage();
        Click(page, kCalcAddFormula);
        for (const int function : {kFuncCodeFilter, kFuncCodeDiff, kFuncCodeIntegral, kFuncCodeCvtRpm,
                                   kFuncCodeTimeAvg, kFuncCodeResFreq}) {
            code = function;
            Click(page, kCalcAddFunction);
        }
        plat::PressDialogButton(d, IDCANCEL);
    });
    Command(kCmdDataCalculation);
    EXPECT_EQ(shown, (std::vector<std::string>{"フィルター設定 vc4", "微分設定 vc4", "積分設定 vc4",
                                               "回転数／周波数変換設定 vc4", "時間平均設定 vc4",
                                               "周波数リサンプリング設定 vc4"}));
}

// A formula line that would not compile (an empty one among them) is refused in its dialog with
// the message 実行 gives for it, and the dialog stays open; the line that compiles is taken and runs.
TEST_F(CalcDialogsFrame, AFormulaLineThatWouldNotCompileIsRefusedWithTheCompilersMessage) {
    OpenTones();
    const std::string ch = SourceName();
    // What 実行 says of an empty line that reached the condition.
    ArithmeticInfo empty;
    std::strcpy(empty.result, "vc1");
    std::strcpy(empty.assignOp, "=");
    // Writes the line straight into the condition, past the check in the expression dialog, so
    // that the run itself has to report it.
    ReplaceArithmeticLines(*Dm().GetAfterInfo(), &empty, 1);
    frame->calcList = [] { return INT_PTR{IDOK}; };
    {
        // The inner scope ends this responder before the next one is created, so the later box
        // count starts from zero.
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdDataCalculation);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_NE(boxes.boxes()[0].text.find("構文エラー"), std::string::npos) << boxes.boxes()[0].text;
    }
    // Empties the condition again; otherwise the leftover line would be in the list and the count
    // of one listed line below would not hold.
    ReplaceArithmeticLines(*Dm().GetAfterInfo(), nullptr, 0);
    frame->calcList = nullptr;

    struct Refused {
        std::string formula, message;
    };
    // Three lines with broken syntax, one that assigns to a measured channel and one with an
    // unknown name. Together they cover the three different messages expected.
    const Refused refused[] = {{"", "構文エラー"},
                               {"   ", "構文エラー"},
                               {ch + " *", "構文エラー"},
                               {ch + " = 2", "'" + ch + "' には代入できません。"},
                               {"speed * 2", "識別子 'speed'は、未定義です。"}};
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> said;
    std::size_t asked = 0;
    dialogs.On(kCalcExprDlgId, [&](CDialog& d) {
        d.SetDlgItemText(kExprResultEdit, "vc1");
        for (const Refused& r : refused) {
            d.SetDlgItemText(kExprFormulaEdit, r.formula);
            plat::PressDialogButton(d, IDOK);
            // Each refusal is one box, and the dialog is still there to take the next try.
            ASSERT_EQ(boxes.boxes().size(), ++asked) << r.formula;
            EXPECT_EQ(boxes.boxes().back().text, r.message) << r.formula;
            EXPECT_EQ(boxes.boxes().back().caption, "Marovex LX Pelo");
        }
        // The same dialog then accepts a valid line, showing that the refusals left it usable.
        d.SetDlgItemText(kExprFormulaEdit, ch + " * 2");
        plat::PressDialogButton(d, IDOK);
    });
    std::size_t listed = 0;
    dialogs.On(kCalcListDlgId, [&](CDialog& d) {
        CCalcListPage& page = static_cast<CCalcListDlg&>(d).GetPage();
        Click(page, kCalcAddFormula);
        listed = page.GetLines().size();
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdDataCalculation);
    EXPECT_EQ(listed, 1u);
    // The total still equals the number of refused formulas, so neither the accepted line nor the
    // run added a box.
    ASSERT_EQ(boxes.boxes().size(), std::size(refused));
    const std::vector<float> input = Values(source);
    const std::vector<float> twice = Values(MakeChannelId(kChanKindVirtual, 1));
    ASSERT_EQ(twice.size(), input.size());
    EXPECT_FLOAT_EQ(twice[100], input[100] * 2);
}

// Three triggers, each with virtual-channel files vc1 to vc3: deleting vc2 takes its three
// files and keeps every other; the views no longer offer it.
TEST_F(CalcDialogsFrame, DeletingAVirtualChannelRemovesItsFilesOfEveryTrigger) {
    OpenTones();
    // These small two-row files belong to triggers that are not open. The files of trigger 0, the
    // open record, come from the calculation below.
    for (int trigger = 1; trigger <= 3; ++trigger)
        for (int v = 1; v <= 3; ++v)
            mvxtest::WriteValueFile(
                dataDir.File("CALC_000" + std::to_string(trigger) + "_V00" + std::to_string(v) + ".MXD"),
                trigger, v, kRate, {MakeChannelId(kChanKindVirtual, v)}, {{1.0f}, {2.0f}});
    // vc1 to vc3 computed on the open record.
    CLxDataManager& dm = Dm();
    AfterInfo* after = dm.GetAfterInfo();
    std::vector<ArithmeticInfo> lines(3);
    for (int v = 0; v < 3; ++v) {
        std::snprintf(lines[v].result, sizeof lines[v].result, "vc%d", v + 1);
        std::strcpy(lines[v].assignOp, "=");
        std::snprintf(lines[v].formula, sizeof lines[v].formula, "%s * %d", SourceName().c_str(), v + 1);
    }
    ReplaceArithmeticLines(*after, lines.data(), 3);
    frame->calcList = [] { return INT_PTR{IDOK}; };
    plat::ScopedMessageBoxResponder boxes;
    Command(kCmdDataCalculation);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    // Makes sure vc2 is loaded before the delete; otherwise its absence afterwards would prove
    // nothing.
    ASSERT_GE(dm.FindChanData(MakeChannelId(kChanKindVirtual, 2)), 0);

    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdVirtualChannelDeleteDlg, [](CDialog& d) {
        auto* list = dynamic_cast<CListCtrl*>(d.GetDlgItem(kIdVirtualChannelList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3);
        // Rows count from zero, so row 1 is the second channel. Its name is checked before it is
        // clicked, so that a different order cannot delete the wrong channel unnoticed.
        EXPECT_EQ(list->GetItemText(1, 0), "vc2");
        list->ClickItem(1);
        plat::PressDialogButton(d, IDOK);
    });
    // The answer must be queued before the command, because the confirmation appears while the
    // command is running.
    boxes.Push(IDYES);
    Command(kCmdDeleteVirtualChannel);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "仮想チャネルを削除します。よろしいですか？");
    EXPECT_EQ(dm.FindChanData(MakeChannelId(kChanKindVirtual, 2)), -1);
    // Covers triggers 0 to 3, twelve files in all: the four of vc2 must be gone and the eight of
    // vc1 and vc3 must remain.
    for (int trigger = 0; trigger <= 3; ++trigger) {
        for (int v = 1; v <= 3; ++v) {
            const std::string name =
                "CALC_000" + std::to_string(trigger) + "_V00" + std::to_string(v) + ".MXD";
            EXPECT_EQ(plat::FileExists(dataDir.File(name)), v != 2) << name;
        }
    }
    auto* ty = dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(ty, nullptr);
    // rfind with position 0 matches only at the start of the text, so an entry such as "vc2 計算"
    // gives 0 and fails, while one that merely contains vc2 further on passes.
    for (int i = 0; i < ty->channelCombo()->GetCount(); ++i)
        EXPECT_EQ(ty->channelCombo()->GetLBText(i).rfind("vc2", 0), std::string::npos);
}

}  // namespace
