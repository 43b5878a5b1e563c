// A DC that draws nothing and records every drawing call, for tests: the call's device
// coordinates and texts together with the pen, brush, font, modes and clip in force.
// Its text metrics are fixed so that tests can predict them: the cell height is the font's
// height in device pixels (16 for the default font) and every byte is half a cell wide.
// Used by one thread, like every DC.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"

class CRecordingDC : public CDC {
public:
    struct Call {
        std::string op;  // "Polyline", "Polygon", "Rectangle", "Ellipse", "FillSolidRect", "SetPixel",
                         // "TextOut", "Scroll"
        std::vector<POINT> points;  // device coordinates (TextOut, SetPixel: one point)
        RECT rect{};                // device rectangle, scroll area for "Scroll"
        RECT clipArg{};             // "Scroll": the clip rectangle
        int dx = 0, dy = 0;         // "Scroll"
        COLORREF color = 0;         // FillSolidRect, SetPixel
        std::string text;           // TextOut
        // State in force
        LOGPEN pen;
        LOGBRUSH brush;
        LOGFONT font;
        int penWidth = 1;         // device pixels
        int penStyle = PS_SOLID;  // as drawn
        int fontHeight = 0;       // device pixels, sign kept
        int rop2 = R2_COPYPEN;
        int bkMode = OPAQUE;
        COLORREF bkColor = 0;
        COLORREF textColor = 0;
        UINT textAlign = 0;
        int polyFillMode = ALTERNATE;
        RECT clip{};  // device clip in force
    };

    explicit CRecordingDC(int kind = DC_KIND_SCREEN, int width = 800, int height = 600, int dpi = 96);

    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    void DevPolyline(const POINT* points, int count) override;
    void DevPolygon(const POINT* points, int count) override;
    void DevRectangle(const RECT& rect) override;
    void DevEllipse(const RECT& rect) override;
    void DevFillSolidRect(const RECT& rect, COLORREF color) override;
    void DevSetPixel(int x, int y, COLORREF color) override;
    void DevTextOut(int x, int y, std::string_view text) override;
    SIZE DevGetTextExtent(std::string_view text) const override;
    void DevGetTextMetrics(TEXTMETRIC* metrics) const override;
    void DevScroll(int dx, int dy, const RECT& scroll, const RECT& clip) override;
    int DevGetDeviceCaps(int index) const override;

private:
    Call& Record(const char* op);
    int CellHeight() const;

    int width_;
    int height_;
    int dpi_;
    std::vector<Call> calls_;
};
