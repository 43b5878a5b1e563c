/*
 * Supplies what a long strip print of a tracking graph needs: axes, pen, traces, mark texts and a
 * header block describing the analysis. The two entry points at the end build the job for the
 * source's family on the stack and pass it on with a setter, which loads record, steps and scales
 * into it. Trace and text methods read what that setter stored, so it has to run before they give
 * useful results. The job keeps plain pointers to the settings and steps, which must stay alive
 * until printing ends. The families differ in their header block, and the frequency one also in
 * its X marks.
 */
#include "graph/tracking/tracking_print_job.h"

#include <cmath>

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "graph/core/division_lists.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/number_format.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"

namespace {

// Scale and limits come from the record's axis, but the divisions are passed in, so that the
// checked values are used and not the record's own.
StripAxis StripAxisOf(const TrackAxis& a, double division, int divisions) {
    return StripAxis{a.scale, a.minimum, a.maximum, division, divisions};
}

// The lookups every analysis block makes before its first line: the analysed and the rotation
// channel, each loaded with its channel record.
bool FindChannels(CDataManager& data, const TrackGraphSettings& s, TrackChannel* analysis,
                  TrackChannel* rotation) {
    // The rotation channel is looked up only if the analysis channel was found. After false one or
    // both outputs may be unfilled, so callers must return without reading them.
    return FindTrackChannel(data, s.analysisChannel, analysis) &&
           FindTrackChannel(data, s.rotationSource.channel, rotation);
}

}  // namespace

void CTrackingPrintJob::SetPrintParameters(const TrackGraphSettings* settings, double lineStep, int stepCount,
                                           const TrackStep* steps, double xScale, double yScale,
                                           double zScale) {
    settings_ = settings;
    // A null step list forces the count to 0, so GetTrace refuses every index and never reads
    // through the null pointer.
    stepCount_ = steps ? stepCount : 0;
    steps_ = steps;
    StripParameters p;
    if (settings) {
        // The divisions as the graphs may use them: a damaged record cannot divide by zero.
        TrackSizing sizing;
        ReadTrackSizing(*settings, variant_, &sizing);
        p.x = StripAxisOf(settings->xAxis, sizing.xPerDivision, sizing.xDivisions);
        p.y = StripAxisOf(settings->yAxis, sizing.yPerDivision, sizing.yDivisions);
        p.z = StripAxisOf(settings->zAxis, sizing.zPerDivision, sizing.zDivisions);
        p.penColour = settings->plotLine.color;
        p.penStyle = settings->plotLine.lineStyle;
        p.penWidth = settings->plotLine.lineWidth;
        p.singleColour = settings->colour3dOff;
    }
    // Also reached without settings: the strip then gets default parameters instead of keeping
    // those of an earlier call.
    SetStrip(p, lineStep, xScale, yScale, zScale);
}

// On false the output is left untouched. The value test is written as a negated comparison, so a
// NaN is skipped along with zero and negative values. The trace takes the step's spectrum as it
// stands, so the steps must outlive its use.
bool CTrackingPrintJob::GetTrace(int index, StripTrace* out) const {
    if (index < 0 || index >= stepCount_) return false;
    const TrackStep& step = steps_[index];
    // A step without a rotation value is never drawn.
    if (!(step.value > 0.0f)) return false;
    *out = StripTrace{step.value, step.lineCount, step.spectrum};
    return true;
}

// The start of the axis, not its smaller end: an axis from 6000 down to 1000 has its origin at
// 6000.
double CTrackingPrintJob::ZOrigin() const {
    return Strip().z.minimum;
}

// Unsigned, so 6000 to 1000 and 1000 to 6000 both give 5000.
double CTrackingPrintJob::StripZLength() const {
    return std::fabs(Strip().z.maximum - Strip().z.minimum);
}

// Counts d divisions from the origin towards the other end. With 5 divisions between 1000 and 6000
// the step is 1000, so d = 2 gives 3000 on a rising axis and 4000 on a falling one. The division
// count must not be 0; SetPrintParameters takes it from ReadTrackSizing for that reason.
std::string CTrackingPrintJob::ZMarkText(int d) const {
    const StripAxis& z = Strip().z;
    const double step = std::fabs(z.maximum - z.minimum) / z.divisions;
    return FormatText("%.0f", z.minimum > z.maximum ? z.minimum - d * step : z.minimum + d * step);
}

