// The cross-channel panes' CSV output and live display through the real program window: Data >
// CSV出力 > 全ﾃﾞｰﾀ on an auto-correlation pane proposes the pane's name and writes its list; a
// pane whose channel is gone names it in a message and writes nothing; while the simulated
// recorder runs, the auto-correlation and coherence panes show the live result.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "crosschannel_frame_fixture.h"
#include "data/util/channel_id.h"
#include "data/util/path.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/number_format.h"
#include "platform/gui/common_dialogs.h"
#include "res/road_dialogs.h"

namespace {

using crossframe::CrossChannelFrameTest;

std::vector<std::string> CsvLines(const std::string& path) {
    const std::string bytes = mvxtest::ReadBytes(path);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST_F(CrossChannelFrameTest, CsvOutputOfACorrelationPaneWritesItsListUnderItsName) {
    ASSERT_TRUE(RecordOneTrigger("CSV", 1500));
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    plat::ScopedMessageBoxResponder boxes;
    SwitchAndPickChannels(multi);
    multi->SetSelectedIndex(0);
    auto* pane = dynamic_cast<CCorrelationGraph*>(multi->GetPane(0));
    ASSERT_NE(pane, nullptr);
    ASSERT_GT(pane->Result().count, 0);

    char title[MAX_PATH] = {};
    CurrentManager()->GetDataFileName(title);
    char label[32] = {};
    FormatChannelName(label, pane->settings().channelA);
    const std::string expected = SplitPath(title).name + ".ACF." + label + ".CSV";
    std::string proposed;
    const std::string csv = dataDir.File(expected);
    {
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            proposed = request.initialName;
            request.paths = {csv};
            return true;
        });
        Command(kCmdDataCsvAll);
    }
    EXPECT_EQ(proposed, expected);
    EXPECT_TRUE(boxes.boxes().empty());
    const std::vector<std::string> lines = CsvLines(csv);
    const int n = pane->Result().count;
    ASSERT_EQ(static_cast<int>(lines.size()), 11 + 9 + 1 + n);
    EXPECT_EQ(lines[11].rfind(std::string("ﾁｬﾈﾙ,") + label + ",", 0), 0u);
    EXPECT_EQ(lines[15], "ﾌﾚｰﾑ長," + std::to_string(n));
    EXPECT_EQ(lines[20], "時間(ms),相関度");
    // The row of lag 0 holds the coefficient 1 of the frame with itself.
    const std::string zero = lines[21 + n / 2];
    EXPECT_EQ(zero.rfind("0,", 0), 0u) << zero;
    EXPECT_NEAR(std::atof(zero.substr(2).c_str()), 1.0, 1e-4);

    // A channel that is gone is named in the message; nothing is written.
    pane->settings().channelA = 199;
    const std::string refused = dataDir.File("refused.CSV");
    {
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            request.paths = {refused};
            return true;
        });
        Command(kCmdDataCsvAll);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("指定チャネルが不正です"), std::string::npos)
        << boxes.boxes()[0].text;
    EXPECT_NE(boxes.boxes()[0].text.find("ﾁｬﾈﾙ:ch199"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_FALSE(std::filesystem::exists(refused));
}

// Each pane's read-out and CSV file say the range of the frame it analyses at the slider's time,
// centred there: t - N/2 .. t + N/2 samples, not the stored t .. t + N.
TEST_F(CrossChannelFrameTest, EachPaneSaysTheRangeOfItsCentredFrame) {
    ASSERT_TRUE(RecordOneTrigger("CRG", 1500));
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    SwitchAndPickChannels(multi);
    const auto [autoPane, crossPane, coherence] = Switched(multi);
    ASSERT_TRUE(Switched(multi).Complete());
    const int frames[] = {autoPane->settings().frameLength, crossPane->settings().frameLength,
                          static_cast<int>(coherence->settings().analysis.lines * 2.56)};
    const int channels[] = {autoPane->settings().channelA, crossPane->settings().channelA,
                            coherence->settings().analysis.channel};
    const double t = CurrentManager()->GetDataLength() / 2;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(crossframe::kPanes[i].kind);
        auto* pane = dynamic_cast<CCrossChannelGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->Result().count, 0);
        AnalysisChannel channel;
        ASSERT_TRUE(LookUpAnalysisChannel(channels[i], true, &channel));
        const double half = frames[i] / 2 * 1000.0 / channel.channel->samplingRate;
        EXPECT_EQ(ReadOutRange(*pane), FormatText("%.3f<->%.3fms", t - half, t + half));
        multi->SetSelectedIndex(i);
        const std::string csv = dataDir.File("range.CSV");
        EXPECT_TRUE(WriteCsvOfAllData(csv).empty());
        EXPECT_EQ(CsvRangeLine(csv), FormatText("時間範囲(ms),%.3f,<->,%.3f", t - half, t + half));
    }
}

