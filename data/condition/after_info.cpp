/*
 * Manages the eight counted lists and the plain fields of an AfterInfo record. The record owns its
 * arrays: the copy constructor and assignment go through CopyAfterInfo, which duplicates them, and
 * the destructor goes through FreeAfterInfo, which releases them. The Replace functions each hand
 * one list to a shared macro. A new list has to be added to InitAfterInfo, FreeAfterInfo and
 * CopyAfterInfo alike, or it stays unset, leaks or is missing from copies.
 */
#include "data/condition/after_info.h"

#include <algorithm>
#include <cstring>

#include "data/condition/record_array.h"

namespace {

// Fields of the packed record are read and written by value only (they are not aligned).
template <class T>
struct ListValue {
    std::int32_t count;
    T* array;
};

// A list whose source array is null only takes the count: every dialog that copies a condition
// back relies on that, and FreeAfterInfo or the next copy releases what stays behind.
template <class T>
ListValue<T> CopyList(T* dstArray, std::int32_t srcCount, const T* srcArray) {
    if (srcArray == nullptr) return {srcCount, dstArray};
    // A negative count is taken as 0, because new T[] needs a usable size; the result is then an
    // empty array, not a null pointer.
    const std::int32_t n = std::max<std::int32_t>(srcCount, 0);
    T* fresh = new T[n];
    std::copy_n(srcArray, n, fresh);
    // Freed only after the copy is complete, so if new throws, dst still has its old array and
    // count.
    delete[] dstArray;
    return {n, fresh};
}

}  // namespace

// Expands to code that uses the names dst and src, so it works only where both are in scope. The
// result is held in a local and then assigned field by field, so no reference to a packed field is
// formed.
#define MVX_COPY_LIST(countField, arrayField)                                          \
    do {                                                                               \
        const auto list = CopyList(dst->arrayField, src->countField, src->arrayField); \
        dst->countField = list.count;                                                  \
        dst->arrayField = list.array;                                                  \
    } while (0)

AfterInfo::AfterInfo(const AfterInfo& other) {
    // CopyList deletes dst's old arrays, so the pointers must be null or owned before this call.
    CopyAfterInfo(this, &other);
}

AfterInfo& AfterInfo::operator=(const AfterInfo& other) {
    CopyAfterInfo(this, &other);
    return *this;
}

AfterInfo::~AfterInfo() {
    FreeAfterInfo(*this);
}

// Overwrites the pointers without freeing them, so a record that owns arrays has to go through
// FreeAfterInfo first. onnTrigger, offTrigger and SaveInfo keep their values.
void InitAfterInfo(AfterInfo& after) {
    after.numOfVchannel = 0;
    after.pVchanInfo = nullptr;
    after.numOfAuxChannel = 0;
    after.pAuxChanInfo = nullptr;
    after.numOfTYG = 0;
    after.pTYGroup = nullptr;
    after.numOfXYG = 0;
    after.pXYGroup = nullptr;
    after.numOfArithmetic = 0;
    after.pArithmeticInfo = nullptr;
    after.preTrigMsec = 0;
    after.pstTrigMsec = 0;
    after.offTrigDelayTime = 0;
    after.trashDataTime = 0;
    after.trigMode = 2;
    after.trigAcqTime = 1;
    after.numOfRotationPulse = 0;
    after.pRotationPulseInfo = nullptr;
    after.numOfResampledChan = 0;
    after.pResampledChanInfo = nullptr;
    after.auxLevel = 0.3;
    after.numOfCchannel = 0;
    after.pCchanInfo = nullptr;
    std::memset(after.reserved, 0, sizeof(after.reserved));
}

