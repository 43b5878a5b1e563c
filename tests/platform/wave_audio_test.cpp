/*
 * Feeds wave files built in memory to the parser, reads the parsed samples back through the feed,
 * and opens files on disk where no audio service runs. Parsing comes first everywhere: the feed
 * works on its result, and opening reports a bad file before a missing device.
 */
#include "platform/wave_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wave_bytes.h"

namespace {

using mvxtest::Chunk;
using mvxtest::Le;
using mvxtest::ProgramWave;
using mvxtest::Riff;

TEST(WaveAudioTest, ParsesTheProgramsOwnLayout) {
    plat::WavePcm pcm;
    ASSERT_EQ(plat::ParseWave(ProgramWave(2, 24000, 500), &pcm), plat::WaveError::kNone);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.samplesPerSec, 24000u);
    EXPECT_EQ(pcm.bitsPerSample, 16);
    EXPECT_EQ(pcm.blockAlign, 4);
    // 500 frames of two 16-bit channels take 500 * 4 = 2000 bytes. At 24000 frames a second they
    // last 20.83 ms, which is cut to 20, not rounded.
    EXPECT_EQ(pcm.data.size(), 2000u);
    EXPECT_EQ(pcm.FrameCount(), 500u);
    EXPECT_EQ(pcm.DurationMs(), 20u);
    // Bytes 2 and 3 hold the second channel's sample of the first frame, as channels are
    // interleaved.
    EXPECT_EQ(pcm.data.substr(2, 2), Le(37, 2));
}

TEST(WaveAudioTest, SkipsOtherChunksWithTheirPadByteAndDropsAPartialFrame) {
    // An odd-sized chunk before "fmt ", a chunk between, and a data chunk of 2.5 stereo frames.
    const std::string wave =
        Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Chunk("fmt ", mvxtest::WaveFormat(1, 2, 8000, 8)) +
             Chunk("fact", "wxyz") + Chunk("data", "12345"));
    plat::WavePcm pcm;
    ASSERT_EQ(plat::ParseWave(wave, &pcm), plat::WaveError::kNone);
    EXPECT_EQ(pcm.bitsPerSample, 8);
    // A frame is two 8-bit samples, so of the 5 bytes only 4 make whole frames and the "5" is
    // dropped.
    EXPECT_EQ(pcm.data, "1234");
}

TEST(WaveAudioTest, RefusesWhatItCannotPlay) {
    const std::string fmt = Chunk("fmt ", mvxtest::WaveFormat(1, 1, 8000, 16));
    const std::string data = Chunk("data", "abcd");
    std::string longData = Chunk("data", "abcd");
    // The size follows the four-character tag in little-endian order, so index 4 is its lowest
    // byte.
    longData[4] = 9;  // says 9 bytes where 4 are
    struct Case {
        const char* what;
        std::string bytes;
        plat::WaveError expected;
    };
    // Each case departs from a playable file in one respect, so the expected error has one cause.
    // Damaged structure gives kNotWave, a readable format outside the supported set kUnsupported,
    // and a chunk reaching past the end kTruncated. The wrong block size states 2 bytes where two
    // 16-bit channels need 4. The huge chunk size would wrap a 32-bit offset and could then pass a
    // plain bounds check.
    const std::vector<Case> cases = {
        {"empty", "", plat::WaveError::kNotWave},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), plat::WaveError::kNotWave},
        {"another form", Riff(fmt + data, "AVI "), plat::WaveError::kNotWave},
        {"no format", Riff(data), plat::WaveError::kNotWave},
        {"no data", Riff(fmt), plat::WaveError::kNotWave},
        {"short format", Riff(Chunk("fmt ", mvxtest::WaveFormat(1, 1, 8000, 16).substr(0, 14)) + data),
         plat::WaveError::kNotWave},
        {"not PCM", Riff(Chunk("fmt ", mvxtest::WaveFormat(3, 1, 8000, 32)) + data),
         plat::WaveError::kUnsupported},
        {"24-bit", Riff(Chunk("fmt ", mvxtest::WaveFormat(1, 1, 8000, 24)) + data),
         plat::WaveError::kUnsupported},
        {"no channels", Riff(Chunk("fmt ", mvxtest::WaveFormat(1, 0, 8000, 16)) + data),
         plat::WaveError::kUnsupported},
        {"three channels", Riff(Chunk("fmt ", mvxtest::WaveFormat(1, 3, 8000, 16)) + data),
         plat::WaveError::kUnsupported},
        {"rate 0", Riff(Chunk("fmt ", mvxtest::WaveFormat(1, 1, 0, 16)) + data),
         plat::WaveError::kUnsupported},
        {"wrong block size", Riff(Chunk("fmt ", mvxtest::WaveFormat(1, 2, 8000, 16, 2)) + data),
         plat::WaveError::kUnsupported},
        {"data past the end", Riff(fmt + longData), plat::WaveError::kTruncated},
        {"huge chunk size", Riff(fmt + "data" + Le(0xFFFFFFF0u, 4) + "abcd"), plat::WaveError::kTruncated},
    };
    for (const Case& c : cases) {
        plat::WavePcm pcm;
        // A marker that must survive the call: a refused file leaves the caller's structure as it
        // was.
        pcm.channels = 7;
        EXPECT_EQ(plat::ParseWave(c.bytes, &pcm), c.expected) << c.what;
        EXPECT_EQ(pcm.channels, 7) << c.what << ": changed on failure";
    }
}

