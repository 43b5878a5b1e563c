// The patterns of GDI's styled pens and hatched brushes, shared by every DC backend so that the
// screen, the printed page and the picture draw them alike. Private to platform/qt.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi_object.h"

namespace plat::gui_detail {

// The on/off run lengths of a 1-pixel styled pen in screen pixels (on first); empty for the
// solid and null styles.
inline std::span<const int> DashRuns(int style) {
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashDot;
        case PS_DASHDOTDOT:
            return dashDotDot;
        default:
            return {};
    }
}

// Row y of a hatch's 8x8 cell, fixed to the device origin: bit x set where pixel x (mod 8) of the
// row has the hatch colour. The phase is that of Qt's pattern brushes (used on paper).
inline std::uint8_t HatchRow(int hatch, int y) {
    const int row = y & 7;
    const std::uint8_t horizontal = row == 3 ? 0xFF : 0, vertical = 1 << 4;
    const auto forward = static_cast<std::uint8_t>(1 << row);         // HS_FDIAGONAL runs down to the right
    const auto backward = static_cast<std::uint8_t>(1 << (7 - row));  // HS_BDIAGONAL up to the right
    switch (hatch) {
        case HS_VERTICAL:
            return vertical;
        case HS_FDIAGONAL:
            return forward;
        case HS_BDIAGONAL:
            return backward;
        case HS_CROSS:
            return horizontal | vertical;
        case HS_DIAGCROSS:
            return forward | backward;
        default:
            return horizontal;
    }
}

}  // namespace plat::gui_detail
