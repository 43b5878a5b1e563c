// The FFT-3D time panel showing a T-Y group instead of the level histories: time runs up the
// panel, values grow to the left. Analogue channels are reduced per pixel row (first, least,
// largest, last column) by the shared column thinner with rows for columns; digital channels
// draw one two-unit lane per selected bit.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/condition/condition_records.h"
#include "data/util/number_text.h"
#include "graph/core/column_reduction.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft3d_graph.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gdi_object.h"

namespace {

// The samples that reach the time axis, one beyond each end; false when there are none.
bool SampleRange(double position, double end, double period, std::int64_t count, std::int64_t* first,
                 std::int64_t* last, std::int64_t least) {
    *first = std::max<std::int64_t>(RoundToInt64(position / period) - 1, 0);
    *last = std::min<std::int64_t>(RoundToInt64(end / period) + 1, count - 1);
    // The difference of the two indices must reach least, so 1 asks for two samples. It is
    // negative when the axis lies wholly past the data. With a period of 0.5 ms, an axis from 100
    // to 200 ms gives samples 199 to 401, if there are that many.
    return *last - *first >= least;
}

}  // namespace

void CFft3DGraph::DrawTyGroupTraces(CDC* dc, const Layout& l) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    // The group shown is chosen by lead[1] of the frequency axis; without such a group the panel
    // stays empty.
    const TYGroup* group = dm->GetTYGroup(settings_.freqAxis.lead[1]);
    if (!group) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(l.time));
    dc->SetBkMode(TRANSPARENT);
    const int count = group->numOfYChan;  // a copy: the record is packed
    // The count in the record is held to the size of yChan before it bounds the loop.
    const int entries = std::clamp(count, 0, TYGroup::kMaxChannels);
    for (int k = 0; k < entries; ++k) {
        const TYGroupChan& entry = group->yChan[k];
        const int index = dm->FindChanData(entry.channel);
        if (index < 0) continue;
        ChanData* data = dm->GetChanData(index);
        const DataChannel* channel = data ? dm->GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
        // An entry without samples or without a positive sampling rate is skipped, as the period
        // and every division by it need a real rate; the negated test also catches NaN.
        if (!channel || data->dtCount <= 0 || !(channel->samplingRate > 0.0)) continue;
        const double period = RateToPeriodMs(channel->samplingRate);
        CPen pen(entry.line.style, entry.line.width, entry.line.color);
        dc->SelectObject(&pen);
        if (channel->signal == 0)
            DrawTyAnalogTrace(dc, l.time, data->Values(), data->dtCount, period, entry.dispRangeMax,
                              entry.dispRangeMin);
        else
            DrawTyDigitalTrace(dc, l.time, data->Words(), data->dtCount, period, entry.dispRangeMax,
                               entry.dispRangeMin, static_cast<std::uint32_t>(entry.digitalDispBit));
    }
    dc->RestoreDC(saved);
}

// Thins the samples as if time ran across, then turns the points so that it runs up the panel. The
// result is built in the shared pointBuffer_, whose size bounds the trace.
void CFft3DGraph::DrawTyAnalogTrace(CDC* dc, const RECT& a, const float* samples, std::int64_t count,
                                    double period, double maximum, double minimum) {
    const double position = settings_.timeAxis.position, end = settings_.timeAxis.end;
    std::int64_t first = 0, last = 0;
    if (!SampleRange(position, end, period, count, &first, &last, 1)) return;
    // Time is scaled over the panel's height and the values over its width, the reverse of an
    // ordinary time plot.
    const AxisScale rows = MakeAxisScale(position, end, a.bottom - a.top);
    // The value range starts at minimum and spans the distance between the two limits.
    const AxisScale columns =
        MakeAxisScale(minimum, minimum + std::fabs(maximum - minimum), a.right - a.left);
    // Four points are the least the buffer must hold, as one reduced pixel row can need its first,
    // least, largest and last value.
    if (!rows.valid || !columns.valid || pointBuffer_.size() < 4) return;
    CColumnThinner thinner;
    thinner.Begin(pointBuffer_.data(), pointBuffer_.size(), ExtremeOrder::kTopFirst);
    // A full buffer ends the loop early; the trace then stops at the last row that found room.
    for (std::int64_t i = first; i <= last && !thinner.IsFull(); ++i) {
        int r = 0, c = 0;
        ScaleToOffset(rows, static_cast<double>(i) * period, &r);
        ScaleToOffset(columns, samples[i], &c);
        thinner.Add(r, c);  // rows take the columns' place
    }
    const int n = thinner.Finish();
    for (int i = 0; i < n; ++i) {
        POINT& p = pointBuffer_[static_cast<std::size_t>(i)];
        // The thinner's x is the time offset and its y the value offset. They swap places here,
        // counted from the bottom and the right edge: with right 200 and bottom 400, the point
        // (30, 50) becomes (150, 370).
        p = POINT{ClampCoordinate(a.right - p.y), ClampCoordinate(a.bottom - p.x)};
    }
    if (n >= 2) dc->Polyline(pointBuffer_.data(), n);
}

