// Writes the seed inputs of the condition-file and data-file targets with the program's own
// writers: seed_writer <folder> creates <folder>/condition_file/ and <folder>/data_file/.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/after_info.h"
#include "data/condition/condition_file.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/files/data_file.h"
#include "data/files/data_file_header.h"
#include "data/files/record_file.h"
#include "platform/file.h"

namespace {

bool WriteLxCondition(const std::string& path) {
    CConditionFile cf;
    LxMeasCond lx;
    cf.AttachLxMeasCond(&lx);
    lx.numOfModule = 1;
    lx.pModInfo = new LxModInfo[1];
    lx.numOfMchannel = 1;
    lx.pMchanInfo = new LxChanInfo[1];
    lx.pMchanInfo[0].SlotNum = 0;
    AfterInfo a;
    a.numOfVchannel = 1;
    a.pVchanInfo = new ChanInfo[1];
    return cf.Open(path.c_str(), "wb") != nullptr && cf.WriteLxCondition(lx, a) == 0 && cf.Close() == 0;
}

bool WriteGxCondition(const std::string& path) {
    CConditionFile cf;
    GxMeasCond gx;
    cf.AttachGxMeasCond(&gx);
    MeasCond cond;
    AfterInfo a;
    return cf.Open(path.c_str(), "wb") != nullptr && cf.Write(cond, a) == 0 && cf.Close() == 0;
}

bool WriteDataFile(const std::string& path) {
    DataFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    h.hardware = 1;
    h.samplingRate = 1000.0;
    h.frameSize = 2;
    h.numOfChannel = 2;
    h.pDataChannel.reset(new DataChannel[2]);
    h.pDataChannel[1].size = 4;
    h.dataCount = 3;
    std::vector<char> rows(static_cast<std::size_t>(h.RowSize() * h.dataCount), '\x11');
    CDataFile file;
    return file.Open(path.c_str(), "wb") != nullptr && file.WriteHeader(h) == 0 &&
           file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size())) ==
               static_cast<std::int64_t>(rows.size()) &&
           file.Close() == 0;
}

bool WriteResampledFile(const std::string& path) {
    ResampledFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    h.hardware = 1;
    h.storedCount = 3;
    const double x[3] = {600.0, 601.0, 602.0};
    const float y[3] = {0.0f, 0.5f, 1.0f};
    CResampledDataFile file;
    return file.Open(path.c_str(), "wb") != nullptr && file.WriteHeader(h) == 0 &&
           file.WritePoints(x, y, 3) == 3 && file.Close() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_writer <corpus folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    plat::CreateFolder(root + "/condition_file");
    plat::CreateFolder(root + "/data_file");
    bool ok = WriteLxCondition(root + "/condition_file/lx.MXC") &&
              WriteGxCondition(root + "/condition_file/ro1.MXC") &&
              WriteDataFile(root + "/data_file/two_channels.MXD") &&
              WriteResampledFile(root + "/data_file/resampled.MXR");
    if (!ok) std::fprintf(stderr, "seed_writer: a seed could not be written\n");
    return ok ? 0 : 1;
}
