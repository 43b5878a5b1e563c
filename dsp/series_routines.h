// Routines over float sample arrays: averages, smoothing, statistics, difference, integral,
// envelopes and the plain RMS. Sums are formed in double and stored as float. Inputs are
// borrowed, outputs are the caller's arrays of n samples. Pure functions; any thread.
#pragma once

#include <cstdint>

struct EnvelopePoint {
    std::int32_t index;
    float value;
};

// Centred mean over ±⌊width/2⌋ samples, the window clipped at both ends. out and in differ.
// Nothing written for n < 1; a width below 2 copies the input.
int MovingAverage(float* out, const float* in, int n, int width);
// out[i] = in[i]/count + out[i − 1]·(1 − 1/count); out may be in. -1 for count < 2.
int ExponentialAverage(float* out, const float* in, int n, int count);
// Passes of (s[i−1] + 2·s[i] + s[i+1])/4 over the inner samples, in place after the first
// pass; the ends are copied. -1 for passes < 1; nothing written for n < 1.
int SmoothThreePoint(float* out, const float* in, int n, int passes);
// Passes that raise a sample lying below the mean of its neighbours to that mean; the frame of
// SmoothThreePoint. -1 for passes < 1; nothing written for n < 1.
int FillDips(float* out, const float* in, int n, int passes);
// First index of the largest and of the smallest value and the mean; -1, -1 and 0 for n < 1.
void FindMaxMinMean(int* maxIndex, int* minIndex, float* mean, const float* data, int n);
// out[0] = 0, out[i] = (in[i] − in[i − 1])·scale. Nothing for n < 1.
int DifferentiateSeries(float* out, const float* in, int n, double scale);
// Trapezoid integral, offset so that out[refIndex] = initial. Nothing for n < 1; -1, nothing
// written, for a refIndex outside [0, n).
int IntegrateTrapezoid(float* out, const float* in, int n, double interval, float initial, int refIndex);
// Envelope through the extremes of blocks of trunc(|blockLength|) samples (mode 1 maxima, any
// other minima); a block length below 1 copies the input.
int BlockEnvelope(float* out, const float* in, int n, double blockLength, int mode);
// Envelope through the extremes of the signal between the moments the reference comes within
// 5 % of the step of a new multiple of levelStep (direction 1 maxima, any other minima); a zero
// step copies the signal.
int EnvelopeByReference(float* out, const float* signal, const float* reference, int n, double levelStep,
                        int direction);
// √(Σ data[i]² / n) with the sum in double; 0 for n < 1.
double ComputeRms(const float* data, int n);
