// CContourPickups: the colour-contour pane's eight pick-ups on the frequency axis as the kit's
// cursor set, upright beside the map: drawn inverted, labelled when off the axis or on its ends,
// dragged freely, stepped onto the lines by the up and down keys, announced to no one. Owned by
// the pane. User-interface thread.
#pragma once

#include <vector>

#include "graph/spectrum/contour_cursor_host.h"

class CContourPickups : public CContourCursorHost {
public:
    static constexpr int kCount = 8;

    using CContourCursorHost::CContourCursorHost;

private:
    SettingsLine& Line(int pickup) override;
    const SpectrumAxis& Axis() override;
    int CursorCount() override { return kCount; }
    RECT CursorTabRow() override;
    bool CursorTabsUpright() override { return true; }
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool) override;
    void AnnounceCursorMove(int, CCursorSet&) override {}
};
