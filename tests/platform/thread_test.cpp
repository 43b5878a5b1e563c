/*
 * Takes a worker thread through suspended start, resume, timed join and exit code. The tests share
 * one thread function, which counts its runs and then polls a flag owned by the test, so the test
 * decides when the thread ends. Each flag is declared before its thread object and so outlives it.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<int> g_runs{0};

std::uint32_t WaitForRelease(void* param) {
    auto* release = static_cast<std::atomic<bool>*>(param);
    // Counted before the wait, so the count shows that the function was entered, not that it
    // finished.
    ++g_runs;
    while (!*release) plat::Sleep(1);
    return 7;
}

TEST(WorkerThread, RunsOnlyAfterResumeAndReportsItsExitCode) {
    g_runs = 0;
    std::atomic<bool> release{false};
    plat::WorkerThread t;
    ASSERT_TRUE(t.Create(&WaitForRelease, &release, true));
    plat::Sleep(20);
    EXPECT_EQ(g_runs, 0);  // suspended
    EXPECT_EQ(t.GetExitCode(), plat::kStillActive);
    ASSERT_TRUE(t.Resume());
    EXPECT_FALSE(t.Join(20));  // still running
    EXPECT_EQ(t.GetExitCode(), 259u);
    release = true;
    EXPECT_TRUE(t.Join(plat::kInfinite));
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(t.GetExitCode(), 7u);
    EXPECT_FALSE(t.Resume());  // nothing left to resume
}

TEST(WorkerThread, NeverResumedThreadIsLetGoWithoutRunning) {
    g_runs = 0;
    // Already released, so a thread that ran by mistake would return at once and show in the
    // count.
    std::atomic<bool> release{true};
    {
        plat::WorkerThread t;
        ASSERT_TRUE(t.Create(&WaitForRelease, &release, true));
        EXPECT_FALSE(t.Create(&WaitForRelease, &release, true));  // one thread per object
    }
    EXPECT_EQ(g_runs, 0);
}

TEST(WorkerThread, StartsAtOnceWhenNotSuspended) {
    std::atomic<bool> release{true};
    plat::WorkerThread t;
    ASSERT_TRUE(t.Create(&WaitForRelease, &release, false));
    EXPECT_TRUE(t.Join(5000));
    EXPECT_EQ(t.GetExitCode(), 7u);
}

}  // namespace
