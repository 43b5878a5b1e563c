/*
 * Writes a channel's short-time spectra as CSV in two forms: the strongest peaks within a time
 * range, or a table of spectral lines against time. Both writers open the file and write its head
 * through one helper, choose frames with the same range and thinning rule, build the whole body in
 * memory and pass it to one closing step. A missing channel or a failed open returns before any
 * body is built, whereas a failed write is only marked on the stream and reported after the close.
 */
#include "graph/spectrum/short_time_csv.h"

#include <algorithm>

#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "graph/core/number_format.h"
#include "dsp/peak_search.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/spectrum/spectrum_csv.h"

namespace {

// Limits both the peaks taken from one frame and the rows written to the pick-up file.
constexpr int kMaxPickups = 8;

struct PeakRecord {
    double time = 0.0;
    double frequency = 0.0;
    float level = 0.0f;
};

// The head of both files up to the time-range line; false with the error when the channel is
// missing or the file cannot be opened.
plat::File* OpenCsv(CRecordStream& stream, const ShortTimeCsvSource& source, const char* path, double t0,
                    double t1, bool matrix, SpectrumCsvChannel* channel, GraphErrorRecord* error) {
    const SpectrumGraphSettings& s = *source.settings;
    // The channel is looked up before the file is opened for writing, so an unknown channel does
    // not truncate an existing file.
    if (!FindSpectrumCsvChannel(s.analysis.channel, channel)) {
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
        return nullptr;
    }
    WriteGraphCsvFileInfo(file);
    std::string text = SpectrumCsvAnalysisLines(s, *channel);
    text += FormatText("%s(%%),%d\n", "ｵｰﾊﾞｰﾗｯﾌﾟ", s.analysis.overlap);
    text += "\n";
    text += FormatText("%s,%.3f,<->,%.3f\n", "時間範囲(ms)", std::min(t0, t1), std::max(t0, t1));
    text += "\n";
    // The file is still returned after a failed write; the caller carries on and Finish gives the
    // result.
    if (!file->WriteText(text)) stream.MarkFailed();
    return file;
}

// Returns 0, or -1 with the error filled in. It closes the stream, so the file must not be used
// afterwards.
int Finish(CRecordStream& stream, plat::File* file, const std::string& body, const char* path, bool matrix,
           GraphErrorRecord* error) {
    if (!file->WriteText(body)) stream.MarkFailed();
    if (stream.Close()) return 0;
    error->code = matrix ? kErrorMatrixCsvWrite : kErrorCsvWrite;
    error->text = path ? path : "";
    return -1;
}

}  // namespace

// Returns ascending indices into the source's frames. Both time limits are inclusive and may come
// in either order.
std::vector<int> ShortTimeCsvFrames(const ShortTimeCsvSource& source, double t0, double t1) {
    if (t1 < t0) std::swap(t0, t1);
    const SpectrumGraphSettings& s = *source.settings;
    const int ratio = s.thinRatio;
    // The ratio test also keeps the modulo below from dividing by zero, since it is reached only
    // when thinning is on.
    const bool thin = GetGraphAppSettings().thinOutAnalysis != 0 && s.fast3dOff == 0 && ratio > 1;
    std::vector<int> taken;
    const std::vector<SpectrumFrame>& frames = *source.frames;
    for (int k = 0; k < static_cast<int>(frames.size()); ++k) {
        const double t = frames[static_cast<std::size_t>(k)].time;
        // Thinning goes by the index in the full list, not by the position within the range. With
        // ratio 3, a range covering frames 4 to 10 gives 6 and 9.
        if (t < t0 || t > t1 || (thin && k % ratio != 0)) continue;
        taken.push_back(k);
    }
    return taken;
}

