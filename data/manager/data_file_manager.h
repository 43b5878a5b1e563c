// CDataFileManager: the data manager layer that adds recording bookkeeping, the DOVErad header
// store, and the hooks of monitoring and trigger recording, which the LX layer fills.
// Threads: as CDataManager.
#pragma once

#include <string>

#include "data/manager/data_manager.h"
#include "recorder/dove_header.h"

class CDataFileManager : public CDataManager {
public:
    CDataFileManager() = default;
    ~CDataFileManager() override = default;

    void Clear() override;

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

    // Deleting recorded data, trigger numbering and the trigger display file; user-interface
    // thread. Only files whose own test code is this one are counted or deleted.
    virtual int DeleteTriggerData();
    virtual int DeleteAllData();
    virtual int FindNextTriggerNumber();
    virtual int WriteTrigDisp(const char* name);
    virtual int DeleteTrigDisp();
    virtual void ForgetTrigger(const char* name);

    // As FindNextTriggerNumber, leaving out the numbers 8888 and 9999; the file count stays.
    virtual int GetNextTriggerNumber();

    // Full scale of a channel's range: not known at this layer (-1, outputs untouched).
    virtual int GetChannelFullScale(double* max, double* min, int channelId);

    CDoveHeader& doveHeader() { return doveHeader_; }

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
