/*
 * Answers requests from connected callers on behalf of one WindowServices. A caller has to pass
 * Admit first, which gives it a buffer in callers_; Receive appends new bytes there, takes off the
 * complete requests and passes them to Answer, and Forget frees the place. A drop is merely
 * reported: the entry stays until Forget is called.
 */
#include "platform/copy_server.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/copy_message.h"
#include "platform/window_services.h"

namespace plat {

CopyServer::CopyServer(WindowServices* local, std::vector<UINT> accepted, PostFunction post)
    : local_(local), accepted_(std::move(accepted)), post_(std::move(post)) {}

bool CopyServer::Admit(const void* caller) {
    if (callers_.size() >= kMaxCallers) return false;
    // Creates an empty buffer; a caller already present keeps what it has sent.
    callers_[caller];
    return true;
}

CopyServer::Served CopyServer::Receive(const void* caller, std::string_view bytes) {
    Served served;
    auto it = callers_.find(caller);
    if (it == callers_.end()) {
        served.drop = true;
        return served;
    }
    std::string& in = it->second;
    in.append(bytes);
    bool tooLarge = false;
    while (std::optional<std::string> request = TakeCopyMessage(in, kCopyMaxRequest, &tooLarge)) {
        std::string reply = Answer(*request);
        // What follows a payload that is no request is not looked at, but replies gathered before
        // it are still returned.
        if (reply.empty()) {
            served.drop = true;
            break;
        }
        served.replies.push_back(std::move(reply));
    }
    if (tooLarge) served.drop = true;
    return served;
}

void CopyServer::Forget(const void* caller) {
    callers_.erase(caller);
}

bool CopyServer::IsLocalTopLevel(std::uint64_t handle) const {
    if (!local_) return false;
    // Listed afresh for each check, so a handle from an earlier reply is refused once its window
    // has left the list.
    const std::vector<HWND> windows = local_->EnumTopLevelWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [handle](HWND w) { return reinterpret_cast<std::uintptr_t>(w) == handle; });
}

std::string CopyServer::Answer(std::string_view payload) {
    const CopyRequest request = ParseCopyRequest(payload);
    if (request.kind == kCopyList) {
        std::vector<HWND> windows = local_ ? local_->EnumTopLevelWindows() : std::vector<HWND>();
        if (windows.size() > kCopyMaxWindows) windows.resize(kCopyMaxWindows);
        CopyMessageWriter w(kCopyWindows);
        w.U32(static_cast<std::uint32_t>(windows.size()));
        for (HWND window : windows) {
            std::string title = local_->GetWindowTitle(window);
            // ParseCopyWindows refuses a longer title, and the whole list with it.
            if (title.size() > kCopyMaxTitle) title.resize(kCopyMaxTitle);
            w.U64(reinterpret_cast<std::uintptr_t>(window))
                .U16(static_cast<std::uint16_t>(title.size()))
                .Bytes(title);
        }
        return w.Framed();
    }
    if (request.kind == kCopyActivate || request.kind == kCopyPost) {
        const UINT message = request.message;
        bool ok = IsLocalTopLevel(request.handle);
        HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.handle));
        if (ok && request.kind == kCopyActivate) ok = local_->SetForegroundWindow(window);
        if (ok && request.kind == kCopyPost) {
            // The order matters: an unlisted message never reaches post_, and an empty post_,
            // which would throw when called, gives a refusal.
            ok = std::find(accepted_.begin(), accepted_.end(), message) != accepted_.end() && post_ &&
                 post_(window, message);
        }
        return CopyMessageWriter(kCopyResult).U32(ok ? 1 : 0).Framed();
    }
    return std::string();
}

}  // namespace plat
