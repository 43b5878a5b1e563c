// What the acquisition benchmarks share: application services with a trigger detector, an LX
// condition of n channels on one DC module, and a program folder without "dummy.csv" (the
// recorder then plays its sine table).
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/system_info.h"
#include "recorder/trigger_detector.h"

namespace benchsetup {

class BenchServices : public CAppServices {
public:
    int GetRtXYbufFlag() const override { return 0; }
    int GetRtXYnotTrigClear() const override { return 0; }
    int GetChannelPHflag() const override { return 0; }
    int GetRMSdetectCount() const override { return 5000; }
    int GetPulseAdditionDisp() const override { return 0; }
    int GetPulseTposZero() const override { return 0; }
    const char* GetMemoTitle(int) const override { return ""; }
    std::atomic<std::int32_t>& TriggerState() override { return state; }
    std::string GetCommentText() const override { return {}; }
    int GetCommentWritten() const override { return 0; }
    void SetCommentWritten(int) override {}
    void PostMainWindowMessage(UINT, WPARAM, LPARAM) override {}
    CTriggerDetector* GetTriggerDetector() override { return &detector; }

    std::atomic<std::int32_t> state{0};
    CTriggerDetector detector;
};

// `sampID` of clock series `series` at `rate` Hz (6 of series 0 is 96 kHz, 86 of series 2 102.4 kHz).
inline void PutCondition(CLxDataManager& dm, int channels, int sampID = 6, int series = 0,
                         double rate = 96000.0) {
    dm.SetHardware(1);
    dm.SetStateFlags(kStateConditionOpen);
    LxMeasCond* cond = dm.GetLxMeasCond();
    cond->DevInfo.sampID = sampID;
    cond->DevInfo.baseSampID = series;
    ReplaceLxModules(*cond, nullptr, 1);
    cond->pModInfo[0].validFlag = 0;
    cond->pModInfo[0].useFlag = 0;
    cond->pModInfo[0].AmpID = kLxAmpDcIn;
    cond->pModInfo[0].useChannel = channels;
    ReplaceLxChannels(*cond, nullptr, channels);
    for (int i = 0; i < channels; ++i) {
        cond->pMchanInfo[i].chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(i + 1));
        cond->pMchanInfo[i].SlotNum = 0;
        cond->pMchanInfo[i].validFlag = 0;
        cond->pMchanInfo[i].samplingRate = rate;
    }
}

// A fresh program folder for the benchmark's life.
class ProgramFolder {
public:
    ProgramFolder() {
        if (mkdtemp(folder_) != nullptr) {
            ok_ = true;
            plat::SetProgramPathForTesting(std::string(folder_) + "/marovex");
        }
    }
    ~ProgramFolder() {
        plat::SetProgramPathForTesting("");
        if (ok_) rmdir(folder_);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    bool ok() const { return ok_; }

private:
    char folder_[32] = "/tmp/mvxbench-XXXXXX";
    bool ok_ = false;
};

}  // namespace benchsetup
