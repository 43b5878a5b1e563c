// The trigger state machine that the measurement thread runs once per block: it waits for the
// start trigger (or starts at once, by mode), opens the record's files, writes the pre-trigger
// part, every following block and the post-trigger part, and ends the record; in TIME mode it
// writes files of fixed length one after another.
// Measurement thread, with both acquisition mutexes held; the user-interface thread only writes
// the state word (trigger requests), which every test below reads afresh.
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "recorder/trigger_detector.h"

namespace {

constexpr int kModeManual = 0;
constexpr int kModeRepeat = 2;
constexpr int kModeTime = 3;

}  // namespace

int CLxDataManager::TriggerStep(int frames, int& remaining) {
    CAppServices* services = GetAppServices();
    if (!services || !services->GetTriggerDetector()) return 0;
    std::atomic<std::int32_t>& state = services->TriggerState();
    CTriggerDetector& detector = *services->GetTriggerDetector();
    const int mode = lxMeasCond_.mode;
    preTriggerPass_ = false;

    // A request of the user-interface thread that lands during a step must not be overwritten:
    // a step moves the state on only from the value it acted on.
    auto advance = [&](std::int32_t from, std::int32_t to) { state.compare_exchange_strong(from, to); };
    auto detect = [&](std::int32_t seen) {
        detector.ResetOnTrigger();
        detector.ResetOffTrigger();
        // The detector looks for the start or the stop trigger by the state it holds.
        if (&detector.state != &state) detector.state.store(seen, std::memory_order_relaxed);
        detector.DetectTriggers(frames, triggerOnCounter_, triggerOffCounter_);
    };
    auto fail = [&]() {
        state.store(kTriggerEndOfRecord);
        return -1;
    };

    if (state.load() == kTriggerStartRequested) {
        advance(kTriggerStartRequested, kTriggerWaitingStart);
        SetStateBit(kStateTriggerRecording);
        detector.ResetOnTrigger();
        detector.ResetOffTrigger();
        triggerOffCounter_ = 0;
        remaining = 0;
    }
    if (state.load() == kTriggerForced && mode == kModeRepeat) {
        detector.ForceOnTrigger();
        detector.ResetOffTrigger();
        advance(kTriggerForced, kTriggerAccepted);
    }
    if (state.load() == kTriggerWaitingStart) {
        if (mode == kModeManual) {
            detector.ForceOnTrigger();
            advance(kTriggerWaitingStart, kTriggerAccepted);
        } else if (mode == kModeTime) {
            detector.ForceOnTrigger();
            advance(kTriggerWaitingStart, kTriggerAccepted);
            StampTriggerTime();
        } else {
            detect(kTriggerWaitingStart);
            if (detector.onResult.position >= 0) advance(kTriggerWaitingStart, kTriggerAccepted);
        }
    }
    if (state.load() == kTriggerRecording && mode != kModeTime && IsAcqTimeOver() != 0) {
        detector.ForceOffTrigger();
        advance(kTriggerRecording, kTriggerStopFound);
    }
    if (state.load() == kTriggerRecording) {
        if (mode == kModeManual) {
            detector.ResetOnTrigger();
            detector.ResetOffTrigger();
            if (WriteTriggerData(frames, frames, 0) != 0) return fail();
        } else if (mode == kModeTime) {
            if (WriteTimeTriggerData(frames) != 0) return fail();
        } else {
            detect(kTriggerRecording);
            if (detector.offResult.position >= 0)
                advance(kTriggerRecording, kTriggerStopFound);
            else if (WriteTriggerData(frames, frames, 0) != 0)
                return fail();
        }
    }
    if (state.load() == kTriggerWritingPost) {
        if (WriteTriggerData(frames, remaining, 1) != 0) return fail();
        remaining -= frames;
        if (remaining <= 0) advance(kTriggerWritingPost, kTriggerEndOfRecord);
    }
    if (state.load() == kTriggerAccepted) {
        triggerOnCounter_ = 0;
        OnTriggerDetected();
        if (OpenTriggerDataFiles() != 0) return fail();
        OnTriggerRecordStarted();
        if (mode == kModeTime) {
            if (WriteTimeTriggerData(frames) != 0) return fail();
            advance(kTriggerAccepted, kTriggerRecording);
        } else {
            if (WritePreTriggerData(frames) != 0) return fail();
            advance(kTriggerAccepted,
                    detector.offResult.position >= 0 ? kTriggerStopFound : kTriggerRecording);
        }
    }
    if (state.load() == kTriggerStopFound) {
        if (WritePostTriggerData(frames, &remaining) != 0) return fail();
        advance(kTriggerStopFound, remaining > 0 ? kTriggerWritingPost : kTriggerEndOfRecord);
    }
    const std::int32_t end = state.load();
    if (end == kTriggerEndOfRecord || end == kTriggerEndThenIdle) {
        if (CloseTriggerDataFiles() == 1) {
            lastTriggerName = currentTriggerName;
            ++triggerNumber;
            ++triggerCount;
            recordingTime = 0.0;
            UpdateCommentFile();
        }
        OnTriggerFinished();
        advance(end,
                mode == kModeRepeat && end == kTriggerEndOfRecord ? kTriggerStartRequested : kTriggerIdle);
        ClearStateBit(kStateTriggerRecording);
        WrapTriggerNumber();
    }
    return 0;
}
