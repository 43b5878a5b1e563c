// The record in which the frame and the host view hand window messages, mouse codes and the
// program's notice codes to the view set and on to the graphs. Laid out as a window message;
// the parameters are pointer-sized, and nothing stores the record.
#pragma once

#include "graph/core/notice_codes.h"
#include "platform/win_types.h"

struct DisplayNotice {
    HWND hwnd = nullptr;
    UINT code = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{};
};

// The point a mouse code carries in lParam: x in the low word, y in the high word, both signed.
inline POINT NoticePoint(const DisplayNotice& notice) {
    const auto l = static_cast<std::uintptr_t>(notice.lParam);
    return POINT{static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}
