// CDataManager: the core of the data-manager chain. It owns the open test condition (a
// MeasCond in the RO-1 layout and its AfterInfo), the in-memory channel lists, the names that
// tie condition and data files together, the state word and the last error. Every window
// reaches measurement data only through its virtual operations; the derived layers
// (CDataFileManager, CDataManagerExt, CLxDataManager) keep each operation in its place.
//
// Threads: used by the user-interface thread. While acquiring, the measurement thread also
// sets and clears single state bits (SetStateBit / ClearStateBit are atomic); everything else
// is for the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "data/condition/after_info.h"
#include "data/condition/condition_records.h"
#include "data/condition/meas_cond.h"
#include "data/files/data_file_header.h"
#include "data/manager/chan_data.h"
#include "data/util/error_info.h"

class CViewSetLink;
class CAppServices;

// State bits of the data manager.
enum : std::int32_t {
    kStateConditionOpen = 0x02,
    kStateDataOpen = 0x04,
    kStateMonitoring = 0x08,
    kStateTriggerRecording = 0x10,
    kStateMonitorRun = 0x20,
    kStateAnalogOutput = 0x40,
};

// Default colours of the T-Y group entries are not kept here; see the value-conversion code.

class CDataManager {
public:
    CDataManager();
    virtual ~CDataManager();
    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager&) = delete;

    // Back to the empty state without a condition.
    virtual void Clear();
    virtual void OnClear() {}

    // Settings held in words.
    virtual void SetHardware(int code) { hardware_ = code; }
    virtual int GetHardware() { return hardware_; }
    virtual void SetStateFlags(int flags) { stateFlags_.store(flags); }
    virtual int GetStateFlags() { return stateFlags_.load(); }
    virtual void SetViewSet(CViewSetLink* viewSet) { viewSet_ = viewSet; }
    virtual void SetReadOnly(int flag) { noSave_ = flag; }
    virtual int IsReadOnly() { return noSave_; }
    virtual double GetDataLength() { return dataLength_; }

    // Texts of the open data; buffers hold 260 bytes.
    virtual char* GetDataLengthText(char* buffer);
    virtual char* GetDataDateText(char* buffer);
    virtual char* GetDataTimeText(char* buffer);
    virtual char* GetTriggerNoText(char* buffer, int onlyWhenOpen);
    virtual double GetTriggerPosTime(int onlyWhenOpen);
    virtual double GetStopTriggerPosTime(int onlyWhenOpen);

    // Sampling rates, in the unit of the records' samplingRate fields.
    virtual double GetXYGroupMaxRate(const XYGroup* group);
    virtual double GetTYGroupMaxRate(const TYGroup* group);
    virtual double GetMaxSamplingRate();
    virtual double GetXYGroupMinRate(const XYGroup* group);
    virtual double GetTYGroupMinRate(const TYGroup* group);
    virtual double GetMinSamplingRate();

    // Names: set from a text or a string, copy into a buffer, or the member itself.
    virtual void SetDataFolder(const char* text);
    virtual void SetDataFolderString(const std::string& text);
    virtual char* GetDataFolder(char* buffer);
    virtual const std::string& GetDataFolderString();
    virtual void SetTestCode(const char* text);
    virtual void SetTestCodeString(const std::string& text);
    virtual const std::string& GetTestCodeString();
    virtual char* GetTestCode(char* buffer);
    virtual void SetCondFileName(const char* text);
    virtual void SetCondFileNameString(const std::string& text);
    virtual const std::string& GetCondFileNameString();
    virtual char* GetCondFileName(char* buffer);
    virtual void SetCondFileExt(const char* text);
    virtual void SetCondFileExtString(const std::string& text);
    virtual const std::string& GetCondFileExtString();
    virtual char* GetCondFileExt(char* buffer);
    virtual const std::string& GetDataFileNameString();
    virtual char* GetDataFileName(char* buffer);
    virtual void SetTriggerNoDigits(int digits) { triggerNoDigits_ = digits; }
    virtual int GetTriggerNoDigits() { return triggerNoDigits_; }

    // Condition and template files; 0 / -1 with the error record set.
    virtual int ReadConditionString(const std::string& name);
    virtual int ReadCondition(const char* name);
    virtual int SaveConditionString(const std::string& name);
    virtual int SaveCondition(const char* name);
    virtual int SaveOpenCondition();
    virtual int SaveConditionAsString(const std::string& path);
    virtual int SaveConditionAs(const char* path);
    virtual int SaveOpenConditionIfExists();

    // Condition records; null while no condition is open (state word 0).
    virtual MeasCond* GetMeasCond();
    virtual AfterInfo* GetAfterInfo();
    virtual TYGroup* GetTYGroup(int index);
    virtual XYGroup* GetXYGroup(int index);
    virtual int AddTYGroup(const TYGroup& group);
    virtual int DeleteTYGroup(int index);
    virtual int AddXYGroup(const XYGroup& group);
    virtual int DeleteXYGroup(int index);
    virtual ArithmeticInfo* GetArithmeticInfo(int index);
    virtual int GetTYGroupCount();
    virtual int GetXYGroupCount();
    virtual int GetArithmeticCount();
    virtual void UpdateMeasChannels();
    virtual void UpdateVirtualChannels();
    virtual void* GetFileMeasCond();
    virtual char* GetConditionBlock(std::int32_t key);

    // LX condition saves: nothing to save below the LX layer (-1, no error).
    virtual int SaveLxConditionString(const std::string&) { return -1; }
    virtual int SaveLxCondition(const char*) { return -1; }
    virtual int SaveOpenLxCondition() { return -1; }
    virtual int SaveLxConditionAsString(const std::string&) { return -1; }
    virtual int SaveLxConditionAs(const char*) { return -1; }
    virtual int SaveOpenLxConditionIfExists() { return -1; }

    // Channel list.
    virtual int GetChanInfoCount();
    virtual ChanInfo* GetChanInfo(int index);
    virtual int AddChanInfo(const ChanInfo& info);
    virtual int InsertChanInfo(const ChanInfo& info, int index);
    virtual int DeleteChanInfo(int index);
    virtual void ClearChanInfo();
    virtual int FindChanInfo(int channelId);

    // Data-file header list. AddDataFileHeader copies the header and its channel array and
    // takes over its sample block (the caller's pData becomes null).
    virtual int GetDataFileHeaderCount();
    virtual DataFileHeader* GetDataFileHeader(int index);
    virtual DataChannel* GetDataChannel(int headerIndex, int channelIndex);
    virtual int AddDataFileHeader(DataFileHeader& header);
    virtual int DeleteDataFileHeader(int index);
    virtual void ClearDataFileHeaders();
    virtual void FreeBlockBuffers();
    virtual int FindDataChannel(int* headerIndex, int* channelIndex, int channelId);
    virtual int FindDataFileHeaderOfChannel(int channelId);

    // Channel-data list. AddChanData takes over the record's buffers (the caller's become
    // null) and copies the rest, stored waveforms included.
    virtual int GetChanDataCount();
    virtual ChanData* GetChanData(int index);
    virtual int AddChanData(ChanData& data);
    virtual int DeleteChanData(int index);
    virtual void ClearChanData();
    virtual void FreeChanDataBuffers();
    virtual int FindChanData(int channelId);

    // Rotation-pulse list.
    virtual int GetRotationPulseCount();
    virtual RotationPulseInfo* GetRotationPulse(int index);
    virtual int AddRotationPulse(const RotationPulseInfo& info);
    virtual int DeleteRotationPulse(int index);
    virtual void ClearRotationPulses();
    virtual int FindRotationPulse(int channelId);

    // Resampled-channel list.
    virtual int GetResampledChanCount();
    virtual ResampledChanInfo* GetResampledChan(int index);
    virtual int AddResampledChan(const ResampledChanInfo& info);
    virtual int DeleteResampledChan(int index);
    virtual void ClearResampledChans();
    virtual int FindResampledChan(int channelId);

    // Resampled-data list. Both add operations leave the point arrays to the list.
    virtual int GetResampledDataCount();
    virtual ResampledData* GetResampledData(int index);
    virtual int AddResampledPoints(const double* x, const float* y, int n, int resultId,
                                   const RotationPulseInfo& pulse, const ResampledChanInfo& chan,
                                   const ResampledChanDesc& desc);
    virtual int AddResampledData(ResampledData& data);
    virtual int DeleteResampledData(int index);
    virtual void ClearResampledData();
    virtual int FindResampledData(int channelId);

    // Data-file name list.
    virtual int GetDataFileNameCount();
    virtual char* GetCurrentDataFileName(char* buffer);
    virtual char* GetDataFileNameAt(char* buffer, int index);
    virtual int GetCurrentDataFileNo();
    virtual int AddDataFileName(const char* text);
    virtual int AddDataFileNameString(const std::string& name);
    virtual int RemoveDataFileName(int index);
    virtual int RemoveCurrentDataFileName();
    virtual int FindDataFileName(const char* text);
    virtual int FindDataFileNameString(const std::string& name);
    virtual void ListDataFileNames(const char* testCode);
    virtual void ListDataFileNamesString(const std::string& testCode);
    virtual void ListOwnDataFileNames();
    virtual void ClearDataFileNames();
    virtual int IsListingDataFiles();

    // Error state.
    virtual void SetError(int code, const char* detail);
    virtual void ClearError();
    virtual int GetErrorCode();
    virtual ErrorInfo* GetErrorInfo();

    // Value conversion of a channel's raw words (0.0 / 0 when the channel has no loaded data).
    virtual double RawToValue(std::int16_t raw, int channelId);
    virtual std::int16_t ValueToRaw(double value, int channelId);

    // Load options.
    virtual void SetKeepBlockBuffers(int flag) { keepBlockBuffers_ = flag; }
    virtual void SetRawLoadOnly(int flag) { rawLoadOnly_ = flag; }
    virtual void SetMeasuredOnly(int flag) { measuredOnly_ = flag; }
    virtual void SetRangeCheck(int on, std::int16_t upper, std::int16_t lower);
    virtual void SetChannelPHFlag(int flag) { channelPHFlag_ = flag; }
    virtual int GetKeepBlockBuffers() { return keepBlockBuffers_; }

    // Read-channel selection and time range used when opening data files.
    virtual void ClearReadChannels() { readChannels_.clear(); }
    virtual void ClearReadTimeRange();

    // Single-bit changes that may race with the measurement thread.
    void SetStateBit(std::int32_t bit) { stateFlags_.fetch_or(bit); }
    void ClearStateBit(std::int32_t bit) { stateFlags_.fetch_and(~bit); }

    // The application's settings; not owned, may stay null in tests.
    void SetAppServices(CAppServices* services) { appServices_ = services; }
    CAppServices* GetAppServices() const { return appServices_; }

