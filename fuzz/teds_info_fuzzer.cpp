// The sensor table "tedsinfo.csv" with a sensor's 32-byte TEDS memory: the first 32 input bytes
// are the memory, the rest the table. A found line gives the sensor's kind and unit, which are
// fields of the table (or of the table built in); the physical unit is a tail of the unit.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "recorder/teds_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < CTedsReader::kRawSize) return 0;
    const std::string table(mvxfuzz::Bytes(data + CTedsReader::kRawSize, size - CTedsReader::kRawSize));
    const std::string path = mvxfuzz::Folder() + "tedsinfo.csv";
    mvxfuzz::WriteFile(path, table);

    CTedsReader reader;
    reader.SetInfoFile(path);
    const bool found = reader.Decode(data);
    const TedsInfo& info = reader.GetInfo();
    const std::string builtIn = BuiltInTedsTable();
    auto inTables = [&](const std::string& field) {
        return field.empty() || table.find(field) != std::string::npos ||
               builtIn.find(field) != std::string::npos;
    };
    if (!found && !info.kind.empty()) __builtin_trap();
    if (!inTables(info.kind) || !inTables(info.unit)) __builtin_trap();
    if (info.axis < 0 || info.axis > 3) __builtin_trap();

    std::string unit = "unchanged";
    CTedsReader::ExtractPhysicalUnit(unit, info.unit);
    if (!info.unit.empty() && (unit.size() > info.unit.size() ||
                               info.unit.compare(info.unit.size() - unit.size(), unit.size(), unit) != 0))
        __builtin_trap();
    return 0;
}
