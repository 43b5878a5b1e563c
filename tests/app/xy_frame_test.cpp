// The X-Y pane of a recorded trigger through the real program window: ｸﾞﾗﾌ ｸﾘｱ keeps the red
// selection frame whole, and Data > CSV出力 and Data > 抽出 write the group's waveform and
// statistics files where the save dialog says. (Its spins are in pane_spins_frame_test.cpp.)
#include <string>

#include "app/mvx_view.h"
#include "file_dialog_answers.h"
#include "graph/core/multi_view.h"
#include "graph/timeseries/xy_graph.h"
#include "pane_frames.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

class XyFrameTest : public PaneFrames<RoadTest> {};

TEST_F(XyFrameTest, GraphClearKeepsTheSelectionFrameWhole) {
    CXyGraph* pane = RecordedXyPane();
    ASSERT_NE(pane, nullptr);
    RECT plot;
    pane->GetPlotRect(&plot);
    // The frame runs a unit outside the plot's left and top and two outside its right and bottom.
    auto edgesRed = [&] {
        RECT client{};
        View()->GetClientRect(&client);
        CImageDC image(client.right, client.bottom);
        Picture(image);
        const int midX = (plot.left + plot.right) / 2, midY = (plot.top + plot.bottom) / 2;
        const POINT edges[] = {
            {plot.left - 1, midY}, {midX, plot.top - 1}, {plot.right + 2, midY}, {midX, plot.bottom + 2}};
        std::string missing;
        for (const POINT& p : edges)
            if (image.GetPixel(p.x, p.y) != RGB(255, 0, 0))
                missing += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        return missing;
    };
    EXPECT_EQ(edgesRed(), "");
    Command(kCmdGraphClear);
    EXPECT_EQ(edgesRed(), "") << "after ｸﾞﾗﾌ ｸﾘｱ";
}

TEST_F(XyFrameTest, DataCsvAndExtractWriteTheGroupsFilesFromTheMenu) {
    CXyGraph* pane = RecordedXyPane();
    ASSERT_NE(pane, nullptr);
    mvxtest::TempDir out;
    const std::string wave = out.File("wave.CSV"), stats = out.File("stats.CSV");
    std::string target = wave;
    const SaveDialogsTo files(&target);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdExtractionDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kIdTextTableDlg, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;

    Command(kCmdDataCsvAll);
    const std::string waveText = mvxtest::ReadBytes(wave);
    // A row a sample of the group's fastest channel over the record, X before Y.
    std::size_t rows = 0;
    for (char c : waveText) rows += c == '\n' ? 1 : 0;
    const ChanData* x = CurrentManager()->GetChanData(0);
    ASSERT_NE(x, nullptr);
    EXPECT_GE(rows, static_cast<std::size_t>(x->dtCount));
    EXPECT_NE(waveText.find("ch1"), std::string::npos);
    EXPECT_NE(waveText.find("ch2"), std::string::npos);

    target = stats;
    Command(kCmdExtractAll);
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(dialogs.asked().size(), 2u);
    const std::string statsText = mvxtest::ReadBytes(stats);
    EXPECT_NE(statsText.find("ch1"), std::string::npos);
    EXPECT_NE(statsText.find("ch2"), std::string::npos);
    EXPECT_LT(statsText.size(), waveText.size());
}

}  // namespace
