/*
 * Checks resampled data files and the general record file on real files in a temporary folder.
 * MakeHeader builds a header with recognisable values and WriteFile stores it with computed
 * points, so the tests know what to expect. They then look at the raw bytes or read them back
 * through the same class. The layout they rest on is a 1183-byte header, then twelve bytes for
 * each point. Files the class would not write itself are made by changing bytes between writing
 * and reading.
 */
#include "data/files/record_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "data/files/record_io.h"
#include "support/temp_dir.h"

namespace {

// Packed fields cannot bind to the references that the test macros take.
template <typename T>
T Val(T v) {
    return v;
}

// decimalPoint 1 and dBadjust 2.5 differ from the defaults 3 and 1.0, which lets a test tell a
// stored description from a default one. The version must fit its 7-byte field with the
// terminator, so six characters at most.
ResampledFileHeader MakeHeader(const char* version) {
    ResampledFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    std::strcpy(h.version, version);
    h.hardware = 1;
    h.triggerNumber = 4;
    h.sequenceNumber = 3;
    h.kind = 2;
    h.pulse.pulseChannel = 0x00000005;
    h.resampledChan.resampChannel = 0x00020003;
    h.desc.samplingRate = 5000.0;
    std::strcpy(h.desc.name, "回転");
    std::strcpy(h.desc.unit, "rpm");
    h.desc.decimalPoint = 1;
    h.desc.dBadjust = 2.5;
    h.reserved[722] = 0x33;
    return h;
}

// The header comes by value, so setting storedCount leaves the caller's copy alone. Point i gets x
// = 600 + i and y = i / 2, which double and float hold exactly here, so tests can compare for
// equality. A failed ASSERT ends only this function, not the calling test.
void WriteFile(const std::string& path, ResampledFileHeader h, int points, CResampledDataFile& file) {
    std::vector<double> x(static_cast<std::size_t>(points));
    std::vector<float> y(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        x[i] = 600.0 + i;
        y[i] = 0.5f * static_cast<float>(i);
    }
    h.storedCount = points;
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
    ASSERT_EQ(file.WriteHeader(h), 0);
    ASSERT_EQ(file.WritePoints(x.data(), y.data(), points), points);
    ASSERT_EQ(file.Close(), 0);
}

TEST(ResampledDataFile, LayoutAndRoundTrip) {
    mvxtest::TempDir dir;
    std::string path = dir.File("T_00004_A003.MXR");
    CResampledDataFile file;
    WriteFile(path, MakeHeader("1.00a"), 3, file);
    std::string bytes = mvxtest::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1183u + 3 * 12);
    // The header was given as 1.00a, yet the file holds 2.00a: writing stamps its own version over
    // the caller's.
    EXPECT_EQ(bytes.substr(4, 6), std::string("2.00a\0", 6));
    double x;
    std::memcpy(&x, bytes.data() + 1183 + 12, 8);
    EXPECT_EQ(x, 601.0);

    ResampledFileHeader r;
    ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
    ASSERT_EQ(file.ReadHeader(r), 0);
    EXPECT_EQ(Val(r.storedCount), 3);
    EXPECT_STREQ(r.desc.name, "回転");
    EXPECT_EQ(Val(r.desc.decimalPoint), 1);
    EXPECT_EQ(Val(r.reserved[722]), 0x33);
    EXPECT_EQ(Val(r.resampledChan.resampChannel), 0x00020003);
    double xs[5];
    float ys[5];
    EXPECT_EQ(file.ReadPoints(xs, ys, 5), 3);  // asks for more than the file holds
    EXPECT_EQ(ys[2], 1.0f);
    file.Close();

    // Write, read, write again: the same bytes.
    CResampledDataFile again;
    ASSERT_NE(again.Open(path.c_str(), "rb"), nullptr);
    ASSERT_EQ(again.ReadHeader(r), 0);
    again.Close();
    WriteFile(dir.File("b.MXR"), r, 3, again);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("b.MXR")), bytes);
}

TEST(ResampledDataFile, OldVersionsGetTheDefaultDescription) {
    mvxtest::TempDir dir;
    struct Case {
        const char* version;
        bool defaults;
    };
    // 1.08i still gets the default description in place of the stored one; 1.08j, the next letter,
    // keeps what the file holds.
    for (const Case& c :
         {Case{"1.08i", true}, Case{"1.06f", true}, Case{"1.08j", false}, Case{"2.00a", false}}) {
        // Files of other versions are written here with the version patched in afterwards.
        std::string path = dir.File("v.MXR");
        CResampledDataFile file;
        WriteFile(path, MakeHeader("2.00a"), 1, file);
        std::string bytes = mvxtest::ReadBytes(path);
        // Clears the whole 7-byte field first, so a five-character version is followed by zeros
        // and not by leftovers.
        std::memset(bytes.data() + 4, 0, 7);
        std::memcpy(bytes.data() + 4, c.version, std::strlen(c.version));
        ASSERT_TRUE(mvxtest::WriteBytes(path, bytes));

        ResampledFileHeader r;
        ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(r), 0) << c.version;
        file.Close();
        if (c.defaults) {
            const ResampledChanDesc defaults;
            EXPECT_EQ(std::memcmp(&r.desc, &defaults, sizeof r.desc), 0) << c.version;
            EXPECT_EQ(Val(r.desc.decimalPoint), 3);
            EXPECT_EQ(Val(r.desc.dBadjust), 1.0);
        } else {
            EXPECT_STREQ(r.desc.unit, "rpm") << c.version;
            EXPECT_EQ(Val(r.desc.dBadjust), 2.5);
        }
    }
}

