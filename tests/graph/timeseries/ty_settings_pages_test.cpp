// The graph settings dialog with the T-Y pages, answered through the platform's dialog
// responder: working copies across tabs, OK and Cancel, the group and ⊿Y lists of the T-Y and
// X-Y graphs, the tacho-pulse rule, FFT sync enabling and the cursor rows.
#include "graph/timeseries/ty_settings_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../core/settings_fixture.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_settings_dlg.h"
#include "platform/gui/image_dc.h"
#include "ty_fixture.h"

namespace {

using settingstest::ChooseTab;
using settingstest::Tab;
using tytest::V;

constexpr int kDisplay = 0;
constexpr int kPlot = 1;
constexpr int kCursor = 2;

// Groups and loaded channels are matched by this id, so the tests build both sides with it.
int Ch(int index) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(index));
}

// The dialog edits `record` and reads channels and groups from `dm`. A test fills both, calls Run,
// whose answer acts while the dialog is open, and compares the stored values after DoModal has
// returned.
class TySettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        settingstest::RegisterSettingsResources();
        record = DefaultTySettings();
        // ch1 and ch2 analog, ch3 digital; ch9 is named in groups but not loaded.
        dm.AddChannels({tytest::Analog(Ch(1), 16), tytest::Analog(Ch(2), 16), tytest::Digital(Ch(3), 16)});
        // These names show up in the ⊿Y list as "ch1 name1" and "ch2 name2". The size 61 leaves
        // room for 60 characters and the terminating zero.
        for (int i = 0; i < dm.GetChanInfoCount(); ++i) {
            std::snprintf(dm.GetChanInfo(i)->name, 61, "name%d", i + 1);
        }
    }
    // Runs the dialog on the record; `answer` acts inside it.
    INT_PTR Run(int graphKind, const std::function<void(CDialog&)>& answer, int monitoring = 0) {
        // The responder has to live until DoModal returns, because it supplies the answer while
        // the dialog is running. It is scoped to one Run, so a test may call Run several times
        // with different answers.
        plat::ScopedDialogResponder responder;
        // Shown, so that the pages' controls report their own visibility.
        responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            dlg.ShowWindow(SW_SHOW);
            answer(dlg);
        });
        // A new dialog for each run: what one run leaves for the next is what reached `record` or
        // `dm`, not a working copy.
        CGraphSettingsDlg dialog;
        // Kind 4 is the X-Y graph; kinds 0 and 3 list T-Y groups. The kind also decides which
        // boxes are shown or enabled.
        SetTySettings(dialog, &record, graphKind, 0, monitoring);
        return dialog.DoModal();
    }

    tytest::TyDataManager dm;
    TyGraphSettings record{};
};

