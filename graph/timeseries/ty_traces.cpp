/*
 * Draws the rows of a group as traces, from stored samples or from the live rings of the data
 * manager. Stored rows go straight through column reduction to the device context. Live drawing
 * has two halves: a gather step copies samples from the rings into one window copy per row, and
 * DrawGatheredMonitor reduces those copies to pieces and paints background, grid and traces. A
 * gather that runs discards what an undrawn one left, so gather and draw belong in pairs. SetPlot
 * sizes the buffers, and live gathering does nothing until AllocMonitorBuffer has run.
 */
#include "graph/timeseries/ty_traces.h"

#include <algorithm>
#include <cmath>

#include "data/util/number_text.h"
#include "graph/core/column_reduction.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/ty_cursors.h"
#include "manager/data_file_manager.h"
#include "platform/dc.h"

namespace {

// Null when there is no manager or it is of another class. The live methods ask again on each pass
// instead of keeping the pointer, so a change of manager takes effect at the next one.
CDataFileManager* MonitorSource() {
    return dynamic_cast<CDataFileManager*>(GetGraphDataManager());
}

// The channel of a row whose ring has taken a sample, and how many it has taken.
bool SampledChannel(CDataFileManager* source, int channelId, TyChannel* channel, std::int64_t* count) {
    return FindTyChannel(source, channelId, channel) &&
           source->GetMonitorSampleCount(count, channelId) == 0 && *count > 0;
}

// A row's pen selected while it lives; the background mode transparent meanwhile.
class RowPen {
public:
    RowPen(CDC* dc, const LineInfo& line)
        : dc_(dc), pen_(line.style, line.width, line.color), old_(dc->SelectObject(&pen_)) {}
    ~RowPen() {
        if (old_) dc_->SelectObject(old_);
    }
    RowPen(const RowPen&) = delete;
    RowPen& operator=(const RowPen&) = delete;

private:
    // The order of these members matters: pen_ has to exist before the initializer of old_ selects
    // it. The destructor body puts the old pen back before pen_ is destroyed, since GDI must not
    // delete a pen that is still selected.
    CDC* dc_;
    CPen pen_;
    CPen* old_;
};

// In transparent mode the gaps of a dashed pen leave the grid and the other traces visible instead
// of being filled with the background colour.
class TransparentScope {
public:
    explicit TransparentScope(CDC* dc) : dc_(dc), old_(dc->SetBkMode(TRANSPARENT)) {}
    ~TransparentScope() { dc_->SetBkMode(old_); }
    TransparentScope(const TransparentScope&) = delete;
    TransparentScope& operator=(const TransparentScope&) = delete;

private:
    CDC* dc_;
    int old_;
};

void DrawPoints(CDC* dc, const CColumnThinner& thinner, int count) {
    if (count >= 2) dc->Polyline(thinner.points(), count);
}

// The lanes of a digital row: the base of the lowest lane and the height of a lane in pixels.
struct Lanes {
    int bits = 0;
    double height = 0.0;
    int base = 0;
};

// For a digital row the two range fields are percentages of the plot's height: rangeMax is how far
// the lowest lane's base lies above the bottom, rangeMin how much the lanes take up together. n
// lanes and the n - 1 gaps between them are equally high: 300 pixels, rangeMin 50 and 2 bits give
// 150 / 3 = 50 pixels each.
Lanes LanesOf(const RECT& plot, double rangeMax, double rangeMin, int mask) {
    Lanes lanes;
    const int h = plot.bottom - plot.top;
    lanes.bits = CountBits16(static_cast<std::uint32_t>(mask));
    if (lanes.bits == 0) return lanes;
    lanes.height = h * rangeMin * 0.01 / (2 * lanes.bits - 1);
    const double base = h * rangeMax * 0.01;
    // Converting a double outside the range of int is undefined, so the offset is limited first
    // and a non-finite one counts as 0.
    lanes.base = plot.bottom - static_cast<int>(std::isfinite(base) ? std::clamp(base, -1e9, 1e9) : 0.0);
    // Zero bits tells the callers to draw nothing.
    if (!std::isfinite(lanes.height)) lanes.bits = 0;
    return lanes;
}

}  // namespace

void CTyTraces::SetPlot(const RECT& plot) {
    // The buffers depend on the width alone, so a new height or position keeps them. The test for
    // empty makes the first call allocate even when the width equals that of the initial plot_.
    const bool widthChanged = plot.right - plot.left != plot_.right - plot_.left || stored_.empty();
    plot_ = plot;
    if (!widthChanged) return;
    const std::size_t width = static_cast<std::size_t>(std::max(plot.right - plot.left, 0));
    // Four points for each pixel column and 100 spare: a width of 800 gives 3300.
    stored_.assign(width * 4 + 100, POINT{});
    wordColumns_.assign(width + 25, WordColumn{});
    // The live buffer is resized only while it exists; creating it here would make the gather
    // steps believe that a live display had started.
    if (!monitor_.empty()) AllocMonitorBuffer();
}

void CTyTraces::AllocMonitorBuffer() {
    // The 100 spare points keep monitor_ non-empty even for a plot without width, so that
    // emptiness can stand for a live display that is not running.
    monitor_.assign(static_cast<std::size_t>(std::max(plot_.right - plot_.left, 0)) * 4 + 100, POINT{});
    chunkValues_.resize(kChunk);
    chunkWords_.resize(kChunk);
    chunkMarks_.resize(kChunk);
    // The pieces' buffers are pointed into while a tick gathers: the list never moves them.
    pieces_.reserve(kTyMonitorReaders);
}

// Ends the live display: the gather steps take an empty monitor_ as the sign to return without
// reading. The window copies go too, so a later start fills them anew.
void CTyTraces::FreeMonitorBuffer() {
    monitor_ = {};
    chunkValues_ = {};
    chunkWords_ = {};
    chunkMarks_ = {};
    pieces_ = {};
    lineSet_ = {};
    windowCopies_ = {};
    copiedRows_ = {};
    newRows_ = {};
    newChunks_ = {};
    ClearGathered();
}

