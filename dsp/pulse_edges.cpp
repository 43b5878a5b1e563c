/*
 * Turns a sampled tacho signal into pulse times and rates in stages: samples become 0/1 levels,
 * level changes become an edge mask, marked samples become times, and intervals become rates. The
 * stages share no state; each takes the array the one before it produced. The time functions count
 * any non-zero mask byte as a pulse, which fits masks made with polarity 0. Smoothing works on
 * whole sample indices and divides by the rate only at the end.
 */
#include "dsp/pulse_edges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int MakeLevelMask(std::vector<std::uint8_t>* out, float threshold, int n, const float data[]) {
    if (out == nullptr) return -1;
    out->clear();
    if (n > 0 && data == nullptr) return -1;
    out->resize(std::max(n, 0));
    // A NaN sample compares false and so counts as level 0.
    for (int i = 0; i < n; ++i) (*out)[i] = data[i] >= threshold ? 1 : 0;
    return n;
}

int MarkPulseEdges(std::vector<std::uint8_t>* out, int edge, int polarity, int n,
                   const std::uint8_t levels[]) {
    if (out == nullptr) return -1;
    out->clear();
    if ((edge != 0 && edge != 1) || (n > 0 && levels == nullptr)) return -1;
    const std::uint8_t p = polarity != 0 ? 1 : 0;
    // Only edges are overwritten below, so sample 0, which has no predecessor, keeps p. Levels 0 0
    // 1 1 0 with polarity 0 give 0 0 1 0 0 for edge 0 and 0 0 0 0 1 for edge 1.
    out->assign(std::max(n, 0), p);
    for (int i = 1; i < n; ++i) {
        const bool rising = levels[i] != 0 && levels[i - 1] == 0;
        const bool falling = levels[i] == 0 && levels[i - 1] != 0;
        if (edge == 0 ? rising : falling) (*out)[i] = !p;
    }
    return n;
}

int MakeEdgeMaskFromSignal(std::vector<std::uint8_t>* out, float threshold, int edge, int polarity, int n,
                           const float data[]) {
    // Cleared here because a failure of MakeLevelMask returns before MarkPulseEdges would empty
    // the output.
    if (out != nullptr) out->clear();
    std::vector<std::uint8_t> levels;
    if (MakeLevelMask(&levels, threshold, n, data) < 0) return -1;
    return MarkPulseEdges(out, edge, polarity, n, levels.data());
}

int PulseTimesFromMask(std::vector<double>* out, float pulsesPerTurn, float rate, int n,
                       const std::uint8_t mask[]) {
    if (out == nullptr) return -1;
    out->clear();
    // The negated comparisons also refuse NaN. A valid mask without marks is no error: it returns
    // 0.
    if (!(pulsesPerTurn > 0.0f) || !(rate > 0.0f) || n < 1 || mask == nullptr) return -1;
    for (int i = 0; i < n; ++i)
        if (mask[i] != 0) out->push_back(i / static_cast<double>(rate));
    return static_cast<int>(out->size());
}

// The caller must keep centre[−floor(w)] to centre[floor(w)] readable. For w = 1.5 the weights are
// 1.5, 2.5, 1.5.
double TriangularAverage(double w, const std::int32_t* centre) {
    const int reach = w >= 0.0 ? static_cast<int>(std::floor(w)) : 0;
    double sum = 0.0, weights = 0.0;
    for (int k = -reach; k <= reach; ++k) {
        const double weight = w + 1.0 - std::abs(k);
        sum += centre[k] * weight;
        weights += weight;
    }
    return sum / weights;
}

