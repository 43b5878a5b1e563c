/*
 * Google Test cases that run dialogs from in-memory templates with no user present. A typical case
 * registers its templates, gives a ScopedDialogResponder a callback for the template id and calls
 * DoModal; the callback then reads and changes the controls while the dialog runs, and the test
 * compares the dialog's members or captured locals afterwards. Cases about self-deletion, child
 * pages and focus create their dialogs with Create instead. Together they cover value exchange and
 * limits, placement, timers, fonts, custom window classes, spin buddies and notifications to the
 * parent.
 */
#include "platform/gui/dialog.h"

#include <gtest/gtest.h>

#include "platform/gui/image_dc.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"

namespace {

constexpr UINT kTemplateId = 9001;
constexpr int kEditName = 1001;
constexpr int kEditCount = 1002;
constexpr int kComboKind = 1003;
constexpr int kCheckOn = 1004;
constexpr int kRadioA = 1005;
constexpr int kRadioB = 1006;
constexpr int kRadioX = 1007;
constexpr int kRadioY = 1008;
constexpr int kEditRate = 1009;

// WS_GROUP on kRadioA and kRadioX splits the four radio buttons into two groups. Each group is
// numbered from 0, so A and B are 0 and 1, and X and Y are 0 and 1 again.
const DlgTemplate kTemplates[] = {
    {kTemplateId,
     "試験条件",
     200,
     120,
     "ＭＳ Ｐゴシック",
     9,
     {
         {DlgItemKind::Static, -1, "名前(&N):", 7, 7, 40, 8},
         {DlgItemKind::Edit, kEditName, "", 50, 5, 80, 12, ES_AUTOHSCROLL},
         {DlgItemKind::Edit, kEditCount, "", 50, 20, 40, 12},
         {DlgItemKind::ComboBox, kComboKind, "", 50, 35, 80, 60, CBS_DROPDOWNLIST},
         {DlgItemKind::CheckBox, kCheckOn, "有効", 50, 50, 60, 10},
         {DlgItemKind::RadioButton, kRadioA, "A", 7, 65, 30, 10, WS_GROUP},
         {DlgItemKind::RadioButton, kRadioB, "B", 40, 65, 30, 10},
         {DlgItemKind::RadioButton, kRadioX, "X", 7, 80, 30, 10, WS_GROUP},
         {DlgItemKind::RadioButton, kRadioY, "Y", 40, 80, 30, 10},
         {DlgItemKind::Edit, kEditRate, "", 100, 80, 40, 12},
         {DlgItemKind::PushButton, IDOK, "OK", 90, 100, 50, 14, BS_DEFPUSHBUTTON},
         {DlgItemKind::PushButton, IDCANCEL, "キャンセル", 145, 100, 50, 14},
     }},
};

class ConditionDlg : public CDialog {
public:
    ConditionDlg() : CDialog(kTemplateId) {}
    // The responder looks for these defaults in the controls: `kind` 1 is the second combo string,
    // `first` 1 is kRadioB and `second` 0 is kRadioX. They also pass the limits below, so a test
    // can break one value at a time.
    std::string name = "ABC";
    int count = 5;
    int kind = 1;
    int on = 1;
    int first = 1;
    int second = 0;
    double rate = 0.25;
    CComboBox m_comboKind;

