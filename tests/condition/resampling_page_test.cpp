// The resampling page inside its dialog: the pulse controls follow the chosen channel, the list
// keeps only channels still offered, several rows are edited together, and the caller's record
// changes on OK only.
#include "condition/resampling_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "condition/field_edit.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"

namespace {

using edtest::Ch;

// Drives the resampling page inside its real dialog and then looks at the after-record that the
// dialog was given. Each test prepares the records and passes Run a function that plays the user
// on the open page; Run then presses OK or Cancel. Checks inside that function see what the page
// shows, checks after Run see what was stored. The helpers read combo item data and send the
// notifications that a user's click or choice would cause. Adding and editing entries opens a
// second dialog, which a test answers through the same responder.
std::vector<long> ComboData(CWnd& dialog, int id) {
    std::vector<long> data;
    auto* combo = DlgItem<CComboBox>(&dialog, id);
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        data.push_back(static_cast<long>(combo->GetItemData(i)));
    return data;
}

// A control that does not exist counts as disabled.
bool Enabled(CWnd& dialog, int id) {
    CWnd* w = dialog.GetDlgItem(id);
    return w && w->IsWindowEnabled();
}

// SendMessage returns only after the handler has run, so the next line of a test can already check
// the result.
void Click(CWnd& page, int id) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Setting a combo's selection from code sends no CBN_SELCHANGE, so the message is sent by hand;
// without it the page would not adapt its pulse controls to the new channel.
void ChoosePulse(CResamplingPage& page, std::int32_t id) {
    SelectComboData(DlgItem<CComboBox>(&page, kResampPulseCombo), id, 0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(kResampPulseCombo, CBN_SELCHANGE), 0);
}

// acFlag reads in reverse: the default 1 is off, and 0 is what the list shows as ON.
ResampledChanInfo Entry(std::int32_t source, float order = 200.0f, int ac = 1) {
    ResampledChanInfo e;
    e.srcChanIndex = source;
    e.resampChannel = MakeResampledChannelId(source);
    e.maxOrder = order;
    e.acFlag = ac;
    return e;
}

// Flattens the two counts and the array contents instead of the pointers, so two snapshots can be
// compared even if an array has been allocated anew. The counts come first, and a null array adds
// nothing.
std::string ResampBytes(const AfterInfo& a) {
    std::string bytes;
    auto add = [&bytes](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
    add(&a.numOfRotationPulse, sizeof a.numOfRotationPulse);
    add(&a.numOfResampledChan, sizeof a.numOfResampledChan);
    if (a.pRotationPulseInfo) add(a.pRotationPulseInfo, sizeof(RotationPulseInfo) * a.numOfRotationPulse);
    if (a.pResampledChanInfo) add(a.pResampledChanInfo, sizeof(ResampledChanInfo) * a.numOfResampledChan);
    return bytes + edtest::AfterBytes(a);
}

class Resampling : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        edtest::BuildCondition(cond, 1, {{24, 4}});
        // Registered once, but act_ and button_ are read when the dialog opens, so each Run sets
        // them before DoModal. The button is pressed even if an ASSERT in the act fails, since
        // that only returns from the act.
        responder.On(kResamplingDlgId, [this](CDialog& d) {
            act_(static_cast<CResamplingDlg&>(d).GetPage());
            plat::PressDialogButton(d, button_);
        });
    }
    // Runs the dialog on `after`, `act` on its page, then OK or Cancel.
    INT_PTR Run(AfterInfo& after, std::function<void(CResamplingPage&)> act, int button = IDOK) {
        act_ = std::move(act);
        button_ = button;
        CResamplingDlg dialog("実行");
        dialog.SetLxCondition(&cond, &after, 2);
        return dialog.DoModal();
    }
    LxMeasCond cond;
    plat::ScopedDialogResponder responder;
    std::function<void(CResamplingPage&)> act_;
    int button_ = IDOK;
};

// OK stores one pulse record even though none existed and no channel was chosen.
TEST_F(Resampling, WithoutAPulseRecordShowsNonAndStoresTheDefaultRecord) {
    AfterInfo after;
    ASSERT_EQ(Run(after,
                  [](CResamplingPage& page) {
                      EXPECT_EQ(page.GetDlgItemText(kResampPulseCombo), "Non");
                      EXPECT_EQ(page.GetDlgItemText(kResampLevelEdit), "0");
                      EXPECT_EQ(page.GetDlgItemText(kResampBitCombo), "0");
                      EXPECT_EQ(page.GetDlgItemText(kResampPerRevEdit), "1");
                      EXPECT_TRUE(Enabled(page, kResampPulseCombo));
                      for (int id : {kResampLevelEdit, kResampBitCombo, kResampEdgeCombo, kResampPerRevEdit})
                          EXPECT_FALSE(Enabled(page, id)) << id;
                  }),
              IDOK);
    ASSERT_EQ(after.numOfRotationPulse, 1);
    RotationPulseInfo expected;
    // 3 is the first of the two edges, 3 and 4, that an analog channel offers. The memcmp then
    // also covers fields that have no control on the page.
    expected.pulseEdge = 3;
    EXPECT_EQ(std::memcmp(after.pRotationPulseInfo, &expected, sizeof expected), 0);
    EXPECT_EQ(after.numOfResampledChan, 0);
}

