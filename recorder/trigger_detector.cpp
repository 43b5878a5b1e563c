/*
 * Prepares the start and stop conditions of a measurement and tests them against each new block of
 * raw samples. Setup resolves each entry to an acquired channel, converts its level to raw counts,
 * sorts the conditions by falling sampling rate and notes where their samples lie. DetectTriggers
 * then hands both lists, with a probe for each, to trigger_scan::Detect. Condition i of a list and
 * element i of its place array belong together, so whatever reorders or drops conditions must keep
 * the two in step. Setup must run before detection, as the places point to blocks that the channel
 * source owns.
 */
#include "recorder/trigger_detector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "recorder/trigger_scan.h"

namespace {

using trigger_scan::kNoResult;

std::int16_t SaturateToRaw(std::int32_t v) {
    // A level outside the 16-bit range stays at the nearest end: 40000 becomes 32767, where a bare
    // cast would wrap it to -25536.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
}

// Milliseconds as whole samples of the period; nothing for a period that is not positive.
std::int32_t MsecToSamples(std::int32_t msec, double periodMsec) {
    // Written as a negated comparison so that NaN is caught along with zero and negative periods.
    if (!(periodMsec > 0.0)) return 0;
    // Part samples are dropped: 10 ms at a period of 0.3 ms gives 33 samples.
    const double v = std::trunc(msec / periodMsec);
    // The limits are tested before the cast, because converting a double outside the range of the
    // integer type is undefined.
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
        // kTriggerBoth stays as it is, since a signal turned over still crosses the level in both
        // directions.
        default:
            return type;
    }
}

// The raw counts of the acquisition blocks, tested against the level in counts.
class LiveProbe {
public:
    // Borrows the detector's place array, which must outlive the probe. The index i passed to the
    // methods is the condition's position in its list.
    explicit LiveProbe(const CTriggerDetector::Place* places) : places_(places) {}
    std::int32_t SamplesPerFrame(std::size_t i) const { return places_[i].samplesPerFrame; }
    std::int16_t At(std::size_t i, std::int32_t index) const {
        return static_cast<std::int16_t>(places_[i].block->samples[index]);
    }
    bool Passes(const TriggerCondition& c, std::size_t, std::int16_t cur) const {
        // The previous sample comes from the history kept in the condition, not in the probe, so a
        // crossing can be judged although each DetectTriggers call makes new probes.
        const std::int16_t prev = trigger_scan::PreviousSample(c.history, c.historyCount, c.historyIndex);
        if (c.isDigital != 0) return trigger_scan::PassesBit(c.type, c.digitalBits, prev, cur);
        return trigger_scan::PassesLevel(c.type, prev, cur, c.rawLevel);
    }
    void Remember(TriggerCondition& c, std::size_t, std::int16_t cur) const {
        trigger_scan::RememberSample(c.history, c.historyCount, c.historyIndex, cur);
    }
    void Arm(TriggerCondition& c, std::size_t i) const {
        trigger_scan::ArmHistory(c.history, c.historyCount, c.historyIndex, At(i, 0));
    }
    // Live blocks are short: every sample is tested.
    bool CannotPass(const TriggerCondition&, std::size_t, std::int32_t, std::int32_t) const { return false; }

private:
    const CTriggerDetector::Place* places_;
};

}  // namespace

CTriggerDetector::CTriggerDetector() {
    ClearConditions();
}

CTriggerDetector::~CTriggerDetector() = default;

void CTriggerDetector::ClearConditions() {
    // A new list also returns to mode kTriggerOff and rate 1000. The trigger state and the sample
    // counts are left alone.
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
    // Position 0 counts as a trigger, unlike -1 for none. The rate is that of the list, which is
    // 1000 when the list is empty.
    onResult = {0, onList_.rate, 0};
}

void CTriggerDetector::ForceOffTrigger() {
    offResult = {0, offList_.rate, 0};
}

