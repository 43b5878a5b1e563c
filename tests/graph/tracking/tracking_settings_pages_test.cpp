// The six tracking pages of the graph settings dialog, answered through the platform's dialog
// responder: what each graph kind shows, captions and enables; the amplitude axis after dB; the
// coefficient clamps; the rotation-source lists; the Campbell order list; the refusals; and OK
// writing both records or neither.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "../core/settings_fixture.h"
#include "../timeseries/ty_fixture.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/tracking/tracking_analysis_page.h"
#include "graph/tracking/tracking_campbell_pages.h"
#include "graph/tracking/tracking_display_pages.h"
#include "graph/tracking/tracking_family.h"
#include "platform/message_box.h"

namespace {

// gtest's comparison macros take their operands by const reference. Passing a record field by
// value through here gives them an aligned copy to bind to instead of the field itself.
template <class T>
T V(T packed) {
    return packed;
}

using settingstest::ChooseTab;
using settingstest::Tab;

// Tab positions in the dialog, used both as the starting tab of Run and as the index for ChooseTab
// and Tab. Position 5 exists only when the dialog has six tabs, as for kind 34.
constexpr int kDisplay = 0;
constexpr int kPlot = 1;
constexpr int kCursor = 2;
constexpr int kAnalysis = 3;
constexpr int kAnalysis2 = 4;
constexpr int kCampbell = 5;

// Builds the measured-channel id that the records store, so a test can compare a stored rotation
// channel directly with Ch(n).
int Ch(int index) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(index));
}

// gtest builds a new fixture for each test, so edits to the two records last across several Run
// calls within one test but never reach the next test. Tests that loop over cases must therefore
// reset the fields that an earlier OK has written.
class TrackingSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        settingstest::RegisterSettingsResources();
        // Two analog channels and one digital one, because the rotation-source lists differ by
        // channel type.
        dm.AddChannels({tytest::Analog(Ch(1), 16), tytest::Analog(Ch(2), 16), tytest::Digital(Ch(3), 16)});
        // The names become n1, n2 and n3. The rotation channel combo shows them after the
        // formatted channel name, and RotationSourceListsFollowTheChannel rebuilds that text to
        // choose an entry.
        for (int i = 0; i < dm.GetChanInfoCount(); ++i)
            std::snprintf(dm.GetChanInfo(i)->name, 61, "n%d", i + 1);
        // Info positions count from 0 while the channel numbers count from 1, so position 2 is
        // Ch(3), the digital channel, and position 1 below is Ch(2).
        dm.GetChanInfo(2)->signal = 1;
        dm.GetChanInfo(1)->subType = 1;  // a tacho input
        InitTrackGraphSettings(record, TrackVariant::kConstantBandwidth);
        // The initialiser works on raw bytes, so the record is handed over as a byte span of
        // exactly its own size.
        InitCampbellSettings(std::span<BYTE>(reinterpret_cast<BYTE*>(&campbell), sizeof campbell));
    }
    // Opens the real dialog modally on the fixture's records and lets the responder call answer
    // while DoModal is running. The answer presses OK or Cancel itself, and the result of DoModal
    // comes back to the caller. The dialog holds pointers to the records, so after OK the test
    // reads the stored values straight from record and campbell.
    INT_PTR Run(int graphKind, int tab, const std::function<void(CDialog&)>& answer) {
        plat::ScopedDialogResponder responder;
        responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
            // Windows counts a child control as visible only while its parents are visible too, so
            // the dialog is shown before an answer asks about visibility.
            dlg.ShowWindow(SW_SHOW);
            answer(dlg);
        });
        CGraphSettingsDlg dialog;
        SetTrackingSettings(dialog, &record, graphKind, tab, 0, 0);
        // The second record goes only to kinds that have a Campbell page, and it has to be
        // attached before DoModal starts.
        if (IsCampbellKind(graphKind)) SetCampbellSettings(dialog, &campbell);
        return dialog.DoModal();
    }

    tytest::TyDataManager dm;
    TrackGraphSettings record;
    CampbellSettings campbell{};
};

