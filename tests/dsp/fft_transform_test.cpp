/*
 * Checks an FFT from its tables upward. The sine and bit-reversal tables are compared with
 * directly computed values, and a plain textbook loop fed with those same tables then serves as
 * the bit-for-bit reference of the complex transform. That complex transform is in turn the
 * reference for the shorter paths for real frames and Hermitian spectra, while numpy results give
 * a check from outside. Tests that transform with a chosen size and window set the size first,
 * because a new size re-applies the window kind with parameter 0. Some buffers are one element too
 * long and prefilled, so that a write past the promised end shows.
 */
#include "dsp/fft_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "dsp/fft_reference.h"
#include "dsp/vector_builds.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The sine makes a whole number of cycles in n samples, so without a window its power falls on one
// line and does not leak into others.
std::vector<float> Sine(int n, double amplitude, int line) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * line * i / n));
    return x;
}

// The transform loop in its textbook order: stage, twiddle, butterflies of that twiddle.
void TextbookButterfly(int n, const double* sine, const std::int32_t* rev, CComplex* data) {
    // Bit reversal is its own inverse, so the pairs are swapped in place. The test i < j swaps
    // each pair once; without it the second visit would undo the first. For n = 8 it swaps 1 with
    // 4 and 3 with 6.
    for (int i = 0; i < n; ++i) {
        const int j = rev[i];
        if (i < j) std::swap(data[i], data[j]);
    }
    // k is the distance between the two halves of a butterfly and d the matching step through the
    // sine table. For n = 8 the stages run k = 1, 2, 4 with d = 4, 2, 1, so h = j * d stands for
    // the angle pi * j / k.
    for (int k = 1; k < n; k *= 2) {
        const int d = n / (2 * k);
        int h = 0;
        for (int j = 0; j < k; ++j) {
            // The cosine is the sine a quarter period further on, so one table serves both.
            const double c = sine[h + n / 4], s = sine[h];
            for (int i = j; i < n; i += 2 * k) {
                const int m = i + k;
                // dx and dy are the real and imaginary parts of data[m] * (c - i*s), the twiddle
                // of the forward transform. Both are computed before data[m] is overwritten.
                const double dx = s * data[m].im + c * data[m].re;
                const double dy = c * data[m].im - s * data[m].re;
                // data[m] must be written before data[i], since it needs the old value of data[i].
                // Nothing is scaled here; callers that want 1/N apply it themselves.
                data[m].re = data[i].re - dx;
                data[i].re += dx;
                data[m].im = data[i].im - dy;
                data[i].im += dy;
            }
            h += d;
        }
    }
}

