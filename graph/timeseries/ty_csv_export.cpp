/*
 * Writes the T-Y graphs' samples and statistics as CSV files and builds their file names.
 * HandleNotice is the entry: it picks the time range and the step from the notice and the
 * settings, calls one of the writers, and answers with the address of error_, which the writers
 * fill through Fail. The group writers get their channels from lister_, and both sample writers
 * share WriteRows, which reads through borrowed Column pointers. A failed write is marked on the
 * stream, and the result of closing the stream decides what the writer returns.
 */
#include "graph/timeseries/ty_csv_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "data/util/path.h"
#include "dsp/calc_rms.h"
#include "dsp/peak_search.h"
#include "dsp/series_routines.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "graph/core/view_record.h"
#include "graph/timeseries/ty_channel.h"

namespace {

constexpr std::size_t kMaxNameLength = 256;

// Appends a formatted field to a line without a temporary string.
template <class... Args>
void Append(std::string& line, const char* format, Args... args) {
    char field[128];
    // snprintf returns the length the whole text needs, even if it was cut. A field of 128
    // characters or more is therefore formatted anew by FormatText, and a negative result, an
    // encoding error, adds nothing.
    const int n = std::snprintf(field, sizeof field, format, args...);
    if (n > 0 && n < static_cast<int>(sizeof field)) {
        line.append(field, static_cast<std::size_t>(n));
    } else if (n > 0) {
        line += FormatText(format, args...);
    }
}

std::string Field(const char* text, std::size_t size) {
    // A name that fills its array has no terminating zero, so the search for the end is bounded by
    // the array size.
    return std::string(text, strnlen(text, size));
}

std::string Label(int id) {
    char label[32] = {};
    FormatChannelName(label, id);
    return label;
}

// The CSV settings of the settings file (the application hands them to the graphs once).
int Digits() {
    return GetGraphAppSettings().csvDecimalPoint;
}

// A channel of the group that can be written: loaded, with channel information and a data-file
// channel, and holding samples.
bool Writable(CDataManager* dm, int id, TyChannel* out) {
    return FindTyChannel(dm, id, out) && out->info && out->channel && out->data->dtCount > 0 && out->data->dt;
}

// The sample at k periods, clamped into the samples.
int IndexOfRatio(double k, int count) {
    // The limits are tested before rounding, so a huge ratio never reaches the conversion to int.
    // The negated test also sends a NaN to the last sample. `count` must be at least 1.
    if (!(k < count)) return count - 1;
    if (!(k > 0.0)) return 0;
    // Rounding can still reach `count`: with 100 samples, 99.7 passes the test above, rounds to
    // 100 and is clamped to 99.
    return std::clamp(RoundToInt(k), 0, count - 1);
}

// The sample of a time, clamped into the samples.
int ClampedIndex(double t, double period, int count) {
    return IndexOfRatio(t / period, count);
}

void WriteHead(plat::File* file, double t0, double t1) {
    WriteGraphCsvFileInfo(file);
    file->WriteText(FormatText("%s,%.3f,<->,%.3f\n", "時間範囲(ms)", std::min(t0, t1), std::max(t0, t1)));
    file->WriteText("\n");
}

// The value as printf's "%.*f" (fixed) or "%g" (general, six digits) writes it, without the
// cost of a formatted print per value.
void AppendNumber(std::string& line, double value, std::chars_format format, int precision) {
    char text[400];
    // to_chars ignores the locale, so the decimal sign is a point and cannot clash with the commas
    // between fields. The largest double has 309 digits before the point and fits with the usual
    // precisions; a result too long for the buffer goes to the printf forms below.
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    if (result.ec == std::errc()) {
        line.append(text, result.ptr);
    } else if (format == std::chars_format::fixed) {
        Append(line, "%.*f", precision, value);
    } else {
        Append(line, "%g", value);
    }
}

void AppendWord(std::string& line, std::uint16_t word) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Brings its own leading comma, unlike AppendNumber. The array has no terminating zero, hence
    // the explicit length; the word 255 gives ",0x00ff".
    const char text[7] = {',',
                          '0',
                          'x',
                          kHex[(word >> 12) & 0xF],
                          kHex[(word >> 8) & 0xF],
                          kHex[(word >> 4) & 0xF],
                          kHex[word & 0xF]};
    line.append(text, sizeof text);
}

