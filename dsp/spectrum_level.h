// Levels of spectra: overall and band power with the window's power correction, power
// density and its integral, power and phase of complex spectra, the overall level in dB, the
// A and C frequency weightings with the table interpolation they use, and octave bands.
// Power lines are in the scale of CFftTransform::PowerSpectrum: line 0 is |X0|², inner lines
// 4|Xk|²; every overall or band sum counts line 0 twice.
// Free functions without state; safe on any thread.
#pragma once

#include <cstdint>

#include "dsp/complex.h"

// A value table is (x, y) pairs of doubles, x ascending and not negative, ended by a pair
// whose x is negative. The weighting tables hold 33 one-third-octave frequencies, 12.5 Hz to
// 20 kHz, with the weighting in dB, ended by (-9.9, 0.0).
extern const double AWeightingTable[68];
extern const double CWeightingTable[68];

#pragma pack(push, 1)
struct OctaveBand {
    std::int32_t index;  // 0 is the band of 1000 Hz
    float centre;
    float lower;
    float upper;
};
#pragma pack(pop)
static_assert(sizeof(OctaveBand) == 16);

// (2·p[0] + p[1] + … + p[lines − 1]) × correction; 0 for lines < 1.
double OverallPower(int windowKind, int lines, const float power[]);
// Sum over the lines first .. last clamped to 0 .. count − 1 (−1 is the open end on either
// side), line 0 twice, × correction; 0 for an empty range.
double BandPower(int windowKind, int first, int last, int count, const float power[]);
// The same from a complex spectrum of N bins: 2|X0|² for line 0, |X(N/2)|² for line N/2,
// 4|Xk|² otherwise. Lines at or beyond N are never read.
double BandPowerFromComplex(int windowKind, int first, int last, int count, const CComplex X[], int N);
// (rate / N) × the clamped sum of density lines (line 0 twice); the window kind is not used.
double IntegrateDensityBand(int windowKind, int first, int last, int N, float rate, int count,
                            const float density[]);
double IntegrateDensity(int windowKind, int N, float rate, int count, const float density[]);
// out[k] = power[k] × correction / (rate / N) for k = 0 .. lastLine; out may be power.
void PowerToDensity(float out[], int windowKind, int N, float rate, int lastLine, const float power[]);
// Power lines (|X0|², 4|Xk|², |X(N/2)|²) and phases (atan2) of lines 0 .. min(count, N/2 + 1) − 1;
// line 0 is always written.
void ToPowerAndPhase(float power[], float phase[], int count, const CComplex X[], int N);
// Magnitudes (|G0|, 4|Gk|, |G(N/2)|) and phases of the first `lines` lines of a cross spectrum
// (−1: all N/2 + 1).
void ToCrossMagnitudeAndPhase(float magnitude[], float phase[], int N, const CComplex G[], int lines = -1);
// Overall level in dB of a spectrum given in dB against scale; 0.0 when there is no line or no
// positive power.
double CalcOverallLevel(const float dB[], int n, double scale, int windowKind);
// Linear interpolation in a value table, extrapolating along the first and last segment;
// 0 for an empty table, the one y of a table of a single pair.
double InterpolateTable(const double table[], double x);
// The same value for x values that mostly ascend: `*pair` (0 at the start) keeps the table
// position between calls, so a row of rising frequencies walks the table once.
double InterpolateTableFrom(const double table[], double x, int* pair);

// Index of the band nearest to f with bandsPerOctave bands per octave (centres in the base-ten
// ratio 10^0.3 per octave). −1 for a frequency or band count that is not positive; callers
// check their arguments first, since −1 is also a band.
int FrequencyToBand(float f, int bandsPerOctave);
// 1000 × 10^(index × 0.3 / bandsPerOctave) Hz.
double BandCentre(int index, int bandsPerOctave);
// centre / 2^(1/(2·b)) and centre × 2^(1/(2·b)).
void BandEdges(float* lower, float* upper, int index, int bandsPerOctave);
