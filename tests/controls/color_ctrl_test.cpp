// The colour swatch on a dialog template: its messages, its notifications to the dialog and the
// colour chooser it opens on a click.
#include "controls/color_ctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gui/common_dialogs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/image_dc.h"

namespace {

// The dialog id ties three places together: the template below, the CDialog constructor and the
// responder in Run.
constexpr UINT kSwatchDlg = 9101;
// This id must be the same in the template, in DDX_Control and in OnCommand, or the swatch is not
// bound or its notices are not recorded.
constexpr int kSwatch = 1459;

const DlgTemplate kTemplate{kSwatchDlg,
                            "色",
                            100,
                            60,
                            "ＭＳ Ｐゴシック",
                            9,
                            {{DlgItemKind::Custom, kSwatch, "", 10, 10, 30, 12, WS_BORDER, "ColorCtrl"},
                             {DlgItemKind::PushButton, IDOK, "OK", 10, 40, 40, 14, BS_DEFPUSHBUTTON}}};

// Counts the repaints the swatch's window gets.
class CountingSwatch : public CColorCtrl {
public:
    // The message goes on to CColorCtrl in either case, so counting changes nothing in how the
    // swatch draws itself.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CColorCtrl::WindowProc(message, wParam, lParam);
    }
    int paints = 0;
};

// Holds the swatch under test and collects the codes it sends its parent. The codes stay in order
// of arrival, so a test can check how many came as well as their values.
class SwatchDlg : public CDialog {
public:
    SwatchDlg() : CDialog(kSwatchDlg) {}
    // The data exchange attaches the member to the window the template made, so swatch has a
    // window while the dialog runs, not before.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kSwatch, swatch); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kSwatch) {
            // WM_COMMAND carries the control's id in the low word of wParam, its notice code in
            // the high word and its window handle in lParam.
            codes.push_back(HIWORD(wParam));
            EXPECT_EQ(reinterpret_cast<HWND>(lParam), swatch.m_hWnd);
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    CountingSwatch swatch;
    std::vector<int> codes;
};

class ColorCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterColorCtrlClass());
        ASSERT_TRUE(RegisterColorCtrlClass());  // a second registration is no failure
        // The template has to be known before DoModal looks up kSwatchDlg.
        plat::RegisterDialogTemplates(&kTemplate, 1);
    }
    // Runs the dialog; `act` gets it once the swatch is bound and painted.
    void Run(const std::function<void(SwatchDlg&)>& act) {
        // The responder is set up before DoModal, because DoModal does not return until the dialog
        // is over; act therefore runs inside that call.
        plat::ScopedDialogResponder responder;
        responder.On(kSwatchDlg, [&](CDialog& d) {
            auto& dlg = static_cast<SwatchDlg&>(d);
            // Paints left over from opening the window are worked off first and the count is then
            // reset, so act sees only the repaints it causes itself.
            plat::PumpMessages();
            dlg.swatch.paints = 0;
            act(dlg);
        });
        SwatchDlg dlg;
        dlg.DoModal();
    }
};

TEST_F(ColorCtrlTest, ANewColourRepaintsAndNotifiesOnceTheSameColourDoesNothing) {
    Run([](SwatchDlg& dlg) {
        EXPECT_EQ(dlg.swatch.GetColor(), 0u);  // a new swatch is black
        dlg.swatch.SetColor(0);
        // A repaint is a posted matter, handled when messages are pumped; without this the count
        // would be 0 whatever SetColor did.
        plat::PumpMessages();
        EXPECT_EQ(dlg.swatch.paints, 0);
        EXPECT_TRUE(dlg.codes.empty());

        dlg.swatch.SetColor(RGB(10, 20, 30));
        plat::PumpMessages();
        EXPECT_EQ(dlg.codes, std::vector<int>{1});
        // The number of paints for one change is not fixed, so one or more will do, while the
        // notices must be exactly one.
        EXPECT_GE(dlg.swatch.paints, 1);
        CImageDC picture(1, 1);
        ASSERT_TRUE(plat::CopyWindowPicture(dlg.swatch, picture));
        // The centre pixel is read to stay clear of the border the template gives the swatch. The
        // size is asked of the picture after the copy, as it was made 1 x 1.
        EXPECT_EQ(picture.GetPixel(picture.GetWidth() / 2, picture.GetHeight() / 2), RGB(10, 20, 30));

        dlg.swatch.paints = 0;
        dlg.swatch.SetColor(RGB(10, 20, 30));
        plat::PumpMessages();
        EXPECT_EQ(dlg.swatch.paints, 0);
        EXPECT_EQ(dlg.codes.size(), 1u);
    });
}

TEST_F(ColorCtrlTest, AClickOpensTheChooserOnTheCurrentColour) {
    std::vector<COLORREF> answers{RGB(1, 2, 3), RGB(1, 2, 3)};
    std::vector<bool> ok{true, true};
    std::size_t asked = 0;
    std::vector<COLORREF> initial;
    plat::ScopedCommonDialogResponder chooser([&](plat::CommonDialogRequest& request) {
        EXPECT_EQ(request.kind, plat::CommonDialogKind::kColor);
        initial.push_back(request.initialColor);
        // The index counts calls from 0: calls 0 and 1 take an answer, and call 2 finds none left
        // and is cancelled.
        const std::size_t i = asked++;
        if (i >= answers.size()) return false;  // cancelled
        request.color = answers[i];
        return true;
    });
    Run([](SwatchDlg& dlg) {
        dlg.swatch.SetColor(RGB(200, 0, 0));
        // Setting the colour in code sends a notice too, so it is dropped before the clicks are
        // counted.
        dlg.codes.clear();
        // Chosen: one notice. The same colour chosen again: none. Cancelled: none.
        for (int click = 0; click < 3; ++click) {
            dlg.swatch.SendMessage(WM_LBUTTONDOWN);
            dlg.swatch.SendMessage(WM_LBUTTONUP);
        }
        EXPECT_EQ(dlg.codes, std::vector<int>{1});
        EXPECT_EQ(dlg.swatch.GetColor(), RGB(1, 2, 3));
    });
    // The request shows the swatch's colour at the time of each click: red first, then the chosen
    // colour twice, the last time for the cancelled call.
    EXPECT_EQ(initial, (std::vector<COLORREF>{RGB(200, 0, 0), RGB(1, 2, 3), RGB(1, 2, 3)}));
    // Choosing colours must leave the 16 saved custom colours at 0.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CColorDialog::GetSavedCustomColors()[i], 0u);
}

}  // namespace
