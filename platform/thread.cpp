/*
 * Runs one procedure on its own thread, behind a gate that Resume opens. lock_ guards the three
 * flags while the thread exists, and cv_ serves both directions: Resume and the destructor wake
 * Run, and Run wakes Join. After a successful Join the object can be used for another Create.
 */
#include "platform/thread.h"

#include <chrono>

namespace plat {

WorkerThread::~WorkerThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A resumed thread is not cancelled, so the join below lasts as long as its procedure
        // does.
        if (!resumed_) cancelled_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

bool WorkerThread::Create(Procedure procedure, void* param, bool suspended) {
    if (thread_.joinable() || !procedure) return false;
    // No thread exists yet, so these fields need no lock; they must be set before the thread
    // starts and reads them.
    procedure_ = procedure;
    param_ = param;
    resumed_ = !suspended;
    cancelled_ = false;
    finished_ = false;
    exitCode_.store(kStillActive, std::memory_order_release);
    try {
        thread_ = std::thread(&WorkerThread::Run, this);
    } catch (...) {
        return false;
    }
    return true;
}

bool WorkerThread::Resume() {
    if (!thread_.joinable()) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        resumed_ = true;
    }
    cv_.notify_all();
    return true;
}

void WorkerThread::Run() {
    {
        std::unique_lock<std::mutex> guard(lock_);
        // The condition is tested before sleeping, so a Resume that came earlier is not lost.
        cv_.wait(guard, [this] { return resumed_ || cancelled_; });
        if (cancelled_) {
            finished_ = true;
            exitCode_.store(0, std::memory_order_release);
            cv_.notify_all();
            return;
        }
    }
    // Called without the lock, so that Join can time out meanwhile.
    std::uint32_t code = procedure_(param_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        finished_ = true;
        exitCode_.store(code, std::memory_order_release);
    }
    cv_.notify_all();
}

bool WorkerThread::Join(std::uint32_t ms) {
    if (!thread_.joinable()) return true;
    {
        std::unique_lock<std::mutex> guard(lock_);
        auto done = [this] { return finished_; };
        if (ms == kInfinite) {
            cv_.wait(guard, done);
        } else if (!cv_.wait_for(guard, std::chrono::milliseconds(ms), done)) {
            // The thread stays joinable after a timeout, so Join can be called again.
            return false;
        }
    }
    thread_.join();
    return true;
}

void Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
