/*
 * Writes tracking results to files: a list of the strongest peaks and a full table as CSV text,
 * and a single spectrum as an analysis result file. Both CSV writers settle the range, look up the
 * channels and open the file, then build the whole text in memory and hand it to Finish to write
 * and close. They use the steps the graph already holds, while the batch result recalculates
 * first. Failures leave a code and text in the graph's error record and return -1.
 */
#include "graph/tracking/track3d_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "data/util/path.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/peak_search.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/busy_guard.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/tracking/track3d_graph.h"
#include "manager/data_manager.h"

namespace {

std::string ChannelLabel(int id) {
    char text[32] = {};
    return FormatChannelName(text, id);
}

// One peak found in one step; the candidates of all chosen steps are gathered before they are
// ranked.
struct PickupRow {
    double rotation;
    double order;
    float level;
};

}  // namespace

// A channel number of 0 or more goes into the name; a negative one gives a name from the kind
// alone, with "Pickup" added for statistics notices. `out` needs room for MAX_PATH characters.
char* CTrack3DFiles::GetCsvFileName(char* out, int code) {
    const std::int32_t channel = graph_.CsvNameChannel();
    const std::string name =
        channel >= 0
            ? SpectrumCsvFileName(graph_.KindText(), channel, code)
            : GraphCsvFileName(std::string(IsStatisticsNotice(code) ? ".Pickup." : ".") + graph_.KindText(),
                               ".CSV");
    return CopyCsvFileName(name, out, MAX_PATH);
}

void CTrack3DFiles::WholeRangeIfUnset(double* from, double* to) {
    // Only two zeros mean that no range was given; 0 to 3000 is taken as it stands.
    if (*from != 0.0 || *to != 0.0) return;
    *from = graph_.GetSettings()->rangeStart;
    *to = graph_.GetSettings()->rangeEnd;
}

std::string CTrack3DGraph::CsvAnalysisLines(const CsvChannelTexts& c) {
    const TrackGraphSettings& s = *GetSettings();
    std::string text = "\n";
    text += FormatText("%s,%g\n", "最大解析次数", static_cast<double>(c.maxOrder));
    text += FormatText("%s,%d\n", "次数分解能", s.orderResolution);
    return text;
}

// Gives indices into the graph's step list, not copies, so they hold only until that list changes.
// Callers that have already settled the range lose nothing by the second check.
std::vector<int> CTrack3DFiles::CsvSteps(double from, double to) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    WholeRangeIfUnset(&from, &to);
    const TrackExportRange range = MakeTrackExportRange(s, from, to);
    // Thinning needs the application's option, the graph's fast mode and a rate above 1 together.
    const bool thin = GetGraphAppSettings().thinOutAnalysis != 0 && s.fast3dOff == 0 && s.thinningRate > 1;
    std::vector<int> out;
    for (int i = 0; i < graph_.steps_.Count(); ++i) {
        if (!range.Contains(graph_.steps_.steps[i].value)) continue;
        // Counted over the whole list, not from the start of the range: at rate 4, a range
        // beginning with step 6 gives steps 8, 12 and so on.
        if (thin && i % s.thinningRate != 0) continue;
        out.push_back(i);
    }
    return out;
}

// Builds the block of conditions that heads both CSV files; the graph supplies the analysis lines
// in the middle.
std::string CTrack3DFiles::ConditionLines(double from, double to, const Track3DCsvChannels& c) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    const char* unit = RotationUnitText(s.rotationUnit);
    std::string t = FormatText("%s,%s,%s", "解析ﾁｬﾈﾙ", c.analysisLabel.c_str(), c.analysisName.c_str());
    if (c.ac) t += ",AC";
    t += "\n";
    t += FormatText("%s,%s,%s\n", "回転ﾁｬﾈﾙ", c.rotationLabel.c_str(), c.rotationName.c_str());
    t += FormatText("%s,%s\n", "単位", c.unit.c_str());
    t += graph_.CsvAnalysisLines(c);
    t += FormatText("%s(%s),%g,<->,%g,%g\n", "解析範囲", unit, s.rangeStart, s.rangeEnd, s.rangeStep);
    t += "\n";
    if (graph_.Traits().fftLinesItem) t += FormatText("%s,%d\n", "FFT分解能", s.fftLines);
    t += CsvWindowLine(s.windowKind, s.windowParam);
    t += std::string("Y軸単位,") + Track3DAmplitudeName(s.amplitudeType, s.weighting) + "\n\n";
    // The limits are written in the direction of the run, whichever way they were passed: for a
    // run from 6000 to 1000, the limits 1000 and 3000 are written as 3000, 1000.
    const bool rising = s.rangeStart < s.rangeEnd;
    t += FormatText("%s(%s),%g,<->,%g\n", "範囲", unit, rising ? std::min(from, to) : std::max(from, to),
                    rising ? std::max(from, to) : std::min(from, to));
    t += "\n";
    return t;
}

