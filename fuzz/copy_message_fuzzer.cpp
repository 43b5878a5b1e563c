// The parser of the messages between copies of the program: the input's bytes arrive on a
// socket (the first byte says whether as requests or as replies, and how they are cut into
// pieces); every complete message is taken apart as a request, a window list and a result.
// What is taken, written again, gives the same payload.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/copy_message.h"

namespace {

// The payload of a written message (the framed bytes without their length).
std::string Payload(const plat::CopyMessageWriter& writer) {
    return writer.Framed().substr(4);
}

void Check(const std::string& payload, std::size_t max) {
    if (payload.size() > max) __builtin_trap();
    const std::uint16_t kind = plat::CopyMessageKindOf(payload);
    const plat::CopyRequest request = plat::ParseCopyRequest(payload);
    if (request.kind != 0) {
        if (request.kind != kind) __builtin_trap();
        plat::CopyMessageWriter again(static_cast<plat::CopyMessageKind>(request.kind));
        if (request.kind != plat::kCopyList) again.U64(request.handle);
        if (request.kind == plat::kCopyPost) again.U32(request.message);
        if (Payload(again) != payload) __builtin_trap();
    }
    std::vector<plat::CopyWindow> windows;
    if (plat::ParseCopyWindows(payload, windows)) {
        if (kind != plat::kCopyWindows || windows.size() > plat::kCopyMaxWindows) __builtin_trap();
        plat::CopyMessageWriter again(plat::kCopyWindows);
        again.U32(static_cast<std::uint32_t>(windows.size()));
        for (const plat::CopyWindow& w : windows) {
            if (w.title.size() > plat::kCopyMaxTitle) __builtin_trap();
            again.U64(w.handle).U16(static_cast<std::uint16_t>(w.title.size())).Bytes(w.title);
        }
        if (Payload(again) != payload) __builtin_trap();
    }
    if (plat::ParseCopyResult(payload) &&
        Payload(plat::CopyMessageWriter(plat::kCopyResult).U32(1)) != payload)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t max = (data[0] & 1) ? plat::kCopyMaxReply : plat::kCopyMaxRequest;
    const std::size_t piece = 1 + (data[0] >> 1);
    std::string_view rest = mvxfuzz::Bytes(data + 1, size - 1);
    std::string in;
    bool tooLarge = false;
    while (!rest.empty() && !tooLarge) {
        const std::string_view arrived = rest.substr(0, piece);
        rest.remove_prefix(arrived.size());
        in.append(arrived);
        while (std::optional<std::string> payload = plat::TakeCopyMessage(in, max, &tooLarge))
            Check(*payload, max);
    }
    return 0;
}
