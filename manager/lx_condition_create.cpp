// New LX test conditions and templates: the default condition with its T-Y group, the empty
// condition an import starts from, naming a condition, and what follows an edit.
#include <cstdio>
#include <cstring>

#include "data/condition/amp_ids.h"
#include "data/files/version_text.h"
#include "data/util/channel_id.h"
#include "data/util/path.h"
#include "manager/lx_channel_range.h"
#include "manager/lx_data_manager.h"
#include "manager/view_set_link.h"
#include "platform/clock.h"
#include "platform/win_types.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"

namespace {

constexpr int kDefaultHardware = 4;
constexpr int kDefaultChannels = 8;

// Exact, case-sensitive match; null and any other text count as a test condition.
bool IsTemplateKind(const char* kind) {
    return kind != nullptr && std::strcmp(kind, "MXT") == 0;
}

// A text into a fixed field, cut to fit with its terminator.
template <std::size_t N>
void PutText(char (&field)[N], const char* text) {
    // One byte is kept back for the terminator, so an 11-byte field takes at most 10 characters.
    // Null text leaves an empty string; bytes behind the terminator keep their old contents.
    const std::size_t n = text ? strnlen(text, N - 1) : 0;
    if (n > 0) std::memcpy(field, text, n);
    field[n] = '\0';
}

void PutToday(char (&field)[11]) {
    const plat::LocalTime now = plat::GetLocalTime();
    char text[32];
    // The remainders hold the usual result to ten characters, such as 2024/03/07, which exactly
    // fills the 11-byte field with its terminator.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", now.year % 10000, now.month % 100, now.day % 100);
    PutText(field, text);
}

// The head that both new conditions share.
void ResetLxCondition(LxMeasCond& cond, const char* kind) {
    // Freeing comes before initialising, while the condition still holds the pointers to its
    // arrays. The fields below are set afterwards so that the initialisation cannot overwrite
    // them.
    FreeMeasCondLx(cond);
    InitMeasCondLx(cond);
    PutText(cond.id, kind);
    SetCurrentVersion(cond.version);
    cond.hardware = kDefaultHardware;
    PutToday(cond.makeDate);
    cond.acqTime = 120;
    cond.redrawCycle = 100;
    cond.mode = 0;  // MANUAL
}

LxModInfo DefaultModule(int ampId, int synchroModNo) {
    LxModInfo module;
    module.validFlag = 0;
    module.useFlag = 0;
    module.AmpID = ampId;
    module.numOfChannel = kDefaultChannels;
    module.srcSlot = 0;
    module.useChannel = kDefaultChannels;
    module.SynchroModNo = synchroModNo;
    // The module's name is looked up from its amplifier id through a temporary amplifier object,
    // then cut to fit the field.
    CLxAmp amp;
    amp.SetAmpId(static_cast<unsigned char>(ampId));
    PutText(module.name, amp.GetName());
    return module;
}

}  // namespace

// A template's file name is the code with ".MXT", a test condition's with ".MXC".
void CLxDataManager::NameNewCondition(const char* kind, const char* code, int hardware) {
    // The code is copied before any setter runs, so it stays usable even if it points into text
    // that a setter replaces. Null becomes an empty code.
    const std::string codeText = code ? code : "";
    char name[MAX_PATH];
    JoinPathExt(name, "", codeText, IsTemplateKind(kind) ? ".MXT" : ".MXC");
    SetTestCodeString(codeText);
    SetCondFileName(name);
    // This takes the kind text itself, while the file name above carries the extension with its
    // dot.
    SetCondFileExt(kind);
    SetHardware(hardware);
}

int CLxDataManager::CreateCondition(const char* kind, const char* code) {
    // Refused before anything is touched, so the open condition survives a -1 from here.
    if (GetStateFlags() & kStateDataOpen) return -1;
    if (CreateDefaultLxCondition(kind) == -1) return -1;
    // The channels must exist by now: the group is built only when the condition has at least two
    // of them.
    CreateDefaultTYGroups();
    RebuildViews();
    NameNewCondition(kind, code, lxMeasCond_.hardware);
    SetStateBit(kStateConditionOpen);
    return 0;
}

