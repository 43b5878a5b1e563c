// The short-time spectrum list: frame positions and times, spectra checked against what the
// signals must give (a chirp's ridge, a tone's amplitude in each unit), averages over frames,
// the time and frequency searches, the sizes that give no list, and the lists bit for bit
// against the frame-by-frame arithmetic they replace.
#include "graph/spectrum/short_time_spectrum_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/fft_transform.h"
#include "dsp/spectrum_level.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Tone(int count, double rate, double hz, double amplitude) {
    std::vector<float> s(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) s[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / rate));
    return s;
}

// Fields not set here keep the defaults of ShortTimeSpectrumParams; tests that need density, a
// memory limit or a last gap change the returned copy.
ShortTimeSpectrumParams Params(int lines, int overlap, bool centred = false) {
    ShortTimeSpectrumParams p;
    p.lines = lines;
    p.overlap = overlap;
    p.centred = centred;
    return p;
}

int PeakLine(const SpectrumFrame& f) {
    return static_cast<int>(std::max_element(f.values + 1, f.values + f.count) - f.values);
}

TEST(ShortTimeSpectrumListTest, PositionsAndTimesOfBothFramePlacements) {
    const std::vector<float> s = Tone(20480, 1000.0, 50.0, 1.0);
    CShortTimeSpectrumList start, centred;
    ASSERT_TRUE(start.Compute(s.data(), 20480, 1000.0, Params(400, 90, false)));
    ASSERT_TRUE(centred.Compute(s.data(), 20480, 1000.0, Params(400, 90, true)));
    EXPECT_EQ(start.FrameSize(), 1024);
    // A tenth of 1024 samples is 102.4, and the step is the whole number 103, so neighbouring
    // frames share 921 samples.
    EXPECT_EQ(start.Step(), 103);
    EXPECT_DOUBLE_EQ(start.LineSpacing(), 1000.0 / 1024);
    // The last frame starts at 188 * 103 = 19364 and ends at 20388, inside the 20480 samples; one
    // more would end at 20491.
    ASSERT_EQ(start.PowerFrames().size(), 189u);
    ASSERT_EQ(centred.PowerFrames().size(), 189u);
    for (int k = 0; k < 189; ++k) {
        EXPECT_EQ(start.Position(k), 103 * k);
        // A centred frame reports its middle, N / 2 = 512 samples after its first one; the number
        // of frames and the step stay the same.
        EXPECT_EQ(centred.Position(k), 512 + 103 * k);
        EXPECT_FLOAT_EQ(start.PowerFrames()[k].time, 103.0f * k);  // 1 ms a sample
        EXPECT_FLOAT_EQ(centred.PowerFrames()[k].time, 512.0f + 103.0f * k);
        ASSERT_EQ(start.PowerFrames()[k].count, 401);
        // A centred frame takes the samples that start half a frame before its position.
        for (int line = 0; line < 401; ++line)
            ASSERT_EQ(centred.PowerFrames()[k].values[line], start.PowerFrames()[k].values[line]) << k;
    }
}

TEST(ShortTimeSpectrumListTest, FollowsAChirpFrameByFrame) {
    // f(t) = 20 + 1000 t Hz over 2 s at 8192 Hz: the ridge of every frame lies at f of its centre.
    const double rate = 8192.0;
    const int count = 16384;
    std::vector<float> s(count);
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        // The frequency is the derivative of the phase over 2 pi: 20 t + 500 t^2 gives 20 + 1000
        // t. Putting f(t) * t in the sine instead would sweep twice as fast.
        s[i] = static_cast<float>(std::sin(2 * kPi * (20.0 * t + 500.0 * t * t)));
    }
    CShortTimeSpectrumList list;
    // Centred placement matters here: Position is then the middle of the frame, the instant whose
    // frequency the ridge should show.
    ASSERT_TRUE(list.Compute(s.data(), count, rate, Params(100, 50, true)));  // N = 256
    ASSERT_GT(list.PowerFrames().size(), 100u);
    for (std::size_t k = 0; k < list.PowerFrames().size(); ++k) {
        const double t = list.Position(static_cast<int>(k)) / rate;
        // Hz to line number: the lines lie 8192 / 256 = 32 Hz apart. Frame 0 has its centre at
        // sample 128, t = 0.015625 s, so f = 35.625 Hz and the expected line is 1.11. A frame
        // sweeps 31.25 Hz, about one line, hence the tolerance of 1.
        const double expected = (20.0 + 1000.0 * t) * 256 / rate;
        EXPECT_NEAR(PeakLine(list.PowerFrames()[k]), expected, 1.0) << "frame " << k;
    }
}