// One channel's samples for WriteRows. ColumnOf sets either values or words, and a non-null words
// marks a digital channel. The samples are borrowed, so they must stay in place until the rows are
// written.
struct Column {
    const float* values = nullptr;
    const std::uint16_t* words = nullptr;
    int count = 0;
    double period = 0.0;
};

// The rows of a data file: from t0 (ordered range) in steps of `period` while t <= t1, from
// the first step at or after 0 and before the data length, then `step` steps left out. False at
// the first failed write: nothing more is formatted for a file that is not being written.
bool WriteRows(plat::File* file, double t0, double t1, double period, int step, double dataLength,
               const std::vector<Column>& columns) {
    // Without a usable period there is no next row; the file keeps its head, and this does not
    // count as a failed write.
    if (!(period > 0.0) || !std::isfinite(period)) return true;
    const int digits = Digits();
    std::string line;
    int counter = 0;
    // Each time is t0 + k x period, never a running sum: added up, the steps drift off the
    // sample grid over a long file. Steps before 0 are passed over at once.
    const double skipped = t0 < 0.0 ? std::ceil(-t0 / period) : 0.0;
    if (!std::isfinite(skipped)) return true;
    // The counter is a double, so it cannot overflow as an int could. From 2^53 on, adding 1 may
    // change nothing; the `n + 1.0 == n` tests end the loop there.
    for (double n = skipped;; n += 1.0) {
        const double t = t0 + n * period;
        // Written as a negation so that a NaN time ends the loop too.
        if (!(t <= t1)) break;
        // Rounding can leave the first product a little below 0; such a step is passed over
        // without a row and without advancing the count of left-out rows.
        if (t < 0.0) {
            if (n + 1.0 == n) break;
            continue;
        }
        if (!(t < dataLength)) break;
        if (counter == 0) {
            line.clear();
            // The time column shows the nearest multiple of the row period, not t itself: at t =
            // 12.4 with a period of 5 it reads 10.000.
            AppendNumber(line, RoundToInt(t / period) * period, std::chars_format::fixed, 3);
            // No column has a period of 0, as both callers leave such channels out, so the first
            // column always computes its ratio.
            double lastPeriod = 0.0;
            double ratio = 0.0;
            for (const Column& c : columns) {
                // Channels of one rate share the division of the row.
                if (c.period != lastPeriod) {
                    ratio = t / c.period;
                    lastPeriod = c.period;
                }
                // The row's time picks the nearest sample of each channel, so a slower channel
                // repeats its samples and one that ends early repeats its last.
                const int k = IndexOfRatio(ratio, c.count);
                if (c.words) {
                    AppendWord(line, c.words[k]);
                    continue;
                }
                line += ',';
                // A negative digit setting stands for the general form with six significant
                // digits.
                if (digits >= 0) {
                    AppendNumber(line, c.values[k], std::chars_format::fixed, digits);
                } else {
                    AppendNumber(line, c.values[k], std::chars_format::general, 6);
                }
            }
            line += '\n';
            if (!file->WriteText(line)) return false;
        }
        // With a step of 2 the counter goes 0, 1, 2 and back to 0, so one row is written and two
        // are left out. A step of 0 writes each row.
        if (++counter > step) counter = 0;
        if (n + 1.0 == n) break;  // no next time to reach
    }
    return true;
}

Column ColumnOf(const TyChannel& channel) {
    Column c;
    c.count = channel.data->dtCount;
    c.period = channel.Period();
    if (channel.IsDigital()) {
        c.words = channel.data->Words();
    } else {
        c.values = channel.data->Values();
    }
    return c;
}

// A null buffer is ignored. Otherwise the buffer must hold kCsvNameBufferSize bytes; a longer name
// is cut, and the terminating zero is written in either case.
void CopyName(WPARAM buffer, const std::string& name) {
    if (buffer == 0) return;
    auto* out = reinterpret_cast<char*>(buffer);
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(kCsvNameBufferSize - 1));
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

}  // namespace

// Appends to `channels` without clearing it, and leaves both outputs alone when it returns false.
// The row period follows the group's highest rate: with channels of 1000 Hz and 100 Hz the rows
// are 1 ms apart and the slow channel shows each sample about ten times.
bool ListTyCsvChannels(const TyGraphSettings& settings, std::vector<int>* channels, double* rowPeriodMs) {
    CDataManager* dm = GetGraphDataManager();
    const TYGroup* group = FindTyGroup(dm, settings.groupIndex);
    if (!group) return false;
    for (int r = 0; r < TyGroupRows(*group); ++r)
        channels->push_back(static_cast<int>(group->yChan[r].channel));
    *rowPeriodMs = RateToPeriodMs(dm->GetTYGroupMaxRate(group));
    return true;
}

