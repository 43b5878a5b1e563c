#include "recorder/ring_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

CRingBuffer::CRingBuffer() = default;

CRingBuffer::~CRingBuffer() = default;

std::int32_t CRingBuffer::Init(RingModuleEntry* modules, std::int32_t moduleCount, std::int32_t seconds) {
    if (moduleCount_ != 0) return -3;
    if (moduleCount < 1 || modules == nullptr) return -99;
    // A module beyond the 200-channel table would overrun the flags and the scratch table.
    for (std::int32_t m = 0; m < moduleCount; ++m) {
        if (modules[m].channelCount < 1 || modules[m].channelCount > RingModuleEntry::kMaxChannels)
            return -99;
    }

    std::int64_t channels = 0;
    std::int64_t wordsPerSecond = 0;
    std::int64_t frameWords = 0;
    for (std::int32_t m = 0; m < moduleCount; ++m) {
        RingModuleEntry& e = modules[m];
        channels += e.channelCount;
        const std::int64_t perSecond = e.rateMilliHz > 1000 ? e.rateMilliHz / 1000 : 1;
        wordsPerSecond += e.channelCount * perSecond;
        e.samplesPerFrame = 1;
        e.wordsPerFrame = e.channelCount;
        frameWords += e.channelCount;
    }
    const std::int64_t capacity = wordsPerSecond * std::max<std::int32_t>(seconds, 0);
    const std::int64_t historyLimit = wordsPerSecond * kHistorySeconds;
    if (capacity > std::numeric_limits<std::int32_t>::max() ||
        historyLimit > std::numeric_limits<std::int32_t>::max() ||
        channels > std::numeric_limits<std::int32_t>::max())
        return -2;

    plat::ZeroedArray<std::uint16_t> storage =
        plat::ZeroedArray<std::uint16_t>::Make(static_cast<std::size_t>(capacity));
    if (!storage) return -2;

    storage_ = std::move(storage);
    modules_ = std::make_unique<RingModuleEntry[]>(static_cast<std::size_t>(moduleCount));
    std::copy(modules, modules + moduleCount, modules_.get());
    moduleCount_ = moduleCount;
    channelCount_ = static_cast<std::int32_t>(channels);
    frameWords_ = static_cast<std::int32_t>(frameWords);
    historyLimit_ = static_cast<std::int32_t>(historyLimit);
    capacity_ = static_cast<std::int32_t>(capacity);
    scratch_.assign(RingModuleEntry::kMaxChannels, nullptr);
    Reset();
    return 0;
}

std::int32_t CRingBuffer::Term() {
    if (!modules_) return -4;
    modules_.reset();
    storage_.reset();
    moduleCount_ = 0;
    return 0;
}

void CRingBuffer::Reset() {
    writePos_.store(0, std::memory_order_relaxed);
    readPos_.store(0, std::memory_order_relaxed);
    historyStart_.store(0, std::memory_order_relaxed);
    historyLength_ = 0;
    wrapped_ = false;
}

const char* CRingBuffer::GetErrorText(std::int32_t code) {
    const char* text;
    switch (code) {
        case 0:
            text = "RingBuffer: no error.";
            break;
        case -1:
            text = "RingBuffer: Over Flow.";
            break;
        case -2:
            text = "RingBuffer: データが大きすぎます.";
            break;
        case -3:
            text = "RingBuffer: Term()を実行せずにInit()を実行した.";
            break;
        case -4:
            text = "RingBuffer: Init()を実行せずにTerm()を実行した.";
            break;
        case -99:
            text = "RingBuffer: May be, you are stupid.";
            break;
        default:
            text = "RingBuffer: undefined error.";
            break;
    }
    std::snprintf(statusText_, sizeof statusText_, "%s", text);
    return statusText_;
}

std::int32_t CRingBuffer::FreeWords(std::int32_t write, std::int32_t historyStart) const {
    if (historyStart > write) return historyStart - write;
    return capacity_ - write + historyStart;
}

std::int32_t CRingBuffer::UnreadWords(std::int32_t read, std::int32_t write) const {
    if (read <= write) return write - read;
    return capacity_ - read + write;
}

std::int32_t CRingBuffer::Put(const std::uint16_t* words, std::int32_t n) {
    if (moduleCount_ == 0 || n < 0) return -2;
    std::int32_t write = writePos_.load(std::memory_order_relaxed);
    const std::int32_t hist = historyStart_.load(std::memory_order_acquire);
    const std::int32_t free = FreeWords(write, hist);
    if (static_cast<double>(free) < 0.2 * static_cast<double>(capacity_)) return -1;
    // A block must leave one word free: filling the buffer to the last word would bring the
    // write position onto the history start, and the full buffer would read as empty.
    if (free < n || (n > 0 && free == n)) return -2;

    const std::int32_t first = std::min(n, capacity_ - write);
    std::memcpy(storage_.get() + write, words, static_cast<std::size_t>(first) * 2);
    write += first;
    if (write >= capacity_) {
        write -= capacity_;
        wrapped_ = true;
    }
    const std::int32_t rest = n - first;
    if (rest > 0) {
        std::memcpy(storage_.get() + write, words + first, static_cast<std::size_t>(rest) * 2);
        write += rest;
        if (write >= capacity_) {
            write -= capacity_;
            wrapped_ = true;
        }
    }
    writePos_.store(write, std::memory_order_release);
    return 0;
}

