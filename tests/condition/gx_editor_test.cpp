// The RO-1 editor: the test-condition dialog on the RO-1 block, the measurement page and the
// module settings with their rate range rule, the channel list and the channel settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "condition/field_edit.h"
#include "condition/gx_chan_list_page.h"
#include "condition/gx_channel_dlg.h"
#include "condition/gx_meas_page.h"
#include "condition/gx_module_dlg.h"
#include "condition/gx_test_cond_dlg.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "condition/resampling_page.h"
#include "editor_fixture.h"
#include "gx_condition_fixture.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

using gxtest::FirstChannelOf;

// Drives the RO-1 editor's dialogs on a nine-module condition that is built afresh for each test.
// RunModules, RunChannels and Edit open a dialog modally and pass it to the test's function, which
// works the controls and presses a button; they return how the dialog ended. Tests then read the
// block through Module and Chan, which find a record by module type or channel id. The derived
// fixture GxTestCondDlg does the same for the whole test-condition dialog, where changes collect
// in a working copy until OK.
class GxEditor : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        gxtest::Build(cond, after);
    }
    // Works because the fixture has one module of each listed type. A type outside that list gives
    // slot 9, one past the end of the array.
    GxModInfo& Module(int type) { return cond.pModInfo[SlotOf(type)]; }
    // Takes ids of measured channels only, since the index is used on pMchanInfo; tests read the
    // virtual channel from after.pVchanInfo.
    GxChanInfo& Chan(int id) { return cond.pMchanInfo[FindChanIndexGx(&cond, &after, id)]; }
    static int SlotOf(int type) {
        const auto& types = gxtest::ModuleTypes();
        return static_cast<int>(std::find(types.begin(), types.end(), type) - types.begin());
    }
    // Runs the module dialog on the modules of the types.
    INT_PTR RunModules(std::vector<int> types, const std::function<void(CGxModuleDlg&)>& act) {
        std::vector<int> modules;
        for (int t : types) modules.push_back(SlotOf(t));
        plat::ScopedDialogResponder responder;
        responder.On(kGxModuleDlgId, [&](CDialog& d) { act(static_cast<CGxModuleDlg&>(d)); });
        CGxModuleDlg dlg;
        // The dialog gets a bare pointer, so the vector has to stay alive until DoModal returns.
        dlg.SetModules(&cond, modules.data(), static_cast<int>(modules.size()));
        return dlg.DoModal();
    }
    // Takes measured and virtual channel ids alike. `ids` is a copy, so the pointer passed on
    // stays good for the whole modal run.
    INT_PTR RunChannels(std::vector<int> ids, const std::function<void(CGxChannelDlg&)>& act) {
        plat::ScopedDialogResponder responder;
        responder.On(kGxChannelDlgId, [&](CDialog& d) { act(static_cast<CGxChannelDlg&>(d)); });
        CGxChannelDlg dlg;
        dlg.SetChannels(&cond, &after, ids.data(), static_cast<int>(ids.size()));
        return dlg.DoModal();
    }
    // Only the module of `type` stays fitted besides `other` at `otherCode`.
    void KeepTwoModules(int type, int other, int otherCode) {
        // A validFlag of 1 takes a module out of the rate comparison; the two that stay keep the 0
        // from Build.
        for (int m = 0; m < cond.numOfModule; ++m)
            if (cond.pModInfo[m].AmpID != type && cond.pModInfo[m].AmpID != other)
                cond.pModInfo[m].validFlag = 1;
        Module(other).sampID = otherCode;
    }
    static CComboBox* Combo(CWnd& d, int id) { return DlgItem<CComboBox>(&d, id); }
    static void Choose(CWnd& d, int id, int position) { Combo(d, id)->Choose(position); }
    // Chooses by the item's stored value, for lists whose positions need not equal the codes. If
    // no item carries the value, the selection stays as it was.
    static void ChooseData(CWnd& d, int id, long data) {
        CComboBox* combo = Combo(d, id);
        for (int i = 0; i < combo->GetCount(); ++i)
            if (static_cast<long>(combo->GetItemData(i)) == data) combo->Choose(i);
    }

    GxMeasCond cond;
    AfterInfo after;
};

// ---- the rate range rule

TEST_F(GxEditor, TheRateListOffersCodesUpTo16Only) {
    const std::vector<int> codes = GxOfferedRateCodes();
    // Seventeen codes with none above 16 fits the span 0 to 16, whose two ends are tried out
    // further down.
    EXPECT_EQ(codes.size(), 17u);
    for (int code : codes) EXPECT_LE(code, 16);
}

