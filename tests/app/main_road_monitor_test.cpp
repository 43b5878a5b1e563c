// Monitoring from the frame: the monitor-start dialog's checks, the immediate and the delayed
// start (on a clock the test sets), the cancelled wait, the stop without records, and the
// commands a running measurement offers on any view.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/monitor_start_dlg.h"
#include "app/toolbars.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "fake_view_graph.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/host_messages.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "graph/spectrum/fft2d_graph.h"
#include "platform/file.h"
#include "platform/gui/cmd_target.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/menu.h"
#include "platform/message_box.h"
#include "platform/mutex.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

using MonitorFromFrame = RoadTest;

void PressStartWithDelay(plat::ScopedDialogResponder& dialogs, const char* minutes) {
    dialogs.On(kIdMonitorStartDlg, [minutes](CDialog& d) {
        d.SetDlgItemText(kIdMonitorDelay, minutes);
        plat::PressDialogButton(d, IDOK);
    });
}

TEST_F(MonitorFromFrame, NoDelayStartsAtOnceAndTheCommandWhileMonitoringDoesNothing) {
    OpenCondition("MON");
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "0");
    plat::ScopedMessageBoxResponder boxes;
    Command(32872);
    EXPECT_EQ(State(), kStateConditionOpen | kStateMonitoring);
    EXPECT_EQ(frame->m_startWaitDlg, nullptr);
    Command(32872);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    // A stop without a record reopens the condition without data.
    boxes.Push(IDYES);
    Command(32873);
    EXPECT_EQ(State(), kStateConditionOpen);
    EXPECT_EQ(app.dataManagers[0].GetDeviceThread(), nullptr);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(MonitorFromFrame, ADelayedStartWaitsAndStartsByItselfWhenTheClockReachesIt) {
    OpenCondition("MON");
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "1");
    plat::ScopedMessageBoxResponder boxes;
    const std::time_t start = now + 60;
    Command(32872);
    ASSERT_NE(frame->m_startWaitDlg, nullptr);
    EXPECT_EQ(frame->m_startWaitDlg->startTime, start);
    EXPECT_EQ(frame->m_startWaitDlg->GetDlgItemText(kIdStartWaitStart), FormatStartWaitTime(start));
    EXPECT_EQ(State() & (kStateStartWaiting | kStateMonitoring), kStateStartWaiting);
    now = start - 1;
    // A tick of the clock shows the second before the start and starts nothing.
    ASSERT_TRUE(PumpUntil(
        [&] { return frame->m_startWaitDlg->GetDlgItemText(kIdStartWaitNow) == FormatStartWaitTime(now); },
        10));
    EXPECT_EQ(State() & kStateMonitoring, 0);
    now = start;
    ASSERT_TRUE(PumpUntil([&] { return (State() & kStateMonitoring) != 0; }, 20));
    EXPECT_EQ(State() & kStateStartWaiting, 0);
    EXPECT_EQ(frame->m_startWaitDlg, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(MonitorFromFrame, CancellingTheWaitReleasesThePreparedMonitor) {
    OpenCondition("MON");
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "5");
    Command(32872);
    ASSERT_NE(frame->m_startWaitDlg, nullptr);
    ASSERT_NE(app.dataManagers[0].GetDeviceThread(), nullptr);
    // The window's own button ends the wait; its object outlives the handler.
    plat::PressDialogButton(*frame->m_startWaitDlg, IDCANCEL);
    EXPECT_EQ(frame->m_startWaitDlg, nullptr);
    EXPECT_EQ(State() & (kStateStartWaiting | kStateMonitoring), 0);
    EXPECT_EQ(app.dataManagers[0].GetDeviceThread(), nullptr);
    plat::PumpMessagesFor(600);
    EXPECT_EQ(State() & kStateMonitoring, 0);
}

