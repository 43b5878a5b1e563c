// Virtual channels joined to the open data (a header entry of one channel, a channel record and
// the channel data with a copy of the values), written as data files beside the recorded ones
// and removed again with their places in the display groups; and the resampled-data records
// written as resampled-data files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "manager/data_file_manager.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

// Copies a text into a fixed field, cut to fit before its terminator.
template <std::size_t N>
void CopyField(char (&to)[N], const char* from) {
    // Zeroing all N bytes first guarantees the terminator, since strncpy then writes at most N - 1
    // of them; a null source leaves the field empty.
    std::memset(to, 0, N);
    if (from == nullptr) return;
    std::strncpy(to, from, N - 1);
}

// The path of a data file of the test code in `folder`.
void DataFilePath(char* path, const std::string& folder, const std::string& testCode, int triggerNumber,
                  int sequenceNumber, int kind, int digits) {
    // Only the name and extension of the built file name are used; the directory comes from
    // `folder`.
    char name[MAX_PATH];
    BuildDataFileName(name, testCode, triggerNumber, sequenceNumber, kind, digits);
    const PathParts parts = SplitPath(name);
    JoinPathExt(path, folder, parts.name, parts.ext);
}

// Marks the slots from `from` to the end of the fixed array as free. Only `channel` is reset, so
// -1 there is what tells a free slot.
void ClearTYEntries(TYGroup& group, int from) {
    for (int i = from; i < TYGroup::kMaxChannels; ++i) group.yChan[i].channel = -1;
}

}  // namespace

