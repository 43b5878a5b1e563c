// A RO-1 condition built in memory for the RO-1 editor's tests: one module of each kind the
// editor tells apart, two channels each (ch1, ch2 on the first module and so on), and one
// virtual channel vc1 at 2 kHz.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/condition/device_block.h"
#include "data/util/channel_id.h"

namespace gxtest {

// Slot order of the modules.
inline const std::vector<int>& ModuleTypes() {
    static const std::vector<int> types = {kGxModuleDc, kGxModuleMc,  kGxModulePa, kGxModuleFv, kGxModulePc,
                                           kGxModuleCh, kGxModuleDio, kGxModuleAo, kGxModuleCan};
    return types;
}

// The first channel id of a module type's slot.
inline int FirstChannelOf(int type) {
    const auto& types = ModuleTypes();
    for (std::size_t m = 0; m < types.size(); ++m)
        if (types[m] == type) return MakeChannelId(0, static_cast<unsigned>(2 * m + 1));
    return -1;
}

inline void Build(GxMeasCond& cond, AfterInfo& after) {
    FreeMeasCondGx(cond);
    InitMeasCondGx(cond);
    cond.hardware = 0;
    const auto& types = ModuleTypes();
    cond.numOfModule = static_cast<std::int32_t>(types.size());
    cond.pModInfo = new GxModInfo[types.size()];
    cond.numOfMchannel = static_cast<std::int32_t>(2 * types.size());
    cond.pMchanInfo = new GxChanInfo[2 * types.size()];
    for (std::size_t m = 0; m < types.size(); ++m) {
        GxModInfo& module = cond.pModInfo[m];
        module.validFlag = 0;
        module.AmpID = types[m];
        module.numOfChannel = 2;
        module.sampID = 9;  // 1kHz
        for (int c = 0; c < 2; ++c) {
            GxChanInfo& chan = cond.pMchanInfo[2 * m + c];
            chan.chanIndex = MakeChannelId(0, static_cast<unsigned>(2 * m + c + 1));
            chan.SlotNum = static_cast<std::int32_t>(m);
            chan.validFlag = 0;
            chan.rangeID = 3;
            chan.samplingRate = 1000.0;
            std::snprintf(chan.name, sizeof chan.name, "CH-%d", static_cast<int>(2 * m + c + 1));
        }
    }
    // Settings only the RO-1 block holds: the CAN bit rate and a pulse channel's divider.
    cond.pModInfo[types.size() - 1].baudID = 6;
    cond.pMchanInfo[8].inputAux[1] = 4;
    // A pulse channel counts; the others read an analogue value.
    for (int c = 0; c < cond.numOfMchannel; ++c)
        if (cond.pModInfo[cond.pMchanInfo[c].SlotNum].AmpID == kGxModuleDio) cond.pMchanInfo[c].signal = 1;
    FreeAfterInfo(after);
    InitAfterInfo(after);
    ChanInfo virtualChannel;
    virtualChannel.chanIndex = MakeChannelId(1, 1);
    virtualChannel.validFlag = 0;
    virtualChannel.type = 1;
    virtualChannel.samplingRate = 2000.0;
    std::strcpy(virtualChannel.name, "計算");
    std::strcpy(virtualChannel.unit, "V");
    ReplaceVirtualChannels(after, &virtualChannel, 1);
}

// The bytes of a block with its arrays, pointers left out.
inline std::string BlockBytes(const GxMeasCond& c) {
    std::string bytes(reinterpret_cast<const char*>(&c), sizeof c);
    const auto clear = [&bytes, &c](const void* field, std::size_t n) {
        std::memset(bytes.data() + (static_cast<const char*>(field) - reinterpret_cast<const char*>(&c)), 0,
                    n);
    };
    clear(&c.pModInfo, sizeof c.pModInfo);
    clear(&c.pMchanInfo, sizeof c.pMchanInfo);
    if (c.pModInfo)
        bytes.append(reinterpret_cast<const char*>(c.pModInfo), sizeof(GxModInfo) * c.numOfModule);
    if (c.pMchanInfo)
        bytes.append(reinterpret_cast<const char*>(c.pMchanInfo), sizeof(GxChanInfo) * c.numOfMchannel);
    return bytes;
}

}  // namespace gxtest
