// Live detection of the start ("ON") and stop ("OFF") triggers of a measurement, block by
// block, on the raw samples the measurement thread takes from the ring buffer.
//
// The application owns one detector. Setup runs on the user-interface thread before the
// acquisition threads start; DetectTriggers, the resets and the forces run on the measurement
// thread while it holds both acquisition mutexes. `state` is written by the user-interface
// thread's trigger commands and by the measurement thread, and read by the display: it is
// atomic. Everything else belongs to the measurement thread once acquisition runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "data/condition/condition_records.h"
#include "recorder/ring_buffer.h"

// State of a triggered recording.
enum TriggerState : std::int32_t {
    kTriggerIdle = 0,
    kTriggerStartRequested = 1,
    kTriggerWaitingStart = 2,
    kTriggerAccepted = 3,
    kTriggerRecording = 4,
    kTriggerStopFound = 5,
    kTriggerWritingPost = 6,
    kTriggerEndOfRecord = 7,
    kTriggerEndThenIdle = 8,
    kTriggerForced = 9,
};

// Condition types of a trigger channel.
enum TriggerType : std::int32_t {
    kTriggerRise = 0,   // 立上り
    kTriggerFall = 1,   // 立下り
    kTriggerBoth = 2,   // 両方
    kTriggerAbove = 3,  // 以上
    kTriggerBelow = 4,  // 以下
};

// Combination word of a trigger block.
enum TriggerListMode : std::int32_t { kTriggerAnd = 3, kTriggerOr = 4, kTriggerOff = 5 };

// Measurement mode whose trigger is the clock (no pre- or post-trigger samples).
constexpr std::int32_t kTriggerModeTime = 3;

// One channel condition of a list.
struct TriggerCondition {
    std::int32_t channel = -1;
    double level = 0.0;
    std::int32_t type = 0;
    std::int32_t digitalBits = 0;
    std::int32_t acquisitionIndex = 0;
    std::int32_t chanDataIndex = 0;
    std::int32_t isDigital = 0;
    std::int16_t rawLevel = 0;
    std::int32_t rateMilliHz = 1000;
    std::int32_t armed = 0;
    std::int16_t history[10] = {};
    std::int32_t historyCount = 0;
    std::int32_t historyIndex = 0;
};

struct TriggerList {
    std::int32_t mode = kTriggerOff;
    std::int32_t rate = 1000;
    std::vector<TriggerCondition> conditions;  // decreasing rateMilliHz
};

struct TriggerResult {
    std::int32_t position = -1;  // frame index inside the last block, -1 none
    std::int32_t rate = 1000;
    std::int32_t subIndex = 0;
};

// One channel entry of a trigger block, as the condition stores it.
struct TriggerEntryInput {
    std::int32_t channel = -1;
    double level = 0.0;
    std::int32_t type = 0;
    std::int32_t digitalBits = 0;
};

// Facts of a channel that the detector needs, from the data manager's records.
struct TriggerChannelInfo {
    std::int32_t signal = 0;      // signal of the data-file channel: 0 analog, else digital
    double samplingRate = 1.0;    // Hz, of the data-file channel
    std::int32_t euConvFlag = 1;  // 0 = engineering-unit conversion on
    double euConvA = 1.0;
};

// How the detector finds a trigger channel in the data manager that prepares the measurement.
class TriggerChannelSource {
public:
    virtual ~TriggerChannelSource() = default;
    // Position among the acquired channels, -1 when the channel is not acquired.
    virtual std::int32_t FindAcquiredChannel(std::int32_t channelId) const = 0;
    // Index of the channel's data record, -1 when there is none.
    virtual std::int32_t FindChanData(std::int32_t channelId) const = 0;
    virtual bool GetTriggerChannelInfo(std::int32_t chanDataIndex, TriggerChannelInfo& info) const = 0;
    // A physical value as the channel's raw count.
    virtual std::int32_t ValueToRawAt(double value, std::int32_t chanDataIndex) const = 0;
    virtual std::int32_t GetSamplesPerFrame(std::int32_t acquisitionIndex) const = 0;
    // The sample block the measurement thread fills for an acquired channel.
    virtual const SampleBlock* GetSampleBlock(std::int32_t acquisitionIndex) const = 0;
};

class CTriggerDetector {
public:
    static constexpr int kMaxConditions = 3;

    CTriggerDetector();
    virtual ~CTriggerDetector();

    // Builds both lists from the condition's trigger blocks and the sample counts. Returns 0.
    std::int32_t Setup(std::int32_t measurementMode, const TrigCond& onTrigger, const TrigCond& offTrigger,
                       std::int32_t preTrigMsec, std::int32_t pstTrigMsec, std::int32_t onWaitMsec,
                       std::int32_t offWaitMsec, double periodMsec, const TriggerChannelSource& source);
    // The same from plain entries (three each).
    std::int32_t SetupEntries(std::int32_t measurementMode, std::int32_t onMode,
                              const TriggerEntryInput* onEntries, std::int32_t offMode,
                              const TriggerEntryInput* offEntries, std::int32_t preTrigMsec,
                              std::int32_t pstTrigMsec, std::int32_t onWaitMsec, std::int32_t offWaitMsec,
                              double periodMsec, const TriggerChannelSource& source);

    // Scans `frames` frames of the current block. True when the trigger the state looks for
    // was found: the start trigger in state 2, the stop trigger otherwise. The caller keeps
    // both wait counters between calls.
    bool DetectTriggers(std::int32_t frames, std::int32_t& onCounter, std::int32_t& offCounter);

    void ClearConditions();
    void ResetOnTrigger();
    void ResetOffTrigger();
    // A trigger at the first frame of the block.
    void ForceOnTrigger();
    void ForceOffTrigger();

    const TriggerList& GetOnList() const { return onList_; }
    const TriggerList& GetOffList() const { return offList_; }

    TriggerResult onResult;
    TriggerResult offResult;
    std::atomic<std::int32_t> state{kTriggerIdle};
    std::int32_t preTrigSamples = 0;
    std::int32_t pstTrigSamples = 0;
    std::int32_t onWaitSamples = 0;
    std::int32_t offWaitSamples = 0;

    // Where a condition's samples are: its acquisition block and the samples per frame in it.
    struct Place {
        std::int32_t samplesPerFrame = 1;
        const SampleBlock* block = nullptr;
    };

private:
    void BuildList(TriggerList& list, std::int32_t mode, const TriggerEntryInput* entries,
                   const TriggerChannelSource& source);

    TriggerList onList_;
    TriggerList offList_;
    Place onPlaces_[kMaxConditions];
    Place offPlaces_[kMaxConditions];
};