// A tone of amplitude 1.5 on line 10 (100 Hz at 10240 Hz, N = 1024), in every unit.
TEST(ShortTimeSpectrumListTest, ToneAtALineCentreInEveryUnit) {
    const double a = 1.5, ref = 4e-10;
    const std::vector<float> s = Tone(4096, 10240.0, 100.0, a);
    CShortTimeSpectrumList list;
    ASSERT_TRUE(list.Compute(s.data(), 4096, 10240.0, Params(400, 0)));
    ASSERT_EQ(list.PowerFrames().size(), 4u);  // the last one starts at S - N
    // 10 log10(2.25 / 4e-10) is about 97.5 dB; the weighted cases shift this by the weighting's
    // value at 100 Hz.
    const double flatDb = 10 * std::log10(a * a / ref);
    // A line's power is the squared amplitude, so a = 1.5 gives 2.25 in unit 0, 1.5 in unit 1,
    // about 1.06 in unit 2, 3.0 in unit 3 and 1.125 in unit 5. Unit 4 is the level in dB over ref.
    struct Case {
        int unit, weighting;
        double expected, tolerance;
    } cases[] = {
        {0, 0, a * a, 0.02 * a * a},
        {1, 0, a, 0.01 * a},
        {2, 0, a / std::sqrt(2.0), 0.01 * a},
        {3, 0, 2 * a, 0.02 * a},
        {5, 0, a * a / 2, 0.01 * a * a},
        {4, 0, flatDb, 0.1},
        {4, 1, flatDb - 19.1, 0.2},  // A weighting at 100 Hz
        {4, 2, flatDb - 0.3, 0.2},   // C weighting at 100 Hz
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(list.Convert(SpectrumUnit{c.unit, c.weighting, kFftWindowHanning, ref, 0.0})) << c.unit;
        const SpectrumFrame& f = list.DisplayFrames()[1];
        EXPECT_NEAR(f.values[10], c.expected, c.tolerance)
            << "unit " << c.unit << " weighting " << c.weighting;
    }
    // A line of no power reads 0 dB.
    std::vector<float> silent(4096, 0.0f);
    // Computing again on the same object drops its display list, so Convert has to follow before
    // DisplayFrames is read.
    ASSERT_TRUE(list.Compute(silent.data(), 4096, 10240.0, Params(400, 0)));
    ASSERT_TRUE(list.Convert(SpectrumUnit{4, 0, kFftWindowHanning, ref, 0.0}));
    // Exact zero is meant: the logarithm of zero power would be minus infinity, so such a line has
    // to bypass it.
    EXPECT_EQ(list.DisplayFrames()[0].values[10], 0.0f);
    EXPECT_EQ(list.DisplayFrames()[0].overall, 0.0f);
}

TEST(ShortTimeSpectrumListTest, DensityIntegratesToThePowerOverall) {
    const std::vector<float> s = Tone(4096, 10240.0, 100.0, 1.5);
    CShortTimeSpectrumList power, density;
    ShortTimeSpectrumParams p = Params(400, 0);
    ASSERT_TRUE(power.Compute(s.data(), 4096, 10240.0, p));
    // Only the density flag differs between the two lists, so frame 1 of both covers the same
    // samples, 1024 to 2047.
    p.density = 1;
    ASSERT_TRUE(density.Compute(s.data(), 4096, 10240.0, p));
    const SpectrumFrame &pf = power.PowerFrames()[1], &df = density.PowerFrames()[1];
    // The overall of a density frame is an integral over its lines, while that of a power frame
    // comes from the transform; both have to describe the same signal power.
    EXPECT_NEAR(df.overall, pf.overall, 0.01 * pf.overall);
    // Power per Hz: the line's power over the line spacing, times the window's noise bandwidth.
    EXPECT_NEAR(df.values[10] * 10.0 * 1.5, pf.values[10], 0.02 * pf.values[10]);
}