// Pools the peaks of the chosen frames, sorts them by level and writes at most eight rows, each
// with a different frequency.
int WriteShortTimePickupCsv(const ShortTimeCsvSource& source, const char* path, double t0, double t1,
                            GraphErrorRecord* error) {
    CRecordStream stream;
    SpectrumCsvChannel channel;
    plat::File* file = OpenCsv(stream, source, path, t0, t1, false, &channel, error);
    if (!file) return -1;
    std::vector<PeakRecord> peaks;
    const int halfWidth = GetGraphAppSettings().peakDetectCoef;
    for (int k : ShortTimeCsvFrames(source, t0, t1)) {
        const SpectrumFrame& f = (*source.frames)[static_cast<std::size_t>(k)];
        if (!f.values || f.count <= 0) continue;
        int lines[kMaxPickups] = {};
        const int found = FindPeaks(lines, kMaxPickups, halfWidth, f.values, f.count);
        for (int i = 0; i < found; ++i)
            peaks.push_back(PeakRecord{f.time, lines[i] * source.lineSpacing, f.values[lines[i]]});
    }
    // Strongest first; the stable sort keeps equal levels in frame order, so the earlier frame's
    // peak comes first.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const PeakRecord& a, const PeakRecord& b) { return a.level > b.level; });
    const std::string unit = source.settings->analysis.unit == 4 ? "dB" : channel.unit;
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    std::string body = "No,時間(ms),周波数(Hz),ﾃﾞｰﾀ,単位\n";
    std::vector<double> written;
    for (const PeakRecord& p : peaks) {
        if (written.size() >= kMaxPickups) break;
        if (std::find(written.begin(), written.end(), p.frequency) != written.end()) continue;
        written.push_back(p.frequency);
        body += FormatText("%d,%g,%g,", static_cast<int>(written.size()), p.time, p.frequency) +
                CsvValueText(p.level, digits) + "," + unit + "\n";
    }
    return Finish(stream, file, body, path, false, error);
}

int WriteShortTimeMatrixCsv(const ShortTimeCsvSource& source, const char* path, double t0, double t1,
                            GraphErrorRecord* error) {
    CRecordStream stream;
    SpectrumCsvChannel channel;
    plat::File* file = OpenCsv(stream, source, path, t0, t1, true, &channel, error);
    if (!file) return -1;
    const std::vector<int> taken = ShortTimeCsvFrames(source, t0, t1);
    auto frame = [&](int k) -> const SpectrumFrame& { return (*source.frames)[static_cast<std::size_t>(k)]; };
    int n = 0;
    if (!taken.empty()) {
        n = frame(taken.front()).count;
        // The table is cut to the shortest chosen frame so that every row and column index is
        // valid in each: counts of 400, 400 and 256 give 256 lines. With no frames chosen, n stays
        // 0 and only headings are written.
        for (int k : taken) n = std::min(n, frame(k).count);
    }
    n = std::max(n, 0);
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    auto value = [&](double v) { return "," + CsvValueText(v, digits); };
    std::string body;
    // Zero puts one frame in each row with OA as the last column; other values transpose the
    // table, with OA as the last row.
    if (GetGraphAppSettings().csvAxis3D == 0) {
        body += FormatText(",%s\n", "周波数(Hz)");
        body += "時間(ms)";
        for (int j = 0; j < n; ++j) body += FormatText(",%g", j * source.lineSpacing);
        body += ",OA\n";
        for (int k : taken) {
            const SpectrumFrame& f = frame(k);
            body += FormatText("%.3f", static_cast<double>(f.time));
            for (int j = 0; j < n; ++j) body += value(f.values[j]);
            body += value(f.overall) + "\n";
        }
    } else {
        body += FormatText(",%s\n", "時間(ms)");
        body += "周波数(Hz)";
        for (int k : taken) body += FormatText(",%.3f", static_cast<double>(frame(k).time));
        body += "\n";
        for (int j = 0; j < n; ++j) {
            body += FormatText("%g", j * source.lineSpacing);
            for (int k : taken) body += value(frame(k).values[j]);
            body += "\n";
        }
        body += "OA";
        for (int k : taken) body += value(frame(k).overall);
        body += "\n";
    }
    return Finish(stream, file, body, path, true, error);
}

std::string ShortTimeCsvFileName(const SpectrumGraphSettings& settings, const char* kindWord, int code) {
    char id[32] = {};
    FormatChannelName(id, settings.analysis.channel);
    // Codes 31 to 33 put ".Pickup" ahead of the kind word and the channel id.
    std::string suffix = code == 31 || code == 32 || code == 33 ? ".Pickup" : "";
    suffix += std::string(".") + kindWord + "." + id;
    return SpectrumCsvFileName(OpenDataFileTitle(), suffix, ".CSV");
}
