// What a copy's listening socket (gui/copy_link.h) decides about the callers that reach it,
// without the socket: whether a caller is taken, what each of its requests is answered, and
// when it is cut off (a request longer than any request, or bytes that are no request). The
// socket code checks the caller's user, hands over what arrives and writes the replies.
// User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace plat {

class WindowServices;

class CopyServer {
public:
    // The most callers served at once; a further one is refused.
    static constexpr std::size_t kMaxCallers = 16;
    // Posts a message (both parameters 0) to a window of this process; true when it was queued.
    using PostFunction = std::function<bool(HWND window, UINT message)>;

    // Answers for the top-level windows of `local` (none when it is null); `accepted` lists the
    // messages callers may post.
    CopyServer(WindowServices* local, std::vector<UINT> accepted, PostFunction post);

    // A caller that connected: false, and nothing kept, when kMaxCallers are served already.
    bool Admit(const void* caller);
    struct Served {
        std::vector<std::string> replies;  // framed, to be written in this order
        bool drop = false;                 // then the caller is to be cut off (and forgotten)
    };
    // Bytes that arrived from a caller: each request complete by now is answered, until one is
    // too long or no request. A caller that was not admitted is dropped.
    Served Receive(const void* caller, std::string_view bytes);
    // The caller is gone; its unfinished request with it.
    void Forget(const void* caller);
    std::size_t Callers() const { return callers_.size(); }

    // The framed reply to one request payload; empty for a payload that is no request.
    std::string Answer(std::string_view payload);

private:
    bool IsLocalTopLevel(std::uint64_t handle) const;

    WindowServices* local_;
    std::vector<UINT> accepted_;
    PostFunction post_;
    // What each caller sent that is no complete request yet.
    std::map<const void*, std::string> callers_;
};

}  // namespace plat
