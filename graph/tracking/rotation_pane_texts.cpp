// The rows every pane over the rotation axis lays out (cursor read-outs, the ten information
// boxes, the cursor row, the range bar and the title), its text font, the names of the analysed
// and rotation channels, the information lines, the title and the printed analysis range.
#include <cstdio>
#include <string>

#include "data/util/channel_id.h"
#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/readout_panel.h"
#include "graph/tracking/rotation_pane.h"
#include "graph/tracking/track_range_caption.h"
#include "graph/tracking/tracking_family.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

// Stacks one row for each visible rotation cursor down from side.top, as two boxes: the line
// sample, then the text. Hidden cursors take no row, so boxes 2k and 2k + 1 belong to the k-th
// shown cursor, not to cursor k. Returns the first free y below the rows.
int CRotationPane::LayoutCursorRows(const RECT& side, double sample, int textFrom, int textTo,
                                    double deltaSample, int deltaTo) {
    const int w = charSize_.cx, h = charSize_.cy;
    rows_.cursorBoxes.clear();
    rows_.deltaZBoxes.clear();
    int y = side.top, shown = 0;
    for (const TrackLineStyle& c : settings_.zCursors) {
        if (c.hidden != 0) continue;
        rows_.cursorBoxes.push_back({side.left, y, side.left + static_cast<int>(sample * w), y + h});
        rows_.cursorBoxes.push_back({side.left + textFrom * w, y, side.left + textTo * w, y + h});
        y += h;
        ++shown;
    }
    // A difference needs both cursors, so unless exactly two are shown deltaZBoxes stays empty
    // from the clear above.
    if (shown == 2) {
        rows_.deltaZBoxes.push_back({side.left, y, side.left + static_cast<int>(deltaSample * w), y + h});
        rows_.deltaZBoxes.push_back({side.left + 4 * w, y, side.left + deltaTo * w, y + h});
        y += h;
    }
    return y;
}

void CRotationPane::LayoutInfoRows() {
    const int w = charSize_.cx, h = charSize_.cy;
    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    const bool hw = IsHalfWidth();
    GetMarkerRowRect(&rows_.markerRow);
    rows_.infoBoxes.clear();
    const int L = pane.left;
    int r = plot.top + h;
    auto box = [&](int top, int a, int b) {
        rows_.infoBoxes.push_back(RECT{L + a * w, top, L + b * w, top + h});
    };
    auto pair = [&] {
        box(r, 1, 5);
        // In half width the value box goes under its label and r, captured by reference, moves on
        // a row. After two pairs all later boxes therefore sit two rows lower than in full width.
        if (hw) {
            r += h;
            box(r, 2, 14);
        } else {
            box(r, 5, 17);
        }
    };
    pair();
    r += h;
    pair();
    r += h;
    box(r, 1, 9);
    // With h = 16 the next two boxes start at r + 24, half a row under the previous one, and the
    // last three at t + 40, again after half a row.
    int t = r + static_cast<int>(1.5 * h);
    box(t, 1, 9);
    box(t + h, 1, 9);
    t += 2 * h + h / 2;
    // The lowest of these must stay the last box pushed: PrintRangeText finds it through back().
    for (int i = 0; i < 3; ++i) box(t + i * h, 1, 9);
    GetRangeBarRect(&rows_.rangeBar);
    GetTitleRect(&rows_.title);
}

void CRotationPane::DrawInfoColumn(CDC* dc, int) {
    std::vector<std::string> texts;
    if (texts_.InfoColumnTexts(&texts)) texts_.DrawInfoCells(dc, rows_.infoBoxes, texts);
}

void CRotationPane::DrawTitle(CDC* dc) {
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    DrawCellLabel(dc, rows_.title,
                  TrackFitted(TrackKindTitle(analysisType_), IsHalfWidth() ? 14 : 20).c_str(), TA_LEFT);
}

void CRotationPane::PrintRangeText(CDC* dc) {
    // Before LayoutInfoRows has filled the boxes there is no back() to read.
    if (rows_.infoBoxes.empty()) return;
    DcScope scope(dc);
    CFont font;
    texts_.SelectTextFont(dc, font);
    DrawTrackRangeCaption(dc, rows_.infoBoxes.back(), charSize_.cy, settings_);
}
