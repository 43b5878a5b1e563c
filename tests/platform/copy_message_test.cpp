/*
 * Checks the byte format of copy messages in both directions. Requests are built by hand from
 * little-endian fields and parsed, while replies are built with CopyMessageWriter, framed, taken
 * off a buffer by TakeCopyMessage and then parsed. Framing and content are separate layers: the
 * parsers get a payload without its length prefix. Each layer is also given cut-short, overlong or
 * oversized input.
 */
#include "platform/copy_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the low n bytes of v, lowest byte first: Le(0x42D, 4) is 2D 04 00 00. n must not exceed 8,
// since a shift by 64 bits or more is undefined.
std::string Le(std::uint64_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// Four bytes of magic and two of version open a payload; the two-byte kind comes next.
const std::string kHeader = Le(0x4C58564D, 4) + Le(1, 2);

TEST(CopyMessage, RequestsAreTakenOnlyWhenWellFormed) {
    const std::string post = kHeader + Le(4, 2) + Le(0x1234, 8) + Le(0x42D, 4);
    plat::CopyRequest request = plat::ParseCopyRequest(post);
    EXPECT_EQ(request.kind, plat::kCopyPost);
    EXPECT_EQ(request.handle, 0x1234u);
    EXPECT_EQ(request.message, 0x42Du);
    request = plat::ParseCopyRequest(kHeader + Le(3, 2) + Le(0x99, 8));
    EXPECT_EQ(request.kind, plat::kCopyActivate);
    EXPECT_EQ(request.handle, 0x99u);
    EXPECT_EQ(plat::ParseCopyRequest(kHeader + Le(1, 2)).kind, plat::kCopyList);

    struct Case {
        const char* what;
        std::string payload;
    };
    const std::vector<Case> refused = {
        {"nothing", ""},
        {"a header cut short", kHeader},
        {"a wrong magic", Le(0x12345678, 4) + Le(1, 2) + Le(1, 2)},
        {"another version", Le(0x4C58564D, 4) + Le(2, 2) + Le(1, 2)},
        {"an unknown kind", kHeader + Le(9, 2)},
        {"a post cut short", post.substr(0, post.size() - 2)},
        {"a post with bytes after it", post + "x"},
        {"a list with bytes after it", kHeader + Le(1, 2) + "x"},
        {"a reply sent as a request", kHeader + Le(5, 2) + Le(1, 4)},
    };
    // Kind 0 is the mark of a refused request, so no real kind may have that value.
    for (const Case& c : refused) EXPECT_EQ(plat::ParseCopyRequest(c.payload).kind, 0) << c.what;
}

TEST(CopyMessage, RepliesReadBackAsWritten) {
    plat::CopyMessageWriter list(plat::kCopyWindows);
    // The list is a count, then for each window an 8-byte handle, a 2-byte title length and the
    // title's bytes. A length of 0 gives an empty title.
    list.U32(2).U64(7).U16(3).Bytes("abc").U64(9).U16(0);
    std::string in = list.Framed() + plat::CopyMessageWriter(plat::kCopyResult).U32(1).Framed();
    bool tooLarge = true;
    // Taking a message removes it from the front of the buffer and leaves the next one whole. The
    // flag starts as true so that the check below proves the call clears it.
    const auto first = plat::TakeCopyMessage(in, plat::kCopyMaxReply, &tooLarge);
    ASSERT_TRUE(first);
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(plat::CopyMessageKindOf(*first), plat::kCopyWindows);
    std::vector<plat::CopyWindow> windows;
    ASSERT_TRUE(plat::ParseCopyWindows(*first, windows));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].handle, 7u);
    EXPECT_EQ(windows[0].title, "abc");
    EXPECT_EQ(windows[1].title, "");
    const auto second = plat::TakeCopyMessage(in, plat::kCopyMaxReply, &tooLarge);
    ASSERT_TRUE(second);
    EXPECT_TRUE(in.empty());
    EXPECT_TRUE(plat::ParseCopyResult(*second));
    EXPECT_FALSE(plat::ParseCopyResult(kHeader + Le(5, 2) + Le(0, 4)));
    EXPECT_FALSE(plat::ParseCopyResult(kHeader + Le(5, 2) + Le(2, 4)));
    EXPECT_FALSE(plat::ParseCopyResult(kHeader + Le(5, 2) + Le(1, 4) + "x"));
    EXPECT_FALSE(plat::ParseCopyResult(*first)) << "a window list is no result";

    // Malformed lists leave the windows as they were.
    const std::string bad[] = {
        kHeader + Le(2, 2) + Le(65, 4),                                                   // too many windows
        kHeader + Le(2, 2) + Le(1, 4) + Le(1, 8) + Le(1024, 2) + std::string(1024, 'x'),  // title too long
        kHeader + Le(2, 2) + Le(1, 4) + Le(1, 8) + Le(3, 2) + "ab",                       // title cut short
        kHeader + Le(2, 2) + Le(0, 4) + "x",                                              // bytes left over
    };
    for (const std::string& payload : bad) {
        EXPECT_FALSE(plat::ParseCopyWindows(payload, windows));
        EXPECT_EQ(windows.size(), 2u);
    }
}

TEST(CopyMessage, IncompleteAndOversizedMessages) {
    bool tooLarge = true;
    // The length prefix does not count itself: 8 is the 6-byte header plus a 2-byte kind. Only 10
    // of the 12 bytes are there until the kind is added.
    std::string in = Le(8, 4) + kHeader;
    EXPECT_FALSE(plat::TakeCopyMessage(in, plat::kCopyMaxRequest, &tooLarge));
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(in.size(), 10u) << "an incomplete message stays for the bytes to come";
    in += Le(1, 2);
    EXPECT_EQ(plat::TakeCopyMessage(in, plat::kCopyMaxRequest, &tooLarge), kHeader + Le(1, 2));
    in = Le(3, 3);
    // Three bytes do not even fill the length prefix, so this too counts as incomplete, not as too
    // large.
    EXPECT_FALSE(plat::TakeCopyMessage(in, plat::kCopyMaxRequest, &tooLarge));
    EXPECT_FALSE(tooLarge);
    in = Le(0x7FFFFFFF, 4) + kHeader;
    // A length over the limit is reported from the prefix alone, without waiting for the announced
    // bytes.
    EXPECT_FALSE(plat::TakeCopyMessage(in, plat::kCopyMaxRequest, &tooLarge));
    EXPECT_TRUE(tooLarge);
}

}  // namespace