    BOOL OnInitDialog() override {
        // Controls are filled before the exchange, as the program's dialogs do.
        auto* combo = static_cast<CComboBox*>(GetDlgItem(kComboKind));
        // The order matters: DDX_CBIndex exchanges the position in the list, and the template sets
        // no CBS_SORT. The base call below runs the exchange, which can select index 1 only once
        // the strings are there.
        combo->AddString("電圧");
        combo->AddString("ひずみ");
        combo->AddString("温度");
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        // The combo already holds its strings when it is bound to the member, so the binding has
        // to keep them for the index exchange further down.
        DDX_Control(pDX, kComboKind, m_comboKind);
        DDX_Text(pDX, kEditName, name);
        // A DDV check follows the DDX call of the same control, as MFC requires, because a failed
        // check refers to the control exchanged last.
        DDV_MaxChars(pDX, name, 8);
        DDX_Text(pDX, kEditCount, count);
        DDV_MinMaxInt(pDX, count, 1, 64);
        DDX_CBIndex(pDX, kComboKind, kind);
        DDX_Check(pDX, kCheckOn, on);
        // DDX_Radio takes the id of the group's first button, the one with WS_GROUP, and exchanges
        // the index of the checked button within that group.
        DDX_Radio(pDX, kRadioA, first);
        DDX_Radio(pDX, kRadioX, second);
        DDX_Text(pDX, kEditRate, rate);
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Runs before each TEST_F, so the same template is registered repeatedly in one process and
    // the registry has to accept that.
    void SetUp() override { plat::RegisterDialogTemplates(kTemplates, 1); }
};

TEST_F(DialogTest, ExchangesValuesBothWaysWithoutShowingAWindow) {
    plat::ScopedDialogResponder responder;
    // Shows that the callback ran. Without it, a callback that was skipped would take its
    // expectations with it and go unnoticed.
    bool checked = false;
    responder.On(kTemplateId, [&](CDialog& dlg) {
        // Members reached the controls.
        EXPECT_EQ(dlg.GetDlgItemText(kEditName), "ABC");
        EXPECT_EQ(dlg.GetDlgItemText(kEditCount), "5");
        EXPECT_EQ(dlg.GetDlgItemText(kComboKind), "ひずみ");
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheckOn), BST_CHECKED);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_CHECKED);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioX), BST_CHECKED);
        EXPECT_EQ(dlg.GetDlgItemText(kEditRate), "0.25");
        EXPECT_FALSE(dlg.IsWindowVisible());
        checked = true;

        dlg.SetDlgItemText(kEditName, "ｼｹﾝ01");
        // The surrounding spaces are deliberate: the integer exchange has to accept them and give
        // 12.
        dlg.SetDlgItemText(kEditCount, " 12 ");
        static_cast<CComboBox*>(dlg.GetDlgItem(kComboKind))->Choose(2);
        // The box starts checked because `on` is 1, so one click clears it and `on` comes back as
        // 0.
        static_cast<CButton*>(dlg.GetDlgItem(kCheckOn))->Click();
        static_cast<CButton*>(dlg.GetDlgItem(kRadioA))->Click();
        // The second group is its own: a click in it leaves the first alone.
        static_cast<CButton*>(dlg.GetDlgItem(kRadioY))->Click();
        // Exponent notation has to be read as a number too: 1e3 becomes 1000.0.
        dlg.SetDlgItemText(kEditRate, "1e3");
        plat::PressDialogButton(dlg, IDOK);
    });
    ConditionDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dlg.name, "ｼｹﾝ01");
    EXPECT_EQ(dlg.count, 12);
    EXPECT_EQ(dlg.kind, 2);
    EXPECT_EQ(dlg.on, 0);
    EXPECT_EQ(dlg.first, 0);
    EXPECT_EQ(dlg.second, 1);
    EXPECT_DOUBLE_EQ(dlg.rate, 1000.0);
    // ASSERT stops the test here when the list is empty, before the lines below index its first
    // entry.
    ASSERT_EQ(responder.asked().size(), 1u);
    EXPECT_EQ(responder.asked()[0].caption, "試験条件");
    EXPECT_EQ(responder.asked()[0].result, IDOK);
}

TEST_F(DialogTest, ValueBeyondItsLimitKeepsTheDialogOpenWithTheMessage) {
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        // 9 CP932 bytes in 6 characters: the limit counts bytes.
        {kEditName, "日本語ﾃｽﾄ", "8 文字以内で入力してください。"},
        {kEditCount, "65", "1 から 64 までの整数を入力してください。"},
        {kEditCount, "12x", "整数を入力してください。"},
        {kEditRate, "", "数値を入力してください。"},
    };
    // Each round alters one control and leaves the others at valid defaults, so exactly one
    // message box is expected. The responders are made anew each time, which keeps the counts of
    // one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::ScopedMessageBoxResponder boxes;
        plat::ScopedDialogResponder responder;
        bool stayedOpen = false;
        responder.On(kTemplateId, [&](CDialog& dlg) {
            dlg.SetDlgItemText(c.id, c.text);
            plat::PressDialogButton(dlg, IDOK);
            // Has to be read between the two buttons: after the cancel the dialog has ended
            // whether or not OK was refused.
            stayedOpen = !dlg.HasEnded();
            plat::PressDialogButton(dlg, IDCANCEL);
        });
        ConditionDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        // The mask leaves just the icon bits, so the button flags in the style do not affect the
        // comparison.
        EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}

