// Conversion between raw words and values, the zero-point table, and the calibration changes
// that the cursor dialogs and the batch steps apply to channels in memory.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/field_text.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "data/util/number_text.h"
#include "manager/channel_conversion.h"
#include "manager/data_file_manager.h"
#include "manager/data_manager.h"
#include "platform/text.h"
#include "platform/win_types.h"

namespace {

// The coefficients of the one conversion chain:
// value = ((raw * inA + inB) * ext + zero) * euA + euB.
ChannelConversion ChainOf(CDataManager& dm, const ChanData& data) {
    return ChannelConversion(dm.GetDataChannel(data.fileIndex, data.dChanIndex),
                             dm.GetChanInfo(data.chanInfoIndex));
}

// Rounds half away from zero into a raw word; values beyond the word saturate rather than
// wrap, so an out-of-range level never turns into one of the opposite sign.
std::int16_t ToRawWord(double r) {
    if (std::isnan(r)) return 0;
    r = r < 0.0 ? r - 0.5 : r + 0.5;
    if (r >= 32767.0) return 32767;
    if (r <= -32768.0) return -32768;
    return static_cast<std::int16_t>(std::trunc(r));
}

// The rescaling of virtual channels, whose samples carry their own scale. A request whose
// points coincide (or are 0 in the one-point mode) gives no usable rule: applying it would
// divide by zero or flatten every sample, so it changes nothing.
struct VirtualRule {
    bool valid = false;
    bool twoPoint = false;
    double r = 1.0;
    double in2 = 0.0;
    double out2 = 0.0;

    double Map(double s) const { return twoPoint ? (s - in2) / r + out2 : s / r + out2; }
};

VirtualRule MakeVirtualRule(const EuConvRequest& q) {
    VirtualRule rule;
    rule.twoPoint = q.mode == 2;
    rule.in2 = q.in2;
    rule.out2 = q.out2;
    rule.r = rule.twoPoint ? (q.in2 - q.in1) / (q.out2 - q.out1) : q.in1 / q.out1;
    rule.valid = std::isfinite(rule.r) && rule.r != 0.0;
    return rule;
}

void RescaleValues(ChanData& data, const VirtualRule& rule) {
    float* v = data.Values();
    if (!v) return;
    for (std::int32_t i = 0; i < data.dtCount; ++i) v[i] = static_cast<float>(rule.Map(v[i]));
}

std::string ChannelName(int channelId) {
    char name[16];
    return FormatChannelName(name, channelId);
}

// The text of a fixed field, which a file may have left without its terminator.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Copies text into a fixed field, cut before a character that would not fit whole.
template <std::size_t N>
void CopyIntoField(char (&field)[N], const char* text) {
    const std::string_view s(text ? text : "");
    std::size_t n = 0;
    while (n < s.size()) {
        const std::size_t len = plat::CharLength(s, n);
        if (n + len > N - 1) break;
        n += len;
    }
    std::memcpy(field, s.data(), n);
    field[n] = '\0';
}

template <class T>
void ShiftElements(T* p, std::int32_t n, std::int32_t k, bool later) {
    if (later) {
        std::copy_backward(p, p + (n - k), p + n);
        std::fill(p, p + k, T{});
    } else {
        std::copy(p + k, p + n, p);
        std::fill(p + (n - k), p + n, T{});
    }
}

// Colours of the curves of the virtual-channel group, by position modulo 8.
constexpr COLORREF kGroupColours[8] = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(255, 128, 0),
    RGB(255, 0, 255), RGB(0, 255, 255), RGB(0, 0, 128), RGB(0, 128, 0),
};

}  // namespace

// ---- CDataManager ------------------------------------------------------------------------

void CDataManager::BuildZeroPointTable() {
    zeroPointTable_.clear();
    const int count = GetChanDataCount();
    for (int i = 0; i < count; ++i) {
        const ChanData* data = GetChanData(i);
        const ChanInfo* info = data ? GetChanInfo(data->chanInfoIndex) : nullptr;
        const DataChannel* channel = data ? GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
        if (!info || !channel || info->zeroPointFlag == 1) continue;
        zeroPointTable_.push_back({data->chanIndex, channel->ZeroPointValue});
    }
}

int CDataManager::FindZeroPoint(int channelId) {
    for (std::size_t i = 0; i < zeroPointTable_.size(); ++i)
        if (zeroPointTable_[i].channelId == channelId) return static_cast<int>(i);
    return -1;
}

