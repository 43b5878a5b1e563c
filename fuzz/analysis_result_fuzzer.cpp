// The analysis result files the FFT-2D graph combines ("*_Analysis.CSV"): the first two input
// bytes are the value count the graph expects, the rest the file. A read fills at most that
// many values (the buffer is exactly that long); values read once and written back read the
// same again.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graph/core/analysis_result_file.h"

namespace {

bool Same(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int count = (data[0] | data[1] << 8) % 4097;
    const std::string path = mvxfuzz::WriteInput("T_Analysis.CSV", data + 2, size - 2);
    std::vector<float> values(static_cast<std::size_t>(count));
    if (ReadAnalysisResultFile(path, values.data(), count) != 0) return 0;
    const int n = count;
    // No values are no result: nothing is written back.
    if (n < 1) return 0;

    const std::string copy = mvxfuzz::Folder() + "copy_Analysis.CSV";
    if (WriteAnalysisResultFile(copy, values.data(), n) != 0) __builtin_trap();
    std::vector<float> once(static_cast<std::size_t>(n));
    if (ReadAnalysisResultFile(copy, once.data(), n) != 0) __builtin_trap();
    if (WriteAnalysisResultFile(copy, once.data(), n) != 0) __builtin_trap();
    std::vector<float> twice(static_cast<std::size_t>(n));
    if (ReadAnalysisResultFile(copy, twice.data(), n) != 0) __builtin_trap();
    for (int i = 0; i < n; ++i)
        if (!Same(once[static_cast<std::size_t>(i)], twice[static_cast<std::size_t>(i)])) __builtin_trap();
    return 0;
}
