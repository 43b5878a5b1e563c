// The colour-contour pane's axes and the cells around its plot: the time position, the fit to
// the data, the side-control messages by pane, the zooms and zoom-back; the labels, read-outs,
// information panel, colour bar and grid on the recording DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "graph/core/level_colours.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/contour_graph.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"
#include "support/recording_dc_query.h"

namespace {

using spectrumtest::Fixture;

// Drives the colour-contour pane without a window: a fixed rectangle and character size stand in
// for the view's layout, so pixel positions can be worked out from the plot rectangle. The axis
// tests change the pane through messages, notices or AutoScale and compare the stored axis with
// ExpectAxis. The label tests draw on a recording DC and search its calls for texts and lines.
// Where spectra matter, a Fixture is set up first, then the settings are changed, and Recalculate
// or Draw follows, as both work from the settings in force at that moment.
class Contour : public CFftContourGraph {
public:
    // The position is the number that a side-control message carries in its high word, so
    // Contour(2) answers messages sent for pane 2. A height of 200 in place of 400 leaves room for
    // only two pick-up rows.
    explicit Contour(int position = 0, int height = 400) : CFftContourGraph(0, position, nullptr) {
        SetRect(RECT{0, 0, 900, height});
        SetCharSize(SIZE{8, 16});
        settings().analysis.channel = spectrumtest::kAnalog;
    }
};

// The axis fields by value (the record is packed).
struct Axis {
    int scale;
    // On a linear axis perDiv is the step of one division, and end is position plus ten steps in
    // these tests. On a logarithmic axis it is the number of decades: 10 to 10000 has perDiv 3.
    double position, end, perDiv;
};
Axis Of(const SpectrumAxis& a) {
    // Copying the members out matters because the gtest macros bind references to their arguments,
    // which members of a packed record cannot offer.
    return Axis{a.scale, a.position, a.end, a.perDiv};
}
void ExpectAxis(const SpectrumAxis& a, Axis e, const std::string& what) {
    // The tolerance is relative above 1 and absolute below it: an end of 8000 may differ by 8e-6,
    // an end of 0.1 by 1e-9.
    const Axis v = Of(a);
    EXPECT_EQ(v.scale, e.scale) << what;
    EXPECT_NEAR(v.position, e.position, 1e-9 * std::max(1.0, std::fabs(e.position))) << what;
    EXPECT_NEAR(v.end, e.end, 1e-9 * std::max(1.0, std::fabs(e.end))) << what;
    EXPECT_NEAR(v.perDiv, e.perDiv, 1e-9 * std::max(1.0, e.perDiv)) << what;
}

using mvxtest::Has;
using mvxtest::Texts;

DisplayNotice SideMessage(int slot, int panePosition, int delta) {
    // Control codes lie five apart for each slot, counted from the base id. The high word of
    // wParam is the pane position and the low word the view type, and a pane must match both; the
    // arrow's delta travels in lParam.
    return DisplayNotice{nullptr, SideControlCode(kContourSideBaseId + 5 * slot),
                         static_cast<WPARAM>((panePosition << 16) | kViewMulti), delta};
}

TEST(ContourAxesTest, TimePositionStartsOnAWholeDivisionTowardZero) {
    Contour g;  // 500 ms a division
    // 1234 / 500 is 2.468, cut to 2 divisions, so the axis starts at 1000. -1234 gives -2 and
    // starts at -1000, where rounding down would give -1500. The end follows at ten divisions,
    // 5000 ms further on.
    for (auto [t, position, end] : {std::tuple{1234.0, 1000.0, 6000.0}, {-1234.0, -1000.0, 4000.0}}) {
        g.SetTimePosition(t);
        ExpectAxis(g.settings().timeAxis, Axis{0, position, end, 500.0}, std::to_string(t));
    }
}

TEST(ContourAxesTest, AutoScaleFitsTheThreeAxesToTheSpectra) {
    // 401 lines of 2.5 Hz over 8 s.
    Fixture fx(20480, 2560.0);
    Contour g;
    g.settings().analysis.lines = 400;
    // AutoScale fits the axes to the spectra already held, so they must be computed before it is
    // called.
    g.Recalculate();
    const auto& frames = g.spectra().DisplayFrames();
    ASSERT_FALSE(frames.empty());
    // Both extremes start from a real value of the first frame, so the search needs no artificial
    // starting limits.
    double lo = frames[0].values[0], hi = lo;
    for (const SpectrumFrame& f : frames)
        for (int k = 0; k < f.count; ++k) {
            lo = std::min<double>(lo, f.values[k]);
            hi = std::max<double>(hi, f.values[k]);
        }
    // The record lasts 20480 / 2560 = 8 s, which gives ten divisions of 800 ms. The last of the
    // 401 lines is 400 * 2.5 = 1000 Hz, which gives 100 Hz a division.
    g.axes().AutoScale();
    ExpectAxis(g.settings().timeAxis, Axis{0, 0.0, 8000.0, 800.0}, "time");
    ExpectAxis(g.settings().freqAxis, Axis{0, 0.0, 1000.0, 100.0}, "linear frequency");
    // Only the scale flags change here; position, end and step still hold the linear values until
    // AutoScale runs again and works them out in decades.
    g.settings().freqAxis.scale = 1;
    g.settings().ampAxis.scale = 1;
    g.axes().AutoScale();
    // From 1e-7 Hz the span is more decades than the six of the list.
    ExpectAxis(g.settings().freqAxis, Axis{1, 0.01, 10000.0, 6.0}, "log frequency");
    // The upper end is the power of ten strictly above the highest level: 0.5 gives floor(-0.3) +
    // 1 = 0, so the axis ends at 1. A level of exactly 0.1 also ends at 1, not at 0.1.
    const int upper = static_cast<int>(std::floor(std::log10(hi))) + 1;
    // The lower end is the power of ten at or below the lowest level, but at most six decades
    // under the upper end. The frequency axis follows the same limit: 10000 Hz at the top puts
    // 0.01 Hz at the bottom.
    const int lower = std::max(static_cast<int>(std::floor(std::log10(lo))), upper - 6);
    ExpectAxis(g.settings().ampAxis,
               Axis{1, std::pow(10.0, lower), std::pow(10.0, upper), double(upper - lower)}, "log level");

    // Without spectra: 5 s, 1 kHz and 0 .. 0.1.
    Contour empty;
    // A channel that does not exist leaves the pane without frames, so AutoScale has nothing to
    // measure and falls back to fixed ranges.
    empty.settings().analysis.channel = spectrumtest::kMissing;
    empty.Recalculate();
    empty.axes().AutoScale();
    ExpectAxis(empty.settings().timeAxis, Axis{0, 0.0, 5000.0, 500.0}, "empty time");
    ExpectAxis(empty.settings().freqAxis, Axis{0, 0.0, 1000.0, 100.0}, "empty frequency");
    ExpectAxis(empty.settings().ampAxis, Axis{0, 0.0, 0.1, 0.01}, "empty level");
}

TEST(ContourAxesTest, SideControlMessagesMoveTheirOwnPanesAxes) {
    Contour first(1), second(2);
    // Both panes start with the same three-decade axis from 1 to 1000 Hz, so a pane that took the
    // other's message would show it as a shift by a decade.
    for (Contour* g : {&first, &second}) {
        SpectrumAxis& f = g->settings().freqAxis;
        f.scale = 1;
        f.position = 1.0;
        f.end = 1000.0;
        f.perDiv = 3.0;
        f.divisions = 3;
    }
    struct Case {
        int slot, delta;
        // Picks the axis that the slot should move; a lambda without captures converts to this
        // plain function pointer.
        const SpectrumAxis& (*axis)(Contour&);
        Axis expected;
    } cases[] = {
        // The up arrow reports a negative delta: a decade up; the down arrow a decade down.
        {kContourFreqSpin,
         -1,
         [](Contour& g) -> const SpectrumAxis& { return g.settings().freqAxis; },
         {1, 10.0, 10000.0, 3.0}},
        {kContourFreqSpin,
         1,
         [](Contour& g) -> const SpectrumAxis& { return g.settings().freqAxis; },
         {1, 1.0, 1000.0, 3.0}},
        {kContourFreqSpin,
         1,
         [](Contour& g) -> const SpectrumAxis& { return g.settings().freqAxis; },
         {1, 0.1, 100.0, 3.0}},
        {kContourTimeSpin,
         -1,
         [](Contour& g) -> const SpectrumAxis& { return g.settings().timeAxis; },
         {0, 500.0, 5500.0, 500.0}},
        {kContourLevelSpin,
         1,
         [](Contour& g) -> const SpectrumAxis& { return g.settings().ampAxis; },
         {0, -0.01, 0.09, 0.01}},
    };
    // The cases run in order on the same two panes and build on each other. The frequency axis
    // goes from 1 to 10, back to 1, then down to 0.1, so reordering the rows changes what they
    // must expect. The level case shows that a linear axis may start below zero.
    for (const Case& c : cases) {
        // Each message goes to both panes, as a broadcast would; only the one at position 2 may
        // act on it.
        first.OnMessage(SideMessage(c.slot, 2, c.delta));  // the second pane's control
        second.OnMessage(SideMessage(c.slot, 2, c.delta));
        ExpectAxis(c.axis(second), c.expected, "slot " + std::to_string(c.slot));
    }
    ExpectAxis(first.settings().freqAxis, Axis{1, 1.0, 1000.0, 3.0}, "other pane");
    ExpectAxis(first.settings().timeAxis, Axis{0, 0.0, 5000.0, 500.0}, "other pane");
    // A message of another view type is not the pane's.
    DisplayNotice other = SideMessage(kContourTimeSpin, 2, -1);
    // The control code and the pane position still match, and only the view type in the low word
    // differs. Had the pane taken the message, its time axis would start at 1000 instead of
    // staying at 500.
    other.wParam = (2 << 16) | kViewMainTy;
    second.OnMessage(other);
    ExpectAxis(second.settings().timeAxis, Axis{0, 500.0, 5500.0, 500.0}, "other view type");
}

TEST(ContourAxesTest, MenuZoomsTakeTheNeighbouringItemOfTheAxisValue) {
    // A new pane has steps of 500 ms, 100 Hz and 0.01. Zooming in takes the next smaller item of
    // the step list and zooming out the next larger, so 500 becomes 400 or 800 and 100 becomes 80
    // or 200.
    struct Case {
        UINT code;
        const char* axis;
        double perDiv;
    } cases[] = {
        {kNoticeTimeAxisIn, "time", 400.0}, {kNoticeTimeAxisOut, "time", 800.0},
        {kNoticeValueAxisIn, "freq", 80.0}, {kNoticeValueAxisOut, "freq", 200.0},
        {kNoticeZAxisIn, "level", 0.008},   {kNoticeZAxisOut, "level", 0.02},
    };
    for (const Case& c : cases) {
        // A new pane for each case, because a zoom changes the step from which the next one would
        // start.
        Contour g;
        g.HandleNotice(DisplayNotice{nullptr, c.code, 0});
        const SpectrumGraphSettings& s = g.settings();
        const SpectrumAxis& a = std::string(c.axis) == "time"   ? s.timeAxis
                                : std::string(c.axis) == "freq" ? s.freqAxis
                                                                : s.ampAxis;
        const double perDiv = a.perDiv, end = a.end, position = a.position;
        EXPECT_NEAR(perDiv, c.perDiv, 1e-12) << c.code;
        // Only the length is checked: the axis keeps ten divisions of the new step, wherever the
        // zoom puts its start.
        EXPECT_NEAR(end - position, 10 * c.perDiv, 1e-9) << c.code;
    }
}

TEST(ContourAxesTest, RectangleZoomZoomBackAndZoomAtAPoint) {
    Contour g;
    RECT plot;
    // The rectangles and points below are built from the real plot edges, so the test holds for
    // whatever margins the layout leaves.
    g.GetPlotRect(&plot);
    // Entirely outside the plot: -1, and nothing to go back to.
    EXPECT_EQ(g.axes().ZoomToRect(RECT{0, 0, plot.left - 5, 10}), -1);
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomQuery, 0}), 0);

    // The left half of the time axis and the lower half of the frequency axis.
    const RECT half{plot.left, (plot.top + plot.bottom) / 2, (plot.left + plot.right) / 2, plot.bottom};
    g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomToRect, reinterpret_cast<WPARAM>(&half)});
    // 250 ms a division wanted: the item 400 ms; 50 Hz a division.
    ExpectAxis(g.settings().timeAxis, Axis{0, 0.0, 4000.0, 400.0}, "time");
    // Pixels grow downwards and frequency upwards, so the lower half of the plot is 0 to 500 Hz.
    // Ten divisions of 50 Hz fit it exactly, whereas the time axis had to take a larger step than
    // the one wanted.
    ExpectAxis(g.settings().freqAxis, Axis{0, 0.0, 500.0, 50.0}, "frequency");
    // The query tells whether there is a zoom to go back to. The rejected rectangle above left it
    // at 0, and the zoom back below uses up the one step stored here.
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomQuery, 0}), 1);
    g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomBack, 0});
    ExpectAxis(g.settings().timeAxis, Axis{0, 0.0, 5000.0, 500.0}, "time back");
    ExpectAxis(g.settings().freqAxis, Axis{0, 0.0, 1000.0, 100.0}, "frequency back");
    EXPECT_EQ(g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomQuery, 0}), 0);

    // Ctrl-click at 2500 ms: a finer step with 2500 ms near the middle; outside the plot nothing.
    const int x = g.TimeToPixel(2500.0);
    const LPARAM inside = MAKELPARAM(x, (plot.top + plot.bottom) / 2);
    // The point lies three pixels left of the plot, so neither the axes nor their steps may
    // change.
    g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomOutAt, 0, MAKELPARAM(plot.left - 3, plot.top + 3)});
    ExpectAxis(g.settings().timeAxis, Axis{0, 0.0, 5000.0, 500.0}, "outside");
    // The step goes from 500 to 400 ms, as with the menu zoom. The start is held to a whole number
    // of steps, so the clicked time lands near the middle and not exactly on it.
    g.HandleNotice(DisplayNotice{nullptr, kNoticeZoomInAt, 0, inside});
    const double t = g.PixelToTime(x);
    ExpectAxis(g.settings().timeAxis,
               Axis{0, std::trunc((t - 2000.0) / 400.0) * 400.0,
                    std::trunc((t - 2000.0) / 400.0) * 400.0 + 4000.0, 400.0},
               "zoom in at");
}

