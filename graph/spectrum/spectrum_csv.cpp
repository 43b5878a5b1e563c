/*
 * Writes the spectra of a time range as text tables, either the highest peaks or the full matrix
 * of lines. Both writers check the channel and open the stream, put the file information straight
 * into the file, and gather everything else in one string. That string is written and the stream
 * closed in a single last step, whose result is the function's. Frame choice, condition block and
 * error handling are shared, so the two files agree on what range and thinning mean.
 */
#include "graph/spectrum/spectrum_csv.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "data/util/path.h"
#include "dsp/peak_search.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/number_format.h"
#include "manager/data_manager.h"

const char* SpectrumUnitText(int unit) {
    switch (unit) {
        case 1:
            return "0-P";
        case 2:
            return "rms";
        case 3:
            return "P-P";
        case 4:
            return "dB";
        case 5:
            return "PWRrms";
        // Unit 0 and any unknown value read as plain power.
        default:
            return "PWR";
    }
}

std::string SpectrumCsvConditionHead(const SpectrumGraphSettings& s, const CsvChannel& channel) {
    const SpectrumAnalysisRecord& a = s.analysis;
    std::string text =
        CsvChannelLine("ﾁｬﾈﾙ", a.channel, channel, s.acOff == 0) + CsvUnitAndRateLines(channel);
    text += FormatText("%s,%d\n", "分解能", a.lines);
    text += CsvWindowLine(a.window, a.windowParam);
    text += std::string("単位,") + SpectrumUnitText(a.unit);
    // The weighting shows only for dB, so a dB spectrum with weighting 1 gives 単位,dB(A).
    if (a.unit == 4 && a.weighting == 1) text += "(A)";
    if (a.unit == 4 && a.weighting == 2) text += "(C)";
    if (a.density == 1) text += ",PSD";
    text += "\n";
    return text;
}

namespace {

// The indexes of the frames a file takes, in time order.
std::vector<int> ExportedFrames(const SpectrumGraphSettings& s, const std::vector<SpectrumFrame>& frames,
                                ShortTimeCsvRange range) {
    // The range may come with its ends reversed.
    const double from = std::min(range.from, range.to), to = std::max(range.from, range.to);
    // A ratio below 2 thins nothing, which also keeps the modulo below from dividing by zero.
    const bool thin = GetGraphAppSettings().thinOutAnalysis != 0 && s.fast3dOff == 0 && s.thinRatio >= 2;
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        if (!(frames[i].time >= from && frames[i].time <= to)) continue;
        // Counted from the start of the list: with a ratio of 4, a range over frames 5 to 13 takes
        // 8 and 12.
        if (thin && i % s.thinRatio != 0) continue;
        out.push_back(i);
    }
    return out;
}

// The condition block of the short-time files: the shared head, the overlap and the range.
std::string ConditionBlock(const SpectrumGraphSettings& s, const CsvChannel& channel,
                           ShortTimeCsvRange range) {
    std::string text = SpectrumCsvConditionHead(s, channel);
    text += FormatText("%s(%%),%d\n", "ｵｰﾊﾞｰﾗｯﾌﾟ", s.analysis.overlap);
    text += "\n";
    text += FormatText("%s,%.3f,<->,%.3f\n", "時間範囲(ms)", std::min(range.from, range.to),
                       std::max(range.from, range.to));
    text += "\n";
    return text;
}

// One peak of one frame; the level is in the unit of the frames passed in.
struct PeakRecord {
    double time;
    double frequency;
    float level;
};

// Puts high levels first. The comparison must stay strict, because >= would break the ordering
// that std::stable_sort requires.
bool PeakLevelGreater(const PeakRecord& a, const PeakRecord& b) {
    return a.level > b.level;
}

// Opens the file after the channel check; null with the error record set.
plat::File* OpenShortTimeCsv(CRecordStream& stream, const char* path, const SpectrumGraphSettings& s,
                             bool matrix, CsvChannel* channel, GraphErrorRecord* error) {
    // Checked before the open, so an unknown channel never touches the target file.
    if (!FindCsvChannel(s.analysis.channel, channel)) {
        char id[32] = {};
        FormatChannelName(id, s.analysis.channel);
        error->code = matrix ? kErrorMatrixBadChannel : kErrorBadSelectedChannel;
        error->text = FormatText("%s:%s", "ﾁｬﾈﾙ", id);
        return nullptr;
    }
    plat::File* file = stream.Open(path ? path : "", "wt");
    if (!file) {
        error->code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
        error->text = path ? path : "";
    }
    return file;
}

int FinishShortTimeCsv(CRecordStream& stream, plat::File* file, const std::string& text, const char* path,
                       bool matrix, GraphErrorRecord* error) {
    // A failed write is passed to the stream first, since the result of Close alone decides
    // between 0 and -1.
    if (!file->WriteText(text)) stream.MarkFailed();
    if (stream.Close()) return 0;
    error->code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
    error->text = path ? path : "";
    return -1;
}

}  // namespace

int WriteShortTimePickupCsv(const char* path, const SpectrumGraphSettings& s,
                            const CShortTimeSpectrumList& list, ShortTimeCsvRange range,
                            GraphErrorRecord* error) {
    // Hands the frames over by pointer without copying them, so the list must stay unchanged
    // during the call.
    return WriteShortTimePickupCsv(path, s, ShortTimeCsvFrames{&list.DisplayFrames(), list.LineSpacing()},
                                   range, error);
}

