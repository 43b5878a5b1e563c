// The monitor rings of the channel-data records: storing the acquired blocks, the read and
// range cursors, the getters of the last values and the peak hold.
#include <algorithm>

#include "data/util/number_text.h"
#include "manager/app_services.h"
#include "manager/channel_conversion.h"
#include "manager/data_file_manager.h"
#include "manager/repeated_addition.h"

namespace {

// One sample at a ring index as the cursor's value kind asks for it. A ring of words is read
// as words whatever the kind: reading it as floats would run past its end.
template <typename Cursor>
void ReadElement(const ChanData& data, bool wordRing, int index, Cursor* cursor) {
    if (cursor->valueKind == 0 && !wordRing) {
        cursor->value = data.Values()[index];
        cursor->rawWord = 0;
    } else {
        cursor->rawWord = data.Words()[index];
        cursor->value = 0.0f;
    }
    cursor->mark = data.markBits ? static_cast<std::uint8_t>(data.markBits[index] & 0xFF) : 0;
}

// `stretch` samples from ring index `at` to places n on of the caller's arrays (each may be null).
void CopyStretch(const ChanData& data, bool asValues, int at, int stretch, float* values,
                 std::uint16_t* words, std::uint8_t* marks, int n) {
    if (values) {
        if (asValues) {
            std::copy_n(data.Values() + at, stretch, values + n);
        } else {
            std::fill_n(values + n, stretch, 0.0f);
        }
    }
    if (words) {
        if (asValues) {
            std::fill_n(words + n, stretch, std::uint16_t{0});
        } else {
            std::copy_n(data.Words() + at, stretch, words + n);
        }
    }
    if (marks) {
        // Through local pointers: a byte stored through `marks` could be the mark array's own
        // pointer for all the compiler knows, and it would be read again for every sample.
        std::uint8_t* to = marks + n;
        if (const std::uint16_t* from = data.markBits ? data.markBits.get() + at : nullptr) {
            for (int j = 0; j < stretch; ++j) to[j] = static_cast<std::uint8_t>(from[j] & 0xFF);
        } else {
            std::fill_n(to, stretch, std::uint8_t{0});
        }
    }
}

// A cursor moved past `stretch` samples as reading them one by one moves it (its last sample
// already read into it).
template <typename Cursor>
void AdvanceTimes(const ChanData& data, Cursor* cursor, int stretch) {
    cursor->accumulatedTime = AddRepeatedly(cursor->accumulatedTime, data.deltaTime, stretch);
    cursor->sampleTime =
        stretch == 1 ? cursor->countTime : static_cast<double>(cursor->count + stretch - 1) * data.deltaTime;
    cursor->count += stretch;
    cursor->countTime = static_cast<double>(cursor->count) * data.deltaTime;
}

void Advance(ChanData& data) {
    ++data.writeIndex;
    data.writeTime += data.deltaTime;
    ++data.sampleCount;
    data.latestTime = static_cast<double>(data.sampleCount) * data.deltaTime;
    if (data.writeIndex >= data.dtCount) {
        data.writeIndex = 0;
        data.wrapped = 1;
    }
}

void HoldPeak(ChanData& data) {
    if (data.peakValid == 0) {
        data.peakMaxInput = data.peakMinInput = data.lastInputValue;
        data.peakMaxValue = data.peakMinValue = data.lastValue;
        data.peakValid = 1;
        return;
    }
    if (data.lastInputValue >= data.peakMaxInput) data.peakMaxInput = data.lastInputValue;
    if (data.lastInputValue <= data.peakMinInput) data.peakMinInput = data.lastInputValue;
    if (data.lastValue >= data.peakMaxValue) data.peakMaxValue = data.lastValue;
    if (data.lastValue <= data.peakMinValue) data.peakMinValue = data.lastValue;
}

// Positions a range cursor so that it ends at (endIndex, endTime) and starts at its start time.
int SeekRange(const ChanData& data, bool wordRing, MonitorRangeCursor* range, int endIndex, double endTime) {
    const int n = std::max(0, RoundToInt((endTime - range->startTime) / data.deltaTime));
    long long start = static_cast<long long>(endIndex) - n;
    range->wrapped = 0;
    if (start < 0) {
        if (data.wrapped == 0) return -1;
        // More than a whole ring back lies before the oldest kept sample; the index would
        // otherwise land on a newer sample and label it with the start time.
        if (n > data.dtCount) return -1;
        start += data.dtCount;
        range->wrapped = 1;
    }
    const int s = static_cast<int>(start);
    ReadElement(data, wordRing, s, range);
    range->sampleTime = range->startTime;
    range->startIndex = s;
    range->currentIndex = s + 1;
    range->endIndex = endIndex;
    range->accumulatedTime = range->startTime + data.deltaTime;
    range->count = RoundToInt64(range->startTime / data.deltaTime) + 1;
    range->countTime = static_cast<double>(range->count) * data.deltaTime;
    return 0;
}

}  // namespace

