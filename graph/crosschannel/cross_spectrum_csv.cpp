// The CSV files of the cross-spectrum and FRF panes: the list of the largest peaks of the
// magnitude (gain) curve and the list of every displayed line, each after the data file's
// information block and the analysis conditions. Written through a temporary file that
// replaces the target only when complete.
#include <algorithm>
#include <string>

#include "data/condition/condition_records.h"
#include "data/files/data_file_header.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "dsp/peak_search.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/number_format.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_files.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"

namespace {

// What the conversion made of the values, as the information panel names it.
std::string UnitNameLine(const SpectrumAnalysisRecord& a, bool transfer) {
    // Unit 4 is tested first because dB applies to both panes and is the one case where the
    // weighting shows: 1 gives dB(A), 2 gives dB(C). Any other unit of an FRF is a plain ratio and
    // reads LIN.
    std::string name;
    if (a.unit == 4)
        name = a.weighting == 1 ? "dB(A)" : a.weighting == 2 ? "dB(C)" : "dB";
    else if (transfer)
        name = "LIN";
    else
        name = a.unit == 2 ? "rms" : a.unit == 5 ? "PWRrms" : "PWR";
    return "単位," + name + "\n";
}

}  // namespace

// Replaces *head with the condition lines, or returns false with it untouched and the error left
// in error_. The code passed in lets each kind of list report a missing channel in its own way.
// The rate line comes from the first channel alone; the computation accepts only channels of equal
// rate.
bool CCrossSpectrumGraph::CsvConditionHead(int code, std::string* head) {
    const bool transfer = IsTransfer();
    const int a = settings_.analysis.channel, b = settings_.analysis.inputChannel;
    CsvChannel first, second;
    if (!FindCrossChannelCsvChannel(a, code, &first, &error_) ||
        !FindCrossChannelCsvChannel(b, code, &second, &error_))
        return false;
    // The FRF names its input (the second channel) first.
    if (transfer)
        *head = CsvChannelLine("入力ﾁｬﾈﾙ", b, second, settings_.inputAcOff == 0) +
                CsvChannelLine("応答ﾁｬﾈﾙ", a, first, settings_.acOff == 0);
    else
        *head = CsvChannelLine("ﾁｬﾈﾙA", a, first, settings_.acOff == 0) +
                CsvChannelLine("ﾁｬﾈﾙB", b, second, settings_.inputAcOff == 0);
    *head += CsvUnitAndRateLines(first);
    *head += FormatText("%s,%d\n", "分解能", static_cast<int>(settings_.analysis.lines));
    *head += CsvWindowLine(settings_.analysis.window, settings_.analysis.windowParam);
    *head += UnitNameLine(settings_.analysis, transfer);
    return true;
}

// Writes the peak list when pickup is set, otherwise every line; returns 0, or -1 with error_
// filled. The condition head is built before the file is opened, so a missing channel does not
// touch the disk.
int CCrossSpectrumGraph::WriteCsv(const char* path, bool pickup) {
    const bool spectrumList = !pickup;
    std::string text;
    if (!CsvConditionHead(spectrumList ? kErrorMatrixBadChannel : kErrorBadSelectedChannel, &text)) return -1;
    text += exports_.CsvAveragingAndRangeLines();
    const char* target = path ? path : "";
    auto failed = [&] {
        error_.code = spectrumList ? kErrorMatrixCsvWrite : kErrorCsvWrite;
        error_.text = target;
        return -1;
    };
    CRecordStream stream;
    plat::File* file = stream.Open(target, "wt");
    if (!file) return failed();
    WriteGraphCsvFileInfo(file);
    const char* amplitude = IsTransfer() ? "ｹﾞｲﾝ" : "振幅";
    text += spectrumList ? FormatText("周波数(Hz),%s,単位,位相,単位\n", amplitude)
                         : FormatText("No,周波数(Hz),%s,単位,位相,単位\n", amplitude);
    const CrossChannelResult& r = computation_.display();
    const std::vector<float>& phase = computation_.displayPhase();
    // The arrays hold one element more than r.count, so the count normally decides and the spare
    // zero is not written. The sizes are a bound for arrays that are shorter.
    const int count = std::min({r.count, static_cast<int>(r.values.size()), static_cast<int>(phase.size())});
    // Outside dB the unit cell is a blank, not left out, so that the phase stays in its column.
    const std::string unit = settings_.analysis.unit == 4 ? "dB" : " ";
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    auto row = [&](int i) {
        return FormatText("%g,", i * r.step) + CsvValueText(r.values[i], digits) + "," + unit +
               FormatText(",%g,deg\n", static_cast<double>(phase[i]));
    };
    if (spectrumList) {
        for (int i = 0; i < count; ++i) text += row(i);
    } else if (count > 0) {
        int peaks[8];
        // The search runs over the magnitude in its displayed unit and returns line indices, at
        // most eight. The phase in each row is the one at the magnitude's peak. Without a peak the
        // file ends after the column headings.
        const int found = FindPeaks(peaks, 8, GetGraphAppSettings().peakDetectCoef, r.values.data(), count);
        for (int k = 0; k < found; ++k) text += FormatText("%d,", k + 1) + row(peaks[k]);
    }
    // A failed write is only marked here. Close then reports it, and the target keeps its former
    // content.
    if (!file->WriteText(text)) stream.MarkFailed();
    return stream.Close() ? 0 : failed();
}

// The response channel for an FRF, channel B for a cross spectrum; in both cases the one whose
// transform is not conjugated.
int CCrossSpectrumGraph::CsvNameChannel() const {
    return IsTransfer() ? settings_.analysis.channel : settings_.analysis.inputChannel;
}

// The cross spectrum becomes one column, the FRF two, in the order in which CombineBatch reads
// them back. Without a frame at t both arrays are empty, and the writer is given a single column
// of 0 values.
int CCrossSpectrumGraph::WriteBatchFile(const std::string& path, double t) {
    std::vector<CComplex> first, second;
    computation_.ComputeBatchSpectrum(t, &first, &second);
    const CComplex* columns[] = {first.data(), second.data()};
    return WriteComplexResultFile(path, std::span(columns, second.empty() ? 1 : 2),
                                  static_cast<int>(first.size()));
}
