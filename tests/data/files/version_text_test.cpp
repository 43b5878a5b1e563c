/*
 * Checks version texts against tables for their order, the upper limit test and the beta mark. The
 * order goes by bytes, not by number, and both the comparison and the beta search stop at a
 * terminator or after seven bytes, whichever comes first.
 */
#include "data/files/version_text.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionText, ComparesBytesUpToTheTerminator) {
    struct Case {
        const char* version;
        const char* other;
        int sign;
    };
    // "10.0" comes before "2.00a" because '1' is below '2', and a text that is the start of
    // another comes before it.
    const Case cases[] = {
        {"2.00a", "2.00a", 0},  {"2.00b", "2.00a", 1}, {"2.01", "2.00a", 1},
        {"1.08g", "2.00a", -1}, {"10.0", "2.00a", -1}, {"2.00", "2.00a", -1},
        {"2.00a ", "2.00a", 1}, {"", "1.02d", -1},     {"\xE9", "2.00a", 1},  // bytes count as unsigned
    };
    for (const Case& c : cases) {
        int r = CompareVersionText(c.version, c.other);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.version << " vs " << c.other;
    }
    // A full 7-byte field without its terminator ends at the field's end.
    const char field[7] = {'2', '.', '0', '0', 'a', 'x', 'y'};
    EXPECT_GT(CompareVersionText(field, "2.00a"), 0);
    EXPECT_EQ(CompareVersionText(field, "2.00axy"), 0);
    EXPECT_TRUE(VersionUpTo("1.08i", "1.08i"));
    EXPECT_TRUE(VersionUpTo("1.06f", "1.08i"));
    EXPECT_FALSE(VersionUpTo("1.08j", "1.08i"));
}

TEST(VersionText, BetaReleasesAreMarkedByTheGreekBetaWithinTheField) {
    struct Case {
        const char version[9];
        bool beta;
    };
    const Case cases[] = {
        {"1.00\x83\xC0", true},
        {"\x83\xC0", true},
        {"1.02a", false},
        {"1.0\x83", false},                                       // a lead byte alone
        {{'1', '.', '0', '\0', '\x83', '\xC0'}, false},           // after the terminator
        {{'1', '.', '0', '0', 'a', 'b', '\x83', '\xC0'}, false},  // beyond the 7-byte field
    };
    for (const Case& c : cases) EXPECT_EQ(IsBetaVersion(c.version), c.beta) << c.version;
}

}  // namespace
