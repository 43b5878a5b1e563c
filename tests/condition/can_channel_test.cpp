// The RO-1 CAN channel dialogs: what OK stores, which channel texts it takes, the bit map of a
// signal in both byte orders, and the list page over the after-information's CAN list.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "condition/can_channel_dlgs.h"
#include "condition/lx_channel_dlg.h"
#include "data/condition/record_array.h"
#include "data/util/channel_id.h"
#include "editor_fixture.h"
#include "gx_condition_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "recorder/lx_catalogue.h"
#include "recorder/ro1_sampling_rates.h"

namespace {

// Drives the CAN channel settings dialog, the bit map drawing and the CAN list page against
// in-memory conditions. The fixture covers the RO-1 case: it builds a condition with one CAN
// module, and its helper opens the settings dialog on a record, lets the test fill the controls
// and presses OK. The list page needs a parent window, so its tests open a host dialog and create
// the page inside that dialog's handler. Edits made on the page are checked in the
// after-information once Store has run.
class CanChannel : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        gxtest::Build(cond, after);
        cond.pModInfo[8].sampID = 11;  // the CAN module's own rate
    }
    // The settings dialog on `channel`: `act`, then OK; whether OK ended it.
    bool RunOk(ChanInfo& channel, const std::function<void(CDialog&)>& act) {
        // Set inside the handler right after OK is pressed, because that is the moment that tells
        // a refused OK, which leaves the dialog open, from an accepted one.
        bool ended = false;
        plat::ScopedDialogResponder responder;
        responder.On(kCanChannelDlgId, [&](CDialog& d) {
            act(d);
            plat::PressDialogButton(d, IDOK);
            ended = d.HasEnded();
        });
        CCanChannelDlg dlg;
        // The dialog gets a pointer to the caller's record, so the caller can see whether a
        // refused OK wrote into it.
        dlg.SetChannel(&channel, CanSlotsOf(cond));
        dlg.DoModal();
        return ended;
    }

    GxMeasCond cond;
    AfterInfo after;
};

TEST_F(CanChannel, OkStoresACanChannelAndRefusesAnyOtherKindLeavingTheRecord) {
    const struct {
        const char* text;
        // Only "cc" with a number names a CAN channel: "ch3" and "vc1" are well formed but of
        // other kinds, and "can" has no number.
        bool accepted;
    } cases[] = {{"cc3", true}, {"ch3", false}, {"vc1", false}, {"", false}, {"can", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ChanInfo channel;
        const ChanInfo before = channel;
        const bool ended = RunOk(channel, [&](CDialog& d) {
            auto* slots = DlgItem<CComboBox>(&d, kCanSlotCombo);
            ASSERT_EQ(slots->GetCount(), 1);  // the one CAN module
            // The list counts slots from 1, so the module at index 8 reads "9 "; the record keeps
            // the index, as the SlotNum check below shows.
            EXPECT_EQ(slots->GetLBText(0).substr(0, 2), "9 ");
            d.SetDlgItemText(kCanChannelEdit, c.text);
            d.SetDlgItemText(kChanNameEdit, "速度");
            // The identifier is typed in hexadecimal without a prefix, while the start bit and the
            // length are decimal.
            d.SetDlgItemText(kCanIdEdit, "1a2");
            d.SetDlgItemText(kCanStartBitEdit, "12");
            d.SetDlgItemText(kCanBitLengthEdit, "10");
            DlgItem<CComboBox>(&d, kCanByteOrderCombo)->SetCurSel(0);
            DlgItem<CComboBox>(&d, kCanDataTypeCombo)->SetCurSel(1);
            d.CheckDlgButton(kCanEuCheck, BST_CHECKED);
            d.SetDlgItemText(kChanCoefEdit, "0.5");
        });
        EXPECT_EQ(ended, c.accepted);
        if (!c.accepted) {
            // The raw bytes of the whole record are compared, so a write to a field that the
            // accepted branch does not look at is caught as well.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&channel), sizeof channel),
                      std::string(reinterpret_cast<const char*>(&before), sizeof before));
            continue;
        }
        // "cc3" becomes channel 3 of kind 7, the same 7 that is stored in the type field.
        EXPECT_EQ(+channel.chanIndex, MakeChannelId(7, 3));
        EXPECT_STREQ(channel.name, "速度");
        EXPECT_EQ(+channel.optionWords[kCanWordId], 0x1a2);
        EXPECT_EQ(+channel.optionWords[kCanWordStartBit], 12);
        EXPECT_EQ(+channel.optionWords[kCanWordLength], 10);
        EXPECT_EQ(+channel.optionWords[kCanWordByteOrder], 0);
        EXPECT_EQ(+channel.optionWords[kCanWordDataType], 1);
        EXPECT_EQ(+channel.validFlag, 0);
        EXPECT_EQ(+channel.type, 7);
        EXPECT_EQ(+channel.SlotNum, 8);
        // The flag is inverted: a checked box is stored as 0.
        EXPECT_EQ(+channel.euConvFlag, 0);
        EXPECT_DOUBLE_EQ(+channel.euConvA, 0.5);
        // The rate comes from code 11, which SetUp gave the CAN module, together with the
        // recorder's base clock.
        EXPECT_DOUBLE_EQ(+channel.samplingRate, Ro1SamplingRate(11, cond.DevInfo.baseClockID));
    }
}

