// The rubber band: the user drags a rectangle from a point in a window with the left button
// held; the band is drawn inverted on the window's picture and removed again. Tests answer it
// with plat::ScopedTrackerResponder. User-interface thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/gui/wnd.h"

class CRectTracker {
public:
    // In the window's client coordinates; after a drag from the point to the release point.
    RECT m_rect{};

    // TRUE when the button was released with a rectangle that is not empty; Esc or a release
    // at the start point gives FALSE. With `allowInvert` the rectangle keeps the direction of
    // the drag (right < left when dragged leftwards), else it is normalised.
    BOOL TrackRubberBand(CWnd* wnd, POINT point, BOOL allowInvert = TRUE);
};

namespace plat {
// For tests: answers every rubber band while it lives with the release point the answer
// gives (client coordinates); the answer returns false for Esc.
class ScopedTrackerResponder {
public:
    using Answer = std::function<bool(POINT start, POINT* release)>;
    explicit ScopedTrackerResponder(Answer answer);
    ~ScopedTrackerResponder();
    ScopedTrackerResponder(const ScopedTrackerResponder&) = delete;
    ScopedTrackerResponder& operator=(const ScopedTrackerResponder&) = delete;
    static ScopedTrackerResponder* Current();
    bool Ask(POINT start, POINT* release) { return answer_ && answer_(start, release); }

private:
    Answer answer_;
    ScopedTrackerResponder* previous_;
};
}  // namespace plat
