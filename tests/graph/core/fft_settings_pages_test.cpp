// The graph settings dialog with the FFT pages: the scale and division rules of the display
// page, the refusal of a logarithmic axis that starts at 0, the visibility rules of the plot
// page, the cursor page, and the clamps, unit lists, channel lists and locks of the analysis
// page, answered through the platform's dialog responder.
#include "graph/core/fft_settings_pages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../core/settings_fixture.h"
#include "../timeseries/ty_fixture.h"
#include "data/util/channel_id.h"
#include "graph/core/fft_analysis_page.h"
#include "graph/core/graph_settings_dlg.h"
#include "manager/state_flags.h"
#include "platform/message_box.h"

namespace {

using settingstest::ChooseTab;
using settingstest::PageView;
using settingstest::Tab;
using tytest::V;

// Tab positions in the dialog, used both to open it on a page and to reach a page while it runs;
// they must follow the dialog's page order.
constexpr int kDisplay = 0;
constexpr int kPlot = 1;
constexpr int kCursor = 2;
constexpr int kAnalysis = 3;

int Ch(int index) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(index));
}

// A valid starting record; fields not named here are zero. The switches with "off" in their names
// are inverted, so the 1 in fast3dOff and at the head of liveAveraging means that both start
// switched off, and one click on the check box turns them on.
SpectrumGraphSettings BaseRecord() {
    SpectrumGraphSettings r{};
    r.freqAxis = {{-1, -1}, 0, 0.0, 1000.0, 100.0, 10, 0, {}};
    r.ampAxis = {{0, 0}, 0, 0.0, 0.1, 0.01, 10, 0, {}};
    r.timeAxis = {{0, 0}, 0, 0.0, 1000.0, 100.0, 10, 0, {}};
    r.analysis.channel = MakeChannelId(kChanKindMeasured, 1);
    r.analysis.lines = 400;
    r.analysis.window = 1;
    r.analysis.overlap = 10;
    r.analysis.windowParam = 100.0f;
    r.analysis.inputChannel = -1;
    r.liveAveraging = {1, 0, 1, 2, 10, 0, {}};
    r.fast3dOff = 1;
    r.thinRatio = 2;
    return r;
}

// Holds the channels offered by the pages and the record they edit. The dialog gets a pointer to
// the record, so a test changes it before Run and reads the stored result from it afterwards.
class FftSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        settingstest::RegisterSettingsResources();
        dm.AddChannels({tytest::Analog(Ch(1), 16), tytest::Analog(Ch(2), 16), tytest::Digital(Ch(3), 16)});
        // The names make up the second half of the combo texts, as in "ch1 n1".
        for (int i = 0; i < dm.GetChanInfoCount(); ++i)
            std::snprintf(dm.GetChanInfo(i)->name, 61, "n%d", i + 1);
        // The index counts from 0, so this is Ch(3), the digital channel that the channel combos
        // must leave out.
        dm.GetChanInfo(2)->signal = 1;
        record = BaseRecord();
    }
    // Runs the dialog modally and returns the button that ended it. The answer plays the user
    // while DoModal is running, so it may capture locals by reference, and it has to press a
    // button that really closes the dialog.
    INT_PTR Run(int graphKind, int tab, const std::function<void(CDialog&)>& answer, int monitoring = 0,
                int lock = 0, int s80 = 0) {
        plat::ScopedDialogResponder responder;
        // Registered before DoModal, which would otherwise have nobody to answer it.
        responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            dlg.ShowWindow(SW_SHOW);
            answer(dlg);
        });
        CGraphSettingsDlg dialog;
        SetFftSettings(dialog, &record, graphKind, tab, monitoring, 0, lock, s80);
        return dialog.DoModal();
    }

    tytest::TyDataManager dm;
    SpectrumGraphSettings record{};
};

