/*
 * Turns the view's settings and spectrum frames into a strip print job. SetPrintParameters keeps
 * both pointers and hands the axes, the pen and the scales to the strip base class, which asks for
 * traces, marks and header texts through the overrides. The two entry functions at the end build
 * an Fft3DJob on the stack and pass its job together with a setter that loads the same parameters
 * at whatever scales it is called with.
 */
#include "graph/spectrum/fft3d_print_job.h"

#include "data/util/channel_id.h"
#include "data/util/date_text.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"

namespace {

StripAxis StripAxisOf(const SpectrumAxis& a) {
    return StripAxis{a.scale, a.position, a.end, a.perDiv, a.divisions};
}

std::string Fitted(std::string text, int bytes) {
    FitToWidth(text, bytes);
    return text;
}

}  // namespace

void CFft3DPrintJob::SetPrintParameters(const SpectrumGraphSettings* settings, double lineStep,
                                        int frameCount, const SpectrumFrame* frames, double xScale,
                                        double yScale, double zScale) {
    settings_ = settings;
    // A null frame pointer forces the count to 0, so the index check in GetTrace is enough to keep
    // frames_ from being read.
    frameCount_ = frames ? frameCount : 0;
    frames_ = frames;
    StripParameters p;
    // Without settings the strip still gets a parameter set, the default one; the title then stays
    // plain and the analysis block is left out.
    if (settings) {
        p.x = StripAxisOf(settings->freqAxis);
        p.y = StripAxisOf(settings->ampAxis);
        p.z = StripAxisOf(settings->timeAxis);
        p.penColour = settings->plotLine.colour;
        p.penStyle = settings->plotLine.style;
        p.penWidth = settings->plotLine.width;
        p.singleColour = settings->colour3dOff;
    }
    SetStrip(p, lineStep, xScale, yScale, zScale);
}

bool CFft3DPrintJob::GetTrace(int index, StripTrace* out) const {
    if (index < 0 || index >= frameCount_) return false;
    const SpectrumFrame& frame = frames_[index];
    *out = StripTrace{frame.time, frame.count, frame.values};
    return true;
}

double CFft3DPrintJob::StripZLength() const {
    CDataManager* data = GetGraphDataManager();
    return data ? data->GetDataLength() : 0.0;
}

std::string CFft3DPrintJob::ZMarkText(int d) const {
    // Mark d lies d divisions from the data's start, since ZOrigin is 0: with a division of 500
    // ms, mark 3 is 1500 ms. The division goes into the scaling too, and ZUnitText picks its unit
    // from the same division, so number and unit belong together.
    const double div = Strip().z.division;
    return FormatText("%.0f", ScaleMsecForDisplay(d * div, div));
}

std::string CFft3DPrintJob::ZUnitText() const {
    char unit[32] = {};
    return GetTimeUnitText(unit, Strip().z.division);
}

std::string CFft3DPrintJob::XMarkText(double value) const {
    char text[64] = {};
    return FormatFrequencyTextByRef(text, value, Strip().x.division, 1, 1);
}

std::string CFft3DPrintJob::HeaderTitle() const {
    std::string title = CStripPrintJob::HeaderTitle();
    if (settings_ && settings_->analysis.density == 1) title += "(PSD";
    return title;
}

void CFft3DPrintJob::DrawAnalysisBlock(CStripHeader& h, CDataManager& data) {
    if (!settings_) return;
    const SpectrumAnalysisRecord& a = settings_->analysis;
    // The channel leads to its data entry and from there to its information record; if a link is
    // missing, nothing of the block is drawn.
    const int index = data.FindChanData(a.channel);
    ChanData* chan = index >= 0 ? data.GetChanData(index) : nullptr;
    ChanInfo* info = chan && chan->chanInfoIndex >= 0 ? data.GetChanInfo(chan->chanInfoIndex) : nullptr;
    if (!info) return;
    DataChannel* file = data.GetDataChannel(chan->fileIndex, chan->dChanIndex);
    // Without the data file's channel record the sampling line stays empty.
    char rate[64] = {};
    if (file) FormatFrequencyText(rate, file->samplingRate, 1, 1);
    char id[32] = {};
    const int x6 = 6 * CharWidth();
    h.Put(0, FormatChannelName(id, a.channel));
    h.Put(x6, StripChannelText(info->name, settings_->acOff == 0, 32));
    // A false Next ends the block at once, so what follows is never put on a line that was not
    // granted.
    if (!h.Next()) return;
    h.Put(x6, Fitted(info->unit, 32));
    if (!h.Next()) return;
    h.Put(x6, Fitted(rate, 32));
    // The chain stops at the first call that returns false, so the lines after it are left out.
    // With 800 lines the resolution reads 1/800.
    h.Next() && h.Blank() && h.Line("分解能", FormatText("1/%d", a.lines), 10, 11) &&
        h.Line("窓関数", FftWindowName(a.window), 10, 11) &&
        h.Line("単位", StripAmplitudeUnit(a.unit, a.weighting), 10, 11) &&
        h.Line("ｵｰﾊﾞｰﾗｯﾌﾟ", FormatText("%d%%", a.overlap), 10, 11);
}

namespace {

// The job and its parameters from the view at any scales.
struct Fft3DJob {
    explicit Fft3DJob(const Fft3DStripSource& source) {
        const int count = source.frames ? static_cast<int>(source.frames->size()) : 0;
        const SpectrumFrame* frames = count > 0 ? source.frames->data() : nullptr;
        job.SetViewName(source.viewName ? source.viewName : "");
        // The setter holds the address of this object, so an Fft3DJob must not be copied or moved
        // once built. The source is captured by value, but the settings and frames it points to
        // must outlive the setter.
        set = [this, source, count, frames](double x, double y, double z) {
            job.SetPrintParameters(source.settings, source.lineStep, count, frames, x, y, z);
        };
    }
    CFft3DPrintJob job;
    StripScalesSetter set;
};

}  // namespace

PrintOutcome RunFft3DLongPaperPrint(const Fft3DStripSource& source) {
    Fft3DJob print(source);
    return RunStripLongPaperPrint(print.job, kViewFft3D, kFft3DLongPrintDocName, print.set);
}

void PrintFft3DLongPaper(const Fft3DStripSource& source, const double* scales, GraphErrorRecord* error) {
    Fft3DJob print(source);
    PrintStripLongPaper(print.job, kFft3DLongPrintDocName, scales, print.set, error);
}