TEST_F(MonitorFromFrame, CancellingALongDelayedStartLeavesTheOpenRecordAsItWas) {
    ASSERT_TRUE(RecordOneTrigger("WAIT"));
    CLxDataManager& dm = app.dataManagers[0];
    auto samples = [&dm] {
        std::vector<float> values;
        for (int i = 0; i < dm.GetChanDataCount(); ++i) {
            const ChanData& data = *dm.GetChanData(i);
            values.push_back(static_cast<float>(data.dtCount));
            if (data.dtCount > 0) values.push_back(data.Values()[data.dtCount / 2]);
        }
        return values;
    };
    auto groups = [this] {
        std::vector<std::string> texts;
        CComboBox& combo = frame->m_wndGroupBar.groupCombo;
        for (int i = 0; i < combo.GetCount(); ++i) texts.push_back(combo.GetLBText(i));
        return texts;
    };
    const int state = State();
    const std::string name = dm.GetDataFileNameString();
    const std::vector<float> before = samples();
    const std::vector<std::string> groupsBefore = groups();
    const std::string title = frame->GetWindowText();
    ASSERT_NE(state & kStateDataOpen, 0);
    ASSERT_FALSE(groupsBefore.empty());
    ASSERT_GT(before.size(), 1u);
    ASSERT_NE(before[1], 0.0f);

    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "99999999");
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);  // the code has a record: go on measuring
    Command(32872);
    ASSERT_NE(frame->m_startWaitDlg, nullptr);
    // No limit on the delay: the start lies some two centuries ahead.
    EXPECT_EQ(frame->m_startWaitDlg->GetDlgItemText(kIdStartWaitStart).substr(0, 4), "2217");
    plat::PressDialogButton(*frame->m_startWaitDlg, IDCANCEL);
    EXPECT_EQ(frame->m_startWaitDlg, nullptr);
    EXPECT_EQ(State(), state);
    EXPECT_EQ(dm.GetDataFileNameString(), name);
    EXPECT_EQ(samples(), before);
    EXPECT_EQ(groups(), groupsBefore);
    EXPECT_EQ(frame->GetWindowText(), title);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(MonitorFromFrame, ADelayBeyondAnyDateStillWaits) {
    OpenCondition("MON");
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "999999999999999999999");
    Command(32872);
    ASSERT_NE(frame->m_startWaitDlg, nullptr);
    EXPECT_GT(frame->m_startWaitDlg->startTime, now);
    EXPECT_EQ(State() & (kStateStartWaiting | kStateMonitoring), kStateStartWaiting);
    plat::PressDialogButton(*frame->m_startWaitDlg, IDCANCEL);
    EXPECT_EQ(State(), kStateConditionOpen);
}

TEST_F(MonitorFromFrame, ABusyDataMutexSkipsTheRedrawButNotTheThreadCheck) {
    OpenCondition("MON");
    app.dataManagers[0].GetMeasCond()->redrawCycle = 50;
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "0");
    Command(32872);
    ASSERT_NE(State() & kStateMonitoring, 0);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        plat::MutexLock data("dtAccessMutext", 5000);
        held = data.Owns();
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    ASSERT_TRUE(PumpUntil([&] { return held.load(); }, 20));
    frame->redraws = 0;
    frame->threadChecks = 0;
    ASSERT_TRUE(PumpUntil([&] { return frame->threadChecks >= 3; }, 10));
    EXPECT_EQ(frame->redraws, 0);
    release = true;
    holder.join();
    EXPECT_TRUE(PumpUntil([&] { return frame->redraws > 0; }, 20));
}

