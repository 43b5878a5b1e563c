#include "platform/qt/raster_dc.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/gdi_object.h"
#include "platform/qt/gdi_patterns.h"

namespace plat::gui_detail {
namespace {

QRgb ToQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// What a raster operation leaves of pen colour p over pixel d. The operations are bitwise, so
// they work on Qt's pixels as they are; the result is opaque.
template <int R>
QRgb RopPixel(QRgb p, QRgb d) {
    QRgb r = p;
    if constexpr (R == R2_BLACK) r = 0;
    if constexpr (R == R2_NOTMERGEPEN) r = ~(p | d);
    if constexpr (R == R2_MASKNOTPEN) r = ~p & d;
    if constexpr (R == R2_NOTCOPYPEN) r = ~p;
    if constexpr (R == R2_MASKPENNOT) r = p & ~d;
    if constexpr (R == R2_NOT) r = ~d;
    if constexpr (R == R2_XORPEN) r = p ^ d;
    if constexpr (R == R2_NOTMASKPEN) r = ~(p & d);
    if constexpr (R == R2_MASKPEN) r = p & d;
    if constexpr (R == R2_NOTXORPEN) r = ~(p ^ d);
    if constexpr (R == R2_NOP) r = d;
    if constexpr (R == R2_MERGENOTPEN) r = ~p | d;
    if constexpr (R == R2_MERGEPEN) r = p | d;
    if constexpr (R == R2_MERGEPENNOT) r = p | ~d;
    if constexpr (R == R2_WHITE) r = 0xFFFFFF;
    return r | 0xFF000000u;
}

// The operations whose result does not depend on the pixel below.
template <int R>
constexpr bool kConstantRop = R == R2_BLACK || R == R2_WHITE || R == R2_COPYPEN || R == R2_NOTCOPYPEN;

// Calls f with the raster operation as a compile-time constant.
template <class F>
void WithRop(int rop, F&& f) {
    switch (rop) {
        case R2_BLACK:
            return f(std::integral_constant<int, R2_BLACK>{});
        case R2_NOTMERGEPEN:
            return f(std::integral_constant<int, R2_NOTMERGEPEN>{});
        case R2_MASKNOTPEN:
            return f(std::integral_constant<int, R2_MASKNOTPEN>{});
        case R2_NOTCOPYPEN:
            return f(std::integral_constant<int, R2_NOTCOPYPEN>{});
        case R2_MASKPENNOT:
            return f(std::integral_constant<int, R2_MASKPENNOT>{});
        case R2_NOT:
            return f(std::integral_constant<int, R2_NOT>{});
        case R2_XORPEN:
            return f(std::integral_constant<int, R2_XORPEN>{});
        case R2_NOTMASKPEN:
            return f(std::integral_constant<int, R2_NOTMASKPEN>{});
        case R2_MASKPEN:
            return f(std::integral_constant<int, R2_MASKPEN>{});
        case R2_NOTXORPEN:
            return f(std::integral_constant<int, R2_NOTXORPEN>{});
        case R2_NOP:
            return f(std::integral_constant<int, R2_NOP>{});
        case R2_MERGENOTPEN:
            return f(std::integral_constant<int, R2_MERGENOTPEN>{});
        case R2_MERGEPEN:
            return f(std::integral_constant<int, R2_MERGEPEN>{});
        case R2_MERGEPENNOT:
            return f(std::integral_constant<int, R2_MERGEPENNOT>{});
        case R2_WHITE:
            return f(std::integral_constant<int, R2_WHITE>{});
        default:
            return f(std::integral_constant<int, R2_COPYPEN>{});
    }
}

// Applying these twice leaves what applying them once does: overlapping spans may be drawn as
// they come. The others must meet each pixel once.
bool IsIdempotentRop(int rop) {
    switch (rop) {
        case R2_NOT:
        case R2_XORPEN:
        case R2_NOTXORPEN:
        case R2_NOTMERGEPEN:
        case R2_MASKPENNOT:
        case R2_NOTMASKPEN:
        case R2_MERGEPENNOT:
            return false;
        default:
            return true;
    }
}

// Sets n >= Bytes / 4 pixels to one value: whole aligned words of `Bytes`, the ragged ends
// stored over them unaligned.
template <int Bytes>
[[gnu::always_inline]] inline void FillWords(QRgb* p, int n, QRgb value) {
    typedef std::uint32_t Word __attribute__((vector_size(Bytes), may_alias));
    typedef std::uint32_t LooseWord __attribute__((vector_size(Bytes), may_alias, aligned(4)));
    constexpr int kPixels = Bytes / 4;
    const Word v = Word{} + value;
    QRgb* const end = p + n;
    *reinterpret_cast<LooseWord*>(p) = v;
    Word* a =
        reinterpret_cast<Word*>((reinterpret_cast<std::uintptr_t>(p) + Bytes) & ~std::uintptr_t{Bytes - 1});
    auto* const last = reinterpret_cast<QRgb*>(end - kPixels);
    for (; reinterpret_cast<QRgb*>(a + 1) < last; a += 2) {
        a[0] = v;
        a[1] = v;
    }
    if (reinterpret_cast<QRgb*>(a) < last) *a = v;
    *reinterpret_cast<LooseWord*>(last) = v;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void FillPixelsAvx2(QRgb* p, int n, QRgb value) {
    FillWords<32>(p, n, value);
}
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

// Sets n pixels to one value.
void FillPixels(QRgb* p, int n, QRgb value) {
#if defined(__x86_64__)
    if (n >= 8 && kHasAvx2) return FillPixelsAvx2(p, n, value);
#endif
    if (n >= 4) return FillWords<16>(p, n, value);
    for (int i = 0; i < n; ++i) p[i] = value;
}

// Asks for the cache lines of n pixels, to be written soon.
void PrefetchPixels(const QRgb* p, int n) {
    const auto* end = reinterpret_cast<const char*>(p + n);
    for (auto* c = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63});
         c < end; c += 64) {
        __builtin_prefetch(c, 1);
    }
}

// Paints spans in a colour, or in a hatch over the background colour (or over nothing when
// the background is transparent), with a raster operation.
class SpanPainter final : public SpanSink {
public:
    SpanPainter(QImage& image, COLORREF color, int rop) : SpanPainter(image, color, rop, -1, 0, false) {}
    SpanPainter(QImage& image, COLORREF color, int rop, int hatch, COLORREF background, bool opaque)
        : bits_(image.bits()),
          stride_(image.bytesPerLine()),
          color_(ToQRgb(color)),
          background_(ToQRgb(background)),
          hatch_(hatch),
          opaque_(opaque) {
        WithRop(rop, [this](auto r) {
            constexpr int R = decltype(r)::value;
            paint_ = hatch_ < 0 ? &SpanPainter::Solid<R> : &SpanPainter::Hatched<R>;
            rowsAlike_ = hatch_ < 0 && kConstantRop<R>;
            rowValue_ = RopPixel<R>(color_, 0);
        });
    }
    void Span(int y, int x0, int x1) override { (this->*paint_)(Row(y), y, x0, x1); }
    void Rows(int y0, int y1, int x0, int x1) override { Rect(x0, y0, x1, y1); }
    // The rectangle's rows; where they all come out alike, each is filled with the one value.
    void Rect(int x0, int y0, int x1, int y1) {
        if (x0 >= x1 || y0 >= y1) return;
        if (!rowsAlike_) {
            for (int y = y0; y < y1; ++y) Span(y, x0, x1);
            return;
        }
        for (int y = y0; y < y1; ++y) {
            // Rows lie a stride apart, beyond what the processor fetches ahead of the stores.
            if (y + 2 < y1) PrefetchPixels(Row(y + 2) + x0, x1 - x0);
            FillPixels(Row(y) + x0, x1 - x0, rowValue_);
        }
    }

private:
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + stride_ * y); }
    template <int R>
    void Solid(QRgb* row, int, int x0, int x1) {
        if constexpr (R == R2_NOP) return;
        if constexpr (kConstantRop<R>) {
            FillPixels(row + x0, x1 - x0, RopPixel<R>(color_, 0));
        } else {
            for (int x = x0; x < x1; ++x) row[x] = RopPixel<R>(color_, row[x]);
        }
    }
    template <int R>
    void Hatched(QRgb* row, int y, int x0, int x1) {
        if constexpr (R == R2_NOP) return;
        const unsigned pattern = HatchRow(hatch_, y);
        for (int x = x0; x < x1; ++x) {
            if ((pattern >> (x & 7)) & 1) {
                row[x] = RopPixel<R>(color_, row[x]);
            } else if (opaque_) {
                row[x] = RopPixel<R>(background_, row[x]);
            }
        }
    }

    uchar* bits_;
    qsizetype stride_;
    QRgb color_, background_;
    int hatch_;
    bool opaque_;
    void (SpanPainter::*paint_)(QRgb*, int, int, int) = nullptr;
    bool rowsAlike_ = false;
    QRgb rowValue_ = 0;  // the pixel every row is filled with, when rowsAlike_
};

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

