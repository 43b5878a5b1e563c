// The colour-contour pane: a new pane's record, its round trip and the carry from and to the
// FFT-2D pane; the spectra over time through the short-time list with the pane's parameters;
// the colour map of a tone that steps from one frequency to another on the raster DC; the data
// events and notices that ask for a new computation, and none while monitoring.
#include "graph/spectrum/contour_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "dsp/spectrum_level.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/graph_family.h"
#include "graph/core/kept_picture.h"
#include "graph/core/level_colours.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/contour_settings.h"
#include "manager/state_flags.h"
#include "platform/gui/image_dc.h"
#include "platform/recording_dc.h"
#include "spectrum_fixture.h"
#include "support/temp_dir.h"

namespace {

using spectrumtest::Fixture;

// Counts how often the pane computes its spectra, which shows when a drawing reuses them and when
// it starts afresh. Data events and notices only mark the spectra as stale; the next Draw runs
// Recalculate, and further drawings use the frames already held. The tests check this path from
// record to frames to picture: settings are saved, loaded and carried between panes, frames are
// compared with positions worked out by hand, and the map is read back pixel by pixel. The sample
// values have to be in the Fixture before the first Draw or Recalculate.
class CountingContour : public CFftContourGraph {
public:
    CountingContour() : CFftContourGraph(0, 0, nullptr) {
        SetRect(RECT{0, 0, 900, 400});
        SetCharSize(SIZE{8, 16});
        settings().analysis.channel = spectrumtest::kAnalog;
        settings().analysis.lines = 25;  // frames of 64 samples
    }
    void Recalculate() override {
        // The base class reaches this override through the virtual call in its own drawing, so
        // computations started by Draw are counted as well as direct ones.
        ++runs;
        CFftContourGraph::Recalculate();
    }
    int runs = 0;
};

TEST(ContourSettingsTest, NewPaneFields) {
    CFftContourGraph g(0, 0, nullptr);
    const SpectrumGraphSettings& s = g.settings();
    struct Axis {
        const SpectrumAxis& axis;
        double position, end, perDiv;
    } axes[] = {{s.freqAxis, 0, 1000, 100}, {s.ampAxis, 0, 0.1, 0.01}, {s.timeAxis, 0, 5000, 500}};
    for (const Axis& a : axes) {
        // Copied into locals first, since the check macros bind references and the record's
        // members are packed.
        const double position = a.axis.position, end = a.axis.end, perDiv = a.axis.perDiv;
        const int scale = a.axis.scale, divisions = a.axis.divisions;
        EXPECT_EQ(scale, 0);
        EXPECT_EQ(position, a.position);
        EXPECT_DOUBLE_EQ(end, a.end);
        EXPECT_DOUBLE_EQ(perDiv, a.perDiv);
        // Ten divisions on each axis, which agrees with the values above: 10 * 100 Hz, 10 * 0.01
        // and 10 * 500 ms.
        EXPECT_EQ(divisions, 10);
    }
    // Each row copies a field and pairs it with its expected value. A failure prints only the
    // row's index, so count from 0 to find the field.
    const std::int32_t words[][2] = {
        {s.tySyncOff, 0},
        {s.contourSyncOff, 1},
        {s.gridOff, 0},
        {s.gridBehind, 1},
        {s.plotLine.hidden, 0},
        {s.plotLine.width, 1},
        {s.plotLine.crossOff, 1},
        {s.colour3dOff, 1},
        {s.viewAngle, 63},
        {s.frameMarker.hidden, 0},
        {s.frameMarker.width, 2},
        {s.cursorAlwaysOff, 1},
        {s.reserved986, 1},
        {s.analysis.channel, 0},
        {s.analysis.lines, 400},
        {s.analysis.window, 1},
        {s.analysis.unit, 0},
        {s.analysis.weighting, 0},
        {s.analysis.overlap, 90},
        {s.liveAveraging.off, 1},
        {s.rangeAveraging.count, 2},
        {s.rangeAveraging.overlap, 10},
        {s.timeBarOff, 1},
        {s.rangeMarker.hidden, 0},
        {s.rangeMarker.width, 2},
        {s.acOff, 1},
        {s.inputAcOff, 1},
        {s.fast3dOff, 1},
        {s.thinRatio, 2},
        {s.trackingSyncOff, 0},
        {s.autoScaleOff, 0},
        {s.cursorSyncOff, 1},
        {s.peakDetectOff, 1},
        {s.peakDetectMode, 0},
    };
    for (const auto& w : words) EXPECT_EQ(w[0], w[1]) << "word " << (&w - words);
    const float windowParam = s.analysis.windowParam;
    EXPECT_EQ(windowParam, 100.0f);
    EXPECT_EQ(std::uint32_t{s.plotLine.colour}, 0x808080u);
    // Colours are COLORREF values with red in the lowest byte, so 0x0000FF is red and 0xFF0000
    // blue.
    const std::uint32_t colours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                      0xFF00FF, 0xFFFF00, 0x800000, 0x008000};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(std::int32_t{s.pickup[k].hidden}, 1) << k;
        EXPECT_EQ(std::uint32_t{s.pickup[k].colour}, colours[k]) << k;
        EXPECT_EQ(std::int32_t{s.pickup[k].width}, 2) << k;
        EXPECT_EQ(std::int32_t{s.pickup[k].crossOff}, 1) << k;
    }
    EXPECT_STREQ(s.frameMarker.label, "FFT frame");
    EXPECT_EQ(std::uint32_t{s.frameMarker.colour}, 0x0000FFu);
    EXPECT_STREQ(s.rangeMarker.label, "Range");
    EXPECT_EQ(std::uint32_t{s.rangeMarker.colour}, 0xFF0000u);
}

