/*
 * Checks the reading of date and time texts into three numbers, and the choice of a time unit from
 * the width of a span. Values to scale come in milliseconds.
 */
#include "data/util/date_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DateText, Parsers) {
    int a = -1, b = -1, c = -1;
    // The dash form has the month first; the results still come out as year, month, day.
    ParseDashDateText(a, b, c, "12-31-2009");
    EXPECT_EQ(a, 2009);
    EXPECT_EQ(b, 12);
    EXPECT_EQ(c, 31);
    ParseDateText(a, b, c, "2010/04/05");
    EXPECT_EQ(a, 2010);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 5);
    ParseDateText(a, b, c, "2010/04");  // a missing field gives 0
    EXPECT_EQ(c, 0);
    ParseTimeText(a, b, c, "23:59:07");
    EXPECT_EQ(a, 23);
    EXPECT_EQ(b, 59);
    EXPECT_EQ(c, 7);
    ParseTimeText(a, b, c, "");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    std::string longText(500, '1');
    ParseTimeText(a, b, c, longText.c_str());  // one long field: read safely, the others 0
    EXPECT_EQ(b, 0);
}

TEST(DateText, TimeUnits) {
    char out[8];
    struct Case {
        // Below 1 the unit is usec, below 1000 msec, and from there on sec, so 2 ms shows as 2000,
        // 2 or 0.002.
        double span;
        const char* unit;
        const char* shortUnit;
        double scaled;  // of 2 ms
    } cases[] = {{0.5, "usec", "us", 2000},
                 {0.99, "usec", "us", 2000},
                 {1.0, "msec", "ms", 2},
                 {999.9, "msec", "ms", 2},
                 {1000, "sec", "s", 0.002}};
    for (const Case& c : cases) {
        EXPECT_STREQ(GetTimeUnitText(out, c.span), c.unit) << c.span;
        EXPECT_STREQ(GetTimeUnitShortText(out, c.span), c.shortUnit) << c.span;
        EXPECT_DOUBLE_EQ(ScaleMsecForDisplay(2.0, c.span), c.scaled) << c.span;
    }
}

}  // namespace
