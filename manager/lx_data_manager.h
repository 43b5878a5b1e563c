// CLxDataManager: the data manager of the LX measurement system, the class that every
// workspace and dialog creates. It adds the LX condition; acquisition, analog output and
// condition creation build on it. Threads: as CDataManager.
//
// Acquisition: it owns the ring buffer, the simulated recorder, the acquisition table with its
// sample blocks, the two acquisition threads and their mutex handles ("dtAccessMutext" guards
// the processed data, "RingAccessMutext" the ring buffer) and the record writers. While a
// monitor runs, the device thread runs the recorder's loop and the measurement thread moves
// blocks from the ring buffer into the monitor buffers under both mutexes; stopFlag, doneFlag
// and abortFlag are the only words both sides touch unlocked.
//
// Where its members live: lx_data_manager.cpp: construction, Clear, GetLxMeasCond and the LX
// condition saves; lx_condition_create.cpp: the new conditions (CreateCondition and its parts,
// NameNewCondition, SetConditionKind), UpdateConditionRanges, SyncMemosToMeasCond and
// RebuildViews; lx_acquisition.cpp: LoadData with the pulse-channel corrections, and the
// acquisition set-up (the channels and their ranges, the ring length, the buffers, the data
// model of a measurement); acquisition_threads.cpp: the monitor and trigger requests
// (PrepareMonitor, StartMonitor, StopMonitor, ReleaseMonitor, the ...Trigger members), the
// threads and their procedures, SetError and the two calibrations applied while monitoring;
// trigger_recording.cpp: TriggerStep; trigger_data_files.cpp: IsAcqTimeOver, StampTriggerTime
// and the data files of a trigger record with their writers; analog_output.cpp: the analog
// output, its event list, the output monitor and GetChannelFullScale; dove_condition_import.cpp
// and dove_data_import.cpp: the DOVErad import; condition_report.cpp: the condition report;
// text_dumps.cpp: DumpMeasCond.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/condition/meas_cond.h"
#include "data/files/data_file.h"
#include "manager/acq_channel.h"
#include "manager/analog_output.h"
#include "manager/data_manager_ext.h"
#include "manager/db_calibration_result.h"
#include "manager/lx_trigger_source.h"
#include "manager/output_time_range.h"
#include "platform/mutex.h"
#include "platform/thread.h"
#include "platform/zeroed_array.h"
#include "recorder/lx01.h"
#include "recorder/ring_buffer.h"

// Kind of acquisition the device thread runs.
enum AcquisitionMode : std::uint8_t { kAcqMonitor = 1, kAcqOutput = 2 };

class CLxDataManager : public CDataManagerExt {
public:
    CLxDataManager();
    ~CLxDataManager() override;

    void Clear() override;

    // LX condition saves: as the condition saves, writing the LX condition instead.
    int SaveLxConditionString(const std::string& name) override;
    int SaveLxCondition(const char* name) override;
    int SaveOpenLxCondition() override;
    int SaveLxConditionAsString(const std::string& path) override;
    int SaveLxConditionAs(const char* path) override;
    int SaveOpenLxConditionIfExists() override;

    // Loading, then the pulse-channel corrections the settings ask for.
    int LoadData() override;

    // Monitor measurement: prepare, start, stop, release, and the trigger requests. User-
    // interface thread. 0, or -1 with kErrorMeasurement in the error record.
    int PrepareMonitor(int startFlag) override;
    int ReleaseMonitor() override;
    int StartMonitor() override;
    int StopMonitor() override;
    int StartTrigger() override;
    int StopTrigger() override;
    int ForceTrigger() override;

    // A record refused because its files exist (kErrorTriggerNumberOverflow) ends the
    // recording, and that refusal is what the user must see: until the monitor is released or
    // the error cleared, no later error replaces it.
    void SetError(int code, const char* detail) override;

    virtual LxMeasCond* GetLxMeasCond();
    // Kept free for later use; nothing calls it.
    virtual int ReservedSlot() { return 0; }

    // New conditions built here rather than read: the default LX condition with its T-Y group,
    // or an empty one to be filled by an import. `kind` is "MXT" for a template, anything else
    // a test condition. Creating gives -1 while data files are open. UpdateConditionRanges
    // recomputes rates and input conversions of the LX channels after an edit;
    // SyncMemosToMeasCond copies the memos into the RO-1 condition that printing reads.
    virtual int CreateCondition(const char* kind, const char* code);
    virtual int SetConditionKind(const char* kind, const char* code);
    virtual int RebuildViews();
    virtual int CreateEmptyCondition(const char* code);
    virtual int UpdateConditionRanges();
    virtual int SyncMemosToMeasCond();

