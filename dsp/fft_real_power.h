// Power lines, bins and the Hermitian inverse of a real frame of N points through a transform of
// half the length: the even and odd samples become the real and imaginary parts of N/2 complex
// values, these are transformed radix 4 on split arrays by the self-sorting (Stockham) scheme,
// which needs no bit reversal and reads and writes every stage in runs, and one pass in double
// with twiddles from the same sine table separates the N-point spectrum. The power lines
// transform in double; the bins and the Hermitian transform, which the cross-channel spectra and
// correlations take two and one of a frame, in single precision, which halves the bytes each
// stage moves. All agree with the N-point transform to float precision, not bit for bit. Works on
// the caller's arrays only; any thread.
#pragma once

#include <cstdint>

#include "dsp/complex.h"

// T is the precision of the half-length transform.
template <typename T>
struct RealHalfFrame {
    int n;                    // N: a power of two, at least 4
    const float* in;          // N samples
    const T* window;          // N window values, or nullptr for none
    T gain;                   // multiplies every (windowed) sample
    const double* sineTable;  // the sine table of N points
    const T* twiddles;        // BuildHalfTwiddles for the same N
    T* re;                    // working arrays of N/2 values each
    T* im;
    T* spareRe;  // N/2 more each (the stages alternate)
    T* spareIm;
};
using RealPowerFrame = RealHalfFrame<double>;
using RealSingleFrame = RealHalfFrame<float>;

// Of the windowed frame's transform X, divided by N: dc = |X0|², nyquist = |X(N/2)|² and band,
// the sum of 4|Xk|² over k = 1 .. lastLine, formed from the double values.
struct RealPowerSums {
    double dc;
    double nyquist;
    double band;
};

// Writes lines[k] = 4|Xk|² for 0 < k < N/2 (lines[0] and lines[N/2] stay as they are) and
// returns the sums above; lastLine lies in [N/4, N/2). lines may be frame.in: every sample is
// read before the first line is written.
RealPowerSums RealPowerLines(const RealPowerFrame& frame, int lastLine, float lines[]);

// Bins 0 .. N/2 of the windowed frame's transform divided by N (the first half of the N-point
// transform, to float precision). The imaginary parts of bins 0 and N/2 are 0.
void RealSpectrumBins(const RealSingleFrame& frame, CComplex bins[]);

// The unscaled forward transform of the Hermitian spectrum whose bins 0 .. N/2 are given (the
// upper half mirrors them), which is real, into out with its halves swapped: index N/2 holds
// index 0. frame.in, window and gain are not used.
void CentredHermitianTransform(const RealSingleFrame& frame, const CComplex bins[], float out[]);

// The twiddles of the half-length transform's radix-4 stages, copied from the sine table of n
// points so that each stage reads them in order: n values at most.
void BuildHalfTwiddles(int n, const double sineTable[], double twiddles[]);
void BuildHalfTwiddles(int n, const double sineTable[], float twiddles[]);
