/*
 * Reads and writes test condition files, whose layout depends on the hardware number stored in the
 * head. Reading runs in a fixed order: version and hardware, the device block for that hardware,
 * the AfterInfo part, conversion of the device block into the MeasCond, and finally the trailing
 * keyed blocks. Older records are brought to the current layout on the way, chosen by the version
 * text that the device block reader leaves in versionText_. Writing puts out the same parts in the
 * same order, stamped with the current version. The RO-1 and LX blocks may belong to the caller or
 * to this object, and attachedKind_ records which.
 */
#include "data/condition/condition_file.h"

#include <cstring>

#include "data/condition/amp_ids.h"
#include "data/condition/condition_file_fields.h"
#include "data/condition/record_upgrades.h"
#include "data/files/version_text.h"

using condition_fields::FieldIo;
using condition_fields::List;
using condition_fields::MoveHead;
using condition_fields::MoveTail;
using condition_fields::ReadList;
using condition_fields::WriteList;

namespace {

// Every block reader leaves the trigger count at its default, whatever the file held.
template <class Block>
void ResetTrigNum(Block& b) {
    b.trigNumInfo.validFlag = 1;
    b.trigNumInfo.num = 5;
}

template <class Record>
void FreeList(std::int32_t& count, Record*& records) {
    delete[] records;
    records = nullptr;
    count = 0;
}

// Each pointer is nulled together with its count, so the block can be freed again or reused after
// a reader stopped halfway. Only the three lists are touched; the scalar fields keep their values.
void FreeHw10Block(Hw10MeasCond& b) {
    delete[] b.pModInfo;
    b.pModInfo = nullptr;
    b.numOfModule = 0;
    delete[] b.pMchanInfo;
    b.pMchanInfo = nullptr;
    b.numOfMchannel = 0;
    delete[] b.pExtInfo;
    b.pExtInfo = nullptr;
    b.numOfExtInfo = 0;
}

void FreeHw20Block(Hw20MeasCond& b) {
    delete[] b.pModInfo;
    b.pModInfo = nullptr;
    b.numOfModule = 0;
    delete[] b.pMchanInfo;
    b.pMchanInfo = nullptr;
    b.numOfMchannel = 0;
}

// The scalar fields of the AfterInfo part between the calculation list and the rotation pulses.
bool MoveAfterScalars(FieldIo& io, AfterInfo& a) {
    // Serves both directions: the FieldIo passed in decides whether the fields are read or
    // written. The order of this chain is therefore the file format itself, and moving one field
    // would make existing files unreadable. The chain stops at the first field that fails.
    return io(&a.onnTrigger, sizeof a.onnTrigger) && io(&a.offTrigger, sizeof a.offTrigger) &&
           io(&a.preTrigMsec, 4) && io(&a.pstTrigMsec, 4) && io(&a.offTrigDelayTime, 4) &&
           io(&a.trashDataTime, 4) && io(&a.SaveInfo, sizeof a.SaveInfo) && io(&a.trigMode, 4) &&
           io(&a.trigAcqTime, 4);
}

// Stored size of the measured and virtual channel records by version.
std::size_t ChannelRecordSize(const char* version, std::size_t upTo102d, std::size_t upTo106f,
                              std::size_t current) {
    // The older limit has to be tested first, because a version up to 1.02d is also up to 1.06f.
    // For example, version 1.05j fails the first test, passes the second and gets upTo106f, while
    // 1.07a passes neither and gets the current size.
    if (VersionUpTo(version, "1.02d")) return upTo102d;
    if (VersionUpTo(version, "1.06f")) return upTo106f;
    return current;
}

}  // namespace

CConditionFile::CConditionFile() {
    // A new object starts with one empty entry under key 0. ReadBlocks frees the chain before it
    // reads, so this entry matters for a condition that is written without having been read.
    chain_.AddBlock(0, 0, nullptr);
}

CConditionFile::~CConditionFile() {
    Release();
}

plat::File* CConditionFile::Open(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return stream_.Open(path, mode);
}

// Skips the 4 bytes at the start of the file, then takes the version field and the hardware number
// that follows it. Besides filling the buffer it sets hardware_, on which Read bases its choice of
// layout. The buffer must hold kVersionFieldSize bytes, and no terminating zero is added. The file
// position is left behind the hardware number.
int CConditionFile::ReadVersion(char* buffer) {
    plat::File* f = file();
    if (!f) return -1;
    if (!f->Seek(4) || !f->Read(buffer, kVersionFieldSize) || !f->Read(&hardware_, 4)) return -1;
    return 0;
}

