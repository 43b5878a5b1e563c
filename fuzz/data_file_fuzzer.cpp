// The data-file and resampled-data-file readers: the input's bytes read as both kinds of file,
// with the rows or points the header counts read after it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/data_file_header.h"
#include "data/files/record_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = mvxfuzz::Bytes(data, size);
    {
        CDataFile file;
        DataFileHeader header;
        if (file.OpenMemory(input) == nullptr) __builtin_trap();
        if (file.ReadHeader(header) == 0) {
            // A header that passed its checks promises rows the file holds.
            const std::int64_t bytes = header.RowSize() * header.dataCount;
            if (bytes > static_cast<std::int64_t>(size)) __builtin_trap();
            std::vector<char> rows(static_cast<std::size_t>(bytes) + 1);
            if (file.ReadData(rows.data(), bytes) != bytes) __builtin_trap();
        }
        file.Close();
    }
    {
        CResampledDataFile file;
        ResampledFileHeader header;
        if (file.OpenMemory(input) == nullptr) __builtin_trap();
        if (file.ReadHeader(header) == 0) {
            const int n = header.storedCount;
            if (static_cast<std::int64_t>(n) * 12 > static_cast<std::int64_t>(size)) __builtin_trap();
            std::vector<double> x(static_cast<std::size_t>(n) + 1);
            std::vector<float> y(static_cast<std::size_t>(n) + 1);
            if (file.ReadPoints(x.data(), y.data(), n) != n) __builtin_trap();
        }
        file.Close();
    }
    return 0;
}
