// The FFT-3D waterfall on the recording DC: the box's back rectangle by angle, frames drawn
// back to front with one fill and one trace each, thinning, levels held to the frame, the
// level colours of the 3-D colour display, and the Escape key between frames.
#include "graph/spectrum/fft3d_waterfall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graph/core/escape_poll.h"
#include "graph/core/kept_picture.h"
#include "graph/core/level_colours.h"
#include "graph/spectrum/fft3d_settings.h"
#include "graph/spectrum/short_time_spectrum_list.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/wnd.h"
#include "platform/recording_dc.h"

namespace {

TEST(Fft3DWaterfallTest, BackRectangleByAngle) {
    const RECT w{100, 0, 500, 300}, f{100, 200, 300, 300};
    struct Case {
        int angle;
        RECT expected;
    } cases[] = {
        {0, {300, 200, 500, 300}},
        {90, {100, 0, 300, 100}},
        {30, {300, 85, 500, 185}},
        {45, {300, 1, 500, 101}},  // trunc(200 tan 45°) = 199   {63, {201, 0, 401, 100}},  // the slope
                                   // reaches the top first
        {-5, {300, 200, 500, 300}},
        {120, {100, 0, 300, 100}},
    };
    for (const Case& c : cases) {
        const RECT k = Fft3DBackRect(w, f, c.angle);
        EXPECT_TRUE(k.left == c.expected.left && k.top == c.expected.top && k.right == c.expected.right &&
                    k.bottom == c.expected.bottom)
            << c.angle << ": " << k.left << "," << k.top << "," << k.right << "," << k.bottom;
    }
}

// Frames every 100 ms with a ramp of levels, in a box {0, 200, 400, 400} .. {200, 0, 600, 200}.
struct Waterfall {
    explicit Waterfall(int count, int lines = 40) {
        SetFft3DDefaults(s);
        s.freqAxis.end = 100.0;  // 10 Hz a division, 2.5 Hz a line: lines 0 .. 40
        s.freqAxis.perDiv = 10.0;
        s.ampAxis.end = 1.0;
        s.ampAxis.perDiv = 0.1;
        s.timeAxis.end = 100.0 * (count - 1);
        s.timeAxis.perDiv = s.timeAxis.end / 10;
        s.colour3dOff = 1;
        store.resize(static_cast<std::size_t>(count) * (lines + 1));
        for (int i = 0; i < count; ++i) {
            SpectrumFrame f{100.0f * i, 0.0f, lines + 1, store.data() + i * (lines + 1)};
            for (int k = 0; k <= lines; ++k) f.values[k] = static_cast<float>(k) / lines;
            frames.push_back(f);
        }
        in.settings = &s;
        in.frames = &frames;
        in.lineSpacing = 2.5;
        in.front = RECT{0, 200, 400, 400};
        in.back = RECT{200, 0, 600, 200};
        points.resize(static_cast<std::size_t>(lines) + 3);
    }
    std::vector<CRecordingDC::Call> Draw() {
        CRecordingDC dc;
        EXPECT_TRUE(DrawFft3DWaterfall(&dc, in, points));
        return dc.calls();
    }
    static std::vector<CRecordingDC::Call> Only(const std::vector<CRecordingDC::Call>& calls,
                                                const char* op) {
        std::vector<CRecordingDC::Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const auto& c) { return c.op == op; });
        return out;
    }
    SpectrumGraphSettings s;
    std::vector<float> store;
    std::vector<SpectrumFrame> frames;
    WaterfallInput in;
    std::vector<POINT> points;
};