TEST_F(FftSettingsDialog, AmplitudeScaleSwitchesItsDivisionListAndStartValue) {
    Run(5, kDisplay, [](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        // The stored 0.01 per division is 100 ten-thousandths and so finds its item; the trailing
        // spaces are part of the list text.
        EXPECT_EQ(page.selectedText(kFftAmpDivCombo), "0.01  ");
        page.choose(kFftAmpScaleCombo, "ﾛｸﾞ");
        EXPECT_EQ(page.items(kFftAmpDivCombo).size(), 6u);
        // The linear 0.01 is not converted: a logarithmic axis starts afresh with three decades
        // from 0.001, since 0 has no logarithm.
        EXPECT_EQ(page.selectedText(kFftAmpDivCombo), "E3");
        EXPECT_EQ(page.text(kFftAmpPosEdit), "0.001");
        page.choose(kFftAmpScaleCombo, "ﾘﾆｱ");
        // Going back does not restore the earlier 0.01 either. The linear list starts at its first
        // item and the axis at 0.
        EXPECT_EQ(page.selectedText(kFftAmpDivCombo), "0.0001");
        EXPECT_EQ(page.text(kFftAmpPosEdit), "0");
        page.choose(kFftFreqScaleCombo, "ﾛｸﾞ");
        EXPECT_EQ(page.selectedText(kFftFreqDivCombo), "E3");
        EXPECT_EQ(page.text(kFftFreqPosEdit), "1");
        // Chosen once more so that both axes are logarithmic when the record is stored.
        page.choose(kFftAmpScaleCombo, "ﾛｸﾞ");
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.freqAxis.scale), 1);
    // For a logarithmic axis the division field holds the number of decades, 3 for E3, not a value
    // of 1000.
    EXPECT_DOUBLE_EQ(V(record.freqAxis.perDiv), 3.0);
    EXPECT_DOUBLE_EQ(V(record.freqAxis.position), 1.0);
    EXPECT_EQ(V(record.ampAxis.scale), 1);
    EXPECT_DOUBLE_EQ(V(record.ampAxis.perDiv), 3.0);
    EXPECT_DOUBLE_EQ(V(record.ampAxis.position), 0.001);
}

