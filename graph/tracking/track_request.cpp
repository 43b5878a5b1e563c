/*
 * Turns a tracking graph's settings into a request to the analysis engine and turns the engine's
 * result into the rows a pane draws. The way in is RequestTrackingAnalysis, which takes either a
 * rotation channel plus an analysed channel, or one resampled record, fills a condition under the
 * graph's id and calculates it. Once a result exists, ConvertCurrentTrackingResult finds it by the
 * same id, looks up the dB reference and hands it to ConvertTrackingResult, which drops unusable
 * steps and applies amplitude type and weighting. What differs between the three families sits in
 * one table, which both halves consult, so request and conversion stay in step. The request passes
 * raw sample pointers, so the channels and the caller's buffers have to outlive the analyses that
 * read them.
 */
#include "graph/tracking/track_request.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "data/condition/condition_records.h"
#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/system_and_windows.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/fft_transform.h"
#include "dsp/series_routines.h"
#include "dsp/spectrum_level.h"
#include "graph/core/graph_context.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

namespace {

// 2 pi / 1000: times a radius in metres it gives the wheel's circumference in kilometres, which
// pairs with speeds in km/h.
constexpr double kTwoPiPerThousand = 0.006283185307179587;
// Single precision on purpose of its uses: a product with a float rpm stays a float, so its last
// digits differ from one with a double 1/60.
constexpr float kOneSixtieth = 0.016666668f;

// Where the families differ; one row each.
struct FamilyRow {
    TrackFamily family;
    bool wholeData;          // the record is analysed whole (no time range)
    bool keepsShortSteps;    // status 3 (fewer lines) is kept
    bool fixedLineCount;     // lines per step: fftLines + 1 instead of the result's
    bool usesWindowInLevel;  // the window kind enters the overall level, else 0
    bool weightsInEngine;    // A/C weighting goes into the FFT block
    int weightingAxis;       // 0 none here, 1 order x rpm / 60, 2 line x spacing in Hz
};
// The rows are filled by position, so a new field in FamilyRow has to be added in the same place
// in each row. The first row also serves as RowOf's fallback.
constexpr FamilyRow kFamilies[] = {
    {TrackFamily::kConstantBandwidth, false, true, false, false, true, 0},
    {TrackFamily::kFrequency, false, false, true, true, false, 2},
    {TrackFamily::kConstantRatio, true, true, false, true, false, 1},
};

// The inverse of TrackFamilyOf; both fall back to constant bandwidth for a value they don't know.
TrackVariant VariantOf(TrackFamily family) {
    return family == TrackFamily::kConstantRatio ? TrackVariant::kConstantRatio
           : family == TrackFamily::kFrequency   ? TrackVariant::kFrequency
                                                 : TrackVariant::kConstantBandwidth;
}

// The fields that size or divide, as the settings pages allow them.
TrackSizing SizingOf(const TrackGraphSettings& s, TrackFamily family) {
    // The request and the conversion both take fftLines and orderResolution from here, not from
    // the settings directly, so the row length worked out later matches the frame that was asked
    // for.
    TrackSizing sizing;
    ReadTrackSizing(s, VariantOf(family), &sizing);
    return sizing;
}

// Returns a reference into the static table, so the result can be kept. An unknown family gets the
// constant bandwidth row.
const FamilyRow& RowOf(TrackFamily family) {
    for (const FamilyRow& row : kFamilies)
        if (row.family == family) return row;
    return kFamilies[0];
}

// Stores the pointer without copying the samples: whoever owns them must keep them in place while
// the source is in use. A negative count would turn into a huge unsigned one, so callers check it
// first.
ChannelSource FloatSource(std::int32_t id, float rate, std::int32_t count, const float* samples) {
    ChannelSource s;
    s.isSet = 1;
    s.channelId = id;
    s.sampleRate = rate;
    s.sampleCount = static_cast<std::uint32_t>(count);
    s.samples = samples;
    return s;
}

DigitalChannelSource WordSource(std::int32_t id, int bit, float rate, std::int32_t count,
                                const std::uint16_t* words) {
    DigitalChannelSource s;
    s.isSet = 1;
    s.channelId = id;
    s.bitNumber = bit;
    s.sampleRate = rate;
    s.sampleCount = static_cast<std::uint32_t>(count);
    // Signed and unsigned 16-bit words share their bit patterns, so the cast leaves the tested bit
    // as it was.
    s.words = reinterpret_cast<const std::int16_t*>(words);
    return s;
}

// Beyond what FindTrackChannel promises, this asks for a file entry, for analog data (signal 0)
// and for at least one stored value, so callers may then read the rate and the samples without
// further checks.
bool UsableAnalog(const TrackChannel& c) {
    return c.data && c.info && c.file && c.file->signal == 0 && c.data->dtCount > 0 && c.data->dt.get();
}

bool Borrows(const TrackingCondition& c, const void* p) {
    // Only start addresses are compared; a source that pointed into the middle of the array would
    // not be found. A new sample source in the condition has to be added to this list.
    for (const ChannelSource* s :
         {&c.rotationSignal, &c.rotationPulses, &c.rotationBits, &c.freqSignal, &c.freqPulses, &c.freqBits,
          &c.auxPulses, &c.auxBits, &c.analysisSignal, &c.analysisSignal2})
        if (s->samples == p) return true;
    return false;
}

// Analyses that read the samples go before the samples do.
void RemoveAnalysesBorrowing(CAnalysisManager& analysis, const void* samples) {
    if (!samples) return;
    // The ids are gathered first and removed afterwards, because removing inside the loop would
    // disturb the indexes it walks.
    std::vector<std::int32_t> ids;
    for (int i = 0; i < analysis.GetResultCount(); ++i) {
        const std::int32_t id = analysis.GetResult(i).id;
        const std::int32_t c = analysis.FindCondition(id);
        if (c >= 0 && Borrows(analysis.GetCondition(c), samples)) ids.push_back(id);
    }
    for (std::int32_t id : ids) analysis.RemoveAnalysis(id);
}

// The smoothed rotation as the virtual channel "Smoothing": only into a free channel number or
// over an earlier "Smoothing", never over a user's channel, and not at all when it holds these
// values already. A failed save of its file or of the condition comes back with its path.
ErrorInfo StoreSmoothing(CDataManager& data, CAnalysisManager& analysis, const TrackChannel& rotation,
                         const std::vector<float>& smoothed, int channelNumber) {
    // The channel number is the user's setting; the id built from it is what both the info list
    // and the data list are searched by.
    const std::int32_t id = MakeChannelId(1, static_cast<std::uint32_t>(channelNumber));
    const int infoIndex = data.FindChanInfo(id);
    if (infoIndex >= 0) {
        const ChanInfo* existing = data.GetChanInfo(infoIndex);
        // A channel of another name is left alone, and the empty ErrorInfo means the caller sees
        // no failure.
        if (!existing || std::strcmp(existing->name, "Smoothing") != 0) return {};
    }
    const int dataIndex = data.FindChanData(id);
    if (ChanData* old = dataIndex >= 0 ? data.GetChanData(dataIndex) : nullptr) {
        // Same length and same bytes: nothing is stored or saved, and analyses reading the old
        // array keep their results. Without this, each repeated request would write the files
        // again.
        if (old->dtCount == static_cast<std::int32_t>(smoothed.size()) && old->dt.get() &&
            std::memcmp(old->Values(), smoothed.data(), smoothed.size() * sizeof(float)) == 0)
            return {};
        RemoveAnalysesBorrowing(analysis, old->dt.get());
    }
    // Starts from the rotation channel's description, so whatever isn't overwritten below, such as
    // the unit, carries over to the smoothed copy.
    ChanInfo copy = *rotation.info;
    copy.chanIndex = id;
    copy.validFlag = 2;
    // Clearing the whole field first leaves no tail of the longer source name behind the new one.
    std::memset(copy.name, 0, sizeof copy.name);
    std::strcpy(copy.name, "Smoothing");
    copy.type = 1;
    ArithmeticInfo arith;
    std::memset(static_cast<void*>(&arith), 0, sizeof arith);
    // A refused store ends here with an empty ErrorInfo, and neither of the saves below is tried.
    if (data.StoreVirtualChannelData(&copy, smoothed.data(), static_cast<int>(smoothed.size()), 4,
                                     rotation.data->slotSize, rotation.data->chanIndex, 0, &arith, nullptr,
                                     nullptr) != 0)
        return {};
    ErrorInfo failed;
    // Keeps the first failure only: when both saves fail, the caller gets the one from the
    // channel's file, not the one from the condition.
    auto note = [&data, &failed] {
        if (failed.code == 0) failed = *data.GetErrorInfo();
    };
    if (data.SaveVirtualChannelData(id) != 0) note();
    data.UpdateVirtualChannels();
    if (data.SaveOpenCondition() != 0) note();
    return failed;
}

// Drops whatever analysis the graph had under this id, so that a request that can't be met doesn't
// leave an earlier result to be drawn as if it were current. The outcome comes back without
// `requested` set.
TrackRequestOutcome Fail(CAnalysisManager& analysis, std::int32_t id) {
    analysis.RemoveAnalysis(id);
    return {};
}

// Works in a fixed order: rotation channel, optional smoothing, analysed channel, optional DC cut,
// and only then the condition, its sources and parameters, with Calculate last. Smoothing may
// rebuild the data manager's lists, so pointers taken before it can't be used after it.
TrackRequestOutcome RequestFromChannels(CDataManager& data, CAnalysisManager& analysis, std::int32_t id,
                                        const TrackGraphSettings& s, TrackFamily family,
                                        const TrackRequestEnvironment& env, TrackRequestBuffers& buffers,
                                        ErrorInfo* storeError) {
    const TrackRotationSource& rs = s.rotationSource;
    TrackChannel rotation;
    if (!FindTrackChannel(data, rs.channel, &rotation) || !rotation.file || rotation.data->dtCount <= 0 ||
        !rotation.data->dt.get())
        return Fail(analysis, id);
    // Kinds 1 and 2 read the channel as a rotation signal, while 0 and 3 count pulses. Smoothing
    // applies to signals only, since averaging a pulse train would blur its edges.
    const bool signalInput = rs.inputKind == 1 || rs.inputKind == 2;
    const bool smoothed = signalInput && rs.smoothing == 1;
    if (smoothed) {
        if (rotation.file->signal != 0) return Fail(analysis, id);
        // The buffer is one value longer than the channel while the average runs and is cut back
        // below, because its size() later serves as the sample count.
        buffers.smoothedRotation.assign(static_cast<std::size_t>(rotation.data->dtCount) + 1, 0.0f);
        MovingAverage(buffers.smoothedRotation.data(), rotation.data->Values(), rotation.data->dtCount,
                      env.smoothingWidth);
        buffers.smoothedRotation.resize(static_cast<std::size_t>(rotation.data->dtCount));
        // A channel number of 0 or less keeps the smoothed curve in the buffer only; the analysis
        // uses it from there in either case.
        if (env.smoothingChannel > 0) {
            *storeError =
                StoreSmoothing(data, analysis, rotation, buffers.smoothedRotation, env.smoothingChannel);
            // The lists may have been rebuilt.
            if (!FindTrackChannel(data, rs.channel, &rotation) || !UsableAnalog(rotation))
                return Fail(analysis, id);
        }
    }
    // Looked up only now, after the smoothing channel may have been stored, since pointers found
    // earlier could be stale.
    TrackChannel analysed;
    if (!FindTrackChannel(data, s.analysisChannel, &analysed) || !UsableAnalog(analysed))
        return Fail(analysis, id);
    if (rs.inputKind < 0 || rs.inputKind > 3) return Fail(analysis, id);

    const std::int32_t count = analysed.data->dtCount;
    const float rate = static_cast<float>(analysed.file->samplingRate);
    const float* samples = analysed.data->Values();
    std::int32_t sourceId = s.analysisChannel;
    buffers.acSamples.clear();
    if (s.dcIncluded == 0) {
        // One value of slack as with the smoothing buffer, but here `count` is passed on
        // separately, so the vector is not cut back.
        buffers.acSamples.assign(static_cast<std::size_t>(count) + 1, 0.0f);
        // A cut the filter refuses analyses nothing rather than the unfiltered channel under "AC".
        if (!buffers.acFilter.Design(1, 0.0f, static_cast<float>(env.dcCutFc / analysed.file->samplingRate),
                                     env.dcCutOrder))
            return Fail(analysis, id);
        buffers.acFilter.Filter(count, samples, buffers.acSamples.data());
        samples = buffers.acSamples.data();
        // The filtered copy never shares an analysis node with the raw channel.
        sourceId = (id & 0x0FFFFFFF) + kPrivateChannelBase;
    }
    // Length of the analysed channel in seconds: 10000 samples at 1000 Hz are 10000 x 1 ms x 0.001
    // = 10 s. It becomes the end of the time range.
    const double seconds = count * RateToPeriodMs(analysed.file->samplingRate) * 0.001;
    const bool freq = family == TrackFamily::kFrequency;

    // From here on the condition exists half filled. The one failure still possible, a pulse
    // channel without words, goes through Fail, which removes it again.
    analysis.NewCondition(id);
    const float rotationRate = static_cast<float>(rotation.file->samplingRate);
    const std::int32_t rotationCount = rotation.data->dtCount;
    const float ppr = static_cast<float>(rs.pulsesPerRev);
    // Pulses in an analog channel are found by crossing a threshold; any other channel of kind 0
    // falls through to the digital branch.
    if (rs.inputKind == 0 && rotation.file->signal == 0) {
        const ChannelSource src =
            FloatSource(rs.channel, rotationRate, rotationCount, rotation.data->Values());
        // Edge setting 4 is passed as 1 and any other as 0; the digital branch below uses a
        // different mapping, so the two can't share one.
        const EdgeParams edges{1, static_cast<float>(rs.threshold), rs.edge == 4 ? 1u : 0u, 0};
        if (freq)
            analysis.SetFreqSourcePulses(id, src, edges, ppr);
        else
            analysis.SetRotationSourcePulses(id, src, edges, ppr);
    } else if (rs.inputKind == 0 || rs.inputKind == 3) {
        // A digital pulse channel gives its chosen bit; a tacho its marker bit (bit 0 of markBits).
        const bool tacho = rs.inputKind == 3;
        // The tacho's marker words and a digital channel's data words are separate arrays, and
        // either may be absent, hence the null check that follows.
        const std::uint16_t* words = tacho ? rotation.data->markBits.get() : rotation.data->Words();
        if (!words) return Fail(analysis, id);
        const DigitalChannelSource src =
            WordSource(rs.channel, tacho ? 0 : rs.bit, rotationRate, rotationCount, words);
        // A tacho takes edge 0 whatever the setting says. For a digital channel 0 and 1 pass
        // through and any other value becomes 4.
        const std::uint32_t edge = tacho ? 0u : rs.edge == 0 ? 0u : rs.edge == 1 ? 1u : 4u;
        const BitEdgeParams bitEdges{1, edge, 0};
        if (freq)
            analysis.SetDigitalFreqSource(id, src, bitEdges, ppr);
        else
            analysis.SetDigitalRotationSource(id, src, bitEdges, ppr);
    } else {
        // The smoothed curve goes in under the rotation channel's own id and rate; only the values
        // and their count come from the buffer.
        const ChannelSource src =
            smoothed ? FloatSource(rs.channel, rotationRate,
                                   static_cast<std::int32_t>(buffers.smoothedRotation.size()),
                                   buffers.smoothedRotation.data())
                     : FloatSource(rs.channel, rotationRate, rotationCount, rotation.data->Values());
        // The signal's scale is split in two for the order families: kind 2 is given 1/60 here and
        // 60 below, together about 1, and kind 1 is given 1 and 60. The frequency family has no
        // factor here, so its 1 or 60 is set whole below.
        if (freq)
            analysis.SetFreqSourceSignal(id, src);
        else
            analysis.SetRotationSourceSignal(id, src, rs.inputKind == 2 ? kOneSixtieth : 1.0f);
    }
    if (freq)
        analysis.SetRotationScale(id, false, rs.inputKind == 2 ? 1.0f : 60.0f);
    else
        analysis.SetRotationScale(id, true, 60.0f);
    analysis.SetStepParams(
        id, TrackStepParamsOf(s, family, env.radius, seconds, env.analysisFramePos, env.rpmSmoothing));
    // The 0 stands for a record's highest order, which only the constant ratio family reads; the
    // families handled here size their frame from fftLines.
    analysis.SetFftParams(id, TrackFftParamsOf(s, family, 0.0f));
    if (!freq) analysis.SetOrderParams(id, TrackOrderParamsOf(s, family, 0.0f));
    analysis.SetAnalysisSource(id, FloatSource(sourceId, rate, count, samples));
    analysis.Calculate(id);

    TrackRequestOutcome out;
    out.requested = true;
    const TrackSizing sizing = SizingOf(s, family);
    // In the frequency family the spacing is in Hz, and 0.390625 is 1 / 2.56, matching the frame
    // size of fftLines x 2.56. At 25600 Hz with 400 lines: 25600 x 0.390625 / 400 = 25 Hz, the
    // same as 25600 / 1024. Otherwise it is in orders: a resolution of 10 gives 0.1.
    out.lineSpacing =
        freq ? analysed.file->samplingRate * 0.390625 / sizing.fftLines : 1.0 / sizing.orderResolution;
    out.maxOrder = s.maxOrder;
    return out;
}

// Needs no rotation channel: the record brings its own pulse times (x) beside its samples (y). The
// analysis reads both arrays in place, so the record must stay loaded.
TrackRequestOutcome RequestFromRecord(CDataManager& data, CAnalysisManager& analysis, std::int32_t id,
                                      const TrackGraphSettings& s, const TrackRequestEnvironment& env) {
    const ResampledData* record = FindTrackResampled(data, s.analysisChannel);
    if (!record) return Fail(analysis, id);
    // The rate stored in the record is the fallback for when its source channel is no longer
    // loaded. While the source is loaded its file's rate is used, and a source without info or
    // file entry fails the request.
    double rate = record->header.desc.samplingRate;
    TrackChannel source;
    if (data.FindChanData(record->header.resampledChan.srcChanIndex) >= 0) {
        if (!FindTrackChannel(data, record->header.resampledChan.srcChanIndex, &source) || !source.file)
            return Fail(analysis, id);
        rate = source.file->samplingRate;
    }
    // The highest order is fixed by the record and not by the settings, so frame size, order
    // parameters and the outcome all take it from here.
    const float maxOrder = record->header.resampledChan.maxOrder;
    const std::uint32_t points = static_cast<std::uint32_t>(record->pointCount);
    analysis.NewCondition(id);
    analysis.SetResampledSource(id, ResampledSource{1, s.analysisChannel, s.analysisChannel, points,
                                                    record->y.get(), static_cast<float>(rate)});
    analysis.SetResampledPulses(id, PulseTimesSource{1, s.analysisChannel, points, record->x.get()});
    analysis.SetRotationScale(id, true, 60.0f);
    // The 0.0 seconds have no effect, because this family analyses the whole record and gets -1
    // for both ends of the range.
    analysis.SetStepParams(id, TrackStepParamsOf(s, TrackFamily::kConstantRatio, env.radius, 0.0,
                                                 env.analysisFramePos, env.rpmSmoothing));
    analysis.SetFftParams(id, TrackFftParamsOf(s, TrackFamily::kConstantRatio, maxOrder));
    analysis.SetOrderParams(id, TrackOrderParamsOf(s, TrackFamily::kConstantRatio, maxOrder));
    analysis.Calculate(id);

    const TrackSizing sizing = SizingOf(s, TrackFamily::kConstantRatio);
    TrackRequestOutcome out;
    out.requested = true;
    out.lineSpacing = 1.0 / sizing.orderResolution;
    // A highest order the engine refuses (not positive, or a frame past any transform) sizes
    // nothing here either.
    const double lines = sizing.orderResolution * static_cast<double>(maxOrder);
    if (lines > 0.0 && lines * 2.56 < 1e9) {
        out.orderLineCount = static_cast<std::int32_t>(lines) + 1;
        out.orderFrameSize = static_cast<std::int32_t>(lines * 2.56);
    }
    out.maxOrder = maxOrder;
    return out;
}

}  // namespace

