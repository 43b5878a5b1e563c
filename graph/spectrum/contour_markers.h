// CContourMarkers: the colour-contour pane's two time markers (0 the frame marker, 1 the range
// marker) as the kit's cursor set: drawn inverted (a second drawing removes them), labelled when
// off the time axis or exactly on its ends, snapped onto the display frames, their lines shown
// while one is dragged or when the lines are on; a move is copied to the time-range bar and
// announced to the host, which hands it to the other panes, whose records move them back.
// Owned by the pane. User-interface thread.
#pragma once

#include <vector>

#include "graph/spectrum/contour_cursor_host.h"

class CContourMarkers : public CContourCursorHost {
public:
    using CContourCursorHost::CContourCursorHost;

    // The frame at or after `wanted`; false without one (the marker stays).
    bool SnapToFrame(double wanted, double* snapped);
    // The host messages of a move of marker 0, marker 1 or both (2): the frame marker's time
    // with marker 0 (`withFrame`), then the range and the cursor-sync record.
    void AnnounceTimes(bool withFrame);
    void Announce(int which);
    // The sync record naming marker 0, 1 or both (2); none for a negative part.
    void PrepareSync(int which);

private:
    SettingsLine& Line(int marker) override;
    const SpectrumAxis& Axis() override;
    int CursorCount() override { return 2; }
    RECT CursorTabRow() override;
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    bool SnapCursorPosition(int, double wanted, bool, double* snapped) override {
        return SnapToFrame(wanted, snapped);
    }
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void CursorsMoved() override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    void AnnounceCursorMove(int cursor, CCursorSet&) override { Announce(cursor); }
};