TEST_F(DialogTest, UnansweredDialogIsCancelledAndUnknownTemplateFails) {
    plat::ScopedDialogResponder responder;
    ConditionDlg dlg;
    // No callback was set for this template, so the responder cancels the dialog and still records
    // it, with `answered` false.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(responder.asked().size(), 1u);
    EXPECT_FALSE(responder.asked()[0].answered);
    CDialog unknown(12345);
    EXPECT_EQ(unknown.DoModal(), -1);
}

// A dialog that puts itself at the screen's corner while it sets itself up, as dialogs that
// size themselves to their rows do.
class SelfPlacingDlg : public CDialog {
public:
    explicit SelfPlacingDlg(CWnd* owner) : CDialog(kTemplateId, owner) {}
    BOOL OnInitDialog() override {
        // Puts the dialog in the corner before it opens. The test expects the opening code to
        // replace this position but keep the size, which the test sets before DoModal.
        MoveWindow(0, 0, width, height);
        return CDialog::OnInitDialog();
    }
    int width = 300;
    int height = 200;
};

TEST_F(DialogTest, ADialogOpensCentredOverItsOwnerAndWhollyOnTheScreen) {
    // The expected rectangles below are worked out for a 1024 by 768 work area, so any other
    // screen stops the test at once.
    const RECT screen = plat::GetDesktopWorkArea();
    ASSERT_EQ(screen.right - screen.left, 1024);
    ASSERT_EQ(screen.bottom - screen.top, 768);
    struct Case {
        RECT owner;
        int width, height;
        RECT expected;
    };
    // First case: the owner's centre is (400, 300), so a 300 by 200 dialog starts at 400 - 150 =
    // 250 and 300 - 100 = 200. Second: centring gives (650, 480) and a right edge of 1050, so left
    // becomes 1024 - 400 = 624, and top 768 - 300 = 468. Last: fitting the right edge would give
    // 1024 - 1100 = -76, so the limit at 0 has to win over it.
    const Case cases[] = {
        // Centred over its owner.
        {{100, 100, 700, 500}, 300, 200, {250, 200, 550, 400}},
        // An owner near the right and bottom edges: moved left and up to fit.
        {{700, 500, 1000, 760}, 400, 300, {624, 468, 1024, 768}},
        // Taller than half the screen over an owner low on it: its buttons stay on the screen.
        {{0, 300, 1024, 768}, 545, 723, {239, 45, 784, 768}},
        // Larger than the screen: its top left corner stays on it.
        {{0, 0, 1024, 768}, 1100, 800, {0, 0, 1100, 800}},
    };
    for (const Case& c : cases) {
        CWnd owner;
        ASSERT_TRUE(owner.Create("owner", 0, c.owner, nullptr));
        owner.MoveWindow(c.owner);
        owner.ShowWindow(SW_SHOW);
        plat::ScopedDialogResponder responder;
        RECT placed{};
        // The rectangle is taken inside the callback, while the dialog's window still exists.
        responder.On(kTemplateId, [&](CDialog& d) { d.GetWindowRect(&placed); });
        SelfPlacingDlg dlg(&owner);
        dlg.width = c.width;
        dlg.height = c.height;
        dlg.DoModal();
        EXPECT_EQ(placed.left, c.expected.left) << c.owner.left << "," << c.owner.top;
        EXPECT_EQ(placed.top, c.expected.top) << c.owner.left << "," << c.owner.top;
        EXPECT_EQ(placed.right, c.expected.right);
        EXPECT_EQ(placed.bottom, c.expected.bottom);
    }
}

class TickWnd : public CWnd {
public:
    int ticks = 0;
    void OnTimer(UINT_PTR) override { ++ticks; }
};

