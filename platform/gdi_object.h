// Drawing objects selected into a CDC: pens, brushes, fonts and rectangular regions.
// An object only holds its description; a DC copies the description when the object is
// selected, so an object may be destroyed while selected without leaving the DC dangling.
// Objects are plain values and may be used from any thread; a DC is used by one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

// Pen styles
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_STYLE_MASK = 0xF;

// Brush styles and hatches
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Font weights, character sets, pitch and family
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// Stock objects
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth{};  // only x counts; 0 is one device pixel
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0;
};

// Face names are CP932 texts; a height above 0 is the cell height, below 0 the character
// height, 0 the default size; escapement is in tenths of a degree, counter-clockwise.
struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH;
    std::string lfFaceName;  // at most 31 bytes are kept
};

// Base of every drawing object. An object that was never created has no handle and cannot be
// selected.
class CGdiObject {
public:
    enum class Kind { kNone, kPen, kBrush, kFont, kRegion };
    virtual ~CGdiObject() = default;
    Kind GetKind() const { return kind_; }
    bool IsCreated() const { return created_; }
    // Forgets the description; the object can be created again.
    void DeleteObject() { created_ = false; }

protected:
    explicit CGdiObject(Kind kind) : kind_(kind) {}
    CGdiObject(const CGdiObject&) = default;
    CGdiObject& operator=(const CGdiObject&) = default;
    void MarkCreated() { created_ = true; }

private:
    Kind kind_;
    bool created_ = false;
};

class CPen : public CGdiObject {
public:
    CPen() : CGdiObject(Kind::kPen) {}
    CPen(int style, int width, COLORREF color) : CPen() { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN& pen);
    const LOGPEN& GetLogPen() const { return pen_; }

private:
    LOGPEN pen_;
};

class CBrush : public CGdiObject {
public:
    CBrush() : CGdiObject(Kind::kBrush) {}
    explicit CBrush(COLORREF color) : CBrush() { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) : CBrush() { CreateHatchBrush(hatch, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH& brush);
    const LOGBRUSH& GetLogBrush() const { return brush_; }

private:
    LOGBRUSH brush_;
};

class CFont : public CGdiObject {
public:
    CFont() : CGdiObject(Kind::kFont) {}
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, std::string_view faceName);
    BOOL CreateFontIndirect(const LOGFONT& font);
    // A font `pointTenths` tenths of a point high on `dc` (the screen when null): the height
    // becomes the character height in that DC's logical units.
    BOOL CreatePointFont(int pointTenths, std::string_view faceName, const class CDC* dc = nullptr);
    // The same from a description whose lfHeight holds tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT& font, const class CDC* dc = nullptr);
    const LOGFONT& GetLogFont() const { return font_; }

private:
    LOGFONT font_;
};

// A rectangular region in device coordinates (the only kind the program uses).
class CRgn : public CGdiObject {
public:
    CRgn() : CGdiObject(Kind::kRegion) {}
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT& rect) {
        return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    }
    BOOL SetRectRgn(int left, int top, int right, int bottom) {
        return CreateRectRgn(left, top, right, bottom);
    }
    const RECT& GetRect() const { return rect_; }

private:
    RECT rect_{};
};

namespace plat {
// The shared stock objects (WHITE_BRUSH ... DEFAULT_GUI_FONT); null for an unknown index.
CGdiObject* GetStockObject(int index);
}  // namespace plat
