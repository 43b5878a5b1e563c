// The application's workspace reset, the "dB校正" view of a dB-calibration monitor and the
// realtime sample buffers sized for the panes before a monitor starts.
#include "app/workspace_reset.h"

#include <algorithm>
#include <memory>

#include "app/mvx_app.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_record.h"
#include "graph/core/view_set.h"
#include "manager/data_file_manager.h"
#include "manager/view_types.h"
#include "platform/mutex.h"

namespace {

constexpr const char* kDataMutexName = "dtAccessMutext";
constexpr std::uint32_t kDataMutexWaitMs = 5000;
constexpr std::size_t kSpectrumRecordSize = 1821;

// Spectrum settings record: analysed and input channel, lines, the realtime averaging record,
// counted from its analysis block.
constexpr std::size_t kSpectrumChannel = kFftAnalysisRecord;
constexpr std::size_t kSpectrumLines = kFftAnalysisRecord + 4;
constexpr std::size_t kSpectrumInputChannel = kFftAnalysisRecord + 28;
constexpr std::size_t kSpectrumAveragingOff = kFftAnalysisRecord + 160;
constexpr std::size_t kSpectrumAveragingBasis = kFftAnalysisRecord + 164;
// Correlation settings record: channels A and B, frame length, the realtime averaging record,
// counted from its channel block.
constexpr std::size_t kCorrChannelA = kCorrChannelRecord;
constexpr std::size_t kCorrChannelB = kCorrChannelRecord + 4;
constexpr std::size_t kCorrFrameLength = kCorrChannelRecord + 8;
constexpr std::size_t kCorrAveragingOff = kCorrChannelRecord + 144;
constexpr std::size_t kCorrAveragingBasis = kCorrChannelRecord + 148;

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

// The record a pane's kind asks of the buffers; false for a kind that asks nothing.
bool ReadPaneNeed(CGraph2D& pane, PaneSampleNeed* need) {
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(&pane);
    if (blocks == nullptr) return false;
    const std::span<const BYTE> record = blocks->GetSettingsRecord();
    switch (pane.GetAnalysisType()) {
        case kAnalysisFft2D:
        case kAnalysisTransferFunction:
        case kAnalysisCoherence:
        case kAnalysisCrossSpectrum:
            return ReadSpectrumPaneNeed(record, need);
        case kAnalysisAutoCorrelation:
        case kAnalysisCrossCorrelation:
            return ReadCorrelationPaneNeed(record, need);
        default:
            return false;
    }
}

}  // namespace

bool ReadSpectrumPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need) {
    if (record.size() != kSpectrumRecordSize) return false;
    need->firstChannel = ReadInt32At(record, kSpectrumChannel);
    need->secondChannel = ReadInt32At(record, kSpectrumInputChannel);
    need->averagingOff = ReadInt32At(record, kSpectrumAveragingOff);
    need->sampleCountMode = ReadInt32At(record, kSpectrumAveragingBasis);
    const std::int32_t lines = ReadInt32At(record, kSpectrumLines);
    need->sampleCount =
        lines > 0 ? static_cast<std::int32_t>(std::min(lines * 2.56, double{kTriggerWavePoints})) : 0;
    return true;
}

bool ReadCorrelationPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need) {
    if (record.size() != kCorrSettingsSize) return false;
    need->firstChannel = ReadInt32At(record, kCorrChannelA);
    need->secondChannel = ReadInt32At(record, kCorrChannelB);
    need->averagingOff = ReadInt32At(record, kCorrAveragingOff);
    need->sampleCountMode = ReadInt32At(record, kCorrAveragingBasis);
    need->sampleCount = ReadInt32At(record, kCorrFrameLength);
    return true;
}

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
            if (pane == nullptr || !ReadPaneNeed(*pane, &need)) continue;
            if (need.averagingOff == 1 || need.sampleCountMode != 1) continue;
            const int count = std::clamp(need.sampleCount, 0, kTriggerWavePoints);
            // The FFT-2D reads one channel, the two-channel graphs both.
            const int channels = pane->GetAnalysisType() == kAnalysisFft2D ? 1 : 2;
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
    // A multi view holds no more than four panes.
    const int panes = std::min(PaneCountOfLayout(layout), kMaxPanes);
    for (int position = 0; position < panes; ++position) {
        std::unique_ptr<CGraph2D> pane = NewFft2DGraph(layout, position, views.GetHostView());
        if (!pane) continue;
        // The second option word at 0 shows the dB-calibration read-out.
        if (auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(pane.get())) {
            const std::span<BYTE> options = blocks->GetOptionsBlock();
            if (options.size() >= 8) WriteInt32At(options, 4, 0);
        }
        view->AddPane(pane);
    }
    if (views.AddView(std::move(view)) < 0) return;
    m_cursorViewIndex[0] = views.GetViewCount() - 1;
    views.SetCurrentView(m_cursorViewIndex[0]);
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
