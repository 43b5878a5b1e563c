// CDataFileManager: the data manager layer that adds recording bookkeeping, the DOVErad header
// store, and the hooks of monitoring and trigger recording, which the LX layer fills.
// Threads: as CDataManager.
//
// Where its members live: data_file_manager.cpp: Clear and GetChannelFullScale;
// monitor_buffers.cpp: PrepareMonitor, ReleaseMonitor, the monitor rings
// (PutMonitorSamples, the ...Monitor... readers and getters) and ResetPeakHold;
// realtime_spectra.cpp: the real-time spectra; rt_xy_buffer.cpp: the real-time X-Y buffers
// (the ...RtXY... members); trigger_bookkeeping.cpp: the trigger hooks (OnTriggerDetected,
// OnTriggerRecordStarted, UpdateCommentFile), the trigger waveforms, CopyRecordingFigures and
// CopyMonitorLatest, deleting recorded data, trigger numbering, the trigger display file and
// SaveImportedChannels;
// value_conversion.cpp: the rescaling of the virtual channels and their group
// (ConvertVirtualChannelData, ConvertGroupRange, AddVirtualChannelGroup,
// SetVirtualChannelDbValues); channel_data_loading.cpp: LoadData and InitDataFromCondition;
// virtual_channel_storage.cpp: DeleteVirtualChannel.
#pragma once

#include <atomic>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "dsp/realtime_spectrum.h"
#include "manager/data_manager.h"
#include "manager/imported_channel.h"
#include "manager/monitor_cursor.h"
#include "manager/rt_xy_buffer.h"
#include "recorder/dove_header.h"
#include "recorder/ring_buffer.h"

// Posted to the main window when a trigger record's files are open (WM_USER + 30).
inline constexpr UINT kTriggerRecordStartedMessage = 0x041E;

class CDataFileManager : public CDataManager {
public:
    CDataFileManager() = default;
    ~CDataFileManager() override = default;

    void Clear() override;

    // Deleting a virtual channel: this layer adds nothing and passes the call on.
    int DeleteVirtualChannel(int channelId) override;

    // Channel data loading: this layer adds nothing and passes the calls on.
    int LoadData() override;
    int InitDataFromCondition() override;

    // Base part of preparing and releasing a monitor: the real-time X-Y buffers (when
    // "RtXYbufFlag" is set) and the real-time spectra. User-interface thread; 0.
    virtual int PrepareMonitor(int startFlag);
    virtual int ReleaseMonitor();

    // Monitoring and trigger requests: nothing to drive at this layer.
    virtual int StartMonitor() { return 0; }
    virtual int StopMonitor() { return 0; }
    virtual int StartTrigger() { return 0; }
    virtual int StopTrigger() { return 0; }
    virtual int ForceTrigger() { return 0; }
    virtual int OnTriggerFinished() { return 0; }
    virtual int OnMonitorBlock() { return 0; }

    // Hooks of the measurement thread around a trigger record: a start trigger accepted, the
    // record's files opened (posts kTriggerRecordStartedMessage to the main window), the record
    // complete (writes the measurement's comment file once). The comment file is not written
    // over one that another program put there while the record was written: this thread
    // cannot ask, so the flag stays clear and the next record of the measurement takes it.
    virtual int OnTriggerDetected();
    virtual int OnTriggerRecordStarted();
    virtual int UpdateCommentFile();