const char* CConditionFile::TakeVersion(const char* field) {
    // The field may be filled to its last byte without a zero, so the length is bounded by the
    // field size. The returned pointer belongs to versionText_ and holds only until that string is
    // next changed.
    versionText_.assign(field, strnlen(field, kVersionFieldSize));
    return versionText_.c_str();
}

// Returns 0, or -1 with the reason in lastError_. A version equal to the current one is accepted;
// a later one is refused with kNewerOrMissing before either record is touched.
int CConditionFile::Read(MeasCond& cond, AfterInfo& after) {
    plat::File* f = file();
    auto fail = [this](int error) {
        lastError_ = error;
        return -1;
    };
    if (!f) return fail(kReadError);
    char version[128] = {};
    if (ReadVersion(version) != 0) return fail(kReadError);
    versionText_ = version;
    if (CompareVersionText(version, kCurrentVersion, sizeof version) > 0) return fail(kNewerOrMissing);
    // ReadVersion has moved past the head, but the block readers start with the whole head, so the
    // file must be rewound.
    if (!f->Seek(0)) return fail(kReadError);
    int result = 0;
    // Every layout follows the same three steps. ReadAfterInfo must come after the block reader,
    // which leaves the file at the right position and sets versionText_. The conversion into cond
    // comes last, so cond still has its old content when either of the two reads fails.
    switch (hardware_) {
        case 0: {
            GxMeasCond& gx = GxBlock();
            FreeMeasCondGx(gx);
            InitMeasCondGx(gx);
            result = ReadGxBlock(gx);
            if (result == 0) result = ReadAfterInfo(after);
            if (result == 0) result = LoadGxBlock(cond, gx);
            break;
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            LxMeasCond& lx = LxBlock();
            FreeMeasCondLx(lx);
            InitMeasCondLx(lx);
            result = ReadLxBlock(lx);
            if (result == 0) result = ReadAfterInfo(after);
            if (result == 0) result = LoadLxBlock(cond, lx);
            break;
        }
        case 10:
            hw10Block_ = std::make_unique<Hw10MeasCond>();
            result = ReadHw10Block(*hw10Block_);
            if (result == 0) result = ReadAfterInfo(after);
            if (result == 0) result = LoadHw10Block(cond, *hw10Block_);
            break;
        case 20:
            hw20Block_ = std::make_unique<Hw20MeasCond>();
            InitHw20MeasCond(*hw20Block_);
            result = ReadHw20Block(*hw20Block_);
            if (result == 0) result = ReadAfterInfo(after);
            if (result == 0) result = LoadHw20Block(cond, *hw20Block_);
            break;
        default:
            // No layout is known for this hardware: nothing of the file can be placed.
            return fail(kReadError);
    }
    // The trailing blocks are read only when everything before them succeeded. By then cond and
    // after already hold the new data, so a failure here returns -1 with both of them replaced.
    if (result != 0 || ReadBlocks() != 0) return fail(kReadError);
    return 0;
}

