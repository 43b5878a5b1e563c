// The LX data manager's monitor measurement: preparing, starting, stopping and releasing it,
// the trigger requests, and the device and measurement threads with their mutex protocol.
#include <cstring>
#include <optional>

#include "data/util/error_codes.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "manager/wait_cursor.h"
#include "recorder/trigger_detector.h"

namespace {

constexpr const char* kDataMutexName = "dtAccessMutext";
constexpr const char* kRingMutexName = "RingAccessMutext";
constexpr const char* kOtherHardwareText = "試験条件は異なるハードウェアで作成されています";
constexpr std::uint32_t kMutexWaitMs = 10;
constexpr std::uint32_t kPassSleepMs = 50;
constexpr std::uint32_t kJoinPollMs = 100;
// How long StopMonitor waits for the threads before it reports them as hung.
constexpr std::uint32_t kJoinLimitMs = 10000;
// How long the measurement thread's end waits for the data mutex to close an unfinished record.
constexpr std::uint32_t kRecordCloseWaitMs = 5000;

constexpr int kModeManual = 0;
constexpr int kModeRepeat = 2;

}  // namespace

int CLxDataManager::PrepareMonitor(int startFlag) {
    // The recorder plays or monitors, not both.
    if (outputState != 0) {
        SetError(kErrorMeasurement, "");
        return -1;
    }
    const int hardware = GetHardware();
    if (hardware < 1 || hardware > 6) {
        SetError(kErrorMeasurement, kOtherHardwareText);
        return -1;
    }
    WaitCursor cursor(appServices_);
    ClearError();

    if (ChooseRingBufferSeconds() == -1) {
        SetError(kErrorMeasurement, "");
        return -1;
    }
    if (BuildMeasurementData() == -1) {
        InitDataFromCondition();
        SetError(kErrorMeasurement, "");
        return -1;
    }
    if (const int r = SetupAcquisitionChannels(); r != 0) {
        InitDataFromCondition();
        SetError(kErrorMeasurement, ringBuffer.GetErrorText(r));
        return -1;
    }
    CTriggerDetector* detector = appServices_ != nullptr ? appServices_->GetTriggerDetector() : nullptr;
    if (detector == nullptr ||
        detector->Setup(lxMeasCond_.mode, lxMeasCond_.onnTrigger, lxMeasCond_.offTrigger,
                        lxMeasCond_.preTrigMsec, lxMeasCond_.pstTrigMsec, 0, lxMeasCond_.offTrigDelayTime,
                        framePeriodMs, triggerSource) == -1) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        SetError(kErrorMeasurement, "");
        return -1;
    }
    if (ResetAcquisitionState() == -1) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        return -1;
    }
    if (CDataFileManager::PrepareMonitor(startFlag) == -1) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        CloseRecorder();
        return -1;
    }
    acqMode = kAcqMonitor;
    recorder.Attach(&ringBuffer, &stopFlag);
    if (!recorder.Reset()) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        CloseRecorder();
        SetError(kErrorMeasurement, recorder.GetErrorMessage().c_str());
        return -1;
    }
    cursor.Hide();

    // The recorder turns the sample file's values into counts with the channels' stored
    // conversions, which the monitor's data do not use: they take their range's. A condition
    // stored with other values (read from a DOVErad header or written elsewhere) would scale
    // every value; the stored ones are made the range's first.
    UpdateConditionRanges();
    const std::int32_t setup =
        recorder.SetupMeasurement(lxMeasCond_, appServices_->GetStartSettings(), startFlag);
    // One recorder scan is one ring frame: a recorder that scans other channels than the
    // table holds would scatter every sample into the wrong channel.
    const bool scanMatches = setup != 0 || recorder.GetInputCount() == acqChannelCount;
    if (setup != 0 || !scanMatches) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        CloseRecorder();
        if (setup == 1)
            SetError(kErrorMeasurement, recorder.GetErrorMessage().c_str());
        else if (!scanMatches)
            SetError(kErrorMeasurement, "");
        else
            SetError(kErrorNone, "");
        return -1;
    }

    cursor.Show();
    SetupChannelRanges();
    SetBlockFrameSizes();
    if (CreateAcquisitionThreads() == -1) {
        DeleteAcquisitionThreads();
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        SetError(kErrorMeasurement, "");
        return -1;
    }
    appServices_->BeginMonitorViews();
    appServices_->EnableTimeSlider(false);
    return 0;
}

