// The trigger page, the group dialogs and the comment dialog over both record layouts: the rules
// both families share run through one table on each, then what only the RO-1 family does with
// the bits of digital channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "condition/comment_page.h"
#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "condition/gx_test_cond_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "condition/trigger_page.h"
#include "editor_fixture.h"
#include "gx_condition_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

using gxtest::FirstChannelOf;

// The primary template has no body, so a layout without its own specialization fails to compile
// instead of running with defaults. A specialization supplies the dialog type and a Build that
// prepares both the condition and its AfterInfo.
template <class Condition>
struct Family;

template <>
struct Family<LxMeasCond> {
    using Dlg = CLxTestCondDlg;
    static void Build(LxMeasCond& cond, AfterInfo& after) {
        edtest::BuildCondition(cond, 1, {{24, 8}});
        FreeAfterInfo(after);
        InitAfterInfo(after);
    }
};

template <>
struct Family<GxMeasCond> {
    using Dlg = CGxTestCondDlg;
    static void Build(GxMeasCond& cond, AfterInfo& after) { gxtest::Build(cond, after); }
};

CComboBox* Combo(CWnd* w, int id) {
    return DlgItem<CComboBox>(w, id);
}
// The id must exist on w, because the result of GetDlgItem is used directly. Comparing with FALSE
// turns the BOOL into a bool that EXPECT_EQ can set against the tables' bool columns.
bool Enabled(CWnd* w, int id) {
    return w->GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

// GoogleTest makes a new fixture for each test, so cond and after start fresh there. Loops inside
// one test share them, and what one pass stores with OK is what the next pass loads.
template <class Condition>
class BothFamilies : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        Family<Condition>::Build(cond, after);
    }
    // The test-condition dialog on its trigger tab: `act` on the page, then OK; whether OK
    // ended the dialog.
    bool RunTriggerTab(const std::function<void(CConditionPage&)>& act) {
        bool ended = false;
        plat::ScopedMessageBoxResponder boxes;
        plat::ScopedDialogResponder responder;
        // The handler runs inside DoModal below, so it may capture locals by reference. Its
        // downcast holds because the dialog opened here is the family's own Dlg.
        responder.On(kTestCondDlgId, [&](CDialog& d) {
            auto& dlg = static_cast<typename Family<Condition>::Dlg&>(d);
            static_cast<CTabCtrl*>(d.GetDlgItem(kTestCondTabCtrl))->Choose(kTabTrigger);
            act(*dlg.GetPage(kTabTrigger));
            plat::PressDialogButton(d, IDOK);
            // Read before the cancel: an OK that is refused leaves the dialog open, and cancelling
            // afterwards is what lets DoModal return. Reading it later would report a refusal as
            // an accepted OK.
            ended = d.HasEnded();
            if (!ended) plat::PressDialogButton(d, IDCANCEL);
        });
        typename Family<Condition>::Dlg dlg;
        dlg.SetCondition(1, &cond, &after, 0, 2, -1);
        dlg.DoModal();
        return ended;
    }

    Condition cond;
    AfterInfo after;
};

using Layouts = ::testing::Types<LxMeasCond, GxMeasCond>;
// Each TYPED_TEST below runs once per layout in the list. A further layout needs an entry there
// and a Family specialization.
TYPED_TEST_SUITE(BothFamilies, Layouts);

TYPED_TEST(BothFamilies, TheTriggerRulesAreTheSameInBothFamilies) {
    struct Case {
        int mode;         // 1 one shot, 2 repeat, 3 time
        int onChannel;    // position in the ON list: 0 NONE, 1 the first measured channel
        const char* pre;  // pre-trigger msec
        int loadedCount;  // the hidden averaging count as loaded
        bool accepted;
    };
    // The pre-trigger limits are inclusive at the top: 5000 passes, 5001 and -1 do not. One shot
    // without an ON channel is refused, while time mode accepts the same NONE. The last case shows
    // that a loaded count of 0 does not block OK.
    const Case cases[] = {
        {2, 1, "5000", 5, true}, {2, 1, "5001", 5, false}, {2, 1, "-1", 5, false},
        {1, 0, "0", 5, false},   {3, 0, "0", 5, true},     {2, 1, "0", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " channel " << c.onChannel << " pre "
                                          << c.pre << " count " << c.loadedCount);
        // Set again for each case, since cond carries over from the case before.
        this->cond.trigNumInfo.num = c.loadedCount;
        const bool ended = this->RunTriggerTab([&](CConditionPage& page) {
            SelectComboData(Combo(&page, kTrigModeCombo), c.mode, 0);
            Combo(&page, kTrigOnCombination)->SetCurSel(1);
            Combo(&page, kTrigChannelCombos[0])->Choose(c.onChannel);
            page.SetDlgItemText(kTrigPreEdit, c.pre);
            // Seconds, interval and the split check get the same values in each case, so the
            // outcome depends on the table's columns alone.
            page.SetDlgItemText(kTrigSecondsEdit, "10");
            page.SetDlgItemText(kTrigIntervalEdit, "1");
            page.CheckDlgButton(kTrigSplitCheck, BST_CHECKED);
        });
        EXPECT_EQ(ended, c.accepted);
        if (ended) {
            // The unary plus passes a promoted copy, so EXPECT_EQ binds no reference to the
            // record's field, and a char-sized field would print as a number.
            EXPECT_EQ(+this->cond.preTrigMsec, std::atoi(c.pre));
            EXPECT_EQ(+this->cond.trigNumInfo.num, c.loadedCount);  // the count keeps what was loaded
        }
    }
}

