#include "graph/spectrum/fft3d_waterfall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graph/core/draw_util.h"
#include "graph/core/escape_poll.h"
#include "graph/core/level_colours.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "platform/gdi_object.h"
#include "platform/polyline_set.h"
#include "platform/under_drawing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int Sign(const RECT& r) {
    return r.bottom - r.top < 0 ? -1 : 1;
}

}  // namespace

bool WaterfallAxis::Make(const SpectrumAxis& axis, int extent) {
    log = axis.scale != 0;
    if (log) {
        logMap = MakeAxisOffsetMap(ToPlotAxis(axis), extent);
        return logMap.scale.valid;
    }
    const AxisScale s = MakeAxisScale(axis.position, axis.end, extent);
    if (!s.valid) return false;
    fromZero = AxisScale{0.0, s.perPixel, true};
    return ScaleToOffset(fromZero, axis.position, &startOffset);
}

bool WaterfallAxis::Raw(double v, int* p) const {
    return log ? logMap.Offset(v, p) : ScaleToOffset(fromZero, v, p);
}

RECT Fft3DBackRect(const RECT& w, const RECT& f, int angle) {
    const int a = std::clamp(angle, 0, 90);
    const int sy = Sign(w);
    const int fw = f.right - f.left, fh = f.bottom - f.top;
    if (a == 0) return RECT{w.right - fw, f.top, w.right, f.bottom};
    if (a == 90) return RECT{f.left, w.top, f.right, w.top + fh};
    const double slope = std::tan(a * kPi / 180.0);
    int dx = w.right - f.right;
    const double dy = std::trunc(dx * slope);
    // Room above the front rectangle, along y's direction.
    const int room = std::abs(f.top - w.top);
    if (dy > room) {
        dx = static_cast<int>(std::trunc(std::abs((w.bottom - w.top) - fh) / slope));
        return RECT{f.left + dx, w.top, f.right + dx, w.top + fh};
    }
    const int up = static_cast<int>(dy) * sy;
    return RECT{f.left + dx, f.top - up, f.right + dx, f.bottom - up};
}

bool Fft3DFrameShown(const SpectrumGraphSettings& s, const SpectrumFrame& frame, int index) {
    const double position = s.timeAxis.position, end = s.timeAxis.end;
    if (!(frame.time >= position && frame.time <= end)) return false;
    if (s.fast3dOff == 0 && s.thinRatio >= 2 && index % s.thinRatio != 0) return false;
    return true;
}

bool WaterfallProjection::Make(const SpectrumGraphSettings& s, double spacing, const RECT& f, const RECT& b) {
    settings = &s;
    lineSpacing = spacing;
    front = f;
    back = b;
    sy = Sign(f);
    if (!(spacing > 0.0)) return false;
    const int width = std::abs(f.right - f.left), height = std::abs(f.bottom - f.top);
    if (!x.Make(s.freqAxis, width) || !y.Make(s.ampAxis, height)) return false;
    yMin = 0;
    yMax = 0;
    if (!y.log) yMin = y.startOffset;
    if (!y.Raw(s.ampAxis.end, &yMax)) return false;
    if (yMax < yMin) std::swap(yMin, yMax);
    timeEnd = s.timeAxis.end;
    timeSpan = s.timeAxis.end - s.timeAxis.position;
    if (!(timeSpan > 0.0) || !std::isfinite(timeSpan)) return false;
    firstLine = std::max(0.0, std::trunc(s.freqAxis.position / spacing));
    lastLine = std::trunc(s.freqAxis.end / spacing) + 1.0;
    return true;
}

RECT WaterfallProjection::FrameRect(double time) const {
    auto shift = [&](int extent) {
        int d = 0;
        return ValueToOffset(std::abs(time - timeEnd), 0.0, timeSpan, extent, &d) ? d : 0;
    };
    const int dx = shift(std::abs(back.right - front.right));
    const int dy = shift(std::abs(front.top - back.top)) * sy;
    return RECT{back.left - dx, back.top + dy, back.right - dx, back.bottom + dy};
}

