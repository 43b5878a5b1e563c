// Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ through the real window, on a record of 100 kHz whose first channel is a tacho
// (one pulse a revolution, 600 to 3000 rpm over 10 s) and whose second is sin 4θ with θ 0 at
// each pulse: the resampled-data file of rc2 holds 64 points a revolution of that sine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "condition/field_edit.h"
#include "condition/lx_test_cond_dlg.h"
#include "condition/resampling_page.h"
#include "data/files/record_file.h"
#include "data/util/channel_id.h"
#include "manager/data_file_fixture.h"
#include "manager/pulse_resampling.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

// A sampled tacho puts each turn up to one sample late: at 100 kHz that is at most 0.0126 of the
// order-4 sine at 50 turns a second, so the points can be held to 0.02 (at 10 kHz it would be 0.126).
constexpr double kRate = 100000.0;
constexpr int kRows = 1000000;
constexpr double kSineRate = 1500.0;
constexpr double kSineTurns = 4.17;  // a second

class ResamplingFrame : public RoadTest {
protected:
    // Records a trigger for its channel records, then opens in its place a record of the given
    // rate whose first two channels (the tacho and the resampled signal) fill() writes.
    void OpenRecord(double rate, int rowCount,
                    const std::function<void(std::vector<std::vector<std::int16_t>>&)>& fill) {
        ASSERT_TRUE(RecordOneTrigger("RSMP"));
        const DataFileHeader* recorded = Dm().GetDataFileHeader(0);
        ASSERT_NE(recorded, nullptr);
        ASSERT_GE(recorded->numOfChannel, 2);
        std::vector<mvxtest::ColumnSpec> columns;
        for (int k = 0; k < recorded->numOfChannel; ++k) {
            const DataChannel& c = recorded->pDataChannel[k];
            columns.push_back({c.chanIndex, c.signal, c.subType, c.inputConvA, c.inputConvB, c.size});
        }
        tacho = columns[0].id;
        signal = columns[1].id;
        DataFileHeader header = mvxtest::MakeDataHeader(0, 0, 0, rate, 1, columns, rowCount);
        std::vector<std::vector<std::int16_t>> rows(rowCount, std::vector<std::int16_t>(columns.size(), 0));
        fill(rows);
        const std::string path = dataDir.File("RSMP_0000_M000.MXD");
        mvxtest::WriteDataFile(path, header, mvxtest::CountRows(rows));
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
        const int i = Dm().FindChanData(signal);
        ASSERT_GE(i, 0);
        const ChanData* data = Dm().GetChanData(i);
        for (int r = 0; r < data->dtCount; ++r)
            amplitude = std::max(amplitude, std::fabs(double(data->Values()[r])));
        ASSERT_GT(amplitude, 0.0);
    }
    void OpenTacho() {
        OpenRecord(kRate, kRows, [](std::vector<std::vector<std::int16_t>>& rows) {
            // Revolutions r(t) = 10 t + 2 t²: 10 to 50 turns a second, θ = 2π r(t), so θ is 2πk at
            // the k-th turn. Each pulse is a two-sample ramp up from the first sample at or after
            // its turn, as a sampled tacho shows it.
            auto turns = [](double t) { return 10.0 * t + 2.0 * t * t; };
            for (int k = 0;; ++k) {
                const double t = (-10.0 + std::sqrt(100.0 + 8.0 * k)) / 4.0;
                const int p = static_cast<int>(std::ceil(t * kRate));
                if (p >= kRows) break;
                for (int i = p; i < std::min(p + 20, kRows); ++i) rows[i][0] = i == p ? 10000 : 20000;
            }
            for (int i = 0; i < kRows; ++i)
                rows[i][1] = static_cast<std::int16_t>(
                    std::lround(20000.0 * std::sin(4 * 2 * M_PI * turns(i / kRate))));
        });
    }
    // A record of the given length at 1.5 kHz whose tacho is a 4.17 Hz sine, one pulse a turn
    // where it rises through 0, and whose signal is sin 3θ.
    void OpenSineTurns(double seconds) {
        const int rowCount = static_cast<int>(std::lround(seconds * kSineRate));
        OpenRecord(kSineRate, rowCount, [rowCount](std::vector<std::vector<std::int16_t>>& rows) {
            for (int i = 0; i < rowCount; ++i) {
                const double turns = kSineTurns * i / kSineRate;
                rows[i][0] = static_cast<std::int16_t>(std::lround(20000.0 * std::sin(2 * M_PI * turns)));
                rows[i][1] = static_cast<std::int16_t>(std::lround(20000.0 * std::sin(3 * 2 * M_PI * turns)));
            }
        });
    }
    CLxDataManager& Dm() { return app.dataManagers[0]; }
    static void Click(CWnd& page, int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Answers the resampling dialog: ch1 at the level (raw counts; between the tacho's pulse
    // levels unless given), ch2 resampled up to the order of the key (hundredths).
    void AnswerSettings(plat::ScopedDialogResponder& dialogs, bool ac, double level = 9999.0,
                        long orderKey = 2500) {
        dialogs.On(kResamplingDlgId, [this, level](CDialog& d) {
            caption = d.GetWindowText();
            okText = d.GetDlgItemText(IDOK);
            CResamplingPage& page = static_cast<CResamplingDlg&>(d).GetPage();
            SelectComboData(DlgItem<CComboBox>(&page, kResampPulseCombo), tacho, 0);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampPulseCombo, CBN_SELCHANGE), 0);
            page.SetDlgItemText(kResampLevelEdit, FormatText("%g", level * LevelScale()));
            Click(page, kResampAdd);
            plat::PressDialogButton(d, IDOK);
        });
        dialogs.On(kResamplingChanDlgId, [this, ac, orderKey](CDialog& d) {
            SelectComboData(DlgItem<CComboBox>(&d, kResampChanCombo), signal, 0);
            SelectComboData(DlgItem<CComboBox>(&d, kResampOrderCombo), orderKey, 0);
            DlgItem<CButton>(&d, kResampAcCheck)->SetCheck(ac ? BST_CHECKED : BST_UNCHECKED);
            plat::PressDialogButton(d, IDOK);
        });
    }
    // Value of one raw count of the tacho channel.
    double LevelScale() {
        const ChanData* data = Dm().GetChanData(Dm().FindChanData(tacho));
        double peak = 0.0;
        for (int r = 0; r < data->dtCount; ++r) peak = std::max(peak, double(data->Values()[r]));
        return peak / 20000.0;
    }
    std::string ResampledPath() {
        const std::int32_t id = MakeResampledChannelId(signal);
        const std::string path =
            dataDir.File(FormatText("RSMP_0000_%c%03d%s", GetChannelKindLetter(GetChannelKind(id)),
                                    GetChannelIndex(id), GetChannelKindExtension(GetChannelKind(id))));
        return plat::FileExists(path) ? path : "";
    }

