// The CSV files of the panes over the rotation axis: the eight largest peaks of the steps in a
// range (one row per order) and the matrix of every amplitude over order and rotation, each after
// the file information and the analysis condition, written to a temporary file that replaces the
// target only when complete; and the proposed file name. The rpm-track pane writes its own
// tables in the same frame.
#include <algorithm>
#include <string>
#include <vector>

#include "data/files/data_file_header.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/peak_search.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/tracking/rotation_csv.h"
#include "graph/tracking/rotation_pane.h"
#include "graph/tracking/track_range_caption.h"
#include "manager/chan_data.h"
#include "manager/data_manager.h"

namespace {

// One peak of one step, as gathered before sorting; for the frequency family the order field holds
// Hz.
struct Pickup {
    double rotation;
    double order;
    float amplitude;
};

std::string ChannelId(std::int32_t id) {
    char text[32] = {};
    FormatChannelName(text, id);
    return text;
}

}  // namespace

// The writers' return values are dropped: the caller gets the address of the pane's error record,
// cleared first so that an earlier failure does not show up as this export's.
intptr_t CRotationPane::ExportCsv(UINT code, const char* path) {
    ClearError();
    // The batch codes recalculate first, since both writers take whatever steps_ holds.
    if (code == kNoticeStatisticsBatch || code == kNoticeGroupCsvBatch) Recalculate();
    const bool range = code == kNoticeStatisticsRange || code == kNoticeCsvRange;
    // Codes other than the two range codes pass 0 and 0, which BeginRotationCsv reads as the whole
    // analysis range.
    const double from = range ? settings_.rangeSelStart : 0.0, to = range ? settings_.rangeSelEnd : 0.0;
    if (IsStatisticsNotice(code))
        WritePickupCsv(path, from, to);
    else
        WriteMatrixCsv(path, from, to);
    return reinterpret_cast<intptr_t>(GetError());
}

std::string CRotationPane::GetDefaultCsvName(int command) {
    char name[MAX_PATH] = {};
    if (CDataManager* dm = GetGraphDataManager()) dm->GetDataFileName(name);
    const std::string title = SplitPath(name).name;
    std::string parts = IsStatisticsNotice(command) ? ".Pickup" : "";
    parts += std::string(".") + KindText();
    if (!kind_.csvNamedBySource) {
        parts += "." + ChannelId(settings_.analysisChannel);
    } else if (const ResampledData* record =
                   GetGraphDataManager()
                       ? FindTrackResampled(*GetGraphDataManager(), settings_.analysisChannel)
                       : nullptr) {
        // Without its record the name has no channel.
        parts += "." + ChannelId(record->header.resampledChan.srcChanIndex);
    }
    // The 4 is the length of ".CSV". A title of 240 characters with 20 of parts would make 264,
    // over 256, so the parts are dropped whole and the title alone gets the extension.
    return (title.size() + parts.size() + 4 <= 256 ? title + parts : title) + ".CSV";
}