// Fills `c` only when both channels are found; otherwise it is left alone and `failed` names the
// channel to report.
bool CTrack3DGraph::FindCsvChannels(CsvChannelTexts* c, std::int32_t* failed) {
    const TrackGraphSettings& s = *GetSettings();
    CDataManager* data = GetGraphDataManager();
    TrackChannel a, r;
    const bool analysisOk = data && FindTrackChannel(*data, s.analysisChannel, &a);
    // The rotation channel is looked up only after the analysis channel was found, which also
    // keeps a null data manager from being used; in that case the analysis channel is reported.
    if (!analysisOk || !FindTrackChannel(*data, s.rotationSource.channel, &r)) {
        *failed = analysisOk ? s.rotationSource.channel : s.analysisChannel;
        return false;
    }
    c->analysisLabel = ChannelLabel(s.analysisChannel);
    c->analysisName = a.info->name;
    c->rotationLabel = ChannelLabel(s.rotationSource.channel);
    c->rotationName = r.info->name;
    c->unit = a.info->unit;
    c->samplingRate = a.file ? a.file->samplingRate : 0.0;
    c->maxOrder = s.maxOrder;
    c->ac = s.dcIncluded == 0;
    return true;
}

// Returns null on failure, with the graph's error already set. The channels are checked before the
// file is opened, so a bad channel does not touch an existing file.
plat::File* CTrack3DFiles::Open(CRecordStream& stream, const char* path, bool matrix, Track3DCsvChannels* c) {
    std::int32_t failed = graph_.GetSettings()->analysisChannel;
    if (!graph_.FindCsvChannels(c, &failed)) {
        graph_.error_.code = matrix ? kErrorMatrixBadChannel : kErrorBadSelectedChannel;
        graph_.error_.text = FormatText("%s:%s", "ﾁｬﾈﾙ", ChannelLabel(failed).c_str());
        return nullptr;
    }
    plat::File* file = stream.Open(path ? path : "", "wt");
    if (!file) {
        graph_.error_.code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
        graph_.error_.text = path ? path : "";
    }
    return file;
}

int CTrack3DFiles::Finish(CRecordStream& stream, plat::File* file, const std::string& text, const char* path,
                          bool matrix) {
    // A failed write is only marked here; the stream is still closed, and Close then decides the
    // result, so both kinds of failure end in the same error.
    if (!file->WriteText(text)) stream.MarkFailed();
    if (stream.Close()) return 0;
    graph_.error_.code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
    graph_.error_.text = path ? path : "";
    return -1;
}

// Takes up to 8 peaks from each chosen step, ranks them all by level and writes the 8 strongest
// that have different orders.
int CTrack3DFiles::WritePickupCsv(const char* path, double from, double to) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    WholeRangeIfUnset(&from, &to);
    CRecordStream stream;
    Track3DCsvChannels c;
    plat::File* file = Open(stream, path, false, &c);
    if (!file) return -1;
    WriteGraphCsvFileInfo(file);
    std::string text = ConditionLines(from, to, c);
    text += FormatText("No,%s,%s,ﾃﾞｰﾀ,単位\n", RotationUnitText(s.rotationUnit), graph_.Traits().csvXName);
    const int halfWidth = GetGraphAppSettings().peakDetectCoef;
    const double resolution = graph_.OrderResolution();
    std::vector<PickupRow> rows;
    for (int i : CsvSteps(from, to)) {
        const TrackStep& st = graph_.steps_.steps[i];
        int lines[8];
        const int found = FindPeaks(lines, 8, halfWidth, st.spectrum, st.lineCount);
        for (int j = 0; j < found; ++j)
            rows.push_back(PickupRow{st.value, lines[j] * resolution, st.spectrum[lines[j]]});
    }
    // Stable: of equal levels the earlier step comes first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PickupRow& x, const PickupRow& y) { return x.level > y.level; });
    const std::string unit = s.amplitudeType == 4 ? std::string("dB") : c.unit;
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    std::vector<double> written;
    for (const PickupRow& row : rows) {
        if (written.size() >= 8) break;
        if (std::find(written.begin(), written.end(), row.order) != written.end()) continue;
        written.push_back(row.order);
        // The order was stored just before, so the size of the list numbers the rows from 1.
        text += FormatText("%d,%g,%g,", static_cast<int>(written.size()), row.rotation, row.order) +
                CsvValueText(row.level, digits) + "," + unit + "\n";
    }
    return Finish(stream, file, text, path, false);
}

