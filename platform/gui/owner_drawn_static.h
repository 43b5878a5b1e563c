// Owner-drawn statics: a static control of type SS_OWNERDRAW shows nothing of its own; its
// parent paints the whole control when it gets WM_DRAWITEM (wParam the id, lParam a
// DRAWITEMSTRUCT of type ODT_STATIC whose DC starts filled with the dialog's background).
// The text stays the control's (Get/SetWindowText) for the parent to draw or not.
#pragma once

#include "platform/win_types.h"

constexpr DWORD SS_OWNERDRAW = 0x000D;
// The low bits of a static's style are its type, not flags.
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr UINT ODT_STATIC = 5;
