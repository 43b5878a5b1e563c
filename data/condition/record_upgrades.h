// Converters of condition records written by older versions. An old channel record is a prefix
// of the current one: Upgrade copies the bytes that still mean what they meant into a record
// that already holds the current defaults, and resets the fields the old layout used otherwise.
// Old display groups had shorter entries; they are widened entry by entry. Reset functions put
// a block of a current record back to its defaults. None of them fails.
#pragma once

#include <cstddef>

#include "data/condition/device_block.h"

// Stored sizes of the older records.
inline constexpr std::size_t kGxChanInfo1393 = 1393;
inline constexpr std::size_t kGxChanInfo1780 = 1780;
inline constexpr std::size_t kLxChanInfo409 = 409;
inline constexpr std::size_t kLxChanInfo756 = 756;
inline constexpr std::size_t kHw10ChanInfo1784 = 1784;
inline constexpr std::size_t kChanInfo1393 = 1393;
inline constexpr std::size_t kChanInfo1708 = 1708;
inline constexpr std::size_t kTYGroup2633 = 2633;
inline constexpr std::size_t kTYGroup3149 = 3149;
inline constexpr std::size_t kXYGroup3913 = 3913;
inline constexpr std::size_t kXYGroup4425 = 4425;

void UpgradeGxChanInfoFrom1393(GxChanInfo& dst, const unsigned char* src);
void UpgradeGxChanInfoFrom1780(GxChanInfo& dst, const unsigned char* src);
void ResetGxChanConvBlock(GxChanInfo& chan);
void UpgradeLxChanInfoFrom409(LxChanInfo& dst, const unsigned char* src);
void UpgradeLxChanInfoFrom756(LxChanInfo& dst, const unsigned char* src);
void ResetLxChanConvBlock(LxChanInfo& chan);
void UpgradeHw10ChanInfoFrom1784(Hw10ChanInfo& dst, const unsigned char* src);
void ResetHw10ChanConvBlock(Hw10ChanInfo& chan);
void UpgradeChanInfoFrom1393(ChanInfo& dst, const unsigned char* src);
void UpgradeChanInfoFrom1708(ChanInfo& dst, const unsigned char* src);
void ResetChanConvBlock(ChanInfo& chan);

// 2633-byte T-Y group into a 3149-byte one (refIndexB and the reserved words zero), and a
// 3149-byte one into the current record.
void UpgradeTYGroupFrom2633(unsigned char* dst, const unsigned char* src);
void UpgradeTYGroupFrom3149(TYGroup& dst, const unsigned char* src);
// The same for X-Y groups: 3913 into 4425 bytes, 4425 bytes into the current record.
void UpgradeXYGroupFrom3913(unsigned char* dst, const unsigned char* src);
void UpgradeXYGroupFrom4425(XYGroup& dst, const unsigned char* src);

// Option words of a kind-7 channel as versions up to "1.07t" lacked them.
void ResetCchanOptionWords(ChanInfo& chan);
