// The main road end to end through the real window: a test condition opened from its list,
// monitoring of the simulated recorder's sine table, two MANUAL trigger records, the stop that
// opens the last record, and a step back to the first, whose samples are the recorder's.
#include <cstdint>
#include <vector>

#include "../manager/recorder_scans.h"
#include "app/cond_list_dlg.h"
#include "data/files/data_file.h"
#include "graph/timeseries/main_ty_graph.h"
#include "platform/file.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"

namespace {

std::vector<std::uint16_t> RecordRows(const std::string& path, int& channels) {
    CDataFile file;
    std::vector<std::uint16_t> rows;
    channels = 0;
    if (!file.Open(path.c_str(), "rb")) return rows;
    DataFileHeader header;
    if (file.ReadHeader(header) == 0 && header.numOfChannel > 0) {
        channels = header.numOfChannel;
        rows.resize(static_cast<std::size_t>(header.dataCount) * static_cast<std::size_t>(channels));
        file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()) * 2);
    }
    file.Close();
    return rows;
}

using MainRoadEndToEnd = RoadTest;

TEST_F(MainRoadEndToEnd, OpenMonitorRecordTwiceStopAndStepBackToTheFirstRecord) {
    WriteCondition(dataDir.path(), "E2E");
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdConditionListDlg, [](CDialog& d) {
        auto& list = dynamic_cast<CConditionListDlg&>(d);
        ASSERT_EQ(list.GetRowCount(), 1);
        list.SelectRow(0);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;

    Command(32791);
    CLxDataManager& dm = app.dataManagers[0];
    ASSERT_EQ(State(), kStateConditionOpen) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
    EXPECT_EQ(dm.GetTestCodeString(), "E2E");
    // What the condition says of its channels, to compare once the stop has saved it.
    auto channelText = [&dm] {
        const LxMeasCond* cond = dm.GetLxMeasCond();
        std::string text = std::to_string(cond->numOfModule) + "/" + std::to_string(cond->numOfMchannel);
        for (int i = 0; i < cond->numOfMchannel; ++i) {
            const LxChanInfo& ch = cond->pMchanInfo[i];
            text += " " + std::to_string(ch.chanIndex) + ":" + std::to_string(ch.validFlag) + ":" +
                    std::to_string(ch.rangeID) + ":" + std::to_string(ch.samplingRate);
        }
        return text;
    };
    const std::string channelsAtOpen = channelText();

    Command(32872);
    ASSERT_NE(State() & kStateMonitoring, 0) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
    EXPECT_EQ(State() & kStateStartWaiting, 0);

    const std::string names[] = {dataDir.File("E2E_0000_M000.MXD"), dataDir.File("E2E_0001_M000.MXD")};
    for (const std::string& name : names) {
        Command(32799);
        ASSERT_TRUE(PumpUntil([&] {
            int channels = 0;
            return RecordRows(name, channels).size() > 0;
        })) << name;
        Command(32800);
        ASSERT_TRUE(PumpUntil([&] { return (State() & kStateTriggerRecording) == 0; }));
    }
    boxes.Push(IDYES);
    Command(32873);
    EXPECT_EQ(State() & (kStateMonitoring | kStateTriggerRecording), 0);
    for (const std::string& name : names) EXPECT_TRUE(plat::FileExists(name)) << name;
    EXPECT_FALSE(plat::FileExists(dataDir.File("E2E_0002_M000.MXD")));
    ASSERT_NE(State() & kStateDataOpen, 0);
    EXPECT_EQ(dm.GetDataFileNameString(), "E2E_0001_M000.MXD");
    EXPECT_EQ(channelText(), channelsAtOpen);
    // The end of the measurement reached the views: the main T-Y view is back at the start.
    auto* ty = dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(ty, nullptr);
    const double viewStart = ty->settings().viewStart;  // a packed record: read by value
    EXPECT_EQ(viewStart, 0.0);
    // Every question was the stop's; nothing failed on the way.
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxes.boxes().back().text;

    Command(32875);
    EXPECT_EQ(dm.GetDataFileNameString(), "E2E_0000_M000.MXD");
    EXPECT_EQ(boxes.boxes().size(), 1u);

    int channels = 0;
    const std::vector<std::uint16_t> rows = RecordRows(names[0], channels);
    int scanChannels = 0;
    const std::vector<std::uint16_t> scans =
        mvxtest::RecorderScans(*dm.GetLxMeasCond(), 60 * 1500, scanChannels);
    ASSERT_EQ(scanChannels, channels);
    EXPECT_TRUE(mvxtest::IsRunOfScans(rows, scans, channels));
    const DataFileHeader* header = dm.GetDataFileHeader(0);
    ASSERT_NE(header, nullptr);
    const DataChannel& first = header->pDataChannel[0];
    const ChanData* data = dm.GetChanData(dm.FindChanData(first.chanIndex));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(data->dtCount) * channels, rows.size());
    for (int i = 0; i < data->dtCount; ++i) {
        const float expected = static_cast<float>(
            static_cast<std::int16_t>(rows[static_cast<std::size_t>(i) * channels]) * first.inputConvA +
            first.inputConvB);
        ASSERT_FLOAT_EQ(data->Values()[i], expected) << i;
    }

    // Stepping past either end of the list, or in a list of one, does nothing and says nothing.
    Command(32875);
    EXPECT_EQ(dm.GetDataFileNameString(), "E2E_0000_M000.MXD");
    Command(32859);
    EXPECT_EQ(dm.GetDataFileNameString(), "E2E_0001_M000.MXD");
    Command(32859);
    EXPECT_EQ(dm.GetDataFileNameString(), "E2E_0001_M000.MXD");
    ASSERT_TRUE(plat::DeleteFile(names[1]));
    ASSERT_TRUE(frame->OpenDataFile(names[0].c_str()));
    for (const UINT step : {32875u, 32859u}) {
        Command(step);
        EXPECT_EQ(dm.GetDataFileNameString(), "E2E_0000_M000.MXD");
        EXPECT_EQ(dm.GetDataFileNameCount(), 1);
    }
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

}  // namespace
