/*
 * Finds local extremes of a float series from sign changes of a smoothed slope. CollectExtremes
 * walks the series, moves each hit to the true extreme nearby and lists it once, in the order
 * found. FindPeaks sorts that list by value, while FindPeakToPeak needs it unsorted, since it
 * compares neighbours.
 */
#include "dsp/peak_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

namespace {

// Reads data[i - w] to data[i + w], so the caller must keep i at least w away from both ends. The
// subtraction is done in double to keep small differences between large samples.
double SlopeAt(const float data[], int i, int w) {
    double s = 0.0;
    for (int k = 1; k <= w; ++k) s += k * (static_cast<double>(data[i + k]) - data[i - k]);
    return s;
}

// A list of at most n extremes, or null when n is not positive or memory runs out.
std::unique_ptr<PeakEntry[]> NewPeakList(int n) {
    // A request below 1 is raised to one entry, so null comes back only when the allocation fails.
    return std::unique_ptr<PeakEntry[]>(new (std::nothrow) PeakEntry[n > 0 ? n : 1]);
}

}  // namespace

int MaxIndexInWindow(const float* centre, int i, int w) {
    // Starting at the centre and replacing only on a strictly larger value gives the tie rule: 5,
    // 3, 5 with w = 1 yields offset -1. A NaN at the centre is never replaced.
    int best = 0;
    for (int off = -w; off <= w; ++off) {
        if (centre[off] > centre[best]) best = off;
    }
    return i + best;
}

int MinIndexInWindow(const float* centre, int i, int w) {
    int best = 0;
    for (int off = -w; off <= w; ++off) {
        if (centre[off] < centre[best]) best = off;
    }
    return i + best;
}

// The list has no bound of its own, so the caller must provide room. Lists of n entries suffice
// here, because the indices are distinct and lie within 0 .. n - 1.
void AddUniquePeak(PeakEntry list[], int* count, int index, float value) {
    for (int k = 0; k < *count; ++k) {
        if (list[k].index == index) return;
    }
    list[*count] = PeakEntry{index, value};
    ++*count;
}

namespace {

// Lists the extremes in the order found: a maximum where the slope turns from >= 0 to < 0 and,
// when minima are wanted too, a minimum where it turns from <= 0 to > 0. Returns their number.
int CollectExtremes(PeakEntry list[], const float data[], int n, int w, bool withMinima) {
    int count = 0;
    // Starting below zero means the first slope cannot give a maximum, but a rising start gives a
    // minimum. For 0, 1, 3, 1, 0 with w = 1 the slopes are 3, 0, -3: a minimum at index 0, then a
    // maximum at index 2.
    double previous = -1.0;
    for (int i = w; i <= n - w - 1; ++i) {
        const double s = SlopeAt(data, i, w);
        if (previous >= 0.0 && s < 0.0) {
            const int at = MaxIndexInWindow(data + i, i, w);
            AddUniquePeak(list, &count, at, data[at]);
        } else if (withMinima && previous <= 0.0 && s > 0.0) {
            const int at = MinIndexInWindow(data + i, i, w);
            AddUniquePeak(list, &count, at, data[at]);
        }
        previous = s;
    }
    return count;
}

}  // namespace

// A NaN on either side falls through to -1 in both argument orders, which is why FindPeaks
// replaces NaNs before calling this.
int ComparePeakDescending(const PeakEntry* a, const PeakEntry* b) {
    if (a->value < b->value) return 1;
    if (a->value == b->value) return 0;
    return -1;
}

int FindPeaks(int outIndex[], int maxPeaks, int halfWidth, const float data[], int n) {
    if (maxPeaks < 1) return 0;
    const int w = halfWidth;
    if (w < 1 || n <= 2 * w) return 0;
    std::unique_ptr<PeakEntry[]> list = NewPeakList(n);
    if (!list) return -1;
    const int count = CollectExtremes(list.get(), data, n, w, false);
    // ComparePeakDescending's order, with a NaN ranked lowest so the sort always sees a strict
    // weak ordering.
    std::sort(list.get(), list.get() + count, [](const PeakEntry& a, const PeakEntry& b) {
        const float low = -std::numeric_limits<float>::infinity();
        const PeakEntry x{a.index, std::isnan(a.value) ? low : a.value};
        const PeakEntry y{b.index, std::isnan(b.value) ? low : b.value};
        return ComparePeakDescending(&x, &y) < 0;
    });
    const int found = std::min(maxPeaks, count);
    for (int k = 0; k < found; ++k) outIndex[k] = list[k].index;
    return found;
}

int FindPeakToPeak(float* outSwing, int halfWidth, const float data[], int n, int* outFirstIndex,
                   int* outSecondIndex) {
    *outSwing = 0.0f;
    const int w = halfWidth;
    if (w < 1 || n <= 2 * w) return 0;
    std::unique_ptr<PeakEntry[]> list = NewPeakList(n);
    if (!list) return -1;
    const int count = CollectExtremes(list.get(), data, n, w, true);
    double best = 0.0;
    for (int k = 1; k < count; ++k) {
        const double d = std::abs(static_cast<double>(list[k - 1].value) - list[k].value);
        // The strict test keeps the earliest of equal swings, passes over NaN differences, and
        // leaves the indices unwritten when no swing exceeds 0.
        if (d > best) {
            best = d;
            *outFirstIndex = list[k - 1].index;
            *outSecondIndex = list[k].index;
        }
    }
    *outSwing = static_cast<float>(best);
    return 0;
}