// Relabels the current condition without rebuilding it: modules, channels and groups stay, while
// the kind, the names derived from it and the state word change.
int CLxDataManager::SetConditionKind(const char* kind, const char* code) {
    PutText(lxMeasCond_.id, kind);
    NameNewCondition(kind, code, lxMeasCond_.hardware);
    // Its callers run it only while nothing is open or measured: the word is replaced.
    SetStateFlags(kStateConditionOpen);
    return 0;
}

int CLxDataManager::RebuildViews() {
    // Without a view set there is nothing to rebuild, and that still counts as success.
    if (viewSet_ != nullptr) viewSet_->CreateDefaultViews();
    return 0;
}

int CLxDataManager::CreateEmptyCondition(const char* code) {
    if (GetStateFlags() & kStateDataOpen) return -1;
    ClearError();
    InitLxMeasCondDefaults();
    // This empties the after-info and adds no group as long as the reset condition has fewer than
    // two channels.
    CreateDefaultTYGroups();
    // The views first, so that they start without channels; then the data model.
    RebuildViews();
    InitDataFromCondition();
    NameNewCondition("MXC", code, lxMeasCond_.hardware);
    SetStateBit(kStateConditionOpen);
    return 0;
}

int CLxDataManager::UpdateConditionRanges() {
    LxMeasCond& cond = lxMeasCond_;
    // One rate holds for the whole condition, so it is worked out once and given to each channel
    // in the loop.
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    for (std::int32_t i = 0; i < cond.numOfMchannel; ++i) {
        LxChanInfo& chan = cond.pMchanInfo[i];
        chan.samplingRate = rate;
        const std::int32_t slot = chan.SlotNum;
        // A slot is an index into the module array. With two modules, slots 0 and 1 are valid; -1
        // or 2 gives a null module, hence the neutral conversion 1.0 and 0.0 instead of a read
        // outside the array.
        const LxModInfo* module = slot >= 0 && slot < cond.numOfModule ? &cond.pModInfo[slot] : nullptr;
        const LxRangeConversion conversion = LxChannelRangeConversion(module, &chan, chan.rangeID);
        chan.inputConvA = conversion.perCount;
        chan.inputConvB = conversion.offset;
    }
    return 0;
}

int CLxDataManager::SyncMemosToMeasCond() {
    MeasCond* cond = GetMeasCond();
    if (cond == nullptr) return 0;
    // Whole fields are copied, terminator included, with the size taken from the destination. Each
    // LX field must therefore be at least as large as its counterpart.
    std::memcpy(cond->memo1, lxMeasCond_.memo1, sizeof cond->memo1);
    std::memcpy(cond->memo2, lxMeasCond_.memo2, sizeof cond->memo2);
    std::memcpy(cond->memo3, lxMeasCond_.memo3, sizeof cond->memo3);
    std::memcpy(cond->memo4, lxMeasCond_.memo4, sizeof cond->memo4);
    std::memcpy(cond->memo5, lxMeasCond_.memo5, sizeof cond->memo5);
    std::memcpy(cond->comment, lxMeasCond_.comment, sizeof cond->comment);
    return 0;
}

