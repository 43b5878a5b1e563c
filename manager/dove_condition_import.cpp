// DOVErad condition import: a recorder-flavour or PC-flavour DOVErad header, loaded into the
// data manager's header store, becomes the LX test condition with its module, measurement-
// channel and output-channel lists.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/files/version_text.h"
#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "manager/acq_channel.h"
#include "manager/dove_values.h"
#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"

namespace {

// Slots are numbered from 1 in the keys, so SLOT1_AMP to SLOT4_AMP are looked up; arrays and
// module indexes use the slot number minus one.
constexpr int kSlotCount = 4;
// The clock series whose DC inputs are DC2 amplifiers ("1k-1/60Hz").
constexpr int kDc2ClockSeries = 4;
// Pulse modes the import treats specially: rotation also reads PULSE_PER_1R, the total has no
// range value, and frequency has its range text rewritten before the lookup.
constexpr int kModeRotation = 4;
constexpr int kModePulseTotal = 1;
constexpr int kModeFrequency = 3;

// Ties a text in DEVICE to two separate numbers: `hardware` goes into the condition, `modelId`
// selects the clocks and sampling rates in the catalogue lookups.
struct ModelName {
    const char* name;
    int hardware;
    int modelId;
};
// Longer names first: a name found anywhere in the DEVICE value wins.
constexpr ModelName kModelNames[] = {
    {"ZI-10R", 3, kLxModelZi10r},   {"DE-10", 1, kLxModelDe10},   {"RA-20", 2, kLxModelRa20},
    {"VU-110V", 6, kLxModelVu110v}, {"DA-110", 4, kLxModelDa110}, {"ZU-120", 5, kLxModelZu120},
};

// The search is case-sensitive and follows table order. The result points into the constant table,
// so it stays valid and is not to be freed; null means no known model.
const ModelName* FindModel(const std::string& device) {
    for (const ModelName& m : kModelNames)
        if (device.find(m.name) != std::string::npos) return &m;
    return nullptr;
}

// These are the RA-20 and the ZU-120. Their conditions get one more module after the slots, with
// two pulse channels, even when the header uses no pulse input.
bool HasPulseModule(int hardware) {
    return hardware == 2 || hardware == 5;
}

// A text into a fixed field, cut to fit with its terminator.
template <std::size_t N>
void PutText(char (&field)[N], const std::string& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

bool EqualsNoCase(const std::string& a, const char* b) {
    // Lengths are compared first, so a mere prefix is no match. The casts below keep characters
    // above 127 from reaching tolower as negative values.
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The text after the first "="; false when there is none or it is empty.
bool TextAfterEquals(const std::string& value, std::string& out) {
    const std::size_t eq = value.find('=');
    // Only the first "=" splits, so "a=b=c" gives "b=c". On failure `out` keeps its old text.
    if (eq == std::string::npos || eq + 1 >= value.size()) return false;
    out = value.substr(eq + 1);
    return true;
}

// Module 0 uses N channels rounded down to 8, 4 or 2 (fewer than 2 stay as they are).
int UsedChannelsOfModule0(int n) {
    // For example 13 gives 8, 7 gives 4 and 3 gives 2. A result below 8 later makes the callers
    // raise the partial flag for the modules that follow.
    for (int step : {8, 4, 2})
        if (n >= step) return step;
    return n;
}

// A slot without an amplifier below the highest present one keeps this state, because FillModule
// is called only for present slots.
LxModInfo StartingModule() {
    return LxModInfo{};
}

// What both flavours share for the fields of an analog or pulse channel in use.
void FillCommonChannel(LxChanInfo& chan, double rate, int subType) {
    // Name, unit, coefficients, range and validFlag are not touched here; the callers set them
    // before or after this call.
    chan.type = 0;
    chan.signal = 0;
    chan.samplingRate = rate;
    chan.couplingID = 0;
    chan.paID = 0;
    chan.subType = subType;
    chan.PA2weightID = 0;
    chan.STfilterID = 0;
    // FillRecorderChannel replaces this value, so it has to make its own assignment after calling
    // this function.
    chan.STexcitationID = 1;
    chan.STgageFactor = 2.0;
}

// A pulse channel of a header without pulse keys: off, named by its place.
void FillUnusedPulseChannel(LxChanInfo& chan, int position, double rate) {
    // For channels 0 means in use and 1 means off. The record still exists, so the channel count
    // does not depend on the pulse keys.
    chan.validFlag = 1;
    chan.rangeID = 0;
    // `position` counts from 0 and the name from 1: position 16 becomes "CH-17".
    std::snprintf(chan.name, sizeof chan.name, "CH-%d", position + 1);
    chan.type = 0;
    chan.signal = 0;
    chan.samplingRate = rate;
    chan.inputConvA = 1.0;
    chan.inputConvB = 0.0;
    chan.subType = 1;
    chan.tachoInfo = TachoInfo{0, 0, 1, 1, 1, 0};
}

// The module itself is valid in both cases; whether it is used shows only in useFlag (0 for in
// use) and useTachoChan (1 for in use), which have opposite senses. Pulse channels in use take
// their validFlag from useFlag.
void FillPulseModule(LxModInfo& module, int index, bool inUse) {
    module.validFlag = 0;
    module.AmpID = kLxAmpTacho;
    module.numOfChannel = 2;
    module.srcSlot = -1;
    PutText(module.name, "TACHO");
    module.PApalID = 0;
    module.useChannel = 0;
    module.PA2highpassID = 0;
    module.STunitID = 0;
    module.SynchroNo = 0;
    module.SynchroModNo = index;
    module.useFlag = inUse ? 0 : 1;
    module.useTachoChan = inUse ? 1 : 0;
}

// The modules' fields that follow from the amplifier: name, use flags and channel use.
// `partial` is the partial-module flag, updated after module 0.
void FillModule(LxModInfo& module, int index, int ampId, int channels, int srcSlot, int module0Channels,
                int& partial) {
    module.validFlag = 0;
    module.AmpID = ampId;
    module.numOfChannel = channels;
    CLxAmp amp;
    amp.SetAmpId(static_cast<unsigned char>(ampId));
    // PutText takes a std::string, which must not be built from a null pointer, so an amplifier
    // without a name gets an empty text.
    PutText(module.name, amp.GetName() ? amp.GetName() : "");
    // The condition groups as (input and index > 0) ? partial : 0. Input modules after the first
    // are thus flagged 1 once module 0 uses fewer than 8 channels; outputs and module 0 get 0.
    module.useFlag = IsLxInputAmp(ampId) && index > 0 ? partial : 0;
    module.srcSlot = srcSlot;
    module.PApalID = 0;
    module.useTachoChan = 0;
    module.PA2highpassID = 0;
    module.STunitID = 0;
    module.SynchroNo = 0;
    module.SynchroModNo = index;
    // Only module 0 is cut to the number of series; every other module gets 8, whatever its own
    // numOfChannel says.
    module.useChannel = index == 0 ? UsedChannelsOfModule0(module0Channels) : 8;
}

}  // namespace

// Works on the header already loaded into doveHeader_. A DEVICE with "LX" but no known model
// passes here; the recorder flavour then still fails in CreateConditionFromDoveHeader, while the
// PC flavour needs no model name.
int CLxDataManager::CheckDoveDevice() {
    std::string device;
    if (doveHeader_.GetValue(device, "DEVICE", 0) != 0) return -1;
    // Our own exports name the model alone ("DEVICE DE-10"), the recorders "LX..." as well.
    return device.find("LX") != std::string::npos || FindModel(device) != nullptr ? 0 : -1;
}

// A header without DEVICE counts as the recorder flavour; in the condition import CheckDoveDevice
// has already refused it.
int CLxDataManager::IsPcDoveHeader() {
    std::string device;
    if (doveHeader_.GetValue(device, "DEVICE", 0) != 0) return 0;
    return device.find("PC") != std::string::npos ? 1 : 0;
}

// Compares the header with the condition that is open: with 6 channels in use NUM_SERIES must be
// 6. The data import calls this before it builds anything, as it matches series to channels by
// position alone.
int CLxDataManager::CheckDoveSeriesCount() {
    std::string text;
    if (doveHeader_.GetValue(text, "NUM_SERIES", 0) != 0) return -1;
    int inUse = 0;
    for (int i = 0; i < lxMeasCond_.numOfMchannel && lxMeasCond_.pMchanInfo != nullptr; ++i)
        if (lxMeasCond_.pMchanInfo[i].validFlag == 0) ++inUse;
    return DoveInt(text) == inUse ? 0 : -1;
}

int CLxDataManager::ImportDoveCondition(const char* headerPath, const char* testCode) {
    // Checked before ClearError, so a refused call leaves an earlier error as it was.
    if (GetStateFlags() & kStateDataOpen) return -1;
    const std::string path = headerPath ? headerPath : "";
    ClearError();
    doveHeader_.Clear();
    if (doveHeader_.LoadFile(path) != 0) {
        const ErrorInfo& e = doveHeader_.GetErrorInfo();
        SetError(e.code, e.detail.c_str());
        return -1;
    }
    // Up to this check the present condition is untouched. The builders called below release it
    // first, so a failure after this point does not bring it back.
    if (CheckDoveDevice() == -1) {
        SetError(kErrorDoveHardware, path.c_str());
        return -1;
    }
    const int built =
        IsPcDoveHeader() == 1 ? CreateConditionFromPcDoveHeader() : CreateConditionFromDoveHeader();
    if (built == -1) {
        SetError(kErrorDoveImport, path.c_str());
        return -1;
    }
    // The steps from here on need the finished module and channel lists, and the condition is
    // marked open only after all of them.
    CreateDefaultTYGroups();
    RebuildViews();
    NameNewCondition("MXC", testCode, lxMeasCond_.hardware);
    SetStateBit(kStateConditionOpen);
    return 0;
}

namespace {

// The condition-wide fields every import starts from, and those a recognised model sets.
void ResetImportedCondition(LxMeasCond& cond) {
    FreeMeasCondLx(cond);
    InitMeasCondLx(cond);
    PutText(cond.id, "MXC");
    SetCurrentVersion(cond.version);
}

// The callers set these values before SetRate, which fills in the device settings.
void SetModelDefaults(LxMeasCond& cond, int hardware) {
    cond.hardware = hardware;
    const plat::LocalTime now = plat::GetLocalTime();
    char today[32];
    // The remainders limit the digits of each number, so the text keeps the fixed form yyyy/mm/dd.
    std::snprintf(today, sizeof today, "%04d/%02d/%02d", now.year % 10000, now.month % 100, now.day % 100);
    PutText(cond.makeDate, today);
    cond.acqTime = 120;
    cond.redrawCycle = 100;
    cond.mode = 0;
}

// RATE into the device settings; false when the model has no such rate.
bool SetRate(const CDoveHeader& header, LxMeasCond& cond, int modelId) {
    std::string text;
    if (header.GetValue(text, "RATE", 0) != 0) return false;
    const double rate = DoveDouble(text);
    // Both lookups come before the first assignment, so an unknown rate leaves the device settings
    // unchanged.
    const int series = LxClockOfRate(rate, modelId);
    if (series < 0) return false;
    const int index = LxSamplingRateIndexOfRate(rate, modelId);
    if (index < 0) return false;
    cond.DevInfo.baseSampID = LxClockCode(series);
    // The rate code depends on the clock, so baseSampID has to be set first.
    cond.DevInfo.sampID = LxSamplingRateCode(index, cond.DevInfo.baseSampID);
    return true;
}

// Name, unit and both coefficients of series s; false when unit or a coefficient is missing.
// `named` tells whether SERIES had the value (the channel is off otherwise).
bool ReadSeries(const CDoveHeader& header, int s, LxChanInfo& chan, bool& named) {
    std::string name, unit, slope, offset;
    named = header.GetValue(name, "SERIES", s) == 0;
    // A missing name is no error: the result is true with `named` false, and the channel record is
    // left alone. Callers must check both.
    if (!named) return true;
    if (header.GetValue(unit, "VERT_UNITS", s) != 0 || header.GetValue(slope, "SLOPE", s) != 0 ||
        header.GetValue(offset, "Y_OFFSET", s) != 0)
        return false;
    // Written only after all four values were found, so a failed read never leaves a half-changed
    // channel.
    PutText(chan.name, name);
    PutText(chan.unit, unit);
    chan.inputConvA = DoveDouble(slope);
    chan.inputConvB = DoveDouble(offset);
    return true;
}

// For example "PULSE_MODE" and 'A' give "PULSE_MODE_A".
std::string PulseKey(const char* name, char letter) {
    return std::string(name) + "_" + letter;
}

// The pulse-channel records of a recorder header with both PULSE_MODE keys, channel `letter`.
bool FillRecorderPulseChannel(const CDoveHeader& header, LxChanInfo& chan, char letter, int useFlag,
                              double rate, int& s) {
    std::string text;
    const std::string modeKey = PulseKey("PULSE_MODE", letter);
    chan.validFlag = useFlag;
    // Value 0 of this key is the "16BITS" text the caller has checked; value 1 is the mode and
    // value 2 the range.
    if (header.GetValue(text, modeKey, 1) != 0) return false;
    const int mode = DoveInt(text);
    chan.tachoInfo.modeID = mode;
    if (mode == kModePulseTotal) {
        chan.rangeID = 0;
    } else {
        std::string range;
        if (header.GetValue(range, modeKey, 2) != 0) return false;
        // Lower-cased before the unit is appended below, so the unit keeps the spelling the
        // amplifier gives it.
        for (char& c : range) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (mode == kModeFrequency) {
            // Brings the number to the short form used for the lookup: 10000 becomes "10k", 1500
            // becomes "1.5k" and 500 stays "500".
            const double hz = DoveDouble(range);
            char out[64];
            if (hz >= 1000.0)
                std::snprintf(out, sizeof out, "%g%c", hz / 1000.0, 'k');
            else
                std::snprintf(out, sizeof out, "%g", hz);
            range = out;
        }
        // In mode 0 the header value is taken as the range code itself; the other modes look the
        // code up by number plus unit.
        if (mode == 0) {
            chan.rangeID = DoveInt(range);
        } else {
            CLxAmp tacho;
            tacho.SetAmpId(static_cast<unsigned char>(kLxAmpTacho));
            if (const char* unit = tacho.GetUnit(mode)) range += unit;
            chan.rangeID = tacho.GetRangeCodeOfName(range.c_str(), mode);
        }
    }

    bool named = false;
    if (!ReadSeries(header, s, chan, named)) return false;
    if (!named) {
        // The series index is not advanced, because no series was used.
        chan.validFlag = 1;
        return true;
    }
    FillCommonChannel(chan, rate, 1);
    if (header.GetValue(text, PulseKey("PULSE_LEVEL", letter), 0) != 0) return false;
    // The header gives the level without its unit, so "V" is added to match the names in the level
    // list.
    chan.tachoInfo.thresholdID = LxTachoLevelIndexOfName((text + "V").c_str());
    if (header.GetValue(text, PulseKey("DIVIDE_RATE", letter), 0) != 0) return false;
    chan.tachoInfo.minlap = DoveInt(text);
    if (header.GetValue(text, PulseKey("MOVE_AVERAGE", letter), 0) != 0) return false;
    chan.tachoInfo.average = DoveInt(text);
    // One pulse per turn is the value for every mode but rotation, which must have its own key.
    chan.tachoInfo.pulse = 1;
    if (mode == kModeRotation) {
        if (header.GetValue(text, PulseKey("PULSE_PER_1R", letter), 0) != 0) return false;
        chan.tachoInfo.pulse = DoveInt(text);
    }
    ++s;
    return true;
}

// Fills analog channel `c` of module `module` from its CH key; false when the header is bad.
bool FillRecorderChannel(const CDoveHeader& header, LxChanInfo& chan, LxModInfo& module, double rate, int c,
                         int& s) {
    char key[32];
    // The channel number appears twice in the key: channel 3 is read from "CH3_3".
    std::snprintf(key, sizeof key, "CH%d_%d", c, c);
    std::string value;
    // A channel without this value is off and uses up no series, so the next channel in use takes
    // the current one.
    if (header.GetValue(value, key, 1) != 0) {
        chan.validFlag = 1;
        return true;
    }
    std::string range;
    if (!TextAfterEquals(value, range)) return false;

    bool named = false;
    if (!ReadSeries(header, s, chan, named)) return false;
    // A tachometer name means the analog series have run out. `s` stays where it is, so that the
    // pulse channels, filled later, read this same series.
    if (!named || std::string(chan.name).find("TACHO") != std::string::npos) {
        chan.validFlag = 1;
        return true;
    }
    chan.validFlag = 0;
    FillCommonChannel(chan, rate, 0);
    chan.STexcitationID = 0;
    // Strain amplifiers have ranges in three units, told apart by the range text. "V" is the
    // fallback and not a test, since "mV/V" contains it too.
    if (IsLxStrainAmp(module.AmpID)) {
        const char* unit = "V";
        module.STunitID = 0;
        if (range.find("uST") != std::string::npos) {
            unit = "uST";
        } else if (range.find("mV/V") != std::string::npos) {
            unit = "mV/V";
            module.STunitID = 1;
        }
        chan.rangeID = LxStRangeCode(LxStRangeIndexOfName(range.c_str(), unit), unit);
        std::string filterValue, filter;
        chan.STfilterID = 0;
        // The filter is optional: without a third value, or without text after its "=", the code
        // stays 0.
        if (header.GetValue(filterValue, key, 2) == 0 && TextAfterEquals(filterValue, filter))
            chan.STfilterID = LxLowpassCode(LxLowpassIndexOfName(filter.c_str()));
        // Excitation is off for plain voltage ranges and on for the uST and mV/V ranges.
        chan.STexcitationID = std::strcmp(unit, "V") == 0 ? 0 : 1;
    } else {
        CLxAmp amp;
        amp.SetAmpId(static_cast<unsigned char>(module.AmpID));
        chan.rangeID = amp.GetRangeCodeOfName(range.c_str(), 0);
    }
    ++s;
    return true;
}

// Number of measurement channels of the modules; -1 when a count is negative or the total
// passes what a condition may acquire.
int CountChannels(const LxMeasCond& cond, bool pulse) {
    // The two pulse channels are counted here, which is why the loop skips the tachometer module.
    // Two input modules of 8 with pulse give 18. The limit is tested after each addition, so the
    // sum cannot grow past the int result.
    long long total = pulse ? 2 : 0;
    for (int i = 0; i < cond.numOfModule; ++i) {
        const LxModInfo& m = cond.pModInfo[i];
        if (m.validFlag != 0 || IsLxOutputAmp(m.AmpID) || m.AmpID == kLxAmpTacho) continue;
        if (m.numOfChannel < 0) return -1;
        total += m.numOfChannel;
        if (total > kMaxAcqChannels) return -1;
    }
    return static_cast<int>(total);
}

}  // namespace

// Builds from the top down: model and rate, slots, pulse keys, modules, then channels and outputs.
// Each stage uses what the earlier ones stored, so the order matters.
int CLxDataManager::CreateConditionFromDoveHeader() {
    LxMeasCond& cond = lxMeasCond_;
    const CDoveHeader& header = doveHeader_;
    ResetImportedCondition(cond);
    // Every failure leaves through here, so no partly built condition remains.
    auto fail = [&cond] {
        FreeMeasCondLx(cond);
        return -1;
    };

    std::string text;
    if (header.GetValue(text, "DEVICE", 0) != 0) return fail();
    const ModelName* model = FindModel(text);
    if (model == nullptr) return fail();
    SetModelDefaults(cond, model->hardware);
    if (!SetRate(header, cond, model->modelId)) return fail();
    if (header.GetValue(text, "NUM_SERIES", 0) != 0) return fail();
    const int seriesCount = DoveInt(text);

    // Present slots, and the first whose amplifier is an input (the outputs' source slot).
    bool present[kSlotCount] = {};
    // The highest slot, not the number of slots, sets the module count, so module index and slot
    // number stay in step across gaps.
    int highest = 0;
    int srcSlot = -1;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        KeyValuesEntry entry;
        char key[32];
        std::snprintf(key, sizeof key, "SLOT%d_AMP", slot);
        if (header.FindEntry(entry, key) != 0) continue;
        present[slot - 1] = true;
        highest = slot;
        std::string keyword;
        // Counted from 0 and fixed at the first match: an output in SLOT1 and an input in SLOT2
        // give 1. It stays -1 when there is no input.
        if (srcSlot < 0 && header.GetEntryValue(keyword, entry, 0) == 0 &&
            IsLxInputAmp(LxAmpIdOfKeyword(keyword.c_str())))
            srcSlot = slot - 1;
    }

    const bool pulseModel = HasPulseModule(cond.hardware);
    int pulseKeys = 0;
    if (pulseModel) {
        for (char letter : {'A', 'B'}) {
            if (header.GetValue(text, PulseKey("PULSE_MODE", letter), 0) == 0) {
                if (text != "16BITS") return fail();
                ++pulseKeys;
            } else {
                KeyValuesEntry entry;
                // A PULSE_MODE line without values is there but unreadable.
                if (header.FindEntry(entry, PulseKey("PULSE_MODE", letter)) == 0) return fail();
            }
        }
        // The pulse inputs come as a pair: both keys or neither.
        if (pulseKeys == 1) return fail();
    }
    const bool pulseInUse = pulseKeys == 2;
    if (highest == 0) return fail();

    // Slots 1 and 3 on a model with pulse inputs give four modules: index 1 is the empty slot and
    // index 3 the tachometer.
    const int moduleCount = highest + (pulseModel ? 1 : 0);
    std::vector<LxModInfo> modules(static_cast<std::size_t>(moduleCount), StartingModule());
    // NUM_SERIES includes the pulse series, so 10 series with pulse in use leave 8 for the analog
    // channels.
    const int module0Channels = seriesCount - (pulseInUse ? 2 : 0);
    int partial = 0;
    for (int i = 0; i < highest; ++i) {
        if (present[i]) {
            char key[32];
            std::snprintf(key, sizeof key, "SLOT%d_AMP", i + 1);
            std::string keyword, count;
            if (header.GetValue(keyword, key, 0) != 0) return fail();
            int ampId = LxAmpIdOfKeyword(keyword.c_str());
            if (ampId == 0) return fail();
            if (header.GetValue(count, key, 1) != 0) return fail();
            // Needs the clock code SetRate stored; the keyword is the same for both amplifiers, so
            // only the clock tells them apart.
            if (ampId == kLxAmpDcIn && cond.DevInfo.baseSampID == kDc2ClockSeries) ampId = kLxAmpDc2In;
            FillModule(modules[static_cast<std::size_t>(i)], i, ampId, DoveInt(count), srcSlot,
                       module0Channels, partial);
        }
        // Raised after module 0 is filled, so it affects only the modules behind it.
        if (i == 0 && modules[0].useChannel < 8) partial = 1;
    }
    if (pulseModel) FillPulseModule(modules.back(), moduleCount - 1, pulseInUse);
    ReplaceLxModules(cond, modules.data(), moduleCount);

    // Passes the model's pulse inputs and not their use: the two channel records exist even when
    // they are off.
    const int channelCount = CountChannels(cond, pulseModel);
    if (channelCount < 0) return fail();
    LxChanInfo* channels = ReplaceLxChannels(cond, nullptr, channelCount);
    // Read back from the stored codes, so the channels carry the rate the condition will report.
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    // `c` counts channels from 1, whether used or not; `s` counts the series used up so far, from
    // 0. With CH1 off and CH2 on, channel 2 takes series 0.
    int c = 1;
    int s = 0;
    for (int i = 0; i < cond.numOfModule; ++i) {
        LxModInfo& module = cond.pModInfo[i];
        // Must skip the same modules as CountChannels, or `c` would run past the end of the
        // channel list.
        if (module.validFlag != 0 || IsLxOutputAmp(module.AmpID) || module.AmpID == kLxAmpTacho) continue;
        for (int k = 0; k < module.numOfChannel; ++k, ++c) {
            LxChanInfo& chan = channels[c - 1];
            chan.chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(c));
            chan.SlotNum = i;
            if (!FillRecorderChannel(header, chan, module, rate, c, s)) return fail();
        }
    }
    if (pulseModel) {
        const int pulseModule = cond.numOfModule - 1;
        for (int k = 0; k < 2; ++k) {
            // The pulse channels are the last two records: with 18 channels, positions 16 and 17,
            // whose channel numbers are 17 and 18.
            const int position = channelCount - 2 + k;
            LxChanInfo& chan = channels[position];
            chan.chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(position + 1));
            chan.SlotNum = pulseModule;
            if (!pulseInUse) {
                FillUnusedPulseChannel(chan, position, rate);
            } else if (!FillRecorderPulseChannel(header, chan, static_cast<char>('A' + k),
                                                 cond.pModInfo[pulseModule].useFlag, rate, s)) {
                return fail();
            }
        }
    }

    // Output channels: each plays the input channel of its place in the first input module.
    int firstInputChannels = 0;
    int outputCount = 0;
    bool inputSeen = false;
    for (int i = 0; i < cond.numOfModule; ++i) {
        const LxModInfo& m = cond.pModInfo[i];
        if (m.validFlag != 0) continue;
        if (!inputSeen && IsLxInputAmp(m.AmpID)) {
            inputSeen = true;
            firstInputChannels = m.numOfChannel;
        }
        if (IsLxOutputAmp(m.AmpID)) {
            // Refused before the list is allocated, so its size is never negative or above the
            // limit.
            if (m.numOfChannel < 0 || outputCount + m.numOfChannel > kMaxAcqChannels) return fail();
            outputCount += m.numOfChannel;
        }
    }
    OchanInfo* outputs = ReplaceLxOutputs(cond, nullptr, outputCount);
    int k = 0;
    for (int i = 0; i < cond.numOfModule; ++i) {
        const LxModInfo& m = cond.pModInfo[i];
        if (m.validFlag != 0 || !IsLxOutputAmp(m.AmpID)) continue;
        for (int j = 0; j < m.numOfChannel; ++j, ++k) {
            OchanInfo& out = outputs[k];
            out.chanIndex = MakeChannelId(kChanKindOutput, static_cast<std::uint32_t>(k + 1));
            out.SlotNum = i;
            out.validFlag = 0;
            out.rangeID = 1;
            // Outputs beyond the input count start again at the first input: with 8 inputs the
            // tenth output (k = 9) plays channel 2. The test also prevents a division by zero when
            // there is no input.
            out.SrcChanIndex =
                firstInputChannels > 0
                    ? MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(k % firstInputChannels + 1))
                    : -1;
        }
    }
    cond.lxAuxId = -1;
    cond.lxAuxValue = 1;
    return 0;
}