CRasterDC::CRasterDC(QImage* image, int kind, int dpi) : CDC(kind), image_(image), dpi_(dpi) {
    // The pixels are written as 32-bit words.
    if (image_->depth() != 32) *image_ = image_->convertToFormat(QImage::Format_RGB32);
}

RECT CRasterDC::Clip() const {
    return Intersect(GetDeviceClip(), RECT{0, 0, image_->width(), image_->height()});
}

namespace {

// The pixels of a 1-pixel polyline through the points, as GDI's line rule gives them: with
// `upright`, each segment within a pixel column goes to run(x, y0, y1) as rows y0 .. y1
// (inside the clip, either may be empty), and with `Join` the consecutive segments of a column
// as one run over their extent (the same pixels, stored once); every other segment is walked
// pixel by pixel into plot(x, y, step), the step running on along the line.
template <bool Join, class Run, class Plot>
void WalkThinPolyline(const POINT* points, int count, bool closed, const RECT& clip, bool upright, Run&& run,
                      Plot&& plot) {
    std::int64_t step = 0;
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        if (upright && a.x == b.x) {
            // Traces are mostly upright runs within a pixel column: walked down the column
            // directly, the same pixels as the general walk (end point left out).
            if (a.x < clip.left || a.x >= clip.right) continue;
            std::int64_t y0 = 0, y1 = -1;
            bool any = false;
            // A column's first, high, low and last points join up into one run.
            for (;;) {
                const POINT& u = points[i];
                const POINT& v = points[(i + 1) % count];
                if (u.y != v.y) {
                    const std::int64_t lo = u.y < v.y ? u.y : std::int64_t{v.y} + 1;
                    const std::int64_t hi = u.y < v.y ? std::int64_t{v.y} - 1 : u.y;
                    y0 = any ? std::min(y0, lo) : lo;
                    y1 = any ? std::max(y1, hi) : hi;
                    any = true;
                }
                if (!Join || i + 1 >= segments || points[(i + 2) % count].x != a.x) break;
                ++i;
            }
            if (!any) continue;
            run(a.x, std::max<std::int64_t>(y0, clip.top),
                std::min<std::int64_t>(y1, std::int64_t{clip.bottom} - 1));
            continue;
        }
        WalkThinLine(a.x, a.y, b.x, b.y, clip, step, plot);
    }
}

}  // namespace