TEST_F(GxEditor, ARateMoreThanTenTimesAwayFromAnotherModuleIsRefusedWithTheRange) {
    // With the other module at 1kHz the allowed span is a tenth to ten times that, 100Hz to 10kHz.
    // Codes 6 and 12 are the last ones inside it, 5 and 13 the first ones outside.
    KeepTwoModules(kGxModulePa, kGxModuleDc, 9);  // the DC module at 1kHz
    const struct {
        int code;
        bool accepted;
    } cases[] = {{6, true}, {12, true}, {5, false}, {13, false}};
    for (const auto& c : cases) {
        // Puts the code back to 9, because an accepted case stored its own; a refused case can
        // then be recognised by the unchanged 9.
        Module(kGxModulePa).sampID = 9;
        // A new responder for each case, so that its list holds the boxes of this case alone.
        plat::ScopedMessageBoxResponder boxes;
        const INT_PTR result = RunModules({kGxModulePa}, [&](CGxModuleDlg& d) {
            ChooseData(d, kGxModuleRate, c.code);
            plat::PressDialogButton(d, IDOK);
        });
        // A refused OK does not end the dialog with IDOK; the run comes back as IDCANCEL.
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.code;
        EXPECT_EQ(+Module(kGxModulePa).sampID, c.accepted ? c.code : 9) << c.code;
        if (!c.accepted) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, "サンプリングレート設定可能範囲は 100Hz - 10kHz です");
            EXPECT_EQ(boxes.boxes()[0].style & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
        }
    }
}

