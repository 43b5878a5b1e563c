// What a copy's listening socket decides about its callers: the input is a run of callers
// connecting, sending bytes in pieces and going, driven through the server part of the copy
// link as its socket code drives it. The first four bytes set this copy's windows: their
// number (up to 71, more than a list carries), their title lengths (the first may be longer
// than a list carries) and which of them may be activated and posted to. Then each event is
// one byte: the top two bits say connect (0), go (1) or send (2, 3), the rest which of 20
// callers (more than are served at once); a send is followed by its length byte and its bytes.
// Checked against what the server is meant to decide: only kMaxCallers callers at once; a
// caller is cut off exactly at a length beyond any request or at a complete message that is
// no request, and answered for every request before it; lists hold this copy's first windows
// with their titles cut to what a list carries; activate and post say done only for a
// top-level window here that takes it, and post only an accepted message.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/copy_message.h"
#include "platform/copy_server.h"
#include "platform/window_services.h"

namespace {

constexpr std::size_t kCallerIds = 20;
constexpr UINT kAccepted[] = {0x42C, 0x42D};

bool Accepted(UINT message) {
    return std::find(std::begin(kAccepted), std::end(kAccepted), message) != std::end(kAccepted);
}

// The window i stands as handle (i + 1) * 0x100 (the seeds write their requests so).
std::uintptr_t HandleOf(std::size_t i) {
    return (i + 1) * 0x100;
}

class FakeWindows : public plat::WindowServices {
public:
    void Set(const std::uint8_t* setup) {
        windows.clear();
        titles.clear();
        const std::size_t count = setup[0] % 72;
        for (std::size_t i = 0; i < count; ++i) {
            windows.push_back(reinterpret_cast<HWND>(HandleOf(i)));
            // The first title may be longer than a list carries; short ones keep lists cheap.
            const std::size_t length = i == 0 ? setup[1] * 8u % 1200 : (setup[1] + i) % 32;
            titles.push_back(std::string(length, static_cast<char>('A' + i % 26)));
        }
        activates = setup[2];
        posts = setup[3];
        activated.clear();
        posted.clear();
    }
    // The index of a handle among the windows, or -1.
    int IndexOf(std::uint64_t handle) const {
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (reinterpret_cast<std::uintptr_t>(windows[i]) == handle) return static_cast<int>(i);
        return -1;
    }
    bool Takes(std::uint8_t mask, std::uint64_t handle) const {
        const int i = IndexOf(handle);
        return i >= 0 && (mask >> (i % 8)) & 1;
    }

    std::vector<HWND> EnumTopLevelWindows() override { return windows; }
    std::string GetWindowTitle(HWND window) override {
        const int i = IndexOf(reinterpret_cast<std::uintptr_t>(window));
        if (i < 0) __builtin_trap();
        return titles[static_cast<std::size_t>(i)];
    }
    bool SetForegroundWindow(HWND window) override {
        activated.push_back(window);
        return Takes(activates, reinterpret_cast<std::uintptr_t>(window));
    }
    bool GetNormalRect(HWND, RECT*) override { return false; }
    bool MoveWindow(HWND, int, int, int, int, bool) override { return false; }

    bool Post(HWND window, UINT message) {
        posted.push_back({window, message});
        return Takes(posts, reinterpret_cast<std::uintptr_t>(window));
    }

