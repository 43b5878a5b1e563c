// The editor end to end: a new condition edited through the test-condition dialog, saved,
// reopened and monitored or recorded by the data manager.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "condition/group_list_page.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "condition/trigger_page.h"
#include "data/files/data_file.h"
#include "editor_fixture.h"
#include "manager/acq_fixture.h"
#include "manager/fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "platform/gui/controls.h"
#include "platform/system_info.h"
#include "recorder/lx_catalogue.h"
#include "support/temp_dir.h"

namespace {

using edtest::Ch;

// Takes a new condition through the whole chain: edited in the test-condition dialog, saved, and
// then run or read back. One data manager creates the condition, lends it to the dialog and saves
// it after OK. Where the file itself is in question, a second manager reads it from the same
// temporary folder, so nothing can pass on values left in memory. Recording happens in the
// background, so the trigger test polls with a time limit for files and state changes before it
// goes on.
template <class Pred>
bool WaitFor(Pred pred, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!pred()) {
        // The deadline is looked at after the predicate has failed, so a condition that already
        // holds succeeds at once, and a timeout gives false instead of hanging the test.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class EditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        // The program path is global to the process, so it points into the temporary folder for
        // one test and is cleared again in TearDown.
        plat::SetProgramPathForTesting(dir.File("marovex"));
        dm.SetAppServices(&services);
        dm.SetViewSet(&views);
        dm.SetDataFolder(dir.path().c_str());
    }
    void TearDown() override { plat::SetProgramPathForTesting(""); }

    // Runs the dialog on dm's condition with `act`, then does what the Measurement menu does
    // after OK: ranges updated and the condition saved.
    INT_PTR Edit(const std::function<void(CLxTestCondDlg&)>& act) {
        plat::ScopedDialogResponder responder;
        responder.On(kTestCondDlgId, [&](CDialog& dialog) { act(static_cast<CLxTestCondDlg&>(dialog)); });
        // Lets a test add handlers for the dialogs opened from within this one. They go to the
        // same responder and must be in place before DoModal.
        extra(responder);
        CLxTestCondDlg dlg;
        dlg.SetCondition(1, dm.GetLxMeasCond(), dm.GetAfterInfo(), 0, 2, -1);
        const INT_PTR result = dlg.DoModal();
        if (result == IDOK) {
            // The ranges are brought up to date before the save, so the file is written from the
            // updated condition. After Cancel neither step runs.
            EXPECT_EQ(dm.UpdateConditionRanges(), 0);
            EXPECT_EQ(dm.SaveOpenLxCondition(), 0);
        }
        return result;
    }
    // The default is a function that does nothing, because calling an empty std::function throws.
    std::function<void(plat::ScopedDialogResponder&)> extra = [](plat::ScopedDialogResponder&) {};

    // The saved condition read by a second data manager.
    int Reopen(const char* name) {
        reader.SetAppServices(&readerServices);
        reader.SetViewSet(&views);
        reader.SetDataFolder(dir.path().c_str());
        return reader.ReadCondition(name);
    }

    // Members are destroyed in reverse order, so both managers go before the services, the views
    // and the folder they were given.
    mvxtest::TempDir dir;
    mvxtest::AcqAppServices services;
    mvxtest::FakeViewSet views;
    CLxDataManager dm;
    mvxtest::AcqAppServices readerServices;
    CLxDataManager reader;
};

CTabCtrl* Tabs(CDialog& dlg) {
    return static_cast<CTabCtrl*>(dlg.GetDlgItem(kTestCondTabCtrl));
}

