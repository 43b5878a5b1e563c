#include "graph/spectrum/spectrum_csv.h"

#include "data/util/channel_id.h"
#include "graph/core/number_format.h"
#include "data/util/path.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"

bool FindSpectrumCsvChannel(int channelId, SpectrumCsvChannel* out) {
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
        default:
            return "PWR";
    }
}

std::string SpectrumCsvAnalysisLines(const SpectrumGraphSettings& settings, const SpectrumCsvChannel& channel) {
    const SpectrumAnalysisRecord& a = settings.analysis;
    char id[32] = {};
    FormatChannelName(id, a.channel);
    std::string text = FormatText("%s,%s,%s", "ﾁｬﾈﾙ", id, channel.name.c_str());
    if (settings.acOff == 0) text += ",AC";
    text += "\n";
    text += FormatText("%s,%s\n", "単位", channel.unit.c_str());
    text += FormatText("%s,%g\n", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", channel.rate);
    text += "\n";
    text += FormatText("%s,%d\n", "分解能", a.lines);
    switch (a.window) {
        case 0:
            text += "窓関数,ﾚｸﾀﾝｷﾞｭﾗ\n";
            break;
        case 1:
            text += "窓関数,ﾊﾆﾝｸﾞ\n";
            break;
        case 2:
            text += "窓関数,ﾌﾗｯﾄﾄｯﾌﾟ\n";
            break;
        default:
            text += FormatText("%s,%s(%%),%.0f\n", "窓関数", "指数", static_cast<double>(a.windowParam));
            break;
    }
    text += std::string("単位,") + SpectrumUnitText(a.unit);
    if (a.unit == 4 && a.weighting == 1) text += "(A)";
    if (a.unit == 4 && a.weighting == 2) text += "(C)";
    if (a.density == 1) text += ",PSD";
    text += "\n";
    return text;
}

std::string SpectrumCsvFileName(const std::string& title, const std::string& suffix, const std::string& ext) {
    return title.size() + suffix.size() + ext.size() <= 256 ? title + suffix + ext : title + ext;
}

std::string OpenDataFileTitle() {
    char name[MAX_PATH] = {};
    if (CDataManager* dm = GetGraphDataManager()) dm->GetDataFileName(name);
    return SplitPath(name).name;
}
