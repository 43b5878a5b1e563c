#include "platform/window_services.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<WindowServices*> g_services{nullptr};
}

WindowServices* SetWindowServices(WindowServices* services) { return g_services.exchange(services); }

WindowServices* GetWindowServices() { return g_services.load(); }

RECT GetDesktopWorkArea() {
    RECT area{0, 0, 1600, 1200};
    WindowServices* services = g_services.load();
    RECT reported{};
    if (services && services->GetWorkArea(&reported)) area = reported;
    return area;
}

}  // namespace plat
