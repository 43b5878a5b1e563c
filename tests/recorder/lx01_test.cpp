/*
 * Drives CLX01, which produces recorder data by itself: scans from a sine table or a sample file,
 * a built-in header and directory, and playback under commands. Setup fixes the channels and the
 * rate, and the sample and block calls then work from that setup. Commands need more: a loop
 * running on its own thread, attached to a ring buffer and a stop flag, which CommandRig provides.
 * The last tests feed the built-in header to CDoveHeader, both from memory and from the copied
 * file.
 */
#include "recorder/lx01.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/condition/meas_cond.h"
#include "platform/thread.h"
#include "recorder/dove_header.h"
#include "recorder/lx_catalogue.h"
#include "recorder/ring_buffer.h"
#include "support/build_paths.h"
#include "tests/support/temp_dir.h"

namespace {

using mvxtest::ProgramFolder;

// Default channels are inputs whose conversion leaves a number as it is, so a 5 in the sample file
// comes out as count 5.
std::vector<LxScanChannel> Inputs(int n) {
    return std::vector<LxScanChannel>(n);
}

// Returns the scans one after another, each with one word per input channel. GenerateSamples takes
// the size in bytes, hence the factor 2. The words are then viewed as signed: 65535 becomes -1.
std::vector<std::int16_t> Generate(CLX01& lx, int scans) {
    std::vector<std::uint16_t> words(static_cast<std::size_t>(scans * lx.GetInputCount()));
    lx.GenerateSamples(words.data(), static_cast<std::int32_t>(words.size() * 2));
    return std::vector<std::int16_t>(words.begin(), words.end());
}

// The values are 10000 times the sine, truncated: 1 degree gives 174.5 and so 174. Channel 0 moves
// on by 1 degree a scan, channel 1 by 2 and channel 4 by 5. Channel 8 repeats channel 0.
TEST(Lx01, SineTableFirstScans) {
    ProgramFolder folder;
    CLX01 lx;
    ASSERT_EQ(lx.SetupChannels(4, 0, Inputs(9)), 0);
    // No sample file was put in the folder, so there are no rows and the sine table is the source.
    EXPECT_EQ(lx.GetCsvRowCount(), 0u);
    const std::vector<std::int16_t> s = Generate(lx, 3);
    auto at = [&](int scan, int c) { return s[static_cast<std::size_t>(scan * 9 + c)]; };
    const int ch0[] = {0, 174, 348};
    const int ch1[] = {9848, 9781, 9702};  // 100, 102, 104 degrees
    const int ch4[] = {0, 0, 871};         // starts past 360, then 0, 5 degrees
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(i, 0), ch0[i]) << i;
        EXPECT_EQ(at(i, 1), ch1[i]) << i;
        EXPECT_EQ(at(i, 4), ch4[i]) << i;
        EXPECT_EQ(at(i, 8), at(i, 0)) << i;
    }
    EXPECT_EQ(lx.GetPlaybackPosition(), 3);

    // Channel 7 repeats every 45 scans, channel 0 every 360.
    CLX01 again;
    ASSERT_EQ(again.SetupChannels(4, 0, Inputs(8)), 0);
    const std::vector<std::int16_t> long_ = Generate(again, 400);
    // Scan 0 is left out, since channel 4 above shows that a channel may give one extra 0 before
    // its regular steps begin.
    for (int i = 1; i + 45 < 400; ++i)
        ASSERT_EQ(long_[static_cast<std::size_t>(i * 8 + 7)],
                  long_[static_cast<std::size_t>((i + 45) * 8 + 7)])
            << i;
    // With 8 words a scan, index 360 * 8 is channel 0 of scan 360, where a full turn is complete.
    EXPECT_EQ(long_[360 * 8], 0);
    EXPECT_EQ(long_[361 * 8], 174);

    // Reset brings the counters back.
    again.Reset();
    // Reset drops the channel setup too, so setup has to be repeated before samples can be
    // generated.
    EXPECT_EQ(again.GetInputCount(), 0);
    ASSERT_EQ(again.SetupChannels(4, 0, Inputs(8)), 0);
    // Word 8 is channel 0 of scan 1, again the value for 1 degree.
    EXPECT_EQ(Generate(again, 2)[8], 174);
}

