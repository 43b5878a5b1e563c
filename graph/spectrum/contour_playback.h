// CContourPlayback: the sound playback's position on the colour-contour pane: the kit's inverted
// playback marker at the replay start, moved with every advance (drawn at the old place to take
// it off, then at the new one) and taken off at the end. Owned by the pane. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"

class CDC;
class CFftContourGraph;

class CContourPlayback {
public:
    explicit CContourPlayback(CFftContourGraph& pane) : pane_(pane) {}

    // A replay start, advance or end notice, drawn on the host window.
    void OnReplay(const DisplayNotice& notice);
    // The marker at time t (ms); a second call at t removes it. None off the time axis or on
    // its ends.
    void DrawCursor(CDC* dc, double t);

private:
    CFftContourGraph& pane_;
    std::int32_t start_ = 0, position_ = 0;
};
