/*
 * Writes the pane's spectrum or peak list as CSV text, builds default file names, and saves the
 * batch analysis result. An export runs from ExportCsv to WriteCsv, which checks the channel and
 * result, opens the file, writes the conditions and then the table. Failures are left in the
 * pane's error record, which ExportCsv returns as its reply. CSV export uses the displayed values,
 * while the analysis result is calculated anew from the stored range.
 */
#include "graph/spectrum/fft2d_export.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/peak_search.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/averaging_mode_names.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_csv.h"
#include "manager/app_services.h"
#include "manager/data_manager.h"

namespace {

constexpr int kMaxPeaks = 8;

// The mode's name, null for one without (the file says "OFF").
const char* AveragingKindOrNull(int mode) {
    // An empty name counts as no name; the pointer itself is read without a null test.
    const char* name = AveragingModeName(mode);
    return *name ? name : nullptr;
}

// A value column: "%g", or CsvDecimalPoint digits.
std::string ValueText(double value) {
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    // With 2 digits 1.5 becomes 1.50; a negative setting selects the shortest form, 1.5.
    return digits >= 0 ? FormatText("%.*f", digits, value) : FormatText("%g", value);
}

std::string DataFileTitle(CDataManager* dm) {
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    return SplitPath(name).name;
}

}  // namespace

// The averaging and range lines describe the pane's present state, so this should run while the
// result being exported is still current. A null file is accepted and nothing is written.
void CFft2DFiles::WriteCsvConditions(const char* name, const char* unit, double rate, plat::File* file) {
    const SpectrumGraphSettings& settings = pane_.settings();
    CsvChannel channel;
    channel.name = name;
    channel.unit = unit;
    channel.rate = rate;
    CsvAveragingState state;
    state.monitoring = IsGraphMonitoring();
    state.live = settings.liveAveraging;
    state.batch = settings.rangeAveraging;
    state.singleFrame = pane_.options().singleFrame == 1;
    state.averagedFrameCount = pane_.ResultSet().averagedCount;
    state.liveKind = AveragingKindOrNull(state.live.mode);
    state.batchKind = AveragingKindOrNull(state.batch.mode);
    const AnalysisSpan shown = pane_.analysis().ShownRange();
    const std::string text = SpectrumCsvConditionHead(settings, channel) + CsvAveragingLines(state) +
                             CsvRangeLines(shown.start, shown.end);
    if (file) file->WriteText(text);
}

// Both refusals come before the file is opened, so a bad channel or an absent spectrum neither
// creates nor empties a file. A peak list without a result is not refused: it gets its heading and
// no rows.
int CFft2DFiles::WriteCsv(const char* path, bool spectrum) {
    const SpectrumGraphSettings& settings = pane_.settings();
    const Fft2DResult& res = pane_.ResultSet();
    GraphErrorRecord& error = *pane_.GetError();
    CsvChannel channel;
    if (!FindCsvChannel(settings.analysis.channel, &channel)) {
        char id[32] = {};
        FormatChannelName(id, settings.analysis.channel);
        error.code = kErrorBadSelectedChannel;
        error.text = FormatText("%s:%s", "ﾁｬﾈﾙ", id);
        return -1;
    }
    // A frame that does not fit the record leaves no spectrum: an "OA,0" file would pass for one.
    if (spectrum && res.displayCount <= 0) {
        SetAnalysisResultError(error, kAnalysisNoResult, path ? path : "");
        return -1;
    }
    CRecordStream stream;
    plat::File* file = stream.Open(path ? path : "", "wt");
    if (!file) {
        error.code = kErrorCsvWrite;
        error.text = path ? path : "";
        return -1;
    }
    WriteGraphCsvFileInfo(file);
    WriteCsvConditions(channel.name.c_str(), channel.unit.c_str(), channel.rate, file);
    // Decibel display replaces the channel's unit in every row, as the displayed values are no
    // longer in that unit.
    const std::string unit = settings.analysis.unit == 4 ? "dB" : channel.unit;
    std::string text;
    if (spectrum) {
        text = "周波数(Hz),ﾃﾞｰﾀ,単位\n";
        // The frequency is the index times the line spacing: with 2.5 Hz, two decimals and unit V,
        // a value of 1.5 at index 4 gives the row 10,1.50,V. The overall value follows as the last
        // row.
        for (int k = 0; k < res.displayCount; ++k)
            text += FormatText("%g,", k * res.lineSpacing) + ValueText(res.display[k]) + "," + unit + "\n";
        text += std::string("OA,") + ValueText(res.displayOverall) + "," + unit + "\n";
    } else {
        text = "No,周波数(Hz),ﾃﾞｰﾀ,単位\n";
        int lines[kMaxPeaks] = {};
        const int found = res.displayCount > 0
                              ? FindPeaks(lines, kMaxPeaks, GetGraphAppSettings().peakDetectCoef,
                                          res.display.data(), res.displayCount)
                              : 0;
        // Rows are numbered from 1 in the order FindPeaks delivers them, at most kMaxPeaks of
        // them.
        for (int i = 0; i < found; ++i) {
            const int k = lines[i];
            text += FormatText("%d,%g,", i + 1, k * res.lineSpacing) + ValueText(res.display[k]) + "," +
                    unit + "\n";
        }
    }
    // A failed write is noted on the stream, so that it is reported through the same test as a
    // failed close.
    if (!file->WriteText(text)) stream.MarkFailed();
    if (!stream.Close()) {
        error.code = kErrorCsvWrite;
        error.text = path ? path : "";
        return -1;
    }
    return 0;
}