TEST(Lx01, SetupCountsInputAndOutputChannels) {
    ProgramFolder folder;
    CLX01 lx;
    std::vector<LxScanChannel> ch(3);
    ch[1].isOutput = true;
    EXPECT_EQ(lx.SetupChannels(4, 0, ch), 0);
    EXPECT_EQ(lx.GetInputCount(), 2);
    EXPECT_EQ(lx.GetOutputCount(), 1);
    std::vector<LxScanChannel> outputsOnly(2);
    for (auto& c : outputsOnly) c.isOutput = true;
    // Without an input channel setup returns 1, be the list all outputs or empty.
    EXPECT_EQ(lx.SetupChannels(4, 0, outputsOnly), 1);
    EXPECT_EQ(lx.SetupChannels(4, 0, {}), 1);
    EXPECT_FALSE(lx.Measurement());
    EXPECT_TRUE(CLX01::IsOutputAmp(kLxAmpDcOut));
    EXPECT_TRUE(CLX01::IsOutputAmp(0x100 | kLxAmpAo100Out));  // the id is the low byte
    EXPECT_FALSE(CLX01::IsOutputAmp(kLxAmpDcIn));
}

TEST(Lx01, SetupFromAnLxCondition) {
    // The folder and its file come first, because setup is what reads the sample file.
    ProgramFolder folder;
    ASSERT_TRUE(folder.PutSampleFile("3,7,9\r\n"));
    // The flags count the other way round: validFlag 1 switches a channel off, while euConvFlag 0
    // and zeroPointFlag 0 switch a correction on.
    LxMeasCond cond;
    cond.DevInfo.sampID = 4;
    ReplaceLxModules(cond, nullptr, 2);
    cond.pModInfo[0].AmpID = kLxAmpDcIn;
    cond.pModInfo[1].AmpID = kLxAmpAo100Out;
    ReplaceLxChannels(cond, nullptr, 5);
    // Channel 1 sits on the output amplifier in slot 1 and channel 2 is switched off below, which
    // leaves channels 0, 3 and 4 as inputs. The fields 3, 7 and 9 go to these three in order; the
    // other two use up no field.
    const int slots[5] = {0, 1, 0, 0, 7};  // slot 7 does not exist: an input
    for (int i = 0; i < 5; ++i) cond.pMchanInfo[i].SlotNum = slots[i];
    cond.pMchanInfo[2].validFlag = 1;  // switched off: no place in the scan
    cond.pMchanInfo[0].euConvFlag = 0;
    cond.pMchanInfo[0].euConvA = 0.5;
    cond.pMchanInfo[0].euConvB = 1.0;
    cond.pMchanInfo[3].zeroPointFlag = 0;
    cond.pMchanInfo[3].zeroPoint = 2.0;
    cond.pMchanInfo[4].euConvA = 100.0;  // conversion off: ignored

    CLX01 lx;
    ASSERT_EQ(lx.SetupMeasurement(cond, nullptr, 0), 0);
    EXPECT_EQ(lx.GetInputCount(), 3);
    EXPECT_EQ(lx.GetOutputCount(), 1);
    const std::vector<std::int16_t> s = Generate(lx, 1);
    EXPECT_EQ(s[0], 4);  // (3 - 1) / 0.5
    EXPECT_EQ(s[1], 5);  // 7 - 2
    EXPECT_EQ(s[2], 9);
    std::int32_t words = 0, pause = 0;
    lx.GetBlockPace(words, pause);
    // A block is a tenth of a second: 24000 / 10 = 2400 scans of 3 words.
    EXPECT_EQ(words, 2400 * 3);  // 24 kHz

    // The output amplifier's channels kept as output-channel records are played out as well;
    // a switched-off one is not.
    ReplaceLxOutputs(cond, nullptr, 3)[1].validFlag = 1;
    ASSERT_EQ(lx.SetupMeasurement(cond, nullptr, 0), 0);
    EXPECT_EQ(lx.GetInputCount(), 3);
    // One output channel from the scan list plus the two output records still switched on.
    EXPECT_EQ(lx.GetOutputCount(), 3);

    // With the three inputs switched off only outputs remain, and setup fails as it does for a
    // list of outputs.
    cond.pMchanInfo[0].validFlag = 1;
    cond.pMchanInfo[3].validFlag = 1;
    cond.pMchanInfo[4].validFlag = 1;
    EXPECT_EQ(lx.SetupMeasurement(cond), 1);
}

