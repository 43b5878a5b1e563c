/*
 * Implements a device context that takes logical coordinates and passes device pixels on. Drawing
 * methods map their points through ToDevice, using the origins and extents in state_, and hand the
 * result to the Dev methods; text measures come back through DPtoLP. Selected objects, colours,
 * mapping, current position and clip sit together in state_, so SaveDC and RestoreDC handle them
 * as one. The position is kept in logical units but the clip in device pixels, so a later change
 * of mapping does not move the clip.
 */
#include "platform/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/text.h"

namespace {

// GDI rounds mapped coordinates to the nearest device unit.
std::int32_t RoundCoord(double v) {
    // Halves go up, below zero too: 2.5 becomes 3 and -2.5 becomes -2. A plain cast would cut
    // towards zero instead.
    return static_cast<std::int32_t>(std::floor(v + 0.5));
}

RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other or merely touch give the zero rectangle, not one with
    // crossed edges.
    if (r.left >= r.right || r.top >= r.bottom) r = RECT{};
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

template <class T>
T* SelectInto(T* object, CGdiObject::Kind kind, T*& slot) {
    // On refusal the slot keeps its object and the result is null. On success the result is the
    // former object, which is not null because the constructor fills the slots; the SelectObject
    // overloads rely on this to tell the two apart.
    if (!object || !object->IsCreated() || object->GetKind() != kind) return nullptr;
    T* previous = slot;
    slot = object;
    return previous;
}

}  // namespace

CDC::CDC(int kind) : kind_(kind) {
    // State holds both the selected object, to hand back at the next selection, and its logical
    // description, which the drawing methods read.
    state_.penObject = static_cast<CPen*>(plat::GetStockObject(BLACK_PEN));
    state_.brushObject = static_cast<CBrush*>(plat::GetStockObject(WHITE_BRUSH));
    state_.fontObject = static_cast<CFont*>(plat::GetStockObject(SYSTEM_FONT));
    state_.pen = state_.penObject->GetLogPen();
    state_.brush = state_.brushObject->GetLogBrush();
    state_.font = state_.fontObject->GetLogFont();
}

CPen* CDC::SelectObject(CPen* pen) {
    CPen* previous = SelectInto(pen, CGdiObject::Kind::kPen, state_.penObject);
    if (previous) state_.pen = pen->GetLogPen();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* previous = SelectInto(brush, CGdiObject::Kind::kBrush, state_.brushObject);
    if (previous) state_.brush = brush->GetLogBrush();
    return previous;
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* previous = SelectInto(font, CGdiObject::Kind::kFont, state_.fontObject);
    if (previous) state_.font = font->GetLogFont();
    return previous;
}

CGdiObject* CDC::SelectStockObject(int index) {
    CGdiObject* object = plat::GetStockObject(index);
    if (!object) return nullptr;
    // The object's kind picks the slot, so selecting a stock brush returns the previous brush.
    switch (object->GetKind()) {
        case CGdiObject::Kind::kPen:
            return SelectObject(static_cast<CPen*>(object));
        case CGdiObject::Kind::kBrush:
            return SelectObject(static_cast<CBrush*>(object));
        case CGdiObject::Kind::kFont:
            return SelectObject(static_cast<CFont*>(object));
        default:
            return nullptr;
    }
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(state_.bkColor, color);
}

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(state_.bkMode, mode);
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(state_.textColor, color);
}

int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(state_.rop2, mode);
}

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(state_.polyFillMode, mode);
}

UINT CDC::SetTextAlign(UINT flags) {
    return std::exchange(state_.textAlign, flags);
}

// Mapping ------------------------------------------------------------------------------------

