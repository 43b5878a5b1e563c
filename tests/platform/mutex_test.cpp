/*
 * Checks named mutexes, owned by a thread and counted per level, and the scoped locks built on
 * them. The owning thread can retake a mutex at will, so whether one is free is asked from a
 * short-lived second thread that is joined before the test goes on. Mutexes are shared by name,
 * and a name vanishes with its last handle; the tests reuse names, so each closes its handles at
 * its end to let the next start from a fresh mutex.
 */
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
    // The result is value-initialised and then assigned, so f must return a type that can do both.
    // The join must come before the return: it ends the thread's use of this local and makes its
    // write visible here.
    decltype(f()) result{};
    std::thread t([&] { result = f(); });
    t.join();
    return result;
}

// Whether another thread could take the mutex at once (it gives it back at once).
WaitResult TryOnOtherThread(plat::MutexHandle h) {
    // The temporary lock lives until the end of the return expression, so the result is read first
    // and a mutex it obtained is released on the thread that took it.
    return OnOtherThread([&] { return plat::MutexLock(h, 0).Result(); });
}

TEST(NamedMutex, HandlesOfOneNameShareTheMutex) {
    plat::MutexHandle a = plat::CreateNamedMutex("dtAccessMutext");
    plat::MutexHandle b = plat::OpenNamedMutex("dtAccessMutext");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Opening never creates: an unknown name gives null, and so does creating with an empty name.
    EXPECT_EQ(plat::OpenNamedMutex("no such mutex"), nullptr);
    EXPECT_EQ(plat::CreateNamedMutex(""), nullptr);

    ASSERT_EQ(plat::WaitForMutex(a, 0), WaitResult::kObtained);
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutex(b, 0); }), WaitResult::kTimedOut);
    // Counted ownership: the owner takes it again and must release twice.
    ASSERT_EQ(plat::WaitForMutex(b, 0), WaitResult::kObtained);
    EXPECT_FALSE(OnOtherThread([&] { return plat::ReleaseMutex(a); }));  // not the owner
    // Two levels were taken, one through each handle. This release leaves one, so the other thread
    // still times out; the release through b leaves none, and the next one is refused.
    EXPECT_TRUE(plat::ReleaseMutex(a));
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutex(b, 0); }), WaitResult::kTimedOut);
    EXPECT_TRUE(plat::ReleaseMutex(b));
    EXPECT_FALSE(plat::ReleaseMutex(b));
    EXPECT_EQ(TryOnOtherThread(b), WaitResult::kObtained);

    EXPECT_TRUE(plat::CloseMutex(a));
    EXPECT_TRUE(plat::CloseMutex(b));
    // A closed handle is recognised as such: closing it again is refused, and a wait on it fails
    // instead of timing out.
    EXPECT_FALSE(plat::CloseMutex(b));
    EXPECT_EQ(plat::WaitForMutex(b, 0), WaitResult::kFailed);
    EXPECT_EQ(plat::OpenNamedMutex("dtAccessMutext"), nullptr);  // gone with its last handle
}

TEST(NamedMutex, TimeOutWaitsAboutAsLongAsAsked) {
    plat::MutexHandle m = plat::CreateNamedMutex("timed");
    ASSERT_EQ(plat::WaitForMutex(m, 0), WaitResult::kObtained);
    // The clock starts before the thread does, so its start and join can only lengthen the span.
    // The 45 ms bound leaves 5 ms of tolerance below the 50 asked for, and there is no upper bound
    // for a busy machine to break.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutex(m, 50); }), WaitResult::kTimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    plat::ReleaseMutex(m);
    plat::CloseMutex(m);
}