    // Called by the main frame every 30 s; nothing to check here.
    virtual void OnPeriodicCheck() {}
    virtual int ReadTeds() { return 0; }

    // Pulse-channel corrections of loaded data.
    virtual void AccumulatePulseChannels();
    virtual void ZeroPulseAtTrigger();

    // Acquisition life cycle: flags and record bookkeeping, the recorder, the threads, and the
    // two calibrations the frame applies while monitoring.
    virtual int ResetAcquisitionState();
    virtual void CloseRecorder() {}
    virtual int CreateAcquisitionThreads();
    virtual void DeleteAcquisitionThreads();
    virtual void ResumeAcquisitionThreads();
    virtual int JoinAcquisitionThreads();
    virtual void ApplyZeroCorrection();
    virtual void ApplyDbCalibration(const DbCalibrationResult& result);

    // Trigger recording: whether a record has reached the acquisition time, and the start of
    // the next TIME-mode file. Measurement thread, both mutexes held.
    virtual int IsAcqTimeOver();
    virtual int StampTriggerTime();

    // Per-block helpers of the measurement thread (both mutexes held) and the lookup of an
    // acquired channel.
    virtual void PadUnacquiredChannels(int count);
    virtual void AddRecordingTime(int frames);
    virtual int FindAcquiredChannel(int chanId);

    // The data files of a trigger record and their writers. Measurement thread, both mutexes
    // held. 0, or -1 with kErrorDataFileWrite (kErrorTriggerNumberOverflow when a record file of
    // that name exists already); CloseTriggerDataFiles gives 1 when files were open, else 0.
    // `frames` is the number of frames of the current block; WritePostTriggerData stores the
    // post-trigger frames still to come in *remaining.
    virtual int OpenTriggerDataFiles();
    virtual int CloseTriggerDataFiles();
    virtual int WriteTriggerData(int frames, int limit, int postPart);
    virtual int WritePreTriggerData(int frames);
    virtual int WritePostTriggerData(int frames, int* remaining);
    virtual int WriteTimeTriggerData(int frames);

    // Analog output: playing a recording on the recorder back through its output amplifier
    // while the output monitor shows what is played (analog_output.cpp). User-interface thread.
    // Results 0, or -1 with the error record set (kErrorAnalogOutput and its neighbours).
    // Play, pause and stop wait for the recorder's command loop: only while the output
    // monitor runs.
    virtual int OpenAnalogOutput(const OutputSourceRecord* selection);
    virtual int CloseAnalogOutput();
    virtual int PlayAnalogOutput();
    virtual int PauseAnalogOutput();
    virtual int StopAnalogOutput();
    // The recorder has reached the end of what it played: back to opened.
    virtual int EndAnalogOutput();
    // 0 closed, else bits: 1 opened, 2 playing, 4 paused.
    virtual int GetAnalogOutputState() { return outputState; }
    // The event list: the start of the recording and the recording's marks.
    virtual void LoadOutputEvents();
    virtual void ClearOutputEvents();
    virtual int GetOutputEventCount();
    virtual int GetFirstOutputEvent(OutputEvent* event);
    virtual int GetNextOutputEvent(OutputEvent* event);
    // 0 and a copy of the event; -1 (the record untouched) for an index out of range.
    virtual int GetOutputEvent(OutputEvent* event, int index);
    // Mode 0 plays the selected event, 1 from the start time; the selection goes back to 0.
    virtual int SetOutputMode(int mode);
    virtual void SetOutputEventIndex(int index);
    // Both return the index tried; the selection moves only within the list.
    virtual int SelectPreviousOutputEvent();
    virtual int SelectNextOutputEvent();
    // "h:mm:ss" from the start of the recording.
    virtual void SetOutputTimeRange(const std::string& text);
    virtual int GetOutputMode() { return outputMode; }
    virtual int GetOutputEventIndex() { return selectedEventIndex; }
    virtual OutputTimeRange* GetOutputTimeRange() { return &outputTimeRange; }
    // The output monitor: the monitor machinery in acquisition mode 2, its channels the
    // sources of the output channels. StopOutputMonitor gives the join result.
    virtual int PrepareOutputMonitor();
    virtual int ReleaseOutputMonitor();
    virtual int StartOutputMonitor();
    virtual int StopOutputMonitor();
    virtual int RestartOutputMonitor();
    // The recording's header against the open condition.
    virtual int CheckOutputHeader();
    // 0 when the condition has an output channel on a module in use with a source slot;
    // -1 otherwise (no error record).
    virtual int CheckOutputChannels();
    virtual int ChooseOutputRingBufferSeconds();
    virtual int SetupOutputChannels();
    virtual void MarkUnacquiredChannels();
    virtual void ResetMonitorChannels();
    const OutputCommandBlock& GetOutputCommandBlock() const { return outputCommand; }
    // The engineering-unit limits of a measured channel's range.
    int GetChannelFullScale(double* max, double* min, int channelId) override;

