/*
 * Holds the condition records, channel lists, data file names and last error of one data set, and
 * gives callers access to them. Channel records live in one list; UpdateMeasChannels and
 * UpdateVirtualChannels copy those of type 0 and type 1 into arrays that belong to the condition
 * records. The state flags gate much of the rest: while they are 0, condition records and groups
 * cannot be fetched and groups cannot be added or deleted. Reading a condition ends in an error
 * record here, and so does saving one unless saving is switched off.
 */
#include "data/manager/data_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/files/data_file_list.h"
#include "data/manager/list_util.h"
#include "data/manager/view_set_link.h"
#include "data/util/data_file_name.h"
#include "data/util/path.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

using dmlist::EraseAt;
using dmlist::FindFirst;

// Handing the buffer back lets the getters below return it in the same statement that fills it.
char* CopyOut(char* buffer, const std::string& text) {
    CopyToPathBuffer(buffer, text);
    return buffer;
}

// An X-Y entry's defaults; its line keeps what it has.
void InitXYGroupChan(XYGroupChan& entry) {
    LineInfo line = entry.line;
    InitXYGroupChanFull(entry);
    entry.line = line;
}

// Decides between error codes: templates report 0x02 on reading and 0x03 on saving, other
// condition files 0x05 and 0x06. The comparison is case-sensitive, so it depends on the extension
// as SplitPath delivers it.
bool IsTemplateExt(const std::string& ext) { return ext == ".MXT"; }

}  // namespace

CDataManager::CDataManager() {
    // The records start all zero, then take the defaults their initialisers give.
    std::memset(static_cast<void*>(&measCond_), 0, sizeof(measCond_));
    std::memset(static_cast<void*>(&afterInfo_), 0, sizeof(afterInfo_));
    InitMeasCondGx(measCond_);
    InitAfterInfo(afterInfo_);
}

CDataManager::~CDataManager() {
    chanInfos_.clear();
    dataFileHeaders_.clear();
    chanDatas_.clear();
    resampledDatas_.clear();
    rotationPulses_.clear();
    resampledChans_.clear();
    dataFileNames_.clear();
    // The channel and group arrays in these two records are raw new[] allocations, unlike the
    // vectors above, so they need explicit calls.
    FreeMeasCondGx(measCond_);
    FreeAfterInfo(afterInfo_);
}

// Freeing comes before initialising, because defaults written over a record that still holds its
// arrays could lose the only pointers to them. Pointers obtained earlier from GetTYGroup,
// GetXYGroup or GetArithmeticInfo must not be used after this.
void CDataManager::ResetConditionRecords() {
    FreeMeasCondGx(measCond_);
    FreeAfterInfo(afterInfo_);
    InitMeasCondGx(measCond_);
    InitAfterInfo(afterInfo_);
}

void CDataManager::Clear() {
    // The views go first, while the channel and condition data they may still refer to exists.
    if (viewSet_ != nullptr) viewSet_->DeleteAllViews();
    ClearChanInfo();
    ClearDataFileHeaders();
    ClearChanData();
    ClearRotationPulses();
    ClearResampledChans();
    ClearResampledData();
    ClearDataFileNames();
    // From here on GetMeasCond, GetAfterInfo and the group getters return null, before
    // ResetConditionRecords frees what they would point to.
    stateFlags_.store(0);
    dataFolder_.clear();
    testCode_.clear();
    condFileName_.clear();
    condFileExt_.clear();
    ResetConditionRecords();
    keepBlockBuffers_ = 0;
    rawLoadOnly_ = 0;
    measuredOnly_ = 0;
    rangeCheckOn_ = 0;
    channelPHFlag_ = 0;
    ClearError();
    ClearReadChannels();
    ClearReadTimeRange();
}