TEST(Lx01, SampleFileGivesConvertedCountsAndReplays) {
    ProgramFolder folder;
    ASSERT_TRUE(folder.PutSampleFile(mvxtest::ReadBytes(mvxtest::FixturePath("recorder/dummy.csv"))));
    std::vector<LxScanChannel> ch(2);
    // For this channel a field of 3 gives ((3 - 1) / 2 - 0.5 - 0.25) / 0.125 = 2, so inputConvA is
    // the factor and inputConvB the offset.
    ch[0].euFactor = 2.0;
    ch[0].euOffset = 1.0;
    ch[0].zeroPoint = 0.5;
    ch[0].inputConvB = 0.25;
    ch[0].inputConvA = 0.125;
    CLX01 lx;
    ASSERT_EQ(lx.SetupChannels(4, 0, ch), 0);
    ASSERT_EQ(lx.GetCsvRowCount(), 6u);
    const std::vector<std::int16_t> s = Generate(lx, 8);
    // count = ((value - euOffset) / euFactor - zero - inputOffset) / inputFactor, truncated,
    // saturating at the 16-bit limits.
    const int expected[8][2] = {{2, 1},  {394, -1},       {-406, 0}, {-10, 5},
                                {-6, 0}, {32767, -32768}, {2, 1},    {394, -1}};
    // The file has 6 rows, so scans 6 and 7 are rows 0 and 1 again.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s[static_cast<std::size_t>(2 * i)], expected[i][0]) << i;
        EXPECT_EQ(s[static_cast<std::size_t>(2 * i + 1)], expected[i][1]) << i;
    }
    EXPECT_EQ(lx.GetPlaybackPosition(), 0);  // the file source does not advance playback
}

TEST(Lx01, SampleFileEdgeCases) {
    ProgramFolder folder;
    // An empty file selects the sine table.
    ASSERT_TRUE(folder.PutSampleFile(""));
    CLX01 lx;
    ASSERT_EQ(lx.SetupChannels(4, 0, Inputs(1)), 0);
    EXPECT_EQ(lx.GetCsvRowCount(), 0u);
    EXPECT_EQ(Generate(lx, 2)[1], 174);

    // A line longer than 1022 characters goes on as the next line; a "," that is the second
    // byte of a double-byte character does not split ("ｱ" is one byte, "表" holds 0x5C).
    std::string longLine = "5,6";
    // Blanks fill the line to exactly 1022 characters, so "8,9" begins the part that is carried
    // over and becomes row 1. The blanks after the 6 do not disturb the number.
    longLine.resize(1022, ' ');
    longLine += "8,9";
    // The "3" is a literal of its own, because a hexadecimal escape takes every hex digit that
    // follows and would swallow it.
    ASSERT_TRUE(folder.PutSampleFile(longLine + "\r\n" + "7,\x81\x2C" + "3\r\n"));
    ASSERT_EQ(lx.SetupChannels(4, 0, Inputs(2)), 0);
    ASSERT_EQ(lx.GetCsvRowCount(), 3u);
    const std::vector<std::int16_t> s = Generate(lx, 3);
    EXPECT_EQ(s[0], 5);
    EXPECT_EQ(s[1], 6);
    EXPECT_EQ(s[2], 8);
    EXPECT_EQ(s[3], 9);
    EXPECT_EQ(s[4], 7);
    EXPECT_EQ(s[5], 0);  // "\x81\x2C3" is one field that holds no number
}

TEST(Lx01, BlockSizeAndPace) {
    CLX01 lx;
    ASSERT_EQ(lx.SetupChannels(4, 0, Inputs(8)), 0);  // 24 kHz
    std::int32_t words = 0, pause = 0;
    lx.GetBlockPace(words, pause);
    EXPECT_EQ(words, 2400 * 8);
    EXPECT_EQ(pause, 100);

    // Slow series at 10 Hz or below: one scan per block, one sample period of pause.
    int slowCode = -1;
    // Keeps the last matching code, as a later match overwrites an earlier one. Rates below 1 Hz
    // are left out, since the expected pause divides by the rate cut to a whole number.
    for (int code = 34; code <= 48; ++code)
        if (LxSamplingRate(code, 4) <= 10.0 && LxSamplingRate(code, 4) >= 1.0) slowCode = code;
    ASSERT_GE(slowCode, 0);
    ASSERT_EQ(lx.SetupChannels(slowCode, 4, Inputs(3)), 0);
    lx.GetBlockPace(words, pause);
    // At 10 Hz or below a tenth of a second holds one scan at most, so the block is one scan of 3
    // channels.
    EXPECT_EQ(words, 3);
    EXPECT_EQ(pause, static_cast<int>(1000.0 / static_cast<int>(LxSamplingRate(slowCode, 4))));

    // A tenth of a second that is not a whole number of scans is raised to one.
    ASSERT_EQ(lx.SetupChannels(0, 1, Inputs(3)), 0);  // 1000 Hz of the 100k-1kHz series
    // Code 0 does not belong to series 1, so the first rate of that series applies: 1000 Hz gives
    // 100 scans of 3 words.
    lx.GetBlockPace(words, pause);
    EXPECT_EQ(words, 300);
    EXPECT_EQ(pause, 100);
}

