// Several polylines drawn in order, each with its own pen: what selecting each pen and calling
// CDC::Polyline leaves, with the pen in force selected again after. A DC that can draw such a
// set at once (dense traces over one another then cost what shows of them) says so by being a
// CPolylineSetDevice; any other DC draws the lines one after another. One thread, like the DC.
#pragma once

#include "platform/dc.h"

// One line of a set: its points (logical) and its pen.
struct PenPolyline {
    const POINT* points = nullptr;
    int count = 0;
    CPen* pen = nullptr;
};

class CPolylineSetDevice {
public:
    // A line in device coordinates with the pen it is drawn with.
    struct DeviceLine {
        const POINT* points = nullptr;
        int count = 0;
        CPen* pen = nullptr;
    };
    // Draws the whole set and answers true, or answers false having drawn nothing.
    virtual bool DrawDeviceLines(const DeviceLine* lines, int count) = 0;

protected:
    ~CPolylineSetDevice() = default;
};

BOOL DrawPolylineSet(CDC& dc, const PenPolyline* lines, int count);