// Writes hours, minutes and seconds, with a started second counted as a full one. A dataLength_ of
// 3661200 ms is 3661.2 s, which becomes 3662 and gives "1:01:02". Without open data the text is
// "0:00:00". The buffer must have room for MAX_PATH characters.
char* CDataManager::GetDataLengthText(char* buffer) {
    long long seconds = 0;
    if (GetStateFlags() & kStateDataOpen) {
        const double s = dataLength_ / 1000.0;
        seconds = static_cast<long long>(s);
        if (s - static_cast<double>(seconds) > 0.0) ++seconds;
    }
    std::snprintf(buffer, MAX_PATH, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
    return buffer;
}

// The header of the open data is chosen from the loaded channel data; with none loaded the
// texts are empty and the times 0.
char* CDataManager::GetDataDateText(char* buffer) {
    buffer[0] = '\0';
    return buffer;
}

char* CDataManager::GetDataTimeText(char* buffer) {
    buffer[0] = '\0';
    return buffer;
}

// Only the number of digits varies: five zeros when triggerNoDigits_ is 5, otherwise four. The
// buffer needs at least 6 bytes to cover both cases.
char* CDataManager::GetTriggerNoText(char* buffer, int /*onlyWhenOpen*/) {
    std::strcpy(buffer, triggerNoDigits_ == 5 ? "00000" : "0000");
    return buffer;
}

double CDataManager::GetTriggerPosTime(int /*onlyWhenOpen*/) { return 0.0; }
double CDataManager::GetStopTriggerPosTime(int /*onlyWhenOpen*/) { return 0.0; }

// Finds the highest or lowest sampling rate among the given channel ids, using the condition's
// channel list. Open data takes precedence and gives 0.0 even if a condition is open as well. Ids
// that are not in the list are skipped: rates 100 and 5000 plus one unknown id give 5000 as
// maximum and 100 as minimum. If no id is known the result is 0.0.
double CDataManager::GroupRate(const std::vector<int>& ids, bool wantMax) {
    const int state = GetStateFlags();
    bool found = false;
    double best = 0.0;
    if (state & kStateDataOpen) return 0.0;  // no channel data is loaded by this layer
    if (!(state & kStateConditionOpen)) return 0.0;
    for (int id : ids) {
        const int index = FindChanInfo(id);
        if (index < 0) continue;
        const double rate = chanInfos_[index].samplingRate;
        // The first known rate is taken whatever its value. Without the found flag, the starting
        // 0.0 would win every search for a minimum.
        if (!found || (wantMax ? rate >= best : rate <= best)) best = rate;
        found = true;
    }
    return best;
}

// The same search over the whole channel list. Here the first record supplies the starting value,
// which is why an empty list has to be turned away before front() is called.
double CDataManager::ListRate(bool wantMax) {
    const int state = GetStateFlags();
    if (state & kStateDataOpen) return 0.0;  // no channel data is loaded by this layer
    if (!(state & kStateConditionOpen) || chanInfos_.empty()) return 0.0;
    double best = chanInfos_.front().samplingRate;
    for (const ChanInfo& info : chanInfos_) {
        if (wantMax ? info.samplingRate >= best : info.samplingRate <= best) best = info.samplingRate;
    }
    return best;
}

static std::vector<int> TYIds(const TYGroup* group) {
    std::vector<int> ids;
    if (group == nullptr) return ids;
    const int count = group->numOfYChan;
    // The stored count is held to the size of the array: -1 yields no ids, and a count that is too
    // large stops at kMaxChannels.
    const int n = std::clamp(count, 0, TYGroup::kMaxChannels);
    // int{} makes a temporary copy, so push_back binds its reference to that and not to the field
    // itself.
    for (int i = 0; i < n; ++i) ids.push_back(int{group->yChan[i].channel});
    return ids;
}

// Collects the channels of both axes, x before y for each pair, so a group of 3 pairs yields 6
// ids. The group rates below therefore take in both axes.
static std::vector<int> XYIds(const XYGroup* group) {
    std::vector<int> ids;
    if (group == nullptr) return ids;
    const int count = group->numOfXYChan;
    const int n = std::clamp(count, 0, XYGroup::kMaxChannels);
    for (int i = 0; i < n; ++i) {
        ids.push_back(int{group->xChan[i].xCchannel});
        ids.push_back(int{group->xChan[i].yCchannel});
    }
    return ids;
}

// A null group yields an empty id list, so these four group getters answer 0.0 for it.
double CDataManager::GetXYGroupMaxRate(const XYGroup* group) { return GroupRate(XYIds(group), true); }
double CDataManager::GetTYGroupMaxRate(const TYGroup* group) { return GroupRate(TYIds(group), true); }
double CDataManager::GetMaxSamplingRate() { return ListRate(true); }
double CDataManager::GetXYGroupMinRate(const XYGroup* group) { return GroupRate(XYIds(group), false); }
double CDataManager::GetTYGroupMinRate(const TYGroup* group) { return GroupRate(TYIds(group), false); }
double CDataManager::GetMinSamplingRate() { return ListRate(false); }

// A null text is stored as an empty one. The string variants of these setters pass c_str() on, so
// a text containing a zero byte is cut off there.
void CDataManager::SetDataFolder(const char* text) { dataFolder_ = text ? text : ""; }
void CDataManager::SetDataFolderString(const std::string& text) { SetDataFolder(text.c_str()); }
char* CDataManager::GetDataFolder(char* buffer) { return CopyOut(buffer, dataFolder_); }
const std::string& CDataManager::GetDataFolderString() { return dataFolder_; }
void CDataManager::SetTestCode(const char* text) { testCode_ = text ? text : ""; }
void CDataManager::SetTestCodeString(const std::string& text) { SetTestCode(text.c_str()); }
const std::string& CDataManager::GetTestCodeString() { return testCode_; }
char* CDataManager::GetTestCode(char* buffer) { return CopyOut(buffer, testCode_); }
void CDataManager::SetCondFileName(const char* text) { condFileName_ = text ? text : ""; }
void CDataManager::SetCondFileNameString(const std::string& text) { SetCondFileName(text.c_str()); }
const std::string& CDataManager::GetCondFileNameString() { return condFileName_; }
char* CDataManager::GetCondFileName(char* buffer) { return CopyOut(buffer, condFileName_); }
void CDataManager::SetCondFileExt(const char* text) { condFileExt_ = text ? text : ""; }
void CDataManager::SetCondFileExtString(const std::string& text) { SetCondFileExt(text.c_str()); }
const std::string& CDataManager::GetCondFileExtString() { return condFileExt_; }
char* CDataManager::GetCondFileExt(char* buffer) { return CopyOut(buffer, condFileExt_); }
const std::string& CDataManager::GetDataFileNameString() { return dataFileName_; }
char* CDataManager::GetDataFileName(char* buffer) { return CopyOut(buffer, dataFileName_); }

// Condition files are read and written by the condition-file object, which this layer does not
// hold yet: the operations keep their failure path (path and error code as the caller expects).
int CDataManager::ReadConditionString(const std::string& name) { return ReadCondition(name.c_str()); }

// Fails in every case, but in an orderly way: the channel list, test code, file name and extension
// are emptied, and the state flags drop to 0, so nothing of an earlier condition still counts as
// open. The data folder is kept. The error record names the full path that was asked for.
int CDataManager::ReadCondition(const char* name) {
    char path[MAX_PATH];
    JoinPath(path, dataFolder_, name ? name : "");
    const PathParts parts = SplitPath(path);
    ClearChanInfo();
    SetError(IsTemplateExt(parts.ext) ? 0x02 : 0x05, path);
    testCode_.clear();
    condFileName_.clear();
    stateFlags_.store(0);
    condFileExt_.clear();
    return -1;
}

int CDataManager::SaveConditionString(const std::string& name) { return SaveCondition(name.c_str()); }

// The name is taken relative to the data folder, whereas SaveConditionAs expects the complete
// path.
int CDataManager::SaveCondition(const char* name) {
    char path[MAX_PATH];
    JoinPath(path, dataFolder_, name ? name : "");
    return SaveConditionAs(path);
}

int CDataManager::SaveOpenCondition() { return SaveCondition(condFileName_.c_str()); }
int CDataManager::SaveConditionAsString(const std::string& path) { return SaveConditionAs(path.c_str()); }

int CDataManager::SaveConditionAs(const char* path) {
    const std::string target = path ? path : "";
    const PathParts parts = SplitPath(target);
    // With a view set attached and noSave_ set, saving is skipped and reported as success, and the
    // error record stays untouched. Without a view set noSave_ has no effect.
    if (viewSet_ != nullptr && noSave_ != 0) return 0;
    SetError(IsTemplateExt(parts.ext) ? 0x03 : 0x06, target.c_str());
    return -1;
}

// Saves only over a condition file that is already there. A missing file is reported before
// SaveConditionAs is reached, so the noSave_ setting cannot turn that case into a success.
int CDataManager::SaveOpenConditionIfExists() {
    char path[MAX_PATH];
    JoinPath(path, dataFolder_, condFileName_);
    if (plat::FileExists(path)) return SaveConditionAs(path);
    SetError(IsTemplateExt(SplitPath(path).ext) ? 0x03 : 0x06, path);
    return -1;
}

// Callers must test for null, which is what they get while the state flags are 0. Otherwise the
// pointer leads to the manager's own record, not to a copy.
MeasCond* CDataManager::GetMeasCond() { return GetStateFlags() == 0 ? nullptr : &measCond_; }
AfterInfo* CDataManager::GetAfterInfo() { return GetStateFlags() == 0 ? nullptr : &afterInfo_; }

// The range check relies on numOfTYG matching the array's real length, which RebuildTYGroups
// maintains.
TYGroup* CDataManager::GetTYGroup(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfTYG) return nullptr;
    return &afterInfo_.pTYGroup[index];
}

