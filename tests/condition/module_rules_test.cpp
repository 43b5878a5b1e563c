// The consistency rules of LX modules and channels, on records in memory.
#include <gtest/gtest.h>

#include <functional>

#include "condition/field_edit.h"
#include "condition/lx_module_dlg.h"
#include "condition/lx_module_rules.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

using edtest::Ch;

// Tests the rules that keep module settings, channel flags and channel references in step, first
// by calling them on records and then through the module settings dialog. The fixture points
// references from several kinds of record at slot 2, so a test can change a module and see which
// are cleared and which stay. The flags read in reverse: 0 in validFlag or useFlag means fitted or
// on, 1 means empty or off. Module and channel indexes start at 0, while Ch takes a channel number
// starting at 1.
class ModuleRules : public ::testing::Test {
protected:
    // References to ch9 to ch14 belong to slot 2; ch1 and ch2 in the Y and XY groups belong to
    // slot 1. With both present, a test can tell a reset of one module's references from a wipe of
    // the whole group.
    void SetUp() override {
        // Slot 1 DC100 (ch1-8), slot 2 PA2 (ch9-16), slot 3 ST (ch17-24), slot 4 AO100 output
        // of slot 2.
        edtest::BuildCondition(cond, 2, {{24, 8}, {34, 8}, {48, 8}, {136, 8}});
        cond.pModInfo[3].srcSlot = 1;
        for (int j = 0; j < 8; ++j) cond.pOchanInfo[j].SrcChanIndex = Ch(9 + j);
        ReplaceTYGroups(after, nullptr, 1);
        after.numOfTYG = 1;
        after.pTYGroup[0].numOfYChan = 2;
        after.pTYGroup[0].yChan[0].channel = Ch(9);
        after.pTYGroup[0].yChan[1].channel = Ch(1);
        ReplaceXYGroups(after, nullptr, 1);
        after.pXYGroup[0].xChan[0].xCchannel = Ch(10);
        after.pXYGroup[0].xChan[0].yCchannel = Ch(2);
        ReplaceRotationPulses(after, nullptr, 1);
        after.pRotationPulseInfo[0].pulseChannel = Ch(11);
        ReplaceResampledChans(after, nullptr, 1);
        after.pResampledChanInfo[0].srcChanIndex = Ch(12);
        cond.onnTrigger.chan[0].channel = Ch(13);
        after.offTrigger.chan[2].channel = Ch(14);
    }
    LxMeasCond cond;
    AfterInfo after;
};

// Slot 3 starts at index 16 because slots 1 and 2 hold 8 channels each. Outputs are numbered apart
// from the inputs, so the output module in slot 4 starts at 0.
TEST_F(ModuleRules, ChannelsOfAModuleFollowThoseOfTheFittedInputModulesBeforeIt) {
    EXPECT_EQ(LxModuleFirstChannel(cond, 0), 0);
    EXPECT_EQ(LxModuleFirstChannel(cond, 2), 16);
    EXPECT_EQ(LxModuleFirstOutput(cond, 3), 0);
    cond.pModInfo[1].validFlag = 1;  // an empty slot takes no channels
    EXPECT_EQ(LxModuleFirstChannel(cond, 2), 8);
}

