/*
 * Applies module settings to a condition and carries their effects on to the channels. A module's
 * channels are found by adding up the counts of the fitted modules before it, so the functions
 * share LxModuleFirstChannel for their positions. ApplyLxModuleChoice writes flags and options
 * module by module, forgets the channels of input modules it switches off, and ends with
 * PropagateModuleStates. That step only switches things off; SwitchOnModuleChannels is its
 * counterpart and has to run afterwards.
 */
#include "condition/lx_module_rules.h"

#include <algorithm>

#include "condition/forget_channel.h"
#include "data/condition/amp_ids.h"

namespace {

bool IsInputKind(int amp) {
    return IsLxInputAmp(amp);
}

// Whether any selected module is slot 1 alone.
bool SlotOneAlone(const std::vector<int>& modules) {
    return modules.size() == 1 && modules[0] == 0;
}

}  // namespace

bool IsLxModuleFitted(const LxModInfo& module) {
    return module.validFlag != 1;
}

bool IsLxModuleOn(const LxModInfo& module) {
    return IsLxModuleFitted(module) && module.useFlag == 0;
}

// Counts fitted modules whether on or off, so switching a module off shifts no positions. With
// fitted input modules of 8, 8 and 2 channels, index 2 gives 16. An index past the last module
// gives the total.
int LxModuleFirstChannel(const LxMeasCond& cond, int moduleIndex) {
    int first = 0;
    for (int m = 0; m < moduleIndex && m < cond.numOfModule; ++m) {
        const LxModInfo& module = cond.pModInfo[m];
        // Negative counts add nothing. The unary plus hands std::max a plain value instead of a
        // reference to the record's field.
        if (IsLxModuleFitted(module) && !IsLxOutputAmp(module.AmpID))
            first += std::max(0, +module.numOfChannel);
    }
    return first;
}

int LxModuleFirstOutput(const LxMeasCond& cond, int moduleIndex) {
    int first = 0;
    for (int m = 0; m < moduleIndex && m < cond.numOfModule; ++m) {
        const LxModInfo& module = cond.pModInfo[m];
        if (IsLxModuleFitted(module) && IsLxOutputAmp(module.AmpID))
            first += std::max(0, +module.numOfChannel);
    }
    return first;
}

void ForgetChannel(LxMeasCond& cond, AfterInfo& after, int id) {
    ForgetChannelRefs(cond.onnTrigger, cond.offTrigger, after, id);
}

void ForgetModuleChannels(LxMeasCond& cond, AfterInfo& after, int moduleIndex) {
    if (moduleIndex < 0 || moduleIndex >= cond.numOfModule) return;
    const int first = LxModuleFirstChannel(cond, moduleIndex);
    const int count = cond.pModInfo[moduleIndex].numOfChannel;
    // The loop runs over array positions, but references to a channel hold its chanIndex, so that
    // is what has to be forgotten.
    for (int c = first; c < first + count && c < cond.numOfMchannel; ++c)
        ForgetChannel(cond, after, cond.pMchanInfo[c].chanIndex);
}

void PropagateModuleStates(LxMeasCond& cond) {
    for (int c = 0; c < cond.numOfMchannel; ++c) {
        const LxModInfo* module = LxModuleOfSlot(cond, cond.pMchanInfo[c].SlotNum);
        // Works in one direction: a module that is on leaves its channels as they were.
        if (module && !IsLxModuleOn(*module)) cond.pMchanInfo[c].validFlag = 1;
    }
    for (int o = 0; o < cond.numOfOchannel; ++o) {
        OchanInfo& out = cond.pOchanInfo[o];
        // The lookup returns a const pointer, while the module may have to be switched off below;
        // the cast relies on it pointing into cond, which is mutable here.
        LxModInfo* module = const_cast<LxModInfo*>(LxModuleOfSlot(cond, out.SlotNum));
        if (!module) continue;
        const LxModInfo* source = LxModuleOfSlot(cond, module->srcSlot);
        // An output needs both its own module and the source module on. Once one output has
        // switched the module off, the module's later outputs fail the same test and go off too.
        if (!IsLxModuleOn(*module) || !source || !IsLxModuleOn(*source)) {
            out.validFlag = 1;
            out.SrcChanIndex = -1;
            module->useFlag = 1;
            module->srcSlot = -1;
        }
    }
}

int LxActiveChannelCount(const LxMeasCond& cond, const std::vector<int>& modules) {
    int count = 0;
    for (int m : modules) {
        if (m < 0 || m >= cond.numOfModule) continue;
        const LxModInfo& module = cond.pModInfo[m];
        if (!IsLxModuleOn(module) || IsLxOutputAmp(module.AmpID)) continue;
        if (!IsInputKind(module.AmpID) && module.AmpID != kLxAmpTacho) continue;
        // Slot 1 can run with fewer channels than it has, so its chosen count applies: useChannel
        // 4 of 8 adds 4.
        count += m == 0 ? +module.useChannel : +module.numOfChannel;
    }
    return count;
}

bool LxSlowRateFlag(const LxMeasCond& cond) {
    if (cond.hardware == 4 || cond.hardware == 5 || cond.hardware == 6) return true;
    int inputs = 0, newKinds = 0;
    for (int m = 0; m < cond.numOfModule; ++m) {
        const LxModInfo& module = cond.pModInfo[m];
        if (!IsLxModuleFitted(module)) continue;
        const int amp = module.AmpID;
        if (amp != kLxAmpDcOut && amp != kLxAmpAo100Out && amp != kLxAmpTacho && amp != 65535) ++inputs;
        if (amp == kLxAmpDc100In || amp == kLxAmpPa100 || amp == kLxAmpSt || amp == kLxAmpSt100 ||
            amp == kLxAmpDc2In)
            ++newKinds;
    }
    // With no input module both counts are 0; the first test keeps that from passing as a match.
    return inputs > 0 && inputs == newKinds;
}

