// DOVErad import: headers of both flavours into LX conditions, and their samples into data
// files of a new trigger number.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/files/data_file.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "recorder/lx01.h"
#include "recorder/lx_catalogue.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::FakeViewSet;

// The line end also follows the last line, so ID_END is terminated like the others.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The extra byte holds the terminating NUL, and the text is then cut there, so the string contains
// header text only.
std::string SimulatorHeader() {
    CLX01 recorder;
    std::string text(static_cast<std::size_t>(recorder.GetHeaderSize()) + 1, '\0');
    recorder.GetHeader(text.data(), static_cast<std::int32_t>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A recorder header of `device` with one input module of `amp` (8 channels) and `series`
// channels in use, each with CH key, SERIES name "S<n>", unit "V", slope n and offset 0.
std::vector<std::string> RecorderHeader(const std::string& device, int series,
                                        const std::string& amp = "AD_AMP",
                                        const std::string& range = "RANGE=5V") {
    // Builds the comma lists with no separator before the first value. For two series they are
    // "SERIES S1,S2", "VERT_UNITS V,V", "SLOPE 1,2" and "Y_OFFSET 0,0". Names and slopes differ
    // from series to series, so a test can tell which series value a channel took.
    std::string names = "SERIES ", units = "VERT_UNITS ", slopes = "SLOPE ", offsets = "Y_OFFSET ";
    for (int i = 0; i < series; ++i) {
        const std::string sep = i ? "," : "";
        names += sep + "S" + std::to_string(i + 1);
        units += sep + "V";
        slopes += sep + std::to_string(i + 1);
        offsets += sep + "0";
    }
    // SLOT1_AMP states 8 channels whatever the number of series is, so the module has 8 channels
    // and those without a CH key are off.
    std::vector<std::string> lines = {names,
                                      "DATE 03-04-2021",
                                      "TIME 10:20:30.00",
                                      "RATE 24000",
                                      units,
                                      slopes,
                                      offsets,
                                      "NUM_SERIES " + std::to_string(series),
                                      "DEVICE " + device,
                                      "SLOT1_AMP " + amp + ",8, , "};
    // Gives lines such as "CH2_2 ,RANGE=5V,FILTER=ON". Tests remove some of them with std::erase,
    // which compares whole strings, so a change of spacing here would make those calls remove
    // nothing without any notice.
    for (int c = 1; c <= series; ++c)
        lines.push_back("CH" + std::to_string(c) + "_" + std::to_string(c) + " ," + range + ",FILTER=ON");
    // ID_END has to stay the last element: tests add keys at end() - 1 to get them in front of it.
    lines.push_back("ID_END");
    return lines;
}

class DoveImport : public ::testing::Test {
protected:
    void SetUp() override {
        dm.SetViewSet(&views);
        dm.SetDataFolder(dir.path().c_str());
    }
    // Each call overwrites the file of that name and imports into the same manager, so a test can
    // import several headers in turn. The write is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    int Import(const std::string& text, const char* name = "in.hdr") {
        const std::string path = dir.File(name);
        EXPECT_TRUE(mvxtest::WriteBytes(path, text));
        return dm.ImportDoveCondition(path.c_str(), "T1");
    }
    // Asks the manager again on each call, so after another Import it gives the condition of that
    // import.
    const LxMeasCond& Cond() { return *dm.GetLxMeasCond(); }

    // The manager is declared last and so destroyed first, while the view set and the folder it
    // was given still exist.
    mvxtest::TempDir dir;
    FakeViewSet views;
    CLxDataManager dm;
};

TEST_F(DoveImport, SimulatorHeaderBecomesADe10Condition) {
    ASSERT_EQ(Import(SimulatorHeader()), 0);
    EXPECT_EQ(dm.GetTestCodeString(), "T1");
    EXPECT_EQ(dm.GetCondFileNameString(), "T1.MXC");
    // Only the condition bit is compared, so other state bits do not matter here.
    EXPECT_EQ(dm.GetStateFlags() & kStateConditionOpen, kStateConditionOpen);
    EXPECT_EQ(dm.GetHardware(), 1);
    EXPECT_EQ(views.defaults, 1);
    const LxMeasCond& cond = Cond();
    EXPECT_STREQ(cond.id, "MXC");
    EXPECT_EQ(+cond.acqTime, 120);
    EXPECT_EQ(+cond.redrawCycle, 100);
    // The condition holds the rate as two IDs, not as a number. LxSamplingRate turns the pair back
    // into the 24000 of the RATE line.
    EXPECT_DOUBLE_EQ(LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID), 24000.0);
    // The header's input amplifier becomes module 0, and a DC output module with module 0 as its
    // source follows it.
    ASSERT_EQ(+cond.numOfModule, 2);
    EXPECT_EQ(+cond.pModInfo[0].AmpID, kLxAmpDcIn);
    EXPECT_STREQ(cond.pModInfo[0].name, "DC AMP (IN)");
    EXPECT_EQ(+cond.pModInfo[0].useChannel, 8);
    EXPECT_EQ(+cond.pModInfo[1].AmpID, kLxAmpDcOut);
    EXPECT_EQ(+cond.pModInfo[1].useFlag, 0);
    EXPECT_EQ(+cond.pModInfo[1].srcSlot, 0);
    ASSERT_EQ(+cond.numOfMchannel, 8);
    for (int c = 0; c < 8; ++c) {
        const LxChanInfo& chan = cond.pMchanInfo[c];
        // A validFlag of 0 means the channel is in use. A channel without a CH key gets 1.
        EXPECT_EQ(+chan.validFlag, 0);
        // Channel IDs count modules from 0 and channels from 1, so the first input channel is
        // MakeChannelId(0, 1).
        EXPECT_EQ(+chan.chanIndex, MakeChannelId(0, c + 1));
        // Blanks after the last value stay (the line ends in one).
        const std::string blank = c == 7 ? " " : "";
        EXPECT_EQ(std::string(chan.name), "CH" + std::to_string(c + 1) + "_" + blank);
        EXPECT_EQ(std::string(chan.unit), "V" + blank);
        // SLOPE goes into inputConvA and Y_OFFSET into inputConvB.
        EXPECT_DOUBLE_EQ(chan.inputConvA, 0.0002);
        EXPECT_DOUBLE_EQ(chan.inputConvB, 0.0);
        EXPECT_STREQ(LxDcRangeNameOfCode(chan.rangeID), "5V");
    }
    ASSERT_EQ(+cond.numOfOchannel, 8);
    for (int k = 0; k < 8; ++k) {
        // The IDs of output channels use module number 4, although the output module is entry 1 of
        // pModInfo. Each output takes its signal from the input with the same number: for k = 2,
        // output channel 3 has input channel 3 as its source.
        EXPECT_EQ(+cond.pOchanInfo[k].chanIndex, MakeChannelId(4, k + 1));
        EXPECT_EQ(+cond.pOchanInfo[k].rangeID, 1);
        EXPECT_EQ(+cond.pOchanInfo[k].SrcChanIndex, MakeChannelId(0, k + 1));
    }
    EXPECT_EQ(+cond.lxAuxId, -1);
    EXPECT_EQ(+cond.lxAuxValue, 1);
}