bool CDataFileManager::IsWordRing(const ChanData& data) {
    const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
    return !channel || channel->signal != 0;
}

int CDataFileManager::PrepareMonitor(int /*startFlag*/) {
    CAppServices* app = GetAppServices();
    if (app && app->GetRtXYbufFlag() != 0) CreateRtXYBuffers();
    CreateRealtimeSpectra();
    if (app) app->SetCommentWritten(0);
    return 0;
}

int CDataFileManager::ReleaseMonitor() {
    CAppServices* app = GetAppServices();
    if (app && app->GetRtXYbufFlag() != 0) DeleteRtXYBuffers();
    DeleteRealtimeSpectra();
    return 0;
}

void CDataFileManager::PutMonitorSamples(const SampleBlock* block, int channelId) {
    if (!block || block->count <= 0 || !block->samples) return;
    const int k = FindChanData(channelId);
    if (k < 0) return;
    ChanData& data = *GetChanData(k);
    if (!data.dt || data.dtCount <= 0) return;
    const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
    if (!channel) return;
    const std::uint16_t* words = block->samples;
    const int n = block->count;

    if (channel->signal != 0) {
        std::uint16_t* ring = data.Words();
        for (int i = 0; i < n; ++i) {
            ring[data.writeIndex] = words[i];
            data.lastRawWord = data.lastDigitalWord = words[i];
            Advance(data);
        }
        return;
    }

    const ChannelConversion conv(channel, GetChanInfo(data.chanInfoIndex), data.subType);
    float* ring = data.Values();
    const bool hold = channelPHFlag_ != 0;
    // blockValues holds dtCount + 1 values; a longer block goes to the running RMS in parts.
    const int blockRoom = data.blockValues ? data.dtCount + 1 : 0;
    data.blockCount = 0;
    for (int i = 0; i < n; ++i) {
        const std::int16_t count = conv.Count(words[i]);
        const double input = conv.Input(count);
        const float value = static_cast<float>(conv.Value(input));
        ring[data.writeIndex] = value;
        if (data.markBits) data.markBits[data.writeIndex] = (conv.markerBit && (words[i] & 1u)) ? 1 : 0;
        data.lastInputValue = static_cast<float>(input);
        data.lastValue = value;
        if (blockRoom > 0) {
            if (data.blockCount == blockRoom) {
                data.rms.Push(data.blockValues.get(), data.blockCount);
                data.blockCount = 0;
            }
            data.blockValues[data.blockCount++] = value;
        }
        Advance(data);
        if (hold) HoldPeak(data);
    }
    if (data.blockCount > 0) data.rms.Push(data.blockValues.get(), data.blockCount);
}

int CDataFileManager::GetMonitorNewCount(const MonitorReadCursor* cursor) {
    if (!cursor) return 0;
    const int k = FindChanData(cursor->channelId);
    if (k < 0) return 0;
    const ChanData& data = *GetChanData(k);
    if (data.writeIndex >= cursor->index) return data.writeIndex - cursor->index;
    return data.dtCount - cursor->index + data.writeIndex;
}

int CDataFileManager::ReadMonitorSample(MonitorReadCursor* cursor) {
    return ReadMonitorSamples(cursor, nullptr, nullptr, nullptr, 1) == 1 ? 0 : -1;
}

int CDataFileManager::ReadMonitorSamples(MonitorReadCursor* cursor, float* values, std::uint16_t* words,
                                         std::uint8_t* marks, int max) {
    if (!cursor) return -1;
    const int k = FindChanData(cursor->channelId);
    if (k < 0) return -1;
    const ChanData& data = *GetChanData(k);
    if (!data.dt || cursor->index < 0) return -1;
    const bool wordRing = IsWordRing(data);
    const bool asValues = cursor->valueKind == 0 && !wordRing;
    int n = 0;
    // The live display reads every new sample of every channel under the data mutex: runs up
    // to the write position or the ring's end are copied as one stretch.
    while (n < max) {
        if (data.wrapped == 0) {
            if (data.writeIndex <= cursor->index) break;
        } else if (cursor->index >= data.dtCount) {
            cursor->index = 0;
        }
        // Copies: the cursor is packed, and std::min takes references.
        const int at = cursor->index, write = data.writeIndex, size = data.dtCount;
        const int stop = data.wrapped == 0 ? std::min(write, size) : size;
        const int stretch = std::min(max - n, stop - at);
        if (stretch <= 0) break;
        CopyStretch(data, asValues, at, stretch, values, words, marks, n);
        ReadElement(data, wordRing, at + stretch - 1, cursor);
        AdvanceTimes(data, cursor, stretch);
        cursor->index = at + stretch;
        n += stretch;
    }
    return n > 0 || max <= 0 ? n : -1;
}