// Reads the RO-1 block from the current file position and raises old records to the current
// layout. Any failure frees the lists already taken over, so the caller never sees a half-filled
// list.
int CConditionFile::ReadGxBlock(GxMeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    FreeMeasCondGx(b);
    auto fail = [&b] {
        FreeMeasCondGx(b);
        return -1;
    };
    FieldIo io(*f, false);
    if (!MoveHead(io, b)) return fail();
    const char* version = TakeVersion(b.version);

    List<GxModInfo> modules;
    if (!ReadList(*f, modules)) return fail();
    // The block takes over the array straight after each list is read. From here on fail()
    // releases it together with the rest of the block.
    b.numOfModule = modules.count;
    b.pModInfo = modules.records;

    const std::size_t stored =
        ChannelRecordSize(version, kGxChanInfo1393, kGxChanInfo1780, sizeof(GxChanInfo));
    List<GxChanInfo> channels;
    // The captured size tells the two old layouts apart: 1393 has its own conversion, and any
    // other size is handled as the 1780 form.
    bool ok = ReadList(*f, channels, stored, [stored](GxChanInfo& c, const unsigned char* old) {
        if (stored == kGxChanInfo1393)
            UpgradeGxChanInfoFrom1393(c, old);
        else
            UpgradeGxChanInfoFrom1780(c, old);
    });
    if (!ok) return fail();
    b.numOfMchannel = channels.count;
    b.pMchanInfo = channels.records;

    for (std::int32_t i = 0; i < b.numOfMchannel; ++i) {
        GxChanInfo& c = b.pMchanInfo[i];
        // This limit lies later than the 1.02d limit of the record size. A 1.02f file, for
        // instance, is stored in the 1780 layout and still has its three aux fields replaced by
        // these defaults.
        if (VersionUpTo(version, "1.02i")) {
            c.auxFlag = 1;
            c.auxFactor = 1.0;
            c.auxKind = 2;
        }
        if (VersionUpTo(version, "1.03d")) {
            const std::int32_t slot = c.SlotNum;
            // The slot is about to index the module list, so a value outside it fails the whole
            // block instead of reading past the array.
            if (slot < 0 || slot >= b.numOfModule) return fail();
            // On kGxModulePa modules the third value becomes a 0/1 flag derived from the second:
            // an inputAux[1] of 3 gives 1, and 0 gives 0. Other modules keep what was stored.
            if (b.pModInfo[slot].AmpID == kGxModulePa) c.inputAux[2] = c.inputAux[1] != 0 ? 1 : 0;
        }
        // The reset reaches further than the record upgrade, which ends at 1.06f: a 1.06h record
        // already has the current size but still gets its block reset.
        if (VersionUpTo(version, "1.06i")) ResetGxChanConvBlock(c);
    }
    if (!MoveTail(io, b)) return fail();
    // Must follow MoveTail, which would otherwise put the stored trigger count back. The same
    // holds for the flag set below for versions up to 1.07g.
    ResetTrigNum(b);
    if (VersionUpTo(version, "1.07g")) b.RepeatTrig_ContinuousDataFlag = 1;
    return 0;
}

// Reads the LX block: head, modules, measured channels, output channels, the three lxAux fields
// and the tail. Corrections to modules wait until the channels are in, because they depend on
// channel settings. On failure the block's lists are freed.
int CConditionFile::ReadLxBlock(LxMeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    FreeMeasCondLx(b);
    auto fail = [&b] {
        FreeMeasCondLx(b);
        return -1;
    };
    FieldIo io(*f, false);
    if (!MoveHead(io, b)) return fail();
    const char* version = TakeVersion(b.version);

    List<LxModInfo> modules;
    if (!ReadList(*f, modules)) return fail();
    b.numOfModule = modules.count;
    b.pModInfo = modules.records;
    // Files this old get a single numbering by position: with three modules, SynchroNo is 0 for
    // all and SynchroModNo runs 0, 1, 2.
    if (VersionUpTo(version, "1.05j")) {
        for (std::int32_t i = 0; i < b.numOfModule; ++i) {
            b.pModInfo[i].SynchroNo = 0;
            b.pModInfo[i].SynchroModNo = i;
        }
    }

    const std::size_t stored = ChannelRecordSize(version, kLxChanInfo409, kLxChanInfo756, sizeof(LxChanInfo));
    List<LxChanInfo> channels;
    bool ok = ReadList(*f, channels, stored, [stored](LxChanInfo& c, const unsigned char* old) {
        if (stored == kLxChanInfo409)
            UpgradeLxChanInfoFrom409(c, old);
        else
            UpgradeLxChanInfoFrom756(c, old);
    });
    if (!ok) return fail();
    b.numOfMchannel = channels.count;
    b.pMchanInfo = channels.records;

    // Carries a channel setting over to its module: one PA-family channel with couplingID 1 is
    // enough to set PApalID on the module, and later channels do not clear it. The slot check
    // applies to files of every version, and one bad slot rejects the block.
    for (std::int32_t i = 0; i < b.numOfMchannel; ++i) {
        LxChanInfo& c = b.pMchanInfo[i];
        const std::int32_t slot = c.SlotNum;
        if (slot < 0 || slot >= b.numOfModule) return fail();
        LxModInfo& module = b.pModInfo[slot];
        const std::int32_t amp = module.AmpID;
        if ((amp == kLxAmpPa || amp == kLxAmpPaH || amp == kLxAmpPa2 || amp == kLxAmpPa3 ||
             amp == kLxAmpPa100) &&
            c.couplingID == 1)
            module.PApalID = 1;
    }
    // Module 0 can be used without a check of the module count. If there is at least one channel,
    // the loop above has proved that its slot lies inside the list, so the list is not empty. Keep
    // this step after that loop.
    if (VersionUpTo(version, "1.02m") && b.numOfMchannel > 0) {
        const std::int32_t amp = b.pModInfo[0].AmpID;
        // Output amplifiers and the tacho module keep their stored useChannel; any other amplifier
        // in the first slot is set to 8.
        if (amp != kLxAmpDcOut && amp != kLxAmpAo100Out && amp != kLxAmpTacho) b.pModInfo[0].useChannel = 8;
    }
    if (VersionUpTo(version, "1.06i"))
        for (std::int32_t i = 0; i < b.numOfMchannel; ++i) ResetLxChanConvBlock(b.pMchanInfo[i]);

    List<OchanInfo> outputs;
    if (!ReadList(*f, outputs)) return fail();
    b.numOfOchannel = outputs.count;
    b.pOchanInfo = outputs.records;
    if (!io(&b.lxAuxId, 4) || !io(&b.lxAuxValue, 4) || !io(b.lxAuxReserved, sizeof b.lxAuxReserved) ||
        !MoveTail(io, b))
        return fail();
    ResetTrigNum(b);
    if (VersionUpTo(version, "1.07g")) b.RepeatTrig_ContinuousDataFlag = 1;
    return 0;
}