// Falls back to unit 0 when no settings are loaded.
std::string CTrackingPrintJob::ZUnitText() const {
    return RotationUnitText(settings_ ? settings_->rotationUnit : 0);
}

// Prints no decimals: 12 gives "12ord", and 2.4 would show as "2ord".
std::string CTrackingPrintJob::XMarkText(double value) const {
    return FormatText("%.0f%s", value, "ord");
}

// The unit follows the end and the step but not the start: 1000, 6000 and 50 give "1000～6000", the
// unit, then "⊿50" and the unit again. %g keeps six significant digits.
std::string CTrackingPrintJob::RangeText() const {
    if (!settings_) return {};
    const char* unit = RotationUnitText(settings_->rotationUnit);
    return FormatText("%g%s%g%s %s%g%s", settings_->rangeStart, "～", settings_->rangeEnd, unit, "⊿",
                      settings_->rangeStep, unit);
}

// The id is formatted into a local buffer and copied into a string before the name is joined to
// it. The name must not be null.
std::string CTrackingPrintJob::ChannelLine(int channelId, const char* name, bool ac) {
    char id[32] = {};
    return StripChannelText(std::string(FormatChannelName(id, channelId)) + " " + name, ac, 27);
}

std::string CFreqTrackingPrintJob::XMarkText(double value) const {
    char text[64] = {};
    return FormatFrequencyText(text, value, 1, 1);
}

// The lines are chained with &&, so the first one that returns false ends the block, and their
// order here is the printed order. A missing channel leaves the whole block out.
void CCbTrackingPrintJob::DrawAnalysisBlock(CStripHeader& h, CDataManager& data) {
    const TrackGraphSettings* s = Settings();
    TrackChannel analysis, rotation;
    if (!s || !FindChannels(data, *s, &analysis, &rotation)) return;
    h.Line("解析ﾁｬﾈﾙ", ChannelLine(s->analysisChannel, analysis.info->name, s->dcIncluded == 0)) &&
        h.Line("回転ﾁｬﾈﾙ", ChannelLine(s->rotationSource.channel, rotation.info->name, false)) &&
        h.Line("", analysis.info->unit) && h.Blank() &&
        h.Line("最大解析次数", FormatText("%g", s->maxOrder), 12) &&
        h.Line("次数分解能", FormatText("1/%d", s->orderResolution)) && h.Blank() &&
        h.Line("FFT分解能", FormatText("1/%d", s->fftLines), 12) &&
        h.Line("窓関数", FftWindowName(s->windowKind)) &&
        h.Line("Y軸単位", StripAmplitudeUnit(s->amplitudeType, s->weighting)) && h.Blank() &&
        h.Line("解析範囲", RangeText());
}

// Differs from the other families in its source: channel texts, maximum order and rotation channel
// come from the resampled record, while order resolution, window, unit and range still come from
// the settings.
void CCrTrackingPrintJob::DrawAnalysisBlock(CStripHeader& h, CDataManager& data) {
    const TrackGraphSettings* s = Settings();
    // Null settings also give a null record, so the one test below covers every later use of s.
    const ResampledData* record = s ? FindTrackResampled(data, s->analysisChannel) : nullptr;
    if (!record) return;
    const ResampledChanInfo& entry = record->header.resampledChan;
    // The source channel's own texts while it is loaded, else the record's.
    std::string name = record->header.desc.name, unit = record->header.desc.unit;
    // The record's texts serve only when the source channel is not loaded. If it is loaded but its
    // lookup fails, nothing is printed.
    if (data.FindChanData(entry.srcChanIndex) >= 0) {
        TrackChannel source;
        if (!FindTrackChannel(data, entry.srcChanIndex, &source)) return;
        name = source.info->name;
        unit = source.info->unit;
    }
    TrackChannel rotation;
    if (!FindTrackChannel(data, record->header.pulse.pulseChannel, &rotation)) return;
    h.Line("解析ﾁｬﾈﾙ", ChannelLine(s->analysisChannel, name.c_str(), entry.acFlag == 0)) &&
        h.Line("回転ﾁｬﾈﾙ", ChannelLine(record->header.pulse.pulseChannel, rotation.info->name, false)) &&
        h.Line("", unit) && h.Blank() && h.Line("最大解析次数", FormatText("%g", entry.maxOrder), 12) &&
        h.Line("次数分解能", FormatText("1/%d", s->orderResolution)) && h.Blank() &&
        h.Line("窓関数", FftWindowName(s->windowKind)) &&
        h.Line("Y軸単位", StripAmplitudeUnit(s->amplitudeType, s->weighting)) && h.Blank() &&
        h.Line("解析範囲", RangeText());
}

