// Pulse channels to pulse times: level masks and edge masks of a tacho or encoder signal, the
// times of the marked samples, their refinement by a speed-adaptive triangular average, and
// rates from pulse intervals. Outputs follow the engine's rule for produced arrays: the vector
// given is emptied on entry and filled on success. Inputs are borrowed. Pure functions; any
// thread.
#pragma once

#include <cstdint>
#include <vector>

// out[i] = 1 when data[i] >= threshold, else 0; returns n (−1 for a null output or input).
int MakeLevelMask(std::vector<std::uint8_t>* out, float threshold, int n, const float data[]);
// Edge 0 marks rising edges of the levels, 1 falling ones: the mark is !p on an edge and p
// elsewhere (p = polarity ≠ 0, the first byte always p). Returns n; −1, output empty, for
// another edge value or a null output or input.
int MarkPulseEdges(std::vector<std::uint8_t>* out, int edge, int polarity, int n,
                   const std::uint8_t levels[]);
// MakeLevelMask, then MarkPulseEdges.
int MakeEdgeMaskFromSignal(std::vector<std::uint8_t>* out, float threshold, int edge, int polarity, int n,
                           const float data[]);

// Times (index / rate, s) of the marked samples; their number, or −1 for a non-positive pulse
// count or rate, n < 1 or a missing mask.
int PulseTimesFromMask(std::vector<double>* out, float pulsesPerTurn, float rate, int n,
                       const std::uint8_t mask[]);
// Pulse times refined by a triangular average over neighbouring pulses whose width follows the
// change of speed over a turn (steady speed: wide, changing speed: narrow). The number of
// pulses, or −1 when there are too few for the turn and the smoothing half-width
// (m ≥ 2, 3P ≤ m − 1 and m > 2·halfWidth + 2·trunc(P)).
int SmoothPulseTimes(std::vector<double>* out, float pulsesPerTurn, float rate, int n,
                     const std::uint8_t mask[], int halfWidth);
// The widest smoothing half-width up to halfWidth that SmoothPulseTimes accepts for m pulses
// (m > 2·K + 2·trunc(P)); halfWidth itself when not even 0 fits.
int FittingSmoothingHalfWidth(float pulsesPerTurn, int m, int halfWidth);
// Σ c[k]·(w + 1 − |k|) / Σ (w + 1 − |k|) over the integers |k| ≤ w, c[k] = centre[k].
double TriangularAverage(double w, const std::int32_t* centre);
// out[i] = 1 / ((t[i] − t[i − 1])·scale), out[0] = out[1]; returns n. −1 for n < 2 (no
// interval), scale <= 0 or a missing input or output.
int PulseIntervalsToRates(std::vector<float>* out, float scale, int n, const double t[]);
