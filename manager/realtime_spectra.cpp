// The real-time spectra of the FFT panes: one per distinct channel and spectrum settings, fed
// with the samples that the trigger-record writer stores.
#include <algorithm>
#include <cstring>

#include "manager/channel_conversion.h"
#include "manager/data_file_manager.h"
#include "manager/view_set_link.h"
#include "manager/view_types.h"

namespace {

// The settings that make two panes share a spectrum.
bool SameSettings(const CRealtimeSpectrum& s, const SpectrumAnalysisRecord& a, const SpectrumAveraging& b) {
    const SpectrumAnalysisRecord& p = s.parameters;
    const SpectrumAveraging& q = s.averaging;
    // Every setting is compared exactly, the channel included, so a pane that differs in one of
    // them gets a spectrum of its own.
    return p.channel == a.channel && p.lines == a.lines && p.window == a.window && p.overlap == a.overlap &&
           p.windowParam == a.windowParam && p.inputChannel == a.inputChannel && q.off == b.off &&
           q.direction == b.direction && q.mode == b.mode && q.count == b.count;
}

}  // namespace

// Rebuilds the list from the panes as they are now. A pane counts only if it is a 2D FFT pane of a
// multi view and its channel is loaded and analog.
void CDataFileManager::CreateRealtimeSpectra() {
    DeleteRealtimeSpectra();
    if (!viewSet_) return;
    for (int v = 0, views = viewSet_->GetViewCount(); v < views; ++v) {
        if (viewSet_->GetViewType(v) != kViewMulti) continue;
        for (int p = 0, panes = viewSet_->CountPanes(v); p < panes; ++p) {
            if (viewSet_->GetPaneAnalysisType(v, p) != kAnalysisFft2D) continue;
            SpectrumAnalysisRecord a;
            SpectrumAveraging b;
            // Fields that the call below leaves untouched then compare as zero instead of as stack
            // contents.
            std::memset(&a, 0, sizeof a);
            std::memset(&b, 0, sizeof b);
            if (!viewSet_->GetPaneSpectrumSettings(v, p, &a, &b)) continue;
            const int k = FindChanData(a.channel);
            if (k < 0) continue;
            ChanData& data = *GetChanData(k);
            const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
            if (!channel || channel->signal != 0) continue;
            // A pane with the same settings as an earlier one shares its spectrum: three equal
            // panes give one spectrum and one index.
            if (b.off == 1 || b.direction != 0 || FindRealtimeSpectrum(&a, &b) >= 0) continue;
            auto spectrum = std::make_unique<CRealtimeSpectrum>();
            spectrum->Setup(a, b, channel->samplingRate);
            realtimeSpectra.push_back(std::move(spectrum));
            // The channel keeps positions in realtimeSpectra, so single spectra must not be erased
            // or reordered; the list only grows or is emptied together with these indices.
            data.spectrumIndices.push_back(static_cast<std::int32_t>(realtimeSpectra.size()) - 1);
            // Cleared only here, so the flag stays 1 when no pane yields a spectrum.
            spectraOff = 0;
        }
    }
}

// The indices are dropped before the spectra they refer to.
void CDataFileManager::DeleteRealtimeSpectra() {
    spectraOff = 1;
    for (int i = 0, n = GetChanDataCount(); i < n; ++i) GetChanData(i)->spectrumIndices.clear();
    realtimeSpectra.clear();
}

void CDataFileManager::ResetRealtimeSpectra() {
    for (auto& s : realtimeSpectra) s->Reset();
}

int CDataFileManager::FindRealtimeSpectrum(const SpectrumAnalysisRecord* analysis,
                                           const SpectrumAveraging* averaging) {
    if (!analysis || !averaging) return -1;
    for (std::size_t i = 0; i < realtimeSpectra.size(); ++i)
        if (SameSettings(*realtimeSpectra[i], *analysis, *averaging)) return static_cast<int>(i);
    return -1;
}

// Takes the samples from `from` up to but not including `to`; a negative `to` means the whole
// block. 3000 samples go out as stretches of 1024, 1024 and 952.
void CDataFileManager::FeedRealtimeSpectra(const SampleBlock* block, int channelId, int from, int to) {
    if (!block || block->count <= 0 || !block->samples) return;
    const int k = FindChanData(channelId);
    if (k < 0) return;
    const ChanData& data = *GetChanData(k);
    const DataChannel* channel = GetDataChannel(data.fileIndex, data.dChanIndex);
    if (!channel || channel->signal != 0 || data.spectrumIndices.empty()) return;
    from = std::max(from, 0);
    // Never past the block, whatever the caller asks for.
    to = to < 0 ? block->count : std::min(to, block->count);
    const ChannelConversion conv(channel, GetChanInfo(data.chanInfoIndex), data.subType);
    // Each stretch is converted once and handed to every spectrum of the channel as a block.
    constexpr int kStretch = 1024;
    float values[kStretch];
    for (int i = from; i < to; i += kStretch) {
        const int n = std::min(kStretch, to - i);
        // `values` restarts at 0 for each stretch while the block is read at i + j.
        for (int j = 0; j < n; ++j)
            values[j] = static_cast<float>(conv.Value(conv.Input(conv.Count(block->samples[i + j]))));
        // The order of the stretches matters, as each spectrum receives the samples as one
        // continuing stream.
        for (std::int32_t s : data.spectrumIndices)
            if (s >= 0 && s < static_cast<int>(realtimeSpectra.size()))
                realtimeSpectra[s]->PushSamples(values, n);
    }
}
