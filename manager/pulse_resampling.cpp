/*
 * Resamples analog channels at the angle points given by a rotation channel. The rotation channel
 * is first turned into either raw samples for edge detection or a track with one pulse byte per
 * sample. Each usable entry then becomes a condition in the analysis manager, all are calculated
 * in one call, and the results are stored in the data manager and saved. The pulse track and the
 * DC-cut samples are passed on by pointer, so locals of the run own them until it returns. Earlier
 * results are cleared only once the calculation has succeeded.
 */
#include "manager/pulse_resampling.h"

#include <cstring>
#include <memory>
#include <vector>

#include "data/condition/after_info.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/butterworth_filter.h"
#include "manager/data_manager.h"
#include "platform/page_advice.h"

namespace {

std::string ChannelName(std::int32_t id) {
    char name[16];
    return FormatChannelName(name, id);
}

// The rate the samples were recorded at (the data file's), the channel record's without one.
double SampleRateOf(const ChanInfo& info, const ChanData& data) {
    // deltaTime is in milliseconds: 0.5 gives 2000 Hz. When neither source has a positive rate the
    // result is 0, which callers must check before dividing by it.
    if (data.deltaTime > 0.0) return 1000.0 / data.deltaTime;
    return info.samplingRate > 0.0 ? info.samplingRate : 0.0;
}

template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
    // Both arrays have the same size N by the signature. A source that fills its field without a
    // terminator loses its last character to the zero.
    std::memcpy(to, from, N);
    to[N - 1] = '\0';
}

// The rotation source of every entry, built once per run.
struct RotationSource {
    // Selects which half is valid: true for raw samples with edgeParams, false for the pulses
    // track with bitParams.
    bool edges = false;
    ChannelSource channel;
    EdgeParams edgeParams;
    BitEdgeParams bitParams;
    std::vector<std::uint8_t> pulses;  // n + 1 entries for a bit source
};

bool BuildRotationSource(CDataManager& dm, const RotationPulseInfo& pulse, RotationSource& source,
                         ErrorInfo& error) {
    const int index = dm.FindChanData(pulse.pulseChannel);
    const ChanData* data = index >= 0 ? dm.GetChanData(index) : nullptr;
    const ChanInfo* info = data ? dm.GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info || !data->dt || data->dtCount < 1) {
        error.code = kErrorBadRotationChannel;
        error.detail = ChannelName(pulse.pulseChannel);
        return false;
    }
    const auto n = static_cast<std::size_t>(data->dtCount);
    source.channel.isSet = 1;
    source.channel.channelId = pulse.pulseChannel;
    source.channel.sampleRate = static_cast<float>(SampleRateOf(*info, *data));
    source.channel.sampleCount = static_cast<std::uint32_t>(n);
    // An analog channel goes to edge detection on its own samples, unless the pulse class is 3 and
    // the record carries mark bits; then those bits are the pulses.
    if (info->signal == 0 && !(pulse.pulseClass == 3 && data->markBits)) {
        source.edges = true;
        source.channel.samples = data->dt.get();
        source.edgeParams = {1, static_cast<float>(pulse.pulseLevel), pulse.pulseEdge == 4 ? 1u : 0u, 0};
        return true;
    }
    source.pulses.assign(n + 1, 0);
    if (info->signal == 0) {
        // The tacho marker rides in bit 0 of every raw count.
        for (std::size_t i = 0; i < n; ++i) source.pulses[i] = data->markBits[i] & 1u;
    } else {
        const auto* words = reinterpret_cast<const std::uint16_t*>(data->dt.get());
        // The mask keeps the shift within the 16 bits of a word: a pulseBit of 18 reads bit 2.
        const unsigned shift = static_cast<unsigned>(pulse.pulseBit) & 15u;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t bit = (words[i] >> shift) & 1u;
            // Edge 1 takes the bit as it is, 2 marks each change, and other values invert it. Bits
            // 0 0 1 1 0 become 0 0 1 1 0, 0 0 1 0 1 and 1 1 0 0 1. The first sample has no
            // predecessor and so is no change.
            if (pulse.pulseEdge == 1) {
                source.pulses[i] = bit;
            } else if (pulse.pulseEdge == 2) {
                const std::uint8_t previous = i > 0 ? ((words[i - 1] >> shift) & 1u) : bit;
                source.pulses[i] = i > 0 && bit != previous ? 1 : 0;
            } else {
                source.pulses[i] = bit ^ 1u;
            }
        }
    }
    // Points into this same source, so the source must outlive the use of its channel, and a copy
    // of it would still point at the pulses of the original.
    source.channel.samples = source.pulses.data();
    source.bitParams = {1, 0, 0};
    return true;
}

// Ties a condition in the analysis manager to its entry index in the after-information and to the
// channel texts that the stored result will carry.
struct SetUpEntry {
    std::int32_t id;
    int entry;
    ResampledChanDesc desc;
};

}  // namespace

std::int32_t DcCutChannelId(std::int32_t sourceId) {
    // Replaces the top four bits and keeps the other 28: 0x20000005 becomes 0x10000005.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(sourceId) & 0x0FFFFFFFu) + 0x10000000u);
}

