// The pictures of the T-Y graphs for fixed data, whole view and pane, stored and live, on the
// screen and on paper: every drawing call with the state it was drawn in, reduced to a hash
// that was taken from a build known to draw them right. A change in how the graphs are put
// together must not move a single pixel of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graph/core/graph_context.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/ty_graph.h"
#include "platform/recording_dc.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;

// Folds text into a running FNV-1a hash, xor before multiply, with the product wrapping modulo
// 2^64. The previous result goes in as hash, so the outcome depends on the order of the calls; an
// empty text leaves it unchanged.
std::uint64_t Fnv(std::uint64_t hash, const std::string& text) {
    // Reading the bytes as unsigned keeps those above 0x7F from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ";";
}

template <class... T>
std::string Join(T... values) {
    // The comma after each value keeps neighbours apart: 1 and 23 give "1,23," while 12 and 3 give
    // "12,3,". The cast drops any fraction. An empty argument list does not compile, since a fold
    // over + has no value for it.
    return ((std::to_string(static_cast<long>(values)) + ",") + ...);
}

// Everything a call draws and everything in force while it draws.
std::uint64_t PictureHash(const CRecordingDC& dc) {
    std::uint64_t hash = 14695981039346656037ULL;
    // Each call becomes one line of text, hashed in drawing order, so swapping two different calls
    // changes the result even if the pixels would stay the same. Adding, removing or reordering a
    // field here means taking the expected hashes below again.
    for (const CRecordingDC::Call& c : dc.calls()) {
        std::string s = c.op + "|";
        for (const POINT& p : c.points) s += std::to_string(p.x) + " " + std::to_string(p.y) + ";";
        s += RectText(c.rect) + RectText(c.clipArg) + RectText(c.clip);
        s += Join(c.dx, c.dy, c.color, c.pen.lopnStyle, c.pen.lopnWidth.x, c.pen.lopnColor);
        s += Join(c.brush.lbStyle, c.brush.lbColor, c.brush.lbHatch, c.font.lfHeight, c.font.lfEscapement);
        s += Join(c.font.lfWeight, c.font.lfPitchAndFamily, c.penWidth, c.penStyle, c.fontHeight, c.rop2);
        s += Join(c.bkMode, c.bkColor, c.textColor, c.textAlign, c.polyFillMode);
        s += c.font.lfFaceName + "|" + c.text + "\n";
        hash = Fnv(hash, s);
    }
    return hash;
}

// An analog channel and a digital one at 1 kHz, a group of both with their scales, and both
// cursors inside the window.
struct Picture : ::testing::Test {
    Picture() {
        dm.AddChannels({Analog(0, 20000), Digital(1, 20000)});
        // The analog values stay within -11 to 11, inside the 12 to -12 scale of the group; the
        // digital word holds each value from 0 to 7 for 50 samples.
        for (int i = 0; i < 6000; ++i) {
            dm.Values(0)[i] = static_cast<float>((i * 7) % 23) - 11.0f;
            dm.Words(1)[i] = static_cast<std::uint16_t>((i / 50) & 0x7);
        }
        dm.SetDataLength(6000.0);
        dm.NameChannel(0, "CH-A", "V", 2);
        dm.AddGroup({{0, 12.0, -12.0}, {1, 4.0, 0.0, 0, 0x3}}).refIndexA = 0;
        GraphAppSettings app = GetGraphAppSettings();
        app.channelPeakHold = 1;
        SetGraphAppSettings(app);
    }
    // The settings outlive the fixture, so channelPeakHold = 1 would reach later tests. They go
    // back to the defaults, not to the values found before.
    ~Picture() override { SetGraphAppSettings(GraphAppSettings{}); }
    void Place(TyGraphSettings& s) {
        s.cursors[0].hidden = 0;
        s.cursors[1].hidden = 0;
        s.cursors[0].position = 1200.0;
        s.cursors[1].position = 3300.0;
        s.rangeBar.rangeBarOff = 0;
    }
    // The ramp goes on where the last block ended, because fed counts samples across calls: after
    // 1200 samples the next word is 1200 * 37 % 30000 = 14400.
    void Feed(int samples) {
        std::vector<std::uint16_t> words(samples);
        for (int i = 0; i < samples; ++i) words[i] = static_cast<std::uint16_t>(((fed + i) * 37) % 30000);
        mvxtest::Put(dm, 0, words);
        mvxtest::Put(dm, 1, words);
        fed += samples;
    }
    // The live display: the first page, new samples, one half-window step and several.
    void Live(const std::function<void(CDC*)>& drawMonitor, CRecordingDC& dc) {
        // The state flags and the 12500 samples fed here stay in dm afterwards, and all four
        // drawings collect in the one dc, so a single hash covers the whole sequence.
        dm.SetStateFlags(kStateConditionOpen | kStateMonitoring);
        for (int samples : {1200, 300, 2000, 9000}) {
            Feed(samples);
            drawMonitor(&dc);
        }
    }
    TyDataManager dm;
    int fed = 0;
};