TYPED_TEST(BothFamilies, TheCommentDialogStoresAThousandCharactersOnlyOnOk) {
    const std::string comment(kCommentTextLimit, 'c');
    // Cancel has to come first: both passes share cond, and the empty strings expected after a
    // cancel would no longer be there once OK had stored the text.
    for (int button : {IDCANCEL, IDOK}) {
        plat::ScopedDialogResponder responder;
        responder.On(kCommentDlgId, [&](CDialog& d) {
            CWnd* page = d.GetDlgItem(kCommentPageId);
            // The typed text is kCommentTextLimit + 1 characters long and ends in x. After OK the
            // record must equal the text without the x, so the extra character is dropped, not the
            // whole entry.
            page->SetDlgItemText(kCommentEdit, comment + "x");  // one more than the edit takes
            // The edit array counts from 0, so index 4 is the control behind memo5.
            page->SetDlgItemText(kCommentMemoEdits[4], "メモ5");
            plat::PressDialogButton(d, button);
        });
        CCommentDlg<TypeParam> dlg;
        dlg.SetCondition(&this->cond, &this->after);
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_EQ(std::string(this->cond.comment), button == IDOK ? comment : "");
        EXPECT_EQ(std::string(this->cond.memo5), button == IDOK ? "メモ5" : "");
    }
}

// ---- the RO-1 trigger rows on bits of digital channels

class GxTrigger : public BothFamilies<GxMeasCond> {};

TEST_F(GxTrigger, ADigitalRowOffersThreeTypesAndABitWhereAnAnalogRowOffersALevel) {
    struct Row {
        int moduleType;
        bool digital;
    };
    const Row rows[] = {
        {kGxModuleDio, true}, {kGxModuleCan, true}, {kGxModuleDc, false}, {kGxModuleMc, false}};
    // The rows run on one condition, so their order adds coverage. The CAN row starts from the bit
    // 12 stored by the DIO row and still expects bit 0 after its channel is chosen. The DC row
    // then starts from a digital channel and must end with five types, an enabled level and a
    // stored bit of -1.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.moduleType);
        RunTriggerTab([&](CConditionPage& page) {
            SelectComboData(Combo(&page, kTrigModeCombo), 2, 0);
            Combo(&page, kTrigOnCombination)->Choose(1);
            CComboBox* channel = Combo(&page, kTrigChannelCombos[0]);
            // The channel is found by its item data, so the test does not depend on its position
            // in the list. With no match the selection would stay as it was, and the check of the
            // stored channel below would fail.
            for (int i = 0; i < channel->GetCount(); ++i)
                if (static_cast<int>(channel->GetItemData(i)) == FirstChannelOf(r.moduleType))
                    channel->Choose(i);
            EXPECT_EQ(Combo(&page, kTrigTypeCombos[0])->GetCount(), r.digital ? 3 : 5);
            EXPECT_EQ(Combo(&page, kTrigTypeCombos[0])->GetCurSel(), 0);
            EXPECT_EQ(Enabled(&page, kTrigLevelEdits[0]), !r.digital);
            EXPECT_EQ(Enabled(&page, kTrigBitCombos[0]), r.digital);
            // The sixteen entries stay in the list for an analog row too; what marks it as having
            // no bit is the disabled combo and the selection of -1.
            EXPECT_EQ(Combo(&page, kTrigBitCombos[0])->GetCount(), 16);
            EXPECT_EQ(Combo(&page, kTrigBitCombos[0])->GetCurSel(), r.digital ? 0 : -1);
            // Bit 12 differs from the preselected 0, so the stored value must come from this
            // choice.
            if (r.digital) Combo(&page, kTrigBitCombos[0])->Choose(12);
            page.SetDlgItemText(kTrigSecondsEdit, "10");
        });
        const TrigChan& stored = cond.onnTrigger.chan[0];
        EXPECT_EQ(+stored.channel, FirstChannelOf(r.moduleType));
        EXPECT_EQ(+stored.digitalBits, r.digital ? 12 : -1);
        // Rows without a channel store no bit either.
        EXPECT_EQ(+cond.onnTrigger.chan[1].digitalBits, -1);
    }
}

