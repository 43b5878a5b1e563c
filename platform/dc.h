// The drawing context every painter draws through, with GDI's semantics.
//
// CDC keeps the whole drawing state (selected pen, brush and font, colours, modes, mapping,
// clip, current position, saved states) and maps logical to device coordinates once for
// every backend. A backend (raster image, PDF page, SVG picture, recording for tests) only
// implements the protected Dev* primitives, which receive device coordinates and read the
// state in force through the accessors. A DC starts in GDI's default state: MM_TEXT, a black
// 1-pixel solid pen, a white solid brush, a white opaque background, black text, R2_COPYPEN,
// ALTERNATE fill, top-left text alignment, no clip of its own.
//
// A DC belongs to the thread that created it; it is not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/win_types.h"

// Kinds of DC
constexpr int DC_KIND_SCREEN = 0;
constexpr int DC_KIND_PRINTER = 1;
constexpr int DC_KIND_METAFILE = 2;

// Raster operations of lines and outlines
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Background modes
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Mapping modes
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Text alignment
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_HORZ_MASK = TA_CENTER;
constexpr UINT TA_VERT_MASK = TA_BASELINE;

// DrawText formats
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// DrawEdge borders and flags
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr UINT BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// Device capabilities
constexpr int HORZSIZE = 4;  // mm
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;  // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// Region results
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Colours of DrawEdge (the classic 3-D control colours).
constexpr COLORREF kEdgeHighlight = RGB(255, 255, 255);
constexpr COLORREF kEdgeLight = RGB(227, 227, 227);
constexpr COLORREF kEdgeShadow = RGB(160, 160, 160);
constexpr COLORREF kEdgeDarkShadow = RGB(105, 105, 105);
constexpr COLORREF kEdgeFace = RGB(240, 240, 240);

struct TEXTMETRIC {
    std::int32_t tmHeight = 0;
    std::int32_t tmAscent = 0;
    std::int32_t tmDescent = 0;
    std::int32_t tmInternalLeading = 0;
    std::int32_t tmExternalLeading = 0;
    std::int32_t tmAveCharWidth = 0;
    std::int32_t tmMaxCharWidth = 0;
    std::int32_t tmWeight = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

class CDC {
public:
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // 0 screen, 1 printer, 2 metafile (DC_KIND_*).
    int GetKind() const { return kind_; }
    BOOL IsPrinting() const { return kind_ == DC_KIND_PRINTER; }

    // Object selection: returns the object selected before (a stock object for the default
    // ones), or null when the object was never created (nothing changes then).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CGdiObject* SelectStockObject(int index);
    const LOGPEN& GetCurrentPen() const { return state_.pen; }
    const LOGBRUSH& GetCurrentBrush() const { return state_.brush; }
    const LOGFONT& GetCurrentFont() const { return state_.font; }

    // Colours and modes; each setter returns the previous value.
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return state_.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return state_.textColor; }
    int SetROP2(int mode);
    int GetROP2() const { return state_.rop2; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return state_.polyFillMode; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return state_.textAlign; }

    // Mapping. MM_LOMETRIC is 0.1 mm per unit with y growing upwards; MM_ANISOTROPIC keeps the
    // extents in force when switched to and takes new ones from the Set*Ext calls.
    int SetMapMode(int mode);
    int GetMapMode() const { return state_.mapMode; }
    SIZE SetWindowExt(int cx, int cy);
    SIZE SetViewportExt(int cx, int cy);
    SIZE GetWindowExt() const { return state_.windowExt; }
    SIZE GetViewportExt() const { return state_.viewportExt; }
    POINT SetWindowOrg(int x, int y);
    POINT SetViewportOrg(int x, int y);
    POINT OffsetWindowOrg(int dx, int dy);
    POINT OffsetViewportOrg(int dx, int dy);
    POINT GetWindowOrg() const { return state_.windowOrg; }
    POINT GetViewportOrg() const { return state_.viewportOrg; }
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;  // magnitudes
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;  // magnitudes

