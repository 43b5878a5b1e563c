/*
 * Shows the playback position with a marker that a second drawing removes. This works only while
 * position_ names the time of the last drawing, so each notice draws there before storing a new
 * time.
 */
#include "graph/spectrum/contour_playback.h"

#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/contour_graph.h"

void CContourPlayback::DrawCursor(CDC* dc, double t) {
    const SpectrumAxis& time = pane_.settings().timeAxis;
    if (!dc || pane_.axes().time().Compare(t) != 0) return;
    if (t == time.position || t == time.end) return;
    const int x = pane_.TimeToPixel(t);
    SIZE cell{};
    // The three points form a triangle pointing down: at x 200 with 8-pixel characters it spans
    // 192 to 208 at the row's top and ends at 200.
    const int w = pane_.GetCharSize(&cell)->cx;
    RECT plot;
    pane_.GetPlotRect(&plot);
    const RECT& row = pane_.layout().markerRow;
    DrawPlaybackMarker(dc, POINT{x, plot.top}, POINT{x, plot.bottom},
                       {POINT{x - w, row.top}, POINT{x + w, row.top}, POINT{x, row.bottom}});
}

// The marker drawn at the old place takes it off (XOR), then at the new one.
void CContourPlayback::OnReplay(const DisplayNotice& notice) {
    HostDcScope host(pane_.GetHostView());
    switch (notice.code) {
        case kNoticeReplayStart:
            DrawCursor(host.get(), static_cast<double>(notice.wParam));
            start_ = position_ = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeReplayEnd:
            DrawCursor(host.get(), position_);
            break;
        default:
            DrawCursor(host.get(), position_);
            // An advance counts from the start, not from the last position: after a start at 2000,
            // advances of 150 and 300 give 2150 and 2300.
            position_ = start_ + static_cast<std::int32_t>(notice.wParam);
            DrawCursor(host.get(), position_);
            break;
    }
}
