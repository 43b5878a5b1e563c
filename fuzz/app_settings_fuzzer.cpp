// The settings file as the program reads it at start-up: the input is marovex.ini, read into
// the application object with its tool-bar layout. The values then hold what the program
// relies on (clamped precisions and counts), and the file the program writes from them reads
// back to the same values: a second write gives the same file.
#include <cstdint>
#include <string>

#include "app/ext_classes.h"
#include "fuzz/fuzz_support.h"

namespace {

CExtApp& App() {
    static CExtApp app;
    return app;
}

std::string ReadAndWrite(const std::string& path) {
    CExtApp& app = App();
    app.iniPath = path;
    app.SetDefaultToolBarLayout();
    app.ReadSettings();
    if (app.PickupParam_HistogramReso < 1 || app.RMSdetectCount < 2 || app.RpmSmoothingLogThinningOutVal < 1)
        __builtin_trap();
    if (app.RpmSmoothingFlag != 0 && app.RpmSmoothingFlag != 1) __builtin_trap();
    app.iniPath = mvxfuzz::Folder() + "written.ini";
    mvxfuzz::WriteFile(app.iniPath, "");
    if (!app.WriteSettings()) __builtin_trap();
    return mvxfuzz::ReadFile(app.iniPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string first = ReadAndWrite(mvxfuzz::WriteInput("marovex.ini", data, size));
    const std::string copy = mvxfuzz::Folder() + "copy.ini";
    mvxfuzz::WriteFile(copy, first);
    if (ReadAndWrite(copy) != first) __builtin_trap();
    return 0;
}
