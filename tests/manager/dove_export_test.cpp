// DOVErad export of an open data file, and the way back: export, import into a fresh folder,
// and compare what both data files hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/util/error_codes.h"
#include "fake_view_set.h"
#include "manager/dove_exporter.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "recorder/lx01.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::FakeViewSet;

// The buffer is one byte longer than the header, which leaves room for the terminating NUL. The
// resize then cuts the string at that NUL, so no padding zeros reach the written file.
std::string SimulatorHeader() {
    CLX01 recorder;
    std::string text(static_cast<std::size_t>(recorder.GetHeaderSize()) + 1, '\0');
    recorder.GetHeader(text.data(), static_cast<std::int32_t>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Counts of `frames` rows of 8 channels, each distinct and some negative.
std::string Rows(int frames) {
    // Each count is stored low byte first. For i = 0 the value is -10000, or 0xD8F0, so the bytes
    // are F0 D8. 977 shares no factor with 20000, so counts repeat only after 20000 values, and a
    // swapped channel or a shifted row shows up in a comparison.
    std::string bytes;
    for (int i = 0; i < frames * 8; ++i) {
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>((i * 977) % 20000 - 10000));
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    }
    return bytes;
}

struct FileContents {
    DataFileHeader header;
    std::string rows;
};

// The header has to be read first because the size of the row buffer comes from it: dataCount rows
// of numOfChannel samples, two bytes each. For 50 rows of 8 channels that is 800 bytes.
FileContents ReadDataFile(const std::string& path) {
    FileContents out;
    CDataFile file;
    EXPECT_NE(file.Open(path.c_str(), "rb"), nullptr) << path;
    EXPECT_EQ(file.ReadHeader(out.header), 0) << path;
    out.rows.resize(static_cast<std::size_t>(out.header.dataCount) * 2 * out.header.numOfChannel);
    file.ReadData(out.rows.data(), static_cast<std::int64_t>(out.rows.size()));
    return out;
}

// A recorded file: the simulator's recording imported, the condition saved, the file opened.
class DoveExport : public ::testing::Test {
protected:
    // Runs the whole export once, so the tests only look at the results. The steps build on each
    // other: the condition must exist before the samples are imported, the import creates
    // R1_0000_M000.MXD, and the exporter works from the manager that has this file open.
    void SetUp() override {
        dm.SetViewSet(&views);
        dm.SetDataFolder(recorded.path().c_str());
        std::string header = SimulatorHeader();
        // The edit comes before the header is written, so the condition import and the data import
        // both see the changed text.
        if (editHeader) editHeader(header);
        ASSERT_TRUE(mvxtest::WriteBytes(recorded.File("rec.hdr"), header));
        ASSERT_TRUE(mvxtest::WriteBytes(recorded.File("rec.DAT"), Rows(50)));
        ASSERT_EQ(dm.ImportDoveCondition(recorded.File("rec.hdr").c_str(), "R1"), 0);
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0);
        ASSERT_EQ(dm.ImportDoveData(recorded.File("rec.hdr").c_str(), -1), 0);
        ASSERT_EQ(dm.OpenDataFile("R1_0000_M000.MXD"), 0);
        exporter.SetDataManager(&dm);
        exporter.Clear();
        ASSERT_EQ(exporter.BuildDoveHeader("R1_0000_M000"), 0);
        ASSERT_EQ(exporter.SaveFile(exported.File("R1_0000_M000.hdr")), 0);
        ASSERT_EQ(exporter.WriteData(exported.File("R1_0000_M000.dat"), 0), 0);
    }
    std::string Value(const char* key, int i) {
        std::string v = "<none>";
        exporter.GetValue(v, key, i);
        return v;
    }

    // Left empty here. A derived fixture has to set it in its constructor, since SetUp is already
    // too late.
    std::function<void(std::string&)> editHeader;
    // Members are destroyed in reverse order, so the exporter goes before the manager it points
    // to, and the manager before its view set and the folders it works in. Keep the declarations
    // in this order.
    mvxtest::TempDir recorded, exported, fresh;
    FakeViewSet views;
    CLxDataManager dm;
    CDoveExporter exporter;
};