TrackFamily TrackFamilyOf(TrackVariant variant) {
    switch (variant) {
        case TrackVariant::kConstantRatio:
            return TrackFamily::kConstantRatio;
        case TrackVariant::kFrequency:
            return TrackFamily::kFrequency;
        default:
            return TrackFamily::kConstantBandwidth;
    }
}

// Unit 0 is rpm, 1 is km/h and any other is revolutions per second. With a radius of 0.3 m, 100
// km/h is 0.02778 km per second over 0.001885 km per turn, or 14.74 turns per second, about 884
// rpm. The km/h case divides by the radius, so it must not be zero.
double TrackRotationToRpm(double value, int unit, double radius) {
    if (unit == 0) return value;
    if (unit == 1) return value * (1.0 / 3600.0) / (radius * kTwoPiPerThousand) * 60.0;
    return value * 60.0;
}

// The inverse of TrackRotationToRpm with the same units: 884 rpm at 0.3 m come back as about 100
// km/h. That case is rounded to float on the way, so a round trip is close but not exact.
double TrackRpmToRotation(float rpm, int unit, double radius) {
    if (unit == 0) return rpm;
    if (unit == 1) return static_cast<float>(rpm * kOneSixtieth * (radius * kTwoPiPerThousand) * 3600.0);
    return rpm * 0.016666666666666666;
}