TEST_F(MonitorFromFrame, TheStopGivesTheTimeTextTheBarFontAndTheSystemColoursAgain) {
    OpenCondition("MON");
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "0");
    Command(32872);
    ASSERT_NE(State() & kStateMonitoring, 0);
    // As trigger recording leaves it.
    CColorLabel& text = frame->m_wndTimeBar.timeText;
    frame->m_wndTimeBar.SetTimeLabelStyle(true, &frame->m_fontBarBold, RGB(255, 0, 0), RGB(255, 255, 255));
    ASSERT_EQ(text.bkColor, RGB(255, 0, 0));
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(32873);
    EXPECT_EQ(text.GetFont(), &frame->m_fontBar);
    EXPECT_EQ(text.bkColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(text.textColor, GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(MonitorFromFrame, TheTriggerEndGivesTheTimeTextItsNormalLookWhileMonitoringGoesOn) {
    OpenCondition("TEN");
    plat::ScopedDialogResponder dialogs;
    PressStartWithDelay(dialogs, "0");
    Command(32872);
    ASSERT_NE(State() & kStateMonitoring, 0);
    CColorLabel& text = frame->m_wndTimeBar.timeText;
    Command(32799);
    // The once-a-second refresh shows the recording look.
    ASSERT_TRUE(PumpUntil([&] { return text.bkColor == app.TriggerSave_BackColor; }));
    EXPECT_EQ(text.GetFont(), &frame->m_fontBarBold);
    Command(32800);
    ASSERT_TRUE(PumpUntil([&] { return (State() & kStateTriggerRecording) == 0; }));
    frame->UpdateDisplays();
    EXPECT_NE(State() & kStateMonitoring, 0);
    EXPECT_EQ(text.GetFont(), &frame->m_fontBar);
    EXPECT_EQ(text.bkColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(text.textColor, GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(MonitorFromFrame, ADbCalibrationStartShowsItsViewTheCommandNotifiesAndTheStopRemovesIt) {
    OpenCondition("DBC");
    // The dB button needs a measured channel record set for dB calibration.
    ChanInfo measured{};
    measured.type = 0;
    measured.dBadjustFlag = 0;
    app.dataManagers[0].AddChanInfo(measured);
    CViewSet& views = app.viewSets[0];
    const int before = views.GetViewCount();
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(kIdMonitorDbButton)->IsWindowEnabled());
        plat::PressDialogButton(d, kIdMonitorDbButton);
    });
    Command(32872);
    ASSERT_EQ(State(), kStateConditionOpen | kStateMonitoring | kStateDbCalMonitor);
    ASSERT_EQ(views.GetViewCount(), before + 1);
    EXPECT_EQ(views.GetCurrentIndex(), before);
    char name[64] = {};
    EXPECT_STREQ(views.GetCurrentView()->GetName(name), "dB校正");

    // The notices of the dB-calibration command, seen by the view on display.
    std::vector<SeenNotice> seen;
    views.AddView(std::make_unique<FakeViewGraph>(&seen));
    views.SetCurrentView(before + 1);
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    Command(32892);
    boxes.Push(IDYES);
    Command(32892);
    std::vector<std::string> codes;
    for (const SeenNotice& n : seen)
        if (n.code >= 28 && n.code <= 30) codes.push_back(n.way + " " + std::to_string(n.code));
    EXPECT_EQ(codes, (std::vector<std::string>{"broadcast 28", "broadcast 29", "broadcast 28", "send 30",
                                               "broadcast 29"}));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "dB校正します。よろしいですか？");
    // The stand-in view writes no settings the condition file could be read back with; a failed
    // reopen would keep the views that were open.
    views.DeleteView(before + 1);

    boxes.Push(IDYES);
    Command(32873);
    EXPECT_EQ(State() & (kStateMonitoring | kStateDbCalMonitor), 0);
    // The dB-calibration view is gone (the reopened condition brings its own views back); the
    // monitor returns to the first view.
    EXPECT_EQ(views.GetViewCount(), before);
    for (int i = 0; i < views.GetViewCount(); ++i) EXPECT_STRNE(views.GetView(i)->GetName(name), "dB校正");
    EXPECT_EQ(views.GetCurrentIndex(), 0);
}

// dB calibration as a user reaches it: Measurement > dB校正 stays greyed on a plain monitor, whose
// start dialog offers no dB校正(&A) while no channel is set for dB calibration; once ch1 is (its
// channel settings in Measurement > 試験条件...), the button starts the dB-calibration monitor,
// the menu offers dB校正, and its Yes gives ch1 the 0 dB reference of the spectrum on display.
TEST_F(MonitorFromFrame, DbCalibrationIsOfferedOnceAChannelIsSetForItAndTheMonitorStartedForIt) {
    OpenCondition("DBC");
    CMenu* measurement = frame->GetMenu()->GetSubMenu(1);
    auto offered = [&] {
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(measurement->m_hMenu), 1);
        return (measurement->GetMenuState(32892, MF_BYCOMMAND) & MF_GRAYED) == 0;
    };
    plat::ScopedMessageBoxResponder boxes;
    {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdMonitorStartDlg, [](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(kIdMonitorDbButton)->IsWindowEnabled());
            plat::PressDialogButton(d, IDOK);
        });
        EXPECT_FALSE(offered());
        Command(32872);
        ASSERT_EQ(State() & kStateMonitoring, kStateMonitoring);
        EXPECT_FALSE(offered());
        boxes.Push(IDYES);
        Command(32873);
    }
    {
        frame->realEditor = true;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kTestCondDlgId, [](CDialog& d) {
            DlgItem<CTabCtrl>(&d, kTestCondTabCtrl)->Choose(kTabChannels);
            auto& channels =
                static_cast<CLxChanListPage&>(*static_cast<CLxTestCondDlg&>(d).GetPage(kTabChannels));
            channels.GetList().ClickItem(0);
            channels.OnProperties();
            plat::PressDialogButton(d, IDOK);
        });
        dialogs.On(kLxChannelDlgId, [](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(kChanDbCheck)->IsWindowEnabled());
            d.CheckDlgButton(kChanDbCheck, BST_CHECKED);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(kChanDbCheck, BN_CLICKED), 0);
            d.SetDlgItemText(kChanCalSplEdit, "94");
            plat::PressDialogButton(d, IDOK);
        });
        Command(32801);
        ASSERT_EQ(dialogs.asked().size(), 2u);
    }
    const int ch1 = app.dataManagers[0].FindChanInfo(MakeChannelId(kChanKindMeasured, 1));
    ASSERT_GE(ch1, 0);
    ASSERT_EQ(+app.dataManagers[0].GetChanInfo(ch1)->dBadjustFlag, 0);

    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdMonitorStartDlg, [](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(kIdMonitorDbButton)->IsWindowEnabled());
        plat::PressDialogButton(d, kIdMonitorDbButton);
    });
    Command(32872);
    ASSERT_EQ(State() & (kStateMonitoring | kStateDbCalMonitor), kStateMonitoring | kStateDbCalMonitor);
    char name[64] = {};
    EXPECT_STREQ(app.viewSets[0].GetCurrentView()->GetName(name), "dB校正");
    EXPECT_TRUE(offered());
    // The view's first pane set to analyse ch1, the one channel it offers besides none.
    auto* view = dynamic_cast<CMultiView*>(app.viewSets[0].GetCurrentView());
    ASSERT_NE(view, nullptr);
    view->SetSelectedIndex(0);
    std::vector<std::string> offeredChannels;
    dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
        auto* combo = dynamic_cast<CComboBox*>(
            static_cast<CGraphSettingsDlg&>(d).GetPage(3)->GetDlgItem(kFftChannelCombo));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->GetCount(); ++i) offeredChannels.push_back(combo->GetLBText(i));
        combo->Choose(combo->GetCount() - 1);
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdParameterSettings);
    ASSERT_EQ(offeredChannels.size(), 2u);
    EXPECT_EQ(offeredChannels[1].rfind("ch1 ", 0), 0u) << offeredChannels[1];
    auto* pane = dynamic_cast<CFft2DGraph*>(view->GetPane(0));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(+pane->settings().analysis.channel, MakeChannelId(kChanKindMeasured, 1));
    // A spectrum of the live input on display, then the command answered Yes.
    ASSERT_TRUE(PumpUntil([pane] {
        const std::vector<float>& power = pane->ResultSet().result;
        return std::any_of(power.begin(), power.end(), [](float p) { return p > 0.0f; });
    }));
    const std::size_t before = boxes.boxes().size();
    boxes.Push(IDYES);
    Command(32892);
    ASSERT_EQ(boxes.boxes().size(), before + 1);
    EXPECT_EQ(boxes.boxes().back().text, "dB校正します。よろしいですか？");
    const ChanInfo* calibrated = app.dataManagers[0].GetChanInfo(
        app.dataManagers[0].FindChanInfo(MakeChannelId(kChanKindMeasured, 1)));
    ASSERT_NE(calibrated, nullptr);
    EXPECT_NE(+calibrated->dBadjust, 1.0);
    EXPECT_GT(+calibrated->dBadjust, 0.0);
}

