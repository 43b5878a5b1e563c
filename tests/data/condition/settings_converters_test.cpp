/*
 * Checks, byte for byte, the functions that rebuild older settings blocks in the present layout. A
 * test fills a source with a pattern, converts it into a destination prefilled with 0xEE and
 * compares the whole buffer, so a stray, missing or unwritten byte fails. For the TY and FFT
 * blocks the expected bytes come from a table of moves over zeros, while the Campbell test starts
 * from a copy of the source because only number formats change there.
 */
#include "data/condition/settings_converters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Inclusive byte ranges as the converters' tables list them: destination first, source second.
struct Move {
    int destFirst, destLast, srcFirst;
};

// Neighbouring bytes differ by 7, so a copy that is off by one shows up. As 7 and 256 share no
// factor, values repeat only after 256 bytes: byte 36 is 255 and byte 37 wraps to 6.
std::vector<unsigned char> Pattern(std::size_t size) {
    std::vector<unsigned char> v(size);
    for (std::size_t i = 0; i < size; ++i) v[i] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

// Expected destination: every byte 0 except those the moves fill.
std::vector<unsigned char> Expect(std::size_t size, const std::vector<unsigned char>& src,
                                  const std::vector<Move>& moves) {
    std::vector<unsigned char> out(size, 0);
    // Both ends are inclusive: {60, 63, 40} fills bytes 60 to 63 from source bytes 40 to 43.
    for (const Move& m : moves)
        for (int i = m.destFirst; i <= m.destLast; ++i) out[i] = src[m.srcFirst + (i - m.destFirst)];
    return out;
}

template <typename T>
void Poke(std::vector<unsigned char>& v, std::size_t at, T value) {
    // memcpy is used because offsets such as 1014 are not aligned for a float or an int32.
    std::memcpy(v.data() + at, &value, sizeof value);
}

// Call it after Expect, since it writes over zeros the moves left. In the block at 1150 only bytes
// 1150 to 1153 and 1162 to 1169 are set; the last four of them repeat the source bytes at countAt.
void ExpectAveraging(std::vector<unsigned char>& expect, const std::vector<unsigned char>& src, int countAt) {
    Poke<float>(expect, 1014, 100.0f);
    Poke<std::int32_t>(expect, 1018, -1);
    for (std::size_t at : {1150u, 1298u}) {
        Poke<std::int32_t>(expect, at, 1);
        Poke<std::int32_t>(expect, at + 12, 2);
        std::memcpy(expect.data() + at + 16, src.data() + countAt, 4);
    }
}

TEST(SettingsConverters, TySettingsFrom298) {
    auto src = Pattern(kOldTySettingsSize);
    std::vector<unsigned char> dest(kTySettingsSize, 0xEE);
    UpgradeTYSettingsFrom298(dest.data(), src.data());
    // Gaps between the moves, such as 40 to 59 and 135 to 154, must come out zero although dest
    // held 0xEE.
    auto expect = Expect(kTySettingsSize, src,
                         {{0, 39, 0},
                          {60, 63, 40},
                          {64, 67, 190},
                          {68, 71, 194},
                          {72, 75, 44},
                          {76, 134, 48},
                          {155, 213, 107},
                          {234, 257, 166}});
    EXPECT_EQ(dest, expect);
}

TEST(SettingsConverters, FftSettingsFrom870) {
    auto src = Pattern(kFftSettings870Size);
    std::vector<unsigned char> dest(kFftSettingsSize, 0xEE);
    UpgradeFftSettingsFrom870(dest.data(), src.data());
    std::vector<Move> moves = {{0, 39, 0},       {60, 63, 40},    {64, 91, 44},     {112, 115, 72},
                               {116, 143, 76},   {164, 171, 742}, {176, 187, 104},  {188, 242, 116},
                               {263, 270, 171},  {903, 961, 651}, {982, 1013, 710}, {1446, 1465, 750},
                               {1486, 1544, 770}};
    // Eight runs of 59 bytes lie end to end in the source but 79 apart in the destination, with 20
    // zero bytes after each: k = 1 takes 238 to 296 to 350 to 408. The move from 651 to 903
    // continues the same steps.
    for (int k = 0; k < 8; ++k) moves.push_back({271 + 79 * k, 329 + 79 * k, 179 + 59 * k});
    auto expect = Expect(kFftSettingsSize, src, moves);
    ExpectAveraging(expect, src, 738);
    EXPECT_EQ(dest, expect);
}

TEST(SettingsConverters, FftSettingsFrom1525) {
    auto src = Pattern(kFftSettings1525Size);
    std::vector<unsigned char> dest(kFftSettingsSize, 0xEE);
    UpgradeFftSettingsFrom1525(dest.data(), src.data());
    // Offsets stay the same up to 1013. The last two moves shift up by 296, past the two averaging
    // blocks at 1150 and 1298.
    std::vector<Move> moves = {{0, 39, 0},         {60, 91, 60},      {112, 143, 112}, {164, 171, 164},
                               {176, 242, 176},    {263, 270, 263},   {903, 961, 903}, {982, 1013, 982},
                               {1446, 1465, 1150}, {1486, 1544, 1190}};
    for (int k = 0; k < 8; ++k) moves.push_back({271 + 79 * k, 329 + 79 * k, 271 + 79 * k});
    auto expect = Expect(kFftSettingsSize, src, moves);
    ExpectAveraging(expect, src, 1010);
    EXPECT_EQ(dest, expect);
}

TEST(SettingsConverters, CampbellCountsBecomeFloats) {
    auto src = Pattern(kCampbellSettingsSize);
    std::vector<std::int32_t> ints = {-7, 0, 400};
    // Values run from -3 to 253997, well below 2^24, so each one converts to float exactly.
    for (int i = 0; i < 255; ++i) ints.push_back(i * 1000 - 3);
    for (int i = 0; i < 3; ++i) Poke<std::int32_t>(src, 4 * i, ints[i]);
    for (int i = 0; i < 255; ++i) Poke<std::int32_t>(src, 24 + 4 * i, ints[3 + i]);

    std::vector<unsigned char> dest(kCampbellSettingsSize, 0xEE);
    UpgradeCampbellSettings(dest.data(), src.data());

    // An int32 and a float both take four bytes, so nothing moves; bytes 12 to 23 and 1044 to 2107
    // are expected as they were.
    std::vector<unsigned char> expect = src;
    for (int i = 0; i < 3; ++i) Poke<float>(expect, 4 * i, static_cast<float>(ints[i]));
    for (int i = 0; i < 255; ++i) Poke<float>(expect, 24 + 4 * i, static_cast<float>(ints[3 + i]));
    std::fill(expect.begin() + 2108, expect.end(), 0xEE);  // the destination's own tail stays
    EXPECT_EQ(dest, expect);
}

}  // namespace
