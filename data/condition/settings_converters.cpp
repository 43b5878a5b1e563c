/*
 * Rebuilds graph settings in the current layouts from tables of byte ranges. The T-Y and FFT
 * upgrades clear the destination, copy the surviving ranges to their new offsets and, for FFT,
 * move the cursors and write defaults last. Because the clearing comes first, source and
 * destination must not overlap there; the Campbell upgrade works from its own copy and can convert
 * in place.
 */
#include "data/condition/settings_converters.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

using Byte = unsigned char;

struct Range {
    std::size_t dest;
    std::size_t src;
    std::size_t size;
};

void CopyRanges(Byte* dest, const Byte* src, const Range* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(dest + ranges[i].dest, src + ranges[i].src, ranges[i].size);
}

template <typename T>
void Put(Byte* dest, std::size_t at, T value) {
    // Offsets such as 1014 are not aligned for their type, hence memcpy instead of a cast pointer.
    // T alone decides how many bytes are written.
    std::memcpy(dest + at, &value, sizeof value);
}

// The tail of an FFT record that old versions lacked: window coefficient, input channel and the
// two averaging records (on, overlap, sum average, count from `count`).
void PutFftDefaults(Byte* dest, const Byte* count) {
    Put<float>(dest, 1014, 100.0f);
    Put<std::int32_t>(dest, 1018, -1);
    for (std::size_t at : {std::size_t{1150}, std::size_t{1298}}) {
        Put<std::int32_t>(dest, at, 1);
        Put<std::int32_t>(dest, at + 12, 2);
        // `count` is the last word of the 32-byte range copied to 982, so the same value ends up
        // at 1010, 1166 and 1314.
        std::memcpy(dest + at + 16, count, 4);
    }
}

// Eight cursor records: old ones were 59 bytes, current ones 79 (the last 20 stay 0).
void CopyCursors(Byte* dest, const Byte* src, std::size_t srcAt, std::size_t srcStride) {
    // The eight slots fill 271 to 903, where the next copied range begins. Cursor 1, for example,
    // goes to 350, from 238 in the 870-byte form and from 350 in the 1525-byte form.
    for (std::size_t k = 0; k < 8; ++k) std::memcpy(dest + 271 + 79 * k, src + srcAt + srcStride * k, 59);
}

}  // namespace

void UpgradeTYSettingsFrom298(void* dest, const void* src) {
    static constexpr Range kRanges[] = {
        {0, 0, 40},  {60, 40, 4},  {64, 190, 4},   {68, 194, 4},
        {72, 44, 4}, {76, 48, 59}, {155, 107, 59}, {234, 166, 24},
    };
    Byte* d = static_cast<Byte*>(dest);
    std::memset(d, 0, kTySettingsSize);
    CopyRanges(d, static_cast<const Byte*>(src), kRanges, std::size(kRanges));
}

void UpgradeFftSettingsFrom870(void* dest, const void* src) {
    static constexpr Range kRanges[] = {
        {0, 0, 40},     {60, 40, 4},     {64, 44, 28},    {112, 72, 4},  {116, 76, 28},
        {164, 742, 8},  {176, 104, 12},  {188, 116, 55},  {263, 171, 8}, {903, 651, 59},
        {982, 710, 32}, {1446, 750, 20}, {1486, 770, 59},
    };
    Byte* d = static_cast<Byte*>(dest);
    const Byte* s = static_cast<const Byte*>(src);
    std::memset(d, 0, kFftSettingsSize);
    CopyRanges(d, s, kRanges, std::size(kRanges));
    CopyCursors(d, s, 179, 59);
    PutFftDefaults(d, s + 738);
}

void UpgradeFftSettingsFrom1525(void* dest, const void* src) {
    // Most offsets are unchanged, but the bytes from 1150 move to 1446, since 1150 now starts the
    // first averaging record that PutFftDefaults fills.
    static constexpr Range kRanges[] = {
        {0, 0, 40},    {60, 60, 32},   {112, 112, 32}, {164, 164, 8},    {176, 176, 67},
        {263, 263, 8}, {903, 903, 59}, {982, 982, 32}, {1446, 1150, 20}, {1486, 1190, 59},
    };
    Byte* d = static_cast<Byte*>(dest);
    const Byte* s = static_cast<const Byte*>(src);
    std::memset(d, 0, kFftSettingsSize);
    CopyRanges(d, s, kRanges, std::size(kRanges));
    CopyCursors(d, s, 271, 79);
    PutFftDefaults(d, s + 1010);
}

void UpgradeCampbellSettings(void* dest, const void* src) {
    Byte old[kCampbellSettingsSize];
    std::memcpy(old, src, sizeof old);
    Byte* d = static_cast<Byte*>(dest);
    auto toFloat = [&](std::size_t at) {
        std::int32_t value;
        std::memcpy(&value, old + at, 4);
        Put<float>(d, at, static_cast<float>(value));
    };
    for (std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{8}}) toFloat(at);
    std::memcpy(d + 12, old + 12, 12);
    // The last converted word starts at 1040, so the plain copy resumes at 1044. Integers beyond
    // 2^24 may be rounded as floats.
    for (std::size_t i = 0; i < 255; ++i) toFloat(24 + 4 * i);
    std::memcpy(d + 1044, old + 1044, 2108 - 1044);
}