    // The header and points of the resampled-data file of ch2; false when there is none.
    bool ReadResampled(ResampledFileHeader& header, std::vector<double>& x, std::vector<float>& y) {
        const std::string path = ResampledPath();
        CResampledDataFile file;
        if (path.empty() || file.Open(path.c_str(), "rb") == nullptr || file.ReadHeader(header) != 0)
            return false;
        x.resize(header.storedCount);
        y.resize(header.storedCount);
        return file.ReadPoints(x.data(), y.data(), header.storedCount) == header.storedCount;
    }

    std::int32_t tacho = -1, signal = -1;
    double amplitude = 0.0;
    std::string caption, okText;
};

TEST_F(ResamplingFrame, WritesSixtyFourPointsARevolutionOfTheSine) {
    OpenTacho();
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    AnswerSettings(dialogs, false);
    Command(kCmdResampling);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(caption, "リサンプリング設定");
    EXPECT_EQ(okText, "実行");
    ResampledFileHeader header;
    std::vector<double> x;
    std::vector<float> y;
    ASSERT_TRUE(ReadResampled(header, x, y));
    const std::int32_t written = header.resampledChan.resampChannel;
    EXPECT_EQ(written, MakeResampledChannelId(signal));
    const int n = header.storedCount;
    ASSERT_GT(n, 64 * 100);
    double worst = 0.0;
    int worstAt = -1;
    for (int k = 64; k < n - 64; ++k) {
        const double error = std::fabs(y[k] / amplitude - std::sin(2 * M_PI * 4 * (k % 64) / 64.0));
        if (error > worst) worst = error, worstAt = k;
    }
    EXPECT_LT(worst, 0.02) << "point " << worstAt;
}

TEST_F(ResamplingFrame, TheDcCutCopyIsKnownByTheChannelWithItsTopBitsSet) {
    OpenTacho();
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    AnswerSettings(dialogs, true);
    Command(kCmdResampling);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_FALSE(ResampledPath().empty());
    const std::int32_t cut = DcCutChannelId(signal);
    EXPECT_NE(cut, signal);
    EXPECT_EQ(static_cast<std::uint32_t>(cut ^ signal) & 0x0FFFFFFFu, 0u);
}

