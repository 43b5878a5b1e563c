// The order-spectrum panes' text files: the pick-up list of the highest peaks and the whole
// spectrum as CSV, their default name, and the analysis-result file of batch averaging with
// the combination of every such file of the data folder. Every file appears only when complete.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/files/data_file_header.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/peak_search.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/averaging_mode_names.h"
#include "graph/core/busy_guard.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/tracking/track_order_graph.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

namespace {

// Sizes the line array in WriteCsv and is also the limit handed to FindPeaks, so the two cannot
// drift apart.
constexpr int kMaxPeaks = 8;

std::string DataFileTitle(CDataManager* dm) {
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    return SplitPath(name).name;
}

std::string ValueText(double value) {
    return CsvValueText(value, GetGraphAppSettings().csvDecimalPoint);
}

}  // namespace

// Checks before a CSV is opened that the channels its header names can be found; on failure error_
// holds the code and the channel. Without a data manager the analysis channel is the one reported.
bool CTrackOrderGraph::CheckCsvChannels(bool spectrum) {
    CDataManager* data = GetGraphDataManager();
    int failed = settings_.analysisChannel;
    bool ok = false;
    if (data) {
        TrackChannel c;
        if (!IsRatio()) {
            ok = FindTrackChannel(*data, settings_.analysisChannel, &c);
            // The analysis channel is looked up first. Only when it is found can the rotation
            // channel be the missing one, and failed is then changed so that the message names the
            // right channel.
            if (ok && !FindTrackChannel(*data, settings_.rotationSource.channel, &c)) {
                failed = settings_.rotationSource.channel;
                ok = false;
            }
        } else if (const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel)) {
            // The ratio pane works from a resampled record, so its pulse channel is checked in
            // place of the rotation source in the settings.
            TrackChannelTexts texts;
            ok = texts_.AnalysisTexts(&texts);
            if (ok && !FindTrackChannel(*data, record->header.pulse.pulseChannel, &c)) {
                failed = record->header.pulse.pulseChannel;
                ok = false;
            }
        }
    }
    if (ok) return true;
    error_.code = spectrum ? kErrorMatrixBadChannel : kErrorBadSelectedChannel;
    error_.text = FormatText("%s:%s", "ﾁｬﾈﾙ", FormatChannelName(failed).c_str());
    return false;
}

