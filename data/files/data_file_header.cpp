/*
 * Gives the data file header value semantics although it owns two buffers: a copy gets its own
 * channel array and sample block. The sizes of both come from the header itself, the array from
 * numOfChannel and the block from RowSize times dataCount, so these fields must agree with the
 * buffers before a copy is made.
 */
#include "data/files/data_file_header.h"

#include <algorithm>
#include <cstring>

DataFileHeader::DataFileHeader(const DataFileHeader& other) {
    *this = other;
}

DataFileHeader& DataFileHeader::operator=(const DataFileHeader& other) {
    // Without this the resets below would free the source's own buffers.
    if (this == &other) return *this;
    std::memcpy(id, other.id, sizeof id);
    std::memcpy(version, other.version, sizeof version);
    hardware = other.hardware;
    std::memcpy(date, other.date, sizeof date);
    std::memcpy(time, other.time, sizeof time);
    triggerNumber = other.triggerNumber;
    sequenceNumber = other.sequenceNumber;
    kind = other.kind;
    samplingRate = other.samplingRate;
    frameSize = other.frameSize;
    triggerPosition = other.triggerPosition;
    postTriggerFrames = other.postTriggerFrames;
    numOfChannel = other.numOfChannel;
    pDataChannel.reset();
    if (other.pDataChannel && other.numOfChannel > 0) {
        pDataChannel.reset(new DataChannel[static_cast<std::size_t>(other.numOfChannel)]);
        std::copy_n(other.pDataChannel.get(), other.numOfChannel, pDataChannel.get());
    }
    std::memcpy(reserved, other.reserved, sizeof reserved);
    dataCount = other.dataCount;
    pData.reset();
    // Channels of 2 and 4 bytes make a row of 6, so 100 rows copy 600 bytes. Without a channel
    // array the result is 0 and the samples are not copied.
    std::int64_t bytes = other.RowSize() * other.dataCount;
    if (other.pData && bytes > 0) {
        pData.reset(new char[static_cast<std::size_t>(bytes)]);
        std::memcpy(pData.get(), other.pData.get(), static_cast<std::size_t>(bytes));
    }
    return *this;
}

std::int64_t DataFileHeader::RowSize() const {
    std::int64_t bytes = 0;
    if (pDataChannel)
        for (std::int32_t i = 0; i < numOfChannel; ++i) bytes += pDataChannel[i].size;
    return bytes;
}

void InitDataFileHeader(DataFileHeader& header) {
    header = DataFileHeader();
}

void FreeDataChannels(DataFileHeader& header) {
    header.pDataChannel.reset();
    header.numOfChannel = 0;
}
