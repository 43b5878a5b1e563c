/*
 * Names the CSV files of cross-channel results and writes, reads and combines complex spectra kept
 * as text. File names come from the title of the manager's current data file, so that file must be
 * current when a name is asked for. The writer puts a count line before the values, and the reader
 * accepts a file only when that count equals the caller's. The combiner runs this reader over each
 * file of the analysis folder whose name has the batch ending, first to count the usable ones and
 * then to accumulate them.
 */
#include "graph/crosschannel/cross_spectrum_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/files/data_file_list.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/path.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "manager/data_manager.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

// Without a manager the zeroed buffer is split as an empty path.
std::string DataFileTitleOf(CDataManager* dm) {
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    return SplitPath(name).name;
}

}  // namespace

std::string CrossChannelCsvFileName(const char* kind, int channelId, int code) {
    const std::string title = DataFileTitleOf(GetGraphDataManager());
    char id[32] = {};
    FormatChannelName(id, channelId);
    const bool pickup = code == static_cast<int>(kNoticeStatisticsAll) ||
                        code == static_cast<int>(kNoticeStatisticsRange) ||
                        code == static_cast<int>(kNoticeStatisticsBatch);
    const std::string tag = std::string(pickup ? ".Pickup" : "") + "." + kind + "." + id;
    // The 4 stands for ".CSV". A title of 200 bytes with a tag of 52 makes exactly 256 and is
    // kept; one byte more drops the whole tag, so a name never carries half a kind or channel.
    return (title.size() + tag.size() + 4 <= 256 ? title + tag : title) + ".CSV";
}

std::string BatchResultPath(CDataManager* dm) {
    char path[MAX_PATH] = {};
    // The "_Analysis" ending and the extension must stay matched to the search pattern in
    // CombineComplexBatchFiles, or batch results are written but not found again.
    JoinPathExt(path, AnalysisFolder(dm), DataFileTitleOf(dm) + "_Analysis", ".CSV");
    return path;
}

int WriteComplexBatchFile(std::string_view path, const CComplex* first, const CComplex* second, int count) {
    CRecordStream stream;
    plat::File* file = stream.Open(path, "wt");
    if (!file) return -1;
    char line[160];
    std::snprintf(line, sizeof line, "%d\n", count);
    bool ok = file->WriteText(line);
    for (int k = 0; ok && k < count; ++k) {
        if (second)
            std::snprintf(line, sizeof line, "%g,%g,%g,%g\n", first[k].re, first[k].im, second[k].re,
                          second[k].im);
        else
            std::snprintf(line, sizeof line, "%g,%g\n", first[k].re, first[k].im);
        ok = file->WriteText(line);
    }
    // Marked before Close, the last call on the stream. Close stands first in the return's
    // condition so that it also runs after a failed write.
    if (!ok) stream.MarkFailed();
    return stream.Close() && ok ? 0 : -1;
}

int ReadComplexBatchFile(std::string_view path, CComplex* first, CComplex* second, int count, int* numbers) {
    plat::File file;
    if (!file.Open(path, "rt")) return -1;
    std::string line;
    if (!file.ReadLine(line)) return -1;
    // atoi gives 0 for a line that does not start with a number, so such a file is refused for
    // every count but 0.
    if (std::atoi(line.c_str()) != count) return -1;
    int most = 0;
    for (int k = 0; k < count; ++k) {
        // A file shorter than its count is refused rather than read again from its last line.
        if (!file.ReadLine(line)) return -1;
        double v[4] = {};
        int found = 0;
        const char* at = line.c_str();
        // Each pass reads one number and steps behind the next comma: "1.5,-2" gives found 2 and v
        // = {1.5, -2, 0, 0}. Text after the fourth number is ignored.
        while (found < 4) {
            v[found++] = std::atof(at);
            const char* comma = std::strchr(at, ',');
            if (!comma) break;
            at = comma + 1;
        }
        // The loop has counted one number even on an empty line; this takes it back.
        if (line.empty()) found = 0;
        most = std::max(most, found);
        // Values are stored as they are read, so a later failure leaves the caller's arrays partly
        // overwritten.
        first[k] = CComplex{v[0], v[1]};
        if (second) second[k] = CComplex{v[2], v[3]};
    }
    if (numbers) *numbers = most;
    return 0;
}

int CombineComplexBatchFiles(CDataManager* dm, int count, int mode, bool pair, std::vector<CComplex>* first,
                             std::vector<CComplex>* second) {
    first->clear();
    second->clear();
    if (count < 1 || (mode != 1 && mode != 2)) return 0;
    const std::string folder = AnalysisFolder(dm);
    char pattern[MAX_PATH] = {};
    JoinPath(pattern, folder, "*_Analysis.CSV");
    CDataFileList list;
    const int files = list.Find(pattern);
    std::vector<CComplex> a(static_cast<std::size_t>(count)), b(static_cast<std::size_t>(count));
    auto read = [&](int i) {
        char path[MAX_PATH] = {};
        JoinPath(path, folder, list.GetAt(i));
        int numbers = 0;
        if (ReadComplexBatchFile(path, a.data(), pair ? b.data() : nullptr, count, &numbers) != 0)
            return false;
        // A single spectrum has no input spectrum to divide by.
        return !pair || numbers > 2;
    };
    // The files are read twice because the weight of mode 2 needs their number before the first
    // one is combined.
    int readable = 0;
    for (int i = 0; i < files; ++i) readable += read(i) ? 1 : 0;
    if (readable == 0) return 0;
    first->assign(static_cast<std::size_t>(count), CComplex{});
    if (pair) second->assign(static_cast<std::size_t>(count), CComplex{});
    const double w = 1.0 / readable;
    int combined = 0;
    auto combine = [&](std::vector<CComplex>& out, const std::vector<CComplex>& in) {
        for (int k = 0; k < count; ++k) {
            // In mode 2 the first file is added to the zeros at full weight. Three files with the
            // values 3, 6 and 9 have w = 1/3 and give 3, then 4, then about 5.67; mode 1 sums them
            // to 18 and divides by 3 at the end.
            if (mode == 1 || combined == 1)
                out[k] = ComplexAdd(out[k], in[k]);
            else
                out[k] = ComplexAdd(ComplexMultiplyReal(out[k], 1.0 - w), ComplexMultiplyReal(in[k], w));
        }
    };
    for (int i = 0; i < files; ++i) {
        // A refused file may have changed part of a and b, so they are combined only after a
        // successful read.
        if (!read(i)) continue;
        ++combined;
        combine(*first, a);
        if (pair) combine(*second, b);
    }
    if (mode == 1) {
        for (CComplex& v : *first) v = ComplexDivideReal(v, combined);
        for (CComplex& v : *second) v = ComplexDivideReal(v, combined);
    }
    return combined;
}