TEST(ShortTimeSpectrumListTest, AveragesOfThreeFrames) {
    // Three frames side by side of amplitudes 1, 2 and 3.
    std::vector<float> s;
    for (int j = 1; j <= 3; ++j) {
        const std::vector<float> part = Tone(1024, 10240.0, 100.0, j);
        s.insert(s.end(), part.begin(), part.end());
    }
    // This makes 3073 samples, still far too few for a fourth frame, which would need 4096.
    s.push_back(0.0f);
    CShortTimeSpectrumList list;
    ASSERT_TRUE(list.Compute(s.data(), static_cast<std::int64_t>(s.size()), 10240.0, Params(400, 0)));
    const std::vector<SpectrumFrame>& f = list.PowerFrames();
    ASSERT_EQ(f.size(), 3u);
    const double x1 = f[0].values[10], x2 = f[1].values[10], x3 = f[2].values[10];
    // Mode 0 takes the last frame, mode 1 the plain mean, and mode 2 a running average in which
    // each new frame weighs one third. With powers 1, 4 and 9 they give 9, 4.67 and 4.33; in mode
    // 2 the steps are 1, then 2/3 + 4/3 = 2, then 4/3 + 3.
    struct Case {
        int mode;
        double expected;
    } cases[] = {{0, x3}, {1, (x1 + x2 + x3) / 3}, {2, (x1 * 2 / 3 + x2 / 3) * 2 / 3 + x3 / 3}};
    for (const Case& c : cases) {
        std::vector<float> out;
        ASSERT_TRUE(AverageSpectrumFrames(f.data(), 3, c.mode, &out));
        ASSERT_EQ(out.size(), 401u);
        EXPECT_NEAR(out[10], c.expected, 1e-5 * x3) << "mode " << c.mode;
    }
    // The vector starts with a leftover value, so finding it empty after the two refused calls (no
    // frames, then a mode past the last) shows that a refusal does not leave old data behind.
    std::vector<float> out{1.0f};
    EXPECT_FALSE(AverageSpectrumFrames(f.data(), 0, 1, &out));
    EXPECT_FALSE(AverageSpectrumFrames(f.data(), 3, 3, &out));
    EXPECT_TRUE(out.empty());
}