XYGroup* CDataManager::GetXYGroup(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfXYG) return nullptr;
    return &afterInfo_.pXYGroup[index];
}

// Groups are never changed in place: the array is rebuilt from a copy, so callers must fetch
// their group pointers again afterwards.
void CDataManager::RebuildTYGroups(std::vector<TYGroup>& groups) {
    delete[] afterInfo_.pTYGroup;
    // Pointer and count are reset right after the delete, and the count is set again only once the
    // array is filled. If the allocation fails, the record is left with an empty list and not with
    // a pointer to freed memory.
    afterInfo_.pTYGroup = nullptr;
    afterInfo_.numOfTYG = 0;
    if (groups.empty()) return;
    afterInfo_.pTYGroup = new TYGroup[groups.size()];
    for (std::size_t i = 0; i < groups.size(); ++i) {
        InitTYGroup(afterInfo_.pTYGroup[i]);
        afterInfo_.pTYGroup[i] = groups[i];
    }
    afterInfo_.numOfTYG = static_cast<std::int32_t>(groups.size());
}

void CDataManager::RebuildXYGroups(std::vector<XYGroup>& groups) {
    delete[] afterInfo_.pXYGroup;
    afterInfo_.pXYGroup = nullptr;
    afterInfo_.numOfXYG = 0;
    if (groups.empty()) return;
    afterInfo_.pXYGroup = new XYGroup[groups.size()];
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The defaults are only a starting state; the assignment below puts the caller's group in
        // their place.
        for (XYGroupChan& entry : afterInfo_.pXYGroup[i].xChan) InitXYGroupChan(entry);
        afterInfo_.pXYGroup[i] = groups[i];
    }
    afterInfo_.numOfXYG = static_cast<std::int32_t>(groups.size());
}