TEST(Lx01, HeaderDirectoryAndCopy) {
    CLX01 lx;
    // The size includes the closing null: 930 characters of text and one byte more.
    ASSERT_EQ(lx.GetHeaderSize(), 931);
    // Filled with 'x' so that the null found at the end must have been written by GetHeader.
    std::vector<char> header(931, 'x');
    ASSERT_EQ(lx.GetHeader(header.data(), lx.GetHeaderSize()), 0);
    EXPECT_EQ(header[930], '\0');
    const std::string text(header.data());
    EXPECT_EQ(text.size(), 930u);
    EXPECT_EQ(text.rfind("DATASET LX000001\r\nVERSION 1\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nMARK 48000,96000 \r\nID_END\r\nLX10_VERSION"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 18), "MEMO <DE-10>\r\n  \r\n");

    const std::uint8_t* entries = nullptr;
    std::uint16_t count = 0;
    EXPECT_EQ(lx.GetDirectory(1, &entries, &count), 1);
    // Each entry takes 32 bytes, so the second starts at offset 32. Names are 8 characters padded
    // with blanks, and numbers are stored low byte first.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(entries[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries + 2), 8), "DIR     ");
    EXPECT_EQ(entries[32], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries + 34), 8), "TEST    ");
    EXPECT_EQ(entries[32 + 12] | (entries[32 + 13] << 8), 2001);
    EXPECT_EQ(entries[32 + 14], 1);
    EXPECT_EQ(entries[32 + 20] | (entries[32 + 21] << 8) | (entries[32 + 22] << 16), 240000);
    lx.FreeDirectory();
    EXPECT_EQ(lx.GetFileReferenceCount(), 0);
    EXPECT_EQ(lx.GetDirectory(7, nullptr, nullptr), 1);  // built without out pointers
    ASSERT_EQ(lx.GetFileReferenceCount(), 1);
    const std::uint8_t* ref = lx.GetFileReferences();
    // The first byte repeats the number given to GetDirectory, and both names follow with their
    // padding.
    EXPECT_EQ(ref[0], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ref + 1), 16), "DIR     TEST    ");
    EXPECT_EQ(ref[20], 1);

    mvxtest::TempDir dir;
    // CopyFile returns 1 for success and 0 for failure, unlike setup, where 0 is success. The
    // folder text must end in a separator, and the blanks of the target name stay in the file
    // name.
    EXPECT_EQ(lx.CopyFile(1, "DIR", "TEST", 255, (dir.path() + "\\").c_str(), "TEST    ", 0, 0), 1);
    const std::string copied = mvxtest::ReadBytes(dir.File("TEST    .hdr"));
    // The carriage returns are gone: 930 - 891 = 39 characters fewer than the header in memory.
    EXPECT_EQ(copied.size(), 891u);
    EXPECT_EQ(copied.find('\r'), std::string::npos);
    EXPECT_EQ(copied.rfind("DATASET LX000001\nVERSION 1\n", 0), 0u);
    // A folder that does not exist is reported, not taken as success.
    EXPECT_EQ(lx.CopyFile(1, "DIR", "TEST", 255, (dir.path() + "/missing/").c_str(), "TEST", 0, 0), 0);
    // On a full disk the copy fails and the earlier header stays whole.
    {
        // The disk counts as full only within this block, so the reads and copies after it work
        // normally.
        mvxtest::FullDisk full;
        EXPECT_EQ(lx.CopyFile(1, "DIR", "TEST", 255, (dir.path() + "/").c_str(), "TEST    ", 0, 0), 0);
    }
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("TEST    .hdr")), copied);
    // A copy onto the recorder's media writes nothing on the PC, whatever folder it names.
    EXPECT_EQ(lx.CopyFile(0, "        ", "TEST    ", 1, (dir.path() + "/").c_str(), "TEST    ", 1, 0), 1);
    EXPECT_EQ(lx.CopyFile(0, "        ", "TEST    ", 1, (dir.path() + "/MEDIA").c_str(), "X", 1, 0), 1);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"TEST    .hdr"});

    std::uint8_t teds[32];
    // Preset to 0xFF so that the zeros below prove the buffer was written.
    std::memset(teds, 0xFF, sizeof teds);
    EXPECT_EQ(lx.ReadTeds(teds, 0, 0, 0), 1);
    for (std::uint8_t b : teds) EXPECT_EQ(b, 0);
}