// The default condition of `code` with dB calibration switched on for the measured channels
// `numbers` (their calibrator level 94 dB), and those `switchedOff` left out of the measurement,
// opened in workspace 0.
class DbCalibrationMonitor : public RoadTest {
protected:
    void OpenWithDbChannels(const char* code, std::initializer_list<int> numbers,
                            std::initializer_list<int> switchedOff = {}) {
        OpenCondition(code);
        CLxDataManager& dm = app.dataManagers[0];
        LxMeasCond* cond = dm.GetLxMeasCond();
        for (int i = 0; i < cond->numOfMchannel; ++i) {
            LxChanInfo& chan = cond->pMchanInfo[i];
            for (int n : numbers) {
                if (chan.chanIndex != MakeChannelId(kChanKindMeasured, n)) continue;
                chan.dBadjustFlag = 0;
                chan.dBstandard = 94.0;
            }
            for (int n : switchedOff)
                if (chan.chanIndex == MakeChannelId(kChanKindMeasured, n)) chan.validFlag = 1;
        }
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0) << dm.GetErrorInfo()->detail;
        ASSERT_EQ(dm.OpenCondition(), 0) << dm.GetErrorInfo()->detail;
    }
    // Monitor > 開始 > dB校正(&A); the "dB校正" view on display.
    CMultiView* StartDbMonitor() {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdMonitorStartDlg, [](CDialog& d) { plat::PressDialogButton(d, kIdMonitorDbButton); });
        Command(kCmdMonitorStart);
        EXPECT_EQ(State() & kStateDbCalMonitor, kStateDbCalMonitor);
        return dynamic_cast<CMultiView*>(app.viewSets[0].GetCurrentView());
    }
    static std::int32_t PaneChannel(CMultiView& view, int index) {
        auto* pane = dynamic_cast<CFft2DGraph*>(view.GetPane(index));
        return pane != nullptr ? pane->settings().analysis.channel : -2;
    }
    double DbAdjustOf(int number) {
        CLxDataManager& dm = app.dataManagers[0];
        const ChanInfo* info = dm.GetChanInfo(dm.FindChanInfo(MakeChannelId(kChanKindMeasured, number)));
        return info != nullptr ? info->dBadjust : -1.0;
    }
};