// Returns the new number of groups, so the added group has the index result - 1; 0 means that
// nothing is open and nothing was added. The group is copied into the vector before the old array
// is freed, so it may itself be an element of that array.
int CDataManager::AddTYGroup(const TYGroup& group) {
    if (GetStateFlags() == 0) return 0;
    std::vector<TYGroup> groups(afterInfo_.pTYGroup, afterInfo_.pTYGroup + afterInfo_.numOfTYG);
    groups.push_back(group);
    RebuildTYGroups(groups);
    return afterInfo_.numOfTYG;
}

// Groups behind the deleted one move down: removing index 1 of 3 turns the former index 2 into 1.
// Removing the last remaining group leaves a null array and a count of 0.
int CDataManager::DeleteTYGroup(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfTYG) return -1;
    std::vector<TYGroup> groups(afterInfo_.pTYGroup, afterInfo_.pTYGroup + afterInfo_.numOfTYG);
    groups.erase(groups.begin() + index);
    RebuildTYGroups(groups);
    return 0;
}

// Follows AddTYGroup, with the same meaning of the result: the new count, or 0 when nothing is
// open.
int CDataManager::AddXYGroup(const XYGroup& group) {
    if (GetStateFlags() == 0) return 0;
    std::vector<XYGroup> groups(afterInfo_.pXYGroup, afterInfo_.pXYGroup + afterInfo_.numOfXYG);
    groups.push_back(group);
    RebuildXYGroups(groups);
    return afterInfo_.numOfXYG;
}