// An analog channel uses the level, a digital one the bit, and each has its own set of edges. A
// channel with the tacho marker needs none of the three and is stored with pulseClass 3. Pulses
// per revolution can be edited in all three cases.
TEST_F(Resampling, PulseControlsFollowTheKindOfTheChosenChannel) {
    cond.pMchanInfo[1].signal = 1;   // ch2 digital
    cond.pMchanInfo[2].subType = 1;  // ch3 carries the tacho marker
    struct Case {
        std::int32_t channel;
        std::vector<long> edges;
        bool level, bit, edge;
        std::int32_t pulseClass;
    };
    const Case cases[] = {{Ch(1), {3, 4}, true, false, true, 0},
                          {Ch(2), {0, 1, 2}, false, true, true, 0},
                          {Ch(3), {3, 4}, false, false, false, 3}};
    for (const Case& c : cases) {
        AfterInfo after;
        Run(after, [&](CResamplingPage& page) {
            ChoosePulse(page, c.channel);
            EXPECT_EQ(ComboData(page, kResampEdgeCombo), c.edges);
            EXPECT_EQ(Enabled(page, kResampLevelEdit), c.level);
            EXPECT_EQ(Enabled(page, kResampBitCombo), c.bit);
            EXPECT_EQ(Enabled(page, kResampEdgeCombo), c.edge);
            EXPECT_TRUE(Enabled(page, kResampPerRevEdit));
            // Written for each case, although the level box is enabled only for ch1: a disabled
            // control keeps its text, and 2.5 is stored every time.
            page.SetDlgItemText(kResampLevelEdit, "2.5");
            page.SetDlgItemText(kResampPerRevEdit, "abc");
        });
        ASSERT_EQ(after.numOfRotationPulse, 1);
        const RotationPulseInfo& p = after.pRotationPulseInfo[0];
        EXPECT_EQ(p.pulseChannel, c.channel);
        // No edge is chosen by hand, so the first one offered is stored: 3 for ch1 and ch3, 0 for
        // ch2.
        EXPECT_EQ(p.pulseEdge, c.edges[0]);
        const double level = p.pulseLevel, perRev = p.pulsePerRev;
        EXPECT_EQ(level, 2.5);
        EXPECT_EQ(perRev, 0.0);  // text that is no number
        EXPECT_EQ(p.pulseClass, c.pulseClass);
    }
}