bool WaterfallProjection::LinePoint(const SpectrumFrame& frame, int j, const RECT& r, POINT* p) const {
    if (j < 0 || j >= frame.count) return false;
    int px = 0;
    if (!x.Raw(j * lineSpacing, &px)) return false;  // 0 Hz on a logarithmic axis
    if (!x.log) px -= x.startOffset;
    int level = yMin;
    if (!y.Raw(frame.values[j], &level)) level = yMin;  // no logarithm: on the baseline
    level = std::clamp(level, yMin, yMax);
    *p = POINT{ClampCoordinate(r.left + px), ClampCoordinate(r.bottom - sy * (level - yMin))};
    return true;
}

std::size_t WaterfallProjection::TracePoints(const SpectrumFrame& frame, const RECT& r, POINT* points,
                                             std::size_t room) const {
    const int jEnd = static_cast<int>(std::min<double>(lastLine, frame.count - 1));
    std::size_t n = 0;
    for (int j = static_cast<int>(firstLine); j <= jEnd && n < room; ++j)
        if (LinePoint(frame, j, r, &points[n])) ++n;
    return n;
}

namespace {

// Holds levels[0 .. count) to lo .. hi and sets bit k % 8 of marks[k / 8] where level k differs
// from a neighbour's, the first and last always; levels[-1] and levels[count .. count + 7] are
// room it may use.
void MarkLevelChangesPlain(int* levels, int count, int lo, int hi, std::uint8_t* marks) {
    for (int k = 0; k < count; ++k) levels[k] = std::clamp(levels[k], lo, hi);
    levels[-1] = levels[count] = std::numeric_limits<int>::min();
    for (int k = 0; k < count; k += 8) {
        unsigned bits = 0;
        for (int b = 0; b < 8 && k + b < count; ++b) {
            const int* l = levels + k + b;
            bits |= static_cast<unsigned>(l[-1] != l[0] || l[1] != l[0]) << b;
        }
        marks[k >> 3] = static_cast<std::uint8_t>(bits);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void MarkLevelChangesAvx2(int* levels, int count, int lo, int hi,
                                                          std::uint8_t* marks) {
    const __m256i low = _mm256_set1_epi32(lo), high = _mm256_set1_epi32(hi);
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        auto* at = reinterpret_cast<__m256i*>(levels + k);
        _mm256_storeu_si256(at, _mm256_min_epi32(_mm256_max_epi32(_mm256_loadu_si256(at), low), high));
    }
    for (; k < count; ++k) levels[k] = std::clamp(levels[k], lo, hi);
    levels[-1] = levels[count] = std::numeric_limits<int>::min();
    // Past the last level the marks are of what the room holds: the caller leaves them out.
    for (k = 0; k < count; k += 8) {
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + k - 1));
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + k));
        const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + k + 1));
        const __m256i same =
            _mm256_and_si256(_mm256_cmpeq_epi32(before, here), _mm256_cmpeq_epi32(after, here));
        marks[k >> 3] = static_cast<std::uint8_t>(~_mm256_movemask_ps(_mm256_castsi256_ps(same)) & 0xFF);
    }
}
const bool kMarkAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

void MarkLevelChanges(int* levels, int count, int lo, int hi, std::uint8_t* marks) {
#if defined(__x86_64__)
    if (kMarkAvx2) return MarkLevelChangesAvx2(levels, count, lo, hi, marks);
#endif
    MarkLevelChangesPlain(levels, count, lo, hi, marks);
}

