#include "dsp/spectrum_level.h"

#include <algorithm>
#include <cmath>

#include "dsp/complex_polar.h"
#include "dsp/fft_transform.h"

// IEC 61672-1 weightings at the nominal one-third-octave frequencies, rounded to 0.1 dB.
const double AWeightingTable[68] = {
    12.5,    -63.4, 16.0,    -56.7, 20.0,    -50.5, 25.0,   -44.7, 31.5,   -39.4, 40.0,    -34.6,
    50.0,    -30.2, 63.0,    -26.2, 80.0,    -22.5, 100.0,  -19.1, 125.0,  -16.1, 160.0,   -13.4,
    200.0,   -10.9, 250.0,   -8.6,  315.0,   -6.6,  400.0,  -4.8,  500.0,  -3.2,  630.0,   -1.9,
    800.0,   -0.8,  1000.0,  0.0,   1250.0,  0.6,   1600.0, 1.0,   2000.0, 1.2,   2500.0,  1.3,
    3150.0,  1.2,   4000.0,  1.0,   5000.0,  0.5,   6300.0, -0.1,  8000.0, -1.1,  10000.0, -2.5,
    12500.0, -4.3,  16000.0, -6.6,  20000.0, -9.3,  -9.9,   0.0,
};

// Frequency and dB alternate, in rising frequency, as InterpolateTable expects. The negative
// frequency in the last pair ends the search; that pair is not a point of the curve.
const double CWeightingTable[68] = {
    12.5,   -11.2, 16.0,    -8.5, 20.0,    -6.2, 25.0,    -4.4, 31.5,    -3.0,  40.0,   -2.0, 50.0,   -1.3,
    63.0,   -0.8,  80.0,    -0.5, 100.0,   -0.3, 125.0,   -0.2, 160.0,   -0.1,  200.0,  0.0,  250.0,  0.0,
    315.0,  0.0,   400.0,   0.0,  500.0,   0.0,  630.0,   0.0,  800.0,   0.0,   1000.0, 0.0,  1250.0, 0.0,
    1600.0, -0.1,  2000.0,  -0.2, 2500.0,  -0.3, 3150.0,  -0.5, 4000.0,  -0.8,  5000.0, -1.3, 6300.0, -2.0,
    8000.0, -3.0,  10000.0, -4.4, 12500.0, -6.2, 16000.0, -8.5, 20000.0, -11.2, -9.9,   0.0,
};

namespace {

// Lines first .. last of a band sum; last < first when the range is empty.
void ClampRange(int first, int last, int count, int* from, int* to) {
    *from = std::max(first, 0);
    *to = (last >= 0 && last < count - 1) ? last : count - 1;
}

}  // namespace

double OverallPower(int windowKind, int lines, const float power[]) {
    if (lines < 1) return 0.0;
    double sum = 2.0 * power[0];
    for (int k = 1; k < lines; ++k) sum += power[k];
    return sum * FftPowerCorrection(windowKind);
}

double BandPower(int windowKind, int first, int last, int count, const float power[]) {
    int from, to;
    // A negative last, or one beyond the data, means up to the final line. A count of 0 or a first
    // beyond the data leaves to < from, and the sum is 0.
    ClampRange(first, last, count, &from, &to);
    if (to < from) return 0.0;
    double sum = 0.0;
    for (int k = from; k <= to; ++k) sum += k == 0 ? 2.0 * power[0] : power[k];
    return sum * FftPowerCorrection(windowKind);
}

double BandPowerFromComplex(int windowKind, int first, int last, int count, const CComplex X[], int N) {
    int from, to;
    ClampRange(first, last, std::min(count, N), &from, &to);
    if (to < from) return 0.0;
    const int half = N / 2;
    double sum = 0.0;
    for (int k = from; k <= to; ++k) {
        const double p = ComplexNorm(X[k]);
        // These weights equal those of ToPowerAndPhase followed by BandPower, so both routes must
        // change together.
        sum += k == 0 ? 2.0 * p : (k == half ? p : 4.0 * p);
    }
    return sum * FftPowerCorrection(windowKind);
}

double IntegrateDensityBand(int, int first, int last, int N, float rate, int count, const float density[]) {
    int from, to;
    ClampRange(first, last, count, &from, &to);
    if (to < from || N <= 0) return 0.0;
    double sum = 0.0;
    for (int k = from; k <= to; ++k) sum += k == 0 ? 2.0 * density[0] : density[k];
    // The line spacing rate / N undoes the division in PowerToDensity, so integrating its output
    // gives the same power as BandPower over the same lines, apart from float rounding.
    return static_cast<double>(rate) / N * sum;
}

double IntegrateDensity(int windowKind, int N, float rate, int count, const float density[]) {
    return IntegrateDensityBand(windowKind, -1, -1, N, rate, count, density);
}

void PowerToDensity(float out[], int windowKind, int N, float rate, int lastLine, const float power[]) {
    if (lastLine < 0 || N <= 0) return;
    const double correction = FftPowerCorrection(windowKind);
    const double df = static_cast<double>(rate) / N;
    for (int k = 0; k <= lastLine; ++k) out[k] = static_cast<float>(power[k] * correction / df);
}

