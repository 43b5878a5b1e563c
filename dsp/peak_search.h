// Peak and peak-to-peak search over a float series. Extremes are found where a weighted slope
// s(i) = Σ k·(data[i + k] − data[i − k]), k = 1 .. halfWidth, changes sign, and then moved to
// the extreme value within ±halfWidth, so that noise does not give a peak at every sample.
// Pure functions; any thread.
#pragma once

#include <cstdint>

struct PeakEntry {
    std::int32_t index;
    float value;
};

// Indices of up to maxPeaks local maxima, largest value first; returns their number: 0 when
// maxPeaks < 1, halfWidth < 1 or n <= 2·halfWidth, -1 when the work list cannot be had.
int FindPeaks(int outIndex[], int maxPeaks, int halfWidth, const float data[], int n);

// The largest absolute difference between two consecutive extremes, with their indices.
// With fewer than two extremes the swing is 0 and the indices stay as they are. Returns 0, or
// -1 when the work list cannot be had.
int FindPeakToPeak(float* outSwing, int halfWidth, const float data[], int n, int* outFirstIndex,
                   int* outSecondIndex);

// i + offset of the largest value in centre[-w .. w]; the centre wins a tie with it, otherwise
// the leftmost of equal values.
int MaxIndexInWindow(const float* centre, int i, int w);
// The same for the smallest value.
int MinIndexInWindow(const float* centre, int i, int w);

// Appends {index, value} unless the index is already listed.
void AddUniquePeak(PeakEntry list[], int* count, int index, float value);

// 1 when a.value < b.value, 0 when equal, -1 otherwise: the order of FindPeaks.
int ComparePeakDescending(const PeakEntry* a, const PeakEntry* b);
