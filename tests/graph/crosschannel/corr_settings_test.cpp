// The cross-channel panes' records: a new pane's bytes and the file form of the correlation one.
#include "graph/crosschannel/corr_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file.h"

namespace {

// Copies the value's bytes to any offset, aligned or not. The type named in the call decides how
// many bytes are written, and the caller must keep offset plus size within the vector.
template <class T>
void PutAt(std::vector<unsigned char>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Offsets count from the axis's start, and the bytes not written stay zero. The 10 fits the ranges
// used: 0 to 1000 in steps of 100, and -1 to 1 in steps of 0.2, are both ten divisions.
void PutAxis(std::vector<unsigned char>& bytes, std::size_t at, double start, double end, double perDiv) {
    PutAt<double>(bytes, at + 4, start);
    PutAt<double>(bytes, at + 12, end);
    PutAt<double>(bytes, at + 20, perDiv);
    PutAt<std::int32_t>(bytes, at + 28, 10);
}

// The label is copied without its terminator and relies on the zeroed buffer for it. It has 31
// bytes before the colour at 35, so at most 30 characters leave room for the closing zero.
void PutLine(std::vector<unsigned char>& bytes, std::size_t at, std::int32_t hidden, std::uint32_t colour,
             std::int32_t width, std::int32_t crossOff, const char* label = "") {
    PutAt<std::int32_t>(bytes, at, hidden);
    std::memcpy(bytes.data() + at + 4, label, std::strlen(label));
    PutAt<std::uint32_t>(bytes, at + 35, colour);
    PutAt<std::int32_t>(bytes, at + 43, width);
    PutAt<std::int32_t>(bytes, at + 55, crossOff);
}

// The word at 4 stays zero. The kind is the one value that differs between the panes: 1 for
// correlation, 0 for coherence.
void PutAveraging(std::vector<unsigned char>& bytes, std::size_t at, std::int32_t kind) {
    PutAt<std::int32_t>(bytes, at, 1);
    PutAt<std::int32_t>(bytes, at + 8, kind);
    PutAt<std::int32_t>(bytes, at + 12, 2);
    PutAt<std::int32_t>(bytes, at + 16, 10);
}

// Red is in the lowest byte, as in a Windows colour value: 0x0000FF is red and 0xFF0000 blue.
constexpr std::uint32_t kCursorColours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                             0xFF00FF, 0xFFFF00, 0x800000, 0x008000};

// Eight line entries, 79 bytes apart, so from 251 the last starts at 804. The first two are
// visible with their cross on; the other six have both switched off.
void PutCursors(std::vector<unsigned char>& bytes, std::size_t at) {
    for (int i = 0; i < 8; ++i)
        PutLine(bytes, at + 79 * i, i < 2 ? 0 : 1, kCursorColours[i], 1, i < 2 ? 0 : 1);
}

TEST(CorrSettings, NewCorrelationPaneIsTheTableByteForByte) {
    // Starts as zeros, so only the values that are not zero are entered, and every byte not named
    // below is expected to be 0.
    std::vector<unsigned char> expected(3427, 0);
    PutAxis(expected, 0, 0.0, 1000.0, 100.0);
    PutAxis(expected, 52, -1.0, 1.0, 0.2);
    PutAxis(expected, 104, 0.0, 1000.0, 100.0);
    PutAt<std::int32_t>(expected, 160, 1);
    PutAt<std::int32_t>(expected, 164, 1);
    PutLine(expected, 172, 0, 0x0000FF, 1, 1);
    PutCursors(expected, 251);
    PutAt<std::int32_t>(expected, 891, 512);
    PutAt<std::int32_t>(expected, 895, 10);
    PutAveraging(expected, 1027, 1);
    PutAveraging(expected, 1175, 1);
    PutAt<std::int32_t>(expected, 1323, 1);
    PutAt<std::int32_t>(expected, 1367, 1);

    CorrGraphSettings settings;
    // Filled with a pattern first, so that a byte the initialisation leaves unset shows up as a
    // difference instead of passing as zero.
    std::memset(&settings, 0xA5, sizeof settings);
    CorrDisplayOptions options;
    std::memset(&options, 0xA5, sizeof options);
    InitCorrGraphSettings(&settings, &options);
    EXPECT_EQ(std::memcmp(&settings, expected.data(), expected.size()), 0);
    std::vector<unsigned char> block(132, 0);
    PutAt<std::int32_t>(block, 0, 1);
    EXPECT_EQ(std::memcmp(&options, block.data(), block.size()), 0);
}

TEST(CorrSettings, NewCoherencePaneIsTheTableByteForByte) {
    // The same method as for the correlation record, but the axis fields lie eight bytes further
    // in, hence the separate helper.
    std::vector<unsigned char> expected(1821, 0);
    // Spectrum record: axes with the scale word at 8, the position at 12.
    auto axis = [&](std::size_t at, double start, double end, double perDiv) {
        PutAt<double>(expected, at + 12, start);
        PutAt<double>(expected, at + 20, end);
        PutAt<double>(expected, at + 28, perDiv);
        PutAt<std::int32_t>(expected, at + 36, 10);
    };
    axis(0, 0.0, 1000.0, 100.0);
    axis(52, 0.0, 1.0, 0.1);
    axis(104, 0.0, 1000.0, 100.0);
    PutAt<std::int32_t>(expected, 168, 1);  // contour sync off
    PutLine(expected, 184, 0, 0x0000FF, 1, 1);
    PutCursors(expected, 271);
    PutLine(expected, 903, 0, 0x0000FF, 2, 1, "FFT frame");
    PutLine(expected, 1486, 0, 0xFF0000, 2, 1, "Range");
    PutAt<std::int32_t>(expected, 994, 400);
    PutAt<std::int32_t>(expected, 998, 1);
    PutAt<std::int32_t>(expected, 1010, 10);
    // The one single-precision value in the table; written as a double it would run over the four
    // bytes after it.
    PutAt<float>(expected, 1014, 100.0f);
    PutAveraging(expected, 1150, 0);
    PutAveraging(expected, 1298, 0);
    PutAt<std::int32_t>(expected, 1446, 1);
    PutAt<std::int32_t>(expected, 1565, 1);
    PutAt<std::int32_t>(expected, 1569, 1);
    PutAt<std::int32_t>(expected, 1581, 1);  // tracking sync off
    PutAt<std::int32_t>(expected, 1589, 1);  // cursor sync off
    for (std::size_t at : {180u, 263u, 982u, 986u, 1573u, 1741u}) PutAt<std::int32_t>(expected, at, 1);
    PutAt<std::int32_t>(expected, 1577, 2);

    SpectrumGraphSettings settings;
    std::memset(&settings, 0xA5, sizeof settings);
    SpectrumPaneOptions options;
    InitCoherenceSettings(&settings, &options);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&settings);
    // Compared one by one rather than with memcmp, so that a failure names the first offset that
    // differs.
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;
    EXPECT_EQ(options.singleFrame, 1);
    EXPECT_EQ(options.dbAdjustReadoutOff, 1);
    EXPECT_EQ(options.sensitivityReadoutOff, 1);
}