void CTyTraces::ResetReaders() {
    for (MonitorReadCursor& reader : readers_) {
        reader = MonitorReadCursor{};
        // A channelId of -1 marks an unused reader, which the loops over the readers skip.
        reader.channelId = -1;
    }
    // A new start reads every window again.
    for (WindowCopy& copy : windowCopies_) copy.valid = false;
}

void CTyTraces::PlaceWindowAt(double newest) {
    const double half = settings_.divisionCount * settings_.msPerDiv * 0.5;
    // Written as a negated comparison so that NaN is turned away as well as zero and negative
    // spans.
    if (!(half > 0.0) || !std::isfinite(half)) return;
    // The start lies on a grid of half windows, with the newest sample in the window's second
    // half: a window of 1000 ms and newest = 2300 give trunc(4.6) - 1 = 3, so the window is 1500
    // to 2500. While the data fit into one window it starts at 0.
    settings_.viewStart = 2.0 * half < newest ? (std::trunc(newest / half) - 1.0) * half : 0.0;
    settings_.viewEnd = settings_.viewStart + settings_.divisionCount * settings_.msPerDiv;
}

// Binds reader i to row i of the group. The gather steps index readers_ by row on that basis, so
// after a change of the group's rows the readers have to be started again. A row whose channel is
// not found keeps an unused reader.
void CTyTraces::StartReaders() {
    ResetReaders();
    CDataFileManager* source = MonitorSource();
    TYGroup* group = FindTyGroup(source, settings_.groupIndex);
    if (!group) return;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        TyChannel channel;
        if (!FindTyChannel(source, group->yChan[i].channel, &channel)) continue;
        readers_[i].channelId = group->yChan[i].channel;
        readers_[i].valueKind = channel.IsAnalog() ? 0 : 1;
    }
    ResyncMonitorChannels();
}

// Moves the bound readers to the present end of their rings, so that samples taken before this do
// not count as new. The last value or word is kept as well, because the next piece of the trace
// starts from it.
void CTyTraces::ResyncMonitorChannels() {
    CDataFileManager* source = MonitorSource();
    if (!source) return;
    for (MonitorReadCursor& reader : readers_) {
        if (reader.channelId == -1) continue;
        TyChannel channel;
        if (!FindTyChannel(source, reader.channelId, &channel)) continue;
        std::int64_t count = 0;
        double newest = 0.0;
        int writeIndex = 0;
        source->GetMonitorSampleCount(&count, reader.channelId);
        source->GetMonitorLatestTime(&newest, reader.channelId);
        source->GetMonitorWriteIndex(&writeIndex, reader.channelId);
        // The reader is a packed record: its fields are filled through aligned locals.
        float value = 0.0f;
        std::uint16_t word = 0;
        if (reader.valueKind == 0) {
            source->GetMonitorValue(&value, reader.channelId);
        } else {
            source->GetMonitorDigitalWord(&word, reader.channelId);
        }
        reader.value = value;
        reader.rawWord = word;
        // The ring's latest time lies one period after its newest sample, so one period comes off:
        // 2000 ms at a period of 10 gives 1990. The limit keeps a ring without samples at 0.
        reader.sampleTime = std::max(newest - channel.data->deltaTime, 0.0);
        reader.index = writeIndex;
        reader.accumulatedTime = newest;
        reader.count = count;
        reader.countTime = newest;
        PlaceWindowAt(newest);
    }
}

// Turns the window on by whole halves and returns how many, 0 when it stays. The slowest reader
// decides, so that the window does not move on before the rows that lag have reached its end.
int CTyTraces::AdvanceMonitorPage() {
    const double half = settings_.divisionCount * settings_.msPerDiv * 0.5;
    bool any = false;
    double slowest = 0.0;
    for (const MonitorReadCursor& reader : readers_) {
        if (reader.channelId == -1) continue;
        const double next = reader.countTime;
        slowest = any ? std::min(slowest, next) : next;
        any = true;
    }
    if (!any || !(half > 0.0) || !std::isfinite(slowest) || slowest <= settings_.viewEnd) return 0;
    // As many half windows as it takes for the window's end to reach the slowest reader.
    const double steps = std::ceil((slowest - settings_.viewEnd) / half);
    // With the window's end at 1000, a half of 500 and the slowest reader at 1700, 700 / 500 = 1.4
    // is raised to 2 and the end moves to 2000.
    settings_.viewStart += steps * half;
    settings_.viewEnd += steps * half;
    // A count too large for int must not be cast, so it is capped.
    return steps > 1e9 ? 1000000000 : static_cast<int>(steps);
}

ColumnTiming CTyTraces::Timing(double start, double end, double period, double offset) const {
    ColumnTiming timing;
    timing.period = period;
    timing.offset = offset;
    timing.start = start;
    timing.end = end;
    timing.width = plot_.right - plot_.left;
    timing.left = plot_.left;
    return timing;
}

ColumnValues CTyTraces::Values(double rangeMax, double rangeMin) const {
    ColumnValues values;
    values.min = rangeMin;
    values.max = rangeMax;
    values.height = plot_.bottom - plot_.top;
    values.bottom = plot_.bottom;
    return values;
}

// Finds the stored samples that the window needs, with one more on either side so that the lines
// run on to the plot's edges. A period of 10, no offset and a window of 1000 to 2000 give 99 to
// 201, cut to the samples that exist. With fewer than two samples left there is no line to draw,
// and the result is false.
bool CTyTraces::StoredRange(int n, double period, double offset, std::int64_t* i0, std::int64_t* i1) const {
    if (!(period > 0.0) || n <= 0) return false;
    *i0 = std::max<std::int64_t>(RoundToInt64((settings_.viewStart - offset) / period) - 1, 0);
    *i1 = std::min<std::int64_t>(RoundToInt64((settings_.viewEnd - offset) / period) + 1, n - 1);
    return *i1 - *i0 > 0;
}