// In metres, as the conversions above expect: 0.3 makes a circumference of about 1.885 m.
double TrackWheelRadius(CDataManager*) {
    return 0.3;
}

StepParams TrackStepParamsOf(const TrackGraphSettings& s, TrackFamily family, double radius, double seconds,
                             int analysisFramePos, int rpmSmoothing) {
    const bool whole = RowOf(family).wholeData;
    StepParams p;
    p.isSet = 1;
    // -1 at both ends marks a record analysed whole; the other families run from 0 to the
    // channel's length.
    p.timeFrom = whole ? -1.0 : 0.0;
    p.timeTo = whole ? -1.0 : seconds;
    // A range from 6000 down to 1000 gives mode 1; a rising one, or one with equal ends, gives 0.
    // The direction lives here alone, which is why the step is made positive below.
    p.stepMode = s.rangeStart > s.rangeEnd ? 1 : 0;
    p.reserved1 = 1;
    // Start, end and step leave here in rpm whatever unit the settings use, to be turned back by
    // TrackRpmToRotation when the result is converted.
    p.start = TrackRotationToRpm(s.rangeStart, s.rotationUnit, radius);
    p.end = TrackRotationToRpm(s.rangeEnd, s.rotationUnit, radius);
    p.step = TrackRotationToRpm(std::fabs(s.rangeStep), s.rotationUnit, radius);
    p.reserved2 = 0;
    p.reserved3 = 1.0f;
    p.stepSource = 1;
    p.stepAxis = 2;
    p.blockAlign = analysisFramePos == 1 ? 0 : 1;
    p.blockOffsetUnit = 1;
    p.blockOffset = 0.0;
    p.smoothRotation = rpmSmoothing != 0 ? 1 : 0;
    p.reserved4 = 1;
    p.resampledTiming = 3;
    return p;
}

