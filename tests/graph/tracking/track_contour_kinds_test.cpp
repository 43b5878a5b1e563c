// The constant-ratio and frequency contour panes (23, 43) beside the constant-bandwidth one: the
// maps of a resampled run-up and of two tones against the tacho, the side panel (ids, lists,
// the frequency axis's lin/log), labels and information, zoom and auto scale, the notices that
// recalculate, the frequency CSV files and their names, and a "Frame" followed across kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/level_colours.h"
#include "graph/core/notice_codes.h"
#include "graph/core/side_controls.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_contour_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/messages.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tracktest;

// Puts a pane class under test at a fixed rectangle with the id 7, and opens its steps_ and rows_
// so that a test can write steps by hand or read the layout without running an analysis.
template <class Base>
class Pane : public Base {
public:
    // The position comes before the layout here, while the base constructor takes the layout
    // first. Both are plain ints, so a swapped call would compile and put the pane in the wrong
    // place.
    explicit Pane(CWnd* host = nullptr, int position = 0, RECT rect = RECT{0, 0, 1000, 600}, int layout = 0)
        : Base(layout, position, host) {
        this->SetRect(rect);
        this->SetId(7);
    }
    // Hands out the pane's own list, not a copy: a change made through it is what the next draw or
    // CSV write reads.
    TrackStepList& StepList() { return this->steps_; }
    const RotationPaneRows& Rows() const { return this->rows_; }
};
using CrContour = Pane<CCrTrackContourGraph>;
using FreqContour = Pane<CFreqTrackContourGraph>;
using CbContour = Pane<CCbTrackContourGraph>;
using CrRpm = Pane<CCrTrackRpmGraph>;

DisplayNotice Notice(UINT code, WPARAM w = 0, LPARAM l = 0) {
    return DisplayNotice{nullptr, code, w, l};
}