// Reads the block for hardware 10, which carries an extra list between the channels and the tail.
// On failure the lists taken over so far are freed.
int CConditionFile::ReadHw10Block(Hw10MeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    FreeHw10Block(b);
    auto fail = [&b] {
        FreeHw10Block(b);
        return -1;
    };
    FieldIo io(*f, false);
    if (!MoveHead(io, b)) return fail();
    const char* version = TakeVersion(b.version);

    List<Hw10ModInfo> modules;
    if (!ReadList(*f, modules)) return fail();
    b.numOfModule = modules.count;
    b.pModInfo = modules.records;

    // This layout has a single older channel size, so the conversion function is passed directly
    // and needs no choice by size.
    const std::size_t stored = VersionUpTo(version, "1.06f") ? kHw10ChanInfo1784 : sizeof(Hw10ChanInfo);
    List<Hw10ChanInfo> channels;
    if (!ReadList(*f, channels, stored, UpgradeHw10ChanInfoFrom1784)) return fail();
    b.numOfMchannel = channels.count;
    b.pMchanInfo = channels.records;
    if (VersionUpTo(version, "1.06i"))
        for (std::int32_t i = 0; i < b.numOfMchannel; ++i) ResetHw10ChanConvBlock(b.pMchanInfo[i]);

    List<Hw10ExtInfo> extra;
    if (!ReadList(*f, extra)) return fail();
    b.numOfExtInfo = extra.count;
    b.pExtInfo = extra.records;
    if (!MoveTail(io, b)) return fail();
    ResetTrigNum(b);
    if (VersionUpTo(version, "1.07g")) b.RepeatTrig_ContinuousDataFlag = 1;
    return 0;
}

// Reads the block for hardware 20. Its module and channel lists are read without any conversion by
// version.
int CConditionFile::ReadHw20Block(Hw20MeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    FreeHw20Block(b);
    auto fail = [&b] {
        FreeHw20Block(b);
        return -1;
    };
    FieldIo io(*f, false);
    if (!MoveHead(io, b)) return fail();
    // The result is not needed here, but the call must stay: ReadAfterInfo picks its record sizes
    // from the versionText_ set by it.
    TakeVersion(b.version);
    List<Hw20ModInfo> modules;
    if (!ReadList(*f, modules)) return fail();
    b.numOfModule = modules.count;
    b.pModInfo = modules.records;
    List<Hw20ChanInfo> channels;
    if (!ReadList(*f, channels)) return fail();
    b.numOfMchannel = channels.count;
    b.pMchanInfo = channels.records;
    if (!MoveTail(io, b)) return fail();
    ResetTrigNum(b);
    return 0;
}