FftParams TrackFftParamsOf(const TrackGraphSettings& s, TrackFamily family, float recordMaxOrder) {
    const FamilyRow& row = RowOf(family);
    FftParams f;
    f.isSet = 1;
    f.reserved = 0;
    const TrackSizing sizing = SizingOf(s, family);
    // A frame has 2.56 samples for each line: 400 lines make 1024. The constant ratio family gets
    // its line count as resolution x highest order. Putting 0.0 first in std::max turns a negative
    // product and a NaN alike into 0, which would otherwise go into an unsigned cast.
    f.frameSize =
        family == TrackFamily::kConstantRatio
            ? static_cast<std::uint32_t>(std::max(0.0, sizing.orderResolution * recordMaxOrder * 2.56))
            : static_cast<std::uint32_t>(sizing.fftLines * 2.56);
    f.overlap = 0.0f;
    f.windowKind = static_cast<std::uint32_t>(s.windowKind);
    // The setting is passed on for window kind 3 only, so a value left over from that kind doesn't
    // reach another window.
    f.windowParam1 = s.windowKind == 3 ? s.windowParam : 0.0f;
    f.windowParam2 = f.windowParam3 = 0.0f;
    // Weighting only makes sense for levels in dB.
    f.weighting = row.weightsInEngine && s.amplitudeType == 4 ? static_cast<std::uint32_t>(s.weighting) : 0u;
    f.lineMode = 0;
    return f;
}