// Finds both channels before it opens the file, so a bad channel fails without touching the
// target. The heading only gathers in job.text; FinishRotationCsv writes it together with the
// table. On false the error record is set and the caller must not go on, since job.file may be
// null.
bool BeginRotationCsv(RotationCsvJob& job, const char* path, double from, double to,
                      const TrackGraphSettings& s, bool ratio, bool matrix, GraphErrorRecord* error,
                      std::string* unit, bool frequency) {
    // Turns the pair to the direction of the analysis. With a range running from 6000 down to
    // 1000, from 2000 and to 5000 become 5000 and 2000.
    if (s.rangeStart <= s.rangeEnd ? to < from : from < to) std::swap(from, to);
    if (from == 0.0 && to == 0.0) from = s.rangeStart, to = s.rangeEnd;
    job.from = from;
    job.to = to;
    job.range = MakeTrackExportRange(s, from, to);
    CDataManager* data = GetGraphDataManager();
    std::int32_t analysed = s.analysisChannel, rotation = s.rotationSource.channel;
    std::string analysisName, rotationName;
    auto fail = [&](std::int32_t channel) {
        error->code = matrix ? kErrorMatrixBadChannel : kErrorBadSelectedChannel;
        error->text = FormatText("%s:%s", "ﾁｬﾈﾙ", ChannelId(channel).c_str());
        return false;
    };
    if (!data) return fail(analysed);
    TrackChannel c;
    bool ac = s.dcIncluded == 0;
    double rate = 0.0;
    // A resampled record's highest order is the record's: the analysis runs on it.
    double maxOrder = s.maxOrder;
    // With ratio set, the analysis channel is the id of a resampled record, so the highest order,
    // the AC flag and the rotation channel come from its header, not from the settings.
    if (ratio) {
        const ResampledData* record = FindTrackResampled(*data, s.analysisChannel);
        if (!record) return fail(analysed);
        maxOrder = record->header.resampledChan.maxOrder;
        rotation = record->header.pulse.pulseChannel;
        ac = record->header.resampledChan.acFlag == 0;
        const std::int32_t source = record->header.resampledChan.srcChanIndex;
        // When the source channel is not among the data, the record's own copy of name and unit
        // stands in.
        if (data->FindChanData(source) < 0) {
            analysisName = record->header.desc.name;
            *unit = record->header.desc.unit;
        } else {
            if (!FindTrackChannel(*data, source, &c)) return fail(source);
            analysisName = c.info->name;
            *unit = c.info->unit;
        }
    } else {
        if (!FindTrackChannel(*data, analysed, &c)) return fail(analysed);
        analysisName = c.info->name;
        *unit = c.info->unit;
        if (c.file) rate = c.file->samplingRate;
    }
    // Overwrites c, so whatever the heading needs of the analysed channel must be copied out
    // above.
    if (!FindTrackChannel(*data, rotation, &c)) return fail(rotation);
    rotationName = c.info->name;
    job.file = job.stream.Open(path ? path : "", "wt");
    if (!job.file) {
        error->code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
        error->text = path ? path : "";
        return false;
    }
    WriteGraphCsvFileInfo(job.file);
    const std::string word = RotationUnitText(s.rotationUnit);
    std::string& t = job.text;
    t += FormatText("%s,%s,%s", "解析ﾁｬﾈﾙ", ChannelId(analysed).c_str(), analysisName.c_str());
    if (ac) t += ",AC";
    t += "\n";
    t += FormatText("%s,%s,%s\n", "回転ﾁｬﾈﾙ", ChannelId(rotation).c_str(), rotationName.c_str());
    t += FormatText("%s,%s\n", "単位", unit->c_str());
    if (frequency) {
        t += FormatText("%s,%g\n", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", rate);
        t += "\n";
    } else {
        t += "\n";
        t += FormatText("%s,%g\n", "最大解析次数", maxOrder);
        t += FormatText("%s,%d\n", "次数分解能", s.orderResolution);
    }
    t += FormatText("%s(%s),%g,<->,%g,%g\n", "解析範囲", word.c_str(), s.rangeStart, s.rangeEnd, s.rangeStep);
    t += "\n";
    if (!ratio) t += FormatText("%s,%d\n", "FFT分解能", s.fftLines);
    t += CsvWindowLine(s.windowKind, s.windowParam);
    t += FormatText("%s,%s\n", "Y軸単位", TrackAmplitudeTypeText(s.amplitudeType, s.weighting).c_str());
    t += "\n";
    // The printed pair follows the sweep: in an analysis falling from 6000 to 1000, a selection
    // prints 5000 before 2000.
    const double first = s.rangeStart < s.rangeEnd ? std::min(from, to) : std::max(from, to);
    const double second = s.rangeStart < s.rangeEnd ? std::max(from, to) : std::min(from, to);
    t += FormatText("%s(%s),%g,<->,%g\n", "範囲", word.c_str(), first, second);
    t += "\n";
    return true;
}

// A failed write is handed to the stream, so Close's one result covers both writing and closing.
// Both writers must end here once BeginRotationCsv has succeeded, or the gathered text is not
// written.
int FinishRotationCsv(RotationCsvJob& job, const char* path, bool matrix, GraphErrorRecord* error) {
    if (!job.file->WriteText(job.text)) job.stream.MarkFailed();
    if (job.stream.Close()) return 0;
    error->code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
    error->text = path ? path : "";
    return -1;
}

// Pools up to eight peaks from each step in the range, sorts the pool by amplitude and writes the
// first eight with differing orders. An order that peaks at several rotations thus appears once,
// at its strongest: 8.0 at 3000 wins over 6.5 at 3500.
int CRotationPane::WritePickupCsv(const char* path, double from, double to) {
    RotationCsvJob job;
    std::string unit;
    const bool hz = Family() == TrackFamily::kFrequency;
    if (!BeginRotationCsv(job, path, from, to, settings_, IsRatio(), false, GetError(), &unit, hz)) return -1;
    const GraphAppSettings& app = GetGraphAppSettings();
    job.text += FormatText("No,%s,%s,ﾃﾞｰﾀ,単位\n", RotationUnitText(settings_.rotationUnit),
                           hz ? "周波数(Hz)" : "次数");
    std::vector<Pickup> list;
    int peaks[8];
    for (const TrackStep& step : steps_.steps) {
        if (!job.InRange(step.value) || !step.spectrum) continue;
        const int n = FindPeaks(peaks, 8, app.peakDetectCoef, step.spectrum, step.lineCount);
        for (int i = 0; i < n; ++i)
            list.push_back({step.value, peaks[i] * request_.lineSpacing, step.spectrum[peaks[i]]});
    }
    // Stable, so equal amplitudes keep the order of the steps, and the earlier step wins the row.
    std::stable_sort(list.begin(), list.end(),
                     [](const Pickup& a, const Pickup& b) { return a.amplitude > b.amplitude; });
    const std::string shownUnit = settings_.amplitudeType == 4 ? "dB" : unit;
    std::vector<double> written;
    for (const Pickup& p : list) {
        if (written.size() >= 8) break;
        // Comparing doubles exactly works here: equal line indices are multiplied by the same
        // spacing and give identical values.
        if (std::find(written.begin(), written.end(), p.order) != written.end()) continue;
        written.push_back(p.order);
        job.text += FormatText("%d,%g,%g,", static_cast<int>(written.size()), p.rotation, p.order) +
                    CsvValueText(p.amplitude, app.csvDecimalPoint) + "," + shownUnit + "\n";
    }
    return FinishRotationCsv(job, path, false, GetError());
}

// Writes one row per step when csvAxis3D is 0, else the transposed table with one row per line.
// Only the first layout is thinned.
int CRotationPane::WriteMatrixCsv(const char* path, double from, double to) {
    RotationCsvJob job;
    std::string unit;
    const bool hz = Family() == TrackFamily::kFrequency;
    if (!BeginRotationCsv(job, path, from, to, settings_, IsRatio(), true, GetError(), &unit, hz)) return -1;
    const char* lines = hz ? "周波数(Hz)" : "次数";
    const GraphAppSettings& app = GetGraphAppSettings();
    const int digits = app.csvDecimalPoint;
    const std::string word = RotationUnitText(settings_.rotationUnit);
    const double spacing = request_.lineSpacing;
    std::vector<const TrackStep*> chosen;
    const bool rowPerStep = app.csvAxis3D == 0;
    for (int i = 0; i < steps_.Count(); ++i) {
        const TrackStep& step = steps_.steps[i];
        if (!job.InRange(step.value) || (rowPerStep && RotationCsvThinned(settings_, app.thinOutAnalysis, i)))
            continue;
        chosen.push_back(&step);
    }
    // Order rows run to the longest step (empty cells where a step ends); frequency rows are cut
    // to the shortest.
    int columns = -1;
    // Steps of 400 and 320 lines give 400 order columns but 320 frequency columns. With no step
    // chosen columns stays -1, the loops over lines do not run and just the headings with OA
    // remain.
    for (const TrackStep* step : chosen)
        columns = columns < 0 ? step->lineCount
                  : hz        ? std::min(columns, step->lineCount)
                              : std::max(columns, step->lineCount);
    std::string& t = job.text;
    // Values go straight into the text: a matrix may hold a million of them.
    auto amplitude = [&](const TrackStep* step, int k) {
        // A missing line still gets its comma, which keeps the cells after it, the OA value among
        // them, under their headings.
        if (k < step->lineCount)
            AppendCsvValue(t, step->spectrum[k], digits);
        else
            t += ',';
    };
    // Allows 12 characters a value: 200 steps of 400 lines reserve 200 * 402 * 12 = 964800 more
    // bytes. The test keeps -1 from being cast to a huge size.
    if (columns > 0) t.reserve(t.size() + chosen.size() * (static_cast<std::size_t>(columns) + 2) * 12);
    if (rowPerStep) {
        t += FormatText(",%s\n", lines);
        t += word;
        for (int k = 0; k < columns; ++k) t += FormatText(",%g", k * spacing);
        t += ",OA\n";
        for (const TrackStep* step : chosen) {
            t += FormatText("%.3f", step->value);
            for (int k = 0; k < columns; ++k) amplitude(step, k);
            AppendCsvValue(t, step->overall, digits);
            t += '\n';
        }
    } else {
        t += FormatText(",%s\n", word.c_str());
        t += lines;
        for (const TrackStep* step : chosen) t += FormatText(",%.3f", step->value);
        t += "\n";
        for (int k = 0; k < columns; ++k) {
            t += FormatText("%g", k * spacing);
            for (const TrackStep* step : chosen) amplitude(step, k);
            t += "\n";
        }
        t += "OA";
        for (const TrackStep* step : chosen) AppendCsvValue(t, step->overall, digits);
        t += "\n";
    }
    return FinishRotationCsv(job, path, true, GetError());
}

// A rate of 3 keeps indices 0, 3, 6, so a range that begins at index 4 starts with the row of
// index 6. The rate is tested before the modulo, which also rules out a division by zero.
bool RotationCsvThinned(const TrackGraphSettings& s, int thinOutAnalysis, int index) {
    // Counted over the whole list, not from the range's first step.
    return thinOutAnalysis != 0 && s.fast3dOff == 0 && s.thinningRate > 1 && index % s.thinningRate != 0;
}
