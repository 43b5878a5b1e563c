/*
 * Holds the state of one open measurement: the condition records, the channel lists, the data-file
 * names and the last error. ReadCondition parses a condition file into measCond_ and afterInfo_,
 * copies their channels into chanInfos_ and then sets the state bit that guards the record
 * getters. Later edits to chanInfos_ reach a saved file only after UpdateMeasChannels or
 * UpdateVirtualChannels has written them back into the records. Saves meet in SaveConditionFile,
 * which compares content stamps in conditionStamps_ so that changes made on disk by others are not
 * lost unasked. Date, trigger and rate queries go from a channel record through its fileIndex to
 * the data-file header.
 */
#include "manager/data_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/files/data_file_list.h"
#include "data/files/version_text.h"
#include "data/util/data_file_name.h"
#include "data/util/date_text.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "manager/app_services.h"
#include "manager/list_access.h"
#include "manager/view_set_link.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

using dmlist::EraseAt;
using dmlist::FindFirst;

// Returns the caller's buffer so that a getter can pass it straight on. The buffer has to be a
// full path buffer, as the length is not passed.
char* CopyOut(char* buffer, const std::string& text) {
    CopyToPathBuffer(buffer, text);
    return buffer;
}

// The comparison includes the dot and is case-sensitive, so ".mxt" does not match.
bool IsTemplateExt(const std::string& ext) {
    return ext == ".MXT";
}

}  // namespace

CDataManager::CDataManager() {
    // The records start all zero, then take the defaults their initialisers give.
    std::memset(static_cast<void*>(&measCond_), 0, sizeof(measCond_));
    std::memset(static_cast<void*>(&afterInfo_), 0, sizeof(afterInfo_));
    // Has to follow the memset, which would otherwise wipe the defaults again.
    InitMeasCondGx(measCond_);
    InitAfterInfo(afterInfo_);
}

// Clearing the lists does not touch the arrays held by the two condition records; the Free calls
// at the end pair with the Init calls of the constructor.
CDataManager::~CDataManager() {
    chanInfos_.clear();
    dataFileHeaders_.clear();
    chanDatas_.clear();
    resampledDatas_.clear();
    rotationPulses_.clear();
    resampledChans_.clear();
    dataFileNames_.clear();
    FreeMeasCondGx(measCond_);
    FreeAfterInfo(afterInfo_);
}

// Freeing comes first, because initialising a record that still holds its arrays would lose track
// of them. Group and record pointers handed out earlier must not be used for array access
// afterwards.
void CDataManager::ResetConditionRecords() {
    FreeMeasCondGx(measCond_);
    FreeAfterInfo(afterInfo_);
    InitMeasCondGx(measCond_);
    InitAfterInfo(afterInfo_);
}

