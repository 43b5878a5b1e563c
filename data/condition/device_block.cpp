/*
 * Converts between the common MeasCond and the four device block layouts. A Load empties the
 * target, then copies the head, the modules, the channels and the tail out of the block. A Store
 * goes the other way and writes into the block's existing records when the module and channel
 * counts agree; otherwise it falls back to the matching Build, which frees the arrays, makes new
 * ones and runs the same field copy. Writing in place matters because the layouts hold fields a
 * MeasCond has no room for: they survive a Store in place and are lost in a Build.
 */
#include "data/condition/device_block.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "data/condition/amp_ids.h"
#include "data/condition/condition_fields.h"

namespace {

// Channel fields every layout shares with ChanInfo, by name. Used in both directions.
template <class Dst, class Src>
void CopyCommonChanFields(Dst& dst, const Src& src) {
    // A ChanInfo field named neither here nor in the two helpers below, such as inputAux or
    // optionWords, is not carried: a loaded record keeps its default.
    dst.chanIndex = src.chanIndex;
    dst.SlotNum = src.SlotNum;
    dst.validFlag = src.validFlag;
    dst.rangeID = src.rangeID;
    // The length comes from dst and the template runs in both directions, so a text needs the same
    // size in both records; otherwise one direction would read past the end of its source.
    std::memcpy(dst.name, src.name, sizeof(dst.name));
    std::memcpy(dst.subName, src.subName, sizeof(dst.subName));
    std::memcpy(dst.unit, src.unit, sizeof(dst.unit));
    dst.decimalPoint = src.decimalPoint;
    dst.type = src.type;
    dst.signal = src.signal;
    dst.samplingRate = src.samplingRate;
    dst.inputConvA = src.inputConvA;
    dst.inputConvB = src.inputConvB;
    dst.euConvFlag = src.euConvFlag;
    dst.euConvA = src.euConvA;
    dst.euConvB = src.euConvB;
    dst.dBadjustFlag = src.dBadjustFlag;
    dst.dBadjust = src.dBadjust;
    dst.zeroPointFlag = src.zeroPointFlag;
    dst.zeroPoint = src.zeroPoint;
    dst.alarmFlag = src.alarmFlag;
    dst.alarmHighLow = src.alarmHighLow;
    dst.alarmLevel = src.alarmLevel;
    dst.dBstandard = src.dBstandard;
    // The sub-blocks go over as whole records, their reserved bytes included.
    dst.coefBlock = src.coefBlock;
    dst.dbBlock = src.dbBlock;
    dst.subType = src.subType;
    dst.convEUtype = src.convEUtype;
    std::memcpy(dst.bitFpath, src.bitFpath, sizeof(dst.bitFpath));
    dst.offsetCH = src.offsetCH;
    dst.offsetOp = src.offsetOp;
    dst.convBlock = src.convBlock;
}

// The digital-channel fields of the layouts that have them (RO-1 and hardware 10).
template <class Dst, class Src>
void CopyDigitalChanFields(Dst& dst, const Src& src) {
    std::memcpy(dst.digiBitName, src.digiBitName, sizeof(dst.digiBitName));
    dst.alarmDigitalBits = src.alarmDigitalBits;
}

// Fields only the RO-1 channel record carries besides the shared ones.
template <class Dst, class Src>
void CopyGxOnlyChanFields(Dst& dst, const Src& src) {
    dst.calCoef = src.calCoef;
    dst.auxFlag = src.auxFlag;
    dst.auxFactor = src.auxFactor;
    dst.auxKind = src.auxKind;
}

// Number of records a list really holds: a count without an array holds none.
template <class T>
std::int32_t HeldCount(std::int32_t count, const T* array) {
    // A count of 5 with a null array gives 0, and so does a count of -1, so loops bounded by the
    // result never touch a missing array.
    return (array != nullptr && count > 0) ? count : 0;
}

// AmpID of the module a channel sits on; -1 when the slot names no module of the block.
template <class Block>
int ModuleAmpId(const Block& block, int slot) {
    // The slot is used directly as an index into the module array: with 4 modules, slots 0 to 3
    // are looked up, while -1 and 4 give -1.
    const std::int32_t modules = HeldCount(block.numOfModule, block.pModInfo);
    if (slot < 0 || slot >= modules) return -1;
    return block.pModInfo[slot].AmpID;
}

// The channel list of a Load: fresh ChanInfo records filled by the layout's reader, given the
// AmpID that ampOf finds for each channel.
template <class Block, class ReadChan, class AmpOf>
void LoadChannels(MeasCond& target, const Block& block, ReadChan readChan, AmpOf ampOf) {
    const std::int32_t n = HeldCount(block.numOfMchannel, block.pMchanInfo);
    target.numOfMchannel = n;
    if (n == 0) return;
    target.pMchanInfo = new ChanInfo[n];
    // The AmpID is looked up in the block, not in the target, so this does not depend on what the
    // target's modules received.
    for (std::int32_t i = 0; i < n; ++i)
        readChan(target.pMchanInfo[i], block.pMchanInfo[i], ampOf(block.pMchanInfo[i]));
}

// Whatever the target held is dropped before anything is copied, so the block must not share its
// arrays with the target.
template <class Block>
void StartLoad(MeasCond& target, const Block& block) {
    FreeMeasCondGx(target);
    InitMeasCondGx(target);
    CopyHead(target, block);
}

// Store writes into the block's records only when the block holds the condition's counts;
// anything else would write past its arrays, so the block is rebuilt instead.
template <class Block>
bool CountsMatch(const Block& block, const MeasCond& source) {
    const std::int32_t modules = HeldCount(source.numOfModule, source.pModInfo);
    const std::int32_t channels = HeldCount(source.numOfMchannel, source.pMchanInfo);
    // The raw counts are compared as well as the held ones because the store loops run to the raw
    // count. A block with numOfModule 3 and a null array holds 0 modules, which would match an
    // empty condition, yet the loop would then go through the null pointer; 3 != 0 sends it to a
    // rebuild.
    return HeldCount(block.numOfModule, block.pModInfo) == modules && block.numOfModule == modules &&
           HeldCount(block.numOfMchannel, block.pMchanInfo) == channels && block.numOfMchannel == channels;
}

// Runs to the block's count while reading the source's array, so it needs equal counts, which
// either CountsMatch or NewDeviceArrays has established.
template <class Block, class BuildChan>
void StoreChannels(Block& block, const MeasCond& source, BuildChan buildChan) {
    for (std::int32_t i = 0; i < block.numOfMchannel; ++i)
        buildChan(block.pMchanInfo[i], source.pMchanInfo[i]);
}

// Fresh module and channel arrays of a block (records at their defaults) for the condition's
// counts; the caller has released the old ones.
template <class Block>
auto NewDeviceArrays(Block& block, const MeasCond& source) {
    using Mod = std::remove_pointer_t<decltype(block.pModInfo)>;
    using Chan = std::remove_pointer_t<decltype(block.pMchanInfo)>;
    const std::int32_t modules = HeldCount(source.numOfModule, source.pModInfo);
    const std::int32_t channels = HeldCount(source.numOfMchannel, source.pMchanInfo);
    block.numOfModule = modules;
    block.pModInfo = modules > 0 ? new Mod[modules] : nullptr;
    block.numOfMchannel = channels;
    block.pMchanInfo = channels > 0 ? new Chan[channels] : nullptr;
    // Handed back with the layout's own module type, so that a caller can fill module fields a
    // MeasCond lacks, as BuildLxBlock does. Null when there are no modules.
    return block.pModInfo;
}

// The array is passed untyped because only its being null matters here; each layout has its own
// module type. When the result is null, target.numOfModule is 0 and the callers' loops do not run.
ModInfo* NewTargetModules(MeasCond& target, std::int32_t count, const void* array) {
    const std::int32_t n = (array != nullptr && count > 0) ? count : 0;
    target.numOfModule = n;
    target.pModInfo = n > 0 ? new ModInfo[n] : nullptr;
    return target.pModInfo;
}

// For layouts that keep one sampling id for the whole device instead of one per module. A
// condition without modules has none to offer, so the caller passes the value to keep.
int FirstModuleSampId(const MeasCond& source, int fallback) {
    return HeldCount(source.numOfModule, source.pModInfo) > 0 ? source.pModInfo[0].sampID : fallback;
}

// The arrays are deleted while their pointers are still known, before the head is reset.
void ResetHw10Block(Hw10MeasCond& block) {
    delete[] block.pModInfo;
    delete[] block.pMchanInfo;
    delete[] block.pExtInfo;
    ResetConditionHead(block);
    // BuildHw10Block makes no new array for this one, so a pointer left behind here would be
    // deleted a second time by the destructor or the next rebuild.
    block.pExtInfo = nullptr;
    block.numOfExtInfo = 0;
    block.hardware = 0;
    block.fanMode = 0;
}

}  // namespace

