#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(std::string_view s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

TEST(Text, LiteralsAreCp932Bytes) {
    EXPECT_EQ(Hex("表"), "955C");  // its second byte is "\"
    EXPECT_EQ(Hex("ﾌｫﾙﾀﾞ"), "CCABD9C0DE");
    EXPECT_EQ(Hex("試験"), "8E8E8CB1");
}

TEST(Text, LeadByteRanges) {
    struct Case {
        unsigned c;
        bool lead;
    } cases[] = {{0x00, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true},
                 {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xE0, true},
                 {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const Case& c : cases) EXPECT_EQ(plat::IsLeadByte(static_cast<unsigned char>(c.c)), c.lead) << c.c;
}

TEST(Text, ConvertsBothWays) {
    const std::string cp932 = "試験条件 ch1 ﾃﾞｰﾀ 表\\";
    std::string utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8(cp932, utf8));
    EXPECT_EQ(utf8, reinterpret_cast<const char*>(u8"試験条件 ch1 ﾃﾞｰﾀ 表\\"));
    std::string back;
    ASSERT_TRUE(plat::Utf8ToCp932(utf8, back));
    EXPECT_EQ(back, cp932);
}

TEST(Text, ReportsBytesItCannotConvert) {
    struct Case {
        std::string cp932;
        std::size_t bad;
        std::string utf8;
    } cases[] = {
        {"a\x81", 1, "a\xEF\xBF\xBD"},    // lead byte cut off at the end
        {"\x81 b", 1, "\xEF\xBF\xBD b"},  // lead byte without a valid second byte
        {"x\x80y", 1, "x\xEF\xBF\xBDy"},  // unassigned single byte
    };
    for (const Case& c : cases) {
        std::string out;
        std::size_t bad = 99;
        EXPECT_FALSE(plat::Cp932ToUtf8(c.cp932, out, &bad)) << Hex(c.cp932);
        EXPECT_EQ(bad, c.bad) << Hex(c.cp932);
        EXPECT_EQ(Hex(out), Hex(c.utf8));
    }
    std::string out;
    std::size_t bad = 0;
    // An emoji has no CP932 form; an invalid UTF-8 byte neither.
    EXPECT_FALSE(
        plat::Utf8ToCp932("a\xF0\x9F\x98\x80"
                          "b\xFF",
                          out, &bad));
    EXPECT_EQ(out, "a?b?");
    EXPECT_EQ(bad, 5u);
}

TEST(Text, CaseFoldingLeavesDoubleByteCharactersAlone) {
    EXPECT_TRUE(plat::EqualNoCase("Param", "PARAM"));
    EXPECT_FALSE(plat::EqualNoCase("Param", "Parax"));
    // 0x83 0x61 and 0x83 0x41 are different katakana; their second bytes look like "a" and "A".
    EXPECT_FALSE(plat::EqualNoCase("\x83\x61", "\x83\x41"));
    EXPECT_TRUE(plat::EqualNoCase("\x83\x61x", "\x83\x61X"));
}

}  // namespace