// The panes start on the channels set for dB calibration, in the condition's order, so the
// first Yes calibrates ch1; a pane beyond them analyses nothing, and the command says so.
TEST_F(DbCalibrationMonitor, ThePanesStartOnTheChannelsToCalibrateAndAPaneWithoutOneIsRefused) {
    OpenWithDbChannels("DBP", {1, 3});
    CMultiView* view = StartDbMonitor();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CountPanes(), 4);
    EXPECT_EQ(PaneChannel(*view, 0), MakeChannelId(kChanKindMeasured, 1));
    EXPECT_EQ(PaneChannel(*view, 1), MakeChannelId(kChanKindMeasured, 3));
    // The rest keep a new pane's channel id 0, which no condition has.
    EXPECT_EQ(PaneChannel(*view, 2), 0);
    EXPECT_EQ(PaneChannel(*view, 3), 0);
    ASSERT_EQ(view->GetSelectedIndex(), 0);

    auto* first = dynamic_cast<CFft2DGraph*>(view->GetPane(0));
    ASSERT_TRUE(PumpUntil([first] {
        const std::vector<float>& power = first->ResultSet().result;
        return std::any_of(power.begin(), power.end(), [](float p) { return p > 0.0f; });
    }));
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(kCmdDbCalibration);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "dB校正します。よろしいですか？");
    EXPECT_NE(DbAdjustOf(1), 1.0);
    EXPECT_GT(DbAdjustOf(1), 0.0);
    EXPECT_EQ(DbAdjustOf(3), 1.0);

    view->SetSelectedIndex(2);
    boxes.Push(IDOK);
    Command(kCmdDbCalibration);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "dB校正するﾁｬﾈﾙが選択されていません");
    EXPECT_EQ(boxes.boxes()[1].caption, "Marovex LX Pelo");
    EXPECT_EQ(boxes.boxes()[1].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
}

