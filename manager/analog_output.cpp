// Analog output of the LX data manager: opening a recording on the recorder against the open
// condition, its event marks, play, pause and stop, and the output monitor that shows what is
// played through the monitor machinery in acquisition mode 2.
#include "manager/analog_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "data/util/date_text.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "manager/wait_cursor.h"
#include "platform/thread.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"
#include "recorder/trigger_detector.h"

namespace {

// acquisition_threads.cpp has its own copy of this text for the plain monitor; a change of wording
// has to be made in both.
constexpr const char* kOtherHardwareText = "試験条件は異なるハードウェアで作成されています";
constexpr int kHighestRateCode = 6;  // 96000 Hz of the first clock series: more than the output plays
constexpr int kSlotCount = 4;
// How long a step of the user-interface thread waits for the measurement thread's pass.
constexpr std::uint32_t kPassWaitMs = 5000;
constexpr std::uint32_t kLoopPollMs = 10;

// A double cut toward zero into the 32-bit range.
std::int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. NaN would pass both tests, which is why it is caught first. 3e9 gives 2147483647
    // and -2.9 gives -2.
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// Reads the leading decimal number and ignores what follows, so "2CH" gives 2; text without a
// number gives 0.
int ValueAsInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// An output channel that takes part in the output monitor, and the measured channel it plays
// (negative: none).
bool IsTakenOutput(const OchanInfo& out) {
    // Either condition is enough: an output with flag 0 counts even without a source, and one with
    // a source counts whatever its flag. A caller that needs the played channel has to test
    // SrcChanIndex as well.
    return out.validFlag == 0 || out.SrcChanIndex >= 0;
}

void PutLe16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutLe32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Writes bytes 20 to 29 and leaves the first 20 alone, where OpenAnalogOutput has put the
// selection. A play can therefore refill the block with a new start and keep the same selection.
void OutputCommandBlock::Fill(std::uint8_t kind, std::uint8_t rateCode, std::uint16_t eventIndex,
                              std::uint32_t startSample) {
    bytes[20] = kind;
    bytes[21] = rateCode;
    PutLe16(bytes + 22, eventIndex);
    PutLe32(bytes + 24, startSample);
    bytes[28] = 0;
    bytes[29] = 0;
}

// Reads the bytes back low byte first, the counterpart of PutLe32. Bytes 20 to 23 make up
// words[5]: kind 2, rate code 3 and event index 1 give 0x00010302. The start sample comes out
// unchanged as words[6].
void OutputCommandBlock::ToWords(std::uint32_t (&words)[9]) const {
    for (int w = 0; w < 9; ++w) {
        words[w] = 0;
        for (int i = 0; i < 4; ++i) words[w] |= static_cast<std::uint32_t>(bytes[4 * w + i]) << (8 * i);
    }
}

// The measurement thread adds to the recording time while frames arrive; the user-interface
// thread sets it only between its passes.
namespace {

// Holds the data and ring mutexes for the length of a scope, asking for them in the measurement
// thread's order, data first. The wait is limited to kPassWaitMs, so code that must not run
// without the mutexes has to ask Ready().
class PassLock {
public:
    PassLock(plat::MutexHandle data, plat::MutexHandle ring) : handles_{data, ring} {
        if (data != nullptr && ring != nullptr) lock_.emplace(handles_, 2, kPassWaitMs);
    }
    // True without threads (nothing to wait for) or once both mutexes are held.
    bool Ready() const { return !lock_.has_value() || lock_->Owns(); }

private:
    plat::MutexHandle handles_[2];
    std::optional<plat::MultiMutexLock> lock_;
};

}  // namespace

// Opens in stages: refusals that need no recorder, then the open command, then the recording's
// header, which is checked against the open condition. outputState is set last, so a failure on
// the way leaves the output closed and another attempt possible. The test of deviceThread catches
// a monitor that is prepared but not yet started.
int CLxDataManager::OpenAnalogOutput(const OutputSourceRecord* selection) {
    // The recorder plays or monitors, not both: a monitor prepared or running refuses it.
    if (outputState != 0 || (GetStateFlags() & (kStateMonitoring | kStateStartWaiting)) != 0 ||
        deviceThread != nullptr) {
        SetError(kErrorAnalogOutput, "");
        return -1;
    }
    if (CheckOutputChannels() != 0) {
        SetError(kErrorOutputSettings, "");
        return -1;
    }
    if (lxMeasCond_.DevInfo.sampID == kHighestRateCode) {
        SetError(kErrorOutputRateTooHigh, "");
        return -1;
    }
    if (!recorder.Reset()) {
        SetError(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
        return -1;
    }
    // Starts from a fresh block so that nothing of an earlier selection remains. The five
    // selection words fill bytes 0 to 19, right up to where Fill begins.
    outputCommand = OutputCommandBlock{};
    if (selection != nullptr)
        for (int w = 0; w < 5; ++w) PutLe32(outputCommand.bytes + 4 * w, selection->words[w]);
    outputCommand.Fill(OutputCommandBlock::kKindOpened, static_cast<std::uint8_t>(lxMeasCond_.DevInfo.sampID),
                       0, 0);
    std::uint32_t words[9];
    outputCommand.ToWords(words);
    if (recorder.SetupOutput(words) != 0) {
        SetError(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
        return -1;
    }

    const std::int32_t size = recorder.GetHeaderSize();
    if (size <= 0) {
        SetError(kErrorBadOutputData, recorder.GetErrorMessage().c_str());
        return -1;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    if (recorder.GetHeader(text.data(), size) != 0) {
        SetError(kErrorBadOutputData, recorder.GetErrorMessage().c_str());
        return -1;
    }
    // The text is cut at its first zero byte; strnlen stops at the buffer's end if there is none.
    text.resize(strnlen(text.data(), text.size()));
    doveHeader_.Clear();
    if (doveHeader_.ParseText(text, 0) != 0) {
        SetError(kErrorBadOutputData, "");
        return -1;
    }
    if (CheckOutputHeader() != 0) return -1;
    LoadOutputEvents();
    outputState = kOutputOpened;
    return 0;
}

// Outputs on absent modules, or on modules whose flags are not 0, are passed over. Of the rest,
// one module without a source slot fails the whole check, and at least one output has to remain.
int CLxDataManager::CheckOutputChannels() {
    const LxMeasCond& cond = lxMeasCond_;
    if ((GetStateFlags() & kStateConditionOpen) == 0 || cond.numOfOchannel < 1 || cond.pOchanInfo == nullptr)
        return -1;
    int counted = 0;
    for (int i = 0; i < cond.numOfOchannel; ++i) {
        const LxModInfo* mod = LxModuleOfSlot(cond, cond.pOchanInfo[i].SlotNum);
        if (mod == nullptr || mod->validFlag != 0 || mod->useFlag != 0) continue;
        if (mod->srcSlot < 0) return -1;
        ++counted;
    }
    return counted > 0 ? 0 : -1;
}

// Compares from coarse to fine: device, number of slots, amplifier and channel count per slot,
// number of series. A missing entry counts as bad data, a differing one as a mismatch. The failing
// branches set the error themselves, because the caller adds none.
int CLxDataManager::CheckOutputHeader() {
    const CDoveHeader& header = doveHeader_;
    std::string device;
    if (header.GetValue(device, "DEVICE", 0) != 0) {
        SetError(kErrorBadOutputData, "");
        return -1;
    }
    if (device.find("DE-10") == std::string::npos && device.find("RA-20") == std::string::npos &&
        device.find("ZI-10R") == std::string::npos) {
        SetError(kErrorOutputHardware, "");
        return -1;
    }
    auto slotKey = [](int k) {
        char key[24];
        std::snprintf(key, sizeof key, "SLOT%d_AMP", k);
        return std::string(key);
    };
    int highestSlot = 0;
    KeyValuesEntry entry;
    // Keeps the highest slot found, not the number of slots. With SLOT1_AMP and SLOT3_AMP present
    // it is 3, and the loop further down then asks for SLOT2_AMP as well, so a gap is noticed.
    for (int k = 1; k <= kSlotCount; ++k)
        if (header.FindEntry(entry, slotKey(k)) == 0) highestSlot = k;
    if (highestSlot == 0) {
        SetError(kErrorBadOutputData, "");
        return -1;
    }
    const LxMeasCond& cond = lxMeasCond_;
    int modules = 0;
    // Tacho modules do not count towards the header's slots. The loop below pairs slot k with
    // pModInfo[k - 1], which relies on the tacho entries standing behind the amplifiers.
    for (int m = 0; m < cond.numOfModule && cond.pModInfo != nullptr; ++m)
        if ((cond.pModInfo[m].AmpID & 0xFF) != kLxAmpTacho) ++modules;
    if (modules != highestSlot) {
        SetError(kErrorOutputAmpMismatch, "");
        return -1;
    }
    for (int k = 1; k <= modules; ++k) {
        std::string keyword;
        if (header.GetValue(keyword, slotKey(k), 0) != 0) {
            SetError(kErrorBadOutputData, "");
            return -1;
        }
        const LxModInfo& mod = cond.pModInfo[k - 1];
        CLxAmp amp;
        amp.SetAmpId(static_cast<unsigned char>(mod.AmpID & 0xFF));
        const char* expected = amp.GetKeyword();
        if (expected == nullptr || keyword != expected) {
            SetError(kErrorOutputAmpMismatch, "");
            return -1;
        }
        std::string channels;
        if (header.GetValue(channels, slotKey(k), 1) != 0) {
            SetError(kErrorBadOutputData, "");
            return -1;
        }
        if (ValueAsInt(channels) != mod.numOfChannel) {
            SetError(kErrorOutputAmpMismatch, "");
            return -1;
        }
    }
    std::string series;
    if (header.GetValue(series, "NUM_SERIES", 0) != 0) {
        SetError(kErrorBadOutputData, "");
        return -1;
    }
    if (ValueAsInt(series) != cond.numOfMchannel) {
        SetError(kErrorOutputAmpMismatch, "");
        return -1;
    }
    return 0;
}

// Entry 0 stands for the start and the marks follow, so the first mark has index 1.
// PlayAnalogOutput sends this index to the recorder. A header without marks leaves the one entry.
void CLxDataManager::LoadOutputEvents() {
    outputEvents.clear();
    selectedEventIndex = 0;
    outputEvents.push_back(OutputEvent{});
    KeyValuesEntry marks;
    if (doveHeader_.FindEntry(marks, "MARK") != 0) return;
    const double rate = LxSamplingRate(lxMeasCond_.DevInfo.sampID, lxMeasCond_.DevInfo.baseSampID);
    for (const std::string& value : marks.values) {
        // A mark is a sample position. At 48000 Hz, 178824000 / 48000 = 3725.5 s: the name is cut
        // to whole seconds, "1:02:05", while the time keeps the fraction as 3725500 ms.
        // TruncToInt32 also catches the infinity or NaN that a rate of 0 would give.
        const double position = ValueAsInt(value);
        const std::int32_t s = TruncToInt32(position / rate);
        char name[48];
        std::snprintf(name, sizeof name, "%d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
        outputEvents.push_back(OutputEvent{name, TruncToInt32(position / rate * 1000.0)});
    }
}

void CLxDataManager::ClearOutputEvents() {
    outputEvents.clear();
}

int CLxDataManager::GetOutputEventCount() {
    return static_cast<int>(outputEvents.size());
}

int CLxDataManager::GetOutputEvent(OutputEvent* event, int index) {
    if (index < 0 || index >= GetOutputEventCount()) return -1;
    if (event != nullptr) *event = outputEvents[static_cast<std::size_t>(index)];
    return 0;
}

// The position is a member, so one walk can run at a time. A caller goes on with
// GetNextOutputEvent until it returns -1.
int CLxDataManager::GetFirstOutputEvent(OutputEvent* event) {
    eventIterIndex = 0;
    return GetOutputEvent(event, eventIterIndex);
}

int CLxDataManager::GetNextOutputEvent(OutputEvent* event) {
    ++eventIterIndex;
    return GetOutputEvent(event, eventIterIndex);
}

int CLxDataManager::SetOutputMode(int mode) {
    outputMode = mode;
    selectedEventIndex = 0;
    return outputMode;
}

void CLxDataManager::SetOutputEventIndex(int index) {
    if (index < 0 || index >= GetOutputEventCount()) return;
    selectedEventIndex = index;
    playEventIndex = index;
}

// Returns the index it tried, even if that was refused: at event 0 the result is -1 and the
// selection stays. SelectNextOutputEvent mirrors this at the other end: with three events and the
// last selected it returns 3.
int CLxDataManager::SelectPreviousOutputEvent() {
    const int index = selectedEventIndex - 1;
    if (index >= 0) selectedEventIndex = playEventIndex = index;
    return index;
}

int CLxDataManager::SelectNextOutputEvent() {
    const int index = selectedEventIndex + 1;
    if (index < GetOutputEventCount()) selectedEventIndex = playEventIndex = index;
    return index;
}

void CLxDataManager::SetOutputTimeRange(const std::string& text) {
    outputTimeRange.text = text;
    int hours = 0, minutes = 0, seconds = 0;
    ParseTimeText(hours, minutes, seconds, text.c_str());
    // In double: hours typed by the user may be many.
    const double t = (static_cast<double>(hours) * 60.0 + minutes) * 60.0 + seconds;
    const double rate = LxSamplingRate(lxMeasCond_.DevInfo.sampID, lxMeasCond_.DevInfo.baseSampID);
    // One minute and 30 seconds at 48000 Hz gives sample 4320000 and 90000 ms. The sample goes
    // into the play command, the milliseconds become the recording time.
    outputTimeRange.startSample = TruncToInt32(t * rate);
    outputTimeRange.startMs = TruncToInt32(t * 1000.0);
}

// A paused output skips the start command and sends the trigger alone, so neither the start
// position nor the recording time is set again. A failed command leaves outputState unchanged.
int CLxDataManager::PlayAnalogOutput() {
    if ((outputState & kOutputPaused) == 0) {
        double start = 0.0;
        const auto rateCode = static_cast<std::uint8_t>(lxMeasCond_.DevInfo.sampID);
        if (outputMode != 0) {
            outputCommand.Fill(OutputCommandBlock::kKindFromTime, rateCode, 0,
                               static_cast<std::uint32_t>(outputTimeRange.startSample));
            start = outputTimeRange.startMs;
        } else {
            outputCommand.Fill(OutputCommandBlock::kKindFromEvent, rateCode,
                               static_cast<std::uint16_t>(playEventIndex & 0xFFFF), 0);
            OutputEvent event;
            if (GetOutputEvent(&event, playEventIndex) == 0) start = event.time;
        }
        {
            // The time is set before the start command, so that frames of the new play add to its
            // own start position.
            PassLock pass(hDataMutex, hRingMutex);
            recordingTime = start;
        }
        std::uint32_t words[9];
        outputCommand.ToWords(words);
        if (recorder.SendStart(words) != 0) {
            SetError(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
            return -1;
        }
    }
    if (recorder.SendTrigger() != 0) {
        SetError(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
        return -1;
    }
    // Both bits change in one store, so the measurement thread, which reads this value, does not
    // meet a state in between.
    outputState = (outputState | kOutputPlaying) & ~kOutputPaused;
    return 0;
}

int CLxDataManager::PauseAnalogOutput() {
    if (recorder.SendTriggerEnd() != 0) {
        SetError(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
        return -1;
    }
    // The playing bit stays set, so the measurement thread still counts frames that arrive after
    // the pause.
    outputState |= kOutputPaused;
    return 0;
}

int CLxDataManager::StopAnalogOutput() {
    if (recorder.SendStop() != 0) {
        SetError(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
        return -1;
    }
    return EndAnalogOutput();
}

// Goes back to opened, not closed: the header and events stay for another play. Time and state
// change under the same lock, since a pass between them would add to the time just set to 0.
int CLxDataManager::EndAnalogOutput() {
    {
        // Frames still in the ring add to the time until the thread's pass has taken them.
        PassLock pass(hDataMutex, hRingMutex);
        recordingTime = 0.0;
        outputState = kOutputOpened;
    }
    return 0;
}

int CLxDataManager::CloseAnalogOutput() {
    ClearOutputEvents();
    doveHeader_.Clear();
    outputState = 0;
    return 0;
}

// Follows the steps of PrepareMonitor, with the ring laid out for the channels being played and no
// trigger. The ring seconds must be chosen before SetupOutputChannels uses them. The threads are
// created here but run from StartOutputMonitor on.
int CLxDataManager::PrepareOutputMonitor() {
    const int hardware = GetHardware();
    if (hardware < 1 || hardware > 6) {
        SetError(kErrorAnalogOutput, kOtherHardwareText);
        return -1;
    }
    WaitCursor cursor(appServices_);
    ClearError();
    if (ChooseOutputRingBufferSeconds() == -1) {
        SetError(kErrorAnalogOutput, "");
        return -1;
    }
    if (BuildMeasurementData() == -1) {
        InitDataFromCondition();
        SetError(kErrorAnalogOutput, "");
        return -1;
    }
    if (const int r = SetupOutputChannels(); r != 0) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        SetError(kErrorAnalogOutput, ringBuffer.GetErrorText(r));
        return -1;
    }
    MarkUnacquiredChannels();
    // Undoes the data and buffers for the steps from here on. A negative code keeps the error that
    // the failing call has left. The result is -1, so it can be returned directly.
    auto fail = [this](int code, const char* detail) {
        InitDataFromCondition();
        FreeAcquisitionBuffers();
        if (code >= 0) SetError(code, detail);
        return -1;
    };
    // Nothing is recorded while playing: no channel triggers.
    TrigCond none;
    none.validFlag = 5;
    CTriggerDetector* detector = appServices_ != nullptr ? appServices_->GetTriggerDetector() : nullptr;
    if (detector == nullptr || detector->Setup(0, none, none, 0, 0, 0, 0, framePeriodMs, triggerSource) == -1)
        return fail(kErrorAnalogOutput, "");
    if (ResetAcquisitionState() == -1 || CDataFileManager::PrepareMonitor(0) == -1) return fail(-1, "");
    acqMode = kAcqOutput;
    recorder.Attach(&ringBuffer, &stopFlag);
    if (!recorder.Reset()) return fail(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
    cursor.Hide();

    // As for a monitor: the recorder converts with the conversions the data use.
    UpdateConditionRanges();
    const std::int32_t setup = recorder.SetupMeasurement(lxMeasCond_, nullptr, 0);
    // One recorder scan is one ring frame.
    if (setup == 1) return fail(kErrorAnalogOutput, recorder.GetErrorMessage().c_str());
    if (setup != 0) return fail(kErrorNone, "");
    // Compared with the whole scan, not with acqChannelCount: the frame also holds channels that
    // are not taken, and a different length would shift samples into the wrong channels.
    if (recorder.GetInputCount() != ringLayout[0].channelCount) return fail(kErrorAnalogOutput, "");

    cursor.Show();
    SetupChannelRanges();
    SetBlockFrameSizes();
    if (CreateAcquisitionThreads() == -1) {
        DeleteAcquisitionThreads();
        return fail(kErrorAnalogOutput, "");
    }
    appServices_->BeginMonitorViews();
    appServices_->EnableTimeSlider(false);
    return 0;
}

int CLxDataManager::ChooseOutputRingBufferSeconds() {
    const LxMeasCond& cond = lxMeasCond_;
    if (GetStateFlags() == 0 || cond.numOfOchannel < 1 || cond.pOchanInfo == nullptr) return -1;
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    // Samples one channel delivers in a minute: 48000 Hz gives 2880000, so two taken outputs need
    // 5760000. The lower bound of 0 keeps a negative rate out of the unsigned conversion.
    const double perChannel = std::max(0.0, std::trunc(rate * 60.0));
    std::uint64_t perMinute = 0;
    for (int i = 0; i < cond.numOfOchannel; ++i)
        if (IsTakenOutput(cond.pOchanInfo[i])) perMinute += static_cast<std::uint64_t>(perChannel);
    SetRingSecondsFor(perMinute);
    return 0;
}

// Separates the frame from what is taken out of it. With scan ids 1, 2, 3, 4 and an output playing
// 3, channelEnabled[2] is set, channelCount is 4 and acqChannelCount is 1. The status of
// ringBuffer.Init is returned after the buffers are allocated, so the caller has to free them on
// failure too.
int CLxDataManager::SetupOutputChannels() {
    const LxMeasCond& cond = lxMeasCond_;
    RingModuleEntry& entry = ringLayout[0];
    entry = RingModuleEntry{};
    acqChannelCount = 0;
    // The frame is the recorder's scan; of it, the channels that an output plays are taken.
    // (A module of one or two channels delivers every word of its frame.)
    const std::vector<int> scan = ScanChannelIds();
    if (scan.empty() || scan.size() > static_cast<std::size_t>(RingModuleEntry::kMaxChannels)) return -99;
    auto played = [&cond](int id) {
        for (int i = 0; i < cond.numOfOchannel && cond.pOchanInfo != nullptr; ++i) {
            const OchanInfo& out = cond.pOchanInfo[i];
            if (IsTakenOutput(out) && out.SrcChanIndex >= 0 && out.SrcChanIndex == id) return true;
        }
        return false;
    };
    const bool deliversAll = scan.size() <= 2;
    std::vector<int> ids;
    for (std::size_t p = 0; p < scan.size(); ++p) {
        if (!deliversAll && !played(scan[p])) continue;
        entry.channelEnabled[p] = 1;
        ids.push_back(scan[p]);
    }
    // No output plays a channel of the scan: there is nothing to show.
    if (ids.empty()) return -99;
    entry.channelCount = static_cast<std::int32_t>(scan.size());
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    entry.rateMilliHz = static_cast<std::int32_t>(std::trunc(rate * 1000.0));
    acqChannelCount = static_cast<int>(ids.size());
    const std::int32_t status = ringBuffer.Init(ringLayout.data(), 1, ringSeconds);
    framePeriodMs = RateToPeriodMs(rate);
    AllocAcquisitionBuffers(ids, rate);
    return status;
}

// Marks the channels first, then clears the mark for those in the acquisition table, so it has to
// run after SetupOutputChannels.
void CLxDataManager::MarkUnacquiredChannels() {
    for (int i = 0; i < GetChanDataCount(); ++i)
        if (ChanData* data = GetChanData(i)) data->notAcquired = 1;
    for (int k = 0; k < acqChannelCount && k < kMaxAcqChannels; ++k)
        if (ChanData* data = GetChanData(FindChanData(acqTable[k].chanId))) data->notAcquired = 0;
}

void CLxDataManager::ResetMonitorChannels() {
    for (int i = 0; i < GetChanDataCount(); ++i) {
        ChanData* data = GetChanData(i);
        if (data == nullptr) continue;
        data->writeIndex = 0;
        data->writeTime = 0.0;
        data->sampleCount = 0;
        data->latestTime = 0.0;
        data->lastInputValue = 0.0f;
        data->lastValue = 0.0f;
        data->lastRawWord = 0;
        data->lastDigitalWord = 0;
        data->wrapped = 0;
    }
}

int CLxDataManager::StartOutputMonitor() {
    // Resetting the recorder forgets its channels: it is set up again for the scan.
    if (!recorder.Reset() || recorder.SetupMeasurement(lxMeasCond_, nullptr, 0) != 0) return -1;
    ResumeAcquisitionThreads();
    SetStateBit(kStateMonitoring | kStateAnalogOutput);
    // The play commands go to the device thread's command loop: it is let come up first (a
    // loop that cannot run ends its thread, which the frame's thread check reports).
    for (std::uint32_t waited = 0; !recorder.IsCommandLoopRunning() && waited < CLX01::kCommandTimeoutMs;
         waited += kLoopPollMs) {
        // Without this test, a device thread that has already ended would be waited for until the
        // time limit.
        if (deviceThread == nullptr || deviceThread->GetExitCode() != plat::kStillActive) break;
        plat::Sleep(kLoopPollMs);
    }
    return 0;
}

// The flag has to be set before the join, which may otherwise wait out its limit. The state bits
// are cleared even if a thread hangs; the result reports it.
int CLxDataManager::StopOutputMonitor() {
    stopFlag.store(1);
    const int result = JoinAcquisitionThreads();
    ClearStateBit(kStateTriggerRecording | kStateMonitoring | kStateAnalogOutput);
    return result;
}

int CLxDataManager::RestartOutputMonitor() {
    {
        // The measurement thread goes on draining the ring between plays: its pass is let end.
        PassLock pass(hDataMutex, hRingMutex);
        // Resetting the ring while a pass takes frames from it would corrupt both, so nothing is
        // touched without the mutexes.
        if (!pass.Ready()) return -1;
        stopFlag.store(0);
        doneFlag.store(0);
        abortFlag.store(0);
        ResetMonitorChannels();
        ringBuffer.Reset();
    }
    if (appServices_ != nullptr) appServices_->BeginMonitorViews();
    return 0;
}

int CLxDataManager::ReleaseOutputMonitor() {
    CDataFileManager::ReleaseMonitor();
    CloseRecorder();
    // Deleting the threads waits for them to end, so this has to come before the buffers they use
    // are freed.
    DeleteAcquisitionThreads();
    if (appServices_ != nullptr) {
        appServices_->EndMonitorViews();
        appServices_->EnableTimeSlider(true);
    }
    const int freed = FreeAcquisitionBuffers();
    if (freed != 0) {
        SetError(kErrorAnalogOutput, ringBuffer.GetErrorText(freed));
        return -1;
    }
    return 0;
}

// Gives the range's ends after the channel's conversion; either pointer may be null. Ends of 10
// and -10 with factor 2 and offset 1 give 21 and -19. An unknown channel returns -1 and leaves
// both values alone.
int CLxDataManager::GetChannelFullScale(double* max, double* min, int channelId) {
    const ChanData* data = GetChanData(FindChanData(channelId));
    if (data == nullptr) return -1;
    const ChanInfo* info = GetChanInfo(data->chanInfoIndex);
    if (info == nullptr) return -1;
    const LxModInfo* mod = LxModuleOfSlot(lxMeasCond_, info->SlotNum);
    // A slot without a module gives id 0. The strain branch reads mod, so it relies on 0 not being
    // a strain amplifier's id.
    const int ampId = mod != nullptr ? (mod->AmpID & 0xFF) : 0;
    const double a = info->euConvFlag == 0 ? info->euConvA : 1.0;
    const double b = info->euConvFlag == 0 ? info->euConvB : 0.0;
    double upper = 0.0;
    double lower = 0.0;
    if (IsLxStrainAmp(ampId)) {
        // Excitation id 0 overrides the module's strain unit with volts. The channel index counts
        // from 1, hence the lower test and the - 1 on access.
        const char* unit = mod->STunitID == 0 ? "uST" : "mV/V";
        const int index = GetChannelIndex(info->chanIndex);
        const LxMeasCond& cond = lxMeasCond_;
        if (cond.pMchanInfo != nullptr && index >= 1 && index <= cond.numOfMchannel &&
            cond.pMchanInfo[index - 1].STexcitationID == 0)
            unit = "V";
        upper = LxStRangeUpper(info->rangeID, unit);
        lower = LxStRangeLower(info->rangeID, unit);
    } else {
        CLxAmp amp;
        amp.SetAmpId(static_cast<unsigned char>(ampId));
        upper = amp.GetRangeUpper(info->rangeID, 0);
        lower = amp.GetRangeLower(info->rangeID, 0);
    }
    if (max != nullptr) *max = upper * a + b;
    if (min != nullptr) *min = lower * a + b;
    return 0;
}
