// Zero-filled arrays for buffers that may be large and only partly used (monitor rings, channel
// samples): a large block is mapped straight from the system, whose pages read zero and are
// faulted in only when first touched, so nothing is filled by hand and untouched memory costs
// nothing. Small blocks come from the heap. Any thread; one owner at a time.
//
// Faulting in fresh pages is most of the cost of filling a large array, so a caller that fills
// arrays of about the same sizes over and over (a record loaded after another) keeps the blocks
// of the arrays it drops in SpareBlocks and takes its next arrays from there: their pages are
// resident already. Such an array may still hold the earlier bytes where the caller has not
// written; ClearStaleFrom zeroes them once the caller knows how far it wrote.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// A block of `bytes` zeroed bytes (one byte for 0), or nullptr when it cannot be had.
void* AllocateZeroedBytes(std::size_t bytes);
// Gives back a block of AllocateZeroedBytes; bytes must be the size it was asked for.
void ReleaseZeroedBytes(void* block, std::size_t bytes);
// Whether a block of that size is mapped from the system (and not from the heap).
bool IsMappedSize(std::size_t bytes);
// Makes bytes [from, to) of a mapped block read zero again: a run of whole pages goes back to
// the system, a few bytes are cleared by hand.
void ZeroMappedBytes(void* block, std::size_t from, std::size_t to);
// Lets the system take back the first `bytes` of a mapped block when it runs short of memory
// (they then read zero), and count them as available until then; the block stays usable.
void LetSystemReclaim(void* block, std::size_t bytes);

class SpareBlocks;

template <class T>
class ZeroedArray {
    static_assert(std::is_trivial_v<T>, "the elements must be valid as zero bytes");

public:
    ZeroedArray() = default;
    ZeroedArray(std::nullptr_t) {}
    ~ZeroedArray() { reset(); }
    ZeroedArray(ZeroedArray&& other) noexcept { TakeFrom(other); }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept {
        if (this != &other) {
            reset();
            TakeFrom(other);
        }
        return *this;
    }
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;

    // count zeroed elements; empty (and false) when they cannot be had or the size overflows.
    static ZeroedArray Make(std::size_t count) {
        ZeroedArray a;
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) return a;
        const std::size_t bytes = count * sizeof(T);
        a.data_ = static_cast<T*>(AllocateZeroedBytes(bytes));
        if (a.data_ != nullptr) {
            a.count_ = count;
            a.blockBytes_ = bytes;
        }
        return a;
    }

    // count elements in a block of `spare` when one holds them, else as Make (and when the
    // system has no block for them either, the spare ones are given back and it is asked
    // again). The first StaleBytes() bytes may hold what the block's last array left there.
    static ZeroedArray MakeFrom(SpareBlocks& spare, std::size_t count);

    // The caller has written elements [0, written): zeroes what an earlier use of the block
    // left behind them, so the array reads as if made zeroed and then written.
    void ClearStaleFrom(std::size_t written) {
        const std::size_t from = std::min(written, count_) * sizeof(T);
        if (from < staleBytes_) ZeroMappedBytes(data_, from, staleBytes_);
        staleBytes_ = 0;
    }
    std::size_t StaleBytes() const { return staleBytes_; }

    void reset() {
        if (data_ != nullptr) ReleaseZeroedBytes(data_, blockBytes_);
        data_ = nullptr;
        count_ = 0;
        blockBytes_ = 0;
        staleBytes_ = 0;
    }
    T* get() const { return data_; }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) const { return data_[i]; }
    explicit operator bool() const { return data_ != nullptr; }
    friend bool operator==(const ZeroedArray& a, std::nullptr_t) { return a.data_ == nullptr; }

private:
    friend class SpareBlocks;

    void TakeFrom(ZeroedArray& other) {
        data_ = std::exchange(other.data_, nullptr);
        count_ = std::exchange(other.count_, 0);
        blockBytes_ = std::exchange(other.blockBytes_, 0);
        staleBytes_ = std::exchange(other.staleBytes_, 0);
    }

    T* data_ = nullptr;
    std::size_t count_ = 0;
    std::size_t blockBytes_ = 0;  // as asked from the system; at least count_ elements
    std::size_t staleBytes_ = 0;  // bytes from the start that may hold an earlier array's data
};

// Mapped blocks of dropped arrays, kept for the next arrays of the same use. Their bytes are
// not zero: each keeps how far its last array reached, and beyond that it reads zero. One
// owner at a time; the blocks go back to the system with Release or the destructor.
class SpareBlocks {
public:
    SpareBlocks() = default;
    ~SpareBlocks() { Release(); }
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;

    // Keeps the block of `array` (a heap block is freed instead) and leaves the array empty.
    // With reclaimable, the system may take its pages back when it runs short of memory, so
    // a block kept for long holds no memory that another use needs.
    template <class T>
    void Keep(ZeroedArray<T>& array, bool reclaimable = false) {
        if (array.data_ == nullptr || !IsMappedSize(array.blockBytes_)) {
            array.reset();
            return;
        }
        const std::size_t used = std::max(array.count_ * sizeof(T), array.staleBytes_);
        if (reclaimable) LetSystemReclaim(array.data_, used);
        blocks_.push_back({array.data_, array.blockBytes_, used});
        array.data_ = nullptr;
        array.reset();
    }
    // Unmaps every block kept.
    void Release();
    bool empty() const { return blocks_.empty(); }
    // Bytes of the blocks kept.
    std::size_t Bytes() const;

private:
    template <class T>
    friend class ZeroedArray;

    struct Block {
        void* data = nullptr;
        std::size_t bytes = 0;  // as mapped
        std::size_t used = 0;   // bytes from the start that may not be zero
    };
    // The smallest block of at least `bytes`, with everything behind `bytes` zero again; its
    // data null when none is that large.
    Block Take(std::size_t bytes);

    std::vector<Block> blocks_;
};

template <class T>
ZeroedArray<T> ZeroedArray<T>::MakeFrom(SpareBlocks& spare, std::size_t count) {
    if (count <= static_cast<std::size_t>(-1) / sizeof(T) && IsMappedSize(count * sizeof(T))) {
        const SpareBlocks::Block block = spare.Take(count * sizeof(T));
        if (block.data != nullptr) {
            ZeroedArray a;
            a.data_ = static_cast<T*>(block.data);
            a.count_ = count;
            a.blockBytes_ = block.bytes;
            a.staleBytes_ = block.used;
            return a;
        }
    }
    ZeroedArray a = Make(count);
    if (!a && !spare.empty()) {
        spare.Release();
        a = Make(count);
    }
    return a;
}

}  // namespace plat