// The views go first, while the data they refer to still exists. Once the state flags are zero,
// GetMeasCond, GetAfterInfo and the group getters return null, so callers must be ready for that
// after a clear.
void CDataManager::Clear() {
    if (viewSet_ != nullptr) viewSet_->DeleteAllViews();
    ClearChanInfo();
    ClearDataFileHeaders();
    ClearChanData();
    ClearRotationPulses();
    ClearResampledChans();
    ClearResampledData();
    ClearDataFileNames();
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

// Writes hours, minutes and seconds from a length in milliseconds, rounding a part second up:
// 61500 gives 61.5, then 62 seconds, and "0:01:02". Without open data the text is "0:00:00". The
// buffer must hold MAX_PATH characters.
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

// Chooses the header that stands for the open data. The first record of type 0 settles the matter:
// if its header, or a required channel, is missing, the result is null and no other record is
// tried. When needChannel is false, the channel handed back can be null even though a header is
// returned.
DataFileHeader* CDataManager::FindOpenDataHeader(bool needChannel, DataChannel** channel) {
    const int count = GetChanDataCount();
    for (int i = 0; i < count; ++i) {
        const ChanData* data = GetChanData(i);
        if (data->type != 0) continue;
        DataFileHeader* header = GetDataFileHeader(data->fileIndex);
        DataChannel* found = GetDataChannel(data->fileIndex, data->dChanIndex);
        if (needChannel && found == nullptr) return nullptr;
        if (channel != nullptr) *channel = found;
        return header;
    }
    // Reached only when the list has no type 0 record. Unlike the first pass, this one skips
    // records whose header or required channel is missing and goes on to the next.
    for (int i = 0; i < count; ++i) {
        const ChanData* data = GetChanData(i);
        if (data->type != 1) continue;
        DataFileHeader* header = GetDataFileHeader(data->fileIndex);
        DataChannel* found = GetDataChannel(data->fileIndex, data->dChanIndex);
        if (header == nullptr || (needChannel && found == nullptr)) continue;
        if (channel != nullptr) *channel = found;
        return header;
    }
    return nullptr;
}

namespace {

// A fixed text field of a header, which need not hold its terminator.
char* CopyField(char* buffer, const char* field, std::size_t size) {
    // The search for the zero stops at the field size. A 10-byte field in full use gives 10
    // characters and a zero at buffer[10], so the target needs size + 1 bytes.
    const std::size_t n = strnlen(field, size);
    std::memcpy(buffer, field, n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace

// The buffer is emptied first, so both the closed state and a missing header give an empty text
// rather than old content.
char* CDataManager::GetDataDateText(char* buffer) {
    buffer[0] = '\0';
    if (!(GetStateFlags() & kStateDataOpen)) return buffer;
    const DataFileHeader* header = FindOpenDataHeader(false, nullptr);
    return header ? CopyField(buffer, header->date, sizeof header->date) : buffer;
}

char* CDataManager::GetDataTimeText(char* buffer) {
    buffer[0] = '\0';
    if (!(GetStateFlags() & kStateDataOpen)) return buffer;
    const DataFileHeader* header = FindOpenDataHeader(false, nullptr);
    return header ? CopyField(buffer, header->time, sizeof header->time) : buffer;
}

// The zeros written first are the answer when there is no header. Number 42 becomes "0042", or
// "00042" with five digits; the width is a minimum, so 12345 is written in full even in the
// four-digit form. With onlyWhenOpen at 0 the state test is skipped and just the lists decide.
char* CDataManager::GetTriggerNoText(char* buffer, int onlyWhenOpen) {
    const bool five = triggerNoDigits_ == 5;
    std::strcpy(buffer, five ? "00000" : "0000");
    if (onlyWhenOpen != 0 && !(GetStateFlags() & kStateDataOpen)) return buffer;
    const DataFileHeader* header = FindOpenDataHeader(false, nullptr);
    if (header != nullptr)
        std::snprintf(buffer, MAX_PATH, five ? "%05d" : "%04d", int{header->triggerNumber});
    return buffer;
}

double CDataManager::TriggerPosTime(int onlyWhenOpen, bool stop) {
    if (onlyWhenOpen != 0 && !(GetStateFlags() & kStateDataOpen)) return 0.0;
    DataChannel* channel = nullptr;
    // Asking for the channel means that a header found here comes with a channel, so its rate can
    // be read below without another test.
    const DataFileHeader* header = FindOpenDataHeader(true, &channel);
    if (header == nullptr) return 0.0;
    // A position of -1 (none) gives a negative time, which callers take as "no trigger".
    const std::int64_t frames = std::int64_t{stop ? header->postTriggerFrames : header->triggerPosition} *
                                std::int64_t{header->frameSize};
    // Frames times frame size gives samples, and the rate turns them into milliseconds: position
    // 10 with 500 samples a frame at 1000 per second is 5000 samples, or 5000.0. The product is
    // formed in 64 bits because it can outgrow 32. The rate is that of the channel, not of the
    // header.
    return static_cast<double>(frames) * 1000.0 / channel->samplingRate;
}

double CDataManager::GetTriggerPosTime(int onlyWhenOpen) {
    return TriggerPosTime(onlyWhenOpen, false);
}
double CDataManager::GetStopTriggerPosTime(int onlyWhenOpen) {
    return TriggerPosTime(onlyWhenOpen, true);
}

// Goes through the date and time texts rather than the header fields, so it follows the same
// choice of header and the same open-data test as they do. The result is in local time and is both
// stored in out and returned.
std::time_t& CDataManager::GetDataDateTime(std::time_t& out) {
    char date[MAX_PATH];
    char time[MAX_PATH];
    std::tm local{};
    ParseDateText(local.tm_year, local.tm_mon, local.tm_mday, GetDataDateText(date));
    ParseTimeText(local.tm_hour, local.tm_min, local.tm_sec, GetDataTimeText(time));
    // tm counts years from 1900 and months from 0, so March 2015 becomes 115 and 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    out = std::mktime(&local);
    return out;
}

// Finds the highest or lowest sampling rate among the given channels. Open data takes precedence
// and supplies the rate from the file header; otherwise the rate comes from the condition's
// channel list. Channels that are not found are skipped, and 0.0 means that none was found or
// nothing is open.
double CDataManager::GroupRate(const std::vector<int>& ids, bool wantMax) {
    const int state = GetStateFlags();
    bool found = false;
    double best = 0.0;
    // The found flag lets the first rate in unconditionally. Without it the starting 0.0 would win
    // each search for a minimum: for 1000 and 200 the steps are 1000, then 200, not 0.
    auto take = [&](double rate) {
        if (!found || (wantMax ? rate >= best : rate <= best)) best = rate;
        found = true;
    };
    if (state & kStateDataOpen) {
        for (int id : ids) {
            const int index = FindChanData(id);
            if (index < 0) continue;
            const DataFileHeader* header = GetDataFileHeader(GetChanData(index)->fileIndex);
            if (header != nullptr) take(header->samplingRate);
        }
        return best;
    }
    if (!(state & kStateConditionOpen)) return 0.0;
    for (int id : ids) {
        const int index = FindChanInfo(id);
        if (index >= 0) take(chanInfos_[index].samplingRate);
    }
    return best;
}

// Makes the same choice between data and condition as GroupRate, but over the whole list instead
// of selected channels.
double CDataManager::ListRate(bool wantMax) {
    const int state = GetStateFlags();
    bool found = false;
    double best = 0.0;
    auto take = [&](double rate) {
        if (!found || (wantMax ? rate >= best : rate <= best)) best = rate;
        found = true;
    };
    if (state & kStateDataOpen) {
        const int count = GetChanDataCount();
        for (int i = 0; i < count; ++i) {
            const DataFileHeader* header = GetDataFileHeader(GetChanData(i)->fileIndex);
            if (header != nullptr) take(header->samplingRate);
        }
        return best;
    }
    if (!(state & kStateConditionOpen)) return 0.0;
    for (const ChanInfo& info : chanInfos_) take(info.samplingRate);
    return best;
}

// A null group gives an empty list, which GroupRate turns into 0.0.
static std::vector<int> TYIds(const TYGroup* group) {
    std::vector<int> ids;
    if (group == nullptr) return ids;
    const int count = group->numOfYChan;
    // The count is limited to the size of the channel array, so a stored count of -1 reads nothing
    // and one that is too large stops at kMaxChannels.
    const int n = std::clamp(count, 0, TYGroup::kMaxChannels);
    for (int i = 0; i < n; ++i) ids.push_back(int{group->yChan[i].channel});
    return ids;
}

// Each pair adds both its channels, so a count of 3 gives 6 ids and the group's rate takes in the
// x side as well as the y side.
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

double CDataManager::GetXYGroupMaxRate(const XYGroup* group) {
    return GroupRate(XYIds(group), true);
}
double CDataManager::GetTYGroupMaxRate(const TYGroup* group) {
    return GroupRate(TYIds(group), true);
}
double CDataManager::GetMaxSamplingRate() {
    return ListRate(true);
}
double CDataManager::GetXYGroupMinRate(const XYGroup* group) {
    return GroupRate(XYIds(group), false);
}
double CDataManager::GetTYGroupMinRate(const TYGroup* group) {
    return GroupRate(TYIds(group), false);
}
double CDataManager::GetMinSamplingRate() {
    return ListRate(false);
}

// Null is stored as empty text, here and in the three similar setters below. The std::string forms
// pass through c_str(), so text behind an embedded zero byte is dropped.
void CDataManager::SetDataFolder(const char* text) {
    dataFolder_ = text ? text : "";
}
void CDataManager::SetDataFolderString(const std::string& text) {
    SetDataFolder(text.c_str());
}
char* CDataManager::GetDataFolder(char* buffer) {
    return CopyOut(buffer, dataFolder_);
}
const std::string& CDataManager::GetDataFolderString() {
    return dataFolder_;
}
void CDataManager::SetTestCode(const char* text) {
    testCode_ = text ? text : "";
}
void CDataManager::SetTestCodeString(const std::string& text) {
    SetTestCode(text.c_str());
}
const std::string& CDataManager::GetTestCodeString() {
    return testCode_;
}
char* CDataManager::GetTestCode(char* buffer) {
    return CopyOut(buffer, testCode_);
}
void CDataManager::SetCondFileName(const char* text) {
    condFileName_ = text ? text : "";
}
void CDataManager::SetCondFileNameString(const std::string& text) {
    SetCondFileName(text.c_str());
}
const std::string& CDataManager::GetCondFileNameString() {
    return condFileName_;
}
char* CDataManager::GetCondFileName(char* buffer) {
    return CopyOut(buffer, condFileName_);
}
void CDataManager::SetCondFileExt(const char* text) {
    condFileExt_ = text ? text : "";
}
void CDataManager::SetCondFileExtString(const std::string& text) {
    SetCondFileExt(text.c_str());
}
const std::string& CDataManager::GetCondFileExtString() {
    return condFileExt_;
}
char* CDataManager::GetCondFileExt(char* buffer) {
    return CopyOut(buffer, condFileExt_);
}
const std::string& CDataManager::GetDataFileNameString() {
    return dataFileName_;
}
char* CDataManager::GetDataFileName(char* buffer) {
    return CopyOut(buffer, dataFileName_);
}

int CDataManager::ReadConditionString(const std::string& name) {
    return ReadCondition(name.c_str());
}

// Reads the file into memory, parses the condition and then the views, and fills the lists and
// names only when both succeeded. Any failure, including a missing view set, returns -1 with the
// full path in the error and the state flags at zero, so the record getters give null.
int CDataManager::ReadCondition(const char* name) {
    const std::string argument = name ? name : "";
    // A path that does not fit a path buffer is not read, and is named whole in the error.
    const std::string whole = JoinedPath(dataFolder_, argument);
    char path[MAX_PATH];
    CopyToPathBuffer(path, whole);
    const PathParts parts = SplitPath(whole);
    const bool isTemplate = IsTemplateExt(parts.ext);
    bool ok = false;
    bool newer = false;
    // The bytes are read once and parsed from memory, so that the stamp kept for the next save
    // is of exactly what was read.
    std::string bytes;
    if (viewSet_ != nullptr) {
        SetConditionAsideForOpen();
        conditionFile_->ClearLastError();
        plat::File* file = ReadWholeFile(path, bytes) ? conditionFile_->OpenMemory(bytes) : nullptr;
        if (file != nullptr) {
            if (conditionFile_->Read(measCond_, afterInfo_) != 0) {
                // Only a failure in the condition itself can be reported as a version problem;
                // views that do not load give the plain read error.
                newer = conditionFile_->GetLastError() == CConditionFile::kNewerOrMissing;
            } else {
                // The views come after the condition in the same open file, the order in which
                // SaveConditionFile writes them, so this call cannot move ahead of Read.
                ok = viewSet_->LoadViews(file, conditionFile_->GetVersionString().c_str()) == 0;
            }
            conditionFile_->Close();
        }
        // Done even after a failed read, so that channels of the previous condition do not stand
        // beside records that Read may already have overwritten.
        ClearChanInfo();
    }
    if (!ok) {
        SetError(newer ? (isTemplate ? kErrorTemplateVersion : kErrorConditionVersion)
                       : (isTemplate ? kErrorTemplateRead : kErrorConditionRead),
                 whole.c_str());
        testCode_.clear();
        condFileName_.clear();
        stateFlags_.store(0);
        condFileExt_.clear();
        return -1;
    }
    // The key is the path text as built here. A save looks the stamp up by the same text, so
    // another spelling of the path finds no stamp and skips the check for changes on disk.
    conditionStamps_[path] = FileStamp::OfBytes(bytes);
    hardware_ = conditionFile_->GetHardware();
    // Channels from measCond_ go in first and those from afterInfo_ follow, into the list just
    // emptied. These are copies: a change in one place does not show in the other.
    for (std::int32_t i = 0; i < measCond_.numOfMchannel; ++i) AddChanInfo(measCond_.pMchanInfo[i]);
    for (std::int32_t i = 0; i < afterInfo_.numOfVchannel; ++i) AddChanInfo(afterInfo_.pVchanInfo[i]);
    testCode_ = parts.name;
    condFileName_ = argument;
    // Set only once records, channels and names are in place, since the getters rely on this bit.
    SetStateBit(kStateConditionOpen);
    // Stored without the dot, unlike the form IsTemplateExt compares. Any extension other than the
    // template one is recorded as "MXC".
    condFileExt_ = isTemplate ? "MXT" : "MXC";
    const std::string& version = conditionFile_->GetVersionString();
    if (version != kCurrentVersion) BackUpOlderFile(path, version);
    return 0;
}

// The copy keeps the older file as it was before a save converts it: "TEST.MXC.108g" for
// version "1.08g". A failed copy does not fail the read.
void CDataManager::BackUpOlderFile(const std::string& path, const std::string& version) {
    std::string suffix;
    // Joins the parts before and after the first dot and drops everything from a second dot on:
    // "1.08g" gives "1" and "08g", and "1.08.3" gives "108". A version without a dot is used
    // whole.
    const std::size_t firstDot = version.find('.');
    suffix = version.substr(0, firstDot);
    if (firstDot != std::string::npos) {
        const std::size_t secondDot = version.find('.', firstDot + 1);
        suffix += version.substr(
            firstDot + 1, secondDot == std::string::npos ? std::string::npos : secondDot - firstDot - 1);
    }
    // The version comes from the file: a separator in it would send the copy elsewhere.
    if (suffix.find_first_of("/\\:") != std::string::npos) return;
    plat::CopyFile(path, path + "." + suffix, false);
}

int CDataManager::SaveConditionString(const std::string& name) {
    return SaveCondition(name.c_str());
}

// The name is taken relative to dataFolder_; use SaveConditionAs for a full path.
int CDataManager::SaveCondition(const char* name) {
    char path[MAX_PATH];
    JoinPath(path, dataFolder_, name ? name : "");
    return SaveConditionAs(path);
}

int CDataManager::SaveOpenCondition() {
    return SaveCondition(condFileName_.c_str());
}
int CDataManager::SaveConditionAsString(const std::string& path) {
    return SaveConditionAs(path.c_str());
}

// Supplies just the step that writes the condition; comparing, replacing and error handling are
// left to SaveConditionFile.
int CDataManager::SaveConditionAs(const char* path) {
    return SaveConditionFile(path,
                             [this](CConditionFile& file) { return file.Write(measCond_, afterInfo_); });
}

// Writes over a file that is already there but does not create one; a missing file is reported as
// a write error.
int CDataManager::SaveOpenConditionIfExists() {
    return SaveConditionFileIfExists([this](const char* path) { return SaveConditionAs(path); });
}

// Records the error by kind of file and returns -1, so that a caller can fail in one statement.
int CDataManager::SaveFailed(const std::string& path) {
    SetError(IsTemplateExt(SplitPath(path).ext) ? kErrorTemplateWrite : kErrorConditionWrite, path.c_str());
    return -1;
}

// Writes the condition and views, stamps the resulting bytes, and lets them replace the target
// only at Close. Returns 0 when the file was written or needed no change, -1 with an error set on
// failure, and kSaveKeptDiskFile when the version on disk was kept. Callers have to tell the last
// apart from an error.
int CDataManager::SaveConditionFile(const char* path,
                                    const std::function<int(CConditionFile&)>& writeCondition) {
    const std::string target = path ? path : "";
    if (viewSet_ == nullptr) return SaveFailed(target);
    // Saving switched off counts as success, so 0 does not prove that a file was written.
    if (noSave_ != 0) return 0;
    plat::File* file = conditionFile_->Open(target.c_str(), "wb");
    if (file == nullptr) return SaveFailed(target);
    std::string bytes;
    // The order is fixed: condition, then views, then the bytes read back, which must cover both.
    // The first failure stops the chain.
    if (writeCondition(*conditionFile_) != 0 || viewSet_->SaveViews(file) != 0 ||
        !conditionFile_->ReadWrittenBytes(bytes)) {
        // Nothing half-written may replace the earlier file.
        conditionFile_->Discard();
        return SaveFailed(target);
    }
    const FileStamp written = FileStamp::OfBytes(bytes);
    // A path without a stamp was neither read nor written here before, so it is replaced without a
    // question. With a stamp, equal content ends the save early, unless the file has disappeared,
    // in which case it is written again.
    if (const auto known = conditionStamps_.find(target); known != conditionStamps_.end()) {
        // Nothing changed here since the file was read or written: it keeps what it holds, which
        // another copy of the program may have changed meanwhile.
        if (written == known->second && FileStamp::OfFile(target).present) {
            conditionFile_->Discard();
            return 0;
        }
        // The content here differs from what was last read or written, or the file is gone, so it
        // remains to see whether the disk copy changed too.
        if (!MayReplaceChangedFile(target, known->second)) {
            conditionFile_->Discard();
            return kSaveKeptDiskFile;
        }
    }
    if (conditionFile_->Close() != 0) return SaveFailed(target);
    // Updated only after Close succeeded; a failed save keeps the old stamp, and the next attempt
    // compares against the right content.
    conditionStamps_[target] = written;
    return 0;
}

// A file that is gone or still matches its stamp may be replaced without asking. Otherwise the
// user decides, and without application services the answer is no, which keeps the file on disk.
bool CDataManager::MayReplaceChangedFile(const std::string& path, const FileStamp& known) {
    const FileStamp disk = FileStamp::OfFile(path);
    if (!disk.present || disk == known) return true;
    return appServices_ != nullptr && appServices_->AskReplaceChangedFile(path);
}

// The callback gets the full path, folder included, so it must not join the folder again.
int CDataManager::SaveConditionFileIfExists(const std::function<int(const char*)>& saveAs) {
    char path[MAX_PATH];
    JoinPath(path, dataFolder_, condFileName_);
    if (plat::FileExists(path)) return saveAs(path);
    return SaveFailed(path);
}

// Gives null until a condition or data is open, so callers must test it. The pointer refers to the
// manager's own record, not to a copy.
MeasCond* CDataManager::GetMeasCond() {
    return GetStateFlags() == 0 ? nullptr : &measCond_;
}
AfterInfo* CDataManager::GetAfterInfo() {
    return GetStateFlags() == 0 ? nullptr : &afterInfo_;
}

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
    // After the last group is deleted the count is 0 and data() may be null. The vector belongs to
    // the caller and ends soon after, so the records cannot go on pointing into it.
    ReplaceTYGroups(afterInfo_, groups.data(), static_cast<std::int32_t>(groups.size()));
}

void CDataManager::RebuildXYGroups(std::vector<XYGroup>& groups) {
    ReplaceXYGroups(afterInfo_, groups.data(), static_cast<std::int32_t>(groups.size()));
}

// Returns the new number of groups, so with two groups present the result is 3 and the new one has
// index 2. A result of 0 means nothing is open and nothing was added.
int CDataManager::AddTYGroup(const TYGroup& group) {
    if (GetStateFlags() == 0) return 0;
    std::vector<TYGroup> groups(afterInfo_.pTYGroup, afterInfo_.pTYGroup + afterInfo_.numOfTYG);
    // The group is copied before the old array is replaced, so the argument may itself be a group
    // of that array.
    groups.push_back(group);
    RebuildTYGroups(groups);
    return afterInfo_.numOfTYG;
}

// Later groups move down by one: after deleting index 1 of three, the former index 2 is index 1.
// Whoever keeps group indices has to adjust them.
int CDataManager::DeleteTYGroup(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfTYG) {
        // The caller shows this; a graph can point past the groups after another removal.
        SetError(kErrorBadSelectedGroup, nullptr);
        return -1;
    }
    std::vector<TYGroup> groups(afterInfo_.pTYGroup, afterInfo_.pTYGroup + afterInfo_.numOfTYG);
    groups.erase(groups.begin() + index);
    RebuildTYGroups(groups);
    return 0;
}

// Follows AddTYGroup, including the returned count and the 0 when nothing is open.
int CDataManager::AddXYGroup(const XYGroup& group) {
    if (GetStateFlags() == 0) return 0;
    std::vector<XYGroup> groups(afterInfo_.pXYGroup, afterInfo_.pXYGroup + afterInfo_.numOfXYG);
    groups.push_back(group);
    RebuildXYGroups(groups);
    return afterInfo_.numOfXYG;
}

// Shifts the later groups down as DeleteTYGroup does, so stored XY indices need the same
// adjustment.
int CDataManager::DeleteXYGroup(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfXYG) {
        // The caller shows this; a graph can point past the groups after another removal.
        SetError(kErrorBadSelectedGroup, nullptr);
        return -1;
    }
    std::vector<XYGroup> groups(afterInfo_.pXYGroup, afterInfo_.pXYGroup + afterInfo_.numOfXYG);
    groups.erase(groups.begin() + index);
    RebuildXYGroups(groups);
    return 0;
}

ArithmeticInfo* CDataManager::GetArithmeticInfo(int index) {
    if (GetStateFlags() == 0 || index < 0 || index >= afterInfo_.numOfArithmetic) return nullptr;
    return &afterInfo_.pArithmeticInfo[index];
}

// The counts are given without the state test that the group getters make, so a loop over a count
// should still test each pointer for null.
int CDataManager::GetTYGroupCount() {
    return afterInfo_.numOfTYG;
}
int CDataManager::GetXYGroupCount() {
    return afterInfo_.numOfXYG;
}
int CDataManager::GetArithmeticCount() {
    return afterInfo_.numOfArithmetic;
}

namespace {

// The records of `list` of the given type, in list order.
std::vector<ChanInfo> ChannelsOfType(const std::vector<ChanInfo>& list, std::int32_t type) {
    std::vector<ChanInfo> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [type](const ChanInfo& c) { return c.type == type; });
    return out;
}

}  // namespace

