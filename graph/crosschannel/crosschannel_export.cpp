// The cross-channel panes' files: the CSV lists of the result, the default CSV name, and the
// batch analysis's result file per data file and their combination.
#include <cstring>

#include "data/util/error_codes.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/data_manager.h"

namespace {

// The reference points into the record itself: it is valid only as long as the record's bytes are,
// and a whole SpectrumAveraging must fit behind the offset.
const SpectrumAveraging& AveragingIn(std::span<const BYTE> record, std::size_t offset) {
    return *reinterpret_cast<const SpectrumAveraging*>(record.data() + offset);
}

}  // namespace

// A null name means that the kind has no text. Here only kind 1 has one; the frequency panes
// answer for kind 2 as well.
const char* CCrossChannelFileKind::CsvAveragingKind(int kind) const {
    return kind == 1 ? "加算平均" : nullptr;
}

int CCrossChannelExport::WritePickupCsv(const char* path) {
    return pane_.WriteCsv(path, true);
}

int CCrossChannelExport::WriteFullCsv(const char* path) {
    return pane_.WriteCsv(path, false);
}

// The condition head is built before the file is touched, so a missing channel returns -1 with
// nothing written and the reason already in the pane's error record. `pickup` chooses the error
// code for that case and later the peak list or the full list.
int CCrossChannelExport::WriteListCsv(const char* path, bool pickup) {
    std::string text;
    if (!pane_.CsvConditionHead(pickup ? kErrorBadSelectedChannel : kErrorMatrixBadChannel, &text)) return -1;
    text += CsvAveragingAndRangeLines();
    return WriteCrossChannelCsv(path, pickup, text, pane_.CsvList(), &pane_.error_);
}

// Gathers the live and the batch averaging with the names of their kinds, plus the monitoring and
// single-frame states, and leaves the choice between them to CsvAveragingLines. The kind names
// come from the pane, because the pane types differ in what they name.
std::string CCrossChannelExport::CsvAveragingAndRangeLines() {
    CsvAveragingState state;
    state.monitoring = pane_.Monitoring();
    state.live = AveragingIn(pane_.Record(), pane_.fields_.realtimeAveraging);
    state.batch = AveragingIn(pane_.Record(), pane_.fields_.batchAveraging);
    state.singleFrame = pane_.SingleFrameMode();
    state.averagedFrameCount = pane_.Result().averagedFrameCount;
    state.liveKind = pane_.CsvAveragingKind(state.live.mode);
    state.batchKind = pane_.CsvAveragingKind(state.batch.mode);
    // The range written is the one ShownRange gives, not the raw start and end of the settings
    // record.
    const AnalysisSpan shown = pane_.ShownRange();
    return CsvAveragingLines(state) + CsvRangeLines(shown.start, shown.end);
}

std::string CCrossChannelExport::BuildCsvFileName(int code) const {
    return SpectrumCsvFileName(pane_.KindTag(), pane_.CsvNameChannel(), code);
}

// The answer is the pane's error record as an integer, not the writer's return code, which is
// dropped here. A failure therefore has to be recorded in pane_.error_ to reach the sender.
intptr_t CCrossChannelExport::OnCsvNotice(const DisplayNotice& notice) {
    // The two batch codes recalculate before writing, so that the list holds the result for the
    // current range or frame; the other codes write the result as it stands.
    if (notice.code == kNoticeStatisticsBatch || notice.code == kNoticeGroupCsvBatch)
        pane_.RecalculateCurrent();
    // Cleared after the recalculation, so an error left by an earlier step is not reported as one
    // of this file.
    pane_.ClearError();
    const char* path = reinterpret_cast<const char*>(notice.wParam);
    if (notice.code == kNoticeStatisticsAll || notice.code == kNoticeStatisticsBatch)
        WritePickupCsv(path);
    else
        WriteFullCsv(path);
    return reinterpret_cast<intptr_t>(pane_.GetError());
}

// Writes the frame that begins at the start of the range, computed anew by the pane's
// WriteBatchFile. Any nonzero code from it, kAnalysisNoResult included, becomes an error text and
// -1.
int CCrossChannelExport::WriteBatchAnalysisFile() {
    const std::string path = BatchResultFilePath(GetGraphDataManager());
    if (const int written = pane_.WriteBatchFile(path, pane_.RangeStart()); written != 0) {
        SetAnalysisResultError(pane_.error_, written, path);
        return -1;
    }
    return 0;
}

// Takes over the settings the batch run sends before computing: the averaging block through
// wParam, the display mode through lParam. Both are stored in the pane's own records, so they stay
// in force after the file is written.
intptr_t CCrossChannelExport::OnBatchFileNotice(const DisplayNotice& notice) {
    // wParam is the address of a whole SpectrumAveraging; zero leaves the pane's batch averaging
    // as it is.
    if (notice.wParam)
        std::memcpy(pane_.GetSettingsRecord().data() + pane_.fields_.batchAveraging,
                    reinterpret_cast<const void*>(notice.wParam), sizeof(SpectrumAveraging));
    // The display mode as the batch run sends it; only 1 counts as the single frame.
    WriteInt32At(pane_.MutableOptions(), 0, static_cast<std::int32_t>(notice.lParam));
    pane_.ClearError();
    WriteBatchAnalysisFile();
    return reinterpret_cast<intptr_t>(pane_.GetError());
}

