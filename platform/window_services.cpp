/*
 * Keeps one process-wide pointer to the installed services, swapped and read atomically and never
 * deleted here.
 */
#include "platform/window_services.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<WindowServices*> g_services{nullptr};
}

WindowServices* SetWindowServices(WindowServices* services) {
    return g_services.exchange(services);
}

WindowServices* GetWindowServices() {
    return g_services.load();
}

}  // namespace plat