TEST_F(DialogTest, TimersKeepFiringWhileAModalDialogRuns) {
    TickWnd frame;
    ASSERT_TRUE(frame.Create("frame", 0, RECT{0, 0, 50, 50}, nullptr));
    frame.SetTimer(1001, 5);
    plat::ScopedDialogResponder responder;
    responder.On(kTemplateId, [&](CDialog& dlg) {
        // Pumping ends early once the predicate sees three ticks. The lambda captures nothing, so
        // it converts to a plain function pointer, and the frame reaches it through the void
        // pointer. The callback is still inside DoModal here, which is what makes the ticks count.
        plat::PumpMessagesFor(
            3000, [](void* p) { return static_cast<TickWnd*>(p)->ticks >= 3; }, &frame);
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    ConditionDlg dlg;
    dlg.DoModal();
    EXPECT_GE(frame.ticks, 3);
}

class SelfDeletingDlg : public CDialog {
public:
    explicit SelfDeletingDlg(bool* deleted) : CDialog(kTemplateId), deleted_(deleted) {}
    ~SelfDeletingDlg() override { *deleted_ = true; }
    // Destroys the window directly instead of ending a modal loop, as a modeless dialog must.
    // PostNcDestroy then deletes the object, so it has to be made with new, and nothing may touch
    // a member after this call.
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }

private:
    // Points at a flag owned by the test, which has to outlive the dialog because the destructor
    // writes to it.
    bool* deleted_;
};

TEST_F(DialogTest, ModelessDialogMayDestroyItselfFromItsHandler) {
    bool deleted = false;
    auto* dlg = new SelfDeletingDlg(&deleted);
    ASSERT_TRUE(dlg->Create(kTemplateId));
    // The handle is copied now because the click below deletes the object, and `dlg` must not be
    // used after that.
    HWND hwnd = dlg->m_hWnd;
    static_cast<CButton*>(dlg->GetDlgItem(IDCANCEL))->Click();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(hwnd));
    // Runs what is still queued once the object is gone, so a late event meant for the dialog
    // would turn up within this test.
    plat::PumpMessages();
}

TEST_F(DialogTest, DialogAnswersWmGetFontWithItsTemplateFont) {
    plat::ScopedDialogResponder responder;
    LOGFONT seen;
    CFont* sentFont = nullptr;
    CFont bar;
    bar.CreatePointFont(100, "ＭＳ Ｐゴシック");
    responder.On(kTemplateId, [&](CDialog& dialog) {
        auto* font = reinterpret_cast<CFont*>(dialog.SendMessage(WM_GETFONT));
        // Copies the font description, so the checks after DoModal do not depend on a font that
        // belongs to the dialog.
        if (font) seen = font->GetLogFont();
        CWnd* edit = dialog.GetDlgItem(kEditName);
        // On this platform the message carries a CFont pointer, and GetFont has to return the same
        // one. `bar` is declared outside the callback and outlives the edit control.
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&bar), TRUE);
        sentFont = edit->GetFont();
    });
    ConditionDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(seen.lfFaceName, "ＭＳ Ｐゴシック");
    // 9 points at 96 dots per inch is 9 * 96 / 72 = 12 pixels, and the negative sign means
    // character height rather than cell height.
    EXPECT_EQ(seen.lfHeight, -12);  // 9 points
    EXPECT_EQ(sentFont, &bar);
}

}  // namespace