// Walks through all five common tabs in a single dialog per graph kind and compares them with one
// table row. Each dialog is cancelled, so every kind starts from the same default record.
TEST_F(TrackingSettingsDialog, EachKindShowsItsControls) {
    struct Case {
        int kind;
        int tabs;
        const char* xGroup;
        bool xScale;         // the X scale combo
        bool xDivision;      // the X division enabled
        bool zDivision;      // the Z division enabled
        bool gridTop;        // "ｸﾞﾘｯﾄﾞ最前面" shown
        bool trace;          // the trace line shown
        bool angle;          // the 3-D angle shown
        bool zReverse;       // "Z軸の描画方向を逆にする" shown
        bool orderRows;      // the eight cursor rows enabled
        bool peakWidth;      // "次数ﾋﾟｰｸ検出" shown
        bool smoothingType;  // smoothing type enabled
        bool rotationGroup;  // the rotation channel shown
    };
    // Reading one row: kind 32 has five tabs and the order caption, and it is the only kind here
    // whose X division is disabled. The X scale combo belongs to the kinds from 40 up, the 3-D
    // angle to 20 and 40, and the reversed Z drawing to 34 alone.
    const Case cases[] = {
        {20, 5, "次数軸", false, true, true, true, true, true, false, true, false, true, false},
        {21, 5, "次数軸", false, true, false, false, true, false, false, true, false, false, false},
        {32, 5, "次数軸", false, false, true, false, true, false, false, true, true, true, true},
        {33, 5, "次数軸", false, true, true, true, false, false, false, false, true, false, true},
        {34, 6, "周波数軸", false, true, true, false, false, false, true, false, true, false, true},
        {40, 5, "周波数軸", true, true, true, true, true, true, false, true, false, true, true},
        {41, 5, "周波数軸", true, true, false, true, true, false, false, true, false, false, true},
        {43, 5, "周波数軸", true, true, true, true, true, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Run(c.kind, kDisplay, [&](CDialog& dlg) {
            auto& settings = static_cast<CGraphSettingsDlg&>(dlg);
            EXPECT_EQ(settings.GetTabCtrl()->GetItemCount(), c.tabs);
            auto display = Tab(dlg, kDisplay);
            EXPECT_EQ(display.text(kTrackXGroup), c.xGroup);
            EXPECT_EQ(display.visible(kTrackXScaleCombo), c.xScale);
            EXPECT_EQ(display.enabled(kTrackXDivCombo), c.xDivision);
            EXPECT_EQ(display.enabled(kTrackZDivCombo), c.zDivision);
            EXPECT_FALSE(display.visible(kTrackNyquistCheck));
            EXPECT_FALSE(display.enabled(kTrackGraphTypeCombo));
            ChooseTab(dlg, kPlot);
            auto plot = Tab(dlg, kPlot);
            EXPECT_EQ(plot.visible(kTrackGridTopCheck), c.gridTop);
            EXPECT_EQ(plot.visible(kTrackTraceStyle), c.trace);
            EXPECT_EQ(plot.visible(kTrackAngleEdit), c.angle);
            // The X/Z swap box shares the angle's column because the two are shown and hidden
            // together.
            EXPECT_EQ(plot.visible(kTrackSwapXZCheck), c.angle);
            EXPECT_EQ(plot.visible(kTrackZReverseCheck), c.zReverse);
            EXPECT_FALSE(plot.visible(kTrackCircleCheck));
            ChooseTab(dlg, kCursor);
            auto cursor = Tab(dlg, kCursor);
            // Only the first cursor row is probed; it stands for the others.
            EXPECT_EQ(cursor.enabled(kTrackCursorRows[0].display), c.orderRows);
            // The cursor caption does not follow the X axis caption: kind 34 has a frequency axis
            // on the display tab, yet its cursor caption still says order.
            EXPECT_EQ(cursor.text(kTrackCursorCaption), c.kind >= 40 ? "周波数" : "次数");
            ChooseTab(dlg, kAnalysis);
            EXPECT_EQ(Tab(dlg, kAnalysis).visible(kTrackRotationChannelCombo), c.rotationGroup);
            EXPECT_FALSE(Tab(dlg, kAnalysis).visible(kTrackFunctionButton));
            ChooseTab(dlg, kAnalysis2);
            auto graph = Tab(dlg, kAnalysis2);
            EXPECT_EQ(graph.visible(kTrackPeakWidthCombo), c.peakWidth);
            EXPECT_EQ(graph.enabled(kTrackSmoothingTypeCombo), c.smoothingType);
            plat::PressDialogButton(dlg, IDCANCEL);
        });
    }
}

// The display tab's three range-following boxes serve the 2D spectra only (greyed elsewhere and
// stored as shown); "ｶｰｿﾙ　ｼﾝｸﾛ" on the cursor tab, which makes a pane follow the markers of the
// others, is offered to every kind. Each box ticked means its off field 0.
TEST_F(TrackingSettingsDialog, SyncBoxesGreyByKindAndStoreTheirOffFields) {
    const int followBoxes[] = {kTrackTySyncCheck, kTrackContourSyncCheck, kTrackTrackingSyncCheck};
    for (int kind : {20, 21, 22, 23, 24, 31, 41, 42, 43}) {
        SCOPED_TRACE(kind);
        // The previous kind ended with OK and wrote its box states, so the defaults are restored
        // before the next one.
        InitTrackGraphSettings(record, TrackVariant::kConstantBandwidth);
        // Kinds 21, 31 and 41 are the 2D spectra; of this list only 21, 31 and 41 end in 1.
        const bool spectrum = kind % 10 == 1;
        Run(kind, kDisplay, [&](CDialog& dlg) {
            auto display = Tab(dlg, kDisplay);
            // The record's defaults: TY ticked, the other two and the cursors' box not.
            EXPECT_TRUE(display.checked(kTrackTySyncCheck));
            EXPECT_FALSE(display.checked(kTrackContourSyncCheck));
            EXPECT_FALSE(display.checked(kTrackTrackingSyncCheck));
            for (int id : followBoxes) EXPECT_EQ(display.enabled(id), spectrum) << id;
            // TY starts ticked and tracking starts clear, so the two clicks turn them opposite
            // ways. The contour box is left alone to show that an untouched box keeps its value.
            if (spectrum) {
                display.click(kTrackTySyncCheck);
                display.click(kTrackTrackingSyncCheck);
            }
            ChooseTab(dlg, kCursor);
            auto cursor = Tab(dlg, kCursor);
            EXPECT_EQ(cursor.text(kTrackCursorSyncCheck), "ｶｰｿﾙ　ｼﾝｸﾛ");
            EXPECT_TRUE(cursor.enabled(kTrackCursorSyncCheck));
            EXPECT_FALSE(cursor.checked(kTrackCursorSyncCheck));
            cursor.click(kTrackCursorSyncCheck);
            plat::PressDialogButton(dlg, IDOK);
        });
        // The fields are inverted: a ticked box stores 0. For a spectrum the clicks give TY 1 and
        // tracking 0, while for other kinds the greyed boxes store their defaults, 0 and 1.
        EXPECT_EQ(V(record.cursorSyncOff), 0);
        EXPECT_EQ(V(record.tySyncOff), spectrum ? 1 : 0);
        EXPECT_EQ(V(record.contourSyncOff), 1);
        EXPECT_EQ(V(record.trackSyncOff), spectrum ? 0 : 1);
    }
}

// Kind 32 has no X division to choose, so OK must store a marker value instead of a selection. The
// rotation unit in the record decides the unit text of the Z divisions.
TEST_F(TrackingSettingsDialog, RpmTrackStoresNoXDivisionAndRotationUnitNamesTheZDivisions) {
    record.rotationUnit = 1;
    // A minimum other than 0 is planted so that the 0 expected afterwards can only come from the
    // page having written it.
    record.xAxis.minimum = 4.0;
    Run(32, kDisplay, [](CDialog& dlg) {
        auto page = Tab(dlg, kDisplay);
        EXPECT_EQ(page.items(kTrackZDivCombo).front(), "    1 km/h");
        EXPECT_EQ(page.items(kTrackZDivCombo).back(), "10000 km/h");
        EXPECT_EQ(page.selectedText(kTrackZDivCombo), "  500 km/h");
        plat::PressDialogButton(dlg, IDOK);
    });
    // With the X division disabled, OK stores -1 as the division and puts the axis minimum back to
    // 0.
    EXPECT_EQ(V(record.xAxis.perDivision), -1.0);
    EXPECT_EQ(V(record.xAxis.minimum), 0.0);
    record.rotationUnit = 3;
    // Kind 33 has both axes: the Z list takes its unit from the record, here Hz, while the X list
    // counts in orders whatever the rotation unit is.
    Run(33, kDisplay, [](CDialog& dlg) {
        EXPECT_EQ(Tab(dlg, kDisplay).items(kTrackZDivCombo).front(), "    1 Hz");
        EXPECT_EQ(Tab(dlg, kDisplay).items(kTrackXDivCombo).front(), " 1 ord");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
}

// Choosing dB on the analysis tab has to change the display tab within the same open dialog,
// before anything is stored. The record starts with a scale and division that are not valid for
// dB, so leftovers would show.
TEST_F(TrackingSettingsDialog, DbMakesTheAmplitudeAxisLinear) {
    record.yAxis.scale = 1;
    record.yAxis.perDivision = 3.0;
    record.yAxis.minimum = 0.001;
    Run(31, kAnalysis, [](CDialog& dlg) {
        auto analysis = Tab(dlg, kAnalysis);
        EXPECT_FALSE(analysis.enabled(kTrackWeightingCombo));
        // The choice switches two neighbours in opposite directions: weighting becomes available
        // and starts at flat, while the RMS box is disabled.
        analysis.choose(kTrackAmplitudeCombo, "dB");
        EXPECT_TRUE(analysis.enabled(kTrackWeightingCombo));
        EXPECT_EQ(analysis.selectedText(kTrackWeightingCombo), "ﾌﾗｯﾄ");
        EXPECT_FALSE(analysis.enabled(kTrackRmsCheck));
        ChooseTab(dlg, kDisplay);
        auto display = Tab(dlg, kDisplay);
        // Linear is the only scale left in the list, and the old division of 3.0 is replaced by
        // 0.0001.
        EXPECT_EQ(display.items(kTrackYScaleCombo), std::vector<std::string>{"ﾘﾆｱ"});
        EXPECT_EQ(display.selectedText(kTrackYDivCombo), "0.0001");
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.amplitudeType), 4);
    EXPECT_EQ(V(record.weighting), 0);
    EXPECT_EQ(V(record.yAxis.scale), 0);
    EXPECT_DOUBLE_EQ(V(record.yAxis.perDivision), 0.0001);
}

// The coefficient is held between 1 and 100: -5 is stored as 1, 250 as 100 and 50 unchanged, while
// text that is no number ends at the lower limit. Amplitude choice and RMS box are stored together
// in one field.
TEST_F(TrackingSettingsDialog, AnalysisPageClampsTheCoefficientAndCombinesRms) {
    struct Case {
        const char* typed;
        float stored;
    };
    for (const Case& c : {Case{"-5", 1.0f}, Case{"250", 100.0f}, Case{"50", 50.0f}, Case{"x", 1.0f}}) {
        SCOPED_TRACE(c.typed);
        record.windowKind = 3;
        // The previous case stored 2, which reopens with RMS ticked; without this reset the click
        // below would clear the box instead of ticking it.
        record.amplitudeType = 0;
        Run(41, kAnalysis, [&](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            EXPECT_TRUE(page.enabled(kTrackCoefficientEdit));
            EXPECT_EQ(page.text(kTrackCoefficientUnit), "%");
            page.setText(kTrackCoefficientEdit, c.typed);
            page.choose(kTrackAmplitudeCombo, "0-P");
            page.click(kTrackRmsCheck);
            page.choose(kTrackFftLinesCombo, "1600");
            // The frame length follows the line count at once, before OK: 1600 lines x 2.56 = 4096
            // points.
            EXPECT_EQ(page.text(kTrackFrameLengthText), "4096");
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_EQ(V(record.windowParam), c.stored);
        EXPECT_EQ(V(record.amplitudeType), 2);
        EXPECT_EQ(V(record.fftLines), 1600);
    }
    // Opens the record left by the last case to check the way back: the stored 2 must split again
    // into 0-P and a ticked RMS box.
    Run(41, kAnalysis, [](CDialog& dlg) {
        auto page = Tab(dlg, kAnalysis);
        EXPECT_EQ(page.selectedText(kTrackAmplitudeCombo), "0-P");
        EXPECT_TRUE(page.checked(kTrackRmsCheck));
        plat::PressDialogButton(dlg, IDCANCEL);
    });
}

// Chooses each channel from a state with no rotation source and checks which units, edges and
// fields the page then offers. Only the digital channel has a bit to choose and offers both edges,
// and the tacho input names its pulses differently from the plain analog one.
TEST_F(TrackingSettingsDialog, RotationSourceListsFollowTheChannel) {
    struct Case {
        int channel;
        std::vector<std::string> units;
        std::vector<std::string> edges;
        bool bit, pulses, smoothing;
    };
    const Case cases[] = {
        {Ch(1), {"ﾊﾟﾙｽ", "rpm", "Hz"}, {"立上り", "立下り"}, false, true, false},
        {Ch(2), {"ﾀｺﾊﾟﾙｽ", "rpm", "Hz"}, {"立上り", "立下り"}, false, true, false},
        {Ch(3), {"ﾊﾟﾙｽ"}, {"立上り", "立下り", "両方"}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Clears the channel stored by the previous case, since the unit combo is expected to be
        // disabled until a channel is chosen.
        record.rotationSource = TrackRotationSource{};
        Run(31, kAnalysis, [&](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            EXPECT_FALSE(page.enabled(kTrackSourceUnitCombo));  // no rotation channel yet
            char name[32];
            page.choose(kTrackRotationChannelCombo, std::string(FormatChannelName(name, c.channel)) + " n" +
                                                        std::to_string(GetChannelIndex(c.channel)));
            EXPECT_EQ(page.items(kTrackSourceUnitCombo), c.units);
            EXPECT_EQ(page.items(kTrackEdgeCombo), c.edges);
            EXPECT_EQ(page.enabled(kTrackBitCombo), c.bit);
            EXPECT_EQ(page.enabled(kTrackPulsesEdit), c.pulses);
            plat::PressDialogButton(dlg, IDOK);
        });
        EXPECT_EQ(V(record.rotationSource.channel), c.channel);
        // The stored edge depends on the list: 0 where both edges are offered as a third entry, 3
        // where there are only two.
        EXPECT_EQ(V(record.rotationSource.edge), c.edges.size() == 3 ? 0 : 3);
    }
    // A signal in Hz is stored as 1, in rpm as 2; it can be smoothed.
    record.rotationSource.channel = Ch(1);
    Run(31, kAnalysis, [](CDialog& dlg) {
        auto page = Tab(dlg, kAnalysis);
        page.choose(kTrackSourceUnitCombo, "Hz");
        EXPECT_TRUE(page.enabled(kTrackSmoothingCheck));
        // Pulses per revolution mean nothing for a signal already given in Hz, so that field
        // closes as smoothing opens.
        EXPECT_FALSE(page.enabled(kTrackPulsesEdit));
        page.click(kTrackSmoothingCheck);
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(record.rotationSource.inputKind), 1);
    EXPECT_EQ(V(record.rotationSource.smoothing), 1);
}

// OK has to check every page before it writes any of them. A refused OK shows its message and
// keeps the dialog open, and the record must stay the same byte for byte.
TEST_F(TrackingSettingsDialog, ZeroStepAndPulsesAreRefusedBeforeAnythingIsStored) {
    // The pulses field is open only with a rotation channel selected, so one is set before the
    // dialog opens.
    record.rotationSource.channel = Ch(1);
    const TrackGraphSettings before = record;
    struct Case {
        int edit;
        const char* message;
    };
    for (const Case& c :
         {Case{kTrackRangeStepEdit, kTrackRangeStepMessage}, Case{kTrackPulsesEdit, kTrackPulsesMessage}}) {
        // Has to exist before Run, so that the refusal's message box is answered and recorded
        // while the dialog is still modal.
        plat::ScopedMessageBoxResponder boxes;
        const INT_PTR result = Run(31, kAnalysis, [&](CDialog& dlg) {
            auto page = Tab(dlg, kAnalysis);
            // A valid edit goes along with the bad one; if the page stored anything before
            // refusing, this 500 would show up in the comparison.
            page.setText(kTrackRangeEndEdit, "500");
            page.setText(c.edit, "0");
            plat::PressDialogButton(dlg, IDOK);
            // The refused OK must not end the dialog, so Cancel is still needed to leave the modal
            // loop.
            EXPECT_FALSE(dlg.HasEnded());
            plat::PressDialogButton(dlg, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_FALSE(boxes.boxes().empty());
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
    }
}

// Hidden and highlighted orders are planted inside and outside the later range, to show which
// survive. An edit on the analysis tab goes in as well, so that a single OK has to write both
// records.
TEST_F(TrackingSettingsDialog, CampbellOrderListFollowsTheRangeAndOkWritesBothRecords) {
    campbell.hiddenOrders[0] = 4.0f;
    campbell.hiddenOrders[1] = 1.5f;
    campbell.hiddenOrderCount = 2;
    campbell.highlightOrders[0] = 3.0f;
    campbell.highlightOrders[1] = 9.0f;
    campbell.highlightOrderCount = 2;
    Run(24, kCampbell, [](CDialog& dlg) {
        auto page = Tab(dlg, kCampbell);
        // The bounds are typed in reverse and the step is negative; the page sorts the bounds and
        // drops the sign, giving 2, 4, 6, 8, 10.
        page.setText(kCampbellStartEdit, "10");
        page.setText(kCampbellEndEdit, "2");
        page.setText(kCampbellStepEdit, "-2");
        // Leaving the field is what makes the page rebuild its lists from the typed texts.
        page.leave(kCampbellEndEdit);
        auto* listPage = dynamic_cast<CTrackingCampbellPage*>(page.page());
        ASSERT_NE(listPage, nullptr);
        EXPECT_EQ(listPage->GetListedOrders(), (std::vector<float>{2, 4, 6, 8, 10}));
        // Highlights are kept by range, not by step: 3 and 9 are not among the listed orders but
        // lie between 2 and 10. With the range cut to 2 to 5 below, 9 drops out.
        EXPECT_EQ(listPage->GetHighlightedOrders(), (std::vector<float>{3, 9}));
        page.setText(kCampbellStartEdit, "2");
        page.setText(kCampbellEndEdit, "5");
        page.leave(kCampbellEndEdit);
        EXPECT_EQ(listPage->GetHighlightedOrders(), (std::vector<float>{3}));
        ChooseTab(dlg, kAnalysis);
        Tab(dlg, kAnalysis).setText(kTrackRangeEndEdit, "300");
        plat::PressDialogButton(dlg, IDOK);
    });
    EXPECT_EQ(V(campbell.orderLineStep), 1.0f);
    EXPECT_EQ(V(campbell.lastOrder), 5.0f);
    EXPECT_EQ(V(campbell.hiddenOrderCount), 1);  // 4 kept, 1.5 no longer listed
    EXPECT_EQ(V(campbell.hiddenOrders[0]), 4.0f);
    // Slots past the count hold NaN, so isnan is needed here: NaN never equals anything, itself
    // included.
    EXPECT_TRUE(std::isnan(V(campbell.hiddenOrders[1])));
    EXPECT_EQ(V(campbell.highlightOrderCount), 1);
    EXPECT_EQ(V(record.rangeEnd), 300.0);

    // Cancel must leave the Campbell record untouched as well. The copy is compared by bytes
    // because a field comparison would fail on the NaN slots even when nothing changed.
    const CampbellSettings kept = campbell;
    Run(34, kCampbell, [](CDialog& dlg) {
        Tab(dlg, kCampbell).setText(kCampbellMinLevelEdit, "7");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(std::memcmp(&kept, &campbell, sizeof kept), 0);
}

}  // namespace
