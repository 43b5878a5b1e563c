/*
 * Resets condition records by assigning a freshly made one, so the values come from the member
 * defaults in the header. The T-Y and X-Y group resets work field by field and entry by entry
 * instead, because each curve's line settings must outlive the reset and a whole-group assignment
 * would wipe them.
 */
#include "data/condition/condition_records.h"

#include <cstring>

void InitTrigChan(TrigChan& chan) {
    chan = TrigChan{};
}

void InitTrigCond(TrigCond& trig) {
    // Repeats the member default of TrigCond, so a changed default has to be changed here too.
    trig.validFlag = 5;
    for (TrigChan& chan : trig.chan) InitTrigChan(chan);
}

void InitSaveInfo(SaveInfo& save) {
    save = SaveInfo{};
}
void InitLineInfo(LineInfo& line) {
    line = LineInfo{};
}
void InitTachoInfo(TachoInfo& tacho) {
    tacho = TachoInfo{};
}
void InitChanOptionBlock(ChanOptionBlock& option) {
    option = ChanOptionBlock{};
}
void InitScalePair(ScalePair& scale) {
    scale = ScalePair{};
}
void InitChanCoefBlock(EuConvRequest& coef) {
    coef = EuConvRequest{};
}
void InitChanDbBlock(DbCalRequest& db) {
    db = DbCalRequest{};
}
void InitChanConvBlock(ChanConvBlock& conv) {
    conv = ChanConvBlock{};
}
void InitChanInfo(ChanInfo& chan) {
    chan = ChanInfo{};
}
void InitTYGroupChan(TYGroupChan& entry) {
    entry = TYGroupChan{};
}

void InitTYGroupChanFields(TYGroupChan& entry) {
    // Copied out by value first, because the assignment below resets the whole entry, line
    // included.
    const LineInfo line = entry.line;
    entry = TYGroupChan{};
    entry.line = line;
}

void InitTYGroup(TYGroup& group) {
    for (char& c : group.name) c = '\0';
    group.refIndexA = 0;
    group.groupAux = 0;
    group.numOfYChan = 0;
    for (TYGroupChan& entry : group.yChan) InitTYGroupChanFields(entry);
    group.refIndexB = 0;
    std::memset(group.reserved, 0, sizeof(group.reserved));
}

XYGroupChan& InitXYGroupChanFull(XYGroupChan& entry) {
    entry = XYGroupChan{};
    return entry;
}

void InitXYGroup(XYGroup& group) {
    for (char& c : group.name) c = '\0';
    group.xyAux[0] = 0;
    group.xyAux[1] = 0;
    group.numOfXYChan = 0;
    for (XYGroupChan& entry : group.xChan) {
        const LineInfo line = entry.line;
        InitXYGroupChanFull(entry);
        entry.line = line;
    }
    std::memset(group.reserved, 0, sizeof(group.reserved));
}

ArithmeticInfo& InitArithmeticInfo(ArithmeticInfo& info) {
    info = ArithmeticInfo{};
    return info;
}

// Records still at chanIndex -1 sort ahead of ids from 0 up; equal ids compare false both ways, as
// a sort requires.
bool ChanInfoIdLess(const ChanInfo& a, const ChanInfo& b) {
    return a.chanIndex < b.chanIndex;
}
