// Diagnostic dumps of the data manager's records: one "key=value" line per field, keys named as
// the fields are, list elements as "list[i].field". For diagnosis only: nothing calls them in
// the program, they change nothing and report nothing.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/util/channel_id.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "platform/win_types.h"

namespace {

// Lines into a text-mode file ("\n" becomes CR LF); writes nothing when the file is not open.
class Dump {
public:
    // A null name leaves just the folder and a backslash as the path. Opening with "wt" discards
    // what a file of that name held before, so each dump starts empty.
    Dump(const std::string& folder, const char* name) {
        file_.Open(folder + "\\" + (name ? name : ""), "wt");
    }
    // The dump methods ask this right after construction and return quietly when it is false,
    // before they walk any record.
    bool IsOpen() const { return file_.IsOpen(); }

    // Every other writer ends here, so the line end and the test for an open file are kept in one
    // place. Text that itself begins with "\n", as the AfterInfo heading does, puts an empty line
    // before it.
    void Line(const std::string& text) {
        if (file_.IsOpen()) file_.WriteText(text + "\n");
    }
    // Takes an int, so flags and other narrow integer fields are widened and printed as numbers,
    // not as characters.
    void Int(const std::string& key, int v) { Line(key + "=" + std::to_string(v)); }
    // "%g" keeps six significant digits, so the dump is not an exact copy of the value: 1234567 is
    // written as 1.23457e+06, and two values that differ only further on look the same.
    void Double(const std::string& key, double v) { Line(key + "=" + Format("%g", v)); }
    // "%f" gives six places after the point and no exponent: 0.5 becomes 0.500000, and 0.0000001
    // becomes 0.000000.
    void Fixed(const std::string& key, double v) { Line(key + "=" + Format("%f", v)); }
    // Writes the character itself: '+' appears as "+", where Int would show its code, 43.
    void Char(const std::string& key, char c) { Line(key + "=" + std::string(1, c)); }
    // Takes the size of the array from its type and stops at the first zero byte or at the end of
    // the array, whichever comes first. A char[8] filled with eight letters and no terminator is
    // therefore written whole, without reading into the next field. Passing a pointer would lose
    // the size and pick the other overload.
    template <std::size_t N>
    void Text(const std::string& key, const char (&field)[N]) {
        Line(key + "=" + std::string(field, strnlen(field, N)));
    }
    // For text that is already a string. Fixed char arrays match the template above more closely,
    // so they do not come here.
    void Text(const std::string& key, const std::string& text) { Line(key + "=" + text); }
    // Splits the id into its two parts, so kind 1 and index 5 read "1,5". The channel fields of
    // triggers and graph groups go through Int instead and show the undivided number, so the two
    // forms cannot be compared by eye.
    void Id(const std::string& key, std::int32_t id) {
        Line(key + "=" + std::to_string(GetChannelKind(id)) + "," + std::to_string(GetChannelIndex(id)));
    }
    // Writes red, green and blue in that order, each from 0 to 255: RGB(255, 128, 0) becomes
    // "255,128,0".
    void Color(const std::string& key, COLORREF c) {
        Line(key + "=" + Format("%d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c)));
    }

    // The result is cut at 511 characters by snprintf. The arguments travel as C variable
    // arguments, so they must match the format, and a std::string cannot be passed. Even the
    // largest double in "%f", a little over 300 characters, still fits.
    static std::string Format(const char* format, auto... args) {
        char text[512];
        std::snprintf(text, sizeof text, format, args...);
        return text;
    }
    // Ends in a dot so that a field name can be appended directly: Item("pModInfo", 2) + "AmpID"
    // gives "pModInfo[2].AmpID".
    static std::string Item(const char* list, int i) { return Format("%s[%d].", list, i); }

private:
    plat::File file_;
};

// The prefix must bring its own dot. A call with "onnTrigger." leads to keys such as
// "onnTrigger.chan[0].level".
void DumpTrigger(Dump& d, const std::string& prefix, const TrigCond& t) {
    d.Int(prefix + "validFlag", t.validFlag);
    // Writes all three entries whatever validFlag says, so settings of a disabled trigger can be
    // seen too. The 3 stands on its own here: if the array in TrigCond changes its length, this
    // loop has to follow.
    for (int k = 0; k < 3; ++k) {
        const std::string p = prefix + Dump::Format("chan[%d].", k);
        d.Int(p + "channel", t.chan[k].channel);
        d.Double(p + "level", t.chan[k].level);
        d.Int(p + "type", t.chan[k].type);
        d.Int(p + "digitalBits", t.chan[k].digitalBits);
    }
}

// The fields of a channel record from SlotNum on; subName and extCoef as asked.
void DumpChanInfoFields(Dump& d, const std::string& p, const ChanInfo& c, bool subName, bool extCoef) {
    // The channel's own id is not written here. DumpMeasCond writes chanIndex for measured
    // channels before it calls this, while virtual channels are told apart by their place in the
    // list only.
    d.Int(p + "SlotNum", c.SlotNum);
    d.Int(p + "validFlag", c.validFlag);
    d.Int(p + "rangeID", c.rangeID);
    d.Text(p + "name", c.name);
    // Left out only by DumpChanData; the condition and AfterInfo dumps ask for it.
    if (subName) d.Text(p + "subName", c.subName);
    d.Text(p + "unit", c.unit);
    d.Int(p + "decimalPoint", c.decimalPoint);
    // All 16 names are written for analog channels as well. The key uses Format and not Item
    // because the name is the value itself, with no field to follow the dot.
    for (int j = 0; j < 16; ++j) d.Text(p + Dump::Format("digiBitName[%d]", j), c.digiBitName[j]);
    d.Int(p + "type", c.type);
    d.Int(p + "signal", c.signal);
    d.Double(p + "samplingRate", c.samplingRate);
    d.Double(p + "inputConvA", c.inputConvA);
    d.Double(p + "inputConvB", c.inputConvB);
    d.Int(p + "euConvFlag", c.euConvFlag);
    d.Double(p + "euConvA", c.euConvA);
    d.Double(p + "euConvB", c.euConvB);
    d.Int(p + "dBadjustFlag", c.dBadjustFlag);
    d.Double(p + "dBadjust", c.dBadjust);
    d.Int(p + "zeroPointFlag", c.zeroPointFlag);
    d.Double(p + "zeroPoint", c.zeroPoint);
    d.Int(p + "alarmFlag", c.alarmFlag);
    d.Int(p + "alarmHighLow", c.alarmHighLow);
    d.Double(p + "alarmLevel", c.alarmLevel);
    d.Int(p + "alarmDigitalBits", c.alarmDigitalBits);
    d.Double(p + "dBstandard", c.dBstandard);
    d.Int(p + "subType", c.subType);
    // Written with fixed decimals, unlike the other factors. DumpMeasCond of CLxDataManager turns
    // it off for virtual channels, so the absence of this key there does not mean a value of zero.
    if (extCoef) d.Fixed(p + "extCoef", c.extCoef);
    d.Int(p + "convEUtype", c.convEUtype);
    d.Text(p + "bitFpath", c.bitFpath);
    d.Id(p + "offsetCH", c.offsetCH);
    d.Char(p + "offsetOp", c.offsetOp);
}

// Each list is written as its count followed by its entries, and the loops stop at once when the
// pointer is null. A count of 3 with no entries after it therefore shows that the list was not
// allocated, not that the dump broke off.
void DumpAfterInfo(Dump& d, const AfterInfo& a, bool extCoef) {
    // This heading also separates keys: the trigger, delay and SaveInfo keys below have the same
    // names as those in the condition's tail, and only their place before or after it tells which
    // record they come from.
    d.Line("\nAfterInfo");
    d.Int("numOfVchannel", a.numOfVchannel);
    for (int i = 0; i < a.numOfVchannel && a.pVchanInfo; ++i)
        DumpChanInfoFields(d, Dump::Item("pVchanInfo", i), a.pVchanInfo[i], true, extCoef);
    d.Int("numOfTYG", a.numOfTYG);
    for (int i = 0; i < a.numOfTYG && a.pTYGroup; ++i) {
        const TYGroup& g = a.pTYGroup[i];
        const std::string p = Dump::Item("pTYGroup", i);
        d.Text(p + "name", g.name);
        // Every entry, whatever the group's count says.
        for (int j = 0; j < TYGroup::kMaxChannels; ++j) {
            const TYGroupChan& e = g.yChan[j];
            const std::string q = p + Dump::Format("yChan[%d].", j);
            d.Int(q + "channel", e.channel);
            d.Double(q + "dispRangeMax", e.dispRangeMax);
            d.Double(q + "dispRangeMin", e.dispRangeMin);
            d.Int(q + "digitalDispBit", e.digitalDispBit);
            d.Color(q + "line.color", e.line.color);
            d.Int(q + "line.style", e.line.style);
            d.Int(q + "line.width", e.line.width);
        }
    }
    d.Int("numOfXYG", a.numOfXYG);
    for (int i = 0; i < a.numOfXYG && a.pXYGroup; ++i) {
        const XYGroup& g = a.pXYGroup[i];
        const std::string p = Dump::Item("pXYGroup", i);
        d.Text(p + "name", g.name);
        // Like the channels of the other groups, all pairs are written, used or not, so every
        // group takes the same number of lines and two dumps line up when compared.
        for (int j = 0; j < XYGroup::kMaxChannels; ++j) {
            const XYGroupChan& e = g.xChan[j];
            const std::string q = p + Dump::Format("xChan[%d].", j);
            d.Int(q + "xCchannel", e.xCchannel);
            d.Double(q + "xDispRangeMax", e.xDispRangeMax);
            d.Double(q + "xDispRangeMin", e.xDispRangeMin);
            d.Int(q + "yCchannel", e.yCchannel);
            d.Double(q + "yDispRangeMax", e.yDispRangeMax);
            d.Double(q + "yDispRangeMin", e.yDispRangeMin);
            d.Color(q + "line.color", e.line.color);
            d.Int(q + "line.style", e.line.style);
            d.Int(q + "line.width", e.line.width);
        }
    }
    d.Int("numOfArithmetic", a.numOfArithmetic);
    for (int i = 0; i < a.numOfArithmetic && a.pArithmeticInfo; ++i) {
        // The six texts are copied as stored; the formula is neither parsed nor checked here.
        const ArithmeticInfo& c = a.pArithmeticInfo[i];
        const std::string p = Dump::Item("pArithmeticInfo", i);
        d.Text(p + "result", c.result);
        d.Text(p + "assignOp", c.assignOp);
        d.Text(p + "formula", c.formula);
        d.Text(p + "name", c.name);
        d.Text(p + "unit", c.unit);
        d.Text(p + "remarks", c.remarks);
    }
    DumpTrigger(d, "onnTrigger.", a.onnTrigger);
    DumpTrigger(d, "offTrigger.", a.offTrigger);
    d.Int("preTrigMsec", a.preTrigMsec);
    d.Int("pstTrigMsec", a.pstTrigMsec);
    d.Int("offTrigDelayTime", a.offTrigDelayTime);
    d.Int("trashDataTime", a.trashDataTime);
    d.Int("SaveInfo.diveideFlag", a.SaveInfo.diveideFlag);
    d.Int("SaveInfo.interval", a.SaveInfo.interval);
    d.Int("SaveInfo.time", a.SaveInfo.time);
    // These last two appear in this section only, as the condition's tail does not write them.
    // FindTriggers uses trigMode to choose between trigger and time segments, and trigAcqTime
    // limits a segment in seconds.
    d.Int("trigMode", a.trigMode);
    d.Int("trigAcqTime", a.trigAcqTime);
}

// The condition's fields after the channel lists, shared by both layouts.
template <class Cond>
void DumpConditionTail(Dump& d, const Cond& c) {
    // A template, because the two condition types are separate structs that share field names. A
    // field that is renamed or missing in either of them stops the build here, so a change to this
    // list has to fit both.
    DumpTrigger(d, "onnTrigger.", c.onnTrigger);
    DumpTrigger(d, "offTrigger.", c.offTrigger);
    d.Int("preTrigMsec", c.preTrigMsec);
    d.Int("pstTrigMsec", c.pstTrigMsec);
    d.Int("offTrigDelayTime", c.offTrigDelayTime);
    d.Text("memo1", c.memo1);
    d.Text("memo2", c.memo2);
    d.Text("memo3", c.memo3);
    d.Text("memo4", c.memo4);
    d.Text("memo5", c.memo5);
    d.Text("comment", c.comment);
    // The same three fields as in the AfterInfo section, but from the condition itself. The
    // splitter cuts by the AfterInfo copy, so where the two differ, the later lines describe the
    // cut.
    d.Int("SaveInfo.diveideFlag", c.SaveInfo.diveideFlag);
    d.Int("SaveInfo.interval", c.SaveInfo.interval);
    d.Int("SaveInfo.time", c.SaveInfo.time);
    d.Int("trigNumInfo.validFlag", c.trigNumInfo.validFlag);
    d.Int("trigNumInfo.num", c.trigNumInfo.num);
    d.Int("RepeatTrig_ContinuousDataFlag", c.RepeatTrig_ContinuousDataFlag);
}

// Writes the fields both layouts start with. What differs between them, DevInfo, modules and
// channels, is written by each DumpMeasCond between this and DumpConditionTail.
template <class Cond>
void DumpConditionHead(Dump& d, const Cond& c) {
    d.Line("MeasCond");
    d.Text("id", c.id);
    d.Text("version", c.version);
    d.Int("hardware", c.hardware);
    d.Text("makeDate", c.makeDate);
    d.Int("acqTime", c.acqTime);
    d.Int("redrawCycle", c.redrawCycle);
    d.Int("mode", c.mode);
}

}  // namespace

// Reads measCond_ and afterInfo_ directly and writes them in the order head, clock, modules,
// channels, tail, AfterInfo. The file goes into the current data folder.
void CDataManager::DumpMeasCond(const char* fileName) {
    Dump d(dataFolder_, fileName);
    if (!d.IsOpen()) return;
    const MeasCond& c = measCond_;
    DumpConditionHead(d, c);
    d.Int("DevInfo.baseClockID", c.DevInfo.baseClockID);
    d.Int("numOfModule", c.numOfModule);
    // The pointer is tested on each round together with the count, so a null list writes nothing
    // beyond its count.
    for (int i = 0; i < c.numOfModule && c.pModInfo; ++i) {
        const std::string p = Dump::Item("pModInfo", i);
        d.Int(p + "validFlag", c.pModInfo[i].validFlag);
        d.Int(p + "AmpID", c.pModInfo[i].AmpID);
        d.Int(p + "numOfChannel", c.pModInfo[i].numOfChannel);
        d.Int(p + "sampID", c.pModInfo[i].sampID);
    }
    d.Int("numOfMchannel", c.numOfMchannel);
    for (int i = 0; i < c.numOfMchannel && c.pMchanInfo; ++i) {
        const std::string p = Dump::Item("pMchanInfo", i);
        // Has to be written here, ahead of the shared fields, because DumpChanInfoFields does not
        // include the id.
        d.Id(p + "chanIndex", c.pMchanInfo[i].chanIndex);
        DumpChanInfoFields(d, p, c.pMchanInfo[i], true, true);
    }
    DumpConditionTail(d, c);
    DumpAfterInfo(d, afterInfo_, true);
}

// The same frame as the base class's dump, but taken from lxMeasCond_; measCond_ is not read here.
// Modules and channels have their own record types, so their fields are listed out one by one, and
// a field added to LxChanInfo shows up only when a line is added below.
void CLxDataManager::DumpMeasCond(const char* fileName) {
    Dump d(dataFolder_, fileName);
    if (!d.IsOpen()) return;
    const LxMeasCond& c = lxMeasCond_;
    DumpConditionHead(d, c);
    d.Int("DevInfo.baseSampID", c.DevInfo.baseSampID);
    d.Int("DevInfo.sampID", c.DevInfo.sampID);
    d.Int("numOfModule", c.numOfModule);
    for (int i = 0; i < c.numOfModule && c.pModInfo; ++i) {
        const LxModInfo& m = c.pModInfo[i];
        const std::string p = Dump::Item("pModInfo", i);
        d.Int(p + "validFlag", m.validFlag);
        d.Int(p + "useFlag", m.useFlag);
        d.Int(p + "AmpID", m.AmpID);
        d.Int(p + "numOfChannel", m.numOfChannel);
        d.Text(p + "name", m.name);
        d.Int(p + "PApalID", m.PApalID);
        d.Int(p + "useTachoChan", m.useTachoChan);
        d.Int(p + "useChannel", m.useChannel);
        d.Int(p + "PA2highpassID", m.PA2highpassID);
        d.Int(p + "STunitID", m.STunitID);
        d.Int(p + "SynchroNo", m.SynchroNo);
        d.Int(p + "SynchroModNo", m.SynchroModNo);
    }
    d.Int("numOfMchannel", c.numOfMchannel);
    for (int i = 0; i < c.numOfMchannel && c.pMchanInfo; ++i) {
        // DumpChanInfoFields takes a ChanInfo and cannot be used for this type. Compared with its
        // output, these entries have no digiBitName, alarmDigitalBits or extCoef lines, and add
        // the coupling, amplifier, strain and tachometer settings.
        const LxChanInfo& ch = c.pMchanInfo[i];
        const std::string p = Dump::Item("pMchanInfo", i);
        d.Id(p + "chanIndex", ch.chanIndex);
        d.Int(p + "SlotNum", ch.SlotNum);
        d.Int(p + "validFlag", ch.validFlag);
        d.Int(p + "rangeID", ch.rangeID);
        d.Text(p + "name", ch.name);
        d.Text(p + "subName", ch.subName);
        d.Text(p + "unit", ch.unit);
        d.Int(p + "decimalPoint", ch.decimalPoint);
        d.Int(p + "type", ch.type);
        d.Int(p + "signal", ch.signal);
        d.Double(p + "samplingRate", ch.samplingRate);
        d.Double(p + "inputConvA", ch.inputConvA);
        d.Double(p + "inputConvB", ch.inputConvB);
        d.Int(p + "couplingID", ch.couplingID);
        d.Int(p + "paID", ch.paID);
        d.Int(p + "euConvFlag", ch.euConvFlag);
        d.Double(p + "euConvA", ch.euConvA);
        d.Double(p + "euConvB", ch.euConvB);
        d.Int(p + "dBadjustFlag", ch.dBadjustFlag);
        d.Double(p + "dBadjust", ch.dBadjust);
        d.Int(p + "zeroPointFlag", ch.zeroPointFlag);
        d.Double(p + "zeroPoint", ch.zeroPoint);
        d.Int(p + "alarmFlag", ch.alarmFlag);
        d.Int(p + "alarmHighLow", ch.alarmHighLow);
        d.Double(p + "alarmLevel", ch.alarmLevel);
        d.Double(p + "dBstandard", ch.dBstandard);
        d.Int(p + "subType", ch.subType);
        d.Int(p + "PA2weightID", ch.PA2weightID);
        d.Int(p + "STfilterID", ch.STfilterID);
        d.Int(p + "STexcitationID", ch.STexcitationID);
        d.Double(p + "STgageFactor", ch.STgageFactor);
        d.Int(p + "convEUtype", ch.convEUtype);
        d.Text(p + "bitFpath", ch.bitFpath);
        d.Id(p + "offsetCH", ch.offsetCH);
        d.Char(p + "offsetOp", ch.offsetOp);
        // Written for every channel, whatever its type, so these values alone do not show that a
        // channel is used as a tachometer.
        d.Int(p + "tachoInfo.modeID", ch.tachoInfo.modeID);
        d.Int(p + "tachoInfo.thresholdID", ch.tachoInfo.thresholdID);
        d.Int(p + "tachoInfo.minlap", ch.tachoInfo.minlap);
        d.Int(p + "tachoInfo.average", ch.tachoInfo.average);
        d.Int(p + "tachoInfo.pulse", ch.tachoInfo.pulse);
        d.Int(p + "tachoInfo.tirgType", ch.tachoInfo.tirgType);
    }
    // Output channels exist in this layout only. Both chanIndex and SrcChanIndex are split into
    // kind and index, so a source can be matched with the chanIndex line of a measured channel
    // above.
    d.Int("numOfOchannel", c.numOfOchannel);
    for (int i = 0; i < c.numOfOchannel && c.pOchanInfo; ++i) {
        const OchanInfo& o = c.pOchanInfo[i];
        const std::string p = Dump::Item("pOchanInfo", i);
        d.Id(p + "chanIndex", o.chanIndex);
        d.Int(p + "SlotNum", o.SlotNum);
        d.Int(p + "validFlag", o.validFlag);
        d.Int(p + "rangeID", o.rangeID);
        d.Id(p + "SrcChanIndex", o.SrcChanIndex);
    }
    DumpConditionTail(d, c);
    DumpAfterInfo(d, afterInfo_, false);
}

// Lists the loaded channels, each with up to three parts: the channel record from its data file,
// the channel record of the condition, and the loaded data's own fields. The samples themselves
// are not written.
void CDataManager::DumpChanData(const char* fileName) {
    Dump d(dataFolder_, fileName);
    if (!d.IsOpen()) return;
    d.Line(GetDataFileNameString());
    for (int i = 0; i < GetChanDataCount(); ++i) {
        const ChanData& cd = *GetChanData(i);
        d.Line(Dump::Format("ChanData[%d]", i));
        // Found through the file and channel numbers kept in the loaded data. A failed lookup is
        // written as a NULL line, so a missing record is visible and the rest of the entry still
        // follows.
        if (const DataChannel* dc = GetDataChannel(cd.fileIndex, cd.dChanIndex)) {
            // The prefix keeps these keys apart from the "pChannel->" ones below, which repeat
            // names such as samplingRate and euConvA with values from another record.
            const std::string p = "pDataChannel->";
            d.Id(p + "chanIndex", dc->chanIndex);
            d.Int(p + "hardware", dc->hardware);
            d.Text(p + "modelName", dc->modelName);
            d.Int(p + "type", dc->type);
            d.Int(p + "size", dc->size);
            d.Int(p + "sign", dc->sign);
            d.Int(p + "signal", dc->signal);
            d.Double(p + "samplingRate", dc->samplingRate);
            d.Double(p + "inputConvA", dc->inputConvA);
            d.Double(p + "inputConvB", dc->inputConvB);
            d.Double(p + "euConvA", dc->euConvA);
            d.Double(p + "euConvB", dc->euConvB);
            d.Double(p + "dBadjust", dc->dBadjust);
            d.Double(p + "ZeroPointValue", dc->ZeroPointValue);
            d.Text(p + "arithmeticInfo.result", dc->arithmeticInfo.result);
            d.Text(p + "arithmeticInfo.assignOp", dc->arithmeticInfo.assignOp);
            d.Text(p + "arithmeticInfo.formula", dc->arithmeticInfo.formula);
            d.Text(p + "arithmeticInfo.name", dc->arithmeticInfo.name);
            d.Text(p + "arithmeticInfo.unit", dc->arithmeticInfo.unit);
            d.Text(p + "arithmeticInfo.remarks", dc->arithmeticInfo.remarks);
            d.Int(p + "subType", dc->subType);
        } else {
            d.Line("pDataChannel=NULL");
        }
        if (const ChanInfo* ci = GetChanInfo(cd.chanInfoIndex)) {
            // Here subName is left out and extCoef is written.
            DumpChanInfoFields(d, "pChannel->", *ci, false, true);
        } else {
            d.Line("pChannel=NULL");
        }
        d.Int("type", cd.type);
        d.Id("chanIndex", cd.chanIndex);
        d.Int("fileIndex", cd.fileIndex);
        d.Int("dChanIndex", cd.dChanIndex);
        d.Int("dtCount", cd.dtCount);
        if (cd.dt) {
            // Bytes per stored sample: 2 for the words of a channel of type 0 whose data record
            // has a nonzero signal, otherwise 4 for floats. When the data record cannot be found,
            // 4 is used.
            const int element = cd.type == 0 && GetDataChannel(cd.fileIndex, cd.dChanIndex) &&
                                        GetDataChannel(cd.fileIndex, cd.dChanIndex)->signal != 0
                                    ? 2
                                    : 4;
            // A size in bytes, not an address, counted for one element more than dtCount: 1000
            // samples give 2002 for words and 4004 for floats.
            d.Int("dt", (cd.dtCount + 1) * element);
        } else {
            d.Line("dt=NULL");
        }
        // For the first channel, the product of this and slotSize is what
        // CTriggerSplitter::Prepare takes as the chunk length in milliseconds, so these two lines
        // help when segment times look wrong.
        d.Double("deltaTime", cd.deltaTime);
        d.Int("slotSize", cd.slotSize);
    }
}
