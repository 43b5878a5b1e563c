// Circular buffer of raw 16-bit samples between the recorder (device thread) and the
// measurement thread of an acquisition.
//
// The device thread appends blocks of interleaved scans with Put while it holds
// "RingAccessMutext"; the measurement thread counts, takes and re-reads whole frames with
// GetFrameCount, Take and Get while it holds "dtAccessMutext" and "RingAccessMutext". Taken
// frames stay behind the read position for five seconds, so the trigger writer can reach back
// for the pre-trigger part of a record. The buffer has no lock of its own; only
// GetUsagePercent may be called without one (display only). Init, Term and Reset run on the
// user-interface thread while no block is being put.
//
// The buffer owns its storage and its copy of the module entries.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/zeroed_array.h"

// One recorder module as the ring buffer sees it. Init fills samplesPerFrame and
// wordsPerFrame in the caller's entry before taking its copy.
struct RingModuleEntry {
    static constexpr int kMaxChannels = 200;

    std::int32_t channelCount = 0;
    // For a module of three or more channels: 1 delivers the channel's word, 0 skips it (the
    // word still takes its place in the frame).
    std::int32_t channelEnabled[kMaxChannels] = {};
    std::int32_t rateMilliHz = 0;  // sampling rate in Hz x 1000
    std::int32_t samplesPerFrame = 0;
    std::int32_t wordsPerFrame = 0;
};

// Destination of one channel's samples, owned by the caller.
struct SampleBlock {
    std::uint16_t* samples = nullptr;
    std::int32_t count = 0;  // samples written by the last Take or Get
};

class CRingBuffer {
public:
    static constexpr int kHistorySeconds = 5;

    CRingBuffer();
    ~CRingBuffer();
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // 0; -3 when already initialised; -99 for no modules or a module of no channels or more
    // than 200; -2 when the storage for `seconds` cannot be had.
    std::int32_t Init(RingModuleEntry* modules, std::int32_t moduleCount, std::int32_t seconds);
    // 0, or -4 when Init was not called.
    std::int32_t Term();
    // Empties the buffer; the sizes and the storage stay.
    void Reset();

    // The status text of a result code, in a buffer of the object (valid until the next call).
    const char* GetErrorText(std::int32_t code);

    // Appends n words: 0, -1 overflow (less than 20 % free), -2 block too large.
    std::int32_t Put(const std::uint16_t* words, std::int32_t n);
    // Whole unread frames.
    std::int32_t GetFrameCount() const;
    // Takes up to maxFrames frames into the blocks (one per delivered channel; the first
    // channel-count blocks get count 0 first). Returns the frames taken.
    std::int32_t Take(SampleBlock* blocks, std::int32_t maxFrames);
    // Re-reads up to maxFrames taken frames, starting framesBack frames before the read
    // position. A window reaching behind the kept history is clipped at its front. -99 when
    // framesBack < 1. Changes no position.
    std::int32_t Get(SampleBlock* blocks, std::int32_t maxFrames, std::int32_t framesBack);
    // Used words (unread plus kept history) against the 80 % mark, in percent. Lock-free.
    std::int32_t GetUsagePercent() const;

    // Sizes, for the data manager and tests.
    std::int32_t GetCapacity() const { return capacity_; }
    std::int32_t GetFrameWords() const { return frameWords_; }
    std::int32_t GetHistoryLimit() const { return historyLimit_; }
    std::int32_t GetChannelCount() const { return channelCount_; }
    std::int32_t GetModuleCount() const { return moduleCount_; }
    bool IsWrapped() const { return wrapped_; }
    std::int32_t GetWritePosition() const { return writePos_.load(std::memory_order_relaxed); }
    std::int32_t GetReadPosition() const { return readPos_.load(std::memory_order_relaxed); }
    std::int32_t GetHistoryStart() const { return historyStart_.load(std::memory_order_relaxed); }
    std::int32_t GetHistoryLength() const { return historyLength_; }

private:
    std::int32_t FreeWords(std::int32_t write, std::int32_t historyStart) const;
    std::int32_t UnreadWords(std::int32_t read, std::int32_t write) const;
    // Delivers the frame at `pos` to the blocks and returns the position after it.
    std::int32_t DeliverFrame(std::int32_t pos, SampleBlock* blocks);
    // Delivers `frames` frames from `pos` on, none of them across the end of the storage.
    void DeliverRun(std::int32_t pos, std::int32_t frames, SampleBlock* blocks);
    // Delivers up to maxFrames whole frames lying between pos and end, and moves pos past them;
    // the frames delivered.
    std::int32_t DeliverFrames(std::int32_t& pos, std::int32_t end, std::int32_t maxFrames,
                               SampleBlock* blocks);
    void ClearCounts(SampleBlock* blocks) const;

    // Zeroed pages mapped lazily: only what the recorder has put is ever touched. Nothing reads
    // a word before it is put, so the storage is never filled.
    plat::ZeroedArray<std::uint16_t> storage_;
    char statusText_[260] = {};
    std::unique_ptr<RingModuleEntry[]> modules_;
    std::int32_t moduleCount_ = 0;
    std::int32_t channelCount_ = 0;
    std::int32_t frameWords_ = 0;
    std::int32_t historyLimit_ = 0;
    std::int32_t capacity_ = 0;
    // The positions are read by the display without a lock.
    std::atomic<std::int32_t> writePos_{0};
    std::atomic<std::int32_t> readPos_{0};
    std::atomic<std::int32_t> historyStart_{0};
    std::int32_t historyLength_ = 0;
    bool wrapped_ = false;
    std::vector<std::int32_t> wordBlock_;  // the block each word of a frame goes to, -1 none
};
