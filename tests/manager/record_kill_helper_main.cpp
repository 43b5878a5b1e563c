// A program that records until it is killed: it creates the default LX test condition "KILL" in
// the folder it is given, monitors the recorder's built-in sine table and records one MANUAL
// trigger that it never stops. The crash test of recording kills it in the middle of the record
// and then reads what it left. It prints "recording" once the monitor runs and the trigger is
// requested.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fake_view_set.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "platform/thread.h"
#include "recorder/trigger_detector.h"

namespace {

class HelperServices : public CAppServices {
public:
    int GetRtXYbufFlag() const override { return 0; }
    int GetRtXYnotTrigClear() const override { return 1; }
    int GetChannelPHflag() const override { return 0; }
    int GetRMSdetectCount() const override { return 5000; }
    int GetPulseAdditionDisp() const override { return 0; }
    int GetPulseTposZero() const override { return 0; }
    const char* GetMemoTitle(int) const override { return ""; }
    std::atomic<std::int32_t>& TriggerState() override { return detector.state; }
    std::string GetCommentText() const override { return ""; }
    int GetCommentWritten() const override { return commentWritten.load(); }
    void SetCommentWritten(int written) override { commentWritten.store(written); }
    void PostMainWindowMessage(UINT, WPARAM, LPARAM) override {}
    CTriggerDetector* GetTriggerDetector() override { return &detector; }

    std::string folder;
    CTriggerDetector detector;
    std::atomic<int> commentWritten{0};
};

int Fail(const char* what, CLxDataManager& dm) {
    std::fprintf(stderr, "%s failed: error %d %s\n", what, dm.GetErrorCode(),
                 dm.GetErrorInfo()->detail.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: record_kill_helper <data folder>\n");
        return 2;
    }
    plat::SetRuntimeLocale();
    plat::SetTimeZone("JST-9");
    HelperServices services;
    services.folder = std::string(argv[1]) + "/";
    // No "dummy.csv" beside the program: the recorder plays its sine table.
    plat::SetProgramPathForTesting(services.folder + "record_kill_helper");

    CLxDataManager dm;
    mvxtest::FakeViewSet views;  // the views section of the condition file stays empty
    dm.SetAppServices(&services);
    dm.SetViewSet(&views);
    dm.SetDataFolder(argv[1]);
    if (dm.CreateCondition("MXC", "KILL") != 0) return Fail("CreateCondition", dm);
    if (dm.SaveOpenLxCondition() != 0) return Fail("SaveOpenLxCondition", dm);
    if (dm.PrepareMonitor(0) != 0) return Fail("PrepareMonitor", dm);
    if (dm.StartMonitor() != 0) return Fail("StartMonitor", dm);
    if (dm.StartTrigger() != 0) return Fail("StartTrigger", dm);
    std::printf("recording\n");
    std::fflush(stdout);
    for (;;) plat::Sleep(100);
}