TEST(Fft3DWaterfallTest, FramesBackToFrontOneFillAndOneTraceEach) {
    Waterfall w(5);
    const auto calls = w.Draw();
    ASSERT_EQ(calls.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        const auto& fill = calls[2 * i];
        const auto& trace = calls[2 * i + 1];
        ASSERT_EQ(fill.op, "Polygon");
        ASSERT_EQ(trace.op, "Polyline");
        EXPECT_EQ(fill.pen.lopnStyle, PS_NULL);
        EXPECT_EQ(fill.brush.lbColor, RGB(255, 255, 255));
        EXPECT_LE(trace.points.size(), 41u);
        // The last frame (time 400 = the axis end) stands at the back; each one nearer is
        // shifted 50 pixels left and down.
        const int frame = 4 - i, shift = 50 * (4 - frame);
        EXPECT_EQ(trace.points.front().x, 200 - shift) << frame;
        EXPECT_EQ(trace.points.front().y, 200 + shift) << frame;  // level 0 on the baseline
        EXPECT_EQ(trace.points.back().y, 0 + shift) << frame;     // level 1 at the top
        EXPECT_EQ(fill.clip.bottom, 201 + shift);
        EXPECT_EQ(fill.clip.right, 601 - shift);
    }
}

TEST(Fft3DWaterfallTest, ThinningAnglesAndLevelsOutsideTheAxis) {
    {
        Waterfall w(10);
        w.s.fast3dOff = 0;
        w.s.thinRatio = 3;
        const auto traces = Waterfall::Only(w.Draw(), "Polyline");
        ASSERT_EQ(traces.size(), 4u);  // frames 9, 6, 3, 0
        for (std::size_t i = 0; i < traces.size(); ++i) {
            const int frame = 9 - 3 * static_cast<int>(i);
            EXPECT_EQ(traces[i].points.front().y, 200 + static_cast<int>((900 - 100 * frame) / (900.0 / 200)))
                << frame;
        }
    }
    struct Angle {
        RECT back;
        int dxOfFirst, dyOfFirst;
    } angles[] = {{{0, 0, 400, 200}, 0, 200}, {{200, 200, 600, 400}, 200, 0}};  // 90 and 0 degrees
    for (const Angle& a : angles) {
        Waterfall w(3);
        w.in.back = a.back;
        const auto traces = Waterfall::Only(w.Draw(), "Polyline");
        ASSERT_EQ(traces.size(), 3u);
        EXPECT_EQ(traces.back().points.front().x, a.back.left - a.dxOfFirst);
        EXPECT_EQ(traces.back().points.front().y, a.back.bottom + a.dyOfFirst);
    }
    Waterfall w(1);
    w.s.timeAxis.end = 10.0;
    // The one frame stands at the front {0, 200, 400, 400}.
    w.frames[0].values[5] = 7.0f;   // above the axis end: the frame's top
    w.frames[0].values[6] = -3.0f;  // below its start: the baseline
    const auto traces = Waterfall::Only(w.Draw(), "Polyline");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].points[5].y, 200);
    EXPECT_EQ(traces[0].points[6].y, 400);
}

TEST(Fft3DWaterfallTest, NothingDrawableGivesNoCalls) {
    struct Case {
        const char* what;
        void (*change)(Waterfall&);
    } cases[] = {
        {"no frames", [](Waterfall& w) { w.frames.clear(); }},
        {"equal frequency ends", [](Waterfall& w) { w.s.freqAxis.end = w.s.freqAxis.position; }},
        {"equal time ends", [](Waterfall& w) { w.s.timeAxis.end = w.s.timeAxis.position; }},
        {"log axis from 0", [](Waterfall& w) { w.s.ampAxis.scale = 1; }},
        {"no line spacing", [](Waterfall& w) { w.in.lineSpacing = 0.0; }},
    };
    for (const Case& c : cases) {
        Waterfall w(3);
        c.change(w);
        CRecordingDC dc;
        EXPECT_FALSE(DrawFft3DWaterfall(&dc, w.in, w.points)) << c.what;
        EXPECT_TRUE(dc.calls().empty()) << c.what;
    }
}

