// The side panel of an X-Y pane: its rows, the read-outs at marker 0, the scale bars, the pair
// combo and the pair title of a printed copy.
#include <algorithm>

#include "graph/timeseries/xy_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"

namespace {

using Texts = std::vector<std::string>;

using mvxtest::Has;

class XyPanel : public xytest::XyFixture {
protected:
    void SetUp() override {
        XyFixture::SetUp();
        AddGroup({{1, 2}}).xyAux[0] = 0;
    }
    XYGroup& Group() { return *dm.GetXYGroup(0); }
};

TEST_F(XyPanel, PairRowsThatFitThePanel) {
    // A pane whose pair area (a line below the group name to the panel's bottom) is 9 lines
    // high holds 4 rows of 2 lines, or in a half-width pane 2 rows of 4.
    struct Case {
        int layout, position;
        int rows;
    };
    for (const Case c : {Case{0, 0, 4}, Case{6, 0, 2}}) {
        CXyGraph g(c.layout, c.position, nullptr);
        ASSERT_EQ(g.IsHalfWidth(), c.layout == 6);
        bool found = false;
        for (int height = 200; height < 1200 && !found; ++height) {
            g.SetRect(RECT{0, 0, 1000, height});
            g.LayoutSidePanel();
            const int area = g.GetSidePanelRect().bottom - (g.layout().groupName.top + 12);
            if (area != 9 * 12) continue;
            found = true;
            EXPECT_EQ(g.layout().rowCapacity, c.rows) << c.layout;
            EXPECT_EQ(g.layout().rowRects.size(), 7u * c.rows);
        }
        EXPECT_TRUE(found) << c.layout;
    }
}

TEST_F(XyPanel, PlotLeavesRoomForTwoYScalesAndOneXScale) {
    AddGroup({{1, 2}, {2, 1}, {1, 4}});
    pane.settings().groupIndex = 1;
    XYGroup& g = *dm.GetXYGroup(1);
    g.xChan[0].yDispFlag = 0;
    g.xChan[1].yDispFlag = 0;
    g.xChan[2].xDispFlag = 0;
    const RECT p = Plot();
    EXPECT_EQ(p.left, 31 * 6);
    EXPECT_EQ(p.bottom, 600 - 3 * 12 - 6 - 6);
    // While monitoring the range bar's row is not kept free.
    xy::set_rangeBarHidden(pane.settings(), 0);
    EXPECT_EQ(Plot().top, 18 + 12);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen | kStateMonitoring);
    EXPECT_EQ(Plot().top, 18);
}

TEST_F(XyPanel, TimeRangeInFullAndHalfWidthPanes) {
    xy::set_timeRangeStart(pane.settings(), 100.0);
    xy::set_timeRangeEnd(pane.settings(), 20.0);
    const Texts full = ReadoutTexts();
    EXPECT_TRUE(Has(full, "20.000<->100.000ms"));
    EXPECT_TRUE(Has(full, "⊿T"));
    EXPECT_TRUE(Has(full, "80.000ms"));
    EXPECT_TRUE(Has(full, "GROUP-A"));

    CXyGraph half(6, 0, nullptr);
    half.SetRect(RECT{0, 0, 1000, 600});
    xy::set_timeRangeStart(half.settings(), 20.0);
    xy::set_timeRangeEnd(half.settings(), 100.0);
    CRecordingDC dc;
    half.LayoutSidePanel();
    half.panel().DrawReadouts(&dc, 0, 0);
    const std::vector<std::string> texts = mvxtest::Texts(dc);
    EXPECT_TRUE(Has(texts, "20.000          "));  // 16 wide
    EXPECT_TRUE(Has(texts, " <->100.000ms   "));
    // During monitoring: no range, no markers, no differences.
    const Texts live = ReadoutTexts(1);
    EXPECT_FALSE(Has(live, "⊿T"));
    EXPECT_FALSE(Has(live, "⊿X"));
}

TEST_F(XyPanel, ValuesAtMarkerZeroAndTheDifferences) {
    struct Case {
        double t;
        const char* x;  // channel 1 holds i at sample i, one decimal
        const char* y;  // channel 2 holds 99 - i, two decimals
    };
    for (const Case c : {Case{10.0, "10.0", "89.00"}, Case{10.4, "10.0", "89.00"},
                         Case{10.5, "10.0", "89.00"}, Case{10.6, "11.0", "88.00"}, Case{150.0, " -", " -"}}) {
        pane.settings().cursors[0].position = c.t;
        pane.settings().cursors[1].position = 30.0;
        const Texts texts = ReadoutTexts();
        EXPECT_TRUE(Has(texts, c.x)) << c.t;
        EXPECT_TRUE(Has(texts, c.y)) << c.t;
    }
    pane.settings().cursors[0].position = 10.0;
    Texts texts = ReadoutTexts();
    EXPECT_TRUE(Has(texts, "ch1 X"));
    EXPECT_TRUE(Has(texts, "ch2 Y"));
    EXPECT_TRUE(Has(texts, "mm"));
    EXPECT_TRUE(Has(texts, "⊿X"));
    EXPECT_TRUE(Has(texts, "20.0mm"));
    EXPECT_TRUE(Has(texts, "20.00V"));
    EXPECT_TRUE(Has(texts, "10.000ms"));
    // RMS read-outs carry "r" after the unit, on the difference too (taken from the samples).
    Group().xChan[0].lineFlag = 0;
    texts = ReadoutTexts();
    EXPECT_TRUE(Has(texts, "mmr"));
    EXPECT_TRUE(Has(texts, "20.0mmr"));
    // One marker hidden: no differences; marker 0 hidden: no values.
    pane.settings().cursors[1].hidden = 1;
    EXPECT_FALSE(Has(ReadoutTexts(), "⊿X"));
    pane.settings().cursors[0].hidden = 1;
    texts = ReadoutTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " -"), 2);
}