    // Monitor rings. PutMonitorSamples runs on the measurement thread under the data mutex;
    // readers call the cursor operations and getters under the same mutex. A channel id without
    // channel data gives 0 (GetMonitorNewCount), -1, or no effect; getters leave their out
    // value untouched then.
    virtual void PutMonitorSamples(const SampleBlock* block, int channelId);
    virtual int GetMonitorNewCount(const MonitorReadCursor* cursor);
    virtual int ReadMonitorSample(MonitorReadCursor* cursor);
    virtual int SeekMonitorLatest(MonitorRangeCursor* range);
    virtual int SeekMonitorBack(MonitorRangeCursor* range, const MonitorReadCursor* reader);
    virtual int ReadMonitorRange(MonitorRangeCursor* range);
    // As up to `max` single reads at once (a redraw takes thousands of samples a channel): each
    // sample's value, raw word and marker byte go to place n of the arrays that are not null,
    // and the cursor is left as the last single read would leave it. The number read, or -1
    // when none could be read (a channel without data, or nothing new).
    virtual int ReadMonitorSamples(MonitorReadCursor* cursor, float* values, std::uint16_t* words,
                                   std::uint8_t* marks, int max);
    virtual int ReadMonitorRangeSamples(MonitorRangeCursor* range, float* values, std::uint16_t* words,
                                        std::uint8_t* marks, int max);
    virtual int GetMonitorTime(double* out, int channelId);
    virtual int GetMonitorWriteIndex(int* out, int channelId);
    virtual int GetMonitorLatestTime(double* out, int channelId);
    virtual int GetMonitorSampleCount(std::int64_t* out, int channelId);
    virtual int GetMonitorInputValue(float* out, int channelId);
    virtual int GetMonitorValue(float* out, int channelId);
    virtual int GetMonitorRawWord(std::uint16_t* out, int channelId);
    virtual int GetMonitorDigitalWord(std::uint16_t* out, int channelId);
    virtual int GetMonitorRms(float* out, int channelId);

    // Trigger waveforms of the channels; measurement thread, under the data mutex. A waveform
    // takes the engineering values of the part [from, to) of each block written to the record
    // (to < 0: up to the block's end), at most kTriggerWavePoints of them.
    virtual void AppendTriggerWave(const SampleBlock* block, int channelId, int from, int to);
    virtual void ClearTriggerWaves();
    virtual void StoreTriggerWaves();

    // Peak hold of one channel, of every channel for a negative id.
    virtual void ResetPeakHold(int channelId);

    // Deleting recorded data, trigger numbering and the trigger display file; user-interface
    // thread. Only files whose own test code is this one are counted or deleted.
    virtual int DeleteTriggerData();
    virtual int DeleteAllData();
    virtual int FindNextTriggerNumber();
    virtual int WriteTrigDisp(const char* name);
    virtual int DeleteTrigDisp();
    virtual void ForgetTrigger(const char* name);

    // The same rescaling applied to all virtual channels and to the T-Y group that shows
    // them. A group takes at most 64 channels; more are refused with kErrorBadSelectedGroup.
    virtual void ConvertVirtualChannelData(EuConvRequest* request);
    virtual int ConvertGroupRange(EuConvRequest* request);
    virtual int AddVirtualChannelGroup(EuConvRequest* request, const char* name, double fullScale);
    virtual void SetVirtualChannelDbValues(DbCalRequest* request);

    // As FindNextTriggerNumber, leaving out the numbers 8888 and 9999; the file count stays.
    virtual int GetNextTriggerNumber();

    // Real-time X-Y buffers, one per pair of every X-Y group. The feed runs on the measurement
    // thread under the data mutex and skips while rtXYBusy is set; the operations that change
    // the list or its cells take the data mutex (when it exists) and set rtXYBusy meanwhile.
    virtual void CreateRtXYBuffers();
    virtual void DeleteRtXYBuffers();
    virtual void FeedRtXYBuffers();
    virtual void PlotRtXYBuffer(CRtXYBuffer* buffer, MonitorReadCursor* x, MonitorReadCursor* y, int xFrame,
                                int yFrame);
    virtual CRtXYBuffer* FindRtXYBuffer(int group, int pair);
    virtual int CountRtXYBuffers(int group);
    virtual void ResetRtXYGroup(int group);
    virtual void ResetRtXYPair(int group, int pair);
    virtual void ClearRtXYGroup(int group);
    virtual void ClearRtXYBuffers();

    // Real-time spectra of the FFT panes, one per distinct channel and settings. Created and
    // deleted on the user-interface thread before and after the threads run; reset and fed by
    // the trigger-record writer.
    virtual void CreateRealtimeSpectra();
    virtual void DeleteRealtimeSpectra();
    virtual void ResetRealtimeSpectra();
    virtual int FindRealtimeSpectrum(const SpectrumAnalysisRecord* analysis,
                                     const SpectrumAveraging* averaging);
    virtual void FeedRealtimeSpectra(const SampleBlock* block, int channelId, int from, int to);
    // The spectrum at an index of FindRealtimeSpectrum; null outside the list.
    const CRealtimeSpectrum* GetRealtimeSpectrum(int index) const {
        return index < 0 || index >= static_cast<int>(realtimeSpectra.size()) ? nullptr
                                                                              : realtimeSpectra[index].get();
    }