TEST_F(EditorEndToEnd, RateAndRangesEditedInTheDialogAreWhatTheMonitorRuns) {
    ASSERT_EQ(dm.CreateCondition("MXC", "E2E"), 0);
    // A second DC100 module in the slot after the output module's: ch9 to ch16.
    LxMeasCond& cond = *dm.GetLxMeasCond();
    std::vector<LxModInfo> modules(cond.pModInfo, cond.pModInfo + cond.numOfModule);
    modules.push_back(modules[0]);
    // The count of 3 relies on the new condition starting with two modules, which puts the copy of
    // module 0 at slot index 2.
    ReplaceLxModules(cond, modules.data(), 3);
    std::vector<LxChanInfo> channels(cond.pMchanInfo, cond.pMchanInfo + cond.numOfMchannel);
    for (int c = 0; c < 8; ++c) {
        // Copying ch1 to ch8 keeps their settings, so only the id and the slot must change;
        // without that the new records would repeat ids already in use.
        LxChanInfo added = channels[c];
        added.chanIndex = Ch(9 + c);
        added.SlotNum = 2;
        channels.push_back(added);
    }
    ReplaceLxChannels(cond, channels.data(), 16);
    const int series = 0, rateIndex = 2;  // 6 kHz in the series the DA-110 offers
    const int newRange = LxDcRangeCode(1);
    // If the new range were the one already set, the checks on the saved file would pass without
    // any edit.
    ASSERT_NE(newRange, +cond.pMchanInfo[0].rangeID);

    extra = [&](plat::ScopedDialogResponder& responder) {
        responder.On(kLxChannelDlgId, [&](CDialog& dlg) {
            static_cast<CComboBox*>(dlg.GetDlgItem(kChanRangeCombo))->SetCurSel(1);
            plat::PressDialogButton(dlg, IDOK);
        });
    };
    plat::ScopedMessageBoxResponder boxes;  // the names question: yes
    ASSERT_EQ(Edit([&](CLxTestCondDlg& dlg) {
                  CConditionPage* meas = dlg.GetPage(kTabMeasurement);
                  auto* clocks = static_cast<CComboBox*>(meas->GetDlgItem(kMeasClockCombo));
                  ASSERT_GE(SelectComboData(clocks, series, -1), 0);
                  // Selecting an entry from code does not run the page's change handler, so it is
                  // called by hand to bring the rates in line with the new series before one is
                  // picked.
                  static_cast<CLxMeasPage*>(meas)->OnClockChange();
                  static_cast<CComboBox*>(meas->GetDlgItem(kMeasRateCombo))->SetCurSel(rateIndex);
                  Tabs(dlg)->Choose(kTabChannels);
                  auto* list = static_cast<CLxChanListPage*>(dlg.GetPage(kTabChannels));
                  list->GetList().ClickItem(0);
                  // The click selects row 0, and this adds row 8 to it, so ch1 and ch9 are edited
                  // together while ch2 in between stays out.
                  list->GetList().SetItemState(8, LVIS_SELECTED, LVIS_SELECTED);
                  ASSERT_EQ(list->GetList().GetItemText(8, 1), "ch9");
                  list->OnProperties();
                  plat::PressDialogButton(dlg, IDOK);
              }),
              IDOK);

    ASSERT_EQ(Reopen("E2E.MXC"), 0);
    const LxMeasCond& read = *reader.GetLxMeasCond();
    EXPECT_EQ(+read.DevInfo.baseSampID, series);
    EXPECT_EQ(+read.DevInfo.sampID, LxSamplingRateCode(rateIndex, series));
    ASSERT_EQ(+read.numOfMchannel, 16);
    EXPECT_EQ(+read.pMchanInfo[0].rangeID, newRange);
    EXPECT_EQ(+read.pMchanInfo[8].rangeID, newRange);
    // Ch2 was not selected and must still hold its old range code.
    EXPECT_EQ(+read.pMchanInfo[1].rangeID, 3);

    ASSERT_EQ(reader.PrepareMonitor(0), 0) << reader.GetErrorInfo()->detail;
    const double rate = LxSamplingRate(LxSamplingRateCode(rateIndex, series), series);
    ASSERT_GE(reader.GetAcqChannelCount(), 16);
    // The acquisition channel holds its rate in millihertz, so 6 kHz is 6000000.
    EXPECT_EQ(reader.GetAcqChannel(0)->rateMilliHz, static_cast<int>(rate * 1000));
    for (int id : {Ch(1), Ch(9), Ch(2)}) {
        int h = -1, c = -1;
        ASSERT_GE(reader.FindDataChannel(&h, &c, id), 0);
        // The scale per count has to follow each channel's own range code: the old 3 for ch2, the
        // new one for ch1 and ch9.
        const int code = id == Ch(2) ? 3 : newRange;
        EXPECT_DOUBLE_EQ(+reader.GetDataChannel(h, c)->inputConvA, LxDcRangeValuePerCount(code)) << id;
    }
    ASSERT_EQ(reader.StartMonitor(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(reader.StopMonitor(), 0);
    EXPECT_EQ(reader.ReleaseMonitor(), 0);
}

TEST_F(EditorEndToEnd, ARepeatLevelTriggerRecordsOneFilePerCrossingWithItsPreAndPostTimes) {
    ASSERT_EQ(dm.CreateCondition("MXC", "RPT"), 0);
    ASSERT_EQ(
        Edit([](CLxTestCondDlg& dlg) {
            Tabs(dlg)->Choose(kTabTrigger);
            CConditionPage* page = dlg.GetPage(kTabTrigger);
            SelectComboData(static_cast<CComboBox*>(page->GetDlgItem(kTrigModeCombo)), 2, -1);
            for (int half = 0; half < 2; ++half) {
                static_cast<CComboBox*>(page->GetDlgItem(half ? kTrigOffCombination : kTrigOnCombination))
                    ->SetCurSel(2);
                // The on and off halves share the control arrays with three rows each, so the off
                // half starts at row 3.
                const int row = half * 3;
                static_cast<CComboBox*>(page->GetDlgItem(kTrigChannelCombos[row]))->Choose(1);  // ch1
                page->SetDlgItemText(kTrigLevelEdits[row], "0");
                // Type 0 starts the record as the signal rises through the level, and type 1 ends
                // it as the signal falls through it again.
                static_cast<CComboBox*>(page->GetDlgItem(kTrigTypeCombos[row]))->SetCurSel(half ? 1 : 0);
            }
            page->SetDlgItemText(kTrigPreEdit, "20");
            page->SetDlgItemText(kTrigPostEdit, "20");
            page->SetDlgItemText(kTrigHoursEdit, "0");
            page->SetDlgItemText(kTrigMinutesEdit, "0");
            page->SetDlgItemText(kTrigSecondsEdit, "10");
            plat::PressDialogButton(dlg, IDOK);
        }),
        IDOK);
    const LxMeasCond& cond = *dm.GetLxMeasCond();
    ASSERT_EQ(+cond.mode, 2);
    ASSERT_EQ(+cond.onnTrigger.chan[0].channel, Ch(1));

    ASSERT_EQ(dm.PrepareMonitor(0), 0) << dm.GetErrorInfo()->detail;
    ASSERT_EQ(dm.StartMonitor(), 0);
    ASSERT_EQ(dm.StartTrigger(), 0);
    const char* names[] = {"RPT_0000_M000.MXD", "RPT_0001_M000.MXD", "RPT_0002_M000.MXD",
                           "RPT_0003_M000.MXD"};
    // The fourth file shows that the recorder has moved past the first three, which are the ones
    // read below; StopTrigger may cut the fourth short.
    EXPECT_TRUE(WaitFor([&] { return plat::FileExists(dir.File(names[3])); }));
    ASSERT_EQ(dm.StopTrigger(), 0);
    // Recording can still be finishing when StopTrigger returns, so the flag has to clear before
    // the monitor is stopped.
    ASSERT_TRUE(WaitFor([&] { return (dm.GetStateFlags() & kStateTriggerRecording) == 0; }));
    ASSERT_EQ(dm.StopMonitor(), 0);
    ASSERT_EQ(dm.ReleaseMonitor(), 0);

    // 1.5 kHz: 20 ms are 30 frames; channel 1's sine takes 360 frames, half of it above 0.
    const int pre = 30, post = 30, half = 180;
    for (int i = 0; i < 3; ++i) {
        CDataFile file;
        ASSERT_TRUE(file.Open(dir.File(names[i]).c_str(), "rb")) << names[i];
        DataFileHeader header;
        ASSERT_EQ(file.ReadHeader(header), 0);
        const int channels = header.numOfChannel;
        // Samples are stored frame by frame, one 16-bit value per channel. The cast comes before
        // the multiplication so that the product is formed in size_t.
        std::vector<std::uint16_t> rows(static_cast<std::size_t>(header.dataCount) * channels);
        ASSERT_EQ(file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()) * 2),
                  static_cast<std::int64_t>(rows.size()) * 2);
        file.Close();
        EXPECT_NEAR(header.dataCount, pre + half + post, 3) << names[i];
        // The rise through 0 lies pre frames into the record.
        int rise = -1;
        // Starts at 1 because each frame is compared with the one before it, and stops at the
        // first rise. With no rise the value stays -1 and fails the check below.
        for (int r = 1; r < header.dataCount && rise < 0; ++r) {
            // Index r * channels is the first channel of frame r; the raw value is read as signed
            // so that the crossing through 0 can be seen.
            const auto previous = static_cast<std::int16_t>(rows[static_cast<std::size_t>(r - 1) * channels]);
            const auto current = static_cast<std::int16_t>(rows[static_cast<std::size_t>(r) * channels]);
            if (previous < 0 && current >= 0) rise = r;
        }
        EXPECT_NEAR(rise, pre, 2) << names[i];
    }
}