// Saves g's record and loads it into a new pane.
void SaveAndLoad(CFftContourGraph& from, CFftContourGraph& into, mvxtest::TempDir& dir) {
    const std::string path = dir.File("contour.bin");
    {
        // The inner block ends the life of the writing file before the same path is opened for
        // reading.
        plat::File out;
        // A failed ASSERT leaves only this helper and not the test that called it; the comparison
        // after the call then has to catch the difference.
        ASSERT_TRUE(out.Open(path, "wb"));
        ASSERT_EQ(from.SaveSettings(&out), 0);
    }
    plat::File in;
    ASSERT_TRUE(in.Open(path, "rb"));
    ASSERT_EQ(into.LoadSettings(&in, "2.00a"), 0);
}

TEST(ContourSettingsTest, RoundTripTheAllZeroRecordAndTheCarryFromAndToTheFft2D) {
    mvxtest::TempDir dir;
    CFftContourGraph saved(0, 0, nullptr), loaded(0, 0, nullptr);
    saved.settings().freqAxis.scale = 1;
    saved.settings().freqAxis.position = 10.0;
    saved.settings().freqAxis.perDiv = 2.0;
    saved.settings().analysis.lines = 800;
    // Flags and reserved bytes that a pane does not use must survive as well, since the whole
    // record is compared byte for byte.
    saved.settings().freqAxis.lead[0] = 1;
    saved.settings().timeAxis.scale = 1;  // kept, though the time axis is always linear
    std::memset(saved.settings().reserved1593, 0x33, sizeof saved.settings().reserved1593);
    SaveAndLoad(saved, loaded, dir);
    EXPECT_EQ(std::memcmp(&loaded.settings(), &saved.settings(), sizeof(SpectrumGraphSettings)), 0);

    // The placeholder pane of earlier builds saved zeros: they read as a new pane's record.
    std::memset(&saved.settings(), 0, sizeof(SpectrumGraphSettings));
    // The target still holds the values from the first round, so matching a new pane shows that
    // loading replaced them with defaults and did not just leave the record alone.
    SaveAndLoad(saved, loaded, dir);
    const CFftContourGraph fresh(0, 0, nullptr);
    EXPECT_EQ(std::memcmp(&loaded.settings(), &const_cast<CFftContourGraph&>(fresh).settings(),
                          sizeof(SpectrumGraphSettings)),
              0);

    // FFT-2D -> contour -> FFT-2D carries the 1821 bytes unchanged.
    GraphKindRegistry kinds;
    CFft2DGraph fft(0, 0, nullptr), back(0, 0, nullptr);
    // These three values differ from those of a new pane, so a carry that did nothing could not
    // pass the comparison at the end.
    fft.settings().analysis.overlap = 37;
    fft.settings().pickup[3].position = 123.5;
    fft.settings().freqAxis.perDiv = 50.0;
    CFftContourGraph contour(0, 0, nullptr);
    // The target comes first and the source second. The contour pane is only a stop on the way,
    // and back must end up equal to the pane at the start.
    CarryPaneSettings(&contour, &fft, kinds);
    CarryPaneSettings(&back, &contour, kinds);
    EXPECT_EQ(std::memcmp(&back.settings(), &fft.settings(), sizeof(SpectrumGraphSettings)), 0);

    // Resolutions above the transform's limit are held to it where the record enters.
    saved.settings() = contour.settings();
    // Writing to the record directly skips any limit, so 25600 reaches the file and has to be cut
    // to 12800 on loading.
    saved.settings().analysis.lines = 25600;
    SaveAndLoad(saved, loaded, dir);
    EXPECT_EQ(std::int32_t{loaded.settings().analysis.lines}, 12800);
}

