// The codes the T-Y graphs answer: their child controls' notices, the mouse messages the host
// view forwards, and the frame's display notices that Part of no other header names.
#pragma once

#include "platform/win_types.h"

// Child controls of the main T-Y view (wParam low byte: the view type, 0).
inline constexpr UINT kNoticeMainTimeDiv = 0x4C8;
inline constexpr UINT kNoticeMainTimeScroll = 0x4CD;
inline constexpr UINT kNoticeMainChannel = 0x4D2;
inline constexpr UINT kNoticeMainChannelScroll = 0x4D7;
inline constexpr UINT kNoticeMainRangeShift = 0x4DC;

// Mouse: the window messages and the host view's own codes for the same presses.
inline constexpr UINT kMouseMove = 0x200;
inline constexpr UINT kMouseLeftDown = 0x201;
inline constexpr UINT kMouseLeftUp = 0x202;
inline constexpr UINT kViewLeftDown = 0x411;
inline constexpr UINT kViewLeftUp = 0x41b;
inline constexpr UINT kKeyDown = 0x100;

enum : UINT {
    kNoticeGroupSelected = 1,
    kNoticePickup = 2,
    kNoticeGroupRedraw = 4,
    kNoticeGroupStep = 6,
    kNoticeParametersAccepted = 7,
    kNoticeDisplayAccepted = 8,
    kNoticeTimePosition = 9,
    kNoticeFftFrame = 11,
    kNoticeFftWindow = 12,
    kNoticeRangeToHost = 14,
    kNoticeTriggerFilesRemoved = 15,
    kNoticeConditionChanged = 16,
    kNoticeViewsChanged = 17,
    kNoticeRangeBarToggle = 18,
    kNoticeReplayStart = 19,
    kNoticeReplayEnd = 20,
    kNoticeReplayAdvance = 21,
    kNoticePauseOn = 28,
    kNoticePauseOff = 29,
    kNoticeLongPaperPrint = 38,
    kNoticeBatchLongPaperPrint = 39,
    kNoticeVirtualChannelDeleted = 40,
    kNoticeGraphSwitchPlace = 41,
    kNoticeGraphSwitchMarkers = 42,
    kNoticeRangeGet = 43,
    kNoticeRangeSet = 46,
    kNoticeZoomToRect = 55,
    kNoticeZoomBack = 56,
    kNoticeZoomQuery = 57,
    kNoticeAutoscale = 68,
    kNoticeRefresh = 75,
    kNoticeCursorSync = 76,
    kNoticeKindName = 87,
};