TEST(ContourLabelsTest, AxisLabelsOnBothScales) {
    struct Case {
        // Sets up one pane's axes before it is drawn; the texts listed beside it must then occur
        // among those written, in whatever order.
        void (*set)(SpectrumGraphSettings&);
        std::vector<std::string> texts;
    } cases[] = {
        {[](SpectrumGraphSettings&) {}, {"0ms", "5000ms", "0Hz", "1kHz", "0.0000", "0.1000"}},
        {[](SpectrumGraphSettings& s) {
             // The unit follows the range: 5000 ms is labelled in ms but 20000 ms as 20s, and 1000
             // Hz becomes 1kHz. Logarithmic levels are written as powers of ten, so 0.001 reads
             // 1E-3.
             SetSpectrumAxis(s.timeAxis, 0.0, 20000.0, 2000.0);
             SetSpectrumAxis(s.freqAxis, 0.0, 5000.0, 500.0);
             s.ampAxis.scale = 1;
             s.ampAxis.position = 0.001;
             s.ampAxis.end = 1.0;
         },
         {"0s", "20s", "0Hz", "5kHz", "1E-3", "1E+0"}},
    };
    for (const Case& c : cases) {
        Contour g;
        c.set(g.settings());
        CRecordingDC dc;
        g.Draw(&dc, 0);
        const auto texts = Texts(dc);
        for (const std::string& t : c.texts) EXPECT_TRUE(Has(texts, t)) << t;
    }
    // A logarithmic scale from 0 has no labels.
    Contour g;
    // Zero has no logarithm, so a position of 0 gives no decade from which labels could start.
    g.settings().ampAxis.scale = 1;
    g.settings().ampAxis.position = 0.0;
    CRecordingDC dc;
    g.Draw(&dc, 0);
    // rfind with start 0 matches only at the beginning of the text, so this looks for a label that
    // starts with 1E, the form of the logarithmic labels above.
    for (const std::string& t : Texts(dc)) EXPECT_EQ(t.rfind("1E", 0), std::string::npos) << t;
}

