/*
 * Carries the ownership rules of the RO-1 and LX conditions: copy constructors, assignments and
 * destructors forward to the Copy and Free functions, which share templates because the layouts
 * use the same field names. A copy moves the scalars first and then duplicates each list, so two
 * conditions never share an array. The lookups choose a list from the channel id's kind, trying
 * the after-info's lists before the condition's own, and give a position in that list or -1.
 */
#include "data/condition/meas_cond.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "data/condition/condition_fields.h"
#include "data/condition/device_block.h"
#include "data/condition/record_array.h"
#include "data/util/channel_id.h"

namespace {

// A fresh array of the source's count, each element given its defaults and then the source's
// bytes; the old array is released. A source without an array (an inconsistent record) gives
// an empty list. (Fields of the packed records are read and written by value only.)
template <class T>
RecordArray<T> CopyArray(T* dstArray, std::int32_t srcCount, const T* srcArray) {
    return ReplaceRecordArray(dstArray, srcArray, srcArray != nullptr ? srcCount : 0);
}

// Expects pointers named dst and src in the calling function. The count comes from the copy's
// result, not from src: a source with count 5 and a null array leaves dst with count 0 and no
// stale length.
#define MVX_COPY_ARRAY(countField, arrayField)                                            \
    do {                                                                                  \
        const auto copied = CopyArray(dst->arrayField, src->countField, src->arrayField); \
        dst->countField = copied.count;                                                   \
        dst->arrayField = copied.array;                                                   \
    } while (0)

template <class Cond>
void InitGxForm(Cond& cond) {
    // The reset comes first so that the hardware code and fan mode set below are the values that
    // remain.
    ResetConditionHead(cond);
    cond.hardware = 0;
    cond.fanMode = 0;
}

// Clearing each pointer and count after the delete makes a second call harmless, and an explicit
// Free followed by the destructor relies on that. Scalars keep their values.
template <class Cond>
void FreeGxForm(Cond& cond) {
    delete[] cond.pModInfo;
    cond.pModInfo = nullptr;
    cond.numOfModule = 0;
    delete[] cond.pMchanInfo;
    cond.pMchanInfo = nullptr;
    cond.numOfMchannel = 0;
}

// Texts and fixed fields shared by the RO-1 and LX forms.
template <class Cond>
void CopyScalars(Cond& dst, const Cond& src) {
    // Fields are copied piecewise because assigning the whole condition would re-enter operator=,
    // which itself ends up here.
    CopyHead(dst, src);
    dst.DevInfo = src.DevInfo;
    CopyTail(dst, src);
    dst.fanMode = src.fanMode;
    std::memcpy(dst.reserved, src.reserved, sizeof(dst.reserved));
}

template <class Cond>
Cond* CopyGxForm(Cond* dst, const Cond* src) {
    // Self-copy must stop here, since replacing a list releases the old array, which would then
    // also be the source. A null source leaves dst unchanged.
    if (dst == nullptr || src == nullptr || dst == src) return dst;
    CopyScalars(*dst, *src);
    MVX_COPY_ARRAY(numOfModule, pModInfo);
    MVX_COPY_ARRAY(numOfMchannel, pMchanInfo);
    return dst;
}

// Gives the lowest matching position, so a duplicate id further on is never reached. A null array
// or a count of zero gives -1.
template <class T>
int FindFirstKey(const T* array, std::int32_t count, int channelId) {
    if (array == nullptr) return -1;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t key;
        std::memcpy(&key, &array[i], sizeof(key));  // every list's first field is its channel id
        if (key == channelId) return i;
    }
    return -1;
}

// Lookup over the after-info's lists, shared by both layouts; false when the kind lives in
// the condition's own lists.
bool FindAfterInfoChannel(const AfterInfo* after, int channelId, int* index) {
    // The return value tells whether the kind belongs to the after-info, not whether the channel
    // was found. With a null after, kind 7 still returns true with index -1, which keeps the
    // callers from searching the measured channels. On false, index is left untouched.
    switch (GetChannelKind(channelId)) {
        case kChanKindVirtual:
            *index = after ? FindFirstKey(after->pVchanInfo, after->numOfVchannel, channelId) : -1;
            return true;
        case 2:
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
            *index =
                after ? FindFirstKey(after->pResampledChanInfo, after->numOfResampledChan, channelId) : -1;
            return true;
        case 7:
            *index = after ? FindFirstKey(after->pCchanInfo, after->numOfCchannel, channelId) : -1;
            return true;
        default:
            return false;
    }
}

}  // namespace

// The base is value-initialized first because the copy releases whatever arrays the target already
// holds.
MeasCond::MeasCond(const MeasCond& other) : MeasCondFields() {
    CopyMeasCondGx(this, &other);
}
MeasCond& MeasCond::operator=(const MeasCond& other) {
    return *CopyMeasCondGx(this, &other);
}
MeasCond::~MeasCond() {
    FreeMeasCondGx(*this);
}