// The block owns its arrays, which must come from new[]; deleting a null pointer does nothing, so
// an empty block needs no special case.
Hw10MeasCond::~Hw10MeasCond() {
    delete[] pModInfo;
    delete[] pMchanInfo;
    delete[] pExtInfo;
}

Hw20MeasCond::~Hw20MeasCond() {
    delete[] pModInfo;
    delete[] pMchanInfo;
}

// Frees nothing: a block that already has arrays must have them deleted first, as BuildHw20Block
// does.
void InitHw20MeasCond(Hw20MeasCond& cond) {
    ResetConditionHead(cond);
    cond.hardware = 1;
}

// ---- channel records ----

int BuildGxChanInfo(GxChanInfo& target, const ChanInfo& source) {
    // extCoef is not written back. It belongs to the loaded condition only and is set again by the
    // reader on each Load.
    CopyCommonChanFields(target, source);
    CopyDigitalChanFields(target, source);
    CopyGxOnlyChanFields(target, source);
    return 0;
}

// The AmpID is ignored here; the parameter is there so that LoadChannels can call the readers of
// all layouts the same way.
int ReadGxChanInfo(ChanInfo& target, const GxChanInfo& source, int /*ampId*/) {
    CopyCommonChanFields(target, source);
    CopyDigitalChanFields(target, source);
    CopyGxOnlyChanFields(target, source);
    target.extCoef = 1.0;
    return 0;
}

