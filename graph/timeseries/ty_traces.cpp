#include "graph/timeseries/ty_traces.h"

#include <algorithm>
#include <cmath>

#include "graph/core/graph_context.h"
#include "graph/timeseries/ty_channel.h"
#include "manager/data_file_manager.h"

namespace {

CDataFileManager* MonitorSource() {
    return dynamic_cast<CDataFileManager*>(GetGraphDataManager());
}

}  // namespace

void CTyTraces::SetPlot(const RECT& plot) {
    const bool widthChanged = plot.right - plot.left != plot_.right - plot_.left || stored_.empty();
    plot_ = plot;
    if (!widthChanged) return;
    stored_.assign(static_cast<std::size_t>(std::max(plot.right - plot.left, 0)) * 4 + 100, POINT{});
    if (!monitor_.empty()) AllocMonitorBuffer();
}

void CTyTraces::AllocMonitorBuffer() {
    monitor_.assign(static_cast<std::size_t>(std::max(plot_.right - plot_.left, 0)) * 4 + 100, POINT{});
}

void CTyTraces::FreeMonitorBuffer() {
    monitor_.clear();
    monitor_.shrink_to_fit();
}

void CTyTraces::ResetReaders() {
    for (MonitorReadCursor& reader : readers_) {
        reader = MonitorReadCursor{};
        reader.channelId = -1;
    }
}

void CTyTraces::PlaceWindowAt(double newest) {
    const double half = settings_.divisionCount * settings_.msPerDiv * 0.5;
    if (!(half > 0.0) || !std::isfinite(half)) return;
    settings_.viewStart = 2.0 * half < newest ? (std::trunc(newest / half) - 1.0) * half : 0.0;
    settings_.viewEnd = settings_.viewStart + settings_.divisionCount * settings_.msPerDiv;
}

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
        reader.sampleTime = std::max(newest - channel.data->deltaTime, 0.0);
        reader.index = writeIndex;
        reader.accumulatedTime = newest;
        reader.count = count;
        reader.countTime = newest;
        PlaceWindowAt(newest);
    }
}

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
    settings_.viewStart += steps * half;
    settings_.viewEnd += steps * half;
    return steps > 1e9 ? 1000000000 : static_cast<int>(steps);
}

// Filled in with the trace drawing.
void CTyTraces::DrawTraces(CDC*) {}
void CTyTraces::DrawAnalogTrace(CDC*, const float*, const std::uint16_t*, int, double, double, double,
                                const LineInfo&, double) {}
void CTyTraces::DrawDigitalTrace(CDC*, const std::uint16_t*, int, double, double, double, int, const LineInfo&,
                                 double) {}
void CTyTraces::DrawMonitorTraces(CDC*, int) {}
void CTyTraces::DrawMonitorFastMode(CDC*) {}
void CTyTraces::DrawMonitorNewSamples(CDC*) {}
void CTyTraces::RedrawMonitorFrom(CDC*, double) {}
void CTyTraces::FillPlot(CDC*, const RECT&) {}
