// Helpers for the acquisition tests: application services with a live trigger detector and
// a record of the user-interface calls a preparation makes, and a small LX condition put
// straight into a data manager (no condition file).
#pragma once

#include <atomic>
#include <cstring>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "fake_app_services.h"
#include "manager/lx_data_manager.h"
#include "recorder/lx_catalogue.h"
#include "recorder/trigger_detector.h"

namespace mvxtest {

class AcqAppServices : public FakeAppServices {
public:
    CTriggerDetector* GetTriggerDetector() override { return withDetector ? &detector : nullptr; }
    void ShowWaitCursor(bool show) override { (show ? cursorShown : cursorHidden)++; }
    void BeginMonitorViews() override { ++monitorViews; }
    void EndMonitorViews() override { --monitorViews; }
    void EnableTimeSlider(bool enable) override { sliderEnabled = enable; }

    bool withDetector = true;
    CTriggerDetector detector;
    int cursorShown = 0;
    int cursorHidden = 0;
    int monitorViews = 0;
    bool sliderEnabled = true;
};

// One module of an LX condition.
struct ModuleSpec {
    int ampId = kLxAmpDcIn;
    int validFlag = 0;
    int useFlag = 0;
    int useChannel = 8;
};

// One measured channel: its module slot and whether it is switched on.
struct ChannelSpec {
    int slot = 0;
    int validFlag = 0;
    int rangeID = 3;
};

// Puts an open LX condition of hardware 1 at `sampID` (clock series 0: 0 is 1.5 kHz) into dm:
// channel i is ch(i + 1).
inline LxMeasCond* PutLxCondition(CLxDataManager& dm, const std::vector<ModuleSpec>& modules,
                                  const std::vector<ChannelSpec>& channels, int sampID = 0,
                                  int hardware = 1) {
    dm.SetHardware(hardware);
    dm.SetStateFlags(kStateConditionOpen);
    LxMeasCond* cond = dm.GetLxMeasCond();
    FreeMeasCondLx(*cond);
    cond->hardware = hardware;
    cond->DevInfo.sampID = sampID;
    cond->DevInfo.baseSampID = 0;
    const double rate = LxSamplingRate(sampID, 0);
    LxModInfo* mods = ReplaceLxModules(*cond, nullptr, static_cast<int>(modules.size()));
    for (std::size_t m = 0; m < modules.size(); ++m) {
        LxModInfo& mod = mods[m];
        mod.validFlag = modules[m].validFlag;
        mod.useFlag = modules[m].useFlag;
        mod.AmpID = modules[m].ampId;
        mod.numOfChannel = 8;
        mod.useChannel = modules[m].useChannel;
    }
    LxChanInfo* chans = ReplaceLxChannels(*cond, nullptr, static_cast<int>(channels.size()));
    for (std::size_t i = 0; i < channels.size(); ++i) {
        LxChanInfo& ch = chans[i];
        ch.chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(i + 1));
        ch.SlotNum = channels[i].slot;
        ch.validFlag = channels[i].validFlag;
        ch.rangeID = channels[i].rangeID;
        ch.samplingRate = rate;
    }
    return cond;
}

// n channels on one DC module, all on.
inline LxMeasCond* PutDcCondition(CLxDataManager& dm, int n, int sampID = 0) {
    return PutLxCondition(dm, {ModuleSpec{kLxAmpDcIn, 0, 0, n}},
                          std::vector<ChannelSpec>(static_cast<std::size_t>(n)), sampID);
}

}  // namespace mvxtest
