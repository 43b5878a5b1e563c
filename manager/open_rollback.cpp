// Setting aside what an open replaces and putting it back when the open fails.
#include <cstring>
#include <utility>

#include "manager/app_services.h"
#include "manager/data_manager.h"
#include "manager/view_set_link.h"

namespace {

// The records own their arrays through plain pointers; swapping their bytes hands the arrays
// over unchanged, which a deep copy would not (it drops reserved bytes behind the first zero).
template <class Record>
void SwapRecordBytes(Record& a, Record& b) {
    // Raw storage, not a Record: no constructor or destructor runs on it, so the pointers that
    // pass through it are not freed when it goes out of scope.
    alignas(Record) unsigned char bytes[sizeof(Record)];
    std::memcpy(bytes, static_cast<void*>(&a), sizeof(Record));
    std::memcpy(static_cast<void*>(&a), static_cast<void*>(&b), sizeof(Record));
    std::memcpy(static_cast<void*>(&b), bytes, sizeof(Record));
}

// Sets the original aside in `kept` and leaves a copy in place for the open to work on.
template <class Record>
void KeepRecord(Record& live, Record& kept) {
    // The order matters: the swap first moves the original, with its own arrays, into `kept` and
    // leaves the content of the fresh record in `live`. The assignment then fills `live` with a
    // copy, so whatever the open does to it cannot reach the original.
    SwapRecordBytes(live, kept);
    live = kept;
}

}  // namespace

// Everything a failed open has to give back. COpenRollback fills it on construction and owns it
// until Commit or Restore; the manager only points at it through openState_.
struct CDataManager::OpenState {
    // The state that was current when this one was made, or null. Nested opens form a stack
    // through it, and both Commit and Restore pop one level.
    OpenState* outer = nullptr;

    int hardware = 0;
    std::int32_t stateFlags = 0;
    double dataLength = 0.0;
    int keepBlockBuffers = 0;
    int rawLoadOnly = 0;
    int measuredOnly = 0;
    int rangeCheckOn = 0;
    std::int16_t rangeUpper = 0;
    std::int16_t rangeLower = 0;
    int channelPHFlag = 0;
    std::string dataFolder;
    std::string testCode;
    std::string condFileName;
    std::string condFileExt;
    std::string dataFileName;
    int triggerNoDigits = 4;
    MeasCond measCond;
    AfterInfo afterInfo;
    LxMeasCond lxMeasCond;
    // True only when there was an LX block to set aside; otherwise lxMeasCond is just a default
    // record that must not be swapped in.
    bool hasLx = false;
    std::vector<ChanInfo> chanInfos;
    std::vector<DataFileHeader> dataFileHeaders;
    ShortDataFileNote shortDataFile;
    std::vector<std::string> unreadResampledFiles;
    std::vector<ChanData> chanDatas;
    std::vector<RotationPulseInfo> rotationPulses;
    std::vector<ResampledChanInfo> resampledChans;
    std::vector<ResampledData> resampledDatas;
    std::vector<std::string> dataFileNames;
    int currentDataFileIndex = -1;
    std::vector<ZeroPointEntry> zeroPointTable;
    std::vector<int> readChannels;
    std::int32_t readTimeFrom = 0;
    std::int32_t readTimeTo = 0;
    std::map<std::string, FileStamp> conditionStamps;
    // Set aside only when a condition read begins: stepping between data files keeps both.
    bool conditionAside = false;
    std::unique_ptr<CConditionFile> conditionFile;
    std::unique_ptr<CViewSetLink::CKeptViews> views;
};

// Takes the snapshot in three ways: plain values and small lists are copied, the condition records
// are swapped out with a copy left in their place, and the large data lists are moved out so that
// the open starts with them empty.
COpenRollback::COpenRollback(CDataManager& manager)
    : manager_(manager), state_(std::make_unique<CDataManager::OpenState>()) {
    CDataManager& m = manager_;
    CDataManager::OpenState& s = *state_;
    s.hardware = m.hardware_;
    s.stateFlags = m.stateFlags_.load();
    s.dataLength = m.dataLength_;
    s.keepBlockBuffers = m.keepBlockBuffers_;
    s.rawLoadOnly = m.rawLoadOnly_;
    s.measuredOnly = m.measuredOnly_;
    s.rangeCheckOn = m.rangeCheckOn_;
    s.rangeUpper = m.rangeUpper_;
    s.rangeLower = m.rangeLower_;
    s.channelPHFlag = m.channelPHFlag_;
    s.dataFolder = m.dataFolder_;
    s.testCode = m.testCode_;
    s.condFileName = m.condFileName_;
    s.condFileExt = m.condFileExt_;
    s.dataFileName = m.dataFileName_;
    s.triggerNoDigits = m.triggerNoDigits_;
    KeepRecord(m.measCond_, s.measCond);
    KeepRecord(m.afterInfo_, s.afterInfo);
    if (LxMeasCond* lx = m.OwnLxBlock()) {
        KeepRecord(*lx, s.lxMeasCond);
        s.hasLx = true;
    }
    s.chanInfos = m.chanInfos_;
    // Every open rebuilds these from nothing: they are moved aside whole, sample blocks and all.
    s.dataFileHeaders = std::move(m.dataFileHeaders_);
    // A moved-from vector is only promised to be valid, not empty, so each one is cleared
    // explicitly.
    m.dataFileHeaders_.clear();
    s.chanDatas = std::move(m.chanDatas_);
    m.chanDatas_.clear();
    s.resampledDatas = std::move(m.resampledDatas_);
    m.resampledDatas_.clear();
    s.shortDataFile = m.shortDataFile_;
    s.unreadResampledFiles = m.unreadResampledFiles_;
    s.rotationPulses = m.rotationPulses_;
    s.resampledChans = m.resampledChans_;
    s.dataFileNames = m.dataFileNames_;
    s.currentDataFileIndex = m.currentDataFileIndex_;
    s.zeroPointTable = m.zeroPointTable_;
    s.readChannels = m.readChannels_;
    s.readTimeFrom = m.readTimeFrom_;
    s.readTimeTo = m.readTimeTo_;
    s.conditionStamps = m.conditionStamps_;
    // Linked in last, when the snapshot is complete; from here on SetConditionAsideForOpen works
    // on this state.
    s.outer = m.openState_;
    m.openState_ = state_.get();
}