TEST(ContourSpectraTest, FramePositionsOfTheListWithTheContoursLastPosition) {
    // Setting 1 places a frame by its centre: 400 lines need 1024 samples, so the first position
    // is 512 where setting 0 gives 0. The number of frames and the step stay the same.
    struct Case {
        int framePos;
        std::int64_t first;
    } cases[] = {{0, 0}, {1, 512}};
    for (const Case& c : cases) {
        Fixture fx(20480, 10240.0);
        fx.SetApp(c.framePos == 0 ? [](GraphAppSettings& s) { s.analysisFramePos = 0; }
                                  : [](GraphAppSettings& s) { s.analysisFramePos = 1; });
        CountingContour g;
        g.settings().analysis.lines = 400;
        g.Recalculate();
        const auto& frames = g.spectra().DisplayFrames();
        // With 90 % overlap, 10 % of 1024 is 102.4, which gives a step of 103. The last start
        // allowed is 20480 - 1024 - 1 = 19455, and 188 whole steps (19364) fit below it, so there
        // are 189 frames.
        ASSERT_EQ(frames.size(), 189u) << c.framePos;
        EXPECT_EQ(g.spectra().Step(), 103);
        EXPECT_EQ(g.spectra().Position(0), c.first);
        EXPECT_EQ(g.spectra().Position(188), c.first + 188 * 103);
        EXPECT_EQ(frames[188].count, 401);
        // Times are the positions' (the centres when frames are centred).
        EXPECT_NEAR(frames[188].time, (c.first + 188 * 103) * 1000.0 / 10240.0, 1e-3);
        EXPECT_DOUBLE_EQ(g.GetTimeStep(), 103 * 1000.0 / 10240.0);
    }
    // The last position is S - N - 1: N + 1 samples give no frame, N + 2 one.
    for (auto [samples, frames] : {std::pair{65, 0}, {66, 1}}) {
        // Frames have 64 samples here. With 65 samples the last position works out as 0 and there
        // is no frame; one sample more gives the first.
        Fixture fx(samples);
        fx.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
        CountingContour g;
        g.Recalculate();
        EXPECT_EQ(g.spectra().DisplayFrames().size(), static_cast<std::size_t>(frames)) << samples;
    }
}