// Expects an input module in slot 1, whose channels start at position 0, so n is also the first
// position to go off: n of 4 with eight channels clears positions 4 to 7.
void ReduceSlotOne(LxMeasCond& cond, AfterInfo& after, int n) {
    if (n == 8 || cond.numOfModule < 1 || !IsLxModuleFitted(cond.pModInfo[0])) return;
    const LxModInfo& slotOne = cond.pModInfo[0];
    if (n < slotOne.numOfChannel) {
        for (int c = n; c < slotOne.numOfChannel && c < cond.numOfMchannel; ++c) {
            cond.pMchanInfo[c].validFlag = 1;
            ForgetChannel(cond, after, cond.pMchanInfo[c].chanIndex);
        }
    }
    // A reduced slot 1 excludes other input modules. Outputs and TACHO are left alone here, but
    // PropagateModuleStates later switches off outputs whose source has gone.
    for (int m = 1; m < cond.numOfModule; ++m) {
        LxModInfo& module = cond.pModInfo[m];
        if (!IsLxModuleFitted(module) || IsLxOutputAmp(module.AmpID) || module.AmpID == kLxAmpTacho) continue;
        module.useFlag = 1;
        ForgetModuleChannels(cond, after, m);
    }
}

bool ApplyLxModuleChoice(LxMeasCond& cond, AfterInfo& after, const std::vector<int>& modules,
                         const LxModuleChoice& choice, int activeBefore) {
    const bool slotOneAlone = SlotOneAlone(modules);
    for (int m : modules) {
        if (m < 0 || m >= cond.numOfModule) continue;
        LxModInfo& module = cond.pModInfo[m];
        const int amp = module.AmpID;
        const bool output = IsLxOutputAmp(amp);
        if (choice.on) {
            module.useFlag = 0;
            if (amp == kLxAmpTacho) {
                module.useTachoChan = 1;
            } else if (!output) {
                module.useChannel = 8;
                // Switching on an input module puts slot 1 back to 8 channels, because a reduced
                // slot 1 excludes the others. When slot 1 alone is selected, the chosen count
                // replaces this 8 further down.
                LxModInfo& first = cond.pModInfo[0];
                if (!IsLxOutputAmp(first.AmpID) && first.AmpID != kLxAmpTacho) first.useChannel = 8;
            }
        } else {
            module.useFlag = 1;
            if (!output) ForgetModuleChannels(cond, after, m);
            if (amp == kLxAmpTacho) module.useTachoChan = 0;
        }
        if (choice.mixed) continue;
        if (IsLxPaAmp(amp)) module.PApalID = choice.inputForm;
        if (IsLxPa2Amp(amp)) module.PA2highpassID = choice.highpass;
        if (IsLxStrainAmp(amp)) module.STunitID = choice.strainUnit;
        if (IsInputKind(amp) && slotOneAlone) {
            module.useChannel = choice.channelCount;
            ReduceSlotOne(cond, after, choice.channelCount);
        }
        if (output) {
            module.srcSlot = choice.sourceSlot;
            const int firstOut = LxModuleFirstOutput(cond, m);
            // Outputs pair with source channels in order: if the source starts at position 16, the
            // second output takes the chanIndex at 17. Without a valid source, or past the end of
            // the array, the entry becomes -1.
            const bool hasSource = choice.sourceSlot >= 0 && choice.sourceSlot < cond.numOfModule;
            const int firstSource = hasSource ? LxModuleFirstChannel(cond, choice.sourceSlot) : 0;
            for (int j = 0; j < module.numOfChannel && firstOut + j < cond.numOfOchannel; ++j) {
                const int source = firstSource + j;
                cond.pOchanInfo[firstOut + j].SrcChanIndex =
                    hasSource && source < cond.numOfMchannel ? +cond.pMchanInfo[source].chanIndex : -1;
            }
        }
    }
    // Has to follow the loop, since a source module may come later in the selection than the
    // output fed by it.
    PropagateModuleStates(cond);
    return LxActiveChannelCount(cond, modules) > activeBefore;
}

void SwitchOnModuleChannels(LxMeasCond& cond, const std::vector<int>& modules) {
    if (modules.empty()) return;
    const bool slotOneAlone = SlotOneAlone(modules);
    auto switchOn = [&cond](int m, int n) {
        const int first = LxModuleFirstChannel(cond, m);
        for (int c = first; c < first + n && c < cond.numOfMchannel; ++c) cond.pMchanInfo[c].validFlag = 0;
    };
    // A selection that begins with another module also brings in slot 1 with all its channels,
    // provided slot 1 is on.
    if (modules[0] != 0 && cond.numOfModule > 0 && IsLxModuleOn(cond.pModInfo[0]))
        switchOn(0, cond.pModInfo[0].numOfChannel);
    for (int m : modules) {
        if (m < 0 || m >= cond.numOfModule || !IsLxModuleOn(cond.pModInfo[m])) continue;
        const LxModInfo& module = cond.pModInfo[m];
        if (IsLxOutputAmp(module.AmpID)) continue;
        // useChannel limits slot 1 when it is the whole selection: with 4 chosen, positions 0 to 3
        // go on and the rest stay off.
        switchOn(m, m == 0 && slotOneAlone ? +module.useChannel : +module.numOfChannel);
    }
}
