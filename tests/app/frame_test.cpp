/*
 * Starts the program with its main frame and checks what the frame does with commands, window
 * messages, scroll codes and state flags. Most fixtures build on one that runs InitInstance,
 * borrows the frame pointer and closes both again; tests then set state flags on data manager 0,
 * put fake or small real graphs into view set 0, and call the frame or send it a message. What
 * reached the graphs is read back from the notices and times they record, and the rest from the
 * bars, menus, title and message boxes. Posted messages arrive only after PumpMessages, while sent
 * ones are handled before the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/time_slider.h"
#include "app/view_kind.h"
#include "app_fixture.h"
#include "data/condition/condition_records.h"
#include "fake_view_graph.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "graph/timeseries/bar_graph.h"
#include "graph/timeseries/main_ty_graph.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/cursor.h"
#include "platform/gui/menu.h"
#include "platform/gui/resources.h"
#include "platform/gui/win_app.h"
#include "platform/qt/wnd_impl.h"
#include "support/temp_dir.h"

namespace {

// The program as it starts: the application with its main frame shown.
class MainFrameTest : public AppTest {
protected:
    // A constructor cannot use the ASSERT macros, since they return from the function, so a failed
    // start is only recorded here. That is why the tests or their SetUp begin by asserting that
    // frame is not null.
    MainFrameTest() {
        EXPECT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
    }
    // The window goes before ExitInstance, while the application that made it is still running.
    // The null check covers a start that failed before there was a frame.
    ~MainFrameTest() override {
        if (frame != nullptr) frame->DestroyWindow();
        app.ExitInstance();
    }
    // View set 0 takes ownership, so the returned pointer is good only until that view is deleted.
    // The view reports into seen, which lets a test compare the notices of several views in the
    // order they came.
    FakeViewGraph* AddView(int type, const char* name = "v", BYTE flags = 0x01) {
        auto view = std::make_unique<FakeViewGraph>(&seen, type, name, flags);
        FakeViewGraph* raw = view.get();
        app.viewSets[0].AddView(std::move(view));
        return raw;
    }
    // Runs a command's update as the menus do; 1 enabled, 0 disabled.
    int Update(int id) {
        // The answer is what the application's update handler leaves in m_bEnabled. The handler
        // may also change the menus, and the view menu test below calls this for that effect as
        // much as for the result.
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        app.OnUpdateCommandUI(&ui);
        return ui.m_bEnabled ? 1 : 0;
    }
    std::vector<std::string> ComboTexts(const CComboBox& combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo.GetCount(); ++i) texts.push_back(combo.GetLBText(i));
        return texts;
    }

    CExtApp app;
    CMvxMainFrame* frame = nullptr;
    // Shared by the views AddView makes, each of which holds a pointer to it. It is not cleared
    // between steps, so a comparison covers the whole test so far.
    std::vector<SeenNotice> seen;
};

// One entry for each button in bar order, separators included, so two results for the same bar can
// be compared as whole vectors.
std::vector<UINT> ButtonStyles(const CToolBar& bar) {
    std::vector<UINT> styles;
    for (int i = 0; i < bar.GetCount(); ++i) styles.push_back(bar.GetButtonStyle(i));
    return styles;
}

// Keeps each tool bar's button styles as its first paint draws them.
class FirstPaintStyles : public QObject {
public:
    // Keyed by the bar's address and written once for each bar; a bar that was never painted has
    // no entry.
    std::map<const CToolBar*, std::vector<UINT>> styles;

protected:
    // An application-wide filter sees an event before its widget does, so the styles read here are
    // those the paint is about to use. The cast to QWidget holds only after the isWidgetType
    // check, and a widget that belongs to no tool bar gives a null bar. Returning false on each
    // path lets the paint go on as usual.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        const auto* bar =
            dynamic_cast<const CToolBar*>(plat::gui_detail::WindowOfWidget(static_cast<QWidget*>(object)));
        // Only the first paint counts. Overwriting the entry on a later paint would store states
        // already put right by an update, and a wrong first paint would go unnoticed.
        if (bar != nullptr && !styles.contains(bar)) styles[bar] = ButtonStyles(*bar);
        return false;
    }
};

// The program started with the first paints watched from before its window is made.
class FirstPaintTest : public AppTest {
protected:
    // The order matters: qApp exists only once the GUI application does, and the filter has to be
    // in place before InitInstance, because the window may be painted as soon as it is shown.
    FirstPaintTest() {
        plat::EnsureGuiApplication();
        qApp->installEventFilter(&painted);
        EXPECT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
    }
    // The filter comes off before the window is torn down. The member order helps too: painted is
    // declared before app and so outlives it.
    ~FirstPaintTest() override {
        qApp->removeEventFilter(&painted);
        if (frame != nullptr) frame->DestroyWindow();
        app.ExitInstance();
    }
    FirstPaintStyles painted;
    CExtApp app;
    CMvxMainFrame* frame = nullptr;
};

TEST_F(FirstPaintTest, EveryShownBarFirstPaintsItsButtonsInTheStatesTheirUpdatesGive) {
    ASSERT_NE(frame, nullptr);
    // Pumping delivers the first paints, and the update after it brings each button to the state
    // its handler gives. If the bars had been painted with other states, the stored styles would
    // differ from those read after the update.
    plat::PumpMessages();
    frame->UpdateCmdUIs();
    int shown = 0, disabled = 0;
    for (const ToolBarLayoutRow& row : app.toolBarLayout) {
        const auto* bar = dynamic_cast<const CToolBar*>(row.bar);
        // The cast gives null both for a row without a bar and for a bar that is not a tool bar;
        // hidden bars are skipped because they have no first paint to compare.
        if (bar == nullptr || !bar->IsWindowVisible()) continue;
        SCOPED_TRACE(row.toggleCommand);
        ++shown;
        const auto first = painted.styles.find(bar);
        ASSERT_NE(first, painted.styles.end());
        EXPECT_EQ(first->second, ButtonStyles(*bar));
        // Each comparison adds 0 or 1, so this counts the disabled buttons over the shown bars.
        for (const UINT style : first->second) disabled += (style & TBBS_DISABLED) != 0;
    }
    EXPECT_EQ(shown, 8);
    // With nothing open most commands are off, so the states are not the bars' defaults.
    EXPECT_GT(disabled, 0);
}

// The application answers every program command that nothing in front of it takes with the
// not-available box; of the menus' and bars' commands only the batch strip print is left to it.
TEST_F(MainFrameTest, OnlyTheBatchStripPrintOfTheMenusAndBarsEndsInTheNotAvailableBox) {
    ASSERT_NE(frame, nullptr);
    std::vector<UINT> ids;
    // A lambda cannot name itself, so it is handed in as its own first argument to walk the
    // submenus. An entry that opens a submenu is followed and not collected, and an id of 0, as a
    // separator has, is left out.
    const auto addItems = [&](const auto& self, const CMenu* menu) -> void {
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            if (const CMenu* sub = menu->GetSubMenu(i))
                self(self, sub);
            else if (const UINT id = menu->GetMenuItemID(i); id != 0)
                ids.push_back(id);
        }
    };
    // The main menu with the items added once the window is up, and the graph context menu as
    // the view opens it.
    ASSERT_NE(frame->GetMenu(), nullptr);
    addItems(addItems, frame->GetMenu());
    CMenu context;
    ASSERT_TRUE(context.LoadMenu(kIdGraphContextMenu));
    ASSERT_NE(context.GetSubMenu(0), nullptr);
    app.AddPopupItems(context.GetSubMenu(0));
    addItems(addItems, &context);
    // The bars' buttons, but for those that stand for a control of their bar (the controls'
    // placeholders are separators, the time slider keeps a button of its id).
    const CToolBar* bars[] = {&frame->m_wndMainBar,     &frame->m_wndTimeBar,   &frame->m_wndFileBar,
                              &frame->m_wndGroupBar,    &frame->m_wndOutputBar, &frame->m_wndViewBar,
                              &frame->m_wndViewEditBar, &frame->m_wndScaleBar,  &frame->m_wndMoBar,
                              &frame->m_wndEventBar};
    for (const CToolBar* bar : bars)
        for (int i = 0; i < bar->GetCount(); ++i) {
            const UINT id = bar->GetItemID(i);
            if ((bar->GetButtonStyle(i) & TBBS_SEPARATOR) == 0 &&
                bar->GetDlgItem(static_cast<int>(id)) == nullptr)
                ids.push_back(id);
        }
    std::vector<UINT> leftToTheApp;
    for (const UINT id : ids) {
        // Ids outside the program's command range, apart from ID_FILE_OPEN, do not count here even
        // when nothing takes them.
        const bool reachesTheBox =
            (id >= kFirstProgramCommand && id <= kLastProgramCommand) || id == ID_FILE_OPEN;
        CView* view = frame->GetActiveView();
        // The view is asked first, then the frame as a plain window. The qualified call bypasses
        // the frame's own routing, which in this kind of framework goes on to the application and
        // would make commands look taken that are really left to it.
        const bool taken = (view != nullptr && view->OnCmdMsg(id, CN_COMMAND_PROBE, nullptr)) ||
                           frame->CWnd::OnCmdMsg(id, CN_COMMAND_PROBE, nullptr);
        // A command can stand both in a menu and on a bar, so it is listed once; a second entry
        // would break the comparison with the single expected id.
        if (reachesTheBox && !taken &&
            std::find(leftToTheApp.begin(), leftToTheApp.end(), id) == leftToTheApp.end())
            leftToTheApp.push_back(id);
    }
    EXPECT_EQ(leftToTheApp, std::vector<UINT>{kCmdBatchLongPrint});
}

TEST_F(MainFrameTest, TheWindowIsNeverSmallerThan1024By768AndTheRightAndBottomEdgesGiveWay) {
    ASSERT_NE(frame, nullptr);
    plat::ResizeAsUser(*frame, 800, 600);
    RECT window{};
    frame->GetWindowRect(&window);
    EXPECT_GE(window.right - window.left, 1024);
    EXPECT_GE(window.bottom - window.top, 768);
    // Dragging the left edge of a 1024-wide window further right moves the right edge instead.
    RECT proposed{300, 50, 1224, 818};
    // The handler corrects the rectangle in place through the pointer. The proposal is 1224 - 300
    // = 924 wide, 100 short of 1024, so the right edge moves from 1224 to 1324 while the dragged
    // left edge stays at 300. The height, 818 - 50 = 768, is already enough and the bottom stays.
    frame->SendMessage(WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.left, 300);
    EXPECT_EQ(proposed.right, 1324);
    EXPECT_EQ(proposed.bottom, 818);
}

TEST_F(MainFrameTest, At1024PixelsEveryShownBarLiesInsideTheWindowAndNoneOverlaps) {
    ASSERT_NE(frame, nullptr);
    RECT client{};
    frame->GetClientRect(&client);
    // The check is meant for the narrowest window, so the test stops here if the frame did not
    // start at that width.
    ASSERT_EQ(client.right, 1024);
    std::vector<RECT> shown;
    for (const ToolBarLayoutRow& row : app.toolBarLayout) {
        if (row.bar == nullptr || !row.bar->IsWindowVisible()) continue;
        RECT r{};
        row.bar->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, and the limits 0 and client.right are in
        // the frame's client area.
        frame->ScreenToClient(&r);
        SCOPED_TRACE(row.toggleCommand);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, client.right);
        // Each bar is compared with those before it, so each pair is checked once. The comparisons
        // are strict: bars from 0 to 200 and from 200 to 400 touch without overlapping, since 200
        // < 200 is false.
        for (const RECT& other : shown)
            EXPECT_FALSE(r.left < other.right && other.left < r.right && r.top < other.bottom &&
                         other.top < r.bottom);
        shown.push_back(r);
    }
    EXPECT_EQ(shown.size(), 8u);  // all but the analog-output bar
}

TEST_F(MainFrameTest, TheBarsCarryTheirControlsAtThePlaceholdersInTheBarFont) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_wndStatusBar.GetCount(), 3);
    // Where a control has to lie: dx pixels to the right of its placeholder's left edge and width
    // pixels wide. The last two fields are the states expected right after the start, with nothing
    // open.
    struct Placed {
        CWnd* control;
        CToolBar* bar;
        UINT placeholder;
        int dx, width;
        bool visible, enabled;
    };
    // Two placeholders carry two controls. At 32845 the time text takes 0 to 70 and the slider
    // starts at 72, so they stand side by side. At 32857 the file name and the file combo have the
    // same place and size, and just one of them is visible at a time.
    const Placed placed[] = {
        {&frame->m_wndTimeBar.timeText, &frame->m_wndTimeBar, 32845, 0, 70, true, true},
        {&frame->m_wndTimeBar.slider, &frame->m_wndTimeBar, 32845, 72, 200, true, true},
        {&frame->m_wndFileBar.triggerText, &frame->m_wndFileBar, 32856, 2, 45, true, true},
        {&frame->m_wndFileBar.fileNameText, &frame->m_wndFileBar, 32857, 2, 195, true, true},
        {&frame->m_wndFileBar.fileCombo, &frame->m_wndFileBar, 32857, 2, 195, false, true},
        {&frame->m_wndGroupBar.groupCombo, &frame->m_wndGroupBar, 32870, 2, 115, true, false},
        {&frame->m_wndViewBar.viewCombo, &frame->m_wndViewBar, 32918, 2, 115, true, false},
        {&frame->m_wndViewEditBar.splitCombo, &frame->m_wndViewEditBar, 32919, 2, 115, true, false},
        {&frame->m_wndViewEditBar.graphCombo, &frame->m_wndViewEditBar, 32920, 2, 140, true, false},
        {&frame->m_wndOutputBar.modeLabel, &frame->m_wndOutputBar, 32932, 2, 65, false, true},
        {&frame->m_wndOutputBar.timeEdit, &frame->m_wndOutputBar, 32941, 2, 85, false, true},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.control->GetDlgCtrlID());
        // The index is used for the style and the rectangle below, so a bar without the
        // placeholder has to end the test here.
        const int index = p.bar->CommandToIndex(p.placeholder);
        ASSERT_GE(index, 0);
        EXPECT_EQ(p.bar->GetButtonStyle(index) & TBBS_SEPARATOR, TBBS_SEPARATOR);
        RECT item{}, control{};
        // GetItemRect answers in the bar's client coordinates and GetWindowRect in screen
        // coordinates, so the control's rectangle is converted before the left edges are compared.
        p.bar->GetItemRect(index, &item);
        p.control->GetWindowRect(&control);
        p.bar->ScreenToClient(&control);
        EXPECT_EQ(control.left, item.left + p.dx);
        EXPECT_EQ(control.right - control.left, p.width);
        // A hidden bar hides its controls with it; their own state is what counts here.
        if (p.bar != &frame->m_wndOutputBar) {
            EXPECT_EQ(p.control->IsWindowVisible() != 0, p.visible);
        }
        EXPECT_EQ(p.control->IsWindowEnabled() != 0, p.enabled);
        // Compares pointers: the control has to use the frame's own font object, not merely one
        // that looks alike.
        EXPECT_EQ(p.control->GetFont(), &frame->m_fontBar);
    }
    EXPECT_EQ(frame->m_wndTimeBar.timeText.GetText(), "0:00:00");
    EXPECT_EQ(frame->m_wndTimeBar.slider.GetRangeMax(), 100);
    EXPECT_EQ(frame->m_wndOutputBar.modeCombo.GetCount(), 2);
    EXPECT_EQ(frame->m_wndOutputBar.modeCombo.GetCurSel(), 0);
    EXPECT_FALSE(frame->m_wndOutputBar.IsWindowVisible());
    EXPECT_EQ(std::string(frame->m_fontBar.GetLogFont().lfFaceName), "ＭＳ Ｐゴシック");
    EXPECT_EQ(frame->m_fontBarBold.GetLogFont().lfWeight, 700);
    // Showing the output bar opens it in event mode with the first event chosen; while no
    // analog output runs the relayout's bar checks hide it again.
    frame->m_wndOutputBar.modeCombo.SetCurSel(1);
    // The mode was just set to entry 1, so finding entry 0 afterwards shows that opening the bar
    // resets the choice.
    frame->ShowOutputBar(TRUE);
    EXPECT_EQ(frame->m_wndOutputBar.modeCombo.GetCurSel(), 0);
    EXPECT_EQ(frame->m_wndOutputBar.eventCombo.GetCurSel(), 0);
    EXPECT_FALSE(frame->m_wndOutputBar.IsWindowVisible());
}

TEST_F(MainFrameTest, TheMenuBarHidesAndComesBackOnceEachWay) {
    ASSERT_NE(frame, nullptr);
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The same message switches both ways: here it hides the menu bar and the status bar with it,
    // and sent again below it brings both back.
    frame->SendMessage(0x41A);
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_FALSE(frame->m_wndStatusBar.IsWindowVisible());
    // A second hide must not replace the remembered menu with the null the frame has now. If it
    // did, the next switch could not give back the same menu pointer.
    frame->ShowMenuBar(FALSE);  // already hidden
    EXPECT_TRUE(frame->IsMenuBarHidden());
    frame->SendMessage(0x41A);
    EXPECT_EQ(frame->GetMenu(), menu);
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
    frame->ShowMenuBar(TRUE);
    EXPECT_EQ(frame->GetMenu(), menu);
}

// One scroll: the bar's state before it, the scroll code and thumb position, and the state
// expected after it. Here time counts from the start of the range, while posted is the value the
// view receives; it is compared only when posts is true.
struct ScrollCase {
    const char* what;
    double time, rangeFrom, rangeTo, step;
    int lastPosition;
    UINT code;
    int pos;
    double expectTime;
    int expectPosition;
    bool posts;
    double posted;
};

TEST_F(MainFrameTest, TheTimeSliderFollowsItsScrollCodesAndPostsTheTimeByValue) {
    ASSERT_NE(frame, nullptr);
    // The fake view keeps each time it is given, so its list shows both whether a time was posted
    // and which one.
    FakeViewGraph* view = AddView(kViewMainTy);
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateDataOpen);
    CTimeToolBar& bar = frame->m_wndTimeBar;
    // A time is posted when the position differs from lastPosition: "page left to the start" moves
    // the time from 1.0 to 0.0 but stays at position 0 and posts nothing. The posted value is
    // mapped onto the range: position 5 at step 0.5 is 2.5, which on the range from 10 down to 0
    // becomes 10 - 2.5 = 7.5, and 50 on the range from 100 to 200 becomes 150. With a time of 1.24
    // and a step of 0.5, 2.48 steps give position 2 and the time itself is kept.
    const ScrollCase cases[] = {
        {"page left to the start", 1.0, 0, 0, 1.0, 0, SB_PAGELEFT, 0, 0.0, 0, false, 0},
        {"bottom", 3.0, 0, 0, 1.0, 3, SB_BOTTOM, 0, 10.0, 10, true, 10.0},
        {"bottom again", 10.0, 0, 0, 1.0, 10, SB_BOTTOM, 0, 10.0, 10, false, 0},
        {"backward range", 0.0, 10.0, 0.0, 0.5, 0, SB_THUMBPOSITION, 5, 2.5, 5, true, 7.5},
        {"forward range", 0.0, 100.0, 200.0, 10.0, 0, SB_THUMBPOSITION, 5, 50.0, 5, true, 150.0},
        {"half-step rounding", 1.24, 0, 0, 0.5, 0, SB_ENDSCROLL, 0, 1.24, 2, true, 1.24},
        {"line right", 2.0, 0, 0, 1.0, 2, SB_LINERIGHT, 0, 3.0, 3, true, 3.0},
        {"beyond the end", 9.5, 0, 0, 1.0, 9, SB_PAGERIGHT, 0, 10.0, 10, true, 10.0},
        {"top", 4.0, 0, 0, 1.0, 4, SB_TOP, 0, 0.0, 0, true, 0.0},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        bar.maxPosition = 10;
        bar.time = c.time;
        bar.rangeFrom = c.rangeFrom;
        bar.rangeTo = c.rangeTo;
        bar.step = c.step;
        bar.lastPosition = c.lastPosition;
        // The view collects times over the whole test, so the list is emptied to show this case's
        // post alone.
        view->times.clear();
        bar.OnSliderScroll(c.code, c.pos);
        EXPECT_DOUBLE_EQ(bar.time, c.expectTime);
        EXPECT_EQ(bar.position, c.expectPosition);
        EXPECT_EQ(bar.lastPosition, c.expectPosition);
        // The scroll only queues the time; the view gets it when the queue is worked off.
        plat::PumpMessages();
        EXPECT_EQ(view->times, c.posts ? std::vector<double>{c.posted} : std::vector<double>{});
    }
    // Two posts queued before the frame handles them keep their own times.
    view->times.clear();
    bar.step = 1.0;
    bar.rangeFrom = bar.rangeTo = 0.0;
    bar.lastPosition = 0;
    // Both scrolls run before any message is handled. If the message had the frame read the bar's
    // time on arrival, the view would get 6.0 twice instead of 4.0 and 6.0.
    bar.OnSliderScroll(SB_THUMBPOSITION, 4);
    bar.OnSliderScroll(SB_THUMBPOSITION, 6);
    plat::PumpMessages();
    EXPECT_EQ(view->times, (std::vector<double>{4.0, 6.0}));
}

TEST_F(MainFrameTest, ADraggedThumbWaitsForTheReleaseOnlyOnTheSlowViewsOfOpenData) {
    ASSERT_NE(frame, nullptr);
    CTimeToolBar& bar = frame->m_wndTimeBar;
    // The same FFT-3D view waits with kStateDataOpen alone and not once kStateConditionOpen is set
    // too, so both the view type and the exact state decide.
    struct Case {
        int viewType;
        int state;
        bool waits;
    };
    for (const Case& c :
         {Case{kViewFft3D, kStateDataOpen, true}, Case{kViewCrTrack3D, kStateDataOpen, true},
          Case{kViewCbTrack3D, kStateDataOpen, true}, Case{kViewFreqTrack3D, kStateDataOpen, false},
          Case{kViewFft3D, kStateDataOpen | kStateConditionOpen, false},
          Case{kViewMainTy, kStateDataOpen, false}, Case{kViewMulti, kStateDataOpen, false}}) {
        SCOPED_TRACE(c.viewType);
        app.viewSets[0].DeleteView(0);
        AddView(c.viewType);
        app.viewSets[0].SetCurrentView(0);
        app.dataManagers[0].SetStateFlags(c.state);
        bar.maxPosition = 10;
        bar.step = 1.0;
        bar.time = 0.0;
        bar.lastPosition = 0;
        bar.OnSliderScroll(SB_THUMBTRACK, 5);
        // While the thumb is dragged a waiting view leaves the position at 0, and the others
        // follow to 5 at once. The release below brings both kinds to 5.
        EXPECT_EQ(bar.position, c.waits ? 0 : 5);
        bar.OnSliderScroll(SB_THUMBPOSITION, 5);
        EXPECT_EQ(bar.position, 5);
    }
}

TEST(TimeSliderScale, WholeDataAndAnalysisRangeGiveTheirPositionsAndSteps) {
    CTimeToolBar bar;
    // 10 s at 1 kHz; then 100 s, more than 32000 positions.
    ApplyWholeDataScale(bar, 10000.0, 1000.0, 4.0);
    // 10000 ms at 1 ms a sample gives 10000 steps and one position more. The line step is the last
    // argument, the page step five times that, and the Shift step one sample.
    EXPECT_EQ(bar.maxPosition, 10001);
    EXPECT_DOUBLE_EQ(bar.step, 1.0);
    EXPECT_DOUBLE_EQ(bar.lineStep, 4.0);
    EXPECT_DOUBLE_EQ(bar.pageStep, 20.0);
    EXPECT_DOUBLE_EQ(bar.shiftLineStep, 1.0);
    ApplyWholeDataScale(bar, 100000.0, 1000.0, 1.0);
    // 100000 samples exceed the 32000 positions allowed, so the count is capped and each position
    // stands for 100000 / 32000 = 3.125 ms.
    EXPECT_EQ(bar.maxPosition, 32000);
    EXPECT_DOUBLE_EQ(bar.step, 100000.0 / 32000.0);
    ApplyWholeDataScale(bar, 50.0, 0.0, 1.0);  // no rate: one position per millisecond
    EXPECT_EQ(bar.maxPosition, 51);
    EXPECT_DOUBLE_EQ(bar.shiftLineStep, 1.0);

    SliderSource range;
    range.analysisRange = true;
    range.step = 20.0;
    range.rangeStart = 105.0;
    range.rangeEnd = 510.0;
    range.frameCount = 7;
    ApplyRangeScale(bar, range);
    // The start 105 goes back to a multiple of the step, 100, and the end goes past 510 to 520.
    // That is 420 / 20 = 21 steps and so 22 positions. The page step is 60, three steps of 20,
    // which is half of the 7 frames rounded down.
    EXPECT_DOUBLE_EQ(bar.rangeFrom, 100.0);
    EXPECT_DOUBLE_EQ(bar.rangeTo, 520.0);
    EXPECT_EQ(bar.maxPosition, 22);
    EXPECT_DOUBLE_EQ(bar.pageStep, 60.0);
    // Positions count from the range's start, so the last one reaches past its end.
    PlaceAtSourcePosition(bar, 250.0);
    // 250 lies (250 - 100) / 20 = 7.5 steps into the range and falls back to position 7, whose
    // time is 7 * 20 = 140 from the start. One frame on is 160, and StepFrame returns it as a
    // value of the range: 100 + 160 = 260.
    EXPECT_EQ(bar.position, 7);
    EXPECT_DOUBLE_EQ(bar.time, 140.0);
    EXPECT_DOUBLE_EQ(StepFrame(bar, 1), 260.0);
    bar.time = bar.maxPosition * bar.step;
    EXPECT_GE(StepFrame(bar, 1), 510.0);
    // At the start a step back has nowhere to go, so the answer stays the range's start, 100, and
    // does not drop to 80.
    bar.time = 0.0;
    EXPECT_DOUBLE_EQ(StepFrame(bar, -1), 100.0);
    // A range that runs backwards counts its positions from its start too.
    range.rangeStart = 500.0;
    range.rangeEnd = 100.0;
    ApplyRangeScale(bar, range);
    EXPECT_DOUBLE_EQ(bar.rangeFrom, 500.0);
    EXPECT_DOUBLE_EQ(bar.rangeTo, 80.0);
    // On the falling range 400 is 500 - 400 = 100 from the start, and one more step of 20 makes
    // 120, which maps to 500 - 120 = 380.
    PlaceAtSourcePosition(bar, 400.0);
    EXPECT_DOUBLE_EQ(bar.time, 100.0);
    EXPECT_DOUBLE_EQ(StepFrame(bar, 1), 380.0);
    // A graph's time far outside any data still gives a position.
    ApplyWholeDataScale(bar, 50.0, 0.0, 1.0);
    PlaceAtSourcePosition(bar, 1e300);
    // The position is limited to what an int holds, not to maxPosition. Converting such a double
    // to int without a limit is undefined in C++, and so is converting a NaN, which has to give 0.
    EXPECT_EQ(bar.position, std::numeric_limits<int>::max());
    PlaceAtSourcePosition(bar, std::nan(""));
    EXPECT_EQ(bar.position, 0);
}

// A pane that hands the slider what its graph kind would.
class SliderPane : public CGraph2D, public CGraphSettingsBlocks {
public:
    SliderPane(int type, double position, double step)
        : CGraph2D(1, 0, type, 0, nullptr), p(position), s(step) {}
    // The span looks straight into the member vector, so it stays valid as long as the pane lives
    // and the vector keeps its size.
    std::span<BYTE> GetSettingsRecord() override { return record; }
    double GetTimePosition() override { return p; }
    double GetTimeStep() override { return s; }
    // The three results are filled in even when the answer is false. A caller that ignored the
    // answer would therefore pick up these values, which the case of an unlisted pane kind below
    // would show.
    bool GetAnalysisRange(double* start, double* end, int* frameCount) override {
        *start = from;
        *end = to;
        *frameCount = frames;
        return hasRange;
    }
    double p, s;
    bool hasRange = false;
    double from = 0.0, to = 0.0;
    int frames = 0;
    // As long as the larger of the spectrum and correlation records; channel id 0 is not a
    // channel of the data, so the frame steps of those panes are 1 ms.
    std::vector<BYTE> record = std::vector<BYTE>(kCorrSettingsSize, 0);
};

class TimeSliderInputTest : public MainFrameTest {
protected:
    void SetUp() override {
        ASSERT_NE(frame, nullptr);
        // A condition sampled at 500 Hz: 2 ms a sample.
        ChanInfo info;
        InitChanInfo(info);
        info.samplingRate = 500.0f;
        app.dataManagers[0].AddChanInfo(info);
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    }
    // The set is emptied first, so the new view has index 0 and can be made current by that
    // number.
    void ShowView(int viewType, double p, double s, bool range = false, double from = 0, double to = 0,
                  int frames = 0) {
        ClearViews();
        FakeViewGraph* view = AddView(viewType);
        view->timePosition = p;
        view->timeStep = s;
        view->hasRange = range;
        view->rangeStart = from;
        view->rangeEnd = to;
        view->frames = frames;
        app.viewSets[0].SetCurrentView(0);
    }
    // The multi view takes over the pane and the view set the multi view, so the raw pointer is
    // taken first. It stays usable until the next ShowView or ShowPane clears the set. The pane is
    // held as a CGraph2D pointer because AddPane is handed that variable itself.
    SliderPane* ShowPane(int paneType, double p, double s) {
        ClearViews();
        auto multi = std::make_unique<CMultiView>("multi", 0, 0, nullptr);
        std::unique_ptr<CGraph2D> pane = std::make_unique<SliderPane>(paneType, p, s);
        auto* raw = static_cast<SliderPane*>(pane.get());
        multi->AddPane(pane);
        multi->SetSelectedIndex(0);
        app.viewSets[0].AddView(std::move(multi));
        app.viewSets[0].SetCurrentView(0);
        return raw;
    }
    void ClearViews() {
        while (app.viewSets[0].GetViewCount() > 0) app.viewSets[0].DeleteView(0);
    }
    // The view kind is worked out from the view set just as it stands, so a test has to show its
    // view or pane before it asks.
    SliderSource Source() {
        return frame->GetSliderSource(GetViewKind(app.viewSets[0]), app.viewSets[0].GetCurrentView());
    }
};

TEST_F(TimeSliderInputTest, EachGraphKindHandsOverItsPositionStepAndRange) {
    // A paneType of -1 marks a plain view, where the field is not used. The fields p to frames are
    // what the graph answers, and those from expectP on are what the slider has to make of it.
    struct Case {
        const char* what;
        int viewType, paneType;
        double p, s;
        bool range;
        double from, to;
        int frames;
        double expectP, expectS;
        bool expectRange;
        int expectCount;
    };
    // Some kinds do not use the graph's own answers. The bar graph's step of 7 gives way to one
    // sample, 1000 / 500 Hz = 2 ms. CB-T-2D ignores its frame count of 5 and counts the range:
    // 2050 / 100 is 20 whole steps, so 21 frames. The Campbell pane keeps its 5. Kind 99 is not
    // known to the slider and gets position 0, step 1 and no range, although the pane offers one.
    const Case cases[] = {
        {"main T-Y", kViewMainTy, -1, 1500, 500, false, 0, 0, 0, 1500, 500, false, 0},
        {"bar graph: a sample period", kViewBarGraph, -1, 250, 7, false, 0, 0, 0, 250, 2.0, false, 0},
        {"FFT-3D", kViewFft3D, -1, 300, 40, false, 0, 0, 0, 300, 40, false, 0},
        {"CR-T-3D with its range", kViewCrTrack3D, -1, 200, 100, true, 100, 900, 9, 200, 100, true, 9},
        {"Freq-T-3D without a range", kViewFreqTrack3D, -1, 5, 10, false, 0, 0, 0, 5, 10, false, 0},
        {"T-Y pane", kViewMulti, kAnalysisTy, 10, 2, false, 0, 0, 0, 10, 2, false, 0},
        {"X-Y pane", kViewMulti, kAnalysisXy, 12, 4, false, 0, 0, 0, 12, 4, false, 0},
        {"FFT-2D pane: its FFT frame", kViewMulti, kAnalysisFft2D, 64, 5, false, 0, 0, 0, 64, 1.0, false, 0},
        {"coherence pane", kViewMulti, kAnalysisCoherence, 32, 5, false, 0, 0, 0, 32, 1.0, false, 0},
        {"colour contour pane", kViewMulti, kAnalysisFftContour, 128, 32, false, 0, 0, 0, 128, 32, false, 0},
        {"auto-correlation pane", kViewMulti, kAnalysisAutoCorrelation, 20, 9, false, 0, 0, 0, 20, 1.0, false,
         0},
        {"CB-T-2D: frames of the range", kViewMulti, kAnalysisCbTrack2D, 1500, 100, true, 1000, 3050, 5, 1500,
         100, true, 21},
        {"CB-T-Campbell: its frame count", kViewMulti, kAnalysisCbTrackCampbell, 1500, 100, true, 3000, 1000,
         5, 1500, 100, true, 5},
        {"Freq-T-Track", kViewMulti, kAnalysisFreqTrackRpm, 7, 1, true, 0, 50, 3, 7, 1, true, 3},
        {"a pane kind of its own", kViewMulti, 99, 7, 3, true, 0, 50, 3, 0, 1.0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.viewType == kViewMulti) {
            SliderPane* pane = ShowPane(c.paneType, c.p, c.s);
            pane->hasRange = c.range;
            pane->from = c.from;
            pane->to = c.to;
            pane->frames = c.frames;
        } else {
            ShowView(c.viewType, c.p, c.s, c.range, c.from, c.to, c.frames);
        }
        const SliderSource source = Source();
        EXPECT_DOUBLE_EQ(source.position, c.expectP);
        EXPECT_DOUBLE_EQ(source.step, c.expectS);
        EXPECT_EQ(source.analysisRange, c.expectRange);
        // Without a range the three range fields mean nothing, so they are not compared.
        if (c.expectRange) {
            EXPECT_DOUBLE_EQ(source.rangeStart, c.from);
            EXPECT_DOUBLE_EQ(source.rangeEnd, c.to);
            EXPECT_EQ(source.frameCount, c.expectCount);
        }
    }
}

TEST_F(TimeSliderInputTest, TheSliderIsScaledToTheCurrentGraph) {
    CTimeToolBar& bar = frame->m_wndTimeBar;
    // A main T-Y view steps by its division over the whole data.
    ShowView(kViewMainTy, 1500, 500);
    frame->UpdateTimeSlider();
    EXPECT_DOUBLE_EQ(bar.rangeFrom, 0.0);
    EXPECT_DOUBLE_EQ(bar.rangeTo, 0.0);
    EXPECT_DOUBLE_EQ(bar.lineStep, 500.0);
    EXPECT_DOUBLE_EQ(bar.pageStep, 2500.0);
    // One sample at the fixture's 500 Hz. The line step above is the view's division of 500, and
    // the page step five of those.
    EXPECT_DOUBLE_EQ(bar.shiftLineStep, 2.0);
    // A run-down analysed from 3000 to 1000 rpm in steps of 100: positions count from its start.
    SliderPane* pane = ShowPane(kAnalysisCbTrackCampbell, 2500, 100);
    pane->hasRange = true;
    pane->from = 3000;
    pane->to = 1000;
    pane->frames = 5;
    frame->UpdateTimeSlider();
    EXPECT_DOUBLE_EQ(bar.rangeFrom, 3000.0);
    // The end goes one step of 100 past 1000, down to 900. From 3000 that is 21 steps and so 22
    // positions; the pane's 2500 is 500 from the start and lands on position 5. The page step is
    // two steps, half of the 5 frames rounded down.
    EXPECT_DOUBLE_EQ(bar.rangeTo, 900.0);
    EXPECT_EQ(bar.maxPosition, 22);
    EXPECT_DOUBLE_EQ(bar.step, 100.0);
    EXPECT_DOUBLE_EQ(bar.pageStep, 200.0);
    EXPECT_EQ(bar.position, 5);
    EXPECT_DOUBLE_EQ(bar.time, 500.0);
    // The control itself has to follow, not just the bar's numbers.
    EXPECT_EQ(bar.slider.GetRangeMax(), 22);
    EXPECT_EQ(bar.slider.GetPos(), 5);
    // A range without a usable step cannot be divided: the slider runs over the whole data.
    for (double step : {0.0, -100.0, std::nan("")}) {
        // The pane is still the current one and still reports a range, so the bad step alone
        // causes the change. The NaN needs its own case because each ordered comparison with it is
        // false, so a test such as step <= 0 would let it through.
        pane->s = step;
        frame->UpdateTimeSlider();
        EXPECT_DOUBLE_EQ(bar.rangeFrom, 0.0);
        EXPECT_DOUBLE_EQ(bar.rangeTo, 0.0);
        EXPECT_GE(bar.maxPosition, 1);
    }
}

TEST_F(TimeSliderInputTest, TheTimeGraphsTellTheirTimeAndStep) {
    std::unique_ptr<CViewGraph> ty = NewMainTyGraph(0, nullptr);
    // The general graph type has no access to the settings, so the cast is needed to set them. The
    // view's start is then its time position and the milliseconds per division its step.
    auto* main = dynamic_cast<CMainTyGraph*>(ty.get());
    ASSERT_NE(main, nullptr);
    main->settings().viewStart = 2000.0;
    main->settings().msPerDiv = 200.0;
    EXPECT_DOUBLE_EQ(ty->GetTimePosition(), 2000.0);
    EXPECT_DOUBLE_EQ(ty->GetTimeStep(), 200.0);

    std::unique_ptr<CViewGraph> bar = NewBarGraph(0, nullptr);
    dynamic_cast<CBarGraph*>(bar.get())->GetSettings().timePosition = 750.0;
    EXPECT_DOUBLE_EQ(bar->GetTimePosition(), 750.0);

    GraphKindRegistry kinds;
    std::unique_ptr<CGraph2D> tyPane = CreateGraph2D(kinds, 1, 0, kAnalysisTy, nullptr);
    ASSERT_NE(tyPane, nullptr);
    tyPane->SetTimePosition(1000.0);  // snapped to the 500 ms division
    EXPECT_DOUBLE_EQ(tyPane->GetTimePosition(), 1000.0);
    EXPECT_DOUBLE_EQ(tyPane->GetTimeStep(), 500.0);

    std::unique_ptr<CGraph2D> fft = CreateGraph2D(kinds, 1, 0, kAnalysisFft2D, nullptr);
    ASSERT_NE(fft, nullptr);
    // 123.5 comes back unchanged, so this pane does not snap its time to a division as the T-Y
    // pane does.
    fft->SetTimePosition(123.5);
    EXPECT_DOUBLE_EQ(fft->GetTimePosition(), 123.5);
    double from = 0, to = 0;
    int frames = 0;
    EXPECT_FALSE(fft->GetAnalysisRange(&from, &to, &frames));
}

TEST_F(MainFrameTest, FrameStepsStayInsideTheDataAndAreDisabledAtTheEndsAndWhileMonitoring) {
    ASSERT_NE(frame, nullptr);
    CTimeToolBar& bar = frame->m_wndTimeBar;
    // The end lies at 3 * 1.0 = 3.0 and a frame step is the line step, 2.0. Two steps forward from
    // 0 would reach 4.0 and are held at 3.0.
    bar.maxPosition = 3;
    bar.step = 1.0;
    bar.lineStep = 2.0;
    bar.time = 0.0;
    CCmdUI prev, next;
    prev.m_nID = 32882;
    next.m_nID = 32883;
    frame->OnCmdMsg(32882, CN_UPDATE_COMMAND_UI, &prev);
    EXPECT_FALSE(prev.m_bEnabled);
    frame->OnNextFrame();
    frame->OnNextFrame();
    EXPECT_DOUBLE_EQ(bar.time, 3.0);
    frame->OnCmdMsg(32883, CN_UPDATE_COMMAND_UI, &next);
    EXPECT_FALSE(next.m_bEnabled);
    frame->OnCmdMsg(32882, CN_UPDATE_COMMAND_UI, &prev);
    EXPECT_TRUE(prev.m_bEnabled);
    // The time is at 3.0, where a step back was possible a moment ago, so monitoring alone
    // disables it.
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateMonitoring);
    frame->OnCmdMsg(32882, CN_UPDATE_COMMAND_UI, &prev);
    EXPECT_FALSE(prev.m_bEnabled);
    // A wheel turn towards the user steps forward, away from the user back.
    app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    // The turn is in the high word of wParam, positive when away from the user: 3.0 - 2.0 = 1.0.
    // The opposite turn below goes back to 3.0.
    frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_DOUBLE_EQ(bar.time, 1.0);
    frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    EXPECT_DOUBLE_EQ(bar.time, 3.0);
}

TEST_F(MainFrameTest, TheTitleSaysWhatIsOpenAndWhatRuns) {
    ASSERT_NE(frame, nullptr);
    AddView(kViewMainTy, "ﾒｲﾝ");
    CLxDataManager& manager = app.dataManagers[0];
    manager.SetTestCodeString("DEMO");
    // The part the title keeps in each state, with the test code and the space before whatever
    // follows.
    const std::string product = "Marovex LX Pelo 2.00a DEMO ";
    struct Case {
        const char* ext;
        int state;
        int paused;
        std::string title;
    };
    // Without an open condition the title ends after the test code. The extension picks the word
    // for template or condition, trigger recording replaces the monitoring text, and analog output
    // is put in front of it. The pause mark appears only while monitoring: the case with open data
    // is paused too and shows none.
    const Case cases[] = {
        {"MXC", 0, 0, product},
        {"MXT", kStateConditionOpen, 0, product + "[ ﾃﾝﾌﾟﾚｰﾄ : DEMO - ﾒｲﾝ ]"},
        {"MXC", kStateConditionOpen, 0, product + "[ 試験条件 : DEMO - ﾒｲﾝ ]"},
        {"MXC", kStateConditionOpen | kStateDataOpen, 1, product + "[ 試験条件 : DEMO - ﾒｲﾝ ]"},
        {"MXC", kStateConditionOpen | kStateMonitoring, 0,
         product + "[ 試験条件 : DEMO - ﾒｲﾝ ] [ モニタ中 ]"},
        {"MXC", kStateConditionOpen | kStateMonitoring | kStateTriggerRecording, 0,
         product + "[ 試験条件 : DEMO - ﾒｲﾝ ] [ トリガー中 ]"},
        {"MXC", kStateConditionOpen | kStateMonitoring | kStateAnalogOutput, 0,
         product + "[ 試験条件 : DEMO - ﾒｲﾝ ] [ ｱﾅﾛｸﾞ出力 モニタ中 ]"},
        {"MXC", kStateConditionOpen | kStateMonitoring, 1,
         product + "[ 試験条件 : DEMO - ﾒｲﾝ ] [ モニタ中 ] ●"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        manager.SetCondFileExtString(c.ext);
        manager.SetStateFlags(c.state);
        app.displayPaused = c.paused;
        frame->UpdateTitle();
        EXPECT_EQ(frame->GetWindowText(), c.title);
    }
}

TEST_F(MainFrameTest, TheTimeTextIsNotRewrittenWithinTheSameSecond) {
    ASSERT_NE(frame, nullptr);
    CColorLabel& text = frame->m_wndTimeBar.timeText;
    // 3723900 ms is 1 h, 2 min and 3.9 s, shown without the fraction. The marker "x" stays through
    // 3723100, which is still second 3723, and is replaced at 3724000, the next whole second.
    frame->UpdateTimeText(3723900.0);
    EXPECT_EQ(text.GetText(), "1:02:03");
    text.SetText("x");
    frame->UpdateTimeText(3723100.0);
    EXPECT_EQ(text.GetText(), "x");
    frame->UpdateTimeText(3724000.0);
    EXPECT_EQ(text.GetText(), "1:02:04");
}

TEST_F(MainFrameTest, TheMoPaneShowsTheRecordedTimeOnlyWhileMonitoringToMo) {
    ASSERT_NE(frame, nullptr);
    CLxDataManager& manager = app.dataManagers[0];
    ChanInfo info;
    InitChanInfo(info);
    info.samplingRate = 1000.0f;
    manager.AddChanInfo(info);
    for (int i = 0; i < 2; ++i) {
        ChanData data;
        data.chanIndex = i;
        data.chanInfoIndex = 0;
        manager.AddChanData(data);
    }
    // Two channels of 16-bit samples for 3723.5 s at 1 ms a sample.
    manager.moByteCount = 2 * 2 * 3723500LL;
    // The pane is cleared with spaces and not with an empty text; its width is measured from the
    // text it shows.
    const std::string blank = "          ";
    struct Case {
        int recording;
        int state;
        std::string text;
    };
    for (const Case& c :
         {Case{0, kStateConditionOpen | kStateMonitoring, blank}, Case{1, kStateConditionOpen, blank},
          Case{1, kStateConditionOpen | kStateMonitoring, " MO (PCｶｰﾄﾞ) : 1:02:03 "}}) {
        SCOPED_TRACE(c.text);
        // The time shows only with both the recording flag and monitoring; the first two cases
        // leave out one each. In the third, 14894000 bytes over 2 channels of 2 bytes are 3723500
        // samples, at 1 ms each 1:02:03 with the half second dropped.
        manager.moRecording = c.recording;
        manager.SetStateFlags(c.state);
        frame->UpdateTimeStatus();
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(1), c.text);
        UINT id = 0, style = 0;
        int width = 0;
        frame->m_wndStatusBar.GetPaneInfo(1, id, style, width);
        EXPECT_EQ(width, frame->m_wndStatusBar.GetTextExtent(c.text).cx);
    }
    // Without channel records there is no time to show.
    manager.ClearChanData();
    // Recording and monitoring are still on from the last case, so only the missing channels blank
    // the pane. The time is worked out per channel and there are none to divide by.
    frame->UpdateTimeStatus();
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(1), blank);
}

TEST_F(MainFrameTest, TheViewShowsTheDragCursorWhileAPaneIsDragged) {
    ASSERT_NE(frame, nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    FakeViewGraph* graph = AddView(kViewMulti);
    app.viewSets[0].SetCurrentView(0);
    ASSERT_NE(LoadCursor(105), nullptr);
    graph->dragging = true;
    plat::RefreshCursor(*view);
    EXPECT_EQ(GetCursor(), LoadCursor(105));
    // The drag ended: the view's own cursor again, before the mouse moves.
    view->SendMessage(0x41C);
    // The graph still reports a drag here, so the reset comes from the message itself and does not
    // wait for the graph. A null cursor is what the view has of its own in this test, and the next
    // refresh asks the graph again.
    EXPECT_EQ(GetCursor(), nullptr);
    plat::RefreshCursor(*view);
    EXPECT_EQ(GetCursor(), LoadCursor(105));
    graph->dragging = false;
    plat::RefreshCursor(*view);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(MainFrameTest, TheViewComboListsWhatTheStateAllowsAndKeepsTheIndicesOfTheViews) {
    ASSERT_NE(frame, nullptr);
    AddView(kViewMainTy, "TY");
    AddView(kViewBarGraph, "BAR");
    AddView(kViewFft3D, "FFT");
    AddView(kViewCrTrack3D, "CR");
    AddView(kViewMulti, "MULTI");
    AddView(kViewMulti, "USER");
    CComboBox& combo = frame->m_wndViewBar.viewCombo;
    // The item data have to be the indices in the view set, not the rows of the combo: with open
    // data the bar graph is left out, so row 1 stands for view 2.
    struct Case {
        int state;
        std::vector<std::string> texts;
        std::vector<int> data;
    };
    const Case cases[] = {
        {0, {}, {}},
        {kStateConditionOpen,
         {"ﾒｲﾝTY", "ﾊﾞｰｸﾞﾗﾌ", "FFT-3D", "定比ﾄﾗｯｷﾝｸﾞ", "ﾏﾙﾁ", "USER"},
         {0, 1, 2, 3, 4, 5}},
        {kStateConditionOpen | kStateDataOpen,
         {"ﾒｲﾝTY", "FFT-3D", "定比ﾄﾗｯｷﾝｸﾞ", "ﾏﾙﾁ", "USER"},
         {0, 2, 3, 4, 5}},
        {kStateConditionOpen | kStateMonitoring, {"ﾒｲﾝTY", "ﾊﾞｰｸﾞﾗﾌ", "ﾏﾙﾁ", "USER"}, {0, 1, 4, 5}},
        {kStateConditionOpen | kStateDbCalMonitor, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        app.dataManagers[0].SetStateFlags(c.state);
        frame->FillViewCombo();
        EXPECT_EQ(ComboTexts(combo), c.texts);
        std::vector<int> data;
        for (int i = 0; i < combo.GetCount(); ++i) data.push_back(static_cast<int>(combo.GetItemData(i)));
        EXPECT_EQ(data, c.data);
        // An empty list disables the combo.
        EXPECT_EQ(combo.IsWindowEnabled() != 0, !c.texts.empty());
    }
    // The current view's item is selected.
    app.viewSets[0].SetCurrentView(5);
    app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    frame->FillViewCombo();
    // With just the condition open all six views are listed, so the row and the view index are the
    // same number here.
    EXPECT_EQ(combo.GetCurSel(), 5);
}

TEST_F(MainFrameTest, TheFileComboListsTheTriggersFilesOnlyWhileDataIsOpen) {
    ASSERT_NE(frame, nullptr);
    CComboBox& combo = frame->m_wndFileBar.fileCombo;
    app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    frame->FillFileCombo();
    EXPECT_FALSE(combo.IsWindowEnabled());
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateDataOpen);
    frame->FillFileCombo();
    EXPECT_TRUE(combo.IsWindowEnabled());
    // The extra flag disables the combo although data is still open.
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateDataOpen | kStateEuDialog);
    frame->FillFileCombo();
    EXPECT_FALSE(combo.IsWindowEnabled());
    // Measuring: the count and the file being written in place of the combo.
    frame->UpdateTriggerCount({});
    // UpdateTriggerCount and UpdateFileBar swap the two controls that share one place on the bar,
    // so each check looks at both: one shown, the other hidden. The empty argument also leaves the
    // count text empty.
    EXPECT_FALSE(combo.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndFileBar.fileNameText.IsWindowVisible());
    EXPECT_EQ(frame->m_wndFileBar.triggerText.GetWindowText(), "");
    frame->UpdateFileBar();
    EXPECT_TRUE(combo.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndFileBar.fileNameText.IsWindowVisible());
}

TEST_F(MainFrameTest, GroupAndPaneMessagesReachTheViewSet) {
    ASSERT_NE(frame, nullptr);
    AddView(kViewMainTy);
    app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    frame->SendMessage(0x410, 2);
    frame->SendMessage(0x407);
    frame->SendMessage(0x41E);  // not monitoring: nothing
    app.dataManagers[0].SetStateFlags(kStateConditionOpen | kStateMonitoring);
    frame->SendMessage(0x41E);
    // The whole list is compared, so it also proves that the first 0x41E did nothing: the single
    // broadcast comes from the second, sent while monitoring. The 2 given with 0x410 arrives as
    // the notice's first value.
    EXPECT_EQ(seen,
              (std::vector<SeenNotice>{{"send", 1, 2, 0}, {"send", 14, 0, 0}, {"broadcast", 45, 0, 0}}));
}

class TrigDeleteTest : public MainFrameTest {
protected:
    // The data folder is made new and stays empty, so any record path a test names in it is a
    // record that is gone. The notice file lies beside that folder, not in it.
    void SetUp() override {
        ASSERT_NE(frame, nullptr);
        folder = program.dir.File("data");
        ASSERT_TRUE(plat::CreateFolder(folder));
        CLxDataManager& manager = app.dataManagers[0];
        manager.SetDataFolderString(folder);
        manager.SetTestCodeString("DEMO");
        manager.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        trigDelete = program.dir.File("TrigDelete.txt");
    }
    // Writes a notice with one record path, as a line of its own, in place of any earlier one.
    void Write(const std::string& line) {
        plat::File file;
        ASSERT_TRUE(file.Open(trigDelete, "w"));
        file.WriteText(line + "\n");
        file.Close();
        // The frame remembers a file time. Notices written quickly one after another can carry the
        // same time, so it is set back to let the next one count as new.
        frame->m_tTrigFileTime = 0;
    }
    std::string folder;
    std::string trigDelete;
};

TEST_F(TrigDeleteTest, OnlyAGoneRecordOfTheOpenCodeInTheOpenFolderIsFollowedAndTheFileIsReadOnce) {
    // Another test code: the notice file is taken away, nothing else happens.
    Write(folder + "/OTHER_0001_M000.MXD");
    frame->SendMessage(0x42C);
    EXPECT_FALSE(plat::FileExists(trigDelete));
    // A code that only begins like the open one is another code.
    Write(folder + "/DEMO2_0001_M000.MXD");
    frame->SendMessage(0x42C);
    EXPECT_FALSE(plat::FileExists(trigDelete));
    // While a watch runs a second notice is ignored and the file stays.
    Write(folder + "/DEMO_0001_M000.MXD");
    // The flag is set by hand to stand for a watch that is still running. Once it is cleared, the
    // same file is taken on the next message without being written again.
    frame->m_bTrigFileWatchBusy = 1;
    frame->SendMessage(0x42C);
    EXPECT_TRUE(plat::FileExists(trigDelete));
    frame->m_bTrigFileWatchBusy = 0;
    frame->SendMessage(0x42C);
    EXPECT_FALSE(plat::FileExists(trigDelete));
    // The flag has to be released when the message is done, or later notices would be ignored.
    EXPECT_EQ(frame->m_bTrigFileWatchBusy, 0);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, TheViewMenuListsTheLastFiveUserViewsAndTemplatesOfferNoImport) {
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 4; ++i) AddView(kViewMainTy, "built-in", 0x01);
    for (int i = 0; i < 6; ++i) AddView(kViewMulti, std::string("user" + std::to_string(i)).c_str(), 0);
    CMenu* view = frame->GetMenu()->GetSubMenu(3);
    // Reads the menu afresh on each call, because the updates add and remove these items. The
    // check inside demands that the ids run from 35100 without a gap in menu order.
    auto userItems = [view] {
        std::vector<std::string> texts;
        for (int i = 0; i < view->GetMenuItemCount(); ++i) {
            const UINT id = view->GetMenuItemID(i);
            if (id < 35100 || id > 35104) continue;
            EXPECT_EQ(id, 35100u + texts.size());
            std::string text;
            view->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    };
    app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    // Asking for this update is what refreshes the user items. The four views with flag 0x01 are
    // not offered, and of the six with flag 0 the first, "user0", drops out because only the last
    // five are listed.
    EXPECT_EQ(Update(57601), 1);
    EXPECT_EQ(userItems(), (std::vector<std::string>{"user1", "user2", "user3", "user4", "user5"}));
    app.dataManagers[0].SetStateFlags(0);
    Update(57601);
    EXPECT_TRUE(userItems().empty());

    // A template alone: import and export grayed whatever the table says.
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    app.dataManagers[0].SetCondFileExtString("MXT");
    app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    Update(57601);
    EXPECT_EQ(file->GetMenuState(7, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(file->GetMenuState(8, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // Its neighbour above stays enabled, so the template grays just these two items and not the
    // whole menu.
    EXPECT_EQ(file->GetMenuState(6, MF_BYPOSITION) & MF_GRAYED, 0u);
}

}  // namespace

namespace {

// A pane with a settings record of one word, which the pane copy carries.
class RecordPane : public CGraph2D, public CGraphSettingsBlocks {
public:
    RecordPane(int type, std::int32_t word) : CGraph2D(1, 0, type, 0, nullptr), record{word} {}
    // The span covers the member itself, so bytes written through it change record directly; that
    // is how a copied word becomes visible to the tests.
    std::span<BYTE> GetSettingsRecord() override { return {reinterpret_cast<BYTE*>(record), sizeof record}; }
    std::int32_t record[1];
};

class PaneDropTest : public MainFrameTest {
protected:
    // Pane 0 is T-Y with 11, pane 1 X-Y with 22 and pane 2 T-Y with 33, so the word tells which
    // pane a record came from. The view set owns the multi view, and multi is only a borrowed
    // pointer to it.
    void SetUp() override {
        ASSERT_NE(frame, nullptr);
        auto view = std::make_unique<CMultiView>("multi", 1, 0, nullptr);
        multi = view.get();
        for (auto [type, word] :
             {std::pair{kAnalysisTy, 11}, std::pair{kAnalysisXy, 22}, std::pair{kAnalysisTy, 33}}) {
            std::unique_ptr<CGraph2D> pane = std::make_unique<RecordPane>(type, word);
            multi->AddPane(pane);
        }
        app.viewSets[0].AddView(std::move(view));
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    }
    // Works only on the panes SetUp made, since the cast gives null for a pane of another class.
    // The test that has a pane replaced therefore checks its analysis type instead.
    std::int32_t Word(int index) { return dynamic_cast<RecordPane*>(multi->GetPane(index))->record[0]; }
    // The message carries the address of a local record. That holds because SendMessage returns
    // only after the frame has handled it; a posted message would find the record gone.
    void Drop(int source, int target, int shiftType) {
        PaneDragRecord drop{source, target, shiftType};
        frame->SendMessage(0x41D, reinterpret_cast<WPARAM>(&drop));
    }
    CMultiView* multi = nullptr;
};

TEST_F(PaneDropTest, ParametersCopyBetweenPanesOfOneKindAfterTheQuestion) {
    // Each question is answered with No, so the box is asked for but the target has to keep its
    // own record.
    plat::ScopedMessageBoxResponder boxes([](const plat::ScopedMessageBoxResponder::Box&) { return IDNO; });
    Drop(0, 1, -1);  // a T-Y pane onto an X-Y pane without Shift: nothing, not even a question
    EXPECT_TRUE(boxes.boxes().empty());
    Drop(0, 2, kAnalysisTy);  // the same kind, Shift held: still a parameter copy
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "パラメータをコピーします。よろしいですか？");
    EXPECT_EQ(Word(2), 33);  // answered No
}

TEST_F(PaneDropTest, WithShiftAPaneOfAnotherKindIsReplacedAfterTheQuestion) {
    plat::ScopedMessageBoxResponder boxes([](const plat::ScopedMessageBoxResponder::Box&) { return IDYES; });
    Drop(0, 2, -1);
    // The first drop is between panes of one kind and copies the record, so pane 2 changes from 33
    // to 11. The second holds Shift over pane 1 and turns the X-Y pane into a T-Y pane, with a
    // question of its own.
    EXPECT_EQ(Word(2), 11);
    Drop(0, 1, kAnalysisTy);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "グラフをコピーします。よろしいですか？");
    ASSERT_NE(multi->GetPane(1), nullptr);
    EXPECT_EQ(multi->GetPane(1)->GetAnalysisType(), kAnalysisTy);
}

class TrackingDropTest : public MainFrameTest {
protected:
    void SetUp() override {
        ASSERT_NE(frame, nullptr);
        auto view = std::make_unique<CMultiView>("multi", 2, 0, nullptr);
        multi = view.get();
        GraphKindRegistry kinds;
        for (int type : {kAnalysisCbTrack2D, kAnalysisCbTrackCampbell, kAnalysisCbTrackCampbell}) {
            // CountPanes is read before the pane is added, so each pane is made with the index it
            // is about to get.
            std::unique_ptr<CGraph2D> pane = CreateGraph2D(kinds, 2, multi->CountPanes(), type, nullptr);
            multi->AddPane(pane);
        }
        app.viewSets[0].AddView(std::move(view));
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
    }
    // Looked up anew on each use, because a drop with Shift can put another pane object at the
    // index.
    CGraphSettingsBlocks* Blocks(int index) {
        return dynamic_cast<CGraphSettingsBlocks*>(multi->GetPane(index));
    }
    void Drop(int source, int target, int shiftType) {
        PaneDragRecord drop{source, target, shiftType};
        frame->SendMessage(0x41D, reinterpret_cast<WPARAM>(&drop));
    }
    CMultiView* multi = nullptr;
};

TEST_F(TrackingDropTest, TrackingPanesCarryTheirDisplayOptionsAndCampbellSettings) {
    plat::ScopedMessageBoxResponder boxes([](const plat::ScopedMessageBoxResponder::Box&) { return IDYES; });
    ASSERT_NE(Blocks(0), nullptr);
    WriteInt32At(Blocks(0)->GetSettingsRecord(), 1061, 5);  // the analysed channel
    WriteInt32At(Blocks(0)->GetOptionsBlock(), 0, 0);       // averaging
    WriteInt32At(Blocks(1)->GetCampbellSettings(), 12, 0);
    WriteInt32At(Blocks(2)->GetCampbellSettings(), 1044, 3);
    // A tracking 2D pane onto a Campbell pane: the Campbell settings it lacks start from their defaults.
    Drop(0, 1, -1);
    // Unlike a T-Y pane on an X-Y pane, the two tracking kinds copy to each other without Shift.
    // The 5 and the 0 written into pane 0 show that both the settings record and the options block
    // came across.
    EXPECT_EQ(ReadInt32At(Blocks(1)->GetSettingsRecord(), 1061), 5);
    EXPECT_EQ(ReadInt32At(Blocks(1)->GetOptionsBlock(), 0), 0);
    std::vector<BYTE> defaults(kCampbellSettingsSize);
    InitCampbellSettings(defaults);
    const std::span<BYTE> first = Blocks(1)->GetCampbellSettings();
    // The value written at 12 before the drop must be gone. The form with four iterators also
    // compares the lengths, so a block that is too short would fail.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), defaults.begin(), defaults.end()));
    // Campbell onto Campbell carries them.
    WriteInt32At(Blocks(1)->GetCampbellSettings(), 1044, 7);
    Drop(1, 2, -1);
    // Pane 2 held a 3 here before, so the 7 can only have come from pane 1.
    EXPECT_EQ(ReadInt32At(Blocks(2)->GetCampbellSettings(), 1044), 7);
    // With Shift the tracking 2D pane becomes a Campbell pane with the source's records.
    WriteInt32At(Blocks(2)->GetCampbellSettings(), 12, 0);
    Drop(2, 0, kAnalysisCbTrackCampbell);
    // Checked before the Campbell settings are read, as the values below mean something only if
    // the pane was really replaced.
    ASSERT_EQ(multi->GetPane(0)->GetAnalysisType(), kAnalysisCbTrackCampbell);
    EXPECT_EQ(ReadInt32At(Blocks(0)->GetCampbellSettings(), 12), 0);
    EXPECT_EQ(ReadInt32At(Blocks(0)->GetCampbellSettings(), 1044), 7);
    EXPECT_EQ(ReadInt32At(Blocks(0)->GetSettingsRecord(), 1061), 5);
    EXPECT_EQ(boxes.boxes().size(), 3u);
}

// Records what the frame posts itself.
class PostRecordingFrame : public CMainFrame {
public:
    // Sees what passes through the message queue; a message sent directly goes to the handler
    // without coming by here. The base class is still called, so recording does not change how a
    // message is treated.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message >= WM_USER) posted.push_back(msg->message);
        return CMainFrame::PreTranslateMessage(msg);
    }
    std::vector<UINT> posted;
};

class PostRecordingApp : public CExtApp {
protected:
    // InitInstance gets its frame from here, which is how the recording frame takes the place of
    // the usual one.
    std::unique_ptr<CFrameWnd> CreateMainFrame() override { return std::make_unique<PostRecordingFrame>(); }
};

using ThreadCheckTest = AppTest;

TEST_F(ThreadCheckTest, AcquisitionThreadsThatEndedAreReportedByTheDataThreadsExitCode) {
    PostRecordingApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<PostRecordingFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    // No acquisition threads: both count as ended normally.
    frame->SendMessage(0x430);
    plat::PumpMessages();
    // Exactly one report is posted and the other message, 0x406, not at all. The u suffix gives
    // the values the unsigned type of the list, so the counts compare like with like.
    EXPECT_EQ(std::count(frame->posted.begin(), frame->posted.end(), 0x41Fu), 1);
    EXPECT_EQ(std::count(frame->posted.begin(), frame->posted.end(), 0x406u), 0);
    frame->DestroyWindow();
    app.ExitInstance();
}

}  // namespace