int RunPulseResampling(CDataManager& dm, CAnalysisManager& analysis, const PulseResamplingOptions& options,
                       ErrorInfo& error) {
    error = ErrorInfo{};
    const AfterInfo* after = dm.GetAfterInfo();
    if (!after || after->numOfRotationPulse < 1 || !after->pRotationPulseInfo) {
        error.code = kErrorBadRotationChannel;
        return -1;
    }
    if (after->numOfResampledChan < 1 || !after->pResampledChanInfo) {
        error.code = kErrorBadAnalysisChannel;
        return -1;
    }
    const RotationPulseInfo pulse = after->pRotationPulseInfo[0];
    RotationSource rotation;
    if (!BuildRotationSource(dm, pulse, rotation, error)) return -1;

    std::vector<SetUpEntry> setUp;
    // Owns the filtered samples that the conditions point at. Growth of the vector moves only the
    // pointers, so the sample addresses stay the same.
    std::vector<std::unique_ptr<float[]>> dcCutBuffers;
    std::string skipped;
    // Needed on each way out once a condition may exist, or it would stay in the analysis manager
    // after the run.
    auto removeSetUp = [&] {
        for (const SetUpEntry& s : setUp) analysis.RemoveSecondKind(s.id);
    };
    CButterworthFilter filter;
    for (int e = 0; e < after->numOfResampledChan; ++e) {
        const ResampledChanInfo& entry = after->pResampledChanInfo[e];
        const int index = dm.FindChanData(entry.srcChanIndex);
        const ChanData* data = index >= 0 ? dm.GetChanData(index) : nullptr;
        const ChanInfo* info = data ? dm.GetChanInfo(data->chanInfoIndex) : nullptr;
        // Only analogue samples can be resampled; digital words read as floats would be noise.
        if (!info || !data->dt || data->dtCount < 1 || info->signal != 0) {
            // A skipped channel does not stop the run; the names are reported only if no entry at
            // all could be set up.
            if (!skipped.empty()) skipped += ' ';
            skipped += ChannelName(entry.srcChanIndex);
            continue;
        }
        const int n = data->dtCount;
        const double rate = SampleRateOf(*info, *data);
        ChannelSource signal{1, entry.srcChanIndex, static_cast<float>(rate), static_cast<std::uint32_t>(n),
                             data->dt.get()};
        // An acFlag of 0 asks for the DC cut. The cutoff is given as a fraction of the sample
        // rate, 0.5 Hz at 1000 Hz being 0.0005, so the rate is tested before the division.
        if (entry.acFlag == 0) {
            if (rate <= 0.0 ||
                !filter.Design(1, 0.0f, static_cast<float>(options.dcCutFc / rate), options.dcCutOrder)) {
                removeSetUp();
                error.code = kErrorResampling;
                char detail[160];
                std::snprintf(detail, sizeof detail, "%s DCカット (fc %g Hz, 次数 %d)",
                              ChannelName(entry.srcChanIndex).c_str(), options.dcCutFc, options.dcCutOrder);
                error.detail = detail;
                return -1;
            }
            // The filter writes every sample: only the spare element needs clearing.
            auto buffer = std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(n) + 1);
            plat::AdviseWholeUse(buffer.get(), sizeof(float) * (static_cast<std::size_t>(n) + 1));
            buffer[n] = 0.0f;
            filter.Filter(n, reinterpret_cast<const float*>(data->dt.get()), buffer.get());
            // The condition now reads the filtered copy under its own id, so it is not taken for
            // the unfiltered channel.
            signal.samples = buffer.get();
            signal.channelId = DcCutChannelId(entry.srcChanIndex);
            dcCutBuffers.push_back(std::move(buffer));
        }
        const std::int32_t id = entry.resampChannel;
        analysis.NewSecondCondition(id);
        if (rotation.edges)
            analysis.SetSecondPulseChannel(id, rotation.channel, rotation.edgeParams);
        else
            analysis.SetSecondLevelSource(id, rotation.channel, rotation.bitParams);
        analysis.SetSecondPulseParams(id, 1, entry.maxOrder * 2.56f, static_cast<float>(pulse.pulsePerRev));
        analysis.SetSecondChannel(id, signal);

        SetUpEntry s{id, e, {}};
        s.desc.samplingRate = rate;
        CopyField(s.desc.name, info->name);
        CopyField(s.desc.subName, info->subName);
        CopyField(s.desc.unit, info->unit);
        s.desc.decimalPoint = info->decimalPoint;
        s.desc.dBadjust = info->dBadjust;
        setUp.push_back(s);
    }
    if (setUp.empty()) {
        error.code = kErrorBadAnalysisChannel;
        error.detail = skipped;
        return -1;
    }
    std::vector<std::int32_t> ids;
    for (const SetUpEntry& s : setUp) ids.push_back(s.id);
    if (!analysis.CalculateSecond(static_cast<std::int32_t>(ids.size()), ids.data())) {
        removeSetUp();
        error.code = kErrorResampling;
        return -1;
    }
    dm.ClearResampledData();
    for (const SetUpEntry& s : setUp) {
        const std::int32_t r = analysis.FindSecondResult(s.id);
        // An entry without a result or without values is left out and does not turn the run into a
        // failure.
        if (r < 0) continue;
        const SecondResult& result = analysis.GetSecondResult(r);
        if (result.valueCount < 1) continue;
        dm.AddResampledPoints(result.pulseTimesRef, result.values, result.valueCount, s.id, pulse,
                              after->pResampledChanInfo[s.entry], s.desc);
    }
    int status = 0;
    if (dm.SaveResampledDataFiles() == -1) {
        error = *dm.GetErrorInfo();
        status = -1;
    }
    // Only now, because the results read in the loop above belong to the analysis manager.
    removeSetUp();
    return status;
}