void CTyTraces::DrawTraces(CDC* dc) {
    CDataManager* manager = GetGraphDataManager();
    TYGroup* group = FindTyGroup(manager, settings_.groupIndex);
    if (!group) return;
    TransparentScope transparent(dc);
    // Rows that are one polyline each go out together, up to a row that needs more calls:
    // dense traces over one another then cost what shows of them. The set points into the
    // rows' buffers, which must not move while it is built.
    storedLines_.reserve(static_cast<std::size_t>(std::max(TyGroupRows(*group), 0)));
    std::size_t lines = 0;
    auto drawSet = [&] {
        if (!lineSet_.empty()) DrawPolylineSet(*dc, lineSet_.data(), static_cast<int>(lineSet_.size()));
        lineSet_.clear();
        lines = 0;
    };
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        const TYGroupChan& row = group->yChan[i];
        TyChannel channel;
        if (!FindTyChannel(manager, row.channel, &channel) || !channel.channel || !channel.data->dt) continue;
        // Marks take drawing calls of their own, so a row that shows them cannot join the set of
        // plain polylines.
        const bool marked = channel.data->markBits && settings_.markOff == 0;
        if (channel.IsAnalog() && !marked) {
            if (lines == storedLines_.size()) storedLines_.emplace_back();
            StoredLine& line = storedLines_[lines];
            // The buffers stay from one draw to the next and are refilled only when SetPlot has
            // changed the size of stored_.
            if (line.points.size() != stored_.size()) line.points.assign(stored_.size(), POINT{});
            const int count = ThinAnalogTrace(channel.data->Values(), channel.data->dtCount, channel.Period(),
                                              row.dispRangeMax, row.dispRangeMin, 0.0, line.points);
            // The line count is not raised here, so the next row takes over this buffer.
            if (count < 2) continue;
            // The pen lives in the stored line because the set keeps a pointer to it until drawSet
            // runs.
            line.pen.CreatePen(row.line.style, row.line.width, row.line.color);
            lineSet_.push_back(PenPolyline{line.points.data(), count, &line.pen});
            ++lines;
            continue;
        }
        // The collected rows go out before this one, so that rows still cover one another in group
        // order.
        drawSet();
        if (channel.IsAnalog()) {
            DrawAnalogTrace(dc, channel.data->Values(), channel.data->markBits.get(), channel.data->dtCount,
                            channel.Period(), row.dispRangeMax, row.dispRangeMin, row.line, 0.0);
        } else {
            DrawDigitalTrace(dc, channel.data->Words(), channel.data->dtCount, channel.Period(),
                             row.dispRangeMax, row.dispRangeMin, row.digitalDispBit, row.line, 0.0);
        }
    }
    drawSet();
}

// Reduces the window's part of the samples to polyline points in `buffer` and returns their
// number, 0 when there is nothing to draw. It writes to nothing but the buffer, so the caller
// decides whether the points have to outlive the next row: DrawTraces passes one buffer per row,
// DrawAnalogTrace the shared stored_.
int CTyTraces::ThinAnalogTrace(const float* samples, int n, double period, double rangeMax, double rangeMin,
                               double offset, std::vector<POINT>& buffer) const {
    std::int64_t i0 = 0, i1 = 0;
    if (!samples || !StoredRange(n, period, offset, &i0, &i1)) return 0;
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    ReduceAnalogColumns(samples, i0, i1, Timing(settings_.viewStart, settings_.viewEnd, period, offset),
                        Values(rangeMax, rangeMin), thinner);
    return thinner.Finish();
}

void CTyTraces::DrawAnalogTrace(CDC* dc, const float* samples, const std::uint16_t* marks, int n,
                                double period, double rangeMax, double rangeMin, const LineInfo& pen,
                                double offset) {
    std::int64_t i0 = 0, i1 = 0;
    if (!samples || !StoredRange(n, period, offset, &i0, &i1)) return;
    const int count = ThinAnalogTrace(samples, n, period, rangeMax, rangeMin, offset, stored_);
    RowPen rowPen(dc, pen);
    if (count >= 2) dc->Polyline(stored_.data(), count);
    if (!marks || settings_.markOff != 0) return;
    const ColumnTiming timing = Timing(settings_.viewStart, settings_.viewEnd, period, offset);
    const ColumnValues values = Values(rangeMax, rangeMin);
    // Marks are taken from the samples themselves and not from the thinned points, so that a
    // marked sample shows even where the thinning dropped it. Bit 0 of the mark word is the one
    // that counts.
    for (std::int64_t i = i0; i <= i1; ++i) {
        POINT p;
        if ((marks[i] & 1) && SampleColumn(timing, i, &p.x) && ValueRow(values, samples[i], &p.y))
            DrawSampleMark(dc, p.x, p.y);
    }
}

void CTyTraces::DrawDigitalTrace(CDC* dc, const std::uint16_t* words, int n, double period, double rangeMax,
                                 double rangeMin, int mask, const LineInfo& pen, double offset) {
    std::int64_t i0 = 0, i1 = 0;
    if (!words || !StoredRange(n, period, offset, &i0, &i1)) return;
    const Lanes lanes = LanesOf(plot_, rangeMax, rangeMin, mask);
    if (lanes.bits == 0) return;
    CWordColumns columns;
    // The words are reduced to columns once; the lanes then each pick their bit from the same
    // columns.
    columns.Begin(wordColumns_.data(), wordColumns_.size());
    ReduceWordColumns(words, i0, i1, Timing(settings_.viewStart, settings_.viewEnd, period, offset), columns);
    RowPen rowPen(dc, pen);
    // The pitch is cut from the unrounded height: 10.7 gives lanes of 10 pixels at a pitch of -21.
    DrawBitLanes(dc, columns, mask, lanes.base, static_cast<int>(lanes.height),
                 static_cast<int>(-2.0 * lanes.height), stored_);
}

