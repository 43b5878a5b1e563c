// The X-Y pane's settings record: its defaults, both file layouts with the flags older versions
// lacked, carried words kept byte for byte, short reads and records saved all zero.
#include "graph/timeseries/xy_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "data/condition/settings_converters.h"
#include "support/temp_dir.h"

namespace {

// Pins the binary form of TyGraphSettings, mostly by byte offset rather than by field name, so a
// field that moves fails a test even though the code still compiles. At and Put copy values out of
// and into a byte string with memcpy, because offsets such as 155 and 242 are not aligned for the
// types stored there. Bytes turns a record into such a string, and Read passes one through an
// in-memory file to ReadXySettings, which lets the loading tests compare whole images.
template <typename T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T>
void Put(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string Bytes(const TyGraphSettings& s) {
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// Returns -2 when the memory file does not open, which keeps a set-up failure apart from the
// loader's own -1. A failed load may still change s, as ShortReadsFail shows.
int Read(const std::string& bytes, const char* version, TyGraphSettings& s) {
    plat::File file;
    if (!file.OpenMemory(bytes, "rb")) return -2;
    return ReadXySettings(&file, version, s);
}

// A current-layout record whose every byte is set, with the three version flags at 0.
std::string PatternRecord() {
    std::string bytes(sizeof(TyGraphSettings), '\0');
    // Because 7 is odd, the pattern repeats only after 256 bytes (3, 10, 17 and so on), so a block
    // copied to a slightly wrong offset shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    Put<std::int32_t>(bytes, 278, 0);
    Put<std::int32_t>(bytes, 282, 0);
    Put<std::int32_t>(bytes, 286, 0);
    Put<std::int32_t>(bytes, 290, 0);  // the T-Y forces this word; the X-Y keeps it
    Put<double>(bytes, 28, -1.0);      // a step the T-Y would repair
    Put<std::int32_t>(bytes, 36, 0);   // no divisions: the same
    return bytes;
}

TEST(XySettings, NewPaneHasTheXyDefaults) {
    const std::string b = Bytes(DefaultXySettings());
    struct Word {
        std::size_t offset;
        std::int32_t value;
    };
    // Only the first element names Word: that fixes the type of the list, and the others can be
    // bare braces.
    for (const Word w : {Word{0, 0},
                         {4, 1},
                         {8, 0},
                         {12, 0},
                         {16, 0},
                         {36, 10},
                         {60, 1},
                         {64, 0},
                         {68, 1},
                         {72, 0},
                         {76, 0},
                         {155, 0},
                         {234, 1},
                         {238, 1},
                         {278, 0},
                         {282, 1},
                         {286, 1},
                         {290, 0}})
        EXPECT_EQ(At<std::int32_t>(b, w.offset), w.value) << "offset " << w.offset;
    // The defaults agree with each other: 5000.0 over the 10 divisions at offset 36 gives the step
    // of 500.0 at offset 28.
    EXPECT_EQ(At<double>(b, 20), 5000.0);
    EXPECT_EQ(At<double>(b, 28), 500.0);
    EXPECT_EQ(At<double>(b, 242), 0.0);
    EXPECT_EQ(At<double>(b, 250), 0.0);
    EXPECT_STREQ(b.data() + 76 + 4, "Digital");
    EXPECT_EQ(b[155 + 4], '\0');
    EXPECT_EQ(At<COLORREF>(b, 76 + 35), RGB(255, 0, 0));
    EXPECT_EQ(At<COLORREF>(b, 155 + 35), RGB(0, 0, 255));
    // The two marker blocks are 79 bytes apart and share their inner offsets; the second ends at
    // 234, the next word in the table above.
    for (std::size_t marker : {76u, 155u}) {
        EXPECT_EQ(At<std::int32_t>(b, marker + 39), 0);
        EXPECT_EQ(At<std::int32_t>(b, marker + 43), 1);
        EXPECT_EQ(At<double>(b, marker + 47), 0.0);
    }
    EXPECT_EQ(b.substr(40, 20), std::string(20, '\0'));
    // substr stops at the end of the record, so this also pins its size: 294 + 240 = 534 bytes. A
    // new field must come out of this tail or the comparison fails.
    EXPECT_EQ(b.substr(294), std::string(240, '\0'));
}

TEST(XySettings, VersionsPickTheLayoutAndTheFlags) {
    // Old-layout block: group 2, marker 0 at 123.5 ms, range 10..20 ms shown, flags 64/68/72.
    std::string old(kOldTySettingsSize, '\0');
    Put<std::int32_t>(old, 0, 2);
    // Three bytes, so the terminating null is copied with the text.
    std::memcpy(old.data() + 48 + 4, "M0", 3);
    Put<double>(old, 48 + 47, 123.5);
    Put<std::int32_t>(old, 170, 0);
    Put<double>(old, 174, 10.0);
    Put<double>(old, 182, 20.0);
    // 5, 6 and 7 differ so that swapped words are noticed: 190 and 194 come back through
    // ignoreRange26 and ignoreRange27, and 44 lands at offset 72.
    Put<std::int32_t>(old, 190, 5);
    Put<std::int32_t>(old, 194, 6);
    Put<std::int32_t>(old, 44, 7);

    struct Case {
        const char* version;
        bool oldLayout;
        std::int32_t f278, f282, f286;
    };
    // Down the rows that are not betas, flags are only added: 286 from 1.02m, 282 from 1.02g, 278
    // from 1.01g. The neighbours 1.02n and 1.02m pin the first boundary to a single letter.
    const Case cases[] = {
        {"2.00a", false, 0, 0, 0},
        {"1.02n", false, 0, 0, 0},
        {"1.02m", false, 0, 0, 1},
        {"1.02g", false, 0, 1, 1},
        {"1.01g", false, 1, 1, 1},
        {"1.00i", true, 1, 1, 1},
        // A beta release reads the old layout whatever its number; its number alone sets flags.
        {"2.00\x83\xC0", true, 0, 0, 0},
        {"1.00\x83\xC0", true, 1, 1, 1},
    };
    const std::string current = PatternRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The defaults hold 1 at 282 and 286, so a 0 expected there has to come from the load and
        // cannot be left over.
        TyGraphSettings s = DefaultXySettings();
        ASSERT_EQ(Read(c.oldLayout ? old : current, c.version, s), 0);
        const std::string b = Bytes(s);
        EXPECT_EQ(At<std::int32_t>(b, 278), c.f278);
        EXPECT_EQ(At<std::int32_t>(b, 282), c.f282);
        EXPECT_EQ(At<std::int32_t>(b, 286), c.f286);
        if (c.oldLayout) {
            EXPECT_EQ(At<std::int32_t>(b, 0), 2);
            EXPECT_STREQ(s.cursors[0].label, "M0");
            // The marker block moves from 48 in the old layout to 76 in the current one, while its
            // inner offsets stay the same: 48 + 47 becomes 76 + 47.
            EXPECT_EQ(At<double>(b, 76 + 47), 123.5);
            EXPECT_EQ(xy::rangeBarHidden(s), 0);
            EXPECT_EQ(xy::timeRangeStart(s), 10.0);
            EXPECT_EQ(xy::timeRangeEnd(s), 20.0);
            EXPECT_EQ(xy::ignoreRange26(s), 5);
            EXPECT_EQ(xy::ignoreRange27(s), 6);
            EXPECT_EQ(At<std::int32_t>(b, 72), 7);
            EXPECT_EQ(b.substr(40, 20), std::string(20, '\0'));
        } else {
            // Everything but the forced flags is kept, the T-Y's repaired words included.
            std::string expected = current;
            // The pattern has 0 in these words, so the image changes only where the case holds 1.
            // For 1.02g, 278 stays 0 while 282 and 286 become 1.
            Put<std::int32_t>(expected, 278, c.f278);
            Put<std::int32_t>(expected, 282, c.f282);
            Put<std::int32_t>(expected, 286, c.f286);
            EXPECT_EQ(b, expected);
        }
    }
}

TEST(XySettings, SaveAndLoadGiveTheSameBytes) {
    TyGraphSettings s;
    const std::string pattern = PatternRecord();
    std::memcpy(&s, pattern.data(), sizeof s);
    mvxtest::TempDir dir;
    const std::string path = dir.File("xy.bin");
    {
        // The inner scope destroys this file object before the same path is opened for reading.
        plat::File out;
        ASSERT_TRUE(out.Open(path, "wb"));
        ASSERT_EQ(WriteTySettings(&out, s), 0);
    }
    plat::File in;
    ASSERT_TRUE(in.Open(path, "rb"));
    TyGraphSettings back = DefaultXySettings();
    // 2.00a forces none of the flags to 1, so it is a version that can give back the pattern
    // unchanged. An older one would alter the words at 278 to 286.
    ASSERT_EQ(ReadXySettings(&in, "2.00a", back), 0);
    EXPECT_EQ(Bytes(back), pattern);
}

TEST(XySettings, ShortReadsFail) {
    const std::string current = PatternRecord();
    TyGraphSettings s = DefaultXySettings();
    // One byte less than the 534 of a full record.
    EXPECT_EQ(Read(current.substr(0, 533), "2.00a", s), -1);

    TyGraphSettings untouched = DefaultXySettings();
    // 9 is not the default, so a failed load that reset the record would be caught, and the 0x11
    // fill below would expose a partial copy.
    untouched.groupIndex = 9;
    const std::string before = Bytes(untouched);
    EXPECT_EQ(Read(std::string(kOldTySettingsSize - 1, '\x11'), "1.00i", untouched), -1);
    // Only the version flags the loader sets anyway may differ.
    std::string expected = before;
    // 1.00i sets all three flags, but 282 and 286 are already 1 by default, which leaves 278 as
    // the only visible change.
    Put<std::int32_t>(expected, 278, 1);
    EXPECT_EQ(Bytes(untouched), expected);
    EXPECT_EQ(ReadXySettings(nullptr, "2.00a", s), -1);
}

TEST(XySettings, AllZeroRecordGetsTheDefaults) {
    TyGraphSettings s;
    // s starts uninitialised, so the bytes compared below must all come from the load. The result
    // has 1 at 282 and 286 although 2.00a sets no flag, so the defaults replace the zero record as
    // a whole.
    ASSERT_EQ(Read(std::string(sizeof s, '\0'), "2.00a", s), 0);
    EXPECT_EQ(Bytes(s), Bytes(DefaultXySettings()));
}

TEST(XySettings, BigMarkerStepFallsBackToThePlainStep) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        double expected;
    };
    // A stored step counts when it is finite and above zero, even if it is smaller than the plain
    // step of 2.0, as 0.5 shows. Zero, negative, infinite and NaN values give 2.0.
    for (const Case c :
         {Case{500.0, 500.0}, {0.5, 0.5}, {0.0, 2.0}, {-3.0, 2.0}, {inf, 2.0}, {std::nan(""), 2.0}}) {
        TyGraphSettings s = DefaultXySettings();
        xy::set_markerBigStep(s, c.stored);
        EXPECT_EQ(XyBigMarkerStep(s, 2.0), c.expected) << c.stored;
        const double kept = xy::markerBigStep(s);  // the word stays as stored
        // NaN is not equal to itself, so that case needs isnan in place of a comparison.
        EXPECT_TRUE(std::isnan(c.stored) ? std::isnan(kept) : kept == c.stored);
    }
}

}  // namespace
