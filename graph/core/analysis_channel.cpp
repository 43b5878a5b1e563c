/*
 * Turns a channel id into pointers to its records in the current data manager, and derives from
 * them a dB reference, the samples to analyse and the time range to show. The dB and span
 * functions do the lookup themselves, while AnalysisSamples needs a channel already looked up with
 * success. Settings are read anew on each call that uses them.
 */
#include "graph/core/analysis_channel.h"

#include "data/util/number_text.h"
#include "dsp/butterworth_filter.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"

bool LookUpAnalysisChannel(int channelId, bool analogOnly, AnalysisChannel* out) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || !out) return false;
    const int k = dm->FindChanData(channelId);
    if (k < 0) return false;
    ChanData* data = dm->GetChanData(k);
    if (!data) return false;
    ChanInfo* info = dm->GetChanInfo(data->chanInfoIndex);
    DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    if (!info || !channel) return false;
    if (analogOnly && (channel->signal != 0 || !data->dt)) return false;
    *out = AnalysisChannel{dm, data, info, channel};
    return true;
}

int AnalysisDbReference(int channelId, double* out) {
    AnalysisChannel channel;
    if (!out || !LookUpAnalysisChannel(channelId, false, &channel)) return -1;
    *out = GetGraphAppSettings().dbAdjustSelector != 0 ? channel.info->dBadjust : channel.channel->dBadjust;
    return 0;
}

const float* AnalysisSamples(const AnalysisChannel& channel, bool dcCut, CButterworthFilter& filter,
                             std::vector<float>& store) {
    const float* samples = channel.data->Values();
    if (!dcCut) return samples;
    const GraphAppSettings& app = GetGraphAppSettings();
    // The cut is passed as a fraction of the sampling rate: 5 at a rate of 1000 gives 0.005.
    const auto cut = static_cast<float>(app.dcCutFc / channel.channel->samplingRate);
    if (!filter.Design(1, 0.0f, cut, app.dcCutOrder)) return samples;
    // The result then points into store, so it holds only until the caller resizes or destroys
    // that vector.
    store.resize(static_cast<std::size_t>(channel.data->dtCount));
    filter.Filter(channel.data->dtCount, samples, store.data());
    return store.data();
}

AnalysisSpan ShownAnalysisSpan(int channelId, int frameSamples, bool frame, double start, double end) {
    AnalysisChannel channel;
    if (!frame || IsGraphMonitoring() || frameSamples <= 0 ||
        !LookUpAnalysisChannel(channelId, true, &channel))
        return {start, end};
    const double period = RateToPeriodMs(channel.channel->samplingRate);
    // The halving is in integers: 5 samples of 1 ms centred on 100 give 98 to 103, not 97.5 to
    // 102.5.
    const double first =
        GetGraphAppSettings().analysisFramePos == 1 ? start - frameSamples / 2 * period : start;
    return {first, first + frameSamples * period};
}