// Prints the sampling rate under the unit and has no order lines, unlike the two blocks above.
void CFreqTrackingPrintJob::DrawAnalysisBlock(CStripHeader& h, CDataManager& data) {
    const TrackGraphSettings* s = Settings();
    TrackChannel analysis, rotation;
    if (!s || !FindChannels(data, *s, &analysis, &rotation)) return;
    // Without the data file's channel record the sampling line stays empty.
    char rate[64] = {};
    if (analysis.file) FormatFrequencyText(rate, analysis.file->samplingRate, 1, 1);
    h.Line("解析ﾁｬﾈﾙ", ChannelLine(s->analysisChannel, analysis.info->name, s->dcIncluded == 0)) &&
        h.Line("回転ﾁｬﾈﾙ", ChannelLine(s->rotationSource.channel, rotation.info->name, false)) &&
        h.Line("", analysis.info->unit) && h.Line("", rate) && h.Blank() &&
        h.Line("FFT分解能", FormatText("1/%d", s->fftLines), 12) &&
        h.Line("窓関数", FftWindowName(s->windowKind)) &&
        h.Line("Y軸単位", StripAmplitudeUnit(s->amplitudeType, s->weighting)) && h.Blank() &&
        h.Line("解析範囲", RangeText());
}

namespace {

struct FamilyPrint {
    int viewType;
    const char* docName;
};

// The default covers constant bandwidth and any value not named. WithJob has to choose the job by
// the same cases, or the view type and title would not match the job that prints.
FamilyPrint FamilyPrintOf(TrackFamily family) {
    switch (family) {
        case TrackFamily::kConstantRatio:
            return {kViewCrTrack3D, "定比T 長尺紙印刷"};
        case TrackFamily::kFrequency:
            return {kViewFreqTrack3D, "周波数T 長尺紙印刷"};
        default:
            return {kViewCbTrack3D, "定幅T 長尺紙印刷"};
    }
}

// The family's job with the view's parameters at the scales given.
template <class Run>
void WithJob(const TrackingStripSource& source, Run run) {
    // Shared by all families: names the job, then hands it to run with a setter that takes only
    // the three scales. The setter may be called repeatedly, each call reloading the parameters,
    // but it refers to locals of this call and must not be kept after run returns.
    auto go = [&](CTrackingPrintJob& job) {
        const TrackStepList* list = source.steps;
        // A missing list and an empty one both end as count 0 with a null pointer.
        const int count = list ? list->Count() : 0;
        const TrackStep* steps = count > 0 ? list->steps.data() : nullptr;
        job.SetViewName(source.viewName ? source.viewName : "");
        run(job, [&](double x, double y, double z) {
            job.SetPrintParameters(source.settings, source.lineStep, count, steps, x, y, z);
        });
    };
    switch (source.family) {
        // Each job lives only inside its case, so run has to finish printing before it returns.
        case TrackFamily::kConstantRatio: {
            CCrTrackingPrintJob job;
            go(job);
            break;
        }
        case TrackFamily::kFrequency: {
            CFreqTrackingPrintJob job;
            go(job);
            break;
        }
        default: {
            CCbTrackingPrintJob job;
            go(job);
            break;
        }
    }
}

}  // namespace

PrintOutcome RunTrackingLongPaperPrint(const TrackingStripSource& source) {
    const FamilyPrint print = FamilyPrintOf(source.family);
    // Only a starting value: every family runs the lambda once, and it stores the real outcome.
    PrintOutcome outcome = PrintOutcome::kCancelled;
    WithJob(source, [&](CTrackingPrintJob& job, const StripScalesSetter& set) {
        outcome = RunStripLongPaperPrint(job, print.viewType, print.docName, set);
    });
    return outcome;
}

// Takes the scales from the caller and reports through the error record, where the function above
// returns an outcome.
void PrintTrackingLongPaper(const TrackingStripSource& source, const double* scales,
                            GraphErrorRecord* error) {
    WithJob(source, [&](CTrackingPrintJob& job, const StripScalesSetter& set) {
        PrintStripLongPaper(job, FamilyPrintOf(source.family).docName, scales, set, error);
    });
}