TEST(ContourSpectraTest, FrameAndLineSearches) {
    // 85 samples at 1 kHz, 64-sample frames 10 samples apart: frames at 0, 10 and 20 ms.
    Fixture fx(85);
    fx.SetApp([](GraphAppSettings& s) { s.analysisFramePos = 0; });
    CountingContour g;
    // 15 % of 64 is 9.6, which gives a step of 10. The last position is 85 - 64 - 1 = 20, so the
    // frame at 20 ms is just included.
    g.settings().analysis.overlap = 85;
    g.Recalculate();
    ASSERT_EQ(g.spectra().DisplayFrames().size(), 3u);
    // The nearest frame wins, and a time halfway between two, such as 5 ms, goes to the later.
    // Times before the first or after the last frame are held to the ends.
    for (auto [t, index] : {std::pair{0.0, 0}, {5.0, 1}, {10.0, 1}, {25.0, 2}, {-3.0, 0}})
        EXPECT_EQ(g.FindFrameIndex(t), index) << t;
    // Index 3 is one past the last of the three frames, so there is no line to find and the result
    // is -1.
    EXPECT_EQ(g.frames().FindLine(10.0, 3), -1);

    Fixture slow(400, 160.0);  // 2.5 Hz a line
    CountingContour h;
    h.Recalculate();
    ASSERT_FALSE(h.spectra().DisplayFrames().empty());
    for (auto [f, line] : {std::pair{6.0, 2}, {7.5, 3}, {-1.0, 0}, {1e6, 25}})
        EXPECT_EQ(h.frames().FindLine(f, 0), line) << f;
}

TEST(ContourSpectraTest, WeightedDecibelOverallIsSummedFromTheWeightedLines) {
    Fixture fx(2000);
    CountingContour g;
    g.settings().analysis.unit = 4;
    g.settings().analysis.weighting = 1;
    g.Recalculate();
    const auto& frames = g.spectra().DisplayFrames();
    ASSERT_FALSE(frames.empty());
    double ref = 0.0;
    // The power that counts as 0 dB for this channel; both the expected sum and the unweighted
    // level below are relative to it.
    ASSERT_EQ(AnalysisDbReference(spectrumtest::kAnalog, &ref), 0);
    const SpectrumFrame& f = frames[3];
    // The overall level has to match a sum over the lines as displayed, which already carry the
    // weighting.
    EXPECT_NEAR(f.overall, CalcOverallLevel(f.values, f.count, ref, 1), 1e-3);
    // The level that the unweighted power frame would give. It must differ by more than 0.1 dB, or
    // the check above could not tell the weighted sum from the plain one.
    const double plain = 10.0 * std::log10(g.spectra().PowerFrames()[3].overall / ref);
    EXPECT_GT(std::fabs(f.overall - plain), 0.1);
}