TEST_F(GxTrigger, ALoadedDigitalRowShowsItsBitAndType) {
    cond.mode = 2;
    cond.onnTrigger.validFlag = 3;
    // The last two values are type 2 and bit 7. Neither is the 0 that a fresh channel choice
    // selects, so a page that reset the row while loading would be noticed.
    cond.onnTrigger.chan[0] = {FirstChannelOf(kGxModuleDio), 0.0, 2, 7};
    RunTriggerTab([](CConditionPage& page) {
        EXPECT_EQ(Combo(&page, kTrigBitCombos[0])->GetCurSel(), 7);
        EXPECT_EQ(Combo(&page, kTrigTypeCombos[0])->GetCurSel(), 2);
        // A digital row leaves the level edit blank instead of showing a number.
        EXPECT_EQ(page.GetDlgItemText(kTrigLevelEdits[0]), "");
        page.SetDlgItemText(kTrigSecondsEdit, "10");
    });
    EXPECT_EQ(+cond.onnTrigger.chan[0].digitalBits, 7);
    EXPECT_EQ(+cond.onnTrigger.chan[0].type, 2);
}

// No control is touched here: 9 and 3 must pass unchanged through the page's load and store, one
// in the ON list and one in the OFF list.
TEST(LxTrigger, TheDigitalBitsOfALoadedConditionSurviveLoadAndStore) {
    edtest::RegisterEditor();
    LxMeasCond cond;
    AfterInfo after;
    edtest::BuildCondition(cond, 1, {{24, 8}});
    cond.onnTrigger.chan[0].digitalBits = 9;
    cond.offTrigger.chan[2].digitalBits = 3;
    plat::ScopedDialogResponder responder;
    responder.On(kTestCondDlgId, [](CDialog& d) {
        static_cast<CTabCtrl*>(d.GetDlgItem(kTestCondTabCtrl))->Choose(kTabTrigger);
        plat::PressDialogButton(d, IDOK);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    // This is fatal because 9 and 3 were put into cond beforehand. Without an OK that really ended
    // the dialog, the two checks below would pass with nothing having been stored.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(+cond.onnTrigger.chan[0].digitalBits, 9);
    EXPECT_EQ(+cond.offTrigger.chan[2].digitalBits, 3);
}

// ---- the RO-1 T-Y group dialogs on digital channels

class GxGroups : public BothFamilies<GxMeasCond> {
protected:
    void SetUp() override {
        // The base SetUp goes first because it builds cond, and the bit name below is written into
        // that condition's channel table.
        BothFamilies<GxMeasCond>::SetUp();
        InitTYGroup(group);
        for (TYGroupChan& e : group.yChan) InitTYGroupChan(e);
        // Index 12 has to be the table entry of the first DIO channel, as the bit list test
        // expects this name at bit 2 of that channel. If the fixture's module layout changes, the
        // index must follow.
        std::strcpy(cond.pMchanInfo[12].digiBitName[2], "ﾊﾞﾙﾌﾞ");
        group.numOfYChan = 2;
        group.yChan[0].channel = FirstChannelOf(kGxModuleDio);
        // Bits 0 and 2 are set, which the group list shows as "0,2".
        group.yChan[0].digitalDispBit = 0b101;
        group.yChan[1].channel = FirstChannelOf(kGxModuleDc);
    }
    // The group dialog: `act` on it, then OK; `channel` answers the channel dialog.
    void RunGroup(const std::function<void(CGxTyGroupDlg&)>& act,
                  plat::ScopedDialogResponder::Answer channel = {}) {
        plat::ScopedDialogResponder responder;
        if (channel) responder.On(kGxTyGroupChanDlgId, channel);
        responder.On(kTyGroupDlgId, [&](CDialog& d) {
            act(static_cast<CGxTyGroupDlg&>(d));
            plat::PressDialogButton(d, IDOK);
        });
        CGxTyGroupDlg dlg;
        dlg.SetGroup(&cond, &after, &group, -1);
        dlg.DoModal();
    }
    static void SelectOnly(CListCtrl& list, std::vector<int> rows) {
        // A state of 0 under the LVIS_SELECTED mask clears just the selection and leaves the other
        // item states alone.
        for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }

    TYGroup group;
};

TEST_F(GxGroups, TheListShowsTheBitsOfDigitalEntriesBeforeTheLineSamples) {
    RunGroup([](CGxTyGroupDlg& d) {
        CReportListCtrl& list = d.GetList();
        EXPECT_EQ(list.GetItemText(0, 6), "0,2");
        EXPECT_EQ(list.GetItemText(1, 6), "");
        EXPECT_EQ(list.GetColumnKind(0), kCellColor);
        EXPECT_EQ(list.GetColumnKind(7), kCellLineStyle);
        EXPECT_EQ(list.GetColumnKind(8), kCellLineWidth);
    });
}

TEST_F(GxGroups, TheBitListFollowsTheChannelAndOkStoresItsSelection) {
    const int otherDio = FirstChannelOf(kGxModuleDio) + 1, dc = FirstChannelOf(kGxModuleDc);
    struct Step {
        int chooseChannel;  // -1 keeps the entry's channel
        bool listEnabled;
        std::vector<int> selected;
        int stored;
    };
    // Keeping the channel keeps bits 0 and 2. Moving to another digital channel drops them and
    // selects bit 0 alone, giving 0b1. Moving to an analog channel disables the list and stores 0.
    const Step steps[] = {{-1, true, {0, 2}, 0b101}, {otherDio, true, {0}, 0b1}, {dc, false, {}, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chooseChannel);
        // The previous step's OK wrote into group, so the entry is put back before each run.
        group.yChan[0].channel = FirstChannelOf(kGxModuleDio);
        group.yChan[0].digitalDispBit = 0b101;
        const auto channelDialog = [&](CDialog& d) {
            if (s.chooseChannel != -1) {
                CComboBox* channel = Combo(&d, kTyChanCombo);
                for (int i = 0; i < channel->GetCount(); ++i)
                    if (static_cast<int>(channel->GetItemData(i)) == s.chooseChannel) channel->Choose(i);
            }
            auto* bits = DlgItem<CListBox>(&d, kTyChanBitList);
            ASSERT_EQ(bits->GetCount(), 16);
            EXPECT_EQ(Enabled(&d, kTyChanBitList), s.listEnabled);
            // An entry is the bit number, a space and the bit's name. Only the original channel
            // has a name for bit 2, so the other digital channel shows "2 " and an analog one
            // shows empty text.
            EXPECT_EQ(bits->GetText(2), s.listEnabled && s.chooseChannel == -1 ? "2 ﾊﾞﾙﾌﾞ"
                                        : s.listEnabled                        ? "2 "
                                                                               : "");
            std::vector<int> selected;
            // GetSel returns a negative LB_ERR on failure, so the test is for a value above 0 and
            // not merely nonzero.
            for (int b = 0; b < 16; ++b)
                if (bits->GetSel(b) > 0) selected.push_back(b);
            EXPECT_EQ(selected, s.selected);
            plat::PressDialogButton(d, IDOK);
        };
        // OnEdit opens the channel dialog while the group dialog is still running, so the bits
        // pass through two OKs, the channel dialog's and then the group's, before group is
        // checked.
        RunGroup(
            [](CGxTyGroupDlg& d) {
                SelectOnly(d.GetList(), {0});
                d.OnEdit();
            },
            channelDialog);
        EXPECT_EQ(+group.yChan[0].digitalDispBit, s.stored);
    }
}

TEST_F(GxGroups, EditingDigitalAndAnalogEntriesTogetherIsRefused) {
    // Declared outside RunGroup so that the recorded boxes can still be read after the dialog has
    // closed.
    plat::ScopedMessageBoxResponder boxes;
    int channelDialogs = 0;
    RunGroup(
        [](CGxTyGroupDlg& d) {
            SelectOnly(d.GetList(), {0, 1});
            d.OnEdit();
        },
        [&](CDialog& d) {
            // The refusal must come before the channel dialog opens, hence the expected count of
            // 0. Should it open anyway, the cancel lets the run finish and the count reports it.
            ++channelDialogs;
            plat::PressDialogButton(d, IDCANCEL);
        });
    EXPECT_EQ(channelDialogs, 0);
    // Fatal, because the next lines index the first box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "選択チャネルエラー");
    EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
}

}  // namespace