// Covers every exit that did not reach Commit or Finish, exceptions included. After either of them
// state_ is null and this does nothing.
COpenRollback::~COpenRollback() {
    Restore();
}

// Does nothing outside an open, and only the first call of an open counts: a second one would put
// the half-read new condition file in the place of the original.
void CDataManager::SetConditionAsideForOpen() {
    if (openState_ == nullptr || openState_->conditionAside) return;
    openState_->conditionAside = true;
    // The manager gets an empty condition file in the same step, so conditionFile_ is not null
    // while the original waits in the state.
    openState_->conditionFile = std::exchange(conditionFile_, std::make_unique<CConditionFile>());
    AttachConditionFile(*conditionFile_);
    if (viewSet_ != nullptr) openState_->views = viewSet_->SetViewsAside();
}

// Makes the open final. The replaced sample records must be handed on before the reset, because
// the state owns them and frees what is left. An enclosing rollback keeps its own snapshot and can
// still undo the whole.
void COpenRollback::Commit() {
    if (!state_) return;
    manager_.openState_ = state_->outer;
    // The next open fills the replaced records' memory instead of fresh pages.
    manager_.KeepSamplesForNextLoad(state_->chanDatas, true);
    state_.reset();
}

// Zero counts as success and any other value as failure. The result is passed through, so a caller
// can end with a return of this call.
int COpenRollback::Finish(int result) {
    if (result == 0)
        Commit();
    else
        Restore();
    return result;
}

// Puts back each value that the constructor saved, and the condition file and views only if they
// were set aside. A second call finds no state and returns at once.
void COpenRollback::Restore() {
    if (!state_) return;
    CDataManager& m = manager_;
    CDataManager::OpenState& s = *state_;
    m.openState_ = s.outer;
    m.hardware_ = s.hardware;
    m.stateFlags_.store(s.stateFlags);
    m.dataLength_ = s.dataLength;
    m.keepBlockBuffers_ = s.keepBlockBuffers;
    m.rawLoadOnly_ = s.rawLoadOnly;
    m.measuredOnly_ = s.measuredOnly;
    m.rangeCheckOn_ = s.rangeCheckOn;
    m.rangeUpper_ = s.rangeUpper;
    m.rangeLower_ = s.rangeLower;
    m.channelPHFlag_ = s.channelPHFlag;
    m.dataFolder_ = std::move(s.dataFolder);
    m.testCode_ = std::move(s.testCode);
    m.condFileName_ = std::move(s.condFileName);
    m.condFileExt_ = std::move(s.condFileExt);
    m.dataFileName_ = std::move(s.dataFileName);
    m.triggerNoDigits_ = s.triggerNoDigits;
    // What the open made goes with the state.
    SwapRecordBytes(m.measCond_, s.measCond);
    SwapRecordBytes(m.afterInfo_, s.afterInfo);
    if (s.hasLx) {
        // The block is asked for again, since the open may have changed whether there is one;
        // without it the set-aside copy goes with the state.
        if (LxMeasCond* lx = m.OwnLxBlock()) SwapRecordBytes(*lx, s.lxMeasCond);
    }
    m.chanInfos_ = std::move(s.chanInfos);
    // Swapped rather than assigned, so the records the failed open loaded stay alive in the state
    // until the reset at the end.
    m.dataFileHeaders_.swap(s.dataFileHeaders);
    m.shortDataFile_ = s.shortDataFile;
    m.unreadResampledFiles_ = std::move(s.unreadResampledFiles);
    m.chanDatas_.swap(s.chanDatas);
    m.rotationPulses_ = std::move(s.rotationPulses);
    m.resampledChans_ = std::move(s.resampledChans);
    m.resampledDatas_.swap(s.resampledDatas);
    m.dataFileNames_ = std::move(s.dataFileNames);
    m.currentDataFileIndex_ = s.currentDataFileIndex;
    m.zeroPointTable_ = std::move(s.zeroPointTable);
    m.readChannels_ = std::move(s.readChannels);
    m.readTimeFrom_ = s.readTimeFrom;
    m.readTimeTo_ = s.readTimeTo;
    m.conditionStamps_ = std::move(s.conditionStamps);
    if (s.conditionAside) {
        // The original file is in place again before its views return; the one the open read is
        // destroyed with the state.
        m.conditionFile_.swap(s.conditionFile);
        if (m.viewSet_ != nullptr && s.views) m.viewSet_->PutViewsBack(std::move(s.views));
    }
    // Must stay last: `s` refers into this object.
    state_.reset();
}