int CTrack3DFiles::WriteMatrixCsv(const char* path, double from, double to) {
    const TrackGraphSettings& s = *graph_.GetSettings();
    WholeRangeIfUnset(&from, &to);
    CRecordStream stream;
    Track3DCsvChannels c;
    plat::File* file = Open(stream, path, true, &c);
    if (!file) return -1;
    WriteGraphCsvFileInfo(file);
    std::string text = ConditionLines(from, to, c);
    const std::vector<int> chosen = CsvSteps(from, to);
    int m = 0;
    // The unary plus makes the field an int value, as std::max needs two arguments of one type.
    // With no step chosen m stays 0 and no order lines are written.
    for (int i : chosen) m = std::max(m, +graph_.steps_.steps[i].lineCount);
    // Starting from the longest step, the minimum finds the shortest: lengths 400, 300 and 350
    // give 300 here and 400 without the cut.
    if (graph_.Traits().csvCutToShortest)
        for (int i : chosen) m = std::min(m, +graph_.steps_.steps[i].lineCount);
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    const double resolution = graph_.OrderResolution();
    const char* unit = RotationUnitText(s.rotationUnit);
    // A step shorter than the table leaves its cell empty.
    auto addValue = [&](double value) {
        text += ',';
        text += CsvValueText(value, digits);
    };
    // Each cell brings its own leading comma, so an empty one still holds its column.
    auto addCell = [&](const TrackStep& st, int k) {
        if (k < st.lineCount)
            addValue(st.spectrum[k]);
        else
            text += ',';
    };
    // With 0 the steps are the rows and the overall level is the last column; otherwise the table
    // is turned and the overall level is the last row.
    if (GetGraphAppSettings().csvAxis3D == 0) {
        text += FormatText(",%s\n", graph_.Traits().csvXName);
        text += unit;
        for (int k = 0; k < m; ++k) text += FormatText(",%g", k * resolution);
        text += ",OA\n";
        for (int i : chosen) {
            const TrackStep& st = graph_.steps_.steps[i];
            text += FormatText("%.3f", static_cast<double>(st.value));
            for (int k = 0; k < m; ++k) addCell(st, k);
            addValue(st.overall);
            text += '\n';
        }
    } else {
        text += FormatText(",%s\n", unit);
        text += graph_.Traits().csvXName;
        for (int i : chosen) text += FormatText(",%.3f", static_cast<double>(graph_.steps_.steps[i].value));
        text += "\n";
        for (int k = 0; k < m; ++k) {
            text += FormatText("%g", k * resolution);
            for (int i : chosen) addCell(graph_.steps_.steps[i], k);
            text += "\n";
        }
        text += "OA";
        for (int i : chosen) addValue(graph_.steps_.steps[i].overall);
        text += "\n";
    }
    return Finish(stream, file, text, path, true);
}

// Writes one spectrum next to the analysis results, named after the data file. With time sync it
// is the step at the first z cursor, otherwise the average over the range.
int CTrack3DFiles::WriteBatchResult() {
    CDataManager* data = GetGraphDataManager();
    char name[MAX_PATH] = {};
    if (data) data->GetDataFileName(name);
    char path[MAX_PATH] = {};
    JoinPathExt(path, AnalysisFolder(data), SplitPath(name).name + "_Analysis", ".CSV");
    const float* values = nullptr;
    int count = 0;
    // `values` may point into this copy, so it has to live until the file is written.
    std::vector<float> weighted;
    if (graph_.TimeSync()) {
        graph_.Recalculate();
        CAnalysisManager* analysis = GetGraphAnalysisManager();
        // Without an analysis manager the index is -1 and the loop below does not run, which
        // leaves `values` null and the count 0.
        const int index = analysis ? analysis->FindResult(graph_.GetId()) : -1;
        const double frame = graph_.GetSettings()->zCursors[0].position;
        const double half = std::fabs(graph_.GetSettings()->rangeStep) / 2.0;
        for (int i = 0; index >= 0 && i < graph_.steps_.Count(); ++i) {
            // Accepts a step within half a spacing of the cursor: a spacing of 50 at 1000 covers
            // 975 to 1025. The first match ends the search.
            if (std::fabs(graph_.steps_.steps[i].value - frame) > half) continue;
            const TrackingResult& r = analysis->GetResult(index);
            // A step's place in the graph's list can differ from its place in the result, so it is
            // translated and then checked against the result's step count.
            const std::size_t step = static_cast<std::size_t>(graph_.steps_.resultSteps[i]);
            if (r.spectra && step < r.stepCount) {
                // Constant ratio: weighted at the step's own speed, as a range average would be.
                count = std::min(static_cast<int>(r.lineCount), +graph_.steps_.rowLength);
                // Rows lie one after another at the result's full line count, even when fewer
                // lines are copied: step 3 of 512 lines begins at 1536.
                const float* row = r.spectra + step * r.lineCount;
                // The weighting changes values in place, so it works on a copy and leaves the
                // analysis result as it was.
                weighted.assign(row, row + count);
                double ref = 0.0;
                if (data && GetTrackDbReference(*data, *graph_.GetSettings(), graph_.Family(),
                                                GetGraphAppSettings().dbAdjustSelector, &ref))
                    WeightTrackPowerRow(weighted.data(), count, r.stepValues[step], *graph_.GetSettings(),
                                        graph_.Family(), graph_.OrderResolution(), ref);
                values = weighted.data();
            }
            break;
        }
    } else {
        graph_.Recalculate();
        // The average is formed from the recalculated steps, so this call has to follow
        // Recalculate.
        graph_.average_.AverageRange(graph_.GetSettings()->averaging.type);
        values = graph_.average_.Averaged().data();
        count = static_cast<int>(graph_.average_.Averaged().size());
    }
    // Zero means written; another value goes on to the error record together with the path.
    if (const int written = WriteAnalysisResultFile(path, values, count); written != 0) {
        SetAnalysisResultError(graph_.error_, written, path);
        return -1;
    }
    return 0;
}
