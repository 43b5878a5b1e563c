// The program window's benchmarks: a program folder, data folder and configuration folder of
// their own, removed at the end, and the real window started offscreen over them.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/ext_classes.h"
#include "app/mvx_main_frame.h"
#include "platform/system_info.h"
#include "res/resources.h"

class BenchFolders {
public:
    BenchFolders() {
        if (mkdtemp(root_) == nullptr) return;
        ok_ = true;
        std::filesystem::create_directories(Data());
        plat::SetProgramPathForTesting(std::string(root_) + "/marovex");
        setenv("XDG_CONFIG_HOME", (std::string(root_) + "/config").c_str(), 1);
    }
    ~BenchFolders() {
        plat::SetProgramPathForTesting("");
        if (ok_) std::filesystem::remove_all(root_);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;
    bool ok() const { return ok_; }
    std::string Root() const { return root_; }
    std::string Data() const { return std::string(root_) + "/data"; }

private:
    char root_[32] = "/tmp/mvxbench-XXXXXX";
    bool ok_ = false;
};

// The program window over the folders' data folder; null, with the benchmark skipped, when the
// folders or the window could not be made.
inline CMvxMainFrame* StartBenchWindow(benchmark::State& state, const BenchFolders& folders, CExtApp& app) {
    if (!folders.ok()) {
        state.SkipWithError("no temporary folder");
        return nullptr;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RegisterProgramResources();
    if (!app.InitInstance()) {
        state.SkipWithError("the program window did not start");
        return nullptr;
    }
    app.FindDataPath = folders.Data();
    auto* frame = dynamic_cast<CMvxMainFrame*>(app.GetMainFrame());
    if (frame == nullptr) {
        state.SkipWithError("the program window did not start");
        app.ExitInstance();
    }
    return frame;
}