int CLxDataManager::ReleaseMonitor() {
    const int result = CDataFileManager::ReleaseMonitor();
    CloseRecorder();
    DeleteAcquisitionThreads();
    if (appServices_ != nullptr) {
        appServices_->EndMonitorViews();
        appServices_->EnableTimeSlider(true);
    }
    const int freed = FreeAcquisitionBuffers();
    if (freed != 0) SetError(kErrorMeasurement, ringBuffer.GetErrorText(freed));
    // The run is over: what comes next reports its own errors again.
    recordRefused_.store(false);
    return freed != 0 ? -1 : result;
}

void CLxDataManager::SetError(int code, const char* detail) {
    if (code == kErrorNone)
        recordRefused_.store(false);
    else if (recordRefused_.load())
        return;
    CDataManagerExt::SetError(code, detail);
}

int CLxDataManager::StartMonitor() {
    ResumeAcquisitionThreads();
    SetStateBit(kStateMonitoring);
    return 0;
}

int CLxDataManager::StopMonitor() {
    stopFlag.store(1);
    const int result = JoinAcquisitionThreads();
    ClearStateBit(kStateTriggerRecording | kStateMonitoring);
    return result;
}

int CLxDataManager::StartTrigger() {
    if ((GetStateFlags() & kStateTriggerRecording) != 0 || appServices_ == nullptr) {
        SetError(kErrorMeasurement, "");
        return -1;
    }
    appServices_->TriggerState().store(kTriggerStartRequested);
    return 0;
}

int CLxDataManager::StopTrigger() {
    if ((GetStateFlags() & kStateTriggerRecording) == 0 || appServices_ == nullptr) {
        SetError(kErrorMeasurement, "");
        return -1;
    }
    std::int32_t state = kTriggerEndOfRecord;
    if (lxMeasCond_.mode == kModeRepeat)
        state = kTriggerEndThenIdle;
    else if (lxMeasCond_.mode == kModeManual)
        state = kTriggerStopFound;
    appServices_->TriggerState().store(state);
    return 0;
}

int CLxDataManager::ForceTrigger() {
    if ((GetStateFlags() & kStateTriggerRecording) == 0 || appServices_ == nullptr) {
        SetError(kErrorMeasurement, "");
        return -1;
    }
    appServices_->TriggerState().store(kTriggerForced);
    return 0;
}

int CLxDataManager::ResetAcquisitionState() {
    dataFileWriters.clear();
    if (appServices_ != nullptr) appServices_->TriggerState().store(kTriggerIdle);
    // A measurement continues the numbering of its test code: no record replaces an earlier one.
    // Its first number wraps as every later one does, so a test code whose numbers are all
    // taken has its first record refused.
    numbersWrapped_.store(false);
    triggerNumber = FindNextTriggerNumber();
    WrapTriggerNumber();
    lastTriggerName.clear();
    currentTriggerName.clear();
    recordingTime = 0.0;
    triggerCount = 0;
    saveIntervalMs = lxMeasCond_.SaveInfo.interval * 1000.0;
    saveTimeMs = lxMeasCond_.SaveInfo.time * 1000.0;
    shownTriggerNumber = -1;
    stopFlag.store(0);
    doneFlag.store(0);
    abortFlag.store(0);
    // A new output monitor plays from the first event, as its bar shows.
    playEventIndex = 0;
    selectedEventIndex = 0;
    return 0;
}

int CLxDataManager::CreateAcquisitionThreads() {
    hDataMutex = plat::CreateNamedMutex(kDataMutexName);
    hRingMutex = plat::CreateNamedMutex(kRingMutexName);
    deviceThread = std::make_unique<plat::WorkerThread>();
    measThread = std::make_unique<plat::WorkerThread>();
    if (hDataMutex == nullptr || hRingMutex == nullptr ||
        !deviceThread->Create(&DeviceThreadProc, this, true) ||
        !measThread->Create(&MeasurementThreadProc, this, true))
        return -1;
    return 0;
}

void CLxDataManager::DeleteAcquisitionThreads() {
    // Deleting a thread object waits for its thread: a thread still running (released without
    // a stop) is asked to end first, so that the wait ends.
    stopFlag.store(1);
    deviceThread.reset();
    measThread.reset();
    if (hDataMutex != nullptr) plat::CloseMutex(hDataMutex);
    if (hRingMutex != nullptr) plat::CloseMutex(hRingMutex);
    hDataMutex = nullptr;
    hRingMutex = nullptr;
}

void CLxDataManager::ResumeAcquisitionThreads() {
    if (deviceThread != nullptr) deviceThread->Resume();
    if (measThread != nullptr) measThread->Resume();
}

