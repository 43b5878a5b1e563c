// A recorded file's main T-Y view printed into real PDF files: on one page through the Data
// menu's print command and as a two-page strip on long paper.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/mvx_main_frame.h"
#include "app/mvx_view.h"
#include "app_fixture.h"
#include "graph/core/graph_printer.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_print_job.h"
#include "manager/view_types.h"
#include "pdf_pages.h"
#include "platform/gui/printing.h"
#include "platform/message_box.h"
#include "recorder/lx01.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::PdfPageCount;
using mvxtest::PdfPageSize;

// Counts of `frames` rows of 8 channels: slow ramps of different slopes.
std::string Rows(int frames) {
    std::string bytes;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < 8; ++c) {
            // The values run from -8000 to 7999 and start over when the product passes 16000.
            // Channel 0 gives 37 - 8000 = -7963 in row 1 and, as 433 * 37 = 16021, 21 - 8000 =
            // -7979 in row 433.
            const auto v =
                static_cast<std::uint16_t>(static_cast<std::int16_t>(((f * (c + 1) * 37) % 16000) - 8000));
            // Low byte first: -7963 is 0xE0E5 and goes out as E5, E0.
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        }
    }
    return bytes;
}

// Brings a small recording through import into an opened data file and keeps its main T-Y view in
// `graph`. The selected printer is shared beyond the fixture, so it is saved in SetUp and put back
// in TearDown.
class PrintPdfTest : public AppTest {
protected:
    void SetUp() override {
        CLX01 recorder;
        std::string header(static_cast<std::size_t>(recorder.GetHeaderSize()) + 1, '\0');
        recorder.GetHeader(header.data(), static_cast<std::int32_t>(header.size()));
        // The buffer was made for the largest header plus a terminator; only the text before the
        // first zero goes into the file.
        header.resize(std::strlen(header.c_str()));
        ASSERT_TRUE(mvxtest::WriteBytes(data.File("rec.hdr"), header));
        ASSERT_TRUE(mvxtest::WriteBytes(data.File("rec.DAT"), Rows(2000)));
        CLxDataManager& dm = app.dataManagers[0];
        dm.SetViewSet(&app.viewSets[0]);
        app.SelectWorkspace(0);
        dm.SetDataFolder(data.path().c_str());
        // The order matters: the condition is imported as R1 and saved, then the data is imported,
        // and only then is there an R1 data file to open.
        ASSERT_EQ(dm.ImportDoveCondition(data.File("rec.hdr").c_str(), "R1"), 0);
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0);
        ASSERT_EQ(dm.ImportDoveData(data.File("rec.hdr").c_str(), -1), 0);
        ASSERT_EQ(dm.OpenDataFile("R1_0000_M000.MXD"), 0);
        CViewSet& views = app.viewSets[0];
        const int mainTy = views.FindView(kViewMainTy, nullptr, 0);
        ASSERT_GE(mainTy, 0);
        views.SetCurrentView(mainTy);
        graph = dynamic_cast<CMainTyGraph*>(views.GetCurrentView());
        ASSERT_NE(graph, nullptr);
        PRINTDLG pd;
        plat::GetPrinterDeviceDefaults(&pd);
        savedNames = *pd.hDevNames;
        savedMode = *pd.hDevMode;
    }
    void TearDown() override { plat::SelectPrinter(savedNames, savedMode); }
    // The third name is the output path, so the print goes into that file without a dialog.
    void PrintInto(const std::string& path) { plat::SelectPrinter(DEVNAMES{"PDF", "PDF", path}, DEVMODE{}); }

    mvxtest::TempDir data;
    CExtApp app;
    CMainTyGraph* graph = nullptr;
    DEVNAMES savedNames;
    DEVMODE savedMode;
};

TEST_F(PrintPdfTest, ThePagePrintAndTheTwoPageStripAreA4PdfFiles) {
    plat::ScopedMessageBoxResponder boxes;
    const std::string page = data.File("page.pdf");
    PrintInto(page);
    CMainFrame frame;
    CMvxView view;
    frame.SetActiveView(&view);
    frame.OnDataPrint();
    const std::string pagePdf = mvxtest::ReadBytes(page);
    EXPECT_EQ(PdfPageCount(pagePdf), 1);
    const auto [w, h] = PdfPageSize(pagePdf);
    // A4 is 210 by 297 mm; at 72 points to 25.4 mm that is 595.3 by 841.9 points.
    EXPECT_NEAR(w, 595.3, 1.0);
    EXPECT_NEAR(h, 841.9, 1.0);
    // `view` is declared after `frame` and so is destroyed first; the frame must not keep pointing
    // to it.
    frame.SetActiveView(nullptr);

    // At 1 cm per division the strip is 0.1 mm per (msPerDiv / 100) ms; a scale that puts
    // about 1.4 page widths of data behind the header makes two pages.
    CDataManager* dm = app.currentDataManager;
    const TyGraphSettings& settings = graph->settings();
    const double msPerDiv = settings.msPerDiv;
    ASSERT_GT(dm->GetDataLength(), 0.0);
    // The strip at scale 1 is length * 100 / msPerDiv units long, so this factor makes it 1500
    // units whatever the recording's length and time scale. With 2000 ms at 100 ms per division it
    // is 1500 * 100 / 200000 = 0.75. The check above keeps the divisor from being zero.
    const double xScale = 1500.0 * msPerDiv / (dm->GetDataLength() * 100.0);
    const std::string strip = data.File("strip.pdf");
    PrintInto(strip);
    EXPECT_EQ(PrintTyLongPaper(&settings, kMainTyLongPrintDocName, xScale, 1.0), PrintOutcome::kSent);
    const std::string stripPdf = mvxtest::ReadBytes(strip);
    EXPECT_EQ(PdfPageCount(stripPdf), 2);
    const auto [sw, sh] = PdfPageSize(stripPdf);
    EXPECT_NEAR(sw, 595.3, 1.0);
    EXPECT_NEAR(sh, 841.9, 1.0);
}

TEST_F(PrintPdfTest, AnUnwritableFolderFailsOnceAndLeavesNoFile) {
    // The folder `missing` is never created, so the output file cannot be opened.
    const std::string path = data.File("missing/strip.pdf");
    PrintInto(path);
    plat::ScopedMessageBoxResponder boxes;
    EXPECT_EQ(PrintTyLongPaper(&graph->settings(), kMainTyLongPrintDocName, 1.0, 1.0), PrintOutcome::kFailed);
    // One box for the whole job, naming the path. The count is asserted because the next line
    // reads the first box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "印刷できませんでした。\n[ " + path + " ]");
    EXPECT_FALSE(plat::FileExists(path));
}

}  // namespace
