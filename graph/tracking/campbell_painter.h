// The body of a Campbell diagram: the order lines through the origin, a hollow circle per shown
// spectral component of every step in the rotation window (radius growing with the amplitude,
// the over-size colour above the amplitude axis), the highlighted orders with their own pen, the
// order labels right of the plot and the legend circle. Pure drawing on a CDC from the scene
// the graph gathers; nothing is allocated per circle and the circle pen is made again only
// when the colour changes. The DC's thread.
#pragma once

#include <string>
#include <utility>

#include "graph/tracking/track_graph_settings.h"
#include "platform/win_types.h"

class CDC;

struct CampbellScene {
    const TrackGraphSettings* settings = nullptr;
    const CampbellSettings* campbell = nullptr;
    const TrackStep* steps = nullptr;
    int stepCount = 0;
    double lineSpacing = 1.0;
    float maxOrder = 0.0f;  // orders above it are not drawn
    double wheelRadius = 0.3;
    RECT plot{};
    RECT clip{};  // where lines and circles may be drawn
    RECT orderStrip{};
    int cellHeight = 12;
    int dcKind = 0;  // 0 screen, 1 printer, 2 metafile
    COLORREF background = RGB(255, 255, 255);
    bool legend = false;     // the analysed channel is known
    std::string legendUnit;  // "dB" or the channel's unit
};

// At most this many order lines, whatever the order range and step.
inline constexpr int kCampbellMaxOrderLines = 10000;

// The orders of the order-line sequence (first, first + step, ... while not above the last,
// by an integer count), less the hidden ones, up to the first above maxOrder.
template <class Fn>
void ForEachCampbellOrder(const CampbellSettings& c, float maxOrder, Fn fn);

// The radius of an amplitude's circle for a full radius of R pixels, clamped at the axis top
// (over set); 0 when it gets none.
int CampbellRadius(const TrackAxis& y, double amplitude, double fullRadius, bool* over);
// Revolutions per second of a rotation in the display unit.
double CampbellRevsPerSecond(double value, int rotationUnit, double wheelRadius);

void DrawCampbell(CDC* dc, const CampbellScene& scene);

template <class Fn>
void ForEachCampbellOrder(const CampbellSettings& c, float maxOrder, Fn fn) {
    float o1 = c.firstOrder, o2 = c.lastOrder;
    if (o1 > o2) std::swap(o1, o2);
    float step = c.orderLineStep;
    if (step == 0.0f) step = 1.0f;
    if (step < 0.0f) step = -step;
    const int hidden = c.hiddenOrderCount < 0                         ? 0
                       : c.hiddenOrderCount > kCampbellOrderTableSize ? kCampbellOrderTableSize
                                                                      : c.hiddenOrderCount;
    int drawn = 0;
    for (int i = 0; drawn < kCampbellMaxOrderLines; ++i) {
        const float o = o1 + static_cast<float>(i) * step;
        if (!(o <= o2) || o > maxOrder) break;
        bool skip = false;
        for (int k = 0; k < hidden && !skip; ++k) skip = c.hiddenOrders[k] == o;
        if (skip) continue;
        fn(o);
        ++drawn;
    }
}