// Reads the AfterInfo part from the current position, using the version left in versionText_ by
// the block reader. On failure all eight lists are emptied, but scalars already read stay in the
// record, since FreeAfterInfo leaves them alone.
int CConditionFile::ReadAfterInfo(AfterInfo& a) {
    plat::File* f = file();
    if (!f) return -1;
    FreeAfterInfo(a);
    auto fail = [&a] {
        FreeAfterInfo(a);
        return -1;
    };
    const char* version = versionText_.c_str();
    const bool resetConv = VersionUpTo(version, "1.06i");

    // One size and one conversion serve both the virtual and the auxiliary channels, since both
    // lists hold ChanInfo records.
    const std::size_t chanSize = ChannelRecordSize(version, kChanInfo1393, kChanInfo1708, sizeof(ChanInfo));
    auto upgradeChan = [chanSize](ChanInfo& c, const unsigned char* old) {
        if (chanSize == kChanInfo1393)
            UpgradeChanInfoFrom1393(c, old);
        else
            UpgradeChanInfoFrom1708(c, old);
    };
    List<ChanInfo> virtuals;
    if (!ReadList(*f, virtuals, chanSize, upgradeChan)) return fail();
    a.numOfVchannel = virtuals.count;
    a.pVchanInfo = virtuals.records;
    List<ChanInfo> aux;
    if (!ReadList(*f, aux, chanSize, upgradeChan)) return fail();
    a.numOfAuxChannel = aux.count;
    a.pAuxChanInfo = aux.records;
    if (resetConv) {
        for (std::int32_t i = 0; i < a.numOfVchannel; ++i) ResetChanConvBlock(a.pVchanInfo[i]);
        for (std::int32_t i = 0; i < a.numOfAuxChannel; ++i) ResetChanConvBlock(a.pAuxChanInfo[i]);
    }

    // Picks among three stored sizes, oldest first: a 1.07k file holds 2633 records, a 1.08c file
    // 3149 records, and a later one than 1.08g the current TYGroup.
    const std::size_t tySize = VersionUpTo(version, "1.07r")   ? kTYGroup2633
                               : VersionUpTo(version, "1.08g") ? kTYGroup3149
                                                               : sizeof(TYGroup);
    List<TYGroup> ty;
    bool ok = ReadList(*f, ty, tySize, [tySize](TYGroup& g, const unsigned char* old) {
        if (tySize == kTYGroup2633) {
            // The oldest form is converted in two steps through a scratch record of the middle
            // size. A change to the step from 3149 thus reaches both old forms.
            unsigned char work[kTYGroup3149];
            UpgradeTYGroupFrom2633(work, old);
            UpgradeTYGroupFrom3149(g, work);
        } else {
            UpgradeTYGroupFrom3149(g, old);
        }
    });
    if (!ok) return fail();
    a.numOfTYG = ty.count;
    a.pTYGroup = ty.records;

    // Same version limits and same two-step conversion as for the TY groups, with 4425 as the
    // middle size.
    const std::size_t xySize = VersionUpTo(version, "1.07r")   ? kXYGroup3913
                               : VersionUpTo(version, "1.08g") ? kXYGroup4425
                                                               : sizeof(XYGroup);
    List<XYGroup> xy;
    ok = ReadList(*f, xy, xySize, [xySize](XYGroup& g, const unsigned char* old) {
        if (xySize == kXYGroup3913) {
            unsigned char work[kXYGroup4425];
            UpgradeXYGroupFrom3913(work, old);
            UpgradeXYGroupFrom4425(g, work);
        } else {
            UpgradeXYGroupFrom4425(g, old);
        }
    });
    if (!ok) return fail();
    a.numOfXYG = xy.count;
    a.pXYGroup = xy.records;

    List<ArithmeticInfo> arithmetic;
    if (!ReadList(*f, arithmetic)) return fail();
    a.numOfArithmetic = arithmetic.count;
    a.pArithmeticInfo = arithmetic.records;

    FieldIo io(*f, false);
    if (!MoveAfterScalars(io, a)) return fail();
    List<RotationPulseInfo> pulses;
    if (!ReadList(*f, pulses)) return fail();
    a.numOfRotationPulse = pulses.count;
    a.pRotationPulseInfo = pulses.records;
    List<ResampledChanInfo> resampled;
    if (!ReadList(*f, resampled)) return fail();
    a.numOfResampledChan = resampled.count;
    a.pResampledChanInfo = resampled.records;
    if (!io(&a.auxLevel, 8)) return fail();
    List<ChanInfo> kind7;
    if (!ReadList(*f, kind7)) return fail();
    a.numOfCchannel = kind7.count;
    a.pCchanInfo = kind7.records;
    // These channels were read without a conversion, so files up to 1.07t are corrected
    // afterwards, record by record.
    if (VersionUpTo(version, "1.07t"))
        for (std::int32_t i = 0; i < a.numOfCchannel; ++i) ResetCchanOptionWords(a.pCchanInfo[i]);
    if (!io(a.reserved, sizeof a.reserved)) return fail();
    return 0;
}