TEST_F(ModuleRules, SwitchingAModuleOffForgetsItsChannelsEverywhereAndStopsItsOutputs) {
    LxModuleChoice off;
    off.on = false;
    off.mixed = true;
    // The last argument is the active channel count before the change, and the result tells
    // whether there are more now. Switching off adds none, so it is false.
    EXPECT_FALSE(ApplyLxModuleChoice(cond, after, {1}, off, 8));
    // The unary plus passes a temporary value: gtest takes operands by reference, which cannot
    // bind to a packed field.
    EXPECT_EQ(+cond.pModInfo[1].useFlag, 1);
    for (int c = 8; c < 16; ++c) EXPECT_EQ(+cond.pMchanInfo[c].validFlag, 1) << c;
    EXPECT_EQ(+cond.pMchanInfo[0].validFlag, 0);
    EXPECT_EQ(+after.pTYGroup[0].yChan[0].channel, -1);
    EXPECT_EQ(+after.pTYGroup[0].yChan[1].channel, Ch(1));
    EXPECT_EQ(+after.pXYGroup[0].xChan[0].xCchannel, -1);
    EXPECT_EQ(+after.pXYGroup[0].xChan[0].yCchannel, Ch(2));
    EXPECT_EQ(+after.pRotationPulseInfo[0].pulseChannel, -1);
    EXPECT_EQ(+after.pResampledChanInfo[0].srcChanIndex, -1);
    EXPECT_EQ(+cond.onnTrigger.chan[0].channel, -1);
    EXPECT_EQ(+after.offTrigger.chan[2].channel, -1);
    // The output module of the switched-off source goes off with its sources.
    EXPECT_EQ(+cond.pModInfo[3].useFlag, 1);
    EXPECT_EQ(+cond.pModInfo[3].srcSlot, -1);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(+cond.pOchanInfo[j].validFlag, 1);
        EXPECT_EQ(+cond.pOchanInfo[j].SrcChanIndex, -1);
    }
}

TEST_F(ModuleRules, AnOutputModuleMapsItsChannelsToItsSourcesChannels) {
    LxModuleChoice choice;
    choice.sourceSlot = 2;
    ApplyLxModuleChoice(cond, after, {3}, choice, 0);
    EXPECT_EQ(+cond.pModInfo[3].srcSlot, 2);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(+cond.pOchanInfo[j].SrcChanIndex, Ch(17 + j));
    choice.sourceSlot = -1;
    ApplyLxModuleChoice(cond, after, {3}, choice, 0);
    EXPECT_EQ(+cond.pModInfo[3].useFlag, 1);
    EXPECT_EQ(+cond.pOchanInfo[0].SrcChanIndex, -1);
}

// Cutting slot 1 to two channels turns off ch3 to ch8 and the modules in slots 2 and 3, so the
// reference to ch9 is dropped as well.
TEST_F(ModuleRules, SlotOneWithTwoChannelsIsTheOnlyInputUntilAnotherIsSwitchedOn) {
    LxModuleChoice two;
    two.channelCount = 2;
    ApplyLxModuleChoice(cond, after, {0}, two, LxActiveChannelCount(cond, {0}));
    EXPECT_EQ(+cond.pModInfo[0].useChannel, 2);
    for (int c = 2; c < 8; ++c) EXPECT_EQ(+cond.pMchanInfo[c].validFlag, 1);
    EXPECT_EQ(+cond.pMchanInfo[1].validFlag, 0);
    EXPECT_EQ(+cond.pModInfo[1].useFlag, 1);
    EXPECT_EQ(+cond.pModInfo[2].useFlag, 1);
    EXPECT_EQ(+after.pTYGroup[0].yChan[0].channel, -1);

    // Switching slot 2 on gives slot 1 its eight channels back and more channels are active.
    const int before = LxActiveChannelCount(cond, {1});
    LxModuleChoice on;
    on.mixed = true;
    EXPECT_TRUE(ApplyLxModuleChoice(cond, after, {1}, on, before));
    EXPECT_EQ(+cond.pModInfo[0].useChannel, 8);
    // Channel flags get a step of their own once the module is on. The loop covers ch3 to ch8 of
    // slot 1 too, which the two-channel choice had turned off.
    SwitchOnModuleChannels(cond, {1});
    for (int c = 0; c < 16; ++c) EXPECT_EQ(+cond.pMchanInfo[c].validFlag, 0) << c;
}