struct Expected {
    const char* name;
    std::uint64_t hash;
};

TEST_F(Picture, WholeViewDrawsAsBefore) {
    const auto draw = [&](int kind, int live) {
        CMainTyGraph graph(0, nullptr);
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(kind == DC_KIND_SCREEN ? SIZE{6, 12} : SIZE{12, 24});
        Place(graph.settings());
        CRecordingDC dc(kind, 800, 600);
        graph.Draw(&dc, live);
        graph.DrawMarkers(&dc, 0);
        return PictureHash(dc);
    };
    const auto live = [&] {
        CMainTyGraph graph(0, nullptr);
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        CRecordingDC dc;
        Live([&](CDC* d) { graph.DrawMonitor(d); }, dc);
        return PictureHash(dc);
    };
    // A braced list is evaluated left to right, so the stored pictures are drawn before live()
    // switches dm to monitoring and feeds it.
    const std::vector<std::pair<Expected, std::uint64_t>> pictures = {
        {{"screen", 0x2483f9fb33a8e1bbULL}, draw(DC_KIND_SCREEN, 0)},
        {{"screen live flag", 0xf460da463fe02692ULL}, draw(DC_KIND_SCREEN, 1)},
        {{"paper", 0x3b980bf6fa0c43f3ULL}, draw(DC_KIND_PRINTER, 0)},
        {{"monitor", 0xa19b808633c5dcb5ULL}, live()},
    };
    // EXPECT lets the remaining pictures be compared after a mismatch, and the message gives the
    // hash obtained in hex, in the form used in the table.
    for (const auto& [expected, hash] : pictures)
        EXPECT_EQ(hash, expected.hash) << expected.name << std::hex << ": 0x" << hash;
}

TEST_F(Picture, PaneDrawsAsBefore) {
    const auto draw = [&](int layout, int position, int kind, bool selected) {
        CTyGraph pane(layout, position, nullptr);
        pane.SetRect(RECT{0, 0, 800, 600});
        pane.SetCharSize(kind == DC_KIND_SCREEN ? SIZE{6, 12} : SIZE{12, 24});
        Place(pane.settings());
        CRecordingDC dc(kind, 800, 600);
        // The frame is recorded ahead of the pane, and that place in the sequence is part of the
        // hash.
        if (selected) pane.DrawSelectionFrame(&dc);
        pane.Draw(&dc, 0);
        pane.DrawMarkers(&dc, 0);
        return PictureHash(dc);
    };
    const auto live = [&](int layout, int position) {
        CTyGraph pane(layout, position, nullptr);
        pane.SetRect(RECT{0, 0, 800, 600});
        pane.SetCharSize(SIZE{6, 12});
        CRecordingDC dc;
        Live([&](CDC* d) { pane.DrawMonitor(d); }, dc);
        return PictureHash(dc);
    };
    // The order of the entries matters: the second monitor picture starts with the 12500 samples
    // fed for the first already in dm, and its ramp continues from there.
    const std::vector<std::pair<Expected, std::uint64_t>> pictures = {
        {{"whole pane", 0x1dbd0d99dacd716dULL}, draw(0, 0, DC_KIND_SCREEN, false)},
        {{"lower of two, selected", 0x18c00b590d3b4c48ULL}, draw(1, 1, DC_KIND_SCREEN, true)},
        {{"half-width", 0x622369af3aabdbc7ULL}, draw(4, 2, DC_KIND_SCREEN, false)},
        {{"half-width on paper", 0xb26b2cb23b3faf31ULL}, draw(4, 1, DC_KIND_PRINTER, false)},
        {{"monitor", 0x68b6cd24f0484e84ULL}, live(1, 0)},
        {{"half-width monitor", 0xf825bb83cd4feabfULL}, live(5, 1)},
    };
    for (const auto& [expected, hash] : pictures)
        EXPECT_EQ(hash, expected.hash) << expected.name << std::hex << ": 0x" << hash;
}

}  // namespace
