/*
 * Checks the splitting of an arithmetic line into the fields of ArithmeticInfo, and the RMS over a
 * window of samples. The line tests compare the resulting fields as texts; the RMS test compares
 * with a plain sum written out in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/arithmetic_line.h"
#include "data/util/rms_util.h"

namespace {

TEST(ArithmeticLine, FieldsInOrderQuotesRemoved) {
    ArithmeticInfo info;
    std::strcpy(info.remarks, "kept");
    // The comma between the quotes belongs to the formula and does not end the field.
    ParseArithmeticLine(&info, "vc1,=,\"ch1+ch2,3\",和,V", ',');
    EXPECT_STREQ(info.result, "vc1");
    EXPECT_STREQ(info.assignOp, "=");
    EXPECT_STREQ(info.formula, "ch1+ch2,3");
    EXPECT_STREQ(info.name, "和");
    EXPECT_STREQ(info.unit, "V");
    EXPECT_STREQ(info.remarks, "kept");  // a missing field stays as it was
}

TEST(ArithmeticLine, LongFieldsAreCutOnACharacterBoundary) {
    ArithmeticInfo info;
    std::string result(19, 'r');
    result += "表表";  // would end inside the second "表" at 20 bytes
    std::string line = result + "\t" + std::string(50, '=') + "\t" + std::string(500, 'f');
    ParseArithmeticLine(&info, line.c_str(), '\t');
    EXPECT_EQ(std::string(info.result), std::string(19, 'r'));
    EXPECT_EQ(std::string(info.assignOp), std::string(10, '='));
    EXPECT_EQ(std::string(info.formula), std::string(100, 'f'));
}

TEST(RmsUtil, WindowsAroundACentre) {
    std::vector<float> s(100);
    for (int i = 0; i < 100; ++i) s[i] = static_cast<float>(i);
    auto direct = [&](int from, int w) {
        double sum = 0;
        for (int i = from; i < from + w; ++i) sum += double(s[i]) * s[i];
        return static_cast<float>(std::sqrt(sum / w));
    };
    EXPECT_FLOAT_EQ(CalcRms(s.data(), 100), direct(0, 100));
    // Centre 98 would start the window at 98 - 5 = 93 and run past the end. It is shifted, not
    // shortened, so ten samples still count.
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 100, 10, 98), direct(90, 10));  // samples 90 to 99
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 100, 10, 3), direct(0, 10));
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 100, 10, 50), direct(45, 10));
    // A window wider than the data gives 0.
    EXPECT_FLOAT_EQ(CalcRmsAround(s.data(), 5, 10, 2), 0.0f);
}

}  // namespace