GxMeasCond::GxMeasCond(const GxMeasCond& other) : MeasCondFields() {
    CopyMeasCondGx(this, &other);
}
GxMeasCond& GxMeasCond::operator=(const GxMeasCond& other) {
    return *CopyMeasCondGx(this, &other);
}
GxMeasCond::~GxMeasCond() {
    FreeMeasCondGx(*this);
}

LxMeasCond::LxMeasCond(const LxMeasCond& other) {
    CopyMeasCondLx(this, &other);
}
LxMeasCond& LxMeasCond::operator=(const LxMeasCond& other) {
    return *CopyMeasCondLx(this, &other);
}
LxMeasCond::~LxMeasCond() {
    FreeMeasCondLx(*this);
}

void InitMeasCondGx(MeasCond& cond) {
    InitGxForm(cond);
}
void InitMeasCondGx(GxMeasCond& cond) {
    InitGxForm(cond);
}

// The output list's pointer is overwritten without a delete, so a condition that already owns
// outputs has to go through FreeMeasCondLx first.
void InitMeasCondLx(LxMeasCond& cond) {
    ResetConditionHead(cond);
    cond.hardware = 1;
    cond.numOfOchannel = 0;
    cond.pOchanInfo = nullptr;
    cond.fanMode = 0;
}

void FreeMeasCondGx(MeasCond& cond) {
    FreeGxForm(cond);
}
void FreeMeasCondGx(GxMeasCond& cond) {
    FreeGxForm(cond);
}

void FreeMeasCondLx(LxMeasCond& cond) {
    // Handles the two lists common to both layouts; the output list exists only in LX and is
    // released here.
    FreeGxForm(cond);
    delete[] cond.pOchanInfo;
    cond.pOchanInfo = nullptr;
    cond.numOfOchannel = 0;
}

MeasCond* CopyMeasCondGx(MeasCond* dst, const MeasCond* src) {
    return CopyGxForm(dst, src);
}

GxMeasCond* CopyMeasCondGx(GxMeasCond* dst, const GxMeasCond* src) {
    return CopyGxForm(dst, src);
}

LxMeasCond* CopyMeasCondLx(LxMeasCond* dst, const LxMeasCond* src) {
    // The LX copy repeats the guard of CopyGxForm because it has its own fields and a third list
    // to carry.
    if (dst == nullptr || src == nullptr || dst == src) return dst;
    CopyScalars(*dst, *src);
    dst->lxAuxId = src->lxAuxId;
    dst->lxAuxValue = src->lxAuxValue;
    std::memcpy(dst->lxAuxReserved, src->lxAuxReserved, sizeof(dst->lxAuxReserved));
    MVX_COPY_ARRAY(numOfModule, pModInfo);
    MVX_COPY_ARRAY(numOfMchannel, pMchanInfo);
    MVX_COPY_ARRAY(numOfOchannel, pOchanInfo);
    return dst;
}

ChanInfo* ReplaceMeasChannels(MeasCond& cond, const ChanInfo* channels, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(cond, numOfMchannel, pMchanInfo, channels, n);
}

LxModInfo* ReplaceLxModules(LxMeasCond& cond, const LxModInfo* modules, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(cond, numOfModule, pModInfo, modules, n);
}

LxChanInfo* ReplaceLxChannels(LxMeasCond& cond, const LxChanInfo* channels, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(cond, numOfMchannel, pMchanInfo, channels, n);
}

OchanInfo* ReplaceLxOutputs(LxMeasCond& cond, const OchanInfo* outputs, std::int32_t n) {
    MVX_RETURN_REPLACED_LIST(cond, numOfOchannel, pOchanInfo, outputs, n);
}

int FindChanIndexLx(const LxMeasCond* cond, const AfterInfo* after, int channelId) {
    int index = -1;
    // Runs before the null check on cond, so a channel held by the after-info is found even
    // without a condition. The result does not say which list it indexes; the caller has to derive
    // that from the channel's kind.
    if (FindAfterInfoChannel(after, channelId, &index)) return index;
    if (cond == nullptr) return -1;
    if (GetChannelKind(channelId) == kChanKindOutput)
        return FindFirstKey(cond->pOchanInfo, cond->numOfOchannel, channelId);
    return FindFirstKey(cond->pMchanInfo, cond->numOfMchannel, channelId);
}

int FindChanIndexGx(const GxMeasCond* cond, const AfterInfo* after, int channelId) {
    int index = -1;
    if (FindAfterInfoChannel(after, channelId, &index)) return index;
    if (cond == nullptr) return -1;
    // There is no output list in this layout, so every kind the after-info does not claim is
    // searched among the measured channels.
    return FindFirstKey(cond->pMchanInfo, cond->numOfMchannel, channelId);
}