// Writes the type 0 channels back into measCond_. Call it after changing chanInfos_, since a save
// writes the record and not the list. In a list of types 0, 1, 0 the first and third go here and
// the second goes to afterInfo_ through UpdateVirtualChannels.
void CDataManager::UpdateMeasChannels() {
    const std::vector<ChanInfo> channels = ChannelsOfType(chanInfos_, 0);
    ReplaceMeasChannels(measCond_, channels.data(), static_cast<std::int32_t>(channels.size()));
}

void CDataManager::UpdateVirtualChannels() {
    const std::vector<ChanInfo> channels = ChannelsOfType(chanInfos_, 1);
    ReplaceVirtualChannels(afterInfo_, channels.data(), static_cast<std::int32_t>(channels.size()));
}

void* CDataManager::GetFileMeasCond() {
    return conditionFile_->GetOwnBlock();
}
char* CDataManager::GetConditionBlock(std::int32_t key) {
    return conditionFile_->FindBlock(key);
}
// The manager keeps ownership, so the caller must not delete the object.
CConditionFile* CDataManager::GetConditionFile() {
    return conditionFile_.get();
}

int CDataManager::GetChanInfoCount() {
    return static_cast<int>(chanInfos_.size());
}

// The pointer refers into a vector: fetch it again after a channel is added, inserted or removed.
ChanInfo* CDataManager::GetChanInfo(int index) {
    return dmlist::At(chanInfos_, index);
}

