// Channel ids (kind << 16 | index) and channel names ("ch3", "vc12"; "Non" for no channel).
// Out buffers are the caller's (a name needs at most 8 bytes). Pure, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Channel kinds.
constexpr int kChanKindMeasured = 0;
constexpr int kChanKindVirtual = 1;
constexpr int kChanKindOutput = 4;

std::int32_t MakeChannelId(std::uint32_t kind, std::uint32_t index);
int GetChannelKind(std::int32_t id);
int GetChannelIndex(std::int32_t id);
// The kind's two-letter prefix ("ch" for kinds outside the table).
char* GetChannelPrefix(char* out, std::int32_t id);
char* FormatChannelName(char* out, std::int32_t id);
// The same as a string.
std::string FormatChannelName(std::int32_t id);
// The id named by text, or -1.
std::int32_t ParseChannelName(std::string_view name);

// Data-file letter and extension of a kind (M and ".MXD" for kinds outside the table).
char GetChannelKindLetter(int kind);
const char* GetChannelKindExtension(int kind);