// Builds the default in dependency order: head, modules, then the channels, whose counts are read
// back from the modules. Input channels belong to slot 0 and output channels to slot 1.
int CLxDataManager::CreateDefaultLxCondition(const char* kind) {
    LxMeasCond& cond = lxMeasCond_;
    ResetLxCondition(cond, kind);
    cond.DevInfo.sampID = 0;
    cond.DevInfo.baseSampID = 0;

    // The position in this array is the slot number that the channels below refer to, so
    // reordering the modules means changing their SlotNum too.
    const LxModInfo modules[2] = {DefaultModule(kLxAmpDc100In, 0), DefaultModule(kLxAmpAo100Out, 1)};
    ReplaceLxModules(cond, modules, 2);

    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    const int inputs = cond.pModInfo[0].numOfChannel;
    LxChanInfo* channels = ReplaceLxChannels(cond, nullptr, inputs);
    // Channel numbers start at 1 and array positions at 0: c = 1 fills channels[0] and is named
    // CH-1.
    for (int c = 1; c <= inputs; ++c) {
        LxChanInfo& chan = channels[c - 1];
        chan.chanIndex = MakeChannelId(0, static_cast<std::uint32_t>(c));
        chan.SlotNum = 0;
        chan.validFlag = 0;
        chan.rangeID = 3;
        std::snprintf(chan.name, sizeof chan.name, "CH-%d", c);
        chan.type = 0;
        chan.signal = 0;
        chan.samplingRate = rate;
        // Neutral values for now; UpdateConditionRanges replaces them with the conversion that
        // belongs to the range code.
        chan.inputConvA = 1.0;
        chan.inputConvB = 0.0;
        chan.couplingID = 0;
        chan.paID = 0;
        chan.subType = 0;
        chan.PA2weightID = 0;
        chan.STfilterID = 0;
        // Nonzero means excitation on, so LxStrainUnitText would go by the module's strain unit
        // instead of answering "V".
        chan.STexcitationID = 1;
        chan.STgageFactor = 2.0;
    }

    const int outputs = cond.pModInfo[1].numOfChannel;
    OchanInfo* outputChannels = ReplaceLxOutputs(cond, nullptr, outputs);
    for (int c = 1; c <= outputs; ++c) {
        OchanInfo& out = outputChannels[c - 1];
        // Output ids are made with 4 as the first argument and input ids with 0, so output 3 and
        // its source, input 3, are told apart.
        out.chanIndex = MakeChannelId(4, static_cast<std::uint32_t>(c));
        out.SlotNum = 1;
        out.validFlag = 0;
        out.rangeID = 1;
        out.SrcChanIndex = MakeChannelId(0, static_cast<std::uint32_t>(c));  // output c repeats input c
    }
    cond.lxAuxId = -1;
    cond.lxAuxValue = 1;
    return 0;
}

// Replaces the after-info with a single group showing channels 1 and 2. With fewer than two
// measured channels the old groups are still dropped and none is added.
int CLxDataManager::CreateDefaultTYGroups() {
    FreeAfterInfo(afterInfo_);
    InitAfterInfo(afterInfo_);
    if (lxMeasCond_.numOfMchannel < 2) return 0;
    TYGroup& group = *ReplaceTYGroups(afterInfo_, nullptr, 1);
    InitTYGroup(group);
    for (TYGroupChan& entry : group.yChan) {
        InitTYGroupChan(entry);
        // Marks each curve entry as having no channel; the loop further down then assigns the
        // first two, which must agree with numOfYChan.
        entry.channel = -1;
    }
    std::snprintf(group.name, sizeof group.name, "TY-Group %d", 1);
    group.refIndexA = 0;
    group.groupAux = 0;
    group.numOfYChan = 2;
    struct Curve {
        int index;
        double max, min;
        int dispFlag;
        COLORREF color;
    };
    // Both scales span 10 units, the second shifted by 1, so equal signals do not cover each
    // other: zero lies at 50 % of the first scale and at 40 % of the second.
    const Curve curves[] = {{1, 5.0, -5.0, 0, RGB(255, 0, 0)}, {2, 6.0, -4.0, 1, RGB(0, 255, 0)}};
    for (int i = 0; i < 2; ++i) {
        TYGroupChan& entry = group.yChan[i];
        entry.channel = MakeChannelId(0, static_cast<std::uint32_t>(curves[i].index));
        entry.dispRangeMax = curves[i].max;
        entry.dispRangeMin = curves[i].min;
        entry.dispFlag = curves[i].dispFlag;
        entry.line.color = curves[i].color;
        entry.line.style = 0;
        entry.line.width = 1;
    }
    return 0;
}

int CLxDataManager::InitLxMeasCondDefaults() {
    LxMeasCond& cond = lxMeasCond_;
    ResetLxCondition(cond, "MXC");
    const int clock = LxClockCode(0);
    cond.DevInfo.baseSampID = clock;
    // The rate code is looked up for a given clock, so the clock code has to be found first.
    cond.DevInfo.sampID = LxSamplingRateCode(0, clock);
    cond.lxAuxId = -1;
    cond.lxAuxValue = LxMonitorRangeCode(0);
    return 0;
}