int CDataManager::ConvertEngineeringUnit(EuConvRequest* request) {
    ClearError();
    if (!request || request->kind == 1) {
        SetError(kErrorBadEuChannel, "");
        return -1;
    }
    const int channelId = request->channelId;
    ChanData* data = GetChanData(FindChanData(channelId));
    // Without its data channel the sample type is unknown, so the samples are left alone.
    DataChannel* channel = data ? GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
    ChanInfo* info = data ? GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!data || !channel || channel->signal != 0 || (data->type == 0 && !info) ||
        (data->type != 0 && data->type != 1)) {
        SetError(kErrorBadEuChannel, ChannelName(channelId).c_str());
        return -1;
    }

    if (data->type == 1) {
        const VirtualRule rule = MakeVirtualRule(*request);
        if (!rule.valid) {
            SetError(kErrorBadEuChannel, ChannelName(channelId).c_str());
            return -1;
        }
        RescaleValues(*data, rule);
        if (info) CopyFieldText(info->unit, request->unit);
        return 0;
    }

    double oldA = 1.0;
    double oldB = 0.0;
    if (info->euConvFlag == 0) {
        oldA = info->euConvA;
        oldB = info->euConvB;
    }
    // The points are taken back to what the engineering pair is applied to, zero point
    // included, so that after the change the channel shows exactly the wanted values there.
    const double x1 = (request->in1 - oldB) / oldA;
    const double x2 = (request->in2 - oldB) / oldA;
    const double out1 = request->out1;
    const double out2 = request->out2;
    double a = 1.0;
    double b = 0.0;
    if (request->mode == 2) {
        if (x2 == x1) {
            a = 1.0;
            b = out2 - x2;
        } else {
            a = (out2 - out1) / (x2 - x1);
            b = out2 - x2 * a;
        }
    } else {
        a = x1 == 0.0 ? 1.0 : out1 / x1;
        b = out2;
    }

    if (float* v = data->Values()) {
        for (std::int32_t i = 0; i < data->dtCount; ++i)
            v[i] = static_cast<float>(((v[i] - oldB) / oldA) * a + b);
    }
    info->euConvFlag = 0;
    info->euConvA = a;
    info->euConvB = b;
    CopyFieldText(info->unit, request->unit);
    channel->euConvA = a;
    channel->euConvB = b;
    return 0;
}

int CDataManager::CalibrateDb(DbCalRequest* request) {
    ClearError();
    if (!request || request->kind == 1) {
        SetError(kErrorBadDbChannel, "");
        return -1;
    }
    const int channelId = request->channelId;
    ChanData* data = GetChanData(FindChanData(channelId));
    DataChannel* channel = data ? GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
    if (!data || !channel || channel->signal != 0) {
        SetError(kErrorBadDbChannel, ChannelName(channelId).c_str());
        return -1;
    }
    if (ChanInfo* info = GetChanInfo(data->chanInfoIndex)) {
        info->dBstandard = request->dBstandard;
        info->dBadjust = request->dBadjust;
    }
    channel->dBadjust = request->dBadjust;
    return 0;
}

double CDataManager::RawToValue(std::int16_t raw, int channelId) {
    const int index = FindChanData(channelId);
    return index < 0 ? 0.0 : RawToValueAt(raw, index);
}

double CDataManager::RawToValueAt(std::int16_t raw, int chanDataIndex) {
    const ChanData* data = GetChanData(chanDataIndex);
    if (!data) return 0.0;
    const ChannelConversion c = ChainOf(*this, *data);
    return c.Value(c.Input(raw));
}

std::int16_t CDataManager::ValueToRaw(double value, int channelId) {
    const int index = FindChanData(channelId);
    return index < 0 ? 0 : ValueToRawAt(value, index);
}

std::int16_t CDataManager::ValueToRawAt(double value, int chanDataIndex) {
    const ChanData* data = GetChanData(chanDataIndex);
    if (!data) return 0;
    return ToRawWord(ChainOf(*this, *data).CountOf(value));
}

int CDataManager::ShiftChannelData(TimeShiftRequest* request) {
    if (!request || request->kind == 1) return -1;
    ChanData* data = GetChanData(FindChanData(request->channelId));
    const DataChannel* channel = data ? GetDataChannel(data->fileIndex, data->dChanIndex) : nullptr;
    // Without a positive rate there is no sample period to count the shift in.
    if (!data || !channel || !(channel->samplingRate > 0.0) || !data->dt) return -1;
    const double period = 1000.0 / channel->samplingRate;
    const double d = request->toMs - request->fromMs;
    const std::int32_t n = data->dtCount;
    if (d == 0.0 || !std::isfinite(d)) return -1;
    const int k = RoundToInt(std::fabs(d) / period);
    if (k >= n) return -1;
    if (k == 0) return 0;
    if (channel->signal == 0)
        ShiftElements(data->Values(), n, k, d > 0.0);
    else
        ShiftElements(data->Words(), n, k, d > 0.0);
    return 0;
}

