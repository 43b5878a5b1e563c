// The side spins of every kind of multi-view pane, pressed in the real program window: an arrow
// moves the pane's own axis the way it points, by a division (a decade on a logarithmic axis),
// the other arrow brings the axis back, and no other axis of the panes moves. One table holds
// every pane kind with its spins.
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "crosschannel_frame_fixture.h"
#include "graph/core/multi_view.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/view_types.h"
#include "pane_frames.h"
#include "platform/gui/controls.h"

namespace {

// What a spin moves, read before a press: its value, and the value the first press gives.
struct Reading {
    double now;
    double pressed;
};
using Reader = std::function<std::optional<Reading>(CMultiView&, CDataManager&)>;

struct Spin {
    const char* name;
    UINT id;         // the control's id in the view: its base plus the pane position
    int firstArrow;  // +1 the up or right arrow, -1 the down or left one
    Reader read;
};

enum class Panes { kSpectrum, kTracking, kCorrelations, kXy };

struct PaneCase {
    const char* name;
    const char* code;  // of the recorded condition
    Panes panes;
    int kind;  // the tracking pane's kind
    std::vector<Spin> spins;
    std::vector<UINT> logarithmic = {};  // the lin/log combos turned to "ﾛｸﾞ" first
};

void PrintTo(const PaneCase& c, std::ostream* os) {
    *os << c.name;
}

// A linear axis shows the next division, a logarithmic one the next decade.
Reading Shifted(int scale, double start, double perDivision) {
    return {start, scale == 0 ? start + perDivision : start * 10.0};
}

template <class Pane, class Axis>
Reader PaneAxis(int position, Axis (*axisOf)(Pane&), Reading (*reading)(const Axis&)) {
    return [=](CMultiView& multi, CDataManager&) -> std::optional<Reading> {
        auto* pane = dynamic_cast<Pane*>(multi.GetPane(position));
        if (pane == nullptr) return std::nullopt;
        return reading(axisOf(*pane));
    };
}

Reading TrackShift(const TrackAxis& a) {
    return Shifted(a.scale, a.minimum, a.perDivision);
}
Reading SpectrumShift(const SpectrumAxis& a) {
    return Shifted(a.scale, a.position, a.perDiv);
}
Reading CorrShift(const CorrAxis& a) {
    return Shifted(0, a.start, a.perDivision);
}

Reader Track(TrackAxis TrackGraphSettings::*axis) {
    return [axis](CMultiView& multi, CDataManager&) -> std::optional<Reading> {
        auto* pane = dynamic_cast<CTrack2DPane*>(multi.GetPane(1));
        if (pane == nullptr) return std::nullopt;
        const TrackAxis a = pane->GetSettings()->*axis;
        return TrackShift(a);
    };
}

// The shown pair of the X-Y pane's group: the up arrow lifts the figure and the right arrow
// moves it right, so the limits go down a tenth of the span.
Reader XyLimits(bool vertical) {
    return [vertical](CMultiView&, CDataManager& dm) -> std::optional<Reading> {
        const XYGroup* group = dm.GetXYGroup(dm.GetXYGroupCount() - 1);
        if (group == nullptr) return std::nullopt;
        const XYGroupChan& pair = group->xChan[std::int32_t{group->xyAux[0]}];
        const double low = vertical ? pair.yDispRangeMin : pair.xDispRangeMin;
        const double high = vertical ? pair.yDispRangeMax : pair.xDispRangeMax;
        return Reading{low, low - (high - low) / 10.0};
    };
}
// The read-out rows scroll as a list does: the down arrow shows the next pair first.
std::optional<Reading> XyFirstRow(CMultiView&, CDataManager& dm) {
    const XYGroup* group = dm.GetXYGroup(dm.GetXYGroupCount() - 1);
    if (group == nullptr) return std::nullopt;
    const double first = group->xyAux[1];
    return Reading{first, first + 1.0};
}

const PaneCase kCases[] = {
    {"Fft2D",
     "SPN",
     Panes::kSpectrum,
     0,
     {{"X", 5110 + 1, 1,
       PaneAxis<CFft2DGraph, SpectrumAxis>(
           1, [](CFft2DGraph& p) { return SpectrumAxis{p.settings().freqAxis}; }, SpectrumShift)},
      {"Y", 5125 + 1, 1,
       PaneAxis<CFft2DGraph, SpectrumAxis>(
           1, [](CFft2DGraph& p) { return SpectrumAxis{p.settings().ampAxis}; }, SpectrumShift)}},
     {5115 + 1, 5130 + 1}},
    {"CbOrders",
     "SO",
     Panes::kTracking,
     kAnalysisCbTrack2D,
     {{"X", 5110 + 1, 1, Track(&TrackGraphSettings::xAxis)},
      {"Y", 5125 + 1, 1, Track(&TrackGraphSettings::yAxis)}},
     {5130 + 1}},
    {"FreqT2D",
     "SF",
     Panes::kTracking,
     kAnalysisFreqTrack2D,
     {{"X", 5110 + 1, 1, Track(&TrackGraphSettings::xAxis)},
      {"Y", 5125 + 1, 1, Track(&TrackGraphSettings::yAxis)}},
     {5115 + 1, 5130 + 1}},
    {"CbRpmTrack",
     "SR",
     Panes::kTracking,
     kAnalysisCbTrackRpm,
     {{"Z", 5105 + 1, 1, Track(&TrackGraphSettings::zAxis)},
      {"Y", 5125 + 1, 1, Track(&TrackGraphSettings::yAxis)}},
     {5130 + 1}},
    {"CbContour",
     "SK",
     Panes::kTracking,
     kAnalysisCbTrackContour,
     {{"Z", 5105 + 1, 1, Track(&TrackGraphSettings::zAxis)},
      {"X", 5110 + 1, 1, Track(&TrackGraphSettings::xAxis)},
      {"Y", 5125 + 1, 1, Track(&TrackGraphSettings::yAxis)}},
     {5130 + 1}},
    {"FreqContour",
     "SQ",
     Panes::kTracking,
     kAnalysisFreqTrackContour,
     {{"Z", 5105 + 1, 1, Track(&TrackGraphSettings::zAxis)},
      {"X", 5110 + 1, 1, Track(&TrackGraphSettings::xAxis)},
      {"Y", 5125 + 1, 1, Track(&TrackGraphSettings::yAxis)}},
     {5115 + 1, 5130 + 1}},
    {"CbCampbell",
     "SC",
     Panes::kTracking,
     kAnalysisCbTrackCampbell,
     {{"Z", 5105 + 1, 1, Track(&TrackGraphSettings::zAxis)},
      {"X", 5110 + 1, 1, Track(&TrackGraphSettings::xAxis)},
      {"Y", 5125 + 1, 1, Track(&TrackGraphSettings::yAxis)}},
     {5130 + 1}},
    {"Correlations",
     "CSP",
     Panes::kCorrelations,
     0,
     {{"AutoTime", 5500 + 0, 1,
       PaneAxis<CCorrelationGraph, CorrAxis>(
           0, [](CCorrelationGraph& p) { return CorrAxis{p.settings().timeAxis}; }, CorrShift)},
      {"AutoLevel", 5125 + 0, 1,
       PaneAxis<CCorrelationGraph, CorrAxis>(
           0, [](CCorrelationGraph& p) { return CorrAxis{p.settings().corrAxis}; }, CorrShift)},
      {"CrossTime", 5500 + 1, 1,
       PaneAxis<CCorrelationGraph, CorrAxis>(
           1, [](CCorrelationGraph& p) { return CorrAxis{p.settings().timeAxis}; }, CorrShift)},
      {"CrossLevel", 5125 + 1, 1,
       PaneAxis<CCorrelationGraph, CorrAxis>(
           1, [](CCorrelationGraph& p) { return CorrAxis{p.settings().corrAxis}; }, CorrShift)},
      {"CoherenceX", 5110 + 2, 1,
       PaneAxis<CCoherenceGraph, SpectrumAxis>(
           2, [](CCoherenceGraph& p) { return SpectrumAxis{p.settings().freqAxis}; }, SpectrumShift)},
      {"CoherenceY", 5125 + 2, 1,
       PaneAxis<CCoherenceGraph, SpectrumAxis>(
           2, [](CCoherenceGraph& p) { return SpectrumAxis{p.settings().ampAxis}; }, SpectrumShift)}}},
    {"Xy",
     "XYR",
     Panes::kXy,
     0,
     {{"Vertical", kXySideControlBaseId + 5 * kXySpinB, 1, XyLimits(true)},
      {"Horizontal", kXySideControlBaseId + 5 * kXySpinHorz, 1, XyLimits(false)},
      {"Rows", kXySideControlBaseId + 5 * kXySpinA, -1, XyFirstRow}}},
};

class PaneSpinsFrame : public PaneFrames<crossframe::CrossChannelFrameTest>,
                       public testing::WithParamInterface<PaneCase> {
protected:
    // The multi view with the case's panes set up and drawn; null when a step fails.
    CMultiView* SetUpPanes(const PaneCase& c) {
        switch (c.panes) {
            case Panes::kSpectrum:
                // The default multi view's second pane is an FFT-2D graph.
                return RecordFor(c.code, 1500) ? ShowMultiView() : nullptr;
            case Panes::kTracking:
                return RunUpPane(c.code, c.kind) != nullptr ? Multi() : nullptr;
            case Panes::kCorrelations: {
                if (!RecordOneTrigger(c.code, 1500)) return nullptr;
                Command(kCmdViewMulti);
                CMultiView* multi = Multi();
                if (multi == nullptr) return nullptr;
                SwitchAndPickChannels(multi);
                return Switched(multi).Complete() ? multi : nullptr;
            }
            case Panes::kXy:
                return RecordedXyPane() != nullptr ? Multi() : nullptr;
        }
        return nullptr;
    }
};

TEST_P(PaneSpinsFrame, EachSpinMovesItsOwnAxisTheWayItsArrowPoints) {
    const PaneCase& c = GetParam();
    plat::ScopedMessageBoxResponder boxes;
    CMultiView* multi = SetUpPanes(c);
    ASSERT_NE(multi, nullptr);
    CDataManager& dm = *CurrentManager();
    auto values = [&] {
        std::vector<double> now;
        for (const Spin& spin : c.spins) {
            const std::optional<Reading> r = spin.read(*multi, dm);
            now.push_back(r ? r->now : NAN);
        }
        return now;
    };
    auto near = [](double value) { return 1e-9 * std::max(1.0, std::abs(value)); };
    auto pressEach = [&] {
        for (std::size_t i = 0; i < c.spins.size(); ++i) {
            const Spin& spin = c.spins[i];
            SCOPED_TRACE(spin.name);
            auto* control = dynamic_cast<CSpinButtonCtrl*>(View()->GetDlgItem(spin.id));
            ASSERT_NE(control, nullptr);
            const std::optional<Reading> before = spin.read(*multi, dm);
            ASSERT_TRUE(before.has_value());
            std::vector<double> expected = values();
            expected[i] = before->pressed;
            control->Step(spin.firstArrow);
            std::vector<double> after = values();
            EXPECT_NEAR(after[i], before->pressed, near(before->pressed));
            // Every other axis stays where it was.
            after[i] = before->pressed;
            EXPECT_EQ(after, expected);
            control->Step(-spin.firstArrow);
            EXPECT_NEAR(values()[i], before->now, near(before->now));
        }
    };
    {
        SCOPED_TRACE("linear");
        pressEach();
    }
    if (!c.logarithmic.empty()) {
        SCOPED_TRACE("logarithmic");
        for (UINT id : c.logarithmic) {
            auto* type = dynamic_cast<CComboBox*>(View()->GetDlgItem(id));
            ASSERT_NE(type, nullptr) << id;
            type->Choose(type->FindStringExact(-1, "ﾛｸﾞ"));
            ASSERT_EQ(type->GetLBText(type->GetCurSel()), "ﾛｸﾞ") << id;
        }
        pressEach();
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPaneKind, PaneSpinsFrame, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PaneCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