TEST(CorrSettings, RecordLoadsAsItStandsAndAShortOneFails) {
    const auto dir = std::filesystem::temp_directory_path() / "corr_settings_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "record.bin").string();
    CorrGraphSettings saved;
    InitCorrGraphSettings(&saved, nullptr);
    saved.channelA = 0x10003;
    saved.reserved1371[100] = 7;  // whatever a later version keeps there comes back too
    {
        // The block's end closes the file, so the whole record is on disk before it is opened for
        // reading.
        plat::File file;
        ASSERT_TRUE(file.Open(path.c_str(), "wb"));
        EXPECT_EQ(SaveCorrGraphSettings(&file, saved), 0);
    }
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path.c_str(), "rb"));
        // Zeroed, so that the channel and the reserved byte can only have come from the file.
        CorrGraphSettings loaded{};
        EXPECT_EQ(LoadCorrGraphSettings(&file, &loaded), 0);
        EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);
    }
    // One byte less than the record's 3427: even the smallest shortfall must be refused.
    std::filesystem::resize_file(path, 3426);
    {
        plat::File file;
        ASSERT_TRUE(file.Open(path.c_str(), "rb"));
        CorrGraphSettings loaded{};
        EXPECT_EQ(LoadCorrGraphSettings(&file, &loaded), -1);
    }
    // A missing file is reported like a short one, with -1.
    EXPECT_EQ(LoadCorrGraphSettings(nullptr, &saved), -1);
    // Comes last, when all the file objects are gone, as Windows does not normally delete a file
    // that is still open.
    std::filesystem::remove_all(dir);
}

}  // namespace
