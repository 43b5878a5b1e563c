// CDataManager: the core of the data-manager chain. It owns the open test condition (a
// MeasCond in the RO-1 layout and its AfterInfo), the in-memory channel lists, the names that
// tie condition and data files together, the state word and the last error. Every window
// reaches measurement data only through its virtual operations; the derived layers
// (CDataFileManager, CDataManagerExt, CLxDataManager) keep each operation in its place.
//
// Threads: used by the user-interface thread. While acquiring, the measurement thread also
// sets and clears single state bits (SetStateBit / ClearStateBit are atomic); everything else
// is for the user-interface thread.
//
// Where its members live: data_manager.cpp: construction and Clear, the names with their texts,
// the texts and rates of the open data, the condition and template files (ReadCondition, the
// Save...Condition... members, SaveConditionFile, BackUpOlderFile, MayReplaceChangedFile), the
// condition records and display groups, the channel, rotation-pulse, resampled-channel and
// data-file name lists, the error record and the load options; data_lists.cpp: the data-file
// header, channel-data and resampled-data lists with their buffers (FreeBlockBuffers,
// KeepSamplesForNextLoad, TakeUnreadResampledFiles); data_file_opening.cpp: the opens
// (OpenCondition, the Open...DataFile... members, the ...Steps they share, LoadTestCodeHeaders),
// the read options, and reading, saving, cutting and updating data-file headers;
// channel_data_loading.cpp: LoadData, InitDataFromCondition and RelinkChannels;
// value_conversion.cpp: the zero points, the raw-to-value conversions, ConvertEngineeringUnit,
// CalibrateDb and ShiftChannelData; virtual_channel_storage.cpp: the virtual channels and the
// resampled-data files (StoreVirtualChannelData, DeleteVirtualChannel, WithdrawVirtualChannel,
// RemoveChannelFromGroups, SaveVirtualChannelData, SaveResampledDataFile(s)); open_rollback.cpp:
// COpenRollback, OpenState and SetConditionAsideForOpen; text_dumps.cpp: DumpMeasCond and
// DumpChanData.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/condition/after_info.h"
#include "data/condition/condition_file.h"
#include "data/condition/condition_records.h"
#include "data/condition/meas_cond.h"
#include "data/files/data_file.h"
#include "data/files/data_file_header.h"
#include "data/files/file_stamp.h"
#include "data/files/record_file.h"
#include "data/util/error_info.h"
#include "manager/chan_data.h"
#include "manager/state_flags.h"
#include "manager/value_conversion.h"

class CViewSetLink;
class CAppServices;
class COpenRollback;