    // Acquisition set-up, run by PrepareMonitor before the threads exist (and by the output
    // monitor).
    virtual int ChooseRingBufferSeconds();
    virtual int BuildMeasurementData();
    virtual void SetupChannelRanges();
    virtual void SetBlockFrameSizes();
    virtual int SetupAcquisitionChannels();
    virtual int FreeAcquisitionBuffers();
    virtual void AllocAcquisitionBuffers(const std::vector<int>& ids, double rate);

    // The parts of a new condition: the default LX condition and its T-Y group.
    virtual int CreateDefaultLxCondition(const char* kind);
    virtual int CreateDefaultTYGroups();

    // The empty LX condition that an import starts from.
    virtual int InitLxMeasCondDefaults();

    // DOVErad import, while no data file is open. ImportDoveCondition makes a header's
    // condition the open test condition under `testCode` (0, or -1 with kErrorDoveRead,
    // kErrorDoveHardware or kErrorDoveImport and the path). ImportDoveData turns the header's
    // samples (the ".DAT" beside it) into a data file of the open condition with trigger number
    // `trigger` (negative: the next free one); a name that exists already is refused with
    // SetFileExistsError and a failed import leaves no data file. The builders read
    // the loaded header and set no error themselves.
    virtual int ImportDoveCondition(const char* headerPath, const char* testCode);
    virtual int ImportDoveData(const char* headerPath, int trigger);
    virtual int CreateConditionFromDoveHeader();
    virtual int CreateConditionFromPcDoveHeader();
    // 0 when DEVICE names the LX family ("LX" or a model name), else -1.
    virtual int CheckDoveDevice();
    // 1 when DEVICE contains "PC".
    virtual int IsPcDoveHeader();
    // 0 when NUM_SERIES equals the number of measurement channels in use.
    virtual int CheckDoveSeriesCount();
    virtual int CreateDoveDataFiles();
    virtual int ImportDoveSamples(const char* datPath);

    // The condition report: tab-separated text of the open LX condition appended to `out`.
    virtual void WriteConditionReport(std::string& out);
    virtual void FormatTriggerTable(std::string& out, const TrigCond& trigger, int mode);
    virtual void FormatTYGroupTable(std::string& out, const TYGroup& group);
    virtual void FormatXYGroupTable(std::string& out, const XYGroup& group);
    virtual std::string GetStrainRangeName(int channelIndex);

    // Writes the LX condition and its after-info, one "key=value" line per field, to the file
    // of that name in the data folder.
    void DumpMeasCond(const char* fileName) override;

    // Trigger step of the measurement thread: one step of the trigger recording over the
    // `frames` frames of the block just stored. `remaining` is the thread's count of post-
    // trigger frames still to write (0 at the start). 0, or -1 when a step failed.
    int TriggerStep(int frames, int& remaining);

    // The thread procedures; the parameter is the data manager that prepared them.
    static std::uint32_t DeviceThreadProc(void* param);
    static std::uint32_t MeasurementThreadProc(void* param);

    // For the threads' owner and tests.
    const plat::WorkerThread* GetDeviceThread() const { return deviceThread.get(); }
    const plat::WorkerThread* GetMeasThread() const { return measThread.get(); }
    int GetRingSeconds() const { return ringSeconds; }
    // Recording to MO (PC card) on the recorders that have it: the flag and the bytes written.
    // The simulated recorder has no such media, so both stay 0 here.
    int moRecording = 0;
    std::int64_t moByteCount = 0;
    int GetAcqChannelCount() const { return acqChannelCount; }
    const AcqChannel* GetAcqChannel(int i) const {
        return i >= 0 && i < acqChannelCount ? &acqTable[i] : nullptr;
    }
    const SampleBlock* GetSampleBlock(int i) const {
        return i >= 0 && i < acqChannelCount ? &blockBuffers[i] : nullptr;
    }
    double GetFramePeriodMs() const { return framePeriodMs; }
    CRingBuffer& GetRingBuffer() { return ringBuffer; }
    CLX01& GetRecorder() { return recorder; }
    // 1 ends the measurement thread (set by the main frame on an abnormal end).
    void SetAbortFlag(int flag) { abortFlag.store(flag); }
    int GetDoneFlag() const { return doneFlag.load(); }

protected:
    LxMeasCond lxMeasCond_;
    LxMeasCond* OwnLxBlock() override { return &lxMeasCond_; }
    void AttachConditionFile(CConditionFile& file) override { file.AttachLxMeasCond(&lxMeasCond_); }