// Indexes of later X-Y groups shift down by one here too, so an index kept by a caller has to be
// adjusted.
int CDataManager::DeleteXYGroup(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfXYG) return -1;
    std::vector<XYGroup> groups(afterInfo_.pXYGroup, afterInfo_.pXYGroup + afterInfo_.numOfXYG);
    groups.erase(groups.begin() + index);
    RebuildXYGroups(groups);
    return 0;
}

ArithmeticInfo* CDataManager::GetArithmeticInfo(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfArithmetic) return nullptr;
    return &afterInfo_.pArithmeticInfo[index];
}

// Unlike the getters by index, these counts do not look at the state flags. A count above 0
// therefore does not guarantee that GetTYGroup returns a group.
int CDataManager::GetTYGroupCount() { return afterInfo_.numOfTYG; }
int CDataManager::GetXYGroupCount() { return afterInfo_.numOfXYG; }
int CDataManager::GetArithmeticCount() { return afterInfo_.numOfArithmetic; }

namespace {

// Replaces array/count by the records of `list` of the given type, in list order.
// (The record is packed: its fields are passed by value, never bound to references.)
std::int32_t RebuildChannelArray(const std::vector<ChanInfo>& list, std::int32_t type, ChanInfo* old,
                                 ChanInfo** out) {
    delete[] old;
    *out = nullptr;
    // Counting first sizes the array exactly. A list with the types 0, 1, 0 gives for type 0 an
    // array of 2, filled from positions 0 and 2. If no record matches, the result is a null array
    // with count 0.
    const auto n = std::count_if(list.begin(), list.end(), [type](const ChanInfo& c) { return c.type == type; });
    if (n == 0) return 0;
    ChanInfo* array = new ChanInfo[n];
    int k = 0;
    for (const ChanInfo& info : list) {
        if (info.type != type) continue;
        InitChanInfo(array[k]);
        array[k++] = info;
    }
    *out = array;
    return static_cast<std::int32_t>(n);
}

}  // namespace

// Has to be called after the channel list changes, because adding, inserting or deleting records
// leaves this array as it was. The old array is freed in the process, so pointers into it end
// here.
void CDataManager::UpdateMeasChannels() {
    ChanInfo* array = nullptr;
    measCond_.numOfMchannel = RebuildChannelArray(chanInfos_, 0, measCond_.pMchanInfo, &array);
    measCond_.pMchanInfo = array;
}

// The counterpart for records of type 1, whose array belongs to afterInfo_ and not to measCond_.
void CDataManager::UpdateVirtualChannels() {
    ChanInfo* array = nullptr;
    afterInfo_.numOfVchannel = RebuildChannelArray(chanInfos_, 1, afterInfo_.pVchanInfo, &array);
    afterInfo_.pVchanInfo = array;
}

void* CDataManager::GetFileMeasCond() { return nullptr; }
char* CDataManager::GetConditionBlock(std::int32_t /*key*/) { return nullptr; }

int CDataManager::GetChanInfoCount() { return static_cast<int>(chanInfos_.size()); }

// The pointer leads into a vector, so adding, inserting, deleting or clearing channel records can
// make it invalid. The same goes for the rotation pulse and resampled channel getters below.
ChanInfo* CDataManager::GetChanInfo(int index) {
    if (index < 0 || index >= GetChanInfoCount()) return nullptr;
    return &chanInfos_[index];
}

