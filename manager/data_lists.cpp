// The data manager's lists of data-file headers, channel data and resampled data.
#include <cstring>
#include <new>
#include <utility>

#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "manager/data_manager.h"
#include "manager/list_access.h"
#include "platform/page_advice.h"

namespace {

// Copies a text field up to its first zero byte; the rest of the target stays zero.
template <std::size_t N>
void CopyTerminated(char (&to)[N], const char (&from)[N]) {
    std::memset(to, 0, N);
    for (std::size_t i = 0; i < N && from[i] != '\0'; ++i) to[i] = from[i];
}

// Needed beside the char version because arrays of char and of unsigned char are different types.
// A field used to its last byte ends up without a zero, so readers of either kind must bound
// themselves by the field size.
template <std::size_t N>
void CopyTerminated(unsigned char (&to)[N], const unsigned char (&from)[N]) {
    std::memset(to, 0, N);
    for (std::size_t i = 0; i < N && from[i] != 0; ++i) to[i] = from[i];
}

}  // namespace

// ---- data-file headers ----

int CDataManager::GetDataFileHeaderCount() {
    return static_cast<int>(dataFileHeaders_.size());
}

// Callers test the result for null, as GetDataChannel does, so a bad index from a channel record
// ends there.
DataFileHeader* CDataManager::GetDataFileHeader(int index) {
    return dmlist::At(dataFileHeaders_, index);
}

// Checks both indices, so the caller gets null for a missing header, for a header without
// channels, or for a channel index outside 0 to numOfChannel - 1. The channel belongs to its
// header and goes with it.
DataChannel* CDataManager::GetDataChannel(int headerIndex, int channelIndex) {
    DataFileHeader* header = GetDataFileHeader(headerIndex);
    if (header == nullptr || !header->pDataChannel || channelIndex < 0 ||
        channelIndex >= header->numOfChannel) {
        return nullptr;
    }
    return &header->pDataChannel[channelIndex];
}

// Builds a fresh record field by field. The channel array is duplicated, but pData is moved, so
// afterwards the caller still has its texts and channels while the data block belongs to the list.
int CDataManager::AddDataFileHeader(DataFileHeader& header) {
    DataFileHeader copy;
    CopyTerminated(copy.id, header.id);
    CopyTerminated(copy.version, header.version);
    copy.hardware = header.hardware;
    CopyTerminated(copy.date, header.date);
    CopyTerminated(copy.time, header.time);
    copy.triggerNumber = header.triggerNumber;
    copy.sequenceNumber = header.sequenceNumber;
    copy.kind = header.kind;
    copy.samplingRate = header.samplingRate;
    copy.frameSize = header.frameSize;
    copy.triggerPosition = header.triggerPosition;
    copy.postTriggerFrames = header.postTriggerFrames;
    // The count stays zero until the array exists. A header that claims 4 channels but has no
    // array is stored with 0, so loops over numOfChannel do not run into a null pointer.
    copy.numOfChannel = 0;
    if (header.pDataChannel && header.numOfChannel > 0) {
        copy.pDataChannel.reset(new DataChannel[static_cast<std::size_t>(header.numOfChannel)]);
        // A byte copy works only while DataChannel owns no memory of its own; a member that did
        // would end up shared by both arrays.
        std::memcpy(static_cast<void*>(copy.pDataChannel.get()), header.pDataChannel.get(),
                    sizeof(DataChannel) * static_cast<std::size_t>(header.numOfChannel));
        copy.numOfChannel = header.numOfChannel;
    }
    CopyTerminated(copy.reserved, header.reserved);
    copy.dataCount = header.dataCount;
    copy.pData = std::move(header.pData);
    dataFileHeaders_.push_back(std::move(copy));
    return 0;
}

int CDataManager::DeleteDataFileHeader(int index) {
    return dmlist::EraseAt(dataFileHeaders_, index);
}

