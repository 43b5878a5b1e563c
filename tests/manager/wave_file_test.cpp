// WAVE files written from float channels: the header fields, the one shared scale, the rate
// cases, and reading back with an independent reader, the platform's parser and CWaveFile.
#include "manager/wave_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "platform/wave_audio.h"
#include "support/temp_dir.h"
#include "support/wave_bytes.h"

namespace {

// Reads four little-endian bytes. Each goes through uint8_t first, since a negative char would
// otherwise spread its sign over the higher bytes, and the top one is widened to unsigned before
// the shift so that it cannot reach the sign bit of an int.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
unsigned U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
// Reinterprets the 16 bits as signed: 0x8300 is 33536 unsigned and -32000 here.
std::int16_t S16(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(U16(b, at));
}

// The source and target rates go into WriteWave; rate and samples are what the file must then
// show, with samples counted per channel.
struct RateCase {
    int channels, count, source, target;
    std::uint32_t rate, samples;
};

// In the second case 48000 to 24000 halves 1000 samples to 500. Two channels of 2 bytes make 2000
// bytes of data, a file of 2044 bytes and 96000 bytes per second.
TEST(WaveFile, HeaderFieldsForTheRateCases) {
    const RateCase cases[] = {
        {1, 1000, 10000, 48000, 10000, 1000},  // never converted upward
        {2, 1000, 48000, 24000, 24000, 500},
    };
    for (const RateCase& rc : cases) {
        SCOPED_TRACE(rc.source);
        mvxtest::TempDir dir;
        std::vector<float> a(rc.count), b(rc.count);
        for (int i = 0; i < rc.count; ++i) {
            a[i] = static_cast<float>(i % 50) - 25.0f;
            b[i] = static_cast<float>(i % 20);
        }
        // Both pointers are listed in each case, but the channel count passed along says how many
        // of them belong to the wave.
        const float* data[] = {a.data(), b.data()};
        CWaveFile wave;
        ASSERT_EQ(wave.WriteWave(data, rc.channels, rc.count, rc.source, rc.target), 0);
        const std::string path = dir.File("out.wav");
        ASSERT_EQ(wave.Write(path), 0);
        const std::string bytes = mvxtest::ReadBytes(path);
        const std::uint32_t dataSize = rc.samples * rc.channels * 2;
        // The 44 bytes are 12 for the RIFF header, 24 for the fmt chunk and 8 for the head of the
        // data chunk.
        ASSERT_EQ(bytes.size(), 44 + dataSize);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
        EXPECT_EQ(U32(bytes, 4), 36 + dataSize);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(U32(bytes, 16), 16u);
        // Format 1 is plain PCM.
        EXPECT_EQ(U16(bytes, 20), 1u);
        EXPECT_EQ(U16(bytes, 22), static_cast<unsigned>(rc.channels));
        EXPECT_EQ(U32(bytes, 24), rc.rate);
        EXPECT_EQ(U32(bytes, 28), rc.rate * rc.channels * 2);
        EXPECT_EQ(U16(bytes, 32), static_cast<unsigned>(rc.channels * 2));
        EXPECT_EQ(U16(bytes, 34), 16u);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(U32(bytes, 40), dataSize);
    }
}

TEST(WaveFile, SamplesShareOneScaleAndReadBack) {
    mvxtest::TempDir dir;
    // The common range is -1 to 3: -1 maps to -32000, 3 to +32000 and 1 to 0, in both channels.
    const std::vector<float> left = {-1.0f, 1.0f, 3.0f, 0.0f};
    const std::vector<float> right = {0.5f, 2.0f, -1.0f, 1.0f};
    const float* data[] = {left.data(), right.data()};
    CWaveFile wave;
    ASSERT_EQ(wave.WriteWave(data, 2, 4, 8000, 8000), 0);
    const std::string path = dir.File("pair.wav");
    ASSERT_EQ(wave.Write(path), 0);

    const std::string bytes = mvxtest::ReadBytes(path);
    // Samples are interleaved, left then right for each frame. The range of 4 spans 64000 steps,
    // so one unit is 16000: 0.5 becomes 1.5 * 16000 - 32000 = -8000. The cast cuts off the
    // fraction before the offset is subtracted, and the order matters for values between two
    // steps.
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i)
        for (const std::vector<float>* ch : {&left, &right})
            expected.push_back(static_cast<int>((static_cast<double>((*ch)[i]) + 1.0) * 16000.0) - 32000);
    ASSERT_EQ(bytes.size(), 44u + 16u);
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(S16(bytes, 44 + 2 * k), expected[k]) << k;
    EXPECT_EQ(S16(bytes, 44), -32000);
    // Sample 4 is the third left value, 3, and sample 2 below is the second left value, 1.
    EXPECT_EQ(S16(bytes, 44 + 2 * 4), 32000);
    EXPECT_EQ(S16(bytes, 44 + 2 * 2), 0);