TEST(ContourSpectraTest, DataEventsAndNoticesMarkTheSpectraStaleButNothingIsComputedWhileMonitoring) {
    Fixture fx(2000);
    CountingContour g;
    CRecordingDC dc;
    g.Draw(&dc, 0);
    // The second drawing finds the spectra still valid, so the count stays at 1.
    g.Draw(&dc, 0);
    EXPECT_EQ(g.runs, 1);
    // The counts add up over the rows, since all of them use the same pane. A refresh counts only
    // with wParam 0, switched data always asks for a new run, and a deleted virtual channel never
    // does, whether the message comes as a data event or as a notice.
    struct Case {
        UINT code;
        WPARAM wParam;
        bool notice;
        int runsAfterDraw;
    } cases[] = {{kNoticeRefresh, 1, false, 1},
                 {kNoticeRefresh, 0, false, 2},
                 {kNoticeDataSwitched, 0, false, 3},
                 {kNoticeVirtualChannelDeleted, 0, false, 3},
                 {kNoticeRefresh, 0, true, 4},
                 {kNoticeDataSwitched, 0, true, 5},
                 {kNoticeVirtualChannelDeleted, 0, true, 5}};
    for (const Case& c : cases) {
        const DisplayNotice n{nullptr, c.code, c.wParam};
        if (c.notice)
            g.HandleNotice(n);
        else
            g.OnDataEvent(n);
        // The event alone computes nothing; the run it asks for takes place in this drawing.
        g.Draw(&dc, 0);
        EXPECT_EQ(g.runs, c.runsAfterDraw) << c.code << " " << c.wParam << " " << c.notice;
    }
    ASSERT_FALSE(g.spectra().DisplayFrames().empty());

    fx.dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
    for (UINT code : {kNoticeRefresh, kNoticeDataSwitched}) {
        // Both ways in are tried while monitoring, and neither may lead to a run in the drawing
        // that follows.
        g.OnDataEvent(DisplayNotice{nullptr, code, 0});
        g.HandleNotice(DisplayNotice{nullptr, code, 0});
    }
    g.Draw(&dc, 1);
    EXPECT_EQ(g.runs, 5);
    // A direct call does run, but while monitoring it leaves no frames, so the spectra of the
    // earlier record do not stay behind.
    g.Recalculate();
    EXPECT_TRUE(g.spectra().DisplayFrames().empty());
}

// A tone on line 5 (78.125 Hz) for the first 2 s, then on line 12 (187.5 Hz): amplitude 1.
float SteppingTone(int i) {
    const double pi = 3.14159265358979323846;
    // With 1000 samples a second and frames of 64, lines are 15.625 Hz apart: 5 * 15.625 = 78.125
    // and 12 * 15.625 = 187.5. Each tone thus falls exactly on a line, and the step comes at
    // sample 2000, which is 2 s.
    const double f = i < 2000 ? 78.125 : 187.5;
    return static_cast<float>(std::sin(2 * pi * f * i / 1000.0));
}

TEST(ContourPictureTest, ATheToneThatStepsShowsTheTopColourBeforeAndTheBottomColourAfter) {
    // Overlap 0: 62 frames over the plot (cells); overlap 90: 560 (pixels).
    for (int overlap : {0, 90}) {
        SCOPED_TRACE(overlap);
        Fixture fx(4000);
        float* values = fx.Data().Values();
        // The samples are replaced before the pane first draws, as that drawing computes the
        // spectra from them.
        for (int i = 0; i < 4000; ++i) values[i] = SteppingTone(i);
        CountingContour g;
        SpectrumGraphSettings& s = g.settings();
        s.analysis.overlap = overlap;
        s.analysis.unit = 1;  // peak amplitude
        SetSpectrumAxis(s.timeAxis, 0.0, 4000.0, 400.0);
        SetSpectrumAxis(s.freqAxis, 0.0, 500.0, 50.0);
        // The axis ends at 0.5, half the tone's amplitude. The tone's line is therefore beyond the
        // top and gets the last colour of the scale, while a line without a tone stays at the
        // bottom colour.
        SetSpectrumAxis(s.ampAxis, 0.0, 0.5, 0.05);
        CImageDC image(900, 400);
        g.Draw(image.GetDC(), 0);
        ASSERT_FALSE(g.spectra().DisplayFrames().empty());
        const COLORREF top = LevelColourTable(207), bottom = LevelColourTable(0);
        // 800 and 3200 ms lie far from the step at 2000 ms, so no 64 ms frame near these points
        // mixes the two tones.
        const int before = g.TimeToPixel(800.0), after = g.TimeToPixel(3200.0);
        const int f1 = g.FrequencyToPixel(78.125), f2 = g.FrequencyToPixel(187.5);
        EXPECT_EQ(image.GetPixel(before, f1), top);
        EXPECT_EQ(image.GetPixel(after, f1), bottom);
        EXPECT_EQ(image.GetPixel(before, f2), bottom);
        EXPECT_EQ(image.GetPixel(after, f2), top);
    }
}

