// The FFT-3D view's settings record: a new view's fields, the round trip of the 1821 bytes, a
// record saved all zero, and what a record that enters the graph is held to.
#include "graph/spectrum/fft3d_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace {

// The record is filled with a non-zero pattern, set to the defaults and then read back field by
// field, with the two reserved ranges checked as raw bytes at the end.
TEST(Fft3DSettingsTest, NewViewFields) {
    SpectrumGraphSettings s;
    // A field that SetFft3DDefaults leaves unset keeps its 0x5A bytes and fails below, where
    // zeroed memory could let it pass by chance.
    std::memset(&s, 0x5A, sizeof s);
    SetFft3DDefaults(s);
    struct Axis {
        const SpectrumAxis& axis;
        double position, end, perDiv;
    } axes[] = {{s.freqAxis, 0, 1000, 100}, {s.ampAxis, 0, 0.1, 0.01}, {s.timeAxis, 0, 5000, 500}};
    for (const Axis& a : axes) {
        // Copies: the record is packed.
        const double position = a.axis.position, end = a.axis.end, perDiv = a.axis.perDiv;
        // EXPECT_EQ takes its arguments by reference, and a packed field may be misaligned for its
        // type, so each value is read into a local first.
        const int scale = a.axis.scale, divisions = a.axis.divisions;
        EXPECT_EQ(scale, 0);
        EXPECT_EQ(position, a.position);
        EXPECT_EQ(end, a.end);
        EXPECT_EQ(perDiv, a.perDiv);
        EXPECT_EQ(divisions, 10);
    }
    const std::int32_t kind = s.freqAxis.lead[0], group = s.freqAxis.lead[1];
    EXPECT_EQ(kind, 0);  // zyGraphKind: pick-up levels
    EXPECT_EQ(group, 0);
    // The table holds the field values as int32 copies, so the loop below can bind references to
    // its rows.
    const std::int32_t words[][2] = {
        {s.tySyncOff, 1},
        {s.contourSyncOff, 1},
        {s.graphType, 0},
        {s.gridOff, 0},
        {s.gridBehind, 1},
        {s.colour3dOff, 0},
        {s.viewAngle, 63},
        {s.cursorAlwaysOff, 0},
        {s.reserved986, 1},
        {s.analysis.lines, 400},
        {s.analysis.window, 1},
        {s.analysis.unit, 0},
        {s.analysis.overlap, 90},
        {s.analysis.density, 0},
        {s.timeBarOff, 0},
        {s.acOff, 1},
        {s.inputAcOff, 1},
        {s.fast3dOff, 1},
        {s.thinRatio, 2},
        {s.trackingSyncOff, 0},
        {s.autoScaleOff, 0},
        {s.cursorSyncOff, 1},
        {s.peakDetectOff, 1},
        {s.peakDetectMode, 0},
        {s.liveAveraging.off, 1},
        {s.liveAveraging.count, 2},
        {s.rangeAveraging.overlap, 10},
    };
    // w refers into the table, so the pointer difference is the row index: a wrong viewAngle is
    // reported as "word 6".
    for (const auto& w : words) EXPECT_EQ(w[0], w[1]) << "word " << (&w - words);
    const float windowParam = s.analysis.windowParam;
    const std::uint32_t plotColour = s.plotLine.colour;
    const std::int32_t plotWidth = s.plotLine.width;
    EXPECT_EQ(windowParam, 100.0f);
    EXPECT_EQ(plotColour, 0x000000u);
    EXPECT_EQ(plotWidth, 1);
    // Red is in the low byte, as RGB() packs it: 0x0000FF is red and 0x0080FF is red 255 with
    // green 128.
    const std::uint32_t colours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                      0xFF00FF, 0xFFFF00, 0x800000, 0x008000};
    for (int k = 0; k < 8; ++k) {
        const std::int32_t hidden = s.pickup[k].hidden, width = s.pickup[k].width,
                           cross = s.pickup[k].crossOff;
        const std::uint32_t colour = s.pickup[k].colour;
        // Entries 0 to 3 start visible and 4 to 7 hidden, though the hidden ones have their
        // colours set too.
        EXPECT_EQ(hidden, k < 4 ? 0 : 1) << k;
        EXPECT_EQ(colour, colours[k]) << k;
        EXPECT_EQ(width, 2);
        EXPECT_EQ(cross, 1);
        EXPECT_STREQ(s.pickup[k].label, "");
    }
    EXPECT_STREQ(s.frameMarker.label, "FFT frame");
    const std::uint32_t frameColour = s.frameMarker.colour, rangeColour = s.rangeMarker.colour;
    EXPECT_EQ(frameColour, 0x0000FFu);
    EXPECT_STREQ(s.rangeMarker.label, "Range");
    EXPECT_EQ(rangeColour, 0xFF0000u);
    // Every reserved byte is zero.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
    // Offsets 1026 to 1149 and 1749 to 1820, the last byte of the record; ASSERT stops at the
    // first non-zero byte.
    for (int at = 1026; at < 1150; ++at) ASSERT_EQ(bytes[at], 0) << at;
    for (int at = 1749; at < 1821; ++at) ASSERT_EQ(bytes[at], 0) << at;
}