// Digital channels cannot be resampled, so with nothing to offer the Add button does not open the
// channel dialog. The responder would cancel it if it did open, and asked would record that.
TEST_F(Resampling, AddWithOnlyDigitalChannelsOpensNothing) {
    for (int i = 0; i < cond.numOfMchannel; ++i) cond.pMchanInfo[i].signal = 1;
    bool asked = false;
    responder.On(kResamplingChanDlgId, [&](CDialog& d) {
        asked = true;
        plat::PressDialogButton(d, IDCANCEL);
    });
    AfterInfo after;
    Run(after, [](CResamplingPage& page) { Click(page, kResampAdd); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(after.numOfResampledChan, 0);
}

TEST_F(Resampling, AddedEntryGetsItsResampledChannelAndShowsItsOrder) {
    responder.On(kResamplingChanDlgId, [](CDialog& d) {
        // The item data is the order times 100, which keeps fractions in an integer: 625 is 6.25,
        // and 1250 is shown as 12.5 and stored as 12.5f.
        EXPECT_EQ(ComboData(d, kResampOrderCombo), (std::vector<long>{625, 1250, 2500, 5000, 10000, 20000}));
        SelectComboData(DlgItem<CComboBox>(&d, kResampChanCombo), Ch(3), 0);
        SelectComboData(DlgItem<CComboBox>(&d, kResampOrderCombo), 1250, 0);
        DlgItem<CButton>(&d, kResampAcCheck)->SetCheck(BST_CHECKED);
        plat::PressDialogButton(d, IDOK);
    });
    AfterInfo after;
    Run(after, [](CResamplingPage& page) {
        Click(page, kResampAdd);
        ASSERT_EQ(page.GetList().GetItemCount(), 1);
        EXPECT_EQ(page.GetList().GetItemText(0, 0), "rc3");
        EXPECT_EQ(page.GetList().GetItemText(0, 1), "ch3 CH-3");
        EXPECT_EQ(page.GetList().GetItemText(0, 2), "ON");
        EXPECT_EQ(page.GetList().GetItemText(0, 3), "12.5");
    });
    ASSERT_EQ(after.numOfResampledChan, 1);
    EXPECT_EQ(after.pResampledChanInfo[0].srcChanIndex, Ch(3));
    // The checked box is stored as 0, in keeping with the ON in the list.
    EXPECT_EQ(after.pResampledChanInfo[0].acFlag, 0);
    EXPECT_EQ(after.pResampledChanInfo[0].maxOrder, 12.5f);
}

// The prefix depends on the kind of the source: a measured ch5 becomes rc5, a virtual channel 2
// becomes sc2. No channel, -1, stays -1.
TEST_F(Resampling, ResampledChannelOfMeasuredAndVirtualChannels) {
    char name[16];
    EXPECT_STREQ(FormatChannelName(name, MakeResampledChannelId(Ch(5))), "rc5");
    EXPECT_STREQ(FormatChannelName(name, MakeResampledChannelId(MakeChannelId(kChanKindVirtual, 2))), "sc2");
    EXPECT_EQ(MakeResampledChannelId(-1), -1);
}

TEST_F(Resampling, EditingThreeRowsChangesAcAndOrderAndKeepsTheirChannels) {
    AfterInfo after;
    const ResampledChanInfo entries[] = {Entry(Ch(1)), Entry(Ch(2)), Entry(Ch(3)), Entry(Ch(4))};
    ReplaceResampledChans(after, entries, 4);
    bool multi = false;
    responder.On(kResamplingChanDlgId, [&](CDialog& d) {
        // With several rows selected the channel box is disabled, since one choice would give them
        // all the same source.
        multi = !Enabled(d, kResampChanCombo);
        SelectComboData(DlgItem<CComboBox>(&d, kResampOrderCombo), 2500, 0);
        DlgItem<CButton>(&d, kResampAcCheck)->SetCheck(BST_CHECKED);
        plat::PressDialogButton(d, IDOK);
    });
    Run(after, [](CResamplingPage& page) {
        // Row 2 is left out on purpose: it must keep acFlag 1 and order 200, while the others get
        // 0 and 2500 / 100 = 25.
        for (int row : {0, 1, 3}) page.GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        Click(page, kResampEdit);
        EXPECT_EQ(page.GetList().GetSelectedCount(), 3u);
    });
    EXPECT_TRUE(multi);
    ASSERT_EQ(after.numOfResampledChan, 4);
    for (int i = 0; i < 4; ++i) {
        const ResampledChanInfo& e = after.pResampledChanInfo[i];
        EXPECT_EQ(e.srcChanIndex, Ch(i + 1));
        EXPECT_EQ(e.resampChannel, MakeResampledChannelId(Ch(i + 1)));
        EXPECT_EQ(e.acFlag, i == 2 ? 1 : 0) << i;
        EXPECT_EQ(e.maxOrder, i == 2 ? 200.0f : 25.0f) << i;
    }
}

// ch2 is switched off after its entry was made. The list opens without it, and OK stores the
// remaining two in their old order.
TEST_F(Resampling, EntryOfASwitchedOffChannelIsDroppedOnStore) {
    AfterInfo after;
    const ResampledChanInfo entries[] = {Entry(Ch(1)), Entry(Ch(2)), Entry(Ch(3))};
    ReplaceResampledChans(after, entries, 3);
    cond.pMchanInfo[1].validFlag = 1;
    Run(after, [](CResamplingPage& page) { EXPECT_EQ(page.GetList().GetItemCount(), 2); });
    ASSERT_EQ(after.numOfResampledChan, 2);
    EXPECT_EQ(after.pResampledChanInfo[0].srcChanIndex, Ch(1));
    EXPECT_EQ(after.pResampledChanInfo[1].srcChanIndex, Ch(3));
}

TEST_F(Resampling, CancelLeavesTheRecordAndOkCopiesTheEditBack) {
    AfterInfo after;
    RotationPulseInfo pulse;
    pulse.pulseChannel = Ch(1);
    pulse.pulseLevel = 1.5;
    pulse.pulseEdge = 4;
    ReplaceRotationPulses(after, &pulse, 1);
    const ResampledChanInfo entries[] = {Entry(Ch(1)), Entry(Ch(2), 12.5f)};
    ReplaceResampledChans(after, entries, 2);
    const std::string before = ResampBytes(after);
    // Starts from ch1, ch2. Up moves the selected ch2 to the top and the selection goes with it,
    // so Copy duplicates ch2 and appends it, giving ch2, ch1, ch2.
    auto edit = [](CResamplingPage& page) {
        EXPECT_EQ(page.GetDlgItemText(kResampLevelEdit), "1.5");
        EXPECT_EQ(page.GetList().GetItemText(1, 3), "12.5");
        page.GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        Click(page, kResampUp);
        Click(page, kResampCopy);
        ChoosePulse(page, Ch(4));
    };
    ASSERT_EQ(Run(after, edit, IDCANCEL), IDCANCEL);
    EXPECT_EQ(ResampBytes(after), before);
    // The same edit can run again, with its opening checks on 1.5 and 12.5, because Cancel left
    // the record as it was.
    ASSERT_EQ(Run(after, edit, IDOK), IDOK);
    EXPECT_EQ(after.pRotationPulseInfo[0].pulseChannel, Ch(4));
    ASSERT_EQ(after.numOfResampledChan, 3);
    EXPECT_EQ(after.pResampledChanInfo[0].srcChanIndex, Ch(2));
    EXPECT_EQ(after.pResampledChanInfo[1].srcChanIndex, Ch(1));
    EXPECT_EQ(after.pResampledChanInfo[2].srcChanIndex, Ch(2));
}

}  // namespace