// The unread names and the short-file record go with the headers, so neither outlives the load it
// came from.
void CDataManager::ClearDataFileHeaders() {
    dataFileHeaders_.clear();
    shortDataFile_ = {};
    unreadResampledFiles_.clear();
}

// Hands the names over and empties the member in one step, so a second call returns nothing until
// new names are recorded.
std::vector<std::string> CDataManager::TakeUnreadResampledFiles() {
    return std::exchange(unreadResampledFiles_, {});
}

// Drops just the data blocks. Headers and channel arrays stay, so channel searches and sampling
// rates still work afterwards.
void CDataManager::FreeBlockBuffers() {
    for (DataFileHeader& header : dataFileHeaders_) header.pData.reset();
}

// Searches headers in list order and takes the first match, so a later duplicate of the channel
// stays hidden. Returns 0 when found; on -1 the outputs are left as they were. Either output
// pointer may be null.
int CDataManager::FindDataChannel(int* headerIndex, int* channelIndex, int channelId) {
    for (std::size_t h = 0; h < dataFileHeaders_.size(); ++h) {
        const DataFileHeader& header = dataFileHeaders_[h];
        if (!header.pDataChannel) continue;
        for (int c = 0; c < header.numOfChannel; ++c) {
            if (header.pDataChannel[c].chanIndex == channelId) {
                if (headerIndex != nullptr) *headerIndex = static_cast<int>(h);
                if (channelIndex != nullptr) *channelIndex = c;
                return 0;
            }
        }
    }
    return -1;
}

// Here 0 means the first header, whereas 0 from FindDataChannel means success.
int CDataManager::FindDataFileHeaderOfChannel(int channelId) {
    int headerIndex = -1;
    int channelIndex = -1;
    return FindDataChannel(&headerIndex, &channelIndex, channelId) == 0 ? headerIndex : -1;
}

// ---- channel data ----

int CDataManager::GetChanDataCount() {
    return static_cast<int>(chanDatas_.size());
}

ChanData* CDataManager::GetChanData(int index) {
    return dmlist::At(chanDatas_, index);
}

// The whole record is moved into the list, then three members are copied back from the stored
// element because the move may have emptied them.
int CDataManager::AddChanData(ChanData& data) {
    chanDatas_.push_back(std::move(data));
    // The caller keeps its own lists; only the buffers went over to the list.
    const ChanData& added = chanDatas_.back();
    data.storedWaves = added.storedWaves;
    data.spectrumIndices = added.spectrumIndices;
    data.wave = added.wave;
    return 0;
}

int CDataManager::DeleteChanData(int index) {
    return dmlist::EraseAt(chanDatas_, index);
}

void CDataManager::ClearChanData() {
    chanDatas_.clear();
    spareSamples_.Release();
}

// Gives FreeBuffers the spare store to work with, unlike FreeChanDataBuffers. ClearChanData
// releases that store.
void CDataManager::KeepSamplesForNextLoad(std::vector<ChanData>& records, bool reclaimable) {
    for (ChanData& data : records) data.FreeBuffers(&spareSamples_, reclaimable);
}

void CDataManager::FreeChanDataBuffers() {
    for (ChanData& data : chanDatas_) {
        data.FreeBuffers();
        // Reset together with the buffers, so that the record does not announce data it no longer
        // holds.
        data.dtCount = 0;
    }
}

int CDataManager::FindChanData(int channelId) {
    return dmlist::FindFirst(chanDatas_, channelId, [](const ChanData& d) { return d.chanIndex; });
}

// ---- resampled data ----

int CDataManager::GetResampledDataCount() {
    return static_cast<int>(resampledDatas_.size());
}

ResampledData* CDataManager::GetResampledData(int index) {
    return dmlist::At(resampledDatas_, index);
}

