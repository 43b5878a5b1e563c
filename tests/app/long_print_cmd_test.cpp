// Data > long-paper print through the real frame: the T-Y view of a recorded file asks for its
// scales and prints its strip into a PDF file; without open data, or on a view without a strip
// print, the command does nothing.
#include <string>

#include "graph/core/long_print_dlg.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/printing.h"
#include "platform/message_box.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

class LongPrintCommand : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        PRINTDLG pd;
        plat::GetPrinterDeviceDefaults(&pd);
        savedNames = *pd.hDevNames;
        savedMode = *pd.hDevMode;
    }
    void TearDown() override {
        plat::SelectPrinter(savedNames, savedMode);
        RoadTest::TearDown();
    }
    DEVNAMES savedNames;
    DEVMODE savedMode;
};

TEST_F(LongPrintCommand, TheTyViewOfARecordedFilePrintsItsStripAtTheChosenScales) {
    plat::ScopedDialogResponder dialogs;
    int asked = 0;
    dialogs.On(kLongPrintDlgId, [&](CDialog& d) {
        ++asked;
        d.SetDlgItemText(kLongPrintXEdit, "1");
        d.SetDlgItemText(kLongPrintYEdit, "1");
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedCommonDialogResponder setup([](plat::CommonDialogRequest&) { return true; });
    Command(32824);
    EXPECT_EQ(asked, 0);

    ASSERT_TRUE(RecordOneTrigger("LNG"));
    CViewSet& views = app.viewSets[0];
    const int mainTy = views.FindView(kViewMainTy, nullptr, 0);
    ASSERT_GE(mainTy, 0);
    views.SetCurrentView(mainTy);
    const std::string pdf = dataDir.File("strip.pdf");
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", pdf}, DEVMODE{});
    plat::ScopedMessageBoxResponder boxes;
    Command(32824);
    EXPECT_EQ(asked, 1);
    // The strip went into a file, and the box says which.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "PDFファイルに印刷しました。\n[ " + pdf + " ]");
    const std::string bytes = mvxtest::ReadBytes(pdf);
    EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);

    // The bar graph has no strip print: nothing is asked.
    views.SetCurrentView(views.FindView(kViewBarGraph, nullptr, 0));
    Command(32824);
    EXPECT_EQ(asked, 1);
}

}  // namespace