// Builds the sample copy and a complete one-channel header first, then replaces the channel's
// header, channel record and data, in that order. A channel that is not there yet is simply added.
// Nothing existing is touched before the last check has passed, so a return of -1 leaves the open
// data as they were.
int CDataManager::StoreVirtualChannelData(const ChanInfo* chanInfo, const void* samples, int count, int size,
                                          int frameSize, int refChannelId, int sign,
                                          const ArithmeticInfo* arith, const char* date, const char* time) {
    if (chanInfo == nullptr) return -1;
    const std::int32_t id = chanInfo->chanIndex;
    const std::int32_t type = chanInfo->type;

    // The copy is made first: when its storage cannot be had, nothing of the channel changes.
    if (count < 0 || size <= 0 || (count > 0 && samples == nullptr)) return -1;
    ChanData data;
    // At least one float per sample, and never fewer bytes than are copied.
    if (!data.AllocateSamples(count, std::max(size, 4))) return -1;
    // The samples stay packed at `size` bytes each, even where the buffer was requested larger:
    // 1000 samples of size 2 copy 2000 bytes. SaveVirtualChannelData relies on this packing.
    if (count > 0)
        std::memcpy(data.dt.get(), samples, static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    data.type = type;
    data.chanIndex = id;
    data.subType = 0;
    // The interval is in milliseconds for a rate per second: a samplingRate of 2000 gives 0.5.
    data.deltaTime = 1000.0 / chanInfo->samplingRate;
    data.slotSize = frameSize;

    DataFileHeader header;
    // The lengths 4 and 6 include the terminators of the two texts.
    std::memcpy(header.id, "MXD", 4);
    std::memcpy(header.version, "2.00a", 6);
    header.hardware = hardware_;
    char text[MAX_PATH];
    // A null date or time falls back to that of the open data.
    CopyField(header.date, date != nullptr ? date : GetDataDateText(text));
    CopyField(header.time, time != nullptr ? time : GetDataTimeText(text));
    header.triggerNumber = GetTriggerNoOfDataFile(dataFileName_);
    // A channel stored again keeps its sequence number, which is part of its file name; a new one
    // takes its channel index. The position found here is used again for the deletion below, so no
    // header may be added or removed in between.
    const int oldHeader = FindDataFileHeaderOfChannel(id);
    header.sequenceNumber =
        oldHeader >= 0 ? GetDataFileHeader(oldHeader)->sequenceNumber : std::int32_t{GetChannelIndex(id)};
    header.kind = type;
    header.samplingRate = chanInfo->samplingRate;
    header.frameSize = frameSize;
    header.triggerPosition = 0;
    header.postTriggerFrames = 0;
    // The trigger position and post-trigger frames follow the reference channel's header; without
    // such a channel or header both stay 0.
    const int ref = FindChanData(refChannelId);
    if (ref >= 0) {
        if (const DataFileHeader* refHeader = GetDataFileHeader(GetChanData(ref)->fileIndex)) {
            header.triggerPosition = refHeader->triggerPosition;
            header.postTriggerFrames = refHeader->postTriggerFrames;
        }
    }
    header.numOfChannel = 1;
    header.dataCount = count;
    header.pDataChannel.reset(new DataChannel[1]);
    DataChannel& channel = header.pDataChannel[0];
    channel.chanIndex = id;
    channel.hardware = hardware_;
    channel.type = type;
    channel.size = size;
    channel.sign = sign;
    channel.signal = chanInfo->signal;
    channel.samplingRate = chanInfo->samplingRate;
    channel.inputConvA = chanInfo->inputConvA;
    channel.inputConvB = chanInfo->inputConvB;
    channel.subType = chanInfo->subType;
    // The conversion values and the zero point are taken over only while their flag is 0;
    // otherwise the neutral 1.0 and 0.0 are stored. A dBadjust of 0.0 is replaced by 1.0.
    channel.euConvA = chanInfo->euConvFlag == 0 ? chanInfo->euConvA : 1.0;
    channel.euConvB = chanInfo->euConvFlag == 0 ? chanInfo->euConvB : 0.0;
    channel.dBadjust = chanInfo->dBadjust == 0.0 ? 1.0 : chanInfo->dBadjust;
    channel.ZeroPointValue = chanInfo->zeroPointFlag == 0 ? chanInfo->zeroPoint : 0.0;
    if (type == kChanKindVirtual && arith != nullptr) channel.arithmeticInfo = *arith;

    if (oldHeader >= 0) DeleteDataFileHeader(oldHeader);
    AddDataFileHeader(header);

    const int oldInfo = FindChanInfo(id);
    if (oldInfo >= 0) DeleteChanInfo(oldInfo);
    AddChanInfo(*chanInfo);
    // The new record was added without regard to order, so the list is sorted back to ascending
    // channel ids.
    std::stable_sort(chanInfos_.begin(), chanInfos_.end(),
                     [](const ChanInfo& a, const ChanInfo& b) { return a.chanIndex < b.chanIndex; });

    const int oldData = FindChanData(id);
    if (oldData >= 0) DeleteChanData(oldData);
    AddChanData(data);
    std::stable_sort(chanDatas_.begin(), chanDatas_.end(), ChanDataIdLess);

    // Must come last: the deletions and sorts above shift positions, and a ChanData refers to its
    // header and channel record by position (fileIndex, chanInfoIndex).
    RelinkChannels();
    return 0;
}

// Removes a virtual channel from memory only; its file is left to WithdrawVirtualChannel. With
// data present, the type in the file's channel entry decides; the channel record's type is
// consulted only when there are no data. Any other channel is refused with
// kErrorVirtualChannelDelete, and its records and group places stay as they are.
int CDataManager::DeleteVirtualChannel(int channelId) {
    const int dataIndex = FindChanData(channelId);
    const int infoIndex = FindChanInfo(channelId);
    bool removed = false;
    if (dataIndex >= 0) {
        const ChanData& data = *GetChanData(dataIndex);
        const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
        if (channel != nullptr && channel->type == kChanKindVirtual) {
            // Both positions are read out before the deletions, because `data` and `channel` refer
            // into records that the next calls remove.
            const int fileIndex = data.fileIndex;
            const int chanInfoIndex = data.chanInfoIndex;
            DeleteDataFileHeader(fileIndex);
            DeleteChanInfo(chanInfoIndex);
            DeleteChanData(dataIndex);
            removed = true;
        }
    } else if (infoIndex >= 0 && GetChanInfo(infoIndex)->type == kChanKindVirtual) {
        DeleteChanInfo(infoIndex);
        removed = true;
    }
    if (!removed) {
        char name[MAX_PATH];
        SetError(kErrorVirtualChannelDelete, FormatChannelName(name, channelId));
        return -1;
    }
    RemoveChannelFromGroups(channelId);
    UpdateVirtualChannels();
    RelinkChannels();
    return 0;
}

// Deletes the channel's file, then the channel itself. The path has to be built first, as it needs
// the trigger number, sequence number and kind from the header that DeleteVirtualChannel removes.
// The return value is that of the removal from memory.
int CDataManager::WithdrawVirtualChannel(int channelId) {
    const int dataIndex = FindChanData(channelId);
    const ChanData* data = dataIndex >= 0 ? GetChanData(dataIndex) : nullptr;
    const DataChannel* channel =
        data != nullptr ? GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
    const DataFileHeader* entry = data != nullptr ? GetDataFileHeader(data->fileIndex) : nullptr;
    // Only a virtual channel's own file: a recorded one is never deleted here.
    if (channel != nullptr && channel->type == kChanKindVirtual && entry != nullptr) {
        char path[MAX_PATH];
        DataFilePath(path, dataFolder_, testCode_, entry->triggerNumber, entry->sequenceNumber, entry->kind,
                     triggerNoDigits_);
        if (path[0] != '\0') plat::DeleteFile(path);
    }
    return DeleteVirtualChannel(channelId);
}

// Closes the gaps in place and keeps the order of the remaining entries. Removing 7 from a T-Y
// group of 3, 7, 9 moves 9 to the second slot, sets the slots after it to -1 and makes the count
// 2.
void CDataManager::RemoveChannelFromGroups(int channelId) {
    for (int g = 0; afterInfo_.pTYGroup != nullptr && g < afterInfo_.numOfTYG; ++g) {
        TYGroup& group = afterInfo_.pTYGroup[g];
        // The stored count is clamped so that a value out of range cannot lead the loop outside
        // the fixed array.
        const int used = std::clamp(int{group.numOfYChan}, 0, TYGroup::kMaxChannels);
        int kept = 0;
        for (int i = 0; i < used; ++i) {
            if (group.yChan[i].channel == channelId) continue;
            if (kept != i) group.yChan[kept] = group.yChan[i];
            ++kept;
        }
        ClearTYEntries(group, kept);
        group.numOfYChan = kept;
    }
    for (int g = 0; afterInfo_.pXYGroup != nullptr && g < afterInfo_.numOfXYG; ++g) {
        XYGroup& group = afterInfo_.pXYGroup[g];
        const int used = std::clamp(int{group.numOfXYChan}, 0, XYGroup::kMaxChannels);
        int kept = 0;
        for (int i = 0; i < used; ++i) {
            // A pair needs both of its channels, so it goes when either axis uses the removed one.
            if (group.xChan[i].xCchannel == channelId || group.xChan[i].yCchannel == channelId) continue;
            if (kept != i) group.xChan[kept] = group.xChan[i];
            ++kept;
        }
        for (int i = kept; i < XYGroup::kMaxChannels; ++i) {
            group.xChan[i].xCchannel = -1;
            group.xChan[i].yCchannel = -1;
        }
        group.numOfXYChan = kept;
    }
}

// Lays the channel's samples out as the file's data block, lends that block to the header for
// SaveDataFile and releases it afterwards. Returns -1 for a channel without data or one that is
// not virtual.
int CDataManager::SaveVirtualChannelData(int channelId) {
    const int dataIndex = FindChanData(channelId);
    if (dataIndex < 0) return -1;
    const ChanData& data = *GetChanData(dataIndex);
    const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
    if (channel == nullptr || channel->type != kChanKindVirtual) return -1;
    DataFileHeader& entry = *GetDataFileHeader(data.fileIndex);
    const std::int64_t size = channel->size;
    const std::int64_t rows = entry.dataCount;
    // Keeps (rows + 1) * size within 64 bits, which covers both `bytes` and the extra row
    // allocated below.
    if (size <= 0 || rows < 0 || rows > std::numeric_limits<std::int64_t>::max() / size - 1) return -1;
    const std::int64_t bytes = rows * size;
    // The extra row keeps the block from being empty at 0 rows. The trailing () zeroes it, which
    // the missing rows depend on, and nothrow turns a lack of memory into -1.
    std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<std::size_t>(bytes + size)]());
    if (!block) return -1;
    // A record may hold fewer samples than its header counts (a short file was loaded): the
    // rows it lacks stay zero rather than being read from past its buffer.
    const std::int64_t held = std::min<std::int64_t>(rows, data.dtCount);
    // With 1000 rows in the header, 800 samples held and size 4, 3200 bytes are copied and the
    // last 200 rows stay zero.
    if (held > 0 && data.dt) std::memcpy(block.get(), data.dt.get(), static_cast<std::size_t>(held * size));
    entry.pData = std::move(block);
    // The result is kept so that the buffers are released whether or not the save succeeded.
    const int result = SaveDataFile(data.fileIndex);
    FreeBlockBuffers();
    return result;
}