void CRasterDC::ThinLines(const POINT* points, int count, bool closed, const RECT& clip) {
    if (count < 2 || IsEmpty(clip)) return;
    const std::span<const int> runs = DashRuns(GetDevicePenStyle());
    // One entry per pixel of the pattern's cycle: drawn in the pen's colour or a gap.
    bool on[24] = {};
    int cycle = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        for (int k = 0; k < runs[i] && cycle < 24; ++k) on[cycle++] = i % 2 == 0;
    }
    const bool opaqueGaps = GetBkMode() == OPAQUE;
    const QRgb pen = ToQRgb(GetCurrentPen().lopnColor), gap = ToQRgb(GetBkColor());
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    WithRop(GetROP2(), [&](auto r) {
        constexpr int R = decltype(r)::value;
        if constexpr (R != R2_NOP) {
            auto plot = [&](int x, int y, std::int64_t step) {
                QRgb& d = reinterpret_cast<QRgb*>(bits + stride * y)[x];
                if (cycle == 0 || on[step % cycle]) {
                    d = RopPixel<R>(pen, d);
                } else if (opaqueGaps) {
                    d = RopPixel<R>(gap, d);
                }
            };
            auto run = [&](int x, std::int64_t y0, std::int64_t y1) {
                uchar* p = bits + stride * y0 + qsizetype{x} * 4;
                for (std::int64_t y = y0; y <= y1; ++y, p += stride) {
                    QRgb& d = *reinterpret_cast<QRgb*>(p);
                    d = RopPixel<R>(pen, d);
                }
            };
            // Where the pen's pixel does not depend on what lies under it, a column's runs may
            // be stored once; the others must meet each pixel as often as the segments do.
            if constexpr (kConstantRop<R>) {
                if (cycle == 0) {
                    SolidPixels solid{bits, stride, RopPixel<R>(pen, 0)};
                    WalkThinPolyline<true>(points, count, closed, clip, true, run, solid);
                    return;
                }
            }
            WalkThinPolyline<kConstantRop<R>>(points, count, closed, clip, cycle == 0, run, plot);
        }
    });
}

