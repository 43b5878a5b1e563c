/*
 * Splits one text line into the fields of an ArithmeticInfo and checks quoting, absent fields and
 * over-long fields.
 */
#include "calc/arithmetic_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ArithmeticLine, FieldsInOrderQuotesRemoved) {
    ArithmeticInfo info;
    std::strcpy(info.remarks, "kept");
    // The comma inside the quotes does not split, so this is five fields rather than six, and
    // remarks gets nothing.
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
    // Each field has its own limit: 50 '=' come back as 10 and 500 'f' as 100.
    std::string line = result + "\t" + std::string(50, '=').append("\t") + std::string(500, 'f');
    ParseArithmeticLine(&info, line.c_str(), '\t');
    EXPECT_EQ(std::string(info.result), std::string(19, 'r'));
    EXPECT_EQ(std::string(info.assignOp), std::string(10, '='));
    EXPECT_EQ(std::string(info.formula), std::string(100, 'f'));
}

}  // namespace