namespace {

constexpr UINT kSwatchDialog = 9002;
constexpr int kSwatch = 1507;
constexpr UINT kGetColor = 1024;
constexpr UINT kSetColor = 1025;

// A colour swatch in the way the program's own control class works.
LRESULT SwatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The colour is kept in the window's GWLP_USERDATA slot, so the procedure needs no object and
    // several swatches could share it.
    switch (message) {
        case WM_CREATE:
            SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
            return 0;
        case kGetColor:
            return GetWindowLongPtr(hwnd, GWLP_USERDATA);
        case kSetColor:
            // An unchanged colour returns before the repaint and the notification. The test sets
            // RGB(10, 20, 30) twice and expects a single notice.
            if (GetWindowLongPtr(hwnd, GWLP_USERDATA) == lParam) return 0;
            SetWindowLongPtr(hwnd, GWLP_USERDATA, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            // Tells the parent as standard controls do: control id in the low word, notification
            // code 1 in the high word, window handle in lParam.
            if (HWND parent = GetParent(hwnd))
                SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 1),
                            reinterpret_cast<LPARAM>(hwnd));
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            CDC* dc = BeginPaint(hwnd, &ps);
            dc->SetBkColor(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
            dc->FillSolidRect(ps.rcPaint, dc->GetBkColor());
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The second template names a class that is not registered, so its control cannot be created and
// DoModal is expected to return -1.
const DlgTemplate kSwatchTemplates[] = {
    {kSwatchDialog,
     "色",
     100,
     60,
     "ＭＳ Ｐゴシック",
     9,
     {{DlgItemKind::Custom, kSwatch, "", 10, 10, 30, 12, WS_BORDER, "TestColorCtrl"},
      {DlgItemKind::PushButton, IDOK, "OK", 10, 40, 40, 14, BS_DEFPUSHBUTTON}}},
    {kSwatchDialog + 1,
     "無",
     100,
     60,
     "ＭＳ Ｐゴシック",
     9,
     {{DlgItemKind::Custom, kSwatch, "", 10, 10, 30, 12, 0, "NoSuchClass"}}},
};

class SwatchDlg : public CDialog {
public:
    explicit SwatchDlg(UINT id = kSwatchDialog) : CDialog(id) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kSwatch) notices.push_back(HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kSwatch, swatch); }
    CControl swatch;
    std::vector<int> notices;
};

TEST(CustomControlTest, TemplateControlOfARegisteredClassRunsItsProcedure) {
    WNDCLASS wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = SwatchProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "TestColorCtrl";
    // Passing null asks just whether the name is known. A registered class outlives the test, so a
    // repeated run in the same process has to skip the registration.
    if (!GetClassInfo(wc.lpszClassName, nullptr)) {
        ASSERT_TRUE(RegisterClass(wc));
    }
    EXPECT_FALSE(RegisterClass(wc));  // once per name
    plat::RegisterDialogTemplates(kSwatchTemplates, std::size(kSwatchTemplates));

    plat::ScopedDialogResponder responder;
    // Both start values differ from the expected colour, so the checks after DoModal fail if the
    // callback does not run.
    COLORREF read = 1;
    COLORREF shown = 0;
    SwatchDlg* seen = nullptr;
    responder.On(kSwatchDialog, [&](CDialog& d) {
        auto& dlg = static_cast<SwatchDlg&>(d);
        seen = &dlg;
        // The bound object passes the messages on to the class's procedure.
        EXPECT_EQ(dlg.swatch.SendMessage(kGetColor), 0);
        dlg.swatch.SendMessage(kSetColor, 0, RGB(10, 20, 30));
        dlg.swatch.SendMessage(kSetColor, 0, RGB(10, 20, 30));
        read = static_cast<COLORREF>(dlg.swatch.SendMessage(kGetColor));
        // The colour change merely marks the window for repainting, so the paint is forced here
        // before the picture is copied.
        dlg.swatch.UpdateWindow();
        // The picture starts at 1 by 1, so the copy has to enlarge it before pixel (5, 5) can be
        // read. That pixel also keeps clear of the control's border.
        CImageDC picture(1, 1);
        plat::CopyWindowPicture(dlg.swatch, picture);
        shown = picture.GetPixel(5, 5);
        plat::PressDialogButton(dlg, IDOK);
    });
    SwatchDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(read, RGB(10, 20, 30));
    EXPECT_EQ(shown, RGB(10, 20, 30));
    EXPECT_EQ(dlg.notices, std::vector<int>{1});  // only the change notifies

    SwatchDlg unknown(kSwatchDialog + 1);
    EXPECT_EQ(unknown.DoModal(), -1);
}

}  // namespace