namespace {

// Calls upright(i, j) for each run of points i .. j (j > i) at one x, then slanted(i) for each
// segment from point i to a point at another x: the upright runs are the same as a walk along
// the whole line joins.
template <class Upright, class Slanted>
void ForEachSetSegment(const POINT* points, int count, Upright&& upright, Slanted&& slanted) {
    for (int i = 0; i + 1 < count;) {
        if (points[i].x != points[i + 1].x) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j + 1 < count && points[j + 1].x == points[i].x) ++j;
        upright(i, j);
        i = j;
    }
    for (int i = 0; i + 1 < count; ++i) {
        if (points[i].x != points[i + 1].x) slanted(i);
    }
}

// Whether every pixel of the clip within `reach` of the box of segment a-b is taken already.
bool SegmentTaken(const CoveredColumns& covered, const POINT& a, const POINT& b, int reach,
                  const RECT& clip) {
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{std::min(a.x, b.x)} - reach, clip.left);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{std::max(a.x, b.x)} + reach, clip.right - 1);
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{std::min(a.y, b.y)} - reach, clip.top);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{std::max(a.y, b.y)} + reach, clip.bottom - 1);
    return x0 > x1 || y0 > y1 ||
           covered.Taken(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y0),
                         static_cast<int>(y1));
}

// A wide line's spans taken column by column; fresh(x) draws the rows of column x not taken before.
template <class Fresh>
class TakingSink final : public SpanSink {
public:
    TakingSink(CoveredColumns& covered, Fresh& fresh) : covered_(covered), fresh_(fresh) {}
    void Span(int y, int x0, int x1) override {
        for (int x = x0; x < x1; ++x) covered_.Take(x, y, y, fresh_(x));
    }
    void Rows(int y0, int y1, int x0, int x1) override {
        for (int x = x0; x < x1; ++x) covered_.Take(x, y0, y1 - 1, fresh_(x));
    }

private:
    CoveredColumns& covered_;
    Fresh& fresh_;
};

// The pixel a pen or brush colour leaves under an operation whose pixels ignore what lies below.
QRgb ConstantRopPixel(int rop, COLORREF color) {
    if (rop == R2_COPYPEN) return RopPixel<R2_COPYPEN>(ToQRgb(color), 0);  // nearly always
    QRgb value = 0;
    WithRop(rop, [&](auto r) { value = RopPixel<decltype(r)::value>(ToQRgb(color), 0); });
    return value;
}

// The pixels taken so far by the sets and the drawing under them. A window hands out a new DC for
// every drawing: the buffer stays with the thread instead.
CoveredColumns& ThreadCovered() {
    thread_local CoveredColumns covered;
    return covered;
}

