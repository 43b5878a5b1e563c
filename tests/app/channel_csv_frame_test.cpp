// The Data menu's per-channel CSV output through the real program window: a recorded file
// rewritten to 3000 known rows and opened by the frame, the command run with its folder
// browser, overwrite question and progress window answered, and every file read back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/ty_channel.h"
#include "manager/chan_data.h"
#include "platform/gui/common_dialogs.h"
#include "progress_presser.h"
#include "res/command_ids.h"
#include "res/print_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRows = 3000;

using Fields = std::vector<std::string>;

std::vector<Fields> ReadCsvLines(const std::string& path) {
    const std::string text = mvxtest::ReadBytes(path);
    std::vector<Fields> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Fields fields;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
            fields.push_back(line.substr(from, comma - from));
        fields.push_back(line.substr(from));
        lines.push_back(fields);
        at = end + 1;
    }
    return lines;
}

class ChannelCsvFrameTest : public RoadTest {
protected:
    // Records one trigger of `code` and rewrites its file to kRows rows in which every channel
    // has a different count in every row, then opens it through the frame.
    void OpenRecordOfKnownRows(const char* code) {
        ASSERT_TRUE(RecordOneTrigger(code));
        const std::string path = dataDir.File(std::string(code) + "_0000_M000.MXD");
        DataFileHeader header;
        CDataFile file;
        ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(header), 0);
        file.Close();
        header.dataCount = kRows;
        std::string rows;
        for (int r = 0; r < kRows; ++r) {
            for (int k = 0; k < header.numOfChannel; ++k) {
                std::string sample(static_cast<std::size_t>(header.pDataChannel[k].size), '\0');
                const auto count = static_cast<std::int16_t>(r * 3 + k * 1000 - 12000);
                sample.replace(0, 2, reinterpret_cast<const char*>(&count), 2);
                rows += sample;
            }
        }
        ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
        ASSERT_EQ(file.WriteHeader(header), 0);
        ASSERT_EQ(file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size())),
                  static_cast<std::int64_t>(rows.size()));
        ASSERT_EQ(file.Close(), 0);
        ASSERT_TRUE(frame->OpenDataFile(path.c_str()));
        ASSERT_EQ(app.currentViewSet->GetCurrentIndex(), 0);  // the main T-Y view
    }
    CDataManager& Manager() { return *app.currentDataManager; }
};

TEST_F(ChannelCsvFrameTest, EachChannelOfTheGroupIsWrittenWholeUnderTheNameTheQuestionChecks) {
    OpenRecordOfKnownRows("CV");
    // A range maximum whose bytes make no sensible step: the export must not read the entry.
    TYGroup* group = Manager().GetTYGroup(0);
    ASSERT_NE(group, nullptr);
    std::vector<int> channels;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        group->yChan[i].dispRangeMax = 3.3;
        const int channel = group->yChan[i].channel;  // by value: the record is packed
        if (Manager().FindChanData(channel) >= 0) channels.push_back(channel);
    }
    ASSERT_GE(channels.size(), 2u);
    auto nameOf = [](int channel) {
        char label[32] = {};
        FormatChannelName(label, channel);
        return std::string("CV_0000_M000.TY.") + label + ".CSV";
    };

    mvxtest::TempDir out;
    const std::string& folder = out.path();
    const std::string second = folder + "/" + nameOf(channels[1]);
    ASSERT_TRUE(mvxtest::WriteBytes(second, "old"));
    plat::ScopedCommonDialogResponder browse([&](plat::CommonDialogRequest& request) {
        request.paths = {folder};
        return true;
    });
    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> questions;
    dialogs.On(kOverwriteConfirmDlgId, [&](CDialog& dlg) {
        questions.push_back(dlg.GetDlgItemText(kOverwriteMessage));
        plat::PressDialogButton(dlg, kOverwriteYes);
    });
    plat::ScopedMessageBoxResponder boxes;
    FinishPresser presser("チャネル別CSV出力");
    Command(kCmdDataCsvChannelsAll);
    EXPECT_TRUE(presser.pressed);
    EXPECT_TRUE(presser.rows.empty());
    EXPECT_TRUE(boxes.boxes().empty());
    // Only the file that was there is asked about, by the name the export then writes.
    EXPECT_EQ(questions.size(), 1u);
    for (const std::string& question : questions)
        EXPECT_NE(question.find(nameOf(channels[1]) + "\"\nを上書きします。よろしいですか？"),
                  std::string::npos)
            << question;

    std::vector<std::string> expected;
    for (int channel : channels) expected.push_back(nameOf(channel));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(out.Names(), expected);  // nothing else, no temporary file left

    for (int channel : channels) {
        SCOPED_TRACE(nameOf(channel));
        const ChanData* data = Manager().GetChanData(Manager().FindChanData(channel));
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->dtCount, kRows);
        const float* values = data->Values();
        const std::vector<Fields> lines = ReadCsvLines(folder + "/" + nameOf(channel));
        std::size_t at = 0;
        while (at < lines.size() && lines[at][0] != "時間(ms)") ++at;
        ASSERT_LT(at, lines.size());
        char label[32] = {};
        FormatChannelName(label, channel);
        EXPECT_EQ(lines[at - 4], (Fields{"No", label}));
        ASSERT_EQ(lines.size() - at - 1, static_cast<std::size_t>(kRows));
        for (int r = 0; r < kRows; ++r) {
            const Fields& row = lines[at + 1 + static_cast<std::size_t>(r)];
            ASSERT_EQ(row.size(), 2u) << r;
            ASSERT_NEAR(std::strtod(row[0].c_str(), nullptr), r * data->deltaTime, 5e-4) << r;
            const double value = values[r];
            ASSERT_NEAR(std::strtod(row[1].c_str(), nullptr), value, 1e-5 * std::max(1.0, std::fabs(value)))
                << r;
        }
        // The known counts make neighbouring rows differ, so a row read from elsewhere shows.
        EXPECT_NE(values[0], values[1]);
    }
}

}  // namespace
