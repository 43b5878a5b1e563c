// Spectral quantities of float frames for the analysis graphs: one-frame and averaged cross
// spectra, transfer functions, coherence, auto- and cross-correlation, band power and order
// spectra for tracking. Holds the frame, window, line, weighting and averaging settings and
// embeds one CFftTransform with two complex work buffers; the transform is resized and the
// window rebuilt lazily, at the first computation after a setting changed.
// Owns its transform, buffers and band table. One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/complex.h"
#include "dsp/fft_transform.h"
#include "dsp/spectrum_level.h"

#pragma pack(push, 1)
struct AveragingParams {
    std::uint8_t enabled;  // 0 off
    std::int32_t mode;     // 0 arithmetic mean (the only mode the order spectrum averages in)
    std::int32_t count;    // frames to average
    bool operator==(const AveragingParams&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(AveragingParams) == 9);

// out[k] = conj(a[k]) × b[k]; out may be a or b.
void ConjugateMultiply(CComplex out[], int count, const CComplex a[], const CComplex b[]);
// out[k] = a[k] / b[k] as ComplexDivide gives it, bit for bit, and 0 where |b[k]|² is 0; out may
// be a or b.
void SafeDivideBins(CComplex out[], int count, const CComplex a[], const CComplex b[]);
// The routines below give the bits of the plain loop they describe (no fused multiply-adds).
// out[k] = in[k] × factor; out may be in.
void ScaleBins(CComplex out[], int count, const CComplex in[], double factor);
// A running sum over kept frames: sum[k] += added[k], or with `replacing` sum[k] − kept[k] +
// added[k]; then kept[k] = added[k]. The three arrays are apart.
void AddToRunningSum(CComplex sum[], CComplex kept[], const CComplex added[], int count, bool replacing);
// The coherence |cross|² / |input·response| of each bin, 0 where that product is 0.
void CoherenceOfBins(float out[], int count, const CComplex cross[], const CComplex input[],
                     const CComplex response[]);

class CFftEngine {
public:
    CFftEngine();
    ~CFftEngine();
    CFftEngine(const CFftEngine&) = delete;
    CFftEngine& operator=(const CFftEngine&) = delete;

    // Settings; none of them computes.
    // −1, with nothing changed, for a size that is not a power of two from 4 to 32768 or an
    // overlap that would not advance the frame; else the output count.
    int SetFrame(int frameSize, float overlapPercent);
    int UpdateOutputCount();
    void SetLineMode(int mode) { lineMode = mode; }
    // False, with nothing changed, for a kind outside 0 .. 4.
    bool SetWindow(int kind, float p1, float p2, float p3);
    void SetWeighting(int value) { weighting = value; }
    void SetLineRange(int first, int last, bool limit);
    void SetAveraging(AveragingParams params) { averaging = params; }
    // −1 unless resolution > 0, maxOrder > 0 and width is odd and positive; else the number
    // of order lines.
    int SetOrderAnalysis(int resolution, float maxOrder, int width, int unused = 0);
    // N = trunc(resolution × maxOrder × 2.56); −1, with nothing changed, when that is not a
    // valid frame size. Else the number of order lines.
    int SetOrderFrame(int resolution, float maxOrder);
    // −1, with the table kept, for a non-positive band count or frequency or fHigh below
    // fLow; else the band count.
    int SetOctaveBands(int bandsPerOctave, float fLow, float fHigh);

    void Prepare();