// One line of a set, stored as `pen` where no later line (or nearer figure) took its pixels
// already, which it takes: solid and one pixel wide, or `width` wide.
void CoverLine(uchar* bits, qsizetype stride, const POINT* points, int count, QRgb pen, int width,
               const RECT& clip, CoveredColumns& covered) {
    auto fresh = [&](int x) {
        return [&, x](int y0, int y1) {
            uchar* p = bits + stride * y0 + qsizetype{x} * 4;
            for (int y = y0; y <= y1; ++y, p += stride) *reinterpret_cast<QRgb*>(p) = pen;
        };
    };
    // One line's own segments may go in any order: its upright runs first, after which a dense
    // trace's slanted joins mostly lie where it drew already.
    if (width == 1) {
        auto run = [&](int x, std::int64_t y0, std::int64_t y1) {
            if (y0 <= y1) covered.Take(x, static_cast<int>(y0), static_cast<int>(y1), fresh(x));
        };
        auto plot = [&](int x, int y, std::int64_t) { covered.Take(x, y, y, fresh(x)); };
        ForEachSetSegment(
            points, count,
            [&](int a, int b) {
                WalkThinPolyline<true>(points + a, b - a + 1, false, clip, true, run, plot);
            },
            [&](int a) {
                if (SegmentTaken(covered, points[a], points[a + 1], 0, clip)) return;
                const POINT& u = points[a];
                const POINT& v = points[a + 1];
                if (u.y == v.y) {
                    // A level segment is a row's run, its end left out: taken as one.
                    if (u.y < clip.top || u.y >= clip.bottom) return;
                    const std::int64_t lo =
                        std::max<std::int64_t>(u.x < v.x ? u.x : std::int64_t{v.x} + 1, clip.left);
                    const std::int64_t hi = std::min<std::int64_t>(u.x < v.x ? std::int64_t{v.x} - 1 : u.x,
                                                                   std::int64_t{clip.right} - 1);
                    auto* row = reinterpret_cast<QRgb*>(bits + stride * u.y);
                    if (lo <= hi)
                        covered.TakeRow(u.y, static_cast<int>(lo), static_cast<int>(hi),
                                        [&](int x0, int x1) { FillPixels(row + x0, x1 - x0 + 1, pen); });
                    return;
                }
                if (std::abs(std::int64_t{v.y} - u.y) > std::abs(std::int64_t{v.x} - u.x)) {
                    // A steep segment takes its columns' runs at once.
                    SteepLineColumnRuns(u.x, u.y, v.x, v.y, clip,
                                        [&](int x, int y0, int y1) { covered.Take(x, y0, y1, fresh(x)); });
                    return;
                }
                std::int64_t step = 0;
                WalkThinLine(u.x, u.y, v.x, v.y, clip, step, plot);
            });
        return;
    }
    const int reach = width / 2 + 1;
    TakingSink sink(covered, fresh);
    ForEachSetSegment(
        points, count,
        [&](int a, int b) { WidePolylineSpans(points + a, b - a + 1, false, width, clip, sink); },
        [&](int a) {
            if (!SegmentTaken(covered, points[a], points[a + 1], reach, clip))
                WidePolylineSpans(points + a, 2, false, width, clip, sink);
        });
}

}  // namespace

bool CRasterDC::DrawDeviceLines(const DeviceLine* lines, int count) {
    const int rop = GetROP2();
    bool constant = false;
    WithRop(rop, [&](auto r) { constant = kConstantRop<decltype(r)::value>; });
    if (!constant) return false;
    // Each line's pen as drawn: solid and one pixel wide, or wider (drawn solid whatever its
    // style, as a single line is); a styled thin pen sends the set line by line.
    std::vector<QRgb> pens(static_cast<std::size_t>(count), 0);
    std::vector<int> widths(static_cast<std::size_t>(count), 0);  // 0: not drawn
    for (int i = 0; i < count; ++i) {
        CPen* previous = lines[i].pen ? SelectObject(lines[i].pen) : nullptr;
        const int style = GetDevicePenStyle();
        const int width = GetDevicePenWidth();
        pens[i] = ConstantRopPixel(rop, GetCurrentPen().lopnColor);
        if (previous) SelectObject(previous);
        if (style == PS_NULL) continue;
        if (width == 1 && style != PS_SOLID) return false;
        widths[i] = width;
    }
    const RECT clip = Clip();
    if (IsEmpty(clip)) return true;
    // Last to first, each line only where no later one drew: every pixel is stored once, in
    // the colour of the last line over it, which is what drawing them in order leaves.
    CoveredColumns& covered = ThreadCovered();
    covered.Reset(clip);
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    for (int i = count - 1; i >= 0; --i) {
        if (widths[i])
            CoverLine(bits, stride, lines[i].points, lines[i].count, pens[i], widths[i], clip, covered);
    }
    return true;
}

bool CRasterDC::BeginUnderDrawing(const RECT& area) {
    bool constant = false;
    WithRop(GetROP2(), [&](auto r) { constant = kConstantRop<decltype(r)::value>; });
    if (!constant) return false;
    under_ = true;
    underArea_ = Intersect(area, Clip());
    ThreadCovered().Reset(underArea_);
    return true;
}

void CRasterDC::EndUnderDrawing() {
    under_ = false;
}

RECT CRasterDC::UnderClip(const RECT& clip) const {
    return under_ ? Intersect(clip, underArea_) : RECT{};
}

