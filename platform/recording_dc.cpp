/*
 * Turns each device-level drawing call into an entry of a list, in call order, which a test reads
 * back through calls(). A drawing override first goes through Record, which appends an entry
 * holding the drawing state in force, and then fills in the fields its own operation uses; the
 * others keep their defaults. Text sizes and device capabilities are computed from the font height
 * and the constructor's arguments.
 */
#include "platform/recording_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// A resolution of zero or less becomes 96, so the divisions by dpi_ in DevGetDeviceCaps have a
// positive divisor.
CRecordingDC::CRecordingDC(int kind, int width, int height, int dpi)
    : CDC(kind), width_(width), height_(height), dpi_(dpi > 0 ? dpi : 96) {}

// The returned reference points into calls_ and is good only until the next Record or ClearCalls.
// The state is stored by value, so a later change of pen or font leaves earlier entries as they
// were.
CRecordingDC::Call& CRecordingDC::Record(const char* op) {
    Call& c = calls_.emplace_back();
    c.op = op;
    c.pen = GetCurrentPen();
    c.brush = GetCurrentBrush();
    c.font = GetCurrentFont();
    c.penWidth = GetDevicePenWidth();
    c.penStyle = GetDevicePenStyle();
    c.fontHeight = GetDeviceFontHeight();
    c.rop2 = GetROP2();
    c.bkMode = GetBkMode();
    c.bkColor = GetBkColor();
    c.textColor = GetTextColor();
    c.textAlign = GetTextAlign();
    c.polyFillMode = GetPolyFillMode();
    c.clip = GetDeviceClip();
    return c;
}

void CRecordingDC::DevPolyline(const POINT* points, int count) {
    Record("Polyline").points.assign(points, points + count);
}

void CRecordingDC::DevPolygon(const POINT* points, int count) {
    Record("Polygon").points.assign(points, points + count);
}

void CRecordingDC::DevRectangle(const RECT& rect) {
    Record("Rectangle").rect = rect;
}

void CRecordingDC::DevEllipse(const RECT& rect) {
    Record("Ellipse").rect = rect;
}

void CRecordingDC::DevFillSolidRect(const RECT& rect, COLORREF color) {
    Call& c = Record("FillSolidRect");
    c.rect = rect;
    c.color = color;
}

void CRecordingDC::DevSetPixel(int x, int y, COLORREF color) {
    Call& c = Record("SetPixel");
    c.points.push_back({x, y});
    c.color = color;
}

void CRecordingDC::DevTextOut(int x, int y, std::string_view text) {
    Call& c = Record("TextOut");
    c.points.push_back({x, y});
    c.text = std::string(text);
}

int CRecordingDC::CellHeight() const {
    // The device font height can be negative, so its size alone counts: -20 gives 20.
    int h = std::abs(GetDeviceFontHeight());
    return h == 0 ? 16 : h;
}

SIZE CRecordingDC::DevGetTextExtent(std::string_view text) const {
    // At height 16 a byte is 8 wide, so "abc" measures 24 by 16. The minimum of 1 keeps text from
    // having no width at height 1.
    int cellWidth = std::max(1, CellHeight() / 2);
    return {static_cast<std::int32_t>(text.size()) * cellWidth, CellHeight()};
}

void CRecordingDC::DevGetTextMetrics(TEXTMETRIC* metrics) const {
    TEXTMETRIC tm;
    tm.tmHeight = CellHeight();
    // The ascent rounds down and the descent takes the rest, so the two add up to the height: 16
    // splits into 12 and 4.
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = std::max(1, CellHeight() / 2);
    tm.tmMaxCharWidth = tm.tmAveCharWidth * 2;
    tm.tmWeight = GetCurrentFont().lfWeight;
    tm.tmPitchAndFamily = GetCurrentFont().lfPitchAndFamily;
    tm.tmCharSet = GetCurrentFont().lfCharSet;
    *metrics = tm;
}

void CRecordingDC::DevScroll(int dx, int dy, const RECT& scroll, const RECT& clip) {
    Call& c = Record("Scroll");
    c.dx = dx;
    c.dy = dy;
    c.rect = scroll;
    c.clipArg = clip;
}

int CRecordingDC::DevGetDeviceCaps(int index) const {
    switch (index) {
        case HORZRES:
            return width_;
        case VERTRES:
            return height_;
        case HORZSIZE:
            // Millimetres from pixels at 25.4 mm to the inch, rounded to nearest: 800 pixels at 96
            // dpi give 212.
            return static_cast<int>(std::lround(width_ * 25.4 / dpi_));
        case VERTSIZE:
            return static_cast<int>(std::lround(height_ * 25.4 / dpi_));
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi_;
        case BITSPIXEL:
            return 24;
        case PHYSICALWIDTH:
            return width_;
        case PHYSICALHEIGHT:
            return height_;
        default:
            return 0;
    }
}