OrderParams TrackOrderParamsOf(const TrackGraphSettings& s, TrackFamily family, float recordMaxOrder) {
    const bool ratio = family == TrackFamily::kConstantRatio;
    OrderParams o;
    o.orderAnalysis = 1;
    o.orderKind = ratio ? 1 : 0;
    o.orderResolution = static_cast<std::uint32_t>(SizingOf(s, family).orderResolution);
    // A record already has its highest order; the other family takes it from the settings.
    o.maxOrder = ratio ? recordMaxOrder : +s.maxOrder;
    // The width from the settings is held at 1 or more before the unsigned cast, so 0 or a
    // negative value can't come through as nothing or as a huge width. The braces make a copy, as
    // std::max takes its arguments by reference.
    o.orderWidth =
        ratio ? 3u : static_cast<std::uint32_t>(std::max<std::int32_t>(1, std::int32_t{s.orderPeakWidth}));
    o.reserved = 1;
    return o;
}

// The buffers belong to the caller because the condition points into them; they must stay alive
// and unchanged for as long as the analysis may read them. `requested` in the outcome tells
// whether a calculation was started.
TrackRequestOutcome RequestTrackingAnalysis(CDataManager& data, CAnalysisManager& analysis,
                                            std::int32_t graphId, const TrackGraphSettings& settings,
                                            TrackFamily family, const TrackRequestEnvironment& env,
                                            TrackRequestBuffers& buffers) {
    // km/h are turned into rpm through the wheel radius.
    if (settings.rotationUnit == 1 && !(env.radius > 0.0)) return Fail(analysis, graphId);
    if (family == TrackFamily::kConstantRatio)
        return RequestFromRecord(data, analysis, graphId, settings, env);
    ErrorInfo storeError;
    TrackRequestOutcome outcome =
        RequestFromChannels(data, analysis, graphId, settings, family, env, buffers, &storeError);
    // Handed over whether or not the request itself went through, so a failed save of the smoothed
    // channel is still reported when the analysis was dropped.
    outcome.storeError = std::move(storeError);
    return outcome;
}

// True means that data and info are both there; the file entry may still be null and has to be
// checked by callers that need the rate or signal type. The pointers belong to the data manager
// and hold only until its lists change.
bool FindTrackChannel(CDataManager& data, std::int32_t channelId, TrackChannel* out) {
    *out = {};
    const int index = data.FindChanData(channelId);
    ChanData* chan = index >= 0 ? data.GetChanData(index) : nullptr;
    if (!chan) return false;
    out->data = chan;
    out->info = chan->chanInfoIndex >= 0 ? data.GetChanInfo(chan->chanInfoIndex) : nullptr;
    out->file = data.GetDataChannel(chan->fileIndex, chan->dChanIndex);
    return out->info != nullptr;
}

