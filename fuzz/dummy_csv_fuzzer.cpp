// The simulated recorder's sample file: the input is "dummy.csv" in a temporary program
// folder; the recorder prepares three input channels from it and produces samples.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system_info.h"
#include "recorder/lx01.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool placed = [] {
        plat::SetProgramPathForTesting(mvxfuzz::Folder() + "marovex");
        return true;
    }();
    (void)placed;
    mvxfuzz::WriteInput(CLX01::kSampleFileName, data, size);

    std::vector<LxScanChannel> channels(3);
    channels[1].inputConvA = 0.001;
    channels[1].euFactor = 2.5;
    channels[1].zeroPoint = 1.0;
    channels[2].euFactor = 0.0;  // a condition may hold a zero factor
    CLX01 recorder;
    if (recorder.SetupChannels(0, 0, channels) != 0) __builtin_trap();
    std::vector<std::uint16_t> block(3 * 50);
    recorder.GenerateSamples(block.data(), static_cast<std::int32_t>(block.size() * 2));
    return 0;
}
