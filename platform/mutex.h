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
WaitResult WaitForMutexes(const MutexHandle* handles, std::size_t count, bool waitAll,
                          std::uint32_t ms, std::size_t* index = nullptr);
// Gives up one level of ownership; false when the calling thread does not own it.
bool ReleaseMutex(MutexHandle handle);
// Closes a handle; the mutex goes when its last handle closes.
bool CloseMutex(MutexHandle handle);

// Number of named mutexes that have open handles (for leak checks in tests).
std::size_t OpenMutexCount();

}  // namespace plat
