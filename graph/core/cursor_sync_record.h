// The record with which panes keep their cursors in step: a pane that moved cursors hands its
// record's address to the host window, which passes it to every graph as notice 76. The first
// word tells whose it is (the kinds below); each kind applies only its own. Plain data.
#pragma once

#include <cstdint>

// T-Y panes (positions in ms), frequency panes (FFT-2D, coherence, cross spectrum, FRF; in Hz),
// the order-spectrum panes (in orders) and the correlation panes' lag cursors (in ms).
inline constexpr std::int32_t kCursorSyncTime = 0;
inline constexpr std::int32_t kCursorSyncFrequency = 1;
inline constexpr std::int32_t kCursorSyncOrder = 2;
inline constexpr std::int32_t kCursorSyncLag = 4;

struct CursorSyncRecord {
    std::int32_t valid = 0;
    std::int32_t count = 0;  // entries in use, at most 8
    std::int32_t index[8] = {};
    double position[8] = {};
};
static_assert(sizeof(CursorSyncRecord) == 104);
