#include "data/util/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> All(char* (*tok)(const char*, const char*), const char* text, const char* delims) {
    std::vector<std::string> tokens;
    for (char* t = tok(text, delims); t; t = tok(nullptr, delims)) tokens.emplace_back(t);
    return tokens;
}

using Tokens = std::vector<std::string>;

TEST(Tokenizer, EmptyFieldsAndDoubleByteCharacters) {
    EXPECT_EQ(All(StrTokDbcs, "a,,b", ","), (Tokens{"a", "", "b"}));
    EXPECT_EQ(All(StrTokDbcs, "a,b,", ","), (Tokens{"a", "b"}));
    EXPECT_EQ(All(StrTokDbcs, ",x", ","), (Tokens{"", "x"}));
    EXPECT_EQ(All(StrTokDbcs, "", ","), Tokens{});
    // "表" ends in the byte of "\": it does not split; a real "\" does, even behind "高"
    // (whose second byte has a lead-byte value).
    EXPECT_EQ(All(StrTokDbcs, "表\\x", "\\"), (Tokens{"表", "x"}));
    EXPECT_EQ(All(StrTokDbcs, "\x8D\x82\\y", "\\"), (Tokens{"\x8D\x82", "y"}));
    EXPECT_EQ(All(StrTokDbcs, "\\a", "\\"), (Tokens{"", "a"}));
    EXPECT_EQ(All(StrTokDbcs, "a\tb c", "\t "), (Tokens{"a", "b", "c"}));
}

TEST(Tokenizer, QuotesKeepDelimiters) {
    EXPECT_EQ(All(StrTokQuoted, "\"x,y\",z", ","), (Tokens{"\"x,y\"", "z"}));
    EXPECT_EQ(All(StrTokQuoted, "a\"b,c\"d,e,,", ","), (Tokens{"a\"b,c\"d", "e", ""}));
    char out[16];
    EXPECT_STREQ(RemoveQuotes(out, "\"x,y\""), "x,y");
    EXPECT_STREQ(RemoveQuotes(out, ""), "");
}

TEST(Tokenizer, LongTextsAndRestart) {
    std::string full(kTokenTextMax, 'a');  // one token of the largest size fits with its terminator
    char* t = StrTokDbcs(full.c_str(), ",");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t).size(), full.size());
    EXPECT_EQ(StrTokDbcs(nullptr, ","), nullptr);
    std::string tooLong(kTokenTextMax + 1, 'a');
    EXPECT_EQ(StrTokDbcs(tooLong.c_str(), ","), nullptr);
    EXPECT_EQ(StrTokDbcs(nullptr, ","), nullptr);  // nothing to continue
    EXPECT_STREQ(StrTokDbcs("p,q", ","), "p");
    EXPECT_STREQ(StrTokQuoted("r,s", ","), "r");  // the two share one state: a new text restarts
    EXPECT_STREQ(StrTokDbcs(nullptr, ","), "s");
}

}  // namespace