TEST_F(GxEditor, WithNoOtherFittedModuleEveryOfferedRateIsAccepted) {
    // Starts at 1 and so leaves the DC module in slot 0 as the only fitted one. The edited module
    // is not compared with itself, so both ends of the rate list must pass.
    for (int m = 1; m < cond.numOfModule; ++m) cond.pModInfo[m].validFlag = 1;
    for (int code : {0, 16}) {
        plat::ScopedMessageBoxResponder boxes;
        EXPECT_EQ(RunModules({kGxModuleDc},
                             [&](CGxModuleDlg& d) {
                                 ChooseData(d, kGxModuleRate, code);
                                 plat::PressDialogButton(d, IDOK);
                             }),
                  IDOK);
        EXPECT_EQ(+Module(kGxModuleDc).sampID, code);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(GxEditor, AMixedSelectionSetsOnlyTheRateOfEveryModule) {
    // Bias and filter get values other than the defaults, which would be lost if OK also stored
    // rows that a mixed selection hides.
    Module(kGxModuleMc).biasID = 1;
    Module(kGxModulePa).filterID = 4;
    std::vector<int> rows;
    ASSERT_EQ(RunModules({kGxModuleMc, kGxModulePa},
                         [&](CGxModuleDlg& d) {
                             EXPECT_TRUE(d.IsMixed());
                             rows = d.GetShownRows();
                             EXPECT_EQ(d.GetDlgItemText(kGxModuleName), "");
                             // Code 8 lies within the span allowed by the other modules at code 9,
                             // so the range rule does not interfere.
                             ChooseData(d, kGxModuleRate, 8);
                             plat::PressDialogButton(d, IDOK);
                         }),
              IDOK);
    EXPECT_EQ(rows, std::vector<int>{kGxModuleRate});
    EXPECT_EQ(+Module(kGxModuleMc).sampID, 8);
    EXPECT_EQ(+Module(kGxModulePa).sampID, 8);
    EXPECT_EQ(+Module(kGxModuleMc).biasID, 1);
    EXPECT_EQ(+Module(kGxModulePa).filterID, 4);
}

TEST_F(GxEditor, TheModuleRowsFollowTheType) {
    // The two option rows are shared between types: option 2 is the bias of a microphone module
    // but the id kind of a CAN module, and the F/V module shows neither.
    const struct {
        int type;
        std::vector<int> rows;
    } cases[] = {
        {kGxModuleDc, {kGxModuleName, kGxModuleRate, kGxModuleFilterChan, kGxModuleOption1}},
        {kGxModuleMc, {kGxModuleName, kGxModuleRate, kGxModuleOption2}},
        {kGxModuleCan, {kGxModuleName, kGxModuleRate, kGxModuleOption1, kGxModuleOption2}},
        {kGxModuleFv, {kGxModuleName, kGxModuleRate}},
    };
    for (const auto& c : cases) {
        RunModules({c.type}, [&](CGxModuleDlg& d) {
            EXPECT_EQ(d.GetShownRows(), c.rows) << c.type;
            // Cancel keeps the condition the same for the next type in the loop.
            plat::PressDialogButton(d, IDCANCEL);
        });
    }
}

TEST_F(GxEditor, TheMicrophoneBiasReachesItsChannelsAndTheCanOptionsAreStored) {
    ASSERT_EQ(RunModules({kGxModuleMc},
                         [](CGxModuleDlg& d) {
                             EXPECT_EQ(d.GetDlgItemText(kGxModuleOption2Label), "ﾊﾞｲｱｽ");
                             Choose(d, kGxModuleOption2, 1);
                             plat::PressDialogButton(d, IDOK);
                         }),
              IDOK);
    EXPECT_EQ(+Module(kGxModuleMc).biasID, 1);
    const int mc = FirstChannelOf(kGxModuleMc);
    // The bias is a module setting, but its channels carry a copy in inputAux[1]. Both channels of
    // the module must get it, and a channel of another module must not.
    EXPECT_EQ(+Chan(mc).inputAux[1], 1);
    EXPECT_EQ(+Chan(mc + 1).inputAux[1], 1);
    EXPECT_EQ(+Chan(FirstChannelOf(kGxModuleDc)).inputAux[1], 0);

    ASSERT_EQ(RunModules({kGxModuleCan},
                         [](CGxModuleDlg& d) {
                             // Position 8 is stored unchanged as baudID. The one choice in option
                             // 2 sets two fields, canIdKind and canDetail.
                             Choose(d, kGxModuleOption1, 8);
                             Choose(d, kGxModuleOption2, 1);
                             plat::PressDialogButton(d, IDOK);
                         }),
              IDOK);
    EXPECT_EQ(+Module(kGxModuleCan).baudID, 8);
    EXPECT_EQ(+Module(kGxModuleCan).canIdKind, 1);
    EXPECT_EQ(+Module(kGxModuleCan).canDetail, 1);
}

// ---- the test-condition dialog and its measurement page

class GxTestCondDlg : public GxEditor {
protected:
    // Both families open their test-condition dialog under kTestCondDlgId, so the cast in the
    // handler has to fit the class created here.
    INT_PTR Edit(const std::function<void(CGxTestCondDlg&)>& act) {
        plat::ScopedDialogResponder responder;
        responder.On(kTestCondDlgId, [&](CDialog& d) { act(static_cast<CGxTestCondDlg&>(d)); });
        CGxTestCondDlg dlg;
        dlg.SetCondition(1, &cond, &after, 0, 2, -1);
        return dlg.DoModal();
    }
    static CTabCtrl* Tabs(CDialog& d) { return static_cast<CTabCtrl*>(d.GetDlgItem(kTestCondTabCtrl)); }
};

TEST_F(GxTestCondDlg, CancelAfterEditsLeavesTheBlockByteForByte) {
    // Snapshots hold the arrays' contents with the addresses blanked, so reallocated arrays with
    // the same contents would still compare equal.
    const std::string before = gxtest::BlockBytes(cond);
    const std::string afterBefore = edtest::AfterBytes(after);
    EXPECT_EQ(Edit([](CGxTestCondDlg& d) {
                  CConditionPage* meas = d.GetPage(kTabMeasurement);
                  meas->SetDlgItemText(kGxMeasRedrawEdit, "250");
                  Choose(*meas, kGxMeasClockCombo, 1);
                  // Leaving the measurement tab already stores its fields in the working copy;
                  // Cancel has to discard that copy as well as the open page.
                  Tabs(d)->Choose(kTabChannels);
                  plat::PressDialogButton(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(gxtest::BlockBytes(cond), before);
    EXPECT_EQ(edtest::AfterBytes(after), afterBefore);
}

TEST_F(GxTestCondDlg, ANegativeDrawingIntervalKeepsTheMeasurementTab) {
    plat::ScopedMessageBoxResponder boxes;
    Edit([&](CGxTestCondDlg& d) {
        CConditionPage* meas = d.GetPage(kTabMeasurement);
        meas->SetDlgItemText(kGxMeasRedrawEdit, "-5");
        // The page is checked when its tab is left. On a bad value the change is undone, so the
        // tab control still reports the measurement tab, and one box names the field.
        Tabs(d)->Choose(kTabChannels);
        EXPECT_EQ(Tabs(d)->GetCurSel(), kTabMeasurement);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "設定値エラー: 描画間隔");
        EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
        // With a valid value the same change goes through, and OK then brings 200 into the block.
        meas->SetDlgItemText(kGxMeasRedrawEdit, "200");
        Tabs(d)->Choose(kTabChannels);
        EXPECT_EQ(Tabs(d)->GetCurSel(), kTabChannels);
        plat::PressDialogButton(d, IDOK);
    });
    EXPECT_EQ(+cond.redrawCycle, 200);
}

TEST_F(GxTestCondDlg, TheBaseClockRenamesTheRatesWithoutChangingACode) {
    std::vector<std::string> names;
    ASSERT_EQ(Edit([&](CGxTestCondDlg& d) {
                  auto& page = static_cast<CGxMeasPage&>(*d.GetPage(kTabMeasurement));
                  CListCtrl& list = page.GetModuleList();
                  EXPECT_EQ(list.GetItemText(0, 2), "1kHz");
                  // The rate text comes from code and base clock together: code 9 reads 1kHz with
                  // clock 0 and 1.024kHz with clock 1. The list has to show this at once, before
                  // OK.
                  Choose(page, kGxMeasClockCombo, 1);
                  for (int r = 0; r < list.GetItemCount(); ++r) names.push_back(list.GetItemText(r, 2));
                  plat::PressDialogButton(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(names, std::vector<std::string>(9, "1.024kHz"));
    EXPECT_EQ(+cond.DevInfo.baseClockID, 1);
    // The stored codes stay at 9; the clock choice itself is kept in DevInfo.baseClockID.
    for (int m = 0; m < cond.numOfModule; ++m) EXPECT_EQ(+cond.pModInfo[m].sampID, 9);
}

TEST_F(GxTestCondDlg, TheModuleListShowsTheColumnsOfEachType) {
    Module(kGxModuleCan).baudID = 6;
    Module(kGxModuleMc).biasID = 1;
    Edit([](CGxTestCondDlg& d) {
        CListCtrl& list = static_cast<CGxMeasPage&>(*d.GetPage(kTabMeasurement)).GetModuleList();
        ASSERT_EQ(list.GetItemCount(), 9);
        // Slot numbers are shown from 1, so row 3 reads 4. A blank cell means that the type lacks
        // the setting, while OFF means that it has it switched off. Code 6 of baudID reads 125K
        // Bps and code 1 of biasID reads 200V.
        const struct {
            int row;
            std::vector<std::string> cells;
        } rows[] = {
            {0, {"1", "DE-RIDA （DCアンプ）", "1kHz", "OFF", "OFF", "", ""}},
            {1, {"2", "VU-RIRA （マイク）", "1kHz", "", "", "", "200V"}},
            {3, {"4", "DI-REDI （F/V）", "1kHz", "", "", "", ""}},
            {8, {"9", "DE-DOREZ （CAN）", "1kHz", "", "", "125K Bps", "Standard"}},
        };
        for (const auto& r : rows)
            for (int c = 0; c < 7; ++c)
                EXPECT_EQ(list.GetItemText(r.row, c), r.cells[c]) << r.row << "/" << c;
        plat::PressDialogButton(d, IDCANCEL);
    });
}

TEST_F(GxTestCondDlg, StoringTheMeasurementPageGivesMicrophoneChannelsTheirBias) {
    // Sets the bias in the block without the module dialog, so the channels do not have it yet. OK
    // on the untouched dialog must bring it to them, and the PA channels must stay at 0.
    Module(kGxModuleMc).biasID = 1;
    ASSERT_EQ(Edit([](CGxTestCondDlg& d) { plat::PressDialogButton(d, IDOK); }), IDOK);
    EXPECT_EQ(+Chan(FirstChannelOf(kGxModuleMc)).inputAux[1], 1);
    EXPECT_EQ(+Chan(FirstChannelOf(kGxModulePa)).inputAux[1], 0);
}

// Ctrl+C on the measurement page copies the module list, in both families.
TEST_F(GxTestCondDlg, CtrlCCopiesTheModuleListInBothFamilies) {
    // Without a clipboard the test cannot read anything back, so it is skipped instead of failing.
    if (!plat::ClipboardAvailable()) GTEST_SKIP() << "no clipboard";
    auto pressCtrlC = [](CConditionPage& page, CListCtrl& list) {
        // WM_KEYDOWN carries just the C; the Control key is held through the key state, which is
        // released when the lambda returns.
        plat::ScopedKeyState control(VK_CONTROL);
        MSG msg{};
        msg.hwnd = list.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = 'C';
        // The message goes straight to the page instead of through a message loop. TRUE means that
        // the page has used the key up.
        EXPECT_TRUE(page.PreTranslateMessage(&msg));
        std::string text;
        EXPECT_TRUE(plat::GetClipboardText(&text));
        return text;
    };
    std::string ro1;
    Edit([&](CGxTestCondDlg& d) {
        auto& page = static_cast<CGxMeasPage&>(*d.GetPage(kTabMeasurement));
        // Copies while the dialog is open, because the page and its list exist only until then.
        ro1 = pressCtrlC(page, page.GetModuleList());
        plat::PressDialogButton(d, IDCANCEL);
    });
    // A result of 0 from rfind with start 0 means that the text begins with these headings. Tabs
    // separate the columns.
    EXPECT_EQ(ro1.rfind("ｽﾛｯﾄNo.\tﾓｼﾞｭｰﾙ名\tｻﾝﾌﾟﾘﾝｸﾞ\t", 0), 0u);
    EXPECT_NE(ro1.find("1\tDE-RIDA （DCアンプ）\t1kHz\t"), std::string::npos);

    LxMeasCond lx;
    edtest::BuildCondition(lx, 1, {{24, 8}});
    std::string copied;
    plat::ScopedDialogResponder responder;
    // The id is the same as before, but this time the LX dialog opens, hence the casts to the LX
    // classes.
    responder.On(kTestCondDlgId, [&](CDialog& d) {
        auto& page = static_cast<CLxMeasPage&>(*static_cast<CLxTestCondDlg&>(d).GetPage(kTabMeasurement));
        copied = pressCtrlC(page, page.GetModuleList());
        plat::PressDialogButton(d, IDCANCEL);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &lx, &after, 0, 2, -1);
    dlg.DoModal();
    // The LX list has an ON/OFF column ahead of the slot number, which the RO-1 list lacks.
    EXPECT_EQ(copied.rfind("ON/OFF\tｽﾛｯﾄNo.\t", 0), 0u);
}

// The calculation and resampling pages read the RO-1 block's own channel records.
TEST_F(GxEditor, TheResamplingChannelsOfTheRo1BlockAreItsChannels) {
    CCalcChannelLookup lookup;
    lookup.SetCondition(&cond, &after, 2);
    const std::vector<ResamplingChannel> all = ListResamplingChannels(lookup, false);
    // Nine modules with two channels each give 18, and vc1 follows as the last one.
    ASSERT_EQ(all.size(), 19u);
    EXPECT_EQ(all[17].text, "ch18 CH-18");
    EXPECT_EQ(all[18].text, "vc1 計算");
    const std::vector<ResamplingChannel> analog = ListResamplingChannels(lookup, true);
    // Build gave the two channels of the digital module signal = 1, and the filtered list drops
    // them: 19 - 2 = 17.
    EXPECT_EQ(analog.size(), 17u);  // the two digital channels are left out
    // The CAN module sits in the ninth slot, so its first channel is ch17 with index 16.
    EXPECT_EQ(lookup.FindChannelIndex(FirstChannelOf(kGxModuleCan)), 16);
}

// ---- the channel list

TEST_F(GxEditor, TheChannelListShowsTheColumnsOfEachModuleType) {
    // Here 0 switches the alarm on. The direction is stored as -1 for low and 1 for high, and the
    // level column of a digital channel shows the bit number.
    Chan(FirstChannelOf(kGxModuleDio)).alarmFlag = 0;
    Chan(FirstChannelOf(kGxModuleDio)).alarmHighLow = -1;
    Chan(FirstChannelOf(kGxModuleDio)).alarmDigitalBits = 7;
    Chan(FirstChannelOf(kGxModuleDio) + 1).alarmFlag = 0;
    Chan(FirstChannelOf(kGxModuleDio) + 1).alarmHighLow = 1;
    Chan(FirstChannelOf(kGxModulePc)).inputAux[1] = 4;
    Chan(FirstChannelOf(kGxModuleFv)).rangeID = 7;
    Chan(FirstChannelOf(kGxModuleFv)).inputAux[0] = 2;
    Chan(FirstChannelOf(kGxModuleCh)).calCoef = 2.5;
    Chan(FirstChannelOf(kGxModuleDc)).dBadjustFlag = 0;
    Chan(FirstChannelOf(kGxModuleDc)).dBstandard = 94;
    const std::vector<ChanListRow> rows = GxChanListRows(cond, after);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(GxChanListHeadings().size(), 22u);
    // Finds a row by channel id and returns a copy of its cells. An unknown id gives an empty
    // vector, which the indexing below could not take, so the table may name only listed channels.
    auto row = [&rows](int id) {
        for (const ChanListRow& r : rows)
            if (r.channelId == id) return r.cells;
        return std::vector<std::string>{};
    };
    // Names the columns that the test looks at. The count runs on from 3, so kXpc is 10; after the
    // gaps kLevel ends at 21, the last of the 22 headings.
    enum {
        kRate = 3,
        kModule,
        kSlot,
        kRange,
        kMisc1,
        kMisc2,
        kMisc3,
        kXpc,
        kEu = 12,
        kDb = 16,
        kCalSpl,
        kType = 20,
        kLevel
    };
    // The slot text joins the slot number and a letter for the channel's place in the module. The
    // pulse divider shows the stored 4 as 5. For F/V the first misc column reads 500mV with range
    // 7 and a dash with the range 3 from Build. Empty text marks a setting that the type lacks.
    const struct {
        int id;
        int column;
        std::string text;
    } cases[] = {
        {FirstChannelOf(kGxModuleDc), kSlot, "1 - A"},
        {FirstChannelOf(kGxModuleDc) + 1, kSlot, "1 - B"},
        {FirstChannelOf(kGxModuleDc), kRange, "5V"},
        {FirstChannelOf(kGxModuleDc), kCalSpl, "94dB"},
        {FirstChannelOf(kGxModuleDio), kType, "低"},
        {FirstChannelOf(kGxModuleDio), kLevel, "7"},
        {FirstChannelOf(kGxModuleDio) + 1, kType, "高"},
        {FirstChannelOf(kGxModuleDio), kRange, ""},
        {FirstChannelOf(kGxModuleDio), kEu, ""},
        {FirstChannelOf(kGxModulePc), kMisc2, "5"},
        {FirstChannelOf(kGxModulePc), kMisc3, "TotalMode"},
        {FirstChannelOf(kGxModuleFv), kMisc1, "500mV"},
        {FirstChannelOf(kGxModuleFv) + 1, kMisc1, "-"},
        {FirstChannelOf(kGxModuleCh), kXpc, "2.5"},
        {FirstChannelOf(kGxModulePa), kMisc3, "OFF"},
        {FirstChannelOf(kGxModuleMc), kDb, "OFF"},
        {FirstChannelOf(kGxModuleFv), kDb, ""},
        {FirstChannelOf(kGxModuleCan), kEu, ""},
        {FirstChannelOf(kGxModuleCan), kType, ""},
        {FirstChannelOf(kGxModuleAo), kModule, "DA-RUVO （AOアンプ）"},
        {MakeChannelId(1, 1), kRate, "2kHz"},
        {MakeChannelId(1, 1), kModule, "Arithmetic"},
        {MakeChannelId(1, 1), kSlot, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(row(c.id)[c.column], c.text) << c.id << " column " << c.column;
}

TEST_F(GxEditor, FrequencyTextsChangeUnitAtAThousandAndAMillion) {
    EXPECT_EQ(FormatFrequency(999), "999Hz");
    // The step between units is 1000, not 1024, so 1024 keeps its fraction.
    EXPECT_EQ(FormatFrequency(1024), "1.024kHz");
    EXPECT_EQ(FormatFrequency(2048000), "2.048MHz");
}

// ---- the channel settings

TEST_F(GxEditor, TheFvDividerIsLimitedByTheRange) {
    // Pairs of cases sit on both sides of a limit: position 5 allows a divider up to 1, position
    // 10 up to 10 and position 0 up to 256. The last case shows that 0 is too small.
    const struct {
        int range;  // list position
        const char* divider;
        bool accepted;
    } cases[] = {{5, "1", true},   {5, "2", false},   {10, "10", true}, {10, "11", false},
                 {0, "256", true}, {0, "257", false}, {0, "0", false}};
    const int id = FirstChannelOf(kGxModuleFv);
    for (const auto& c : cases) {
        // Starts from 1, so that a refused divider can be told by the unchanged value.
        Chan(id).inputAux[1] = 1;
        plat::ScopedMessageBoxResponder boxes;
        const INT_PTR result = RunChannels({id}, [&](CGxChannelDlg& d) {
            Choose(d, kChanRangeCombo, c.range);
            d.SetDlgItemText(kGxChanMisc2Edit, c.divider);
            // Fills the third field with a number that passes, which leaves the divider to decide
            // the outcome.
            d.SetDlgItemText(kGxChanMisc3Edit, "4");
            plat::PressDialogButton(d, IDOK);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.range << " " << c.divider;
        // The F/V divider is stored as typed, unlike the pulse divider, which is stored one lower.
        EXPECT_EQ(+Chan(id).inputAux[1], c.accepted ? std::stoi(c.divider) : 1);
        if (!c.accepted) {
            EXPECT_EQ(boxes.boxes().at(0).text, "設定値エラー: 分周比");
        }
    }
}

TEST_F(GxEditor, TheChargeSensitivityRefusesRangesItCannotReach) {
    // A sensitivity of 0.5 rules out the first two ranges and 100 rules out positions 4 and 5.
    // Position 2 suits 0.5 but is refused for 0.05 and for 1000.
    const struct {
        const char* sensitivity;
        int range;
        bool accepted;
    } cases[] = {{"0.5", 0, false}, {"0.5", 1, false}, {"0.5", 2, true},   {"100", 4, false},
                 {"100", 5, false}, {"100", 3, true},  {"0.05", 2, false}, {"1000", 2, false}};
    const int id = FirstChannelOf(kGxModuleCh);
    for (const auto& c : cases) {
        plat::ScopedMessageBoxResponder boxes;
        const INT_PTR result = RunChannels({id}, [&](CGxChannelDlg& d) {
            EXPECT_EQ(d.GetDlgItemText(kGxChanSensUnit), "pC/G");
            d.SetDlgItemText(kGxChanSensEdit, c.sensitivity);
            Choose(d, kChanRangeCombo, c.range);
            plat::PressDialogButton(d, IDOK);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.sensitivity << " " << c.range;
        if (c.accepted) {
            // Here the list position equals the range code, since the list starts with the first
            // range.
            EXPECT_EQ(+Chan(id).rangeID, c.range);
        }
    }
}

TEST_F(GxEditor, ThePulseDividerShowsTheStoredValuePlusOne) {
    const int id = FirstChannelOf(kGxModulePc);
    // The field shows one more than is stored: 9 appears as 10, and a typed 4 goes back as 3.
    Chan(id).inputAux[1] = 9;
    std::string shown;
    ASSERT_EQ(RunChannels({id},
                          [&](CGxChannelDlg& d) {
                              shown = d.GetDlgItemText(kGxChanMisc2Edit);
                              d.SetDlgItemText(kGxChanMisc2Edit, "4");
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(shown, "10");
    EXPECT_EQ(+Chan(id).inputAux[1], 3);
}

TEST_F(GxEditor, TheMicrophoneCalibratesWithAPistonPhoneOrASensitivity) {
    const int id = FirstChannelOf(kGxModuleMc);
    plat::ScopedDialogResponder responder;
    // Answers the sensitivity dialog that the set button opens from within the channel dialog.
    responder.On(kDbSensitivityDlgId, [](CDialog& d) {
        d.SetDlgItemText(kDbSensitivityEdit, "50");
        plat::PressDialogButton(d, IDOK);
    });
    std::string coefficient;
    responder.On(kGxChannelDlgId, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kChanDbLabel), "ｷｬﾘﾌﾞﾚｰｼｮﾝ");
        // SendMessage returns only after the click is handled, nested dialog included, so the
        // coefficient can be read on the next line. A sensitivity of 50 gives 1.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kChanDbSetButton, BN_CLICKED), 0);
        coefficient = d.GetDlgItemText(kChanZeroDbEdit);
        d.CheckDlgButton(kChanDbCheck, BST_CHECKED);
        // Piston phone position 1 is stored as calLevelIndex 1 and brings the reference level of
        // 114 dB with it.
        Choose(d, kGxChanPistonCombo, 1);
        plat::PressDialogButton(d, IDOK);
    });
    CGxChannelDlg dlg;
    dlg.SetChannels(&cond, &after, &id, 1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(coefficient, "1");
    // The checked calibration box is stored as 0.
    EXPECT_EQ(+Chan(id).dBadjustFlag, 0);
    EXPECT_EQ(+Chan(id).calLevelIndex, 1);
    EXPECT_DOUBLE_EQ(+Chan(id).dBstandard, 114.0);
    EXPECT_DOUBLE_EQ(+Chan(id).calCoef, 1.0);
}

TEST_F(GxEditor, APaWithoutSupplyListsFromTheThirdRangeAndASupplyBringsThemBack) {
    const int id = FirstChannelOf(kGxModulePa);
    // Code 4 is in the short and in the full list, so the selection can survive the rebuild.
    Chan(id).rangeID = 4;
    ASSERT_EQ(RunChannels({id},
                          [](CGxChannelDlg& d) {
                              CComboBox* ranges = Combo(d, kChanRangeCombo);
                              EXPECT_EQ(ranges->GetCount(), 6);
                              // Without the supply the list starts at code 2, so positions and
                              // codes differ by two and the stored code has to come from the item
                              // data.
                              EXPECT_EQ(ranges->GetItemData(0), 2u);
                              EXPECT_EQ(ranges->GetItemData(ranges->GetCurSel()), 4u);
                              EXPECT_TRUE(d.GetDlgItem(kGxChanMisc3Combo)->IsWindowEnabled());
                              // Choosing the supply rebuilds the range list with eight entries,
                              // keeps code 4 selected, and forces the third misc setting to 1 and
                              // locks it.
                              Choose(d, kGxChanMisc2Combo, 1);
                              EXPECT_EQ(ranges->GetCount(), 8);
                              EXPECT_EQ(ranges->GetItemData(ranges->GetCurSel()), 4u);
                              EXPECT_EQ(Combo(d, kGxChanMisc3Combo)->GetCurSel(), 1);
                              EXPECT_FALSE(d.GetDlgItem(kGxChanMisc3Combo)->IsWindowEnabled());
                              // Position 0 now means code 0, one of the two ranges that were
                              // missing before.
                              ranges->Choose(0);
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(+Chan(id).rangeID, 0);
    EXPECT_EQ(+Chan(id).inputAux[1], 1);
    EXPECT_EQ(+Chan(id).inputAux[2], 1);
}

TEST_F(GxEditor, ASwitchedOffChannelIsForgottenByTriggersAndGroups) {
    const int id = FirstChannelOf(kGxModuleDc);
    // Puts the channel at different places in both trigger pairs and in both kinds of group, so
    // that a clean-up which looks only at first entries would fail.
    cond.onnTrigger.chan[0].channel = id;
    cond.offTrigger.chan[2].channel = id;
    after.onnTrigger.chan[1].channel = id;
    after.offTrigger.chan[0].channel = id;
    TYGroup ty;
    ty.yChan[3].channel = id;
    ReplaceTYGroups(after, &ty, 1);
    XYGroup xy;
    xy.xChan[0].xCchannel = id;
    // The second pair uses the channel as Y, because the X and Y sides have to be cleared
    // independently.
    xy.xChan[1].yCchannel = id;
    ReplaceXYGroups(after, &xy, 1);
    ASSERT_EQ(RunChannels({id},
                          [](CGxChannelDlg& d) {
                              d.CheckDlgButton(kChanOnCheck, BST_UNCHECKED);
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(+Chan(id).validFlag, 1);
    // Reads the groups from the condition, not from the local ty and xy. A reference to a channel
    // that is off becomes -1, no channel.
    for (int id2 : {+cond.onnTrigger.chan[0].channel, +cond.offTrigger.chan[2].channel,
                    +after.onnTrigger.chan[1].channel, +after.offTrigger.chan[0].channel,
                    +after.pTYGroup[0].yChan[3].channel, +after.pXYGroup[0].xChan[0].xCchannel,
                    +after.pXYGroup[0].xChan[1].yCchannel})
        EXPECT_EQ(id2, -1);
}

TEST_F(GxEditor, CanChannelsAreAlwaysOnAndAnalogOutputsAlwaysOff) {
    const int can = FirstChannelOf(kGxModuleCan);
    // Starts the first CAN channel as off; OK has to switch it on again although the test never
    // touches the check box.
    Chan(can).validFlag = 1;
    plat::ScopedMessageBoxResponder boxes;
    ASSERT_EQ(RunChannels({can, can + 1},
                          [](CGxChannelDlg& d) {
                              EXPECT_EQ(d.GetLayoutClass(), 17);
                              // Two channels are selected and both take the same name.
                              d.SetDlgItemText(kChanNameEdit, "BUS");
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    EXPECT_TRUE(boxes.boxes().empty());  // no names question for CAN channels
    EXPECT_EQ(+Chan(can).validFlag, 0);
    EXPECT_STREQ(Chan(can + 1).name, "BUS");

    const int ao = FirstChannelOf(kGxModuleAo);
    // Build left the output channel on and the trigger refers to it. OK alone must switch it off
    // and remove the reference, just as when a user switches off a channel.
    cond.onnTrigger.chan[0].channel = ao;
    ASSERT_EQ(RunChannels({ao},
                          [](CGxChannelDlg& d) {
                              EXPECT_FALSE(d.GetDlgItem(kChanOnCheck)->IsWindowEnabled());
                              EXPECT_EQ(d.IsDlgButtonChecked(kChanOnCheck), static_cast<UINT>(BST_UNCHECKED));
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(+Chan(ao).validFlag, 1);
    EXPECT_EQ(+cond.onnTrigger.chan[0].channel, -1);
}

TEST_F(GxEditor, DigitalChannelsStoreABitAlarmAndVirtualChannelsGetFlag2) {
    const int dio = FirstChannelOf(kGxModuleDio);
    ASSERT_EQ(RunChannels({dio},
                          [](CGxChannelDlg& d) {
                              d.CheckDlgButton(kChanAlarmCheck, BST_CHECKED);
                              // CheckDlgButton changes the mark without notifying the dialog, so
                              // the click is sent as well; its handler enables the bit combo.
                              d.SendMessage(WM_COMMAND, MAKEWPARAM(kChanAlarmCheck, BN_CLICKED), 0);
                              EXPECT_TRUE(d.GetDlgItem(kGxChanBitCombo)->IsWindowEnabled());
                              // Position 0 is the low alarm and is stored as -1, not as the
                              // position. The bit below is stored as chosen.
                              Choose(d, kChanAlarmTypeCombo, 0);
                              Choose(d, kGxChanBitCombo, 12);
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    EXPECT_EQ(+Chan(dio).alarmFlag, 0);
    EXPECT_EQ(+Chan(dio).alarmHighLow, -1);
    EXPECT_EQ(+Chan(dio).alarmDigitalBits, 12);

    ASSERT_EQ(RunChannels({MakeChannelId(1, 1)},
                          [](CGxChannelDlg& d) {
                              EXPECT_EQ(d.GetLayoutClass(), 14);
                              Choose(d, kChanDecimalsCombo, 2);
                              plat::PressDialogButton(d, IDOK);
                          }),
              IDOK);
    // Build set the flag to 0; OK on a virtual channel turns it into 2, not into the 0 or 1 of a
    // measured channel.
    EXPECT_EQ(+after.pVchanInfo[0].validFlag, 2);
    EXPECT_EQ(+after.pVchanInfo[0].decimalPoint, 2);
}

TEST_F(GxEditor, TheLayoutClassesFollowTheTypeCodes) {
    EXPECT_EQ(GxChannelLayoutClassOf(kGxModulePat), 4);
    EXPECT_EQ(GxChannelLayoutClassOf(kGxModuleSt5), 9);
    // 17 is used here as a module type, and one that has no layout. The 17 that the CAN test reads
    // is a layout class, a different numbering.
    EXPECT_EQ(GxChannelLayoutClassOf(17), -1);
    EXPECT_EQ(GxChannelLayoutOf(6).zero, -1);
    EXPECT_EQ(GxChannelLayoutOf(8).db, -1);
    EXPECT_EQ(GxChannelLayoutOf(13).alarm, 5.5);
    // The -1 of an unknown type can be passed on as it is and gives a layout without buttons.
    EXPECT_EQ(GxChannelLayoutOf(-1).buttons, 0);
}

}  // namespace