int CLxDataManager::JoinAcquisitionThreads() {
    auto code = [](const std::unique_ptr<plat::WorkerThread>& t) {
        return t != nullptr && t->IsCreated() ? t->GetExitCode() : 0u;
    };
    std::uint32_t device = code(deviceThread);
    std::uint32_t meas = code(measThread);
    // Bounded: a thread that does not end must not hang the user interface for ever.
    for (std::uint32_t waited = 0; device == plat::kStillActive || meas == plat::kStillActive;
         waited += kJoinPollMs) {
        if (waited >= kJoinLimitMs) {
            SetError(kErrorMeasurement, "");
            return -1;
        }
        plat::Sleep(kJoinPollMs);
        device = code(deviceThread);
        meas = code(measThread);
    }
    if (device != 0) SetError(kErrorMeasurement, recorder.GetErrorMessage().c_str());
    return (device != 0 || meas != 0) ? -1 : 0;
}

void CLxDataManager::ApplyZeroCorrection() {
    for (int i = 0; i < GetChanDataCount(); ++i) {
        const ChanData* data = GetChanData(i);
        if (data == nullptr) continue;
        ChanInfo* info = GetChanInfo(data->chanInfoIndex);
        if (info == nullptr || info->type != 0 || info->signal != 0) continue;
        const double zero = -static_cast<double>(data->lastInputValue);
        info->zeroPoint = zero;
        if (DataChannel* dc = GetDataChannel(data->fileIndex, data->dChanIndex)) dc->ZeroPointValue = zero;
    }
}

void CLxDataManager::ApplyDbCalibration(const DbCalibrationResult& result) {
    const ChanData* data = GetChanData(FindChanData(result.chanId));
    if (data == nullptr) return;
    ChanInfo* info = GetChanInfo(data->chanInfoIndex);
    if (info == nullptr) return;
    info->dBstandard = result.dBstandard;
    info->dBadjust = result.dBadjust;
    if (DataChannel* dc = GetDataChannel(data->fileIndex, data->dChanIndex)) dc->dBadjust = result.dBadjust;
}

std::uint32_t CLxDataManager::DeviceThreadProc(void* param) {
    auto* dm = static_cast<CLxDataManager*>(param);
    const bool ok =
        dm->acqMode == kAcqMonitor ? dm->recorder.Measurement() : dm->recorder.MeasurementByCommand();
    dm->doneFlag.store(1);
    return ok ? 0 : 1;
}

std::uint32_t CLxDataManager::MeasurementThreadProc(void* param) {
    auto* dm = static_cast<CLxDataManager*>(param);
    plat::MutexHandle handles[2] = {plat::OpenNamedMutex(kDataMutexName),
                                    plat::OpenNamedMutex(kRingMutexName)};
    std::uint32_t exitCode = 0;
    int remaining = 0;
    // A pass that fails leaves the loop still holding both mutexes, for the close below.
    std::optional<plat::MultiMutexLock> pass;
    for (;;) {
        if (dm->doneFlag.load() != 0 || dm->abortFlag.load() != 0) break;
        pass.emplace(handles, 2, kMutexWaitMs);
        if (pass->Owns()) {
            const std::int32_t n = dm->ringBuffer.GetFrameCount();
            if (n > 0) {
                const std::int32_t f = dm->ringBuffer.Take(dm->blockBuffers, n);
                for (int i = 0; i < dm->acqChannelCount; ++i)
                    dm->PutMonitorSamples(&dm->blockBuffers[i], dm->acqTable[i].chanId);
                if (dm->acqChannelCount >= 1) dm->PadUnacquiredChannels(dm->blockBuffers[0].count);
                // Frames still in the ring after a play has ended add nothing: the ended play's
                // time stays 0.
                if ((dm->GetStateFlags() & kStateAnalogOutput) != 0 &&
                    (dm->outputState.load() & kOutputPlaying) != 0)
                    dm->AddRecordingTime(f);
                if (dm->OnMonitorBlock() == -1) {
                    exitCode = 1;
                    break;
                }
                if (dm->TriggerStep(f, remaining) == -1) {
                    dm->appServices_->TriggerState().store(kTriggerEndOfRecord);
                    exitCode = 1;
                    break;
                }
                if (dm->appServices_->GetRtXYbufFlag() != 0) dm->FeedRtXYBuffers();
            }
        }
        pass.reset();  // "dtAccessMutext" first, then the ring mutex
        plat::Sleep(kPassSleepMs);
    }
    // An unfinished record is closed here; its trigger waves are stored, so the data mutex is
    // held for it.
    const bool held = pass.has_value() && pass->Owns();
    std::optional<plat::MutexLock> data;
    if (!held && handles[0] != nullptr) data.emplace(handles[0], kRecordCloseWaitMs);
    dm->CloseTriggerDataFiles();
    data.reset();
    pass.reset();
    for (plat::MutexHandle h : handles)
        if (h != nullptr) plat::CloseMutex(h);
    dm->doneFlag.store(2);
    return exitCode;
}
