/*
 * Builds LX condition files byte by byte in the layouts of twelve program versions and reads each
 * through CConditionFile. OldLxCondition writes the records in file order, cutting the channel and
 * group records to the sizes listed for the version. The test then checks that the reader stops
 * exactly at the views section, and that fields which a version lacks or is corrected for come out
 * with the expected values. The LX record must be attached before the read, since the LX results
 * are looked up there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/condition/condition_file.h"
#include "support/temp_dir.h"

namespace {

// Returns a copy, so the macros compare a temporary instead of binding a reference to a record's
// field. Unlike unary plus it keeps the type.
template <typename T>
T Val(T v) {
    return v;
}

// Appends the object's raw bytes, so it suits only trivially copyable types, and the size in the
// file is the sizeof of the type passed.
template <typename T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Fixes the width at four bytes, whatever integer type the caller has.
void PutInt(std::string& out, std::int32_t v) {
    Put(out, v);
}

// An LX condition file as a version of the program wrote it, with record sizes of that version.
struct OldLayout {
    const char* version;
    std::size_t lxChan, chan, tyGroup;
};

std::string OldLxCondition(const OldLayout& v) {
    // The explicit length keeps the zero byte, at which a plain C string would end.
    std::string out("MXC\0", 4);
    char version[7] = {};
    std::memcpy(version, v.version, std::strlen(v.version));
    out.append(version, 7);
    PutInt(out, 1);  // hardware
    out.append("2001/02/03\0", 11);
    PutInt(out, 1), PutInt(out, 1000), PutInt(out, 0);
    out.append(132, '\0');  // DevInfo
    LxModInfo module;
    module.AmpID = kLxAmpPa;
    module.SynchroNo = 9;
    PutInt(out, 1);
    Put(out, module);
    LxChanInfo chan;
    chan.SlotNum = 0;
    chan.couplingID = 1;
    // The 9 here and the 77 below are marker values. Reading an old version replaces them with 0
    // and -1, while a newer one hands them back unchanged.
    chan.convEUtype = 9;
    chan.convBlock.chanIndex = 77;
    PutInt(out, 1);
    // Writes only the first part of today's record, so an older record is taken to be a prefix of
    // it. The listed size must not exceed sizeof(LxChanInfo).
    out.append(reinterpret_cast<const char*>(&chan), v.lxChan);
    PutInt(out, 0);  // output channels
    out.append(136, '\0');
    out.append(128, '\0');  // triggers
    out.append(12, '\0');
    out.append(6006, '\0');  // memos and comment
    SaveInfo save;
    Put(out, save);
    PutInt(out, 0);                  // fanMode
    PutInt(out, 0), PutInt(out, 3);  // trigNumInfo
    PutInt(out, 0);                  // RepeatTrig_ContinuousDataFlag
    out.append(996, '\0');
    // AfterInfo: one virtual channel, one T-Y group, one kind-7 channel.
    ChanInfo vc;
    vc.calLevelIndex = 2;
    vc.convEUtype = 9;
    PutInt(out, 1);
    out.append(reinterpret_cast<const char*>(&vc), v.chan);
    PutInt(out, 0);
    TYGroup group;
    std::strcpy(group.name, "G");
    group.numOfYChan = 1;
    group.yChan[0].channel = 4;
    group.yChan[0].lineFlag = 0;
    group.refIndexB = 1;
    PutInt(out, 1);
    // Three group forms exist. The oldest is a 73-byte head plus 64 entries of 40 bytes, 73 + 2560
    // = 2633. The next adds a 4-byte refIndexB and 512 more bytes, which gives 3149. The last is
    // the whole current struct.
    if (v.tyGroup == sizeof(TYGroup)) {
        Put(out, group);
    } else {
        out.append(reinterpret_cast<const char*>(&group), 73);
        for (const TYGroupChan& e : group.yChan) out.append(reinterpret_cast<const char*>(&e), 40);
        if (v.tyGroup == 3149) {
            PutInt(out, group.refIndexB);
            out.append(512, '\0');
        }
    }
    PutInt(out, 0), PutInt(out, 0);       // X-Y groups, calculations
    out.append(128 + 16 + 12 + 8, '\0');  // triggers, times, SaveInfo, trigMode, trigAcqTime
    PutInt(out, 0), PutInt(out, 0);       // rotation pulses, resampled channels
    Put(out, 0.3);
    ChanInfo cc;
    cc.optionWords[5] = 7;
    PutInt(out, 1);
    // This channel is written at full size for all versions, unlike the virtual channel above,
    // which is cut to v.chan.
    Put(out, cc);
    out.append(972, '\0');
    out.append(12, '\0');    // block chain
    out.append("VIEWS", 5);  // where the views section begins
    return out;
}

TEST(ConditionVersions, OlderLayoutsAreConvertedAsTheyAreRead) {
    const OldLayout layouts[] = {
        {"1.02d", 409, 1393, 2633},  {"1.02i", 756, 1708, 2633},  {"1.02m", 756, 1708, 2633},
        {"1.03d", 756, 1708, 2633},  {"1.05j", 756, 1708, 2633},  {"1.06f", 756, 1708, 2633},
        {"1.06i", 1374, 2262, 2633}, {"1.07g", 1374, 2262, 2633}, {"1.07r", 1374, 2262, 2633},
        {"1.07t", 1374, 2262, 3149}, {"1.08g", 1374, 2262, 3149}, {"2.00a", 1374, 2262, 7501},
    };
    // Corrections by version, in the order of the table above.
    const bool upTo102m[] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const bool upTo105j[] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const bool upTo106f[] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    const bool upTo106i[] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    const bool upTo107g[] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    const bool upTo107t[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    mvxtest::TempDir dir;
    for (std::size_t i = 0; i < std::size(layouts); ++i) {
        const OldLayout& v = layouts[i];
        SCOPED_TRACE(v.version);
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("old.MXC"), OldLxCondition(v)));
        CConditionFile cf;
        LxMeasCond lx;
        cf.AttachLxMeasCond(&lx);
        MeasCond m;
        AfterInfo a;
        ASSERT_NE(cf.Open(dir.File("old.MXC").c_str(), "rb"), nullptr);
        ASSERT_EQ(cf.Read(m, a), 0);
        char views[5];
        ASSERT_TRUE(cf.file()->Read(views, 5));  // every record was read with its stored size
        EXPECT_EQ(std::string(views, 5), "VIEWS");
        cf.Close();
        EXPECT_EQ(cf.GetVersionString(), v.version);

        EXPECT_EQ(Val(lx.trigNumInfo.validFlag), 1);
        EXPECT_EQ(Val(lx.trigNumInfo.num), 5);
        EXPECT_EQ(Val(lx.RepeatTrig_ContinuousDataFlag), upTo107g[i] ? 1 : 0);
        EXPECT_EQ(Val(lx.pModInfo[0].PApalID), 1);
        EXPECT_EQ(Val(lx.pModInfo[0].SynchroNo), upTo105j[i] ? 0 : 9);
        EXPECT_EQ(Val(lx.pModInfo[0].useChannel), upTo102m[i] ? 8 : 0);
        const LxChanInfo& chan = lx.pMchanInfo[0];
        EXPECT_EQ(Val(chan.couplingID), 1);
        EXPECT_EQ(Val(chan.convEUtype), upTo106f[i] ? 0 : 9);
        EXPECT_EQ(Val(chan.convBlock.chanIndex), upTo106i[i] ? -1 : 77);

        const ChanInfo& vc = a.pVchanInfo[0];
        EXPECT_EQ(Val(vc.calLevelIndex), 2);
        EXPECT_EQ(Val(vc.convEUtype), upTo106f[i] ? 0 : 9);
        const TYGroup& group = a.pTYGroup[0];
        EXPECT_STREQ(group.name, "G");
        EXPECT_EQ(Val(group.yChan[0].channel), 4);
        // The stored 0 comes back only from the full-size group; the 40-byte entries yield 1.
        EXPECT_EQ(Val(group.yChan[0].lineFlag), v.tyGroup == sizeof(TYGroup) ? 0 : 1);
        EXPECT_EQ(Val(group.yChan[1].channel), -1);
        EXPECT_EQ(Val(group.refIndexB), v.tyGroup == 2633 ? 0 : 1);
        EXPECT_EQ(Val(a.pCchanInfo[0].optionWords[5]), upTo107t[i] ? 1 : 7);
    }
}

}  // namespace
