// The metafile DC: a picture recorded as SVG, written element by element with the drawing rules
// of the vector DCs (painter_dc.h). The clip in force goes into the picture twice: lines, fills
// and ellipses are cut to it, so that a reader without clip paths shows nothing outside it
// either, and each run of figures under one clip sits in a group with that clip path, which also
// cuts texts and the ends of wide lines exactly. A long polyline is split into pieces that share
// their joining points, as readers handle a few thousand points to an element.
#include <QSize>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gui/printing.h"
#include "platform/gui/win_app.h"
#include "platform/qt/gdi_patterns.h"
#include "platform/qt/painter_dc.h"
#include "platform/text.h"

namespace plat::gui_detail {
namespace {

constexpr std::size_t kMaxPolylinePoints = 2000;

struct Pt {
    double x, y;
};

struct Box {
    double left, top, right, bottom;
};

bool Contains(const Box& box, Pt p) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The part of segment a-b inside the box as the parameters t0 <= t1 (Liang-Barsky).
bool ClipSegment(Pt a, Pt b, const Box& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    return true;
}

// A piece of a polyline inside the box, how far along the whole line it starts, and whether
// its ends are the line's own (or were cut by the box).
struct Run {
    std::vector<Pt> points;
    double start = 0;
    bool firstEnd = false, lastEnd = false;
};

std::vector<Run> ClipPolyline(const std::vector<Pt>& points, const Box& box) {
    std::vector<Run> runs;
    bool open = false;
    double along = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Pt a = points[i - 1], b = points[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t0 = 0, t1 = 0;
        if (ClipSegment(a, b, box, t0, t1)) {
            if (!open || t0 > 0) {
                runs.push_back(Run{{Pt{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}},
                                   along + length * t0,
                                   i == 1 && t0 == 0,
                                   false});
            }
            runs.back().points.push_back(Pt{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1});
            open = t1 == 1;
            runs.back().lastEnd = open && i + 1 == points.size();
        } else {
            open = false;
        }
        along += length;
    }
    return runs;
}

// The polygon cut to the box (Sutherland-Hodgman); every point inside the box keeps its
// winding number, so both fill rules fill the same inside.
std::vector<Pt> ClipPolygon(std::vector<Pt> polygon, const Box& box) {
    std::vector<Pt> out;
    for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
        auto inside = [&](Pt p) {
            switch (edge) {
                case 0:
                    return p.x >= box.left;
                case 1:
                    return p.x <= box.right;
                case 2:
                    return p.y >= box.top;
                default:
                    return p.y <= box.bottom;
            }
        };
        auto cross = [&](Pt a, Pt b) {
            const bool vertical = edge < 2;
            const double at = edge == 0 ? box.left : edge == 1 ? box.right : edge == 2 ? box.top : box.bottom;
            const double t = vertical ? (at - a.x) / (b.x - a.x) : (at - a.y) / (b.y - a.y);
            return vertical ? Pt{at, a.y + (b.y - a.y) * t} : Pt{a.x + (b.x - a.x) * t, at};
        };
        out.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Pt current = polygon[i], previous = polygon[(i + polygon.size() - 1) % polygon.size()];
            if (inside(current)) {
                if (!inside(previous)) out.push_back(cross(previous, current));
                out.push_back(current);
            } else if (inside(previous)) {
                out.push_back(cross(previous, current));
            }
        }
        std::swap(polygon, out);
    }
    return polygon;
}

// Thousandths are finer than any reader draws.
void AppendNumber(std::string& out, double value) {
    double rounded = std::round(value * 1000) / 1000;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
    char* end = result.ptr;
    while (end > buffer && end[-1] == '0') --end;
    if (end > buffer && end[-1] == '.') --end;
    out.append(buffer, end);
}

std::string Number(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

std::string Colour(const QColor& c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red(), c.green(), c.blue());
    return buffer;
}

// UTF-8 text as XML character data; the control characters XML cannot hold are left out.
void AppendEscaped(std::string& out, std::string_view utf8) {
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
        }
    }
}

void AppendPoints(std::string& out, const Pt* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ' ';
        AppendNumber(out, points[i].x);
        out += ',';
        AppendNumber(out, points[i].y);
    }
}

// A stroke's look: colour, width, ends, dashes.
struct Stroke {
    std::string colour;
    double width = 1;
    bool round = false;          // round ends and joins
    bool flatEnds = false;       // but flat ends
    std::vector<double> dashes;  // user units
};

