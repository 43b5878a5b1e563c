#include "data/util/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFit, FitToWidthPadsOrCutsOnCharacterBoundaries) {
    struct Case {
        std::string text;
        int n;
        std::string result;
    } cases[] = {
        {"ABCDE", 8, "ABCDE   "},
        {"ABCDEFG\x95\x5CZ", 8, "ABCDEFG"},  // byte 7 starts "表": 7 bytes
        {"ABCDEFGHIJ", 8, "ABCDEFGH"},
        {"ABC", 0, "ABC"},
        {"ABC", -2, "ABC"},
        {"", 3, "   "},
        // "高" is 0x8D 0x82: its second byte has a lead-byte value, yet the cut keeps it whole.
        {"\x8D\x82\x8D\x82\x8D\x82", 4, "\x8D\x82\x8D\x82"},
        {"A\x8D\x82\x8D\x82", 4, "A\x8D\x82"},
        {"\xB1\xB2\xB3", 2, "\xB1\xB2"},  // half-width katakana are single bytes
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        FitToWidth(s, c.n);
        EXPECT_EQ(s, c.result) << c.text << " " << c.n;
    }
    std::string shortText = "AB";
    TruncateDbcs(shortText, 5);
    EXPECT_EQ(shortText, "AB");  // TruncateDbcs never pads
    PadWithBlanks(shortText, 4);
    EXPECT_EQ(shortText, "AB  ");
}

TEST(TextFit, FitToWidthWithSuffix) {
    struct Case {
        std::string text;
        int n;
        std::string result;
    } cases[] = {
        {"ABCDEFGH", 6, "ABC..."},
        {"ABCDEFGH", 3, "ABCDEFGH"},  // no room beside the suffix: unchanged
        {"AB", 6, "AB... "},
        {"ABCDE", 6, "ABC..."},
        {"AB\x95\x5C"
         "CDEF",
         6, "AB..."},  // "表" would be split: cut before it, not padded
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        FitToWidthWithSuffix(s, c.n, "...");
        EXPECT_EQ(s, c.result) << c.text << " " << c.n;
    }
}

TEST(TextFit, CutFrontToWidthKeepsTheEndBehindTheMark) {
    struct Case {
        std::string text;
        int n;
        std::string result;
    } cases[] = {
        {"ABCDEFGH", 6, "..EFGH"},
        {"ABCDEF", 6, "ABCDEF"},      // fits: unchanged
        {"ABCDEFGH", 2, "ABCDEFGH"},  // no room beside the mark: unchanged
        {"ABCDEFGH", 0, "ABCDEFGH"},
        // "高" is 0x8D 0x82: its second byte has a lead-byte value, so only a scan from the front
        // finds where a character begins. Room for 3 bytes keeps the last "高" alone.
        {"A\x8D\x82\x8D\x82\x8D\x82", 5, "..\x8D\x82"},
        {"Z\x8D\x82\x8D\x82Z", 5, "..\x8D\x82Z"},
        {"\xB1\xB2\xB3\xB4", 3, "..\xB4"},  // half-width katakana are single bytes
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        CutFrontToWidth(s, c.n, "..");
        EXPECT_EQ(s, c.result) << c.text << " " << c.n;
    }
}

TEST(TextFit, BlanksAndLineEnds) {
    char out[16] = {};
    EXPECT_STREQ(CopyWithoutLeadingBlanks(out, "   12 3"), "12 3");
    char line[] = "abc\r\n\n";
    EXPECT_STREQ(TrimLineEnd(line), "abc");
    char empty[] = "\r\n";
    EXPECT_STREQ(TrimLineEnd(empty), "");
}

}  // namespace