// A PC header is read without slot keys: the ZU-120 is assumed, and modules of 8 inputs are laid
// out to hold the series NUM_SERIES announces.
int CLxDataManager::CreateConditionFromPcDoveHeader() {
    LxMeasCond& cond = lxMeasCond_;
    const CDoveHeader& header = doveHeader_;
    ResetImportedCondition(cond);
    auto fail = [&cond] {
        FreeMeasCondLx(cond);
        return -1;
    };

    std::string text;
    if (header.GetValue(text, "DEVICE", 0) != 0) return fail();
    SetModelDefaults(cond, 5);
    if (!SetRate(header, cond, kLxModelZu120)) return fail();
    if (header.GetValue(text, "NUM_SERIES", 0) != 0) return fail();
    const int seriesCount = DoveInt(text);

    // Only the values SERIES has can match, however large NUM_SERIES is.
    KeyValuesEntry series;
    // The result is not checked: an entry without values makes `searched` 0, and then all channels
    // are simply off.
    header.FindEntry(series, "SERIES");
    const int searched = std::clamp(seriesCount, 0, static_cast<int>(series.values.size()));
    int a = 0;
    int b = 0;
    for (int j = 0; j < searched; ++j) {
        const std::string& v = series.values[static_cast<std::size_t>(j)];
        if (v == "TACHO_A1" || v == "TACHO_A2") ++a;
        if (v == "TACHO_B1" || v == "TACHO_B2") ++b;
    }
    // Accepts no pulse series at all or exactly one for A and one for B; two A names or a single
    // letter fail the import.
    if (!((a == 0 && b == 0) || (a == 1 && b == 1))) return fail();
    const bool pulseInUse = a == 1;

    const long long analog = static_cast<long long>(seriesCount) - (pulseInUse ? 2 : 0);
    // Rounds up to whole modules: 8 analog series need one module, 9 need two.
    const long long inputModules = analog > 0 ? (analog + 7) / 8 : 0;
    // Tested with the two pulse channels included and before anything is allocated, so a huge
    // NUM_SERIES costs no memory.
    if (inputModules * 8 + 2 > kMaxAcqChannels) return fail();
    const int moduleCount = static_cast<int>(inputModules) + 1;
    std::vector<LxModInfo> modules(static_cast<std::size_t>(moduleCount), StartingModule());
    int partial = 0;
    for (int i = 0; i < inputModules; ++i) {
        FillModule(modules[static_cast<std::size_t>(i)], i, kLxAmpDc100In, 8, -1, static_cast<int>(analog),
                   partial);
        if (i == 0 && modules[0].useChannel < 8) partial = 1;
    }
    FillPulseModule(modules.back(), moduleCount - 1, pulseInUse);
    ReplaceLxModules(cond, modules.data(), moduleCount);

    const int channelCount = static_cast<int>(inputModules) * 8 + 2;
    LxChanInfo* channels = ReplaceLxChannels(cond, nullptr, channelCount);
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    int found = 0;
    for (int c = 1; c <= channelCount - 2; ++c) {
        LxChanInfo& chan = channels[c - 1];
        chan.chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(c));
        chan.SlotNum = (c - 1) / 8;
        char prefix[24];
        // The underscore belongs to the prefix, so that "CH1_" does not match a name starting with
        // "CH10_".
        std::snprintf(prefix, sizeof prefix, "CH%d_", c);
        int match = -1;
        for (int j = 0; j < searched && match < 0; ++j)
            if (series.values[static_cast<std::size_t>(j)].rfind(prefix, 0) == 0) match = j;
        if (match < 0) {
            chan.validFlag = 1;
            continue;
        }
        bool named = false;
        // The place of the name in SERIES also selects unit, slope and offset, so the channels may
        // come in any order.
        if (!ReadSeries(header, match, chan, named) || !named) return fail();
        chan.validFlag = 0;
        FillCommonChannel(chan, rate, 0);
        ++found;
    }

    const int pulseModule = moduleCount - 1;
    for (int k = 0; k < 2; ++k) {
        const int position = channelCount - 2 + k;
        LxChanInfo& chan = channels[position];
        chan.chanIndex = MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(position + 1));
        chan.SlotNum = pulseModule;
        if (!pulseInUse) {
            FillUnusedPulseChannel(chan, position, rate);
            continue;
        }
        bool named = false;
        // The pulse series are expected right after the matched analog ones: with 6 matches they
        // are series 6 and 7.
        if (!ReadSeries(header, found + k, chan, named) || !named) return fail();
        chan.validFlag = cond.pModInfo[pulseModule].useFlag;
        const std::string unit = chan.unit;
        // The PC header is not asked for a mode, so the unit decides: ms is 2, Hz is 3, rpm is 4
        // and anything else stays 0.
        int mode = 0;
        if (EqualsNoCase(unit, "ms")) mode = 2;
        if (EqualsNoCase(unit, "Hz")) mode = 3;
        if (EqualsNoCase(unit, "rpm")) mode = 4;
        chan.tachoInfo = TachoInfo{mode, LxTachoLevelCode(0), 1, 1, 1, 0};
        // The range is not taken from the header either: mode 0 gets code 1, the other modes the
        // first range of their list.
        chan.rangeID = mode == 0 ? 1 : LxTachoRangeCode(mode, 0);
        FillCommonChannel(chan, rate, 1);
    }
    cond.lxAuxId = -1;
    cond.lxAuxValue = 1;
    return 0;
}
