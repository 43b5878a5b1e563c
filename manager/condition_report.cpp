// The condition report: the open LX condition as tab-separated text for people and
// spreadsheets, section by section (measurement and modules, channels, trigger, groups,
// calculations, memos). Every row ends with "\n"; an empty cell is an empty text between tabs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/condition/ty_group_rows.h"
#include "data/util/channel_id.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "platform/win_types.h"
#include "recorder/lx_catalogue.h"

namespace {

using Cells = std::vector<std::string>;

// Puts tabs between cells only, so a, an empty cell and b give "a\t\tb\n". An empty cell must
// still be passed, or the later ones slide into the wrong column.
void AddRow(std::string& out, const Cells& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += '\t';
        out += cells[i];
    }
    out += '\n';
}

// Cuts the result at 511 characters. The arguments go straight to snprintf, so they must be plain
// numbers or C strings that match the format; a std::string has to be added outside.
std::string Format(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Needed around name lookups that can return null, as RangeName does, because building a
// std::string from null is undefined.
std::string Text(const char* text) {
    return text ? text : "";
}

// A fixed text field up to its terminator.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
    // Bounded by the array size, so a field filled to its last byte without a terminator is read
    // no further than its end.
    return std::string(field, strnlen(field, N));
}

// The condition's flags count the other way round: 0 is on, and any other value prints as OFF.
const char* OnOff(int flag) {
    return flag == 0 ? "ON" : "OFF";
}

std::string ChannelName(std::int32_t id) {
    char name[16];
    return FormatChannelName(name, id);
}

// Tacho modules and modules with their own name have no entry and come back empty; the callers
// that show them supply the text themselves.
const char* AmpName(int ampId) {
    switch (ampId) {
        case kLxAmpDcIn:
            return "DC AMP (IN)";
        case kLxAmpDc100In:
            return "DC100 AMP (IN)";
        case kLxAmpPa:
            return "PA AMP";
        case kLxAmpPaH:
            return "PA AMP (H)";
        case kLxAmpPa2:
            return "PA2 AMP";
        case kLxAmpPa3:
            return "PA3 AMP";
        case kLxAmpPa100:
            return "PA100 AMP";
        case kLxAmpSt:
            return "ST AMP";
        case kLxAmpSt100:
            return "ST100 AMP";
        case kLxAmpDcOut:
            return "DC AMP (OUT)";
        case kLxAmpAo100Out:
            return "AO100 AMP (OUT)";
        case kLxAmpDc2In:
            return "DC2 AMP (IN)";
        default:
            return "";
    }
}

// A style outside 0 to 4 gives an empty cell instead of reading past the table.
const char* StyleName(int style) {
    static const char* const kStyles[] = {"実線", "点線", "破線", "一点破線", "二点破線"};
    return style >= 0 && style < 5 ? kStyles[style] : "";
}

// A COLORREF keeps red in its lowest byte, so 0x00FF8000 prints as "0,128,255".
std::string ColorText(COLORREF color) {
    return Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
}

const char* CombinationText(int validFlag) {
    switch (validFlag) {
        case 3:
            return "AND";
        case 4:
            return "OR";
        case 5:
            return "OFF";
        default:
            return "";
    }
}

const char* TriggerTypeName(int type) {
    static const char* const kTypes[] = {"RISE", "FALL", "BOTH", "HIGH", "LOW"};
    return type >= 0 && type < 5 ? kTypes[type] : "";
}

const char* ModeName(int mode) {
    static const char* const kModes[] = {"MANUAL", "ONE-SHOT", "REPEAT", "TIME"};
    return mode >= 0 && mode < 4 ? kModes[mode] : "";
}

// Each amplifier type has its own code table, so the same code can name different ranges. Null
// means a type without a table here; strain amplifiers are among these and go through
// GetStrainRangeName.
const char* RangeName(int ampId, int code) {
    switch (ampId) {
        case kLxAmpDcIn:
        case kLxAmpDc100In:
            return LxDcRangeNameOfCode(code);
        case kLxAmpPa:
            return LxPaRangeNameOfCode(code);
        case kLxAmpPaH:
            return LxPaHRangeNameOfCode(code);
        case kLxAmpPa2:
        case kLxAmpPa100:
            return LxPa2RangeNameOfCode(code);
        case kLxAmpPa3:
            return LxPa3RangeNameOfCode(code);
        case kLxAmpDc2In:
            return LxDc2RangeNameOfCode(code);
        default:
            return nullptr;
    }
}