// ---- CDataFileManager --------------------------------------------------------------------

namespace {

// The virtual channels in channel-data list order; analogOnly leaves out digital ones and those
// whose sample type is unknown.
std::vector<int> VirtualChannelIndices(CDataManager& dm, bool analogOnly) {
    std::vector<int> indices;
    const int count = dm.GetChanDataCount();
    for (int i = 0; i < count; ++i) {
        const ChanData* data = dm.GetChanData(i);
        if (!data || data->type != 1) continue;
        if (analogOnly) {
            const DataChannel* channel = dm.GetDataChannel(data->fileIndex, data->dChanIndex);
            if (!channel || channel->signal != 0) continue;
        }
        indices.push_back(i);
    }
    return indices;
}

}  // namespace

void CDataFileManager::ConvertVirtualChannelData(EuConvRequest* request) {
    if (!request || request->kind == 1) return;
    const VirtualRule rule = MakeVirtualRule(*request);
    if (!rule.valid) return;
    for (int index : VirtualChannelIndices(*this, true)) RescaleValues(*GetChanData(index), rule);
}

int CDataFileManager::ConvertGroupRange(EuConvRequest* request) {
    if (!request || request->kind == 1) return -1;
    const int groupCount = GetTYGroupCount();
    TYGroup* group = GetTYGroup(groupCount - 1);
    if (!group) return -1;
    const int n = static_cast<int>(VirtualChannelIndices(*this, false).size());
    if (n > TYGroup::kMaxChannels) {
        SetError(kErrorBadSelectedGroup, FieldText(group->name).c_str());
        return -1;
    }
    const VirtualRule rule = MakeVirtualRule(*request);
    if (!rule.valid) return -1;
    for (int i = 0; i < n; ++i) {
        TYGroupChan& entry = group->yChan[i];
        entry.dispRangeMax = rule.Map(entry.dispRangeMax);
        entry.dispRangeMin = rule.Map(entry.dispRangeMin);
    }
    return groupCount;
}

int CDataFileManager::AddVirtualChannelGroup(EuConvRequest* request, const char* name, double fullScale) {
    const std::string wanted(name ? name : "");
    const int groupCount = GetTYGroupCount();
    for (int i = 0; i < groupCount; ++i) {
        const TYGroup* group = GetTYGroup(i);
        if (group && FieldText(group->name) == wanted) return i;
    }

    const std::vector<int> virtuals = VirtualChannelIndices(*this, false);
    const int n = static_cast<int>(virtuals.size());
    if (n > TYGroup::kMaxChannels) {
        SetError(kErrorBadSelectedGroup, wanted.c_str());
        return -1;
    }
    const double s = n == 0 ? fullScale * 0.25 : fullScale * 1.5 / n;
    const VirtualRule rule = request ? MakeVirtualRule(*request) : VirtualRule{};
    const bool map = request && request->kind == 0 && rule.valid;

    TYGroup group;
    InitTYGroup(group);
    CopyIntoField(group.name, wanted.c_str());
    group.numOfYChan = n;
    for (int i = 0; i < n; ++i) {
        TYGroupChan& entry = group.yChan[i];
        entry.channel = GetChanData(virtuals[i])->chanIndex;
        const double top = (2 * i + 1) * s;
        const double bottom = top - 2 * n * s;
        entry.dispRangeMax = map ? rule.Map(top) : top;
        entry.dispRangeMin = map ? rule.Map(bottom) : bottom;
        entry.dispFlag = 0;
        entry.line.color = kGroupColours[i % 8];
        entry.line.style = 0;
        entry.line.width = 1;
    }
    return AddTYGroup(group) - 1;
}

void CDataFileManager::SetVirtualChannelDbValues(DbCalRequest* request) {
    if (!request || request->kind == 1) return;
    for (int index : VirtualChannelIndices(*this, true)) {
        ChanData* data = GetChanData(index);
        if (ChanInfo* info = GetChanInfo(data->chanInfoIndex)) {
            info->dBstandard = request->dBstandard;
            info->dBadjust = request->dBadjust;
        }
        GetDataChannel(data->fileIndex, data->dChanIndex)->dBadjust = request->dBadjust;
    }
}