    // Computations on frames of N floats (n samples where given). Outputs hold N values.
    void ToMagnitudePhase(float magnitude[], float phase[], const CComplex X[]) const;
    double TransformWithBandPower(CComplex out[], const float x[]);
    void CrossSpectrum(CComplex out[], const float x[], const float y[]);
    // Its bins 0 .. N/2 alone (the rest would mirror them).
    void CrossHalves(CComplex out[], const float x[], const float y[]);
    // CrossSpectrum(x, y), CrossSpectrum(x, x) and CrossSpectrum(y, y) with each frame
    // transformed once; autoY may be null.
    void CrossAndAutoSpectra(CComplex cross[], CComplex autoX[], CComplex autoY[], const float x[],
                             const float y[]);
    // The same, bins 0 .. N/2 of each only (the rest would mirror them).
    void CrossAndAutoHalves(CComplex cross[], CComplex autoX[], CComplex autoY[], const float x[],
                            const float y[]);
    void NormalizedCrossSpectrum(CComplex out[], const float x[], const float y[]);
    void AveragedCrossSpectrum(CComplex out[], int n, const float x[], const float y[], int mode, int count);
    // Bins where the denominator is zero give 0 in the transfer functions and coherences.
    void TransferFunction(CComplex out[], const float x[], const float y[]);
    void AveragedTransferFunction(CComplex out[], int n, const float x[], const float y[], int mode,
                                  int count);
    void Coherence(float out[], const float x[], const float y[]);
    void AveragedCoherence(float out[], int n, const float x[], const float y[], int mode, int count);
    // Lag 0 at index N/2. A frame without variance correlates to zeros.
    void CrossCorrelation(float out[], const float x[], const float y[]);
    void AutoCorrelation(float out[], const float x[]) { CrossCorrelation(out, x, x); }
    void AveragedCrossCorrelation(float out[], int n, const float x[], const float y[], int mode, int count);
    void AveragedAutoCorrelation(float out[], int n, const float x[], int mode, int count) {
        AveragedCrossCorrelation(out, n, x, x, mode, count);
    }
    // Order lines 0 .. trunc(resolution × maxOrder) into out; returns the band power.
    float OrderSpectrum(float out[], float rotationHz, float rate, int n, const float samples[]);
    // Multiplies lines by the A (weighting 1) or C (2) weighting at k × df.
    void ApplyWeighting(float power[], int count, double df) const;

    // Samples by which the averaged operations advance the frame.
    int FrameStep() const;
    // Frames of N samples that fit into n samples at that step.
    int CountFrames(int n) const;

    std::int32_t bins = 513;
    std::int32_t lines = 401;
    std::int32_t frameSize = 1024;
    float overlap = 0.0f;
    std::int32_t lineMode = 0;
    std::int32_t outputCount = 0;
    std::int32_t weighting = 0;
    std::int32_t firstLine = -1;
    std::int32_t lastLine = -1;
    std::int32_t windowKind = kFftWindowHanning;
    float windowParams[3] = {0.0f, 0.0f, 0.0f};
    AveragingParams averaging = {0, 0, 1};
    std::int32_t firstBand = 0;
    std::int32_t lastBand = 0;
    std::int32_t bandCount = 0;
    std::vector<OctaveBand> bandTable;
    std::int32_t orderResolution = 1;
    float orderFactor = 1.0f;
    float maxOrder = 50.0f;
    std::int32_t orderWidth = 1;
    CFftTransform transform;
    std::vector<CComplex> bufferX;
    std::vector<CComplex> bufferY;
    bool sizeReady = false;
    bool windowReady = false;
    bool limitToMaxOrder = true;

protected:
    // The same after each frame lost its mean and was scaled to unit energy.
    void FrameNormalizedCrossSpectrum(const float x[], const float y[]);

private:
    // Bins 0 .. N/2 of both frames into binsX and binsY, each frame transformed once.
    void FrameSpectra(const float x[], const float y[]);
    // conj(X)·Y of the normalised frames, bins 0 .. N/2, left in binsX.
    void FrameCorrelationBins(const float x[], const float y[]);
    // Averages conj(X)·Y, |X|² and |Y|² over the frames of n samples into sumXY, sumXX and sumYY
    // (bins 0 .. N/2), two transforms a frame; mode 1 leaves the sums undivided. Returns the frames
    // taken, 0 when the mode or count takes none.
    int AverageFrameSpectra(int n, const float x[], const float y[], int mode, int count);
    void MirrorUpperHalf(float out[]) const;
    // Bins N/2 + 1 .. N − 1 of a real frames' spectrum from bins 1 .. N/2 − 1: their conjugates.
    void MirrorConjugate(CComplex out[]) const;

    std::vector<float> scratchX;
    std::vector<float> scratchY;
    // Sized with the frame, so that no computation allocates.
    std::vector<CComplex> binsX;
    std::vector<CComplex> binsY;
    std::vector<CComplex> sumXY;
    std::vector<double> sumXX;
    std::vector<double> sumYY;
};