TEST_F(EditorEndToEnd, ATyGroupEditedToTwoChannelsIsWhatTheReopenedConditionHolds) {
    ASSERT_EQ(dm.CreateCondition("MXC", "GRP"), 0);
    extra = [](plat::ScopedDialogResponder& responder) {
        responder.On(kTyGroupDlgId, [](CDialog& dialog) {
            auto& dlg = static_cast<CLxTyGroupDlg&>(dialog);
            // Row 0 is deleted until the list is empty, since the remaining entries move up after
            // each deletion.
            while (!dlg.GetEntries().empty()) {
                dlg.GetList().ClickItem(0);
                dlg.OnDelete();
            }
            // OnAdd opens the channel dialog handled below, so two calls give two entries.
            dlg.OnAdd();
            dlg.OnAdd();
            dlg.SetDlgItemText(kGroupNameEdit, "二つ");
            plat::PressDialogButton(dialog, IDOK);
        });
        responder.On(kTyGroupChanDlgId, [](CDialog& dlg) {
            // The static counter keeps its value between the two openings, so they choose
            // positions 3 and 4, which are ch4 and ch5.
            static int next = 3;
            static_cast<CComboBox*>(dlg.GetDlgItem(kTyChanCombo))->Choose(next++ % 8);
            plat::PressDialogButton(dlg, IDOK);
        });
    };
    ASSERT_EQ(Edit([](CLxTestCondDlg& dlg) {
                  Tabs(dlg)->Choose(kTabTyGroups);
                  static_cast<CLxGroupListPage*>(dlg.GetPage(kTabTyGroups))->OnEdit();
                  plat::PressDialogButton(dlg, IDOK);
              }),
              IDOK);
    ASSERT_EQ(Reopen("GRP.MXC"), 0);
    // A count of one shows that the existing group was changed and no second one was added.
    ASSERT_EQ(reader.GetTYGroupCount(), 1);
    const TYGroup* group = reader.GetTYGroup(0);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->name, "二つ");
    ASSERT_EQ(+group->numOfYChan, 2);
    EXPECT_EQ(+group->yChan[0].channel, Ch(4));
    EXPECT_EQ(+group->yChan[1].channel, Ch(5));
}

}  // namespace
