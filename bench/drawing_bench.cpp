// The raster DC against QPainter drawing the same figures into an image of the same size, both
// in one loop, alternating (dsp_ratio.h), reported as ours/qpainter; each operation's goal is to
// take no longer than QPainter. Graphs draw traces of up to millions of points, fills and labels
// on every redraw, and a waterfall thousands of short clipped traces with a fill under each.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/goal.h"
#include "platform/gdi_object.h"
#include "platform/gui/image_dc.h"
#include "platform/polyline_set.h"
#include "platform/text.h"

namespace {

// Draws one prepared set of figures through a CDC and through a QPainter and compares the times.
// Scene holds each figure both as POINT data and as Qt types, so no conversion falls into the
// timed calls. A Case value picks the matching branch in DrawOurs and DrawQt, and the two branches
// have to be changed together or the ratio compares different pictures. kOperations gives each
// case its name, and the initializer at the end registers one BM_DrawingRatio run per entry.
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kTracePoints = 1000000;

// A dense trace across the image: a slow sine with noise, several points per pixel column.
std::vector<POINT> Trace() {
    std::vector<POINT> points(kTracePoints);
    // A fixed seed gives the same trace in every run, so timings stay comparable.
    std::uint32_t seed = 12345;
    for (int i = 0; i < kTracePoints; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 lie in [0, 1), so the noise lies in [-20, 20). With
        // the wave's 400 around row 500, y stays between 80 and 920, inside the image.
        const double noise = static_cast<double>(seed >> 8) / (1 << 24) * 40.0 - 20.0;
        const double wave = 400.0 * std::sin(i * 2.0 * 3.14159265358979 * 50.0 / kTracePoints);
        // Dividing by kTracePoints - 1 puts the last point exactly on column 1599. The product
        // reaches about 1.6e9, close to the 32-bit limit, so it is formed in 64 bits to leave room
        // for more points or a wider image.
        points[static_cast<std::size_t>(i)] =
            POINT{static_cast<std::int32_t>(static_cast<std::int64_t>(i) * (kWidth - 1) / (kTracePoints - 1)),
                  static_cast<std::int32_t>(std::lround(kHeight / 2 + wave + noise))};
    }
    return points;
}

// The rows of a live T-Y tick: 16 traces over one another across the image, reduced to four
// points (first, high, low, last) a pixel column, each column spanning part of a fast sine.
constexpr int kSetTraces = 16;
std::vector<std::vector<POINT>> TraceSet() {
    std::vector<std::vector<POINT>> traces(kSetTraces);
    for (int t = 0; t < kSetTraces; ++t) {
        // The pace repeats after eight traces, so traces t and t + 8 have the same points and the
        // later one covers the earlier. It runs from 0.35 to 2.8 radians a column.
        const double perColumn = 0.35 * (1 + t % 8);  // radians of the sine per column
        for (int x = 0; x < kWidth; ++x) {
            auto y = [&](double phase) {
                return static_cast<std::int32_t>(std::lround(kHeight / 2 - 350.0 * std::sin(phase)));
            };
            const double a = x * perColumn, b = a + perColumn;
            // Rows count downwards, so the high point is the smaller y.
            std::int32_t high = std::min(y(a), y(b)), low = std::max(y(a), y(b));
            // A sine has its extremes at odd multiples of pi/2, so the end points alone can miss a
            // peak inside the column. For t = 7 and x = 0 the phase runs from 0 to 2.8: the ends
            // give rows 500 and 383, and k = 1 adds the peak at row 150. Even multiples are zero
            // crossings and do no harm.
            for (double k = std::ceil(a / 1.5707963267948966); k * 1.5707963267948966 < b; ++k) {
                high = std::min(high, y(k * 1.5707963267948966));
                low = std::max(low, y(k * 1.5707963267948966));
            }
            traces[t].insert(traces[t].end(), {{x, y(a)}, {x, high}, {x, low}, {x, y(b)}});
        }
    }
    return traces;
}

std::vector<RECT> Rects() {
    std::vector<RECT> rects;
    for (int i = 0; i < 200; ++i) {
        // The ranges keep every rectangle inside the image: x is at most 1299 and the width at
        // most 299, y at most 799 and the height at most 199. For i = 1 the result is {97, 53,
        // 210, 110}.
        const int x = (i * 97) % (kWidth - 300), y = (i * 53) % (kHeight - 200);
        rects.push_back(RECT{x, y, x + 100 + (i * 13) % 200, y + 50 + (i * 7) % 150});
    }
    return rects;
}

// A waterfall's frames, back to front: each a trace of 401 spectrum lines across its frame, a
// noise floor with a ridge moving along it, clipped to the frame and filled down to its
// baseline in the background colour; the frames step diagonally from the back to the front.
constexpr int kWaterfallFrames = 200;
constexpr int kWaterfallLines = 401;
constexpr int kWaterfallDepth = 450;  // pixels from the back frame to the front one
constexpr int kLevelBands = 8;        // pen colours by height, as the level colours give them

// The last two points of fill belong to the polygon only. Code that draws the trace has to stop at
// size() - 2, or it would also stroke the right side and the baseline.
struct WaterfallFrame {
    RECT clip;
    int baseline;
    std::vector<POINT> fill;  // the trace, then its baseline's two corners
};

std::vector<WaterfallFrame> Waterfall() {
    std::vector<WaterfallFrame> frames;
    for (int f = 0; f < kWaterfallFrames; ++f) {
        // Frame 0 is shifted by 199 * 450 / 200 = 447 pixels to the right and up, the last frame
        // by 0. The rearmost clip then ends at column 1548, still within the image.
        const int shift = (kWaterfallFrames - 1 - f) * kWaterfallDepth / kWaterfallFrames;
        const RECT r{100 + shift, 500 - shift, 1100 + shift, 950 - shift};
        // The right and bottom of a RECT are exclusive, so one is added to keep the last line's
        // column and the baseline's row inside the clip.
        WaterfallFrame frame{RECT{r.left, r.top, r.right + 1, r.bottom + 1}, r.bottom, {}};
        for (int j = 0; j < kWaterfallLines; ++j) {
            const double d = (j - 40 - 1.5 * f) / 3.0;
            const double level = 4.0 * ((j * 7 + f * 13) % 17) + 300.0 * std::exp(-d * d);
            frame.fill.push_back(POINT{r.left + j * 5 / 2, r.bottom - static_cast<std::int32_t>(level)});
        }
        // Right corner first, then left: the outline runs on from the trace's end and closes
        // without crossing itself.
        frame.fill.push_back(POINT{frame.fill.back().x, r.bottom});
        frame.fill.push_back(POINT{frame.fill.front().x, r.bottom});
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Maps the height above the baseline to a pen index, with 225 pixels spanning the eight bands: 100
// pixels give 100 * 8 / 225 = 3. Peaks reach up to 364 pixels, which would give 12, so the clamp
// is what keeps the index inside the pen list.
int LevelBand(const WaterfallFrame& frame, const POINT& p) {
    return std::clamp((frame.baseline - p.y) * kLevelBands / (kWaterfallDepth / 2), 0, kLevelBands - 1);
}

COLORREF LevelColour(int band) {
    return RGB(30 * band, 40, 255 - 30 * band);
}

// Both text branches pick a label with i % 4, so the number of entries has to stay four or those
// expressions have to change.
const char* const kLabels[] = {"ﾁｬﾝﾈﾙ 1  振動 -12.345 m/s2", "12:34:56.789 ﾄﾘｶﾞ", "試験条件 LX-120 ch16",
                               "0.000  1.000  2.000  3.000"};

QFont TextFont(bool fixed) {
    QFont font(fixed ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif, QFont::NoAntialias);
    return font;
}

// Some pairs differ on one side only. kTraceSet and kTraceLines run the same QPainter code and
// differ only in how DrawOurs submits the rows, so their ratios show what drawing as a set gains.
enum Case {
    kThinPolyline,
    kThinPolylineNotXor,
    kTraceSet,
    kTraceLines,
    kWidePolyline,
    kSolidFill,
    kBrushedRect,
    kHatchedRect,
    kFixedText,
    kProportionalText,
    kWaterfall,
    kWaterfallPieces
};

// The member initializers build the POINT figures before the constructor body runs, and the body
// then copies them point by point. Entry f of qwaterfall matches entry f of waterfall, which
// DrawQt relies on.
struct Scene {
    std::vector<POINT> trace = Trace();
    std::vector<QPoint> qtrace;
    std::vector<std::vector<POINT>> traceSet = TraceSet();
    std::vector<std::vector<QPoint>> qtraceSet;
    std::vector<RECT> rects = Rects();
    std::vector<QString> qlabels;
    std::vector<WaterfallFrame> waterfall = Waterfall();
    std::vector<QPolygon> qwaterfall;
    Scene() {
        for (const WaterfallFrame& frame : waterfall) {
            qwaterfall.emplace_back();
            for (const POINT& p : frame.fill) qwaterfall.back() << QPoint(p.x, p.y);
        }
        for (const POINT& p : trace) qtrace.emplace_back(p.x, p.y);
        for (const std::vector<POINT>& line : traceSet) {
            qtraceSet.emplace_back();
            for (const POINT& p : line) qtraceSet.back().emplace_back(p.x, p.y);
        }
        for (const char* label : kLabels) qlabels.push_back(QString::fromStdString(plat::ToUtf8(label)));
    }
};

// Pens, brushes and the font are created on every call, so their cost is part of our time. The DC
// outlives the call, so whatever is changed on it carries over into the next pass unless it is put
// back.
void DrawOurs(Case c, const Scene& s, CDC* dc) {
    CPen thin(PS_SOLID, 1, RGB(0, 0, 200));
    CPen wide(PS_SOLID, 2, RGB(0, 0, 200));
    CBrush solid(RGB(40, 160, 90));
    CBrush hatched(HS_DIAGCROSS, RGB(160, 40, 90));
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                    c == kFixedText ? FIXED_PITCH : VARIABLE_PITCH,
                    c == kFixedText ? "ＭＳ ゴシック" : "ＭＳ Ｐゴシック");
    switch (c) {
        case kThinPolyline:
        case kThinPolylineNotXor:
            dc->SelectObject(&thin);
            // R2_NOTXORPEN combines the pen with the pixels already there, so each one has to be
            // read as well as written.
            dc->SetROP2(c == kThinPolyline ? R2_COPYPEN : R2_NOTXORPEN);
            dc->Polyline(s.trace.data(), static_cast<int>(s.trace.size()));
            // Selecting the stock objects at the end does not touch the raster operation, so it is
            // put back here.
            dc->SetROP2(R2_COPYPEN);
            break;
        case kTraceSet:
        case kTraceLines: {
            std::vector<CPen> pens;
            for (int t = 0; t < kSetTraces; ++t)
                pens.emplace_back(PS_SOLID, 1, RGB(15 * t, 255 - 15 * t, 90));
            // The pens are complete before their addresses are taken. Adding one afterwards could
            // reallocate the vector and leave the pointers in lines dangling.
            std::vector<PenPolyline> lines;
            for (int t = 0; t < kSetTraces; ++t)
                lines.push_back({s.traceSet[t].data(), static_cast<int>(s.traceSet[t].size()), &pens[t]});
            if (c == kTraceSet) {
                DrawPolylineSet(*dc, lines.data(), kSetTraces);
                break;
            }
            // The same rows one Polyline each, as before they went out as a set.
            for (const PenPolyline& line : lines) {
                dc->SelectObject(line.pen);
                dc->Polyline(line.points, line.count);
            }
            break;
        }
        case kWidePolyline:
            dc->SelectObject(&wide);
            dc->Polyline(s.trace.data(), static_cast<int>(s.trace.size()));
            break;
        case kSolidFill:
            for (const RECT& r : s.rects) dc->FillSolidRect(r, RGB(40, 160, 90));
            break;
        case kBrushedRect:
        case kHatchedRect:
            dc->SelectObject(&thin);
            dc->SelectObject(c == kBrushedRect ? &solid : &hatched);
            for (const RECT& r : s.rects) dc->Rectangle(r);
            break;
        case kFixedText:
        case kProportionalText:
            dc->SelectObject(&font);
            // Leaves the pixels between the strokes alone, as QPainter's drawText does by default;
            // an opaque background would add a fill behind our text only.
            dc->SetBkMode(TRANSPARENT);
            for (int i = 0; i < 200; ++i)
                dc->TextOut((i * 37) % (kWidth - 200), (i * 17) % (kHeight - 20), kLabels[i % 4]);
            break;
        case kWaterfall:
        case kWaterfallPieces: {
            CPen none(PS_NULL, 1, 0);
            CBrush background(RGB(255, 255, 255));
            std::vector<CPen> bands;
            for (int b = 0; b < kLevelBands; ++b) bands.emplace_back(PS_SOLID, 1, LevelColour(b));
            dc->SetPolyFillMode(ALTERNATE);
            // The order matters: each white fill wipes out what the frames behind it drew below
            // its trace.
            for (const WaterfallFrame& frame : s.waterfall) {
                const int n = static_cast<int>(frame.fill.size()) - 2;
                dc->SaveDC();
                // Intersecting can only shrink the clip. Without the SaveDC before it and the
                // RestoreDC at the end of the pass, successive frames would leave an ever smaller
                // area to draw in.
                dc->IntersectClipRect(frame.clip);
                dc->SelectObject(&none);
                dc->SelectObject(&background);
                // All n + 2 points go to the fill, with a null pen so that no outline appears
                // along the sides and the baseline.
                dc->Polygon(frame.fill.data(), n + 2);
                if (c == kWaterfall) {
                    dc->SelectObject(&thin);
                    dc->Polyline(frame.fill.data(), n);
                } else {
                    // Segment by segment, the pen following the height.
                    int band = -1;
                    dc->MoveTo(frame.fill[0]);
                    for (int j = 1; j < n; ++j) {
                        // Bands run from 0 to 7, so the initial -1 makes the first segment select
                        // a pen. A segment takes the band of its end point, and the pen changes
                        // only when the band does.
                        if (LevelBand(frame, frame.fill[j]) != band) {
                            band = LevelBand(frame, frame.fill[j]);
                            dc->SelectObject(&bands[band]);
                        }
                        // LineTo moves the current position to its end point, so the one MoveTo
                        // before the loop is enough, and selecting another pen does not disturb
                        // it.
                        dc->LineTo(frame.fill[j]);
                    }
                }
                // -1 undoes the latest SaveDC, which brings back the clip as well as the pen and
                // brush selected before this frame.
                dc->RestoreDC(-1);
            }
            break;
        }
    }
    // The pens, brushes and font declared at the top are destroyed on return, so stock objects
    // take their place in the DC first.
    dc->SelectStockObject(BLACK_PEN);
    dc->SelectStockObject(WHITE_BRUSH);
    dc->SelectStockObject(SYSTEM_FONT);
}

// The painter lives for one call, so its pen, clip and composition mode start from the defaults
// each time and need no resetting. No antialiasing hint is set, so lines are drawn with hard edges
// like ours.
void DrawQt(Case c, const Scene& s, QImage& image) {
    QPainter p(&image);
    const QColor blue(0, 0, 200);
    switch (c) {
        case kThinPolyline:
        case kThinPolylineNotXor:
            p.setPen(QPen(blue, 1));
            if (c == kThinPolylineNotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            p.drawPolyline(s.qtrace.data(), static_cast<int>(s.qtrace.size()));
            break;
        case kTraceSet:
        case kTraceLines:
            for (int t = 0; t < kSetTraces; ++t) {
                p.setPen(QPen(QColor(15 * t, 255 - 15 * t, 90), 1));
                p.drawPolyline(s.qtraceSet[t].data(), static_cast<int>(s.qtraceSet[t].size()));
            }
            break;
        case kWidePolyline:
            // GDI draws wide solid pens with round ends and joins, while QPen defaults to square
            // caps and bevel joins, so both are given here to get the same shape.
            p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(s.qtrace.data(), static_cast<int>(s.qtrace.size()));
            break;
        case kSolidFill:
            for (const RECT& r : s.rects)
                p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), QColor(40, 160, 90));
            break;
        case kBrushedRect:
        case kHatchedRect:
            p.setPen(QPen(blue, 1));
            p.setBrush(c == kBrushedRect ? QBrush(QColor(40, 160, 90))
                                         : QBrush(QColor(160, 40, 90), Qt::DiagCrossPattern));
            // A one-pixel outline makes drawRect cover one pixel more than the given size, while
            // Rectangle leaves out the right and bottom edge. For {0, 0, 100, 50} a size of 99 by
            // 49 covers the same 100 by 50 pixels.
            for (const RECT& r : s.rects)
                p.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
            break;
        case kFixedText:
        case kProportionalText:
            p.setFont(TextFont(c == kFixedText));
            p.setPen(Qt::black);
            // drawText takes the baseline where TextOut takes the top of the text, hence the 10
            // added to y: label 1 goes to (37, 27) here and to (37, 17) in DrawOurs.
            for (int i = 0; i < 200; ++i)
                p.drawText(QPoint((i * 37) % (kWidth - 200), (i * 17) % (kHeight - 20) + 10),
                           s.qlabels[i % 4]);
            break;
        case kWaterfall:
        case kWaterfallPieces:
            for (std::size_t f = 0; f < s.waterfall.size(); ++f) {
                const WaterfallFrame& frame = s.waterfall[f];
                const QPolygon& fill = s.qwaterfall[f];
                const int n = static_cast<int>(fill.size()) - 2;
                const RECT& r = frame.clip;
                // setClipRect replaces the previous clip, so no save and restore is needed here.
                p.setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawPolygon(fill, Qt::OddEvenFill);
                if (c == kWaterfall) {
                    p.setPen(QPen(blue, 1));
                    p.drawPolyline(fill.constData(), n);
                    continue;
                }
                int band = -1;
                for (int j = 1; j < n; ++j) {
                    if (LevelBand(frame, frame.fill[j]) != band) {
                        band = LevelBand(frame, frame.fill[j]);
                        const COLORREF colour = LevelColour(band);
                        p.setPen(QPen(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)), 1));
                    }
                    p.drawLine(fill[j - 1], fill[j]);
                }
            }
            break;
    }
}

