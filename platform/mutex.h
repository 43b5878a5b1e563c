// Named mutexes shared by the threads of this process. Opening a name twice gives two
// handles to one mutex. Ownership is per thread and counted: the owner may wait again and
// must release as often. Waiting for several mutexes with waitAll takes them all at once or
// none, so two threads taking the same set never deadlock. All functions are thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win_types.h"

namespace plat {

struct MutexRecord;
using MutexHandle = MutexRecord*;

enum class WaitResult { kObtained, kTimedOut, kFailed };

// Creates the mutex, or opens it when the name exists; null on failure (empty name).
MutexHandle CreateNamedMutex(std::string_view name);
// Opens an existing mutex; null when no handle to that name is open.
MutexHandle OpenNamedMutex(std::string_view name);
// Waits at most `ms` milliseconds (0 tries once, kInfinite waits for ever).
WaitResult WaitForMutex(MutexHandle handle, std::uint32_t ms);
// Waits for all (waitAll) or any of the handles. With waitAll false, *index receives the
// position of the one obtained.
WaitResult WaitForMutexes(const MutexHandle* handles, std::size_t count, bool waitAll, std::uint32_t ms,
                          std::size_t* index = nullptr);
// Gives up one level of ownership; false when the calling thread does not own it.
bool ReleaseMutex(MutexHandle handle);
// Closes a handle; the mutex goes when its last handle closes.
bool CloseMutex(MutexHandle handle);

// Number of named mutexes that have open handles (for leak checks in tests).
std::size_t OpenMutexCount();

// Takes one named mutex for a scope: waits at most `ms` when made and, when it obtained the
// mutex, releases it when it goes (or at Release, which ends the hold early). A lock that timed
// out or failed owns nothing. Made from a handle, it borrows the handle; made from a name, it
// opens the existing mutex of that name for its lifetime and closes it at the end (no mutex of
// that name: HasMutex is false and nothing is owned). Used on one thread only.
class MutexLock {
public:
    MutexLock(MutexHandle handle, std::uint32_t ms);
    MutexLock(std::string_view name, std::uint32_t ms);
    ~MutexLock();
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    bool Owns() const { return result_ == WaitResult::kObtained; }
    WaitResult Result() const { return result_; }
    bool HasMutex() const { return handle_ != nullptr; }
    // Releases the mutex now when it is owned; the lock owns nothing afterwards.
    void Release();

private:
    MutexHandle handle_ = nullptr;
    bool ownsHandle_ = false;
    WaitResult result_ = WaitResult::kFailed;
};

// Takes several named mutexes at once (all or none, as WaitForMutexes with waitAll) and gives
// them up together, in the order of the array, at Release or when it goes. The array of
// handles is borrowed and must outlive the lock. Used on one thread only.
class MultiMutexLock {
public:
    MultiMutexLock(const MutexHandle* handles, std::size_t count, std::uint32_t ms);
    ~MultiMutexLock();
    MultiMutexLock(const MultiMutexLock&) = delete;
    MultiMutexLock& operator=(const MultiMutexLock&) = delete;

    bool Owns() const { return result_ == WaitResult::kObtained; }
    WaitResult Result() const { return result_; }
    void Release();

private:
    const MutexHandle* handles_;
    std::size_t count_;
    WaitResult result_;
};

}  // namespace plat