namespace {

constexpr UINT kSpinDialog = 9004;
constexpr int kSpinEdit = 1601;
constexpr int kSpin = 1602;

// UDS_AUTOBUDDY takes the control created just before the spin as its buddy, so the edit must stay
// directly ahead of it in the list. UDS_SETBUDDYINT writes the position into that edit.
const DlgTemplate kSpinTemplates[] = {
    {kSpinDialog,
     "回数",
     100,
     40,
     "ＭＳ Ｐゴシック",
     9,
     {{DlgItemKind::Edit, kSpinEdit, "", 10, 10, 30, 12},
      {DlgItemKind::Spin, kSpin, "", 40, 10, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT}}},
};

// The template's spin gets its range and position before the exchange binds it to the member,
// as dialogs that set their controls up before the base OnInitDialog do.
class SpinDlg : public CDialog {
public:
    SpinDlg() : CDialog(kSpinDialog) {}
    BOOL OnInitDialog() override {
        // At this point the item is not yet the `spin` member. The base call binds it, and the
        // range and position set here have to carry over.
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin));
        spin->SetRange(1, 20);
        spin->SetPos(12);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kSpin, spin); }
    CSpinButtonCtrl spin;
};

TEST(SpinControlTest, SpinBoundByTheExchangeKeepsItsBuddyRangeAndPosition) {
    plat::RegisterDialogTemplates(kSpinTemplates, std::size(kSpinTemplates));
    plat::ScopedDialogResponder responder;
    bool answered = false;
    responder.On(kSpinDialog, [&](CDialog& d) {
        auto& dlg = static_cast<SpinDlg&>(d);
        // Set ahead of the ASSERT below, which on failure leaves just this lambda and not the
        // whole test.
        answered = true;
        ASSERT_EQ(dlg.GetDlgItem(kSpin), &dlg.spin);
        int lower = 0, upper = 0;
        dlg.spin.GetRange(lower, upper);
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(upper, 20);
        EXPECT_EQ(dlg.spin.GetPos(), 12);
        EXPECT_EQ(dlg.GetDlgItemText(kSpinEdit), "12");
        // The arrows go on from there to the end of the range, and the auto-buddy follows.
        for (int i = 0; i < 10; ++i) dlg.spin.Step(1);
        // Ten steps from 12 would reach 22, but the range ends at 20 and the position stops there.
        EXPECT_EQ(dlg.spin.GetPos(), 20);
        EXPECT_EQ(dlg.GetDlgItemText(kSpinEdit), "20");
        dlg.spin.SetPos(3);
        EXPECT_EQ(dlg.GetDlgItemText(kSpinEdit), "3");
    });
    SpinDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(answered);
}

}  // namespace

namespace {

constexpr UINT kPageHostDialog = 9301;
constexpr UINT kPageDialog = 9302;
constexpr int kPageEdit = 1001;

// WS_CHILD on the page template is what puts the page inside its parent; the host has no such
// style and is a window of its own.
const DlgTemplate kPageTemplates[] = {
    {kPageHostDialog,
     "頁",
     200,
     120,
     "ＭＳ Ｐゴシック",
     9,
     {{DlgItemKind::PushButton, IDOK, "OK", 10, 100, 40, 14}}},
    {kPageDialog,
     "",
     150,
     80,
     "ＭＳ Ｐゴシック",
     9,
     {{DlgItemKind::Edit, kPageEdit, "", 10, 10, 60, 12}},
     WS_CHILD},
};

class PageNotices : public CDialog {
public:
    PageNotices() : CDialog(kPageDialog) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Records commands that arrive at the page itself, so a command sent on to the host
        // instead would leave the list empty.
        commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<int> commands;
};

}  // namespace

TEST(ChildDialogTest, APageTemplateLivesInsideItsParentAndTellsItsOwnHandlers) {
    plat::RegisterDialogTemplates(kPageTemplates, std::size(kPageTemplates));
    plat::ScopedDialogResponder responder;
    // Both flags start at the value the checks reject, so a callback that does not run fails the
    // test.
    bool pageShownAlone = true;
    bool parentIsHost = false;
    PageNotices notices;
    responder.On(kPageHostDialog, [&](CDialog& dlg) {
        ASSERT_TRUE(notices.Create(kPageDialog, &dlg));
        // The answered host is never shown, so a page inside it is not visible either; a
        // window of its own would be.
        pageShownAlone = notices.IsWindowVisible() != FALSE;
        parentIsHost = notices.GetParent() == &dlg;
        notices.SendMessage(WM_COMMAND, MAKEWPARAM(kPageEdit, EN_KILLFOCUS), 0);
        // The page is closed before the button ends its host, while the parent window is still
        // there.
        notices.DestroyWindow();
        plat::PressDialogButton(dlg, IDOK);
    });
    CDialog dlg(kPageHostDialog);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(pageShownAlone);
    EXPECT_TRUE(parentIsHost);
    EXPECT_EQ(notices.commands, std::vector<int>{kPageEdit});
}