TEST_F(ResamplingFrame, AnUndesignableDcCutFailsAndKeepsTheEarlierData) {
    OpenTacho();
    app.AkDCcutOrder = 0;
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    AnswerSettings(dialogs, true);
    Command(kCmdResampling);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("リサンプリングエラー"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_TRUE(ResampledPath().empty());
}

// 2.7 s at 1.5 kHz hold 11 pulses of the 4.17 Hz tacho, fewer than the full smoothing of the
// pulse times spans: the record is resampled all the same, ten turns of points at 200 and at 25
// orders, each on its angle of sin 3θ.
class ResamplingOrders : public ResamplingFrame, public ::testing::WithParamInterface<long> {};

TEST_P(ResamplingOrders, ElevenPulsesOfAShortRecordAreResampled) {
    const long orderKey = GetParam();  // hundredths of an order
    OpenSineTurns(2.7);
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    AnswerSettings(dialogs, false, 0.0, orderKey);
    Command(kCmdResampling);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    ResampledFileHeader header;
    std::vector<double> x;
    std::vector<float> y;
    ASSERT_TRUE(ReadResampled(header, x, y));
    const double perTurn = orderKey * 0.01 * 2.56;
    const int n = header.storedCount;
    ASSERT_EQ(n, static_cast<int>(std::lround(10 * perTurn)) + 1);
    EXPECT_NEAR(x[0], 1.0 / kSineTurns, 1e-3);
    EXPECT_NEAR(x[n - 1], 11.0 / kSineTurns, 1e-3);
    double worst = 0.0;
    for (int k = 0; k < n; ++k)
        if (x[k] > 0.4 && x[k] < 2.5)
            worst = std::max(worst, std::fabs(y[k] / amplitude - std::sin(2 * M_PI * 3 * k / perTurn)));
    EXPECT_LT(worst, 0.05);
}

INSTANTIATE_TEST_SUITE_P(TwoHundredAndTwentyFive, ResamplingOrders, ::testing::Values(20000L, 2500L));

// 0.8 s hold three pulses, under the three turns a refined pulse time needs: nothing can be
// resampled, the error says so and nothing is written.
TEST_F(ResamplingFrame, TooFewPulsesAreAResamplingError) {
    OpenSineTurns(0.8);
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    AnswerSettings(dialogs, false, 0.0, 20000);
    Command(kCmdResampling);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("リサンプリングエラー"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_TRUE(ResampledPath().empty());
}

// The resampling starts with the window on the screen as its windows hold it, the dialog's area
// included, before anything is written.
TEST_F(ResamplingFrame, TheWindowIsRepaintedBeforeTheResamplingRuns) {
    OpenSineTurns(2.7);
    plat::PumpMessages();
    MarkView(*frame->GetActiveView());
    struct Seen {
        bool shown;
        bool written;
    };
    std::vector<Seen> seen;
    plat::ScopedRepaintWatch watch([&] {
        seen.push_back({ScreenShowsTheFrame(*frame), !ResampledPath().empty()});
    });
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    AnswerSettings(dialogs, false, 0.0, 2500);
    Command(kCmdResampling);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_FALSE(ResampledPath().empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].shown);
    EXPECT_FALSE(seen[0].written);
}

// The editor opened from the frame hands its resampling page the calculation lines as well.
TEST_F(ResamplingFrame, TheEditorOffersCalculationResultsAsPulseChannels) {
    OpenCondition("RSMP");
    AfterInfo* after = Dm().GetAfterInfo();
    ArithmeticInfo line;
    std::strcpy(line.result, "vc7");
    std::strcpy(line.assignOp, "=");
    std::strcpy(line.formula, "ch1*2");
    ReplaceArithmeticLines(*after, &line, 1);
    std::vector<long> offered;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kTestCondDlgId, [&](CDialog& d) {
        auto& dialog = static_cast<CLxTestCondDlg&>(d);
        auto* combo = DlgItem<CComboBox>(dialog.GetPage(kTabResampling), kResampPulseCombo);
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            offered.push_back(static_cast<long>(combo->GetItemData(i)));
        plat::PressDialogButton(d, IDCANCEL);
    });
    frame->realEditor = true;
    frame->RunConditionEditor(Dm(), 1, -1, {});
    EXPECT_NE(std::find(offered.begin(), offered.end(), MakeChannelId(kChanKindVirtual, 7)), offered.end());
}

}  // namespace
