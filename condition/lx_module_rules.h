// The rules that keep an LX condition consistent when amplifiers and channels are switched on
// and off: which channels belong to a module, forgetting a channel wherever it is named, the
// states that follow a module's, the slot-1 channel count, and the module settings dialog's
// changes as one operation. Pure functions on the records; no window. Any thread, on records
// the caller owns.
#pragma once

#include <vector>

#include "data/condition/meas_cond.h"

// Fitted: the slot holds a module (validFlag 0). On: fitted and useFlag 0.
bool IsLxModuleFitted(const LxModInfo& module);
bool IsLxModuleOn(const LxModInfo& module);
// The module's channels: measurement channels (array positions) follow those of the fitted
// non-output modules before it; output channels those of the fitted output modules before it.
int LxModuleFirstChannel(const LxMeasCond& cond, int moduleIndex);
int LxModuleFirstOutput(const LxMeasCond& cond, int moduleIndex);

// Replaces the channel id by -1 in the condition's triggers, the after-information's trigger
// blocks, every T-Y and X-Y group entry and the resampling lists.
void ForgetChannel(LxMeasCond& cond, AfterInfo& after, int channelId);
// Forgets every measurement channel of the module.
void ForgetModuleChannels(LxMeasCond& cond, AfterInfo& after, int moduleIndex);

// Measurement channels of switched-off modules go off; output channels of switched-off modules,
// of modules without a source or with a switched-off source go off and lose their source, and
// such output modules are switched off without a source.
void PropagateModuleStates(LxMeasCond& cond);

// The channels the selected modules use: numOfChannel of fitted, switched-on input modules and
// TACHO (useChannel for slot 1), none for output modules.
int LxActiveChannelCount(const LxMeasCond& cond, const std::vector<int>& modules);
// Whether the slow clock series may be offered: every fitted input module is of the new kinds,
// or the model is DA-110, ZU-120 or VU-110V.
bool LxSlowRateFlag(const LxMeasCond& cond);

// What the module settings dialog chose.
struct LxModuleChoice {
    bool on = true;
    bool mixed = false;
    int inputForm = 0;
    int highpass = 0;
    int strainUnit = 0;
    int channelCount = 8;  // slot 1 alone
    int sourceSlot = -1;   // output modules
};
// Writes the choice into the selected modules (Apply), then propagates the states. True when
// the selection now uses more channels than `activeBefore`: the caller may then switch them on
// with SwitchOnModuleChannels.
bool ApplyLxModuleChoice(LxMeasCond& cond, AfterInfo& after, const std::vector<int>& modules,
                         const LxModuleChoice& choice, int activeBefore);
void SwitchOnModuleChannels(LxMeasCond& cond, const std::vector<int>& modules);
// Slot 1 with n channels: its channels from n on go off and are forgotten, and every other
// input module is switched off with its channels forgotten (nothing for n of 8).
void ReduceSlotOne(LxMeasCond& cond, AfterInfo& after, int n);