// There is no check for a channel id that is already in the list; a caller that needs unique ids
// has to look first.
int CDataManager::AddChanInfo(const ChanInfo& info) {
    chanInfos_.push_back(info);
    return 0;
}

// The index must name an existing record, which moves up to make room. An index equal to the count
// is refused, so an empty list can get its first record only through AddChanInfo.
int CDataManager::InsertChanInfo(const ChanInfo& info, int index) {
    if (index < 0 || index >= GetChanInfoCount()) return -1;
    chanInfos_.insert(chanInfos_.begin() + index, info);
    return 0;
}

int CDataManager::DeleteChanInfo(int index) { return EraseAt(chanInfos_, index); }
void CDataManager::ClearChanInfo() { chanInfos_.clear(); }

// Searches by channel id and gives a list position, which GroupRate uses directly as an index; a
// negative result means that the id is not listed. The lambda returns the id by value, so no
// reference to the packed field is formed.
int CDataManager::FindChanInfo(int channelId) {
    return FindFirst(chanInfos_, channelId, [](const ChanInfo& c) { return c.chanIndex; });
}

int CDataManager::GetRotationPulseCount() { return static_cast<int>(rotationPulses_.size()); }

RotationPulseInfo* CDataManager::GetRotationPulse(int index) {
    if (index < 0 || index >= GetRotationPulseCount()) return nullptr;
    return &rotationPulses_[index];
}

int CDataManager::AddRotationPulse(const RotationPulseInfo& info) {
    rotationPulses_.push_back(info);
    return 0;
}

int CDataManager::DeleteRotationPulse(int index) { return EraseAt(rotationPulses_, index); }
void CDataManager::ClearRotationPulses() { rotationPulses_.clear(); }

// The id is compared with pulseChannel, so a rotation pulse is found through the channel that
// carries it.
int CDataManager::FindRotationPulse(int channelId) {
    return FindFirst(rotationPulses_, channelId, [](const RotationPulseInfo& r) { return r.pulseChannel; });
}

int CDataManager::GetResampledChanCount() { return static_cast<int>(resampledChans_.size()); }

ResampledChanInfo* CDataManager::GetResampledChan(int index) {
    if (index < 0 || index >= GetResampledChanCount()) return nullptr;
    return &resampledChans_[index];
}

int CDataManager::AddResampledChan(const ResampledChanInfo& info) {
    resampledChans_.push_back(info);
    return 0;
}

int CDataManager::DeleteResampledChan(int index) { return EraseAt(resampledChans_, index); }
void CDataManager::ClearResampledChans() { resampledChans_.clear(); }

int CDataManager::FindResampledChan(int channelId) {
    return FindFirst(resampledChans_, channelId, [](const ResampledChanInfo& r) { return r.resampChannel; });
}

int CDataManager::GetDataFileNameCount() { return static_cast<int>(dataFileNames_.size()); }

char* CDataManager::GetCurrentDataFileName(char* buffer) {
    return GetDataFileNameAt(buffer, currentDataFileIndex_);
}

// An index out of range leaves the buffer as it was, so a caller that is unsure of the index
// should put an empty text there beforehand. GetCurrentDataFileName behaves the same way.
char* CDataManager::GetDataFileNameAt(char* buffer, int index) {
    if (index < 0 || index >= GetDataFileNameCount()) return buffer;
    return CopyOut(buffer, dataFileNames_[index]);
}

int CDataManager::GetCurrentDataFileNo() { return currentDataFileIndex_; }
int CDataManager::AddDataFileName(const char* text) { return AddDataFileNameString(text ? text : ""); }

int CDataManager::AddDataFileNameString(const std::string& name) {
    dataFileNames_.push_back(name);
    return 0;
}

int CDataManager::RemoveDataFileName(int index) { return EraseAt(dataFileNames_, index); }
// currentDataFileIndex_ is not adjusted here, so afterwards it refers to whatever name then stands
// at that position, if there is one.
int CDataManager::RemoveCurrentDataFileName() { return RemoveDataFileName(currentDataFileIndex_); }

