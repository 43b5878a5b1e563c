/*
 * Reads and writes single numbers at byte offsets inside settings records, and sets or copies
 * whole blocks of them. The named accessors go through two templates that check the range and move
 * the bytes with memcpy, since a field such as an axis position at offset 4 need not be aligned
 * for its type.
 */
#include "graph/core/graph_settings_blocks.h"

#include <cstring>

namespace {
// A field that does not fit whole reads as zero: an int32 at offset 1022 of a 1024-byte record
// would end at 1026.
template <class T>
T ReadAt(std::span<const BYTE> bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
template <class T>
void WriteAt(std::span<BYTE> bytes, std::size_t offset, T value) {
    if (offset + sizeof value <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof value);
}
}  // namespace

std::int32_t ReadInt32At(std::span<const BYTE> bytes, std::size_t offset) {
    return ReadAt<std::int32_t>(bytes, offset);
}
double ReadDoubleAt(std::span<const BYTE> bytes, std::size_t offset) {
    return ReadAt<double>(bytes, offset);
}
void WriteInt32At(std::span<BYTE> bytes, std::size_t offset, std::int32_t value) {
    WriteAt(bytes, offset, value);
}
void WriteDoubleAt(std::span<BYTE> bytes, std::size_t offset, double value) {
    WriteAt(bytes, offset, value);
}

void ResetAxisAt(std::span<BYTE> bytes, std::size_t axisOffset) {
    WriteInt32At(bytes, axisOffset + kAxisScale, 0);
    WriteDoubleAt(bytes, axisOffset + kAxisPosition, 0.0);
    WriteDoubleAt(bytes, axisOffset + kAxisEnd, 1.0);
    WriteDoubleAt(bytes, axisOffset + kAxisDivision, 0.1);
    WriteInt32At(bytes, axisOffset + kAxisDivisionCount, 10);
}

// Both spans must hold exactly `size` bytes; a longer one is refused too, so a block is copied
// whole or left untouched.
bool CopyBlock(std::span<BYTE> destination, std::span<const BYTE> source, std::size_t size) {
    if (destination.size() != size || source.size() != size) return false;
    std::memcpy(destination.data(), source.data(), size);
    return true;
}

void InitCampbellSettings(std::span<BYTE> record) {
    if (record.size() < kCampbellSettingsSize) return;
    // Clearing has to come first: bytes 1044 to 1047, between the first table and the int32 at
    // 1048, get their zeros only here.
    std::memset(record.data(), 0, kCampbellSettingsSize);
    const float orders[3] = {1.0f, 10.0f, 1.0f};  // first, last, step
    std::memcpy(record.data(), orders, sizeof orders);
    WriteInt32At(record, 12, 1);
    std::memset(record.data() + 24, 0xFF, 1044 - 24);  // hidden orders
    WriteInt32At(record, 1048, 1);
    std::memset(record.data() + 1052, 0xFF, 2072 - 1052);  // highlighted orders
    for (std::size_t pen : {std::size_t{2084}, std::size_t{2096}}) WriteInt32At(record, pen, 1);
}