// Draws one lane for each set bit among the mask's lower 16, the lowest set bit at the base. The
// pitch is negative, since y grows downwards and the following lanes lie higher. A lane is painted
// before the next one begins, so one buffer serves them in turn.
void CTyTraces::DrawBitLanes(CDC* dc, const CWordColumns& columns, int mask, int base, int laneHeight,
                             int pitch, std::vector<POINT>& buffer) {
    int y = base;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(mask & (1 << bit))) continue;
        CColumnThinner thinner;
        thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kBottomFirst);
        WordColumnsToPoints(columns, static_cast<std::uint16_t>(1 << bit), y, y - laneHeight, thinner);
        DrawPoints(dc, thinner, thinner.Finish());
        y += pitch;
    }
}

void CTyTraces::FillPlot(CDC* dc, const RECT& rect) {
    // FillSolidRect leaves its colour behind as the background colour of the device context, so
    // the former one is put back.
    const COLORREF back = dc->GetBkColor();
    dc->FillSolidRect(rect, GetGraphAppSettings().graphBackColor);
    dc->SetBkColor(back);
}

void CTyTraces::DrawMonitorTraces(CDC* dc, int mode) {
    // The gather step makes this test too, but returning from there would still leave the draw to
    // run on a half-gathered state.
    if (busy_) return;
    GatherMonitorTraces(mode);
    DrawGatheredMonitor(dc);
}

void CTyTraces::DrawMonitorFastMode(CDC* dc) {
    if (busy_) return;
    GatherMonitorFastMode();
    DrawGatheredMonitor(dc);
}

// Mode 1 reads the whole window again, mode 2 the second half after the window has moved on by
// half its width, and other modes the samples that are new since the last read. Only the last of
// these moves the readers on; the first two read up to where the readers stand.
void CTyTraces::GatherMonitorTraces(int mode) {
    if (busy_) return;
    busy_ = true;
    ClearGathered();
    if (mode == 1) {
        background_ = LiveBackground::kWholeWindow;
        GatherFrom(settings_.viewStart);
    } else if (mode == 2) {
        const double w = settings_.viewEnd - settings_.viewStart;
        // When the shift cannot be worked out, the background stays untouched and the traces of
        // the second half are still gathered.
        if (ValueToOffsetHalf(w, &scrollShift_)) {
            background_ = LiveBackground::kHalfWindow;
            // For a window of 1000 to 2000 the grid is drawn anew from 1500, where the uncovered
            // strip begins.
            gridFrom_ = settings_.viewStart + w * 0.5;
        }
        GatherFrom(settings_.viewStart + w * 0.5);
    } else {
        GatherNewSamples();
    }
    // busy_ covers the gathering alone; reducing and painting work on the copies and run without
    // it.
    busy_ = false;
}

void CTyTraces::ClearGathered() {
    background_ = LiveBackground::kNone;
    transparentRows_ = false;
    // The pieces stay in the list with their buffers for the next pass; just the count of those in
    // use goes back to 0.
    pieceCount_ = 0;
    copiedRows_.clear();
    newRows_.clear();
    newChunks_.clear();
}

// Hands out the next piece, reusing one from an earlier pass when there is one. Row settings are
// copied into it, so painting does not go back to the group. The thinner and the word columns
// point into the piece's own buffers, which is why these are sized before Begin and must not be
// resized until the piece is drawn.
CTyTraces::LivePiece& CTyTraces::NewPiece(const TYGroupChan& row, bool analog) {
    if (pieceCount_ == pieces_.size()) pieces_.emplace_back();
    LivePiece& piece = pieces_[pieceCount_++];
    piece.row = row;
    piece.analog = analog;
    piece.pointCount = 0;
    piece.marks.clear();
    if (analog) {
        if (piece.points.size() != monitor_.size()) piece.points.assign(monitor_.size(), POINT{});
        piece.thinner.Begin(piece.points.data(), piece.points.size(), ExtremeOrder::kTopFirst);
    } else {
        if (piece.columnBuffer.size() != wordColumns_.size())
            piece.columnBuffer.assign(wordColumns_.size(), {});
        piece.columns.Begin(piece.columnBuffer.data(), piece.columnBuffer.size());
    }
    return piece;
}

void CTyTraces::FinishPiece(LivePiece& piece) {
    if (piece.analog) piece.pointCount = piece.thinner.Finish();
}

void CTyTraces::DrawGatheredMonitor(CDC* dc) {
    // Reduction needs the window copies and no longer the rings. A gather fills at most one of the
    // two lists, so one of these calls finds nothing to do.
    ReduceNewSamples();
    ReduceCopiedRows();
    switch (background_) {
        case LiveBackground::kWholeWindow:
            FillPlot(dc, plot_);
            if (settings_.gridOff == 0) DrawTyGrid(dc, settings_, plot_, nullptr, 0.0, 0);
            break;
        case LiveBackground::kHalfWindow: {
            // The picture moves left and just the strip that opens on the right is filled again: a
            // plot from 0 to 800 with a shift of 400 leaves 400 to 800 to draw.
            dc->ScrollDC(-scrollShift_, 0, &plot_, &plot_, nullptr, nullptr);
            const RECT uncovered{plot_.left + scrollShift_, plot_.top, plot_.right, plot_.bottom};
            FillPlot(dc, uncovered);
            if (settings_.gridOff == 0)
                DrawTyGrid(dc, settings_, plot_, &uncovered, gridFrom_, settings_.divisionCount / 2);
            break;
        }
        case LiveBackground::kFastWindow:
            // A fill leaves out the right and bottom edges of its rectangle; one pixel more also
            // covers the column at plot_.right and the row at plot_.bottom.
            FillPlot(dc, RECT{plot_.left, plot_.top, plot_.right + 1, plot_.bottom + 1});
            if (settings_.gridOff == 0) DrawTyGrid(dc, settings_, plot_, nullptr, 0.0, 0);
            break;
        case LiveBackground::kNone:
            break;
    }
    if (transparentRows_) {
        TransparentScope transparent(dc);
        // Rows that are one polyline each go out together, up to a row that needs more calls:
        // dense traces over one another then cost what shows of them.
        auto drawSet = [&] {
            if (!lineSet_.empty()) DrawPolylineSet(*dc, lineSet_.data(), static_cast<int>(lineSet_.size()));
            lineSet_.clear();
        };
        for (std::size_t i = 0; i < pieceCount_; ++i) {
            LivePiece& piece = pieces_[i];
            if (piece.analog && piece.marks.empty()) {
                if (piece.pointCount < 2) continue;
                const LineInfo& line = piece.row.line;
                // The pen belongs to the piece because the set points to it until drawSet runs.
                piece.pen.CreatePen(line.style, line.width, line.color);
                lineSet_.push_back(PenPolyline{piece.points.data(), piece.pointCount, &piece.pen});
                continue;
            }
            drawSet();
            RowPen rowPen(dc, piece.row.line);
            for (const POINT& p : piece.marks) DrawSampleMark(dc, p.x, p.y);
            if (piece.analog) {
                if (piece.pointCount >= 2) dc->Polyline(piece.points.data(), piece.pointCount);
            } else {
                DrawMonitorLanes(dc, piece.columns, piece.row);
            }
        }
        drawSet();
    }
    // What was gathered is used up, so a second draw without a new gather paints nothing.
    ClearGathered();
}