// Gives null unless the record has at least one point, no more points than were stored, and both
// arrays, so callers can use x and y straight away.
ResampledData* FindTrackResampled(CDataManager& data, std::int32_t channelId) {
    const int index = data.FindResampledData(channelId);
    ResampledData* record = index >= 0 ? data.GetResampledData(index) : nullptr;
    // The arrays hold the stored count: a point count beyond it is never read.
    return record && record->pointCount > 0 && record->pointCount <= record->header.storedCount &&
                   record->x && record->y
               ? record
               : nullptr;
}

bool FindTrackRecordSource(CDataManager& data, const ResampledData& record, TrackSourceTexts* out) {
    const std::int32_t source = record.header.resampledChan.srcChanIndex;
    // Without its source channel a record describes itself. A source that is loaded but has no
    // info is a failure and doesn't fall back to the record.
    if (data.FindChanData(source) < 0) {
        const ResampledChanDesc& d = record.header.desc;
        // The fixed-size fields may be filled to the last byte without a terminator, so the length
        // is bounded by the field.
        out->name.assign(d.name, strnlen(d.name, sizeof d.name));
        out->unit.assign(d.unit, strnlen(d.unit, sizeof d.unit));
        out->decimals = record.header.desc.decimalPoint;
        return true;
    }
    TrackChannel c;
    if (!FindTrackChannel(data, source, &c)) return false;
    out->name = c.info->name;
    out->unit = c.info->unit;
    out->decimals = c.info->decimalPoint;
    return true;
}

// For a constant ratio record the reference is that of the channel it was made from. Selector 0
// takes the file's value, any other the channel info's. When false is returned, `ref` is left
// untouched.
bool GetTrackDbReference(CDataManager& data, const TrackGraphSettings& s, TrackFamily family, int selector,
                         double* ref) {
    std::int32_t channel = s.analysisChannel;
    if (family == TrackFamily::kConstantRatio) {
        const ResampledData* record = FindTrackResampled(data, s.analysisChannel);
        if (!record) return false;
        channel = record->header.resampledChan.srcChanIndex;
        // With the source gone the record's own value is used, and the selector plays no part.
        if (data.FindChanData(channel) < 0) {
            *ref = record->header.desc.dBadjust;
            return true;
        }
    }
    TrackChannel c;
    if (!FindTrackChannel(data, channel, &c)) return false;
    if (selector != 0)
        *ref = c.info->dBadjust;
    else if (c.file)
        *ref = c.file->dBadjust;
    else
        return false;
    return true;
}

namespace {

// Inlined into the row conversion, where the type is fixed and the switch folds away.
[[gnu::always_inline]] inline double AmplitudeOf(double p, int amplitudeType, double ref) {
    switch (amplitudeType) {
        case 1:
            return p > 0.0 ? std::sqrt(p) : 0.0;
        case 2:
            return p > 0.0 ? std::sqrt(p) / std::sqrt(2.0) : 0.0;
        case 3:
            return p > 0.0 ? 2.0 * std::sqrt(p) : 0.0;
        case 4:
            // Without power or without a usable reference the level is 0 dB, which keeps the
            // logarithm from returning minus infinity or NaN.
            return p > 0.0 && ref > 0.0 ? 10.0 * std::log10(p / ref) : 0.0;
        case 5:
            return p * 0.5;
        default:
            return p;
    }
}

}  // namespace

double TrackAmplitude(double p, int amplitudeType, double ref) {
    return AmplitudeOf(p, amplitudeType, ref);
}

// The weight in dB at f Hz, to be added to a level: 1 reads the A table, 2 the C table, and any
// other value weighs nothing.
double TrackWeighting(int weighting, double f) {
    if (weighting == 1) return InterpolateTable(AWeightingTable, f);
    if (weighting == 2) return InterpolateTable(CWeightingTable, f);
    return 0.0;
}

int TrackLevelWindow(const TrackGraphSettings& s, TrackFamily family) {
    return RowOf(family).usesWindowInLevel ? +s.windowKind : 0;
}

// Weights a row of powers in place and leaves it in powers, by way of dB. It acts only for
// constant ratio with amplitude in dB. With ref = 1, a power of 100 is 20 dB; a weight of -3 dB
// makes it 17 dB, about 50. Calling it twice weights twice.
void WeightTrackPowerRow(float* row, int lines, float rpm, const TrackGraphSettings& s, TrackFamily family,
                         double lineSpacing, double ref) {
    if (RowOf(family).weightingAxis != 1 || s.amplitudeType != 4 || (s.weighting != 1 && s.weighting != 2))
        return;
    for (int k = 0; k < lines; ++k) {
        const double level = row[k] > 0.0f && ref > 0.0 ? 10.0 * std::log10(row[k] / ref) : 0.0;
        const double f = k * lineSpacing * rpm * (1.0 / 60.0);
        row[k] = static_cast<float>(std::pow(10.0, (level + TrackWeighting(s.weighting, f)) / 10.0) * ref);
    }
}

// Status 0 is kept for each family, 3 only where the family's row allows shorter steps, and any
// other status drops the step.
bool TrackStatusKept(TrackFamily family, std::uint32_t status) {
    return status == 0 || (status == 3 && RowOf(family).keepsShortSteps);
}