int WriteShortTimePickupCsv(const char* path, const SpectrumGraphSettings& s, ShortTimeCsvFrames list,
                            ShortTimeCsvRange range, GraphErrorRecord* error) {
    CRecordStream stream;
    CsvChannel channel;
    plat::File* file = OpenShortTimeCsv(stream, path, s, false, &channel, error);
    if (!file) return -1;
    // Goes to the file at once, ahead of the text that is written at the end.
    WriteGraphCsvFileInfo(file);
    std::string text = ConditionBlock(s, channel, range);
    text += "No,時間(ms),周波数(Hz),ﾃﾞｰﾀ,単位\n";
    const std::vector<SpectrumFrame>& frames = *list.frames;
    const int halfWidth = GetGraphAppSettings().peakDetectCoef;
    std::vector<PeakRecord> peaks;
    for (int i : ExportedFrames(s, frames, range)) {
        const SpectrumFrame& frame = frames[i];
        int lines[8];
        // Gives at most eight line indexes per frame, each turned into a frequency by the line
        // spacing.
        const int found = FindPeaks(lines, 8, halfWidth, frame.values, frame.count);
        for (int j = 0; j < found; ++j)
            peaks.push_back(PeakRecord{frame.time, lines[j] * list.lineSpacing, frame.values[lines[j]]});
    }
    // Stable: equal levels keep frame order, so the file is the same every time.
    std::stable_sort(peaks.begin(), peaks.end(), PeakLevelGreater);
    // dB values carry their own unit; the others take the channel's.
    const std::string unit = s.analysis.unit == 4 ? "dB" : channel.unit;
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    std::vector<double> written;
    // Walks the peaks from the highest down. With 50 Hz at levels 3 and 2 and 120 Hz at 2.5, the
    // rows are 50 and 120, each with its highest level.
    for (const PeakRecord& p : peaks) {
        if (written.size() >= 8) break;
        // Exact comparison works because equal line indexes are multiplied by the same spacing and
        // give the same double.
        if (std::find(written.begin(), written.end(), p.frequency) != written.end()) continue;
        written.push_back(p.frequency);
        text += FormatText("%d,%g,%g,", static_cast<int>(written.size()), p.time, p.frequency) +
                CsvValueText(p.level, digits) + "," + unit + "\n";
    }
    return FinishShortTimeCsv(stream, file, text, path, false, error);
}

int WriteShortTimeMatrixCsv(const char* path, const SpectrumGraphSettings& s,
                            const CShortTimeSpectrumList& list, ShortTimeCsvRange range,
                            GraphErrorRecord* error) {
    return WriteShortTimeMatrixCsv(path, s, ShortTimeCsvFrames{&list.DisplayFrames(), list.LineSpacing()},
                                   range, error);
}

int WriteShortTimeMatrixCsv(const char* path, const SpectrumGraphSettings& s, ShortTimeCsvFrames list,
                            ShortTimeCsvRange range, GraphErrorRecord* error) {
    CRecordStream stream;
    CsvChannel channel;
    plat::File* file = OpenShortTimeCsv(stream, path, s, true, &channel, error);
    if (!file) return -1;
    WriteGraphCsvFileInfo(file);
    std::string text = ConditionBlock(s, channel, range);
    const std::vector<SpectrumFrame>& frames = *list.frames;
    const std::vector<int> exported = ExportedFrames(s, frames, range);
    // The shortest exported frame sets the line count, so no row reads past a frame's values; with
    // no frame it stays 0 and only headings and labels are written.
    int n = 0;
    for (std::size_t k = 0; k < exported.size(); ++k)
        n = k == 0 ? frames[exported[k]].count : std::min(n, frames[exported[k]].count);
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    const double spacing = list.lineSpacing;
    auto value = [&](double v) { AppendCsvValue(text, v, digits); };
    // Estimate of 12 bytes per value, with two extra rows and columns for headings, time and OA:
    // 10 frames of 401 lines reserve 58032 bytes more.
    text.reserve(text.size() + (exported.size() + 2) * (static_cast<std::size_t>(n) + 2) * 12);
    // 0 gives a row per frame with the overall value as last column.
    if (GetGraphAppSettings().csvAxis3D == 0) {
        text += FormatText(",%s\n", "周波数(Hz)");
        text += "時間(ms)";
        for (int i = 0; i < n; ++i) text += FormatText(",%g", i * spacing);
        text += ",OA\n";
        for (int k : exported) {
            text += FormatText("%.3f", double{frames[k].time});
            for (int i = 0; i < n; ++i) value(frames[k].values[i]);
            value(frames[k].overall);
            text += "\n";
        }
    } else {
        // The transposed layout has a row per line and the overall values as last row.
        text += FormatText(",%s\n", "時間(ms)");
        text += "周波数(Hz)";
        for (int k : exported) text += FormatText(",%.3f", double{frames[k].time});
        text += "\n";
        for (int i = 0; i < n; ++i) {
            text += FormatText("%g", i * spacing);
            for (int k : exported) value(frames[k].values[i]);
            text += "\n";
        }
        text += "OA";
        for (int k : exported) value(frames[k].overall);
        text += "\n";
    }
    return FinishShortTimeCsv(stream, file, text, path, true, error);
}
