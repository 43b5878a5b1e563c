// Recorded data for the opening and loading tests: data files written with the program's own
// data-file writer, and a data manager whose test condition comes from the test instead of a
// condition file, so that each test states the channels it needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/record_file.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "manager/lx_data_manager.h"

namespace mvxtest {

constexpr int Ch(int n) {
    return n;
}  // measured channel id
constexpr int Vc(int n) {
    return (1 << 16) | n;
}  // virtual channel id

struct ColumnSpec {
    int id = Ch(1);
    int signal = 0;
    int subType = 0;
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    int size = 2;
};

// A data-file header of `specs`; rows are added by the caller.
inline DataFileHeader MakeDataHeader(int kind, int triggerNumber, int sequenceNumber, double rate,
                                     int frameSize, const std::vector<ColumnSpec>& specs, int rows) {
    DataFileHeader header;
    std::memcpy(header.id, "MXD", 4);
    std::memcpy(header.date, "2026/12/15", 11);
    std::memcpy(header.time, "10:20:30", 9);
    header.triggerNumber = triggerNumber;
    header.sequenceNumber = sequenceNumber;
    header.kind = kind;
    header.samplingRate = rate;
    header.frameSize = frameSize;
    header.triggerPosition = -1;
    header.postTriggerFrames = -1;
    header.numOfChannel = static_cast<std::int32_t>(specs.size());
    header.pDataChannel.reset(new DataChannel[specs.size()]);
    for (std::size_t k = 0; k < specs.size(); ++k) {
        DataChannel& channel = header.pDataChannel[k];
        channel.chanIndex = specs[k].id;
        channel.signal = specs[k].signal;
        channel.subType = specs[k].subType;
        channel.inputConvA = specs[k].inputConvA;
        channel.inputConvB = specs[k].inputConvB;
        channel.size = specs[k].size;
        channel.samplingRate = rate;
    }
    header.dataCount = rows;
    return header;
}

// Writes header and rows (raw bytes, rows x row width) with the data-file writer.
inline void WriteDataFile(const std::string& path, DataFileHeader& header, const std::string& rowBytes) {
    CDataFile file;
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr) << path;
    ASSERT_EQ(file.WriteHeader(header), 0);
    if (!rowBytes.empty()) {
        ASSERT_EQ(file.WriteData(rowBytes.data(), static_cast<std::int64_t>(rowBytes.size())),
                  static_cast<std::int64_t>(rowBytes.size()));
    }
    ASSERT_EQ(file.Close(), 0);
}

// Rows of 16-bit counts, one vector per row.
inline std::string CountRows(const std::vector<std::vector<std::int16_t>>& rows) {
    std::string bytes;
    for (const auto& row : rows) bytes.append(reinterpret_cast<const char*>(row.data()), row.size() * 2);
    return bytes;
}

// A measured-kind file of `columns` whose count at (row r, column k) is r * 10 + k.
inline void WriteCountFile(const std::string& path, int triggerNumber, int sequenceNumber, double rate,
                           int rows, const std::vector<ColumnSpec>& columns, int frameSize = 1) {
    DataFileHeader header = MakeDataHeader(0, triggerNumber, sequenceNumber, rate, frameSize, columns, rows);
    std::vector<std::vector<std::int16_t>> values(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (std::size_t k = 0; k < columns.size(); ++k)
            values[r].push_back(static_cast<std::int16_t>(r * 10 + static_cast<int>(k)));
    WriteDataFile(path, header, CountRows(values));
}

// A virtual-kind file of float values.
inline void WriteValueFile(const std::string& path, int triggerNumber, int sequenceNumber, double rate,
                           const std::vector<int>& ids, const std::vector<std::vector<float>>& rows) {
    std::vector<ColumnSpec> specs;
    for (int id : ids) specs.push_back({id, 0, 0, 1.0, 0.0, 4});
    DataFileHeader header =
        MakeDataHeader(1, triggerNumber, sequenceNumber, rate, 1, specs, static_cast<int>(rows.size()));
    std::string bytes;
    for (const auto& row : rows) bytes.append(reinterpret_cast<const char*>(row.data()), row.size() * 4);
    WriteDataFile(path, header, bytes);
}

inline ChanInfo MakeChanInfo(int id, double rate = 1000.0) {
    ChanInfo info;
    InitChanInfo(info);
    info.chanIndex = id;
    info.type = id >> 16;
    info.validFlag = 0;
    info.samplingRate = rate;
    return info;
}

// A data manager whose ReadCondition takes the condition given by the test (and fails when
// told to), recording the names it was asked for.
class OpenProbe : public CLxDataManager {
public:
    std::vector<ChanInfo> measured;
    std::vector<ChanInfo> virtuals;
    std::vector<RotationPulseInfo> pulses;
    std::vector<ResampledChanInfo> resampled;
    bool conditionMissing = false;
    std::vector<std::string> calls;
    std::string dateText = "2026/12/15";
    std::string timeText = "10:20:30";

    int ReadCondition(const char* name) override {
        calls.push_back(std::string("condition ") + name);
        ClearChanInfo();
        if (conditionMissing) {
            SetError(kErrorConditionRead, name);
            SetStateFlags(0);
            return -1;
        }
        ResetConditionRecords();
        ReplaceMeasChannels(measCond_, measured.data(), Count(measured));
        ReplaceVirtualChannels(afterInfo_, virtuals.data(), Count(virtuals));
        ReplaceRotationPulses(afterInfo_, pulses.data(), Count(pulses));
        ReplaceResampledChans(afterInfo_, resampled.data(), Count(resampled));
        for (const ChanInfo& info : measured) AddChanInfo(info);
        for (const ChanInfo& info : virtuals) AddChanInfo(info);
        testCode_ = SplitPath(name).name;
        condFileName_ = name;
        SetStateBit(kStateConditionOpen);
        return 0;
    }
    int ReadDataFileHeaders(const char* name) override {
        calls.push_back(std::string("headers ") + name);
        return CLxDataManager::ReadDataFileHeaders(name);
    }
    // The open data's date and time, as the loaded headers would give them.
    char* GetDataDateText(char* buffer) override {
        std::strcpy(buffer, dateText.c_str());
        return buffer;
    }
    char* GetDataTimeText(char* buffer) override {
        std::strcpy(buffer, timeText.c_str());
        return buffer;
    }
    // Reads the condition without opening data.
    void UseCondition(const char* name = "TEST.MXC") { ASSERT_EQ(ReadCondition(name), 0); }

private:
    template <class T>
    static std::int32_t Count(const std::vector<T>& list) {
        return static_cast<std::int32_t>(list.size());
    }
};

}  // namespace mvxtest