// The cells from Unit to Zero, shared by channel and tacho rows.
void AddUnitToZero(Cells& cells, const LxChanInfo& chan) {
    // Adds five cells whatever the flags say, with dashes for coefficient and offset when the
    // conversion is off, so the columns after them stay in place.
    cells.push_back(Field(chan.unit));
    cells.push_back(OnOff(chan.euConvFlag));
    if (chan.euConvFlag == 0) {
        cells.push_back(Format("%g", chan.euConvA));
        cells.push_back(Format("%g", chan.euConvB));
    } else {
        cells.insert(cells.end(), {"-", "-"});
    }
    cells.push_back(OnOff(chan.zeroPointFlag));
}

// Adds three cells in each case. Only an alarmHighLow of -1 selects the under text; any other
// value counts as over. The texts are passed in because tacho rows word them differently.
void AddAlarm(Cells& cells, const LxChanInfo& chan, const char* under, const char* over) {
    cells.push_back(OnOff(chan.alarmFlag));
    if (chan.alarmFlag == 0) {
        cells.push_back(chan.alarmHighLow == -1 ? under : over);
        cells.push_back(Format("%g", chan.alarmLevel));
    } else {
        cells.insert(cells.end(), {"-", "-"});
    }
}

}  // namespace

// Takes a position in the measured channel list, not a channel id, and gives an empty text when
// the position is outside it.
std::string CLxDataManager::GetStrainRangeName(int channelIndex) {
    const LxMeasCond& cond = lxMeasCond_;
    if (cond.pMchanInfo == nullptr || channelIndex < 0 || channelIndex >= cond.numOfMchannel) return {};
    const LxChanInfo& chan = cond.pMchanInfo[channelIndex];
    const LxModInfo* module = LxModuleOfSlot(cond, chan.SlotNum);
    // Without a module in the slot the unit falls back to uST.
    const char* unit = module != nullptr && module->STunitID != 0 ? "mV/V" : "uST";
    // An excitation code of 0 overrides the module's strain unit, so this test has to come last.
    // The unit selects the table both for finding the code and for naming it, so both calls must
    // get the same one.
    if (chan.STexcitationID == 0) unit = "V";
    // The record holds the range code; the catalogue names it by its place in the table.
    return Text(LxStRangeName(LxStRangeIndexOfCode(chan.rangeID, unit), unit));
}

// Writes one row for each trigger place, used or not, so the table has the same length in every
// mode.
void CLxDataManager::FormatTriggerTable(std::string& out, const TrigCond& trigger, int mode) {
    out += "Channel\tThreshold\tType\n";
    for (const TrigChan& entry : trigger.chan) {
        bool measured = false;
        // In modes 0 and 3, manual and time, the loop is never entered, so each place prints as
        // NONE whatever channel it still holds. In the other modes a channel missing from the
        // measured list does the same.
        for (int i = 0; mode != 0 && mode != 3 && i < lxMeasCond_.numOfMchannel && lxMeasCond_.pMchanInfo;
             ++i)
            if (lxMeasCond_.pMchanInfo[i].chanIndex == entry.channel) measured = true;
        if (!measured) {
            out += "NONE\t-\t-\n";
            continue;
        }
        AddRow(out, {ChannelName(entry.channel), Format("%g", entry.level), TriggerTypeName(entry.type)});
    }
}

