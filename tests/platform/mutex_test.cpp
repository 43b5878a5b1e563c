#include "platform/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using plat::WaitResult;

// Runs f on another thread and returns its result.
template <typename F>
auto OnOtherThread(F f) {
    decltype(f()) result{};
    std::thread t([&] { result = f(); });
    t.join();
    return result;
}

TEST(NamedMutex, HandlesOfOneNameShareTheMutex) {
    plat::MutexHandle a = plat::CreateNamedMutex("dtAccessMutext");
    plat::MutexHandle b = plat::OpenNamedMutex("dtAccessMutext");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(plat::OpenNamedMutex("no such mutex"), nullptr);
    EXPECT_EQ(plat::CreateNamedMutex(""), nullptr);

    ASSERT_EQ(plat::WaitForMutex(a, 0), WaitResult::kObtained);
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutex(b, 0); }), WaitResult::kTimedOut);
    // Counted ownership: the owner takes it again and must release twice.
    ASSERT_EQ(plat::WaitForMutex(b, 0), WaitResult::kObtained);
    EXPECT_FALSE(OnOtherThread([&] { return plat::ReleaseMutex(a); }));  // not the owner
    EXPECT_TRUE(plat::ReleaseMutex(a));
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutex(b, 0); }), WaitResult::kTimedOut);
    EXPECT_TRUE(plat::ReleaseMutex(b));
    EXPECT_FALSE(plat::ReleaseMutex(b));
    EXPECT_EQ(OnOtherThread([&] {
                  WaitResult r = plat::WaitForMutex(b, 0);
                  plat::ReleaseMutex(b);
                  return r;
              }),
              WaitResult::kObtained);

    EXPECT_TRUE(plat::CloseMutex(a));
    EXPECT_TRUE(plat::CloseMutex(b));
    EXPECT_FALSE(plat::CloseMutex(b));
    EXPECT_EQ(plat::WaitForMutex(b, 0), WaitResult::kFailed);
    EXPECT_EQ(plat::OpenNamedMutex("dtAccessMutext"), nullptr);  // gone with its last handle
}

TEST(NamedMutex, TimeOutWaitsAboutAsLongAsAsked) {
    plat::MutexHandle m = plat::CreateNamedMutex("timed");
    ASSERT_EQ(plat::WaitForMutex(m, 0), WaitResult::kObtained);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutex(m, 50); }), WaitResult::kTimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    plat::ReleaseMutex(m);
    plat::CloseMutex(m);
}

TEST(NamedMutex, WaitAllTakesEverythingOrNothing) {
    plat::MutexHandle ring = plat::CreateNamedMutex("RingAccessMutext");
    plat::MutexHandle data = plat::CreateNamedMutex("dtAccessMutext");
    plat::MutexHandle both[] = {data, ring};

    ASSERT_EQ(plat::WaitForMutex(ring, 0), WaitResult::kObtained);
    // Another thread cannot get both while one is held, and takes neither meanwhile.
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutexes(both, 2, true, 20); }), WaitResult::kTimedOut);
    EXPECT_EQ(OnOtherThread([&] {
                  WaitResult r = plat::WaitForMutex(data, 0);
                  plat::ReleaseMutex(data);
                  return r;
              }),
              WaitResult::kObtained);
    // Wait-any returns the free one's index.
    std::size_t index = 9;
    EXPECT_EQ(OnOtherThread([&] {
                  WaitResult r = plat::WaitForMutexes(both, 2, false, 0, &index);
                  plat::ReleaseMutex(both[index]);
                  return r;
              }),
              WaitResult::kObtained);
    EXPECT_EQ(index, 0u);

    // A waiter obtains both once the holder lets go.
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        if (plat::WaitForMutexes(both, 2, true, 2000) == WaitResult::kObtained) {
            got = true;
            plat::ReleaseMutex(data);
            plat::ReleaseMutex(ring);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got);
    plat::ReleaseMutex(ring);
    waiter.join();
    EXPECT_TRUE(got);
    plat::CloseMutex(ring);
    plat::CloseMutex(data);
}

TEST(NamedMutex, ClosingTheWaitedHandleFailsTheWait) {
    plat::MutexHandle m = plat::CreateNamedMutex("closing");
    plat::MutexHandle other = plat::OpenNamedMutex("closing");
    ASSERT_EQ(plat::WaitForMutex(m, 0), WaitResult::kObtained);
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = static_cast<int>(plat::WaitForMutex(other, plat::kInfinite)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    plat::CloseMutex(other);
    waiter.join();
    EXPECT_EQ(result, static_cast<int>(WaitResult::kFailed));
    plat::ReleaseMutex(m);
    plat::CloseMutex(m);
}

TEST(NamedMutex, ExcludesUnderContention) {
    plat::MutexHandle m = plat::CreateNamedMutex("contended");
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                ASSERT_EQ(plat::WaitForMutex(m, plat::kInfinite), WaitResult::kObtained);
                long v = counter;
                counter = v + 1;
                plat::ReleaseMutex(m);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 8000);
    plat::CloseMutex(m);
}

}  // namespace