namespace {

// One row's lines in amplitude type `Type` plus each line's weight.
template <int Type, class Weight>
void ConvertTrackRow(const float* power, float* lines, int n, double ref, Weight weight) {
    for (int j = 0; j < n; ++j) {
        double v = AmplitudeOf(power[j], Type, ref);
        // Passing nullptr as the weight removes this addition when the template is compiled. A
        // weight function is called once a line in rising order, which both the table walk and the
        // running sum below depend on.
        if constexpr (!std::is_same_v<Weight, std::nullptr_t>) v += weight(j);
        lines[j] = static_cast<float>(v);
    }
}

// Picks the amplitude type once a row, so the inner loop runs with the type as a constant. Type 0
// and unknown types copy the power as it is.
template <class Weight>
void ConvertTrackRow(int type, const float* power, float* lines, int n, double ref, Weight weight) {
    switch (type) {
        case 1:
            return ConvertTrackRow<1>(power, lines, n, ref, weight);
        case 2:
            return ConvertTrackRow<2>(power, lines, n, ref, weight);
        case 3:
            return ConvertTrackRow<3>(power, lines, n, ref, weight);
        case 4:
            return ConvertTrackRow<4>(power, lines, n, ref, weight);
        case 5:
            return ConvertTrackRow<5>(power, lines, n, ref, weight);
        default:
            return ConvertTrackRow<0>(power, lines, n, ref, weight);
    }
}

}  // namespace

// Runs in two passes: the first picks the steps to keep, the second converts their rows. `list`
// keeps no pointers into `result`, but each step's spectrum points into the list's own values.
// `ref` and `lineSpacing` must be those that belong to the request that made the result.
void ConvertTrackingResult(const TrackingResult& result, const TrackGraphSettings& s, TrackFamily family,
                           double ref, double radius, double lineSpacing, TrackStepList* list) {
    // The rows' storage is kept for the next conversion: every row is written in full below.
    std::vector<float> values;
    values.swap(list->values);
    list->Clear();
    // A result that isn't computed or lacks an array leaves the list empty rather than half
    // filled.
    if (!result.computed || !result.spectra || !result.stepValues || !result.stepStatus ||
        result.lineCount == 0)
        return;
    const FamilyRow& row = RowOf(family);
    const int L = static_cast<int>(result.lineCount);
    const TrackSizing sizing = SizingOf(s, family);
    // With fixed lines the row stops at fftLines + 1 even if the engine gives more: 400 lines and
    // a result of 513 make rows of 401. The smaller of the two is taken so that reading never runs
    // past a result's row.
    const int rowLength = row.fixedLineCount ? std::min(L, sizing.fftLines + 1) : L;
    for (std::uint32_t i = 0; i < result.stepCount; ++i) {
        const std::uint32_t status = result.stepStatus[i];
        // Steps without a positive rpm are left out, so the rows below can count on rpm > 0. The
        // list keeps each remaining step's index in the result, since row k and step i differ once
        // one has been skipped.
        if (result.stepValues[i] > 0.0f && TrackStatusKept(family, status))
            list->resultSteps.push_back(static_cast<std::int32_t>(i));
    }
    const std::size_t n = list->resultSteps.size();
    list->rowLength = rowLength;
    list->steps.resize(n);
    // One row more than the steps, left at zero.
    values.resize((n + 1) * static_cast<std::size_t>(rowLength));
    std::fill(values.end() - rowLength, values.end(), 0.0f);
    // The storage goes back before the rows are filled, because the steps' spectrum pointers are
    // taken from it. Resizing the values after that would leave them dangling.
    list->values.swap(values);
    // Weighting is an addition in dB, so it is ignored for the other amplitude types.
    const bool weighted = s.amplitudeType == 4 && (s.weighting == 1 || s.weighting == 2);
    const int window = row.usesWindowInLevel ? s.windowKind : 0;
    // Lines in Hz weigh the same in every step: the weighting is worked out once a line.
    // Their weighted overall level is the sum of the powers scaled by the lines' linear weights,
    // the same sum that raising each weighted line in dB back to a power gives.
    std::vector<double> lineWeights, linearWeights;
    if (weighted && row.weightingAxis == 2) {
        lineWeights.resize(static_cast<std::size_t>(rowLength));
        linearWeights.resize(static_cast<std::size_t>(rowLength));
        for (int j = 0; j < rowLength; ++j) {
            lineWeights[j] = TrackWeighting(s.weighting, j * lineSpacing);
            // The same weight as a factor on power: -10 dB becomes 0.1.
            linearWeights[j] = std::pow(10.0, 0.1 * lineWeights[j]);
        }
    }
    const double levelCorrection = FftPowerCorrection(window);
    // Taken once to save a division a line; 0 stands in for a reference that can't be divided by.
    const double perRef = ref > 0.0 ? 1.0 / ref : 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = static_cast<std::uint32_t>(list->resultSteps[k]);
        const float rpm = result.stepValues[i];
        TrackStep& step = list->steps[k];
        float* lines = list->values.data() + k * rowLength;
        step.value = static_cast<float>(TrackRpmToRotation(rpm, s.rotationUnit, radius));
        step.timeMs = result.stepTimes ? result.stepTimes[i] * 1000.0 : 0.0;
        // The engine's own count of filled lines, capped at the result's line count. The row is
        // still converted over its full length, so `lineCount` is what tells a reader where a
        // short step ends.
        const int valid =
            result.stepValidLines && !row.fixedLineCount
                ? static_cast<int>(std::min<std::uint32_t>(result.stepValidLines[i], result.lineCount))
                : rowLength;
        step.lineCount = valid;
        step.spectrum = lines;
        // Source rows lie L apart while the list's rows lie rowLength apart. With 513 and 401,
        // result step 2 starts at 1026 and list row 2 at 802.
        const float* power = result.spectra + static_cast<std::size_t>(i) * L;
        // A line without power stands at 0 dB in the weighted overall: a power of 1 times its weight.
        double weightedSum = 0.0;
        if (weighted && row.weightingAxis == 1) {
            // The lines' frequencies rise along the row: the table is walked once a row.
            const double* table = s.weighting == 1 ? AWeightingTable : CWeightingTable;
            // Remembers the table interval from one line to the next, so it has to start at 0 for
            // each row and relies on frequencies that never fall.
            int pair = 0;
            ConvertTrackRow(s.amplitudeType, power, lines, rowLength, ref, [&](int j) {
                return InterpolateTableFrom(table, static_cast<float>(j * lineSpacing * rpm * kOneSixtieth),
                                            &pair);
            });
        } else if (weighted && row.weightingAxis == 2) {
            // The weighted overall's sum is taken along in the same pass.
            ConvertTrackRow(s.amplitudeType, power, lines, rowLength, ref, [&](int j) {
                // power x perRef is the ratio to the reference, the same quantity whose logarithm
                // becomes the line's level.
                weightedSum += (power[j] > 0.0f ? power[j] * perRef : 1.0) * linearWeights[j];
                return lineWeights[j];
            });
        } else {
            ConvertTrackRow(s.amplitudeType, power, lines, rowLength, ref, nullptr);
        }
        // The engine's overall is used for unweighted amplitudes only. In weighted dB the overall
        // is worked out from the lines, so that it agrees with the curve shown.
        const double overall = result.stepOveralls ? result.stepOveralls[i] : 0.0;
        // The linear weights are filled only for the family whose lines are in Hz; the other two
        // take the overall from the finished dB lines.
        if (weighted && !linearWeights.empty() && ref > 0.0) {
            double sum = weightedSum;
            if (rowLength > 0) sum += (power[0] > 0.0f ? power[0] * perRef : 1.0) * linearWeights[0];
            const double p = levelCorrection * sum;
            step.overall = p > 0.0 ? static_cast<float>(10.0 * std::log10(p)) : 0.0f;
        } else if (weighted)
            step.overall =
                ref > 0.0 ? static_cast<float>(CalcOverallLevel(lines, rowLength, ref, window)) : 0.0f;
        else
            step.overall = static_cast<float>(TrackAmplitude(overall, s.amplitudeType, ref));
    }
}