TEST(ContourPictureTest, ABusyPaneOrOneWithoutSpectraPaintsNothingInThePlot) {
    Fixture fx(4000);
    for (bool busy : {true, false}) {
        CountingContour g;
        if (!busy) g.settings().analysis.channel = spectrumtest::kMissing;
        // The image starts in a colour that is not expected on the level scale, so any level
        // colour found later must have been painted by the pane.
        CImageDC image(900, 400, RGB(1, 2, 3));
        g.Draw(image.GetDC(), 0);
        if (busy) {
            ASSERT_FALSE(g.spectra().DisplayFrames().empty());
            // The first drawing computed the spectra and painted the map. Filling over it makes
            // sure that only what the busy pane paints afterwards is counted.
            image.GetDC()->FillSolidRect(RECT{0, 0, 900, 400}, RGB(1, 2, 3));
            g.frames().SetBusy(true);
            g.Draw(image.GetDC(), 0);
        }
        RECT plot;
        g.GetPlotRect(&plot);
        // No level colour anywhere in the plot.
        std::set<COLORREF> ramp;
        // All colours of the scale go into a set, so one look-up for each pixel tells whether it
        // could belong to the map.
        for (int k = 0; k < kLevelColourCount; ++k) ramp.insert(LevelColourTable(k));
        long coloured = 0;
        // The search starts one pixel inside the plot on every side, which leaves its frame out.
        for (int x = plot.left + 1; x < plot.right; ++x)
            for (int y = plot.top + 1; y < plot.bottom; ++y) coloured += ramp.count(image.GetPixel(x, y));
        EXPECT_EQ(coloured, 0) << busy;
    }
}

TEST(ContourPictureTest, ACursorMovePutsBackTheKeptMapAndAScaleChangePaintsItAgain) {
    Fixture fx(4000);
    float* values = fx.Data().Values();
    for (int i = 0; i < 4000; ++i) values[i] = SteppingTone(i);
    CountingContour g;
    g.settings().analysis.overlap = 90;
    SetSpectrumAxis(g.settings().ampAxis, 0.0, 0.5, 0.05);
    // The same two drawings, with a marker and a pick-up moved between them, kept and afresh.
    CImageDC kept(900, 400), fresh(900, 400);
    // A reference to the pane's own picture, so its counters show the drawings made further down.
    const CKeptPicture& picture = g.frames().picture();
    for (CImageDC* image : {&kept, &fresh}) {
        // The switch is static and applies to every pane, not just this one. It is on for the
        // first image and off for the second, and has to be turned on again after the loop for the
        // tests that follow.
        CKeptPicture::EnableKeeping(image == &kept);
        g.settings().frameMarker.position = 500.0;
        g.settings().pickup[0].position = 50.0;
        g.Draw(image->GetDC(), 0);
        // Only a marker and a pick-up move. They are drawn over the map, so the map itself is
        // still valid and can be put back.
        g.settings().frameMarker.position = 1500.0;
        g.settings().pickup[0].position = 100.0;
        g.Draw(image->GetDC(), 0);
    }
    CKeptPicture::EnableKeeping(true);
    // Of the four drawings only the second on the kept image may reuse the map: the first had to
    // paint it, and the other two ran with keeping switched off.
    EXPECT_EQ(picture.reuses(), 1);
    // No tolerance at all: the map put back with the moved cursors must equal a full repaint in
    // every pixel, with no trace of the old cursor positions.
    EXPECT_EQ(kept.CountDifferentPixels(fresh, 0), 0);
    const int drawn = picture.drawings();
    // A new level range gives the same spectra other colours, so the kept map no longer fits and
    // has to be painted once more.
    SetSpectrumAxis(g.settings().ampAxis, 0.0, 0.8, 0.08);
    g.Draw(kept.GetDC(), 0);
    EXPECT_EQ(picture.drawings(), drawn + 1);
}

}  // namespace