void ToPowerAndPhase(float power[], float phase[], int count, const CComplex X[], int N) {
    const int half = N / 2;
    // At least one line is written even for a count of 0, so the arrays need room for it. Lines
    // above N/2 mirror the lower ones for a real signal and are left out.
    const int lines = std::max(1, std::min(count, half + 1));
    for (int k = 0; k < lines; ++k) {
        const double p = ComplexNorm(X[k]);
        power[k] = static_cast<float>((k == 0 || k == half) ? p : 4.0 * p);
        phase[k] = static_cast<float>(ComplexArg(X[k]));
    }
}

void ToCrossMagnitudeAndPhase(float magnitude[], float phase[], int N, const CComplex G[], int lines) {
    const int half = N / 2;
    const int count = lines < 0 ? half + 1 : std::min(lines, half + 1);
    if (count < 1) return;
    ComplexToPolar(magnitude, phase, count, G, 4.0);
    magnitude[0] = static_cast<float>(ComplexAbs(G[0]));
    if (count > half) magnitude[half] = static_cast<float>(ComplexAbs(G[half]));
}

double CalcOverallLevel(const float dB[], int n, double scale, int windowKind) {
    if (n < 1 || !(scale > 0.0)) return 0.0;
    // 10^(dB / 10) as a single-precision exp (the lines are floats): a converted spectrum sums
    // thousands of lines a step. The scale the powers would carry cancels in the level.
    constexpr float kTenthLn10 = 0.23025851f;
    double sum = 2.0 * std::exp(kTenthLn10 * dB[0]);
    for (int k = 1; k < n; ++k) sum += std::exp(kTenthLn10 * dB[k]);
    const double power = FftPowerCorrection(windowKind) * sum;
    // Avoids the logarithm of zero: a sum that underflows, or is NaN, reports 0 dB.
    if (!(power > 0.0)) return 0.0;
    return 10.0 * std::log10(power);
}

double InterpolateTable(const double table[], double x) {
    int pair = 0;
    return InterpolateTableFrom(table, x, &pair);
}

// Meant for rising x, where the search resumes instead of starting over. *pair is used as an index
// without a bound check, so it must be 0 or come from the same table.
double InterpolateTableFrom(const double table[], double x, int* pair) {
    if (table[0] < 0.0) return 0.0;
    if (table[2] < 0.0) return table[1];
    // The search goes on from the pair the previous x reached, unless this x lies below it.
    int i = *pair > 0 && x >= table[2 * (*pair - 1)] ? *pair : 0;
    while (table[2 * i] >= 0.0 && x >= table[2 * i]) ++i;
    *pair = i;
    // Outside the table the nearest segment is extended. In the A table 25000 Hz lies past the
    // last point, so i steps back to 20000 and the line from 16000 gives −6.6 − 2.7·9000/4000 =
    // −12.675 dB. Below the first point, i = 1 selects the first segment.
    if (table[2 * i] < 0.0) {
        i -= 1;
    } else if (i == 0) {
        i = 1;
    }
    const double x0 = table[2 * (i - 1)], y0 = table[2 * (i - 1) + 1];
    const double x1 = table[2 * i], y1 = table[2 * i + 1];
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

int FrequencyToBand(float f, int bandsPerOctave) {
    if (!(f > 0.0f) || !std::isfinite(f) || bandsPerOctave <= 0) return -1;
    // Band 0 is centred on 1000 Hz. For 2000 Hz at 3 bands per octave v ≈ 3.01, so the candidates
    // are 3 and 4.
    const double v = std::log10(f * 0.001) * bandsPerOctave * 3.3333333333333335;
    const int lo = static_cast<int>(std::floor(v));
    const int hi = static_cast<int>(std::ceil(v));
    // Nearness is judged by ratio, not by difference in Hz: 2512 / 2000 exceeds 2000 / 1995, so
    // band 3 wins. A tie goes to the lower band.
    return BandCentre(hi, bandsPerOctave) / f < f / BandCentre(lo, bandsPerOctave) ? hi : lo;
}

double BandCentre(int index, int bandsPerOctave) {
    // An octave counts as 10^0.3 ≈ 1.9953 here, so ten third-octave steps make exactly a decade.
    // FrequencyToBand inverts this formula and must keep the same base.
    return 1000.0 * std::pow(10.0, index * 0.3 / bandsPerOctave);
}

void BandEdges(float* lower, float* upper, int index, int bandsPerOctave) {
    const double centre = BandCentre(index, bandsPerOctave);
    // Half a band each way on a logarithmic scale: at 3 bands per octave the ratio is about
    // 1.1225, and band 0 runs from about 890.9 to 1122.5 Hz.
    const double ratio = std::pow(2.0, 1.0 / (2.0 * bandsPerOctave));
    *lower = static_cast<float>(centre / ratio);
    *upper = static_cast<float>(centre * ratio);
}