// Writes the device block, the AfterInfo part and the trailing blocks from the start of the file.
// cond is not const, and the block written has its version text changed. Any failure sets
// kWriteError and marks the stream as failed.
int CConditionFile::Write(MeasCond& cond, AfterInfo& after) {
    plat::File* f = file();
    if (!f) return -1;
    auto fail = [this] {
        lastError_ = kWriteError;
        stream_.MarkFailed();
        return -1;
    };
    if (!f->Seek(0)) return fail();
    int result = 0;
    const std::int32_t hardware = cond.hardware;
    if (hardware == 0) {
        // Whoever owns the RO-1 block, the MeasCond is what the data manager changed (units,
        // calibrations): writing the block as it was read would lose those changes.
        GxMeasCond& gx = GxBlock();
        StoreGxBlock(gx, cond);
        result = WriteGxBlock(gx);
    } else if (hardware >= 1 && hardware <= 6) {
        LxMeasCond& lx = LxBlock();
        if (attachedKind_ == kLxAttached) StoreLxBlock(lx, cond);
        result = WriteLxBlock(lx);
    } else if (hardware_ == 10 && hw10Block_) {
        result = WriteHw10Block(*hw10Block_);
    } else if (hardware_ == 20 && hw20Block_) {
        result = WriteHw20Block(*hw20Block_);
    } else {
        // No block of this layout was read, so there is nothing faithful to write.
        return fail();
    }
    // The tests stop at the first failure, so no later part is written behind an incomplete one.
    // The order must match the one Read expects.
    if (result != 0 || WriteAfterInfo(after) != 0 || WriteBlocks() != 0) return fail();
    return 0;
}

namespace {

// Common body of the four calls that write a device block supplied by the caller, with no MeasCond
// involved. The block writer is passed in, while the stream and error code come by reference
// because this is a free function. writeBlock stamps the current version into the caller's block.
template <class Block, class WriteBlockFn>
int WriteCondition(CConditionFile& file, CRecordStream& stream, int& lastError, Block& block,
                   AfterInfo& after, WriteBlockFn writeBlock) {
    plat::File* f = file.file();
    bool ok = f && f->Seek(0) && writeBlock(block) == 0 && file.WriteAfterInfo(after) == 0 &&
              file.WriteBlocks() == 0;
    if (ok) return 0;
    lastError = CConditionFile::kWriteError;
    stream.MarkFailed();
    return -1;
}

}  // namespace

int CConditionFile::WriteGxCondition(GxMeasCond& block, AfterInfo& after) {
    return WriteCondition(*this, stream_, lastError_, block, after,
                          [this](GxMeasCond& b) { return WriteGxBlock(b); });
}

int CConditionFile::WriteLxCondition(LxMeasCond& block, AfterInfo& after) {
    return WriteCondition(*this, stream_, lastError_, block, after,
                          [this](LxMeasCond& b) { return WriteLxBlock(b); });
}

int CConditionFile::WriteHw10Condition(Hw10MeasCond& block, AfterInfo& after) {
    return WriteCondition(*this, stream_, lastError_, block, after,
                          [this](Hw10MeasCond& b) { return WriteHw10Block(b); });
}

int CConditionFile::WriteHw20Condition(Hw20MeasCond& block, AfterInfo& after) {
    return WriteCondition(*this, stream_, lastError_, block, after,
                          [this](Hw20MeasCond& b) { return WriteHw20Block(b); });
}