// On hardware 1 a 32 beside the 24 takes the flag away, and an output module alone does not give
// it. Hardware 5 has it even with the 32.
TEST_F(ModuleRules, SlowRateFlagByModuleKindsAndModel) {
    LxMeasCond de10;
    edtest::BuildCondition(de10, 1, {{24, 8}, {40, 8}, {56, 8}, {136, 8}});
    EXPECT_TRUE(LxSlowRateFlag(de10));
    edtest::BuildCondition(de10, 1, {{24, 8}, {32, 8}});
    EXPECT_FALSE(LxSlowRateFlag(de10));
    de10.hardware = 5;
    EXPECT_TRUE(LxSlowRateFlag(de10));
    edtest::BuildCondition(de10, 1, {{136, 8}});
    EXPECT_FALSE(LxSlowRateFlag(de10));
}

}  // namespace

// The module settings dialog on top of the rules.

namespace {

class ModuleDlg : public ModuleRules {
protected:
    void SetUp() override {
        ModuleRules::SetUp();
        edtest::RegisterEditor();
    }
    // DoModal runs act on the open dialog before this call returns, so what act captures by
    // reference is still alive. An act that presses no button is fine: the dialog closes all the
    // same.
    INT_PTR Run(std::vector<int> modules, const std::function<void(CLxModuleDlg&)>& act) {
        plat::ScopedDialogResponder responder;
        responder.On(kLxModuleDlgId, [&](CDialog& dialog) { act(static_cast<CLxModuleDlg&>(dialog)); });
        CLxModuleDlg dlg;
        dlg.SetModules(&cond, &after, modules.data(), static_cast<int>(modules.size()));
        return dlg.DoModal();
    }
};

TEST_F(ModuleDlg, RowsFollowTheFirstModulesKind) {
    struct Case {
        std::vector<int> modules;
        std::vector<int> rows;
    } cases[] = {{{0}, {kModuleChannelsCombo}},
                 {{1}, {kModuleFormCombo, kModuleHighpassCombo}},
                 {{2}, {kModuleUnitCombo}},
                 {{3}, {kModuleSourceCombo}},
                 {{1, 2}, {}}};
    for (const Case& c : cases) {
        Run(c.modules, [&](CLxModuleDlg& dlg) {
            EXPECT_EQ(dlg.GetShownRows(), c.rows);
            // The name is blank exactly when the chosen modules are mixed, as for slots 2 and 3
            // together, which also show no rows.
            EXPECT_EQ(dlg.GetDlgItemText(kModuleNameText).empty(), dlg.IsMixed());
            EXPECT_EQ(dlg.GetDlgItem(kModuleOnCheck)->IsWindowEnabled(), c.modules[0] != 0);
        });
    }
}

TEST_F(ModuleDlg, NoToTheInputFormQuestionKeepsTheDialogAndTheCondition) {
    // Starts away from 0, so the 0 expected at the end shows that the Yes was carried out.
    cond.pMchanInfo[8].couplingID = 1;
    plat::ScopedMessageBoxResponder boxes;
    // Answers are used in the order pushed: the first OK meets No and leaves the dialog open, the
    // second meets Yes and ends it.
    boxes.Push(IDNO);
    boxes.Push(IDYES);
    const INT_PTR result = Run({1}, [](CLxModuleDlg& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(kModuleHighpassCombo)->IsWindowEnabled());  // unbalanced
        plat::PressDialogButton(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "入力形式で不平衡を選択すると、選択アンプのチャネルのカップリングは全てDCになります。よろしいで"
              "すか？");
    EXPECT_EQ(+cond.pMchanInfo[8].couplingID, 0);
}

TEST_F(ModuleDlg, TheStrainUnitGoesToEveryStrainModuleWithGaugeFactorTwo) {
    cond.pMchanInfo[16].STgageFactor = 3.0;
    const INT_PTR result = Run({2}, [](CLxModuleDlg& dlg) {
        DlgItem<CComboBox>(&dlg, kModuleUnitCombo)->SetCurSel(1);
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(+cond.pModInfo[2].STunitID, 1);
    EXPECT_DOUBLE_EQ(+cond.pMchanInfo[16].STgageFactor, 2.0);
}

}  // namespace