int CDataManager::AddChanInfo(const ChanInfo& info) {
    chanInfos_.push_back(info);
    return 0;
}

// The index must name an existing record. Inserting at the end, or into an empty list at 0, is
// refused with -1; AddChanInfo does that job.
int CDataManager::InsertChanInfo(const ChanInfo& info, int index) {
    if (index < 0 || index >= GetChanInfoCount()) return -1;
    chanInfos_.insert(chanInfos_.begin() + index, info);
    return 0;
}

int CDataManager::DeleteChanInfo(int index) {
    return EraseAt(chanInfos_, index);
}
void CDataManager::ClearChanInfo() {
    chanInfos_.clear();
}

// Turns a channel number into a list position, and GroupRate uses any result from 0 up as an
// index. The position holds only until the list changes.
int CDataManager::FindChanInfo(int channelId) {
    return FindFirst(chanInfos_, channelId, [](const ChanInfo& c) { return c.chanIndex; });
}

int CDataManager::GetRotationPulseCount() {
    return static_cast<int>(rotationPulses_.size());
}

RotationPulseInfo* CDataManager::GetRotationPulse(int index) {
    return dmlist::At(rotationPulses_, index);
}

int CDataManager::AddRotationPulse(const RotationPulseInfo& info) {
    rotationPulses_.push_back(info);
    return 0;
}