// Stops at the first record that fails: the files written before it remain, and later records are
// not tried.
int CDataManager::SaveResampledDataFiles() {
    for (int i = 0; i < GetResampledDataCount(); ++i) {
        if (SaveResampledDataFile(i) == -1) return -1;
    }
    return 0;
}

// An index without a record returns -1 with the error left cleared; later failures record
// kErrorResampledFileWrite with the path.
int CDataManager::SaveResampledDataFile(int index) {
    ClearError();
    ResampledData* record = GetResampledData(index);
    if (record == nullptr) return -1;
    ResampledFileHeader& header = record->header;
    char path[MAX_PATH];
    DataFilePath(path, dataFolder_, testCode_, header.triggerNumber, header.sequenceNumber, header.kind,
                 triggerNoDigits_);
    const int points = record->pointCount;
    // Checked before the file is made, so that a refused record leaves no file behind.
    bool ok = path[0] != '\0' && points >= 0 && (points == 0 || (record->x && record->y));
    // Each step runs only if the one before succeeded. A record refused above has opened no
    // stream, while a failed write still reaches Close.
    ok = ok && resampledFile_->Open(path, "wb") != nullptr;
    if (ok) {
        // Set before WriteHeader, so that the header goes out with the count of the points that
        // follow it.
        header.storedCount = points;
        ok = resampledFile_->WriteHeader(header) == 0 &&
             resampledFile_->WritePoints(record->x.get(), record->y.get(), points) == points;
    }
    // The file is put in place by Close, which can fail as well.
    if (resampledFile_->stream() != nullptr && resampledFile_->Close() != 0) ok = false;
    if (!ok) {
        SetError(kErrorResampledFileWrite, path);
        return -1;
    }
    return 0;
}

// The qualified name is required: an unqualified call would call this method again.
int CDataFileManager::DeleteVirtualChannel(int channelId) {
    return CDataManager::DeleteVirtualChannel(channelId);
}