// Packs the point as a mouse message does, y in the high word and x in the low one. The mask keeps
// the sign bits of a negative x from running into y.
DisplayNotice Mouse(UINT code, int x, int y) {
    return Notice(code, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
}

// A file's lines without their CR LF ends.
std::vector<std::string> FileLines(const std::string& path) {
    // Binary mode keeps the CR of each line end in the data, where the loop strips it. A line that
    // ends in LF alone is accepted too, so this reader does not prove which line ends were
    // written.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

using mvxtest::Has;
using mvxtest::Texts;

// Accepts the table colour at the index or one either side, which absorbs the rounding of a level
// to an index. The clamp keeps the neighbours inside 0 .. 207: index 0 compares entries 0, 0 and
// 1.
bool NearColour(COLORREF got, int index) {
    for (int k = index - 1; k <= index + 1; ++k)
        if (got == LevelColourTable(std::clamp(k, 0, 207))) return true;
    return false;
}

// 1.0 sin 200 Hz + 0.5 sin 400 Hz at 5120 samples/s over the tacho of a 600 -> 6000 rpm run-up.
struct TwoTones {
    TwoTones() : f(RunUp{5120.0, 20.0, 600.0, 6000.0}) {
        std::vector<float> v(static_cast<std::size_t>(f.run.Count()));
        for (int i = 0; i < f.run.Count(); ++i) {
            const double t = i / f.run.rate;
            v[i] =
                static_cast<float>(std::sin(2.0 * M_PI * 200.0 * t) + 0.5 * std::sin(2.0 * M_PI * 400.0 * t));
        }
        f.Fill(kSignal, v);
    }
    // ch2 against the tacho, 1000 .. 3000 rpm by 100, 400 lines, Hanning, 0-P, the pane's axes kept.
    static TrackGraphSettings Settings() {
        TrackGraphSettings s = RunUpFixture::FrequencySettings(1000.0, 3000.0, 100.0);
        // Without this the pane could choose its own axes, and the pixel positions worked out in
        // the tests would no longer match.
        s.autoScaleOff = 1;
        return s;
    }
    RunUpFixture f;
};

// The resampled run-up's orders (highest 12.5) at half-order lines, 1000 .. 3000 rpm by 100.
TrackGraphSettings RatioSettings(RunUpFixture& f) {
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    // Runs before the assignments below so that they have the last word over whatever it sets.
    InitTrackGraphSettings(s, TrackVariant::kConstantRatio);
    // Adds a record to the caller's fixture and analyses that one, so the fixture is changed by
    // this call and has to outlive the panes that use the settings.
    s.analysisChannel = AddResampledRunUp(f, 12.5f, 32);
    s.rangeStart = 1000.0;
    s.rangeEnd = 3000.0;
    s.rangeStep = 100.0;
    s.orderResolution = 2;
    s.amplitudeType = 1;
    s.autoScaleOff = 1;
    return s;
}

// Sets the pane up and draws it on the raster DC with rotation 1000 .. 3000, the vertical axis
// 0 .. top and the level 0 .. 2 linear.
template <class P>
void DrawMap(P& pane, const TrackGraphSettings& s, double top, CImageDC& image) {
    // The notice comes first and the axes are written afterwards, through the pane's live
    // settings, so that the draw uses these axes whatever the recalculation did. The caller's
    // settings are left as they were.
    pane.SetSettings(&s);
    pane.HandleNotice(Notice(kNoticeParametersChanged));
    TrackGraphSettings& t = *pane.GetSettings();
    t.zAxis = TrackAxis{0, 1000.0, 3000.0, 200.0, 10, 0, {}};
    t.xAxis = TrackAxis{0, 0.0, top, top / 10.0, 10, 0, {}};
    t.yAxis = TrackAxis{0, 0.0, 2.0, 0.2, 10, 0, {}};
    // A grid line over a sampled pixel would give the grid's colour instead of the level's.
    t.gridHidden = 1;
    pane.Draw(image.GetDC(), 0);
}

// Compares the map with known levels pixel by pixel. On an axis of 0 .. 2 a level of 1.0 lies
// halfway up the 208 colours, at 104, so 0.5 gives 52 and 0.25 gives 26. Dividing a row's colour
// by 104 gives its expected level back.
TEST(TrackContourKinds, EachKindsMapShowsItsLinesInTheColoursOfTheirLevels) {
    struct Row {
        double at;   // Hz or order
        int colour;  // of level 0 .. 2 linear
    };
    // Frequency: 5 Hz lines, Hanning: a tone's neighbours at half its level.
    {
        TwoTones t;
        FreqContour pane;
        CImageDC image(1000, 600, RGB(255, 255, 255));
        DrawMap(pane, TwoTones::Settings(), 1000.0, image);
        // 1000 .. 3000 rpm by 100, both ends included: 2000 / 100 + 1 = 21 steps.
        ASSERT_EQ(pane.Steps().Count(), 21);
        EXPECT_DOUBLE_EQ(pane.LineSpacing(), 5.0);
        RECT plot;
        pane.GetPlotRect(&plot);
        // The 200 Hz tone has level 1.0, so its neighbours at 195 and 205 Hz show 0.5. The 400 Hz
        // tone has 0.5, so 405 Hz shows 0.25. At 600 Hz there is nothing.
        const Row rows[] = {{200.0, 104}, {195.0, 52}, {205.0, 52}, {400.0, 52}, {405.0, 26}, {600.0, 0}};
        // The last step is left out because its column would be right + 1, outside the plot. The
        // 20 intervals between 21 steps share the width, and the extra pixel moves the sample off
        // the left border.
        for (int i = 0; i + 1 < pane.Steps().Count(); ++i) {
            const int x = plot.left + 1 + (plot.right - plot.left) * i / 20;
            for (const Row& r : rows) {
                const int y = plot.bottom - static_cast<int>(r.at * (plot.bottom - plot.top) / 1000.0);
                // The frequency divided by the spacing is the line index, for example 195 / 5 =
                // 39. Checking the level as well as the pixel tells a wrong analysis from a wrong
                // drawing.
                const double level = pane.Steps().steps[i].spectrum[static_cast<int>(r.at / 5.0)];
                EXPECT_NEAR(level, r.colour / 104.0, 0.02) << i << " " << r.at;
                EXPECT_TRUE(NearColour(image.GetPixel(x, y), r.colour)) << i << " " << r.at;
            }
        }
    }
    // Constant ratio: the resampled run-up, highest order 12.5, half-order lines.
    {
        RunUpFixture f;
        const TrackGraphSettings s = RatioSettings(f);
        CrContour pane;
        CImageDC image(1000, 600, RGB(255, 255, 255));
        DrawMap(pane, s, 10.0, image);
        // Only a lower bound is needed, since this block samples by pixel column and not by step.
        ASSERT_GT(pane.Steps().Count(), 15);
        RECT plot;
        pane.GetPlotRect(&plot);
        const Row rows[] = {{1.0, 104}, {2.0, 52}, {3.0, 26}, {5.0, 0}};
        // Columns 50 pixels apart, kept 20 pixels from both borders. Orders 1, 2 and 3 have levels
        // 1.0, 0.5 and 0.25 at any rotation, so the same colours are expected in each column.
        for (int x = plot.left + 20; x < plot.right - 20; x += 50)
            for (const Row& r : rows) {
                const int y = plot.bottom - static_cast<int>(r.at * (plot.bottom - plot.top) / 10.0);
                EXPECT_TRUE(NearColour(image.GetPixel(x, y), r.colour)) << x << " " << r.at;
            }
    }
}

TEST(TrackContourKinds, SidePanelIdsListsAndTheFrequencyAxisType) {
    RunUpFixture f;
    CWnd host;
    // The controls become children of this window and are looked up through it, so it has to exist
    // before the first draw.
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
    FreqContour freq(&host, 2);
    TrackGraphSettings s = RunUpFixture::FrequencySettings(1000.0, 3000.0, 100.0);
    // Deliberately off a list value: the combo box still has to select 500 rpm.
    s.zAxis.perDivision = 499.6;
    s.yAxis = TrackAxis{0, 0.0, 0.5, 0.05, 10, 0, {}};
    freq.SetSettings(&s);
    // The print comes before the first screen draw. In the other order the controls of the screen
    // draw would already be there and the check could not tell who made them.
    CRecordingDC printer(DC_KIND_PRINTER);
    freq.Draw(&printer, 0);
    EXPECT_EQ(host.GetDlgItem(5102), nullptr);  // a print makes no controls
    CRecordingDC screen;
    freq.Draw(&screen, 0);
    // The ids run in steps of five, and the pane's position is added to each: position 2 turns
    // 5100 into 5102 and 5115 into 5117.
    for (int id : {5102, 5107, 5112, 5117, 5122, 5127, 5132, 5137})
        EXPECT_NE(host.GetDlgItem(id), nullptr) << id;
    // Gives null for a missing control or one of another type. The helper below it does not check
    // for that, so it is used only on ids already known to exist.
    auto combo = [&](int id) { return dynamic_cast<CComboBox*>(host.GetDlgItem(id)); };
    auto selected = [&](int id) { return combo(id)->GetLBText(combo(id)->GetCurSel()); };
    EXPECT_EQ(selected(5102), "  500 rpm");
    EXPECT_EQ(selected(5137), "0.05  ");
    EXPECT_EQ(combo(5122)->GetCount(), 25);

    // ﾛｸﾞ on the vertical type: 1 .. 1000 Hz over three decades, the decade list; again: nothing.
    const WPARAM mine = (2u << 16) | kViewMulti;
    // The selection and its notification are two separate steps here. The notification carries the
    // base id 5115, and the high word of its parameter carries position 2, which together mean
    // control 5117.
    combo(5117)->SetCurSel(1);
    freq.OnMessage(Notice(SideControlCode(5115), mine));
    const TrackAxis& x = freq.GetSettings()->xAxis;
    // The unary plus passes the macro a temporary value, so that it never binds a reference to the
    // member itself.
    EXPECT_EQ(+x.scale, 1);
    EXPECT_DOUBLE_EQ(+x.minimum, 1.0);
    EXPECT_DOUBLE_EQ(+x.maximum, 1000.0);
    // On a logarithmic axis perDivision holds the number of decades: log10(1000 / 1) = 3, which is
    // also why the list selects "E3".
    EXPECT_DOUBLE_EQ(+x.perDivision, 3.0);
    ASSERT_NE(combo(5122), nullptr);
    EXPECT_EQ(combo(5122)->GetCount(), 6);
    EXPECT_EQ(selected(5122), "E3");
    // A mark that a second reset would wipe out: choosing the type already in force must leave the
    // axis alone, so 2.0 has to survive and not return to 1.0.
    freq.GetSettings()->xAxis.minimum = 2.0;
    freq.OnMessage(Notice(SideControlCode(5115), mine));
    EXPECT_DOUBLE_EQ(+freq.GetSettings()->xAxis.minimum, 2.0);
    // A log level step of 3 selects "E3"; 300 rpm matches no item: the first.
    freq.GetSettings()->yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
    freq.GetSettings()->zAxis.perDivision = 300.0;
    freq.HandleNotice(Notice(kNoticeTrackRangeSet, 0, 0));
    // With 1 as its argument this call takes the controls down, as the check on 5117 further on
    // shows. The following draw then builds them again with selections made from the changed
    // settings.
    freq.DrawMarkers(&screen, 1);
    freq.Draw(&screen, 0);
    EXPECT_EQ(selected(5137), "E3");
    EXPECT_EQ(selected(5102), "    1 rpm");
    freq.DrawMarkers(&screen, 1);
    EXPECT_EQ(host.GetDlgItem(5117), nullptr);

    // The order panes have no vertical type and order steps.
    CrContour cr(&host, 2);
    // This pane shares the host and position 2 with the one before, hence the same ids. The check
    // on 5117 means something only because the other pane's controls were removed first.
    cr.Draw(&screen, 0);
    EXPECT_EQ(host.GetDlgItem(5117), nullptr);
    ASSERT_NE(combo(5122), nullptr);
    EXPECT_EQ(combo(5122)->GetCount(), 10);
}

// Checks the drawn texts on a recording DC. The frequency label changes to kHz at exactly 1000,
// and trailing blanks are part of the expected strings because whole texts are compared.
TEST(TrackContourKinds, LabelsInformationTitleAndPrintedRange) {
    TwoTones t;
    t.f.dm.fileName = "run7.MXD";
    struct Case {
        double top;
        const char* maxLabel;
    } cases[] = {{999.0, "999Hz"}, {1000.0, "1kHz"}, {2500.0, "2.5kHz"}};
    for (const Case& c : cases) {
        FreqContour pane;
        TrackGraphSettings s = TwoTones::Settings();
        s.dcIncluded = 0;
        s.xAxis = TrackAxis{0, 0.0, c.top, c.top / 10, 10, 0, {}};
        s.yAxis = TrackAxis{1, 0.001, 1.0, 3.0, 3, 0, {}};
        pane.SetSettings(&s);
        // A printer DC, because the three range lines at the end of the expected texts appear only
        // in print. The screen draw at the end of this test checks that they are missing there.
        CRecordingDC dc(DC_KIND_PRINTER, 1000, 600);
        pane.Draw(&dc, 0);
        const auto texts = Texts(dc);
        for (const char* w :
             {c.maxLabel, "0Hz", "1E-3", "1E+0", "周波数T ｶﾗｰｺﾝﾀｰ     ", "ANA:", "REV:", "5.12kHz ",
              "1/400   ", "han     ", "0-P     ", "Rng:1000rpm", " ～ 3000rpm", " ⊿ 100rpm"})
            EXPECT_TRUE(Has(texts, w)) << c.top << " " << w;
    }
    // "(AC" after a name of 17 bytes; one of 18 is cut to 17 first.
    for (const std::string& name : {std::string("ABCDEFGHIJKLM"), std::string("ABCDEFGHIJKLMN")}) {
        ChanData* data = t.f.dm.GetChanData(t.f.dm.FindChanData(kSignal));
        ChanInfo* info = t.f.dm.GetChanInfo(data->chanInfoIndex);
        // The name is changed in the shared channel information, so a new pane is built for each
        // name. With the prefix "ch2 " of 4 bytes, 13 letters make 17 and 14 make 18, and both
        // must print as "ch2 ABCDEFGHIJKLM(AC".
        std::snprintf(info->name, sizeof info->name, "%s", name.c_str());
        FreqContour pane;
        TrackGraphSettings s = TwoTones::Settings();
        s.dcIncluded = 0;
        pane.SetSettings(&s);
        CRecordingDC dc(DC_KIND_SCREEN, 1000, 600);
        pane.Draw(&dc, 0);
        const std::string id = "ch" + std::to_string(kSignal) + " ";
        EXPECT_TRUE(Has(Texts(dc), (id + name).substr(0, 17) + "(AC")) << name;
    }
    // The order pane: orders, its title, the record's highest order and resolution.
    RunUpFixture f;
    TrackGraphSettings s = RatioSettings(f);
    s.xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
    s.yAxis = TrackAxis{0, 0.0, 0.1, 0.01, 10, 0, {}};
    CrContour cr;
    cr.SetSettings(&s);
    CRecordingDC dc(DC_KIND_SCREEN, 1000, 600);
    cr.Draw(&dc, 0);
    for (const char* w :
         {"0ord", "10ord", "0.0000", "0.1000", "定比T ｶﾗｰｺﾝﾀｰ       ", "12.5    ", "1/2     "})
        EXPECT_TRUE(Has(Texts(dc), w)) << w;
    EXPECT_FALSE(Has(Texts(dc), "Rng:1000rpm"));  // the range lines are printed only
}

TEST(TrackContourKinds, InformationRowsOfEachKind) {
    RunUpFixture f;
    CrContour cr;
    FreqContour freq;
    cr.LayoutPanel();
    freq.LayoutPanel();
    const int h = 12;
    auto tops = [](const std::vector<RECT>& boxes) {
        std::vector<int> out;
        for (const RECT& r : boxes) out.push_back(r.top);
        return out;
    };
    const std::vector<int> c = tops(cr.Rows().infoBoxes), q = tops(freq.Rows().infoBoxes);
    // At least nine boxes are needed before the range from 4 to 9 below may be taken.
    ASSERT_GE(c.size(), 9u);
    ASSERT_EQ(q.size(), 9u);
    // Offsets are measured from box 4, so the test does not depend on where the panel starts. With
    // rows of 12, one and a half rows are 18: the order pane goes 0, 18, 30, 48, 60.
    const int r = c[4];
    // Unit, then highest order and resolution 1.5 rows lower, window and type another 1.5 rows.
    EXPECT_EQ((std::vector<int>(c.begin() + 4, c.begin() + 9)),
              (std::vector<int>{r, r + 18, r + 30, r + 48, r + 60}));
    // Unit and rate on consecutive rows, then lines, window and type from 2.5 rows under the unit.
    EXPECT_EQ((std::vector<int>(q.begin() + 4, q.end())),
              (std::vector<int>{r, r + h, r + 30, r + 42, r + 54}));
}

TEST(TrackContourKinds, ZoomAutoScaleAndTheNoticesThatRecalculate) {
    RunUpFixture f;
    // Auto scale without steps: rotation 0 .. 5000 by 500, vertical 0 .. 10 by 1, level 0 .. 0.1.
    for (int kind : {kAnalysisCrTrackContour, kAnalysisFreqTrackContour, kAnalysisCbTrackContour}) {
        // Builds the common class directly from the analysis kind, so that one loop covers the
        // three kinds. No analysis is run, which leaves the step list empty for the auto scale.
        CTrackContourRpmGraph pane(0, 0, kind, nullptr);
        pane.SetRect(RECT{0, 0, 1000, 600});
        TrackGraphSettings& s = *pane.GetSettings();
        s.xAxis.scale = 0;
        s.yAxis.scale = 0;
        s.rangeStart = 1000.0;
        s.rangeEnd = 3000.0;
        pane.Scales().AutoScale();
        EXPECT_DOUBLE_EQ(+s.zAxis.minimum, 0.0) << kind;
        EXPECT_DOUBLE_EQ(+s.zAxis.maximum, 5000.0) << kind;
        EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, 500.0) << kind;
        EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 10.0) << kind;
        EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 1.0) << kind;
        EXPECT_DOUBLE_EQ(+s.yAxis.minimum, 0.0) << kind;
        EXPECT_DOUBLE_EQ(+s.yAxis.maximum, 0.1) << kind;
        EXPECT_DOUBLE_EQ(+s.yAxis.perDivision, 0.01) << kind;
        // A logarithmic frequency axis: the decades up to the top, at most six.
        if (kind == kAnalysisFreqTrackContour) {
            // Starting from a top of 100, six decades down give 100 / 10^6 = 1e-4, and perDivision
            // takes the decade count of 6.
            s.xAxis.scale = 1;
            pane.Scales().AutoScale();
            EXPECT_DOUBLE_EQ(+s.xAxis.maximum, 100.0);
            EXPECT_DOUBLE_EQ(+s.xAxis.minimum, 1e-4);
            EXPECT_DOUBLE_EQ(+s.xAxis.perDivision, 6.0);
        }
    }

    TwoTones t;
    FreqContour pane;
    const TrackGraphSettings tones = TwoTones::Settings();
    pane.SetSettings(&tones);
    TrackGraphSettings& s = *pane.GetSettings();
    s.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10, 0, {}};
    CImageDC image(1000, 600);
    // Draws once so that the plot rectangle asked for below belongs to a laid-out pane.
    pane.Draw(image.GetDC(), 0);
    // Zero means there is no earlier axis to go back to. The answer turns non-zero after the zoom
    // and zero again after zooming back.
    EXPECT_EQ(pane.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    // A drag over 1000 rpm: 100 rpm a division, the old axis kept until zoom back.
    RECT plot;
    pane.GetPlotRect(&plot);
    const auto column = [&](double v) {
        return plot.left + static_cast<int>(v * (plot.right - plot.left) / 5000.0);
    };
    // The column is truncated to whole pixels, so one pixel is added to keep the drag from
    // starting just below 1000 rpm. The rectangle travels by address and must live until the call
    // returns.
    const RECT drag{column(1000.0) + 1, plot.top + 10, column(2000.0) + 1, plot.bottom - 10};
    pane.HandleNotice(Notice(kNoticeZoomToRect, reinterpret_cast<WPARAM>(&drag)));
    EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, 100.0);
    EXPECT_DOUBLE_EQ(+s.zAxis.minimum, 1000.0);
    EXPECT_NE(pane.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    pane.HandleNotice(Notice(kNoticeZoomBack));
    EXPECT_EQ(pane.HandleNotice(Notice(kNoticeZoomQuery)), 0);
    EXPECT_DOUBLE_EQ(+s.zAxis.perDivision, 500.0);

    // 15, 40 (the channels gone) and 75 with 0 make the next draw analyse again; 75 with 1 not.
    struct Case {
        UINT code;
        WPARAM w;
        bool again;
    } cases[] = {{kNoticeDataSwitched, 0, true},
                 {kNoticeRefresh, 0, true},
                 {kNoticeRefresh, 1, false},
                 {kNoticeVirtualChannelDeleted, 0, false}};
    for (const Case& c : cases) {
        // Brings the pane up to date before each case. Otherwise a case that expects no new
        // analysis would inherit the state left by the one before.
        pane.Draw(image.GetDC(), 0);
        ASSERT_TRUE(pane.UpToDate());
        pane.OnDataEvent(Notice(c.code, c.w));
        EXPECT_EQ(pane.UpToDate(), !c.again) << c.code << " " << c.w;
    }
    pane.Draw(image.GetDC(), 0);
    // Changed after the draw, so the draw still runs with the real rotation channel. The same
    // notice that was ignored in the table above, with both channels present, now has to call for
    // a new analysis.
    pane.GetSettings()->rotationSource.channel = 77;  // the rotation channel is gone
    pane.OnDataEvent(Notice(kNoticeVirtualChannelDeleted));
    EXPECT_FALSE(pane.UpToDate());
}

