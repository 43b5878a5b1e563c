/*
 * Fills in the descriptions that pens, brushes, fonts and rectangular regions carry, and keeps one
 * shared set of stock objects. The convenience creators pack their arguments into a LOGPEN,
 * LOGBRUSH or LOGFONT and pass it to the matching Indirect method, which stores the copy and marks
 * the object created. Pens and brushes are checked before anything is stored, so a refused call
 * leaves the object's earlier description and created state as they were. Fonts and regions are
 * adjusted to fit instead of being refused.
 */
#include "platform/gdi_object.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dc.h"
#include "platform/text.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    LOGPEN pen;
    pen.lopnStyle = static_cast<UINT>(style);
    pen.lopnWidth.x = width < 0 ? 0 : width;
    pen.lopnColor = color;
    return CreatePenIndirect(pen);
}

BOOL CPen::CreatePenIndirect(const LOGPEN& pen) {
    // Only the low four bits are checked, so 7 to 15 are refused there, while higher bits pass and
    // are stored with the style.
    if ((pen.lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return FALSE;
    pen_ = pen;
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    return CreateBrushIndirect(brush);
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    LOGBRUSH brush;
    brush.lbStyle = BS_HATCHED;
    brush.lbColor = color;
    brush.lbHatch = hatch;
    return CreateBrushIndirect(brush);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH& brush) {
    if (brush.lbStyle > BS_HATCHED) return FALSE;
    // The hatch matters only for a hatched brush; other styles keep whatever value it holds,
    // unchecked.
    if (brush.lbStyle == BS_HATCHED && (brush.lbHatch < HS_HORIZONTAL || brush.lbHatch > HS_DIAGCROSS))
        return FALSE;
    brush_ = brush;
    MarkCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, std::string_view faceName) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    font.lfFaceName = std::string(faceName);
    return CreateFontIndirect(font);
}

BOOL CFont::CreatePointFont(int pointTenths, std::string_view faceName, const CDC* dc) {
    LOGFONT font;
    font.lfHeight = pointTenths;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfFaceName = std::string(faceName);
    return CreatePointFontIndirect(font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT& font, const CDC* dc) {
    LOGFONT mapped = font;
    // Points to device pixels at the device's resolution (96 on the screen), then to logical units.
    const int dpi = dc ? std::max(1, dc->GetDeviceCaps(LOGPIXELSY)) : 96;
    // 720 is 72 points per inch times ten, and adding 360 rounds to the nearest pixel: 100 tenths
    // at 96 dpi give (9600 + 360) / 720 = 13. The product is taken in 64 bits so that a large
    // height cannot overflow it.
    const int pixels = static_cast<int>((static_cast<long long>(std::abs(font.lfHeight)) * dpi + 360) / 720);
    SIZE size{0, pixels};
    if (dc) dc->DPtoLP(&size);
    // A negative height means character height, so the sign is forced whatever sign the conversion
    // returns. Without a DC the pixel count is used unconverted.
    mapped.lfHeight = -std::abs(size.cy);
    return CreateFontIndirect(mapped);
}

BOOL CFont::CreateFontIndirect(const LOGFONT& font) {
    font_ = font;
    // A face name field holds 31 bytes and its terminator; never cut a double-byte character.
    std::string& face = font_.lfFaceName;
    if (face.size() > 31) {
        std::size_t keep = 0;
        while (keep < face.size()) {
            std::size_t len = plat::CharLength(face, keep);
            // Stops before the character that would pass byte 31: with sixteen double-byte
            // characters, keep reaches 30 and the name is cut there, not at 31.
            if (keep + len > 31) break;
            keep += len;
        }
        face.resize(keep);
    }
    MarkCreated();
    return TRUE;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    // Orders the edges so that left <= right and top <= bottom: (10, 5, 2, 8) is stored as (2, 5,
    // 10, 8).
    rect_ = {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
             top < bottom ? bottom : top};
    MarkCreated();
    return TRUE;
}

namespace plat {

// The objects are built on the first call and live until the program ends. Callers get pointers to
// the same instances, so they must not free them, and a change to one is seen by every other user.
CGdiObject* GetStockObject(int index) {
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush ltgrayBrush(RGB(192, 192, 192));
    static CBrush grayBrush(RGB(128, 128, 128));
    static CBrush dkgrayBrush(RGB(64, 64, 64));
    static CBrush blackBrush(RGB(0, 0, 0));
    // Built through a LOGBRUSH because the CBrush constructors make only solid and hatched
    // brushes.
    static CBrush nullBrush = [] {
        CBrush b;
        LOGBRUSH lb;
        lb.lbStyle = BS_NULL;
        b.CreateBrushIndirect(lb);
        return b;
    }();
    static CPen whitePen(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen blackPen(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen nullPen(PS_NULL, 0, RGB(0, 0, 0));
    static CFont systemFont = [] {
        CFont f;
        f.CreateFontIndirect(LOGFONT{});
        return f;
    }();
    static CFont guiFont = [] {
        CFont f;
        LOGFONT lf;
        lf.lfHeight = -12;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lf.lfFaceName = "ＭＳ Ｐゴシック";
        f.CreateFontIndirect(lf);
        return f;
    }();
    switch (index) {
        case WHITE_BRUSH:
            return &whiteBrush;
        case LTGRAY_BRUSH:
            return &ltgrayBrush;
        case GRAY_BRUSH:
            return &grayBrush;
        case DKGRAY_BRUSH:
            return &dkgrayBrush;
        case BLACK_BRUSH:
            return &blackBrush;
        case NULL_BRUSH:
            return &nullBrush;
        case WHITE_PEN:
            return &whitePen;
        case BLACK_PEN:
            return &blackPen;
        case NULL_PEN:
            return &nullPen;
        case SYSTEM_FONT:
            return &systemFont;
        case DEFAULT_GUI_FONT:
            return &guiFont;
        default:
            return nullptr;
    }
}

}  // namespace plat