TEST(ContourLabelsTest, ReadoutsOfMarkersDeltaAndThePickupsThatFit) {
    Fixture fx(2000);
    fx.dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    // The delta is the distance of the two markers and its reciprocal as a frequency: 350.5 - 100
    // = 250.5 ms, and 1000 / 250.5 = 3.99 Hz. Markers at the same place must give 0.00Hz in place
    // of a division by zero.
    struct Case {
        double a, b;
        std::string delta;
    } cases[] = {{100.0, 350.5, "250.500ms : 3.99Hz"}, {40.0, 40.0, "0.000ms : 0.00Hz"}};
    for (const Case& c : cases) {
        Contour g(0, 200);  // two pick-up rows fit above the colour bar
        SpectrumGraphSettings& s = g.settings();
        s.frameMarker.position = c.a;
        s.rangeMarker.position = c.b;
        // Pick-ups 0, 2 and 5 are shown at 100, 300 and 600 Hz. The hidden ones between them take
        // no row, so the two rows go to 100 and 300 Hz and the third pick-up is left out.
        for (int k : {0, 2, 5}) {
            s.pickup[k].hidden = 0;
            s.pickup[k].position = 100.0 * (k + 1);
        }
        CRecordingDC dc;
        g.Draw(&dc, 0);
        EXPECT_EQ(g.layout().pickupRowCount, 2);
        const auto texts = Texts(dc);
        EXPECT_TRUE(Has(texts, "⊿T"));
        std::string delta = c.delta;
        // The read-out is padded with blanks to 21 characters, and the comparison is on the whole
        // text, so the expected one is padded alike.
        delta.resize(21, ' ');
        EXPECT_TRUE(Has(texts, delta)) << c.delta;
        EXPECT_TRUE(Has(texts, " 100.000Hz"));
        EXPECT_TRUE(Has(texts, " 300.000Hz"));
        EXPECT_FALSE(Has(texts, " 600.000Hz"));
    }
    // One marker: its row, no delta; nothing at all while monitoring.
    Contour g(0, 200);
    // A difference needs both markers, so hiding one must remove the delta row along with its own.
    g.settings().rangeMarker.hidden = 1;
    g.settings().frameMarker.position = 12.5;
    CRecordingDC dc;
    g.Draw(&dc, 0);
    std::string marker = "12.500ms";
    marker.resize(21, ' ');
    EXPECT_TRUE(Has(Texts(dc), marker));
    EXPECT_FALSE(Has(Texts(dc), "⊿T"));
    // A new DC, as the earlier one already holds the calls of a full drawing and could not show
    // that nothing was drawn.
    CRecordingDC live;
    g.cells().DrawReadouts(&live, 1);
    EXPECT_TRUE(live.calls().empty());
}