// STexcitationID and STgageFactor are left alone, since a ChanInfo has no such fields. A store in
// place therefore keeps the block's strain settings, while a rebuilt block has the defaults of a
// new record.
int BuildLxChanInfo(LxChanInfo& target, const ChanInfo& source) {
    CopyCommonChanFields(target, source);
    return 0;
}

int ReadLxChanInfo(ChanInfo& target, const LxChanInfo& source, int ampId) {
    CopyCommonChanFields(target, source);
    // Strain amplifiers scale by the gauge factor; a factor of 0 would make every value
    // infinite, so such a channel keeps the neutral coefficient.
    const bool strain = (ampId == kLxAmpSt || ampId == kLxAmpSt100) && source.STexcitationID != 0;
    // A gauge factor of 2.0 gives 1.0 and one of 4.0 gives 0.5. A strain module whose channel has
    // excitation id 0 also gets 1.0.
    target.extCoef = (strain && source.STgageFactor != 0.0) ? 2.0 / source.STgageFactor : 1.0;
    return 0;
}

int BuildHw10ChanInfo(Hw10ChanInfo& target, const ChanInfo& source) {
    CopyCommonChanFields(target, source);
    CopyDigitalChanFields(target, source);
    return 0;
}

int ReadHw10ChanInfo(ChanInfo& target, const Hw10ChanInfo& source, int /*ampId*/) {
    CopyCommonChanFields(target, source);
    CopyDigitalChanFields(target, source);
    target.extCoef = 1.0;
    return 0;
}

int BuildHw20ChanInfo(Hw20ChanInfo& target, const ChanInfo& source) {
    CopyCommonChanFields(target, source);
    return 0;
}

int ReadHw20ChanInfo(ChanInfo& target, const Hw20ChanInfo& source, int /*ampId*/) {
    CopyCommonChanFields(target, source);
    target.extCoef = 1.0;
    return 0;
}

// ---- RO-1 layout ----

int LoadGxBlock(MeasCond& target, const GxMeasCond& block) {
    StartLoad(target, block);
    // DevInfo differs between the layouts, so each Load sets baseClockID itself: from the same
    // field here, from firstId for hardware 10, and to 0 for the LX layout and hardware 20.
    target.DevInfo.baseClockID = block.DevInfo.baseClockID;
    ModInfo* modules = NewTargetModules(target, block.numOfModule, block.pModInfo);
    // Bounded by the target's count, which NewTargetModules took from the records really held, and
    // not by the block's raw count.
    for (std::int32_t i = 0; i < target.numOfModule; ++i) {
        const GxModInfo& from = block.pModInfo[i];
        modules[i].validFlag = from.validFlag;
        modules[i].AmpID = from.AmpID;
        modules[i].numOfChannel = from.numOfChannel;
        modules[i].sampID = from.sampID;
        std::memcpy(modules[i].name, from.name, sizeof(modules[i].name));
    }
    LoadChannels(target, block, ReadGxChanInfo,
                 [&](const GxChanInfo& c) { return ModuleAmpId(block, c.SlotNum); });
    CopyTail(target, block);
    return 0;
}