bool CTyTraces::ValueToOffsetHalf(double window, int* shift) const {
    ColumnTiming timing = Timing(0.0, window, 1.0, 0.0);
    // A left edge of 0 turns the column into a distance. It comes from the same time-to-column
    // conversion as the traces, so that the scrolled half and the newly drawn one meet.
    timing.left = 0;
    return TimeColumn(timing, window * 0.5, shift);
}

void CTyTraces::GatherNewSamples() {
    if (monitor_.empty()) return;  // no live display started
    CDataFileManager* source = MonitorSource();
    TYGroup* group = FindTyGroup(source, settings_.groupIndex);
    if (!group) return;
    transparentRows_ = true;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        MonitorReadCursor& reader = readers_[i];
        TyChannel channel;
        if (reader.channelId == -1 || !FindTyChannel(source, reader.channelId, &channel)) continue;
        // A row without new samples adds nothing and keeps the trace that is already on the
        // screen.
        int remaining = source->GetMonitorNewCount(&reader);
        if (remaining <= 0) continue;
        NewSamplesRow added;
        added.row = group->yChan[i];
        added.copy = i;
        added.analog = reader.valueKind == 0;
        // Sample times are count x period, as the reader counts them.
        added.timing = Timing(settings_.viewStart, settings_.viewEnd, channel.data->deltaTime, 0.0);
        added.values = Values(added.row.dispRangeMax, added.row.dispRangeMin);
        // The piece starts at the last sample read, so that it joins the trace drawn before.
        added.sampleTime = reader.sampleTime;
        added.value = reader.value;
        added.word = reader.rawWord;
        // The reader has taken samples 0 to count - 1, so count is the number of the first new
        // one, and its time is count x period.
        added.index = reader.count;
        WindowCopy& copy = PageCopy(source, i, reader, channel.data->deltaTime);
        // Read after PageCopy, which may have emptied the copy, and before the loop below moves
        // the end on.
        added.at = copy.end;
        added.firstChunk = newChunks_.size();
        // The reader passes every new sample even when the buffer is full, as the single reads did;
        // each chunk goes onto the row's copy and is reduced from there after the lock.
        while (remaining > 0) {
            const int n = AppendToWindow(source, copy, reader, std::min<int>(remaining, kChunk));
            if (n <= 0) break;
            remaining -= n;
            newChunks_.push_back(n);
        }
        added.lastChunk = newChunks_.size();
        // The copy notes where the reader now stands; PageCopy and CopyPageRange later compare the
        // two to see whether the copy can still be used.
        copy.follow = reader;
        newRows_.push_back(added);
    }
}

// Turns the samples gathered per row into pieces, without touching the rings. Each piece begins
// with the last sample of the read before, followed by the new chunks in reading order.
void CTyTraces::ReduceNewSamples() {
    for (const NewSamplesRow& added : newRows_) {
        const WindowCopy& copy = windowCopies_[added.copy];
        LivePiece& piece = NewPiece(added.row, added.analog);
        if (added.analog) {
            AddMonitorPoint(piece.thinner, added.timing, added.values, added.sampleTime, added.value);
        } else {
            AddMonitorWord(piece.columns, added.timing, added.sampleTime, added.word);
        }
        std::int64_t index = added.index;
        std::size_t at = added.at;
        // In the chunks the ring was read in, so that the picture is the one the reads gave.
        for (std::size_t c = added.firstChunk; c < added.lastChunk; ++c) {
            const int n = newChunks_[c];
            if (!added.analog) {
                ReduceWordRun(copy.Run(copy.words, at, n, chunkWords_.data()), index, n, added.timing,
                              piece.columns);
            } else if (!piece.thinner.IsFull()) {
                const float* runValues = copy.Run(copy.values, at, n, chunkValues_.data());
                ReduceAnalogRun(runValues, index, n, added.timing, added.values, piece.thinner);
                GatherChunkMarks(piece, added.timing, added.values, index, n, runValues,
                                 copy.Run(copy.marks, at, n, chunkMarks_.data()));
            }
            // Position and sample number move on even for a chunk that a full thinner skipped, so
            // that both stay in step with the chunk list.
            index += n;
            at += static_cast<std::size_t>(n);
        }
        FinishPiece(piece);
    }
    newRows_.clear();
    newChunks_.clear();
}

// Collects the points of marked samples for painting later. A sample whose time or value has no
// place in the plot is left out.
void CTyTraces::GatherChunkMarks(LivePiece& piece, const ColumnTiming& timing, const ColumnValues& values,
                                 std::int64_t index, int n, const float* runValues,
                                 const std::uint8_t* runMarks) {
    if (settings_.markOff != 0) return;
    for (int j = 0; j < n; ++j) {
        POINT p;
        if ((runMarks[j] & 1) && SampleColumn(timing, index + j, &p.x) &&
            ValueRow(values, runValues[j], &p.y))
            piece.marks.push_back(p);
    }
}