int SmoothPulseTimes(std::vector<double>* out, float pulsesPerTurn, float rate, int n,
                     const std::uint8_t mask[], int halfWidth) {
    if (out == nullptr) return -1;
    out->clear();
    if (!(pulsesPerTurn > 0.0f) || !(rate > 0.0f) || n < 1 || mask == nullptr || halfWidth < 0) return -1;
    std::vector<std::int32_t> idx;
    for (int i = 0; i < n; ++i)
        if (mask[i] != 0) idx.push_back(i);
    const double P = std::max(static_cast<double>(pulsesPerTurn), 1.0);
    const int K = halfWidth;
    const int m = static_cast<int>(idx.size());
    const int p = static_cast<int>(P);
    // The last condition guarantees firstComputed <= lastComputed and keeps per[i ± p + j] inside
    // the table: P = 1 and K = 2 need 7 pulses, and then only pulse 3 gets a width of its own.
    if (m < 2 || 3.0 * P > m - 1 || m <= 2 * K + 2 * p) return -1;

    // Local period in samples per pulse over one turn, one-sided at both ends.
    std::vector<double> per(m);
    int i = 0;
    for (; i < P; ++i) per[i] = static_cast<double>(idx[p + i] - idx[0]) / (p + i);
    for (; i < m - P; ++i) per[i] = static_cast<double>(idx[i + p] - idx[i - p]) / (2 * p);
    for (; i < m; ++i) per[i] = static_cast<double>(idx[m - 1] - idx[i - p]) / (m - 1 - (i - p));

    // Averaging width from the change of the period over a turn.
    std::vector<double> width(m, 0.0);
    const int firstComputed = p + K;
    const int lastComputed = m - p - K - 1;
    double weightSum = 0.0;
    // The triangular weights add up to (K + 1)²: 1 + 2 + 3 + 2 + 1 = 9 for K = 2.
    for (int j = -K; j <= K; ++j) weightSum += K - std::abs(j) + 1;
    const double floorP = std::floor(P);
    // For whole P the two-sided periods are multiples of 1/(2P), so one such step at the smallest
    // weight gives exactly this d. As a lower limit it bounds the width.
    const double dMin = 1.0 / (4.0 * P * P * (K + 1.0) * (K + 1.0));
    // d is the mean change of the period per pulse. With P = 2, K = 0 and periods of 10 and 12
    // samples, d = 2 / 2 · 0.5 = 0.5 and the width is log2(1 + 1 / (2 · 0.25)) ≈ 1.58.
    for (i = firstComputed; i <= lastComputed; ++i) {
        double d = 0.0;
        for (int j = -K; j <= K; ++j)
            d += (K - std::abs(j) + 1) * std::abs(per[i + p + j] - per[i - p + j]) / floorP * 0.5;
        d /= weightSum;
        if (d == 0.0) {
            width[i] = 2.0 * P;
        } else {
            d = std::max(d, dMin);
            width[i] = std::log2(1.0 + 1.0 / (P * d * d));
        }
    }
    for (i = 0; i < firstComputed; ++i) width[i] = width[firstComputed];
    for (i = lastComputed + 1; i < m; ++i) width[i] = width[i - 1];

    out->resize(m);
    // The width is cut to the distance from the nearer end so that the average stays inside idx;
    // the first and last pulse therefore keep their unsmoothed times.
    for (i = 0; i < m; ++i) {
        double h = width[i];
        if (i <= h || m - 1 - i < h) h = std::min(i, m - 1 - i);
        (*out)[i] = TriangularAverage(h, &idx[i]) / rate;
    }
    return m;
}

int FittingSmoothingHalfWidth(float pulsesPerTurn, int m, int halfWidth) {
    const int p = static_cast<int>(std::max(static_cast<double>(pulsesPerTurn), 1.0));
    // P = 2 and m = 12 leave room 7, hence K = 3. The separate condition 3P <= m − 1 is not tested
    // here, so SmoothPulseTimes can still refuse the result.
    const int room = m - 2 * p - 1;  // 2·K at most
    return room < 0 ? halfWidth : std::min(halfWidth, room / 2);
}

int PulseIntervalsToRates(std::vector<float>* out, float scale, int n, const double t[]) {
    if (out == nullptr) return -1;
    out->clear();
    if (t == nullptr || n < 2 || !(scale > 0.0f)) return -1;
    out->resize(n);
    // Times 0, 0.5, 0.75 with scale 2 give rates 1, 1, 2. Equal neighbouring times give infinity.
    for (int i = 1; i < n; ++i) (*out)[i] = static_cast<float>(1.0 / ((t[i] - t[i - 1]) * scale));
    (*out)[0] = (*out)[1];
    return n;
}
