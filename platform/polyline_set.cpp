/*
 * Draws a set of polylines through the device's own set drawing where the DC offers it, otherwise
 * one by one with each pen selected in turn. For the device, points are first brought to device
 * coordinates, in one shared buffer unless the mapping changes nothing. A device that declines has
 * drawn nothing, so the one-by-one loop can then draw the full set.
 */
#include "platform/polyline_set.h"

#include <vector>

namespace {

// The line's pen as selected (one never created leaves the pen in force), selected again
// before the next line.
class LinePen {
public:
    LinePen(CDC& dc, CPen* pen) : dc_(dc), old_(pen ? dc.SelectObject(pen) : nullptr) {}
    ~LinePen() {
        if (old_) dc_.SelectObject(old_);
    }
    LinePen(const LinePen&) = delete;
    LinePen& operator=(const LinePen&) = delete;

private:
    CDC& dc_;
    CPen* old_;
};

}  // namespace

BOOL DrawPolylineSet(CDC& dc, const PenPolyline* lines, int count) {
    if (!lines || count <= 0) return FALSE;
    auto* device = dynamic_cast<CPolylineSetDevice*>(&dc);
    if (device) {
        // The text mapping with both origins alike leaves the points as they are: no copy.
        const POINT windowOrg = dc.GetWindowOrg(), viewportOrg = dc.GetViewportOrg();
        const SIZE windowExt = dc.GetWindowExt(), viewportExt = dc.GetViewportExt();
        const bool identity = dc.GetMapMode() == MM_TEXT && windowOrg.x == viewportOrg.x &&
                              windowOrg.y == viewportOrg.y && windowExt.cx == viewportExt.cx &&
                              windowExt.cy == viewportExt.cy;
        std::size_t total = 0;
        for (int i = 0; i < count; ++i) {
            if (lines[i].points && lines[i].count >= 2) total += static_cast<std::size_t>(lines[i].count);
        }
        std::vector<POINT> points;
        // The set keeps pointers into this buffer, so it must never reallocate while filling. The
        // total therefore has to count lines by the same test as the loop below. Lines of 3 and 4
        // points reserve 7, and the second starts at 3.
        if (!identity) points.reserve(total);
        std::vector<CPolylineSetDevice::DeviceLine> set;
        set.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const PenPolyline& line = lines[i];
            if (!line.points || line.count < 2) continue;
            if (identity) {
                set.push_back({line.points, line.count, line.pen});
                continue;
            }
            const std::size_t at = points.size();
            points.insert(points.end(), line.points, line.points + line.count);
            dc.LPtoDP(points.data() + at, line.count);
            set.push_back({points.data() + at, line.count, line.pen});
        }
        // With no line of two points or more there is nothing to draw, which counts as success.
        if (set.empty() || device->DrawDeviceLines(set.data(), static_cast<int>(set.size()))) return TRUE;
    }
    for (int i = 0; i < count; ++i) {
        // Lives for one pass of the loop, so the previous pen is back before the next line selects
        // its own.
        LinePen pen(dc, lines[i].pen);
        dc.Polyline(lines[i].points, lines[i].count);
    }
    return TRUE;
}