TEST(FftTransformTest, SineTableFollowsTheRecurrence) {
    // Small sizes are exact: no recurrence step runs.
    CFftTransform t;
    // Size n fills n + n/4 entries, the extra quarter being there for the cosine lookups: 10
    // entries for n = 8 and 5 for n = 4, so 40 is ample for both.
    std::vector<double> table(40);
    CFftTransform::MakeSineTable(8, table.data());
    const double r = std::sqrt(0.5);
    const double eight[10] = {0, r, 1, r, 0, -r, -1, -r, 0, r};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(table[k], eight[k]) << k;
    CFftTransform::MakeSineTable(4, table.data());
    const double four[5] = {0, 1, 0, -1, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(table[k], four[k]) << k;

    for (int n : {16, 1024, 32768}) {
        std::vector<double> big(n + n / 4);
        CFftTransform::MakeSineTable(n, big.data());
        double worst = 0.0;
        for (int k = 0; k < n + n / 4; ++k)
            worst = std::max(worst, std::abs(big[k] - std::sin(2.0 * kPi * k / n)));
        // The recurrence gathers rounding errors, hence a tolerance for the table as a whole, but
        // the points at a quarter and an eighth of a period must be exact.
        EXPECT_LT(worst, 1e-13) << n;
        EXPECT_EQ(big[n / 4], 1.0);
        EXPECT_EQ(big[n / 8], r);
        EXPECT_EQ(big[n / 2 + 1], -big[1]);  // the second half mirrors the first bit for bit
    }
}

TEST(FftTransformTest, BitReversalPermutes) {
    std::vector<std::int32_t> table(1024);
    CFftTransform::MakeBitReverse(8, table.data());
    const std::int32_t eight[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table[i], eight[i]);
    CFftTransform::MakeBitReverse(1024, table.data());
    for (int i = 0; i < 1024; ++i) {
        int reversed = 0;
        // With 1024 entries an index has 10 bits, and bit b moves to bit 9 - b: index 1 becomes
        // 512 and index 3 becomes 768.
        for (int b = 0; b < 10; ++b) reversed |= ((i >> b) & 1) << (9 - b);
        ASSERT_EQ(table[i], reversed) << i;
    }
}

// The textbook loop borrows the transform's own tables, so this compares the butterfly arithmetic
// alone; wrong tables would go unnoticed here and are left to the two tests above. memcmp also
// tells 0.0 from -0.0, so a change in the order of operations that alters rounding, even in the
// last bit, fails the test.
TEST(FftTransformTest, ButterflyMatchesTheTextbookLoopBitForBit) {
    CFftTransform t;
    for (int n : {4, 8, 64, 1024, 32768}) {
        ASSERT_TRUE(t.SetSize(n));
        const std::vector<float> noise = fftref::Noise(2 * n, 99);
        std::vector<CComplex> a(n), b(n);
        for (int i = 0; i < n; ++i) a[i] = b[i] = {noise[2 * i], noise[2 * i + 1]};
        t.Butterfly(a.data());
        TextbookButterfly(n, t.GetSineTable(), t.GetBitReverse(), b.data());
        ASSERT_EQ(std::memcmp(a.data(), b.data(), n * sizeof(CComplex)), 0) << n;
    }
}

// Shows what TransformFrame adds to the butterflies: window and gain on the way in, and a factor
// 1/N on the way out. The products are written in the order sample, window, gain, because another
// order may round differently and break the bitwise match. Kind 0 leaves the window factor out.
TEST(FftTransformTest, WindowedFrameMatchesTheTextbookLoopBitForBit) {
    CFftTransform t;
    for (int kind : {0, 1, 2}) {
        for (int n : {4, 16, 2048}) {
            ASSERT_TRUE(t.SetSize(n));
            ASSERT_TRUE(t.SetWindow(kind, true, 0.0));
            const std::vector<float> x = fftref::Noise(n, 7);
            std::vector<CComplex> ours(n), textbook(n);
            t.TransformFrame(ours.data(), x.data());
            for (int i = 0; i < n; ++i)
                textbook[i] = {
                    kind == 0 ? x[i] * t.GetWindowGain() : x[i] * t.GetWindow()[i] * t.GetWindowGain(), 0.0};
            TextbookButterfly(n, t.GetSineTable(), t.GetBitReverse(), textbook.data());
            // N is a power of two, so this division changes just the exponent of ordinary values
            // and matches a multiplication by 1/N bit for bit.
            for (CComplex& c : textbook) c = {c.re / n, c.im / n};
            ASSERT_EQ(std::memcmp(ours.data(), textbook.data(), n * sizeof(CComplex)), 0) << kind << " " << n;
        }
    }
}

// Power lines come from the half-length transform; they must agree with the lines of the N-point
// transform (TransformFrame) to 1e-6 relative. Lines far below the peak hold only rounding noise
// of the peak, so a line's tolerance is 1e-6 of the larger of the line and 1e-12 of the peak
// (lines more than 120 dB down are held to 1e-18 of the peak). Every size, a tone far above
// noise and an offset, so that both strong and near-zero lines occur.
TEST(FftTransformTest, RealPowerLinesMatchTheFullTransformAtEverySize) {
    dsptest::ForEachVectorBuild([] {
        CFftTransform t;
        for (int kind : {0, 1, 2}) {
            for (int n = 4; n <= t.GetCapacity(); n *= 2) {
                SCOPED_TRACE("kind " + std::to_string(kind) + " N " + std::to_string(n));
                ASSERT_TRUE(t.SetSize(n));
                ASSERT_TRUE(t.SetWindow(kind, true, 0.0));
                std::vector<float> x = fftref::Noise(n, 11 + n);
                // The extra 0.3 of a cycle puts the tone between two lines, so it leaks across the
                // spectrum instead of filling a single line. For n = 1024 it sits at 128.3 cycles.
                for (int i = 0; i < n; ++i)
                    x[i] = static_cast<float>(0.25 + 1e-4 * x[i] +
                                              300.0 * std::sin(2.0 * kPi * (n / 8 + 0.3) * i / n));
                std::vector<CComplex> bins(n);
                t.TransformFrame(bins.data(), x.data());
                std::vector<double> direct(n);
                double peak = 0.0;
                for (int k = 0; k < n; ++k) {
                    direct[k] = (k == 0 ? 1.0 : 4.0) * ComplexNorm(bins[k]);
                    peak = std::max(peak, direct[k]);
                }
                // The ASSERT inside returns from this lambda alone, so the loops that call it
                // carry on with the remaining lines.
                auto expectLine = [&](double got, double expected, int k) {
                    ASSERT_NEAR(got, expected, 1e-6 * std::max(expected, 1e-12 * peak)) << "line " << k;
                };

                // PowerSpectrum overwrites its input with the lines, so it gets a copy; x is
                // needed again for PowerSpectrumFull.
                std::vector<float> frame = x;
                const double overall = t.PowerSpectrum(frame.data());
                for (int k = 0; k < n; ++k) expectLine(frame[k], direct[k], k);
                double expectedOverall = direct[0];
                for (int k = 0; k <= static_cast<int>(n * 0.390625); ++k) expectedOverall += direct[k];
                EXPECT_NEAR(overall, expectedOverall * FftPowerCorrection(kind), 1e-9 * expectedOverall);

                std::vector<float> full(n / 2 + 2, -1.0f);
                t.PowerSpectrumFull(full.data(), x.data());
                for (int k = 0; k < n / 2; ++k) expectLine(full[k], direct[k], k);
                expectLine(full[n / 2], direct[n / 2] / 4, n / 2);
                EXPECT_EQ(full[n / 2 + 1], -1.0f);  // N/2 + 1 lines, no more
            }
        }
    });
}

// The real-frame bins and the transform back from a Hermitian spectrum equal the full complex
// transforms at every size (both radix-4 layouts) to single precision, the precision they are
// transformed in, writing no more than their N/2 + 1 and N values.
TEST(FftTransformTest, RealBinsAndHermitianTransformMatchTheFullTransforms) {
    dsptest::ForEachVectorBuild([] {
        CFftTransform t;
        for (int kind : {0, 1}) {
            for (int n = 4; n <= t.GetCapacity(); n *= 2) {
                SCOPED_TRACE("kind " + std::to_string(kind) + " N " + std::to_string(n));
                ASSERT_TRUE(t.SetSize(n));
                ASSERT_TRUE(t.SetWindow(kind, true, 0.0));
                std::vector<float> x = fftref::Noise(n, 5 + n);
                for (int i = 0; i < n; ++i) x[i] = static_cast<float>(0.5 + x[i]);
                std::vector<CComplex> full(n);
                t.TransformFrame(full.data(), x.data());
                std::vector<CComplex> bins(n / 2 + 2, CComplex{7.0, 7.0});
                t.RealSpectrum(bins.data(), x.data());
                // The tolerance follows the largest bin, because small bins carry the rounding
                // errors of the large ones.
                double peak = 0.0;
                for (const CComplex& b : full) peak = std::max(peak, ComplexAbs(b));
                for (int k = 0; k <= n / 2; ++k) {
                    ASSERT_NEAR(bins[k].re, full[k].re, 1e-6 * peak) << "bin " << k;
                    ASSERT_NEAR(bins[k].im, full[k].im, 1e-6 * peak) << "bin " << k;
                }
                EXPECT_EQ(bins[n / 2 + 1].re, 7.0);

                // A cross spectrum's product of two real frames is Hermitian.
                std::vector<CComplex> product(n);
                // For a real frame, bin n - k is the conjugate of bin k. Tripling the index keeps
                // that relation, since 3 * (n - k) and -3 * k agree modulo n, so the product is
                // Hermitian up to rounding.
                for (int k = 0; k < n; ++k)
                    product[k] = ComplexMultiply(ComplexConjugate(full[k]), full[(k * 3) % n]);
                // Mirroring the lower half makes the symmetry exact. Bins 0 and n/2 are their own
                // mirrors and must therefore be real, so their imaginary parts are cleared. The
                // transform of such a spectrum is real, which is why comparing with centred[i].re
                // is enough.
                for (int k = n / 2 + 1; k < n; ++k) product[k] = ComplexConjugate(product[n - k]);
                product[0].im = product[n / 2].im = 0.0;
                std::vector<CComplex> centred(n);
                t.TransformCentred(centred.data(), product.data());
                std::vector<float> real(n + 1, 7.0f);
                t.HermitianCentred(real.data(), product.data());
                double top = 0.0;
                for (const CComplex& c : centred) top = std::max(top, std::abs(c.re));
                for (int i = 0; i < n; ++i) ASSERT_NEAR(real[i], centred[i].re, 1e-6 * top) << "index " << i;
                EXPECT_EQ(real[n], 7.0f);
            }
        }
    });
}

TEST(FftTransformTest, PowerLinesMatchNumpy) {
    const fftref::Blocks ref = fftref::Load("fft_power.txt");
    // Load returns an empty map when the file cannot be read; at() then throws and the test fails
    // instead of comparing nothing.
    const std::vector<double>& input = ref.at("input");
    const int n = static_cast<int>(input.size());
    struct Case {
        int kind;
        const char* name;
        double correction;
    };
    for (const Case& c : {Case{0, "rectangular", 1.0}, Case{1, "hanning", 2.0 / 3.0},
                          Case{2, "flattop", 0.2652346466811191}}) {
        CFftTransform t;
        ASSERT_TRUE(t.SetSize(n));
        ASSERT_TRUE(t.SetWindow(c.kind, true, 0.0));
        std::vector<float> frame(input.begin(), input.end());
        const double overall = t.PowerSpectrum(frame.data());
        const std::vector<double>& lines = ref.at(c.name);
        double peak = 0.0, expectedOverall = 2.0 * lines[0];
        for (double v : lines) peak = std::max(peak, v);
        for (int k = 1; k <= static_cast<int>(n * 0.390625); ++k) expectedOverall += lines[k];
        // Stops below n/2 because PowerSpectrum scales that line by 4 and the fixture does not;
        // line n/2 is checked through PowerSpectrumFull instead.
        for (int k = 0; k < n / 2; ++k)
            EXPECT_NEAR(frame[k], lines[k], 2e-6 * peak) << c.name << " line " << k;
        EXPECT_NEAR(overall, expectedOverall * c.correction, 1e-6 * expectedOverall) << c.name;

        std::vector<float> full(n / 2 + 1);
        // The temporary vector lives until the end of this full expression, so its pointer stays
        // valid during the call.
        t.PowerSpectrumFull(full.data(), std::vector<float>(input.begin(), input.end()).data());
        EXPECT_NEAR(full[n / 2], lines[n / 2], 2e-6 * peak) << c.name;
        EXPECT_EQ(full[7], frame[7]) << c.name;
    }
}

TEST(FftTransformTest, ConstantAndSinusoidKeepTheirPower) {
    CFftTransform t;
    ASSERT_TRUE(t.SetWindow(0, true, 0.0));
    std::vector<float> constant(1024, 0.75f);
    EXPECT_DOUBLE_EQ(t.PowerSpectrum(constant.data()), 2.0 * 0.75 * 0.75);
    EXPECT_DOUBLE_EQ(constant[0], 0.75 * 0.75);
    for (int k = 1; k < 1024; ++k) ASSERT_NEAR(constant[k], 0.0, 1e-20) << k;

    const double A = 1.5;
    for (int kind : {0, 1}) {
        ASSERT_TRUE(t.SetWindow(kind, true, 0.0));
        std::vector<float> x = Sine(1024, A, 100);
        const double overall = t.PowerSpectrum(x.data());
        EXPECT_NEAR(x[100], A * A, 1e-5) << kind;
        EXPECT_NEAR(overall, A * A, 1e-5) << kind;
        if (kind == 1) {
            EXPECT_NEAR(x[99], A * A / 4, 1e-5);
            EXPECT_NEAR(x[101], A * A / 4, 1e-5);
        }
    }
}

TEST(FftTransformTest, OverallEndsAtTheLastAnalysedLine) {
    CFftTransform t;
    ASSERT_TRUE(t.SetWindow(0, true, 0.0));
    std::vector<float> inside = Sine(1024, 1.0, 400), outside = Sine(1024, 1.0, 401);
    EXPECT_NEAR(t.PowerSpectrum(inside.data()), 1.0, 1e-6);
    EXPECT_NEAR(t.PowerSpectrum(outside.data()), 0.0, 1e-6);
}

TEST(FftTransformTest, WindowIsBuiltOnlyWhenItChanges) {
    CFftTransform t;
    // Builds are counted from here, so those made during construction do not matter.
    const int built = t.GetWindowBuildCount();
    EXPECT_TRUE(t.SetWindow(1, false, 7.0));  // already Hanning: nothing, whatever the parameter
    EXPECT_EQ(t.GetWindowBuildCount(), built);
    EXPECT_TRUE(t.SetWindow(3, false, 0.5));
    EXPECT_TRUE(t.SetWindow(3, false, 0.5));
    EXPECT_EQ(t.GetWindowBuildCount(), built + 1);
    EXPECT_FLOAT_EQ(t.GetWindow()[1023], 0.5f);  // the exponential window ends at its parameter
    EXPECT_TRUE(t.SetWindow(3, false, 0.25));
    EXPECT_EQ(t.GetWindowBuildCount(), built + 2);
    EXPECT_TRUE(t.SetSize(1024));  // unchanged size: not even a window rebuild
    EXPECT_EQ(t.GetWindowBuildCount(), built + 2);
    EXPECT_TRUE(t.SetSize(512));  // a new size re-applies the kind with parameter 0
    EXPECT_EQ(t.GetWindowBuildCount(), built + 3);
    EXPECT_EQ(t.GetWindowParam(), 0.0);

    // A refused kind leaves the current one in place.
    EXPECT_FALSE(t.SetWindow(5, true, 0.0));
    EXPECT_FALSE(t.SetWindow(-1, true, 0.0));
    EXPECT_EQ(t.GetWindowKind(), 3);
}

TEST(FftTransformTest, BadSizesAreRefused) {
    CFftTransform t(1024);
    EXPECT_EQ(t.GetCapacity(), 32768);
    // A size must be a power of two from 4 up to the capacity, which stays 32768 although the
    // object was made for 1024. 2 is a power of two but too small, and 65536 is too large; both
    // ends of the range are accepted below.
    for (int n : {0, -4, 2, 3, 1000, 65536, 1 << 30}) {
        EXPECT_FALSE(t.SetSize(n)) << n;
        EXPECT_EQ(t.GetSize(), 1024);
    }
    EXPECT_TRUE(t.SetSize(4));
    EXPECT_TRUE(t.SetSize(32768));
}

// With the impulse at index 0, one input term reaches each output, so a flat 1.0 shows that this
// transform applies no 1/N.
TEST(FftTransformTest, CentredTransformOfAnImpulseIsFlat) {
    CFftTransform t;
    std::vector<CComplex> in(1024), out(1024);
    in[0] = {1.0, 0.0};
    t.TransformCentred(out.data(), in.data());
    for (const CComplex& c : out) {
        ASSERT_DOUBLE_EQ(c.re, 1.0);
        ASSERT_DOUBLE_EQ(c.im, 0.0);
    }
}

TEST(FftTransformTest, WindowBuilders) {
    std::vector<double> w(9, -1.0);
    MakeGaussianWindow(9, w.data(), 0.25f);  // odd: the last point stays unwritten
    EXPECT_EQ(w[8], -1.0);
    for (int j = 0; j < 4; ++j) {
        // The window is built in pairs outward from the middle, half a step off centre, with
        // distances divided by n = 9. For j = 0 this is exp(-(0.0556 / 0.25)^2), about 0.952, in
        // both w[4] and w[3].
        const double expected = std::exp(-std::pow(((j + 0.5) / 9) / 0.25, 2));
        EXPECT_DOUBLE_EQ(w[4 + j], expected);
        EXPECT_DOUBLE_EQ(w[3 - j], expected);
    }
    std::vector<double> h(8);
    MakeHanningWindow(8, h.data());  // periodic: divides by n
    EXPECT_DOUBLE_EQ(h[0], 0.0);
    EXPECT_DOUBLE_EQ(h[4], 1.0);
    MakeExponentialWindow(8, h.data(), 0.1f);
    EXPECT_DOUBLE_EQ(h[0], 1.0);
    // 0.1f widened to double is not quite 0.1, hence a tolerance instead of equality.
    EXPECT_NEAR(h[7], 0.1, 1e-7);
    std::vector<double> untouched(2, 5.0);
    // A length of zero or less must write nothing.
    MakeHanningWindow(0, untouched.data());
    MakeFlatTopWindow(-3, untouched.data());
    MakeExponentialWindow(0, untouched.data(), 0.5f);
    EXPECT_EQ(untouched[0], 5.0);
}

TEST(ComplexTest, Arithmetic) {
    const CComplex a{3.0, 4.0}, b{1.0, -2.0};
    // The product is 11 - 2i, and dividing it by b must give a back.
    const CComplex q = ComplexDivide(ComplexMultiply(a, b), b);
    EXPECT_DOUBLE_EQ(q.re, 3.0);
    EXPECT_DOUBLE_EQ(q.im, 4.0);
    EXPECT_DOUBLE_EQ(ComplexAbs(a), 5.0);
    EXPECT_DOUBLE_EQ(ComplexNorm(a), 25.0);
    EXPECT_DOUBLE_EQ(ComplexArg({0.0, 1.0}), kPi / 2);
    CComplex c = a;
    // These two checks build on each other: c becomes 4 + 2i, then 2 + i after the division.
    EXPECT_DOUBLE_EQ(c.AddAssign(b).re, 4.0);
    EXPECT_DOUBLE_EQ(c.DivideAssignReal(2.0).im, 1.0);
    EXPECT_DOUBLE_EQ(ComplexConjugate(a).im, -4.0);
}

}  // namespace
