// The application's workspace reset, the "dB校正" view of a dB-calibration monitor and the
// realtime sample buffers sized for the panes before a monitor starts.
#include "app/workspace_reset.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/mvx_app.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "graph/core/pane_sample_need.h"
#include "graph/core/view_record.h"
#include "graph/core/view_set.h"
#include "manager/data_file_manager.h"
#include "manager/view_types.h"
#include "platform/mutex.h"

namespace {

constexpr const char* kDataMutexName = "dtAccessMutext";
constexpr std::uint32_t kDataMutexWaitMs = 5000;
// The dB-calibration view's flags: a default view whose layout and type are fixed.
constexpr BYTE kDbViewFlags = kViewFlagBuiltIn | kViewFlagFixedLayout | kViewFlagFixedType;

// The data mutex while the measurement thread may read the buffers; no wait without one.
class DataLock {
public:
    DataLock() : lock_(kDataMutexName, kDataMutexWaitMs) {}

private:
    plat::MutexLock lock_;
};

void RestartWaves(ChanData& data) {
    data.wave.number = -1;
    data.wave.count = 0;
    data.wave.points.assign(kTriggerWavePoints, 0.0f);
    data.storedWaves.clear();
    data.keepWaves = 0;
    data.requiredLength = 0;
}

// What a pane's kind asks of the buffers, and of how many of its channels (0: nothing).
int ReadPaneNeed(CGraph2D& pane, PaneSampleNeed* need) {
    const GraphKindDescriptor* kind = GraphFamilies().FindPane(pane.GetAnalysisType());
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(&pane);
    if (kind == nullptr || kind->readSampleNeed == nullptr || blocks == nullptr) return 0;
    return kind->readSampleNeed(blocks->GetSettingsRecord(), need) ? kind->sampleChannels : 0;
}

// The channels a dB calibration can work on at once, in the condition's order: the switched-on
// (0) analog channels whose dB calibration is on (0).
std::vector<std::int32_t> DbCalibrationChannels(CDataManager& manager) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < manager.GetChanInfoCount(); ++i) {
        const ChanInfo* info = manager.GetChanInfo(i);
        if (info != nullptr && info->validFlag == 0 && info->signal == 0 && info->dBadjustFlag == 0)
            ids.push_back(info->chanIndex);
    }
    return ids;
}

}  // namespace

void ClearRealtimeBuffers(CDataFileManager& manager) {
    DataLock lock;
    for (int i = 0; i < manager.GetChanDataCount(); ++i) {
        if (ChanData* data = manager.GetChanData(i)) RestartWaves(*data);
    }
    manager.SetWaveCaptureOff(1);
}

void SizeRealtimeBuffers(CViewSet& views, CDataFileManager& manager) {
    DataLock lock;
    for (int v = 0; v < views.GetViewCount(); ++v) {
        auto* multi = dynamic_cast<CMultiView*>(views.GetView(v));
        if (multi == nullptr || multi->GetViewType() != kViewMulti) continue;
        for (int p = 0; p < multi->CountPanes(); ++p) {
            CGraph2D* pane = multi->GetPane(p);
            PaneSampleNeed need;
            const int channels = pane != nullptr ? ReadPaneNeed(*pane, &need) : 0;
            if (channels == 0) continue;
            if (need.averagingOff == 1 || need.sampleCountMode != 1) continue;
            const int count = std::clamp(need.sampleCount, 0, kTriggerWavePoints);
            for (int k = 0; k < channels; ++k) {
                const std::int32_t id = k == 0 ? need.firstChannel : need.secondChannel;
                const int index = manager.FindChanData(id);
                ChanData* data = index >= 0 ? manager.GetChanData(index) : nullptr;
                const DataChannel* channel =
                    data ? manager.GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
                if (channel == nullptr || channel->signal != 0) continue;
                data->requiredLength = std::max(data->requiredLength, count);
                // A channel whose samples a pane needs keeps at least the newest waveform.
                if (data->requiredLength > 0) data->keepWaves = std::max(data->keepWaves, 1);
                manager.SetWaveCaptureOff(0);
            }
        }
    }
}

int CMvxApp::ResetWorkspaceBlock(int workspace) {
    CAnalysisManager* manager = workspace == 0   ? analysisManagers[0].get()
                                : workspace == 1 ? analysisManagers[1].get()
                                                 : currentAnalysisManager;
    if (manager != nullptr) manager->RemoveAll();
    return 0;
}

void CMvxApp::ShowDbCalibration() {
    if (m_cursorViewIndex[0] >= 0) return;
    CViewSet& views = *currentViewSet;
    const int layout = dBadjustViewSplit;
    std::unique_ptr<CMultiView> view =
        NewMultiView(kDbCalibrationViewName, layout, kDbViewFlags, views.GetHostView());
    if (!view) return;
    // A new pane analyses no channel of any condition: the panes start on the channels to be
    // calibrated, so that the calibration can be done at once; the rest keep their default.
    const std::vector<std::int32_t> channels = DbCalibrationChannels(*currentDataManager);
    // A multi view holds no more than four panes.
    const int panes = std::min(PaneCountOfLayout(layout), kMaxPanes);
    for (int position = 0; position < panes; ++position) {
        std::unique_ptr<CGraph2D> pane = NewFft2DGraph(layout, position, views.GetHostView());
        if (!pane) continue;
        if (auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(pane.get())) {
            // The second option word at 0 shows the dB-calibration read-out.
            const std::span<BYTE> options = blocks->GetOptionsBlock();
            if (options.size() >= 8) WriteInt32At(options, 4, 0);
            if (static_cast<std::size_t>(position) < channels.size())
                WriteSpectrumPaneChannel(blocks->GetSettingsRecord(), channels[position]);
        }
        view->AddPane(pane);
    }
    if (views.AddView(std::move(view)) < 0) return;
    m_cursorViewIndex[0] = views.GetViewCount() - 1;
    views.SetCurrentView(m_cursorViewIndex[0]);
}

bool CMvxApp::DbCalibrationPaneHasChannel() {
    const int index = m_cursorViewIndex[0];
    CViewSet& views = *currentViewSet;
    if (index < 0 || index != views.GetCurrentIndex()) return true;
    auto* view = dynamic_cast<CMultiView*>(views.GetView(index));
    CGraph2D* pane = view != nullptr ? view->GetSelectedPane() : nullptr;
    PaneSampleNeed need;
    if (pane == nullptr || ReadPaneNeed(*pane, &need) == 0) return false;
    return need.firstChannel >= 0 && currentDataManager->FindChanInfo(need.firstChannel) >= 0;
}

void CMvxApp::ResetSelection() {
    const int index = m_cursorViewIndex[0];
    if (index < 0 || index >= currentViewSet->GetViewCount()) return;
    currentViewSet->DeleteView(index);
    m_cursorViewIndex[0] = -1;
}

void CMvxApp::CheckChannels() {
    ClearRealtimeBuffers(*currentDataManager);
}

void CMvxApp::ApplyDbCalibration() {
    CheckChannels();
    SizeRealtimeBuffers(*currentViewSet, *currentDataManager);
}