// The lines' columns and levels' rows of one picture: every frame places its lines at the same
// offsets from its rectangle's left edge, so those are worked out once.
class TracePlaces {
public:
    explicit TracePlaces(const WaterfallProjection& p) : p_(p) {
        const int first = static_cast<int>(p.firstLine), last = static_cast<int>(p.lastLine);
        bool placedAny = false;
        for (int j = first; j <= last; ++j) {
            int px = 0;
            const bool placed = p.x.Raw(j * p.lineSpacing, &px);  // not 0 Hz on a logarithmic axis
            columns_.push_back(placed ? (p.x.log ? px : px - p.x.startOffset) : kNoPlace);
            if (placed && ((placedAny && columns_.back() < last_) || std::abs(columns_.back()) > kNear))
                rising_ = false;
            if (placed) last_ = columns_.back();
            placedAny = placedAny || placed;
            allPlaced_ = allPlaced_ && placed;
        }
    }
    // Whether the lines go left to right (a frequency axis that is not reversed), near the
    // frame's edge.
    bool Rising() const { return rising_; }
    static constexpr int kNear = 1 << 14;
    // As WaterfallProjection::TracePoints; with `lean` (drawing nearest first only), as
    // DropLevelRunInteriors leaves them.
    std::size_t Points(const SpectrumFrame& frame, const RECT& r, POINT* points, std::size_t room,
                       bool lean = false) {
        const int first = static_cast<int>(p_.firstLine);
        const int jEnd = static_cast<int>(std::min<double>(p_.lastLine, frame.count - 1));
        if (jEnd < first) return 0;
        const int count = jEnd - first + 1;
        // Room for one level before the first and a block of eight after the last.
        levels_.resize(static_cast<std::size_t>(count) + 2 * kLevelRoom);
        int* levels = levels_.data() + kLevelRoom;
        const int yMin = p_.yMin, yMax = p_.yMax, sy = p_.sy, left = r.left, bottom = r.bottom;
        // A linear level axis converts the frame's lines at once, held to the plot.
        if (!p_.y.log) {
            ScaleToHeldOffsets(p_.y.fromZero, frame.values + first, count, yMin, yMin, yMax, levels);
        } else {
            for (int k = 0; k < count; ++k)
                if (!p_.y.Raw(frame.values[first + k], &levels[k])) levels[k] = yMin;
        }
        const int* columns = columns_.data();
        std::size_t n = 0, placed = 0;
        if (lean && allPlaced_ && static_cast<std::size_t>(count) <= room) {
            // Drawn nearest first, no coordinate comes near the drawing range's ends and y grows
            // downwards (UnderDrawing): the same points without holding them, in one plain pass
            // before the runs are dropped.
            // With x rising, DropLevelRunInteriors keeps a point exactly where a neighbour lies at
            // another height: marked eight at a time, then only the kept ones are made.
            marks_.resize(static_cast<std::size_t>(count + 7) / 8);
            MarkLevelChanges(levels, count, yMin, yMax, marks_.data());
            std::size_t m = 0;
            for (int k = 0; k < count; k += 8) {
                unsigned kept = marks_[static_cast<std::size_t>(k >> 3)];
                if (count - k < 8) kept &= (1u << (count - k)) - 1;
                for (; kept != 0; kept &= kept - 1) {
                    const int at = k + __builtin_ctz(kept);
                    points[m++] = POINT{left + columns[at], bottom - (levels[at] - yMin)};
                }
            }
            return m;
        }
        for (int k = 0; k < count && placed < room; ++k) {
            const int px = columns[k];
            if (px == kNoPlace) continue;
            const int level = std::clamp(levels[k], yMin, yMax);
            points[n++] = POINT{ClampCoordinate(left + px), ClampCoordinate(bottom - sy * (level - yMin))};
            ++placed;
        }
        return lean ? static_cast<std::size_t>(DropLevelRunInteriors(points, static_cast<int>(n))) : n;
    }

private:
    static constexpr int kNoPlace = std::numeric_limits<int>::min();
    static constexpr std::size_t kLevelRoom = 8;
    const WaterfallProjection& p_;
    std::vector<int> columns_;
    std::vector<int> levels_;          // a frame's levels, on a linear axis
    std::vector<std::uint8_t> marks_;  // which of a frame's points stay, drawing nearest first
    bool rising_ = true;
    bool allPlaced_ = true;  // no line without a place (0 Hz on a logarithmic axis)
    int last_ = 0;
};