namespace {

constexpr UINT kFocusDialog = 9005;
constexpr int kFirstEdit = 1276;
constexpr int kSecondEdit = 1277;
constexpr int kDropCombo = 1893;

const DlgTemplate kFocusTemplate{
    kFocusDialog,
    "焦点",
    160,
    100,
    "ＭＳ Ｐゴシック",
    9,
    {{DlgItemKind::Edit, kFirstEdit, "", 10, 10, 80, 12, WS_BORDER | WS_TABSTOP},
     {DlgItemKind::Edit, kSecondEdit, "", 10, 30, 80, 12, WS_BORDER | WS_TABSTOP},
     {DlgItemKind::ComboBox, kDropCombo, "", 10, 50, 80, 60, CBS_DROPDOWNLIST}}};

class FocusDlg : public CDialog {
public:
    FocusDlg() : CDialog(kFocusDialog) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT code = HIWORD(wParam);
        // Notification codes have a meaning only together with the kind of control that sends
        // them, so CBN_SETFOCUS is accepted just from the combo's id.
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS ||
            (LOWORD(wParam) == kDropCombo && code == CBN_SETFOCUS))
            notices.emplace_back(LOWORD(wParam), code);
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<std::pair<int, UINT>> notices;
};

TEST(ControlFocusTest, EditsAndCombosTellTheirParentWhenTheFocusComesAndGoes) {
    plat::RegisterDialogTemplates(&kFocusTemplate, 1);
    FocusDlg dlg;
    ASSERT_TRUE(dlg.Create(kFocusDialog));
    dlg.ShowWindow(SW_SHOW);
    dlg.GetDlgItem(kFirstEdit)->SetFocus();
    plat::PumpMessages();
    // Focus depends on the display the tests run on, so the test is skipped rather than failed
    // where the edit cannot get it.
    if (CWnd::GetFocus() != dlg.GetDlgItem(kFirstEdit)) GTEST_SKIP() << "no keyboard focus on this display";
    // Drops the notices from opening the dialog and from the first focus, so the list starts with
    // the focus on kFirstEdit.
    dlg.notices.clear();
    dlg.GetDlgItem(kSecondEdit)->SetFocus();
    dlg.GetDlgItem(kDropCombo)->SetFocus();
    plat::PumpMessages();
    using N = std::pair<int, UINT>;
    // The order is part of the check: the control losing the focus reports before the one gaining
    // it.
    EXPECT_EQ(dlg.notices, (std::vector<N>{{kFirstEdit, EN_KILLFOCUS},
                                           {kSecondEdit, EN_SETFOCUS},
                                           {kSecondEdit, EN_KILLFOCUS},
                                           {kDropCombo, CBN_SETFOCUS}}));
    // The dialog object is on the stack and was made with Create, so its window is closed before
    // the object goes out of scope.
    dlg.DestroyWindow();
}

TEST(ControlFocusTest, ATemplateComboDropsTheListBelowItsSelectionField) {
    plat::RegisterDialogTemplates(&kFocusTemplate, 1);
    plat::ScopedDialogResponder responder;
    int dropped = 0;
    responder.On(kFocusDialog, [&](CDialog& dlg) {
        // The checked cast also tests that the template made a real CComboBox; any other type
        // gives null and stops the callback.
        auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(kDropCombo));
        ASSERT_NE(combo, nullptr);
        RECT box{};
        combo->GetWindowRect(&box);
        dropped = combo->GetDroppedHeight();
        // The template's height of 60 includes the dropped list, while the window rectangle covers
        // the selection field alone, so the first has to be well over twice the second.
        EXPECT_GT(dropped, 2 * (box.bottom - box.top));
        combo->SetDroppedHeight(dropped + 100);
        EXPECT_EQ(combo->GetDroppedHeight(), dropped + 100);
    });
    FocusDlg dlg;
    dlg.DoModal();
    EXPECT_GT(dropped, 0);
}

}  // namespace