TEST(WaveAudioTest, FeedHandsOutWholeFramesInOrder) {
    plat::WavePcm pcm;
    ASSERT_EQ(plat::ParseWave(ProgramWave(2, 8000, 10), &pcm), plat::WaveError::kNone);
    plat::WavePcmFeed feed(&pcm);
    std::string got;
    char buffer[64];
    // Requests that are not whole frames get the frames that fit; one below a frame gets none.
    EXPECT_EQ(feed.Read(buffer, 3), 0u);
    // The 10 frames are 40 bytes at 4 bytes each. Asking for 7, 13, 64 and 64 yields 4, 12, 24 and
    // 0, so the last request also covers reading at the end.
    for (std::size_t ask : {7u, 13u, 64u, 64u}) {
        const std::size_t n = feed.Read(buffer, ask);
        EXPECT_EQ(n % 4, 0u);
        got.append(buffer, n);
    }
    EXPECT_EQ(got, pcm.data);
    EXPECT_TRUE(feed.AtEnd());
    EXPECT_EQ(feed.Read(buffer, 64), 0u);
    feed.Rewind();
    EXPECT_EQ(feed.Remaining(), 40u);
}

// Without the GUI's service there is no audio output; the file is checked all the same.
TEST(WaveAudioTest, OpenChecksTheFileAndFailsWithoutAService) {
    mvxtest::TempDir dir;
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("text.wav"), "RIFF but not a wave"));
    plat::WaveError error = plat::WaveError::kNone;
    EXPECT_EQ(plat::OpenWaveAudio(dir.File("missing.wav"), &error), 0u);
    EXPECT_EQ(error, plat::WaveError::kCannotRead);
    EXPECT_EQ(plat::OpenWaveAudio(dir.File("text.wav"), &error), 0u);
    EXPECT_EQ(error, plat::WaveError::kNotWave);
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("good.wav"), ProgramWave(1, 8000, 80)));
    // A valid file passes reading and parsing and fails only at the device, so the handle is still
    // 0 and the error alone tells the cases apart.
    EXPECT_EQ(plat::OpenWaveAudio(dir.File("good.wav"), &error), 0u);
    EXPECT_EQ(error, plat::WaveError::kNoDevice);
    DWORD position = 0;
    EXPECT_EQ(plat::PlayWaveAudio(0, nullptr), plat::WaveError::kUnknownDevice);
    // Every open above returned 0, so 12345 was never handed out as a handle.
    EXPECT_EQ(plat::GetWaveAudioPosition(12345, &position), plat::WaveError::kUnknownDevice);
    EXPECT_EQ(plat::CloseWaveAudio(12345), plat::WaveError::kUnknownDevice);
}

}  // namespace