TEST_F(FftSettingsDialog, LogarithmicAxisStartingAtZeroIsRefusedAndNothingIsStored) {
    record.analysis.lines = 800;
    // Copied after the change to 800 lines and before the dialog runs, so the final comparison
    // covers exactly what the dialog may have written.
    const SpectrumGraphSettings before = record;
    // Records the refusal messages and answers them, so that the test does not stop at a box.
    plat::ScopedMessageBoxResponder boxes;
    bool stayed = false;
    const INT_PTR result = Run(5, kAnalysis, [&](CDialog& dlg) {
        // An edit on the analysis page, stored when it is left.
        Tab(dlg, kAnalysis).choose(kFftResolutionCombo, "1600");
        ChooseTab(dlg, kDisplay);
        auto page = Tab(dlg, kDisplay);
        page.choose(kFftAmpScaleCombo, "ﾛｸﾞ");
        page.setText(kFftAmpPosEdit, "0");
        // Leaving the tab is refused: the display stays in front.
        ChooseTab(dlg, kPlot);
        // Both are checked because a refusal has to keep the page and also leave the tab control's
        // own selection on it; otherwise the highlighted tab and the visible page would disagree.
        stayed = static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab() == kDisplay &&
                 static_cast<CGraphSettingsDlg&>(dlg).GetTabCtrl()->GetCurSel() == kDisplay;
        plat::PressDialogButton(dlg, IDOK);
        // OK runs the same check as leaving the tab, so the dialog stays open and only Cancel can
        // end it.
        EXPECT_FALSE(dlg.HasEnded());
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stayed);
    // One box from the refused tab change and one from the refused OK.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, kLogMinimumMessage);
    // The resolution of 1600 was accepted when the analysis page was left, but it may reach the
    // caller's record only through OK. After Cancel every byte must be as before.
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(FftSettingsDialog, CoherenceOffersALinearAmplitudeOnlyAndDbLimitsTheDisplayPage) {
    // Graph kind 8 has a single scale, so the combo is disabled with one item, and its unit list
    // is empty.
    Run(8, kDisplay, [](CDialog& dlg) {
        EXPECT_EQ(Tab(dlg, kDisplay).items(kFftAmpScaleCombo), std::vector<std::string>{"ﾘﾆｱ"});
        EXPECT_FALSE(Tab(dlg, kDisplay).enabled(kFftAmpScaleCombo));
        EXPECT_TRUE(Tab(dlg, kAnalysis).items(kFftUnitCombo).empty());
        EXPECT_EQ(Tab(dlg, kAnalysis).text(kFftChannelLabel), "応答ﾁｬﾈﾙ");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    // Starts with a logarithmic axis of two decades, so that choosing dB has something to undo.
    record.ampAxis.scale = 1;
    record.ampAxis.perDiv = 2.0;
    Run(5, kAnalysis, [](CDialog& dlg) {
        EXPECT_EQ(Tab(dlg, kDisplay).items(kFftAmpScaleCombo), (std::vector<std::string>{"ﾘﾆｱ", "ﾛｸﾞ"}));
        auto analysis = Tab(dlg, kAnalysis);
        EXPECT_FALSE(analysis.enabled(kFftWeightingCombo));
        // The unit is chosen on one page and limits another: dB takes the logarithmic scale from
        // the display page, frees the weighting and blocks the rms box.
        analysis.choose(kFftUnitCombo, "dB");
        EXPECT_TRUE(analysis.enabled(kFftWeightingCombo));
        EXPECT_EQ(analysis.selectedText(kFftWeightingCombo), "ﾌﾗｯﾄ");
        EXPECT_FALSE(analysis.enabled(kFftRmsCheck));
        ChooseTab(dlg, kDisplay);
        auto display = Tab(dlg, kDisplay);
        EXPECT_EQ(display.items(kFftAmpScaleCombo), std::vector<std::string>{"ﾘﾆｱ"});
        // The old 2.0 meant two decades. It is not read as 2 per division on the linear axis; the
        // first item is selected instead.
        EXPECT_EQ(display.selectedText(kFftAmpDivCombo), "0.0001");
        plat::PressDialogButton(dlg, IDOK);
    });
    // dB is stored as unit 4, which is not its position in the combo.
    EXPECT_EQ(V(record.analysis.unit), 4);
    EXPECT_EQ(V(record.ampAxis.scale), 0);
    EXPECT_DOUBLE_EQ(V(record.ampAxis.perDiv), 0.0001);
}

// The coefficient is held to 1 to 100, so 0 becomes 1 and 250 becomes 100. Additive averaging
// takes 2 to 999, so 5000 becomes 999 and 1 becomes 2. Exponential averaging turns 20 into 16.
// Peak hold has no use for a count and stores 5000 unchanged.
TEST_F(FftSettingsDialog, CoefficientAndAveragingCountAreCorrectedWhereTheyAreRead) {
    struct Case {
        const char* window;
        const char* coefficient;
        float stored;
        const char* kind;
        const char* count;
        int storedCount;
    };
    for (const Case& c :
         {Case{"指数", "0", 1.0f, "加算平均", "5000", 999}, Case{"指数", "250", 100.0f, "加算平均", "1", 2},
          Case{"指数", "42.5", 42.5f, "指数化平均", "20", 16},
          Case{"ﾊﾆﾝｸﾞ", "-3", 1.0f, "ﾋﾟｰｸﾎｰﾙﾄﾞ", "5000", 5000}}) {
        record = BaseRecord();
        std::string shown;
        Run(5, kAnalysis, [&](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            // Averaging is off in the base record; this click switches it on, which the stored off
            // flag of 0 confirms below.
            page.click(kFftAveragingCheck);
            page.choose(kFftWindowCombo, c.window);
            page.setText(kFftCoefficientEdit, c.coefficient);
            // Leaving the field triggers the correction of the shown text, so the text is read
            // right after it and before OK. The averaging count is not left in this way; its
            // correction shows in the stored record.
            page.leave(kFftCoefficientEdit);
            shown = page.text(kFftCoefficientEdit);
            page.choose(kFftAveragingKindCombo, c.kind);
            EXPECT_EQ(page.enabled(kFftAveragingCountEdit), std::string(c.kind) != "ﾋﾟｰｸﾎｰﾙﾄﾞ");
            page.setText(kFftAveragingCountEdit, c.count);
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_FLOAT_EQ(V(record.analysis.windowParam), c.stored) << c.coefficient;
        EXPECT_EQ(V(record.liveAveraging.count), c.storedCount) << c.count;
        EXPECT_EQ(V(record.liveAveraging.off), 0);
        // Only the exponential window enables the coefficient field, so the corrected text is
        // checked for that window alone. The stored value is checked for all.
        if (std::string(c.window) == "指数") {
            EXPECT_EQ(std::strtod(shown.c_str(), nullptr), c.stored) << shown;
        }
    }
}

TEST_F(FftSettingsDialog, EachWindowChoiceStoresItsKindAndNothingElse) {
    // The record as the page stores it untouched: each choice may change the window word only.
    Run(5, kAnalysis, [](CDialog& dlg) { plat::PressDialogButton(dlg, IDOK); });
    // Storing an untouched dialog can already alter fields: a graph that is not the FFT-3D gets -1
    // for its ZY graph, for example. The comparison therefore starts from this result and not from
    // the base record.
    const SpectrumGraphSettings untouched = record;
    const struct {
        const char* item;
        std::int32_t stored;
    } choices[] = {{"ﾚｸﾀﾝｷﾞｭﾗ", 0}, {"ﾊﾆﾝｸﾞ", 1}, {"ﾌﾗｯﾄﾄｯﾌﾟ", 2}, {"指数", 3}};
    for (const auto& c : choices) {
        // The previous round has stored its own choice, so each round starts again from the base
        // record.
        record = BaseRecord();
        Run(5, kAnalysis, [&](CDialog& dlg) {
            Tab(dlg, kAnalysis).choose(kFftWindowCombo, c.item);
            plat::PressDialogButton(dlg, IDOK);
        });
        SpectrumGraphSettings expected = untouched;
        expected.analysis.window = c.stored;
        // Comparing whole records shows a side effect in any field; the separate check of the
        // window below gives a readable message if the kind itself is wrong.
        EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0) << c.item;
        EXPECT_EQ(V(record.analysis.window), c.stored) << c.item;
    }
    // A record's kind shows as its item; one the combo does not offer shows, and is kept, as Hanning.
    for (const std::int32_t kind : {0, 2, 3, 4, -1}) {
        record = BaseRecord();
        record.analysis.window = kind;
        std::string shown;
        bool coefficient = false;
        Run(5, kAnalysis, [&](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            shown = page.selectedText(kFftWindowCombo);
            coefficient = page.enabled(kFftCoefficientEdit);
            plat::PressDialogButton(dlg, IDOK);
        });
        const bool offered = kind >= 0 && kind <= 3;
        // The kind serves as index into the choices only when it is offered; 4 and -1 would read
        // outside the table.
        EXPECT_EQ(shown, offered ? choices[kind].item : "ﾊﾆﾝｸﾞ") << kind;
        EXPECT_EQ(coefficient, kind == 3) << kind;
        // OK writes what the combo shows, so an unknown kind is replaced by 1 even if the user
        // touched nothing.
        EXPECT_EQ(V(record.analysis.window), offered ? kind : 1) << kind;
    }
}

TEST_F(FftSettingsDialog, AVanishedChannelShowsNonAndIsStoredAsMinusOne) {
    // None of the fixture's three channels is number 7, as when a record outlives its data.
    record.analysis.channel = Ch(7);
    Run(5, kAnalysis, [](CDialog& dlg) {
        auto page = Tab(dlg, kAnalysis);
        // Digital channels are not offered.
        EXPECT_EQ(page.items(kFftChannelCombo), (std::vector<std::string>{"Non", "ch1 n1", "ch2 n2"}));
        EXPECT_EQ(page.selectedText(kFftChannelCombo), "Non");
        EXPECT_FALSE(page.visible(kFftInputChannelCombo));
        // The frame length is 2.56 times the number of lines: 400 lines give 1024 samples.
        EXPECT_EQ(page.text(kFftFrameLengthText), "1024");
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.analysis.channel), -1);
}

TEST_F(FftSettingsDialog, WithoutOpenDataTheSwitchedOnChannelsAreOffered) {
    // A condition alone (before or while monitoring): 0 is on, 1 off.
    dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    dm.GetChanInfo(0)->validFlag = 0;
    dm.GetChanInfo(1)->validFlag = 1;
    Run(5, kAnalysis, [](CDialog& dlg) {
        EXPECT_EQ(Tab(dlg, kAnalysis).items(kFftChannelCombo), (std::vector<std::string>{"Non", "ch1 n1"}));
        plat::PressDialogButton(dlg, IDCANCEL);
    });
}

TEST_F(FftSettingsDialog, UnitListsFollowTheGraphAndTheDensity) {
    struct Case {
        int kind;
        int s80;
        std::vector<std::string> units;
    };
    // The offered units depend on the graph kind, and the s80 argument cuts the list of kind 5
    // down to 0-P.
    for (const Case& c : {Case{7, 0, {"LIN", "dB"}}, Case{9, 0, {"PWR", "dB"}}, Case{5, 1, {"0-P"}},
                          Case{6, 0, {"PWR", "0-P", "P-P", "dB"}}}) {
        Run(
            c.kind, kAnalysis,
            [&](CDialog& dlg) {
                EXPECT_EQ(Tab(dlg, kAnalysis).items(kFftUnitCombo), c.units) << c.kind;
                plat::PressDialogButton(dlg, IDCANCEL);
            },
            0, 0, c.s80);
    }
    // PSD drops P-P; a P-P unit falls back to the first.
    record.analysis.unit = 3;
    Run(5, kAnalysis, [](CDialog& dlg) {
        auto page = Tab(dlg, kAnalysis);
        // Unit 3 is P-P, which the amplitude density does not offer; the rms box is disabled for
        // it and becomes available once the unit falls back to PWR.
        EXPECT_EQ(page.selectedText(kFftUnitCombo), "P-P");
        EXPECT_FALSE(page.enabled(kFftRmsCheck));
        page.choose(kFftDensityCombo, "PSD");
        EXPECT_EQ(page.items(kFftUnitCombo), (std::vector<std::string>{"PWR", "0-P", "dB"}));
        EXPECT_EQ(page.selectedText(kFftUnitCombo), "PWR");
        EXPECT_TRUE(page.enabled(kFftRmsCheck));
        page.click(kFftRmsCheck);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.analysis.density), 1);
    // The rms choice has no field of its own here; it is merged into the unit number, so code that
    // reads the unit has to know 5 as well.
    EXPECT_EQ(V(record.analysis.unit), 5);  // PWR with rms
}

TEST_F(FftSettingsDialog, MonitoringAndLocksDisableWhatCannotChange) {
    // Averaging is switched on, so the averaging fields below are disabled because of the
    // monitoring and not merely because averaging is off.
    record.liveAveraging.off = 0;
    Run(
        5, kAnalysis,
        [](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            for (int id : {kFftChannelCombo, kFftResolutionCombo, kFftWindowCombo, kFftCoefficientEdit,
                           kFftOverlapEdit, kFftAveragingCheck, kFftDirectionCombo, kFftAveragingKindCombo,
                           kFftAveragingCountEdit})
                EXPECT_FALSE(page.enabled(id)) << id;
            EXPECT_FALSE(page.visible(kFftAcCheck));
            // The unit stays open during monitoring, unlike the fields that define the analysis
            // itself.
            EXPECT_TRUE(page.enabled(kFftUnitCombo));
            plat::PressDialogButton(dlg, IDCANCEL);
        },
        1);
    // The colour contour and the FFT-3D never average in real time; a lock holds the analysis.
    for (int kind : {6, 2}) {
        // The last two arguments are monitoring off and lock on. Cancel leaves the record alone,
        // so both kinds start with the same settings.
        Run(
            kind, kAnalysis,
            [&](CDialog& dlg) {
                auto page = Tab(dlg, kAnalysis);
                EXPECT_FALSE(page.enabled(kFftAveragingCheck)) << kind;
                EXPECT_FALSE(page.enabled(kFftResolutionCombo)) << kind;
                EXPECT_FALSE(page.enabled(kFftDensityCombo)) << kind;
                EXPECT_FALSE(page.enabled(kFftAcCheck)) << kind;
                plat::PressDialogButton(dlg, IDCANCEL);
            },
            0, 1);
    }
}

TEST_F(FftSettingsDialog, PlotPageShowsWhatEachGraphDraws) {
    struct Case {
        int kind;
        bool gridTop, trace, angle;
    };
    for (const Case& c :
         {Case{5, false, true, false}, Case{6, true, false, false}, Case{2, true, true, true}}) {
        // Set again for each graph, because OK stores the page and the FFT-3D round writes 120.
        record.viewAngle = 30;
        Run(c.kind, kPlot, [&](CDialog& dlg) {
            auto page = Tab(dlg, kPlot);
            EXPECT_EQ(page.visible(kFftGridTopCheck), c.gridTop) << c.kind;
            EXPECT_EQ(page.visible(kFftTraceStyle), c.trace) << c.kind;
            EXPECT_EQ(page.visible(kFftTraceStyleLabel), c.trace) << c.kind;
            EXPECT_EQ(page.visible(kFftAngleEdit), c.angle) << c.kind;
            EXPECT_EQ(page.visible(kFftColour3dCheck), c.angle) << c.kind;
            // The angle is typed only where its field is visible. The other graphs must hand back
            // 30, so a hidden field does not lose the stored angle.
            if (c.angle) page.setText(kFftAngleEdit, "120");
            if (c.kind == 2) {
                // The grid box rules the grid-on-top box.
                page.click(kFftGridCheck);
                EXPECT_FALSE(page.enabled(kFftGridTopCheck));
                EXPECT_FALSE(page.checked(kFftGridTopCheck));
            }
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_EQ(V(record.viewAngle), c.angle ? 120 : 30) << c.kind;
    }
}

TEST_F(FftSettingsDialog, DisplayPageKeepsFast3dFactorAndTheZyGraphForTheFft3dOnly) {
    record.fast3dOff = 0;
    record.thinRatio = 5;
    // The ZY graph starts as kind 0, for which the group combo is disabled; the test then changes
    // it to a TY group.
    record.freqAxis.lead[0] = 0;
    // Without a group the combo would have nothing to select.
    dm.AddGroup({{Ch(1)}});
    Run(2, kDisplay, [](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        EXPECT_EQ(page.selectedText(kFftThinCombo), "1/5");
        EXPECT_FALSE(page.enabled(kFftTyGroupCombo));
        page.choose(kFftZyGraphCombo, "TYｸﾞﾙｰﾌﾟ");
        EXPECT_TRUE(page.enabled(kFftTyGroupCombo));
        EXPECT_EQ(page.selectedText(kFftTyGroupCombo), "group");
        // Turns the fast drawing off, since the record started with it on. The thinning factor is
        // then disabled but kept, so 5 is still stored.
        page.click(kFftFast3dCheck);
        EXPECT_FALSE(page.enabled(kFftThinCombo));
        EXPECT_FALSE(page.enabled(kFftTySyncCheck));
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.fast3dOff), 1);
    EXPECT_EQ(V(record.thinRatio), 5);
    // The first word holds the kind of the ZY graph, 1 for a TY group, and the second the position
    // of the group, 0 for the only one.
    EXPECT_EQ(V(record.freqAxis.lead[0]), 1);
    EXPECT_EQ(V(record.freqAxis.lead[1]), 0);
    // Other graphs have no ZY graph.
    Run(5, kDisplay, [](CDialog& dlg) {
        EXPECT_FALSE(Tab(dlg, kDisplay).enabled(kFftZyGraphCombo));
        EXPECT_FALSE(Tab(dlg, kDisplay).enabled(kFftTimeDivCombo));
        plat::PressDialogButton(dlg, IDOK);
    });
    // The record is deliberately carried over from the first dialog: the 1 and 0 stored there must
    // be replaced by -1, so that no ZY graph remains.
    EXPECT_EQ(V(record.freqAxis.lead[0]), -1);
    EXPECT_EQ(V(record.freqAxis.lead[1]), -1);
}

TEST_F(FftSettingsDialog, CursorPageKeepsTheFft2dTimeCursorsAndFollowsPeakDetection) {
    // Gives the marker a label and a position that the disabled row has to carry through OK
    // unchanged.
    std::strcpy(record.frameMarker.label, "FFT frame");
    record.frameMarker.position = 12.5;
    record.peakDetectOff = 1;
    Run(5, kCursor, [](CDialog& dlg) {
        auto page = Tab(dlg, kCursor);
        // Rows 8 and 9 are the time cursors, locked for this graph. Row 8 still shows the marker's
        // position, with six decimals.
        EXPECT_FALSE(page.enabled(kFftCursorRows[8].display));
        EXPECT_FALSE(page.enabled(kFftCursorRows[9].position));
        EXPECT_FALSE(page.enabled(kFftCursorAlwaysCheck));
        EXPECT_EQ(page.text(kFftCursorRows[8].position), "12.500000");
        EXPECT_FALSE(page.enabled(kFftPeakOrderCombo));
        page.click(kFftPeakDetectCheck);
        EXPECT_TRUE(page.enabled(kFftPeakOrderCombo));
        page.choose(kFftPeakOrderCombo, "周波数順");
        // Row 2 belongs to the third pickup, so an edit here must not reach the marker behind row
        // 8.
        page.setText(kFftCursorRows[2].position, "250.5");
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_STREQ(record.frameMarker.label, "FFT frame");
    EXPECT_DOUBLE_EQ(V(record.frameMarker.position), 12.5);
    EXPECT_DOUBLE_EQ(V(record.pickup[2].position), 250.5);
    EXPECT_EQ(V(record.peakDetectOff), 0);
    EXPECT_EQ(V(record.peakDetectMode), 1);
}

}  // namespace