TEST(TrackContourKinds, TheFrequencyFilesAndTheNames) {
    TwoTones t;
    t.f.dm.fileName = "D:\\data\\run7.MXD";
    mvxtest::TempDir dir;
    FreqContour pane;
    TrackGraphSettings s = TwoTones::Settings();
    s.analysisChannel = kSignal;
    pane.SetSettings(&s);
    // The CSV writers work from the step list, so calculating is enough and nothing has to be
    // drawn.
    pane.Recalculate();
    ASSERT_EQ(pane.Steps().Count(), 21);
    // The pick-up list: the two tones first, at their levels, each line once, at most eight.
    const std::string pick = dir.path() + "/p.CSV";
    // Bounds of 0 and 0 stand for the whole range, not for an empty one.
    ASSERT_EQ(pane.WritePickupCsv(pick.c_str(), 0.0, 0.0), 0);
    std::vector<std::string> lines = FileLines(pick);
    const auto head = std::find(lines.begin(), lines.end(), "No,rpm,周波数(Hz),ﾃﾞｰﾀ,単位");
    ASSERT_NE(head, lines.end());
    // The heading and two rows must be there before head[1] and head[2] are read.
    ASSERT_GE(lines.end() - head, 3);
    EXPECT_EQ(head[1].substr(0, 2), "1,");
    // Only the frequency is compared. The tones are equally strong at each step, so which rotation
    // wins the row is left open.
    EXPECT_NE(head[1].find(",200,"), std::string::npos) << head[1];
    EXPECT_NE(head[2].find(",400,"), std::string::npos) << head[2];
    EXPECT_LE(lines.end() - head - 1, 8);
    // The frequency form of the condition lines.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),5120"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FFT分解能,400"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "次数分解能,1"), lines.end());
    // AC, the exponential window and dB(A) in the condition lines; a range given high to low is
    // written in the rising range's order.
    TrackGraphSettings& c = *pane.GetSettings();
    // The conditions are changed with no new calculation in between: the lines expected below come
    // from the settings as they stand when the file is written.
    c.dcIncluded = 0;
    c.windowKind = 3;
    c.windowParam = 50.0;
    c.amplitudeType = 4;
    c.weighting = 1;
    ASSERT_EQ(pane.WritePickupCsv(pick.c_str(), 3000.0, 1000.0), 0);
    // Replacing the lines invalidates the iterator to the heading found above, so it may not be
    // used from here on.
    lines = FileLines(pick);
    for (const char* line :
         {"解析ﾁｬﾈﾙ,ch2,,AC", "窓関数,指数(%),50", "Y軸単位,dB(A)", "範囲(rpm),1000,<->,3000"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    c = TwoTones::Settings();
    c.analysisChannel = kSignal;

    // The matrix is cut to the shortest step.
    TrackStepList& list = pane.StepList();
    // The constant-bandwidth pane leaves empty cells for a short step, while this one drops the
    // columns that the step lacks. With 100 lines a row has "rpm", 100 values and "OA", which is
    // 102 cells and 101 commas.
    list.steps[3].lineCount = 100;
    const std::string table = dir.path() + "/m.CSV";
    ASSERT_EQ(pane.WriteMatrixCsv(table.c_str(), 0.0, 0.0), 0);
    lines = FileLines(table);
    const auto top = std::find(lines.begin(), lines.end(), ",周波数(Hz)");
    ASSERT_NE(top, lines.end());
    ASSERT_GT(lines.end() - top, 2);
    EXPECT_EQ(std::count(top[1].begin(), top[1].end(), ','), 101);
    EXPECT_EQ(top[1].substr(0, 10), "rpm,0,5,10");
    EXPECT_EQ(std::count(top[2].begin(), top[2].end(), ','), 101);

    // Only "run7" of the full path is used: the folder and the extension are dropped. Code 31
    // gives the pick-up name and 34 the name without it.
    EXPECT_EQ(pane.GetDefaultCsvName(31), "run7.Pickup.Freq-T-Contour.ch2.CSV");
    EXPECT_EQ(pane.GetDefaultCsvName(34), "run7.Freq-T-Contour.ch2.CSV");
    // The order panes name the resampled record's source channel; none without a record.
    const std::int32_t resampled = AddResampledRunUp(t.f, 12.5f, 32);
    for (int kind : {kAnalysisCrTrackContour, kAnalysisCrTrackRpm}) {
        CTrackContourRpmGraph cr(0, 0, kind, nullptr);
        cr.GetSettings()->analysisChannel = resampled;
        const std::string kindText = kind == kAnalysisCrTrackRpm ? "CR-T-Track" : "CR-T-Contour";
        EXPECT_EQ(cr.GetDefaultCsvName(34), "run7." + kindText + ".ch2.CSV");
        // No record has this id. The channel part then disappears together with its dot, and no
        // empty part is left in the name.
        cr.GetSettings()->analysisChannel = MakeChannelId(2, 5);
        EXPECT_EQ(cr.GetDefaultCsvName(34), "run7." + kindText + ".CSV");
    }

    // Failures: the channel named, nothing created; an unwritable folder names the path and an
    // older file stays.
    pane.GetSettings()->analysisChannel = 3 + 100;
    const std::string none = dir.path() + "/none.CSV";
    // The channel is looked up before the file is opened, which is why a failure leaves no empty
    // file behind.
    EXPECT_EQ(pane.WritePickupCsv(none.c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(pane.GetError()->code, 0x101);
    EXPECT_EQ(pane.GetError()->text, "ﾁｬﾈﾙ:ch103");
    EXPECT_FALSE(std::ifstream(none).good());
    pane.GetSettings()->analysisChannel = kSignal;
    // A folder that cannot hold the file (a plain file stands in its place): the path, and the
    // older file of that name elsewhere untouched.
    const std::string blocker = dir.path() + "/blocker";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // write is tried. A plain file in place of a folder makes the open fail whatever rights the
    // user running the test has.
    std::ofstream(blocker) << "old\n";
    const std::string bad = blocker + "/m.CSV";
    EXPECT_EQ(pane.WriteMatrixCsv(bad.c_str(), 0.0, 0.0), -1);
    EXPECT_EQ(pane.GetError()->code, 0x110);
    EXPECT_EQ(pane.GetError()->text, bad);
    EXPECT_EQ(FileLines(blocker), std::vector<std::string>{"old"});
}

TEST(TrackContourKinds, AFrameDraggedInAFrequencyContourMovesTheOtherKindsFrames) {
    TwoTones t;
    struct Host : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            // Copies the record while the message is being handled, because the pointer belongs to
            // the sender. Later messages overwrite it, so after the drag it holds the last
            // position sent.
            if (message == kMsgCursorSync) last = *reinterpret_cast<const CursorSyncRecord*>(wParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
        CursorSyncRecord last{};
    } host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 600}, nullptr));
    FreqContour freq(&host);
    TrackGraphSettings s = TwoTones::Settings();
    s.zAxis = TrackAxis{0, 1000.0, 3000.0, 200.0, 10, 0, {}};
    s.zCursors[0].position = 1500.0;
    freq.SetSettings(&s);
    freq.Recalculate();
    // Nothing is drawn in this test, so the layout has to be made explicitly before the plot
    // rectangle is read and the mouse is used.
    freq.LayoutPanel();
    RECT plot;
    freq.GetPlotRect(&plot);
    const int y = (plot.top + plot.bottom) / 2;
    auto column = [&](double v) {
        return plot.left + static_cast<int>((v - 1000.0) * (plot.right - plot.left) / 2000.0);
    };
    freq.OnMessage(Mouse(WM_LBUTTONDOWN, column(1500.0) + 1, y));
    ASSERT_EQ(freq.markers().dragCursor(), 0);
    freq.OnMessage(Mouse(WM_MOUSEMOVE, column(2400.0) + 1, y));
    freq.OnMessage(Mouse(WM_LBUTTONUP, column(2400.0) + 1, y));
    // The drag snaps to a step: 1000 + 14 * 100 = 2400 rpm is step 14, whose time is taken as the
    // frame's time below.
    ASSERT_NEAR(+freq.GetSettings()->zCursors[0].position, 2400.0, 0.01);
    const CursorSyncRecord record = host.last;
    const double frameTime = freq.Steps().steps[14].timeMs;

    // A constant-ratio rpm-track pane on the resampled run-up takes the step at that time.
    CrRpm rpm;
    TrackGraphSettings r = RatioSettings(t.f);
    r.zCursors[0].position = 1000.0;
    rpm.SetSettings(&r);
    rpm.Recalculate();
    ASSERT_GT(rpm.Steps().Count(), 10);
    // Works out the expected step separately from the pane, as the one nearest in time and not in
    // rotation. The strict comparison keeps the earlier step on a tie.
    int expected = 0;
    for (int i = 0; i < rpm.Steps().Count(); ++i)
        if (std::fabs(rpm.Steps().steps[i].timeMs - frameTime) <
            std::fabs(rpm.Steps().steps[expected].timeMs - frameTime))
            expected = i;
    struct Case {
        const char* what;
        int syncOff;
        int kind;
        int count;
        bool moves;
    } cases[] = {{"followed", 0, record.valid, record.count, true},
                 {"cursorSyncOff 1", 1, record.valid, record.count, false},
                 {"kind 1", 0, 1, record.count, false},
                 {"count 0", 0, record.valid, 0, false}};
    for (const Case& c : cases) {
        // Back to the start for each case, so that a cursor that stays put is not confused with
        // one moved by an earlier case.
        rpm.GetSettings()->zCursors[0].position = 1000.0;
        rpm.GetSettings()->cursorSyncOff = c.syncOff;
        CursorSyncRecord sent = record;
        sent.valid = c.kind;
        sent.count = c.count;
        rpm.HandleNotice(Notice(kNoticeCursorSync, reinterpret_cast<WPARAM>(&sent)));
        const double now = rpm.GetSettings()->zCursors[0].position;
        if (c.moves)
            EXPECT_DOUBLE_EQ(now, rpm.Steps().steps[expected].value) << c.what;
        else
            EXPECT_DOUBLE_EQ(now, 1000.0) << c.what;
    }
}

TEST(TrackContourKinds, TheGridLiesBehindTheMapOrInFrontOfIt) {
    RunUpFixture f;
    CbContour pane;
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    pane.SetSettings(&s);
    std::vector<float> rpm;
    std::vector<std::vector<float>> rows;
    for (int i = 0; i <= 20; ++i) {
        rpm.push_back(1000.0f + 100.0f * i);
        rows.push_back(std::vector<float>(21, 1.0f));
    }
    TrackStepList& list = pane.StepList();
    list.Clear();
    list.rowLength = 21;
    // The values are allocated in full before the steps take pointers into them. Growing the
    // vector afterwards could move its storage and leave those pointers dangling.
    list.values.assign(21 * 21, 1.0f);
    for (int i = 0; i <= 20; ++i) {
        TrackStep step;
        step.value = rpm[i];
        step.lineCount = 21;
        // Step i starts at 21 * i, the same stride as rowLength.
        step.spectrum = list.values.data() + 21 * i;
        list.steps.push_back(step);
    }
    GraphAppSettings app;
    // A pure colour of its own lets the grid's pixels be counted in the finished image.
    app.gridColor = RGB(0, 255, 0);
    SetGraphAppSettings(app);
    // The level is the same everywhere, so the map covers the row that is scanned: a grid drawn
    // behind it leaves no green there, and one drawn in front does.
    for (int behind : {1, 0}) {
        TrackGraphSettings& t = *pane.GetSettings();
        t.zAxis = TrackAxis{0, 1000.0, 3000.0, 200.0, 10, 0, {}};
        t.xAxis = TrackAxis{0, 0.0, 10.0, 1.0, 10, 0, {}};
        t.yAxis = TrackAxis{0, 0.0, 2.0, 0.2, 10, 0, {}};
        t.gridBehind = behind;
        CImageDC image(1000, 600, RGB(255, 255, 255));
        pane.Draw(image.GetDC(), 0);
        RECT plot;
        pane.GetPlotRect(&plot);
        int green = 0;
        // The row lies 3 pixels off the middle, where the horizontal grid line of order 5 runs, so
        // only the vertical lines are counted. Two pixels are left out at each side to stay clear
        // of the border.
        for (int x = plot.left + 2; x < plot.right - 2; ++x)
            green += image.GetPixel(x, (plot.top + plot.bottom) / 2 + 3) == RGB(0, 255, 0);
        EXPECT_EQ(green > 0, behind == 0) << behind;
    }
}

}  // namespace
