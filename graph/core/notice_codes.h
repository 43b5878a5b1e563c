// The display-notice codes that the frame, the host view and the view set hand to the graphs'
// HandleNotice, one name per number. Each comment says what wParam and lParam carry (0 when not
// named) and what the reply is when the sender reads one.
#pragma once

#include "platform/win_types.h"

// Groups and pane selection.
inline constexpr UINT kNoticeGroupSelected = 1;  // wParam the group index
inline constexpr UINT kNoticeSelectTy = 2;       // wParam the group index, lParam 1: a T-Y pane was selected
inline constexpr UINT kNoticeSelectXy = 3;       // wParam the group index, lParam 1: an X-Y pane was selected
inline constexpr UINT kNoticeSelectTy2 = 4;      // wParam the group index, lParam 1: a T-Y pane, second form
inline constexpr UINT kNoticeSelectXy2 = 5;      // wParam the group index, lParam 1: an X-Y pane, second form
inline constexpr UINT kNoticeGroupStep = 6;      // wParam -1 or +1: the previous or next group

// Settings and time position.
inline constexpr UINT kNoticeParametersChanged = 7;  // parameter settings confirmed
inline constexpr UINT kNoticeDisplayChanged = 8;     // display settings confirmed, or copied between panes
inline constexpr UINT kNoticeTimePosition = 9;       // wParam the address of the time (double, ms)

// Relayed from the view's own messages: wParam and lParam as the message had them.
inline constexpr UINT kNoticeTyRangeMoved = 10;      // wParam the range record; lParam 0
inline constexpr UINT kNoticeFftFrame = 11;          // wParam the time position, lParam the channel id
inline constexpr UINT kNoticeFftWindow = 12;         // wParam {timeBarOff, rangeStart, rangeEnd}
inline constexpr UINT kNoticeContourRange = 13;      // wParam the range record; lParam 0
inline constexpr UINT kNoticeTyDragEnded = 26;       // wParam the range record; lParam 0
inline constexpr UINT kNoticeContourDragEnded = 27;  // wParam the range record; lParam 0
inline constexpr UINT kNoticeTrackRangeSet =
    69;  // wParam the TrackRangeRecord another part of the program sets
inline constexpr UINT kNoticeTrackingRange = 70;      // lParam the range record
inline constexpr UINT kNoticeTrackingDragEnded = 71;  // lParam the range record
inline constexpr UINT kNoticeCursorSync = 76;         // wParam the CursorSyncRecord
inline constexpr UINT kNoticeAllViews = 88;           // to every pane of the current view, then to every view

inline constexpr UINT kNoticePaneSelected = 14;           // a pane of a multi view was selected
inline constexpr UINT kNoticeDataSwitched = 15;           // data reloaded after a file switch
inline constexpr UINT kNoticeConditionChanged = 16;       // condition or data reloaded after an edit
inline constexpr UINT kNoticeViewChanged = 17;            // the current view changed
inline constexpr UINT kNoticeRangeBarToggle = 18;         // time-range bar on or off
inline constexpr UINT kNoticeReplayStart = 19;            // wParam the start time of the cursor range (ms)
inline constexpr UINT kNoticeReplayEnd = 20;              // sound playback stopped
inline constexpr UINT kNoticeReplayAdvance = 21;          // wParam the playing position (ms)
inline constexpr UINT kNoticeSplitChanged = 25;           // wParam the old pane layout, lParam the new one
inline constexpr UINT kNoticePauseOn = 28;                // display paused, or dB calibration begins
inline constexpr UINT kNoticePauseOff = 29;               // display resumed, or dB calibration ends
inline constexpr UINT kNoticeDbCalConfirm = 30;           // the dB calibration was confirmed
inline constexpr UINT kNoticeVirtualChannelDeleted = 40;  // a virtual channel was deleted

// Extraction and CSV output: the reply is the graph's GraphErrorRecord.
// wParam the working file's path, lParam the extraction kind; 32 over the cursor range.
inline constexpr UINT kNoticeStatisticsAll = 31;
inline constexpr UINT kNoticeStatisticsRange = 32;
// wParam the output file's path, lParam the extraction kind.
inline constexpr UINT kNoticeStatisticsBatch = 33;
// wParam the chosen path, lParam the address of an int32 0; 35 over the cursor range.
inline constexpr UINT kNoticeCsvAll = 34;
inline constexpr UINT kNoticeCsvRange = 35;
// wParam the output file's path, lParam the address of an int32 0.
inline constexpr UINT kNoticeGroupCsvBatch = 37;
// wParam a 260-byte name buffer, lParam the export that follows: the default file name. The
// statistics exports name a pick-up list; the ".OW" export asks for that extension instead of
// ".CSV" (no command of the frame sends it).
inline constexpr UINT kNoticeCsvFileName = 86;
inline constexpr UINT kNoticeOwExport = 82;
constexpr bool IsStatisticsNotice(long long code) {
    return code == kNoticeStatisticsAll || code == kNoticeStatisticsRange || code == kNoticeStatisticsBatch;
}
constexpr const char* ExportFileExtension(long long code) {
    return code == kNoticeOwExport ? ".OW" : ".CSV";
}
// wParam the address of a ChannelCsvRequest.
inline constexpr UINT kNoticeChannelCsvAll = 104;
inline constexpr UINT kNoticeChannelCsvRange = 105;
// wParam a 260-byte name buffer, lParam the channel id of the group entry.
inline constexpr UINT kNoticeChannelCsvName = 106;

