// A data file of trigger 12 of a test code, written with the program's own writer: the channels
// given, each with samples of `sampleSize` bytes, four rows (the second channel carries marker
// bits). The seeds of the open target and the target itself use it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/data_file_header.h"

namespace mvxfuzz {

inline bool WriteTriggerFile(const std::string& path, int kind, int sequence,
                             const std::vector<std::int32_t>& ids, int sampleSize) {
    DataFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    h.hardware = 1;
    h.triggerNumber = 12;
    h.sequenceNumber = sequence;
    h.kind = kind;
    h.samplingRate = 1000.0;
    h.frameSize = 1;
    h.numOfChannel = static_cast<std::int32_t>(ids.size());
    h.pDataChannel.reset(new DataChannel[ids.size()]);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        h.pDataChannel[k].chanIndex = ids[k];
        h.pDataChannel[k].size = sampleSize;
        h.pDataChannel[k].samplingRate = 1000.0;
        h.pDataChannel[k].subType = k == 1 ? 1 : 0;  // a channel with marker bits
    }
    h.dataCount = 4;
    std::vector<char> rows(static_cast<std::size_t>(h.RowSize() * h.dataCount), '\x23');
    CDataFile file;
    return file.Open(path.c_str(), "wb") != nullptr && file.WriteHeader(h) == 0 &&
           file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size())) ==
               static_cast<std::int64_t>(rows.size()) &&
           file.Close() == 0;
}

}  // namespace mvxfuzz
