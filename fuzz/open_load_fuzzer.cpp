// The data manager's open path: the input is one data file of trigger 12 of test code TEST in
// the data folder, opened through the LX data manager, whose test condition is a fixed one
// (two measured channels, a virtual one, a resampled one), and loaded into channel data. The
// first input byte sets the load options and which file of the trigger the rest becomes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/util/channel_id.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/trigger_file.h"
#include "manager/lx_data_manager.h"

namespace {

ChanInfo Channel(std::int32_t id) {
    ChanInfo info;
    InitChanInfo(info);
    info.chanIndex = id;
    info.type = GetChannelKind(id);
    info.validFlag = 0;
    info.samplingRate = 1000.0;
    return info;
}

// The condition comes from here instead of a condition file: the file under test is the data.
class FixtureManager : public CLxDataManager {
public:
    int ReadCondition(const char* name) override {
        ClearChanInfo();
        ResetConditionRecords();
        const ChanInfo measured[] = {Channel(MakeChannelId(0, 1)), Channel(MakeChannelId(0, 2))};
        ReplaceMeasChannels(measCond_, measured, 2);
        const ChanInfo virtuals[] = {Channel(MakeChannelId(1, 1))};
        ReplaceVirtualChannels(afterInfo_, virtuals, 1);
        ReplaceRotationPulses(afterInfo_, nullptr, 1)[0].pulseChannel = MakeChannelId(0, 2);
        ResampledChanInfo& resampled = ReplaceResampledChans(afterInfo_, nullptr, 1)[0];
        resampled.resampChannel = MakeChannelId(2, 0);
        resampled.srcChanIndex = MakeChannelId(0, 1);
        for (int i = 0; i < measCond_.numOfMchannel; ++i) AddChanInfo(measCond_.pMchanInfo[i]);
        for (int i = 0; i < afterInfo_.numOfVchannel; ++i) AddChanInfo(afterInfo_.pVchanInfo[i]);
        testCode_ = "TEST";
        condFileName_ = name ? name : "";
        SetStateBit(kStateConditionOpen);
        return 0;
    }
};

// A valid measured file of the trigger beside the one under test (written once).
const std::string& ValidMeasuredFile() {
    static const std::string bytes = [] {
        const std::string path = mvxfuzz::Folder() + "valid.MXD";
        if (!mvxfuzz::WriteTriggerFile(path, 0, 0, {MakeChannelId(0, 1), MakeChannelId(0, 2)}, 2))
            __builtin_trap();
        return mvxfuzz::ReadFile(path);
    }();
    return bytes;
}

// Every sample a record counts lies in its buffer (dtCount + 1 elements).
void ReadSamples(const ChanData& record) {
    if (record.dtCount < 0) __builtin_trap();
    if (!record.dt) return;
    volatile float sum = 0.0f;
    for (std::int32_t i = 0; i <= record.dtCount; ++i) sum = sum + static_cast<float>(record.Words()[i]);
    if (record.markBits)
        for (std::int32_t i = 0; i <= record.dtCount; ++i) sum = sum + record.markBits[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    const std::string_view input = mvxfuzz::Bytes(data + 1, size - 1);
    const std::string folder = mvxfuzz::Folder() + "data";
    static const bool made = plat::CreateFolder(folder);
    (void)made;
    for (const char* name :
         {"TEST_00012_M000.MXD", "TEST_00012_M001.MXD", "TEST_00012_V001.MXD", "TEST_00012_R000.MXR"})
        plat::DeleteFile(folder + "/" + name);

    // Which file of the trigger the input is; the open names the measured file.
    const char* names[] = {"TEST_00012_M000.MXD", "TEST_00012_V001.MXD", "TEST_00012_R000.MXR",
                           "TEST_00012_M001.MXD"};
    const char* name = names[(options >> 6) & 3];
    mvxfuzz::WriteFile(folder + "/" + name, input);
    if (((options >> 6) & 3) != 0) mvxfuzz::WriteFile(folder + "/TEST_00012_M000.MXD", ValidMeasuredFile());

    FixtureManager dm;
    dm.SetDataFolder(folder.c_str());
    dm.SetKeepBlockBuffers(options & 1);
    dm.SetRawLoadOnly((options >> 1) & 1);
    dm.SetRangeCheck((options >> 2) & 1, 1000, -1000);
    dm.SetChannelPHFlag((options >> 3) & 1);
    if (options & 0x10) dm.AddReadChannel(MakeChannelId(0, 2));
    dm.SetMeasuredOnly((options >> 5) & 1);
    (void)dm.OpenDataFileWithReadOptions("TEST_00012_M000.MXD");

    for (int i = 0; i < dm.GetChanDataCount(); ++i) ReadSamples(*dm.GetChanData(i));
    for (int i = 0; i < dm.GetResampledDataCount(); ++i) {
        const ResampledData& points = *dm.GetResampledData(i);
        if (points.pointCount < 0) __builtin_trap();
        volatile double sum = 0.0;
        for (std::int32_t k = 0; k < points.pointCount; ++k) sum = sum + points.x[k] + points.y[k];
    }
    dm.RelinkChannels();
    return 0;
}