    std::vector<HWND> windows;
    std::vector<std::string> titles;
    std::uint8_t activates = 0;
    std::uint8_t posts = 0;
    std::vector<HWND> activated;
    std::vector<std::pair<HWND, UINT>> posted;
};

FakeWindows g_windows;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

std::uint64_t Le(std::string_view bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

// The payload of a framed reply, which holds exactly one message.
std::string_view PayloadOf(const std::string& framed) {
    Require(framed.size() >= 4 && Le(std::string_view(framed).substr(0, 4)) == framed.size() - 4);
    return std::string_view(framed).substr(4);
}

// The reply to a request as it is meant to be.
void CheckReply(const plat::CopyRequest& request, const std::string& reply) {
    const std::string_view payload = PayloadOf(reply);
    if (request.kind == plat::kCopyList) {
        std::vector<plat::CopyWindow> listed;
        Require(plat::ParseCopyWindows(payload, listed));
        Require(listed.size() == std::min<std::size_t>(g_windows.windows.size(), plat::kCopyMaxWindows));
        for (std::size_t i = 0; i < listed.size(); ++i) {
            Require(listed[i].handle == HandleOf(i));
            Require(listed[i].title == g_windows.titles[i].substr(0, plat::kCopyMaxTitle));
        }
        return;
    }
    Require(plat::CopyMessageKindOf(payload) == plat::kCopyResult);
    bool done = false;
    if (request.kind == plat::kCopyActivate) {
        done = g_windows.Takes(g_windows.activates, request.handle);
    } else {
        done = Accepted(request.message) && g_windows.Takes(g_windows.posts, request.handle);
    }
    Require(plat::ParseCopyResult(payload) == done);
    Require(payload == PayloadOf(plat::CopyMessageWriter(plat::kCopyResult).U32(done ? 1 : 0).Framed()));
}

struct Caller {
    bool admitted = false;
    std::string pending;  // what the caller sent that is no complete message yet
};

// Sends bytes from a caller and checks what the server makes of them against the rules.
void Send(plat::CopyServer& server, std::vector<Caller>& callers, std::size_t id, std::string_view bytes) {
    Caller& caller = callers[id];
    const std::size_t activated = g_windows.activated.size();
    const std::size_t posted = g_windows.posted.size();
    const plat::CopyServer::Served served = server.Receive(&callers[id], bytes);
    if (!caller.admitted) {
        Require(served.drop && served.replies.empty());
        return;
    }
    // The messages complete by now, up to the first that ends the caller.
    caller.pending.append(bytes);
    std::vector<plat::CopyRequest> requests;
    bool drop = false;
    while (caller.pending.size() >= 4 && !drop) {
        const std::uint64_t length = Le(std::string_view(caller.pending).substr(0, 4));
        if (length > plat::kCopyMaxRequest) {
            drop = true;
            break;
        }
        if (caller.pending.size() - 4 < length) break;
        const plat::CopyRequest request =
            plat::ParseCopyRequest(std::string_view(caller.pending).substr(4, length));
        caller.pending.erase(0, 4 + length);
        if (request.kind == 0)
            drop = true;
        else
            requests.push_back(request);
    }
    Require(served.drop == drop);
    Require(served.replies.size() == requests.size());
    // Each activate asked this copy's window services only about one of its windows, each post
    // posted only an accepted message to one of them.
    std::size_t activates = 0;
    std::size_t posts = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        CheckReply(requests[i], served.replies[i]);
        const bool window = g_windows.IndexOf(requests[i].handle) >= 0;
        if (requests[i].kind == plat::kCopyActivate && window) ++activates;
        if (requests[i].kind == plat::kCopyPost && window && Accepted(requests[i].message)) ++posts;
    }
    Require(g_windows.activated.size() - activated == activates);
    Require(g_windows.posted.size() - posted == posts);
    for (std::size_t i = posted; i < g_windows.posted.size(); ++i) {
        Require(g_windows.IndexOf(reinterpret_cast<std::uintptr_t>(g_windows.posted[i].first)) >= 0);
        Require(Accepted(g_windows.posted[i].second));
    }
    if (drop) {
        // The socket code cuts the caller off, and the server forgets it.
        server.Forget(&callers[id]);
        caller = Caller();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    g_windows.Set(data);
    plat::CopyServer server(&g_windows, std::vector<UINT>(std::begin(kAccepted), std::end(kAccepted)),
                            [](HWND window, UINT message) { return g_windows.Post(window, message); });
    std::vector<Caller> callers(kCallerIds);
    std::size_t served = 0;
    for (std::size_t at = 4; at < size;) {
        const std::uint8_t event = data[at++];
        const std::size_t id = (event & 0x3F) % kCallerIds;
        Caller& caller = callers[id];
        switch (event >> 6) {
            case 0:
                // A new connection: a caller already served stays as it is.
                if (caller.admitted) break;
                caller.admitted = server.Admit(&callers[id]);
                Require(caller.admitted == (served < plat::CopyServer::kMaxCallers));
                break;
            case 1:
                server.Forget(&callers[id]);
                caller = Caller();
                break;
            default: {
                const std::size_t length = at < size ? data[at++] : 0;
                const std::size_t n = std::min(length, size - at);
                Send(server, callers, id, mvxfuzz::Bytes(data + at, n));
                at += n;
                break;
            }
        }
        served = static_cast<std::size_t>(
            std::count_if(callers.begin(), callers.end(), [](const Caller& c) { return c.admitted; }));
        Require(server.Callers() == served);
        Require(served <= plat::CopyServer::kMaxCallers);
    }
    return 0;
}