// The dB校正(&A) button counts a channel set for dB calibration even when it is switched off, but
// the monitor measures it not: no pane analyses a channel, and the command asks nothing.
TEST_F(DbCalibrationMonitor, WithNoMeasuredChannelToCalibrateTheCommandSaysSoAndAsksNothing) {
    OpenWithDbChannels("DBN", {2}, {2});
    CMultiView* view = StartDbMonitor();
    ASSERT_NE(view, nullptr);
    const std::vector<double> before = {DbAdjustOf(1), DbAdjustOf(2)};
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(kCmdDbCalibration);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "dB校正するﾁｬﾈﾙが選択されていません");
    EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
    EXPECT_EQ((std::vector<double>{DbAdjustOf(1), DbAdjustOf(2)}), before);
}

// A running measurement on any view, as the user reaches the commands: the menus and the
// accelerators offer what the main T-Y view offers while monitoring, so nothing from the File
// menu replaces the condition or the data under the acquisition.
class MonitorOnAnyView : public RoadTest {
protected:
    void StartMonitor() {
        plat::ScopedDialogResponder dialogs;
        PressStartWithDelay(dialogs, "0");
        Command(kCmdMonitorStart);
    }
    // The real commands of the enable table the frame offers now, as a menu or an accelerator
    // asks for them; without those whose rules look at the graph on display.
    std::set<UINT> Offered() {
        std::set<UINT> offered;
        for (const CommandRow& row : app.commandTable) {
            const UINT id = static_cast<UINT>(row.id);
            if (id >= kPopupLxDataCopy && id <= kPopupDataSplit) continue;
            if (id == kCmdPrevGroup || id == kCmdNextGroup || id == kCmdDeleteView || id == kCmdZoomBack)
                continue;
            CCmdUI ui;
            ui.m_nID = id;
            ui.DoUpdate(frame, TRUE);
            if (ui.m_bEnabled) offered.insert(id);
        }
        return offered;
    }
    int ShownType() { return Views()->GetCurrentView()->GetViewType(); }
    // Chooses the File menu's item as a click would: only when the dropped-down menu offers it.
    void ChooseFileItem(UINT id) {
        CMenu* file = frame->GetMenu()->GetSubMenu(0);
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
        if ((file->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) == 0) Command(id);
    }
    void PressCtrl(UINT key) {
        plat::ScopedKeyState ctrl(VK_CONTROL);
        Deliver(WM_KEYDOWN, POINT{}, key);
    }
    // A trigger of about a second, the measurement's `number`th; its record's name.
    std::string RecordASecond(int number) {
        const std::string name = TestCode() + "_000" + std::to_string(number) + "_M000.MXD";
        Command(kCmdTriggerStart);
        EXPECT_TRUE(PumpUntil([&] { return (State() & kStateTriggerRecording) != 0; }, 5));
        plat::PumpMessagesFor(1000);
        Command(kCmdTriggerStop);
        EXPECT_TRUE(PumpUntil([&] { return (State() & kStateTriggerRecording) == 0; }, 5));
        EXPECT_TRUE(plat::FileExists(dataDir.File(name))) << name;
        return name;
    }
    // True when the record reads whole: its header, and every scan the header counts, at least
    // half a second of them.
    static ::testing::AssertionResult IsWholeRecord(const std::string& path) {
        CDataFile file;
        if (!file.Open(path.c_str(), "rb")) return ::testing::AssertionFailure() << path << " does not open";
        DataFileHeader header;
        const bool read = file.ReadHeader(header) == 0;
        file.Close();
        if (!read) return ::testing::AssertionFailure() << path << ": no header";
        if (file.HeaderDataCount() != header.dataCount || header.dataCount < header.samplingRate / 2)
            return ::testing::AssertionFailure() << path << ": " << file.HeaderDataCount() << " scans, "
                                                 << header.dataCount << " in the file";
        return ::testing::AssertionSuccess();
    }
    // Monitoring on the view of `viewType`: each File command that would replace what the
    // measurement writes into, through its menu item, its accelerator and its toolbar button,
    // followed by a trigger; then the stop opens the last record and a new start monitors again.
    void FileCommandsLeaveTheMeasurementAlone(int viewType) {
        const std::string code = TestCode();
        CLxDataManager& dm = app.dataManagers[0];
        ASSERT_EQ(ShownType(), viewType);
        ASSERT_EQ(State(), kStateConditionOpen | kStateMonitoring);
        plat::ScopedMessageBoxResponder boxes;
        frame->listAnswer = true;
        frame->listFolder = dataDir.path();
        std::vector<std::string> records;

        ChooseFileItem(kCmdSaveAsTemplate);
        EXPECT_FALSE(plat::FileExists(templateDir.File("DEMO.MXT")));
        ASSERT_EQ(State(), kStateConditionOpen | kStateMonitoring);
        records.push_back(RecordASecond(static_cast<int>(records.size())));

        frame->listName = records.back();
        ChooseFileItem(ID_FILE_OPEN);
        PressCtrl('O');
        EXPECT_FALSE(frame->m_wndMainBar.ClickButton(ID_FILE_OPEN));
        EXPECT_EQ(frame->listRuns, 0);
        ASSERT_EQ(State(), kStateConditionOpen | kStateMonitoring);
        records.push_back(RecordASecond(static_cast<int>(records.size())));

        ChooseFileItem(kCmdNewTestCondition);
        PressCtrl('N');
        EXPECT_EQ(frame->editorRuns, 0);
        EXPECT_EQ(dm.GetTestCodeString(), code);
        ASSERT_EQ(State(), kStateConditionOpen | kStateMonitoring);
        records.push_back(RecordASecond(static_cast<int>(records.size())));
        EXPECT_EQ(ShownType(), viewType);

        boxes.Push(IDYES);
        Command(kCmdMonitorStop);
        EXPECT_EQ(State(), kStateConditionOpen | kStateDataOpen);
        EXPECT_EQ(dm.GetDataFileNameString(), records.back());
        for (const std::string& record : records) EXPECT_TRUE(IsWholeRecord(dataDir.File(record)));
        boxes.Push(IDYES);  // the code has records: go on measuring
        StartMonitor();
        EXPECT_EQ(State(), kStateConditionOpen | kStateMonitoring);
        boxes.Push(IDYES);
        Command(kCmdMonitorStop);
        EXPECT_EQ(State(), kStateConditionOpen);  // no record this time
        // Every message was a question of the stop or the start; nothing failed on the way.
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes()) texts.push_back(box.text);
        const std::string stop = "モニタを終了します。よろしいですか？";
        EXPECT_EQ(texts, (std::vector<std::string>{
                             stop, "この試験コードで計測ファイルが存在します。計測を継続しますか？", stop}));
    }
    std::string TestCode() { return app.dataManagers[0].GetTestCodeString(); }
};