int CDataManager::DeleteRotationPulse(int index) {
    return EraseAt(rotationPulses_, index);
}
void CDataManager::ClearRotationPulses() {
    rotationPulses_.clear();
}

// Compares with pulseChannel, the number of the pulse channel itself.
int CDataManager::FindRotationPulse(int channelId) {
    return FindFirst(rotationPulses_, channelId, [](const RotationPulseInfo& r) { return r.pulseChannel; });
}

int CDataManager::GetResampledChanCount() {
    return static_cast<int>(resampledChans_.size());
}

ResampledChanInfo* CDataManager::GetResampledChan(int index) {
    return dmlist::At(resampledChans_, index);
}

int CDataManager::AddResampledChan(const ResampledChanInfo& info) {
    resampledChans_.push_back(info);
    return 0;
}

int CDataManager::DeleteResampledChan(int index) {
    return EraseAt(resampledChans_, index);
}
void CDataManager::ClearResampledChans() {
    resampledChans_.clear();
}

int CDataManager::FindResampledChan(int channelId) {
    return FindFirst(resampledChans_, channelId, [](const ResampledChanInfo& r) { return r.resampChannel; });
}

int CDataManager::GetDataFileNameCount() {
    return static_cast<int>(dataFileNames_.size());
}

char* CDataManager::GetCurrentDataFileName(char* buffer) {
    return GetDataFileNameAt(buffer, currentDataFileIndex_);
}

