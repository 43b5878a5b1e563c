// Ours in the start benchmark (bench/app_start.cpp): the program's start as app/main.cpp makes
// it, from the program folder the benchmark names, with the still-window probe of
// bench/start_probe.h made with the application. A program of its own without the benchmark
// library, as the plain window's is, so that each start carries its window and the probe and
// nothing more.
#include <QApplication>
#include <cstdlib>
#include <string>

#include "app/ext_classes.h"
#include "bench/start_probe.h"
#include "platform/system_info.h"

namespace {

void InstallProbe() {
    new start_probe::StillWindowProbe;
}

CExtApp theApp;

}  // namespace

int main() {
    const char* root = std::getenv("MVX_START_ROOT");
    if (root == nullptr) return 1;
    plat::SetProgramPathForTesting(std::string(root) + "/marovex");
    static char name[] = "marovex";
    static char* argv[] = {name, nullptr};
    qAddPreRoutine(InstallProbe);
    return plat::RunWinApp(theApp, 1, argv);
}