// The DC's own drawing nearest first, where the waterfall's pens and mapping allow it: a DC of
// pixels in plain text mapping, the trace solid and one pixel wide, y growing downwards, the
// lines left to right.
CUnderDrawingDevice* UnderDrawing(CDC* dc, const SpectrumGraphSettings& s, const WaterfallProjection& p,
                                  const TracePlaces& places) {
    auto* device = dynamic_cast<CUnderDrawingDevice*>(dc);
    if (!device || p.sy != 1 || !places.Rising() ||
        !JoinsLineSegments(dc, s.plotLine.style, s.plotLine.width))
        return nullptr;
    const SIZE window = dc->GetWindowExt(), viewport = dc->GetViewportExt();
    if (window.cx != 1 || window.cy != 1 || viewport.cx != 1 || viewport.cy != 1) return nullptr;
    // Points far enough inside the drawing range that none is held to it (which would turn the
    // trace back).
    auto near = [](const RECT& r) {
        return std::max({std::abs(r.left), std::abs(r.top), std::abs(r.right), std::abs(r.bottom)}) <=
               TracePlaces::kNear;
    };
    if (!near(p.front) || !near(p.back) || p.yMax - p.yMin > TracePlaces::kNear) return nullptr;
    return device;
}

// The row from which every column of the line from u to v inside the clip is known taken (the
// lowest of `from`, as SegmentsShowUnder gives it, over them): a piece of the line wholly at and
// below it stores nothing. Asked for nearly every piece of a trace: inline.
[[gnu::always_inline]] inline int KnownFrom(const POINT& u, const POINT& v, const RECT& clip,
                                            const std::vector<int>& from) {
    const int x0 = std::max(std::min(u.x, v.x), clip.left), x1 = std::min(std::max(u.x, v.x), clip.right - 1);
    int row = std::numeric_limits<int>::min();
    for (int x = x0; x <= x1; ++x) row = std::max(row, from[static_cast<std::size_t>(x - clip.left)]);
    return row;
}