// A bad index leaves the buffer untouched rather than emptying it, so the caller should set it to
// a known text beforehand.
char* CDataManager::GetDataFileNameAt(char* buffer, int index) {
    if (index < 0 || index >= GetDataFileNameCount()) return buffer;
    return CopyOut(buffer, dataFileNames_[index]);
}

int CDataManager::GetCurrentDataFileNo() {
    return currentDataFileIndex_;
}
int CDataManager::AddDataFileName(const char* text) {
    return AddDataFileNameString(text ? text : "");
}

int CDataManager::AddDataFileNameString(const std::string& name) {
    dataFileNames_.push_back(name);
    return 0;
}

int CDataManager::RemoveDataFileName(int index) {
    return EraseAt(dataFileNames_, index);
}
// The current index is not moved here. Afterwards it refers to the name that followed, or lies
// past the end if the last name was removed.
int CDataManager::RemoveCurrentDataFileName() {
    return RemoveDataFileName(currentDataFileIndex_);
}

// The whole name has to match, including case. Null is treated as empty text, and -1 means no
// match.
int CDataManager::FindDataFileName(const char* text) {
    const std::string_view wanted = text ? text : "";
    for (std::size_t i = 0; i < dataFileNames_.size(); ++i) {
        if (dataFileNames_[i] == wanted) return static_cast<int>(i);
    }
    return -1;
}

