// Messages between copies of the program run by the same user. Each copy listens on its own
// local socket in a folder only that user may open (a folder that is not the user's own, or
// that others may enter, is refused), and refuses a caller of another user. Through the
// socket another copy lists this copy's top-level windows with their titles, brings one of
// them to the front, or posts one of them a message. A message is posted only when it is one
// the receiving copy accepts and the window is one of its top-level windows; both parameters
// arrive as 0, since an address means nothing in another process. Everything read from a
// socket is checked (sizes, counts, kinds) before it is used.
// A copy waiting for an answer serves the requests that reach it meanwhile, so two copies
// asking each other at once do not wait for each other. A caller that sends no whole request
// for a few seconds is cut off: the callers served at once are few, and a stuck or idle one
// must not shut the others out.
// User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace plat {

class WindowServices;

class CopyLink {
public:
    // Listens in `folder` (a program text; empty takes the user's own folder of the program)
    // and answers for the top-level windows of `local`. `accepted` lists the messages other
    // copies may post. Null when the folder is not safe or the socket cannot listen.
    static std::unique_ptr<CopyLink> Start(std::string_view folder, WindowServices* local,
                                           std::vector<UINT> accepted);
    ~CopyLink();
    CopyLink(const CopyLink&) = delete;
    CopyLink& operator=(const CopyLink&) = delete;

    // The top-level windows of the other copies listening in the folder. The handles stand
    // for those windows in this process (the same window keeps its handle); they are no
    // windows of this process, so only the calls below take them.
    std::vector<HWND> OtherWindows();
    bool IsOtherWindow(HWND window) const;
    // The title as it was when the window was last listed (CP932).
    std::string TitleOf(HWND window) const;
    // TRUE when the other copy took the request.
    BOOL Activate(HWND window);
    BOOL Post(HWND window, UINT message);

    // The user's own folder of the program's sockets.
    static std::string DefaultFolder();
    // Lets tests cut quiet callers off sooner; 0 restores the program's own limit.
    static void SetQuietLimitForTesting(int milliseconds);

    struct Impl;

private:
    explicit CopyLink(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The program's own link, started once after the top-level window services are installed:
// from then on those services list, name and activate the other copies' windows too.
// FALSE when the link cannot listen; the program then runs without it.
BOOL StartCopyLink(std::vector<UINT> accepted, std::string_view folder = {});
void StopCopyLink();
// Posts a message to a top-level window of another copy (a handle from the window services).
BOOL PostCopyMessage(HWND window, UINT message);

}  // namespace plat
