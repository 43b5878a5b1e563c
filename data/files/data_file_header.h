// In-memory records of data files (".MXD") and resampled-data files (".MXR").
//
// DataChannel, ResampledChanDesc and ResampledFileHeader are packed images of their stored
// form. DataFileHeader holds the header fields of a data file in file order plus the owned
// channel array and sample block; ResampledData one resampled-data file with its points.
// Plain values owned by their holder (a data manager or a recording); one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/files/channel_records.h"

#pragma pack(push, 1)

// One channel of a data file; the defaults are those a reader puts into a fresh record.
struct DataChannel {
    std::int32_t chanIndex = 0;  // channel id (kind << 16 | index)
    std::int32_t hardware = 0;
    char modelName[51] = {};
    std::int32_t type = 0;
    std::int32_t size = 2;  // bytes per sample: 2 raw counts, 4 float values
    std::int32_t sign = 0;
    std::int32_t signal = 0;  // 0 analog, otherwise digital bits
    double samplingRate = 1.0;
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    double euConvA = 1.0;
    double euConvB = 0.0;
    double dBadjust = 1.0;
    double ZeroPointValue = 0.0;
    ArithmeticInfo arithmeticInfo;
    std::int32_t subType = 0;  // 1: bit 0 of every count is a marker
    BYTE reserved[124] = {};
};
static_assert(sizeof(DataChannel) == 585);
static_assert(offsetof(DataChannel, modelName) == 8 && offsetof(DataChannel, type) == 59 &&
              offsetof(DataChannel, size) == 63 && offsetof(DataChannel, signal) == 71 &&
              offsetof(DataChannel, samplingRate) == 75 && offsetof(DataChannel, ZeroPointValue) == 123 &&
              offsetof(DataChannel, arithmeticInfo) == 131 && offsetof(DataChannel, subType) == 457 &&
              offsetof(DataChannel, reserved) == 461);

// Description of the result channel of a resampled-data file.
struct ResampledChanDesc {
    double samplingRate = 0.0;
    char name[61] = {};
    char subName[61] = {};
    char unit[31] = {};
    std::int32_t decimalPoint = 3;
    double dBadjust = 1.0;
    BYTE reserved[128] = {};
};
static_assert(sizeof(ResampledChanDesc) == 301);
static_assert(offsetof(ResampledChanDesc, unit) == 130 && offsetof(ResampledChanDesc, decimalPoint) == 161 &&
              offsetof(ResampledChanDesc, dBadjust) == 165 && offsetof(ResampledChanDesc, reserved) == 173);

// The fixed part of a resampled-data file, storedCount last (in the file the block chain stands
// between the reserved bytes and storedCount).
struct ResampledFileHeader {
    char id[4] = {};
    char version[7] = {};
    std::int32_t hardware = 0;
    std::int32_t triggerNumber = 0;
    std::int32_t sequenceNumber = 0;  // index part of the result channel id
    std::int32_t kind = 0;            // kind part of the result channel id
    RotationPulseInfo pulse;
    ResampledChanInfo resampledChan;
    ResampledChanDesc desc;
    BYTE reserved[723] = {};
    std::int32_t storedCount = 0;
};
static_assert(sizeof(ResampledFileHeader) == 1171);
static_assert(offsetof(ResampledFileHeader, hardware) == 11 && offsetof(ResampledFileHeader, kind) == 23 &&
              offsetof(ResampledFileHeader, pulse) == 27 &&
              offsetof(ResampledFileHeader, resampledChan) == 95 &&
              offsetof(ResampledFileHeader, desc) == 143 && offsetof(ResampledFileHeader, reserved) == 444 &&
              offsetof(ResampledFileHeader, storedCount) == 1167);

#pragma pack(pop)

// Header of a data file with its channels and, once loaded, its sample rows. Copies are deep.
struct DataFileHeader {
    char id[4] = {};
    char version[7] = {};
    std::int32_t hardware = 0;
    char date[11] = "0000/00/00";
    char time[9] = "00:00:00";
    std::int32_t triggerNumber = 0;
    std::int32_t sequenceNumber = 0;
    std::int32_t kind = 0;  // 0 measured, 1 virtual, 4 output, 7 further kind
    double samplingRate = 1.0;
    std::int32_t frameSize = 0;
    std::int32_t triggerPosition = -1;
    std::int32_t postTriggerFrames = -1;
    std::int32_t numOfChannel = 0;
    std::unique_ptr<DataChannel[]> pDataChannel;  // numOfChannel records, or none
    BYTE reserved[1012] = {};
    std::int32_t dataCount = 0;
    std::unique_ptr<char[]> pData;  // dataCount rows of RowSize() bytes, or none

    DataFileHeader() = default;
    DataFileHeader(const DataFileHeader& other);
    DataFileHeader& operator=(const DataFileHeader& other);
    DataFileHeader(DataFileHeader&&) noexcept = default;
    DataFileHeader& operator=(DataFileHeader&&) noexcept = default;

    // Bytes of one sample row: the sum of the channels' size fields (0 without channels).
    std::int64_t RowSize() const;
};

// Resets every field to its default, freeing the channel array and the samples.
void InitDataFileHeader(DataFileHeader& header);
// Frees the channel array; numOfChannel becomes 0.
void FreeDataChannels(DataFileHeader& header);

// One resampled-data file in memory.
struct ResampledData {
    std::int32_t resultId = -1;  // copy of header.resampledChan's first field
    ResampledFileHeader header;
    std::int32_t pointCount = 0;
    std::unique_ptr<double[]> x;
    std::unique_ptr<float[]> y;  // stored and returned as their 4 bytes
    // Links into the data manager's lists; -1 until linked.
    std::int32_t pulseIndex = -1;
    std::int32_t resampledChanIndex = -1;
    std::int32_t pulseChanInfoIndex = -1;
    std::int32_t sourceChanInfoIndex = -1;
};