// Long-paper print: with its settings dialog, and the batch form whose wParam points to the X
// and Y scales (two doubles, cm per division); the batch reply is the GraphErrorRecord.
inline constexpr UINT kNoticeLongPaperPrint = 38;
inline constexpr UINT kNoticeBatchLongPaperPrint = 39;

// Graph switch of the selected pane: after (41) and before (42) it is replaced.
inline constexpr UINT kNoticePaneReplaced = 41;
inline constexpr UINT kNoticePaneReplacing = 42;

inline constexpr UINT kNoticeRangeGet = 43;        // reply: the address of the graph's cursor range record
inline constexpr UINT kNoticeGraphClear = 44;      // wParam -1 to ask, then the answer to clear
inline constexpr UINT kNoticeTriggerStarted = 45;  // a trigger record started while monitoring
inline constexpr UINT kNoticeRangeSet = 46;        // wParam the address of a TimeRangeBar to take over

// Averaging.
inline constexpr UINT kNoticeAveragingApply = 50;  // wParam the address of an AveragingSettings record
inline constexpr UINT kNoticeAveragingEnd = 51;
inline constexpr UINT kNoticeAveragingQuery = 52;  // wParam 1; reply: the graph's AveragingSettings
// wParam the address of an AveragingSettings record, lParam 1 for one frame per trigger;
// reply: the GraphErrorRecord.
inline constexpr UINT kNoticeAveragingBatch = 53;

// Zoom and scales.
inline constexpr UINT kNoticeZoomToRect = 55;  // wParam the address of the zoom RECT
inline constexpr UINT kNoticeZoomBack = 56;
inline constexpr UINT kNoticeZoomQuery = 57;     // reply: non-zero when a zoom step can be undone
inline constexpr UINT kNoticeTimeAxisIn = 58;    // "X軸 x2"
inline constexpr UINT kNoticeTimeAxisOut = 59;   // "X軸 1/2"
inline constexpr UINT kNoticeValueAxisIn = 60;   // "Y軸 x2"
inline constexpr UINT kNoticeValueAxisOut = 61;  // "Y軸 1/2"
inline constexpr UINT kNoticeZAxisIn = 62;       // "Z軸 x2"
inline constexpr UINT kNoticeZAxisOut = 63;      // "Z軸 1/2"
inline constexpr UINT kNoticeZoomInAt = 64;      // Ctrl+left click; lParam the point
inline constexpr UINT kNoticeZoomOutAt = 65;     // Ctrl+right click; lParam the point
inline constexpr UINT kNoticeCursorAlways = 66;  // cursors kept in the 3-D view on or off
inline constexpr UINT kNoticeFast3D = 67;        // "3D高速表示" on or off
inline constexpr UINT kNoticeAutoscale = 68;

// wParam 1: a cursor calibration dialog was opened; 0: the data changed or monitoring failed.
inline constexpr UINT kNoticeRefresh = 75;
inline constexpr UINT kNoticeSensitivityChanged = 79;  // the sensitivity settings changed
inline constexpr UINT kNoticeKindName = 87;            // wParam a name buffer: the graph writes its kind
inline constexpr UINT kNoticePeakByOrder = 89;         // cursor peak search in peak order
inline constexpr UINT kNoticePeakByFrequency = 90;     // cursor peak search in frequency order
inline constexpr UINT kNoticeDataEvent = 93;           // monitor redraw while trigger-wave capture is on

// Window messages the host view forwards as they came: wParam the key, lParam the point.
inline constexpr UINT kKeyDown = 0x100;
inline constexpr UINT kMouseMove = 0x200;
inline constexpr UINT kMouseLeftDown = 0x201;
inline constexpr UINT kMouseLeftUp = 0x202;
// The host view's own mouse codes, lParam the point.
inline constexpr UINT kNoticeLeftDown = 0x411;   // wParam not 0: a pane drag may start
inline constexpr UINT kNoticeRightDown = 0x412;  // wParam 1
inline constexpr UINT kNoticeLeftUp = 0x41B;

// Side-panel controls. A control's id is its kind's base id plus the pane position (0 in a whole
// view); the host view hands its changes to the graphs as the notice of its kind, which lies as
// far above 0x464 as the base id above 5100, except that the kinds from 5500 on start at 0x5C2.
// wParam: the pane position in the high word, the view type in the low byte; lParam: a spin's
// delta, 0 for a combo.
constexpr UINT SideControlCode(UINT baseId) {
    return baseId >= 5500 ? 0x5C2 + (baseId - 5500) : 0x464 + (baseId - 5100);
}
// The base ids of the controls beside a multi view's panes: 5100 to 5155 in steps of 5, 5500 and
// 5505. Each kind has four ids, one per pane of a row.
inline constexpr UINT kPaneSideControlIds[] = {5100, 5105, 5110, 5115, 5120, 5125, 5130,
                                               5135, 5140, 5145, 5150, 5155, 5500, 5505};
inline constexpr int kPaneSideControlCount = 4;

// Side-panel controls of the main T-Y view: wParam low byte the view type (0), lParam the
// spin delta or 0.
inline constexpr UINT kNoticeMainTimeDiv = 0x4C8;
inline constexpr UINT kNoticeMainTimeScroll = 0x4CD;
inline constexpr UINT kNoticeMainChannel = 0x4D2;
inline constexpr UINT kNoticeMainChannelScroll = 0x4D7;
inline constexpr UINT kNoticeMainRangeShift = 0x4DC;
// The bar graph's page combo: wParam the view type, lParam 0.
inline constexpr UINT kNoticeBarPageChanged = 0x590;