void BM_DrawingRatio(benchmark::State& state, Case c, const char* operation) {
    // The drawing needs no screen; the images are Qt's whatever the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC ours(kWidth, kHeight);  // starts the application
    // Built once, on the first benchmark that runs, and shared read-only by the later ones.
    static const Scene scene;
    QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the NOTXOR case reads them.
    theirs.fill(Qt::white);
    RunAgainstReference(
        state, "qpainter",
        [&] {
            DrawOurs(c, scene, ours.GetDC());
            return ours.GetPixel(0, 0);
        },
        [&] {
            DrawQt(c, scene, theirs);
            return theirs.constBits();
        });
    // The counter has to be read after RunAgainstReference, and its key has to match the
    // "qpainter" label passed there: looking up an unknown name would insert a counter of zero.
    ReportGoal(state, std::string("8 ") + operation + " / QPainter", state.counters["ours/qpainter"].value,
               1.0);
}
// Each operation under its own name, its goal named after it.
struct Operation {
    const char* name;
    Case c;
    const char* goal;
};
// A new Case value runs only once it has an entry here.
constexpr Operation kOperations[] = {{"thin_polyline", kThinPolyline, "thin polyline"},
                                     {"thin_polyline_notxor", kThinPolylineNotXor, "thin polyline NOTXOR"},
                                     {"trace_set", kTraceSet, "trace set"},
                                     {"trace_lines", kTraceLines, "trace lines"},
                                     {"wide_polyline", kWidePolyline, "wide polyline"},
                                     {"solid_fill", kSolidFill, "solid fill"},
                                     {"brushed_rect", kBrushedRect, "brushed rectangle"},
                                     {"hatched_rect", kHatchedRect, "hatched rectangle"},
                                     {"fixed_text", kFixedText, "fixed text"},
                                     {"proportional_text", kProportionalText, "proportional text"},
                                     {"waterfall", kWaterfall, "waterfall"},
                                     {"waterfall_pieces", kWaterfallPieces, "waterfall in pieces"}};
// Initializing this constant runs the loop before main, so the benchmarks are known when the
// library starts. The case and the goal text are passed on to BM_DrawingRatio as its extra
// arguments.
const bool kRegistered = [] {
    for (const Operation& op : kOperations) {
        benchmark::RegisterBenchmark((std::string("BM_DrawingRatio/") + op.name).c_str(), BM_DrawingRatio,
                                     op.c, op.goal)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
