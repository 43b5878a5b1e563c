// The time text of the time bar through the real window: whichever way a record becomes the
// current one, the text shows that record's length, on the screen as well as in the label.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/host_messages.h"
#include "graph/tracking/track3d_graph.h"
#include "manager/data_file_fixture.h"
#include "platform/file.h"
#include "platform/gui/dialog.h"
#include "platform/gui/image_dc.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "run_up_record.h"

namespace {

constexpr double kRate = 5000.0;

class TimeTextFrame : public RoadTest {
protected:
    std::string Record(int trigger) const {
        char name[32];
        std::snprintf(name, sizeof name, "LEN_%04d_M000.MXD", trigger);
        return name;
    }
    // Trigger `trigger` of LEN with `rows` rows, the channels of the recorded one: the run-up of
    // the tracking tests over the record, its first channel the tacho.
    void WriteRecord(int trigger, int rows) {
        std::vector<mvxtest::ColumnSpec> columns;
        for (int c = 0; c < recorded.numOfChannel; ++c) {
            const DataChannel& d = recorded.pDataChannel[c];
            columns.push_back({d.chanIndex, d.signal, d.subType, 1e-4, 0.0, d.size});
        }
        DataFileHeader header = mvxtest::MakeDataHeader(0, trigger, 0, kRate, 1, columns, rows);
        std::vector<std::vector<std::int16_t>> values(rows, std::vector<std::int16_t>(columns.size(), 0));
        for (int r = 0; r < rows; ++r) {
            const RunUpSample s = RunUpAt(r / kRate, rows / kRate);
            values[r][0] = static_cast<std::int16_t>(std::lround(s.tacho * 1e4));
            for (std::size_t c = 1; c < columns.size(); ++c)
                values[r][c] = static_cast<std::int16_t>(std::lround(s.signal * 1e4));
        }
        mvxtest::WriteDataFile(dataDir.File(Record(trigger)), header, mvxtest::CountRows(values));
    }
    // Records of 24.6 s, 8.5 s and 12.8 s of one test code.
    void WriteRecords() {
        ASSERT_TRUE(RecordOneTrigger("LEN"));
        CDataFile file;
        ASSERT_NE(file.Open(dataDir.File(Record(0)).c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(recorded), 0);
        file.Close();
        WriteRecord(0, 123000);
        WriteRecord(1, 42500);
        WriteRecord(2, 64000);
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

    // What the label has drawn is what it draws for its text now.
    void ExpectTextDrawn() {
        CColorLabel& label = frame->m_wndTimeBar.timeText;
        RECT client{};
        label.GetClientRect(&client);
        CImageDC shown(client.right, client.bottom), expected(client.right, client.bottom);
        ASSERT_TRUE(plat::CopyWindowPicture(label, shown));
        label.OnDraw(expected.GetDC());
        EXPECT_EQ(shown.CountDifferentPixels(expected, 0), 0) << "the label shows other than " << Text();
    }
    void RunEveryWay();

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

// Every way a record becomes the current one, each step checked for its length: in the label's
// text and in what the label has drawn.
void TimeTextFrame::RunEveryWay() {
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
        plat::PumpMessages();
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        ASSERT_EQ(app.dataManagers[0].GetDataFileNameString(), step.record);
        EXPECT_EQ(Text(), LengthTextOf(dataDir.File(step.record)));
        ExpectTextDrawn();
    }
}

TEST_F(TimeTextFrame, EveryWayARecordBecomesCurrentShowsItsLength) {
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    RunEveryWay();
}

// The tracking waterfall polls for Escape while it draws; the label's paints that come meanwhile
// still reach the screen.
TEST_F(TimeTextFrame, EveryWayShowsItsLengthAfterATrackingAnalysisWasSet) {
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File(Record(1)).c_str()));
    Command(kCmdViewCbTrack3D);
    PaintNow();
    auto* g = dynamic_cast<CTrack3DGraph*>(Views()->GetCurrentView());
    ASSERT_NE(g, nullptr);
    SetRunUpAnalysis(g->GetSettings(), recorded.pDataChannel[0].chanIndex,
                     recorded.pDataChannel[1].chanIndex);
    {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdParameterSettings);
        PaintNow();
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    }
    ASSERT_GT(g->Steps().Count(), 3);
    RunEveryWay();
}

}  // namespace