int CDataManager::FindDataFileNameString(const std::string& name) {
    return FindDataFileName(name.c_str());
}

// Lists one name per recording: its M file number 0, or its V file number 1 if there is no such M
// file. The previous list is replaced, and null counts as an empty code.
void CDataManager::ListDataFileNames(const char* testCode) {
    const std::string code = testCode ? testCode : "";
    // The flag is raised for the whole search, so IsListingDataFiles can tell that the list is not
    // complete yet. An early return added below would have to lower it.
    listingFlag_.store(1);
    char pattern[MAX_PATH];
    // For code "TEST" the pattern is "TEST_*" with the .MXD extension, inside the data folder.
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
            // Builds the name of the M file with the same trigger number and digit count. The V
            // file is listed only if that file is missing, so a recording with both appears once.
            // The leading :: selects the free function.
            BuildDataFileName(measName, code, GetTriggerNoOfDataFile(name), 0, 0, ::GetTriggerNoDigits(name));
            JoinPath(measPath, dataFolder_, measName);
            if (!plat::FileExists(measPath)) AddDataFileNameString(name);
        }
    }
    listingFlag_.store(0);
}

void CDataManager::ListDataFileNamesString(const std::string& testCode) {
    ListDataFileNames(testCode.c_str());
}
void CDataManager::ListOwnDataFileNames() {
    ListDataFileNames(testCode_.c_str());
}
void CDataManager::ClearDataFileNames() {
    dataFileNames_.clear();
}
int CDataManager::IsListingDataFiles() {
    return listingFlag_.load();
}

