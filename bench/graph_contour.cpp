// The contour painter: the pixel method over 10^4 frames x 401 lines on a 1200 x 600 plot
// against the same maximum search writing colours into a plain pixel array (goal: within 3x),
// and the cell method of 200 x 100 cells against QPainter filling the same rectangles (goal:
// within 2x). Both in one run each.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "bench/contour_cells_reference.h"
#include "bench/dsp_ratio.h"
#include "graph/core/contour_painter.h"
#include "graph/core/level_colours.h"
#include "platform/gui/image_dc.h"

namespace {

// Both benchmarks build a Map of synthetic levels, hand its map and view to
// CContourPainter::Paint, and run that alternative against a hand-written one through
// RunAgainstReference. The size of the Map decides the load: 10,000 frames crowd several into each
// pixel column, while 201 by 101 points spread one cell over several pixels. This rectangle sets
// the view's plot, the image sizes and the plain pixel array, so they change together.
constexpr RECT kPlot{0, 0, 1200, 600};

struct Map {
    // The store gets its full size here and must not be resized later, because pointers holds
    // addresses into it. Copying a Map would leave the copy's pointers aimed at the original's
    // data.
    Map(int columns, int rows) : store(static_cast<std::size_t>(columns) * rows) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                // A few drifting tones over a low floor.
                const double tone = std::fabs(std::sin(0.002 * c + 0.05 * r)) * std::exp(-0.01 * r);
                // Frames lie one after another, rows values each. Levels run from 0.05 to at most
                // 1.05, slightly above the level scale's top of 1.0, so the highest ones need
                // clamping.
                store[static_cast<std::size_t>(c) * rows + r] = static_cast<float>(0.05 + tone * tone);
            }
            positions.push_back(c);
            pointers.push_back(store.data() + static_cast<std::size_t>(c) * rows);
        }
        // Taken only after the loop, since push_back may move the vectors' storage while they
        // grow.
        map.positions = positions.data();
        map.columns = pointers.data();
        map.columnCount = columns;
        map.rowCount = rows;
        map.rowSpacing = 1.0;
        view.plot = kPlot;
        view.horizontal = ContourScale{0, 0.0, static_cast<double>(columns - 1), 0.0};
        view.vertical = ContourScale{0, 0.0, static_cast<double>(rows - 1), 0.0};
        view.level = ContourScale{0, 0.0, 1.0, 0.0};
    }
    std::vector<float> store;
    std::vector<double> positions;
    std::vector<const float*> pointers;
    ContourMap map;
    ContourView view;
};

// The plain search: per pixel column the frames of its window, per pixel row the lines of its
// window, the largest value's colour into an array.
std::uint32_t PlainPixels(const Map& m, double framesPerPx, double linesPerPx,
                          std::vector<std::uint32_t>& pixels, const std::uint32_t* colours) {
    const int width = kPlot.right - kPlot.left, height = kPlot.bottom - kPlot.top;
    const int rows = m.map.rowCount, last = m.map.columnCount - 1, top = rows - 1;
    std::vector<double> column(static_cast<std::size_t>(rows));
    double fs = 0.0, fe = framesPerPx;
    for (int px = 0; px < width; ++px) {
        // Each pixel column starts its maxima afresh, or peaks from earlier windows would carry
        // over.
        std::fill(column.begin(), column.end(), -std::numeric_limits<double>::infinity());
        // Both ends count, so neighbouring windows share a frame: at 8.33 frames per pixel the
        // first takes frames 0 to 8, the second 8 to 16.
        for (int c = static_cast<int>(fs); c <= fe && c <= last; ++c)
            for (int r = 0; r < rows; ++r) column[r] = std::max<double>(column[r], m.map.columns[c][r]);
        double js = 0.0, je = linesPerPx;
        for (int py = 0; py < height && static_cast<int>(js) < top; ++py) {
            // Keeps the line loop below from reading past the end of column.
            if (static_cast<int>(je) > top) je = top;
            double v = 0.0;
            for (int r = static_cast<int>(js); r <= je; ++r) v = std::max(v, column[r]);
            // A level of 0.5 gives index 104; 1.05 would give 218 and is held at 207, the last
            // colour.
            const int index = std::min(207, static_cast<int>(v / (1.0 / 208)));
            pixels[static_cast<std::size_t>(height - 1 - py) * width + px] = colours[index];
            js = je;
            je += linesPerPx;
        }
        fs = fe;
        fe += framesPerPx;
        if (last <= fs) break;
        // The last window ends on the last frame; the next pass then starts there and breaks out.
        if (fe > last) fe = last;
    }
    return pixels[0];
}

void BM_ContourPixels(benchmark::State& state) {
    // The final 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC image(kPlot.right + 1, kPlot.bottom + 1);
    // Static, so the map is built once even if the benchmark function is called repeatedly.
    static const Map* m = new Map(10'000, 401);
    ContourRange range;
    CContourPainter::FindRange(m->map, m->view, &range);
    double framesPerPx = 0.0, linesPerPx = 0.0;
    // Needs the range found just above. The plain search gets these same densities, so both sides
    // cover equal windows.
    CContourPainter::Density(m->map, m->view, range, &framesPerPx, &linesPerPx);
    std::uint32_t colours[208];
    for (int k = 0; k < 208; ++k) colours[k] = LevelColourTable(k);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPlot.right) * kPlot.bottom);
    CContourPainter painter;
    RunAgainstReference(
        state, "plain",
        [&] {
            painter.Paint(image.GetDC(), m->map, m->view);
            return image.GetPixel(600, 300);
        },
        [&] { return PlainPixels(*m, framesPerPx, linesPerPx, pixels, colours); });
}
BENCHMARK(BM_ContourPixels)->Unit(benchmark::kMillisecond);

void BM_ContourCells(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CImageDC image(kPlot.right + 1, kPlot.bottom + 1);
    // 201 by 101 points enclose the 200 by 100 cells passed to the reference.
    static const Map* m = new Map(201, 101);
    QImage theirs(kPlot.right + 1, kPlot.bottom + 1, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    const std::array<QColor, 208> colours = QtLevelColours();
    CContourPainter painter;
    RunAgainstReference(
        state, "qpainter",
        [&] {
            painter.Paint(image.GetDC(), m->map, m->view);
            return image.GetPixel(600, 300);
        },
        [&] {
            FillCellsWithQPainter(theirs, 1200, 600, 200, 100, m->view.level, colours,
                                  [&](int c, int r) { return m->map.columns[c][r]; });
            return theirs.constBits();
        });
}
BENCHMARK(BM_ContourCells)->Unit(benchmark::kMillisecond);

}  // namespace