void CDC::SetFixedExtents(int mode) {
    // Metric and English modes: window units per inch against device pixels per inch.
    int unitsPerInch = 0;
    // An inch is 25.4 mm, so tenths of a millimetre give 254 units; 72 points of 20 twips give
    // 1440.
    switch (mode) {
        case MM_LOMETRIC:
            unitsPerInch = 254;
            break;
        case MM_HIMETRIC:
            unitsPerInch = 2540;
            break;
        case MM_LOENGLISH:
            unitsPerInch = 100;
            break;
        case MM_HIENGLISH:
            unitsPerInch = 1000;
            break;
        case MM_TWIPS:
            unitsPerInch = 1440;
            break;
        default:
            // MM_TEXT ends up here: one unit is one pixel, which is what the short path in
            // ToDevice looks for.
            state_.windowExt = {1, 1};
            state_.viewportExt = {1, 1};
            return;
    }
    // The minus makes y grow upwards: in MM_LOENGLISH at 96 pixels per inch, y = 50 becomes 50 *
    // -96 / 100 = -48. The minimum of 1 matters because ToLogical divides by these values.
    state_.windowExt = {unitsPerInch, unitsPerInch};
    state_.viewportExt = {std::max(1, DevGetDeviceCaps(LOGPIXELSX)),
                          -std::max(1, DevGetDeviceCaps(LOGPIXELSY))};
}

int CDC::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int previous = std::exchange(state_.mapMode, mode);
    // The two free modes take over the extents of the mode before them; isotropic then evens them
    // out.
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) SetFixedExtents(mode);
    if (mode == MM_ISOTROPIC) KeepIsotropic();
    return previous;
}

void CDC::KeepIsotropic() {
    // Equal scale on both axes: the viewport extent of the larger scale shrinks.
    SIZE& we = state_.windowExt;
    SIZE& ve = state_.viewportExt;
    if (we.cx == 0 || we.cy == 0) return;
    double sx = std::fabs(static_cast<double>(ve.cx) / we.cx);
    double sy = std::fabs(static_cast<double>(ve.cy) / we.cy);
    // A window of 100 by 100 on a viewport of 200 by 100 has scales 2 and 1, so the viewport width
    // drops to 100.
    if (sx > sy) {
        int v = RoundCoord(sy * std::abs(we.cx));
        ve.cx = ((ve.cx < 0) != (we.cx < 0)) ? -v : v;
    } else if (sy > sx) {
        int v = RoundCoord(sx * std::abs(we.cy));
        ve.cy = ((ve.cy < 0) != (we.cy < 0)) ? -v : v;
    }
}