// Compares whole names, case-sensitively, and returns the position of the first match or -1. A
// null text searches for an empty name.
int CDataManager::FindDataFileName(const char* text) {
    const std::string_view wanted = text ? text : "";
    for (std::size_t i = 0; i < dataFileNames_.size(); ++i) {
        if (dataFileNames_[i] == wanted) return static_cast<int>(i);
    }
    return -1;
}

int CDataManager::FindDataFileNameString(const std::string& name) { return FindDataFileName(name.c_str()); }

// Refills the name list with at most one kind of file per trigger: the measured file (kind M,
// number 0), or the virtual file (kind V, number 1) where no measured one exists. With
// A_0001_M000, A_0001_V001 and A_0002_V001 in the folder, code "A" lists the first and the third.
// While this runs, IsListingDataFiles returns 1.
void CDataManager::ListDataFileNames(const char* testCode) {
    const std::string code = testCode ? testCode : "";
    listingFlag_.store(1);
    char pattern[MAX_PATH];
    JoinPathExt(pattern, dataFolder_, code + "_*", ".MXD");
    CDataFileList files;
    files.Find(pattern);
    ClearDataFileNames();
    for (int i = 0; i < files.GetCount(); ++i) {
        const std::string name = files.GetAt(i);
        // The wildcard also takes the files of longer codes ("A_B_0001_M000" for code "A"):
        // only names whose own test code is this one belong here.
        char ownCode[MAX_PATH] = {};
        GetTestCodeOfDataFile(ownCode, name);
        if (code != ownCode) continue;
        const char kind = GetKindLetterOfDataFile(name);
        const int subNo = GetSubNoOfDataFile(name);
        if (kind == 'M' && subNo == 0) {
            AddDataFileNameString(name);
        } else if (kind == 'V' && subNo == 1) {
            char measName[MAX_PATH];
            char measPath[MAX_PATH];
            // Builds the name of the measured file for the same trigger. The digit count is taken
            // from the virtual file's own name, so that a five-digit trigger number is not looked
            // up in four-digit form.
            BuildDataFileName(measName, code, GetTriggerNoOfDataFile(name), 0, 0, ::GetTriggerNoDigits(name));
            JoinPath(measPath, dataFolder_, measName);
            // If the measured file exists, the loop lists it by itself, and adding the virtual
            // file would show the trigger twice.
            if (!plat::FileExists(measPath)) AddDataFileNameString(name);
        }
    }
    listingFlag_.store(0);
}

void CDataManager::ListDataFileNamesString(const std::string& testCode) { ListDataFileNames(testCode.c_str()); }
void CDataManager::ListOwnDataFileNames() { ListDataFileNames(testCode_.c_str()); }
void CDataManager::ClearDataFileNames() { dataFileNames_.clear(); }
int CDataManager::IsListingDataFiles() { return listingFlag_.load(); }

// Only the latest error is kept, each call replacing code and detail together. A null detail is
// stored as an empty text, and code 0 stands for no error.
void CDataManager::SetError(int code, const char* detail) {
    error_.code = code;
    error_.detail = detail ? detail : "";
}

void CDataManager::ClearError() { SetError(0, ""); }
int CDataManager::GetErrorCode() { return error_.code; }
// Points to the live record, so a later SetError or ClearError changes what the caller sees; copy
// the fields if they must last.
ErrorInfo* CDataManager::GetErrorInfo() { return &error_; }

// No channel data is held at this layer yet, so every id is one without loaded data.
double CDataManager::RawToValue(std::int16_t /*raw*/, int /*channelId*/) { return 0.0; }
std::int16_t CDataManager::ValueToRaw(double /*value*/, int /*channelId*/) { return 0; }

// The upper limit comes before the lower one in the parameter list. Both are stored as given,
// without a check of their order, and they stay stored when the check is switched off.
void CDataManager::SetRangeCheck(int on, std::int16_t upper, std::int16_t lower) {
    rangeCheckOn_ = on;
    rangeUpper_ = upper;
    rangeLower_ = lower;
}

// Clear calls this as well, so a cleared manager has both ends of the range at 0.
void CDataManager::ClearReadTimeRange() {
    readTimeFrom_ = 0;
    readTimeTo_ = 0;
}