namespace {

// Shared by Build and Store. The block's arrays must already have the condition's counts, because
// both arrays are indexed by the block's count.
void StoreGxFields(GxMeasCond& block, const MeasCond& source) {
    CopyHead(block, source);
    block.DevInfo.baseClockID = source.DevInfo.baseClockID;
    for (std::int32_t i = 0; i < block.numOfModule; ++i) {
        GxModInfo& to = block.pModInfo[i];
        const ModInfo& from = source.pModInfo[i];
        to.validFlag = from.validFlag;
        to.AmpID = from.AmpID;
        to.numOfChannel = from.numOfChannel;
        to.sampID = from.sampID;
        std::memcpy(to.name, from.name, sizeof(to.name));
    }
    StoreChannels(block, source, BuildGxChanInfo);
    CopyTail(block, source);
}

}  // namespace

// The block is emptied before the source is read, so the two must not share arrays. The new arrays
// have to exist before the field copy, which only fills records and never allocates.
int BuildGxBlock(GxMeasCond& block, const MeasCond& source) {
    FreeMeasCondGx(block);
    InitMeasCondGx(block);
    NewDeviceArrays(block, source);
    StoreGxFields(block, source);
    return 0;
}

// One channel more or less is enough to rebuild the whole block: 16 channels against 16 are
// written in place, 17 against 16 are not.
int StoreGxBlock(GxMeasCond& block, const MeasCond& source) {
    if (!CountsMatch(block, source)) return BuildGxBlock(block, source);
    StoreGxFields(block, source);
    return 0;
}

// ---- LX layout ----

int LoadLxBlock(MeasCond& target, const LxMeasCond& block) {
    StartLoad(target, block);
    target.DevInfo.baseClockID = 0;
    ModInfo* modules = NewTargetModules(target, block.numOfModule, block.pModInfo);
    for (std::int32_t i = 0; i < target.numOfModule; ++i) {
        const LxModInfo& from = block.pModInfo[i];
        modules[i].validFlag = from.validFlag;
        modules[i].AmpID = from.AmpID;
        modules[i].numOfChannel = from.numOfChannel;
        // This layout has one sampling id for the device, so every module of the condition
        // receives the same one.
        modules[i].sampID = block.DevInfo.sampID;
        std::memcpy(modules[i].name, from.name, sizeof(modules[i].name));
    }
    LoadChannels(target, block, ReadLxChanInfo,
                 [&](const LxChanInfo& c) { return c.type == 0 ? ModuleAmpId(block, c.SlotNum) : -1; });
    CopyTail(target, block);
    return 0;
}

namespace {

void StoreLxFields(LxMeasCond& block, const MeasCond& source) {
    CopyHead(block, source);
    // Only the first module's id is kept: modules with ids 5, 6 and 6 store 5, and the next Load
    // gives 5 to all three. Without modules the block keeps the id it has.
    block.DevInfo.sampID = FirstModuleSampId(source, block.DevInfo.sampID);
    for (std::int32_t i = 0; i < block.numOfModule; ++i) {
        LxModInfo& to = block.pModInfo[i];
        const ModInfo& from = source.pModInfo[i];
        to.validFlag = from.validFlag;
        to.AmpID = from.AmpID;
        to.numOfChannel = from.numOfChannel;
        std::memcpy(to.name, from.name, sizeof(to.name));
    }
    StoreChannels(block, source, BuildLxChanInfo);
    CopyTail(block, source);
}

}  // namespace

int BuildLxBlock(LxMeasCond& block, const MeasCond& source) {
    FreeMeasCondLx(block);  // the output channels go too: a MeasCond does not carry them
    InitMeasCondLx(block);
    LxModInfo* modules = NewDeviceArrays(block, source);
    // Starting values for module fields a MeasCond does not carry. They are set here and not in
    // StoreLxFields, so that a store in place leaves the block's current settings alone. An
    // 8-channel module starts with useChannel 8.
    for (std::int32_t i = 0; i < block.numOfModule; ++i) {
        modules[i].useFlag = 0;
        modules[i].useTachoChan = 1;
        modules[i].useChannel = source.pModInfo[i].numOfChannel;
    }
    StoreLxFields(block, source);
    return 0;
}

int StoreLxBlock(LxMeasCond& block, const MeasCond& source) {
    if (!CountsMatch(block, source)) return BuildLxBlock(block, source);
    StoreLxFields(block, source);
    return 0;
}

// ---- hardware 10 ----