void CRasterDC::SegmentsShowUnder(const POINT* points, int count, int base, const RECT& clip, char* shows,
                                  int* from) const {
    const RECT c = UnderClip(clip);
    const CoveredColumns& covered = ThreadCovered();
    for (int k = 0; k + 1 < count; ++k) {
        const POINT& a = points[k];
        const POINT& b = points[k + 1];
        const int left = std::max(std::min(a.x, b.x), c.left),
                  right = std::min(std::max(a.x, b.x), c.right - 1);
        const int top = std::max(std::min(a.y, b.y), c.top), bottom = std::min(base, c.bottom - 1);
        if (left > right || top > bottom) {
            shows[k] = 0;
            continue;
        }
        if (!from || std::abs(b.x - a.x) > kKnownColumns) {
            shows[k] = !covered.Taken(left, right, top, bottom);
            continue;
        }
        // Each column's known top, which tells as well the columns whose runs hold the box: the
        // rest as Taken reads them.
        int outside = right + 1;  // the first column whose run does not hold the box
        for (int x = left; x <= right; ++x) {
            const int known = covered.RunReachesFrom(x, bottom);
            from[x - clip.left] = known;
            if (known > top && outside > right) outside = x;
        }
        shows[k] = outside <= right && !covered.Taken(outside, right, top, bottom);
        if (!shows[k]) continue;
        // Nothing is drawn in the segment's columns outside the drawing's clip.
        for (int x = std::max(std::min(a.x, b.x), clip.left); x < left; ++x)
            from[x - clip.left] = std::numeric_limits<int>::min();
        for (int x = right + 1; x <= std::min(std::max(a.x, b.x), clip.right - 1); ++x)
            from[x - clip.left] = std::numeric_limits<int>::min();
    }
}

void CRasterDC::DrawLinesUnder(const UnderLine* lines, int count, const RECT& clip) {
    const RECT c = UnderClip(clip);
    if (IsEmpty(c) || count <= 0) return;
    const int rop = GetROP2();
    CoveredColumns& covered = ThreadCovered();
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    // A set's lines mostly share a few colours: each one's pixel is worked out once in a row.
    COLORREF colour = lines[count - 1].colour;
    QRgb pen = ConstantRopPixel(rop, colour);
    for (int i = count - 1; i >= 0; --i) {
        if (lines[i].count < 2) continue;
        if (lines[i].colour != colour) {
            colour = lines[i].colour;
            pen = ConstantRopPixel(rop, colour);
        }
        CoverLine(bits, stride, lines[i].points, lines[i].count, pen, 1, c, covered);
    }
}

void CRasterDC::FillTraceUnder(const POINT* points, int count, int base, COLORREF colour, const RECT& clip) {
    const RECT c = UnderClip(clip);
    if (IsEmpty(c)) return;
    const QRgb value = ConstantRopPixel(GetROP2(), colour);
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    CoveredColumns& covered = ThreadCovered();
    const int bottom = std::min(base, c.bottom) - 1;
    for (int j = 0; j + 1 < count; ++j) {
        const POINT& a = points[j];
        const POINT& b = points[j + 1];
        const int x0 = std::max(a.x, c.left), x1 = std::min(b.x, c.right);
        if (x0 >= x1 || (a.y == b.y && a.y >= base)) continue;  // on the baseline: nothing below
        // Under a trace that peeks over nearer ones most columns are taken from the segment's
        // top down: those need no top of their own.
        const int highest = std::max(std::min(a.y, b.y), c.top);
        if (highest > bottom || covered.InRuns(x0, x1 - 1, highest, bottom)) continue;
        // Most columns of a slanted segment lie under nearer ones below the edge, not from the
        // segment's top. A column is sampled near its middle and its top row lies less than a
        // row above the edge there: the edge's height a little either side of the middle, a row
        // up, bounds the top, so such columns need no exact top either.
        const double slope = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
        const double spread = std::abs(slope) * 0.125;
        for (int x = x0; x < x1; ++x) {
            const double middle = a.y + (x + 0.5 - a.x) * slope;
            // floor() by the conversion, which this build's instruction set does at once.
            const double edge = middle - spread;
            const int below = static_cast<int>(edge);
            const int bound = std::max(highest, (below > edge ? below - 1 : below) - 1);
            if (bound > bottom || covered.ColumnTaken(x, bound, bottom)) continue;
            int top = 0;
            TraceFillTops(a, b, x, x + 1, base, &top);
            top = std::max(top, c.top);
            if (top > bottom) continue;
            covered.Take(x, top, bottom, [&](int y0, int y1) {
                uchar* p = bits + stride * y0 + qsizetype{x} * 4;
                for (int y = y0; y <= y1; ++y, p += stride) *reinterpret_cast<QRgb*>(p) = value;
            });
        }
    }
}