TEST_F(MonitorOnAnyView, EveryViewOffersTheCommandsOfTheMainTyView) {
    OpenCondition("ALL");
    StartMonitor();
    ASSERT_EQ(State(), kStateConditionOpen | kStateMonitoring);
    ASSERT_EQ(ShownType(), kViewMainTy);
    const std::set<UINT> onTy = Offered();
    EXPECT_EQ(onTy.count(ID_FILE_OPEN) + onTy.count(kCmdNewTestCondition) + onTy.count(kCmdSaveAsTemplate),
              0u);
    EXPECT_EQ(onTy.count(kCmdMonitorStop) + onTy.count(kCmdTriggerStart), 2u);
    for (int type : {kViewFft3D, kViewCrTrack3D, kViewCbTrack3D, kViewFreqTrack3D}) {
        SCOPED_TRACE(type);
        const int index = Views()->FindView(type, nullptr, 0);
        ASSERT_GE(index, 0);
        frame->SendMessage(kMsgSwitchView, static_cast<WPARAM>(index), 0);
        ASSERT_EQ(ShownType(), type);
        const std::set<UINT> shown = Offered();
        std::vector<UINT> differing;
        std::set_symmetric_difference(shown.begin(), shown.end(), onTy.begin(), onTy.end(),
                                      std::back_inserter(differing));
        EXPECT_TRUE(differing.empty()) << testing::PrintToString(differing);
    }
}

