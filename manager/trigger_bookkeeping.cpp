// Trigger bookkeeping of CDataFileManager: the hooks around a trigger record, the channels'
// trigger waveforms, the comment file of a measurement, deleting the data files of the last
// trigger or of the whole test code, the next free trigger number and the trigger display file.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/files/data_file_list.h"
#include "data/files/record_io.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/app_services.h"
#include "manager/channel_conversion.h"
#include "manager/data_file_manager.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/mutex.h"
#include "platform/system_info.h"

namespace {

constexpr const char* kTrigDispName = "TrigDisp.txt";
constexpr const char* kDataMutexName = "dtAccessMutext";
// A reader gives up waiting for the measurement thread's block after this long.
constexpr std::uint32_t kWaveReadWaitMs = 5000;
// The once-a-second display and the read-out skip a reading rather than hold the window longer.
constexpr std::uint32_t kShownValuesWaitMs = 200;

// Without an open data mutex no measurement thread runs, and the reader may read at once.
bool MayRead(const plat::MutexLock& lock) {
    // A lock that has the mutex but does not own it means the wait ran out; the callers then
    // report failure without reading the shared data.
    return !lock.HasMutex() || lock.Owns();
}

// Deletes every listed file of the folder in order; false at the first one that stays.
bool DeleteFiles(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        char path[MAX_PATH];
        JoinPath(path, folder, name);
        // There is no way back: files deleted before the one that fails stay deleted. An empty
        // joined path counts as a failure too.
        if (path[0] == '\0' || !plat::DeleteFile(path)) return false;
    }
    return true;
}