POINT CTyTraces::AddMonitorPoint(CColumnThinner& thinner, const ColumnTiming& timing,
                                 const ColumnValues& values, double time, float value) {
    // Starts at zero so that the returned point is defined even when a conversion fails; such a
    // point is not added to the thinner.
    POINT p{};
    if (TimeColumn(timing, time, &p.x) && ValueRow(values, value, &p.y)) thinner.Add(p.x, p.y);
    return p;
}

void CTyTraces::AddMonitorWord(CWordColumns& columns, const ColumnTiming& timing, double time,
                               std::uint16_t word) {
    int x = 0;
    if (TimeColumn(timing, time, &x)) columns.Add(x, word);
}

void CTyTraces::DrawMonitorLanes(CDC* dc, const CWordColumns& columns, const TYGroupChan& row) {
    const Lanes lanes = LanesOf(plot_, row.dispRangeMax, row.dispRangeMin, row.digitalDispBit);
    if (lanes.bits == 0) return;
    const int step = static_cast<int>(lanes.height);
    // monitor_ is mere scratch space here. Analog pieces keep their points in buffers of their
    // own, so overwriting it does not disturb those still waiting to be painted.
    DrawBitLanes(dc, columns, row.digitalDispBit, lanes.base, step, -2 * step, monitor_);
}

// Gathers the samples from `time` up to each reader without moving the readers, so that a later
// gather of new samples carries on where they stand.
void CTyTraces::GatherFrom(double time) {
    if (monitor_.empty()) return;  // no live display started
    CDataFileManager* source = MonitorSource();
    TYGroup* group = FindTyGroup(source, settings_.groupIndex);
    if (!group) return;
    transparentRows_ = true;
    // The window is noted for the reduction, which runs later and must use the times this pass was
    // gathered for.
    copiedStart_ = settings_.viewStart;
    copiedEnd_ = settings_.viewEnd;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        const MonitorReadCursor& reader = readers_[i];
        TyChannel channel;
        if (reader.channelId == -1 || !FindTyChannel(source, reader.channelId, &channel)) continue;
        CopiedRow copied;
        copied.row = group->yChan[i];
        copied.range.channelId = reader.channelId;
        // One period earlier than asked, so that the trace enters from a sample before the edge:
        // 1500 at a period of 10 starts at 1490.
        copied.range.startTime = time - channel.data->deltaTime;
        copied.range.valueKind = reader.valueKind;
        copied.period = channel.data->deltaTime;
        copied.copy = i;
        // The pass runs from the start time up to the reader; placing it reads one sample.
        if (source->SeekMonitorBack(&copied.range, &reader) != 0) continue;
        CopyPageRange(source, reader, channel.data->dtCount, copied);
        copiedRows_.push_back(copied);
    }
}

// The ring position alone would match again after a full turn of the ring, so the running count
// has to agree too.
bool CTyTraces::WindowCopy::EndsAt(const MonitorReadCursor& cursor) const {
    return valid && follow.channelId == cursor.channelId && follow.valueKind == cursor.valueKind &&
           follow.index == cursor.index && follow.count == cursor.count;
}

// Makes room for n more samples without losing those kept. A copy may have held the other kind of
// channel before, so the vectors of the present kind are also checked against the capacity.
void CTyTraces::WindowCopy::Reserve(bool analog, std::size_t n) {
    const std::size_t need = Size() + n;
    const bool sized =
        analog ? values.size() == capacity && marks.size() == capacity : words.size() == capacity;
    if (need <= capacity && sized) return;
    // Twice what is needed, so that the ring grows seldom; the kept samples go to their slots.
    const std::size_t grown = need > capacity ? 2 * need : capacity;
    auto regrow = [&](auto& v) {
        std::remove_reference_t<decltype(v)> next(grown);
        // Positions are running numbers, and a sample's slot is its position modulo the capacity.
        // Growing from 4 to 12 slots with positions 3 to 5 kept moves them from slots 3, 0, 1 to
        // 3, 4, 5. Vectors of another size hold nothing to keep.
        if (capacity > 0 && v.size() == capacity)
            for (std::size_t p = head; p < end; ++p) next[p % grown] = v[p % capacity];
        v.swap(next);
    };
    if (analog) {
        regrow(values);
        regrow(marks);
    } else {
        regrow(words);
    }
    // Set last, because the move above still finds the samples by the old capacity.
    capacity = grown;
}

template <class T>
const T* CTyTraces::WindowCopy::Run(const std::vector<T>& v, std::size_t at, int n, T* scratch) const {
    // Gives n samples as one contiguous run. With a capacity of 1000, position 2950 and n = 100,
    // the run starts at slot 950, so 50 samples from the end and 50 from the start are joined in
    // scratch, which has to hold n. A run that does not wrap is returned as a pointer into the
    // copy itself, valid until the copy is written or grown.
    const std::size_t slot = at % capacity;
    const auto count = static_cast<std::size_t>(n);
    if (slot + count <= capacity) return v.data() + slot;
    const std::size_t first = capacity - slot;
    std::copy_n(v.data() + slot, first, scratch);
    std::copy_n(v.data(), count - first, scratch + first);
    return scratch;
}

