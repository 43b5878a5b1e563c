/*
 * Keeps interleaved 16-bit scans in one circular array, in which three positions divide the words
 * into free space, kept history and unread data. Init derives every size and the word-to-block
 * map, and must succeed before samples can flow. Put advances the write position, Take moves the
 * read position up to it, and the history start trails behind and bounds what Put may overwrite.
 * Take and Get share one delivery path, which splits frames into per-channel blocks. Positions are
 * published with release stores and picked up with acquire loads, so sample words are visible
 * before the position that covers them.
 */
#include "recorder/ring_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

CRingBuffer::CRingBuffer() = default;

CRingBuffer::~CRingBuffer() = default;

std::int32_t CRingBuffer::Init(RingModuleEntry* modules, std::int32_t moduleCount, std::int32_t seconds) {
    // The module count doubles as the initialised flag: Term zeroes it, and the data methods
    // refuse or return 0 while it is 0.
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
        // Whole samples per second, rounded down and at least 1: 2500 gives 2, and 500 gives 1.
        // Two channels at 100000 therefore need 200 words per second.
        const std::int64_t perSecond = e.rateMilliHz > 1000 ? e.rateMilliHz / 1000 : 1;
        wordsPerSecond += e.channelCount * perSecond;
        e.samplesPerFrame = 1;
        e.wordsPerFrame = e.channelCount;
        frameWords += e.channelCount;
    }
    // Computed in 64 bits so that the limits can be checked before narrowing to the 32-bit
    // positions. Negative seconds count as 0.
    const std::int64_t capacity = wordsPerSecond * std::max<std::int32_t>(seconds, 0);
    const std::int64_t historyLimit = wordsPerSecond * kHistorySeconds;
    if (capacity > std::numeric_limits<std::int32_t>::max() ||
        historyLimit > std::numeric_limits<std::int32_t>::max() ||
        channels > std::numeric_limits<std::int32_t>::max())
        return -2;

    // Allocated into a local first, so a failure leaves the object uninitialised and Init can be
    // called again; the caller's entries have already been filled in by then.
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
    // Each word of a frame goes to the next block of its module's delivered channels: every
    // channel of a module of one or two, the switched-on ones of a larger module.
    wordBlock_.clear();
    // Blocks are numbered across modules without gaps. A two-channel module followed by a
    // three-channel one with flags 1, 0, 1 gives 0, 1, 2, -1, 3.
    std::int32_t block = 0;
    for (std::int32_t m = 0; m < moduleCount; ++m) {
        const RingModuleEntry& e = modules_[m];
        for (std::int32_t c = 0; c < e.channelCount; ++c)
            wordBlock_.push_back(e.channelCount <= 2 || e.channelEnabled[c] == 1 ? block++ : -1);
    }
    Reset();
    return 0;
}