void CTriggerDetector::BuildList(TriggerList& list, std::int32_t mode, const TriggerEntryInput* entries,
                                 const TriggerChannelSource& source) {
    list.mode = mode;
    // Reads kMaxConditions entries, so the array must hold that many. An entry that fails a lookup
    // is left out without an error, and list positions may therefore differ from entry positions.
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
        // Whole millihertz make rates easy to compare and sort: 500 Hz becomes 500000.
        c.rateMilliHz = static_cast<std::int32_t>(std::trunc(info.samplingRate * 1000.0));
        if (c.isDigital == 0) {
            // Only analog channels need a level in counts; digital ones are tested by their bits.
            c.rawLevel = SaturateToRaw(source.ValueToRawAt(c.level, c.chanDataIndex));
            // A negative factor turns the signal over: a rise in value is a fall in counts.
            if (info.euConvFlag == 0 && info.euConvA < 0.0) c.type = MirrorType(c.type);
        }
        list.conditions.push_back(c);
    }
    if (!list.conditions.empty()) {
        // The stable sort keeps the entry order among equal rates. With the fastest condition in
        // front, its rate becomes the rate of the list.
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
        // Only repacks the stored blocks into plain entries; the validFlag of each block is passed
        // on as the mode of its list.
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
    // Needed first because BuildList appends: without it, a second setup would keep the old
    // conditions and could outgrow the place arrays of kMaxConditions elements.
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
    // The wait times apply in every measurement mode, also in the time mode that has no pre- and
    // post-trigger samples.
    onWaitSamples = MsecToSamples(onWaitMsec, periodMsec);
    offWaitSamples = MsecToSamples(offWaitMsec, periodMsec);

    auto place = [&source](const TriggerList& list, Place* places) {
        for (std::size_t i = 0; i < list.conditions.size(); ++i) {
            const std::int32_t a = list.conditions[i].acquisitionIndex;
            // At least 1, so that a channel reported with zero or negative samples per frame still
            // has one.
            places[i].samplesPerFrame = std::max<std::int32_t>(source.GetSamplesPerFrame(a), 1);
            places[i].block = source.GetSampleBlock(a);
        }
    };
    // Cleared because the new lists may be shorter, and the unused elements would otherwise keep
    // block pointers from the last setup.
    for (Place& p : onPlaces_) p = Place{};
    for (Place& p : offPlaces_) p = Place{};
    place(onList_, onPlaces_);
    place(offList_, offPlaces_);
    // A condition without a sample block cannot be scanned.
    auto dropUnplaced = [](TriggerList& list, Place* places) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.conditions.size(); ++i) {
            if (places[i].block == nullptr) continue;
            // Closes the gaps in place. The target index never passes the source index, so no
            // unread element is overwritten and the falling rate order survives.
            list.conditions[kept] = list.conditions[i];
            places[kept] = places[i];
            ++kept;
        }
        list.conditions.resize(kept);
        // The rate is set again because the fastest condition may be among those dropped. If
        // conditions of 1000 Hz and 500 Hz lose the first, the rate falls from 1000000 to 500000.
        if (kept == 0)
            list.rate = 1000;
        else
            list.rate = list.conditions.front().rateMilliHz;
    };
    dropUnplaced(onList_, onPlaces_);
    dropUnplaced(offList_, offPlaces_);
    // Also 0 when a list ended up empty; GetOnList and GetOffList show what was kept.
    return 0;
}

bool CTriggerDetector::DetectTriggers(std::int32_t frames, std::int32_t& onCounter,
                                      std::int32_t& offCounter) {
    LiveProbe on(onPlaces_), off(offPlaces_);
    // The state is loaded once and handed over as a plain number. The relaxed load makes that
    // value whole but gives no ordering for the other members.
    return trigger_scan::Detect(onList_, on, offList_, off, state.load(std::memory_order_relaxed), frames,
                                onCounter, offCounter, onWaitSamples, offWaitSamples, onResult, offResult);
}