// Records the error for the notice's reply and returns the writers' failure value, so that a
// writer can leave with one return statement.
int CTyCsvExport::Fail(int code, const std::string& text) {
    error_.code = code;
    error_.text = text;
    return -1;
}

int CTyCsvExport::WriteStatisticsCsv(const char* path, double t0, double t1, int kind) {
    if (t1 < t0) std::swap(t0, t1);
    CDataManager* dm = GetGraphDataManager();
    std::vector<int> ids;
    double rowPeriod = 0.0;
    // The group is resolved before the file is opened, so a bad group does not touch a file
    // already at that path.
    if (!lister_(settings_, &ids, &rowPeriod))
        return Fail(kErrorBadSelectedGroup, FormatText("%s:%d", "ｸﾞﾙｰﾌﾟNo", settings_.groupIndex));
    const std::string target = path ? path : "";
    CRecordStream stream;
    plat::File* file = target.empty() ? nullptr : stream.Open(target, "wt");
    if (!file) return Fail(kErrorCsvWrite, target);
    WriteHead(file, t0, t1);
    // The titles must name the same columns, in the same order, as `values` is filled further
    // down: peak, maximum, minimum, mean, or rms alone. A kind outside the named ones gives the
    // peak alone in both places.
    switch (kind) {
        case kStatisticsAll:
            file->WriteText("No,ﾁｬﾈﾙ名,単位,ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),ﾋﾟｰｸ,最大,最小,平均\n");
            break;
        case kStatisticsMaxMinMean:
            file->WriteText("No,ﾁｬﾈﾙ名,単位,ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),最大,最小,平均\n");
            break;
        case kStatisticsRms:
            file->WriteText("No,ﾁｬﾈﾙ名,単位,ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),rms\n");
            break;
        default:
            file->WriteText("No,ﾁｬﾈﾙ名,単位,ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),ﾋﾟｰｸ\n");
            break;
    }
    const int digits = Digits();
    const int halfWidth = GetGraphAppSettings().peakDetectCoef;
    for (const int id : ids) {
        TyChannel channel;
        // Statistics need analog samples, so a digital channel gets no line, whereas the group
        // data export writes it as hexadecimal words.
        if (!Writable(dm, id, &channel) || !channel.IsAnalog()) continue;
        const double period = channel.Period();
        if (!(period > 0.0)) continue;
        const int count = channel.data->dtCount;
        const int i0 = ClampedIndex(t0, period, count);
        const int i1 = ClampedIndex(t1, period, count);
        // Both ends count: from 10 to 20 ms at 1000 Hz the indices are 10 to 20, which makes 11
        // samples. As t0 is not above t1 and both are clamped, n is at least 1.
        const int n = i1 - i0 + 1;
        const float* s = channel.data->Values() + i0;
        std::string line = Label(id) + "," + Field(channel.info->name, sizeof channel.info->name) + "," +
                           Field(channel.info->unit, sizeof channel.info->unit);
        // Goes straight behind the unit without a comma, so "V" becomes "Vr" in the same column.
        if (kind == kStatisticsRms) line += "r";
        Append(line, ",%g", static_cast<double>(channel.channel->samplingRate));
        std::vector<double> values;
        if (kind == kStatisticsAll || (kind != kStatisticsMaxMinMean && kind != kStatisticsRms)) {
            float swing = 0.0f;
            int first = 0, second = 0;
            // Without memory for the extreme search the swing stays 0.
            FindPeakToPeak(&swing, halfWidth, s, n, &first, &second);
            values.push_back(swing);
        }
        if (kind == kStatisticsAll || kind == kStatisticsMaxMinMean) {
            int maxIndex = -1, minIndex = -1;
            float mean = 0.0f;
            FindMaxMinMean(&maxIndex, &minIndex, &mean, s, n);
            // A negative index means that no extreme was found, and 0 is written in its place so
            // that the columns stay aligned.
            values.push_back(maxIndex >= 0 ? s[maxIndex] : 0.0f);
            values.push_back(minIndex >= 0 ? s[minIndex] : 0.0f);
            values.push_back(mean);
        }
        if (kind == kStatisticsRms) values.push_back(CalcRms(s, n));
        for (double v : values) {
            line += ',';
            line += CsvValueText(v, digits);
        }
        line += "\n";
        if (!file->WriteText(line)) {
            // The loop stops at the first failed line; Close must still run, and its result
            // becomes the error.
            stream.MarkFailed();
            break;
        }
    }
    if (!stream.Close()) return Fail(kErrorCsvWrite, target);
    return 0;
}