// The frames from the first to the last, each under the nearer ones: per frame its trace, then
// its fill, as far as they are not hidden. A segment of the trace whose box down to the baseline
// is all taken is hidden with the fill below it and left out; the rest go in runs of segments,
// each run's fill down to the baseline in the run's columns. The pixels are those of the frames
// drawn last to first.
// False, with nothing drawn, when the DC cannot draw under.
bool DrawNearestFirst(CDC* dc, CUnderDrawingDevice& device, const WaterfallInput& in,
                      const WaterfallProjection& p, TracePlaces& places, std::vector<POINT>& points,
                      double colourStep, bool* brokenOff) {
    const SpectrumGraphSettings& s = *in.settings;
    // The text mapping shifts the points, as the DC would.
    const POINT windowOrg = dc->GetWindowOrg(), viewportOrg = dc->GetViewportOrg();
    const int dx = viewportOrg.x - windowOrg.x, dy = viewportOrg.y - windowOrg.y;
    const int saved = dc->SaveDC();
    dc->SetPolyFillMode(ALTERNATE);
    constexpr int kAll = 1 << 30;
    if (!device.BeginUnderDrawing(RECT{-kAll, -kAll, kAll, kAll})) {
        dc->RestoreDC(saved);
        return false;
    }
    std::vector<char> shows(points.size());
    std::vector<int> from;  // where each column is known taken from, down to the frame's baseline
    // Every frame's rectangle has the same height and its points lie from its baseline up to the
    // level axis's top: the pieces a segment is cut into, by its height, and the colour of a
    // piece, by the height of its end, are worked out once.
    const int levels = p.yMax - p.yMin;
    std::vector<int> pieceCounts(static_cast<std::size_t>(levels) + 1);
    std::vector<COLORREF> heightColours(pieceCounts.size());
    const double pieceStep = std::abs(p.back.bottom - p.back.top) * 0.05;
    for (int h = 0; h <= levels; ++h) {
        pieceCounts[static_cast<std::size_t>(h)] = LevelPieceCount(h, pieceStep);
        heightColours[static_cast<std::size_t>(h)] = LevelColourTable(LevelPieceColour(h, colourStep));
    }
    std::vector<POINT> ends;
    std::vector<CUnderDrawingDevice::UnderLine> lines;
    std::vector<std::size_t> lineStarts;  // each line's first point in ends
    const auto& frames = *in.frames;
    constexpr int kFramesAPoll = 32;
    int drawn = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SpectrumFrame& frame = frames[i];
        if (!Fft3DFrameShown(s, frame, static_cast<int>(i))) continue;
        const RECT R = p.FrameRect(frame.time);
        const int n = static_cast<int>(places.Points(frame, R, points.data(), points.size() - 2, true));
        if (n >= 2) {
            for (int k = 0; k < n; ++k) points[k] = POINT{points[k].x + dx, points[k].y + dy};
            const int base = R.bottom + dy;
            const RECT clip{std::min(R.left, R.right) + dx, std::min(R.top, R.bottom + 1) + dy,
                            std::max(R.left, R.right) + 1 + dx, std::max(R.top, R.bottom + 1) + dy};
            from.resize(static_cast<std::size_t>(clip.right - clip.left));
            device.SegmentsShowUnder(points.data(), n, base, clip, shows.data(),
                                     s.colour3dOff == 1 ? nullptr : from.data());
            const bool any = std::find(shows.begin(), shows.begin() + (n - 1), 1) != shows.begin() + (n - 1);
            if (any) {
                // The runs of segments that show: a to b.
                ends.clear();
                lines.clear();
                lineStarts.clear();
                auto forEachRun = [&](auto&& run) {
                    for (int a = 0; a + 1 < n;) {
                        if (!shows[a]) {
                            ++a;
                            continue;
                        }
                        int b = a + 1;
                        while (b + 1 < n && shows[b]) ++b;
                        run(a, b);
                        a = b;
                    }
                };
                forEachRun([&](int a, int b) {
                    if (s.colour3dOff == 1) {
                        lineStarts.push_back(ends.size());
                        ends.insert(ends.end(), points.begin() + a, points.begin() + b + 1);
                        lines.push_back({nullptr, b - a + 1, s.plotLine.colour});
                        return;
                    }
                    // A run's pieces are its segments' pieces one after another. Most of them lie
                    // where nearer frames are known to hide them: those are left out, and the
                    // pieces of one colour in a row that stay go as one line.
                    for (int j = a; j < b; ++j) {
                        const POINT p0 = points[j], p1 = points[j + 1];
                        const bool known = std::abs(p1.x - p0.x) <= CUnderDrawingDevice::kKnownColumns;
                        const int above =
                            known ? KnownFrom(p0, p1, clip, from) : std::numeric_limits<int>::max();
                        if (std::min(p0.y, p1.y) >= above) continue;
                        const int count = pieceCounts[static_cast<std::size_t>(std::abs(p0.y - p1.y))];
                        ForEachLevelPiece(
                            p0, p1, count,
                            [&](POINT u, POINT v) {
                                if (known && std::min(u.y, v.y) >= KnownFrom(u, v, clip, from)) return;
                                const COLORREF colour =
                                    heightColours[static_cast<std::size_t>(std::abs(v.y - base))];
                                // A piece of the colour of the last one kept, which it continues.
                                if (!lines.empty() && lines.back().colour == colour && ends.back().x == u.x &&
                                    ends.back().y == u.y) {
                                    ends.push_back(v);
                                    ++lines.back().count;
                                } else {
                                    lineStarts.push_back(ends.size());
                                    ends.insert(ends.end(), {u, v});
                                    lines.push_back({nullptr, 2, colour});
                                }
                            },
                            above);
                    }
                });
                for (std::size_t k = 0; k < lines.size(); ++k) lines[k].points = ends.data() + lineStarts[k];
                device.DrawLinesUnder(lines.data(), static_cast<int>(lines.size()), clip);
                forEachRun([&](int a, int b) {
                    device.FillTraceUnder(points.data() + a, b - a + 1, base, in.background, clip);
                });
            }
        }
        // A frame takes microseconds here: the key is asked for every so many frames.
        if (++drawn % kFramesAPoll == 0 && PollEscapeKey() != 0) {
            if (brokenOff) *brokenOff = i + 1 < frames.size();
            break;
        }
    }
    device.EndUnderDrawing();
    dc->RestoreDC(saved);
    return true;
}

}  // namespace

