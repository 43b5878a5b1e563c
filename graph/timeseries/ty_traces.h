// The channel traces of a T-Y group in the plot: stored data thinned to at most four points
// per pixel column (analog polylines, digital bit lanes), and the live display while the
// recorder is monitored, paging its window forward by half a window (page mode) or following
// the newest sample (fast mode). Owned by a T-Y graph, which sets the clip to the plot first.
// User-interface thread. A live tick has two halves: the Gather calls copy what the tick needs
// out of the rings while the caller holds "dtAccessMutext"; DrawGatheredMonitor reduces the
// copies to at most four points a pixel column, draws them and needs no lock. Both modes keep
// each row's samples between ticks: under the lock only the samples that came since the last
// tick are copied, and the new samples, or a whole or half window (a fast-mode tick, a page
// turn), are reduced from that copy while drawing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/condition/condition_records.h"
#include "graph/core/column_reduction.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/monitor_cursor.h"
#include "platform/polyline_set.h"
#include "platform/win_types.h"

class CDataFileManager;
struct MonitorRangeCursor;

inline constexpr int kTyMonitorReaders = 64;

class CTyTraces {
public:
    explicit CTyTraces(TyGraphSettings& settings) : settings_(settings) { ResetReaders(); }

    // The plot the traces are drawn into; the point buffers follow its width
    // (4 points a column and 100 more), reallocated only when the width changes.
    void SetPlot(const RECT& plot);
    const RECT& plot() const { return plot_; }
    std::size_t StoredCapacity() const { return stored_.size(); }
    std::size_t MonitorCapacity() const { return monitor_.size(); }
    void AllocMonitorBuffer();
    void FreeMonitorBuffer();

    // Stored data of every row of the graph's group.
    void DrawTraces(CDC* dc);
    void DrawAnalogTrace(CDC* dc, const float* samples, const std::uint16_t* marks, int n, double period,
                         double rangeMax, double rangeMin, const LineInfo& pen, double offset);
    void DrawDigitalTrace(CDC* dc, const std::uint16_t* words, int n, double period, double rangeMax,
                          double rangeMin, int mask, const LineInfo& pen, double offset);