char* CFft2DFiles::BuildCsvFileName(char* out, int code) {
    const SpectrumGraphSettings& settings = pane_.settings();
    const std::string title = DataFileTitle(GetGraphDataManager());
    char id[32] = {};
    FormatChannelName(id, settings.analysis.channel);
    std::string suffix = IsStatisticsNotice(code) ? ".Pickup" : "";
    suffix += std::string(".FFT-2D.") + id;
    const std::string ext = ExportFileExtension(code);
    // Beyond 256 characters the suffix is dropped whole rather than cut: a title of 245, a suffix
    // of 11 and an extension of 4 make 260, so the name becomes title and extension, 249 long.
    const std::string name =
        title.size() + suffix.size() + ext.size() <= 256 ? title + suffix + ext : title + ext;
    // Even title and extension alone may be too long, so the copy is cut at 256. The terminator
    // can then fall on out[256], which is why the buffer needs 257 bytes.
    const std::size_t n = std::min<std::size_t>(name.size(), 256);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

char* CFft2DFiles::BuildChannelCsvFileName(char* out, int channelId) {
    const std::string title = DataFileTitle(GetGraphDataManager());
    char id[32] = {};
    FormatChannelName(id, channelId);
    const std::string suffix = std::string(".FFT-2D.") + id;
    // The 4 is the length of the fixed extension. The limit and the cut work as in
    // BuildCsvFileName, but the channel comes from the caller instead of the settings.
    const std::string name =
        title.size() + suffix.size() + 4 <= 256 ? title + suffix + ".CSV" : title + ".CSV";
    const std::size_t n = std::min<std::size_t>(name.size(), 256);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

int CFft2DFiles::WriteAnalysisResult() {
    const SpectrumGraphSettings& settings = pane_.settings();
    CFft2DSpectrum& spectrum = pane_.analysis().spectrum();
    const Fft2DResult& res = spectrum.ResultSet();
    CDataManager* dm = GetGraphDataManager();
    const std::string folder = AnalysisFolder(dm);
    char path[MAX_PATH] = {};
    JoinPathExt(path, folder, DataFileTitle(dm) + "_Analysis", ".CSV");
    // A single frame is taken at the start of the range and the range's end plays no part.
    // Otherwise the frames of the whole range are computed first and then averaged, in that order.
    if (pane_.options().singleFrame == 1) {
        spectrum.ComputeFrameSpectrum(settings.rangeStart);
    } else {
        spectrum.ComputeRangeFrames(settings.rangeStart, settings.rangeEnd);
        spectrum.AverageFrames(settings.rangeAveraging.mode);
    }
    // Takes the smaller of the reported count and the stored size, so the writer is not sent past
    // the end of the vector.
    const int count = std::min(res.resultCount, static_cast<int>(res.result.size()));
    if (const int written = WriteAnalysisResultFile(path, res.result.data(), count); written != 0) {
        SetAnalysisResultError(*pane_.GetError(), written, path);
        return -1;
    }
    return 0;
}

// The record is cleared after the recalculation, so the reply tells of the file writing alone. The
// writers' return values can be ignored because each failure also sets the record. The reply
// points into the pane, so the receiver must not free it.
intptr_t CFft2DFiles::ExportCsv(const DisplayNotice& notice, bool spectrum, bool recalculate) {
    if (recalculate) pane_.analysis().RecalculateCurrent();
    pane_.ClearError();
    const char* path = reinterpret_cast<const char*>(notice.wParam);
    if (path) {
        if (spectrum)
            WriteSpectrumCsv(path);
        else
            WritePeakCsv(path);
    }
    return reinterpret_cast<intptr_t>(pane_.GetError());
}