TEST(CanBitMap, StartBit12Length10InBothByteOrders) {
    const struct {
        int byteOrder;
        // Order 0 counts upwards from the start bit. Order 1 runs down to the lowest bit of the
        // byte and goes on at the top bit of the next one: 12 to 8 are five bits, then 23 to 19
        // are the other five.
        std::vector<int> bits;
    } cases[] = {{0, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21}}, {1, {12, 11, 10, 9, 8, 23, 22, 21, 20, 19}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byteOrder);
        EXPECT_EQ(CanSignalBits(12, 10, c.byteOrder), c.bits);
        CImageDC image(170, 170);
        const RECT area{0, 0, 160, 160};
        DrawCanBitMap(image.GetDC(), area, 12, 10, c.byteOrder);
        const std::set<int> signal(c.bits.begin(), c.bits.end());
        for (int bit = 0; bit < 64; ++bit) {
            const RECT cell = CanBitCell(area, bit);
            // The start bit is tested first because it also belongs to the signal set and would
            // otherwise be expected in the signal's colour.
            const COLORREF expected = bit == 12                ? RGB(0, 0, 255)
                                      : signal.count(bit) != 0 ? RGB(0, 255, 255)
                                                               : RGB(255, 255, 255);
            EXPECT_EQ(image.GetPixel(cell.left + 3, cell.top + 3), expected) << "bit " << bit;
        }
    }
    // Bit 0 is the rightmost cell of the first byte, bit 63 the leftmost of the last.
    const RECT area{0, 0, 160, 160};
    // The 160-pixel area holds eight cells of 20 pixels in each direction, so the last column and
    // the last row start at 7 * 20 = 140.
    EXPECT_EQ(CanBitCell(area, 0).left, 140);
    EXPECT_EQ(CanBitCell(area, 63).top, 140);
    EXPECT_EQ(CanBitCell(area, 63).left, 0);
}

