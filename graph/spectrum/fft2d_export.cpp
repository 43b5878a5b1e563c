// The FFT-2D pane's text files: the pick-up and spectrum CSV files, the analysis-result file
// of batch analysis, and the combination of all analysis-result files of the data folder.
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
#include "graph/core/number_format.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_csv.h"
#include "manager/app_services.h"
#include "manager/data_manager.h"

namespace {

constexpr int kMaxPeaks = 8;

// The mode's name, null for one without (the file says "OFF").
const char* AveragingKindOrNull(int mode) {
    const char* name = AveragingModeName(mode);
    return *name ? name : nullptr;
}

// A value column: "%g", or CsvDecimalPoint digits.
std::string ValueText(double value) {
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    return digits >= 0 ? FormatText("%.*f", digits, value) : FormatText("%g", value);
}

std::string DataFileTitle(CDataManager* dm) {
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    return SplitPath(name).name;
}

}  // namespace

void CFft2DGraph::WriteCsvConditions(const char* name, const char* unit, double rate, plat::File* file) {
    CsvChannel channel;
    channel.name = name;
    channel.unit = unit;
    channel.rate = rate;
    CsvAveragingState state;
    state.monitoring = IsGraphMonitoring();
    state.live = settings_.liveAveraging;
    state.batch = settings_.rangeAveraging;
    state.singleFrame = options_.singleFrame == 1;
    state.averagedFrameCount = res().averagedCount;
    state.liveKind = AveragingKindOrNull(state.live.mode);
    state.batchKind = AveragingKindOrNull(state.batch.mode);
    const double start = settings_.rangeStart, end = settings_.rangeEnd;  // copies: the record is packed
    const std::string text =
        SpectrumCsvConditionHead(settings_, channel) + CsvAveragingLines(state) + CsvRangeLines(start, end);
    if (file) file->WriteText(text);
}

int CFft2DGraph::WritePeakCsv(const char* path) {
    return WriteCsv(path, false);
}

int CFft2DGraph::WriteSpectrumCsv(const char* path) {
    return WriteCsv(path, true);
}

int CFft2DGraph::WriteCsv(const char* path, bool spectrum) {
    CsvChannel channel;
    if (!FindCsvChannel(settings_.analysis.channel, &channel)) {
        char id[32] = {};
        FormatChannelName(id, settings_.analysis.channel);
        error_.code = kErrorBadSelectedChannel;
        error_.text = FormatText("%s:%s", "ﾁｬﾈﾙ", id);
        return -1;
    }
    CRecordStream stream;
    plat::File* file = stream.Open(path ? path : "", "wt");
    if (!file) {
        error_.code = kErrorCsvWrite;
        error_.text = path ? path : "";
        return -1;
    }
    WriteGraphCsvFileInfo(file);
    WriteCsvConditions(channel.name.c_str(), channel.unit.c_str(), channel.rate, file);
    const std::string unit = settings_.analysis.unit == 4 ? "dB" : channel.unit;
    std::string text;
    if (spectrum) {
        text = "周波数(Hz),ﾃﾞｰﾀ,単位\n";
        for (int k = 0; k < res().displayCount; ++k)
            text +=
                FormatText("%g,", k * res().lineSpacing) + ValueText(res().display[k]) + "," + unit + "\n";
        text += std::string("OA,") + ValueText(res().displayOverall) + "," + unit + "\n";
    } else {
        text = "No,周波数(Hz),ﾃﾞｰﾀ,単位\n";
        int lines[kMaxPeaks] = {};
        const int found = res().displayCount > 0
                              ? FindPeaks(lines, kMaxPeaks, GetGraphAppSettings().peakDetectCoef,
                                          res().display.data(), res().displayCount)
                              : 0;
        for (int i = 0; i < found; ++i) {
            const int k = lines[i];
            text += FormatText("%d,%g,", i + 1, k * res().lineSpacing) + ValueText(res().display[k]) + "," +
                    unit + "\n";
        }
    }
    if (!file->WriteText(text)) stream.MarkFailed();
    if (!stream.Close()) {
        error_.code = kErrorCsvWrite;
        error_.text = path ? path : "";
        return -1;
    }
    return 0;
}

char* CFft2DGraph::BuildCsvFileName(char* out, int kind) {
    const std::string title = DataFileTitle(GetGraphDataManager());
    char id[32] = {};
    FormatChannelName(id, settings_.analysis.channel);
    std::string suffix = kind == 31 || kind == 32 || kind == 33 ? ".Pickup" : "";
    suffix += std::string(".FFT-2D.") + id;
    const std::string ext = kind == 82 ? ".OW" : ".CSV";
    const std::string name =
        title.size() + suffix.size() + ext.size() <= 256 ? title + suffix + ext : title + ext;
    const std::size_t n = std::min<std::size_t>(name.size(), 256);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

char* CFft2DGraph::BuildChannelCsvFileName(char* out, int channelId) {
    const std::string title = DataFileTitle(GetGraphDataManager());
    char id[32] = {};
    FormatChannelName(id, channelId);
    const std::string suffix = std::string(".FFT-2D.") + id;
    const std::string name =
        title.size() + suffix.size() + 4 <= 256 ? title + suffix + ".CSV" : title + ".CSV";
    const std::size_t n = std::min<std::size_t>(name.size(), 256);
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

int CFft2DGraph::WriteAnalysisResult() {
    CDataManager* dm = GetGraphDataManager();
    const std::string folder = AnalysisFolder(dm);
    char path[MAX_PATH] = {};
    JoinPathExt(path, folder, DataFileTitle(dm) + "_Analysis", ".CSV");
    if (options_.singleFrame == 1) {
        ComputeFrameSpectrum(settings_.rangeStart);
    } else {
        ComputeRangeFrames(settings_.rangeStart, settings_.rangeEnd);
        AverageFrames(settings_.rangeAveraging.mode);
    }
    const int count = std::min(res().resultCount, static_cast<int>(res().result.size()));
    if (const int written = WriteAnalysisResultFile(path, res().result.data(), count); written != 0) {
        SetAnalysisResultError(error_, written, path);
        return -1;
    }
    return 0;
}
