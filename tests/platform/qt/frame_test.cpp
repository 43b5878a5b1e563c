/*
 * Exercises the frame window layer through whole windows: resource templates go in during static
 * initialisation, a document template builds frame, document and view, and the tests then drive
 * them with messages. Most commands enter at the frame, the view or a tool bar, and the result is
 * read from a public counter in whichever class handled them. Update handlers work the other way:
 * a test sets a flag, starts an update round, and reads the state of buttons, panes or menu items.
 * Scoped responders answer popup menus and rubber bands in place of a user, so each has to be
 * alive while the tracking call runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file.h"
#include "platform/gui/controls.h"
#include "platform/gui/doc_view.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/menu.h"
#include "platform/gui/rect_tracker.h"
#include "platform/gui/resources.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"

namespace {

// One id serves for the frame's string, menu and accelerator table, so loading kFrameId brings in
// all three.
constexpr UINT kFrameId = 9000;
constexpr UINT kBarId = 9001;
constexpr UINT kPopupMenuId = 9002;
// Each command has a different set of handlers: A the frame, B both document and frame, C the
// application, kCmdView the view, and kCmdNoHandler none. The routing and graying tests depend on
// this split.
constexpr UINT kCmdA = 33001, kCmdB = 33002, kCmdC = 33003, kCmdNoHandler = 33004, kCmdView = 33005;

// A newline divides a string in two: the frame takes the part before it as its title, and a tool
// bar button takes the part after it as its tooltip. The strings of 102 and 106 are the first
// texts of the status panes.
const StringResource kStrings[] = {
    {kFrameId, "試験ﾌﾚｰﾑ\nframe"},
    {kCmdA, "Aの説明\nA 命令"},
    {kCmdB, "Bの説明\nB 命令"},
    {102, "     "},
    {106, "     "},
};

// Tests address these items by position as well as by id. In the first popup A is 0, the separator
// 1, B 2, the nested popup 3 and the recent file placeholder 4, so a new entry shifts the expected
// positions and the count of 5.
const MenuTemplate kMenus[] = {
    {kFrameId,
     {{0,
       "ﾌｧｲﾙ(&F)",
       MF_POPUP,
       {{kCmdA, "A(&A)\tCtrl+A"},
        {0, "", MF_SEPARATOR},
        {kCmdB, "B"},
        {0, "ｻﾌﾞ", MF_POPUP, {{kCmdC, "C"}}},
        {ID_FILE_MRU_FILE1, "最近使ったﾌｧｲﾙ"}}},
      {0, "表示(&V)", MF_POPUP, {{kCmdNoHandler, "なし"}, {kCmdView, "ﾋﾞｭｰ"}}}}},
    {kPopupMenuId, {{0, "", MF_POPUP, {{kCmdA, "A"}, {kCmdNoHandler, "なし"}, {kCmdB, "B"}}}}},
};

const AcceleratorTemplate kAccels[] = {
    {kFrameId,
     {{FVIRTKEY | FCONTROL, 'A', static_cast<WORD>(kCmdA)}, {FVIRTKEY, VK_F4, static_cast<WORD>(kCmdB)}}}};

constexpr UINT kArtId = 9003;
constexpr UINT kArtBitmap = 9004;
// A 0 is a separator that takes up a button index but no image. In the first bar kCmdNoHandler is
// therefore button 3 and kCmdView button 4. In the second, B is button 2 but uses image 1, the
// right half of the 4 by 1 bitmap cut into images 2 pixels wide.
const ToolBarTemplate kBars[] = {{kBarId, 16, 15, {kCmdA, kCmdB, 0, kCmdNoHandler, kCmdView}, {}},
                                 {kArtId, 2, 1, {kCmdA, 0, kCmdB}, {}, kArtBitmap}};
// Button A red, button B blue; the light grey is the button face.
const BitmapTemplate kArt[] = {
    {kArtBitmap, 4, 1, {"rsbs"}, {{'r', RGB(255, 0, 0)}, {'b', RGB(0, 0, 255)}, {'s', RGB(192, 192, 192)}}}};

struct Registered {
    Registered() {
        plat::RegisterStrings(kStrings, std::size(kStrings));
        plat::RegisterMenuTemplates(kMenus, std::size(kMenus));
        plat::RegisterAcceleratorTemplates(kAccels, std::size(kAccels));
        plat::RegisterToolBarTemplates(kBars, std::size(kBars));
        plat::RegisterBitmapTemplates(kArt, std::size(kArt));
    }
};
// Has to stand below the tables: objects in one source file are initialised in the order of their
// definitions, and this one's constructor reads all of them. It runs before the test bodies, which
// load the resources by id.
const Registered registered;

class TestApp : public CWinApp {
public:
    TestApp() { AddCommand(kCmdC, &TestApp::OnC); }
    void OnC() { ++c; }
    int c = 0;
};

class TestDoc : public CDocument {
public:
    TestDoc() { AddCommand(kCmdB, &TestDoc::OnB); }
    void OnB() { ++b; }
    int b = 0;
};

class TestView : public CView {
public:
    TestView() {
        AddCommand(kCmdView, &TestView::OnViewCommand);
        AddUpdate(kCmdView, &TestView::OnUpdateView);
    }
    void OnViewCommand() { ++viewCommands; }
    // Reads the flags afresh in each update round, so a test changes a flag first and then calls
    // UpdateCmdUIs or opens a menu to see its effect.
    void OnUpdateView(CCmdUI* ui) {
        ui->Enable(viewEnabled);
        ui->SetCheck(viewChecked ? 1 : 0);
    }
    void OnDraw(CDC* dc) override {
        ++draws;
        dc->FillSolidRect(0, 0, 4, 4, RGB(255, 0, 0));
    }
    int viewCommands = 0;
    int draws = 0;
    bool viewEnabled = true;
    bool viewChecked = false;
};

class TestFrame : public CFrameWnd {
public:
    // B is handled here although the document handles it too; frameB staying 0 is how a test sees
    // that the document was asked first.
    TestFrame() {
        AddCommand(kCmdA, &TestFrame::OnA);
        AddCommand(kCmdB, &TestFrame::OnFrameB);
        AddUpdate(102, &TestFrame::OnUpdatePane);
    }
    // Both tool bars load the same template and so have equal buttons, which lets the docking
    // tests compare their rows directly. A result of -1 reports that the first tool bar or the
    // status bar could not be set up.
    int OnCreate() override {
        if (!toolBar.Create(this) || !toolBar.LoadToolBar(kBarId)) return -1;
        toolBar.SetWindowText("試験");
        toolBar.EnableDocking(CBRS_ALIGN_ANY);
        second.Create(this);
        second.LoadToolBar(kBarId);
        second.EnableDocking(CBRS_ALIGN_ANY);
        // The order fixes the pane indices: the separator is 0, pane 106 without an update handler
        // is 1, and pane 102, filled by OnUpdatePane, is 2.
        const UINT indicators[] = {ID_SEPARATOR, 106, 102};
        if (!status.Create(this) || !status.SetIndicators(indicators, 3)) return -1;
        EnableDocking(CBRS_ALIGN_ANY);
        return 0;
    }
    void OnA() { ++a; }
    void OnFrameB() { ++frameB; }
    void OnUpdatePane(CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetText(" 3sec :  50% ");
    }
    // As members the bars are destroyed before the CFrameWnd base part, so they go while that part
    // of the frame still exists. The opposite order has its own test, with a bar declared outside
    // the frame's scope.
    CToolBar toolBar;
    CToolBar second;
    CStatusBar status;
    int a = 0;
    int frameB = 0;
};

// A complete application with one open document. The factories hand over their objects as
// unique_ptrs, so frame, view and doc are borrowed pointers and must not be deleted here.
struct Program {
    Program() {
        app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(
            kFrameId, [] { return std::make_unique<TestDoc>(); },
            [] { return std::make_unique<TestFrame>(); }, [] { return std::make_unique<TestView>(); }));
        // Has to come before the pointers are fetched, because it makes the document, frame and
        // view that the template and the frame are then asked for.
        app.OnFileNew();
        frame = static_cast<TestFrame*>(app.GetDocTemplate()->GetFrame());
        // The 640 pixel width matters: the wrapping test picks a docking place 600 pixels along so
        // that the bar runs past this edge.
        frame->MoveWindow(100, 100, 640, 480);
        view = static_cast<TestView*>(frame->GetActiveView());
        doc = static_cast<TestDoc*>(frame->GetActiveDocument());
    }
    // Shows the frame and docks its first bar at the start of the top dock area; the area's
    // rectangle and the bar's, in screen coordinates.
    void ShowWithFirstBarDocked(RECT* top, RECT* bar) {
        frame->ShowWindow(SW_SHOW);
        frame->GetDockAreaRect(AFX_IDW_DOCKBAR_TOP, top);
        // Marks the place to dock at, not the bar's size; the real extent is read back from
        // GetWindowRect afterwards.
        RECT first{top->left, top->top, top->left + 10, top->top + 10};
        frame->DockControlBar(&frame->toolBar, AFX_IDW_DOCKBAR_TOP, &first);
        frame->toolBar.GetWindowRect(bar);
    }
    TestApp app;
    TestFrame* frame = nullptr;
    TestView* view = nullptr;
    TestDoc* doc = nullptr;
};

TEST(FrameTest, TemplateMakesFrameDocumentAndViewAndCommandsRouteViewDocFrameApp) {
    Program p;
    ASSERT_TRUE(p.frame && p.view && p.doc);
    EXPECT_EQ(p.app.m_pMainWnd, p.frame);
    EXPECT_EQ(p.view->GetDocument(), p.doc);
    EXPECT_EQ(p.frame->GetWindowText(), "試験ﾌﾚｰﾑ");
    // The view fills the client area between the bars and draws through OnDraw.
    RECT client;
    p.view->GetClientRect(&client);
    RECT area;
    p.frame->GetViewRect(&area);
    // A client rectangle starts at 0, 0, so its right and bottom are already the width and height
    // to compare with the view area.
    EXPECT_EQ(client.right, area.right - area.left);
    EXPECT_EQ(client.bottom, area.bottom - area.top);
    // Forces any pending paint to happen now, so that the draw count can be read without running a
    // message loop.
    p.view->UpdateWindow();
    EXPECT_GT(p.view->draws, 0);

    // The document's handler of B comes before the frame's; C reaches the application.
    p.frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdB, 0), 0);
    p.frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdC, 0), 0);
    p.frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdView, 0), 0);
    EXPECT_EQ(p.doc->b, 1);
    EXPECT_EQ(p.frame->frameB, 0);
    EXPECT_EQ(p.app.c, 1);
    EXPECT_EQ(p.view->viewCommands, 1);
}

TEST(FrameTest, ToolbarButtonsFollowTheUpdatesAndSendCommands) {
    Program p;
    CToolBar& bar = p.frame->toolBar;
    ASSERT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(kCmdNoHandler), 3);
    EXPECT_EQ(bar.GetButton(0).tooltip, "A 命令");

    // Disabled and checked are set together to show that the two states are independent: button 4
    // must come out with both style bits.
    p.view->viewEnabled = false;
    p.view->viewChecked = true;
    p.frame->UpdateCmdUIs();
    // A has a command handler but no update handler, and that alone is enough to keep its button
    // enabled.
    EXPECT_FALSE(bar.GetButtonStyle(bar.CommandToIndex(kCmdA)) & TBBS_DISABLED);
    // No handler anywhere: the button is disabled; the update handler decides for the view's.
    EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_DISABLED);
    EXPECT_TRUE(bar.GetButtonStyle(4) & TBBS_DISABLED);
    EXPECT_TRUE(bar.GetButtonStyle(4) & TBBS_CHECKED);
    // A disabled button refuses the click: the call reports false and no command reaches the view.
    EXPECT_FALSE(bar.ClickButton(kCmdView));
    EXPECT_EQ(p.view->viewCommands, 0);
    EXPECT_TRUE(bar.ClickButton(kCmdA));
    EXPECT_EQ(p.frame->a, 1);

    // A placeholder turned into a wide separator moves the buttons after it.
    RECT before, after;
    bar.GetItemRect(4, &before);
    // The separator's last argument is its width in pixels. It replaces a button 23 pixels wide,
    // so the button after it moves right by 120 - 23 = 97.
    bar.SetButtonInfo(3, kCmdNoHandler, TBBS_SEPARATOR, 120);
    bar.GetItemRect(4, &after);
    RECT place;
    bar.GetItemRect(3, &place);
    EXPECT_EQ(place.right - place.left, 120);
    EXPECT_EQ(after.left - before.left, 120 - 23);
    // A control placed over it belongs to the bar; its notification reaches the frame.
    CComboBox combo;
    // The combo box deliberately has the id of command A. If its selection notification were taken
    // for a command, the frame's counter would rise from 1 to 2.
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE,
                             RECT{place.left + 2, place.top, place.right, place.top + 200}, &bar, kCmdA));
    combo.AddString("x");
    combo.Choose(0);  // CBN_SELCHANGE is not a command: nothing runs
    EXPECT_EQ(p.frame->a, 1);
}

TEST(FrameTest, StatusPanesShowTheirUpdateTextAndPanesWithoutHandlerShowTheirOwn) {
    Program p;
    CStatusBar& status = p.frame->status;
    ASSERT_EQ(status.GetCount(), 3);
    EXPECT_EQ(status.CommandToIndex(102), 2);
    // Pane 102 starts with the blank string from the table; the update round is what puts
    // OnUpdatePane's text into it.
    p.frame->UpdateCmdUIs();
    EXPECT_EQ(status.GetPaneText(2), " 3sec :  50% ");
    EXPECT_FALSE(status.GetPaneStyle(2) & SBPS_DISABLED);
    // A pane without an update handler stays enabled with its indicator's string, or the text
    // the program gave it, and shows it.
    EXPECT_FALSE(status.GetPaneStyle(1) & SBPS_DISABLED);
    EXPECT_EQ(status.GetPaneText(1), "     ");
    CImageDC blank(1, 1);
    // Taken while pane 1 is still blank, as the reference for the later picture. Comparing the two
    // shows that the text is really painted and not just stored.
    ASSERT_TRUE(plat::CopyWindowPicture(status, blank));
    status.SetPaneText(1, "REC");
    // Another round after SetPaneText, since an update must neither restore the indicator's string
    // nor disable a pane that has no handler.
    p.frame->UpdateCmdUIs();
    EXPECT_EQ(status.GetPaneText(1), "REC");
    EXPECT_FALSE(status.GetPaneStyle(1) & SBPS_DISABLED);
    CImageDC shown(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(status, shown));
    EXPECT_GT(shown.CountDifferentPixels(blank, 0), 0);
    const int width = status.GetTextExtent(" 3sec :  50% ").cx;
    EXPECT_GT(width, 0);
    // The width measured for the text is set as the pane's width and must come back unchanged from
    // GetPaneInfo.
    status.SetPaneInfo(2, 102, SBPS_NORMAL, width);
    UINT id, style;
    int w;
    status.GetPaneInfo(2, id, style, w);
    EXPECT_EQ(w, width);
}

TEST(FrameTest, DockedBarsComeBackAtTheirSavedRectanglesAndFloatingBarsFloat) {
    Program p;
    TestFrame& f = *p.frame;
    RECT top, r1;
    p.ShowWithFirstBarDocked(&top, &r1);
    RECT window;
    f.GetWindowRect(&window);
    // Two bars in one row, the second one 300 pixels in; then a row below.
    RECT sameRow{r1.left + 300, r1.top + 2, r1.left + 310, r1.top + 12};
    // The rectangle's top lies 2 pixels inside the first bar's row, yet the bar lines up with the
    // row's top. Along the row the requested offset of 300 is kept exactly.
    f.DockControlBar(&f.second, AFX_IDW_DOCKBAR_TOP, &sameRow);
    RECT r2;
    f.second.GetWindowRect(&r2);
    EXPECT_EQ(r2.top, r1.top);
    EXPECT_EQ(r2.left, r1.left + 300);

    // Starting 1 pixel below the first bar opens a new row, which sits flush against the first:
    // the top becomes r1.bottom, not r1.bottom + 1.
    RECT below{r1.left, r1.bottom + 1, r1.left + 10, r1.bottom + 11};
    f.DockControlBar(&f.second, AFX_IDW_DOCKBAR_TOP, &below);
    f.second.GetWindowRect(&r2);
    EXPECT_EQ(r2.top, r1.bottom);
    EXPECT_EQ(r2.left, r1.left);
    EXPECT_EQ(f.second.GetDockBarId(), AFX_IDW_DOCKBAR_TOP);

    // Docked on the left the bar stands upright.
    f.DockControlBar(&f.second, AFX_IDW_DOCKBAR_LEFT, nullptr);
    f.second.GetWindowRect(&r2);
    EXPECT_GT(r2.bottom - r2.top, r2.right - r2.left);
    EXPECT_EQ(f.second.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);

    // The point is in screen coordinates, like the window rectangle it is built from. A floating
    // bar belongs to no dock area, so its dock bar id is 0.
    f.FloatControlBar(&f.second, POINT{window.left + 50, window.top + 60});
    EXPECT_TRUE(f.second.IsFloating());
    EXPECT_EQ(f.second.GetDockBarId(), 0u);
    // The last FALSE asks for no delay, so visibility can be checked right after the call.
    f.ShowControlBar(&f.second, FALSE, FALSE);
    EXPECT_FALSE(f.second.IsVisible());
    f.ShowControlBar(&f.second, TRUE, FALSE);
    f.DockControlBar(&f.second);
    EXPECT_FALSE(f.second.IsFloating());
}

TEST(FrameTest, ABarThatDoesNotFitItsRowWrapsBelowAndComesBackWhenTheFrameWidens) {
    Program p;
    TestFrame& f = *p.frame;
    RECT top, r1;
    p.ShowWithFirstBarDocked(&top, &r1);
    // In the same row, 600 pixels further: past the 640-pixel frame's edge.
    const int along = r1.left + 600 - top.left;
    RECT sameRow{top.left + along, r1.top + 2, top.left + along + 10, r1.top + 12};
    f.DockControlBar(&f.second, AFX_IDW_DOCKBAR_TOP, &sameRow);
    RECT r2;
    // Both rectangles are read again because docking the second bar lays the area out anew. The
    // bar that does not fit goes to the area's left edge, directly under the first.
    f.toolBar.GetWindowRect(&r1);
    f.second.GetWindowRect(&r2);
    EXPECT_EQ(r2.top, r1.bottom);
    EXPECT_EQ(r2.left, top.left);
    // The view starts below the second line.
    RECT view;
    f.GetViewRect(&view);
    // Bar rectangles are in screen coordinates and the view rectangle is in the frame's client
    // coordinates, so one has to be converted before the comparison.
    RECT wrapped = r2;
    f.ScreenToClient(&wrapped);
    EXPECT_EQ(view.top, wrapped.bottom);
    // Wide enough: back at its place in the row.
    f.MoveWindow(100, 100, 1000, 480);
    f.GetDockAreaRect(AFX_IDW_DOCKBAR_TOP, &top);
    f.toolBar.GetWindowRect(&r1);
    f.second.GetWindowRect(&r2);
    EXPECT_EQ(r2.top, r1.top);
    EXPECT_EQ(r2.left, top.left + along);
}

TEST(FrameTest, MenuBarAddressedByIdAndPositionAndUpdatedWhenItOpens) {
    Program p;
    CMenu* menu = p.frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 2);
    CMenu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), kCmdA);
    // A separator has the id 0, while a nested popup has none and gives kMenuError, so the two can
    // be told apart.
    EXPECT_EQ(file->GetMenuItemID(1), 0u);
    EXPECT_EQ(file->GetMenuItemID(3), kMenuError);
    std::string text;
    EXPECT_GT(menu->GetMenuString(kCmdC, text, MF_BYCOMMAND), 0);  // found inside the popups
    EXPECT_EQ(text, "C");

    // EnableMenuItem and CheckMenuItem return the state from before the call, so the first graying
    // reports MF_ENABLED and the new state has to be read separately.
    EXPECT_EQ(menu->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(menu->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // The search by command starts at the menu bar and goes down into the popups; the check mark
    // is then visible through the popup itself. An id found nowhere gives kMenuError.
    EXPECT_EQ(menu->CheckMenuItem(kCmdB, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(file->GetMenuState(kCmdB, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu->EnableMenuItem(4242, MF_BYCOMMAND | MF_GRAYED), kMenuError);

    // Inserts before the item now at position 1, which pushes the separator to 2. Both additions
    // are taken out again so that the count returns to the template's 5.
    ASSERT_TRUE(file->InsertMenu(1, MF_BYPOSITION | MF_STRING, 35100, "追加"));
    EXPECT_EQ(file->GetMenuItemID(1), 35100u);
    ASSERT_TRUE(file->AppendMenu(MF_STRING, 35101, "末尾"));
    EXPECT_EQ(file->GetMenuItemID(file->GetMenuItemCount() - 1), 35101u);
    EXPECT_TRUE(file->DeleteMenu(35100, MF_BYCOMMAND));
    EXPECT_TRUE(file->RemoveMenu(35101, MF_BYCOMMAND));
    EXPECT_EQ(file->GetMenuItemCount(), 5);

    // Opening a popup runs the command updates: no handler grays, the view's handler decides.
    CMenu* viewMenu = menu->GetSubMenu(1);
    p.view->viewEnabled = false;
    // WPARAM carries the popup's handle and the low word of LPARAM its position in the menu bar,
    // as in the Windows message.
    p.frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(viewMenu->m_hMenu), MAKELPARAM(1, 0));
    EXPECT_EQ(viewMenu->GetMenuState(kCmdNoHandler, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(viewMenu->GetMenuState(kCmdView, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // The second opening checks the way back: an item grayed by an earlier update must become
    // available again, now with its check mark.
    p.view->viewEnabled = true;
    p.view->viewChecked = true;
    p.frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(viewMenu->m_hMenu), MAKELPARAM(1, 0));
    EXPECT_EQ(viewMenu->GetMenuState(kCmdView, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_CHECKED);

    // Hiding and showing the menu bar keeps the menu.
    const HMENU handle = menu->m_hMenu;
    p.frame->SetMenu(static_cast<HMENU>(nullptr));
    EXPECT_EQ(p.frame->GetMenu(), nullptr);
    p.frame->SetMenu(handle);
    EXPECT_EQ(p.frame->GetMenu()->GetMenuItemCount(), 2);
    plat::PumpMessages();
}

TEST(FrameTest, PopupMenuChoiceGoesToTheOwnerAndGrayedItemsCannotBeChosen) {
    Program p;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kPopupMenuId));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR));
    {
        // Plays the user: it is called while the popup is tracked and returns the command to
        // choose. It also records the item texts, where a separator appears as an empty string.
        plat::ScopedMenuResponder responder([](CMenu&) { return kCmdA; });
        EXPECT_TRUE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 20, p.frame));
        ASSERT_EQ(responder.shown().size(), 1u);
        EXPECT_EQ(responder.shown()[0], (std::vector<std::string>{"A", "", "なし", "B"}));
        EXPECT_EQ(responder.points[0].y, 20);
    }
    EXPECT_EQ(p.frame->a, 0);  // posted
    plat::PumpMessages();
    EXPECT_EQ(p.frame->a, 1);
    // The test grays nothing itself. The item counts as gray because no class handles its command,
    // so the choice is dropped and TPM_RETURNCMD yields 0.
    plat::ScopedMenuResponder grayed([](CMenu&) { return kCmdNoHandler; });
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, p.frame), 0);
}

TEST(FrameTest, AcceleratorsOfAvailableCommandsReachTheFrame) {
    Program p;
    p.view->SetFocus();
    {
        // Control counts as held down just inside this scope. After it F4 arrives without a
        // modifier, as its accelerator requires, and the later plain A matches no accelerator.
        plat::ScopedKeyState control(VK_CONTROL);
        plat::DispatchQueuedMessage(p.view->m_hWnd, WM_KEYDOWN, 'A', 1);
    }
    EXPECT_EQ(p.frame->a, 1);
    plat::DispatchQueuedMessage(p.view->m_hWnd, WM_KEYDOWN, VK_F4, 1);
    EXPECT_EQ(p.doc->b, 1);
    // A key without an accelerator reaches the view.
    plat::DispatchQueuedMessage(p.view->m_hWnd, WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(p.frame->a, 1);
}

TEST(FrameTest, WheelTurnsOverTheViewReachTheFrame) {
    class WheelFrame : public TestFrame {
    public:
        WheelFrame() { AddMessage(WM_MOUSEWHEEL, &WheelFrame::OnWheel); }
        LRESULT OnWheel(WPARAM w, LPARAM) {
            deltas.push_back(GET_WHEEL_DELTA_WPARAM(w));
            return 0;
        }
        std::vector<int> deltas;
    };
    // Set up by hand, not with Program, because the template has to create a WheelFrame.
    TestApp app;
    app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        kFrameId, [] { return std::make_unique<TestDoc>(); }, [] { return std::make_unique<WheelFrame>(); },
        [] { return std::make_unique<TestView>(); }));
    app.OnFileNew();
    auto* frame = static_cast<WheelFrame*>(app.GetDocTemplate()->GetFrame());
    // The turn sits in the high word as a signed 16-bit value: -120 is stored as 0xFF88 and read
    // back as -120. The message goes to the view, and the frame must receive it exactly once.
    plat::DispatchQueuedMessage(frame->GetActiveView()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA),
                                0);
    EXPECT_EQ(frame->deltas, std::vector<int>{-WHEEL_DELTA});
    const RECT work = plat::GetDesktopWorkArea();
    EXPECT_GT(work.right - work.left, 0);
}

TEST(FrameTest, CloseBoxIsASystemCommandTheFrameMayRefuse) {
    class AskingFrame : public TestFrame {
    public:
        // Not calling the base class is how the frame refuses: the close command then ends here
        // and the window stays.
        void OnSysCommand(UINT id, LPARAM l) override {
            ++asked;
            if (allow) CFrameWnd::OnSysCommand(id, l);
        }
        BOOL DestroyWindow() override {
            // Still a window here: its bars can be asked where they stand.
            savedWhileAlive = IsWindow(m_hWnd) != FALSE;
            return CFrameWnd::DestroyWindow();
        }
        int asked = 0;
        bool allow = false;
        bool savedWhileAlive = false;
    };
    // Lives on the stack and is read after closing, so closing may clear m_hWnd but must not
    // delete the object.
    AskingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kFrameId));
    frame.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(frame.asked, 1);
    EXPECT_TRUE(IsWindow(frame.m_hWnd));
    frame.allow = true;
    frame.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(frame.m_hWnd, nullptr);
    EXPECT_TRUE(frame.savedWhileAlive);
}

TEST(FrameTest, ToolbarArtworkShowsPerButtonAndGraysWhenDisabled) {
    Program p;
    CToolBar art;
    ASSERT_TRUE(art.Create(p.frame));
    ASSERT_TRUE(art.LoadToolBar(kArtId));
    EXPECT_EQ(art.GetButton(0).image, 0);
    EXPECT_EQ(art.GetButton(2).image, 1);
    // Both commands have handlers, so this round leaves the buttons enabled and their images in
    // colour for the first picture.
    p.frame->UpdateCmdUIs();
    CImageDC picture(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(art, picture));
    RECT a, b;
    art.GetItemRect(0, &a);
    art.GetItemRect(2, &b);
    // The images stand 4 pixels in and 3 down; the grey pixel shows the face.
    EXPECT_EQ(picture.GetPixel(a.left + 4, a.top + 3), RGB(255, 0, 0));
    EXPECT_EQ(picture.GetPixel(a.left + 5, a.top + 3), RGB(240, 240, 240));
    EXPECT_EQ(picture.GetPixel(b.left + 4, b.top + 3), RGB(0, 0, 255));
    // Set directly and not followed by UpdateCmdUIs, which would enable the button again because B
    // has a handler. The pixel that was blue must now be the gray 160.
    art.SetButtonStyle(2, art.GetButtonStyle(2) | TBBS_DISABLED);
    CImageDC disabled(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(art, disabled));
    EXPECT_EQ(disabled.GetPixel(b.left + 4, b.top + 3), RGB(160, 160, 160));
}

TEST(FrameTest, SizingKeepsTheSizeTheFrameInsistsOn) {
    class MinimumFrame : public TestFrame {
    public:
        MinimumFrame() { AddMessage(WM_SIZING, &MinimumFrame::OnSizing); }
        // LPARAM points at the proposed rectangle, which is changed in place. Moving just the
        // right and bottom edges keeps the top left corner where it is.
        LRESULT OnSizing(WPARAM, LPARAM lParam) {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (r->right - r->left < 1024) r->right = r->left + 1024;
            if (r->bottom - r->top < 768) r->bottom = r->top + 768;
            return TRUE;
        }
    };
    MinimumFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kFrameId));
    // The width of 900 is below the minimum and grows to 1024; the height of 800 is already above
    // 768 and stays.
    plat::ResizeAsUser(frame, 900, 800);
    RECT client;
    frame.GetClientRect(&client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 800);
}

TEST(FrameTest, RubberBandGivesTheDraggedRectangleInvertedOrNot) {
    Program p;
    // The view is painted before this picture is taken, so that a difference at the end can come
    // from the band and not from a late first paint.
    CImageDC before(1, 1);
    p.view->UpdateWindow();
    ASSERT_TRUE(plat::CopyWindowPicture(*p.view, before));
    CRectTracker tracker;
    {
        // Ends the drag 30 pixels left of and 20 below its start, so (50, 40) leads to (20, 60).
        // With inversion allowed, left 50 and right 20 stay as dragged; without it they are
        // swapped into order.
        plat::ScopedTrackerResponder responder([](POINT start, POINT* end) {
            *end = POINT{start.x - 30, start.y + 20};
            return true;
        });
        ASSERT_TRUE(tracker.TrackRubberBand(p.view, POINT{50, 40}, TRUE));
        EXPECT_EQ(tracker.m_rect.left, 50);
        EXPECT_EQ(tracker.m_rect.right, 20);
        EXPECT_EQ(tracker.m_rect.bottom, 60);
        ASSERT_TRUE(tracker.TrackRubberBand(p.view, POINT{50, 40}, FALSE));
        EXPECT_EQ(tracker.m_rect.left, 20);
        EXPECT_EQ(tracker.m_rect.right, 50);
    }
    {
        plat::ScopedTrackerResponder still([](POINT start, POINT* end) {
            *end = start;
            return true;
        });
        // A drag that ends where it began encloses nothing and counts as no selection.
        EXPECT_FALSE(tracker.TrackRubberBand(p.view, POINT{5, 5}));
        plat::ScopedTrackerResponder escape([](POINT, POINT* end) {
            *end = POINT{90, 90};
            return false;
        });
        // Cancelling outweighs the distance: the end point is 85 pixels away on both axes, but the
        // responder returned false.
        EXPECT_FALSE(tracker.TrackRubberBand(p.view, POINT{5, 5}));
    }
    // The band leaves nothing on the view's picture.
    CImageDC after(1, 1);
    ASSERT_TRUE(plat::CopyWindowPicture(*p.view, after));
    EXPECT_EQ(after.CountDifferentPixels(before, 0), 0);
}

TEST(FrameTest, RecentFilesAreKeptInTheProfileAndListedInTheFileMenu) {
    mvxtest::TempDir dir;
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards oldConfig is
    // used just to tell whether the variable was set at all.
    const std::string saved = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    {
        // The inner scope ends the application before the environment is put back, so its whole
        // life is spent with the temporary profile folder.
        Program p;
        p.app.SetRegistryKey("Local AppWizard-Generated Applications");
        p.app.LoadStdProfileSettings(4);
        EXPECT_TRUE(p.app.GetRecentFiles().empty());
        // Five files go into a list of four, newest first: after e is opened the list holds e, d,
        // c, b, and a has dropped out.
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            const std::string path = dir.path() + "/" + name + ".MXD";
            ASSERT_TRUE(mvxtest::WriteBytes(path, "x"));
            ASSERT_NE(p.app.OpenDocumentFile(path.c_str()), nullptr);
        }
        ASSERT_EQ(p.app.GetRecentFiles().size(), 4u);
        EXPECT_EQ(p.app.GetRecentFiles().front(), dir.path() + "/e.MXD");
        EXPECT_EQ(p.app.GetRecentFiles().back(), dir.path() + "/b.MXD");

        CMenu* file = p.frame->GetMenu()->GetSubMenu(0);
        // Opening the popup replaces the placeholder with the current list. The fourth entry has
        // the first id plus 3, and its text starts with the mnemonic digit 4.
        p.frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
        std::string text;
        file->GetMenuString(ID_FILE_MRU_FILE1 + 3, text, MF_BYCOMMAND);
        EXPECT_EQ(text, "&4 " + dir.path() + "/b.MXD");
        EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1 + 3, MF_BYCOMMAND) & MF_GRAYED, 0u);

        // Read back from the profile; a file that no longer opens leaves the list.
        p.app.LoadStdProfileSettings(4);
        ASSERT_EQ(p.app.GetRecentFiles().size(), 4u);
        plat::DeleteFile(dir.path() + "/b.MXD");
        // Choosing the entry of the deleted file fails to open it and removes it. With three
        // entries left, the fourth id is gone from the menu after its next update.
        p.frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1 + 3, 0), 0);
        EXPECT_EQ(p.app.GetRecentFiles().size(), 3u);
        p.frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
        EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1 + 3, MF_BYCOMMAND), kMenuError);
    }
    if (oldConfig) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(FrameTest, BarThatOutlivesItsFrameLetsGoOfIt) {
    // Declared outside the frame's scope so that the frame is destroyed first. The bar must then
    // drop its pointer to the frame, and a click has nowhere to send its command.
    CToolBar bar;
    {
        CFrameWnd frame;
        ASSERT_TRUE(frame.LoadFrame(kFrameId));
        ASSERT_TRUE(bar.Create(&frame));
        ASSERT_TRUE(bar.LoadToolBar(kBarId));
    }
    EXPECT_EQ(bar.GetDockingFrame(), nullptr);
    EXPECT_FALSE(bar.ClickButton(kCmdA));
    // Messages still queued for the destroyed frame or for the bar must be harmless when they are
    // delivered.
    plat::PumpMessages();
}

}  // namespace

// The program's boxes must reach the user as dialogs, not only the error stream.
TEST(FrameTest, RunningTheApplicationInstallsTheDialogMessageBoxes) {
    class QuickApp : public CWinApp {
    public:
        // Returns at once instead of running a message loop; the 7 shows that RunWinApp passes
        // this result through.
        int Run() override { return 7; }
    } app;
    // Clears the service first, so that a non-null one found afterwards must have been installed
    // by RunWinApp. The final call both reads that service and puts the earlier one back.
    plat::MessageBoxService* before = plat::SetMessageBoxService(nullptr);
    char name[] = "marovex";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(plat::RunWinApp(app, 1, argv), 7);
    EXPECT_NE(plat::SetMessageBoxService(before), nullptr);
}
