/*
 * Writes small data files into a temporary folder, opens them through a probe manager and compares
 * the loaded records with values worked out from the raw counts. The probe's channel lists stand
 * for the measurement condition, so each test fills them before it opens a file. An open reads the
 * headers and then loads the samples, and some tests run these two steps separately to change the
 * files in between. Other tests build empty records from the condition alone, or check the links
 * between headers, channel records and data records. Options such as range check, peak hold and
 * raw load are set beforehand because they act during the load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data_file_fixture.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::Ch;
using mvxtest::ColumnSpec;
using mvxtest::OpenProbe;
using mvxtest::Vc;

// The folder is declared before the manager and is therefore destroyed after it, so the manager
// never outlives the files it works on.
struct LoadingTest : ::testing::Test {
    mvxtest::TempDir dir;
    OpenProbe dm;

    void SetUp() override { dm.SetDataFolder(dir.path().c_str()); }
    std::string File(const char* name) const { return dir.File(name); }
    // A measured file of the given rows for trigger 1.
    void WriteRows(const std::vector<ColumnSpec>& columns, const std::vector<std::vector<std::int16_t>>& rows,
                   const char* name = "TEST_0001_M000.MXD") {
        // The header's row count is taken from the rows themselves, so header and file agree here.
        // Tests that need them to differ build the header directly.
        DataFileHeader header =
            mvxtest::MakeDataHeader(0, 1, 0, 1000.0, 1, columns, static_cast<int>(rows.size()));
        mvxtest::WriteDataFile(File(name), header, mvxtest::CountRows(rows));
    }
};

TEST_F(LoadingTest, EverySampleFollowsTheConversionFormula) {
    // Enough rows to need more than one read piece.
    constexpr int kRows = 150000;
    ChanInfo ch1 = mvxtest::MakeChanInfo(Ch(1));
    ch1.extCoef = 2.0;
    // Zero means on for these flags. Channel 1 has coefficient, zero point and conversion all
    // active, so it checks the order in which they are applied.
    ch1.zeroPointFlag = 0;
    ch1.euConvFlag = 0;
    ch1.euConvA = 3.0;
    ch1.euConvB = -1.0;
    ChanInfo ch2 = mvxtest::MakeChanInfo(Ch(2));
    ch2.euConvFlag = 0;
    ch2.euConvA = 2.0;
    ch2.euConvB = 1.0;
    ChanInfo ch4 = mvxtest::MakeChanInfo(Ch(4));  // flags off: its pair and zero are not used
    ch4.euConvA = 9.0;
    ch4.euConvB = 9.0;
    ch4.zeroPoint = 9.0;
    // A digital channel: its samples are kept as 16-bit words and are not converted to numbers.
    ChanInfo ch3 = mvxtest::MakeChanInfo(Ch(3));
    ch3.signal = 1;
    dm.measured = {ch1, ch2, ch3, ch4};
    dm.virtuals = {mvxtest::MakeChanInfo(Vc(1))};

    const std::vector<ColumnSpec> columns = {
        {Ch(1), 0, 0, 0.001, 0.5}, {Ch(2), 0, 1, 0.001, 0.0}, {Ch(3), 1, 0, 1.0, 0.0},
        {Ch(4), 0, 0, 0.01, -2.0}, {Ch(9), 0, 0, 2.0, 1.0},  // ch9 has no channel record
    };
    DataFileHeader header = mvxtest::MakeDataHeader(0, 1, 0, 1000.0, 10, columns, kRows);
    // The zero point used for channel 1 is this one from the file header. Channel 4 gets one as
    // well, but its flag is off, so 0.75 must not appear in its values.
    header.pDataChannel[0].ZeroPointValue = 0.25;
    header.pDataChannel[3].ZeroPointValue = 0.75;
    std::vector<std::vector<std::int16_t>> rows(kRows);
    for (int r = 0; r < kRows; ++r) {
        // 7919 is odd, so within 65536 successive rows each column runs through all 16-bit counts
        // once before it repeats. The sum stays near 1.19 billion at most and does not overflow an
        // int.
        for (int k = 0; k < 5; ++k)
            rows[r].push_back(static_cast<std::int16_t>((r * 7919 + k * 104729) % 65536 - 32768));
    }
    rows[0] = {-32768, 1001, -1, 32767, 0};  // extremes and the marker example
    mvxtest::WriteDataFile(File("TEST_0001_M000.MXD"), header, mvxtest::CountRows(rows));
    std::vector<std::vector<float>> values(kRows);
    // Steps of a half less 7.25 are exact in a float at this size, so the stored values can be
    // compared for equality.
    for (int r = 0; r < kRows; ++r) values[r] = {static_cast<float>(r) * 0.5f - 7.25f};
    mvxtest::WriteValueFile(File("TEST_0001_V001.MXD"), 1, 1, 1000.0, {Vc(1)}, values);

    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    // Five columns of the measured file come first in file order, channel 9 included although it
    // has no channel record, and the virtual channel follows.
    ASSERT_EQ(dm.GetChanDataCount(), 6);
    const ChanData& r1 = *dm.GetChanData(0);
    const ChanData& r2 = *dm.GetChanData(1);
    const ChanData& r3 = *dm.GetChanData(2);
    const ChanData& r4 = *dm.GetChanData(3);
    const ChanData& r9 = *dm.GetChanData(4);
    const ChanData& v1 = *dm.GetChanData(5);
    EXPECT_EQ(r9.chanIndex, Ch(9));
    EXPECT_EQ(r9.chanInfoIndex, -1);
    EXPECT_EQ(v1.chanIndex, Vc(1));
    EXPECT_DOUBLE_EQ(r1.deltaTime, 1.0);
    EXPECT_EQ(r1.slotSize, 10);
    EXPECT_EQ(r1.markBits, nullptr);
    // Channel 2 is the one column declared with a marker, so it alone gets a marker array.
    ASSERT_NE(r2.markBits, nullptr);
    EXPECT_EQ(r3.markBits, nullptr);

    // The marker example: (1000 x 0.001) x 2 + 1 = 3 with marker bit 1.
    EXPECT_FLOAT_EQ(r2.Values()[0], 3.0f);
    EXPECT_EQ(r2.markBits[0], 1);
    // Mismatches are counted and checked once, so a wrong formula gives a single failure instead
    // of one for each of the 150000 rows.
    int mismatches = 0;
    for (int r = 0; r < kRows; ++r) {
        const std::vector<std::int16_t>& c = rows[r];
        const auto expect = [&](const ChanData& record, float value) {
            if (record.dtCount != kRows || record.Values()[r] != value) ++mismatches;
        };
        // Scale and offset come first, then the coefficient, the zero point, and last the
        // conversion pair. Row 0 gives (-32768 * 0.001 + 0.5) * 2 + 0.25 = -64.286, and times 3
        // less 1 that is -193.858. The sum is done in double and narrowed to float once, which the
        // exact comparison relies on.
        expect(r1, static_cast<float>(((c[0] * 0.001 + 0.5) * 2.0 + 0.25) * 3.0 - 1.0));
        // The lowest bit is the marker and must be cleared before scaling, so 1001 counts as 1000.
        // For negative counts this rounds downwards: -1 becomes -2.
        const std::int16_t cleared = static_cast<std::int16_t>(c[1] & ~1);
        expect(r2, static_cast<float>((cleared * 0.001) * 2.0 + 1.0));
        if (r2.markBits[r] != (c[1] & 1)) ++mismatches;
        // Digital words are compared unsigned, so the count -1 in row 0 must read as 65535.
        if (r3.Words()[r] != static_cast<std::uint16_t>(c[2])) ++mismatches;
        expect(r4, static_cast<float>(c[3] * 0.01 - 2.0));
        expect(r9, static_cast<float>(c[4] * 2.0 + 1.0));
        expect(v1, values[r][0]);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(LoadingTest, RangeCheckAndPeakHold) {
    ChanInfo ch2 = mvxtest::MakeChanInfo(Ch(2));
    ch2.euConvFlag = 0;
    ch2.euConvB = 100.0;
    dm.measured = {mvxtest::MakeChanInfo(Ch(1)), ch2, mvxtest::MakeChanInfo(Ch(3))};
    dm.virtuals = {mvxtest::MakeChanInfo(Vc(1))};
    // Channel 1 leaves the range upwards and then downwards, channel 2 stays inside, and channel 3
    // leaves it once and comes back.
    WriteRows({{Ch(1)}, {Ch(2)}, {Ch(3)}}, {{1, 1, 0}, {30001, 5, 30002}, {-30001, -2, 3}});
    mvxtest::WriteValueFile(File("TEST_0001_V001.MXD"), 1, 1, 1000.0, {Vc(1)}, {{1.f}, {5.f}, {-2.f}});
    dm.SetRangeCheck(1, 30000, -30000);
    dm.SetChannelPHFlag(1);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    ASSERT_EQ(dm.GetChanDataCount(), 4);
    EXPECT_EQ(dm.GetChanData(0)->rangeFlag, -1);  // the last out-of-range count decides
    EXPECT_EQ(dm.GetChanData(1)->rangeFlag, 0);
    // The flag stays set after the sample has returned into the range: 30002 is followed by 3, and
    // the result is still 1.
    EXPECT_EQ(dm.GetChanData(2)->rangeFlag, 1);

    const ChanData& held = *dm.GetChanData(1);
    EXPECT_EQ(held.peakValid, 1);
    // The held peaks exist twice, after conversion (5 + 100 and -2 + 100) and as the input before
    // it (5 and -2).
    EXPECT_EQ(held.peakMaxValue, 105.0f);
    EXPECT_EQ(held.peakMinValue, 98.0f);
    EXPECT_EQ(held.peakMaxInput, 5.0f);
    EXPECT_EQ(held.peakMinInput, -2.0f);
    const ChanData& virt = *dm.GetChanData(3);
    EXPECT_EQ(virt.peakMaxValue, 5.0f);
    EXPECT_EQ(virt.peakMinValue, -2.0f);
    EXPECT_EQ(virt.peakMaxInput, 0.0f);  // input fields are not touched for stored values

    // Without the options nothing is held or flagged.
    dm.SetRangeCheck(0, 30000, -30000);
    dm.SetChannelPHFlag(0);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetChanData(0)->rangeFlag, 0);
    EXPECT_EQ(dm.GetChanData(1)->peakValid, 0);
}

TEST_F(LoadingTest, RawLoadKeepsTheBlockWithoutConverting) {
    dm.measured = {mvxtest::MakeChanInfo(Ch(1))};
    WriteRows({{Ch(1)}}, {{7}, {-8}, {9}});
    dm.SetKeepBlockBuffers(1);
    dm.SetRawLoadOnly(1);
    // With both limits at 0 each of the three samples is out of range, so a flag of 0 below shows
    // that a raw load skips the check.
    dm.SetRangeCheck(1, 0, 0);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    const DataFileHeader& entry = *dm.GetDataFileHeader(0);
    ASSERT_NE(entry.pData, nullptr);
    const std::int16_t expected[3] = {7, -8, 9};
    // The kept block is the file's rows byte for byte, still as 16-bit counts.
    EXPECT_EQ(std::memcmp(entry.pData.get(), expected, sizeof expected), 0);
    const ChanData& record = *dm.GetChanData(0);
    // The record has its count of three although nothing was converted, so its values read as zero
    // and not as samples.
    EXPECT_EQ(record.dtCount, 3);
    EXPECT_EQ(record.Values()[0], 0.0f);
    EXPECT_EQ(record.rangeFlag, 0);

    dm.SetKeepBlockBuffers(0);
    dm.SetRawLoadOnly(0);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    // With the option off, the block is not kept after the load and the values are converted
    // again.
    EXPECT_EQ(dm.GetDataFileHeader(0)->pData, nullptr);
    EXPECT_EQ(dm.GetChanData(0)->Values()[1], -8.0f);
}

TEST_F(LoadingTest, RowsAreTakenUpToTheHeaderCountAndNoFurtherThanTheFile) {
    dm.measured = {mvxtest::MakeChanInfo(Ch(1))};
    // Five rows on disk behind a header that counts three.
    DataFileHeader header = mvxtest::MakeDataHeader(0, 1, 0, 1000.0, 1, {{Ch(1)}}, 3);
    mvxtest::WriteDataFile(File("TEST_0001_M000.MXD"), header, mvxtest::CountRows({{1}, {2}, {3}, {4}, {5}}));
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, 3);
    EXPECT_EQ(dm.GetChanData(0)->Values()[2], 3.0f);
    // Index 3 is one past the count. The two surplus rows on disk must not spill into the memory
    // that the record holds there.
    EXPECT_EQ(dm.GetChanData(0)->Values()[3], 0.0f);

    // The file changes between the header read and the load: only what it holds is loaded,
    // and the counts say so.
    WriteRows({{Ch(1)}}, {{1}, {2}, {3}, {4}, {5}, {6}});
    // The steps of an open are run one by one here, so that the file can be replaced after its
    // header has been read.
    dm.UseCondition();
    ASSERT_EQ(dm.ReadDataFileHeaders("TEST_0001_M000.MXD"), 0);
    // The header in memory still announces six rows while the file now holds two, and the load has
    // to correct both the header's count and the record's.
    WriteRows({{Ch(1)}}, {{1}, {2}});
    ASSERT_EQ(dm.LoadData(), 0);
    EXPECT_EQ(dm.GetDataFileHeader(0)->dataCount, 2);
    const ChanData& shorter = *dm.GetChanData(0);
    EXPECT_EQ(shorter.dtCount, 2);
    EXPECT_EQ(shorter.Values()[1], 2.0f);
    // The check runs to index 6, one past the six rows first announced, so the whole unfilled part
    // must be zero.
    for (int r = 2; r <= 6; ++r) EXPECT_EQ(shorter.Values()[r], 0.0f) << r;

    ASSERT_EQ(dm.ReadDataFileHeaders("TEST_0001_M000.MXD"), 0);
    plat::DeleteFile(File("TEST_0001_M000.MXD").c_str());
    ASSERT_EQ(dm.LoadData(), 0);  // a file gone at load time keeps its record, empty
    ASSERT_EQ(dm.GetChanDataCount(), 1);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, 0);
}

// The records of a load fill the memory of those an open or load replaced. Whatever the new
// record does not write there (a shorter record, a file that ends early, a raw load, marks of
// zero) reads as after a load into fresh memory, none of the earlier samples.
TEST_F(LoadingTest, ALoadIntoAnEarlierRecordsMemoryShowsNoneOfItsSamples) {
    // The second record is shorter than the first, so it fits into the first one's memory and
    // leaves 60000 rows of old samples there to be cleared.
    constexpr int kRowsA = 200000;
    constexpr int kRowsB = 140000;
    ChanInfo digital = mvxtest::MakeChanInfo(Ch(2));
    digital.signal = 1;
    const std::vector<ChanInfo> measured = {mvxtest::MakeChanInfo(Ch(1)), digital,
                                            mvxtest::MakeChanInfo(Ch(3))};
    const std::vector<ChanInfo> virtuals = {mvxtest::MakeChanInfo(Vc(1))};
    dm.measured = measured;
    dm.virtuals = virtuals;
    // Trigger 1 has odd marker counts and non-zero samples everywhere; trigger 2 even ones.
    const auto write = [this](int trigger, int headerRows, int rows) {
        const std::vector<ColumnSpec> columns = {{Ch(1), 0, 1}, {Ch(2), 1, 0}, {Ch(3)}};
        // The header may announce more rows than are written, which is how the case of the file
        // that ends early is made: 200000 announced, 140000 present.
        DataFileHeader header = mvxtest::MakeDataHeader(0, trigger, 0, 1000.0, 1, columns, headerRows);
        std::vector<std::vector<std::int16_t>> counts(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const int odd = trigger == 1 ? 1 : 0;
            // The lowest bit of this column is its marker. Row 0 is 3 for trigger 1 and 2 for
            // trigger 2, so a marker left over from the first file stands out against zeros.
            counts[r] = {static_cast<std::int16_t>(2 * (r % 5000) + 2 + odd),
                         static_cast<std::int16_t>(1000 * trigger + r % 7),
                         static_cast<std::int16_t>(-5 - r % 100)};
        }
        const std::string prefix = "TEST_000" + std::to_string(trigger);
        mvxtest::WriteDataFile(File((prefix + "_M000.MXD").c_str()), header, mvxtest::CountRows(counts));
        mvxtest::WriteValueFile(
            File((prefix + "_V001.MXD").c_str()), trigger, 1, 1000.0, {Vc(1)},
            std::vector<std::vector<float>>(static_cast<std::size_t>(rows), {9.5f * trigger}));
    };
    write(1, kRowsA, kRowsA);

    struct Case {
        const char* name;
        int headerRows;
        bool raw;
        bool throughOpen;  // else the headers are read and loaded over the open record
    };
    const Case cases[] = {
        {"shorter record", kRowsB, false, true},
        {"file ends early", kRowsA, false, true},
        {"raw load", kRowsB, true, true},
        {"load over the open record", kRowsB, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(2, c.headerRows, kRowsB);
        // Two loads of the first record, so that one of them is there to be replaced.
        std::vector<const unsigned char*> earlier;
        for (int n = 0; n < 2; ++n) {
            ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
            // The addresses are kept for comparison alone. Their memory may since have been
            // released or reused, so they must not be read through.
            earlier.push_back(dm.GetChanData(0)->dt.get());
        }
        dm.SetRawLoadOnly(c.raw ? 1 : 0);
        if (c.throughOpen) {
            ASSERT_EQ(dm.OpenDataFile("TEST_0002_M000.MXD"), 0);
        } else {
            ASSERT_EQ(dm.ReadDataFileHeaders("TEST_0002_M000.MXD"), 0);
            ASSERT_EQ(dm.LoadData(), 0);
        }
        // Without this the next round would load the first file raw as well and leave no old
        // samples to look for.
        dm.SetRawLoadOnly(0);
        // If the new record did not lie in earlier memory, the comparison below would pass without
        // testing anything.
        EXPECT_NE(std::find(earlier.begin(), earlier.end(), dm.GetChanData(0)->dt.get()), earlier.end())
            << "the memory was not reused";

        // A second manager that has loaded nothing before supplies the expected contents, with the
        // same lists and options.
        OpenProbe fresh;
        fresh.SetDataFolder(dir.path().c_str());
        fresh.measured = measured;
        fresh.virtuals = virtuals;
        fresh.SetRawLoadOnly(c.raw ? 1 : 0);
        ASSERT_EQ(fresh.OpenDataFile("TEST_0002_M000.MXD"), 0);
        ASSERT_EQ(dm.GetChanDataCount(), fresh.GetChanDataCount());
        for (int i = 0; i < fresh.GetChanDataCount(); ++i) {
            const ChanData& got = *dm.GetChanData(i);
            const ChanData& want = *fresh.GetChanData(i);
            SCOPED_TRACE(want.chanIndex);
            ASSERT_EQ(got.dtCount, want.dtCount);
            ASSERT_EQ(got.dt.size(), want.dt.size());
            // The whole buffer is compared and not just dtCount samples, because leftovers would
            // sit behind the last row.
            EXPECT_EQ(std::memcmp(got.dt.get(), want.dt.get(), want.dt.size()), 0);
            ASSERT_EQ(got.markBits.size(), want.markBits.size());
            if (want.markBits) {
                // The marker array's size counts entries of two bytes each, hence the factor,
                // while the size of the sample buffer is already in bytes.
                EXPECT_EQ(std::memcmp(got.markBits.get(), want.markBits.get(), want.markBits.size() * 2), 0);
            }
        }
    }
}

TEST_F(LoadingTest, ZeroPointsKeptFromTheLastLoadServeOneReload) {
    ChanInfo ch1 = mvxtest::MakeChanInfo(Ch(1));
    ch1.zeroPointFlag = 0;
    dm.measured = {ch1};
    auto write = [this](double zero) {
        DataFileHeader header = mvxtest::MakeDataHeader(0, 1, 0, 1000.0, 1, {{Ch(1)}}, 1);
        header.pDataChannel[0].ZeroPointValue = zero;
        mvxtest::WriteDataFile(File("TEST_0001_M000.MXD"), header, mvxtest::CountRows({{10}}));
    };
    write(0.25);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetChanData(0)->Values()[0], 10.25f);
    // Takes the zero points of the current load, here 0.25, into a table that overrides the
    // header's value at the next load. The file rewritten with 1.0 therefore still gives 10.25
    // once.
    dm.BuildZeroPointTable();
    write(1.0);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetChanData(0)->Values()[0], 10.25f);  // the kept zero point
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    EXPECT_EQ(dm.GetChanData(0)->Values()[0], 11.0f);  // the table was emptied by the load
}

TEST_F(LoadingTest, NothingLoadsWithoutACondition) {
    EXPECT_EQ(dm.LoadData(), -1);
    // The load is refused quietly: the result is -1, but no error code is set.
    EXPECT_EQ(dm.GetErrorCode(), 0);
    EXPECT_EQ(dm.GetChanInfoCount(), 0);
}

TEST_F(LoadingTest, InitDataFromConditionBuildsOneHeaderPerRate) {
    ChanInfo ch1 = mvxtest::MakeChanInfo(Ch(1), 1000.0);
    ch1.euConvFlag = 0;
    ch1.euConvA = 4.0;
    // Zero is not passed on as it is: the header built below has 1.0 in this field.
    ch1.dBadjust = 0.0;
    ch1.zeroPointFlag = 0;
    ch1.zeroPoint = 0.5;
    ChanInfo ch3 = mvxtest::MakeChanInfo(Ch(3), 1000.0);
    ch3.validFlag = 1;  // switched off
    dm.measured = {ch1, mvxtest::MakeChanInfo(Ch(2), 500.0), ch3};
    dm.virtuals = {mvxtest::MakeChanInfo(Vc(1), 1000.0)};
    dm.UseCondition();
    ASSERT_EQ(dm.InitDataFromCondition(), 0);

    // The switched-off channel keeps its channel record but gets neither a header column nor a
    // data record.
    EXPECT_EQ(dm.GetChanInfoCount(), 4);
    // Two rates occur, 1000 and 500, so two headers are built in the order in which the rates
    // first appear.
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 2);
    const DataFileHeader& first = *dm.GetDataFileHeader(0);
    const DataFileHeader& second = *dm.GetDataFileHeader(1);
    EXPECT_EQ(first.sequenceNumber, 0);
    EXPECT_EQ(second.sequenceNumber, 1);
    EXPECT_EQ(first.kind, 0);
    EXPECT_STREQ(first.version, "2.00a");
    EXPECT_EQ(first.samplingRate, 1000.0);
    EXPECT_EQ(first.triggerPosition, 0);
    ASSERT_EQ(first.numOfChannel, 2);
    // The unary plus makes a plain value of the field, as EXPECT_EQ would otherwise bind a
    // reference to it.
    EXPECT_EQ(+first.pDataChannel[0].chanIndex, Ch(1));
    // The virtual channel shares the header of the measured channel with the same rate, placed
    // after it and with type 1.
    EXPECT_EQ(+first.pDataChannel[1].chanIndex, Vc(1));
    EXPECT_EQ(+first.pDataChannel[1].type, 1);
    EXPECT_EQ(+first.pDataChannel[0].euConvA, 4.0);
    EXPECT_EQ(+first.pDataChannel[0].dBadjust, 1.0);
    EXPECT_EQ(+first.pDataChannel[0].ZeroPointValue, 0.5);
    ASSERT_EQ(second.numOfChannel, 1);
    EXPECT_EQ(+second.pDataChannel[0].chanIndex, Ch(2));

    struct Expect {
        int id, fileIndex, dChanIndex;
    };
    // The file index follows the rate and the last number is the column within that header, so
    // channel 2 is column 0 of header 1.
    const Expect expected[] = {{Ch(1), 0, 0}, {Ch(2), 1, 0}, {Vc(1), 0, 1}};
    ASSERT_EQ(dm.GetChanDataCount(), 3);  // none for the switched-off ch3
    for (int i = 0; i < 3; ++i) {
        const ChanData& record = *dm.GetChanData(i);
        EXPECT_EQ(record.chanIndex, expected[i].id);
        EXPECT_EQ(record.fileIndex, expected[i].fileIndex);
        EXPECT_EQ(record.dChanIndex, expected[i].dChanIndex);
        EXPECT_EQ(record.dtCount, 0);
        // The record has memory although its count is zero.
        EXPECT_NE(record.dt, nullptr);
    }
    // The time step is in milliseconds: 1000 / 500 = 2.
    EXPECT_DOUBLE_EQ(dm.GetChanData(1)->deltaTime, 2.0);
}

TEST_F(LoadingTest, ResampledChannelsGetRecordsOnlyWhenTheirChannelsExist) {
    const int result0 = MakeChannelId(2, 0);
    const int result1 = MakeChannelId(2, 1);
    dm.measured = {mvxtest::MakeChanInfo(Ch(1)), mvxtest::MakeChanInfo(Ch(2))};
    RotationPulseInfo pulse;
    pulse.pulseChannel = Ch(1);
    dm.pulses = {pulse};
    ResampledChanInfo fromCh2;
    fromCh2.resampChannel = result0;
    fromCh2.srcChanIndex = Ch(2);
    fromCh2.pulseIndex = 0;
    ResampledChanInfo fromMissing = fromCh2;
    fromMissing.resampChannel = result1;
    fromMissing.srcChanIndex = Ch(7);  // not in the condition
    // The entry whose source is missing comes first, so the surviving record must carry list index
    // 1 and not its own position 0.
    dm.resampled = {fromMissing, fromCh2};

    dm.UseCondition();
    ASSERT_EQ(dm.InitDataFromCondition(), 0);
    ASSERT_EQ(dm.GetResampledDataCount(), 1);
    const ResampledData& empty = *dm.GetResampledData(0);
    EXPECT_EQ(empty.resultId, result0);
    EXPECT_EQ(empty.pointCount, 0);
    EXPECT_EQ(+empty.header.kind, 2);
    EXPECT_EQ(empty.resampledChanIndex, 1);
    EXPECT_EQ(empty.pulseIndex, 0);
    // Both indexes point into the channel records: the pulse channel 1 is entry 0 and the source
    // channel 2 is entry 1.
    EXPECT_EQ(empty.pulseChanInfoIndex, 0);
    EXPECT_EQ(empty.sourceChanInfoIndex, 1);

    // A record read from a file is linked and kept; none is added beside it.
    mvxtest::WriteCountFile(File("TEST_0001_M000.MXD"), 1, 0, 1000.0, 2, {{Ch(1)}, {Ch(2)}});
    CResampledDataFile file;
    ResampledFileHeader header;
    header.kind = 2;
    header.pulse = pulse;
    header.resampledChan = fromCh2;
    ASSERT_NE(file.Open(File("TEST_0001_R000.MXR").c_str(), "wb"), nullptr);
    ASSERT_EQ(file.WriteHeader(header), 0);
    // The file must be closed before the open below, so that its header is written out when the
    // manager looks for it.
    ASSERT_EQ(file.Close(), 0);
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    // The condition asks for the same result as the file supplies, so a second, empty record
    // beside it would be a duplicate.
    ASSERT_EQ(dm.GetResampledDataCount(), 1);
    const ResampledData& read = *dm.GetResampledData(0);
    EXPECT_EQ(read.resultId, result0);
    EXPECT_EQ(read.pulseIndex, 0);
    EXPECT_EQ(read.resampledChanIndex, 1);
    EXPECT_EQ(read.pulseChanInfoIndex, 0);
    EXPECT_EQ(read.sourceChanInfoIndex, 1);
}

TEST_F(LoadingTest, RelinkFollowsTheListsAfterAChange) {
    dm.measured = {mvxtest::MakeChanInfo(Ch(1)), mvxtest::MakeChanInfo(Ch(2))};
    mvxtest::WriteCountFile(File("TEST_0001_M000.MXD"), 1, 0, 1000.0, 2, {{Ch(1)}});
    mvxtest::WriteCountFile(File("TEST_0001_M001.MXD"), 1, 1, 1000.0, 2, {{Ch(2)}});
    ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0);
    ASSERT_EQ(dm.GetChanData(1)->fileIndex, 1);
    // Channel 1 is taken out of all three lists. The record left for channel 2 still holds
    // positions from before, such as file index 1 in a list that now has one entry, until
    // RelinkChannels looks them up again.
    dm.DeleteDataFileHeader(0);
    dm.DeleteChanInfo(0);
    dm.DeleteChanData(0);
    dm.RelinkChannels();
    ASSERT_EQ(dm.GetChanDataCount(), 1);
    EXPECT_EQ(dm.GetChanData(0)->fileIndex, 0);
    EXPECT_EQ(dm.GetChanData(0)->dChanIndex, 0);
    EXPECT_EQ(dm.GetChanData(0)->chanInfoIndex, 0);
}

}  // namespace