TEST(Fft3DSettingsTest, RoundTripAndTheAllZeroRecord) {
    SpectrumGraphSettings saved;
    SetFft3DDefaults(saved);
    // These values must differ from the defaults. If loading left the record all zero,
    // HoldFft3DSettings would turn it into the defaults, and the comparison would pass on an
    // unchanged record.
    saved.viewAngle = 30;
    saved.analysis.lines = 800;
    saved.freqAxis.lead[0] = 1;  // a T-Y group
    mvxtest::TempDir dir;
    const std::string path = dir.File("fft3d.bin");
    {
        // The block ends the writer's lifetime before the same path is opened for reading.
        plat::File out;
        ASSERT_TRUE(out.Open(path, "wb"));
        ASSERT_EQ(SaveSpectrumGraphSettings(&out, saved), 0);
    }
    SpectrumGraphSettings loaded{};
    plat::File in;
    ASSERT_TRUE(in.Open(path, "rb"));
    ASSERT_EQ(LoadSpectrumGraphSettings(&in, "2.00a", &loaded), 0);
    // Holding a valid record must not change a byte of it, 800 lines and the T-Y kind included.
    HoldFft3DSettings(loaded);
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);

    // An all-zero record becomes the complete defaults, not just repaired axes: viewAngle goes
    // from 0 to 63, for example.
    SpectrumGraphSettings zero{}, defaults;
    SetFft3DDefaults(defaults);
    HoldFft3DSettings(zero);
    EXPECT_EQ(std::memcmp(&zero, &defaults, sizeof zero), 0);
}

TEST(Fft3DSettingsTest, EnteringRecordHeldToWhatCanBeDrawn) {
    SpectrumGraphSettings defaults;
    SetFft3DDefaults(defaults);
    struct Case {
        const char* what;
        void (*change)(SpectrumGraphSettings&);
        // Plain function pointers accept only lambdas without captures, so the defaults come in as
        // a parameter.
        void (*check)(const SpectrumGraphSettings&, const SpectrumGraphSettings& defaults);
    } cases[] = {
        {"no divisions", [](SpectrumGraphSettings& s) { s.timeAxis.divisions = 0; },
         [](const SpectrumGraphSettings& s, const SpectrumGraphSettings& d) {
             EXPECT_EQ(std::memcmp(&s.timeAxis, &d.timeAxis, sizeof s.timeAxis), 0);
         }},
        // Unlike the contour pane, the whole time axis comes back, its scale word too.
        {"no divisions on a logarithmic time axis",
         [](SpectrumGraphSettings& s) {
             // The scale is changed as well, to show that it returns to 0 with the rest of the
             // axis.
             s.timeAxis.divisions = 0;
             s.timeAxis.scale = 1;
         },
         [](const SpectrumGraphSettings& s, const SpectrumGraphSettings& d) {
             EXPECT_EQ(std::memcmp(&s.timeAxis, &d.timeAxis, sizeof s.timeAxis), 0);
         }},
        {"zero per division", [](SpectrumGraphSettings& s) { s.ampAxis.perDiv = 0.0; },
         [](const SpectrumGraphSettings& s, const SpectrumGraphSettings& d) {
             EXPECT_EQ(std::memcmp(&s.ampAxis, &d.ampAxis, sizeof s.ampAxis), 0);
         }},
        {"NaN per division, kind kept",
         [](SpectrumGraphSettings& s) {
             // NaN compares false with everything, so a test such as perDiv <= 0 alone would let
             // it through.
             s.freqAxis.perDiv = std::nan("");
             s.freqAxis.lead[0] = 1;
         },
         [](const SpectrumGraphSettings& s, const SpectrumGraphSettings&) {
             const double perDiv = s.freqAxis.perDiv;
             const std::int32_t kind = s.freqAxis.lead[0];
             EXPECT_EQ(perDiv, 100.0);
             // The axis values are reset, but lead[0] survives, so the panel's choice of a T-Y
             // group is not lost.
             EXPECT_EQ(kind, 1);
         }},
        {"lines above the frame limit", [](SpectrumGraphSettings& s) { s.analysis.lines = 25600; },
         [](const SpectrumGraphSettings& s, const SpectrumGraphSettings&) {
             const std::int32_t lines = s.analysis.lines;
             // Too many lines are cut to the limit of 12800, not set back to the default 400.
             EXPECT_EQ(lines, 12800);
         }},
        {"a drawable log axis stays",
         [](SpectrumGraphSettings& s) {
             // With the default end of 1000 the axis covers 1 to 1000, three decades, which
             // matches perDiv 3.0. The start has to be above zero to have a logarithm.
             s.freqAxis.scale = 1;
             s.freqAxis.position = 1.0;
             s.freqAxis.perDiv = 3.0;
             s.freqAxis.divisions = 3;
         },
         [](const SpectrumGraphSettings& s, const SpectrumGraphSettings&) {
             const std::int32_t scale = s.freqAxis.scale, divisions = s.freqAxis.divisions;
             EXPECT_EQ(scale, 1);
             EXPECT_EQ(divisions, 3);
         }},
    };
    for (const Case& c : cases) {
        // Names the case in any failure reported from inside its check.
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so no change carries over into the next.
        SpectrumGraphSettings s = defaults;
        c.change(s);
        HoldFft3DSettings(s);
        c.check(s, defaults);
    }
}

}  // namespace
