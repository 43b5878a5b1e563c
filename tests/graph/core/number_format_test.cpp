// A label's text keeps to its 63-byte cell however large the value, and a channel's decimals
// are held to the precision a read-out takes.
#include "graph/core/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NumberFormat, LabelKeepsTheFirst63BytesOfALongText) {
    EXPECT_EQ(FormatLabel("%.4f", 12.5), "12.5000");
    EXPECT_EQ(FormatLabel("%8.*f", 3, 0.5), "   0.500");
    // 1e100 through "%.4f" is 101 digits, a point and four places.
    const std::string whole = FormatText("%.4f", 1e100);
    ASSERT_EQ(whole.size(), 106u);
    EXPECT_EQ(FormatLabel("%.4f", 1e100), whole.substr(0, 63));
    // Exactly 63 bytes stay whole; 64 lose the last.
    EXPECT_EQ(FormatLabel("%063d", 7), std::string(62, '0').append("7"));
    EXPECT_EQ(FormatLabel("%064d", 7), std::string(63, '0'));
}

TEST(NumberFormat, DecimalsClampToTheReadoutsMost) {
    struct Case {
        int decimals;
        int most;
        int clamped;
    };
    for (const Case& c : {Case{-3, kMostDecimals, 0}, Case{7, kMostDecimals, 7}, Case{25, kMostDecimals, 20},
                          Case{15, 10, 10}, Case{10, 10, 10}, Case{-1, 10, 0}})
        EXPECT_EQ(ClampDecimals(c.decimals, c.most), c.clamped) << c.decimals << " to " << c.most;
    EXPECT_EQ(ClampDecimals(21), 20);
}

}  // namespace
