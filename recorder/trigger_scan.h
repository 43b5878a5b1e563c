// The trigger scan that the live detector (raw counts of the acquisition blocks) and the
// detector of recorded data (stored values and words) share: the ON and OFF lists are scanned
// frame by frame with "or" and "and" combination, wait counters and results, and only where the
// samples come from and how an analog sample is compared differ. A probe answers for one list:
//   int SamplesPerFrame(std::size_t i)          samples of condition i in one frame
//   Sample At(std::size_t i, std::int32_t k)     sample k of condition i in the current chunk
//   bool Passes(const TriggerCondition&, std::size_t i, Sample cur)
//   void Remember(TriggerCondition&, std::size_t i, Sample cur)
//   void Arm(TriggerCondition&, std::size_t i)   history cleared, entry 0 the chunk's first sample
//   bool CannotPass(const TriggerCondition&, std::size_t i, std::int32_t first, std::int32_t n)
//                                                true only when none of samples first .. first+n-1
//                                                can pass against the samples before it
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "recorder/trigger_detector.h"

namespace trigger_scan {

inline constexpr TriggerResult kNoResult{-1, 1000, 0};

// The history of ten samples: the one five steps before the sample under test, or the first
// one kept while fewer are.
template <typename T>
T PreviousSample(const T* history, std::int32_t count, std::int32_t index) {
    if (count >= 5) return history[index >= 4 ? index - 4 : index + 6];
    return history[0];
}

template <typename T>
void RememberSample(T* history, std::int32_t& count, std::int32_t& index, T sample) {
    index = index == 9 ? 0 : index + 1;
    history[index] = sample;
    if (count < 10) ++count;
}

template <typename T>
void ArmHistory(T* history, std::int32_t& count, std::int32_t& index, T first) {
    std::fill(history, history + 10, T{});
    history[0] = first;
    count = 1;
    index = 0;
}

// An analog test of the condition's type against a level in the samples' own unit.
template <typename T, typename L>
bool PassesLevel(std::int32_t type, T prev, T cur, L level) {
    const bool rise = prev < level && level <= cur;
    const bool fall = level < prev && cur <= level;
    switch (type) {
        case kTriggerRise:
            return rise;
        case kTriggerFall:
            return fall;
        case kTriggerBoth:
            return rise || fall;
        case kTriggerAbove:
            return level <= cur;
        case kTriggerBelow:
            return cur <= level;
        default:
            return false;
    }
}

// A digital test of one bit of the words. On a digital line a rise is the bit going from 1 to
// 0, and "at or above" is the bit at 0.
inline bool PassesBit(std::int32_t type, std::int32_t digitalBits, std::int16_t prev, std::int16_t cur) {
    const int bit = ((digitalBits % 32) + 32) % 32;
    const bool prevBit = ((static_cast<std::uint32_t>(static_cast<std::int32_t>(prev)) >> bit) & 1u) != 0;
    const bool curBit = ((static_cast<std::uint32_t>(static_cast<std::int32_t>(cur)) >> bit) & 1u) != 0;
    const bool rise = prevBit && !curBit;
    const bool fall = !prevBit && curBit;
    switch (type) {
        case kTriggerRise:
            return rise;
        case kTriggerFall:
            return fall;
        case kTriggerBoth:
            return rise || fall;
        case kTriggerAbove:
            return !curBit;
        case kTriggerBelow:
            return curBit;
        default:
            return false;
    }
}

// A frame of a condition at the list's rate in which no sample can pass (nothing is tested, or
// the probe knows no sample can): only its history moves on. Only the last ten samples stay
// in it, each in the place one by one remembering would give it.
template <typename Probe>
bool SkipFrame(TriggerCondition& c, Probe& probe, std::size_t i, std::int32_t first, std::int32_t n,
               bool untested) {
    if (n < 1 || !(untested || probe.CannotPass(c, i, first, n))) return false;
    const std::int32_t kept = std::min<std::int32_t>(n, 10);
    c.historyIndex = (c.historyIndex + (n - kept)) % 10;
    c.historyCount = std::min<std::int32_t>(10, c.historyCount + (n - kept));
    for (std::int32_t k = n - kept; k < n; ++k) probe.Remember(c, i, probe.At(i, first + k));
    return true;
}

template <typename Probe>
void ScanOr(TriggerList& list, Probe& probe, std::int32_t f, bool& fired, std::int32_t counter,
            std::int32_t wait, std::int32_t& frame, std::int32_t* positions) {
    const std::int32_t listRate = list.rate > 0 ? list.rate : 1;
    const std::size_t count = list.conditions.size();
    for (std::size_t i = 0; i < count; ++i) {
        TriggerCondition& c = list.conditions[i];
        const std::int32_t perFrame = probe.SamplesPerFrame(i);
        std::int32_t previousIndex = -1;
        if (c.rateMilliHz == listRate &&
            SkipFrame(c, probe, i, perFrame * f, perFrame, fired || counter < wait))
            continue;
        for (std::int32_t k = 0; k < perFrame; ++k) {
            const std::int32_t index = static_cast<std::int32_t>(
                static_cast<std::int64_t>(c.rateMilliHz) * k / listRate + perFrame * f);
            if (k > 0 && index == previousIndex) continue;
            previousIndex = index;
            const auto cur = probe.At(i, index);
            if (!fired && counter >= wait && probe.Passes(c, i, cur)) {
                fired = true;
                positions[i] = k;
            }
            probe.Remember(c, i, cur);
        }
        if (frame == -1 && positions[i] >= 0) {
            frame = f;
            const std::int32_t pos = positions[i];
            for (std::size_t j = 0; j < count; ++j) positions[j] = pos;
        }
    }
}

template <typename Probe>
void ScanAnd(TriggerList& list, Probe& probe, std::int32_t f, bool& fired, std::int32_t counter,
             std::int32_t wait, std::int32_t& frame, std::int32_t* positions) {
    const std::size_t count = list.conditions.size();
    if (count == 0) return;
    const std::int32_t listRate = list.rate > 0 ? list.rate : 1;
    TriggerCondition& first = list.conditions[0];
    const std::int32_t firstPerFrame = probe.SamplesPerFrame(0);
    std::int32_t indexes[CTriggerDetector::kMaxConditions] = {};
    for (std::int32_t k = 0; k < firstPerFrame; ++k) {
        const std::int32_t index0 = firstPerFrame * f + k;
        for (std::size_t j = 1; j < count; ++j) {
            indexes[j] = static_cast<std::int32_t>(static_cast<std::int64_t>(list.conditions[j].rateMilliHz) *
                                                       k / listRate +
                                                   probe.SamplesPerFrame(j) * f);
        }
        const auto cur0 = probe.At(0, index0);
        if (!fired) {
            for (std::size_t j = 0; j < count; ++j) positions[j] = -1;
            if (counter >= wait && probe.Passes(first, 0, cur0)) {
                positions[0] = k;
                bool all = true;
                for (std::size_t j = 1; j < count; ++j) {
                    TriggerCondition& c = list.conditions[j];
                    if (probe.Passes(c, j, probe.At(j, indexes[j])))
                        positions[j] = static_cast<std::int32_t>(static_cast<std::int64_t>(c.rateMilliHz) *
                                                                 k / listRate);
                    else
                        all = false;
                }
                if (all) {
                    fired = true;
                    frame = f;
                }
            }
        }
        probe.Remember(first, 0, cur0);
        for (std::size_t j = 1; j < count; ++j)
            probe.Remember(list.conditions[j], j, probe.At(j, indexes[j]));
    }
}

// The scan of `frames` frames of both lists in detector state `st`, leaving both results. True
// when the trigger the state looks for was found: the start trigger in state 2, the stop
// trigger otherwise. The caller keeps both wait counters between calls.
template <typename Probe>
bool Detect(TriggerList& onList, Probe& onProbe, TriggerList& offList, Probe& offProbe, std::int32_t st,
            std::int32_t frames, std::int32_t& onCounter, std::int32_t& offCounter, std::int32_t onWait,
            std::int32_t offWait, TriggerResult& onResult, TriggerResult& offResult) {
    std::int32_t onFrame = -1;
    std::int32_t offFrame = -1;
    std::int32_t onPositions[CTriggerDetector::kMaxConditions] = {-1, -1, -1};
    std::int32_t offPositions[CTriggerDetector::kMaxConditions] = {-1, -1, -1};

    if (frames > 0) {
        // Armed from the first sample of the chunk; a chunk without frames holds no sample yet.
        auto arm = [](TriggerList& list, Probe& probe) {
            for (std::size_t i = 0; i < list.conditions.size(); ++i) {
                TriggerCondition& c = list.conditions[i];
                if (c.armed != 0) continue;
                c.armed = 1;
                probe.Arm(c, i);
            }
        };
        arm(onList, onProbe);
        arm(offList, offProbe);
    }

    bool onFired = false;
    bool offFired = false;
    for (std::int32_t f = 0; f < frames; ++f) {
        if (onList.mode == kTriggerOr)
            ScanOr(onList, onProbe, f, onFired, onCounter, onWait, onFrame, onPositions);
        if (offList.mode == kTriggerOr)
            ScanOr(offList, offProbe, f, offFired, offCounter, offWait, offFrame, offPositions);
        if (onList.mode == kTriggerAnd)
            ScanAnd(onList, onProbe, f, onFired, onCounter, onWait, onFrame, onPositions);
        if (offList.mode == kTriggerAnd)
            ScanAnd(offList, offProbe, f, offFired, offCounter, offWait, offFrame, offPositions);
        if ((offFrame >= 0 || st == kTriggerWaitingStart) && onCounter < onWait) ++onCounter;
        if ((onFrame >= 0 || st == kTriggerRecording) && offCounter < offWait) ++offCounter;
    }

    if (st == kTriggerWaitingStart) {
        if (offFrame >= 0 && offFrame < onFrame) offFrame = -1;
        onResult = onFrame >= 0 ? TriggerResult{onFrame, onList.rate, onPositions[0]} : kNoResult;
    } else if (onFrame >= 0 && onFrame < offFrame) {
        onResult = kNoResult;
    } else {
        onResult = onFrame >= 0 ? TriggerResult{onFrame, onList.rate, onPositions[0]} : kNoResult;
    }
    offResult = offFrame >= 0 ? TriggerResult{offFrame, offList.rate, offPositions[0]} : kNoResult;

    return st == kTriggerWaitingStart ? onFrame >= 0 : offFrame >= 0;
}

}  // namespace trigger_scan