// Returns the row's copy ready for appending at the reader's position, either the existing one
// with old samples dropped or an empty one. It has to run before the reader moves, since it
// compares the reader with the place the copy last followed.
CTyTraces::WindowCopy& CTyTraces::PageCopy(CDataFileManager* source, int i, const MonitorReadCursor& reader,
                                           double period) {
    if (windowCopies_.empty()) windowCopies_.resize(kTyMonitorReaders);
    WindowCopy& copy = windowCopies_[i];
    std::int64_t total = 0;
    source->GetMonitorSampleCount(&total, reader.channelId);
    // A ring that outran the reader shows as a count that does not add up.
    const bool joins = copy.EndsAt(reader) && reader.count + source->GetMonitorNewCount(&reader) == total;
    if (!joins) {
        // An emptied copy lacks the samples before the reader. CopyPageRange notices that it is
        // too short and reads the pass from the ring.
        copy.head = copy.end = 0;
        copy.follow = reader;
        copy.valid = true;
        return copy;
    }
    // A page turn starts its pass at the window's end at the earliest (a sample before it, and
    // one more for rounding): what lies before goes, once it is as much as what is kept.
    const double firstCount = std::floor(settings_.viewEnd / period) - 2.0;
    const double keep = static_cast<double>(reader.count) - firstCount;
    // A window ending at 2000 with a period of 10 gives firstCount = 198: a reader at count 205
    // asks for 7 samples to be kept, one at 150 for none.
    if (std::isfinite(keep) && keep < static_cast<double>(copy.Size()))
        copy.Keep(static_cast<std::size_t>(std::max(keep, 0.0)));
    return copy;
}

void CTyTraces::CopyPageRange(CDataFileManager* source, const MonitorReadCursor& reader, int ringSize,
                              CopiedRow& copied) {
    if (windowCopies_.empty()) windowCopies_.resize(kTyMonitorReaders);
    WindowCopy& copy = windowCopies_[copied.copy];
    const MonitorRangeCursor& range = copied.range;
    // The samples after the first up to the reader, across the ring's end when wrapped.
    const int span = range.endIndex - range.startIndex - 1 + (range.wrapped != 0 ? ringSize : 0);
    // A pass that wraps from index 990 to end index 5 in a ring of 1000 has 5 - 990 - 1 + 1000 =
    // 14 samples after its first: 991 to 999 and 0 to 4.
    copied.rest = std::max(span, 0);
    // The copy already reaches the reader and goes back far enough, so nothing is read from the
    // ring.
    if (copy.EndsAt(reader) && copy.Size() >= static_cast<std::size_t>(copied.rest)) return;
    // At the start, or after the ring outran the copy: the pass is read from the ring once.
    const bool analog = range.valueKind == 0;
    // Positions start again at 0, so that the samples land in one stretch from the first slot, as
    // the single read below needs.
    copy.head = copy.end = 0;
    copy.Reserve(analog, static_cast<std::size_t>(copied.rest));
    // The read moves a cursor of its own; copied.range keeps the pass's first sample for the
    // reduction.
    MonitorRangeCursor reading = range;
    const int read = source->ReadMonitorRangeSamples(&reading, analog ? copy.values.data() : nullptr,
                                                     analog ? nullptr : copy.words.data(),
                                                     analog ? copy.marks.data() : nullptr, copied.rest);
    copy.end = static_cast<std::size_t>(std::max(read, 0));
    copy.follow = reader;
    copy.valid = true;
    // After a short read the pass shrinks to what arrived, because the reduction counts back from
    // the copy's end by this number.
    copied.rest = static_cast<int>(copy.end);
}

// Places the window's end at the newest sample and gathers the whole window anew. It does not use
// readers_: each row's window copy follows the ring with a cursor of its own, so that a tick
// normally reads just the fresh samples.
void CTyTraces::GatherMonitorFastMode() {
    CDataFileManager* source = MonitorSource();
    TYGroup* group = FindTyGroup(source, settings_.groupIndex);
    if (!group || busy_ || monitor_.empty()) return;
    busy_ = true;
    ClearGathered();
    // The window ends at the newest sample itself, not at the rings' latest time one period
    // after it, where the trace would stop a period short of the plot's right edge.
    double newest = 0.0;
    for (int i = 0; i < TyGroupRows(*group); ++i) {
        TyChannel channel;
        std::int64_t count = 0;
        if (SampledChannel(source, group->yChan[i].channel, &channel, &count))
            newest = std::max(newest, static_cast<double>(count - 1) * channel.data->deltaTime);
    }
    const double w = settings_.divisionCount * settings_.msPerDiv;
    double end = newest;
    double start = newest - w;
    // Until the data fill one window, it stays at 0 to w and the trace grows into it.
    if (start < 0.0) {
        start = 0.0;
        end = w;
    }
    // With the window unchanged nothing is gathered, and the following draw leaves the picture as
    // it is.
    if (start != settings_.viewStart || end != settings_.viewEnd) {
        background_ = LiveBackground::kFastWindow;
        transparentRows_ = true;
        copiedStart_ = start;
        copiedEnd_ = end;
        if (windowCopies_.empty()) windowCopies_.resize(kTyMonitorReaders);
        for (int i = 0; i < TyGroupRows(*group); ++i) {
            TyChannel channel;
            std::int64_t count = 0;
            if (!SampledChannel(source, group->yChan[i].channel, &channel, &count)) continue;
            // The pass starts at the kept sample at or before the window's start (a row whose
            // newest sample lies before it: at that one), so that even a window shorter than a
            // sample period has a line to cut at both plot edges. Started at a sample's own time,
            // the seek and the pass's count agree on which sample that is.
            const double period = channel.data->deltaTime;
            // For a start of 1005 and a period of 10, floor(100.5) gives sample 100 at 1000 ms.
            const double first = std::min(std::floor(start / period), static_cast<double>(count - 1));
            CopiedRow fast;
            fast.row = group->yChan[i];
            fast.range.channelId = group->yChan[i].channel;
            fast.range.startTime = first * period;
            fast.range.valueKind = channel.IsAnalog() ? 0 : 1;
            if (source->SeekMonitorLatest(&fast.range) != 0) continue;
            // The samples after the first up to the newest, across the ring's end when wrapped.
            const int span = fast.range.endIndex - fast.range.startIndex - 1 +
                             (fast.range.wrapped != 0 ? channel.data->dtCount : 0);
            fast.rest = std::max(span, 0);
            fast.period = period;
            fast.copy = i;
            // A row that cannot be followed is left out of this pass; the others are still drawn.
            if (!FollowWindow(source, windowCopies_[i], fast.range, fast.rest)) continue;
            copiedRows_.push_back(fast);
        }
        settings_.viewStart = start;
        settings_.viewEnd = end;
    }
    busy_ = false;
}

