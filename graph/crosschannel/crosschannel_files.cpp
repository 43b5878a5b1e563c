/*
 * Writes the CSV lists of a result and writes, reads and combines the batch result files, which
 * hold one frame of complex values each. A list is built as one string from the conditions, a
 * header and the rows, then written in a single call. Combining finds the batch files by the name
 * pattern that BatchResultFilePath produces, reads each through one shared set of columns and adds
 * it to the outputs. Writers mark a failed write on the stream before closing it, so the result of
 * Close decides between success and failure.
 */
#include "graph/crosschannel/crosschannel_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/files/data_file_list.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "dsp/peak_search.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "manager/data_manager.h"

namespace {

constexpr int kMaxPeaks = 8;
constexpr std::size_t kMaxLine = 1023;

std::string DataFileTitle(CDataManager* dm) {
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    return SplitPath(name).name;
}

}  // namespace

// Each lookup depends on the one before: the index gives the channel data, and its file and
// channel indexes give the data channel. The error record is touched only on failure, so an
// earlier error survives a success.
bool FindCrossChannelCsvChannel(int channelId, int code, CsvChannel* out, GraphErrorRecord* error) {
    CDataManager* dm = GetGraphDataManager();
    const int k = dm ? dm->FindChanData(channelId) : -1;
    const ChanData* data = k >= 0 ? dm->GetChanData(k) : nullptr;
    // Without its data channel there is no rate to write: counted as missing.
    if (data && dm->GetDataChannel(data->fileIndex, data->dChanIndex) && FindCsvChannel(channelId, out))
        return true;
    error->code = code;
    error->text = FormatText("%s:%s", "ﾁｬﾈﾙ", FormatChannelName(channelId).c_str());
    return false;
}

int WriteCrossChannelCsv(const char* path, bool pickup, const std::string& conditions,
                         const CrossChannelCsvList& list, GraphErrorRecord* error) {
    // A null path becomes an empty string, so that opening and the error text both have something
    // to work with.
    const char* target = path ? path : "";
    CRecordStream stream;
    plat::File* file = stream.Open(target, "wt");
    if (!file) {
        error->code = pickup ? kErrorCsvWrite : kErrorMatrixCsvWrite;
        error->text = target;
        return -1;
    }
    WriteGraphCsvFileInfo(file);
    const int digits = GetGraphAppSettings().csvDecimalPoint;
    std::string text = conditions;
    text += pickup ? list.pickupHeader : list.fullHeader;
    text += "\n";
    const int count = list.values ? std::max(list.count, 0) : 0;
    // Rows are formatted into one buffer: a full list may have 32768 of them.
    char row[128];
    // Appends the value to the position already formatted in `row`, so the caller must fill `row`
    // first. A negative digit setting means %g. The cap of 20 decimals keeps the longest float, 39
    // digits before the point, well inside 128 bytes together with its line end.
    auto addValue = [&](int k) {
        const double v = list.values[k];
        const std::size_t used = std::strlen(row);
        if (digits >= 0)
            std::snprintf(row + used, sizeof row - used, "%.*f\n", std::min(digits, 20), v);
        else
            std::snprintf(row + used, sizeof row - used, "%g\n", v);
        text += row;
    };
    if (pickup) {
        int peaks[kMaxPeaks] = {};
        const int found =
            count > 0 ? FindPeaks(peaks, kMaxPeaks, GetGraphAppSettings().peakDetectCoef, list.values, count)
                      : 0;
        for (int i = 0; i < found; ++i) {
            // Peaks are numbered from 1, and their position comes from the point index: with
            // origin -256 and step 0.5, index 520 is written as 4.
            std::snprintf(row, sizeof row, "%d,%g,", i + 1, list.origin + peaks[i] * list.step);
            addValue(peaks[i]);
        }
    } else {
        // 24 bytes a row is only an estimate to save reallocations; longer rows still fit, as the
        // string grows.
        text.reserve(text.size() + static_cast<std::size_t>(count) * 24);
        for (int i = 0; i < count; ++i) {
            std::snprintf(row, sizeof row, "%g,", list.origin + i * list.step);
            addValue(i);
        }
    }
    if (!file->WriteText(text)) stream.MarkFailed();
    if (!stream.Close()) {
        error->code = pickup ? kErrorCsvWrite : kErrorMatrixCsvWrite;
        error->text = target;
        return -1;
    }
    return 0;
}

std::string BatchResultFilePath(CDataManager* dm) {
    char path[MAX_PATH] = {};
    JoinPathExt(path, AnalysisFolder(dm), DataFileTitle(dm) + "_Analysis", ".CSV");
    return path;
}

// The pattern must match the ending that BatchResultFilePath gives, or written files would not be
// found again. The list's entries are joined to the folder once more to form full paths.
void ForEachBatchResultFile(CDataManager* dm, const std::function<void(const std::string&)>& read) {
    const std::string folder = AnalysisFolder(dm);
    char pattern[MAX_PATH] = {};
    JoinPath(pattern, folder, "*_Analysis.CSV");
    CDataFileList list;
    const int files = list.Find(pattern);
    for (int i = 0; i < files; ++i) {
        char path[MAX_PATH] = {};
        JoinPath(path, folder, list.GetAt(i));
        read(path);
    }
}