// Nothing serves the commands here, so each is refused with -1 and the state stays 0.
TEST(Lx01, CommandsFailWithoutTheCommandLoop) {
    CLX01 lx;
    std::uint32_t block[9] = {};
    EXPECT_EQ(lx.SendStart(block), -1);
    EXPECT_EQ(lx.SendTrigger(), -1);
    EXPECT_EQ(lx.SendStop(), -1);
    EXPECT_EQ(lx.GetState(), 0);
}

// Runs the command loop on a worker thread. CLX01 gets pointers to the ring and the stop flag, so
// both have to outlive the thread.
struct CommandRig {
    CommandRig() {
        ring.Init(&entry, 1, 10);
        lx.Attach(&ring, &stop);
    }
    // The order matters: the flag asks the loop to end, the join waits until it has, and only then
    // is the ring taken down that the loop writes to.
    ~CommandRig() {
        stop = 1;
        thread.Join(plat::kInfinite);
        ring.Term();
    }
    // Turns the loop's result into an exit code: 0 when MeasurementByCommand returned true.
    static std::uint32_t Run(void* p) { return static_cast<CLX01*>(p)->MeasurementByCommand() ? 0 : 1; }
    bool Start() {
        if (!thread.Create(&Run, &lx, false)) return false;
        // Waits up to 200 times 5 ms, about a second, because commands sent before the loop runs
        // would fail.
        for (int i = 0; i < 200 && !lx.IsCommandLoopRunning(); ++i) plat::Sleep(5);
        return lx.IsCommandLoopRunning();
    }
    RingModuleEntry entry = [] {
        RingModuleEntry e;
        e.channelCount = 1;
        e.channelEnabled[0] = 1;
        e.rateMilliHz = 96000 * 1000;
        return e;
    }();
    CRingBuffer ring;
    // Atomic, as the test's thread sets it while the loop's thread is running.
    std::atomic<std::int32_t> stop{0};
    CLX01 lx;
    plat::WorkerThread thread;
};

TEST(Lx01, PlaybackCommands) {
    CommandRig rig;
    std::vector<LxScanChannel> ch(2);
    // One input and one output channel, since the loop is used for playing out while recording.
    ch[1].isOutput = true;
    ASSERT_EQ(rig.lx.SetupChannels(6, 0, ch), 0);  // 96 kHz: 9600 scans a block
    ASSERT_TRUE(rig.Start());

    std::uint32_t block[9] = {};
    // The low half selects the kind of start and the high half carries the event number. Event 2
    // is at scan 48000, the first number on the "MARK" line of the built-in header.
    block[5] = 4u | (2u << 16);  // play from event 2
    ASSERT_EQ(rig.lx.SendStart(block), 0);
    EXPECT_EQ(rig.lx.GetState(), CLX01::kStateArmed);
    EXPECT_EQ(rig.lx.GetPlaybackPosition(), 48000);
    ASSERT_EQ(rig.lx.SendTrigger(), 0);
    EXPECT_EQ(rig.lx.GetState(), CLX01::kStateRunning);
    ASSERT_EQ(rig.lx.SendTriggerEnd(), 0);
    EXPECT_EQ(rig.lx.GetState(), CLX01::kStateArmed);
    ASSERT_EQ(rig.lx.SendStop(), 0);
    EXPECT_EQ(rig.lx.GetState(), CLX01::kStateStopped);
    EXPECT_EQ(rig.lx.SendStop(), 0);  // already stopped: at once

    // Play from a time two blocks before the end stops by itself.
    block[5] = 5u;
    block[6] = 240000u - 2 * 9600u;
    ASSERT_EQ(rig.lx.SendStart(block), 0);
    EXPECT_EQ(rig.lx.GetPlaybackPosition(), 240000 - 2 * 9600);
    // Taken before the trigger, because frames of the first playback may already have been
    // counted.
    const std::int32_t before = rig.ring.GetFrameCount();
    ASSERT_EQ(rig.lx.SendTrigger(), 0);
    // Two blocks last about 200 ms at 96 kHz; the wait allows 2 seconds.
    for (int i = 0; i < 100 && rig.lx.GetState() != CLX01::kStateStopped; ++i) plat::Sleep(20);
    EXPECT_EQ(rig.lx.GetState(), CLX01::kStateStopped);
    EXPECT_EQ(rig.lx.GetPlaybackPosition(), 240000);
    EXPECT_EQ(rig.ring.GetFrameCount() - before, 2 * 9600);

    rig.stop = 1;
    ASSERT_TRUE(rig.thread.Join(2000));
    EXPECT_EQ(rig.thread.GetExitCode(), 0u);
    EXPECT_EQ(rig.lx.SendTrigger(), -1);  // the loop has ended
}