void CLxDataManager::FormatTYGroupTable(std::string& out, const TYGroup& group) {
    out += "Channel\tMin\tMax\tScale\tColor\tStyle\tWidth\n";
    // The number of rows comes from TyGroupRows and must stay within yChan, which is indexed
    // without a further check.
    const int n = TyGroupRows(group);
    for (int j = 0; j < n; ++j) {
        const TYGroupChan& e = group.yChan[j];
        AddRow(out, {ChannelName(e.channel), Format("%g", e.dispRangeMin), Format("%g", e.dispRangeMax),
                     OnOff(e.dispFlag), ColorText(e.line.color), StyleName(e.line.style),
                     Format("%d", e.line.width)});
    }
}

void CLxDataManager::FormatXYGroupTable(std::string& out, const XYGroup& group) {
    out += "X-Channel\tX-Min\tX-Max\tX-Scale\tY-Channel\tY-Min\tY-Max\tY-Scale\tColor\tStyle\tWidth\n";
    // The count is held between 0 and the array's size, so a damaged count cannot lead past xChan.
    // The plus sign promotes it to int, as std::clamp needs one common type for its three
    // arguments.
    const int n = std::clamp(+group.numOfXYChan, 0, XYGroup::kMaxChannels);
    for (int j = 0; j < n; ++j) {
        const XYGroupChan& e = group.xChan[j];
        AddRow(out, {ChannelName(e.xCchannel), Format("%g", e.xDispRangeMin), Format("%g", e.xDispRangeMax),
                     OnOff(e.xDispFlag), ChannelName(e.yCchannel), Format("%g", e.yDispRangeMin),
                     Format("%g", e.yDispRangeMax), OnOff(e.yDispFlag), ColorText(e.line.color),
                     StyleName(e.line.style), Format("%d", e.line.width)});
    }
}

