// BusyGuard: the re-entry guard of a graph's computations and trace draws. A wait cursor or a
// message box can let a redraw run inside a computation; the inner one finds the flag raised
// and does nothing. Not a lock: user-interface thread only.
#pragma once

#include <cstdint>

class BusyGuard {
public:
    explicit BusyGuard(std::int32_t& busy) : busy_(busy), owner_(busy == 0) {
        if (owner_) busy_ = 1;
    }
    ~BusyGuard() {
        if (owner_) busy_ = 0;
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool Acquired() const { return owner_; }

private:
    std::int32_t& busy_;
    bool owner_;
};