void CRasterDC::WideLines(const POINT* points, int count, bool closed, const RECT& clip) {
    if (count < 2 || IsEmpty(clip)) return;
    SpanPainter pen(*image_, GetCurrentPen().lopnColor, GetROP2());
    const double width = GetDevicePenWidth();
    if (IsIdempotentRop(GetROP2())) {
        WidePolylineSpans(points, count, closed, width, clip, pen);
        return;
    }
    // The union needs a cell per pixel only where the figure lies.
    std::int64_t left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min<std::int64_t>(left, points[i].x);
        right = std::max<std::int64_t>(right, points[i].x);
        top = std::min<std::int64_t>(top, points[i].y);
        bottom = std::max<std::int64_t>(bottom, points[i].y);
    }
    const auto reach = static_cast<std::int64_t>(width / 2) + 2;
    const RECT area{static_cast<std::int32_t>(std::max<std::int64_t>(left - reach, clip.left)),
                    static_cast<std::int32_t>(std::max<std::int64_t>(top - reach, clip.top)),
                    static_cast<std::int32_t>(std::min<std::int64_t>(right + reach, clip.right)),
                    static_cast<std::int32_t>(std::min<std::int64_t>(bottom + reach, clip.bottom))};
    if (IsEmpty(area)) return;
    union_.Reset(area);
    WidePolylineSpans(points, count, closed, width, area, union_);
    union_.Flush(pen);
}

void CRasterDC::Outline(const POINT* points, int count, bool closed, const RECT& clip) {
    if (GetDevicePenStyle() == PS_NULL) return;
    if (GetDevicePenWidth() > 1) {
        WideLines(points, count, closed, clip);
    } else {
        ThinLines(points, count, closed, clip);
    }
}

void CRasterDC::DevPolyline(const POINT* points, int count) {
    Outline(points, count, false, Clip());
}

void CRasterDC::DevPolygon(const POINT* points, int count) {
    if (count < 2) return;
    const RECT clip = Clip();
    const LOGBRUSH& brush = GetCurrentBrush();
    if (brush.lbStyle != BS_NULL) {
        SpanPainter fill(*image_, brush.lbColor, GetROP2(), brush.lbStyle == BS_HATCHED ? brush.lbHatch : -1,
                         GetBkColor(), GetBkMode() == OPAQUE);
        PolygonSpans(points, count, GetPolyFillMode() == WINDING, clip, fill);
    }
    Outline(points, count, true, clip);
}

void CRasterDC::DevRectangle(const RECT& r) {
    const RECT clip = Clip();
    const bool nullPen = GetDevicePenStyle() == PS_NULL;
    const LOGBRUSH& brush = GetCurrentBrush();
    // In 64 bits: a rectangle may span the whole coordinate range.
    const std::int64_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    if (brush.lbStyle != BS_NULL) {
        // Without a pen the rectangle is one pixel smaller at the right and the bottom, as in GDI.
        const std::int64_t in = nullPen ? 0 : 1;
        const std::int64_t x0 = std::max<std::int64_t>(left + in, clip.left),
                           x1 = std::min<std::int64_t>(right - 1, clip.right);
        const std::int64_t y0 = std::max<std::int64_t>(top + in, clip.top),
                           y1 = std::min<std::int64_t>(bottom - 1, clip.bottom);
        SpanPainter fill(*image_, brush.lbColor, GetROP2(), brush.lbStyle == BS_HATCHED ? brush.lbHatch : -1,
                         GetBkColor(), GetBkMode() == OPAQUE);
        if (y0 < y1)
            fill.Rect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
    }
    if (nullPen || right - left < 1 || bottom - top < 1) return;
    if (GetDevicePenWidth() == 1 && (right - left == 1 || bottom - top == 1)) {
        // A rectangle one pixel thin: its outline is the one line of pixels.
        SpanPainter pen(*image_, GetCurrentPen().lopnColor, GetROP2());
        const RECT area = Intersect(r, clip);
        pen.Rect(area.left, area.top, area.right, area.bottom);
        return;
    }
    const POINT ring[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Outline(ring, 4, true, clip);
}

void CRasterDC::DevEllipse(const RECT& r) {
    const RECT clip = Clip();
    const bool nullPen = GetDevicePenStyle() == PS_NULL;
    const double width = GetDevicePenWidth();
    const LOGBRUSH& brush = GetCurrentBrush();
    if (brush.lbStyle != BS_NULL) {
        // The inside up to the outline's inner edge: every pixel is the brush's or the pen's.
        SpanPainter fill(*image_, brush.lbColor, GetROP2(), brush.lbStyle == BS_HATCHED ? brush.lbHatch : -1,
                         GetBkColor(), GetBkMode() == OPAQUE);
        EllipseSpans(r, nullPen ? 0 : width / 2, clip, fill);
    }
    if (nullPen) return;
    SpanPainter pen(*image_, GetCurrentPen().lopnColor, GetROP2());
    EllipseRingSpans(r, width, clip, pen);
}

void CRasterDC::DevFillSolidRect(const RECT& rect, COLORREF color) {
    const RECT area = Intersect(rect, Clip());
    // Dot plots fill one pixel at a time, many thousands a paint: stored directly.
    if (area.right - area.left == 1 && area.bottom - area.top == 1) {
        reinterpret_cast<QRgb*>(image_->bits() + image_->bytesPerLine() * area.top)[area.left] =
            ToQRgb(color);
        return;
    }
    SpanPainter(*image_, color, R2_COPYPEN).Rect(area.left, area.top, area.right, area.bottom);
}

void CRasterDC::DevSetPixel(int x, int y, COLORREF color) {
    const RECT clip = Clip();
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = ToQRgb(color);
}

const DeviceFont& CRasterDC::CurrentFont() const {
    return fonts_.Resolve(GetCurrentFont(), GetDeviceFontHeight());
}

void CRasterDC::DevTextOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const RECT clip = Clip();
    if (IsEmpty(clip)) return;
    const DeviceFont& font = CurrentFont();
    const bool opaque = GetBkMode() == OPAQUE;
    if (font.masks && font.masks->Paint(*image_, clip, font, QPoint(x, y), text, GetTextAlign(), opaque,
                                        ToQRgb(GetBkColor()), ToQRgb(GetTextColor())))
        return;
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    PaintText(p, font, QPoint(x, y), text, GetTextAlign(), opaque, ToQColor(GetBkColor()),
              ToQColor(GetTextColor()));
}

