/*
 * Connects the pick-ups to the cursor kit, with positions in the settings record and pixels from
 * the frequency axis.
 */
#include "graph/spectrum/contour_pickups.h"

#include "graph/spectrum/contour_graph.h"
#include "platform/gui/messages.h"

SettingsLine& CContourPickups::Line(int pickup) {
    // The index must lie between 0 and kCount - 1.
    return pane_.settings().pickup[pickup];
}

const SpectrumAxis& CContourPickups::Axis() {
    return pane_.settings().freqAxis;
}

RECT CContourPickups::CursorTabRow() {
    return pane_.layout().pickupColumn;
}

bool CContourPickups::CursorToPixel(double position, int* pixel) {
    *pixel = pane_.FrequencyToPixel(position);
    return true;
}

bool CContourPickups::PixelToCursor(int pixel, double* position) {
    // A dragged pick-up goes where the pointer is; the keys put it on a line.
    *position = pane_.axes().PixelToFrequency(pixel);
    return true;
}

bool CContourPickups::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_UP && key != VK_DOWN) return false;
    const double spacing = pane_.spectra().LineSpacing();
    *target = Line(cursor).position;
    const int i = pane_.frames().FindLine(*target + (key == VK_UP ? spacing : -spacing), 0);
    if (i >= 0) *target = i * spacing;
    return true;
}

void CContourPickups::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    pane_.cells().DrawReadouts(dc, 0);
}

CWnd* CContourPickups::CursorView(bool) {
    return pane_.GetHostView();
}