// Each page is edited and then left or cancelled, so a page that writes straight into the record
// on a tab change is caught here.
TEST_F(TySettingsDialog, CancelAfterEditingEveryTabLeavesTheRecord) {
    const TyGraphSettings before = record;
    const INT_PTR result = Run(3, [](CDialog& dlg) {
        Tab(dlg, kDisplay).choose(kTyDivisionCombo, "  2 s ");
        Tab(dlg, kDisplay).setText(kTyViewStartEdit, "77");
        ChooseTab(dlg, kPlot);
        Tab(dlg, kPlot).click(kTyGridCheck);
        ChooseTab(dlg, kCursor);
        Tab(dlg, kCursor).setText(kTyCursorRows[0].label, "changed");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Comparing the raw bytes also covers fields that no line of this test names.
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(TySettingsDialog, TabsKeepTheirEditsAndOkFromALaterTabStoresThemAll) {
    std::string shownAgain;
    const INT_PTR result = Run(0, [&](CDialog& dlg) {
        EXPECT_EQ(static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab(), kDisplay);
        Tab(dlg, kDisplay).choose(kTyDivisionCombo, "  2 s ");
        Tab(dlg, kDisplay).setText(kTyViewStartEdit, "123.5");
        ChooseTab(dlg, kCursor);
        Tab(dlg, kCursor).setText(kTyCursorRows[1].label, "ｶｰｿﾙB");
        Tab(dlg, kCursor).setText(kTyCursorRows[1].position, "12.25");
        ChooseTab(dlg, kDisplay);
        // Read after a trip to the cursor tab and back but before OK, so the edit has to survive
        // in the dialog itself.
        shownAgain = Tab(dlg, kDisplay).text(kTyViewStartEdit);
        ChooseTab(dlg, kPlot);
        Tab(dlg, kPlot).click(kTyGridCheck);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shownAgain, "123.5");
    // The division is stored in milliseconds: the "  2 s " item becomes 2000.
    EXPECT_DOUBLE_EQ(V(record.msPerDiv), 2000.0);
    EXPECT_DOUBLE_EQ(V(record.viewStart), 123.5);
    EXPECT_STREQ(record.cursors[1].label, "ｶｰｿﾙB");
    EXPECT_DOUBLE_EQ(V(record.cursors[1].position), 12.25);
    // The flag is stored inverted: one click clears the ticked grid box, and gridOff becomes 1.
    EXPECT_EQ(V(record.gridOff), 1);
    // No step touches the cursor label box, which graph kind 0 hides, yet the record must hold the
    // labels as off after OK.
    EXPECT_EQ(V(record.cursorLabelOff), 1);
}

TEST_F(TySettingsDialog, TyGraphsListTyGroupsAndAnalogChannelsForDeltaY) {
    // List positions and group entries differ here. Entries 1 (digital) and 2 (no data) are
    // skipped, so list item 0 is entry 0 and list item 1 is entry 3. A page that stored the list
    // position as refIndexA would pick the wrong entry.
    TYGroup& first = dm.AddGroup({{Ch(1)}, {Ch(3)}, {Ch(9)}, {Ch(2)}});
    std::strcpy(first.name, "TY-A");
    first.refIndexA = 3;
    TYGroup& second = dm.AddGroup({{Ch(9)}});
    std::strcpy(second.name, "TY-B");
    second.refIndexA = 0;
    XYGroup xy;
    std::strcpy(xy.name, "XY-A");
    dm.AddXYGroup(xy);
    record.groupIndex = 0;
    Run(3, [&](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        EXPECT_EQ(page.items(kTyGroupCombo), (std::vector<std::string>{"TY-A", "TY-B"}));
        // The digital channel and the one without data are left out.
        EXPECT_EQ(page.items(kTyDeltaYCombo), (std::vector<std::string>{"ch1 name1", "ch2 name2"}));
        EXPECT_EQ(page.selectedText(kTyDeltaYCombo), "ch2 name2");
        page.choose(kTyDeltaYCombo, "ch1 name1");
        // Another group refills at once: no channel with data gives an empty list.
        page.choose(kTyGroupCombo, "TY-B");
        EXPECT_TRUE(page.items(kTyDeltaYCombo).empty());
        page.choose(kTyGroupCombo, "TY-A");
        // The refill takes its selection from the group's refIndexA, still 3, so the "ch1 name1"
        // chosen before the group change is lost. It is chosen again on the next line, to be there
        // when the tab is left.
        EXPECT_EQ(page.selectedText(kTyDeltaYCombo), "ch2 name2");
        page.choose(kTyDeltaYCombo, "ch1 name1");
        // Leaving the tab writes the choice into the condition's group, Cancel or not.
        ChooseTab(dlg, kPlot);
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    // Entry 0 is "ch1 name1". The index lies in the group and not in the record, which is why
    // Cancel does not take it back.
    EXPECT_EQ(V(dm.GetTYGroup(0)->refIndexA), 0);
    // TY-B had an empty list while it was selected; its index must stay at the 0 it started with.
    EXPECT_EQ(V(dm.GetTYGroup(1)->refIndexA), 0);
}

// The pairs play the part that single channels play in a T-Y group, and xyAux[0] that of
// refIndexA.
TEST_F(TySettingsDialog, XyGraphListsXyGroupsAndChannelPairs) {
    dm.AddGroup({{Ch(1)}});
    XYGroup xy;
    std::strcpy(xy.name, "XY-A");
    xy.numOfXYChan = 3;
    xy.xChan[0].xCchannel = Ch(1);
    xy.xChan[0].yCchannel = Ch(2);
    xy.xChan[1].xCchannel = Ch(2);
    // Channel 9 is not loaded, and one missing side is enough to drop the pair. The list then
    // holds pairs 0 and 2, so xyAux[0] = 2 selects its second item.
    xy.xChan[1].yCchannel = Ch(9);
    xy.xChan[2].xCchannel = Ch(2);
    xy.xChan[2].yCchannel = Ch(1);
    xy.xyAux[0] = 2;
    dm.AddXYGroup(xy);
    record.groupIndex = 0;
    Run(4, [&](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        EXPECT_EQ(page.items(kTyGroupCombo), std::vector<std::string>{"XY-A"});
        EXPECT_EQ(page.items(kTyDeltaYCombo), (std::vector<std::string>{"ch1 - ch2", "ch2 - ch1"}));
        EXPECT_EQ(page.selectedText(kTyDeltaYCombo), "ch2 - ch1");
        // Only the X-Y graph offers the three sync boxes; it has no FFT sync.
        EXPECT_TRUE(page.enabled(kTyTySyncCheck));
        EXPECT_FALSE(page.enabled(kTyFftSyncCheck));
        // Read without switching to the plot tab, so the caption must already be set when the page
        // is built.
        EXPECT_EQ(Tab(dlg, kPlot).text(kTyGroupButton), "XYｸﾞﾙｰﾌﾟ設定...");
        page.choose(kTyDeltaYCombo, "ch1 - ch2");
        plat::PressDialogButton(dlg, IDOK);
    });
    // "ch1 - ch2" is pair 0. The display tab is never left here, so it is OK that stores the
    // choice.
    EXPECT_EQ(V(dm.GetXYGroup(0)->xyAux[0]), 0);
}

TEST_F(TySettingsDialog, TachoPulseBoxOnlyForRa20AndZu120OnTheTyGraphs) {
    struct Case {
        int hardware;
        int graphKind;
        bool shown;
    };
    // Hardware 2 and 5 show the box on kinds 0 and 3. Hardware 2 with kind 4 shows that the X-Y
    // graph hides it even then, and hardware 1 and 3 hide it on a T-Y graph.
    for (const Case& c :
         {Case{1, 0, false}, Case{2, 0, true}, Case{5, 3, true}, Case{2, 4, false}, Case{3, 3, false}}) {
        dm.SetHardware(c.hardware);
        // A case with a hidden box leaves markOff at 1. Without this reset the next case would
        // open with the box unticked and its expected 0 would fail.
        record.markOff = 0;
        // Starts as the opposite of the expected value, so the case fails if the answer never
        // runs.
        bool shown = !c.shown;
        Run(c.graphKind, [&](CDialog& dlg) {
            ChooseTab(dlg, kPlot);
            shown = Tab(dlg, kPlot).visible(kTyTachoCheck);
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_EQ(shown, c.shown) << c.hardware << " " << c.graphKind;
        // Hidden, tacho pulses are off; shown, the ticked box keeps them on.
        EXPECT_EQ(V(record.markOff), c.shown ? 0 : 1) << c.hardware << " " << c.graphKind;
    }
}

TEST_F(TySettingsDialog, FftSyncDisablesDivisionAndPositionButStillStoresThem) {
    // An "off" flag again: 0 means that FFT sync is on, so the dialog opens with the box ticked.
    record.fftSyncOff = 0;
    record.fftFrameCount = 5;
    Run(3, [&](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        EXPECT_TRUE(page.checked(kTyFftSyncCheck));
        EXPECT_FALSE(page.enabled(kTyDivisionCombo));
        EXPECT_FALSE(page.enabled(kTyViewStartEdit));
        EXPECT_TRUE(page.enabled(kTyFrameCountCombo));
        EXPECT_EQ(page.text(kTyFrameCountCombo), "5");
        // The combo is disabled at this point, so its selection is set directly. Item 20 is the
        // 1000 ms division checked after OK.
        page.combo(kTyDivisionCombo)->SetCurSel(20);
        page.setText(kTyViewStartEdit, "40");
        page.setText(kTyFrameCountCombo, "20");
        // Switching sync off swaps which controls are enabled. The second click below switches it
        // back on, so OK is pressed with division and position disabled and must still store them.
        page.click(kTyFftSyncCheck);
        EXPECT_TRUE(page.enabled(kTyDivisionCombo));
        EXPECT_FALSE(page.enabled(kTyFrameCountCombo));
        page.click(kTyFftSyncCheck);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.fftSyncOff), 0);
    EXPECT_DOUBLE_EQ(V(record.msPerDiv), 1000.0);
    EXPECT_DOUBLE_EQ(V(record.viewStart), 40.0);
    EXPECT_EQ(V(record.fftFrameCount), 20);
}

TEST_F(TySettingsDialog, DottedCursorStyleForcesWidthOneAndDisablesTheWidth) {
    record.cursors[0].lineWidth = 4;
    // The second cursor starts hidden, to see its row disabled and then enabled again by its
    // display box.
    record.cursors[1].hidden = 1;
    Run(0, [&](CDialog& dlg) {
        ChooseTab(dlg, kCursor);
        auto page = Tab(dlg, kCursor);
        const CursorRowIds& row = kTyCursorRows[0];
        // The program's line combos, showing samples without names: the solid line of the
        // selection field runs across most of the combo.
        auto* styles = dynamic_cast<CLineStyleCombo*>(page.item(row.style));
        // A failed ASSERT leaves this lambda and not the test, so the checks after Run would still
        // be made.
        ASSERT_NE(styles, nullptr);
        EXPECT_EQ(styles->showText, 0);
        ASSERT_NE(dynamic_cast<CLineWidthCombo*>(page.item(row.width)), nullptr);
        CImageDC picture(1, 1);
        ASSERT_TRUE(plat::CopyWindowPicture(*styles, picture));
        // Finds the longest horizontal stretch of black pixels. The count starts anew on each line
        // of the picture and falls to 0 at a pixel of another colour: black, black, white, black
        // counts 1, 2, 0, 1 and gives 2.
        int longest = 0;
        for (int y = 0; y < picture.GetHeight(); ++y) {
            int run = 0;
            for (int x = 0; x < picture.GetWidth(); ++x) {
                run = picture.GetPixel(x, y) == RGB(0, 0, 0) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        // Half the width is the mark that tells a sample drawn across the field from a short one
        // with a name beside it.
        EXPECT_GE(longest, picture.GetWidth() / 2);
        EXPECT_EQ(page.selectedText(row.width), "中太");
        EXPECT_TRUE(page.enabled(row.width));
        // Choosing the dotted style moves the width combo to its thinnest item and locks it, so
        // the stored width becomes 1 although the record came in with 4.
        page.choose(row.style, "点線");
        EXPECT_EQ(page.selectedText(row.width), "極細");
        EXPECT_FALSE(page.enabled(row.width));
        // A hidden cursor's row is disabled but for its display box.
        EXPECT_FALSE(page.enabled(kTyCursorRows[1].label));
        EXPECT_TRUE(page.enabled(kTyCursorRows[1].display));
        EXPECT_FALSE(page.visible(kTyCursorLabelCheck));
        // Ticking the box enables the row at once, without a tab change, and OK then stores hidden
        // as 0.
        page.click(kTyCursorRows[1].display);
        EXPECT_TRUE(page.enabled(kTyCursorRows[1].label));
        // The colour field is set through its own window message, as it is not a standard control
        // with a text.
        page.item(row.color)->SendMessage(COLORCTRL_SETCOLOR, 0, RGB(1, 2, 3));
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.cursors[0].lineStyle), 2);
    EXPECT_EQ(V(record.cursors[0].lineWidth), 1);
    EXPECT_EQ(V(record.cursors[0].color), RGB(1, 2, 3));
    EXPECT_EQ(V(record.cursors[1].hidden), 0);
}

TEST_F(TySettingsDialog, CursorLabelsAreCutOnACharacterBoundary) {
    // 28 single bytes and a double-byte character: the 29-byte limit drops the whole character.
    const std::string label = std::string(28, 'a').append("ｱ") + "漢";
    Run(0, [&](CDialog& dlg) {
        ChooseTab(dlg, kCursor);
        Tab(dlg, kCursor).setText(kTyCursorRows[0].label, label);
        plat::PressDialogButton(dlg, IDOK);
    });
    // The label must end after the ｱ: no part of 漢 may remain, since half a double-byte character
    // would spoil the text.
    EXPECT_EQ(std::string(record.cursors[0].label), std::string(28, 'a').append("ｱ"));
}

// The plot page's button must follow the group chosen on the display page, before OK has stored
// anything.
TEST_F(TySettingsDialog, GroupButtonOpensTheGroupOfTheStoredIndex) {
    dm.AddGroup({{Ch(1)}});
    dm.AddGroup({{Ch(2)}});
    // One opener serves both runs, so a count that is still 1 at the end proves that the second
    // run opened nothing.
    settingstest::FakeGroupOpener opener;
    record.groupIndex = 0;
    Run(3, [&](CDialog& dlg) {
        Tab(dlg, kDisplay).combo(kTyGroupCombo)->Choose(1);
        ChooseTab(dlg, kPlot);
        EXPECT_EQ(Tab(dlg, kPlot).text(kTyGroupButton), "TYｸﾞﾙｰﾌﾟ設定...");
        Tab(dlg, kPlot).click(kTyGroupButton);
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    ASSERT_EQ(opener.calls.size(), 1u);
    EXPECT_EQ(opener.calls[0].kind, CGroupDialogOpener::kTyGroup);
    // Group 1 is the choice made in the combo; the record still says 0. Leaving the display tab is
    // what makes the choice visible to the plot page.
    EXPECT_EQ(opener.calls[0].group, 1);
    // An index that names no group opens nothing; locked groups disable the button.
    record.groupIndex = 7;
    dm.SetStateFlags(dm.GetStateFlags() | 0x80000);
    Run(3, [&](CDialog& dlg) {
        ChooseTab(dlg, kPlot);
        EXPECT_FALSE(Tab(dlg, kPlot).enabled(kTyGroupButton));
        // The command goes straight to the page, past the disabled button, so that the handler
        // itself has to refuse.
        static_cast<CSettingsPage*>(Tab(dlg, kPlot).page())
            ->SendMessage(WM_COMMAND, MAKEWPARAM(kTyGroupButton, BN_CLICKED), 0);
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(opener.calls.size(), 1u);
}

TEST_F(TySettingsDialog, EscapeInAPageCancelsTheDialog) {
    const TyGraphSettings before = record;
    const INT_PTR result = Run(0, [](CDialog& dlg) {
        Tab(dlg, kDisplay).setText(kTyViewStartEdit, "9");
        // What the page's window does with Escape.
        Tab(dlg, kDisplay).page()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // The page must hand the command on to the dialog that contains it. No dialog button is
        // pressed in this test, so Escape alone has to end DoModal.
        EXPECT_TRUE(dlg.HasEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(TySettingsDialog, APageThatCouldNotBeBuiltStoresNothing) {
    // A cursor page whose swatch class is missing cannot be made.
    static const DlgTemplate kBroken = [] {
        DlgTemplate t{kTyCursorPageId,
                      "",
                      100,
                      50,
                      "ＭＳ Ｐゴシック",
                      9,
                      {{DlgItemKind::Custom, 1170, "", 1, 1, 10, 10, 0, "NoSuchSwatch"}}};
        t.style = WS_CHILD;
        return t;
    }();
    // Takes the place of the cursor page's template, which SetUp has registered, so it has to come
    // after SetUp.
    plat::RegisterDialogTemplates(&kBroken, 1);
    dm.AddGroup({{Ch(1)}});
    const TyGraphSettings before = record;
    bool built = true;
    const INT_PTR result = Run(0, [&](CDialog& dlg) {
        built = Tab(dlg, kCursor).page()->GetSafeHwnd() != nullptr;
        // Enters and leaves the missing page more than once, then presses OK while it is the
        // current tab: each of these steps must cope with a page that has no window.
        ChooseTab(dlg, kCursor);
        ChooseTab(dlg, kDisplay);
        ChooseTab(dlg, kCursor);
        plat::PressDialogButton(dlg, IDOK);
    });
    // Puts the working cursor page back for whatever runs next.
    settingstest::RegisterSettingsResources();
    EXPECT_FALSE(built);
    EXPECT_EQ(result, IDOK);
    // Not one byte may change: the missing page has no controls to read, so its cursor fields must
    // stay as they were.
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

// No SetTySettings call is made here, so the dialog has no pages to show. DoModal must report -1,
// and the responder must not have been asked.
TEST(GraphSettingsDialog, WithoutAFamilyItOpensNothing) {
    settingstest::RegisterSettingsResources();
    plat::ScopedDialogResponder responder;
    CGraphSettingsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(responder.asked().empty());
}

}  // namespace
