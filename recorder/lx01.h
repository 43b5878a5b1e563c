// The simulated LX recorder. It prepares a measurement from an LX test condition, produces
// sample blocks at the pace of the sampling rate and appends them to the data manager's ring
// buffer (device thread), obeys the playback commands of an analog-output measurement, lists a
// fixed recorder directory, copies a recorder file to the PC as a DOVErad header and hands out
// its built-in header.
//
// Samples come from "dummy.csv" in the settings folder (plat::GetSettingsFolder) when it holds
// rows, otherwise from a sine table. The data manager owns one CLX01 and attaches its ring
// buffer and device stop flag.
//
// Threads: SetupMeasurement, Reset, the directory and header operations and the Send commands
// run on the user-interface thread; Measurement and MeasurementByCommand on the device thread.
// The command word and the state byte are the only things both touch; they are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mutex.h"

class CRingBuffer;
struct LxMeasCond;

// One channel of an LX condition as the recorder's scan sees it.
struct LxScanChannel {
    bool isOutput = false;
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    double euFactor = 1.0;
    double euOffset = 0.0;
    double zeroPoint = 0.0;
};

class CLX01 {
public:
    static constexpr std::uint8_t kStateArmed = '&';
    static constexpr std::uint8_t kStateRunning = '1';
    static constexpr std::uint8_t kStateStopped = 0x01;
    static constexpr std::int32_t kErrorOverflow = 0x4001;
    static constexpr std::int32_t kErrorTooLarge = 0x4002;
    static constexpr std::int32_t kHeaderSize = 931;
    static constexpr std::int32_t kPlaybackEnd = 240000;
    // How long a command waits for the device loop to answer.
    static constexpr std::uint32_t kCommandTimeoutMs = 5000;
    static constexpr const char* kSampleFileName = "dummy.csv";
    // The media code of the PC as a copy's destination.
    static constexpr std::int32_t kMediaPc = 255;

    CLX01();
    ~CLX01();
    CLX01(const CLX01&) = delete;
    CLX01& operator=(const CLX01&) = delete;

    // The data manager's ring buffer and device stop flag (1 ends the loops).
    void Attach(CRingBuffer* ring, const std::atomic<std::int32_t>* stopFlag);

    bool Reset(std::int32_t unused = 0);

    // Prepares a measurement from an LX condition: 0 prepared, 1 when the condition has no
    // input channel. The data manager's start settings and start flag are not needed by the
    // simulation.
    std::int32_t SetupMeasurement(const LxMeasCond& cond, const void* startSettings = nullptr,
                                  std::int32_t startFlag = 0);
    bool SetModuleInfo(const LxMeasCond& cond);
    // SetupMeasurement from the channels as the scan sees them.
    std::int32_t SetupChannels(std::int32_t sampID, std::int32_t baseSampID,
                               const std::vector<LxScanChannel>& channels);
    bool SetModuleSettings(std::int32_t sampID);

    // The monitor loop: blocks into the ring buffer until the stop flag is set. False when the
    // ring buffer refused a block (the error text says why) or there is no input channel.
    bool Measurement();
    // The command-driven loop of an analog-output measurement.
    bool MeasurementByCommand();

    std::string GetErrorMessage() const { return errorText_; }
    std::int32_t GetErrorCode() const { return errorCode_; }
    // 0 stored, 1 the ring mutex was busy (nothing stored), -1 / -2 the ring buffer's refusal.
    std::int32_t PutRingBuffer(const std::uint16_t* block, std::int32_t bytes);
    std::uint8_t GetState() const { return state_.load(std::memory_order_acquire); }

    std::int32_t GetHeaderSize() const { return kHeaderSize; }
    std::int32_t GetHeader(char* buffer, std::int32_t size) const;