SIZE CRasterDC::DevGetTextExtent(std::string_view text) const {
    return TextExtent(CurrentFont(), text);
}

void CRasterDC::DevGetTextMetrics(TEXTMETRIC* metrics) const {
    FillTextMetrics(CurrentFont(), GetCurrentFont(), metrics);
}

void CRasterDC::DevScroll(int dx, int dy, const RECT& scroll, const RECT& clip) {
    const RECT bounds{0, 0, image_->width(), image_->height()};
    const RECT source = Intersect(scroll, bounds);
    RECT target = Intersect(RECT{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy},
                            Intersect(clip, bounds));
    if (IsEmpty(target)) return;
    const QImage copy = image_->copy(target.left - dx, target.top - dy, target.right - target.left,
                                     target.bottom - target.top);
    QPainter p(image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target.left, target.top, copy);
}

int CRasterDC::DevGetDeviceCaps(int index) const {
    switch (index) {
        case HORZRES:
            return image_->width();
        case VERTRES:
            return image_->height();
        case HORZSIZE:
            return static_cast<int>(std::lround(image_->width() * 25.4 / dpi_));
        case VERTSIZE:
            return static_cast<int>(std::lround(image_->height() * 25.4 / dpi_));
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi_;
        case BITSPIXEL:
            return 32;
        case PHYSICALWIDTH:
            return image_->width();
        case PHYSICALHEIGHT:
            return image_->height();
        default:
            return 0;
    }
}

// The colour maps set a column of single pixels at a time: stored directly, with no call per run.
bool CRasterDC::SetPixelColumn(int x, int top, const COLORREF* colours, int count) {
    const SIZE window = GetWindowExt(), viewport = GetViewportExt();
    if (window.cx != 1 || window.cy != 1 || viewport.cx != 1 || viewport.cy != 1) return false;
    if (count <= 0) return true;
    POINT p{x, top};
    LPtoDP(&p);
    const RECT clip = Clip();
    if (p.x < clip.left || p.x >= clip.right) return true;
    const std::int64_t first = std::max<std::int64_t>(p.y, clip.top);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{p.y} + count, clip.bottom);
    if (first >= end) return true;
    const qsizetype stride = image_->bytesPerLine();
    uchar* row = image_->bits() + stride * first + sizeof(QRgb) * p.x;
    for (std::int64_t y = first; y < end; ++y, row += stride) {
        const COLORREF c = colours[y - p.y];
        if (c != kPixelLeft) *reinterpret_cast<QRgb*>(row) = ToQRgb(c);
    }
    return true;
}

}  // namespace plat::gui_detail
