// The record with which panes keep their cursors in step: a pane that moved cursors hands its
// record's address to the host window, which passes it to every graph as notice 76. The first
// word tells whose it is: 0 from a T-Y pane (positions in ms), 1 from an FFT pane (in Hz); each
// kind applies only its own. Plain data.
#pragma once

#include <cstdint>

struct CursorSyncRecord {
    std::int32_t valid = 0;
    std::int32_t count = 0;  // entries in use, at most 8
    std::int32_t index[8] = {};
    double position[8] = {};
};
static_assert(sizeof(CursorSyncRecord) == 104);
