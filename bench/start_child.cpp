// Ours in the start benchmark (bench/app_start.cpp): the program's start as app/main.cpp makes
// it, from the program folder the benchmark names, with the first-paint probe of
// bench/start_probe.h. A program of its own without the benchmark library, as the plain
// window's is, so that each start carries its window and the probe and nothing more.
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "app/ext_classes.h"
#include "bench/start_probe.h"
#include "platform/gui/doc_view.h"
#include "platform/qt/wnd_impl.h"
#include "platform/system_info.h"

namespace {

start_probe::FirstPaintProbe* g_probe = nullptr;

// The program's view has shown its content when it paints with its own picture drawn and no
// drawing of it still to come.
bool ViewShown(QWidget* widget) {
    CWnd* window = plat::gui_detail::WindowOfWidget(widget);
    if (dynamic_cast<CView*>(window) == nullptr || window->impl() == nullptr) return false;
    const plat::gui_detail::WndImpl& impl = *window->impl();
    // The backing is made with a paint queued for it: without one queued, the view's own
    // drawing is in it.
    return !impl.paintQueued && !impl.backing.isNull();
}

void InstallViewProbe() {
    g_probe = new start_probe::FirstPaintProbe(ViewShown);
    qApp->installEventFilter(g_probe);
}

CExtApp theApp;

}  // namespace

int main() {
    const char* root = std::getenv("MVX_START_ROOT");
    if (root == nullptr) return 1;
    plat::SetProgramPathForTesting(std::string(root) + "/marovex");
    static char name[] = "marovex";
    static char* argv[] = {name, nullptr};
    qAddPreRoutine(InstallViewProbe);
    return plat::RunWinApp(theApp, 1, argv);
}
