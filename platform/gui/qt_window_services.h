// The top-level window services (platform/window_services.h) over this program's own
// windows. The program installs them at start. User-interface thread only.
#pragma once

namespace plat {
void InstallQtWindowServices();
}
