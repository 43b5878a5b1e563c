// The X-Y pane keeps its settings in the T-Y record (TyGraphSettings): same bytes, same layouts
// in the file. The X-Y gives its own meaning to some of the T-Y's words; the accessors below
// name them. Every other word is carried for the T-Y and written back unchanged. Any thread.
#pragma once

#include <cstdint>

#include "graph/timeseries/ty_graph_settings.h"
#include "platform/file.h"

namespace xy {

// The record is packed: its words are read and written by value, never bound to references.
#define MVX_XY_FIELD(Type, name, field)                      \
    inline Type name(const TyGraphSettings& s) {             \
        return s.field;                                      \
    }                                                        \
    inline void set_##name(TyGraphSettings& s, Type value) { \
        s.field = value;                                     \
    }

// Time in ms by which Shift+Left and Shift+Right move the selected marker.
MVX_XY_FIELD(double, markerBigStep, msPerDiv)
// Non-zero: time ranges that other panes send with notices 26, 27, 71 are ignored.
MVX_XY_FIELD(std::int32_t, ignoreRange26, tySyncOff)
MVX_XY_FIELD(std::int32_t, ignoreRange27, contourSyncOff)
MVX_XY_FIELD(std::int32_t, ignoreRange71, trackingSyncOff)
// Non-zero: marker moves of other panes are ignored.
MVX_XY_FIELD(std::int32_t, ignoreMarkerMoves, cursorSyncOff)
// 1: the range bar is hidden.
MVX_XY_FIELD(std::int32_t, rangeBarHidden, rangeBar.rangeBarOff)
MVX_XY_FIELD(double, timeRangeStart, rangeBar.rangeStart)
MVX_XY_FIELD(double, timeRangeEnd, rangeBar.rangeEnd)
#undef MVX_XY_FIELD

inline TyCursorSettings* markers(TyGraphSettings& s) {
    return s.cursors;
}

}  // namespace xy

// A new X-Y pane's record: the T-Y defaults, but range notices 26 are followed (word 64), the
// word at 290 is 0 and marker 1 has no name.
TyGraphSettings DefaultXySettings();

// Reads the record in the layout `version` selects and sets the flags older versions lacked,
// as the T-Y does, but repairs nothing else: carried words stay as stored. A record that is all
// zero (saved by the stand-in of earlier builds) gets the X-Y defaults. 0, or -1 for a missing
// file or a short read (the old layout then leaves the record untouched).
int ReadXySettings(plat::File* file, const char* version, TyGraphSettings& settings);

// The step of Shift+arrow: markerBigStep when it is positive and finite, else `plainStep`.
double XyBigMarkerStep(const TyGraphSettings& settings, double plainStep);
