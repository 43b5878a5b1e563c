/*
 * Simulates a recorder: it turns a test condition into a scan layout, makes blocks of 16-bit
 * samples and hands them to a ring buffer under a named mutex. Setup stores the input count, clock
 * series and rate code; both loops size their blocks from these, so setup must come first. Samples
 * come from file rows converted back to counts, or from a sine table when there are no rows. In
 * the command-driven loop a sender stores a command word, the loop sets the state byte and then
 * clears the word, and the sender takes that as the answer.
 */
#include "recorder/lx01.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/condition/amp_ids.h"
#include "data/condition/meas_cond.h"
#include "data/files/record_stream.h"
#include "data/util/number_text.h"
#include "data/util/text_scan.h"
#include "platform/file.h"
#include "platform/system_info.h"
#include "platform/thread.h"
#include "recorder/lx_catalogue.h"
#include "recorder/ring_buffer.h"

namespace {

constexpr const char* kRingMutexName = "RingAccessMutext";
constexpr std::uint32_t kRingWaitMs = 10;
constexpr std::int32_t kPauseStepMs = 50;
constexpr std::uint32_t kCommandPollMs = 100;
// A sample-file line longer than this goes on as the next line.
constexpr std::size_t kMaxCsvLine = 1022;

constexpr const char* kHeaderLines[] = {
    "DATASET LX000001",
    "VERSION 1",
    "SERIES CH1_,CH2_,CH3_,CH4_,CH5_,CH6_,CH7_,CH8_ ",
    "DATE 01-01-2001",
    "TIME 00:00:00.00",
    "RATE 24000",
    "VERT_UNITS V,V,V,V,V,V,V,V ",
    "HORZ_UNITS Sec",
    "COMMENT <DE-10>",
    "NUM_SERIES 8",
    "STORAGE_MODE INTERLACED",
    "FILE_TYPE INTEGER",
    "SLOPE 0.0002000,0.0002000,0.0002000,0.0002000,0.0002000,0.0002000,0.0002000,0.0002000 ",
    "X_OFFSET 0",
    "Y_OFFSET 0,0,0,0,0,0,0,0 ",
    "NUM_SAMPS 240000",
    "DATA",
    "DEVICE DE-10",
    "SLOT1_AMP AD_AMP,8,V02.01  ,V30.18  ",
    "SLOT2_AMP DA_AMP,8,V02.05  ,",
    "CH1_1 ,RANGE=5V,FILTER=ON",
    "CH2_2 ,RANGE=5V,FILTER=ON",
    "CH3_3 ,RANGE=5V,FILTER=ON",
    "CH4_4 ,RANGE=5V,FILTER=ON",
    "CH5_5 ,RANGE=5V,FILTER=ON",
    "CH6_6 ,RANGE=5V,FILTER=ON",
    "CH7_7 ,RANGE=5V,FILTER=ON",
    "CH8_8 ,RANGE=5V,FILTER=ON",
    "ID_NO 1",
    "TIME 20010101000000,20010101000010",
    "REC_MODE MEMORY ",
    "START_TRIGGER COMMAND  ",
    "STOP_CONDITION COMMAND  ",
    "MARK 48000,96000 ",
    "ID_END",
    "LX10_VERSION V00.07  ,V00.06  ,11.01   ,288049",
    "MEMO_LENGTH 7,0,0,0,0,0,0,0",
    "MEMO <DE-10>",
    "  ",
};

// Each line, the last included, gets the given line end: GetHeader serves the CR LF form, CopyFile
// writes the LF form.
std::string HeaderText(const char* lineEnd) {
    std::string text;
    for (const char* line : kHeaderLines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

const std::string& BuiltInHeader() {
    static const std::string header = HeaderText("\r\n");
    return header;
}

// A physical value as the channel's raw count, saturating at the 16-bit limits.
std::int16_t ValueToCount(double value, const LxScanChannel& ch) {
    // Undoes the scaling from count to physical value, outermost step first. With euOffset 1,
    // euFactor 2, inputConvA 0.5 and the rest 0, a value of 4.5 gives 3.5 / 2 / 0.5 = 3.5, which
    // is cut towards zero to 3.
    const double raw =
        std::trunc(((value - ch.euOffset) / ch.euFactor - ch.zeroPoint - ch.inputConvB) / ch.inputConvA);
    // NaN passes through clamp unchanged and its cast to an integer is undefined, so it is caught
    // first. An infinite result needs no such test: it ends at a 16-bit limit.
    if (std::isnan(raw)) return 0;
    return static_cast<std::int16_t>(std::clamp(raw, -32768.0, 32767.0));
}

// The fields of one sample-file line: empty fields count, a trailing empty one does not, and a
// "," inside a double-byte character does not split.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    // For "1,,3," the loop yields "1", "" and "3"; an empty line yields no field. The views point
    // into the caller's line and must not outlive it.
    while (from < line.size()) {
        const std::size_t comma = FindFirstCharOf(line, ",", from);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(from));
            break;
        }
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    return fields;
}

void PutName8(std::uint8_t* at, const char* name) {
    std::memset(at, ' ', 8);
    std::memcpy(at, name, std::min<std::size_t>(std::strlen(name), 8));
}

// Writes the low byte first whatever the host's byte order: 2001 (0x07D1) becomes D1 07.
void PutLe16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutLe32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

CLX01::CLX01() {
    // Staggers the channels' starting points in the sine table. Values of 400 and above lie
    // outside its 360 entries; GenerateSamples reads entry 0 for them and sets them to 0 after the
    // first scan.
    for (int k = 0; k < 8; ++k) phase_[k] = 100 * k;
}

CLX01::~CLX01() {
    if (ringMutex_ != nullptr) plat::CloseMutex(ringMutex_);
}

void CLX01::Attach(CRingBuffer* ring, const std::atomic<std::int32_t>* stopFlag) {
    ring_ = ring;
    stopFlag_ = stopFlag;
}

bool CLX01::IsOutputAmp(std::int32_t ampId) {
    const std::int32_t id = ampId & 0xFF;
    return id == kLxAmpDcOut || id == kLxAmpAo100Out;
}

bool CLX01::Reset(std::int32_t) {
    inputCount_ = 0;
    outputCount_ = 0;
    for (int k = 0; k < 8; ++k) phase_[k] = 100 * k;
    return true;
}

std::int32_t CLX01::SetupMeasurement(const LxMeasCond& cond, const void*, std::int32_t) {
    std::vector<LxScanChannel> channels;
    for (std::int32_t i = 0; i < cond.numOfMchannel && cond.pMchanInfo != nullptr; ++i) {
        const LxChanInfo& ch = cond.pMchanInfo[i];
        if (ch.validFlag != 0) continue;
        LxScanChannel s;
        // A slot outside the module list, or a missing list, leaves the channel an input, since
        // isOutput starts false.
        const std::int32_t slot = ch.SlotNum;
        if (cond.pModInfo != nullptr && slot >= 0 && slot < cond.numOfModule)
            s.isOutput = IsOutputAmp(cond.pModInfo[slot].AmpID);
        s.inputConvA = ch.inputConvA;
        s.inputConvB = ch.inputConvB;
        if (ch.euConvFlag == 0) {
            s.euFactor = ch.euConvA;
            s.euOffset = ch.euConvB;
        }
        if (ch.zeroPointFlag == 0) s.zeroPoint = ch.zeroPoint;
        channels.push_back(s);
    }
    // The output amplifier's channels are kept as output-channel records: they are what a
    // playback drives.
    for (std::int32_t i = 0; i < cond.numOfOchannel && cond.pOchanInfo != nullptr; ++i) {
        if (cond.pOchanInfo[i].validFlag != 0) continue;
        LxScanChannel s;
        s.isOutput = true;
        channels.push_back(s);
    }
    return SetupChannels(cond.DevInfo.sampID, cond.DevInfo.baseSampID, channels);
}

bool CLX01::SetModuleInfo(const LxMeasCond& cond) {
    return SetModuleSettings(cond.DevInfo.sampID);
}

bool CLX01::SetModuleSettings(std::int32_t sampID) {
    std::memset(moduleSettings_, 0, sizeof moduleSettings_);
    // GetBlockPace reads this byte back as the rate code. Eight bits hold every code in the
    // catalogue's rate tables, the highest being 86.
    moduleSettings_[1] = static_cast<std::uint8_t>(sampID);
    return true;
}

std::int32_t CLX01::SetupChannels(std::int32_t sampID, std::int32_t baseSampID,
                                  const std::vector<LxScanChannel>& channels) {
    inputCount_ = 0;
    outputCount_ = 0;
    // The rate code alone is ambiguous, as code 48 exists in series 1 and in series 4, so the
    // series is kept beside it.
    clockSeries_ = baseSampID;
    std::vector<LxScanChannel> inputs;
    for (const LxScanChannel& ch : channels) {
        if (ch.isOutput) {
            ++outputCount_;
        } else {
            ++inputCount_;
            // Inputs are collected without the outputs between them, so field c of a sample line
            // belongs to input c, not to channel c of the condition.
            inputs.push_back(ch);
        }
    }
    SetModuleSettings(sampID);
    if (inputCount_ == 0) return 1;

    rows_.clear();
    rowCursors_.assign(static_cast<std::size_t>(inputCount_), 0);

    plat::File file;
    if (file.Open(plat::GetSettingsFolder() + kSampleFileName, "r")) {
        std::string line;
        while (file.ReadLine(line)) {
            // An over-long line is read in pieces, each piece a scan of its own.
            std::size_t at = 0;
            // Runs once even for an empty line, which becomes a scan of zeros. A line of 2000
            // characters becomes pieces of 1022 and 978, cut by length and not at a comma.
            do {
                const std::string_view piece =
                    std::string_view(line).substr(at, std::min(kMaxCsvLine, line.size() - at));
                at += piece.size();
                std::vector<std::int16_t> row(static_cast<std::size_t>(inputCount_), 0);
                const std::vector<std::string_view> fields = SplitFields(piece);
                // Each row is exactly one word per input wide, which GenerateSamples relies on
                // when it indexes rows. Surplus fields are dropped and missing ones stay at count
                // 0.
                const std::size_t n = std::min(fields.size(), row.size());
                for (std::size_t c = 0; c < n; ++c) {
                    // strtod needs a terminating zero, which a view into the line does not have.
                    // Text that is no number reads as physical 0.0 and is still converted, so its
                    // count can be nonzero.
                    const std::string field(fields[c]);
                    row[c] = ValueToCount(std::strtod(field.c_str(), nullptr), inputs[c]);
                }
                rows_.push_back(std::move(row));
            } while (at < line.size());
        }
        file.Close();
    }
    if (rows_.empty()) FillSineTable();
    return 0;
}

// Holds one sine period in steps of a degree with an amplitude of 10000 counts, fractions cut off:
// entry 1 is 174, entry 90 is 10000 and entry 270 is -10000.
void CLX01::FillSineTable() {
    for (int i = 0; i < 360; ++i)
        sineTable_[i] = static_cast<std::int16_t>(std::trunc(std::sin(i * 0.017453292519943295) * 10000.0));
}

void CLX01::GenerateSamples(std::uint16_t* buffer, std::int32_t bytes) {
    if (inputCount_ <= 0 || bytes <= 0) return;
    // Only whole scans are written; leftover words at the end of the buffer stay untouched.
    // GetBlockPace rounds to whole scans, so the loops leave none.
    const std::int32_t scans = (bytes / 2) / inputCount_;
    std::uint16_t* out = buffer;
    if (!rows_.empty()) {
        const std::int32_t rowCount = static_cast<std::int32_t>(rows_.size());
        for (std::int32_t s = 0; s < scans; ++s) {
            for (std::int32_t c = 0; c < inputCount_; ++c) {
                std::int32_t& cursor = rowCursors_[static_cast<std::size_t>(c)];
                *out++ = static_cast<std::uint16_t>(
                    rows_[static_cast<std::size_t>(cursor)][static_cast<std::size_t>(c)]);
                if (++cursor >= rowCount) cursor = 0;
            }
        }
        return;
    }
    for (std::int32_t s = 0; s < scans; ++s) {
        for (std::int32_t c = 0; c < inputCount_; ++c) {
            const std::int32_t phase = phase_[c % 8];
            *out++ = static_cast<std::uint16_t>(sineTable_[phase >= 360 ? 0 : phase]);
        }
        ++playbackPosition_;
        for (int k = 0; k < 8; ++k) {
            // Each phase has its own step, so the inputs differ in frequency: the first needs 360
            // scans for a period, the eighth 45. The reset to 0 drops any remainder, as when step
            // 7 goes from 357 to 364.
            phase_[k] += k + 1;
            if (phase_[k] >= 360) phase_[k] = 0;
        }
    }
}

void CLX01::GetBlockPace(std::int32_t& wordsPerBlock, std::int32_t& pauseMs) const {
    const double rateHz = std::trunc(LxSamplingRate(moduleSettings_[1], clockSeries_));
    const std::int64_t rate = static_cast<std::int64_t>(rateHz);
    std::int64_t words;
    if (clockSeries_ == 4 && rate <= 10)
        words = inputCount_;
    else
        words = static_cast<std::int64_t>(inputCount_) * rate / 10;
    // Three inputs at 1024 Hz give 3072 / 10 = 307 words; the remainder of 1 adds 2, so the block
    // has 309 words or 103 scans. A block ending inside a scan would put the next one out of step
    // with the interleaving.
    if (inputCount_ > 0 && words % inputCount_ != 0) words += inputCount_ - words % inputCount_;
    if (words <= 0) words = inputCount_;  // a rate below 10 Hz outside the slow series
    wordsPerBlock = static_cast<std::int32_t>(words);
    const std::int32_t scans = inputCount_ > 0 ? wordsPerBlock / inputCount_ : 0;
    pauseMs = static_cast<std::int32_t>(std::trunc(RateToPeriodMs(rateHz) * scans));
}

bool CLX01::StopRequested() const {
    return stopFlag_ != nullptr && stopFlag_->load(std::memory_order_acquire) != 0;
}

void CLX01::Pause(std::int32_t ms) const {
    // Short steps, so that a slow rate still sees the stop flag soon.
    while (ms > 0 && !StopRequested()) {
        const std::int32_t step = std::min(ms, kPauseStepMs);
        plat::Sleep(static_cast<std::uint32_t>(step));
        ms -= step;
    }
}

std::int32_t CLX01::PutRingBuffer(const std::uint16_t* block, std::int32_t bytes) {
    // The result 1 means that nothing was stored and the call may be repeated; a missing ring
    // buffer or mutex gives the same value as a busy one.
    if (ring_ == nullptr || ringMutex_ == nullptr) return 1;
    plat::MutexLock lock(ringMutex_, kRingWaitMs);
    if (!lock.Owns()) return 1;
    const std::int32_t words = bytes / 2;
    const std::int32_t result = ring_->Put(block, words);
    lock.Release();
    if (result < 0) {
        errorCode_ = result == -1 ? kErrorOverflow : kErrorTooLarge;
        char text[128];
        std::snprintf(text, sizeof text,
                      "リングバッファへの格納に失敗しました。\n(CLX01::PutRingBuffer) size=%ld",
                      static_cast<long>(words));
        errorText_ = text;
    }
    return result;
}

bool CLX01::OpenLoop(std::vector<std::uint16_t>& buffer, std::int32_t& pauseMs) {
    std::int32_t words = 0;
    GetBlockPace(words, pauseMs);
    buffer.assign(static_cast<std::size_t>(words), 0);
    if (ring_ == nullptr) return false;
    // Created last, so a missing ring buffer leaves no handle behind. Both loops run CloseLoop
    // after a failure too, which accepts a null handle.
    ringMutex_ = plat::CreateNamedMutex(kRingMutexName);
    return ringMutex_ != nullptr;
}

void CLX01::CloseLoop() {
    if (ringMutex_ != nullptr) plat::CloseMutex(ringMutex_);
    ringMutex_ = nullptr;
}

bool CLX01::PutBlock(std::vector<std::uint16_t>& buffer) {
    const std::int32_t bytes = static_cast<std::int32_t>(buffer.size() * 2);
    GenerateSamples(buffer.data(), bytes);
    // The samples are generated once and the same buffer is offered again while the mutex is busy,
    // so the retries skip no scan. A stop request during the wait drops the block and still
    // returns true, as stopping is no error.
    std::int32_t result = PutRingBuffer(buffer.data(), bytes);
    while (result == 1 && !StopRequested()) result = PutRingBuffer(buffer.data(), bytes);
    if (result < 0) {
        std::fprintf(stderr, "Measurement() PutRingBuffer error stat=%d\n", result);
        return false;
    }
    return true;
}

bool CLX01::Measurement() {
    if (inputCount_ <= 0) return false;
    std::vector<std::uint16_t> buffer;
    std::int32_t pauseMs = 0;
    bool ok = OpenLoop(buffer, pauseMs);
    while (ok && !StopRequested()) {
        if (!PutBlock(buffer)) {
            ok = false;
            break;
        }
        Pause(pauseMs);
    }
    CloseLoop();
    return ok;
}

bool CLX01::MeasurementByCommand() {
    if (inputCount_ <= 0 || outputCount_ <= 0) return false;
    // Cleared before commandLoopRunning_ is set, so that a command left from an earlier time is
    // not carried out.
    command_.store(0, std::memory_order_release);
    playbackPosition_ = 0;
    std::vector<std::uint16_t> buffer;
    std::int32_t pauseMs = 0;
    bool ok = OpenLoop(buffer, pauseMs);
    commandLoopRunning_.store(ok, std::memory_order_release);
    while (ok && !StopRequested()) {
        switch (command_.load(std::memory_order_acquire)) {
            case 1: {
                // Relaxed loads are enough: SendStart fills the words before the command is stored
                // with release order, and the switch loads it with acquire. For w5 = 0x00020004
                // the mode is 4 and the event number 2, so playback starts at 48000.
                const std::uint32_t w5 = startBlock_[5].load(std::memory_order_relaxed);
                const std::uint32_t w6 = startBlock_[6].load(std::memory_order_relaxed);
                const std::uint8_t playMode = static_cast<std::uint8_t>(w5);         // byte 20
                const std::uint16_t eventNo = static_cast<std::uint16_t>(w5 >> 16);  // bytes 22-23
                if (playMode == 4)
                    playbackPosition_ = (eventNo == 1 || eventNo == 2) ? 48000 : 0;
                else if (playMode == 5)
                    playbackPosition_ = static_cast<std::int32_t>(w6);  // bytes 24-27
                else
                    playbackPosition_ = 0;
                // The state is set before the command word is cleared, and the release store
                // publishes both. The other way round, SendCommand could report success while
                // GetState still gave the old state.
                state_.store(kStateArmed, std::memory_order_relaxed);
                command_.store(0, std::memory_order_release);
                break;
            }
            case 2:
                state_.store(kStateRunning, std::memory_order_relaxed);
                command_.store(0, std::memory_order_release);
                break;
            case 3:
                state_.store(kStateArmed, std::memory_order_relaxed);
                command_.store(0, std::memory_order_release);
                break;
            case 4:
                state_.store(kStateStopped, std::memory_order_relaxed);
                command_.store(0, std::memory_order_release);
                break;
            default:
                break;
        }
        if (state_.load(std::memory_order_relaxed) == kStateRunning) {
            if (!PutBlock(buffer)) {
                ok = false;
                break;
            }
            if (playbackPosition_ >= kPlaybackEnd)
                state_.store(kStateStopped, std::memory_order_release);
            else
                Pause(pauseMs);
        } else {
            Pause(static_cast<std::int32_t>(kCommandPollMs));
        }
    }
    // Withdrawn before the mutex is closed, so a sender still waiting gives up instead of sitting
    // out its timeout.
    commandLoopRunning_.store(false, std::memory_order_release);
    CloseLoop();
    return ok;
}

std::int32_t CLX01::SendCommand(std::int32_t command, std::uint8_t awaited) {
    // Read before the command is stored. When the state is already the awaited one, it cannot show
    // that the loop has reacted, so the command is left for the loop and 0 is returned at once.
    const bool there = state_.load(std::memory_order_acquire) == awaited;
    // Only the command-driven loop answers; without it the wait could never end.
    if (!there && !commandLoopRunning_.load(std::memory_order_acquire)) return -1;
    command_.store(command, std::memory_order_release);
    if (there) return 0;
    // The loop clears the command once it has taken it; by then the state has been set, though
    // a short run may already have ended again (a trigger near the end of the playback).
    for (std::uint32_t waited = 0; command_.load(std::memory_order_acquire) == command &&
                                   state_.load(std::memory_order_acquire) != awaited;
         waited += kCommandPollMs) {
        if (waited >= kCommandTimeoutMs || !commandLoopRunning_.load(std::memory_order_acquire)) return -1;
        plat::Sleep(kCommandPollMs);
    }
    return 0;
}

std::int32_t CLX01::SendStart(const std::uint32_t* startBlock) {
    // All nine words are written before SendCommand publishes the command. A null block counts as
    // zeros, which means mode 0 and position 0; a given block must hold nine words.
    for (int i = 0; i < 9; ++i)
        startBlock_[i].store(startBlock != nullptr ? startBlock[i] : 0, std::memory_order_relaxed);
    return SendCommand(1, kStateArmed);
}

std::int32_t CLX01::SendTrigger() {
    return SendCommand(2, kStateRunning);
}

std::int32_t CLX01::SendTriggerEnd() {
    return SendCommand(3, kStateArmed);
}

std::int32_t CLX01::SendStop() {
    return SendCommand(4, kStateStopped);
}

std::int32_t CLX01::GetHeader(char* buffer, std::int32_t size) const {
    const std::string& header = BuiltInHeader();
    // The text and its terminating zero: 931 bytes.
    const std::int32_t n = std::clamp<std::int32_t>(size, 0, kHeaderSize);
    // A smaller size copies just that much, without a terminating zero; a negative one copies
    // nothing. kHeaderSize is not derived from kHeaderLines, so a change in the length of the
    // lines must be carried into it.
    std::memcpy(buffer, header.c_str(), static_cast<std::size_t>(n));
    return 0;
}

std::int32_t CLX01::GetDirectory(std::int32_t media, const std::uint8_t** entries, std::uint16_t* count) {
    // Pointers handed out earlier end here: they point into directory_ and references_ and last
    // until the next GetDirectory or FreeDirectory.
    FreeDirectory();
    directory_.assign(2 * 32, 0);
    const char* names[2] = {"DIR", "TEST"};
    for (int i = 0; i < 2; ++i) {
        std::uint8_t* e = directory_.data() + 32 * i;
        e[0] = static_cast<std::uint8_t>(i == 0 ? 1 : 2);
        PutName8(e + 2, names[i]);
        PutLe16(e + 12, 2001);
        e[14] = 1;
        e[15] = 1;
        PutLe32(e + 20, i == 0 ? 0u : 240000u);
    }
    references_.assign(24, 0);
    references_[0] = static_cast<std::uint8_t>(media);
    PutName8(references_.data() + 1, "DIR");
    PutName8(references_.data() + 9, "TEST");
    PutLe32(references_.data() + 20, 1);
    if (entries != nullptr) *entries = directory_.data();
    if (count != nullptr) *count = 2;
    return 1;
}

void CLX01::FreeDirectory() {
    directory_.clear();
    references_.clear();
}

std::int32_t CLX01::CopyFile(std::int32_t, const char*, const char*, std::int32_t destMedia,
                             const char* destFolder, const char* destName, std::uint32_t, std::uint32_t) {
    // A copy onto the recorder's own media stays on the recorder: nothing is written on the PC.
    if (destMedia != kMediaPc) return 1;
    // The parts are joined without a separator, so destFolder has to end with its own. A null part
    // counts as empty.
    const std::string path =
        std::string(destFolder != nullptr ? destFolder : "") + (destName != nullptr ? destName : "") + ".hdr";
    const std::string text = HeaderText("\n");
    // Put in place only when complete: a failed copy leaves any earlier header as it was.
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wb");
    if (file == nullptr) return 0;
    if (!file->WriteText(text)) stream.MarkFailed();
    return stream.Close() ? 1 : 0;
}

std::int32_t CLX01::ReadTeds(std::uint8_t* buffer, std::int32_t, std::int32_t, std::int32_t) {
    if (buffer != nullptr) std::memset(buffer, 0, 32);
    return 1;
}