    // Stores imported channels as the virtual data file of one trigger (kind V, sequence 1);
    // 0 / -1 with the error record set (kErrorVirtualChannelAdd, or kErrorDataFileWrite).
    virtual int SaveImportedChannels(const std::vector<ImportedChannel>& channels, int triggerNo);

    // Full scale of a channel's range: not known at this layer (-1, outputs untouched).
    virtual int GetChannelFullScale(double* max, double* min, int channelId);

    CDoveHeader& doveHeader() { return doveHeader_; }
    // Name of the first data file of the last record closed (or imported) whole.
    const std::string& GetLastRecordName() const { return lastTriggerName; }
    // What the main frame shows during measurement: the current trigger's recording time (ms),
    // the records written and the file being written.
    struct RecordingFigures {
        double recordingTime = 0.0;
        int triggerCount = 0;
        std::string triggerName;
    };
    // Copies them for the user-interface thread under "dtAccessMutext", which the measurement
    // thread holds while it changes them; false, with `out` untouched, when the mutex stays taken.
    bool CopyRecordingFigures(RecordingFigures& out);
    // The last value, running RMS and digital word of a channel (GetMonitorValue, GetMonitorRms,
    // GetMonitorDigitalWord) for a reader on the user-interface thread, taken under the same
    // mutex (a thread holding it already takes it again at once). 0, or -1 with `out` untouched
    // for a channel without data or when the mutex stays taken.
    struct MonitorLatest {
        float value = 0.0f;
        float rms = 0.0f;
        std::uint16_t digitalWord = 0;
    };
    int CopyMonitorLatest(MonitorLatest& out, int channelId);
    // The recording time alone, for the thread that runs the measurement or once it has ended.
    double GetRecordingTime() const { return recordingTime; }
    // The trigger count the file bar showed last.
    void SetShownTriggerCount(int count) { shownTriggerNumber = count; }
    int GetShownTriggerCount() const { return shownTriggerNumber; }
    // True while trigger waveforms are not captured (ClearTriggerWaves then does nothing).
    bool IsTriggerWaveCaptureOff() const { return waveCaptureOff != 0; }

    // 1 while no channel gathers trigger waveforms, 0 while some do; the user-interface thread
    // changes it holding "dtAccessMutext".
    int GetWaveCaptureOff() const { return waveCaptureOff; }
    void SetWaveCaptureOff(int off) { waveCaptureOff = off != 0 ? 1 : 0; }
    // Trigger records the current measurement closed; read once its threads have ended.
    int GetRecordedTriggerCount() const { return triggerCount; }

    // Copies the stored waveforms of a channel, oldest first, for a reader on the user-interface
    // thread: while acquisition runs the measurement thread changes them, so the copy is taken
    // holding "dtAccessMutext". 0, or -1 for a channel without data or when the mutex stays taken.
    int CopyStoredTriggerWaves(int channelId, std::vector<TriggerWave>& out);

protected:
    CDoveHeader doveHeader_;
    int dataFileCount = 0;
    int triggerNumber = 0;
    std::string lastTriggerName;
    double recordingTime = 0.0;
    std::string currentTriggerName;
    // The comment file of the record being written as it was when the record's files were
    // opened; measurement thread. The comment is written only over what was there then.
    FileStamp commentStamp_;
    // The comment file beside the record of that name: its title with ".CMT".
    std::string CommentFilePath(const std::string& triggerName) const;
    int triggerCount = 0;
    double saveIntervalMs = 600000.0;
    double saveTimeMs = 600000.0;
    // Trigger recording: start of the next TIME-mode file.
    std::time_t nextFileTime = 0;
    int shownTriggerNumber = -1;
    int spectraOff = 1;
    int waveCaptureOff = 1;
    // Real-time X-Y buffers and spectra. rtXYBusy is read by the measurement thread.
    std::atomic<int> rtXYBusy{0};
    std::vector<CRtXYBuffer> rtXYBuffers;
    std::vector<std::unique_ptr<CRealtimeSpectrum>> realtimeSpectra;

private:
    // A ring of 16-bit words (a digital channel, or one whose data channel is unknown).
    bool IsWordRing(const ChanData& data);
    void AppendRtXYBuffer(int group, int pair);
    void RemoveRtXYBuffers(int group, int pair);
};
