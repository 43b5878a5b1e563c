#include "recorder/trigger_detector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr TriggerResult kNoResult{-1, 1000, 0};

std::int16_t SaturateToRaw(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
}

// Milliseconds as whole samples of the period; nothing for a period that is not positive.
std::int32_t MsecToSamples(std::int32_t msec, double periodMsec) {
    if (!(periodMsec > 0.0)) return 0;
    const double v = std::trunc(msec / periodMsec);
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t MirrorType(std::int32_t type) {
    switch (type) {
        case kTriggerRise:
            return kTriggerFall;
        case kTriggerFall:
            return kTriggerRise;
        case kTriggerAbove:
            return kTriggerBelow;
        case kTriggerBelow:
            return kTriggerAbove;
        default:
            return type;
    }
}

// The sample five steps before the one under test, or the first one kept while fewer are.
std::int16_t PreviousSample(const TriggerCondition& c) {
    if (c.historyCount >= 5) return c.history[(c.historyIndex + 6) % 10];
    return c.history[0];
}

void Remember(TriggerCondition& c, std::int16_t sample) {
    c.historyIndex = (c.historyIndex + 1) % 10;
    c.history[c.historyIndex] = sample;
    if (c.historyCount < 10) ++c.historyCount;
}

bool Passes(const TriggerCondition& c, std::int16_t cur) {
    const std::int16_t prev = PreviousSample(c);
    if (c.isDigital == 0) {
        const std::int16_t level = c.rawLevel;
        const bool rise = prev < level && level <= cur;
        const bool fall = level < prev && cur <= level;
        switch (c.type) {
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
    const int bit = ((c.digitalBits % 32) + 32) % 32;
    const bool prevBit = ((static_cast<std::uint32_t>(static_cast<std::int32_t>(prev)) >> bit) & 1u) != 0;
    const bool curBit = ((static_cast<std::uint32_t>(static_cast<std::int32_t>(cur)) >> bit) & 1u) != 0;
    // On a digital line a rise is the bit going from 1 to 0, and "at or above" is the bit at 0.
    const bool rise = prevBit && !curBit;
    const bool fall = !prevBit && curBit;
    switch (c.type) {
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

std::int16_t SampleAt(const SampleBlock* block, std::int32_t index) {
    return static_cast<std::int16_t>(block->samples[index]);
}

}  // namespace

CTriggerDetector::CTriggerDetector() {
    ClearConditions();
}

CTriggerDetector::~CTriggerDetector() = default;

void CTriggerDetector::ClearConditions() {
    onList_ = TriggerList{};
    offList_ = TriggerList{};
    onResult = kNoResult;
    offResult = kNoResult;
}

void CTriggerDetector::ResetOnTrigger() {
    onResult = kNoResult;
}

void CTriggerDetector::ResetOffTrigger() {
    offResult = kNoResult;
}

void CTriggerDetector::ForceOnTrigger() {
    onResult = {0, onList_.rate, 0};
}

void CTriggerDetector::ForceOffTrigger() {
    offResult = {0, offList_.rate, 0};
}

void CTriggerDetector::BuildList(TriggerList& list, std::int32_t mode, const TriggerEntryInput* entries,
                                 const TriggerChannelSource& source) {
    list.mode = mode;
    for (int i = 0; i < kMaxConditions; ++i) {
        const TriggerEntryInput& in = entries[i];
        TriggerCondition c;
        c.channel = in.channel;
        c.level = in.level;
        c.type = in.type;
        c.digitalBits = in.digitalBits;
        c.acquisitionIndex = source.FindAcquiredChannel(in.channel);
        if (c.acquisitionIndex < 0) continue;
        c.chanDataIndex = source.FindChanData(in.channel);
        if (c.chanDataIndex < 0) continue;
        TriggerChannelInfo info;
        if (!source.GetTriggerChannelInfo(c.chanDataIndex, info)) continue;
        c.isDigital = info.signal;
        c.rateMilliHz = static_cast<std::int32_t>(std::trunc(info.samplingRate * 1000.0));
        if (c.isDigital == 0) {
            c.rawLevel = SaturateToRaw(source.ValueToRawAt(c.level, c.chanDataIndex));
            // A negative factor turns the signal over: a rise in value is a fall in counts.
            if (info.euConvFlag == 0 && info.euConvA < 0.0) c.type = MirrorType(c.type);
        }
        list.conditions.push_back(c);
    }
    if (!list.conditions.empty()) {
        std::stable_sort(list.conditions.begin(), list.conditions.end(),
                         [](const TriggerCondition& a, const TriggerCondition& b) {
                             return a.rateMilliHz > b.rateMilliHz;
                         });
        list.rate = list.conditions.front().rateMilliHz;
    }
}

std::int32_t CTriggerDetector::Setup(std::int32_t measurementMode, const TrigCond& onTrigger,
                                     const TrigCond& offTrigger, std::int32_t preTrigMsec,
                                     std::int32_t pstTrigMsec, std::int32_t onWaitMsec,
                                     std::int32_t offWaitMsec, double periodMsec,
                                     const TriggerChannelSource& source) {
    TriggerEntryInput on[kMaxConditions], off[kMaxConditions];
    for (int i = 0; i < kMaxConditions; ++i) {
        const TrigChan a = onTrigger.chan[i];
        const TrigChan b = offTrigger.chan[i];
        on[i] = {a.channel, a.level, a.type, a.digitalBits};
        off[i] = {b.channel, b.level, b.type, b.digitalBits};
    }
    return SetupEntries(measurementMode, onTrigger.validFlag, on, offTrigger.validFlag, off, preTrigMsec,
                        pstTrigMsec, onWaitMsec, offWaitMsec, periodMsec, source);
}

std::int32_t CTriggerDetector::SetupEntries(std::int32_t measurementMode, std::int32_t onMode,
                                            const TriggerEntryInput* onEntries, std::int32_t offMode,
                                            const TriggerEntryInput* offEntries, std::int32_t preTrigMsec,
                                            std::int32_t pstTrigMsec, std::int32_t onWaitMsec,
                                            std::int32_t offWaitMsec, double periodMsec,
                                            const TriggerChannelSource& source) {
    ClearConditions();
    BuildList(onList_, onMode, onEntries, source);
    BuildList(offList_, offMode, offEntries, source);

    if (measurementMode == kTriggerModeTime) {
        preTrigSamples = 0;
        pstTrigSamples = 0;
    } else {
        preTrigSamples = MsecToSamples(preTrigMsec, periodMsec);
        pstTrigSamples = MsecToSamples(pstTrigMsec, periodMsec);
    }
    onWaitSamples = MsecToSamples(onWaitMsec, periodMsec);
    offWaitSamples = MsecToSamples(offWaitMsec, periodMsec);

    auto place = [&source](const TriggerList& list, Place* places) {
        for (std::size_t i = 0; i < list.conditions.size(); ++i) {
            const std::int32_t a = list.conditions[i].acquisitionIndex;
            places[i].samplesPerFrame = std::max<std::int32_t>(source.GetSamplesPerFrame(a), 1);
            places[i].block = source.GetSampleBlock(a);
        }
    };
    for (Place& p : onPlaces_) p = Place{};
    for (Place& p : offPlaces_) p = Place{};
    place(onList_, onPlaces_);
    place(offList_, offPlaces_);
    // A condition without a sample block cannot be scanned.
    auto dropUnplaced = [](TriggerList& list, Place* places) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.conditions.size(); ++i) {
            if (places[i].block == nullptr) continue;
            list.conditions[kept] = list.conditions[i];
            places[kept] = places[i];
            ++kept;
        }
        list.conditions.resize(kept);
        if (kept == 0)
            list.rate = 1000;
        else
            list.rate = list.conditions.front().rateMilliHz;
    };
    dropUnplaced(onList_, onPlaces_);
    dropUnplaced(offList_, offPlaces_);
    return 0;
}

void CTriggerDetector::ScanOr(TriggerList& list, Place* places, std::int32_t f, bool& fired,
                              std::int32_t counter, std::int32_t wait, std::int32_t& frame,
                              std::int32_t* positions) {
    const std::int32_t listRate = list.rate > 0 ? list.rate : 1;
    const std::size_t count = list.conditions.size();
    for (std::size_t i = 0; i < count; ++i) {
        TriggerCondition& c = list.conditions[i];
        const Place& p = places[i];
        std::int32_t previousIndex = -1;
        for (std::int32_t k = 0; k < p.samplesPerFrame; ++k) {
            const std::int32_t index = static_cast<std::int32_t>(
                static_cast<std::int64_t>(c.rateMilliHz) * k / listRate + p.samplesPerFrame * f);
            if (k > 0 && index == previousIndex) continue;
            previousIndex = index;
            const std::int16_t cur = SampleAt(p.block, index);
            if (!fired && counter >= wait && Passes(c, cur)) {
                fired = true;
                positions[i] = k;
            }
            Remember(c, cur);
        }
        if (frame == -1 && positions[i] >= 0) {
            frame = f;
            const std::int32_t pos = positions[i];
            for (std::size_t j = 0; j < count; ++j) positions[j] = pos;
        }
    }
}

void CTriggerDetector::ScanAnd(TriggerList& list, Place* places, std::int32_t f, bool& fired,
                               std::int32_t counter, std::int32_t wait, std::int32_t& frame,
                               std::int32_t* positions) {
    const std::size_t count = list.conditions.size();
    if (count == 0) return;
    const std::int32_t listRate = list.rate > 0 ? list.rate : 1;
    TriggerCondition& first = list.conditions[0];
    const Place& firstPlace = places[0];
    std::int32_t indexes[kMaxConditions] = {};
    for (std::int32_t k = 0; k < firstPlace.samplesPerFrame; ++k) {
        const std::int32_t index0 = firstPlace.samplesPerFrame * f + k;
        for (std::size_t j = 1; j < count; ++j) {
            indexes[j] = static_cast<std::int32_t>(static_cast<std::int64_t>(list.conditions[j].rateMilliHz) *
                                                       k / listRate +
                                                   places[j].samplesPerFrame * f);
        }
        const std::int16_t cur0 = SampleAt(firstPlace.block, index0);
        if (!fired) {
            for (std::size_t j = 0; j < count; ++j) positions[j] = -1;
            if (counter >= wait && Passes(first, cur0)) {
                positions[0] = k;
                bool all = true;
                for (std::size_t j = 1; j < count; ++j) {
                    TriggerCondition& c = list.conditions[j];
                    if (Passes(c, SampleAt(places[j].block, indexes[j])))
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
        Remember(first, cur0);
        for (std::size_t j = 1; j < count; ++j)
            Remember(list.conditions[j], SampleAt(places[j].block, indexes[j]));
    }
}

bool CTriggerDetector::DetectTriggers(std::int32_t frames, std::int32_t& onCounter,
                                      std::int32_t& offCounter) {
    const std::int32_t st = state.load(std::memory_order_relaxed);
    std::int32_t onFrame = -1;
    std::int32_t offFrame = -1;
    std::int32_t onPositions[kMaxConditions] = {-1, -1, -1};
    std::int32_t offPositions[kMaxConditions] = {-1, -1, -1};

    if (frames > 0) {
        // Arm from the first sample of the block; a block without frames holds no sample yet.
        auto arm = [](TriggerList& list, Place* places) {
            for (std::size_t i = 0; i < list.conditions.size(); ++i) {
                TriggerCondition& c = list.conditions[i];
                if (c.armed != 0) continue;
                c.armed = 1;
                std::fill(std::begin(c.history), std::end(c.history), std::int16_t{0});
                c.history[0] = SampleAt(places[i].block, 0);
                c.historyCount = 1;
                c.historyIndex = 0;
            }
        };
        arm(onList_, onPlaces_);
        arm(offList_, offPlaces_);
    }

    bool onFired = false;
    bool offFired = false;
    for (std::int32_t f = 0; f < frames; ++f) {
        if (onList_.mode == kTriggerOr)
            ScanOr(onList_, onPlaces_, f, onFired, onCounter, onWaitSamples, onFrame, onPositions);
        if (offList_.mode == kTriggerOr)
            ScanOr(offList_, offPlaces_, f, offFired, offCounter, offWaitSamples, offFrame, offPositions);
        if (onList_.mode == kTriggerAnd)
            ScanAnd(onList_, onPlaces_, f, onFired, onCounter, onWaitSamples, onFrame, onPositions);
        if (offList_.mode == kTriggerAnd)
            ScanAnd(offList_, offPlaces_, f, offFired, offCounter, offWaitSamples, offFrame, offPositions);
        if ((offFrame >= 0 || st == kTriggerWaitingStart) && onCounter < onWaitSamples) ++onCounter;
        if ((onFrame >= 0 || st == kTriggerRecording) && offCounter < offWaitSamples) ++offCounter;
    }

    if (st == kTriggerWaitingStart) {
        if (offFrame >= 0 && offFrame < onFrame) offFrame = -1;
        onResult = onFrame >= 0 ? TriggerResult{onFrame, onList_.rate, onPositions[0]} : kNoResult;
    } else if (onFrame >= 0 && onFrame < offFrame) {
        onResult = kNoResult;
    } else {
        onResult = onFrame >= 0 ? TriggerResult{onFrame, onList_.rate, onPositions[0]} : kNoResult;
    }
    offResult = offFrame >= 0 ? TriggerResult{offFrame, offList_.rate, offPositions[0]} : kNoResult;

    return st == kTriggerWaitingStart ? onFrame >= 0 : offFrame >= 0;
}
