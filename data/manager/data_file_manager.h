// CDataFileManager: the data manager layer that adds recording bookkeeping, the DOVErad header
// store, and the hooks of monitoring and trigger recording, which the LX layer fills.
// Threads: as CDataManager.
#pragma once

#include <string>
#include <vector>

#include "data/manager/data_manager.h"
#include "data/manager/imported_channel.h"
#include "recorder/dove_header.h"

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

    // Monitoring and trigger requests: nothing to drive at this layer.
    virtual int StartMonitor() { return 0; }
    virtual int StopMonitor() { return 0; }
    virtual int StartTrigger() { return 0; }
    virtual int StopTrigger() { return 0; }
    virtual int ForceTrigger() { return 0; }
    virtual int OnTriggerFinished() { return 0; }
    virtual int OnMonitorBlock() { return 0; }

    // Hook of the measurement thread after a trigger record is complete.
    virtual int UpdateCommentFile();

    // Trigger waveforms of the channels; measurement thread, under the data mutex.
    virtual void ClearTriggerWaves();
    virtual void StoreTriggerWaves();

    // Deleting recorded data, trigger numbering and the trigger display file; user-interface
    // thread. Only files whose own test code is this one are counted or deleted.
    virtual int DeleteTriggerData();
    virtual int DeleteAllData();
    virtual int FindNextTriggerNumber();
    virtual int WriteTrigDisp(const char* name);
    virtual int DeleteTrigDisp();
    virtual void ForgetTrigger(const char* name);

    // The same rescaling applied to all virtual channels and to the T-Y group that shows
    // them. A group takes at most 64 channels; more are refused with error 0x102.
    virtual void ConvertVirtualChannelData(EuConvRequest* request);
    virtual int ConvertGroupRange(EuConvRequest* request);
    virtual int AddVirtualChannelGroup(EuConvRequest* request, const char* name, double fullScale);
    virtual void SetVirtualChannelDbValues(DbCalRequest* request);

    // As FindNextTriggerNumber, leaving out the numbers 8888 and 9999; the file count stays.
    virtual int GetNextTriggerNumber();

    // Stores imported channels as the virtual data file of one trigger (kind V, sequence 1);
    // 0 / -1 with the error record set (0x12, or 8).
    virtual int SaveImportedChannels(const std::vector<ImportedChannel>& channels, int triggerNo);

    // Full scale of a channel's range: not known at this layer (-1, outputs untouched).
    virtual int GetChannelFullScale(double* max, double* min, int channelId);

    CDoveHeader& doveHeader() { return doveHeader_; }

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
    int triggerCount = 0;
    double saveIntervalMs = 600000.0;
    double saveTimeMs = 600000.0;
    int shownTriggerNumber = -1;
    int spectraOff = 1;
    int waveCaptureOff = 1;
    int rtXYBusy = 0;
};