std::int32_t CRingBuffer::GetFrameCount() const {
    if (frameWords_ <= 0 || moduleCount_ == 0) return 0;
    return UnreadWords(readPos_.load(std::memory_order_relaxed), writePos_.load(std::memory_order_acquire)) /
           frameWords_;
}

void CRingBuffer::ClearCounts(SampleBlock* blocks) const {
    for (std::int32_t i = 0; i < channelCount_; ++i) blocks[i].count = 0;
}

std::int32_t CRingBuffer::DeliverFrame(std::int32_t pos, SampleBlock* blocks) {
    const std::uint16_t* data = storage_.get();
    const std::int32_t cap = capacity_;
    SampleBlock* block = blocks;
    for (std::int32_t m = 0; m < moduleCount_; ++m) {
        const RingModuleEntry& e = modules_[m];
        if (e.channelCount == 1) {
            for (std::int32_t w = 0; w < e.wordsPerFrame; ++w) {
                block->samples[block->count + w] = data[pos];
                if (++pos >= cap) pos = 0;
            }
            block->count += e.samplesPerFrame;
            ++block;
        } else if (e.channelCount == 2) {
            SampleBlock* a = block;
            SampleBlock* b = block + 1;
            for (std::int32_t s = 0; s < e.samplesPerFrame; ++s) {
                a->samples[a->count + s] = data[pos];
                if (++pos >= cap) pos = 0;
                b->samples[b->count + s] = data[pos];
                if (++pos >= cap) pos = 0;
            }
            a->count += e.samplesPerFrame;
            b->count += e.samplesPerFrame;
            block += 2;
        } else {
            std::int32_t enabled = 0;
            for (std::int32_t c = 0; c < e.channelCount; ++c) {
                if (e.channelEnabled[c] == 1) scratch_[c] = block[enabled++].samples;
            }
            for (std::int32_t s = 0; s < e.samplesPerFrame; ++s) {
                std::int32_t b = 0;
                for (std::int32_t c = 0; c < e.channelCount; ++c) {
                    if (e.channelEnabled[c] == 1) {
                        scratch_[c][block[b].count + s] = data[pos];
                        ++b;
                    }
                    if (++pos >= cap) pos = 0;
                }
            }
            for (std::int32_t b = 0; b < enabled; ++b) block[b].count += e.samplesPerFrame;
            block += enabled;
        }
    }
    return pos;
}

std::int32_t CRingBuffer::Take(SampleBlock* blocks, std::int32_t maxFrames) {
    if (moduleCount_ == 0) return 0;
    ClearCounts(blocks);
    std::int32_t read = readPos_.load(std::memory_order_relaxed);
    const std::int32_t write = writePos_.load(std::memory_order_acquire);
    std::int32_t hist = historyStart_.load(std::memory_order_relaxed);
    std::int32_t taken = 0;
    while (taken < maxFrames) {
        if (UnreadWords(read, write) < frameWords_) break;
        read = DeliverFrame(read, blocks);
        if (historyLength_ < historyLimit_) {
            historyLength_ += frameWords_;
        } else {
            hist += frameWords_;
            if (hist >= capacity_) hist -= capacity_;
        }
        ++taken;
    }
    readPos_.store(read, std::memory_order_relaxed);
    historyStart_.store(hist, std::memory_order_release);
    return taken;
}

std::int32_t CRingBuffer::Get(SampleBlock* blocks, std::int32_t maxFrames, std::int32_t framesBack) {
    if (framesBack < 1) return -99;
    if (moduleCount_ == 0) return 0;
    ClearCounts(blocks);
    const std::int32_t kept = historyLength_ / frameWords_;
    if (framesBack > kept) {
        // Keep the window's end where the caller put it: drop the frames no longer kept from
        // its front rather than shifting the window forward.
        maxFrames -= framesBack - kept;
        framesBack = kept;
    }
    if (maxFrames <= 0 || framesBack <= 0) return 0;

    const std::int32_t read = readPos_.load(std::memory_order_relaxed);
    std::int32_t start = read - framesBack * frameWords_;
    if (start < 0) start = wrapped_ ? start + capacity_ : 0;
    std::int32_t copied = 0;
    while (copied < maxFrames) {
        if (UnreadWords(start, read) < frameWords_) break;
        start = DeliverFrame(start, blocks);
        ++copied;
    }
    return copied;
}

std::int32_t CRingBuffer::GetUsagePercent() const {
    const std::int32_t cap = capacity_;
    if (cap <= 0 || moduleCount_ == 0) return 0;
    const std::int32_t used = cap - FreeWords(writePos_.load(std::memory_order_relaxed),
                                              historyStart_.load(std::memory_order_relaxed));
    return static_cast<std::int32_t>(static_cast<double>(used) / (0.8 * cap) * 100.0);
}
