// The batch result files the cross-channel panes combine ("*_Analysis.CSV" of 1 to 3 complex
// values a line): the first input byte gives the columns, the next two the value count the
// pane expects, the rest is the file. A read fills at most that many values of each column (the
// buffers are exactly that long); values read once and written back read the same again.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/record_stream.h"
#include "fuzz/fuzz_support.h"
#include "graph/crosschannel/crosschannel_files.h"

namespace {

bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int columns = data[0] % 3 + 1;
    const int count = (data[1] | data[2] << 8) % 4097;
    std::vector<std::vector<CComplex>> values(static_cast<std::size_t>(columns),
                                              std::vector<CComplex>(static_cast<std::size_t>(count)));
    std::vector<CComplex*> into;
    for (auto& v : values) into.push_back(v.data());
    CRecordStream stream;
    plat::File* file = stream.OpenMemory(std::string(reinterpret_cast<const char*>(data + 3), size - 3));
    if (!file || ReadComplexResult(file, into, count) != 0) return 0;
    // No values are no result: nothing is written back.
    if (count < 1) return 0;

    const std::string copy = mvxfuzz::Folder() + "copy_Analysis.CSV";
    std::vector<const CComplex*> from(into.begin(), into.end());
    if (WriteComplexResultFile(copy, from, count) != 0) __builtin_trap();
    std::vector<std::vector<CComplex>> once = values, twice = values;
    std::vector<CComplex*> a, b;
    for (auto& v : once) a.push_back(v.data());
    for (auto& v : twice) b.push_back(v.data());
    if (ReadComplexResultFile(copy, a, count) != 0) __builtin_trap();
    std::vector<const CComplex*> back(a.begin(), a.end());
    if (WriteComplexResultFile(copy, back, count) != 0) __builtin_trap();
    if (ReadComplexResultFile(copy, b, count) != 0) __builtin_trap();
    for (int c = 0; c < columns; ++c)
        for (int k = 0; k < count; ++k)
            if (!Same(a[c][k].re, b[c][k].re) || !Same(a[c][k].im, b[c][k].im)) __builtin_trap();
    return 0;
}
