// The trigger state machine that the measurement thread runs once per block: it waits for the
// start trigger (or starts at once, by mode), opens the record's files, writes the pre-trigger
// part, every following block and the post-trigger part, and ends the record; in TIME mode it
// writes files of fixed length one after another.
// Measurement thread, with both acquisition mutexes held; the user-interface thread only writes
// the state word (trigger requests), which a step reads once, at its start.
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
    std::atomic<std::int32_t>& shared = services->TriggerState();
    CTriggerDetector& detector = *services->GetTriggerDetector();
    const int mode = lxMeasCond_.mode;
    preTriggerPass_ = false;

    // The state is read once: the tests below move a local copy on, each seeing what the
    // earlier ones left. A request of the user-interface thread that lands during the step is
    // acted on by the next step, so it never meets a block this step has already written.
    const std::int32_t read = shared.load();
    std::int32_t state = read;
    auto detect = [&]() {
        detector.ResetOnTrigger();
        detector.ResetOffTrigger();
        // The detector looks for the start or the stop trigger by the state it holds.
        if (&detector.state != &shared) detector.state.store(state, std::memory_order_relaxed);
        detector.DetectTriggers(frames, triggerOnCounter_, triggerOffCounter_);
    };
    auto fail = [&]() {
        shared.store(kTriggerEndOfRecord);
        return -1;
    };

    if (state == kTriggerStartRequested) {
        state = kTriggerWaitingStart;
        SetStateBit(kStateTriggerRecording);
        detector.ResetOnTrigger();
        detector.ResetOffTrigger();
        triggerOffCounter_ = 0;
        remaining = 0;
    }
    if (state == kTriggerForced && mode == kModeRepeat) {
        detector.ForceOnTrigger();
        detector.ResetOffTrigger();
        state = kTriggerAccepted;
    }
    if (state == kTriggerWaitingStart) {
        if (mode == kModeManual) {
            detector.ForceOnTrigger();
            state = kTriggerAccepted;
        } else if (mode == kModeTime) {
            detector.ForceOnTrigger();
            state = kTriggerAccepted;
            StampTriggerTime();
        } else {
            detect();
            if (detector.onResult.position >= 0) state = kTriggerAccepted;
        }
    }
    if (state == kTriggerRecording && mode != kModeTime && IsAcqTimeOver() != 0) {
        detector.ForceOffTrigger();
        state = kTriggerStopFound;
    }
    if (state == kTriggerRecording) {
        if (mode == kModeManual) {
            detector.ResetOnTrigger();
            detector.ResetOffTrigger();
            if (WriteTriggerData(frames, frames, 0) != 0) return fail();
        } else if (mode == kModeTime) {
            if (WriteTimeTriggerData(frames) != 0) return fail();
        } else {
            detect();
            if (detector.offResult.position >= 0)
                state = kTriggerStopFound;
            else if (WriteTriggerData(frames, frames, 0) != 0)
                return fail();
        }
    }
    if (state == kTriggerWritingPost) {
        if (WriteTriggerData(frames, remaining, 1) != 0) return fail();
        remaining -= frames;
        if (remaining <= 0) state = kTriggerEndOfRecord;
    }
    if (state == kTriggerAccepted) {
        triggerOnCounter_ = 0;
        OnTriggerDetected();
        if (OpenTriggerDataFiles() != 0) return fail();
        OnTriggerRecordStarted();
        if (mode == kModeTime) {
            if (WriteTimeTriggerData(frames) != 0) return fail();
            state = kTriggerRecording;
        } else {
            if (WritePreTriggerData(frames) != 0) return fail();
            state = detector.offResult.position >= 0 ? kTriggerStopFound : kTriggerRecording;
        }
    }
    if (state == kTriggerStopFound) {
        if (WritePostTriggerData(frames, &remaining) != 0) return fail();
        state = remaining > 0 ? kTriggerWritingPost : kTriggerEndOfRecord;
    }
    if (state == kTriggerEndOfRecord || state == kTriggerEndThenIdle) {
        if (CloseTriggerDataFiles() == 1) {
            lastTriggerName = currentTriggerName;
            ++triggerNumber;
            ++triggerCount;
            recordingTime = 0.0;
            UpdateCommentFile();
        }
        OnTriggerFinished();
        state = mode == kModeRepeat && state == kTriggerEndOfRecord ? kTriggerStartRequested : kTriggerIdle;
        ClearStateBit(kStateTriggerRecording);
        WrapTriggerNumber();
    }
    // Stored only over the value the step acted on: a request that came meanwhile stays.
    std::int32_t expected = read;
    if (state != read) shared.compare_exchange_strong(expected, state);
    return 0;
}