// Reads up to n samples from the cursor's place in the ring to the end of the copy and moves both
// on. Returns the number read, or the failing result of the first read. Reserve makes room
// beforehand, so the samples kept are not overwritten.
int CTyTraces::AppendToWindow(CDataFileManager* source, WindowCopy& copy, MonitorReadCursor& cursor, int n) {
    if (n <= 0) return 0;
    const bool analog = cursor.valueKind == 0;
    copy.Reserve(analog, static_cast<std::size_t>(n));
    // Up to the ring's end, then on from its start.
    int read = 0;
    while (read < n) {
        const std::size_t slot = copy.end % copy.capacity;
        // A read needs contiguous slots, so one that crosses the copy's end is split: at capacity
        // 1000, slot 980 and n = 50 it takes 20, then 30 from slot 0.
        const int part =
            static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n - read), copy.capacity - slot));
        const int got = source->ReadMonitorSamples(&cursor, analog ? copy.values.data() + slot : nullptr,
                                                   analog ? nullptr : copy.words.data() + slot,
                                                   analog ? copy.marks.data() + slot : nullptr, part);
        // A failure after a first part still reports that part, which is already in the copy.
        if (got <= 0) return read > 0 ? read : got;
        copy.end += static_cast<std::size_t>(got);
        read += got;
        if (got < part) break;
    }
    return read;
}

// Brings the copy up to the ring's newest sample and cuts it to the last `rest` samples. It first
// tries to append just the fresh ones; when the copy belongs to another channel or kind, lost
// samples or is too short, it is filled again from the range. False means that the row has no
// usable copy.
bool CTyTraces::FollowWindow(CDataFileManager* source, WindowCopy& copy, const MonitorRangeCursor& range,
                             int rest) {
    std::int64_t total = 0;
    if (source->GetMonitorSampleCount(&total, range.channelId) != 0) return false;
    MonitorReadCursor& follow = copy.follow;
    bool ok = false;
    if (copy.valid && follow.channelId == range.channelId && follow.valueKind == range.valueKind) {
        // More than a ring's worth of new samples shows as a count that does not add up.
        const int fresh = source->GetMonitorNewCount(&follow);
        const std::int64_t before = follow.count;
        // The order of the tests matters: nothing is appended unless the counts add up, as 500 +
        // 40 = 540 does, and the size is checked after the append.
        ok = before + fresh == total && AppendToWindow(source, copy, follow, fresh) == fresh &&
             copy.Size() >= static_cast<std::size_t>(rest);
    }
    if (!ok) {
        copy.head = copy.end = 0;
        follow = MonitorReadCursor{};
        follow.channelId = range.channelId;
        follow.valueKind = range.valueKind;
        follow.index = rest > 0 ? range.currentIndex : range.endIndex;
        // The cursor starts as many samples back as are to be read: a total of 540 and a rest of
        // 100 start at 440, and the read brings the count to 540 again.
        follow.count = total - rest;
        // A short read marks the copy invalid, so the next pass starts it afresh.
        copy.valid = AppendToWindow(source, copy, follow, rest) == rest;
        if (!copy.valid) return false;
    }
    // Only the window is kept.
    copy.Keep(static_cast<std::size_t>(rest));
    return true;
}

void CTyTraces::ReduceCopiedRows() {
    for (const CopiedRow& copied : copiedRows_) ReduceCopiedRow(copied);
    copiedRows_.clear();
}

// Turns one copied pass into a piece: first the sample that the seek delivered with the range,
// then the `rest` samples after it from the window copy.
void CTyTraces::ReduceCopiedRow(const CopiedRow& fast) {
    const WindowCopy& copy = windowCopies_[fast.copy];
    const MonitorRangeCursor& range = fast.range;
    const ColumnTiming timing = Timing(copiedStart_, copiedEnd_, fast.period, 0.0);
    const bool analog = range.valueKind == 0;
    const ColumnValues values = Values(fast.row.dispRangeMax, fast.row.dispRangeMin);
    LivePiece& piece = NewPiece(fast.row, analog);
    // The first sample of the pass lies at its start time; the others at count x period.
    if (analog) {
        const POINT p = AddMonitorPoint(piece.thinner, timing, values, range.sampleTime, range.value);
        if ((range.mark & 1) && settings_.markOff == 0) piece.marks.push_back(p);
    } else {
        AddMonitorWord(piece.columns, timing, range.sampleTime, range.rawWord);
    }
    // The copy may hold older samples than this pass needs, so its part is counted back from the
    // end.
    const std::size_t first = copy.end - static_cast<std::size_t>(fast.rest);
    std::int64_t index = range.count;
    // In the pieces the ring was read in, so that the picture is the one a fresh read gives.
    for (int done = 0; done < fast.rest;) {
        // Once the buffer is full, further samples cannot add to the picture. Stopping early loses
        // nothing, since no reader depends on this loop.
        if (analog ? piece.thinner.IsFull()
                   : piece.columns.Count() >= static_cast<int>(piece.columnBuffer.size()))
            break;
        const int n = std::min(kChunk, fast.rest - done);
        const std::size_t at = first + static_cast<std::size_t>(done);
        if (analog) {
            const float* runValues = copy.Run(copy.values, at, n, chunkValues_.data());
            ReduceAnalogRun(runValues, index, n, timing, values, piece.thinner);
            GatherChunkMarks(piece, timing, values, index, n, runValues,
                             copy.Run(copy.marks, at, n, chunkMarks_.data()));
        } else {
            ReduceWordRun(copy.Run(copy.words, at, n, chunkWords_.data()), index, n, timing, piece.columns);
        }
        index += n;
        done += n;
    }
    FinishPiece(piece);
}