// Uses the data manager without a null test. WriteCsv calls it only after CheckCsvChannels has
// returned true, which cannot happen without a manager.
std::string CTrackOrderGraph::CsvConditions(const TrackChannelTexts& channel) {
    CDataManager* data = GetGraphDataManager();
    // The record is non-null only in the ratio pane. There the AC mark and the highest order come
    // from the record, as they were fixed when it was resampled; the other panes take them from
    // the settings.
    const ResampledData* record = IsRatio() ? FindTrackResampled(*data, settings_.analysisChannel) : nullptr;
    const bool acOnly = record ? record->header.resampledChan.acFlag == 0 : settings_.dcIncluded == 0;
    std::string label, name;
    texts_.RotationChannelTexts(&label, &name);
    const char* unit = RotationUnitText(settings_.rotationUnit);
    std::string text = FormatText("%s,%s,%s", "解析ﾁｬﾈﾙ", channel.idName.c_str(), channel.name.c_str());
    if (acOnly) text += ",AC";
    text += "\n";
    text += FormatText("%s,%s,%s\n", "回転ﾁｬﾈﾙ", label.c_str(), name.c_str());
    text += FormatText("%s,%s\n", "単位", channel.unit.c_str());
    if (IsFrequency()) {
        // Without the channel's file record the rate is left out, its comma kept.
        TrackChannel c;
        const bool rate = FindTrackChannel(*data, settings_.analysisChannel, &c) && c.file;
        text += rate ? FormatText("%s,%g\n", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", c.file->samplingRate)
                     : std::string("ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),\n");
        text += "\n";
    } else {
        text += "\n";
        text += FormatText("%s,%g\n", "最大解析次数",
                           record ? +record->header.resampledChan.maxOrder : +settings_.maxOrder);
        text += FormatText("%s,%d\n", "次数分解能", +settings_.orderResolution);
    }
    text += FormatText("%s(%s),%g,<->,%g,%g\n", "解析範囲", unit, +settings_.rangeStart, +settings_.rangeEnd,
                       +settings_.rangeStep);
    text += "\n";
    if (!IsRatio()) text += FormatText("%s,%d\n", "FFT分解能", +settings_.fftLines);
    text += CsvWindowLine(settings_.windowKind, settings_.windowParam);
    text += "Y軸単位," + AmplitudeTypeText() + "\n";
    // Single-step mode gives an empty name, and an empty name is written as OFF, so the field is
    // filled in either way.
    const char* mode = StepMode() ? "" : AveragingModeName(settings_.averaging.type);
    text += std::string("ｱﾍﾞﾚｰｼﾞﾝｸﾞ,") + (*mode ? mode : "OFF") + "\n";
    if (displayOptions_.averagingOff == 0) text += FormatText("%s,%d\n", "ｱﾍﾞﾚｰｼﾞ回数", AveragedCount());
    text += "\n";
    // Puts the selection in the analysis range's direction, as DrawReadouts does, so the file and
    // the pane show the two ends in the same order.
    double a = settings_.rangeSelStart, b = settings_.rangeSelEnd;
    // In the analysis range's direction.
    if ((settings_.rangeStart < settings_.rangeEnd) != (a < b) && a != b) std::swap(a, b);
    text += FormatText("%s(%s),%g,<->,%g\n", "範囲", unit, a, b);
    const int step = ShownStep();
    // Without a shown step the line is still written with an empty last field, which keeps the
    // number of header lines the same.
    text += step >= 0 ? FormatText("%s(%s),%g\n", "位置", unit, static_cast<double>(steps_.steps[step].value))
                      : FormatText("%s(%s),\n", "位置", unit);
    text += "\n";
    return text;
}

// Returns 0 on success and -1 on failure, with error_ filled in. The channels are checked before
// the file is opened, so a missing channel leaves nothing on disk.
int CTrackOrderGraph::WriteCsv(const char* path, bool spectrum) {
    if (!CheckCsvChannels(spectrum)) return -1;
    TrackChannelTexts channel;
    texts_.AnalysisTexts(&channel);
    const int failure = spectrum ? kErrorMatrixCsvWrite : kErrorCsvWrite;
    CRecordStream stream;
    plat::File* file = stream.Open(path ? path : "", "wt");
    if (!file) {
        error_.code = failure;
        error_.text = path ? path : "";
        return -1;
    }
    WriteGraphCsvFileInfo(file);
    std::string text = CsvConditions(channel);
    const std::string unit = settings_.amplitudeType == 4 ? "dB" : channel.unit;
    int count = 0;
    const float* values = DrawnSpectrum(&count);
    const double spacing = request_.lineSpacing;
    if (!spectrum) {
        text += IsFrequency() ? "No,周波数(Hz),ﾃﾞｰﾀ,単位\n" : "No,次数,ﾃﾞｰﾀ,単位\n";
        int lines[kMaxPeaks] = {};
        const int found = values && count > 0 ? FindPeaks(lines, kMaxPeaks,
                                                          GetGraphAppSettings().peakDetectCoef, values, count)
                                              : 0;
        for (int i = 0; i < found; ++i)
            text += FormatText("%d,%g,", i + 1, lines[i] * spacing) + ValueText(values[lines[i]]) + "," +
                    unit + "\n";
    } else {
        text += IsFrequency() ? "周波数(Hz),ﾃﾞｰﾀ,単位\n" : "次数,ﾃﾞｰﾀ,単位\n";
        // The step also decides where the OA row comes from: the step's own overall in single-step
        // mode, shownOverall_ otherwise. Outside the ratio and frequency panes the range's overall
        // is bracketed, as in the pane's read-out.
        const int step = ShownStep();
        // Single steps without a step end after the header; the range spectrum always has its OA.
        if (!StepMode() || step >= 0) {
            // Appended in place: a spectrum holds up to 12801 lines.
            const int digits = GetGraphAppSettings().csvDecimalPoint;
            // Reserves about 28 characters plus the unit for each line, so that the string rarely
            // has to grow. For 12801 lines and a two-byte unit that is 384030 bytes.
            if (values && count > 0)
                text.reserve(text.size() + static_cast<std::size_t>(count) * (28 + unit.size()));
            for (int k = 0; values && k < count; ++k) {
                // AppendCsvValue puts a comma in front of the value, so the place is remembered
                // and that one character removed once the position has been added.
                const std::size_t start = text.size();
                AppendCsvValue(text, k * spacing, -1);
                text.erase(start, 1);  // the line's first field has no comma before it
                AppendCsvValue(text, values[k], digits);
                text += ',';
                text += unit;
                text += '\n';
            }
            if (StepMode())
                text += "OA," + ValueText(steps_.steps[step].overall) + "," + unit + "\n";
            else if (IsRatio() || IsFrequency())
                text += "OA," + ValueText(shownOverall_) + "," + unit + "\n";
            else
                text += "OA,(" + ValueText(shownOverall_) + ")," + unit + "\n";
        }
    }
    // A failed write is passed to the stream before Close, so the single test of Close below
    // covers write and closing errors alike.
    if (!file->WriteText(text)) stream.MarkFailed();
    if (!stream.Close()) {
        error_.code = failure;
        error_.text = path ? path : "";
        return -1;
    }
    return 0;
}

int CTrackOrderGraph::WritePickupCsv(const char* path) {
    return WriteCsv(path, false);
}

int CTrackOrderGraph::WriteSpectrumCsv(const char* path) {
    return WriteCsv(path, true);
}

// Joins the optional pick-up mark, the pane's kind and the channel, each with a leading dot. In
// the ratio pane the channel is the source channel of the resampled record, and that part is left
// out when there is no record.
std::string CTrackOrderGraph::BuildCsvFileName(int code) {
    std::string middle = IsStatisticsNotice(code) ? ".Pickup" : "";
    middle += std::string(".") + KindText();
    if (!IsRatio()) {
        middle += "." + FormatChannelName(settings_.analysisChannel);
    } else if (CDataManager* data = GetGraphDataManager()) {
        if (const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel))
            middle += "." + FormatChannelName(record->header.resampledChan.srcChanIndex);
    }
    return GraphCsvFileName(middle, ExportFileExtension(code));
}