protected:
    // Frees the condition's and after-info's arrays and gives both their defaults.
    void ResetConditionRecords();
    // Largest (wantMax) or smallest rate among the group's channel ids.
    double GroupRate(const std::vector<int>& ids, bool wantMax);
    double ListRate(bool wantMax);
    void RebuildTYGroups(std::vector<TYGroup>& groups);
    void RebuildXYGroups(std::vector<XYGroup>& groups);

    int noSave_ = 0;
    int hardware_ = 0;
    std::atomic<std::int32_t> stateFlags_{0};
    CViewSetLink* viewSet_ = nullptr;
    CAppServices* appServices_ = nullptr;
    double dataLength_ = 0.0;
    int keepBlockBuffers_ = 0;
    int rawLoadOnly_ = 0;
    int measuredOnly_ = 0;
    int rangeCheckOn_ = 0;
    std::int16_t rangeUpper_ = 0;
    std::int16_t rangeLower_ = 0;
    int channelPHFlag_ = 0;
    std::string dataFolder_;
    std::string testCode_;
    std::string condFileName_;
    std::string condFileExt_;
    std::string dataFileName_;
    int triggerNoDigits_ = 4;
    MeasCond measCond_;
    AfterInfo afterInfo_;
    std::vector<ChanInfo> chanInfos_;
    std::vector<DataFileHeader> dataFileHeaders_;
    std::vector<ChanData> chanDatas_;
    std::vector<RotationPulseInfo> rotationPulses_;
    std::vector<ResampledChanInfo> resampledChans_;
    std::vector<ResampledData> resampledDatas_;
    std::vector<std::string> dataFileNames_;
    int currentDataFileIndex_ = -1;
    std::atomic<int> listingFlag_{0};
    std::vector<int> readChannels_;
    std::int32_t readTimeFrom_ = 0;
    std::int32_t readTimeTo_ = 0;
    ErrorInfo error_;
};