TEST(ContourLabelsTest, InformationPanelAndTheAcMark) {
    Fixture fx(2000);
    // The pointer leads into the data manager's own record, so the name and unit written below are
    // what the panel reads.
    ChanInfo* info = fx.dm.GetChanInfo(fx.Data().chanInfoIndex);
    ASSERT_NE(info, nullptr);
    Contour g;
    g.settings().analysis.lines = 25;
    char id[16] = {};
    const std::string name = FormatChannelName(id, spectrumtest::kAnalog);
    // Row 0 of 18 bytes: cut to 17 and the mark appended.
    const std::string chan(18 - name.size() - 1, 'x');
    std::strcpy(info->name, chan.c_str());
    std::strcpy(info->unit, "m/s2");
    // A new pane has the AC mark switched off; it must be on here for the first row to carry it.
    g.settings().acOff = 0;
    auto texts = g.cells().InfoTexts();
    ASSERT_EQ(texts.size(), 7u);
    // With a name such as ch1, the name, a blank and 14 letters make 18 characters. The row keeps
    // 17 of them and then takes the mark.
    EXPECT_EQ(texts[0], (name + " " + chan).substr(0, 17) + "(AC");
    const std::vector<std::string> rest = {"m/s2    ", "1kHz    ", "1/25    ",
                                           "han     ", "PWR     ", "90%     "};
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), rest);
    // The exponential window adds its parameter, 100 in a new pane, to its name. Unit 4 with
    // weighting 2 turns the PWR row into dB(C).
    g.settings().analysis.window = 3;
    g.settings().analysis.unit = 4;
    g.settings().analysis.weighting = 2;
    texts = g.cells().InfoTexts();
    EXPECT_EQ(texts[4], "exp 100%");
    EXPECT_EQ(texts[5], "dB(C)   ");
    // While monitoring the mark is never shown.
    fx.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    texts = g.cells().InfoTexts();
    EXPECT_EQ(texts[0].find("(AC"), std::string::npos);
    g.settings().analysis.channel = spectrumtest::kMissing;
    // Without a valid channel the list itself is empty, not a set of seven blank rows.
    EXPECT_TRUE(g.cells().InfoTexts().empty());
}