SIZE CDC::SetWindowExt(int cx, int cy) {
    SIZE previous = state_.windowExt;
    // Extents serve as divisors, so a zero argument changes nothing; neither does a call in a
    // fixed mode. The return value does not show whether the call took effect.
    if ((state_.mapMode == MM_ISOTROPIC || state_.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        state_.windowExt = {cx, cy};
        if (state_.mapMode == MM_ISOTROPIC) KeepIsotropic();
    }
    return previous;
}

SIZE CDC::SetViewportExt(int cx, int cy) {
    SIZE previous = state_.viewportExt;
    if ((state_.mapMode == MM_ISOTROPIC || state_.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        state_.viewportExt = {cx, cy};
        // The shrunken extent is what gets stored, so a window extent set afterwards is fitted to
        // that smaller box, not to cx and cy.
        if (state_.mapMode == MM_ISOTROPIC) KeepIsotropic();
    }
    return previous;
}

POINT CDC::SetWindowOrg(int x, int y) {
    return std::exchange(state_.windowOrg, POINT{x, y});
}
POINT CDC::SetViewportOrg(int x, int y) {
    return std::exchange(state_.viewportOrg, POINT{x, y});
}

POINT CDC::OffsetWindowOrg(int dx, int dy) {
    POINT previous = state_.windowOrg;
    state_.windowOrg = {previous.x + dx, previous.y + dy};
    return previous;
}

POINT CDC::OffsetViewportOrg(int dx, int dy) {
    POINT previous = state_.viewportOrg;
    state_.viewportOrg = {previous.x + dx, previous.y + dy};
    return previous;
}

POINT CDC::ToDevice(POINT p) const {
    const State& s = state_;
    // The text mapping is a shift: every polyline point passes here.
    if (s.windowExt.cx == 1 && s.windowExt.cy == 1 && s.viewportExt.cx == 1 && s.viewportExt.cy == 1)
        return {p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
    // Worked in double because the product could overflow 32 bits. The scaled offset is rounded
    // before the origin is added: 30 units at 96 pixels per 100 units is 28.8, so 29 pixels from
    // the origin.
    return {RoundCoord(static_cast<double>(p.x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx) +
                s.viewportOrg.x,
            RoundCoord(static_cast<double>(p.y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy) +
                s.viewportOrg.y};
}

POINT CDC::ToLogical(POINT p) const {
    const State& s = state_;
    // Not an exact inverse: with 100 units on 96 pixels, logical 12 and 13 both land on pixel 12,
    // which maps back to 13.
    return {RoundCoord(static_cast<double>(p.x - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx) +
                s.windowOrg.x,
            RoundCoord(static_cast<double>(p.y - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy) +
                s.windowOrg.y};
}

RECT CDC::ToDeviceRect(const RECT& r) const {
    POINT a = ToDevice({r.left, r.top});
    POINT b = ToDevice({r.right, r.bottom});
    // A y axis pointing up swaps top and bottom, and IsEmpty would take the crossed edges for an
    // empty rectangle.
    return Normalized({a.x, a.y, b.x, b.y});
}

void CDC::LPtoDP(POINT* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = ToDevice(points[i]);
}

void CDC::LPtoDP(RECT* rect) const {
    // Unlike in ToDeviceRect the corners are not put in order, so top may end up greater than
    // bottom.
    POINT a = ToDevice({rect->left, rect->top});
    POINT b = ToDevice({rect->right, rect->bottom});
    *rect = {a.x, a.y, b.x, b.y};
}

void CDC::LPtoDP(SIZE* size) const {
    const State& s = state_;
    // A size has no position, so the origins stay out, and abs drops the direction of the axis.
    size->cx = std::abs(RoundCoord(static_cast<double>(size->cx) * s.viewportExt.cx / s.windowExt.cx));
    size->cy = std::abs(RoundCoord(static_cast<double>(size->cy) * s.viewportExt.cy / s.windowExt.cy));
}

void CDC::DPtoLP(POINT* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = ToLogical(points[i]);
}

void CDC::DPtoLP(RECT* rect) const {
    POINT a = ToLogical({rect->left, rect->top});
    POINT b = ToLogical({rect->right, rect->bottom});
    *rect = {a.x, a.y, b.x, b.y};
}

void CDC::DPtoLP(SIZE* size) const {
    const State& s = state_;
    size->cx = std::abs(RoundCoord(static_cast<double>(size->cx) * s.windowExt.cx / s.viewportExt.cx));
    size->cy = std::abs(RoundCoord(static_cast<double>(size->cy) * s.windowExt.cy / s.viewportExt.cy));
}

bool CDC::IsYAxisUp() const {
    // Extents of 254 and -96 give true; two negative ones cancel out. DrawText uses this to find
    // the way to the next line.
    return (state_.viewportExt.cy < 0) != (state_.windowExt.cy < 0);
}

int CDC::GetDevicePenWidth() const {
    int width = state_.pen.lopnWidth.x;
    // Widths up to 1 give one pixel whatever the mapping. Wider pens follow the x scale alone and
    // keep at least one pixel.
    if (width <= 1) return 1;
    SIZE s{width, 0};
    LPtoDP(&s);
    return std::max(1, static_cast<int>(s.cx));
}

int CDC::GetDevicePenStyle() const {
    int style = static_cast<int>(state_.pen.lopnStyle & PS_STYLE_MASK);
    // As in GDI, dash and dot patterns are for one-pixel pens. The test uses the device width, so
    // a change of scale can turn a dashed pen solid.
    if (style >= PS_DASH && style <= PS_DASHDOTDOT && GetDevicePenWidth() > 1) return PS_SOLID;
    return style;
}

int CDC::GetDeviceFontHeight() const {
    int height = state_.font.lfHeight;
    if (height == 0) return 0;
    // LPtoDP returns a magnitude, so the sign is put back below: in GDI a negative height means
    // the character height, a positive one the cell height.
    SIZE s{0, std::abs(height)};
    LPtoDP(&s);
    int device = std::max(1, static_cast<int>(s.cy));
    return height < 0 ? -device : device;
}

// Clipping -----------------------------------------------------------------------------------

RECT CDC::DevGetSystemClip() const {
    return {0, 0, DevGetDeviceCaps(HORZRES), DevGetDeviceCaps(VERTRES)};
}

RECT CDC::GetDeviceClip() const {
    return state_.hasClip ? state_.clip : DevGetSystemClip();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    // Starting from the clip in force, repeated calls can only shrink it. An empty result is kept
    // with hasClip set, which is not the same as no clip: RectVisible is then false for every
    // rectangle.
    state_.clip = Intersect(GetDeviceClip(), ToDeviceRect({left, top, right, bottom}));
    state_.hasClip = true;
    return IsEmpty(state_.clip) ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(const CRgn* region) {
    if (!region) {
        state_.hasClip = false;
        return SIMPLEREGION;
    }
    if (!region->IsCreated()) return RGN_ERROR;
    // The region's rectangle is taken as device pixels, without mapping, and replaces the former
    // clip instead of narrowing it.
    state_.clip = Intersect(DevGetSystemClip(), region->GetRect());
    state_.hasClip = true;
    return IsEmpty(state_.clip) ? NULLREGION : SIMPLEREGION;
}

int CDC::GetClipBox(RECT* rect) const {
    RECT clip = GetDeviceClip();
    POINT a = ToLogical({clip.left, clip.top});
    POINT b = ToLogical({clip.right, clip.bottom});
    *rect = Normalized({a.x, a.y, b.x, b.y});
    return IsEmpty(clip) ? NULLREGION : SIMPLEREGION;
}

BOOL CDC::RectVisible(const RECT& rect) const {
    return !IsEmpty(Intersect(GetDeviceClip(), ToDeviceRect(rect)));
}

BOOL CDC::PtVisible(int x, int y) const {
    POINT p = ToDevice({x, y});
    RECT clip = GetDeviceClip();
    // Right and bottom lie outside: with a clip from 0 to 100, x = 99 is visible and x = 100 is
    // not.
    return p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom;
}

// Lines and shapes ---------------------------------------------------------------------------

POINT CDC::MoveTo(int x, int y) {
    return std::exchange(state_.position, POINT{x, y});
}

BOOL CDC::LineTo(int x, int y) {
    // The start has to be mapped before the position is overwritten. The position moves on even
    // with a null pen, so the next LineTo starts where this one ended.
    POINT points[2] = {ToDevice(state_.position), ToDevice({x, y})};
    state_.position = {x, y};
    if ((state_.pen.lopnStyle & PS_STYLE_MASK) != PS_NULL) DevPolyline(points, 2);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    if ((state_.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL) return TRUE;
    std::vector<POINT> device(points, points + count);
    LPtoDP(device.data(), count);
    DevPolyline(device.data(), count);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    // A null pen does not end the call as it does in Polyline, since a polygon also has an inside
    // to fill.
    std::vector<POINT> device(points, points + count);
    LPtoDP(device.data(), count);
    DevPolygon(device.data(), count);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    DevRectangle(ToDeviceRect({left, top, right, bottom}));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    DevEllipse(ToDeviceRect({left, top, right, bottom}));
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    POINT p = ToDevice({x, y});
    DevSetPixel(p.x, p.y, color);
    return color;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillSolidRect(RECT{x, y, x + cx, y + cy}, color);
}

void CDC::FillSolidRect(const RECT& r, COLORREF color) {
    // A lasting side effect: the background colour changes even when the rectangle is empty and
    // nothing is painted.
    state_.bkColor = color;
    RECT device = ToDeviceRect(r);
    if (!IsEmpty(device)) DevFillSolidRect(device, color);
}

void CDC::FillRect(const RECT& r, const CBrush* brush) {
    if (!brush || !brush->IsCreated()) return;
    const LOGBRUSH& lb = brush->GetLogBrush();
    if (lb.lbStyle == BS_NULL) return;
    RECT device = ToDeviceRect(r);
    if (IsEmpty(device)) return;
    if (lb.lbStyle == BS_SOLID) {
        DevFillSolidRect(device, lb.lbColor);
        return;
    }
    // A patterned fill: the brush's rectangle without an outline, which leaves out the last
    // column and row; the rectangle handed on is one larger there.
    State kept = state_;
    // The brush and a null pen are lent to state_ for the DevRectangle call; the copy in kept
    // brings back the caller's own afterwards.
    state_.brush = lb;
    state_.pen.lopnStyle = PS_NULL;
    if (device.right < INT32_MAX) ++device.right;
    if (device.bottom < INT32_MAX) ++device.bottom;
    DevRectangle(device);
    state_ = kept;
}

void CDC::FrameRect(const RECT& r, const CBrush* brush) {
    if (!brush || !brush->IsCreated() || brush->GetLogBrush().lbStyle == BS_NULL) return;
    RECT d = ToDeviceRect(r);
    if (IsEmpty(d)) return;
    COLORREF c = brush->GetLogBrush().lbColor;
    // Painted directly in device pixels, the frame is one pixel thick at any scale and bkColor
    // stays as it was. It lies inside the rectangle: with right = 20 the last strip covers column
    // 19.
    DevFillSolidRect({d.left, d.top, d.right, d.top + 1}, c);
    DevFillSolidRect({d.left, d.bottom - 1, d.right, d.bottom}, c);
    DevFillSolidRect({d.left, d.top, d.left + 1, d.bottom}, c);
    DevFillSolidRect({d.right - 1, d.top, d.right, d.bottom}, c);
}

void CDC::Draw3dRect(const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A negative width reaches back from the far edge: for a rectangle from 10 to 30 the strip
    // covers 29 to 30, once ToDeviceRect has ordered it. The first two strips stop one unit short
    // of the far corners, which take the bottomRight colour.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    RECT d = ToDeviceRect(*rect);
    // Each border is one pixel: outer first, then inner; top/left and bottom/right colours.
    struct Border {
        UINT raised, sunken;
        COLORREF raisedTl, raisedBr, sunkenTl, sunkenBr;
    } borders[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, kEdgeLight, kEdgeDarkShadow, kEdgeShadow, kEdgeHighlight},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, kEdgeHighlight, kEdgeShadow, kEdgeDarkShadow, kEdgeLight}};
    // Each pass moves d in by a pixel on the sides it drew, so the second border lies inside the
    // first: with both borders and four sides, {0, 0, 20, 10} ends as {2, 2, 18, 8}.
    for (const Border& b : borders) {
        bool raised = (edge & b.raised) != 0;
        bool sunken = (edge & b.sunken) != 0;
        if (!raised && !sunken) continue;
        // Raised wins when both bits of a border are set; below, flat wins over mono because it is
        // assigned last.
        COLORREF tl = raised ? b.raisedTl : b.sunkenTl;
        COLORREF br = raised ? b.raisedBr : b.sunkenBr;
        if (flags & BF_MONO) tl = br = kEdgeDarkShadow;
        if (flags & BF_FLAT) tl = br = kEdgeShadow;
        if (IsEmpty(d)) break;
        if (flags & BF_TOP) DevFillSolidRect({d.left, d.top, d.right, d.top + 1}, tl);
        if (flags & BF_LEFT) DevFillSolidRect({d.left, d.top, d.left + 1, d.bottom}, tl);
        if (flags & BF_BOTTOM) DevFillSolidRect({d.left, d.bottom - 1, d.right, d.bottom}, br);
        if (flags & BF_RIGHT) DevFillSolidRect({d.right - 1, d.top, d.right, d.bottom}, br);
        if (flags & BF_TOP) ++d.top;
        if (flags & BF_LEFT) ++d.left;
        if (flags & BF_BOTTOM) --d.bottom;
        if (flags & BF_RIGHT) --d.right;
    }
    if ((flags & BF_MIDDLE) && !IsEmpty(d)) DevFillSolidRect(d, kEdgeFace);
    if (flags & BF_ADJUST) {
        // Back to the caller's orientation of the rectangle.
        RECT logical = d;
        DPtoLP(&logical);
        RECT n = Normalized(logical);
        *rect = {rect->left <= rect->right ? n.left : n.right, rect->top <= rect->bottom ? n.top : n.bottom,
                 rect->left <= rect->right ? n.right : n.left, rect->top <= rect->bottom ? n.bottom : n.top};
    }
    return TRUE;
}

// Text ---------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, std::string_view text) {
    bool updateCp = (state_.textAlign & TA_UPDATECP) != 0;
    if (updateCp) {
        // With TA_UPDATECP the arguments are ignored. The position then advances by the text's
        // logical width, so successive calls join up.
        x = state_.position.x;
        y = state_.position.y;
    }
    POINT p = ToDevice({x, y});
    DevTextOut(p.x, p.y, text);
    if (updateCp) state_.position.x += GetTextExtent(text).cx;
    return TRUE;
}

SIZE CDC::GetTextExtent(std::string_view text) const {
    SIZE s = DevGetTextExtent(text);
    DPtoLP(&s);
    return s;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!metrics) return FALSE;
    TEXTMETRIC tm;
    DevGetTextMetrics(&tm);
    // Each measure travels as one side of a size, because that form of DPtoLP ignores the origins
    // and yields a magnitude. Heights use the y scale, widths the x scale.
    auto toLogicalY = [this](std::int32_t v) {
        SIZE s{0, v};
        DPtoLP(&s);
        return s.cy;
    };
    auto toLogicalX = [this](std::int32_t v) {
        SIZE s{v, 0};
        DPtoLP(&s);
        return s.cx;
    };
    tm.tmHeight = toLogicalY(tm.tmHeight);
    tm.tmAscent = toLogicalY(tm.tmAscent);
    tm.tmDescent = toLogicalY(tm.tmDescent);
    tm.tmInternalLeading = toLogicalY(tm.tmInternalLeading);
    tm.tmExternalLeading = toLogicalY(tm.tmExternalLeading);
    tm.tmAveCharWidth = toLogicalX(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = toLogicalX(tm.tmMaxCharWidth);
    *metrics = tm;
    return TRUE;
}

int CDC::DrawText(std::string_view text, RECT* rect, UINT format) {
    if (!rect) return 0;
    std::vector<std::string_view> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(text);
    } else {
        std::size_t start = 0;
        // Even empty text gives one line, and a final newline adds an empty one: "a\r\nb\n"
        // becomes "a", "b" and "".
        while (true) {
            std::size_t end = text.find('\n', start);
            std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.push_back(line);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight;
    const int down = IsYAxisUp() ? -1 : 1;  // logical direction of "downwards"
    const int total = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (std::string_view line : lines) widest = std::max(widest, static_cast<int>(GetTextExtent(line).cx));

    if (format & DT_CALCRECT) {
        // Measures without drawing. Two lines of height 16 from top 0 give bottom 32, or -32 when
        // y points up.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + down * total;
        return total;
    }

    int y = rect->top;
    const int boxHeight = std::abs(rect->bottom - rect->top);
    if (format & DT_SINGLELINE) {
        // A line of height 16 in a box of 40 starts 12 in. If the line is taller than the box the
        // offset is negative and the text sticks out on both sides.
        if (format & DT_VCENTER)
            y = rect->top + down * ((boxHeight - lineHeight) / 2);
        else if (format & DT_BOTTOM)
            y = rect->bottom - down * lineHeight;
    }
    int saved = 0;
    if (!(format & DT_NOCLIP)) {
        // Must come before the clip is narrowed. Levels start at 1, so 0 in saved means there is
        // nothing to restore.
        saved = SaveDC();
        IntersectClipRect(*rect);
    }
    // This also turns TA_UPDATECP off, without which TextOut would ignore the x and y worked out
    // below.
    UINT align = SetTextAlign(TA_TOP | TA_LEFT);
    const int boxWidth = std::abs(rect->right - rect->left);
    std::string shortened;
    for (std::string_view line : lines) {
        if ((format & DT_END_ELLIPSIS) && GetTextExtent(line).cx > boxWidth) {
            // Whole characters are dropped from the end until the text and "..." fit.
            std::vector<std::size_t> ends;
            // These are the characters' start offsets, so cutting at ends[k] drops character k and
            // what follows: "abcd" is tried as "abc...", "ab...", "a..." and "...". If the dots
            // alone are too wide, they are used all the same.
            for (std::size_t i = 0; i < line.size(); i += plat::CharLength(line, i)) ends.push_back(i);
            shortened = "...";
            for (std::size_t k = ends.size(); k-- > 0;) {
                std::string candidate = std::string(line.substr(0, ends[k])) + "...";
                if (GetTextExtent(candidate).cx <= boxWidth) {
                    shortened = std::move(candidate);
                    break;
                }
            }
            // line now views shortened, which must stay unchanged until TextOut has used it.
            line = shortened;
        }
        int width = GetTextExtent(line).cx;
        int x = rect->left;
        if (format & DT_CENTER)
            x = (rect->left + rect->right - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        TextOut(x, y, line);
        y += down * lineHeight;
    }
    // Needed with DT_NOCLIP, where no state was saved; otherwise RestoreDC brings the alignment
    // back as well.
    SetTextAlign(align);
    if (saved) RestoreDC(saved);
    return total;
}

// Scrolling ----------------------------------------------------------------------------------

BOOL CDC::ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* updateRegion, RECT* update) {
    RECT area = scroll ? ToDeviceRect(*scroll) : DevGetSystemClip();
    RECT limit = clip ? Intersect(ToDeviceRect(*clip), DevGetSystemClip()) : DevGetSystemClip();
    RECT target = Intersect(area, limit);
    // dx and dy go on unmapped, as device pixels, while the two rectangles were given in logical
    // units.
    DevScroll(dx, dy, area, limit);
    // The part of the area that nothing moved into, in device coordinates.
    RECT uncovered{};
    if (!IsEmpty(target)) {
        if (dx != 0 && dy != 0) {
            // A diagonal move leaves an L-shaped gap, which one RECT cannot describe, so the whole
            // target is reported.
            uncovered = target;
        } else if (dx > 0) {
            // For a target from 0 to 100, dx = 10 uncovers 0 to 10 and dx = -10 uncovers 90 to
            // 100. The min and max keep a longer move within the target.
            uncovered = {target.left, target.top, std::min(target.right, target.left + dx), target.bottom};
        } else if (dx < 0) {
            uncovered = {std::max(target.left, target.right + dx), target.top, target.right, target.bottom};
        } else if (dy > 0) {
            uncovered = {target.left, target.top, target.right, std::min(target.bottom, target.top + dy)};
        } else if (dy < 0) {
            uncovered = {target.left, std::max(target.top, target.bottom + dy), target.right, target.bottom};
        }
    }
    if (update) *update = uncovered;
    if (updateRegion) updateRegion->CreateRectRgnIndirect(uncovered);
    return TRUE;
}

// Saved states -------------------------------------------------------------------------------

int CDC::SaveDC() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

BOOL CDC::RestoreDC(int level) {
    // Negative levels count back from the newest: with three saved, -1 is level 3 and -3 is level
    // 1. Level 0 and those out of range fail and change nothing.
    int n = level < 0 ? static_cast<int>(saved_.size()) + level + 1 : level;
    if (n < 1 || n > static_cast<int>(saved_.size())) return FALSE;
    state_ = saved_[n - 1];
    // The restored level goes along with the newer ones, so it cannot be restored twice.
    saved_.resize(n - 1);
    return TRUE;
}