void ConvertCurrentTrackingResult(int id, const TrackGraphSettings& s, TrackFamily family, double lineSpacing,
                                  TrackStepList* list, bool logRotation) {
    // Cleared before the checks, so a missing manager, result or dB reference leaves an empty list
    // and not the previous curve.
    list->Clear();
    CDataManager* data = GetGraphDataManager();
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    const int index = analysis ? analysis->FindResult(id) : -1;
    const GraphAppSettings& app = GetGraphAppSettings();
    double ref = 0.0;
    if (!data || index < 0 || !GetTrackDbReference(*data, s, family, app.dbAdjustSelector, &ref)) return;
    const TrackingResult& result = analysis->GetResult(index);
    // Needs both the caller's wish and the application setting, so conversions that merely redraw
    // can leave the log alone.
    if (logRotation && app.rpmSmoothingLog != 0) {
        const int condition = analysis->FindCondition(id);
        if (condition >= 0) LogTrackRotationCurve(analysis->GetCondition(condition), result, app.rpmLogEvery);
    }
    ConvertTrackingResult(result, s, family, ref, TrackWheelRadius(data), lineSpacing, list);
}

// Writes the rotation curve as "time,value" lines, and only when it was derived from pulses. At a
// curve rate of 100 and `every` = 10 the points 0, 10 and 20 are logged at 0, 0.1 and 0.2 s.
void LogTrackRotationCurve(const TrackingCondition& c, const TrackingResult& result, int every) {
    const bool pulses = c.rotationPulses.isSet || c.rotationBits.isSet || c.freqPulses.isSet ||
                        c.freqBits.isSet || c.freqPulseTimes.isSet || c.resampledPulses.isSet;
    // The times come from their own array or else from the rate, so at least one of them must be
    // usable before the loop divides by the rate.
    if (!pulses || !result.curveValues || (!result.curveTimes && !(result.curveRate > 0.0f))) return;
    // Held at 1 or more: a stride of 0 would never leave the loop.
    const std::uint64_t stride = static_cast<std::uint64_t>(std::max(1, every));
    for (std::uint64_t p = 0; p < result.curveCount; p += stride) {
        const double t = result.curveTimes ? result.curveTimes[p] : static_cast<double>(p) / result.curveRate;
        AppendLog("%g,%g\n", t, static_cast<double>(result.curveValues[p]));
    }
}

// Gathers the application settings a request depends on, so that the request code itself reads no
// global settings. Without a data manager the radius keeps its default.
TrackRequestEnvironment CurrentTrackRequestEnvironment(CDataManager* data) {
    const GraphAppSettings& app = GetGraphAppSettings();
    TrackRequestEnvironment env;
    env.dcCutFc = app.dcCutFc;
    env.dcCutOrder = app.dcCutOrder;
    env.analysisFramePos = app.analysisFramePos;
    env.smoothingWidth = app.trackRevoMap;
    env.smoothingChannel = app.trackRevoVch;
    env.rpmSmoothing = app.rpmSmoothing;
    if (data) env.radius = TrackWheelRadius(data);
    return env;
}
