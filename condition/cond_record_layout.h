// CondRecordLayout<Condition>: what the pages and dialogs that serve both families (trigger,
// display groups, comment) need of a condition record layout: its templates, its deep copy and
// channel lookup, and whether its channels can be digital. LxMeasCond for LX conditions, the
// RO-1 device block GxMeasCond for RO-1 ones. Pure, any thread.
#pragma once

#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "platform/gui/dialog.h"

constexpr UINT kLxTriggerPageId = 197;
constexpr UINT kGxTriggerPageId = 140;
constexpr UINT kTyGroupChanDlgId = 194;
constexpr UINT kGxTyGroupChanDlgId = 172;
constexpr UINT kXyGroupChanDlgId = 196;
constexpr UINT kGxXyGroupChanDlgId = 173;

template <class Condition>
struct CondRecordLayout;

template <>
struct CondRecordLayout<LxMeasCond> {
    // LX recorders have no digital channels: loaded digital bits stay as they are.
    static constexpr bool kDigitalChannels = false;
    static constexpr UINT kTriggerPageId = kLxTriggerPageId;
    static constexpr UINT kTyGroupChanDlgId = ::kTyGroupChanDlgId;
    static constexpr UINT kXyGroupChanDlgId = ::kXyGroupChanDlgId;
    static void Init(LxMeasCond& cond) { InitMeasCondLx(cond); }
    static void Copy(LxMeasCond* dst, const LxMeasCond* src) { CopyMeasCondLx(dst, src); }
    static int FindChanIndex(const LxMeasCond* cond, const AfterInfo* after, int channelId) {
        return FindChanIndexLx(cond, after, channelId);
    }
};

template <>
struct CondRecordLayout<GxMeasCond> {
    static constexpr bool kDigitalChannels = true;
    static constexpr UINT kTriggerPageId = kGxTriggerPageId;
    static constexpr UINT kTyGroupChanDlgId = kGxTyGroupChanDlgId;
    static constexpr UINT kXyGroupChanDlgId = kGxXyGroupChanDlgId;
    static void Init(GxMeasCond& cond) { InitMeasCondGx(cond); }
    static void Copy(GxMeasCond* dst, const GxMeasCond* src) { CopyMeasCondGx(dst, src); }
    static int FindChanIndex(const GxMeasCond* cond, const AfterInfo* after, int channelId) {
        return FindChanIndexGx(cond, after, channelId);
    }
};

// The measured channel record of an id, null for other kinds and ids the condition lacks.
const GxChanInfo* FindGxMeasuredChannel(const GxMeasCond& cond, int channelId);
// A measured channel on a digital I/O or CAN module: its 16 bits are triggered on and shown
// one by one. Virtual channels and channels of other modules are analog.
bool IsDigitalChannel(const GxMeasCond& cond, int channelId);
inline bool IsDigitalChannel(const LxMeasCond&, int) {
    return false;
}