TEST_F(XyPanel, RowsFollowThePairsFromTheFirstShownOne) {
    XYGroup& g = Group();
    for (int i = 1; i < 5; ++i) g.xChan[i] = g.xChan[0];
    g.xChan[3].yCchannel = 3;  // digital: its row stays empty
    g.numOfXYChan = 5;
    auto rows = [&]() {
        const Texts texts = ReadoutTexts();
        return std::count(texts.begin(), texts.end(), "ch1 X");
    };
    EXPECT_EQ(rows(), 4);
    g.xyAux[1] = 3;
    EXPECT_EQ(rows(), 1);  // pairs 3 (digital) and 4
}

TEST_F(XyPanel, ScaleBarsHaveTheirZeroTickOnlyInside) {
    XYGroupChan& pair = Group().xChan[0];
    pair.xDispFlag = 0;
    pair.yDispFlag = 0;
    auto texts = [&](double lo, double hi) {
        pair.xDispRangeMin = pair.yDispRangeMin = lo;
        pair.xDispRangeMax = pair.yDispRangeMax = hi;
        CRecordingDC dc;
        pane.LayoutSidePanel();
        pane.panel().DrawXScales(&dc);
        pane.panel().DrawYScales(&dc);
        return mvxtest::Texts(dc);
    };
    EXPECT_EQ(texts(-5, 5), (Texts{"0", "-5", "5", "0", "-5", "5"}));
    EXPECT_EQ(texts(0, 10), (Texts{"0", "10", "0", "10"}));
    // Reversed: the minimum still stands at the left (and bottom) end.
    CRecordingDC dc;
    pair.xDispRangeMin = 10;
    pair.xDispRangeMax = 0;
    pane.panel().DrawXScales(&dc);
    std::vector<CRecordingDC::Call> labels;
    for (const auto& call : dc.calls())
        if (call.op == "TextOut") labels.push_back(call);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "10");
    EXPECT_LT(labels[0].points[0].x, labels[1].points[0].x);
    // A pair whose scale is off leaves no gap.
    pair.xDispFlag = 1;
    EXPECT_EQ(texts(0, 10), (Texts{"0", "10"}));
}

TEST_F(XyPanel, PairComboAndPrintTitle) {
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
    CXyGraph shown(0, 0, &host);
    shown.SetRect(RECT{0, 0, 1000, 600});
    AddGroup({{2, 1}, {1, 3}, {9, 1}, {1, 4}});
    shown.settings().groupIndex = 1;
    dm.GetXYGroup(1)->xyAux[0] = 3;
    shown.RedrawNow();
    CComboBox* combo = shown.side().PairCombo();
    ASSERT_NE(combo, nullptr);
    // Pairs with both channels listed (a digital one too), the pair index as item data.
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetLBText(0), "ch2 - ch1");
    EXPECT_EQ(combo->GetItemData(2), 3u);
    EXPECT_EQ(combo->GetCurSel(), 2);
    ASSERT_NE(shown.side().SideSpin(kXySpinA), nullptr);
    ASSERT_NE(shown.side().SideSpin(kXySpinB), nullptr);
    ASSERT_NE(shown.side().SideSpin(kXySpinHorz), nullptr);
    // Choosing an item selects its pair.
    combo->SetCurSel(0);
    DisplayNotice n;
    n.code = kXySideControlCodes[kXyPairCombo];
    n.wParam = 3;
    shown.OnMessage(n);
    EXPECT_EQ(+dm.GetXYGroup(1)->xyAux[0], 0);

    // A printed copy shows the pair text in the combo's place.
    CRecordingDC printer(DC_KIND_PRINTER);
    shown.Draw(&printer, 0);
    bool titled = false;
    for (const auto& call : printer.calls())
        titled |= call.op == "TextOut" && call.text.rfind("ch2 - ch1", 0) == 0;
    EXPECT_TRUE(titled);
    // Taking the markers off before a view change destroys the controls.
    shown.DrawMarkers(nullptr, 1);
    EXPECT_EQ(shown.side().PairCombo(), nullptr);

    // An empty group: empty combo, no pair selected.
    XYGroup empty;
    dm.AddXYGroup(empty);
    shown.settings().groupIndex = 2;
    shown.RedrawNow();
    ASSERT_NE(shown.side().PairCombo(), nullptr);
    EXPECT_EQ(shown.side().PairCombo()->GetCount(), 0);
    EXPECT_EQ(+dm.GetXYGroup(2)->xyAux[0], -1);
}

}  // namespace