// Copies the points, so the caller keeps its arrays. Two numbers are in play: the record's own
// resultId comes from chan.resampChannel, while the resultId argument only yields the header's
// sequence number and kind.
int CDataManager::AddResampledPoints(const double* x, const float* y, int n, int resultId,
                                     const RotationPulseInfo& pulse, const ResampledChanInfo& chan,
                                     const ResampledChanDesc& desc) {
    // Must happen before the casts to size_t below, where -1 would become a huge size.
    if (n < 0) n = 0;
    ResampledData data;
    data.resultId = chan.resampChannel;
    // The lengths include the closing zero: 3 + 1 bytes here, 5 + 1 for the version.
    std::memcpy(data.header.id, "MXD", 4);
    std::memcpy(data.header.version, "2.00a", 6);
    data.header.hardware = hardware_;
    data.header.triggerNumber = GetTriggerNoOfDataFile(dataFileName_);
    data.header.sequenceNumber = GetChannelIndex(resultId);
    data.header.kind = GetChannelKind(resultId);
    data.header.pulse = pulse;
    data.header.resampledChan = chan;
    data.header.desc = desc;
    data.header.storedCount = n;
    data.pointCount = n;
    // One spare element each, as every sample array of the program has; the copy writes the
    // others, so only the spare is cleared.
    data.x.reset(new double[static_cast<std::size_t>(n) + 1]);
    data.y.reset(new float[static_cast<std::size_t>(n) + 1]);
    plat::AdviseWholeUse(data.x.get(), sizeof(double) * (static_cast<std::size_t>(n) + 1));
    plat::AdviseWholeUse(data.y.get(), sizeof(float) * (static_cast<std::size_t>(n) + 1));
    // With n = 3 the arrays have four elements and index 3 is the spare. With n = 0 the spare is
    // the one element, so both arrays still exist.
    data.x[n] = 0.0;
    data.y[n] = 0.0f;
    // With no points x and y may be null, which memcpy does not allow even for a size of zero.
    if (n > 0) {
        std::memcpy(data.x.get(), x, sizeof(double) * static_cast<std::size_t>(n));
        std::memcpy(data.y.get(), y, sizeof(float) * static_cast<std::size_t>(n));
    }
    resampledDatas_.push_back(std::move(data));
    return 0;
}

// Unlike AddResampledPoints this moves x and y out of the caller's record; the rest is copied. The
// counts are taken as given, so they must already match the arrays.
int CDataManager::AddResampledData(ResampledData& data) {
    ResampledData copy;
    copy.resultId = data.resultId;
    CopyTerminated(copy.header.id, data.header.id);
    CopyTerminated(copy.header.version, data.header.version);
    copy.header.hardware = data.header.hardware;
    copy.header.triggerNumber = data.header.triggerNumber;
    copy.header.sequenceNumber = data.header.sequenceNumber;
    copy.header.kind = data.header.kind;
    copy.header.pulse = data.header.pulse;
    copy.header.resampledChan = data.header.resampledChan;
    copy.header.desc = data.header.desc;
    CopyTerminated(copy.header.reserved, data.header.reserved);
    copy.header.storedCount = data.header.storedCount;
    copy.pointCount = data.pointCount;
    copy.x = std::move(data.x);
    copy.y = std::move(data.y);
    copy.pulseIndex = data.pulseIndex;
    copy.resampledChanIndex = data.resampledChanIndex;
    copy.pulseChanInfoIndex = data.pulseChanInfoIndex;
    copy.sourceChanInfoIndex = data.sourceChanInfoIndex;
    resampledDatas_.push_back(std::move(copy));
    return 0;
}

int CDataManager::DeleteResampledData(int index) {
    return dmlist::EraseAt(resampledDatas_, index);
}

void CDataManager::ClearResampledData() {
    resampledDatas_.clear();
}

// Matches the record's resultId, which AddResampledPoints fills from resampChannel, so search with
// that number.
int CDataManager::FindResampledData(int channelId) {
    return dmlist::FindFirst(resampledDatas_, channelId, [](const ResampledData& d) { return d.resultId; });
}