TEST_F(DoveImport, DeviceRecognitionAndRefusals) {
    struct Case {
        const char* device;
        int result, error, hardware;
    };
    // A model is also recognised behind a prefix, as in "LX DE-10". An LX name with an unknown
    // model and a name of no known family are both refused, but with different error codes. The
    // hardware column is not compared for refused devices.
    const Case cases[] = {
        {"VU-110V", 0, 0, 6},
        {"ZI-10R", 0, 0, 3},
        {"LX DE-10", 0, 0, 1},
        {"DA-110", 0, 0, 4},
        {"LX-999", -1, kErrorDoveImport, 0},
        {"XYZ", -1, kErrorDoveHardware, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        std::vector<std::string> lines = RecorderHeader(c.device, 2);
        // Rates every model offers.
        for (std::string& line : lines)
            if (line.rfind("RATE", 0) == 0) line = "RATE 1000";
        EXPECT_EQ(Import(Join(lines)), c.result);
        EXPECT_EQ(dm.GetErrorCode(), c.error);
        if (c.result == 0) {
            EXPECT_EQ(+Cond().hardware, c.hardware);
        } else {
            EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("in.hdr"));
        }
    }
    // A header file that does not exist gives the read error, which keeps it apart from a header
    // that was read but not accepted.
    EXPECT_EQ(dm.ImportDoveCondition(dir.File("none.hdr").c_str(), "T1"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDoveRead);
}

TEST_F(DoveImport, ChannelsModulesAndSeriesIndex) {
    // Channel 3 has no CH key: it is off and channel 4 takes series value 2.
    std::vector<std::string> lines = RecorderHeader("DE-10", 4);
    // Only the CH key goes. NUM_SERIES stays 4 and the lists still hold S1 to S4. The series index
    // moves on only for channels that have a key, so channel 4 takes S3 with slope 3, and S4 is
    // left over.
    std::erase(lines, std::string("CH3_3 ,RANGE=5V,FILTER=ON"));
    ASSERT_EQ(Import(Join(lines)), 0);
    EXPECT_EQ(+Cond().pMchanInfo[2].validFlag, 1);
    EXPECT_STREQ(Cond().pMchanInfo[3].name, "S3");
    EXPECT_DOUBLE_EQ(Cond().pMchanInfo[3].inputConvA, 3.0);
    // This comes from NUM_SERIES, not from the three CH keys that remain.
    EXPECT_EQ(+Cond().pModInfo[0].useChannel, 4);

    // Module 0's used channels: NUM_SERIES rounded down to 8, 4 or 2.
    for (const auto& [series, used] : std::vector<std::pair<int, int>>{{6, 4}, {1, 1}, {12, 8}}) {
        // Only the NUM_SERIES line changes, while the header keeps one CH key and one value in
        // each list. The condition import accepts the difference: 6 gives 4, 12 gives 8 and 1
        // stays 1.
        std::vector<std::string> l = RecorderHeader("DE-10", 1);
        for (std::string& line : l)
            if (line.rfind("NUM_SERIES", 0) == 0) line = "NUM_SERIES " + std::to_string(series);
        ASSERT_EQ(Import(Join(l)), 0);
        EXPECT_EQ(+Cond().pModInfo[0].useChannel, used) << series;
    }

    // SLOT2 without SLOT1: module 0 keeps its starting state and has no channels.
    std::vector<std::string> l = RecorderHeader("DE-10", 2);
    for (std::string& line : l)
        if (line.rfind("SLOT1_AMP", 0) == 0) line = "SLOT2_AMP AD_AMP,8, , ";
    ASSERT_EQ(Import(Join(l)), 0);
    ASSERT_EQ(+Cond().numOfModule, 2);
    EXPECT_EQ(+Cond().pModInfo[0].validFlag, 1);
    ASSERT_EQ(+Cond().numOfMchannel, 8);
    // SlotNum counts from 0, so the amplifier of SLOT2 is module 1. The eight channels all belong
    // to it.
    EXPECT_EQ(+Cond().pMchanInfo[0].SlotNum, 1);

    // A range without its "=" part, or an unknown amplifier, fails.
    std::vector<std::string> bad = RecorderHeader("DE-10", 2);
    // The broken key takes the place of ID_END, which is then added again behind it. The intact
    // CH1_1 line is erased, so the broken one is the only key for channel 1.
    bad.back() = "CH1_1 ,RANGE=";
    bad.push_back("ID_END");
    std::erase(bad, std::string("CH1_1 ,RANGE=5V,FILTER=ON"));
    EXPECT_EQ(Import(Join(bad)), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDoveImport);
    EXPECT_EQ(Import(Join(RecorderHeader("DE-10", 2, "NO_AMP"))), -1);
    // After the refused amplifier the condition has no measurement channels, so nothing of the
    // previous import can be mistaken for the new one.
    EXPECT_EQ(+dm.GetLxMeasCond()->numOfMchannel, 0);
}

TEST_F(DoveImport, StrainUnitsByRangeName) {
    // The range name decides the unit and the excitation: "2mV/V" sets both IDs to 1, while the
    // plain voltage range "5V" leaves both at 0.
    ASSERT_EQ(Import(Join(RecorderHeader("DE-10", 1, "ST1_AMP", "RANGE=2mV/V"))), 0);
    EXPECT_EQ(+Cond().pModInfo[0].STunitID, 1);
    EXPECT_EQ(+Cond().pMchanInfo[0].STexcitationID, 1);
    EXPECT_EQ(+Cond().pMchanInfo[0].STfilterID, 0);  // "ON" names no low-pass filter
    ASSERT_EQ(Import(Join(RecorderHeader("DE-10", 1, "ST1_AMP", "RANGE=5V"))), 0);
    EXPECT_EQ(+Cond().pModInfo[0].STunitID, 0);
    EXPECT_EQ(+Cond().pMchanInfo[0].STexcitationID, 0);
}

TEST_F(DoveImport, PulseKeysOfAnRa20) {
    std::vector<std::string> lines = RecorderHeader("RA-20", 2);
    ASSERT_EQ(Import(Join(lines)), 0);
    // Eight analog channels come first, followed by the two pulse channels at positions 8 and 9.
    ASSERT_EQ(+Cond().numOfMchannel, 10);
    for (int p : {8, 9}) {
        const LxChanInfo& chan = Cond().pMchanInfo[p];
        // Without PULSE_MODE keys the pulse channels are off and carry default names counted from
        // 1, "CH-9" and "CH-10".
        EXPECT_EQ(std::string(chan.name), "CH-" + std::to_string(p + 1));
        EXPECT_EQ(+chan.validFlag, 1);
        EXPECT_EQ(+chan.subType, 1);
    }
    EXPECT_EQ(+Cond().pModInfo[1].AmpID, kLxAmpTacho);
    EXPECT_EQ(+Cond().pModInfo[1].useFlag, 1);

    // The mode key alone is refused here. The header below gives each pulse channel its level,
    // divide rate and average as well, and has series left for both of them.
    lines.insert(lines.end() - 1, "PULSE_MODE_A 16BITS,1");
    EXPECT_EQ(Import(Join(lines)), -1);

    // Both keys: the pulse channels take the series after the analog ones.
    lines = RecorderHeader("RA-20", 4);
    for (std::string& line : lines)
        if (line.rfind("NUM_SERIES", 0) == 0) line = "NUM_SERIES 4";
    // Removing two CH keys leaves channels 1 and 2 with S1 and S2. S3 and S4 are then free for
    // pulse channels A and B.
    std::erase(lines, std::string("CH3_3 ,RANGE=5V,FILTER=ON"));
    std::erase(lines, std::string("CH4_4 ,RANGE=5V,FILTER=ON"));
    lines.insert(lines.end() - 1, {"PULSE_MODE_A 16BITS,1", "PULSE_LEVEL_A 2.5", "DIVIDE_RATE_A 3",
                                   "MOVE_AVERAGE_A 4", "PULSE_MODE_B 16BITS,4,6K", "PULSE_LEVEL_B 7",
                                   "DIVIDE_RATE_B 1", "MOVE_AVERAGE_B 1", "PULSE_PER_1R_B 60.000000"});
    ASSERT_EQ(Import(Join(lines)), 0);
    const LxChanInfo& a = Cond().pMchanInfo[8];
    const LxChanInfo& b = Cond().pMchanInfo[9];
    EXPECT_EQ(+a.validFlag, 0);
    EXPECT_STREQ(a.name, "S3");
    EXPECT_EQ(+a.tachoInfo.modeID, 1);
    // The level "2.5" is looked up as the name "2.5V", and the index of that entry is stored.
    EXPECT_EQ(+a.tachoInfo.thresholdID, LxTachoLevelIndexOfName("2.5V"));
    EXPECT_EQ(+a.tachoInfo.minlap, 3);
    EXPECT_EQ(+a.tachoInfo.average, 4);
    // Only B has a PULSE_PER_1R key. A falls back to 1 pulse, while B's "60.000000" is stored as
    // the whole number 60.
    EXPECT_EQ(+a.tachoInfo.pulse, 1);
    EXPECT_STREQ(b.name, "S4");
    EXPECT_EQ(+b.tachoInfo.modeID, 4);
    // No threshold matches level 7. The ID becomes -1 and the import still succeeds.
    EXPECT_EQ(+b.tachoInfo.thresholdID, -1);
    EXPECT_EQ(+b.tachoInfo.pulse, 60);
    // Range codes are looked up within a tacho mode, so mode 4 goes along with the code. The "6K"
    // of the PULSE_MODE_B line becomes "6krpm".
    EXPECT_STREQ(LxTachoRangeNameOfCode(4, b.rangeID), "6krpm");
    // The two pulse series do not count for the analog module: 4 series less 2 pulse channels
    // gives 2.
    EXPECT_EQ(+Cond().pModInfo[0].useChannel, 2);
}

TEST_F(DoveImport, PcFlavour) {
    // This flavour has no SLOT or CH keys, so the SERIES names say where each channel belongs.
    // CH2_b comes first in the list and still lands at position 1.
    const std::vector<std::string> lines = {"SERIES CH2_b,CH1_a,TACHO_A1,TACHO_B1",
                                            "VERT_UNITS V,mV,rpm,Hz",
                                            "SLOPE 1,2,3,4",
                                            "Y_OFFSET 0,0.5,0,0",
                                            "NUM_SERIES 4",
                                            "RATE 1000",
                                            "DEVICE LX PC",
                                            "ID_END"};
    ASSERT_EQ(Import(Join(lines, "\n")), 0);
    const LxMeasCond& cond = Cond();
    EXPECT_EQ(+cond.hardware, 5);
    ASSERT_EQ(+cond.numOfModule, 2);
    EXPECT_EQ(+cond.pModInfo[0].AmpID, kLxAmpDc100In);
    EXPECT_EQ(+cond.pModInfo[0].useChannel, 2);
    ASSERT_EQ(+cond.numOfMchannel, 10);
    EXPECT_STREQ(cond.pMchanInfo[0].name, "CH1_a");
    // Units, slopes and offsets follow the order of the SERIES list, not the channel number. CH1_a
    // is the second name and therefore takes the second offset, 0.5.
    EXPECT_DOUBLE_EQ(cond.pMchanInfo[0].inputConvB, 0.5);
    EXPECT_STREQ(cond.pMchanInfo[1].name, "CH2_b");
    for (int c = 2; c < 8; ++c) EXPECT_EQ(+cond.pMchanInfo[c].validFlag, 1) << c;
    EXPECT_STREQ(cond.pMchanInfo[8].name, "TACHO_A1");
    // A1 and B1 go to the fixed pulse positions 8 and 9. The series in rpm gets mode 4 and the one
    // in Hz mode 3.
    EXPECT_EQ(+cond.pMchanInfo[8].tachoInfo.modeID, 4);
    EXPECT_STREQ(cond.pMchanInfo[9].name, "TACHO_B1");
    EXPECT_EQ(+cond.pMchanInfo[9].tachoInfo.modeID, 3);
    EXPECT_EQ(+cond.numOfOchannel, 0);

    std::vector<std::string> odd = lines;
    // Only the last name differs from the accepted header: TACHO_A2 stands where TACHO_B1 was, and
    // the import refuses it.
    odd[0] = "SERIES CH2_b,CH1_a,TACHO_A1,TACHO_A2";
    EXPECT_EQ(Import(Join(odd)), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDoveImport);
}

TEST_F(DoveImport, LongLinesAndBothLineEnds) {
    std::vector<std::string> lines = RecorderHeader("DE-10", 2);
    // The 2000 characters come before the keys, so a reader that cut or split long lines could
    // lose the keys that follow or misread them.
    lines.insert(lines.begin(), "COMMENT " + std::string(2000, 'x'));
    for (const char* end : {"\r\n", "\n"}) {
        ASSERT_EQ(Import(Join(lines, end)), 0) << end;
        EXPECT_STREQ(Cond().pMchanInfo[1].name, "S2");
        EXPECT_STREQ(Cond().pMchanInfo[1].unit, "V");
    }
}

TEST_F(DoveImport, RefusedWhileDataAreOpen) {
    // The flags are set directly, with no data file behind them. The import returns -1 and leaves
    // the error code at 0, so a caller must check the result and not only the code.
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    EXPECT_EQ(Import(SimulatorHeader()), -1);
    EXPECT_EQ(dm.GetErrorCode(), 0);
}

// The data import on the simulator's header and a ".DAT" of whole and partial frames.
class DoveDataImport : public DoveImport {
protected:
    // The base SetUp has to run first because it gives the manager its folder and view set. The
    // header is saved as rec.hdr so that its samples are looked for in rec.DAT.
    void SetUp() override {
        DoveImport::SetUp();
        ASSERT_EQ(Import(SimulatorHeader(), "rec.hdr"), 0);
    }
    // Sample i has the value i, low byte first, and a frame is 16 bytes. Up to 15 extra bytes make
    // an incomplete last frame: Frames(10, 5) is 165 bytes, which is 10 whole frames and 5 bytes
    // over.
    std::string Frames(int frames, int extraBytes = 0) {
        std::string bytes;
        for (int i = 0; i < frames * 8; ++i) {
            bytes.push_back(static_cast<char>(i & 0xFF));
            bytes.push_back(static_cast<char>((i >> 8) & 0xFF));
        }
        return bytes + std::string(static_cast<std::size_t>(extraBytes), '\x7F');
    }
    // Overwrites rec.DAT and passes only the header's path. With trigger -1 the import picks the
    // next free number, while any other value used here is the number itself.
    int ImportData(const std::string& dat, int trigger = -1) {
        EXPECT_TRUE(mvxtest::WriteBytes(dir.File("rec.DAT"), dat));
        return dm.ImportDoveData(dir.File("rec.hdr").c_str(), trigger);
    }
    // Pass rows to get the samples too. Their buffer can only be sized once the header has given
    // the row and channel counts, and ReadData must then return exactly that many bytes.
    DataFileHeader ReadHeader(const std::string& name, std::string* rows = nullptr) {
        DataFileHeader header;
        CDataFile file;
        EXPECT_NE(file.Open(dir.File(name).c_str(), "rb"), nullptr) << name;
        EXPECT_EQ(file.ReadHeader(header), 0) << name;
        if (rows != nullptr) {
            rows->resize(static_cast<std::size_t>(header.dataCount) * 2 * header.numOfChannel);
            EXPECT_EQ(file.ReadData(rows->data(), static_cast<std::int64_t>(rows->size())),
                      static_cast<std::int64_t>(rows->size()));
        }
        return header;
    }
};

TEST_F(DoveDataImport, SamplesBecomeADataFileOfTheNextTrigger) {
    ASSERT_EQ(ImportData(Frames(10, 5)), 0) << dm.GetErrorInfo()->detail;
    EXPECT_EQ(dm.GetLastRecordName(), "T1_0000_M000.MXD");
    std::string rows;
    const DataFileHeader header = ReadHeader("T1_0000_M000.MXD", &rows);
    EXPECT_EQ(+header.numOfChannel, 8);
    EXPECT_EQ(+header.dataCount, 10);  // the incomplete last frame is dropped
    EXPECT_EQ(rows, Frames(10));
    // The header's "01-01-2001" is rewritten with the year first, and the hundredths of
    // "00:00:00.00" are dropped.
    EXPECT_STREQ(header.date, "2001/01/01");
    EXPECT_STREQ(header.time, "00:00:00");
    EXPECT_DOUBLE_EQ(header.samplingRate, 24000.0);
    for (int c = 0; c < 8; ++c) EXPECT_DOUBLE_EQ(header.pDataChannel[c].inputConvA, 0.0002);
    EXPECT_EQ(dm.GetChanDataCount(), 0);

    // An empty sample file is not an error. It gives a data file with no rows and uses the next
    // number, 1.
    ASSERT_EQ(ImportData(""), 0);
    EXPECT_EQ(+ReadHeader("T1_0001_M000.MXD").dataCount, 0);
}

TEST_F(DoveDataImport, AnExistingNameIsRefusedAndAFailureLeavesNoFile) {
    ASSERT_EQ(ImportData(Frames(2), 3), 0);
    // The file is checked to be non-empty here, because comparing two empty strings further down
    // would prove nothing.
    const std::string before = mvxtest::ReadBytes(dir.File("T1_0003_M000.MXD"));
    ASSERT_FALSE(before.empty());
    // Asking for trigger 3 again is refused under the trigger number error code, and the message
    // names the existing file. That file keeps its old contents.
    EXPECT_EQ(ImportData(Frames(4), 3), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorTriggerNumberOverflow);
    EXPECT_EQ(ComposeErrorMessage(*dm.GetErrorInfo()),
              "データファイルが既に存在します\n[ " + dir.File("T1_0003_M000.MXD") + " ]");
    EXPECT_TRUE(mvxtest::ReadBytes(dir.File("T1_0003_M000.MXD")) == before);
    // The next free number follows the highest one.
    ASSERT_EQ(ImportData(Frames(1)), 0);
    EXPECT_TRUE(plat::FileExists(dir.File("T1_0004_M000.MXD")));

    ASSERT_TRUE(plat::DeleteFile(dir.File("rec.DAT")));
    // The error detail names the missing .DAT and not the header that was passed. No data file
    // with number 5 stays behind.
    EXPECT_EQ(dm.ImportDoveData(dir.File("rec.hdr").c_str(), 5), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDoveRead);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("rec.DAT"));
    EXPECT_FALSE(plat::FileExists(dir.File("T1_0005_M000.MXD")));
}

