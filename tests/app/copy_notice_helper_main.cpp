// Another copy of the program as far as the local channel goes, for the tests of what the
// program takes from other processes: it finds the top-level window whose title begins with
// argv[1] among the other copies' windows and posts it each message given after (numbers in
// C notation), printing 1 for a post the other copy took and 0 for one it refused, a line each.
// Ends with 2 when no such window is listed, 3 when its own link cannot listen.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gui/copy_link.h"
#include "platform/gui/win_app.h"

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    // It shows no window of its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::EnsureGuiApplication();
    const std::unique_ptr<plat::CopyLink> link = plat::CopyLink::Start({}, nullptr, {});
    if (!link) return 3;
    const std::string prefix = argv[1];
    HWND target = nullptr;
    for (HWND window : link->OtherWindows()) {
        if (link->TitleOf(window).rfind(prefix, 0) == 0) target = window;
    }
    if (target == nullptr) return 2;
    for (int i = 2; i < argc; ++i) {
        const UINT message = static_cast<UINT>(std::strtoul(argv[i], nullptr, 0));
        std::printf("%d\n", link->Post(target, message) ? 1 : 0);
    }
    std::fflush(stdout);
    return 0;
}