// What a condition save gives when the file had been changed by another program since it was
// read or written here and the user chose to keep that file: nothing was written, and no error
// is stored. Callers take it as "not written" (0 is written, -1 failed).
inline constexpr int kSaveKeptDiskFile = 1;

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
    // Local date and time of the open data (from its date and time texts); returns out.
    std::time_t& GetDataDateTime(std::time_t& out);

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

    // Condition and template files; 0 / -1 with the error record set. A save writes nothing
    // when the file would get the bytes it held when last read or written here (0); over a file
    // another program changed since then it asks first (CAppServices::AskReplaceChangedFile)
    // and gives kSaveKeptDiskFile when the answer keeps that file.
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
    // Adding gives the new count (0 without a condition); deleting 0, or -1 with
    // kErrorBadSelectedGroup for no condition or an index outside the groups.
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
    // The condition file's own device block beside ours, and its tagged blocks.
    virtual void* GetFileMeasCond();
    virtual char* GetConditionBlock(std::int32_t key);
    virtual CConditionFile* GetConditionFile();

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
    // null) and copies the rest, stored waveforms included. ClearChanData frees the records'
    // memory, that kept for the next load included.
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

    // Data files of the open trigger: reading their headers, writing them back whole, cutting
    // them and rewriting headers in place. 0 / -1 with the error record set (kErrorDataFileRead,
    // kErrorDataFileWrite or kErrorMemory; a cut refuses a file that exists with
    // SetFileExistsError).
    virtual int ReadDataFileHeadersString(const std::string& name);
    virtual int ReadDataFileHeaders(const char* name);
    // The first data file of the listed headers that holds fewer rows than its header counts
    // (it is read with the rows it holds): that count and the rows there are. headerCount is -1
    // while every listed file is whole; clearing the header list clears the note.
    struct ShortDataFileNote {
        std::int32_t headerCount = -1;
        std::int32_t rowsRead = 0;
    };
    const ShortDataFileNote& GetShortDataFileNote() const { return shortDataFile_; }
    // The paths of the resampled-data files of the trigger that the last header read found but
    // could not read (it passed them over); taking them empties the list, so that each is named
    // once. Clearing the header list clears it too.
    std::vector<std::string> TakeUnreadResampledFiles();
    virtual int SaveDataFiles();
    virtual int SaveDataFile(int index);
    virtual int SplitDataFiles(const char* folder, const char* testCode, int triggerNumber,
                               double triggerTime, double stopTime, int preTime, int postTime);
    virtual int SplitDataFile(const char* folder, const char* testCode, int triggerNumber, int index,
                              double triggerTime, double stopTime, int preTime, int postTime);
    // The path SplitDataFile writes entry `index` of a cut to; false (and an empty path) without
    // that entry or when the path does not fit MAX_PATH.
    bool SplitFilePath(char* path, const char* folder, const char* testCode, int triggerNumber, int index);
    virtual int UpdateDataFileHeaders();
    virtual int UpdateDataFileHeader(int index);

    // Virtual channels computed from the open data: stored with a copy of their values (-1 when
    // the copy cannot be had, nothing changed then), deleted with their places in the display
    // groups (-1 and kErrorVirtualChannelDelete for a channel that is not virtual), written as data files;
    // and the resampled-data records written as resampled-data files (-1 and kErrorResampledFileWrite).
    virtual int StoreVirtualChannelData(const ChanInfo* chanInfo, const void* samples, int count, int size,
                                        int frameSize, int refChannelId, int sign,
                                        const ArithmeticInfo* arith, const char* date, const char* time);
    virtual int DeleteVirtualChannel(int channelId);
    // Deletes a virtual channel's data file and then the channel, for a run whose condition could
    // not be saved to list it; 0, or -1 as DeleteVirtualChannel.
    int WithdrawVirtualChannel(int channelId);
    virtual void RemoveChannelFromGroups(int channelId);
    virtual int SaveVirtualChannelData(int channelId);
    virtual int SaveResampledDataFiles();
    virtual int SaveResampledDataFile(int index);

    // Channel data: loading the samples of the listed data files, the empty data of a new
    // measurement, and the indices that tie the records to the other lists.
    virtual int LoadData();
    virtual int InitDataFromCondition();
    virtual void RelinkChannels();

    // Zero points and calibration changes of a channel in memory. The two conversions report
    // failures in the error record (kErrorBadEuChannel, kErrorBadDbChannel) with the channel's name.
    virtual void BuildZeroPointTable();
    virtual int FindZeroPoint(int channelId);
    virtual int ConvertEngineeringUnit(EuConvRequest* request);
    virtual int CalibrateDb(DbCalRequest* request);

    // Error state.
    virtual void SetError(int code, const char* detail);
    // Refuses a write that would replace the file `path` (see FileExistsError).
    void SetFileExistsError(const char* path);
    virtual void ClearError();
    virtual int GetErrorCode();
    virtual ErrorInfo* GetErrorInfo();

    // Conversion between a channel's raw words and its values. The "At" forms take an index
    // into the channel-data list; the others a channel id (0.0 / 0 without channel data).
    // Values beyond the 16-bit range come back as -32768 or 32767.
    virtual double RawToValue(std::int16_t raw, int channelId);
    virtual double RawToValueAt(std::int16_t raw, int chanDataIndex);
    virtual std::int16_t ValueToRaw(double value, int channelId);
    virtual std::int16_t ValueToRawAt(double value, int chanDataIndex);
    // Moves the channel's samples in memory by whole sample periods; 0 / -1.
    virtual int ShiftChannelData(TimeShiftRequest* request);

    // Diagnostic dumps to the file of that name in the data folder, one "key=value" line per
    // field: the condition with its after-info, and every loaded channel with its records.
    // Nothing is reported; a file that cannot be made is left alone.
    virtual void DumpMeasCond(const char* fileName);
    virtual void DumpChanData(const char* fileName);

    // Load options.
    virtual void SetKeepBlockBuffers(int flag) { keepBlockBuffers_ = flag; }
    virtual void SetRawLoadOnly(int flag) { rawLoadOnly_ = flag; }
    virtual void SetMeasuredOnly(int flag) { measuredOnly_ = flag; }
    virtual void SetRangeCheck(int on, std::int16_t upper, std::int16_t lower);
    virtual void SetChannelPHFlag(int flag) { channelPHFlag_ = flag; }

    // Opening a condition with empty data, opening data files by name and stepping through the
    // data-file name list. 0 / -1 (the error record says why, except when stepping outside the list).
    // A failed open leaves the manager as it was (COpenRollback), except that next and previous
    // stay on the entry that failed, so that the user can step on past it.
    virtual int OpenCondition();
    virtual int OpenDataFileString(const std::string& name);
    virtual int OpenDataFile(const char* name);
    virtual int OpenNextDataFile();
    virtual int OpenPreviousDataFile();
    virtual int ReopenDataFile();
    virtual int OpenListedDataFile(int index);
    virtual int OpenSingleDataFileString(const std::string& name);
    virtual int OpenSingleDataFile(const char* name);
    virtual int LoadTestCodeHeaders(const char* name);

    virtual int GetKeepBlockBuffers() { return keepBlockBuffers_; }

    // Opening with the read options set before: the read-channel selection (empty: every
    // channel) and a time range that is only kept.
    virtual int OpenDataFileWithReadOptionsString(const std::string& name);
    virtual int OpenDataFileWithReadOptions(const char* name);
    virtual int OpenSingleDataFileWithReadOptionsString(const std::string& name);
    virtual int OpenSingleDataFileWithReadOptions(const char* name);
    virtual void AddReadChannel(int channelId);
    virtual void ClearReadChannels() { readChannels_.clear(); }
    virtual bool IsReadChannel(int channelId, bool emptyMeansAll);
    virtual void SetReadTimeRange(std::int32_t first, std::int32_t second);
    virtual void ClearReadTimeRange();

    // Single-bit changes that may race with the measurement thread.
    void SetStateBit(std::int32_t bit) { stateFlags_.fetch_or(bit); }
    void ClearStateBit(std::int32_t bit) { stateFlags_.fetch_and(~bit); }

    // The application's settings; not owned, may stay null in tests.
    void SetAppServices(CAppServices* services) { appServices_ = services; }
    CAppServices* GetAppServices() const { return appServices_; }

    // Whether the file at `path` may be written over: yes when it is missing or still holds
    // what `known` says, else when the user agrees. User-interface thread.
    bool MayReplaceChangedFile(const std::string& path, const FileStamp& known);