    plat::WavePcm pcm;
    ASSERT_EQ(plat::ParseWave(bytes, &pcm), plat::WaveError::kNone);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.samplesPerSec, 8000u);
    EXPECT_EQ(pcm.data, bytes.substr(44));

    CWaveFile again;
    ASSERT_EQ(again.Read(path), 0);
    ASSERT_EQ(again.GetChunks().size(), 2u);
    EXPECT_EQ(std::string(again.GetChunks()[0].id, 4), "fmt ");
    EXPECT_EQ(std::string(again.GetChunks()[1].id, 4), "data");
    // The length is given because samples may contain zero bytes, which would end a C string
    // early.
    EXPECT_EQ(std::string(again.GetChunks()[1].data.get(), 16), bytes.substr(44));
}

// With all samples equal the range is zero and cannot serve as a divisor, so this case needs a
// result of its own: ten samples of 2 bytes, all zero.
TEST(WaveFile, EqualSamplesBecomeSilence) {
    const std::vector<float> flat(10, 2.5f);
    const float* data[] = {flat.data()};
    CWaveFile wave;
    ASSERT_EQ(wave.WriteWave(data, 1, 10, 1000, 1000), 0);
    const RiffChunk& samples = wave.GetChunks()[1];
    ASSERT_EQ(samples.size, 20u);
    for (std::uint32_t i = 0; i < samples.size; ++i) EXPECT_EQ(samples.data[i], 0);
}

TEST(RiffFile, ReadRefusesWhatIsNoRiffOrTooShort) {
    mvxtest::TempDir dir;
    // riff and wave are the results expected from CRiffFile and CWaveFile for the same bytes. They
    // differ only for the foreign form, which is valid RIFF but not a wave.
    struct Case {
        const char* name;
        std::string bytes;
        int riff, wave;
    };
    const std::string good = mvxtest::ProgramWave(1, 1000, 3);
    std::string longChunk = good;
    longChunk[40] = static_cast<char>(0xFF);  // the data chunk claims more bytes than follow
    const Case cases[] = {
        {"good", good, 0, 0},
        {"not riff", "RIFX" + good.substr(4), -1, -1},
        {"other form", mvxtest::Riff(mvxtest::Chunk("abcd", "xy"), "AVI "), 0, -1},
        {"header only", mvxtest::Riff(""), 0, 0},
        {"long chunk", longChunk, -1, -1},
        {"short", "RIFF", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("f.bin");
        ASSERT_TRUE(mvxtest::WriteBytes(path, c.bytes));
        CRiffFile riff;
        EXPECT_EQ(riff.Read(path), c.riff);
        // A refused read must not leave behind chunks it had already taken in.
        if (c.riff != 0) {
            EXPECT_TRUE(riff.GetChunks().empty());
        }
        CWaveFile wave;
        EXPECT_EQ(wave.Read(path), c.wave);
        EXPECT_EQ(wave.GetLastError().code, c.wave == 0 ? 0 : kErrorWaveRead);
        if (c.wave != 0) {
            EXPECT_EQ(wave.GetLastError().detail, path);
        }
    }
    CRiffFile missing;
    EXPECT_EQ(missing.Read(dir.File("none.wav")), -1);
}

TEST(RiffFile, ZeroSizedChunksAreSkippedAndAChunkWithoutDataFailsTheWrite) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("z.wav");
    ASSERT_TRUE(
        mvxtest::WriteBytes(path, mvxtest::Riff(mvxtest::Chunk("LIST", "") + mvxtest::Chunk("data", "ab"))));
    CRiffFile riff;
    ASSERT_EQ(riff.Read(path), 0);
    // The empty LIST chunk is dropped, so data is the first and only entry.
    ASSERT_EQ(riff.GetChunks().size(), 1u);
    EXPECT_EQ(std::string(riff.GetChunks()[0].id, 4), "data");

    RiffChunk empty;
    std::memcpy(empty.id, "junk", 4);
    // Claims four bytes while no data is attached, which Write has to notice.
    empty.size = 4;
    riff.AddChunk(std::move(empty));
    EXPECT_EQ(riff.Write(dir.File("bad.wav")), -1);
    // The failed write must leave no file at all, not even a partial or temporary one.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"z.wav"});
}

TEST(WaveFile, PlayingAMissingFileGivesZero) {
    mvxtest::TempDir dir;
    // Failure is reported as 0 here, unlike Read and Write, where 0 means success and -1 failure.
    EXPECT_EQ(PlayWaveFile(nullptr, dir.File("none.wav")), 0u);
}

}  // namespace