TEST_F(DoveExport, ExportedFilesImportBackToTheSameCountsAndCoefficients) {
    EXPECT_EQ(mvxtest::ReadBytes(exported.File("R1_0000_M000.dat")), Rows(50));

    CLxDataManager again;
    FakeViewSet views2;
    again.SetViewSet(&views2);
    again.SetDataFolder(fresh.path().c_str());
    ASSERT_EQ(again.ImportDoveCondition(exported.File("R1_0000_M000.hdr").c_str(), "B2"), 0)
        << again.GetErrorInfo()->detail;
    const LxMeasCond& a = *dm.GetLxMeasCond();
    const LxMeasCond& b = *again.GetLxMeasCond();
    // The unary plus hands EXPECT_EQ a promoted copy instead of a reference to the struct's field.
    // It also makes a one-byte field print as a number when the check fails.
    EXPECT_EQ(+b.hardware, +a.hardware);
    EXPECT_EQ(+b.DevInfo.sampID, +a.DevInfo.sampID);
    EXPECT_EQ(+b.DevInfo.baseSampID, +a.DevInfo.baseSampID);
    // This stops the test on a mismatch, because the loop below indexes both channel arrays with
    // the count from a.
    ASSERT_EQ(+b.numOfMchannel, +a.numOfMchannel);
    for (int c = 0; c < a.numOfMchannel; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(+b.pMchanInfo[c].rangeID, +a.pMchanInfo[c].rangeID);
        // SlotNum is an index into the module array of the same condition, so each side has to
        // look up its amplifier through its own modules.
        EXPECT_EQ(+b.pModInfo[b.pMchanInfo[c].SlotNum].AmpID, +a.pModInfo[a.pMchanInfo[c].SlotNum].AmpID);
        EXPECT_DOUBLE_EQ(b.pMchanInfo[c].inputConvA, a.pMchanInfo[c].inputConvA);
        // The name is compared with a fixed text and not with a's name, because the export builds
        // it from the channel number and the amplifier name. The simulator's "CH8_ " thus comes
        // back as "CH8_AD_AMP".
        EXPECT_EQ(std::string(b.pMchanInfo[c].name), "CH" + std::to_string(c + 1) + "_AD_AMP");
        EXPECT_STREQ(b.pMchanInfo[c].unit, "V");
    }
    ASSERT_EQ(again.SaveOpenLxCondition(), 0);
    ASSERT_EQ(again.ImportDoveData(exported.File("R1_0000_M000.hdr").c_str(), -1), 0)
        << again.GetErrorInfo()->detail;

    const FileContents before = ReadDataFile(recorded.File("R1_0000_M000.MXD"));
    const FileContents after = ReadDataFile(fresh.File("B2_0000_M000.MXD"));
    EXPECT_DOUBLE_EQ(after.header.samplingRate, before.header.samplingRate);
    ASSERT_EQ(+after.header.numOfChannel, +before.header.numOfChannel);
    for (int c = 0; c < before.header.numOfChannel; ++c) {
        EXPECT_DOUBLE_EQ(after.header.pDataChannel[c].inputConvA, before.header.pDataChannel[c].inputConvA);
        EXPECT_DOUBLE_EQ(after.header.pDataChannel[c].inputConvB, before.header.pDataChannel[c].inputConvB);
    }
    EXPECT_EQ(+after.header.dataCount, 50);
    // Comparing inside EXPECT_TRUE keeps 800 bytes of binary data out of the failure message.
    EXPECT_TRUE(after.rows == before.rows);
}

TEST_F(DoveExport, HeaderLines) {
    EXPECT_EQ(Value("DATASET", 0), "R1_0000_M000");
    EXPECT_EQ(Value("DATE", 0), "01-01-2001");
    // The header has two TIME lines, and GetValue answers from the first.
    EXPECT_EQ(Value("TIME", 0), "00:00:00.00");
    EXPECT_EQ(Value("RATE", 0), "24000");
    EXPECT_EQ(Value("NUM_SERIES", 0), "8");
    EXPECT_EQ(Value("SLOPE", 0), "0.000200000");
    EXPECT_EQ(Value("NUM_SAMPS", 0), "50");
    EXPECT_EQ(Value("DEVICE", 0), "DE-10");
    EXPECT_EQ(Value("SLOT1_AMP", 0), "AD_AMP");
    EXPECT_EQ(Value("SLOT1_AMP", 1), "8");
    EXPECT_EQ(Value("SLOT2_AMP", 0), "<none>");  // output modules get no line
    // Values are counted from 0 between the commas. The line begins "CH3_3 ,RANGE=", so value 0 is
    // the blank before the first comma and the range is value 1.
    EXPECT_EQ(Value("CH3_3", 1), "RANGE=5V");
    EXPECT_EQ(Value("CH3_3", 2), "FILTER=ON");
    EXPECT_EQ(Value("REC_MODE", 0), "MO     ");
    EXPECT_EQ(Value("MEMO_LENGTH", 0), "0");
    EXPECT_EQ(Value("MEMO", 0), "");

    // The file: two TIME lines, the second with start and end (the 50 samples' 2 ms count as a
    // whole second).
    const std::string text = mvxtest::ReadBytes(exported.File("R1_0000_M000.hdr"));
    EXPECT_NE(text.find("\r\nTIME 20010101000000,20010101000001\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nLX10_VERSION  , , , \r\nMEMO_LENGTH 0,0,0,0,0,0,0,0\r\nMEMO \r\n"),
              std::string::npos);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // file begins with these lines.
    EXPECT_EQ(text.rfind("DATASET R1_0000_M000\r\nVERSION 1\r\nSERIES CH1_AD_AMP,", 0), 0u);
}