protected:
    friend class COpenRollback;
    struct OpenState;
    // The innermost open under way (COpenRollback); null when none.
    OpenState* openState_ = nullptr;
    // Sets the condition file and the views aside for the open under way, once, before a
    // condition read replaces them.
    void SetConditionAsideForOpen();
    // The LX layer's own condition block, which the condition file reads into; null below it.
    virtual LxMeasCond* OwnLxBlock() { return nullptr; }
    // Ties a condition file to this layer's records, as the constructor did its first one.
    virtual void AttachConditionFile(CConditionFile& /*file*/) {}
    // The condition and template files as they were last read or written here, by path.
    std::map<std::string, FileStamp> conditionStamps_;

    // Frees the condition's and after-info's arrays and gives both their defaults.
    void ResetConditionRecords();
    // Keeps the sample blocks of records being dropped for the next load (spareSamples_) and
    // leaves the records without buffers; reclaimable as plat::SpareBlocks::Keep.
    void KeepSamplesForNextLoad(std::vector<ChanData>& records, bool reclaimable);
    // The save steps shared by the condition and LX condition saves: `writeCondition` writes
    // the condition part to the open file, the view set its section behind it. A failed write
    // leaves the earlier file as it was. 0 / -1 with the error stored.
    int SaveConditionFile(const char* path, const std::function<int(CConditionFile&)>& writeCondition);
    // The "if exists" saves: `saveAs` of the open condition's path when that file exists.
    int SaveConditionFileIfExists(const std::function<int(const char*)>& saveAs);
    // Copies a file read in an older version beside it, named after that version.
    void BackUpOlderFile(const std::string& path, const std::string& version);
    // Stores the save error of `path` (its extension chooses the code); -1.
    int SaveFailed(const std::string& path);
    // The header that the texts of the open data describe: that of the first measured
    // channel-data record, else of the first virtual one that has a header (and, with
    // `needChannel`, its data-file channel). Null when there is none.
    DataFileHeader* FindOpenDataHeader(bool needChannel, DataChannel** channel);
    double TriggerPosTime(int onlyWhenOpen, bool stop);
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
    ShortDataFileNote shortDataFile_;
    std::vector<std::string> unreadResampledFiles_;
    std::vector<ChanData> chanDatas_;
    // The sample blocks of the records that the last open or load replaced: the next load
    // fills them instead of fresh pages, and gives back what it does not use.
    plat::SpareBlocks spareSamples_;
    std::vector<RotationPulseInfo> rotationPulses_;
    std::vector<ResampledChanInfo> resampledChans_;
    std::vector<ResampledData> resampledDatas_;
    std::vector<std::string> dataFileNames_;
    int currentDataFileIndex_ = -1;
    std::atomic<int> listingFlag_{0};
    // Zero points kept for reloading, in channel-data list order (BuildZeroPointTable).
    std::vector<ZeroPointEntry> zeroPointTable_;
    std::vector<int> readChannels_;
    std::int32_t readTimeFrom_ = 0;
    std::int32_t readTimeTo_ = 0;
    ErrorInfo error_;
    std::unique_ptr<CConditionFile> conditionFile_ = std::make_unique<CConditionFile>();
    std::unique_ptr<CDataFile> dataFile_ = std::make_unique<CDataFile>();
    std::unique_ptr<CResampledDataFile> resampledFile_ = std::make_unique<CResampledDataFile>();

    // The open operations' shared steps; singleFile lists only the name opened. A failure
    // leaves everything as it was before the open.
    int OpenDataFileSteps(const char* name, bool clearReadOptions, bool singleFile);
    // The steps themselves, which leave what they changed on failure.
    int ReadDataFileSteps(const char* name, bool clearReadOptions, bool singleFile);
    int OpenConditionSteps();
};

// Keeps what an open replaces aside, so that an open that fails leaves the data manager as it
// was: the condition in memory with its views and condition file, the lists and channel data,
// the names, the folder, the read options and the state word (the error record shows why it
// failed). Made before the open, or before the settings that lead up to it (folder, names,
// read options); Commit once the open succeeded, else the destructor or Restore puts
// everything back. Rollbacks nest; each restores what was there when it was made.
// User-interface thread, with no monitor running.
class COpenRollback {
public:
    explicit COpenRollback(CDataManager& manager);
    ~COpenRollback();
    COpenRollback(const COpenRollback&) = delete;
    COpenRollback& operator=(const COpenRollback&) = delete;

    // Keeps what the open made and drops what was set aside.
    void Commit();
    // Puts back what was set aside (once; the destructor then does nothing).
    void Restore();
    // Commits when result is 0, restores otherwise; returns result.
    int Finish(int result);

private:
    CDataManager& manager_;
    std::unique_ptr<CDataManager::OpenState> state_;
};
