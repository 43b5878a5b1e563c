// Resetting and copying the fields that every form of the measurement condition shares
// (MeasCond, LxMeasCond and the device blocks).
#pragma once

#include <cstring>
#include <initializer_list>

#include "data/condition/field_text.h"

// Head, list fields (arrays not released: the caller frees them first), trigger times, texts,
// RepeatTrig_ContinuousDataFlag and reserved bytes back to their defaults. hardware, DevInfo,
// the triggers, SaveInfo, trigNumInfo and the form's own fields are the caller's.
template <class Cond>
void ResetConditionHead(Cond& cond) {
    std::memset(cond.id, 0, sizeof(cond.id));
    std::memset(cond.version, 0, sizeof(cond.version));
    std::memset(cond.makeDate, 0, sizeof(cond.makeDate));
    std::memcpy(cond.makeDate, "0000/00/00", 10);
    cond.acqTime = 1;
    cond.redrawCycle = 1000;
    cond.mode = 0;
    cond.numOfModule = 0;
    cond.pModInfo = nullptr;
    cond.numOfMchannel = 0;
    cond.pMchanInfo = nullptr;
    cond.preTrigMsec = 0;
    cond.pstTrigMsec = 0;
    cond.offTrigDelayTime = 0;
    for (char* text : {cond.memo1, cond.memo2, cond.memo3, cond.memo4, cond.memo5, cond.comment})
        std::memset(text, 0, 1001);
    cond.RepeatTrig_ContinuousDataFlag = 1;
    std::memset(cond.reserved, 0, sizeof(cond.reserved));
}

// Head fields of every layout but DevInfo; texts up to their zero.
template <class Dst, class Src>
void CopyHead(Dst& dst, const Src& src) {
    CopyFieldText(dst.id, src.id);
    CopyFieldText(dst.version, src.version);
    CopyFieldText(dst.makeDate, src.makeDate);
    dst.hardware = src.hardware;
    dst.acqTime = src.acqTime;
    dst.redrawCycle = src.redrawCycle;
    dst.mode = src.mode;
}

// Triggers, trigger times, the six texts and the save and trigger-count settings.
template <class Dst, class Src>
void CopyTail(Dst& dst, const Src& src) {
    dst.onnTrigger = src.onnTrigger;
    dst.offTrigger = src.offTrigger;
    dst.preTrigMsec = src.preTrigMsec;
    dst.pstTrigMsec = src.pstTrigMsec;
    dst.offTrigDelayTime = src.offTrigDelayTime;
    CopyFieldText(dst.memo1, src.memo1);
    CopyFieldText(dst.memo2, src.memo2);
    CopyFieldText(dst.memo3, src.memo3);
    CopyFieldText(dst.memo4, src.memo4);
    CopyFieldText(dst.memo5, src.memo5);
    CopyFieldText(dst.comment, src.comment);
    dst.SaveInfo = src.SaveInfo;
    dst.trigNumInfo = src.trigNumInfo;
    dst.RepeatTrig_ContinuousDataFlag = src.RepeatTrig_ContinuousDataFlag;
}