// Releases the lists only; the trigger times and other plain fields stay. Pointers are nulled as
// they are freed, so a second call, such as the destructor's, does nothing more.
void FreeAfterInfo(AfterInfo& after) {
    delete[] after.pVchanInfo;
    after.pVchanInfo = nullptr;
    after.numOfVchannel = 0;
    delete[] after.pAuxChanInfo;
    after.pAuxChanInfo = nullptr;
    after.numOfAuxChannel = 0;
    delete[] after.pTYGroup;
    after.pTYGroup = nullptr;
    after.numOfTYG = 0;
    delete[] after.pXYGroup;
    after.pXYGroup = nullptr;
    after.numOfXYG = 0;
    delete[] after.pArithmeticInfo;
    after.pArithmeticInfo = nullptr;
    after.numOfArithmetic = 0;
    delete[] after.pRotationPulseInfo;
    after.pRotationPulseInfo = nullptr;
    after.numOfRotationPulse = 0;
    delete[] after.pResampledChanInfo;
    after.pResampledChanInfo = nullptr;
    after.numOfResampledChan = 0;
    delete[] after.pCchanInfo;
    after.pCchanInfo = nullptr;
    after.numOfCchannel = 0;
}

AfterInfo* CopyAfterInfo(AfterInfo* dst, const AfterInfo* src) {
    if (dst == nullptr || src == nullptr || dst == src) return dst;
    MVX_COPY_LIST(numOfVchannel, pVchanInfo);
    MVX_COPY_LIST(numOfAuxChannel, pAuxChanInfo);
    MVX_COPY_LIST(numOfTYG, pTYGroup);
    MVX_COPY_LIST(numOfXYG, pXYGroup);
    MVX_COPY_LIST(numOfArithmetic, pArithmeticInfo);
    dst->onnTrigger = src->onnTrigger;
    dst->offTrigger = src->offTrigger;
    dst->preTrigMsec = src->preTrigMsec;
    dst->pstTrigMsec = src->pstTrigMsec;
    dst->offTrigDelayTime = src->offTrigDelayTime;
    dst->trashDataTime = src->trashDataTime;
    dst->SaveInfo = src->SaveInfo;
    dst->trigMode = src->trigMode;
    dst->trigAcqTime = src->trigAcqTime;
    MVX_COPY_LIST(numOfRotationPulse, pRotationPulseInfo);
    MVX_COPY_LIST(numOfResampledChan, pResampledChanInfo);
    dst->auxLevel = src->auxLevel;
    MVX_COPY_LIST(numOfCchannel, pCchanInfo);
    // The reserved area travels as a zero-terminated text; without a zero it is copied whole.
    const void* end = std::memchr(src->reserved, 0, sizeof(src->reserved));
    // With "AB" the zero is at index 2, so 3 bytes are copied and dst keeps its own bytes after
    // them.
    const std::size_t n = end ? static_cast<const BYTE*>(end) - src->reserved + 1 : sizeof(src->reserved);
    std::memcpy(dst->reserved, src->reserved, n);
    return dst;
}

#undef MVX_COPY_LIST

TYGroup* ReplaceTYGroups(AfterInfo& after, const TYGroup* groups, std::int32_t n) {
    // The macro holds the return statement. Count and array field must name the same list, here
    // and in the functions below.
    MVX_RETURN_REPLACED_LIST(after, numOfTYG, pTYGroup, groups, n);
}

XYGroup* ReplaceXYGroups(AfterInfo& after, const XYGroup* groups, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(after, numOfXYG, pXYGroup, groups, n);
}

ChanInfo* ReplaceVirtualChannels(AfterInfo& after, const ChanInfo* channels, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(after, numOfVchannel, pVchanInfo, channels, n);
}

RotationPulseInfo* ReplaceRotationPulses(AfterInfo& after, const RotationPulseInfo* pulses, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(after, numOfRotationPulse, pRotationPulseInfo, pulses, n);
}

ResampledChanInfo* ReplaceResampledChans(AfterInfo& after, const ResampledChanInfo* chans, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(after, numOfResampledChan, pResampledChanInfo, chans, n);
}

ArithmeticInfo* ReplaceArithmeticLines(AfterInfo& after, const ArithmeticInfo* lines, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(after, numOfArithmetic, pArithmeticInfo, lines, n);
}
