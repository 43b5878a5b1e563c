// Worker threads in the manner the acquisition code expects: created suspended, resumed,
// polled through an exit code that reads kStillActive (259) until the procedure has returned.
// The object is owned by one thread (the one that created it); GetExitCode may be called
// from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/win_types.h"

namespace plat {

constexpr std::uint32_t kStillActive = 259;

class WorkerThread {
public:
    using Procedure = std::uint32_t (*)(void* param);

    WorkerThread() = default;
    // Waits for the thread to end; a thread never resumed is let go without running.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread; with `suspended` it waits for Resume before running the procedure.
    bool Create(Procedure procedure, void* param, bool suspended = true);
    bool Resume();
    // kStillActive while the thread exists and has not returned, then the procedure's result.
    std::uint32_t GetExitCode() const { return exitCode_.load(std::memory_order_acquire); }
    // Waits at most `ms` (kInfinite for ever) for the end; true when it has ended.
    bool Join(std::uint32_t ms);
    bool IsCreated() const { return thread_.joinable(); }

private:
    void Run();

    std::thread thread_;
    Procedure procedure_ = nullptr;
    void* param_ = nullptr;
    std::atomic<std::uint32_t> exitCode_{kStillActive};
    std::mutex lock_;
    std::condition_variable cv_;
    bool resumed_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
};

void Sleep(std::uint32_t ms);

}  // namespace plat
