// Shared set-up of the editor's tests: the templates and the program's colour swatch registered,
// LX conditions with chosen modules built in memory, and byte images of records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "controls/color_ctrl.h"
#include "data/condition/meas_cond.h"
#include "data/util/channel_id.h"
#include "platform/gui/wnd.h"
#include "res/condition_dialogs.h"

namespace edtest {

// Prepares the editor's dialogs for tests, builds LX conditions in memory and flattens records
// into byte strings for comparison. BuildCondition turns a list of ModuleSpec into matching
// module, channel and output arrays, and Ch gives the ids it hands to the input channels.
// ConditionBytes and AfterBytes put the contents of the arrays in place of their addresses, so a
// test can take the bytes before and after an edit and compare them. RegisterEditor has to run
// before a test opens a dialog.
inline void RegisterEditor() {
    RegisterColorCtrlClass();
    RegisterConditionDialogs();
}

struct ModuleSpec {
    int amp;
    int channels;
};

// An LX condition (hardware `hardware`) with the modules in slot order; input modules get their
// measured channels ch1... in order, output modules output channels whose sources are the
// first module's channels.
inline void BuildCondition(LxMeasCond& cond, int hardware, std::initializer_list<ModuleSpec> modules) {
    // Frees first, so that a condition built a second time gives up its old arrays before its
    // fields are reset.
    FreeMeasCondLx(cond);
    InitMeasCondLx(cond);
    cond.hardware = hardware;
    cond.DevInfo.baseSampID = 1;
    cond.DevInfo.sampID = 48;
    cond.lxAuxId = -1;
    cond.lxAuxValue = 1;
    std::vector<LxModInfo> mods;
    std::vector<LxChanInfo> chans;
    std::vector<OchanInfo> outs;
    int slot = 0;
    for (const ModuleSpec& spec : modules) {
        LxModInfo m;
        m.validFlag = 0;
        m.useFlag = 0;
        m.AmpID = spec.amp;
        m.numOfChannel = spec.channels;
        m.useChannel = spec.channels;
        m.srcSlot = spec.amp == 128 || spec.amp == 136 ? 0 : -1;
        m.useTachoChan = spec.amp == 254 ? 1 : 0;
        mods.push_back(m);
        for (int c = 0; c < spec.channels; ++c) {
            if (spec.amp == 128 || spec.amp == 136) {
                OchanInfo o;
                // Numbers run on over the output modules and the source takes the same number:
                // {{24, 8}, {128, 2}} gives outputs 1 and 2 fed by ch1 and ch2. The first module
                // needs at least as many channels as there are outputs.
                o.chanIndex = MakeChannelId(4, static_cast<unsigned>(outs.size() + 1));
                o.SlotNum = slot;
                o.validFlag = 0;
                o.rangeID = 1;
                o.SrcChanIndex = MakeChannelId(0, static_cast<unsigned>(outs.size() + 1));
                outs.push_back(o);
            } else {
                LxChanInfo ch;
                // The size before the push gives the number, so with two 8-channel input modules
                // the second one starts at ch9, named CH-9.
                ch.chanIndex = MakeChannelId(0, static_cast<unsigned>(chans.size() + 1));
                ch.SlotNum = slot;
                ch.validFlag = 0;
                ch.rangeID = 3;
                std::snprintf(ch.name, sizeof ch.name, "CH-%d", static_cast<int>(chans.size() + 1));
                chans.push_back(ch);
            }
        }
        ++slot;
    }
    ReplaceLxModules(cond, mods.data(), static_cast<int>(mods.size()));
    ReplaceLxChannels(cond, chans.empty() ? nullptr : chans.data(), static_cast<int>(chans.size()));
    ReplaceLxOutputs(cond, outs.empty() ? nullptr : outs.data(), static_cast<int>(outs.size()));
}

// The bytes of a condition with its arrays, pointers left out.
inline std::string ConditionBytes(const LxMeasCond& c) {
    LxMeasCond head;
    std::string bytes(reinterpret_cast<const char*>(&c), sizeof c);
    // The field must lie inside c: its offset there is applied to the copy, and c itself stays
    // untouched.
    auto zero = [&bytes, &c](const void* field, std::size_t n) {
        std::memset(bytes.data() + (static_cast<const char*>(field) - reinterpret_cast<const char*>(&c)), 0,
                    n);
    };
    zero(&c.pModInfo, sizeof c.pModInfo);
    zero(&c.pMchanInfo, sizeof c.pMchanInfo);
    zero(&c.pOchanInfo, sizeof c.pOchanInfo);
    // The pointer decides, not the count, so a count without an array adds nothing.
    if (c.pModInfo)
        bytes.append(reinterpret_cast<const char*>(c.pModInfo), sizeof(LxModInfo) * c.numOfModule);
    if (c.pMchanInfo)
        bytes.append(reinterpret_cast<const char*>(c.pMchanInfo), sizeof(LxChanInfo) * c.numOfMchannel);
    if (c.pOchanInfo)
        bytes.append(reinterpret_cast<const char*>(c.pOchanInfo), sizeof(OchanInfo) * c.numOfOchannel);
    return bytes;
}

// Covers the arrays, the two triggers and the numbers listed below; a change in another field of
// the record does not show here.
inline std::string AfterBytes(const AfterInfo& a) {
    std::string bytes;
    auto add = [&bytes](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
    if (a.pVchanInfo) add(a.pVchanInfo, sizeof(ChanInfo) * a.numOfVchannel);
    if (a.pTYGroup) add(a.pTYGroup, sizeof(TYGroup) * a.numOfTYG);
    if (a.pXYGroup) add(a.pXYGroup, sizeof(XYGroup) * a.numOfXYG);
    add(&a.onnTrigger, sizeof a.onnTrigger);
    add(&a.offTrigger, sizeof a.offTrigger);
    // Unary plus turns the fields into plain values of one type, which the braced list needs.
    for (std::int32_t v :
         {+a.numOfTYG, +a.numOfXYG, +a.preTrigMsec, +a.pstTrigMsec, +a.trigMode, +a.trigAcqTime})
        add(&v, sizeof v);
    return bytes;
}

inline int Ch(int index) {
    return MakeChannelId(0, static_cast<unsigned>(index));
}

}  // namespace edtest