class SvgMetaFileDC final : public PainterDC<CMetaFileDC> {
public:
    SvgMetaFileDC(QSize size, std::string_view description) : size_(size) {
        const QSizeF mm(size.width() * 25.4 / 96, size.height() * 25.4 / 96);
        SetDevice(nullptr, 96, size, mm);
        std::string title;
        AppendEscaped(title, plat::ToUtf8(description));
        out_ =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
            Number(mm.width()) + "mm\" height=\"" + Number(mm.height()) + "mm\" viewBox=\"0 0 " +
            std::to_string(size.width()) + " " + std::to_string(size.height()) + "\">\n<title>" + title +
            "</title>\n<desc>" + title + "</desc>\n";
    }

    std::string CloseEnhanced() override {
        if (open_) {
            EndClipGroup();
            out_ += "</svg>\n";
            open_ = false;
        }
        return out_;
    }

protected:
    void DevPolyline(const POINT* points, int count) override {
        if (count < 2 || !Begin(false)) return;
        StrokeLine(Centres(points, count), false);
    }
    void DevPolygon(const POINT* points, int count) override {
        if (count < 2 || !Begin(false)) return;
        const std::vector<Pt> path = Centres(points, count);
        FillPolygon(path);
        StrokeLine(path, true);
    }
    void DevRectangle(const RECT& r) override {
        if (!Begin(false)) return;
        const bool nullPen = GetDevicePenStyle() == PS_NULL;
        // Right and bottom are outside; without a pen the inside is one pixel smaller there.
        const double inset = nullPen ? 1 : 0;
        const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
        FillBox(Box{left, top, std::max(left, right - inset), std::max(top, bottom - inset)});
        if (!nullPen) {
            const double l = left + 0.5, t = top + 0.5, rr = std::max(l, right - 0.5),
                         b = std::max(t, bottom - 0.5);
            StrokeLine({{l, t}, {rr, t}, {rr, b}, {l, b}}, true);
        }
    }
    void DevEllipse(const RECT& r) override {
        if (!Begin(false)) return;
        const double cx = (static_cast<double>(r.left) + r.right) / 2,
                     cy = (static_cast<double>(r.top) + r.bottom) / 2;
        const double rx = std::max(0.0, (static_cast<double>(r.right) - r.left - 1) / 2);
        const double ry = std::max(0.0, (static_cast<double>(r.bottom) - r.top - 1) / 2);
        const double reach = PenStroke() ? PenStroke()->width / 2 : 0;
        const Box clip = ClipBox();
        if (cx + rx + reach < clip.left || cx - rx - reach > clip.right || cy + ry + reach < clip.top ||
            cy - ry - reach > clip.bottom) {
            return;
        }
        if (cx - rx - reach < clip.left || cx + rx + reach > clip.right || cy - ry - reach < clip.top ||
            cy + ry + reach > clip.bottom) {
            // Across the clip's edge the ellipse goes as its outline, which is cut to the clip
            // like any polygon: a reader without clip paths would show it whole.
            const std::vector<Pt> outline = EllipseOutline(cx, cy, rx, ry);
            FillPolygon(outline);
            StrokeLine(outline, true);
            return;
        }
        std::string shape = "<ellipse cx=\"" + Number(cx) + "\" cy=\"" + Number(cy) + "\" rx=\"" +
                            Number(rx) + "\" ry=\"" + Number(ry) + "\"";
        if (const std::string fill = FillAttributes(); !fill.empty())
            out_ += shape + fill + " stroke=\"none\"/>\n";
        if (const std::optional<Stroke> pen = PenStroke()) {
            ForEachStrokePass(
                *pen, [&](const std::string& stroke) { out_ += shape + " fill=\"none\"" + stroke + "/>\n"; });
        }
    }
    void DevFillSolidRect(const RECT& r, COLORREF color) override {
        if (!Begin(true)) return;
        AppendRect(Box{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
                       static_cast<double>(r.bottom)},
                   " fill=\"" + Colour(ColorOf(color)) + "\"");
    }
    void DevSetPixel(int x, int y, COLORREF color) override {
        if (!Begin(true)) return;
        AppendRect(Box{static_cast<double>(x), static_cast<double>(y), x + 1.0, y + 1.0},
                   " fill=\"" + Colour(ColorOf(color)) + "\"");
    }
    void DevTextOut(int x, int y, std::string_view text) override {
        if (text.empty() || !Begin(true)) return;
        const DeviceFont& font = CurrentFont();
        const SIZE extent = TextExtent(font, text);
        const QPoint box = TextBoxOffset(font, extent, GetTextAlign());
        const Box clip = ClipBox();
        if (font.escapementDegrees == 0 &&
            (x + box.x() + extent.cx < clip.left || x + box.x() > clip.right ||
             y + box.y() + extent.cy < clip.top || y + box.y() > clip.bottom)) {
            return;
        }
        out_ += "<g transform=\"translate(" + std::to_string(x) + "," + std::to_string(y) + ")";
        if (font.escapementDegrees != 0) out_ += " rotate(" + Number(-font.escapementDegrees) + ")";
        out_ += "\">\n";
        if (GetBkMode() == OPAQUE) {
            AppendRect(
                Box{static_cast<double>(box.x()), static_cast<double>(box.y()),
                    static_cast<double>(box.x()) + extent.cx, static_cast<double>(box.y()) + extent.cy},
                " fill=\"" + Colour(ColorOf(GetBkColor())) + "\"", false);
        }
        out_ += "<text x=\"";
        if (font.fixed) {
            // One cell per byte: each character at the cell of its first byte.
            for (std::size_t i = 0; i < text.size(); i += plat::CharLength(text, i)) {
                if (i) out_ += ' ';
                out_ += std::to_string(box.x() + static_cast<int>(i) * font.cellWidth);
            }
        } else {
            out_ += std::to_string(box.x());
        }
        out_ += "\" y=\"" + std::to_string(box.y() + font.ascent) + "\" font-family=\"'";
        AppendEscaped(out_, font.font.family().toStdString());
        out_ += font.fixed ? "', monospace" : "', sans-serif";
        out_ += "\" font-size=\"" + std::to_string(font.font.pixelSize()) + "\"";
        if (font.font.bold()) out_ += " font-weight=\"bold\"";
        if (font.font.italic()) out_ += " font-style=\"italic\"";
        if (font.font.underline() || font.font.strikeOut()) {
            out_ += " text-decoration=\"";
            out_ += font.font.underline() && font.font.strikeOut() ? "underline line-through"
                    : font.font.underline()                        ? "underline"
                                                                   : "line-through";
            out_ += "\"";
        }
        out_ += " fill=\"" + Colour(ColorOf(GetTextColor())) + "\" xml:space=\"preserve\">";
        AppendEscaped(out_, plat::ToUtf8(text));
        out_ += "</text>\n</g>\n";
    }

private:
    // Starts a figure: false when nothing is drawn now (the picture closed, R2_NOP for pen and
    // brush work, an empty clip). Opens the group of the clip in force.
    bool Begin(bool ignoreRop) {
        if (!open_ || (!ignoreRop && GetROP2() == R2_NOP)) return false;
        const RECT clip = GetDeviceClip();
        if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
        const bool whole =
            clip.left <= 0 && clip.top <= 0 && clip.right >= size_.width() && clip.bottom >= size_.height();
        if (whole) {
            EndClipGroup();
            return true;
        }
        if (clipped_ && clip.left == clip_.left && clip.top == clip_.top && clip.right == clip_.right &&
            clip.bottom == clip_.bottom) {
            return true;
        }
        EndClipGroup();
        const std::string id = "clip" + std::to_string(++clipCount_);
        out_ += "<clipPath id=\"" + id + "\">";
        AppendRect(Box{static_cast<double>(clip.left), static_cast<double>(clip.top),
                       static_cast<double>(clip.right), static_cast<double>(clip.bottom)},
                   "", false);
        out_.pop_back();  // the rectangle's line end
        out_ += "</clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
        clipped_ = true;
        clip_ = clip;
        return true;
    }
    void EndClipGroup() {
        if (!clipped_) return;
        out_ += "</g>\n";
        clipped_ = false;
    }
    Box ClipBox() const {
        const RECT c = GetDeviceClip();
        return Box{static_cast<double>(std::max(c.left, 0)), static_cast<double>(std::max(c.top, 0)),
                   static_cast<double>(std::min(c.right, size_.width())),
                   static_cast<double>(std::min(c.bottom, size_.height()))};
    }
    // The path through the pixel centres, as the vector DCs draw it.
    static std::vector<Pt> Centres(const POINT* points, int count) {
        std::vector<Pt> path(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            path[static_cast<std::size_t>(i)] = Pt{points[i].x + 0.5, points[i].y + 0.5};
        return path;
    }

    // Points on the ellipse, from its right end the way an SVG ellipse runs, no more than a
    // tenth of a pixel inside the curve (up to radii of some 300000 pixels).
    static std::vector<Pt> EllipseOutline(double cx, double cy, double rx, double ry) {
        constexpr double kPi = std::numbers::pi;
        const double radius = std::max({rx, ry, 1.0});
        const int count =
            static_cast<int>(std::clamp(std::ceil(2 * kPi / std::sqrt(0.8 / radius)), 16.0, 4096.0));
        std::vector<Pt> points(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double t = 2 * kPi * i / count;
            points[static_cast<std::size_t>(i)] = Pt{cx + rx * std::cos(t), cy + ry * std::sin(t)};
        }
        return points;
    }

    // The pen's stroke, none for the null pen.
    std::optional<Stroke> PenStroke() const {
        const int style = GetDevicePenStyle();
        if (style == PS_NULL) return std::nullopt;
        Stroke s;
        s.colour = Colour(RopColor(GetCurrentPen().lopnColor));
        s.width = std::max(1, GetDevicePenWidth());
        s.round = s.width > 1;
        for (const qreal d : DashesOf(style, s.width)) s.dashes.push_back(d * s.width);
        return s;
    }
    static std::string StrokeAttributes(const Stroke& s, double dashOffset) {
        std::string a = " stroke=\"" + s.colour + "\" stroke-width=\"" + Number(s.width) +
                        "\" stroke-linecap=\"" + (s.round && !s.flatEnds ? "round" : "butt") +
                        "\" stroke-linejoin=\"" + (s.round ? "round" : "miter") + "\"";
        if (!s.dashes.empty()) {
            a += " stroke-dasharray=\"";
            for (std::size_t i = 0; i < s.dashes.size(); ++i) {
                if (i) a += ',';
                a += Number(s.dashes[i]);
            }
            a += "\"";
            if (dashOffset != 0) a += " stroke-dashoffset=\"" + Number(dashOffset) + "\"";
        }
        return a;
    }
    // Calls draw with the attributes of each stroke a pen makes: a styled pen over an opaque
    // background first strokes its gaps in the background colour.
    template <class Draw>
    void ForEachStrokePass(const Stroke& pen, Draw&& draw, double dashOffset = 0) {
        if (!pen.dashes.empty() && GetBkMode() == OPAQUE) {
            Stroke gap = pen;
            gap.colour = Colour(ColorOf(GetBkColor()));
            gap.dashes.clear();
            draw(StrokeAttributes(gap, 0));
        }
        draw(StrokeAttributes(pen, dashOffset));
    }

    void StrokeLine(std::vector<Pt> path, bool closed) {
        const std::optional<Stroke> pen = PenStroke();
        if (!pen) return;
        // Lines whose stroke reaches into the clip are kept: its box grows by the pen's overhang.
        const double reach = (pen->width - 1) / 2;
        const Box clip = ClipBox();
        const Box box{clip.left - reach, clip.top - reach, clip.right + reach, clip.bottom + reach};
        if (closed && std::all_of(path.begin(), path.end(), [&](Pt p) { return Contains(box, p); })) {
            ForEachStrokePass(*pen, [&](const std::string& stroke) {
                out_ += "<polygon points=\"";
                AppendPoints(out_, path.data(), path.size());
                out_ += "\" fill=\"none\"" + stroke + "/>\n";
            });
            return;
        }
        if (closed) path.push_back(path.front());
        for (const Run& run : ClipPolyline(path, box)) {
            // Where the box cut the line it ends flat; a wide pen's own ends (and a ring's start,
            // a join) stay round.
            Stroke stroke = *pen;
            if (stroke.round) {
                stroke.flatEnds = true;
                if (run.firstEnd) AppendDot(run.points.front(), stroke);
                if (run.lastEnd) AppendDot(run.points.back(), stroke);
            }
            // Pieces of a long run share their joining point; a styled pen's pattern runs on.
            double along = run.start;
            for (std::size_t first = 0; first + 1 < run.points.size(); first += kMaxPolylinePoints - 1) {
                const std::size_t count = std::min(kMaxPolylinePoints, run.points.size() - first);
                ForEachStrokePass(
                    stroke,
                    [&](const std::string& attributes) {
                        out_ += "<polyline points=\"";
                        AppendPoints(out_, run.points.data() + first, count);
                        out_ += "\" fill=\"none\"" + attributes + "/>\n";
                    },
                    along);
                for (std::size_t i = first + 1; i < first + count; ++i) {
                    along += std::hypot(run.points[i].x - run.points[i - 1].x,
                                        run.points[i].y - run.points[i - 1].y);
                }
            }
        }
    }
    void AppendDot(Pt at, const Stroke& stroke) {
        out_ += "<circle cx=\"" + Number(at.x) + "\" cy=\"" + Number(at.y) + "\" r=\"" +
                Number(stroke.width / 2) + "\" fill=\"" + stroke.colour + "\"/>\n";
    }

    // The brush as fill attributes; empty for the null brush.
    std::string FillAttributes() {
        const LOGBRUSH& brush = GetCurrentBrush();
        if (brush.lbStyle == BS_NULL) return {};
        const std::string rule =
            GetPolyFillMode() == WINDING ? " fill-rule=\"nonzero\"" : " fill-rule=\"evenodd\"";
        if (brush.lbStyle != BS_HATCHED) return " fill=\"" + Colour(RopColor(brush.lbColor)) + "\"" + rule;
        return " fill=\"url(#" + HatchPattern(brush.lbHatch, Colour(RopColor(brush.lbColor))) + ")\"" + rule;
    }
    // The pattern of a hatch in a colour over the background in force, defined at its first use.
    std::string HatchPattern(int hatch, const std::string& colour) {
        const bool opaque = GetBkMode() == OPAQUE;
        const std::string background = opaque ? Colour(ColorOf(GetBkColor())) : std::string();
        const auto key = std::make_tuple(hatch, colour, background);
        if (const auto found = patterns_.find(key); found != patterns_.end()) return found->second;
        const std::string id = "hatch" + std::to_string(patterns_.size() + 1);
        patterns_.emplace(key, id);
        out_ += "<defs><pattern id=\"" + id +
                "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">";
        if (opaque) out_ += "<rect width=\"8\" height=\"8\" fill=\"" + background + "\"/>";
        out_ += "<path fill=\"" + colour + "\" d=\"";
        for (int y = 0; y < 8; ++y) {
            const unsigned row = HatchRow(hatch, y);
            for (int x = 0; x < 8;) {
                if (!((row >> x) & 1)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < 8 && ((row >> end) & 1)) ++end;
                const std::string width = std::to_string(end - x);
                out_ += 'M';
                out_ += std::to_string(x);
                out_ += ' ';
                out_ += std::to_string(y);
                out_ += 'h';
                out_ += width;
                out_ += "v1h-";
                out_ += width;
                out_ += 'z';
                x = end;
            }
        }
        out_ += "\"/></pattern></defs>\n";
        return id;
    }
    void FillPolygon(const std::vector<Pt>& path) {
        const std::string fill = FillAttributes();
        if (fill.empty()) return;
        const Box clip = ClipBox();
        const bool inside = std::all_of(path.begin(), path.end(), [&](Pt p) { return Contains(clip, p); });
        const std::vector<Pt> cut = inside ? path : ClipPolygon(path, clip);
        if (cut.size() < 3) return;
        out_ += "<polygon points=\"";
        AppendPoints(out_, cut.data(), cut.size());
        out_ += "\"" + fill + " stroke=\"none\"/>\n";
    }
    void FillBox(const Box& box) {
        const std::string fill = FillAttributes();
        if (!fill.empty()) AppendRect(box, fill);
    }
    // A rectangle cut to the clip (unless told otherwise), nothing when that leaves nothing.
    void AppendRect(Box box, const std::string& attributes, bool cut = true) {
        if (cut) {
            const Box clip = ClipBox();
            box = Box{std::max(box.left, clip.left), std::max(box.top, clip.top),
                      std::min(box.right, clip.right), std::min(box.bottom, clip.bottom)};
        }
        if (!(box.left < box.right && box.top < box.bottom)) return;
        out_ += "<rect x=\"" + Number(box.left) + "\" y=\"" + Number(box.top) + "\" width=\"" +
                Number(box.right - box.left) + "\" height=\"" + Number(box.bottom - box.top) + "\"" +
                attributes + "/>\n";
    }

    QSize size_;
    std::string out_;  // UTF-8
    bool open_ = true;
    bool clipped_ = false;  // a clip group is open
    RECT clip_{};           // its clip
    int clipCount_ = 0;
    std::map<std::tuple<int, std::string, std::string>, std::string> patterns_;
};

}  // namespace
}  // namespace plat::gui_detail

std::unique_ptr<CMetaFileDC> CMetaFileDC::CreateEnhanced(CDC* reference, const RECT* bounds,
                                                         std::string_view description) {
    plat::EnsureGuiApplication();
    QSize size(640, 480);
    if (bounds) {
        size = QSize(std::max(1, bounds->right - bounds->left), std::max(1, bounds->bottom - bounds->top));
    } else if (reference) {
        size = QSize(std::max(1, reference->GetDeviceCaps(HORZRES)),
                     std::max(1, reference->GetDeviceCaps(VERTRES)));
    }
    return std::make_unique<plat::gui_detail::SvgMetaFileDC>(size, description);
}
