// Running RMS over the newest `capacity` samples of a monitor channel. Every channel-data
// record embeds one; the data thread pushes converted blocks into it and the user-interface
// thread reads it, both under the data mutex (the object takes no lock). Owns its two rings.
#pragma once

#include <cstdint>
#include <memory>

class CMovingRms {
public:
    CMovingRms() = default;
    CMovingRms(CMovingRms&&) noexcept = default;
    CMovingRms& operator=(CMovingRms&&) noexcept = default;

    // A window of capacity samples, empty. A capacity below 1 (or rings that cannot be had)
    // leaves no window: pushes are ignored and the RMS is 0.
    void Init(int capacity);
    // Keeps the newest samples of the k given (a block of at least capacity samples keeps only
    // its last capacity) and re-sums the squares of the filled slots. Nothing for k < 1.
    void Push(const float* samples, int k);
    // √(sumOfSquares / count), or 0 while nothing was pushed.
    double GetRms() const;
    // Releases both rings; the other fields keep their values.
    void Free();
    // Back to the state of a new object. Rings still held are released, as they cannot be
    // dropped without freeing them.
    void Clear();

    int GetCapacity() const { return capacity; }
    int GetCount() const { return count; }
    int GetFillCount() const { return fillCount; }
    int GetWriteIndex() const { return writeIndex; }
    bool HasRings() const { return values != nullptr; }

private:
    std::int32_t capacity = 0;
    std::unique_ptr<float[]> values;
    std::int32_t writeIndex = 0;
    std::int32_t fillCount = 0;
    std::unique_ptr<float[]> squares;  // -1.0 marks a slot never written
    double sumOfSquares = 0.0;
    std::int32_t count = 0;
};
