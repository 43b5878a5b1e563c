#include "graph/core/graph_csv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/path.h"
#include "dsp/fft_transform.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/number_format.h"
#include "manager/app_services.h"
#include "manager/data_manager.h"
#include "platform/text.h"

bool FindCsvChannel(int channelId, CsvChannel* out) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm) return false;
    const int k = dm->FindChanData(channelId);
    if (k < 0) return false;
    const ChanData* data = dm->GetChanData(k);
    const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return false;
    out->name = info->name;
    out->unit = info->unit;
    const DataChannel* channel = dm->GetDataChannel(data->fileIndex, data->dChanIndex);
    out->rate = channel ? channel->samplingRate : 0.0;
    return true;
}

std::string GraphCsvFileName(const std::string& middle, const std::string& extension) {
    char name[MAX_PATH] = {};
    if (CDataManager* dm = GetGraphDataManager()) dm->GetDataFileName(name);
    const std::string title = SplitPath(name).name;
    if (title.size() + middle.size() + extension.size() > 256) return title + extension;
    return title + middle + extension;
}

char* CopyCsvFileName(const std::string& name, char* out, std::size_t size) {
    if (!out || size == 0) return out;
    std::size_t n = 0;
    while (n < name.size()) {
        const std::size_t step = plat::CharLength(name, n);
        if (n + step > size - 1) break;
        n += step;
    }
    name.copy(out, n);
    out[n] = '\0';
    return out;
}

std::string SpectrumCsvFileName(const char* kind, int channelId, int code) {
    char id[32] = {};
    FormatChannelName(id, channelId);
    std::string parts = IsStatisticsNotice(code) ? ".Pickup" : "";
    parts += std::string(".") + kind + "." + id;
    return GraphCsvFileName(parts, ".CSV");
}

void WriteGraphCsvFileInfo(plat::File* file) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || !file) return;
    char date[MAX_PATH] = {}, time[MAX_PATH] = {}, name[MAX_PATH] = {}, trigger[MAX_PATH] = {};
    dm->GetDataDateText(date);
    dm->GetDataTimeText(time);
    dm->GetDataFileName(name);
    GetTriggerNoTextOfDataFile(trigger, name);
    std::string text;
    text += FormatText("%s,%s\n", "日付", date);
    text += FormatText("%s,%s\n", "時刻", time);
    text += FormatText("%s,%g\n", "計測時間(ms)", dm->GetDataLength());
    text += FormatText("%s,%s\n", "試験コード", dm->GetTestCodeString().c_str());
    text += FormatText("%s,%s\n", "トリガNo", trigger);
    const MeasCond* cond = dm->GetMeasCond();
    // A memo that fills its field has no terminator.
    std::string memos[5];
    if (cond) {
        const char* fields[5] = {cond->memo1, cond->memo2, cond->memo3, cond->memo4, cond->memo5};
        for (int i = 0; i < 5; ++i) memos[i].assign(fields[i], strnlen(fields[i], sizeof cond->memo1));
    }
    CAppServices* app = dm->GetAppServices();
    for (int i = 1; i <= 5; ++i) {
        const std::string fallback = FormatText("Memo%d", i);
        const char* title = app ? app->GetMemoTitle(i) : nullptr;
        text += FormatText("%s,%s\n", title ? title : fallback.c_str(), memos[i - 1].c_str());
    }
    text += "\n";
    file->WriteText(text);
}

std::string CsvValueText(double value, int digits) {
    return digits >= 0 ? FormatText("%.*f", digits, value) : FormatText("%g", value);
}

void AppendCsvValue(std::string& text, double value, int digits) {
    char buffer[64];
    buffer[0] = ',';
    // to_chars with a precision writes the same digits as printf's "%.*f" and "%g" (C locale),
    // several times faster: a matrix file holds millions of values.
    const std::to_chars_result r =
        digits >= 0
            ? std::to_chars(buffer + 1, buffer + sizeof buffer, value, std::chars_format::fixed, digits)
            : std::to_chars(buffer + 1, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // A value too long for the buffer (huge magnitudes with many digits) takes the general path.
    if (r.ec == std::errc{}) {
        text.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
    } else {
        text += ',';
        text += CsvValueText(value, digits);
    }
}

std::string CsvChannelLine(const char* label, int channelId, const CsvChannel& channel, bool ac) {
    return FormatText("%s,%s,%s", label, FormatChannelName(channelId).c_str(), channel.name.c_str()) +
           (ac ? ",AC\n" : "\n");
}

std::string CsvUnitAndRateLines(const CsvChannel& channel) {
    return FormatText("%s,%s\n", "単位", channel.unit.c_str()) +
           FormatText("%s,%g\n", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", channel.rate) + "\n";
}

std::string CsvWindowLine(int window, double param) {
    if (window >= kFftWindowRectangular && window <= kFftWindowFlatTop)
        return FormatText("%s,%s\n", "窓関数", FftWindowName(window));
    return FormatText("%s,%s(%%),%.0f\n", "窓関数", FftWindowName(kFftWindowExponential), param);
}

std::string CsvAveragingLines(const CsvAveragingState& s) {
    auto kind = [](const char* name, bool off) {
        const char* text = off ? nullptr : name;
        return std::string("ｱﾍﾞﾚｰｼﾞﾝｸﾞ,") + (text ? text : "OFF") + "\n";
    };
    std::string text;
    if (s.monitoring) {
        text += kind(s.liveKind, s.live.off == 1);
        if (s.live.off != 1 && s.live.direction == 0) {
            text += FormatText("%s(%%),%d\n", "ｵｰﾊﾞｰﾗｯﾌﾟ", s.live.overlap);
            text += FormatText("%s,%d\n", "ｱﾍﾞﾚｰｼﾞ回数", s.averagedFrameCount);
        } else if (s.live.off != 1 && s.live.direction == 1) {
            // No line end of its own: the empty line's ends it.
            text += FormatText("%s,%d,/,%d", "ｱﾍﾞﾚｰｼﾞ回数", s.averagedFrameCount, s.live.count);
        }
    } else {
        text += kind(s.batchKind, s.singleFrame);
        if (!s.singleFrame) {
            if (s.batch.direction != 1) text += FormatText("%s(%%),%d\n", "ｵｰﾊﾞｰﾗｯﾌﾟ", s.batch.overlap);
            text += FormatText("%s,%d\n", "ｱﾍﾞﾚｰｼﾞ回数", s.averagedFrameCount);
        }
    }
    return text + "\n";
}

std::string CsvRangeLines(double start, double end) {
    return FormatText("%s,%.3f,<->,%.3f\n\n", "時間範囲(ms)", std::min(start, end), std::max(start, end));
}
