/*
 * Builds current condition records from older bytes by copying at fixed offsets. The channel
 * upgrades overwrite only the front of a record, so the caller must pass one that already holds
 * its defaults; whatever lies behind the copied prefix stays as it was. The oldest groups take two
 * steps: the first pads them to the next stored size, the second spreads their entries into the
 * current structure. Sizes are not checked here, so a source must hold its full stored length.
 */
#include "data/condition/record_upgrades.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Fields that the versions before the engineering-unit conversion files used otherwise.
template <class Chan>
void ResetConversionFields(Chan& chan) {
    // Must run after the prefix copy, which has just put old bytes here: in a 756-byte LX record
    // the prefix covers convEUtype at 592 and the first 160 bytes of bitFpath at 596.
    chan.convEUtype = 0;
    std::memset(chan.bitFpath, 0, sizeof chan.bitFpath);
    chan.offsetCH = -1;
    chan.offsetOp = '+';
}

template <class Record>
void CopyPrefix(Record& dst, const unsigned char* src, std::size_t bytes) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memcpy(reinterpret_cast<unsigned char*>(&dst), src, bytes);
}

constexpr std::size_t kGroupHead = 73;  // name and the three words in front of the entries
constexpr std::size_t kGroupEntries = 64;
constexpr std::size_t kReservedWords = 512;  // 128 ints behind the entries

// Copies the head of an old group and widens its 64 entries (oldEntry bytes each) into the
// current entries of entrySize bytes: lineFlag (at oldEntry) becomes 1, the rest behind it 0.
// Returns the old bytes that follow the entries.
const unsigned char* WidenGroup(unsigned char* dst, const unsigned char* src, std::size_t oldEntry,
                                std::size_t entriesAt, std::size_t entrySize) {
    std::memcpy(dst, src, kGroupHead);
    for (std::size_t i = 0; i < kGroupEntries; ++i) {
        unsigned char* to = dst + entriesAt + i * entrySize;
        std::memcpy(to, src + kGroupHead + i * oldEntry, oldEntry);
        const std::int32_t lineFlag = 1;
        std::memcpy(to + oldEntry, &lineFlag, 4);
        // entrySize must be at least oldEntry + 4, or this unsigned length wraps around to a huge
        // one.
        std::memset(to + oldEntry + 4, 0, entrySize - oldEntry - 4);
    }
    // For T-Y groups this is 73 + 64 * 40 = 2633 and for X-Y groups 73 + 64 * 60 = 3913, exactly
    // the sizes of the oldest groups, which ended with their entries.
    return src + kGroupHead + kGroupEntries * oldEntry;
}

}  // namespace

void UpgradeGxChanInfoFrom1393(GxChanInfo& dst, const unsigned char* src) {
    CopyPrefix(dst, src, offsetof(GxChanInfo, coefBlock));  // through the 72-byte group
}

void UpgradeGxChanInfoFrom1780(GxChanInfo& dst, const unsigned char* src) {
    CopyPrefix(dst, src, kGxChanInfo1780);
    ResetConversionFields(dst);
}

void ResetGxChanConvBlock(GxChanInfo& chan) {
    InitChanConvBlock(chan.convBlock);
}

void UpgradeLxChanInfoFrom409(LxChanInfo& dst, const unsigned char* src) {
    // Takes 325 bytes; the other 84 of the old 409 are dropped, and coefBlock onward keeps its
    // defaults.
    CopyPrefix(dst, src, offsetof(LxChanInfo, coefBlock));  // through scalePair
}

void UpgradeLxChanInfoFrom756(LxChanInfo& dst, const unsigned char* src) {
    CopyPrefix(dst, src, kLxChanInfo756);
    ResetConversionFields(dst);
}

void ResetLxChanConvBlock(LxChanInfo& chan) {
    InitChanConvBlock(chan.convBlock);
}

void UpgradeHw10ChanInfoFrom1784(Hw10ChanInfo& dst, const unsigned char* src) {
    CopyPrefix(dst, src, kHw10ChanInfo1784);
    ResetConversionFields(dst);
}

void ResetHw10ChanConvBlock(Hw10ChanInfo& chan) {
    InitChanConvBlock(chan.convBlock);
}

void UpgradeChanInfoFrom1393(ChanInfo& dst, const unsigned char* src) {
    CopyPrefix(dst, src, offsetof(ChanInfo, coefBlock));  // through calLevelIndex
}

void UpgradeChanInfoFrom1708(ChanInfo& dst, const unsigned char* src) {
    CopyPrefix(dst, src, kChanInfo1708);
    ResetConversionFields(dst);
}

void ResetChanConvBlock(ChanInfo& chan) {
    InitChanConvBlock(chan.convBlock);
}

void UpgradeTYGroupFrom2633(unsigned char* dst, const unsigned char* src) {
    std::memcpy(dst, src, kTYGroup2633);
    // Zeroes 516 bytes, 4 for refIndexB and 512 reserved. The result still has the short entries,
    // so it must pass through UpgradeTYGroupFrom3149 to become a TYGroup.
    std::memset(dst + kTYGroup2633, 0, kTYGroup3149 - kTYGroup2633);
}

void UpgradeTYGroupFrom3149(TYGroup& dst, const unsigned char* src) {
    static_assert(offsetof(TYGroupChan, lineFlag) == 40);
    auto* base = reinterpret_cast<unsigned char*>(&dst);
    const unsigned char* rest = WidenGroup(base, src, 40, offsetof(TYGroup, yChan), sizeof(TYGroupChan));
    std::memcpy(base + offsetof(TYGroup, refIndexB), rest, 4 + kReservedWords);  // refIndexB, reserved
}

void UpgradeXYGroupFrom3913(unsigned char* dst, const unsigned char* src) {
    std::memcpy(dst, src, kXYGroup3913);
    std::memset(dst + kXYGroup3913, 0, kXYGroup4425 - kXYGroup3913);
}

void UpgradeXYGroupFrom4425(XYGroup& dst, const unsigned char* src) {
    static_assert(offsetof(XYGroupChan, lineFlag) == 60);
    auto* base = reinterpret_cast<unsigned char*>(&dst);
    const unsigned char* rest = WidenGroup(base, src, 60, offsetof(XYGroup, xChan), sizeof(XYGroupChan));
    std::memcpy(base + offsetof(XYGroup, reserved), rest, kReservedWords);
}

void ResetCchanOptionWords(ChanInfo& chan) {
    // Words 0 to 4 are left as they were read.
    chan.optionWords[5] = 1;
    chan.optionWords[6] = 0;
    std::memset(chan.optionReserved, 0, 4);
}