int WriteComplexResultFile(std::string_view path, std::span<const CComplex* const> columns, int count) {
    // Tested before the file is opened, so a call without values leaves an existing file alone.
    if (count < 1) return kAnalysisNoResult;
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (!file) return -1;
    std::string text = FormatText("%d\n", count);
    char cell[64];
    for (int k = 0; k < count; ++k) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // A pair is followed by a comma except in the last column, which ends the line; three
            // columns thus give six numbers a line.
            std::snprintf(cell, sizeof cell, c + 1 < columns.size() ? "%g,%g," : "%g,%g\n", columns[c][k].re,
                          columns[c][k].im);
            text += cell;
        }
    }
    if (!file->WriteText(text)) stream.MarkFailed();
    return stream.Close() ? 0 : -1;
}

// The columns must each have room for `count` values. They are filled line by line, so a refusal
// halfway leaves them partly overwritten, and *numbers is set only on success.
int ReadComplexResult(plat::File* file, std::span<CComplex* const> columns, int count, int* numbers) {
    std::string line;
    if (!file || columns.empty() || columns.size() > 3) return -1;
    if (!file->ReadLine(line) || line.size() > kMaxLine) return -1;
    if (std::atoi(line.c_str()) != count || count < 0) return -1;
    const std::size_t fields = columns.size() * 2;
    // Room for three complex columns, the limit checked at the top.
    double values[2 * 3];
    std::size_t most = 0;
    for (int k = 0; k < count; ++k) {
        // A short file would leave values of the frame unknown: refused, not padded.
        if (!file->ReadLine(line) || line.size() > kMaxLine) return -1;
        std::fill(std::begin(values), std::end(values), 0.0);
        std::size_t at = 0, f = 0;
        // With two columns, "1.5,2,3" gives 1.5, 2, 3 and leaves the fourth value at 0, with f
        // ending at 3. The test at <= line.size() lets an empty field after a last comma count as
        // a number of value 0.
        for (; f < fields && at <= line.size(); ++f) {
            const std::size_t comma = std::min(line.find(',', at), line.size());
            values[f] = std::strtod(line.c_str() + at, nullptr);  // stops at the comma, as atof would
            at = comma + 1;
        }
        // An empty line also passes the loop once and would count as one number.
        if (!line.empty()) most = std::max(most, f);
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c][k] = CComplex{values[2 * c], values[2 * c + 1]};
    }
    if (numbers) *numbers = static_cast<int>(most);
    return 0;
}

int ReadComplexResultFile(std::string_view path, std::span<CComplex* const> columns, int count,
                          int* numbers) {
    plat::File file;
    if (!file.Open(path, "rt")) return -1;
    return ReadComplexResult(&file, columns, count, numbers);
}

int CombineComplexResultFiles(CDataManager* dm, int count, int mode,
                              std::span<std::vector<CComplex>* const> outputs, int leastNumbers) {
    // Cleared before the arguments are checked, so every return of 0 leaves the outputs empty.
    for (std::vector<CComplex>* out : outputs) out->clear();
    if (count < 1 || (mode != 1 && mode != 2) || outputs.empty() || outputs.size() > 3) return 0;
    const std::size_t n = static_cast<std::size_t>(count);
    std::vector<CComplex> read[3];
    CComplex* columns[3] = {};
    for (std::size_t c = 0; c < outputs.size(); ++c) {
        read[c].assign(n, CComplex{});
        columns[c] = read[c].data();
    }
    const std::span<CComplex* const> into(columns, outputs.size());
    // Every call overwrites the same `read` columns, so add() has to follow directly on the file
    // it is meant for. A file refused halfway leaves rubbish there, which is never added.
    auto readFile = [&](const std::string& path) {
        int numbers = 0;
        return ReadComplexResultFile(path, into, count, &numbers) == 0 && numbers >= leastNumbers;
    };
    for (std::vector<CComplex>* out : outputs) out->assign(n, CComplex{});
    int combined = 0;
    // Mode 1 only sums, and the division comes at the end. Mode 2 takes the first file whole and
    // then weighs: values 3, 6, 9 with w = 1/3 give 3, then 4, then about 5.67, where mode 1 gives
    // 18 / 3 = 6.
    auto add = [&](double w) {
        for (std::size_t c = 0; c < outputs.size(); ++c) {
            std::vector<CComplex>& out = *outputs[c];
            for (std::size_t k = 0; k < n; ++k) {
                if (mode == 1 || combined == 0)
                    out[k] = ComplexAdd(out[k], read[c][k]);
                else
                    out[k] =
                        ComplexAdd(ComplexMultiplyReal(out[k], 1.0 - w), ComplexMultiplyReal(read[c][k], w));
            }
        }
        // Counted after all columns are done, since combined == 0 must hold for every column of
        // the first file.
        ++combined;
    };
    if (mode == 1) {
        // The mean needs no count beforehand: each file is read once.
        ForEachBatchResultFile(dm, [&](const std::string& path) {
            if (readFile(path)) add(0.0);
        });
    } else {
        // The exponential weight is 1 over the count of readable files.
        std::vector<std::string> readable;
        // The first pass only collects the paths, because the weight needs their number. The
        // values are read again in the second pass, which saves keeping all files in memory.
        ForEachBatchResultFile(dm, [&](const std::string& path) {
            if (readFile(path)) readable.push_back(path);
        });
        const double w = readable.empty() ? 0.0 : 1.0 / static_cast<double>(readable.size());
        for (const std::string& path : readable)
            if (readFile(path)) add(w);
    }
    if (combined == 0) {
        for (std::vector<CComplex>* out : outputs) out->clear();
        return 0;
    }
    if (mode == 1) {
        for (std::vector<CComplex>* out : outputs)
            for (CComplex& v : *out) v = ComplexDivideReal(v, combined);
    }
    return combined;
}