// ---- correlation

bool CCorrelationGraph::CsvConditionHead(int code, std::string* head) {
    const bool cross = computation_.cross();
    CsvChannel a, b;
    // Channel B is looked up only for a cross-correlation. An autocorrelation never fails because
    // of it and gets a single channel line.
    if (!FindCrossChannelCsvChannel(settings_.channelA, code, &a, &error_)) return false;
    if (cross && !FindCrossChannelCsvChannel(settings_.channelB, code, &b, &error_)) return false;
    std::string text;
    if (cross) {
        text += CsvChannelLine("ﾁｬﾈﾙA", settings_.channelA, a, false);
        text += CsvChannelLine("ﾁｬﾈﾙB", settings_.channelB, b, false);
    } else {
        text += CsvChannelLine("ﾁｬﾈﾙ", settings_.channelA, a, false);
    }
    // Unit and sampling rate are written once, from channel A.
    text += CsvUnitAndRateLines(a);
    text += FormatText("%s,%d\n", "ﾌﾚｰﾑ長", static_cast<int>(settings_.frameLength));
    *head = text;
    return true;
}

CrossChannelCsvList CCorrelationGraph::CsvList() const {
    const CrossChannelResult& r = computation_.result();
    CrossChannelCsvList list;
    list.values = r.values.empty() ? nullptr : r.values.data();
    // The list never promises more points than the vector holds, even if the result states a
    // larger count.
    list.count = std::min(r.count, static_cast<int>(r.values.size()));
    list.step = r.step;
    // Puts the zero lag in the middle of the list: 1024 points with a step of 0.5 start at -256,
    // and point 512 lies at 0. This agrees with the count / 2 centre used by DrawTrace.
    list.origin = -r.count * r.step * 0.5;
    list.pickupHeader = "No,時間(ms),相関度";
    list.fullHeader = "時間(ms),相関度";
    return list;
}

// One column holds the spectrum of the frame at t. An empty spectrum passes a count of 0, for
// which WriteComplexResultFile returns kAnalysisNoResult without creating a file.
int CCorrelationGraph::WriteBatchFile(const std::string& path, double t) {
    computation_.ComputeFileSpectrum(t);
    const std::vector<CComplex>& spectrum = computation_.fileSpectrum();
    const CComplex* columns[] = {spectrum.data()};
    return WriteComplexResultFile(path, columns, static_cast<int>(spectrum.size()));
}

void CCorrelationGraph::CombineAnalysisFiles(int kind) {
    computation_.CombineFiles(GetGraphDataManager(), kind);
}

// ---- coherence

const char* CFrequencyPaneGraph::CsvAveragingKind(int kind) const {
    return kind == 1 ? "加算平均" : kind == 2 ? "指数化平均" : nullptr;
}

bool CCoherenceGraph::CsvConditionHead(int code, std::string* head) {
    CsvChannel response, input;
    // The response is looked up first although the input line is written first, so when both
    // channels are missing the error names the response. `head` is set only once both are found.
    if (!FindCrossChannelCsvChannel(settings_.analysis.channel, code, &response, &error_) ||
        !FindCrossChannelCsvChannel(settings_.analysis.inputChannel, code, &input, &error_))
        return false;
    std::string text =
        CsvChannelLine("入力ﾁｬﾈﾙ", settings_.analysis.inputChannel, input, settings_.inputAcOff == 0);
    text += CsvChannelLine("応答ﾁｬﾈﾙ", settings_.analysis.channel, response, settings_.acOff == 0);
    text += CsvUnitAndRateLines(response);
    text += FormatText("%s,%d\n", "分解能", static_cast<int>(settings_.analysis.lines));
    text += CsvWindowLine(settings_.analysis.window, settings_.analysis.windowParam);
    *head = text;
    return true;
}

// No origin is set, so it keeps its default of 0 and point i lies at i x step.
CrossChannelCsvList CCoherenceGraph::CsvList() const {
    const CrossChannelResult& r = computation_.result();
    CrossChannelCsvList list;
    list.values = r.values.empty() ? nullptr : r.values.data();
    list.count = std::min(r.count, static_cast<int>(r.values.size()));
    list.step = r.step;
    list.pickupHeader = "No,周波数(Hz),ｹﾞｲﾝ";
    list.fullHeader = "周波数(Hz),ｹﾞｲﾝ";
    return list;
}

// The columns are written as cross, input and response spectrum. The line count comes from the
// cross spectrum, so the other two must hold at least as many values.
int CCoherenceGraph::WriteBatchFile(const std::string& path, double t) {
    computation_.ComputeFileSpectra(t);
    const CComplex* columns[] = {computation_.crossSpectrum().data(), computation_.inputSpectrum().data(),
                                 computation_.responseSpectrum().data()};
    return WriteComplexResultFile(path, columns, static_cast<int>(computation_.crossSpectrum().size()));
}

void CCoherenceGraph::CombineAnalysisFiles(int kind) {
    computation_.CombineFiles(GetGraphDataManager(), kind);
}
