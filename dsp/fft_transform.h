// The discrete Fourier transform of every spectrum in the program: radix-2, in place, with a
// sine table built by recurrence (its last bits fix those of every complex transform), a
// bit-reversal table, a window applied to real frames and conversion to one-sided power lines.
// Power lines of real frames come from a transform of half the length with the same tables,
// which halves their cost; they agree with the N-point transform's to float precision. The
// real-frame bins and the Hermitian transform back, which the cross-channel spectra and
// correlations run, use the same half-length scheme in single precision.
// The object owns its arrays, sized once for its capacity so that a size change never
// allocates. One thread at a time (the transforms share working arrays); not copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/complex.h"
#include "dsp/fft_real_power.h"

// Window kinds as the graph settings store them.
enum FftWindowKind : std::int32_t {
    kFftWindowRectangular = 0,
    kFftWindowHanning = 1,
    kFftWindowFlatTop = 2,
    kFftWindowExponential = 3,
    kFftWindowGaussian = 4,
};

// Gain that multiplies every windowed sample (restores the window's coherent gain);
// 0.0 for a kind outside 0 .. 4.
double FftWindowGain(int kind);
// Correction that brings a sum of power lines of a windowed frame to the signal's power:
// 2/3 for Hanning, 0.2652346466811191 for flat-top, 1.0 for every other kind.
double FftPowerCorrection(int kind);

// Window builders: n points into w; nothing is written for n <= 0.
void MakeHanningWindow(int n, double w[]);
void MakeFlatTopWindow(int n, double w[]);
void MakeExponentialWindow(int n, double w[], float p);
void MakeGaussianWindow(int n, double w[], float p);

class CFftTransform {
public:
    static constexpr int kMinCapacity = 32768;

    explicit CFftTransform(int capacity = kMinCapacity);
    ~CFftTransform();
    CFftTransform(const CFftTransform&) = delete;
    CFftTransform& operator=(const CFftTransform&) = delete;

    // True for a power of two from 4 up to the capacity.
    bool IsValidSize(int n) const;
    // Changes N and rebuilds the tables, then re-applies the current window kind with
    // parameter 0 (kinds 3 and 4 must set their window again). Nothing when n is the current
    // size. A size that is not valid is refused (false) and the object stays as it was.
    bool SetSize(int n, bool keepTables = false);
    // Sets the window; without force an unchanged kind returns at once, except kinds 3 and
    // 4 whose parameter changed. The two trailing parameters are accepted and ignored.
    // False, with nothing changed, for a kind outside 0 .. 4.
    bool SetWindow(int kind, bool force, double param, double unused1 = 0.0, double unused2 = 0.0);

    static void MakeSineTable(int n, double table[]);
    static void MakeBitReverse(int n, std::int32_t table[]);

    // In-place forward transform of N values; no window, no scaling.
    void Butterfly(CComplex data[]) const;
    // out = the windowed, gained frame of N floats, transformed and divided by N.
    void TransformFrame(CComplex out[], const float in[]) const;
    // out = transform of in (no window, no scaling) with its halves swapped: index N/2 holds
    // index 0.
    void TransformCentred(CComplex out[], const CComplex in[]) const;
    // Bins 0 .. N/2 of TransformFrame's output, through the half-length transform of a real
    // frame in single precision (equal to float precision, at a fraction of the cost).
    void RealSpectrum(CComplex out[], const float in[]) const;
    // The real parts of TransformCentred(H) for a Hermitian H given by its bins 0 .. N/2, through
    // the half-length transform in single precision: N values.
    void HermitianCentred(float out[], const CComplex bins[]) const;
    // N/2 + 1 power lines of a windowed, gained frame: |X0|², 4|Xk|², |X(N/2)|² (X divided by N).
    void PowerSpectrumFull(float out[], const float in[]) const;
    // The frame of N floats becomes its power lines (|X0|², then 4|Xk|² up to N − 1, the upper
    // half mirroring the lower); returns the overall power of lines 0 (counted twice) to
    // trunc(N × 0.390625), summed in double and corrected for the window.
    double PowerSpectrum(float frame[]);
    // PowerSpectrum's lines 0 .. N/2 of the frame `in` into lines (N/2 + 1 floats), in left as
    // it is; returns the same overall.
    double PowerLines(float lines[], const float in[]) const;

    int GetSize() const { return size; }
    int GetCapacity() const { return capacity; }
    int GetWindowKind() const { return windowKind; }
    double GetWindowParam() const { return windowParam; }
    double GetWindowGain() const { return windowGain; }
    const double* GetWindow() const { return window.get(); }
    const double* GetSineTable() const { return sineTable.get(); }
    const std::int32_t* GetBitReverse() const { return bitReverse.get(); }
    // Counts every window build; lets callers see that an unchanged setting did no work.
    int GetWindowBuildCount() const { return windowBuilds; }

private:
    // The transform runs on split real and imaginary arrays with one contiguous twiddle run
    // per stage, so the butterflies of a stage vectorise; the arithmetic of every butterfly is
    // the same as on complex values.
    void BuildTwiddles();
    void WindowIntoSplit(const float in[]) const;
    void LoadSplit(const CComplex data[]) const;
    void ButterflySplit() const;
    void LaterStages() const;  // the stages from span 4 on
    // The power lines of a real frame by the half-length transform (lines 0 and N/2 not
    // written); in may be lines.
    RealPowerSums RealPower(const float in[], float lines[]) const;
    RealPowerFrame HalfFrame(const float in[]) const;
    RealSingleFrame HalfSingleFrame(const float in[]) const;
    // After a window build: the single-precision copy follows the window, and the build counts.
    void WindowBuilt();

    std::int32_t size = 1024;
    std::int32_t capacity = kMinCapacity;
    std::int32_t windowKind = kFftWindowHanning;
    double windowParam = 0.0;
    std::unique_ptr<std::int32_t[]> bitReverse;
    std::unique_ptr<double[]> sineTable;
    std::unique_ptr<double[]> window;
    double windowGain = 2.0;
    std::unique_ptr<double[]> twiddleCos;  // stage k (1, 2, 4, …) at offset k − 1, k entries
    std::unique_ptr<double[]> twiddleSin;
    std::unique_ptr<double[]> halfTwiddles;  // the half-length transform's, for real frames
    // The working arrays, views into one block per precision: the transform's pair (N values each,
    // of which the half-length transform takes the first N/2) and the half-length transform's
    // second pair; in single precision the half-length transform's two pairs.
    std::unique_ptr<double[]> work;
    double* splitRe = nullptr;
    double* splitIm = nullptr;
    double* spareRe = nullptr;
    double* spareIm = nullptr;
    // The single-precision transform's copies of the window and twiddles, and its working arrays.
    std::unique_ptr<float[]> windowSingle;
    std::unique_ptr<float[]> halfTwiddlesSingle;
    std::unique_ptr<float[]> workSingle;
    float* singleRe = nullptr;
    float* singleIm = nullptr;
    float* singleSpareRe = nullptr;
    float* singleSpareIm = nullptr;
    int windowBuilds = 0;
};
