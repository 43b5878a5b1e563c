// The time text of the time bar through the real window: whichever way a record becomes the
// current one, the text shows that record's length.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "graph/core/host_messages.h"
#include "platform/file.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

constexpr double kRate = 1000.0;

class TimeTextFrame : public RoadTest {
protected:
    std::string Record(int trigger) const {
        char name[32];
        std::snprintf(name, sizeof name, "LEN_%04d_M000.MXD", trigger);
        return name;
    }
    // Trigger `trigger` of LEN with `rows` rows at 1 kHz, in the layout of the recorded one.
    void WriteRecord(int trigger, int rows) {
        DataFileHeader header = recorded;
        header.triggerNumber = trigger;
        header.dataCount = rows;
        header.samplingRate = kRate;
        for (int k = 0; k < header.numOfChannel; ++k) header.pDataChannel[k].samplingRate = kRate;
        const std::string bytes(static_cast<std::size_t>(header.RowSize() * rows), '\0');
        CDataFile file;
        ASSERT_NE(file.Open(dataDir.File(Record(trigger)).c_str(), "wb"), nullptr);
        ASSERT_EQ(file.WriteHeader(header), 0);
        ASSERT_EQ(file.WriteData(bytes.data(), static_cast<std::int64_t>(bytes.size())),
                  static_cast<std::int64_t>(bytes.size()));
        ASSERT_EQ(file.Close(), 0);
    }
    // Records of 24.6 s, 8.5 s and 12.8 s of one test code.
    void WriteRecords() {
        ASSERT_TRUE(RecordOneTrigger("LEN"));
        CDataFile file;
        ASSERT_NE(file.Open(dataDir.File(Record(0)).c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(recorded), 0);
        file.Close();
        WriteRecord(0, 24600);
        WriteRecord(1, 8500);
        WriteRecord(2, 12800);
    }
    std::string Text() { return frame->m_wndTimeBar.timeText.GetText(); }
    // The open condition's one calculation line: vc1 = the first channel times 2.
    void SetFormulaLine() {
        AfterInfo* after = app.dataManagers[0].GetAfterInfo();
        char name[16];
        ArithmeticInfo line;
        std::snprintf(line.result, sizeof line.result, "vc1");
        std::snprintf(line.assignOp, sizeof line.assignOp, "=");
        std::snprintf(line.formula, sizeof line.formula, "%s * 2",
                      FormatChannelName(name, recorded.pDataChannel[0].chanIndex));
        delete[] after->pArithmeticInfo;
        after->pArithmeticInfo = new ArithmeticInfo[1]{line};
        after->numOfArithmetic = 1;
    }

    DataFileHeader recorded;
};

// The length of a data file as the time text shows it: whole seconds, a part rounded up.
std::string LengthTextOf(const std::string& path) {
    CDataFile file;
    DataFileHeader header;
    if (file.Open(path.c_str(), "rb") == nullptr || file.ReadHeader(header) != 0) return "unreadable";
    file.Close();
    const int s = static_cast<int>(std::ceil(header.dataCount / header.samplingRate));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

TEST_F(TimeTextFrame, EveryWayARecordBecomesCurrentShowsItsLength) {
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    frame->listFolder = dataDir.path();
    struct Step {
        const char* way;
        std::function<void()> run;
        std::string record;  // the record current afterwards
    };
    const std::vector<Step> steps = {
        {"File > Open data",
         [&] {
             frame->listAnswer = true;
             frame->listName = Record(0);
             Command(ID_FILE_OPEN);
         },
         Record(0)},
        {"next file", [&] { Command(kCmdNextFile); }, Record(1)},
        {"next file", [&] { Command(kCmdNextFile); }, Record(2)},
        {"previous file", [&] { Command(kCmdPreviousFile); }, Record(1)},
        {"recent file", [&] { Command(ID_FILE_MRU_FILE1); }, Record(0)},
        {"file bar",
         [&] { frame->SendMessage(kMsgOpenTriggerFile, reinterpret_cast<WPARAM>("LEN_0002_M000.MXD")); },
         Record(2)},
        {"open by path", [&] { frame->OpenDataFile(dataDir.File(Record(1)).c_str()); }, Record(1)},
        {"view switch", [&] { Command(kCmdViewMulti); }, Record(1)},
        {"reopen after a calculation",
         [&] {
             frame->calcList = [&] {
                 SetFormulaLine();
                 return INT_PTR{IDOK};
             };
             Command(kCmdDataCalculation);
         },
         Record(1)},
        {"reopen after a batch", [&] { frame->ReopenForegroundData(); }, Record(1)},
        {"monitor end", [&] { RecordOneTrigger("MON"); }, "MON_0000_M000.MXD"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.way);
        frame->m_wndTimeBar.timeText.SetText("stale");
        plat::ScopedMessageBoxResponder boxes;
        step.run();
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        ASSERT_EQ(app.dataManagers[0].GetDataFileNameString(), step.record);
        EXPECT_EQ(Text(), LengthTextOf(dataDir.File(step.record)));
    }
}

}  // namespace