    // Acquisition.
    plat::MutexHandle hDataMutex = nullptr;
    plat::MutexHandle hRingMutex = nullptr;
    int ringSeconds = 30;
    CRingBuffer ringBuffer;
    // The recorder delivers one frame for all its channels: the ring takes one module entry.
    std::vector<RingModuleEntry> ringLayout = std::vector<RingModuleEntry>(1);
    int acqChannelCount = 0;
    double framePeriodMs = 0.0;
    AcqChannel acqTable[kMaxAcqChannels] = {};
    SampleBlock blockBuffers[kMaxAcqChannels] = {};
    CLX01 recorder;
    std::uint32_t startTime = 0;
    std::atomic<std::int32_t> stopFlag{0};
    std::atomic<std::int32_t> doneFlag{0};
    std::atomic<std::int32_t> abortFlag{0};
    std::unique_ptr<plat::WorkerThread> deviceThread;
    std::unique_ptr<plat::WorkerThread> measThread;
    std::uint8_t acqMode = kAcqMonitor;
    std::vector<std::unique_ptr<CDataFile>> dataFileWriters;
    CLxTriggerSource triggerSource{this};

    // Analog output.
    OutputCommandBlock outputCommand;
    // Bits of outputState; read by the measurement thread to count the played time.
    static constexpr int kOutputOpened = 0x1;
    static constexpr int kOutputPlaying = 0x2;
    static constexpr int kOutputPaused = 0x4;
    std::atomic<int> outputState{0};
    int outputMode = 0;
    int playEventIndex = 0;
    OutputTimeRange outputTimeRange;
    std::vector<OutputEvent> outputEvents;
    int eventIterIndex = 0;
    int selectedEventIndex = 0;

    // Free physical memory as the ring-length choice sees it.
    virtual std::uint64_t GetFreeMemory() const;
    // 30, 15 or 10 s: the longest ring for which five minutes' worth of `samplesPerMinute`
    // (or half of it) fits into free memory.
    void SetRingSecondsFor(std::uint64_t samplesPerMinute);
    // The channel ids of the recorder's scan in frame order: the input channels in use on
    // modules in use. A frame holds exactly this scan.
    std::vector<int> ScanChannelIds() const;

    // The data model of an import: BuildMeasurementData without room for monitor rings.
    int BuildImportData();
    // Test code, condition file name, kind text and hardware code of a condition built here.
    void NameNewCondition(const char* kind, const char* code, int hardware);

private:
    // The demo keeps the records of a test code under the numbers 0 to 4: a number past them
    // starts again at 0.
    static constexpr int kTriggerNumbersKept = 5;
    void WrapTriggerNumber() {
        if (triggerNumber < kTriggerNumbersKept) return;
        triggerNumber = 0;
        numbersWrapped_.store(true);
    }
    // Refuses the record whose file `path` exists with kErrorTriggerNumberOverflow: after a wrap
    // because the kept numbers are used up, else because another copy of the program took the
    // number (the error record then says the file exists).
    void RefuseRecord(const char* path);
    std::atomic<bool> recordRefused_{false};   // a kErrorTriggerNumberOverflow refusal holds the error record
    std::atomic<bool> numbersWrapped_{false};  // this measurement's numbers started again at 0

    // The owned sample blocks of the acquisition table.
    plat::ZeroedArray<std::uint16_t> blockStorage_[kMaxAcqChannels];

    // Trigger recording.
    // Closes and deletes the files a record has opened so far (a refused record leaves none).
    void RemoveOpenedRecordFiles();
    enum class RecordHeaderUpdate { kNone, kAddPostFrames, kSetPostFrames, kSetTriggerPosition };
    // Appends frames firstFrame .. firstFrame + frames - 1 of the sample blocks to every open
    // record file, changes the header as `update` says (by `frames` or to `value`) and
    // rewrites it. 0, or -1 with kErrorDataFileWrite.
    int WriteRecordRows(int firstFrame, int frames, RecordHeaderUpdate update, int value);
    // Feeds the real-time spectra and the trigger waves with frames firstFrame .. endFrame - 1
    // of every acquired channel's block; -1 for the whole block.
    void FeedRecordedSamples(int firstFrame, int endFrame);
    // The application's live trigger detector, null when there is none.
    CTriggerDetector* RecordDetector();
    std::vector<const std::uint16_t*> recordSources_;  // channel samples of one data block
    std::int32_t triggerOnCounter_ = 0;                // the detector's wait counters, kept between blocks
    std::int32_t triggerOffCounter_ = 0;
    bool preTriggerPass_ = false;  // this block's samples were replaced by the pre-trigger part
};
