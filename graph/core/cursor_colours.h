// The colours of the eight cursors or pick-ups every graph record starts with.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kDefaultCursorColours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                                           0xFF00FF, 0xFFFF00, 0x800000, 0x008000};