    // Clipping. The system clip is the device's own area; IntersectClipRect narrows the clip
    // in force, SelectClipRgn(nullptr) removes the DC's own clip again.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT& rect) {
        return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
    }
    int ExcludeUpdateRgn() { return SIMPLEREGION; }
    int SelectClipRgn(const CRgn* region);
    int GetClipBox(RECT* rect) const;  // logical
    BOOL RectVisible(const RECT& rect) const;
    BOOL PtVisible(int x, int y) const;

    // Lines and shapes, in logical coordinates.
    POINT MoveTo(int x, int y);
    POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    POINT GetCurrentPosition() const { return state_.position; }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    // Fills with the colour, right and bottom exclusive; sets the background colour, as GDI's does.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillSolidRect(const RECT& r, COLORREF color);
    void FillRect(const RECT& r, const CBrush* brush);
    void FrameRect(const RECT& r, const CBrush* brush);
    void Draw3dRect(const RECT& r, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);

    // Text (CP932).
    BOOL TextOut(int x, int y, std::string_view text);
    int DrawText(std::string_view text, RECT* rect, UINT format);
    SIZE GetTextExtent(std::string_view text) const;  // logical
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;   // logical

    // Scrolls the bits of a rectangle (logical) by dx, dy device pixels within the clip
    // rectangle (logical); the update rectangle and region receive the uncovered part in device
    // (client) coordinates.
    BOOL ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* updateRegion, RECT* update);

    int GetDeviceCaps(int index) const { return DevGetDeviceCaps(index); }

    // Saved states: SaveDC returns the new level (from 1); RestoreDC(-1) restores the last
    // one, RestoreDC(n) the state saved at level n. False when there is no such level.
    int SaveDC();
    BOOL RestoreDC(int level);

protected:
    explicit CDC(int kind);

    // Primitives of a backend, in device coordinates, with the state in force.
    // A polyline's last point is not drawn (GDI's line rule).
    virtual void DevPolyline(const POINT* points, int count) = 0;
    virtual void DevPolygon(const POINT* points, int count) = 0;
    // Outline with the pen, inside with the brush; the rectangle is right/bottom exclusive.
    // With a null pen the inside is one pixel smaller at the right and the bottom, as GDI's
    // Rectangle (FillRect of a hatched brush hands on its rectangle one pixel larger there).
    virtual void DevRectangle(const RECT& rect) = 0;
    virtual void DevEllipse(const RECT& rect) = 0;
    // A plain fill that ignores the raster operation and the clip of nothing but the DC.
    virtual void DevFillSolidRect(const RECT& rect, COLORREF color) = 0;
    virtual void DevSetPixel(int x, int y, COLORREF color) = 0;
    // Draws the text at its reference point (the alignment in force says which point).
    virtual void DevTextOut(int x, int y, std::string_view text) = 0;
    virtual SIZE DevGetTextExtent(std::string_view text) const = 0;
    virtual void DevGetTextMetrics(TEXTMETRIC* metrics) const = 0;
    virtual void DevScroll(int dx, int dy, const RECT& scroll, const RECT& clip) = 0;
    virtual int DevGetDeviceCaps(int index) const = 0;
    // The device area that bounds every clip; by default (0, 0, HORZRES, VERTRES).
    virtual RECT DevGetSystemClip() const;

    // The state, for backends.
    // The clip in force in device coordinates (the system clip when the DC has none of its own).
    RECT GetDeviceClip() const;
    bool HasOwnClip() const { return state_.hasClip; }
    // Pen width in device pixels (at least 1), font height in device pixels (sign kept:
    // below 0 is the character height), both mapped by the scale in force.
    int GetDevicePenWidth() const;
    // The pen style as drawn: a dashed or dotted pen wider than one pixel draws solid, as GDI's does.
    int GetDevicePenStyle() const;
    int GetDeviceFontHeight() const;
    // True when the y axis points upwards on the device (MM_LOMETRIC and the like).
    bool IsYAxisUp() const;

private:
    struct State {
        LOGPEN pen;
        LOGBRUSH brush;
        LOGFONT font;
        CPen* penObject = nullptr;
        CBrush* brushObject = nullptr;
        CFont* fontObject = nullptr;
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        COLORREF textColor = RGB(0, 0, 0);
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        UINT textAlign = TA_TOP | TA_LEFT;
        int mapMode = MM_TEXT;
        POINT windowOrg{};
        POINT viewportOrg{};
        SIZE windowExt{1, 1};
        SIZE viewportExt{1, 1};
        POINT position{};
        bool hasClip = false;
        RECT clip{};  // device
    };

    POINT ToDevice(POINT p) const;
    POINT ToLogical(POINT p) const;
    RECT ToDeviceRect(const RECT& r) const;  // normalized
    void SetFixedExtents(int mode);
    void KeepIsotropic();

    int kind_;
    State state_;
    std::vector<State> saved_;
};