int CDataFileManager::SeekMonitorLatest(MonitorRangeCursor* range) {
    if (!range) return -1;
    const int k = FindChanData(range->channelId);
    if (k < 0) return -1;
    const ChanData& data = *GetChanData(k);
    if (!data.dt) return -1;
    return SeekRange(data, IsWordRing(data), range, data.writeIndex, data.latestTime);
}

int CDataFileManager::SeekMonitorBack(MonitorRangeCursor* range, const MonitorReadCursor* reader) {
    if (!range || !reader) return -1;
    const int k = FindChanData(range->channelId);
    if (k < 0) return -1;
    const ChanData& data = *GetChanData(k);
    if (!data.dt || reader->index < 0 || reader->index > data.dtCount) return -1;
    return SeekRange(data, IsWordRing(data), range, reader->index, reader->countTime);
}

int CDataFileManager::ReadMonitorRange(MonitorRangeCursor* range) {
    return ReadMonitorRangeSamples(range, nullptr, nullptr, nullptr, 1) == 1 ? 0 : -1;
}

int CDataFileManager::ReadMonitorRangeSamples(MonitorRangeCursor* range, float* values, std::uint16_t* words,
                                              std::uint8_t* marks, int max) {
    if (!range) return -1;
    const int k = FindChanData(range->channelId);
    if (k < 0) return -1;
    const ChanData& data = *GetChanData(k);
    if (!data.dt) return -1;
    const bool wordRing = IsWordRing(data);
    const bool asValues = range->valueKind == 0 && !wordRing;
    int n = 0;
    // The live redraw reads whole windows of every channel under the data mutex: the samples
    // up to the range's end or the ring's end are copied as one stretch, and the cursor is left
    // as reading them one by one leaves it.
    while (n < max) {
        if (range->wrapped == 0) {
            if (range->currentIndex >= range->endIndex) break;
        } else if (range->currentIndex >= data.dtCount) {
            range->currentIndex = 0;
            range->wrapped = 0;
        }
        const int at = range->currentIndex;
        if (at < 0 || at >= data.dtCount) break;
        // Copies: the cursor is packed, and std::min takes references.
        const int end = range->wrapped == 0 ? int{range->endIndex} : int{data.dtCount}, size = data.dtCount;
        const int stop = std::min(end, size);
        const int stretch = std::min(max - n, stop - at);
        if (stretch <= 0) break;
        CopyStretch(data, asValues, at, stretch, values, words, marks, n);
        ReadElement(data, wordRing, at + stretch - 1, range);
        AdvanceTimes(data, range, stretch);
        range->currentIndex = at + stretch;
        n += stretch;
    }
    return n > 0 || max <= 0 ? n : -1;
}

namespace {

// The getters: the field of the channel's record, or -1 with the out value untouched.
template <typename T, typename Field>
int GetField(CDataFileManager& dm, T* out, int channelId, Field field) {
    const int k = dm.FindChanData(channelId);
    if (k < 0 || !out) return -1;
    *out = field(*dm.GetChanData(k));
    return 0;
}

}  // namespace

int CDataFileManager::GetMonitorTime(double* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.writeTime; });
}
int CDataFileManager::GetMonitorWriteIndex(int* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.writeIndex; });
}
int CDataFileManager::GetMonitorLatestTime(double* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.latestTime; });
}
int CDataFileManager::GetMonitorSampleCount(std::int64_t* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.sampleCount; });
}
int CDataFileManager::GetMonitorInputValue(float* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.lastInputValue; });
}
int CDataFileManager::GetMonitorValue(float* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.lastValue; });
}
int CDataFileManager::GetMonitorRawWord(std::uint16_t* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.lastRawWord; });
}
int CDataFileManager::GetMonitorDigitalWord(std::uint16_t* out, int channelId) {
    return GetField(*this, out, channelId, [](const ChanData& d) { return d.lastDigitalWord; });
}
int CDataFileManager::GetMonitorRms(float* out, int channelId) {
    return GetField(*this, out, channelId,
                    [](const ChanData& d) { return static_cast<float>(d.rms.GetRms()); });
}

void CDataFileManager::ResetPeakHold(int channelId) {
    auto reset = [](ChanData& d) {
        d.peakMaxInput = d.peakMinInput = 0.0f;
        d.peakMaxValue = d.peakMinValue = 0.0f;
        d.peakValid = 0;
    };
    if (channelId < 0) {
        for (int i = 0, n = GetChanDataCount(); i < n; ++i) reset(*GetChanData(i));
        return;
    }
    const int k = FindChanData(channelId);
    if (k >= 0) reset(*GetChanData(k));
}