TEST(Lx01, CommandLoopNeedsInputAndOutput) {
    CLX01 lx;
    ASSERT_EQ(lx.SetupChannels(4, 0, Inputs(2)), 0);
    // Called on the test's own thread, so it has to return false at once instead of waiting for
    // commands.
    EXPECT_FALSE(lx.MeasurementByCommand());
}

}  // namespace

namespace {

// Shared by the header from memory and the one from the copied file. A failed ASSERT leaves only
// this function, not the calling test, and it guards front() and back() against an empty list.
void ExpectBuiltInEntries(const CDoveHeader& h) {
    const auto& e = h.GetEntries();
    ASSERT_EQ(e.size(), 35u);
    EXPECT_EQ(e.front().key, "DATASET");
    EXPECT_EQ(e.back().key, "ID_END");
    std::string v;
    EXPECT_EQ(h.GetValue(v, "RATE", 0), 0);
    EXPECT_EQ(v, "24000");
    EXPECT_EQ(h.GetValue(v, "TIME", 0), 0);  // the first of the two TIME lines
    EXPECT_EQ(v, "00:00:00.00");
    EXPECT_EQ(h.GetValue(v, "SLOT1_AMP", 0), 0);
    EXPECT_EQ(v, "AD_AMP");
    EXPECT_EQ(h.GetValue(v, "SLOT2_AMP", 1), 0);
    EXPECT_EQ(v, "8");
    EXPECT_EQ(h.GetValue(v, "NUM_SERIES", 0), 0);
    EXPECT_EQ(v, "8");
    EXPECT_EQ(h.GetValue(v, "CH8_8", 1), 0);
    EXPECT_EQ(v, "RANGE=5V");
    EXPECT_EQ(h.GetValue(v, "MARK", 1), 0);
    // Only the number is compared, because the line ends in a blank that stays part of the value.
    EXPECT_EQ(v.substr(0, 5), "96000");
    EXPECT_EQ(h.GetValue(v, "DEVICE", 0), 0);
    EXPECT_EQ(v, "DE-10");
    // Lines after ID_END are not read.
    v = "kept";
    EXPECT_EQ(h.GetValue(v, "LX10_VERSION", 0), -1);
    EXPECT_EQ(v, "kept");
}

TEST(Lx01, BuiltInHeaderParsesUpToIdEnd) {
    CLX01 lx;
    std::vector<char> header(static_cast<std::size_t>(lx.GetHeaderSize()));
    lx.GetHeader(header.data(), lx.GetHeaderSize());
    CDoveHeader parsed;
    // The view ends at the closing null, so that byte is not parsed.
    ASSERT_EQ(parsed.ParseText(std::string_view(header.data()), 0), 0);
    ExpectBuiltInEntries(parsed);

    // The copy to the PC reads back the same.
    mvxtest::TempDir dir;
    ASSERT_EQ(lx.CopyFile(1, "DIR", "TEST", 255, (dir.path() + "/").c_str(), "TEST    ", 0, 0), 1);
    CDoveHeader loaded;
    // The copy ends its lines with a line feed alone, which LoadFile accepts as well as the pair.
    ASSERT_EQ(loaded.LoadFile(dir.File("TEST    .hdr")), 0);
    ExpectBuiltInEntries(loaded);
}

}  // namespace