// Clears fileExists each time, so that the mark of an earlier error does not stick to a new one. A
// null detail becomes empty text.
void CDataManager::SetError(int code, const char* detail) {
    error_.code = code;
    error_.detail = detail ? detail : "";
    error_.fileExists = false;
}

// Shares its code with the trigger number overflow; fileExists is what tells the two apart. It has
// to be set after SetError, which clears it.
void CDataManager::SetFileExistsError(const char* path) {
    const std::string detail = path ? path : "";
    SetError(kErrorTriggerNumberOverflow, detail.c_str());
    // A refusal the recording holds keeps its own record.
    if (error_.code == kErrorTriggerNumberOverflow && error_.detail == detail) error_.fileExists = true;
}

void CDataManager::ClearError() {
    SetError(kErrorNone, "");
}
int CDataManager::GetErrorCode() {
    return error_.code;
}
ErrorInfo* CDataManager::GetErrorInfo() {
    return &error_;
}

// The upper limit comes before the lower one, and as both have the same type, swapped arguments
// would still compile. The limits are stored as given, even when the check is turned off.
void CDataManager::SetRangeCheck(int on, std::int16_t upper, std::int16_t lower) {
    rangeCheckOn_ = on;
    rangeUpper_ = upper;
    rangeLower_ = lower;
}

// Clear calls this too, so a range chosen for one measurement does not carry over to the next.
void CDataManager::ClearReadTimeRange() {
    readTimeFrom_ = 0;
    readTimeTo_ = 0;
}