bool DrawFft3DWaterfall(CDC* dc, const WaterfallInput& in, std::vector<POINT>& points, bool* brokenOff) {
    if (brokenOff) *brokenOff = false;
    if (!in.settings || !in.frames || in.frames->empty() || points.size() < 3) return false;
    const SpectrumGraphSettings& s = *in.settings;
    WaterfallProjection projection;
    if (!projection.Make(s, in.lineSpacing, in.front, in.back)) return false;
    const int sy = projection.sy;
    const double colourStep =
        std::abs(projection.yMax - projection.yMin) / static_cast<double>(kLevelColourCount);
    TracePlaces places(projection);
    CUnderDrawingDevice* device = UnderDrawing(dc, s, projection, places);
    if (device && DrawNearestFirst(dc, *device, in, projection, places, points, colourStep, brokenOff))
        return true;

    const int saved = dc->SaveDC();
    CPen nullPen(PS_NULL, s.plotLine.width, 0);
    CBrush backBrush;
    backBrush.CreateSolidBrush(in.background);
    CPen plotPen(s.plotLine.style, s.plotLine.width, s.plotLine.colour);
    dc->SetPolyFillMode(ALTERNATE);
    dc->SetBkMode(TRANSPARENT);
    // On a DC of pixels the fill, and the trace where its pen allows, go without the points
    // inside flat runs (most of a spectrum lies on its baseline): the same pixels, fewer edges.
    const bool pixels = dynamic_cast<CPolylineSetDevice*>(dc) != nullptr;
    const bool leanTrace = JoinsLineSegments(dc, s.plotLine.style, s.plotLine.width);
    std::vector<POINT> lean(pixels ? points.size() : 0);

    const auto& frames = *in.frames;
    for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
        const SpectrumFrame& frame = frames[i];
        if (!Fft3DFrameShown(s, frame, i)) continue;
        const RECT R = projection.FrameRect(frame.time);
        // Two points stay free for the fill's baseline corners.
        std::size_t n = places.Points(frame, R, points.data(), points.size() - 2);
        if (n > 0) {
            dc->SaveDC();
            const RECT clip{std::min(R.left, R.right), std::min(R.top, R.bottom + sy),
                            std::max(R.left, R.right) + 1, std::max(R.top, R.bottom + sy)};
            dc->IntersectClipRect(clip);
            POINT* trace = points.data();
            int traceCount = static_cast<int>(n);
            POINT* fill = trace;
            if (pixels) {
                std::copy(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), lean.begin());
                fill = lean.data();
                n = static_cast<std::size_t>(DropLevelRunInteriors(fill, static_cast<int>(n)));
                if (leanTrace) {
                    trace = fill;
                    traceCount = static_cast<int>(n);
                }
            }
            // One fill from the trace down to the frame's baseline.
            const POINT last = fill[n - 1], first = fill[0];
            fill[n] = POINT{last.x, R.bottom};
            fill[n + 1] = POINT{first.x, R.bottom};
            dc->SelectObject(&nullPen);
            dc->SelectObject(&backBrush);
            dc->Polygon(fill, static_cast<int>(n) + 2);
            if (s.colour3dOff == 1) {
                dc->SelectObject(&plotPen);
                dc->Polyline(trace, traceCount);
            } else {
                DrawHeightColouredLine(dc, trace, traceCount, R.bottom, std::abs(R.bottom - R.top) * 0.05,
                                       colourStep, s.plotLine.style, s.plotLine.width);
            }
            dc->RestoreDC(-1);
        }
        if (PollEscapeKey() != 0) {
            if (brokenOff) *brokenOff = i > 0;
            break;
        }
    }
    dc->RestoreDC(saved);
    return true;
}