TEST(ContourLabelsTest, ColourBarRowsRunFromTheStartColourAtTheBottom) {
    // On the screen, a metafile and the y-down page of a print alike.
    for (int kind : {DC_KIND_SCREEN, DC_KIND_METAFILE, DC_KIND_PRINTER}) {
        SCOPED_TRACE(kind);
        Contour g;
        CRecordingDC dc(kind);
        g.Draw(&dc, 0);
        const RECT bar = g.layout().colourBar;
        // A bar of 64 rows: every row a line, the bottom one the start colour, the top one the end's.
        std::vector<std::pair<int, COLORREF>> rows;
        // Only horizontal two-point lines that reach from edge to edge of the bar count as rows.
        // The calls keep their drawing order, so the first entry is the row drawn first, the
        // bottom one.
        for (const auto& c : dc.calls())
            if (c.op == "Polyline" && c.points.size() == 2 && c.points[0].x == bar.left &&
                c.points[1].x == bar.right && c.points[0].y == c.points[1].y)
                rows.emplace_back(c.points[0].y, c.pen.lopnColor);
        // The rows at the top and at the bottom edge are both drawn, hence the one added to the
        // difference.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(bar.bottom - bar.top + 1));
        EXPECT_EQ(rows.front().first, bar.bottom);
        EXPECT_EQ(rows.front().second, LevelColourTable(0));
        EXPECT_EQ(rows.back().first, bar.top);
        EXPECT_EQ(rows.back().second, LevelColourTable(207));
    }
}