int CTyCsvExport::WriteGroupDataCsv(const char* path, double t0, double t1, int step) {
    if (t1 < t0) std::swap(t0, t1);
    CDataManager* dm = GetGraphDataManager();
    std::vector<int> ids;
    double rowPeriod = 0.0;
    if (!lister_(settings_, &ids, &rowPeriod))
        return Fail(kErrorMatrixBadGroup, FormatText("%s:%d", "ｸﾞﾙｰﾌﾟNo", settings_.groupIndex));
    const std::string target = path ? path : "";
    CRecordStream stream;
    plat::File* file = target.empty() ? nullptr : stream.Open(target, "wt");
    if (!file) return Fail(kErrorMatrixCsvWrite, target);
    WriteHead(file, t0, t1);
    std::vector<Column> columns;
    std::string labels = "No", names = "ﾁｬﾈﾙ名", units = "単位", rates = "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)";
    for (const int id : ids) {
        TyChannel channel;
        // A channel that cannot be written is left out of the columns and of the four head lines
        // in one go, which keeps the titles above their data.
        if (!Writable(dm, id, &channel) || !(channel.Period() > 0.0)) continue;
        columns.push_back(ColumnOf(channel));
        labels += "," + Label(id);
        names += "," + Field(channel.info->name, sizeof channel.info->name);
        units += "," + Field(channel.info->unit, sizeof channel.info->unit);
        Append(rates, ",%g", static_cast<double>(channel.channel->samplingRate));
    }
    file->WriteText(labels + "\n" + names + "\n" + units + "\n" + rates + "\n");
    file->WriteText("時間(ms)\n");
    if (!WriteRows(file, t0, t1, rowPeriod, step, dm->GetDataLength(), columns)) stream.MarkFailed();
    if (!stream.Close()) return Fail(kErrorMatrixCsvWrite, target);
    return 0;
}

