/*
 * Checks how a channel id packs a kind and an index into 32 bits, and how ids turn into names and
 * back. The kind lies above bit 15 and the index below, so kind 1 with index 12 is 1 * 65536 + 12
 * = 0x1000C.
 */
#include "data/util/channel_id.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Name(std::int32_t id) {
    // Returning std::string copies the text before the buffer goes away.
    char buffer[16];
    return FormatChannelName(buffer, id);
}

TEST(ChannelId, KindAndIndex) {
    EXPECT_EQ(MakeChannelId(1, 12), 0x1000C);
    EXPECT_EQ(GetChannelKind(0x1000C), 1);
    EXPECT_EQ(GetChannelIndex(0x1000C), 12);
    EXPECT_EQ(GetChannelKind(-1), -1);
    EXPECT_EQ(GetChannelIndex(-1), 0xFFFF);
    char prefix[4];
    EXPECT_STREQ(GetChannelPrefix(prefix, MakeChannelId(4, 0)), "oc");
    EXPECT_STREQ(GetChannelPrefix(prefix, MakeChannelId(10, 0)), "ch");
}

TEST(ChannelId, Names) {
    struct Case {
        std::int32_t id;
        const char* name;
    } cases[] = {{-1, "Non"},
                 {MakeChannelId(0, 0), "ch0"},
                 {MakeChannelId(9, 17), "qc17"},
                 {MakeChannelId(12, 3), "ch3"},
                 {MakeChannelId(1, 12), "vc12"},
                 {MakeChannelId(4, 0), "oc0"},
                 {MakeChannelId(0, 65535), "ch65535"}};
    for (const Case& c : cases) EXPECT_EQ(Name(c.id), c.name) << c.id;
}

// At most three digits are read, so "ch1234" gives index 123. A prefix with nothing behind it
// fails, but one followed by a letter gives index 0.
TEST(ChannelId, Parsing) {
    struct Case {
        const char* text;
        std::int32_t id;
    } cases[] = {{"ch", -1},
                 {"vc12", MakeChannelId(1, 12)},
                 {"xx5", -1},
                 {"CH3", -1},
                 {"ch1234", MakeChannelId(0, 123)},
                 {"chA", MakeChannelId(0, 0)},
                 {"oc7", MakeChannelId(4, 7)},
                 {"tc2", MakeChannelId(5, 2)},
                 {"qc99", MakeChannelId(9, 99)},
                 {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(ParseChannelName(c.text), c.id) << c.text;
    for (std::int32_t id : {MakeChannelId(2, 5), MakeChannelId(7, 999)})
        EXPECT_EQ(ParseChannelName(Name(id)), id);
}

}  // namespace