bool ConfirmDeletion(const char* question) {
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing. A result
    // other than Yes, including a failed box, counts as No.
    return plat::MessageBox(nullptr, question, kErrorCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

}  // namespace

int CDataFileManager::OnTriggerDetected() {
    // Peak hold is reset just when the application's flag asks for it; the hook returns 0 either
    // way.
    if (appServices_ != nullptr && appServices_->GetChannelPHflag() != 0) ResetPeakHold(-1);
    return 0;
}

int CDataFileManager::OnTriggerRecordStarted() {
    // A nonzero flag skips the message as well as the clearing. Otherwise the buffers are cleared
    // first, so that they are already handled when the window gets the message.
    if (appServices_ == nullptr || appServices_->GetRtXYnotTrigClear() != 0) return 0;
    if (appServices_->GetRtXYbufFlag() != 0) ClearRtXYBuffers();
    appServices_->PostMainWindowMessage(kTriggerRecordStartedMessage, 0, 0);
    return 0;
}

// Adds converted samples from the half-open range from..to to the channel's current wave.
// wave.count is the write position, so successive blocks continue where the last one stopped until
// kTriggerWavePoints is reached; later samples are dropped.
void CDataFileManager::AppendTriggerWave(const SampleBlock* block, int channelId, int from, int to) {
    if (block == nullptr || block->count <= 0 || block->samples == nullptr) return;
    const int index = FindChanData(channelId);
    if (index < 0) return;
    ChanData& data = chanDatas_[static_cast<std::size_t>(index)];
    TriggerWave& wave = data.wave;
    if (data.keepWaves <= 0 || wave.count >= kTriggerWavePoints) return;
    const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
    if (channel == nullptr || channel->signal != 0) return;
    from = std::max(from, 0);
    // An end past the block would read beyond its samples.
    if (to < 0 || to > block->count) to = block->count;
    // Sized once to full length, so the loop can write by index without growing the vector.
    if (wave.points.size() < static_cast<std::size_t>(kTriggerWavePoints))
        wave.points.resize(kTriggerWavePoints);
    wave.count = std::max(wave.count, 0);
    const ChannelConversion conv(channel, GetChanInfo(data.chanInfoIndex), data.subType);
    for (int i = from; i < to && wave.count < kTriggerWavePoints; ++i) {
        // A raw sample goes through Count, then Input, then Value; each step takes the result of
        // the one before, so the order is fixed.
        wave.points[static_cast<std::size_t>(wave.count++)] =
            static_cast<float>(conv.Value(conv.Input(conv.Count(block->samples[i]))));
    }
}

// Empties the waves being captured but leaves the stored ones alone. The points keep full length,
// so AppendTriggerWave need not resize them.
void CDataFileManager::ClearTriggerWaves() {
    if (waveCaptureOff != 0) return;
    for (ChanData& data : chanDatas_) {
        data.wave.number = -1;
        data.wave.count = 0;
        data.wave.points.assign(kTriggerWavePoints, 0.0f);
    }
}

void CDataFileManager::StoreTriggerWaves() {
    if (waveCaptureOff != 0) return;
    for (ChanData& data : chanDatas_) {
        if (data.keepWaves <= 0) continue;
        // The record just closed still holds triggerNumber.
        data.wave.number = triggerNumber + 1;
        // Stores a copy, so the current wave can be cleared and filled again. The list runs from
        // oldest to newest.
        data.storedWaves.push_back(data.wave);
        // With keepWaves 3, the fourth wave makes the size 4 and the oldest is removed from the
        // front.
        if (static_cast<int>(data.storedWaves.size()) > data.keepWaves) {
            data.storedWaves.erase(data.storedWaves.begin());
        }
    }
}

// Hands out a copy made under the lock, so the caller can draw from it after the lock is released.
// Both a wait that ran out and an unknown channel give -1 and leave out unchanged.
int CDataFileManager::CopyStoredTriggerWaves(int channelId, std::vector<TriggerWave>& out) {
    plat::MutexLock lock(kDataMutexName, kWaveReadWaitMs);
    if (!MayRead(lock)) return -1;
    const int index = FindChanData(channelId);
    if (index >= 0) out = chanDatas_[static_cast<std::size_t>(index)].storedWaves;
    return index >= 0 ? 0 : -1;
}

// Copies the three figures under one lock so that they belong to the same moment. On false, out is
// untouched and the caller can keep showing its earlier values.
bool CDataFileManager::CopyRecordingFigures(RecordingFigures& out) {
    plat::MutexLock lock(kDataMutexName, kShownValuesWaitMs);
    if (!MayRead(lock)) return false;
    out.recordingTime = recordingTime;
    out.triggerCount = triggerCount;
    out.triggerName = currentTriggerName;
    return true;
}

int CDataFileManager::CopyMonitorLatest(MonitorLatest& out, int channelId) {
    plat::MutexLock lock(kDataMutexName, kShownValuesWaitMs);
    // The lock is tested first, so the channel list is not searched without permission to read.
    if (!MayRead(lock) || FindChanData(channelId) < 0) return -1;
    GetMonitorValue(&out.value, channelId);
    GetMonitorRms(&out.rms, channelId);
    GetMonitorDigitalWord(&out.digitalWord, channelId);
    return 0;
}

// Takes the file title from the trigger name and joins it with the data folder and the extension
// .CMT.
std::string CDataFileManager::CommentFilePath(const std::string& triggerName) const {
    char title[MAX_PATH];
    GetFileTitleOfPath(title, triggerName);
    char path[MAX_PATH];
    JoinPathExt(path, dataFolder_, title, ".CMT");
    return path;
}

int CDataFileManager::UpdateCommentFile() {
    if (appServices_ == nullptr || appServices_->GetCommentWritten() != 0) return 0;
    const std::string path = CommentFilePath(lastTriggerName);
    // A failed or refused write leaves the flag clear so that the next completed record tries
    // again.
    if (!path.empty() && FileStamp::OfFile(path) == commentStamp_ &&
        WriteTextFile(path.c_str(), appServices_->GetCommentText()) == 0) {
        appServices_->SetCommentWritten(1);
    }
    return 0;
}

// Deletes the files that share test code and trigger number with the last trigger. No data, a
// refused question and a failed deletion all return -1.
int CDataFileManager::DeleteTriggerData() {
    if (triggerCount == 0 || lastTriggerName.empty()) {
        plat::MessageBox(nullptr, "該当するデータファイルはありません", kErrorCaption, MB_OK);
        return -1;
    }
    if (!ConfirmDeletion("データを削除します。よろしいですか？")) return -1;
    char code[MAX_PATH];
    char trigger[MAX_PATH];
    // Code and number come from the last trigger's file name, not from testCode_, so they match
    // the files that were recorded.
    GetTestCodeOfDataFile(code, lastTriggerName);
    GetTriggerNoTextOfDataFile(trigger, lastTriggerName);
    // On failure the count and name stay, so the user can try again for the files that remain.
    if (!DeleteFiles(dataFolder_, ListDataFilesOfCode(dataFolder_, code, std::string(trigger)))) return -1;
    --triggerCount;
    // With the name empty, a second call stops at the first test until a new last trigger is set;
    // the trigger before it is not deleted by accident.
    lastTriggerName.clear();
    return 0;
}

int CDataFileManager::DeleteAllData() {
    if (triggerCount == 0 || lastTriggerName.empty()) {
        plat::MessageBox(nullptr, "該当するデータファイルはありません", kErrorCaption, MB_OK);
        return -1;
    }
    if (!ConfirmDeletion("全データファイルを削除します。よろしいですか？")) return -1;
    char code[MAX_PATH];
    GetTestCodeOfDataFile(code, lastTriggerName);
    // Without a trigger number the list covers the whole test code, whose files carry the code of
    // the last trigger's name.
    if (!DeleteFiles(dataFolder_, ListDataFilesOfCode(dataFolder_, code))) return -1;
    triggerCount = 0;
    lastTriggerName.clear();
    return 0;
}

// Gives one more than the highest number in use: files numbered 0, 1 and 3 give 4, so gaps are not
// filled, and an empty folder gives 0. It also sets the digit width and dataFileCount.
int CDataFileManager::FindNextTriggerNumber() {
    const std::vector<std::string> names = ListDataFilesOfCode(dataFolder_, testCode_);
    int highest = -1;
    for (const std::string& name : names) {
        const int n = GetTriggerNoOfDataFile(name);
        // Equal numbers pass as well, since several files can carry one trigger number.
        if (n >= highest) {
            // The width follows the last file, in name order, that carries the highest number.
            SetTriggerNoDigits(::GetTriggerNoDigits(name));
            highest = n;
        }
    }
    // Counts files, not triggers.
    dataFileCount = static_cast<int>(names.size());
    return highest + 1;
}

// Works like FindNextTriggerNumber but leaves dataFileCount alone and passes over two numbers.
int CDataFileManager::GetNextTriggerNumber() {
    int highest = -1;
    for (const std::string& name : ListDataFilesOfCode(dataFolder_, testCode_)) {
        const int n = GetTriggerNoOfDataFile(name);
        // Numbers 8888 and 9999 affect neither the result nor the digit width: files numbered 3
        // and 9999 give 4, where FindNextTriggerNumber gives 10000.
        if (n == 8888 || n == 9999) continue;
        if (n >= highest) {
            SetTriggerNoDigits(::GetTriggerNoDigits(name));
            highest = n;
        }
    }
    return highest + 1;
}

int CDataFileManager::WriteTrigDisp(const char* name) {
    char path[MAX_PATH];
    JoinPath(path, plat::GetSettingsFolder(), kTrigDispName);
    std::string line;
    // A null or empty name leaves the line empty, and the display file is then written with no
    // content rather than removed.
    if (name != nullptr && name[0] != '\0') {
        char full[MAX_PATH];
        JoinPath(full, dataFolder_, name);
        line = full;
    }
    // The line goes to a temporary file that replaces the old one whole, so the trigger
    // display never reads a half-written line.
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (file == nullptr) return -1;
    // The path is written without a line end. A failed write is marked before Close, so that the
    // outcome is decided there.
    if (!line.empty() && !file->Write(line.data(), line.size())) stream.MarkFailed();
    return stream.Close() ? 0 : -1;
}

int CDataFileManager::DeleteTrigDisp() {
    char path[MAX_PATH];
    JoinPath(path, plat::GetSettingsFolder(), kTrigDispName);
    return plat::DeleteFile(path) ? 0 : -1;
}

// Adjusts the bookkeeping alone; no file is deleted here. The count drops for whichever trigger is
// named, but not below 0.
void CDataFileManager::ForgetTrigger(const char* name) {
    if (triggerCount > 0) --triggerCount;
    // The name and number step back just when the forgotten trigger is the last one. For an older
    // trigger the number stays, because later ones are still in use.
    if (name != nullptr && lastTriggerName == name) {
        lastTriggerName.clear();
        if (triggerNumber > 0) --triggerNumber;
    }
    shownTriggerNumber = -1;
}

// Stores and saves the channels one after another under one data file name, built from the test
// code and trigger number before the loop. The first failure ends the run with -1, and channels
// handled before it are not undone.
int CDataFileManager::SaveImportedChannels(const std::vector<ImportedChannel>& channels, int triggerNo) {
    char name[MAX_PATH];
    BuildDataFileName(name, testCode_, triggerNo, 1, kChanKindVirtual, triggerNoDigits_);
    dataFileName_ = name;
    for (const ImportedChannel& imported : channels) {
        const std::int32_t id = imported.chanInfo.chanIndex;
        // The samples are borrowed from the import's channels, so those must stay alive and
        // unchanged during this call.
        if (StoreVirtualChannelData(&imported.chanInfo, imported.samples, imported.count, 4, 1, -1, 0,
                                    nullptr, nullptr, nullptr) == -1) {
            char channelName[MAX_PATH];
            // The error names the channel that could not be added, while a failed save below
            // carries no detail.
            SetError(kErrorVirtualChannelAdd, FormatChannelName(channelName, id));
            return -1;
        }
        if (SaveVirtualChannelData(id) == -1) {
            SetError(kErrorDataFileWrite, "");
            return -1;
        }
    }
    return 0;
}