TEST(ShortTimeSpectrumListTest, TimeAndFrequencySearches) {
    float store[3] = {};
    std::vector<SpectrumFrame> frames(3);
    // Frame times are 0, 10 and 20; only they matter to the search, and each frame points at one
    // value in store, which must outlive the frames.
    for (int k = 0; k < 3; ++k) frames[k] = SpectrumFrame{10.0f * k, 0.0f, 1, store + k};
    // Without atOrAfter the search takes the last frame not later than t, with it the first not
    // earlier; times outside the list give the end frames. Thinning then rounds the index down to
    // a multiple of thin: t = 25 finds frame 2, and with thin = 3 that becomes 0.
    struct Case {
        double t;
        bool atOrAfter;
        int thin, expected;
    } cases[] = {
        {0, false, 1, 0},  {5, false, 1, 0},  {10, false, 1, 1}, {25, false, 1, 2}, {-3, false, 1, 0},
        {10, false, 2, 0}, {20, false, 2, 2}, {25, false, 3, 0}, {0, true, 1, 0},   {5, true, 1, 1},
        {10, true, 1, 1},  {25, true, 1, 2},  {-3, true, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CShortTimeSpectrumList::FindFrame(frames, c.t, c.atOrAfter, c.thin), c.expected)
            << c.t << " " << c.atOrAfter << " " << c.thin;
    // An empty list has no frame to fall back on, so the answer is -1 rather than an end frame.
    EXPECT_EQ(CShortTimeSpectrumList::FindFrame({}, 0.0, false), -1);

    struct Line {
        double f;
        int expected;
    } lines[] = {{6.0, 2}, {7.5, 3}, {0.0, 0}, {-4.0, 0}, {2.4, 0}, {1e9, 400}, {1000.0, 400}, {997.5, 399}};
    for (const Line& l : lines) EXPECT_EQ(CShortTimeSpectrumList::FindLine(l.f, 2.5, 401), l.expected) << l.f;
    EXPECT_EQ(CShortTimeSpectrumList::FindLine(5.0, 2.5, 0), -1);
}

TEST(ShortTimeSpectrumListTest, SizesThatGiveNoList) {
    const std::vector<float> s = Tone(20480, 1000.0, 50.0, 1.0);
    struct Case {
        const char* what;
        std::int64_t samples;
        ShortTimeSpectrumParams p;
        bool computed;
    };
    // Takes the parameters by value and returns the changed copy, so base stays the same for every
    // row of the table.
    auto with = [](ShortTimeSpectrumParams p, auto change) {
        change(p);
        return p;
    };
    const ShortTimeSpectrumParams base = Params(400, 90);
    // At 400 lines to 1024 samples, 300 lines would need 768, not a power of two, and 25600 would
    // need 65536. The memory rows count 189 frames of 401 lines at 8 bytes each, and a need equal
    // to the limit is accepted. A signal of exactly N samples gives no list; lastGap = 1 asks for
    // one sample more again.
    const Case cases[] = {
        {"frame not a power of two", 20480, Params(300, 90), false},
        {"frame below 4", 20480, Params(1, 90), false},
        {"frame above 32768", 20480, Params(25600, 90), false},
        {"overlap 100", 20480, Params(400, 100), false},
        {"overlap 99", 20480, Params(400, 99), true},
        {"monitoring", 20480, with(base, [](auto& p) { p.monitoring = true; }), false},
        {"memory limit", 20480, with(base, [](auto& p) { p.memoryLimit = 189 * 401 * 8 - 1; }), false},
        {"just within the limit", 20480, with(base, [](auto& p) { p.memoryLimit = 189 * 401 * 8; }), true},
        {"N samples", 1024, base, false},
        {"N + 1 samples", 1025, base, true},
        {"N + 1 samples, contour's end", 1025, with(base, [](auto& p) { p.lastGap = 1; }), false},
        {"N + 2 samples, contour's end", 1026, with(base, [](auto& p) { p.lastGap = 1; }), true},
    };
    for (const Case& c : cases) {
        CShortTimeSpectrumList list;
        // The buffer holds 20480 samples in every row; c.samples only tells Compute how many of
        // them to use.
        EXPECT_EQ(list.Compute(s.data(), c.samples, 1000.0, c.p), c.computed) << c.what;
        EXPECT_EQ(list.PowerFrames().empty(), !c.computed) << c.what;
    }
    // A failed computation drops the earlier list; a dB reference that is not usable gives no
    // display list.
    CShortTimeSpectrumList list;
    ASSERT_TRUE(list.Compute(s.data(), 20480, 1000.0, base));
    // INFINITY is a float, and the braced list needs a single element type, hence the conversion
    // to double.
    for (double ref : {0.0, -1.0, std::nan(""), double{INFINITY}})
        EXPECT_FALSE(list.Convert(SpectrumUnit{4, 0, 1, ref, 0.0})) << ref;
    // The reference of 0 does no harm here because only the dB unit depends on it. This also
    // leaves a display list in place, so the check below can show that the failed Compute drops
    // it.
    EXPECT_TRUE(list.Convert(SpectrumUnit{1, 0, 1, 0.0, 0.0}));
    EXPECT_FALSE(list.Compute(s.data(), 20480, 1000.0, Params(400, 100)));
    EXPECT_TRUE(list.PowerFrames().empty());
    EXPECT_TRUE(list.DisplayFrames().empty());
}

// The arithmetic of one line and of the overall, line by line as each unit defines it.
float LineInUnit(double power, int k, const SpectrumUnit& u) {
    // The dB unit is written out below instead of calling ConvertPowerValue, so that the order of
    // its operations is fixed here for the bitwise comparison.
    if (u.unit != 4) return static_cast<float>(ConvertPowerValue(power, k * u.lineSpacing, u));
    // The comparison is false for zero, negative and NaN powers alike, so all three read 0 dB; a
    // weighting is still added to them afterwards. The sum stays in double and is rounded to float
    // once, at the end.
    double v = power > 0.0 ? 10.0 * std::log10(power / u.dbReference) : 0.0;
    if (u.weighting == 1) v += InterpolateTable(AWeightingTable, k * u.lineSpacing);
    if (u.weighting == 2) v += InterpolateTable(CWeightingTable, k * u.lineSpacing);
    return static_cast<float>(v);
}

// The lines must already be converted to unit u: a weighting depends on frequency, so a weighted
// overall cannot come from the unweighted one and is summed from the weighted lines.
double OverallInUnit(double overall, const float* lines, int count, const SpectrumUnit& u) {
    if (u.unit != 4) return ConvertPowerValue(overall, 0.0, u);
    if (u.weighting == 0) return overall > 0.0 ? 10.0 * std::log10(overall / u.dbReference) : 0.0;
    return CalcOverallLevel(lines, count, u.dbReference, u.window);
}

bool SameBits(const float* a, const float* b, int count) {
    // Comparing bytes is stricter than == for zeros, telling 0.0 from -0.0, and it lets two NaNs
    // of the same bits match, which == never does.
    return std::memcmp(a, b, sizeof(float) * static_cast<std::size_t>(count)) == 0;
}

// The units the view offers, with the dB weightings.
const SpectrumUnit kUnits[] = {
    {0, 0, kFftWindowHanning, 4e-10, 0.0}, {1, 0, kFftWindowHanning, 4e-10, 0.0},
    {2, 0, kFftWindowHanning, 4e-10, 0.0}, {3, 0, kFftWindowHanning, 4e-10, 0.0},
    {4, 0, kFftWindowHanning, 4e-10, 0.0}, {4, 1, kFftWindowHanning, 4e-10, 0.0},
    {4, 2, kFftWindowHanning, 4e-10, 0.0}, {5, 0, kFftWindowHanning, 4e-10, 0.0},
};

TEST(ShortTimeSpectrumListTest, LinesInEveryUnitBitForBit) {
    // A row with lines of no power, a negative one, the smallest and largest floats and values
    // that are not finite.
    const float row[] = {0.0f,     -1.0f,
                         1e-30f,   std::numeric_limits<float>::denorm_min(),
                         2.0f,     0.3f,
                         1e30f,    std::numeric_limits<float>::max(),
                         INFINITY, std::numeric_limits<float>::quiet_NaN(),
                         7.5e-6f,  123.25f};
    constexpr int kCount = static_cast<int>(sizeof row / sizeof row[0]);
    // The copy is deliberate: the line spacing is set per test, while the entries of kUnits keep
    // 0.
    for (SpectrumUnit u : kUnits) {
        u.lineSpacing = 1250.0;  // the weightings' range, 0 Hz to beyond 10 kHz
        float expected[kCount], out[kCount];
        for (int k = 0; k < kCount; ++k) expected[k] = LineInUnit(row[k], k, u);
        const double overall = ConvertPowerLines(row, kCount, 0.75, u, out);
        EXPECT_TRUE(SameBits(out, expected, kCount)) << "unit " << u.unit << " weighting " << u.weighting;
        EXPECT_EQ(overall, OverallInUnit(0.75, expected, kCount, u)) << u.unit << " " << u.weighting;
    }
}

// A tone, then silence, then noise at 10240 Hz; the frames see each in turn.
std::vector<float> MixedSignal(int count) {
    std::vector<float> s = Tone(count, 10240.0, 1234.5, 0.8);
    unsigned noise = 7;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every run. The
        // generator also advances through the tone and the silence, though only the last third
        // uses it, as values from -0.5 to just below 0.5.
        noise = noise * 1103515245u + 12345u;
        if (i >= count / 3 && i < 2 * count / 3) s[i] = 0.0f;
        if (i >= 2 * count / 3) s[i] = static_cast<float>((noise >> 8) & 0xFFFF) / 65536.0f - 0.5f;
    }
    return s;
}

