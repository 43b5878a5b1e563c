// Crash test of recording: a child program records a MANUAL trigger from the sine table and is
// killed with SIGKILL in the middle of the record. What it leaves must open as data, and every
// row its header counts must be on disk and hold the recorder's samples.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/files/data_file.h"
#include "fake_view_set.h"
#include "manager/fake_app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "recorder_scans.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr const char* kRecordName = "KILL_0000_M000.MXD";

// Rows the record's header counts, read the way any reader would; -1 while it cannot be read.
int CountedRows(const std::string& path) {
    CDataFile file;
    if (!file.Open(path.c_str(), "rb")) return -1;
    DataFileHeader header;
    const int rc = file.ReadHeader(header);
    file.Close();
    return rc == 0 ? header.dataCount : -1;
}

TEST(RecordKill, KilledRecordIsAValidDataFileWithTheRecordersSamples) {
    mvxtest::TempDir dir;
    const std::string record = dir.File(kRecordName);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string helper = mvxtest::RecordKillHelperPath();
    std::string folder = dir.path();
    char* args[] = {helper.data(), folder.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, helper.c_str(), &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    char ready[16] = {};
    const ssize_t n = read(out[0], ready, sizeof ready - 1);
    close(out[0]);
    if (n <= 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        FAIL() << "the helper ended before recording (status " << status << ")";
    }

    // Let the record grow for a while, then kill it at a moment no write can foresee.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (CountedRows(record) < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::random_device seed;
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + seed() % 400));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended on its own: " << status;

    // The record opens as data.
    FakeAppServices services;
    mvxtest::FakeViewSet views;
    CLxDataManager reader;
    reader.SetAppServices(&services);
    reader.SetViewSet(&views);
    reader.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(reader.OpenDataFile(kRecordName), 0)
        << reader.GetErrorCode() << " " << reader.GetErrorInfo()->detail;

    // Every counted row is on disk.
    CDataFile file;
    ASSERT_TRUE(file.Open(record.c_str(), "rb"));
    DataFileHeader header;
    ASSERT_EQ(file.ReadHeader(header), 0);
    ASSERT_GT(header.dataCount, 0);
    const int channels = header.numOfChannel;
    ASSERT_GT(channels, 0);
    const std::int64_t rowsOnDisk =
        (plat::GetFileSize(record) - CDataFile::FirstRowOffset(channels)) / (2 * channels);
    EXPECT_GE(rowsOnDisk, header.dataCount);
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(header.dataCount) * channels);
    ASSERT_EQ(file.ReadData(rows.data(), static_cast<std::int64_t>(rows.size()) * 2),
              static_cast<std::int64_t>(rows.size()) * 2);
    file.Close();

    // They are consecutive scans of the recorder, from wherever the record began.
    CLxDataManager made;
    made.SetAppServices(&services);
    made.SetViewSet(&views);
    ASSERT_EQ(made.CreateCondition("MXC", "KILL"), 0);
    LxMeasCond* cond = made.GetLxMeasCond();
    ASSERT_NE(cond, nullptr);
    int scanChannels = 0;
    const std::vector<std::uint16_t> scans =
        mvxtest::RecorderScans(*cond, 600 * 1500, scanChannels);  // more than the helper made
    ASSERT_EQ(scanChannels, channels);
    EXPECT_TRUE(mvxtest::IsRunOfScans(rows, scans, channels));
}

}  // namespace
