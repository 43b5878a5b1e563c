/*
 * Holds the newest samples of a stream and their squares in two parallel rings and derives the RMS
 * from the squares. Init must come first; Push then writes the samples and refreshes the sum and
 * the count, which are all that GetRms reads.
 */
#include "dsp/moving_rms.h"

#include <algorithm>
#include <cmath>
#include <new>

void CMovingRms::Init(int newCapacity) {
    Free();
    capacity = 0;
    writeIndex = fillCount = count = 0;
    sumOfSquares = 0.0;
    if (newCapacity < 1) return;
    std::unique_ptr<float[]> v(new (std::nothrow) float[newCapacity]());
    std::unique_ptr<float[]> s(new (std::nothrow) float[newCapacity]);
    if (!v || !s) return;
    std::fill(s.get(), s.get() + newCapacity, -1.0f);
    values = std::move(v);
    squares = std::move(s);
    capacity = newCapacity;
}

void CMovingRms::Push(const float* samples, int k) {
    if (k < 1 || capacity < 1 || !values) return;
    auto store = [this](int slot, float x) {
        values[slot] = x;
        squares[slot] = static_cast<float>(static_cast<double>(x) * x);
    };
    if (k >= capacity) {
        const float* newest = samples + (k - capacity);
        for (int slot = 0; slot < capacity; ++slot) store(slot, newest[slot]);
        writeIndex = 0;
        fillCount = capacity;
    } else {
        // With 4 slots, 3 of them filled and the index at 3, pushing 2 samples writes slots 3 and
        // 0 and leaves the index at 1 and the ring full.
        int slot = writeIndex;
        for (int i = 0; i < k; ++i) {
            store(slot, samples[i]);
            if (++slot == capacity) slot = 0;
        }
        fillCount = std::min(fillCount + k, capacity);
        writeIndex = slot;
    }
    // Summing afresh on each push keeps rounding errors from piling up, at a cost that grows with
    // the capacity.
    double sum = 0.0;
    for (int slot = 0; slot < capacity; ++slot) {
        if (squares[slot] >= 0.0f) sum += squares[slot];
    }
    sumOfSquares = sum;
    count = fillCount;
}

double CMovingRms::GetRms() const {
    return count != 0 ? std::sqrt(sumOfSquares / count) : 0.0;
}

void CMovingRms::Free() {
    values.reset();
    squares.reset();
}

void CMovingRms::Clear() {
    Free();
    capacity = writeIndex = fillCount = count = 0;
    sumOfSquares = 0.0;
}