    // Playback commands. 0 once the device loop has answered; -1 when no command-driven loop
    // runs or it did not answer within kCommandTimeoutMs.
    std::int32_t SendStart(const std::uint32_t* startBlock);
    std::int32_t SendTrigger();
    std::int32_t SendTriggerEnd();
    std::int32_t SendStop();
    // True while MeasurementByCommand takes commands (the sender waits for this first).
    bool IsCommandLoopRunning() const { return commandLoopRunning_.load(std::memory_order_acquire); }

    // The recorder's close and output set-up commands have nothing to do in the simulation.
    void Close() {}
    std::int32_t SetupOutput(const std::uint32_t* commandBlock) { return 0; }

    std::int32_t GetCurrentMedia(std::int32_t any = 0) const { return 1; }
    // Builds the simulated listing; either out pointer may be null. Returns 1.
    std::int32_t GetDirectory(std::int32_t media, const std::uint8_t** entries, std::uint16_t* count);
    void FreeDirectory();
    const std::uint8_t* GetFileReferences() const { return references_.data(); }
    std::int32_t GetFileReferenceCount() const { return static_cast<std::int32_t>(references_.size() / 24); }
    // To the PC (kMediaPc) writes the built-in header with LF line ends to destFolder +
    // destName + ".hdr": 1 written, 0 when the file could not be written (an earlier file then
    // stays as it was). A copy onto the recorder's media writes nothing and gives 1.
    std::int32_t CopyFile(std::int32_t srcMedia, const char* srcFolder, const char* srcName,
                          std::int32_t destMedia, const char* destFolder, const char* destName,
                          std::uint32_t option1, std::uint32_t option2);

    // Fills one block of interleaved scans.
    void GenerateSamples(std::uint16_t* buffer, std::int32_t bytes);
    std::int32_t ReadTeds(std::uint8_t* buffer, std::int32_t synchroNo, std::int32_t synchroModNo,
                          std::int32_t position);

    std::int32_t GetInputCount() const { return inputCount_; }
    std::int32_t GetOutputCount() const { return outputCount_; }
    std::int32_t GetPlaybackPosition() const { return playbackPosition_.load(std::memory_order_relaxed); }
    std::size_t GetCsvRowCount() const { return rows_.size(); }
    // Words per block and pause after a block, as the loops use them.
    void GetBlockPace(std::int32_t& wordsPerBlock, std::int32_t& pauseMs) const;

    static bool IsOutputAmp(std::int32_t ampId);

private:
    bool LoadSampleFile();
    void FillSineTable();
    bool StopRequested() const;
    // Sleeps ms in short steps, ending early when the stop flag is set.
    void Pause(std::int32_t ms) const;
    std::int32_t SendCommand(std::int32_t command, std::uint8_t awaited);
    bool OpenLoop(std::vector<std::uint16_t>& buffer, std::int32_t& pauseMs);
    void CloseLoop();
    // Generates and stores one block; false when the ring buffer refused it.
    bool PutBlock(std::vector<std::uint16_t>& buffer);

    CRingBuffer* ring_ = nullptr;
    const std::atomic<std::int32_t>* stopFlag_ = nullptr;

    std::int32_t errorCode_ = -1;
    std::string errorText_;
    std::vector<std::uint8_t> directory_;   // 32-byte entries
    std::vector<std::uint8_t> references_;  // 24-byte file references
    std::uint8_t moduleSettings_[8] = {};
    std::int32_t clockSeries_ = 0;
    std::int32_t inputCount_ = 0;
    std::int32_t outputCount_ = 0;
    std::atomic<std::int32_t> command_{0};
    std::atomic<std::uint32_t> startBlock_[9] = {};
    std::atomic<std::uint8_t> state_{0};
    std::atomic<bool> commandLoopRunning_{false};
    plat::MutexHandle ringMutex_ = nullptr;
    std::vector<std::vector<std::int16_t>> rows_;
    std::vector<std::int32_t> rowCursors_;
    std::int16_t sineTable_[360] = {};
    std::int32_t phase_[8] = {};
    // Read by the user-interface thread while the device thread plays.
    std::atomic<std::int32_t> playbackPosition_{0};
};