TEST(Fft3DWaterfallTest, LevelColoursFromBlueAtTheBaselineToRedAtTheTop) {
    EXPECT_EQ(LevelColourTable(0), RGB(0, 0, 255));
    EXPECT_EQ(LevelColourTable(51), RGB(0, 255, 255));
    EXPECT_EQ(LevelColourTable(104), RGB(0, 255, 0) | RGB(0, 0, 0));
    EXPECT_EQ(LevelColourTable(207), RGB(255, 0, 0));
    EXPECT_EQ(LevelColourTable(-4), LevelColourTable(0));
    EXPECT_EQ(LevelColourTable(999), LevelColourTable(207));

    Waterfall w(1, 1);  // one segment from the baseline to the top
    w.s.colour3dOff = 0;
    w.s.timeAxis.end = 10.0;
    w.in.lineSpacing = 100.0;
    const auto pieces = Waterfall::Only(w.Draw(), "Polyline");
    // 5 % of 200 pixels a piece: twenty pieces, each higher one redder.
    ASSERT_EQ(pieces.size(), 20u);
    EXPECT_EQ(pieces.front().pen.lopnColor, LevelColourTable(10 * 208 / 200));
    EXPECT_EQ(pieces.back().pen.lopnColor, RGB(255, 0, 0));
    for (const auto& p : pieces) EXPECT_LE(std::abs(p.points.front().y - p.points.back().y), 10);
}

// The calls a recording DC saw, made again on a DC of pixels, each in its pen, brush and clip.
void Replay(const std::vector<CRecordingDC::Call>& calls, CDC* dc) {
    for (const CRecordingDC::Call& c : calls) {
        dc->SaveDC();
        CPen pen;
        pen.CreatePenIndirect(c.pen);
        CBrush brush;
        brush.CreateBrushIndirect(c.brush);
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        dc->SetBkMode(c.bkMode);
        dc->IntersectClipRect(c.clip);
        if (c.op == "Polygon") dc->Polygon(c.points.data(), static_cast<int>(c.points.size()));
        if (c.op == "Polyline") dc->Polyline(c.points.data(), static_cast<int>(c.points.size()));
        dc->RestoreDC(-1);
    }
}

TEST(Fft3DWaterfallTest, OnPixelsFewerCallsLeaveThePixelsOfTheFullCalls) {
    // Flat runs on the baseline and at the top, steep ridges and noise, in frames 37 ms apart.
    struct Case {
        int colour3dOff, style, width;
    } cases[] = {{0, PS_SOLID, 1}, {1, PS_SOLID, 1}, {0, PS_DOT, 1}, {0, PS_SOLID, 2}};
    for (const Case& c : cases) {
        Waterfall w(60);
        w.s.colour3dOff = c.colour3dOff;
        w.s.plotLine.style = c.style;
        w.s.plotLine.width = c.width;
        for (int i = 0; i < 60; ++i)
            for (int k = 0; k <= 40; ++k) {
                const int d = std::abs(k - 10 - i / 3);
                w.frames[i].values[k] = d < 3        ? 1.5f - 0.3f * d
                                        : k > 34     ? 0.0f
                                        : k % 7 == 0 ? 0.04f * (i % 5)
                                                     : 0.0f;
            }
        CImageDC lean(620, 420), full(620, 420);
        ASSERT_TRUE(DrawFft3DWaterfall(lean.GetDC(), w.in, w.points));
        Replay(w.Draw(), full.GetDC());
        EXPECT_EQ(lean.CountDifferentPixels(full, 0), 0) << c.colour3dOff << " " << c.style << " " << c.width;
    }
}

// A record's spectra as the view computes them: a run-up tone with its second order, a 50 Hz
// line and noise at 10240 Hz, in frames of 1024 samples at 90 % overlap (627 frames of 401 lines).
struct RecordSpectra {
    static constexpr double kRate = 10240.0;
    CShortTimeSpectrumList list;
    explicit RecordSpectra(int unit) {
        constexpr int kSamples = 65536;
        std::vector<float> samples(kSamples);
        unsigned noise = 1;
        double phase = 0.0;
        for (int i = 0; i < kSamples; ++i) {
            phase += 2.0 * 3.14159265358979323846 * (100.0 + 1400.0 * i / kSamples) / kRate;
            noise = noise * 1103515245u + 12345u;
            samples[i] =
                static_cast<float>(std::sin(phase) + 0.3 * std::sin(2.0 * phase) +
                                   0.5 * std::sin(2.0 * 3.14159265358979323846 * 50.0 * i / kRate) +
                                   0.05 * (static_cast<double>((noise >> 8) & 0xFFFF) / 32768.0 - 1.0));
        }
        ShortTimeSpectrumParams p;
        p.lines = 400;
        p.overlap = 90;
        EXPECT_TRUE(list.Compute(samples.data(), kSamples, kRate, p));
        EXPECT_TRUE(list.Convert(SpectrumUnit{unit, 0, kFftWindowHanning, 1e-10, list.LineSpacing()}));
    }
};

