/*
 * Keeps named mutexes in one process-wide registry, where a handle is a small record pointing at
 * the state shared by all handles of that name. Waits check the handles, sleep on the registry's
 * condition until the states are free, and take them under the same lock; releasing the last level
 * or closing a handle wakes the sleepers to look again. Valid, Available, Take, Give and NewHandle
 * take no lock themselves: their callers must hold the registry lock. MutexLock and MultiMutexLock
 * tie a wait and its release to a scope.
 */
#include "platform/mutex.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace plat {

struct MutexState {
    std::string name;
    // Has a meaning only while count is above 0.
    std::thread::id owner;
    std::uint32_t count = 0;  // levels of ownership held by `owner`
    // Open handles to this state; the state is destroyed when this reaches 0.
    std::size_t handles = 0;
};

struct MutexRecord {
    MutexState* state;
};

namespace {

// One lock and one condition for the whole registry: waits for several mutexes must see a
// consistent picture of all of them.
struct Registry {
    std::mutex lock;
    std::condition_variable changed;
    // Held through unique_ptr, so the state pointers in the handles stay good as the map changes.
    std::map<std::string, std::unique_ptr<MutexState>, std::less<>> byName;
    std::set<MutexRecord*> handles;
};

Registry& TheRegistry() {
    static Registry* r = new Registry;  // never destroyed: threads may still wait at exit
    return *r;
}

bool Valid(Registry& r, MutexHandle h) {
    // Looks the pointer up without reading through it, so a handle already closed can be turned
    // down.
    return h && r.handles.count(h) != 0;
}

bool Available(const MutexState& s, std::thread::id me) {
    // The owner passes too, which lets it wait again without blocking on itself.
    return s.count == 0 || s.owner == me;
}

// Does not check anything: the caller must have found the state Available under the same hold of
// the lock.
void Take(MutexState& s, std::thread::id me) {
    s.owner = me;
    ++s.count;
}

// Gives up one level of the calling thread's ownership; the registry lock is held.
bool Give(Registry& r, MutexHandle handle) {
    if (!Valid(r, handle)) return false;
    MutexState& s = *handle->state;
    if (s.count == 0 || s.owner != std::this_thread::get_id()) return false;
    if (--s.count == 0) {
        s.owner = std::thread::id();
        // Only the last level wakes waiters: going from 2 to 1 frees nothing. All are woken
        // because they wait for different sets, and a single one woken might still be unable to go
        // on.
        r.changed.notify_all();
    }
    return true;
}

MutexHandle NewHandle(Registry& r, MutexState& s) {
    auto* h = new MutexRecord{&s};
    ++s.handles;
    r.handles.insert(h);
    return h;
}

}  // namespace

MutexHandle CreateNamedMutex(std::string_view name) {
    if (name.empty()) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.byName.find(name);
    if (it == r.byName.end()) {
        auto state = std::make_unique<MutexState>();
        state->name = std::string(name);
        it = r.byName.emplace(state->name, std::move(state)).first;
    }
    return NewHandle(r, *it->second);
}

MutexHandle OpenNamedMutex(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    return NewHandle(r, *it->second);
}

WaitResult WaitForMutex(MutexHandle handle, std::uint32_t ms) {
    return WaitForMutexes(&handle, 1, true, ms);
}