std::int32_t CRingBuffer::Term() {
    if (!modules_) return -4;
    modules_.reset();
    storage_.reset();
    // Sizes and positions keep their old values until the next Init, so this zero is what stops
    // the other methods from using the released storage.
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

// Equal positions mean an empty buffer and give the full capacity. With capacity 1000, write 900
// and history start 100, 200 words are free.
std::int32_t CRingBuffer::FreeWords(std::int32_t write, std::int32_t historyStart) const {
    if (historyStart > write) return historyStart - write;
    return capacity_ - write + historyStart;
}

// Here equal positions mean nothing is unread, so the result is 0, not the capacity.
std::int32_t CRingBuffer::UnreadWords(std::int32_t read, std::int32_t write) const {
    if (read <= write) return write - read;
    return capacity_ - read + write;
}

std::int32_t CRingBuffer::Put(const std::uint16_t* words, std::int32_t n) {
    if (moduleCount_ == 0 || n < 0) return -2;
    std::int32_t write = writePos_.load(std::memory_order_relaxed);
    const std::int32_t hist = historyStart_.load(std::memory_order_acquire);
    const std::int32_t free = FreeWords(write, hist);
    // Refuses any block, however small, once less than a fifth is free: with capacity 1000, 199
    // free words give -1, while 200 go on to the size check.
    if (static_cast<double>(free) < 0.2 * static_cast<double>(capacity_)) return -1;
    // A block must leave one word free: filling the buffer to the last word would bring the
    // write position onto the history start, and the full buffer would read as empty.
    if (free < n || (n > 0 && free == n)) return -2;

    // The block is copied in up to two pieces. With capacity 1000, write 900 and n 150, 100 words
    // fill the end, the position returns to 0 and 50 more follow.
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
    // Stored only after both copies, since a reader that sees the new position may read the words
    // at once.
    writePos_.store(write, std::memory_order_release);
    return 0;
}

std::int32_t CRingBuffer::GetFrameCount() const {
    if (frameWords_ <= 0 || moduleCount_ == 0) return 0;
    return UnreadWords(readPos_.load(std::memory_order_relaxed), writePos_.load(std::memory_order_acquire)) /
           frameWords_;
}

// Clears one count per channel, switched off or not, so the caller's array needs the full channel
// count even when fewer blocks get samples.
void CRingBuffer::ClearCounts(SampleBlock* blocks) const {
    for (std::int32_t i = 0; i < channelCount_; ++i) blocks[i].count = 0;
}

std::int32_t CRingBuffer::DeliverFrame(std::int32_t pos, SampleBlock* blocks) {
    const std::uint16_t* data = storage_.get();
    for (const std::int32_t b : wordBlock_) {
        if (b >= 0) blocks[b].samples[blocks[b].count++] = data[pos];
        // Advances for skipped words too, as they still occupy their place in the frame.
        if (++pos >= capacity_) pos = 0;
    }
    return pos;
}

// Word w of frame f lies f * frameWords_ + w words after pos, so each channel is gathered with a
// fixed stride and appended behind its block's current count.
void CRingBuffer::DeliverRun(std::int32_t pos, std::int32_t frames, SampleBlock* blocks) {
    const std::uint16_t* data = storage_.get() + pos;
    const std::size_t stride = static_cast<std::size_t>(frameWords_);
    for (std::size_t w = 0; w < wordBlock_.size(); ++w) {
        const std::int32_t b = wordBlock_[w];
        if (b < 0) continue;
        std::uint16_t* out = blocks[b].samples + blocks[b].count;
        const std::uint16_t* in = data + w;
        for (std::int32_t f = 0; f < frames; ++f) out[f] = in[static_cast<std::size_t>(f) * stride];
        blocks[b].count += frames;
    }
}

// The capacity need not be a multiple of the frame size when module rates differ. With capacity 63
// and 5-word frames, a run from 55 holds one frame; the next, at 60, crosses the end and finishes
// at position 2.
std::int32_t CRingBuffer::DeliverFrames(std::int32_t& pos, std::int32_t end, std::int32_t maxFrames,
                                        SampleBlock* blocks) {
    std::int32_t delivered = 0;
    while (delivered < maxFrames) {
        const std::int32_t whole = UnreadWords(pos, end) / frameWords_;
        if (whole < 1) break;
        // The frames before the end of the storage go channel by channel; a frame across it
        // word by word.
        const std::int32_t run = std::min({maxFrames - delivered, whole, (capacity_ - pos) / frameWords_});
        if (run < 1) {
            pos = DeliverFrame(pos, blocks);
            ++delivered;
            continue;
        }
        DeliverRun(pos, run, blocks);
        pos += run * frameWords_;
        if (pos >= capacity_) pos -= capacity_;
        delivered += run;
    }
    return delivered;
}

std::int32_t CRingBuffer::Take(SampleBlock* blocks, std::int32_t maxFrames) {
    if (moduleCount_ == 0) return 0;
    ClearCounts(blocks);
    std::int32_t read = readPos_.load(std::memory_order_relaxed);
    const std::int32_t write = writePos_.load(std::memory_order_acquire);
    std::int32_t hist = historyStart_.load(std::memory_order_relaxed);
    const std::int32_t taken = DeliverFrames(read, write, maxFrames, blocks);
    // Each taken frame either lengthens the history or, once the limit is reached, pushes its
    // start forward. With a limit of 35 and 5-word frames, the first seven lengthen it and the
    // eighth frees the oldest frame's words for Put.
    for (std::int32_t f = 0; f < taken; ++f) {
        if (historyLength_ < historyLimit_) {
            historyLength_ += frameWords_;
        } else {
            hist += frameWords_;
            if (hist >= capacity_) hist -= capacity_;
        }
    }
    readPos_.store(read, std::memory_order_relaxed);
    // Release pairs with the acquire load in Put, so words are overwritten only after the reads
    // that preceded their release.
    historyStart_.store(hist, std::memory_order_release);
    return taken;
}

std::int32_t CRingBuffer::Get(SampleBlock* blocks, std::int32_t maxFrames, std::int32_t framesBack) {
    if (framesBack < 1) return -99;
    if (moduleCount_ == 0) return 0;
    ClearCounts(blocks);
    const std::int32_t kept = historyLength_ / frameWords_;
    // With 7 frames kept, asking for 6 from 10 back becomes 3 from 7 back; both windows end at the
    // same frame.
    if (framesBack > kept) {
        // Keep the window's end where the caller put it: drop the frames no longer kept from
        // its front rather than shifting the window forward.
        maxFrames -= framesBack - kept;
        framesBack = kept;
    }
    if (maxFrames <= 0 || framesBack <= 0) return 0;

    const std::int32_t read = readPos_.load(std::memory_order_relaxed);
    std::int32_t start = read - framesBack * frameWords_;
    // A negative start lies before the storage's beginning: capacity 63, read 2 and one 5-word
    // frame back give -3, hence 60. Before the first wrap nothing valid lies there, so the start
    // is held at 0.
    if (start < 0) start = wrapped_ ? start + capacity_ : 0;
    // The read position is the end, so unread frames are never delivered, and only the local start
    // moves.
    return DeliverFrames(start, read, maxFrames, blocks);
}

std::int32_t CRingBuffer::GetUsagePercent() const {
    const std::int32_t cap = capacity_;
    if (cap <= 0 || moduleCount_ == 0) return 0;
    const std::int32_t used = cap - FreeWords(writePos_.load(std::memory_order_relaxed),
                                              historyStart_.load(std::memory_order_relaxed));
    // With capacity 1000, 400 used words show 50 and 800 show 100. A block accepted just below the
    // mark can take the result above 100.
    return static_cast<std::int32_t>(static_cast<double>(used) / (0.8 * cap) * 100.0);
}