// Appends to out without clearing it, so the caller decides what comes before. Lists are walked
// only while their array pointer is set; a missing one leaves its heading with no rows. The
// channel section depends on column counts: its heading has 23 columns, 29 on pulse models, and
// blank cells keep the different kinds of row aligned under it.
void CLxDataManager::WriteConditionReport(std::string& out) {
    LxMeasCond& cond = lxMeasCond_;
    const AfterInfo& after = afterInfo_;
    const plat::LocalTime now = plat::GetLocalTime();
    out += Format("Date\t%d/%02d/%02d\n", now.year, now.month, now.day);
    out += "Filename\t" + condFileName_ + "\n\n";

    // The base clock selects the rate table, so it is needed both to find the rate code and to
    // name it.
    const int series = cond.DevInfo.baseSampID;
    out += "[Measure]\n";
    out += "Base SamplingRate\t" + Text(LxClockName(series)) + "\n";
    out += "SamplingRate\t" +
           Text(LxSamplingRateName(LxSamplingRateIndexOfCode(cond.DevInfo.sampID, series), series)) + "\n";
    out += "SlotNo.\tModuleName\tChannel\tSrcSlot\tInputForm\tHighpass\tStrainUnit\n";
    for (int i = 0; i < cond.numOfModule && cond.pModInfo; ++i) {
        const LxModInfo& m = cond.pModInfo[i];
        // Skipped modules leave a gap in the numbering, since the slot shown is the place in the
        // list: with the second one skipped, the rows read 1 and 3.
        if (m.validFlag == 1) continue;
        const bool tacho = m.AmpID == kLxAmpTacho;
        int used = 0;
        // The first module is counted without looking at its useFlag: output and tacho types count
        // all channels, others their useChannel. For later modules a useFlag other than 0 leaves 0
        // in use, and a tacho counts 2 or none by useTachoChan.
        if (i == 0) {
            used = IsLxOutputAmp(m.AmpID) || tacho ? m.numOfChannel : m.useChannel;
        } else if (m.useFlag == 0) {
            used = tacho ? (m.useTachoChan == 1 ? 2 : 0) : m.numOfChannel;
        }
        std::string name = tacho ? "TACHO" : AmpName(m.AmpID);
        // Comes after the general name, which is empty for this id, and replaces it.
        if (m.AmpID == kGxModuleOwnName) name = Field(m.name);
        // The last four cells apply to certain amplifier types only and stay blank for the rest.
        // Slots are stored from 0 and shown from 1.
        AddRow(out, {Format("%d", i + 1), name, Format("%d/%d", used, m.numOfChannel),
                     IsLxOutputAmp(m.AmpID) ? Format("SLOT %d", m.srcSlot + 1) : "",
                     IsLxPaAmp(m.AmpID) ? Text(LxInputFormName(m.PApalID)) : "",
                     IsLxPa2Amp(m.AmpID) ? Text(LxHighpassName(m.PA2highpassID)) : "",
                     IsLxStrainAmp(m.AmpID) ? Text(LxStrainUnitName(m.STunitID)) : ""});
    }
    out += Format("Redraw Cycle\t%d\n", cond.redrawCycle);
    static const char* const kFan[] = {"ON", "OFF", "Trigger OFF"};
    out +=
        std::string("LX FAN\t") + (cond.fanMode >= 0 && cond.fanMode < 3 ? kFan[cond.fanMode] : "") + "\n\n";

    // Only these models get the six pulse columns; the same flag decides below whether tacho
    // channels are held back for rows of their own.
    const bool pulseModel = cond.hardware == 2 || cond.hardware == 5;
    out += "[Channel]\n";
    out +=
        "ON/"
        "OFF\tNo.\tName\tModuleName\tSlotNo.\tRange\tCoupling\tPA\tWeight\tLowpass\tExcitation\tGageFactor\t"
        "Unit\tOutput\tCoefficient\tOffset\tZero\tdB\tCal. SPL\t0dB Value\tAlarm\tType\tThreshold(Bit)";
    out += pulseModel ? "\tTacho Mode\tType\tThreshold\tDivide Rate\tMoving Avg\tPulse/Rev.\n" : "\n";

    // Positions of tacho channels, kept so that their rows follow the measured and output ones.
    std::vector<int> tachoRows;
    // Counts the rows written by this loop, not the channels passed, so tacho channels held back
    // do not use up a number.
    int j = 0;
    for (int i = 0; i < cond.numOfMchannel && cond.pMchanInfo; ++i) {
        const LxChanInfo& chan = cond.pMchanInfo[i];
        const LxModInfo* module = LxModuleOfSlot(cond, chan.SlotNum);
        // -1 stands for a slot without a module; the name and the cells that depend on the type
        // are then blank.
        const int amp = module ? module->AmpID : -1;
        if (pulseModel && amp == kLxAmpTacho) {
            tachoRows.push_back(i);
            continue;
        }
        Cells cells = {OnOff(chan.validFlag), ChannelName(chan.chanIndex), Field(chan.name)};
        // A module known by its own name shows that name here as in the module table.
        cells.push_back(amp == kGxModuleOwnName && module ? Field(module->name) : AmpName(amp));
        // The channel number restarts after every eighth row: the tenth row, with j at 9, shows 2.
        cells.push_back(Format("%d - %d", chan.SlotNum + 1, j % 8 + 1));
        // Takes i, the place in the condition, because GetStrainRangeName looks the channel up
        // there; j would be off as soon as a tacho channel had been held back.
        cells.push_back(IsLxStrainAmp(amp) ? GetStrainRangeName(i) : Text(RangeName(amp, chan.rangeID)));
        const bool pa = IsLxPaAmp(amp);
        cells.push_back(pa ? Text(LxCouplingName(LxCouplingIndexOfCode(chan.couplingID))) : "");
        // Blank means the amplifier has no such setting; a dash means it has one that does not
        // apply with the first coupling choice. The gage factor below follows the same scheme with
        // the first excitation choice.
        cells.push_back(!pa ? ""
                        : chan.couplingID == LxCouplingCode(0)
                            ? "-"
                            : Text(LxPaCurrentName(LxPaCurrentIndexOfCode(chan.paID))));
        cells.push_back(IsLxPa2Amp(amp) ? Text(LxWeightingName(LxWeightingIndexOfCode(chan.PA2weightID)))
                                        : "");
        const bool strain = IsLxStrainAmp(amp);
        cells.push_back(strain ? Text(LxLowpassName(LxLowpassIndexOfCode(chan.STfilterID))) : "");
        cells.push_back(strain ? Text(LxExcitationName(LxExcitationIndexOfCode(chan.STexcitationID))) : "");
        cells.push_back(!strain                                      ? ""
                        : chan.STexcitationID == LxExcitationCode(0) ? "-"
                                                                     : Format("%g", chan.STgageFactor));
        AddUnitToZero(cells, chan);
        cells.push_back(OnOff(chan.dBadjustFlag));
        // Both branches add two cells, keeping the alarm columns in place.
        if (chan.dBadjustFlag == 0) {
            cells.push_back(Format("%gdB", chan.dBstandard));
            cells.push_back(Format("%g", chan.dBadjust));
        } else {
            cells.insert(cells.end(), {"-", "-"});
        }
        AddAlarm(cells, chan, "UNDER", "OVER");
        AddRow(out, cells);
        ++j;
    }

    for (int k = 0; k < cond.numOfOchannel && cond.pOchanInfo; ++k) {
        OchanInfo& o = cond.pOchanInfo[k];
        const LxModInfo* module = LxModuleOfSlot(cond, o.SlotNum);
        // Codes of 0 or less are replaced by 1 before the range is looked up. The change is made
        // in the condition itself and lasts after the report, which is why cond is not a const
        // reference.
        if (o.rangeID <= 0) o.rangeID = 1;
        const int amp = module ? module->AmpID : -1;
        // An output without a module counts as OFF. The row stops after Range, as the later
        // columns do not apply to outputs.
        AddRow(out, {OnOff(module ? module->useFlag : 1), ChannelName(o.chanIndex), "",
                     IsLxOutputAmp(amp) ? AmpName(amp) : "", Format("%d - %d", o.SlotNum + 1, k % 8 + 1),
                     Text(LxOutRangeNameOfCode(LxOutRangeCode(o.rangeID)))});
    }

    for (const int i : tachoRows) {
        const LxChanInfo& chan = cond.pMchanInfo[i];
        const TachoInfo& t = chan.tachoInfo;
        Cells cells = {OnOff(chan.validFlag), ChannelName(chan.chanIndex), Field(chan.name), "TACHO", ""};
        // The range code is read by mode: in mode 0 it is printed as a plain number, in mode 1
        // there is none to show, and in the others it is looked up in that mode's table.
        cells.push_back(t.modeID == 0   ? Format("%d", chan.rangeID)
                        : t.modeID == 1 ? "-"
                                        : Text(LxTachoRangeNameOfCode(t.modeID, chan.rangeID)));
        // Six blanks stand for Coupling to GageFactor, so that Unit falls under its heading.
        cells.insert(cells.end(), 6, "");
        AddUnitToZero(cells, chan);
        // Three blanks for the dB columns. With the alarm cells the row reaches 23, and the six
        // pulse cells below complete the 29.
        cells.insert(cells.end(), 3, "");
        AddAlarm(cells, chan, "以下", "以上");
        cells.push_back(Text(LxTachoModeNameOfCode(t.modeID)));
        cells.push_back(t.tirgType == 0 ? "立上り" : "立下り");
        cells.push_back(Text(LxTachoLevelNameOfCode(t.thresholdID)));
        cells.push_back(Format("%d", t.minlap));
        cells.push_back(Format("%d", t.average));
        // Pulses per revolution are shown in mode 4 only.
        cells.push_back(t.modeID == 4 ? Format("%d", t.pulse) : "-");
        AddRow(out, cells);
    }

    for (int v = 0; v < after.numOfVchannel && after.pVchanInfo; ++v) {
        const ChanInfo& chan = after.pVchanInfo[v];
        Cells cells = {"", ChannelName(chan.chanIndex), Field(chan.name), "Arithmetic"};
        // Eight blanks from SlotNo. to GageFactor bring the unit to column 13; the ten after it
        // fill the row up to 23.
        cells.insert(cells.end(), 8, "");
        cells.push_back(Field(chan.unit));
        cells.insert(cells.end(), 10, "");
        AddRow(out, cells);
    }
    out += "\n";

    out += "[Trigger]\n";
    out += std::string("Trigger Mode\t") + ModeName(cond.mode) + "\n";
    const int mode = cond.mode;
    // These two modes use no trigger channels, so the combination text and the delay below are
    // left out, and FormatTriggerTable, given the same mode, prints NONE rows.
    const bool manual = mode == 0;
    const bool timed = mode == 3;
    out += manual || timed ? "On Trigger\n"
                           : std::string("On Trigger\t") + CombinationText(cond.onnTrigger.validFlag) + "\n";
    FormatTriggerTable(out, cond.onnTrigger, mode);
    out += manual || timed ? "Off Trigger\n"
                           : std::string("Off Trigger\t") + CombinationText(cond.offTrigger.validFlag) + "\n";
    FormatTriggerTable(out, cond.offTrigger, mode);
    if (timed) {
        out += "Pre Trigger Time\t-\nPost Trigger Time\t-\nMax Trigger Time\t-\n";
    } else {
        out += Format("Pre Trigger Time\t%d msec\n", cond.preTrigMsec);
        out += Format("Post Trigger Time\t%d msec\n", cond.pstTrigMsec);
        // The time is in seconds and the hours are not wrapped: 3725 prints as 1:02:05.
        out += Format("Max Trigger Time\t%d:%02d:%02d\n", cond.acqTime / 3600, cond.acqTime / 60 % 60,
                      cond.acqTime % 60);
    }
    out += manual || timed ? "Off Trigger Delay Time\t-\n"
                           : Format("Off Trigger Delay Time\t%d msec\n", cond.offTrigDelayTime);
    out += "Trash Data Time\t-\n";
    if (timed) {
        out += std::string("Divide Save\t") + OnOff(cond.SaveInfo.diveideFlag) + "\n";
        // Whole minutes only, since the division drops the rest: an interval of 90 prints as 1.
        out += Format("Save Interval\t%d minute\n", cond.SaveInfo.interval / 60);
        out += cond.SaveInfo.diveideFlag == 1 ? Format("Save Time\t%d sec\n", cond.SaveInfo.time)
                                              : "Save Time\t-\n";
    } else {
        out += "Divide Save\tOFF\nSave Interval\t-\nSave Time\t-\n";
    }
    out += "\n";

    out += "[T-Y Group]\n";
    for (int g = 0; g < after.numOfTYG && after.pTYGroup; ++g) {
        out += "Group Name\t" + Field(after.pTYGroup[g].name) + "\n";
        FormatTYGroupTable(out, after.pTYGroup[g]);
    }
    out += "\n[X-Y Group]\n";
    for (int g = 0; g < after.numOfXYG && after.pXYGroup; ++g) {
        out += "Group Name\t" + Field(after.pXYGroup[g].name) + "\n";
        FormatXYGroupTable(out, after.pXYGroup[g]);
    }
    out += "\n[Calc]\n";
    out += "Result\tAssignOp\tFormula\tName\tUnit\tComment\n";
    for (int a = 0; a < after.numOfArithmetic && after.pArithmeticInfo; ++a) {
        const ArithmeticInfo& calc = after.pArithmeticInfo[a];
        AddRow(out, {Field(calc.result), Field(calc.assignOp), Field(calc.formula), Field(calc.name),
                     Field(calc.unit), Field(calc.remarks)});
    }
    out += "\n[Comment]\n";
    // As pointers the memos lose their array size, so Field cannot be used and the length is
    // bounded by the size of memo1. This relies on all five fields being equally long.
    const char* const memos[] = {cond.memo1, cond.memo2, cond.memo3, cond.memo4, cond.memo5};
    for (int i = 1; i <= 5; ++i) {
        // Titles are numbered from 1 and the array from 0. Without application services, or
        // without a title for the number, the third memo is headed Memo3.
        const char* title = appServices_ ? appServices_->GetMemoTitle(i) : nullptr;
        const std::string shown = title ? title : Format("Memo%d", i);
        out += shown + "\t" + std::string(memos[i - 1], strnlen(memos[i - 1], sizeof cond.memo1)) + "\n";
    }
    out += "Comment\t" + Field(cond.comment) + "\n";
}