TEST(ContourLabelsTest, LogarithmicGridHasNoLineAtTheStart) {
    Contour g;
    SpectrumAxis& f = g.settings().freqAxis;
    f.scale = 1;
    // Three decades from 10 to 10000 Hz: lines at 20 to 90, 100 to 900 and 1000 to 9000, which
    // makes 8 + 9 + 9 = 26.
    f.position = 10.0;
    f.perDiv = 3.0;
    f.end = 10000.0;
    f.divisions = 3;
    g.settings().timeAxis.divisions = 1;  // no time lines
    RECT plot;
    g.GetPlotRect(&plot);
    CRecordingDC dc;
    g.cells().DrawGrid(&dc);
    std::vector<int> ys;
    // With the time lines switched off, each polyline is one horizontal frequency line and its
    // first point gives the height.
    for (const auto& c : dc.calls())
        if (c.op == "Polyline") ys.push_back(c.points[0].y);
    // 9 lines a decade less the one at 10 Hz.
    ASSERT_EQ(ys.size(), 26u);
    // Pixels per decade. A line lies log10(f / 10) decades above the bottom, so 20 Hz gives
    // log10(2) and the last line, at 9000 Hz, gives log10(900).
    const double ppd = (plot.bottom - plot.top) / 3.0;
    EXPECT_EQ(ys.front(), plot.bottom - static_cast<int>(std::log10(2.0) * ppd));
    EXPECT_EQ(ys.back(), plot.bottom - static_cast<int>(std::log10(900.0) * ppd));
    EXPECT_EQ(std::count(ys.begin(), ys.end(), plot.bottom), 0);
}

}  // namespace
