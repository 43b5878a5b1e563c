// The window messages 0x401 and up that the graphs, the host view and the frame send each
// other, one name per number, with what wParam and lParam carry (0 when not named).
#pragma once

#include "platform/win_types.h"

inline constexpr UINT kMsgTimePosition = 0x401;      // wParam the packed time, lParam the slider position
inline constexpr UINT kMsgRefresh = 0x402;           // the frame refreshes its bars and views
inline constexpr UINT kMsgMonitorRedraw = 0x403;     // monitor drawing of the current view
inline constexpr UINT kMsgStartMonitorNow = 0x404;   // start monitoring without waiting
inline constexpr UINT kMsgCancelStartWait = 0x405;   // cancel the wait for the start
inline constexpr UINT kMsgAcquisitionError = 0x406;  // acquisition ended abnormally
inline constexpr UINT kMsgPaneSelected = 0x407;      // wParam the new pane index, lParam the previous one
inline constexpr UINT kMsgTyRangeMoved = 0x408;      // wParam the TimeRangeBar
inline constexpr UINT kMsgPaneTimePosition = 0x409;  // wParam the time position, lParam the channel id
inline constexpr UINT kMsgTimeRange = 0x40A;         // wParam {timeBarOff, rangeStart, rangeEnd}
inline constexpr UINT kMsgContourTimeRange = 0x40B;  // wParam {timeBarOff, rangeStart, rangeEnd}
inline constexpr UINT kMsgTyPaneZoomed = 0x40C;      // wParam the pane position
inline constexpr UINT kMsgOpenTriggerFile = 0x40D;   // open the selected trigger file
inline constexpr UINT kMsgTyDragEnded = 0x40E;       // wParam the TimeRangeBar
inline constexpr UINT kMsgContourDragEnded = 0x40F;  // wParam as 0x40B: a marker or time-bar drag ended
inline constexpr UINT kMsgSelectGroup = 0x410;       // wParam the group index
inline constexpr UINT kMsgDisplayUpdate = 0x413;     // one elapsed second of the display
inline constexpr UINT kMsgOutputMode = 0x414;        // analog-output mode changed
inline constexpr UINT kMsgOutputEvent = 0x415;       // analog-output event
inline constexpr UINT kMsgSwitchView = 0x416;        // wParam the view index
inline constexpr UINT kMsgSplitPattern = 0x417;      // wParam the pane layout
inline constexpr UINT kMsgPaneKind = 0x418;          // wParam the graph kind of the selected pane
inline constexpr UINT kMsgOutputEventEnded = 0x419;  // the analog-output event finished
inline constexpr UINT kMsgToggleBars = 0x41A;        // show or hide the control bars
inline constexpr UINT kMsgPaneDragEnded = 0x41C;     // a pane drag ended
inline constexpr UINT kMsgPaneDropped = 0x41D;       // wParam the drag record's address
inline constexpr UINT kMsgTriggerStarted = 0x41E;    // a trigger record started
inline constexpr UINT kMsgAcquisitionEnd = 0x41F;    // acquisition ended normally
inline constexpr UINT kMsgTrackingRange = 0x420;  // wParam the range bar's off word, lParam the range record
inline constexpr UINT kMsgTrackingDragEnded = 0x421;  // as 0x420, at the end of a drag
// The cursor calibration dialogs' OK and cancel (engineering units, dB) and the batch runs that
// follow their OK in a batch calibration (posted by the frame to itself).
inline constexpr UINT kMsgCursorEuCoefOk = 0x423;
inline constexpr UINT kMsgCursorEuCoefCancel = 0x424;
inline constexpr UINT kMsgCursorDbCalOk = 0x427;
inline constexpr UINT kMsgCursorDbCalCancel = 0x428;
inline constexpr UINT kMsgBatchDbCalibrationRun = 0x42A;
inline constexpr UINT kMsgCursorSync = 0x42B;      // wParam the CursorSyncRecord
inline constexpr UINT kMsgTriggerDeleted = 0x42C;  // a local channel's trigger file was deleted
inline constexpr UINT kMsgTriggerDisplay = 0x42D;  // show a local channel's trigger file
inline constexpr UINT kMsgBatchEuConversionRun = 0x42E;
inline constexpr UINT kMsgThreadCheck = 0x430;  // check the acquisition thread
inline constexpr UINT kMsgAllViews = 0x434;     // wParam and lParam handed on as notice 88
inline constexpr UINT kMsgEventBar = 0x435;     // the event bar changed
inline constexpr UINT kMsgPrintPreviewBegin = 0x436;
inline constexpr UINT kMsgPrintPreviewEnd = 0x437;

// Inside a dialog: a cancel in one of the extraction dialog's panels, posted to the dialog,
// which ends with IDCANCEL.
inline constexpr UINT kMsgExtractionPanelCancel = 0x451;