TEST(NamedMutex, WaitAllTakesEverythingOrNothing) {
    plat::MutexHandle ring = plat::CreateNamedMutex("RingAccessMutext");
    plat::MutexHandle data = plat::CreateNamedMutex("dtAccessMutext");
    // The order matters to the wait-any below: data, the free one, is index 0 and ring, the held
    // one, is index 1.
    plat::MutexHandle both[] = {data, ring};

    ASSERT_EQ(plat::WaitForMutex(ring, 0), WaitResult::kObtained);
    // Another thread cannot get both while one is held, and takes neither meanwhile.
    EXPECT_EQ(OnOtherThread([&] { return plat::WaitForMutexes(both, 2, true, 20); }), WaitResult::kTimedOut);
    EXPECT_EQ(TryOnOtherThread(data), WaitResult::kObtained);
    // Wait-any returns the free one's index.
    std::size_t index = 9;
    EXPECT_EQ(OnOtherThread([&] {
                  WaitResult r = plat::WaitForMutexes(both, 2, false, 0, &index);
                  // Ownership belongs to the thread that waited, so the release has to happen
                  // here, before that thread ends.
                  plat::ReleaseMutex(both[index]);
                  return r;
              }),
              WaitResult::kObtained);
    EXPECT_EQ(index, 0u);

    // A waiter obtains both once the holder lets go.
    std::atomic<bool> got{false};
    // The temporary lock is destroyed right after Owns() is read, so both mutexes are free again
    // once the waiter is joined. The 2000 ms limit keeps a missed wake-up from hanging the test.
    std::thread waiter([&] { got = plat::MultiMutexLock(both, 2, 2000).Owns(); });
    // The sleep lets the waiter reach its wait. If it is slower than that, the check below still
    // holds, because ring is not released yet.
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
    // Nothing but the closing of its handle can end this endless wait, since m stays held until
    // after the join. Should the close come before the wait starts, the wait fails on a closed
    // handle, with the same result.
    std::thread waiter([&] { result = static_cast<int>(plat::WaitForMutex(other, plat::kInfinite)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    plat::CloseMutex(other);
    waiter.join();
    EXPECT_EQ(result, static_cast<int>(WaitResult::kFailed));
    plat::ReleaseMutex(m);
    plat::CloseMutex(m);
}

// Four threads add 1 two thousand times each, 4 x 2000 = 8000. The counter is a plain long, read
// and written in separate statements, so two threads inside the lock at once could lose an
// addition and leave the total short.
TEST(NamedMutex, ExcludesUnderContention) {
    plat::MutexHandle m = plat::CreateNamedMutex("contended");
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                plat::MutexLock lock(m, plat::kInfinite);
                ASSERT_TRUE(lock.Owns());
                long v = counter;
                counter = v + 1;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 8000);
    plat::CloseMutex(m);
}

TEST(MutexLock, ReleasesAtScopeEndOrEarlyAndOnlyWhatItTook) {
    plat::MutexHandle m = plat::CreateNamedMutex("guarded");
    {
        plat::MutexLock lock(m, 0);
        EXPECT_TRUE(lock.Owns());
        EXPECT_EQ(lock.Result(), WaitResult::kObtained);
        EXPECT_EQ(TryOnOtherThread(m), WaitResult::kTimedOut);
        // A second lock of the owner adds a level and gives back only that one.
        {
            // The count goes from 1 to 2 here and back to 1 at the inner scope's end, so the other
            // thread is still kept out.
            plat::MutexLock again(m, 0);
            EXPECT_TRUE(again.Owns());
        }
        EXPECT_EQ(TryOnOtherThread(m), WaitResult::kTimedOut);
    }
    EXPECT_EQ(TryOnOtherThread(m), WaitResult::kObtained);
    EXPECT_FALSE(plat::ReleaseMutex(m));  // nothing left over

    {
        plat::MutexLock lock(m, 0);
        lock.Release();
        EXPECT_FALSE(lock.Owns());
        EXPECT_EQ(TryOnOtherThread(m), WaitResult::kObtained);
        lock.Release();  // a second release gives up nothing
    }
    EXPECT_FALSE(plat::ReleaseMutex(m));
    plat::CloseMutex(m);
}

TEST(MutexLock, TimedOutOrFailedLockOwnsNothing) {
    plat::MutexHandle m = plat::CreateNamedMutex("held elsewhere");
    ASSERT_EQ(plat::WaitForMutex(m, 0), WaitResult::kObtained);
    // The other thread's lock times out, and its end does not release this thread's hold.
    EXPECT_EQ(OnOtherThread([&] {
                  plat::MutexLock lock(m, 20);
                  // A lock that claimed ownership despite a timeout would return kObtained here,
                  // so the one comparison checks both Owns() and Result().
                  return lock.Owns() ? WaitResult::kObtained : lock.Result();
              }),
              WaitResult::kTimedOut);
    EXPECT_EQ(TryOnOtherThread(m), WaitResult::kTimedOut);
    EXPECT_TRUE(plat::ReleaseMutex(m));

    plat::MutexLock none(nullptr, 0);
    EXPECT_FALSE(none.Owns());
    EXPECT_FALSE(none.HasMutex());
    EXPECT_EQ(none.Result(), WaitResult::kFailed);
    plat::CloseMutex(m);
}

TEST(MutexLock, ByNameOpensTheExistingMutexForItsLifetime) {
    // The count is compared with its value at the start, so handles open elsewhere do not matter.
    const std::size_t before = plat::OpenMutexCount();
    {
        plat::MutexLock absent("no such mutex", 0);
        EXPECT_FALSE(absent.HasMutex());
        EXPECT_FALSE(absent.Owns());
    }
    EXPECT_EQ(plat::OpenMutexCount(), before);  // nothing was created

    plat::MutexHandle m = plat::CreateNamedMutex("by name");
    {
        // A lock by name opens a handle of its own, and its end must give back both the ownership
        // and that handle.
        plat::MutexLock lock("by name", 0);
        EXPECT_TRUE(lock.HasMutex());
        EXPECT_TRUE(lock.Owns());
        EXPECT_EQ(TryOnOtherThread(m), WaitResult::kTimedOut);
    }
    EXPECT_EQ(TryOnOtherThread(m), WaitResult::kObtained);
    plat::CloseMutex(m);
    // The lock's own handle was closed: the mutex went with the creator's.
    EXPECT_EQ(plat::OpenNamedMutex("by name"), nullptr);
}

TEST(MultiMutexLock, TakesAllOrNoneAndGivesAllBack) {
    plat::MutexHandle data = plat::CreateNamedMutex("dtAccessMutext");
    plat::MutexHandle ring = plat::CreateNamedMutex("RingAccessMutext");
    plat::MutexHandle dataAgain = plat::OpenNamedMutex("dtAccessMutext");
    const plat::MutexHandle both[] = {data, ring};
    {
        plat::MutexLock ringHeld(ring, 0);
        EXPECT_EQ(OnOtherThread([&] { return plat::MultiMutexLock(both, 2, 20).Result(); }),
                  WaitResult::kTimedOut);
        EXPECT_EQ(TryOnOtherThread(data), WaitResult::kObtained);  // the failed wait took none
    }
    {
        plat::MultiMutexLock lock(both, 2, 0);
        EXPECT_TRUE(lock.Owns());
        EXPECT_EQ(TryOnOtherThread(data), WaitResult::kTimedOut);
        EXPECT_EQ(TryOnOtherThread(ring), WaitResult::kTimedOut);
        lock.Release();
        EXPECT_EQ(TryOnOtherThread(data), WaitResult::kObtained);
        EXPECT_EQ(TryOnOtherThread(ring), WaitResult::kObtained);
    }
    // One mutex named twice is taken once and given back once.
    const plat::MutexHandle twice[] = {data, dataAgain};
    {
        plat::MultiMutexLock lock(twice, 2, 0);
        EXPECT_TRUE(lock.Owns());
    }
    // Were the mutex taken once per handle but released once, a level would remain and this
    // release would succeed.
    EXPECT_FALSE(plat::ReleaseMutex(data));
    EXPECT_EQ(TryOnOtherThread(data), WaitResult::kObtained);
    plat::CloseMutex(dataAgain);
    plat::CloseMutex(ring);
    plat::CloseMutex(data);
}

}  // namespace