class DoveExportSkipped : public DoveExport {
protected:
    DoveExportSkipped() {
        // Channel 3 recorded off: the record holds 7 channels.
        editHeader = [](std::string& h) {
            h.erase(h.find("CH3_3 ,RANGE=5V,FILTER=ON\r\n"), std::strlen("CH3_3 ,RANGE=5V,FILTER=ON\r\n"));
            // The 12 is the length of "NUM_SERIES 8". The count must drop together with the CH3_3
            // line, because the data import refuses a series count that does not fit the channels
            // in use.
            h.replace(h.find("NUM_SERIES 8"), 12, "NUM_SERIES 7");
        };
    }
};

TEST_F(DoveExportSkipped, AChannelThatIsOffIsASkippedPositionOfZeros) {
    // The export counts positions, not recorded channels, so the skipped one keeps its place and
    // channels 4 to 8 keep their numbers.
    EXPECT_EQ(Value("NUM_SERIES", 0), "8");
    EXPECT_EQ(Value("SERIES", 2), "CH3_SKIP");
    EXPECT_EQ(Value("VERT_UNITS", 2), "SKIP");
    EXPECT_EQ(Value("SLOPE", 2), "1");
    EXPECT_EQ(Value("Y_OFFSET", 2), "0");
    const std::string dat = mvxtest::ReadBytes(exported.File("R1_0000_M000.dat"));
    // The 800 bytes recorded are 57 whole rows of 7 channels.
    ASSERT_EQ(dat.size(), 57u * 16u);
    // An exported row has 8 positions of 2 bytes, so channel 3 is at bytes 4 and 5 of each 16-byte
    // row. The size check above must hold first, since substr throws when its start is past the
    // end.
    for (int s = 0; s < 57; ++s) EXPECT_EQ(dat.substr(s * 16 + 4, 2), std::string(2, '\0')) << s;
}

TEST(DoveExporter, WithoutDataManagerOrChannels) {
    CDoveExporter exporter;
    EXPECT_EQ(exporter.BuildDoveHeader("x"), -1);
    EXPECT_EQ(exporter.GetErrorInfo().code, kErrorDoveExport);
    EXPECT_TRUE(exporter.GetEntries().empty());

    mvxtest::TempDir dir;
    CLxDataManager dm;
    exporter.SetDataManager(&dm);
    // A manager with no condition open still gives a header. It has zero series, so SERIES has no
    // value 0 and GetValue returns -1 for it.
    ASSERT_EQ(exporter.BuildDoveHeader("x"), 0);
    std::string value = "<none>";
    EXPECT_EQ(exporter.GetValue(value, "NUM_SERIES", 0), 0);
    EXPECT_EQ(value, "0");
    EXPECT_EQ(exporter.GetValue(value, "SERIES", 0), -1);
    EXPECT_EQ(exporter.GetValue(value, "DEVICE", 0), 0);
    EXPECT_EQ(value, "DE-10");
    // With no data file open the write fails, the error detail names the target path, and no file
    // is left in the folder.
    EXPECT_EQ(exporter.WriteData(dir.File("x.dat"), 0), -1);
    EXPECT_EQ(exporter.GetErrorInfo().code, kErrorDoveWrite);
    EXPECT_EQ(exporter.GetErrorInfo().detail, dir.File("x.dat"));
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