WaitResult WaitForMutexes(const MutexHandle* handles, std::size_t count, bool waitAll, std::uint32_t ms,
                          std::size_t* index) {
    if (!handles || count == 0) return WaitResult::kFailed;
    Registry& r = TheRegistry();
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(r.lock);
    std::vector<MutexState*> states;
    for (std::size_t i = 0; i < count; ++i) {
        if (!Valid(r, handles[i])) return WaitResult::kFailed;
        // The states are copied out once; ready checks the handles again before it uses these
        // pointers, since a close during the wait may destroy a state.
        states.push_back(handles[i]->state);
    }
    auto ready = [&]() -> bool {
        // A handle closed meanwhile ends the wait (and fails it) before its state is read.
        for (std::size_t i = 0; i < count; ++i)
            if (!Valid(r, handles[i])) return true;
        if (waitAll) {
            for (MutexState* s : states)
                if (!Available(*s, me)) return false;
            return true;
        }
        for (MutexState* s : states)
            if (Available(*s, me)) return true;
        return false;
    };
    // Tried once before any sleep, so a free mutex is obtained even with ms 0.
    if (!ready()) {
        if (ms == 0) return WaitResult::kTimedOut;
        if (ms == kInfinite) {
            // The wait lets go of the registry lock while asleep and holds it again when ready is
            // tested, so nobody can take a mutex between that test and the Take below.
            r.changed.wait(guard, ready);
        } else {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            // On reaching the deadline, ready is tested a last time, so a mutex freed just then is
            // still obtained.
            if (!r.changed.wait_until(guard, deadline, ready)) return WaitResult::kTimedOut;
        }
        // A handle may have been closed while we waited.
        for (std::size_t i = 0; i < count; ++i)
            if (!Valid(r, handles[i])) return WaitResult::kFailed;
    }
    if (waitAll) {
        // The same mutex named twice in one wait is taken once.
        std::set<MutexState*> distinct(states.begin(), states.end());
        for (MutexState* s : distinct) Take(*s, me);
        if (index) *index = 0;
    } else {
        // The lowest free position wins: with the first mutex held by another thread and the next
        // two free, index becomes 1 and the third stays untouched.
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (Available(*states[i], me)) {
                Take(*states[i], me);
                if (index) *index = i;
                break;
            }
        }
    }
    return WaitResult::kObtained;
}

bool ReleaseMutex(MutexHandle handle) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return Give(r, handle);
}

bool CloseMutex(MutexHandle handle) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!Valid(r, handle)) return false;
    MutexState* s = handle->state;
    // Removed from the set before the delete, so Valid refuses the handle from here on. Ownership
    // is not changed by closing: while other handles remain, owner and count stay as they are.
    r.handles.erase(handle);
    delete handle;
    if (--s->handles == 0) r.byName.erase(s->name);
    r.changed.notify_all();  // waiters on a closed handle must fail, not hang
    return true;
}

std::size_t OpenMutexCount() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.byName.size();
}

MutexLock::MutexLock(MutexHandle handle, std::uint32_t ms) : handle_(handle) {
    // A null handle skips the wait and leaves result_ at kFailed, so nothing is owned.
    if (handle_) result_ = WaitForMutex(handle_, ms);
}

MutexLock::MutexLock(std::string_view name, std::uint32_t ms)
    : handle_(OpenNamedMutex(name)), ownsHandle_(true) {
    if (handle_) result_ = WaitForMutex(handle_, ms);
}

MutexLock::~MutexLock() {
    // Must come before the close: Give refuses a handle that is no longer valid.
    Release();
    if (ownsHandle_ && handle_) CloseMutex(handle_);
}

void MutexLock::Release() {
    if (Owns()) ReleaseMutex(handle_);
    // Makes a second Release, such as the one in the destructor, do nothing. It also replaces an
    // earlier kTimedOut.
    result_ = WaitResult::kFailed;
}

MultiMutexLock::MultiMutexLock(const MutexHandle* handles, std::size_t count, std::uint32_t ms)
    : handles_(handles), count_(count), result_(WaitForMutexes(handles, count, true, ms)) {}

MultiMutexLock::~MultiMutexLock() {
    Release();
}

void MultiMutexLock::Release() {
    if (Owns()) {
        Registry& r = TheRegistry();
        // Held across the whole loop, so waiters see the set freed in one step. Give is called
        // directly because ReleaseMutex would lock this non-recursive mutex again.
        std::lock_guard<std::mutex> guard(r.lock);
        // The wait took a mutex named twice only once: it is given up once.
        std::set<MutexState*> given;
        for (std::size_t i = 0; i < count_; ++i) {
            // Validity comes first, since the state of a closed handle must not be read; such a
            // handle is passed over.
            if (Valid(r, handles_[i]) && given.insert(handles_[i]->state).second) Give(r, handles_[i]);
        }
    }
    result_ = WaitResult::kFailed;
}

}  // namespace plat