TEST(ShortTimeSpectrumListTest, ListsMatchTheFrameByFrameArithmetic) {
    struct Shape {
        int lines, overlap, density;
        bool centred;
    } shapes[] = {{100, 50, 0, false}, {400, 90, 0, true}, {1600, 75, 0, false}, {400, 0, 1, false}};
    // Each third is 8192 samples, twice the longest frame of 4096, so every shape has frames
    // wholly inside the tone, the silence and the noise; the silent ones exercise the branch for
    // no power.
    const int count = 3 * 8192;
    const std::vector<float> s = MixedSignal(count);
    for (const Shape& shape : shapes) {
        ShortTimeSpectrumParams p = Params(shape.lines, shape.overlap, shape.centred);
        p.density = shape.density;
        CShortTimeSpectrumList list;
        ASSERT_TRUE(list.Compute(s.data(), count, 10240.0, p)) << shape.lines;
        const int n = list.FrameSize(), lines = shape.lines + 1;
        // The power list: each frame copied out, transformed whole and its first lines kept.
        CFftTransform transform;
        ASSERT_TRUE(transform.SetSize(n));
        ASSERT_TRUE(transform.SetWindow(p.window, false, 0.0));
        std::vector<float> frame(static_cast<std::size_t>(n)), expected(static_cast<std::size_t>(lines));
        const std::vector<SpectrumFrame>& power = list.PowerFrames();
        for (std::size_t k = 0; k < power.size(); ++k) {
            // Position is the middle of a centred frame, so half a frame is taken off to get its
            // first sample.
            const std::int64_t at = list.Position(static_cast<int>(k)) - (shape.centred ? n / 2 : 0);
            std::copy(s.begin() + at, s.begin() + at + n, frame.begin());
            // The transform works in place: afterwards frame holds the power lines instead of the
            // samples, and the overall is the return value.
            double overall = transform.PowerSpectrum(frame.data());
            if (shape.density == 1) {
                PowerToDensity(expected.data(), p.window, n, 10240.0f, shape.lines, frame.data());
                // A density frame has its overall from the density lines, replacing the one the
                // transform returned.
                overall = IntegrateDensity(p.window, n, 10240.0f, lines, expected.data());
            } else {
                std::copy(frame.begin(), frame.begin() + lines, expected.begin());
            }
            ASSERT_EQ(power[k].count, lines);
            ASSERT_TRUE(SameBits(power[k].values, expected.data(), lines)) << shape.lines << " frame " << k;
            // The list stores the overall as float, so the double computed here is narrowed before
            // the exact comparison.
            ASSERT_EQ(power[k].overall, static_cast<float>(overall)) << shape.lines << " frame " << k;
        }
        // The display list in every unit: each line and overall as its unit defines them.
        for (const SpectrumUnit& unit : kUnits) {
            ASSERT_TRUE(list.Convert(unit));
            SpectrumUnit u = unit;
            // The entries of kUnits carry a spacing of 0; the reference arithmetic needs the
            // list's real one to weight each line at its own frequency.
            u.lineSpacing = list.LineSpacing();
            const std::vector<SpectrumFrame>& display = list.DisplayFrames();
            ASSERT_EQ(display.size(), power.size());
            for (std::size_t k = 0; k < power.size(); ++k) {
                // expected now takes the converted lines in place of the power lines. This has to
                // come before the overall below, which sums them for the weighted units.
                for (int j = 0; j < lines; ++j) expected[j] = LineInUnit(power[k].values[j], j, u);
                ASSERT_EQ(display[k].time, power[k].time);
                ASSERT_TRUE(SameBits(display[k].values, expected.data(), lines))
                    << shape.lines << " unit " << u.unit << " weighting " << u.weighting << " frame " << k;
                ASSERT_EQ(display[k].overall,
                          static_cast<float>(OverallInUnit(power[k].overall, expected.data(), lines, u)))
                    << shape.lines << " unit " << u.unit << " weighting " << u.weighting << " frame " << k;
            }
        }
    }
}