int CTrackOrderGraph::WriteBatchAnalysisFile() {
    CDataManager* dm = GetGraphDataManager();
    char path[MAX_PATH] = {};
    JoinPathExt(path, AnalysisFolder(dm), DataFileTitle(dm) + "_Analysis", ".CSV");
    // Has to come first: the result, the steps and the range spectrum read below are those this
    // calculation leaves behind.
    Recalculate();
    std::vector<float> values;
    if (StepMode()) {
        CAnalysisManager* analysis = GetGraphAnalysisManager();
        const int index = analysis ? analysis->FindResult(GetId()) : -1;
        const int step = FindStepByValue(settings_.rangeSelStart);
        // resultSteps turns the pane's step index into the row of the analysis result. If no
        // result or step matches, values stays empty and is passed on with a length of 0.
        if (index >= 0 && step >= 0 && step < static_cast<int>(steps_.resultSteps.size())) {
            const TrackingResult& r = analysis->GetResult(index);
            const std::uint32_t i = static_cast<std::uint32_t>(steps_.resultSteps[step]);
            const std::size_t stride = r.lineCount;
            const int L = ResultRowLines(static_cast<int>(r.lineCount));
            // Rows lie a full lineCount apart although only the first L lines are copied. With
            // 1000 lines to a row, row 3 starts at element 3000; stepping by L instead would read
            // from the wrong row.
            values.assign(r.spectra + i * stride, r.spectra + i * stride + L);
            // The weighting works on the copy in values, so the stored result stays as it was and
            // a second call does not weight it twice.
            if (IsRatio()) WeightPowerRow(values.data(), L, r.stepValues[i]);
        }
    } else {
        BuildRangeSpectrum(settings_.averaging.type);
        values = averaged_;
    }
    if (const int written = WriteAnalysisResultFile(path, values.data(), static_cast<int>(values.size()));
        written != 0) {
        SetAnalysisResultError(error_, written, path);
        return -1;
    }
    return 0;
}

void CTrackOrderGraph::CombineBatchResults(int type) {
    // Shares the flag with DrawCurve, so the curve is not drawn while averaged_ is emptied and
    // refilled. If the flag is already held, the earlier average is left untouched.
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    averaged_.clear();
    // Cleared before the early returns: a count of 0 is what makes DrawReadouts show a dash for
    // the range's overall.
    averagedCount_ = 0;
    // Nothing combined shows no overall, never an earlier one.
    averagedOverall_ = 0.0;
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    const int index = analysis ? analysis->FindResult(GetId()) : -1;
    if (index < 0) return;
    // The expected line count comes from this pane's own analysis result, so without one there is
    // nothing to combine by and the method has already returned.
    const int n = ResultRowLines(static_cast<int>(analysis->GetResult(index).lineCount));
    averagedCount_ = CombineAnalysisResultFiles(GetGraphDataManager(), n, type, &averaged_);
    if (averagedCount_ == 0) {
        averaged_.clear();
        return;
    }
    // Needs the combined spectrum and n lines of it, so it comes after the empty case has
    // returned. The window kind is passed for the ratio and frequency panes, and 0 for the others.
    averagedOverall_ =
        OverallPower(IsRatio() || IsFrequency() ? settings_.windowKind : 0, n, averaged_.data());
}