// The condition is saved with its views before another data file opens: the same record opened
// again brings the panes back with their channels and results.
TEST_F(CrossChannelFrameTest, ReopenedRecordBringsThePanesBack) {
    ASSERT_TRUE(RecordOneTrigger("ROP", 1500));
    const std::string record = CurrentManager()->GetDataFileNameString();
    Command(kCmdViewMulti);
    ASSERT_NE(Multi(), nullptr);
    plat::ScopedMessageBoxResponder boxes;
    SwitchAndPickChannels(Multi());
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File(record).c_str()));
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    PaintNow();
    for (int i = 0; i < 3; ++i) {
        auto* pane = dynamic_cast<CCrossChannelGraph*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr) << i;
        EXPECT_EQ(pane->GetAnalysisType(), crossframe::kPanes[i].kind);
        EXPECT_GT(pane->Result().count, 0) << i;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CrossChannelFrameTest, MonitoringShowsTheLiveCorrelationAndCoherence) {
    OpenCondition("LIV");
    Command(kCmdViewMulti);
    CMultiView* multi = Multi();
    ASSERT_NE(multi, nullptr);
    plat::ScopedMessageBoxResponder boxes;
    SwitchAndPickChannels(multi);
    auto* autoPane = dynamic_cast<CCorrelationGraph*>(multi->GetPane(0));
    auto* coherence = dynamic_cast<CCoherenceGraph*>(multi->GetPane(2));
    ASSERT_NE(autoPane, nullptr);
    ASSERT_NE(coherence, nullptr);
    autoPane->settings().frameLength = 1024;  // lags of more than half the sine's period
    autoPane->settings().realtimeAveraging.off = 1;
    coherence->settings().liveAveraging.off = 0;
    coherence->settings().liveAveraging.direction = 0;
    coherence->settings().liveAveraging.mode = 1;
    coherence->settings().liveAveraging.count = 4;

    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    boxes.Push(IDYES);
    Command(kCmdMonitorStart);
    ASSERT_NE(State() & kStateMonitoring, 0);
    EXPECT_TRUE(autoPane->MonitorStarted());
    ASSERT_TRUE(PumpUntil([&] { return coherence->Result().averagedFrameCount == 4; }));
    ASSERT_TRUE(PumpUntil([&] { return autoPane->Result().count == 1024; }));
    plat::PumpMessagesFor(500);
    SaveScreenshot("corr-live.png");
    const CrossChannelResult& r = autoPane->Result();
    EXPECT_NEAR(r.values[512], 1.0, 1e-3);
    // The recorder's ch1 is a sine of 360 samples a period: the lags of its half period are
    // the lowest.
    int lowest = 512;
    for (int i = 512; i < 1024 && i < 512 + 300; ++i)
        if (r.values[i] < r.values[lowest]) lowest = i;
    EXPECT_NEAR(lowest - 512, 180, 15);
    Command(kCmdMonitorStop);  // the condition is opened again: the panes are new ones
    EXPECT_EQ(State() & kStateMonitoring, 0);
    ASSERT_NE(Multi(), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* pane = dynamic_cast<CCrossChannelGraph*>(Multi()->GetPane(i));
        ASSERT_NE(pane, nullptr) << i;
        EXPECT_FALSE(pane->MonitorStarted());
    }
}

}  // namespace