int LoadHw10Block(MeasCond& target, const Hw10MeasCond& block) {
    StartLoad(target, block);
    // firstId takes the place of baseClockID in this layout; StoreHw10Fields copies it back the
    // same way, so the value survives a round trip.
    target.DevInfo.baseClockID = block.DevInfo.firstId;
    ModInfo* modules = NewTargetModules(target, block.numOfModule, block.pModInfo);
    for (std::int32_t i = 0; i < target.numOfModule; ++i) {
        const Hw10ModInfo& from = block.pModInfo[i];
        modules[i].validFlag = from.validFlag;
        modules[i].AmpID = from.AmpID;
        modules[i].numOfChannel = from.numOfChannel;
        modules[i].sampID = from.sampID;
        std::memcpy(modules[i].name, from.name, sizeof(modules[i].name));
    }
    LoadChannels(target, block, ReadHw10ChanInfo,
                 [&](const Hw10ChanInfo& c) { return ModuleAmpId(block, c.SlotNum); });
    CopyTail(target, block);
    return 0;
}

namespace {

void StoreHw10Fields(Hw10MeasCond& block, const MeasCond& source) {
    CopyHead(block, source);
    block.DevInfo.firstId = source.DevInfo.baseClockID;
    for (std::int32_t i = 0; i < block.numOfModule; ++i) {
        Hw10ModInfo& to = block.pModInfo[i];
        const ModInfo& from = source.pModInfo[i];
        to.validFlag = from.validFlag;
        to.AmpID = from.AmpID;
        to.numOfChannel = from.numOfChannel;
        to.sampID = from.sampID;
        std::memcpy(to.name, from.name, sizeof(to.name));
    }
    StoreChannels(block, source, BuildHw10ChanInfo);
    CopyTail(block, source);
}

}  // namespace

// The block's pExtInfo records are dropped and not replaced, as a MeasCond has no source for them;
// a store in place does not touch them.
int BuildHw10Block(Hw10MeasCond& block, const MeasCond& source) {
    ResetHw10Block(block);
    NewDeviceArrays(block, source);
    StoreHw10Fields(block, source);
    return 0;
}

int StoreHw10Block(Hw10MeasCond& block, const MeasCond& source) {
    if (!CountsMatch(block, source)) return BuildHw10Block(block, source);
    StoreHw10Fields(block, source);
    return 0;
}

// ---- hardware 20 ----

int LoadHw20Block(MeasCond& target, const Hw20MeasCond& block) {
    StartLoad(target, block);
    target.DevInfo.baseClockID = 0;
    ModInfo* modules = NewTargetModules(target, block.numOfModule, block.pModInfo);
    for (std::int32_t i = 0; i < target.numOfModule; ++i) {
        const Hw20ModInfo& from = block.pModInfo[i];
        // No validFlag or AmpID is taken from this layout, so both keep the defaults of a new
        // ModInfo.
        modules[i].numOfChannel = from.numOfChannel;
        modules[i].sampID = block.DevInfo.firstId;
        std::memcpy(modules[i].name, from.name, sizeof(modules[i].name));
    }
    // With no AmpID to look up, every channel passes -1, which the reader ignores.
    LoadChannels(target, block, ReadHw20ChanInfo, [&](const Hw20ChanInfo&) { return -1; });
    CopyTail(target, block);
    return 0;
}

namespace {

void StoreHw20Fields(Hw20MeasCond& block, const MeasCond& source) {
    CopyHead(block, source);
    block.DevInfo.firstId = FirstModuleSampId(source, block.DevInfo.firstId);
    for (std::int32_t i = 0; i < block.numOfModule; ++i) {
        Hw20ModInfo& to = block.pModInfo[i];
        const ModInfo& from = source.pModInfo[i];
        // The condition's validFlag and AmpID are not stored, so a Store followed by a Load brings
        // them back as defaults. The sampling id goes into DevInfo above, from the first module
        // only.
        to.numOfChannel = from.numOfChannel;
        std::memcpy(to.name, from.name, sizeof(to.name));
    }
    StoreChannels(block, source, BuildHw20ChanInfo);
    CopyTail(block, source);
}

}  // namespace

// The old arrays are deleted before the init, which does not free them. The source must not share
// arrays with the block, since it is read only after this.
int BuildHw20Block(Hw20MeasCond& block, const MeasCond& source) {
    delete[] block.pModInfo;
    delete[] block.pMchanInfo;
    InitHw20MeasCond(block);
    NewDeviceArrays(block, source);
    StoreHw20Fields(block, source);
    return 0;
}

int StoreHw20Block(Hw20MeasCond& block, const MeasCond& source) {
    if (!CountsMatch(block, source)) return BuildHw20Block(block, source);
    StoreHw20Fields(block, source);
    return 0;
}