TEST(ShortTimeSpectrumListTest, PowerIsShownFromThePowerListItself) {
    const std::vector<float> s = MixedSignal(8192);
    CShortTimeSpectrumList list;
    ASSERT_TRUE(list.Compute(s.data(), 8192, 10240.0, Params(400, 50)));
    const std::vector<SpectrumFrame>& power = list.PowerFrames();
    // Compares the addresses of the lines, not their contents: equal pointers mean that the
    // display frames use the power list's storage and no copy was made. DisplayFrames is fetched
    // anew at each call because every Convert may change it.
    auto shared = [&] {
        const std::vector<SpectrumFrame>& display = list.DisplayFrames();
        if (display.size() != power.size()) return false;
        for (std::size_t k = 0; k < power.size(); ++k)
            if (display[k].values != power[k].values || display[k].overall != power[k].overall) return false;
        return true;
    };
    // PWR, and a unit outside the others, show the power as it is.
    for (int unit : {0, 9}) {
        ASSERT_TRUE(list.Convert(SpectrumUnit{unit, 0, kFftWindowHanning, 1.0, 0.0}));
        EXPECT_TRUE(shared()) << unit;
    }
    // Another unit has a list of its own, and PWR shares again after it.
    ASSERT_TRUE(list.Convert(SpectrumUnit{4, 0, kFftWindowHanning, 1.0, 0.0}));
    EXPECT_FALSE(shared());
    EXPECT_EQ(list.DisplayFrames().size(), power.size());
    ASSERT_TRUE(list.Convert(SpectrumUnit{0, 0, kFftWindowHanning, 1.0, 0.0}));
    EXPECT_TRUE(shared());
    // A failed conversion and a new computation leave no display list.
    EXPECT_FALSE(list.Convert(SpectrumUnit{4, 0, kFftWindowHanning, 0.0, 0.0}));
    EXPECT_TRUE(list.DisplayFrames().empty());
    // The failed conversion has just emptied the display list, so one is made again; otherwise the
    // check after Compute would hold whatever Compute did.
    ASSERT_TRUE(list.Convert(SpectrumUnit{0, 0, kFftWindowHanning, 1.0, 0.0}));
    ASSERT_TRUE(list.Compute(s.data(), 8192, 10240.0, Params(100, 0)));
    EXPECT_TRUE(list.DisplayFrames().empty());
    EXPECT_FALSE(list.PowerFrames().empty());
}

}  // namespace
