// Trigger recording in a running monitor: the acquisition threads record the recorder's sine
// table into data files while the test reads them, and the records open as data afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "acq_fixture.h"
#include "data/files/data_file.h"
#include "data/util/error_codes.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "platform/mutex.h"
#include "platform/system_info.h"
#include "recorder_scans.h"
#include "support/temp_dir.h"

namespace {

struct RecordOnDisk {
    int counted = -1;        // rows the header counts
    std::int64_t rows = -1;  // whole rows in the file
};

RecordOnDisk ReadCounts(const std::string& path) {
    RecordOnDisk r;
    CDataFile file;
    if (!file.Open(path.c_str(), "rb")) return r;
    DataFileHeader header;
    if (file.ReadHeader(header) == 0 && header.numOfChannel > 0) {
        r.counted = header.dataCount;
        r.rows = (plat::GetFileSize(path) - CDataFile::FirstRowOffset(header.numOfChannel)) /
                 (2 * header.numOfChannel);
    }
    file.Close();
    return r;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderImage(const std::string& folder) {
    std::map<std::string, std::string> image;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        image[entry.path().filename().string()] = mvxtest::ReadBytes(entry.path().string());
    return image;
}

template <class Pred>
bool WaitFor(Pred pred, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class TriggerRecordingLive : public ::testing::Test {
protected:
    void SetUp() override { plat::SetProgramPathForTesting(dir.File("marovex")); }
    void TearDown() override { plat::SetProgramPathForTesting(""); }
    // Monitoring a new condition of `code`, stored in the test's folder.
    void StartMonitor(CLxDataManager& dm, const char* code) {
        dm.SetAppServices(&services);
        dm.SetViewSet(&views);
        dm.SetDataFolder(dir.path().c_str());
        ASSERT_EQ(dm.CreateCondition("MXC", code), 0);
        ASSERT_EQ(dm.SaveOpenLxCondition(), 0);
        ASSERT_EQ(dm.PrepareMonitor(0), 0) << dm.GetErrorInfo()->detail;
        ASSERT_EQ(dm.StartMonitor(), 0);
    }
    mvxtest::TempDir dir;
    mvxtest::AcqAppServices services;
    mvxtest::FakeViewSet views;
};

TEST_F(TriggerRecordingLive, TwoManualRecordsOfTheSineTable) {
    CLxDataManager dm;
    ASSERT_NO_FATAL_FAILURE(StartMonitor(dm, "E2E"));

    const char* names[] = {"E2E_0000_M000.MXD", "E2E_0001_M000.MXD"};
    for (const char* name : names) {
        const std::string path = dir.File(name);
        ASSERT_EQ(dm.StartTrigger(), 0);
        ASSERT_TRUE(WaitFor([&] { return ReadCounts(path).counted > 0; }));
        EXPECT_NE(dm.GetStateFlags() & kStateTriggerRecording, 0);
        // In the middle of the record, between two blocks, the header counts the rows on disk.
        for (int i = 0; i < 3; ++i) {
            plat::MutexLock data("dtAccessMutext", 5000);
            ASSERT_TRUE(data.Owns());
            const RecordOnDisk mid = ReadCounts(path);
            data.Release();
            EXPECT_GT(mid.counted, 0);
            EXPECT_EQ(mid.rows, mid.counted);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        ASSERT_EQ(dm.StopTrigger(), 0);
        ASSERT_TRUE(WaitFor([&] { return (dm.GetStateFlags() & kStateTriggerRecording) == 0; }));
    }
    // A record still open when the monitor stops is closed by the measurement thread's end.
    const std::string third = dir.File("E2E_0002_M000.MXD");
    ASSERT_EQ(dm.StartTrigger(), 0);
    ASSERT_TRUE(WaitFor([&] { return ReadCounts(third).counted > 0; }));
    ASSERT_EQ(dm.StopMonitor(), 0);
    EXPECT_EQ(dm.GetStateFlags() & kStateTriggerRecording, 0);
    const RecordOnDisk last = ReadCounts(third);
    EXPECT_EQ(last.rows, last.counted);
    ASSERT_EQ(dm.ReleaseMonitor(), 0);

    // The second record opens as data and holds the recorder's samples.
    mvxtest::AcqAppServices readerServices;
    CLxDataManager reader;
    reader.SetAppServices(&readerServices);
    reader.SetViewSet(&views);
    reader.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(reader.OpenDataFile(names[1]), 0) << reader.GetErrorCode();
    const DataFileHeader* header = reader.GetDataFileHeader(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->triggerNumber, 1);
    const int channels = header->numOfChannel;
    ASSERT_EQ(channels, 8);

    CDataFile file;
    ASSERT_TRUE(file.Open(dir.File(names[1]).c_str(), "rb"));
    DataFileHeader onDisk;
    ASSERT_EQ(file.ReadHeader(onDisk), 0);
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(onDisk.dataCount) * channels);
    ASSERT_EQ(file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()) * 2),
              static_cast<std::int64_t>(rows.size()) * 2);
    file.Close();
    int scanChannels = 0;
    const std::vector<std::uint16_t> scans =
        mvxtest::RecorderScans(*dm.GetLxMeasCond(), 120 * 1500, scanChannels);
    ASSERT_EQ(scanChannels, channels);
    EXPECT_TRUE(mvxtest::IsRunOfScans(rows, scans, channels));

    // The loaded channel holds the same samples as values.
    const int k = reader.FindChanData(header->pDataChannel[0].chanIndex);
    ChanData* ch1 = reader.GetChanData(k);
    ASSERT_NE(ch1, nullptr);
    ASSERT_EQ(ch1->dtCount, onDisk.dataCount);
    const DataChannel& dc = header->pDataChannel[0];
    for (int i = 0; i < ch1->dtCount; ++i) {
        const float expected = static_cast<float>(
            static_cast<std::int16_t>(rows[static_cast<std::size_t>(i) * channels]) * dc.inputConvA +
            dc.inputConvB);
        ASSERT_FLOAT_EQ(ch1->Values()[i], expected) << i;
    }
}

// The window's once-a-second figures and the T-Y read-out's last values are read while the
// measurement thread writes them: through the data manager's locked copies (the thread
// sanitizer reports any read that bypasses the lock).
TEST_F(TriggerRecordingLive, FiguresAndLastValuesReadWhileThreeRecordsAreWritten) {
    CLxDataManager dm;
    ASSERT_NO_FATAL_FAILURE(StartMonitor(dm, "READ"));
    const int ch1 = dm.GetLxMeasCond()->pMchanInfo[0].chanIndex;

    int lastCount = 0;
    auto readAll = [&](int reads) {
        for (int i = 0; i < reads; ++i) {
            CDataFileManager::RecordingFigures figures;
            ASSERT_TRUE(dm.CopyRecordingFigures(figures));
            EXPECT_GE(figures.triggerCount, lastCount);
            EXPECT_GE(figures.recordingTime, 0.0);
            if (!figures.triggerName.empty()) {
                EXPECT_EQ(figures.triggerName.rfind("READ_000", 0), 0u);
            }
            lastCount = figures.triggerCount;
            CDataFileManager::MonitorLatest latest;
            ASSERT_EQ(dm.CopyMonitorLatest(latest, ch1), 0);
            EXPECT_TRUE(std::isfinite(latest.value) && std::isfinite(latest.rms));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    for (int r = 0; r < 3; ++r) {
        const std::string path = dir.File("READ_000" + std::to_string(r) + "_M000.MXD");
        ASSERT_EQ(dm.StartTrigger(), 0);
        ASSERT_TRUE(WaitFor([&] { return ReadCounts(path).counted > 0; })) << path;
        readAll(100);
        ASSERT_EQ(dm.StopTrigger(), 0);
        ASSERT_TRUE(WaitFor([&] {
            readAll(1);
            return (dm.GetStateFlags() & kStateTriggerRecording) == 0;
        }));
    }
    ASSERT_EQ(dm.StopMonitor(), 0);
    ASSERT_EQ(dm.ReleaseMonitor(), 0);
    CDataFileManager::RecordingFigures figures;
    ASSERT_TRUE(dm.CopyRecordingFigures(figures));
    EXPECT_EQ(figures.triggerCount, 3);
    EXPECT_EQ(figures.triggerName, "READ_0002_M000.MXD");
}

TEST_F(TriggerRecordingLive, ATestCodeWithAllFiveRecordsRefusesTheNextInEveryNewRun) {
    CLxDataManager dm;
    ASSERT_NO_FATAL_FAILURE(StartMonitor(dm, "FULL"));
    for (int r = 0; r < 5; ++r) {
        const std::string path = dir.File("FULL_000" + std::to_string(r) + "_M000.MXD");
        ASSERT_EQ(dm.StartTrigger(), 0);
        ASSERT_TRUE(WaitFor([&] { return ReadCounts(path).counted > 0; })) << path;
        ASSERT_EQ(dm.StopTrigger(), 0);
        ASSERT_TRUE(WaitFor([&] { return (dm.GetStateFlags() & kStateTriggerRecording) == 0; }));
    }
    ASSERT_EQ(dm.StopMonitor(), 0);
    ASSERT_EQ(dm.ReleaseMonitor(), 0);
    const std::map<std::string, std::string> before = FolderImage(dir.path());

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(dm.PrepareMonitor(0), 0) << dm.GetErrorInfo()->detail;
        EXPECT_EQ(dm.GetErrorCode(), 0);
        ASSERT_EQ(dm.StartMonitor(), 0);
        ASSERT_EQ(dm.StartTrigger(), 0);
        // The first record would take the files of number 0: the measurement thread ends.
        ASSERT_TRUE(WaitFor([&] { return dm.GetMeasThread()->GetExitCode() != plat::kStillActive; }));
        EXPECT_EQ(dm.GetMeasThread()->GetExitCode(), 1u);
        EXPECT_EQ(dm.GetErrorCode(), kErrorTriggerNumberOverflow);
        EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("FULL_0000_M000.MXD"));
        EXPECT_FALSE(dm.GetErrorInfo()->fileExists) << "all five numbers are used: an overflow";
        // What the user and the main frame do next reports no error of its own over it.
        EXPECT_EQ(dm.StartTrigger(), -1);
        dm.SetAbortFlag(1);
        EXPECT_EQ(dm.StopTrigger(), 0);
        EXPECT_EQ(dm.StopMonitor(), -1);
        dm.ReleaseMonitor();
        EXPECT_EQ(dm.GetErrorCode(), kErrorTriggerNumberOverflow);
        EXPECT_FALSE(dm.GetErrorInfo()->fileExists);
        EXPECT_EQ(FolderImage(dir.path()), before);
    }
    // Once the run is released, a new failure reports itself.
    EXPECT_EQ(dm.StopTrigger(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorMeasurement);
}

}  // namespace