    // The live display.
    void ResetReaders();
    // Binds reader i to row i of the group and places each on its channel's newest sample; the
    // window then holds the newest time in its second half.
    void StartReaders();
    void ResyncMonitorChannels();
    // Steps the window by half windows until it reaches the slowest reader; the steps taken.
    int AdvanceMonitorPage();
    // 1 whole window, 2 scroll by half a window, otherwise only the new samples.
    void GatherMonitorTraces(int mode);
    void GatherMonitorFastMode();
    // Draws what was gathered last (once), the plot's fill or scroll first.
    void DrawGatheredMonitor(CDC* dc);
    // Both halves at once, for a caller that holds the lock across the drawing.
    void DrawMonitorTraces(CDC* dc, int mode);
    void DrawMonitorFastMode(CDC* dc);
    bool IsBusy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    const MonitorReadCursor& reader(int i) const { return readers_[i]; }
    MonitorReadCursor& reader(int i) { return readers_[i]; }

private:
    void PlaceWindowAt(double newest);
    ColumnTiming Timing(double start, double end, double period, double offset) const;
    ColumnValues Values(double rangeMax, double rangeMin) const;
    // The thinned points of a stored analog trace into the buffer; their count.
    int ThinAnalogTrace(const float* samples, int n, double period, double rangeMax, double rangeMin,
                        double offset, std::vector<POINT>& buffer) const;
    // The samples to draw of a stored trace: those in the window and one beyond each end.
    bool StoredRange(int n, double period, double offset, std::int64_t* i0, std::int64_t* i1) const;
    // One Polyline per selected bit, the lowest bit at `base`, `pitch` pixels between lanes.
    void DrawBitLanes(CDC* dc, const CWordColumns& columns, int mask, int base, int laneHeight, int pitch,
                      std::vector<POINT>& buffer);
    // One row's part of a live tick: its record, and its points, marks or word columns.
    struct LivePiece {
        TYGroupChan row;
        bool analog = true;
        std::vector<POINT> points;  // the thinner's buffer
        CColumnThinner thinner;
        int pointCount = 0;
        std::vector<POINT> marks;
        CPen pen;  // an analog row's, while its line is drawn in a set
        std::vector<WordColumn> columnBuffer;
        CWordColumns columns;
    };
    // What a tick does to the plot before its rows are drawn.
    enum class LiveBackground { kNone, kWholeWindow, kHalfWindow, kFastWindow };
    void ClearGathered();
    // The next row's piece, its buffers sized for the plot (they keep their size from tick to tick).
    LivePiece& NewPiece(const TYGroupChan& row, bool analog);
    void FinishPiece(LivePiece& piece);
    void GatherNewSamples();
    void GatherFrom(double time);
    // The marks of the marked samples of the chunk just reduced (index: its first sample's).
    void GatherChunkMarks(LivePiece& piece, const ColumnTiming& timing, const ColumnValues& values,
                          std::int64_t index, int n, const float* runValues, const std::uint8_t* runMarks);
    // A row's window samples kept between ticks: `follow` is the ring position of the next
    // sample to copy (in page mode the row's reader as it was left); the samples from `head` to
    // `end` are the newest ones copied, oldest first (values and marks of an analog row, words
    // of a digital one). They lie in a ring of their own, sample p in slot p % capacity, so that
    // dropping the oldest moves none of the others.
    struct WindowCopy {
        bool valid = false;
        MonitorReadCursor follow;
        std::vector<float> values;
        std::vector<std::uint16_t> words;
        std::vector<std::uint8_t> marks;
        std::size_t capacity = 0;
        std::size_t head = 0;
        std::size_t end = 0;
        std::size_t Size() const { return end - head; }
        // Whether the copy ends where `cursor` stands (page mode: the reader).
        bool EndsAt(const MonitorReadCursor& cursor) const;
        // Keeps the last n samples.
        void Keep(std::size_t n) { head = end - std::min(n, Size()); }
        // Room for n samples more of the kind (analog: values and marks); the kept ones stay.
        void Reserve(bool analog, std::size_t n);
        // The n samples from `at` on in one piece: in the ring, or copied into `scratch` (n
        // places) where they run across its end.
        template <class T>
        const T* Run(const std::vector<T>& v, std::size_t at, int n, T* scratch) const;
    };
    // One row as copied for the drawing half: the range placed on the first sample of the pass
    // and how many samples follow it, which are the last `rest` of the row's window copy.
    struct CopiedRow {
        TYGroupChan row;
        MonitorRangeCursor range;
        double period = 0.0;
        int rest = 0;
        int copy = 0;
    };
    // Brings the row's window copy up to the newest sample and keeps the last `rest` samples;
    // the whole window is read again only at the start or when the ring outran the copy.
    bool FollowWindow(CDataFileManager* source, WindowCopy& copy, const MonitorRangeCursor& range, int rest);
    // Reads up to n samples through `cursor` onto the end of the copy; the count read.
    int AppendToWindow(CDataFileManager* source, WindowCopy& copy, MonitorReadCursor& cursor, int n);
    // Page mode: the copy of row i, started again unless it ends where the reader stands and the
    // ring has not outrun the reader; only what a later page turn can need is kept.
    WindowCopy& PageCopy(CDataFileManager* source, int i, const MonitorReadCursor& reader, double period);
    // Page mode: the samples of `range` up to the reader for the drawing half, read again from
    // the ring only when the row's copy does not hold them.
    void CopyPageRange(CDataFileManager* source, const MonitorReadCursor& reader, int ringSize,
                       CopiedRow& copied);
    // An ordinary tick's new samples of one row, appended to its window copy under the lock:
    // from `at` on, in the chunks listed from firstChunk to lastChunk of newChunks_, reduced
    // after the lock from the last sample read before (its time, value or word at `index` - 1).
    struct NewSamplesRow {
        TYGroupChan row;
        int copy = 0;
        bool analog = true;
        ColumnTiming timing;
        ColumnValues values;
        double sampleTime = 0.0;
        float value = 0.0f;
        std::uint16_t word = 0;
        std::int64_t index = 0;
        std::size_t at = 0;
        std::size_t firstChunk = 0;
        std::size_t lastChunk = 0;
    };
    void ReduceNewSamples();
    void ReduceCopiedRows();
    void ReduceCopiedRow(const CopiedRow& copied);
    POINT AddMonitorPoint(CColumnThinner& thinner, const ColumnTiming& timing, const ColumnValues& values,
                          double time, float value);
    void AddMonitorWord(CWordColumns& columns, const ColumnTiming& timing, double time, std::uint16_t word);
    void DrawMonitorLanes(CDC* dc, const CWordColumns& columns, const TYGroupChan& row);
    bool ValueToOffsetHalf(double window, int* shift) const;
    void FillPlot(CDC* dc, const RECT& rect);

    TyGraphSettings& settings_;
    RECT plot_{};
    std::vector<POINT> stored_;
    // A stored analog row's points and pen while the rows are drawn as one set.
    struct StoredLine {
        std::vector<POINT> points;
        CPen pen;
    };
    std::vector<StoredLine> storedLines_;
    std::vector<POINT> monitor_;
    std::vector<WordColumn> wordColumns_;
    // The live samples are read out of the rings this many at a time.
    static constexpr int kChunk = 4096;
    std::vector<float> chunkValues_;
    std::vector<std::uint16_t> chunkWords_;
    std::vector<std::uint8_t> chunkMarks_;
    MonitorReadCursor readers_[kTyMonitorReaders];
    bool busy_ = false;
    // The last tick gathered: the plot's treatment, then the rows' pieces in row order.
    LiveBackground background_ = LiveBackground::kNone;
    int scrollShift_ = 0;
    double gridFrom_ = 0.0;
    bool transparentRows_ = false;
    std::vector<LivePiece> pieces_;
    std::size_t pieceCount_ = 0;
    std::vector<PenPolyline> lineSet_;
    std::vector<WindowCopy> windowCopies_;
    std::vector<CopiedRow> copiedRows_;
    std::vector<NewSamplesRow> newRows_;
    std::vector<int> newChunks_;
    // The window the copied rows are drawn over.
    double copiedStart_ = 0.0;
    double copiedEnd_ = 0.0;
};
