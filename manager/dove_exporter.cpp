/*
 * Turns the data open in a data manager into a key/value header and a stream of interlaced 16-bit
 * rows. BuildDoveHeader has to run before WriteData: it fills exportChannels_, and both the
 * series, unit, slope and offset lists and the columns of a row follow that order, so entry p of
 * each list describes column p. Positions without usable data stay in as skipped columns, which
 * keeps the two outputs aligned. UpdateSampleCount works on a header already on disk instead: it
 * loads the file into the store, raises one count and saves it again.
 */
#include "manager/dove_exporter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "data/condition/amp_ids.h"
#include "data/files/record_stream.h"
#include "data/util/channel_id.h"
#include "data/util/date_text.h"
#include "data/util/error_codes.h"
#include "manager/dove_values.h"
#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"

namespace {

// Text beyond 511 characters is cut off, since snprintf keeps the last byte for the terminator.
// The arguments go through a C variadic call, so each must match its format letter, and a
// std::string has to be passed as a C string.
std::string Format(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// A code outside 2 to 6 falls to the default name, so the DEVICE line has a model name for any
// hardware value.
const char* ModelText(int hardware) {
    switch (hardware) {
        case 2:
            return "RA-20";
        case 3:
            return "ZI-10R";
        case 4:
            return "DA-110";
        case 5:
            return "ZU-120";
        case 6:
            return "VU-110V";
        default:
            return "DE-10";
    }
}

// The id is narrowed to one byte, so the -1 of a channel without a module is looked up as 255; no
// keyword gives an empty text. The pointer is used after the local CLxAmp is gone, so the text
// must not live inside that object.
const char* Keyword(int ampId) {
    CLxAmp amp;
    amp.SetAmpId(static_cast<unsigned char>(ampId));
    const char* keyword = amp.GetKeyword();
    return keyword ? keyword : "";
}

// Unit of a strain channel: by the module's strain unit, "V" without excitation.
const char* StrainUnit(const LxModInfo& module, const LxChanInfo& chan) {
    if (chan.STexcitationID == 0) return "V";
    return module.STunitID == 0 ? "uST" : "mV/V";
}

}  // namespace

void CDoveExporter::AddLine(const char* key, std::vector<std::string> values, int replace) {
    SetEntry(KeyValuesEntry{key, std::move(values)}, replace);
}

// Takes the smallest count over the channel data of type 0, where 0 stands for no count taken yet:
// counts of 500, 300 and 400 give 300. Without such channels the result is 0.
int CDoveExporter::CountSamples() {
    int count = 0;
    const int n = dataManager_->GetChanDataCount();
    for (int i = 0; i < n; ++i) {
        const ChanData* data = dataManager_->GetChanData(i);
        if (data == nullptr || data->type != 0) continue;
        count = count == 0 ? data->dtCount : std::min(count, data->dtCount);
    }
    return count;
}

// Adds to whatever the store already holds, so a caller that reuses the exporter clears it first,
// as ExportDoveFiles does. The lines are composed in the order in which they are added here.
int CDoveExporter::BuildDoveHeader(std::string_view title) {
    if (dataManager_ == nullptr) {
        errorInfo_ = ErrorInfo{kErrorDoveExport, ""};
        return -1;
    }
    CLxDataManager& dm = *dataManager_;
    // Used when the manager has no condition, so the code below can read cond without testing for
    // null.
    static const LxMeasCond kNoCondition;
    const LxMeasCond* condition = dm.GetLxMeasCond();
    const LxMeasCond& cond = condition ? *condition : kNoCondition;

    exportChannels_.clear();
    // A position gets a channel id only when data exists for that id, which is why the loop below
    // can dereference the channel data without a check. A channel that is switched off or has no
    // data still takes its position, as -1.
    for (int i = 0; i < cond.numOfMchannel; ++i) {
        const LxChanInfo& chan = cond.pMchanInfo[i];
        exportChannels_.push_back(chan.validFlag != 1 && dm.FindChanData(chan.chanIndex) >= 0 ? chan.chanIndex
                                                                                              : -1);
    }

    std::vector<std::string> series, units, slopes, offsets;
    for (std::size_t p = 0; p < exportChannels_.size(); ++p) {
        const std::int32_t id = exportChannels_[p];
        if (id < 0) {
            // A skipped position is named by its place in the list, the others by their channel
            // number: a skipped third position gives "CH3_SKIP". Slope 1 and offset 0 fill its
            // places so that the four lists keep the same length.
            series.push_back(Format("CH%d_SKIP", static_cast<int>(p + 1)));
            units.push_back("SKIP");
            slopes.push_back("1");
            offsets.push_back("0");
            continue;
        }
        const int n = GetChannelIndex(id);
        const ChanData& data = *dm.GetChanData(dm.FindChanData(id));
        const ChanInfo* info = dm.GetChanInfo(data.chanInfoIndex);
        const DataChannel* file = dm.GetDataChannel(data.fileIndex, data.dChanIndex);
        // Channel numbers count from 1 and the records from 0. The range test leaves lx null for a
        // number without a record, and module is then null too.
        const LxChanInfo* lx = n >= 1 && n <= cond.numOfMchannel ? &cond.pMchanInfo[n - 1] : nullptr;
        const LxModInfo* module = lx ? LxModuleOfSlot(cond, lx->SlotNum) : nullptr;
        const int ampId = module ? module->AmpID : -1;
        series.push_back(Format("CH%d_%s", n, Keyword(ampId)));
        // Without a module ampId is -1, which must not count as a strain amplifier, because this
        // branch dereferences both module and lx.
        if (IsLxStrainAmp(ampId)) {
            units.push_back(StrainUnit(*module, *lx));
        } else {
            CLxAmp amp;
            amp.SetAmpId(static_cast<unsigned char>(ampId));
            const char* unit = amp.GetUnit(0);
            units.push_back(unit ? unit : "");
        }
        const double a = file ? file->inputConvA : 1.0;
        const double b = file ? file->inputConvB : 0.0;
        // The slope joins both scalings of a count: an input factor of 0.5 with an external
        // coefficient of 2 is written as 1.000000000.
        slopes.push_back(Format("%.9f", a * (info ? info->extCoef : 1.0)));
        offsets.push_back(Format("%g", b));
    }

    char text[MAX_PATH];
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // One buffer serves both texts, so the date has to be parsed before the time overwrites it.
    ParseDateText(year, month, day, dm.GetDataDateText(text));
    ParseTimeText(hour, minute, second, dm.GetDataTimeText(text));

    AddLine("DATASET", {std::string(title)});
    AddLine("VERSION", {"1"});
    AddLine("SERIES", series);
    AddLine("DATE", {Format("%02d-%02d-%04d", month, day, year)});
    AddLine("TIME", {Format("%02d:%02d:%02d.00", hour, minute, second)});
    AddLine("RATE", {Format("%g", dm.GetMaxSamplingRate())});
    AddLine("VERT_UNITS", units);
    AddLine("HORZ_UNITS", {"Sec"});
    AddLine("COMMENT", {"Marovex"});
    AddLine("NUM_SERIES", {Format("%d", static_cast<int>(exportChannels_.size()))});
    AddLine("STORAGE_MODE", {"INTERLACED"});
    AddLine("FILE_TYPE", {"INTEGER"});
    AddLine("SLOPE", slopes);
    AddLine("X_OFFSET", {"0"});
    AddLine("Y_OFFSET", offsets);
    AddLine("NUM_SAMPS", {Format("%d", CountSamples())});
    AddLine("DATA", {});
    AddLine("DEVICE", {ModelText(cond.hardware)});

    for (int i = 0; i < cond.numOfModule; ++i) {
        const LxModInfo& m = cond.pModInfo[i];
        // The key keeps the module's own place, so leaving a module out makes a gap and no
        // renumbering: with a tacho module in the second place the keys run SLOT1_AMP, SLOT3_AMP.
        if (m.validFlag == 1 || m.AmpID == kLxAmpDcOut || m.AmpID == kLxAmpAo100Out || m.AmpID == kLxAmpTacho)
            continue;
        AddLine(Format("SLOT%d_AMP", i + 1).c_str(),
                {Keyword(m.AmpID), Format("%d", m.numOfChannel), " ", " "});
    }

    std::vector<int> tachoChannels;
    for (int i = 0; i < cond.numOfMchannel; ++i) {
        const LxChanInfo& chan = cond.pMchanInfo[i];
        const LxModInfo* module = LxModuleOfSlot(cond, chan.SlotNum);
        if (module == nullptr) continue;
        if (module->AmpID == kLxAmpTacho) {
            // Tacho channels are set aside by record index, so that their lettered lines follow
            // after the lines of the other channels. Only channels with a module get this far,
            // which the dereference in the later loop relies on.
            tachoChannels.push_back(i);
            continue;
        }
        const int n = GetChannelIndex(chan.chanIndex);
        std::string range, filter;
        if (IsLxStrainAmp(module->AmpID)) {
            const char* unit = StrainUnit(*module, chan);
            // The range code is first turned into an index of the table for this unit and then
            // into a name, so both calls need the same unit.
            const char* name = LxStRangeName(LxStRangeIndexOfCode(chan.rangeID, unit), unit);
            range = name ? name : "";
            const char* lowpass = LxLowpassName(LxLowpassIndexOfCode(chan.STfilterID));
            filter = std::string("FILTER=") + (lowpass ? lowpass : "");
        } else {
            CLxAmp amp;
            amp.SetAmpId(static_cast<unsigned char>(module->AmpID));
            // Only the low byte of the range code takes part in the lookup.
            const char* name = amp.GetRangeNameOfCode(chan.rangeID & 0xFF, 0);
            range = name ? name : "";
            // For these amplifiers the filter word follows from the amplifier type alone; no
            // channel setting is read for it.
            switch (module->AmpID) {
                case kLxAmpDcIn:
                case kLxAmpDc100In:
                case kLxAmpPa:
                case kLxAmpPaH:
                case kLxAmpPa2:
                case kLxAmpPa3:
                case kLxAmpPa100:
                case kLxAmpDc2In:
                    filter = "FILTER=ON";
                    break;
                default:
                    filter = "FILTER=OFF";
            }
        }
        AddLine(Format("CH%d_%d", n, n).c_str(), {Keyword(module->AmpID), "RANGE=" + range, filter});
    }

    for (std::size_t t = 0; t < tachoChannels.size(); ++t) {
        const LxChanInfo& chan = cond.pMchanInfo[tachoChannels[t]];
        const LxModInfo& module = *LxModuleOfSlot(cond, chan.SlotNum);
        // Letters follow the order of the tacho channels and not their channel numbers: the first
        // found is A, the second B.
        const char letter = static_cast<char>('A' + t);
        auto key = [letter](const char* name) { return Format("%s_%c", name, letter); };
        const TachoInfo& tacho = chan.tachoInfo;
        AddLine(key("PULSE_CH").c_str(), {Format("%d", GetChannelIndex(chan.chanIndex))});
        const char* word = module.useTachoChan == 0 || module.useTachoChan == 1 ? "16BITS" : "32BITS";
        // Mode 1 is written without the range code; the other modes carry it as a third value.
        if (tacho.modeID == 1)
            AddLine(key("PULSE_MODE").c_str(), {word, Format("%d", tacho.modeID)});
        else
            AddLine(key("PULSE_MODE").c_str(),
                    {word, Format("%d", tacho.modeID), Format("%d", chan.rangeID)});
        const char* level = LxTachoLevelNameOfCode(tacho.thresholdID);
        // The level is held as text, and strtod reads the number at its start: a name beginning
        // with 2.5 gives 2.5, a missing name 0.
        AddLine(key("PULSE_LEVEL").c_str(), {Format("%g", level ? std::strtod(level, nullptr) : 0.0)});
        AddLine(key("DIVIDE_RATE").c_str(), {Format("%d", tacho.minlap)});
        AddLine(key("MOVE_AVERAGE").c_str(), {Format("%d", tacho.average)});
        if (tacho.modeID == 4)
            AddLine(key("PULSE_PER_1R").c_str(), {Format("%f", static_cast<double>(tacho.pulse))});
    }

    AddLine("ID_NO", {"1"});
    std::time_t start = 0;
    dm.GetDataDateTime(start);
    // Any part of a second of the data counts as a whole one.
    const double length = dm.GetDataLength();
    // The length is in milliseconds: 2500 becomes 2.5 and then 3 whole seconds. The test for a
    // finite, positive length comes first because converting NaN or infinity to an integer is
    // undefined; such a length leaves the end equal to the start.
    const std::time_t end =
        start +
        static_cast<std::time_t>(std::isfinite(length) && length > 0.0 ? std::ceil(length / 1000.0) : 0.0);
    const plat::LocalTime startLocal = plat::ToLocalTime(start);
    const plat::LocalTime endLocal = plat::ToLocalTime(end);
    // Each part is padded with zeros to a fixed width, so a four-digit year gives 14 digits.
    auto stamp = [](const plat::LocalTime& t) {
        return Format("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    // The key TIME already holds the time of day from above, so this is the one line that asks the
    // store not to replace.
    AddLine("TIME", {stamp(startLocal), stamp(endLocal)}, 0);
    AddLine("REC_MODE", {"MO     "});
    AddLine("START_TRIGGER", {"COMMAND"});
    AddLine("STOP_CONDITION", {"COMMAND"});
    AddLine("ID_END", {});
    AddLine("LX10_VERSION", {" ", " ", " ", " "});
    // strnlen stops at the size of the field, so a comment that fills it without a terminator is
    // not read past its end.
    const std::string comment(cond.comment, strnlen(cond.comment, sizeof cond.comment));
    AddLine("MEMO_LENGTH",
            {Format("%d", static_cast<int>(comment.size())), "0", "0", "0", "0", "0", "0", "0"});
    AddLine("MEMO", {comment});
    return 0;
}

int CDoveExporter::WriteData(std::string_view path, int append) {
    if (dataManager_ == nullptr) {
        errorInfo_ = ErrorInfo{kErrorDoveExport, ""};
        return -1;
    }
    // The path goes into the detail of the error, where ExportError in the transfer code looks for
    // it to swap a temporary name for the final one.
    const ErrorInfo failure{kErrorDoveWrite, std::string(path)};
    CLxDataManager& dm = *dataManager_;
    int rows = -1;
    std::vector<int> dataIndex;
    for (const std::int32_t id : exportChannels_) {
        dataIndex.push_back(id < 0 ? -1 : dm.FindChanData(id));
        // The first position with data sets the number of rows for all columns: longer channels
        // are cut to it.
        if (rows < 0 && dataIndex.back() >= 0) rows = dm.GetChanData(dataIndex.back())->dtCount;
    }
    // Tested before the file is opened, so an export without rows creates or empties no file.
    if (rows <= 0) {
        errorInfo_ = failure;
        return -1;
    }
    CRecordStream stream;
    plat::File* file = stream.Open(path, append ? "ab" : "wb");
    if (file == nullptr) {
        errorInfo_ = failure;
        return -1;
    }
    // Skipped positions take their two bytes as well: three positions make a row of 6 bytes.
    const std::size_t rowBytes = 2 * exportChannels_.size();
    std::unique_ptr<unsigned char[]> row = std::make_unique<unsigned char[]>(rowBytes);
    bool ok = true;
    for (int s = 0; s < rows && ok; ++s) {
        for (std::size_t p = 0; p < dataIndex.size(); ++p) {
            std::uint16_t word = 0;
            if (dataIndex[p] >= 0) {
                const ChanData& data = *dm.GetChanData(dataIndex[p]);
                // A channel shorter than the first one repeats no stale memory: it writes 0.
                if (s < data.dtCount && data.dt)
                    word = static_cast<std::uint16_t>(dm.ValueToRawAt(data.Values()[s], dataIndex[p]));
            }
            // The low byte goes first whatever the byte order of the machine: a raw value of -2 is
            // 0xFFFE and is written as FE, FF.
            row[2 * p] = static_cast<unsigned char>(word & 0xFF);
            row[2 * p + 1] = static_cast<unsigned char>(word >> 8);
        }
        ok = file->Write(row.get(), rowBytes);
    }
    // The stream has to learn of a failed write before it is closed. The test of ok below makes
    // the call fail even if Close succeeds.
    if (!ok) stream.MarkFailed();
    if (!stream.Close() || !ok) {
        errorInfo_ = failure;
        return -1;
    }
    return 0;
}

// With 1000 in the file and 500 samples in the open data, the line becomes 1500. The file is
// rewritten only after it was loaded and the line was found.
int CDoveExporter::UpdateSampleCount(std::string_view path) {
    if (dataManager_ == nullptr) {
        errorInfo_ = ErrorInfo{kErrorDoveExport, ""};
        return -1;
    }
    if (LoadFile(path) != 0) return -1;
    KeyValuesEntry entry;
    // A header without the line has nothing to add to.
    if (FindEntry(entry, "NUM_SAMPS") != 0) return -1;
    // Added in 64 bits, because DoveInt can return the largest 32-bit value and one more sample
    // would overflow an int.
    const long long sum =
        static_cast<long long>(DoveInt(entry.values.empty() ? "" : entry.values[0])) + CountSamples();
    ReplaceEntry(KeyValuesEntry{"NUM_SAMPS", {Format("%lld", sum)}});
    return SaveFile(path);
}