// F6 twice from the main T-Y view: the bar graph, then past the FFT-3D view to the constant-ratio
// view.
TEST_F(MonitorOnAnyView, OnTheConstantRatioViewTheFileCommandsLeaveTheMeasurementAlone) {
    OpenCondition("CR");
    StartMonitor();
    Deliver(WM_KEYDOWN, POINT{}, VK_F6);
    Deliver(WM_KEYDOWN, POINT{}, VK_F6);
    FileCommandsLeaveTheMeasurementAlone(kViewCrTrack3D);
}

// A monitor started on the frequency-tracking view stays on it.
TEST_F(MonitorOnAnyView, OnTheFrequencyTrackingViewTheFileCommandsLeaveTheMeasurementAlone) {
    OpenCondition("FT");
    frame->SendMessage(kMsgSwitchView, static_cast<WPARAM>(Views()->FindView(kViewFreqTrack3D, nullptr, 0)),
                       0);
    StartMonitor();
    FileCommandsLeaveTheMeasurementAlone(kViewFreqTrack3D);
}

// The start dialog alone on a data manager: what each accepting button says of a test code.
class MonitorStartDialog : public AppTest {
protected:
    // Runs the dialog with `code` and presses `button`; the result (2 when it stayed open).
    INT_PTR Run(const std::string& code, int button) {
        CMonitorStartDlg dialog(dm, [] { return std::time_t{1000}; });
        dialog.testCode = code;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdMonitorStartDlg, [button](CDialog& d) { plat::PressDialogButton(d, button); });
        return dialog.DoModal();
    }
    mvxtest::TempDir dir;
    CLxDataManager dm;
};

TEST_F(MonitorStartDialog, EveryCharacterThatNamesNoFileIsRefusedWithItsOwnMessage) {
    struct Case {
        const char* code;
        const char* kind;
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {"A.B", "MXC", "試験コードに \".\" が含まれています。計測できません"},
        {"A_B", "MXC", "試験コードに \"_\" が含まれています。計測できません"},
        {"C:", "MXC", "試験コードに \":\" が含まれています。計測できません"},
        {"x\\y", "MXT", "試験コードに \"\\\" が含まれています。計測できません"},
        {"a|b", "MXC", "試験コードに \"|\" が含まれています。計測できません"},
        // The second byte of 表 is a backslash: it is part of the character, not one of its own.
        {"表", "MXC", nullptr},
        {"", "MXT", "試験コードが入力されていません"},
        {"", "MXC", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dm.SetCondFileExt(c.kind);
        plat::ScopedMessageBoxResponder boxes;
        const INT_PTR result = Run(c.code, IDOK);
        if (c.message == nullptr) {
            EXPECT_EQ(result, CMonitorStartDlg::kPlainStart);
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        }
    }
}

TEST_F(MonitorStartDialog, DataOfTheCodeAskWhetherToContinueAndOnlyThePlainStartAsks) {
    dm.SetDataFolder(dir.path().c_str());
    // A longer code's file is not one of this code's.
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("T_X_00003_M000.MXD"), "x"));
    {
        plat::ScopedMessageBoxResponder boxes;
        EXPECT_EQ(Run("T", IDOK), CMonitorStartDlg::kPlainStart);
        EXPECT_TRUE(boxes.boxes().empty());
    }
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("T_00003_M000.MXD"), "x"));
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDNO);
    EXPECT_EQ(Run("T", IDOK), IDCANCEL);
    boxes.Push(IDYES);
    EXPECT_EQ(Run("T", IDOK), CMonitorStartDlg::kPlainStart);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "この試験コードで計測ファイルが存在します。計測を継続しますか？");
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

}  // namespace
