// The messages between copies of the program (gui/copy_link.h) as bytes: each message is its
// payload length (4 bytes), then magic, version and kind (4, 2 and 2 bytes), then the body;
// every number is little-endian. Building messages and taking received bytes apart, without
// sockets: whatever is taken apart is checked (sizes, counts, kinds) before it is used, and a
// payload that breaks any rule is refused whole. Plain code, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum CopyMessageKind : std::uint16_t {
    kCopyList = 1,      // request: the top-level windows
    kCopyWindows = 2,   // reply: count, then handle, title length and title of each
    kCopyActivate = 3,  // request: handle
    kCopyPost = 4,      // request: handle, message
    kCopyResult = 5,    // reply: 1 done, 0 refused
};

inline constexpr std::size_t kCopyHeaderSize = 8;
inline constexpr std::uint32_t kCopyMaxWindows = 64;
// Titles go as the window services read them, up to 1023 bytes.
inline constexpr std::size_t kCopyMaxTitle = 1023;
// The largest payloads a copy takes: a request, and a reply (a full window list).
inline constexpr std::size_t kCopyMaxRequest = kCopyHeaderSize + 12;
inline constexpr std::size_t kCopyMaxReply = kCopyHeaderSize + 4 + kCopyMaxWindows * (8 + 2 + kCopyMaxTitle);

// Builds one message of a kind.
class CopyMessageWriter {
public:
    explicit CopyMessageWriter(CopyMessageKind kind);
    CopyMessageWriter& U16(std::uint16_t v) { return Put(v, 2); }
    CopyMessageWriter& U32(std::uint32_t v) { return Put(v, 4); }
    CopyMessageWriter& U64(std::uint64_t v) { return Put(v, 8); }
    CopyMessageWriter& Bytes(std::string_view text);
    // The message as it goes on the socket: the payload's length, then the payload.
    std::string Framed() const;

private:
    CopyMessageWriter& Put(std::uint64_t v, int n);
    std::string bytes_;
};

// Takes one complete message off the front of `in` and returns its payload; nullopt while it is
// incomplete, and for one whose payload is longer than `max` (*tooLarge is then set and the
// connection is to be dropped).
std::optional<std::string> TakeCopyMessage(std::string& in, std::size_t max, bool* tooLarge);

// The kind of a payload with a well-formed header (magic and version), else 0.
std::uint16_t CopyMessageKindOf(std::string_view payload);

// A request as another copy sends it; kind 0 for anything else.
struct CopyRequest {
    std::uint16_t kind = 0;     // kCopyList, kCopyActivate or kCopyPost
    std::uint64_t handle = 0;   // the window, for activate and post
    std::uint32_t message = 0;  // for post
};
CopyRequest ParseCopyRequest(std::string_view payload);

struct CopyWindow {
    std::uint64_t handle = 0;
    std::string title;
};
// A window-list reply; false (windows untouched) for a malformed one: more than
// kCopyMaxWindows windows, a title longer than kCopyMaxTitle, bytes missing or left over.
bool ParseCopyWindows(std::string_view payload, std::vector<CopyWindow>& windows);

// True for a well-formed result reply that says done.
bool ParseCopyResult(std::string_view payload);

}  // namespace plat
