// The X-Y pane while monitoring: the read cursors primed at the newest samples, each tick's new
// samples paired frame by frame and drawn as line segments or dots, and the data manager's
// real-time dot buffers painted, kept in step with the pane's group, and cleared.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_plot.h"
#include "manager/data_file_manager.h"
#include "manager/rt_xy_buffer.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/mutex.h"

namespace {

constexpr const char* kDataMutexName = "dtAccessMutext";
// The measurement thread holds the data mutex for one block at a time.
constexpr std::uint32_t kDataMutexWaitMs = 1000;

// The data mutex for a read of the monitor state outside the frame's redraw (which holds it
// already: the mutex counts levels). Without the mutex (no monitor prepared) nothing runs
// alongside.
class DataLock {
public:
    DataLock() : lock_(kDataMutexName, kDataMutexWaitMs) {}
    bool Held() const { return !lock_.HasMutex() || lock_.Owns(); }

private:
    plat::MutexLock lock_;
};

CDataFileManager* XyMonitorSource() {
    return dynamic_cast<CDataFileManager*>(GetGraphDataManager());
}

bool ConditionOpen(CDataManager* manager) {
    return manager && (manager->GetStateFlags() & kStateConditionOpen) != 0;
}

int FrameSize(CDataManager* manager, const TyChannel& channel) {
    const DataFileHeader* header = manager->GetDataFileHeader(channel.data->fileIndex);
    return header ? header->frameSize : 0;
}

// The cursor placed after the channel's newest sample, its value that sample's: the first line
// of the live display starts at the newest value. The cursor is packed: its fields are filled
// through aligned locals.
// True when the channel has a sample to start from.
bool PrimeCursor(CDataFileManager* source, MonitorReadCursor& cursor, const TyChannel& channel) {
    const int id = cursor.channelId;
    float value = 0.0f;
    double newest = 0.0;
    int writeIndex = 0;
    std::int64_t count = 0;
    source->GetMonitorValue(&value, id);
    source->GetMonitorLatestTime(&newest, id);
    source->GetMonitorWriteIndex(&writeIndex, id);
    source->GetMonitorSampleCount(&count, id);
    cursor.value = value;
    cursor.rawWord = 0;
    cursor.sampleTime = std::max(newest - channel.data->deltaTime, 0.0);
    cursor.index = writeIndex;
    cursor.accumulatedTime = newest;
    cursor.count = count;
    cursor.countTime = newest;
    return count > 0;
}

MonitorReadCursor UnusedCursor() {
    MonitorReadCursor cursor;
    cursor.channelId = -1;
    return cursor;
}

// Reads the whole frames both channels have: frames = the smaller of newX / xStep and
// newY / yStep, so that a channel a frame behind holds the other back instead of pairing its
// later samples with the other's earlier ones. Nothing that has not arrived is read.
void ReadPairFrames(CDataFileManager* source, XyLivePair& live, int xPerFrame, int yPerFrame) {
    live.frames = 0;
    if (xPerFrame <= 0 || yPerFrame <= 0) return;
    const int newX = source->GetMonitorNewCount(&live.x);
    const int newY = source->GetMonitorNewCount(&live.y);
    if (newX <= 0 || newY <= 0) return;
    const int xStep = xPerFrame == yPerFrame ? 1 : xPerFrame;
    const int yStep = xPerFrame == yPerFrame ? 1 : yPerFrame;
    const int frames = std::min(newX / xStep, newY / yStep);
    if (frames <= 0) return;
    live.fromX = live.x.value;
    live.fromY = live.y.value;
    live.fromValid = live.joined;
    const std::size_t nx = static_cast<std::size_t>(frames) * xStep;
    const std::size_t ny = static_cast<std::size_t>(frames) * yStep;
    if (live.xs.size() < nx) live.xs.resize(nx);
    if (live.ys.size() < ny) live.ys.resize(ny);
    const int gotX =
        source->ReadMonitorSamples(&live.x, live.xs.data(), nullptr, nullptr, static_cast<int>(nx));
    const int gotY =
        source->ReadMonitorSamples(&live.y, live.ys.data(), nullptr, nullptr, static_cast<int>(ny));
    live.xStep = xStep;
    live.yStep = yStep;
    live.frames = std::max(0, std::min(gotX / xStep, gotY / yStep));
    if (live.frames > 0) live.joined = true;
}

// Every point of the copied frames: X sample i against the Y sample of the same time.
void AddPairPoints(const XyLivePair& live, XyPointSink& sink) {
    const int xStep = live.xStep;
    const int yStep = live.yStep;
    const int points = std::max(xStep, yStep);
    for (int f = 0; f < live.frames; ++f) {
        const float* xs = live.xs.data() + static_cast<std::size_t>(f) * xStep;
        const float* ys = live.ys.data() + static_cast<std::size_t>(f) * yStep;
        for (int k = 0; k < points; ++k) {
            const int i = xStep >= yStep ? k : static_cast<int>(static_cast<long long>(k) * xStep / yStep);
            const int j = yStep >= xStep ? k : static_cast<int>(static_cast<long long>(k) * yStep / xStep);
            sink.Add(xs[i], ys[j]);
        }
    }
}

int Coordinate(long long value) {
    return ClampCoordinate(static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
}

bool Drawable(double high, double low) {
    return std::isfinite(high) && std::isfinite(low) && high != low;
}

}  // namespace

bool FindXyPair(CDataManager* manager, const XYGroupChan& pair, TyChannel& x, TyChannel& y) {
    return FindTyChannel(manager, pair.xCchannel, &x) && FindTyChannel(manager, pair.yCchannel, &y) &&
           x.IsAnalog() && y.IsAnalog();
}

CXyLive::CXyLive(CXyGraph& pane) : pane_(pane) {
    for (XyLivePair& live : live_) live.x.channelId = live.y.channelId = -1;
}

void CXyLive::BeginMonitor() {
    liveReady_ = false;
    const XYGroup* group = pane_.Group();
    CDataFileManager* source = XyMonitorSource();
    if (!group || !source) return;  // the next redraw tries again
    DataLock lock;
    if (!lock.Held()) return;
    for (XyLivePair& live : live_) {
        live.x = UnusedCursor();
        live.y = UnusedCursor();
        live.frames = 0;
        live.hasValue[0] = live.hasValue[1] = false;
    }
    for (int j = 0; j < XyPairCount(*group); ++j) {
        const XYGroupChan& pair = group->xChan[j];
        TyChannel x, y;
        if (!FindXyPair(source, pair, x, y)) continue;
        XyLivePair& live = live_[static_cast<std::size_t>(j)];
        live.x.channelId = pair.xCchannel;
        live.x.valueKind = 0;
        live.y.channelId = pair.yCchannel;
        live.y.valueKind = 0;
        const bool xHas = PrimeCursor(source, live.x, x);
        const bool yHas = PrimeCursor(source, live.y, y);
        live.joined = xHas && yHas;
    }
    pane_.side().ForgetPlaces();
    plotBusy_ = false;
    liveReady_ = true;
}

void CXyLive::ResyncLiveCursors() {
    CDataFileManager* source = XyMonitorSource();
    if (!source) return;
    DataLock lock;
    if (!lock.Held()) return;
    for (XyLivePair& live : live_) {
        live.frames = 0;
        if (live.x.channelId < 0 || live.y.channelId < 0) continue;
        TyChannel x, y;
        if (!FindTyChannel(source, live.x.channelId, &x) || !FindTyChannel(source, live.y.channelId, &y) ||
            !x.IsAnalog() || !y.IsAnalog())
            continue;
        const bool xHas = PrimeCursor(source, live.x, x);
        const bool yHas = PrimeCursor(source, live.y, y);
        live.joined = xHas && yHas;
    }
}

bool CXyLive::CopyMonitor(CDC* /*dc*/) {
    liveCopied_ = true;
    liveDraw_ = false;
    liveScanned_ = false;
    liveFirst_ = false;
    if (!liveReady_) {
        BeginMonitor();
        liveFirst_ = true;
    }
    if (paused_) return true;
    liveDraw_ = true;
    pane_.LayoutSidePanel();
    pane_.GetPlotRect(&livePlot_);
    if (GetGraphAppSettings().rtXYbufFlag == 0) {
        CopyLiveSamples(false);
    } else if (liveFirst_) {
        ScanRtXYBuffers(livePlot_);
    } else {
        CopyLiveSamples(true);
    }
    CopyLiveValues();
    return true;
}

void CXyLive::CopyLiveSamples(bool needBuffer) {
    for (XyLivePair& live : live_) live.frames = 0;
    CDataFileManager* source = XyMonitorSource();
    const XYGroup* group = pane_.Group();
    if (!ConditionOpen(source) || !group || plotBusy_) return;
    for (int j = 0; j < XyPairCount(*group); ++j) {
        const XYGroupChan& pair = group->xChan[j];
        XyLivePair& live = live_[static_cast<std::size_t>(j)];
        TyChannel x, y;
        // Cursors of other channels were primed for another group; the next priming mends them.
        if (live.x.channelId != pair.xCchannel || live.y.channelId != pair.yCchannel ||
            live.x.channelId < 0 || !FindXyPair(source, pair, x, y))
            continue;
        if (needBuffer && !source->FindRtXYBuffer(pane_.settings().groupIndex, j)) continue;
        ReadPairFrames(source, live, FrameSize(source, x), FrameSize(source, y));
    }
}

void CXyLive::CopyLiveValues() {
    CDataFileManager* source = XyMonitorSource();
    const XYGroup* group = pane_.Group();
    if (!source || !group) return;
    for (int j = 0; j < XyPairCount(*group); ++j) {
        const XYGroupChan& pair = group->xChan[j];
        XyLivePair& live = live_[static_cast<std::size_t>(j)];
        const bool rms = pair.lineFlag == 0;
        const std::int32_t ids[2] = {pair.xCchannel, pair.yCchannel};
        for (int side = 0; side < 2; ++side) {
            float value = 0.0f;
            const int found =
                rms ? source->GetMonitorRms(&value, ids[side]) : source->GetMonitorValue(&value, ids[side]);
            live.value[side] = value;
            live.hasValue[side] = found >= 0;
        }
    }
}

bool CXyLive::LiveValue(int pair, int side, float* value) const {
    if (pair < 0 || pair >= XYGroup::kMaxChannels || side < 0 || side > 1) return false;
    const XyLivePair& live = live_[static_cast<std::size_t>(pair)];
    if (!live.hasValue[side]) return false;
    *value = live.value[side];
    return true;
}

void CXyLive::DrawMonitor(CDC* dc) {
    if (!dc) return;
    if (!liveCopied_) CopyMonitor(dc);
    liveCopied_ = false;
    pane_.side().Prepare(dc);
    RECT plot;
    pane_.GetPlotRect(&plot);
    if (!liveDraw_) return;
    {
        DcScope clip(dc);
        dc->IntersectClipRect(GrownByOne(plot));
        if (GetGraphAppSettings().rtXYbufFlag == 0) {
            DrawCopiedPairs(dc, false);
        } else if (liveScanned_) {
            DrawScannedDots(dc);
        } else {
            DrawCopiedPairs(dc, true);
        }
    }
    pane_.panel().DrawReadouts(dc, 1, 0);
    pane_.panel().DrawCaption(dc);
    pane_.DrawPlotFrame(dc);
}

void CXyLive::DrawCopiedPairs(CDC* dc, bool dots) {
    const XYGroup* group = pane_.Group();
    if (!ConditionOpen(GetGraphDataManager()) || !group || plotBusy_) return;
    plotBusy_ = true;
    DcScope scope(dc);  // the dots' fills change the background colour
    dc->SetBkMode(TRANSPARENT);
    for (int j = 0; j < XyPairCount(*group); ++j) {
        const XyLivePair& live = live_[static_cast<std::size_t>(j)];
        if (live.frames <= 0) continue;
        if (dots) {
            PlotMonitorPair(dc, live, group->xChan[j]);
        } else {
            DrawLivePair(dc, live, group->xChan[j]);
        }
    }
    // Drawn once: a redraw without a copy before it adds nothing.
    for (XyLivePair& live : live_) live.frames = 0;
    plotBusy_ = false;
}

void CXyLive::DrawLivePair(CDC* dc, const XyLivePair& live, const XYGroupChan& pair) {
    CPen pen(pair.line.style, pair.line.width, pair.line.color);
    CPen* old = dc->SelectObject(&pen);
    RECT plot;
    pane_.GetPlotRect(&plot);
    XyPointSink sink(dc, plot, pair, XyPlotStyle{false, 0}, livePoints_);
    // The new segment joins the end of the last one.
    if (live.fromValid) sink.Add(live.fromX, live.fromY);
    AddPairPoints(live, sink);
    sink.Flush();
    dc->SelectObject(old);
}

void CXyLive::PlotMonitorPair(CDC* dc, const XyLivePair& live, const XYGroupChan& pair) {
    RECT plot;
    pane_.GetPlotRect(&plot);
    XyPointSink sink(dc, plot, pair, XyPlotStyle{true, GetGraphAppSettings().rtXYbufMarkSize, true},
                     livePoints_);
    AddPairPoints(live, sink);
}

void CXyLive::ScanRtXYBuffers(const RECT& plot) {
    scannedGrids_.clear();
    liveScanned_ = false;
    CDataFileManager* source = XyMonitorSource();
    const XYGroup* group = pane_.Group();
    if (!ConditionOpen(source) || !group || plotBusy_) return;
    plotBusy_ = true;
    liveScanned_ = true;
    scannedPlot_ = plot;
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    for (int j = 0; j < XyPairCount(*group) && width > 0 && height > 0; ++j) {
        const XYGroupChan& pair = group->xChan[j];
        const CRtXYBuffer* buffer = source->FindRtXYBuffer(pane_.settings().groupIndex, j);
        // Limits that span nothing map no cell to a pixel.
        if (!buffer || !Drawable(pair.xDispRangeMax, pair.xDispRangeMin) ||
            !Drawable(pair.yDispRangeMax, pair.yDispRangeMin))
            continue;
        // Copying the bits is a short hold of the lock; walking a million marked cells is not.
        XyScannedGrid& scanned = scannedGrids_.emplace_back();
        scanned.cells = *buffer;
        scanned.cells.SetScanWindow(width, height, pair.xDispRangeMax, pair.xDispRangeMin, pair.yDispRangeMax,
                                    pair.yDispRangeMin);
        scanned.color = pair.line.color;
    }
    plotBusy_ = false;
}

void CXyLive::DrawScannedDots(CDC* dc) {
    const int markSize = GetGraphAppSettings().rtXYbufMarkSize;
    DcScope scope(dc);  // the dots' fills change the background colour
    dc->SetBkMode(TRANSPARENT);
    for (XyScannedGrid& scanned : scannedGrids_) {
        int qx = 0;
        int qy = 0;
        while (scanned.cells.NextMarkedPoint(&qx, &qy) != -1) {
            const POINT pixel{Coordinate(static_cast<long long>(scannedPlot_.left) + qx),
                              Coordinate(static_cast<long long>(scannedPlot_.bottom) - qy)};
            DrawXyDot(dc, pixel, markSize, scanned.color);
        }
    }
    scannedGrids_.clear();
    liveScanned_ = false;
}

void CXyLive::DrawRtXYBuffers(CDC* dc) {
    if (!dc || plotBusy_) return;
    RECT plot;
    pane_.GetPlotRect(&plot);
    {
        // A paint comes outside the frame's redraw: the measurement thread marks cells meanwhile.
        DataLock lock;
        if (!lock.Held()) return;
        ScanRtXYBuffers(plot);
    }
    DrawScannedDots(dc);
}

void CXyLive::SyncRtXYBuffers() {
    CDataFileManager* source = XyMonitorSource();
    const XYGroup* group = pane_.Group();
    if (!source || (source->GetStateFlags() & kStateMonitoring) == 0 || !group || plotBusy_) return;
    plotBusy_ = true;
    const int groupIndex = pane_.settings().groupIndex;
    if (source->CountRtXYBuffers(groupIndex) != XyPairCount(*group)) {
        source->ResetRtXYGroup(groupIndex);
    } else {
        for (int j = 0; j < XyPairCount(*group); ++j) {
            const XYGroupChan& pair = group->xChan[j];
            const CRtXYBuffer* buffer = source->FindRtXYBuffer(groupIndex, j);
            if (!buffer) continue;
            const std::int32_t x = buffer->settings.xCchannel;
            const std::int32_t y = buffer->settings.yCchannel;
            if (x != pair.xCchannel || y != pair.yCchannel) source->ResetRtXYPair(groupIndex, j);
        }
    }
    plotBusy_ = false;
}

void CXyLive::ClearRtXYBuffers() {
    CDataFileManager* source = XyMonitorSource();
    if (!source || (source->GetStateFlags() & kStateMonitoring) == 0 || !pane_.Group() || plotBusy_) return;
    plotBusy_ = true;
    source->ClearRtXYGroup(pane_.settings().groupIndex);
    plotBusy_ = false;
}