int CConditionFile::WriteGxBlock(GxMeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    // The records go out in their current layout, so the version must be raised before the head is
    // written. With an old text such as 1.05j left in place, the next read would take the channels
    // for records of an older size.
    SetCurrentVersion(b.version);
    FieldIo io(*f, true);
    bool ok = MoveHead(io, b) && WriteList(*f, b.numOfModule, b.pModInfo) &&
              WriteList(*f, b.numOfMchannel, b.pMchanInfo) && MoveTail(io, b);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

// The output channels and the lxAux fields go between the measured channels and the tail, exactly
// where ReadLxBlock looks for them.
int CConditionFile::WriteLxBlock(LxMeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    SetCurrentVersion(b.version);
    FieldIo io(*f, true);
    bool ok = MoveHead(io, b) && WriteList(*f, b.numOfModule, b.pModInfo) &&
              WriteList(*f, b.numOfMchannel, b.pMchanInfo) && WriteList(*f, b.numOfOchannel, b.pOchanInfo) &&
              io(&b.lxAuxId, 4) && io(&b.lxAuxValue, 4) && io(b.lxAuxReserved, sizeof b.lxAuxReserved) &&
              MoveTail(io, b);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

int CConditionFile::WriteHw10Block(Hw10MeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    SetCurrentVersion(b.version);
    FieldIo io(*f, true);
    bool ok = MoveHead(io, b) && WriteList(*f, b.numOfModule, b.pModInfo) &&
              WriteList(*f, b.numOfMchannel, b.pMchanInfo) && WriteList(*f, b.numOfExtInfo, b.pExtInfo) &&
              MoveTail(io, b);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

int CConditionFile::WriteHw20Block(Hw20MeasCond& b) {
    plat::File* f = file();
    if (!f) return -1;
    SetCurrentVersion(b.version);
    FieldIo io(*f, true);
    bool ok = MoveHead(io, b) && WriteList(*f, b.numOfModule, b.pModInfo) &&
              WriteList(*f, b.numOfMchannel, b.pMchanInfo) && MoveTail(io, b);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

// Writes the lists and scalars in the order ReadAfterInfo reads them. This part carries no version
// of its own; it relies on the one in the device block head, so it belongs behind a block written
// with the current version.
int CConditionFile::WriteAfterInfo(AfterInfo& a) {
    plat::File* f = file();
    if (!f) return -1;
    FieldIo io(*f, true);
    bool ok = WriteList(*f, a.numOfVchannel, a.pVchanInfo) &&
              WriteList(*f, a.numOfAuxChannel, a.pAuxChanInfo) && WriteList(*f, a.numOfTYG, a.pTYGroup) &&
              WriteList(*f, a.numOfXYG, a.pXYGroup) && WriteList(*f, a.numOfArithmetic, a.pArithmeticInfo) &&
              MoveAfterScalars(io, a) && WriteList(*f, a.numOfRotationPulse, a.pRotationPulseInfo) &&
              WriteList(*f, a.numOfResampledChan, a.pResampledChanInfo) && io(&a.auxLevel, 8) &&
              WriteList(*f, a.numOfCchannel, a.pCchanInfo) && io(a.reserved, sizeof a.reserved);
    if (!ok) stream_.MarkFailed();
    return ok ? 0 : -1;
}

// Fills the device block that matches cond.hardware, creating it first if there is none; an
// attached RO-1 or LX block is filled in place. A hardware number with no known layout builds
// nothing and still returns 0.
int CConditionFile::BuildDeviceBlock(MeasCond& cond) {
    const std::int32_t hardware = cond.hardware;
    if (hardware == 0) return BuildGxBlock(GxBlock(), cond);
    if (hardware >= 1 && hardware <= 6) return BuildLxBlock(LxBlock(), cond);
    if (hardware == 10) {
        if (!hw10Block_) hw10Block_ = std::make_unique<Hw10MeasCond>();
        return BuildHw10Block(*hw10Block_, cond);
    }
    if (hardware == 20) {
        if (!hw20Block_) hw20Block_ = std::make_unique<Hw20MeasCond>();
        return BuildHw20Block(*hw20Block_, cond);
    }
    return 0;
}

// Both bounds are inclusive: hardware 0 gives 0 to 9, 1 to 6 give just 0, and 10 gives 1 to 15.
// For any other number, 20 included, the result is -1 and the two outputs are left untouched.
int CConditionFile::GetIndexRange(int& first, int& last, int hardware) {
    if (hardware == 0) {
        first = 0;
        last = 9;
    } else if (hardware >= 1 && hardware <= 6) {
        first = 0;
        last = 0;
    } else if (hardware == 10) {
        first = 1;
        last = 15;
    } else {
        return -1;
    }
    return 0;
}

int CConditionFile::Close() {
    if (!stream_.IsOpen()) return -1;
    // Asked before closing, so that a failed close can be reported as a write or a read error
    // according to how the file was used. Calling Close with nothing open returns -1 without
    // changing lastError_.
    const bool writing = stream_.WritesWholeFile();
    if (stream_.Close()) return 0;
    lastError_ = writing ? kWriteError : kReadError;
    return -1;
}

void CConditionFile::Discard() {
    stream_.Abandon();
}

// The pointers of released blocks are nulled as well, so GxBlock and LxBlock create new ones on
// the next use. The attachment itself stays in force.
void CConditionFile::Release() {
    // The caller's block stays; every block owned here goes.
    if (attachedKind_ != kLxAttached) {
        ownLx_.reset();
        lxBlock_ = nullptr;
    }
    if (attachedKind_ != kGxAttached) {
        ownGx_.reset();
        gxBlock_ = nullptr;
    }
    hw10Block_.reset();
    hw20Block_.reset();
    FreeBlocks();
}

void CConditionFile::AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data) {
    chain_.AddBlock(key, size, std::move(data));
}

void CConditionFile::AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data) {
    chain_.AddBlockEntry(entry, std::move(data));
}

int CConditionFile::RemoveBlock(std::int32_t key) {
    if (chain_.RemoveBlock(key)) return 0;
    lastError_ = kNewerOrMissing;
    return -1;
}

void CConditionFile::FreeBlocks() {
    chain_.FreeBlocks();
}

char* CConditionFile::FindBlock(std::int32_t key) {
    // The key is looked up in the entries first, so that lastError_ is set only when the key is
    // absent. An entry that exists is answered by the chain without touching the error.
    for (const BlockEntry& entry : chain_.entries())
        if (entry.key == key) return chain_.FindBlock(key);
    lastError_ = kNewerOrMissing;
    return nullptr;
}

// Replaces the whole chain with the one at the current file position, which must be just behind
// the AfterInfo part. A failed read leaves the chain empty, not partly filled.
int CConditionFile::ReadBlocks() {
    FreeBlocks();
    plat::File* f = file();
    if (f && chain_.ReadBlocks(*f)) return 0;
    FreeBlocks();
    return -1;
}

int CConditionFile::WriteBlocks() {
    plat::File* f = file();
    if (f && chain_.WriteBlocks(*f)) return 0;
    stream_.MarkFailed();
    return -1;
}

// Makes the caller's block the LX block without taking ownership, so it must outlive its use here.
// A fresh RO-1 block of our own is created beside it, replacing any RO-1 block attached or owned
// before.
void CConditionFile::AttachLxMeasCond(LxMeasCond* cond) {
    lxBlock_ = cond;
    ownLx_.reset();
    ownGx_ = std::make_unique<GxMeasCond>();
    gxBlock_ = ownGx_.get();
    attachedKind_ = kLxAttached;
}

void CConditionFile::AttachGxMeasCond(GxMeasCond* cond) {
    gxBlock_ = cond;
    ownGx_.reset();
    ownLx_ = std::make_unique<LxMeasCond>();
    lxBlock_ = ownLx_.get();
    attachedKind_ = kGxAttached;
}

// Copies the text with its terminating zero and checks no size: the buffer needs one byte more
// than the length of versionText_.
char* CConditionFile::GetVersionText(char* buffer) const {
    std::memcpy(buffer, versionText_.c_str(), versionText_.size() + 1);
    return buffer;
}

// Returns the counterpart of the attached block, so the type behind the pointer depends on the
// attachment: an LxMeasCond when an RO-1 block is attached, a GxMeasCond when an LX block is. The
// block stays owned here, and the result is null when nothing was attached.
void* CConditionFile::GetOwnBlock() {
    if (attachedKind_ == kGxAttached) return &LxBlock();
    if (attachedKind_ == kLxAttached) return &GxBlock();
    return nullptr;
}

// Gives the attached block if there is one, otherwise one of our own, created on first use. The
// reference to an own block ends with Release or the next attach call.
GxMeasCond& CConditionFile::GxBlock() {
    if (!gxBlock_) {
        ownGx_ = std::make_unique<GxMeasCond>();
        gxBlock_ = ownGx_.get();
    }
    return *gxBlock_;
}

LxMeasCond& CConditionFile::LxBlock() {
    if (!lxBlock_) {
        ownLx_ = std::make_unique<LxMeasCond>();
        lxBlock_ = ownLx_.get();
    }
    return *lxBlock_;
}