TEST_F(DoveDataImport, HeaderKeysThatFailOrAreOptional) {
    const std::string header = SimulatorHeader();
    struct Case {
        const char* name;
        std::string from, to;
        int result;
    };
    // The misspelt keys have the length of the real ones and simply make the key absent. A missing
    // DATE fails the import, but a missing RATE does not.
    const Case cases[] = {
        {"series count", "NUM_SERIES 8", "NUM_SERIES 7", -1},
        {"no date", "DATE 01-01-2001", "DAYS 01-01-2001", -1},
        {"no rate", "RATE 24000", "RATS 24000", 0},
    };
    int trigger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = header;
        text.replace(text.find(c.from), c.from.size(), c.to);
        // Only the file changes. The condition is still the one imported in SetUp, which shows
        // that the data import reads the header again for itself.
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("rec.hdr"), text));
        EXPECT_EQ(ImportData(Frames(1), trigger), c.result);
        // Each case has its own trigger, so a file from one case cannot satisfy the check of
        // another. The name is padded for one digit, which is enough for up to ten cases.
        const std::string name = "T1_000" + std::to_string(trigger) + "_M000.MXD";
        EXPECT_EQ(plat::FileExists(dir.File(name)), c.result == 0);
        if (c.result != 0) {
            EXPECT_EQ(dm.GetErrorCode(), kErrorDoveImport);
        } else {
            // The rate the condition gave the data model stays.
            EXPECT_DOUBLE_EQ(ReadHeader(name).samplingRate, 24000.0);
        }
        ++trigger;
    }
}

TEST(DoveDataImportState, NeedsAnOpenLxCondition) {
    CLxDataManager dm;
    // With no condition open the call is refused without an error code.
    EXPECT_EQ(dm.ImportDoveData("x.hdr", 0), -1);
    EXPECT_EQ(dm.GetErrorCode(), 0);
    dm.SetStateFlags(kStateConditionOpen);
    // The open flag is now set but the hardware number is not an LX one. The error is the import
    // error and not the read error, so the hardware is checked before x.hdr is read.
    dm.SetHardware(7);
    EXPECT_EQ(dm.ImportDoveData("x.hdr", 0), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDoveImport);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "試験条件は異なるハードウェアで作成されています");
}

}  // namespace