// Draws one lane per bit set in the low half of mask, lowest bit first and each further lane to
// the left of the last. For a digital channel the two limits are percentages of the panel's width:
// maximum places the first lane and minimum is the width all lanes share.
void CFft3DGraph::DrawTyDigitalTrace(CDC* dc, const RECT& a, const std::uint16_t* words, std::int64_t count,
                                     double period, double maximum, double minimum, std::uint32_t mask) {
    const double position = settings_.timeAxis.position, end = settings_.timeAxis.end;
    std::int64_t first = 0, last = 0;
    const int bits = CountBits16(mask);
    if (bits < 1 || !SampleRange(position, end, period, count, &first, &last, 1)) return;
    const AxisScale rows = MakeAxisScale(position, end, a.bottom - a.top);
    if (!rows.valid || pointBuffer_.size() < 4) return;
    const double width = a.right - a.left;
    // Each lane takes one unit for its swing and one as a gap, with no gap after the last: 2 bits
    // make 3 units. A width of 300 at 100 % gives a unit of 100; the second lane's base is then
    // 200 from the first, and its swing ends at 300.
    const double unit = width * minimum * 0.01 / (2 * bits - 1);
    int origin = 0;
    if (!ValueToOffset(maximum * 0.01, 0.0, 1.0, static_cast<int>(width), &origin)) return;
    int base = a.right - origin;
    const std::size_t room = pointBuffer_.size() - 1;
    for (int b = 0; b < 16; ++b) {
        if ((mask & (1u << b)) == 0) continue;
        std::size_t n = 0;
        // The samples are not thinned here: each one adds up to two points, and the buffer is
        // emptied as often as needed.
        for (std::int64_t i = first; i <= last; ++i) {
            int r = 0;
            ScaleToOffset(rows, static_cast<double>(i) * period, &r);
            const int y = ClampCoordinate(a.bottom - r);
            const int x =
                ClampCoordinate((words[i] >> b) & 1 ? base : base - static_cast<int>(std::trunc(unit)));
            if (n > 0) {
                // Across to the new level at the old row, then up to the new row.
                const int previousRow = pointBuffer_[n - 1].y;
                pointBuffer_[n++] = POINT{x, previousRow};
            }
            pointBuffer_[n++] = POINT{x, y};
            // Drawn as soon as another two points might not fit. The last point is carried over as
            // the first of the next piece, so that the pieces join without a break.
            if (n + 2 > room) {
                dc->Polyline(pointBuffer_.data(), static_cast<int>(n));
                pointBuffer_[0] = pointBuffer_[n - 1];
                n = 1;
            }
        }
        // Draws what is left after the last emptying; a single carried-over point is already on
        // the panel and makes no line.
        if (n >= 2) dc->Polyline(pointBuffer_.data(), static_cast<int>(n));
        // The step is cut to whole pixels, so lanes stay evenly spaced and lose at most a pixel
        // each against the exact width.
        base += static_cast<int>(std::trunc(-2.0 * unit));
    }
}