int CTyCsvExport::WriteChannelDataCsv(const char* path, double t0, double t1, int step, int channelId) {
    if (t1 < t0) std::swap(t0, t1);
    const std::string target = path ? path : "";
    CRecordStream stream;
    plat::File* file = target.empty() ? nullptr : stream.Open(target, "wt");
    if (!file) return Fail(kErrorMatrixCsvWrite, target);
    CDataManager* dm = GetGraphDataManager();
    TyChannel channel;
    // This test also covers a null manager, as FindTyChannel returns false for one, so the data
    // length can be read further down without another check.
    if (!Writable(dm, channelId, &channel) || !(channel.Period() > 0.0)) {
        // The file is already open here, so it is given up before the error is returned.
        stream.Abandon();
        return Fail(kErrorMatrixCsvWrite, target);
    }
    WriteHead(file, t0, t1);
    std::string head = "No," + Label(channelId) + "\n";
    head += "ﾁｬﾈﾙ名," + Field(channel.info->name, sizeof channel.info->name) + "\n";
    head += "単位," + Field(channel.info->unit, sizeof channel.info->unit) + "\n";
    Append(head, "%s,%g\n", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", static_cast<double>(channel.channel->samplingRate));
    head += "時間(ms)\n";
    file->WriteText(head);
    // The rows follow the channel's own period, not that of the group, so a step of 0 gives a row
    // for each sample in the range.
    if (!WriteRows(file, t0, t1, channel.Period(), step, dm->GetDataLength(), {ColumnOf(channel)}))
        stream.MarkFailed();
    if (!stream.Close()) return Fail(kErrorMatrixCsvWrite, target);
    return 0;
}

int CTyCsvExport::ExportChannelCsv(const ChannelCsvRequest& request, double t0, double t1) {
    const std::string name = BuildChannelCsvFileName(request.channel);
    char path[MAX_PATH] = {};
    JoinPath(path, request.folder, name);
    // An empty joined path counts as failure, and the error then names the folder and file that
    // were wanted.
    if (path[0] == '\0') return Fail(kErrorMatrixCsvWrite, request.folder + "/" + name);
    return WriteChannelDataCsv(path, t0, t1, request.step, request.channel);
}

namespace {

std::string DataFileTitle() {
    CDataManager* dm = GetGraphDataManager();
    char name[MAX_PATH] = {};
    if (dm) dm->GetDataFileName(name);
    return SplitPath(name).name;
}

std::string NameWithSuffix(const std::string& title, const std::string& suffix) {
    // The 4 is the length of ".CSV". A title of 250 characters with a suffix of 8 would make 262,
    // over 256, so the suffix is dropped and the extension kept.
    if (title.size() + suffix.size() + 4 > kMaxNameLength) return title + ".CSV";
    return title + suffix + ".CSV";
}

}  // namespace

std::string CTyCsvExport::BuildCsvFileName(int code) {
    const std::string tag = tag_;
    // A data file titled RUN1 and a tag of T give RUN1.Pickup.T.CSV for a statistics notice and
    // RUN1.T.CSV otherwise.
    return NameWithSuffix(DataFileTitle(), (IsStatisticsNotice(code) ? ".Pickup." : ".") + tag);
}

std::string CTyCsvExport::BuildChannelCsvFileName(int channel) {
    return NameWithSuffix(DataFileTitle(), ".TY." + Label(channel));
}

// What wParam and lParam hold depends on the code: wParam is a path, a ChannelCsvRequest or a name
// buffer, and lParam a number or the address of one. A case may use only the view of them that
// fits its code. An unknown code returns false and leaves `reply` untouched.
bool CTyCsvExport::HandleNotice(const DisplayNotice& notice, intptr_t* reply) {
    CDataManager* dm = GetGraphDataManager();
    const double length = dm ? dm->GetDataLength() : 0.0;
    const TimeRangeBar& bar = settings_.rangeBar;
    const auto* path = reinterpret_cast<const char*>(notice.wParam);
    // The group exports carry the address of their step in lParam.
    auto step = [&] {
        // A lambda, so that lParam is read through only in the group export cases; in others it is
        // a plain number. A null address means a step of 0.
        const auto* pointer = reinterpret_cast<const int*>(notice.lParam);
        return pointer ? *pointer : 0;
    };
    const auto* request = reinterpret_cast<const ChannelCsvRequest*>(notice.wParam);
    auto clear = [&] {
        // Cleared before each export, so that a code of 0 afterwards means success and an earlier
        // failure is not reported again.
        error_.code = 0;
        error_.text.clear();
    };
    switch (notice.code) {
        case kNoticeStatisticsAll:
        case kNoticeStatisticsBatch:
            clear();
            WriteStatisticsCsv(path, 0.0, length, static_cast<int>(notice.lParam));
            break;
        case kNoticeStatisticsRange:
            clear();
            WriteStatisticsCsv(path, bar.rangeStart, bar.rangeEnd, static_cast<int>(notice.lParam));
            break;
        case kNoticeCsvAll:
        case kNoticeGroupCsvBatch:
            clear();
            WriteGroupDataCsv(path, 0.0, length, step());
            break;
        case kNoticeCsvRange:
            clear();
            WriteGroupDataCsv(path, bar.rangeStart, bar.rangeEnd, step());
            break;
        case kNoticeChannelCsvAll:
        case kNoticeChannelCsvRange:
            clear();
            // A missing request is reported like a failed write, with an empty text as there is no
            // path to name.
            if (!request) {
                Fail(kErrorMatrixCsvWrite, "");
            } else if (notice.code == kNoticeChannelCsvAll) {
                ExportChannelCsv(*request, 0.0, length);
            } else {
                ExportChannelCsv(*request, bar.rangeStart, bar.rangeEnd);
            }
            break;
        case kNoticeCsvFileName:
            // The name notices answer 0 and leave error_ as the last export set it.
            CopyName(notice.wParam, BuildCsvFileName(static_cast<int>(notice.lParam)));
            *reply = 0;
            return true;
        case kNoticeChannelCsvName:
            CopyName(notice.wParam, BuildChannelCsvFileName(static_cast<int>(notice.lParam)));
            *reply = 0;
            return true;
        default:
            return false;
    }
    *reply = reinterpret_cast<intptr_t>(&error_);
    // The reply points at a member, so it holds only while this object lives, and the next export
    // overwrites what it shows.
    return true;
}