TEST(Fft3DWaterfallTest, OnPixelsNearestFirstLeavesThePictureOfTheFramesBackToFront) {
    static const RecordSpectra power(0), dB(4);
    struct Case {
        const char* what;
        int unit, thinRatio, colour3dOff;
        bool clipped;  // a clip of the DC's own through the box, and the view's origin moved
    } cases[] = {
        {"power", 0, 1, 0, false},         {"dB", 4, 1, 0, false},
        {"power thinned", 0, 3, 0, false}, {"dB thinned", 4, 7, 0, false},
        {"power clipped", 0, 1, 0, true},  {"dB thinned clipped", 4, 3, 0, true},
        {"power plain", 0, 1, 1, false},   {"dB plain clipped", 4, 1, 1, true},
    };
    for (const Case& c : cases) {
        const CShortTimeSpectrumList& list = (c.unit == 4 ? dB : power).list;
        const std::vector<SpectrumFrame>& frames = list.DisplayFrames();
        SpectrumGraphSettings s;
        SetFft3DDefaults(s);
        s.colour3dOff = c.colour3dOff;
        s.analysis.unit = c.unit;
        s.fast3dOff = c.thinRatio > 1 ? 0 : 1;
        s.thinRatio = c.thinRatio;
        double top = 120.0;
        if (c.unit != 4) {
            top = 0.0;
            for (const SpectrumFrame& f : frames)
                top = std::max<double>(top, *std::max_element(f.values, f.values + f.count));
        }
        SetSpectrumAxis(s.freqAxis, 0.0, 4000.0, 400.0);
        SetSpectrumAxis(s.ampAxis, 0.0, top, top / 10);
        // The first frames lie before the time axis, the last ones after it.
        SetSpectrumAxis(s.timeAxis, frames[20].time, frames[frames.size() - 20].time, 100.0);
        WaterfallInput in;
        in.settings = &s;
        in.frames = &frames;
        in.lineSpacing = list.LineSpacing();
        in.background = RGB(250, 250, 240);
        // Frames cross the image's left and bottom edges.
        in.front = RECT{-30, 170, 470, 290};
        in.back = Fft3DBackRect(RECT{-30, 10, 610, 290}, in.front, s.viewAngle);
        std::vector<POINT> points(static_cast<std::size_t>(list.Lines()) + 3);
        auto prepare = [&](CDC* dc) {
            if (!c.clipped) return;
            dc->SetViewportOrg(7, -5);
            dc->IntersectClipRect(RECT{60, 40, 420, 230});
        };
        CRecordingDC calls(DC_KIND_SCREEN, 640, 280);
        prepare(&calls);
        ASSERT_TRUE(DrawFft3DWaterfall(&calls, in, points));
        CImageDC backToFront(640, 280), nearestFirst(640, 280);
        Replay(calls.calls(), backToFront.GetDC());
        prepare(nearestFirst.GetDC());
        ASSERT_TRUE(DrawFft3DWaterfall(nearestFirst.GetDC(), in, points));
        EXPECT_EQ(nearestFirst.CountDifferentPixels(backToFront, 0), 0) << c.what;
        EXPECT_GT(CImageDC(640, 280).CountDifferentPixels(nearestFirst, 0), 20000) << c.what;
    }
}

TEST(Fft3DWaterfallTest, EscapeStopsBetweenFrames) {
    CWnd wnd;
    ASSERT_TRUE(wnd.Create("keys", 0, RECT{0, 0, 50, 50}, nullptr));
    plat::PumpMessages();
    PostMessage(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE);
    Waterfall w(5);
    const auto traces = Waterfall::Only(w.Draw(), "Polyline");
    EXPECT_EQ(traces.size(), 1u);  // the back frame only
    EXPECT_EQ(PollEscapeKey(), 0);
}

}  // namespace