TEST_F(CanChannel, TheListPageShowsTheCanListAndStoresItBack) {
    ChanInfo channel;
    channel.chanIndex = MakeChannelId(7, 1);
    channel.SlotNum = 8;
    channel.optionWords[kCanWordId] = 0x7ff;
    channel.optionWords[kCanWordByteOrder] = 1;
    const auto list = ReplaceRecordArray(after.pCchanInfo, &channel, 1);
    // The count and the array come back together and have to be stored as a pair, or the page
    // would read the list with the wrong length.
    after.numOfCchannel = list.count;
    after.pCchanInfo = list.array;
    // The host uses the settings dialog's id, so the handler registered for that id is what runs
    // when it opens.
    CDialog host(kCanChannelDlgId);
    plat::ScopedDialogResponder responder;
    responder.On(kCanChannelDlgId, [&](CDialog& d) {
        CCanChanListPage page;
        page.SetCondition(&cond, &after);
        page.Create(kCanListPageId, &d);
        CListCtrl& list = page.GetList();
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(list.GetItemText(0, 0), "cc1");
        EXPECT_EQ(list.GetItemText(0, 1), "9");
        EXPECT_EQ(list.GetItemText(0, 4), "0x7ff");
        EXPECT_EQ(list.GetItemText(0, 7), "big (Motorola)");
        EXPECT_EQ(list.GetItemText(0, 9), "OFF");
        EXPECT_EQ(list.GetItemText(0, 10), "-");
        // The copy is made on the page's own list; Store carries it into `after`, and so has to
        // run before the page is destroyed.
        page.OnCopy();
        page.Store();
        page.DestroyWindow();
    });
    host.DoModal();
    ASSERT_EQ(after.numOfCchannel, 2);
    // The appended record is a copy of the first, identifier included.
    EXPECT_EQ(+after.pCchanInfo[1].optionWords[kCanWordId], 0x7ff);
}

// On an LX condition the slot list is every module with its amplifier name, output modules too,
// and the chosen slot takes the condition's rate; reached, as for RO-1, from the list page.
TEST(CanChannelLx, TheSlotsAreEveryModuleWithItsAmplifierNameAndTheConditionsRate) {
    edtest::RegisterEditor();
    LxMeasCond cond;
    edtest::BuildCondition(cond, 2, {{kLxAmpDc100In, 4}, {kLxAmpSt, 2}, {kLxAmpAo100Out, 2}});
    AfterInfo after;
    std::vector<std::string> texts;
    // The page lives on a host dialog of the same template; the second dialog asked is the
    // settings dialog the page opens.
    int opened = 0;
    plat::ScopedDialogResponder responder;
    responder.On(kCanChannelDlgId, [&](CDialog& d) {
        // OnAdd opens the settings dialog while this handler is still running for the host, so the
        // handler is entered a second time. The counter has already moved on by then, which sends
        // the nested call to the part below.
        if (opened++ == 0) {
            CCanChanListPage page;
            page.SetCondition(&cond, &after);
            page.Create(kCanListPageId, &d);
            page.OnAdd();
            // OnAdd has returned here, so the nested dialog was accepted; the row shows slot index
            // 1 as "2".
            EXPECT_EQ(page.GetList().GetItemText(0, 1), "2");
            page.Store();
            page.DestroyWindow();
            return;
        }
        auto* slots = DlgItem<CComboBox>(&d, kCanSlotCombo);
        // The texts are collected here and compared after DoModal, outside the nested handlers.
        for (int i = 0; i < slots->GetCount(); ++i) texts.push_back(slots->GetLBText(i));
        slots->SetCurSel(1);
        d.SetDlgItemText(kCanChannelEdit, "cc2");
        plat::PressDialogButton(d, IDOK);
    });
    CDialog host(kCanChannelDlgId);
    host.DoModal();
    EXPECT_EQ(texts, (std::vector<std::string>{"1 DC100 AMP (IN)", "2 ST AMP", "3 AO100 AMP (OUT)"}));
    ASSERT_EQ(after.numOfCchannel, 1);
    const ChanInfo& stored = after.pCchanInfo[0];
    EXPECT_EQ(+stored.chanIndex, MakeChannelId(7, 2));
    EXPECT_EQ(+stored.SlotNum, 1);
    EXPECT_DOUBLE_EQ(+stored.samplingRate, LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID));
    // The comparison above would also hold if both rates were 0, so a real rate is required
    // separately.
    EXPECT_GT(+stored.samplingRate, 0.0);
}

}  // namespace