TEST(ResampledDataFile, StoredDecimalsAreClampedToTheChannelDialogsRange) {
    mvxtest::TempDir dir;
    // Each pair is the stored value and the one read back. The range is 0 to 10, ends included, so
    // -7 comes back as 0.
    for (const auto& [stored, read] : {std::pair{200000000, 10}, std::pair{-7, 0}, std::pair{10, 10}}) {
        std::string path = dir.File("d.MXR");
        ResampledFileHeader h = MakeHeader("2.00a");
        h.desc.decimalPoint = stored;
        CResampledDataFile file;
        WriteFile(path, h, 1, file);
        ResampledFileHeader r;
        ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(r), 0);
        file.Close();
        EXPECT_EQ(Val(r.desc.decimalPoint), read) << stored;
    }
}

TEST(ResampledDataFile, EveryTruncationAndGarbageCountFails) {
    mvxtest::TempDir dir;
    CResampledDataFile file;
    WriteFile(dir.File("full.MXR"), MakeHeader("2.00a"), 2, file);
    std::string full = mvxtest::ReadBytes(dir.File("full.MXR"));
    std::vector<std::string> cases;
    // The full file has 1183 + 2 * 12 = 1207 bytes. Cuts at 1183 and above leave the header whole
    // and only points missing; ReadHeader must fail there too, so it has to weigh the count
    // against the file's length.
    for (std::size_t cut = 0; cut < full.size(); ++cut) cases.push_back(full.substr(0, cut));
    // A negative count, one point more than the file holds, and a count whose size in bytes,
    // 2147483647 * 12, passes the 32-bit range.
    for (std::int32_t count : {-1, 3, 0x7FFFFFFF}) {
        std::string bytes = full;
        std::memcpy(bytes.data() + 1179, &count, 4);
        cases.push_back(bytes);
    }
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("cut.MXR"), bytes));
        ResampledFileHeader r;
        ASSERT_NE(file.Open(dir.File("cut.MXR").c_str(), "rb"), nullptr);
        EXPECT_EQ(file.ReadHeader(r), -1) << bytes.size();
        file.Close();
    }
}

TEST(RecordFile, BlocksAndByteTransfers) {
    mvxtest::TempDir dir;
    CRecordFile file;
    ASSERT_EQ(file.chain().entries().size(), 1u);
    EXPECT_EQ(file.RemoveBlock(3), -1);
    // The file takes over the array through the unique_ptr. The block has no terminator, so the
    // text check below passes the length.
    file.AddBlock(3, 2, std::unique_ptr<char[]>(new char[2]{'h', 'i'}));
    EXPECT_EQ(file.chain().entries()[0].next, 3);
    EXPECT_EQ(std::string(file.FindBlock(3), 2), "hi");
    EXPECT_EQ(file.RemoveBlock(3), 0);
    EXPECT_EQ(file.chain().entries()[0].next, 0);
    EXPECT_EQ(file.FindBlock(3), nullptr);

    // Pieces of 61440 bytes add up to any size.
    std::string data(kRecordPieceSize * 2 + 17, '\0');
    // 61440 is no multiple of 251, so the pattern starts differently in each piece, and a piece
    // repeated or swapped would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
    std::string path = dir.File("raw.bin");
    ASSERT_NE(file.Open(path.c_str(), "w+b"), nullptr);
    EXPECT_EQ(file.WriteData(data.data(), 100), 100);
    EXPECT_EQ(file.AppendData(data.data() + 100, static_cast<std::int64_t>(data.size()) - 100),
              static_cast<std::int64_t>(data.size()) - 100);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), -1);
    ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
    std::string back(data.size() + 10, '\0');
    EXPECT_EQ(file.ReadData(back.data(), static_cast<std::int64_t>(back.size())),
              static_cast<std::int64_t>(data.size()));
    EXPECT_EQ(back.substr(0, data.size()), data);
    file.Close();
}

// Points are written in blocks: a count over two blocks still gives every point's eight bytes of
// x and four of y in turn, with nothing between blocks.
TEST(ResampledDataFile, PointsOverSeveralWriteBlocksLieOneAfterAnother) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("T_00004_A003.MXR");
    CResampledDataFile file;
    const int points = 2 * 4096 + 5;
    WriteFile(path, MakeHeader("2.00a"), points, file);
    const std::string bytes = mvxtest::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1183u + points * 12u);
    // Both sides of each block border, and the last point. Point 4096, the first of the second
    // block, starts at byte 1183 + 4096 * 12 = 50335.
    for (int i : {0, 4095, 4096, 8191, 8192, points - 1}) {
        double x = 0.0;
        float y = 0.0f;
        std::memcpy(&x, bytes.data() + 1183 + 12 * i, 8);
        std::memcpy(&y, bytes.data() + 1183 + 12 * i + 8, 4);
        EXPECT_EQ(x, 600.0 + i) << "point " << i;
        EXPECT_EQ(y, 0.5f * static_cast<float>(i)) << "point " << i;
    }
}

}  // namespace
