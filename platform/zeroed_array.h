// Zero-filled arrays for buffers that may be large and only partly used (monitor rings, channel
// samples): a large block is mapped straight from the system, whose pages read zero and are
// faulted in only when first touched, so nothing is filled by hand and untouched memory costs
// nothing. Small blocks come from the heap. Any thread; one owner at a time.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace plat {

// A block of `bytes` zeroed bytes (one byte for 0), or nullptr when it cannot be had.
void* AllocateZeroedBytes(std::size_t bytes);
// Gives back a block of AllocateZeroedBytes; bytes must be the size it was asked for.
void ReleaseZeroedBytes(void* block, std::size_t bytes);

template <class T>
class ZeroedArray {
    static_assert(std::is_trivial_v<T>, "the elements must be valid as zero bytes");

public:
    ZeroedArray() = default;
    ZeroedArray(std::nullptr_t) {}
    ~ZeroedArray() { reset(); }
    ZeroedArray(ZeroedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    ZeroedArray& operator=(ZeroedArray&& other) noexcept {
        if (this != &other) {
            reset();
            data_ = std::exchange(other.data_, nullptr);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;

    // count zeroed elements; empty (and false) when they cannot be had or the size overflows.
    static ZeroedArray Make(std::size_t count) {
        ZeroedArray a;
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) return a;
        a.data_ = static_cast<T*>(AllocateZeroedBytes(count * sizeof(T)));
        if (a.data_ != nullptr) a.count_ = count;
        return a;
    }

    void reset() {
        if (data_ != nullptr) ReleaseZeroedBytes(data_, count_ * sizeof(T));
        data_ = nullptr;
        count_ = 0;
    }
    T* get() const { return data_; }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) const { return data_[i]; }
    explicit operator bool() const { return data_ != nullptr; }
    friend bool operator==(const ZeroedArray& a, std::nullptr_t) { return a.data_ == nullptr; }

private:
    T* data_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace plat
